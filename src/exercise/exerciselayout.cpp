/*
 * Builds, at compile time, one constant ExerciseLayout for each of the five exercise screens and
 * hands them out by theme. Every table below has one column per screen in ThemeId order, and each
 * word picture table has one row per word. layoutFor takes one column from each per-theme table,
 * adds that screen's tab order and slot table, and exerciseLayout returns a reference into the
 * resulting kLayouts array. The column order, the kLayouts row order and the ThemeId values must
 * all agree, because a ThemeId is used directly as the index.
 */
#include "exerciselayout.h"

#include <cstddef>

namespace tobbelwerk {

namespace {

// Per-theme values are written one line per control, with one column per
// screen in ThemeId order: frmfamilie, frmvakantie, frmlente, frmpasen,
// frmtuin. Rectangles are {Left, Top, Width, Height} in twips.
template <typename T> using PerTheme = std::array<T, kThemeCount>;

// clang-format off
constexpr PerTheme<unsigned int> kBackColour = {
    0x00AAFFFF,  // frmfamilie: light yellow
    0x00FFBE7D,  // frmvakantie: light blue
    0x00C4FFC4,  // frmlente: light green
    0x0089E7F8,  // frmpasen: sand yellow
    0x00005CB9,  // frmtuin: brown
};

//                                      frmfamilie                  frmvakantie                 frmlente                    frmpasen                    frmtuin
constexpr PerTheme<TwipsRect> kTxttest     = {{{840, 3360, 5055, 855},    {960, 3120, 5055, 855},    {840, 3360, 5055, 855},    {840, 3360, 5055, 855},    {960, 3120, 5055, 855}}};
// The word box sits below the answer box: on frmfamilie the answer box ends at 3360 + 855 = 4215,
// leaving 465 twips before 4680; frmpasen leaves 705 twips (4920 - 4215).
constexpr PerTheme<TwipsRect> kTxthok      = {{{840, 4680, 5055, 855},    {960, 4560, 5055, 855},    {840, 4680, 5055, 855},    {840, 4920, 5055, 855},    {960, 4560, 5055, 855}}};
// On frmfamilie the create button ends at 6840 + 1215 = 8055, 585 twips short of the check button
// at 8640; on the other screens it ends at 7575, 765 short of 8340.
constexpr PerTheme<TwipsRect> kCmdCreate   = {{{6840, 6240, 1215, 735},   {6360, 6240, 1215, 735},   {6360, 6240, 1215, 735},   {6360, 6240, 1215, 735},   {6360, 6240, 1215, 735}}};
constexpr PerTheme<TwipsRect> kCmdcontrole = {{{8640, 6240, 1215, 735},   {8340, 6240, 1215, 735},   {8340, 6240, 1215, 735},   {8340, 6240, 1215, 735},   {8340, 6240, 1215, 735}}};
// The same on all five screens: the stop button ends at 10320 + 1215 = 11535, inside the
// 11910-twip client width.
constexpr PerTheme<TwipsRect> kCmdExit     = {{{10320, 6240, 1215, 735},  {10320, 6240, 1215, 735},  {10320, 6240, 1215, 735},  {10320, 6240, 1215, 735},  {10320, 6240, 1215, 735}}};
// Letter key a; BuildKeyboard places keys b to z one key width further right each. The key ends at
// Top + 615 (735 or 855), inside Shape1's 1095-twip height.
constexpr PerTheme<TwipsRect> kCmdCHR0     = {{{0, 120, 460, 615},        {0, 240, 460, 615},        {0, 120, 460, 615},        {0, 240, 460, 615},        {0, 240, 460, 615}}};
// First word button; cmdCreate_Click places each further word button one width to the right. It
// ends at 7200 + 615 = 7815, inside Shape3 (6240 to 7935).
constexpr PerTheme<TwipsRect> kCmdkies0    = {{{240, 7200, 600, 615},     {240, 7200, 600, 615},     {240, 7200, 600, 615},     {240, 7200, 600, 615},     {240, 7200, 600, 615}}};
// The screen places Image2 by Left and Top only; the drawn size is the picture's own.
constexpr PerTheme<TwipsRect> kImage2      = {{{0, 1200, 480, 420},       {0, 1200, 480, 420},       {120, 1200, 480, 420},     {0, 1200, 480, 420},       {120, 1200, 480, 420}}};
// frmtuin's entry is empty because its bar picture is None and no bar control is made there.
constexpr PerTheme<TwipsRect> kBarRect     = {{{360, 6840, 345, 225},     {360, 6840, 345, 225},     {360, 6720, 345, 225},     {360, 6840, 345, 225},     {}}};
// The strip behind the letter row, hidden until BuildKeyboard shows it: with Left -120 it reaches
// 11895, and on frmfamilie, with Left 0, it reaches 12015.
constexpr PerTheme<TwipsRect> kShape1      = {{{0, 0, 12015, 1095},       {-120, 0, 12015, 1095},    {-120, 0, 12015, 1095},    {-120, 0, 12015, 1095},    {-120, 0, 12015, 1095}}};
// The white, bordered picture panel; every word picture and star of the screen's slot table is
// placed inside it, e.g. frmfamilie slot 5 ends at 11640, before 6600 + 5175 = 11775.
constexpr PerTheme<TwipsRect> kShape2      = {{{6600, 1560, 5175, 4455},  {6360, 1320, 5175, 4815},  {6240, 1200, 5535, 4695},  {6360, 1680, 5175, 4455},  {6360, 1320, 5175, 4815}}};
// The bottom strip behind the buttons: 6240 + 1695 = 7935, 30 twips above the client height of
// 7965.
constexpr PerTheme<TwipsRect> kShape3      = {{{120, 6240, 11895, 1695},  {0, 6240, 11895, 1695},    {0, 6240, 11895, 1695},    {0, 6240, 11895, 1695},    {0, 6240, 11895, 1695}}};

// Image1 on three screens, imgpijl on frmlente, nothing on frmtuin.
constexpr PerTheme<BarPicture> kBarPicture = {
    BarPicture::Image1, BarPicture::Image1, BarPicture::Imgpijl, BarPicture::Image1, BarPicture::None,
};

// Left, Top of the reward animals, in the order of kRewardNames; their
// sizes are the pictures' own.
//                                                         frmfamilie     frmvakantie    frmlente       frmpasen       frmtuin
constexpr std::array<PerTheme<QPoint>, kRewardCount> kRewardPositions = {{
    /* imgkonijn */ {QPoint(0, 2040),    QPoint(-120, 3360), QPoint(0, 1920),    QPoint(0, 2040),    QPoint(0, 1920)},
    /* imgpoes   */ {QPoint(4200, 5640), QPoint(4080, 5760), QPoint(4560, 5520), QPoint(4200, 5760), QPoint(4080, 5760)},
    /* imgpaard  */ {QPoint(6000, 4080), QPoint(6240, 4200), QPoint(6240, 4320), QPoint(6120, 4200), QPoint(6240, 4200)},
    /* imghond   */ {QPoint(5040, 1560), QPoint(4800, 1320), QPoint(4920, 1560), QPoint(4800, 1560), QPoint(4800, 1320)},
    /* imggeit   */ {QPoint(2640, 1920), QPoint(2520, 1680), QPoint(2640, 1920), QPoint(2400, 1920), QPoint(2520, 1680)},
    /* imgkoe    */ {QPoint(9840, 4800), QPoint(9720, 4680), QPoint(9720, 4680), QPoint(9840, 4680), QPoint(9720, 4680)},
    /* imgmuis   */ {QPoint(120, 5760),  QPoint(120, 5640),  QPoint(120, 5760),  QPoint(120, 5760),  QPoint(120, 5640)},
    /* imgkikker */ {QPoint(2280, 5640), QPoint(2520, 5640), QPoint(2400, 5640), QPoint(2280, 5760), QPoint(2520, 5640)},
}};

// Tab order, lowest tab index first. frmfamilie is the odd one out.
using T = TabStop;
// Form_Load focuses the first control here that is visible and enabled: cmdExit starts hidden, so
// on frmfamilie the focus goes to txttest.
constexpr std::array<TabStop, 7> kFamilieTabOrder = {
    T::CmdExit, T::TxtTest, T::CmdControle, T::TxtHok, T::CmdKies0, T::CmdCreate, T::CmdChr0,
};
// Used by the other four screens; cmdCHR0 starts hidden, so Form_Load focuses cmdCreate there.
constexpr std::array<TabStop, 7> kTabOrder = {
    T::CmdChr0, T::CmdCreate, T::CmdExit, T::TxtTest, T::CmdControle, T::TxtHok, T::CmdKies0,
};

// Picture slots: imgkijk(i) as {Left, Top, Width, Height} and its picture,
// then the top-left corner of the star imgpin(i) (255 x 225).
using P = PictureId;
using Slots = std::array<PictureSlot, kWordCount>;

// A theme entry picks a row by pictureIndex for the picture and by pinIndex for the star. Star
// corners are absolute client positions, e.g. slot 0's star spans 8880 to 9135, inside the
// picture's 8040 to 10155. Rows 5 and 6 share one picture and rectangle but put the star at
// opposite sides. image, clip and units keep their null defaults, so buildControls shows the
// catalogue picture.
constexpr Slots kFamilieSlots = {{
    /*  0 */ {{8040, 2280, 2115, 3060}, P::FamIk,        8880, 4800},
    /*  1 */ {{8400, 1920, 1350, 3870}, P::FamBroer,     9000, 3840},
    /*  2 */ {{8280, 2400, 1620, 3000}, P::FamZus,       9360, 4680},
    /*  3 */ {{8280, 2400, 1890, 3000}, P::FamMama,      9000, 4320},
    /*  4 */ {{8040, 2520, 2115, 3000}, P::FamPapa,      8760, 4800},
    /*  5 */ {{6840, 2880, 4800, 2265}, P::FamOpaOma,    11040, 4200},
    /*  6 */ {{6840, 2880, 4800, 2265}, P::FamOpaOma,    7200, 4080},
    /*  7 */ {{8040, 2640, 2085, 3000}, P::FamLief,      8280, 3960},
    /*  8 */ {{7440, 2400, 3960, 3000}, P::FamHond,      9840, 4200},
    /*  9 */ {{8040, 2400, 2535, 3000}, P::FamBoom,      9360, 3000},
    /* 10 */ {{7680, 2400, 3165, 3000}, P::FamBloem,     9000, 4200},
    /* 11 */ {{7680, 2400, 3075, 3000}, P::FamKind,      8400, 4320},
    /* 12 */ {{8040, 2400, 2775, 3000}, P::FamNieuwjaar, 9840, 3600},
    /* 13 */ {{6840, 2400, 4350, 3000}, P::FamZiek,      8520, 4200},
    /* 14 */ {{6960, 2400, 4530, 2610}, P::FamVriend,    9720, 3840},
    /* 15 */ {{7440, 2400, 3330, 3000}, P::FamKoffer,    10200, 3960},
    /* 16 */ {{8160, 2400, 2115, 3000}, P::FamKnuffel,   8880, 4320},
    /* 17 */ {{7560, 2400, 3420, 3000}, P::FamFeest,     9360, 4200},
    /* 18 */ {{7200, 2400, 4335, 3000}, P::FamReis,      9840, 2880},
}};

// Each star lies over its picture: slot 0's star at 9720, 3960 lies within 7560 to 10200 across
// and 2760 to 4590 down.
constexpr Slots kVakantieSlots = {{
    /*  0 */ {{7560, 2760, 2640, 1830}, P::VakAuto,      9720, 3960},
    /*  1 */ {{7800, 2520, 1995, 2490}, P::VakHuis,      8280, 3720},
    /*  2 */ {{7560, 3000, 2925, 2160}, P::VakZee,       8280, 4680},
    /*  3 */ {{7560, 3360, 2970, 1515}, P::VakDoek,      10080, 4320},
    /*  4 */ {{7800, 2880, 2475, 2265}, P::VakEmmer,     9000, 4080},
    /*  5 */ {{8520, 2880, 870, 2010},  P::VakIjs,       8760, 3720},
    /*  6 */ {{7680, 3360, 2475, 1845}, P::VakZand,      8520, 4680},
    /*  7 */ {{7920, 3120, 2055, 2070}, P::VakBal,       8640, 3840},
    /*  8 */ {{7920, 2760, 2325, 1830}, P::VakZon,       9600, 3000},
    /*  9 */ {{7920, 3000, 1980, 1590}, P::VakKok,       8400, 4200},
    /* 10 */ {{8040, 2520, 2175, 2595}, P::VakSchort,    8760, 3960},
    /* 11 */ {{7680, 3120, 3000, 1935}, P::VakKano,      8640, 4560},
    /* 12 */ {{7920, 2760, 2130, 2250}, P::VakRust,      8760, 4200},
    /* 13 */ {{8400, 2640, 1380, 2415}, P::VakKamp,      8520, 4200},
    /* 14 */ {{7920, 2640, 2340, 2415}, P::VakBad,       8880, 4560},
    /* 15 */ {{7680, 2880, 2715, 2265}, P::VakSamen,     9240, 4680},
    // The one star that reaches past its picture: 15 twips over the right edge.
    /* 16 */ {{8280, 2640, 1800, 2385}, P::VakWarm,      9840, 2640},
    /* 17 */ {{7440, 3360, 3300, 1695}, P::VakTent,      9480, 3600},
    /* 18 */ {{8040, 2520, 1965, 2550}, P::VakVlieger,   8760, 2640},
}};

// Slot 4 shows the same Frog picture that the reward frog uses.
constexpr Slots kLenteSlots = {{
    /*  0 */ {{7200, 2040, 3750, 3075}, P::LenTulp,      8160, 2760},
    /*  1 */ {{7680, 3000, 2220, 1185}, P::LenSlak,      8400, 3720},
    /*  2 */ {{7920, 2400, 2220, 2880}, P::LenLam,       8520, 3960},
    /*  3 */ {{7560, 2520, 3000, 3105}, P::LenGras,      7680, 3720},
    /*  4 */ {{8280, 3960, 1545, 1515}, P::Frog,         8880, 4440},
    /*  5 */ {{7200, 2280, 3750, 2910}, P::LenPlas,      9960, 4320},
    /*  6 */ {{7680, 2160, 2955, 3000}, P::LenWolk,      9000, 3000},
    /*  7 */ {{7560, 2160, 3315, 3000}, P::LenZon,       9360, 3840},
    /*  8 */ {{7920, 2160, 2520, 3210}, P::LenKip,       9240, 3960},
    /*  9 */ {{7920, 2160, 2520, 3000}, P::LenHaan,      9240, 4080},
    /* 10 */ {{7320, 2880, 3330, 2250}, P::LenKuiken,    8520, 3840},
    /* 11 */ {{6600, 2040, 4785, 3000}, P::LenTak,       10080, 4200},
    /* 12 */ {{7440, 1440, 2925, 4140}, P::LenBlad,      8640, 3600},
    /* 13 */ {{7080, 1800, 3750, 3735}, P::LenVis,       8640, 4200},
    /* 14 */ {{7920, 2760, 1845, 2250}, P::LenMaan,      8640, 4440},
    /* 15 */ {{6960, 2400, 3750, 2880}, P::LenEend,      8280, 3960},
    /* 16 */ {{7080, 2160, 3750, 2910}, P::LenRiet,      8280, 3960},
    /* 17 */ {{8040, 2040, 2130, 3000}, P::LenSloot,     8280, 4680},
    /* 18 */ {{6600, 1920, 4755, 3000}, P::LenBloesems,  8160, 2640},
}};

// Slot 11 is the tallest picture in this table: 1800 + 4230 = 6030, ending just above Shape3 at
// 6240.
constexpr Slots kPasenSlots = {{
    /*  0 */ {{7200, 2160, 3810, 3000}, P::PasNarcis,    8160, 3720},
    /*  1 */ {{7680, 2160, 3000, 3090}, P::PasEzel,      8640, 3360},
    /*  2 */ {{6960, 2160, 4305, 3000}, P::PasPalm,      7080, 2400},
    /*  3 */ {{7560, 1920, 3000, 4095}, P::PasHaan,      9120, 2760},
    /*  4 */ {{7080, 2400, 3810, 3000}, P::PasKip,       8160, 3720},
    /*  5 */ {{7560, 2400, 3180, 3000}, P::PasKuiken,    9240, 3960},
    /*  6 */ {{8160, 2400, 1545, 3000}, P::PasDop,       8760, 4200},
    /*  7 */ {{7920, 2400, 2310, 3000}, P::PasKaars,     8880, 3240},
    /*  8 */ {{7080, 2400, 3960, 3000}, P::PasWater,     8640, 3840},
    /*  9 */ {{6720, 2400, 4575, 3000}, P::PasKelk,      10080, 4320},
    /* 10 */ {{8160, 2520, 2205, 3000}, P::PasKruis,     8640, 3240},
    /* 11 */ {{7440, 1800, 2985, 4230}, P::PasJezus,     9000, 4440},
    /* 12 */ {{6960, 1920, 3960, 3810}, P::PasKlok,      9000, 3840},
    /* 13 */ {{8160, 2280, 2190, 3000}, P::PasEi,        8880, 3360},
    /* 14 */ {{7320, 2400, 3270, 3000}, P::PasHaas,      8040, 3360},
    /* 15 */ {{7680, 2280, 3000, 3285}, P::PasTak,       9000, 3600},
    /* 16 */ {{7560, 2400, 2865, 3000}, P::PasMand,      8280, 4800},
    /* 17 */ {{7200, 2520, 3420, 3000}, P::PasZoek,      9600, 5160},
    /* 18 */ {{7680, 3000, 2550, 2370}, P::PasStrik,     9600, 3600},
}};

// Slots 2 and 16 both show TuinBoom at the same size, 24 rows apart in Top (1800 against 2040),
// each with its own star.
constexpr Slots kTuinSlots = {{
    /*  0 */ {{6840, 2160, 4110, 3000}, P::TuinTuin,     8160, 4560},
    /*  1 */ {{7800, 2640, 2340, 2445}, P::TuinHaag,     9120, 4440},
    /*  2 */ {{7560, 1800, 2790, 3555}, P::TuinBoom,     8760, 4560},
    /*  3 */ {{8160, 3120, 1785, 1515}, P::TuinBij,      8880, 3960},
    /*  4 */ {{7200, 2400, 3780, 2520}, P::TuinBloem,    8280, 4440},
    /*  5 */ {{6720, 2040, 4560, 3000}, P::TuinAardbei,  9600, 3000},
    /*  6 */ {{7920, 2880, 1965, 1815}, P::TuinGieter,   8880, 3720},
    /*  7 */ {{7920, 2760, 1860, 2280}, P::TuinKuip,     8520, 3960},
    /*  8 */ {{8040, 3240, 1680, 1800}, P::TuinHak,      8640, 4320},
    /*  9 */ {{8040, 3240, 1725, 1815}, P::TuinHark,     8880, 3720},
    /* 10 */ {{7560, 1920, 2520, 3780}, P::TuinAppel,    8040, 3360},
    /* 11 */ {{7440, 1920, 2700, 3780}, P::TuinDruif,    8160, 2400},
    /* 12 */ {{7680, 2040, 2475, 3780}, P::TuinRoos,     9000, 3240},
    /* 13 */ {{7680, 3120, 2220, 1815}, P::TuinSlang,    8400, 3480},
    /* 14 */ {{7560, 2760, 2745, 2010}, P::TuinVlinder,  8280, 3480},
    /* 15 */ {{7680, 2760, 2010, 2400}, P::TuinPlant,    8520, 4080},
    /* 16 */ {{7560, 2040, 2790, 3555}, P::TuinBoom,     9000, 2760},
    /* 17 */ {{8760, 2880, 570, 1815},  P::TuinSchop,    8880, 3960},
    /* 18 */ {{7800, 3000, 1770, 1920}, P::TuinKraan,    9240, 3840},
}};
// clang-format on

constexpr std::size_t column(ThemeId id)
{
    // The ThemeId value is the table column, so the enumerators must stay in frmfamilie to frmtuin
    // order.
    return static_cast<std::size_t>(id);
}

// Turns the animal-major kRewardPositions into one screen's row: for frmlente (column 2) imgkonijn
// gives QPoint(0, 1920).
constexpr std::array<QPoint, kRewardCount> rewardPositions(ThemeId id)
{
    // Starts as all (0, 0); the loop overwrites every one of the kRewardCount entries.
    std::array<QPoint, kRewardCount> points{};
    for (std::size_t animal = 0; animal < points.size(); ++animal)
        points[animal] = kRewardPositions[animal][column(id)];
    return points;
}

// One screen's record: its column of every per-theme line above, plus its
// own tab order and slot table.
constexpr ExerciseLayout layoutFor(ThemeId id, const std::array<TabStop, 7> &tabOrder, const Slots &pictureSlots)
{
    // Every per-theme table is read at this one column.
    const std::size_t k = column(id);
    // Aggregate initialisation follows ExerciseLayout's field order exactly, so reordering the
    // struct's fields means reordering this list; the arrays are copied into the record by value.
    return ExerciseLayout{
        id,          kBackColour[k], kTxttest[k],  kTxthok[k],          kCmdCreate[k],  kCmdcontrole[k],
        kCmdExit[k], kCmdCHR0[k],    kCmdkies0[k], kImage2[k],          kBarPicture[k], kBarRect[k],
        kShape1[k],  kShape2[k],     kShape3[k],   rewardPositions(id), tabOrder,       pictureSlots,
    };
}

// Constant-initialised at compile time, so exerciseLayout can be called from any constructor
// without initialisation-order concerns; the rows must stay in ThemeId order for column() to find
// them.
constexpr PerTheme<ExerciseLayout> kLayouts = {
    layoutFor(ThemeId::Familie, kFamilieTabOrder, kFamilieSlots),
    layoutFor(ThemeId::Vakantie, kTabOrder, kVakantieSlots),
    layoutFor(ThemeId::Lente, kTabOrder, kLenteSlots),
    layoutFor(ThemeId::Pasen, kTabOrder, kPasenSlots),
    layoutFor(ThemeId::Tuin, kTabOrder, kTuinSlots),
};

}  // namespace

// The returned reference points into kLayouts and stays valid for the program's whole run.
const ExerciseLayout &exerciseLayout(ThemeId theme)
{
    // The theme's enumerator value selects the row directly; no search is done.
    return kLayouts[column(theme)];
}

}  // namespace tobbelwerk
