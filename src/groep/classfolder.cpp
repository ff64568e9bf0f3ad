/*
 * Reads and writes the shared class folder. It holds a kinderen folder with one folder per child
 * id, a verwijderd folder whose entries mark removed children, and, in each child folder and per
 * computer, a gegevens-<id>.txt log of changes to name, sign and number plus a resultaten-<id>.txt
 * of check records. New details files and appended lines go only to files carrying this computer's
 * id from computerIdentity. readClass replays every computer's changes in time order to build the
 * class list, and readRecords reads records within byte budgets shared fairly between children.
 * The writers (addChildren, writeChange, removeChild, eraseResultsBefore, appendLineFor) check the
 * folder's state before writing. Problems found are returned as Dutch sentences for the teacher
 * rather than ending the read.
 */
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
#include <numeric>

namespace tobbelwerk::groep {

namespace {

const QString kChildren = QStringLiteral("kinderen");
const QString kRemoved = QStringLiteral("verwijderd");
const QString kDetailsPrefix = QStringLiteral("gegevens-");
const QString kResultsPrefix = QStringLiteral("resultaten-");
const QString kSuffix = QStringLiteral(".txt");
// Kept in the computer's local folder, not in the class folder; it holds this computer's id and
// its fingerprint, separated by a tab.
const QString kIdentityFile = QStringLiteral("computer");
// The teacher's own choice of folder, kept in the user's QSettings by chooseClassFolder.
const QString kTeacherKey = QStringLiteral("groep/map");

// The fields of a details line: version, time (ms since 1970, UTC), field,
// new value, the value the computer had before (to notice two computers
// changing the same thing at once).
constexpr char kDetailsVersion[] = "1";
const QString kName = QStringLiteral("naam");
const QString kSign = QStringLiteral("plaatje");
const QString kNumber = QStringLiteral("nummer");

// Lowercase hex only, so an id written with capitals is not a computer id.
bool isHex(const QString &text, int length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

// The hardware addresses of the computer's own network cards (not of
// virtual ones, which may change at every start), sorted. Read on Linux;
// on Windows the machine's own id and the computer's name (a deployed disk
// image gets a name of its own) tell a copy apart.
QByteArray networkCards()
{
#if defined(Q_OS_LINUX)
    // Addresses are sorted before joining, so the order in which the folder lists the cards does
    // not change the fingerprint.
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
#else
    return {};
#endif
}

// What tells this computer from a copy of its disk image: its machine id,
// its name and its network cards.
QString fingerprint()
{
    // Only the first 16 hex digits of the SHA-256 are kept. The value is compared as a whole, so a
    // change in any input makes computerIdentity draw a new id.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QSysInfo::machineUniqueId());
    hash.addData(QSysInfo::machineHostName().toUtf8());
    hash.addData(networkCards());
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// The computer id of a file name "<prefix><id>.txt", or empty.
QString computerOfFile(const QString &fileName, const QString &prefix)
{
    // For "gegevens-" followed by 16 lowercase hex digits and ".txt", this yields those digits; a
    // name with any other middle part gives an empty string.
    if (!fileName.startsWith(prefix) || !fileName.endsWith(kSuffix))
        return {};
    const QString id = fileName.mid(prefix.size(), fileName.size() - prefix.size() - kSuffix.size());
    return isComputerId(id) ? id : QString();
}

QByteArray detailsLine(qint64 ms, const QString &field, const QString &value, const QString &was)
{
    // The field name is written as Latin-1 and both values are escaped, so a name containing a tab
    // stays one field. The line reads: version, ms, naam/plaatje/nummer, new value, old value.
    QByteArray line = kDetailsVersion;
    line += '\t' + QByteArray::number(ms) + '\t' + field.toLatin1() + '\t' + escapeField(value) + '\t'
            + escapeField(was) + '\n';
    return line;
}

// One change read from a details file. The line itself holds no computer or order;
// readDetailEvents fills these in, and they break ties between changes with the same ms.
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
    // Every tab-separated part is collected, however many there are, so a line with more or fewer
    // than five parts is refused below.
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
    // Bounded, so that "one later than every change seen" still fits.
    if (!ok || event.ms < 0 || event.ms > kMaxDetailsTime)
        return std::nullopt;
    event.field = QString::fromLatin1(parts[2]);
    // Any field name other than naam, plaatje and nummer refuses the line.
    if (event.field != kName && event.field != kSign && event.field != kNumber)
        return std::nullopt;
    const std::optional<QString> value = unescapeField(parts[3]);
    const std::optional<QString> was = unescapeField(parts[4]);
    // Values up to twice kMaxNameLength are accepted here. Whether a name is usable is decided
    // later in readClass by cleanName and checkName.
    if (!value || !was || value->size() > kMaxNameLength * 2 || was->size() > kMaxNameLength * 2)
        return std::nullopt;
    event.value = *value;
    event.was = *was;
    return event;
}

// What reading found that is not the class, counted so that each kind is
// told once, however often it occurs.
struct Findings {
    int badLines = 0;
    int strange = 0;     // entries the program does not know
    int links = 0;       // links, not followed
    int notRegular = 0;  // pipes, devices, folders where a file belongs
    int unreadable = 0;  // files that could not be opened or read
    // Set when the class's shared details budget ran out before every details file had been read.
    bool detailsBound = false;

    void count(const LineFileRead &read)
    {
        // A readable file counts nothing, and a missing file is not counted either; every other
        // error falls under unreadable.
        if (read.readable)
            return;
        if (read.error == FileError::Link)
            ++links;
        else if (read.error == FileError::NotRegular)
            ++notRegular;
        else if (read.error != FileError::Missing)
            ++unreadable;
    }
    // Adds at most one sentence per kind, singular or plural by the count. badLines and
    // detailsBound are told by the callers in their own words.
    void addTo(QStringList *problems) const
    {
        if (links > 0)
            *problems << linkSentence(links);
        if (notRegular > 0)
            *problems << (notRegular == 1
                              ? QStringLiteral("In de groepsmap staat 1 bestand dat geen gewoon bestand "
                                               "is (bijvoorbeeld een pijp); dat is niet gelezen.")
                              : QStringLiteral("In de groepsmap staan %1 bestanden die geen gewoon "
                                               "bestand zijn (bijvoorbeeld een pijp); die zijn niet gelezen.")
                                    .arg(notRegular));
        if (unreadable > 0)
            *problems
                << (unreadable == 1
                        ? QStringLiteral("In de groepsmap kon 1 bestand niet worden gelezen.")
                        : QStringLiteral("In de groepsmap konden %1 bestanden niet worden gelezen.").arg(unreadable));
        if (strange > 0)
            *problems << QStringLiteral(
                "In de groepsmap staan bestanden die niet van dit programma zijn; die zijn niet gelezen.");
    }
    static QString linkSentence(int count)
    {
        return count == 1
                   ? QStringLiteral("In de groepsmap staat een snelkoppeling naar elders; die is niet gevolgd.")
                   : QStringLiteral("In de groepsmap staan %1 snelkoppelingen naar elders; die zijn niet gevolgd.")
                         .arg(count);
    }
};

bool stopped(const std::atomic<bool> *stop)
{
    // A null pointer means the read cannot be stopped. Relaxed order is enough because only the
    // flag itself is read.
    return stop && stop->load(std::memory_order_relaxed);
}

// A file the program leaves for a moment while it rewrites one (see
// replaceFile), or after a crash in that moment.
bool isReplacement(const QString &name)
{
    // Matches names like "resultaten-….txt.neu-…", which are skipped rather than counted as
    // strange.
    return (name.startsWith(kDetailsPrefix) || name.startsWith(kResultsPrefix))
           && name.contains(QStringLiteral(".txt.neu-"));
}

// Every readable change to one child, from every computer's file, in the
// order the computers wrote them (not yet sorted by time). `budget`: bytes
// of details files the class may still read.
QList<DetailEvent> readDetailEvents(const QString &folder, Findings *findings, qint64 *budget)
{
    QList<DetailEvent> events;
    int files = 0;
    int more = 0;
    // listFolder returns at most kMaxChildEntries entries; those beyond, counted in `more`, are
    // told as strange.
    const QList<FolderEntry> entries = listFolder(folder, kMaxChildEntries, &more);
    findings->strange += more;
    for (const FolderEntry &entry : entries) {
        const bool details = !computerOfFile(entry.name, kDetailsPrefix).isEmpty();
        const bool results = !computerOfFile(entry.name, kResultsPrefix).isEmpty();
        if (results)
            continue;  // the records' reading tells what is wrong with these
        if (entry.kind == EntryKind::Link) {
            ++findings->links;
            continue;
        }
        if (isReplacement(entry.name))
            continue;
        if (!details) {
            ++findings->strange;
            continue;
        }
        if (entry.kind != EntryKind::File) {
            ++findings->notRegular;
            continue;
        }
        // Beyond kMaxComputerFiles details files in one child folder, the rest are counted as
        // strange and not read.
        if (++files > kMaxComputerFiles) {
            ++findings->strange;
            continue;
        }
        // The budget is shared by the whole class, so once it is spent the later files of this
        // child and of every later child are skipped, and the teacher is told once.
        if (*budget <= 0) {
            findings->detailsBound = true;
            continue;
        }
        // Each file is read up to the smaller of kMaxDetailsFileBytes and what is left of the
        // budget, and the bytes read are then taken off the budget.
        const LineFileRead lines =
            readLines(QDir(folder).filePath(entry.name), std::min(kMaxDetailsFileBytes, *budget));
        *budget -= lines.bytes.size();
        findings->count(lines);
        // A cut file and a torn last line each count as one bad line.
        if (lines.cut)
            ++findings->badLines;
        if (lines.tornEnd)
            ++findings->badLines;
        const QString computer = computerOfFile(entry.name, kDetailsPrefix);
        int order = 0;
        for (QByteArrayView line : lines.lines) {
            std::optional<DetailEvent> event = decodeDetailsLine(line);
            if (!event) {
                ++findings->badLines;
                continue;
            }
            event->computer = computer;
            // `order` counts lines within this file only, so a computer's own changes keep their
            // written order when their times are equal.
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

// "Emma", "Emma en Daan", "Emma, Daan en Cas".
QString nameList(const QStringList &names)
{
    // With no names, value(0) gives an empty string; with one name, that name is returned as it
    // is.
    if (names.size() <= 1)
        return names.value(0);
    // For Emma, Daan, Cas: first(2) is joined with ", " and then " en Cas" is added.
    return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" en ") + names.last();
}

bool isWord(const QString &word)
{
    // The same rule as isExerciseName but without a length limit. readChildRecords counts records
    // whose word fails it as unreadable lines.
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

// One child's results files, newest first (the newest are read first when
// not all fit the bounds).
struct ResultsFile {
    QString path;
    qint64 size = 0;
    qint64 modified = 0;
};
QList<ResultsFile> resultsFiles(const QString &folder, Findings *findings, bool *tooMany)
{
    QList<ResultsFile> files;
    for (const FolderEntry &entry : listFolder(folder, kMaxChildEntries)) {
        if (computerOfFile(entry.name, kResultsPrefix).isEmpty())
            continue;  // details and strange entries are the class list's to tell
        if (entry.kind == EntryKind::Link) {
            ++findings->links;
            continue;
        }
        if (entry.kind != EntryKind::File) {
            ++findings->notRegular;
            continue;
        }
        // Files beyond kMaxComputerFiles are dropped before sorting, so which files are dropped
        // follows listing order, not age.
        if (files.size() == kMaxComputerFiles) {
            *tooMany = true;
            continue;
        }
        files.append({QDir(folder).filePath(entry.name), entry.size, entry.modified});
    }
    // Newest first by modification time; stable_sort keeps listing order among equal times.
    std::stable_sort(files.begin(), files.end(),
                     [](const ResultsFile &a, const ResultsFile &b) { return a.modified > b.modified; });
    return files;
}

// Shares of `budget` for wanted amounts: each gets what it wants up to one
// common level, so a few large children never leave the others nothing.
QList<qint64> fairShares(const QList<qint64> &wanted, qint64 budget)
{
    // Children are served from the smallest want upward, and each gets at most an equal part of
    // what is left. For wants 10, 50, 100 and a budget of 90, the levels are 30, then 80/2 = 40,
    // then 40/1 = 40, which gives shares 10, 40, 40. An empty list gives no shares.
    QList<qsizetype> order(wanted.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&wanted](qsizetype a, qsizetype b) { return wanted[a] < wanted[b]; });
    QList<qint64> shares(wanted.size(), 0);
    qint64 left = budget;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const qint64 level = left / qint64(order.size() - i);
        const qint64 share = std::min(wanted[order[i]], level);
        shares[order[i]] = share;
        left -= share;
    }
    return shares;
}

}  // namespace

bool isComputerId(const QString &text)
{
    return isHex(text, 16);
}

ComputerIdentity computerIdentity(const QString &localFolder)
{
    ComputerIdentity identity;
    // The name is cut to kMaxComputerNameLength, the length that record lines keep.
    identity.name = QSysInfo::machineHostName().left(kMaxComputerNameLength);
    const QString print = fingerprint();
    const QString path = QDir(localFolder).filePath(kIdentityFile);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = file.read(256).trimmed().split('\t');
        // The stored id is used only when the file holds exactly a computer id and this machine's
        // fingerprint. A copied disk image has another fingerprint, so it draws an id of its own
        // instead of sharing the first computer's id.
        if (parts.size() == 2 && isComputerId(QString::fromLatin1(parts[0]))
            && QString::fromLatin1(parts[1]) == print) {
            identity.id = QString::fromLatin1(parts[0]);
            return identity;
        }
    }
    // 16 hex digits, padded with zeros, so isComputerId accepts the id.
    identity.id = QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    QDir().mkpath(localFolder);
    // QSaveFile replaces the file only on commit. A failed save is not reported: the new id is
    // still used for this run, and the next start draws another.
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
    // The first non-blank folder wins, in the order command line, teacher, system, and it is
    // cleaned with QDir::cleanPath. Only when all three are blank is the standard folder used, and
    // it is returned as given.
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
    // An empty folder removes the setting, so classFolderPath falls back to the system setting or
    // to the standard folder.
    if (folder.isEmpty())
        settings.remove(kTeacherKey);
    else
        settings.setValue(kTeacherKey, folder);
}

QString standardClassFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("groep"));
}

