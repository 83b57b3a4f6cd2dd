// The windows over map layers: the area list with its sorting, find and
// fills, the fill lists, the feature properties and the map data window.
#include "common/TestSupport.h"
#include "tools/common/RecordingMainWindowServices.h"

#include "dialogs/FAreaList.h"
#include "dialogs/FFeatureProps.h"
#include "components/UUpDown.h"
#include "dialogs/FMapData.h"
#include "dialogs/UFileDialogs.h"

#include "mapdata/UAreaStyle.h"
#include "mapdata/UCountries.h"
#include "mapdata/UMapDataFile.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The area list fixture puts this locale in force for its tests, so texts that depend on regional
// settings do not vary with the machine.
const QLocale EnglishUS(QLocale::English, QLocale::UnitedStates);

// A GeoJSON area per entry: name, then "key": value pairs of properties.
std::unique_ptr<TCountries> MakeAreas(const QStringList& AFeatures)
{
    QString text = QStringLiteral("{\"type\":\"FeatureCollection\",\"features\":[");
    for (int i = 0; i < AFeatures.size(); ++i) {
        // Area i covers longitudes 2i to 2i + 1 and latitudes 0 to 1, so neighbours have a gap
        // between them: area 1 is the square from 2 to 3. The ring repeats its first corner at the
        // end, as GeoJSON requires.
        const double x = i * 2;
        // The two-string arg fills %1 and %2 in one pass, and the number calls after it take the
        // lowest marker still left, %3 and then %4. An entry that itself held a percent sign and a
        // digit would be filled by those later calls, so entries must not contain one.
        text += QStringLiteral("%1{\"type\":\"Feature\",\"properties\":{%2},\"geometry\":{\"type\":\"Polygon\","
                               "\"coordinates\":[[[%3,0],[%4,0],[%4,1],[%3,1],[%3,0]]]}}")
                    .arg(i ? QStringLiteral(",") : QString(), AFeatures[i])
                    .arg(x)
                    .arg(x + 1);
    }
    text += QStringLiteral("]}");
    // Every call writes the same file name, which is why the file is opened with Truncate: a
    // shorter set must not keep the tail of a longer one.
    const QString path = testsupport::TempFolder() + QStringLiteral("/areas.geojson");
    QFile file(path);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // stand in a function that returns one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    // Closing flushes the text to disk before LoadFromGeoJSON opens the file again by its path.
    file.close();
    auto areas = std::make_unique<TCountries>();
    EXPECT_TRUE(areas->LoadFromGeoJSON(path));
    return areas;
}

// Five countries with a numeric "value", a text "group" and an ISO3 code.
std::unique_ptr<TCountries> Countries()
{
    // The rows are picked for the sorting tests. As text "9" would sort above "83", as a number it
    // sorts below; two areas tie at 9 and one has no value. "austria" in lower case would come
    // after "Switzerland" if case counted, and the groups differ in nothing but case.
    return MakeAreas({
        QStringLiteral("\"id\":\"FR\",\"name\":\"France\",\"ISO3\":\"FRA\",\"value\":\"67\",\"group\":\"west\",\"pal\":\"1\""),
        QStringLiteral("\"id\":\"DE\",\"name\":\"Germany\",\"ISO3\":\"DEU\",\"value\":\"83\",\"group\":\"West\",\"pal\":\"2\""),
        QStringLiteral("\"id\":\"AT\",\"name\":\"austria\",\"ISO3\":\"AUT\",\"value\":\"9\",\"group\":\"middle\",\"pal\":\"3\""),
        QStringLiteral("\"id\":\"CH\",\"name\":\"Switzerland\",\"ISO3\":\"CHE\",\"value\":\"9\",\"group\":\"Middle\",\"pal\":\"4\""),
        QStringLiteral("\"id\":\"XX\",\"name\":\"Nowhere\",\"ISO3\":\"XXX\",\"value\":\"\",\"group\":\"\",\"pal\":\"9\""),
    });
}

