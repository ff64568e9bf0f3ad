#pragma once
// The teacher's themes as the child's theme chooser shows them: each usable
// theme of the teacher's folder and the school's, unless hidden, with the
// picture of its first word. The files are read on a thread of their own, so
// a slow folder (a school share, a large photo) never holds up the chooser;
// a file read once is remembered by its size and time until it changes.

#include "shell/themechooser.h"
#include "themefile/themestore.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <memory>

class QThread;

namespace tobbelwerk {

class ChooserThemes : public QObject
{
    Q_OBJECT
public:
    explicit ChooserThemes(QObject *parent = nullptr);
    // Waits for a read under way.
    ~ChooserThemes() override;

    // Reads the store's folders again in the background; ready() follows.
    // Asked while a read is under way, one more read follows it.
    void refresh(const ThemeStore &store);
    bool isReading() const { return m_thread != nullptr; }
    // What the last read found (empty before the first one ends).
    const QList<ChooserTheme> &latest() const { return m_latest; }

    // The longest side of the pictures handed out, in pixels: enough for a
    // chooser button on a display at twice the usual density.
    static constexpr int kPictureSide = 240;

    struct Entry {
        QString path;
        qint64 size = 0;
        QDateTime modified;
        QString name;
        QImage picture;
    };

signals:
    // The themes in the store's order, hidden ones left out.
    void ready(const QList<tobbelwerk::ChooserTheme> &themes);

private:
    void start();
    void finished();

    std::unique_ptr<ThemeStore> m_store;
    QHash<QString, Entry> m_cache;
    QThread *m_thread = nullptr;
    std::shared_ptr<QList<Entry>> m_result;
    QList<ChooserTheme> m_latest;
    bool m_again = false;
};

}  // namespace tobbelwerk
