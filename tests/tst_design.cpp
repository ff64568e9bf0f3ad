// The exercise screens as built hold the designed numbers: every control's
// place and size in twips, the back colours, every word picture's slot and
// star, and the nineteen words of every theme with the picture and star each
// one shows. The values below are written from the design, not taken from
// the program's own tables, so a transposed or misspelt value shows here.

#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "platform/fonts.h"

#include <QtTest>

using namespace tobbelwerk;

namespace {

// Left, top, width and height in twips, as designed.
struct ControlRow {
    // The screen's object name, one of the five that themeOf maps to a theme.
    const char *screen;
    // The control's object name. An array control is written as "name(0)" and only its element 0
    // is checked, because controls() cuts the name at "(".
    const char *control;
    // In twips, as designed. left can be negative: Shape1 and the rabbit start at -120 on some
    // screens.
    int left, top, width, height;
};

struct BackRow {
    const char *screen;
    // Turned into a QColor by bgr() before it is compared.
    unsigned int colour;  // 0x00BBGGRR
};

// A word picture slot: imgkijk(index) with its picture's pixel size, and the
// top-left corner of its star imgpin(index).
struct SlotRow {
    // The screen, as in ControlRow.
    const char *screen;
    // The element, 0 to 18, of both imgkijk and imgpin.
    int index;
    // The imgkijk rectangle in twips.
    int left, top, width, height;
    // The picture's own size in pixels; the twips size is 15 times it, as in 2115 = 15 * 141.
    int pictureWidth, pictureHeight;
    // The top-left corner of imgpin in twips. Its size is the same on every slot, 255 x 225, and
    // pictureSlots() checks it.
    int starLeft, starTop;
};

// The word of entry `index` and the picture and star it shows.
struct WordRow {
    // The screen, as in ControlRow.
    const char *screen;
    // The entry number, which is also the cmdkies element pressed to choose it.
    int index;
    // The word expected in the word box and the target word after that button is pressed.
    const char *word;
    // The only imgkijk element that may be visible after the press.
    int picture;
    // The only imgpin element that may be visible. It differs from picture only for familie
    // entries 2 and 3.
    int star;
};

// clang-format off
const ControlRow kControls[] = {
    {"frmfamilie", "txttest", 840, 3360, 5055, 855},
    {"frmvakantie", "txttest", 960, 3120, 5055, 855},
    {"frmlente", "txttest", 840, 3360, 5055, 855},
    {"frmpasen", "txttest", 840, 3360, 5055, 855},
    {"frmtuin", "txttest", 960, 3120, 5055, 855},
    {"frmfamilie", "txthok", 840, 4680, 5055, 855},
    {"frmvakantie", "txthok", 960, 4560, 5055, 855},
    {"frmlente", "txthok", 840, 4680, 5055, 855},
    {"frmpasen", "txthok", 840, 4920, 5055, 855},
    {"frmtuin", "txthok", 960, 4560, 5055, 855},
    {"frmfamilie", "cmdCreate", 6840, 6240, 1215, 735},
    {"frmvakantie", "cmdCreate", 6360, 6240, 1215, 735},
    {"frmlente", "cmdCreate", 6360, 6240, 1215, 735},
    {"frmpasen", "cmdCreate", 6360, 6240, 1215, 735},
    {"frmtuin", "cmdCreate", 6360, 6240, 1215, 735},
    {"frmfamilie", "cmdcontrole", 8640, 6240, 1215, 735},
    {"frmvakantie", "cmdcontrole", 8340, 6240, 1215, 735},
    {"frmlente", "cmdcontrole", 8340, 6240, 1215, 735},
    {"frmpasen", "cmdcontrole", 8340, 6240, 1215, 735},
    {"frmtuin", "cmdcontrole", 8340, 6240, 1215, 735},
    {"frmfamilie", "cmdExit", 10320, 6240, 1215, 735},
    {"frmvakantie", "cmdExit", 10320, 6240, 1215, 735},
    {"frmlente", "cmdExit", 10320, 6240, 1215, 735},
    {"frmpasen", "cmdExit", 10320, 6240, 1215, 735},
    {"frmtuin", "cmdExit", 10320, 6240, 1215, 735},
    {"frmfamilie", "cmdCHR(0)", 0, 120, 460, 615},
    {"frmvakantie", "cmdCHR(0)", 0, 240, 460, 615},
    {"frmlente", "cmdCHR(0)", 0, 120, 460, 615},
    {"frmpasen", "cmdCHR(0)", 0, 240, 460, 615},
    {"frmtuin", "cmdCHR(0)", 0, 240, 460, 615},
    {"frmfamilie", "cmdkies(0)", 240, 7200, 600, 615},
    {"frmvakantie", "cmdkies(0)", 240, 7200, 600, 615},
    {"frmlente", "cmdkies(0)", 240, 7200, 600, 615},
    {"frmpasen", "cmdkies(0)", 240, 7200, 600, 615},
    {"frmtuin", "cmdkies(0)", 240, 7200, 600, 615},
    {"frmfamilie", "Image2", 0, 1200, 480, 420},
    {"frmvakantie", "Image2", 0, 1200, 480, 420},
    {"frmlente", "Image2", 120, 1200, 480, 420},
    {"frmpasen", "Image2", 0, 1200, 480, 420},
    {"frmtuin", "Image2", 120, 1200, 480, 420},
    {"frmfamilie", "Image1", 360, 6840, 345, 225},
    {"frmvakantie", "Image1", 360, 6840, 345, 225},
    {"frmlente", "imgpijl", 360, 6720, 345, 225},
    {"frmpasen", "Image1", 360, 6840, 345, 225},
    {"frmfamilie", "Shape1", 0, 0, 12015, 1095},
    {"frmvakantie", "Shape1", -120, 0, 12015, 1095},
    {"frmlente", "Shape1", -120, 0, 12015, 1095},
    {"frmpasen", "Shape1", -120, 0, 12015, 1095},
    {"frmtuin", "Shape1", -120, 0, 12015, 1095},
    {"frmfamilie", "Shape2", 6600, 1560, 5175, 4455},
    {"frmvakantie", "Shape2", 6360, 1320, 5175, 4815},
    {"frmlente", "Shape2", 6240, 1200, 5535, 4695},
    {"frmpasen", "Shape2", 6360, 1680, 5175, 4455},
    {"frmtuin", "Shape2", 6360, 1320, 5175, 4815},
    {"frmfamilie", "Shape3", 120, 6240, 11895, 1695},
    {"frmvakantie", "Shape3", 0, 6240, 11895, 1695},
    {"frmlente", "Shape3", 0, 6240, 11895, 1695},
    {"frmpasen", "Shape3", 0, 6240, 11895, 1695},
    {"frmtuin", "Shape3", 0, 6240, 11895, 1695},
    {"frmfamilie", "imgkonijn", 0, 2040, 2325, 1485},
    {"frmvakantie", "imgkonijn", -120, 3360, 2325, 1485},
    {"frmlente", "imgkonijn", 0, 1920, 2325, 1485},
    {"frmpasen", "imgkonijn", 0, 2040, 2325, 1485},
    {"frmtuin", "imgkonijn", 0, 1920, 2325, 1485},
    {"frmfamilie", "imgpoes", 4200, 5640, 2175, 1185},
    {"frmvakantie", "imgpoes", 4080, 5760, 2175, 1185},
    {"frmlente", "imgpoes", 4560, 5520, 2175, 1185},
    {"frmpasen", "imgpoes", 4200, 5760, 2175, 1185},
    {"frmtuin", "imgpoes", 4080, 5760, 2175, 1185},
    {"frmfamilie", "imgpaard", 6000, 4080, 2025, 1995},
    {"frmvakantie", "imgpaard", 6240, 4200, 2025, 1995},
    {"frmlente", "imgpaard", 6240, 4320, 2025, 1995},
    {"frmpasen", "imgpaard", 6120, 4200, 2025, 1995},
    {"frmtuin", "imgpaard", 6240, 4200, 2025, 1995},
    {"frmfamilie", "imghond", 5040, 1560, 1485, 1875},
    {"frmvakantie", "imghond", 4800, 1320, 1485, 1875},
    {"frmlente", "imghond", 4920, 1560, 1485, 1875},
    {"frmpasen", "imghond", 4800, 1560, 1485, 1875},
    {"frmtuin", "imghond", 4800, 1320, 1485, 1875},
    {"frmfamilie", "imggeit", 2640, 1920, 1980, 1500},
    {"frmvakantie", "imggeit", 2520, 1680, 1980, 1500},
    {"frmlente", "imggeit", 2640, 1920, 1980, 1500},
    {"frmpasen", "imggeit", 2400, 1920, 1980, 1500},
    {"frmtuin", "imggeit", 2520, 1680, 1980, 1500},
    {"frmfamilie", "imgkoe", 9840, 4800, 2070, 1515},
    {"frmvakantie", "imgkoe", 9720, 4680, 2070, 1515},
    {"frmlente", "imgkoe", 9720, 4680, 2070, 1515},
    {"frmpasen", "imgkoe", 9840, 4680, 2070, 1515},
    {"frmtuin", "imgkoe", 9720, 4680, 2070, 1515},
    {"frmfamilie", "imgmuis", 120, 5760, 1350, 1500},
    {"frmvakantie", "imgmuis", 120, 5640, 1350, 1500},
    {"frmlente", "imgmuis", 120, 5760, 1350, 1500},
    {"frmpasen", "imgmuis", 120, 5760, 1350, 1500},
    {"frmtuin", "imgmuis", 120, 5640, 1350, 1500},
    {"frmfamilie", "imgkikker", 2280, 5640, 1545, 1515},
    {"frmvakantie", "imgkikker", 2520, 5640, 1545, 1515},
    {"frmlente", "imgkikker", 2400, 5640, 1545, 1515},
    {"frmpasen", "imgkikker", 2280, 5760, 1545, 1515},
    {"frmtuin", "imgkikker", 2520, 5640, 1545, 1515},
};
// One back colour per screen, used for the screen's client area.
const BackRow kBackColours[] = {
    {"frmfamilie", 0x00AAFFFFu},
    {"frmvakantie", 0x00FFBE7Du},
    {"frmlente", 0x00C4FFC4u},
    {"frmpasen", 0x0089E7F8u},
    {"frmtuin", 0x00005CB9u},
};
// Nineteen rows for each of the five screens. Familie's slots 5 and 6 share one rectangle with
// different stars, and vakantie's slot 16 star runs 15 twips past its picture.
const SlotRow kSlots[] = {
    {"frmfamilie", 0, 8040, 2280, 2115, 3060, 141, 204, 8880, 4800},
    {"frmfamilie", 1, 8400, 1920, 1350, 3870, 90, 258, 9000, 3840},
    {"frmfamilie", 2, 8280, 2400, 1620, 3000, 108, 200, 9360, 4680},
    {"frmfamilie", 3, 8280, 2400, 1890, 3000, 126, 200, 9000, 4320},
    {"frmfamilie", 4, 8040, 2520, 2115, 3000, 141, 200, 8760, 4800},
    {"frmfamilie", 5, 6840, 2880, 4800, 2265, 320, 151, 11040, 4200},
    {"frmfamilie", 6, 6840, 2880, 4800, 2265, 320, 151, 7200, 4080},
    {"frmfamilie", 7, 8040, 2640, 2085, 3000, 139, 200, 8280, 3960},
    {"frmfamilie", 8, 7440, 2400, 3960, 3000, 264, 200, 9840, 4200},
    {"frmfamilie", 9, 8040, 2400, 2535, 3000, 169, 200, 9360, 3000},
    {"frmfamilie", 10, 7680, 2400, 3165, 3000, 211, 200, 9000, 4200},
    {"frmfamilie", 11, 7680, 2400, 3075, 3000, 205, 200, 8400, 4320},
    {"frmfamilie", 12, 8040, 2400, 2775, 3000, 185, 200, 9840, 3600},
    {"frmfamilie", 13, 6840, 2400, 4350, 3000, 290, 200, 8520, 4200},
    {"frmfamilie", 14, 6960, 2400, 4530, 2610, 302, 174, 9720, 3840},
    {"frmfamilie", 15, 7440, 2400, 3330, 3000, 222, 200, 10200, 3960},
    {"frmfamilie", 16, 8160, 2400, 2115, 3000, 141, 200, 8880, 4320},
    {"frmfamilie", 17, 7560, 2400, 3420, 3000, 228, 200, 9360, 4200},
    {"frmfamilie", 18, 7200, 2400, 4335, 3000, 289, 200, 9840, 2880},
    {"frmvakantie", 0, 7560, 2760, 2640, 1830, 176, 122, 9720, 3960},
    {"frmvakantie", 1, 7800, 2520, 1995, 2490, 133, 166, 8280, 3720},
    {"frmvakantie", 2, 7560, 3000, 2925, 2160, 195, 144, 8280, 4680},
    {"frmvakantie", 3, 7560, 3360, 2970, 1515, 198, 101, 10080, 4320},
    {"frmvakantie", 4, 7800, 2880, 2475, 2265, 165, 151, 9000, 4080},
    {"frmvakantie", 5, 8520, 2880, 870, 2010, 58, 134, 8760, 3720},
    {"frmvakantie", 6, 7680, 3360, 2475, 1845, 165, 123, 8520, 4680},
    {"frmvakantie", 7, 7920, 3120, 2055, 2070, 137, 138, 8640, 3840},
    {"frmvakantie", 8, 7920, 2760, 2325, 1830, 155, 122, 9600, 3000},
    {"frmvakantie", 9, 7920, 3000, 1980, 1590, 132, 106, 8400, 4200},
    {"frmvakantie", 10, 8040, 2520, 2175, 2595, 145, 173, 8760, 3960},
    {"frmvakantie", 11, 7680, 3120, 3000, 1935, 200, 129, 8640, 4560},
    {"frmvakantie", 12, 7920, 2760, 2130, 2250, 142, 150, 8760, 4200},
    {"frmvakantie", 13, 8400, 2640, 1380, 2415, 92, 161, 8520, 4200},
    {"frmvakantie", 14, 7920, 2640, 2340, 2415, 156, 161, 8880, 4560},
    {"frmvakantie", 15, 7680, 2880, 2715, 2265, 181, 151, 9240, 4680},
    {"frmvakantie", 16, 8280, 2640, 1800, 2385, 120, 159, 9840, 2640},
    {"frmvakantie", 17, 7440, 3360, 3300, 1695, 220, 113, 9480, 3600},
    {"frmvakantie", 18, 8040, 2520, 1965, 2550, 131, 170, 8760, 2640},
    {"frmlente", 0, 7200, 2040, 3750, 3075, 250, 205, 8160, 2760},
    {"frmlente", 1, 7680, 3000, 2220, 1185, 148, 79, 8400, 3720},
    {"frmlente", 2, 7920, 2400, 2220, 2880, 148, 192, 8520, 3960},
    {"frmlente", 3, 7560, 2520, 3000, 3105, 200, 207, 7680, 3720},
    {"frmlente", 4, 8280, 3960, 1545, 1515, 103, 101, 8880, 4440},
    {"frmlente", 5, 7200, 2280, 3750, 2910, 250, 194, 9960, 4320},
    {"frmlente", 6, 7680, 2160, 2955, 3000, 197, 200, 9000, 3000},
    {"frmlente", 7, 7560, 2160, 3315, 3000, 221, 200, 9360, 3840},
    {"frmlente", 8, 7920, 2160, 2520, 3210, 168, 214, 9240, 3960},
    {"frmlente", 9, 7920, 2160, 2520, 3000, 168, 200, 9240, 4080},
    {"frmlente", 10, 7320, 2880, 3330, 2250, 222, 150, 8520, 3840},
    {"frmlente", 11, 6600, 2040, 4785, 3000, 319, 200, 10080, 4200},
    {"frmlente", 12, 7440, 1440, 2925, 4140, 195, 276, 8640, 3600},
    {"frmlente", 13, 7080, 1800, 3750, 3735, 250, 249, 8640, 4200},
    {"frmlente", 14, 7920, 2760, 1845, 2250, 123, 150, 8640, 4440},
    {"frmlente", 15, 6960, 2400, 3750, 2880, 250, 192, 8280, 3960},
    {"frmlente", 16, 7080, 2160, 3750, 2910, 250, 194, 8280, 3960},
    {"frmlente", 17, 8040, 2040, 2130, 3000, 142, 200, 8280, 4680},
    {"frmlente", 18, 6600, 1920, 4755, 3000, 317, 200, 8160, 2640},
    {"frmpasen", 0, 7200, 2160, 3810, 3000, 254, 200, 8160, 3720},
    {"frmpasen", 1, 7680, 2160, 3000, 3090, 200, 206, 8640, 3360},
    {"frmpasen", 2, 6960, 2160, 4305, 3000, 287, 200, 7080, 2400},
    {"frmpasen", 3, 7560, 1920, 3000, 4095, 200, 273, 9120, 2760},
    {"frmpasen", 4, 7080, 2400, 3810, 3000, 254, 200, 8160, 3720},
    {"frmpasen", 5, 7560, 2400, 3180, 3000, 212, 200, 9240, 3960},
    {"frmpasen", 6, 8160, 2400, 1545, 3000, 103, 200, 8760, 4200},
    {"frmpasen", 7, 7920, 2400, 2310, 3000, 154, 200, 8880, 3240},
    {"frmpasen", 8, 7080, 2400, 3960, 3000, 264, 200, 8640, 3840},
    {"frmpasen", 9, 6720, 2400, 4575, 3000, 305, 200, 10080, 4320},
    {"frmpasen", 10, 8160, 2520, 2205, 3000, 147, 200, 8640, 3240},
    {"frmpasen", 11, 7440, 1800, 2985, 4230, 199, 282, 9000, 4440},
    {"frmpasen", 12, 6960, 1920, 3960, 3810, 264, 254, 9000, 3840},
    {"frmpasen", 13, 8160, 2280, 2190, 3000, 146, 200, 8880, 3360},
    {"frmpasen", 14, 7320, 2400, 3270, 3000, 218, 200, 8040, 3360},
    {"frmpasen", 15, 7680, 2280, 3000, 3285, 200, 219, 9000, 3600},
    {"frmpasen", 16, 7560, 2400, 2865, 3000, 191, 200, 8280, 4800},
    {"frmpasen", 17, 7200, 2520, 3420, 3000, 228, 200, 9600, 5160},
    {"frmpasen", 18, 7680, 3000, 2550, 2370, 170, 158, 9600, 3600},
    {"frmtuin", 0, 6840, 2160, 4110, 3000, 274, 200, 8160, 4560},
    {"frmtuin", 1, 7800, 2640, 2340, 2445, 156, 163, 9120, 4440},
    {"frmtuin", 2, 7560, 1800, 2790, 3555, 186, 237, 8760, 4560},
    {"frmtuin", 3, 8160, 3120, 1785, 1515, 119, 101, 8880, 3960},
    {"frmtuin", 4, 7200, 2400, 3780, 2520, 252, 168, 8280, 4440},
    {"frmtuin", 5, 6720, 2040, 4560, 3000, 304, 200, 9600, 3000},
    {"frmtuin", 6, 7920, 2880, 1965, 1815, 131, 121, 8880, 3720},
    {"frmtuin", 7, 7920, 2760, 1860, 2280, 124, 152, 8520, 3960},
    {"frmtuin", 8, 8040, 3240, 1680, 1800, 112, 120, 8640, 4320},
    {"frmtuin", 9, 8040, 3240, 1725, 1815, 115, 121, 8880, 3720},
    {"frmtuin", 10, 7560, 1920, 2520, 3780, 168, 252, 8040, 3360},
    {"frmtuin", 11, 7440, 1920, 2700, 3780, 180, 252, 8160, 2400},
    {"frmtuin", 12, 7680, 2040, 2475, 3780, 165, 252, 9000, 3240},
    {"frmtuin", 13, 7680, 3120, 2220, 1815, 148, 121, 8400, 3480},
    {"frmtuin", 14, 7560, 2760, 2745, 2010, 183, 134, 8280, 3480},
    {"frmtuin", 15, 7680, 2760, 2010, 2400, 134, 160, 8520, 4080},
    {"frmtuin", 16, 7560, 2040, 2790, 3555, 186, 237, 9000, 2760},
    {"frmtuin", 17, 8760, 2880, 570, 1815, 38, 121, 8880, 3960},
    {"frmtuin", 18, 7800, 3000, 1770, 1920, 118, 128, 9240, 3840},
};
// clang-format on

// clang-format off
const WordRow kWords[] = {
    {"frmfamilie", 0, "ik", 0, 0},
    {"frmfamilie", 1, "broer", 1, 1},
    {"frmfamilie", 2, "zus", 2, 3},
    {"frmfamilie", 3, "mama", 3, 2},
    {"frmfamilie", 4, "papa", 4, 4},
    {"frmfamilie", 5, "opa", 5, 5},
    {"frmfamilie", 6, "oma", 6, 6},
    {"frmfamilie", 7, "lief", 7, 7},
    {"frmfamilie", 8, "hond", 8, 8},
    {"frmfamilie", 9, "boom", 9, 9},
    {"frmfamilie", 10, "bloem", 10, 10},
    {"frmfamilie", 11, "kind", 11, 11},
    {"frmfamilie", 12, "nieuwjaar", 12, 12},
    {"frmfamilie", 13, "ziek", 13, 13},
    {"frmfamilie", 14, "vriend", 14, 14},
    {"frmfamilie", 15, "koffer", 15, 15},
    {"frmfamilie", 16, "knuffel", 16, 16},
    {"frmfamilie", 17, "feest", 17, 17},
    {"frmfamilie", 18, "reis", 18, 18},
    {"frmvakantie", 0, "auto", 0, 0},
    {"frmvakantie", 1, "huis", 1, 1},
    {"frmvakantie", 2, "zee", 2, 2},
    {"frmvakantie", 3, "doek", 3, 3},
    {"frmvakantie", 4, "emmer", 4, 4},
    {"frmvakantie", 5, "ijs", 5, 5},
    {"frmvakantie", 6, "zand", 6, 6},
    {"frmvakantie", 7, "bal", 7, 7},
    {"frmvakantie", 8, "zon", 8, 8},
    {"frmvakantie", 9, "kok", 9, 9},
    {"frmvakantie", 10, "schort", 10, 10},
    {"frmvakantie", 11, "kano", 11, 11},
    {"frmvakantie", 12, "rust", 12, 12},
    {"frmvakantie", 13, "kamp", 13, 13},
    {"frmvakantie", 14, "bad", 14, 14},
    {"frmvakantie", 15, "samen", 15, 15},
    {"frmvakantie", 16, "warm", 16, 16},
    {"frmvakantie", 17, "tent", 17, 17},
    {"frmvakantie", 18, "vlieger", 18, 18},
    {"frmlente", 0, "tulp", 0, 0},
    {"frmlente", 1, "slak", 1, 1},
    {"frmlente", 2, "lam", 2, 2},
    {"frmlente", 3, "gras", 3, 3},
    {"frmlente", 4, "kikker", 4, 4},
    {"frmlente", 5, "plas", 5, 5},
    {"frmlente", 6, "wolk", 6, 6},
    {"frmlente", 7, "zon", 7, 7},
    {"frmlente", 8, "kip", 8, 8},
    {"frmlente", 9, "haan", 9, 9},
    {"frmlente", 10, "kuiken", 10, 10},
    {"frmlente", 11, "tak", 11, 11},
    {"frmlente", 12, "blad", 12, 12},
    {"frmlente", 13, "vis", 13, 13},
    {"frmlente", 14, "maan", 14, 14},
    {"frmlente", 15, "eend", 15, 15},
    {"frmlente", 16, "riet", 16, 16},
    {"frmlente", 17, "sloot", 17, 17},
    {"frmlente", 18, "bloesems", 18, 18},
    {"frmpasen", 0, "narcis", 0, 0},
    {"frmpasen", 1, "ezel", 1, 1},
    {"frmpasen", 2, "palm", 2, 2},
    {"frmpasen", 3, "haan", 3, 3},
    {"frmpasen", 4, "kip", 4, 4},
    {"frmpasen", 5, "kuiken", 5, 5},
    {"frmpasen", 6, "dop", 6, 6},
    {"frmpasen", 7, "kaars", 7, 7},
    {"frmpasen", 8, "water", 8, 8},
    {"frmpasen", 9, "kelk", 9, 9},
    {"frmpasen", 10, "kruis", 10, 10},
    {"frmpasen", 11, "jezus", 11, 11},
    {"frmpasen", 12, "klok", 12, 12},
    {"frmpasen", 13, "ei", 13, 13},
    {"frmpasen", 14, "haas", 14, 14},
    {"frmpasen", 15, "tak", 15, 15},
    {"frmpasen", 16, "mand", 16, 16},
    {"frmpasen", 17, "zoek", 17, 17},
    {"frmpasen", 18, "strik", 18, 18},
    {"frmtuin", 0, "tuin", 0, 0},
    {"frmtuin", 1, "haag", 1, 1},
    {"frmtuin", 2, "stam", 2, 2},
    {"frmtuin", 3, "bij", 3, 3},
    {"frmtuin", 4, "bloem", 4, 4},
    {"frmtuin", 5, "aardbei", 5, 5},
    {"frmtuin", 6, "gieter", 6, 6},
    {"frmtuin", 7, "kuip", 7, 7},
    {"frmtuin", 8, "hak", 8, 8},
    {"frmtuin", 9, "hark", 9, 9},
    {"frmtuin", 10, "appel", 10, 10},
    {"frmtuin", 11, "druif", 11, 11},
    {"frmtuin", 12, "roos", 12, 12},
    {"frmtuin", 13, "slang", 13, 13},
    {"frmtuin", 14, "vlinder", 14, 14},
    {"frmtuin", 15, "plant", 15, 15},
    {"frmtuin", 16, "kruin", 16, 16},
    {"frmtuin", 17, "schop", 17, 17},
    {"frmtuin", 18, "kraan", 18, 18},
};
// clang-format on

const char *const kCaptions[][2] = {
    {"frmfamilie", "thema : familie"}, {"frmvakantie", "thema : vakantie"}, {"frmlente", "thema : lente en water"},
    {"frmpasen", "thema : Pasen"},     {"frmtuin", "thema : tuin"},
};

// Maps a screen's object name to its theme. The hash is built once; a name not in it would give a
// default-constructed ThemeId, and every name in the tables is in it.
ThemeId themeOf(const QString &screen)
{
    static const QHash<QString, ThemeId> ids = {
        {QStringLiteral("frmfamilie"), ThemeId::Familie}, {QStringLiteral("frmvakantie"), ThemeId::Vakantie},
        {QStringLiteral("frmlente"), ThemeId::Lente},     {QStringLiteral("frmpasen"), ThemeId::Pasen},
        {QStringLiteral("frmtuin"), ThemeId::Tuin},
    };
    return ids.value(screen);
}

// The control of that name on the screen; for the arrays, element 0.
QWidget *control(ExerciseScreen &screen, const QString &name)
{
    // Every element of an array shares the array's name, so a lookup by name would not be unique;
    // element 0 comes from the screen's own accessor.
    if (name == u"cmdkies")
        return screen.cmdkies()[0];
    if (name == u"cmdCHR")
        return screen.cmdCHR()[0];
    // findChildren searches the whole tree. A name found no times or more than once gives nullptr,
    // which controls() reports as a failure.
    const QList<QWidget *> found = screen.findChildren<QWidget *>(name);
    return found.size() == 1 ? found.first() : nullptr;
}

// Keeps the values in twips without conversion; the result is a QRectF because QCOMPARE needs the
// same type as twipsGeometry's result.
QRectF twips(int left, int top, int width, int height)
{
    return QRectF(left, top, width, height);
}

}  // namespace