QString classFolderPath(const QString &commandLineFolder)
{
    // A command-line folder takes precedence, and neither setting is read.
    if (!commandLineFolder.isEmpty())
        return pickClassFolder(commandLineFolder, {}, {}, {});
    const QSettings system(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("tobbelwerk"),
                           QStringLiteral("groep"));
    return pickClassFolder({}, chosenClassFolder(), system.value(QStringLiteral("map")).toString(),
                           standardClassFolder());
}

ClassFolder::ClassFolder(QString path, ComputerIdentity computer)
    : m_path(std::move(path)), m_computer(std::move(computer))
{}

bool ClassFolder::hasClass(const QString &path)
{
    // True only when kinderen is a real folder holding at least one subfolder that is not a link;
    // an empty kinderen counts as no class.
    const QString children = QDir(path).filePath(kChildren);
    if (entryKind(children) != EntryKind::Folder)
        return false;
    QDirIterator it(children, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    return it.hasNext();
}

FolderState ClassFolder::state() const
{
    // Link and Other are reported as Missing, which unreachableReason words as "not reachable
    // now".
    switch (folderState(m_path)) {
    case FileError::None:
        return FolderState::Reachable;
    case FileError::Missing:
        return FolderState::Missing;
    case FileError::Permission:
        return FolderState::NoAccess;
    case FileError::NotRegular:
        return FolderState::NotAFolder;
    case FileError::Link:
    case FileError::Other:
        break;
    }
    return FolderState::Missing;
}

QString ClassFolder::unreachableReason() const
{
    const QString path = QDir::toNativeSeparators(m_path);
    switch (state()) {
    case FolderState::Reachable:
        return {};
    case FolderState::NotAFolder:
        return QStringLiteral("De map van de groep (%1) is geen map maar een bestand.").arg(path);
    case FolderState::NoAccess:
        return QStringLiteral("De map van de groep (%1) mag niet worden geopend; vraag de beheerder om toegang.")
            .arg(path);
    case FolderState::Missing:
        break;
    }
    return QStringLiteral("De map van de groep (%1) is nu niet bereikbaar.").arg(path);
}

bool ClassFolder::isStandard() const
{
    return QDir::cleanPath(m_path) == QDir::cleanPath(standardClassFolder());
}

bool ClassFolder::reachable() const
{
    // Stricter than state(): the folder must also hold kinderen as a real folder. appendLineFor
    // needs this before it writes.
    return state() == FolderState::Reachable && entryKind(QDir(m_path).filePath(kChildren)) == EntryKind::Folder;
}

QString ClassFolder::childFolder(const QString &childId) const
{
    return QDir(m_path).filePath(kChildren + u'/' + childId);
}

bool ClassFolder::isRemoved(const QString &childId) const
{
    // Any kind of entry named by the id counts as the mark: a file, a folder or a link.
    return entryKind(QDir(m_path).filePath(kRemoved + u'/' + childId)) != EntryKind::Missing;
}

ClassRead ClassFolder::readClass(const std::atomic<bool> *stop) const
{
    ClassRead read;
    if (state() != FolderState::Reachable) {
        // The standard folder before the first class is no trouble.
        if (!(isStandard() && state() == FolderState::Missing))
            read.problems << unreachableReason();
        return read;
    }
    Findings findings;
    const QString childrenPath = QDir(m_path).filePath(kChildren);
    const EntryKind childrenKind = entryKind(childrenPath);
    // A kinderen link is counted and not followed. Anything other than a folder or nothing is a
    // not-regular finding. A missing kinderen gives an empty class without a problem sentence.
    if (childrenKind == EntryKind::Link)
        ++findings.links;
    else if (childrenKind != EntryKind::Folder && childrenKind != EntryKind::Missing)
        ++findings.notRegular;
    if (childrenKind != EntryKind::Folder) {
        findings.addTo(&read.problems);
        return read;
    }
    // Any entry named by her id marks a removed child.
    const QSet<QString> removed = [this] {
        QSet<QString> ids;
        for (const FolderEntry &entry : listFolder(QDir(m_path).filePath(kRemoved), 1000000))
            ids.insert(entry.name);
        return ids;
    }();
    int more = 0;
    QStringList folders;
    for (const FolderEntry &entry : listFolder(childrenPath, 1000000, &more)) {
        // Entries not named as a child id are strange, and a removed child's folder is skipped
        // without a word.
        if (!isChildId(entry.name)) {
            ++findings.strange;
            continue;
        }
        if (removed.contains(entry.name))
            continue;  // a removed child's files, brought back by a synchronisation
        if (entry.kind == EntryKind::Link)
            ++findings.links;
        else if (entry.kind != EntryKind::Folder)
            ++findings.strange;
        else
            folders << entry.name;
    }
    findings.strange += more;
    // allFolders keeps the count from before the cut, for the teacher's sentence.
    const qsizetype allFolders = folders.size();
    // Folders of a damaged class beyond this are not even opened.
    const qsizetype unopened = std::max<qsizetype>(0, folders.size() - kMaxChildFolders);
    // Keeps the first kMaxChildFolders folders in listing order.
    folders = folders.first(folders.size() - unopened);

    // A child being built from her events: `state` maps each field to its latest value, and
    // `clashes` lists the fields that two computers changed without knowing of each other.
    struct Candidate {
        Child child;
        qint64 added = 0;  // the time of her first change: which children came first
        QStringList clashes;
        QHash<QString, QString> state;
    };
    QList<Candidate> candidates;
    int unusableNames = 0;
    // One budget for every details file of the class, so children read later may find it spent.
    qint64 detailsBudget = kMaxClassDetailsBytes;
    for (const QString &id : folders) {
        if (stopped(stop)) {
            read.stopped = true;
            break;
        }
        QList<DetailEvent> events = readDetailEvents(childrenPath + u'/' + id, &findings, &detailsBudget);
        // Sorted by time, then computer id, then line order. Every computer sorts the same events
        // the same way, so all computers arrive at the same class.
        std::stable_sort(events.begin(), events.end(), [](const DetailEvent &a, const DetailEvent &b) {
            return std::tie(a.ms, a.computer, a.order) < std::tie(b.ms, b.computer, b.order);
        });
        Candidate candidate;
        // A child without readable events sorts as added last, at kMaxDetailsTime.
        candidate.added = events.isEmpty() ? kMaxDetailsTime : events.first().ms;
        for (const DetailEvent &event : events) {
            const auto it = candidate.state.constFind(event.field);
            // The change was made without knowing of another computer's
            // change to the same field: the later one counts, and the
            // teacher is told.
            if (it != candidate.state.constEnd() && *it != event.was && *it != event.value
                && !candidate.clashes.contains(event.field))
                candidate.clashes << event.field;
            candidate.state.insert(event.field, event.value);
        }
        Child &child = candidate.child;
        child.id = id;
        child.name = cleanName(candidate.state.value(kName));
        child.sign = candidate.state.value(kSign);
        child.number = candidate.state.value(kNumber);
        // An unusable name drops the child and is counted. An unusable number or sign is only
        // cleared, so she stays in the list and the teacher is asked for a sign.
        if (!checkName(child.name).isEmpty()) {
            ++unusableNames;
            continue;
        }
        if (!checkNumber(child.number).isEmpty())
            child.number.clear();
        if (!isSign(child.sign))
            child.sign.clear();
        candidates.append(std::move(candidate));
    }
    // A class holds at most kMaxChildren: the first ones added (the same on
    // every computer), so that a second import or a stranger's folders do
    // not push out the class.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return std::tie(a.added, a.child.id) < std::tie(b.added, b.child.id);
    });
    // leftOut counts both the children beyond kMaxChildren and the folders that were never opened.
    // For example, with kMaxChildren 30, 33 usable candidates and 2 unopened folders give 5.
    const qsizetype leftOut = std::max<qsizetype>(0, candidates.size() - kMaxChildren) + unopened;
    if (candidates.size() > kMaxChildren)
        candidates.resize(kMaxChildren);
    for (const Candidate &candidate : std::as_const(candidates)) {
        const Child &child = candidate.child;
        // Clash sentences are made only for the children kept in the list.
        for (const QString &field : candidate.clashes) {
            read.problems << QStringLiteral("Op twee computers is tegelijk %1 van %2 veranderd; nu geldt: %3.")
                                 .arg(field == kName   ? QStringLiteral("de naam")
                                      : field == kSign ? QStringLiteral("het plaatje")
                                                       : QStringLiteral("het leerlingnummer"),
                                      child.name,
                                      candidate.state.value(field).isEmpty() ? QStringLiteral("geen")
                                                                             : candidate.state.value(field));
        }
        read.list.insertAsRead(child);
    }
    read.list.sortByName();
    if (leftOut > 0)
        read.problems << QStringLiteral("In de groepsmap staan %1 kinderen, meer dan de %2 van een groep; de %3 die "
                                        "het laatst zijn toegevoegd, staan niet in de lijst.")
                             .arg(allFolders)
                             .arg(kMaxChildren)
                             .arg(leftOut);
    if (unusableNames == 1)
        read.problems << QStringLiteral(
            "Een kind in de groepsmap heeft geen bruikbare naam; het staat niet in de lijst.");
    else if (unusableNames > 1)
        read.problems << QStringLiteral("%1 kinderen in de groepsmap hebben geen bruikbare naam; ze staan niet in de "
                                        "lijst.")
                             .arg(unusableNames);
    // Two computers may each have given a sign or a name at the same moment
    // (two imports at once).
    QStringList withoutSign;
    QStringList namesSeen;
    QStringList twice;
    QStringList signsSeen;
    QStringList signsTwice;
    for (const Child &child : read.list.children()) {
        // Names are compared case-folded, so Emma and emma are the same child twice. Each repeated
        // name and sign is told once, however often it repeats.
        const QString key = child.name.toCaseFolded();
        if (namesSeen.contains(key)) {
            if (!twice.contains(child.name, Qt::CaseInsensitive))
                twice << child.name;
        }
        namesSeen << key;
        // An empty sign is told as missing, never as a sign shared by two children.
        if (child.sign.isEmpty())
            withoutSign << child.name;
        else if (signsSeen.contains(child.sign) && !signsTwice.contains(child.sign))
            signsTwice << child.sign;
        signsSeen << child.sign;
    }
    if (withoutSign.size() == 1)
        read.problems << QStringLiteral("%1 heeft nog geen plaatje; kies er een.").arg(withoutSign.first());
    else if (withoutSign.size() > 1)
        read.problems << QStringLiteral("%1 hebben nog geen plaatje; kies er een.").arg(nameList(withoutSign));
    for (const QString &sign : signsTwice)
        read.problems
            << QStringLiteral("Het plaatje %1 hoort bij twee kinderen; geef een van hen een ander plaatje.").arg(sign);
    if (twice.size() == 1)
        read.problems << QStringLiteral("Dit kind staat twee keer in de groep: %1.").arg(twice.first());
    else if (twice.size() > 1)
        read.problems
            << QStringLiteral("Deze kinderen staan twee keer in de groep: %1.").arg(twice.join(QStringLiteral(", ")));
    if (findings.badLines > 0)
        read.problems << unreadableSentence(findings.badLines, QStringLiteral("de groepslijst"));
    if (findings.detailsBound)
        read.problems << QStringLiteral("De groepslijst in de groepsmap is te groot; niet alles is gelezen.");
    findings.addTo(&read.problems);
    // A sentence made more than once, such as a clash for two children with the same name, is told
    // only once.
    read.problems.removeDuplicates();
    return read;
}

