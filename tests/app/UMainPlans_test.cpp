// The plan's leg values against GeographicLib, the simulator's plan files
// byte for byte and back, and the route finder's text page.
#include "app/UMainPlans.h"

#include "common/TestSupport.h"
#include "dialogs/MMain.h"
#include "foundation/CorXML.h"
#include "foundation/CorXMLUtils.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <cmath>

using testsupport::LocaleScope;

namespace {

// Appends a waypoint and returns its node, so a caller can add further attributes to what is
// already in the plan. The position is stored as text in the default locale: 47.4647 is written
// "47,4647" under a German one. The locale must therefore be set before the plan is built.
INodePtr Point(const INodePtr& APlan, const QString& AID, double ALat, double ALon, const QString& AType = QString())
{
    const INodePtr point = APlan->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement);
    point->SetAttr(u"ID", AID);
    point->SetAttr(u"Type", AType);
    // FloatingPointShortest writes the fewest digits that read back as the same double, so no
    // rounding is added to the values compared later.
    point->SetAttr(u"Lat", QLocale().toString(ALat, 'f', QLocale::FloatingPointShortest));
    point->SetAttr(u"Lon", QLocale().toString(ALon, 'f', QLocale::FloatingPointShortest));
    return point;
}

// An empty plan: no waypoints and no attributes. The export test relies on its missing Type, and
// the failing export on its missing waypoints.
INodePtr NewPlan()
{
    return NewNode(QStringLiteral("FlightPlan"), ntElement);
}

// A leg as the reference library sees it: nautical miles, and the initial course in degrees from 0
// up to 360.
struct TGeo
{
    double Distance, Azimuth;
};

// The expected leg comes from GeographicLib on the WGS84 ellipsoid and not from the code under
// test, so an error there cannot hide in both sides of a comparison.
TGeo Geodesic(double ALat1, double ALon1, double ALat2, double ALon2)
{
    double s12 = 0, azi1 = 0, azi2 = 0;
    // Inverse takes degrees and fills in metres and the azimuths at both ends. The one at the far
    // end, azi2, is not used.
    GeographicLib::Geodesic::WGS84().Inverse(ALat1, ALon1, ALat2, ALon2, s12, azi1, azi2);
    // A nautical mile is 1852 m. The library gives western courses as negative azimuths, so -0.4
    // becomes 359.6.
    return {s12 / 1852.0, azi1 < 0 ? azi1 + 360 : azi1};
}

} // namespace

// The parameter is a locale name. The class adds nothing to its base; TEST_P needs it as the name
// of the suite.
class PlanLegs : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PlanLegs, LegValuesAreGeodesicsInTheRegionalFormat)
{
    // Set before the first waypoint is made, because the coordinates, the computed values and the
    // expected texts all have to use the same number format.
    LocaleScope locale{QLocale(QString::fromLatin1(GetParam()))};
    // Zurich, (no position), Frankfurt, New York: legs of a few hundred and
    // of over three thousand miles (thousands separator).
    const INodePtr plan = NewPlan();
    Point(plan, QStringLiteral("LSZH"), 47.4647, 8.5492);
    // Latitude and longitude both 0 count as no position, so the first leg is expected to run from
    // LSZH straight to EDDF.
    const INodePtr nowhere = Point(plan, QStringLiteral("USER"), 0, 0);
    // Old values are planted here on purpose: without them, the empty texts expected below would
    // not show that the computation clears anything.
    nowhere->SetAttr(u"Dist", QStringLiteral("999"));
    nowhere->SetAttr(u"Course", QStringLiteral("12"));
    nowhere->SetAttr(u"CumDist", QStringLiteral("5"));
    nowhere->SetAttr(u"DistRem", QStringLiteral("7"));
    Point(plan, QStringLiteral("EDDF"), 50.0333, 8.5706);
    const INodePtr last = Point(plan, QStringLiteral("KJFK"), 40.6398, -73.7789);
    // Stale values of a last waypoint that was once in the middle.
    last->SetAttr(u"Dist", QStringLiteral("123"));
    last->SetAttr(u"Course", QStringLiteral("45"));

    ComputePlanLegs(plan);

