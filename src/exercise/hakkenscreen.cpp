#include "hakkenscreen.h"

#include "klanken/klanken.h"
#include "platform/fonts.h"
#include "platform/navigator.h"
#include "soundsscreenparts.h"
#include "wordsounds.h"
#include "sound/builtinclips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRandomGenerator>

#include <algorithm>

namespace tobbelwerk {

namespace {

// Geometry in twips on the exercise screens' client area (11910 x 7965).
constexpr TwipsRect kPicture{480, 360, 3300, 3300};
constexpr QPoint kReward{4200, 600};
constexpr TwipsRect kNext{10320, 360, 1200, 900};
constexpr TwipsRect kCheck{10320, 1440, 1200, 900};
constexpr TwipsRect kStop{10320, 2520, 1200, 900};
constexpr TwipsRect kNoWords{480, 360, 9480, 3300};
constexpr int kBoxTop = 4020;
constexpr int kBoxHeight = 900;
constexpr int kBoxWidth = 900;
constexpr int kBoxGap = 120;
constexpr int kBoxRowWidth = 11400;  // the widest row of boxes; wider rows get narrower boxes
constexpr int kRackTop = 5280;
constexpr int kTileSize = 660;
constexpr int kTileGap = 60;
constexpr int kTilesPerRow = 16;
// Without the box count the row is always this long (or one longer than
// the word needs), so the number of boxes tells nothing.
constexpr int kBoxesWithoutCount = 10;

constexpr unsigned int kEmptyBox = 0x00FFFFFF;

// A box's face: the colour in the palette (what tests and screen readers
// read) and painted as a bordered square, which a push button's own style
// would not show.
void paintBox(QPushButton *box, unsigned int bgr)
{
    setBackColour(box, bgr);
    const QColor face = backColour(box);
    box->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; border: 2px solid #006c36;"
                                      " border-radius: 6px; }")
                           .arg(face.name()));
}

// What the boxes hold as one answer for the class's records: the units
// with a space between them, an empty box as "_"; empty boxes after the
// last filled one (the long row without the box count) are left out.
QString boxesAnswer(QStringList filled)
{
    while (!filled.isEmpty() && filled.last().isEmpty())
        filled.removeLast();
    for (QString &unit : filled) {
        if (unit.isEmpty())
            unit = QStringLiteral("_");
    }
    return filled.join(u' ');
}

}  // namespace

HakkenScreen::HakkenScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator, Speaker &speaker)
    : Screen(Kind::TopLevel, kExerciseClientWidth, kExerciseClientHeight), m_theme(theme), m_layout(layout),
      m_navigator(navigator), m_speaker(speaker)
{
    setObjectName(QLatin1StringView(theme.screenName) + QStringLiteral("_hakken"));
    setWindowTitle(QString::fromUtf8(theme.caption.data(), qsizetype(theme.caption.size()))
                   + QStringLiteral(" : hakken"));
    setBackColour(client(), layout.backColour);
    buildControls();
    setKnownUnits(klanken::allUnits());
}

void HakkenScreen::buildControls()
{
    QWidget *c = client();
    m_picture = new PictureBox(c);
    m_picture->setObjectName(QStringLiteral("hakPlaatje"));
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_picture->setAccessibleName(QStringLiteral("Het plaatje van het woord; klik om het woord te horen"));
    setTwipsGeometry(m_picture, kPicture);
    m_picture->installEventFilter(this);

    for (int n = 0; n < kRewardCount; ++n) {
        m_rewards[n] = makePictureBox(c, kRewardNames[n], kRewardPictures[n], kReward.x(), kReward.y());
        m_rewards[n]->setVisible(false);
    }

    m_next =
        makePictureButton(c, "hakVolgende", kNext, kCreateFace, PictureId::Pencil, QStringLiteral("Volgend woord"));
    m_check =
        makePictureButton(c, "hakControle", kCheck, kCheckFace, PictureId::Question, QStringLiteral("Controleer"));
    m_stop = makePictureButton(c, "hakStop", kStop, kExitFace, PictureId::Stop,
                               QStringLiteral("Stop, terug naar de thema's"));
    connect(m_next, &QAbstractButton::clicked, this, &HakkenScreen::nextWord);
    connect(m_check, &QAbstractButton::clicked, this, &HakkenScreen::check);
    connect(m_stop, &QAbstractButton::clicked, this, &HakkenScreen::stop);

    m_noWords = makeNoWordsMessage(c, "hakGeenWoorden", kNoWords);

    const QFont tileFont = designFont(QStringLiteral("Century Gothic"), 14.25, true);
    // eeuw and ieuw fit a tile only a size smaller.
    const QFont longTileFont = designFont(QStringLiteral("Century Gothic"), 9.75, true);
    const QStringList &units = klanken::allUnits();
    const int rows = int((units.size() + kTilesPerRow - 1) / kTilesPerRow);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const int row = int(i / kTilesPerRow);
        const int inRow = row + 1 < rows ? kTilesPerRow : int(units.size() - qsizetype(row) * kTilesPerRow);
        const int rowWidth = inRow * (kTileSize + kTileGap) - kTileGap;
        const int column = int(i % kTilesPerRow);
        auto *tile = new QPushButton(units.at(i), c);
        tile->setObjectName(QStringLiteral("hakTegel"));
        tile->setProperty("unit", units.at(i));
        tile->setFont(units.at(i).size() > 3 ? longTileFont : tileFont);
        tile->setAutoDefault(false);
        tile->setFocusPolicy(Qt::NoFocus);
        tile->setAccessibleName(QStringLiteral("Klank %1").arg(units.at(i)));
        setTwipsGeometry(tile, TwipsRect{(kExerciseClientWidth - rowWidth) / 2 + column * (kTileSize + kTileGap),
                                         kRackTop + row * (kTileSize + kTileGap), kTileSize, kTileSize});
        const QString unit = units.at(i);
        connect(tile, &QAbstractButton::clicked, this, [this, unit] { tapTile(unit); });
        m_tiles << tile;
    }
}