namespace {

// One child's records from her files, at most `budget` bytes of them.
void readChildRecords(const Child &child, const QList<ResultsFile> &files, qint64 budget, const std::atomic<bool> *stop,
                      RecordsRead *read, Findings *findings, bool *overBound, int *badLines, bool *tooLarge)
{
    // `seen` spans every file of this child, so a record present in two files counts once, and the
    // copy in the newest file is the one kept.
    QSet<quint64> seen;
    for (const ResultsFile &file : files) {
        if (stopped(stop)) {
            read->stopped = true;
            return;
        }
        // The budget is checked before each file, and the file is then read up to the smaller of
        // the file limit and what is left.
        if (budget <= 0) {
            *overBound = true;
            return;
        }
        const qint64 limit = std::min(kMaxResultsFileBytes, budget);
        const LineFileRead lines = readLines(file.path, limit);
        budget -= lines.bytes.size();
        findings->count(lines);
        // A cut read means the budget stopped it when the limit was below the file limit;
        // otherwise the file itself is too large.
        if (lines.cut) {
            if (limit < kMaxResultsFileBytes)
                *overBound = true;
            else
                *tooLarge = true;
        }
        if (lines.tornEnd)
            ++*badLines;
        int count = 0;
        for (QByteArrayView line : lines.lines) {
            // The stop flag is checked only every 1024 lines, which keeps long files fast; records
            // decoded before the stop stay in `read`.
            if (++count % 1024 == 0 && stopped(stop)) {
                read->stopped = true;
                return;
            }
            std::optional<CheckRecord> record = decodeRecordLine(line, child.id);
            // A record whose word is not a..z is counted as a bad line as well.
            if (!record || !isWord(record->word)) {
                ++*badLines;
                continue;
            }
            // The same record twice: written again from the queue after a
            // write whose success was not seen.
            if (seen.contains(record->id))
                continue;
            seen.insert(record->id);
            read->records.append(std::move(*record));
        }
    }
}

}  // namespace

