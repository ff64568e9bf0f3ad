#pragma once
// Text from outside (names of files, folders and themes, words, pictures
// from a theme file) shown to the user: always as plain text, never as
// markup, and never so long that a window grows past the screen. A name
// such as "<a href=…>" or "<img width=3000>" shows as those characters.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace tobbelwerk {

// Characters a name from outside keeps in a message; a longer one is cut in
// the middle, where it tells least ("herfst-van-juf-…-versie-2.spelthema").
constexpr int kMaxShownNameLength = 60;
QString elidedName(const QString &name, int maxLength = kMaxShownNameLength);

// A message box that shows `text` as plain text: every word longer than
// kMaxShownNameLength cut in the middle and the whole bounded, so the box
// always fits the screen and its buttons stay reachable. The title is plain
// text in any case. The caller adds buttons, or gets one "OK".
std::unique_ptr<QMessageBox> plainMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                             const QString &text);

// Shows a warning with one button "OK" and waits for it.
void tellPlain(QWidget *parent, const QString &title, const QString &text);

// Asks a question with the given buttons (Dutch texts, the first on the
// left) and waits; returns the index of the button chosen. Escape and the
// close button choose `escapeIndex`; `defaultIndex` has the focus.
int askPlain(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons, int defaultIndex,
             int escapeIndex);

// A tooltip that shows `text` as plain text (a tooltip renders markup
// whenever its text looks like it).
QString plainToolTip(const QString &text);

}  // namespace tobbelwerk