QString HakkenScreen::word() const
{
    const std::string_view text = m_theme.entries.at(std::size_t(m_wordIndex)).word;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void HakkenScreen::setShowsBoxCount(bool shows)
{
    if (shows == m_showsBoxCount)
        return;
    m_showsBoxCount = shows;
    showWord(m_wordIndex);
}

void HakkenScreen::setKnownUnits(const QStringList &known)
{
    QList<int> usable;
    for (int entry = 0; entry < m_theme.wordCount; ++entry) {
        if (usesKnownUnits(wordUnits(m_theme, m_layout, entry), known))
            usable << entry;
    }
    if (usable == m_usable && !m_expected.isEmpty())
        return;
    m_usable = usable;
    showWord(m_wordIndex);
}

void HakkenScreen::showWord(int index)
{
    const bool any = !m_usable.isEmpty();
    m_noWords->setVisible(!any);
    for (QWidget *control : std::initializer_list<QWidget *>{m_picture, m_next, m_check})
        control->setVisible(any);
    for (QPushButton *tile : std::as_const(m_tiles))
        tile->setVisible(any);
    m_wordIndex =
        !any || m_usable.contains(index) ? qBound(0, index, qMax(1, m_theme.wordCount) - 1) : m_usable.constFirst();
    const PictureSlot &slot = wordSlot();
    if (slot.image)
        m_picture->setImage(*slot.image);
    else
        m_picture->setPicture(slot.pictureId, true);
    m_expected = any ? wordUnits(m_theme, m_layout, m_wordIndex) : QStringList();
    const int count = !any              ? 0
                      : m_showsBoxCount ? int(m_expected.size())
                                        : qMax(kBoxesWithoutCount, int(m_expected.size()) + 1);
    m_filled = QStringList(count, QString());
    m_lastTyped = -1;
    for (PictureBox *reward : m_rewards)
        reward->setVisible(false);
    layOutBoxes();
    if (any) {
        m_wordChecks.wordChosen(word());
        sayWord();
    }
}

void HakkenScreen::nextWord()
{
    if (m_usable.isEmpty())
        return;
    const qsizetype at = m_usable.indexOf(m_wordIndex);
    showWord(m_usable.at((at + 1) % m_usable.size()));
}

void HakkenScreen::layOutBoxes()
{
    while (m_boxes.size() < m_filled.size()) {
        auto *box = new QPushButton(client());
        box->setObjectName(QStringLiteral("hakVakje"));
        box->setFont(designFont(QStringLiteral("Century Gothic"), 24, true));
        box->setAutoDefault(false);
        box->setFocusPolicy(Qt::NoFocus);
        const int index = int(m_boxes.size());
        connect(box, &QAbstractButton::clicked, this, [this, index] { tapBox(index); });
        m_boxes << box;
    }
    const int count = int(m_filled.size());
    const int width = qMin(kBoxWidth, (kBoxRowWidth - (count - 1) * kBoxGap) / qMax(1, count));
    const int rowWidth = count * (width + kBoxGap) - kBoxGap;
    for (int i = 0; i < m_boxes.size(); ++i) {
        QPushButton *box = m_boxes.at(i);
        box->setVisible(i < count);
        if (i >= count)
            continue;
        box->setText(m_filled.at(i));
        box->setAccessibleName(m_filled.at(i).isEmpty()
                                   ? QStringLiteral("Leeg vakje %1").arg(i + 1)
                                   : QStringLiteral("Vakje %1: %2").arg(i + 1).arg(m_filled.at(i)));
        paintBox(box, kEmptyBox);
        setTwipsGeometry(
            box, TwipsRect{(kExerciseClientWidth - rowWidth) / 2 + i * (width + kBoxGap), kBoxTop, width, kBoxHeight});
    }
}

QStringList HakkenScreen::filledUnits() const
{
    return m_filled;
}

QPushButton *HakkenScreen::tile(const QString &unit) const
{
    for (QPushButton *tile : m_tiles) {
        if (tile->property("unit").toString() == unit)
            return tile;
    }
    return nullptr;
}

PictureBox *HakkenScreen::shownReward() const
{
    for (PictureBox *reward : m_rewards) {
        if (reward->isVisibleTo(this))
            return reward;
    }
    return nullptr;
}

// The record of the word's picture, which also carries its own voice.
const PictureSlot &HakkenScreen::wordSlot() const
{
    const int picture = m_theme.entries.at(std::size_t(m_wordIndex)).pictureIndex;
    return m_layout.pictureSlots.at(std::size_t(picture));
}

// The word's own voice, where its record gives one, else the built-in clip.
Clip HakkenScreen::wordClip() const
{
    const Clip *own = wordSlot().clip;
    return own && !own->isEmpty() ? *own : builtInClip(wordClipKey(word()));
}

void HakkenScreen::sayWord()
{
    m_speaker.say(wordClip());
}

void HakkenScreen::fill(const QString &unit, bool typed)
{
    // A typed letter that makes a unit with the letters typed just before
    // joins them, also through a group that is not a unit yet (e, ee, eeu,
    // eeuw).
    if (typed && m_lastTyped >= 0) {
        const QString joined = m_filled.at(m_lastTyped) + unit;
        const bool startsAUnit = std::any_of(klanken::allUnits().cbegin(), klanken::allUnits().cend(),
                                             [&](const QString &u) { return u.startsWith(joined); });
        if (startsAUnit) {
            m_filled[m_lastTyped] = joined;
            layOutBoxes();
            m_speaker.say(klanken::isUnit(joined) ? builtInClip(soundClipKey(joined)) : Clip{});
            return;
        }
    }
    const qsizetype empty = m_filled.indexOf(QString());
    m_lastTyped = -1;
    if (empty >= 0) {
        m_filled[empty] = unit;
        if (typed)
            m_lastTyped = int(empty);
    }
    for (PictureBox *reward : m_rewards)
        reward->setVisible(false);
    layOutBoxes();
    m_speaker.say(builtInClip(soundClipKey(unit)));
}

void HakkenScreen::tapTile(const QString &unit)
{
    if (klanken::isUnit(unit) && !m_usable.isEmpty())
        fill(unit, false);
}

void HakkenScreen::tapBox(int box)
{
    if (box < 0 || box >= m_filled.size() || m_filled.at(box).isEmpty())
        return;
    m_filled[box].clear();
    m_lastTyped = -1;
    layOutBoxes();
}

void HakkenScreen::check()
{
    if (m_usable.isEmpty())
        return;
    m_lastTyped = -1;
    bool allRight = true;
    for (int i = 0; i < m_filled.size(); ++i) {
        const QString expected = m_expected.value(i);
        const bool right = m_filled.at(i) == expected;
        allRight = allRight && right;
        // Empty boxes beyond the word (without the box count) stay white.
        if (!(expected.isEmpty() && m_filled.at(i).isEmpty()))
            paintBox(m_boxes.at(i), right ? kRightGreen : kWrongRed);
    }
    m_wordChecks.checked(boxesAnswer(m_filled), allRight);
    if (allRight) {
        const int reward = QRandomGenerator::global()->bounded(kRewardCount);
        m_rewards.at(std::size_t(reward))->setVisible(true);
        m_speaker.say(wordInSoundsClip(m_expected, wordClip()));
    } else {
        m_speaker.say(builtInClip(retryClipKey()));
    }
}

// Opened again after STOP, the screen still shows its word, maybe to the
// next child: her checks of it count from here.
void HakkenScreen::Form_Activate()
{
    if (m_wordChecks.word().isEmpty())
        m_wordChecks.wordChosen(word());
}

void HakkenScreen::stop()
{
    m_wordChecks.wordChosen(QString());
    m_navigator.setFrameEnabled(true);
    Hide();
    m_navigator.themeChooser().Show();
}

void HakkenScreen::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (m_usable.isEmpty()) {
        Screen::keyPressEvent(event);
        return;
    }
    if (text.size() == 1 && text.front() >= u'a' && text.front() <= u'z') {
        fill(text, true);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        // Empties the last filled box; typing then goes on from the box
        // before it, as in a text box ("mak", Backspace, "an" is m aa n).
        int last = -1;
        for (int i = 0; i < m_filled.size(); ++i) {
            if (!m_filled.at(i).isEmpty())
                last = i;
        }
        if (last >= 0) {
            tapBox(last);
            m_lastTyped = last - 1;
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        check();
        return;
    }
    Screen::keyPressEvent(event);
}

bool HakkenScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress) {
        m_wordChecks.wordSaidAgain();
        sayWord();
        return true;
    }
    return Screen::eventFilter(watched, event);
}

}  // namespace tobbelwerk
