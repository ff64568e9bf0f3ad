// The class on screen: every check of the word exercise and of "Hakken"
// handed to the recorder with its facts; "Wie ben jij?" between the welcome
// screen and the chooser only with a class, the chosen child's checks in
// her files; the teacher's window changing the class folder, refusing a bad
// import, colouring the overview and writing it as PDF, saving the results,
// moving to another folder, fitting the screen.

#include "groep/classsession.h"
#include "app/groepwindow.h"
#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "exercise/hakkenscreen.h"
#include "exercise/plakkenscreen.h"
#include "groep/classfolder.h"
#include "groep/groepcommand.h"
#include "groep/limits.h"
#include "groep/recorder.h"
#include "klanken/klanken.h"
#include "platform/fonts.h"
#include "shell/themechooser.h"
#include "shell/welcomescreen.h"
#include "shell/wiebenjijscreen.h"
#include "sound/fakespeaker.h"

#include "support/privatesettings.h"
#include "support/stubnavigator.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <QThread>
#include <QTimer>

using namespace tobbelwerk;
using groep::CheckRecord;

namespace {

// The computer the folders are written for: its id names each child's results file,
// resultaten-<id>.txt, and its name goes into each record made by record().
const groep::ComputerIdentity kPc{QStringLiteral("0123456789abcdef"), QStringLiteral("pc-klas")};

// A class of the given names in `path`, each with the first free picture.
QList<groep::Child> makeClass(const QString &path, const QStringList &names)
{
    // The folder is made here, so the session and window are given one that already exists.
    QDir().mkpath(path);
    groep::ClassList list;
    // Names only; the empty id and picture are left to add().
    for (const QString &name : names)
        list.add({{}, name, {}, {}});
    const groep::ClassFolder folder(path, kPc);
    // A non-empty string from addChildren is a refusal; the empty list returned then makes the
    // callers' size checks fail.
    if (!folder.addChildren(list.children()).isEmpty())
        return {};
    return list.children();
}

// Every file below `path`, relative to it.
QStringList filesBelow(const QString &path)
{
    QStringList files;
    // Hidden files are walked too, and the sorted relative paths let two folders be compared as
    // lists whatever order the iterator gives.
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(path).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed open is not reported; the path comes back so the call can stand where the path is
    // needed.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Runs `look` on the next modal window that opens (a message box, a
// dialog), then closes it by `close`.
void onNextModal(const std::function<void(QWidget *)> &look)
{
    // A modal dialog blocks in its own event loop, so a 20 ms timer started before the click polls
    // for it; the timer stops and deletes itself at the first modal it finds.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, look] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            look(modal);
            // A message box is answered with its first button so its exec() returns; other dialogs
            // are closed.
            if (auto *box = qobject_cast<QMessageBox *>(modal); box && !box->buttons().isEmpty())
                box->buttons().first()->click();
            else
                modal->close();
        }
    });
    timer->start();
}

// A check for the folder tests: a wrong answer is stored as x, and every check takes 4000 ms
// (exported as 4,0) in theme familie on this computer.
CheckRecord record(const QString &child, const QString &word, bool right, int attempt, const QString &when)
{
    CheckRecord r;
    r.id = groep::newRecordId();
    r.childId = child;
    r.when = QDateTime::fromString(when, Qt::ISODate);
    r.computer = kPc.name;
    r.theme = QStringLiteral("familie");
    r.word = word;
    r.answer = right ? word : QStringLiteral("x");
    r.right = right;
    r.attempt = attempt;
    r.milliseconds = 4000;
    return r;
}

}  // namespace

class TestGroepWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fonts are registered before any screen is built.
        registerFonts();
        QVERIFY(m_settings.isValid());
        // Standard paths go to Qt's test locations instead of the user's.
        QStandardPaths::setTestModeEnabled(true);
    }
    // Private settings are cleared before each test, so a class folder chosen in one test does not
    // carry into the next.
    void init() { testing::PrivateSettings::clear(); }

    void wordExerciseRecordsEveryCheck();
    void hakkenRecordsEveryCheck();
    void plakkenRecordsEveryChoice();
    void withoutClassNothingIsRecorded();
    void wieBenJijLeadsToTheChooserAndHerRecords();
    void teacherWindowChangesReachTheFolder();
    void importIsAllOrNothing_data();
    void importIsAllOrNothing();
    void overviewCellsColourByTheRule();
    void overviewAndChildPageAsPdf();
    void waitingRecordsAreShown();
    void refusedRecordIsTold();
    void saveResultsAsTheCommandDoes();
    void anotherFolderSaysWhatIsThere();
    void copyingTheClassToAnotherFolder();
    void windowFitsTheScreenWithEveryProblem();
    void stoppingTheReadKeepsWhatWasShown();
    void messagesShowTheirKind_data();
    void messagesShowTheirKind();
    void eraseSaysHowManyAndEnterCancels();
    void childPdfName_data();
    void childPdfName();
    void childPageSavedUnderHerName();

private:
    // Keeps the tests' settings apart from the user's; initTestCase checks it is valid before
    // anything else runs.
    testing::PrivateSettings m_settings;
};

