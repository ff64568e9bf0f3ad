/*
 * Checks and reads a theme archive held in memory, in stages that share one Reading object.
 * openArchive opens the bytes with libzip; listEntries checks every entry's name, packing,
 * encryption and claimed size and records them by name. readPlan parses and checks thema.json into
 * a Plan; checkNames matches the files thema.json names against those entries; readWords reads and
 * checks the pictures and sounds into the theme. readChecked runs these steps in that order and
 * stops at the first refusal, and the four public readers differ only in depth (decode pictures or
 * only their headers) and in whether a word may lack its picture.
 */
#include "themereader.h"

#include "picture.h"
#include "recording.h"
#include "themecheck.h"
#include "wordrules.h"

#include "klanken/klanken.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace tobbelwerk {

using namespace themefile;

namespace {

// The one entry every theme needs: it gets its own size limit, and checkNames never accepts it as
// the name of a picture, recording or voice.
const QString kJsonName = QStringLiteral("thema.json");
// Returned by readWords when the stop flag is set; the public readers pass it on as the refusal.
const QString kStoppedReason = QStringLiteral("Het lezen is gestopt.");

// Deleter for the archive handle; the archive is only opened read-only, so discarding it loses
// nothing.
struct ZipDiscard {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
// Deleter for an open entry, so readEntry closes it on every return path.
struct ZipFileClose {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// Shared by openArchive and readThemeFile, so the buffer and the file on disk are refused with the
// same sentence.
QString tooLargeFile(qint64 size)
{
    return QStringLiteral("Dit bestand is te groot voor een spelthema (%1); hoogstens %2 kan.")
        .arg(shownSize(size), shownSize(kMaxFileBytes));
}

// A name from the archive or thema.json as a message may show it: control
// characters made visible, and not endless.
QString shown(const QString &name)
{
    QString text;
    for (QChar c : name.left(80))
        text += c.category() == QChar::Other_Control ? QChar(u'?') : c;
    // A name of 100 characters shows as its first 80 followed by an ellipsis.
    if (name.size() > 80)
        text += QStringLiteral("…");
    return QStringLiteral("'%1'").arg(text);
}

// A name of an entry in the archive: relative, no way out of its folder, no
// backslashes, no control characters, no empty or "." parts.
std::optional<QString> entryNameProblem(const QString &name, bool folder)
{
    // Folder names end in a slash, which is chopped so "plaatjes/" is checked as "plaatjes"; an
    // entry named only "/" becomes empty and is refused as nameless.
    const QString path = folder ? name.chopped(1) : name;
    if (path.isEmpty())
        return QStringLiteral("Dit spelthema heeft een onderdeel zonder naam.");
    // "C:kat.png" counts as absolute even without a slash after the colon.
    const bool drive = path.size() >= 2 && path[1] == u':' && path[0].isLetter();
    if (path.startsWith(u'/') || path.startsWith(u'\\') || drive)
        return QStringLiteral("Dit spelthema heeft een onderdeel met een absoluut pad (%1); dat mag niet.")
            .arg(shown(name));
    // Split on both kinds of separator, so that "..\kat.png" is refused as pointing outside its
    // folder before the backslash itself is refused below.
    const QStringList parts = path.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (parts.contains(QStringLiteral("..")))
        return QStringLiteral("Dit spelthema heeft een onderdeel dat buiten zijn map wijst (%1); dat mag niet.")
            .arg(shown(name));
    bool badCharacter = path.contains(u'\\');
    for (QChar c : path)
        badCharacter = badCharacter || c.category() == QChar::Other_Control;
    // Empty parts come from "a//b" or a separator at either end, "." parts from names such as
    // "./kat.png".
    if (badCharacter || parts.contains(QString()) || parts.contains(QStringLiteral(".")))
        return QStringLiteral("Dit spelthema heeft een onderdeel met een ongeldige naam (%1).").arg(shown(name));
    return std::nullopt;
}

// What listEntries learns of one entry: its libzip index, whether it is a folder, and the size its
// header claims (capped, 0 when unknown).
struct Entry {
    zip_uint64_t index = 0;
    bool folder = false;
    qint64 claimedSize = 0;
};

// What thema.json says about one word, before its picture and sound are read.
struct WordPlan {
    QString word;
    QString picture;
    QString sound;  // empty: none
    QString voice;  // empty: none
    QPointF star;
    std::optional<QStringList> units;
};

QString subjectOf(const WordPlan &word)
{
    return QStringLiteral("Het plaatje van '%1'").arg(word.word);
}

struct Plan {
    OwnTheme theme;  // name and colour; words are added as they are read
    QList<WordPlan> words;
};

// Full decodes every picture; Headers only inspects the pictures' headers, but recordings and
// voices are still read and checked in both.
enum class Depth { Full, Headers };

// State for one read. m_bytes is held by reference and the archive reads from its data, so the
// caller's bytes must outlive the Reading; openArchive must succeed before any other method.
class Reading
{
public:
    // A draft may hold words without a picture; nothing else is relaxed.
    Reading(const QByteArray &bytes, bool draft) : m_bytes(bytes), m_draft(draft) {}

