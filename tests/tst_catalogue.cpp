// The theme catalogue and the exercise screen layouts: the rules their
// constant tables must keep, checked across all themes and slots.

#include "exercise/exerciselayout.h"
#include "themes/pictures.h"
#include "themes/theme.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tobbelwerk;

namespace {

// Turns a non-negative int index into the size_t that std::array and vector indexing take; a
// negative value would wrap to a huge index, so callers pass only loop counters or theme numbers.
std::size_t at(int i)
{
    return static_cast<std::size_t>(i);
}

// Data rows store a theme as int(ThemeId), because the column type is int; this turns it back, so
// the value always comes from a real ThemeId.
ThemeId themeAt(int k)
{
    return static_cast<ThemeId>(k);
}

// Builds the QString from pointer and length, because a string_view need not end in a null
// character.
QString toQString(std::string_view s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// The rectangle sits at the origin, so only its size counts: the picture's pixel size times
// kTwipsPerPixel. For the rabbit that product must be 2325 x 1485.
TwipsRect pictureTwips(PictureId id)
{
    const PictureInfo &info = pictureInfo(id);
    return {0, 0, info.width * kTwipsPerPixel, info.height * kTwipsPerPixel};
}

// The exclusive right edge: for left 240 and width 600 it is 840, where the next button starts.
int right(const TwipsRect &r)
{
    return r.left + r.width;
}

int bottom(const TwipsRect &r)
{
    return r.top + r.height;
}

// Edges may touch, so a rectangle equal to outer counts as inside it.
bool contains(const TwipsRect &outer, const TwipsRect &inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && right(inner) <= right(outer)
           && bottom(inner) <= bottom(outer);
}

// Half-open on the right and bottom: in {0, 0, 10, 10}, x = 9 is inside and x = 10 is not.
bool containsPoint(const TwipsRect &r, int x, int y)
{
    return x >= r.left && x < right(r) && y >= r.top && y < bottom(r);
}

// Rectangles are compared through this text, so one QCOMPARE checks all four fields and prints
// both sides when they differ.
QString describe(const TwipsRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.left).arg(r.top).arg(r.width).arg(r.height);
}

// Adds one row per theme, in themes() order, named after its screen and holding int(id) in the
// "theme" column.
void addThemeRows()
{
    QTest::addColumn<int>("theme");
    for (const Theme &t : themes())
        QTest::newRow(t.screenName.data()) << static_cast<int>(t.id);
}

}  // namespace

// Each *_data slot fills the table that its partner slot runs once per row; the tests only read
// constant tables and share no state.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void themeRecords_data();
    void themeRecords();
    void entries_data();
    void entries();
    void findEntryRange();
    void wordLengthExtremes();
    void sharedWordsShowOwnPictures();
    void everyWordPictureUsedOnce();
    void slotsFitPicturesPanelAndStars_data();
    void slotsFitPicturesPanelAndStars();
    void rewardAnimals_data();
    void rewardAnimals();
    void buttonRowsAndShapes_data();
    void buttonRowsAndShapes();
    void firstFocusFollowsTabOrder_data();
    void firstFocusFollowsTabOrder();
};

// Each theme's expected record, written out so it is not read back from the tables under test:
// Pasen keeps its capital in the caption, and only tuin keeps the answer when the word changes.
void TestCatalogue::themeRecords_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("changeClearsAnswer");

    QTest::newRow("familie") << int(ThemeId::Familie) << "frmfamilie"
                             << "thema : familie" << true;
    QTest::newRow("vakantie") << int(ThemeId::Vakantie) << "frmvakantie"
                              << "thema : vakantie" << true;
    QTest::newRow("lente") << int(ThemeId::Lente) << "frmlente"
                           << "thema : lente en water" << true;
    QTest::newRow("Pasen keeps its capital") << int(ThemeId::Pasen) << "frmpasen"
                                             << "thema : Pasen" << true;
    QTest::newRow("tuin keeps the answer") << int(ThemeId::Tuin) << "frmtuin"
                                           << "thema : tuin" << false;
}