// A wrong then a right check of one word: attempts 1 and 2 with what was
// typed; listening again is noted from then on; a new word counts from 1;
// after STOP nothing is recorded until a word is chosen again.
void TestGroepWindow::wordExerciseRecordsEveryCheck()
{
    testing::StubNavigator navigator;
    ExerciseScreen screen(theme(ThemeId::Familie), exerciseLayout(ThemeId::Familie), navigator);
    groep::MemoryRecorder recorder;
    // The false here shows up as ownTheme false in the records; the theme name is copied into each
    // of them.
    screen.wordChecks().setRecorder(&recorder, false, QStringLiteral("familie"));
    screen.Show();
    screen.cmdCreate()->click();
    // The first word chosen is ik, as the next line checks.
    screen.cmdkies()[0]->click();
    QCOMPARE(screen.targetWord(), QStringLiteral("ik"));
    // il is wrong: attempt 1, with nothing heard again yet.
    QTest::keyClicks(screen.txttest(), QStringLiteral("il"));
    screen.cmdcontrole()->click();
    // Her word said again: a click on its picture.
    QWidget *picture = screen.imgkijk(0);
    // The picture's geometry is relative to the client widget, so the click is sent there; hearing
    // the word again marks the checks after it.
    QTest::mouseClick(screen.client(), Qt::LeftButton, {}, picture->geometry().center());
    // The trailing space is dropped: the record's answer is ik, and it is right.
    screen.txttest()->setText(QStringLiteral("ik "));
    screen.cmdcontrole()->click();
    // A new word starts its attempts again at 1, and listenedAgain is cleared.
    screen.cmdkies()[1]->click();
    screen.txttest()->setText(screen.targetWord());
    screen.cmdcontrole()->click();
    // After STOP a check through the slot records nothing, leaving three records.
    screen.cmdExit_Click();
    screen.txttest()->setText(QStringLiteral("ik"));
    screen.cmdcontrole_Click();

    QCOMPARE(recorder.records.size(), 3);
    const CheckRecord &wrong = recorder.records[0];
    const CheckRecord &right = recorder.records[1];
    QCOMPARE(wrong.word, QStringLiteral("ik"));
    QCOMPARE(wrong.answer, QStringLiteral("il"));
    QVERIFY(!wrong.right);
    QCOMPARE(wrong.attempt, 1);
    QVERIFY(!wrong.listenedAgain);
    QCOMPARE(wrong.theme, QStringLiteral("familie"));
    QVERIFY(!wrong.ownTheme);
    QVERIFY(wrong.when.isValid());
    // The time stamp is the time of the check, within a minute of now.
    QVERIFY(qAbs(wrong.when.secsTo(QDateTime::currentDateTime())) < 60);
    QVERIFY(wrong.milliseconds >= 0 && wrong.milliseconds < 60'000);
    QCOMPARE(right.answer, QStringLiteral("ik"));
    QVERIFY(right.right);
    QCOMPARE(right.attempt, 2);
    QVERIFY(right.listenedAgain);
    // Time runs from the same start for both checks of the word, so the later one is not smaller.
    QVERIFY(right.milliseconds >= wrong.milliseconds);
    QCOMPARE(recorder.records[2].word, screen.targetWord());
    QCOMPARE(recorder.records[2].attempt, 1);
    QVERIFY(!recorder.records[2].listenedAgain);
}

// "Hakken" records the boxes as the answer, an empty box as "_".
void TestGroepWindow::hakkenRecordsEveryCheck()
{
    testing::StubNavigator navigator;
    HakkenScreen screen(theme(ThemeId::Vakantie), exerciseLayout(ThemeId::Vakantie), navigator);
    groep::MemoryRecorder recorder;
    // true here makes ownTheme true; Zomer is the theme name recorded.
    screen.wordChecks().setRecorder(&recorder, true, QStringLiteral("Zomer"));
    screen.Show();
    // huis is looked up by its word, so the test does not depend on its index in the theme.
    int huis = -1;
    for (const ThemeEntry &entry : screen.theme().entries) {
        if (entry.word == "huis")
            huis = entry.index;
    }
    QVERIFY(huis >= 0);
    screen.showWord(huis);
    screen.tile(QStringLiteral("h"))->click();
    // With tapBox(0) between the two h tiles, the first check records h ui, with one h.
    screen.tapBox(0);
    screen.tile(QStringLiteral("h"))->click();
    screen.tile(QStringLiteral("ui"))->click();
    screen.checkButton()->click();
    // Adding s completes the word: the second check is right at attempt 2.
    screen.tile(QStringLiteral("s"))->click();
    screen.checkButton()->click();

    QCOMPARE(recorder.records.size(), 2);
    QCOMPARE(recorder.records[0].answer, QStringLiteral("h ui"));
    QCOMPARE(recorder.records[0].attempt, 1);
    QVERIFY(!recorder.records[0].right);
    QCOMPARE(recorder.records[1].answer, QStringLiteral("h ui s"));
    QCOMPARE(recorder.records[1].attempt, 2);
    QVERIFY(recorder.records[1].right);
    QCOMPARE(recorder.records[1].word, QStringLiteral("huis"));
    QCOMPARE(recorder.records[1].theme, QStringLiteral("Zomer"));
    QVERIFY(recorder.records[1].ownTheme);

    // STOP, then the screen again for the next child: the word it still
    // shows counts from 1.
    screen.stopButton()->click();
    // A check after STOP is not recorded.
    screen.checkButton()->click();
    QCOMPARE(recorder.records.size(), 2);
    // Showing the screen again starts the counting anew for the next child, even on the word still
    // shown.
    screen.Show();
    screen.checkButton()->click();
    QCOMPARE(recorder.records.size(), 3);
    QCOMPARE(recorder.records[2].word, QStringLiteral("huis"));
    QCOMPARE(recorder.records[2].attempt, 1);
}

// "Plakken" records the word of the picture touched as the answer; a touch
// after the right one is no check; the loudspeaker counts as listening again.
void TestGroepWindow::plakkenRecordsEveryChoice()
{
    testing::StubNavigator navigator;
    PlakkenScreen screen(theme(ThemeId::Pasen), exerciseLayout(ThemeId::Pasen), navigator);
    groep::MemoryRecorder recorder;
    screen.wordChecks().setRecorder(&recorder, false, QStringLiteral("pasen"));
    screen.Show();
    // Word 14 of the Pasen theme is haas, as the next line checks.
    screen.showWord(14);
    QCOMPARE(screen.word(), QStringLiteral("haas"));
    const int right = screen.rightChoice();
    // The choice after the right one, wrapping round, differs from it whenever there are two or
    // more choices.
    const int wrong = (right + 1) % int(screen.choices().size());
    const QString other = screen.wordOf(screen.choiceEntries().at(wrong));
    QVERIFY(other != QStringLiteral("haas"));
    screen.choices().at(wrong)->click();
    // The loudspeaker plays the word again; only the checks after it are marked.
    screen.againButton()->click();
    screen.choices().at(right)->click();
    // A second touch on the right picture adds no record.
    screen.choices().at(right)->click();

    QCOMPARE(recorder.records.size(), 2);
    QCOMPARE(recorder.records[0].word, QStringLiteral("haas"));
    QCOMPARE(recorder.records[0].answer, other);
    QVERIFY(!recorder.records[0].right);
    QCOMPARE(recorder.records[0].attempt, 1);
    QVERIFY(!recorder.records[0].listenedAgain);
    QCOMPARE(recorder.records[1].answer, QStringLiteral("haas"));
    QVERIFY(recorder.records[1].right);
    QCOMPARE(recorder.records[1].attempt, 2);
    QVERIFY(recorder.records[1].listenedAgain);
    QCOMPARE(recorder.records[1].theme, QStringLiteral("pasen"));
}

// Without a class the welcome screen leads to the chooser as designed, and
// a check leaves nothing anywhere.
void TestGroepWindow::withoutClassNothingIsRecorded()
{
    QTemporaryDir dir;
    FakeSpeaker speaker;
    MainFrame frame(speaker);
    // Ending the program here ends no event loop of the tests after it.
    frame.setEndHandler([] {});
    // An empty folder holds no class, so the welcome screen goes straight to the chooser and
    // frmWieBenJij is not made.
    frame.setClassFolder(dir.path());
    frame.start();
    auto *welcome = qobject_cast<WelcomeScreen *>(&frame.welcomeScreen());
    welcome->cmdkombinnen()->click();
    QVERIFY(frame.themeChooser().isVisible());
    QVERIFY(!frame.existingScreen(QStringLiteral("frmWieBenJij")));
    auto &exercise = static_cast<ExerciseScreen &>(frame.exerciseScreen(ThemeId::Familie));
    exercise.Show();
    exercise.cmdCreate()->click();
    exercise.cmdkies()[0]->click();
    exercise.txttest()->setText(QStringLiteral("ik"));
    exercise.cmdcontrole()->click();
    // Without a recorder the check went nowhere, and no file appeared in the folder.
    QVERIFY(!frame.classSession().hasRecorder());
    QCOMPARE(filesBelow(dir.path()), QStringList());
    frame.endProgram();
}

// With a class: "Wie ben jij?" shows every child's picture with her name as
// plain text; a touch on one leads to the chooser with her badge, her check
// lands in her own file, and the badge leads back for the next child.
void TestGroepWindow::wieBenJijLeadsToTheChooserAndHerRecords()
{
    QTemporaryDir dir;
    // The names are given out of alphabetical order; the screen lists them sorted.
    const QList<groep::Child> children =
        makeClass(dir.path(), {QStringLiteral("Zoë"), QStringLiteral("D'Angelo"), QStringLiteral("IJsbrand")});
    QCOMPARE(children.size(), 3);
    FakeSpeaker speaker;
    MainFrame frame(speaker);
    // Ending the program here ends no event loop of the tests after it.
    frame.setEndHandler([] {});
    frame.setClassFolder(dir.path());
    frame.start();
    qobject_cast<WelcomeScreen *>(&frame.welcomeScreen())->cmdkombinnen()->click();
    WieBenJijScreen &who = frame.wieBenJijScreen();
    QVERIFY(who.isVisible());
    QVERIFY(!frame.themeChooser().isVisible());
    QCOMPARE(who.signButtons().size(), 3);
    QStringList names;
    for (QLabel *label : who.nameLabels()) {
        // Plain text shows the apostrophe in D'Angelo, and any markup, as typed.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        names << label->text();
    }
    QCOMPARE(names, (QStringList{QStringLiteral("D'Angelo"), QStringLiteral("IJsbrand"), QStringLiteral("Zoë")}));
    // Touch-sized: at least 80 pixels a side.
    QVERIFY(who.signButtons().first()->width() >= 80);

    // Button 2 is Zoë, the third name in the sorted order.
    QTest::mouseClick(who.signButtons().at(2), Qt::LeftButton);
    QVERIFY(!who.isVisible());
    QVERIFY(frame.themeChooser().isVisible());
    QVERIFY(frame.playerBadge() && frame.playerBadge()->isVisible());
    QCOMPARE(frame.playerBadge()->nameLabel()->text(), QStringLiteral("Zoë"));

    qobject_cast<ThemeChooser *>(&frame.themeChooser())->cmdvervoer()->click();
    auto &exercise = static_cast<ExerciseScreen &>(frame.exerciseScreen(ThemeId::Familie));
    QVERIFY(exercise.isVisible());
    exercise.cmdCreate()->click();
    exercise.cmdkies()[0]->click();
    exercise.txttest()->setText(QStringLiteral("ik"));
    exercise.cmdcontrole()->click();
    exercise.cmdExit()->click();
    // Flushing writes the waiting record to the folder before it is read back.
    frame.classSession().recorder().flush();

    const groep::ClassFolder folder(dir.path(), kPc);
    const groep::ClassRead read = folder.readClass();
    const groep::RecordsRead records = folder.readRecords(read.list);
    QCOMPARE(records.records.size(), 1);
    // The record carries her id from the folder, not her name.
    const QString zoe = read.list.findByName(QStringLiteral("Zoë"))->id;
    QCOMPARE(records.records[0].childId, zoe);
    QCOMPARE(records.records[0].word, QStringLiteral("ik"));
    QVERIFY(records.records[0].right);

    // The badge leads back to the pictures for the next child and hides itself.
    QTest::mouseClick(frame.playerBadge()->button(), Qt::LeftButton);
    QVERIFY(who.isVisible());
    QVERIFY(!frame.themeChooser().isVisible());
    QVERIFY(!frame.playerBadge()->isVisible());
    frame.endProgram();
}

// Add, change and remove reach the folder; removing asks first and leaves
// no trace of her there.
void TestGroepWindow::teacherWindowChangesReachTheFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("klas"));
    QVERIFY(QDir().mkpath(path));  // a folder given is never made by the program
    groep::ClassSession session(path);
    GroepWindow window(session);
    // An empty string means accepted; the spaces around René are trimmed, as her lookup without
    // them shows.
    QCOMPARE(window.addChild(QStringLiteral("  René  ")), QString());
    QCOMPARE(window.addChild(QStringLiteral("Eva"), {}, QStringLiteral("123")), QString());
    // eva differs from Eva only in case and is refused.
    QVERIFY(!window.addChild(QStringLiteral("eva")).isEmpty());
    // René got hond, so Noor cannot have it.
    QVERIFY(!window.addChild(QStringLiteral("Noor"), QStringLiteral("hond")).isEmpty());  // René has it
    // Kept in NFC; nothing that draws nothing or mixes alphabets.
    QCOMPARE(window.addChild(QStringLiteral("Chloe\u0301")), QString());
    QVERIFY(session.readClass().list.findByName(QStringLiteral("Chlo\u00e9")));
    // U+3164 draws nothing; the reason names the character.
    QVERIFY(window.addChild(QStringLiteral("Ann\u3164")).startsWith(QStringLiteral("De naam heeft een teken")));
    QVERIFY(window.addChild(QStringLiteral("\u0410nna")).contains(QStringLiteral("Cyrillische")));
    // Chloé is removed again, leaving René and Eva.
    QCOMPARE(window.removeChild(session.readClass().list.findByName(QStringLiteral("Chlo\u00e9"))->id), QString());

    groep::ClassFolder folder = session.folder();
    groep::ClassRead read = folder.readClass();
    QCOMPARE(read.list.size(), 2);
    const groep::Child rene = *read.list.findByName(QStringLiteral("René"));
    const groep::Child eva = *read.list.findByName(QStringLiteral("Eva"));
    // The two children got different pictures.
    QVERIFY(rene.sign != eva.sign);
    QCOMPARE(eva.number, QStringLiteral("123"));
    QCOMPARE(window.childrenTable()->rowCount(), 2);
    // The table lists Eva before René, with the name in column 1.
    QCOMPARE(window.childrenTable()->item(1, 1)->text(), QStringLiteral("René"));

    // An empty number clears Eva's 123.
    QCOMPARE(window.changeChild(eva.id, QStringLiteral("Eefje"), QStringLiteral("zon"), QString()), QString());
    // René's picture cannot be given to Eefje.
    QVERIFY(!window.changeChild(eva.id, QStringLiteral("Eefje"), rene.sign, QString()).isEmpty());
    read = folder.readClass();
    QCOMPARE(read.list.find(eva.id)->name, QStringLiteral("Eefje"));
    QCOMPARE(read.list.find(eva.id)->sign, QStringLiteral("zon"));
    QCOMPARE(read.list.find(eva.id)->number, QString());

    // Her records, then "Kind verwijderen": asked first, "Annuleren" keeps her.
    QVERIFY(folder.appendRecord(record(rene.id, QStringLiteral("ik"), true, 1, QStringLiteral("2026-03-02T09:00:00"))));
    QStringList questions;
    bool answer = false;
    // askTeacher stands in for the question dialog; its answer decides whether the removal goes
    // on.
    window.askTeacher = [&](const QString &question, const QString &) {
        questions << question;
        return answer;
    };
    QString told;
    window.tellTeacher = [&](const QString &message) { told = message; };
    // Row 1 is René.
    window.childrenTable()->selectRow(1);
    window.removeButton()->click();
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].contains(QStringLiteral("Alle resultaten van René op alle computers")));
    // The question names her and uses no pronoun.
    QVERIFY2(!questions[0].contains(QStringLiteral("haar")), qPrintable(questions[0]));
    // The first answer was no, so René is still in the class.
    QVERIFY(folder.readClass().list.find(rene.id));
    answer = true;
    // The row is selected again before the second try.
    window.childrenTable()->selectRow(1);
    window.removeButton()->click();
    // Nothing is told when the removal succeeds.
    QCOMPARE(told, QString());
    QVERIFY(!folder.readClass().list.find(rene.id));
    QCOMPARE(window.childrenTable()->rowCount(), 1);
    // Only the kinderen/ part of the folder is searched for her id.
    for (const QString &file : filesBelow(path))
        QVERIFY2(!file.startsWith(QStringLiteral("kinderen/") + rene.id), qPrintable(file));
}