    const TGeo a = Geodesic(47.4647, 8.5492, 50.0333, 8.5706);
    const TGeo b = Geodesic(50.0333, 8.5706, 40.6398, -73.7789);
    // Expected values are rounded to whole numbers and grouped by the region's rules, as the plan
    // shows them: 3351.6 reads "3,352" in en_US and "3.352" in de_DE.
    const auto text = [](double AValue) { return Format(u"%.0n", {AValue}); };
    const INodeCollectionPtr points = plan->GetNodeList();
    // Dist and Course stand on the waypoint where a leg starts. CumDist is the way flown up to a
    // waypoint and DistRem the way still ahead of it.
    EXPECT_EQ(points->GetItem(0)->GetAttr(u"Dist"), text(a.Distance));
    EXPECT_EQ(points->GetItem(0)->GetAttr(u"Course"), text(a.Azimuth));
    // Nothing has been flown at the first waypoint, and that shows as an empty text, not as 0.
    EXPECT_EQ(points->GetItem(0)->GetAttr(u"CumDist"), u"");
    // The exact distances are added first and the sum is rounded. Legs of 10.4 and 20.4 give 31,
    // while adding their rounded values would give 30.
    EXPECT_EQ(points->GetItem(0)->GetAttr(u"DistRem"), text(a.Distance + b.Distance));
    // The point without a position is passed over, and its old values go.
    for (const char16_t* name : {u"Dist", u"Course", u"CumDist", u"DistRem"})
        EXPECT_EQ(nowhere->GetAttr(QStringView(name)), u"") << QString::fromUtf16(name).toStdString();
    // Index 2 is EDDF, since the waypoint without a position keeps its place at index 1.
    EXPECT_EQ(points->GetItem(2)->GetAttr(u"Dist"), text(b.Distance));
    EXPECT_EQ(points->GetItem(2)->GetAttr(u"Course"), text(b.Azimuth));
    // The leg that starts here is not yet counted, so this is the first leg alone.
    EXPECT_EQ(points->GetItem(2)->GetAttr(u"CumDist"), text(a.Distance));
    EXPECT_EQ(points->GetItem(2)->GetAttr(u"DistRem"), text(b.Distance));
    // The last waypoint carries the total. No leg starts there, so the planted distance and course
    // have to go, and the remaining distance is empty too.
    EXPECT_EQ(last->GetAttr(u"CumDist"), text(a.Distance + b.Distance));
    EXPECT_EQ(last->GetAttr(u"Dist"), u"");
    EXPECT_EQ(last->GetAttr(u"Course"), u"");
    EXPECT_EQ(last->GetAttr(u"DistRem"), u"");
    // The computation also resets Selected on each waypoint, including the one it passes over for
    // the distances.
    for (int i = 0; i < points->GetCount(); ++i)
        EXPECT_EQ(points->GetItem(i)->GetAttr(u"Selected"), u"0");
    // Over three thousand miles: the regional thousands separator.
    EXPECT_TRUE(last->GetAttr(u"CumDist").contains(QLocale().groupSeparator()));
}

// The two locales swap the roles of comma and point, so a number written in one format and read in
// the other would show up as a wrong value.
INSTANTIATE_TEST_SUITE_P(Locales, PlanLegs, ::testing::Values("en_US", "de_DE"));

TEST(PlanLegsEdges, ACourseJustBelowNorthShowsAs360AndOneWaypointHasNoLeg)
{
    LocaleScope locale{QLocale(QStringLiteral("en_US"))};
    // Almost due north, a little west: an initial course of about 359.6.
    const INodePtr plan = NewPlan();
    Point(plan, QStringLiteral("A"), 10, 10);
    // One degree north and 0.007 degrees west: at this latitude the westward part is about 0.0069
    // degrees of arc, which turns the course some 0.4 degrees left of north.
    Point(plan, QStringLiteral("B"), 11, 10 - 0.007);
    ComputePlanLegs(plan);
    const TGeo g = Geodesic(10, 10, 11, 10 - 0.007);
    // Checks the test's own premise. A course below 359.5 would round to 359 and the case at the
    // edge would not be reached.
    ASSERT_GT(g.Azimuth, 359.5);
    // Rounding happens after the course was brought into its range, so north from this side reads
    // 360 and not 0.
    EXPECT_EQ(plan->GetNodeList()->GetItem(0)->GetAttr(u"Course"), u"360");

    const INodePtr single = NewPlan();
    const INodePtr only = Point(single, QStringLiteral("LSZH"), 47.4647, 8.5492);
    // A leftover course, to show that a plan with a single waypoint is still processed and
    // cleaned, not returned from early.
    only->SetAttr(u"Course", QStringLiteral("90"));
    ComputePlanLegs(single);
    for (const char16_t* name : {u"Dist", u"Course", u"CumDist", u"DistRem"})
        EXPECT_EQ(only->GetAttr(QStringView(name)), u"");
    EXPECT_EQ(only->GetAttr(u"Selected"), u"0");
}

