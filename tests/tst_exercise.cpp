// The exercise screen: word row, letter keyboard, answer box, check and
// reward, and leaving and coming back, on the real widgets.

#include "exercise/exercisescreen.h"
#include "platform/fonts.h"
#include "platform/navigator.h"

#include "support/stubnavigator.h"

#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace tobbelwerk;

namespace {

struct Fixture {
    explicit Fixture(ThemeId id) : screen(std::make_unique<ExerciseScreen>(theme(id), exerciseLayout(id), nav))
    {
        screen->Show();
    }
    testing::StubNavigator nav;
    std::unique_ptr<ExerciseScreen> screen;

    ExerciseScreen *operator->() const { return screen.get(); }
    void press(const QString &letters)
    {
        for (QChar c : letters)
            screen->cmdCHR()[c.unicode() - u'a']->click();
    }
    void chooseWord(int index)
    {
        if (!screen->cmdkies()[1])
            screen->cmdCreate()->click();
        screen->cmdkies()[index]->click();
    }
    int visibleWordPictures() const
    {
        int n = 0;
        for (int i = 0; i < kWordCount; ++i)
            n += screen->imgkijk(i)->isVisible();
        return n;
    }
    int visibleStars() const
    {
        int n = 0;
        for (int i = 0; i < kWordCount; ++i)
            n += screen->imgpin(i)->isVisible();
        return n;
    }
    int visibleAnimals() const
    {
        int n = 0;
        for (int a = 1; a <= kRewardCount; ++a)
            n += screen->rewardAnimal(a)->isVisible();
        return n;
    }
};

QColor rgb(unsigned int value)
{
    return bgr(value);
}

void addThemeRows()
{
    QTest::addColumn<ThemeId>("id");
    QTest::newRow("familie") << ThemeId::Familie;
    QTest::newRow("vakantie") << ThemeId::Vakantie;
    QTest::newRow("lente") << ThemeId::Lente;
    QTest::newRow("pasen") << ThemeId::Pasen;
    QTest::newRow("tuin") << ThemeId::Tuin;
}

}  // namespace

