// The airway and procedure layers of the aviation map-data file: great-circle
// legs, airways broken at fixes without a position, procedure paths cut into
// features, procedure fixes, and the layers written and read back.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>

#include "common/TestSupport.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapStyle.h"
#include "navdb/NavDataRecords.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

using namespace navdbtest;

namespace {

// Converts expected positions with MakeMapPoint, so the tests can compare stored points with ==
// and need no tolerance.
TMapPoint P(double ALat, double ALon)
{
    return MakeMapPoint(ALat, ALon);
}

// Takes the coordinates as text, as the records hold them, so that a test can pass "bad" or an
// empty string for a fix without a position.
INodePtr Fix(const char* AnID, const char* ALat, const char* ALon)
{
    return Record("Fix", {{"ID", AnID}, {"Lat", ALat}, {"Lon", ALon}});
}

// The fixes become children of the airway in the order given, and that order is the route: legs
// join neighbouring children only.
INodePtr Airway(const char* AnID, const std::vector<INodePtr>& AFixes)
{
    INodePtr airway = Record("Airway", {{"ID", AnID}});
    for (const INodePtr& fix : AFixes)
        Append(airway, fix);
    return airway;
}

constexpr auto Leg = navdbtest::ProcedureLeg;

// One slot for each layer of the aviation file, indexed by the layer constants. Layers outside the
// mask are in the array too and stay empty, which the mask tests rely on.
struct TRouteLayers
{
    std::array<TMapDataLayer, AviationLayerCount> Layers;
    TAviationMapDataCounts Counts;
};

// Runs the route builders alone, without writing a file. The mask goes into the counts as well as
// into the call.
TRouteLayers BuildRoutes(TNavData& ADb, TAviationLayerMask AMask)
{
    TRouteLayers r;
    r.Counts.Layers = AMask;
    // Names every slot, also those that the mask leaves out, before the layers are filled.
    for (int i = 0; i < AviationLayerCount; ++i)
        r.Layers[i].Folder = AviationLayerNames[i];
    FillRouteLayers(ADb, AMask, r.Layers, r.Counts);
    return r;
}

// Counts paths, not features: a feature of two paths and one of a single path give 3. The line
// counts of the procedures are compared with this number.
int PathCount(const TMapDataLayer& ALayer)
{
    int n = 0;
    for (const TMapFeature& f : ALayer.Features)
        n += int(f.Paths.size());
    return n;
}

} // namespace