void TestGroepWindow::importIsAllOrNothing_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("children");
    QTest::addColumn<QString>("said");  // what the teacher is told, or a part of the reason
    QTest::addColumn<bool>("ok");
    // The class holds Sem, so children is Sem plus what the file adds.
    QTest::newRow("two children, header") << QByteArray("naam;plaatje;nummer\nAnouk;vis;7\nDaan;;\n") << 3
                                          << QStringLiteral("Er zijn 2 kinderen toegevoegd.") << true;
    QTest::newRow("windows code page") << QByteArray("Zo\xEB\r\n") << 2 << QStringLiteral("Er is 1 kind toegevoegd.")
                                       << true;
    // sem matches Sem whatever its case, the row of only a separator is skipped, and only Noor is
    // added.
    QTest::newRow("a longer list again") << QByteArray("Roepnaam\r\nsem\r\nNoor\r\n;\r\n") << 2
                                         << QStringLiteral("1 kind toegevoegd; 1 stond al in de groep.") << true;
    // With one child already in the class the sentence speaks of het kind.
    QTest::newRow("the same list again") << QByteArray("Sem\n") << 1
                                         << QStringLiteral("Er is niemand toegevoegd: het kind stond al in de groep.")
                                         << true;
    QTest::newRow("a bad picture on line 3")
        << QByteArray("Anouk\nDaan;fiets\n") << 1 << QStringLiteral("Regel 2") << false;
}

