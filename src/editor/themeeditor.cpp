/*
 * A dialog in which a teacher makes a theme: it builds the panels (theme choice, details, word
 * list, pictures, sound row) around one ThemeDocument and redraws them from the document's changed
 * and modifiedChanged signals. Questions, messages and file dialogs go through the function
 * members ask, askSave, askConflict, tell and chooseFile, which the constructor sets to dialog
 * versions. Each step that replaces the open theme (choosing another, a new theme, importing,
 * closing) first passes maybeSave(). Trying, saving and sharing first add the program's voices to
 * the words that need them, as one undoable step.
 */
#include "themeeditor.h"

#include "editorprompts.h"
#include "picturesources.h"
#include "themesharing.h"

#include "platform/background.h"
#include "sound/systemsound.h"
#include "themefile/drafts.h"
#include "themefile/recording.h"
#include "themefile/themecheck.h"
#include "themefile/themereader.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace tobbelwerk {

using editor::askWhichVersion;
using editor::askYesNo;
using editor::folderOf;
using editor::makeButton;
using editor::quoted;
using editor::showMessage;

// --- ThemeEditor ------------------------------------------------------------

ThemeEditor::ThemeEditor(ThemeStore &store, Speaker &speaker, std::unique_ptr<Recorder> recorder, QWidget *parent)
    : QDialog(parent), m_store(store), m_speaker(speaker), m_recorder(std::move(recorder))
{
    // The recorder must exist before the SoundRow below takes a reference to it.
    if (!m_recorder)
        m_recorder = makeSystemRecorder();
    setObjectName(QStringLiteral("ThemaMaken"));
    setAcceptDrops(true);
    // Where the first file dialog opens; chosenFile() then moves it to the folder of each file the
    // teacher picks.
    m_lastFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The panels reach these prompts through lambdas that call the members at call time, so
    // whatever they hold then is what runs.
    ask = [this](const QString &question) { return askYesNo(this, QStringLiteral("Thema maken"), question); };
    askSave = [this](const QString &question) { return askToSave(this, QStringLiteral("Thema maken"), question); };
    askConflict = [this](const QString &question) {
        return askWhichVersion(this, QStringLiteral("Thema maken"), question);
    };
    tell = [this](const QString &message) { showMessage(this, QStringLiteral("Thema maken"), message); };
    // With a proposed name the dialog opens on that name inside the last folder, e.g. last folder
    // "/home/a/Afbeeldingen" and "dieren.spelthema" give "/home/a/Afbeeldingen/dieren.spelthema".
    chooseFile = [this](bool forSaving, const QString &filter, const QString &proposed) {
        const QString start = proposed.isEmpty() ? m_lastFolder : QDir(m_lastFolder).filePath(proposed);
        return forSaving ? QFileDialog::getSaveFileName(this, QStringLiteral("Thema maken"), start, filter)
                         : QFileDialog::getOpenFileName(this, QStringLiteral("Thema maken"), start, filter);
    };

    auto *top = new QVBoxLayout(this);
    m_choiceRow = new ThemeChoiceRow(m_document.undoStack());
    connect(m_choiceRow, &ThemeChoiceRow::chosen, this, &ThemeEditor::openChosenTheme);
    top->addWidget(m_choiceRow);
    m_details = new ThemeDetails(m_document);
    m_details->tell = [this](const QString &message) { tell(message); };
    connect(m_details, &ThemeDetails::shownChanged, this, &ThemeEditor::themesChanged);
    top->addWidget(m_details);
    m_wordList = new WordListPanel(m_document);
    m_pictures = new PicturePanel(m_document);
    m_pictures->currentWord = [this] { return currentWord(); };
    m_pictures->tell = [this](const QString &message) { tell(message); };
    m_pictures->chooseFile = [this](const QString &filter) { return chosenFile(false, filter); };
    m_sound = new SoundRow(m_document, *m_recorder, m_speaker);
    // The sound row uses the same chosen word and messages as the picture panel, and sits inside
    // its layout.
    m_sound->currentWord = m_pictures->currentWord;
    m_sound->tell = m_pictures->tell;
    m_pictures->layout()->addWidget(m_sound);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_wordList);
    middle->addWidget(m_pictures, 1);
    top->addLayout(middle, 1);
    top->addLayout(createButtonRow());
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("melding"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    top->addWidget(m_status);
    createActions();
    resize(820, 580);
    // A new theme starts with its name.
    m_details->nameEdit()->setFocus(Qt::OtherFocusReason);

    // Connected before newTheme(), so any signal that the first clear() sends already redraws the
    // views.
    connect(&m_document, &ThemeDocument::changed, this, &ThemeEditor::refresh);
    connect(&m_document, &ThemeDocument::modifiedChanged, this, &ThemeEditor::refreshTitle);
    connect(m_wordList, &WordListPanel::wordShown, this, &ThemeEditor::refreshWord);
    newTheme();
    // Looked for once here; showEvent() looks again only while no microphone was found.
    m_recorder->lookForMicrophone();
}