RecordsRead ClassFolder::readRecords(const Child &child, const std::atomic<bool> *stop) const
{
    // A single child is read through the class path, so fairShares gives her the whole class
    // budget, up to her own want.
    ClassList one;
    one.insertAsRead(child);
    return readRecords(one, stop);
}

RecordsRead ClassFolder::readRecords(const ClassList &list, const std::atomic<bool> *stop) const
{
    RecordsRead all;
    Findings findings;
    // First only the sizes: which part of each child's files fits the
    // bounds is known before a byte is read.
    QList<QList<ResultsFile>> files;
    QList<qint64> wanted;
    QStringList tooManyFiles;
    for (const Child &child : list.children()) {
        bool tooMany = false;
        // A child whose folder is missing, or is not a real folder, wants nothing and reads
        // nothing.
        files.append(entryKind(childFolder(child.id)) == EntryKind::Folder
                         ? resultsFiles(childFolder(child.id), &findings, &tooMany)
                         : QList<ResultsFile>());
        if (tooMany)
            tooManyFiles << child.name;
        qint64 size = 0;
        // Each file counts at most kMaxResultsFileBytes and each child at most
        // kMaxChildResultsBytes, so the wants match what a read could take.
        for (const ResultsFile &file : files.last())
            size += std::min(file.size, kMaxResultsFileBytes);
        wanted.append(std::min(size, kMaxChildResultsBytes));
    }
    const QList<qint64> shares = fairShares(wanted, kMaxClassResultsBytes);
    QStringList overBound;
    QStringList tooLarge;
    for (qsizetype i = 0; i < list.children().size() && !all.stopped; ++i) {
        const Child &child = list.children()[i];
        int badLines = 0;
        bool over = false;
        bool large = false;
        // A file may have grown since its size was seen: the share bounds it.
        const qint64 budget = shares[i] < wanted[i] ? shares[i] : kMaxChildResultsBytes;
        readChildRecords(child, files[i], budget, stop, &all, &findings, &over, &badLines, &large);
        // A want above the share means part of the records was left unread, even when the read
        // itself did not hit the bound.
        if (over || wanted[i] > shares[i])
            overBound << child.name;
        if (large)
            tooLarge << child.name;
        if (badLines > 0)
            all.problems << unreadableSentence(badLines, QStringLiteral("de resultaten van %1").arg(child.name));
    }
    if (!overBound.isEmpty())
        all.problems << QStringLiteral("Van %1 staan meer resultaten in de groepsmap dan in één keer worden gelezen; "
                                       "de nieuwste zijn gelezen (wis oude resultaten om alles te zien).")
                            .arg(nameList(overBound));
    if (!tooLarge.isEmpty())
        all.problems << QStringLiteral("Een bestand met resultaten van %1 is te groot; alleen het begin is gelezen.")
                            .arg(nameList(tooLarge));
    if (!tooManyFiles.isEmpty())
        all.problems << QStringLiteral("De resultaten van %1 staan in meer dan %2 bestanden; de rest is niet gelezen.")
                            .arg(nameList(tooManyFiles))
                            .arg(kMaxComputerFiles);
    findings.addTo(&all.problems);
    all.problems.removeDuplicates();
    return all;
}

