// The marker, VOR, DME, NDB and fix layers of the aviation map-data file:
// rows and points built from the record lists, their map settings, and the
// layers written and read back with the map-data reader.
#include <gtest/gtest.h>

#include <QDir>

#include "common/TestSupport.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapStyle.h"
#include "navdb/NavDataRecords.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

using namespace navdbtest;

namespace {

// The five navaid layers as one bit set. The tests that write them and the one that builds them
// from an empty database both pass this mask, which keeps the airport, airway and procedure layers
// out of the result.
constexpr TAviationLayerMask NavaidMask = AviationLayerBit(alMarkers) | AviationLayerBit(alVORs) |
                                          AviationLayerBit(alDMEs) | AviationLayerBit(alNDBs) |
                                          AviationLayerBit(alFixes);

// Finds the cell by column name, so a check does not depend on column order. An unknown name gives
// index -1: the expectation fails without stopping the test, and value() then returns an empty
// string instead of reading outside the row.
QString Cell(const TMapDataLayer& ALayer, size_t ARow, const char* AColumn)
{
    const int i = ALayer.Table.IndexOf(QString::fromLatin1(AColumn));
    EXPECT_GE(i, 0) << AColumn;
    return ALayer.Table.Row(int(ARow)).value(i);
}

// Collects one column over all rows in table order, so a test can check order and repeats in one
// comparison. An empty table gives an empty list, so callers that take first() need at least one
// row.
QStringList Column(const TMapDataLayer& ALayer, const char* AColumn)
{
    QStringList cells;
    for (size_t r = 0; r < size_t(ALayer.Table.RowCount()); ++r)
        cells.append(Cell(ALayer, r, AColumn));
    return cells;
}

// Takes the first point of the first path, which is the whole geometry of a navaid. Coordinates
// are stored as degrees times 1e7, so a stored 440000000 becomes 44.0. The tolerance of 1e-7 used
// in the checks is one stored unit.
TLatLon PointOf(const TMapDataLayer& ALayer, size_t AFeature)
{
    const TMapPoint p = ALayer.Features.at(AFeature).Paths.at(0).Points.at(0);
    return MakeLatLon(p.Lat / 1e7, p.Lon / 1e7);
}

// Records of every list, each list with records that have no usable
// position (0/0, beyond 90 or 180, no number) mixed in.
void FillNavaids(TNavData& ADb)
{
    // KOFF is disabled and KABC is not. The markers below refer to these airports by identifier,
    // and only the disabled one may cause a marker to be dropped.
    ADb.AddAirport(Record("Airport", {{"ID", "KOFF"}, {"Disabled", "1"}, {"Lat", "42"}, {"Lon", "-77"}}));
    ADb.AddAirport(Record("Airport", {{"ID", "KABC"}, {"Lat", "40"}, {"Lon", "-75"}}));

    // Blanks around values test the trimming: the ID of one blank must end as an empty ident, " om
    // " as OM and " KABC " as KABC. The heading 92.46 must be rounded to 92.5.
    Append(ADb.DB_Markers, Record("Marker", {{"ID", " "},
                                             {"Type", " om "},
                                             {"Airport", " KABC "},
                                             {"RwyName", "09"},
                                             {"TrueHeading", "92.46"},
                                             {"Lat", "40.1"},
                                             {"Lon", "-75.1"}}));
    // Neither airport nor heading: the marker is still kept, with an empty parent and the angle
    // 0.0.
    Append(ADb.DB_Markers, Record("Marker", {{"Type", "MM"}, {"Lat", "40.2"}, {"Lon", "-75.2"}}));
    // A heading that is not a number counts as 0.0 and does not drop the record. The lower-case
    // type must come out as IM.
    Append(ADb.DB_Markers,
           Record("Marker", {{"Type", "im"}, {"TrueHeading", "east"}, {"Lat", "40.3"}, {"Lon", "-75.3"}}));
    // BC is none of OM, MM and IM, so it takes the fan marker name with its identifier added, and
    // the size 0.5 nm.
    Append(ADb.DB_Markers,
           Record("Marker", {{"ID", "XYZ"}, {"Type", "BC"}, {"Lat", "40.4"}, {"Lon", "-75.4"}}));
    // Without type and identifier the name is the bare "Fan marker", with no trailing blank.
    Append(ADb.DB_Markers, Record("Marker", {{"Lat", "40.5"}, {"Lon", "-75.5"}}));
    // Disabled airport: left out. Unknown airport: kept.
    Append(ADb.DB_Markers,
           Record("Marker", {{"Type", "OM"}, {"Airport", "koff"}, {"Lat", "42"}, {"Lon", "-77"}}));
    Append(ADb.DB_Markers,
           Record("Marker", {{"Type", "OM"}, {"Airport", "KNONE"}, {"Lat", "44"}, {"Lon", "-79"}}));
    // This record is complete except that 0/0 counts as no position. With the marker of the
    // disabled airport it is one of the two that drop out, so eight records give six rows.
    Append(ADb.DB_Markers, Record("Marker", {{"Type", "OM"}, {"Lat", "0"}, {"Lon", "0"}}));

    // The one VOR with a DME: the attribute "Y" must turn into "yes", the vordme symbol and "+DME"
    // in the detail text.
    Append(ADb.DB_VORs, Record("VOR", {{"ID", " ABC "},
                                       {"Name", "SOMEWHERE"},
                                       {"Freq", "113.10"},
                                       {"Class", "H"},
                                       {"DME", "Y"},
                                       {"Lat", "41"},
                                       {"Lon", "-74"}}));
    Append(ADb.DB_VORs,
           Record("VOR",
                  {{"ID", "DEF"}, {"Name", "Low One"}, {"Class", "h"}, {"Lat", "41.5"}, {"Lon", "-74.5"}}));
    // A southern and eastern position, so that a lost or swapped sign shows up in the point check.
    Append(ADb.DB_VORs, Record("VOR", {{"ID", "GHI"},
                                       {"Freq", "117.00"},
                                       {"Class", "L"},
                                       {"DME", " "},
                                       {"Lat", "-33.5"},
                                       {"Lon", "151.25"}}));
    // This record and the next each break one limit only, first the latitude and then the
    // longitude, so both limits are tested separately.
    Append(ADb.DB_VORs, Record("VOR", {{"ID", "BAD"}, {"Lat", "91"}, {"Lon", "10"}}));
    Append(ADb.DB_VORs, Record("VOR", {{"ID", "BAD2"}, {"Lat", "10"}, {"Lon", "-180.5"}}));

    // Has both a channel and a frequency, which shows that the label prefers the channel. The type
    // is in lower case and the elevation has blanks around it.
    Append(ADb.DB_DMEs, Record("DMEStation", {{"ID", "TCN"},
                                              {"Name", "Base"},
                                              {"Type", "tacan"},
                                              {"Channel", "109X"},
                                              {"Freq", "116.20"},
                                              {"Elev", " 350 "},
                                              {"Lat", "35"},
                                              {"Lon", "-117"}}));
    // The type VOR-DME must be reduced to the kind DME; TACAN is the only other kind expected in
    // the rows.
    Append(ADb.DB_DMEs, Record("DMEStation", {{"ID", "DM1"},
                                              {"Name", "Town"},
                                              {"Type", "VOR-DME"},
                                              {"Freq", "112.00"},
                                              {"Lat", "36"},
                                              {"Lon", "-118"}}));
    // No type, channel or frequency: the kind falls back to DME and the label to the identifier
    // alone.
    Append(ADb.DB_DMEs,
           Record("DMEStation", {{"ID", "DM2"}, {"Name", "Bare"}, {"Lat", "37"}, {"Lon", "-119"}}));
    Append(ADb.DB_DMEs, Record("DMEStation", {{"ID", "DM3"}, {"Lat", "x"}, {"Lon", "-119"}}));

    Append(ADb.DB_NDBs,
           Record("NDB", {{"ID", "AB"}, {"Name", " Abby "}, {"Freq", "350"}, {"Lat", "50"}, {"Lon", "8"}}));
    Append(ADb.DB_NDBs, Record("NDB", {{"ID", "CD"}, {"Lat", "51"}, {"Lon", "9"}}));
    // The frequency is valid, so only the 0/0 position can be the reason for leaving this one out.
    Append(ADb.DB_NDBs, Record("NDB", {{"ID", "EF"}, {"Freq", "400"}, {"Lat", "0"}, {"Lon", "0"}}));

    // Two fixes share the identifier ALPHA at different positions. Both must survive, so a builder
    // that keyed fixes by name would lose one.
    Append(ADb.DB_FIXes, Record("FIX", {{"ID", "ALPHA"}, {"Lat", "10"}, {"Lon", "20"}}));
    Append(ADb.DB_FIXes, Record("FIX", {{"ID", "ALPHA"}, {"Lat", "-10"}, {"Lon", "-20"}}));
    Append(ADb.DB_FIXes, Record("FIX", {{"ID", " BRAVO "}, {"Lat", "11"}, {"Lon", "21"}}));
    Append(ADb.DB_FIXes, Record("FIX", {{"ID", "NOWHERE"}, {"Lat", "0"}, {"Lon", "0"}}));
    // Lies just 0.01 degree beyond the pole, which tests the limit closely on the negative side.
    Append(ADb.DB_FIXes, Record("FIX", {{"ID", "FAR"}, {"Lat", "-90.01"}, {"Lon", "0"}}));
}

// Returns a reference into AFile, so the file must outlive the result. A missing folder throws,
// which fails the test at once, because there is no layer that could be returned instead.
const TMapDataLayer& LayerOf(const TMapDataFile& AFile, const QString& AFolder)
{
    for (const TMapDataLayer& layer : AFile.Layers)
        if (layer.Folder == AFolder)
            return layer;
    throw std::runtime_error("no layer " + AFolder.toStdString());
}

} // namespace