    std::optional<QString> openArchive();
    std::optional<QString> listEntries();
    Checked<Plan> readPlan();
    std::optional<QString> checkNames(const Plan &plan) const;
    std::optional<QString> readWords(Plan &plan, Depth depth);

    // Looked at only in readWords, once before each word.
    const std::atomic<bool> *stop = nullptr;
    // Only a flag is passed through the atomic, no other data, so a relaxed load is enough.
    bool stopped() const { return stop && stop->load(std::memory_order_relaxed); }

private:
    Checked<QByteArray> readEntry(const QString &name, qint64 limit);

    const QByteArray &m_bytes;
    const bool m_draft;
    // Owns the archive, and through it the buffer source once an open has succeeded.
    std::unique_ptr<zip_t, ZipDiscard> m_archive;
    // Keyed by the entry's name as decoded from UTF-8; readPlan, checkNames and readEntry look
    // entries up by the names thema.json gives.
    QHash<QString, Entry> m_entries;
    QStringList m_order;           // the entries' names in the archive's order
    bool m_duplicateSeen = false;  // libzip found two entries of one name
};

std::optional<QString> Reading::openArchive()
{
    // Refused by size before libzip sees the bytes at all.
    if (m_bytes.size() > kMaxFileBytes)
        return tooLargeFile(m_bytes.size());
    // A ZIP file starts with a local file header, or, when it holds no entries, with the end of
    // central directory record.
    const bool looksLikeZip = m_bytes.startsWith("PK\x03\x04") || m_bytes.startsWith("PK\x05\x06");
    if (!looksLikeZip)
        return QStringLiteral("Dit bestand is geen spelthema.");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source =
        zip_source_buffer_create(m_bytes.constData(), static_cast<zip_uint64_t>(m_bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return QStringLiteral("Dit spelthema kan niet worden gelezen.");
    }
    // ZIP_CHECKCONS asks libzip for stricter consistency checks, so an archive whose parts
    // disagree is refused as damaged.
    m_archive.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!m_archive && code == ZIP_ER_EXISTS) {
        // Two entries of one name. Opened once more without that check,
        // listEntries() names the entry.
        zip_error_init(&error);
        // After a failed open the source still belongs to the caller, so the same source can be
        // opened again here.
        m_archive.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
        code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        // listEntries then names the repeated entry, or refuses with its general duplicate
        // sentence at the end.
        m_duplicateSeen = true;
    }
    if (!m_archive) {
        // Freed here only because the open failed; after a success the archive owns the source and
        // zip_discard frees it.
        zip_source_free(source);
        // An empty-archive signature that libzip does not accept is reported as not a theme rather
        // than as damage.
        if (code == ZIP_ER_NOZIP && m_bytes.startsWith("PK\x05\x06"))
            return QStringLiteral("Dit bestand is geen spelthema.");
        return QStringLiteral("Dit spelthema is beschadigd of onvolledig.");
    }
    return std::nullopt;
}

std::optional<QString> Reading::listEntries()
{
    const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
    if (count < 0)
        return QStringLiteral("Dit spelthema is beschadigd of onvolledig.");
    // Checked before the loop, so an archive with very many entries is refused without statting
    // any of them.
    if (count > kMaxEntries)
        return QStringLiteral("Dit spelthema heeft %1 onderdelen; hoogstens %2 kan.").arg(count).arg(kMaxEntries);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        // An entry whose name libzip cannot give is treated as damage.
        if (zip_stat_index(m_archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) || !stat.name)
            return QStringLiteral("Dit spelthema is beschadigd of onvolledig.");
        const QString name = QString::fromUtf8(stat.name);
        const bool folder = name.endsWith(u'/');
        if (std::optional<QString> problem = entryNameProblem(name, folder))
            return problem;
        // The exact name seen twice is named here, whichever way the archive was opened.
        if (m_entries.contains(name))
            return QStringLiteral("Dit spelthema heeft het onderdeel %1 twee keer.").arg(shown(name));
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return QStringLiteral("Het onderdeel %1 is versleuteld; een spelthema mag niet versleuteld zijn.")
                .arg(shown(name));
        // A method libzip does not report is let through; only stored and deflated entries are
        // read.
        const bool knownMethod = !(stat.valid & ZIP_STAT_COMP_METHOD) || stat.comp_method == ZIP_CM_STORE
                                 || stat.comp_method == ZIP_CM_DEFLATE;
        if (!knownMethod) {
            return QStringLiteral("Het onderdeel %1 is op een manier ingepakt die dit programma niet leest; alleen "
                                  "'stored' en 'deflate' kunnen.")
                .arg(shown(name));
        }
        // The claim is capped at 1024 times the file limit before the cast, so a huge value cannot
        // turn negative in qint64; a missing size counts as 0, since readEntry enforces the real
        // limit while unpacking.
        const qint64 claimed = (stat.valid & ZIP_STAT_SIZE)
                                   ? static_cast<qint64>(qMin<zip_uint64_t>(stat.size, kMaxFileBytes * 1024ULL))
                                   : 0;
        // thema.json has its own, separate limit; every other entry gets the entry limit.
        const qint64 limit = name == kJsonName ? kMaxJsonBytes : kMaxEntryBytes;
        if (claimed > limit)
            return QStringLiteral("Het onderdeel %1 is te groot (%2); hoogstens %3 kan.")
                .arg(shown(name), shownSize(claimed), shownSize(limit));
        m_entries.insert(name, Entry{index, folder, claimed});
        m_order.append(name);
    }
    // When libzip reported a duplicate that the loop above did not find under one name, the file
    // is still refused.
    if (m_duplicateSeen)
        return QStringLiteral("Dit spelthema heeft een onderdeel twee keer.");
    return std::nullopt;
}

Checked<QByteArray> Reading::readEntry(const QString &name, qint64 limit)
{
    // value() on a missing name would give index 0, so callers pass only names already proved
    // present: readPlan checks thema.json, and readWords runs after checkNames.
    const Entry entry = m_entries.value(name);
    std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(m_archive.get(), entry.index, 0));
    if (!file)
        return Checked<QByteArray>::refused(QStringLiteral("Het onderdeel %1 is beschadigd.").arg(shown(name)));
    // The size the archive claims is not trusted: reading stops one chunk
    // past the limit, however much the entry would still unpack to.
    QByteArray data;
    // The reservation never exceeds the limit, so a false large claim cannot make this allocate
    // much.
    data.reserve(qMin(entry.claimedSize, limit));
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
        if (got < 0)
            return Checked<QByteArray>::refused(QStringLiteral("Het onderdeel %1 is beschadigd.").arg(shown(name)));
        if (got == 0)
            break;
        // With a limit of 100 000 bytes and 98 304 read, a next chunk of 65 536 would make 163
        // 840, so the entry is refused before that chunk is kept; data never grows past the limit.
        if (data.size() + got > limit) {
            return Checked<QByteArray>::refused(
                QStringLiteral("Het onderdeel %1 is uitgepakt groter dan %2; dat mag niet.")
                    .arg(shown(name), shownSize(limit)));
        }
        data.append(chunk, static_cast<qsizetype>(got));
    }
    return data;
}

