#include "classfolder.h"

#include "limits.h"
#include "linefile.h"
#include "signs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>

namespace tobbelwerk::groep {

namespace {

const QString kChildren = QStringLiteral("kinderen");
const QString kRemoved = QStringLiteral("verwijderd");
const QString kDetailsPrefix = QStringLiteral("gegevens-");
const QString kResultsPrefix = QStringLiteral("resultaten-");
const QString kSuffix = QStringLiteral(".txt");
const QString kIdentityFile = QStringLiteral("computer");
const QString kTeacherKey = QStringLiteral("groep/map");

// The fields of a details line: version, time (ms since 1970, UTC), field,
// new value, the value the computer had before (to notice two computers
// changing the same thing at once).
constexpr char kDetailsVersion[] = "1";
const QString kName = QStringLiteral("naam");
const QString kSign = QStringLiteral("plaatje");
const QString kNumber = QStringLiteral("nummer");

bool isHex(const QString &text, int length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

// The hardware addresses of the computer's own network cards (not of
// virtual ones, which may change at every start), sorted.
QByteArray networkCards()
{
    const QString net = QStringLiteral("/sys/class/net");
    QByteArrayList addresses;
    for (const QString &card : QDir(net).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!QFileInfo::exists(net + u'/' + card + QStringLiteral("/device")))
            continue;
        QFile file(net + u'/' + card + QStringLiteral("/address"));
        if (file.open(QIODevice::ReadOnly))
            addresses << file.read(64).trimmed();
    }
    std::sort(addresses.begin(), addresses.end());
    return addresses.join(',');
}

// What tells this computer from a copy of its disk image: its machine id,
// its name and its network cards.
QString fingerprint()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QSysInfo::machineUniqueId());
    hash.addData(QSysInfo::machineHostName().toUtf8());
    hash.addData(networkCards());
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// The computer id of a file name "<prefix><id>.txt", or empty.
QString computerOfFile(const QString &fileName, const QString &prefix)
{
    if (!fileName.startsWith(prefix) || !fileName.endsWith(kSuffix))
        return {};
    const QString id = fileName.mid(prefix.size(), fileName.size() - prefix.size() - kSuffix.size());
    return isComputerId(id) ? id : QString();
}

QByteArray detailsLine(qint64 ms, const QString &field, const QString &value, const QString &was)
{
    QByteArray line = kDetailsVersion;
    line += '\t' + QByteArray::number(ms) + '\t' + field.toLatin1() + '\t' + escapeField(value) + '\t'
            + escapeField(was) + '\n';
    return line;
}

struct DetailEvent {
    qint64 ms = 0;
    QString computer;
    int order = 0;
    QString field;
    QString value;
    QString was;
};

std::optional<DetailEvent> decodeDetailsLine(QByteArrayView line)
{
    const QList<QByteArrayView> parts = [&line] {
        QList<QByteArrayView> out;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i == line.size() || line[i] == '\t') {
                out.append(line.sliced(start, i - start));
                start = i + 1;
            }
        }
        return out;
    }();
    if (line.size() > kMaxLineBytes || parts.size() != 5 || parts[0] != kDetailsVersion)
        return std::nullopt;
    DetailEvent event;
    bool ok = false;
    event.ms = parts[1].toLongLong(&ok);
    if (!ok || event.ms < 0)
        return std::nullopt;
    event.field = QString::fromLatin1(parts[2]);
    if (event.field != kName && event.field != kSign && event.field != kNumber)
        return std::nullopt;
    const std::optional<QString> value = unescapeField(parts[3]);
    const std::optional<QString> was = unescapeField(parts[4]);
    if (!value || !was || value->size() > kMaxNameLength * 2 || was->size() > kMaxNameLength * 2)
        return std::nullopt;
    event.value = *value;
    event.was = *was;
    return event;
}

