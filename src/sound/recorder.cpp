#include "recorder.h"

#include <QtEndian>

#include <cmath>

namespace tobbelwerk {

namespace {

// A recording is cut into pieces this long; a piece is heard when its level
// (root mean square, without the microphone's constant offset) reaches
// kHeardLevel, about -41 dB below full scale: well above the hiss of a quiet
// room, well below a word said at arm's length.
constexpr int kPieceMilliseconds = 10;
constexpr double kHeardLevel = 300.0;
// Quiet kept before the first and after the last piece heard, so that soft
// beginnings and endings ("f", "s") are not cut off.
constexpr int kMarginMilliseconds = 150;

constexpr int kLongestRecordingMilliseconds = 10000;

}  // namespace

Recorder::Recorder(QObject *parent) : QObject(parent) {}

void Recorder::lookForMicrophone()
{
    probe();
}

bool Recorder::start(int milliseconds)
{
    if (m_microphone != Microphone::Found || m_recording || milliseconds <= 0
        || milliseconds > kLongestRecordingMilliseconds)
        return false;
    m_recording = true;
    m_stopping = false;
    begin(++m_take, milliseconds);
    return true;
}

void Recorder::stop()
{
    if (!m_recording || m_stopping)
        return;
    m_stopping = true;
    end(m_take);
}

void Recorder::cancel()
{
    if (!m_recording)
        return;
    m_recording = false;
    if (!m_stopping)
        end(m_take);
    m_stopping = false;
    // Whatever the device still sends for this take is dropped: a new take
    // number is handed out with the next start(), and delivered() compares.
}

void Recorder::probed(bool found)
{
    const Microphone now = found ? Microphone::Found : Microphone::Missing;
    if (now == m_microphone)
        return;
    m_microphone = now;
    emit microphoneChanged(now);
}

void Recorder::delivered(quint64 take, const Clip &clip, const QString &reason)
{
    if (!m_recording || take != m_take)
        return;
    m_recording = false;
    m_stopping = false;
    if (reason.isEmpty())
        emit recorded(clip);
    else
        emit failed(reason);
}

Clip withoutSilence(const Clip &clip)
{
    const qsizetype count = clip.sampleCount();
    if (clip.isEmpty() || count == 0)
        return {};
    const auto sample = [data = clip.samples.constData()](qsizetype i) {
        return double(qFromLittleEndian<qint16>(data + 2 * i));
    };
    double offset = 0.0;
    for (qsizetype i = 0; i < count; ++i)
        offset += sample(i);
    offset /= double(count);

    const qsizetype piece = std::max<qsizetype>(1, qsizetype(clip.sampleRate) * kPieceMilliseconds / 1000);
    qsizetype first = -1;  // the first sample of the first piece heard
    qsizetype last = -1;   // one past the last sample of the last piece heard
    for (qsizetype at = 0; at < count; at += piece) {
        const qsizetype end = std::min(count, at + piece);
        double energy = 0.0;
        for (qsizetype i = at; i < end; ++i) {
            const double v = sample(i) - offset;
            energy += v * v;
        }
        if (std::sqrt(energy / double(end - at)) < kHeardLevel)
            continue;
        if (first < 0)
            first = at;
        last = end;
    }
    if (first < 0)
        return {};
    const qsizetype margin = qsizetype(clip.sampleRate) * kMarginMilliseconds / 1000;
    first = std::max<qsizetype>(0, first - margin);
    last = std::min(count, last + margin);
    Clip kept = clip;
    kept.samples = clip.samples.mid(2 * first, 2 * (last - first));
    return kept;
}

}  // namespace tobbelwerk
