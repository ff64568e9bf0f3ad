#include "rhyme.h"

#include "klanken.h"

#include <array>

namespace tobbelwerk::klanken {

namespace {

// Stressed syllable, 1 for the first. The built-in words narcis and
// nieuwjaar and the words of groep 2 that schools use for rhyme and first
// sounds; a word of a teacher's theme that is missing here is stressed on
// its first syllable, which holds for most Dutch words a child meets.
constexpr std::array<std::pair<const char16_t *, int>, 30> kStress{{
    {u"ballon", 2}, {u"banaan", 2},    {u"citroen", 2},  {u"fazant", 2},  {u"gebak", 2},  {u"geschenk", 2},
    {u"giraf", 2},  {u"gordijn", 2},   {u"kabouter", 2}, {u"kalkoen", 2}, {u"kameel", 2}, {u"kanon", 2},
    {u"karton", 2}, {u"kasteel", 2},   {u"konijn", 2},   {u"matras", 2},  {u"museum", 2}, {u"muziek", 2},
    {u"narcis", 2}, {u"nieuwjaar", 2}, {u"pakket", 2},   {u"papier", 2},  {u"patat", 2},  {u"piraat", 2},
    {u"pyjama", 2}, {u"raket", 2},     {u"sigaar", 2},   {u"soldaat", 2}, {u"tapijt", 2}, {u"tomaat", 2},
}};

bool isVowelLetter(QChar c)
{
    return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u' || c == u'y';
}

bool isVowelUnit(const QString &unit)
{
    return !unit.isEmpty() && (isVowelLetter(unit.front()) || unit == u"ij");
}

bool isSingleConsonant(const QString &unit)
{
    return unit.size() == 1 && !isVowelLetter(unit.front()) && unit != u"x";
}

// A single vowel letter (not y) that ends its syllable, and so is said
// long: last in the word, or before one consonant and a vowel ("kano").
bool isOpenSingleVowel(const QStringList &units, qsizetype at)
{
    const QString &unit = units.at(at);
    if (unit.size() != 1 || !isVowelLetter(unit.front()) || unit == u"y")
        return false;
    return at + 1 == units.size()
           || (at + 2 < units.size() && isSingleConsonant(units.at(at + 1)) && isVowelUnit(units.at(at + 2)));
}

QString longVowel(const QString &vowel)
{
    return vowel == u"i" ? QStringLiteral("ie") : vowel + vowel;
}

// The unit where the rhyme part starts, or -1.
qsizetype rhymeStart(QStringView word, const QStringList &units)
{
    const int stressed = stressedSyllable(word);
    int syllable = 0;
    qsizetype last = -1;
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (!isVowelUnit(units.at(i)))
            continue;
        if (syllable == stressed)
            return i;
        last = i;
        ++syllable;
    }
    return last;  // a table entry with more syllables than the word has
}

// One sound of the rhyme part as the ear takes it for rhyme.
QString heardAs(QString sound)
{
    if (sound == u"ij" || sound == u"y")
        return QStringLiteral("ei");
    if (sound == u"au")
        return QStringLiteral("ou");
    if (sound == u"g")
        return QStringLiteral("ch");
    return sound;
}

}  // namespace

std::span<const std::pair<const char16_t *, int>> stressTable()
{
    return kStress;
}

int stressedSyllable(QStringView word)
{
    for (const auto &[entry, syllable] : kStress) {
        if (word == QStringView(entry))
            return syllable - 1;
    }
    return 0;
}

QStringList rhymePart(QStringView word)
{
    const QStringList units = splitWord(word);
    const qsizetype start = rhymeStart(word, units);
    return start < 0 ? QStringList() : units.mid(start);
}

QStringList rhymeSounds(QStringView word)
{
    const QStringList units = splitWord(word);
    const qsizetype start = rhymeStart(word, units);
    QStringList sounds;
    if (start < 0)
        return sounds;
    for (qsizetype i = start; i < units.size(); ++i) {
        const QString &unit = units.at(i);
        if (isSingleConsonant(unit) && i > start && units.at(i - 1) == unit)
            continue;  // the second k of "kikker"
        if (i > start && unit == u"e")
            sounds << tonelessE();
        else if (isOpenSingleVowel(units, i))
            sounds << longVowel(unit);
        else
            sounds << heardAs(unit);
    }
    // Dutch says a final d as t and a final b as p.
    QString &last = sounds.last();
    if (last == u"d")
        last = QStringLiteral("t");
    else if (last == u"b")
        last = QStringLiteral("p");
    return sounds;
}

bool rhymes(QStringView a, QStringView b)
{
    if (a == b)
        return false;
    const QStringList first = rhymeSounds(a);
    return !first.isEmpty() && first == rhymeSounds(b);
}

QString firstSound(const QStringList &units)
{
    if (units.isEmpty())
        return {};
    return isOpenSingleVowel(units, 0) ? longVowel(units.constFirst()) : units.constFirst();
}

QString firstSound(QStringView word)
{
    return firstSound(splitWord(word));
}

}  // namespace tobbelwerk::klanken
