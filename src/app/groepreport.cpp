#include "groepreport.h"

#include <QDate>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace tobbelwerk {

using groep::LetterState;

namespace {

// Page geometry in millimetres on A4 portrait (210 x 297, margins 15).
constexpr double kPageWidth = 180.0;
constexpr double kPageHeight = 267.0;
constexpr double kNameColumn = 40.0;
constexpr double kRowHeight = 7.0;

QString dutchDate(QDate day)
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands).toString(day, QStringLiteral("d MMMM yyyy"));
}

// Starts painting in millimetres from the printable area's top-left corner.
bool beginMillimetres(QPainter &painter, QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    if (!painter.begin(&device))
        return false;
    const int dpi = device.logicalDpiX();
    painter.scale(dpi / 25.4, dpi / 25.4);
    return true;
}

// Text in millimetres: the font is scaled from its size in points.
void drawTextMm(QPainter &painter, const QRectF &box, int flags, const QString &text, double points, bool bold = false)
{
    painter.save();
    const double scale = points * 25.4 / 72.0 / 100.0;  // a 100-pixel font drawn at `points`
    painter.translate(box.topLeft());
    painter.scale(scale, scale);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(100);
    font.setBold(bold);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, box.width() / scale, box.height() / scale), flags, text);
    painter.restore();
}

}  // namespace

ClassOverview makeOverview(groep::ClassList list, const QList<groep::CheckRecord> &records)
{
    ClassOverview overview;
    QHash<QString, QList<groep::CheckRecord>> byChild;
    for (const groep::CheckRecord &record : records)
        byChild[record.childId].append(record);
    list.sortByName();
    for (const groep::Child &child : list.children()) {
        const QList<groep::CheckRecord> history = byChild.value(child.id);
        overview.states.insert(child.id, groep::letterStates(history));
        overview.summaries.insert(child.id, groep::summarise(history));
    }
    overview.list = std::move(list);
    return overview;
}

std::optional<ClassOverview> readOverview(const groep::ClassFolder &folder, const std::atomic<bool> &stop,
                                          const std::function<void()> &betweenChildren)
{
    groep::ClassRead read = folder.readClass();
    QList<groep::CheckRecord> records;
    QStringList problems = read.problems;
    for (const groep::Child &child : read.list.children()) {
        if (stop.load())
            return std::nullopt;
        groep::RecordsRead one = folder.readRecords(child);
        records += std::move(one.records);
        problems += one.problems;
        if (betweenChildren)
            betweenChildren();
    }
    if (stop.load())
        return std::nullopt;
    ClassOverview overview = makeOverview(std::move(read.list), records);
    overview.problems = problems;
    return overview;
}

QColor stateColour(LetterState state)
{
    switch (state) {
    case LetterState::NotPractised:
        return QColor(0xe4, 0xe4, 0xe4);
    case LetterState::Practising:
        return QColor(0xf6, 0xb2, 0x3c);
    case LetterState::Mastered:
        return QColor(0x3f, 0xa9, 0x4a);
    }
    return {};
}

QString stateMark(LetterState state)
{
    switch (state) {
    case LetterState::NotPractised:
        return {};
    case LetterState::Practising:
        return QStringLiteral("\u2022");
    case LetterState::Mastered:
        return QStringLiteral("\u2713");
    }
    return {};
}

QString stateName(LetterState state)
{
    switch (state) {
    case LetterState::NotPractised:
        return QStringLiteral("nog niet geoefend");
    case LetterState::Practising:
        return QStringLiteral("aan het oefenen");
    case LetterState::Mastered:
        return QStringLiteral("gekend");
    }
    return {};
}

QString legendText()
{
    return QStringLiteral("Grijs: %1. Oranje (\u2022): %2. Groen (\u2713): %3.")
        .arg(stateName(LetterState::NotPractised), stateName(LetterState::Practising),
             stateName(LetterState::Mastered));
}

QStringList childPageLines(const groep::Child &child, const groep::ChildSummary &summary,
                           const groep::LetterStates &states)
{
    QStringList lines;
    lines << child.name;
    if (!child.number.isEmpty())
        lines << QStringLiteral("Leerlingnummer: %1").arg(child.number);
    if (summary.words == 0) {
        lines << QStringLiteral("Nog niet geoefend.");
        return lines;
    }
    const int percent = qRound(100.0 * summary.rightFirstTime / summary.words);
    lines << QStringLiteral("Woorden gekozen: %1; in \u00e9\u00e9n keer goed: %2 (%3 %); keer gecontroleerd: %4.")
                 .arg(summary.words)
                 .arg(summary.rightFirstTime)
                 .arg(percent)
                 .arg(summary.checks);
    QStringList days;
    for (QDate day : summary.days)
        days << dutchDate(day);
    lines << QStringLiteral("Dagen geoefend (%1): %2.").arg(summary.days.size()).arg(days.join(QStringLiteral(", ")));
    lines << QStringLiteral("Thema's: %1.").arg(summary.themes.join(QStringLiteral(", ")));
    lines << QStringLiteral("Woorden: %1.").arg(summary.wordsPractised.join(QStringLiteral(", ")));
    QStringList known;
    QStringList practising;
    for (int letter = 0; letter < 26; ++letter) {
        const QChar c(u'a' + letter);
        if (states[std::size_t(letter)] == LetterState::Mastered)
            known << c;
        else if (states[std::size_t(letter)] == LetterState::Practising)
            practising << c;
    }
    lines << QStringLiteral("Gekende letters: %1.")
                 .arg(known.isEmpty() ? QStringLiteral("nog geen") : known.join(QStringLiteral(" ")));
    lines << QStringLiteral("Aan het oefenen: %1.")
                 .arg(practising.isEmpty() ? QStringLiteral("geen") : practising.join(QStringLiteral(" ")));
    return lines;
}

