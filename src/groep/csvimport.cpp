/*
 * Turns the bytes of a spreadsheet's CSV file into the children it adds to a class. readClassCsv
 * runs the steps in order: size and NUL checks, decodeCsvText choosing UTF-8 or Windows-1252,
 * splitRows cutting the text into numbered rows, and headerColumns finding the columns. Each row
 * is then checked against the file's other rows and against the existing ClassList. A copy of that
 * list takes the new children one by one through ClassList::add, so the class's own rules judge
 * them. The first refusal ends the import with its line number, and nothing is returned.
 */
#include "csvimport.h"

#include "limits.h"
#include "signs.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace tobbelwerk::groep {

namespace {

// Windows-1252 at 0x80..0x9F (Latin-1 elsewhere); 0 where the code page
// leaves a byte undefined.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Maps each byte to one character. Bytes 0x80..0x9F go through the table; every other byte becomes
// the code point of the same value. A byte the table leaves at 0 becomes U+FFFD, which
// readClassCsv refuses when it lands in a name.
QString fromCp1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 0x80 && b < 0xA0)
            text += kCp1252High[b - 0x80] ? QChar(kCp1252High[b - 0x80]) : QChar(QChar::ReplacementCharacter);
        else
            text += QChar(b);
    }
    return text;
}

QString lineReason(int line, const QString &reason)
{
    return QStringLiteral("Regel %1: %2").arg(line).arg(reason);
}

// One non-empty line of the file: its trimmed fields and the line number an editor shows for it.
struct Row {
    int line = 0;
    QStringList fields;
};

// Splits the text into rows of fields; quoted fields ("...", with "" for a
// quote) may hold the separator. Line ends are LF, CR LF or CR; the line
// numbers are the ones an editor shows. Rows with nothing in them (an empty
// line, ";;") are skipped.
Checked<QList<Row>> splitRows(const QString &text)
{
    QList<Row> rows;
    // A name holds none of them, so a ";" anywhere makes it the separator,
    // then a tab, then ",".
    const QChar separator = text.contains(u';') ? u';' : text.contains(u'\t') ? u'\t' : u',';
    // Counts one per physical line, and CR LF is one line end, so the numbers match an editor's.
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const int startLine = line;
        qsizetype end = i;
        bool inQuotes = false;
        // Finds the end of this line, where a quote toggles inQuotes. A LF reached inside quotes
        // is refused, so a row never spans lines and each row keeps its own line number.
        while (end < n && (inQuotes || (text[end] != u'\n' && text[end] != u'\r'))) {
            if (text[end] == u'"')
                inQuotes = !inQuotes;
            else if (text[end] == u'\n')
                return Checked<QList<Row>>::refused(
                    lineReason(startLine, QStringLiteral("een aanhalingsteken wordt niet gesloten.")));
            ++end;
        }
        // Quotes still open at the end of the text.
        if (inQuotes)
            return Checked<QList<Row>>::refused(
                lineReason(startLine, QStringLiteral("een aanhalingsteken wordt niet gesloten.")));
        const QStringView raw = QStringView(text).mid(i, end - i);
        // Steps over the LF of a CR LF pair, so the pair counts as one line end and the LF does
        // not start an empty row.
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        i = end + 1;
        ++line;
        // line is now one past the line just read. The check therefore lets kMaxImportLines lines
        // through, blank ones included, and refuses at the next one.
        if (line > kMaxImportLines + 1)
            return Checked<QList<Row>>::refused(
                QStringLiteral("Het bestand heeft meer dan %1 regels; dit is geen lijst van een groep.")
                    .arg(kMaxImportLines));
        Row row;
        row.line = startLine;
        QString field;
        bool quoted = false;
        // Splits on the separator outside quotes. Inside quotes a doubled quote is one literal
        // quote, so "a""b" gives a"b. Any other quote only toggles quoting and is dropped.
        for (qsizetype k = 0; k < raw.size(); ++k) {
            const QChar c = raw[k];
            if (c == u'"') {
                if (quoted && k + 1 < raw.size() && raw[k + 1] == u'"') {
                    field += u'"';
                    ++k;
                } else {
                    quoted = !quoted;
                }
            } else if (c == separator && !quoted) {
                row.fields << field.trimmed();
                field.clear();
            } else {
                field += c;
            }
        }
        row.fields << field.trimmed();
        // Trailing empty fields are dropped, so "Anna;;" becomes just ["Anna"] and ";;" is no row
        // at all. Leading empty fields stay, so ";hond" keeps its empty name and is refused later.
        while (!row.fields.isEmpty() && row.fields.last().isEmpty())
            row.fields.removeLast();
        if (!row.fields.isEmpty())
            rows.append(row);
    }
    return rows;
}

