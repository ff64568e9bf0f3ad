// Importing a theme of phone photos: the time and the peak memory of one
// import, in a process of its own.
//
//   bench_themefile make FILE     writes a theme of 19 photos of 12 megapixels
//                                 (4000 x 3000 JPEG, EXIF orientation 6)
//   bench_themefile import FILE   imports it into a fresh themes folder and
//                                 prints the figures
//   bench_themefile worst KIND FILE [PICTURE]
//                                 writes the slowest theme the limits allow
//                                 for one kind of picture (see worst()), or of
//                                 the largest allowed PICTURE file
//   bench_themefile read FILE     reads a theme in full and prints the time
//                                 and the peak memory
//
// bench/themefile.sh runs both and prints the medians.

#include "sound/voice.h"
#include "themefile/recording.h"
#include "themefile/limits.h"
#include "themefile/picture.h"
#include "themefile/themereader.h"
#include "themefile/themestore.h"

#include <QBuffer>
#include <algorithm>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <zip.h>

#include <sys/resource.h>

#include <cstdio>

using namespace tobbelwerk;

namespace {

// Each photo is 4000 × 3000 = 12,000,000 pixels, and 19 of them go into one theme file.
constexpr int kPhotos = 19;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// An EXIF block as a phone writes it: orientation 6 (turn a quarter
// clockwise) and a description with a place.
QByteArray exifSegment()
{
    const QByteArray description("52.0907 N, 5.1214 E");
    // The header is little-endian TIFF ("II", the magic 42, then an offset of 8 to the first
    // directory). All the offsets that follow are counted from the start of this header, not from
    // the "Exif" tag in front of it.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    // Both helpers append low byte first, to match the "II" byte order; put32 is two put16 calls,
    // low half first.
    auto put16 = [&tiff](quint16 v) { tiff.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8)); };
    auto put32 = [&](quint32 v) {
        put16(static_cast<quint16>(v & 0xFFFF));
        put16(static_cast<quint16>(v >> 16));
    };
    // The directory holds two entries of 12 bytes each: tag, type, count, then the value or an
    // offset to it.
    put16(2);
    put16(0x010E);
    put16(2);
    put32(static_cast<quint32>(description.size() + 1));
    put32(38);
    // The orientation entry: type 3 (SHORT), count 1, value 6 kept inside the entry itself.
    put16(0x0112);
    put16(3);
    put32(1);
    put16(6);
    // The zero pads the 2-byte value to the entry's 4-byte field. The put32(0) that follows says
    // that no further directory comes.
    put16(0);
    put32(0);
    tiff.append(description).append('\0');
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1");
    // The APP1 length field is big-endian and counts its own two bytes as well as the body, hence
    // the + 2. It cannot exceed 65535, which this short body is far from.
    segment.append(static_cast<char>((body.size() + 2) >> 8)).append(static_cast<char>((body.size() + 2) & 0xFF));
    return segment + body;
}

// A photo-like picture: a sky, a meadow, shapes and fine grain, so that a
// JPEG of it is about as large as the theme file allows (19 must fit in
// 20 MB).
QByteArray photo(int seed)
{
    // The 60 random ellipses and the per-pixel grain keep the JPEG from compressing to almost
    // nothing, so the file size stays close to a real photo's.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 90, 240));
    sky.setColorAt(0.55, QColor(220, 230, 250));
    sky.setColorAt(0.56, QColor(70, 140, 50));
    sky.setColorAt(1, QColor(40, 90, 30));
    QPainter painter(&image);
    painter.fillRect(image.rect(), sky);
    // Seeding with the photo's index makes every run produce the same 19 photos, each one
    // different from the others.
    QRandomGenerator random(static_cast<quint32>(seed));
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 150, 200));
        painter.drawEllipse(QPoint(random.bounded(kWidth), random.bounded(kHeight)), random.bounded(40, 300),
                            random.bounded(40, 300));
    }
    painter.end();
    for (int y = 0; y < kHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            // bounded(11) gives 0..10, so every channel moves by the same n in −5..+5. The result
            // is clamped to 0..255 so that colours near black or white do not wrap around.
            const int n = static_cast<int>(random.bounded(11)) - 5;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255), qBound(0, qBlue(p) + n, 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    writer.write(image);
    // The EXIF segment is spliced in right after the two-byte start-of-image marker, so a reader
    // finds it among the first segments.
    return jpeg.left(2) + exifSegment() + jpeg.mid(2);
}