TEST(AviationAirways, GreatCircleLegPoints)
{
    struct TCase
    {
        double Lat1, Lon1, Lat2, Lon2;
        size_t Points; // appended: intermediates and the end
    };
    // A leg is cut into parts of at most one degree of arc. 2.5 degrees need three parts, so two
    // intermediate points and the end are appended. Exactly one degree must stay a single part,
    // and antipodes fall back to the end alone.
    const TCase cases[] = {
        {10, 20, 10.5, 20, 1},  // 0.5 degree
        {0, 0, 0, 1, 1},        // exactly 1 degree along the equator
        {10, 20, 11, 20, 1},    // exactly 1 degree along a meridian
        {10, 20, 12.5, 20, 3},  // 2.5 degrees: two intermediate points
        {-5, 33, -5, 33, 1},    // identical positions
        {0, 179.5, 0, -178, 3}, // 2.5 degrees across the antimeridian
        {0, 0, 0, 180, 1},      // antipodes: no defined great circle
    };
    for (const TCase& c : cases) {
        std::vector<TMapPoint> points;
        // The start is not appended, so a caller that wants a complete path puts it in first.
        AddGreatCircleLeg(points, c.Lat1, c.Lon1, c.Lat2, c.Lon2);
        // Stops the test on a wrong size, so back() below is not reached with an empty list.
        ASSERT_EQ(points.size(), c.Points) << c.Lat1 << "," << c.Lon1 << " to " << c.Lat2 << "," << c.Lon2;
        EXPECT_EQ(points.back(), P(c.Lat2, c.Lon2)); // the end as given
    }

    // Intermediate points lie evenly along the great circle.
    std::vector<TMapPoint> meridian;
    AddGreatCircleLeg(meridian, 10, 20, 12.5, 20);
    // Three equal parts of 2.5/3 degrees: the points lie at about 10.8333 and 11.6667.
    EXPECT_EQ(meridian[0], P(10 + 2.5 / 3, 20));
    EXPECT_EQ(meridian[1], P(10 + 5.0 / 3, 20));
    std::vector<TMapPoint> across;
    AddGreatCircleLeg(across, 0, 179.5, 0, -178);
    // 179.5 + 0.8333 is 180.3333, which must be stored as -179.6667. The leg takes the short way
    // of 2.5 degrees across the antimeridian, not the long way round.
    EXPECT_EQ(across[0], P(0, 179.5 + 2.5 / 3 - 360)); // longitudes stay within +-180
    EXPECT_EQ(across[1], P(0, 179.5 + 5.0 / 3 - 360));
    // Off the equator the great circle bows towards the pole.
    std::vector<TMapPoint> parallel;
    // Eight degrees of longitude at 60 north are just under 4.0 degrees of arc, so four parts and
    // four points. Index 1 is therefore the middle of the leg, at longitude 4 and about 60.06
    // north, which passes the limit of 60.05.
    AddGreatCircleLeg(parallel, 60, 0, 60, 8); // 4.0 degrees of arc
    ASSERT_EQ(parallel.size(), 4u);
    EXPECT_GT(parallel[1].Lat, P(60.05, 0).Lat);
    EXPECT_EQ(parallel[1].Lon, P(0, 4).Lon);
    // Appends without clearing.
    std::vector<TMapPoint> two = {P(1, 1)};
    // A leg without length still adds its end, so the list grows from one point to two equal ones.
    AddGreatCircleLeg(two, 1, 1, 1, 1);
    EXPECT_EQ(two, (std::vector<TMapPoint>{P(1, 1), P(1, 1)}));
}

