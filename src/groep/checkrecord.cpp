/*
 * Turns a CheckRecord into one tab-separated line of a results file and back. It also holds the
 * field escaping and timestamp reading that the other line files share. encodeRecordLine writes
 * the version, a hex id, the time with its offset, then the computer, an e/i theme kind, theme,
 * word, answer, right flag, attempt, milliseconds and listened flag, and for any exercise but
 * schrijven its name; each text passes keepable and escapeField first. decodeRecordLine splits on
 * tabs and accepts 12 or 13 fields. It refuses the whole line when any field breaks its rule, so a
 * torn or foreign line never yields a half-filled record.
 */
#include "checkrecord.h"

#include "limits.h"

#include <QList>
#include <QRandomGenerator>

#include <algorithm>

namespace tobbelwerk::groep {

namespace {

// The format's version, the first field of every line.
constexpr char kVersion[] = "1";
// Twelve fields; a thirteenth, the exercise, was added later and is
// optional (a line without it is of the word exercise).
constexpr int kFieldCount = 13;
constexpr int kOldFieldCount = 12;
constexpr int kMaxExerciseLength = 20;

// Parses a field of decimal digits only (no sign, no spaces) that lies within [min, max]. The
// 12-digit cap keeps the value below 10^12, so the loop cannot overflow qint64. For example "0042"
// gives 42, while "", "4 2" and "-1" give nothing.
std::optional<qint64> number(QByteArrayView field, qint64 min, qint64 max)
{
    if (field.isEmpty() || field.size() > 12)
        return std::nullopt;
    qint64 value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

// Only the exact bytes "1" and "0" are flags; "true", " 1" or "01" give nothing, and
// decodeRecordLine then drops the line.
std::optional<bool> flag(QByteArrayView field)
{
    if (field == "1")
        return true;
    if (field == "0")
        return false;
    return std::nullopt;
}

// True when any character is a control or format character. decodeRecordLine refuses text fields
// holding one, matching the characters keepable replaces on writing.
bool hasControl(const QString &text)
{
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

// A field as it may be kept: no control characters, at most `maxLength`
// characters. What the program writes it can always read back.
QString keepable(const QString &text, int maxLength)
{
    // The text is cut first and its characters replaced in place, so the result never exceeds
    // maxLength. A tab or line end is a control character and becomes a space here, so within
    // record lines escapeField only has backslashes left to escape.
    QString kept = text.left(maxLength);
    for (QChar &c : kept) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    }
    return kept;
}

}  // namespace

bool isExerciseName(const QString &name)
{
    // Empty names and names over 20 characters fail, and so do capitals, digits and accented
    // letters, because only u'a'..u'z' pass.
    if (name.isEmpty() || name.size() > kMaxExerciseLength)
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

quint64 newRecordId()
{
    quint64 id = 0;
    // Zero is what decodeRecordLine refuses and what encodeRecordLine reads as "no id yet", so the
    // generator is asked again until it gives anything else.
    while (id == 0)
        id = QRandomGenerator::system()->generate64();
    return id;
}

QByteArray escapeField(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<QString> unescapeField(QByteArrayView field)
{
    // Fast path: a field without a backslash is taken as it is, but it is still refused when it is
    // not valid UTF-8.
    if (!field.contains('\\'))
        return field.isValidUtf8() ? std::optional<QString>(QString::fromUtf8(field)) : std::nullopt;
    QByteArray raw;
    raw.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '\\') {
            raw += c;
            continue;
        }
        // A backslash as the last byte has nothing to escape, so the field is refused, as is any
        // escape other than the four that escapeField writes.
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\':
            raw += '\\';
            break;
        case 't':
            raw += '\t';
            break;
        case 'n':
            raw += '\n';
            break;
        case 'r':
            raw += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    // UTF-8 validity is checked once, on all unescaped bytes together.
    if (!raw.isValidUtf8())
        return std::nullopt;
    return QString::fromUtf8(raw);
}

QDateTime parseTimestamp(QByteArrayView text)
{
    // "2026-03-02T09:15:30.250+01:00" or "...250Z", as written by
    // QDateTime::toString(Qt::ISODateWithMs); read by hand, many times
    // faster than the general ISO 8601 parser, which the overview of a
    // class would wait for.
    auto digits = [&text](qsizetype at, qsizetype count) {
        // Reads `count` digits starting at `at` and returns -1 for a missing or non-digit byte. A
        // -1 in a date or time part later fails QDate::isValid or QTime::isValid, so it needs no
        // check of its own.
        int value = 0;
        for (qsizetype i = at; i < at + count; ++i) {
            if (i >= text.size() || text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // The separators sit at fixed positions. The text is 24 bytes long for the Z form and 29 for
    // the ±hh:mm form; anything else, such as a time without milliseconds, gives an invalid
    // QDateTime.
    if (text.size() < 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':'
        || text[19] != '.')
        return {};
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    const int hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2), ms = digits(20, 3);
    int offset = 0;
    if (text.size() == 24 && text[23] == 'Z') {
        offset = 0;
    } else if (text.size() == 29 && (text[23] == '+' || text[23] == '-') && text[26] == ':') {
        const int oh = digits(24, 2), om = digits(27, 2);
        // Offsets up to 14 hours are accepted: "+01:00" gives 3600 seconds and "-05:30" gives
        // -19800.
        if (oh < 0 || om < 0 || oh > 14 || om > 59)
            return {};
        offset = (text[23] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
    } else {
        return {};
    }
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second, ms))
        return {};
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::OffsetFromUTC, offset);
}

QByteArray encodeRecordLine(const CheckRecord &r)
{
    QByteArray line;
    line.reserve(128);
    line += kVersion;
    line += '\t';
    // Written as hex without leading zeros. decodeRecordLine accepts 1 to 16 hex digits, which
    // covers every nonzero quint64. A record without an id gets a fresh one on each encoding.
    line += QByteArray::number(r.id ? r.id : newRecordId(), 16);
    line += '\t';
    // Local time with its offset from UTC: the day and the hour as they were
    // on that computer, and still one order in time across computers.
    const QDateTime when = r.when.isValid() ? r.when : QDateTime::currentDateTime();
    line += when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODateWithMs).toLatin1();
    line += '\t';
    line += escapeField(keepable(r.computer, kMaxComputerNameLength));
    line += '\t';
    line += r.ownTheme ? 'e' : 'i';
    line += '\t';
    line += escapeField(keepable(r.theme, kMaxThemeNameLength));
    line += '\t';
    line += escapeField(keepable(r.word, kMaxWordLength));
    line += '\t';
    line += escapeField(keepable(r.answer, kMaxAnswerLength));
    line += '\t';
    line += r.right ? '1' : '0';
    line += '\t';
    // Out-of-range counts are clamped rather than refused, so these fields always pass
    // decodeRecordLine's number checks. For example, attempt 0 is written as 1 and a negative time
    // as 0.
    line += QByteArray::number(std::clamp(r.attempt, 1, kMaxAttempt));
    line += '\t';
    line += QByteArray::number(std::clamp<qint64>(r.milliseconds, 0, kMaxMilliseconds));
    line += '\t';
    line += r.listenedAgain ? '1' : '0';
    // The word exercise is written without the thirteenth field, which gives the twelve-field
    // line. A name that fails isExerciseName is left out the same way, so that line reads back as
    // schrijven.
    if (!r.exercise.isEmpty() && r.exercise != exercises::schrijven && isExerciseName(r.exercise)) {
        line += '\t';
        line += r.exercise.toLatin1();
    }
    line += '\n';
    return line;
}

std::optional<CheckRecord> decodeRecordLine(QByteArrayView line, const QString &childId)
{
    if (line.size() > kMaxLineBytes)
        return std::nullopt;
    QByteArrayView fields[kFieldCount];
    int count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == '\t') {
            // A thirteenth tab would need a fourteenth slot, so the line is refused before
            // `fields` can overflow.
            if (count == kFieldCount)
                return std::nullopt;
            fields[count++] = line.sliced(start, i - start);
            start = i + 1;
        }
    }
    if ((count != kFieldCount && count != kOldFieldCount) || fields[0] != kVersion)
        return std::nullopt;

