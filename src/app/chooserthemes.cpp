/*
 * Builds the list of themes the chooser shows, reading the theme files on a background thread.
 * refresh() copies the store and, when no read is running, start() launches a low-priority thread
 * that runs readThemes on copies of the store and the cache. The thread writes into a shared
 * result list. finished() then runs on this object's thread: it replaces the cache with that
 * result and either starts another read or filters out hidden themes and emits ready(). At most
 * one thread runs at a time, and m_again turns any number of refreshes during a read into a single
 * further read.
 */
#include "chooserthemes.h"

#include "platform/settings.h"

#include <QFileInfo>
#include <QThread>

namespace tobbelwerk {

namespace {

// Reads what changed since the last read; the rest comes from `known`.
QList<ChooserThemes::Entry> readThemes(const ThemeStore &store, const QHash<QString, ChooserThemes::Entry> &known)
{
    QList<ChooserThemes::Entry> entries;
    for (const StoredTheme &stored : store.list()) {
        // Unusable themes are skipped and never reach the cache.
        if (!stored.usable())
            continue;
        const QFileInfo info(stored.path);
        // Name and picture stay empty until the file is loaded or taken from the cache.
        ChooserThemes::Entry entry{stored.path, info.size(), info.lastModified(), {}, {}};
        const auto cached = known.constFind(stored.path);
        // Only a matching size and modification time reuse the cached entry; a change in either
        // reloads the whole file.
        if (cached != known.constEnd() && cached->size == entry.size && cached->modified == entry.modified) {
            entries.append(*cached);
            continue;
        }
        // A theme that fails to load or has no words is left out, so it also drops from the cache
        // and is tried again on the next read.
        const Checked<OwnTheme> theme = ThemeStore::load(stored.path);
        if (!theme || theme.value().words.isEmpty())
            continue;
        entry.name = theme.value().name;
        const QImage &first = theme.value().words.first().picture.image;
        // Only oversized pictures are scaled. A 1000×500 image becomes 240×120, while a 200×100
        // one is kept as it is.
        entry.picture = first.width() > ChooserThemes::kPictureSide || first.height() > ChooserThemes::kPictureSide
                            ? first.scaled(ChooserThemes::kPictureSide, ChooserThemes::kPictureSide,
                                           Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            : first;
        entries.append(entry);
    }
    return entries;
}

}  // namespace

ChooserThemes::ChooserThemes(QObject *parent) : QObject(parent) {}

ChooserThemes::~ChooserThemes()
{
    // Destroying a QThread that is still running is an error, so the destructor waits for the read
    // to end.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void ChooserThemes::refresh(const ThemeStore &store)
{
    // The newest folders are kept even when a read is running, so the read that follows uses them.
    m_store = std::make_unique<ThemeStore>(store.userFolder(), store.schoolFolders());
    if (m_thread) {
        // A read is under way: it is marked to run again when it ends instead of starting a second
        // thread.
        m_again = true;
        return;
    }
    start();
}

void ChooserThemes::start()
{
    m_again = false;
    // The thread and this object share the list, so it outlives whichever of them finishes last.
    auto result = std::make_shared<QList<Entry>>();
    m_result = result;
    // The thread works on copies: the store's folders and what is known.
    m_thread = QThread::create([store = *m_store, known = m_cache, result] { *result = readThemes(store, known); });
    // QThread::finished is emitted on the worker thread; because this object lives on another
    // thread, the connection is queued and finished() runs here.
    connect(m_thread, &QThread::finished, this, &ChooserThemes::finished);
    m_thread->start(QThread::LowPriority);
}

void ChooserThemes::finished()
{
    // Waiting makes sure the thread has fully returned before it is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // The cache is replaced, not merged, so themes that left the folders are forgotten.
    m_cache.clear();
    for (const Entry &entry : *m_result)
        m_cache.insert(entry.path, entry);
    const QList<Entry> entries = *m_result;
    m_result.reset();
    // A refresh came during the read: the stale result is not announced, and the new read starts
    // with the cache just filled.
    if (m_again) {
        start();
        return;
    }
    m_latest.clear();
    for (const Entry &entry : entries) {
        // Hiding is applied here rather than in the thread, so hidden themes stay cached and are
        // checked afresh at every finish.
        if (!isHiddenFromChooser(entry.path))
            m_latest.append(ChooserTheme{entry.path, entry.name, entry.picture});
    }
    emit ready(m_latest);
}

}  // namespace tobbelwerk
