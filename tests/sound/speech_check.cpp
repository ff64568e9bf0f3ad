// The real sound path, checked from outside the player.
//
//   speech_check play EXPECTED   drives an exercise screen of the real main
//                                frame (so the real player) through a round
//                                that speaks, then a Hakken tile and a
//                                Plakken round, and writes the clips the
//                                recording must hold, one line each, in order
//                                (alternatives separated by spaces; a key
//                                ending in "<" is a clip cut short by the next)
//   speech_check match RECORDING EXPECTED
//                                finds exactly those clips, in that order, in
//                                a recording of the sink (s16le, 16 kHz, mono)
//
// Matching: the recording is silent (zeros) between clips, so each clip is
// aligned by the onset of its first sound and then fine-aligned by
// cross-correlation, which must exceed 0.9. The clip is then subtracted;
// once all are, what is left of the whole recording must be below -30 dB of
// the clips' energy. Correlation alone would take "haag" for "haas"; the
// residual does not, and it also catches anything extra, such as the start
// of a clip that should have been cut off. A clip cut short must match from
// its start for at least 50 ms and end at least 100 ms before its own end.

#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "exercise/hakkenscreen.h"
#include "exercise/plakkenscreen.h"
#include "klanken/klanken.h"
#include "sound/pulsespeaker.h"
#include "sound/builtinclips.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTextStream>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace tobbelwerk;

