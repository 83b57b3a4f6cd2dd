// The aviation map-data file: shared helpers, the airport, runway and
// approach layers, and whole files written and read back with the map-data
// reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/TestSupport.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapStyle.h"
#include "navdb/NavDataRecords.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

using namespace navdbtest;

namespace {

INodePtr Airport(const TAttrs& AAttrs)
{
    // Attribute values stay text, so a test can hand over blanks, an empty cell or an unparsable
    // number just as a record would hold it.
    return Record("Airport", AAttrs);
}

// One record is one end of a runway, not the whole strip; two ends of the same airport, such as 09
// and 27, are paired later by the builder.
INodePtr RunwayEnd(const TAttrs& AAttrs)
{
    return Record("Runway", AAttrs);
}

// The row of the layer whose id is AId; fails the test when there is none.
QStringList RowOf(const TMapDataLayer& ALayer, const QString& AId)
{
    for (const QStringList& row : ALayer.Table.Rows())
        if (row.value(0) == AId)
            return row;
    // The failure does not stop the test, so the caller goes on with an empty row and its
    // comparisons fail as well, without a crash.
    ADD_FAILURE() << "no row " << AId.toStdString() << " in " << ALayer.Folder.toStdString();
    return {};
}

// Finds the cell by column name, so a test does not depend on the column order. An unknown column
// fails the test, and the out-of-range index then yields an empty string instead of a crash.
QString Cell(const TMapDataLayer& ALayer, const QStringList& ARow, const char* AColumn)
{
    const int i = ALayer.Table.IndexOf(QString::fromLatin1(AColumn));
    EXPECT_GE(i, 0) << AColumn;
    return ARow.value(i);
}

// The index found in the table also serves for the layer's features: row i and feature i describe
// the same record, which the geometry tests rely on. It is -1 when no row has the id.
int RowIndex(const TMapDataLayer& ALayer, const QString& AId)
{
    for (size_t i = 0; i < size_t(ALayer.Table.RowCount()); ++i)
        if (ALayer.Table.Row(int(i)).value(0) == AId)
            return int(i);
    return -1;
}

// Stored coordinates are whole numbers in steps of 1e-7 degree, so 405000000 reads as 40.5. Only
// the first path of a feature is looked at, and APoint picks the point within it.
TLatLon PointOf(const TMapDataLayer& ALayer, int AFeature, int APoint = 0)
{
    const TMapPoint p = ALayer.Features.at(AFeature).Paths.at(0).Points.at(APoint);
    return MakeLatLon(p.Lat / 1e7, p.Lon / 1e7);
}

QString SettingOf(const TDataMetadata& AMetadata, const char* AName)
{
    for (const TMapSetting& s : AMetadata.Map)
        if (s.Name == QLatin1String(AName))
            return s.Value;
    // A text no setting is expected to have, so a missing setting is told apart from one that is
    // present but empty.
    return QStringLiteral("<missing>");
}

// KABC with a paired runway 09/27 (09 displaced by 500 ft, 27 with an ILS),
// KXYZ with a lone end 09, a disabled airport, one at 0/0 and one without ID.
void FillSample(TNavData& ADb)
{
    // The blanks around the name are deliberate: the airport row must show it trimmed. The record
    // has no elevation of its own.
    ADb.AddAirport(Airport({{"ID", "KABC"},
                            {"Name", " Abc Field "},
                            {"City", "Abcville"},
                            {"Country", "USA"},
                            {"Lat", "40.5"},
                            {"Lon", "-75.25"}}));
    // Without a country the place text must be the city alone, with no trailing comma.
    ADb.AddAirport(
        Airport({{"ID", "KXYZ"}, {"Name", "Xyz"}, {"City", "Xyzton"}, {"Lat", "41"}, {"Lon", "-76"}}));
    ADb.AddAirport(Airport({{"ID", "KOFF"}, {"Disabled", "1"}, {"Lat", "42"}, {"Lon", "-77"}}));
    ADb.AddAirport(Airport({{"ID", "KZER"}, {"Lat", "0"}, {"Lon", "0"}}));
    // TrueHeading and Bearing differ on purpose, so the rows show which one gives the angle. Width
    // is left out and has to come from the length: 6000 ft gives 100.
    ADb.AddRunwayEnd(RunwayEnd({{"ID", "KABC"},
                                {"RwyNo", "09"},
                                {"Lat", "40.5"},
                                {"Lon", "-75.26"},
                                {"Elev", "12"},
                                {"Len", "6000"},
                                {"TrueHeading", "90"},
                                {"Bearing", "102"},
                                {"Displaced", "500"}}),
                     false);
    // Here the width is given and wins over the one derived from the length. The blanks around the
    // frequency must be gone from both the cell and the label.
    ADb.AddRunwayEnd(RunwayEnd({{"ID", "KABC"},
                                {"RwyNo", "27"},
                                {"Lat", "40.5"},
                                {"Lon", "-75.24"},
                                {"Elev", "30"},
                                {"Len", "6000"},
                                {"Width", "148"},
                                {"TrueHeading", "270"},
                                {"Freq", " 110.30 "},
                                {"LOC", "270.1"},
                                {"ILSDme", "1"}}),
                     false);
    // This end has neither a length nor a heading, and an elevation that is no number. It still
    // gives a runway row, but no approach.
    ADb.AddRunwayEnd(
        RunwayEnd({{"ID", "KABC"}, {"RwyNo", "18"}, {"Lat", "40.51"}, {"Lon", "-75.25"}, {"Elev", "high"}}),
        false);
    // With no TrueHeading the angle falls back to Bearing, 88. As no opposite end exists, a far
    // end has to be computed from the length.
    ADb.AddRunwayEnd(RunwayEnd({{"ID", "KXYZ"},
                                {"RwyNo", "09"},
                                {"Lat", "41"},
                                {"Lon", "-76.01"},
                                {"Len", "6000"},
                                {"Bearing", "88"}}),
                     false);
    // The end is complete, so only the disabled flag of its airport can keep it out of the layers.
    ADb.AddRunwayEnd(RunwayEnd({{"ID", "KOFF"},
                                {"RwyNo", "01"},
                                {"Lat", "42"},
                                {"Lon", "-77"},
                                {"Len", "3000"},
                                {"TrueHeading", "10"}}),
                     false);
    // The airport has no usable position but this end does, so it gives a runway row and an
    // approach although KZER gives no airport row.
    ADb.AddRunwayEnd(RunwayEnd({{"ID", "KZER"},
                                {"RwyNo", "01"},
                                {"Lat", "1"},
                                {"Lon", "1"},
                                {"Len", "3000"},
                                {"TrueHeading", "10"}}),
                     false);
    // An end at 0/0 counts as having no position.
    ADb.AddRunwayEnd(RunwayEnd({{"ID", "KZER"},
                                {"RwyNo", "19"},
                                {"Lat", "0"},
                                {"Lon", "0"},
                                {"Len", "3000"},
                                {"TrueHeading", "190"}}),
                     false);
    // An airport without an identifier, appended as a loader would.
    INodePtr noId = Airport({{"ID", " "}, {"Lat", "43"}, {"Lon", "-78"}});
    // The end goes straight into the airport's own list and has a position and a heading, so it is
    // the blank identifier that keeps both out of the layers.
    noId->GetNodeList()->Add(
        RunwayEnd({{"RwyNo", "05"}, {"Lat", "43"}, {"Lon", "-78"}, {"TrueHeading", "50"}}));
    Append(ADb.DB_Airports, noId);
}

} // namespace