ThemeEditor::~ThemeEditor()
{
    // The recorder goes before the window's controls: nothing it still had
    // to say reaches them.
    m_recorder->disconnect();
    m_recorder->cancel();
    // No signal the document sends while the editor is being torn down reaches refresh() or
    // refreshTitle().
    m_document.disconnect();
}

// Looks a button up among the dialog's children by object name; nullptr when none has it.
QPushButton *ThemeEditor::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

// The file the open theme lives in: the draft while a draft is open, else the teacher's theme
// file; empty for a theme never saved.
QString ThemeEditor::path() const
{
    return m_document.isDraft() ? m_document.draftPath() : m_document.themePath();
}

QLayout *ThemeEditor::createButtonRow()
{
    auto *row = new QHBoxLayout;
    QPushButton *tryButton = makeButton(QStringLiteral("Probeer &uit"), "probeerUit",
                                        QStringLiteral("Open het thema zoals het kind het ziet"));
    QPushButton *saveButton =
        makeButton(QStringLiteral("Bewa&ren"), "bewaren",
                   QStringLiteral("Bewaar het thema; een thema dat nog niet klaar is, als concept"));
    QPushButton *deleteButton = makeButton(QStringLiteral("Verw&ijderen"), "verwijderen",
                                           QStringLiteral("Verplaats het thema naar de prullenbak"));
    QPushButton *shareButton = makeButton(QStringLiteral("&Delen…"), "delen",
                                          QStringLiteral("Bewaar een kopie als één bestand voor een collega"));
    QPushButton *import = makeButton(QStringLiteral("Thema toe&voegen…"), "themaToevoegen",
                                     QStringLiteral("Voeg een thema van een collega toe"));
    QPushButton *fresh = makeButton(QStringLiteral("Nieuw thema"), "nieuw");
    QPushButton *close = makeButton(QStringLiteral("&Sluiten"), "sluiten");
    // The close button stands apart, pushed to the right by the stretch.
    for (QPushButton *b : {tryButton, saveButton, deleteButton, shareButton, import, fresh})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(close);
    connect(tryButton, &QPushButton::clicked, this, &ThemeEditor::tryTheme);
    connect(saveButton, &QPushButton::clicked, this, &ThemeEditor::save);
    connect(deleteButton, &QPushButton::clicked, this, &ThemeEditor::remove);
    connect(shareButton, &QPushButton::clicked, this, &ThemeEditor::share);
    connect(import, &QPushButton::clicked, this, [this] {
        // An empty name means the teacher cancelled the dialog.
        const QString file = chosenFile(false, QStringLiteral("Spelthema (*.spelthema)"));
        if (!file.isEmpty())
            importFrom(file);
    });
    connect(fresh, &QPushButton::clicked, this, [this] {
        if (maybeSave())
            newTheme();
    });
    // Closing goes through reject(), so unsaved changes are asked about.
    connect(close, &QPushButton::clicked, this, &ThemeEditor::reject);
    return row;
}

// Saving from the keyboard as in every editor.
void ThemeEditor::createActions()
{
    auto *save = new QAction(QStringLiteral("Bewaren"), this);
    save->setShortcut(QKeySequence::Save);
    // A window shortcut works whichever control of the dialog has focus; the action must be added
    // to the dialog for it to be live.
    save->setShortcutContext(Qt::WindowShortcut);
    connect(save, &QAction::triggered, this, &ThemeEditor::save);
    addAction(save);
}