void TestCatalogue::themeRecords()
{
    QFETCH(int, theme);
    QFETCH(QString, screenName);
    QFETCH(QString, caption);
    QFETCH(bool, changeClearsAnswer);

    const ThemeId id = themeAt(theme);
    const Theme &t = tobbelwerk::theme(id);
    // theme(id) and themes() are the same records, in ThemeId order.
    QCOMPARE(&t, &themes()[at(theme)]);
    // The record must also carry its own id, and its layout must be the one for the same theme.
    QVERIFY(t.id == id);
    QCOMPARE(toQString(t.screenName), screenName);
    QCOMPARE(toQString(t.caption), caption);
    QCOMPARE(t.changeClearsAnswer, changeClearsAnswer);
    QVERIFY(exerciseLayout(id).theme == id);
}

void TestCatalogue::entries_data()
{
    addThemeRows();
}

// Each theme needs kWordCount entries whose index and pictureIndex equal their position, whose
// words are 2 to 9 letters a-z, and which hold no word twice within the theme.
void TestCatalogue::entries()
{
    QFETCH(int, theme);
    const Theme &t = tobbelwerk::theme(themeAt(theme));

    QCOMPARE(int(t.entries.size()), kWordCount);
    std::set<int> pins;
    std::set<std::string_view> words;
    for (int i = 0; i < kWordCount; ++i) {
        const ThemeEntry &e = t.entries[at(i)];
        QCOMPARE(e.index, i);
        QCOMPARE(e.pictureIndex, i);
        pins.insert(e.pinIndex);

        // Only familie's "zus" and "mama" swap their stars.
        const bool swapped = t.id == ThemeId::Familie && (i == 2 || i == 3);
        QCOMPARE(e.pinIndex, swapped ? 5 - i : i);

        const QString word = toQString(e.word);
        QVERIFY2(e.word.size() >= 2 && e.word.size() <= 9, qPrintable(word));
        QVERIFY2(std::all_of(e.word.begin(), e.word.end(), [](char c) { return c >= 'a' && c <= 'z'; }),
                 qPrintable(word));
        // insert().second is false when the word was already seen. The set is made anew for each
        // theme, so one word in two themes passes here; sharedWordsShowOwnPictures checks those
        // words.
        QVERIFY2(words.insert(e.word).second, qPrintable(word + " occurs twice"));
    }
    // The stars are a permutation of 0..18.
    QCOMPARE(int(pins.size()), kWordCount);
    QCOMPARE(*pins.begin(), 0);
    QCOMPARE(*pins.rbegin(), kWordCount - 1);
}

void TestCatalogue::findEntryRange()
{
    const Theme &familie = theme(ThemeId::Familie);
    // Indices just outside 0..kWordCount-1 on either side give nullptr rather than an entry.
    QCOMPARE(findEntry(familie, -1), nullptr);
    QCOMPARE(findEntry(familie, kWordCount), nullptr);
    for (const Theme &t : themes()) {
        // Pointers are compared, so findEntry must return the entry inside the theme itself.
        QCOMPARE(findEntry(t, 0), &t.entries.front());
        QCOMPARE(findEntry(t, kWordCount - 1), &t.entries.back());
    }

    const ThemeEntry *zus = findEntry(familie, 2);
    QVERIFY(zus);
    QCOMPARE(toQString(zus->word), QStringLiteral("zus"));
    // "zus" is entry 2 but shows star 3, the swap that entries() allows.
    QCOMPARE(zus->pinIndex, 3);
    const ThemeEntry *mama = findEntry(familie, 3);
    QVERIFY(mama);
    QCOMPARE(toQString(mama->word), QStringLiteral("mama"));
    QCOMPARE(mama->pinIndex, 2);
}

