/*
 * Turns an OwnTheme into the bytes of a zip archive and writes those bytes to disk. themeJson
 * builds the description and, as it goes, collects the pictures, recordings and voices it refers
 * to as archive members. writeChecked refuses a theme that checkTheme or checkDraft faults, caps
 * the description and archive sizes, puts thema.json first and zips everything in memory with
 * zipInMemory. saveThemeBytes writes through QSaveFile, so the old file stays until the new one is
 * complete. Fixed entry dates and a fixed member order give equal bytes for an equal theme.
 */
#include "themewriter.h"

#include "klanken/klanken.h"
#include "recording.h"

#include "themecheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <zip.h>

#include <memory>

namespace tobbelwerk {

using namespace themefile;

namespace {

// Every entry carries the same date, 1 January 2000 (MS-DOS date and time
// fields), so the same theme gives the same bytes.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
// Time 0 is 00:00:00; in the date above, (20 << 9) | (1 << 5) | 1 = 10240 + 32 + 1 = 10273, which
// is year 1980 + 20, month 1, day 1.
constexpr zip_uint16_t kDosTime = 0;

// One archive entry; compress picks deflate, else the bytes are stored as they are, as pictures
// are.
struct Member {
    QString name;
    QByteArray data;
    bool compress;
};

// Appends to members every file the description points to, in word order; the caller puts the
// description itself in front.
QByteArray themeJson(const OwnTheme &theme, QList<Member> &members)
{
    QJsonObject root;
    root.insert(QLatin1StringView("formaat"), kFormatVersion);
    root.insert(QLatin1StringView("naam"), normalisedThemeName(theme.name));
    if (theme.background)
        root.insert(QLatin1StringView("kleur"), theme.background->name(QColor::HexRgb));
    QJsonArray words;
    // A picture that several words show is stored once, under the name of
    // the first of them: 19 words sharing a photo stay one photo.
    QHash<QByteArray, QString> stored;
    for (const OwnWord &word : theme.words) {
        QJsonObject entry;
        entry.insert(QLatin1StringView("woord"), word.word);
        // Only a draft has words without a picture (see writeDraft). A
        // picture that several words show is stored once.
        if (!word.picture.data.isEmpty()) {
            // An empty value means these picture bytes were not seen yet: if "appel" and "peer"
            // share bytes, both point to "plaatjes/appel.<extension>", and only one member is
            // added.
            QString picture = stored.value(word.picture.data);
            if (picture.isEmpty()) {
                picture = QStringLiteral("plaatjes/%1.%2").arg(word.word, word.picture.extension());
                stored.insert(word.picture.data, picture);
                members.append({picture, word.picture.data, false});
            }
            entry.insert(QLatin1StringView("plaatje"), picture);
        }
        // The star is written as a two-number array [x, y].
        entry.insert(QLatin1StringView("ster"), QJsonArray{word.star.x(), word.star.y()});
        // Only a correction is written: a file without one reads the same
        // in a program that splits words another way or not at all.
        if (word.units && *word.units != klanken::splitWord(word.word))
            entry.insert(QLatin1StringView("klanken"), QJsonArray::fromStringList(*word.units));
        if (word.sound) {
            // The file is named after the word, in its own folder, so a sound and a voice for one
            // word never share a name.
            const QString sound = QStringLiteral("geluiden/%1.wav").arg(word.word);
            entry.insert(QLatin1StringView("geluid"), sound);
            members.append({sound, wavBytes(*word.sound), true});
        }
        if (word.voice) {
            const QString voice = QStringLiteral("stemmen/%1.wav").arg(word.word);
            entry.insert(QLatin1StringView("stem"), voice);
            members.append({voice, wavBytes(*word.voice), true});
        }
        words.append(entry);
    }
    root.insert(QLatin1StringView("woorden"), words);
    // The indented text is what writeChecked measures against kMaxJsonBytes.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Any failure gives an empty array, which writeChecked takes to mean the theme could not be
// packed.
QByteArray zipInMemory(const QList<Member> &members)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer that grows as zip_close writes the archive into it.
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer)
        return {};
    zip_error_init(&error);
    // ZIP_TRUNCATE starts an empty archive in the buffer.
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return {};
    }
    // The buffer outlives the archive, which would free it on closing.
    zip_source_keep(buffer);
    bool ok = true;
    for (const Member &member : members) {
        // The member's bytes are not copied or freed by the source, so they must stay alive until
        // zip_close, which is when libzip reads them; the caller's list outlives that.
        zip_source_t *source =
            zip_source_buffer(archive, member.data.constData(), static_cast<zip_uint64_t>(member.data.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, member.name.toUtf8().constData(), source, 0) : -1;
        if (index < 0) {
            // A source the archive did not take still belongs to this code.
            if (source)
                zip_source_free(source);
            ok = false;
            break;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        // Level 9 applies to deflate only; stored members ignore it.
        ok = zip_set_file_compression(archive, at, member.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9) == 0
             && zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) == 0;
        if (!ok)
            break;
    }
    // zip_close writes the archive into the buffer; after a failure the archive is discarded and
    // the kept buffer freed by hand.
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return {};
    }
    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The whole archive is read back in one read; a short read leaves bytes empty, which counts as
    // failure.
    if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && zip_source_open(buffer) == 0) {
        bytes.resize(static_cast<qsizetype>(stat.size));
        const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
        if (read != static_cast<zip_int64_t>(stat.size))
            bytes.clear();
        zip_source_close(buffer);
    }
    // Drops the reference taken by zip_source_keep.
    zip_source_free(buffer);
    return bytes;
}

}  // namespace

