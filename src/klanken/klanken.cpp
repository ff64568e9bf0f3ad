#include "klanken.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace tobbelwerk::klanken {

namespace {

// The units longer than one letter, longest first within each start so that
// the splitter can take the first that fits.
constexpr std::array<std::u16string_view, 21> kLongUnits = {
    u"aa", u"ee", u"oo", u"uu", u"ie", u"oe",   u"eu",   u"ui",  u"ei",  u"ij",  u"ou",
    u"au", u"ch", u"ng", u"nk", u"uw", u"eeuw", u"ieuw", u"aai", u"ooi", u"oei",
};

bool isVowelLetter(QChar c)
{
    switch (c.unicode()) {
    case u'a':
    case u'e':
    case u'i':
    case u'o':
    case u'u':
    case u'y':
        return true;
    default:
        return false;
    }
}

bool isConsonantLetter(QChar c)
{
    return c >= u'a' && c <= u'z' && !isVowelLetter(c);
}

// Word starts whose last n is followed by a g or k of the next part:
// "aan|geven", "in|gang", "on|kruid". Not "inkt": there nk is one sound.
bool prefixEndsBefore(QStringView word, qsizetype at)
{
    if (word.at(at) != u'n' || at + 1 >= word.size())
        return false;
    const QChar next = word.at(at + 1);
    if (next != u'g' && next != u'k')
        return false;
    const QStringView before = word.first(at + 1);
    if (before == u"aan")
        return true;
    if (before == u"in" || before == u"on")
        return !word.sliced(at + 1).startsWith(u"kt");
    return false;
}

// Whether the n at `at` ends a toneless "-en" that joins two parts of a
// compound ("pannen|koek", "keuken|kast", "kippen|gaas"), so that it does
// not make ng or nk with the next part. The e must follow one consonant (or
// a doubled one) after a vowel, with the prefixes be-, ge- and ver- not
// counting as that vowel: "denken", "bedenken" and "brengen" keep their nk
// and ng.
bool linkingEnBefore(QStringView word, qsizetype at)
{
    if (at < 3 || word.at(at) != u'n' || word.at(at - 1) != u'e')
        return false;
    const QChar consonant = word.at(at - 2);
    const QChar before = word.at(at - 3);
    if (!isConsonantLetter(consonant) || !(isVowelLetter(before) || before == consonant))
        return false;
    qsizetype stem = 0;
    for (const auto prefix : {u"ver", u"be", u"ge"}) {
        if (word.startsWith(prefix)) {
            stem = QStringView(prefix).size();
            break;
        }
    }
    for (qsizetype i = stem; i < at - 2; ++i) {
        if (isVowelLetter(word.at(i)))
            return true;
    }
    return false;
}

// Whether the n at `at`, followed by g or k, comes after a long vowel or a
// two-letter vowel ("tuin|kant", "wijn|glas", "woon|kuil", "steen|kar"):
// Dutch writes ng and nk only after a short vowel, so such an n ends a
// part and stays an n.
bool nAfterLongVowel(QStringView word, qsizetype at)
{
    if (at < 2 || word.at(at) != u'n' || at + 1 >= word.size())
        return false;
    const QChar next = word.at(at + 1);
    if (next != u'g' && next != u'k')
        return false;
    const QStringView vowel = word.sliced(at - 2, 2);
    for (const auto twoLetters : {u"aa", u"ee", u"oo", u"uu", u"ie", u"oe", u"eu", u"ui", u"ei", u"ij", u"ou", u"au"}) {
        if (vowel == twoLetters)
            return true;
    }
    return false;
}

// The longest unit that starts at `at`, in letters.
qsizetype unitLengthAt(QStringView word, qsizetype at)
{
    if (prefixEndsBefore(word, at) || linkingEnBefore(word, at) || nAfterLongVowel(word, at))
        return 1;
    // The "eum" of "museum" and "lyceum" is two syllables, e|um.
    const QStringView rest = word.sliced(at);
    if (rest == u"eum" || rest == u"eums")
        return 1;
    qsizetype best = 1;
    for (const std::u16string_view unit : kLongUnits) {
        const auto length = qsizetype(unit.size());
        if (length > best && rest.startsWith(QStringView(unit.data(), length)))
            best = length;
    }
    return best;
}

bool isVowelUnit(const QString &unit)
{
    return !unit.isEmpty() && (isVowelLetter(unit.front()) || unit == u"ij");
}

// One written consonant letter that a following vowel takes into its
// syllable (x is two sounds and closes the syllable before it).
bool isSingleConsonant(const QString &unit)
{
    return unit.size() == 1 && isConsonantLetter(unit.front()) && unit != u"x";
}

QString longVowel(QChar vowel)
{
    switch (vowel.unicode()) {
    case u'a':
        return QStringLiteral("aa");
    case u'e':
        return QStringLiteral("ee");
    case u'i':
        return QStringLiteral("ie");
    case u'o':
        return QStringLiteral("oo");
    case u'u':
        return QStringLiteral("uu");
    default:
        return QString(vowel);
    }
}

}  // namespace