// ---- the simulator's plan files ----

namespace {

// Each waypoint covers its own cases of the export: a name outside ASCII with no altitude or
// airway, a southern position with a negative altitude, and a last airport with both altitude and
// airway.
INodePtr ZurichPlan()
{
    const INodePtr plan = NewPlan();
    Point(plan, QStringLiteral("LSZH"), 47.4582, 8.5480, QStringLiteral("Airport"))
        ->SetAttr(u"Descr", QString::fromUtf16(u"Zürich"));
    // The longitude is a whole number of degrees, which the file writes as E8° alone, without
    // minutes and seconds.
    const INodePtr user = Point(plan, QStringLiteral("0830E"), -33.9461, 8, QStringLiteral("User"));
    user->SetAttr(u"Altitude", QStringLiteral("-12"));
    user->SetAttr(u"Airway", QStringLiteral("UN850"));
    const INodePtr last = Point(plan, QStringLiteral("LFSB"), 47.59, 7.5291, QStringLiteral("Airport"));
    last->SetAttr(u"Altitude", QStringLiteral("1416"));
    last->SetAttr(u"Airway", QStringLiteral("Z55"));
    return plan;
}

} // namespace

class PlanFiles : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PlanFiles, TheSimulatorFileIsUtf8WithPointsWhateverTheLocale)
{
    LocaleScope locale{QLocale(QString::fromLatin1(GetParam()))};
    const INodePtr plan = ZurichPlan();
    // The export also changes the plan it is given: the kind it fills in is checked on the source
    // plan, not only in the file.
    const QByteArray bytes = FSXFlightPlanFileBytes(ExportToFSXFlightPlan(plan));
    // The plan's empty kind becomes IFR.
    EXPECT_EQ(plan->GetAttr(u"Type"), u"IFR");
    // Worked position: 47.4582 is 47° and 0.4582 * 60 = 27.492', and 0.492 * 60 = 29.52". The
    // degree sign is the two bytes C2 B0. A missing altitude becomes +0.00, a missing airway has
    // no element, and the description names the two ends only. Lines end in CR LF, but none
    // follows the last tag.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!-- Saved by Halvex v2.0 -->\r\n"
        "\r\n"
        "<SimBase.Document Type=\"AceXML\" version=\"1,0\">\r\n"
        "    <Descr>AceXML Document</Descr>\r\n"
        "    <FlightPlan.FlightPlan>\r\n"
        "        <Title>LSZH to LFSB</Title>\r\n"
        "        <FPType>IFR</FPType>\r\n"
        "        <DepartureID>LSZH</DepartureID>\r\n"
        "        <DepartureLLA>N47\xC2\xB0 27' 29.52\",E8\xC2\xB0 32' 52.80\",+0.00</DepartureLLA>\r\n"
        "        <DestinationID>LFSB</DestinationID>\r\n"
        "        <DestinationLLA>N47\xC2\xB0 35' 24.00\",E7\xC2\xB0 31' 44.76\",+1416.00</DestinationLLA>\r\n"
        "        <Descr>LSZH, LFSB</Descr>\r\n"
        "        <DepartureName>Z\xC3\xBCrich</DepartureName>\r\n"
        "        <AppVersion>\r\n"
        "            <AppVersionMajor>10</AppVersionMajor>\r\n"
        "            <AppVersionBuild>61472</AppVersionBuild>\r\n"
        "        </AppVersion>\r\n"
        "        <ATCWaypoint id=\"LSZH\">\r\n"
        "            <ATCWaypointType>Airport</ATCWaypointType>\r\n"
        "            <WorldPosition>N47\xC2\xB0 27' 29.52\",E8\xC2\xB0 32' 52.80\",+0.00</WorldPosition>\r\n"
        "            <ICAO>\r\n"
        "                <ICAOIdent>LSZH</ICAOIdent>\r\n"
        "            </ICAO>\r\n"
        "        </ATCWaypoint>\r\n"
        "        <ATCWaypoint id=\"0830E\">\r\n"
        "            <ATCWaypointType>User</ATCWaypointType>\r\n"
        "            <WorldPosition>S33\xC2\xB0 56' 45.96\",E8\xC2\xB0,-12.00</WorldPosition>\r\n"
        "            <ATCAirway>UN850</ATCAirway>\r\n"
        "            <ICAO>\r\n"
        "                <ICAOIdent>0830E</ICAOIdent>\r\n"
        "            </ICAO>\r\n"
        "        </ATCWaypoint>\r\n"
        "        <ATCWaypoint id=\"LFSB\">\r\n"
        "            <ATCWaypointType>Airport</ATCWaypointType>\r\n"
        "            <WorldPosition>N47\xC2\xB0 35' 24.00\",E7\xC2\xB0 31' 44.76\",+1416.00</WorldPosition>\r\n"
        "            <ATCAirway>Z55</ATCAirway>\r\n"
        "            <ICAO>\r\n"
        "                <ICAOIdent>LFSB</ICAOIdent>\r\n"
        "            </ICAO>\r\n"
        "        </ATCWaypoint>\r\n"
        "    </FlightPlan.FlightPlan>\r\n"
        "</SimBase.Document>";
    EXPECT_EQ(bytes.toStdString(), expected.toStdString());

