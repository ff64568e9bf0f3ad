/*
 * Turns a teacher's own theme into the Theme and ExerciseLayout records an exercise screen reads,
 * starting from a copy of the familie layout and replacing its background, word count and picture
 * slots. Each picture is scaled into the picture panel in twips, snapped to whole pixels, and its
 * star corner is placed from fractions of that picture rectangle. The entries and slots point into
 * member arrays of the same object, so they stay valid only while it lives.
 */
#include "ownthemelayout.h"

#include "themefile/recording.h"

#include <algorithm>
#include <cmath>

namespace tobbelwerk {

namespace {

// Space kept free inside the panel around a picture: the panel's 2-pixel
// border and a little air, in pixels.
constexpr int kPanelMarginPixels = 10;

// Rounds to the nearest whole pixel and gives the result back in twips, so a value of 2.6 pixels'
// worth of twips becomes exactly 3 pixels' worth.
int snapToPixel(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel)) * kTwipsPerPixel;
}

}  // namespace

TwipsRect fitInPanel(QSize picture, const TwipsRect &panel)
{
    // The margin is kept on every side, so the inner area is two margins narrower and two margins
    // lower than the panel.
    const int margin = kPanelMarginPixels * kTwipsPerPixel;
    const double areaWidth = panel.width - 2 * margin;
    const double areaHeight = panel.height - 2 * margin;
    if (picture.isEmpty())
        return {panel.left + margin, panel.top + margin, snapToPixel(areaWidth), snapToPixel(areaHeight)};
    // The smaller of the two ratios makes both sides fit: a 200 x 100 picture in a 3000 x 3000
    // twips area gives ratios 15 and 30, so 15 is used and the result is 3000 x 1500.
    const double scale = std::min(areaWidth / picture.width(), areaHeight / picture.height());
    // At least one pixel, so that a very small or very flat picture still has a size.
    const int width = std::max(kTwipsPerPixel, snapToPixel(picture.width() * scale));
    const int height = std::max(kTwipsPerPixel, snapToPixel(picture.height() * scale));
    // Centred on the whole panel; because the margins are equal on both sides, this is also the
    // centre of the inner area.
    const int left = snapToPixel(panel.left + (panel.width - width) / 2.0);
    const int top = snapToPixel(panel.top + (panel.height - height) / 2.0);
    return {left, top, width, height};
}

QPoint starCorner(const TwipsRect &picture, QPointF fraction)
{
    // Fractions outside 0..1 are clamped, so the star's centre always lies on the picture.
    const double fx = std::clamp(fraction.x(), 0.0, 1.0);
    const double fy = std::clamp(fraction.y(), 0.0, 1.0);
    double left = picture.left + fx * picture.width - kStarWidth / 2.0;
    double top = picture.top + fy * picture.height - kStarHeight / 2.0;
    // std::clamp needs a lower bound no greater than the upper one, so a picture narrower than the
    // star skips the clamp and the star stays centred on its point, overhanging the edges.
    if (picture.width >= kStarWidth)
        left = std::clamp<double>(left, picture.left, picture.left + picture.width - kStarWidth);
    if (picture.height >= kStarHeight)
        top = std::clamp<double>(top, picture.top, picture.top + picture.height - kStarHeight);
    return {snapToPixel(left), snapToPixel(top)};
}

OwnThemeScreenData::OwnThemeScreenData(OwnTheme theme)
    : m_source(std::move(theme)),
      m_caption("thema : " + m_source.name.toStdString()), m_theme{ThemeId::Own, kOwnScreenName,
                                                                   m_caption,    true,
                                                                   {},           0},
      m_layout(exerciseLayout(ThemeId::Familie))
{
    m_layout.theme = ThemeId::Own;
    // QColor's channels are packed as 0x00BBGGRR, red in the low byte, the same form as
    // kOwnThemeDefaultBack.
    if (m_source.background) {
        const QColor c = m_source.background->toRgb();
        m_layout.backColour = static_cast<unsigned int>(c.red()) | static_cast<unsigned int>(c.green()) << 8
                              | static_cast<unsigned int>(c.blue()) << 16;
    } else {
        m_layout.backColour = kOwnThemeDefaultBack;
    }

    // Words beyond kWordCount are dropped; every slot below is still written.
    const int count = std::min<int>(static_cast<int>(m_source.words.size()), kWordCount);
    m_theme.wordCount = count;
    for (int i = 0; i < kWordCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        PictureSlot &slot = m_layout.pictureSlots[k];
        if (i < count) {
            const OwnWord &word = m_source.words[i];
            m_words[k] = word.word.toStdString();
            m_images[k] = word.picture.image;
            slot.picture = fitInPanel(m_images[k].size(), m_layout.shape2);
            const QPoint star = starCorner(slot.picture, word.star);
            slot.starLeft = star.x();
            slot.starTop = star.y();
            // The teacher's recording wins over the stored program voice; with neither, slot.clip
            // keeps what the familie layout copy held.
            if (const std::optional<Clip> &said = word.sound ? word.sound : word.voice) {
                m_clips[k] = *said;
                m_clips[k].name = QStringLiteral("word/") + word.word;
                slot.clip = &m_clips[k];
            }
            if (word.units) {
                m_units[k] = *word.units;
                slot.units = &m_units[k];
            }
        } else {
            // No word: an empty slot that is never shown.
            slot.picture = fitInPanel(QSize(), m_layout.shape2);
            // An unused slot puts its star at the top-left corner of its empty picture.
            slot.starLeft = slot.picture.left;
            slot.starTop = slot.picture.top;
        }
        slot.image = &m_images[k];
        m_theme.entries[k] = ThemeEntry{i, m_words[k], i, i};
    }
}

}  // namespace tobbelwerk