QStringList Column(const TFormAreaList& AList, int AColumn)
{
    // Reads the rows as they are shown now, so the result reflects the current sort order and the
    // current find text.
    QStringList texts;
    for (int r = 0; r < AList.RowCount(); ++r)
        texts << AList.CellText(r, AColumn);
    return texts;
}

// The windows get raw pointers to Areas, Store and ListFile, and callbacks that write into Centred
// and Properties. These members must therefore outlive every window a test opens, which the
// destructor sees to.
struct TAreaListFixture : ::testing::Test
{
    // Members are built in the order of declaration, so the locale and the recording services are
    // in place before the areas are loaded or a window is opened.
    testsupport::LocaleScope Locale{EnglishUS};
    std::shared_ptr<TRecordingMainWindowServices> Services = TRecordingMainWindowServices::Install();
    std::unique_ptr<TCountries> Areas = Countries();
    TAreaStyle Style;
    TCountryFillStore Store;
    TCountryListFile ListFile;
    QWidget Owner;
    QStringList Centred;
    // One entry for each request to open properties, as the window's key and the area's index in
    // Areas: "k 1" is area 1 of the window "k".
    QStringList Properties;

    ~TAreaListFixture() override
    {
        // The destructor's body runs before the members are destroyed, so the windows go while the
        // data they point to still exists.
        for (TFormAreaList* window : TFormAreaList::Windows())
            delete window;
        // Both hooks are static and outlast the test. Some tests install lambdas that refer to
        // their own local variables, and a hook left in place would carry those dead references
        // into the next test.
        SetFileDialogFunc(nullptr);
        TFormAreaList::SetChooseColorFunc(nullptr);
    }

    // AKey tells windows apart: a second call with the same key gives back the window already
    // open. ARanks holds one rank per area in the order of Areas, and an empty list means no
    // ranks.
    TFormAreaList* Show(const QString& AKey, bool AFills, const QList<int>& ARanks = {})
    {
        // Without AFills the structure stays as constructed, with no store, and the list is opened
        // as one that has no fills.
        TAreaListFills fills;
        if (AFills) {
            fills.Store = &Store;
            fills.ListFile = &ListFile;
            // GiveMapColors takes its colors by way of this column, the "pal" property of the test
            // areas.
            fills.MapColorColumn = QStringLiteral("pal");
        }
        return TFormAreaList::ShowAreaList(
            &Owner, Areas.get(), Style, QStringLiteral("Countries"),
            [this](double ALat, double ALon) { Centred << QStringLiteral("%1 %2").arg(ALat).arg(ALon); }, AKey,
            [this](const QString& AKey, int AFeature) { Properties << QStringLiteral("%1 %2").arg(AKey).arg(AFeature); },
            fills, ARanks);
    }
    int ColumnOf(const TFormAreaList& AList, const QString& AHeading)
    {
        for (int c = 0; c < AList.ColumnCount(); ++c)
            if (AList.HeadingText(c).section(u' ', 0, 0) == AHeading)
                return c;
        return -1;
    }
};

} // namespace

TEST_F(TAreaListFixture, OpensSortedByValueDescendingWithEmptyCellsLastAndTiesInNameOrder)
{
    TFormAreaList* list = Show(QStringLiteral("k"), false);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("List of Countries"));
    // The sort is there from the start, without a click. The values in order are 83, 67, 9, 9 and
    // empty, and austria precedes Switzerland because equal values fall back to the name with case
    // ignored.
    const int value = ColumnOf(*list, QStringLiteral("Value"));
    ASSERT_GE(value, 0);
    EXPECT_EQ(list->HeadingText(value), QStringLiteral("Value \u25BC"));
    EXPECT_EQ(Column(*list, list->NameColumn()),
              (QStringList{"Germany", "France", "austria", "Switzerland", "Nowhere"}));
    // A click on the column that is already sorted turns its direction around. The two nines keep
    // their name order instead of being reversed with the rest.
    list->HeadingClick(value);
    EXPECT_EQ(list->HeadingText(value), QStringLiteral("Value \u25B2"));
    EXPECT_EQ(Column(*list, list->NameColumn()),
              (QStringList{"austria", "Switzerland", "France", "Germany", "Nowhere"}))
        << "ascending: equal values still in name order, the empty cell still last";
    // A text column sorts up first, folding case; ties fall back to the names.
    const int group = ColumnOf(*list, QStringLiteral("Group"));
    // In a text column the empty cell is ordinary text and sorts first, so Nowhere leads here
    // although it came last under Value. Then "middle" and "Middle" tie, as do "west" and "West",
    // and the names decide within each pair.
    list->HeadingClick(group);
    EXPECT_EQ(list->HeadingText(group), QStringLiteral("Group \u25B2"));
    EXPECT_EQ(Column(*list, list->NameColumn()),
              (QStringList{"Nowhere", "austria", "Switzerland", "France", "Germany"}));
    EXPECT_EQ(list->CountText(), QStringLiteral("5 features"));
}

