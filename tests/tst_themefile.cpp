// Own theme files: the word rules, reading and writing .spelthema files
// (round trip, and a table of hostile files each refused with its own reason
// and nothing written), pictures cleaned of metadata, recordings, the themes
// folders, and saving that survives being killed.
//
// The fixtures are made here in code: pictures by Qt, archives by libzip,
// and what libzip will not write (lying sizes, an encryption flag, two
// entries of one name) by changing the bytes of an archive afterwards.

#include "themefile/picture.h"
#include "themefile/recording.h"
#include "themefile/themecheck.h"
#include "themefile/themereader.h"
#include "themefile/themestore.h"
#include "themefile/themewriter.h"
#include "themefile/wordrules.h"

#include "support/systemlimits.h"
#include "support/wavfile.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QtEndian>

#include <zip.h>

#include <csignal>
#include <cstring>
#include <iostream>

using namespace tobbelwerk;
using tobbelwerk::testing::le32;
using tobbelwerk::testing::wavFile;

namespace {

// --- pictures and sounds ---------------------------------------------------

// A picture with detail in every corner, so that turning or squashing it
// shows.
QImage testImage(int width, int height, bool transparent = false)
{
    QImage image(width, height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(transparent ? Qt::transparent : QColor(250, 240, 200));
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 3, QColor(200, 30, 30));            // red: top left
    painter.fillRect(width / 2, height * 2 / 3, width / 2, height / 3, Qt::blue);  // blue: bottom right
    painter.setBrush(QColor(20, 140, 40));
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    return image;
}

// A photo: every pixel different, as a camera gives them; PNG would take
// many times the space of JPEG.
QImage photoImage(int width, int height)
{
    QImage image = testImage(width, height);
    QRandomGenerator noise(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = static_cast<int>(noise.bounded(24)) - 12;
            line[x] = qRgb(qBound(0, qRed(line[x]) + n, 255), qBound(0, qGreen(line[x]) + n, 255),
                           qBound(0, qBlue(line[x]) + n, 255));
        }
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// Inserts a segment right after a JPEG's start marker.
QByteArray withJpegSegment(const QByteArray &jpeg, quint8 marker, const QByteArray &body)
{
    QByteArray segment("\xFF");
    segment.append(static_cast<char>(marker));
    const auto length = static_cast<quint16>(body.size() + 2);
    segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(body);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// An EXIF block (little-endian TIFF) with an orientation and a description,
// as a phone writes them, among other things, with the place of a photo.
QByteArray exifBlock(quint16 orientation, const QByteArray &description)
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    auto put16 = [&tiff](quint16 v) { tiff.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8)); };
    auto put32 = [&](quint32 v) {
        put16(static_cast<quint16>(v & 0xFFFF));
        put16(static_cast<quint16>(v >> 16));
    };
    put16(2);  // two entries
    put16(0x010E);
    put16(2);
    put32(static_cast<quint32>(description.size() + 1));
    put32(8 + 2 + 24 + 4);  // ImageDescription
    put16(0x0112);
    put16(3);
    put32(1);
    put16(orientation);
    put16(0);  // Orientation
    put32(0);  // no next directory
    tiff.append(description).append('\0');
    return QByteArray("Exif\0\0", 6) + tiff;
}

// A PNG header alone that claims the given size, with correct checksums.
quint32 crc32(const QByteArray &data)
{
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
    QByteArray chunk(4, '\0');
    qToBigEndian(static_cast<quint32>(body.size()), chunk.data());
    const QByteArray typed = QByteArray(type, 4) + body;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(typed), crc.data());
    return chunk + typed + crc;
}

QByteArray pngHeader(quint32 width, quint32 height, int depth, int colourType, bool interlaced)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian(width, ihdr.data());
    qToBigEndian(height, ihdr.data() + 4);
    ihdr[8] = static_cast<char>(depth);
    ihdr[9] = static_cast<char>(colourType);  // 0 grey, 2 RGB, 3 palette
    ihdr[12] = interlaced ? 1 : 0;
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr);
}

QByteArray pngClaiming(quint32 width, quint32 height, int depth = 8)
{
    return pngHeader(width, height, depth, 2, false) + pngChunk("IDAT", QByteArray(16, '\0')) + pngChunk("IEND", {});
}

// A whole, decodable PNG of black pixels: grey, RGB or palette, of any
// depth, plain or interlaced (Adam7). Zeros compress to almost nothing, so
// the file stays small however many pixels it has.
QByteArray blackPng(int width, int height, int depth, int colourType, bool interlaced)
{
    const int channels = colourType == 2 ? 3 : 1;
    const qint64 bitsPerPixel = static_cast<qint64>(channels) * depth;
    const auto rowBytes = [bitsPerPixel](qint64 columns) { return 1 + (columns * bitsPerPixel + 7) / 8; };
    qint64 size = 0;
    if (interlaced) {
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto &pass : passes) {
            const qint64 columns = (width - pass[0] + pass[2] - 1) / pass[2];
            const qint64 rows = (height - pass[1] + pass[3] - 1) / pass[3];
            if (columns > 0 && rows > 0)
                size += rows * rowBytes(columns);
        }
    } else {
        size = height * rowBytes(width);
    }
    const QByteArray raw(static_cast<qsizetype>(size), '\0');
    QByteArray png =
        pngHeader(static_cast<quint32>(width), static_cast<quint32>(height), depth, colourType, interlaced);
    if (colourType == 3)
        png += pngChunk("PLTE", QByteArray(3 * 4, '\0'));
    return png + pngChunk("IDAT", qCompress(raw, 9).mid(4)) + pngChunk("IEND", {});
}

QByteArray progressiveJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// The JPEG with its last scan repeated before the end marker: each copy
// makes the decoder pass over every coefficient once more.
QByteArray withRepeatedLastScan(const QByteArray &jpeg, int times)
{
    const qsizetype last = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const QByteArray scan = jpeg.mid(last, jpeg.size() - 2 - last);
    QByteArray out = jpeg.chopped(2);
    for (int i = 0; i < times; ++i)
        out += scan;
    return out + QByteArray("\xFF\xD9", 2);
}

// The header of a progressive JPEG with `components` channels (4: CMYK)
// that claims the given size; its one scan holds no data.
QByteArray progressiveJpegHeader(quint16 width, quint16 height, int components)
{
    QByteArray out("\xFF\xD8", 2);
    out += QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, '\x01');
    QByteArray frame("\xFF\xC2", 2);
    const auto length = static_cast<quint16>(8 + 3 * components);
    frame.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append('\x08');
    frame.append(static_cast<char>(height >> 8)).append(static_cast<char>(height & 0xFF));
    frame.append(static_cast<char>(width >> 8)).append(static_cast<char>(width & 0xFF));
    frame.append(static_cast<char>(components));
    for (int c = 1; c <= components; ++c)
        frame.append(static_cast<char>(c)).append('\x11').append('\x00');
    QByteArray scan("\xFF\xDA", 2);
    const auto scanLength = static_cast<quint16>(6 + 2 * components);
    scan.append(static_cast<char>(scanLength >> 8))
        .append(static_cast<char>(scanLength & 0xFF))
        .append(static_cast<char>(components));
    for (int c = 1; c <= components; ++c)
        scan.append(static_cast<char>(c)).append('\x00');
    scan.append(QByteArray(3, '\0'));
    return out + frame + scan + QByteArray("\x00\xFF\xD9", 3);
}

QList<qint16> tone(int count)
{
    QList<qint16> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<qint16>((i % 40 - 20) * 800);
    return samples;
}

QByteArray pcm(const QList<qint16> &samples)
{
    QByteArray data(samples.size() * 2, '\0');
    for (qsizetype i = 0; i < samples.size(); ++i)
        qToLittleEndian(samples[i], data.data() + 2 * i);
    return data;
}

// --- archives ---------------------------------------------------------------

struct Member {
    QString name;
    QByteArray data;
    bool deflate = true;
};

QByteArray zipOf(const QList<Member> &members)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    zip_source_keep(buffer);
    for (const Member &member : members) {
        const QByteArray name = member.name.toUtf8();
        zip_int64_t index;
        if (name.endsWith('/')) {
            index = zip_dir_add(archive, name.chopped(1).constData(), 0);
        } else {
            zip_source_t *source =
                zip_source_buffer(archive, member.data.constData(), static_cast<zip_uint64_t>(member.data.size()), 0);
            index = zip_file_add(archive, name.constData(), source, 0);
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                     member.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        }
        if (index < 0)
            qFatal("libzip refused the entry %s", name.constData());
    }
    if (zip_close(archive) != 0)
        qFatal("libzip could not write the archive");
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_source_stat(buffer, &stat);
    QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
    zip_source_open(buffer);
    zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

// Changes a field of one entry in both its local and its central header.
// Offsets are those of the local header; the central header has the same
// fields 2 bytes further, and holds the local header's position at 42.
void patchEntry(QByteArray &zip, const QByteArray &name, int localOffset, const QByteArray &value)
{
    const qsizetype end = zip.lastIndexOf("PK\x05\x06");
    QVERIFY(end >= 0);
    qsizetype central = qFromLittleEndian<quint32>(zip.constData() + end + 16);
    const int count = qFromLittleEndian<quint16>(zip.constData() + end + 10);
    for (int i = 0; i < count; ++i) {
        const char *header = zip.constData() + central;
        const int nameLength = qFromLittleEndian<quint16>(header + 28);
        const int extraLength = qFromLittleEndian<quint16>(header + 30);
        const int commentLength = qFromLittleEndian<quint16>(header + 32);
        const qsizetype local = qFromLittleEndian<quint32>(header + 42);
        if (zip.mid(central + 46, nameLength) == name) {
            zip.replace(central + localOffset + 2, value.size(), value);
            zip.replace(local + localOffset, value.size(), value);
            return;
        }
        central += 46 + nameLength + extraLength + commentLength;
    }
    QFAIL("entry not found");
}

void renameEntry(QByteArray &zip, const QByteArray &from, const QByteArray &to)
{
    QCOMPARE(from.size(), to.size());
    // The name follows the fixed part of each header: at 30 locally, 46 centrally.
    qsizetype at = 0;
    int renamed = 0;
    while ((at = zip.indexOf(from, at)) >= 0) {
        zip.replace(at, to.size(), to);
        ++renamed;
    }
    QCOMPARE(renamed, 2);
}

// The fixture every bad file is a variation of: two words, one with a star
// and a recording, one JPEG, a colour.
QJsonObject herfstJson()
{
    return QJsonObject{
        {"formaat", 1},
        {"naam", "Herfst"},
        {"kleur", "#ffcc88"},
        {"woorden",
         QJsonArray{
             QJsonObject{{"woord", "blad"},
                         {"plaatje", "plaatjes/blad.png"},
                         {"ster", QJsonArray{0.5, 0.4}},
                         {"geluid", "geluiden/blad.wav"}},
             QJsonObject{{"woord", "eikel"}, {"plaatje", "plaatjes/eikel.jpg"}},
         }},
    };
}

QList<Member> herfstFiles()
{
    return {
        {"plaatjes/blad.png", encoded(testImage(64, 48, true), "png"), false},
        {"plaatjes/eikel.jpg", encoded(testImage(80, 60), "jpeg"), false},
        {"geluiden/blad.wav", wavFile(1, 1, 16000, 16, pcm(tone(8000)))},
    };
}

QByteArray themeZip(const QJsonObject &json, const QList<Member> &files)
{
    QList<Member> members{{"thema.json", QJsonDocument(json).toJson()}};
    return zipOf(members + files);
}

