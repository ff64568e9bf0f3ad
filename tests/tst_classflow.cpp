// The way through the screens when the program has a class: the chooser's
// stop button hands the computer to the next child ("Wie ben jij?") instead
// of ending the program, and a class made while the program runs is used
// at once. Without a class the design's way stays as it is.

#include "app/groepwindow.h"
#include "app/mainframe.h"
#include "exercise/beginklankscreen.h"
#include "exercise/hakkenscreen.h"
#include "groep/checkrecord.h"
#include "klanken/klanken.h"
#include "groep/classfolder.h"
#include "groep/classsession.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"
#include "shell/wiebenjijscreen.h"
#include "sound/fakespeaker.h"

#include "support/privatesettings.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tobbelwerk;

namespace {

const groep::ComputerIdentity kPc{QStringLiteral("0123456789abcdef"), QStringLiteral("pc-klas")};

void makeClass(const QString &path, const QStringList &names)
{
    groep::ClassList list;
    for (const QString &name : names)
        list.add({{}, name, {}, {}});
    QCOMPARE(groep::ClassFolder(path, kPc).addChildren(list.children()), QString());
}

ThemeChooser &chooserOf(MainFrame &frame)
{
    return *qobject_cast<ThemeChooser *>(&frame.themeChooser());
}

}  // namespace

class TestClassFlow : public QObject
{
    Q_OBJECT
    testing::PrivateSettings m_settings;

private slots:
    void init() { m_settings.clear(); }

    void chooserStopLeadsToTheNextChild_data()
    {
        QTest::addColumn<bool>("withClass");
        QTest::newRow("no class: the credits") << false;
        QTest::newRow("a class: Wie ben jij?") << true;
    }
    void chooserStopLeadsToTheNextChild()
    {
        QFETCH(bool, withClass);
        QTemporaryDir dir;
        if (withClass)
            makeClass(dir.path(), {QStringLiteral("Daan"), QStringLiteral("Emma")});
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.setClassFolder(dir.path());
        frame.setEndHandler([] {});
        frame.start();
        qobject_cast<WelcomeScreen *>(&frame.welcomeScreen())->cmdkombinnen()->click();
        if (withClass) {
            WieBenJijScreen &who = frame.wieBenJijScreen();
            QTest::mouseClick(who.signButtons().at(0), Qt::LeftButton);
            QVERIFY(frame.classSession().player().has_value());
        }
        QVERIFY(frame.themeChooser().isVisible());
        speaker.clear();
        chooserOf(frame).Command1()->click();
        QVERIFY(!frame.themeChooser().isVisible());
        const Screen *credits = frame.existingScreen(QStringLiteral("frminfo"));
        if (withClass) {
            QVERIFY(frame.wieBenJijScreen().isVisible());
            QVERIFY(!credits || !credits->isVisible());
            // Daan is done: nothing is kept for anyone until the next child
            // finds her picture, and the question is said aloud.
            QVERIFY(!frame.classSession().player().has_value());
            QVERIFY(!frame.playerBadge()->isVisible());
            QCOMPARE(speaker.playedNames(), QStringList{QStringLiteral("zin/wiebenjij")});
            QVERIFY(!frame.hasEnded());
        } else {
            QVERIFY(credits && credits->isVisible());
            QVERIFY(!frame.existingScreen(QStringLiteral("frmWieBenJij")));
        }
        frame.endProgram();
    }

    // The teacher makes the class while the chooser waits: the children
    // find their pictures at once.
    void classMadeWhileRunningIsUsedAtOnce()
    {
        QTemporaryDir dir;
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.setClassFolder(dir.path());
        frame.setEndHandler([] {});
        frame.start();
        qobject_cast<WelcomeScreen *>(&frame.welcomeScreen())->cmdkombinnen()->click();
        QVERIFY(frame.themeChooser().isVisible());
        frame.openGroepWindow();
        makeClass(dir.path(), {QStringLiteral("Sem")});
        emit frame.groepWindow()->classChanged();
        QVERIFY(frame.wieBenJijScreen().isVisible());
        QVERIFY(!frame.themeChooser().isVisible());
        QCOMPARE(frame.wieBenJijScreen().signButtons().size(), qsizetype(1));
        frame.endProgram();
    }

