// A teacher's own theme on the exercise screen: opened from the frame's
// menu "Eigen thema's" or directly, with the familie screen's controls, its
// own colour, one word button per word, its pictures fitted into the panel
// with their stars, and the same word choice, keys, check, reward and exit as
// the built-in themes. The five built-in screens are untouched by it.

#include "app/mainframe.h"
#include "editor/themeeditor.h"
#include "exercise/exercisescreen.h"
#include "exercise/ownthemelayout.h"
#include "platform/fonts.h"
#include "sound/fakerecorder.h"
#include "sound/fakespeaker.h"
#include "sound/pulserecorder.h"
#include "themefile/picture.h"
#include "themefile/themereader.h"
#include "themefile/themestore.h"
#include "themefile/themewriter.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QtEndian>
#include <QPushButton>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <numbers>

using namespace tobbelwerk;

Q_DECLARE_METATYPE(tobbelwerk::Clip)

namespace {

// A picture of one colour with a black frame, of the given size.
OwnPicture pictureOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    p.end();
    Checked<OwnPicture> picture = makePicture(image);
    return picture.value();
}

OwnTheme herfst()
{
    OwnTheme theme;
    theme.name = QStringLiteral("Herfst");
    theme.background = QColor(QStringLiteral("#ffcc88"));
    theme.words = {
        {QStringLiteral("blad"), pictureOf({400, 300}, Qt::red), QPointF(0.5, 0.4), std::nullopt, std::nullopt},
        {QStringLiteral("eikel"), pictureOf({120, 600}, Qt::green), QPointF(0.0, 1.0), std::nullopt, std::nullopt},
        {QStringLiteral("paddenstoel"), pictureOf({50, 40}, Qt::blue), QPointF(0.85, 0.15), std::nullopt, std::nullopt},
    };
    return theme;
}

struct Frame {
    Frame()
    {
        frame->setThemeStore(std::make_unique<ThemeStore>(dir.filePath(QStringLiteral("eigen")),
                                                          QStringList{dir.filePath(QStringLiteral("school"))}));
        frame->setEndHandler([] {});
        frame->start();
    }
    QTemporaryDir dir;
    std::unique_ptr<MainFrame> frame = std::make_unique<MainFrame>();
};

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
        QDir().mkpath(store.userFolder());
        const QString path = store.pathFor(QStringLiteral("Herfst"));
        if (!saveTheme(herfst(), path) && editor->openTheme(path))
            editor->selectWord(1);
    }
    QPushButton *button(const char *name) const { return editor->button(QLatin1StringView(name)); }
    QString state() const { return editor->findChild<QLabel *>(QStringLiteral("geluidStand"))->text(); }
    const std::optional<OwnSound> &sound(int word) const { return editor->theme().words[word].sound; }

    QTemporaryDir dir;
    ThemeStore store{dir.filePath(QStringLiteral("eigen")), QStringList{}};
    FakeSpeaker speaker;
    FakeRecorder *recorder = nullptr;  // owned by the editor
    std::unique_ptr<ThemeEditor> editor;
    QStringList told;
};

}  // namespace