// Where each column is; -1 when the file has none.
struct Columns {
    // Without a header row the columns are name, sign and number in that order, as in
    // "naam;plaatje;nummer".
    int name = 0;
    int sign = 1;
    int number = 2;
    bool header = false;
};

// The header row's columns, when the first row is one: a row with any of
// the names a spreadsheet gives these columns. A list's own name column
// wins over a first name column ("roepnaam" over "voornaam").
std::optional<Columns> headerColumns(const QStringList &fields)
{
    static const QStringList nameHeaders = {
        QStringLiteral("roepnaam"), QStringLiteral("naam"),       QStringLiteral("voornaam"),
        QStringLiteral("namen"),    QStringLiteral("kind"),       QStringLiteral("kinderen"),
        QStringLiteral("leerling"), QStringLiteral("leerlingen"),
    };
    static const QStringList numberHeaders = {QStringLiteral("leerlingnummer"), QStringLiteral("nummer"),
                                              QStringLiteral("leerlingnr"), QStringLiteral("nr")};
    static const QStringList signHeaders = {QStringLiteral("plaatje"), QStringLiteral("plaatjes")};
    QStringList lower;
    for (const QString &field : fields)
        lower << field.toLower().remove(QChar(0xFEFF)).simplified();
    // Returns the column of the first name, in the list's order, that the row has. So "roepnaam"
    // wins over "voornaam" even when voornaam is the earlier column.
    const auto find = [&lower](const QStringList &names) {
        for (const QString &name : names) {
            if (const qsizetype at = lower.indexOf(name); at >= 0)
                return int(at);
        }
        return -1;
    };
    Columns columns{find(nameHeaders), find(signHeaders), find(numberHeaders), true};
    // A first row with none of the known names is data, e.g. "Anna;hond", and the positional
    // columns stay in force.
    if (columns.name < 0 && columns.sign < 0 && columns.number < 0)
        return std::nullopt;
    return columns;
}

bool isInvisible(char32_t c)
{
    // Fillers and default-ignorable characters that are letters or marks by
    // their category, and so pass the name rule, yet draw nothing.
    static constexpr std::pair<char32_t, char32_t> ranges[] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180F},
        {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F}, {0x2800, 0x2800}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto &[first, last] : ranges) {
        if (c >= first && c <= last)
            return true;
    }
    // Beyond the listed ranges, any format, control, unassigned, private-use or surrogate code
    // point also counts as invisible.
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Format || category == QChar::Other_Control || category == QChar::Other_NotAssigned
           || category == QChar::Other_PrivateUse || category == QChar::Other_Surrogate;
}

}  // namespace

