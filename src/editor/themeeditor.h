#pragma once
// "Thema maken": the teacher's window for making and changing her own
// themes. She names the theme, picks a background colour, and lists up to 19
// words, each with a picture (from a file, dropped, pasted, or one of the
// program's own) on which she places the star by clicking, and optionally
// her own recording of the word. From here she tries the theme out, saves
// it, deletes it, shares it as one file and adds a colleague's file.
//
// The theme itself lives in a ThemeDocument; the window builds the controls,
// turns the teacher's steps into the document's commands and shows the
// document whenever it changes. An unfinished theme is saved as a draft.
//
// The window works with the keyboard alone: every control has a mnemonic or
// is reached with Tab, the star moves with the arrow keys.
//
// Recordings are made with the Recorder it is handed (the real microphone
// unless a test hands it another) and played back through the program's
// Speaker. Whether there is a microphone is looked up when the window is
// made, away from the window's thread; until a microphone is found
// "Opnemen" stays off.

#include "editor/editorprompts.h"
#include "editor/picturepanel.h"
#include "editor/soundrow.h"
#include "editor/starpicture.h"
#include "editor/themechoicerow.h"
#include "editor/themedetails.h"
#include "editor/themedocument.h"
#include "editor/wordlistpanel.h"
#include "platform/savequestion.h"
#include "sound/recorder.h"
#include "themefile/owntheme.h"
#include "themefile/themestore.h"
#include "themefile/wordrules.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QComboBox;

namespace tobbelwerk {

class Speaker;

class ThemeEditor : public QDialog
{
    Q_OBJECT
public:
    // Without a recorder the window makes the real one.
    ThemeEditor(ThemeStore &store, Speaker &speaker, std::unique_ptr<Recorder> recorder = nullptr,
                QWidget *parent = nullptr);
    ~ThemeEditor() override;

    // The theme being made, with its history and its file.
    ThemeDocument &document() { return m_document; }
    const OwnTheme &theme() const { return m_document.theme(); }
    // The file the theme was read from or saved to (a draft's file while it
    // is one); empty for a new one.
    QString path() const;
    bool isModified() const { return m_document.isModified(); }

    // Starts a new, empty theme, or opens the teacher's theme or draft in
    // `path`, without asking (see maybeSave()).
    void newTheme();
    bool openTheme(const QString &path);

    // Asks the teacher what to do with changes that are not saved yet, as
    // leaving the window, opening another theme, "Nieuw thema" and ending
    // the program do: true when nothing is lost any more (saved, dropped or
    // nothing to save), false when she cancelled or saving failed; her work
    // is then as it was.
    bool maybeSave();

    // The steps behind the buttons, each true when it worked; a failure is
    // told to the teacher and changes nothing.
    bool addWord(const QString &word) { return m_wordList->addWord(word); }
    void removeWord() { m_wordList->removeWord(); }
    void moveWord(int delta) { m_wordList->moveWord(delta); }
    bool setPictureFromFile(const QString &file) { return m_pictures->setPictureFromFile(file); }
    bool setPictureFromBytes(const QByteArray &bytes, const QString &what)
    {
        return m_pictures->setPictureFromBytes(bytes, what);
    }
    bool setPictureFromImage(const QImage &image) { return m_pictures->setPictureFromImage(image); }
    bool setStar(QPointF fraction) { return m_pictures->setStar(fraction); }
    void setBackground(std::optional<QColor> colour) { m_details->setBackground(colour); }
    // Saves a finished theme, or an unfinished one as a draft.
    bool save();
    // "Laten zien in het keuzescherm van de kinderen": whether the saved
    // theme is on the children's theme chooser of this computer. False when
    // the theme has no file yet or the choice could not be kept.
    bool setShownToChildren(bool shown) { return m_details->setShownToChildren(shown); }
    bool remove();
    bool shareTo(const QString &file);
    bool importFrom(const QString &file);
    void selectWord(int row) { m_wordList->selectWord(row); }
    int currentWord() const { return m_wordList->currentWord(); }
    // "Opnemen" and, while recording, "Stoppen": records at most
    // kRecordingMilliseconds into the chosen word, replacing its recording
    // once the new one is done.
    void toggleRecording() { m_sound->toggleRecording(); }
    // "Afspelen": the chosen word's own recording, through the speaker.
    bool playRecording() { return m_sound->playRecording(); }
    Recorder &recorder() const { return *m_recorder; }

    static constexpr int kRecordingMilliseconds = SoundRow::kRecordingMilliseconds;

    // Questions and messages go through these, so the window can be driven
    // without a person: ask() answers a yes/no question, askSave() the
    // question about unsaved changes, tell() shows a message, chooseFile()
    // asks for a file name (empty: cancelled), proposing `proposed` when
    // saving; askConflict() asks which version to keep when the theme's file
    // was changed elsewhere since it was opened or saved here.
    std::function<bool(const QString &question)> ask;
    std::function<SaveAnswer(const QString &question)> askSave;
    std::function<ConflictAnswer(const QString &question)> askConflict;
    std::function<void(const QString &message)> tell;
    std::function<QString(bool forSaving, const QString &filter, const QString &proposed)> chooseFile;

    // Names of the controls, for tests and the screen reader.
    QLineEdit *nameEdit() const { return m_details->nameEdit(); }
    QLineEdit *wordEdit() const { return m_wordList->wordEdit(); }
    // The chosen word's sound units, separated by spaces; the teacher
    // corrects the program's split here (Enter or leaving the field).
    QLineEdit *unitsEdit() const { return m_wordList->unitsEdit(); }
    QListWidget *wordList() const { return m_wordList->list(); }
    QComboBox *themeChoice() const { return m_choiceRow->choice(); }
    QPushButton *button(const QString &objectName) const;
    QCheckBox *chooserBox() const { return m_details->chooserBox(); }
    QLabel *wordMessage() const { return m_wordList->message(); }
    // The last confirmation ("Bewaard in …").
    QLabel *statusLine() const { return m_status; }
    StarPicture *starPicture() const { return m_pictures->star(); }

    // The picture filter of the file dialog: only formats this machine can
    // really decode are offered.
    static QString pictureFilter();

signals:
    // "Probeer uit": the theme as the child would see it.
    void tryOut(const tobbelwerk::OwnTheme &theme);
    // The list of themes changed (saved, deleted, added).
    void themesChanged();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void reject() override;

private:
    QLayout *createButtonRow();
    void createActions();

    void refresh(int row);
    void refreshWord();
    void refreshButtons();
    void refreshTitle();
    void fillThemeChoice();
    void openChosenTheme(const QString &chosen);
    void tryTheme();
    void share();
    // What the teacher is told when the theme cannot be tried out or shared
    // yet; empty when it can.
    QString notFinished(const QString &toDo) const;
    // Gives every word without a recording the program's voice, as the
    // theme is saved, shared or tried out.
    void addMissingVoices();
    QString chosenFile(bool forSaving, const QString &filter, const QString &proposed = {});

    ThemeStore &m_store;
    Speaker &m_speaker;
    std::unique_ptr<Recorder> m_recorder;
    ThemeDocument m_document;
    // Where the file dialogs start: the folder last used, at first the
    // Pictures folder.
    QString m_lastFolder;

    ThemeChoiceRow *m_choiceRow = nullptr;
    ThemeDetails *m_details = nullptr;
    WordListPanel *m_wordList = nullptr;
    PicturePanel *m_pictures = nullptr;
    SoundRow *m_sound = nullptr;
    QLabel *m_status = nullptr;
};

}  // namespace tobbelwerk
