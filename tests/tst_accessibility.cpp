// Screen readers and the keyboard: every control a child or a helper can
// reach has a Dutch name that Qt's accessibility layer hands on (AT-SPI on
// Linux), a check announces its result, and the whole way through the
// program can be gone with Tab, Space and Enter alone.

#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "platform/fonts.h"
#include "shell/creditsscreen.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <memory>

using namespace tobbelwerk;

namespace {

// What a screen reader is told about a widget.
struct Spoken {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QString value;
};

Spoken spoken(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        return {};
    return {iface->role(), iface->text(QAccessible::Name), iface->text(QAccessible::Description),
            iface->text(QAccessible::Value)};
}

struct Frame {
    Frame()
    {
        // The credits' countdown never runs here; should it, it must not
        // quit the test.
        frame->setEndHandler([] {});
        frame->start();
        QVERIFY(QTest::qWaitForWindowActive(frame.get(), 20000));
    }
    std::unique_ptr<MainFrame> frame = std::make_unique<MainFrame>();

    WelcomeScreen &welcome() { return static_cast<WelcomeScreen &>(frame->welcomeScreen()); }
    ThemeChooser &chooser() { return static_cast<ThemeChooser &>(frame->themeChooser()); }
    ExerciseScreen &exercise(ThemeId id) { return static_cast<ExerciseScreen &>(frame->exerciseScreen(id)); }
};

// The widget that the real keyboard types into: the focus widget of the
// active window. Nothing, when no window of the program is active.
QWidget *keyboardTarget()
{
    return QApplication::focusWidget();
}

QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(no focus)");
    const QVariant index = w->property("Index");
    return index.isValid() ? QStringLiteral("%1(%2)").arg(w->objectName()).arg(index.toInt()) : w->objectName();
}

}  // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerFonts(); }

    void shellControlsHaveNames();
    void exerciseControlsHaveNames();
    void everyFocusableControlHasAName();
    void checkResultIsAnnounced();
    void keyboardOnlyWalk_data();
    void keyboardOnlyWalk();

private:
    // Presses a key on the real keyboard: it goes to the focus widget.
    bool pressKey(Qt::Key key);
    // Tabs forward until `wanted` has the focus; fails after a full round
    // of the window's tab chain without finding it.
    bool tabTo(QWidget *wanted);
};

bool TestAccessibility::pressKey(Qt::Key key)
{
    QWidget *target = keyboardTarget();
    if (!target) {
        qWarning("no window of the program has the keyboard");
        return false;
    }
    QTest::keyClick(target, key);
    return true;
}

bool TestAccessibility::tabTo(QWidget *wanted)
{
    QStringList visited;
    for (int presses = 0; presses <= 120; ++presses) {
        QWidget *now = keyboardTarget();
        if (now == wanted)
            return true;
        visited << describe(now);
        if (!pressKey(Qt::Key_Tab))
            break;
    }
    qWarning("%s cannot be reached with Tab; the focus went: %s", qPrintable(describe(wanted)),
             qPrintable(visited.join(QStringLiteral(", "))));
    return false;
}

void TestAccessibility::shellControlsHaveNames()
{
    Frame f;
    const Spoken start = spoken(f.welcome().cmdkombinnen());
    QCOMPARE(start.role, QAccessible::Button);
    QCOMPARE(start.name, QStringLiteral("Klik hier en start !"));
    QVERIFY(!start.description.isEmpty());

    // The screens inside the frame are named, so a screen reader says where
    // the focus has gone.
    QCOMPARE(spoken(&f.welcome()).name, QStringLiteral("Welkom"));
    QCOMPARE(spoken(&f.chooser()).name, QStringLiteral("Kies een thema"));
    QCOMPARE(spoken(&f.frame->creditsScreen()).name, QStringLiteral("Tot ziens"));

    // The theme buttons say their caption and which theme they open: "zee"
    // opens the holiday theme and "lente" the one of spring and water.
    ThemeChooser &c = f.chooser();
    const struct {
        PictureButton *button;
        const char *name;
        const char *theme;
    } rows[] = {
        {c.cmdvervoer(), "familie", "familie"}, {c.cmdhuis(), "zee", "vakantie"},    {c.cmdtuin(), "tuin", "tuin"},
        {c.cmdik(), "lente", "lente en water"}, {c.cmdcarnaval(), "pasen", "Pasen"},
    };
    for (const auto &row : rows) {
        const Spoken s = spoken(row.button);
        QCOMPARE(s.role, QAccessible::Button);
        QCOMPARE(s.name, QString::fromLatin1(row.name));
        QVERIFY2(s.description.contains(QString::fromLatin1(row.theme)), qPrintable(s.description));
    }
    // The exit button carries only a picture.
    const Spoken exit = spoken(c.Command1());
    QCOMPARE(exit.role, QAccessible::Button);
    QCOMPARE(exit.name, QStringLiteral("Stoppen"));
    QVERIFY(!exit.description.isEmpty());

    // The menu "OPENEN " and its item "Basis".
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(f.frame->menuBar());
    QVERIFY(bar && bar->childCount() == 1);
    QCOMPARE(bar->child(0)->text(QAccessible::Name).trimmed(), QStringLiteral("OPENEN"));
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(f.frame->aftrek());
    QVERIFY(menu && menu->childCount() >= 1);
    QCOMPARE(menu->child(0)->text(QAccessible::Name), QStringLiteral("Basis"));
}