// Every readable change to one child, from every computer's file, in the
// order the computers wrote them (not yet sorted by time).
QList<DetailEvent> readDetailEvents(const QString &folder, int *badLines, int *strangeEntries)
{
    const QDir dir(folder);
    QList<DetailEvent> events;
    int files = 0;
    for (const QString &file : dir.entryList({kDetailsPrefix + u'*'}, QDir::Files, QDir::Name)) {
        const QString computer = computerOfFile(file, kDetailsPrefix);
        if (computer.isEmpty() || ++files > kMaxComputerFiles) {
            ++*strangeEntries;
            continue;
        }
        const LineFileRead lines = readLines(dir.filePath(file), kMaxDetailsFileBytes);
        if (!lines.readable || lines.cut)
            ++*badLines;
        if (lines.tornEnd)
            ++*badLines;
        int order = 0;
        for (QByteArrayView line : lines.lines) {
            std::optional<DetailEvent> event = decodeDetailsLine(line);
            if (!event) {
                ++*badLines;
                continue;
            }
            event->computer = computer;
            event->order = order++;
            events.append(*event);
        }
    }
    return events;
}

QString unreadableSentence(int lines, const QString &what)
{
    return lines == 1 ? QStringLiteral("In de groepsmap is 1 regel van %1 onleesbaar; die is overgeslagen.").arg(what)
                      : QStringLiteral("In de groepsmap zijn %1 regels van %2 onleesbaar; die zijn overgeslagen.")
                            .arg(lines)
                            .arg(what);
}

}  // namespace

bool isComputerId(const QString &text)
{
    return isHex(text, 16);
}

ComputerIdentity computerIdentity(const QString &localFolder)
{
    ComputerIdentity identity;
    identity.name = QSysInfo::machineHostName().left(kMaxComputerNameLength);
    const QString print = fingerprint();
    const QString path = QDir(localFolder).filePath(kIdentityFile);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = file.read(256).trimmed().split('\t');
        if (parts.size() == 2 && isComputerId(QString::fromLatin1(parts[0]))
            && QString::fromLatin1(parts[1]) == print) {
            identity.id = QString::fromLatin1(parts[0]);
            return identity;
        }
    }
    identity.id = QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    QDir().mkpath(localFolder);
    QSaveFile save(path);
    if (save.open(QIODevice::WriteOnly)) {
        save.write(identity.id.toLatin1() + '\t' + print.toLatin1() + '\n');
        save.commit();
    }
    return identity;
}

QString pickClassFolder(const QString &commandLine, const QString &teacher, const QString &system,
                        const QString &standard)
{
    for (const QString &folder : {commandLine, teacher, system}) {
        if (!folder.trimmed().isEmpty())
            return QDir::cleanPath(folder.trimmed());
    }
    return standard;
}

QString chosenClassFolder()
{
    return QSettings().value(kTeacherKey).toString();
}

void chooseClassFolder(const QString &folder)
{
    QSettings settings;
    if (folder.isEmpty())
        settings.remove(kTeacherKey);
    else
        settings.setValue(kTeacherKey, folder);
}

QString classFolderPath(const QString &commandLineFolder)
{
    if (!commandLineFolder.isEmpty())
        return pickClassFolder(commandLineFolder, {}, {}, {});
    const QSettings system(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("tobbelwerk"),
                           QStringLiteral("groep"));
    const QString standard =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("groep"));
    return pickClassFolder({}, chosenClassFolder(), system.value(QStringLiteral("map")).toString(), standard);
}

ClassFolder::ClassFolder(QString path, ComputerIdentity computer)
    : m_path(std::move(path)), m_computer(std::move(computer))
{}

bool ClassFolder::hasClass(const QString &path)
{
    QDirIterator it(QDir(path).filePath(kChildren), QDir::Dirs | QDir::NoDotAndDotDot);
    return it.hasNext();
}