TEST_F(TAreaListFixture, RanksOfZeroAreEmptyAndLastBothWaysAndTheRankSortsUpFirst)
{
    // The ranks go by area index: France 2, Germany 1, austria none, Switzerland 3, Nowhere none.
    TFormAreaList* list = Show(QStringLiteral("k"), false, {2, 1, 0, 3, 0});
    ASSERT_EQ(list->RankColumn(), 1);
    EXPECT_EQ(list->NameColumn(), 2);
    // Sorting by another column first makes the next click on the rank column start a new sort.
    // Had the list already been sorted by rank, that click would have flipped the direction
    // instead.
    list->HeadingClick(0);
    list->HeadingClick(1);
    EXPECT_EQ(list->HeadingText(1), QStringLiteral("Rank \u25B2"));
    EXPECT_EQ(Column(*list, 1), (QStringList{"1", "2", "3", "", ""}));
    EXPECT_EQ(Column(*list, 2), (QStringList{"Germany", "France", "Switzerland", "austria", "Nowhere"}));
    // Descending turns 1, 2, 3 into 3, 2, 1, while the two blank ranks stay at the end.
    list->HeadingClick(1);
    EXPECT_EQ(Column(*list, 1), (QStringList{"3", "2", "1", "", ""}));
    // Ranks of the wrong length show no rank column.
    list = Show(QStringLiteral("k"), false, {1, 2});
    EXPECT_EQ(list->RankColumn(), -1);
    EXPECT_EQ(list->HeadingText(0), QStringLiteral("Name"));
}

TEST_F(TAreaListFixture, FindFoldsCaseSkipsRanksAndCountsTheShownRows)
{
    TFormAreaList* list = Show(QStringLiteral("k"), false, {1, 2, 3, 4, 5});
    // The text is trimmed and its case ignored, so it finds the groups "middle" of austria and
    // "Middle" of Switzerland.
    list->SetFindText(QStringLiteral("  MIDDLE "));
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->CountText(), QStringLiteral("2 of 5 features"));
    // Nowhere has rank 5 and no property of the test areas contains that digit, so a hit could
    // come from the rank column alone. Adding a 5 to the data in Countries would break this check.
    list->SetFindText(QStringLiteral("5"));
    EXPECT_EQ(list->RowCount(), 0) << "the rank column is never searched";
    // Blanks trim to an empty text, which lifts the filter and brings back all five rows.
    list->SetFindText(QStringLiteral("   "));
    EXPECT_EQ(list->RowCount(), 5);
}

