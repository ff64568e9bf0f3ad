#pragma once
// The designed layout of the five exercise screens, one record per theme, in
// twips exactly as designed (15 twips per pixel). Everything that is the same
// on all five screens is a constant below; what differs per theme is a field
// of ExerciseLayout.

#include "platform/twips.h"
#include "themes/pictures.h"
#include "themes/theme.h"

#include <QStringList>

#include <array>

class QImage;

namespace tobbelwerk {

struct Clip;

// The window's client area on every exercise screen: 794 x 531 pixels.
constexpr int kExerciseClientWidth = 11910;
constexpr int kExerciseClientHeight = 7965;
// The fixed frame: the client area begins 45 twips (3 pixels) from the
// window's left edge and 330 twips (22 pixels, border plus title bar) below
// its top edge; the frame is 45 twips on the right and bottom too.
constexpr int kExerciseFrameSide = 45;
constexpr int kExerciseFrameTop = 330;

// Colours, 0x00BBGGRR.
constexpr unsigned int kCreateFace = 0x000000FF;      // red
constexpr unsigned int kCheckFace = 0x00C0FFC0;       // light green
constexpr unsigned int kExitFace = 0x00000080;        // dark red
constexpr unsigned int kWordButtonFace = 0x00FF8080;  // light blue
constexpr unsigned int kPanelBorder = 0x00366C00;     // dark green: Shape2 border, Shape3
constexpr unsigned int kWhite = 0x00FFFFFF;
constexpr unsigned int kBlack = 0x00000000;
constexpr unsigned int kRightGreen = 0x0000FF00;
constexpr unsigned int kWrongRed = 0x000000FF;
constexpr int kPanelBorderPixels = 2;  // Shape2's border width

// The eight reward animals, numbered 1..8 in this order.
constexpr int kRewardCount = 8;
constexpr std::array<PictureId, kRewardCount> kRewardPictures = {
    PictureId::Rabbit, PictureId::Cat, PictureId::Horse, PictureId::Dog,
    PictureId::Goat,   PictureId::Cow, PictureId::Mouse, PictureId::Frog,
};
// Control names of the animals, in the same order.
constexpr std::array<const char *, kRewardCount> kRewardNames = {
    "imgkonijn", "imgpoes", "imgpaard", "imghond", "imggeit", "imgkoe", "imgmuis", "imgkikker",
};

// One word picture slot: the rectangle of imgkijk(i) (its size is the
// picture's pixel size x 15) and the top-left corner of the star imgpin(i)
// (always 255 x 225). A teacher's theme gives its own picture instead of a
// catalogue one; it is drawn scaled to the rectangle, and may give the
// word's own voice, which is said instead of the built-in clip of the word,
// and the teacher's own split of the word into sound units.
struct PictureSlot {
    TwipsRect picture;
    PictureId pictureId;
    int starLeft;
    int starTop;
    const QImage *image = nullptr;
    const Clip *clip = nullptr;
    const QStringList *units = nullptr;  // none: the program splits the word
};

constexpr int kStarWidth = 255;
constexpr int kStarHeight = 225;

// The small picture in the bottom bar: Image1 on three screens, imgpijl on
// "lente en water", none on "tuin".
enum class BarPicture { Image1, Imgpijl, None };

// The controls that take part in the tab order.
enum class TabStop { CmdExit, TxtTest, CmdControle, TxtHok, CmdKies0, CmdCreate, CmdChr0 };

struct ExerciseLayout {
    ThemeId theme;
    unsigned int backColour;  // 0x00BBGGRR
    TwipsRect txttest;
    TwipsRect txthok;
    TwipsRect cmdCreate;
    TwipsRect cmdcontrole;
    TwipsRect cmdExit;
    TwipsRect cmdCHR0;
    TwipsRect cmdkies0;
    TwipsRect image2;
    BarPicture barPicture;
    TwipsRect barRect;  // unused when barPicture is None
    TwipsRect shape1;
    TwipsRect shape2;
    TwipsRect shape3;
    // Left and top of the reward animals 1..8; sizes are the pictures' own.
    std::array<QPoint, kRewardCount> rewards;
    std::array<TabStop, 7> tabOrder;  // lowest tab index first
    // Not "slots": Qt defines that word as a macro.
    std::array<PictureSlot, kWordCount> pictureSlots;
};

const ExerciseLayout &exerciseLayout(ThemeId theme);

}  // namespace tobbelwerk
