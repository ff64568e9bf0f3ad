#pragma once
// The microphone, as the theme editor uses it to record a teacher saying a
// word. Looking for a microphone and recording both happen away from the
// caller's thread; the answers come back as signals on the recorder's own
// (the GUI) thread, so the window never waits for the sound server.
//
// One recording at a time. A recording ends by itself after the length it
// was started with, or earlier with stop() (what was heard so far comes
// back) or cancel() (nothing comes back). PulseRecorder is the real one,
// FakeRecorder the one for tests.

#include "clip.h"

#include <QObject>

namespace tobbelwerk {

class Recorder : public QObject
{
    Q_OBJECT
public:
    enum class Microphone {
        Unknown,  // not looked for yet, or the answer is on its way
        Found,    // a capture source that is not just the monitor of an output
        Missing,  // no sound server, no library, or nothing to record from
    };
    Q_ENUM(Microphone)

    explicit Recorder(QObject *parent = nullptr);

    // Looks (again) for a microphone; microphoneChanged() gives the answer.
    void lookForMicrophone();
    Microphone microphone() const { return m_microphone; }

    // Starts recording at most `milliseconds` (1..10000). False, and nothing
    // starts, when no microphone was found or a recording is under way.
    bool start(int milliseconds);
    // From start() until recorded() or failed(), or cancel().
    bool isRecording() const { return m_recording; }
    // Ends the recording early; what was heard so far comes with recorded().
    void stop();
    // Ends the recording and throws it away: neither recorded() nor failed()
    // follows.
    void cancel();

signals:
    void microphoneChanged(tobbelwerk::Recorder::Microphone microphone);
    // A recording ended: 16-bit mono samples, as heard, silence included.
    void recorded(const tobbelwerk::Clip &clip);
    // A recording could not be made; a Dutch reason.
    void failed(const QString &reason);

protected:
    // The device's part. probe() answers, later, with probed() on this
    // object's thread. begin() starts recording take `take` and answers with
    // delivered(); end() asks take `take` to end now (its answer, if any,
    // still comes through delivered() and is dropped when it was cancelled).
    virtual void probe() = 0;
    virtual void begin(quint64 take, int milliseconds) = 0;
    virtual void end(quint64 take) = 0;

    void probed(bool found);
    // `reason` empty: the take was recorded into `clip`.
    void delivered(quint64 take, const Clip &clip, const QString &reason);

private:
    Microphone m_microphone = Microphone::Unknown;
    bool m_recording = false;
    bool m_stopping = false;
    quint64 m_take = 0;  // the latest take started
};

// The part of a recording in which something is heard, with a short margin
// of quiet on either side; an empty clip when the whole recording is silent
// (a microphone that is off, or a teacher who said nothing).
Clip withoutSilence(const Clip &clip);

}  // namespace tobbelwerk
