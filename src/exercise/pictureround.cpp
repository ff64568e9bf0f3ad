/*
 * Shared machinery of the picture-card rounds: the pool holds the theme's words first, then
 * catalogue words whose text the theme lacks. showWord picks the item, clears reward and solved
 * state, asks the subclass to deal (right word first), then shuffles and lays out up to three
 * cards centred in the row. The question is spoken by showWord only when the screen is visible,
 * otherwise by shown() when it appears. choose records each touch before colouring the card; once
 * solved, only a touch of the right card does anything.
 */
#include "pictureround.h"

#include "sound/builtinclips.h"

#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace tobbelwerk {

namespace {

// Geometry in twips on the exercise screens' client area (11910 x 7965),
// as on the Plakken screen: the cards in a row below the question, the
// reward animal below them.
constexpr int kChoiceTop = 2220;
constexpr int kChoiceLeft = 240;
constexpr int kChoiceWidth = 3000;
constexpr int kChoiceHeight = 3300;
constexpr int kChoiceGap = 420;
constexpr QPoint kReward{4200, 5760};
constexpr TwipsRect kNoWords{600, 2220, 9240, 3300};

constexpr unsigned int kCardFace = 0x00FFFFFF;

// The listening games' own pictures in slots of their own size; a card
// fits whatever slot it shows into itself, and these have no star.
const std::array<PictureSlot, kListeningWordCount> &listeningSlots()
{
    // Built once on first use; each slot is the listening picture's own pixel size in twips, with
    // its star at 0, 0.
    static const std::array<PictureSlot, kListeningWordCount> own = [] {
        std::array<PictureSlot, kListeningWordCount> list{};
        for (std::size_t i = 0; i < list.size(); ++i) {
            const PictureInfo &info = pictureInfo(listeningWords()[i].picture);
            list[i] =
                PictureSlot{TwipsRect{0, 0, info.width * kTwipsPerPixel, info.height * kTwipsPerPixel}, info.id, 0, 0};
        }
        return list;
    }();
    return own;
}

}  // namespace

const QList<PictureWord> &catalogueWords()
{
    // Words are taken in theme order and the first theme to have a word wins, so its picture is
    // the one kept.
    static const QList<PictureWord> words = [] {
        QList<PictureWord> list;
        QStringList seen;
        for (const Theme &t : themes()) {
            const ExerciseLayout &layout = exerciseLayout(t.id);
            for (int entry = 0; entry < t.wordCount; ++entry) {
                const ThemeEntry &e = t.entries.at(std::size_t(entry));
                const QString word = QString::fromUtf8(e.word.data(), qsizetype(e.word.size()));
                if (seen.contains(word))
                    continue;  // "zon", "haan", "kip", ... are in two themes
                seen << word;
                // Catalogue words have entry -1, so clipOf gives them the built-in clip by word
                // key.
                list << PictureWord{word, &layout.pictureSlots.at(std::size_t(e.pictureIndex)), -1};
            }
        }
        // The listening games' words are appended without a check against the seen list.
        for (std::size_t i = 0; i < listeningWords().size(); ++i)
            list << PictureWord{QLatin1StringView(listeningWords()[i].word), &listeningSlots()[i], -1};
        return list;
    }();
    return words;
}

PictureRoundScreen::PictureRoundScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                                       Speaker &speaker, const QString &exercise)
    : SoundsScreen(theme, layout, navigator, speaker, exercise)
{
    // The theme's own entries go in first, so draws that prefer earlier words meet them before
    // catalogue ones.
    QStringList words;
    for (int entry = 0; entry < theme.wordCount; ++entry) {
        m_pool << PictureWord{wordOf(entry), &slotOf(entry), entry};
        words << wordOf(entry);
    }
    for (const PictureWord &word : catalogueWords()) {
        // Compared by text only: a catalogue word spelt like a theme word is left out even if its
        // picture differs.
        if (!words.contains(word.word))
            m_pool << word;
    }
}