QByteArray herfst()
{
    return themeZip(herfstJson(), herfstFiles());
}

QJsonObject withWords(QJsonObject json, const QJsonArray &words)
{
    json["woorden"] = words;
    return json;
}

QJsonObject withFirstWord(QJsonObject json, const char *key, const QJsonValue &value)
{
    QJsonArray words = json["woorden"].toArray();
    QJsonObject first = words[0].toObject();
    if (value.isUndefined())
        first.remove(QLatin1StringView(key));
    else
        first[QLatin1StringView(key)] = value;
    words[0] = first;
    json["woorden"] = words;
    return json;
}

QList<Member> replaced(QList<Member> files, const QString &name, const QByteArray &data)
{
    for (Member &member : files) {
        if (member.name == name)
            member.data = data;
    }
    return files;
}

OwnTheme themeInCode()
{
    OwnTheme theme;
    theme.name = QStringLiteral("De boerderij");
    theme.background = QColor(QStringLiteral("#ccffcc"));
    const struct {
        const char *word;
        QImage image;
    } words[] = {
        {"koe", testImage(300, 200, true)},  // transparency: PNG
        {"varken", photoImage(1200, 900)},   // a photo larger than kept: scaled, JPEG
        {"trekker", testImage(100, 400)},
    };
    for (const auto &w : words) {
        OwnWord word;
        word.word = QString::fromLatin1(w.word);
        Checked<OwnPicture> picture = makePicture(w.image);
        if (!picture)
            qFatal("makePicture: %s", qPrintable(picture.reason()));
        word.picture = picture.value();
        theme.words.append(word);
    }
    theme.words[0].star = QPointF(0.25, 0.75);
    theme.words[2].sound = clipFromSamples(tone(22050), 22050);
    theme.words[1].voice = clipFromSamples(tone(11025), 22050);
    return theme;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The child process of killedSave(): saves two themes in turn to one path
// until it is killed.
int saveForever(const QString &path)
{
    OwnTheme first = themeInCode();
    OwnTheme second = first;
    second.name = QStringLiteral("Tweede");
    second.words.removeLast();
    bool told = false;
    for (int round = 0;; ++round) {
        if (std::optional<QString> problem = saveTheme(round % 2 ? second : first, path)) {
            std::cerr << qPrintable(*problem) << std::endl;
            return 1;
        }
        if (!told) {
            std::cout << "saved" << std::endl;
            told = true;
        }
    }
}

// Writes the seed corpus of the fuzzer (tests/fuzz/corpus): small good and
// bad theme files, thema.json texts, pictures and recordings.
int writeCorpus(const QString &folder)
{
    QDir().mkpath(folder);
    auto put = [&folder](const QString &name, const QByteArray &bytes) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    };
    put("herfst.spelthema", herfst());
    OwnTheme small;
    small.name = QStringLiteral("Klein");
    small.background = QColor(Qt::yellow);
    small.words.append(OwnWord{QStringLiteral("zon"), makePicture(testImage(24, 16, true)).value(), QPointF(0.1, 0.9),
                               clipFromSamples(tone(400), 8000), clipFromSamples(tone(300), 16000), std::nullopt});
    put("written.spelthema", writeTheme(small).value());
    put("truncated.spelthema", herfst().chopped(40));
    QByteArray duplicate = themeZip(herfstJson(), herfstFiles() + QList<Member>{{"plaatjes/blad.pnh", "x"}});
    renameEntry(duplicate, "plaatjes/blad.pnh", "plaatjes/blad.png");
    put("duplicate.spelthema", duplicate);
    QByteArray encrypted = herfst();
    patchEntry(encrypted, "geluiden/blad.wav", 6, QByteArray("\x01\x00", 2));
    put("encrypted.spelthema", encrypted);
    QByteArray lying = herfst();
    patchEntry(lying, "geluiden/blad.wav", 22, le32(100));
    put("lying-size.spelthema", lying);
    put("outside.spelthema", themeZip(herfstJson(), herfstFiles() + QList<Member>{{"../x", "x"}}));
    put("folders.spelthema", themeZip(herfstJson(), QList<Member>{{"plaatjes/", {}}} + herfstFiles()));
    put("thema.json", QJsonDocument(herfstJson()).toJson());
    put("thema-capital.json",
        QJsonDocument(withFirstWord(herfstJson(), "woord", "Blad")).toJson(QJsonDocument::Compact));
    QJsonObject minimal{{"formaat", 1},
                        {"naam", "x"},
                        {"woorden", QJsonArray{QJsonObject{{"woord", "a"}, {"plaatje", "plaatjes/eikel.jpg"}}}}};
    put("thema-minimal.json", QJsonDocument(minimal).toJson(QJsonDocument::Compact));
    put("blad.png", encoded(testImage(20, 14, true), "png"));
    put("eikel.jpg", encoded(testImage(20, 14), "jpeg", 50));
    put("exif.jpg", withJpegSegment(encoded(testImage(24, 12), "jpeg", 50), 0xE1, exifBlock(6, "plaats")));
    put("claims-30000.png", pngClaiming(30000, 30000));
    put("blad.wav", wavFile(1, 1, 8000, 16, pcm(tone(200)), QByteArray("LIST\x04\0\0\0abcd", 12)));
    // Inputs that once were slow or were taken silently.
    put("scans-repeated.jpg", withRepeatedLastScan(progressiveJpeg(testImage(24, 16)), 40));
    put("progressive.jpg", progressiveJpeg(testImage(24, 16)));
    put("progressive-cmyk-header.jpg", progressiveJpegHeader(3600, 3600, 4));
    put("claims-16-bit.png", pngClaiming(3600, 3600, 16));
    put("interlaced-grey.png", blackPng(40, 30, 8, 0, true));
    QByteArray twice = QJsonDocument(herfstJson()).toJson();
    twice.insert(twice.indexOf('{') + 1, "\"naam\": \"Winter\",");
    put("thema-key-twice.json", twice);
    put("thema-nfd.json",
        QJsonDocument(
            QJsonObject{{"formaat", 1},
                        {"naam", QStringLiteral("Cafe\u0301")},
                        {"woorden", QJsonArray{QJsonObject{{"woord", "a"}, {"plaatje", "plaatjes/eikel.jpg"}}}}})
            .toJson(QJsonDocument::Compact));
    QJsonArray shared;
    for (char c = 'a'; c < 'a' + 19; ++c)
        shared.append(QJsonObject{{"woord", QString(2, QChar(c))}, {"plaatje", "plaatjes/eikel.jpg"}});
    put("shared-picture.spelthema", themeZip(withWords(herfstJson(), shared), herfstFiles().mid(1, 1)));
    put("markup-name.spelthema", themeZip(withFirstWord(herfstJson(), "plaatje", "<a href=x>.png"), herfstFiles()));
    // A word's own sound units: one good list, one that does not spell it.
    put("units.spelthema",
        themeZip(withFirstWord(herfstJson(), "klanken", QJsonArray{"b", "l", "a", "d"}), herfstFiles()));
    put("thema-units-wrong.json", QJsonDocument(withFirstWord(herfstJson(), "klanken", QJsonArray{"bl", "aa", "d"}))
                                      .toJson(QJsonDocument::Compact));
    return 0;
}

}  // namespace

class TestThemeFile : public QObject
{
    Q_OBJECT
private slots:
    void wordRules_data();
    void wordRules();
    void themeNames_data();
    void themeNames();

    void roundTrip();
    void correctedUnits();
    void readsHandWrittenFile();
    void acceptedVariants_data();
    void acceptedVariants();
    void badFiles_data();
    void badFiles();
    void writerRefusesBrokenTheme();
    void fullThemeOf61Entries();
    void sharedPictureStoredOnce();

    void photoIsTurnedScaledAndCleaned();
    void pictureSizes_data();
    void pictureSizes();
    void barePicturesAreKept_data();
    void barePicturesAreKept();
    void largePicturesWithinLimits_data();
    void largePicturesWithinLimits();
    void sounds_data();
    void sounds();

    void standardFolders();
    void storeListsUnusableThemes();
    void importAsksBeforeReplacing();
    void importGivesVoices();
    void importKeepsBoth();
    void listingRemembersFiles();
    void leftOverCopiesRemoved();
    void fileNames_data();
    void fileNames();
    void failedSaveKeepsOldFile();
    void importFailingPartWay();
    void killedSave();
};

// --- words ------------------------------------------------------------------

void TestThemeFile::wordRules_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("message");  // empty: the word is good
    QTest::addColumn<QString>("suggestion");

    QTest::newRow("good") << "blad" << QStringList{"eikel"} << ""
                          << "";
    QTest::newRow("one letter") << "a" << QStringList{} << ""
                                << "";
    QTest::newRow("twenty letters") << QString(20, u'z') << QStringList{} << ""
                                    << "";
    QTest::newRow("capital")
        << "Sinterklaas" << QStringList{}
        << "'Sinterklaas' heeft een hoofdletter; een woord heeft alleen kleine letters. Schrijf 'sinterklaas'."
        << "sinterklaas";
    QTest::newRow("spaces around") << " pompoen " << QStringList{}
                                   << "' pompoen ' heeft een spatie ervoor of erachter. Schrijf 'pompoen'."
                                   << "pompoen";
    QTest::newRow("capital, fix taken") << "Blad" << QStringList{"blad"}
                                        << "'Blad' heeft een hoofdletter; een woord heeft alleen kleine letters."
                                        << "";
    QTest::newRow("capital, fix too long") << QString(21, u'A') << QStringList{} << "heeft een hoofdletter"
                                           << "";
    QTest::newRow("accents") << "één" << QStringList{}
                             << "'één' heeft de letter 'é'; het toetsenbord van het kind heeft alleen de letters a tot "
                                "en met z, zonder accenten of puntjes."
                             << "";
    QTest::newRow("diaeresis") << "ruïne" << QStringList{} << "'ruïne' heeft de letter 'ï'"
                               << "";
    QTest::newRow("capital accent") << "Ève" << QStringList{} << "de letter 'È'"
                                    << "";
    QTest::newRow("combining accent") << QString::fromUtf8("e\xCC\x81n") << QStringList{} << "heeft een accent"
                                      << "";
    QTest::newRow("space inside") << "de boerderij" << QStringList{}
                                  << "'de boerderij' heeft een spatie; een woord is één woord, zonder spaties."
                                  << "";
    QTest::newRow("digit") << "k3" << QStringList{} << "'k3' heeft een cijfer ('3'); een woord heeft alleen letters."
                           << "";
    QTest::newRow("hyphen") << "zee-egel" << QStringList{}
                            << "'zee-egel' heeft het teken '-'; een woord heeft alleen de letters a tot en met z."
                            << "";
    QTest::newRow("emoji") << QString::fromUtf8("kat\xF0\x9F\x90\xB1") << QStringList{}
                           << QString::fromUtf8("heeft het teken '\xF0\x9F\x90\xB1'") << "";
    QTest::newRow("control character") << QString::fromUtf8("ka\x01t") << QStringList{} << "heeft het teken U+0001"
                                       << "";
    QTest::newRow("empty") << "" << QStringList{} << "Een woord moet minstens één letter hebben."
                           << "";
    QTest::newRow("only spaces") << "   " << QStringList{} << "Een woord moet minstens één letter hebben."
                                 << "";
    QTest::newRow("too long") << QString(21, u'a') << QStringList{}
                              << "is te lang: een woord heeft hoogstens 20 letters; dit woord heeft er 21."
                              << "";
    QTest::newRow("twice") << "blad" << QStringList{"eikel", "blad"} << "Het woord 'blad' staat al in dit thema."
                           << "";
}