int make(const QString &path)
{
    QList<QByteArray> photos;
    QJsonArray words;
    for (int i = 0; i < kPhotos; ++i) {
        photos.append(photo(i));
        const QString word = QString(3, QChar(u'a' + i));
        words.append(QJsonObject{{"woord", word}, {"plaatje", QStringLiteral("fotos/%1.jpg").arg(word)}});
    }
    const QByteArray json =
        QJsonDocument(QJsonObject{{"formaat", 1}, {"naam", "Uitstapje"}, {"woorden", words}}).toJson();

    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!archive)
        return 1;
    zip_file_add(archive, "thema.json",
                 zip_source_buffer(archive, json.constData(), static_cast<zip_uint64_t>(json.size()), 0), 0);
    qint64 largest = 0;
    for (int i = 0; i < kPhotos; ++i) {
        const QByteArray name = QStringLiteral("fotos/%1.jpg").arg(QString(3, QChar(u'a' + i))).toUtf8();
        const zip_int64_t index = zip_file_add(
            archive, name.constData(),
            zip_source_buffer(archive, photos[i].constData(), static_cast<zip_uint64_t>(photos[i].size()), 0), 0);
        // The photos are stored uncompressed: JPEG data hardly deflates, and storing it keeps the
        // file near the photos' total size.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        largest = qMax(largest, photos[i].size());
    }
    if (zip_close(archive) != 0)
        return 1;
    // "largest" is the biggest single JPEG. It is printed so it can be compared with the per-entry
    // limit the theme file allows.
    std::printf("made %s: %d photos %dx%d, largest %.2f MB, file %.2f MB\n", qPrintable(path), kPhotos, kWidth, kHeight,
                static_cast<double>(largest) / (1024 * 1024), static_cast<double>(QFile(path).size()) / (1024 * 1024));
    return 0;
}

// Peak and current resident memory of this process, in MiB.
double statusMiB(const char *key)
{
    // The /proc/self/status values are in kB, so dividing by 1024 gives MiB. The key includes its
    // colon, e.g. "VmHWM:" for the peak and "VmRSS:" for the current size. The function returns -1
    // when the file cannot be read or the key is absent.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

int import(const QString &path)
{
    QTemporaryDir dir;
    const double before = statusMiB("VmRSS:");
    QElapsedTimer timer;
    // The timer also covers creating the store and installing the voice maker, not only
    // importFile.
    timer.start();
    // As the program imports: with the program's voice for every word.
    ThemeStore store(dir.filePath(QStringLiteral("themas")), {});
    // A word whose programVoice clip is empty gets no voice instead of an empty one. The "voices"
    // count below counts only the words that got one.
    store.setVoiceMaker([](const QString &word) -> std::optional<Clip> {
        const Clip voice = programVoice(word);
        if (voice.isEmpty())
            return std::nullopt;
        return voice;
    });
    const ImportResult result = store.importFile(path, nullptr);
    const qint64 ms = timer.elapsed();
    rusage children{};
    // RUSAGE_CHILDREN counts only child processes that have ended and been waited for; it is
    // printed as voice_cpu_ms. RUSAGE_SELF covers this process's own threads.
    getrusage(RUSAGE_CHILDREN, &children);
    const double voiceCpuMs = (children.ru_utime.tv_sec + children.ru_stime.tv_sec) * 1000.0
                              + (children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1000.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
                         + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    // The figures are gathered before the status check, but on a failed import only the reason is
    // printed and the program exits with 1.
    if (result.status != ImportStatus::Imported) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(result.reason));
        return 1;
    }
    // The size of the first picture shows what the import turned a 4000 × 3000 photo with
    // orientation 6 into.
    const QImage &first = result.theme->words.first().picture.image;
    const auto voices = std::count_if(result.theme->words.cbegin(), result.theme->words.cend(),
                                      [](const OwnWord &word) { return word.voice.has_value(); });
    std::printf("import_ms %lld\ncpu_ms %.0f\nvoice_cpu_ms %.0f\nvoices %lld\npeak_rss_mib %.1f\nrss_before_mib %.1f\n"
                "saved_mib %.2f\npicture %dx%d\n",
                static_cast<long long>(ms), cpuMs, voiceCpuMs, static_cast<long long>(voices), statusMiB("VmHWM:"),
                before, static_cast<double>(QFile(result.path).size()) / (1024 * 1024), first.width(), first.height());
    return 0;
}

// --- the worst picture of each kind -------------------------------------------