TEST(AviationHelpers, ValueForms)
{
    EXPECT_EQ(FixedText(4, 1), "4.0");
    EXPECT_EQ(FixedText(5, 0), "5");
    EXPECT_EQ(FixedText(-75.25, 6), "-75.250000");
    // The texts fit the logarithm of the factor to base 1.25, with two decimals: ln 100 / ln 1.25
    // = 20.64. Doubling the factor therefore adds about 3.1, as from 15 to 30 and from 100 to 200.
    const std::pair<double, const char*> zooms[] = {{15, "12.14"},  {30, "15.24"},  {100, "20.64"},
                                                    {200, "23.74"}, {300, "25.56"}, {500, "27.85"}};
    for (const auto& [factor, text] : zooms)
        EXPECT_EQ(ScaleZoomText(factor), text) << factor;

    EXPECT_EQ(ApproachColor, 0x9C30B0u);
    EXPECT_EQ(DepartureColor, 0x578B2Eu);
    EXPECT_EQ(ArrivalColor, 0xCC6633u);
    EXPECT_EQ(MissedApproachColor, 0x3333CCu);

    // Coordinates are rounded to the nearest step, not cut off: 401234567.5 steps become
    // 401234568, and -0.4 of a step becomes 0 rather than -1.
    const TMapPoint p = MakeMapPoint(40.12345675, -0.00000004);
    EXPECT_EQ(p.Lat, 401234568);
    EXPECT_EQ(p.Lon, 0);
}

TEST(AviationHelpers, RunwayDesignatorPositionsAndIds)
{
    // A numeric designator is padded to two digits and the side letter appended, both after
    // trimming. A letter such as N is not padded, so N with W gives NW, and a null record gives an
    // empty text.
    EXPECT_EQ(RunwayDesignator(RunwayEnd({{"RwyNo", "9"}, {"RwyOrd", "R"}})), "09R");
    EXPECT_EQ(RunwayDesignator(RunwayEnd({{"RwyNo", " 36 "}})), "36");
    EXPECT_EQ(RunwayDesignator(RunwayEnd({{"RwyNo", "N"}, {"RwyOrd", "W"}})), "NW");
    EXPECT_EQ(RunwayDesignator(RunwayEnd({{"RwyNo", "4"}, {"RwyOrd", " L "}})), "04L");
    EXPECT_EQ(RunwayDesignator(INodePtr()), "");

    struct TCase
    {
        const char* Lat;
        const char* Lon;
        bool Ok;
    };
    // Only 0/0 together means no position; 0/5 is a valid point on the equator. The limits
    // themselves, -90 and 180, are accepted, surrounding blanks are ignored, and a decimal comma
    // makes the number invalid.
    const TCase cases[] = {{"0", "0", false},  {"91", "10", false}, {"10", "-180.5", false},
                           {"", "5", false},   {"0", "5", true},    {" -90 ", "180", true},
                           {"1,5", "2", false}};
    for (const TCase& c : cases) {
        double lat = -1, lon = -1;
        EXPECT_EQ(TryNodeLatLon(Record("FIX", {{"Lat", c.Lat}, {"Lon", c.Lon}}), lat, lon), c.Ok)
            << c.Lat << "/" << c.Lon;
    }

    // Each call adds the id it returns to the set, so the order of the calls decides the suffixes.
    // The first user of an id keeps it plain and the second gets -2.
    QSet<QString> taken;
    EXPECT_EQ(UniqueFeatureId(taken, "KABC-09"), "KABC-09");
    EXPECT_EQ(UniqueFeatureId(taken, "KABC-09"), "KABC-09-2");
    EXPECT_EQ(UniqueFeatureId(taken, "KABC-09"), "KABC-09-3");
    // Ids that differ only in case count as the same, so this one is the fourth, yet the result
    // keeps the spelling it was given.
    EXPECT_EQ(UniqueFeatureId(taken, "kabc-09"), "kabc-09-4");

    // Only the value 1, after trimming, disables an airport; any other text, or no attribute at
    // all, leaves it enabled.
    EXPECT_TRUE(IsDisabledAirport(Airport({{"Disabled", " 1 "}})));
    EXPECT_FALSE(IsDisabledAirport(Airport({{"Disabled", "0"}})));
    EXPECT_FALSE(IsDisabledAirport(Airport({{"Disabled", "yes"}})));
    EXPECT_FALSE(IsDisabledAirport(Airport({})));
}