QString ClassFolder::addChildren(const QList<Child> &children) const
{
    const QString notWritten =
        QStringLiteral("De groep kon niet worden bewaard in %1.").arg(QDir::toNativeSeparators(m_path));
    if (state() != FolderState::Reachable) {
        // Only the standard folder is made, for the teacher's first class;
        // a share that is not there now is never made on the local disk.
        if (!(isStandard() && state() == FolderState::Missing))
            return unreachableReason();
        // The parent path is made first, then the class folder itself with the default folder
        // mode.
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        if (!makeFolder(m_path, FileModes().folder))
            return notWritten;
    }
    const FileModes modes = modesFor(m_path);
    const QString childrenPath = QDir(m_path).filePath(kChildren);
    // A kinderen that is a link is refused, never written through.
    if (entryKind(childrenPath) == EntryKind::Link)
        return Findings::linkSentence(1);
    if (!makeFolder(childrenPath, modes.folder))
        return notWritten;
    // One time is used for every line of every new child, so they all sort as added at the same
    // moment, and readClass breaks the tie by id.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QStringList made;
    for (const Child &child : children) {
        const QString folder = childFolder(child.id);
        // Only a new folder is used: an id that already has any entry fails, and so does a failure
        // to make the folder.
        bool ok = entryKind(folder) == EntryKind::Missing && makeFolder(folder, modes.folder);
        if (ok) {
            made << folder;
            // All three fields are written with an empty `was`, which is the first state every
            // computer sees for her.
            const QByteArray lines = detailsLine(now, kName, child.name, {}) + detailsLine(now, kSign, child.sign, {})
                                     + detailsLine(now, kNumber, child.number, {});
            ok = replaceFile(QDir(folder).filePath(kDetailsPrefix + m_computer.id + kSuffix), lines, modes.file)
                 == FileError::None;
        }
        // On any failure, every folder this call made is removed again, so a partly added group is
        // not left behind, and one sentence covers the whole call.
        if (!ok) {
            for (const QString &done : made)
                removeTree(done);
            return notWritten;
        }
    }
    return {};
}

