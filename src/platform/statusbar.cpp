/*
 * Paints a row of fixed-width panels, each with a sunken edge. Date and time panels get their text
 * at paint time; the other panels show the text that was set. While the bar is shown, a
 * single-shot timer repaints just after each minute turns, then aims itself at the next one.
 * setParentWindow moves a widget to another parent and keeps its geometry and visibility.
 */
#include "statusbar.h"

#include "twips.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

namespace tobbelwerk {

namespace {
constexpr int kPanelGap = 2;  // pixels between two panels
}

StatusBar::StatusBar(QWidget *parent) : QWidget(parent)
{
    // Single-shot, so each timeout computes the next minute anew and small delays do not add up.
    m_clock.setSingleShot(true);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        update();
        scheduleClockUpdate();
    });
}

int StatusBar::addPanel(PanelKind kind, double widthTwips, const QString &text)
{
    // Panel numbers are 1-based: the count after the push is the new panel's number.
    m_panels.push_back({kind, widthTwips, text, {}});
    update();
    return panelCount();
}

void StatusBar::setPanelText(int number, const QString &text)
{
    // `number` is the 1-based number that addPanel returned.
    m_panels.at(number - 1).text = text;
    update();
}

void StatusBar::setPanelFullText(int number, const QString &text)
{
    m_panels.at(number - 1).fullText = text;
}

bool StatusBar::partRect(int part, QRect &rect) const
{
    if (part < 0 || part >= panelCount())
        return false;
    int x = 0;
    // Each panel starts after the earlier ones and a 2-pixel gap after each. With panels 100 and
    // 50 pixels wide, part 2 starts at x = 154.
    for (int i = 0; i < part; ++i)
        x += toPixels(m_panels[i].width) + kPanelGap;
    rect = QRect(QPoint(x, kPanelGap), QPoint(x + toPixels(m_panels[part].width) - 1, height() - 1));
    return true;
}

QString StatusBar::dateText()
{
    return QLocale(QLocale::Dutch, QLocale::Netherlands).toString(QDate::currentDate(), QStringLiteral("d-M-yyyy"));
}

QString StatusBar::timeText()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

void StatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setFont(font());
    for (int part = 0; part < panelCount(); ++part) {
        QRect r;
        partRect(part, r);
        // A sunken panel edge.
        p.setPen(QColor(128, 128, 128));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor(255, 255, 255));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const Panel &panel = m_panels[part];
        const QString text = panel.kind == PanelKind::Date   ? dateText()
                             : panel.kind == PanelKind::Time ? timeText()
                                                             : panel.text;
        p.setPen(palette().color(QPalette::WindowText));
        p.save();
        // The clip keeps long text off the edge lines.
        p.setClipRect(r.adjusted(2, 1, -1, -1));
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        p.restore();
    }
}

void StatusBar::scheduleClockUpdate()
{
    const QTime now = QTime::currentTime();
    // At 12:34:45.300 this gives 14700 ms. The extra 5 ms makes the repaint land after the minute
    // has turned.
    const int msToNextMinute = 60000 - (now.second() * 1000 + now.msec());
    m_clock.start(msToNextMinute + 5);
}

void StatusBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    scheduleClockUpdate();
}

void StatusBar::hideEvent(QHideEvent *event)
{
    m_clock.stop();
    QWidget::hideEvent(event);
}

void setParentWindow(QWidget *child, QWidget *parent)
{
    // Visibility and geometry are read before setParent, because setParent hides the widget.
    const bool visible = child->isVisibleTo(child->parentWidget());
    const QRect geometry = child->geometry();
    child->setParent(parent);
    child->setGeometry(geometry);
    child->setVisible(visible);
    child->raise();
}

}  // namespace tobbelwerk
