#pragma once
// A teacher's own theme as the records an exercise screen is built from: the
// familie screen's controls and places, the theme's background colour, one
// word button per word, and each word's picture scaled to fit the picture
// panel (keeping its proportions, centred) with its star on it, and the
// voice it is said in: the teacher's recording, else the program's voice
// kept in the theme, else (neither) the built-in clip of the word.

#include "exerciselayout.h"
#include "sound/clip.h"
#include "themefile/owntheme.h"

#include <array>
#include <string>

namespace tobbelwerk {

// The background of a theme that names no colour: a calm pale green.
constexpr unsigned int kOwnThemeDefaultBack = 0x00E6F0DC;  // RGB 220, 240, 230
// Object name of the exercise screen of a teacher's theme.
constexpr const char *kOwnScreenName = "frmeigen";

class OwnThemeScreenData
{
public:
    explicit OwnThemeScreenData(OwnTheme theme);
    OwnThemeScreenData(const OwnThemeScreenData &) = delete;
    OwnThemeScreenData &operator=(const OwnThemeScreenData &) = delete;

    const OwnTheme &source() const { return m_source; }
    const Theme &theme() const { return m_theme; }
    const ExerciseLayout &layout() const { return m_layout; }

private:
    OwnTheme m_source;
    std::string m_caption;                        // UTF-8, "thema : <name>"
    std::array<std::string, kWordCount> m_words;  // what the entries point at
    std::array<QImage, kWordCount> m_images;      // what the slots point at
    std::array<Clip, kWordCount> m_clips;         // likewise; empty: no own voice
    std::array<QStringList, kWordCount> m_units;  // likewise; the teacher's corrections
    Theme m_theme;
    ExerciseLayout m_layout;
};

// Where a picture of the given pixel size lies in the picture panel: as large
// as fits inside the panel's inner area, proportions kept, centred; in twips,
// on whole pixels.
TwipsRect fitInPanel(QSize picture, const TwipsRect &panel);

// The top-left corner of a 255 x 225 star whose centre is at the fractions
// (0..1) of the picture's width and height, kept inside the picture where the
// picture is large enough.
QPoint starCorner(const TwipsRect &picture, QPointF fraction);

}  // namespace tobbelwerk
