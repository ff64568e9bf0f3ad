// The class on screen: every check of the word exercise and of "Hakken"
// handed to the recorder with its facts; "Wie ben jij?" between the welcome
// screen and the chooser only with a class, the chosen child's checks in
// her files; the teacher's window changing the class folder, refusing a bad
// import, colouring the overview and writing it as PDF.

#include "groep/classsession.h"
#include "app/groepwindow.h"
#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "exercise/hakkenscreen.h"
#include "exercise/plakkenscreen.h"
#include "groep/classfolder.h"
#include "groep/recorder.h"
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
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tobbelwerk;
using groep::CheckRecord;

namespace {

const groep::ComputerIdentity kPc{QStringLiteral("0123456789abcdef"), QStringLiteral("pc-klas")};

// A class of the given names in `path`, each with the first free picture.
QList<groep::Child> makeClass(const QString &path, const QStringList &names)
{
    QDir().mkpath(path);
    groep::ClassList list;
    for (const QString &name : names)
        list.add({{}, name, {}, {}});
    const groep::ClassFolder folder(path, kPc);
    if (!folder.addChildren(list.children()).isEmpty())
        return {};
    return list.children();
}

// Every file below `path`, relative to it.
QStringList filesBelow(const QString &path)
{
    QStringList files;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(path).relativeFilePath(it.next());
    files.sort();
    return files;
}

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
        registerFonts();
        QVERIFY(m_settings.isValid());
        QStandardPaths::setTestModeEnabled(true);
    }
    void init() { test::PrivateSettings::clear(); }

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

private:
    test::PrivateSettings m_settings;
};

