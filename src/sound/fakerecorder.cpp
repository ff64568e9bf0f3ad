/*
 * Simulates a recorder: a take runs on a clock moved by advance(), ends at its length or on end(),
 * and delivers the heard clip fitted to that time through a queued call.
 */
#include "fakerecorder.h"

namespace tobbelwerk {

FakeRecorder::FakeRecorder(bool microphone, QObject *parent) : Recorder(parent), m_present(microphone)
{
    m_heard.name = QStringLiteral("fake/stilte");
    m_heard.sampleRate = 16000;
}

void FakeRecorder::advance(int milliseconds)
{
    if (!m_take)
        return;
    m_elapsed += milliseconds;
    if (m_elapsed >= m_length)
        finish(m_take, m_length);
}

void FakeRecorder::probe()
{
    ++m_looks;
    const bool found = m_present;
    QMetaObject::invokeMethod(
        this, [this, found] { probed(found); }, Qt::QueuedConnection);
}

void FakeRecorder::begin(quint64 take, int milliseconds)
{
    ++m_takes;
    m_take = take;
    m_length = milliseconds;
    m_elapsed = 0;
}

void FakeRecorder::end(quint64 take)
{
    // An end() for a take that is not the current one is ignored.
    if (take == m_take)
        finish(take, m_elapsed);
}

void FakeRecorder::finish(quint64 take, int milliseconds)
{
    m_take = 0;
    Clip clip = m_heard;
    clip.name = QStringLiteral("opname");
    // The length is in whole samples: 250 ms at 16000 Hz is 4000 samples, or 8000 bytes; past the
    // heard clip's end, silence fills in.
    const qsizetype bytes = 2 * (qsizetype(clip.sampleRate) * milliseconds / 1000);
    clip.samples = m_heard.samples.left(bytes);
    if (clip.samples.size() < bytes)
        clip.samples.append(QByteArray(bytes - clip.samples.size(), '\0'));
    // A failure set by failNext() is used up here, so only this take carries it.
    const QString reason = std::exchange(m_failure, QString());
    QMetaObject::invokeMethod(
        this, [this, take, clip, reason] { delivered(take, clip, reason); }, Qt::QueuedConnection);
}

}  // namespace tobbelwerk