    // Back: kinds, airways and positions to the hundredth of a second.
    const INodePtr back = ReadFSXFlightPlan(TXMLParser::LoadFromBytes(bytes, QStringLiteral("plan.pln")));
    // A document that gives no plan returns a null pointer, so the test has to stop here before
    // the nodes are used.
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetNodeList()->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const INodePtr a = plan->GetNodeList()->GetItem(i);
        const INodePtr b = back->GetNodeList()->GetItem(i);
        EXPECT_EQ(b->GetAttr(u"ID"), a->GetAttr(u"ID"));
        EXPECT_EQ(b->GetAttr(u"Type"), a->GetAttr(u"Type"));
        EXPECT_EQ(b->GetAttr(u"Airway"), a->GetAttr(u"Airway"));
        const TLatLon p = ReadNodeLatLon(a), q = ReadNodeLatLon(b);
        // The file keeps two decimals of a second, so a position can move by up to 0.005" on the
        // way. The tolerance is twice that, about 0.0000028 degrees.
        EXPECT_NEAR(q.Latitude, p.Latitude, 0.01 / 3600);
        EXPECT_NEAR(q.Longitude, p.Longitude, 0.01 / 3600);
    }
    EXPECT_EQ(back->GetAttr(u"Type"), u"IFR");
    // The source plan had no title. This one was composed from the identifiers of the first and
    // last waypoints during the export.
    EXPECT_EQ(back->GetAttr(u"Title"), u"LSZH to LFSB");
}

INSTANTIATE_TEST_SUITE_P(Locales, PlanFiles, ::testing::Values("en_US", "de_DE"));