class TestOwnTheme : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerFonts(); }

    // Pictures keep their proportions, lie centred inside the panel, and the
    // star's centre is where the teacher put it, kept on the picture.
    void fitting_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPointF>("star");
        QTest::newRow("wide") << QSize(1024, 300) << QPointF(0.5, 0.5);
        QTest::newRow("tall") << QSize(200, 1000) << QPointF(0.2, 0.8);
        QTest::newRow("small, scaled up") << QSize(30, 20) << QPointF(0.85, 0.15);
        QTest::newRow("corner") << QSize(640, 480) << QPointF(1.0, 0.0);
    }
    void fitting()
    {
        QFETCH(QSize, picture);
        QFETCH(QPointF, star);
        const TwipsRect panel = exerciseLayout(ThemeId::Familie).shape2;
        const TwipsRect r = fitInPanel(picture, panel);
        QVERIFY(r.left > panel.left && r.top > panel.top);
        QVERIFY(r.left + r.width < panel.left + panel.width && r.top + r.height < panel.top + panel.height);
        // Fills the panel in one direction: the free space is at most the
        // margin plus rounding on one of the two axes.
        const int freeX = panel.width - r.width;
        const int freeY = panel.height - r.height;
        QVERIFY2(std::min(freeX, freeY) <= 2 * 150 + 30, qPrintable(QStringLiteral("%1 %2").arg(freeX).arg(freeY)));
        QVERIFY(qAbs(freeX / 2 - (r.left - panel.left)) <= 15);
        QVERIFY(qAbs(freeY / 2 - (r.top - panel.top)) <= 15);
        QVERIFY(qAbs(double(r.width) / r.height - double(picture.width()) / picture.height())
                < 0.02 * double(picture.width()) / picture.height() + 0.05);
        QCOMPARE(r.left % 15 + r.top % 15 + r.width % 15 + r.height % 15, 0);

        const QPoint corner = starCorner(r, star);
        QVERIFY(corner.x() >= r.left && corner.x() + kStarWidth <= r.left + r.width);
        QVERIFY(corner.y() >= r.top && corner.y() + kStarHeight <= r.top + r.height);
        if (star.x() > 0.2 && star.x() < 0.8) {
            QVERIFY(qAbs(corner.x() + kStarWidth / 2.0 - (r.left + star.x() * r.width)) <= 15);
        }
    }

    // The whole round on the real screen: caption, colour, one button per
    // word, the word's picture and star, a right answer, the way back.
    void playRound()
    {
        Frame f;
        f.frame->openOwnTheme(herfst());
        ExerciseScreen *s = f.frame->ownThemeScreen();
        QVERIFY(s && s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("thema : Herfst"));
        QVERIFY(!f.frame->isFrameEnabled());
        QVERIFY(!f.frame->welcomeScreen().isVisible());
        QCOMPARE(backColour(s->client()), QColor(0xff, 0xcc, 0x88));
        // The familie screen's controls.
        QCOMPARE(twipsGeometry(s->txttest()), QRectF(840, 3360, 5055, 855));
        QCOMPARE(twipsGeometry(s->cmdCreate()), QRectF(6840, 6240, 1215, 735));

        s->cmdCreate()->click();
        QCOMPARE(s->cmdkies().count(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(s->cmdkies()[i]->isVisible());

        s->cmdkies()[1]->click();
        QCOMPARE(s->targetWord(), QStringLiteral("eikel"));
        QCOMPARE(s->txthok()->text(), QStringLiteral("eikel"));
        QVERIFY(s->imgkijk(1)->isVisible() && s->imgpin(1)->isVisible());
        QVERIFY(!s->imgkijk(0)->isVisible());
        QCOMPARE(s->imgkijk(1)->image().size(), QSize(120, 600));
        // The star lies on the picture.
        const QRect picture = s->imgkijk(1)->geometry();
        QVERIFY(picture.contains(s->imgpin(1)->geometry()));
        // A real render: the picture's colour shows inside the panel.
        const QImage shot = s->client()->grab().toImage();
        QCOMPARE(QColor(shot.pixel(picture.center() + QPoint(0, -picture.height() / 4))), QColor(Qt::green));

        for (QChar c : QStringLiteral("eike"))
            s->cmdCHR()[c.unicode() - u'a']->click();
        s->cmdcontrole()->click();
        QCOMPARE(backColour(s->txttest()), bgr(0x000000FF));
        s->cmdCHR()[u'l' - u'a']->click();
        QCOMPARE(s->txttest()->text(), QStringLiteral("eikel"));
        s->cmdcontrole()->click();
        QCOMPARE(backColour(s->txttest()), bgr(0x0000FF00));
        QVERIFY(s->rewardNumber() >= 1 && s->rewardAnimal(s->rewardNumber())->isVisible());

        s->cmdExit()->click();
        QVERIFY(!s->isVisible());
        QVERIFY(f.frame->themeChooser().isVisible());
        QVERIFY(f.frame->isFrameEnabled());
    }

    // No colour given: the calm default. The same theme again: the same
    // screen; another theme: a screen of its own.
    void defaultColourAndReuse()
    {
        Frame f;
        OwnTheme theme = herfst();
        theme.background.reset();
        f.frame->openOwnTheme(theme);
        ExerciseScreen *first = f.frame->ownThemeScreen();
        QCOMPARE(backColour(first->client()), bgr(kOwnThemeDefaultBack));
        first->cmdCreate()->click();
        first->cmdExit()->click();
        f.frame->openOwnTheme(theme);
        QCOMPARE(f.frame->ownThemeScreen(), first);
        first->cmdExit()->click();
        theme.name = QStringLiteral("Winter");
        f.frame->openOwnTheme(theme);
        QVERIFY(f.frame->ownThemeScreen()->windowTitle() == QStringLiteral("thema : Winter"));
    }

    // The submenu lists the teacher's themes, then the school's; a broken
    // file is listed greyed with its reason; choosing a theme opens it.
    void menu()
    {
        Frame f;
        const QString mine = f.dir.filePath(QStringLiteral("eigen"));
        const QString school = f.dir.filePath(QStringLiteral("school/themas"));
        QVERIFY(QDir().mkpath(mine) && QDir().mkpath(school));
        OwnTheme other = herfst();
        other.name = QStringLiteral("Boerderij & dieren");
        QVERIFY(!saveTheme(herfst(), mine + QStringLiteral("/herfst.spelthema")));
        QVERIFY(!saveTheme(other, school + QStringLiteral("/boerderij.spelthema")));
        QFile broken(mine + QStringLiteral("/kapot.spelthema"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("dit is geen zip");
        broken.close();
        auto store = std::make_unique<ThemeStore>(mine, QStringList{school});
        QStringList voiced;
        store->setVoiceMaker([&voiced](const QString &word) {
            voiced << word;
            return std::optional<OwnSound>(OwnSound::fromSamples(8000, QList<qint16>(800, 1000)));
        });
        f.frame->setThemeStore(std::move(store));

        QMenu *menu = f.frame->ownThemesMenu();
        QCOMPARE(menu->title(), QStringLiteral("&Eigen thema's"));
        QVERIFY(f.frame->aftrek()->actions().contains(menu->menuAction()));
        // At once: the way to add a theme and a line saying the folders are
        // being read; the themes as soon as they are.
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().first(), f.frame->addThemeAction());
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("(de thema's worden gelezen\u2026)"));
        QTRY_VERIFY(menu->actions().size() == 6);
        QStringList texts;
        QAction *herfstItem = nullptr;
        for (QAction *a : menu->actions()) {
            texts << (a->isSeparator() ? QStringLiteral("--") : a->text());
            if (a->text() == u"Herfst")
                herfstItem = a;
        }
        QCOMPARE(texts.at(0), QStringLiteral("Thema &toevoegen\u2026"));
        QCOMPARE(texts.at(1), QStringLiteral("--"));
        QCOMPARE(texts.at(2), QStringLiteral("Herfst"));
        QCOMPARE(texts.at(4), QStringLiteral("--"));
        QCOMPARE(texts.at(5), QStringLiteral("Boerderij && dieren"));
        // Opened again: everything at once, from what was read before.
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().size(), 6);
        herfstItem = menu->actions().at(2);
        const QList<QAction *> items = menu->actions();
        const auto unusable = std::find_if(items.begin(), items.end(),
                                           [](QAction *a) { return a->text().contains(u"onbruikbaar"); });
        QVERIFY(unusable != items.end());
        QVERIFY(!(*unusable)->isEnabled());

        QVERIFY(voiced.isEmpty());  // listing reads no more than it must

        // A theme without voices gets them as it opens; its file stays as it was.
        const QByteArray before = readThemeFile(mine + QStringLiteral("/herfst.spelthema")).value();
        QVERIFY(herfstItem);
        herfstItem->trigger();
        QVERIFY(f.frame->ownThemeScreen() && f.frame->ownThemeScreen()->isVisible());
        QCOMPARE(f.frame->ownThemeScreen()->windowTitle(), QStringLiteral("thema : Herfst"));
        QCOMPARE(voiced, (QStringList{QStringLiteral("blad"), QStringLiteral("eikel"), QStringLiteral("paddenstoel")}));
        QCOMPARE(readThemeFile(mine + QStringLiteral("/herfst.spelthema")).value(), before);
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
        e.chooseFile = [&nextFile](bool, const QString &) { return nextFile; };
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

        const QString saved = e.path();
        e.button(QStringLiteral("verwijderen"))->click();
        QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));
        QVERIFY(!QFileInfo::exists(saved));
        QVERIFY(!QDir(f.dir.filePath(QStringLiteral("data/Trash/files"))).isEmpty());
        QVERIFY(e.path().isEmpty());
        e.close();
    }

    // A file from outside, as the file manager or the command line hands it
    // over: a good one is added and opened; a replacement of a different
    // theme of the same name is asked first; a bad one is refused with its
    // name and reason while the program goes on where it was.
    void openThemeFile()
    {
        Frame f;
        const QString mine = f.dir.filePath(QStringLiteral("eigen"));
        QStringList told;
        QStringList asked;
        bool answer = false;
        f.frame->tellTeacher = [&told](const QString &m) { told << m; };
        int answer3 = 2;  // "Annuleren"
        f.frame->askTeacher = [&asked, &answer](const QString &q) {
            asked << q;
            return answer;
        };
        f.frame->chooseTeacher = [&asked, &answer3](const QString &q, const QStringList &buttons) {
            asked << q;
            [&] { QCOMPARE(buttons, (QStringList{"Vervangen", "Allebei bewaren", "Annuleren"})); }();
            return answer3;
        };
        const QString incoming = f.dir.filePath(QStringLiteral("van-collega.spelthema"));
        QVERIFY(!saveTheme(herfst(), incoming));
        QVERIFY(f.frame->openThemeFile(incoming));
        QVERIFY(f.frame->ownThemeScreen()->isVisible());
        QCOMPARE(f.frame->ownThemeScreen()->windowTitle(), QStringLiteral("thema : Herfst"));
        QCOMPARE(QDir(mine).entryList({QStringLiteral("*.spelthema")}).size(), 1);
        QVERIFY(told.isEmpty() && asked.isEmpty());
        f.frame->ownThemeScreen()->cmdCreate()->click();
        f.frame->ownThemeScreen()->cmdExit()->click();

        // A different theme of the same name: asked; "no" keeps hers.
        OwnTheme other = herfst();
        other.words.removeLast();
        QVERIFY(!saveTheme(other, incoming));
        const QString kept = QDir(mine).entryList({QStringLiteral("*.spelthema")}).first();
        const QByteArray before = [&] {
            QFile file(QDir(mine).filePath(kept));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(f.frame->openThemeFile(incoming));
        QCOMPARE(asked.size(), 1);
        QFile file(QDir(mine).filePath(kept));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        f.frame->ownThemeScreen()->cmdCreate()->click();
        f.frame->ownThemeScreen()->cmdExit()->click();

        // "Allebei bewaren": hers stays, the new one comes beside it under a
        // free name.
        answer3 = 1;
        QVERIFY(f.frame->openThemeFile(incoming));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(f.frame->ownThemeScreen()->windowTitle(), QStringLiteral("thema : Herfst (2)"));
        QCOMPARE(QDir(mine).entryList({QStringLiteral("*.spelthema")}).size(), 2);
        QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
        file.close();
        f.frame->ownThemeScreen()->cmdCreate()->click();
        f.frame->ownThemeScreen()->cmdExit()->click();

        // A bad file: one message naming it, nothing opened, nothing written.
        const QString bad = f.dir.filePath(QStringLiteral("kapot.spelthema"));
        QFile broken(bad);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(100, 'x'));
        broken.close();
        ExerciseScreen *last = f.frame->ownThemeScreen();
        QVERIFY(!f.frame->openThemeFile(bad));
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains(QStringLiteral("kapot.spelthema")));
        QVERIFY(!last->isVisible());
        QVERIFY(f.frame->isFrameEnabled());
        QVERIFY(f.frame->themeChooser().isVisible());
        QCOMPARE(QDir(mine).entryList({QStringLiteral("*.spelthema")}).size(), 2);
    }

    // A word is said with the teacher's recording when it has one, else with
    // the program's voice kept in the theme, else with the built-in clip of
    // the same word; a word with none of these stays silent.
    void ownThemeSpeaks()
    {
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.setEndHandler([] {});
        frame.start();
        const auto soundOf = [](int samples) {
            QList<qint16> tone(samples);
            for (int i = 0; i < samples; ++i)
                tone[i] = qint16((i % 20 - 10) * 1000);
            return OwnSound::fromSamples(8000, tone);
        };
        OwnTheme theme;
        theme.name = QStringLiteral("Bos");
        for (const char *word : {"blad", "eikel", "boom", "paddenstoel"})
            theme.words.append(OwnWord{QString::fromLatin1(word), pictureOf({40, 40}, Qt::red), QPointF(0.5, 0.5), std::nullopt, std::nullopt});
        theme.words[0].sound = soundOf(800);  // "blad" is a built-in word too: her recording wins
        theme.words[0].voice = soundOf(1600);
        theme.words[1].voice = soundOf(2400);
        frame.openOwnTheme(theme);
        ExerciseScreen *s = frame.ownThemeScreen();
        s->cmdCreate()->click();
        QList<QByteArray> said;
        for (int i = 0; i < 4; ++i) {
            speaker.clear();
            s->cmdkies()[i]->click();
            said << (speaker.played().isEmpty() ? QByteArray() : speaker.played().constLast().samples);
        }
        QCOMPARE(said[0].size(), 1600);
        QCOMPARE(said[1].size(), 4800);
        QCOMPARE(said[2], builtInClip(QStringLiteral("word/boom")).samples);
        QVERIFY(!said[2].isEmpty());
        QVERIFY(said[3].isEmpty());
        s->cmdExit()->click();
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
            return std::optional<OwnSound>(OwnSound::fromSamples(8000, QList<qint16>(800 * word.size(), 1000)));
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
        QCOMPARE(saved.words[1].voice->samples.size(), 800 * 5);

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
        QCOMPARE(saved.words[1].voice->samples.size(), 800 * 4);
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
        QCOMPARE(played.sampleCount(), m.sound(1)->samples.size());
        QCOMPARE(qFromLittleEndian<qint16>(played.samples.constData() + 2 * 4000), m.sound(1)->samples[4000]);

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
        withSound.words[1].sound = OwnSound::fromSamples(16000, QList<qint16>(8000, 1000));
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
        QVERIFY(real.findChild<QLabel *>(QStringLiteral("geluidStand"))->text().contains(QStringLiteral("Geen microfoon gevonden")));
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
            return std::optional<OwnSound>(OwnSound::fromSamples(8000, QList<qint16>(100 * word.size(), 500)));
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

    // Ending the program never drops a theme the teacher is making: she is
    // asked; "no" drops it, "yes" saves it, and when it cannot be saved the
    // program stays, with her work and with the theme chooser.
    void endingKeepsTeachersWork_data()
    {
        QTest::addColumn<bool>("byWindowManager");  // else the closing screen ends it
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("closing screen, dropped") << false << true << false << true;
        QTest::newRow("closing screen, saved") << false << true << true << true;
        QTest::newRow("closing screen, cannot be saved") << false << false << true << false;
        QTest::newRow("window closed, saved") << true << true << true << true;
        QTest::newRow("window closed, cannot be saved") << true << false << true << false;
    }
    void endingKeepsTeachersWork()
    {
        QFETCH(bool, byWindowManager);
        QFETCH(bool, complete);
        QFETCH(bool, answer);
        QFETCH(bool, ends);
        Frame f;
        int ended = 0;
        f.frame->setEndHandler([&ended] { ++ended; });
        QStringList asked;
        f.frame->askTeacher = [&asked, answer](const QString &question) {
            asked << question;
            return answer;
        };
        ThemeEditor &e = f.frame->themeEditor();
        QStringList told;
        e.tell = [&told](const QString &message) { told << message; };
        e.ask = [](const QString &) { return true; };
        f.frame->makeThemeAction()->trigger();
        QTest::keyClicks(e.nameEdit(), QStringLiteral("Bos"));
        QVERIFY(e.addWord(QStringLiteral("eikel")));
        if (complete)
            QVERIFY(e.setPictureFromImage(pictureOf({40, 40}, Qt::green).image));
        QVERIFY(e.isModified());

        if (byWindowManager) {
            QCOMPARE(f.frame->close(), ends);
        } else {
            // As the closing screen does when its time is up.
            f.frame->welcomeScreen().Hide();
            f.frame->creditsScreen().Show();
            f.frame->creditsScreen().Hide();
            f.frame->endProgram();
        }
        QCOMPARE(asked.size(), 1);
        QCOMPARE(ended, ends ? 1 : 0);
        QCOMPARE(f.frame->hasEnded(), ends);
        const bool saved = QFileInfo::exists(f.frame->themeStore().pathFor(QStringLiteral("Bos")));
        QCOMPARE(saved, complete && answer);
        if (!ends) {
            QCOMPARE(told.size(), 1);  // why it could not be saved
            QVERIFY(f.frame->isVisible() && e.isVisible() && e.isModified());
            QCOMPARE(e.theme().name, QStringLiteral("Bos"));
            QVERIFY(f.frame->themeChooser().isVisible() || byWindowManager);
        }
    }

    // A theme that breaks a rule is not saved, and the teacher's work stays.
    void editorRefusesUnfinishedTheme()
    {
        Frame f;
        ThemeEditor &e = f.frame->themeEditor();
        QStringList told;
        e.tell = [&told](const QString &message) { told << message; };
        e.ask = [](const QString &) { return true; };
        QTest::keyClicks(e.nameEdit(), QStringLiteral("Winter"));
        e.addWord(QStringLiteral("sneeuw"));  // no picture yet
        QVERIFY(!e.save());
        QCOMPARE(told.size(), 1);
        QVERIFY(e.isModified());
        QCOMPARE(e.theme().words.size(), 1);
        QVERIFY(e.path().isEmpty());
    }
};

QTEST_MAIN(TestOwnTheme)
#include "tst_owntheme.moc"
