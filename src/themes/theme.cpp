#include "theme.h"

#include <QtGlobal>

#include <cstddef>

namespace tobbelwerk {

namespace {

// Each entry row: index, word, imgkijk element, imgpin element.
// clang-format off
constexpr std::array<Theme, kThemeCount> kThemes = {{
    {ThemeId::Familie, "frmfamilie", "thema : familie", true, {{
        {0,  "ik",        0,  0},
        {1,  "broer",     1,  1},
        // The stars of "zus" and "mama" are each other's: entry 2 shows
        // imgpin(3), entry 3 shows imgpin(2). Both stars still land on the
        // picture they are shown with.
        {2,  "zus",       2,  3},
        {3,  "mama",      3,  2},
        {4,  "papa",      4,  4},
        {5,  "opa",       5,  5},
        {6,  "oma",       6,  6},
        {7,  "lief",      7,  7},
        {8,  "hond",      8,  8},
        {9,  "boom",      9,  9},
        {10, "bloem",     10, 10},
        {11, "kind",      11, 11},
        {12, "nieuwjaar", 12, 12},
        {13, "ziek",      13, 13},
        {14, "vriend",    14, 14},
        {15, "koffer",    15, 15},
        {16, "knuffel",   16, 16},
        {17, "feest",     17, 17},
        {18, "reis",      18, 18},
    }}},
    {ThemeId::Vakantie, "frmvakantie", "thema : vakantie", true, {{
        {0,  "auto",      0,  0},
        {1,  "huis",      1,  1},
        {2,  "zee",       2,  2},
        {3,  "doek",      3,  3},
        {4,  "emmer",     4,  4},
        {5,  "ijs",       5,  5},
        {6,  "zand",      6,  6},
        {7,  "bal",       7,  7},
        {8,  "zon",       8,  8},
        {9,  "kok",       9,  9},
        {10, "schort",    10, 10},
        {11, "kano",      11, 11},
        {12, "rust",      12, 12},
        {13, "kamp",      13, 13},
        {14, "bad",       14, 14},
        {15, "samen",     15, 15},
        {16, "warm",      16, 16},
        {17, "tent",      17, 17},
        {18, "vlieger",   18, 18},
    }}},
    {ThemeId::Lente, "frmlente", "thema : lente en water", true, {{
        {0,  "tulp",      0,  0},
        {1,  "slak",      1,  1},
        {2,  "lam",       2,  2},
        {3,  "gras",      3,  3},
        {4,  "kikker",    4,  4},
        {5,  "plas",      5,  5},
        {6,  "wolk",      6,  6},
        {7,  "zon",       7,  7},
        {8,  "kip",       8,  8},
        {9,  "haan",      9,  9},
        {10, "kuiken",    10, 10},
        {11, "tak",       11, 11},
        {12, "blad",      12, 12},
        {13, "vis",       13, 13},
        {14, "maan",      14, 14},
        {15, "eend",      15, 15},
        {16, "riet",      16, 16},
        {17, "sloot",     17, 17},
        {18, "bloesems",  18, 18},
    }}},
    {ThemeId::Pasen, "frmpasen", "thema : Pasen", true, {{
        {0,  "narcis",    0,  0},
        {1,  "ezel",      1,  1},
        {2,  "palm",      2,  2},
        {3,  "haan",      3,  3},
        {4,  "kip",       4,  4},
        {5,  "kuiken",    5,  5},
        {6,  "dop",       6,  6},
        {7,  "kaars",     7,  7},
        {8,  "water",     8,  8},
        {9,  "kelk",      9,  9},
        {10, "kruis",     10, 10},
        {11, "jezus",     11, 11},
        {12, "klok",      12, 12},
        {13, "ei",        13, 13},
        {14, "haas",      14, 14},
        {15, "tak",       15, 15},
        {16, "mand",      16, 16},
        {17, "zoek",      17, 17},
        {18, "strik",     18, 18},
    }}},
    // On "tuin" a change of the answer box leaves the recorded answer alone.
    {ThemeId::Tuin, "frmtuin", "thema : tuin", false, {{
        {0,  "tuin",      0,  0},
        {1,  "haag",      1,  1},
        {2,  "stam",      2,  2},
        {3,  "bij",       3,  3},
        {4,  "bloem",     4,  4},
        {5,  "aardbei",   5,  5},
        {6,  "gieter",    6,  6},
        {7,  "kuip",      7,  7},
        {8,  "hak",       8,  8},
        {9,  "hark",      9,  9},
        {10, "appel",     10, 10},
        {11, "druif",     11, 11},
        {12, "roos",      12, 12},
        {13, "slang",     13, 13},
        {14, "vlinder",   14, 14},
        {15, "plant",     15, 15},
        {16, "kruin",     16, 16},
        {17, "schop",     17, 17},
        {18, "kraan",     18, 18},
    }}},
}};

// The picture of imgkijk(slot) per theme, slot 0..18 in order. Two pairs of
// slots show one picture: "opa" and "oma" (FamOpaOma), "stam" and "kruin"
// (TuinBoom); the frog of "kikker" is the reward frog.
using P = PictureId;
constexpr std::array<std::array<PictureId, kWordCount>, kThemeCount> kWordPictures = {{
    {P::FamIk, P::FamBroer, P::FamZus, P::FamMama, P::FamPapa, P::FamOpaOma, P::FamOpaOma,
     P::FamLief, P::FamHond, P::FamBoom, P::FamBloem, P::FamKind, P::FamNieuwjaar, P::FamZiek,
     P::FamVriend, P::FamKoffer, P::FamKnuffel, P::FamFeest, P::FamReis},
    {P::VakAuto, P::VakHuis, P::VakZee, P::VakDoek, P::VakEmmer, P::VakIjs, P::VakZand,
     P::VakBal, P::VakZon, P::VakKok, P::VakSchort, P::VakKano, P::VakRust, P::VakKamp,
     P::VakBad, P::VakSamen, P::VakWarm, P::VakTent, P::VakVlieger},
    {P::LenTulp, P::LenSlak, P::LenLam, P::LenGras, P::Frog, P::LenPlas, P::LenWolk,
     P::LenZon, P::LenKip, P::LenHaan, P::LenKuiken, P::LenTak, P::LenBlad, P::LenVis,
     P::LenMaan, P::LenEend, P::LenRiet, P::LenSloot, P::LenBloesems},
    {P::PasNarcis, P::PasEzel, P::PasPalm, P::PasHaan, P::PasKip, P::PasKuiken, P::PasDop,
     P::PasKaars, P::PasWater, P::PasKelk, P::PasKruis, P::PasJezus, P::PasKlok, P::PasEi,
     P::PasHaas, P::PasTak, P::PasMand, P::PasZoek, P::PasStrik},
    {P::TuinTuin, P::TuinHaag, P::TuinBoom, P::TuinBij, P::TuinBloem, P::TuinAardbei,
     P::TuinGieter, P::TuinKuip, P::TuinHak, P::TuinHark, P::TuinAppel, P::TuinDruif,
     P::TuinRoos, P::TuinSlang, P::TuinVlinder, P::TuinPlant, P::TuinBoom, P::TuinSchop,
     P::TuinKraan},
}};

// The star of each entry, as wordStar() gives it: entry 0..18 in order. On
// familie the stars of "zus" and "mama" were swapped between the two slots,
// so each entry's star is the one it is shown with.
constexpr std::array<std::array<QPoint, kWordCount>, kThemeCount> kWordStars = {{
    // familie
    {{{56, 168}, {40, 128}, {48, 128}, {72, 152}, {48, 152}, {280, 88}, {24, 80}, {16, 88}, {160, 120}, {88, 40},
      {88, 120}, {48, 128}, {120, 80}, {112, 120}, {184, 96}, {184, 104}, {48, 128}, {120, 120}, {176, 32}}},
    // vakantie ("warm": the one star that reaches past its picture, by a pixel)
    {{{144, 80}, {32, 80}, {48, 112}, {168, 64}, {80, 80}, {16, 56}, {56, 88}, {48, 48}, {112, 16}, {32, 80},
      {48, 96}, {64, 96}, {56, 96}, {8, 104}, {64, 128}, {104, 120}, {104, 0}, {136, 16}, {48, 8}}},
    // lente en water
    {{{64, 48}, {48, 48}, {40, 104}, {8, 80}, {40, 32}, {184, 136}, {88, 56}, {120, 112}, {88, 120}, {88, 128},
      {80, 64}, {232, 144}, {80, 144}, {104, 160}, {48, 112}, {88, 104}, {80, 120}, {16, 176}, {104, 48}}},
    // Pasen
    {{{64, 104}, {64, 80}, {8, 16}, {104, 56}, {72, 88}, {112, 104}, {40, 120}, {64, 56}, {104, 96}, {224, 128},
      {32, 48}, {104, 176}, {136, 128}, {48, 72}, {48, 64}, {88, 88}, {48, 160}, {160, 176}, {128, 40}}},
    // tuin
    {{{88, 160}, {88, 120}, {80, 184}, {48, 56}, {72, 136}, {192, 64}, {64, 56}, {40, 80}, {40, 72}, {56, 32},
      {32, 96}, {48, 32}, {88, 80}, {48, 24}, {48, 48}, {56, 88}, {96, 48}, {8, 72}, {96, 56}}},
}};
// clang-format on

constexpr std::size_t position(ThemeId id)
{
    return static_cast<std::size_t>(id);
}

// The tables are in ThemeId order.
static_assert(kThemes[position(ThemeId::Familie)].id == ThemeId::Familie);
static_assert(kThemes[position(ThemeId::Vakantie)].id == ThemeId::Vakantie);
static_assert(kThemes[position(ThemeId::Lente)].id == ThemeId::Lente);
static_assert(kThemes[position(ThemeId::Pasen)].id == ThemeId::Pasen);
static_assert(kThemes[position(ThemeId::Tuin)].id == ThemeId::Tuin);

// Each makes a rhyme group of three with the themes' words (boek: doek,
// zoek; boot and brood: sloot) or with each other (beer, peer, veer), or
// gives an early sound its third word (neus: narcis, nieuwjaar).
constexpr std::array<ListeningWord, kListeningWordCount> kListeningWords = {{
    {"beer", PictureId::LuisterBeer},
    {"boek", PictureId::LuisterBoek},
    {"boot", PictureId::LuisterBoot},
    {"brood", PictureId::LuisterBrood},
    {"kam", PictureId::LuisterKam},
    {"kei", PictureId::LuisterKei},
    {"muis", PictureId::LuisterMuis},
    {"neus", PictureId::LuisterNeus},
    {"peer", PictureId::LuisterPeer},
    {"pop", PictureId::LuisterPop},
    {"sok", PictureId::LuisterSok},
    {"tas", PictureId::LuisterTas},
    {"veer", PictureId::LuisterVeer},
}};

}  // namespace

const std::array<ListeningWord, kListeningWordCount> &listeningWords()
{
    return kListeningWords;
}

const std::array<Theme, kThemeCount> &themes()
{
    return kThemes;
}

const Theme &theme(ThemeId id)
{
    return kThemes[position(id)];
}

const ThemeEntry *findEntry(const Theme &theme, int index)
{
    if (index < 0 || index >= theme.wordCount || index >= kWordCount)
        return nullptr;
    return &theme.entries[static_cast<std::size_t>(index)];
}

PictureId wordPicture(ThemeId id, int slot)
{
    // Slots are the imgkijk elements 0..18; the word buttons make no others.
    Q_ASSERT(slot >= 0 && slot < kWordCount);
    return kWordPictures[position(id)][static_cast<std::size_t>(slot)];
}

QPoint wordStar(ThemeId id, int entry)
{
    Q_ASSERT(entry >= 0 && entry < kWordCount);
    return kWordStars[position(id)][static_cast<std::size_t>(entry)];
}

}  // namespace tobbelwerk