QString ClassFolder::writeChange(const Child &before, const Child &after) const
{
    if (state() != FolderState::Reachable)
        return unreachableReason();
    const QString folder = childFolder(before.id);
    const EntryKind kind = entryKind(folder);
    if (kind == EntryKind::Link)
        return Findings::linkSentence(1);
    // A removed child or a missing folder is not written for, so a change cannot bring her back.
    if (isRemoved(before.id) || kind != EntryKind::Folder)
        return QStringLiteral("%1 staat niet meer in de groep.").arg(before.name);
    // Later than every change this computer has seen, even when its clock is
    // behind another computer's: a change made knowing another stays after it.
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    Findings ignored;
    qint64 budget = kMaxClassDetailsBytes;
    // For example, with this computer's clock at 1000 and another computer's latest change at
    // 1500, the change is written at 1501.
    for (const DetailEvent &event : readDetailEvents(folder, &ignored, &budget))
        now = std::max(now, event.ms + 1);
    // Capped at kMaxDetailsTime, the highest time that decodeDetailsLine accepts.
    now = std::min(now, kMaxDetailsTime);
    QByteArray lines;
    // Only changed fields are written, each with before's value as `was`, which readClass compares
    // to detect a clash.
    if (after.name != before.name)
        lines += detailsLine(now, kName, after.name, before.name);
    if (after.sign != before.sign)
        lines += detailsLine(now, kSign, after.sign, before.sign);
    if (after.number != before.number)
        lines += detailsLine(now, kNumber, after.number, before.number);
    // Nothing changed, so nothing is written, and that is no problem.
    if (lines.isEmpty())
        return {};
    const FileError error =
        appendLine(QDir(folder).filePath(kDetailsPrefix + m_computer.id + kSuffix), lines, modesFor(m_path).file);
    switch (error) {
    case FileError::None:
        return {};
    case FileError::Link:
        return Findings::linkSentence(1);
    case FileError::Permission:
        return appendProblem(AppendResult::NotAllowed);
    case FileError::NotRegular:
        return appendProblem(AppendResult::NotAFile);
    case FileError::Missing:
    case FileError::Other:
        break;
    }
    return QStringLiteral("De verandering kon niet worden bewaard in %1.").arg(QDir::toNativeSeparators(m_path));
}