// An import through "Importeren…" adds the new children of a good file,
// and none of a bad one, with the line and the reason.
void TestGroepWindow::importIsAllOrNothing()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, children);
    QFETCH(QString, said);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    makeClass(dir.filePath(QStringLiteral("klas")), {QStringLiteral("Sem")});
    groep::ClassSession session(dir.filePath(QStringLiteral("klas")));
    GroepWindow window(session);
    window.reload();
    const QString path = writeFile(dir.filePath(QStringLiteral("leerlingen.csv")), csv);
    // The file dialog and the messages are replaced by hooks so the test sees what the teacher
    // would.
    window.chooseOpenFile = [&path](const QString &, const QString &, const QString &) { return path; };
    QString informed;
    QString warned;
    window.informTeacher = [&informed](const QString &message) { informed = message; };
    window.tellTeacher = [&warned](const QString &message) { warned = message; };
    window.findChild<QPushButton *>(QStringLiteral("importeren"))->click();
    if (ok) {
        QCOMPARE(warned, QString());
        QCOMPARE(informed, said);
    } else {
        QCOMPARE(informed, QString());
        // A refusal says what went wrong and that nothing changed; the counts below show the class
        // kept its one child.
        QVERIFY2(warned.contains(said) && warned.contains(QStringLiteral("niets veranderd")), qPrintable(warned));
    }
    // Both the folder and the table show the result.
    QCOMPARE(session.readClass().list.size(), children);
    QCOMPARE(window.childrenTable()->rowCount(), children);
}

