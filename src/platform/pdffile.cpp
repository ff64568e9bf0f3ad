#include "pdffile.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

namespace tobbelwerk {

namespace {

// Why a file cannot be written, in Dutch (the system's own reason is in
// the language of the system).
QString cannotWrite(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("Kan %1 niet schrijven: dat is een map.").arg(path);
    if (!info.absoluteDir().exists())
        return QStringLiteral("Kan %1 niet schrijven: de map %2 bestaat niet.").arg(path, info.absolutePath());
    return QStringLiteral("Kan %1 niet schrijven: geen toestemming, of de schijf is vol.").arg(path);
}

// Passes every byte on to the file and remembers a write that fell short
// (a full disk or quota lets a write through in part, without an error).
class CheckedWrites : public QIODevice
{
public:
    explicit CheckedWrites(QIODevice &target) : m_target(target) { open(QIODevice::WriteOnly); }
    bool failed() const { return m_failed; }
    qint64 written() const { return m_written; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_failed)
            return -1;
        const qint64 done = m_target.write(data, length);
        if (done != length) {
            m_failed = true;
            return -1;
        }
        m_written += done;
        return done;
    }

private:
    QIODevice &m_target;
    qint64 m_written = 0;
    bool m_failed = false;
};

}  // namespace

bool writePdfFile(const QString &path, const QString &title, const std::function<bool(QPagedPaintDevice &)> &paint,
                  const QString &paintError, QString *error)
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    QSaveFile file(path);
    // Unbuffered: a write that falls short is seen at once, not lost in a
    // buffer that is only written out at the end.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(cannotWrite(path));
    CheckedWrites checked(file);
    bool painted = false;
    {
        QPdfWriter writer(&checked);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tobbelwerk"));
        writer.setResolution(1200);
        painted = paint(writer);
    }
    if (!painted) {
        file.cancelWriting();
        return fail(paintError);
    }
    if (checked.failed() || !file.flush() || file.size() != checked.written()) {
        file.cancelWriting();
        return fail(cannotWrite(path));
    }
    if (!file.commit())
        return fail(cannotWrite(path));
    return true;
}

QString safeFileNamePart(const QString &name)
{
    QString safe;
    for (QChar c : name.normalized(QString::NormalizationForm_C)) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            safe += c;
        else if (c == u' ' && !safe.isEmpty() && !safe.endsWith(u' '))
            safe += c;
    }
    safe = safe.trimmed().left(40);
    return safe.isEmpty() ? QStringLiteral("kind") : safe;
}

}  // namespace tobbelwerk
