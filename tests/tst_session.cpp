// One whole session as a child goes through it, with clicks and typing on the
// real widgets: the start button, all five themes with several words each
// (spelt with the letter keys and with the keyboard, right and wrong), back
// to the chooser each time, the exit button and the credits countdown to the
// end of the program. Run in the sanitizer build (leak checking on) or under
// valgrind, it shows that a full run ends without an error, a leak or a
// warning.

#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "platform/fonts.h"
#include "shell/creditsscreen.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"

#include <QProgressBar>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace tobbelwerk;

class TestSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerFonts(); }
    void fullSession();
};

void TestSession::fullSession()
{
    // Any warning fails the session, except the offscreen platform's notes
    // that it cannot raise windows and the like.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support ).*")));

    auto frame = std::make_unique<MainFrame>();
    int ends = 0;
    frame->setEndHandler([&ends] { ++ends; });
    frame->start();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));

    auto &welcome = static_cast<WelcomeScreen &>(frame->welcomeScreen());
    QTest::mouseClick(welcome.cmdkombinnen(), Qt::LeftButton);
    auto &chooser = static_cast<ThemeChooser &>(frame->themeChooser());
    QVERIFY(chooser.isVisible());
    QVERIFY(!welcome.isVisible());

    const struct {
        PictureButton *button;
        ThemeId theme;
    } visits[] = {
        {chooser.cmdvervoer(), ThemeId::Familie}, {chooser.cmdhuis(), ThemeId::Vakantie},
        {chooser.cmdtuin(), ThemeId::Tuin},       {chooser.cmdik(), ThemeId::Lente},
        {chooser.cmdcarnaval(), ThemeId::Pasen},
    };
    for (const auto &visit : visits) {
        const Theme &t = theme(visit.theme);
        QTest::mouseClick(visit.button, Qt::LeftButton);
        auto *exercise = static_cast<ExerciseScreen *>(frame->existingScreen(QLatin1StringView(t.screenName)));
        QVERIFY(exercise);
        QVERIFY(exercise->isVisible());
        QVERIFY(!frame->isFrameEnabled());
        QTest::mouseClick(exercise->cmdCreate(), Qt::LeftButton);

        // Four words right, two with the letter keys and two typed.
        for (int index : {0, 5, 11, 18}) {
            QTest::mouseClick(exercise->cmdkies()[index], Qt::LeftButton);
            const QString word =
                QString::fromLatin1(t.entries.at(index).word.data(), qsizetype(t.entries.at(index).word.size()));
            QCOMPARE(exercise->txthok()->text(), word);
            if (index % 2 == 0) {
                for (QChar letter : word)
                    QTest::mouseClick(exercise->cmdCHR()[letter.unicode() - u'a'], Qt::LeftButton);
            } else {
                QTest::keyClicks(exercise->txttest(), word);
            }
            QCOMPARE(exercise->txttest()->text(), word);
            QTest::mouseClick(exercise->cmdcontrole(), Qt::LeftButton);
            QCOMPARE(backColour(exercise->txttest()), QColor(0, 255, 0));
            QVERIFY(exercise->rewardAnimal(exercise->rewardNumber())->isVisible());
        }
        // And one wrong.
        QTest::mouseClick(exercise->cmdkies()[7], Qt::LeftButton);
        QTest::keyClicks(exercise->txttest(), QStringLiteral("xq"));
        QTest::mouseClick(exercise->cmdcontrole(), Qt::LeftButton);
        QCOMPARE(backColour(exercise->txttest()), QColor(255, 0, 0));
        QCOMPARE(foreColour(exercise->txttest()), QColor(255, 255, 255));

        QTest::mouseClick(exercise->cmdExit(), Qt::LeftButton);
        QVERIFY(!exercise->isVisible());
        QVERIFY(chooser.isVisible());
        QVERIFY(frame->isFrameEnabled());
    }

    // The way out: 150 ticks fill the progress bar, and the timer's own
    // 151st tick ends the program with every window gone.
    QTest::mouseClick(chooser.Command1(), Qt::LeftButton);
    auto &credits = static_cast<CreditsScreen &>(frame->creditsScreen());
    QVERIFY(credits.isVisible());
    for (int i = 0; i < 150; ++i)
        credits.Timer1_Timer();
    QCOMPARE(credits.ProgressBar1()->value(), 150);
    QCOMPARE(ends, 0);
    QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 20000);
    QVERIFY(!credits.isVisible());
    QVERIFY(!credits.Timer1().isActive());
    QVERIFY(!frame->isVisible());
    for (const auto &visit : visits)
        QVERIFY(!frame->existingScreen(QLatin1StringView(theme(visit.theme).screenName))->isVisible());

    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