// A small history: Anna wrote five words with the unit a right the first
// time (mastered; aa is another unit), Bo one wrong (practising); nobody
// wrote a q. Letterklank counts for hearing only.
void TestGroepWindow::overviewCellsColourByTheRule()
{
    QTemporaryDir dir;
    const QList<groep::Child> children = makeClass(dir.path(), {QStringLiteral("Anna"), QStringLiteral("Bo")});
    const groep::ClassFolder folder(dir.path(), kPc);
    const QString anna = children[0].id;
    const QString bo = children[1].id;
    int minute = 0;
    // Each of the five words holds an a and is right at attempt 1; the minutes 00 to 04 keep the
    // records apart in time.
    for (const char *word : {"kat", "tak", "pan", "lam", "aap"}) {
        QVERIFY(folder.appendRecord(record(anna, QLatin1String(word), true, 1,
                                           QStringLiteral("2026-03-02T09:%1:00").arg(minute++, 2, 10, QChar(u'0')))));
    }
    // Anna wrote an f for the v of vis 8 times: she needs help with v.
    for (int day = 4; day < 12; ++day) {
        CheckRecord fis = record(anna, QStringLiteral("vis"), false, 1,
                                 QStringLiteral("2026-03-%1T09:00:00").arg(day, 2, 10, QChar(u'0')));
        fis.answer = QStringLiteral("fis");
        QVERIFY(folder.appendRecord(fis));
    }
    // Bo's kat, wrong at attempt 1 and right at attempt 2, leaves her a and k at practising.
    QVERIFY(folder.appendRecord(record(bo, QStringLiteral("kat"), false, 1, QStringLiteral("2026-03-03T09:00:00"))));
    QVERIFY(folder.appendRecord(record(bo, QStringLiteral("kat"), true, 2, QStringLiteral("2026-03-03T09:01:00"))));
    // A letterklank record counts only in the hearing view.
    CheckRecord heard = record(bo, QStringLiteral("ui"), false, 1, QStringLiteral("2026-03-03T09:02:00"));
    heard.exercise = groep::exercises::letterklank;
    heard.answer = QStringLiteral("ei");
    QVERIFY(folder.appendRecord(heard));
    // A record of an exercise this program does not know is named once.
    CheckRecord newer = record(bo, QStringLiteral("kat"), true, 1, QStringLiteral("2026-03-03T09:03:00"));
    newer.exercise = QStringLiteral("tekenen");
    QVERIFY(folder.appendRecord(newer));

    groep::ClassSession session(dir.path());
    GroepWindow window(session);
    window.reload();
    QTableWidget *table = window.overviewTable();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("Anna"));
    // The columns are the units in the class's order.
    QCOMPARE(table->columnCount(), klanken::allUnits().size());
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("i"));
    // The cell is found by its header text; a unit missing from the headers gives an invalid
    // colour, which fails the comparison.
    const auto colour = [table](int row, const char *unit) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (table->horizontalHeaderItem(column)->text() == QLatin1String(unit))
                return table->item(row, column)->background().color();
        }
        return QColor();
    };
    QCOMPARE(colour(0, "a"), stateColour(groep::UnitState::Mastered));
    QCOMPARE(colour(0, "aa"), stateColour(groep::UnitState::Practising));
    QCOMPARE(colour(1, "a"), stateColour(groep::UnitState::Practising));
    QCOMPARE(colour(1, "k"), stateColour(groep::UnitState::Practising));
    // q was never written, so both rows show it unpractised.
    QCOMPARE(colour(0, "q"), stateColour(groep::UnitState::NotPractised));
    QCOMPARE(colour(1, "q"), stateColour(groep::UnitState::NotPractised));
    // In the writing view Bo's letterklank of ui does not count.
    QCOMPARE(colour(1, "ui"), stateColour(groep::UnitState::NotPractised));
    // Hearing: Bo's letterklank of ui, nothing of Anna's writing.
    window.setOverviewView(groep::UnitView::Hearing);
    QCOMPARE(colour(1, "ui"), stateColour(groep::UnitState::Practising));
    QCOMPARE(colour(0, "a"), stateColour(groep::UnitState::NotPractised));
    window.setOverviewView(groep::UnitView::Writing);
    QCOMPARE(colour(0, "a"), stateColour(groep::UnitState::Mastered));
    // The rule stands on screen as text.
    bool ruleShown = false;
    for (QLabel *label : window.findChildren<QLabel *>())
        ruleShown = ruleShown || label->text() == groep::masteryRuleText();
    QVERIFY(ruleShown);

    // The help page holds the rule text, then each unit with the children who need help with it: v
    // for Anna's eight fis.
    QCOMPARE(window.helpPage(), (QStringList{groep::helpRuleText(), QStringLiteral("v: Anna.")}));

    const QStringList page = window.childPage(bo);
    QCOMPARE(page.first(), QStringLiteral("Bo"));
    const QString text = page.join(u'\n');
    // 1 of 3 words right at the first try is shown as 33 %; four checks were made.
    QVERIFY2(text.contains(QStringLiteral("Woorden gekozen: 3; in één keer goed: 1 (33 %); keer gecontroleerd: 4.")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("3 maart 2026")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Woorden: kat.")), qPrintable(text));
    // Her last wrong answers, with what she wrote and where; what to practise.
    QVERIFY2(text.contains(QStringLiteral("3 maart 2026 9:00, Schrijven, kat: x (fout: k, a, t)")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("3 maart 2026 9:02, Letterklank, ui: ei")), qPrintable(text));
    // What to practise lists units with her recent share right.
    QVERIFY2(text.contains(QStringLiteral(
                 "Wat nu oefenen: k (0 van de laatste 1 goed, 0 %), t (0 van de laatste 1 goed, 0 %), a")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Aan het oefenen bij horen: ui.")), qPrintable(text));
}

// The overview and a child's page through the program's PDF road: readable
// text; a file that cannot be written is reported and not left behind.
void TestGroepWindow::overviewAndChildPageAsPdf()
{
    QTemporaryDir dir;
    const QList<groep::Child> children = makeClass(dir.filePath(QStringLiteral("klas")), {QStringLiteral("Fenna")});
    groep::ClassSession session(dir.filePath(QStringLiteral("klas")));
    GroepWindow window(session);
    window.reload();
    // pdftotext writes the PDF's text to standard output (-); the wait is capped at 30 seconds.
    const auto text = [](const QString &pdf) {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        tool.waitForFinished(30'000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    };
    QString error;
    const QString overview = dir.filePath(QStringLiteral("overzicht.pdf"));
    // The error is printed if writing fails.
    QVERIFY2(window.writeOverviewPdf(overview, &error), qPrintable(error));
    QVERIFY(QFileInfo(overview).size() > 0);
    const QString overviewText = text(overview);
    QVERIFY2(overviewText.contains(QStringLiteral("Overzicht van de groep")), qPrintable(overviewText));
    QVERIFY2(overviewText.contains(QStringLiteral("Fenna")), qPrintable(overviewText));
    QVERIFY2(overviewText.contains(QStringLiteral("gekend")), qPrintable(overviewText));

    const QString page = dir.filePath(QStringLiteral("fenna.pdf"));
    QVERIFY2(window.writeChildPdf(children[0].id, page, &error), qPrintable(error));
    // Fenna has no records, so her page says Nog niet geoefend.
    QVERIFY2(text(page).contains(QStringLiteral("Nog niet geoefend")), qPrintable(text(page)));

    error.clear();
    // A file in a folder that is not there cannot be written: false, an error, and no file left.
    const QString nowhere = dir.filePath(QStringLiteral("geen-map/overzicht.pdf"));
    QVERIFY(!window.writeOverviewPdf(nowhere, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(nowhere));
}

// A record for a class folder that is gone waits in the local queue; the
// window says so.
void TestGroepWindow::waitingRecordsAreShown()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("klas"));
    const QList<groep::Child> children = makeClass(path, {QStringLiteral("Mees")});
    groep::ClassSession session(path);
    // The player is set while the folder still exists; then the folder is removed.
    session.setPlayer(children[0]);
    QVERIFY(QDir(path).removeRecursively());
    CheckRecord check = record({}, QStringLiteral("ik"), true, 1, QStringLiteral("2026-03-02T09:00:00"));
    // The check leaves childId empty and goes through the session with the player set above.
    session.record(check);
    // Flushing with the folder gone leaves the record in the local queue.
    session.recorder().flush();
    GroepWindow window(session);
    window.reload();
    QVERIFY2(window.queueLabel()->text().contains(QStringLiteral("wacht 1 resultaat")),
             qPrintable(window.queueLabel()->text()));
    // The queue file is removed so later tests start without this waiting record.
    QFile::remove(session.recorder().queueFile());
}

// A folder that refuses a record (here her results file is a pipe, not a
// plain file) makes it wait, and the window says why, not only how many.
void TestGroepWindow::refusedRecordIsTold()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("klas"));
    const QList<groep::Child> children = makeClass(path, {QStringLiteral("Mees")});
    groep::ClassSession session(path);
    const groep::ClassFolder folder = session.folder();
    // Her results file for this computer: resultaten-<computer id>.txt in her folder.
    const QString results = QDir(folder.childFolder(children[0].id))
                                .filePath(QStringLiteral("resultaten-%1.txt").arg(folder.computer().id));
    // mkfifo puts a named pipe at that path; 0 means it was made.
    QCOMPARE(::mkfifo(QFile::encodeName(results).constData(), 0600), 0);
    session.setPlayer(children[0]);
    session.record(record({}, QStringLiteral("ik"), true, 1, QStringLiteral("2026-03-02T09:00:00")));
    session.recorder().flush();
    // The recorder keeps the reason of the last refusal; the window must show that same text.
    const QString why = session.recorder().lastProblem();
    QVERIFY(!why.isEmpty());
    GroepWindow window(session);
    window.reload();
    QVERIFY(window.queueLabel()->text().contains(QStringLiteral("wacht 1 resultaat")));
    // isVisibleTo checks visibility relative to the window, which is not shown.
    QVERIFY(window.problemsList()->isVisibleTo(&window));
    QCOMPARE(window.problemsList()->item(0)->text(), why);
    QFile::remove(session.recorder().queueFile());
}

// "Resultaten bewaren…" writes the very file --groep-export writes, offered
// in the home folder under the class folder's name and the day; a file that
// cannot be written is told and not left behind.
void TestGroepWindow::saveResultsAsTheCommandDoes()
{
    QTemporaryDir dir;
    // The space in the folder name is kept in the suggested file name.
    const QString path = dir.filePath(QStringLiteral("groep 2b"));
    const QList<groep::Child> children = makeClass(path, {QStringLiteral("Fenna")});
    QVERIFY(groep::ClassFolder(path, kPc).appendRecord(
        record(children[0].id, QStringLiteral("kip"), true, 1, QStringLiteral("2026-03-02T09:00:00"))));
    groep::ClassSession session(path);
    GroepWindow window(session);
    window.reload();
    QString suggested;
    QString chosen = dir.filePath(QStringLiteral("uit.csv"));
    // chooseSaveFile stands in for the save dialog: it notes the suggestion and returns the chosen
    // path; an empty return is a cancel.
    window.chooseSaveFile = [&](const QString &, const QString &suggestion, const QString &) {
        suggested = suggestion;
        return chosen;
    };
    QStringList informed;
    QStringList warned;
    window.informTeacher = [&informed](const QString &message) { informed << message; };
    window.tellTeacher = [&warned](const QString &message) { warned << message; };
    QPushButton *save = window.findChild<QPushButton *>(QStringLiteral("resultatenBewaren"));
    QVERIFY(save);
    save->click();
    // The suggestion joins resultaten-, the class folder's name and today's ISO date, in the home
    // folder.
    QCOMPARE(suggested,
             QDir::home().filePath(
                 QStringLiteral("resultaten-groep 2b-%1.csv").arg(QDate::currentDate().toString(Qt::ISODate))));
    QCOMPARE(warned, QStringList());
    // The message counts answers and children: one record of one child.
    QCOMPARE(informed, QStringList{QStringLiteral("1 antwoord van 1 kind bewaard in %1.").arg(chosen)});
    QString out;
    QString err;
    const QString byCommand = dir.filePath(QStringLiteral("opdracht.csv"));
    // The command run on the same folder must exit with 0 and write the same bytes.
    QCOMPARE(groep::runGroepRequest(groep::parseGroepArguments({"--groep-export", byCommand, "--groep-map", path}),
                                    &out, &err),
             0);
    QCOMPARE(fileBytes(chosen), fileBytes(byCommand));
    // One right answer kip at attempt 1 after 4000 ms, an empty fout field, and CR LF.
    QVERIFY(fileBytes(chosen).contains(";kip;kip;ja;1;4,0;\r\n"));

    informed.clear();
    // A folder that is not there: the teacher is warned and the folder is not created.
    chosen = dir.filePath(QStringLiteral("geen-map/uit.csv"));
    save->click();
    QCOMPARE(informed, QStringList());
    QCOMPARE(warned.size(), 1);
    QVERIFY2(warned[0].contains(QStringLiteral("kon niet worden geschreven")), qPrintable(warned[0]));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("geen-map"))));

    // Cancelled: nothing said.
    chosen.clear();
    save->click();
    // The one warning from before is all there is: the cancel adds no message.
    QCOMPARE(warned.size() + informed.size(), 1);
}