TEST(PlanFilesRead, AnOlderFileWithCommasAndTheTwoCharacterDegreeMarkReads)
{
    LocaleScope locale{QLocale(QStringLiteral("en_US"))};
    // Written before under a decimal comma, in the ANSI code page.
    const TLatLon p = ReadFSXWorldPosition(QString::fromUtf16(u"S33\u00C2\u00B0 56' 45,96\",E8\u00C2\u00B0 33'  2,00\",+-12,00"));
    // The S turns the sign of the whole angle, not of the degrees alone: 33 + 0.93333 + 0.01277
    // gives -33.9461. The text also has a doubled sign in its altitude, which must not spoil the
    // position.
    EXPECT_NEAR(p.Latitude, -(33 + 56 / 60.0 + 45.96 / 3600), 1e-9);
    // The seconds are padded with blanks here ("  2,00"), so the reader has to skip spaces inside
    // the number's field.
    EXPECT_NEAR(p.Longitude, 8 + 33 / 60.0 + 2 / 3600.0, 1e-9);
    // A position without its longitude has none.
    const TLatLon none = ReadFSXWorldPosition(QString::fromUtf16(u"N47\u00B0 27' 29.52\""));
    // The readable latitude is dropped as well. Kept alone, it would place the point on the prime
    // meridian instead of marking it as having no position.
    EXPECT_EQ(none.Latitude, 0);
    EXPECT_EQ(none.Longitude, 0);
}

TEST(PlanFilesRead, AUserWaypointTakesItsNameAndAPlanWithoutWaypointsIsNone)
{
    // Two waypoints that differ in kind: a user point with a description and a position, and a VOR
    // with a description but no position.
    const QByteArray doc =
        "<SimBase.Document><FlightPlan.FlightPlan><Title>T</Title><CruisingAlt>9000</CruisingAlt>"
        "<RouteType>VOR</RouteType>"
        "<ATCWaypoint id=\"WP1\"><ATCWaypointType>User</ATCWaypointType><Descr>Lake</Descr>"
        "<WorldPosition>N1\xC2\xB0,E2\xC2\xB0,+0.00</WorldPosition></ATCWaypoint>"
        "<ATCWaypoint id=\"ABC\"><ATCWaypointType>VOR</ATCWaypointType><Descr>Alpha</Descr></ATCWaypoint>"
        "</FlightPlan.FlightPlan></SimBase.Document>";
    const INodePtr plan = ReadFSXFlightPlan(TXMLParser::LoadFromBytes(doc, QStringLiteral("a.pln")));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->GetAttr(u"Altitude"), u"9000");
    EXPECT_EQ(plan->GetAttr(u"RouteType"), u"VOR");
    const INodePtr user = plan->GetNodeList()->GetItem(0);
    // For a user waypoint the description replaces the identifier WP1. The VOR below keeps its
    // identifier and has the description beside it.
    EXPECT_EQ(user->GetAttr(u"ID"), u"Lake");
    EXPECT_EQ(ReadNodeLatLon(user).Latitude, 1);
    const INodePtr vor = plan->GetNodeList()->GetItem(1);
    EXPECT_EQ(vor->GetAttr(u"ID"), u"ABC");
    EXPECT_EQ(vor->GetAttr(u"Descr"), u"Alpha");
    // A missing WorldPosition still sets the attribute, as "0", so the point counts as one without
    // a position.
    EXPECT_EQ(vor->GetAttr(u"Lat"), u"0");

    // Three ways to get a null pointer: a simulator plan without waypoints, a document with
    // another root element, and the export of an empty plan. Callers have to test the result
    // before using it.
    EXPECT_FALSE(ReadFSXFlightPlan(TXMLParser::LoadFromBytes(
        "<SimBase.Document><FlightPlan.FlightPlan><Title>T</Title></FlightPlan.FlightPlan></SimBase.Document>",
        QStringLiteral("b.pln"))));
    EXPECT_FALSE(ReadFSXFlightPlan(TXMLParser::LoadFromBytes("<FlightPlan><Waypoint ID=\"A\"/></FlightPlan>",
                                                             QStringLiteral("c.fplx"))));
    EXPECT_FALSE(ExportToFSXFlightPlan(NewPlan()));
}