TEST(AviationRunways, WidthStripAndDotTexts)
{
    struct TCase
    {
        const char* Len;
        const char* Width;
        const char* WidthText;
        const char* Strip;
        const char* Dot;
    };
    // A positive Width wins; otherwise the length decides: 75 below 4000 ft or without a length,
    // 100 below 8000, 150 from there on. The strip text fits the length divided by 1100, held
    // between 3.0 and 8.0: 6000 gives 5.5, 2000 the lower limit, 12000 the upper. The dot is 0.65
    // of the width, rounded: 148 gives 96 ft.
    const TCase cases[] = {
        {"3999", "", "75", "3.6", "49 ft"},    {"4000", "", "100", "3.6", "65 ft"},
        {"7999", "", "100", "7.3", "65 ft"},   {"8000", "", "150", "7.3", "98 ft"},
        {"", "", "75", "", "49 ft"},           {"6000", "148", "148", "5.5", "96 ft"},
        {"2000", "", "75", "3.0", "49 ft"},    {"5500", "", "100", "5.0", "65 ft"},
        {"12000", "0", "150", "8.0", "98 ft"},
    };
    for (const TCase& c : cases) {
        const INodePtr end = RunwayEnd({{"Len", c.Len}, {"Width", c.Width}});
        EXPECT_EQ(RunwayWidthText(end), c.WidthText) << c.Len << "/" << c.Width;
        EXPECT_EQ(RunwayStripText(end), c.Strip) << c.Len;
        EXPECT_EQ(RunwayDotText(end), c.Dot) << c.Len << "/" << c.Width;
    }
    // The DME counts only together with an ILS frequency, and a blank frequency is none. Y is
    // taken as yes here, just as the 1 of the sample data is.
    EXPECT_EQ(IlsDmeText(RunwayEnd({{"Freq", "110.3"}, {"ILSDme", "Y"}})), "yes");
    EXPECT_EQ(IlsDmeText(RunwayEnd({{"Freq", " "}, {"ILSDme", "Y"}})), "");
    EXPECT_EQ(IlsDmeText(RunwayEnd({{"Freq", "110.3"}})), "");
}

