/*
 * Runs a "which letter do you hear?" exercise over the sound units the class knows. The
 * constructor builds the loudspeaker, four cards and the common controls, installs a random picker
 * that avoids repeating a unit, and starts with every unit known. showWord picks the unit, deals
 * the heard unit among up to three others in a shuffled order, and says it. choose marks the
 * touched card green or red, and records every touch until the right one; after that, touches no
 * longer count. resetBoard deals the same unit again with fresh cards and no reward.
 */
#include "letterklankscreen.h"

#include "klanken/klanken.h"
#include "platform/fonts.h"
#include "sound/builtinclips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace tobbelwerk {

namespace {

// Geometry in twips on the exercise screens' client area (11910 x 7965):
// the loudspeaker above four cards, the right-hand column as in Plakken,
// the reward animal below the cards.
constexpr TwipsRect kAgain{4110, 300, 2100, 1620};
constexpr int kCardTop = 2400;
constexpr int kCardLeft = 240;
constexpr int kCardWidth = 2250;
constexpr int kCardHeight = 2700;
constexpr int kCardGap = 240;
constexpr QPoint kReward{4200, 5760};
constexpr TwipsRect kNoUnits{600, 2400, 9240, 2700};

// The face every dealt card returns to, which also clears a green or red left from an earlier
// answer.
constexpr unsigned int kCardFace = 0x00FFFFFF;

// The question said before the sound.
const QString kQuestionClip = QStringLiteral("zin/welkeletter");

}  // namespace

UnitCard::UnitCard(QWidget *parent) : QAbstractButton(parent)
{
    // The cards take no focus, so keys reach the screen's keyPressEvent, where 1 to 4 pick a card.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(designFont(QStringLiteral("Century Gothic"), 48, true));
    setFace(kCardFace);
}

void UnitCard::setFace(unsigned int bgr)
{
    setBackColour(this, bgr);
    update();
}

void UnitCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(bgr(kPanelBorder), 3));
    p.setBrush(backColour(this));
    // Inset by half the 3-pixel pen, so the border's full width stays inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 12, 12);
    // White text on a red card, as the word exercise shows a wrong answer.
    p.setPen(backColour(this) == bgr(kWrongRed) ? Qt::white : Qt::black);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

void layOutUnitCards(const QList<UnitCard *> &cards, const QStringList &units, const QString &label)
{
    const int places = int(cards.size());
    // Extra units beyond the number of cards are dropped; cards without a unit are hidden.
    const int count = int(std::min(units.size(), cards.size()));
    const int rowWidth = places * (kCardWidth + kCardGap) - kCardGap;
    // Centres the dealt cards within the full row of places: with four places the row is 4 × 2490
    // − 240 = 9720 twips; with two cards they take 4740, so left = 240 + (9720 − 4740) / 2 = 2730.
    const int left = kCardLeft + (rowWidth - (count * (kCardWidth + kCardGap) - kCardGap)) / 2;
    for (int i = 0; i < places; ++i) {
        UnitCard *card = cards.at(i);
        card->setVisible(i < count);
        if (i >= count)
            continue;
        card->setText(units.at(i));
        card->setFace(kCardFace);
        card->setAccessibleName(QStringLiteral("%1 %2: %3").arg(label).arg(i + 1).arg(units.at(i)));
        setTwipsGeometry(card, TwipsRect{left + i * (kCardWidth + kCardGap), kCardTop, kCardWidth, kCardHeight});
    }
}

LetterklankScreen::LetterklankScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator,
                                     Speaker &speaker)
    : SoundsScreen(theme, layout, navigator, speaker, groep::exercises::letterklank)
{
    setWindowTitle(QString::fromUtf8(theme.caption.data(), qsizetype(theme.caption.size()))
                   + QStringLiteral(" : welke letter hoor je?"));
    buildControls();
    // Without a picker of the child's own: a unit at random, never the one
    // just asked.
    setWordPicker([this](const QList<int> &usable, int current) {
        // With one usable unit, it is returned even if it is the current one, since the loop below
        // could never end; with none, -1 is returned.
        if (usable.size() < 2)
            return usable.value(0, -1);
        int next = current;
        // Redraws until the draw differs from the current unit; a current unit that is not usable
        // lets the first draw through.
        while (next == current)
            next = usable.at(int(m_random.bounded(quint32(usable.size()))));
        return next;
    });
    setKnownUnits(klanken::allUnits());
}