// The first key that one JSON object of `text` holds twice; Qt's parser
// keeps one of the two silently. `text` is valid JSON (parsed before), so a
// string followed by a colon is a key.
std::optional<QString> duplicatedKey(const QByteArray &text)
{
    // One set of keys for each object still open; a closing brace drops the innermost.
    QList<QSet<QString>> objects;  // the keys of each object open at this point
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        // Scanning bytes works for UTF-8, since no byte of a multi-byte character equals a brace,
        // quote or colon.
        const char c = text[at];
        if (c == '{') {
            objects.append(QSet<QString>());
        } else if (c == '}') {
            if (!objects.isEmpty())
                objects.removeLast();
        } else if (c == '"') {
            const qsizetype start = at;
            for (++at; at < size && text[at] != '"'; ++at) {
                // An escaped character is skipped, so a \" does not end the string.
                if (text[at] == '\\')
                    ++at;
            }
            // JSON allows spaces, tabs and line ends between a key and its colon.
            qsizetype next = at + 1;
            while (next < size && (text[next] == ' ' || text[next] == '\t' || text[next] == '\n' || text[next] == '\r'))
                ++next;
            // Strings in arrays, values and a top-level string are not followed by a colon and are
            // not keys.
            if (next < size && text[next] == ':' && !objects.isEmpty()) {
                // The key with its escapes resolved, as Qt compares keys.
                const QJsonArray decoded = QJsonDocument::fromJson("[" + text.mid(start, at - start + 1) + "]").array();
                const QString key = decoded.isEmpty() ? QString() : decoded.first().toString();
                if (objects.last().contains(key))
                    return key;
                objects.last().insert(key);
            }
        }
    }
    return std::nullopt;
}