// Composes first, so "Zoë" typed with a combining diaeresis and "ZOË" with the precomposed letter
// give one key. Case folding then removes the capitals.
QString nameKey(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

QString unsafeNameReason(const QString &name)
{
    constexpr int kMaxMarksOnALetter = 2;
    bool latin = false;
    bool cyrillic = false;
    bool greek = false;
    int marks = 0;
    // Marks are counted as typed (decomposed): "á" with two more is three.
    for (const char32_t c : name.normalized(QString::NormalizationForm_D).toUcs4()) {
        if (isInvisible(c))
            return QStringLiteral("de naam heeft een teken dat niet te zien is.");
        // Counts the marks since the last non-mark. Any other character resets the count, so two
        // marks on each of several letters is fine.
        if (QChar::isMark(c)) {
            if (++marks > kMaxMarksOnALetter)
                return QStringLiteral("de naam heeft een letter met meer dan %1 tekens erop of eronder.")
                    .arg(kMaxMarksOnALetter);
            continue;
        }
        marks = 0;
        // Only Latin, Cyrillic and Greek are tracked. Digits, spaces and other scripts set no
        // flag, so "Anna 2" counts as Latin only.
        switch (QChar::script(c)) {
        case QChar::Script_Latin:
            latin = true;
            break;
        case QChar::Script_Cyrillic:
            cyrillic = true;
            break;
        case QChar::Script_Greek:
            greek = true;
            break;
        default:
            break;
        }
    }
    // Two or more of the three flags trigger the refusal. For example, "Anna" with a Cyrillic а
    // sets Latin and Cyrillic, and the reason names both alphabets joined by "en".
    if (int(latin) + int(cyrillic) + int(greek) > 1) {
        QStringList alphabets;
        if (latin)
            alphabets << QStringLiteral("Latijnse");
        if (cyrillic)
            alphabets << QStringLiteral("Cyrillische");
        if (greek)
            alphabets << QStringLiteral("Griekse");
        return QStringLiteral("de naam %1 mengt %2 letters, zodat hij op een andere naam kan lijken; typ de naam "
                              "opnieuw.")
            .arg(name, alphabets.join(QStringLiteral(" en ")));
    }
    return {};
}

Checked<QString> decodeCsvText(const QByteArray &bytes)
{
    // A leading byte order mark is sliced off the view that the checks and the UTF-8 decoding use.
    // It also marks the file as UTF-8 from the start.
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArrayView view = bom ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    // Line by line, so that a bad byte is reported with its line: UTF-8 and
    // 1252 alike never have a line feed inside a character.
    int firstBadLine = 0;
    bool utf8Accents = bom;
    int line = 1;
    // After a final LF the loop runs once more and checks an empty last part. Line numbers here
    // count LFs only.
    for (qsizetype start = 0; start <= view.size();) {
        qsizetype end = view.indexOf('\n', start);
        if (end < 0)
            end = view.size();
        const QByteArrayView part = view.sliced(start, end - start);
        // Only lines with a byte of 0x80 or more are tried. A pure ASCII line reads the same in
        // both encodings and says nothing about which one the file uses.
        if (std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            // A fresh stateless decoder for each line, so an error on one line does not carry into
            // the next.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = utf8.decode(part);
            if (utf8.hasError()) {
                if (firstBadLine == 0)
                    firstBadLine = line;
            } else {
                utf8Accents = true;
            }
        }
        ++line;
        start = end + 1;
    }
    // Every tried line was valid UTF-8, so the whole view, without the byte order mark, is decoded
    // as UTF-8.
    if (firstBadLine == 0) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return QString(utf8.decode(view));
    }
    // Some line read as UTF-8 with accents, or the file has a byte order mark, while another line
    // did not decode. Such a mixed file is refused.
    if (utf8Accents)
        return Checked<QString>::refused(
            lineReason(firstBadLine, QStringLiteral("het bestand is UTF-8, maar hier staat een teken dat geen UTF-8 "
                                                    "is. Bewaar de lijst opnieuw als CSV (UTF-8).")));
    // No line read as UTF-8, so all the bytes go through Windows-1252. A file with a byte order
    // mark never gets here, since bom sets utf8Accents.
    return fromCp1252(bytes);
}

