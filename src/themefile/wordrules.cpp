/*
 * Checks one word of a theme and gives a Dutch message for its first fault, with a corrected
 * spelling when only capitals or spaces around it are wrong. The tests run in a fixed order:
 * empty, inner space, digit, accent or letter outside a..z, any other character, then capitals or
 * surrounding spaces, then length, then a word already in the theme.
 */
#include "wordrules.h"

#include "limits.h"

namespace tobbelwerk {

namespace {

bool isPlainLetter(char32_t c)
{
    return c >= U'a' && c <= U'z';
}

// The character as the teacher would name it in a message.
QString shown(char32_t c)
{
    // A tab (9) shows as "U+0009"; a printable character such as é shows as 'é'.
    if (!QChar::isPrint(c))
        return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("'%1'").arg(QString::fromUcs4(&c, 1));
}

// The word as it could be when only capitals and spaces around it are wrong.
QString simpleFix(const QString &word)
{
    return word.trimmed().toLower();
}

bool allPlain(const QString &word)
{
    for (QChar c : word) {
        if (!isPlainLetter(c.unicode()))
            return false;
    }
    return true;
}

}  // namespace

std::optional<WordProblem> checkWord(const QString &word, const QStringList &otherWords)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return WordProblem{QStringLiteral("Een woord moet minstens één letter hebben."), {}};

    // Characters no fix can turn into a..z come first: the teacher has to
    // choose another word.
    const QList<uint> codePoints = trimmed.toUcs4();
    // The word is trimmed, so only spaces inside it are caught here; spaces around it are a
    // fixable fault below.
    for (char32_t c : codePoints) {
        if (QChar::isSpace(c)) {
            return WordProblem{
                QStringLiteral("'%1' heeft een spatie; een woord is één woord, zonder spaties.").arg(trimmed), {}};
        }
    }
    for (char32_t c : codePoints) {
        if (QChar::isDigit(c)) {
            return WordProblem{
                QStringLiteral("'%1' heeft een cijfer (%2); een woord heeft alleen letters.").arg(trimmed, shown(c)),
                {}};
        }
    }
    for (char32_t c : codePoints) {
        // Catches an accent written as its own code point after the letter, such as e followed by
        // a combining acute.
        if (QChar::isMark(c)) {
            return WordProblem{
                QStringLiteral("'%1' heeft een accent; het toetsenbord van het kind heeft alleen de letters a tot en "
                               "met z, zonder accenten of puntjes.")
                    .arg(trimmed),
                {}};
        }
        // Capitals A..Z pass because they are lowered first; É lowers to é and is refused.
        if (QChar::isLetter(c) && !isPlainLetter(QChar::toLower(c))) {
            return WordProblem{
                QStringLiteral("'%1' heeft de letter %2; het toetsenbord van het kind heeft alleen de letters a tot en "
                               "met z, zonder accenten of puntjes.")
                    .arg(trimmed, shown(c)),
                {}};
        }
        // What is left here is a non-letter such as '-' or an apostrophe.
        if (!QChar::isLetter(c)) {
            return WordProblem{
                QStringLiteral("'%1' heeft het teken %2; een woord heeft alleen de letters a tot en met z.")
                    .arg(trimmed, shown(c)),
                {}};
        }
    }

    // Only capitals or spaces around the word: there is a fix.
    const QString fix = simpleFix(word);
    // " Appel" gives fix "appel" and trimmed "Appel", so the capitals message; " appel " gives
    // trimmed equal to fix, so the spaces message.
    if (fix != word) {
        const bool capitals = trimmed != fix;
        QString message = capitals
                              ? QStringLiteral("'%1' heeft een hoofdletter; een woord heeft alleen kleine letters.")
                                    .arg(word.trimmed())
                              : QStringLiteral("'%1' heeft een spatie ervoor of erachter.").arg(word);
        // If "appel" is already among otherWords, "Appel" gets its message without "Schrijf" and
        // an empty fix.
        const bool fixIsGood = allPlain(fix) && fix.size() <= themefile::kMaxWordLetters && !otherWords.contains(fix);
        if (fixIsGood)
            message += QStringLiteral(" Schrijf '%1'.").arg(fix);
        return WordProblem{message, fixIsGood ? fix : QString()};
    }

    // Reached only when the word has no capitals or surrounding spaces, so each UTF-16 unit
    // counted by size() is one letter a..z.
    if (word.size() > themefile::kMaxWordLetters) {
        return WordProblem{
            QStringLiteral("'%1' is te lang: een woord heeft hoogstens %2 letters; dit woord heeft er %3.")
                .arg(word)
                .arg(themefile::kMaxWordLetters)
                .arg(word.size()),
            {}};
    }
    // The comparison respects capitals, which is enough here because the word is all lowercase by
    // now.
    if (otherWords.contains(word))
        return WordProblem{QStringLiteral("Het woord '%1' staat al in dit thema.").arg(word), {}};
    return std::nullopt;
}

}  // namespace tobbelwerk