void TestThemeFile::wordRules()
{
    QFETCH(QString, word);
    QFETCH(QStringList, others);
    QFETCH(QString, message);
    QFETCH(QString, suggestion);
    const std::optional<WordProblem> problem = checkWord(word, others);
    if (message.isEmpty()) {
        QVERIFY2(!problem, problem ? qPrintable(problem->message) : "");
        return;
    }
    QVERIFY(problem);
    QVERIFY2(problem->message.contains(message), qPrintable(problem->message));
    QCOMPARE(problem->suggestion, suggestion);
    if (!suggestion.isEmpty())
        QVERIFY(!checkWord(suggestion, others));
}

void TestThemeFile::themeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("plain") << "Herfst"
                           << "";
    QTest::newRow("accents and signs") << "Één, twee & drie!"
                                       << "";
    QTest::newRow("forty characters") << QString(40, u'x') << "";
    QTest::newRow("empty") << ""
                           << "Een thema moet een naam hebben.";
    QTest::newRow("spaces") << "  "
                            << "Een thema moet een naam hebben.";
    QTest::newRow("space around") << "Herfst "
                                  << "mag niet met een spatie beginnen of eindigen";
    QTest::newRow("too long") << QString(41, u'x')
                              << "hoogstens 40 tekens hebben; '" + QString(40, u'x') + "…' heeft er 41.";
    QTest::newRow("line break") << "Herfst\nwinter"
                                << "geen regeleinden";
    QTest::newRow("right-to-left override") << QString::fromUtf8("Herfst\xE2\x80\xAE") << "geen regeleinden";
    QTest::newRow("decomposed accent") << QStringLiteral("Cafe\u0301") << "";
    QTest::newRow("three accents on a letter") << QStringLiteral("a\u0301\u0308\u0327") << "";
    QTest::newRow("four accents on a letter") << QStringLiteral("a\u0301\u0308\u0327\u0300") << "meer dan 3 accenten";
    QTest::newRow("accents only") << QStringLiteral("\u0301\u0301") << "minstens één letter";
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x") << "ongeldig teken";
    QTest::newRow("private use") << QStringLiteral("x\uE000") << "onzichtbare tekens";
}

void TestThemeFile::themeNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const std::optional<QString> problem = checkThemeName(name);
    QCOMPARE(problem.has_value(), !message.isEmpty());
    if (problem)
        QVERIFY2(problem->contains(message), qPrintable(*problem));
    // One name, however it was typed: compared and stored composed.
    QCOMPARE(normalisedThemeName(name), name.trimmed().normalized(QString::NormalizationForm_C));
}

// --- reading and writing ------------------------------------------------------

void TestThemeFile::roundTrip()
{
    const OwnTheme theme = themeInCode();
    QCOMPARE(theme.words[1].picture.format, PictureFormat::Jpeg);  // a photo-like picture
    QCOMPARE(theme.words[1].picture.image.size(), QSize(1024, 768));
    QCOMPARE(theme.words[0].picture.format, PictureFormat::Png);

    const Checked<QByteArray> bytes = writeTheme(theme);
    QVERIFY2(bytes, qPrintable(bytes.reason()));
    const Checked<OwnTheme> back = readTheme(bytes.value());
    QVERIFY2(back, qPrintable(back.reason()));
    QCOMPARE(back.value().name, theme.name);
    QCOMPARE(back.value().background, theme.background);
    QCOMPARE(back.value().words.size(), theme.words.size());
    for (qsizetype i = 0; i < theme.words.size(); ++i) {
        const OwnWord &a = theme.words[i];
        const OwnWord &b = back.value().words[i];
        QCOMPARE(b.word, a.word);
        QCOMPARE(b.star, a.star);
        QCOMPARE(b.picture.data, a.picture.data);  // kept as written: no second encoding
        QCOMPARE(b.picture.image.convertToFormat(QImage::Format_ARGB32),
                 a.picture.image.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(b.sound, a.sound);
        QCOMPARE(b.voice, a.voice);
    }
    QVERIFY(back.value() == theme);
    QCOMPARE(back.value().words[2].sound->milliseconds(), 1000);
    // The same theme gives the same bytes, and the name alone is quick to get.
    QCOMPARE(writeTheme(back.value()).value(), bytes.value());
    QCOMPARE(inspectTheme(bytes.value()).value(), theme.name);
}

// A teacher's split of a word into sound units is kept; a split that is the
// program's own is not written, so the file stays as without it.
void TestThemeFile::correctedUnits()
{
    OwnTheme theme = themeInCode();
    theme.words[0].units = QStringList{"k", "o", "e"};
    theme.words[1].units = QStringList{"v", "a", "r", "k", "e", "n"};  // as the program splits it
    const Checked<QByteArray> bytes = writeTheme(theme);
    QVERIFY2(bytes, qPrintable(bytes.reason()));
    const Checked<OwnTheme> back = readTheme(bytes.value());
    QVERIFY2(back, qPrintable(back.reason()));
    QCOMPARE(back.value().words[0].units, std::optional<QStringList>(QStringList{"k", "o", "e"}));
    QCOMPARE(back.value().words[1].units, std::nullopt);
    QCOMPARE(back.value().words[2].units, std::nullopt);
    theme.words[1].units.reset();
    QCOMPARE(writeTheme(theme).value(), bytes.value());
    // A split that does not spell its word is not written.
    theme.words[0].units = QStringList{"k", "oe", "e"};
    QVERIFY(!writeTheme(theme));
    // A file that names the program's own split reads as one without it, so
    // it reads back the same after it is written again.
    const Checked<OwnTheme> own =
        readTheme(themeZip(withFirstWord(herfstJson(), "klanken", QJsonArray{"b", "l", "a", "d"}), herfstFiles()));
    QVERIFY2(own, qPrintable(own.reason()));
    QCOMPARE(own.value().words[0].units, std::nullopt);
    QCOMPARE(readTheme(writeTheme(own.value()).value()).value(), own.value());
}

void TestThemeFile::readsHandWrittenFile()
{
    const Checked<OwnTheme> theme = readTheme(herfst());
    QVERIFY2(theme, qPrintable(theme.reason()));
    const OwnTheme &t = theme.value();
    QCOMPARE(t.name, QStringLiteral("Herfst"));
    QCOMPARE(t.background, QColor(0xff, 0xcc, 0x88));
    QCOMPARE(t.words.size(), 2);
    QCOMPARE(t.words[0].star, QPointF(0.5, 0.4));
    QCOMPARE(t.words[1].star, QPointF(0.85, 0.15));  // the default
    QCOMPARE(t.words[0].picture.image.size(), QSize(64, 48));
    QCOMPARE(t.words[0].picture.image.pixelColor(2, 2), QColor(200, 30, 30));
    QVERIFY(t.words[0].picture.image.pixelColor(63, 0).alpha() == 0);
    QCOMPARE(t.words[1].picture.format, PictureFormat::Jpeg);
    QVERIFY(t.words[0].sound);
    QCOMPARE(t.words[0].sound->sampleRate, 16000);
    QCOMPARE(*t.words[0].sound, clipFromSamples(tone(8000), 16000));
    QVERIFY(!t.words[1].sound);
}

void TestThemeFile::acceptedVariants_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("extension");  // of the first word's picture when written again

    QJsonObject jpegAsPng = withFirstWord(herfstJson(), "plaatje", "plaatjes/blad.png");
    QTest::newRow("JPEG named .png: the content decides")
        << themeZip(jpegAsPng, replaced(herfstFiles(), "plaatjes/blad.png", encoded(testImage(64, 48), "jpeg")))
        << "jpg";
    QTest::newRow("folder entries of the named files")
        << themeZip(herfstJson(), QList<Member>{{"plaatjes/", {}}, {"geluiden/", {}}} + herfstFiles()) << "png";
    QList<Member> bom{{"thema.json", "\xEF\xBB\xBF" + QJsonDocument(herfstJson()).toJson()}};
    QTest::newRow("byte order mark before the JSON") << zipOf(bom + herfstFiles()) << "png";
    QJsonObject noColour = herfstJson();
    noColour.remove("kleur");
    QTest::newRow("no colour") << themeZip(noColour, herfstFiles()) << "png";
    QList<Member> stored = herfstFiles();
    for (Member &member : stored)
        member.deflate = false;
    QTest::newRow("nothing compressed") << themeZip(herfstJson(), stored) << "png";
    QTest::newRow("voice beside a recording")
        << themeZip(withFirstWord(herfstJson(), "stem", "geluiden/blad.wav"), herfstFiles()) << "png";
    QTest::newRow("star on the edges") << themeZip(withFirstWord(herfstJson(), "ster", QJsonArray{0, 1}), herfstFiles())
                                       << "png";
    QTest::newRow("nineteen words") << themeZip(
        withWords(herfstJson(),
                  [] {
                      QJsonArray words;
                      for (char c = 'a'; c < 'a' + 19; ++c)
                          words.append(QJsonObject{{"woord", QString(3, QChar(c))}, {"plaatje", "plaatjes/eikel.jpg"}});
                      words[0] = QJsonObject{
                          {"woord", "aaa"}, {"plaatje", "plaatjes/blad.png"}, {"geluid", "geluiden/blad.wav"}};
                      return words;
                  }()),
        herfstFiles()) << "png";
}

void TestThemeFile::acceptedVariants()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, extension);
    const Checked<OwnTheme> theme = readTheme(bytes);
    QVERIFY2(theme, qPrintable(theme.reason()));
    QCOMPARE(theme.value().words[0].picture.extension(), extension);
    const Checked<QByteArray> again = writeTheme(theme.value());
    QVERIFY2(again, qPrintable(again.reason()));
    QVERIFY(readTheme(again.value()).value() == theme.value());
    QVERIFY(
        again.value().contains(QStringLiteral("plaatjes/%1.%2").arg(theme.value().words[0].word, extension).toUtf8()));
}

