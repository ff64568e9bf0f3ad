// In-process benchmarks of the exercise screens, run headless
// (QT_QPA_PLATFORM=offscreen) by bench/run.sh:
//   firstShow  making the screen, Show() and drawing it once, pictures
//              included; one measurement per process, since pictures are
//              drawn once per run (run.sh starts a process per theme and run)
//   laterShow  Hide() and Show() again and drawing it once more
//   round      one round of handlers: a word button, ten letter keys, check
// Before any measurement the main frame shows the welcome screen and the
// theme chooser, as it does before a child can open an exercise screen, so
// the figures hold only what the exercise screen itself costs.

#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "themefile/picture.h"
#include "themefile/owntheme.h"

#include <QPainter>
#include <QRandomGenerator>
#include "platform/fonts.h"

#include <QtTest>

#include <memory>

using namespace tobbelwerk;

class BenchExercise : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstShow_data();
    void firstShow();
    void laterShow_data();
    void laterShow();
    void round_data();
    void round();
    void ownThemeFirstShow();

private:
    ExerciseScreen &screen(ThemeId id) { return static_cast<ExerciseScreen &>(m_frame->exerciseScreen(id)); }
    std::unique_ptr<MainFrame> m_frame;
};

static void addThemes()
{
    QTest::addColumn<ThemeId>("id");
    for (const Theme &t : themes())
        QTest::newRow(t.screenName.data()) << t.id;
}

void BenchExercise::init()
{
    registerFonts();
    m_frame = std::make_unique<MainFrame>();
    m_frame->setEndHandler([] {});
    m_frame->start();
    m_frame->grab();
    m_frame->aftrek2_Click();
    m_frame->grab();
}

void BenchExercise::cleanup()
{
    m_frame.reset();
}

void BenchExercise::firstShow_data()
{
    addThemes();
}

void BenchExercise::firstShow()
{
    QFETCH(ThemeId, id);
    m_frame->setFrameEnabled(false);
    QImage image;
    QBENCHMARK_ONCE
    {
        ExerciseScreen &s = screen(id);
        s.Show();
        image = s.grab().toImage();
    }
    QVERIFY(screen(id).isVisible());
    QCOMPARE(image.size(), screen(id).size());
}

void BenchExercise::laterShow_data()
{
    addThemes();
}

void BenchExercise::laterShow()
{
    QFETCH(ThemeId, id);
    ExerciseScreen &s = screen(id);
    s.Show();
    s.grab();
    QBENCHMARK
    {
        s.Hide();
        s.Show();
        s.grab();
    }
    QVERIFY(s.isVisible());
}

void BenchExercise::round_data()
{
    addThemes();
}

void BenchExercise::round()
{
    QFETCH(ThemeId, id);
    ExerciseScreen &s = screen(id);
    s.Show();
    s.cmdCreate_Click();
    s.grab();
    int word = 0;
    QBENCHMARK
    {
        s.cmdkies_Click(word);
        for (int key = 0; key < 10; ++key)
            s.cmdCHR_Click(key);
        s.cmdcontrole_Click();
        word = (word + 1) % kWordCount;
    }
    QVERIFY(!s.targetWord().isEmpty());
    QVERIFY(!s.txttest()->text().isEmpty());
}

QTEST_MAIN(BenchExercise)
#include "bench_exercise.moc"

// A teacher's theme of 19 words with photos as large as a theme keeps them
// (1024 pixels on the long side): making its screen, showing it, choosing a
// word and drawing it once.
void BenchExercise::ownThemeFirstShow()
{
    OwnTheme theme;
    theme.name = QStringLiteral("Boerderij");
    QRandomGenerator random(7);
    for (int i = 0; i < 19; ++i) {
        QImage photo(i % 2 ? QSize(1024, 768) : QSize(768, 1024), QImage::Format_RGB32);
        QPainter p(&photo);
        for (int y = 0; y < photo.height(); y += 16)
            for (int x = 0; x < photo.width(); x += 16)
                p.fillRect(x, y, 16, 16, QColor::fromRgb(random.generate()));
        p.end();
        OwnWord word;
        word.word = QStringLiteral("woord") + QChar(u'a' + i);
        word.picture = makePicture(photo).value();
        theme.words.append(word);
    }
    m_frame->setFrameEnabled(true);
    QImage image;
    QBENCHMARK_ONCE
    {
        m_frame->openOwnTheme(theme);
        ExerciseScreen *s = m_frame->ownThemeScreen();
        s->cmdCreate_Click();
        s->cmdkies_Click(18);
        image = s->grab().toImage();
    }
    QVERIFY(m_frame->ownThemeScreen()->imgkijk(18)->isVisible());
    QCOMPARE(image.size(), m_frame->ownThemeScreen()->size());
}
