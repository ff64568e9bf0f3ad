/*
 * Implements the common base of the sound-unit exercise screens and the loudspeaker button they
 * share. The constructor names the screen and tags its records with the exercise, and
 * buildCommonControls adds next, stop, the no-words sentence and the hidden reward animals.
 * setKnownUnits filters the theme through itemsFor into the usable list and hands control to the
 * subclass's showWord. nextWord moves through that list by the child's picker, then the screen's
 * own, then theme order. stop clears the word in WordChecks, and Form_Activate starts a fresh
 * count when the screen comes back.
 */
#include "soundsscreen.h"

#include "klanken/klanken.h"
#include "platform/navigator.h"
#include "sound/builtinclips.h"
#include "soundsscreenparts.h"
#include "wordsounds.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace tobbelwerk {

namespace {
// The right-hand column of buttons, in twips on the exercise screens'
// client area (11910 x 7965).
constexpr TwipsRect kNext{10320, 360, 1200, 900};
// Same column as kNext, 2160 twips lower.
constexpr TwipsRect kStop{10320, 2520, 1200, 900};
}  // namespace

LoudspeakerButton::LoudspeakerButton(QWidget *parent) : QAbstractButton(parent)
{
    // Without focus the button never takes Space or Enter for itself, so those keys stay with the
    // screen, where cardKey reads them.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void LoudspeakerButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the 3-pixel pen, so the border stroke, centred on the outline, stays inside
    // the widget.
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(bgr(kPanelBorder), 3));
    p.setBrush(isDown() ? bgr(kWordButtonFace).darker(115) : bgr(kWordButtonFace));
    p.drawRoundedRect(face, 14, 14);

    // The loudspeaker on a square of side s in the middle: its box, its
    // cone and three sound waves.
    const qreal s = std::min(face.width(), face.height()) * 0.8;
    // Top-left corner of the square, centred on the face.
    const QPointF o(face.center().x() - s / 2, face.center().y() - s / 2);
    // Maps unit coordinates onto the square: at(0, 0) is its corner and at(0.5, 0.5) the face's
    // centre.
    const auto at = [&](qreal x, qreal y) { return QPointF(o.x() + x * s, o.y() + y * s); };
    // The box runs from x 0.08 to 0.26; the cone widens from there to span 0.16 to 0.84 at x 0.5.
    QPainterPath speaker;
    speaker.moveTo(at(0.08, 0.38));
    speaker.lineTo(at(0.26, 0.38));
    speaker.lineTo(at(0.50, 0.16));
    speaker.lineTo(at(0.50, 0.84));
    speaker.lineTo(at(0.26, 0.62));
    speaker.lineTo(at(0.08, 0.62));
    speaker.closeSubpath();
    p.setPen(QPen(Qt::black, s * 0.035, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, s * 0.055, Qt::SolidLine, Qt::RoundCap));
    // Radii as fractions of s, all centred on the square's centre.
    for (const qreal r : {0.12, 0.24, 0.36}) {
        const QRectF arc(at(0.5 - r, 0.5 - r), QSizeF(2 * r * s, 2 * r * s));
        // Moved right by 0.08 s, so the waves sit beyond the cone's mouth; Qt counts angles in
        // sixteenths of a degree, so this draws from -45° through 90°, the quarter facing right.
        p.drawArc(arc.translated(0.08 * s, 0), -45 * 16, 90 * 16);
    }
}

SoundsScreen::SoundsScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator, Speaker &speaker,
                           const QString &exercise)
    : Screen(Kind::TopLevel, kExerciseClientWidth, kExerciseClientHeight), m_theme(theme), m_layout(layout),
      m_navigator(navigator), m_speaker(speaker)
{
    setObjectName(QLatin1StringView(theme.screenName) + u'_' + exercise);
    setWindowTitle(QString::fromUtf8(theme.caption.data(), qsizetype(theme.caption.size())) + QStringLiteral(" : ")
                   + exercise);
    setBackColour(client(), layout.backColour);
    // Records of this screen carry the exercise's name rather than WordChecks' default.
    m_wordChecks.setExercise(exercise);
}

void SoundsScreen::buildCommonControls(const char *prefix, const TwipsRect &noWords, QPoint reward)
{
    QWidget *c = client();
    const QString name = QLatin1StringView(prefix);
    // All animals share the point `reward` and start hidden; showReward makes one of them visible.
    for (int n = 0; n < kRewardCount; ++n) {
        m_rewards[n] = makePictureBox(c, kRewardNames[n], kRewardPictures[n], reward.x(), reward.y());
        m_rewards[n]->setVisible(false);
    }
    // The name joins prefix and role: prefix "hak" gives "hakVolgende".
    m_next = makePictureButton(c, (name + QStringLiteral("Volgende")).toLatin1().constData(), kNext, kCreateFace,
                               PictureId::Pencil, QStringLiteral("Volgend woord"));
    m_stop = makePictureButton(c, (name + QStringLiteral("Stop")).toLatin1().constData(), kStop, kExitFace,
                               PictureId::Stop, QStringLiteral("Stop, terug naar de thema's"));
    connect(m_next, &QAbstractButton::clicked, this, &SoundsScreen::nextWord);
    connect(m_stop, &QAbstractButton::clicked, this, &SoundsScreen::stop);
    m_noWords = makeNoWordsMessage(c, (name + QStringLiteral("GeenWoorden")).toLatin1().constData(), noWords);
}

