#pragma once
// Stands in for the main frame where a test drives one screen alone: it
// keeps the frame's Enabled flag and answers every request for another
// screen with one hidden stand-in window.

#include "platform/navigator.h"
#include "platform/screen.h"

namespace tobbelwerk::testing {

class StubNavigator : public Navigator
{
public:
    void setFrameEnabled(bool enabled) override { frameEnabled = enabled; }
    bool isFrameEnabled() const override { return frameEnabled; }
    Screen &welcomeScreen() override { return other; }
    Screen &themeChooser() override { return other; }
    Screen &creditsScreen() override { return other; }
    Screen &exerciseScreen(ThemeId) override { return other; }
    QWidget *clientArea() override { return nullptr; }
    void endProgram() override {}

    bool frameEnabled = false;
    Screen other{Screen::Kind::TopLevel, 1500, 1500};
};

}  // namespace tobbelwerk::testing
