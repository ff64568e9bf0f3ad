#pragma once
// A recorder for tests. Its microphone hears a clip the test hands it, on a
// clock the test moves on by hand: a recording holds what was heard from its
// start until stop(), or until its length has passed, when it ends by itself.
// Answers come back through the event loop, as a real recorder's do.

#include "recorder.h"

namespace tobbelwerk {

class FakeRecorder final : public Recorder
{
    Q_OBJECT
public:
    explicit FakeRecorder(bool microphone = true, QObject *parent = nullptr);

    // Whether the next look finds a microphone.
    void setMicrophone(bool present) { m_present = present; }
    // What the microphone hears, from the start of each recording; silence
    // after its end. Its rate is the rate of the recordings.
    void setHeard(const Clip &heard) { m_heard = heard; }
    // Makes the next recording fail with this reason.
    void failNext(const QString &reason) { m_failure = reason; }

    // Moves the fake clock on.
    void advance(int milliseconds);

    // How many recordings were started, and how many looks were made.
    int takes() const { return m_takes; }
    int looks() const { return m_looks; }

protected:
    void probe() override;
    void begin(quint64 take, int milliseconds) override;
    void end(quint64 take) override;

private:
    void finish(quint64 take, int milliseconds);

    bool m_present = true;
    Clip m_heard;
    QString m_failure;
    int m_takes = 0;
    int m_looks = 0;
    // The take under way (0: none), its length and how long it has run.
    quint64 m_take = 0;
    int m_length = 0;
    int m_elapsed = 0;
};

}  // namespace tobbelwerk