void TestAccessibility::exerciseControlsHaveNames()
{
    Frame f;
    ExerciseScreen &e = f.exercise(ThemeId::Familie);
    e.Show();
    QCOMPARE(spoken(&e).name, QStringLiteral("thema : familie"));

    // The three buttons that carry only a picture.
    const struct {
        QWidget *control;
        const char *name;
    } pictureButtons[] = {
        {e.cmdCreate(), "Maak de woordknoppen"},
        {e.cmdcontrole(), "Controleer"},
        {e.cmdExit(), "Stop, terug naar de thema's"},
    };
    for (const auto &row : pictureButtons) {
        const Spoken s = spoken(row.control);
        QCOMPARE(s.role, QAccessible::Button);
        QCOMPARE(s.name, QString::fromUtf8(row.name));
    }

    // The word buttons all show the same butterfly: they are told apart by
    // their number, 1 to 19 from the left.
    e.cmdCreate_Click();
    for (int i = 0; i < kWordCount; ++i) {
        const Spoken s = spoken(e.cmdkies()[i]);
        QCOMPARE(s.role, QAccessible::Button);
        QCOMPARE(s.name, QStringLiteral("Woord %1").arg(i + 1));
    }

    // The letter keys, once the first word has built them.
    e.cmdkies_Click(0);
    for (int i = 0; i < 26; ++i) {
        const Spoken s = spoken(e.cmdCHR()[i]);
        QCOMPARE(s.role, QAccessible::Button);
        QCOMPARE(s.name, QStringLiteral("Letter %1").arg(QChar(u'a' + i)));
    }

    // The answer box and the word box: a name, and the text as the value.
    const Spoken answer = spoken(e.txttest());
    QCOMPARE(answer.role, QAccessible::EditableText);
    QCOMPARE(answer.name, QStringLiteral("Jouw antwoord"));
    QCOMPARE(answer.description, QStringLiteral("Schrijf hier het woord"));
    const Spoken word = spoken(e.txthok());
    QCOMPARE(word.name, QStringLiteral("Het woord"));
    QCOMPARE(word.value, e.targetWord());
    QVERIFY(!word.value.isEmpty());
}

// Whatever can take the keyboard focus, on every screen, has a name: a
// control added later without one fails here.
void TestAccessibility::everyFocusableControlHasAName()
{
    Frame f;
    QList<QWidget *> roots{f.frame.get()};
    f.frame->creditsScreen();
    f.chooser();
    for (int t = 0; t < kThemeCount; ++t) {
        ExerciseScreen &e = f.exercise(static_cast<ThemeId>(t));
        e.Show();
        e.cmdCreate_Click();
        e.cmdkies_Click(0);
        roots << &e;
    }
    int checked = 0;
    for (QWidget *root : roots) {
        for (QWidget *w : root->findChildren<QWidget *>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || w->inherits("QMenu") || w->inherits("QMenuBar"))
                continue;
            const Spoken s = spoken(w);
            QVERIFY2(!s.name.trimmed().isEmpty(), qPrintable(describe(w) + QStringLiteral(" has no name")));
            ++checked;
        }
    }
    // The welcome and chooser buttons, and per exercise screen its three
    // buttons, the answer box, 19 word buttons and 26 letter keys.
    QCOMPARE(checked, 1 + 6 + kThemeCount * (3 + 1 + 19 + 26));
}

