// "Plakken": the program says a word's sounds apart, the child touches its
// picture among three. Driven through a right and a wrong round; the cards'
// colours and the clips said, in order, on a fake speaker.

#include "app/knownsoundsdialog.h"
#include "app/mainframe.h"
#include "exercise/hakkenscreen.h"
#include "klanken/klanken.h"
#include "exercise/plakkenscreen.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "shell/themechooser.h"
#include "sound/fakespeaker.h"
#include "themefile/owntheme.h"
#include "themefile/picture.h"

#include "support/privatesettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tobbelwerk;

namespace {

struct Plakken {
    explicit Plakken(const QString &word = QStringLiteral("huis")) : frame(std::make_unique<MainFrame>(speaker))
    {
        frame->kindAction(QStringLiteral("plakken"))->trigger();
        for (const Theme &t : themes()) {
            for (const ThemeEntry &entry : t.entries) {
                if (QLatin1StringView(entry.word.data(), qsizetype(entry.word.size())) == word) {
                    screen = dynamic_cast<PlakkenScreen *>(&frame->exerciseScreen(t.id));
                    if (screen) {
                        screen->Show();
                        screen->showWord(entry.index);
                    }
                    return;
                }
            }
        }
    }
    QStringList colours() const
    {
        QStringList names;
        for (PlakkenChoice *choice : screen->choices()) {
            if (!choice->isVisibleTo(screen))
                continue;
            const QColor c = backColour(choice);
            names << (c == QColor(Qt::green) ? QStringLiteral("groen")
                      : c == QColor(Qt::red) ? QStringLiteral("rood")
                                             : QStringLiteral("wit"));
        }
        return names;
    }
    // The first picture that is not the word's.
    int wrongChoice() const { return screen->rightChoice() == 0 ? 1 : 0; }
    QString touch(int choice)
    {
        speaker.clear();
        screen->choices().at(choice)->click();
        return speaker.playedNames().join(u' ');
    }
    FakeSpeaker speaker;
    std::unique_ptr<MainFrame> frame;
    PlakkenScreen *screen = nullptr;
};

QStringList colourRow(int count, int at, const char *colour)
{
    QStringList row(count, QStringLiteral("wit"));
    row[at] = QString::fromLatin1(colour);
    return row;
}

}  // namespace