TEST_F(TAreaListFixture, ALayerShownTwiceHasOneWindowAndRowsCentreAndOpenProperties)
{
    TFormAreaList* first = Show(QStringLiteral("k"), false);
    TFormAreaList* again = Show(QStringLiteral("k"), false);
    TFormAreaList* other = Show(QStringLiteral("other"), false);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(TFormAreaList::Windows().size(), 2);
    EXPECT_FALSE(first->BtnCenter->isEnabled());
    // Row 0 is Germany, the highest value, while its index in Areas is 1. The properties callback
    // must be given the area's index and not the row.
    first->SelectRows({0});
    EXPECT_TRUE(first->BtnCenter->isEnabled());
    first->ShowSelectedProperties();
    EXPECT_EQ(Properties, QStringList{QStringLiteral("k 1")}) << "Germany is area 1";
    // The closed window has to leave Windows() at once, as no event loop runs between this call
    // and the check.
    TFormAreaList::CloseAreaList(QStringLiteral("k"));
    EXPECT_EQ(TFormAreaList::Windows(), QList<TFormAreaList*>{other});
}

TEST_F(TAreaListFixture, FillTextContrastFollowsTheBrightness)
{
    // A TColor keeps red in its lowest byte, so 0x00FFFF is yellow and takes black text, and
    // 0xFF0000 is blue and takes white. The two greys pin the switch: 8C, which is 140, still has
    // white text and 8D, which is 141, has black.
    const struct
    {
        TColor Fill;
        TColor Text;
    } cases[] = {{0x00FFFF, 0x000000}, {0xFF0000, 0xFFFFFF}, {0x8C8C8C, 0xFFFFFF}, {0x8D8D8D, 0x000000}};
    for (const auto& c : cases)
        EXPECT_EQ(TFormAreaList::FillTextColor(c.Fill), c.Text) << std::hex << c.Fill;
}

TEST_F(TAreaListFixture, FillsEditTheStoreAndTheCaptionMarksAListThatChangedOrCannotBeRead)
{
    TFormAreaList* list = Show(QStringLiteral("k"), true);
    ASSERT_TRUE(list->HasFills());
    EXPECT_EQ(list->HeadingText(list->FillColumn()), QStringLiteral("Fill"));
    TFormAreaList::SetChooseColorFunc([](QWidget*, TColor& AColor) {
        AColor = 0x0080FF; // orange: red FF, green 80
        return true;
    });
    // Rows 0 and 1 are Germany and France in the opening order by value.
    list->SelectRows({0, 1});
    list->FillSelected();
    EXPECT_EQ(Store.Count(), 2);
    // The cell writes red first, the reverse of the TColor's byte order: 0x0080FF reads as
    // #FF8000.
    EXPECT_EQ(list->CellText(0, list->FillColumn()), QStringLiteral("#FF8000"));
    EXPECT_EQ(list->CountText(), QStringLiteral("5 features; 2 with a fill; 2 selected"));

    const QString path = testsupport::TempFolder() + QStringLiteral("/fills.countrylist");
    // The same hook answers the save dialog here and the load dialogs further down, so all of them
    // work on one file.
    SetFileDialogFunc([&](const TFileDialogAsk& AAsk) {
        EXPECT_EQ(AAsk.DefaultSuffix, QStringLiteral("countrylist"));
        return QStringList{path};
    });
    list->SaveFillsAsList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("List of Countries - ") + path);
    // Taking one of the two fills away leaves the store different from the saved file, which the
    // caption reports as changed.
    list->SelectRows({0});
    list->ClearSelectedFills();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("List of Countries - ") + path + QStringLiteral(" (changed)"));

    // Loading the saved list back over changed fills that are not in a file asks first.
    Services->BoxAnswers = {QMessageBox::Yes};
    // With no file name the one remaining fill belongs to no list file. That brings in the second
    // sentence of the question; the numbers 1 and 2 are the fills in the store and in the file.
    ListFile.SetFileName(QString());
    list->LoadFillsFromList();
    ASSERT_EQ(Services->Boxes.size(), 1u);
    EXPECT_EQ(Services->Boxes[0].Text,
              QStringLiteral("Replace the 1 fills that there are with the 2 fills of the list \"fills.countrylist\"? "
                             "The fills that there are are not in a list file."));
    EXPECT_EQ(Store.Count(), 2);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("List of Countries - ") + path);
    // Equal fills ask nothing.
    list->LoadFillsFromList();
    EXPECT_EQ(Services->Boxes.size(), 1u);

    // At show time a list that cannot be read marks the caption.
    QFile::remove(path);
    // ListFile still names the removed file. Showing the list again under its key looks at the
    // file afresh and updates the caption of the window.
    list = Show(QStringLiteral("k"), true);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("List of Countries - ") + path +
                                       QStringLiteral(" (the file cannot be read)"));
}