// Keys of a JSON object beyond those it may have.
std::optional<QString> unknownKey(const QJsonObject &object, std::initializer_list<QLatin1StringView> allowed)
{
    // The first key, in the order QJsonObject::keys() gives, that is not in the allowed list.
    for (const QString &key : object.keys()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            return key;
    }
    return std::nullopt;
}

Checked<Plan> Reading::readPlan()
{
    if (!m_entries.contains(kJsonName) || m_entries.value(kJsonName).folder)
        return Checked<Plan>::refused(QStringLiteral("Dit bestand is geen spelthema: thema.json ontbreekt."));
    Checked<QByteArray> json = readEntry(kJsonName, kMaxJsonBytes);
    if (!json)
        return Checked<Plan>::refused(json.reason());
    QByteArray text = std::move(json).value();
    // Removed so that the parse and the duplicate-key scan both see the JSON itself.
    if (text.startsWith("\xEF\xBB\xBF"))  // a byte order mark some editors write
        text.remove(0, 3);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        // Qt counts the error offset from 0; the message counts from 1.
        return Checked<Plan>::refused(
            QStringLiteral("thema.json is geen geldige JSON (fout bij teken %1).").arg(error.offset + 1));
    }
    if (!document.isObject())
        return Checked<Plan>::refused(QStringLiteral("thema.json moet één JSON-object zijn."));
    // Run only after a successful parse, because duplicatedKey relies on the text being valid
    // JSON.
    if (std::optional<QString> key = duplicatedKey(text))
        return Checked<Plan>::refused(
            QStringLiteral("thema.json heeft het veld %1 twee keer in één object.").arg(shown(*key)));
    const QJsonObject root = document.object();

    const auto refuse = [](const QString &reason) { return Checked<Plan>::refused(reason); };
    const QJsonValue format = root.value(QLatin1StringView("formaat"));
    if (format.isUndefined())
        return refuse(QStringLiteral("thema.json mist het veld 'formaat'."));
    // JSON numbers are doubles: 2.0 passes this check, while 2.5 and "2" are refused.
    if (!format.isDouble() || format.toDouble() != static_cast<double>(format.toInteger()))
        return refuse(QStringLiteral("In thema.json moet 'formaat' een geheel getal zijn."));
    // Only the exact version is read; older and newer formats are both refused.
    if (format.toInteger() != kFormatVersion) {
        return refuse(QStringLiteral("Dit spelthema heeft formaat %1; dit programma leest alleen formaat %2. Misschien "
                                     "is het met een nieuwere versie van Tobbelwerk gemaakt.")
                          .arg(format.toInteger())
                          .arg(kFormatVersion));
    }
    if (std::optional<QString> key = unknownKey(root, {QLatin1StringView("formaat"), QLatin1StringView("naam"),
                                                       QLatin1StringView("kleur"), QLatin1StringView("woorden")}))
        return refuse(QStringLiteral("thema.json heeft een onbekend veld %1.").arg(shown(*key)));

    Plan plan;
    const QJsonValue name = root.value(QLatin1StringView("naam"));
    if (!name.isString())
        return refuse(QStringLiteral("thema.json mist de naam van het thema ('naam')."));
    // Normalised before it is checked, so the checks and the stored theme see the same trimmed,
    // composed name.
    plan.theme.name = normalisedThemeName(name.toString());
    if (std::optional<QString> problem = checkThemeName(plan.theme.name))
        return refuse(*problem);

    const QJsonValue colour = root.value(QLatin1StringView("kleur"));
    // Optional: without "kleur" the theme keeps OwnTheme's default background.
    if (!colour.isUndefined()) {
        const QColor parsed = colour.isString() ? parseThemeColour(colour.toString()) : QColor();
        if (!parsed.isValid())
            return refuse(QStringLiteral("In thema.json is 'kleur' geen kleur van de vorm \"#rrggbb\"."));
        plan.theme.background = parsed;
    }

    const QJsonValue words = root.value(QLatin1StringView("woorden"));
    if (!words.isArray())
        return refuse(QStringLiteral("thema.json mist de lijst van woorden ('woorden')."));
    const QJsonArray list = words.toArray();
    if (list.size() < kMinWords)
        return refuse(QStringLiteral("Een thema moet minstens één woord hebben; dit bestand heeft er geen."));
    if (list.size() > kMaxWords) {
        return refuse(QStringLiteral("Een thema mag hoogstens %1 woorden hebben; dit bestand heeft er %2.")
                          .arg(kMaxWords)
                          .arg(list.size()));
    }
    // The words accepted so far, passed to checkWord with each new word.
    QStringList earlier;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Counted from 1, as the messages show it.
        const int number = static_cast<int>(i) + 1;
        if (!list[i].isObject())
            return refuse(QStringLiteral("Woord %1 in thema.json is geen JSON-object.").arg(number));
        const QJsonObject object = list[i].toObject();
        if (std::optional<QString> key = unknownKey(object, {QLatin1StringView("woord"), QLatin1StringView("plaatje"),
                                                             QLatin1StringView("ster"), QLatin1StringView("geluid"),
                                                             QLatin1StringView("stem"), QLatin1StringView("klanken")}))
            return refuse(
                QStringLiteral("Woord %1 in thema.json heeft een onbekend veld %2.").arg(number).arg(shown(*key)));
        WordPlan word;
        const QJsonValue text = object.value(QLatin1StringView("woord"));
        if (!text.isString())
            return refuse(QStringLiteral("Woord %1 in thema.json mist het woord zelf ('woord').").arg(number));
        word.word = text.toString();
        if (std::optional<WordProblem> problem = checkWord(word.word, earlier))
            return refuse(QStringLiteral("Woord %1: %2").arg(number).arg(problem->message));
        earlier.append(word.word);

        const QJsonValue picture = object.value(QLatin1StringView("plaatje"));
        // Only a draft may leave "plaatje" out; an empty string is refused even in a draft. An
        // absent picture gives an empty word.picture below.
        if (m_draft && picture.isUndefined()) {
            // a draft's word that has no picture yet
        } else if (!picture.isString() || picture.toString().isEmpty())
            return refuse(QStringLiteral("Bij '%1' in thema.json ontbreekt het plaatje ('plaatje').").arg(word.word));
        word.picture = picture.toString();

        // The default star holds when "ster" is absent.
        word.star = QPointF(kDefaultStarX, kDefaultStarY);
        const QJsonValue star = object.value(QLatin1StringView("ster"));
        if (!star.isUndefined()) {
            const QJsonArray pair = star.toArray();
            if (!star.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
                return refuse(
                    QStringLiteral("De plaats van de ster bij '%1' moet twee getallen van 0 tot en met 1 zijn.")
                        .arg(word.word));
            word.star = QPointF(pair[0].toDouble(), pair[1].toDouble());
            if (std::optional<QString> problem = checkStar(word.star, word.word))
                return refuse(*problem);
        }

        // The recording and the voice: optional names of entries.
        for (const auto &[key, name] :
             {std::pair{QLatin1StringView("geluid"), &word.sound}, std::pair{QLatin1StringView("stem"), &word.voice}}) {
            const QJsonValue value = object.value(key);
            if (value.isUndefined())
                continue;
            if (!value.isString() || value.toString().isEmpty())
                return refuse(
                    QStringLiteral("Bij '%1' in thema.json is '%2' geen naam van een bestand.").arg(word.word, key));
            *name = value.toString();
        }
        // The teacher's sound units: a list of texts, no longer than the
        // word has letters, checked before anything else is read.
        const QJsonValue units = object.value(QLatin1StringView("klanken"));
        if (!units.isUndefined()) {
            const QJsonArray list = units.toArray();
            // "maan" has 4 letters, so it may have 1 to 4 units, each a string; checkUnits then
            // checks that they spell the word.
            if (!units.isArray() || list.isEmpty() || list.size() > word.word.size()
                || !std::all_of(list.begin(), list.end(), [](const QJsonValue &unit) { return unit.isString(); }))
                return refuse(QStringLiteral("De klanken bij '%1' in thema.json moeten een lijst van klanken zijn, "
                                             "zoals [\"m\", \"aa\", \"n\"].")
                                  .arg(word.word));
            QStringList read;
            for (const QJsonValue &unit : list)
                read << unit.toString();
            if (std::optional<QString> problem = checkUnits(read, word.word))
                return refuse(*problem);
            word.units = read;
        }
        // A word joins the plan only after all its fields have passed.
        plan.words.append(word);
    }
    return plan;
}