    CheckRecord r;
    r.childId = childId;
    bool ok = false;
    // At most 16 hex digits, so toULongLong cannot overflow. An id of zero is refused because it
    // means no id.
    if (fields[1].isEmpty() || fields[1].size() > 16)
        return std::nullopt;
    r.id = fields[1].toULongLong(&ok, 16);
    if (!ok || r.id == 0)
        return std::nullopt;
    r.when = parseTimestamp(fields[2]);
    // Years outside 2000..2199 are refused as damage.
    if (!r.when.isValid() || r.when.date().year() < 2000 || r.when.date().year() > 2199)
        return std::nullopt;
    const std::optional<QString> computer = unescapeField(fields[3]);
    if (fields[4] != "e" && fields[4] != "i")
        return std::nullopt;
    r.ownTheme = fields[4] == "e";
    const std::optional<QString> theme = unescapeField(fields[5]);
    const std::optional<QString> word = unescapeField(fields[6]);
    const std::optional<QString> answer = unescapeField(fields[7]);
    const std::optional<bool> right = flag(fields[8]);
    const std::optional<qint64> attempt = number(fields[9], 1, kMaxAttempt);
    const std::optional<qint64> ms = number(fields[10], 0, kMaxMilliseconds);
    const std::optional<bool> listened = flag(fields[11]);
    if (!computer || !theme || !word || !answer || !right || !attempt || !ms || !listened)
        return std::nullopt;
    // Theme and word may not be empty, while computer and answer may. Lengths are compared after
    // unescaping, in UTF-16 units, against the same limits that encodeRecordLine cuts to.
    if (computer->size() > kMaxComputerNameLength || hasControl(*computer) || theme->isEmpty()
        || theme->size() > kMaxThemeNameLength || hasControl(*theme) || word->isEmpty() || word->size() > kMaxWordLength
        || hasControl(*word) || answer->size() > kMaxAnswerLength || hasControl(*answer))
        return std::nullopt;
    r.computer = *computer;
    r.theme = *theme;
    r.word = *word;
    r.answer = *answer;
    r.right = *right;
    r.attempt = int(*attempt);
    r.milliseconds = *ms;
    r.listenedAgain = *listened;
    if (count == kFieldCount) {
        // fromLatin1 accepts any byte, and isExerciseName then refuses everything but a..z. An
        // unknown but well-formed name is kept, and a thirteenth field holding "schrijven" is
        // accepted as well.
        const QString exercise = QString::fromLatin1(fields[12]);
        if (!isExerciseName(exercise))
            return std::nullopt;
        r.exercise = exercise;
    }
    return r;
}

}  // namespace tobbelwerk::groep
