#include "voice.h"

#include "builtinclips.h"

#include "voicesettings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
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

QString espeakProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

qint16 sampleAt(const QByteArray &samples, qsizetype i)
{
    return qFromLittleEndian<qint16>(samples.constData() + 2 * i);
}

}  // namespace

bool canSynthesise()
{
    return !espeakProgram().isEmpty();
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
    const QString program = espeakProgram();
    if (program.isEmpty())
        return {};
    QStringList arguments;
    for (const char *argument : voicesettings::kArguments)
        arguments << QString::fromLatin1(argument);
    arguments << QStringLiteral("--stdout") << word;

    QProcess espeak;
    espeak.setProcessChannelMode(QProcess::SeparateChannels);
    espeak.setStandardInputFile(QProcess::nullDevice());
    espeak.setStandardErrorFile(QProcess::nullDevice());
    espeak.start(program, arguments, QIODevice::ReadOnly);
    // QProcess keeps reading espeak-ng's output while it waits.
    if (!espeak.waitForFinished(timeoutMs)) {
        espeak.kill();
        espeak.waitForFinished(1000);
        return {};
    }
    const QByteArray wav = espeak.readAllStandardOutput();
    if (wav.size() > kMaxOutputBytes)
        return {};
    if (espeak.exitStatus() != QProcess::NormalExit || espeak.exitCode() != 0)
        return {};
    return finishVoice(clipFromWav(wav, QStringLiteral("voice/") + word));
}

Clip programVoice(const QString &word)
{
    const Clip builtIn = builtInClip(wordClipKey(word));
    return builtIn.isEmpty() ? synthesiseWord(word) : builtIn;
}

}  // namespace tobbelwerk