// "Map van de groep…" pointed elsewhere says what is there and offers what
// fits; cancelling keeps the class where it was.
void TestGroepWindow::anotherFolderSaysWhatIsThere()
{
    QTemporaryDir dir;
    const QString here = dir.filePath(QStringLiteral("klas"));
    makeClass(here, {QStringLiteral("Anna"), QStringLiteral("Bo")});
    const QString other = dir.filePath(QStringLiteral("andere-klas"));
    makeClass(other, {QStringLiteral("Cas"), QStringLiteral("Dex"), QStringLiteral("Eva")});
    const QString empty = dir.filePath(QStringLiteral("leeg"));
    QVERIFY(QDir().mkpath(empty));
    const QString notAClass = dir.filePath(QStringLiteral("papieren"));
    QVERIFY(QDir().mkpath(notAClass));
    writeFile(dir.filePath(QStringLiteral("papieren/brief.txt")), "x");
    // The chosen class folder is stored in settings; the session made without a path takes it up.
    groep::chooseClassFolder(here);
    groep::ClassSession session;
    GroepWindow window(session);
    window.reload();

    QString folder;
    window.chooseDirectory = [&folder](const QString &, const QString &) { return folder; };
    QStringList asked;
    int answer = 0;
    // askChoice stands in for the choice dialog and returns the index of the answer.
    window.askChoice = [&](const QString &question, const QStringList &answers) {
        asked << question + u'|' + answers.join(u'|');
        return answer;
    };
    QStringList told;
    window.tellTeacher = [&told](const QString &message) { told << message; };
    window.informTeacher = [&told](const QString &message) { told << message; };
    QPushButton *button = window.findChild<QPushButton *>(QStringLiteral("mapVanDeGroep"));

    // Each case: the folder chosen, the question with its answers, the index answered, and where
    // the class must be afterwards.
    struct Case {
        QString folder;
        QString asked;
        int answer;
        QString after;  // the class folder after
    };
    // Annuleren is index 2 of three answers and index 1 of two; only 0, Die groep gebruiken, for a
    // class, and 1, Lege map gebruiken, for an empty folder move the class.
    const QList<Case> cases = {
        {empty, "Deze map is leeg.|Huidige groep hierheen kopiëren|Lege map gebruiken|Annuleren", 2, here},
        {notAClass, "In deze map staat geen groep.|Huidige groep hierheen kopiëren|Lege map gebruiken|Annuleren", 2,
         here},
        {other, "In deze map staat een groep van 3 kinderen.|Die groep gebruiken|Annuleren", 1, here},
        {other, "In deze map staat een groep van 3 kinderen.|Die groep gebruiken|Annuleren", 0, other},
        {empty, "Deze map is leeg.|Huidige groep hierheen kopiëren|Lege map gebruiken|Annuleren", 1, empty},
    };
    for (const Case &c : cases) {
        asked.clear();
        folder = c.folder;
        answer = c.answer;
        button->click();
        QCOMPARE(asked, QStringList{c.asked});
        // No message is told in any of these cases, only the question asked.
        QCOMPARE(told, QStringList());
        QCOMPARE(QDir::cleanPath(session.folderPath()), QDir::cleanPath(c.after));
    }
    // The empty folder is now the class, so the table is empty.
    QCOMPARE(window.childrenTable()->rowCount(), 0);
    // Now without children: an empty folder is only used or not.
    asked.clear();
    folder = dir.filePath(QStringLiteral("nog-een"));
    QVERIFY(QDir().mkpath(folder));
    answer = 1;
    button->click();
    // With no children there is nothing to copy, so that answer is not offered; answer 1 is
    // Annuleren, and the class stays in the empty folder.
    QCOMPARE(asked, QStringList{"Deze map is leeg.|Lege map gebruiken|Annuleren"});
    // A folder that is not there is said to be unreachable, nothing asked.
    asked.clear();
    // A folder that does not exist: told it cannot be reached, nothing asked, the class unchanged.
    folder = dir.filePath(QStringLiteral("er-niet"));
    button->click();
    QCOMPARE(asked, QStringList());
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QStringLiteral("niet te bereiken")), qPrintable(told[0]));
    QCOMPARE(QDir::cleanPath(session.folderPath()), QDir::cleanPath(empty));
}