// A wrong then a right check of one word: attempts 1 and 2 with what was
// typed; listening again is noted from then on; a new word counts from 1;
// after STOP nothing is recorded until a word is chosen again.
void TestGroepWindow::wordExerciseRecordsEveryCheck()
{
    test::StubNavigator navigator;
    ExerciseScreen screen(theme(ThemeId::Familie), exerciseLayout(ThemeId::Familie), navigator);
    groep::MemoryRecorder recorder;
    screen.wordChecks().setRecorder(&recorder, false, QStringLiteral("familie"));
    screen.Show();
    screen.cmdCreate()->click();
    screen.cmdkies()[0]->click();
    QCOMPARE(screen.targetWord(), QStringLiteral("ik"));
    QTest::keyClicks(screen.txttest(), QStringLiteral("il"));
    screen.cmdcontrole()->click();
    // Her word said again: a click on its picture.
    QWidget *picture = screen.imgkijk(0);
    QTest::mouseClick(screen.client(), Qt::LeftButton, {}, picture->geometry().center());
    screen.txttest()->setText(QStringLiteral("ik "));
    screen.cmdcontrole()->click();
    screen.cmdkies()[1]->click();
    screen.txttest()->setText(screen.targetWord());
    screen.cmdcontrole()->click();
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
    QVERIFY(qAbs(wrong.when.secsTo(QDateTime::currentDateTime())) < 60);
    QVERIFY(wrong.milliseconds >= 0 && wrong.milliseconds < 60'000);
    QCOMPARE(right.answer, QStringLiteral("ik"));
    QVERIFY(right.right);
    QCOMPARE(right.attempt, 2);
    QVERIFY(right.listenedAgain);
    QVERIFY(right.milliseconds >= wrong.milliseconds);
    QCOMPARE(recorder.records[2].word, screen.targetWord());
    QCOMPARE(recorder.records[2].attempt, 1);
    QVERIFY(!recorder.records[2].listenedAgain);
}

// "Hakken" records the boxes as the answer, an empty box as "_".
void TestGroepWindow::hakkenRecordsEveryCheck()
{
    test::StubNavigator navigator;
    HakkenScreen screen(theme(ThemeId::Vakantie), exerciseLayout(ThemeId::Vakantie), navigator);
    groep::MemoryRecorder recorder;
    screen.wordChecks().setRecorder(&recorder, true, QStringLiteral("Zomer"));
    screen.Show();
    int huis = -1;
    for (const ThemeEntry &entry : screen.theme().entries) {
        if (entry.word == "huis")
            huis = entry.index;
    }
    QVERIFY(huis >= 0);
    screen.showWord(huis);
    screen.tile(QStringLiteral("h"))->click();
    screen.tapBox(0);
    screen.tile(QStringLiteral("h"))->click();
    screen.tile(QStringLiteral("ui"))->click();
    screen.checkButton()->click();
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
    screen.checkButton()->click();
    QCOMPARE(recorder.records.size(), 2);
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
    test::StubNavigator navigator;
    PlakkenScreen screen(theme(ThemeId::Pasen), exerciseLayout(ThemeId::Pasen), navigator);
    groep::MemoryRecorder recorder;
    screen.wordChecks().setRecorder(&recorder, false, QStringLiteral("pasen"));
    screen.Show();
    screen.showWord(14);
    QCOMPARE(screen.word(), QStringLiteral("haas"));
    const int right = screen.rightChoice();
    const int wrong = (right + 1) % int(screen.choices().size());
    const QString other = screen.wordOf(screen.choiceEntries().at(wrong));
    QVERIFY(other != QStringLiteral("haas"));
    screen.choices().at(wrong)->click();
    screen.againButton()->click();
    screen.choices().at(right)->click();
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
    const QList<groep::Child> children =
        makeClass(dir.path(), {QStringLiteral("Zoë"), QStringLiteral("D'Angelo"), QStringLiteral("IJsbrand")});
    QCOMPARE(children.size(), 3);
    FakeSpeaker speaker;
    MainFrame frame(speaker);
    frame.setClassFolder(dir.path());
    frame.start();
    qobject_cast<WelcomeScreen *>(&frame.welcomeScreen())->cmdkombinnen()->click();
    WieBenJijScreen &who = frame.wieBenJijScreen();
    QVERIFY(who.isVisible());
    QVERIFY(!frame.themeChooser().isVisible());
    QCOMPARE(who.signButtons().size(), 3);
    QStringList names;
    for (QLabel *label : who.nameLabels()) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
        names << label->text();
    }
    QCOMPARE(names, (QStringList{QStringLiteral("D'Angelo"), QStringLiteral("IJsbrand"), QStringLiteral("Zoë")}));
    // Touch-sized: at least 80 pixels a side.
    QVERIFY(who.signButtons().first()->width() >= 80);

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
    frame.classSession().recorder().flush();

    const groep::ClassFolder folder(dir.path(), kPc);
    const groep::ClassRead read = folder.readClass();
    const groep::RecordsRead records = folder.readRecords(read.list);
    QCOMPARE(records.records.size(), 1);
    const QString zoe = read.list.findByName(QStringLiteral("Zoë"))->id;
    QCOMPARE(records.records[0].childId, zoe);
    QCOMPARE(records.records[0].word, QStringLiteral("ik"));
    QVERIFY(records.records[0].right);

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
    QCOMPARE(window.addChild(QStringLiteral("  René  ")), QString());
    QCOMPARE(window.addChild(QStringLiteral("Eva"), {}, QStringLiteral("123")), QString());
    QVERIFY(!window.addChild(QStringLiteral("eva")).isEmpty());
    QVERIFY(!window.addChild(QStringLiteral("Noor"), QStringLiteral("hond")).isEmpty());  // René has it

    groep::ClassFolder folder = session.folder();
    groep::ClassRead read = folder.readClass();
    QCOMPARE(read.list.size(), 2);
    const groep::Child rene = *read.list.findByName(QStringLiteral("René"));
    const groep::Child eva = *read.list.findByName(QStringLiteral("Eva"));
    QVERIFY(rene.sign != eva.sign);
    QCOMPARE(eva.number, QStringLiteral("123"));
    QCOMPARE(window.childrenTable()->rowCount(), 2);
    QCOMPARE(window.childrenTable()->item(1, 1)->text(), QStringLiteral("René"));

    QCOMPARE(window.changeChild(eva.id, QStringLiteral("Eefje"), QStringLiteral("zon"), QString()), QString());
    QVERIFY(!window.changeChild(eva.id, QStringLiteral("Eefje"), rene.sign, QString()).isEmpty());
    read = folder.readClass();
    QCOMPARE(read.list.find(eva.id)->name, QStringLiteral("Eefje"));
    QCOMPARE(read.list.find(eva.id)->sign, QStringLiteral("zon"));
    QCOMPARE(read.list.find(eva.id)->number, QString());

    // Her records, then "Kind verwijderen": asked first, "Annuleren" keeps her.
    QVERIFY(folder.appendRecord(record(rene.id, QStringLiteral("ik"), true, 1, QStringLiteral("2026-03-02T09:00:00"))));
    QStringList questions;
    bool answer = false;
    window.askTeacher = [&](const QString &question, const QString &) {
        questions << question;
        return answer;
    };
    QString told;
    window.tellTeacher = [&](const QString &message) { told = message; };
    window.childrenTable()->selectRow(1);
    window.removeButton()->click();
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].contains(QStringLiteral("René")));
    QVERIFY(questions[0].contains(QStringLiteral("alle computers")));
    QVERIFY(folder.readClass().list.find(rene.id));
    answer = true;
    window.childrenTable()->selectRow(1);
    window.removeButton()->click();
    QCOMPARE(told, QString());
    QVERIFY(!folder.readClass().list.find(rene.id));
    QCOMPARE(window.childrenTable()->rowCount(), 1);
    for (const QString &file : filesBelow(path))
        QVERIFY2(!file.startsWith(QStringLiteral("kinderen/") + rene.id), qPrintable(file));
}

void TestGroepWindow::importIsAllOrNothing_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("children");
    QTest::addColumn<QString>("reason");
    QTest::newRow("two children, header") << QByteArray("naam;plaatje;nummer\nAnouk;vis;7\nDaan;;\n") << 3 << QString();
    QTest::newRow("windows code page") << QByteArray("Zo\xEB\r\n") << 2 << QString();
    QTest::newRow("a bad picture on line 3") << QByteArray("Anouk\nDaan;fiets\n") << 1 << QStringLiteral("2");
    QTest::newRow("a name twice") << QByteArray("Sem\n") << 1 << QStringLiteral("Sem");
}