TEST(AviationAirways, RowsPathsAndBreaks)
{
    TNavData db;
    // C has no position: only A to B is drawn.
    Append(db.DB_Airways, Airway(" V16 ", {Fix("A", "40", "-75"), Fix("B", "40.5", "-75"),
                                           Fix("C", "bad", "-75"), Fix("D", "41.5", "-75")}));
    // The fix in the middle belongs to both legs, which makes two legs out of three fixes.
    Append(db.DB_Airways,
           Airway("J1", {Fix("A", "40", "-75"), Fix("B", "40.5", "-75"), Fix("C", "41", "-75")}));
    // One usable fix makes no leg. An airway without any leg gets neither a row nor a feature,
    // which also holds for the next two.
    Append(db.DB_Airways, Airway("SINGLE", {Fix("A", "40", "-75")}));
    Append(db.DB_Airways, Airway("NONE", {Fix("A", "0", "0"), Fix("B", "x", "y")}));
    Append(db.DB_Airways, Airway("EMPTY", {}));
    // Only every other fix usable: no two usable fixes are neighbours.
    Append(db.DB_Airways, Airway("GAPS", {Fix("A", "40", "-75"), Fix("X", "", ""), Fix("B", "41", "-75"),
                                          Fix("Y", "95", "-75"), Fix("C", "42", "-75")}));
    // A long leg with intermediate points, then a usable leg after the gap.
    Append(db.DB_Airways, Airway("LONG", {Fix("A", "10", "20"), Fix("B", "12.5", "20"), Fix("X", "0", "0"),
                                          Fix("C", "13", "20"), Fix("D", "13.5", "20")}));

    const TRouteLayers r = BuildRoutes(db, AviationLayerBit(alAirways));
    const TMapDataLayer& layer = r.Layers[alAirways];
    // Seven airways went in. SINGLE, NONE, EMPTY and GAPS have no leg, so V16, J1 and LONG remain,
    // in list order.
    ASSERT_EQ(layer.Table.RowCount(), 3);
    ASSERT_EQ(layer.Features.size(), 3u);
    // The blanks around " V16 " are trimmed before the label is put in brackets.
    EXPECT_EQ(layer.Table.Row(0), (QStringList{"V16", "[V16]"}));
    EXPECT_EQ(layer.Table.Row(1), (QStringList{"J1", "[J1]"}));
    EXPECT_EQ(layer.Table.Row(2), (QStringList{"LONG", "[LONG]"}));
    EXPECT_EQ(r.Counts.Airways, 3);
    // One leg of V16, two of J1 and two of LONG. A leg counts once, however many intermediate
    // points it has.
    EXPECT_EQ(r.Counts.AirwayLegs, 1 + 2 + 2);

    const TMapFeature& v16 = layer.Features[0];
    ASSERT_EQ(v16.Paths.size(), 1u);
    // B and D must not be joined across C, since that would draw a leg that the airway does not
    // have. D has no usable neighbour left and does not appear.
    EXPECT_EQ(v16.Paths[0].Points, (std::vector<TMapPoint>{P(40, -75), P(40.5, -75)}));

    const TMapFeature& j1 = layer.Features[1];
    // Each leg is a path of its own, so B is stored twice, as the end of the first path and the
    // start of the second.
    ASSERT_EQ(j1.Paths.size(), 2u);
    EXPECT_EQ(j1.Paths[0].Points, (std::vector<TMapPoint>{P(40, -75), P(40.5, -75)}));
    EXPECT_EQ(j1.Paths[1].Points, (std::vector<TMapPoint>{P(40.5, -75), P(41, -75)}));

    const TMapFeature& longer = layer.Features[2];
    ASSERT_EQ(longer.Paths.size(), 2u);
    // The start and the three points appended for 2.5 degrees make four.
    EXPECT_EQ(longer.Paths[0].Points.size(), 4u); // 2.5 degrees of arc
    EXPECT_EQ(longer.Paths[0].Points.front(), P(10, 20));
    EXPECT_EQ(longer.Paths[0].Points.back(), P(12.5, 20));
    EXPECT_EQ(longer.Paths[1].Points, (std::vector<TMapPoint>{P(13, 20), P(13.5, 20)}));
    for (const TMapFeature& f : layer.Features)
        for (const TMapPath& p : f.Paths)
            EXPECT_FALSE(p.Closed);

    // A leg between two fixes at one position is still a path of two points.
    TNavData same;
    // Both fixes are usable although the leg has no length, so the airway must not be dropped. The
    // path needs its two points to be a line.
    Append(same.DB_Airways, Airway("SAME", {Fix("A", "40", "-75"), Fix("B", "40", "-75")}));
    const TRouteLayers s = BuildRoutes(same, AviationLayerBit(alAirways));
    ASSERT_EQ(s.Layers[alAirways].Features.size(), 1u);
    EXPECT_EQ(s.Layers[alAirways].Features[0].Paths[0].Points,
              (std::vector<TMapPoint>{P(40, -75), P(40, -75)}));
}