namespace {

void waitForSilence(MainFrame &frame)
{
    auto *player = dynamic_cast<PulseSpeaker *>(&frame.speaker());
    if (!player || !player->waitUntilSilent(10000)) {
        std::fprintf(stderr, "speech_check: the player did not go quiet within 10 s\n");
        std::exit(1);
    }
    QTest::qWait(100);
}

int play(const QString &expectedPath)
{
    QStringList expected;
    MainFrame frame;
    frame.geluid()->setChecked(true);
    frame.speaker().setMuted(false);
    frame.klankenAction()->setChecked(true);
    auto &screen = static_cast<ExerciseScreen &>(frame.exerciseScreen(ThemeId::Pasen));
    screen.Show();
    screen.cmdCreate()->click();

    QElapsedTimer timer;
    timer.start();
    // The word button of "haas", then a click on its picture.
    screen.cmdkies()[14]->click();
    expected << QStringLiteral("word/haas");
    waitForSilence(frame);
    const QWidget *picture = screen.imgkijk(14);
    QTest::mouseClick(screen.client(), Qt::LeftButton, {}, picture->geometry().center());
    expected << QStringLiteral("word/haas");
    waitForSilence(frame);
    // A burst of letter keys: only the last is heard.
    for (QChar letter : QStringLiteral("haas"))
        screen.cmdCHR()[letter.unicode() - u'a']->click();
    expected << QStringLiteral("letter/s");
    waitForSilence(frame);
    // Right: one of the praise clips, then the word in its sounds and whole.
    screen.cmdcontrole()->click();
    expected << builtInClipKeys(QStringLiteral("praise")).join(u' ') << QStringLiteral("letter/h")
             << QStringLiteral("klank/aa") << QStringLiteral("letter/s") << QStringLiteral("word/haas");
    waitForSilence(frame);
    // Wrong: the answer box cleared, one letter, the check.
    screen.txttest_Click();
    screen.cmdCHR()[u'k' - u'a']->click();
    expected << QStringLiteral("letter/k");
    waitForSilence(frame);
    screen.cmdcontrole()->click();
    expected << retryClipKey();
    waitForSilence(frame);
    // The word asked again, and while it sounds a letter key: the letter cuts
    // the word off.
    QTest::mouseClick(screen.client(), Qt::LeftButton, {}, picture->geometry().center());
    QTest::qWait(200);
    screen.cmdCHR()[u'k' - u'a']->click();
    expected << QStringLiteral("word/haas<") << QStringLiteral("letter/k");
    waitForSilence(frame);
    screen.Hide();

    // Hakken: the screen says its first word as it is made; a tile says its
    // sound.
    frame.kindAction(QStringLiteral("hakken"))->setChecked(true);
    auto &hakken = static_cast<HakkenScreen &>(frame.exerciseScreen(ThemeId::Pasen));
    expected << wordClipKey(hakken.word());
    waitForSilence(frame);
    hakken.Show();
    hakken.tile(QStringLiteral("ui"))->click();
    expected << QStringLiteral("klank/ui");
    waitForSilence(frame);
    hakken.Hide();

    // Plakken: the sounds of "haas" apart, then the right picture and the
    // word whole.
    frame.kindAction(QStringLiteral("plakken"))->setChecked(true);
    auto &plakken = static_cast<PlakkenScreen &>(frame.exerciseScreen(ThemeId::Pasen));
    plakken.Show();
    for (const QString &sound : klanken::spokenSounds(plakken.units()))
        expected << soundClipKey(sound);
    waitForSilence(frame);
    plakken.showWord(14);
    expected << QStringLiteral("letter/h") << QStringLiteral("klank/aa") << QStringLiteral("letter/s");
    waitForSilence(frame);
    plakken.choices().at(plakken.rightChoice())->click();
    expected << QStringLiteral("word/haas");
    waitForSilence(frame);
    std::printf("speech_check: played %lld clips in %lld ms\n", static_cast<long long>(expected.size()),
                static_cast<long long>(timer.elapsed()));

    QFile out(expectedPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    out.write((expected.join(u'\n') + u'\n').toUtf8());
    return 0;
}

std::vector<double> samplesOf(const QByteArray &bytes)
{
    std::vector<double> samples(size_t(bytes.size() / 2));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    return samples;
}

double energy(const std::vector<double> &x, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to && i < x.size(); ++i)
        sum += x[i] * x[i];
    return sum;
}

size_t onset(const std::vector<double> &x, size_t from)
{
    for (size_t i = from; i < x.size(); ++i) {
        if (std::abs(x[i]) > 64)
            return i;
    }
    return x.size();
}

struct Match {
    bool found = false;
    size_t at = 0;
    double correlation = 0;
    double residualDb = 0;  // of the clip's own stretch, relative to the clip
};

// The best alignment of the clip at the recording's next sound after cursor,
// starting no earlier than `earliest`.
Match findClip(const std::vector<double> &rec, size_t cursor, const std::vector<double> &clip, size_t earliest)
{
    Match best;
    const size_t recOnset = onset(rec, cursor);
    const size_t clipOnset = onset(clip, 0);
    if (recOnset >= rec.size() || clipOnset >= clip.size() || recOnset < clipOnset)
        return best;
    const double clipEnergy = energy(clip, 0, clip.size());
    const long centre = long(recOnset - clipOnset);
    for (long shift = -40; shift <= 40; ++shift) {
        const long at = centre + shift;
        if (at < long(earliest) || size_t(at) + clip.size() > rec.size())
            continue;
        double dot = 0, e = 0, res = 0;
        for (size_t i = 0; i < clip.size(); ++i) {
            const double r = rec[size_t(at) + i];
            dot += r * clip[i];
            e += r * r;
            res += (r - clip[i]) * (r - clip[i]);
        }
        const double correlation = e > 0 ? dot / std::sqrt(e * clipEnergy) : 0;
        if (!best.found || correlation > best.correlation) {
            best = {true, size_t(at), correlation, 10 * std::log10(std::max(res, 1e-9) / clipEnergy)};
        }
    }
    return best;
}

// How much of a clip cut short the recording holds from `at` on: the samples
// up to the first 10 ms block that no longer follows the clip, then up to
// the first sample in that block that differs clearly.
size_t cutLength(const std::vector<double> &rec, size_t at, const std::vector<double> &clip)
{
    constexpr size_t kBlock = 160;
    size_t length = 0;
    while (length + kBlock <= clip.size() && at + length + kBlock <= rec.size()) {
        double res = 0, own = 0;
        for (size_t i = length; i < length + kBlock; ++i) {
            const double d = rec[at + i] - clip[i];
            res += d * d;
            own += clip[i] * clip[i];
        }
        if (res > 0.01 * own + kBlock * 64.0 * 64.0)
            break;
        length += kBlock;
    }
    while (length < clip.size() && at + length < rec.size() && std::abs(rec[at + length] - clip[length]) < 256)
        ++length;
    return length;
}

int match(const QString &recordingPath, const QString &expectedPath)
{
    QFile recording(recordingPath);
    QFile expectedFile(expectedPath);
    if (!recording.open(QIODevice::ReadOnly) || !expectedFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "speech_check: cannot read %s or %s\n", qPrintable(recordingPath),
                     qPrintable(expectedPath));
        return 1;
    }
    std::vector<double> rec = samplesOf(recording.readAll());
    const double recordedEnergy = energy(rec, 0, rec.size());
    std::printf("speech_check: %.2f s recorded\n", double(rec.size()) / 16000);
    double clipsEnergy = 0;
    size_t cursor = 0;
    // The clip after one cut short may begin (with its quiet lead-in) up to
    // 40 ms before the cut: the sink still plays the old stream's last piece
    // while the new one starts.
    size_t earliest = 0;
    int failures = 0;
    const QStringList lines = QString::fromUtf8(expectedFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Of the alternatives, the one that fits best.
        Match best;
        QString bestKey;
        std::vector<double> bestClip;
        const bool cutShort = line.endsWith(u'<');
        for (QString key : line.split(u' ', Qt::SkipEmptyParts)) {
            if (cutShort)
                key.chop(1);
            const Clip clip = builtInClip(key);
            if (clip.isEmpty() || clip.sampleRate != 16000) {
                std::printf("FAIL %s: no 16 kHz built-in clip\n", qPrintable(key));
                return 1;
            }
            std::vector<double> x = samplesOf(clip.samples);
            // A clip cut short is aligned on its first 50 ms.
            const Match m =
                findClip(rec, cursor, cutShort ? std::vector<double>(x.begin(), x.begin() + 800) : x, earliest);
            if (m.found && (!best.found || m.residualDb < best.residualDb)) {
                best = m;
                bestKey = key;
                bestClip = std::move(x);
            }
        }
        bool ok = best.found && best.correlation > 0.9 && best.residualDb < -30;
        if (ok && cutShort) {
            const size_t heard = cutLength(rec, best.at, bestClip);
            ok = heard >= 800 && heard + 1600 <= bestClip.size();
            std::printf("%s %-16s cut after %.3f s of %.3f s\n", ok ? "ok  " : "FAIL", qPrintable(bestKey),
                        double(heard) / 16000, double(bestClip.size()) / 16000);
            bestClip.resize(heard);
        }
        std::printf("%s %-16s at %7.3f s  correlation %.4f  residual %7.1f dB\n", ok ? "ok  " : "FAIL",
                    qPrintable(best.found ? bestKey : line), double(best.at) / 16000, best.correlation,
                    best.residualDb);
        if (!ok) {
            ++failures;
            break;
        }
        for (size_t i = 0; i < bestClip.size(); ++i)
            rec[best.at + i] -= bestClip[i];
        clipsEnergy += energy(bestClip, 0, bestClip.size());
        cursor = best.at + bestClip.size();
        earliest = cutShort ? cursor - std::min<size_t>(cursor, 640) : cursor;
    }
    if (failures == 0) {
        const double rest = energy(rec, 0, rec.size());
        const double restDb = 10 * std::log10(std::max(rest, 1e-9) / clipsEnergy);
        const bool ok = restDb < -30;
        std::printf("%s the rest of the recording: %.1f dB of the clips (recorded %.1f dB)\n", ok ? "ok  " : "FAIL",
                    restDb, 10 * std::log10(std::max(recordedEnergy, 1e-9) / clipsEnergy));
        if (!ok) {
            const size_t extra = onset(rec, 0);
            std::printf("     first sound left at %.3f s\n", double(extra) / 16000);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && std::string_view(argv[1]) == "match") {
        QCoreApplication app(argc, argv);
        return match(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 3 && std::string_view(argv[1]) == "play") {
        QApplication app(argc, argv);
        return play(QString::fromLocal8Bit(argv[2]));
    }
    std::fprintf(stderr, "usage: speech_check play EXPECTED | speech_check match RECORDING EXPECTED\n");
    return 2;
}
