#include "wiebenjijscreen.h"

#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/navigator.h"
#include "platform/plaintext.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tobbelwerk {

namespace {

// Colours 0x00BBGGRR: the theme chooser's blue, so that the two screens a
// child meets first belong together.
constexpr unsigned int kBackColour = 0x00C00000;
constexpr unsigned int kWhite = 0x00FFFFFF;
constexpr unsigned int kYellow = 0x0080FFFF;

// Geometry in twips (15 a pixel at 100 %). A picture button is 84 pixels
// square with up to 12 children, large enough for a child's finger on an
// interactive whiteboard; with up to 40 it is 84 pixels and the grid has at
// most 5 rows, so a class of 30 fits a 1024 x 768 display.
constexpr int kMargin = 360;
constexpr int kTitleHeight = 840;
constexpr int kLargeSide = 1800;  // up to kLargeUpTo children
constexpr int kSmallSide = 1260;
constexpr int kLargeUpTo = 12;
constexpr int kColumnGap = 240;
constexpr int kNameHeight = 285;
constexpr int kRowGap = 150;
constexpr int kMinColumns = 6;
constexpr int kMaxRows = 5;
constexpr int kMinClientWidth = 6000;  // the title's room

// The badge: 60 pixels of picture and a line for the name.
constexpr int kBadgeSide = 900;
constexpr int kBadgeNameHeight = 255;

int columnsFor(int count)
{
    return std::min(count, std::max(kMinColumns, (count + kMaxRows - 1) / kMaxRows));
}

}  // namespace

SignButton::SignButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void SignButton::setPicture(PictureId id)
{
    m_id = id;
    update();
}

void SignButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal radius = std::min(width(), height()) / 8.0;
    painter.setPen(QPen(hasFocus() ? QColor(255, 200, 0) : QColor(96, 96, 96), hasFocus() ? 3 : 1.5));
    painter.setBrush(isDown() ? QColor(225, 225, 225) : QColor(Qt::white));
    painter.drawRoundedRect(face, radius, radius);

    // The whole picture, as large as fits inside the face, proportions kept.
    const QPixmap pixmap = picture(m_id, devicePixelRatioF());
    const QSizeF logical = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    const QRectF inner = face.adjusted(radius / 2, radius / 2, -radius / 2, -radius / 2);
    if (logical.isEmpty() || inner.isEmpty())
        return;
    const qreal scale = std::min(inner.width() / logical.width(), inner.height() / logical.height());
    const QSizeF shown = logical * scale;
    const QRectF target(inner.center() - QPointF(shown.width(), shown.height()) / 2, shown);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

void SignButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

WieBenJijScreen::WieBenJijScreen(Navigator &navigator, QWidget *clientArea)
    : Screen(Kind::Inner, kMinClientWidth, kMargin * 2 + kTitleHeight, clientArea), m_navigator(navigator)
{
    setObjectName(QStringLiteral("frmWieBenJij"));
    setBackColour(client(), kBackColour);
    m_title =
        makeLabel(client(), QStringLiteral("Wie ben jij?"), TwipsRect{0, kMargin / 2, kMinClientWidth, kTitleHeight},
                  designFont(QStringLiteral("Century Gothic"), 28, true), Qt::AlignCenter, kBackColour, kYellow);
    m_title->setObjectName(QStringLiteral("lblWieBenJij"));
    m_title->setTextFormat(Qt::PlainText);
}