const QStringList &allUnits()
{
    static const QStringList units = [] {
        QStringList list;
        for (char16_t c = u'a'; c <= u'z'; ++c)
            list << QString(QChar(c));
        for (const std::u16string_view unit : kLongUnits)
            list << QString::fromUtf16(unit.data(), qsizetype(unit.size()));
        return list;
    }();
    return units;
}

bool isUnit(QStringView text)
{
    return allUnits().contains(text);
}

bool isPlainWord(QStringView word)
{
    if (word.isEmpty())
        return false;
    for (const QChar c : word) {
        if (c < u'a' || c > u'z')
            return false;
    }
    return true;
}

QStringList splitWord(QStringView word)
{
    QStringList units;
    if (!isPlainWord(word))
        return units;
    for (qsizetype at = 0; at < word.size();) {
        const qsizetype length = unitLengthAt(word, at);
        units << word.sliced(at, length).toString();
        at += length;
    }
    return units;
}

const QList<QStringList> &introductionGroups()
{
    static const QList<QStringList> groups = [] {
        QList<QStringList> list;
        for (const char *group : {"i k m s", "p aa r e v", "n t ee b oo", "d oe z ij h", "w o a u j", "ui ei f g ng",
                                  "eu ie l ou uu", "au ch nk uw", "aai ooi oei eeuw ieuw", "c q x y"})
            list << QString::fromLatin1(group).split(u' ');
        return list;
    }();
    return groups;
}

QStringList unitsUpToGroup(int last)
{
    QStringList units;
    const QList<QStringList> &groups = introductionGroups();
    for (int group = 0; group <= last && group < groups.size(); ++group)
        units << groups.at(group);
    return units;
}

bool soundsAlike(QStringView a, QStringView b)
{
    static const std::array<std::pair<std::u16string_view, std::u16string_view>, 7> pairs{{
        {u"ei", u"ij"},
        {u"ei", u"y"},
        {u"ij", u"y"},
        {u"au", u"ou"},
        {u"g", u"ch"},
        {u"c", u"s"},
        {u"c", u"k"},
    }};
    for (const auto &[x, y] : pairs) {
        const QStringView first(x.data(), qsizetype(x.size()));
        const QStringView second(y.data(), qsizetype(y.size()));
        if ((a == first && b == second) || (a == second && b == first))
            return true;
    }
    return false;
}

QStringList otherUnits(const QString &heard, const QStringList &known, int count, QRandomGenerator &random)
{
    QStringList candidates;
    for (const QString &unit : known) {
        if (unit != heard && isUnit(unit) && !soundsAlike(unit, heard))
            candidates << unit;
    }
    QStringList chosen;
    while (chosen.size() < count && !candidates.isEmpty()) {
        const QString other = candidates.takeAt(qsizetype(random.bounded(quint32(candidates.size()))));
        const bool alike = std::any_of(chosen.cbegin(), chosen.cend(),
                                       [&](const QString &shown) { return soundsAlike(shown, other); });
        if (!alike)
            chosen << other;
    }
    return chosen;
}

QString tonelessE()
{
    return QStringLiteral("stomme");
}

QStringList spokenSounds(const QStringList &units)
{
    QStringList sounds;
    bool vowelSeen = false;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const QString &unit = units.at(i);
        if (isSingleConsonant(unit) && i > 0 && units.at(i - 1) == unit)
            continue;  // the second k of "kikker"
        if (unit.size() == 1 && isVowelLetter(unit.front()) && unit != u"y") {
            const bool last = i + 1 == units.size();
            const bool open =
                last || (i + 2 < units.size() && isSingleConsonant(units.at(i + 1)) && isVowelUnit(units.at(i + 2)));
            if (unit == u"e" && vowelSeen)
                sounds << tonelessE();
            else if (open && !(unit == u"e" && last))
                sounds << longVowel(unit.front());
            else if (unit == u"e" && last)
                sounds << tonelessE();
            else
                sounds << unit;
        } else {
            sounds << unit;
        }
        if (isVowelUnit(unit))
            vowelSeen = true;
    }
    return sounds;
}

}  // namespace tobbelwerk::klanken
