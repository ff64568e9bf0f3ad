// Writing a full worksheet (19 words) of every theme, in every layout, both
// styles: the time to write the PDF (the first one of the process, which
// also reads the letter and the drawings, and the median of later ones) and
// the file's size. Targets: at most 1 s and 3 MB.
//   bench_worksheet [runs]

#include "worksheet/worksheetcontent.h"
#include "worksheet/worksheetlayout.h"
#include "worksheet/worksheetpainter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace tobbelwerk;

int main(int argc, char *argv[])
{
    // Setting the platform before the application is constructed lets the benchmark draw PDFs with
    // no display; set afterwards, it would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // With no argument there are 7 runs. A zero, negative or non-numeric argument (atoi gives 0)
    // is raised to 1, so times is never empty and the median index stays valid.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    // Every run overwrites this one file, so the size read after the loop is the last run's output
    // for the current combination.
    const QString path = dir.filePath(QStringLiteral("werkblad.pdf"));
    QTextStream out(stdout);
    bool first = true;
    double worstMs = 0;
    qint64 largest = 0;
    out << "| Theme | Words per page | Style | Pages | First write | Median write | Size |\n"
           "|---|---|---|---|---|---|---|\n";
    for (const BuiltInWorksheetTheme &builtIn : kBuiltInWorksheetThemes) {
        const WorksheetContent content = worksheetContent(builtIn.id);
        for (int perPage : kWordsPerPageChoices) {
            for (WritingStyle style : {WritingStyle::Trace, WritingStyle::Copy}) {
                const WorksheetOptions options{perPage, style};
                QList<double> times;
                double firstMs = 0;
                for (int run = 0; run < runs; ++run) {
                    QElapsedTimer timer;
                    timer.start();
                    if (!writeWorksheetPdf(path, content, options))
                        return 1;
                    // Dividing nanoseconds by 1e6 keeps fractions of a millisecond: 12345678 ns
                    // becomes 12.35 ms, printed as 12.3.
                    const double ms = timer.nsecsElapsed() / 1e6;
                    if (run == 0)
                        firstMs = ms;
                    times << ms;
                }
                std::sort(times.begin(), times.end());
                // After sorting, size/2 is the middle: with 7 runs it is index 3, the fourth
                // fastest. With an even count it is the upper of the two middle times.
                const double median = times[times.size() / 2];
                const qint64 size = QFileInfo(path).size();
                // Only the very first combination is judged by its first write; every later one is
                // judged by its median.
                worstMs = std::max(worstMs, first ? firstMs : median);
                largest = std::max(largest, size);
                out << "| " << builtIn.name << " | " << perPage << " | "
                    << (style == WritingStyle::Trace ? "overtrekken" : "naschrijven") << " | "
                    << worksheetPageCount(int(content.words.size()), perPage) << " | "
                    << (first ? QString::number(firstMs, 'f', 1) + QStringLiteral(" ms (first of the process)")
                              : QString::number(firstMs, 'f', 1) + QStringLiteral(" ms"))
                    << " | " << QString::number(median, 'f', 1) << " ms | " << QString::number(size / 1024.0, 'f', 0)
                    << " KiB |\n";
                // Cleared after the first combination, so the first-of-process label and judgement
                // apply to it alone.
                first = false;
            }
        }
    }
    out << "\nSlowest (first write of the process, else median): " << QString::number(worstMs, 'f', 1)
        << " ms (target <= 1000 ms); largest file: " << QString::number(largest / 1048576.0, 'f', 2)
        << " MiB (target <= 3 MiB)\n";
    // Exits 0 only when both targets hold (3 MiB is 3145728 bytes). A failed write already
    // returned 1 inside the loop.
    return worstMs <= 1000 && largest <= 3 * 1024 * 1024 ? 0 : 1;
}
