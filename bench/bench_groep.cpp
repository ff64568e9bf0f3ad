// The class with a long history: 30 children with 2,000 checks each, made
// by `generate` into a class folder (spread over three computers' files, as
// a class of three computers leaves it), then read by `overview` (the class
// list, every record, each child's unit states and page figures) and by
// `export` (the same records written as the export). Each mode prints its
// wall time and the process's peak memory, for bench/groep.sh.
//
//   bench_groep generate DIR
//   bench_groep overview DIR
//   bench_groep export DIR FILE.csv
//   bench_groep pick DIR     (the next Hakken word for a child with 2,000 checks)
//   bench_groep record DIR   (GUI-thread time of record() while every write takes 200 ms)
//   bench_groep generate-full DIR
//            a class over every bound on the results that reading keeps to:
//            40 children with 1 MiB of short records each (40 MiB, over the
//            class's 16 MiB), one of them with ten more files of 8 MiB (over
//            her 4 MiB); `export` then reads and writes what the bounds keep

#include "groep/classfolder.h"
#include "groep/groepexport.h"
#include "groep/practicepicker.h"
#include "groep/progress.h"
#include "groep/recorder.h"
#include "groep/signs.h"
#include "klanken/klanken.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace tobbelwerk::groep;

namespace {

constexpr int kChildren = 30;
constexpr int kChecksPerChild = 2000;

const ComputerIdentity kComputers[] = {
    {QStringLiteral("1111111111111111"), QStringLiteral("lokaal-1")},
    {QStringLiteral("2222222222222222"), QStringLiteral("lokaal-2")},
    {QStringLiteral("3333333333333333"), QStringLiteral("lokaal-3")},
};

// The process's CPU time so far (user and system), which a loaded machine
// does not stretch as it does the wall time.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

double peakMib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

int generate(const QString &path)
{
    QDir().mkpath(path);
    const ClassFolder first(path, kComputers[0]);
    ClassList list;
    const QStringList names = {"Emma",  "Zoë",   "Daan",  "Sem",   "Julia", "Mila",   "Lucas",    "Tess",
                               "Noah",  "Sara",  "Finn",  "Liv",   "Levi",  "Nora",   "Milan",    "Yara",
                               "Bram",  "Fleur", "Jesse", "Lotte", "Thijs", "Sophie", "IJsbrand", "Chloé",
                               "Ruben", "Evi",   "Mees",  "Saar",  "Luuk",  "Noor"};
    for (const QString &name : names) {
        Child child;
        child.name = name;
        if (!list.add(child).isEmpty())
            return 2;
    }
    if (!first.addChildren(list.children()).isEmpty())
        return 1;
    const QStringList words = {"kip",  "vis",  "zon",  "bal",   "maan",  "roos", "tent", "huis", "emmer", "slak",
                               "eend", "haas", "mand", "druif", "appel", "ezel", "wolk", "tulp", "bij",   "kano"};
    QRandomGenerator random(20261213);
    for (const Child &child : list.children()) {
        QDateTime when(QDate(2026, 1, 5), QTime(9, 0));
        // One file per computer, written at once: the same bytes as 2,000
        // appends, made in a moment.
        QByteArray files[3];
        for (int i = 0; i < kChecksPerChild; ++i) {
            CheckRecord r;
            r.id = newRecordId();
            r.childId = child.id;
            const int pc = int(random.bounded(3));
            r.computer = kComputers[pc].name;
            r.when = when;
            r.theme = QStringLiteral("lente");
            r.word = words[int(random.bounded(words.size()))];
            r.right = random.bounded(3) != 0;
            r.answer = r.right ? r.word : r.word.left(r.word.size() - 1);
            // Six in ten of the word exercise, the rest Hakken, Plakken and
            // letterklank, each with its kind of answer.
            const QStringList units = tobbelwerk::klanken::splitWord(r.word);
            switch (random.bounded(10)) {
            case 6:
            case 7:
                r.exercise = exercises::hakken;
                r.answer = r.right ? units.join(u' ') : QStringList(units.mid(0, units.size() - 1) << "_").join(u' ');
                break;
            case 8:
                r.exercise = exercises::plakken;
                r.answer = r.right ? r.word : words[int(random.bounded(words.size()))];
                break;
            case 9:
                r.exercise = exercises::letterklank;
                r.word = units.first();
                r.answer = r.right ? r.word : QStringLiteral("ui");
                break;
            default:
                break;
            }
            r.attempt = 1 + int(random.bounded(3));
            r.milliseconds = 2000 + random.bounded(20000);
            r.listenedAgain = random.bounded(4) == 0;
            files[pc] += encodeRecordLine(r);
            when = when.addSecs(30 + random.bounded(600));
        }
        for (int pc = 0; pc < 3; ++pc) {
            QSaveFile file(first.childFolder(child.id) + QStringLiteral("/resultaten-") + kComputers[pc].id
                           + QStringLiteral(".txt"));
            if (!file.open(QIODevice::WriteOnly) || file.write(files[pc]) != files[pc].size() || !file.commit())
                return 1;
        }
    }
    std::printf("generated %d children x %d checks in %s\n", kChildren, kChecksPerChild, qPrintable(path));
    return 0;
}

// Short lines: the most records a byte of the bounds can hold.
QByteArray shortRecords(const QString &childId, qint64 bytes, QRandomGenerator &random)
{
    QByteArray out;
    out.reserve(bytes + 200);
    QDateTime when(QDate(2026, 1, 5), QTime(9, 0));
    while (out.size() < bytes) {
        CheckRecord r;
        r.id = random.generate64();
        r.childId = childId;
        r.computer = QStringLiteral("a");
        r.when = when;
        r.theme = QStringLiteral("a");
        r.word = QStringLiteral("ei");
        r.answer = QStringLiteral("ei");
        r.right = true;
        out += encodeRecordLine(r);
        when = when.addSecs(30);
    }
    return out;
}

int generateFull(const QString &path)
{
    QDir().mkpath(path);
    const ClassFolder first(path, kComputers[0]);
    ClassList list;
    for (int i = 0; i < 40; ++i) {
        Child child;
        child.name = QStringLiteral("Kind ") + QChar(u'A' + i / 26) + QChar(u'a' + i % 26);
        if (!list.add(child).isEmpty())
            return 2;
    }
    if (!first.addChildren(list.children()).isEmpty())
        return 1;
    QRandomGenerator random(20261214);
    qint64 total = 0;
    for (int c = 0; c < list.size(); ++c) {
        const QString folder = first.childFolder(list.children()[c].id);
        const int files = c == 0 ? 11 : 1;
        for (int f = 0; f < files; ++f) {
            const QByteArray bytes = shortRecords(list.children()[c].id, f == 0 ? 1 << 20 : 8 << 20, random);
            QSaveFile file(folder + QStringLiteral("/resultaten-%1.txt").arg(f + 1, 16, 10, QChar(u'0')));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                return 1;
            total += bytes.size();
        }
    }
    std::printf("generated 40 children, %.1f MiB of results in %s\n", double(total) / 1048576.0, qPrintable(path));
    return 0;
}

int overview(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    const ClassFolder folder(path, kComputers[0]);
    const ClassRead read = folder.readClass();
    int mastered = 0;
    int rightFirstTime = 0;
    int toPractise = 0;
    const QStringList order = classOrder(tobbelwerk::klanken::unitsUpToGroup(5));
    QList<ChildProgress> progresses;
    int records = 0;
    for (const Child &child : read.list.children()) {
        const RecordsRead history = folder.readRecords(child);
        records += int(history.records.size());
        const ChildProgress progress = childProgress(history.records);
        for (const UnitTally &tally : progress.writing)
            mastered += tally.state() == UnitState::Mastered ? 1 : 0;
        const ChildSummary summary = summarise(history.records);
        rightFirstTime += summary.rightFirstTime;
        toPractise += int(unitsToPractise(progress, order).size());
        progresses << progress;
    }
    QList<QPair<QString, const ChildProgress *>> children;
    for (qsizetype i = 0; i < progresses.size(); ++i)
        children.append({read.list.children().at(i).id, &progresses.at(i)});
    const int needHelp = int(whoNeedsHelp(children, UnitView::Writing, order).size());
    const qint64 ms = timer.elapsed();
    std::printf(
        "records %d\nright_first_time %d\nmastered_units %d\nto_practise %d\nunits_needing_help %d\noverview_ms "
        "%lld\ncpu_ms %.0f\npeak_rss_mib %.1f\n",
        records, rightFirstTime, mastered, toPractise, needHelp, static_cast<long long>(ms), cpuMs(), peakMib());
    return records == kChildren * kChecksPerChild ? 0 : 3;
}

// The next Hakken word for the child with the longest history, chosen 200
// times with other seeds, as the exercise would before each word.
int pick(const QString &path)
{
    const ClassFolder folder(path, kComputers[0]);
    const ClassRead read = folder.readClass();
    if (read.list.isEmpty())
        return 3;
    const QList<CheckRecord> history = folder.readRecords(read.list.children().first()).records;
    const QStringList candidates = {"kip",  "vis",  "zon",  "bal",   "maan",  "roos", "tent", "huis", "emmer", "slak",
                                    "eend", "haas", "mand", "druif", "appel", "ezel", "wolk", "tulp", "bij",   "kano"};
    const QStringList known = tobbelwerk::klanken::unitsUpToGroup(5);
    const QDateTime now = QDateTime::currentDateTime();
    QList<double> times;
    QString last;
    for (quint32 seed = 0; seed < 200; ++seed) {
        QElapsedTimer timer;
        timer.start();
        last = pickNext(history, candidates, known, seed, now);
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    std::printf("pick_records %lld\npick_ms median %.3f max %.3f (200 choices; last: %s)\n",
                static_cast<long long>(history.size()), times[times.size() / 2], times.last(), qPrintable(last));
    return last.isEmpty() ? 3 : 0;
}

int exportAll(const QString &path, const QString &out)
{
    QElapsedTimer timer;
    timer.start();
    const ClassFolder folder(path, kComputers[0]);
    const ClassRead read = folder.readClass();
    const RecordsRead records = folder.readRecords(read.list);
    const QByteArray bytes = exportCsv(read.list, records.records);
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return 1;
    const qint64 ms = timer.elapsed();
    std::printf("export_rows %lld\nexport_mib %.1f\nexport_ms %lld\ncpu_ms %.0f\npeak_rss_mib %.1f\n",
                static_cast<long long>(records.records.size()), double(bytes.size()) / 1048576.0,
                static_cast<long long>(ms), cpuMs(), peakMib());
    return 0;
}

int recordOnSlowShare(const QString &path)
{
    const ClassFolder folder(path, kComputers[1]);
    const ClassList list = folder.readClass().list;
    if (list.isEmpty())
        return 3;
    FolderRecorder recorder(folder, path + QStringLiteral("-lokaal"));
    recorder.setAppend([&folder](const CheckRecord &record, bool *childGone) {
        QThread::msleep(200);  // a slow network share
        return folder.appendRecord(record, childGone);
    });
    QList<double> times;
    for (int i = 0; i < 20; ++i) {
        CheckRecord r;
        r.childId = list.children()[i % list.size()].id;
        r.when = QDateTime::currentDateTime();
        r.theme = QStringLiteral("lente");
        r.word = QStringLiteral("kip");
        r.answer = QStringLiteral("kip");
        r.right = true;
        QElapsedTimer timer;
        timer.start();
        recorder.record(r);
        times << double(timer.nsecsElapsed()) / 1e6;
        QThread::msleep(50);  // a child checks again before the last write is done
    }
    recorder.flush();
    std::sort(times.begin(), times.end());
    std::printf("record_gui_ms median %.3f max %.3f (20 records, writes of 200 ms)\n", times[times.size() / 2],
                times.last());
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == u"generate")
        return generate(args[2]);
    if (args.size() == 3 && args[1] == u"generate-full")
        return generateFull(args[2]);
    if (args.size() == 3 && args[1] == u"overview")
        return overview(args[2]);
    if (args.size() == 4 && args[1] == u"export")
        return exportAll(args[2], args[3]);
    if (args.size() == 3 && args[1] == u"pick")
        return pick(args[2]);
    if (args.size() == 3 && args[1] == u"record")
        return recordOnSlowShare(args[2]);
    std::fputs("usage: bench_groep generate|generate-full|overview|pick|record DIR, or export DIR FILE.csv\n", stderr);
    return 2;
}