// "Huidige groep hierheen kopiëren": every plain file of kinderen/ and
// verwijderd/, no link followed, then the copy is the class; never onto a
// class.
void TestGroepWindow::copyingTheClassToAnotherFolder()
{
    QTemporaryDir dir;
    const QString here = dir.filePath(QStringLiteral("klas"));
    const QList<groep::Child> children = makeClass(here, {QStringLiteral("Anna"), QStringLiteral("Bo")});
    const groep::ClassFolder folder(here, kPc);
    QVERIFY(folder.appendRecord(
        record(children[0].id, QStringLiteral("kip"), true, 1, QStringLiteral("2026-03-02T09:00:00"))));
    // Removing Bo moves her files to verwijderd/, which the copy must take along.
    QCOMPARE(folder.removeChild(children[1].id), QString());
    // The list is taken before the link below is made, so an equal list after copying shows the
    // link was not copied.
    const QStringList before = filesBelow(here);
    QVERIFY(before.contains(QStringLiteral("verwijderd/") + children[1].id));
    // A link to a file outside the class: not followed, not copied.
    writeFile(dir.filePath(QStringLiteral("geheim.txt")), "geheim");
    // A symbolic link named like another computer's results file, pointing at a file outside the
    // class.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("geheim.txt")),
                        folder.childFolder(children[0].id) + QStringLiteral("/resultaten-1111111111111111.txt")));
    groep::chooseClassFolder(here);
    groep::ClassSession session;
    GroepWindow window(session);
    window.reload();

    const QString taken = dir.filePath(QStringLiteral("bezet"));
    makeClass(taken, {QStringLiteral("Cas")});
    const QStringList takenBefore = filesBelow(taken);
    // A folder already holding a class is refused and left as it was.
    const QString refused = window.copyClassTo(taken);
    QVERIFY2(refused.contains(QStringLiteral("staat al een groep")), qPrintable(refused));
    QCOMPARE(filesBelow(taken), takenBefore);
    QCOMPARE(QDir::cleanPath(session.folderPath()), QDir::cleanPath(here));

    const QString there = dir.filePath(QStringLiteral("nieuw"));
    QVERIFY(QDir().mkpath(there));
    window.chooseDirectory = [&there](const QString &, const QString &) { return there; };
    // Answer 0 is Huidige groep hierheen kopiëren.
    window.askChoice = [](const QString &, const QStringList &) { return 0; };
    QStringList told;
    window.tellTeacher = [&told](const QString &message) { told << message; };
    window.findChild<QPushButton *>(QStringLiteral("mapVanDeGroep"))->click();
    QCOMPARE(told, QStringList());
    QCOMPARE(filesBelow(there), before);
    // Nothing but kinderen and verwijderd is made at the top of the copy.
    QCOMPARE(QDir(there).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"kinderen", "verwijderd"}));
    QCOMPARE(QDir::cleanPath(session.folderPath()), QDir::cleanPath(there));
    QCOMPARE(window.childrenTable()->rowCount(), 1);
    // Anna's record came along: her page lists kip.
    QCOMPARE(window.childPage(children[0].id).join(u' ').contains(QStringLiteral("Woorden: kip.")), true);

    // The class folder gone: nothing is copied and the class stays where it was.
    QVERIFY(QDir(there).removeRecursively());
    const QString fresh = dir.filePath(QStringLiteral("vers"));
    QVERIFY(QDir().mkpath(fresh));
    const QString gone = window.copyClassTo(fresh);
    QVERIFY2(gone.contains(QStringLiteral("niet te bereiken")), qPrintable(gone));
    QVERIFY(QDir(fresh).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QCOMPARE(QDir::cleanPath(session.folderPath()), QDir::cleanPath(there));
}

// A class of 40 with a damaged results file each: every problem is in the
// list (the unreadable lines too), and the window with its "Sluiten" stays
// on the screen.
void TestGroepWindow::windowFitsTheScreenWithEveryProblem()
{
    QTemporaryDir dir;
    QStringList names;
    // Names Kind Aa to Kind Za, then Kind Aaa onwards, so every name is distinct; the test expects
    // kMaxChildren to give 40.
    for (int i = 0; i < groep::kMaxChildren; ++i)
        names << QStringLiteral("Kind %1").arg(QChar(u'A' + i % 26)) + QString(i / 26 + 1, u'a');
    const QList<groep::Child> children = makeClass(dir.path(), names);
    QCOMPARE(children.size(), 40);
    const groep::ClassFolder folder(dir.path(), kPc);
    for (const groep::Child &child : children) {
        // Each child's file of this computer has one line that cannot be read; another computer's
        // file has two more.
        writeFile(folder.childFolder(child.id) + QStringLiteral("/resultaten-") + kPc.id + QStringLiteral(".txt"),
                  "onleesbaar\n");
        writeFile(folder.childFolder(child.id) + QStringLiteral("/resultaten-fedcba9876543210.txt"),
                  "1\tkapot\n2\tnieuwer\n");
    }
    groep::ClassSession session(dir.path());
    GroepWindow window(session);
    window.reload();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QListWidget *problems = window.problemsList();
    QVERIFY(problems->count() >= 40);
    QStringList shown;
    for (int i = 0; i < problems->count(); ++i)
        shown << problems->item(i)->text();
    // The three bad lines of a child are counted in one message naming her.
    QVERIFY2(
        shown.contains(QStringLiteral("In de groepsmap zijn 3 regels van de resultaten van %1 onleesbaar; die zijn "
                                      "overgeslagen.")
                           .arg(names[0])),
        qPrintable(shown.join(u'\n')));
    const QRect screen = window.screen()->availableGeometry();
    // The whole frame, title bar included, lies within the screen's available area; the message
    // gives both sizes.
    QVERIFY2(screen.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                                     .arg(window.frameGeometry().width())
                                                                     .arg(window.frameGeometry().height())
                                                                     .arg(screen.width())
                                                                     .arg(screen.height())));
    QPushButton *close = nullptr;
    for (QPushButton *button : window.findChildren<QPushButton *>())
        close = button->text() == QStringLiteral("&Sluiten") ? button : close;
    QVERIFY(close && close->isVisible());
    const QRect closeOnScreen(close->mapToGlobal(QPoint(0, 0)), close->size());
    QVERIFY(screen.contains(closeOnScreen));
    // The smallest size the layout asks for also fits the screen.
    QVERIFY(window.minimumSizeHint().width() <= screen.width());
    QVERIFY(window.minimumSizeHint().height() <= screen.height());
}

// The class is read on a thread of its own: "Even geduld" with "Stoppen";
// stopped, the window shows what it had.
void TestGroepWindow::stoppingTheReadKeepsWhatWasShown()
{
    QTemporaryDir dir;
    makeClass(dir.path(), {QStringLiteral("Anna"), QStringLiteral("Bo")});
    groep::ClassSession session(dir.path());
    GroepWindow window(session);
    // reload returns true when it read the whole class.
    QVERIFY(window.reload());
    QCOMPARE(window.childrenTable()->rowCount(), 2);
    const groep::ClassFolder folder(dir.path(), kPc);
    groep::ClassList more;
    more.add({{}, QStringLiteral("Cas"), QStringLiteral("zon"), {}});
    // Cas is added straight to the folder; the window learns of him only by reading.
    QCOMPARE(folder.addChildren(more.children()), QString());

    // Reading waits at the first child until it is stopped (at most 20 s).
    window.betweenChildren = [](const std::atomic<bool> &stop) {
        for (int i = 0; i < 2000 && !stop.load(); ++i)
            QThread::msleep(10);
    };
    QString title;
    bool windowEnabled = true;
    // reload keeps handling events while it waits, so this timer, parented to the window, finds
    // the bezig progress dialog, notes its title and whether the window is enabled, and presses
    // Stoppen.
    auto *look = new QTimer(&window);
    look->setInterval(50);
    connect(look, &QTimer::timeout, &window, [&] {
        auto *notice = window.findChild<QProgressDialog *>(QStringLiteral("bezig"));
        if (!notice || !notice->isVisible())
            return;
        look->stop();
        title = notice->windowTitle();
        windowEnabled = window.isEnabled();
        for (QPushButton *button : notice->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Stoppen"))
                button->click();
    });
    look->start();
    // A stopped read returns false.
    QVERIFY(!window.reload());
    QCOMPARE(title, QStringLiteral("Even geduld"));
    // The window was disabled during the read and enabled again after it.
    QVERIFY(!windowEnabled);
    QVERIFY(window.isEnabled());
    // The two rows from before stay; Cas is not shown.
    QCOMPARE(window.childrenTable()->rowCount(), 2);
    // Without the hook the read runs through and Cas appears.
    window.betweenChildren = nullptr;
    QVERIFY(window.reload());
    QCOMPARE(window.childrenTable()->rowCount(), 3);
}

void TestGroepWindow::messagesShowTheirKind_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    QTest::newRow("added") << QByteArray("Anouk\nDaan\n") << int(QMessageBox::Information)
                           << QStringLiteral("Er zijn 2 kinderen toegevoegd.");
    // The warning begins with the file name and ends with Er is niets veranderd.
    QTest::newRow("refused") << QByteArray("Anouk\nanouk\n") << int(QMessageBox::Warning)
                             << QStringLiteral("leerlingen.csv: Regel 2: Anouk staat al op regel 1. Er is niets "
                                               "veranderd.");
}