// A name outside ASCII comes back as it was after any number of saves and
// reopenings, and a simulator's plan reads in each encoding simulators write.
TEST(PlanFilesRead, NamesKeepTheirLettersInEveryEncoding)
{
    const QString folder = testsupport::TempFolder();
    const QString name = QString::fromUtf16(u"Z\u00DCRICH-S\u00DCD");
    INodePtr plan = ZurichPlan();
    plan->GetNodeList()->GetItem(0)->SetAttr(u"ID", name);
    const QString file = folder + QStringLiteral("/route.pln");
    // Each round saves what the round before has read. A letter encoded twice or decoded wrongly
    // would then get worse with every pass, even if one pass looked right.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SaveFileBytes(file, FSXFlightPlanFileBytes(ExportToFSXFlightPlan(plan)));
        plan = ReadFSXFlightPlan(LoadPlanFile(file));
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->GetNodeList()->GetItem(0)->GetAttr(u"ID"), name);
        EXPECT_EQ(plan->GetAttr(u"Title"), name + QStringLiteral(" to LFSB"));
    }

    // The text mixes a letter found in Western code pages (ü) with ones that are not (the arrow,
    // Ł, ź), so the ANSI case has to use character references for some of them.
    const QString title = QString::fromUtf16(u"Z\u00FCrich S\u00FCd \u2192 \u0141\u00F3d\u017A");
    const auto document = [&](const char* AEncoding) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"") + QString::fromLatin1(AEncoding) +
               QStringLiteral("\"?>\r\n<SimBase.Document><FlightPlan.FlightPlan><Title>") + title +
               QStringLiteral("</Title><ATCWaypoint id=\"LSZH\"><ATCWaypointType>Airport</ATCWaypointType>"
                              "</ATCWaypoint></FlightPlan.FlightPlan></SimBase.Document>");
    };
    // Builds the bytes by hand, so the order does not depend on the machine: Ł, U+0141, is 41 01
    // little-endian and 01 41 big-endian. The length of 1 is given for each byte because the high
    // byte of an ASCII letter is 0.
    const auto utf16 = [](const QString& AText, bool ALittle, bool AMark) {
        QByteArray bytes = AMark ? (ALittle ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2)) : QByteArray();
        for (const QChar c : AText) {
            const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
            bytes += ALittle ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
        }
        return bytes;
    };
    // The same document in each encoding. The last entry cuts everything up to the first line
    // feed, which removes the declaration and leaves the reader no hint of the encoding.
    const struct {
        const char* Name;
        QByteArray Bytes;
    } files[] = {
        {"UTF-8 declared", document("UTF-8").toUtf8()},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + document("utf-8").toUtf8()},
        {"UTF-16 little-endian with a mark", utf16(document("UTF-16"), true, true)},
        {"UTF-16 big-endian with a mark", utf16(document("UTF-16"), false, true)},
        {"UTF-16 little-endian without a mark", utf16(document("UTF-16"), true, false)},
        // Our own plans and older files: the ANSI code page with references.
        {"ANSI without a declaration", ToAnsiWithCharRefs(document("x").mid(document("x").indexOf(u'\n') + 1))},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.Name);
        // All cases overwrite the same file, so the reader can tell them apart by their content
        // alone.
        SaveFileBytes(file, f.Bytes);
        const INodePtr read = ReadFSXFlightPlan(LoadPlanFile(file));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetAttr(u"Title"), title);
    }
    // UTF-8 declared over bytes that are not UTF-8 reads them as before.
    SaveFileBytes(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SimBase.Document><FlightPlan.FlightPlan>"
                        "<Title>Z\xFCrich</Title><ATCWaypoint id=\"A\"/></FlightPlan.FlightPlan></SimBase.Document>");
    // The single byte FC cannot occur in UTF-8, so the declaration is not believed and the byte is
    // read as the ANSI letter ü.
    EXPECT_EQ(ReadFSXFlightPlan(LoadPlanFile(file))->GetAttr(u"Title"), QString::fromUtf16(u"Z\u00FCrich"));
    // A file that does not exist raises an exception, unlike a document without a plan, which
    // gives a null pointer.
    EXPECT_THROW(LoadPlanFile(folder + QStringLiteral("/none.pln")), EFileNotFoundException);
}

// ---- the route finder's text page ----

