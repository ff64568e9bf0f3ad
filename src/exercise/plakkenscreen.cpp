#include "plakkenscreen.h"

#include "klanken/klanken.h"
#include "platform/fonts.h"
#include "platform/navigator.h"
#include "soundsscreenparts.h"
#include "wordsounds.h"
#include "sound/builtinclips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>

namespace tobbelwerk {

namespace {

// Geometry in twips on the exercise screens' client area (11910 x 7965):
// the loudspeaker above the three pictures, the buttons in the column on
// the right as on the Hakken screen, the reward animal below the pictures.
constexpr TwipsRect kAgain{4110, 300, 2100, 1620};
constexpr int kChoiceTop = 2220;
constexpr int kChoiceLeft = 240;
constexpr int kChoiceWidth = 3000;
constexpr int kChoiceHeight = 3300;
constexpr int kChoiceGap = 420;
constexpr QPoint kReward{4200, 5760};
constexpr TwipsRect kNoWords{600, 2220, 9240, 3300};

constexpr unsigned int kCardFace = 0x00FFFFFF;
// Inside the card's border, in pixels.
constexpr int kCardMargin = 8;

// The largest rectangle of the picture's proportions inside `area`, centred.
QRectF fitted(QSizeF picture, const QRectF &area)
{
    if (picture.isEmpty())
        return area;
    const QSizeF size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return {area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
            size.width(), size.height()};
}

}  // namespace

PlakkenChoice::PlakkenChoice(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFace(kCardFace);
}

void PlakkenChoice::setPicture(const PictureSlot &slot)
{
    m_id = slot.pictureId;
    m_image = slot.image;
    update();
}

void PlakkenChoice::setFace(unsigned int bgr)
{
    setBackColour(this, bgr);
    update();
}

void PlakkenChoice::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(QPen(bgr(kPanelBorder), 3));
    p.setBrush(backColour(this));
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
    const QRectF area = QRectF(rect()).adjusted(kCardMargin, kCardMargin, -kCardMargin, -kCardMargin);
    if (m_image && !m_image->isNull()) {
        p.drawImage(fitted(m_image->size(), area), *m_image);
        return;
    }
    const QSizeF own = pictureInfo(m_id).size();
    const QRectF target = fitted(own, area);
    const QPixmap pm = picture(m_id, devicePixelRatioF() * target.width() / own.width());
    p.drawPixmap(target, pm, QRectF(pm.rect()));
}

PlakkenScreen::PlakkenScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator, Speaker &speaker)
    : SoundsScreen(theme, layout, navigator, speaker, groep::exercises::plakken)
{
    buildControls();
    setKnownUnits(klanken::allUnits());
}

