#include "mainframe.h"

#include "chooserthemes.h"
#include "groep/classsession.h"
#include "groepwindow.h"
#include "exercise/exercisescreen.h"
#include "exercise/soundsscreen.h"
#include "exercise/ownthemelayout.h"
#include "exercisekinds.h"
#include "exercisewindows.h"
#include "klanken/klanken.h"
#include "knownsoundsdialog.h"
#include "editor/themeeditor.h"
#include "platform/background.h"
#include "platform/dutch.h"
#include "platform/settings.h"
#include "platform/plaintext.h"
#include "platform/twips.h"
#include "platform/windowmanager.h"
#include "shell/creditsscreen.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"
#include "shell/wiebenjijscreen.h"
#include "groep/signs.h"
#include "themefile/themestore.h"
#include "sound/builtinclips.h"
#include "sound/pulsespeaker.h"
#include "sound/voice.h"
#include "themefile/recording.h"
#include "themes/pictures.h"
#include "worksheetdialog.h"
#include "worksheet/worksheetcontent.h"

#include <QAction>
#include <QActionGroup>
#include <QtEndian>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace tobbelwerk {

namespace {
constexpr unsigned int kClientColour = 0x008AE2EA;  // RGB 234, 226, 138
constexpr int kRestoredClientWidth = 9930;          // twips
constexpr int kRestoredClientHeight = 6825;

// Names the window list shows for the screens inside the frame.
QString listTitle(const QObject *screen)
{
    const QString name = screen->objectName();
    if (name == u"frmmecenaat1")
        return QStringLiteral("Welkom");
    if (name == u"frmSplash")
        return QStringLiteral("Kies een thema");
    if (name == u"frminfo")
        return QStringLiteral("Tot ziens");
    if (name == u"frmWieBenJij")
        return QStringLiteral("Wie ben jij?");
    return name;
}

// The settings key of the menu item "Geluid": true (the default) or false.
const QString kSoundKey = QStringLiteral("geluid");

// Whether speech is on by the settings. A missing, unreadable or damaged
// settings file, or a value that is not a yes or no, means the default.
bool soundSetting()
{
    const QSettings settings;
    const QVariant value = settings.value(kSoundKey);
    const QString text = value.toString().trimmed().toLower();
    if (text == u"false" || text == u"0")
        return false;
    return true;
}

// The window title of the messages about own themes.
const QString kOwnThemeTitle = QStringLiteral("Eigen thema");

// The settings key of "Klanken na een goed antwoord": true (the default) or
// false; anything else is read as the default.
const QString kSoundsAfterRightKey = QStringLiteral("klankenNaGoedAntwoord");

// The settings key of "Oefening": the key of a row of the table of exercise
// kinds; anything else means the word exercise (the default).
const QString kExerciseKindKey = QStringLiteral("oefening");

// The settings key of "Hakken zonder aantal vakjes": true or false (the
// default).
const QString kHakkenHarderKey = QStringLiteral("hakkenZonderAantal");

QString exerciseKindSetting()
{
    return QSettings().value(kExerciseKindKey).toString();
}

// A child as "Wie ben jij?" and the badge show her.
ChildSign childSign(const groep::Child &child)
{
    const std::optional<groep::Sign> sign = groep::signForWord(child.sign);
    const std::optional<PictureId> id = sign ? pictureNamed(sign->pictureName) : std::optional<PictureId>();
    return {child.id, child.name, id.value_or(PictureId::Star)};
}

bool soundsAfterRightSetting()
{
    const QString text = QSettings().value(kSoundsAfterRightKey).toString().trimmed().toLower();
    return !(text == u"false" || text == u"0");
}
}  // namespace

MainFrame::MainFrame() : m_ownSpeaker(std::make_unique<PulseSpeaker>()), m_speaker(m_ownSpeaker.get())
{
    setUp();
}

MainFrame::MainFrame(Speaker &speaker) : m_speaker(&speaker)
{
    setUp();
}