quint32 zipCrc(const QByteArray &data)
{
    // This is the bitwise reflected CRC-32 (polynomial 0xEDB88320) that both zip and PNG use. 0u −
    // (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is XORed
    // in without a branch.
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data) {
        crc ^= static_cast<quint8>(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const char *type, const QByteArray &body)
{
    // The length is big-endian and covers only the body. The CRC covers the type plus the body, as
    // PNG requires.
    QByteArray length(4, '\0');
    qToBigEndian(static_cast<quint32>(body.size()), length.data());
    const QByteArray typed = QByteArray(type, 4) + body;
    QByteArray crc(4, '\0');
    qToBigEndian(static_cast<quint32>(zipCrc(typed)), crc.data());
    return length + typed + crc;
}

// A black PNG (zeros compress to almost nothing): the decoder still
// inflates and unfilters every row.
QByteArray blackPng(int width, int height, int depth, int colourType, bool interlaced)
{
    // Colour type 2 (RGB) has three channels; grey (0) and palette (3) have one. rowBytes adds the
    // one filter byte in front of every row. For example, 5000 RGB columns at depth 8 give 1 +
    // 15000 = 15001 bytes a row.
    const int channels = colourType == 2 ? 3 : 1;
    const qint64 bitsPerPixel = static_cast<qint64>(channels) * depth;
    const auto rowBytes = [bitsPerPixel](qint64 columns) { return 1 + (columns * bitsPerPixel + 7) / 8; };
    qint64 size = 0;
    if (interlaced) {
        // These are the seven Adam7 passes as {x start, y start, x step, y step}. Each pass has
        // ceil((width − start) / step) columns. For width 4961, pass 0 has (4961 + 7) / 8 = 621
        // columns and pass 1 has (4961 − 4 + 7) / 8 = 620. Passes with no columns or no rows add
        // nothing.
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto &pass : passes) {
            const qint64 columns = (width - pass[0] + pass[2] - 1) / pass[2];
            const qint64 rows = (height - pass[1] + pass[3] - 1) / pass[3];
            if (columns > 0 && rows > 0)
                size += rows * rowBytes(columns);
        }
    } else {
        // Without interlacing, 5000 × 5000 RGB gives 5000 × 15001 = 75,005,000 bytes of zeros to
        // inflate.
        size = height * rowBytes(width);
    }
    QByteArray ihdr(13, '\0');
    qToBigEndian(static_cast<quint32>(width), ihdr.data());
    qToBigEndian(static_cast<quint32>(height), ihdr.data() + 4);
    ihdr[8] = static_cast<char>(depth);
    ihdr[9] = static_cast<char>(colourType);
    ihdr[12] = interlaced ? 1 : 0;
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr);
    // The palette has four black entries of 3 bytes each, so index 0 in every pixel is black.
    if (colourType == 3)
        png += pngChunk("PLTE", QByteArray(12, '\0'));
    // qCompress puts a 4-byte length in front of the zlib stream. mid(4) drops it, leaving the
    // zlib data that IDAT holds. All-zero rows use filter type 0, so they are valid as they stand.
    return png + pngChunk("IDAT", qCompress(QByteArray(static_cast<qsizetype>(size), '\0'), 9).mid(4))
           + pngChunk("IEND", {});
}

QByteArray jpegOf(const QImage &image, bool progressive)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return jpeg;
}