void TestCatalogue::wordLengthExtremes()
{
    // The keyboard row and the answer box must take the longest word; the
    // shortest are two letters.
    std::set<std::string_view> longest, shortest;
    // Two passes: the first finds the extreme lengths, the second collects every word that has
    // them. minLength starts at 100, above any length entries() allows.
    std::size_t maxLength = 0, minLength = 100;
    for (const Theme &t : themes()) {
        for (const ThemeEntry &e : t.entries) {
            maxLength = std::max(maxLength, e.word.size());
            minLength = std::min(minLength, e.word.size());
        }
    }
    for (const Theme &t : themes()) {
        for (const ThemeEntry &e : t.entries) {
            if (e.word.size() == maxLength)
                longest.insert(e.word);
            if (e.word.size() == minLength)
                shortest.insert(e.word);
        }
    }
    QCOMPARE(maxLength, std::size_t(9));
    QVERIFY(longest == std::set<std::string_view>{"nieuwjaar"});
    QCOMPARE(minLength, std::size_t(2));
    // The outer parentheses stop the comma in the braced list from splitting the QVERIFY macro's
    // argument.
    QVERIFY((shortest == std::set<std::string_view>{"ik", "ei"}));
}

void TestCatalogue::sharedWordsShowOwnPictures()
{
    // Each word maps to every (theme, entry index) that uses it, in themes() order and then entry
    // order.
    std::map<std::string_view, std::vector<std::pair<ThemeId, int>>> uses;
    for (const Theme &t : themes())
        for (const ThemeEntry &e : t.entries)
            uses[e.word].push_back({t.id, e.index});

    std::set<std::string_view> shared;
    for (const auto &[word, places] : uses) {
        // No word may appear in more than two places.
        QVERIFY2(places.size() <= 2, qPrintable(toQString(word)));
        if (places.size() < 2)
            continue;
        shared.insert(word);
        const auto [firstTheme, firstIndex] = places[0];
        const auto [secondTheme, secondIndex] = places[1];
        // Only the first two places are compared, which is all of them once the check above has
        // passed.
        QVERIFY2(wordPicture(firstTheme, firstIndex) != wordPicture(secondTheme, secondIndex),
                 qPrintable(toQString(word)));
    }
    // The exact set of shared words, so a word that newly becomes shared fails here as well.
    QVERIFY((shared == std::set<std::string_view>{"zon", "kip", "haan", "kuiken", "tak", "bloem"}));
}

void TestCatalogue::everyWordPictureUsedOnce()
{
    // Each word picture belongs to one slot, except the two pictures that two
    // words share and the listening games' own, which belong to none; the
    // one borrowed picture is the reward frog for "kikker".
    std::map<PictureId, std::vector<std::pair<ThemeId, int>>> uses;
    for (const Theme &t : themes())
        for (int slot = 0; slot < kWordCount; ++slot)
            uses[wordPicture(t.id, slot)].push_back({t.id, slot});

    // Exact uses of these pictures, in iteration order: theme first, then slot. The frog is listed
    // so its one slot is checked exactly, instead of by the kind rule below.
    const std::map<PictureId, std::vector<std::pair<ThemeId, int>>> expectedShared = {
        {PictureId::FamOpaOma, {{ThemeId::Familie, 5}, {ThemeId::Familie, 6}}},
        {PictureId::TuinBoom, {{ThemeId::Tuin, 2}, {ThemeId::Tuin, 16}}},
        {PictureId::Frog, {{ThemeId::Lente, 4}}},
    };
    for (int n = 0; n < kPictureCount; ++n) {
        const auto id = static_cast<PictureId>(n);
        const PictureInfo &info = pictureInfo(id);
        const auto found = uses.find(id);
        // A picture that no slot uses has no map entry and counts 0.
        const std::size_t count = found == uses.end() ? 0 : found->second.size();
        if (const auto shared = expectedShared.find(id); shared != expectedShared.end()) {
            QVERIFY2(found != uses.end() && found->second == shared->second, info.name);
        } else {
            const bool listening = std::any_of(listeningWords().cbegin(), listeningWords().cend(),
                                               [&](const ListeningWord &w) { return w.picture == id; });
            // A word picture that no listening game uses must fill exactly one slot; every other
            // picture must fill none. A word picture that a listening game and a slot both use
            // fails here.
            QVERIFY2(count == (info.kind == PictureKind::Word && !listening ? 1u : 0u), info.name);
        }
    }

    // opa and oma share one rectangle; only their stars differ.
    const ExerciseLayout &familie = exerciseLayout(ThemeId::Familie);
    // Slots 5 and 6 share one picture, so their rectangles must match in all four fields.
    QCOMPARE(describe(familie.pictureSlots[5].picture), describe(familie.pictureSlots[6].picture));
    QVERIFY(familie.pictureSlots[5].starLeft != familie.pictureSlots[6].starLeft
            || familie.pictureSlots[5].starTop != familie.pictureSlots[6].starTop);
    const ExerciseLayout &tuin = exerciseLayout(ThemeId::Tuin);
    // y grows downwards, so the larger starTop is the lower star.
    QVERIFY(tuin.pictureSlots[2].starTop > tuin.pictureSlots[16].starTop);  // trunk below crown
}