TEST_F(TAreaListFixture, AListByISO3CodesFillsItsAreasAndAddKeepsTheOthers)
{
    const QString path = testsupport::TempFolder() + QStringLiteral("/iso3.countrylist");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The ids are ISO3 codes, one in lower case, and not the areas' own ids; one color has the
    // leading # and the other does not. Both entries have to be understood.
    file.write("{\"format\":\"CountryList\",\"version\":1,\"countries\":["
               "{\"id\":\"aut\",\"color\":\"#00FF00\"},{\"id\":\"CHE\",\"color\":\"0000FF\"}]}");
    file.close();
    Store.SetFill(QStringLiteral("FR"), 0xFF);
    TFormAreaList* list = Show(QStringLiteral("k"), true);
    SetFileDialogFunc([&](const TFileDialogAsk&) { return QStringList{path}; });
    list->AddFillsFromList();
    TColor color = 0;
    // The fills are stored under the areas' own ids, so "aut" arrives as AT and "CHE" as CH. With
    // the earlier fill of FR that makes the three fills counted below.
    EXPECT_TRUE(Store.Find(u"AT", color));
    EXPECT_EQ(color, 0x00FF00u);
    EXPECT_TRUE(Store.Find(u"CH", color));
    EXPECT_TRUE(Store.Find(u"FR", color)) << "add keeps the fills of other areas";
    EXPECT_TRUE(ListFile.FileName().isEmpty()) << "add does not name the list";

    // Clear All asks with the number of fills; Map Colors then asks nothing.
    Services->BoxAnswers = {QMessageBox::Yes};
    list->ClearAllFills();
    EXPECT_EQ(Services->Boxes.back().Text, QStringLiteral("Take away all 3 fills?"));
    EXPECT_EQ(Store.Count(), 0);
    // Clear All has emptied the store, so the map colors replace nothing and need no question.
    // Each of the five areas gets a fill, Nowhere included.
    const size_t boxes = Services->Boxes.size();
    list->GiveMapColors();
    EXPECT_EQ(Services->Boxes.size(), boxes);
    EXPECT_EQ(Store.Count(), 5);
    EXPECT_TRUE(Store.Find(u"FR", color));
    // France is area 0, and its fill must be the color the palette gives for that area's "pal"
    // value.
    EXPECT_EQ(color, AreaPaletteColor(*Areas, 0, u"pal"));

    // A list without fills says so and changes nothing.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"format\":\"CountryList\",\"countries\":[]}");
    file.close();
    list->LoadFillsFromList();
    EXPECT_EQ(Services->Boxes.back().Text,
              QStringLiteral("The list \"%1\" has no feature with a fill color.").arg(path));
    EXPECT_EQ(Store.Count(), 5);
}

TEST_F(TAreaListFixture, AnEmptyAreaSetShowsNoRanksAndNoFills)
{
    // The set is exchanged before Show, because a window keeps the pointer it is given. Fills are
    // asked for here and still refused, as there is no area to fill.
    Areas = std::make_unique<TCountries>();
    TFormAreaList* list = Show(QStringLiteral("k"), true, {});
    EXPECT_FALSE(list->HasFills());
    // isVisibleTo asks whether the panel would be seen if the list were shown, so the answer does
    // not depend on the list being on screen.
    EXPECT_FALSE(list->PanelFills->isVisibleTo(list));
    EXPECT_EQ(list->CountText(), QStringLiteral("0 features"));
}