void MainFrame::setUp()
{
    // Qt's own buttons and dialogs speak Dutch from the first question on.
    installDutchTranslations();
    setObjectName(QStringLiteral("MDIForm2"));
    setWindowTitle(QStringLiteral(" Alle kinderen moeten alle kansen krijgen."));
    setWindowIcon(pictureIcon(PictureId::Wizard));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setAutoFillBackground(true);
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, bgr(kClientColour));
    m_client->setPalette(pal);
    setCentralWidget(m_client);

    m_class = std::make_unique<groep::ClassSession>();
    m_windows = std::make_unique<ExerciseWindows>(*this, *m_speaker, this);
    m_windows->setRecorder(m_class.get());
    m_windows->playerHistory = [this]() -> const QList<groep::CheckRecord> * {
        return m_class->player() ? &m_class->playerHistory() : nullptr;
    };
    createActions();
    createMenus();
    m_chooserThemes = new ChooserThemes(this);

    // Restored size and place: the client area 9930 x 6825 twips, centred.
    resize(toPixels(kRestoredClientWidth), toPixels(kRestoredClientHeight) + menuBar()->sizeHint().height());
    if (const QScreen *display = QGuiApplication::primaryScreen())
        move(display->geometry().center() - rect().center());

    m_endHandler = [] { QCoreApplication::exit(0); };
    // Messages hold names from outside: always plain text (see plaintext.h).
    askTeacher = [this](const QString &question) {
        return askPlain(this, kOwnThemeTitle, question, {QStringLiteral("Ja"), QStringLiteral("Nee")}, 1, 1) == 0;
    };
    chooseTeacher = [this](const QString &question, const QStringList &buttons) {
        return askPlain(this, kOwnThemeTitle, question, buttons, static_cast<int>(buttons.size()) - 1,
                        static_cast<int>(buttons.size()) - 1);
    };
    tellTeacher = [this](const QString &message) { tellPlain(this, kOwnThemeTitle, message); };
}

MainFrame::~MainFrame()
{
    // The listing of the own themes may still run; it uses nothing of the
    // frame but its own copy of the store.
    if (m_lister)
        m_lister->wait();
}

void MainFrame::createActions()
{
    m_aftrek2 = new QAction(QStringLiteral("&Basis"), this);
    m_aftrek2->setObjectName(QStringLiteral("aftrek2"));
    m_aftrek2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_aftrek2->setShortcutContext(Qt::WindowShortcut);
    connect(m_aftrek2, &QAction::triggered, this, &MainFrame::aftrek2_Click);
    addAction(m_aftrek2);

    m_worksheet = new QAction(QStringLiteral("&Werkblad…"), this);
    m_worksheet->setObjectName(QStringLiteral("werkblad"));
    connect(m_worksheet, &QAction::triggered, this, &MainFrame::openWorksheetDialog);
    m_geluid = new QAction(QStringLiteral("&Geluid"), this);
    m_geluid->setObjectName(QStringLiteral("geluid"));
    m_geluid->setCheckable(true);
    const bool on = soundSetting();
    m_geluid->setChecked(on);
    m_speaker->setMuted(!on);
    // Only the teacher's choice in the menu is remembered, not --stil.
    connect(m_geluid, &QAction::triggered, this, [this](bool checked) {
        m_speaker->setMuted(!checked);
        keepSetting(kSoundKey, checked);
    });

    m_groepAction = new QAction(QStringLiteral("Groep en &voortgang\u2026"), this);
    m_groepAction->setObjectName(QStringLiteral("groep"));
    connect(m_groepAction, &QAction::triggered, this, &MainFrame::openGroepWindow);

    m_addTheme = new QAction(QStringLiteral("Thema &toevoegen\u2026"), this);
    m_addTheme->setObjectName(QStringLiteral("themaToevoegen"));
    connect(m_addTheme, &QAction::triggered, this, [this] {
        if (!isEnabled())
            return;
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Thema toevoegen"), QDir::homePath(),
                                                          QStringLiteral("Spelthema's (*.spelthema)"));
        if (!path.isEmpty())
            openThemeFile(path);
    });

    m_klanken = new QAction(QStringLiteral("&Klanken na een goed antwoord"), this);
    m_klanken->setObjectName(QStringLiteral("klankenNaGoedAntwoord"));
    m_klanken->setCheckable(true);
    m_klanken->setChecked(soundsAfterRightSetting());
    connect(m_klanken, &QAction::toggled, this, &MainFrame::optionsChanged);
    connect(m_klanken, &QAction::triggered, this, [this](bool checked) { keepSetting(kSoundsAfterRightKey, checked); });

    auto *kinds = new QActionGroup(this);
    const QString chosen = exerciseKind(exerciseKindSetting()).key;
    for (const ExerciseKind &kind : exerciseKinds()) {
        QAction *item = kinds->addAction(kind.menuText);
        item->setObjectName(kind.actionName);
        item->setData(kind.key);
        item->setCheckable(true);
        item->setChecked(kind.key == chosen);
        m_kindActions << item;
    }
    connect(kinds, &QActionGroup::triggered, this,
            [this](QAction *kind) { keepSetting(kExerciseKindKey, kind->data().toString()); });

    m_hakkenHarder = new QAction(QStringLiteral("Hakken &zonder aantal vakjes"), this);
    m_hakkenHarder->setObjectName(QStringLiteral("hakkenZonderAantal"));
    m_hakkenHarder->setCheckable(true);
    m_hakkenHarder->setChecked(QSettings().value(kHakkenHarderKey).toString() == u"true");
    connect(m_hakkenHarder, &QAction::toggled, this, &MainFrame::optionsChanged);
    connect(m_hakkenHarder, &QAction::triggered, this,
            [this](bool checked) { keepSetting(kHakkenHarderKey, checked); });

    // Names in the settings that are no unit (a file from an older or a
    // damaged program) are passed over.
    m_knownUnits = klanken::allUnits();
    if (const std::optional<QStringList> known = knownSoundUnits())
        m_knownUnits = *known;
    m_knownUnits.removeIf([](const QString &unit) { return !klanken::isUnit(unit); });
    optionsChanged();
    m_knownSounds = new QAction(QStringLiteral("Bekende k&lanken\u2026"), this);
    m_knownSounds->setObjectName(QStringLiteral("bekendeKlanken"));
    connect(m_knownSounds, &QAction::triggered, this, [this] {
        if (!isEnabled())
            return;
        KnownSoundsDialog dialog(m_knownUnits, this);
        if (dialog.exec() == QDialog::Accepted)
            setKnownUnits(dialog.knownUnits());
    });
}