std::optional<QString> Reading::checkNames(const Plan &plan) const
{
    // thema.json itself is the one entry allowed without being named by a word.
    QSet<QString> named{kJsonName};
    for (const WordPlan &word : plan.words) {
        // A folder entry, or thema.json, never counts as a named file.
        const auto present = [this](const QString &name) {
            return name != kJsonName && m_entries.contains(name) && !m_entries.value(name).folder;
        };
        if (!(m_draft && word.picture.isEmpty()) && !present(word.picture))
            return QStringLiteral("Het plaatje %1 van '%2' staat niet in het bestand.")
                .arg(shown(word.picture), word.word);
        if (!word.sound.isEmpty() && !present(word.sound))
            return QStringLiteral("Het geluid %1 van '%2' staat niet in het bestand.")
                .arg(shown(word.sound), word.word);
        if (!word.voice.isEmpty() && !present(word.voice))
            return QStringLiteral("De stem %1 van '%2' staat niet in het bestand.").arg(shown(word.voice), word.word);
        if (!word.picture.isEmpty())
            named.insert(word.picture);
        if (!word.sound.isEmpty())
            named.insert(word.sound);
        if (!word.voice.isEmpty())
            named.insert(word.voice);
    }
    // Folders are allowed only as the folders of named files.
    QSet<QString> folders;
    for (const QString &name : named) {
        // "plaatjes/dier/kat.png" allows the folders "plaatjes/" and "plaatjes/dier/".
        for (qsizetype slash = name.indexOf(u'/'); slash >= 0; slash = name.indexOf(u'/', slash + 1))
            folders.insert(name.left(slash + 1));
    }
    // In the archive's order, so that the same file always gets the same
    // message.
    for (const QString &name : m_order) {
        // Every entry must be a named file or a folder on the path of one; anything else refuses
        // the whole theme.
        const bool allowed = m_entries.value(name).folder ? folders.contains(name) : named.contains(name);
        if (!allowed)
            return QStringLiteral("Dit spelthema heeft het onderdeel %1, dat thema.json niet noemt; dat mag niet.")
                .arg(shown(name));
    }
    return std::nullopt;
}