namespace {

// A table line with its fields at their columns (1-based): identifier 1,
// frequency 9, track 16, distance 19, coordinates 29, name 58.
QString TableLine(const QString& AID, const QString& AFreq, const QString& ACoords, const QString& AName)
{
    // The widths add up to the columns: 8 + 7 puts the track at 16, its 3 digits put the distance
    // at 19, 7 characters and 3 blanks put the coordinates at 29, and 28 characters and a blank
    // put the name at 58. leftJustified does not cut, so a longer field would shift all that
    // follow.
    QString line = AID.leftJustified(8, u' ') + AFreq.leftJustified(7, u' ') + QStringLiteral("123") +
                   QStringLiteral("   12.3") + QStringLiteral("   ") + ACoords.leftJustified(28, u' ') + u' ' + AName;
    return line;
}

// A page as the route finder prints it, with the route on the third line. The text before and
// after the table is there to show that it yields no waypoints.
QStringList RoutePage(const QString& ARoute, const QStringList& ATable)
{
    QStringList lines = {QStringLiteral("RouteFinder"), QStringLiteral("Cruise altitude between FL330 and FL350"),
                         ARoute, QString(), QStringLiteral("Details:"),
                         QStringLiteral("  ID      FREQ   TRK   DIST   Coords                       Name/Remarks  ")};
    lines += ATable;
    lines << QStringLiteral("Tracks are magnetic, distances are in nautical miles.") << QStringLiteral("Trailer");
    return lines;
}

// HOC is the only entry with a frequency. The name of KUDES repeats its identifier in lower case,
// and such a name is expected to give an empty description.
const QStringList Table = {
    TableLine(QStringLiteral("LSZH"), QString(), QStringLiteral("N47\u00B027'29.52\" E008\u00B032'52.80\""), QStringLiteral("ZURICH")),
    TableLine(QStringLiteral("HOC"), QStringLiteral("113.90"), QStringLiteral("N47\u00B028'00.00\" E007\u00B040'00.00\""), QStringLiteral("HOCHWALD")),
    TableLine(QStringLiteral("KUDES"), QString(), QStringLiteral("N47\u00B030'00.00\" E007\u00B030'00.00\""), QStringLiteral("kudes")),
    TableLine(QStringLiteral("LFSB"), QString(), QStringLiteral("N47\u00B035'24.00\" E007\u00B031'44.76\""), QStringLiteral("BASEL")),
};

} // namespace

class PlanText : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PlanText, TheTableGivesWaypointsAndTheRouteTheirAirways)
{
    LocaleScope locale{QLocale(QString::fromLatin1(GetParam()))};
    const INodePtr plan = NewPlan();
    // Three facilities for the four waypoints of the table.
    ParsePlanText(RoutePage(QStringLiteral("LSZH 0 [DCT], HOC 12 [UN850], KUDES"), Table), plan);
    // The complete route: one facility per waypoint.
    const INodePtr full = NewPlan();
    // The two blanks before KUDES are deliberate: the spacing after a comma may vary.
    ParsePlanText(RoutePage(QStringLiteral("LSZH 0 [DCT], HOC 12 [UN850],  KUDES 3 [Z55], LFSB"), Table), full);
    const INodeCollectionPtr points = full->GetNodeList();
    ASSERT_EQ(points->GetCount(), 4);
    EXPECT_EQ(points->GetItem(0)->GetAttr(u"Type"), u"Airport");
    EXPECT_EQ(points->GetItem(0)->GetAttr(u"Descr"), u"ZURICH");
    EXPECT_EQ(points->GetItem(0)->GetAttr(u"Airway"), u"");
    EXPECT_EQ(points->GetItem(1)->GetAttr(u"Type"), u"VOR");
    EXPECT_EQ(points->GetItem(1)->GetAttr(u"Freq"), u"113.90");
    // The route names an airway after the facility where it begins, while the plan keeps it on the
    // waypoint where it leads: "LSZH 0 [DCT], HOC" puts DCT on HOC, and the first waypoint has
    // none.
    EXPECT_EQ(points->GetItem(1)->GetAttr(u"Airway"), u"DCT");
    EXPECT_EQ(points->GetItem(2)->GetAttr(u"Type"), u"Intersection");
    EXPECT_EQ(points->GetItem(2)->GetAttr(u"Descr"), u"");
    EXPECT_EQ(points->GetItem(2)->GetAttr(u"Airway"), u"UN850");
    EXPECT_EQ(points->GetItem(3)->GetAttr(u"Airway"), u"Z55");
    EXPECT_EQ(points->GetItem(3)->GetAttr(u"Type"), u"Airport");
    const TLatLon p = ReadNodeLatLon(points->GetItem(3));
    EXPECT_NEAR(p.Latitude, 47 + 35 / 60.0 + 24 / 3600.0, 1e-9);
    EXPECT_NEAR(p.Longitude, 7 + 31 / 60.0 + 44.76 / 3600.0, 1e-9);