bool paintOverview(QPagedPaintDevice &device, const ClassOverview &overview)
{
    QPainter painter;
    if (!beginMillimetres(painter, device))
        return false;
    const double cell = (kPageWidth - kNameColumn) / 26.0;
    double y = 0;
    auto header = [&] {
        painter.setPen(Qt::black);
        drawTextMm(painter, QRectF(0, 0, kPageWidth, 9), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Overzicht van de groep, %1").arg(dutchDate(QDate::currentDate())), 14, true);
        drawTextMm(painter, QRectF(0, 10, kPageWidth, 6), Qt::AlignLeft | Qt::AlignVCenter, groep::masteryRuleText(),
                   9);
        // The legend: a square of each colour with its meaning.
        double x = 0;
        for (LetterState state : {LetterState::NotPractised, LetterState::Practising, LetterState::Mastered}) {
            painter.setPen(QPen(Qt::darkGray, 0.2));
            painter.setBrush(stateColour(state));
            painter.drawRect(QRectF(x, 17.5, 4, 4));
            painter.setPen(Qt::black);
            const QString text = (stateMark(state).isEmpty() ? QString() : stateMark(state) + u' ') + stateName(state);
            drawTextMm(painter, QRectF(x + 5, 17, 50, 5), Qt::AlignLeft | Qt::AlignVCenter, text, 9);
            x += 55;
        }
        y = 25;
        for (int letter = 0; letter < 26; ++letter) {
            drawTextMm(painter, QRectF(kNameColumn + letter * cell, y, cell, kRowHeight), Qt::AlignCenter,
                       QString(QChar(u'a' + letter)), 10, true);
        }
        y += kRowHeight;
    };
    header();
    for (const groep::Child &child : overview.list.children()) {
        if (y + kRowHeight > kPageHeight) {
            device.newPage();
            header();
        }
        painter.setPen(Qt::black);
        drawTextMm(painter, QRectF(0, y, kNameColumn - 1, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter, child.name,
                   10);
        const groep::LetterStates states = overview.states.value(child.id);
        for (int letter = 0; letter < 26; ++letter) {
            const LetterState state = states[std::size_t(letter)];
            const QRectF box(kNameColumn + letter * cell, y, cell, kRowHeight);
            painter.setPen(QPen(Qt::white, 0.4));
            painter.setBrush(stateColour(state));
            painter.drawRect(box);
            painter.setPen(Qt::black);
            drawTextMm(painter, box, Qt::AlignCenter, stateMark(state), 9);
        }
        y += kRowHeight;
    }
    return painter.end();
}

bool paintChildPage(QPagedPaintDevice &device, const groep::Child &child, const ClassOverview &overview)
{
    QPainter painter;
    if (!beginMillimetres(painter, device))
        return false;
    const groep::LetterStates states = overview.states.value(child.id);
    const QStringList lines = childPageLines(child, overview.summaries.value(child.id), states);
    painter.setPen(Qt::black);
    drawTextMm(painter, QRectF(0, 0, kPageWidth, 10), Qt::AlignLeft | Qt::AlignVCenter, lines.first(), 16, true);
    double y = 14;
    // Her letters as one row of the overview.
    const double cell = kPageWidth / 26.0;
    for (int letter = 0; letter < 26; ++letter) {
        const LetterState state = states[std::size_t(letter)];
        const QRectF box(letter * cell, y, cell, 9);
        painter.setPen(QPen(Qt::white, 0.4));
        painter.setBrush(stateColour(state));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        drawTextMm(painter, box, Qt::AlignCenter, QString(QChar(u'a' + letter)), 11, true);
    }
    y += 12;
    drawTextMm(painter, QRectF(0, y, kPageWidth, 6), Qt::AlignLeft | Qt::AlignVCenter, legendText(), 9);
    y += 8;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QRectF box(0, y, kPageWidth, kPageHeight - y);
        // Long lists of words wrap; each line takes the height it needs.
        const double scale = 11 * 25.4 / 72.0 / 100.0;
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(100);
        const QFontMetricsF metrics(font, &device);
        const QRectF needed =
            metrics.boundingRect(QRectF(0, 0, box.width() / scale, 1e6), Qt::TextWordWrap, lines.at(i));
        const double height = needed.height() * scale + 2;
        if (y + height > kPageHeight) {
            device.newPage();
            y = 0;
        }
        drawTextMm(painter, QRectF(0, y, kPageWidth, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   lines.at(i), 11);
        y += height;
    }
    return painter.end();
}

}  // namespace tobbelwerk