void MainFrame::setKnownUnits(const QStringList &units)
{
    m_knownUnits = units;
    optionsChanged();
    if (!setKnownSoundUnits(units))
        tellTeacher(settingNotKeptMessage());
}

void MainFrame::optionsChanged()
{
    ExerciseOptions options;
    options.knownUnits = m_knownUnits;
    options.soundsAfterRight = m_klanken->isChecked();
    options.showsBoxCount = !m_hakkenHarder->isChecked();
    m_windows->setOptions(options);
}

QAction *MainFrame::kindAction(const QString &key) const
{
    for (QAction *item : m_kindActions) {
        if (item->data().toString() == key)
            return item;
    }
    return nullptr;
}

const ExerciseKind &MainFrame::currentKind() const
{
    for (QAction *item : m_kindActions) {
        if (item->isChecked())
            return exerciseKind(item->data().toString());
    }
    return exerciseKinds().constFirst();
}

ExerciseWindow &MainFrame::exerciseWindow(const QString &kindKey, ThemeId id)
{
    return m_windows->builtIn(exerciseKind(kindKey), id);
}

ExerciseScreen *MainFrame::ownThemeScreen() const
{
    return dynamic_cast<ExerciseScreen *>(m_windows->existingOwn(exerciseKinds().constFirst().key));
}

void MainFrame::keepSetting(const QString &key, const QVariant &value)
{
    if (!writeSetting(key, value))
        tellTeacher(settingNotKeptMessage());
}

void MainFrame::startSilent()
{
    m_geluid->setChecked(false);
    m_speaker->setMuted(true);
}

void MainFrame::createMenus()
{
    m_aftrek = menuBar()->addMenu(QStringLiteral("OPENEN "));
    m_aftrek->setObjectName(QStringLiteral("aftrek"));
    m_aftrek->addAction(m_aftrek2);
    m_aftrek->addAction(m_geluid);
    m_aftrek->addAction(m_klanken);
    m_oefening = m_aftrek->addMenu(QStringLiteral("&Oefening"));
    m_oefening->setObjectName(QStringLiteral("oefening"));
    m_oefening->addActions(m_kindActions);
    m_oefening->addSeparator();
    m_oefening->addAction(m_hakkenHarder);
    m_aftrek->addAction(m_knownSounds);
    m_ownThemes = m_aftrek->addMenu(QStringLiteral("&Eigen thema's"));
    m_ownThemes->setObjectName(QStringLiteral("eigenThemas"));
    connect(m_ownThemes, &QMenu::aboutToShow, this, &MainFrame::fillOwnThemes);
    m_makeTheme = m_aftrek->addAction(QStringLiteral("Thema &maken of wijzigen…"));
    m_makeTheme->setObjectName(QStringLiteral("themaMaken"));
    connect(m_makeTheme, &QAction::triggered, this, [this] {
        if (!isEnabled())
            return;
        ThemeEditor &editor = themeEditor();
        editor.show();
        editor.raise();
        editor.activateWindow();
    });
    m_aftrek->addAction(m_worksheet);
    m_aftrek->addAction(m_groepAction);
    m_windowListSeparator = m_aftrek->addSeparator();
    connect(m_aftrek, &QMenu::aboutToShow, this, &MainFrame::fillWindowList);
}

