#pragma once
// The closing credits screen frminfo, the way out of the program: who made
// it, a notice that it is free, and a status bar whose first panel scrolls
// its text to the left while a progress bar laid over the second panel
// fills. A timer ticks every 75 ms; after 150 ticks the bar is full, and the
// 151st tick puts the bar back, hides the screen and ends the program,
// about 11.3 seconds after the screen was first shown. Nothing stops or
// restarts the countdown once it runs.

#include "platform/controls.h"
#include "platform/screen.h"
#include "platform/statusbar.h"

#include <QFrame>
#include <QProgressBar>
#include <QTimer>

namespace tobbelwerk {

class Navigator;

class CreditsScreen : public Screen
{
    Q_OBJECT
public:
    // clientArea: the main frame's client area, inside which the screen lies.
    CreditsScreen(Navigator &navigator, QWidget *clientArea);

    // Ticks of Timer1 so far, 0..150; 0 again once the program ends.
    int tickCount() const { return m_tickCount; }

    // One tick of Timer1: the marquee moves by one character, the progress
    // bar by one step; the 151st tick ends the program.
    void Timer1_Timer();

    // The width of one space in the screen's own font, in twips: the unit in
    // which the marquee counts how many spaces fill panel 1.
    double spaceWidthTwips() const;

    // Controls, by their design names.
    StatusBar *StatusBar1() const { return m_statusBar; }
    QProgressBar *ProgressBar1() const { return m_progressBar; }
    const QTimer &Timer1() const { return m_timer; }
    QFrame *Frame1() const { return m_frame1; }
    QLabel *lblgeld() const { return m_lblgeld; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void buildControls();
    // True: lays the progress bar exactly over status-bar panel 2, shown and
    // at 0. False: puts it back on the screen, hidden.
    void DockProgressBar(bool dock);

    Navigator &m_navigator;
    qint32 m_tickCount = 0;
    QTimer m_timer;
    QFrame *m_frame1 = nullptr;
    QLabel *m_lblgeld = nullptr;
    QProgressBar *m_progressBar = nullptr;
    StatusBar *m_statusBar = nullptr;
};

}  // namespace tobbelwerk
