#include "rijmenscreen.h"

#include "klanken/klanken.h"
#include "klanken/rhyme.h"
#include "sound/builtinclips.h"

#include <QLabel>

namespace tobbelwerk {

namespace {

// In twips: the word's picture where Plakken has its loudspeaker, the
// loudspeaker beside it.
constexpr TwipsRect kWordPicture{4110, 240, 2100, 1800};
constexpr TwipsRect kAgain{6420, 600, 1200, 1080};

}  // namespace

RijmenScreen::RijmenScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator, Speaker &speaker)
    : PictureRoundScreen(theme, layout, navigator, speaker, groep::exercises::rijmen)
{
    // Worked out once: every round compares the word with the whole pool.
    for (const PictureWord &word : pool())
        m_rhymeSounds << klanken::rhymeSounds(word.word).join(u' ');
    m_wordPicture = new PlakkenChoice(client());
    m_wordPicture->setObjectName(QStringLiteral("rijmWoord"));
    m_wordPicture->setAccessibleName(QStringLiteral("Het woord, luister nog eens"));
    setTwipsGeometry(m_wordPicture, kWordPicture);
    connect(m_wordPicture, &QAbstractButton::clicked, this, &PictureRoundScreen::listenAgain);
    buildControls("rijm", kAgain);
    noWordsMessage()->setText(QStringLiteral("In dit thema is geen woord waar een ander plaatje op rijmt."));
    setKnownUnits(klanken::allUnits());
}

// Theme words that some other picture rhymes with.
QList<int> RijmenScreen::itemsFor(const QStringList &) const
{
    QList<int> items;
    for (int entry = 0; entry < m_theme.wordCount; ++entry) {
        for (qsizetype other = 0; other < pool().size(); ++other) {
            if (rhymes(entry, other) && !samePicture(pool().at(entry), pool().at(other))) {
                items << entry;
                break;
            }
        }
    }
    return items;
}

// As klanken::rhymes on the words of pool() `a` and `b`.
bool RijmenScreen::rhymes(qsizetype a, qsizetype b) const
{
    return pool().at(a).word != pool().at(b).word && !m_rhymeSounds.at(a).isEmpty()
           && m_rhymeSounds.at(a) == m_rhymeSounds.at(b);
}

// A rhyming picture, the theme's own when it has one, and two that neither
// rhyme nor show a picture already on the screen; those that begin with
// another sound than the word come first.
QList<PictureWord> RijmenScreen::deal(int entry)
{
    const PictureWord asked = pool().at(entry);
    QList<QList<PictureWord>> partners(2);
    QList<QList<PictureWord>> others(3);
    const QString start = klanken::firstSound(asked.word);
    for (qsizetype i = 0; i < pool().size(); ++i) {
        const PictureWord &word = pool().at(i);
        if (word.word == asked.word || samePicture(word, asked) || m_rhymeSounds.at(i).isEmpty())
            continue;
        const int fromCatalogue = word.entry < 0 ? 1 : 0;
        if (rhymes(entry, i))
            partners[fromCatalogue] << word;
        else
            others[klanken::firstSound(word.word) == start ? 2 : fromCatalogue] << word;
    }
    QList<PictureWord> cards{draw(partners)};
    if (cards.constFirst().slot == nullptr)
        return {};
    while (cards.size() < kChoiceCount) {
        const PictureWord other = draw(others);
        if (other.slot == nullptr)
            break;
        const bool shown = samePicture(other, asked) || std::any_of(cards.cbegin(), cards.cend(), [&](const auto &c) {
                               return samePicture(c, other);
                           });
        if (!shown)
            cards << other;
    }
    return cards;
}

void RijmenScreen::itemShown()
{
    const bool any = wordIndex() >= 0;
    m_wordPicture->setVisible(any);
    if (any)
        m_wordPicture->setPicture(*pool().at(wordIndex()).slot);
}

Clip RijmenScreen::questionClip() const
{
    return joinClips({{builtInClip(QStringLiteral("zin/watrijmtop")), 0.0}, {againClip(), 0.1}});
}

Clip RijmenScreen::againClip() const
{
    return clipOf(pool().at(wordIndex()));
}

Clip RijmenScreen::pairClip(const PictureWord &card) const
{
    return joinClips({{againClip(), 0.0}, {clipOf(card), 0.4}});
}

Clip RijmenScreen::rightClip(const PictureWord &card) const
{
    return pairClip(card);
}

Clip RijmenScreen::wrongClip(const PictureWord &card) const
{
    return pairClip(card);
}

}  // namespace tobbelwerk