// The window list: the inner screens that are open, the active one checked.
void MainFrame::fillWindowList()
{
    const QList<QAction *> actions = m_aftrek->actions();
    for (qsizetype i = actions.indexOf(m_windowListSeparator) + 1; i < actions.size(); ++i) {
        m_aftrek->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    int number = 0;
    for (Screen *screen : {static_cast<Screen *>(m_welcome), static_cast<Screen *>(m_wieBenJij),
                           static_cast<Screen *>(m_chooser), static_cast<Screen *>(m_credits)}) {
        if (!screen || !screen->isVisible())
            continue;
        ++number;
        QAction *item = m_aftrek->addAction(QStringLiteral("&%1 %2").arg(number).arg(listTitle(screen)));
        item->setCheckable(true);
        item->setChecked(Screen::activeScreen() == screen);
        connect(item, &QAction::triggered, screen, [screen] { screen->Show(); });
    }
    m_windowListSeparator->setVisible(number > 0);
}

ThemeStore &MainFrame::themeStore()
{
    if (!m_store) {
        m_store = std::make_unique<ThemeStore>(ThemeStore::standard());
        m_store->setVoiceMaker([](const QString &word) -> std::optional<Clip> {
            Clip voice = programVoice(word);
            if (voice.isEmpty())
                return std::nullopt;
            return voice;
        });
    }
    return *m_store;
}

void MainFrame::setThemeStore(std::unique_ptr<ThemeStore> store)
{
    delete m_editor;
    m_editor = nullptr;
    // The worksheet dialog reads through the store it was given.
    delete m_worksheetDialog;
    m_worksheetDialog = nullptr;
    m_store = std::move(store);
}

ThemeEditor &MainFrame::themeEditor()
{
    if (!m_editor) {
        m_editor = new ThemeEditor(themeStore(), *m_speaker, nullptr, this);
        connect(m_editor, &ThemeEditor::tryOut, this, [this](const OwnTheme &theme) {
            openOwnTheme(theme);
            if (ExerciseWindow *window = m_windows->visible()) {
                m_tryingOut = &window->asScreen();
                m_tryingOut->installEventFilter(this);
            }
        });
        connect(m_editor, &ThemeEditor::themesChanged, this, [this] {
            // A theme saved in the editor is the one last worked on; after
            // a removal the editor holds no name.
            if (!m_editor->nameEdit()->text().isEmpty())
                m_lastTheme = m_editor->nameEdit()->text();
            emit themesChanged();
            refreshChooserThemes();
        });
    }
    return *m_editor;
}

// The teacher's themes by name, then below a line the school's; a file that
// cannot be used is listed, greyed, with its reason. The menu opens at once
// with what the store remembers; the folders are read beside the frame and
// the menu filled again when that is done.
void MainFrame::fillOwnThemes()
{
    bool complete = false;
    const QList<StoredTheme> remembered = themeStore().remembered(&complete);
    showOwnThemes(remembered, complete);
    if (m_lister)
        return;
    auto listed = std::make_shared<QList<StoredTheme>>();
    m_lister.reset(QThread::create([store = themeStore(), listed] { *listed = store.list(); }));
    connect(m_lister.get(), &QThread::finished, this, [this, listed] {
        m_lister->wait();
        m_lister.release()->deleteLater();
        // A menu showing all it had already changes only while it is open.
        if (!m_ownThemesComplete || m_ownThemes->isVisible())
            showOwnThemes(*listed, true);
    });
    m_lister->start();
}

void MainFrame::showOwnThemes(const QList<StoredTheme> &stored, bool complete)
{
    // Later, not now: this may run while one of them is being triggered.
    for (QAction *action : m_ownThemes->actions()) {
        m_ownThemes->removeAction(action);
        if (action->parent() == m_ownThemes)
            action->deleteLater();
    }
    m_ownThemesComplete = complete;
    m_ownThemes->addAction(m_addTheme);
    m_ownThemes->addSeparator();
    bool schoolPart = false;
    for (const StoredTheme &entry : stored) {
        if (entry.schoolWide && !schoolPart) {
            schoolPart = true;
            m_ownThemes->addSeparator();
        }
        QString text = elidedName(entry.name);
        text.replace(u'&', QStringLiteral("&&"));
        if (!entry.usable())
            text = QStringLiteral("%1 (onbruikbaar: %2)").arg(text, elidedName(entry.problem, 2 * kMaxShownNameLength));
        QAction *item = m_ownThemes->addAction(text);
        item->setEnabled(entry.usable());
        item->setToolTip(plainToolTip(entry.usable() ? entry.path : entry.problem));
        const QString path = entry.path;
        connect(item, &QAction::triggered, this, [this, path] { chooseStoredTheme(path); });
    }
    if (!complete)
        m_ownThemes->addAction(QStringLiteral("(de thema's worden gelezen\u2026)"))->setEnabled(false);
    else if (stored.isEmpty())
        m_ownThemes->addAction(QStringLiteral("(nog geen eigen thema's)"))->setEnabled(false);
}

void MainFrame::chooseStoredTheme(const QString &path)
{
    if (!isEnabled())
        return;
    // Read beside the frame, which keeps painting; a theme that came without
    // the program's voice (a school's theme, a file put there by hand) gets
    // it now, before the child plays, not while she does.
    const ThemeStore &store = themeStore();
    std::optional<Checked<OwnTheme>> loaded;
    const bool done = runStoppable(this, QStringLiteral("Het thema wordt geopend\u2026"),
                                   [&store, &loaded, path](const std::atomic<bool> &stop) {
                                       loaded = ThemeStore::load(path, &stop);
                                       if (*loaded && !stop.load())
                                           addVoices(loaded->value(), store.voiceMaker());
                                   });
    if (endIfAsked() || !done)
        return;
    if (!*loaded) {
        tellTeacher(QStringLiteral("Het thema in \u201c%1\u201d kan niet worden geopend. %2")
                        .arg(QFileInfo(path).fileName(), loaded->reason()));
        return;
    }
    openOwnTheme(loaded->value());
}

bool MainFrame::endIfAsked()
{
    if (!m_endAfterWork)
        return false;
    m_endAfterWork = false;
    endProgram();
    return m_ended;
}

bool MainFrame::openThemeFile(const QString &path)
{
    if (!isEnabled())
        return false;
    const QString name = QFileInfo(path).fileName();
    // A file full of photos takes a while to read: the frame keeps painting,
    // and the teacher may stop the read; nothing is written then.
    const ThemeStore &store = themeStore();
    PreparedImport prepared;
    const bool done = runStoppable(
        this, QStringLiteral("Het thema \u201c%1\u201d wordt gelezen\u2026").arg(elidedName(name)),
        [&store, &prepared, path](const std::atomic<bool> &stop) { prepared = store.prepareImport(path, &stop); });
    if (endIfAsked() || !done)
        return false;
    const ImportResult result =
        store.finishImport(std::move(prepared), [this](const OwnTheme &incoming, const StoredTheme &) {
            const int chosen = chooseTeacher(
                QStringLiteral("Je hebt al een ander thema \u201c%1\u201d. Wil je dat vervangen door het thema uit dit "
                               "bestand, of allebei bewaren?")
                    .arg(incoming.name),
                {QStringLiteral("Vervangen"), QStringLiteral("Allebei bewaren"), QStringLiteral("Annuleren")});
            return chosen == 0   ? ThemeStore::ReplaceAnswer::Replace
                   : chosen == 1 ? ThemeStore::ReplaceAnswer::KeepBoth
                                 : ThemeStore::ReplaceAnswer::Cancel;
        });
    switch (result.status) {
    case ImportStatus::Refused:
        tellTeacher(QStringLiteral("\u201c%1\u201d kan niet worden geopend. %2").arg(name, result.reason));
        return false;
    case ImportStatus::NotSaved:
        // The theme is good but could not be kept: the child can still play
        // it now, and the teacher is told that it will be gone.
        tellTeacher(
            QStringLiteral("Het thema uit \u201c%1\u201d kan niet bij je eigen thema's worden bewaard. %2 Je kunt "
                           "het nu wel spelen, maar als het programma stopt, is het weg.")
                .arg(name, result.reason));
        break;
    case ImportStatus::Imported:
    case ImportStatus::Replaced:
        emit themesChanged();
        break;
    case ImportStatus::Declined:
    case ImportStatus::AlreadyThere:
        break;
    }
    if (!result.theme)
        return false;
    openOwnTheme(*result.theme);
    return true;
}

void MainFrame::openOwnTheme(const OwnTheme &theme)
{
    if (m_tryingOut)
        m_tryingOut->removeEventFilter(this);
    m_tryingOut = nullptr;
    // A window stays bound to its theme for life: another theme gets
    // windows of its own.
    m_windows->setOwnTheme(theme);
    m_lastTheme = theme.name;
    setFrameEnabled(false);
    m_windows->own(currentKind()).asScreen().Show();
    if (m_welcome)
        m_welcome->Hide();
    if (m_chooser)
        m_chooser->Hide();
}

void MainFrame::start()
{
    // The load handler runs before the frame is shown, so the welcome screen
    // is laid out inside it already: the first picture that reaches the
    // screen is the finished welcome screen, never the empty frame.
    MDIForm_Load();
    // Without a window manager (a bare X session, a kiosk login) nobody
    // maximizes the frame: it covers the screen's free area itself then.
    if (!windowManagerMaximizes()) {
        if (const QScreen *display = screen())
            setGeometry(display->availableGeometry());
    }
    showMaximized();
}

void MainFrame::MDIForm_Load()
{
    welcomeScreen().Show();
    // The teacher's themes for the chooser are read while the child looks at
    // the welcome screen, once the program has started.
    QTimer::singleShot(300, this, &MainFrame::refreshChooserThemes);
    // With a class, "Wie ben jij?" is made and its pictures drawn while the
    // child looks at the welcome screen, so that it comes at once; without
    // one this is one directory listing and nothing is read.
    QTimer::singleShot(400, this, [this] {
        if (m_class->hasClass() && (!m_wieBenJij || !m_wieBenJij->isVisible()))
            wieBenJijScreen();
    });
}

void MainFrame::refreshChooserThemes()
{
    m_chooserThemes->refresh(themeStore());
}

void MainFrame::aftrek2_Click()
{
    // A disabled frame takes no input: its menu and shortcut do nothing then.
    if (!isEnabled())
        return;
    welcomeScreen().Hide();
    themeChooser().Show();
    setFrameEnabled(true);
}

void MainFrame::openWorksheetDialog()
{
    if (!isEnabled())
        return;
    if (!m_worksheetDialog) {
        m_worksheetDialog = new WorksheetDialog(themeStore(), this);
        connect(this, &MainFrame::themesChanged, m_worksheetDialog, &WorksheetDialog::refreshThemes);
    }
    // The class as it is now (the teacher may have changed it since): one
    // directory listing without a class, the class list with one; a child's
    // records are read when she is chosen.
    std::optional<WorksheetClass> group;
    if (m_class->hasClass()) {
        const groep::ClassRead read = m_class->readClass();
        const groep::ClassFolder folder = m_class->folder();
        group = WorksheetClass{read.list.children(),
                               [folder](const groep::Child &child) { return folder.readRecords(child).records; },
                               m_knownUnits};
    }
    m_worksheetDialog->setClass(std::move(group));
    if (!m_lastTheme.isEmpty())
        m_worksheetDialog->chooseTheme(m_lastTheme);
    m_worksheetDialog->show();
    m_worksheetDialog->raise();
    m_worksheetDialog->activateWindow();
}

void MainFrame::setClassFolder(const QString &commandLineFolder)
{
    // The teacher's window holds the session it was made with.
    delete m_groepWindow;
    m_groepWindow = nullptr;
    m_class = std::make_unique<groep::ClassSession>(commandLineFolder);
    // The windows hold the session they were handed.
    m_windows->setRecorder(m_class.get());
}

Screen &MainFrame::screenAfterWelcome()
{
    // One directory listing; the class itself is read only when there is one.
    if (!m_class->hasClass())
        return themeChooser();
    WieBenJijScreen &screen = wieBenJijScreen();
    if (screen.signButtons().isEmpty())
        return themeChooser();
    return screen;
}

Screen &MainFrame::screenAfterChooser()
{
    // Without a class the design's way: the closing credits, then the end.
    if (!m_class->hasClass())
        return creditsScreen();
    WieBenJijScreen &screen = wieBenJijScreen();
    if (screen.signButtons().isEmpty())
        return creditsScreen();
    // The child who played is done; nothing is recorded until the next one
    // has found her picture, and the question is said for her.
    m_class->setPlayer(std::nullopt);
    showPlayerBadge(false);
    m_speaker->say(builtInClip(QStringLiteral("zin/wiebenjij")));
    return screen;
}

bool MainFrame::exerciseAvailable(ThemeId id)
{
    // The word exercise always has its words, and with every unit known
    // every theme has rounds: nothing is made to find that out.
    const ExerciseKind &kind = currentKind();
    if (kind.key == exerciseKinds().constFirst().key || m_knownUnits.size() >= klanken::allUnits().size())
        return true;
    const auto *sounds = dynamic_cast<const SoundsScreen *>(&m_windows->builtIn(kind, id));
    return !sounds || !sounds->usableWords().isEmpty();
}

WieBenJijScreen &MainFrame::wieBenJijScreen()
{
    if (!m_wieBenJij) {
        m_wieBenJij = new WieBenJijScreen(*this, m_client);
        m_wieBenJij->setWindowTitle(listTitle(m_wieBenJij));
        m_wieBenJij->setAccessibleName(listTitle(m_wieBenJij));
        connect(m_wieBenJij, &WieBenJijScreen::childChosen, this, &MainFrame::choosePlayer);
        connect(m_wieBenJij, &Screen::activated, this, [this] { showPlayerBadge(false); });
    }
    QList<ChildSign> signs;
    const groep::ClassRead read = m_class->readClass();
    for (const groep::Child &child : read.list.children())
        signs.append(childSign(child));
    m_wieBenJij->setChildren(signs);
    return *m_wieBenJij;
}

void MainFrame::choosePlayer(const QString &childId)
{
    const groep::ClassRead read = m_class->readClass();
    const groep::Child *child = read.list.find(childId);
    if (!child)
        return;
    m_class->setPlayer(*child);
    if (!m_badge) {
        m_badge = new PlayerBadge(m_client);
        m_badge->hide();
        connect(m_badge, &PlayerBadge::clicked, this, [this] {
            if (!isEnabled())
                return;
            if (m_chooser)
                m_chooser->Hide();
            wieBenJijScreen().Show();
            m_speaker->say(builtInClip(QStringLiteral("zin/wiebenjij")));
        });
    }
    m_badge->setChild(childSign(*child));
    if (m_wieBenJij)
        m_wieBenJij->Hide();
    themeChooser().Show();
    showPlayerBadge(true);
}

void MainFrame::showPlayerBadge(bool shown)
{
    if (!m_badge)
        return;
    m_badge->setVisible(shown && m_class->player().has_value());
    m_badge->raise();
}

// The class changed in the teacher's window: a child who was removed plays
// no longer, and "Wie ben jij?" is read again when next shown.
void MainFrame::classChanged()
{
    const std::optional<groep::Child> &player = m_class->player();
    if (!player) {
        // A class made or imported while the chooser waits: the children
        // find their pictures at once, not from the next start.
        if (m_chooser && m_chooser->isVisible() && m_class->hasClass()) {
            WieBenJijScreen &screen = wieBenJijScreen();
            if (!screen.signButtons().isEmpty()) {
                m_chooser->Hide();
                screen.Show();
            }
        }
        return;
    }
    const groep::ClassRead read = m_class->readClass();
    const groep::Child *still = read.list.find(player->id);
    if (!still) {
        m_class->setPlayer(std::nullopt);
        showPlayerBadge(false);
        return;
    }
    m_class->setPlayer(*still);
    if (m_badge)
        m_badge->setChild(childSign(*still));
}

void MainFrame::openGroepWindow()
{
    if (!isEnabled())
        return;
    if (!m_groepWindow) {
        m_groepWindow = new GroepWindow(*m_class, this);
        connect(m_groepWindow, &GroepWindow::classChanged, this, &MainFrame::classChanged);
        connect(m_groepWindow, &GroepWindow::folderChanged, this, [this] {
            m_class->folderChanged();
            showPlayerBadge(false);
        });
    }
    m_groepWindow->reload();
    m_groepWindow->show();
    m_groepWindow->raise();
    m_groepWindow->activateWindow();
}

void MainFrame::setFrameEnabled(bool enabled)
{
    setEnabled(enabled);
    m_aftrek2->setEnabled(enabled);
    m_makeTheme->setEnabled(enabled);
    m_worksheet->setEnabled(enabled);
    m_groepAction->setEnabled(enabled);
}

bool MainFrame::isFrameEnabled() const
{
    return isEnabled();
}

Screen &MainFrame::welcomeScreen()
{
    if (!m_welcome) {
        m_welcome = new WelcomeScreen(*this, m_client);
        m_welcome->setWindowTitle(listTitle(m_welcome));
        m_welcome->setAccessibleName(listTitle(m_welcome));
        m_welcome->setWindowIcon(pictureIcon(PictureId::Wizard));
    }
    return *m_welcome;
}

Screen &MainFrame::themeChooser()
{
    if (!m_chooser) {
        m_chooser = new ThemeChooser(*this, m_client);
        m_chooser->setWindowTitle(listTitle(m_chooser));
        m_chooser->setAccessibleName(listTitle(m_chooser));
        m_chooser->setOwnThemes(m_chooserThemes->latest());
        connect(m_chooserThemes, &ChooserThemes::ready, m_chooser, &ThemeChooser::setOwnThemes);
        connect(m_chooser, &ThemeChooser::ownThemeChosen, this, &MainFrame::chooseStoredTheme);
        connect(m_chooser, &Screen::activated, this, &MainFrame::refreshChooserThemes);
    }
    return *m_chooser;
}

Screen &MainFrame::creditsScreen()
{
    showPlayerBadge(false);
    if (!m_credits) {
        m_credits = new CreditsScreen(*this, m_client);
        m_credits->setWindowTitle(listTitle(m_credits));
        m_credits->setAccessibleName(listTitle(m_credits));
    }
    return *m_credits;
}

Screen &MainFrame::exerciseScreen(ThemeId id)
{
    m_lastTheme = builtInWorksheetName(id);
    return m_windows->builtIn(currentKind(), id).asScreen();
}

Screen *MainFrame::existingScreen(const QString &objectName) const
{
    for (Screen *screen : {static_cast<Screen *>(m_welcome), static_cast<Screen *>(m_wieBenJij),
                           static_cast<Screen *>(m_chooser), static_cast<Screen *>(m_credits)}) {
        if (screen && screen->objectName() == objectName)
            return screen;
    }
    ExerciseWindow *window = m_windows->find(objectName);
    return window ? &window->asScreen() : nullptr;
}

// The program ends only when no theme the teacher is making would be lost:
// the editor holds no unsaved changes, or she chose to drop them, or they
// were saved now (an unfinished theme as a draft). "Annuleren" or a failed
// save keeps the program and her work.
bool MainFrame::teachersWorkIsSafe()
{
    if (!m_editor || !m_editor->isModified())
        return true;
    m_editor->show();
    m_editor->raise();
    m_editor->activateWindow();
    return m_editor->maybeSave();
}

void MainFrame::endProgram()
{
    if (m_ended)
        return;
    if (!teachersWorkIsSafe()) {
        // Her theme was not saved (she cancelled, or saving failed): the
        // program stays, with the theme chooser back when the closing
        // screen had already gone.
        const bool screenShown = (m_welcome && m_welcome->isVisible()) || (m_chooser && m_chooser->isVisible())
                                 || (m_credits && m_credits->isVisible()) || m_windows->visible();
        if (!screenShown)
            themeChooser().Show();
        return;
    }
    m_ended = true;
    m_windows->hideAll();
    hide();
    m_endHandler();
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    // During slow work the work is stopped first; the program ends as soon
    // as it has (see endIfAsked()).
    if (backgroundWorkRunning()) {
        m_endAfterWork = true;
        stopBackgroundWork();
        event->ignore();
        return;
    }
    // Closing the frame through the window manager ends the program at once,
    // unless a theme the teacher is making could not be saved.
    endProgram();
    if (m_ended)
        event->accept();
    else
        event->ignore();
}

bool MainFrame::eventFilter(QObject *watched, QEvent *event)
{
    const bool leave =
        event->type() == QEvent::Close
        || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape);
    if (m_tryingOut && watched == m_tryingOut && leave && m_tryingOut->isVisible()) {
        // As STOP does, then back to the teacher's window.
        event->ignore();
        Screen *screen = m_tryingOut;
        m_tryingOut->removeEventFilter(this);
        m_tryingOut = nullptr;
        if (auto *words = dynamic_cast<ExerciseScreen *>(screen))
            words->cmdExit_Click();
        else if (auto *sounds = dynamic_cast<SoundsScreen *>(screen))
            sounds->stop();
        if (m_editor) {
            m_editor->show();
            m_editor->raise();
            m_editor->activateWindow();
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A click on the disabled frame must not leave the child typing into a
    // window that takes no input: hand the activation back to the open
    // exercise screen.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isEnabled()) {
        QTimer::singleShot(0, this, [this] {
            if (ExerciseWindow *open = m_windows->visible()) {
                open->asScreen().raise();
                open->asScreen().activateWindow();
            }
        });
    }
}

}  // namespace tobbelwerk
