#pragma once
// The signs children find themselves by: some of the program's own word
// pictures, each known by its Dutch word ("hond"). The class folder stores
// the word; the windows show the picture named by pictureName.

#include <QString>
#include <QStringList>

#include <optional>

namespace tobbelwerk::groep {

struct Sign {
    const char *word;         // as stored and as typed in an import: "hond"
    const char *pictureName;  // the picture catalogue's resource name: "fam_hond"
};

// Every sign, in the order they are proposed.
const QList<Sign> &signs();
std::optional<Sign> signForWord(const QString &word);
bool isSign(const QString &word);

// The first sign in the table that no child has yet; nothing when all are
// taken.
std::optional<QString> proposeSign(const QStringList &taken);

}  // namespace tobbelwerk::groep