class TestExercise : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerFonts();
        ExerciseScreen::setRewardClock([] { return QRandomGenerator::global()->generate64(); });
    }

    void firstShow_data() { addThemeRows(); }
    void firstShow()
    {
        QFETCH(ThemeId, id);
        Fixture f(id);
        QCOMPARE(f->windowTitle(), QString::fromLatin1(theme(id).caption.data(), qsizetype(theme(id).caption.size())));
        QCOMPARE(f->client()->size(), QSize(794, 531));
        QVERIFY(f->cmdCreate()->isVisible());
        QVERIFY(f->txttest()->isVisible() && f->txttest()->isEnabled());
        QVERIFY(f->txthok()->isVisible() && !f->txthok()->isEnabled());
        QVERIFY(!f->cmdExit()->isVisible());
        QVERIFY(!f->cmdcontrole()->isVisible());
        QVERIFY(!f->shape1()->isVisible());
        QCOMPARE(f->cmdkies().count(), 1);
        QVERIFY(!f->cmdkies()[0]->isVisible());
        QCOMPARE(f->cmdCHR().count(), 1);
        QCOMPARE(f.visibleWordPictures() + f.visibleStars() + f.visibleAnimals(), 0);
        // Focus: the first visible, enabled control in tab order.
        QWidget *expected = id == ThemeId::Familie ? static_cast<QWidget *>(f->txttest()) : f->cmdCreate();
        QCOMPARE(f->focusWidget(), expected);
    }

    // Centred on every load and activation, by the outer frame (3 px border,
    // 22 px to the client area), even after the window was moved.
    void centring()
    {
        Fixture f(ThemeId::Vakantie);
        const QSize display = f->screen()->geometry().size();
        const float left = (display.width() * 15.0f - 12000.0f) / 2.0f;
        const float top = (display.height() * 15.0f - 8340.0f) / 2.0f;
        QCOMPARE(f->left(), double(left));
        QCOMPARE(f->top(), double(top));
        QCOMPARE(f->geometry().topLeft(), QPoint(qRound((left + 45) / 15), qRound((top + 330) / 15)));
        f->move(5, 5);
        f->Hide();
        f->Show();
        QCOMPARE(f->geometry().topLeft(), QPoint(qRound((left + 45) / 15), qRound((top + 330) / 15)));
    }

    void wordRow()
    {
        Fixture f(ThemeId::Pasen);
        f->cmdCreate()->click();
        QVERIFY(!f->cmdCreate()->isVisible());
        QVERIFY(f->cmdExit()->isVisible());
        QCOMPARE(f->cmdkies().count(), 19);
        for (int i = 0; i < kWordCount; ++i) {
            PictureButton *b = f->cmdkies()[i];
            QVERIFY(b->isVisible() && b->isEnabled());
            QCOMPARE(twipsGeometry(b), QRectF(240 + i * 600, 7200, 600, 615));
            QCOMPARE(b->geometry(), QRect(16 + i * 40, 480, 40, 41));
            QCOMPARE(b->pictureId(), PictureId::Butterfly);
            QVERIFY(b->text().isEmpty());
        }
    }

    // Entry 2 of familie shows picture 2 with star 3, entry 3 the reverse;
    // a new word hides the earlier picture and star.
    void wordChoice_data()
    {
        QTest::addColumn<ThemeId>("id");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("star");
        QTest::addColumn<QString>("word");
        QTest::newRow("familie zus") << ThemeId::Familie << 2 << 2 << 3 << "zus";
        QTest::newRow("familie mama") << ThemeId::Familie << 3 << 3 << 2 << "mama";
        QTest::newRow("familie nieuwjaar") << ThemeId::Familie << 12 << 12 << 12 << "nieuwjaar";
        QTest::newRow("vakantie ijs") << ThemeId::Vakantie << 5 << 5 << 5 << "ijs";
        QTest::newRow("tuin kruin") << ThemeId::Tuin << 16 << 16 << 16 << "kruin";
    }
    void wordChoice()
    {
        QFETCH(ThemeId, id);
        QFETCH(int, index);
        QFETCH(int, picture);
        QFETCH(int, star);
        QFETCH(QString, word);
        Fixture f(id);
        f.chooseWord(0);
        f.chooseWord(index);
        QCOMPARE(f->targetWord(), word);
        QCOMPARE(f->txthok()->text(), word);
        QVERIFY(f->imgkijk(picture)->isVisible());
        QVERIFY(f->imgpin(star)->isVisible());
        QCOMPARE(f.visibleWordPictures(), 1);
        QCOMPARE(f.visibleStars(), 1);
        QVERIFY(!f->cmdkies()[index]->isEnabled());
        QVERIFY(!f->cmdkies()[0]->isEnabled());
        QCOMPARE(f->focusWidget(), f->txttest());
        QVERIFY(f->txttest()->text().isEmpty());
        QCOMPARE(backColour(f->txttest()), rgb(0x00FFFFFF));
        QCOMPARE(foreColour(f->txttest()), rgb(0x00000000));
    }

    void keyboard()
    {
        Fixture f(ThemeId::Lente);
        QVERIFY(!f->cmdCHR()[0]->isVisible());
        f.chooseWord(9);
        QVERIFY(f->shape1()->isVisible());
        QCOMPARE(f->cmdCHR().count(), 26);
        for (int i = 0; i < 26; ++i) {
            PushButton *key = f->cmdCHR()[i];
            QVERIFY(key->isVisible());
            QCOMPARE(key->text(), QString(QChar(u'a' + i)));
            QCOMPARE(twipsGeometry(key), QRectF(i * 460, 120, 460, 615));
        }
        f.press(QStringLiteral("boom"));
        QCOMPARE(f->txttest()->text(), QStringLiteral("boom"));
        QVERIFY(!f->cmdExit()->isVisible());
        QVERIFY(f->cmdcontrole()->isVisible());
        // A second word choice leaves all 26 keys as they are.
        QList<PushButton *> before;
        f->cmdCHR().forEach([&](int, PushButton *k) { before << k; });
        f.chooseWord(3);
        QList<PushButton *> after;
        f->cmdCHR().forEach([&](int, PushButton *k) { after << k; });
        QCOMPARE(after, before);
        QCOMPARE(twipsLeft(f->cmdCHR()[25]), 11500.0);
    }

    // The letter keys and the real keyboard meet through the answer box's
    // change handler, which empties the recorded answer on four themes.
    void keyboardAndTyping_data()
    {
        QTest::addColumn<ThemeId>("id");
        QTest::addColumn<QString>("afterTypingX");
        QTest::addColumn<QString>("thenKeyM");
        QTest::addColumn<QString>("afterClickThenKeyM");
        for (ThemeId id : {ThemeId::Familie, ThemeId::Vakantie, ThemeId::Lente, ThemeId::Pasen})
            QTest::newRow(theme(id).screenName.data()) << id << "box"
                                                       << "m"
                                                       << "m";
        QTest::newRow("frmtuin") << ThemeId::Tuin << "box"
                                 << "bom"
                                 << "bom";
    }
    void keyboardAndTyping()
    {
        QFETCH(ThemeId, id);
        QFETCH(QString, afterTypingX);
        QFETCH(QString, thenKeyM);
        QFETCH(QString, afterClickThenKeyM);
        {
            Fixture f(id);
            f.chooseWord(1);
            f.press(QStringLiteral("bo"));
            f->txttest()->setFocus();
            f->txttest()->end(false);
            QTest::keyClick(f->txttest(), Qt::Key_X);
            QCOMPARE(f->txttest()->text(), afterTypingX);
            f.press(QStringLiteral("m"));
            QCOMPARE(f->txttest()->text(), thenKeyM);
        }
        {
            Fixture f(id);
            f.chooseWord(1);
            f.press(QStringLiteral("bo"));
            QTest::mouseClick(f->txttest(), Qt::LeftButton);
            QVERIFY(f->txttest()->text().isEmpty());
            f.press(QStringLiteral("m"));
            QCOMPARE(f->txttest()->text(), afterClickThenKeyM);
        }
    }

    // Only a press and a release of the left button inside the box empty
    // it; a press dragged out of the box before its release does not.
    void answerBoxClick_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("via");      // where the pointer goes between press and release
        QTest::addColumn<QPoint>("release");  // relative to the box's top-left corner
        QTest::addColumn<bool>("clears");
        QTest::newRow("press and release inside") << Qt::LeftButton << QPoint(20, 10) << QPoint(20, 10) << true;
        QTest::newRow("dragged out, released outside") << Qt::LeftButton << QPoint(20, 200) << QPoint(20, 200) << false;
        QTest::newRow("dragged out and back in") << Qt::LeftButton << QPoint(-40, 10) << QPoint(30, 12) << true;
        QTest::newRow("right button") << Qt::RightButton << QPoint(20, 10) << QPoint(20, 10) << false;
    }
    void answerBoxClick()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, via);
        QFETCH(QPoint, release);
        QFETCH(bool, clears);
        Fixture f(ThemeId::Lente);
        f.chooseWord(2);  // "lam"
        f.press(QStringLiteral("la"));
        f->cmdcontrole()->click();
        QCOMPARE(backColour(f->txttest()), rgb(0x000000FF));

        const QPoint inside(20, 10);
        QTest::mousePress(f->txttest(), button, {}, inside);
        // Pressed, not yet released: nothing has happened.
        QCOMPARE(f->txttest()->text(), QStringLiteral("la"));
        QTest::mouseMove(f->txttest(), via);
        QTest::mouseRelease(f->txttest(), button, {}, release);
        QCOMPARE(f->txttest()->text().isEmpty(), clears);
        QCOMPARE(backColour(f->txttest()), rgb(clears ? 0x00FFFFFF : 0x000000FF));
    }

    void check_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("exact") << "boom" << true << "boom";
        QTest::newRow("blanks around") << " boom  " << true << "boom";
        QTest::newRow("capital") << "Boom" << false << "Boom";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("only blanks") << "   " << false << "";
        QTest::newRow("tab is not a blank") << "boom\t" << false << "boom\t";
        QTest::newRow("inner blank") << " bo om" << false << "bo om";
        QTest::newRow("longer") << "booms" << false << "booms";
        QTest::newRow("non-latin") << QString::fromUtf8("bööm") << false << QString::fromUtf8("bööm");
    }
    void check()
    {
        QFETCH(QString, answer);
        QFETCH(bool, right);
        QFETCH(QString, recorded);
        Fixture f(ThemeId::Familie);
        f.chooseWord(9);  // "boom"
        f->txttest()->setText(answer);
        f->cmdcontrole()->click();
        QCOMPARE(f->txttest()->text(), answer);  // the check never changes the box
        QCOMPARE(backColour(f->txttest()), rgb(right ? 0x0000FF00 : 0x000000FF));
        QCOMPARE(foreColour(f->txttest()), rgb(right ? 0x00000000 : 0x00FFFFFF));
        QCOMPARE(f.visibleAnimals(), right ? 1 : 0);
        QVERIFY(f->cmdExit()->isVisible());
        QVERIFY(f->imgkijk(9)->isVisible());  // the picture stays
        QCOMPARE(f->answerText(), recorded);
    }

    void rightAfterWrongKeepsWhiteText()
    {
        Fixture f(ThemeId::Vakantie);
        f.chooseWord(8);  // "zon"
        f.press(QStringLiteral("zo"));
        f->cmdcontrole()->click();
        QCOMPARE(backColour(f->txttest()), rgb(0x000000FF));
        // A letter after a wrong check appends; the colours stay.
        f.press(QStringLiteral("n"));
        QCOMPARE(f->txttest()->text(), QStringLiteral("zon"));
        QCOMPARE(backColour(f->txttest()), rgb(0x000000FF));
        f->cmdcontrole()->click();
        QCOMPARE(backColour(f->txttest()), rgb(0x0000FF00));
        QCOMPARE(foreColour(f->txttest()), rgb(0x00FFFFFF));
        // Clicking into the box clears it and restores the colours.
        QTest::mouseClick(f->txttest(), Qt::LeftButton);
        QVERIFY(f->txttest()->text().isEmpty());
        QCOMPARE(backColour(f->txttest()), rgb(0x00FFFFFF));
        QCOMPARE(foreColour(f->txttest()), rgb(0x00000000));
    }

    // A trimmed check records the answer without its blanks; the next letter
    // then starts a new answer on the clearing themes.
    void letterAfterBlankAnswer()
    {
        Fixture f(ThemeId::Familie);
        f.chooseWord(0);  // "ik"
        f->txttest()->setText(QStringLiteral(" ik "));
        f->cmdcontrole()->click();
        QCOMPARE(f->answerText(), QStringLiteral("ik"));
        f.press(QStringLiteral("s"));
        QCOMPARE(f->txttest()->text(), QStringLiteral("s"));
    }

    // Every reward draws again; animals stay until the next reset; all eight
    // are drawn with equal chances.
    void rewards()
    {
        quint64 seed = 1;
        ExerciseScreen::setRewardClock([&seed] { return seed++; });
        // The clock refers to this test's local seed: put the normal clock
        // back however the test ends, or a failed check here would leave a
        // dangling clock for the tests after it.
        const auto restoreClock = qScopeGuard(
            [] { ExerciseScreen::setRewardClock([] { return QRandomGenerator::global()->generate64(); }); });
        Fixture f(ThemeId::Tuin);
        f.chooseWord(3);  // "bij"
        f.press(QStringLiteral("bij"));
        std::array<int, kRewardCount> counts{};
        const int draws = 8000;
        for (int i = 0; i < draws; ++i) {
            f->cmdcontrole()->click();
            const int n = f->rewardNumber();
            QVERIFY(n >= 1 && n <= 8);
            QVERIFY(f->rewardAnimal(n)->isVisible());
            ++counts[n - 1];
        }
        for (int c : counts)
            QVERIFY2(c > draws / 8 * 0.85 && c < draws / 8 * 1.15, qPrintable(QString::number(c)));
        QCOMPARE(f.visibleAnimals(), 8);
        // A wrong check keeps the animals; a new word hides them.
        f->txttest()->setText(QStringLiteral("bijen"));
        f->cmdcontrole()->click();
        QCOMPARE(f.visibleAnimals(), 8);
        f.chooseWord(4);
        QCOMPARE(f.visibleAnimals(), 0);
    }

    // Choosing a word with text in the box runs the change handler (exit
    // hidden, check shown); with an empty box both stay as they were.
    void wordChoiceAndChangeHandler()
    {
        Fixture f(ThemeId::Pasen);
        f->cmdCreate()->click();
        QVERIFY(f->cmdExit()->isVisible());
        QVERIFY(!f->cmdcontrole()->isVisible());
        f->cmdkies()[6]->click();  // empty box: nothing changes
        QVERIFY(f->cmdExit()->isVisible());
        QVERIFY(!f->cmdcontrole()->isVisible());
        f.press(QStringLiteral("d"));
        f->cmdcontrole()->click();
        QVERIFY(f->cmdExit()->isVisible());
        f->cmdkies()[7]->click();  // box held text: change handler runs
        QVERIFY(!f->cmdExit()->isVisible());
        QVERIFY(f->cmdcontrole()->isVisible());
    }

    // First visit: no word chosen, so an answer that is empty after trimming
    // is right.
    void firstVisitEmptyCheck()
    {
        Fixture f(ThemeId::Lente);
        f->txttest()->setText(QStringLiteral("  "));
        QVERIFY(f->cmdcontrole()->isVisible());
        f->cmdcontrole()->click();
        QCOMPARE(backColour(f->txttest()), rgb(0x0000FF00));
        QCOMPARE(f.visibleAnimals(), 1);
    }

    // Leaving and coming back: the row (all enabled again), the keyboard and
    // the target word stay; the exit button's state depends on the box.
    void leaveAndReturn()
    {
        Fixture f(ThemeId::Familie);
        f.chooseWord(4);  // "papa"
        f.press(QStringLiteral("pa"));
        f->cmdcontrole()->click();
        f->cmdExit()->click();
        QVERIFY(!f->isVisible());
        QVERIFY(f.nav.frameEnabled);
        QVERIFY(f.nav.other.isVisible());
        QVERIFY(f->txthok()->text().isEmpty());

        f->Show();
        QCOMPARE(f->cmdkies().count(), 19);
        for (int i = 0; i < kWordCount; ++i)
            QVERIFY(f->cmdkies()[i]->isEnabled());
        QVERIFY(!f->cmdCreate()->isVisible());
        QVERIFY(f->cmdCHR()[25]->isVisible());
        QVERIFY(f->shape1()->isVisible());
        QCOMPARE(f.visibleWordPictures() + f.visibleStars(), 0);
        // The box held text when leaving: its reset hid the exit button.
        QVERIFY(!f->cmdExit()->isVisible());
        // targetWord survives: a check before a new word compares with "papa".
        f.press(QStringLiteral("papa"));
        f->cmdcontrole()->click();
        QCOMPARE(f->targetWord(), QStringLiteral("papa"));
        QCOMPARE(backColour(f->txttest()), rgb(0x0000FF00));
    }

    void leaveWithEmptyBoxKeepsExit()
    {
        Fixture f(ThemeId::Vakantie);
        f->cmdCreate()->click();
        f->cmdExit()->click();
        f->Show();
        QVERIFY(f->cmdExit()->isVisible());
        QVERIFY(!f->cmdcontrole()->isVisible());
    }

    // Typing before the row exists shows the check; a check shows the exit;
    // leaving then works and creates no word buttons.
    void leaveBeforeRowExists()
    {
        Fixture f(ThemeId::Tuin);
        f->txttest()->setText(QStringLiteral("tuin"));
        f->cmdcontrole()->click();
        QVERIFY(f->cmdExit()->isVisible());
        f.nav.frameEnabled = false;
        f->cmdExit()->click();
        QVERIFY(!f->isVisible());
        QVERIFY(f.nav.frameEnabled);
        QVERIFY(f.nav.other.isVisible());
        QCOMPARE(f->cmdkies().count(), 1);
        QVERIFY(f->cmdkies()[0]->isEnabled());
        f->Show();
        QVERIFY(f->cmdCreate()->isVisible());
        f->cmdCreate()->click();
        QCOMPARE(f->cmdkies().count(), 19);
    }

    // The window manager's close request is refused: the exit button is the
    // only way back.
    void closeRequestIgnored()
    {
        Fixture f(ThemeId::Pasen);
        QVERIFY(!f->close());
        QVERIFY(f->isVisible());
    }

    // Anything a keyboard or a paste can give: long text, any script,
    // surrogate pairs, control characters. Nothing breaks; it is just wrong.
    void anyText()
    {
        Fixture f(ThemeId::Familie);
        f.chooseWord(9);
        QString text;
        QRandomGenerator random(42);
        while (text.size() < 100000) {
            const char32_t cp = random.bounded(0x20, 0x10FFFF);
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            text += QString::fromUcs4(&cp, 1);
        }
        QGuiApplication::clipboard()->setText(text);
        f->txttest()->setFocus();
        f->txttest()->paste();
        QVERIFY(!f->txttest()->text().isEmpty());
        f->cmdcontrole()->click();
        QCOMPARE(backColour(f->txttest()), rgb(0x000000FF));
        f.press(QStringLiteral("b"));
        QCOMPARE(f->txttest()->text().right(1), QStringLiteral("b"));
    }
};

QTEST_MAIN(TestExercise)
#include "tst_exercise.moc"