    // Three facilities for four waypoints: no airways, no airport defaults.
    const INodeCollectionPtr short_ = plan->GetNodeList();
    // A route that does not match the table costs only what is derived from it; the table's
    // waypoints are all kept.
    ASSERT_EQ(short_->GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(short_->GetItem(i)->GetAttr(u"Airway"), u"");
    EXPECT_EQ(short_->GetItem(0)->GetAttr(u"Type"), u"");
}

TEST_P(PlanText, FrequenciesGiveTheKindAndABlankLineEndsTheTable)
{
    LocaleScope locale{QLocale(QString::fromLatin1(GetParam()))};
    // Both limits of the VOR range are outside it: 108.00 and 118.00 give NDB, 113.90 between them
    // gives VOR. Without a frequency the line alone decides no kind.
    struct
    {
        const char* Freq;
        const char16_t* Type;
    } const cases[] = {{"113.90", u"VOR"}, {"108.00", u"NDB"}, {"118.00", u"NDB"}, {"", u""}, {"382", u"NDB"}};
    for (const auto& c : cases) {
        const INodePtr point = ParsePlanTextWaypoint(
            TableLine(QStringLiteral("ABC"), QString::fromLatin1(c.Freq), QStringLiteral("N1 E2"), QStringLiteral("Alpha")));
        ASSERT_TRUE(point);
        EXPECT_EQ(point->GetAttr(u"Type"), QString::fromUtf16(c.Type)) << c.Freq;
    }
    // The coordinates column: its two parts however far apart; without both
    // no position at all, rather than one on the equator or the meridian.
    struct
    {
        const char16_t* Coords;
        double Lat, Lon;
    } const columns[] = {
        {u"N47\u00B030' E007\u00B030'", 47.5, 7.5},
        {u"N47\u00B030'  E007\u00B030'", 47.5, 7.5},
        {u"N47\u00B030'\t \tW007\u00B030'", 47.5, -7.5},
        {u"  S47\u00B030'     E007\u00B030'", -47.5, 7.5},
        {u"N47\u00B030'", 0, 0},
        {u"", 0, 0},
    };
    for (const auto& c : columns) {
        const QString coords = QString::fromUtf16(c.Coords);
        const INodePtr point =
            ParsePlanTextWaypoint(TableLine(QStringLiteral("ABC"), QString(), coords, QStringLiteral("Alpha")));
        ASSERT_TRUE(point);
        const TLatLon p = ReadNodeLatLon(point);
        // Half a degree is exact in binary, so these values can be compared without a tolerance of
        // their own.
        EXPECT_DOUBLE_EQ(p.Latitude, c.Lat) << coords.toStdString();
        EXPECT_DOUBLE_EQ(p.Longitude, c.Lon) << coords.toStdString();
    }
    // A blank line gives no node, which is different from a line whose position is missing.
    EXPECT_FALSE(ParsePlanTextWaypoint(QStringLiteral("   ")));

    QStringList table = Table;
    // The blank line goes between HOC and KUDES, so only the two entries above it are read. The
    // route is empty here, which shows that the table is enough to give waypoints.
    table.insert(2, QString());
    const INodePtr plan = NewPlan();
    ParsePlanText(RoutePage(QString(), table), plan);
    EXPECT_EQ(plan->GetNodeList()->GetCount(), 2);

    const INodePtr garbage = NewPlan();
    // The text is shorter than the page's header and has no table. The parser must neither reach
    // past its end nor add anything to the plan.
    ParsePlanText({QStringLiteral("no"), QStringLiteral("plan here")}, garbage);
    EXPECT_EQ(garbage->GetNodeList()->GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, PlanText, ::testing::Values("en_US", "de_DE"));
