/*
 * Draws review images of the program's pictures from their composed SVG drawings. kPictures copies
 * name, size and transparency from the shared picture list, kWords says which exercise-screen word
 * slot shows which picture and where its star goes, and otherSlots adds the other places a picture
 * is used; slotsOf merges the last two into caption text. renderPicture turns one list row into an
 * image at its listed size, and sheet packs captioned tiles into rows under a title. writePreview
 * and writeReviewSheets only read these tables and the SVG directory, so their sheets follow the
 * order of the picture list and of kWords.
 */
#include "review.h"

#include "themes/picturelist.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <algorithm>

namespace artc {

namespace {

// One row per entry of TOBBELWERK_PICTURES, keeping only what the sheets need; the macro's kind
// column is dropped, so word and icon pictures are drawn alike here.
struct PictureRow {
    const char *name;
    int width;
    int height;
    bool transparent;
};

// Expanded from the same macro as the program's own list, so the sheets show the pictures in list
// order and std::size(kPictures) is the total named in the contact sheet's title.
const PictureRow kPictures[] = {
#define ARTC_ROW(id, name, w, h, transparent, kind) {name, w, h, transparent},
    TOBBELWERK_PICTURES(ARTC_ROW)
#undef ARTC_ROW
};

// Where each word's star lands: the screen, the word's index, the picture it
// shows and the star's top-left corner in that picture's pixels (the star's
// Left/Top on the screen minus the picture's, divided by 15).
struct WordRow {
    const char *screen;
    int index;
    const char *word;
    const char *picture;
    int starX;
    int starY;
};

// Five screens, each with indices 0 to 18. A picture may be named by several rows (fam_opa_oma for
// opa and oma, tuin_boom for stam and kruin) and then gets one star per row. Each picture name
// here is looked up in kPictures through rowOf; writeReviewSheets stops with an error when one is
// not there.
const WordRow kWords[] = {
    {"frmfamilie", 0, "ik", "fam_ik", 56, 168},
    {"frmfamilie", 1, "broer", "fam_broer", 40, 128},
    {"frmfamilie", 2, "zus", "fam_zus", 48, 128},
    {"frmfamilie", 3, "mama", "fam_mama", 72, 152},
    {"frmfamilie", 4, "papa", "fam_papa", 48, 152},
    {"frmfamilie", 5, "opa", "fam_opa_oma", 280, 88},
    {"frmfamilie", 6, "oma", "fam_opa_oma", 24, 80},
    {"frmfamilie", 7, "lief", "fam_lief", 16, 88},
    {"frmfamilie", 8, "hond", "fam_hond", 160, 120},
    {"frmfamilie", 9, "boom", "fam_boom", 88, 40},
    {"frmfamilie", 10, "bloem", "fam_bloem", 88, 120},
    {"frmfamilie", 11, "kind", "fam_kind", 48, 128},
    {"frmfamilie", 12, "nieuwjaar", "fam_nieuwjaar", 120, 80},
    {"frmfamilie", 13, "ziek", "fam_ziek", 112, 120},
    {"frmfamilie", 14, "vriend", "fam_vriend", 184, 96},
    {"frmfamilie", 15, "koffer", "fam_koffer", 184, 104},
    {"frmfamilie", 16, "knuffel", "fam_knuffel", 48, 128},
    {"frmfamilie", 17, "feest", "fam_feest", 120, 120},
    {"frmfamilie", 18, "reis", "fam_reis", 176, 32},
    {"frmvakantie", 0, "auto", "vak_auto", 144, 80},
    {"frmvakantie", 1, "huis", "vak_huis", 32, 80},
    {"frmvakantie", 2, "zee", "vak_zee", 48, 112},
    {"frmvakantie", 3, "doek", "vak_doek", 168, 64},
    {"frmvakantie", 4, "emmer", "vak_emmer", 80, 80},
    {"frmvakantie", 5, "ijs", "vak_ijs", 16, 56},
    {"frmvakantie", 6, "zand", "vak_zand", 56, 88},
    {"frmvakantie", 7, "bal", "vak_bal", 48, 48},
    {"frmvakantie", 8, "zon", "vak_zon", 112, 16},
    {"frmvakantie", 9, "kok", "vak_kok", 32, 80},
    {"frmvakantie", 10, "schort", "vak_schort", 48, 96},
    {"frmvakantie", 11, "kano", "vak_kano", 64, 96},
    {"frmvakantie", 12, "rust", "vak_rust", 56, 96},
    {"frmvakantie", 13, "kamp", "vak_kamp", 8, 104},
    {"frmvakantie", 14, "bad", "vak_bad", 64, 128},
    {"frmvakantie", 15, "samen", "vak_samen", 104, 120},
    {"frmvakantie", 16, "warm", "vak_warm", 104, 0},
    {"frmvakantie", 17, "tent", "vak_tent", 136, 16},
    {"frmvakantie", 18, "vlieger", "vak_vlieger", 48, 8},
    {"frmlente", 0, "tulp", "len_tulp", 64, 48},
    {"frmlente", 1, "slak", "len_slak", 48, 48},
    {"frmlente", 2, "lam", "len_lam", 40, 104},
    {"frmlente", 3, "gras", "len_gras", 8, 80},
    {"frmlente", 4, "kikker", "animal_frog", 40, 32},
    {"frmlente", 5, "plas", "len_plas", 184, 136},
    {"frmlente", 6, "wolk", "len_wolk", 88, 56},
    {"frmlente", 7, "zon", "len_zon", 120, 112},
    {"frmlente", 8, "kip", "len_kip", 88, 120},
    {"frmlente", 9, "haan", "len_haan", 88, 128},
    {"frmlente", 10, "kuiken", "len_kuiken", 80, 64},
    {"frmlente", 11, "tak", "len_tak", 232, 144},
    {"frmlente", 12, "blad", "len_blad", 80, 144},
    {"frmlente", 13, "vis", "len_vis", 104, 160},
    {"frmlente", 14, "maan", "len_maan", 48, 112},
    {"frmlente", 15, "eend", "len_eend", 88, 104},
    {"frmlente", 16, "riet", "len_riet", 80, 120},
    {"frmlente", 17, "sloot", "len_sloot", 16, 176},
    {"frmlente", 18, "bloesems", "len_bloesems", 104, 48},
    {"frmpasen", 0, "narcis", "pas_narcis", 64, 104},
    {"frmpasen", 1, "ezel", "pas_ezel", 64, 80},
    {"frmpasen", 2, "palm", "pas_palm", 8, 16},
    {"frmpasen", 3, "haan", "pas_haan", 104, 56},
    {"frmpasen", 4, "kip", "pas_kip", 72, 88},
    {"frmpasen", 5, "kuiken", "pas_kuiken", 112, 104},
    {"frmpasen", 6, "dop", "pas_dop", 40, 120},
    {"frmpasen", 7, "kaars", "pas_kaars", 64, 56},
    {"frmpasen", 8, "water", "pas_water", 104, 96},
    {"frmpasen", 9, "kelk", "pas_kelk", 224, 128},
    {"frmpasen", 10, "kruis", "pas_kruis", 32, 48},
    {"frmpasen", 11, "jezus", "pas_jezus", 104, 176},
    {"frmpasen", 12, "klok", "pas_klok", 136, 128},
    {"frmpasen", 13, "ei", "pas_ei", 48, 72},
    {"frmpasen", 14, "haas", "pas_haas", 48, 64},
    {"frmpasen", 15, "tak", "pas_tak", 88, 88},
    {"frmpasen", 16, "mand", "pas_mand", 48, 160},
    {"frmpasen", 17, "zoek", "pas_zoek", 160, 176},
    {"frmpasen", 18, "strik", "pas_strik", 128, 40},
    {"frmtuin", 0, "tuin", "tuin_tuin", 88, 160},
    {"frmtuin", 1, "haag", "tuin_haag", 88, 120},
    {"frmtuin", 2, "stam", "tuin_boom", 80, 184},
    {"frmtuin", 3, "bij", "tuin_bij", 48, 56},
    {"frmtuin", 4, "bloem", "tuin_bloem", 72, 136},
    {"frmtuin", 5, "aardbei", "tuin_aardbei", 192, 64},
    {"frmtuin", 6, "gieter", "tuin_gieter", 64, 56},
    {"frmtuin", 7, "kuip", "tuin_kuip", 40, 80},
    {"frmtuin", 8, "hak", "tuin_hak", 40, 72},
    {"frmtuin", 9, "hark", "tuin_hark", 56, 32},
    {"frmtuin", 10, "appel", "tuin_appel", 32, 96},
    {"frmtuin", 11, "druif", "tuin_druif", 48, 32},
    {"frmtuin", 12, "roos", "tuin_roos", 88, 80},
    {"frmtuin", 13, "slang", "tuin_slang", 48, 24},
    {"frmtuin", 14, "vlinder", "tuin_vlinder", 48, 48},
    {"frmtuin", 15, "plant", "tuin_plant", 56, 88},
    {"frmtuin", 16, "kruin", "tuin_boom", 96, 48},
    {"frmtuin", 17, "schop", "tuin_schop", 8, 72},
    {"frmtuin", 18, "kraan", "tuin_kraan", 96, 56},
};

// Slots of the pictures that are not (only) word pictures.
const QHash<QString, QString> &otherSlots()
{
    // Built on the first call and shared by every later one. Keys are picture names and each value
    // is one caption text; a value listing several places separates them with "; ", which
    // writeReviewSheets later splits into separate caption lines.
    static const QHash<QString, QString> table = {
        {QStringLiteral("star"), QStringLiteral("imgpin(0..18) on all 5 exercise screens")},
        {QStringLiteral("icon_pencil"), QStringLiteral("cmdCreate, 5 exercise screens")},
        {QStringLiteral("icon_butterfly"), QStringLiteral("cmdkies(0..18), 5 exercise screens")},
        {QStringLiteral("icon_question"), QStringLiteral("cmdcontrole, 5 exercise screens")},
        {QStringLiteral("icon_stop"), QStringLiteral("cmdExit, 5 exercise screens; Command1 chooser")},
        {QStringLiteral("animal_rabbit"), QStringLiteral("imgkonijn, 5 exercise screens")},
        {QStringLiteral("animal_cat"), QStringLiteral("imgpoes, 5 exercise screens")},
        {QStringLiteral("animal_horse"), QStringLiteral("imgpaard, 5 exercise screens")},
        {QStringLiteral("animal_dog"), QStringLiteral("imghond, 5 exercise screens")},
        {QStringLiteral("animal_goat"), QStringLiteral("imggeit, 5 exercise screens")},
        {QStringLiteral("animal_cow"), QStringLiteral("imgkoe, 5 exercise screens")},
        {QStringLiteral("animal_mouse"), QStringLiteral("imgmuis, 5 exercise screens")},
        {QStringLiteral("animal_frog"), QStringLiteral("imgkikker, 5 exercise screens")},
        {QStringLiteral("running_dog"),
         QStringLiteral("Image2, 5 exercise screens; welcome Image1(2,3); credits Image3, Image4")},
        {QStringLiteral("triangle"), QStringLiteral("Image1 familie/vakantie/pasen; imgpijl lente")},
        {QStringLiteral("icon_wizard"), QStringLiteral("window icon of the frame and the welcome screen")},
        {QStringLiteral("logo"), QStringLiteral("imgLogo chooser (stretched to 465 x 255)")},
        {QStringLiteral("shield"), QStringLiteral("cmdkombinnen welcome")},
        {QStringLiteral("school_emblem"), QStringLiteral("Image1(0), Image1(1) welcome")},
        {QStringLiteral("author"), QStringLiteral("imgauteur credits")},
        {QStringLiteral("sun_cloud"), QStringLiteral("Imgzon credits")},
        {QStringLiteral("fam_kind"), QStringLiteral("chooser cmdvervoer")},
        {QStringLiteral("vak_zon"), QStringLiteral("chooser cmdhuis")},
        {QStringLiteral("tuin_vlinder"), QStringLiteral("chooser cmdtuin")},
        {QStringLiteral("len_tak"), QStringLiteral("chooser cmdik")},
        {QStringLiteral("pas_haas"), QStringLiteral("chooser cmdcarnaval")},
        {QStringLiteral("luister_beer"), QStringLiteral("Rijmen and Beginklank cards \"beer\"")},
        {QStringLiteral("luister_boek"), QStringLiteral("Rijmen and Beginklank cards \"boek\"")},
        {QStringLiteral("luister_boot"), QStringLiteral("Rijmen and Beginklank cards \"boot\"")},
        {QStringLiteral("luister_brood"), QStringLiteral("Rijmen and Beginklank cards \"brood\"")},
        {QStringLiteral("luister_kam"), QStringLiteral("Rijmen and Beginklank cards \"kam\"")},
        {QStringLiteral("luister_kei"), QStringLiteral("Rijmen and Beginklank cards \"kei\"")},
        {QStringLiteral("luister_muis"), QStringLiteral("Rijmen and Beginklank cards \"muis\"")},
        {QStringLiteral("luister_neus"), QStringLiteral("Rijmen and Beginklank cards \"neus\"")},
        {QStringLiteral("luister_peer"), QStringLiteral("Rijmen and Beginklank cards \"peer\"")},
        {QStringLiteral("luister_pop"), QStringLiteral("Rijmen and Beginklank cards \"pop\"")},
        {QStringLiteral("luister_sok"), QStringLiteral("Rijmen and Beginklank cards \"sok\"")},
        {QStringLiteral("luister_tas"), QStringLiteral("Rijmen and Beginklank cards \"tas\"")},
        {QStringLiteral("luister_veer"), QStringLiteral("Rijmen and Beginklank cards \"veer\"")},
    };
    return table;
}

// Collects every place a picture is shown: word slots from kWords in table order, then its
// otherSlots entry, joined by "; ". For fam_opa_oma this gives 'frmfamilie imgkijk(5) "opa";
// frmfamilie imgkijk(6) "oma"'. A name found in neither source gives an empty string, which
// writeReviewSheets takes as no slot lines.
QString slotsOf(const QString &name)
{
    QStringList parts;
    for (const WordRow &w : kWords) {
        if (name == QLatin1String(w.picture))
            parts << QStringLiteral("%1 imgkijk(%2) \"%3\"")
                         .arg(QLatin1String(w.screen))
                         .arg(w.index)
                         .arg(QLatin1String(w.word));
    }
    // Some pictures, such as fam_kind or len_tak, are both word pictures and chooser buttons, so
    // both sources can add parts for one name.
    if (otherSlots().contains(name))
        parts << otherSlots().value(name);
    return parts.join(QStringLiteral("; "));
}

// Linear search of kPictures by name; the returned pointer refers into the static table and stays
// valid for the whole run, and a name not in the list gives nullptr.
const PictureRow *rowOf(const QString &name)
{
    for (const PictureRow &r : kPictures) {
        if (name == QLatin1String(r.name))
            return &r;
    }
    return nullptr;
}

// The picture at its own size over a checkerboard (transparent) or as it is;
// a crossed box when it has no drawing yet.
QImage renderPicture(const QString &svgDir, const PictureRow &row, bool checkerboard = true)
{
    // Every picture starts fully transparent at its listed size; an opaque drawing then covers it,
    // and a transparent one shows the checkerboard or nothing underneath.
    QImage image(row.width, row.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Squares of 8 pixels alternate on ((x + y) / 8) % 2: at x = 8, y = 0 the result is 1 and at x
    // = 8, y = 8 it is 0, which gives a chessboard. The star is rendered with checkerboard false
    // so only its own pixels land on the picture it marks.
    if (row.transparent && checkerboard) {
        for (int y = 0; y < row.height; y += 8) {
            for (int x = 0; x < row.width; x += 8)
                p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(0xe4, 0xe4, 0xe4) : QColor(0xfa, 0xfa, 0xfa));
        }
    }
    // The drawing is looked up as <svgDir>/<name>.svg; a missing file and one that does not parse
    // both leave the renderer invalid and take the crossed-box branch.
    QSvgRenderer svg(svgDir + u'/' + QLatin1String(row.name) + QStringLiteral(".svg"));
    if (svg.isValid()) {
        // Scaled into the listed size, so a drawing whose own size differs is stretched to fit
        // rather than cropped.
        svg.render(&p, QRectF(0, 0, row.width, row.height));
    } else {
        p.fillRect(image.rect(), QColor(0xf4, 0xf4, 0xf4));
        p.setPen(QColor(0xd0, 0x30, 0x30));
        // Shrunk by one pixel on the right and bottom so the outline falls inside the image; the
        // two diagonals then cross it corner to corner.
        p.drawRect(image.rect().adjusted(0, 0, -1, -1));
        p.drawLine(0, 0, row.width, row.height);
        p.drawLine(row.width, 0, 0, row.height);
    }
    return image;
}

// One cell of a sheet: the picture, and the text printed under it with one list entry per line.
struct Tile {
    QImage image;
    QStringList caption;
};

// Lays the tiles out left to right in rows no wider than `maxWidth`.
QImage sheet(const QString &title, const QList<Tile> &tiles, int maxWidth)
{
    // Fixed layout in pixels: 12 between tiles and around the edges, 14 per caption line, and at
    // least 190 across per tile so captions have room even under small pictures.
    const int margin = 12;
    const int lineHeight = 14;
    const int minTile = 190;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QList<QPoint> places;
    int x = margin;
    // Tiles start 26 pixels below the top margin, leaving room for the 16-pixel bold title whose
    // baseline is drawn at margin + 14.
    int y = margin + 26;
    int rowHeight = 0;
    int width = 0;
    // This first pass only computes positions, so the sheet's final size is known before the image
    // is made. With maxWidth 1200 and tiles of 190, x runs 12, 214, 416, 618, 820; the next tile
    // would span 1022 to 1212 and starts a new row instead.
    for (const Tile &t : tiles) {
        const int w = std::max(t.image.width(), minTile);
        const int h = t.image.height() + 4 + lineHeight * int(t.caption.size());
        // The x > margin test keeps a tile wider than maxWidth on its row when it is the first
        // there, rather than opening an empty row before it.
        if (x + w > maxWidth && x > margin) {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += w + margin;
        // x already includes the trailing margin, so width ends as the right edge of the widest
        // row plus one margin.
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    // At least 400 wide so the title fits even on a sheet of one small tile; the height is the
    // last row's top plus its tallest tile and a margin.
    QImage out(std::max(width, 400), y + rowHeight + margin, QImage::Format_RGB32);
    out.fill(QColor(0xc0, 0xc0, 0xc0));
    QPainter p(&out);
    QFont titleFont = font;
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.drawText(margin, margin + 14, title);
    p.setFont(font);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const Tile &t = tiles[i];
        const QPoint at = places[i];
        p.drawImage(at, t.image);
        // The first caption baseline sits 4 + 10 pixels under the picture and each further line
        // steps by lineHeight, matching the height reserved per tile in the first pass.
        int ty = at.y() + t.image.height() + 4 + 10;
        const int textWidth = std::max(t.image.width(), minTile);
        for (const QString &line : t.caption) {
            // Lines longer than the tile width are cut with an ellipsis so captions do not run
            // into the neighbouring tile.
            p.drawText(at.x(), ty, p.fontMetrics().elidedText(line, Qt::ElideRight, textWidth));
            ty += lineHeight;
        }
    }
    return out;
}

}  // namespace

// Matching is case-sensitive and any one prefix is enough, so "fam_" and "vak_" together select
// both themes; the prefixes joined by spaces become the sheet's title. Returns 0 when the PNG is
// written and 1 otherwise.
int writePreview(const QString &svgDir, const QString &outFile, const QStringList &prefixes)
{
    QList<Tile> tiles;
    for (const PictureRow &row : kPictures) {
        const QString name = QLatin1String(row.name);
        if (std::none_of(prefixes.begin(), prefixes.end(), [&](const QString &p) { return name.startsWith(p); }))
            continue;
        QImage image = renderPicture(svgDir, row);
        QStringList caption = {name};
        for (const WordRow &w : kWords) {
            if (name != QLatin1String(w.picture))
                continue;
            // The star of every word that shows this picture.
            QPainter p(&image);
            // The star is rendered afresh for each word row and painted over the picture at the
            // row's offset; each such row also adds its word as one more caption line.
            p.drawImage(w.starX, w.starY, renderPicture(svgDir, *rowOf(QStringLiteral("star")), false));
            caption << QLatin1String(w.word);
        }
        tiles.push_back({image, caption});
    }
    return sheet(prefixes.join(u' '), tiles, 1200).save(outFile) ? 0 : 1;
}

int writeReviewSheets(const QString &svgDir, const QString &outDir)
{
    // Creates outDir together with any missing parent directories so the saves below can write
    // into it.
    QDir().mkpath(outDir);
    QTextStream err(stderr);
    int drawn = 0;
    QList<Tile> tiles;
    for (const PictureRow &row : kPictures) {
        const QString name = QLatin1String(row.name);
        // A picture counts as drawn when its SVG file exists; the MISSING mark in its caption
        // follows the same test.
        const bool has = QFile::exists(svgDir + u'/' + name + QStringLiteral(".svg"));
        drawn += has ? 1 : 0;
        // The two-argument arg fills %4 and %5 together: a transparent picture listed at 200 x 150
        // with no file reads "name  200 x 150 transp. MISSING", an opaque drawn one just "name
        // 200 x 150".
        QStringList caption = {QStringLiteral("%1  %2 x %3%4%5")
                                   .arg(name)
                                   .arg(row.width)
                                   .arg(row.height)
                                   .arg(row.transparent ? QStringLiteral(" transp.") : QString(),
                                        has ? QString() : QStringLiteral(" MISSING"))};
        const QString where = slotsOf(name);
        // Each "; "-separated slot from slotsOf becomes its own caption line under the size line.
        if (!where.isEmpty())
            caption << where.split(QStringLiteral("; "));
        tiles.push_back({renderPicture(svgDir, row), caption});
    }
    const int total = int(std::size(kPictures));
    const QString title = QStringLiteral("All %1 pictures, %2 drawn").arg(total).arg(drawn);
    // The contact sheet uses the widest rows (1600) since it holds every picture; a failed save
    // ends the run before any theme sheet is written.
    if (!sheet(title, tiles, 1600).save(outDir + QStringLiteral("/contact-sheet.png"))) {
        err << "cannot write " << outDir << "/contact-sheet.png\n";
        return 1;
    }

    // Rendered once without a checkerboard and reused for every word on every theme sheet.
    const QImage star = renderPicture(svgDir, *rowOf(QStringLiteral("star")), false);
    QStringList screens;
    // Screens are gathered in order of first appearance in kWords, so the theme sheets are written
    // familie, vakantie, lente, pasen, tuin.
    for (const WordRow &w : kWords) {
        if (!screens.contains(QLatin1String(w.screen)))
            screens << QLatin1String(w.screen);
    }
    for (const QString &screen : screens) {
        QList<Tile> words;
        for (const WordRow &w : kWords) {
            if (screen != QLatin1String(w.screen))
                continue;
            const PictureRow *row = rowOf(QLatin1String(w.picture));
            // A word naming a picture absent from the list stops the run with exit code 1; the
            // contact sheet has already been written by then.
            if (!row) {
                err << "no picture " << w.picture << "\n";
                return 1;
            }
            QImage image = renderPicture(svgDir, *row);
            QPainter p(&image);
            p.drawImage(w.starX, w.starY, star);
            p.end();
            words.push_back(
                {image, {QStringLiteral("%1 %2").arg(w.index).arg(QLatin1String(w.word)), QLatin1String(w.picture)}});
        }
        const QString theme = screen.mid(3);  // "frmfamilie" -> "familie"
        const QString file = outDir + QStringLiteral("/theme-%1.png").arg(theme);
        // One sheet per screen, each tile captioned with the word's index and word on the first
        // line and the picture's name on the second.
        if (!sheet(QStringLiteral("%1: words with their stars").arg(screen), words, 1400).save(file)) {
            err << "cannot write " << file << "\n";
            return 1;
        }
    }
    // The summary goes to stdout while every error above goes to stderr; 0 is returned only after
    // every sheet was saved.
    QTextStream(stdout) << drawn << " of " << total << " pictures drawn; sheets in " << outDir << "\n";
    return 0;
}

}  // namespace artc