Checked<ClassImport> readClassCsv(const QByteArray &bytes, const ClassList &existing)
{
    using Result = Checked<ClassImport>;
    // Checked on the raw bytes before any decoding. importClass in groepcommand.cpp reads at most
    // one byte more than the limit, which is enough to land here.
    if (bytes.size() > kMaxImportBytes)
        return Result::refused(QStringLiteral("Het bestand is te groot voor een lijst van een groep (hoogstens %1 kB).")
                                   .arg(kMaxImportBytes / 1024));
    // A NUL byte means the file is neither of the two accepted text encodings (UTF-16 text has
    // them, for one), so it is refused before decoding.
    if (bytes.contains('\0'))
        return Result::refused(QStringLiteral("Dit is geen CSV-bestand; bewaar de lijst als CSV (UTF-8 of Windows)."));
    const Checked<QString> text = decodeCsvText(bytes);
    if (!text)
        return Result::refused(text.reason());
    Checked<QList<Row>> split = splitRows(text.value());
    if (!split)
        return Result::refused(split.reason());
    QList<Row> rows = std::move(split).value();

    Columns columns;
    if (!rows.isEmpty()) {
        // A header row is removed from the rows. A header without a name column is refused, since
        // every child needs a name.
        if (const std::optional<Columns> header = headerColumns(rows.first().fields)) {
            if (header->name < 0)
                return Result::refused(lineReason(
                    rows.first().line, QStringLiteral("er is geen kolom met de naam (naam, voornaam of roepnaam).")));
            columns = *header;
            rows.removeFirst();
        }
    }

    struct NewRow {
        int line;
        Child child;
    };
    QList<NewRow> fresh;
    QHash<QString, std::pair<int, QString>> nameLines;  // by nameKey: its line, as written there
    QHash<QString, int> numberLines;                    // the line a pupil number is on
    QHash<QString, int> matchedLines;                   // by existing child's id: the row that is her
    ClassImport result;
    for (const Row &row : rows) {
        // Without a header a fourth column cannot be placed, so it is refused. With a header,
        // extra columns are left alone.
        if (!columns.header && row.fields.size() > 3)
            return Result::refused(
                lineReason(row.line, QStringLiteral("er zijn meer dan drie kolommen (naam;plaatje;nummer).")));
        const QString rawName = row.fields.value(columns.name);
        // U+FFFD here comes, for example, from a Windows-1252 byte that the code page leaves
        // undefined.
        if (rawName.contains(QChar::ReplacementCharacter))
            return Result::refused(
                lineReason(row.line, QStringLiteral("de naam heeft een teken dat niet te lezen is.")));
        Child child;
        // Composed before cleaning, so names are kept in NFC.
        child.name = cleanName(rawName.normalized(QString::NormalizationForm_C));
        child.sign = columns.sign >= 0 ? row.fields.value(columns.sign).toLower() : QString();
        child.number = columns.number >= 0 ? row.fields.value(columns.number) : QString();
        if (child.name.isEmpty() && child.sign.isEmpty() && child.number.isEmpty())
            continue;  // a row with only columns this import leaves alone
        // A sign or a number without a name is refused rather than skipped.
        if (child.name.isEmpty())
            return Result::refused(lineReason(row.line, QStringLiteral("er staat geen naam.")));
        if (const QString reason = unsafeNameReason(child.name); !reason.isEmpty())
            return Result::refused(lineReason(row.line, reason));

        const QString key = nameKey(child.name);
        if (const auto it = nameLines.constFind(key); it != nameLines.constEnd())
            return Result::refused(
                lineReason(row.line, QStringLiteral("%1 staat al op regel %2.").arg(it->second).arg(it->first)));
        nameLines.insert(key, {row.line, child.name});
        // Pupil numbers are compared as written, with no case folding. Empty numbers are never
        // duplicates.
        if (!child.number.isEmpty()) {
            if (const auto it = numberLines.constFind(child.number); it != numberLines.constEnd())
                return Result::refused(lineReason(
                    row.line,
                    QStringLiteral("het leerlingnummer %1 staat al op regel %2.").arg(child.number).arg(*it)));
            numberLines.insert(child.number, row.line);
        }

        const Child *byName = nullptr;
        const Child *byNumber = nullptr;
        // Checks every existing child, because the name and the number may point to different
        // children.
        for (const Child &known : existing.children()) {
            if (nameKey(known.name) == key)
                byName = &known;
            if (!child.number.isEmpty() && known.number == child.number)
                byNumber = &known;
        }
        // A row whose name belongs to one child and whose number to another fits neither of them,
        // so it is refused rather than guessed.
        if (byName && byNumber && byName != byNumber)
            return Result::refused(
                lineReason(row.line, QStringLiteral("de naam is van %1, maar het leerlingnummer van %2.")
                                         .arg(byName->name, byNumber->name)));
        // A known child is counted, not changed: her sign and number in the file are not applied.
        // matchedLines stops two rows, say one matching by name and one by number, from both being
        // the same child.
        if (const Child *known = byName ? byName : byNumber) {
            if (const auto it = matchedLines.constFind(known->id); it != matchedLines.constEnd())
                return Result::refused(
                    lineReason(row.line, QStringLiteral("%1 staat al op regel %2.").arg(known->name).arg(*it)));
            matchedLines.insert(known->id, row.line);
            ++result.alreadyInClass;
            continue;
        }
        fresh.append({row.line, child});
    }

    // Signs the file gives are kept for their children: none is proposed to
    // a child on an earlier line.
    QStringList reserved;
    for (const NewRow &row : fresh)
        reserved << row.child.sign;
    // A copy of the class: each new child is added to it in turn. Each add judges the child
    // against the class and the earlier rows, and `existing` is left as it was.
    ClassList grown = existing;
    for (NewRow &row : fresh) {
        // Sign names are checked only here, after every row has passed the name and number checks,
        // so those errors are reported first.
        if (!row.child.sign.isEmpty() && !isSign(row.child.sign))
            return Result::refused(
                lineReason(row.line, QStringLiteral("er is geen plaatje dat %1 heet.").arg(row.child.sign)));
        if (row.child.sign.isEmpty()) {
            // When no sign is free besides the reserved ones, the sign stays empty and add's own
            // rule for an empty sign applies.
            if (const std::optional<QString> proposed = proposeSign(grown.takenSigns() + reserved))
                row.child.sign = *proposed;
        }
        if (QString reason = grown.add(row.child); !reason.isEmpty()) {
            // add's reason is a sentence that starts with a capital, and lower-cased it reads on
            // after "Regel n: ". The reason is non-empty here, so reason[0] exists.
            reason[0] = reason[0].toLower();
            return Result::refused(lineReason(row.line, reason));
        }
        // Reports the child as the list holds her after add, taken as its last entry.
        result.added.append(grown.children().last());
    }
    // The file gave nothing at all: it was empty, held a header alone, or held only skipped rows.
    if (result.added.isEmpty() && result.alreadyInClass == 0)
        return Result::refused(QStringLiteral("Het bestand bevat geen kinderen."));
    return result;
}

// Picks one of three wordings with singular or plural forms. For example, added 0 and already 1
// gives "Er is niemand toegevoegd: het kind stond al in de groep."
QString importSummary(const ClassImport &import)
{
    const qsizetype added = import.added.size();
    const int already = import.alreadyInClass;
    if (already == 0)
        return added == 1 ? QStringLiteral("Er is 1 kind toegevoegd.")
                          : QStringLiteral("Er zijn %1 kinderen toegevoegd.").arg(added);
    if (added == 0)
        return already == 1
                   ? QStringLiteral("Er is niemand toegevoegd: het kind stond al in de groep.")
                   : QStringLiteral("Er is niemand toegevoegd: alle %1 kinderen stonden al in de groep.").arg(already);
    return QStringLiteral("%1 %2 toegevoegd; %3 %4 al in de groep.")
        .arg(added)
        .arg(added == 1 ? QStringLiteral("kind") : QStringLiteral("kinderen"))
        .arg(already)
        .arg(already == 1 ? QStringLiteral("stond") : QStringLiteral("stonden"));
}

}  // namespace tobbelwerk::groep