void PlakkenScreen::buildControls()
{
    QWidget *c = client();
    m_again = new LoudspeakerButton(c);
    m_again->setObjectName(QStringLiteral("plakLuister"));
    m_again->setAccessibleName(QStringLiteral("Luister nog eens"));
    m_again->setToolTip(QStringLiteral("Luister nog eens"));
    setTwipsGeometry(m_again, kAgain);
    connect(m_again, &QAbstractButton::clicked, this, [this] {
        m_wordChecks.wordSaidAgain();
        sayWordSounds();
    });

    for (int i = 0; i < kChoiceCount; ++i) {
        auto *choice = new PlakkenChoice(c);
        choice->setObjectName(QStringLiteral("plakPlaatje"));
        setTwipsGeometry(
            choice, TwipsRect{kChoiceLeft + i * (kChoiceWidth + kChoiceGap), kChoiceTop, kChoiceWidth, kChoiceHeight});
        connect(choice, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        m_choices << choice;
    }

    buildCommonControls("plak", kNoWords, kReward);
}

void PlakkenScreen::showWord(int index)
{
    hideRewards();
    m_solved = false;
    const QList<int> &usable = usableWords();
    const bool any = !usable.isEmpty();
    m_wordIndex = !any ? -1 : usable.contains(index) ? index : usable.constFirst();
    m_units = any ? wordUnits(m_theme, m_layout, m_wordIndex) : QStringList();
    noWordsMessage()->setVisible(!any);
    m_again->setVisible(any);
    nextButton()->setVisible(any);
    m_wordChecks.wordChosen(word());
    pickChoices();
    // A screen made but not shown yet says nothing: it speaks as it comes.
    if (isVisible())
        sayWordSounds();
}

void PlakkenScreen::shown()
{
    sayWordSounds();
}

// After STOP the next child finds the word with fresh pictures, none
// coloured, and no reward.
void PlakkenScreen::resetBoard()
{
    hideRewards();
    m_solved = false;
    pickChoices();
}

// The word's picture and two others of the theme, in a random order. The
// others never show the word's picture (two words of a theme may share
// one), nor each other's.
void PlakkenScreen::pickChoices()
{
    m_choiceEntries.clear();
    if (m_wordIndex >= 0) {
        const auto samePicture = [this](int a, int b) {
            const PictureSlot &x = slotOf(a);
            const PictureSlot &y = slotOf(b);
            return x.image || y.image ? x.image == y.image : x.pictureId == y.pictureId;
        };
        QList<int> others;
        for (int entry = 0; entry < m_theme.wordCount; ++entry) {
            if (!samePicture(entry, m_wordIndex))
                others << entry;
        }
        QRandomGenerator *random = QRandomGenerator::global();
        m_choiceEntries << m_wordIndex;
        while (m_choiceEntries.size() < kChoiceCount && !others.isEmpty()) {
            const int entry = others.takeAt(random->bounded(int(others.size())));
            const bool shown = std::any_of(m_choiceEntries.cbegin(), m_choiceEntries.cend(),
                                           [&](int e) { return samePicture(e, entry); });
            if (!shown)
                m_choiceEntries << entry;
        }
        std::shuffle(m_choiceEntries.begin(), m_choiceEntries.end(), *random);
    }
    // Fewer pictures (a teacher's theme of one or two words) stand in the
    // middle.
    const int count = int(m_choiceEntries.size());
    const int rowWidth = kChoiceCount * (kChoiceWidth + kChoiceGap) - kChoiceGap;
    const int left = kChoiceLeft + (rowWidth - (count * (kChoiceWidth + kChoiceGap) - kChoiceGap)) / 2;
    for (int i = 0; i < kChoiceCount; ++i) {
        PlakkenChoice *choice = m_choices.at(i);
        choice->setVisible(i < count);
        if (i >= count)
            continue;
        choice->setPicture(slotOf(m_choiceEntries.at(i)));
        choice->setFace(kCardFace);
        choice->setAccessibleName(QStringLiteral("Plaatje %1").arg(i + 1));
        setTwipsGeometry(choice,
                         TwipsRect{left + i * (kChoiceWidth + kChoiceGap), kChoiceTop, kChoiceWidth, kChoiceHeight});
    }
}

void PlakkenScreen::sayWordSounds()
{
    if (m_wordIndex >= 0)
        m_speaker.say(soundsApartClip(m_units));
}

void PlakkenScreen::choose(int choice)
{
    if (choice < 0 || choice >= m_choiceEntries.size())
        return;
    if (m_solved) {
        // After the right answer a touch says the word again.
        if (choice == rightChoice())
            m_speaker.say(wordClip(m_wordIndex));
        return;
    }
    m_wordChecks.checked(wordOf(m_choiceEntries.at(choice)), choice == rightChoice());
    if (choice == rightChoice()) {
        m_solved = true;
        m_choices.at(choice)->setFace(kRightGreen);
        showReward();
        m_speaker.say(wordClip(m_wordIndex));
    } else {
        m_choices.at(choice)->setFace(kWrongRed);
        sayWordSounds();
    }
}

void PlakkenScreen::keyPressEvent(QKeyEvent *event)
{
    // Space says the sounds again; 1, 2 and 3 touch a picture.
    if (!cardKey(
            event, kChoiceCount, m_solved, [this] { sayWordSounds(); }, [this](int card) { choose(card); }))
        Screen::keyPressEvent(event);
}

}  // namespace tobbelwerk
