/*
 * Holds the theme being edited and turns every edit into an undoable step. Each setter copies the
 * theme, changes the copy and hands it to change, which pushes a ThemeChange. QUndoStack::push
 * runs the step's redo, and apply then stores the theme and emits changed with the row concerned.
 * open, clear and revert replace the theme and empty the stack, and save writes either a finished
 * theme or a draft and then marks the stack clean. A file stamp taken at open and at save lets
 * changedOnDisk notice changes to that file made outside this document.
 */
#include "themedocument.h"

#include "klanken/klanken.h"
#include "themefile/drafts.h"
#include "themefile/limits.h"
#include "themefile/picture.h"
#include "themefile/recording.h"
#include "themefile/themecheck.h"
#include "themefile/themewriter.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUndoCommand>

#include <algorithm>

namespace tobbelwerk {

// One step: the theme before and after it. Themes share their pictures and
// sounds (implicitly shared Qt values), so a step costs little memory.
class ThemeChange : public QUndoCommand
{
public:
    ThemeChange(ThemeDocument &document, const QString &text, OwnTheme before, OwnTheme after, int row, int mergeId)
        : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after)), m_row(row),
          m_mergeId(mergeId)
    {}
    // Undo and redo both emit changed with the same row, -1 for the theme as a whole.
    void undo() override { m_document.apply(m_before, m_row); }
    void redo() override { m_document.apply(m_after, m_row); }
    // QUndoStack tries mergeWith only between commands with equal ids, and never when the id is
    // -1.
    int id() const override { return m_mergeId; }
    // Voices are made from the words as they are after this step: they
    // belong to it, come and go with it, and need no step of their own.
    void amend(const OwnTheme &after) { m_after = after; }
    // Typing a name letter by letter, or moving the star key by key, is one
    // step for the same field.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const ThemeChange *>(other);
        // A star moved on one word and then on another stays two steps; name steps all have row
        // -1, so they merge.
        if (next->m_row != m_row)
            return false;
        // m_before is kept, so one undo goes back to before the first keystroke or key press.
        m_after = next->m_after;
        return true;
    }

private:
    ThemeDocument &m_document;
    OwnTheme m_before;
    OwnTheme m_after;
    int m_row;
    int m_mergeId;
};

namespace {

enum MergeId { kMergeName = 1, kMergeStar = 2 };

}  // namespace