// What is done shows an information icon; what failed a warning.
void TestGroepWindow::messagesShowTheirKind()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, icon);
    QFETCH(QString, text);
    QTemporaryDir dir;
    // A class folder that is there: one that is not is never made.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("klas"))));
    groep::ClassSession session(dir.filePath(QStringLiteral("klas")));
    GroepWindow window(session);
    const QString path = writeFile(dir.filePath(QStringLiteral("leerlingen.csv")), csv);
    window.chooseOpenFile = [&path](const QString &, const QString &, const QString &) { return path; };
    int shownIcon = -1;
    QString shownText;
    // The box's icon and text are read before its first button closes it.
    onNextModal([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shownIcon = int(box->icon());
            shownText = box->text();
        }
    });
    // The import shows the box modally, so the values are set by the time click returns.
    window.findChild<QPushButton *>(QStringLiteral("importeren"))->click();
    QCOMPARE(shownIcon, icon);
    QCOMPARE(shownText, text);
}

// "Oude resultaten wissen": the dialog's default is "Annuleren" (Enter
// erases nothing); the question says how many go before they go.
void TestGroepWindow::eraseSaysHowManyAndEnterCancels()
{
    QTemporaryDir dir;
    const QList<groep::Child> children = makeClass(dir.path(), {QStringLiteral("Daan")});
    const groep::ClassFolder folder(dir.path(), kPc);
    // Two records before 1 March (27 February, and 28 February at 23:59) and one at midnight on 1
    // March, which is not before it.
    for (const char *when : {"2026-02-27T09:00:00", "2026-02-28T23:59:00", "2026-03-01T00:00:00"})
        QVERIFY(folder.appendRecord(record(children[0].id, QStringLiteral("kip"), true, 1, QLatin1String(when))));
    groep::ClassSession session(dir.path());
    GroepWindow window(session);
    window.reload();

    // The dialog is made but not run, so the test can look at its buttons.
    const std::unique_ptr<QDialog> dialog = window.makeEraseDialog(QDate(2026, 3, 1));
    dialog->show();
    QPushButton *cancel = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        cancel = button->text() == QStringLiteral("Annuleren") ? button : cancel;
    QVERIFY(cancel && cancel->isDefault());
    // Return in the date field presses the default button, so the dialog ends rejected.
    QTest::keyClick(dialog->findChild<QDateEdit *>(QStringLiteral("wisVoor")), Qt::Key_Return);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));

    // chooseEraseDay stands in for the dialog and picks 1 March.
    window.chooseEraseDay = [] { return std::optional<QDate>(QDate(2026, 3, 1)); };
    QStringList asked;
    bool answer = false;
    window.askTeacher = [&](const QString &question, const QString &yes) {
        asked << question + u'|' + yes;
        return answer;
    };
    QStringList told;
    window.informTeacher = [&told](const QString &message) { told << message; };
    QPushButton *erase = window.findChild<QPushButton *>(QStringLiteral("oudeResultatenWissen"));
    erase->click();
    // The question counts the two older records and names the day.
    QCOMPARE(asked, QStringList{"Er worden 2 resultaten van vóór 1 maart 2026 gewist. Dat kan niet ongedaan worden "
                                "gemaakt.|Wissen"});
    // Answering no erases nothing.
    QCOMPARE(folder.readRecords(folder.readClass().list).records.size(), 3);
    answer = true;
    erase->click();
    QCOMPARE(told, QStringList{"Er zijn 2 resultaten gewist."});
    // Only the record at midnight on 1 March remains.
    QCOMPARE(folder.readRecords(folder.readClass().list).records.size(), 1);
    told.clear();
    erase->click();
    // With nothing older left, a different message says so.
    QCOMPARE(told, QStringList{"Er zijn geen resultaten van vóór 1 maart 2026."});
}

void TestGroepWindow::childPdfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << QStringLiteral("Daan") << QStringLiteral("Daan-2026-03-02.pdf");
    QTest::newRow("accents, dash") << QStringLiteral("Anne-Zoë") << QStringLiteral("Anne-Zoë-2026-03-02.pdf");
    // Dots, apostrophes and slashes are dropped; spaces, dashes and accents are kept.
    QTest::newRow("dot and apostrophe") << QStringLiteral("Sam B. D'Angelo")
                                        << QStringLiteral("Sam B DAngelo-2026-03-02.pdf");
    QTest::newRow("a path") << QStringLiteral("../../etc/x") << QStringLiteral("etcx-2026-03-02.pdf");
    // When nothing is left, kind stands for the name.
    QTest::newRow("nothing left") << QStringLiteral("..") << QStringLiteral("kind-2026-03-02.pdf");
}

// A child's page is offered as "<naam>-<JJJJ-MM-DD>.pdf".
void TestGroepWindow::childPdfName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    // The date follows the name as YYYY-MM-DD.
    QCOMPARE(GroepWindow::childPdfName(name, QDate(2026, 3, 2)), file);
}

// "Opslaan als PDF…" on a child's page offers her name and the day, and
// says where it was saved.
void TestGroepWindow::childPageSavedUnderHerName()
{
    QTemporaryDir dir;
    makeClass(dir.filePath(QStringLiteral("klas")), {QStringLiteral("Daan")});
    groep::ClassSession session(dir.filePath(QStringLiteral("klas")));
    GroepWindow window(session);
    window.reload();
    QString suggested;
    const QString chosen = dir.filePath(QStringLiteral("daan.pdf"));
    window.chooseSaveFile = [&](const QString &, const QString &suggestion, const QString &) {
        suggested = suggestion;
        return chosen;
    };
    QStringList informed;
    window.informTeacher = [&informed](const QString &message) { informed << message; };
    // Row 0 of the overview is Daan, the only child.
    window.overviewTable()->selectRow(0);
    // The child's page opens as a modal dialog; this presses its Opslaan als PDF… button, matched
    // with its & shortcut marker.
    onNextModal([](QWidget *page) {
        for (QPushButton *button : page->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Opslaan als &PDF\u2026"))
                button->click();
        }
    });
    // The click returns after the page is closed, so the hook has run by then.
    window.findChild<QPushButton *>(QStringLiteral("bekijkKind"))->click();
    QCOMPARE(QFileInfo(suggested).fileName(),
             QStringLiteral("Daan-%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
    QCOMPARE(informed, QStringList{QStringLiteral("Opgeslagen als %1.").arg(chosen)});
    // The PDF was written and is not empty.
    QVERIFY(QFileInfo(chosen).size() > 0);
}

QTEST_MAIN(TestGroepWindow)
#include "tst_groepwindow.moc"
