/*
 * Keeps every played clip and the fake time it began; sounding() gives the last clip only when it
 * was not stopped and its length has not yet passed.
 */
#include "fakespeaker.h"

namespace tobbelwerk {

QStringList FakeSpeaker::playedNames() const
{
    QStringList names;
    for (const Clip &clip : m_played)
        names << clip.name;
    return names;
}

void FakeSpeaker::clear()
{
    m_played.clear();
    m_stopped = true;
}

Clip FakeSpeaker::sounding() const
{
    if (m_stopped || m_played.isEmpty())
        return {};
    const Clip &last = m_played.constLast();
    // Started at 1.0 and now 2.5: a 2-second clip still sounds, since 1.5 < 2.
    return m_now - m_started < last.seconds() ? last : Clip{};
}

void FakeSpeaker::play(const Clip &clip)
{
    m_played << clip;
    m_started = m_now;
    m_stopped = false;
}

void FakeSpeaker::stop()
{
    m_stopped = true;
}

}  // namespace tobbelwerk
