/*
 * Muting and empty clips are filtered here, before the player's play() or stop() is reached.
 */
#include "speaker.h"

namespace tobbelwerk {

void Speaker::say(const Clip &clip)
{
    if (m_muted || clip.isEmpty())
        return;
    play(clip);
}

void Speaker::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    if (muted)
        stop();
}

Speaker &silentSpeaker()
{
    class Silent final : public Speaker
    {
    protected:
        void play(const Clip &) override {}
        void stop() override {}
    };
    // One function-local static instance, shared by every caller.
    static Silent silent;
    return silent;
}

}  // namespace tobbelwerk
