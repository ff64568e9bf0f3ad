// Speech: the embedded clips, what the exercise screen says and when, the
// menu item "Geluid" and its remembered setting, and the command line.
// The real player is checked from outside by sound/speech_check.

#include "app/commandline.h"
#include "app/mainframe.h"
#include "platform/settings.h"
#include "exercise/exercisescreen.h"
#include "platform/fonts.h"
#include "platform/navigator.h"
#include "sound/fakespeaker.h"
#include "sound/voice.h"
#include "themefile/recording.h"
#include "sound/builtinclips.h"

#include "support/privatesettings.h"
#include "support/stubnavigator.h"
#include "support/wavfile.h"

#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include <cstring>

#include <memory>

using namespace tobbelwerk;
using tobbelwerk::testing::le32;
using tobbelwerk::testing::wavFile;

namespace {

struct Fixture {
    explicit Fixture(ThemeId id = ThemeId::Pasen)
        : screen(std::make_unique<ExerciseScreen>(theme(id), exerciseLayout(id), nav, speaker))
    {
        screen->Show();
        screen->cmdCreate()->click();
    }
    FakeSpeaker speaker;
    testing::StubNavigator nav;
    std::unique_ptr<ExerciseScreen> screen;

    ExerciseScreen *operator->() const { return screen.get(); }
    void press(const QString &letters)
    {
        for (QChar c : letters)
            screen->cmdCHR()[c.unicode() - u'a']->click();
    }
    void clickAt(QPoint at) { QTest::mouseClick(screen->client(), Qt::LeftButton, {}, at); }
    QString last() const { return speaker.played().isEmpty() ? QString() : speaker.played().constLast().name; }
};

QString word(const ThemeEntry &entry)
{
    return QString::fromLatin1(entry.word.data(), qsizetype(entry.word.size()));
}

// The largest magnitude among samples [from, to).
int peak(const Clip &clip, qsizetype from, qsizetype to)
{
    int top = 0;
    for (qsizetype i = qMax<qsizetype>(from, 0); i < qMin(to, clip.sampleCount()); ++i)
        top = qMax(top, std::abs(int(clip.sample(i))));
    return top;
}

}  // namespace