TEST(AviationProcedures, GroupsOfPathsBecomeFeatures)
{
    TNavData db;
    FillProcedures(db.Procedures());
    const TRouteLayers r = BuildRoutes(db, AviationFullMask);

    const TMapDataLayer& dep = r.Layers[alDepartureProcedures];
    // One feature per transition and one for the common route.
    ASSERT_EQ(dep.Table.RowCount(), 3);
    ASSERT_EQ(dep.Features.size(), 3u);
    // The cells are name, airport, transition and segment. The common route has an empty
    // transition and comes after the two runway transitions.
    EXPECT_EQ(dep.Table.Row(0), (QStringList{"DEP1", "KAAA", "RW09", "route"}));
    EXPECT_EQ(dep.Table.Row(1), (QStringList{"DEP1", "KAAA", "RW27", "route"}));
    EXPECT_EQ(dep.Table.Row(2), (QStringList{"DEP1", "KAAA", "", "route"}));
    // The first point of the first path and the last point of the last path show that the paths in
    // a feature keep the order of flight.
    EXPECT_EQ(dep.Features[0].Paths[0].Points.front(), P(40.0, -75.0));
    EXPECT_EQ(dep.Features[0].Paths.back().Points.back(), P(40.2, -75.0));
    EXPECT_EQ(dep.Features[2].Paths.back().Points.back(), P(40.8, -75.0));
    // The count is of paths, so it can be larger than the three features.
    EXPECT_EQ(r.Counts.DepartureLines, PathCount(dep));

    // The approach: its transition, final and missed approach apart.
    const TMapDataLayer& app = r.Layers[alApproachProcedures];
    ASSERT_EQ(app.Table.RowCount(), 3);
    EXPECT_EQ(app.Table.Row(0), (QStringList{"ILS RWY 27", "KAAA", "ALPHA", "transition"}));
    EXPECT_EQ(app.Table.Row(1), (QStringList{"ILS RWY 27", "KAAA", "", "final"}));
    EXPECT_EQ(app.Table.Row(2), (QStringList{"ILS RWY 27", "KAAA", "", "missed"}));
    EXPECT_EQ(r.Counts.ApproachLines, PathCount(app));
    // The missed approach is the last group, so its final point shows that the group runs to its
    // end and was not cut short by the split.
    EXPECT_EQ(app.Features[2].Paths.back().Points.back(), P(40.0, -75.2));

    const TMapDataLayer& arr = r.Layers[alArrivalProcedures];
    ASSERT_EQ(arr.Table.RowCount(), 2);
    EXPECT_EQ(arr.Table.Row(0), (QStringList{"STAR1", "KAAA", "", "route"}));
    EXPECT_EQ(arr.Table.Row(1), (QStringList{"STAR2", "KBBB", "", "route"}));
    EXPECT_EQ(r.Counts.ArrivalLines, PathCount(arr));
    EXPECT_EQ(arr.Features.size(), size_t(arr.Table.RowCount()));
    for (const TMapDataLayer* layer : {&dep, &app, &arr})
        for (const TMapFeature& f : layer->Features)
            for (const TMapPath& p : f.Paths) {
                // Procedure paths are open lines, and a path of a single point would draw nothing.
                EXPECT_FALSE(p.Closed);
                EXPECT_GE(p.Points.size(), 2u);
            }

    // A fix used at two airports gives one row at each.
    const TMapDataLayer& fixes = r.Layers[alProcedureFixes];
    EXPECT_EQ(r.Counts.ProcedureFixes, int(fixes.Table.RowCount()));
    ASSERT_EQ(fixes.Features.size(), size_t(fixes.Table.RowCount()));
    int shareRows = 0;
    for (int i = 0; i < fixes.Table.RowCount(); ++i) {
        const QStringList& row = fixes.Table.Row(i);
        if (row[0] != "SHARE")
            continue;
        ++shareRows;
        // A procedure fix is one point, and both rows of SHARE have the same one.
        EXPECT_EQ(fixes.Features[i].Paths.at(0).Points, (std::vector<TMapPoint>{P(41, -75)}));
        // The procedures and altitudes in a row are those of its own airport: 9000+ belongs to
        // STAR1 at KAAA and must not appear at KBBB.
        if (row[1] == "KAAA")
            EXPECT_EQ(row, (QStringList{"SHARE", "KAAA", "STAR1", "9000+"}));
        else
            EXPECT_EQ(row, (QStringList{"SHARE", "KBBB", "STAR2", ""}));
    }
    // Without this count the loop would also pass if no row named SHARE existed.
    EXPECT_EQ(shareRows, 2);
}