void ThemeEditor::fillThemeChoice()
{
    // Refilled after every open, save, revert or refusal, with path() empty for an unsaved theme.
    m_choiceRow->fill(m_store, path());
}

void ThemeEditor::openChosenTheme(const QString &chosen)
{
    // Choosing the theme already open, or cancelling the save question, only refills the row so
    // that it shows the theme still open.
    if (chosen == path() || !maybeSave()) {
        fillThemeChoice();
        return;
    }
    // An empty choice stands for a new theme.
    if (chosen.isEmpty())
        newTheme();
    else
        openTheme(chosen);
}

void ThemeEditor::newTheme()
{
    // A recording still running is dropped first, so it cannot land in the cleared theme.
    m_sound->cancelRecording();
    m_document.clear();
    m_status->clear();
    fillThemeChoice();
}

bool ThemeEditor::openTheme(const QString &file)
{
    // A file counts as a draft when its folder is the store's draft folder.
    const bool draft = QFileInfo(file).absolutePath() == QFileInfo(draftFolder(m_store)).absoluteFilePath();
    // A file full of photos takes a while to read; the teacher may stop it.
    Checked<OwnTheme> loaded = Checked<OwnTheme>::refused(QString());
    const bool done = runStoppable(this, QStringLiteral("Het thema wordt geopend\u2026"),
                                   [&loaded, file, draft](const std::atomic<bool> &stop) {
                                       loaded = draft ? loadDraft(file, &stop) : ThemeStore::load(file, &stop);
                                   });
    // Stopped by the teacher: nothing changes.
    if (!done) {
        fillThemeChoice();
        return false;
    }
    if (!loaded) {
        tell(QStringLiteral("%1 kan niet worden geopend. %2").arg(quoted(QFileInfo(file).fileName()), loaded.reason()));
        fillThemeChoice();
        return false;
    }
    // The recording is cancelled only once the file has been read, so a failed open leaves the
    // editor as it was.
    m_sound->cancelRecording();
    // A draft continues the teacher's theme of the same name, if she has one.
    QString themePath;
    if (draft) {
        const QString named = m_store.pathFor(loaded.value().name);
        if (QFileInfo::exists(named))
            themePath = named;
    }
    // A theme file gives (file, no draft); a draft gives (the same-named theme or empty, the
    // draft).
    m_document.open(std::move(loaded).value(), draft ? themePath : file, draft ? file : QString());
    m_status->clear();
    fillThemeChoice();
    return true;
}