TEST(AviationNavaids, MarkerRows)
{
    TNavData db;
    FillNavaids(db);
    TMapDataLayer layer;
    // The columns are given by hand because the builder is called directly here. Each expected row
    // below has its cells in this order, and the written file must show the same list.
    layer.Table.Columns = {"name", "parent", "runway", "kind", "ident", "angle", "size", "label"};
    TAviationMapDataCounts counts;
    BuildMarkerLayer(db, layer, counts);
    EXPECT_EQ(counts.Markers, 6);
    ASSERT_EQ(layer.Table.RowCount(), 6);
    ASSERT_EQ(layer.Features.size(), 6u);
    // Rows come in record order, with the dropped records leaving no gap. The size follows the
    // type: 0.5 nm for OM, 0.3 for MM, 0.2 for IM and 0.5 for anything else. The angle has one
    // decimal.
    const std::vector<QStringList> expected = {
        {"Outer marker", "KABC", "09", "OM", "", "92.5", "0.5 nm", ""},
        {"Middle marker", "", "", "MM", "", "0.0", "0.3 nm", ""},
        {"Inner marker", "", "", "IM", "", "0.0", "0.2 nm", ""},
        {"Fan marker XYZ", "", "", "BC", "XYZ", "0.0", "0.5 nm", ""},
        {"Fan marker", "", "", "", "", "0.0", "0.5 nm", ""},
        {"Outer marker", "KNONE", "", "OM", "", "0.0", "0.5 nm", ""},
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(layer.Table.Row(int(i)), expected[i]) << i;
    // Feature 5 must be the KNONE marker at 44/-79. If the dropped koff record had left its point
    // at 42/-77 behind, rows and features would no longer match by index.
    const TLatLon p = PointOf(layer, 5);
    EXPECT_NEAR(p.Latitude, 44, 1e-7);
    EXPECT_NEAR(p.Longitude, -79, 1e-7);
    EXPECT_EQ(layer.Title(), "Marker Beacons");
}

TEST(AviationNavaids, VorAndNdbRows)
{
    TNavData db;
    FillNavaids(db);
    TMapDataLayer vors;
    vors.Table.Columns = {"name", "ident", "freq", "class", "dme", "label", "symbol", "size", "detail"};
    std::int32_t count = 0;
    // The same builder serves VORs and NDBs; true selects the VOR form with class, DME, symbol,
    // size and detail. Three of the five records have a usable position.
    BuildNavaidLayer(db.DB_VORs, true, vors, count);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(vors.Table.RowCount(), 3);
    ASSERT_EQ(vors.Features.size(), 3u);
    // The detail is ident(class+DME), frequency and name joined by blanks. Empty parts keep their
    // blanks: DEF has two before its name, and GHI ends in one. The size follows the class, 4.0 nm
    // for H and 2.5 nm for L.
    EXPECT_EQ(vors.Table.Row(0), QStringList({"SOMEWHERE", "ABC", "113.10", "H", "yes", "ABC 113.10",
                                               "aviation:vordme", "4.0 nm", "ABC(H+DME) 113.10 SOMEWHERE"}));
    // Lower-case h is high altitude; no frequency gives the bare ident label.
    EXPECT_EQ(vors.Table.Row(1), QStringList({"Low One", "DEF", "", "h", "", "DEF", "aviation:vor", "4.0 nm",
                                               "DEF(h)  Low One"}));
    // A blank DME attribute is no DME.
    EXPECT_EQ(vors.Table.Row(2), QStringList({"", "GHI", "117.00", "L", "", "GHI 117.00", "aviation:vor",
                                               "2.5 nm", "GHI(L) 117.00 "}));
    const TLatLon p = PointOf(vors, 2);
    EXPECT_NEAR(p.Latitude, -33.5, 1e-7);
    EXPECT_NEAR(p.Longitude, 151.25, 1e-7);
    EXPECT_EQ(vors.Title(), "VORs");

    TMapDataLayer ndbs;
    ndbs.Table.Columns = {"name", "ident", "freq", "label"};
    count = 5; // the builder adds to the count
    BuildNavaidLayer(db.DB_NDBs, false, ndbs, count);
    // Started at 5 and raised by the two usable NDBs to 7; the record at 0/0 adds nothing.
    EXPECT_EQ(count, 7);
    ASSERT_EQ(ndbs.Table.RowCount(), 2);
    EXPECT_EQ(ndbs.Table.Row(0), QStringList({"Abby", "AB", "350", "AB 350"}));
    EXPECT_EQ(ndbs.Table.Row(1), QStringList({"", "CD", "", "CD"}));
    EXPECT_EQ(ndbs.Title(), "NDBs");
}

TEST(AviationNavaids, DmeRows)
{
    TNavData db;
    FillNavaids(db);
    TMapDataLayer layer;
    layer.Table.Columns = {"name",         "ident", "kind",   "channel", "freq",
                           "elevation_ft", "label", "symbol", "detail"};
    TAviationMapDataCounts counts;
    BuildDmeLayer(db, layer, counts);
    // Three of four records: DM3 has "x" as its latitude and is left out.
    EXPECT_EQ(counts.DMEs, 3);
    ASSERT_EQ(layer.Table.RowCount(), 3);
    EXPECT_EQ(layer.Table.Row(0), QStringList({"Base", "TCN", "TACAN", "109X", "116.20", "350", "TCN 109X",
                                                "aviation:tacan", "TCN(TACAN) 109X 116.20 Base"}));
    // Without a channel: labelled with the frequency; the double blank left by
    // the empty channel becomes one.
    EXPECT_EQ(layer.Table.Row(1), QStringList({"Town", "DM1", "DME", "", "112.00", "", "DM1 112.00",
                                                "aviation:dme", "DM1(DME) 112.00 Town"}));
    // Neither channel nor frequency: the single pass leaves two of three blanks.
    EXPECT_EQ(layer.Table.Row(2),
              QStringList({"Bare", "DM2", "DME", "", "", "", "DM2", "aviation:dme", "DM2(DME)  Bare"}));
    EXPECT_EQ(layer.Title(), "DMEs and TACANs");
}

TEST(AviationNavaids, FixRowsKeepRepeatedIdentifiers)
{
    TNavData db;
    FillNavaids(db);
    TMapDataLayer layer;
    layer.Table.Columns = {"name"};
    TAviationMapDataCounts counts;
    // A value that must disappear: this builder sets the count, whereas the one for VORs and NDBs
    // adds to it.
    counts.Fixes = 99;
    BuildFixLayer(db, layer, counts);
    EXPECT_EQ(counts.Fixes, 3);
    // The order of the list is kept and the blanks around BRAVO are gone. NOWHERE and FAR have no
    // usable position.
    EXPECT_EQ(Column(layer, "name"), QStringList({"ALPHA", "ALPHA", "BRAVO"}));
    ASSERT_EQ(layer.Features.size(), 3u);
    // The first ALPHA must have its own latitude and the second its own longitude, so the two are
    // not merged at one place.
    EXPECT_NEAR(PointOf(layer, 0).Latitude, 10, 1e-7);
    EXPECT_NEAR(PointOf(layer, 1).Longitude, -20, 1e-7);
    EXPECT_EQ(layer.Title(), "Fixes");
}

TEST(AviationNavaids, SettingsValues)
{
    // Returns the value of the first setting with this exact name. The marker text "<missing>"
    // tells an absent setting from one with an empty value.
    auto value = [](const std::vector<TAviationSetting>& ASettings, const char* AName) {
        for (const TAviationSetting& s : ASettings)
            if (s.Name == QLatin1String(AName))
                return s.Value;
        return QStringLiteral("<missing>");
    };
    EXPECT_EQ(value(MarkerLayerSettings(), "parent-layer"), "airports");
    // The sizes pin the number of settings in each layer, so adding or removing one means changing
    // the number here too.
    EXPECT_EQ(MarkerLayerSettings().size(), 12u);
    EXPECT_EQ(VorLayerSettings().size(), 26u);
    EXPECT_EQ(value(VorLayerSettings(), "label-zoom-from"), "12.14");
    // The name with its "detail." prefix is a setting of its own, apart from the plain
    // label-zoom-from checked above.
    EXPECT_EQ(value(VorLayerSettings(), "detail.label-zoom-from"), "20.64");
    EXPECT_EQ(DmeLayerSettings().size(), 21u);
    EXPECT_EQ(value(DmeLayerSettings(), "label-zoom-to"), "20.64");
    EXPECT_EQ(NdbLayerSettings().size(), 19u);
    EXPECT_EQ(value(NdbLayerSettings(), "symbol-size"), "0.4 nm");
    EXPECT_EQ(value(NdbLayerSettings(), "label-zoom-from"), "15.24");
    EXPECT_EQ(value(NdbLayerSettings(), "detail.label-zoom-from"), "25.56");
    EXPECT_EQ(FixLayerSettings().size(), 11u);
    EXPECT_EQ(value(FixLayerSettings(), "symbol-size"), "160 m");
    EXPECT_EQ(value(FixLayerSettings(), "label-zoom-from"), "23.74");
    // Fixes must not have a label-column setting; their table has just the name column.
    EXPECT_EQ(value(FixLayerSettings(), "label-column"), "<missing>");
}

TEST(AviationNavaids, WrittenReadBackAndStyled)
{
    TNavData db;
    FillNavaids(db);
    const QString fn = QDir(testsupport::TempFolder()).filePath("aviation.mapdata");
    TAviationMapDataCounts counts;
    WriteAviationMapData(db, fn, counts, NavaidMask);
    EXPECT_EQ(counts.Markers, 6);
    EXPECT_EQ(counts.VORs, 3);
    EXPECT_EQ(counts.DMEs, 3);
    EXPECT_EQ(counts.NDBs, 2);
    EXPECT_EQ(counts.Fixes, 3);
    // The text has its own order, with the VORs first and the markers last, although the markers
    // are the first layer in the file.
    EXPECT_EQ(AviationCountsText(counts), "3 VORs, 3 DMEs and TACANs, 2 NDBs, 3 fixes, 6 marker beacons");

    const TMapDataFile file = ReadMapDataFile(fn);
    EXPECT_TRUE(file.Warnings.isEmpty()) << file.Warnings.join("; ").toStdString();
    // Must stop the test on failure, because the loop below indexes all five layers.
    ASSERT_EQ(file.Layers.size(), 5u);
    const char* titles[] = {"Marker Beacons", "VORs", "DMEs and TACANs", "NDBs", "Fixes"};
    const size_t rows[] = {6, 3, 3, 2, 3};
    for (int i = 0; i < 5; ++i) {
        const TMapDataLayer& layer = file.Layers[i];
        // Works only while the five layer constants are consecutive, start at alMarkers and match
        // the order in the file. Inserting a layer between them breaks this loop and the two
        // arrays above.
        EXPECT_EQ(layer.Folder, AviationLayerNames[alMarkers + i]);
        EXPECT_EQ(layer.Title(), titles[i]);
        EXPECT_EQ(layer.Metadata.First(dcSource), "The navigation database of Halvex");
        EXPECT_EQ(layer.Table.RowCount(), rows[i]) << i;
        // Equal numbers of features and rows show that each row got its geometry back.
        EXPECT_EQ(layer.Features.size(), rows[i]) << i;
        EXPECT_TRUE(layer.Warnings.isEmpty())
            << layer.Folder.toStdString() << ": " << layer.Warnings.join("; ").toStdString();
        QStringList warnings;
        // Called for its warnings only; the style is not used. The column list goes in as well, so
        // settings are checked together with the table that they belong to.
        MapStyleOfSettings(layer.Metadata, layer.Table.Columns, warnings);
        EXPECT_TRUE(warnings.isEmpty())
            << layer.Folder.toStdString() << ": " << warnings.join("; ").toStdString();
    }
    const TMapDataLayer& vors = LayerOf(file, "vors");
    EXPECT_EQ(vors.Table.Columns,
              QStringList({"name", "ident", "freq", "class", "dme", "label", "symbol", "size", "detail"}));
    EXPECT_EQ(Cell(vors, 0, "detail"), "ABC(H+DME) 113.10 SOMEWHERE");
    EXPECT_EQ(Cell(vors, 0, "symbol"), "aviation:vordme");
    const TMapDataLayer& markers = LayerOf(file, "markers");
    EXPECT_EQ(markers.Table.Columns,
              QStringList({"name", "parent", "runway", "kind", "ident", "angle", "size", "label"}));
    EXPECT_EQ(Column(markers, "size").first(), "0.5 nm");
    EXPECT_EQ(Column(LayerOf(file, "fixes"), "name"), QStringList({"ALPHA", "ALPHA", "BRAVO"}));
    EXPECT_EQ(Column(LayerOf(file, "dmes"), "elevation_ft").first(), "350");
    EXPECT_EQ(LayerOf(file, "ndbs").Table.Columns, QStringList({"name", "ident", "freq", "label"}));
    const TLatLon p = PointOf(LayerOf(file, "ndbs"), 1);
    EXPECT_NEAR(p.Latitude, 51, 1e-7);
    EXPECT_NEAR(p.Longitude, 9, 1e-7);
}

TEST(AviationNavaids, OnlyMaskedLayersAreFilled)
{
    TNavData db;
    FillNavaids(db);
    TAviationMapDataCounts counts;
    const TMapDataFile file = BuildAviationMapData(db, AviationLayerBit(alFixes), counts);
    EXPECT_EQ(counts.Fixes, 3);
    EXPECT_EQ(counts.VORs, 0);
    EXPECT_EQ(counts.Markers, 0);
    // A layer outside the mask is absent from the file, not present without rows. The summary
    // likewise names the fixes alone.
    ASSERT_EQ(file.Layers.size(), 1u);
    EXPECT_EQ(file.Layers[0].Folder, "fixes");
    EXPECT_EQ(AviationCountsText(counts), "3 fixes");

    // An empty database gives the layers with no rows.
    TNavData empty;
    // The counts still hold 3 fixes from the build above. The zeros expected below show that a
    // build does not add to what it finds there.
    const TMapDataFile none = BuildAviationMapData(empty, NavaidMask, counts);
    ASSERT_EQ(none.Layers.size(), 5u);
    for (const TMapDataLayer& layer : none.Layers) {
        EXPECT_TRUE(layer.Table.RowCount() == 0) << layer.Folder.toStdString();
        // Even without rows a layer carries its map settings.
        EXPECT_FALSE(layer.Metadata.Map.empty()) << layer.Folder.toStdString();
    }
    EXPECT_EQ(AviationCountsText(counts), "0 VORs, 0 DMEs and TACANs, 0 NDBs, 0 fixes, 0 marker beacons");
}
