#pragma once
// What the teacher chooses for a worksheet besides its words: how many words
// a page and whether the child traces, copies or writes the word's sounds. The dialog and the command
// line both read the table of writing styles below, so they offer the same
// choices under the same names.

#include <array>

namespace tobbelwerk {

enum class WritingStyle {
    Trace,  // "overtrekken": the word as one dotted line along each stroke
    Copy,   // "naschrijven": empty lines
    // "klankvakjes": no word and no lines, a row of boxes, one for each
    // sound unit of the word, to write one unit in each
    SoundBoxes,
};

struct WritingStyleChoice {
    WritingStyle style;
    const char *option;  // on the command line, after "--"
    const char *label;   // in the dialog, with its keyboard mnemonic
    const char *help;    // one line of --help
};

constexpr std::array<WritingStyleChoice, 3> kWritingStyles = {{
    {WritingStyle::Trace, "overtrekken", "&Overtrekken", "Het woord in stippellijnen om over te trekken (standaard)."},
    {WritingStyle::Copy, "naschrijven", "&Naschrijven", "Lege schrijflijnen om het woord na te schrijven."},
    {WritingStyle::SoundBoxes, "klankvakjes", "&Klankvakjes",
     "Geen woord, maar een vakje voor elke klank van het woord, om de klanken in te schrijven."},
}};

constexpr std::array<int, 4> kWordsPerPageChoices = {1, 2, 4, 6};

struct WorksheetOptions {
    int wordsPerPage = 4;  // one of kWordsPerPageChoices
    WritingStyle style = WritingStyle::Trace;
};

}  // namespace tobbelwerk
