#pragma once
// What the screens ask of the program around them. The main frame owns every
// screen and implements this: a screen reaches another screen, the frame's
// Enabled flag and the end of the program only through here, so screens do
// not reach into each other.

#include "themes/theme.h"

namespace tobbelwerk {

class Screen;

class Navigator
{
public:
    virtual ~Navigator() = default;

    // The frame's Enabled flag: while false the frame, its menu and the
    // screens inside it take no input.
    virtual void setFrameEnabled(bool enabled) = 0;
    virtual bool isFrameEnabled() const = 0;

    // The screens, each created the first time it is asked for and then
    // kept for the rest of the run.
    virtual Screen &welcomeScreen() = 0;             // frmmecenaat1
    virtual Screen &themeChooser() = 0;              // frmSplash
    virtual Screen &creditsScreen() = 0;             // frminfo
    virtual Screen &exerciseScreen(ThemeId id) = 0;  // frmfamilie ... frmtuin
    // Where the welcome screen's start button leads: the theme chooser, or
    // with a class the screen where a child finds her own picture.
    virtual Screen &screenAfterWelcome() { return themeChooser(); }
    // Where the chooser's stop button leads: the closing credits, or with a
    // class "Wie ben jij?" for the next child (the one who played is done).
    virtual Screen &screenAfterChooser() { return creditsScreen(); }
    // Whether the exercise the theme buttons open has anything to play in
    // this theme (a choice of known sounds can leave a theme without a
    // word); a theme without is shown as not available.
    virtual bool exerciseAvailable(ThemeId) { return true; }

    // The frame's client area, parent of the inner screens.
    virtual QWidget *clientArea() = 0;

    // Ends the program at once: every screen closes, no further handler runs.
    virtual void endProgram() = 0;
};

}  // namespace tobbelwerk