TEST(AviationProcedures, SameGroupComparesIdentityNotName)
{
    // The base that the cases below vary. All five compared fields are filled in, so a change to
    // any of them is a real difference.
    TProcedurePath a;
    a.Airport = "KAAA";
    a.Ident = "I27";
    a.Name = "ILS RWY 27";
    a.Transition = "ALPHA";
    a.Kind = pkApproach;
    a.Segment = psTransition;
    TProcedurePath b = a;
    // The name is for display only: paths with equal identity stay in one feature even when their
    // names differ.
    b.Name = "other";
    EXPECT_TRUE(SameProcedureGroup(a, b));
    // Applies one change to a fresh copy of the base, so each case tests a single field and the
    // changes do not add up. True means that the changed path starts a new group.
    auto differs = [&a](auto AChange) {
        TProcedurePath c = a;
        AChange(c);
        return !SameProcedureGroup(a, c);
    };
    // Airport and transition are compared with their case: "kaaa" is not "KAAA".
    EXPECT_TRUE(differs([](TProcedurePath& p) { p.Airport = "kaaa"; }));
    EXPECT_TRUE(differs([](TProcedurePath& p) { p.Ident = "I09"; }));
    EXPECT_TRUE(differs([](TProcedurePath& p) { p.Transition = "alpha"; }));
    EXPECT_TRUE(differs([](TProcedurePath& p) { p.Kind = pkArrival; }));
    // A change of segment alone splits a group. This is what sets course dashes apart from the
    // drawn route of the same transition.
    EXPECT_TRUE(differs([](TProcedurePath& p) { p.Segment = psOpen; }));
}

TEST(AviationProcedures, OnlyTheLayersOfTheMask)
{
    TNavData db;
    FillProcedures(db.Procedures());
    // Two layers that are not neighbours, so the bits must be tested one by one and not as a
    // range.
    const TRouteLayers r =
        BuildRoutes(db, AviationLayerBit(alDepartureProcedures) | AviationLayerBit(alProcedureFixes));
    EXPECT_EQ(r.Layers[alDepartureProcedures].Table.RowCount(), 3);
    EXPECT_GT(r.Counts.DepartureLines, 0);
    EXPECT_GT(r.Counts.ProcedureFixes, 0);
    EXPECT_TRUE(r.Layers[alApproachProcedures].Table.RowCount() == 0);
    // Checked besides the table, because a feature without a row would break the match of the two
    // by index.
    EXPECT_TRUE(r.Layers[alApproachProcedures].Features.empty());
    EXPECT_TRUE(r.Layers[alArrivalProcedures].Table.RowCount() == 0);
    EXPECT_EQ(r.Counts.ApproachLines, 0);
    EXPECT_EQ(r.Counts.ArrivalLines, 0);
    EXPECT_TRUE(r.Layers[alAirways].Table.RowCount() == 0);

    // Without the fixes bit the fixes stay out; the lines are the same.
    const TRouteLayers noFixes = BuildRoutes(db, AviationLayerBit(alDepartureProcedures));
    EXPECT_TRUE(noFixes.Layers[alProcedureFixes].Table.RowCount() == 0);
    EXPECT_EQ(noFixes.Counts.ProcedureFixes, 0);
    EXPECT_EQ(noFixes.Counts.DepartureLines, r.Counts.DepartureLines);
    // Compares the features point by point: collecting the fixes must have no effect on the lines.
    EXPECT_EQ(noFixes.Layers[alDepartureProcedures].Features, r.Layers[alDepartureProcedures].Features);
}

