#pragma once
// A speaker for tests: it plays nothing and keeps a record of what it was
// asked, with a clock the test moves on by hand, so "what is sounding now"
// follows the same rule as a real player: a clip sounds for its length
// unless a newer one or a stop cuts it off.

#include "speaker.h"

#include <QList>

namespace tobbelwerk {

class FakeSpeaker final : public Speaker
{
public:
    // Every clip that started, oldest first.
    const QList<Clip> &played() const { return m_played; }
    QStringList playedNames() const;
    void clear();

    // Moves the fake clock on.
    void advance(double seconds) { m_now += seconds; }

    // The clip sounding at the fake clock's time, or an empty clip.
    Clip sounding() const;

protected:
    void play(const Clip &clip) override;
    void stop() override;

private:
    QList<Clip> m_played;
    double m_now = 0.0;
    double m_started = 0.0;
    bool m_stopped = true;
};

}  // namespace tobbelwerk
