#include "ownthemes.h"

#include "editor/themeeditor.h"
#include "exercise/exercisescreen.h"
#include "exercise/soundsscreen.h"
#include "exercisewindows.h"
#include "platform/background.h"
#include "platform/plaintext.h"
#include "sound/voice.h"
#include "themefile/recording.h"
#include "themefile/themestore.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QThread>

namespace tobbelwerk {

OwnThemes::OwnThemes(Speaker &speaker, ExerciseWindows &windows, QWidget *frame)
    : m_speaker(speaker), m_windows(windows), m_frame(frame)
{}

OwnThemes::~OwnThemes()
{
    // The listing may still run; it uses nothing here but its own copy of
    // the store.
    if (m_lister)
        m_lister->wait();
}

ThemeStore &OwnThemes::store()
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

void OwnThemes::setStore(std::unique_ptr<ThemeStore> store)
{
    delete m_editor;
    m_editor = nullptr;
    m_store = std::move(store);
}

ThemeEditor &OwnThemes::editor()
{
    if (!m_editor) {
        m_editor = new ThemeEditor(store(), m_speaker, nullptr, m_frame);
        connect(m_editor, &ThemeEditor::tryOut, this, [this](const OwnTheme &theme) {
            emit open(theme);
            if (ExerciseWindow *window = m_windows.visible()) {
                m_tryingOut = &window->asScreen();
                m_tryingOut->installEventFilter(this);
            }
        });
        connect(m_editor, &ThemeEditor::themesChanged, this, [this] { emit edited(m_editor->nameEdit()->text()); });
    }
    return *m_editor;
}

void OwnThemes::showEditor()
{
    ThemeEditor &window = editor();
    window.show();
    window.raise();
    window.activateWindow();
}

bool OwnThemes::workIsSafe()
{
    if (!m_editor || !m_editor->isModified())
        return true;
    showEditor();
    return m_editor->maybeSave();
}

void OwnThemes::listIn(QMenu *menu, QAction *addTheme)
{
    m_menu = menu;
    m_addTheme = addTheme;
    connect(menu, &QMenu::aboutToShow, this, &OwnThemes::fillMenu);
}

// The teacher's themes by name, then below a line the school's; a file that
// cannot be used is listed, greyed, with its reason. The menu opens at once
// with what the store remembers; the folders are read beside the frame and
// the menu filled again when that is done.
void OwnThemes::fillMenu()
{
    bool complete = false;
    const QList<StoredTheme> remembered = store().remembered(&complete);
    showInMenu(remembered, complete);
    if (m_lister)
        return;
    auto listed = std::make_shared<QList<StoredTheme>>();
    m_lister.reset(QThread::create([copy = store(), listed] { *listed = copy.list(); }));
    connect(m_lister.get(), &QThread::finished, this, [this, listed] {
        m_lister->wait();
        m_lister.release()->deleteLater();
        // A menu showing all it had already changes only while it is open.
        if (!m_menuComplete || m_menu->isVisible())
            showInMenu(*listed, true);
    });
    m_lister->start();
}

void OwnThemes::showInMenu(const QList<StoredTheme> &stored, bool complete)
{
    // Later, not now: this may run while one of them is being triggered.
    for (QAction *action : m_menu->actions()) {
        m_menu->removeAction(action);
        if (action->parent() == m_menu)
            action->deleteLater();
    }
    m_menuComplete = complete;
    m_menu->addAction(m_addTheme);
    m_menu->addSeparator();
    bool schoolPart = false;
    for (const StoredTheme &entry : stored) {
        if (entry.schoolWide && !schoolPart) {
            schoolPart = true;
            m_menu->addSeparator();
        }
        QString text = elidedName(entry.name);
        text.replace(u'&', QStringLiteral("&&"));
        if (!entry.usable())
            text = QStringLiteral("%1 (onbruikbaar: %2)").arg(text, elidedName(entry.problem, 2 * kMaxShownNameLength));
        QAction *item = m_menu->addAction(text);
        item->setEnabled(entry.usable());
        item->setToolTip(plainToolTip(entry.usable() ? entry.path : entry.problem));
        const QString path = entry.path;
        connect(item, &QAction::triggered, this, [this, path] { openStored(path); });
    }
    if (!complete)
        m_menu->addAction(QStringLiteral("(de thema's worden gelezen\u2026)"))->setEnabled(false);
    else if (stored.isEmpty())
        m_menu->addAction(QStringLiteral("(nog geen eigen thema's)"))->setEnabled(false);
}

void OwnThemes::addFromFile()
{
    if (!m_frame->isEnabled())
        return;
    const QString path = QFileDialog::getOpenFileName(m_frame, QStringLiteral("Thema toevoegen"), QDir::homePath(),
                                                      QStringLiteral("Spelthema's (*.spelthema)"));
    if (!path.isEmpty())
        openFile(path);
}

void OwnThemes::openStored(const QString &path)
{
    if (!m_frame->isEnabled())
        return;
    // A theme that came without the program's voice (a school's theme, a
    // file put there by hand) gets it now, before the child plays, not
    // while she does.
    const ThemeStore &themes = store();
    std::optional<Checked<OwnTheme>> loaded;
    const bool done = runStoppable(m_frame, QStringLiteral("Het thema wordt geopend\u2026"),
                                   [&themes, &loaded, path](const std::atomic<bool> &stop) {
                                       loaded = ThemeStore::load(path, &stop);
                                       if (*loaded && !stop.load())
                                           addVoices(loaded->value(), themes.voiceMaker());
                                   });
    if (endIfAsked() || !done)
        return;
    if (!*loaded) {
        tell(QStringLiteral("Het thema in \u201c%1\u201d kan niet worden geopend. %2")
                 .arg(QFileInfo(path).fileName(), loaded->reason()));
        return;
    }
    emit open(loaded->value());
}

bool OwnThemes::openFile(const QString &path)
{
    if (!m_frame->isEnabled())
        return false;
    const QString name = QFileInfo(path).fileName();
    // A file full of photos takes a while to read; nothing is written when
    // the teacher stops it.
    const ThemeStore &themes = store();
    PreparedImport prepared;
    const bool done = runStoppable(
        m_frame, QStringLiteral("Het thema \u201c%1\u201d wordt gelezen\u2026").arg(elidedName(name)),
        [&themes, &prepared, path](const std::atomic<bool> &stop) { prepared = themes.prepareImport(path, &stop); });
    if (endIfAsked() || !done)
        return false;
    const ImportResult result =
        themes.finishImport(std::move(prepared), [this](const OwnTheme &incoming, const StoredTheme &) {
            const int chosen = choose(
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
        tell(QStringLiteral("\u201c%1\u201d kan niet worden geopend. %2").arg(name, result.reason));
        return false;
    case ImportStatus::NotSaved:
        // The theme is good but could not be kept: the child can still play
        // it now, and the teacher is told that it will be gone.
        tell(QStringLiteral("Het thema uit \u201c%1\u201d kan niet bij je eigen thema's worden bewaard. %2 Je kunt "
                            "het nu wel spelen, maar als het programma stopt, is het weg.")
                 .arg(name, result.reason));
        break;
    case ImportStatus::Imported:
    case ImportStatus::Replaced:
        emit imported();
        break;
    case ImportStatus::Declined:
    case ImportStatus::AlreadyThere:
        break;
    }
    if (!result.theme)
        return false;
    emit open(*result.theme);
    return true;
}

void OwnThemes::endTryOut()
{
    if (m_tryingOut)
        m_tryingOut->removeEventFilter(this);
    m_tryingOut = nullptr;
}

bool OwnThemes::eventFilter(QObject *watched, QEvent *event)
{
    const bool leave =
        event->type() == QEvent::Close
        || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape);
    if (m_tryingOut && watched == m_tryingOut && leave && m_tryingOut->isVisible()) {
        // As STOP does, then back to the teacher's window.
        event->ignore();
        Screen *screen = m_tryingOut;
        endTryOut();
        if (auto *words = dynamic_cast<ExerciseScreen *>(screen))
            words->cmdExit_Click();
        else if (auto *sounds = dynamic_cast<SoundsScreen *>(screen))
            sounds->stop();
        if (m_editor)
            showEditor();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tobbelwerk