void TestCatalogue::slotsFitPicturesPanelAndStars_data()
{
    addThemeRows();
}

// For every slot: the picture is the theme's word picture, it has its exact size (no stretching)
// and it lies inside Shape2. Then every word's star must land on the picture it is shown with.
void TestCatalogue::slotsFitPicturesPanelAndStars()
{
    QFETCH(int, theme);
    const ThemeId id = themeAt(theme);
    const Theme &t = tobbelwerk::theme(id);
    const ExerciseLayout &layout = exerciseLayout(id);

    for (int i = 0; i < kWordCount; ++i) {
        const PictureSlot &slot = layout.pictureSlots[at(i)];
        const QString where = QStringLiteral("slot %1 %2").arg(i).arg(describe(slot.picture));

        QVERIFY2(slot.pictureId == wordPicture(id, i), qPrintable(where));
        const TwipsRect size = pictureTwips(slot.pictureId);
        QVERIFY2(slot.picture.width == size.width && slot.picture.height == size.height,
                 qPrintable(where + " is not its picture's size " + describe(size)));
        QVERIFY2(contains(layout.shape2, slot.picture),
                 qPrintable(where + " leaves the panel " + describe(layout.shape2)));
    }

    // Each word shows picture pictureIndex with star pinIndex: the star must
    // mark a spot on the picture it appears with.
    for (const ThemeEntry &e : t.entries) {
        // The picture and the star can come from different slots: for familie's "zus" the picture
        // is slot 2 but the star is slot 3's.
        const TwipsRect &picture = layout.pictureSlots[at(e.pictureIndex)].picture;
        const PictureSlot &pin = layout.pictureSlots[at(e.pinIndex)];
        const TwipsRect star{pin.starLeft, pin.starTop, kStarWidth, kStarHeight};
        const QString where =
            QStringLiteral("word %1: star %2 on picture %3").arg(toQString(e.word), describe(star), describe(picture));

        // The star's top-left corner must lie on the picture, even for the one word that is
        // allowed to stick out.
        QVERIFY2(containsPoint(picture, star.left, star.top), qPrintable(where));
        if (id == ThemeId::Vakantie && e.index == 16) {
            // "warm": the star sticks out 15 twips on the right, nowhere else.
            QCOMPARE(right(star) - right(picture), 15);
            QVERIFY2(bottom(star) <= bottom(picture), qPrintable(where));
        } else {
            // Every other star must lie wholly inside its picture.
            QVERIFY2(contains(picture, star), qPrintable(where));
        }
    }
}