std::optional<QString> Reading::readWords(Plan &plan, Depth depth)
{
    // A recording or voice that thema.json names (none when the name is
    // empty), read and checked.
    const auto readSoundEntry = [this](const QString &name, const QString &subject,
                                       std::optional<Clip> &into) -> std::optional<QString> {
        if (name.isEmpty())
            return std::nullopt;
        Checked<QByteArray> bytes = readEntry(name, kMaxEntryBytes);
        if (!bytes)
            return bytes.reason();
        // readSound checks the bytes and gives the refusal its subject, such as "Het geluid van
        // 'maan'".
        Checked<Clip> sound = readSound(bytes.value(), subject);
        if (!sound)
            return sound.reason();
        into = std::move(sound).value();
        return std::nullopt;
    };
    // Only PNG and JPEG pictures are accepted, in both loops.
    const QList<ImageKind> allowed{ImageKind::Png, ImageKind::Jpeg};
    // First every picture's header, and the work of decoding them together,
    // so that a theme too slow to read is refused before anything is
    // decoded. A picture that several words name counts once.
    QSet<QString> inspected;
    qint64 work = 0;
    for (const WordPlan &word : plan.words) {
        if (word.picture.isEmpty())
            continue;  // a draft's word without a picture yet (see readPlan)
        if (inspected.contains(word.picture))
            continue;
        inspected.insert(word.picture);
        // These bytes are dropped after their header is checked; the second loop reads the entry
        // again only when it decodes.
        Checked<QByteArray> pictureBytes = readEntry(word.picture, kMaxEntryBytes);
        if (!pictureBytes)
            return pictureBytes.reason();
        qint64 pictureWork = 0;
        if (std::optional<QString> problem =
                inspectPicture(pictureBytes.value(), allowed, subjectOf(word), nullptr, &pictureWork))
            return problem;
        work += pictureWork;
        // Checked after each picture, so the theme is refused as soon as the sum passes the limit.
        if (work > kMaxThemeDecodeWork) {
            return QStringLiteral("De plaatjes van dit spelthema zijn samen zo groot dat het lezen te lang zou duren. "
                                  "Maak de plaatjes kleiner: %1 beeldpunten breed of hoog is genoeg.")
                .arg(kMaxPictureSide);
        }
    }
    // Then word by word: the picture decoded (once however many words name
    // it), the recording and the voice.
    QHash<QString, OwnPicture> pictures;
    for (const WordPlan &word : plan.words) {
        // A picture already being decoded is not interrupted; the flag is seen before the next
        // word.
        if (stopped())
            return kStoppedReason;
        OwnWord own;
        own.word = word.word;
        own.star = word.star;
        // Kept only where they differ from the program's own split (as the
        // writer keeps them), so a theme reads back as it was written.
        if (word.units && *word.units != klanken::splitWord(word.word))
            own.units = word.units;
        // Headers leaves own.picture empty, but the sounds below are still read.
        if (depth == Depth::Full && !word.picture.isEmpty()) {
            if (!pictures.contains(word.picture)) {
                Checked<QByteArray> pictureBytes = readEntry(word.picture, kMaxEntryBytes);
                if (!pictureBytes)
                    return pictureBytes.reason();
                Checked<OwnPicture> picture = readPicture(pictureBytes.value(), allowed, subjectOf(word));
                if (!picture)
                    return picture.reason();
                pictures.insert(word.picture, std::move(picture).value());
            }
            // Words that name one picture all get the picture decoded once.
            own.picture = pictures.value(word.picture);
        }
        if (std::optional<QString> problem =
                readSoundEntry(word.sound, QStringLiteral("Het geluid van '%1'").arg(word.word), own.sound))
            return problem;
        if (std::optional<QString> problem =
                readSoundEntry(word.voice, QStringLiteral("De stem van '%1'").arg(word.word), own.voice))
            return problem;
        // Words are added in thema.json's order.
        plan.theme.words.append(std::move(own));
    }
    return std::nullopt;
}