void TestThemeFile::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QList<Member> files = herfstFiles();
    const QByteArray json = QJsonDocument(herfstJson()).toJson();

    // The file and the archive.
    QTest::newRow("too large") << QByteArray("PK\x03\x04") + QByteArray(20 * 1024 * 1024, '\0')
                               << "Dit bestand is te groot voor een spelthema (20,1 MB); hoogstens 20 MB kan.";
    QTest::newRow("empty") << QByteArray() << "Dit bestand is geen spelthema.";
    QTest::newRow("a picture, not an archive") << encoded(testImage(10, 10), "png") << "Dit bestand is geen spelthema.";
    QTest::newRow("truncated") << herfst().left(herfst().size() / 2) << "Dit spelthema is beschadigd of onvolledig.";
    QTest::newRow("empty archive") << zipOf({}) << "Dit bestand is geen spelthema.";
    QList<Member> many{{"thema.json", json}};
    for (int i = 0; i < 80; ++i)
        many.append({QStringLiteral("x%1").arg(i), "x"});
    QTest::newRow("81 entries") << zipOf(many) << "Dit spelthema heeft 81 onderdelen; hoogstens 80 kan.";
    QTest::newRow("../x") << themeZip(herfstJson(), files + QList<Member>{{"../x", "x"}})
                          << "Dit spelthema heeft een onderdeel dat buiten zijn map wijst ('../x'); dat mag niet.";
    QTest::newRow("plaatjes/../../x")
        << themeZip(herfstJson(), files + QList<Member>{{"plaatjes/../../x", "x"}})
        << "Dit spelthema heeft een onderdeel dat buiten zijn map wijst ('plaatjes/../../x'); dat mag niet.";
    QTest::newRow("absolute name")
        << themeZip(herfstJson(), files + QList<Member>{{"/etc/passwd", "x"}})
        << "Dit spelthema heeft een onderdeel met een absoluut pad ('/etc/passwd'); dat mag niet.";
    QTest::newRow("drive letter") << themeZip(herfstJson(), files + QList<Member>{{"C:/x", "x"}})
                                  << "Dit spelthema heeft een onderdeel met een absoluut pad ('C:/x'); dat mag niet.";
    QTest::newRow("backslash") << themeZip(herfstJson(), files + QList<Member>{{"plaatjes\\x", "x"}})
                               << "Dit spelthema heeft een onderdeel met een ongeldige naam ('plaatjes\\x').";
    QByteArray duplicate = themeZip(herfstJson(), files + QList<Member>{{"plaatjes/blad.pnh", "x"}});
    renameEntry(duplicate, "plaatjes/blad.pnh", "plaatjes/blad.png");
    QTest::newRow("duplicate entry") << duplicate << "Dit spelthema heeft het onderdeel 'plaatjes/blad.png' twee keer.";
    QByteArray encrypted = herfst();
    patchEntry(encrypted, "geluiden/blad.wav", 6, QByteArray("\x01\x00", 2));
    QTest::newRow("encrypted entry")
        << encrypted << "Het onderdeel 'geluiden/blad.wav' is versleuteld; een spelthema mag niet versleuteld zijn.";
    const QByteArray zeros(4 * 1024 * 1024, '\0');
    QTest::newRow("claims more than 3 MB")
        << themeZip(herfstJson(), replaced(files, "geluiden/blad.wav", zeros))
        << "Het onderdeel 'geluiden/blad.wav' is te groot (4 MB); hoogstens 3 MB kan.";
    QByteArray bomb = themeZip(herfstJson(), replaced(files, "geluiden/blad.wav", zeros));
    patchEntry(bomb, "geluiden/blad.wav", 22, le32(1000));
    QTest::newRow("unpacks past what it claims") << bomb << "Het onderdeel 'geluiden/blad.wav' is uitgepakt groter dan";

    // thema.json.
    QTest::newRow("no thema.json") << zipOf(files) << "Dit bestand is geen spelthema: thema.json ontbreekt.";
    QList<Member> bigJson{{"thema.json", json + QByteArray(64 * 1024, ' ')}};
    QTest::newRow("thema.json over 64 KB") << zipOf(bigJson + files) << "Het onderdeel 'thema.json' is te groot (64,";
    QList<Member> broken{{"thema.json", json.left(json.size() - 3)}};
    QTest::newRow("broken JSON") << zipOf(broken + files) << "thema.json is geen geldige JSON (fout bij teken";
    QByteArray twice = json;
    twice.insert(twice.indexOf('{') + 1, "\"naam\": \"Winter\",");
    QTest::newRow("key twice") << zipOf(QList<Member>{{"thema.json", twice}} + files)
                               << "thema.json heeft het veld 'naam' twee keer in één object.";
    QByteArray twiceEscaped = json;
    twiceEscaped.insert(twiceEscaped.lastIndexOf("\"woord\""), "\"wo\\u006frd\": \"boom\",");
    QTest::newRow("key twice, once escaped") << zipOf(QList<Member>{{"thema.json", twiceEscaped}} + files)
                                             << "thema.json heeft het veld 'woord' twee keer in één object.";
    QList<Member> array{{"thema.json", "[1, 2]"}};
    QTest::newRow("JSON array") << zipOf(array + files) << "thema.json moet één JSON-object zijn.";
    QJsonObject format2 = herfstJson();
    format2["formaat"] = 2;
    QTest::newRow("formaat 2") << themeZip(format2, files)
                               << "Dit spelthema heeft formaat 2; dit programma leest alleen formaat 1.";
    QJsonObject noFormat = herfstJson();
    noFormat.remove("formaat");
    QTest::newRow("no formaat") << themeZip(noFormat, files) << "thema.json mist het veld 'formaat'.";
    QJsonObject textFormat = herfstJson();
    textFormat["formaat"] = "1";
    QTest::newRow("formaat as text") << themeZip(textFormat, files)
                                     << "In thema.json moet 'formaat' een geheel getal zijn.";
    QJsonObject unknown = herfstJson();
    unknown["kluer"] = "#ffffff";
    QTest::newRow("unknown field") << themeZip(unknown, files) << "thema.json heeft een onbekend veld 'kluer'.";
    QJsonObject noName = herfstJson();
    noName.remove("naam");
    QTest::newRow("no name") << themeZip(noName, files) << "thema.json mist de naam van het thema ('naam').";
    QJsonObject emptyName = herfstJson();
    emptyName["naam"] = " ";
    QTest::newRow("empty name") << themeZip(emptyName, files) << "Een thema moet een naam hebben.";
    QJsonObject accents = herfstJson();
    accents["naam"] = QString::fromUtf8("\xCC\x81\xCC\x81");
    QTest::newRow("name of accents only")
        << themeZip(accents, files) << "De naam van een thema moet minstens één letter, cijfer of teken hebben.";
    QJsonObject tower = herfstJson();
    tower["naam"] = QStringLiteral("Herfst") + QString(4, QChar(0x0301));
    QTest::newRow("four accents on a letter")
        << themeZip(tower, files) << "De naam van een thema heeft een letter met meer dan 3 accenten.";
    QByteArray surrogate = json;
    surrogate.replace("\"Herfst\"", "\"Herfst\\ud800\"");
    QTest::newRow("lone surrogate") << zipOf(QList<Member>{{"thema.json", surrogate}} + files)
                                    << "De naam van een thema heeft een ongeldig teken.";
    QJsonObject colour = herfstJson();
    colour["kleur"] = "red";
    QTest::newRow("colour by name") << themeZip(colour, files)
                                    << "In thema.json is 'kleur' geen kleur van de vorm \"#rrggbb\".";
    QTest::newRow("no words") << themeZip(withWords(herfstJson(), {}), files)
                              << "Een thema moet minstens één woord hebben; dit bestand heeft er geen.";
    QJsonArray twentySix;
    for (char c = 'a'; c <= 'z'; ++c)
        twentySix.append(QJsonObject{{"woord", QString(2, QChar(c))}, {"plaatje", "plaatjes/eikel.jpg"}});
    QTest::newRow("26 words") << themeZip(withWords(herfstJson(), twentySix), files)
                              << "Een thema mag hoogstens 19 woorden hebben; dit bestand heeft er 26.";
    QTest::newRow("word with a capital") << themeZip(
        withFirstWord(herfstJson(), "woord", "Blad"),
        files) << "Woord 1: 'Blad' heeft een hoofdletter; een woord heeft alleen kleine letters. Schrijf 'blad'.";
    QTest::newRow("word with an accent") << themeZip(withFirstWord(herfstJson(), "woord", "ruïne"), files)
                                         << "Woord 1: 'ruïne' heeft de letter 'ï'";
    QTest::newRow("word twice") << themeZip(
        withWords(herfstJson(), {QJsonObject{{"woord", "blad"}, {"plaatje", "plaatjes/blad.png"}},
                                 QJsonObject{{"woord", "blad"}, {"plaatje", "plaatjes/eikel.jpg"}}}),
        files) << "Woord 2: Het woord 'blad' staat al in dit thema.";
    QTest::newRow("word as number") << themeZip(withFirstWord(herfstJson(), "woord", 7), files)
                                    << "Woord 1 in thema.json mist het woord zelf ('woord').";
    QTest::newRow("word not an object") << themeZip(withWords(herfstJson(), {"blad"}), files)
                                        << "Woord 1 in thema.json is geen JSON-object.";
    QTest::newRow("unknown field of a word") << themeZip(withFirstWord(herfstJson(), "stemm", "x"), files)
                                             << "Woord 1 in thema.json heeft een onbekend veld 'stemm'.";
    const auto withUnits = [&](const QJsonValue &units) {
        return themeZip(withFirstWord(herfstJson(), "klanken", units), files);
    };
    QTest::newRow("units as text") << withUnits("b l a d")
                                   << "De klanken bij 'blad' in thema.json moeten een lijst van klanken zijn";
    QTest::newRow("units with a number") << withUnits(QJsonArray{"b", 1, "a", "d"})
                                         << "De klanken bij 'blad' in thema.json moeten een lijst van klanken zijn";
    QTest::newRow("no units") << withUnits(QJsonArray{})
                              << "De klanken bij 'blad' in thema.json moeten een lijst van klanken zijn";
    QTest::newRow("more units than letters") << withUnits(QJsonArray{"b", "l", "a", "d", "", ""})
                                             << "De klanken bij 'blad' in thema.json moeten een lijst van klanken zijn";
    QTest::newRow("not a unit") << withUnits(QJsonArray{"bl", "a", "d"})
                                << "Bij 'blad' staat \u201cbl\u201d, maar dat is geen klank die het programma kent.";
    QTest::newRow("empty unit") << withUnits(QJsonArray{"b", "l", "", "ad"})
                                << "Bij 'blad' staat \u201c\u201d, maar dat is geen klank die het programma kent.";
    QTest::newRow("units of another word")
        << withUnits(QJsonArray{"b", "l", "aa", "d"}) << "De klanken bij 'blad' vormen samen niet het woord.";
    QTest::newRow("units in another order")
        << withUnits(QJsonArray{"b", "a", "l", "d"}) << "De klanken bij 'blad' vormen samen niet het woord.";
    QTest::newRow("no picture") << themeZip(withFirstWord(herfstJson(), "plaatje", QJsonValue::Undefined), files)
                                << "Bij 'blad' in thema.json ontbreekt het plaatje ('plaatje').";
    QTest::newRow("star outside") << themeZip(withFirstWord(herfstJson(), "ster", QJsonArray{0.5, 1.5}), files)
                                  << "De plaats van de ster bij 'blad' moet twee getallen van 0 tot en met 1 zijn.";
    QTest::newRow("star of three") << themeZip(withFirstWord(herfstJson(), "ster", QJsonArray{0.5, 0.5, 0.5}), files)
                                   << "De plaats van de ster bij 'blad' moet twee getallen";
    QTest::newRow("sound as number") << themeZip(withFirstWord(herfstJson(), "geluid", 3), files)
                                     << "Bij 'blad' in thema.json is 'geluid' geen naam van een bestand.";
    QTest::newRow("voice as number") << themeZip(withFirstWord(herfstJson(), "stem", 3), files)
                                     << "Bij 'blad' in thema.json is 'stem' geen naam van een bestand.";
    QTest::newRow("voice missing") << themeZip(withFirstWord(herfstJson(), "stem", "stemmen/blad.wav"), files)
                                   << "De stem 'stemmen/blad.wav' van 'blad' staat niet in het bestand.";
    QTest::newRow("voice is no WAV") << themeZip(withFirstWord(herfstJson(), "stem", "stemmen/blad.wav"),
                                                 files + QList<Member>{{"stemmen/blad.wav", "ID3 not a wav"}})
                                     << "De stem van 'blad' is geen WAV-bestand.";

    // The entries thema.json names.
    QTest::newRow("picture missing") << themeZip(withFirstWord(herfstJson(), "plaatje", "plaatjes/boom.png"), files)
                                     << "Het plaatje 'plaatjes/boom.png' van 'blad' staat niet in het bestand.";
    QTest::newRow("picture is thema.json") << themeZip(withFirstWord(herfstJson(), "plaatje", "thema.json"), files)
                                           << "Het plaatje 'thema.json' van 'blad' staat niet in het bestand.";
    QTest::newRow("picture is a folder") << themeZip(withFirstWord(herfstJson(), "plaatje", "plaatjes/"),
                                                     QList<Member>{{"plaatjes/", {}}} + files)
                                         << "Het plaatje 'plaatjes/' van 'blad' staat niet in het bestand.";
    QTest::newRow("sound missing") << themeZip(herfstJson(), files.first(2))
                                   << "Het geluid 'geluiden/blad.wav' van 'blad' staat niet in het bestand.";
    QTest::newRow("entry nobody names")
        << themeZip(herfstJson(), files + QList<Member>{{"leesmij.txt", "hallo"}})
        << "Dit spelthema heeft het onderdeel 'leesmij.txt', dat thema.json niet noemt; dat mag niet.";
    QTest::newRow("folder nobody names") << themeZip(herfstJson(), files + QList<Member>{{"extra/", {}}})
                                         << "Dit spelthema heeft het onderdeel 'extra/', dat thema.json niet noemt";

    // Pictures.
    QList<Member> svg = files;
    svg[0] = {"plaatjes/blad.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>"};
    QTest::newRow("SVG") << themeZip(withFirstWord(herfstJson(), "plaatje", "plaatjes/blad.svg"), svg)
                         << "Het plaatje van 'blad' is geen PNG- of JPEG-bestand.";
    QTest::newRow("SVG named .png") << themeZip(
        herfstJson(),
        replaced(files, "plaatjes/blad.png", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>"))
                                    << "Het plaatje van 'blad' is geen PNG- of JPEG-bestand.";
    QTest::newRow("GIF") << themeZip(herfstJson(),
                                     replaced(files, "plaatjes/blad.png", encoded(testImage(10, 10), "gif")))
                         << "Het plaatje van 'blad' is geen PNG- of JPEG-bestand.";
    QTest::newRow("header claims 30000 x 30000")
        << themeZip(herfstJson(), replaced(files, "plaatjes/blad.png", pngClaiming(30000, 30000)))
        << "Het plaatje van 'blad' is te groot (30000 × 30000 beeldpunten)";
    QTest::newRow("header claims 20000 x 1")
        << themeZip(herfstJson(), replaced(files, "plaatjes/blad.png", pngClaiming(20000, 1)))
        << "Het plaatje van 'blad' is te groot (20000 × 1 beeldpunten)";
    const QByteArray progressive = progressiveJpeg(testImage(64, 48));
    const int scans = static_cast<int>(progressive.count(QByteArray("\xFF\xDA", 2))) + 40;
    QTest::newRow("JPEG with a scan repeated")
        << themeZip(herfstJson(), replaced(files, "plaatjes/blad.png", withRepeatedLastScan(progressive, 40)))
        << QStringLiteral("Het plaatje van 'blad' is in %1 lagen opgeslagen; hoogstens 32 kan.").arg(scans);
    const auto tooLarge = [](int width, int height, const char *millions) {
        return QStringLiteral("Het plaatje van 'blad' is te groot (%1 × %2 beeldpunten); een plaatje mag hoogstens "
                              "16384 beeldpunten "
                              "breed of hoog zijn en hoogstens %3 miljoen beeldpunten hebben.")
            .arg(width)
            .arg(height)
            .arg(QLatin1StringView(millions));
    };
    QTest::newRow("progressive JPEG over 16.7 million pixels")
        << themeZip(herfstJson(), replaced(files, "plaatjes/blad.png", progressiveJpegHeader(4100, 4100, 3)))
        << tooLarge(4100, 4100, "16,7");
    QTest::newRow("progressive CMYK JPEG over 12.5 million pixels")
        << themeZip(herfstJson(), replaced(files, "plaatjes/blad.png", progressiveJpegHeader(3600, 3600, 4)))
        << tooLarge(3600, 3600, "12,5");
    QTest::newRow("16-bit PNG over 12.5 million pixels")
        << themeZip(herfstJson(), replaced(files, "plaatjes/blad.png", pngClaiming(3600, 3600, 16)))
        << tooLarge(3600, 3600, "12,5");
    QTest::newRow("colour PNG over 25.1 million pixels")
        << themeZip(herfstJson(), replaced(files, "plaatjes/blad.png", pngClaiming(5100, 5000)))
        << tooLarge(5100, 5000, "25,1");
    // Each picture within its limit, together more than a read may take.
    QJsonArray sixteen;
    QList<Member> large;
    for (char c = 'a'; c < 'a' + 16; ++c) {
        const QString picture = QStringLiteral("plaatjes/%1.png").arg(QChar(c));
        sixteen.append(QJsonObject{{"woord", QString(2, QChar(c))}, {"plaatje", picture}});
        large.append({picture, pngClaiming(4000, 4000), false});
    }
    QTest::newRow("pictures together too slow to decode")
        << themeZip(withWords(herfstJson(), sixteen), large)
        << "De plaatjes van dit spelthema zijn samen zo groot dat het lezen te lang zou duren. Maak de plaatjes "
           "kleiner: 1024 beeldpunten breed of hoog is genoeg.";
    QTest::newRow("markup in a picture's name")
        << themeZip(withFirstWord(herfstJson(), "plaatje", "<b>x</b>.png"), files)
        << "Het plaatje '<b>x</b>.png' van 'blad' staat niet in het bestand.";
    QTest::newRow("picture cut off") << themeZip(
        herfstJson(), replaced(files, "plaatjes/blad.png", encoded(testImage(64, 48), "png").left(60)))
                                     << "Het plaatje van 'blad' is beschadigd en kan niet worden gelezen.";

    // Sounds.
    QTest::newRow("sound is no WAV") << themeZip(herfstJson(), replaced(files, "geluiden/blad.wav", "ID3 not a wav"))
                                     << "Het geluid van 'blad' is geen WAV-bestand.";
    QTest::newRow("sound of 6 seconds") << themeZip(
        herfstJson(), replaced(files, "geluiden/blad.wav", wavFile(1, 1, 8000, 16, pcm(tone(48000)))))
                                        << "Het geluid van 'blad' duurt 6,0 seconden; hoogstens 5 seconden kan.";
}

void TestThemeFile::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const Checked<OwnTheme> theme = readTheme(bytes);
    QVERIFY(!theme);
    QVERIFY2(theme.reason().startsWith(reason), qPrintable(theme.reason()));
    // The quick check sees the same (pictures past their headers aside).
    if (!reason.contains(QStringLiteral("beschadigd en kan niet")))
        QCOMPARE(inspectTheme(bytes).reason(), theme.reason());

    // Imported from a file: refused with the same reason, nothing written.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("van een collega.spelthema"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    const QString themes = dir.filePath(QStringLiteral("themas"));
    const ImportResult result =
        ThemeStore(themes, {}).importFile(file, [](const OwnTheme &, const StoredTheme &) { return true; });
    QCOMPARE(result.status, ImportStatus::Refused);
    QCOMPARE(result.reason, theme.reason());
    QVERIFY(!QFileInfo::exists(themes));
}

