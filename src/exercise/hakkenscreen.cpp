#include "hakkenscreen.h"

#include "klanken/klanken.h"
#include "platform/fonts.h"
#include "platform/navigator.h"
#include "themes/pictures.h"
#include "soundsscreenparts.h"
#include "wordsounds.h"
#include "sound/builtinclips.h"

#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace tobbelwerk {

namespace {

// Geometry in twips on the exercise screens' client area (11910 x 7965).
constexpr TwipsRect kPicture{480, 360, 3300, 3300};
constexpr QPoint kReward{4200, 600};
constexpr TwipsRect kCheck{10320, 1440, 1200, 900};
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

TwipsRect fittedInto(QSize picture, const TwipsRect &area)
{
    if (picture.isEmpty())
        return area;
    const QSize size = picture.scaled(area.width, area.height, Qt::KeepAspectRatio);
    return {area.left + (area.width - size.width()) / 2, area.top + (area.height - size.height()) / 2, size.width(),
            size.height()};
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
    : SoundsScreen(theme, layout, navigator, speaker, groep::exercises::hakken)
{
    m_wordIndex = 0;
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

    buildCommonControls("hak", kNoWords, kReward);
    m_check =
        makePictureButton(c, "hakControle", kCheck, kCheckFace, PictureId::Question, QStringLiteral("Controleer"));
    connect(m_check, &QAbstractButton::clicked, this, &HakkenScreen::check);
    // The column reads from the top: next word, check, stop.
    setTabOrder(nextButton(), m_check);
    setTabOrder(m_check, stopButton());

    const QFont tileFont = designFont(QStringLiteral("Century Gothic"), 14.25, true);
    // eeuw and ieuw fit a tile only a size smaller.
    const QFont longTileFont = designFont(QStringLiteral("Century Gothic"), 9.75, true);
    const QStringList &units = klanken::allUnits();
    for (qsizetype i = 0; i < units.size(); ++i) {
        auto *tile = new QPushButton(units.at(i), c);
        tile->setObjectName(QStringLiteral("hakTegel"));
        tile->setProperty("unit", units.at(i));
        tile->setFont(units.at(i).size() > 3 ? longTileFont : tileFont);
        tile->setAutoDefault(false);
        tile->setFocusPolicy(Qt::NoFocus);
        tile->setAccessibleName(QStringLiteral("Klank %1").arg(units.at(i)));
        const QString unit = units.at(i);
        connect(tile, &QAbstractButton::clicked, this, [this, unit] { tapTile(unit); });
        m_tiles << tile;
    }
}

void HakkenScreen::setShowsBoxCount(bool shows)
{
    if (shows == m_showsBoxCount)
        return;
    m_showsBoxCount = shows;
    showWord(m_wordIndex);
}

void HakkenScreen::applyKindOptions(const ExerciseOptions &options)
{
    setShowsBoxCount(options.showsBoxCount);
}

void HakkenScreen::showWord(int index)
{
    const QList<int> &usable = usableWords();
    const bool any = !usable.isEmpty();
    noWordsMessage()->setVisible(!any);
    for (QWidget *control : std::initializer_list<QWidget *>{m_picture, nextButton(), m_check})
        control->setVisible(any);
    layOutTiles(any);
    m_wordIndex =
        !any || usable.contains(index) ? qBound(0, index, qMax(1, m_theme.wordCount) - 1) : usable.constFirst();
    const PictureSlot &slot = slotOf(m_wordIndex);
    if (slot.image)
        m_picture->setImage(*slot.image);
    else
        m_picture->setPicture(slot.pictureId, true);
    // As large as fits the square, proportions kept, centred.
    setTwipsGeometry(m_picture,
                     fittedInto(slot.image ? slot.image->size() : pictureInfo(slot.pictureId).size(), kPicture));
    m_expected = any ? wordUnits(m_theme, m_layout, m_wordIndex) : QStringList();
    const int count = !any              ? 0
                      : m_showsBoxCount ? int(m_expected.size())
                                        : qMax(kBoxesWithoutCount, int(m_expected.size()) + 1);
    m_filled = QStringList(count, QString());
    m_lastTyped = -1;
    hideRewards();
    layOutBoxes();
    if (any) {
        m_wordChecks.wordChosen(word());
        sayWord();
    }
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

// The rack holds the tiles of the units the class knows, in the table's
// order, in centred rows of at most kTilesPerRow: a child looks among what
// she has learnt, not among every unit of the language.
void HakkenScreen::layOutTiles(bool shown)
{
    QList<QPushButton *> rack;
    for (QPushButton *tile : std::as_const(m_tiles)) {
        const bool known = shown && knownUnits().contains(tile->property("unit").toString());
        tile->setVisible(known);
        if (known)
            rack << tile;
    }
    const int count = int(rack.size());
    const int rows = (count + kTilesPerRow - 1) / kTilesPerRow;
    for (int i = 0; i < count; ++i) {
        const int row = i / kTilesPerRow;
        const int inRow = row + 1 < rows ? kTilesPerRow : count - row * kTilesPerRow;
        const int rowWidth = inRow * (kTileSize + kTileGap) - kTileGap;
        const int column = i % kTilesPerRow;
        setTwipsGeometry(rack.at(i), TwipsRect{(kExerciseClientWidth - rowWidth) / 2 + column * (kTileSize + kTileGap),
                                               kRackTop + row * (kTileSize + kTileGap), kTileSize, kTileSize});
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

void HakkenScreen::sayWord()
{
    m_speaker.say(wordClip(m_wordIndex));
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
    hideRewards();
    layOutBoxes();
    m_speaker.say(builtInClip(soundClipKey(unit)));
}

void HakkenScreen::tapTile(const QString &unit)
{
    if (klanken::isUnit(unit) && !usableWords().isEmpty())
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
    if (usableWords().isEmpty())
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
        showReward();
        m_speaker.say(wordInSoundsClip(m_expected, wordClip(m_wordIndex)));
    } else {
        m_speaker.say(builtInClip(retryClipKey()));
    }
}

// After STOP the next child finds the word with empty boxes and no reward.
void HakkenScreen::resetBoard()
{
    m_filled = QStringList(m_filled.size(), QString());
    m_lastTyped = -1;
    hideRewards();
    layOutBoxes();
}

void HakkenScreen::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (usableWords().isEmpty()) {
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
