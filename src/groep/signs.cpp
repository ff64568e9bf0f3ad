/*
 * Keeps a fixed table of 44 signs, each a word paired with a picture resource name, and answers
 * lookups against it. At compile time each picture name is checked against the catalogue's list of
 * names, and the table is checked to hold at least 40 entries. Lookup and proposal both walk the
 * table in its given order.
 */
#include "signs.h"

#include "themes/picturelist.h"

#include <array>
#include <string_view>

namespace tobbelwerk::groep {

namespace {

// Things and animals a five-year-old names at once, each drawn once in the
// catalogue (no two signs look alike). Ordered so that the first signs
// proposed differ in colour and shape.
constexpr std::array<Sign, 44> kSigns = {{
    {"hond", "fam_hond"},        {"auto", "vak_auto"},       {"zon", "vak_zon"},          {"vis", "len_vis"},
    {"appel", "tuin_appel"},     {"bal", "vak_bal"},         {"vlinder", "tuin_vlinder"}, {"huis", "vak_huis"},
    {"slak", "len_slak"},        {"maan", "len_maan"},       {"ijs", "vak_ijs"},          {"eend", "len_eend"},
    {"roos", "tuin_roos"},       {"kano", "vak_kano"},       {"kip", "len_kip"},          {"klok", "pas_klok"},
    {"aardbei", "tuin_aardbei"}, {"tent", "vak_tent"},       {"lam", "len_lam"},          {"wolk", "len_wolk"},
    {"bij", "tuin_bij"},         {"emmer", "vak_emmer"},     {"ezel", "pas_ezel"},        {"kaars", "pas_kaars"},
    {"druif", "tuin_druif"},     {"vlieger", "vak_vlieger"}, {"haas", "pas_haas"},        {"tulp", "len_tulp"},
    {"gieter", "tuin_gieter"},   {"koffer", "fam_koffer"},   {"haan", "len_haan"},        {"ei", "pas_ei"},
    {"boom", "tuin_boom"},       {"mand", "pas_mand"},       {"kuiken", "len_kuiken"},    {"strik", "pas_strik"},
    {"bloem", "tuin_bloem"},     {"knuffel", "fam_knuffel"}, {"narcis", "pas_narcis"},    {"schop", "tuin_schop"},
    {"palm", "pas_palm"},        {"hark", "tuin_hark"},      {"blad", "len_blad"},        {"kraan", "tuin_kraan"},
}};

// Every word picture's resource name, to check the table above when building.
#define TOBBELWERK_GROEP_PICTURE_NAME(id, name, w, h, transparent, kind) std::string_view(name),
// Each entry of TOBBELWERK_PICTURES expands to its second argument, the resource name, as a
// string_view.
constexpr std::string_view kPictureNames[] = {TOBBELWERK_PICTURES(TOBBELWERK_GROEP_PICTURE_NAME)};
#undef TOBBELWERK_GROEP_PICTURE_NAME

// Being constexpr lets the static_assert run this loop while building, so a misspelt pictureName
// stops the build.
constexpr bool allSignsArePictures()
{
    for (const Sign &sign : kSigns) {
        bool found = false;
        for (std::string_view name : kPictureNames)
            found = found || name == std::string_view(sign.pictureName);
        if (!found)
            return false;
    }
    return true;
}
static_assert(allSignsArePictures(), "every sign names a picture of the catalogue");
static_assert(kSigns.size() >= 40, "one sign for each child of the largest class");

}  // namespace

const QList<Sign> &signs()
{
    // The static is built from the table on the first call; later calls return that same list.
    static const QList<Sign> all(kSigns.begin(), kSigns.end());
    return all;
}

std::optional<Sign> signForWord(const QString &word)
{
    for (const Sign &sign : kSigns) {
        // The comparison is exact and case-sensitive: "Hond" finds no sign.
        if (word == QLatin1String(sign.word))
            return sign;
    }
    return std::nullopt;
}

bool isSign(const QString &word)
{
    return signForWord(word).has_value();
}

std::optional<QString> proposeSign(const QStringList &taken)
{
    // Signs are proposed in table order: with "hond" and "zon" taken, the result is "auto". Only
    // when all 44 are taken does nothing come back.
    for (const Sign &sign : kSigns) {
        const QString word = QString::fromLatin1(sign.word);
        if (!taken.contains(word))
            return word;
    }
    return std::nullopt;
}

}  // namespace tobbelwerk::groep