void TestThemeFile::writerRefusesBrokenTheme()
{
    const OwnTheme good = themeInCode();
    struct Case {
        const char *what;
        std::function<void(OwnTheme &)> breakIt;
        QString reason;
    };
    const Case cases[] = {
        {"capital", [](OwnTheme &t) { t.words[0].word = QStringLiteral("Koe"); }, "'Koe' heeft een hoofdletter"},
        {"twenty words",
         [](OwnTheme &t) {
             while (t.words.size() < 20) {
                 t.words.append(t.words[0]);
                 t.words.last().word = QString(t.words.size(), u'k');
             }
         },
         "Een thema mag hoogstens 19 woorden hebben; dit thema heeft er 20."},
        {"no words", [](OwnTheme &t) { t.words.clear(); }, "Een thema moet minstens één woord hebben."},
        {"star", [](OwnTheme &t) { t.words[1].star = QPointF(qQNaN(), 0.5); }, "De plaats van de ster bij 'varken'"},
        {"picture with metadata",
         [](OwnTheme &t) { t.words[1].picture.data = withJpegSegment(t.words[1].picture.data, 0xFE, "geheim"); },
         "Bij 'varken': Het plaatje is niet goed opgeslagen."},
        {"picture too large", [](OwnTheme &t) { t.words[1].picture.image = QImage(2000, 10, QImage::Format_RGB32); },
         "Bij 'varken': Het plaatje is groter dan 1024"},
        {"sound too long", [](OwnTheme &t) { t.words[0].sound = clipFromSamples(tone(40001), 8000); },
         "Bij 'koe': Het geluid duurt langer dan 5 seconden."},
        {"transparent colour", [](OwnTheme &t) { t.background = QColor(0, 0, 0, 10); },
         "De achtergrondkleur is geen gewone kleur."},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("boerderij.spelthema"));
    QVERIFY(!saveTheme(good, path));
    const QByteArray before = readThemeFile(path).value();
    for (const Case &c : cases) {
        OwnTheme broken = good;
        c.breakIt(broken);
        const Checked<QByteArray> bytes = writeTheme(broken);
        QVERIFY2(!bytes, c.what);
        QVERIFY2(bytes.reason().startsWith(c.reason), qPrintable(bytes.reason()));
        const std::optional<QString> problem = saveTheme(broken, path);
        QVERIFY(problem);
        QCOMPARE(*problem, QStringLiteral("Het thema is niet bewaard: ") + bytes.reason());
        QCOMPARE(readThemeFile(path).value(), before);
    }
}

void TestThemeFile::fullThemeOf61Entries()
{
    // The most a theme can hold: 19 words with a picture, a recording and a
    // voice each, their three folders and thema.json.
    QJsonArray words;
    QList<Member> members{{"plaatjes/", {}}, {"geluiden/", {}}, {"stemmen/", {}}};
    for (char c = 'a'; c < 'a' + 19; ++c) {
        const QString word(2, QChar(c));
        words.append(QJsonObject{{"woord", word},
                                 {"plaatje", "plaatjes/" + word + ".png"},
                                 {"geluid", "geluiden/" + word + ".wav"},
                                 {"stem", "stemmen/" + word + ".wav"}});
        members.append({"plaatjes/" + word + ".png", encoded(testImage(16 + c - 'a', 12), "png"), false});
        members.append({"geluiden/" + word + ".wav", wavFile(1, 1, 8000, 16, pcm(tone(800)))});
        members.append({"stemmen/" + word + ".wav", wavFile(1, 1, 8000, 16, pcm(tone(600)))});
    }
    const QByteArray bytes = themeZip(withWords(herfstJson(), words), members);
    QCOMPARE(members.size() + 1, 61);
    const Checked<OwnTheme> theme = readTheme(bytes);
    QVERIFY2(theme, qPrintable(theme.reason()));
    QCOMPARE(theme.value().words.size(), 19);
    QVERIFY(theme.value().words.last().voice);
}