// The slowest theme the limits allow for one kind of picture: as many
// distinct entries of the largest picture of that kind as the limit of
// pixels per theme lets through (each entry is decoded).
int worst(const QString &kind, const QString &path, const QString &pictureFile = {})
{
    QByteArray picture;
    // A given picture file takes precedence over KIND, which then only names the theme.
    if (!pictureFile.isEmpty()) {
        // A picture made elsewhere (a progressive CMYK JPEG, which Qt
        // cannot write).
        QFile file(pictureFile);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        picture = file.readAll();
    } else if (kind == u"jpeg-baseline") {
        // 40 million pixels, 7 MB at most per entry is refused: the
        // grain makes it large, so a calmer picture of that size.
        QImage image(8000, 5000, QImage::Format_RGB32);
        image.fill(QColor(120, 160, 100));
        picture = jpegOf(image, false);
    } else if (kind == u"jpeg-progressive") {
        // 16.7 million pixels, its last scan repeated up to 32 scans; calm
        // enough to stay within an entry's 3 MB.
        QImage image(4096, 4096, QImage::Format_RGB32);
        image.fill(QColor(120, 160, 100));
        picture = jpegOf(image, true);
        // A scan runs from its last start-of-scan marker up to the closing end-of-image marker.
        // Since the entropy data has each 0xFF byte followed by a stuffed zero, 0xFF 0xDA appears
        // only as a marker, so count() gives the number of scans.
        const qsizetype last = picture.lastIndexOf(QByteArray("\xFF\xDA", 2));
        const QByteArray scan = picture.mid(last, picture.size() - 2 - last);
        QByteArray padded = picture.chopped(2);
        // Counting starts from the scans the writer already made and adds one copy of the last
        // scan each time. The result holds exactly kMaxJpegScans scans, then gets its end-of-image
        // marker back.
        for (qsizetype scans = picture.count(QByteArray("\xFF\xDA", 2)); scans < themefile::kMaxJpegScans; ++scans)
            padded += scan;
        picture = padded + QByteArray("\xFF\xD9", 2);
    } else if (kind == u"png-grey-interlaced") {
        picture = blackPng(4961, 7016, 8, 0, true);  // A4 at 600 dpi
    } else if (kind == u"png-palette") {
        picture = blackPng(4961, 7016, 8, 3, false);
    } else if (kind == u"png-colour") {
        picture = blackPng(5000, 5000, 8, 2, false);
    } else if (kind == u"png-16-bit") {
        picture = blackPng(3464, 3464, 16, 2, false);
    } else {
        std::fprintf(stderr, "unknown kind %s\n", qPrintable(kind));
        return 2;
    }
    QBuffer buffer(&picture);
    const QSize size = QImageReader(&buffer).size();
    const qint64 pixels = static_cast<qint64>(size.width()) * size.height();
    qint64 work = 0;
    // inspectPicture applies the same checks as the import; if it refuses the picture, its reason
    // is printed and nothing is written. Otherwise it reports the picture's decode cost in "work".
    if (std::optional<QString> problem =
            inspectPicture(picture, {ImageKind::Png, ImageKind::Jpeg}, QStringLiteral("Het plaatje"), nullptr, &work)) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 1;
    }
    Q_UNUSED(pixels);
    // Copies are added until the theme's decode budget is spent, and never more than kMaxWords.
    // For example, a work of a quarter of kMaxThemeDecodeWork gives 4 entries, unless kMaxWords is
    // smaller. qMax avoids a division by zero when work is 0.
    const int count =
        static_cast<int>(qMin<qint64>(themefile::kMaxWords, themefile::kMaxThemeDecodeWork / qMax<qint64>(1, work)));
    QJsonArray words;
    for (int i = 0; i < count; ++i) {
        const QString word = QString(3, QChar(u'a' + i));
        words.append(QJsonObject{{"woord", word}, {"plaatje", QStringLiteral("p/%1").arg(word)}});
    }
    const QByteArray json = QJsonDocument(QJsonObject{{"formaat", 1}, {"naam", kind}, {"woorden", words}}).toJson();
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!archive)
        return 1;
    zip_file_add(archive, "thema.json",
                 zip_source_buffer(archive, json.constData(), static_cast<zip_uint64_t>(json.size()), 0), 0);
    // Every entry holds the same bytes under its own name, so each is decoded separately. These
    // entries use libzip's default compression, which shrinks the black PNGs, unlike make's stored
    // photos.
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QStringLiteral("p/%1").arg(QString(3, QChar(u'a' + i))).toUtf8();
        zip_file_add(archive, name.constData(),
                     zip_source_buffer(archive, picture.constData(), static_cast<zip_uint64_t>(picture.size()), 0), 0);
    }
    if (zip_close(archive) != 0)
        return 1;
    std::printf("made %s: %d pictures of %dx%d, each %.2f MB, file %.2f MB\n", qPrintable(kind), count, size.width(),
                size.height(), static_cast<double>(picture.size()) / (1024 * 1024),
                static_cast<double>(QFile(path).size()) / (1024 * 1024));
    return 0;
}

int read(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    const Checked<QByteArray> bytes = readThemeFile(path);
    // readTheme runs only when the file's bytes were accepted; otherwise the file's refusal reason
    // is carried through. Either way the program exits with 0, and the outcome appears on the
    // "result" line.
    const Checked<OwnTheme> theme = bytes ? readTheme(bytes.value()) : Checked<OwnTheme>::refused(bytes.reason());
    const qint64 ms = timer.elapsed();
    std::printf("read_ms %lld\npeak_rss_mib %.1f\nresult %s\n", static_cast<long long>(ms), statusMiB("VmHWM:"),
                theme ? "read" : qPrintable(theme.reason()));
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // The four-argument "worst" form is checked before the five-argument one with PICTURE. Any
    // other count or command prints the usage and exits with 2.
    if (argc == 4 && qstrcmp(argv[1], "worst") == 0)
        return worst(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 5 && qstrcmp(argv[1], "worst") == 0)
        return worst(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    if (argc == 3 && qstrcmp(argv[1], "read") == 0)
        return read(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "make") == 0)
        return make(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "import") == 0)
        return import(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: bench_themefile make|import|read FILE, bench_themefile worst KIND FILE\n");
    return 2;
}