TEST(AviationRunways, AirportAndRunwayRows)
{
    TNavData db;
    FillSample(db);
    TAviationMapDataCounts counts;
    const TMapDataFile file = BuildAviationMapData(db, AviationFullMask, counts);
    const TMapDataLayer& airports = file.Layers[file.IndexOfLayer(u"airports")];
    const TMapDataLayer& runways = file.Layers[file.IndexOfLayer(u"runways")];

    // KABC and KXYZ; the disabled airport, the one at 0/0 and the one
    // without an identifier give no row.
    ASSERT_EQ(airports.Table.RowCount(), 2);
    EXPECT_EQ(counts.Airports, 2);
    // The 30 comes from the runway ends of KABC, which have 12 and 30; the unparsable elevation of
    // the third end is passed over.
    EXPECT_EQ(airports.Table.Row(0), QStringList({"KABC", "Abc Field", "Abcville", "USA", "40.500000",
                                                   "-75.250000", "30", "Abcville, USA"}));
    // The end of KXYZ has no elevation, so the airport's cell stays empty instead of showing 0.
    EXPECT_EQ(airports.Table.Row(1),
              QStringList({"KXYZ", "Xyz", "Xyzton", "", "41.000000", "-76.000000", "", "Xyzton"}));

    // KABC 09 (+ displaced), 27, 18 (no length: no far end), KXYZ 09 (+ far
    // end), KZER 01 (paired with 19: no far end); KZER 19 at 0/0 has no
    // position and gives no row.
    EXPECT_EQ(counts.RunwayEnds, 5);
    // There are more rows than counted ends: the five ends, one displaced line and one computed
    // far end. Only real ends go into the count.
    ASSERT_EQ(runways.Table.RowCount(), 7);
    ASSERT_EQ(runways.FeatureCount(), 7);
    QStringList ids;
    for (const QStringList& row : runways.Table.Rows())
        ids.append(row[0]);
    // A helper row directly follows the end it belongs to, and the ends keep the order in which
    // airports and ends were added.
    EXPECT_EQ(ids, QStringList({"KABC-09", "KABC-09-displaced", "KABC-27", "KABC-18", "KXYZ-09",
                                "KXYZ-09-far-end", "KZER-01"}));
    // The opposite end has no row of its own, but it still completes the runway's name and so also
    // rules out a computed far end.
    EXPECT_EQ(Cell(runways, RowOf(runways, "KZER-01"), "runway"), "KZER-01/19");

    const QStringList e09 = RowOf(runways, "KABC-09");
    // The angle is the TrueHeading, 90.0, while the bearing of 102 has a cell of its own. The
    // width of 100 and the sizes 5.5, 100 ft and 65 ft are all derived from the length of 6000.
    EXPECT_EQ(e09, QStringList({"KABC-09", "KABC", "KABC-09/27", "09", "90.0", "6000", "100", "12", "500", "",
                                "", "102", "", "09", "5.5", "100 ft", "65 ft", "", ""}));
    const QStringList e27 = RowOf(runways, "KABC-27");
    // The label joins the designator and the trimmed frequency. The given width of 148 also sets
    // the dot, 0.65 * 148 = 96.2, shown as 96 ft.
    EXPECT_EQ(e27,
              QStringList({"KABC-27", "KABC", "KABC-09/27", "27", "270.0", "6000", "148", "30", "", "110.30",
                           "270.1", "", "", "27(110.30)", "5.5", "148 ft", "96 ft", "ils", "yes"}));
    const QStringList d09 = RowOf(runways, "KABC-09-displaced");
    // The displaced row repeats the runway's name, angle and size but leaves elevation, bearing,
    // label and dot empty, since those belong to the row of the end itself.
    EXPECT_EQ(d09, QStringList({"KABC-09-displaced", "KABC", "KABC-09/27", "09", "90.0", "6000", "100", "",
                                "500", "", "", "", "", "", "5.5", "100 ft", "", "displaced", ""}));
    // An end without a heading: angle 0.0; its unparsable elevation gives an empty cell.
    const QStringList e18 = RowOf(runways, "KABC-18");
    EXPECT_EQ(Cell(runways, e18, "angle"), "0.0");
    EXPECT_EQ(Cell(runways, e18, "elevation_ft"), "");
    EXPECT_EQ(Cell(runways, e18, "runway"), "KABC-18");
    const QStringList far = RowOf(runways, "KXYZ-09-far-end");
    // The far end is no real end, so it has no designator or label. The cell holding none is empty
    // in the three full rows compared above.
    EXPECT_EQ(far, QStringList({"KXYZ-09-far-end", "KXYZ", "KXYZ-09", "", "88.0", "6000", "100", "", "", "",
                                "", "", "none", "", "5.5", "100 ft", "", "", ""}));
}

TEST(AviationRunways, Geometry)
{
    TNavData db;
    FillSample(db);
    TAviationMapDataCounts counts;
    const TMapDataFile file = BuildAviationMapData(db, AviationFullMask, counts);
    const TMapDataLayer& runways = file.Layers[file.IndexOfLayer(u"runways")];
    // The radius is in nautical miles, so distances come out in nautical miles and are turned into
    // feet. One stored step of 1e-7 degree is about 0.04 ft, which is why the checks below allow
    // 0.1 ft.
    constexpr double R = 3440.07, FtPerNM = 6076.12;

    const int end09 = RowIndex(runways, "KABC-09");
    const TLatLon t = PointOf(runways, end09);
    // The tolerance is one stored step, as the position went through the rounding to whole steps.
    EXPECT_NEAR(t.Latitude, 40.5, 1e-7);
    EXPECT_NEAR(t.Longitude, -75.26, 1e-7);
    ASSERT_EQ(runways.Features[end09].Paths.size(), 1u);
    EXPECT_FALSE(runways.Features[end09].Paths[0].Closed);

    // The displaced line runs from 500 ft behind the threshold (west of it,
    // against the heading 90) to the threshold.
    const int disp = RowIndex(runways, "KABC-09-displaced");
    ASSERT_EQ(runways.Features[disp].Paths[0].Points.size(), 2u);
    const TLatLon s = PointOf(runways, disp, 0);
    // The threshold is the second point of the line, so the direction from the first to the second
    // is the runway heading.
    EXPECT_NEAR(PointOf(runways, disp, 1).Latitude, t.Latitude, 1e-7);
    EXPECT_NEAR(PointOf(runways, disp, 1).Longitude, t.Longitude, 1e-7);
    EXPECT_NEAR(LatLonDistance(s, t, R) * FtPerNM, 500, 0.1);
    EXPECT_NEAR(LatLonAzimuth(s, t), 90, 0.01);
    EXPECT_LT(s.Longitude, t.Longitude);

    // A lone end: the far end lies Len along the heading from the threshold.
    const int lone = RowIndex(runways, "KXYZ-09");
    const int farEnd = RowIndex(runways, "KXYZ-09-far-end");
    const TLatLon a = PointOf(runways, lone), f = PointOf(runways, farEnd);
    // The far end was computed from the bearing of 88, the only direction this end has, and the
    // full length, since nothing is displaced.
    EXPECT_NEAR(LatLonDistance(a, f, R) * FtPerNM, 6000, 0.1);
    EXPECT_NEAR(LatLonAzimuth(a, f), 88, 0.01);
}