class TestSpeech : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerFonts();
        QVERIFY(m_settings.isValid());
    }
    void init() { testing::PrivateSettings::clear(); }

    // --- the embedded clips -------------------------------------------------

    void clips_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("shortest");  // seconds, lead and tail included
        QTest::addColumn<double>("longest");
        QSet<QString> words;
        for (const Theme &t : themes()) {
            for (const ThemeEntry &e : t.entries)
                words << word(e);
        }
        QCOMPARE(words.size(), 89);
        for (const ListeningWord &w : listeningWords())
            words << QString::fromLatin1(w.word.data(), qsizetype(w.word.size()));
        for (const QString &w : words)
            QTest::newRow(qPrintable(w)) << wordClipKey(w) << 0.45 << 1.6;
        for (char c = 'a'; c <= 'z'; ++c)
            QTest::newRow(qPrintable(QStringLiteral("letter %1").arg(c))) << letterClipKey(QChar(c)) << 0.4 << 1.0;
        const QStringList praise = builtInClipKeys(QStringLiteral("praise"));
        QVERIFY(praise.size() >= 3);
        for (const QString &key : praise)
            QTest::newRow(qPrintable(key)) << key << 0.5 << 2.0;
        QTest::newRow("retry") << retryClipKey() << 1.0 << 2.5;
    }
    // Every clip exists, is 16 kHz, has sound at -1 dBFS, a 20 ms silent
    // lead and a 200 ms silent tail, and has faded out when the tail begins
    // rather than stopping mid-sound.
    void clips()
    {
        QFETCH(QString, key);
        QFETCH(double, shortest);
        QFETCH(double, longest);
        const Clip clip = builtInClip(key);
        QVERIFY2(!clip.isEmpty(), qPrintable(key));
        QCOMPARE(clip.sampleRate, 16000);
        QVERIFY2(clip.seconds() >= shortest && clip.seconds() <= longest, qPrintable(QString::number(clip.seconds())));
        QVERIFY(peak(clip, 0, clip.sampleCount()) > 28000);  // -1 dBFS is 29204
        const qsizetype lead = 16000 * 20 / 1000;
        const qsizetype tail = 16000 * 200 / 1000;
        const qsizetype n = clip.sampleCount();
        QCOMPARE(peak(clip, 0, lead - 8), 0);  // the resampler's ringing may reach a few samples in
        QCOMPARE(peak(clip, n - tail + 8, n), 0);
        QVERIFY(peak(clip, lead, lead + 80) > 0);                   // sound starts at the lead's end
        QVERIFY(peak(clip, n - tail - 80, n - tail) > 0);           // and lasts until the tail,
        QVERIFY(peak(clip, n - tail - 16, n - tail) < 29204 / 16);  // ending softly, not cut off
    }

    void unknownClipIsEmpty()
    {
        QVERIFY(builtInClip(QStringLiteral("word/olifant")).isEmpty());
        QVERIFY(builtInClip(QString()).isEmpty());
        QVERIFY(builtInClipKeys(QStringLiteral("nothing")).isEmpty());
    }

    void wavReading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("samples");  // -1: not readable
        const QByteArray four("\x01\x00\x02\x00\x03\x00\xff\x7f", 8);
        QTest::newRow("plain") << wavFile(1, 1, 16000, 16, four) << 4;
        // An extensible format chunk of 40 bytes whose sub-format is PCM.
        QByteArray extensible = wavFile(1, 1, 22050, 16, four);
        QByteArray tail(24, '\0');
        qToLittleEndian<quint16>(22, tail.data());  // the size of what follows
        qToLittleEndian<quint16>(16, tail.data() + 2);
        std::memcpy(tail.data() + 8, "\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
        qToLittleEndian<quint16>(0xFFFE, extensible.data() + 20);
        qToLittleEndian<quint32>(40, extensible.data() + 16);
        extensible.insert(36, tail);
        QTest::newRow("extensible") << extensible << 4;
        QTest::newRow("extensible, not PCM") << wavFile(0xFFFE, 1, 22050, 16, four) << -1;
        QTest::newRow("chunk before data") << wavFile(1, 1, 16000, 16, four,
                                                      QByteArray("LIST\x03\x00\x00\x00"
                                                                 "abc\x00",
                                                                 12))
                                           << 4;
        QTest::newRow("data size too large") << wavFile(1, 1, 16000, 16, four).chopped(2) << 3;
        QTest::newRow("odd data") << wavFile(1, 1, 16000, 16, four).chopped(1) << 3;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("not RIFF") << QByteArray("RIFX\0\0\0\0WAVE", 12) << -1;
        QTest::newRow("stereo") << wavFile(1, 2, 16000, 16, four) << -1;
        QTest::newRow("8-bit") << wavFile(1, 1, 16000, 8, four) << -1;
        QTest::newRow("float") << wavFile(3, 1, 16000, 16, four) << -1;
        QTest::newRow("rate 0") << wavFile(1, 1, 0, 16, four) << -1;
        QTest::newRow("no data") << wavFile(1, 1, 16000, 16, {}) << -1;
        QTest::newRow("header cut") << wavFile(1, 1, 16000, 16, four).left(30) << -1;
        QTest::newRow("chunk past end") << wavFile(1, 1, 16000, 16, four, QByteArray("LIST\xff\xff\x00\x00", 8)) << -1;
    }
    void wavReading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, samples);
        const Clip clip = clipFromWav(bytes, QStringLiteral("x"));
        QCOMPARE(clip.isEmpty() ? -1 : int(clip.sampleCount()), samples);
        if (samples > 0) {
            QCOMPARE(clip.sample(0), qint16(1));
            QCOMPARE(clip.name, QStringLiteral("x"));
        }
    }

    // --- what the exercise screen says -------------------------------------

    // Each of the 95 word buttons says its own word, once.
    void wordButtons_data()
    {
        QTest::addColumn<ThemeId>("id");
        QTest::addColumn<int>("index");
        for (const Theme &t : themes()) {
            for (const ThemeEntry &e : t.entries)
                QTest::newRow(qPrintable(
                    QStringLiteral("%1 %2 %3").arg(QLatin1StringView(t.screenName)).arg(e.index).arg(word(e))))
                    << t.id << e.index;
        }
    }
    void wordButtons()
    {
        QFETCH(ThemeId, id);
        QFETCH(int, index);
        Fixture f(id);
        QVERIFY(f.speaker.played().isEmpty());
        f->cmdkies()[index]->click();
        const QString expected = wordClipKey(word(theme(id).entries[size_t(index)]));
        QCOMPARE(f.speaker.playedNames(), QStringList{expected});
        QVERIFY(!f.speaker.played().constLast().isEmpty());
        QCOMPARE(f.speaker.sounding().name, expected);
    }

    // A click on the word's picture or the written word says the word again
    // and changes nothing else; clicks elsewhere, or on them before a word is
    // chosen, say nothing.
    void clickToHearAgain()
    {
        Fixture f(ThemeId::Tuin);
        f.clickAt(f->txthok()->geometry().center());
        f.clickAt(f->imgkijk(1)->geometry().center());
        QCOMPARE(f.speaker.playedNames(), QStringList());

        f->cmdkies()[1]->click();  // "haag"
        f.press(QStringLiteral("ha"));
        f.speaker.clear();
        QWidget *focus = QApplication::focusWidget();
        const QString answer = f->txttest()->text();
        f.clickAt(f->imgkijk(1)->geometry().center());
        f.clickAt(f->txthok()->geometry().topLeft() + QPoint(2, 2));
        QCOMPARE(f.speaker.playedNames(), QStringList(2, QStringLiteral("word/haag")));
        QCOMPARE(QApplication::focusWidget(), focus);
        QCOMPARE(f->txttest()->text(), answer);
        QCOMPARE(f->answerText(), answer);
        QCOMPARE(f->txthok()->text(), QStringLiteral("haag"));
        QVERIFY(!f->txthok()->isEnabled());

        f.speaker.clear();
        f.clickAt(QPoint(2, 2));
        QTest::mouseClick(f->client(), Qt::RightButton, {}, f->imgkijk(1)->geometry().center());
        QVERIFY(f.speaker.played().isEmpty());
    }

    // On-screen letter keys say the letter's sound; the real keyboard says
    // nothing; a burst leaves only the last key sounding.
    void letters()
    {
        Fixture f;
        f->cmdkies()[0]->click();
        f.speaker.clear();
        f.press(QStringLiteral("b"));
        QCOMPARE(f.speaker.playedNames(), QStringList{QStringLiteral("letter/b")});
        QTest::keyClicks(f->txttest(), QStringLiteral("narcis"));
        QCOMPARE(f.speaker.played().size(), 1);
        f.speaker.clear();
        f.press(QStringLiteral("narcis"));
        QCOMPARE(f.speaker.played().size(), 6);
        QCOMPARE(f.speaker.sounding().name, QStringLiteral("letter/s"));
        f.speaker.advance(1.5);
        QVERIFY(f.speaker.sounding().isEmpty());
    }

    void afterTheCheck()
    {
        Fixture f;
        f->cmdkies()[13]->click();  // "ei"
        f.speaker.clear();
        f.press(QStringLiteral("ie"));
        f->cmdcontrole()->click();
        QCOMPARE(f.speaker.played().constLast().name, retryClipKey());

        const QStringList praise = builtInClipKeys(QStringLiteral("praise"));
        QSet<QString> heard;
        for (int round = 0; round < 40; ++round) {
            f->txttest_Click();
            f.press(QStringLiteral("ei"));
            f->cmdcontrole()->click();
            QVERIFY2(praise.contains(f.last()), qPrintable(f.last()));
            heard << f.last();
        }
        QVERIFY2(heard.size() > 1, "the praise is chosen at random");
    }

    void mutedSaysNothing()
    {
        Fixture f;
        f.speaker.setMuted(true);
        f->cmdkies()[3]->click();
        f.clickAt(f->imgkijk(3)->geometry().center());
        f.press(QStringLiteral("haan"));
        f->cmdcontrole()->click();
        QVERIFY(f.speaker.played().isEmpty());
        f.speaker.setMuted(false);
        f.press(QStringLiteral("x"));
        QCOMPARE(f.speaker.playedNames(), QStringList{QStringLiteral("letter/x")});
        // Muting silences what is sounding.
        f.speaker.setMuted(true);
        QVERIFY(f.speaker.sounding().isEmpty());
    }

    // --- the menu item and the setting --------------------------------------

    void menuItem()
    {
        FakeSpeaker speaker;
        auto frame = std::make_unique<MainFrame>(speaker);
        const QList<QAction *> items = frame->aftrek()->actions();
        QVERIFY(items.size() >= 3);
        QCOMPARE(items[0], frame->aftrek2());
        QCOMPARE(items[1], frame->geluid());
        QCOMPARE(frame->geluid()->text(), QStringLiteral("&Geluid"));
        QVERIFY(frame->geluid()->isCheckable());
        QVERIFY(frame->geluid()->isChecked());
        QVERIFY(!speaker.isMuted());

        frame->geluid()->trigger();
        QVERIFY(!frame->geluid()->isChecked());
        QVERIFY(speaker.isMuted());
        auto &screen = static_cast<ExerciseScreen &>(frame->exerciseScreen(ThemeId::Lente));
        screen.cmdCreate()->click();
        screen.cmdkies()[0]->click();
        QVERIFY(speaker.played().isEmpty());

        // Remembered for the next start, and switched back on the same way.
        frame.reset();
        FakeSpeaker next;
        frame = std::make_unique<MainFrame>(next);
        QVERIFY(!frame->geluid()->isChecked());
        QVERIFY(next.isMuted());
        frame->geluid()->trigger();
        QVERIFY(!next.isMuted());
        frame.reset();
        FakeSpeaker third;
        frame = std::make_unique<MainFrame>(third);
        QVERIFY(frame->geluid()->isChecked());
    }

    // --stil is for one run: the setting is not touched.
    void startSilent()
    {
        FakeSpeaker speaker;
        auto frame = std::make_unique<MainFrame>(speaker);
        frame->startSilent();
        QVERIFY(speaker.isMuted());
        QVERIFY(!frame->geluid()->isChecked());
        frame.reset();
        FakeSpeaker next;
        frame = std::make_unique<MainFrame>(next);
        QVERIFY(!next.isMuted());
        QVERIFY(frame->geluid()->isChecked());
    }

    void settingsFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << QByteArray("[General]\ngeluid=false\n") << false;
        QTest::newRow("on") << QByteArray("[General]\ngeluid=true\n") << true;
        QTest::newRow("nonsense value") << QByteArray("[General]\ngeluid=misschien\n") << true;
        QTest::newRow("binary junk") << QByteArray("\x00\xff[[[=\n\x01geluid", 15) << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("unreadable") << QByteArray("[General]\ngeluid=false\n") << true;
    }
    // A damaged or unreadable settings file means the defaults, silently.
    void settingsFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, on);
        const QString path = QSettings().fileName();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        if (QByteArrayView(QTest::currentDataTag()) == "unreadable") {
            if (geteuid() == 0)
                QSKIP("root reads every file");
            QVERIFY(file.setPermissions({}));
        }
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        QCOMPARE(frame.geluid()->isChecked(), on);
        QCOMPARE(speaker.isMuted(), !on);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    // A choice that cannot be kept (a full disk) is told, and the settings
    // file stays as it was: Qt replaces it only with a complete new one.
    void settingNotKept()
    {
        const QString path = QSettings().fileName();
        QDir().mkpath(QFileInfo(path).path());
        const QByteArray before("[General]\ngeluid=true\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        QStringList told;
        frame.tellTeacher = [&told](const QString &message) { told << message; };
        QVERIFY(frame.geluid()->isChecked());

        // Every file of this process may hold at most 8 bytes for a moment.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tight = old;
        tight.rlim_cur = 8;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        frame.geluid()->trigger();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(speaker.isMuted());  // it holds for this run
        QCOMPARE(told, QStringList{settingNotKeptMessage()});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);

        // With room again, the same choice is kept without a word.
        frame.geluid()->trigger();
        frame.geluid()->trigger();
        QCOMPARE(told.size(), 1);
        QCOMPARE(QSettings().value(QStringLiteral("geluid")).toString(), QStringLiteral("false"));
    }

    // --- the command line ---------------------------------------------------

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("error");
        QTest::newRow("none") << QStringList{} << false << false << false;
        QTest::newRow("stil") << QStringList{"--stil"} << true << false << false;
        QTest::newRow("help") << QStringList{"--help"} << false << true << false;
        QTest::newRow("h") << QStringList{"-h"} << false << true << false;
        QTest::newRow("stil and help") << QStringList{"--stil", "--help"} << true << true << false;
        QTest::newRow("unknown option") << QStringList{"--luid"} << false << false << true;
        QTest::newRow("single dash stil") << QStringList{"-stil"} << false << false << true;
        QTest::newRow("unknown after stil") << QStringList{"--stil", "x"} << true << false << true;
        QTest::newRow("theme file") << QStringList{"--stil", "/tmp/Herfst.SPELTHEMA"} << true << false << false;
        QTest::newRow("two theme files") << QStringList{"a.spelthema", "b.spelthema"} << false << false << true;
        QTest::newRow("class folder") << QStringList{"--groep-map", "/srv/klas", "--stil"} << true << false << false;
        QTest::newRow("class folder missing") << QStringList{"--stil", "--groep-map"} << true << false << true;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, silent);
        QFETCH(bool, help);
        QFETCH(bool, error);
        const CommandLineOptions options = parseCommandLine(arguments);
        QCOMPARE(options.silent, silent);
        QCOMPARE(options.showHelp, help);
        QCOMPARE(!options.error.isEmpty(), error);
        if (error)
            QVERIFY(options.error.contains(arguments.constLast()));
        QVERIFY(commandLineHelp().contains(QStringLiteral("--stil")));
    }

    // A teacher's word without her recording is said by the program's voice,
    // finished as the built-in clips are: -1 dBFS, the silent lead and tail,
    // a soft end; always the same samples for the same word, and within the
    // rules of a theme file.
    void voiceForOwnWord()
    {
        QVERIFY(canSynthesise());  // espeak-ng comes with the build
        const Clip clip = synthesiseWord(QStringLiteral("boerderij"));
        QVERIFY(!clip.isEmpty());
        const int rate = clip.sampleRate;
        QVERIFY2(clip.seconds() > 0.5 && clip.seconds() < 3.0, qPrintable(QString::number(clip.seconds())));
        QVERIFY(std::abs(peak(clip, 0, clip.sampleCount()) - 29204) <= 1);
        const qsizetype lead = rate * 20 / 1000;
        const qsizetype tail = rate * 200 / 1000;
        const qsizetype n = clip.sampleCount();
        QCOMPARE(peak(clip, 0, lead), 0);
        QVERIFY(peak(clip, lead, lead + 1) > 0);
        QCOMPARE(peak(clip, n - tail, n), 0);
        QVERIFY(peak(clip, n - tail - 80, n - tail) > 0);
        QVERIFY(peak(clip, n - tail - 16, n - tail) < 29204 / 16);
        QVERIFY(synthesiseWord(QStringLiteral("ei")).seconds() < clip.seconds());

        const Clip voice = programVoice(QStringLiteral("boerderij"));
        QCOMPARE(voice.samples, clip.samples);
        QVERIFY(!checkSound(voice));
    }

    // Only plain words reach espeak-ng (it would read "-w" as an option and
    // [[...]] as phonemes); silence gives no clip.
    void voiceRefuses_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("option") << QStringLiteral("-w");
        QTest::newRow("option with value") << QStringLiteral("--stdout");
        QTest::newRow("phonemes") << QStringLiteral("[[a]]");
        QTest::newRow("capital") << QStringLiteral("Blad");
        QTest::newRow("empty") << QString();
        QTest::newRow("two words") << QStringLiteral("blad blad");
        QTest::newRow("accents") << QString::fromUtf8("\u00e9\u00e9n");
        QTest::newRow("far too long") << QString(41, u'a');
    }
    void voiceRefuses()
    {
        QFETCH(QString, word);
        QVERIFY(synthesiseWord(word).isEmpty());
        QVERIFY(programVoice(word).isEmpty());
    }

    // Without espeak-ng a new word stays without a voice; nothing breaks.
    void noSynthesiser()
    {
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
        qputenv("PATH", "/nonexistent");
        QVERIFY(!canSynthesise());
        QVERIFY(synthesiseWord(QStringLiteral("blad")).isEmpty());
        QVERIFY(programVoice(QStringLiteral("boerderij")).isEmpty());
        // A word the program says already keeps its built-in clip, pronounced
        // as checked ("ezel" is one espeak-ng gets wrong on its own).
        const Clip ezel = programVoice(QStringLiteral("ezel"));
        QCOMPARE(ezel.samples, builtInClip(QStringLiteral("word/ezel")).samples);
        QVERIFY(!checkSound(ezel));
        QVERIFY(finishVoice(Clip{QStringLiteral("stil"), QByteArray(2000, '\0'), 22050}).isEmpty());
    }

    // The voice installed beside the program on Windows is used only when
    // both the program and its data are there; then it is told where its
    // data are.
    void shippedVoice_data()
    {
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("programIsFolder");
        QTest::addColumn<bool>("data");
        QTest::addColumn<bool>("found");
        QTest::newRow("whole") << true << false << true << true;
        QTest::newRow("no program") << false << false << true << false;
        QTest::newRow("program is a folder") << true << true << true << false;
        QTest::newRow("no data") << true << false << false << false;
        QTest::newRow("nothing") << false << false << false << false;
    }
    void shippedVoice()
    {
        QFETCH(bool, program);
        QFETCH(bool, programIsFolder);
        QFETCH(bool, data);
        QFETCH(bool, found);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A folder name with a space, as under "Program Files".
        const QString appDir = dir.filePath(QStringLiteral("Tobbel werk"));
        const QString folder = appDir + QStringLiteral("/espeak-ng");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/espeak-ng-data")));
        const QString exe = folder + QStringLiteral("/espeak-ng.exe");
        if (program && programIsFolder)
            QVERIFY(QDir().mkpath(exe));
        else if (program)
            QVERIFY(writeFile(exe, "MZ"));
        if (data)
            QVERIFY(writeFile(folder + QStringLiteral("/espeak-ng-data/phontab"), "phonemes"));

        const EspeakCommand command = shippedEspeak(appDir);
        if (!found) {
            QVERIFY(command.program.isEmpty());
            return;
        }
        QCOMPARE(QFileInfo(command.program), QFileInfo(exe));
        QCOMPARE(command.arguments, QStringList{QStringLiteral("--path=") + QDir::toNativeSeparators(folder)});
        QVERIFY(shippedEspeak(QString()).program.isEmpty());
    }

private:
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    testing::PrivateSettings m_settings;
};

QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
