// The navigation database's record lists, runway-end pairing, airport
// additions, clearing and the small routines on records.
#include <gtest/gtest.h>

#include <type_traits>

#include "common/TestSupport.h"
#include "foundation/UInvariantNumbers.h"
#include "navdb/UNavData.h"
#include "tests/navdb/NavDataRecords.h"

using navdbtest::Append;
using navdbtest::Record;

namespace {

// Leaves out RwyName and TrueHeading on purpose: filling in the name and, on request, the heading
// is the work of AddRunwayEnd that the tests check.
INodePtr RunwayEnd(const char* AnID, const char* ANo, const char* AOrd, const char* ALat, const char* ALon)
{
    return Record("Runway", {{"ID", AnID}, {"RwyNo", ANo}, {"RwyOrd", AOrd}, {"Lat", ALat}, {"Lon", ALon}});
}

// The partner is kept as a raw pointer in the node's data field, which does not keep the other end
// alive. The cast holds only for runway ends, where that field is an INode pointer or null.
INode* Partner(const INodePtr& AEnd)
{
    return static_cast<INode*>(AEnd->GetData());
}

// TrueHeading is text with a decimal point whatever the locale, so it is read with the matching
// invariant conversion.
double HeadingOf(const INodePtr& AEnd)
{
    return StrToFloatInv(AEnd->GetAttr("TrueHeading"));
}

class RunwayPairing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ends are paired through the airport with their ID, so this record must exist before any
        // end is added. The ends then become children of this node.
        Append(db.DB_Airports, Record("Airport", {{"ID", "KABC"}, {"Lat", "40.0"}, {"Lon", "-80.0"}}));
    }
    TNavData db;
};

} // namespace

TEST(NavData, StartsWithNineEmptyLists)
{
    TNavData db;
    // The table ties each public list to its node name, so two lists swapped in the constructor
    // would be noticed.
    const std::pair<INodePtr, const char*> lists[] = {
        {db.DB_Airports, "AirportList"}, {db.DB_Runways, "RunwayList"}, {db.DB_VORs, "VORList"},
        {db.DB_NDBs, "NDBList"},         {db.DB_FIXes, "FIXList"},      {db.DB_DMEs, "DMEList"},
        {db.DB_Markers, "MarkerList"},   {db.DB_Airways, "AirwayList"}, {db.DB_Alerts, "AlertList"},
    };
    for (const auto& [list, name] : lists) {
        ASSERT_TRUE(list);
        EXPECT_EQ(list->GetNodeName(), QString::fromLatin1(name));
        EXPECT_EQ(list->GetNodeList()->GetCount(), 0) << name;
    }
    EXPECT_TRUE(db.FileName().isEmpty());
    EXPECT_EQ(db.DatabaseIndex(), 0);
    EXPECT_EQ(db.Procedures().Count(), 0);
}

