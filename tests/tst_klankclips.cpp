// The clips of the sound units: each is made from phoneme input that
// espeak-ng reads as the intended sound (never a letter name), and every
// sound the program says for a word has its clip.

#include "klanken/klanken.h"
#include "sound/builtinclips.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace tobbelwerk;

namespace {

// What espeak-ng reads from each clip's input with -x, written without
// stress marks, syllable joins and pauses, and with a held sound ("m-m-m",
// "xxx") as the one phoneme it holds.
const QHash<QString, QString> &intendedPhonemes()
{
    static const QHash<QString, QString> table = {
        {"letter/a", "A"},    {"letter/b", "b@"},  {"letter/c", "s"},     {"letter/d", "d@"},   {"letter/e", "E"},
        {"letter/f", "f"},    {"letter/g", "x"},   {"letter/h", "h@"},    {"letter/i", "I"},    {"letter/j", "j@"},
        {"letter/k", "k@"},   {"letter/l", "l"},   {"letter/m", "m"},     {"letter/n", "n"},    {"letter/o", "O"},
        {"letter/p", "p@"},   {"letter/q", "ky"},  {"letter/r", "r"},     {"letter/s", "s"},    {"letter/t", "t@"},
        {"letter/u", "8"},    {"letter/v", "v"},   {"letter/w", "v#@"},   {"letter/x", "ks"},   {"letter/y", "EI"},
        {"letter/z", "z"},    {"klank/aa", "a:"},  {"klank/ee", "e:"},    {"klank/oo", "o:"},   {"klank/uu", "y:"},
        {"klank/ie", "i"},    {"klank/oe", "u"},   {"klank/eu", "Y:"},    {"klank/ui", "Wy"},   {"klank/ei", "EI"},
        {"klank/ij", "EI"},   {"klank/ou", "VU"},  {"klank/au", "VU"},    {"klank/ch", "x"},    {"klank/ng", "N"},
        {"klank/nk", "Nk"},   {"klank/uw", "yw"},  {"klank/eeuw", "e:w"}, {"klank/ieuw", "iw"}, {"klank/aai", "a:j"},
        {"klank/ooi", "o:j"}, {"klank/oei", "uj"}, {"klank/stomme", "@"},
    };
    return table;
}

QString plainPhonemes(QString phonemes)
{
    phonemes.remove(QRegularExpression(QStringLiteral("[',\\-_\\s]")));
    QString held;
    for (const QChar c : phonemes) {
        if (held.isEmpty() || held.back() != c)
            held += c;
    }
    return held;
}

// The clip table's inputs of the letter and sound-unit clips, by key.
QHash<QString, QString> clipInputs()
{
    QHash<QString, QString> inputs;
    QFile file(QStringLiteral(TOBBELWERK_CLIP_TABLE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return inputs;
    const QRegularExpression line(QStringLiteral("^(letter|klank)\\s+([a-z]+)\\s+(\\S.*?)\\s*$"));
    while (!file.atEnd()) {
        const auto match = line.match(QString::fromUtf8(file.readLine()));
        if (match.hasMatch())
            inputs.insert(match.captured(1) + u'/' + match.captured(2), match.captured(3));
    }
    return inputs;
}

}  // namespace

class TestKlankClips : public QObject
{
    Q_OBJECT

private slots:
    void phonemes()
    {
        const QHash<QString, QString> inputs = clipInputs();
        QCOMPARE(inputs.size(), intendedPhonemes().size());
        for (auto it = intendedPhonemes().cbegin(); it != intendedPhonemes().cend(); ++it) {
            const QString input = inputs.value(it.key());
            QVERIFY2(input.startsWith(QStringLiteral("[[")),
                     qPrintable(it.key() + QStringLiteral(" is not phoneme input")));
            QProcess espeak;
            espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("nl"), QStringLiteral("-x"),
                                                       QStringLiteral("-q"), input});
            QVERIFY(espeak.waitForFinished(10000));
            QCOMPARE(espeak.exitCode(), 0);
            const QString heard = plainPhonemes(QString::fromUtf8(espeak.readAllStandardOutput()));
            QVERIFY2(heard == it.value(),
                     qPrintable(QStringLiteral("%1: %2 gives %3, not %4").arg(it.key(), input, heard, it.value())));
        }
    }

    // Every unit, and every sound said for a word's units, can be heard.
    void everySoundHasItsClip()
    {
        QStringList sounds = klanken::allUnits();
        sounds << QStringLiteral("aa") << QStringLiteral("ee") << QStringLiteral("ie") << QStringLiteral("oo")
               << QStringLiteral("uu") << klanken::tonelessE();
        for (const QString &sound : sounds) {
            const Clip clip = builtInClip(soundClipKey(sound));
            QVERIFY2(!clip.isEmpty(), qPrintable(sound));
            QCOMPARE(clip.sampleRate, 16000);
            QVERIFY2(clip.seconds() > 0.3 && clip.seconds() < 1.0, qPrintable(sound));
        }
        QCOMPARE(soundClipKey(QStringLiteral("b")), QStringLiteral("letter/b"));
        QCOMPARE(soundClipKey(QStringLiteral("eeuw")), QStringLiteral("klank/eeuw"));
    }
};

QTEST_GUILESS_MAIN(TestKlankClips)
#include "tst_klankclips.moc"