bool ClassFolder::reachable() const
{
    return QFileInfo(m_path).isDir() && QFileInfo(QDir(m_path).filePath(kChildren)).isDir();
}

QString ClassFolder::childFolder(const QString &childId) const
{
    return QDir(m_path).filePath(kChildren + u'/' + childId);
}

bool ClassFolder::isRemoved(const QString &childId) const
{
    return QFileInfo::exists(QDir(m_path).filePath(kRemoved + u'/' + childId));
}

ClassRead ClassFolder::readClass() const
{
    ClassRead read;
    const QDir children(QDir(m_path).filePath(kChildren));
    const QStringList folders = children.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    const QSet<QString> removed = [this] {
        const QStringList list = QDir(QDir(m_path).filePath(kRemoved)).entryList(QDir::Files);
        return QSet<QString>(list.begin(), list.end());
    }();
    int badLines = 0;
    int strangeEntries = 0;
    int seen = 0;
    for (const QString &id : folders) {
        if (!isChildId(id)) {
            ++strangeEntries;
            continue;
        }
        if (removed.contains(id))
            continue;  // a removed child's files, brought back by a synchronisation
        if (++seen > kMaxChildFolders) {
            read.problems << QStringLiteral("De groepsmap heeft meer dan %1 kinderen; de rest is niet gelezen.")
                                 .arg(kMaxChildFolders);
            break;
        }
        QList<DetailEvent> events = readDetailEvents(children.filePath(id), &badLines, &strangeEntries);
        std::stable_sort(events.begin(), events.end(), [](const DetailEvent &a, const DetailEvent &b) {
            return std::tie(a.ms, a.computer, a.order) < std::tie(b.ms, b.computer, b.order);
        });
        QHash<QString, QString> state;
        QStringList clashes;
        for (const DetailEvent &event : events) {
            const auto it = state.constFind(event.field);
            // The change was made without knowing of another computer's
            // change to the same field: the later one counts, and the
            // teacher is told.
            if (it != state.constEnd() && *it != event.was && *it != event.value && !clashes.contains(event.field))
                clashes << event.field;
            state.insert(event.field, event.value);
        }
        Child child;
        child.id = id;
        child.name = cleanName(state.value(kName));
        child.sign = state.value(kSign);
        child.number = state.value(kNumber);
        if (!checkName(child.name).isEmpty()) {
            read.problems << QStringLiteral(
                "Een kind in de groepsmap heeft geen bruikbare naam; het staat niet in de lijst.");
            continue;
        }
        if (!checkNumber(child.number).isEmpty())
            child.number.clear();
        if (!isSign(child.sign))
            child.sign.clear();
        for (const QString &field : clashes) {
            read.problems << QStringLiteral("Op twee computers is tegelijk %1 van %2 veranderd; nu geldt: %3.")
                                 .arg(field == kName   ? QStringLiteral("de naam")
                                      : field == kSign ? QStringLiteral("het plaatje")
                                                       : QStringLiteral("het leerlingnummer"),
                                      child.name,
                                      state.value(field).isEmpty() ? QStringLiteral("geen") : state.value(field));
        }
        read.list.insertAsRead(child);
    }
    read.list.sortByName();
    // Two computers may each have given a sign or a name at the same moment.
    QStringList signsSeen;
    for (const Child &child : read.list.children()) {
        if (child.sign.isEmpty())
            read.problems << QStringLiteral("%1 heeft nog geen plaatje; kies er een.").arg(child.name);
        else if (signsSeen.contains(child.sign))
            read.problems << QStringLiteral(
                                 "Het plaatje %1 hoort bij twee kinderen; geef een van hen een ander plaatje.")
                                 .arg(child.sign);
        signsSeen << child.sign;
    }
    if (badLines > 0)
        read.problems << unreadableSentence(badLines, QStringLiteral("de groepslijst"));
    if (strangeEntries > 0)
        read.problems << QStringLiteral(
            "In de groepsmap staan bestanden die niet van dit programma zijn; die zijn niet gelezen.");
    return read;
}