TEST(AviationRunways, DisplacedThresholdMovesTheFarEnd)
{
    struct TCase
    {
        const char* Displaced;
        bool Row;
    };
    // Zero, a negative number and a text that is no number all count as no displacement: no extra
    // row, an empty cell and an unshortened runway.
    for (const TCase c : {TCase{"0", false}, TCase{"-20", false}, TCase{"abc", false}, TCase{"500", true}}) {
        TNavData db;
        db.AddAirport(Airport({{"ID", "KABC"}, {"Lat", "10"}, {"Lon", "20"}}));
        db.AddRunwayEnd(RunwayEnd({{"ID", "KABC"},
                                   {"RwyNo", "36"},
                                   {"Lat", "10"},
                                   {"Lon", "20"},
                                   {"Len", "5000"},
                                   {"TrueHeading", "0"},
                                   {"Displaced", c.Displaced}}),
                        false);
        TAviationMapDataCounts counts;
        // With a single layer in the mask the file holds just that one, so it stands at index 0
        // whatever its own layer number is.
        const TMapDataFile file = BuildAviationMapData(db, AviationLayerBit(alRunways), counts);
        const TMapDataLayer& runways = file.Layers.at(0);
        // The lone end always gets a far end, hence two rows; a valid displacement adds the line
        // between them.
        ASSERT_EQ(runways.Table.RowCount(), c.Row ? 3 : 2) << c.Displaced;
        EXPECT_EQ(Cell(runways, runways.Table.Row(0), "displaced_ft"), c.Row ? "500" : "") << c.Displaced;
        // The far end is the last feature with or without the displaced line, so this index works
        // for every case.
        const TLatLon t = PointOf(runways, 0), f = PointOf(runways, runways.FeatureCount() - 1);
        // Len is measured from the start of the pavement, while the threshold lies 500 ft further
        // on, so 5000 - 500 = 4500 ft remain to the far end.
        EXPECT_NEAR(LatLonDistance(t, f, 3440.07) * 6076.12, c.Row ? 4500 : 5000, 0.1) << c.Displaced;
    }
}

TEST(AviationRunways, DuplicateDesignatorsGetNumberedIds)
{
    TNavData db;
    db.AddAirport(Airport({{"ID", "KABC"}, {"Lat", "10"}, {"Lon", "20"}}));
    // Both ends have the same designator but different positions. Neither has a length, so no far
    // ends appear among the ids.
    for (const char* lon : {"20.01", "20.02"})
        db.AddRunwayEnd(RunwayEnd({{"ID", "KABC"},
                                   {"RwyNo", "09"},
                                   {"Lat", "10"},
                                   {"Lon", lon},
                                   {"TrueHeading", "90"},
                                   {"Displaced", "300"}}),
                        false);
    TAviationMapDataCounts counts;
    const TMapDataFile file =
        BuildAviationMapData(db, AviationLayerBit(alRunways) | AviationLayerBit(alApproaches), counts);
    QStringList ids;
    for (const QStringList& row : file.Layers[file.IndexOfLayer(u"runways")].Table.Rows())
        ids.append(row[0]);
    // The suffix goes on the complete id, so the second displaced line is KABC-09-displaced-2, not
    // KABC-09-2-displaced.
    EXPECT_EQ(ids, QStringList({"KABC-09", "KABC-09-displaced", "KABC-09-2", "KABC-09-displaced-2"}));
    ids.clear();
    for (const QStringList& row : file.Layers[file.IndexOfLayer(u"approaches")].Table.Rows())
        ids.append(row[0]);
    // Each layer numbers its ids on its own. With one set of taken ids for both layers the first
    // approach would already need a suffix.
    EXPECT_EQ(ids, QStringList({"KABC-09", "KABC-09-2"}));
}

TEST(AviationApproaches, Rows)
{
    TNavData db;
    FillSample(db);
    TAviationMapDataCounts counts;
    const TMapDataFile file = BuildAviationMapData(db, AviationFullMask, counts);
    const TMapDataLayer& approaches = file.Layers[file.IndexOfLayer(u"approaches")];
    // KABC 09 and 27 (18 has no heading), KXYZ 09 (by its bearing), KZER 01.
    ASSERT_EQ(approaches.Table.RowCount(), 4);
    EXPECT_EQ(counts.Approaches, 4);
    // Without a frequency the last cell is no-ils, the name under which the layer's settings keep
    // a separate title.
    EXPECT_EQ(approaches.Table.Row(0),
              QStringList({"KABC-09", "KABC", "KABC-09/27", "09", "", "", "90.0", "", "no-ils"}));
    EXPECT_EQ(approaches.Table.Row(1),
              QStringList({"KABC-27", "KABC", "KABC-09/27", "27", "110.30", "270.1", "270.0", "yes", ""}));
    EXPECT_EQ(approaches.Table.Row(2),
              QStringList({"KXYZ-09", "KXYZ", "KXYZ-09", "09", "", "", "88.0", "", "no-ils"}));
    EXPECT_EQ(approaches.Table.Row(3).value(0), "KZER-01");
    // An approach is placed at the threshold of its runway end.
    const TLatLon p = PointOf(approaches, 1);
    EXPECT_NEAR(p.Latitude, 40.5, 1e-7);
    EXPECT_NEAR(p.Longitude, -75.24, 1e-7);
}