// The first column is the index into kRewardNames and kRewardPictures, so the row order must
// follow those arrays.
void TestCatalogue::rewardAnimals_data()
{
    QTest::addColumn<int>("animal");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("konijn") << 0 << "imgkonijn" << 2325 << 1485;
    QTest::newRow("poes") << 1 << "imgpoes" << 2175 << 1185;
    QTest::newRow("paard") << 2 << "imgpaard" << 2025 << 1995;
    QTest::newRow("hond") << 3 << "imghond" << 1485 << 1875;
    QTest::newRow("geit") << 4 << "imggeit" << 1980 << 1500;
    QTest::newRow("koe") << 5 << "imgkoe" << 2070 << 1515;
    QTest::newRow("muis") << 6 << "imgmuis" << 1350 << 1500;
    QTest::newRow("kikker") << 7 << "imgkikker" << 1545 << 1515;
}

void TestCatalogue::rewardAnimals()
{
    QFETCH(int, animal);
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);

    // Names are kept as Latin-1 C strings and compared as QString.
    QCOMPARE(QString::fromLatin1(kRewardNames[at(animal)]), name);
    const TwipsRect size = pictureTwips(kRewardPictures[at(animal)]);
    QCOMPARE(size.width, width);
    QCOMPARE(size.height, height);

    // Shown, the animal stays inside the client area; only the rabbit on
    // frmvakantie starts 120 twips left of it and is clipped there.
    const TwipsRect client{0, 0, kExerciseClientWidth, kExerciseClientHeight};
    for (const Theme &t : themes()) {
        const QPoint pos = exerciseLayout(t.id).rewards[at(animal)];
        TwipsRect placed{pos.x(), pos.y(), width, height};
        // The rabbit's one exception is checked at its exact -120, then moved to 0, so the rest of
        // its rectangle must still fit.
        if (t.id == ThemeId::Vakantie && name == QLatin1String("imgkonijn")) {
            QCOMPARE(placed.left, -120);
            placed.left = 0;
        }
        QVERIFY2(contains(client, placed), qPrintable(toQString(t.screenName) + describe(placed)));
    }
}

void TestCatalogue::buttonRowsAndShapes_data()
{
    addThemeRows();
}