void TestThemeFile::sharedPictureStoredOnce()
{
    // 19 words showing one large photo: one entry in the file, read once,
    // written once, and the import is kept.
    QJsonArray words;
    for (char c = 'a'; c < 'a' + 19; ++c)
        words.append(QJsonObject{{"woord", QString(2, QChar(c))}, {"plaatje", "foto.jpg"}});
    const QByteArray photo = encoded(photoImage(1024, 1024), "jpeg", 100);
    QVERIFY(photo.size() > 512 * 1024);
    const QByteArray bytes = themeZip(withWords(herfstJson(), words), {{"foto.jpg", photo, false}});
    const Checked<OwnTheme> theme = readTheme(bytes);
    QVERIFY2(theme, qPrintable(theme.reason()));
    for (const OwnWord &word : theme.value().words)
        QCOMPARE(word.picture.data, theme.value().words.first().picture.data);
    const QByteArray written = writeTheme(theme.value()).value();
    QVERIFY2(written.size() < 1024 * 1024, qPrintable(QString::number(written.size())));
    QCOMPARE(written.count("plaatjes/"), 2);  // one entry: its local and its central header
    QVERIFY(readTheme(written).value() == theme.value());

    QTemporaryDir dir;
    const ImportResult result = ThemeStore(dir.path(), {}).importBytes(bytes, {});
    QCOMPARE(result.status, ImportStatus::Imported);
}

// --- pictures -----------------------------------------------------------------

void TestThemeFile::photoIsTurnedScaledAndCleaned()
{
    // A phone photo, 2400 x 1200 as stored, to be turned a quarter clockwise
    // (EXIF orientation 6), with a description where a place could be.
    const QByteArray secret("Speeltuin De Klimop, 52.0907 N 5.1214 E");
    QByteArray photo = withJpegSegment(encoded(testImage(2400, 1200), "jpeg"), 0xE1, exifBlock(6, secret));
    photo = withJpegSegment(photo, 0xFE, "camera van juf Anja");
    QVERIFY(!isBarePicture(photo, PictureFormat::Jpeg));

    const Checked<OwnPicture> picture = readPicture(photo, {ImageKind::Png, ImageKind::Jpeg});
    QVERIFY2(picture, qPrintable(picture.reason()));
    const OwnPicture &p = picture.value();
    QCOMPARE(p.format, PictureFormat::Jpeg);
    QCOMPARE(p.image.size(), QSize(512, 1024));  // turned, then at most 1024 on the long side
    // Turned clockwise: the red top left of the photo is now at the top right.
    const QColor topRight = p.image.pixelColor(p.image.width() - 10, 10);
    QVERIFY2(topRight.red() > 150 && topRight.green() < 90, qPrintable(topRight.name()));
    QVERIFY(isBarePicture(p.data, PictureFormat::Jpeg));
    QVERIFY(!p.data.contains("Exif"));
    QVERIFY(!p.data.contains("Klimop"));
    QVERIFY(!p.data.contains("Anja"));
    QVERIFY(!checkPicture(p));
    // The image is what the stored bytes show.
    QCOMPARE(QImage::fromData(p.data).size(), p.image.size());
    QVERIFY(p.image.text().isEmpty());
}

void TestThemeFile::pictureSizes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");

    QTest::newRow("PNG, wide") << encoded(testImage(2050, 300), "png") << QSize(1024, 149);
    QTest::newRow("PNG, tall") << encoded(testImage(300, 1500), "png") << QSize(204, 1024);
    QTest::newRow("PNG, 1024 as it is") << encoded(testImage(1024, 1024), "png") << QSize(1024, 1024);
    QTest::newRow("JPEG, 12 megapixels: a quarter") << encoded(testImage(4000, 3000), "jpeg") << QSize(1000, 750);
    QTest::newRow("JPEG, a half is too large") << encoded(testImage(2100, 1000), "jpeg") << QSize(1024, 487);
    QTest::newRow("JPEG, 1024 as it is") << encoded(testImage(1024, 300), "jpeg") << QSize(1024, 300);
    QTest::newRow("JPEG, 16 megapixels: an eighth is too small")
        << encoded(testImage(4624, 3468), "jpeg") << QSize(1024, 768);
}

void TestThemeFile::pictureSizes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    const Checked<OwnPicture> picture = readPicture(bytes, {ImageKind::Png, ImageKind::Jpeg});
    QVERIFY2(picture, qPrintable(picture.reason()));
    QCOMPARE(picture.value().image.size(), shown);
    QCOMPARE(QImage::fromData(picture.value().data).size(), shown);
    // The picture is not squashed: the red top left quarter stays there.
    const QColor corner = picture.value().image.pixelColor(shown.width() / 8, 0);
    QVERIFY2(corner.red() > 150 && corner.blue() < 90, qPrintable(corner.name()));
}

void TestThemeFile::barePicturesAreKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("kept");

    const QByteArray png = encoded(testImage(120, 90, true), "png");
    const QByteArray jpeg = encoded(testImage(120, 90), "jpeg");
    QTest::newRow("PNG from Qt") << png << true;
    QTest::newRow("JPEG from Qt") << jpeg << true;
    QImage withText = testImage(120, 90, true);
    withText.setText(QStringLiteral("Author"), QStringLiteral("juf Anja"));
    QTest::newRow("PNG with a text chunk") << encoded(withText, "png") << false;
    QTest::newRow("PNG with bytes after the end") << png + "verstopt" << false;
    QTest::newRow("JPEG with a comment") << withJpegSegment(jpeg, 0xFE, "juf Anja") << false;
    QTest::newRow("small JPEG whose only extra is EXIF")
        << withJpegSegment(jpeg, 0xE1, exifBlock(1, "verstopt")) << false;
    QTest::newRow("JPEG with bytes after the end") << jpeg + "PK\x03\x04 verstopt" << false;
    QTest::newRow("PNG over 1024 pixels") << encoded(testImage(1100, 200), "png") << false;
}

void TestThemeFile::barePicturesAreKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, kept);
    const Checked<OwnPicture> picture = readPicture(bytes, {ImageKind::Png, ImageKind::Jpeg});
    QVERIFY2(picture, qPrintable(picture.reason()));
    QCOMPARE(picture.value().data == bytes, kept);
    QVERIFY(isBarePicture(picture.value().data, picture.value().format));
    QVERIFY(!picture.value().data.contains("Anja"));
    QVERIFY(!picture.value().data.contains("verstopt"));
    QVERIFY(!picture.value().data.contains("Exif"));
    QVERIFY(!checkPicture(picture.value()));
}

void TestThemeFile::largePicturesWithinLimits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");

    // Within the documented limits: read, never called damaged.
    QTest::newRow("interlaced grey A4 at 600 dpi") << blackPng(4961, 7016, 8, 0, true) << QSize(724, 1024);
    QTest::newRow("palette A4 at 600 dpi") << blackPng(4961, 7016, 8, 3, false) << QSize(724, 1024);
    QTest::newRow("16-bit colour, 12 million pixels") << blackPng(3464, 3464, 16, 2, false) << QSize(1024, 1024);
    QTest::newRow("8-bit colour, 25 million pixels") << blackPng(5000, 5000, 8, 2, true) << QSize(1024, 1024);
    QImage black(4096, 4096, QImage::Format_RGB32);
    black.fill(Qt::black);
    QTest::newRow("progressive colour JPEG, 16.7 million pixels") << progressiveJpeg(black) << QSize(1024, 1024);
}

void TestThemeFile::largePicturesWithinLimits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    const Checked<OwnPicture> picture = readPicture(bytes, {ImageKind::Png, ImageKind::Jpeg});
    QVERIFY2(picture, qPrintable(picture.reason()));
    QCOMPARE(picture.value().image.size(), shown);
    QVERIFY(!checkPicture(picture.value()));
}

// --- sounds -------------------------------------------------------------------

void TestThemeFile::sounds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");  // empty: read
    QTest::addColumn<int>("milliseconds");

    const QByteArray second = pcm(tone(16000));
    QTest::newRow("plain") << wavFile(1, 1, 16000, 16, second) << "" << 1000;
    QTest::newRow("exactly 5 s") << wavFile(1, 1, 8000, 16, pcm(tone(40000))) << "" << 5000;
    QTest::newRow("5 s and one sample") << wavFile(1, 1, 8000, 16, pcm(tone(40001)))
                                        << "Het geluid duurt 5,1 seconden; hoogstens 5 seconden kan." << 0;
    QTest::newRow("a name chunk, dropped")
        << wavFile(1, 1, 16000, 16, second, QByteArray("LIST\x05\0\0\0juf A\0", 14)) << "" << 1000;
    QByteArray extensible(40, '\0');
    qToLittleEndian<quint16>(0xFFFE, extensible.data());
    qToLittleEndian<quint16>(1, extensible.data() + 2);
    qToLittleEndian<quint32>(16000, extensible.data() + 4);
    qToLittleEndian<quint32>(32000, extensible.data() + 8);
    qToLittleEndian<quint16>(2, extensible.data() + 12);
    qToLittleEndian<quint16>(16, extensible.data() + 14);
    qToLittleEndian<quint16>(22, extensible.data() + 16);
    std::memcpy(extensible.data() + 24, "\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    QByteArray extensibleWav = QByteArray("RIFF\0\0\0\0WAVEfmt \x28\0\0\0", 20) + extensible + "data"
                               + le32(static_cast<quint32>(second.size())) + second;
    QTest::newRow("extensible PCM") << extensibleWav << "" << 1000;
    QTest::newRow("stereo") << wavFile(1, 2, 16000, 16, second)
                            << "Het geluid heeft 2 kanalen; alleen mono (één kanaal) kan." << 0;
    QTest::newRow("8 bits") << wavFile(1, 1, 16000, 8, second)
                            << "Het geluid heeft 8 bits per sample; alleen 16 bits kan." << 0;
    QByteArray wideFrames = wavFile(1, 1, 16000, 16, second);
    qToLittleEndian<quint16>(4, wideFrames.data() + 32);  // bytes per frame, in "fmt "
    QTest::newRow("16 bits, frames of 4 bytes")
        << wideFrames
        << "Het geluid is beschadigd: de beschrijving zegt 4 bytes per sample, waar 16 bits mono 2 bytes is." << 0;
    QTest::newRow("compressed") << wavFile(3, 1, 16000, 32, second) << "Het geluid is gecomprimeerd; alleen PCM kan."
                                << 0;
    QTest::newRow("rate too high") << wavFile(1, 1, 96000, 16, second)
                                   << "Het geluid heeft een bemonsteringsfrequentie van 96000 Hz" << 0;
    QTest::newRow("rate zero") << wavFile(1, 1, 0, 16, second)
                               << "Het geluid heeft een bemonsteringsfrequentie van 0 Hz" << 0;
    QTest::newRow("no samples") << wavFile(1, 1, 16000, 16, {}) << "Het geluid is leeg." << 0;
    QTest::newRow("cut off") << wavFile(1, 1, 16000, 16, second).chopped(100) << "Het geluid is afgebroken." << 0;
    QTest::newRow("data before fmt") << QByteArray("RIFF\0\0\0\0WAVEdata\x02\0\0\0\0\0", 22)
                                     << "Het geluid is beschadigd: de geluidsgegevens staan voor de beschrijving." << 0;
    QTest::newRow("huge chunk size") << QByteArray("RIFF\0\0\0\0WAVEfmt \xff\xff\xff\xff", 20)
                                     << "Het geluid is afgebroken." << 0;
    QTest::newRow("only the header") << QByteArray("RIFF\0\0\0\0WAVE", 12)
                                     << "Het geluid is beschadigd: de beschrijving van het geluid ontbreekt." << 0;
    QTest::newRow("MP3") << QByteArray("ID3\x03\0\0\0\0\0\0", 10) << "Het geluid is geen WAV-bestand." << 0;
}