void PictureRoundScreen::buildControls(const char *prefix, const TwipsRect &again)
{
    QWidget *c = client();
    const QString name = QLatin1StringView(prefix);
    m_again = new LoudspeakerButton(c);
    m_again->setObjectName(name + QStringLiteral("Luister"));
    m_again->setAccessibleName(QStringLiteral("Luister nog eens"));
    m_again->setToolTip(QStringLiteral("Luister nog eens"));
    setTwipsGeometry(m_again, again);
    connect(m_again, &QAbstractButton::clicked, this, &PictureRoundScreen::listenAgain);
    // All cards share one object name; their accessible names are given when they are dealt.
    for (int i = 0; i < kChoiceCount; ++i) {
        auto *choice = new PlakkenChoice(c);
        choice->setObjectName(name + QStringLiteral("Plaatje"));
        connect(choice, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        m_choices << choice;
    }
    buildCommonControls(prefix, kNoWords, kReward);
}

int PictureRoundScreen::rightChoice() const
{
    // Found by word text, since the shuffle moves the right card; -1 when nothing is dealt.
    for (qsizetype i = 0; i < m_dealt.size(); ++i) {
        if (m_dealt.at(i).word == m_rightWord)
            return int(i);
    }
    return -1;
}

bool PictureRoundScreen::samePicture(const PictureWord &a, const PictureWord &b)
{
    const PictureSlot &x = *a.slot;
    const PictureSlot &y = *b.slot;
    // When either word has its own image the image pointers are compared, so an own picture never
    // equals a built-in one; otherwise the built-in picture ids decide.
    return x.image || y.image ? x.image == y.image : x.pictureId == y.pictureId;
}

PictureWord PictureRoundScreen::draw(QList<QList<PictureWord>> &tiers)
{
    for (QList<PictureWord> &tier : tiers) {
        // Picks uniformly from the first non-empty tier and removes the pick, so repeated draws
        // from the same tiers never return the same word twice.
        if (!tier.isEmpty())
            return tier.takeAt(qsizetype(m_random.bounded(quint32(tier.size()))));
    }
    return {};
}

Clip PictureRoundScreen::clipOf(const PictureWord &word) const
{
    // A theme entry uses the theme's clip for that entry, which may be the teacher's own voice; a
    // catalogue word uses the built-in clip.
    return word.entry >= 0 ? wordClip(word.entry) : builtInClip(wordClipKey(word.word));
}

void PictureRoundScreen::showWord(int item)
{
    hideRewards();
    m_solved = false;
    const QList<int> &usable = usableWords();
    const bool any = !usable.isEmpty();
    // With usable items {2, 5}, item 5 stays 5, item 7 falls back to 2, and no usable items give
    // -1.
    m_wordIndex = !any ? -1 : usable.contains(item) ? item : usable.constFirst();
    noWordsMessage()->setVisible(!any);
    m_again->setVisible(any);
    nextButton()->setVisible(any);
    m_wordChecks.wordChosen(word());
    dealCards();
    // Called after dealing, so a subclass showing more than the cards sees the new item and cards.
    itemShown();
    // A screen made but not shown yet says nothing: it speaks as it comes.
    if (isVisible() && any)
        m_speaker.say(questionClip());
}

void PictureRoundScreen::shown()
{
    // Silent when there is no item, matching the hidden loudspeaker and next button.
    if (m_wordIndex >= 0)
        m_speaker.say(questionClip());
}

// After STOP the next child finds fresh cards, none coloured, no reward.
void PictureRoundScreen::resetBoard()
{
    hideRewards();
    m_solved = false;
    dealCards();
}

// The cards in a random order; fewer than three (a theme with few
// pictures) stand in the middle.
void PictureRoundScreen::dealCards()
{
    // deal puts the right word first; its text is saved before the shuffle so that rightChoice can
    // find it afterwards.
    m_dealt = m_wordIndex >= 0 ? deal(m_wordIndex) : QList<PictureWord>();
    m_rightWord = m_dealt.isEmpty() ? QString() : m_dealt.constFirst().word;
    std::shuffle(m_dealt.begin(), m_dealt.end(), m_random);
    // Never more than kChoiceCount cards are shown, even if deal returns more.
    const int count = int(std::min<qsizetype>(m_dealt.size(), kChoiceCount));
    const int rowWidth = kChoiceCount * (kChoiceWidth + kChoiceGap) - kChoiceGap;
    // With 3 cards the row starts at 240; with 2 it starts at 240 + (9840 - 6420) / 2 = 1950, so
    // the pair stands in the middle.
    const int left = kChoiceLeft + (rowWidth - (count * (kChoiceWidth + kChoiceGap) - kChoiceGap)) / 2;
    for (int i = 0; i < kChoiceCount; ++i) {
        PlakkenChoice *choice = m_choices.at(i);
        choice->setVisible(i < count);
        if (i >= count)
            continue;
        choice->setPicture(*m_dealt.at(i).slot);
        // Resets any green or red left from the previous round.
        choice->setFace(kCardFace);
        choice->setAccessibleName(QStringLiteral("Plaatje %1").arg(i + 1));
        setTwipsGeometry(choice,
                         TwipsRect{left + i * (kChoiceWidth + kChoiceGap), kChoiceTop, kChoiceWidth, kChoiceHeight});
    }
}

void PictureRoundScreen::listenAgain()
{
    if (m_wordIndex < 0)
        return;
    m_wordChecks.wordSaidAgain();
    m_speaker.say(againClip());
}

void PictureRoundScreen::choose(int choice)
{
    // Touches outside the dealt cards, including the hidden ones, are ignored.
    if (choice < 0 || choice >= m_dealt.size())
        return;
    const PictureWord &card = m_dealt.at(choice);
    const bool right = choice == rightChoice();
    // After the round is solved, wrong cards do nothing and no record is written.
    if (m_solved) {
        // After the right answer a touch of it says why again.
        if (right)
            m_speaker.say(rightClip(card));
        return;
    }
    // Every unsolved touch is recorded, including repeated touches of the same wrong card.
    m_wordChecks.checked(answerOf(card), right);
    if (right) {
        m_solved = true;
        m_choices.at(choice)->setFace(kRightGreen);
        showReward();
        m_speaker.say(rightClip(card));
    } else {
        m_choices.at(choice)->setFace(kWrongRed);
        m_speaker.say(wrongClip(card));
    }
}

void PictureRoundScreen::keyPressEvent(QKeyEvent *event)
{
    // Keys that cardKey does not handle go on to the Screen's own handling.
    if (!cardKey(
            event, kChoiceCount, m_solved, [this] { listenAgain(); }, [this](int card) { choose(card); }))
        Screen::keyPressEvent(event);
}

}  // namespace tobbelwerk