// The steps depend on their order: listEntries needs the open archive, readPlan needs the entries,
// and readWords relies on checkNames having proved every named entry present.
Checked<Plan> readChecked(const QByteArray &bytes, Depth depth, bool draft = false,
                          const std::atomic<bool> *stop = nullptr)
{
    Reading reading(bytes, draft);
    reading.stop = stop;
    if (std::optional<QString> problem = reading.openArchive())
        return Checked<Plan>::refused(*problem);
    if (std::optional<QString> problem = reading.listEntries())
        return Checked<Plan>::refused(*problem);
    Checked<Plan> plan = reading.readPlan();
    if (!plan)
        return plan;
    if (std::optional<QString> problem = reading.checkNames(plan.value()))
        return Checked<Plan>::refused(*problem);
    if (std::optional<QString> problem = reading.readWords(plan.value(), depth))
        return Checked<Plan>::refused(*problem);
    // On success, plan.theme holds the name, colour and every checked word.
    return plan;
}

}  // namespace

Checked<OwnTheme> readTheme(const QByteArray &bytes, const std::atomic<bool> *stop)
{
    // Not a draft, so a word without a picture is refused.
    Checked<Plan> plan = readChecked(bytes, Depth::Full, false, stop);
    if (!plan)
        return Checked<OwnTheme>::refused(plan.reason());
    return std::move(plan.value().theme);
}

