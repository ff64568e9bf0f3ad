// The teacher's window for making a theme: the theme as a document with
// undo and drafts, tested without widgets; the window driven as a teacher
// drives it, her recordings, and the one question that keeps her work safe
// wherever she leaves it.

#include "support/ownthemes.h"
#include "support/privatesettings.h"

#include "app/mainframe.h"
#include "editor/themedocument.h"
#include "editor/themeeditor.h"
#include "exercise/exercisescreen.h"
#include "platform/fonts.h"
#include "platform/savequestion.h"
#include "platform/settings.h"
#include "sound/fakerecorder.h"
#include "sound/fakespeaker.h"
#include "sound/pulserecorder.h"
#include "themefile/drafts.h"
#include "themefile/limits.h"
#include "themefile/picture.h"
#include "themefile/themereader.h"
#include "themefile/themestore.h"
#include "themefile/themewriter.h"

#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

using namespace tobbelwerk;
using namespace tobbelwerk::testing;

Q_DECLARE_METATYPE(tobbelwerk::Clip)

namespace {

// 16-bit mono samples at 16 kHz: silence with a tone of 440 Hz from `from`
// to `to` seconds, `seconds` long in all.
Clip heard(double seconds, double from, double to, double amplitude = 8000)
{
    constexpr int rate = 16000;
    const int count = int(seconds * rate);
    QByteArray bytes(2 * count, '\0');
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        const double v = t >= from && t < to ? amplitude * std::sin(2 * std::numbers::pi * 440 * t) : 0.0;
        qToLittleEndian(qint16(std::lround(v)), bytes.data() + 2 * i);
    }
    return Clip{QStringLiteral("toon"), bytes, rate};
}

// The teacher's window with a fake microphone and a fake speaker, holding
// the saved theme "Herfst" with "eikel" chosen.
struct Microphone {
    explicit Microphone(bool present = true)
    {
        auto fake = std::make_unique<FakeRecorder>(present);
        recorder = fake.get();
        editor = std::make_unique<ThemeEditor>(store, speaker, std::move(fake));
        editor->tell = [this](const QString &message) { told << message; };
        editor->ask = [](const QString &) { return true; };
        // Never a real question box in a test that does not expect one.
        editor->askSave = [this](const QString &question) {
            told << question;
            return SaveAnswer::Cancel;
        };
        QDir().mkpath(store.userFolder());
        const QString path = store.pathFor(QStringLiteral("Herfst"));
        if (!saveTheme(herfst(), path) && editor->openTheme(path))
            editor->selectWord(1);
    }
    QPushButton *button(const char *name) const { return editor->button(QLatin1StringView(name)); }
    QString state() const { return editor->findChild<QLabel *>(QStringLiteral("geluidStand"))->text(); }
    const std::optional<Clip> &sound(int word) const { return editor->theme().words[word].sound; }

    QTemporaryDir dir;
    ThemeStore store{dir.filePath(QStringLiteral("eigen")), QStringList{}};
    FakeSpeaker speaker;
    FakeRecorder *recorder = nullptr;  // owned by the editor
    std::unique_ptr<ThemeEditor> editor;
    QStringList told;
};

// A step on the document, as a table row names it.
using Step = std::function<void(ThemeDocument &)>;

Clip tone(int samples)
{
    return clipFromSamples(QList<qint16>(samples, 1200), 16000);
}

// Herfst with a recording and a voice on "eikel", as a saved theme holds it.
OwnTheme herfstWithSound()
{
    OwnTheme theme = herfst();
    theme.words[1].sound = tone(1600);
    theme.words[1].voice = tone(400);
    return theme;
}

}  // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(tobbelwerk::OwnTheme)
Q_DECLARE_METATYPE(tobbelwerk::SaveAnswer)
Q_DECLARE_METATYPE(tobbelwerk::ConflictAnswer)

class TestEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerFonts(); }

    // Every step the teacher takes is one command: undone, the theme is as
    // it was and saved again; redone, as it was after the step.
    void commands_data()
    {
        QTest::addColumn<Step>("step");
        QTest::newRow("add word") << Step([](ThemeDocument &d) { QVERIFY(!d.addWord(QStringLiteral("noot"))); });
        QTest::newRow("rename word") << Step([](ThemeDocument &d) {
            QVERIFY(!d.renameWord(1, QStringLiteral("noot")));
            // A recording or voice of the old word does not fit the new one.
            QVERIFY(!d.theme().words[1].sound && !d.theme().words[1].voice);
            QCOMPARE(d.theme().words[1].picture, herfst().words[1].picture);
        });
        QTest::newRow("remove word") << Step([](ThemeDocument &d) { QVERIFY(d.removeWord(1)); });
        QTest::newRow("move word") << Step([](ThemeDocument &d) { QVERIFY(d.moveWord(2, 0)); });
        QTest::newRow("picture") << Step([](ThemeDocument &d) {
            QVERIFY(d.setPicture(0, pictureOf({30, 30}, Qt::cyan)));
        });
        QTest::newRow("star") << Step([](ThemeDocument &d) { QVERIFY(d.setStar(0, QPointF(0.1, 0.9))); });
        QTest::newRow("star, clamped") << Step([](ThemeDocument &d) {
            QVERIFY(d.setStar(0, QPointF(-3, 7)));
            QCOMPARE(d.theme().words[0].star, QPointF(0, 1));
        });
        QTest::newRow("recording") << Step([](ThemeDocument &d) { QVERIFY(d.setSound(0, tone(1600))); });
        QTest::newRow("recording wiped") << Step([](ThemeDocument &d) { QVERIFY(d.setSound(1, std::nullopt)); });
        QTest::newRow("name") << Step([](ThemeDocument &d) { QVERIFY(d.setName(QStringLiteral(" Najaar "))); });
        QTest::newRow("colour") << Step([](ThemeDocument &d) { d.setBackground(QColor(10, 20, 30)); });
        QTest::newRow("no colour") << Step([](ThemeDocument &d) { d.setBackground(std::nullopt); });
        QTest::newRow("units corrected") << Step([](ThemeDocument &d) {
            QCOMPARE(d.unitsOf(1), (QStringList{"ei", "k", "e", "l"}));
            QVERIFY(!d.setUnits(1, QStringLiteral(" e  i k e l ")));
            QCOMPARE(d.unitsOf(1), (QStringList{"e", "i", "k", "e", "l"}));
        });
        QTest::newRow("voices") << Step([](ThemeDocument &d) {
            OwnTheme voiced = d.theme();
            voiced.words[0].voice = tone(300);
            d.setVoices(voiced);
        });
    }
    void commands()
    {
        QFETCH(Step, step);
        ThemeDocument d;
        d.open(herfstWithSound(), QStringLiteral("/x/herfst.spelthema"), QString());
        const OwnTheme before = d.theme();
        QSignalSpy modified(&d, &ThemeDocument::modifiedChanged);
        step(d);
        const OwnTheme after = d.theme();
        QVERIFY(after != before);
        QVERIFY(d.isModified());
        QCOMPARE(d.undoStack().count(), 1);
        QCOMPARE(modified.size(), 1);
        d.undoStack().undo();
        QCOMPARE(d.theme(), before);
        QVERIFY(!d.isModified());
        d.undoStack().redo();
        QCOMPARE(d.theme(), after);
        QVERIFY(d.isModified());
    }

    // A step that breaks a rule changes nothing and leaves no step to undo.
    void rules_data()
    {
        QTest::addColumn<OwnTheme>("theme");
        QTest::addColumn<Step>("step");
        OwnTheme full = herfst();
        full.words.clear();
        for (int i = 0; i < themefile::kMaxWords; ++i)
            full.words.append(
                {QString(QChar(u'a' + i)) + QStringLiteral("aa"), pictureOf({8, 8}, Qt::red), {}, {}, {}, {}});
        QTest::newRow("twentieth word") << full << Step([](ThemeDocument &d) {
            const auto problem = d.addWord(QStringLiteral("noot"));
            QVERIFY(problem && problem->message.contains(QStringLiteral("hoogstens 19")));
        });
        QTest::newRow("same word twice") << herfst()
                                         << Step([](ThemeDocument &d) { QVERIFY(d.addWord(QStringLiteral("blad"))); });
        QTest::newRow("capitals") << herfst() << Step([](ThemeDocument &d) {
            const auto problem = d.addWord(QStringLiteral("Noot"));
            QVERIFY(problem);
            QCOMPARE(problem->suggestion, QStringLiteral("noot"));
        });
        QTest::newRow("renamed to another word")
            << herfst() << Step([](ThemeDocument &d) { QVERIFY(d.renameWord(0, QStringLiteral("eikel"))); });
        QTest::newRow("no such word") << herfst() << Step([](ThemeDocument &d) {
            QVERIFY(!d.removeWord(3));
            QVERIFY(!d.moveWord(0, 3));
            QVERIFY(!d.setStar(-1, {}));
            QVERIFY(d.renameWord(5, QStringLiteral("noot")));
        });
        OwnTheme bare = herfst();
        bare.words[0].picture = {};
        QTest::newRow("star without picture")
            << bare << Step([](ThemeDocument &d) { QVERIFY(!d.setStar(0, QPointF(0.5, 0.5))); });
        QTest::newRow("recording too long")
            << herfst() << Step([](ThemeDocument &d) { QVERIFY(!d.setSound(0, tone(16000 * 6))); });
        QTest::newRow("name too long") << herfst() << Step([](ThemeDocument &d) {
            QVERIFY(!d.setName(QString(themefile::kMaxNameLength + 1, u'x')));
        });
        QTest::newRow("units of another word") << herfst() << Step([](ThemeDocument &d) {
            QCOMPARE(d.setUnits(0, QStringLiteral("b l aa d")),
                     std::optional<QString>(QStringLiteral("De klanken bij 'blad' vormen samen niet het woord.")));
            QVERIFY(d.setUnits(0, QStringLiteral("bl a d"))->contains(QStringLiteral("geen klank")));
            QVERIFY(d.setUnits(3, QStringLiteral("b l a d")));
        });
        QTest::newRow("units as the program splits") << herfst() << Step([](ThemeDocument &d) {
            QVERIFY(!d.setUnits(1, QStringLiteral("ei k e l")));
            QVERIFY(!d.setUnits(1, QString()));
        });
        QTest::newRow("same name") << herfst()
                                   << Step([](ThemeDocument &d) { QVERIFY(d.setName(QStringLiteral("Herfst "))); });
    }
    void rules()
    {
        QFETCH(OwnTheme, theme);
        QFETCH(Step, step);
        ThemeDocument d;
        d.open(theme, QString(), QString());
        step(d);
        QCOMPARE(d.theme(), theme);
        QCOMPARE(d.undoStack().count(), 0);
        QVERIFY(!d.isModified());
    }

    // "Saved" is what the file holds: it follows saving, undoing past the
    // save and redoing back to it; a save that fails keeps the theme unsaved
    // and the file as it was.
    void cleanState()
    {
        QTemporaryDir dir;
        const ThemeStore store(dir.filePath(QStringLiteral("themas")), {});
        ThemeDocument d;
        d.open(herfst(), QString(), QString());
        QVERIFY(!d.addWord(QStringLiteral("noot")));
        QVERIFY(d.setPicture(3, pictureOf({20, 20}, Qt::gray)));
        QVERIFY(!d.save(store, {}));
        QVERIFY(!d.isModified());
        const QString file = d.themePath();
        QCOMPARE(file, store.pathFor(QStringLiteral("Herfst")));
        QCOMPARE(ThemeStore::load(file).value(), d.theme());

        QVERIFY(d.removeWord(0));
        QVERIFY(d.isModified());
        d.undoStack().undo();
        QVERIFY(!d.isModified());
        d.undoStack().undo();  // past the save: the picture of "noot" is gone
        QVERIFY(d.isModified());
        QVERIFY(d.theme() != ThemeStore::load(file).value());
        d.undoStack().redo();
        QVERIFY(!d.isModified());
        QCOMPARE(d.theme(), ThemeStore::load(file).value());

        // The voices made as it is saved belong to the teacher's last step.
        QVERIFY(!d.addWord(QStringLiteral("mist")));
        OwnTheme voiced = d.theme();
        voiced.words[4].voice = tone(500);
        const int steps = d.undoStack().count();
        d.setVoices(voiced);
        QCOMPARE(d.undoStack().count(), steps);
        QCOMPARE(d.theme().words[4].voice, tone(500));
        d.undoStack().undo();
        QCOMPARE(d.theme(), ThemeStore::load(file).value());
        d.undoStack().redo();
        QCOMPARE(d.theme().words[4].voice, tone(500));

        // A file that cannot be written (here a folder stands in its
        // place): the theme stays unsaved, and undo leads back to saved.
        const QString blocked = dir.filePath(QStringLiteral("themas/bezet.spelthema"));
        QVERIFY(QDir().mkpath(blocked));
        d.open(herfst(), blocked, QString());
        QVERIFY(d.setName(QStringLiteral("Winter")));
        const auto failure = d.save(store, [](const QString &) { return true; });
        QVERIFY(failure && !failure->isEmpty());
        QVERIFY(d.isModified());
        QCOMPARE(d.themePath(), blocked);
        QVERIFY(QFileInfo(blocked).isDir());
        d.undoStack().undo();
        QVERIFY(!d.isModified());
        QCOMPARE(d.theme(), herfst());
    }

    // An unfinished theme is kept as a draft beside the themes: listed with
    // what is missing, unknown to the menu, the chooser and the worksheets,
    // refused by the reader and by an import; once finished it is a theme
    // and the draft is gone.
    void drafts()
    {
        QTemporaryDir dir;
        const ThemeStore store(dir.filePath(QStringLiteral("themas")), {});
        ThemeDocument d;
        d.clear();
        QVERIFY(d.setName(QStringLiteral("Winter")));
        for (const char *word : {"sneeuw", "ijs", "slee"})
            QVERIFY(!d.addWord(QLatin1StringView(word)));
        QVERIFY(d.setPicture(1, pictureOf({30, 20}, Qt::white)));
        QVERIFY(d.setSound(2, tone(900)));
        QCOMPARE(d.missing(), QStringLiteral("2 woorden zonder plaatje"));
        QVERIFY(!d.save(store, {}));
        QVERIFY(d.isDraft() && !d.isModified());
        QVERIFY(d.themePath().isEmpty());
        QVERIFY(d.draftPath().startsWith(dir.filePath(QStringLiteral("concepten/"))));

        QVERIFY(store.list().isEmpty());
        const QList<StoredDraft> drafts = listDrafts(store);
        QCOMPARE(drafts.size(), 1);
        QCOMPARE(drafts[0].name, QStringLiteral("Winter"));
        QCOMPARE(drafts[0].missing, QStringLiteral("2 woorden zonder plaatje"));
        QCOMPARE(loadDraft(d.draftPath()).value(), d.theme());
        const QByteArray bytes = readThemeFile(d.draftPath()).value();
        QVERIFY(!readTheme(bytes));
        const ImportResult imported = store.importFile(d.draftPath(), {});
        QCOMPARE(imported.status, ImportStatus::Refused);
        QVERIFY(store.list().isEmpty());

        // A second new theme of the same name does not take the draft's
        // place unless the teacher says so.
        ThemeDocument other;
        other.clear();
        QVERIFY(other.setName(QStringLiteral("winter")));
        QVERIFY(!other.addWord(QStringLiteral("wanten")));
        QStringList asked;
        const auto no = [&asked](const QString &name) {
            asked << name;
            return false;
        };
        QCOMPARE(other.save(store, no), std::optional<QString>(QString()));
        QCOMPARE(asked, QStringList{QStringLiteral("winter")});
        QVERIFY(other.isModified());
        QCOMPARE(loadDraft(d.draftPath()).value(), d.theme());

        // Finished: saved as a theme, the draft gone.
        const QString draft = d.draftPath();
        QVERIFY(d.setPicture(0, pictureOf({30, 20}, Qt::blue)));
        QVERIFY(d.setPicture(2, pictureOf({30, 20}, Qt::red)));
        QVERIFY(d.missing().isEmpty());
        QVERIFY(!d.save(store, {}));
        QVERIFY(!d.isDraft());
        QVERIFY(!QFileInfo::exists(draft));
        QCOMPARE(store.list().size(), 1);
        QCOMPARE(ThemeStore::load(d.themePath()).value(), d.theme());
        QVERIFY(listDrafts(store).isEmpty());
    }

    // The teacher's window, driven as a teacher drives it: three words, with
    // pictures from files and one of the program's own, a word refused with
    // its fix, a star placed by a click, saved, tried out, deleted.
    void editor()
    {
        Frame f;
        qputenv("XDG_DATA_HOME", f.dir.filePath(QStringLiteral("data")).toUtf8());
        const QString mine = f.dir.filePath(QStringLiteral("eigen"));
        f.frame->setThemeStore(std::make_unique<ThemeStore>(mine, QStringList{}));
        ThemeEditor &e = f.frame->themeEditor();
        QStringList told;
        QString nextFile;
        e.ask = [](const QString &) { return true; };
        e.tell = [&told](const QString &message) { told << message; };
        e.chooseFile = [&nextFile](bool, const QString &, const QString &) { return nextFile; };
        f.frame->makeThemeAction()->trigger();
        QVERIFY(e.isVisible());

        QImage png(300, 200, QImage::Format_RGB32);
        png.fill(QColor(200, 120, 40));
        const QString pngFile = f.dir.filePath(QStringLiteral("blad.png"));
        QVERIFY(png.save(pngFile));
        QImage jpeg(200, 400, QImage::Format_RGB32);
        jpeg.fill(QColor(120, 80, 30));
        // A JPEG under a PNG name: the content decides.
        const QString jpegFile = f.dir.filePath(QStringLiteral("eikel.png"));
        QVERIFY(jpeg.save(jpegFile, "JPEG"));

        QTest::keyClicks(e.nameEdit(), QStringLiteral("Herfst"));
        auto addWord = [&e](const QString &word) {
            e.wordEdit()->clear();
            QTest::keyClicks(e.wordEdit(), word);
            e.button(QStringLiteral("toevoegen"))->click();
        };
        addWord(QStringLiteral("blad"));
        nextFile = pngFile;
        e.button(QStringLiteral("uitBestand"))->click();

        addWord(QStringLiteral("Sinterklaas"));
        QCOMPARE(e.wordList()->count(), 1);
        QVERIFY(!e.wordMessage()->text().isEmpty());
        QCOMPARE(e.wordEdit()->text(), QStringLiteral("sinterklaas"));
        e.button(QStringLiteral("toevoegen"))->click();
        QCOMPARE(e.wordList()->count(), 2);
        // One of the program's own pictures, from its grid.
        QTimer::singleShot(0, this, [] {
            auto *chooser = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            auto *grid = chooser->findChild<QListWidget *>(QStringLiteral("plaatjes"));
            QVERIFY(grid && grid->count() >= 90);
            grid->setCurrentRow(5);
            chooser->accept();
        });
        e.button(QStringLiteral("eigenPlaatje"))->click();

        // Accented letters are not on the child's keyboard.
        e.wordEdit()->setText(QString::fromUtf8("één"));
        e.button(QStringLiteral("toevoegen"))->click();
        QCOMPARE(e.wordList()->count(), 2);
        QVERIFY(!e.wordMessage()->text().isEmpty());
        addWord(QStringLiteral("eikel"));
        QCOMPARE(e.wordList()->count(), 3);
        nextFile = jpegFile;
        e.button(QStringLiteral("uitBestand"))->click();
        QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));

        // The star where the teacher clicks: a quarter across, three
        // quarters down the picture.
        const QRectF shown = e.starPicture()->pictureRect();
        QTest::mouseClick(e.starPicture(), Qt::LeftButton, {},
                          (shown.topLeft() + QPointF(shown.width() * 0.25, shown.height() * 0.75)).toPoint());
        QVERIFY(qAbs(e.theme().words[2].star.x() - 0.25) < 0.02);
        QVERIFY(qAbs(e.theme().words[2].star.y() - 0.75) < 0.02);
        QTest::keyClick(e.starPicture(), Qt::Key_Right);
        QVERIFY(e.theme().words[2].star.x() > 0.26);

        e.button(QStringLiteral("bewaren"))->click();
        QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));
        QVERIFY(!e.isModified());
        QVERIFY(QFileInfo::exists(e.path()));
        QCOMPARE(ThemeStore::load(e.path()).value(), e.theme());
        QVERIFY2(e.statusLine()->text().contains(QDir::toNativeSeparators(QFileInfo(e.path()).absolutePath())),
                 qPrintable(e.statusLine()->text()));
        // The program's own picture is kept as large as a photo, to print sharp.
        const QSize own = e.theme().words[1].picture.image.size();
        QVERIFY(std::max(own.width(), own.height()) >= themefile::kMaxPictureSide - 1);
        QCOMPARE(e.theme().words[2].picture.image.size(), QSize(200, 400));

        e.button(QStringLiteral("probeerUit"))->click();
        ExerciseScreen *s = f.frame->ownThemeScreen();
        QVERIFY(s && s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("thema : Herfst"));
        s->cmdCreate()->click();
        QCOMPARE(s->cmdkies().count(), 3);
        s->cmdkies()[2]->click();
        for (QChar c : QStringLiteral("eikel"))
            s->cmdCHR()[c.unicode() - u'a']->click();
        s->cmdcontrole()->click();
        QCOMPARE(backColour(s->txttest()), bgr(0x0000FF00));
        s->cmdExit()->click();
        QVERIFY(f.frame->isFrameEnabled());
        // The try-out also ends with its cross and with Escape, back in the
        // teacher's window.
        for (const bool cross : {true, false}) {
            e.button(QStringLiteral("probeerUit"))->click();
            QVERIFY(s->isVisible() && !f.frame->isFrameEnabled());
            if (cross)
                s->close();
            else
                QTest::keyClick(s, Qt::Key_Escape);
            QVERIFY(!s->isVisible());
            QVERIFY(f.frame->isFrameEnabled());
            QVERIFY(e.isVisible());
        }

        const QString saved = e.path();
        e.button(QStringLiteral("verwijderen"))->click();
        QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));
        QVERIFY(!QFileInfo::exists(saved));
        QVERIFY(!QDir(f.dir.filePath(QStringLiteral("data/Trash/files"))).isEmpty());
        QVERIFY(e.path().isEmpty());
        e.close();
    }

    // Saving gives every word without a recording the program's voice; a
    // word changed afterwards loses the old voice and gets a new one.
    void editorGivesVoices()
    {
        Frame f;
        auto store = std::make_unique<ThemeStore>(f.dir.filePath(QStringLiteral("eigen")), QStringList{});
        QStringList voiced;
        store->setVoiceMaker([&voiced](const QString &word) {
            voiced << word;
            return std::optional<Clip>(clipFromSamples(QList<qint16>(800 * word.size(), 1000), 8000));
        });
        f.frame->setThemeStore(std::move(store));
        ThemeEditor &e = f.frame->themeEditor();
        QStringList told;
        e.tell = [&told](const QString &message) { told << message; };
        e.ask = [](const QString &) { return true; };
        e.newTheme();
        QTest::keyClicks(e.nameEdit(), QStringLiteral("Bos"));
        for (const QString &word : {QStringLiteral("blad"), QStringLiteral("eikel")}) {
            QVERIFY(e.addWord(word));
            QVERIFY(e.setPictureFromImage(pictureOf({40, 40}, Qt::green).image));
        }
        QVERIFY2(e.save(), qPrintable(told.join(u'\n')));
        QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));
        QCOMPARE(voiced, (QStringList{QStringLiteral("blad"), QStringLiteral("eikel")}));
        OwnTheme saved = ThemeStore::load(e.path()).value();
        QCOMPARE(saved.words[1].voice->sampleCount(), 800 * 5);

        // Saved again unchanged: no new voices.
        QVERIFY(e.save());
        QCOMPARE(voiced.size(), 2);

        e.selectWord(1);
        e.wordEdit()->setText(QStringLiteral("noot"));
        e.button(QStringLiteral("aanpassen"))->click();
        QCOMPARE(e.theme().words[1].word, QStringLiteral("noot"));
        QVERIFY(!e.theme().words[1].voice);
        QVERIFY(e.save());
        QCOMPARE(voiced.constLast(), QStringLiteral("noot"));
        saved = ThemeStore::load(e.path()).value();
        QCOMPARE(saved.words[1].voice->sampleCount(), 800 * 4);
        QVERIFY(e.isEnabled());
        e.close();
    }

    // The teacher's own voice: a recording ends by itself at three seconds,
    // is cut down to what was heard, replaces the word's recording once it is
    // done, is saved with the theme and played back through the speaker.
    void recordOwnVoice()
    {
        Microphone m;
        QTRY_VERIFY(m.button("opnemen")->isEnabled());
        QCOMPARE(m.editor->currentWord(), 1);
        QCOMPARE(m.state(), QStringLiteral("Geen opname"));
        QVERIFY(!m.button("afspelen")->isEnabled());
        QVERIFY(!m.editor->isModified());

        // The tone from 0.5 s to 1.5 s, kept with 0.15 s either side.
        m.recorder->setHeard(heard(4.0, 0.5, 1.5));
        QTest::keyClick(m.button("opnemen"), Qt::Key_Space);
        QVERIFY(m.recorder->isRecording());
        QCOMPARE(m.button("opnemen")->text(), QStringLiteral("Stoppen"));
        QCOMPARE(m.state(), QStringLiteral("Bezig met opnemen…"));
        QVERIFY(!m.button("afspelen")->isEnabled() && !m.button("wissen")->isEnabled());
        m.recorder->advance(2000);
        QVERIFY(m.recorder->isRecording());
        m.recorder->advance(2000);  // past three seconds: it ended by itself
        QTRY_VERIFY(!m.recorder->isRecording());
        QVERIFY(m.sound(1).has_value());
        QCOMPARE(m.sound(1)->sampleRate, 16000);
        QCOMPARE(m.sound(1)->milliseconds(), 1300);
        QCOMPARE(m.state(), QStringLiteral("Eigen opname (1,3 s)"));
        QCOMPARE(m.button("opnemen")->text(), QStringLiteral("Opnemen"));
        QVERIFY(m.editor->isModified());
        QVERIFY(!m.sound(0) && !m.sound(2));

        // A second take, stopped early after 1.2 s of steady tone: the old
        // recording stays until the new one is done, then gives way.
        m.recorder->setHeard(heard(4.0, 0.0, 4.0));
        m.button("opnemen")->click();
        m.recorder->advance(1200);
        QCOMPARE(m.sound(1)->milliseconds(), 1300);
        m.button("opnemen")->click();
        QTRY_VERIFY(!m.recorder->isRecording());
        QCOMPARE(m.sound(1)->milliseconds(), 1200);
        QCOMPARE(m.state(), QStringLiteral("Eigen opname (1,2 s)"));

        QVERIFY(m.editor->save());
        const OwnTheme back = ThemeStore::load(m.editor->path()).value();
        QCOMPARE(back.words[1].sound, m.sound(1));

        QVERIFY(m.button("afspelen")->isEnabled());
        m.button("afspelen")->click();
        QCOMPARE(m.speaker.playedNames(), QStringList{QStringLiteral("eigen/eikel")});
        const Clip played = m.speaker.played().constLast();
        QCOMPARE(played.sampleRate, 16000);
        QCOMPARE(played.sampleCount(), m.sound(1)->sampleCount());
        QCOMPARE(qFromLittleEndian<qint16>(played.samples.constData() + 2 * 4000), m.sound(1)->sample(4000));

        // "Wissen" takes it away again.
        m.button("wissen")->click();
        QVERIFY(!m.sound(1));
        QCOMPARE(m.state(), QStringLiteral("Geen opname"));
        QVERIFY(!m.button("afspelen")->isEnabled());
        QCOMPARE(m.recorder->takes(), 2);
        QVERIFY2(m.told.isEmpty(), qPrintable(m.told.join(u'\n')));
    }

    // A recording is for the word it was started on: choosing another word,
    // renaming or removing it, or closing the window ends it, and nothing is
    // stored, even when its samples were already on their way.
    void recordingEndsWithItsWord_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("another word") << QStringLiteral("another word");
        QTest::newRow("stopped, then another word") << QStringLiteral("stopped, then another word");
        QTest::newRow("renamed") << QStringLiteral("renamed");
        QTest::newRow("removed") << QStringLiteral("removed");
        QTest::newRow("moved up") << QStringLiteral("moved up");
        QTest::newRow("window closed") << QStringLiteral("window closed");
        QTest::newRow("other theme") << QStringLiteral("other theme");
    }
    void recordingEndsWithItsWord()
    {
        QFETCH(QString, action);
        Microphone m;
        m.editor->show();
        QTRY_VERIFY(m.button("opnemen")->isEnabled());
        m.recorder->setHeard(heard(4.0, 0.0, 4.0));
        m.button("opnemen")->click();
        m.recorder->advance(1000);
        if (action == u"another word") {
            m.editor->selectWord(2);
        } else if (action == u"stopped, then another word") {
            m.button("opnemen")->click();  // the samples are on their way
            m.editor->selectWord(0);
        } else if (action == u"renamed") {
            m.editor->wordEdit()->setText(QStringLiteral("noot"));
            m.button("aanpassen")->click();
            QCOMPARE(m.editor->theme().words[1].word, QStringLiteral("noot"));
        } else if (action == u"removed") {
            m.button("weghalen")->click();
        } else if (action == u"moved up") {
            m.button("omhoog")->click();
            QCOMPARE(m.editor->theme().words[0].word, QStringLiteral("eikel"));
        } else if (action == u"window closed") {
            m.button("sluiten")->click();
            QVERIFY(!m.editor->isVisible());
        } else if (action == u"other theme") {
            m.editor->newTheme();
        }
        QVERIFY(!m.recorder->isRecording());
        m.recorder->advance(3000);
        QTest::qWait(20);
        for (const OwnWord &w : m.editor->theme().words)
            QVERIFY2(!w.sound, qPrintable(w.word));
        QCOMPARE(m.button("opnemen")->text(), QStringLiteral("Opnemen"));
        QVERIFY(!m.state().contains(QStringLiteral("Bezig")));
        QVERIFY(m.told.isEmpty());

        // The microphone is free for the next recording.
        m.editor->show();
        if (m.editor->currentWord() < 0) {
            m.editor->addWord(QStringLiteral("noot"));
        }
        m.button("opnemen")->click();
        QVERIFY(m.recorder->isRecording());
        m.recorder->advance(3000);
        QTRY_VERIFY(m.sound(m.editor->currentWord()).has_value());
    }

    // A recording in which nothing was heard is not kept, nor one the
    // microphone failed to make; each gets a message.
    void recordingRefused_data()
    {
        QTest::addColumn<Clip>("heard");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("silence") << heard(3.0, 0, 0) << QString() << QStringLiteral("niets te horen");
        QTest::newRow("faint hum") << heard(3.0, 0, 3.0, 150) << QString() << QStringLiteral("niets te horen");
        QTest::newRow("failed") << heard(3.0, 0, 3.0) << QStringLiteral("De microfoon is weg.")
                                << QStringLiteral("De opname is mislukt. De microfoon is weg.");
    }
    void recordingRefused()
    {
        QFETCH(Clip, heard);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        Microphone m;
        QTRY_VERIFY(m.button("opnemen")->isEnabled());
        m.recorder->setHeard(heard);
        if (!failure.isEmpty())
            m.recorder->failNext(failure);
        m.button("opnemen")->click();
        m.recorder->advance(3000);
        QTRY_VERIFY(!m.recorder->isRecording());
        QCOMPARE(m.told.size(), 1);
        QVERIFY2(m.told.first().contains(message), qPrintable(m.told.first()));
        QVERIFY(!m.sound(1));
        QVERIFY(!m.editor->isModified());
        QCOMPARE(m.state(), QStringLiteral("Geen opname"));
    }

    // Without a microphone "Opnemen" is off and the window says so; a
    // recording the word already has still plays. A microphone plugged in
    // later is found when the window opens again. The real recorder finds
    // none without a sound server.
    void noMicrophone()
    {
        Microphone m(false);
        QTRY_COMPARE(m.recorder->microphone(), Recorder::Microphone::Missing);
        QVERIFY(!m.button("opnemen")->isEnabled());
        QCOMPARE(m.button("opnemen")->toolTip(), QStringLiteral("Geen microfoon gevonden"));
        QCOMPARE(m.state(), QStringLiteral("Geen opname · Geen microfoon gevonden"));
        m.editor->toggleRecording();
        QCOMPARE(m.recorder->takes(), 0);

        OwnTheme withSound = herfst();
        withSound.words[1].sound = clipFromSamples(QList<qint16>(8000, 1000), 16000);
        const QString path = m.store.pathFor(QStringLiteral("Herfst"));
        QVERIFY(!saveTheme(withSound, path));
        QVERIFY(m.editor->openTheme(path));
        m.editor->selectWord(1);
        QCOMPARE(m.state(), QStringLiteral("Eigen opname (0,5 s) · Geen microfoon gevonden"));
        QVERIFY(m.button("afspelen")->isEnabled());
        m.button("afspelen")->click();
        QCOMPARE(m.speaker.playedNames(), QStringList{QStringLiteral("eigen/eikel")});
        QCOMPARE(m.speaker.played().constLast().seconds(), 0.5);
        // The program's sound switched off: told, not silently ignored.
        m.speaker.setMuted(true);
        m.button("afspelen")->click();
        QCOMPARE(m.speaker.played().size(), 1);
        QCOMPARE(m.told.size(), 1);

        m.recorder->setMicrophone(true);
        m.editor->show();
        QTRY_VERIFY(m.button("opnemen")->isEnabled());
        QCOMPARE(m.state(), QStringLiteral("Eigen opname (0,5 s)"));
        m.editor->hide();

        // The program's own recorder, with no sound server to ask (the tests
        // point it at a socket that does not exist).
        Frame f;
        ThemeEditor &real = f.frame->themeEditor();
        QVERIFY(dynamic_cast<PulseRecorder *>(&real.recorder()));
        QTRY_COMPARE_WITH_TIMEOUT(real.recorder().microphone(), Recorder::Microphone::Missing, 10000);
        real.addWord(QStringLiteral("noot"));
        QVERIFY(!real.button(QStringLiteral("opnemen"))->isEnabled());
        QVERIFY(real.findChild<QLabel *>(QStringLiteral("geluidStand"))
                    ->text()
                    .contains(QStringLiteral("Geen microfoon gevonden")));
    }

    // Trimming keeps what was heard with a margin and finds nothing in
    // silence, in a constant offset or in a faint hum.
    void withoutSilence_data()
    {
        QTest::addColumn<Clip>("clip");
        QTest::addColumn<int>("kept");  // milliseconds; 0: nothing heard
        QTest::newRow("empty") << Clip{QString(), QByteArray(), 16000} << 0;
        QTest::newRow("silence") << heard(2.0, 0, 0) << 0;
        QTest::newRow("faint hum") << heard(2.0, 0, 2.0, 200) << 0;
        QTest::newRow("tone in the middle") << heard(2.0, 0.5, 1.0) << 800;
        QTest::newRow("tone from the start") << heard(2.0, 0.0, 1.0) << 1150;
        QTest::newRow("tone to the end") << heard(2.0, 1.5, 2.0) << 650;
        Clip offset = heard(1.0, 0, 0);
        for (qsizetype i = 0; i < offset.sampleCount(); ++i)
            qToLittleEndian(qint16(4000), offset.samples.data() + 2 * i);
        QTest::newRow("constant offset") << offset << 0;
    }
    void withoutSilence()
    {
        QFETCH(Clip, clip);
        QFETCH(int, kept);
        const Clip trimmed = tobbelwerk::withoutSilence(clip);
        QCOMPARE(qRound(trimmed.seconds() * 1000), kept);
        if (kept)
            QCOMPARE(trimmed.sampleRate, clip.sampleRate);
    }

    // Without her own recording the teacher hears what the child will hear:
    // the program's voice, made as the theme is saved.
    void playsProgramsVoice()
    {
        Microphone m;
        m.store.setVoiceMaker([](const QString &word) {
            return std::optional<Clip>(clipFromSamples(QList<qint16>(100 * word.size(), 500), 8000));
        });
        QCOMPARE(m.state(), QStringLiteral("Geen opname"));
        QVERIFY(!m.button("afspelen")->isEnabled());
        QVERIFY(m.editor->save());
        QCOMPARE(m.state(), QStringLiteral("Stem van het programma"));
        QVERIFY(m.button("afspelen")->isEnabled());
        QVERIFY(!m.button("wissen")->isEnabled());
        m.button("afspelen")->click();
        QCOMPARE(m.speaker.playedNames(), QStringList{QStringLiteral("stem/eikel")});
        QCOMPARE(m.speaker.played().constLast().sampleCount(), 500);
    }

    // The question before work could be lost: three Dutch buttons, "Bewaren"
    // the default (Enter), Escape cancels, a name shown as it is written.
    void saveQuestion_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<SaveAnswer>("answer");
        QTest::newRow("Enter") << int(Qt::Key_Return) << SaveAnswer::Save;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << SaveAnswer::Cancel;
        QTest::newRow("Niet bewaren clicked") << 0 << SaveAnswer::Discard;
    }
    void saveQuestion()
    {
        QFETCH(int, key);
        QFETCH(SaveAnswer, answer);
        QStringList buttons;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Save));
            format = box->textFormat();
            if (key)
                QTest::keyClick(box, Qt::Key(key));
            else
                box->button(QMessageBox::Discard)->click();
        });
        QCOMPARE(askToSave(nullptr, QStringLiteral("Thema maken"), QStringLiteral("<b>Herfst</b>?")), answer);
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("&Annuleren"), QStringLiteral("&Bewaren"),
                                       QStringLiteral("&Niet bewaren")}));
        QCOMPARE(format, Qt::PlainText);
    }

    // The question from each place the teacher can leave her work: the
    // window's "Sluiten" and cross, another theme chosen, "Nieuw thema",
    // the program ended. "Bewaren" saves, "Niet bewaren" drops the change
    // for good (opened again, the saved theme is shown), "Annuleren" keeps
    // everything as it was.
    void leavingAsks_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<SaveAnswer>("answer");
        for (const char *place : {"Sluiten", "cross", "other theme", "new theme", "program ended"}) {
            for (auto [name, answer] :
                 {std::pair{"Bewaren", SaveAnswer::Save}, std::pair{"Niet bewaren", SaveAnswer::Discard},
                  std::pair{"Annuleren", SaveAnswer::Cancel}}) {
                QTest::addRow("%s, %s", place, name) << QString::fromLatin1(place) << answer;
            }
        }
    }
    void leavingAsks()
    {
        QFETCH(QString, place);
        QFETCH(SaveAnswer, answer);
        Frame f;
        int ended = 0;
        f.frame->setEndHandler([&ended] { ++ended; });
        ThemeStore &store = f.frame->themeStore();
        const QString file = store.pathFor(QStringLiteral("Herfst"));
        QVERIFY(!saveTheme(herfst(), file));
        OwnTheme other = herfst();
        other.name = QStringLiteral("Lente");
        QVERIFY(!saveTheme(other, store.pathFor(other.name)));
        ThemeEditor &e = f.frame->themeEditor();
        QStringList asked;
        QStringList told;
        e.askSave = [&asked, answer](const QString &q) {
            asked << q;
            return answer;
        };
        e.tell = [&told](const QString &m) { told << m; };
        f.frame->makeThemeAction()->trigger();
        QVERIFY(e.openTheme(file));
        e.selectWord(1);
        e.wordEdit()->setText(QStringLiteral("noot"));
        e.button(QStringLiteral("aanpassen"))->click();
        QVERIFY(e.isModified());
        QVERIFY(e.isWindowModified());
        QVERIFY(e.windowTitle().endsWith(QStringLiteral("[*]")));
        const OwnTheme changed = e.theme();

        if (place == u"Sluiten") {
            e.button(QStringLiteral("sluiten"))->click();
        } else if (place == u"cross") {
            e.close();
        } else if (place == u"other theme") {
            const int lente = e.themeChoice()->findText(QStringLiteral("Lente"));
            QVERIFY(lente > 0);
            e.themeChoice()->setCurrentIndex(lente);
            emit e.themeChoice()->activated(lente);
        } else if (place == u"new theme") {
            e.button(QStringLiteral("nieuw"))->click();
        } else {
            f.frame->close();
        }
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains(QStringLiteral("Herfst")), qPrintable(asked[0]));
        QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));
        const OwnTheme onDisk = ThemeStore::load(file).value();
        const bool leaves = answer != SaveAnswer::Cancel;
        if (answer == SaveAnswer::Save) {
            QCOMPARE(onDisk.words[1].word, QStringLiteral("noot"));
        } else {
            QCOMPARE(onDisk, herfst());
        }
        if (!leaves) {
            QVERIFY(e.isVisible());
            QVERIFY(e.isModified());
            QCOMPARE(e.theme(), changed);
            QCOMPARE(e.path(), file);
        }
        if (place == u"program ended") {
            QCOMPARE(ended, leaves ? 1 : 0);
        } else if (place == u"other theme" && leaves) {
            QCOMPARE(e.theme().name, QStringLiteral("Lente"));
        } else if (place == u"new theme" && leaves) {
            QVERIFY(e.theme().words.isEmpty() && e.path().isEmpty());
        } else if (leaves) {
            QVERIFY(!e.isVisible());
            // Opened again: what the file holds, nothing from before.
            f.frame->makeThemeAction()->trigger();
            QVERIFY(!e.isModified());
            QCOMPARE(e.theme(), onDisk);
            e.hide();
        }
        QVERIFY(!e.isModified() || !leaves);
    }

    // Ending the program with an unfinished theme keeps it as a draft; a
    // theme that cannot be saved at all (no name) keeps the program and the
    // teacher's work.
    void endingKeepsDraft_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ends");
        QTest::newRow("draft") << QStringLiteral("Bos") << true;
        QTest::newRow("no name") << QString() << false;
    }
    void endingKeepsDraft()
    {
        QFETCH(QString, name);
        QFETCH(bool, ends);
        Frame f;
        int ended = 0;
        f.frame->setEndHandler([&ended] { ++ended; });
        ThemeEditor &e = f.frame->themeEditor();
        QStringList told;
        e.tell = [&told](const QString &message) { told << message; };
        e.askSave = [](const QString &) { return SaveAnswer::Save; };
        f.frame->makeThemeAction()->trigger();
        QTest::keyClicks(e.nameEdit(), name);
        QVERIFY(e.addWord(QStringLiteral("eikel")));
        f.frame->welcomeScreen().Hide();
        f.frame->creditsScreen().Show();
        f.frame->creditsScreen().Hide();
        f.frame->endProgram();
        QCOMPARE(ended, ends ? 1 : 0);
        QCOMPARE(listDrafts(f.frame->themeStore()).size(), ends ? 1 : 0);
        QVERIFY(f.frame->themeStore().list().isEmpty());
        if (!ends) {
            QCOMPARE(told.size(), 1);
            QVERIFY(f.frame->isVisible() && e.isVisible() && e.isModified());
            QCOMPARE(e.theme().words.size(), 1);
            QVERIFY(f.frame->themeChooser().isVisible());
        }
    }

    // A draft in the window: saved with a confirmation naming what is
    // missing, listed with it, not offered to the child; "Probeer uit" and
    // "Delen…" say what is missing and write nothing.
    void draftInEditor()
    {
        Frame f;
        ThemeEditor &e = f.frame->themeEditor();
        QStringList told;
        int chosen = 0;
        e.tell = [&told](const QString &message) { told << message; };
        e.chooseFile = [&chosen, &f](bool, const QString &, const QString &) {
            ++chosen;
            return f.dir.filePath(QStringLiteral("winter.spelthema"));
        };
        f.frame->makeThemeAction()->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        QTest::keyClicks(e.nameEdit(), QStringLiteral("Winter"));
        for (const char *word : {"sneeuw", "ijs", "slee", "muts"})
            QVERIFY(e.addWord(QLatin1StringView(word)));
        e.selectWord(0);
        QVERIFY(e.setPictureFromImage(pictureOf({40, 40}, Qt::white).image));
        QTest::keyClick(&e, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));
        QVERIFY(!e.isModified());
        QVERIFY(e.statusLine()->text().contains(QStringLiteral("nog niet klaar: 3 woorden zonder plaatje")));
        QVERIFY(e.themeChoice()->findText(QStringLiteral("Winter (nog niet klaar: 3 woorden zonder plaatje)")) > 0);
        QVERIFY(f.frame->themeStore().list().isEmpty());

        for (const char *name : {"probeerUit", "delen"}) {
            told.clear();
            e.button(QLatin1StringView(name))->click();
            QCOMPARE(told.size(), 1);
            QVERIFY2(told[0].contains(QStringLiteral("nog niet klaar: 3 woorden zonder plaatje")), qPrintable(told[0]));
        }
        QCOMPARE(chosen, 0);
        QVERIFY(!f.frame->ownThemeScreen());
        QVERIFY(!QFileInfo::exists(f.dir.filePath(QStringLiteral("winter.spelthema"))));

        // Opened again from the list, it is the draft it was.
        const OwnTheme draft = e.theme();
        e.newTheme();
        const int index = e.themeChoice()->findText(QStringLiteral("Winter"), Qt::MatchStartsWith);
        emit e.themeChoice()->activated(index);
        QCOMPARE(e.theme(), draft);
        QVERIFY(!e.isModified());
        e.hide();
    }

    // "Woord weghalen" is undone with Ctrl+Z: the word comes back at its
    // place with its picture, star and recording, chosen; Ctrl+Shift+Z
    // takes it away again.
    void undoRemoveWord()
    {
        Microphone m;
        OwnTheme withSound = herfstWithSound();
        const QString path = m.store.pathFor(QStringLiteral("Herfst"));
        QVERIFY(!saveTheme(withSound, path));
        QVERIFY(m.editor->openTheme(path));
        m.editor->show();
        m.editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m.editor.get()));
        m.editor->selectWord(1);
        m.button("weghalen")->click();
        QCOMPARE(m.editor->theme().words.size(), 2);
        QVERIFY(m.editor->windowTitle().contains(QStringLiteral("[*]")) && m.editor->isWindowModified());
        m.editor->wordList()->setFocus();
        QTest::keyClick(m.editor->wordList(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m.editor->theme(), withSound);
        QCOMPARE(m.editor->currentWord(), 1);
        QVERIFY(!m.editor->isModified() && !m.editor->isWindowModified());
        QCOMPARE(m.state(), QStringLiteral("Eigen opname (0,1 s)"));
        QTest::keyClick(m.editor->wordList(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m.editor->theme().words.size(), 2);
        QVERIFY(m.editor->isModified());
        m.editor->findChild<QToolButton *>(QStringLiteral("ongedaanMaken"))->click();
        QCOMPARE(m.editor->theme(), withSound);
        QVERIFY2(m.told.isEmpty(), qPrintable(m.told.join(u'\n')));
    }

    // The word box: choosing a word puts it there selected, so typing
    // replaces it ("paddenstoel" never becomes "paddenstoelaap"); an old
    // message goes as soon as the teacher types; a long word is allowed
    // with a warning for the worksheet.
    void wordBox()
    {
        Microphone m;
        m.editor->show();
        m.editor->selectWord(2);
        QCOMPARE(m.editor->wordEdit()->text(), QStringLiteral("paddenstoel"));
        QTest::keyClicks(m.editor->wordEdit(), QStringLiteral("aap"));
        QCOMPARE(m.editor->wordEdit()->text(), QStringLiteral("aap"));
        QTest::keyClick(m.editor->wordEdit(), Qt::Key_Return);
        QCOMPARE(m.editor->theme().words.size(), 4);
        QCOMPARE(m.editor->theme().words[3].word, QStringLiteral("aap"));
        QCOMPARE(m.editor->theme().words[2].word, QStringLiteral("paddenstoel"));
        QVERIFY(m.editor->wordEdit()->text().isEmpty());

        QTest::keyClicks(m.editor->wordEdit(), QStringLiteral("blad"));
        QTest::keyClick(m.editor->wordEdit(), Qt::Key_Return);
        QVERIFY(!m.editor->wordMessage()->text().isEmpty());
        QTest::keyClick(m.editor->wordEdit(), Qt::Key_Backspace);
        QVERIFY(m.editor->wordMessage()->text().isEmpty());

        m.editor->wordEdit()->clear();
        // Too wide to be written large enough on a worksheet: a warning,
        // and the word is kept all the same.
        QVERIFY(m.editor->addWord(QStringLiteral("mmmmmmmmmmwwwwwwwwww")));
        QVERIFY(m.editor->wordMessage()->text().contains(QStringLiteral("werkblad")));
        QVERIFY(m.editor->addWord(QStringLiteral("kastanje")));
        QVERIFY(m.editor->wordMessage()->text().isEmpty());
        QVERIFY(m.told.isEmpty());
    }

    // The units field shows the chosen word's split; the teacher's own is
    // one step, refused with a reason when it does not spell the word, and
    // gone with a new word.
    void unitsBox()
    {
        Microphone m;
        m.editor->show();
        m.editor->selectWord(1);
        QLineEdit *units = m.editor->unitsEdit();
        QCOMPARE(units->text(), QStringLiteral("ei k e l"));
        units->setFocus();
        units->selectAll();
        QTest::keyClicks(units, QStringLiteral("e i k x l"));
        QTest::keyClick(units, Qt::Key_Return);
        QVERIFY(m.editor->wordMessage()->text().contains(QStringLiteral("samen niet het woord")));
        QVERIFY(!m.editor->theme().words[1].units);
        units->selectAll();
        QTest::keyClicks(units, QStringLiteral("e i k e l"));
        QTest::keyClick(units, Qt::Key_Return);
        QVERIFY(m.editor->wordMessage()->text().isEmpty());
        QCOMPARE(m.editor->theme().words[1].units, std::optional<QStringList>(QStringList{"e", "i", "k", "e", "l"}));
        m.editor->selectWord(0);
        QCOMPARE(units->text(), QStringLiteral("b l a d"));
        m.editor->selectWord(1);
        QCOMPARE(units->text(), QStringLiteral("e i k e l"));
        m.editor->document().undoStack().undo();
        QVERIFY(!m.editor->theme().words[1].units);
        QCOMPARE(units->text(), QStringLiteral("ei k e l"));
    }

    // Only picture formats this machine decodes are offered; "Delen…"
    // proposes the theme's file name and confirms where it went.
    void fileDialogs()
    {
        const bool webp = QImageReader::supportedImageFormats().contains("webp");
        QCOMPARE(ThemeEditor::pictureFilter().contains(QStringLiteral("*.webp")), webp);
        Microphone m;
        QStringList proposed;
        const QString shared = m.dir.filePath(QStringLiteral("gedeeld/herfst"));
        QVERIFY(QDir().mkpath(QFileInfo(shared).absolutePath()));
        m.editor->chooseFile = [&proposed, &shared](bool, const QString &, const QString &name) {
            proposed << name;
            return shared;
        };
        m.button("delen")->click();
        QCOMPARE(proposed, QStringList{QStringLiteral("herfst.spelthema")});
        QVERIFY(ThemeStore::load(shared + QStringLiteral(".spelthema")));
        QVERIFY(m.editor->statusLine()->text().contains(QStringLiteral("herfst.spelthema")));
        QVERIFY(m.told.isEmpty());
    }

    // Undo goes back a word's change at a time: moving one word's star key
    // by key, or typing the name letter by letter, is one step; the next
    // word's star, or the star again after another step, is a step of its
    // own.
    void undoStepsPerWord()
    {
        Microphone f;
        QVERIFY(!f.editor->isModified());
        QUndoStack &undo = f.editor->document().undoStack();
        const int before = undo.count();
        f.editor->selectWord(1);
        f.editor->starPicture()->setFocus();
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(f.editor->starPicture(), Qt::Key_Right);
        QCOMPARE(undo.count(), before + 1);
        f.editor->selectWord(2);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(f.editor->starPicture(), Qt::Key_Down);
        QCOMPARE(undo.count(), before + 2);
        f.editor->nameEdit()->selectAll();
        QTest::keyClicks(f.editor->nameEdit(), QStringLiteral("Najaar"));
        QCOMPARE(f.editor->theme().name, QStringLiteral("Najaar"));
        QCOMPARE(undo.count(), before + 3);
        f.editor->selectWord(1);
        QTest::keyClick(f.editor->starPicture(), Qt::Key_Left);
        QCOMPARE(undo.count(), before + 4);

        const QPointF start = herfst().words[1].star;
        undo.undo();  // the last star step
        QCOMPARE(f.editor->theme().words[1].star, QPointF(start.x() + 4 * 0.02, start.y()));
        undo.undo();  // the whole name
        QCOMPARE(f.editor->theme().name, QStringLiteral("Herfst"));
        undo.undo();  // all three moves of the second word's star
        QCOMPARE(f.editor->theme().words[2].star, herfst().words[2].star);
        undo.undo();
        QCOMPARE(f.editor->theme(), herfst());
        QVERIFY(!f.editor->isModified());
    }

    // "Niet bewaren" after a save goes back to what was saved, not to the
    // theme as it was opened.
    void discardAfterSave()
    {
        Microphone f;
        const QString file = f.editor->path();
        f.editor->setBackground(QColor(Qt::red));
        QVERIFY(f.editor->save());
        f.editor->setBackground(QColor(Qt::blue));
        QVERIFY(f.editor->setStar(QPointF(0.1, 0.1)));
        f.editor->askSave = [](const QString &) { return SaveAnswer::Discard; };
        QVERIFY(f.editor->maybeSave());
        QCOMPARE(f.editor->theme().background, std::optional<QColor>(QColor(Qt::red)));
        QCOMPARE(f.editor->theme().words[1].star, herfst().words[1].star);
        QVERIFY(!f.editor->isModified());
        QCOMPARE(ThemeStore::load(file).value(), f.editor->theme());
    }

    // Two copies of the program change one theme. The second to save is
    // asked which version to keep, and each answer does what it says; a
    // copy that is the only one to change the file is never asked.
    void changedElsewhere_data()
    {
        QTest::addColumn<ConflictAnswer>("answer");
        QTest::newRow("Mijn versie bewaren") << ConflictAnswer::KeepMine;
        QTest::newRow("Hun versie openen") << ConflictAnswer::OpenTheirs;
        QTest::newRow("Annuleren") << ConflictAnswer::Cancel;
    }
    void changedElsewhere()
    {
        QFETCH(ConflictAnswer, answer);
        Microphone first;
        const QString file = first.editor->path();
        QVERIFY(!file.isEmpty());
        FakeSpeaker speaker;
        ThemeEditor second(first.store, speaker, std::make_unique<FakeRecorder>(true));
        QStringList asked;
        second.tell = [&asked](const QString &message) { asked << message; };
        second.askConflict = [&asked, answer](const QString &question) {
            asked << question;
            return answer;
        };
        first.editor->askConflict = [&asked](const QString &question) {
            asked << question;
            return ConflictAnswer::Cancel;
        };
        QVERIFY(second.openTheme(file));

        // The first saves twice: its own saves are no change from elsewhere.
        first.editor->setBackground(QColor(Qt::red));
        QVERIFY(first.editor->save());
        first.editor->setBackground(QColor(Qt::green));
        QVERIFY(first.editor->save());
        QVERIFY(asked.isEmpty());
        const OwnTheme theirs = ThemeStore::load(file).value();
        QCOMPARE(theirs.background, std::optional<QColor>(QColor(Qt::green)));

        second.setBackground(QColor(Qt::blue));
        second.selectWord(0);
        QVERIFY(second.setStar(QPointF(0.2, 0.3)));
        const OwnTheme mine = second.theme();
        const bool saved = second.save();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first(), QStringLiteral("Het thema \u201cHerfst\u201d is intussen ergens anders veranderd en "
                                               "bewaard. Welke versie wil je houden?"));
        switch (answer) {
        case ConflictAnswer::KeepMine:
            QVERIFY(saved);
            QCOMPARE(ThemeStore::load(file).value(), mine);
            QVERIFY(!second.isModified());
            // Saved over theirs once, the next save asks no more.
            QVERIFY(second.setStar(QPointF(0.6, 0.6)));
            QVERIFY(second.save());
            QCOMPARE(asked.size(), 1);
            break;
        case ConflictAnswer::OpenTheirs:
            QVERIFY(!saved);
            QCOMPARE(second.theme(), theirs);
            QVERIFY(!second.isModified());
            QCOMPARE(ThemeStore::load(file).value(), theirs);
            break;
        case ConflictAnswer::Cancel:
            QVERIFY(!saved);
            QCOMPARE(second.theme(), mine);
            QVERIFY(second.isModified());
            QCOMPARE(ThemeStore::load(file).value(), theirs);
            break;
        }
    }

    // The same file rewritten with other bytes of the same size and time is
    // a change too: the document compares the bytes.
    void changedBytesSameSizeAndTime()
    {
        QTemporaryDir dir;
        const ThemeStore store(dir.filePath(QStringLiteral("themas")), {});
        QDir().mkpath(store.userFolder());
        const QString file = store.pathFor(QStringLiteral("Herfst"));
        QVERIFY(!saveTheme(herfst(), file));
        ThemeDocument d;
        d.open(ThemeStore::load(file).value(), file, QString());
        QVERIFY(!d.changedOnDisk());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QDateTime time = f.fileTime(QFileDevice::FileModificationTime);
        QByteArray bytes = f.readAll();
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
        QVERIFY(f.seek(0));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
        f.close();
        QVERIFY(d.changedOnDisk());
    }

    // The hidden own themes are one list setting: every entry comes back
    // from the file as it went in, also one with commas, spaces, quotes or
    // letters beyond ASCII, and alone in the list.
    void hiddenThemesKeepEveryEntry_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one with a comma") << QStringList{QStringLiteral("Herfst, bladeren.spelthema")};
        QTest::newRow("several") << QStringList{
            QStringLiteral("a.spelthema"), QStringLiteral("b c.spelthema"), QStringLiteral("café, één.spelthema"),
            QStringLiteral("\"aan\" het strand;.spelthema"), QStringLiteral("sneeuw\u2603.spelthema")};
    }
    void hiddenThemesKeepEveryEntry()
    {
        QFETCH(QStringList, names);
        testing::PrivateSettings settings;
        QVERIFY(settings.isValid());
        testing::PrivateSettings::clear();
        QTemporaryDir dir;
        QStringList paths;
        for (const QString &name : std::as_const(names)) {
            paths << dir.filePath(name);
            QVERIFY(setHiddenFromChooser(paths.last(), true));
        }
        // Read from a copy of the file, so nothing is answered from memory.
        const QString copy = dir.filePath(QStringLiteral("kopie.ini"));
        QVERIFY(QFile::copy(QSettings().fileName(), copy));
        const QStringList kept = QSettings(copy, QSettings::IniFormat).value("keuzescherm/verborgen").toStringList();
        QCOMPARE(kept, paths);
        for (const QString &path : std::as_const(paths))
            QVERIFY(isHiddenFromChooser(path));
        QVERIFY(setHiddenFromChooser(paths.first(), false));
        QVERIFY(!isHiddenFromChooser(paths.first()));
        for (const QString &path : paths.mid(1))
            QVERIFY(isHiddenFromChooser(path));
    }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