TEST(FeatureProps, CaptionRowsAndCentring)
{
    TFeatureProperties props;
    props.Lines = {{QStringLiteral("Population"), QStringLiteral("<b>5</b>")}};
    int centred = 0;
    TFormFeatureProps unnamed(nullptr, props, [&](double, double) { ++centred; });
    EXPECT_EQ(unnamed.windowTitle(), QStringLiteral("Properties"));
    // One line was given and two rows appear: the window puts a Name row in front, and keeps it
    // with an empty value when the feature has no name.
    ASSERT_EQ(unnamed.List->topLevelItemCount(), 2);
    EXPECT_EQ(unnamed.List->topLevelItem(0)->text(0), QStringLiteral("Name"));
    EXPECT_EQ(unnamed.List->topLevelItem(0)->text(1), QString());
    EXPECT_FALSE(unnamed.BtnCenter->isEnabled()) << "no place, no centring";
    props.Name = QStringLiteral("France");
    props.HasPlace = true;
    props.Lat = 46;
    props.Lon = 2;
    // This callback adds the latitude, while the first window's would add 1. The total of 46 thus
    // shows that one click called this callback once and the other not at all.
    TFormFeatureProps named(nullptr, props, [&](double ALat, double) { centred += int(ALat); });
    EXPECT_EQ(named.windowTitle(), QStringLiteral("Properties - France"));
    named.BtnCenter->click();
    EXPECT_EQ(centred, 46);
}

// ---------------------------------------------------------------------------
// Map data

namespace {

std::unique_ptr<TMapDataSet> MakeSet(int AFrom, int ATo, bool AEnabled = true)
{
    // The overlap notes call this source "Built-in Overview". The range is taken as given, even
    // when ATo lies below AFrom, which one test uses to get an empty range.
    auto set = std::make_unique<TMapDataSet>(QStringLiteral("builtin:SimpleCoast"), AFrom, ATo);
    set->Enabled = AEnabled;
    return set;
}

} // namespace

TEST(MapDataWindow, NotesOverlapsAndUncoveredZooms)
{
    const auto services = TRecordingMainWindowServices::Install();
    TMapDataSets sets;
    sets.Add(MakeSet(-25, 8));
    // Shares just zoom 8 with the first set, which is enough for an overlap since both ends of a
    // range belong to it.
    sets.Add(std::make_unique<TMapDataSet>(QStringLiteral("builtin:Coastlines"), 8, 100));
    sets.Add(MakeSet(8, 7));
    TFormMapData window(nullptr, sets);
    ASSERT_EQ(window.RowCount(), 3);
    // In zoom order: -25..8, 8..7, 8..100.
    EXPECT_EQ(window.CellText(1, 5), QStringLiteral("Empty zoom range: nothing is shown"));
    EXPECT_EQ(window.RowColor(1), 0xC8C8FFu);
    EXPECT_EQ(window.CellText(0, 5), QStringLiteral("Overlaps Built-in Detail"));
    EXPECT_EQ(window.CellText(2, 5), QStringLiteral("Overlaps Built-in Overview"));
    EXPECT_EQ(window.RowColor(2), 0xB3DDFFu);
    EXPECT_TRUE(window.InfoText().startsWith(QStringLiteral("The highlighted data sets overlap")));
    // The limits of the zoom range are shown as words: -25 as "min" and 100 as "max".
    EXPECT_EQ(window.CellText(0, 1), QStringLiteral("min"));
    EXPECT_EQ(window.CellText(2, 2), QStringLiteral("max"));
    EXPECT_EQ(window.CellText(0, 4), QStringLiteral("Default"));

    // Unchecking the detail takes the overlap notes away and keeps the selection.
    window.SelectSet(window.WorkingCopy().Items(0));
    window.SetEnabledOf(2, false);
    EXPECT_EQ(window.CellText(0, 5), QString());
    EXPECT_EQ(window.Selected(), window.WorkingCopy().Items(0));
    // The sets still enabled are -25..8 and the empty 8..7, so zooms 9 to 100 have no coastline.
    EXPECT_EQ(window.InfoText(), QStringLiteral("No coastlines are shown at zoom 9 to 100."));
    EXPECT_TRUE(window.LabelHint->text().contains(QStringLiteral("Data/natural-earth-detail.mapdata")));
}