void TestCatalogue::buttonRowsAndShapes()
{
    QFETCH(int, theme);
    const ThemeId id = themeAt(theme);
    const ExerciseLayout &layout = exerciseLayout(id);

    // The 19 word buttons stand edge to edge from element 0 and fit the
    // client area; the 26 letter keys overrun it by 50 twips.
    const TwipsRect &kies = layout.cmdkies0;
    // Button 18 is the last of 19: 240 + 18 * 600 = 11040 is its left edge, and 240 + 19 * 600 =
    // 11640 is the row's right edge.
    QCOMPARE(kies.left + 18 * kies.width, 11040);
    QCOMPARE(kies.left + kWordCount * kies.width, 11640);
    QVERIFY(kies.left + kWordCount * kies.width <= kExerciseClientWidth);
    QVERIFY(bottom(kies) <= kExerciseClientHeight);
    const TwipsRect &key = layout.cmdCHR0;
    // 26 keys of 460 from 0 end at 11960. Being 50 past the client area makes that area 11910
    // wide.
    QCOMPARE(key.left + 26 * key.width, 11960);
    QCOMPARE(key.left + 26 * key.width - kExerciseClientWidth, 50);
    // The keyboard row stands on its background Shape1.
    QVERIFY(contains(TwipsRect{0, layout.shape1.top, kExerciseClientWidth, layout.shape1.height},
                     TwipsRect{0, key.top, kExerciseClientWidth, key.height}));

    // Shape1 and Shape3 are wider than the client area: on frmfamilie they
    // run past the right edge, elsewhere they end 15 twips short of it.
    const bool familie = id == ThemeId::Familie;
    QCOMPARE(layout.shape1.width, 12015);
    // Elsewhere -120 + 12015 = 11895, which is 15 short of 11910. On frmfamilie the left edge 0
    // gives a right edge of 12015.
    QCOMPARE(layout.shape1.left, familie ? 0 : -120);
    QCOMPARE(layout.shape3.left, familie ? 120 : 0);
    QCOMPARE(right(layout.shape1), familie ? 12015 : kExerciseClientWidth - 15);
    QCOMPARE(right(layout.shape3), familie ? 12015 : kExerciseClientWidth - 15);
    QCOMPARE(layout.shape3.top, 6240);
    QVERIFY(bottom(layout.shape3) <= kExerciseClientHeight);

    // The small bar picture: imgpijl on frmlente, 120 twips higher than
    // Image1 elsewhere; none on frmtuin.
    const TwipsRect image1{360, 6840, 345, 225};
    switch (id) {
    case ThemeId::Tuin:
        QVERIFY(layout.barPicture == BarPicture::None);
        break;
    case ThemeId::Lente:
        QVERIFY(layout.barPicture == BarPicture::Imgpijl);
        QCOMPARE(describe(layout.barRect), describe({image1.left, image1.top - 120, image1.width, image1.height}));
        break;
    default:
        QVERIFY(layout.barPicture == BarPicture::Image1);
        QCOMPARE(describe(layout.barRect), describe(image1));
        break;
    }
    // Whichever bar picture there is must be the size of the Triangle picture and lie inside
    // Shape3.
    if (layout.barPicture != BarPicture::None) {
        const TwipsRect triangle = pictureTwips(PictureId::Triangle);
        QCOMPARE(layout.barRect.width, triangle.width);
        QCOMPARE(layout.barRect.height, triangle.height);
        QVERIFY(contains(layout.shape3, layout.barRect));
    }
    // Image2 must have the RunningDog picture's size on every theme.
    const TwipsRect dog = pictureTwips(PictureId::RunningDog);
    QCOMPARE(layout.image2.width, dog.width);
    QCOMPARE(layout.image2.height, dog.height);
}

void TestCatalogue::firstFocusFollowsTabOrder_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("firstFocus");

    QTest::newRow("frmfamilie") << int(ThemeId::Familie) << int(TabStop::TxtTest);
    QTest::newRow("frmvakantie") << int(ThemeId::Vakantie) << int(TabStop::CmdCreate);
    QTest::newRow("frmlente") << int(ThemeId::Lente) << int(TabStop::CmdCreate);
    QTest::newRow("frmpasen") << int(ThemeId::Pasen) << int(TabStop::CmdCreate);
    QTest::newRow("frmtuin") << int(ThemeId::Tuin) << int(TabStop::CmdCreate);
}

void TestCatalogue::firstFocusFollowsTabOrder()
{
    QFETCH(int, theme);
    QFETCH(int, firstFocus);

    // The set drops duplicates, so equal sizes mean every stop appears once.
    const auto &order = exerciseLayout(themeAt(theme)).tabOrder;
    // Every stop once.
    std::set<TabStop> stops(order.begin(), order.end());
    QCOMPARE(int(stops.size()), int(order.size()));

    // At start the exit, check, word and letter buttons are hidden and
    // txthok never takes focus: the first other stop gets the focus.
    const std::set<TabStop> unfocusable = {TabStop::CmdExit, TabStop::CmdControle, TabStop::CmdKies0, TabStop::CmdChr0,
                                           TabStop::TxtHok};
    // The first stop outside the unfocusable set gets the focus: TxtTest on frmfamilie and
    // CmdCreate on the other screens.
    const auto first = std::find_if(order.begin(), order.end(), [&](TabStop s) { return !unfocusable.count(s); });
    // If every stop were unfocusable, nothing would take focus at start; the test requires one
    // that can.
    QVERIFY(first != order.end());
    QCOMPARE(int(*first), firstFocus);
}

// Only tables are read and no widgets are built, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