Checked<QString> inspectTheme(const QByteArray &bytes)
{
    // Headers depth and no stop flag: the name comes back after every check except decoding
    // pixels.
    Checked<Plan> plan = readChecked(bytes, Depth::Headers);
    if (!plan)
        return Checked<QString>::refused(plan.reason());
    return plan.value().theme.name;
}

Checked<OwnTheme> readDraft(const QByteArray &bytes, const std::atomic<bool> *stop)
{
    Checked<Plan> plan = readChecked(bytes, Depth::Full, true, stop);
    if (!plan)
        return Checked<OwnTheme>::refused(plan.reason());
    return std::move(plan.value().theme);
}

Checked<DraftSummary> inspectDraft(const QByteArray &bytes)
{
    Checked<Plan> plan = readChecked(bytes, Depth::Headers, true);
    if (!plan)
        return Checked<DraftSummary>::refused(plan.reason());
    // Counts the words whose picture thema.json left out, which only a draft allows.
    DraftSummary summary{plan.value().theme.name, 0};
    for (const WordPlan &word : plan.value().words)
        summary.wordsWithoutPicture += word.picture.isEmpty() ? 1 : 0;
    return summary;
}

Checked<QByteArray> readThemeFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Checked<QByteArray>::refused(QStringLiteral("Dit bestand bestaat niet (meer)."));
    if (!info.isFile())
        return Checked<QByteArray>::refused(QStringLiteral("Dit is geen gewoon bestand."));
    if (info.size() > kMaxFileBytes)
        return Checked<QByteArray>::refused(tooLargeFile(info.size()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Checked<QByteArray>::refused(QStringLiteral("Dit bestand kan niet worden geopend."));
    // The file may have grown since it was measured.
    QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        return Checked<QByteArray>::refused(tooLargeFile(qMax<qint64>(file.size(), bytes.size())));
    if (file.error() != QFileDevice::NoError)
        return Checked<QByteArray>::refused(QStringLiteral("Dit bestand kan niet worden gelezen."));
    return bytes;
}

}  // namespace tobbelwerk