TEST(AviationMapDataFile, WrittenAndReadBack)
{
    TNavData db;
    FillSample(db);
    // The unusual ending shows that neither the writer nor the reader depends on the file name
    // ending in .mapdata.
    const QString fn = QDir(testsupport::TempFolder()).filePath("aviation.mapdata.new");
    TAviationMapDataCounts counts;
    WriteAviationMapData(db, fn, counts, AviationFullMask);
    EXPECT_EQ(counts.Layers, AviationFullMask);

    const TMapDataFile file = ReadMapDataFile(fn);
    EXPECT_EQ(file.Title(), "Aviation");
    EXPECT_EQ(SettingOf(file.Metadata, "group"), "Aviation");
    // Only the beginning and the end of the description are compared, so the text between them can
    // change without breaking the test.
    EXPECT_TRUE(file.Metadata.First(dcDescription)
                    .startsWith("The aviation data of the navigation database of Halvex"));
    EXPECT_TRUE(file.Metadata.First(dcDescription)
                    .endsWith("(Design\\No-Special-Layers.md, \"Halvex's aviation layers\")."));
    EXPECT_EQ(file.Metadata.First(dcDate).size(), 10);

    ASSERT_EQ(file.Layers.size(), 13u);
    // With the full mask a layer's index in the file equals its enum value, which the lookups by
    // alAirways, alRunways and the others below rely on. It does not hold for a partial mask.
    for (int i = 0; i < AviationLayerCount; ++i) {
        const TMapDataLayer& layer = file.Layers[i];
        EXPECT_EQ(layer.Folder, AviationLayerNames[i]);
        // The airports are the one layer without geometry; their positions are in table columns.
        EXPECT_EQ(layer.HasGeometry, i != alAirports) << i;
        EXPECT_TRUE(layer.HasTable) << i;
        EXPECT_EQ(layer.Metadata.First(dcSource), "The navigation database of Halvex");
    }
    EXPECT_EQ(file.Layers[alAirways].Title(), "Airways");
    EXPECT_EQ(file.Layers[alDMEs].Title(), "DMEs and TACANs");
    EXPECT_EQ(file.Layers[alMarkers].Title(), "Marker Beacons");
    EXPECT_EQ(file.Layers[alApproachProcedures].Title(), "Approach Procedures");

    const TMapDataLayer& airports = file.Layers[alAirports];
    EXPECT_EQ(airports.Table.Columns, AirportColumns);
    EXPECT_EQ(airports.Table.RowCount(), 2);
    EXPECT_EQ(airports.Table.ValueOf(0, u"place"), "Abcville, USA");
    EXPECT_EQ(SettingOf(airports.Metadata, "symbol"), "aviation:airport");
    // These are the zoom texts for the factors 15 and 100, as ScaleZoomText gives them.
    EXPECT_EQ(SettingOf(airports.Metadata, "label-zoom-from"), "12.14");
    EXPECT_EQ(SettingOf(airports.Metadata, "detail.label-zoom-from"), "20.64");
    // The number of settings is fixed so that one added or lost is noticed even if no check here
    // names it.
    EXPECT_EQ(airports.Metadata.Map.size(), 20);

    const TMapDataLayer& runways = file.Layers[alRunways];
    EXPECT_EQ(runways.Table.Columns.size(), 19);
    EXPECT_EQ(runways.FeatureCount(), 7);
    // Row 2 is KABC-27, because the displaced line of 09 takes row 1; the order of the builder
    // survives writing and reading.
    EXPECT_EQ(runways.Table.ValueOf(2, u"label"), "27(110.30)");
    EXPECT_EQ(SettingOf(runways.Metadata, "join-by"), "runway");
    EXPECT_EQ(SettingOf(runways.Metadata, "label-zoom-from"), "27.85");
    EXPECT_EQ(
        SettingOf(runways.Metadata, "hover-columns"),
        "length_ft, width_ft, displaced_ft, elevation_ft, angle, bearing, ils_mhz, ils_dme, loc_course");
    EXPECT_EQ(runways.Metadata.Map.size(), 25);
    EXPECT_EQ(runways.Metadata.Map.first().Name, "parent-layer");

    const TMapDataLayer& approaches = file.Layers[alApproaches];
    EXPECT_EQ(approaches.Table.Columns, ApproachColumns);
    EXPECT_EQ(approaches.FeatureCount(), 4);
    EXPECT_EQ(SettingOf(approaches.Metadata, "symbol-size"), "5 nm");
    EXPECT_EQ(SettingOf(approaches.Metadata, "no-ils.title"), "Without an ILS");
    EXPECT_EQ(approaches.Metadata.Map.size(), 20);

    // The outline reader sees points and the one displaced line.
    const TMapDataFileOutline outline = ReadMapDataOutline(fn);
    const TMapDataLayerOutline& ro = outline.Layers[alRunways];
    // Seven features split into six points and one line. Kinds has an entry per feature in row
    // order, so the line is at index 1, right after KABC-09.
    EXPECT_EQ(ro.FeatureCount(), 7);
    EXPECT_EQ(ro.Points, 6);
    EXPECT_EQ(ro.Lines, 1);
    EXPECT_EQ(quint8(ro.Kinds[1]), MapKindLine);
    EXPECT_EQ(quint8(ro.Kinds[0]), MapKindPoint);

    // The summary gives the five runway ends, not the seven rows, and names the kinds of every
    // layer in the mask even when their count is 0.
    EXPECT_EQ(
        AviationCountsText(counts),
        "2 airports, 5 runway ends, 0 VORs, 0 DMEs and TACANs, 0 NDBs, 0 fixes, 0 airways with 0 legs, "
        "4 approaches, 0 lines of approach procedures, 0 lines of departure procedures, 0 lines of arrival "
        "procedures, 0 fixes of procedures, 0 marker beacons");
}

