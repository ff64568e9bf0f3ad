/*
 * Holds the fixed table of exercise kinds and a lookup by key. The template make<Window> turns
 * each screen's constructor into the table's factory function, so each row only names its screen
 * type.
 */
#include "exercisekinds.h"

#include "exercise/beginklankscreen.h"
#include "exercise/exercisescreen.h"
#include "exercise/hakkenscreen.h"
#include "exercise/letterklankscreen.h"
#include "exercise/plakkenscreen.h"
#include "exercise/rijmenscreen.h"
#include "groep/checkrecord.h"

namespace tobbelwerk {

namespace {
// Window must be constructible from theme, layout, navigator and speaker and convertible to
// ExerciseWindow.
template <class Window>
std::unique_ptr<ExerciseWindow> make(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                                     Speaker &speaker)
{
    return std::make_unique<Window>(theme, layout, navigator, speaker);
}
}  // namespace

const QList<ExerciseKind> &exerciseKinds()
{
    // The table is built on the first call and kept for the program's life, so returned references
    // stay valid.
    static const QList<ExerciseKind> kinds{
        {groep::exercises::schrijven, QStringLiteral("&Woorden schrijven"), QStringLiteral("oefeningSchrijven"),
         make<ExerciseScreen>},
        {groep::exercises::hakken, QStringLiteral("&Hakken"), QStringLiteral("oefeningHakken"), make<HakkenScreen>},
        {groep::exercises::plakken, QStringLiteral("&Plakken"), QStringLiteral("oefeningPlakken"), make<PlakkenScreen>},
        {groep::exercises::letterklank, QStringLiteral("Welke &letter hoor je?"), QStringLiteral("oefeningLetterklank"),
         make<LetterklankScreen>},
        {groep::exercises::rijmen, QStringLiteral("&Rijmen"), QStringLiteral("oefeningRijmen"), make<RijmenScreen>},
        {groep::exercises::beginklank, QStringLiteral("Begin&klank"), QStringLiteral("oefeningBeginklank"),
         make<BeginklankScreen>},
    };
    return kinds;
}

const ExerciseKind &exerciseKind(const QString &key)
{
    // A linear search by key.
    for (const ExerciseKind &kind : exerciseKinds()) {
        if (kind.key == key)
            return kind;
    }
    // An unknown key falls back to the first row, the word-writing exercise.
    return exerciseKinds().constFirst();
}

}  // namespace tobbelwerk
