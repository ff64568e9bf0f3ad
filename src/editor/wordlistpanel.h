#pragma once
// The theme editor's word list and its form: the words of the theme (a word
// still without a picture says so), the box where a word is typed or
// changed, the word's sound units as the teacher corrects them, why a word
// cannot be used (with the fix put in the box), and the buttons that add,
// change, remove and move a word. Every step goes to the ThemeDocument; the
// list follows the document.

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QListWidget;

namespace tobbelwerk {

class ThemeDocument;
struct WordProblem;

class WordListPanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit WordListPanel(ThemeDocument &document, QWidget *parent = nullptr);

    QListWidget *list() const { return m_words; }
    QLineEdit *wordEdit() const { return m_wordEdit; }
    QLineEdit *unitsEdit() const { return m_unitsEdit; }
    QLabel *message() const { return m_message; }

    // The chosen word's row, or -1.
    int currentWord() const;
    void selectWord(int row);

    // Each true when it worked; why not is shown under the box.
    bool addWord(const QString &word);
    void applyWordEdit();
    void removeWord();
    void moveWord(int delta);

    // The document changed: the list follows it, with `row` chosen (-1:
    // the chosen row stays).
    void refresh(int row);

signals:
    // Another word was chosen, or the chosen one changed.
    void wordShown();

private:
    void addTypedWord();
    void showWord();
    // Shows why a word cannot be used and puts the fix, if any, in the box.
    void showWordProblem(const WordProblem &problem);
    // A word that was taken, with a warning when it is too long for a
    // worksheet's letters.
    void wordTaken(const QString &word);

    ThemeDocument &m_document;
    QListWidget *m_words = nullptr;
    QLineEdit *m_wordEdit = nullptr;
    QLabel *m_message = nullptr;
    QLineEdit *m_unitsEdit = nullptr;
};

}  // namespace tobbelwerk
