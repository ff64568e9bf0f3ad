#include "savequestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace tobbelwerk {

SaveAnswer askToSave(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    parent);
    box.setObjectName(QStringLiteral("bewarenVraag"));
    box.setTextFormat(Qt::PlainText);
    // Set here rather than left to a translation, so that the buttons that
    // decide whether work is lost are Dutch whatever else is loaded.
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Bewaren"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Niet bewaren"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Annuleren"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // The keyboard goes back to where the teacher was, whatever she chose.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    box.exec();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    if (box.clickedButton() == box.button(QMessageBox::Save))
        return SaveAnswer::Save;
    if (box.clickedButton() == box.button(QMessageBox::Discard))
        return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

}  // namespace tobbelwerk
