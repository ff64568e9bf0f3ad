#include "beginklankscreen.h"

#include "klanken/klanken.h"
#include "klanken/rhyme.h"
#include "sound/builtinclips.h"
#include "wordsounds.h"

#include <QLabel>

namespace tobbelwerk {

namespace {

// In twips, as the loudspeaker of Plakken.
constexpr TwipsRect kAgain{4110, 300, 2100, 1620};

Clip soundClip(const QString &unit)
{
    return builtInClip(soundClipKey(unit));
}

}  // namespace

BeginklankScreen::BeginklankScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                                   Speaker &speaker)
    : PictureRoundScreen(theme, layout, navigator, speaker, groep::exercises::beginklank)
{
    // A teacher's own split of her word counts for its first sound.
    for (const PictureWord &word : pool()) {
        m_firstSounds << (word.entry >= 0 ? klanken::firstSound(wordUnits(theme, layout, word.entry))
                                          : klanken::firstSound(word.word));
    }
    buildControls("begin", kAgain);
    noWordsMessage()->setText(
        QStringLiteral("Er is nog geen plaatje dat begint met een klank die de klas kent. Kies klanken bij Bekende "
                       "klanken."));
    // Without a picker of the child's own: a sound at random, never the
    // one just asked.
    setWordPicker([this](const QList<int> &usable, int current) {
        if (usable.size() < 2)
            return usable.value(0, -1);
        int next = current;
        while (next == current)
            next = usable.at(int(m_random.bounded(quint32(usable.size()))));
        return next;
    });
    setKnownUnits(klanken::allUnits());
}

QString BeginklankScreen::firstSoundOf(const PictureWord &word) const
{
    for (qsizetype i = 0; i < pool().size(); ++i) {
        if (pool().at(i).word == word.word)
            return m_firstSounds.at(i);
    }
    return klanken::firstSound(word.word);
}

// The known units that some picture begins with and others do not.
QList<int> BeginklankScreen::itemsFor(const QStringList &known) const
{
    QList<int> items;
    const QStringList &all = klanken::allUnits();
    for (int i = 0; i < all.size(); ++i) {
        const QString &unit = all.at(i);
        if (!known.contains(unit) || !m_firstSounds.contains(unit))
            continue;
        const bool other = std::any_of(m_firstSounds.cbegin(), m_firstSounds.cend(), [&](const QString &sound) {
            return !sound.isEmpty() && sound != unit && !klanken::soundsAlike(sound, unit);
        });
        if (other)
            items << i;
    }
    return items;
}

QString BeginklankScreen::itemName(int item) const
{
    return klanken::allUnits().value(item);
}

// A picture that begins with the sound, the theme's own when it has one,
// and two that begin with a sound not like it, each picture once.
QList<PictureWord> BeginklankScreen::deal(int item)
{
    const QString asked = itemName(item);
    QList<QList<PictureWord>> right(2);
    QList<QList<PictureWord>> others(2);
    for (qsizetype i = 0; i < pool().size(); ++i) {
        const PictureWord &word = pool().at(i);
        const QString &sound = m_firstSounds.at(i);
        const int fromCatalogue = word.entry < 0 ? 1 : 0;
        if (sound == asked)
            right[fromCatalogue] << word;
        else if (!sound.isEmpty() && !klanken::soundsAlike(sound, asked))
            others[fromCatalogue] << word;
    }
    QList<PictureWord> cards{draw(right)};
    if (cards.constFirst().slot == nullptr)
        return {};
    while (cards.size() < kChoiceCount) {
        const PictureWord other = draw(others);
        if (other.slot == nullptr)
            break;
        if (std::none_of(cards.cbegin(), cards.cend(), [&](const auto &c) { return samePicture(c, other); }))
            cards << other;
    }
    return cards;
}

Clip BeginklankScreen::questionClip() const
{
    return joinClips({{builtInClip(QStringLiteral("zin/waarhoorjede")), 0.0},
                      {soundClip(unit()), 0.15},
                      {builtInClip(QStringLiteral("zin/aanhetbegin")), 0.15}});
}

Clip BeginklankScreen::againClip() const
{
    return soundClip(unit());
}

Clip BeginklankScreen::soundThenWord(const PictureWord &card) const
{
    return joinClips({{soundClip(firstSoundOf(card)), 0.0}, {clipOf(card), 0.5}});
}

Clip BeginklankScreen::rightClip(const PictureWord &card) const
{
    return soundThenWord(card);
}

Clip BeginklankScreen::wrongClip(const PictureWord &card) const
{
    return joinClips({{soundThenWord(card), 0.0}, {againClip(), 0.8}});
}

}  // namespace tobbelwerk