class TestPlakken : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFonts();
        QVERIFY(m_settings.isValid());
    }

    void init() { testing::PrivateSettings::clear(); }

    // The sounds apart as the word comes; the right picture turns green,
    // the word is said whole and an animal comes.
    void rightRound()
    {
        Plakken p;
        QVERIFY(p.screen);
        QCOMPARE(p.speaker.playedNames().constLast(), QStringLiteral("letter/h klank/ui letter/s"));
        QCOMPARE(p.colours(), QStringList(3, QStringLiteral("wit")));
        const int right = p.screen->rightChoice();
        QVERIFY(right >= 0);
        QCOMPARE(p.touch(right), QStringLiteral("word/huis"));
        QCOMPARE(p.colours(), colourRow(3, right, "groen"));
        QVERIFY(p.screen->shownReward());

        // The next word starts white, without the animal, and says its sounds.
        p.speaker.clear();
        p.screen->nextButton()->click();
        QVERIFY(p.screen->word() != QStringLiteral("huis"));
        QCOMPARE(p.colours(), QStringList(3, QStringLiteral("wit")));
        QVERIFY(!p.screen->shownReward());
        QCOMPARE(p.speaker.playedNames().size(), 1);
        QVERIFY(p.speaker.playedNames().constFirst().startsWith(QStringLiteral("letter/z")));  // zee
    }

    // A wrong picture turns red and the sounds come again; the right one
    // still wins after it. The loudspeaker says the sounds at any time.
    void wrongRound()
    {
        Plakken p(QStringLiteral("maan"));
        const int wrong = p.wrongChoice();
        QCOMPARE(p.touch(wrong), QStringLiteral("letter/m klank/aa letter/n"));
        QCOMPARE(p.colours(), colourRow(3, wrong, "rood"));
        QVERIFY(!p.screen->shownReward());
        p.speaker.clear();
        p.screen->againButton()->click();
        QCOMPARE(p.speaker.playedNames(), QStringList{QStringLiteral("letter/m klank/aa letter/n")});
        const int right = p.screen->rightChoice();
        QCOMPARE(p.touch(right), QStringLiteral("word/maan"));
        QStringList expected = colourRow(3, wrong, "rood");
        expected[right] = QStringLiteral("groen");
        QCOMPARE(p.colours(), expected);
        QVERIFY(p.screen->shownReward());
    }

    // Three different pictures, the word's among them; a word that shares
    // its picture with another (opa and oma) never meets that one.
    void choices_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("never");
        QTest::newRow("huis") << "huis" << QString();
        QTest::newRow("opa, not oma") << "opa"
                                      << "oma";
        QTest::newRow("oma, not opa") << "oma"
                                      << "opa";
    }

    void choices()
    {
        QFETCH(QString, word);
        QFETCH(QString, never);
        Plakken p(word);
        for (int round = 0; round < 20; ++round) {
            const QList<int> entries = p.screen->choiceEntries();
            QCOMPARE(entries.size(), 3);
            QCOMPARE(QSet<int>(entries.cbegin(), entries.cend()).size(), 3);
            QCOMPARE(p.screen->word(), word);
            QVERIFY(entries.contains(p.screen->wordIndex()));
            for (int entry : entries) {
                const std::string_view shown = p.screen->theme().entries.at(std::size_t(entry)).word;
                QVERIFY(QLatin1StringView(shown.data(), qsizetype(shown.size())) != never);
            }
            p.screen->showWord(p.screen->wordIndex());
        }
    }

    // In no theme do two cards ever show one picture (two words of a theme
    // may share one), whatever the draw.
    void noPictureTwice()
    {
        Plakken p;
        for (const Theme &t : themes()) {
            auto &plakken = p.frame->exerciseWindow<PlakkenScreen>(QStringLiteral("plakken"), t.id);
            const ExerciseLayout &layout = exerciseLayout(t.id);
            for (int entry : plakken.usableWords()) {
                for (int round = 0; round < 8; ++round) {
                    plakken.showWord(entry);
                    QSet<int> pictures;
                    for (int shown : plakken.choiceEntries()) {
                        const int picture = t.entries.at(std::size_t(shown)).pictureIndex;
                        pictures.insert(int(layout.pictureSlots.at(std::size_t(picture)).pictureId));
                    }
                    QCOMPARE(pictures.size(), plakken.choiceEntries().size());
                    QCOMPARE(plakken.choiceEntries().size(), qsizetype(PlakkenScreen::kChoiceCount));
                }
            }
        }
    }

    // The reward animal is drawn anew for every right answer: over twenty
    // right answers more than one animal comes.
    void rewardVaries()
    {
        Plakken p;
        QSet<QString> animals;
        for (int round = 0; round < 20; ++round) {
            p.screen->showWord(p.screen->wordIndex());
            p.screen->choose(p.screen->rightChoice());
            QVERIFY(p.screen->shownReward());
            animals.insert(p.screen->shownReward()->objectName());
        }
        QVERIFY2(animals.size() > 1, qPrintable(QStringList(animals.cbegin(), animals.cend()).join(u' ')));
    }

    // The menu choice opens Plakken from the chooser and is remembered; the
    // stop button goes back to the chooser.
    void menuAndFlow()
    {
        {
            FakeSpeaker speaker;
            MainFrame frame(speaker);
            QCOMPARE(frame.oefeningMenu()->actions().mid(0, 3),
                     (QList<QAction *>{frame.kindAction(QStringLiteral("schrijven")),
                                       frame.kindAction(QStringLiteral("hakken")),
                                       frame.kindAction(QStringLiteral("plakken"))}));
            QCOMPARE(frame.kindAction(QStringLiteral("plakken"))->text(), QStringLiteral("&Plakken"));
            frame.kindAction(QStringLiteral("plakken"))->trigger();
        }
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        QVERIFY(frame.kindAction(QStringLiteral("plakken"))->isChecked());
        frame.start();
        frame.aftrek2()->trigger();
        auto *chooser = dynamic_cast<ThemeChooser *>(&frame.themeChooser());
        QVERIFY(chooser);
        chooser->cmdtuin_Click();
        auto *screen = dynamic_cast<PlakkenScreen *>(&frame.exerciseScreen(ThemeId::Tuin));
        QVERIFY(screen && screen->isVisible());
        QVERIFY(!frame.isEnabled());
        screen->stopButton()->click();
        QVERIFY(!screen->isVisible());
        QVERIFY(frame.isEnabled());
        QVERIFY(chooser->isVisible());
        // Back again: the sounds come with the screen.
        speaker.clear();
        chooser->cmdtuin_Click();
        QVERIFY(screen->isVisible());
        QCOMPARE(speaker.playedNames().size(), 1);
        QCOMPARE(speaker.playedNames().constFirst().split(u' ').size(), screen->units().size());
    }

    // A teacher's theme of two words: two pictures, her word split by the
    // program.
    void ownThemeOfTwoWords()
    {
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        frame.kindAction(QStringLiteral("plakken"))->trigger();
        OwnTheme theme;
        theme.name = QStringLiteral("Bos");
        for (const auto &[word, colour] : {std::pair{"eikel", Qt::darkYellow}, std::pair{"boei", Qt::darkGreen}}) {
            QImage image(60, 40, QImage::Format_RGB32);
            image.fill(colour);
            QList<qint16> tone(4000);
            for (int i = 0; i < tone.size(); ++i)
                tone[i] = qint16((i % 20 - 10) * 1000);
            theme.words.append(OwnWord{QString::fromLatin1(word), makePicture(image).value(), QPointF(0.5, 0.5),
                                       clipFromSamples(tone, 8000), std::nullopt, std::nullopt});
        }
        frame.openOwnTheme(theme);
        PlakkenScreen *screen = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *plakken = qobject_cast<PlakkenScreen *>(top); plakken && plakken->isVisible())
                screen = plakken;
        }
        QVERIFY(screen);
        QCOMPARE(screen->choiceEntries().size(), 2);
        QCOMPARE(speaker.playedNames().join(u' '), QStringLiteral("klank/ei letter/k klank/stomme letter/l"));
        speaker.clear();
        screen->choices().at(screen->rightChoice())->click();
        QCOMPARE(speaker.playedNames(), QStringList{QStringLiteral("word/eikel")});
        QVERIFY(screen->shownReward());

        // A word split by the teacher is said in her units.
        theme.words[1].units = QStringList{"b", "oe", "i"};
        frame.openOwnTheme(theme);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *plakken = qobject_cast<PlakkenScreen *>(top); plakken && plakken->isVisible())
                screen = plakken;
        }
        speaker.clear();
        screen->showWord(1);
        QCOMPARE(screen->units(), (QStringList{"b", "oe", "i"}));
        QCOMPARE(speaker.playedNames().join(u' '), QStringLiteral("letter/b klank/oe klank/ie"));
    }

    // "Bekende klanken": by default every unit; a choice is kept for the
    // next start, and both screens then take only words of known units.
    void knownSounds()
    {
        {
            FakeSpeaker speaker;
            MainFrame frame(speaker);
            QCOMPARE(frame.knownUnits(), klanken::allUnits());
            QVERIFY(frame.aftrek()->actions().contains(frame.knownSoundsAction()));
            QCOMPARE(frame.knownSoundsAction()->text(), QStringLiteral("Bekende k&lanken\u2026"));
            QCOMPARE(
                frame.exerciseWindow<PlakkenScreen>(QStringLiteral("plakken"), ThemeId::Vakantie).usableWords().size(),
                kWordCount);
            // Taken at once by a screen that is already made.
            frame.setKnownUnits(klanken::unitsUpToGroup(3));
            QCOMPARE(frame.exerciseWindow<PlakkenScreen>(QStringLiteral("plakken"), ThemeId::Vakantie).usableWords(),
                     (QList<int>{2, 3, 4, 5, 17}));
        }
        FakeSpeaker speaker;
        MainFrame frame(speaker);
        QCOMPARE(frame.knownUnits(), klanken::unitsUpToGroup(3));
        // zee, doek, emmer, ijs and tent of vakantie.
        PlakkenScreen &plakken = frame.exerciseWindow<PlakkenScreen>(QStringLiteral("plakken"), ThemeId::Vakantie);
        HakkenScreen &hakken = frame.exerciseWindow<HakkenScreen>(QStringLiteral("hakken"), ThemeId::Vakantie);
        QCOMPARE(plakken.usableWords(), (QList<int>{2, 3, 4, 5, 17}));
        QCOMPARE(hakken.usableWords(), (QList<int>{2, 3, 4, 5, 17}));
        QCOMPARE(plakken.word(), QStringLiteral("zee"));
        QCOMPARE(hakken.word(), QStringLiteral("zee"));
        hakken.nextWord();
        for (int i = 0; i < 5; ++i)
            plakken.nextWord();
        QCOMPARE(hakken.word(), QStringLiteral("doek"));
        QCOMPARE(plakken.word(), QStringLiteral("zee"));
        // The other pictures may be of any word: only the word heard counts.
        QCOMPARE(plakken.choiceEntries().size(), 3);

        // A class that knows only i k m s has no word of vakantie: the
        // screens say so, and the stop button still leads back.
        frame.setKnownUnits(klanken::unitsUpToGroup(0));
        plakken.Show();
        hakken.Show();
        for (Screen *screen : std::initializer_list<Screen *>{&plakken, &hakken}) {
            QLabel *message = screen == &plakken ? plakken.noWordsMessage() : hakken.noWordsMessage();
            QVERIFY(message->isVisibleTo(screen));
            QCOMPARE(message->text(),
                     QStringLiteral("In dit thema zijn nog geen woorden met alleen klanken die de klas al kent."));
        }
        QVERIFY(!plakken.choices().constFirst()->isVisibleTo(&plakken));
        QVERIFY(!hakken.tile(QStringLiteral("k"))->isVisibleTo(&hakken));
        speaker.clear();
        plakken.againButton()->click();
        hakken.checkButton()->click();
        QVERIFY(speaker.played().isEmpty());
        QVERIFY(plakken.stopButton()->isVisibleTo(&plakken) && hakken.stopButton()->isVisibleTo(&hakken));
        frame.setKnownUnits(klanken::allUnits());
        QVERIFY(!plakken.noWordsMessage()->isVisibleTo(&plakken));
        QVERIFY(plakken.choices().constFirst()->isVisibleTo(&plakken));
    }

    // The dialog: a group's button ticks it and all before it; one unit can
    // then be unticked by itself.
    void knownSoundsDialog()
    {
        KnownSoundsDialog dialog(klanken::allUnits());
        QCOMPARE(dialog.knownUnits().size(), klanken::allUnits().size());
        // Steps of the usual order; a "groep" is a school year.
        QCOMPARE(dialog.groupButton(1)->text(), QStringLiteral("Tot en met stap 2"));
        dialog.groupButton(1)->click();
        QCOMPARE(dialog.knownUnits(), klanken::unitsUpToGroup(1));
        dialog.unitBox(QStringLiteral("v"))->click();
        QCOMPARE(dialog.knownUnits(), QString::fromLatin1("i k m s p aa r e").split(u' '));
        KnownSoundsDialog again(dialog.knownUnits());
        QVERIFY(again.unitBox(QStringLiteral("aa"))->isChecked());
        QVERIFY(!again.unitBox(QStringLiteral("v"))->isChecked());
    }

private:
    testing::PrivateSettings m_settings;
};

QTEST_MAIN(TestPlakken)
#include "tst_plakken.moc"
