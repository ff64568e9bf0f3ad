/*
 * Small helpers the theme editor uses to talk with the teacher. The three boxes run modally
 * through exec, show their text as plain text, and afterwards hand the keyboard focus back to the
 * widget that had it; that widget is held in a QPointer, so one deleted meanwhile is skipped.
 * Besides these, the file gives a folder in the system's notation, a named push button and curly
 * quotes around a name.
 */
#include "editorprompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace tobbelwerk::editor {

// A message box that shows names and words from files as they are, never as
// markup, and gives the keyboard focus back to where it was.
void showMessage(QWidget *parent, const QString &title, const QString &text)
{
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

bool askYesNo(QWidget *parent, const QString &title, const QString &question)
{
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nee"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    // Escape gives No, so any answer except a click on Ja returns false.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

ConflictAnswer askWhichVersion(QWidget *parent, const QString &title, const QString &question)
{
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *mine = box.addButton(QStringLiteral("&Mijn versie bewaren"), QMessageBox::AcceptRole);
    QPushButton *theirs = box.addButton(QStringLiteral("&Hun versie openen"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("&Annuleren"), QMessageBox::RejectRole);
    // Nothing is lost by the default.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    // Escape and closing the box count as Annuleren, so only a click on one of the other two
    // buttons changes the answer.
    if (box.clickedButton() == mine)
        return ConflictAnswer::KeepMine;
    if (box.clickedButton() == theirs)
        return ConflictAnswer::OpenTheirs;
    return ConflictAnswer::Cancel;
}

QString folderOf(const QString &file)
{
    // The folder is made absolute first, so a relative file name still gives a full path.
    return QDir::toNativeSeparators(QFileInfo(file).absolutePath());
}

QPushButton *makeButton(const QString &text, const char *name, const QString &accessibleDescription)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1StringView(name));
    // Not auto-default, so pressing Enter in a field does not press this button.
    b->setAutoDefault(false);
    if (!accessibleDescription.isEmpty())
        b->setAccessibleDescription(accessibleDescription);
    return b;
}

QString quoted(const QString &text)
{
    return QStringLiteral("\u201c%1\u201d").arg(text);
}

}  // namespace tobbelwerk::editor
