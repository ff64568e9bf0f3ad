// libFuzzer harness over everything that reads theme files from outside:
// the archive reader (themes and the editor's drafts), the picture and recording readers, and thema.json
// inside a fixed archive. A theme that is read must write and read back to
// the same theme.

#include "themefile/picture.h"
#include "themefile/recording.h"
#include "themefile/themereader.h"
#include "themefile/themewriter.h"
#include "themefile/wordrules.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>

#include <zip.h>

#include <cstdint>
#include <cstdlib>

using namespace tobbelwerk;

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

struct Member {
    const char *name;
    QByteArray data;
};

// The entries thema.json may name when the input is taken as thema.json.
QList<Member> &fixedMembers()
{
    static QList<Member> members = [] {
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QList<qint16> samples(800, 1000);
        return QList<Member>{
            {"plaatjes/blad.png", encoded(image, "png")},
            {"plaatjes/eikel.jpg", encoded(image, "jpeg")},
            {"geluiden/blad.wav", wavBytes(clipFromSamples(samples, 8000))},
        };
    }();
    return members;
}

QByteArray archiveWithJson(const uint8_t *data, size_t size)
{
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr) : nullptr;
    if (!archive) {
        zip_source_free(buffer);
        return {};
    }
    zip_source_keep(buffer);
    zip_file_add(archive, "thema.json", zip_source_buffer(archive, data, size, 0), 0);
    for (const Member &member : fixedMembers())
        zip_file_add(
            archive, member.name,
            zip_source_buffer(archive, member.data.constData(), static_cast<zip_uint64_t>(member.data.size()), 0), 0);
    QByteArray bytes;
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return {};
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(static_cast<qsizetype>(stat.size));
        if (zip_source_read(buffer, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            bytes.clear();
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

void readAndRoundTrip(const QByteArray &bytes)
{
    const Checked<QString> name = inspectTheme(bytes);
    const Checked<OwnTheme> theme = readTheme(bytes);
    // The quick check never refuses what the full reading accepts.
    if (theme && !name)
        std::abort();
    if (!theme)
        return;
    const Checked<QByteArray> written = writeTheme(theme.value());
    if (!written)
        std::abort();
    const Checked<OwnTheme> back = readTheme(written.value());
    if (!back || !(back.value() == theme.value()))
        std::abort();
}

// The editor's drafts: a draft reads as a theme whose words may lack their
// picture, and writes back to the same draft; every theme is a draft too.
void readDraftAndRoundTrip(const QByteArray &bytes)
{
    const Checked<DraftSummary> summary = inspectDraft(bytes);
    const Checked<OwnTheme> draft = readDraft(bytes);
    if (draft && !summary)
        std::abort();
    if (readTheme(bytes) && !draft)
        std::abort();
    if (!draft)
        return;
    const Checked<QByteArray> written = writeDraft(draft.value());
    if (!written)
        std::abort();
    const Checked<OwnTheme> back = readDraft(written.value());
    if (!back || !(back.value() == draft.value()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    fixedMembers();
    // Loads the JPEG plug-in once, outside any input.
    (void)readPicture(fixedMembers()[1].data, {ImageKind::Jpeg});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Read in place, so that reading past the end is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    readAndRoundTrip(bytes);
    readDraftAndRoundTrip(bytes);
    if (size > 0 && data[0] == '{') {
        const QByteArray archive = archiveWithJson(data, size);
        readAndRoundTrip(archive);
        readDraftAndRoundTrip(archive);
    }
    (void)readSound(bytes);
    (void)readPicture(bytes, {ImageKind::Png, ImageKind::Jpeg});
    if (size <= 64)
        (void)checkWord(QString::fromUtf8(bytes), {QStringLiteral("blad")});
    return 0;
}