// A check puts its result into the answer box's description, which Qt
// announces to screen readers as a description change (the AT-SPI test in
// atspi/ listens for it): green says right, red says not yet. A click into
// the box or a new word takes the box back to its plain description.
void TestAccessibility::checkResultIsAnnounced()
{
    Frame f;
    ExerciseScreen &e = f.exercise(ThemeId::Vakantie);
    e.Show();
    e.cmdCreate_Click();
    e.cmdkies_Click(0);
    const QString plain = spoken(e.txttest()).description;
    QCOMPARE(plain, QStringLiteral("Schrijf hier het woord"));

    e.txttest()->setText(QStringLiteral("xyz"));
    e.cmdcontrole_Click();
    QCOMPARE(backColour(e.txttest()), QColor(255, 0, 0));
    const QString wrong = spoken(e.txttest()).description;
    QVERIFY2(wrong.contains(QStringLiteral("niet goed")), qPrintable(wrong));

    e.txttest_Click();
    QCOMPARE(spoken(e.txttest()).description, plain);

    e.txttest()->setText(e.targetWord());
    e.cmdcontrole_Click();
    QCOMPARE(backColour(e.txttest()), QColor(0, 255, 0));
    const QString right = spoken(e.txttest()).description;
    QVERIFY2(right.contains(QStringLiteral("Goed")), qPrintable(right));

    // A right answer after a wrong one: green, and the description follows
    // the last check only.
    e.cmdkies_Click(1);
    QCOMPARE(spoken(e.txttest()).description, plain);
    e.cmdcontrole_Click();
    QVERIFY(spoken(e.txttest()).description.contains(QStringLiteral("niet goed")));
    e.txttest()->setText(e.targetWord());
    e.cmdcontrole_Click();
    QCOMPARE(spoken(e.txttest()).description, right);
}

void TestAccessibility::keyboardOnlyWalk_data()
{
    QTest::addColumn<ThemeId>("id");
    QTest::addColumn<QString>("button");
    QTest::newRow("familie") << ThemeId::Familie << QStringLiteral("cmdvervoer");
    QTest::newRow("vakantie") << ThemeId::Vakantie << QStringLiteral("cmdhuis");
    QTest::newRow("lente en water") << ThemeId::Lente << QStringLiteral("cmdik");
    QTest::newRow("Pasen") << ThemeId::Pasen << QStringLiteral("cmdcarnaval");
    QTest::newRow("tuin") << ThemeId::Tuin << QStringLiteral("cmdtuin");
}

// Welcome, chooser, a theme, its word row, a word, its letters, the check,
// the exit, the chooser's exit and the credits, with keys only. Space and
// Enter both press buttons; Enter animates the press first.
void TestAccessibility::keyboardOnlyWalk()
{
    QFETCH(ThemeId, id);
    QFETCH(QString, button);
    Frame f;

    // The start button has the focus from the beginning.
    QCOMPARE(keyboardTarget(), f.welcome().cmdkombinnen());
    QVERIFY(pressKey(Qt::Key_Space));
    ThemeChooser &chooser = f.chooser();
    QVERIFY(chooser.isVisible());
    QCOMPARE(keyboardTarget(), chooser.cmdvervoer());

    auto *themeButton = chooser.findChild<PictureButton *>(button);
    QVERIFY(themeButton);
    QVERIFY(tabTo(themeButton));
    QVERIFY(pressKey(Qt::Key_Return));
    ExerciseScreen &e = f.exercise(id);
    QTRY_VERIFY_WITH_TIMEOUT(e.isVisible(), 20000);
    QVERIFY(QTest::qWaitForWindowActive(&e, 20000));

    // Build the word row, choose the first word, spell it with the letter
    // keys: the focus stays on the key pressed last.
    QVERIFY(tabTo(e.cmdCreate()));
    QVERIFY(pressKey(Qt::Key_Space));
    QVERIFY(e.cmdkies()[18] && e.cmdkies()[18]->isVisible());
    QVERIFY(tabTo(e.cmdkies()[0]));
    QVERIFY(pressKey(Qt::Key_Space));
    QCOMPARE(keyboardTarget(), e.txttest());
    const QString word = e.targetWord();
    QVERIFY(!word.isEmpty());
    for (QChar letter : word) {
        QVERIFY(tabTo(e.cmdCHR()[letter.unicode() - u'a']));
        QVERIFY(pressKey(Qt::Key_Space));
    }
    QCOMPARE(e.txttest()->text(), word);

    // The check, then the exit that the check shows.
    QVERIFY(tabTo(e.cmdcontrole()));
    QVERIFY(pressKey(Qt::Key_Return));
    QTRY_COMPARE_WITH_TIMEOUT(backColour(e.txttest()), QColor(0, 255, 0), 20000);
    QVERIFY(tabTo(e.cmdExit()));
    QVERIFY(pressKey(Qt::Key_Space));
    QVERIFY(!e.isVisible());
    QVERIFY(chooser.isVisible());

    // Back in the chooser, the keyboard works there again: on to the
    // credits through the exit button.
    QTRY_VERIFY_WITH_TIMEOUT(keyboardTarget() && chooser.isAncestorOf(keyboardTarget()), 20000);
    QVERIFY(tabTo(chooser.Command1()));
    QVERIFY(pressKey(Qt::Key_Space));
    QVERIFY(f.frame->creditsScreen().isVisible());
    QVERIFY(!chooser.isVisible());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
