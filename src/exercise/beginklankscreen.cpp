#include "beginklankscreen.h"

#include "klanken/klanken.h"
#include "klanken/rhyme.h"
#include "sound/builtinclips.h"
#include "wordsounds.h"

#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace tobbelwerk {

namespace {

// In twips, as the loudspeaker of Plakken.
constexpr TwipsRect kAgain{4110, 300, 2100, 1620};
// A round turned round: the picture where the loudspeaker was and the
// loudspeaker beside it (as on Rijmen), the sound cards as on "Welke
// letter hoor je?".
constexpr TwipsRect kWordPicture{4110, 240, 2100, 1800};
constexpr TwipsRect kAgainBeside{6420, 600, 1200, 1080};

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
    m_wordPicture = new PlakkenChoice(client());
    m_wordPicture->setObjectName(QStringLiteral("beginWoord"));
    m_wordPicture->setAccessibleName(QStringLiteral("Het woord, luister nog eens"));
    m_wordPicture->setVisible(false);
    setTwipsGeometry(m_wordPicture, kWordPicture);
    connect(m_wordPicture, &QAbstractButton::clicked, this, &PictureRoundScreen::listenAgain);
    for (int i = 0; i < kUnitCardCount; ++i) {
        auto *card = new UnitCard(client());
        card->setObjectName(QStringLiteral("beginKlank"));
        card->setVisible(false);
        connect(card, &QAbstractButton::clicked, this, [this, i] { chooseSound(i); });
        m_unitCards << card;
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

void BeginklankScreen::showWord(int item)
{
    // After a round answered right the next is of the other kind; the round
    // on show shown again (the class's sounds changed) keeps its kind.
    if (solved() || m_reverseSolved)
        m_reverse = !m_reverse;
    m_reverseSolved = false;
    PictureRoundScreen::showWord(item);
}

// A picture that begins with the sound, the theme's own when it has one,
// and two that begin with a sound not like it, each picture once. A round
// turned round has no picture cards.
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
    if (m_reverse) {
        dealReverse(asked, right);
        return {};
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

// The sound cards: the picture's first sound and others the class knows
// that sound different from it and from each other, in a random order.
void BeginklankScreen::dealReverse(const QString &asked, QList<QList<PictureWord>> &right)
{
    m_shownWord = draw(right);
    m_cardUnits.clear();
    if (m_shownWord.slot == nullptr)
        return;
    m_cardUnits << asked << klanken::otherUnits(asked, knownUnits(), kUnitCardCount - 1, m_random);
    std::shuffle(m_cardUnits.begin(), m_cardUnits.end(), m_random);
}

void BeginklankScreen::itemShown()
{
    showReverseBoard();
}

void BeginklankScreen::resetBoard()
{
    m_reverseSolved = false;
    PictureRoundScreen::resetBoard();
    showReverseBoard();
}

// Fewer cards (a class that knows few sounds) stand in the middle.
void BeginklankScreen::showReverseBoard()
{
    const bool reverse = m_reverse && wordIndex() >= 0 && m_shownWord.slot != nullptr;
    m_wordPicture->setVisible(reverse);
    if (reverse)
        m_wordPicture->setPicture(*m_shownWord.slot);
    setTwipsGeometry(againButton(), reverse ? kAgainBeside : kAgain);
    layOutUnitCards(m_unitCards, reverse ? m_cardUnits : QStringList(), QStringLiteral("Klank"));
}

void BeginklankScreen::chooseSound(int card)
{
    if (!m_reverse || card < 0 || card >= m_cardUnits.size())
        return;
    const QString &chosen = m_cardUnits.at(card);
    const bool right = card == rightCard();
    if (m_reverseSolved) {
        // After the right answer a touch of it says why again.
        if (right)
            m_speaker.say(soundThenWord(m_shownWord));
        return;
    }
    m_wordChecks.checked(chosen, right);
    if (right) {
        m_reverseSolved = true;
        m_unitCards.at(card)->setFace(kRightGreen);
        showReward();
        m_speaker.say(soundThenWord(m_shownWord));
    } else {
        m_unitCards.at(card)->setFace(kWrongRed);
        m_speaker.say(joinClips({{soundClip(chosen), 0.0}, {clipOf(m_shownWord), 0.5}}));
    }
}

void BeginklankScreen::keyPressEvent(QKeyEvent *event)
{
    if (!m_reverse) {
        PictureRoundScreen::keyPressEvent(event);
        return;
    }
    if (!cardKey(
            event, int(m_cardUnits.size()), m_reverseSolved, [this] { listenAgain(); },
            [this](int card) { chooseSound(card); }))
        Screen::keyPressEvent(event);
}

Clip BeginklankScreen::questionClip() const
{
    if (m_reverse)
        return joinClips({{builtInClip(QStringLiteral("zin/waarmeebegint")), 0.0}, {clipOf(m_shownWord), 0.1}});
    return joinClips({{builtInClip(QStringLiteral("zin/waarhoorjede")), 0.0},
                      {soundClip(unit()), 0.15},
                      {builtInClip(QStringLiteral("zin/aanhetbegin")), 0.15}});
}

Clip BeginklankScreen::againClip() const
{
    if (m_reverse)
        return clipOf(m_shownWord);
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
