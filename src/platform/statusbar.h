#pragma once
// A status bar with typed panels (text, date, time) laid out left to right
// at their widths in twips, and what a screen needs to lay another control
// exactly over one panel: the rectangle of a panel, and giving a widget a
// new parent window.

#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace tobbelwerk {

class StatusBar : public QWidget
{
    Q_OBJECT
public:
    enum class PanelKind { Text, Date, Time };

    struct Panel {
        PanelKind kind = PanelKind::Text;
        double width = 0;  // twips
        QString text;      // what the panel shows (text panels)
        QString fullText;  // a second text value the owner may keep with the panel
    };

    explicit StatusBar(QWidget *parent = nullptr);

    // Adds a panel at the right end; returns its number (1 for the first).
    int addPanel(PanelKind kind, double widthTwips, const QString &text = {});
    int panelCount() const { return static_cast<int>(m_panels.size()); }

    // Panels are numbered from 1, as the screens name them.
    const Panel &panel(int number) const { return m_panels.at(number - 1); }
    void setPanelText(int number, const QString &text);
    void setPanelFullText(int number, const QString &text);

    // The rectangle of the part with the zero-based index `part`, in pixels
    // relative to the status bar: where its text is drawn and where another
    // control may be laid to cover it. False, leaving `rect` as it is, when
    // there is no such part.
    bool partRect(int part, QRect &rect) const;

    // The text a date or time panel shows now.
    static QString dateText();
    static QString timeText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void scheduleClockUpdate();

    std::vector<Panel> m_panels;
    QTimer m_clock;  // wakes once a minute, on the minute, while shown
};

// Makes `parent` the parent window of `child`, keeping the child's position
// numbers (now read in the new parent) and its visibility.
void setParentWindow(QWidget *child, QWidget *parent);

}  // namespace tobbelwerk
