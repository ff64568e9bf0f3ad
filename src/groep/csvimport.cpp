#include "csvimport.h"

#include "limits.h"
#include "signs.h"

#include <QStringDecoder>

namespace tobbelwerk::groep {

namespace {

// Windows-1252 at 0x80..0x9F (Latin-1 elsewhere); 0 where the code page
// leaves a byte undefined.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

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

struct Row {
    int line = 0;
    QStringList fields;
};

// Splits the text into rows of fields; quoted fields ("...", with "" for a
// quote) may hold the separator. Empty lines are skipped.
Checked<QList<Row>> splitRows(const QString &text)
{
    QList<Row> rows;
    QChar separator;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // One line.
        const int startLine = line;
        qsizetype end = i;
        bool inQuotes = false;
        while (end < n && (inQuotes || (text[end] != u'\n' && text[end] != u'\r'))) {
            if (text[end] == u'"')
                inQuotes = !inQuotes;
            else if (text[end] == u'\n')
                return Checked<QList<Row>>::refused(
                    lineReason(startLine, QStringLiteral("een aanhalingsteken wordt niet gesloten.")));
            ++end;
        }
        if (inQuotes)
            return Checked<QList<Row>>::refused(
                lineReason(startLine, QStringLiteral("een aanhalingsteken wordt niet gesloten.")));
        const QStringView raw = QStringView(text).mid(i, end - i);
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        i = end + 1;
        ++line;
        if (raw.trimmed().isEmpty())
            continue;
        if (line > kMaxImportLines + 1)
            return Checked<QList<Row>>::refused(
                QStringLiteral("Het bestand heeft meer dan %1 regels; dit is geen lijst van een groep.")
                    .arg(kMaxImportLines));
        // A name holds neither, so a ";" anywhere makes it the separator.
        if (separator.isNull())
            separator = text.contains(u';') ? u';' : u',';
        Row row;
        row.line = startLine;
        QString field;
        bool quoted = false;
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
        while (row.fields.size() > 1 && row.fields.last().isEmpty())
            row.fields.removeLast();
        rows.append(row);
    }
    return rows;
}

}  // namespace

QString decodeCsvText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    return fromCp1252(bytes);
}

Checked<QList<Child>> readClassCsv(const QByteArray &bytes, const ClassList &existing)
{
    using Result = Checked<QList<Child>>;
    if (bytes.size() > kMaxImportBytes)
        return Result::refused(QStringLiteral("Het bestand is te groot voor een lijst van een groep (hoogstens %1 kB).")
                                   .arg(kMaxImportBytes / 1024));
    if (bytes.contains('\0'))
        return Result::refused(QStringLiteral("Dit is geen CSV-bestand; bewaar de lijst als CSV (UTF-8 of Windows)."));
    Checked<QList<Row>> rows = splitRows(decodeCsvText(bytes));
    if (!rows)
        return Result::refused(rows.reason());

    // Signs the file gives are kept for their children: none is proposed to
    // a child on an earlier line.
    QStringList reserved;
    for (const Row &row : rows.value())
        reserved << row.fields.value(1).toLower();

    ClassList grown = existing;
    QList<Child> added;
    bool first = true;
    for (const Row &row : rows.value()) {
        if (first && row.fields.value(0).compare(QStringLiteral("naam"), Qt::CaseInsensitive) == 0) {
            first = false;
            continue;  // the header
        }
        first = false;
        if (row.fields.size() > 3)
            return Result::refused(
                lineReason(row.line, QStringLiteral("er zijn meer dan drie kolommen (naam;plaatje;nummer).")));
        if (row.fields.value(0).contains(QChar::ReplacementCharacter))
            return Result::refused(
                lineReason(row.line, QStringLiteral("de naam heeft een teken dat niet te lezen is.")));
        Child child;
        child.name = row.fields.value(0);
        child.sign = row.fields.value(1).toLower();
        child.number = row.fields.value(2);
        if (!child.sign.isEmpty() && !isSign(child.sign))
            return Result::refused(
                lineReason(row.line, QStringLiteral("er is geen plaatje dat %1 heet.").arg(row.fields.value(1))));
        if (child.sign.isEmpty()) {
            if (const std::optional<QString> proposed = proposeSign(grown.takenSigns() + reserved))
                child.sign = *proposed;
        }
        if (QString reason = grown.add(child); !reason.isEmpty()) {
            reason[0] = reason[0].toLower();
            return Result::refused(lineReason(row.line, reason));
        }
        added.append(grown.children().last());
    }
    if (added.isEmpty())
        return Result::refused(QStringLiteral("Het bestand bevat geen kinderen."));
    return added;
}

}  // namespace tobbelwerk::groep