TEST(AviationRoutesFile, WrittenReadBackAndStyledWithoutWarnings)
{
    TNavData db;
    db.AddAirport(Record("Airport", {{"ID", "KAAA"}, {"Lat", "40"}, {"Lon", "-75"}}));
    // A leg of 2.5 degrees followed by one of 0.5, so the file holds a path with intermediate
    // points as well as a plain one.
    Append(db.DB_Airways,
           Airway("V16", {Fix("A", "40", "-75"), Fix("B", "42.5", "-75"), Fix("C", "43", "-75")}));
    FillProcedures(db.Procedures());
    const QString fn = QDir(testsupport::TempFolder()).filePath("aviation.mapdata");
    TAviationMapDataCounts counts;
    // No mask is passed here, so the default one applies and must include all the route layers
    // checked below.
    WriteAviationMapData(db, fn, counts);
    const TMapDataFile file = ReadMapDataFile(fn);
    EXPECT_TRUE(file.Warnings.isEmpty()) << file.Warnings.join("; ").toStdString();

    // Layer serves as the index both for the folder name and for the directly built layers.
    struct TExpected
    {
        int Layer;
        const char* Title;
        QStringList Columns;
    };
    const TExpected expected[] = {
        {alAirways, "Airways", {"name", "label"}},
        {alApproachProcedures, "Approach Procedures", {"name", "airport", "transition", "segment"}},
        {alDepartureProcedures, "Departure Procedures", {"name", "airport", "transition", "segment"}},
        {alArrivalProcedures, "Arrival Procedures", {"name", "airport", "transition", "segment"}},
        {alProcedureFixes, "Procedure Fixes", {"name", "airport", "procedures", "altitudes"}},
    };
    // What the builders give, to compare the file with.
    const TRouteLayers built = BuildRoutes(db, AviationFullMask);
    for (const TExpected& e : expected) {
        const QString folder = AviationLayerNames[e.Layer];
        const int i = file.IndexOfLayer(folder);
        // Stops the test on a missing folder, because the index is used right after. The lookups
        // by folder name after the loop rely on these checks too.
        ASSERT_GE(i, 0) << folder.toStdString();
        const TMapDataLayer& layer = file.Layers[i];
        EXPECT_EQ(layer.Title(), e.Title);
        EXPECT_EQ(layer.Table.Columns, e.Columns);
        EXPECT_TRUE(layer.Warnings.isEmpty())
            << folder.toStdString() << ": " << layer.Warnings.join("; ").toStdString();
        EXPECT_EQ(layer.Table.Rows(), built.Layers[e.Layer].Table.Rows()) << folder.toStdString();
        // Exact equality: the file must keep the points at the full resolution of 1e-7 degree.
        EXPECT_EQ(layer.Features, built.Layers[e.Layer].Features) << folder.toStdString();
        // Two empty layers would also compare equal, so this makes sure that there was something
        // to compare.
        EXPECT_FALSE(layer.Features.empty()) << folder.toStdString();
        QStringList warnings;
        MapStyleOfSettings(layer.Metadata, layer.Table.Columns, warnings);
        EXPECT_TRUE(warnings.isEmpty()) << folder.toStdString() << ": " << warnings.join("; ").toStdString();
    }
    const TMapDataLayer& airways = file.Layers[file.IndexOfLayer(u"airways")];
    ASSERT_EQ(airways.Features.size(), 1u);
    ASSERT_EQ(airways.Features[0].Paths.size(), 2u);
    EXPECT_EQ(airways.Features[0].Paths[0].Points.size(), 4u);
    EXPECT_EQ(airways.Features[0].Paths[1].Points, (std::vector<TMapPoint>{P(42.5, -75), P(43, -75)}));

    const TMapDataLayer& approaches = file.Layers[file.IndexOfLayer(u"approach-procedures")];
    // Finds a setting read back from the file by its full name, prefix included, and returns
    // "<missing>" if there is none.
    auto setting = [](const TMapDataLayer& ALayer, const char* AName) {
        for (const TMapSetting& s : ALayer.Metadata.Map)
            if (s.Name == QLatin1String(AName))
                return s.Value;
        return QStringLiteral("<missing>");
    };
    EXPECT_EQ(setting(airways, "shown"), "no");
    EXPECT_EQ(setting(approaches, "missed.color"), "#cc3333");
    EXPECT_EQ(setting(file.Layers[file.IndexOfLayer(u"departure-procedures")], "line-color"), "#2e8b57");
    EXPECT_EQ(setting(file.Layers[file.IndexOfLayer(u"arrival-procedures")], "line-color"), "#3366cc");
    EXPECT_EQ(setting(file.Layers[file.IndexOfLayer(u"procedure-fixes")], "alt.label-place"), "south");

    EXPECT_EQ(counts.Airways, 1);
    EXPECT_EQ(counts.AirwayLegs, 2);
    // The counts of the writing must agree with those of the direct build, layer by layer.
    EXPECT_EQ(counts.ApproachLines, built.Counts.ApproachLines);
    EXPECT_EQ(counts.DepartureLines, built.Counts.DepartureLines);
    EXPECT_EQ(counts.ArrivalLines, built.Counts.ArrivalLines);
    EXPECT_EQ(counts.ProcedureFixes, built.Counts.ProcedureFixes);
    const QString summary = AviationCountsText(counts);
    // Searches for parts of the text because the summary names the other written layers too. The
    // wording stays plural for a single airway.
    EXPECT_TRUE(summary.contains("1 airways with 2 legs")) << summary.toStdString();
    EXPECT_TRUE(
        summary.contains(QStringLiteral("%1 lines of departure procedures").arg(counts.DepartureLines)))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("%1 fixes of procedures").arg(counts.ProcedureFixes)))
        << summary.toStdString();
}

