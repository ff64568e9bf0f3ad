#pragma once
// The parts the Hakken and Plakken screens share: their picture buttons in
// the column on the right, and the sentence shown when a theme has no word
// whose sound units the class knows.

#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QLabel>

namespace tobbelwerk {

inline PictureButton *makeSoundsScreenButton(QWidget *parent, const char *name, const TwipsRect &geometry,
                                             unsigned int face, PictureId icon, const QString &accessibleName)
{
    auto *button = new PictureButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setFaceColour(face);
    button->setPicture(icon, 32);
    button->setAccessibleName(accessibleName);
    setTwipsGeometry(button, geometry);
    return button;
}

// Hidden until a theme turns out to have no such word.
inline QLabel *makeNoWordsMessage(QWidget *parent, const char *name, const TwipsRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(designFont(QStringLiteral("Century Gothic"), 14.25, true));
    label->setText(QStringLiteral("In dit thema zijn nog geen woorden met alleen klanken die de klas al kent."));
    setTwipsGeometry(label, geometry);
    label->setVisible(false);
    return label;
}

}  // namespace tobbelwerk
