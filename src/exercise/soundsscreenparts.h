#pragma once
// What the Hakken and Plakken screens share besides their buttons
// (makePictureButton): the sentence shown when a theme has no word whose
// sound units the class knows.

#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QLabel>

namespace tobbelwerk {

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
