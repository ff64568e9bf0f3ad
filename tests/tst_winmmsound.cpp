// The Windows player and microphone against WinMM itself. They need an
// output and an input device; under wine an ALSA "null" device gives both
// (it takes every sample and records silence), which is enough to show the
// samples reaching waveOut in 10 ms pieces and coming back from waveIn.
// Beside them, the program's voice as installed on Windows.

#include "sound/winmmrecorder.h"
#include "sound/voice.h"
#include "sound/winmmspeaker.h"

#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

using namespace tobbelwerk;

namespace {

constexpr int kRate = 16000;

// A tone of `milliseconds`; no sample is zero, so a lost piece cannot hide.
Clip tone(int milliseconds, int rate = kRate)
{
    const qsizetype count = qsizetype(rate) * milliseconds / 1000;
    QByteArray samples(2 * count, '\0');
    for (qsizetype i = 0; i < count; ++i)
        qToLittleEndian<qint16>(qint16(i % 40 < 20 ? 8000 : -8000), samples.data() + 2 * i);
    return Clip{QStringLiteral("toon"), samples, rate};
}

qint64 pieceBytes(int rate)
{
    return qint64(rate) * 10 / 1000 * 2;
}

// The number of 10 ms pieces a clip of `bytes` is written in.
int piecesOf(qint64 bytes, int rate)
{
    return int((bytes + pieceBytes(rate) - 1) / pieceBytes(rate));
}

// A device number no machine has.
constexpr unsigned kNoDevice = 4000;

}  // namespace

class TestWinmmSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(waveOutGetNumDevs() > 0 && waveInGetNumDevs() > 0,
                 "no sound device: under wine run with HOME=tests/sound/null-alsa (an ALSA null device)");
    }

    // Every sample of a clip reaches waveOut, in pieces of at most 10 ms, at
    // the clip's own rate; afterwards the device is let go.
    void playsWholeClip_data()
    {
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<int>("rate");
        QTest::newRow("word") << 700 << kRate;
        QTest::newRow("recording's rate") << 300 << WinmmRecorder::kSampleRate;
        QTest::newRow("shorter than a piece") << 4 << kRate;
        QTest::newRow("longer than the queue") << 2000 << kRate;
    }
    void playsWholeClip()
    {
        QFETCH(int, milliseconds);
        QFETCH(int, rate);
        const Clip clip = tone(milliseconds, rate);
        WinmmSpeaker speaker;
        QCOMPARE(speaker.traffic().opens, 0);  // nothing opened before the first clip
        speaker.say(clip);
        QVERIFY(speaker.waitUntilSilent(10000));
        const WinmmSpeaker::Traffic t = speaker.traffic();
        QCOMPARE(t.bytesWritten, clip.samples.size());
        QCOMPARE(t.lastClipBytes, clip.samples.size());
        QCOMPARE(t.piecesWritten, piecesOf(clip.samples.size(), rate));
        QVERIFY(t.largestPiece <= pieceBytes(rate));
        QCOMPARE(t.clipsFinished, 1);
        QCOMPARE(t.clipsCut, 0);
        QCOMPARE(t.opens, 1);
        QVERIFY(!t.deviceOpen);
        QVERIFY(t.lastStartMicroseconds >= 0);
    }

    // A new clip cuts off the one sounding: the rest of the first never
    // reaches the device, the second does whole; one after the other at the
    // same rate they share the device.
    void newClipCutsIn()
    {
        const Clip longClip = tone(3000);
        const Clip next = tone(200);
        WinmmSpeaker speaker;
        speaker.say(longClip);
        QTRY_VERIFY_WITH_TIMEOUT(speaker.traffic().piecesWritten > 0, 5000);
        speaker.say(next);
        QVERIFY(speaker.waitUntilSilent(10000));
        const WinmmSpeaker::Traffic t = speaker.traffic();
        QCOMPARE(t.clipsCut, 1);
        QCOMPARE(t.clipsFinished, 1);
        QCOMPARE(t.lastClipBytes, next.samples.size());
        QVERIFY2(t.bytesWritten < longClip.samples.size() + next.samples.size(),
                 qPrintable(QString::number(t.bytesWritten)));
        QCOMPARE(t.opens, 1);
        QVERIFY(!t.deviceOpen);
    }

    // Muting silences the clip sounding at once; nothing more is written.
    void muteStops()
    {
        const Clip longClip = tone(5000);
        WinmmSpeaker speaker;
        speaker.say(longClip);
        QTRY_VERIFY_WITH_TIMEOUT(speaker.traffic().piecesWritten > 0, 5000);
        speaker.setMuted(true);
        QVERIFY(speaker.waitUntilSilent(2000));
        const WinmmSpeaker::Traffic t = speaker.traffic();
        QCOMPARE(t.clipsCut, 1);
        QVERIFY(t.bytesWritten < longClip.samples.size());
        QVERIFY(!t.deviceOpen);
        speaker.say(longClip);  // muted: nothing happens
        QVERIFY(speaker.waitUntilSilent(2000));
        QCOMPARE(speaker.traffic().bytesWritten, t.bytesWritten);
    }

    // Without the device the player stays silent, never waits, and tries
    // again with the next clip.
    void missingDevice()
    {
        WinmmSpeaker speaker(kNoDevice);
        speaker.say(tone(500));
        QVERIFY(speaker.waitUntilSilent(5000));
        speaker.say(tone(500));
        QVERIFY(speaker.waitUntilSilent(5000));
        const WinmmSpeaker::Traffic t = speaker.traffic();
        QCOMPARE(t.failedOpens, 2);
        QCOMPARE(t.opens, 0);
        QCOMPARE(t.bytesWritten, 0);
    }

    // A player that is still speaking when it goes away ends at once.
    void endsWhileSpeaking()
    {
        auto speaker = std::make_unique<WinmmSpeaker>();
        speaker->say(tone(5000));
        QTRY_VERIFY_WITH_TIMEOUT(speaker->traffic().piecesWritten > 0, 5000);
        QElapsedTimer timer;
        timer.start();
        speaker.reset();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    }

    void findsMicrophone()
    {
        WinmmRecorder recorder;
        QSignalSpy changed(&recorder, &Recorder::microphoneChanged);
        recorder.lookForMicrophone();
        QVERIFY(changed.wait(5000));
        QCOMPARE(recorder.microphone(), Recorder::Microphone::Found);

        WinmmRecorder none(kNoDevice, nullptr);
        QSignalSpy noneChanged(&none, &Recorder::microphoneChanged);
        none.lookForMicrophone();
        QVERIFY(noneChanged.wait(5000));
        QCOMPARE(none.microphone(), Recorder::Microphone::Missing);
        QVERIFY(!none.start(500));
    }

    // A recording comes back from waveIn whole, at the recorder's rate, or
    // shorter when stopped; a cancelled one not at all; the next one works.
    void records()
    {
        WinmmRecorder recorder;
        QSignalSpy changed(&recorder, &Recorder::microphoneChanged);
        recorder.lookForMicrophone();
        QVERIFY(changed.wait(5000));
        QSignalSpy recorded(&recorder, &Recorder::recorded);
        QSignalSpy failed(&recorder, &Recorder::failed);

        QVERIFY(recorder.start(500));
        QVERIFY(!recorder.start(500));  // one at a time
        QVERIFY(recorded.wait(10000));
        Clip clip = recorded.takeFirst().at(0).value<Clip>();
        QCOMPARE(clip.sampleRate, WinmmRecorder::kSampleRate);
        QCOMPARE(clip.sampleCount(), qsizetype(WinmmRecorder::kSampleRate) / 2);
        QVERIFY(!recorder.isRecording());

        QVERIFY(recorder.start(10000));
        QTest::qWait(300);
        recorder.stop();
        QVERIFY(recorded.wait(5000));
        clip = recorded.takeFirst().at(0).value<Clip>();
        QVERIFY2(clip.sampleCount() < qsizetype(WinmmRecorder::kSampleRate) * 10,
                 qPrintable(QString::number(clip.sampleCount())));

        QVERIFY(recorder.start(300));
        recorder.cancel();
        QVERIFY(recorder.start(200));
        QVERIFY(recorded.wait(5000));
        QTest::qWait(500);  // nothing more comes for the cancelled take
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.takeFirst().at(0).value<Clip>().sampleCount(), qsizetype(WinmmRecorder::kSampleRate) / 5);
        QCOMPARE(failed.size(), 0);
    }

    // The voice installed beside the program speaks a teacher's word as on
    // Linux (the same samples, finished alike), through a file that is gone
    // afterwards.
    void voiceBesideProgram()
    {
        if (shippedEspeak(QCoreApplication::applicationDirPath()).program.isEmpty())
            QSKIP("no espeak-ng beside the test (packaging/windows/build-espeak.sh puts it in espeak-ng/)");
        QVERIFY(canSynthesise());
        const QDir temp = QDir::temp();
        const QStringList pattern{QStringLiteral("tobbelwerk-stem-*")};
        const qsizetype before = temp.entryList(pattern, QDir::Files).size();
        const Clip clip = synthesiseWord(QStringLiteral("boerderij"));
        QVERIFY2(clip.seconds() > 0.5 && clip.seconds() < 3.0, qPrintable(QString::number(clip.seconds())));
        int peak = 0;
        for (qsizetype i = 0; i < clip.sampleCount(); ++i)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(clip.samples.constData() + 2 * i))));
        QVERIFY2(std::abs(peak - 29204) <= 1, qPrintable(QString::number(peak)));
        QCOMPARE(temp.entryList(pattern, QDir::Files).size(), before);
        QVERIFY(synthesiseWord(QStringLiteral("-w")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWinmmSound)
#include "tst_winmmsound.moc"