    // Hakken with a class follows the child who plays: her records say she
    // has every unit of the theme but the oe of "doek" (each other word
    // chopped right five times today, so none is due for review; "doek"
    // five times as d _ k, an hour ago), so "doek" comes next. Without a
    // player the theme's order holds.
    void hakkenFollowsTheChild()
    {
        QTemporaryDir dir;
        makeClass(dir.path(), {QStringLiteral("Noor")});
        const groep::ClassFolder folder(dir.path(), kPc);
        const groep::Child noor = folder.readClass().list.children().constFirst();
        const Theme &vakantie = theme(ThemeId::Vakantie);
        const int practising = 3;  // doek
        const auto wordAt = [&](int entry) {
            const std::string_view w = vakantie.entries.at(std::size_t(entry)).word;
            return QString::fromLatin1(w.data(), qsizetype(w.size()));
        };
        QCOMPARE(wordAt(practising), QStringLiteral("doek"));
        for (int entry = 0; entry < vakantie.wordCount; ++entry) {
            for (int time = 0; time < 5; ++time) {
                groep::CheckRecord r;
                r.childId = noor.id;
                // doek first: her last rounds (never asked again at once)
                // are of other words.
                r.when = QDateTime::currentDateTime().addSecs(-600 + (entry == practising ? -300 : entry * 10) + time);
                r.theme = QStringLiteral("vakantie");
                r.word = wordAt(entry);
                r.exercise = groep::exercises::hakken;
                r.right = entry != practising;
                r.answer = r.right ? klanken::splitWord(r.word).join(u' ') : QStringLiteral("d _ k");
                QVERIFY(folder.appendRecord(r));
            }
        }
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.setClassFolder(dir.path());
        frame.setEndHandler([] {});
        frame.start();
        frame.kindAction(QStringLiteral("hakken"))->trigger();
        auto &hakken = frame.exerciseWindow<HakkenScreen>(QStringLiteral("hakken"), ThemeId::Vakantie);

        hakken.showWord(2);
        hakken.nextWord();
        QCOMPARE(hakken.wordIndex(), 3);  // nobody plays: the theme's order

        frame.choosePlayer(noor.id);
        QCOMPARE(frame.classSession().playerHistory().size(), qsizetype(5 * vakantie.wordCount));
        for (int start : {0, 12, 18, 4}) {
            hakken.showWord(start);
            hakken.nextWord();
            QCOMPARE(hakken.word(), wordAt(practising));
        }
        frame.endProgram();
    }

    // Beginklank asks for a sound heard, so the child's records of hearing
    // choose the next round: she hears every sound of the game right but
    // one, and that one comes next, whatever round was on show.
    void beginklankFollowsWhatSheHears()
    {
        QTemporaryDir dir;
        makeClass(dir.path(), {QStringLiteral("Noor")});
        const groep::ClassFolder folder(dir.path(), kPc);
        const groep::Child noor = folder.readClass().list.children().constFirst();
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.setClassFolder(dir.path());
        frame.setEndHandler([] {});
        frame.start();
        frame.kindAction(QStringLiteral("beginklank"))->trigger();
        auto &screen = frame.exerciseWindow<BeginklankScreen>(QStringLiteral("beginklank"), ThemeId::Tuin);
        const QList<int> rounds = screen.usableWords();
        QVERIFY(rounds.size() >= 4);
        QStringList units;
        for (int round : rounds) {
            screen.showWord(round);
            units << screen.unit();
        }
        const QString practising = units.at(1);
        for (const QString &unit : units) {
            for (int time = 0; time < 5; ++time) {
                groep::CheckRecord r;
                r.childId = noor.id;
                r.when = QDateTime::currentDateTime().addSecs(-600 + (unit == practising ? -300 : time * 10));
                r.theme = QStringLiteral("tuin");
                r.word = unit;
                r.exercise = groep::exercises::beginklank;
                r.right = unit != practising;
                r.answer = r.right ? unit : units.at(0);
                QVERIFY(folder.appendRecord(r));
            }
        }
        frame.choosePlayer(noor.id);
        for (int start : {rounds.at(0), rounds.at(2), rounds.constLast()}) {
            screen.showWord(start);
            screen.nextWord();
            QCOMPARE(screen.unit(), practising);
        }
        frame.endProgram();
    }
};

QTEST_MAIN(TestClassFlow)
#include "tst_classflow.moc"
