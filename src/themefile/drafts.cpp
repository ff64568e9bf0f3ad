/*
 * Keeps the teacher's drafts as .spelconcept files in a "concepten" folder next to the store's
 * user folder. listDrafts reads and inspects every such file, recording either the theme's name
 * and what it still lacks or the reason it cannot be opened, then sorts them by name. draftPathFor
 * reuses the path of a readable draft with the same name, or else picks an unused file name.
 * loadDraft and saveDraft join file reading and writing to the draft format, passing refusals on
 * as Dutch reasons.
 */
#include "drafts.h"

#include "themereader.h"
#include "themestore.h"
#include "themewriter.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tobbelwerk {

namespace {

const QString kDraftExtension = QStringLiteral(".spelconcept");

}  // namespace

QString draftFolder(const ThemeStore &store)
{
    // dir() of the user folder is its parent, so the drafts folder sits beside the user folder,
    // not inside it.
    return QFileInfo(store.userFolder()).dir().filePath(QStringLiteral("concepten"));
}

QString draftPathFor(const ThemeStore &store, const QString &name)
{
    // A draft of the same name (capitals aside) is the same draft.
    for (const StoredDraft &draft : listDrafts(store)) {
        // Unreadable drafts are skipped: their name is only their file name, not a theme name.
        if (draft.problem.isEmpty() && draft.name.compare(name, Qt::CaseInsensitive) == 0)
            return draft.path;
    }
    const QString base = QFileInfo(ThemeStore::fileNameFor(name)).completeBaseName();
    const QDir folder(draftFolder(store));
    // Another name may give the same file name, and a broken file keeps its
    // place until the teacher removes it.
    QString candidate = folder.filePath(base + kDraftExtension);
    // Example: if "boom.spelconcept" exists, try "boom-2.spelconcept", then "boom-3.spelconcept",
    // until a name is free.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = folder.filePath(QStringLiteral("%1-%2%3").arg(base).arg(n).arg(kDraftExtension));
    return candidate;
}

QList<StoredDraft> listDrafts(const ThemeStore &store)
{
    QList<StoredDraft> drafts;
    const QDir folder(draftFolder(store));
    for (const QFileInfo &info : folder.entryInfoList({QStringLiteral("*") + kDraftExtension}, QDir::Files)) {
        StoredDraft draft;
        draft.path = info.absoluteFilePath();
        // The file name stays as the name when the file cannot be read or inspected.
        draft.name = info.fileName();
        Checked<QByteArray> bytes = readThemeFile(draft.path);
        Checked<DraftSummary> summary =
            bytes ? inspectDraft(bytes.value()) : Checked<DraftSummary>::refused(bytes.reason());
        if (summary) {
            draft.name = summary.value().name;
            draft.missing = missingParts(summary.value().wordsWithoutPicture);
        } else {
            draft.problem = summary.reason();
        }
        drafts.append(draft);
    }
    QCollator collator{QLocale(QLocale::Dutch)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Dutch collation ignoring case; broken files sort among the rest by their file name.
    std::sort(drafts.begin(), drafts.end(),
              [&collator](const StoredDraft &a, const StoredDraft &b) { return collator.compare(a.name, b.name) < 0; });
    return drafts;
}

Checked<OwnTheme> loadDraft(const QString &path, const std::atomic<bool> *stop)
{
    Checked<QByteArray> bytes = readThemeFile(path);
    if (!bytes)
        return Checked<OwnTheme>::refused(bytes.reason());
    return readDraft(bytes.value(), stop);
}

int wordsWithoutPicture(const OwnTheme &theme)
{
    return static_cast<int>(std::count_if(theme.words.cbegin(), theme.words.cend(),
                                          [](const OwnWord &word) { return word.picture.image.isNull(); }));
}

QString missingParts(int wordsWithoutPicture)
{
    // Zero or a negative count gives an empty text, so nothing is reported as missing.
    if (wordsWithoutPicture <= 0)
        return {};
    return wordsWithoutPicture == 1 ? QStringLiteral("1 woord zonder plaatje")
                                    : QStringLiteral("%1 woorden zonder plaatje").arg(wordsWithoutPicture);
}

std::optional<QString> saveDraft(const OwnTheme &theme, const QString &path)
{
    Checked<QByteArray> bytes = writeDraft(theme);
    if (!bytes)
        return QStringLiteral("Het thema is niet bewaard: %1").arg(bytes.reason());
    return saveThemeBytes(bytes.value(), path);
}

}  // namespace tobbelwerk