TEST(NavData, ReciprocalRunwayNames)
{
    struct Case
    {
        const char* No;
        const char* Ord;
        const char* Expected;
    };
    // The number moves by 18 and is padded to two digits: 09 gives 27, 27 gives 09, 54 gives 36. L
    // and R change places in either case, C stays, "Right" counts as R, and W is dropped. A number
    // that is empty, negative or not numeric gives an empty name, while 00 gives 18 and a leading
    // blank is accepted.
    const Case cases[] = {
        {"09", "L", "27R"}, {"27", "R", "09L"}, {"18", "", "36"}, {"36", "C", "18C"}, {"9", "l", "27R"},
        {"X1", "L", ""},    {"", "", ""},       {"-4", "", ""},   {"00", "", "18"},   {"01", "Right", "19L"},
        {"04", "W", "22"},  {"54", "", "36"},   {" 7", "", "25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReciprocalRunwayName(QString::fromLatin1(c.No), QString::fromLatin1(c.Ord)),
                  QString::fromLatin1(c.Expected))
            << c.No << " " << c.Ord;
}

TEST_F(RunwayPairing, PairsTheEndsOfARunwayAndComputesHeadings)
{
    // Close to the equator, two points of equal latitude lie almost exactly east and west of each
    // other. At 40 degrees north the same 0.02 degrees of longitude would turn the heading by
    // about 0.006 degrees, more than the tolerance of 0.001 allows.
    const INodePtr first = RunwayEnd("KABC", "09", "", "0.0001", "10.0");
    // The airport ID is in lower case here, so pairing has to ignore case when it looks up the
    // airport.
    const INodePtr second = RunwayEnd("kabc", "27", "", "0.0001", "10.02");
    db.AddRunwayEnd(first, true);
    EXPECT_EQ(first->GetAttr("RwyName"), "09");
    // The first end has nothing to pair with yet. Partner and heading come when the second end is
    // added, and that call changes both nodes.
    EXPECT_EQ(Partner(first), nullptr);
    EXPECT_TRUE(first->GetAttr("TrueHeading").isEmpty());

    db.AddRunwayEnd(second, true);
    EXPECT_EQ(Partner(first), second.get());
    EXPECT_EQ(Partner(second), first.get());
    // From the 27 end towards the 09 end is west; the 09 end gets east.
    EXPECT_NEAR(HeadingOf(second), 270.0, 1e-3);
    EXPECT_NEAR(HeadingOf(first), 90.0, 1e-3);
    EXPECT_NEAR(HeadingOf(first), HeadingOf(second) - 180, 1e-9);
    // Stored as general text with a point, as read back exactly.
    EXPECT_EQ(second->GetAttr("TrueHeading"),
              FloatToStrInv(LatLonAzimuth(GetNodeLatLon(second), GetNodeLatLon(first))));

    const INodePtr airport = db.FindAirport(QStringLiteral("KABC"));
    ASSERT_EQ(airport->GetNodeList()->GetCount(), 2);
    // The airport and DB_Runways hold the same node, not copies, so a change made through one is
    // seen through the other.
    EXPECT_EQ(airport->GetNodeList()->GetItem(0), first);
    EXPECT_EQ(db.DB_Runways->GetNodeList()->GetCount(), 2);
}

TEST_F(RunwayPairing, OppositeHeadingWrapsBelow360)
{
    // The second end looks south-south-west (about 200 degrees): the first end
    // gets about 20, overwriting the value it had.
    const INodePtr first = RunwayEnd("KABC", "02", "R", "40.0", "-80.0");
    // An old heading on the first end does not block the computation; it is the second end's
    // heading that decides.
    first->SetAttr("TrueHeading", QStringLiteral("123"));
    // This end lies to the north-north-east of the first, 0.02 degrees of latitude up and 0.009 of
    // longitude east, so looking back gives roughly 199 degrees.
    const INodePtr second = RunwayEnd("KABC", "20", "L", "40.02", "-79.991");
    db.AddRunwayEnd(first, true);
    db.AddRunwayEnd(second, true);
    const double h = HeadingOf(second);
    EXPECT_GT(h, 180.0);
    EXPECT_LT(h, 360.0);
    // The first heading is the second one minus 180. An azimuth measured separately from the first
    // end would differ by about 0.006 degrees, far more than this tolerance.
    EXPECT_NEAR(HeadingOf(first), h - 180, 1e-9);
    EXPECT_NEAR(HeadingOf(first), 20.0, 5.0);
}

TEST_F(RunwayPairing, KeepsGivenHeadingsAndComputesOnlyWhenAsked)
{
    // The second end has its own heading: nothing is computed, and the first
    // stays without one.
    const INodePtr a = RunwayEnd("KABC", "18", "", "40.0", "-80.0");
    const INodePtr b = RunwayEnd("KABC", "36", "", "39.98", "-80.0");
    // Set before the end is added, because AddRunwayEnd looks at the heading at the moment it
    // pairs.
    b->SetAttr("TrueHeading", QStringLiteral("359.5"));
    db.AddRunwayEnd(a, true);
    db.AddRunwayEnd(b, true);
    // A given heading stops the computation, not the pairing.
    EXPECT_EQ(Partner(a), b.get());
    EXPECT_TRUE(a->GetAttr("TrueHeading").isEmpty());
    EXPECT_EQ(b->GetAttr("TrueHeading"), "359.5");

    // An import pairs without computing.
    const INodePtr c = RunwayEnd("KABC", "04", "", "40.0", "-80.0");
    const INodePtr d = RunwayEnd("KABC", "22", "", "40.01", "-79.99");
    db.AddRunwayEnd(c, false);
    db.AddRunwayEnd(d, false);
    EXPECT_EQ(Partner(d), c.get());
    EXPECT_TRUE(c->GetAttr("TrueHeading").isEmpty());
    EXPECT_TRUE(d->GetAttr("TrueHeading").isEmpty());
}

TEST_F(RunwayPairing, EndWithoutPositionGetsNoComputedHeading)
{
    const INodePtr a = RunwayEnd("KABC", "09", "", "40.0", "-80.0");
    // "bad" reads as 0, so this end is at 0/0 and counts as having no position. The names still
    // match and the ends are paired, but a heading towards 0/0 would be meaningless, so neither
    // end gets one.
    const INodePtr b = RunwayEnd("KABC", "27", "", "0", "bad");
    db.AddRunwayEnd(a, true);
    db.AddRunwayEnd(b, true);
    EXPECT_EQ(Partner(a), b.get());
    EXPECT_TRUE(a->GetAttr("TrueHeading").isEmpty());
    EXPECT_TRUE(b->GetAttr("TrueHeading").isEmpty());
}

TEST_F(RunwayPairing, MatchesParallelRunwaysByLetterIgnoringCase)
{
    const INodePtr l09 = RunwayEnd("KABC", "09", "L", "40.0", "-80.0");
    const INodePtr r09 = RunwayEnd("KABC", "09", "R", "39.99", "-80.0");
    const INodePtr r27 = RunwayEnd("KABC", "27", "r", "40.0", "-79.98");
    // A name that is already set is also compared without regard to case: 09L looks for 27R and
    // has to find "27r".
    r27->SetAttr("RwyName", QStringLiteral("27r")); // as an importer spelled it
    const INodePtr l27 = RunwayEnd("KABC", "27", "L", "39.99", "-79.98");
    // Both 09 ends are present before the first 27 end arrives, so the letter has to choose
    // between them. Pairing by number alone could join 27R to 09R.
    for (const INodePtr& end : {l09, r09, r27, l27})
        db.AddRunwayEnd(end, true);
    EXPECT_EQ(Partner(l09), r27.get());
    EXPECT_EQ(Partner(r27), l09.get());
    EXPECT_EQ(Partner(r09), l27.get());
    EXPECT_EQ(Partner(l27), r09.get());
}

TEST_F(RunwayPairing, UnknownAirportOrNumberLeavesTheEndUnpaired)
{
    // The names 09 and 27 would match each other, but no airport record has the ID KZZZ, so there
    // is no common parent through which to find the partner.
    const INodePtr orphan = RunwayEnd("KZZZ", "09", "", "40.0", "-80.0");
    const INodePtr orphan27 = RunwayEnd("KZZZ", "27", "", "40.0", "-79.98");
    db.AddRunwayEnd(orphan, true);
    db.AddRunwayEnd(orphan27, true);
    EXPECT_EQ(Partner(orphan), nullptr);
    EXPECT_EQ(Partner(orphan27), nullptr);
    // Ends without an airport are still kept in the runway list; they are missing just from the
    // airport's children.
    EXPECT_EQ(db.DB_Runways->GetNodeList()->GetCount(), 2);
    EXPECT_EQ(db.FindAirport(QStringLiteral("KABC"))->GetNodeList()->GetCount(), 0);

    // An end without a number has the empty reciprocal name: it never pairs
    // with itself, only with another end whose name is empty.
    const INodePtr blank1 = RunwayEnd("KABC", "", "", "40.0", "-80.0");
    db.AddRunwayEnd(blank1, true);
    EXPECT_EQ(Partner(blank1), nullptr);
    const INodePtr blank2 = RunwayEnd("KABC", "", "", "40.01", "-80.0");
    db.AddRunwayEnd(blank2, true);
    EXPECT_EQ(Partner(blank2), blank1.get());
    EXPECT_EQ(Partner(blank1), blank2.get());
    db.AddRunwayEnd(nullptr, true);
    // The two orphans and the two blank ends make 4; the null end added nothing.
    EXPECT_EQ(db.DB_Runways->GetNodeList()->GetCount(), 4);
}

TEST(NavData, AddAirportKeepsTheListSortedByOrdinalID)
{
    TNavData db;
    // Added out of order, so AddAirport has to sort them. FindAirport searches by halving and
    // depends on that order.
    for (const char* id : {"EGLL", "AB12", "KJFK"})
        EXPECT_TRUE(db.AddAirport(Record("Airport", {{"ID", id}})));
    // "AB1" sorts before "AB12" (a comparison of whole lines would not).
    EXPECT_TRUE(db.AddAirport(Record("Airport", {{"ID", " ab1 "}, {"Name", "New"}})));
    EXPECT_TRUE(db.AddAirport(Record("Airport", {{"ID", "EDDF"}})));
    QStringList ids;
    for (int i = 0; i < db.DB_Airports->GetNodeList()->GetCount(); ++i)
        ids << db.DB_Airports->GetNodeList()->GetItem(i)->GetAttr("ID");
    EXPECT_EQ(ids, (QStringList{"AB1", "AB12", "EDDF", "EGLL", "KJFK"}));
    EXPECT_EQ(db.FindAirport(QStringLiteral("ab1"))->GetAttr("Name"), "New");

    // The same ID in another case, an empty ID or no node adds nothing.
    EXPECT_FALSE(db.AddAirport(Record("Airport", {{"ID", "egll"}})));
    // Blanks are trimmed first, so this ID counts as empty.
    EXPECT_FALSE(db.AddAirport(Record("Airport", {{"ID", "  "}})));
    EXPECT_FALSE(db.AddAirport(nullptr));
    EXPECT_EQ(db.DB_Airports->GetNodeList()->GetCount(), 5);
}

TEST(NavData, AddAirportKeepsTheOrderOfEqualIDs)
{
    TNavData db;
    // Appended directly, because AddAirport would refuse the second DUP1. The name records the
    // original position of each one.
    for (int i = 0; i < 40; ++i)
        Append(db.DB_Airports, Record("Airport", {{"ID", "DUP1"}, {"Name", qPrintable(QString::number(i))}}));
    // AAAA goes to the front, so each DUP1 moves up by one place, which the i + 1 below allows
    // for. If the insertion reordered equal IDs, FindAirport would answer with a different record.
    ASSERT_TRUE(db.AddAirport(Record("Airport", {{"ID", "AAAA"}})));
    const INodeCollectionPtr list = db.DB_Airports->GetNodeList();
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(list->GetItem(i + 1)->GetAttr("Name"), QString::number(i));
    EXPECT_EQ(db.FindAirport(QStringLiteral("DUP1"))->GetAttr("Name"), "0");
}

TEST(NavData, ClearAllDataKeepsFileNamePageAndAlerts)
{
    TNavData db;
    db.SetFileName(QStringLiteral("/tmp/some.navdb.zip"));
    db.SetDatabaseIndex(3);
    Append(db.DB_Airports, Record("Airport", {{"ID", "KABC"}}));
    // These pointers keep both ends alive after the lists are cleared, so their partner fields can
    // still be read at the end of the test.
    const INodePtr a = RunwayEnd("KABC", "09", "", "40.0", "-80.0");
    const INodePtr b = RunwayEnd("KABC", "27", "", "40.0", "-79.98");
    db.AddRunwayEnd(a, true);
    db.AddRunwayEnd(b, true);
    // Airports and runways already have records, so this puts one in each remaining list that the
    // clearing has to empty. Alerts are filled separately because they must survive.
    for (const INodePtr& list :
         {db.DB_VORs, db.DB_NDBs, db.DB_FIXes, db.DB_DMEs, db.DB_Markers, db.DB_Airways})
        list->GetNodeList()->AddNew(QStringLiteral("Rec"), ntElement);
    Append(db.DB_Alerts, Record("Alert", {{"Type", "0"}, {"Minutes", "20"}}));
    TProcedureLeg leg;
    leg.Airport = QStringLiteral("KABC");
    leg.Ident = QStringLiteral("I09");
    db.Procedures().Add(leg);

    db.ClearAllData();
    // Eight of the nine lists; DB_Alerts is checked on its own below.
    for (const INodePtr& list : {db.DB_Airports, db.DB_Runways, db.DB_VORs, db.DB_NDBs, db.DB_FIXes,
                                 db.DB_DMEs, db.DB_Markers, db.DB_Airways})
        EXPECT_EQ(list->GetNodeList()->GetCount(), 0) << list->GetNodeName().toStdString();
    EXPECT_EQ(db.Procedures().Count(), 0);
    EXPECT_EQ(db.DB_Alerts->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(db.FileName(), "/tmp/some.navdb.zip");
    EXPECT_EQ(db.DatabaseIndex(), 3);
    // An end that outlives the lists (a search result holds it) points to no freed partner.
    EXPECT_EQ(a->GetData(), nullptr);
    EXPECT_EQ(b->GetData(), nullptr);
}

TEST(NavData, NodePositions)
{
    struct Case
    {
        const char* Lat;
        const char* Lon;
        double ExpLat, ExpLon;
    };
    // Each coordinate is read on its own, so a bad one becomes 0 without spoiling the other. A
    // decimal comma makes the whole value invalid: "12,5" gives 0, not 12. Blanks around a number
    // and exponents are accepted, while nan and inf become 0.
    const Case cases[] = {
        {"51.4775", "-0.461389", 51.4775, -0.461389},
        {"abc", "12.5", 0, 12.5},
        {"12,5", " 7 ", 0, 7},
        {"", "1e1", 0, 10},
        {"nan", "inf", 0, 0},
    };
    for (const Case& c : cases) {
        const TLatLon p = GetNodeLatLon(Record("VOR", {{"Lat", c.Lat}, {"Lon", c.Lon}}));
        EXPECT_DOUBLE_EQ(p.Latitude, c.ExpLat) << c.Lat;
        EXPECT_DOUBLE_EQ(p.Longitude, c.ExpLon) << c.Lon;
    }
    // Missing coordinates and a null node both give 0/0, the same value as a real position at that
    // point. Code that treats 0/0 as "no position" can't tell them apart.
    const TLatLon none = GetNodeLatLon(Record("FIX", {{"ID", "X"}}));
    EXPECT_TRUE(IsZeroLatLon(none));
    EXPECT_TRUE(IsZeroLatLon(GetNodeLatLon(nullptr)));
}

TEST(NavData, NodeDistancesOnTheEllipsoidAndTheSphere)
{
    const INodePtr egll = Record("Airport", {{"Lat", "51.4775"}, {"Lon", "-0.461389"}});
    const INodePtr kjfk = Record("Airport", {{"Lat", "40.639751"}, {"Lon", "-73.778925"}});
    // Checked when compiling, since a return type changed to double would alter the rounding that
    // callers see.
    static_assert(std::is_same_v<decltype(NodeDistance(egll, kjfk)), float>);
    const double ellipsoid = LatLonDistance(GetNodeLatLon(egll), GetNodeLatLon(kjfk), EarthRadiusNM);
    // Exact equality works because both sides round the same double to float once. A comparison
    // with the unrounded double would normally fail.
    EXPECT_EQ(NodeDistance(egll, kjfk), static_cast<float>(ellipsoid));
    EXPECT_NEAR(NodeDistance(egll, kjfk), 2999.0, 3.0);
    EXPECT_EQ(NodeDistance(egll, egll), 0.0f);

    // Nearness uses the sphere; the limit itself counts as within.
    const TLatLon point = MakeLatLon(51.0, -0.5);
    // The limit comes from the spherical formula. Taken from LatLonDistance, which works on the
    // ellipsoid, it would differ slightly and the checks at the edge would mean nothing.
    const double sphere = SphereDistance(GetNodeLatLon(egll), point, EarthRadiusNM);
    EXPECT_TRUE(NodeWithinDistance(egll, point, sphere));
    EXPECT_FALSE(NodeWithinDistance(egll, point, std::nextafter(sphere, 0.0)));
    EXPECT_TRUE(NodeWithinDistance(egll, GetNodeLatLon(egll), 0));
}

TEST(NavData, CompareNodeIDsIsOrdinal)
{
    // The value of the result carries no promise here; the tests look at its sign or compare it
    // with zero.
    auto cmp = [](const char* A, const char* B) {
        return CompareNodeIDs(Record("X", {{"ID", A}}), Record("X", {{"ID", B}}));
    };
    EXPECT_LT(cmp("AB1", "AB12"), 0);
    // Ordinal order goes by character code, a = 97 after Z = 90, where the sorting of a language
    // would usually put a first.
    EXPECT_GT(cmp("a", "Z"), 0);
    EXPECT_EQ(cmp("KJFK", "KJFK"), 0);
    EXPECT_LT(cmp("", "A"), 0);
    // Unlike FindAirport, this comparison sees a difference in case. That fits AddAirport, which
    // stores IDs in upper case before it sorts them in.
    EXPECT_NE(cmp("kjfk", "KJFK"), 0);
}

TEST(NavData, AlertTypesAndDescriptions)
{
    const char* names[] = {"Minute", "Clock", "Distance", "Altitude", "Unknown", "Unknown"};
    for (int t = 0; t <= 4; ++t)
        EXPECT_EQ(AlertTypeName(t), QString::fromLatin1(names[t]));
    EXPECT_EQ(AlertTypeName(-1), "Unknown");

    struct Case
    {
        navdbtest::TAttrs Attrs;
        const char* Expected;
    };
    // The type picks which attributes are read. For altitudes, MSLorAGL 1 means AGL, while 0, a
    // missing value or "x" means MSL; UpDown 1, 2 and 3 give Climbing, Descending and Always, and
    // anything else tested gives Never. A missing or non-numeric Type gives an empty text and is
    // not taken for type 0, so Minutes alone yields nothing.
    const Case cases[] = {
        {{{"Type", "0"}, {"Minutes", "20"}}, "20 min"},
        {{{"Type", "1"}, {"Clock", "1430"}}, "1430Z"},
        {{{"Type", "2"}, {"DistRem", "50"}}, "50 NM"},
        {{{"Type", "3"}, {"Alt", "5000"}, {"MSLorAGL", "1"}, {"UpDown", "2"}}, "5000ft AGL Descending"},
        {{{"Type", "3"}, {"Alt", "5000"}, {"MSLorAGL", "0"}, {"UpDown", "1"}}, "5000ft MSL Climbing"},
        {{{"Type", "3"}, {"Alt", "900"}, {"UpDown", "3"}}, "900ft MSL Always"},
        {{{"Type", "3"}, {"Alt", "900"}, {"MSLorAGL", "x"}, {"UpDown", "9"}}, "900ft MSL Never"},
        {{{"Type", "3"}, {"Alt", "900"}}, "900ft MSL Never"},
        {{{"Type", "7"}, {"Minutes", "20"}}, ""},
        {{{"Minutes", "20"}}, ""},
        {{{"Type", "zero"}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlertDescription(Record("Alert", c.Attrs)), QString::fromLatin1(c.Expected)) << c.Expected;
}