void TestThemeFile::sounds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(int, milliseconds);
    const Checked<Clip> sound = readSound(bytes);
    if (!reason.isEmpty()) {
        QVERIFY(!sound);
        QVERIFY2(sound.reason().startsWith(reason), qPrintable(sound.reason()));
        return;
    }
    QVERIFY2(sound, qPrintable(sound.reason()));
    QCOMPARE(sound.value().milliseconds(), milliseconds);
    QCOMPARE(sound.value().samples.first(6), clipFromSamples(tone(3), 8000).samples);
    // Written back as a plain WAV file of the samples: nothing else from the file.
    const QByteArray written = wavBytes(sound.value());
    QCOMPARE(written.size(), 44 + sound.value().samples.size());
    QVERIFY(!written.contains("juf"));
    QVERIFY(!checkSound(sound.value()));
    QCOMPARE(readSound(written).value(), sound.value());
}

// --- the themes folders --------------------------------------------------------

void TestThemeFile::standardFolders()
{
#if defined(Q_OS_WIN)
    // Windows: her own themes in her roaming AppData, the school's in the
    // computer's ProgramData and beside the program; no variable moves them.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("tobbelwerk"));
    const ThemeStore store = ThemeStore::standard();
    const QString roaming = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(name);
    QCOMPARE(store.userFolder(), roaming + QStringLiteral("/themas"));
    QVERIFY2(store.userFolder().endsWith(QStringLiteral("/tobbelwerk/themas")), qPrintable(store.userFolder()));
    QVERIFY(!store.schoolFolders().isEmpty());
    for (const QString &folder : store.schoolFolders()) {
        QVERIFY2(folder.endsWith(QStringLiteral("/themas")) && folder != store.userFolder(), qPrintable(folder));
    }
    QStringList school = store.schoolFolders();
    QCOMPARE(school.removeDuplicates(), 0);
#else
    QTemporaryDir dir;
    const auto restore = [](const char *variable) {
        const bool set = qEnvironmentVariableIsSet(variable);
        const QByteArray value = qgetenv(variable);
        return [=] { set ? qputenv(variable, value) : qunsetenv(variable); };
    };
    const auto restoreHome = restore("XDG_DATA_HOME");
    const auto restoreDirs = restore("XDG_DATA_DIRS");
    const QString name = QCoreApplication::applicationName();
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS",
            (dir.filePath(QStringLiteral("local")) + u':' + dir.filePath(QStringLiteral("usr"))).toLocal8Bit());
    QCoreApplication::setApplicationName(QStringLiteral("tobbelwerk"));
    const ThemeStore store = ThemeStore::standard();
    QCoreApplication::setApplicationName(name);
    restoreHome();
    restoreDirs();
    QCOMPARE(store.userFolder(), dir.filePath(QStringLiteral("home/tobbelwerk/themas")));
    QCOMPARE(store.schoolFolders(), (QStringList{dir.filePath(QStringLiteral("local/tobbelwerk/themas")),
                                                 dir.filePath(QStringLiteral("usr/tobbelwerk/themas"))}));
#endif
}

void TestThemeFile::storeListsUnusableThemes()
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("user/themas"));
    const QString school = dir.filePath(QStringLiteral("school/themas"));
    QVERIFY(QDir().mkpath(own) && QDir().mkpath(school));
    auto put = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QVERIFY(!saveTheme(themeInCode(), QDir(own).filePath(QStringLiteral("boerderij.spelthema"))));
    put(QDir(own).filePath(QStringLiteral("herfst.spelthema")), herfst());
    put(QDir(own).filePath(QStringLiteral("kapot.spelthema")), herfst().left(500));
    put(QDir(own).filePath(QStringLiteral("leeg.spelthema")), {});
    put(QDir(own).filePath(QStringLiteral("notities.txt")), "geen thema");
    QVERIFY(QDir().mkpath(QDir(own).filePath(QStringLiteral("map.spelthema"))));
    // A picture broken past its header passes the quick listing; opening the
    // theme finds it.
    QByteArray png = encoded(testImage(64, 48), "png");
    const qsizetype pixels = png.indexOf("IDAT") + 12;
    for (qsizetype i = pixels; i < pixels + 8; ++i)
        png[i] = static_cast<char>(png[i] ^ 0x5A);
    const QByteArray brokenPixels = themeZip(herfstJson(), replaced(herfstFiles(), "plaatjes/blad.png", png));
    put(QDir(school).filePath(QStringLiteral("pixels.spelthema")), brokenPixels);
    QJsonObject schoolJson = herfstJson();
    schoolJson["naam"] = "Winter";
    put(QDir(school).filePath(QStringLiteral("winter.spelthema")), themeZip(schoolJson, herfstFiles()));

    const QList<StoredTheme> listed = ThemeStore(own, {school, dir.filePath(QStringLiteral("nowhere"))}).list();
    QStringList seen;
    for (const StoredTheme &t : listed)
        seen.append(QStringLiteral("%1|%2|%3|%4")
                        .arg(QFileInfo(t.path).fileName(), t.name, t.schoolWide ? "school" : "eigen", t.problem));
    const QStringList expected{
        "boerderij.spelthema|De boerderij|eigen|",
        "herfst.spelthema|Herfst|eigen|",
        "kapot.spelthema|kapot|eigen|Dit spelthema is beschadigd of onvolledig.",
        "leeg.spelthema|leeg|eigen|Dit bestand is geen spelthema.",
        "pixels.spelthema|Herfst|school|",
        "winter.spelthema|Winter|school|",
    };
    QCOMPARE(seen, expected);

    QVERIFY(ThemeStore::load(listed[0].path).value() == themeInCode());
    QCOMPARE(ThemeStore::load(listed[4].path).reason(),
             QStringLiteral("Het plaatje van 'blad' is beschadigd en kan niet worden gelezen."));
    QCOMPARE(ThemeStore::load(dir.filePath(QStringLiteral("weg.spelthema"))).reason(),
             QStringLiteral("Dit bestand bestaat niet (meer)."));
    QCOMPARE(ThemeStore::load(own).reason(), QStringLiteral("Dit is geen gewoon bestand."));
    // A file too large is refused before it is read.
    const QString huge = dir.filePath(QStringLiteral("groot.spelthema"));
    QFile file(huge);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(40 * 1024 * 1024));
    file.close();
    QCOMPARE(ThemeStore::load(huge).reason(),
             QStringLiteral("Dit bestand is te groot voor een spelthema (40 MB); hoogstens 20 MB kan."));
}

void TestThemeFile::importAsksBeforeReplacing()
{
    QTemporaryDir dir;
    const ThemeStore store(dir.filePath(QStringLiteral("themas")), {});
    int asked = 0;
    bool answer = false;
    const ThemeStore::ReplaceQuestion ask = [&](const OwnTheme &incoming, const StoredTheme &existing) {
        ++asked;
        [&] {
            QCOMPARE(incoming.name, QStringLiteral("herfst"));
            QCOMPARE(existing.name, QStringLiteral("Herfst"));
        }();
        return answer;
    };

    const ImportResult first = store.importBytes(herfst(), ask);
    QCOMPARE(first.status, ImportStatus::Imported);
    QCOMPARE(QFileInfo(first.path).fileName(), QStringLiteral("herfst.spelthema"));
    QVERIFY(first.theme);
    QVERIFY(ThemeStore::load(first.path).value() == *first.theme);
    const QByteArray saved = readThemeFile(first.path).value();

    // The same theme again: nothing to ask, nothing written.
    const ImportResult again = store.importBytes(herfst(), ask);
    QCOMPARE(again.status, ImportStatus::AlreadyThere);
    QCOMPARE(again.path, first.path);
    QCOMPARE(asked, 0);

    // A different theme of the same name (other capitals): asked; "no" keeps hers.
    QJsonObject changed = herfstJson();
    changed["naam"] = "herfst";
    changed.remove("kleur");
    const QByteArray other = themeZip(changed, herfstFiles());
    QCOMPARE(store.importBytes(other, ask).status, ImportStatus::Declined);
    QCOMPARE(asked, 1);
    QCOMPARE(readThemeFile(first.path).value(), saved);

    answer = true;
    const ImportResult replacedTheme = store.importBytes(other, ask);
    QCOMPARE(replacedTheme.status, ImportStatus::Replaced);
    QCOMPARE(replacedTheme.path, first.path);
    QCOMPARE(asked, 2);
    QCOMPARE(ThemeStore::load(first.path).value().background, std::nullopt);
    QCOMPARE(filesIn(store.userFolder()), QStringList{"herfst.spelthema"});

    // Another name that makes the same file name gets a file of its own.
    changed["naam"] = "Herfst!";
    const ImportResult third = store.importBytes(themeZip(changed, herfstFiles()), ask);
    QCOMPARE(third.status, ImportStatus::Imported);
    QCOMPARE(QFileInfo(third.path).fileName(), QStringLiteral("herfst-2.spelthema"));
    QCOMPARE(asked, 2);
    QCOMPARE(store.pathFor(QStringLiteral("HERFST!")), third.path);
}

// "Allebei bewaren": the incoming theme under a free name beside hers. Names
// are compared composed, so a name typed with a separate accent is the same.
void TestThemeFile::importKeepsBoth()
{
    QTemporaryDir dir;
    const ThemeStore store(dir.filePath(QStringLiteral("themas")), {});
    QJsonObject cafe = herfstJson();
    cafe["naam"] = QStringLiteral("Cafe\u0301");  // decomposed
    const ImportResult first = store.importBytes(themeZip(cafe, herfstFiles()), {});
    QCOMPARE(first.status, ImportStatus::Imported);
    QCOMPARE(first.theme->name, QStringLiteral("Caf\u00e9"));

    cafe["naam"] = QStringLiteral("caf\u00e9");
    cafe.remove("kleur");
    const QByteArray other = themeZip(cafe, herfstFiles());
    QStringList asked;
    const ThemeStore::ReplaceChoice keepBoth = [&asked](const OwnTheme &incoming, const StoredTheme &existing) {
        asked << incoming.name + "|" + existing.name;
        return ThemeStore::ReplaceAnswer::KeepBoth;
    };
    for (const QString &expected : {QStringLiteral("caf\u00e9 (2)"), QStringLiteral("caf\u00e9 (3)")}) {
        const ImportResult both = store.finishImport(store.prepareImportBytes(other), keepBoth);
        QCOMPARE(both.status, ImportStatus::Imported);
        QCOMPARE(both.theme->name, expected);
        QCOMPARE(ThemeStore::load(both.path).value().name, expected);
    }
    QCOMPARE(asked, (QStringList{QStringLiteral("caf\u00e9|Caf\u00e9"), QStringLiteral("caf\u00e9|Caf\u00e9")}));
    QCOMPARE(filesIn(store.userFolder()), (QStringList{"cafe-2.spelthema", "cafe-3.spelthema", "cafe.spelthema"}));

    // A name at the longest keeps its number within the limit.
    QCOMPARE(store.freeName(QStringLiteral("Caf\u00e9")), QStringLiteral("Caf\u00e9 (4)"));
    cafe["naam"] = QString(40, u'x');
    QVERIFY(store.importBytes(themeZip(cafe, herfstFiles()), {}).status == ImportStatus::Imported);
    QCOMPARE(store.freeName(QString(40, u'x')), QString(36, u'x') + QStringLiteral(" (2)"));
    const ImportResult cancelled = store.finishImport(
        store.prepareImportBytes(other), ThemeStore::ReplaceChoice([](const OwnTheme &, const StoredTheme &) {
            return ThemeStore::ReplaceAnswer::Cancel;
        }));
    QCOMPARE(cancelled.status, ImportStatus::Declined);
}

