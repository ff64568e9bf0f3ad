#pragma once
// The theme editor's details of the theme as a whole: its name, its
// background colour (chosen, or the usual one) and whether the children find
// it on their theme chooser of this computer, which only a saved theme can.

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tobbelwerk {

class ThemeDocument;

class ThemeDetails : public QWidget
{
    Q_OBJECT
public:
    explicit ThemeDetails(ThemeDocument &document, QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    QCheckBox *chooserBox() const { return m_inChooser; }

    // How the teacher is told that a choice could not be kept.
    std::function<void(const QString &message)> tell;

    void setBackground(std::optional<QColor> colour);
    // False when the theme has no file yet or the choice could not be kept.
    bool setShownToChildren(bool shown);

    // The document changed: the name (a space being typed stays in the
    // box), the colour button's swatch and the chooser box follow it.
    void refresh();

signals:
    // The theme was put on the children's chooser or taken off it.
    void shownChanged();

private:
    void chooseColour();
    void refreshChooserBox();

    ThemeDocument &m_document;
    QLineEdit *m_name = nullptr;
    QPushButton *m_colour = nullptr;
    QCheckBox *m_inChooser = nullptr;
};

}  // namespace tobbelwerk
