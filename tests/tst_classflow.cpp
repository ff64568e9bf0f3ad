// The way through the screens when the program has a class: the chooser's
// stop button hands the computer to the next child ("Wie ben jij?") instead
// of ending the program, and a class made while the program runs is used
// at once. Without a class the design's way stays as it is.

#include "app/groepwindow.h"
#include "app/mainframe.h"
#include "groep/classfolder.h"
#include "groep/classsession.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"
#include "shell/wiebenjijscreen.h"
#include "sound/fakespeaker.h"

#include "support/privatesettings.h"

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
};

QTEST_MAIN(TestClassFlow)
#include "tst_classflow.moc"