void WieBenJijScreen::setChildren(const QList<ChildSign> &children)
{
    const QList<ChildSign> shown = children.mid(0, kMaxChildren);
    const int count = int(shown.size());
    // A button is reused for whichever child stands in its place; the
    // screen is made again only when the class changes, never while shown.
    while (m_buttons.size() > count) {
        delete m_buttons.takeLast();
        delete m_names.takeLast();
    }
    const QFont nameFont = designFont(QStringLiteral("Arial"), 9, false);
    while (m_buttons.size() < count) {
        auto *button = new SignButton(client());
        button->setObjectName(QStringLiteral("cmdKind"));
        const int index = int(m_buttons.size());
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            if (index < m_ids.size())
                emit childChosen(m_ids.at(index));
        });
        m_buttons << button;
        QLabel *name = makeLabel(client(), {}, TwipsRect{0, 0, 1, 1}, nameFont, Qt::AlignHCenter | Qt::AlignTop,
                                 kBackColour, kWhite);
        name->setObjectName(QStringLiteral("lblKind"));
        name->setTextFormat(Qt::PlainText);
        m_names << name;
    }

    const int side = count <= kLargeUpTo ? kLargeSide : kSmallSide;
    const int columns = std::max(1, columnsFor(count));
    const int rows = (count + columns - 1) / columns;
    const int gridWidth = columns * side + (columns - 1) * kColumnGap;
    const int rowStep = side + kNameHeight + kRowGap;
    const int width = std::max(kMinClientWidth, gridWidth + 2 * kMargin);
    const int height = kMargin + kTitleHeight + rows * rowStep - kRowGap + kMargin;
    setClientSize(width, height);
    setTwipsGeometry(m_title, TwipsRect{0, kMargin / 2, width, kTitleHeight});

    m_ids.clear();
    const int left = (width - gridWidth) / 2;
    for (int i = 0; i < count; ++i) {
        const ChildSign &child = shown.at(i);
        m_ids << child.id;
        const int column = i % columns;
        const int row = i / columns;
        const int x = left + column * (side + kColumnGap);
        const int y = kMargin + kTitleHeight + row * rowStep;
        SignButton *button = m_buttons.at(i);
        button->setPicture(child.picture);
        // Drawn now into the picture cache, not at the first paint.
        picture(child.picture, devicePixelRatioF());
        button->setAccessibleName(child.name);
        setTwipsGeometry(button, TwipsRect{x, y, side, side});
        button->show();
        QLabel *name = m_names.at(i);
        // Wider than the button, so a long name is less often cut.
        setTwipsGeometry(name, TwipsRect{x - kColumnGap / 2, y + side, side + kColumnGap, kNameHeight});
        // A name too long for its place ends in "…"; the whole name is in
        // the tooltip and the button's accessible name.
        name->setText(name->fontMetrics().elidedText(child.name, Qt::ElideRight, name->width() - 2));
        name->setToolTip(plainToolTip(child.name));
        name->show();
    }
    for (int i = 1; i < count; ++i)
        QWidget::setTabOrder(m_buttons.at(i - 1), m_buttons.at(i));
    if (isVisible())
        CentreOnScreen(*this);
}

void WieBenJijScreen::Form_Load()
{
    CentreOnScreen(*this);
}

void WieBenJijScreen::Form_Activate()
{
    CentreOnScreen(*this);
    if (!m_buttons.isEmpty())
        m_buttons.first()->setFocus();
}

PlayerBadge::PlayerBadge(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("spelerBadge"));
    m_button = new SignButton(this);
    m_button->setObjectName(QStringLiteral("cmdAnderKind"));
    m_button->setAccessibleDescription(QStringLiteral("Terug naar Wie ben jij?"));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblSpeler"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_name->setFont(designFont(QStringLiteral("Arial"), 8, false));
    // The frame's top-left corner, beside any centred screen.
    setTwipsGeometry(this, TwipsRect{120, 120, kBadgeSide + 240, kBadgeSide + kBadgeNameHeight});
    setTwipsGeometry(m_button, TwipsRect{120, 0, kBadgeSide, kBadgeSide});
    setTwipsGeometry(m_name, TwipsRect{0, kBadgeSide, kBadgeSide + 240, kBadgeNameHeight});
    connect(m_button, &QAbstractButton::clicked, this, &PlayerBadge::clicked);
}

void PlayerBadge::setChild(const ChildSign &child)
{
    m_button->setPicture(child.picture);
    m_button->setAccessibleName(QStringLiteral("%1: ander kind kiezen").arg(child.name));
    m_name->setText(m_name->fontMetrics().elidedText(child.name, Qt::ElideRight, m_name->width() - 2));
    m_name->setToolTip(plainToolTip(child.name));
}

}  // namespace tobbelwerk