RecordsRead ClassFolder::readRecords(const Child &child) const
{
    RecordsRead read;
    const QDir dir(childFolder(child.id));
    QSet<quint64> seen;
    int badLines = 0;
    int files = 0;
    for (const QString &file : dir.entryList({kResultsPrefix + u'*'}, QDir::Files, QDir::Name)) {
        if (computerOfFile(file, kResultsPrefix).isEmpty())
            continue;
        if (++files > kMaxComputerFiles) {
            read.problems << QStringLiteral(
                                 "De resultaten van %1 staan in meer dan %2 bestanden; de rest is niet gelezen.")
                                 .arg(child.name)
                                 .arg(kMaxComputerFiles);
            break;
        }
        const LineFileRead lines = readLines(dir.filePath(file), kMaxResultsFileBytes);
        if (!lines.readable)
            read.problems
                << QStringLiteral("Een bestand met resultaten van %1 kon niet worden gelezen.").arg(child.name);
        if (lines.cut)
            read.problems << QStringLiteral(
                                 "Een bestand met resultaten van %1 is te groot; alleen het begin is gelezen.")
                                 .arg(child.name);
        if (lines.tornEnd)
            ++badLines;
        for (QByteArrayView line : lines.lines) {
            std::optional<CheckRecord> record = decodeRecordLine(line, child.id);
            if (!record) {
                ++badLines;
                continue;
            }
            // The same record twice: written again from the queue after a
            // write whose success was not seen.
            if (seen.contains(record->id))
                continue;
            seen.insert(record->id);
            read.records.append(std::move(*record));
        }
    }
    if (badLines > 0)
        read.problems << unreadableSentence(badLines, QStringLiteral("de resultaten van %1").arg(child.name));
    return read;
}

RecordsRead ClassFolder::readRecords(const ClassList &list) const
{
    QList<RecordsRead> each;
    qsizetype total = 0;
    for (const Child &child : list.children()) {
        each.append(readRecords(child));
        total += each.last().records.size();
    }
    RecordsRead all;
    all.records.reserve(total);
    for (RecordsRead &one : each) {
        for (CheckRecord &record : one.records)
            all.records.append(std::move(record));
        all.problems += one.problems;
    }
    return all;
}

QString ClassFolder::addChildren(const QList<Child> &children) const
{
    const QString notWritten =
        QStringLiteral("De groep kon niet worden bewaard in %1.").arg(QDir::toNativeSeparators(m_path));
    if (!QFileInfo(m_path).isDir())
        return QStringLiteral("De map van de groep is er niet: %1.").arg(QDir::toNativeSeparators(m_path));
    if (!QDir(m_path).mkpath(kChildren))
        return notWritten;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QStringList made;
    for (const Child &child : children) {
        const QString folder = childFolder(child.id);
        if (QFileInfo::exists(folder) || !QDir().mkdir(folder)) {
            for (const QString &done : made)
                QDir(done).removeRecursively();
            return notWritten;
        }
        made << folder;
        QSaveFile file(QDir(folder).filePath(kDetailsPrefix + m_computer.id + kSuffix));
        const bool ok = file.open(QIODevice::WriteOnly) && file.write(detailsLine(now, kName, child.name, {})) > 0
                        && file.write(detailsLine(now, kSign, child.sign, {})) > 0
                        && file.write(detailsLine(now, kNumber, child.number, {})) > 0 && file.commit();
        if (!ok) {
            for (const QString &done : made)
                QDir(done).removeRecursively();
            return notWritten;
        }
    }
    return {};
}