TEST(AviationMapDataFile, EmptyDatabase)
{
    TNavData db;
    const QString fn = QDir(testsupport::TempFolder()).filePath("aviation.mapdata");
    TAviationMapDataCounts counts;
    WriteAviationMapData(db, fn, counts, AviationFullMask);
    const TMapDataFile file = ReadMapDataFile(fn);
    // Layers without records are still written, with their column headings, so a reader finds the
    // same structure as in a full file.
    ASSERT_EQ(file.Layers.size(), 13u);
    for (const TMapDataLayer& layer : file.Layers) {
        EXPECT_EQ(layer.FeatureCount(), 0) << layer.Folder.toStdString();
        EXPECT_EQ(layer.Table.RowCount(), 0) << layer.Folder.toStdString();
        EXPECT_FALSE(layer.Table.Columns.isEmpty()) << layer.Folder.toStdString();
    }
    EXPECT_EQ(file.Layers[alFixes].Table.Columns, QStringList({"name"}));
    EXPECT_EQ(
        AviationCountsText(counts),
        "0 airports, 0 runway ends, 0 VORs, 0 DMEs and TACANs, 0 NDBs, 0 fixes, 0 airways with 0 legs, "
        "0 approaches, 0 lines of approach procedures, 0 lines of departure procedures, 0 lines of arrival "
        "procedures, 0 fixes of procedures, 0 marker beacons");
}

// A database holding records of any one kind the file draws is not empty;
// a database of airports alone writes its airport.
TEST(AviationMapDataFile, ADatabaseOfOneKindIsNotEmpty)
{
    EXPECT_TRUE(AviationMapDataEmpty(TNavData()));
    // Each kind is paired with a pointer to the database list that holds it, so one loop can fill
    // exactly one list at a time.
    const struct
    {
        const char* Kind;
        INodePtr TNavData::*List;
    } kinds[] = {{"Airport", &TNavData::DB_Airports}, {"VOR", &TNavData::DB_VORs},   {"DME", &TNavData::DB_DMEs},
                 {"NDB", &TNavData::DB_NDBs},         {"FIX", &TNavData::DB_FIXes},  {"Airway", &TNavData::DB_Airways},
                 {"Marker", &TNavData::DB_Markers}};
    for (const auto& kind : kinds) {
        TNavData db;
        // The record is put straight into the list, which leaves all the others of this fresh
        // database empty.
        Append(db.*kind.List, Record(kind.Kind, {{"ID", "X"}, {"Lat", "50"}, {"Lon", "8"}}));
        EXPECT_FALSE(AviationMapDataEmpty(db)) << kind.Kind;
    }

    TNavData airports;
    airports.AddAirport(Record("Airport", {{"ID", "EDDF"}, {"Lat", "50.033"}, {"Lon", "8.570"}}));
    const QString fn = QDir(testsupport::TempFolder()).filePath("airports.mapdata");
    TAviationMapDataCounts counts;
    WriteAviationMapData(airports, fn, counts);
    EXPECT_EQ(counts.Airports, 1);
    // The airports have no geometry, so the feature count here reflects the single table row.
    EXPECT_EQ(ReadMapDataFile(fn).Layers.at(alAirports).FeatureCount(), 1);
}

TEST(AviationMapDataFile, MasksAndFailures)
{
    TNavData db;
    FillSample(db);
    const QString folder = testsupport::TempFolder();
    const QString fn = QDir(folder).filePath("aviation.mapdata");
    TAviationMapDataCounts counts;

    // The exception is caught by hand because its message is checked too, not just its type.
    try {
        WriteAviationMapData(db, fn, counts, 0);
        FAIL() << "an empty mask was written";
    } catch (const EMapData& e) {
        EXPECT_EQ(QString(e.Message()), "No layer of aviation.mapdata to write");
    }
    // The empty mask is refused before any file is created.
    EXPECT_FALSE(QFileInfo::exists(fn));

    // The runways alone: the shared pass still counts the airports, but the
    // summary names only the runway ends.
    WriteAviationMapData(db, fn, counts, AviationLayerBit(alRunways));
    const TMapDataFile file = ReadMapDataFile(fn);
    ASSERT_EQ(file.Layers.size(), 1u);
    EXPECT_EQ(file.Layers[0].Folder, "runways");
    EXPECT_EQ(counts.Airports, 2);
    // The summary follows the layers recorded in the counts, not the numbers that happen to be
    // above zero.
    EXPECT_EQ(AviationCountsText(counts), "5 runway ends");

    TAviationMapDataCounts none;
    // Fresh counts have no layers recorded, so there is nothing to name and the text is empty.
    EXPECT_EQ(AviationCountsText(none), "");

    // A folder that does not exist: the write raises and leaves nothing.
    const QString bad = QDir(folder).filePath("missing/aviation.mapdata");
    EXPECT_THROW(WriteAviationMapData(db, bad, counts), Exception);
    EXPECT_FALSE(QFileInfo::exists(bad));
}

