// The picture catalogue: every picture is built in, has the size the screens
// expect, and keeps or fills its background as listed.

#include "themes/pictures.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>

using namespace tobbelwerk;

namespace {

// Expands the picture X-macro into one enumerator per listed entry, in catalogue order, so every
// test walks the same sequence of ids.
QList<PictureId> allIds()
{
    return {
#define TST_PICTURE_ID(id, name, w, h, transparent, kind) PictureId::id,
        TOBBELWERK_PICTURES(TST_PICTURE_ID)
#undef TST_PICTURE_ID
    };
}

// Checks only the four corner boxes, each max(3, side/4) pixels wide and tall; a 16 px icon gets
// 4×4 boxes, and an 8 px one gets 3×3 because 8/4 is raised to 3.
bool hasTransparentPixelNearCorner(const QImage &image)
{
    // Within a quarter of the size (at least 3 px) of any corner.
    const int rx = std::max(3, image.width() / 4);
    const int ry = std::max(3, image.height() / 4);
    for (int y = 0; y < image.height(); ++y) {
        // Rows in the middle band are skipped, so only the top and bottom bands are scanned, and
        // within them only the corner columns.
        if (y >= ry && y < image.height() - ry)
            continue;
        for (int x = 0; x < image.width(); ++x) {
            if (x >= rx && x < image.width() - rx)
                continue;
            // Only fully transparent pixels count; a half-transparent anti-aliased edge does not
            // satisfy this check.
            if (qAlpha(image.pixel(x, y)) == 0)
                return true;
        }
    }
    return false;
}

// Any alpha below 255 counts here, so even one soft edge pixel makes an opaque picture fail.
bool hasTransparentPixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) < 255)
                return true;
        }
    }
    return false;
}

}  // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void catalogueListsEachPictureOnce();
    void rendersAtListedSize_data();
    void rendersAtListedSize();
    void iconsRenderAtBothSizes_data();
    void iconsRenderAtBothSizes();
    void samePictureComesFromTheCache();
    void bitmapsAt100MatchTheirDrawings_data();
    void bitmapsAt100MatchTheirDrawings();
    void everyPictureHasADrawing();
};

void TestPictures::catalogueListsEachPictureOnce()
{
    const QList<PictureId> ids = allIds();
    // Both the macro expansion and the exported count must agree on the catalogue size, so adding
    // a picture means changing these numbers.
    QCOMPARE(ids.size(), 126);
    QCOMPARE(kPictureCount, 126);
    QSet<QString> names;
    for (int i = 0; i < ids.size(); ++i) {
        const PictureInfo &info = pictureInfo(ids[i]);
        // Each id's numeric value must equal its position, so the enum runs densely from zero in
        // listed order.
        QCOMPARE(int(info.id), i);
        names.insert(QLatin1String(info.name));
    }
    // A set collapses duplicates, so this fails if two entries share a name; the bitmap paths
    // below are built from these names.
    QCOMPARE(names.size(), 126);
}

void TestPictures::rendersAtListedSize_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<qreal>("ratio");
    for (PictureId id : allIds()) {
        const char *name = pictureInfo(id).name;
        // Every picture gets one row at ratio 1 and one at ratio 2.
        QTest::addRow("%s@1", name) << int(id) << 1.0;
        QTest::addRow("%s@2", name) << int(id) << 2.0;
    }
}

void TestPictures::rendersAtListedSize()
{
    QFETCH(int, id);
    QFETCH(qreal, ratio);
    const PictureInfo &info = pictureInfo(PictureId(id));
    const QPixmap pixmap = picture(PictureId(id), ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), info.size());
    // Device pixels scale with the ratio while the logical size stays as listed, e.g. 40×30 at 2.0
    // gives an 80×60 pixmap.
    QCOMPARE(pixmap.size(), info.size() * ratio);
    // Converting to ARGB32 makes qAlpha read a real alpha value even when the pixmap has no alpha
    // channel.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    if (info.transparent)
        QVERIFY2(hasTransparentPixelNearCorner(image), "the screen must show through near a corner");
    else
        QVERIFY2(!hasTransparentPixel(image), "an opaque picture lets the screen show through");
}

