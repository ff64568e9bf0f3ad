#pragma once
// Rhyme and the first sound of a word, for the listening games of groep 2
// ("Rijmen", "Beginklank"). Two words rhyme when they sound the same from
// the vowel of their stressed syllable to the end: haan and maan, hak and
// slak, vis and narcis. The stress is on the first syllable except in the
// words of a small table (narcis, tomaat, konijn, ...); docs/klanken.md
// explains the rule and its choices. Pure functions, QtCore only.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <utility>

namespace tobbelwerk::klanken {

// The words whose stress is not on their first syllable, with the number of
// the stressed syllable (1 for the first), counted in vowel units.
std::span<const std::pair<const char16_t *, int>> stressTable();

// The stressed syllable of the word, 0 for the first: from stressTable(),
// else 0. A syllable is a vowel unit of splitWord().
int stressedSyllable(QStringView word);

// The word's units from the vowel of its stressed syllable to its end, as
// written ("narcis" → i s, "kikker" → i k k e r). Empty for a word that is
// not a..z or has no vowel.
QStringList rhymePart(QStringView word);

// What is compared when two words rhyme: the rhyme part as it sounds. A
// doubled consonant is heard once, a single vowel in an open syllable is
// long (the a of "water" is aa), an e after the stressed syllable is
// toneless, ei and ij (and y) sound alike, as do au and ou and g and ch,
// and a final d or b sounds t or p ("zand" rhymes with "plant").
QStringList rhymeSounds(QStringView word);

// Whether two different words rhyme. A word never rhymes with itself, nor
// a word without a rhyme part with anything.
bool rhymes(QStringView a, QStringView b);

// The first sound heard in the word, as a unit: the first unit of
// splitWord() ("schoen" → s, "uil" → ui, "ei" → ei), except that a single
// vowel letter in an open syllable is said long ("opa" → oo, "ezel" → ee).
// Empty for a word that is not a..z.
QString firstSound(QStringView word);
// The same for a word's units given (a teacher's own split).
QString firstSound(const QStringList &units);

}  // namespace tobbelwerk::klanken