namespace {

// A checker's problem refuses the theme before any bytes are made; the size of the description is
// tested before zipping, the size of the archive after.
Checked<QByteArray> writeChecked(const OwnTheme &theme, const std::optional<QString> &problem)
{
    if (problem)
        return Checked<QByteArray>::refused(*problem);
    QList<Member> members;
    const QByteArray json = themeJson(theme, members);
    if (json.size() > kMaxJsonBytes)
        return Checked<QByteArray>::refused(QStringLiteral("De beschrijving van het thema is te lang."));
    // The description becomes the first entry of the archive.
    members.prepend({QStringLiteral("thema.json"), json, true});
    const QByteArray bytes = zipInMemory(members);
    if (bytes.isEmpty())
        return Checked<QByteArray>::refused(QStringLiteral("Het thema kon niet worden ingepakt."));
    if (bytes.size() > kMaxFileBytes) {
        return Checked<QByteArray>::refused(
            QStringLiteral("Het thema is te groot om te bewaren (%1); hoogstens %2 kan. Kies kleinere plaatjes of "
                           "minder opnames.")
                .arg(shownSize(bytes.size()), shownSize(kMaxFileBytes)));
    }
    return bytes;
}

}  // namespace

Checked<QByteArray> writeTheme(const OwnTheme &theme)
{
    return writeChecked(theme, checkTheme(theme));
}

Checked<QByteArray> writeDraft(const OwnTheme &theme)
{
    return writeChecked(theme, checkDraft(theme));
}

std::optional<QString> saveTheme(const OwnTheme &theme, const QString &path)
{
    Checked<QByteArray> bytes = writeTheme(theme);
    if (!bytes)
        return QStringLiteral("Het thema is niet bewaard: %1").arg(bytes.reason());
    return saveThemeBytes(bytes.value(), path);
}

std::optional<QString> saveThemeBytes(const QByteArray &bytes, const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return QStringLiteral("Het thema is niet bewaard: de map %1 kan niet worden gemaakt.")
            .arg(QDir::toNativeSeparators(folder));
    const QFileInfo existing(path);
    // A read-only file gets its own message, instead of the general one QSaveFile's failure would
    // give.
    if (existing.exists() && !existing.isWritable()) {
        return QStringLiteral("Het thema is niet bewaard: het bestand %1 mag niet worden veranderd (alleen-lezen).")
            .arg(QDir::toNativeSeparators(existing.fileName()));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Het thema is niet bewaard: in de map %1 kan niet worden geschreven.")
            .arg(QDir::toNativeSeparators(folder));
    }
    // commit() puts the complete copy in place of the old file only after every byte was written.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // The unfinished copy goes with `file`; the old file is as it was.
        return QStringLiteral("Het thema is niet bewaard: de schijf is vol of kan niet worden beschreven. Het oude "
                              "bestand is niet veranderd.");
    }
    return std::nullopt;
}

}  // namespace tobbelwerk
