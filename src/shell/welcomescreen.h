#pragma once
// The welcome screen frmmecenaat1: the first thing the child sees, inside
// the main frame. A few lines about the program and its pictures stand
// around one large picture button, "Klik hier en start !", which leads to
// the theme chooser (with a class: to "Wie ben jij?"). It is shown once per
// run.

#include "platform/controls.h"
#include "platform/screen.h"

#include <QFrame>

#include <array>

namespace tobbelwerk {

class Navigator;

class WelcomeScreen : public Screen
{
    Q_OBJECT
public:
    // clientArea: the main frame's client area, inside which the screen lies.
    WelcomeScreen(Navigator &navigator, QWidget *clientArea);

    // The start button.
    void cmdkombinnen_Click();

    // Controls, by their design names. Frame1 is a control array whose only
    // element has index 1; Image1 has the elements 0 to 3.
    QFrame *Frame1(int index) const { return index == 1 ? m_frame1 : nullptr; }
    PictureButton *cmdkombinnen() const { return m_cmdkombinnen; }
    PictureBox *Image1(int index) const { return m_image1.at(index); }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void buildControls();

    Navigator &m_navigator;
    QFrame *m_frame1 = nullptr;
    PictureButton *m_cmdkombinnen = nullptr;
    std::array<PictureBox *, 4> m_image1{};
};

}  // namespace tobbelwerk