ThemeDocument::ThemeDocument(QObject *parent) : QObject(parent)
{
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

void ThemeDocument::apply(const OwnTheme &theme, int row)
{
    m_theme = theme;
    emit changed(row);
}

void ThemeDocument::change(const QString &what, OwnTheme after, int row, int mergeId)
{
    // An edit that changes nothing makes no step, so the stack and the modified state stay as they
    // were.
    if (after == m_theme)
        return;
    // push runs redo, which applies the new theme; m_theme is not set here.
    m_undo.push(new ThemeChange(*this, what, m_theme, std::move(after), row, mergeId));
}

void ThemeDocument::clear()
{
    open(OwnTheme{}, QString(), QString());
}

void ThemeDocument::open(OwnTheme theme, const QString &themePath, const QString &draftPath)
{
    m_theme = std::move(theme);
    m_saved = m_theme;
    m_themePath = themePath;
    m_draftPath = draftPath;
    // When there is a draft, the draft is the file that gets watched.
    m_stampPath = draftPath.isEmpty() ? themePath : draftPath;
    m_stamp = m_stampPath.isEmpty() ? FileStamp{} : stampOf(m_stampPath);
    // The old steps belonged to the previous theme; clearing also makes the new one count as
    // unmodified.
    m_undo.clear();
    // The first word is shown, or none for an empty theme.
    emit changed(m_theme.words.isEmpty() ? -1 : 0);
}

ThemeDocument::FileStamp ThemeDocument::stampOf(const QString &path)
{
    FileStamp stamp;
    QFile file(path);
    const QFileInfo info(path);
    // A missing or unopenable file gives an empty stamp, and so does a failed read below.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return stamp;
    stamp.size = info.size();
    stamp.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A theme file is at most some tens of megabytes; read in pieces.
    if (!hash.addData(&file))
        return FileStamp{};
    stamp.hash = hash.result();
    return stamp;
}

bool ThemeDocument::changedOnDisk() const
{
    // A file that is gone, or that was never saved, counts as unchanged.
    if (m_stampPath.isEmpty() || !QFileInfo(m_stampPath).isFile())
        return false;
    return stampOf(m_stampPath) != m_stamp;
}

void ThemeDocument::revert()
{
    // Goes back to what was opened or last saved, and the undo history goes with it.
    m_theme = m_saved;
    m_undo.clear();
    emit changed(m_theme.words.isEmpty() ? -1 : 0);
}

QStringList ThemeDocument::wordsBut(int row) const
{
    QStringList words;
    for (int i = 0; i < m_theme.words.size(); ++i) {
        // wordsBut(-1) leaves no word out, which addWord uses to check a new word against all of
        // them.
        if (i != row)
            words << m_theme.words[i].word;
    }
    return words;
}

std::optional<WordProblem> ThemeDocument::addWord(const QString &word)
{
    // Checked before the word itself, so a full theme refuses any word.
    if (m_theme.words.size() >= themefile::kMaxWords)
        return WordProblem{QStringLiteral("Een thema heeft hoogstens %1 woorden.").arg(themefile::kMaxWords), {}};
    if (std::optional<WordProblem> problem = checkWord(word, wordsBut(-1)))
        return problem;
    OwnTheme after = m_theme;
    OwnWord added;
    added.word = word;
    after.words.append(added);
    // The row is the old count, which is the index the new word gets.
    change(QStringLiteral("woord toevoegen"), std::move(after), static_cast<int>(m_theme.words.size()));
    return std::nullopt;
}

std::optional<WordProblem> ThemeDocument::renameWord(int row, const QString &word)
{
    if (!validRow(row))
        return WordProblem{QStringLiteral("Kies eerst een woord."), {}};
    // Only the other words are checked, so a word may keep its own letters; an unchanged word then
    // makes no step.
    if (std::optional<WordProblem> problem = checkWord(word, wordsBut(row)))
        return problem;
    if (m_theme.words[row].word == word)
        return std::nullopt;
    OwnTheme after = m_theme;
    OwnWord &renamed = after.words[row];
    renamed.word = word;
    // A recording, voice or split of the old word no longer fits.
    renamed.sound.reset();
    renamed.voice.reset();
    renamed.units.reset();
    change(QStringLiteral("woord aanpassen"), std::move(after), row);
    return std::nullopt;
}

bool ThemeDocument::removeWord(int row)
{
    if (!validRow(row))
        return false;
    OwnTheme after = m_theme;
    after.words.removeAt(row);
    change(QStringLiteral("woord weghalen"), std::move(after), row);
    return true;
}

bool ThemeDocument::moveWord(int row, int to)
{
    if (!validRow(row) || !validRow(to) || row == to)
        return false;
    OwnTheme after = m_theme;
    after.words.move(row, to);
    // The step carries the place the word moved to.
    change(QStringLiteral("woord verplaatsen"), std::move(after), to);
    return true;
}

bool ThemeDocument::setPicture(int row, OwnPicture picture)
{
    // Any problem from checkPicture refuses the picture.
    if (!validRow(row) || checkPicture(picture))
        return false;
    OwnTheme after = m_theme;
    after.words[row].picture = std::move(picture);
    change(QStringLiteral("plaatje kiezen"), std::move(after), row);
    return true;
}

bool ThemeDocument::setStar(int row, QPointF fraction)
{
    if (!validRow(row) || m_theme.words[row].picture.image.isNull())
        return false;
    OwnTheme after = m_theme;
    // The star is clamped to the picture: (1.3, -0.2) is kept as (1, 0).
    after.words[row].star = QPointF(std::clamp(fraction.x(), 0.0, 1.0), std::clamp(fraction.y(), 0.0, 1.0));
    // Key-by-key moves of the same word merge into one step through kMergeStar.
    change(QStringLiteral("ster verplaatsen"), std::move(after), row, kMergeStar);
    return true;
}

bool ThemeDocument::setSound(int row, std::optional<Clip> sound)
{
    // Clearing the recording needs no check; a new clip must pass checkSound.
    if (!validRow(row) || (sound && checkSound(*sound)))
        return false;
    const QString what = sound ? QStringLiteral("opnemen") : QStringLiteral("opname wissen");
    OwnTheme after = m_theme;
    after.words[row].sound = std::move(sound);
    change(what, std::move(after), row);
    return true;
}

std::optional<QString> ThemeDocument::setUnits(int row, const QString &spaced)
{
    if (!validRow(row))
        return QStringLiteral("Kies eerst een woord.");
    const QString &word = m_theme.words[row].word;
    // Spaces mark the units, and case and extra spaces do not count: "  Sch OOL " becomes sch,
    // ool.
    const QStringList units = spaced.simplified().toLower().split(u' ', Qt::SkipEmptyParts);
    std::optional<QStringList> kept;
    // An empty entry, or one equal to the word's own split, stores nothing, so the word follows
    // klanken::splitWord; only a different split is checked and kept.
    if (!units.isEmpty() && units != klanken::splitWord(word)) {
        if (std::optional<QString> problem = checkUnits(units, word))
            return problem;
        kept = units;
    }
    OwnTheme after = m_theme;
    after.words[row].units = kept;
    change(QStringLiteral("klanken aanpassen"), std::move(after), row);
    return std::nullopt;
}

QStringList ThemeDocument::unitsOf(int row) const
{
    if (!validRow(row))
        return {};
    const OwnWord &word = m_theme.words[row];
    return word.units ? *word.units : klanken::splitWord(word.word);
}

bool ThemeDocument::setName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.size() > themefile::kMaxNameLength)
        return false;
    OwnTheme after = m_theme;
    after.name = trimmed;
    // Row -1 for every name edit, so typing merges into one step.
    change(QStringLiteral("naam"), std::move(after), -1, kMergeName);
    return true;
}