void SoundsScreen::applyOptions(const ExerciseOptions &options)
{
    // Kind options go first, so a showWord that setKnownUnits triggers already sees them.
    applyKindOptions(options);
    setKnownUnits(options.knownUnits);
}

QList<int> SoundsScreen::itemsFor(const QStringList &known) const
{
    QList<int> usable;
    for (int entry = 0; entry < m_theme.wordCount; ++entry) {
        // An entry takes part only when every one of its units is known; an entry with no units
        // never does.
        if (usesKnownUnits(wordUnits(m_theme, m_layout, entry), known))
            usable << entry;
    }
    return usable;
}

void SoundsScreen::setKnownUnits(const QStringList &known)
{
    m_known = known;
    const QList<int> usable = itemsFor(known);
    // After the first call, an unchanged list leaves the round on show and only tells the
    // subclass; the first call always reaches showWord, even with an empty list.
    if (usable == m_usable && m_knownUnitsSet) {
        knownUnitsChanged();
        return;
    }
    m_knownUnitsSet = true;
    m_usable = usable;
    // Passing the current index keeps the word on show when it still takes part; at the start it
    // is -1.
    showWord(m_wordIndex);
}

void SoundsScreen::nextWord()
{
    if (m_usable.isEmpty())
        return;
    // An unset picker is skipped, and a pick outside the usable list, such as -1 when nobody
    // plays, falls through to the next way.
    for (const WordPicker &picker : {m_childPicker, m_picker}) {
        if (!picker)
            continue;
        const int picked = picker(m_usable, m_wordIndex);
        if (m_usable.contains(picked)) {
            showWord(picked);
            return;
        }
    }
    // When the current entry is not in the list, indexOf gives -1 and the first entry follows;
    // with usable {2, 5, 7} and 7 on show, (2 + 1) % 3 = 0 picks entry 2.
    const qsizetype at = m_usable.indexOf(m_wordIndex);
    showWord(m_usable.at((at + 1) % m_usable.size()));
}

void SoundsScreen::stop()
{
    m_navigator.setFrameEnabled(true);
    // Hidden before resetBoard, which counts on the screen being hidden.
    Hide();
    resetBoard();
    // With no word, checks are not recorded until Form_Activate chooses the word on show again.
    m_wordChecks.wordChosen(QString());
    m_navigator.themeChooser().Show();
}

// Opened again after STOP, the screen still shows its word, maybe to the
// next child: her checks of it count from here.
void SoundsScreen::Form_Activate()
{
    // shown() is skipped, so no word's sounds are said.
    if (m_usable.isEmpty()) {
        // Said as well as written: the child cannot read the sentence.
        m_speaker.say(builtInClip(QStringLiteral("zin/geenwoorden")));
        return;
    }
    // Only after stop or at the first showing; otherwise the running count and timer go on.
    if (m_wordChecks.word().isEmpty())
        m_wordChecks.wordChosen(word());
    shown();
}

QString SoundsScreen::wordOf(int entry) const
{
    // -1 and any other out-of-range entry give an empty word.
    if (entry < 0 || entry >= m_theme.wordCount)
        return {};
    const std::string_view text = m_theme.entries.at(std::size_t(entry)).word;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

const PictureSlot &SoundsScreen::slotOf(int entry) const
{
    // Entry to picture index to slot; unlike wordOf, the entry must be in range.
    const int picture = m_theme.entries.at(std::size_t(entry)).pictureIndex;
    return m_layout.pictureSlots.at(std::size_t(picture));
}

Clip SoundsScreen::wordClip(int entry) const
{
    const Clip *own = slotOf(entry).clip;
    // The slot's own clip wins only when present and not empty.
    return own && !own->isEmpty() ? *own : builtInClip(wordClipKey(wordOf(entry)));
}

void SoundsScreen::showReward()
{
    // A value in 0 .. kRewardCount - 1; an animal already visible stays until hideRewards.
    const int reward = QRandomGenerator::global()->bounded(kRewardCount);
    m_rewards.at(std::size_t(reward))->setVisible(true);
}

bool SoundsScreen::cardKey(QKeyEvent *event, int count, bool solved, const std::function<void()> &again,
                           const std::function<void(int)> &touch)
{
    if (event->key() == Qt::Key_Space) {
        again();
        return true;
    }
    // Digit keys map to card indices: with count 3, key 3 touches card 2 and key 4 is not handled.
    if (event->key() >= Qt::Key_1 && event->key() < Qt::Key_1 + count) {
        touch(event->key() - Qt::Key_1);
        return true;
    }
    // Enter is taken even before the answer is right, where it does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (solved)
            nextWord();
        return true;
    }
    return false;
}

void SoundsScreen::hideRewards()
{
    for (PictureBox *reward : m_rewards)
        reward->setVisible(false);
}

PictureBox *SoundsScreen::shownReward() const
{
    for (PictureBox *reward : m_rewards) {
        // Visibility relative to the screen, so an animal counts as shown even while the screen
        // itself is hidden.
        if (reward->isVisibleTo(this))
            return reward;
    }
    return nullptr;
}

}  // namespace tobbelwerk
