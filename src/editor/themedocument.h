#pragma once
// The theme a teacher is making, apart from any window: its words with their
// pictures, stars, recordings and voices, the file it belongs to and whether
// that file holds what the teacher sees. Every change is a command on the
// document's undo stack, so "Ongedaan maken" and "Opnieuw" reach every step,
// and the stack's clean state is the saved state. The rules of a theme are
// kept here: a change that breaks one is refused with its reason and changes
// nothing.

#include "themefile/owntheme.h"
#include "themefile/themestore.h"
#include "themefile/wordrules.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <optional>

namespace tobbelwerk {

class ThemeDocument : public QObject
{
    Q_OBJECT
public:
    explicit ThemeDocument(QObject *parent = nullptr);

    const OwnTheme &theme() const { return m_theme; }
    // The teacher's theme file it was read from or saved to, and the draft
    // file; either may be empty.
    const QString &themePath() const { return m_themePath; }
    const QString &draftPath() const { return m_draftPath; }
    // Whether the file last opened or saved is a draft.
    bool isDraft() const { return !m_draftPath.isEmpty(); }
    bool isModified() const { return !m_undo.isClean(); }
    QUndoStack &undoStack() { return m_undo; }

    // A new, empty theme, or one read from a file, with no history.
    void clear();
    void open(OwnTheme theme, const QString &themePath, const QString &draftPath);
    // Drops every change since the theme was opened or saved.
    void revert();

    // The steps a teacher takes. A word problem or false means refused,
    // nothing changed.
    std::optional<WordProblem> addWord(const QString &word);
    std::optional<WordProblem> renameWord(int row, const QString &word);
    bool removeWord(int row);
    bool moveWord(int row, int to);
    bool setPicture(int row, OwnPicture picture);
    bool setStar(int row, QPointF fraction);
    bool setSound(int row, std::optional<Clip> sound);
    // The word's sound units as the teacher writes them, separated by
    // spaces ("k e r s t b oo m"); empty text goes back to the program's own
    // splitting. Nothing means taken; else why not, in Dutch.
    std::optional<QString> setUnits(int row, const QString &spaced);
    // The units the word is practised with: the teacher's, or the program's.
    QStringList unitsOf(int row) const;
    bool setName(const QString &name);
    void setBackground(std::optional<QColor> colour);
    // The program's voice added to the words that need one (see addVoices);
    // one step of its own, so that the file matches what undo gives back.
    void setVoices(const OwnTheme &voiced);

    // What keeps the theme from being finished ("3 woorden zonder plaatje"),
    // empty when it is complete.
    QString missing() const;

    // Saves the theme into `store`: a finished theme as the teacher's theme
    // (asking `replace` before it takes the file of another theme of the same
    // name), an unfinished one as a draft. Nothing means saved; else the
    // reason in Dutch, or an empty string when the teacher said no.
    using ReplaceQuestion = std::function<bool(const QString &name)>;
    std::optional<QString> save(const ThemeStore &store, const ReplaceQuestion &replace);
    // Where the last save() wrote.
    const QString &savedTo() const { return m_savedTo; }

    // Whether the file the theme was opened from or last saved to was
    // changed since by someone else (another copy of the program, on this
    // computer or another one sharing the folder): its size, time or bytes
    // differ from what this document read or wrote. A file that is gone is
    // not counted as changed.
    bool changedOnDisk() const;

signals:
    // The theme changed; `row` is the word the change was about (-1: none
    // in particular), so that a view can show it.
    void changed(int row);
    void modifiedChanged(bool modified);

public:
    // What tells whether a file changed: its size, modification time and a
    // hash of its bytes (the time alone misses a change within the same
    // second on some file systems).
    struct FileStamp {
        qint64 size = -1;
        qint64 modifiedMs = -1;
        QByteArray hash;
        friend bool operator==(const FileStamp &, const FileStamp &) = default;
    };
    static FileStamp stampOf(const QString &path);

private:
    friend class ThemeChange;
    void apply(const OwnTheme &theme, int row);
    void change(const QString &what, OwnTheme after, int row, int mergeId = -1);
    bool validRow(int row) const { return row >= 0 && row < m_theme.words.size(); }
    QStringList wordsBut(int row) const;

    OwnTheme m_theme;
    OwnTheme m_saved;  // as the file holds it
    QString m_themePath;
    QString m_draftPath;
    QString m_savedTo;
    // The file as this document last read or wrote it.
    QString m_stampPath;
    FileStamp m_stamp;
    QUndoStack m_undo;
};

}  // namespace tobbelwerk
