/*
 * Turns a class list and its check records into one semicolon-separated CSV export, and writes
 * that export to a file. exportCsv indexes the children by id, sorts the records into child order
 * and then time order, and builds one row per record; csvField quotes each text field.
 * writeExportFile first checks that the folder is reachable and holds a class, then reads the list
 * and records and hands the bytes to a QSaveFile. The problems it reports are the folder's damage
 * found while reading. exportDoneText turns the counts into the sentence shown to the user.
 */
#include "groepexport.h"

#include "unitevidence.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace tobbelwerk::groep {

// An apostrophe goes in front first, then the field is quoted. So "=1;2" becomes "'=1;2", which is
// then written as "\"'=1;2\"". A quote is doubled, so a"b is written as "a""b".
QString csvField(const QString &text)
{
    QString field = text;
    static constexpr char16_t formulaStarts[] = {u'=', u'+', u'-', u'@', u'\t', u'\r'};
    if (!field.isEmpty()
        && std::find(std::begin(formulaStarts), std::end(formulaStarts), field[0].unicode()) != std::end(formulaStarts))
        field.prepend(u'\'');
    if (field.contains(u';') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')) {
        field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        field = u'"' + field + u'"';
    }
    return field;
}

namespace {

// "2026-03-02" and "09:15:30", written by hand: the export writes 60,000 of
// each for a class with a long history.
QString twoDigits(int n)
{
    // Only correct for 0 to 99: 7 gives "07", 42 gives "42".
    return QString(QChar(u'0' + n / 10)) + QChar(u'0' + n % 10);
}

QString dateText(QDate d)
{
    // The year is padded to four digits, so year 987 is written "0987".
    return QString::number(d.year()).rightJustified(4, u'0') + u'-' + twoDigits(d.month()) + u'-' + twoDigits(d.day());
}

QString timeText(QTime t)
{
    return twoDigits(t.hour()) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second());
}

}  // namespace

// Builds the whole file in memory: the header row, then one row per record whose child is in the
// list, in list order and then by time.
QByteArray exportCsv(const ClassList &list, const QList<CheckRecord> &records)
{
    // Maps a child id to its place in the list; if an id appears twice, its last place wins.
    QHash<QString, int> childIndex;
    for (int i = 0; i < list.size(); ++i)
        childIndex.insert(list.children()[i].id, i);
    // Sorted by a key made once per record: (child's place, time in ms).
    struct Row {
        int child;
        qint64 ms;
        qsizetype record;
    };
    std::vector<Row> rows;
    rows.reserve(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const auto it = childIndex.constFind(records[i].childId);
        if (it != childIndex.constEnd())
            rows.push_back({*it, records[i].when.toMSecsSinceEpoch(), i});
    }
    // Stable, so records with the same child and the same millisecond keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row &a, const Row &b) { return a.child != b.child ? a.child < b.child : a.ms < b.ms; });

    QByteArray out;
    // A size estimate of about 80 bytes per row, so the buffer is rarely grown.
    out.reserve(qsizetype(96 + rows.size() * 80));
    // The byte order mark comes before the header row, so a spreadsheet reads the file as UTF-8.
    out += "\xEF\xBB\xBFkind;nummer;datum;tijd;computer;thema;oefening;woord;antwoord;goed;poging;seconden;fout\r\n";
    // Each child's name and number fields are quoted and encoded once, not once per row.
    std::vector<QByteArray> childFields(size_t(list.size()));
    for (int i = 0; i < list.size(); ++i)
        childFields[size_t(i)] =
            (csvField(list.children()[i].name) + u';' + csvField(list.children()[i].number) + u';').toUtf8();
    for (const Row &row : rows) {
        const CheckRecord &r = records[row.record];
        // Seconds with one decimal and a decimal comma, as a Dutch
        // spreadsheet reads a number; rounded half up (12,35 s is "12,4").
        const qint64 tenths = (r.milliseconds + 50) / 100;
        out += childFields[size_t(row.child)];
        out += (dateText(r.when.date()) + u';' + timeText(r.when.time()) + u';' + csvField(r.computer) + u';'
                + csvField(r.theme) + u';' + csvField(r.exercise) + u';' + csvField(r.word) + u';' + csvField(r.answer)
                + u';')
                   .toUtf8();
        out += r.right ? "ja;" : "nee;";
        // For example, tenths 124 gives "12" + "," + "4", which is "12,4".
        out += QByteArray::number(r.attempt) + ';' + QByteArray::number(tenths / 10) + ','
               + QByteArray::number(tenths % 10) + ';';
        // The units written wrong (word exercise and Hakken), so that a
        // spreadsheet can count them too: "ui", or "k ui" for two.
        out += csvField(wrongUnits(r).join(u' ')).toUtf8() + "\r\n";
    }
    return out;
}

ExportWritten writeExportFile(const ClassFolder &folder, const QString &path)
{
    ExportWritten written;
    // Both early returns set noClass, so the caller can tell "no class here" apart from a failed
    // write.
    if (folder.state() != FolderState::Reachable) {
        written.error = folder.unreachableReason();
        written.noClass = true;
        return written;
    }
    if (!ClassFolder::hasClass(folder.path())) {
        written.error = QStringLiteral("Er is geen groep in %1.").arg(QDir::toNativeSeparators(folder.path()));
        written.noClass = true;
        return written;
    }
    const ClassRead read = folder.readClass();
    const RecordsRead records = folder.readRecords(read.list);
    // Damaged parts are reported, yet the export still goes ahead with whatever could be read.
    written.problems = read.problems + records.problems;
    const QByteArray bytes = exportCsv(read.list, records.records);
    // QSaveFile writes to a temporary file and only replaces the target on commit, so on any
    // failure the old file at path is left as it was.
    QSaveFile save(path);
    if (!save.open(QIODevice::WriteOnly) || save.write(bytes) != bytes.size() || !save.commit()) {
        written.error =
            QStringLiteral("Het bestand %1 kon niet worden geschreven.").arg(QDir::toNativeSeparators(path));
        return written;
    }
    // The counts are filled in only after a successful commit.
    written.answers = records.records.size();
    written.children = read.list.size();
    return written;
}

QString exportDoneText(const ExportWritten &written, const QString &path)
{
    return QStringLiteral("%1 %2 van %3 %4 bewaard in %5.")
        .arg(written.answers)
        .arg(written.answers == 1 ? QStringLiteral("antwoord") : QStringLiteral("antwoorden"))
        .arg(written.children)
        .arg(written.children == 1 ? QStringLiteral("kind") : QStringLiteral("kinderen"))
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace tobbelwerk::groep
