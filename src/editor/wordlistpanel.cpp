/*
 * Builds the word panel and turns its controls into ThemeDocument calls: addWord, renameWord,
 * setUnits, removeWord and moveWord. A successful step never edits the list widget directly; the
 * list changes only when refresh(row) rebuilds it from the document's words. After a rebuild or a
 * change of row, showWord() fills the units box, switches the buttons on and off for the chosen
 * row and emits wordShown(). A refused step leaves the document unchanged and only shows the
 * problem in the red message label.
 */
#include "wordlistpanel.h"

#include "editorprompts.h"
#include "themedocument.h"

#include "themefile/limits.h"
#include "themefile/wordrules.h"
#include "worksheet/wordfit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tobbelwerk {

using editor::makeButton;
using editor::quoted;

WordListPanel::WordListPanel(ThemeDocument &document, QWidget *parent)
    : QGroupBox(QStringLiteral("Woorden (1 tot 19)"), parent), m_document(document)
{
    auto *layout = new QVBoxLayout(this);
    m_words = new QListWidget;
    m_words->setObjectName(QStringLiteral("woorden"));
    m_words->setAccessibleName(QStringLiteral("Woorden van het thema"));
    layout->addWidget(m_words);
    auto *wordRow = new QHBoxLayout;
    m_wordEdit = new QLineEdit;
    m_wordEdit->setObjectName(QStringLiteral("woord"));
    m_wordEdit->setAccessibleName(QStringLiteral("Woord"));
    m_wordEdit->setPlaceholderText(QStringLiteral("nieuw woord"));
    auto *wordLabel = new QLabel(QStringLiteral("&Woord:"));
    wordLabel->setBuddy(m_wordEdit);
    wordRow->addWidget(wordLabel);
    wordRow->addWidget(m_wordEdit, 1);
    layout->addLayout(wordRow);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("woordMelding"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #a00000"));
    layout->addWidget(m_message);
    auto *unitsRow = new QHBoxLayout;
    m_unitsEdit = new QLineEdit;
    m_unitsEdit->setObjectName(QStringLiteral("klanken"));
    m_unitsEdit->setAccessibleName(QStringLiteral("Klanken van het woord"));
    m_unitsEdit->setToolTip(
        QStringLiteral("De klanken van het woord, met een spatie ertussen, zoals het kind ze hakt: k e r s t b oo m"));
    auto *unitsLabel = new QLabel(QStringLiteral("&Klanken:"));
    unitsLabel->setBuddy(m_unitsEdit);
    unitsRow->addWidget(unitsLabel);
    unitsRow->addWidget(m_unitsEdit, 1);
    layout->addLayout(unitsRow);
    // editingFinished fires both on Enter and when focus leaves. The isModified() check keeps an
    // untouched field from being sent again, and clearing the flag first stops a refused edit from
    // being re-sent when focus next leaves.
    connect(m_unitsEdit, &QLineEdit::editingFinished, this, [this] {
        const int row = currentWord();
        if (row < 0 || !m_unitsEdit->isModified())
            return;
        m_unitsEdit->setModified(false);
        if (std::optional<QString> problem = m_document.setUnits(row, m_unitsEdit->text())) {
            m_message->setText(*problem);
            return;
        }
        m_message->clear();
        // On success the box shows the document's units joined by single spaces, not the raw typed
        // text, so the teacher sees the split the document actually kept.
        m_unitsEdit->setText(m_document.unitsOf(row).join(u' '));
    });
    auto *buttons = new QGridLayout;
    // The object names given here must stay the same as the ones showWord() looks the buttons up
    // by with findChild, or it will not find them.
    QPushButton *add = makeButton(QStringLiteral("Woord t&oevoegen"), "toevoegen");
    QPushButton *change = makeButton(QStringLiteral("Woord &aanpassen"), "aanpassen");
    QPushButton *remove = makeButton(QStringLiteral("Woord w&eghalen"), "weghalen");
    QPushButton *up = makeButton(QStringLiteral("Om&hoog"), "omhoog");
    QPushButton *down = makeButton(QStringLiteral("Om&laag"), "omlaag");
    buttons->addWidget(add, 0, 0);
    buttons->addWidget(change, 0, 1);
    buttons->addWidget(remove, 1, 0);
    buttons->addWidget(up, 1, 1);
    buttons->addWidget(down, 2, 1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &WordListPanel::addTypedWord);
    connect(m_wordEdit, &QLineEdit::returnPressed, this, &WordListPanel::addTypedWord);
    // An old message is about what was typed before.
    connect(m_wordEdit, &QLineEdit::textEdited, m_message, &QLabel::clear);
    connect(change, &QPushButton::clicked, this, &WordListPanel::applyWordEdit);
    connect(remove, &QPushButton::clicked, this, &WordListPanel::removeWord);
    connect(up, &QPushButton::clicked, this, [this] { moveWord(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveWord(1); });
    // Fired by the teacher's own selection; refresh() blocks it while it rebuilds the list.
    connect(m_words, &QListWidget::currentRowChanged, this, [this](int) {
        m_message->clear();
        // The chosen word, selected: typing replaces it rather than adding
        // to it, and "Woord aanpassen" changes it.
        const int row = currentWord();
        m_wordEdit->setText(row >= 0 ? m_document.theme().words[row].word : QString());
        m_wordEdit->selectAll();
        showWord();
    });
}

int WordListPanel::currentWord() const
{
    const int row = m_words->currentRow();
    // Maps "no selection" (-1) and any list row at or past the document's word count to -1, so
    // callers can index words[row] without checking further.
    return row >= 0 && row < m_document.theme().words.size() ? row : -1;
}

void WordListPanel::selectWord(int row)
{
    m_words->setCurrentRow(row);
}

void WordListPanel::wordTaken(const QString &word)
{
    // An older message about another word would otherwise stay beside this one.
    m_message->clear();
    // Eleven letters at the smallest worksheet layout still leave letters a
    // child can write; longer words become too small.
    if (!wordFitsWorksheetCard(word)) {
        m_message->setText(
            QStringLiteral("Let op: %1 is lang. Op een werkblad worden de letters er klein van.").arg(quoted(word)));
    }
}

bool WordListPanel::addWord(const QString &word)
{
    if (const auto problem = m_document.addWord(word)) {
        showWordProblem(*problem);
        return false;
    }
    wordTaken(word);
    return true;
}

void WordListPanel::addTypedWord()
{
    if (addWord(m_wordEdit->text())) {
        // Ready for the next word.
        m_wordEdit->clear();
        m_wordEdit->setFocus(Qt::OtherFocusReason);
    }
}

void WordListPanel::showWordProblem(const WordProblem &problem)
{
    // With a suggestion the label reads the message followed by "Bedoel je" and the quoted
    // suggestion. The suggestion also replaces the box text, so Enter or "Woord aanpassen" then
    // tries it.
    m_message->setText(problem.suggestion.isEmpty()
                           ? problem.message
                           : QStringLiteral("%1 Bedoel je %2?").arg(problem.message, quoted(problem.suggestion)));
    if (!problem.suggestion.isEmpty())
        m_wordEdit->setText(problem.suggestion);
}

void WordListPanel::applyWordEdit()
{
    const int row = currentWord();
    // Without a chosen word there is nothing to rename, and nothing is shown.
    if (row < 0)
        return;
    const QString word = m_wordEdit->text();
    if (const auto problem = m_document.renameWord(row, word)) {
        showWordProblem(*problem);
        return;
    }
    wordTaken(word);
}

void WordListPanel::removeWord()
{
    m_document.removeWord(currentWord());
}

void WordListPanel::moveWord(int delta)
{
    const int row = currentWord();
    // The target row is not checked here, but the Omhoog and Omlaag buttons are disabled at the
    // ends of the list (see showWord()).
    m_document.moveWord(row, row + delta);
}

void WordListPanel::refresh(int row)
{
    const OwnTheme &theme = m_document.theme();
    const int keep = row >= 0 ? row : m_words->currentRow();
    const int count = static_cast<int>(theme.words.size());
    // Clamps the row to the list. With 3 words, keep -1 gives 0 and keep 5 gives 2. With no words,
    // count - 1 is -1, so the result is -1 and no row is chosen.
    const int chosen = std::min(std::max(keep, 0), count - 1);
    {
        // Without blocking, clear() and setCurrentRow() would fire currentRowChanged, and its
        // handler would overwrite the word box and clear the message. showWord() runs once below
        // instead.
        QSignalBlocker block(m_words);
        m_words->clear();
        for (const OwnWord &w : theme.words) {
            // The item text can carry a suffix, so the word itself is always read from the
            // document, never from the item.
            m_words->addItem(w.picture.image.isNull() ? QStringLiteral("%1  (nog geen plaatje)").arg(w.word) : w.word);
        }
        m_words->setCurrentRow(chosen);
    }
    // A step about one word shows that word; other changes (voices, the
    // name) leave what the teacher is typing alone.
    if (row >= 0 && chosen >= 0 && !m_wordEdit->hasFocus()) {
        m_wordEdit->setText(theme.words[chosen].word);
        m_wordEdit->selectAll();
    }
    showWord();
}

void WordListPanel::showWord()
{
    const int row = currentWord();
    m_unitsEdit->setEnabled(row >= 0);
    // Not while the teacher is typing in it.
    if (!m_unitsEdit->isModified() || row < 0) {
        m_unitsEdit->setText(m_document.unitsOf(row).join(u' '));
        m_unitsEdit->setModified(false);
    }
    const auto button = [this](const char *name) { return findChild<QPushButton *>(QLatin1StringView(name)); };
    button("weghalen")->setEnabled(row >= 0);
    button("aanpassen")->setEnabled(row >= 0);
    button("omhoog")->setEnabled(row > 0);
    // Moving down needs a word after the chosen one: with 3 words, rows 0 and 1 may move down.
    button("omlaag")->setEnabled(row >= 0 && row + 1 < m_document.theme().words.size());
    // Adding stops once the theme holds themefile::kMaxWords words.
    button("toevoegen")->setEnabled(m_document.theme().words.size() < themefile::kMaxWords);
    // Emitted on every call, refreshes included, not only when the teacher picks another word.
    emit wordShown();
}

}  // namespace tobbelwerk
