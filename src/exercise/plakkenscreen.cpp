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
constexpr TwipsRect kNext{10320, 360, 1200, 900};
constexpr TwipsRect kStop{10320, 2520, 1200, 900};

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

LoudspeakerButton::LoudspeakerButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void LoudspeakerButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(bgr(kPanelBorder), 3));
    p.setBrush(isDown() ? bgr(kWordButtonFace).darker(115) : bgr(kWordButtonFace));
    p.drawRoundedRect(face, 14, 14);

    // The loudspeaker on a square of side s in the middle: its box, its
    // cone and three sound waves.
    const qreal s = std::min(face.width(), face.height()) * 0.8;
    const QPointF o(face.center().x() - s / 2, face.center().y() - s / 2);
    const auto at = [&](qreal x, qreal y) { return QPointF(o.x() + x * s, o.y() + y * s); };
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
    for (const qreal r : {0.12, 0.24, 0.36}) {
        const QRectF arc(at(0.5 - r, 0.5 - r), QSizeF(2 * r * s, 2 * r * s));
        p.drawArc(arc.translated(0.08 * s, 0), -45 * 16, 90 * 16);
    }
}

PlakkenScreen::PlakkenScreen(const Theme &theme, const ExerciseLayout &layout, Navigator &navigator, Speaker &speaker)
    : Screen(Kind::TopLevel, kExerciseClientWidth, kExerciseClientHeight), m_theme(theme), m_layout(layout),
      m_navigator(navigator), m_speaker(speaker)
{
    setObjectName(QLatin1StringView(theme.screenName) + QStringLiteral("_plakken"));
    setWindowTitle(QString::fromUtf8(theme.caption.data(), qsizetype(theme.caption.size()))
                   + QStringLiteral(" : plakken"));
    setBackColour(client(), layout.backColour);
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

    m_noWords = makeNoWordsMessage(c, "plakGeenWoorden", kNoWords);

    for (int n = 0; n < kRewardCount; ++n) {
        m_rewards[n] = makePictureBox(c, kRewardNames[n], kRewardPictures[n], kReward.x(), kReward.y());
        m_rewards[n]->setVisible(false);
    }

    m_next =
        makePictureButton(c, "plakVolgende", kNext, kCreateFace, PictureId::Pencil, QStringLiteral("Volgend woord"));
    m_stop = makePictureButton(c, "plakStop", kStop, kExitFace, PictureId::Stop,
                               QStringLiteral("Stop, terug naar de thema's"));
    connect(m_next, &QAbstractButton::clicked, this, &PlakkenScreen::nextWord);
    connect(m_stop, &QAbstractButton::clicked, this, &PlakkenScreen::stop);
}

void PlakkenScreen::setKnownUnits(const QStringList &known)
{
    QList<int> usable;
    for (int entry = 0; entry < m_theme.wordCount; ++entry) {
        if (usesKnownUnits(wordUnits(m_theme, m_layout, entry), known))
            usable << entry;
    }
    if (usable == m_usable && m_wordIndex >= 0)
        return;
    m_usable = usable;
    showWord(m_wordIndex);
}

QString PlakkenScreen::word() const
{
    return wordOf(m_wordIndex);
}

QString PlakkenScreen::wordOf(int entry) const
{
    if (entry < 0)
        return {};
    const std::string_view text = m_theme.entries.at(std::size_t(entry)).word;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

const PictureSlot &PlakkenScreen::slotOf(int entry) const
{
    const int picture = m_theme.entries.at(std::size_t(entry)).pictureIndex;
    return m_layout.pictureSlots.at(std::size_t(picture));
}

void PlakkenScreen::showWord(int index)
{
    for (PictureBox *reward : m_rewards)
        reward->setVisible(false);
    m_solved = false;
    const bool any = !m_usable.isEmpty();
    m_wordIndex = !any ? -1 : m_usable.contains(index) ? index : m_usable.constFirst();
    m_units = any ? wordUnits(m_theme, m_layout, m_wordIndex) : QStringList();
    m_noWords->setVisible(!any);
    m_again->setVisible(any);
    m_next->setVisible(any);
    m_wordChecks.wordChosen(word());
    pickChoices();
    // A screen made but not shown yet says nothing: it speaks as it comes.
    if (isVisible())
        sayWordSounds();
}

void PlakkenScreen::Form_Activate()
{
    sayWordSounds();
}

void PlakkenScreen::nextWord()
{
    if (m_usable.isEmpty())
        return;
    const qsizetype at = m_usable.indexOf(m_wordIndex);
    showWord(m_usable.at((at + 1) % m_usable.size()));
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

// The word's own voice, where its record gives one, else the built-in clip.
Clip PlakkenScreen::wordClip() const
{
    const Clip *own = slotOf(m_wordIndex).clip;
    return own && !own->isEmpty() ? *own : builtInClip(wordClipKey(word()));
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
            m_speaker.say(wordClip());
        return;
    }
    m_wordChecks.checked(wordOf(m_choiceEntries.at(choice)), choice == rightChoice());
    if (choice == rightChoice()) {
        m_solved = true;
        m_choices.at(choice)->setFace(kRightGreen);
        const int reward = QRandomGenerator::global()->bounded(kRewardCount);
        m_rewards.at(std::size_t(reward))->setVisible(true);
        m_speaker.say(wordClip());
    } else {
        m_choices.at(choice)->setFace(kWrongRed);
        sayWordSounds();
    }
}

PictureBox *PlakkenScreen::shownReward() const
{
    for (PictureBox *reward : m_rewards) {
        if (reward->isVisibleTo(this))
            return reward;
    }
    return nullptr;
}

void PlakkenScreen::stop()
{
    m_navigator.setFrameEnabled(true);
    Hide();
    m_navigator.themeChooser().Show();
}

void PlakkenScreen::keyPressEvent(QKeyEvent *event)
{
    // Space says the sounds again; 1, 2 and 3 touch a picture.
    if (event->key() == Qt::Key_Space) {
        sayWordSounds();
        return;
    }
    if (event->key() >= Qt::Key_1 && event->key() < Qt::Key_1 + kChoiceCount) {
        choose(event->key() - Qt::Key_1);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_solved)
            nextWord();
        return;
    }
    Screen::keyPressEvent(event);
}

}  // namespace tobbelwerk
