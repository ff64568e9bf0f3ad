// A teacher's own theme on the exercise screen: opened from the frame's
// menu "Eigen thema's" or directly, with the familie screen's controls, its
// own colour, one word button per word, its pictures fitted into the panel
// with their stars, and the same word choice, keys, check, reward and exit as
// the built-in themes. The five built-in screens are untouched by it.

#include "support/ownthemes.h"

#include "app/chooserthemes.h"
#include "app/mainframe.h"
#include "editor/themeeditor.h"
#include "exercise/exercisescreen.h"
#include "exercise/ownthemelayout.h"
#include "platform/fonts.h"
#include "sound/fakerecorder.h"
#include "sound/fakespeaker.h"
#include "sound/pulserecorder.h"
#include "shell/themechooser.h"
#include "platform/settings.h"
#include "themefile/picture.h"
#include "themefile/themereader.h"
#include "themefile/themestore.h"
#include "themefile/themewriter.h"
#include "sound/builtinclips.h"

#include <QCheckBox>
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
using namespace tobbelwerk::testing;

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
            return std::optional<Clip>(clipFromSamples(QList<qint16>(800, 1000), 8000));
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
        const auto unusable =
            std::find_if(items.begin(), items.end(), [](QAction *a) { return a->text().contains(u"onbruikbaar"); });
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

    // The child's chooser shows the teacher's themes as picture buttons
    // below the five of the design, which stay where they are; a theme the
    // teacher hid is left out; a click opens the theme it shows.
    void ownThemesInChooser()
    {
        Frame f;
        const QString mine = f.dir.filePath(QStringLiteral("eigen"));
        QVERIFY(QDir().mkpath(mine));
        auto *chooser = static_cast<ThemeChooser *>(&f.frame->themeChooser());
        const QSize designSize = chooser->size();
        QCOMPARE(designSize, QSize(8085 / 15 + 6, 4695 / 15 + 6));
        QVERIFY(chooser->ownThemeButtons().isEmpty());

        OwnTheme winter = herfst();
        winter.name = QStringLiteral("Winter");
        std::swap(winter.words[0], winter.words[2]);  // the blue picture first
        OwnTheme zomer = herfst();
        zomer.name = QStringLiteral("Zomer");
        QVERIFY(!saveTheme(herfst(), mine + QStringLiteral("/herfst.spelthema")));
        QVERIFY(!saveTheme(winter, mine + QStringLiteral("/winter.spelthema")));
        QVERIFY(!saveTheme(zomer, mine + QStringLiteral("/zomer.spelthema")));
        QVERIFY(setHiddenFromChooser(mine + QStringLiteral("/zomer.spelthema"), true));
        const auto unhide =
            qScopeGuard([&] { setHiddenFromChooser(mine + QStringLiteral("/zomer.spelthema"), false); });

        f.frame->aftrek2_Click();
        QVERIFY(chooser->isVisible());
        QTRY_COMPARE(chooser->ownThemeButtons().size(), 2);
        QVERIFY(!f.frame->chooserThemes().isReading());

        // The design's six buttons keep their places (twips / 15).
        const QList<std::pair<PictureButton *, QRect>> design = {
            {chooser->cmdvervoer(), QRect(32, 32, 81, 65)},    {chooser->cmdhuis(), QRect(124, 32, 81, 65)},
            {chooser->cmdtuin(), QRect(216, 32, 81, 65)},      {chooser->cmdik(), QRect(32, 112, 81, 65)},
            {chooser->cmdcarnaval(), QRect(128, 112, 81, 65)}, {chooser->Command1(), QRect(216, 112, 81, 65)},
        };
        for (const auto &[button, where] : design)
            QCOMPARE(button->geometry(), where);
        QCOMPARE(chooser->Frame1()->geometry(), QRect(24, 16, 488, 278));

        // Below Frame1, a second frame with the two buttons on the grid's
        // first two columns; the chooser grew by that frame.
        QFrame *own = chooser->FrameEigen();
        QVERIFY(own && own->isVisible());
        QCOMPARE(own->geometry(), QRect(24, 302, 488, 97));
        QCOMPARE(chooser->size(), QSize(designSize.width(), 415 + 6));
        PictureButton *first = chooser->ownThemeButtons().at(0);
        PictureButton *second = chooser->ownThemeButtons().at(1);
        QCOMPARE(first->text(), QStringLiteral("Herfst"));
        QCOMPARE(second->text(), QStringLiteral("Winter"));
        QCOMPARE(first->geometry(), QRect(32, 16, 81, 65));
        QCOMPARE(second->geometry(), QRect(124, 16, 81, 65));
        QCOMPARE(second->accessibleName(), QStringLiteral("Winter"));
        // Each shows its first word's picture: red for Herfst, blue for Winter.
        const QImage shot = second->grab().toImage();
        QCOMPARE(shot.pixelColor(40, 20), QColor(Qt::blue));
        QCOMPARE(first->grab().toImage().pixelColor(40, 20), QColor(Qt::red));
        // After the design's last button in the Tab order.
        QWidget *next = chooser->cmdtuin()->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        QCOMPARE(next, first);

        // The teacher shows the hidden theme from her window, and hides it
        // again; the chooser follows.
        ThemeEditor &editor = f.frame->themeEditor();
        QVERIFY(editor.openTheme(mine + QStringLiteral("/zomer.spelthema")));
        QVERIFY(editor.chooserBox()->isEnabled());
        QVERIFY(!editor.chooserBox()->isChecked());
        editor.chooserBox()->click();
        QVERIFY(!isHiddenFromChooser(mine + QStringLiteral("/zomer.spelthema")));
        QTRY_COMPARE(chooser->ownThemeButtons().size(), 3);
        QCOMPARE(chooser->ownThemeButtons().at(2)->text(), QStringLiteral("Zomer"));
        editor.chooserBox()->click();
        QVERIFY(isHiddenFromChooser(mine + QStringLiteral("/zomer.spelthema")));
        QTRY_COMPARE(chooser->ownThemeButtons().size(), 2);
        editor.newTheme();
        QVERIFY(!editor.chooserBox()->isEnabled());  // nothing saved yet
        editor.hide();
        first = chooser->ownThemeButtons().at(0);
        second = chooser->ownThemeButtons().at(1);

        // A real click opens the theme on its button.
        QTest::mouseClick(second, Qt::LeftButton);
        QTRY_VERIFY(f.frame->ownThemeScreen() && f.frame->ownThemeScreen()->isVisible());
        QCOMPARE(f.frame->ownThemeScreen()->windowTitle(), QStringLiteral("thema : Winter"));
        QVERIFY(!chooser->isVisible());
        QVERIFY(!f.frame->isEnabled());

        // Without own themes the chooser is the design's again.
        QVERIFY(QFile::remove(mine + QStringLiteral("/herfst.spelthema")));
        QVERIFY(QFile::remove(mine + QStringLiteral("/winter.spelthema")));
        f.frame->refreshChooserThemes();
        QTRY_VERIFY(chooser->ownThemeButtons().isEmpty());
        QCOMPARE(chooser->size(), designSize);
        QVERIFY(!chooser->FrameEigen()->isVisible());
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
            return clipFromSamples(tone, 8000);
        };
        OwnTheme theme;
        theme.name = QStringLiteral("Bos");
        for (const char *word : {"blad", "eikel", "boom", "paddenstoel"})
            theme.words.append(OwnWord{QString::fromLatin1(word), pictureOf({40, 40}, Qt::red), QPointF(0.5, 0.5),
                                       std::nullopt, std::nullopt, std::nullopt});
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
};

QTEST_MAIN(TestOwnTheme)
#include "tst_owntheme.moc"