void LetterklankScreen::buildControls()
{
    QWidget *c = client();
    m_again = new LoudspeakerButton(c);
    m_again->setObjectName(QStringLiteral("letterLuister"));
    m_again->setAccessibleName(QStringLiteral("Luister nog eens"));
    m_again->setToolTip(QStringLiteral("Luister nog eens"));
    setTwipsGeometry(m_again, kAgain);
    connect(m_again, &QAbstractButton::clicked, this, [this] {
        m_wordChecks.wordSaidAgain();
        sayUnit();
    });
    for (int i = 0; i < kCardCount; ++i) {
        auto *card = new UnitCard(c);
        card->setObjectName(QStringLiteral("letterKaart"));
        connect(card, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        m_cards << card;
    }
    buildCommonControls("letter", kNoUnits, kReward);
    noWordsMessage()->setText(QStringLiteral("De klas kent nog geen klanken. Kies ze bij Bekende klanken."));
}

// Items are indices into klanken::allUnits, in table order, kept only for units in the known list.
QList<int> LetterklankScreen::itemsFor(const QStringList &known) const
{
    QList<int> items;
    const QStringList &all = klanken::allUnits();
    for (int i = 0; i < all.size(); ++i) {
        if (known.contains(all.at(i)))
            items << i;
    }
    return items;
}

QString LetterklankScreen::itemName(int item) const
{
    return klanken::allUnits().value(item);
}

void LetterklankScreen::showWord(int item)
{
    hideRewards();
    m_solved = false;
    const QList<int> &usable = usableWords();
    const bool any = !usable.isEmpty();
    // -1 stands for "nothing to ask"; dealCards, sayUnit and shown all test for it before using
    // unit().
    m_wordIndex = !any ? -1 : usable.contains(item) ? item : usable.constFirst();
    noWordsMessage()->setVisible(!any);
    m_again->setVisible(any);
    nextButton()->setVisible(any);
    m_wordChecks.wordChosen(unit());
    dealCards();
    // A hidden screen stays silent here; shown() speaks the question and the sound once it
    // appears.
    if (isVisible())
        sayUnit();
}

// The heard unit and up to three others the class knows, none said like
// the heard one nor like each other, in a random order.
void LetterklankScreen::dealCards()
{
    m_cardUnits.clear();
    if (m_wordIndex >= 0) {
        // The heard unit is put in first and the list is then shuffled, so its card lands in a
        // random place.
        m_cardUnits << unit() << klanken::otherUnits(unit(), knownUnits(), kCardCount - 1, m_random);
        std::shuffle(m_cardUnits.begin(), m_cardUnits.end(), m_random);
    }
    layOutUnitCards(m_cards, m_cardUnits, QStringLiteral("Kaart"));
}

void LetterklankScreen::sayUnit()
{
    if (m_wordIndex >= 0)
        m_speaker.say(builtInClip(soundClipKey(unit())));
}

void LetterklankScreen::shown()
{
    if (m_wordIndex < 0)
        return;
    // The question clip is joined with the unit's sound at an offset of 0.4, so the sound follows
    // the question.
    m_speaker.say(joinClips({{builtInClip(kQuestionClip), 0.0}, {builtInClip(soundClipKey(unit())), 0.4}}));
}

void LetterklankScreen::choose(int card)
{
    if (card < 0 || card >= m_cardUnits.size())
        return;
    // Once solved, touches record nothing more; only the right card still answers, by saying its
    // sound.
    if (m_solved) {
        // After the right answer a touch of it says the sound again.
        if (card == rightCard())
            sayUnit();
        return;
    }
    const bool right = card == rightCard();
    // Wrong touches are recorded too, each with the unit on the touched card; a red card stays red
    // while the child tries others.
    m_wordChecks.checked(m_cardUnits.at(card), right);
    if (right) {
        m_solved = true;
        m_cards.at(card)->setFace(kRightGreen);
        showReward();
        m_speaker.say(
            joinClips({{builtInClip(QStringLiteral("praise/goedzo")), 0.0}, {builtInClip(soundClipKey(unit())), 0.3}}));
    } else {
        m_cards.at(card)->setFace(kWrongRed);
        sayUnit();
    }
}

void LetterklankScreen::resetBoard()
{
    hideRewards();
    m_solved = false;
    // Keeps the heard unit but redeals new companions in a new order; layOutUnitCards turns every
    // card back to its plain face.
    dealCards();
}

void LetterklankScreen::keyPressEvent(QKeyEvent *event)
{
    // Space says the sound again; 1 to 4 touch a card.
    if (!cardKey(
            event, kCardCount, m_solved, [this] { sayUnit(); }, [this](int card) { choose(card); }))
        Screen::keyPressEvent(event);
}

}  // namespace tobbelwerk