TEST(AviationRunwayLookup, FindsEndsByTransition)
{
    TNavData db;
    db.AddAirport(Airport({{"ID", "KABC"}, {"Lat", "10"}, {"Lon", "20"}}));
    db.AddRunwayEnd(RunwayEnd({{"ID", "KABC"}, {"RwyNo", "09"}, {"Lat", "10.1"}, {"Lon", "20.1"}}), false);
    db.AddRunwayEnd(
        RunwayEnd({{"ID", "KABC"}, {"RwyNo", "27"}, {"RwyOrd", "L"}, {"Lat", "10.2"}, {"Lon", "20.2"}}),
        false);
    db.AddRunwayEnd(
        RunwayEnd({{"ID", "KABC"}, {"RwyNo", "27"}, {"RwyOrd", "R"}, {"Lat", "10.3"}, {"Lon", "20.3"}}),
        false);
    const TRunwayEndFunc lookup = AviationRunwayEnds(db);
    // RW27 and RW27B fit both 27L and 27R, and 27L, which was added first, is returned. Case does
    // not matter, neither in the transition nor in the airport.
    for (const char* transition : {"RW27", "RW27B", "rw27l"}) {
        double lat = 0, lon = 0;
        ASSERT_TRUE(lookup("kabc", QString::fromLatin1(transition), lat, lon)) << transition;
        EXPECT_DOUBLE_EQ(lat, 10.2);
        EXPECT_DOUBLE_EQ(lon, 20.2);
    }
    double lat = 0, lon = 0;
    // A transition that names its side gets that very end, not the first one with the number 27.
    ASSERT_TRUE(lookup("KABC", "RW27R", lat, lon));
    EXPECT_DOUBLE_EQ(lat, 10.3);
    EXPECT_FALSE(lookup("KXYZ", "RW27", lat, lon));
    EXPECT_FALSE(lookup("KABC", "RW18", lat, lon));
    // A null runway end gives an empty list instead of an error.
    EXPECT_TRUE(RunwayProcedureLegs(db, INodePtr(), pkApproach).empty());
}

TEST(AviationRunwayLookup, ProcedureLegsOfARunwayEnd)
{
    TNavData db;
    db.AddAirport(Airport({{"ID", "KABC"}, {"Lat", "10"}, {"Lon", "20"}}));
    // The blanks around the airport identifier must not keep the legs, stored under KABC, from
    // being found.
    const INodePtr end =
        RunwayEnd({{"ID", " KABC "}, {"RwyNo", "27"}, {"RwyOrd", "L"}, {"Lat", "10"}, {"Lon", "20"}});
    db.AddRunwayEnd(end, false);
    // Builds a one-leg procedure; apart from the kind, name, transition and sequence number all
    // legs are the same, so only those can decide which are picked.
    auto leg = [](TProcedureKind AKind, const char* AIdent, const char* ATransition, int ASeq) {
        TProcedureLeg l;
        l.Airport = QStringLiteral("KABC");
        l.Kind = AKind;
        l.Ident = QString::fromLatin1(AIdent);
        l.Transition = QString::fromLatin1(ATransition);
        l.Seq = ASeq;
        l.PathTerm = QStringLiteral("IF");
        l.Fix = QStringLiteral("ABCDE");
        return l;
    };
    db.Procedures().Add(leg(pkDeparture, "DEP1", "RW27L", 10));
    db.Procedures().Add(leg(pkDeparture, "DEP2", "RW09", 10));
    db.Procedures().Add(leg(pkArrival, "ARR1", "RW27L", 10));
    const std::vector<TProcedureLeg> legs = RunwayProcedureLegs(db, end, pkDeparture);
    // DEP2 belongs to runway 09 and ARR1 is an arrival, so both the runway and the kind must
    // match.
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].Ident, "DEP1");
    EXPECT_EQ(RunwayProcedureLegs(db, end, pkArrival).size(), 1u);
}

TEST(AviationMapDataFile, SettingsReadWithoutWarnings)
{
    TNavData db;
    FillSample(db);
    const QString fn = QDir(testsupport::TempFolder()).filePath("aviation.mapdata");
    TAviationMapDataCounts counts;
    WriteAviationMapData(db, fn, counts);
    const TMapDataFile file = ReadMapDataFile(fn);
    EXPECT_TRUE(file.Warnings.isEmpty()) << file.Warnings.join("; ").toStdString();
    for (const TMapDataLayer& layer : file.Layers) {
        EXPECT_TRUE(layer.Warnings.isEmpty())
            << layer.Folder.toStdString() << ": " << layer.Warnings.join("; ").toStdString();
        QStringList warnings;
        // Called only for the warnings it collects; the style itself is dropped. The columns are
        // passed along because settings can refer to them, as hover-columns and join-by do.
        MapStyleOfSettings(layer.Metadata, layer.Table.Columns, warnings);
        EXPECT_TRUE(warnings.isEmpty())
            << layer.Folder.toStdString() << ": " << warnings.join("; ").toStdString();
    }
}