void TestPictures::iconsRenderAtBothSizes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("size");
    for (PictureId id : allIds()) {
        if (pictureInfo(id).kind != PictureKind::Icon)
            continue;
        QTest::addRow("%s/16", pictureInfo(id).name) << int(id) << 16;
        QTest::addRow("%s/32", pictureInfo(id).name) << int(id) << 32;
    }
}

void TestPictures::iconsRenderAtBothSizes()
{
    QFETCH(int, id);
    QFETCH(int, size);
    // The third argument asks for a square of that many pixels instead of the listed size.
    const QPixmap pixmap = picture(PictureId(id), 1.0, size);
    QCOMPARE(pixmap.size(), QSize(size, size));
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(hasTransparentPixelNearCorner(image));
    // Something is drawn: not every pixel is transparent.
    bool painted = false;
    // Stops at the first pixel with any coverage at all.
    for (int y = 0; y < size && !painted; ++y) {
        for (int x = 0; x < size && !painted; ++x)
            painted = qAlpha(image.pixel(x, y)) > 0;
    }
    QVERIFY(painted);

    const QIcon icon = pictureIcon(PictureId(id));
    // The icon built for the same picture must offer this exact size too.
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
}

void TestPictures::samePictureComesFromTheCache()
{
    const QPixmap first = picture(PictureId::Star, 1.0);
    const QPixmap again = picture(PictureId::Star, 1.0);
    // Equal cache keys show the second call returned the same pixmap data; a different ratio must
    // give a separate entry.
    QCOMPARE(first.cacheKey(), again.cacheKey());
    const QPixmap sharper = picture(PictureId::Star, 2.0);
    QVERIFY(sharper.cacheKey() != first.cacheKey());
}

void TestPictures::bitmapsAt100MatchTheirDrawings_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("iconSize");
    QTest::addColumn<QString>("bitmap");
    for (PictureId id : allIds()) {
        const PictureInfo &info = pictureInfo(id);
        const QString base = QStringLiteral(":/pictures/") + QLatin1String(info.name);
        // Icon size 0 selects the listed size; icons also get a row for their 16 px bitmap with a
        // "-16" suffix.
        QTest::addRow("%s", info.name) << int(id) << 0 << base + QStringLiteral(".png");
        if (info.kind == PictureKind::Icon)
            QTest::addRow("%s/16", info.name) << int(id) << 16 << base + QStringLiteral("-16.png");
    }
}

// At 100 % the pictures come from bitmaps made at build time; a child must
// see the very pixels the drawing gives, down to the anti-aliased edges and
// the transparent or white background.
void TestPictures::bitmapsAt100MatchTheirDrawings()
{
    QFETCH(int, id);
    QFETCH(int, iconSize);
    QFETCH(QString, bitmap);
    // The failure message names the missing resource path.
    QVERIFY2(QFile::exists(bitmap), qPrintable(bitmap));
    const QPixmap drawn = pictureFromDrawing(PictureId(id), 1.0, iconSize);
    const QPixmap shown = picture(PictureId(id), 1.0, iconSize);
    QCOMPARE(shown.size(), drawn.size());
    QCOMPARE(shown.hasAlphaChannel(), drawn.hasAlphaChannel());
    // In premultiplied form every fully transparent pixel is all zeros, so the colour bits hidden
    // under alpha 0 cannot make the comparison fail.
    const QImage expected = drawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    // The bitmap file itself must match as well, not only what picture() hands out.
    QCOMPARE(QImage(bitmap).convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}

void TestPictures::everyPictureHasADrawing()
{
    // Gathers every name before checking, so one failure lists all pictures that lack a drawing.
    QStringList missing;
    for (PictureId id : allIds()) {
        if (!hasDrawing(id))
            missing << QLatin1String(pictureInfo(id).name);
    }
    QVERIFY2(
        missing.isEmpty(),
        qPrintable(QStringLiteral("%1 pictures without a drawing: %2").arg(missing.size()).arg(missing.join(u' '))));
}

// Q_OBJECT in a source file needs its moc output included at the end.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