TEST(MapDataWindow, ZoomEditsMoveRowsAndRemovingTheLastSelectsTheNewLast)
{
    TMapDataSets sets;
    sets.Add(MakeSet(-25, 7));
    sets.Add(MakeSet(8, 100));
    TFormMapData window(nullptr, sets);
    EXPECT_EQ(window.Selected(), window.WorkingCopy().Items(0)) << "the first row is selected at the start";
    // Points into the window's working copy and not into sets, so it follows the set when its row
    // moves.
    TMapDataSet* first = window.Selected();
    // True means the From field. The first set becomes 50..7, an empty range that is accepted, and
    // it sorts behind the set that starts at 8.
    window.ZoomEdited(true, QStringLiteral("50"));
    EXPECT_EQ(window.WorkingCopy().Items(1), first) << "the row moved to its place in zoom order";
    EXPECT_EQ(window.Selected(), first);
    window.ZoomEdited(true, QStringLiteral("101"));
    EXPECT_EQ(first->FromZoom, 50) << "a zoom outside -25..100 is ignored";
    // Leaving the field writes back the zoom the set really has, so refused input does not stay on
    // view.
    window.ZoomEditLeft();
    EXPECT_EQ(window.EditFrom->text(), QStringLiteral("50"));
    // The selected set is the last of two rows. Its removal moves the selection to the row that is
    // now last, and first is not used after this.
    window.RemoveSelected();
    EXPECT_EQ(window.RowCount(), 1);
    EXPECT_EQ(window.Selected(), window.WorkingCopy().Items(0));
}

TEST(MapDataWindow, TheUpDownsStepTheZoomsWithinTheirRange)
{
    TMapDataSets sets;
    sets.Add(MakeSet(-25, 7));
    sets.Add(MakeSet(8, 99));
    TFormMapData window(nullptr, sets);
    // The mouse clicks and the keyboard focus below need a window that is shown.
    window.show();
    TMapDataSet* first = window.Selected();
    ASSERT_TRUE(window.UpDownFrom && window.UpDownTo);
    EXPECT_EQ(window.UpDownFrom->Position(), -25);
    EXPECT_EQ(window.UpDownTo->Position(), 7);
    // One click has to reach three places: the edit, the set in the working copy and the cell in
    // the list.
    QTest::mouseClick(window.UpDownFrom->BtnUp, Qt::LeftButton);
    EXPECT_EQ(window.EditFrom->text(), QStringLiteral("-24"));
    EXPECT_EQ(first->FromZoom, -24);
    QTest::mouseClick(window.UpDownTo->BtnDown, Qt::LeftButton);
    EXPECT_EQ(window.EditTo->text(), QStringLiteral("6"));
    EXPECT_EQ(first->ToZoom, 6);
    EXPECT_EQ(window.CellText(0, 2), QStringLiteral("6")) << "the list follows";
    // Up and Down in the edit step as the arrows do.
    window.EditFrom->setFocus();
    QTest::keyClick(window.EditFrom, Qt::Key_Down);
    EXPECT_EQ(first->FromZoom, -25);
    QTest::mouseClick(window.UpDownFrom->BtnDown, Qt::LeftButton);
    EXPECT_EQ(first->FromZoom, -25) << "-25 is the lowest";
    // A typed zoom moves the up-down with it; 100 is the highest.
    window.SelectSet(window.WorkingCopy().Items(1));
    EXPECT_EQ(window.UpDownTo->Position(), 99);
    // The first click goes from 99 to 100 and the second has no effect, as the range ends there.
    QTest::mouseClick(window.UpDownTo->BtnUp, Qt::LeftButton);
    QTest::mouseClick(window.UpDownTo->BtnUp, Qt::LeftButton);
    EXPECT_EQ(window.WorkingCopy().Items(1)->ToZoom, 100);
    EXPECT_EQ(window.EditTo->text(), QStringLiteral("100"));
    window.ZoomEdited(true, QStringLiteral("20"));
    EXPECT_EQ(window.UpDownFrom->Position(), 20);
    // The first removal selects the remaining row, which is what gives the second one something to
    // remove.
    window.RemoveSelected();
    window.RemoveSelected();
    EXPECT_FALSE(window.UpDownFrom->isEnabled()) << "nothing selected";
}

