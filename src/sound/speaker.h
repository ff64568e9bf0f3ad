#pragma once
// What the screens speak through. A screen is handed a Speaker and asks it
// to say a clip; which player is behind it is the program's business (the
// main frame makes the real one, tests use FakeSpeaker). Playing never
// blocks the caller, and a new clip cuts off the one still sounding.

#include "clip.h"

namespace tobbelwerk {

class Speaker
{
public:
    virtual ~Speaker() = default;

    // Starts saying the clip at once, cutting off the one still sounding.
    // Does nothing while muted or for an empty clip.
    void say(const Clip &clip);

    // Muting also silences the clip still sounding.
    void setMuted(bool muted);
    bool isMuted() const { return m_muted; }

protected:
    // The player's part: start the clip now, replacing the current one.
    virtual void play(const Clip &clip) = 0;
    // The player's part: end the current clip now, if any.
    virtual void stop() = 0;

private:
    bool m_muted = false;
};

// A speaker that never makes a sound.
Speaker &silentSpeaker();

}  // namespace tobbelwerk
