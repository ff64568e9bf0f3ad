/*
 * Shows text from outside as plain text in message boxes and tooltips, bounded so no window
 * outgrows the screen. boundedText caps a message at 20 lines and 1200 characters, and cuts each
 * run of more than kMaxShownNameLength non-space characters in the middle with elidedName.
 * plainMessageBox applies elidedName to the title and boundedText to the text in a plain-text box.
 * tellPlain and askPlain add buttons to that box and run it. plainToolTip escapes the bounded text
 * so a tooltip cannot read it as markup.
 */
#include "plaintext.h"

#include <QPushButton>
#include <QRegularExpression>

namespace tobbelwerk {

namespace {

// A message longer than this is cut: no message of the program is, so only
// text from outside can make it so.
constexpr int kMaxMessageLength = 1200;
constexpr int kMaxMessageLines = 20;

QString boundedText(const QString &text)
{
    // Taking at most 2400 characters first keeps the split and the word scan short for a huge
    // input. The exact limit is applied at the end.
    QStringList lines = text.left(kMaxMessageLength * 2).split(u'\n');
    // With 25 lines, the first 20 are kept and the 20th ends in "…".
    if (lines.size() > kMaxMessageLines) {
        lines = lines.first(kMaxMessageLines);
        lines.last() += QStringLiteral("…");
    }
    // Matches runs of 61 or more non-space characters. The expression is static, so it is built
    // only once.
    static const QRegularExpression longWord(QStringLiteral("\\S{%1,}").arg(kMaxShownNameLength + 1));
    QString bounded;
    for (const QString &line : std::as_const(lines)) {
        QString shown;
        qsizetype from = 0;
        for (auto it = longWord.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // Copies the text before each long run unchanged, then the run in its cut form.
            shown += line.mid(from, match.capturedStart() - from) + elidedName(match.captured());
            from = match.capturedEnd();
        }
        shown += line.mid(from);
        if (!bounded.isEmpty())
            bounded += u'\n';
        bounded += shown;
    }
    // Lines and words can still add up to more than the limit. Cutting to 1199 characters plus "…"
    // gives exactly 1200.
    if (bounded.size() > kMaxMessageLength)
        bounded = bounded.left(kMaxMessageLength - 1) + QStringLiteral("…");
    return bounded;
}

}  // namespace

QString elidedName(const QString &name, int maxLength)
{
    if (name.size() <= maxLength)
        return name;
    // At least two characters stay around the "…". With maxLength 60, keep is 59, so head is 30
    // and tail is 29, and the result has 60 characters.
    const int keep = qMax(2, maxLength - 1);
    qsizetype head = (keep + 1) / 2;
    qsizetype tail = keep / 2;
    // Never half a surrogate pair on either side of the cut.
    if (head > 0 && name[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && name[name.size() - tail].isLowSurrogate())
        --tail;
    return name.left(head) + QStringLiteral("…") + name.right(tail);
}

std::unique_ptr<QMessageBox> plainMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                             const QString &text)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(icon);
    box->setWindowTitle(elidedName(title));
    box->setTextFormat(Qt::PlainText);
    box->setText(boundedText(text));
    return box;
}

void tellPlain(QWidget *parent, const QString &title, const QString &text)
{
    const std::unique_ptr<QMessageBox> box = plainMessageBox(parent, QMessageBox::Warning, title, text);
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->exec();
}

int askPlain(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons, int defaultIndex,
             int escapeIndex)
{
    const std::unique_ptr<QMessageBox> box = plainMessageBox(parent, QMessageBox::Question, title, text);
    QList<QPushButton *> pushed;
    for (const QString &label : buttons)
        pushed.append(box->addButton(label, QMessageBox::ActionRole));
    if (defaultIndex >= 0 && defaultIndex < pushed.size())
        box->setDefaultButton(pushed[defaultIndex]);
    if (escapeIndex >= 0 && escapeIndex < pushed.size())
        box->setEscapeButton(pushed[escapeIndex]);
    box->exec();
    const qsizetype chosen = pushed.indexOf(qobject_cast<QPushButton *>(box->clickedButton()));
    // If the box was closed without a button of ours, escapeIndex is returned as given, even when
    // it is out of range.
    return chosen >= 0 ? static_cast<int>(chosen) : escapeIndex;
}

QString plainToolTip(const QString &text)
{
    // Marked as rich text on purpose, with every character escaped: the
    // tooltip then shows exactly the characters of `text`.
    return QStringLiteral("<qt>") + boundedText(text).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))
           + QStringLiteral("</qt>");
}

}  // namespace tobbelwerk