QString ClassFolder::removeChild(const QString &childId) const
{
    // An id that is not a child id is refused before any path is built from it.
    if (!isChildId(childId))
        return QStringLiteral("Dit kind staat niet in de groep.");
    if (state() != FolderState::Reachable)
        return unreachableReason();
    const QString notRemoved =
        QStringLiteral("Niet alles van dit kind kon worden gewist uit %1.").arg(QDir::toNativeSeparators(m_path));
    const FileModes modes = modesFor(m_path);
    const QString removedPath = QDir(m_path).filePath(kRemoved);
    if (entryKind(removedPath) == EntryKind::Link)
        return Findings::linkSentence(1);
    // The mark first: from then on no computer writes for her again.
    if (!makeFolder(removedPath, modes.folder))
        return notRemoved;
    const QString mark = removedPath + u'/' + childId;
    // An existing mark is kept as it is; a new mark is an empty file.
    if (entryKind(mark) == EntryKind::Missing && replaceFile(mark, {}, modes.file) != FileError::None)
        return notRemoved;
    // Removed without following a link: a link in her place goes itself,
    // never what it points to.
    const QString folder = childFolder(childId);
    const bool wasLink = entryKind(folder) == EntryKind::Link;
    if (!removeTree(folder))
        return notRemoved;
    if (wasLink)
        return QStringLiteral("De map van dit kind was een snelkoppeling naar elders; alleen de snelkoppeling is "
                              "gewist, niet wat erachter staat.");
    return {};
}