// An import adds every child of a good file, and none of a bad one, with
// the line and the reason.
void TestGroepWindow::importIsAllOrNothing()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, children);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    makeClass(dir.filePath(QStringLiteral("klas")), {QStringLiteral("Sem")});
    groep::ClassSession session(dir.filePath(QStringLiteral("klas")));
    GroepWindow window(session);
    window.reload();
    QFile file(dir.filePath(QStringLiteral("leerlingen.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    const QString said = window.importFile(file.fileName());
    if (reason.isEmpty()) {
        QCOMPARE(said, QString());
    } else {
        QVERIFY2(said.contains(reason) && said.contains(QStringLiteral("niets veranderd")), qPrintable(said));
    }
    QCOMPARE(session.readClass().list.size(), children);
    QCOMPARE(window.childrenTable()->rowCount(), children);
}

// A small history: Anna wrote five words with an a right the first time
// (mastered), Bo one wrong (practising); nobody wrote a q.
void TestGroepWindow::overviewCellsColourByTheRule()
{
    QTemporaryDir dir;
    const QList<groep::Child> children = makeClass(dir.path(), {QStringLiteral("Anna"), QStringLiteral("Bo")});
    const groep::ClassFolder folder(dir.path(), kPc);
    const QString anna = children[0].id;
    const QString bo = children[1].id;
    int minute = 0;
    for (const char *word : {"aap", "kat", "maan", "tak", "pan"}) {
        QVERIFY(folder.appendRecord(record(anna, QLatin1String(word), true, 1,
                                           QStringLiteral("2026-03-02T09:%1:00").arg(minute++, 2, 10, QChar(u'0')))));
    }
    QVERIFY(folder.appendRecord(record(bo, QStringLiteral("kat"), false, 1, QStringLiteral("2026-03-03T09:00:00"))));
    QVERIFY(folder.appendRecord(record(bo, QStringLiteral("kat"), true, 2, QStringLiteral("2026-03-03T09:01:00"))));

    groep::ClassSession session(dir.path());
    GroepWindow window(session);
    window.reload();
    QTableWidget *table = window.overviewTable();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("Anna"));
    const auto colour = [table](int row, char letter) { return table->item(row, letter - 'a')->background().color(); };
    QCOMPARE(colour(0, 'a'), stateColour(groep::LetterState::Mastered));
    QCOMPARE(colour(1, 'a'), stateColour(groep::LetterState::Practising));
    QCOMPARE(colour(1, 'k'), stateColour(groep::LetterState::Practising));
    QCOMPARE(colour(0, 'q'), stateColour(groep::LetterState::NotPractised));
    QCOMPARE(colour(1, 'q'), stateColour(groep::LetterState::NotPractised));
    // The rule stands on screen as text.
    bool ruleShown = false;
    for (QLabel *label : window.findChildren<QLabel *>())
        ruleShown = ruleShown || label->text() == groep::masteryRuleText();
    QVERIFY(ruleShown);

    const QStringList page = window.childPage(bo);
    QCOMPARE(page.first(), QStringLiteral("Bo"));
    const QString text = page.join(u'\n');
    QVERIFY2(text.contains(QStringLiteral("Woorden gekozen: 1; in één keer goed: 0 (0 %); keer gecontroleerd: 2.")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("3 maart 2026")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Woorden: kat.")), qPrintable(text));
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
    const auto text = [](const QString &pdf) {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        tool.waitForFinished(30'000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    };
    QString error;
    const QString overview = dir.filePath(QStringLiteral("overzicht.pdf"));
    QVERIFY2(window.writeOverviewPdf(overview, &error), qPrintable(error));
    QVERIFY(QFileInfo(overview).size() > 0);
    const QString overviewText = text(overview);
    QVERIFY2(overviewText.contains(QStringLiteral("Overzicht van de groep")), qPrintable(overviewText));
    QVERIFY2(overviewText.contains(QStringLiteral("Fenna")), qPrintable(overviewText));
    QVERIFY2(overviewText.contains(QStringLiteral("gekend")), qPrintable(overviewText));

    const QString page = dir.filePath(QStringLiteral("fenna.pdf"));
    QVERIFY2(window.writeChildPdf(children[0].id, page, &error), qPrintable(error));
    QVERIFY2(text(page).contains(QStringLiteral("Nog niet geoefend")), qPrintable(text(page)));

    error.clear();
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
    session.setPlayer(children[0]);
    QVERIFY(QDir(path).removeRecursively());
    CheckRecord check = record({}, QStringLiteral("ik"), true, 1, QStringLiteral("2026-03-02T09:00:00"));
    session.record(check);
    session.recorder().flush();
    GroepWindow window(session);
    window.reload();
    QVERIFY2(window.queueLabel()->text().contains(QStringLiteral("wacht 1 resultaat")),
             qPrintable(window.queueLabel()->text()));
    QFile::remove(session.recorder().queueFile());
}

QTEST_MAIN(TestGroepWindow)
#include "tst_groepwindow.moc"
