#include "themeeditor.h"

#include "editorprompts.h"
#include "picturesources.h"

#include "platform/background.h"
#include "platform/settings.h"
#include "worksheet/wordfit.h"
#include "themefile/drafts.h"
#include "themefile/limits.h"
#include "themefile/picture.h"
#include "themefile/themecheck.h"
#include "themefile/themereader.h"
#include "themefile/themewriter.h"
#include "themefile/wordrules.h"
#include "themes/pictures.h"
#include "sound/clip.h"
#include "sound/pulserecorder.h"
#include "sound/recorder.h"
#include "sound/speaker.h"
#include "themefile/recording.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QKeySequence>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace tobbelwerk {

using editor::askWhichVersion;
using editor::askYesNo;
using editor::folderOf;
using editor::makeButton;
using editor::quoted;
using editor::showMessage;

namespace {

// Whether a word can still be written large enough to trace on a worksheet.
// Eleven letters at the smallest worksheet layout still leave letters a
// child can write; longer words become too small.
bool fitsOnWorksheet(const QString &word)
{
    return wordFitsWorksheetCard(word);
}

}  // namespace

// --- ThemeEditor ------------------------------------------------------------

ThemeEditor::ThemeEditor(ThemeStore &store, Speaker &speaker, std::unique_ptr<Recorder> recorder, QWidget *parent)
    : QDialog(parent), m_store(store), m_speaker(speaker), m_recorder(std::move(recorder))
{
    if (!m_recorder)
        m_recorder = std::make_unique<PulseRecorder>();
    setObjectName(QStringLiteral("ThemaMaken"));
    setAcceptDrops(true);
    m_lastFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ask = [this](const QString &question) { return askYesNo(this, QStringLiteral("Thema maken"), question); };
    askSave = [this](const QString &question) { return askToSave(this, QStringLiteral("Thema maken"), question); };
    askConflict = [this](const QString &question) {
        return askWhichVersion(this, QStringLiteral("Thema maken"), question);
    };
    tell = [this](const QString &message) { showMessage(this, QStringLiteral("Thema maken"), message); };
    chooseFile = [this](bool forSaving, const QString &filter, const QString &proposed) {
        const QString start = proposed.isEmpty() ? m_lastFolder : QDir(m_lastFolder).filePath(proposed);
        return forSaving ? QFileDialog::getSaveFileName(this, QStringLiteral("Thema maken"), start, filter)
                         : QFileDialog::getOpenFileName(this, QStringLiteral("Thema maken"), start, filter);
    };

    auto *top = new QVBoxLayout(this);
    top->addLayout(createThemeRow());
    top->addLayout(createNameRow());
    auto *middle = new QHBoxLayout;
    middle->addWidget(createWordsBox());
    middle->addWidget(createPictureBox(), 1);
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
    m_name->setFocus(Qt::OtherFocusReason);

    connect(&m_document, &ThemeDocument::changed, this, &ThemeEditor::refresh);
    connect(&m_document, &ThemeDocument::modifiedChanged, this, &ThemeEditor::refreshTitle);
    connect(m_recorder.get(), &Recorder::microphoneChanged, this, &ThemeEditor::refreshSound);
    connect(m_recorder.get(), &Recorder::recorded, this, &ThemeEditor::keepRecording);
    connect(m_recorder.get(), &Recorder::failed, this, [this](const QString &reason) {
        m_recordingRow = -1;
        refreshSound();
        tell(QStringLiteral("De opname is mislukt. %1").arg(reason));
    });
    newTheme();
    m_recorder->lookForMicrophone();
}

ThemeEditor::~ThemeEditor()
{
    // The recorder goes before the window's controls: nothing it still had
    // to say reaches them.
    m_recorder->disconnect(this);
    m_recorder->cancel();
    m_document.disconnect(this);
}

QPushButton *ThemeEditor::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

QString ThemeEditor::path() const
{
    return m_document.isDraft() ? m_document.draftPath() : m_document.themePath();
}

