#pragma once
// The rules for the words of a theme: the child's keyboard has the letters
// a..z and nothing else. One function for the editor and the file reader.

#include <QString>
#include <QStringList>

#include <optional>

namespace tobbelwerk {

struct WordProblem {
    QString message;     // a Dutch sentence naming the rule the word breaks
    QString suggestion;  // the word as it could be, or empty when there is no fix
};

// Checks `word` as a word of a theme that already holds `otherWords` (the
// word itself must not be among them). Nothing means the word is good.
std::optional<WordProblem> checkWord(const QString &word, const QStringList &otherWords);

}  // namespace tobbelwerk