// The menu's listing: what a file gave is remembered until the file changes.
void TestThemeFile::listingRemembersFiles()
{
    QTemporaryDir dir;
    const ThemeStore store(dir.path(), {});
    const QString path = dir.filePath(QStringLiteral("herfst.spelthema"));
    QVERIFY(!saveTheme(readTheme(herfst()).value(), path));
    QVERIFY(store.remembered().isEmpty());  // nothing read yet
    QCOMPARE(store.list().size(), 1);
    QCOMPARE(store.remembered().first().name, QStringLiteral("Herfst"));
    // A copy of the store (the menu lists on a thread of its own) shares it.
    const ThemeStore copy = store;
    QCOMPARE(copy.remembered().size(), 1);

    OwnTheme winter = themeInCode();
    winter.name = QStringLiteral("Winter");
    QVERIFY(!saveTheme(winter, path));
    QVERIFY(store.remembered().isEmpty());  // changed: read again first
    QCOMPARE(store.list().first().name, QStringLiteral("Winter"));
}

// What an interrupted save leaves is removed when the folder is listed, but
// only the program's own pattern, only in the teacher's folder and only when
// no save can still be writing it.
void TestThemeFile::leftOverCopiesRemoved()
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("eigen"));
    const QString school = dir.filePath(QStringLiteral("school"));
    QVERIFY(QDir().mkpath(own) && QDir().mkpath(school));
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-10 * 60);
    auto put = [](const QString &folder, const QString &name, bool aged, const QDateTime &when) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PK");
        QVERIFY(file.flush());  // before the time is set, or writing sets it again
        if (aged)
            QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    };
    put(own, "herfst.spelthema.Ab12Cd", true, old);   // left over: removed
    put(own, "herfst.spelthema.Xy34Zw", false, old);  // a save going on now
    put(own, "herfst.spelthema.bak", true, old);      // not the program's
    put(own, "notities.txt.Ab12Cd", true, old);
    put(school, "winter.spelthema.Ab12Cd", true, old);  // not the teacher's folder
    ThemeStore(own, {school}).list();
    QCOMPARE(filesIn(own), (QStringList{"herfst.spelthema.bak", "herfst.spelthema.Xy34Zw", "notities.txt.Ab12Cd"}));
    QCOMPARE(filesIn(school), QStringList{"winter.spelthema.Ab12Cd"});
}

// Imported words without a recording get the program's voice once, as the
// theme comes in, and keep it in the file; a word the teacher recorded keeps
// her recording alone. A voice that breaks a rule of the file is not kept.
void TestThemeFile::importGivesVoices()
{
    QTemporaryDir dir;
    ThemeStore store(dir.filePath(QStringLiteral("themas")), {});
    QStringList voiced;
    int seconds = 1;
    store.setVoiceMaker([&voiced, &seconds](const QString &word) {
        voiced << word;
        return std::optional<Clip>(clipFromSamples(tone(8000 * seconds), 8000));
    });

    const ImportResult first = store.importBytes(herfst(), {});
    QCOMPARE(first.status, ImportStatus::Imported);
    QCOMPARE(voiced, QStringList{QStringLiteral("eikel")});
    const OwnTheme saved = ThemeStore::load(first.path).value();
    QVERIFY(saved == *first.theme);
    QVERIFY(saved.words[0].sound && !saved.words[0].voice);
    QVERIFY(saved.words[1].voice && !saved.words[1].sound);
    QCOMPARE(*saved.words[1].voice, clipFromSamples(tone(8000), 8000));
    QVERIFY(readThemeFile(first.path).value().contains("stemmen/eikel.wav"));

    // The same file again gives the same theme: nothing written. So does a
    // file that also brings a voice for the recorded word: it is dropped.
    QCOMPARE(store.importBytes(herfst(), {}).status, ImportStatus::AlreadyThere);
    const QByteArray voiceBeside = themeZip(withFirstWord(herfstJson(), "stem", "geluiden/blad.wav"), herfstFiles());
    QCOMPARE(store.importBytes(voiceBeside, {}).status, ImportStatus::AlreadyThere);
    QCOMPARE(voiced, QStringList(3, QStringLiteral("eikel")));  // never the recorded word

    // A voice of 6 seconds is too long for a theme file: the word goes without.
    seconds = 6;
    QJsonObject other = herfstJson();
    other["naam"] = "Lang";
    const ImportResult longer = store.importBytes(themeZip(other, herfstFiles()), {});
    QCOMPARE(longer.status, ImportStatus::Imported);
    QVERIFY(!longer.theme->words[1].voice);
    QVERIFY(ThemeStore::load(longer.path).value() == *longer.theme);
}

void TestThemeFile::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Herfst"
                           << "herfst.spelthema";
    QTest::newRow("words and signs") << "Herfst & winter!"
                                     << "herfst-winter.spelthema";
    QTest::newRow("accents") << "Één ruïne"
                             << "een-ruine.spelthema";
    QTest::newRow("path") << "../../etc/passwd"
                          << "etc-passwd.spelthema";
    QTest::newRow("nothing usable") << "???"
                                    << "thema.spelthema";
    QTest::newRow("long") << QString(40, u'x') + "yyy" << QString(40, u'x') + ".spelthema";
    QTest::newRow("cut at a dash") << QString(39, u'x') + " y" << QString(39, u'x') + ".spelthema";
    // Windows opens these names as devices, with any extension.
    QTest::newRow("device CON") << "Con"
                                << "con-thema.spelthema";
    QTest::newRow("device NUL") << "N.U.L."
                                << "n-u-l.spelthema";
    QTest::newRow("device nul") << "nul"
                                << "nul-thema.spelthema";
    QTest::newRow("device COM1") << "COM1"
                                 << "com1-thema.spelthema";
    QTest::newRow("device lpt9") << "Lpt 9"
                                 << "lpt-9.spelthema";
    QTest::newRow("not a device") << "Console"
                                  << "console.spelthema";
    QTest::newRow("case only") << "HERFST"
                               << "herfst.spelthema";
}

void TestThemeFile::fileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(ThemeStore::fileNameFor(name), file);
}

// --- saving ---------------------------------------------------------------------

void TestThemeFile::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const OwnTheme theme = themeInCode();

    // The folder cannot be made: a file stands where it should be.
    const QString blocker = dir.filePath(QStringLiteral("bestand"));
    QFile blockerFile(blocker);
    QVERIFY(blockerFile.open(QIODevice::WriteOnly));
    blockerFile.close();
    const std::optional<QString> noFolder = saveTheme(theme, blocker + QStringLiteral("/themas/boerderij.spelthema"));
    QVERIFY(noFolder);
    QVERIFY2(noFolder->startsWith(QStringLiteral("Het thema is niet bewaard: de map ")), qPrintable(*noFolder));
    QVERIFY(noFolder->endsWith(QStringLiteral(" kan niet worden gemaakt.")));

    // The disk is full halfway through: the old theme stays as it was.
    const QString path = dir.filePath(QStringLiteral("boerderij.spelthema"));
    OwnTheme small = theme;
    small.words.resize(1);
    QVERIFY(!saveTheme(small, path));
    const QByteArray before = readThemeFile(path).value();
    std::optional<QString> full;
    {
        const testsupport::FileSizeLimit limit(before.size() + 1000);
        if (limit.active())
            full = saveTheme(theme, path);
    }
#if defined(Q_OS_UNIX)
    QVERIFY(full);
    QCOMPARE(*full, QStringLiteral("Het thema is niet bewaard: de schijf is vol of kan niet worden beschreven. Het "
                                   "oude bestand is niet veranderd."));
#endif
    QCOMPARE(readThemeFile(path).value(), before);
    QCOMPARE(filesIn(dir.path()), (QStringList{"bestand", "boerderij.spelthema"}));

    // A file she may not change is named as such, not blamed on the folder
    // (root may change any file).
    if (!testsupport::runsAsSuperUser()) {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        const std::optional<QString> readOnly = saveTheme(theme, path);
        QVERIFY(readOnly);
        QCOMPARE(*readOnly, QStringLiteral("Het thema is niet bewaard: het bestand boerderij.spelthema mag niet worden "
                                           "veranderd (alleen-lezen)."));
    }
}

// The disk fills up while an import is written: the teacher is told, her
// earlier theme is as it was and no new or half file stays.
void TestThemeFile::importFailingPartWay()
{
    QTemporaryDir dir;
    const ThemeStore store(dir.filePath(QStringLiteral("themas")), {});
    QVERIFY(store.importBytes(herfst(), {}).status == ImportStatus::Imported);
    const QString herfstPath = QDir(store.userFolder()).filePath(QStringLiteral("herfst.spelthema"));
    const QByteArray before = readThemeFile(herfstPath).value();
    QJsonObject bigger = herfstJson();
    bigger.remove("kleur");
    const QByteArray replacement =
        themeZip(bigger, replaced(herfstFiles(), "plaatjes/blad.png", encoded(photoImage(500, 400), "png")));
    OwnTheme boerderij = themeInCode();
    const QByteArray newTheme = writeTheme(boerderij).value();

    std::optional<testsupport::FileSizeLimit> limit;
    limit.emplace(before.size() + 100);
    if (!limit->active())
        QSKIP("No limit on a file's size here (Windows): the full disk is tested on Linux.");
    const ImportResult replacing =
        store.importBytes(replacement, [](const OwnTheme &, const StoredTheme &) { return true; });
    const ImportResult adding = store.importBytes(newTheme, {});
    limit.reset();

    for (const ImportResult &result : {replacing, adding}) {
        QCOMPARE(result.status, ImportStatus::NotSaved);
        QCOMPARE(result.reason, QStringLiteral("Het thema is niet bewaard: de schijf is vol of kan niet worden "
                                               "beschreven. Het oude bestand is niet veranderd."));
        QVERIFY(result.theme);  // still there to play
    }
    QCOMPARE(readThemeFile(herfstPath).value(), before);
    QCOMPARE(filesIn(store.userFolder()), QStringList{"herfst.spelthema"});
}

void TestThemeFile::killedSave()
{
    // A child saves two themes in turn to one file and is killed with SIGKILL
    // at random moments; the file is always one of the two, whole.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("boerderij.spelthema"));
    OwnTheme first = themeInCode();
    const QByteArray a = writeTheme(first).value();
    first.name = QStringLiteral("Tweede");
    first.words.removeLast();
    const QByteArray b = writeTheme(first).value();
    QVERIFY(a != b);

    QRandomGenerator random(20261213);
    int sawA = 0;
    int sawB = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-forever"), path});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(60000));  // the first save is done
        QThread::msleep(static_cast<unsigned long>(random.bounded(5, 150)));
        child.kill();
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const Checked<QByteArray> bytes = readThemeFile(path);
        QVERIFY(bytes);
        QVERIFY(bytes.value() == a || bytes.value() == b);
        (bytes.value() == a ? sawA : sawB)++;
        const QList<StoredTheme> listed = ThemeStore(dir.path(), {}).list();
        QCOMPARE(listed.size(), 1);
        QVERIFY2(listed[0].usable(), qPrintable(listed[0].problem));
    }
    qInfo("after %d kills: first theme %d times, second %d times", sawA + sawB, sawA, sawB);
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--save-forever") == 0)
        return saveForever(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && qstrcmp(argv[1], "--write-corpus") == 0)
        return writeCorpus(QString::fromLocal8Bit(argv[2]));
    TestThemeFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_themefile.moc"