// True when the open theme may be dropped: unchanged, saved, or its changes thrown away. Save
// returns save()'s result, so a failed save or a refused replacement keeps the theme open.
bool ThemeEditor::maybeSave()
{
    if (!m_document.isModified())
        return true;
    const QString name = theme().name.isEmpty() ? QStringLiteral("zonder naam") : quoted(theme().name);
    switch (askSave(QStringLiteral("Het thema %1 is veranderd. Wil je de veranderingen bewaren?").arg(name))) {
    case SaveAnswer::Save:
        return save();
    case SaveAnswer::Discard:
        m_sound->cancelRecording();
        // Reverting makes the document match its file again before whatever replaces it.
        m_document.revert();
        fillThemeChoice();
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

// The document changed: everything shown follows it, with `row` chosen.
void ThemeEditor::refresh(int row)
{
    m_wordList->refresh(row);
    refreshTitle();
}

void ThemeEditor::refreshTitle()
{
    m_details->refresh();
    // The "[*]" is where Qt shows the modified mark; a theme named "Dieren" gives "Thema maken –
    // Dieren[*]", an unnamed one "Thema maken[*]".
    setWindowTitle(QStringLiteral("Thema maken%1[*]")
                       .arg(theme().name.isEmpty() ? QString() : QStringLiteral(" \u2013 ") + theme().name));
    setWindowModified(m_document.isModified());
}

QString ThemeEditor::pictureFilter()
{
    return editor::pictureFileFilter();
}

QString ThemeEditor::chosenFile(bool forSaving, const QString &filter, const QString &proposed)
{
    const QString file = chooseFile(forSaving, filter, proposed);
    // A cancelled dialog leaves the remembered folder as it was.
    if (!file.isEmpty())
        m_lastFolder = QFileInfo(file).absolutePath();
    return file;
}

QString ThemeEditor::notFinished(const QString &toDo) const
{
    const QString missing = m_document.missing();
    if (!missing.isEmpty()) {
        return QStringLiteral("Het thema is nog niet klaar: %1. Geef elk woord een plaatje om het %2.")
            .arg(missing, toDo);
    }
    if (const auto problem = checkTheme(theme()))
        return QStringLiteral("Het thema is nog niet klaar. %1").arg(*problem);
    return {};
}

void ThemeEditor::tryTheme()
{
    if (const QString problem = notFinished(QStringLiteral("uit te proberen")); !problem.isEmpty()) {
        tell(problem);
        return;
    }
    // Voices are added before the child hears the theme; this becomes an undoable step of its own.
    addMissingVoices();
    emit tryOut(theme());
}

void ThemeEditor::share()
{
    // Checked before the file dialog, so the teacher is not asked for a file that cannot be
    // written; shareTo() checks again.
    if (const QString problem = notFinished(QStringLiteral("te delen")); !problem.isEmpty()) {
        tell(problem);
        return;
    }
    const QString file =
        chosenFile(true, QStringLiteral("Spelthema (*.spelthema)"), ThemeStore::fileNameFor(theme().name));
    if (!file.isEmpty())
        shareTo(editor::sharedFile(file));
}

bool ThemeEditor::save()
{
    // An unfinished recording is dropped before anything is written.
    m_sound->cancelRecording();
    // Another copy of the program (here or on a computer sharing the folder)
    // saved the same theme meanwhile: saving now would silently undo that.
    if (m_document.changedOnDisk()) {
        const QString file = path();
        switch (askConflict(QStringLiteral("Het thema %1 is intussen ergens anders veranderd en bewaard. Welke versie "
                                           "wil je houden?")
                                .arg(quoted(theme().name)))) {
        case ConflictAnswer::KeepMine:
            break;
        // Reopening path() replaces the document with the other version and drops the changes
        // here; false because nothing was saved.
        case ConflictAnswer::OpenTheirs:
            // Her changes go only once their version is read.
            openTheme(file);
            return false;
        case ConflictAnswer::Cancel:
            return false;
        }
    }
    addMissingVoices();
    const std::optional<QString> failure = m_document.save(m_store, [this](const QString &name) {
        return ask(QStringLiteral("Er is al een thema %1. Wil je het vervangen door dit thema?").arg(quoted(name)));
    });
    if (failure) {
        // An empty reason means the teacher would not replace the other theme: no message.
        if (!failure->isEmpty()) {
            tell(QStringLiteral("Het thema is niet bewaard. %1").arg(*failure));
            // When the name is what fails, focus goes to the name field so it can be changed.
            if (checkThemeName(theme().name))
                m_details->nameEdit()->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    // A non-empty missing() means the save went to a draft, so the status says so.
    const QString missing = m_document.missing();
    m_status->setText(missing.isEmpty()
                          ? QStringLiteral("Bewaard in %1.").arg(folderOf(m_document.savedTo()))
                          : QStringLiteral("Bewaard als concept (nog niet klaar: %1) in %2. Kinderen zien het pas als "
                                           "elk woord een plaatje heeft.")
                                .arg(missing, folderOf(m_document.savedTo())));
    fillThemeChoice();
    refreshButtons();
    emit themesChanged();
    return true;
}

void ThemeEditor::addMissingVoices()
{
    const VoiceMaker &makeVoice = m_store.voiceMaker();
    // A word counts when it has a recording and a voice, or neither while the store has a voice
    // maker. E.g. words {recording+voice, recording only, nothing} with a maker: the first and
    // third count; the second does not.
    const bool needed = std::any_of(theme().words.cbegin(), theme().words.cend(), [&makeVoice](const OwnWord &word) {
        return word.sound ? word.voice.has_value() : !word.voice && makeVoice;
    });
    if (!needed)
        return;
    // The window takes no input meanwhile, so the theme cannot change under
    // the voices.
    OwnTheme voiced = theme();
    runInBackground(this, QStringLiteral("De woorden worden ingesproken\u2026"),
                    std::function<void()>([&voiced, &makeVoice] { addVoices(voiced, makeVoice); }));
    m_document.setVoices(voiced);
}

bool ThemeEditor::remove()
{
    const QString file = path();
    // A theme never saved has no file to remove.
    if (file.isEmpty())
        return false;
    if (!ask(QStringLiteral("Wil je het thema %1 naar de prullenbak verplaatsen?").arg(quoted(theme().name))))
        return false;
    // When trashing fails, the document and its file stay as they were.
    if (!editor::moveToTrash(file)) {
        tell(QStringLiteral("Het thema kan niet naar de prullenbak worden verplaatst; het is niet verwijderd."));
        return false;
    }
    // The document is cleared without maybeSave(), so unsaved changes to the trashed theme go too.
    newTheme();
    emit themesChanged();
    return true;
}

bool ThemeEditor::shareTo(const QString &file)
{
    if (const QString problem = notFinished(QStringLiteral("te delen")); !problem.isEmpty()) {
        tell(problem);
        return false;
    }
    addMissingVoices();
    if (const std::optional<QString> failure = editor::shareTheme(theme(), file)) {
        tell(*failure);
        return false;
    }
    m_status->setText(editor::sharedMessage(file));
    return true;
}

bool ThemeEditor::importFrom(const QString &file)
{
    // Opening the import replaces the open theme, so its changes are dealt with first.
    if (!maybeSave())
        return false;
    // Gives the path of the theme added to the store, or nothing when refused or failed.
    const std::optional<QString> added = editor::importTheme(this, m_store, file, ask, tell);
    if (!added)
        return false;
    emit themesChanged();
    return openTheme(*added);
}

// The chosen word changed, or what it has: the picture and the buttons
// follow.
void ThemeEditor::refreshWord()
{
    m_pictures->refresh();
    refreshButtons();
}

void ThemeEditor::refreshButtons()
{
    // Only a theme with a file can be removed.
    button(QStringLiteral("verwijderen"))->setEnabled(!path().isEmpty());
    m_sound->refresh();
}

void ThemeEditor::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    // Only accepted while a word is chosen, and only for an image or a first URL that is a local
    // file; a dropped .spelthema file also needs a chosen word.
    if (currentWord() >= 0 && (data->hasImage() || (data->hasUrls() && data->urls().first().isLocalFile())))
        event->acceptProposedAction();
}

void ThemeEditor::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasUrls() && data->urls().first().isLocalFile()) {
        const QString file = data->urls().first().toLocalFile();
        // The extension is compared without case, so "Dieren.SPELTHEMA" is imported too; any other
        // file is taken as a picture for the chosen word.
        if (file.endsWith(QStringLiteral(".spelthema"), Qt::CaseInsensitive))
            importFrom(file);
        else
            setPictureFromFile(file);
    } else if (data->hasImage()) {
        setPictureFromImage(qvariant_cast<QImage>(data->imageData()));
    }
    event->acceptProposedAction();
}

void ThemeEditor::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open when the teacher cancels or the save fails.
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

void ThemeEditor::showEvent(QShowEvent *event)
{
    // A microphone plugged in while the window was closed is found when it
    // opens again.
    if (m_recorder->microphone() == Recorder::Microphone::Missing)
        m_recorder->lookForMicrophone();
    QDialog::showEvent(event);
}

void ThemeEditor::hideEvent(QHideEvent *event)
{
    // Recording stops when the window hides, and the sound row is redrawn to show it.
    m_sound->cancelRecording();
    m_sound->refresh();
    QDialog::hideEvent(event);
}

void ThemeEditor::reject()
{
    // Escape and the close button both end here; the dialog closes only when maybeSave() allows
    // it.
    if (maybeSave())
        QDialog::reject();
}

}  // namespace tobbelwerk
