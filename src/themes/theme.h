#pragma once
// The five themes of the program and their nineteen words each: constant
// data compiled into the program.

#include "pictures.h"

#include <QPoint>

#include <array>
#include <string_view>

namespace tobbelwerk {

struct ThemeEntry {
    int index;              // 0..18, the word button cmdkies(index) that picks it
    std::string_view word;  // lower-case a..z only; 2 to 9 letters in the built-in themes
    int pictureIndex;       // imgkijk element shown for this word (always == index)
    int pinIndex;           // imgpin element shown (== index, but familie 2 <-> 3)
};

// The five built-in themes, then Own: a theme a teacher made, which is not
// part of the catalogue below (kThemeCount counts the built-in ones).
enum class ThemeId { Familie, Vakantie, Lente, Pasen, Tuin, Own };
constexpr int kThemeCount = 5;
constexpr int kWordCount = 19;

struct Theme {
    ThemeId id;
    std::string_view screenName;  // object name of the exercise screen, e.g. "frmfamilie"
    std::string_view caption;     // title bar text in UTF-8, e.g. "thema : familie"
    // Whether every change of the answer box empties the recorded answer.
    // True on four themes; on "tuin" the letter keyboard keeps its own text.
    bool changeClearsAnswer;
    std::array<ThemeEntry, kWordCount> entries;
    // How many of the entries are words, 1..19: the word row has a button
    // for each. All 19 in the built-in themes; a teacher's theme may have
    // fewer.
    int wordCount = kWordCount;
};

const std::array<Theme, kThemeCount> &themes();
const Theme &theme(ThemeId id);

// The entry with the given index, or nullptr when there is none.
const ThemeEntry *findEntry(const Theme &theme, int index);

// The picture that imgkijk(slot) of the theme's screen shows.
PictureId wordPicture(ThemeId id, int slot);

// Where the star lies on the picture of a built-in theme's word entry: the
// top-left corner of the Star picture, in the word picture's own pixels from
// its top-left corner (the star may reach past the picture's edge).
QPoint wordStar(ThemeId id, int entry);

// The words of the listening games ("Rijmen", "Beginklank") that belong to
// no theme: pictures a child of five names on sight, there so that enough
// words rhyme (boek with doek and zoek) and begin with each early sound
// (neus). No exercise of a theme shows them.
struct ListeningWord {
    std::string_view word;  // lower-case a..z, with a built-in clip word/<word>
    PictureId picture;
};
constexpr int kListeningWordCount = 13;
const std::array<ListeningWord, kListeningWordCount> &listeningWords();

}  // namespace tobbelwerk
