#include "voice.h"

#include "builtinclips.h"

#include "voicesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tobbelwerk {

namespace {

// As the build's sox finishes the built-in clips: silence below -55 dBFS is
// trimmed from both ends, the last 15 ms fade out along half a sine (held
// sounds such as "v" otherwise end in a click), the loudest sample lands at
// -1 dBFS.
constexpr double kSilenceDb = -55.0;
constexpr double kFadeSeconds = 0.015;
constexpr double kPeakDb = -1.0;
// espeak-ng says a word of 20 letters in about two seconds (some 90 KB);
// anything far beyond that is not a word.
constexpr qsizetype kMaxOutputBytes = 4 * 1024 * 1024;

// How espeak-ng is started here: on Windows the copy installed with the
// program comes first (it may be the only one); elsewhere, and failing that,
// the one on the PATH.
EspeakCommand espeakCommand()
{
#ifdef Q_OS_WIN
    if (QCoreApplication::instance()) {
        EspeakCommand shipped = shippedEspeak(QCoreApplication::applicationDirPath());
        if (!shipped.program.isEmpty())
            return shipped;
    }
#endif
    return {QStandardPaths::findExecutable(QStringLiteral("espeak-ng")), {}};
}

// Runs espeak-ng and gives what it wrote: the WAV file, or nothing when it
// failed, took too long or wrote far too much.
QByteArray runEspeak(const EspeakCommand &command, const QStringList &voice, const QString &word, int timeoutMs)
{
    QStringList arguments = command.arguments + voice;
#ifdef Q_OS_WIN
    // A Windows build of espeak-ng may leave its standard output a text
    // stream, which turns every byte 10 of the samples into 13 10; a file
    // is right whichever build is installed.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tobbelwerk-stem-XXXXXX.wav"));
    if (!file.open())
        return {};
    file.close();
    arguments << QStringLiteral("-w") << QDir::toNativeSeparators(file.fileName());
#else
    arguments << QStringLiteral("--stdout");
#endif
    arguments << word;

    QProcess espeak;
    espeak.setProcessChannelMode(QProcess::SeparateChannels);
    espeak.setStandardInputFile(QProcess::nullDevice());
    espeak.setStandardErrorFile(QProcess::nullDevice());
    espeak.start(command.program, arguments, QIODevice::ReadOnly);
    // QProcess keeps reading espeak-ng's output while it waits.
    if (!espeak.waitForFinished(timeoutMs)) {
        espeak.kill();
        espeak.waitForFinished(1000);
        return {};
    }
    if (espeak.exitStatus() != QProcess::NormalExit || espeak.exitCode() != 0)
        return {};
#ifdef Q_OS_WIN
    if (!file.open() || file.size() > kMaxOutputBytes)
        return {};
    return file.readAll();
#else
    QByteArray wav = espeak.readAllStandardOutput();
    if (wav.size() > kMaxOutputBytes)
        return {};
    return wav;
#endif
}

qint16 sampleAt(const QByteArray &samples, qsizetype i)
{
    return qFromLittleEndian<qint16>(samples.constData() + 2 * i);
}

}  // namespace

EspeakCommand shippedEspeak(const QString &programFolder)
{
    if (programFolder.isEmpty())
        return {};
    const QString folder = programFolder + QStringLiteral("/espeak-ng");
    const QFileInfo program(folder + QStringLiteral("/espeak-ng.exe"));
    const QFileInfo phonemes(folder + QStringLiteral("/espeak-ng-data/phontab"));
    if (!program.isFile() || !phonemes.isFile())
        return {};
    return {program.absoluteFilePath(), {QStringLiteral("--path=") + QDir::toNativeSeparators(folder)}};
}

bool canSynthesise()
{
    return !espeakCommand().program.isEmpty();
}

Clip finishVoice(const Clip &raw)
{
    if (raw.isEmpty())
        return {};
    const qsizetype count = raw.sampleCount();
    const double threshold = 32768.0 * std::pow(10.0, kSilenceDb / 20.0);
    qsizetype first = 0;
    while (first < count && std::abs(int(sampleAt(raw.samples, first))) <= threshold)
        ++first;
    if (first == count)
        return {};  // nothing but silence
    qsizetype last = count - 1;
    while (std::abs(int(sampleAt(raw.samples, last))) <= threshold)
        --last;

    const qsizetype length = last - first + 1;
    int peak = 1;
    for (qsizetype i = first; i <= last; ++i)
        peak = std::max(peak, std::abs(int(sampleAt(raw.samples, i))));
    const double gain = 32767.0 * std::pow(10.0, kPeakDb / 20.0) / peak;
    const qsizetype fade = std::min<qsizetype>(length, qsizetype(std::lround(kFadeSeconds * raw.sampleRate)));
    const qsizetype lead = qsizetype(std::lround(voicesettings::kLeadSeconds * raw.sampleRate));
    const qsizetype tail = qsizetype(std::lround(voicesettings::kTailSeconds * raw.sampleRate));

    Clip clip{raw.name, QByteArray(2 * (lead + length + tail), '\0'), raw.sampleRate};
    for (qsizetype i = 0; i < length; ++i) {
        double value = sampleAt(raw.samples, first + i) * gain;
        const qsizetype left = length - i;  // samples to the end, this one included
        if (left <= fade)
            value *= std::sin(std::numbers::pi / 2.0 * double(left - 1) / double(fade));
        const auto sample = static_cast<qint16>(std::clamp(std::lround(value), -32768L, 32767L));
        qToLittleEndian<qint16>(sample, clip.samples.data() + 2 * (lead + i));
    }
    return clip;
}

Clip synthesiseWord(const QString &word, int timeoutMs)
{
    // The word becomes an argument of espeak-ng, never part of a command
    // line, and still only plain words are passed: espeak-ng reads more than
    // words (options after "-", phonemes between [[ ]]).
    static const QRegularExpression plainWord(QStringLiteral("^[a-z]{1,40}$"));
    if (!plainWord.match(word).hasMatch())
        return {};
    const EspeakCommand command = espeakCommand();
    if (command.program.isEmpty())
        return {};
    QStringList voice;
    for (const char *argument : voicesettings::kArguments)
        voice << QString::fromLatin1(argument);
    const QByteArray wav = runEspeak(command, voice, word, timeoutMs);
    if (wav.isEmpty())
        return {};
    return finishVoice(clipFromWav(wav, QStringLiteral("voice/") + word));
}

Clip programVoice(const QString &word)
{
    const Clip builtIn = builtInClip(wordClipKey(word));
    return builtIn.isEmpty() ? synthesiseWord(word) : builtIn;
}

}  // namespace tobbelwerk
