#pragma once
// The theme chooser frmSplash, the program's hub inside the main frame: five
// picture buttons, one per theme, each opening that theme's exercise screen,
// and the exit button Command1 that leads to the closing credits screen and
// so to the end of the program.

#include "platform/controls.h"
#include "platform/screen.h"
#include "themes/theme.h"

#include <QFrame>
#include <QImage>
#include <QList>
#include <QPointer>

namespace tobbelwerk {

class Navigator;

// A teacher's theme as the chooser shows it: a picture button of its own
// below the five of the design.
struct ChooserTheme {
    QString key;     // handed back by ownThemeChosen(): the theme's file
    QString name;    // the button's caption, shown as plain text
    QImage picture;  // the picture of its first word
};

class ThemeChooser : public Screen
{
    Q_OBJECT
public:
    // clientArea: the main frame's client area, inside which the screen lies.
    ThemeChooser(Navigator &navigator, QWidget *clientArea);
    ~ThemeChooser() override;

    // The theme buttons; which exercise screen each one opens:
    //   cmdvervoer "familie" -> familie      cmdhuis "zee"       -> vakantie
    //   cmdtuin    "tuin"    -> tuin         cmdik   "lente"     -> lente en water
    //   cmdcarnaval "pasen"  -> Pasen
    void cmdvervoer_Click();
    void cmdhuis_Click();
    void cmdtuin_Click();
    void cmdik_Click();
    void cmdcarnaval_Click();
    // The exit button: on to the credits screen.
    void Command1_Click();

    // The teacher's themes the child may choose, in the order given; at most
    // kMaxOwnThemes are shown. With none the chooser is exactly the design's;
    // with some it grows downwards by a second white frame holding their
    // buttons, in rows of five on the columns of the design's grid.
    void setOwnThemes(const QList<ChooserTheme> &themes);
    static constexpr int kMaxOwnThemes = 15;
    QFrame *FrameEigen() const { return m_frameEigen; }
    const QList<PictureButton *> &ownThemeButtons() const { return m_ownButtons; }

    // Controls, by their design names.
    QFrame *Frame1() const { return m_frame1; }
    PictureButton *cmdvervoer() const { return m_cmdvervoer; }
    PictureButton *cmdhuis() const { return m_cmdhuis; }
    PictureButton *cmdtuin() const { return m_cmdtuin; }
    PictureButton *cmdik() const { return m_cmdik; }
    PictureButton *cmdcarnaval() const { return m_cmdcarnaval; }
    PictureButton *Command1() const { return m_command1; }
    PictureBox *imgLogo() const { return m_imgLogo; }

signals:
    // A teacher's theme button was pressed; the frame opens that theme.
    void ownThemeChosen(const QString &key);

protected:
    void Form_Load() override;

private:
    void buildControls();
    void openTheme(ThemeId id);

    Navigator &m_navigator;
    QFrame *m_frame1 = nullptr;
    PictureBox *m_imgLogo = nullptr;
    void markAvailableThemes();

    PictureButton *m_cmdvervoer = nullptr;
    PictureButton *m_cmdhuis = nullptr;
    PictureButton *m_cmdtuin = nullptr;
    PictureButton *m_cmdik = nullptr;
    PictureButton *m_cmdcarnaval = nullptr;
    PictureButton *m_command1 = nullptr;
    QFrame *m_frameEigen = nullptr;
    QList<PictureButton *> m_ownButtons;
    QList<ChooserTheme> m_ownThemes;
    QPointer<QWidget> m_focus;  // the control that gets the focus on activation
    QMetaObject::Connection m_focusTracking;
};

}  // namespace tobbelwerk