QLayout *ThemeEditor::createThemeRow()
{
    auto *row = new QHBoxLayout;
    m_themeChoice = new QComboBox;
    m_themeChoice->setObjectName(QStringLiteral("themaKeuze"));
    m_themeChoice->setAccessibleName(QStringLiteral("Thema om te wijzigen"));
    auto *label = new QLabel(QStringLiteral("&Thema:"));
    label->setBuddy(m_themeChoice);
    row->addWidget(label);
    row->addWidget(m_themeChoice, 1);
    auto *undo = new QToolButton;
    undo->setObjectName(QStringLiteral("ongedaanMaken"));
    auto *redo = new QToolButton;
    redo->setObjectName(QStringLiteral("opnieuw"));
    row->addWidget(undo);
    row->addWidget(redo);
    connect(m_themeChoice, &QComboBox::activated, this, &ThemeEditor::openChosenTheme);
    return row;
}

QLayout *ThemeEditor::createNameRow()
{
    auto *form = new QFormLayout;
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("naam"));
    m_name->setAccessibleName(QStringLiteral("Naam van het thema"));
    m_name->setMaxLength(themefile::kMaxNameLength);
    form->addRow(QStringLiteral("&Naam:"), m_name);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) { m_document.setName(text); });
    auto *colourRow = new QHBoxLayout;
    m_colour =
        makeButton(QStringLiteral("&Kleur kiezen…"), "kleur", QStringLiteral("De achtergrondkleur van het thema"));
    auto *noColour = makeButton(QStringLiteral("&Gewone kleur"), "gewoneKleur");
    colourRow->addWidget(m_colour);
    colourRow->addWidget(noColour);
    colourRow->addStretch();
    form->addRow(QStringLiteral("Achtergrond:"), colourRow);
    connect(m_colour, &QPushButton::clicked, this, &ThemeEditor::chooseColour);
    connect(noColour, &QPushButton::clicked, this, [this] { setBackground(std::nullopt); });

    // Whether the children find the theme on their theme chooser; kept on
    // this computer, for a theme that has been saved.
    m_inChooser = new QCheckBox(QStringLiteral("Laten zien in het keuzescherm van de kinderen"));
    m_inChooser->setObjectName(QStringLiteral("inKeuzescherm"));
    m_inChooser->setAccessibleName(QStringLiteral("Laten zien in het keuzescherm van de kinderen"));
    form->addRow(QString(), m_inChooser);
    connect(m_inChooser, &QCheckBox::clicked, this, &ThemeEditor::setShownToChildren);
    return form;
}

