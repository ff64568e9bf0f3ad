#pragma once
// Dutch sound units ("klanken"): the table of units a child in groep 2 learns
// to hear and write, and the splitting of a written word into them.
//
// A unit is written with one to four letters: the 26 letters, the
// two-letter vowels and consonants (aa ee oo uu ie oe eu ui ei ij ou au ch
// ng nk uw) and the longer vowel groups (aai ooi oei eeuw ieuw). Why these
// and not others (sch, ...) is told in docs/klanken.md.
//
// A word's units always spell the word when joined: "kikker" is
// k i k k e r, both k's written, although the ear hears one (see
// spokenSounds()). Pure functions, no widgets; safe from any thread.

#include <QString>
#include <QList>
#include <QStringList>
#include <QStringView>

class QRandomGenerator;

namespace tobbelwerk::klanken {

// Every unit, the single letters a..z first, then the longer units in the
// order schools usually list them.
const QStringList &allUnits();
bool isUnit(QStringView text);

// Whether every character is one of a..z (and there is at least one): the
// words the splitter takes.
bool isPlainWord(QStringView word);

// The word's units, in order; their concatenation is the word. Words with
// anything but a..z give an empty list. Linear in the word's length.
QStringList splitWord(QStringView word);

// The sounds heard when the units are said one by one, as the names of their
// clips: a unit's own name, a long vowel for a single vowel in an open
// syllable (the a of "kano" is said aa, its o oo), "stomme" for the toneless
// e of an unstressed syllable (the e of "water"), and a doubled consonant
// said once ("kikker": k i k stomme r).
QStringList spokenSounds(const QStringList &units);

// The order in which a class usually meets the units, in groups of a few:
// the first four groups as most Dutch schools introduce them in groep 2 and
// early groep 3, the rest as docs/klanken.md explains. Every unit of the
// table is in exactly one group. A teacher whose method has another order
// ticks her own set; this is only the preset.
const QList<QStringList> &introductionGroups();
// The units of the groups 0 .. `last`, in order; all units for the last
// group, none for a negative `last`.
QStringList unitsUpToGroup(int last);

// Whether two different units are said alike, so that a child who hears
// one cannot tell it from the other: ei, ij and y; au and ou; g and ch; c
// and s, and c and k (c says s before e and i, k elsewhere). A unit is not
// "alike" itself.
bool soundsAlike(QStringView a, QStringView b);

// Up to `count` units of `known` to offer beside `heard`, drawn at random
// with `random`: units of the table, none `heard` itself nor said like it
// or like each other, so that only the card of `heard` can be right.
QStringList otherUnits(const QString &heard, const QStringList &known, int count, QRandomGenerator &random);

// The name of the toneless e (the "stomme e" of Dutch schools) among the
// sounds of spokenSounds(); it is not a unit of its own.
QString tonelessE();

}  // namespace tobbelwerk::klanken
