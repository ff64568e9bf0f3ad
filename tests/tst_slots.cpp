// Every picture slot of every screen, taken from the real screens: each
// shows a picture of its listed size and transparency, slots that show the
// same picture share one stored copy, and 277 slots hold 113 pictures (all
// but the listening games' own).

#include "app/mainframe.h"
#include "exercise/exercisescreen.h"
#include "platform/controls.h"
#include "platform/fonts.h"

#include <QtTest>

#include <map>
#include <set>

using namespace tobbelwerk;

class TestSlots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerFonts(); }

    void everySlot()
    {
        MainFrame frame;
        frame.setEndHandler([] {});
        std::vector<Screen *> screens = {&frame.welcomeScreen(), &frame.themeChooser(), &frame.creditsScreen()};
        for (ThemeId id : {ThemeId::Familie, ThemeId::Vakantie, ThemeId::Lente, ThemeId::Pasen, ThemeId::Tuin})
            screens.push_back(&frame.exerciseScreen(id));

        // slot name -> picture
        std::map<QString, PictureId> slotMap;
        slotMap[QStringLiteral("MDIForm2 icon")] = PictureId::Wizard;
        slotMap[QStringLiteral("frmmecenaat1 icon")] = PictureId::Wizard;
        QVERIFY(!frame.windowIcon().isNull());
        QVERIFY(!frame.welcomeScreen().windowIcon().isNull());

        for (Screen *screen : screens) {
            const QString owner = screen->objectName();
            for (PictureBox *box : screen->findChildren<PictureBox *>()) {
                const QString name = owner + u' ' + box->objectName() + u'(' + box->property("Index").toString() + u')';
                QVERIFY2(!slotMap.count(name), qPrintable(name));
                slotMap[name] = box->pictureId();
                const PictureInfo &info = pictureInfo(box->pictureId());
                // An image control is as large as its picture, except the
                // chooser's stretched logo.
                if (box->isStretched()) {
                    QCOMPARE(box->objectName(), QStringLiteral("imgLogo"));
                    QCOMPARE(box->size(), QSize(465, 255));
                } else {
                    QCOMPARE(box->size(), info.size());
                }
            }
            for (PictureButton *button : screen->findChildren<PictureButton *>()) {
                if (!button->hasPicture())
                    continue;
                const QString name =
                    owner + u' ' + button->objectName() + u'(' + button->property("Index").toString() + u')';
                QVERIFY2(!slotMap.count(name), qPrintable(name));
                slotMap[name] = button->pictureId();
            }
        }

        QCOMPARE(int(slotMap.size()), 277);
        std::set<PictureId> distinct;
        std::map<PictureId, qint64> stored;
        for (const auto &[name, id] : slotMap) {
            distinct.insert(id);
            const PictureInfo &info = pictureInfo(id);
            QVERIFY2(hasDrawing(id), qPrintable(name));
            const QPixmap pm = picture(id, 1.0, info.kind == PictureKind::Icon ? 32 : 0);
            QCOMPARE(pm.deviceIndependentSize().toSize(), info.size());
            // One stored copy per picture, whichever slot asks.
            if (stored.count(id))
                QCOMPARE(pm.cacheKey(), stored[id]);
            stored[id] = pm.cacheKey();
            const QImage image = pm.toImage();
            bool anyTransparent = false;
            for (int y = 0; y < image.height() && !anyTransparent; ++y)
                for (int x = 0; x < image.width() && !anyTransparent; ++x)
                    anyTransparent = qAlpha(image.pixel(x, y)) < 255;
            QVERIFY2(anyTransparent == info.transparent, qPrintable(name));
        }
        QCOMPARE(int(distinct.size()), 113);
        // The others are the listening games' own, shown only on their cards.
        QCOMPARE(int(distinct.size()) + kListeningWordCount, kPictureCount);

        // A few shares the screens rely on.
        QCOMPARE(slotMap[QStringLiteral("frmfamilie imgkijk(5)")], slotMap[QStringLiteral("frmfamilie imgkijk(6)")]);
        QCOMPARE(slotMap[QStringLiteral("frmtuin imgkijk(2)")], slotMap[QStringLiteral("frmtuin imgkijk(16)")]);
        QCOMPARE(slotMap[QStringLiteral("frmlente imgkijk(4)")], PictureId::Frog);
        QCOMPARE(slotMap[QStringLiteral("frmSplash cmdtuin()")], slotMap[QStringLiteral("frmtuin imgkijk(14)")]);
        QCOMPARE(slotMap[QStringLiteral("frmSplash Command1()")], slotMap[QStringLiteral("frmpasen cmdExit()")]);
        QVERIFY(!slotMap.count(QStringLiteral("frmtuin Image1()")));
    }
};

QTEST_MAIN(TestSlots)
#include "tst_slots.moc"