QString ClassFolder::writeChange(const Child &before, const Child &after) const
{
    if (isRemoved(before.id) || !QFileInfo(childFolder(before.id)).isDir())
        return QStringLiteral("%1 staat niet meer in de groep.").arg(before.name);
    // Later than every change this computer has seen, even when its clock is
    // behind another computer's: a change made knowing another stays after it.
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    int ignored = 0;
    for (const DetailEvent &event : readDetailEvents(childFolder(before.id), &ignored, &ignored))
        now = std::max(now, event.ms + 1);
    QByteArray lines;
    if (after.name != before.name)
        lines += detailsLine(now, kName, after.name, before.name);
    if (after.sign != before.sign)
        lines += detailsLine(now, kSign, after.sign, before.sign);
    if (after.number != before.number)
        lines += detailsLine(now, kNumber, after.number, before.number);
    if (lines.isEmpty())
        return {};
    if (!appendLine(QDir(childFolder(before.id)).filePath(kDetailsPrefix + m_computer.id + kSuffix), lines))
        return QStringLiteral("De verandering kon niet worden bewaard in %1.").arg(QDir::toNativeSeparators(m_path));
    return {};
}

QString ClassFolder::removeChild(const QString &childId) const
{
    if (!isChildId(childId))
        return QStringLiteral("Dit kind staat niet in de groep.");
    const QString notRemoved =
        QStringLiteral("Niet alles van dit kind kon worden gewist uit %1.").arg(QDir::toNativeSeparators(m_path));
    const QString mark = QDir(m_path).filePath(kRemoved + u'/' + childId);
    // The mark first: from then on no computer writes for her again.
    if (!QDir(m_path).mkpath(kRemoved))
        return notRemoved;
    QFile markFile(mark);
    if (!markFile.exists() && !(markFile.open(QIODevice::WriteOnly) && markFile.flush()))
        return notRemoved;
    markFile.close();
    const QString folder = childFolder(childId);
    if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively())
        return notRemoved;
    return {};
}

QString ClassFolder::eraseResultsBefore(QDate day, int *removed) const
{
    int count = 0;
    bool failed = false;
    const QDir children(QDir(m_path).filePath(kChildren));
    for (const QString &id : children.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!isChildId(id))
            continue;
        const QDir dir(children.filePath(id));
        for (const QString &file : dir.entryList({kResultsPrefix + u'*'}, QDir::Files)) {
            if (computerOfFile(file, kResultsPrefix).isEmpty())
                continue;
            const LineFileRead lines = readLines(dir.filePath(file), kMaxResultsFileBytes);
            if (!lines.readable || lines.cut) {
                failed = true;
                continue;
            }
            QByteArray kept;
            int dropped = 0;
            for (QByteArrayView line : lines.lines) {
                const std::optional<CheckRecord> record = decodeRecordLine(line, id);
                if (record && record->when.date() < day) {
                    ++dropped;
                    continue;
                }
                kept += line;
                kept += '\n';
            }
            if (dropped == 0)
                continue;
            QSaveFile save(dir.filePath(file));
            if (save.open(QIODevice::WriteOnly) && save.write(kept) == kept.size() && save.commit())
                count += dropped;
            else
                failed = true;
        }
    }
    if (removed)
        *removed = count;
    if (failed)
        return QStringLiteral("Niet alle oude resultaten konden worden gewist uit %1.")
            .arg(QDir::toNativeSeparators(m_path));
    return {};
}

bool ClassFolder::appendRecordLine(const QString &childId, const QByteArray &line, bool *childGone) const
{
    if (childGone)
        *childGone = false;
    const QString folder = childFolder(childId);
    if (!reachable())
        return false;
    if (isRemoved(childId) || !QFileInfo(folder).isDir()) {
        if (childGone)
            *childGone = true;
        return false;
    }
    return appendLine(QDir(folder).filePath(kResultsPrefix + m_computer.id + kSuffix), line);
}

bool ClassFolder::appendRecord(const CheckRecord &record, bool *childGone) const
{
    return appendRecordLine(record.childId, encodeRecordLine(record), childGone);
}

}  // namespace tobbelwerk::groep