// One MainFrame serves the whole run, and screens are fetched from it. A screen keeps its state
// from row to row, for example the words chosen in words().
class TestDesign : public QObject
{
    Q_OBJECT

    MainFrame *m_frame = nullptr;

    // The real screen, made by the frame as the theme chooser makes it.
    ExerciseScreen &screen(const QString &name)
    {
        // Assumes the frame returns an ExerciseScreen for each of the five themes, since the cast
        // is not checked.
        return static_cast<ExerciseScreen &>(m_frame->exerciseScreen(themeOf(name)));
    }

private slots:
    void initTestCase()
    {
        // The fonts are registered before the frame exists, so every screen it builds lays out
        // with them.
        registerFonts();
        // Freed in cleanupTestCase after the last test.
        m_frame = new MainFrame;
    }
    void cleanupTestCase() { delete m_frame; }

    // One row per kControls entry, named by screen and control, with the designed twips as a
    // QRectF.
    void controls_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRectF>("geometry");
        for (const ControlRow &r : kControls) {
            QTest::addRow("%s %s", r.screen, r.control)
                << QString::fromLatin1(r.screen) << QString::fromLatin1(r.control)
                << twips(r.left, r.top, r.width, r.height);
        }
    }
    void controls()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        QFETCH(QRectF, geometry);
        ExerciseScreen &s = this->screen(screen);
        // section() keeps the text before the first "(": "cmdCHR(0)" becomes "cmdCHR", and a name
        // without "(" is kept whole.
        QWidget *w = ::control(s, control.section(u'(', 0, 0));
        QVERIFY2(w, qPrintable(control));
        // The control must belong directly to the client area, so both geometries below are
        // measured from the client's origin.
        QCOMPARE(w->parentWidget(), s.client());
        // The stored twips must equal the design exactly, before any rounding to pixels.
        QCOMPARE(twipsGeometry(w), geometry);
        // Placed on the screen at 15 twips per pixel (460 twips: 31 pixels).
        QCOMPARE(w->geometry(), QRect(qRound(geometry.left() / 15), qRound(geometry.top() / 15),
                                      qRound(geometry.width() / 15), qRound(geometry.height() / 15)));
    }

    // "tuin" has no small picture in the bottom bar.
    void tuinHasNoBarPicture()
    {
        // findChild searches the whole tree, so neither name may exist anywhere on the screen.
        ExerciseScreen &s = screen(QStringLiteral("frmtuin"));
        QVERIFY(!s.findChild<QWidget *>(QStringLiteral("Image1")));
        QVERIFY(!s.findChild<QWidget *>(QStringLiteral("imgpijl")));
    }

    void backColours_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QColor>("colour");
        for (const BackRow &r : kBackColours)
            QTest::addRow("%s", r.screen) << QString::fromLatin1(r.screen) << bgr(r.colour);
    }
    void backColours()
    {
        QFETCH(QString, screen);
        QFETCH(QColor, colour);
        ExerciseScreen &s = this->screen(screen);
        // The colour belongs to the client area, not the screen. Without autoFillBackground a
        // child widget does not paint its palette's background.
        QCOMPARE(backColour(s.client()), colour);
        QVERIFY(s.client()->autoFillBackground());
    }

    void pictureSlots_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRectF>("picture");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QPointF>("star");
        for (const SlotRow &r : kSlots) {
            QTest::addRow("%s %d", r.screen, r.index)
                << QString::fromLatin1(r.screen) << r.index << twips(r.left, r.top, r.width, r.height)
                << QSize(r.pictureWidth, r.pictureHeight) << QPointF(r.starLeft, r.starTop);
        }
    }
    void pictureSlots()
    {
        QFETCH(QString, screen);
        QFETCH(int, index);
        QFETCH(QRectF, picture);
        QFETCH(QSize, pictureSize);
        QFETCH(QPointF, star);
        ExerciseScreen &s = this->screen(screen);
        // All elements share the object name "imgkijk", so the element is reached by index.
        PictureBox *kijk = s.imgkijk(index);
        QCOMPARE(kijk->objectName(), QStringLiteral("imgkijk"));
        // Three sizes must agree: the twips rectangle, the picture's pixel size, and the widget's
        // pixel size. For familie slot 0 these are 2115 x 3060 twips and 141 x 204 pixels.
        QCOMPARE(twipsGeometry(kijk), picture);
        QCOMPARE(pictureInfo(kijk->pictureId()).size(), pictureSize);
        QCOMPARE(kijk->size(), pictureSize);
        // Not stretched, so the picture shows at its own size and the twips size stays 15 times
        // the pixel size.
        QVERIFY(!kijk->isStretched());
        PictureBox *pin = s.imgpin(index);
        QCOMPARE(pin->objectName(), QStringLiteral("imgpin"));
        // The star's box has the same size on every slot, 255 x 225 twips, placed at the designed
        // corner.
        QCOMPARE(twipsGeometry(pin), QRectF(star, QSizeF(255, 225)));
        QCOMPARE(pin->pictureId(), PictureId::Star);
    }

    // Pictures that two slots share, and the lente frog that is also the
    // reward frog; every other slot of a screen has a picture of its own.
    void sharedPictures()
    {
        ExerciseScreen &familie = screen(QStringLiteral("frmfamilie"));
        ExerciseScreen &tuin = screen(QStringLiteral("frmtuin"));
        ExerciseScreen &lente = screen(QStringLiteral("frmlente"));
        // Familie's opa and oma, and tuin's slots 2 and 16, show the same picture.
        QCOMPARE(familie.imgkijk(5)->pictureId(), familie.imgkijk(6)->pictureId());
        QCOMPARE(tuin.imgkijk(2)->pictureId(), tuin.imgkijk(16)->pictureId());
        QCOMPARE(lente.imgkijk(4)->pictureId(), lente.rewardAnimal(8)->pictureId());
        for (const char *name : {"frmfamilie", "frmvakantie", "frmlente", "frmpasen", "frmtuin"}) {
            ExerciseScreen &s = screen(QString::fromLatin1(name));
            // With one shared pair, familie and tuin show 18 distinct pictures. Lente's frog is
            // shared with a reward animal and not with a slot, so lente still shows 19.
            QSet<PictureId> distinct;
            for (int i = 0; i < 19; ++i)
                distinct.insert(s.imgkijk(i)->pictureId());
            const bool sharesOne = s.objectName() == u"frmfamilie" || s.objectName() == u"frmtuin";
            QCOMPARE(distinct.size(), sharesOne ? 18 : 19);
        }
    }

    // Pressing each word button on the real screen gives the designed word,
    // in the word box, with the designed picture and star.
    void words_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("star");
        for (const WordRow &r : kWords) {
            QTest::addRow("%s %d %s", r.screen, r.index, r.word)
                << QString::fromLatin1(r.screen) << r.index << QString::fromLatin1(r.word) << r.picture << r.star;
        }
    }
    void words()
    {
        QFETCH(QString, screen);
        QFETCH(int, index);
        QFETCH(QString, word);
        QFETCH(int, picture);
        QFETCH(int, star);
        ExerciseScreen &s = this->screen(screen);
        // A missing element 1 means the word buttons are not there yet, so cmdCreate_Click runs
        // first. Because the screen is kept in m_frame, this runs only when element 1 is absent.
        if (!s.cmdkies()[1])
            s.cmdCreate_Click();
        // Presses the entry's own button, which must put its word in txthok and make it the
        // target.
        s.cmdkies()[index]->click();
        QCOMPARE(s.targetWord(), word);
        QCOMPARE(s.txthok()->text(), word);
        for (int i = 0; i < 19; ++i) {
            // isVisibleTo is measured against the screen, so it works while the window is not
            // shown. Exactly one picture and one star may be visible.
            QCOMPARE(s.imgkijk(i)->isVisibleTo(&s), i == picture);
            QCOMPARE(s.imgpin(i)->isVisibleTo(&s), i == star);
        }
        // Spelt on the letter keys, the word is right.
        for (QChar c : word)
            s.cmdCHR()[c.unicode() - u'a']->click();
        s.cmdcontrole()->click();
        // After the designed word is spelt and checked, txttest must take this back colour.
        QCOMPARE(backColour(s.txttest()), bgr(0x0000FF00));
    }

    void captions()
    {
        // The window titles are compared with the captions, read as UTF-8.
        for (const auto &row : kCaptions)
            QCOMPARE(screen(QString::fromLatin1(row[0])).windowTitle(), QString::fromUtf8(row[1]));
    }
};

// The screens are real widgets, so this needs the QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestDesign)
#include "tst_design.moc"