QString ClassFolder::eraseResultsBefore(QDate day, int *removed) const
{
    int count = 0;
    bool failed = false;
    Findings findings;
    if (state() != FolderState::Reachable) {
        // When `removed` is given, it is set on every return path: 0 here, otherwise the number of
        // records dropped.
        if (removed)
            *removed = 0;
        return unreachableReason();
    }
    const FileModes modes = modesFor(m_path);
    const QString childrenPath = QDir(m_path).filePath(kChildren);
    const EntryKind childrenKind = entryKind(childrenPath);
    if (childrenKind == EntryKind::Link)
        ++findings.links;
    // When kinderen is not a folder, the list is empty and nothing is erased.
    for (const FolderEntry &child :
         childrenKind == EntryKind::Folder ? listFolder(childrenPath, 1000000) : QList<FolderEntry>()) {
        if (!isChildId(child.name))
            continue;
        if (child.kind == EntryKind::Link) {
            ++findings.links;
            continue;
        }
        if (child.kind != EntryKind::Folder)
            continue;
        const QString folder = childrenPath + u'/' + child.name;
        bool tooMany = false;
        for (const ResultsFile &file : resultsFiles(folder, &findings, &tooMany)) {
            const LineFileRead lines = readLines(file.path, kMaxResultsFileBytes);
            findings.count(lines);
            // A file that was not read in full is left alone, because rewriting it from a partial
            // read would lose its unread lines.
            if (!lines.readable || lines.cut) {
                failed = true;
                continue;
            }
            QByteArray kept;
            int dropped = 0;
            for (QByteArrayView line : lines.lines) {
                const std::optional<CheckRecord> record = decodeRecordLine(line, child.name);
                // Lines that do not decode are kept as they are, so only readable records from
                // before `day` are dropped. Dates are taken in each record's own offset, as the
                // day was on the computer that wrote it.
                if (record && record->when.date() < day) {
                    ++dropped;
                    continue;
                }
                kept += line;
                kept += '\n';
            }
            // A file with nothing to drop is not rewritten.
            if (dropped == 0)
                continue;
            // The file keeps the mode it had when it was the program's own.
            if (replaceFile(file.path, kept, modes.file) == FileError::None)
                count += dropped;
            else
                failed = true;
        }
    }
    if (removed)
        *removed = count;
    // The link sentence takes precedence and is returned even when other files failed too.
    if (findings.links > 0)
        return Findings::linkSentence(findings.links);
    if (failed || findings.notRegular > 0)
        return QStringLiteral("Niet alle oude resultaten konden worden gewist uit %1.")
            .arg(QDir::toNativeSeparators(m_path));
    return {};
}

AppendResult ClassFolder::appendLineFor(const QString &childId, const QByteArray &line) const
{
    // Uses reachable(), not just state(), so a folder without kinderen gets Unreachable.
    if (!reachable())
        return AppendResult::Unreachable;
    // The removal mark is checked before the folder, so a removed child whose folder came back
    // with a synchronisation gets ChildRemoved and no results.
    if (isRemoved(childId))
        return AppendResult::ChildRemoved;
    const QString folder = childFolder(childId);
    switch (entryKind(folder)) {
    case EntryKind::Folder:
        break;
    case EntryKind::Missing:
        // Not yet synchronised, or moved for a moment: only her mark in
        // verwijderd/ says she was removed.
        return AppendResult::ChildMissing;
    case EntryKind::Link:
    case EntryKind::File:
    case EntryKind::Other:
        return AppendResult::NotAFile;
    }
    // Appends to this computer's own results file in her folder. A Missing error, such as her
    // folder vanishing after the check above, maps to ChildMissing.
    switch (appendLine(QDir(folder).filePath(kResultsPrefix + m_computer.id + kSuffix), line, modesFor(m_path).file)) {
    case FileError::None:
        return AppendResult::Written;
    case FileError::Permission:
        return AppendResult::NotAllowed;
    case FileError::Link:
    case FileError::NotRegular:
        return AppendResult::NotAFile;
    case FileError::Missing:
        return AppendResult::ChildMissing;
    case FileError::Other:
        break;
    }
    return AppendResult::Failed;
}

QString ClassFolder::appendProblem(AppendResult result) const
{
    const QString path = QDir::toNativeSeparators(m_path);
    switch (result) {
    case AppendResult::Written:
    // Neither result needs a sentence for the teacher.
    case AppendResult::ChildRemoved:
        return {};
    case AppendResult::Unreachable:
        // Rechecked when the sentence is made: if reachable() is now true, the plain "not
        // reachable" sentence is used. A reachable folder without kinderen says it holds no class.
        // Anything else uses the folder state's own reason.
        return reachable() ? QStringLiteral("De map van de groep (%1) is nu niet bereikbaar.").arg(path)
               : state() == FolderState::Reachable
                   ? QStringLiteral("In de map van de groep (%1) staat nu geen groep.").arg(path)
                   : unreachableReason();
    case AppendResult::ChildMissing:
        return QStringLiteral("De map van een kind staat (nog) niet in de map van de groep (%1); haar resultaten "
                              "wachten tot die er is.")
            .arg(path);
    case AppendResult::NotAllowed:
        return QStringLiteral("Tobbelwerk mag niet schrijven in de map van de groep (%1); vraag de beheerder om "
                              "schrijfrechten. De resultaten wachten tot dan.")
            .arg(path);
    case AppendResult::NotAFile:
        return QStringLiteral("In de map van de groep (%1) staat een snelkoppeling of een vreemd bestand waar "
                              "resultaten horen; de resultaten wachten.")
            .arg(path);
    case AppendResult::Failed:
        break;
    }
    return QStringLiteral("De resultaten konden niet in de map van de groep (%1) worden bewaard; ze wachten tot het "
                          "weer lukt.")
        .arg(path);
}

bool ClassFolder::appendRecordLine(const QString &childId, const QByteArray &line, bool *childGone) const
{
    const AppendResult result = appendLineFor(childId, line);
    // `childGone` is true only for ChildRemoved; every other failure returns false with
    // `childGone` false.
    if (childGone)
        *childGone = result == AppendResult::ChildRemoved;
    return result == AppendResult::Written;
}

bool ClassFolder::appendRecord(const CheckRecord &record, bool *childGone) const
{
    // A record without an id gets a fresh one from encodeRecordLine on every call, so each attempt
    // of such a record is a different line.
    return appendRecordLine(record.childId, encodeRecordLine(record), childGone);
}

}  // namespace tobbelwerk::groep