TEST(MapDataWindow, OkWithoutAChangeGivesFalseAndResetToDefaultsAsksFirst)
{
    const auto services = TRecordingMainWindowServices::Install();
    TMapDataSets sets;
    sets.Add(MakeSet(-25, 7));
    // The hook takes the place of the modal run, and true stands for OK. Selecting a row is no
    // edit, so Edit reports false even though OK was given.
    TFormMapData::RunHook = [](TFormMapData& AWindow) {
        AWindow.SelectSet(AWindow.WorkingCopy().Items(0));
        return true;
    };
    EXPECT_FALSE(TFormMapData::Edit(nullptr, sets));
    services->BoxAnswers = {QMessageBox::Yes};
    TFormMapData::RunHook = [](TFormMapData& AWindow) {
        AWindow.ResetToDefaults();
        EXPECT_EQ(AWindow.Selected(), nullptr);
        return true;
    };
    EXPECT_TRUE(TFormMapData::Edit(nullptr, sets));
    // The hook is static and this test has no fixture to clear it. It is reset before the ASSERT
    // below, which could otherwise leave the test with the hook still set.
    TFormMapData::RunHook = nullptr;
    ASSERT_EQ(sets.Count(), 2);
    EXPECT_EQ(sets.Items(1)->FromZoom, 8);
    ASSERT_EQ(services->Boxes.size(), 1u);
    EXPECT_EQ(services->Boxes[0].Text, QStringLiteral("Replace the list with the default data sets (the Natural Earth "
                                                      "overview and detail files)?"));
}

TEST(MapDataWindow, AFileWithThreeLineLayersAddsThreeSetsAndABadFileNone)
{
    const auto services = TRecordingMainWindowServices::Install();
    auto line = [](const QString& AFolder, double ALat) {
        TMapDataLayer layer;
        layer.Folder = AFolder;
        layer.HasGeometry = true;
        TMapFeature feature;
        TMapPath path;
        for (int i = 0; i < 3; ++i)
            path.Points.push_back({qint32(std::lround((ALat + i) * 1e7)), qint32(std::lround(i * 1e7))});
        feature.Paths.push_back(path);
        layer.Features.push_back(feature);
        return layer;
    };
    TMapDataFile file;
    file.Layers.push_back(line(QStringLiteral("coast"), 1));
    file.Layers.push_back(line(QStringLiteral("rivers"), 10));
    file.Layers.push_back(line(QStringLiteral("lakes"), 20));
    const QString path = testsupport::TempFolder() + QStringLiteral("/three.mapdata");
    WriteMapDataFile(path, file);

    TMapDataSets sets;
    TFormMapData window(nullptr, sets);
    // Each line layer of the file becomes a set of its own, named by the layer's folder and loaded
    // at once.
    window.AddFiles({path});
    ASSERT_EQ(window.RowCount(), 3);
    QStringList layers;
    for (int i = 0; i < 3; ++i) {
        layers << window.WorkingCopy().Items(i)->Layer;
        EXPECT_TRUE(window.WorkingCopy().Items(i)->Loaded);
    }
    EXPECT_EQ(layers, (QStringList{"coast", "rivers", "lakes"}));
    EXPECT_FALSE(window.CellText(0, 3).isEmpty()) << "the nodes are counted";

    // A file that cannot be read adds no row and opens one box. As that is the only box recorded,
    // the good file was added without a message.
    window.AddFiles({path + QStringLiteral(".missing")});
    EXPECT_EQ(window.RowCount(), 3);
    ASSERT_EQ(services->Boxes.size(), 1u);
    EXPECT_TRUE(services->Boxes[0].Text.contains(QStringLiteral("\" cannot be used as map data:\n")));
}