void ThemeDocument::setBackground(std::optional<QColor> colour)
{
    OwnTheme after = m_theme;
    after.background = colour;
    change(QStringLiteral("kleur"), std::move(after), -1);
}

void ThemeDocument::setVoices(const OwnTheme &voiced)
{
    // The voiced theme must have as many words as this one; a voice is taken only where the
    // letters still match, so a word renamed meanwhile gets none.
    if (voiced.words.size() != m_theme.words.size())
        return;
    OwnTheme after = m_theme;
    for (qsizetype i = 0; i < after.words.size(); ++i) {
        if (voiced.words[i].word == after.words[i].word)
            after.words[i].voice = voiced.words[i].voice;
    }
    if (after == m_theme)
        return;
    // The last step, unless it is what the file holds already.
    const int last = m_undo.index() - 1;
    // Amending the step at the clean index would change what counts as saved while the file lacks
    // the voices, so in that case a step of its own is pushed.
    if (last >= 0 && m_undo.index() != m_undo.cleanIndex()) {
        auto *step = static_cast<ThemeChange *>(const_cast<QUndoCommand *>(m_undo.command(last)));
        step->amend(after);
        // amend does not run redo, so the theme is applied here.
        apply(after, -1);
        return;
    }
    change(QStringLiteral("stemmen maken"), std::move(after), -1);
}

QString ThemeDocument::missing() const
{
    return missingParts(wordsWithoutPicture(m_theme));
}

std::optional<QString> ThemeDocument::save(const ThemeStore &store, const ReplaceQuestion &replace)
{
    if (std::optional<QString> problem = checkThemeName(m_theme.name))
        return problem;
    // No missing parts means the theme is finished and saved as a theme; otherwise it is saved as
    // a draft.
    const bool finished = missing().isEmpty();
    QString target;
    if (finished) {
        target = m_themePath;
        const QString named = store.pathFor(m_theme.name);
        // A new theme goes to the path for its name, and so does a renamed one whose new name
        // already has a file, after asking. A rename to a free name keeps the old file path.
        if (target.isEmpty() || (named != target && QFileInfo::exists(named))) {
            // An empty message means the teacher said no, not that saving failed.
            if (QFileInfo::exists(named) && named != m_themePath && !(replace && replace(m_theme.name)))
                return QString();
            target = named;
        }
        if (std::optional<QString> failure = saveTheme(m_theme, target))
            return failure;
        // The finished theme takes the place of its draft.
        if (!m_draftPath.isEmpty())
            QFile::remove(m_draftPath);
        m_themePath = target;
        m_draftPath.clear();
    } else {
        target = m_draftPath;
        if (target.isEmpty()) {
            // Another draft of the same name is not overwritten unasked.
            target = draftPathFor(store, m_theme.name);
            if (QFileInfo::exists(target) && !(replace && replace(m_theme.name)))
                return QString();
        }
        if (std::optional<QString> failure = saveDraft(m_theme, target))
            return failure;
        m_draftPath = target;
    }
    m_savedTo = target;
    m_stampPath = target;
    // The written file becomes the watched one, stamped as it is after the write.
    m_stamp = stampOf(target);
    m_saved = m_theme;
    // Marks the current step as what the file holds; when the document was modified, this emits
    // modifiedChanged(false).
    m_undo.setClean();
    return std::nullopt;
}

}  // namespace tobbelwerk