QWidget *ThemeEditor::createWordsBox()
{
    auto *box = new QGroupBox(QStringLiteral("Woorden (1 tot 19)"));
    auto *layout = new QVBoxLayout(box);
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
    m_wordMessage = new QLabel;
    m_wordMessage->setObjectName(QStringLiteral("woordMelding"));
    m_wordMessage->setTextFormat(Qt::PlainText);
    m_wordMessage->setWordWrap(true);
    m_wordMessage->setStyleSheet(QStringLiteral("color: #a00000"));
    layout->addWidget(m_wordMessage);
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
    connect(m_unitsEdit, &QLineEdit::editingFinished, this, [this] {
        const int row = currentWord();
        if (row < 0 || !m_unitsEdit->isModified())
            return;
        m_unitsEdit->setModified(false);
        if (std::optional<QString> problem = m_document.setUnits(row, m_unitsEdit->text())) {
            m_wordMessage->setText(*problem);
            return;
        }
        m_wordMessage->clear();
        m_unitsEdit->setText(m_document.unitsOf(row).join(u' '));
    });
    auto *buttons = new QGridLayout;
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
    connect(add, &QPushButton::clicked, this, &ThemeEditor::addTypedWord);
    connect(m_wordEdit, &QLineEdit::returnPressed, this, &ThemeEditor::addTypedWord);
    // An old message is about what was typed before.
    connect(m_wordEdit, &QLineEdit::textEdited, m_wordMessage, &QLabel::clear);
    connect(change, &QPushButton::clicked, this, &ThemeEditor::applyWordEdit);
    connect(remove, &QPushButton::clicked, this, &ThemeEditor::removeWord);
    connect(up, &QPushButton::clicked, this, [this] { moveWord(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveWord(1); });
    connect(m_words, &QListWidget::currentRowChanged, this, [this](int) {
        m_wordMessage->clear();
        // The chosen word, selected: typing replaces it rather than adding
        // to it, and "Woord aanpassen" changes it.
        const int row = currentWord();
        m_wordEdit->setText(row >= 0 ? theme().words[row].word : QString());
        m_wordEdit->selectAll();
        refreshWord();
    });
    return box;
}

QWidget *ThemeEditor::createPictureBox()
{
    auto *box = new QGroupBox(QStringLiteral("Plaatje en ster"));
    auto *layout = new QVBoxLayout(box);
    m_star = new StarPicture;
    m_star->setObjectName(QStringLiteral("plaatje"));
    layout->addWidget(m_star, 1);
    connect(m_star, &StarPicture::starMoved, this, [this](QPointF f) { setStar(f); });
    auto *buttons = new QHBoxLayout;
    QPushButton *fromFile = makeButton(QStringLiteral("Uit &bestand…"), "uitBestand");
    QPushButton *paste = makeButton(QStringLiteral("&Plakken"), "plakken");
    QPushButton *own = makeButton(QStringLiteral("Plaatje van het progra&mma…"), "eigenPlaatje");
    buttons->addWidget(fromFile);
    buttons->addWidget(paste);
    buttons->addWidget(own);
    layout->addLayout(buttons);
    layout->addLayout(createSoundRow());
    connect(fromFile, &QPushButton::clicked, this, &ThemeEditor::choosePicture);
    connect(paste, &QPushButton::clicked, this, &ThemeEditor::pastePicture);
    connect(own, &QPushButton::clicked, this, &ThemeEditor::chooseOwnPicture);
    return box;
}

QLayout *ThemeEditor::createSoundRow()
{
    auto *row = new QHBoxLayout;
    m_record = makeButton(QStringLiteral("Opnemen"), "opnemen");
    m_play = makeButton(QStringLiteral("A&fspelen"), "afspelen",
                        QStringLiteral("Speel het woord af zoals het kind het hoort"));
    m_clearSound = makeButton(QStringLiteral("Wissen"), "wissen", QStringLiteral("Wis de eigen opname van het woord"));
    m_soundState = new QLabel;
    m_soundState->setObjectName(QStringLiteral("geluidStand"));
    // Wraps rather than widening the window past a small screen.
    m_soundState->setWordWrap(true);
    row->addWidget(m_record);
    row->addWidget(m_play);
    row->addWidget(m_clearSound);
    row->addWidget(m_soundState, 1);
    connect(m_record, &QPushButton::clicked, this, &ThemeEditor::toggleRecording);
    connect(m_play, &QPushButton::clicked, this, &ThemeEditor::playRecording);
    connect(m_clearSound, &QPushButton::clicked, this, [this] { m_document.setSound(currentWord(), std::nullopt); });
    return row;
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
    for (QPushButton *b : {tryButton, saveButton, deleteButton, shareButton, import, fresh})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(close);
    connect(tryButton, &QPushButton::clicked, this, &ThemeEditor::tryTheme);
    connect(saveButton, &QPushButton::clicked, this, &ThemeEditor::save);
    connect(deleteButton, &QPushButton::clicked, this, &ThemeEditor::remove);
    connect(shareButton, &QPushButton::clicked, this, &ThemeEditor::share);
    connect(import, &QPushButton::clicked, this, [this] {
        const QString file = chosenFile(false, QStringLiteral("Spelthema (*.spelthema)"));
        if (!file.isEmpty())
            importFrom(file);
    });
    connect(fresh, &QPushButton::clicked, this, [this] {
        if (maybeSave())
            newTheme();
    });
    connect(close, &QPushButton::clicked, this, &ThemeEditor::reject);
    return row;
}

// Undo, redo and save, from the keyboard as in every editor.
void ThemeEditor::createActions()
{
    // Fixed button texts; what a click undoes or redoes is in the tooltip.
    QUndoStack &stack = m_document.undoStack();
    auto *undo = new QAction(QStringLiteral("Ongedaan maken"), this);
    undo->setObjectName(QStringLiteral("ongedaanMakenActie"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setEnabled(false);
    connect(undo, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::undoTextChanged, undo, [undo](const QString &what) {
        undo->setToolTip(what.isEmpty() ? QString() : QStringLiteral("Ongedaan maken: %1").arg(what));
    });
    auto *redo = new QAction(QStringLiteral("Opnieuw"), this);
    redo->setObjectName(QStringLiteral("opnieuwActie"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setEnabled(false);
    connect(redo, &QAction::triggered, &stack, &QUndoStack::redo);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::redoTextChanged, redo, [redo](const QString &what) {
        redo->setToolTip(what.isEmpty() ? QString() : QStringLiteral("Opnieuw: %1").arg(what));
    });
    auto *save = new QAction(QStringLiteral("Bewaren"), this);
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &ThemeEditor::save);
    for (QAction *action : {undo, redo, save}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    findChild<QToolButton *>(QStringLiteral("ongedaanMaken"))->setDefaultAction(undo);
    findChild<QToolButton *>(QStringLiteral("opnieuw"))->setDefaultAction(redo);
}

void ThemeEditor::fillThemeChoice()
{
    QSignalBlocker block(m_themeChoice);
    m_themeChoice->clear();
    m_themeChoice->addItem(QStringLiteral("(nieuw thema)"));
    for (const StoredTheme &stored : m_store.list()) {
        if (stored.schoolWide || !stored.usable())
            continue;
        m_themeChoice->addItem(stored.name, stored.path);
    }
    for (const StoredDraft &draft : listDrafts(m_store)) {
        if (!draft.problem.isEmpty())
            continue;
        m_themeChoice->addItem(QStringLiteral("%1 (nog niet klaar: %2)").arg(draft.name, draft.missing), draft.path);
    }
    const QString current = path();
    const int index = current.isEmpty() ? 0 : m_themeChoice->findData(current);
    m_themeChoice->setCurrentIndex(std::max(0, index));
}

void ThemeEditor::openChosenTheme(int index)
{
    const QString chosen = m_themeChoice->itemData(index).toString();
    if (chosen == path() || !maybeSave()) {
        fillThemeChoice();
        return;
    }
    if (chosen.isEmpty())
        newTheme();
    else
        openTheme(chosen);
}

void ThemeEditor::newTheme()
{
    cancelRecording();
    m_document.clear();
    m_status->clear();
    fillThemeChoice();
}

bool ThemeEditor::openTheme(const QString &file)
{
    const bool draft = QFileInfo(file).absolutePath() == QFileInfo(draftFolder(m_store)).absoluteFilePath();
    // A file full of photos takes a while to read; the teacher may stop it.
    Checked<OwnTheme> loaded = Checked<OwnTheme>::refused(QString());
    const bool done = runStoppable(this, QStringLiteral("Het thema wordt geopend\u2026"),
                                   [&loaded, file, draft](const std::atomic<bool> &stop) {
                                       loaded = draft ? loadDraft(file, &stop) : ThemeStore::load(file, &stop);
                                   });
    if (!done) {
        fillThemeChoice();
        return false;
    }
    if (!loaded) {
        tell(QStringLiteral("%1 kan niet worden geopend. %2").arg(quoted(QFileInfo(file).fileName()), loaded.reason()));
        fillThemeChoice();
        return false;
    }
    cancelRecording();
    // A draft continues the teacher's theme of the same name, if she has one.
    QString themePath;
    if (draft) {
        const QString named = m_store.pathFor(loaded.value().name);
        if (QFileInfo::exists(named))
            themePath = named;
    }
    m_document.open(std::move(loaded).value(), draft ? themePath : file, draft ? file : QString());
    m_status->clear();
    fillThemeChoice();
    return true;
}

bool ThemeEditor::maybeSave()
{
    if (!m_document.isModified())
        return true;
    const QString name = theme().name.isEmpty() ? QStringLiteral("zonder naam") : quoted(theme().name);
    switch (askSave(QStringLiteral("Het thema %1 is veranderd. Wil je de veranderingen bewaren?").arg(name))) {
    case SaveAnswer::Save:
        return save();
    case SaveAnswer::Discard:
        cancelRecording();
        m_document.revert();
        fillThemeChoice();
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

int ThemeEditor::currentWord() const
{
    const int row = m_words->currentRow();
    return row >= 0 && row < theme().words.size() ? row : -1;
}

void ThemeEditor::selectWord(int row)
{
    m_words->setCurrentRow(row);
}

// The document changed: everything shown follows it, with `row` chosen.
void ThemeEditor::refresh(int row)
{
    // The name is kept trimmed; a space being typed stays in the box.
    if (m_name->text().trimmed() != theme().name)
        m_name->setText(theme().name);
    refreshWords(row);
    refreshTitle();
}

void ThemeEditor::refreshWords(int row)
{
    const int keep = row >= 0 ? row : m_words->currentRow();
    const int count = static_cast<int>(theme().words.size());
    const int chosen = std::min(std::max(keep, 0), count - 1);
    {
        QSignalBlocker block(m_words);
        m_words->clear();
        for (const OwnWord &w : theme().words) {
            m_words->addItem(w.picture.image.isNull() ? QStringLiteral("%1  (nog geen plaatje)").arg(w.word) : w.word);
        }
        m_words->setCurrentRow(chosen);
    }
    // A step about one word shows that word; other changes (voices, the
    // name) leave what the teacher is typing alone.
    if (row >= 0 && chosen >= 0 && !m_wordEdit->hasFocus()) {
        m_wordEdit->setText(theme().words[chosen].word);
        m_wordEdit->selectAll();
    }
    refreshWord();
}

void ThemeEditor::refreshWord()
{
    const int row = currentWord();
    m_unitsEdit->setEnabled(row >= 0);
    // Not while the teacher is typing in it.
    if (!m_unitsEdit->isModified() || row < 0) {
        m_unitsEdit->setText(m_document.unitsOf(row).join(u' '));
        m_unitsEdit->setModified(false);
    }
    if (row < 0) {
        m_star->setPicture(QImage(), {});
    } else {
        const OwnWord &w = theme().words[row];
        m_star->setPicture(w.picture.image, w.star);
    }
    refreshButtons();
}

bool ThemeEditor::setShownToChildren(bool shown)
{
    const QString path = m_document.themePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        refreshChooserBox();
        return false;
    }
    if (!setHiddenFromChooser(path, !shown)) {
        refreshChooserBox();
        tell(QStringLiteral("Deze keuze kon niet worden bewaard. Probeer het nog eens."));
        return false;
    }
    refreshChooserBox();
    emit themesChanged();
    return true;
}

void ThemeEditor::refreshChooserBox()
{
    // Only a finished theme that has its file can be on the chooser.
    const QString path = m_document.themePath();
    const bool saved = !path.isEmpty() && QFileInfo::exists(path);
    QSignalBlocker block(m_inChooser);
    m_inChooser->setEnabled(saved);
    m_inChooser->setChecked(saved && !isHiddenFromChooser(path));
    m_inChooser->setToolTip(saved ? QString()
                                  : QStringLiteral("Kan gekozen worden als het thema klaar is en bewaard."));
}

void ThemeEditor::refreshTitle()
{
    refreshChooserBox();
    setWindowTitle(QStringLiteral("Thema maken%1[*]")
                       .arg(theme().name.isEmpty() ? QString() : QStringLiteral(" \u2013 ") + theme().name));
    setWindowModified(m_document.isModified());
}

void ThemeEditor::refreshButtons()
{
    const int row = currentWord();
    const bool hasWord = row >= 0;
    button(QStringLiteral("weghalen"))->setEnabled(hasWord);
    button(QStringLiteral("aanpassen"))->setEnabled(hasWord);
    button(QStringLiteral("omhoog"))->setEnabled(row > 0);
    button(QStringLiteral("omlaag"))->setEnabled(hasWord && row + 1 < theme().words.size());
    button(QStringLiteral("toevoegen"))->setEnabled(theme().words.size() < themefile::kMaxWords);
    for (const char *name : {"uitBestand", "plakken", "eigenPlaatje"})
        button(QLatin1StringView(name))->setEnabled(hasWord);
    button(QStringLiteral("verwijderen"))->setEnabled(!path().isEmpty());
    const QString colourName = theme().background ? theme().background->name() : QStringLiteral("gewone kleur");
    m_colour->setAccessibleDescription(QStringLiteral("Achtergrondkleur: %1").arg(colourName));
    const QColor swatch = theme().background.value_or(QColor(220, 240, 230));
    m_colour->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2")
            .arg(swatch.name(), swatch.lightness() > 128 ? QStringLiteral("black") : QStringLiteral("white")));
    refreshSound();
}

// The sound row: what the chosen word has, whether a recording is under way
// and whether there is a microphone at all.
void ThemeEditor::refreshSound()
{
    const int row = currentWord();
    // A recording belongs to the word it was started for; once another word
    // is chosen, or this one is renamed or moved, it is not wanted any more.
    if (m_recordingRow >= 0 && (row != m_recordingRow || theme().words[row].word != m_recordingWord))
        cancelRecording();
    const bool recording = m_recordingRow >= 0;
    const bool hasSound = row >= 0 && theme().words[row].sound.has_value();
    // The program's voice, made when the theme was saved: what the child
    // hears when there is no recording.
    const bool hasVoice = row >= 0 && theme().words[row].voice.has_value();
    const Recorder::Microphone microphone = m_recorder->microphone();

    QString state;
    if (recording) {
        state = QStringLiteral("Bezig met opnemen…");
    } else if (hasSound) {
        const double seconds = theme().words[row].sound->milliseconds() / 1000.0;
        state = QStringLiteral("Eigen opname (%1 s)").arg(QLocale(QLocale::Dutch).toString(seconds, 'f', 1));
    } else if (hasVoice) {
        state = QStringLiteral("Stem van het programma");
    } else if (row >= 0) {
        state = QStringLiteral("Geen opname");
    }
    if (microphone == Recorder::Microphone::Missing) {
        const QString missing = QStringLiteral("Geen microfoon gevonden");
        state = state.isEmpty() ? missing : QStringLiteral("%1 · %2").arg(state, missing);
    }
    m_soundState->setText(state);

    m_record->setText(recording ? QStringLiteral("Stoppen") : QStringLiteral("Opnemen"));
    m_record->setEnabled(recording || (row >= 0 && microphone == Recorder::Microphone::Found));
    QString hint;
    switch (microphone) {
    case Recorder::Microphone::Unknown:
        hint = QStringLiteral("De microfoon wordt gezocht…");
        break;
    case Recorder::Microphone::Missing:
        hint = QStringLiteral("Geen microfoon gevonden");
        break;
    case Recorder::Microphone::Found:
        hint = recording ? QStringLiteral("Stop de opname")
                         : QStringLiteral("Neem het woord op met de microfoon (hoogstens %1 seconden)")
                               .arg(kRecordingMilliseconds / 1000);
        break;
    }
    m_record->setToolTip(hint);
    m_record->setAccessibleDescription(hint);
    m_play->setEnabled((hasSound || hasVoice) && !recording);
    m_clearSound->setEnabled(hasSound && !recording);
}

void ThemeEditor::toggleRecording()
{
    if (m_recordingRow >= 0) {
        m_recorder->stop();
        return;
    }
    const int row = currentWord();
    if (row < 0 || !m_recorder->start(kRecordingMilliseconds))
        return;
    m_recordingRow = row;
    m_recordingWord = theme().words[row].word;
    refreshSound();
}

void ThemeEditor::cancelRecording()
{
    if (m_recordingRow < 0)
        return;
    m_recordingRow = -1;
    m_recordingWord.clear();
    m_recorder->cancel();
}

void ThemeEditor::keepRecording(const Clip &clip)
{
    const int row = m_recordingRow;
    const QString word = std::exchange(m_recordingWord, QString());
    m_recordingRow = -1;
    if (row < 0 || row != currentWord() || theme().words[row].word != word) {
        refreshSound();
        return;
    }
    const Clip heard = withoutSilence(clip);
    if (heard.isEmpty()) {
        refreshSound();
        tell(QStringLiteral("Er was niets te horen, dus de opname is niet bewaard. Zeg het woord dicht bij de "
                            "microfoon en probeer het nog eens."));
        return;
    }
    if (const auto problem = checkSound(heard)) {
        refreshSound();
        tell(QStringLiteral("De opname is niet bewaard. %1").arg(*problem));
        return;
    }
    m_document.setSound(row, heard);
}

bool ThemeEditor::playRecording()
{
    const int row = currentWord();
    if (row < 0 || m_recordingRow >= 0)
        return false;
    const OwnWord &w = theme().words[row];
    const std::optional<Clip> &said = w.sound ? w.sound : w.voice;
    if (!said)
        return false;
    if (m_speaker.isMuted()) {
        tell(QStringLiteral("Het geluid staat uit. Zet \u201cGeluid\u201d in het menu aan om de opname te horen."));
        return false;
    }
    Clip clip = *said;
    clip.name = QStringLiteral("%1/%2").arg(w.sound ? QStringLiteral("eigen") : QStringLiteral("stem"), w.word);
    m_speaker.say(clip);
    return true;
}

bool ThemeEditor::addWord(const QString &word)
{
    if (const auto problem = m_document.addWord(word)) {
        showWordProblem(*problem);
        return false;
    }
    m_wordMessage->clear();
    if (!fitsOnWorksheet(word)) {
        m_wordMessage->setText(
            QStringLiteral("Let op: %1 is lang. Op een werkblad worden de letters er klein van.").arg(quoted(word)));
    }
    return true;
}

void ThemeEditor::addTypedWord()
{
    if (addWord(m_wordEdit->text())) {
        // Ready for the next word.
        m_wordEdit->clear();
        m_wordEdit->setFocus(Qt::OtherFocusReason);
    }
}

void ThemeEditor::showWordProblem(const WordProblem &problem)
{
    m_wordMessage->setText(problem.suggestion.isEmpty()
                               ? problem.message
                               : QStringLiteral("%1 Bedoel je %2?").arg(problem.message, quoted(problem.suggestion)));
    if (!problem.suggestion.isEmpty())
        m_wordEdit->setText(problem.suggestion);
}

void ThemeEditor::applyWordEdit()
{
    const int row = currentWord();
    if (row < 0)
        return;
    const QString word = m_wordEdit->text();
    if (const auto problem = m_document.renameWord(row, word)) {
        showWordProblem(*problem);
        return;
    }
    m_wordMessage->clear();
    if (!fitsOnWorksheet(word)) {
        m_wordMessage->setText(
            QStringLiteral("Let op: %1 is lang. Op een werkblad worden de letters er klein van.").arg(quoted(word)));
    }
}

void ThemeEditor::removeWord()
{
    m_document.removeWord(currentWord());
}

void ThemeEditor::moveWord(int delta)
{
    const int row = currentWord();
    m_document.moveWord(row, row + delta);
}

bool ThemeEditor::setPictureFromFile(const QString &file)
{
    Checked<QByteArray> bytes = editor::readPictureFile(file);
    if (!bytes) {
        tell(bytes.reason());
        return false;
    }
    return setPictureFromBytes(bytes.value(), quoted(QFileInfo(file).fileName()));
}

bool ThemeEditor::setPicture(Checked<OwnPicture> picture)
{
    const int row = currentWord();
    if (row < 0)
        return false;
    if (!picture) {
        tell(picture.reason());
        return false;
    }
    return m_document.setPicture(row, std::move(picture).value());
}

bool ThemeEditor::setPictureFromBytes(const QByteArray &bytes, const QString &what)
{
    if (currentWord() < 0)
        return false;
    return setPicture(readPicture(bytes, editor::pictureKinds(), QStringLiteral("Het plaatje %1").arg(what)));
}

bool ThemeEditor::setPictureFromImage(const QImage &image)
{
    if (currentWord() < 0 || image.isNull())
        return false;
    return setPicture(makePicture(image));
}

bool ThemeEditor::setStar(QPointF fraction)
{
    return m_document.setStar(currentWord(), fraction);
}

void ThemeEditor::setBackground(std::optional<QColor> colour)
{
    m_document.setBackground(colour);
}

void ThemeEditor::chooseColour()
{
    QColorDialog dialog(theme().background.value_or(QColor(220, 240, 230)), this);
    dialog.setWindowTitle(QStringLiteral("Achtergrondkleur"));
    if (dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid())
        setBackground(dialog.selectedColor().toRgb());
}

QString ThemeEditor::pictureFilter()
{
    return editor::pictureFileFilter();
}

QString ThemeEditor::chosenFile(bool forSaving, const QString &filter, const QString &proposed)
{
    const QString file = chooseFile(forSaving, filter, proposed);
    if (!file.isEmpty())
        m_lastFolder = QFileInfo(file).absolutePath();
    return file;
}

void ThemeEditor::choosePicture()
{
    const QString file = chosenFile(false, pictureFilter());
    if (!file.isEmpty())
        setPictureFromFile(file);
}

void ThemeEditor::pastePicture()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (data && data->hasImage()) {
        setPictureFromImage(qvariant_cast<QImage>(data->imageData()));
    } else if (data && data->hasUrls() && data->urls().first().isLocalFile()) {
        setPictureFromFile(data->urls().first().toLocalFile());
    } else {
        tell(QStringLiteral("Er staat geen plaatje op het klembord."));
    }
}

void ThemeEditor::chooseOwnPicture()
{
    if (const std::optional<QImage> image = editor::chooseProgramPicture(this))
        setPictureFromImage(*image);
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
    addMissingVoices();
    emit tryOut(theme());
}

void ThemeEditor::share()
{
    if (const QString problem = notFinished(QStringLiteral("te delen")); !problem.isEmpty()) {
        tell(problem);
        return;
    }
    const QString proposed = ThemeStore::fileNameFor(theme().name);
    QString file = chosenFile(true, QStringLiteral("Spelthema (*.spelthema)"), proposed);
    if (file.isEmpty())
        return;
    if (!file.endsWith(QStringLiteral(".spelthema"), Qt::CaseInsensitive))
        file += QStringLiteral(".spelthema");
    shareTo(file);
}

bool ThemeEditor::save()
{
    cancelRecording();
    // Another copy of the program (here or on a computer sharing the folder)
    // saved the same theme meanwhile: saving now would silently undo that.
    if (m_document.changedOnDisk()) {
        const QString file = path();
        switch (askConflict(QStringLiteral("Het thema %1 is intussen ergens anders veranderd en bewaard. Welke versie "
                                           "wil je houden?")
                                .arg(quoted(theme().name)))) {
        case ConflictAnswer::KeepMine:
            break;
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
        if (!failure->isEmpty()) {
            tell(QStringLiteral("Het thema is niet bewaard. %1").arg(*failure));
            if (checkThemeName(theme().name))
                m_name->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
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
    if (file.isEmpty())
        return false;
    if (!ask(QStringLiteral("Wil je het thema %1 naar de prullenbak verplaatsen?").arg(quoted(theme().name))))
        return false;
    // The desktop's wastebasket in the user's data folder. Made here when it
    // does not exist yet, so that the move never falls back to a folder
    // relative to wherever the program was started.
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    QDir().mkpath(trash + QStringLiteral("/files"));
    QDir().mkpath(trash + QStringLiteral("/info"));
    QFile moved(file);
    if (!moved.moveToTrash()) {
        tell(QStringLiteral("Het thema kan niet naar de prullenbak worden verplaatst; het is niet verwijderd."));
        return false;
    }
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
    if (const auto failure = saveTheme(theme(), file)) {
        tell(QStringLiteral("Het bestand is niet bewaard. %1").arg(*failure));
        return false;
    }
    m_status->setText(
        QStringLiteral("Gedeeld als %1.").arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
    return true;
}

bool ThemeEditor::importFrom(const QString &file)
{
    if (!maybeSave())
        return false;
    // A file full of photos takes a while to read: the window keeps painting
    // and the teacher may stop the read; nothing is written then.
    const ThemeStore &store = m_store;
    PreparedImport prepared;
    if (!runStoppable(
            this, QStringLiteral("Het thema %1 wordt gelezen\u2026").arg(quoted(QFileInfo(file).fileName())),
            [&store, &prepared, file](const std::atomic<bool> &stop) { prepared = store.prepareImport(file, &stop); }))
        return false;
    const ImportResult result =
        m_store.finishImport(std::move(prepared), [this](const OwnTheme &incoming, const StoredTheme &) {
            return ask(QStringLiteral("Er is al een ander thema %1. Wil je het vervangen?").arg(quoted(incoming.name)));
        });
    const QString name = quoted(QFileInfo(file).fileName());
    switch (result.status) {
    case ImportStatus::Refused:
    case ImportStatus::NotSaved:
        tell(QStringLiteral("%1 is niet toegevoegd. %2").arg(name, result.reason));
        return false;
    case ImportStatus::Declined:
        return false;
    case ImportStatus::Imported:
    case ImportStatus::Replaced:
    case ImportStatus::AlreadyThere:
        break;
    }
    emit themesChanged();
    return openTheme(result.path);
}

void ThemeEditor::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (currentWord() >= 0 && (data->hasImage() || (data->hasUrls() && data->urls().first().isLocalFile())))
        event->acceptProposedAction();
}

void ThemeEditor::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasUrls() && data->urls().first().isLocalFile()) {
        const QString file = data->urls().first().toLocalFile();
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
    cancelRecording();
    refreshSound();
    QDialog::hideEvent(event);
}

void ThemeEditor::reject()
{
    if (maybeSave())
        QDialog::reject();
}

}  // namespace tobbelwerk