TEST(AviationProcedures, CourseDashesFromARunwayEndAreAFeatureOfTheirOwn)
{
    TNavData db;
    db.AddAirport(Record("Airport", {{"ID", "KCCC"}, {"Lat", "40"}, {"Lon", "-75"}}));
    // Runway end 09 lies 0.01 degree west of the airport, so a path that started at the airport
    // position instead would be noticed.
    db.AddRunwayEnd(Record("Runway", {{"ID", "KCCC"}, {"RwyNo", "09"}, {"Lat", "40"}, {"Lon", "-75.01"}}),
                    false);
    // A VA leg ends at an altitude and not at a fix, so only its course can be drawn. The helper
    // fills in a fix position of 0/0, which the next lines take out again.
    TProcedureLeg climb = Leg("KCCC", pkDeparture, "CLMB1", "RW09", u'5', 10, "VA", "", 0, 0);
    climb.HasFix = false;
    // NoValue marks the position as absent; the 0 passed above would be an ordinary coordinate.
    climb.Lat = climb.Lon = TProcedureLeg::NoValue;
    climb.Course = climb.CourseMag = 95;
    db.Procedures().Add(climb);
    // The same airport, procedure and transition as the climb. Only the segment can put the two
    // legs into different features.
    db.Procedures().Add(Leg("KCCC", pkDeparture, "CLMB1", "RW09", u'5', 20, "DF", "DFFIX", 40.1, -74.7));
    const TRouteLayers r = BuildRoutes(db, AviationLayerBit(alDepartureProcedures));
    const TMapDataLayer& dep = r.Layers[alDepartureProcedures];
    // The dashes form the feature "open" and the leg to the fix the feature "route", in the order
    // of the legs.
    ASSERT_EQ(dep.Table.RowCount(), 2);
    EXPECT_EQ(dep.Table.Row(0), (QStringList{"CLMB1", "KCCC", "RW09", "open"}));
    EXPECT_EQ(dep.Table.Row(1), (QStringList{"CLMB1", "KCCC", "RW09", "route"}));
    // The dashes start at the runway end that the database gives.
    EXPECT_EQ(dep.Features[0].Paths.front().Points.front(), P(40, -75.01));
    EXPECT_GT(dep.Features[0].Paths.size(), 1u); // one path per dash
    EXPECT_EQ(dep.Features[1].Paths.back().Points.back(), P(40.1, -74.7));
    // Each dash is a path, so each one counts as a line of its own.
    EXPECT_EQ(r.Counts.DepartureLines, PathCount(dep));
}
