// The X-Plane import: navaids with DME pairing, ILS on runway ends, fixes,
// airway chains, the run's refusals and its all-or-nothing cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "NavImportTestSupport.h"
#include "common/AllocationWatch.h"
#include "foundation/CorZip.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataFile.h"
#include "navimport/UImportNavData.h"
#include "navimport/UImportReaders.h"

using namespace importtest;

namespace {

// Fixed notation with ten decimals: 47 becomes "47.0000000000", never an exponent, and rounding
// moves a position by at most 5e-11 degrees.
QString N(double AValue)
{
    return QString::number(AValue, 'f', 10);
}

QByteArray Header(int AVersion, const char* AMetadata = "")
{
    return "I\r\n" + QByteArray::number(AVersion) + " Version - data cycle 2401" + AMetadata + "\r\n\r\n";
}

// A database with one airport and its runway ends, each "RwyNo RwyOrd Lat Lon".
void AddAirport(TNavData& ADb, const QString& AID, const TLatLon& APos,
                const std::vector<std::tuple<QString, QString, TLatLon>>& AEnds)
{
    // The end nodes carry the airport's ID as their own and go in only after the airport itself.
    // Number and order letter are separate attributes, so 28R is passed as "28" and "R", and a
    // number may lack its leading zero.
    const INodePtr airport = NewNode("Airport", ntElement);
    airport->SetAttr(u"ID", AID);
    airport->SetAttr(u"Lat", N(APos.Latitude));
    airport->SetAttr(u"Lon", N(APos.Longitude));
    // A fatal assertion needs a function that returns void. It leaves only this helper, so a test
    // would go on without the runway ends.
    ASSERT_TRUE(ADb.AddAirport(airport));
    for (const auto& [no, ord, pos] : AEnds) {
        const INodePtr end = NewNode("Runway", ntElement);
        end->SetAttr(u"ID", AID);
        end->SetAttr(u"RwyNo", no);
        end->SetAttr(u"RwyOrd", ord);
        end->SetAttr(u"Lat", N(pos.Latitude));
        end->SetAttr(u"Lon", N(pos.Longitude));
        end->SetAttr(u"Freq", "109.90"); // from before the import: cleared
        ADb.AddRunwayEnd(end, false);
    }
}

INodePtr Child(const INodePtr& AList, int AIndex)
{
    return AList->GetNodeList()->GetItem(AIndex);
}

// Searches the airport's own children. Both parts are joined and padded before the comparison, so
// an end stored as "9" is found as "09". An unknown airport skips the loop and gives null, as does
// an unknown designator.
INodePtr FindEnd(TNavData& ADb, const QString& AAirport, const QString& ADesignator)
{
    const INodePtr airport = ADb.FindAirport(AAirport);
    for (int i = 0; airport && i < airport->GetNodeList()->GetCount(); ++i) {
        const INodePtr end = Child(airport, i);
        if (PadRunwayNumber(end->GetAttr(u"RwyNo") + end->GetAttr(u"RwyOrd")) == ADesignator)
            return end;
    }
    return nullptr;
}

// A position where the magnetic variation of today lies within 0.3 degrees
// of ADegrees east.
TLatLon WhereVariationIs(double ADegrees)
{
    // The variation changes with the date, so the place is searched for and not written down. The
    // first match on a grid of whole degrees is returned; the tolerance of 0.3 is small enough
    // that a whole-number course less the variation still rounds to one expected value.
    for (int lat = -50; lat <= 60; ++lat)
        for (int lon = -180; lon < 180; ++lon) {
            const TLatLon p = MakeLatLon(lat, lon);
            if (std::abs(MagneticVariationAt(p) - ADegrees) < 0.3)
                return p;
        }
    // A non-fatal failure, because ASSERT cannot be used in a function that returns a value. The
    // position returned below only lets the test run on to its end.
    ADD_FAILURE() << "no place of variation " << ADegrees;
    return MakeLatLon(0, 0);
}

// The IDs keep the order of the airway's children, which is the order of the chain that the tests
// compare.
QStringList Waypoints(const INodePtr& AAirway)
{
    QStringList ids;
    for (int i = 0; i < AAirway->GetNodeList()->GetCount(); ++i)
        ids.append(Child(AAirway, i)->GetAttr(u"ID"));
    return ids;
}

struct TRun
{
    // Every run gets a fresh report, so neither lines nor the Error attribute of an earlier import
    // into the same database can show up in it.
    INodePtr Report = NewReport();
    QStringList Lines() const { return ReportLines(Report); }
};

// The files are passed on in the order given. What came of the run is read from the report, the
// database and the log.
TRun Import(TNavData& ADb, const QStringList& AFiles, const IProgressIndicatorPtr& AProgress = nullptr)
{
    TRun run;
    ImportNavDataFiles(ADb, AFiles, run.Report, AProgress);
    return run;
}

} // namespace

TEST(XPlaneImport, DmesPairWithVorsWithinFiveMiles)
{
    const TLatLon vor = MakeLatLon(47.0, 8.0);
    // The limit itself still pairs: 5 NM merges and 5.1 NM does not.
    struct
    {
        double Distance;
        bool Merged;
    } cases[] = {{4, true}, {5, true}, {5.1, false}};
    for (const auto& c : cases) {
        // Bearing 0 puts the DME due north of the VOR, so lowering its latitude below always
        // shortens the distance. One step of 1e-12 degrees is about 6e-11 NM.
        TLatLon dme = LatLonDestination(vor, 0, c.Distance, EarthRadiusNM);
        // "5 NM" to the last bit: never a hair above.
        while (LatLonDistance(vor, dme, EarthRadiusNM) > c.Distance)
            dme.Latitude -= 1e-12;
        const QString folder = testsupport::TempFolder();
        // The DME is written with 17 significant digits, which read back as the very same double.
        // The ten decimals of N could round the 5 NM case to just above the limit and turn the
        // expected result around.
        const QString nav = WriteFile(
            folder, "nav.dat",
            Header(810) + "3 " + N(vor.Latitude).toLatin1() + " " + N(vor.Longitude).toLatin1() +
                " 1400 11490 130 2.0 ZUE  ZURICH EAST VOR-DME\r\n"
                "12 " + QByteArray::number(dme.Latitude, 'g', 17) + " " + QByteArray::number(dme.Longitude, 'g', 17) +
                " 1400 11490 130 0.0 ZUE  ZURICH EAST DME\r\n99\r\n");
        TNavData db;
        const TRun run = Import(db, {nav});
        ASSERT_EQ(db.DB_VORs->GetNodeList()->GetCount(), 1);
        const INodePtr v = Child(db.DB_VORs, 0);
        // A merged DME leaves only the mark "D" on the VOR and no node of its own; one too far
        // away stays in the DME list and the VOR's mark is empty.
        EXPECT_EQ(v->GetAttr(u"DME"), c.Merged ? "D" : "") << c.Distance;
        EXPECT_EQ(db.DB_DMEs->GetNodeList()->GetCount(), c.Merged ? 0 : 1) << c.Distance;
        EXPECT_EQ(v->GetAttr(u"Name"), "ZURICH EAST");
        // The file gives hundredths of a megahertz: 11490 becomes "114.90". The name has lost its
        // closing "VOR-DME", and positions are kept with six decimals.
        EXPECT_EQ(v->GetAttr(u"Freq"), "114.90");
        EXPECT_EQ(v->GetAttr(u"Class"), "H");
        EXPECT_EQ(v->GetAttr(u"Lat"), "47.000000");
        EXPECT_FALSE(run.Report->HasAttr(u"Error"));
    }
}

TEST(XPlaneImport, NavaidRecordsOfLayout1100)
{
    const QString folder = testsupport::TempFolder();
    // Records of this layout have two more fields between ID and name: in "SEA ENRT K1 SEATTLE
    // VORTAC" the name begins after K1. The record behind the closing 99 is well formed, so only
    // the end mark can keep it out.
    const QString nav = WriteFile(
        folder, "nav.dat",
        Header(1100, ", metadata NavXP1100") +
            "3  47.43538889 -122.30961111   354 11680 25   19.0 SEA  ENRT K1 SEATTLE VORTAC\r\n"
            "12 47.45 -122.31 360 11680 130 0.0 SEA ENRT K1 SEATTLE TACAN\r\n"   // beside the VOR: both
            "13 47.0 -122.0 100 11310 25 0.0 XYZ ENRT K1 LONELY DME\r\n"
            "12 47.1 -122.1 100 11320 25 0.0 NDX ENRT K1 SOME NDB-DME\r\n"
            "2  47.5 -122.0 0 362 25 0.0 AB ENRT K1 ALPHA BRAVO NDB\r\n"
            "7  47.2 -122.2 0 0 0 160.5 ---- KSEA K1 16L OM\r\n"
            "8  47.3 -122.2 0 0 0 400 ---- KSEA K1 16L MM\r\n"
            "14 47.3 -122.2 0 0 0 0 FPAP KSEA K1 16L LPV\r\n"
            "3  95 -122.0 0 11000 25 0 BAD ENRT K1 BAD VOR\r\n"
            "X  47 -122 0 0 0 0 NO ENRT K1 NO\r\n"
            "3  47 -122 0 11000\r\n"
            "99\r\n"
            "3  47 -122 0 11000 25 0 AFTER ENRT K1 AFTER END VOR\r\n");
    TNavData db;
    const TRun run = Import(db, {nav});
    // One VOR of four records with code 3: BAD has a latitude of 95, the next is too short, and
    // AFTER stands behind the end mark.
    ASSERT_EQ(db.DB_VORs->GetNodeList()->GetCount(), 1);
    const INodePtr vor = Child(db.DB_VORs, 0);
    EXPECT_EQ(vor->GetAttrList()->GetValuesText().isEmpty(), false);
    // Comparing all attributes as one text also checks their order and that there are no others.
    // The latitude 47.43538889 is rounded to 47.435389.
    EXPECT_EQ(Attrs(vor),
              "ID=\"SEA\" Type=\"VOR\" Lat=\"47.435389\" Lon=\"-122.309611\" Name=\"SEATTLE\" Freq=\"116.80\" "
              "Class=\"T\" DME=\"D\"");
    // A TACAN beside a VOR gives the VOR its "D" and still keeps a node of its own, unlike a plain
    // DME, which is merged away. The DME of an NDB is in neither place.
    ASSERT_EQ(db.DB_DMEs->GetNodeList()->GetCount(), 2);
    // The channel is worked out from the frequency: from 112.30 MHz on, channels count up from 70
    // by one for each 0.1 MHz, so 116.80 gives 70 + 45 = 115, with X for a full tenth.
    EXPECT_EQ(Attrs(Child(db.DB_DMEs, 0)),
              "ID=\"SEA\" Freq=\"116.80\" Lat=\"47.450000\" Lon=\"-122.310000\" Name=\"SEATTLE\" "
              "Type=\"TACAN\" Channel=\"115X\" Elev=\"360\"");
    EXPECT_EQ(Child(db.DB_DMEs, 1)->GetAttr(u"ID"), "XYZ");
    EXPECT_EQ(Child(db.DB_DMEs, 1)->GetAttr(u"Type"), "DME");
    // An NDB's frequency is taken as it stands, 362 to "362.00", and not divided by 100 as a VOR's
    // is.
    EXPECT_EQ(Attrs(Child(db.DB_NDBs, 0)),
              "ID=\"AB\" Type=\"NDB\" Lat=\"47.500000\" Lon=\"-122.000000\" Name=\"ALPHA BRAVO\" "
              "Freq=\"362.00\"");
    ASSERT_EQ(db.DB_Markers->GetNodeList()->GetCount(), 2);
    EXPECT_EQ(Attrs(Child(db.DB_Markers, 0)),
              "Airport=\"KSEA\" RwyName=\"16L\" Type=\"OM\" Lat=\"47.200000\" Lon=\"-122.200000\" "
              "TrueHeading=\"160.5\"");
    // The middle marker's 400 is no heading. Only that attribute is dropped; the marker itself is
    // still imported.
    EXPECT_FALSE(Child(db.DB_Markers, 1)->HasAttr(u"TrueHeading"));
    // Records that are well formed but have no place in the database are counted apart from the
    // malformed ones. The three malformed lines are 12 to 14; the one after the 99 is not counted
    // at all.
    EXPECT_EQ(run.Lines(),
              QStringList({"Info:   nav.dat: 3 lines left out as malformed (the log names them)",
                           "Info: X-Plane's navaids: 1 VORs (1 with a DME), 1 NDBs, 1 DMEs and 1 TACANs of their own "
                           "and 2 marker beacons imported",
                           "Info:   1 DMEs of NDBs left out (the database has no place for them)",
                           "Info:   1 records of FPAPs, GLS and thresholds left out (the database has no place for "
                           "them)",
                           "Info: X-Plane's ILS: 0 imported on runway ends, 0 of them with a DME"}));
    const QString log = LogText();
    EXPECT_TRUE(log.contains(nav + ", line 12 left out: a latitude or longitude that is not one: \"3  95"));
    EXPECT_TRUE(log.contains(nav + ", line 13 left out: no record code: \"X"));
    EXPECT_TRUE(log.contains(nav + ", line 14 left out: too few fields: \"3  47 -122 0 11000\""));
}

TEST(XPlaneImport, IlsGoesOntoRunwayEndsWithMagneticCourses)
{
    // The file's bearings are true and the stored courses magnetic, so the expected values depend
    // on the variation of the place: 270 at 12 east is 258, whether the variation there is 11.7 or
    // 12.3.
    const TLatLon east12 = WhereVariationIs(12);
    const TLatLon east5 = WhereVariationIs(5);
    TNavData db;
    // End 09 is stored here as "9", while the file writes both "09" and "9" for it. All three
    // spellings must lead to the same end.
    AddAirport(db, "KAAA", east12, {{"27", "", east12}, {"9", "", east12}, {"28", "R", east12}});
    AddAirport(db, "KBBB", east5, {{"36", "", east5}, {"18", "", east5}});
    // Gives latitude and longitude as the two neighbouring fields of a record.
    auto at = [](const TLatLon& P) { return N(P.Latitude).toLatin1() + " " + N(P.Longitude).toLatin1(); };
    // The fields of a glide slope record are packed: 300180.5 is an angle of 3.00 degrees followed
    // by the bearing 180.5, and 1100180.5 gives an angle of 11.00, which is refused.
    const QString nav = WriteFile(
        testsupport::TempFolder(), "nav.dat",
        Header(810) +
            "5 " + at(east12) + " 0 10990 18 100.0 ILOC KAAA 09 LOC\r\n"          // a LOC before the ILS
            "4 " + at(east12) + " 0 11010 18 270.0 IAAA KAAA 27 ILS-cat-I\r\n"
            "4 " + at(east12) + " 0 11030 18 90.0 IBBB KAAA 9 ILS-cat-I\r\n"       // takes 09 first
            "4 " + at(east12) + " 0 11050 18 360 ICCC KAAA 28R ILS-cat-I\r\n"      // no course
            "4 " + at(east12) + " 0 11070 18 10 IDDD KAAA 28R ILS-cat-I\r\n"       // end taken
            "4 " + at(east5) + " 0 11090 18 5.0 IEEE KBBB 36 ILS-cat-I\r\n"
            "4 " + at(east5) + " 0 11110 18 5.0 IFFF KZZZ 36 ILS-cat-I\r\n"        // no airport
            "4 " + at(east5) + " 0 11130 18 5.0 IGGG KBBB 04 ILS-cat-I\r\n"        // no runway end
            "6 " + at(east12) + " 0 11010 10 300180.5 IAAA KAAA 27 GS\r\n"
            "6 " + at(east12) + " 0 11010 10 1100180.5 IBBB KAAA 09 GS\r\n"        // angle 11: malformed
            "12 " + at(east12) + " 0 11010 18 0.0 IAAA KAAA 27 DME-ILS\r\n"
            "12 " + at(east12) + " 0 10990 18 0.0 ILOC KAAA 04 DME-ILS\r\n"
            "99\r\n");
    const TRun run = Import(db, {nav});
    const INodePtr e27 = FindEnd(db, "KAAA", "27");
    ASSERT_TRUE(e27);
    // The 11010 of the file replaces the 109.90 that AddAirport put there.
    EXPECT_EQ(e27->GetAttr(u"Freq"), "110.10");
    EXPECT_EQ(e27->GetAttr(u"LOC"), "258");
    EXPECT_EQ(e27->GetAttr(u"GlideSlope"), "3.00");
    EXPECT_EQ(e27->GetAttr(u"ILSDme"), "D");
    // The ILS wins although the LOC comes first in the file, so the choice cannot be made while
    // reading line by line in order. Between two ILS, as on 28R, the earlier one stays.
    const INodePtr e09 = FindEnd(db, "KAAA", "09");
    EXPECT_EQ(e09->GetAttr(u"Freq"), "110.30"); // the ILS, not the LOC before it
    // The glide slope record of this end was malformed, which costs the ILS only its angle; its
    // frequency and course are imported all the same.
    EXPECT_EQ(e09->GetAttr(u"GlideSlope"), "");
    const INodePtr e28 = FindEnd(db, "KAAA", "28R");
    // A bearing of 360 in the file counts as no course. The ILS keeps its frequency and has an
    // empty LOC.
    EXPECT_EQ(e28->GetAttr(u"Freq"), "110.50");
    EXPECT_EQ(e28->GetAttr(u"LOC"), "");
    // True 5 less a variation of about 5 is north, and north is written as "360", never "0". That
    // holds on both sides: a result of 359.8 rounds up to it and 0.2 rounds to it as well.
    EXPECT_EQ(FindEnd(db, "KBBB", "36")->GetAttr(u"LOC"), "360");
    EXPECT_EQ(FindEnd(db, "KBBB", "18")->GetAttr(u"Freq"), ""); // cleared before the import
    // The database's runway list holds the same nodes.
    EXPECT_EQ(db.DB_Runways->GetNodeList()->FindByAttr(u"Freq", u"110.10", true).get(), e27.get());

    // The first line is checked separately below. The eight localizer records add up: four
    // imported (IAAA, IBBB, ICCC, IEEE), two whose end was taken (ILOC, IDDD) and two without a
    // place in the database (IFFF, IGGG). The DME left out is that of runway 04.
    EXPECT_EQ(run.Lines().mid(1),
              QStringList({"Info: X-Plane's navaids: 0 VORs (0 with a DME), 0 NDBs, 0 DMEs and 0 TACANs of their own "
                           "and 0 marker beacons imported",
                           "Info: X-Plane's ILS: 4 imported on runway ends, 1 of them with a DME",
                           "Info:   1 DMEs of ILS left out: their runway end has no ILS of the file",
                           "Info:   2 left out: the database has not their airport (1) or runway end (1) (the log "
                           "names them)",
                           "Info:   2 localizers left out: their runway end has one (an ILS's before a LOC's, LDA's or "
                           "SDF's; the log names them)",
                           "Info:   1 imported without a course (the log names them)"}));
    EXPECT_EQ(run.Lines().first(), "Info:   nav.dat: 1 lines left out as malformed (the log names them)");
    const QString log = LogText();
    EXPECT_TRUE(log.contains(nav + ", line 7: the bearing of the localizer ICCC of KAAA 28R is not a course from 0 "
                                   "to 360; it is imported without one"));
    EXPECT_TRUE(log.contains(nav + ", line 7: the ILS ICCC of KAAA 28R is imported without a course: the file gives "
                                   "none"));
    EXPECT_TRUE(log.contains(nav + ", line 10: the ILS IFFF (111.10 MHz) of KZZZ 36 is left out: the database has no "
                                   "airport KZZZ"));
    EXPECT_TRUE(log.contains(nav + ", line 11: the ILS IGGG (111.30 MHz) of KBBB 04 is left out: the database has no "
                                   "runway end 04 at KBBB"));
    EXPECT_TRUE(log.contains(nav + ", line 4: the localizer ILOC (109.90 MHz) of KAAA 09 is left out: the runway end "
                                   "has one"));
    EXPECT_TRUE(log.contains("line 13 left out: a glide slope without an angle"));
}

TEST(XPlaneImport, AirwayLegsBecomeChains)
{
    // 640: positions on the lines.
    const QByteArray a = "AAA 10.0 10.0 ", b = "BBB 10.0 11.0 ", c = "CCC 10.0 12.0 ", d = "DDD 10.0 13.0 ";
    // These two points touch none of the four above, so a leg between them cannot join a chain of
    // the others.
    const QByteArray x = "XXX 20.0 10.0 ", y = "YYY 20.0 11.0 ";
    // Each leg is two points with their positions, then the airway's name. A hyphen joins several
    // names: the leg from BBB to AAA belongs to both LINE and SPLIT. A leg from a point to itself
    // and a name of just "-" are the two malformed lines.
    const QString awy = WriteFile(testsupport::TempFolder(), "awy.dat",
                                  Header(640, ", metadata AwyXP700") + //
                                      c + d + "1 100 200 LINE\r\n" +       //
                                      b + a + "1 100 200 LINE-SPLIT\r\n" + //
                                      c + b + "1 100 200 LINE\r\n" +       //
                                      x + y + "1 100 200 SPLIT\r\n" +      //
                                      a + b + "1 100 200 LOOP\r\n" +       //
                                      b + c + "1 100 200 LOOP\r\n" +       //
                                      c + a + "1 100 200 LOOP\r\n" +       //
                                      d + c + "2 100 200 LINE\r\n" +       // again, the other way: once
                                      a + a + "1 100 200 SELF\r\n" +       //
                                      a + b + "1 100 200 -\r\n99\r\n");
    TNavData db;
    const TRun run = Import(db, {awy});
    QStringList airways;
    for (int i = 0; i < db.DB_Airways->GetNodeList()->GetCount(); ++i) {
        const INodePtr airway = Child(db.DB_Airways, i);
        airways.append(airway->GetAttr(u"ID") + ": " + Waypoints(airway).join(' '));
    }
    // The legs of LINE come out of order and partly reversed, yet make one chain. LOOP closes, so
    // its first point is repeated at the end. The two legs of SPLIT share no point and become two
    // airways of one name. The airways come out sorted by name, not as the file first mentions
    // them.
    EXPECT_EQ(airways, QStringList({"LINE: DDD CCC BBB AAA", "LOOP: AAA BBB CCC AAA", "SPLIT: BBB AAA",
                                    "SPLIT: XXX YYY"}));
    const INodePtr line = Child(db.DB_Airways, 0);
    // Each waypoint holds the distance from the one before it, so the first has none.
    EXPECT_FALSE(Child(line, 0)->HasAttr(u"Dist"));
    EXPECT_EQ(Child(line, 1)->GetAttr(u"Dist"), "59"); // one degree of longitude at 10 N
    EXPECT_EQ(Child(line, 1)->GetAttr(u"Lat"), "10.000000");
    // Eight legs: three of LINE, three of LOOP and two of SPLIT. The leg DDD to CCC is the same
    // one as CCC to DDD, though its first number differs, and is counted only as a repeat.
    EXPECT_EQ(run.Lines(), QStringList({"Info:   awy.dat: 2 lines left out as malformed (the log names them)",
                                        "Info: X-Plane's airways: 4 airways of 3 names imported, with 8 legs",
                                        "Info:   1 legs listed again for an airway, imported once"}));
}

TEST(XPlaneImport, ModernAirwaysFindTheirPointsInTheRunsNavaidsAndFixes)
{
    const QString folder = testsupport::TempFolder();
    // The DME lies 0.6 NM from the VOR and has the same ID and region, so a leg that names VVV
    // could be resolved to either position.
    const QString nav = WriteFile(folder, "nav.dat",
                                  Header(1100) + "3 10.0 10.0 0 11000 130 0 VVV ENRT AA VOR ONE VOR\r\n"
                                                 "12 10.01 10.0 0 11000 130 0 VVV ENRT AA VOR ONE DME\r\n99\r\n");
    // The en-route FFF stands between two terminal ones, so taking simply the first or the last
    // match would give 11 or 13 and not the 12 expected below.
    const QString fix = WriteFile(folder, "fix.dat",
                                  Header(1100) + "11.0 11.0 FFF KAAA AA\r\n"
                                                 "12.0 12.0 FFF ENRT AA\r\n" // en route wins over terminal
                                                 "13.0 13.0 FFF KAAA AA\r\n"
                                                 "14.0 14.0 ZZZ ENRT BB\r\n99\r\n");
    // A leg names each end by ID, region and type instead of a position. Here 03 is looked up
    // among the navaids and 11 among the fixes. QQQ exists nowhere, and "x" is no type.
    const QString awy = WriteFile(folder, "awy.dat",
                                  Header(1100) + "VVV AA 03 FFF AA 11 N 1 100 200 J1\r\n"
                                                 "FFF AA 11 QQQ AA 11 N 1 100 200 J1\r\n"
                                                 "ZZZ BB 11 FFF AA x N 1 100 200 J1\r\n99\r\n");
    TNavData db;
    // The airways are handed in first on purpose: their points must be looked up after the fixes
    // and navaids of the run have been read, whatever the order of the files.
    const TRun run = Import(db, {awy, fix, nav});
    ASSERT_EQ(db.DB_Airways->GetNodeList()->GetCount(), 1);
    const INodePtr j1 = Child(db.DB_Airways, 0);
    EXPECT_EQ(Waypoints(j1), QStringList({"VVV", "FFF"}));
    EXPECT_EQ(Child(j1, 0)->GetAttr(u"Lat"), "10.000000"); // the VOR's place, not its DME's
    EXPECT_EQ(Child(j1, 1)->GetAttr(u"Lat"), "12.000000");
    // Preferring the en-route fix matters only to the airway legs; all four fixes, the three FFF
    // included, go into the database.
    EXPECT_EQ(db.DB_FIXes->GetNodeList()->GetCount(), 4);
    EXPECT_TRUE(run.Lines().contains("Info: X-Plane's fixes: 4 imported"));
    EXPECT_TRUE(run.Lines().contains("Info:   1 legs left out: a fix or navaid of theirs is in neither fix.dat nor "
                                     "nav.dat (the log names them)"));
    EXPECT_TRUE(LogText().contains(awy + ", line 5 left out: a fix or navaid of the leg is in neither fix.dat nor "
                                         "nav.dat (QQQ|AA|11)"));
    EXPECT_TRUE(LogText().contains(awy + ", line 6 left out: a type of a fix that is not a number"));
}

TEST(XPlaneImport, ModernAirwaysWithAnOldFixFileAreRefused)
{
    const QString folder = testsupport::TempFolder();
    const QString nav = WriteFile(folder, "nav.dat", Header(1100) + "2 1 1 0 300 25 0 NN ENRT AA N NDB\r\n99\r\n");
    // A record of this old layout has a position and an ID but no region, so the points of a
    // modern airway cannot be looked up in it.
    const QString fix = WriteFile(folder, "fix.dat", Header(600) + "1.0 1.0 FFF\r\n99\r\n");
    const QString awy = WriteFile(folder, "awy.dat", Header(1101) + "99\r\n");
    TNavData db;
    const TRun run = Import(db, {nav, fix, awy});
    EXPECT_EQ(run.Lines().first(),
              "Error: awy.dat is not imported: X-Plane 11's airways (version 1101) name their fixes without their "
              "positions; import it with its fix.dat and nav.dat (version 1100 or later), picked together");
    EXPECT_TRUE(run.Lines().contains("Info: awy.dat: version 1101, newer than the versions that Halvex knows, read "
                                     "as version 1100"));
    // Only the airway file is refused. The other two are imported as usual, and the report as a
    // whole is not marked with Error although it holds an error line.
    EXPECT_EQ(db.DB_NDBs->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(db.DB_FIXes->GetNodeList()->GetCount(), 1);
    EXPECT_FALSE(run.Report->HasAttr(u"Error"));
}

TEST(XPlaneImport, ACancelInTheSecondFileLeavesTheDatabaseAsItWas)
{
    const QString folder = testsupport::TempFolder();
    // Both files must be called nav.dat, so each needs a folder of its own.
    QDir().mkpath(folder + "/one");
    QDir().mkpath(folder + "/two");
    const QString first = WriteFile(folder + "/one", "nav.dat", Header(810) + "2 1 1 0 300 25 0 N1 FIRST NDB\r\n99\r\n");
    const QString second =
        WriteFile(folder + "/two", "nav.dat", Header(810) + "2 2 2 0 300 25 0 N2 SECOND NDB\r\n99\r\n");
    const QString fix = WriteFile(folder, "fix.dat", Header(600) + "1.0 1.0 FFF\r\n99\r\n");

    TNavData db;
    // The database must not be empty before the canceled run, or a run that cleared it first and
    // then stopped would go unnoticed.
    Import(db, {first}); // the database before: one NDB, N1
    ASSERT_EQ(db.DB_NDBs->GetNodeList()->GetCount(), 1);
    const QString before = QDir(folder).filePath("before.navdb.zip");
    db.SaveDatabase(before);

    auto progress = std::make_shared<TRecordingProgress>();
    // Cancels as soon as the second of three files is announced, when the first has already been
    // read.
    progress->CancelWhen = [](const QString&, int AStep) { return AStep == 2; };
    const TRun run = Import(db, {first, second, fix}, progress);
    EXPECT_EQ(run.Lines(),
              QStringList({"Error: The import of X-Plane's files was canceled: nothing of them was imported."}));
    EXPECT_EQ(run.Report->GetAttr(u"Error"), "-1");
    // The list ends with the second file: after the cancel the fix file is not even begun.
    EXPECT_EQ(progress->Steps, QStringList({"1/3 Reading nav.dat", "2/3 Reading nav.dat"}));

    const QString after = QDir(folder).filePath("after.navdb.zip");
    db.SaveDatabase(after);
    // Compares the unpacked contents, not the archives, because a zip can also hold the times of
    // its entries. The bytes are turned into hex, which keeps NULs and non-ASCII bytes intact in a
    // string and readable in a failure message.
    auto members = [](const QString& AFile) {
        IUnzipPtr zip = NewUnzip();
        zip->Open(AFile);
        QStringList names;
        zip->ListEntries(names);
        QStringList contents;
        for (const QString& name : names) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            zip->ExtractToStream(name, &buffer);
            contents.append(name + "=" + QString::fromLatin1(buffer.data().toHex()));
        }
        return contents;
    };
    EXPECT_EQ(members(after), members(before));
    EXPECT_EQ(Child(db.DB_NDBs, 0)->GetAttr(u"ID"), "N1");
}

// Found by fuzzing the import: a fix whose ID, once the NULs around it are
// trimmed, begins with a byte-order mark. Its record reads back from the
// database's member as written, and again after a second save.
TEST(XPlaneImport, AFixWhoseIdBeginsWithAByteOrderMarkReadsBack)
{
    static const char body[] =
        "\x0A\x34\x37\x2E\x35\x20\x2D\x31\x32\x32\x2E\x35\x20\x00\x00\x00"
        "\x00\xEF\xBB\xBF\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x41\x4C\x56\x31\x49\x32\x20\x00\x00\x00\x00"
        "\x00\x00\x41\x4C\x56\x31\x49\x32\x20\x20\x2D\x31\x32\x32\x2E\x35"
        "\x20\x41\x4C\x0A\x34\x37\x2E\x58\x20\x2D\x31\x32\x32\x2E\x35\x20"
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x41\x4C\x56\x31\x49\x32\x20\x20\x2D\x49\x56"
        "\x00\x55\x20\x2D\x31\x30\x38\x33\x39\x0A";
    // The length is passed explicitly because the bytes contain NULs, at which a plain C string
    // would end. The 1 taken off is the NUL that closes the literal; sizeof gives the full length
    // only because body is an array and not a pointer.
    const QString fix = WriteFile(testsupport::TempFolder(), "fix.dat",
                                  QByteArray("I\n1101 Version\n") + QByteArray(body, sizeof body - 1));
    TNavData db;
    Import(db, {fix});
    const auto readAndWrite = [](const QStringList& ALines) {
        TNavMemberReport report;
        return NavFIXLines(NavReadFIXes(ALines, report));
    };
    // First makes sure that the import kept a record with the mark. Without one, the comparison
    // below would hold without testing anything.
    const QStringList imported = NavFIXLines(db.DB_FIXes);
    ASSERT_FALSE(imported.isEmpty());
    ASSERT_TRUE(std::any_of(imported.begin(), imported.end(),
                            [](const QString& ALine) { return ALine.contains(QChar(0xFEFF)); }));
    // Two full rounds through the member's bytes: the second starts from what the first read back,
    // so a character lost or added on each pass shows as a difference. Both lists are sorted
    // because the order of the lines is not what is tested.
    QStringList written = readAndWrite(NavMemberLines(NavMemberBytes(imported)));
    QStringList again = readAndWrite(NavMemberLines(NavMemberBytes(written)));
    written.sort();
    again.sort();
    EXPECT_EQ(again, written);
}

TEST(XPlaneImport, SmallCraftedFilesCannotAskForGigabytes)
{
    const QString folder = testsupport::TempFolder();
    QDir().mkpath(folder + "/one");
    QDir().mkpath(folder + "/two");
    // 300,000 malformed two-byte lines in a few KB of gzip: read line by
    // line, not as a list of their texts.
    const QString many = WriteFile(folder + "/one", "fix.dat", Header(600) + QByteArray("1\n").repeated(300000), true);
    TNavData db;
    TRun run;
    // The closure covers the import alone, so building the file's 600,000 bytes in memory above is
    // not measured.
    const qint64 peak = testsupport::PeakHeapGrowth([&] { run = Import(db, {many}); });
    // The report has a single line with the count, however many lines were malformed.
    EXPECT_TRUE(run.Lines().contains("Info:   fix.dat: 300000 lines left out as malformed (the log names them)"))
        << run.Lines().join('\n').toStdString();
    // A negative peak is no measurement, and the limit is then not checked.
    if (peak >= 0)
    {
        // 8 MiB is about 28 bytes for each of the 300,000 lines, too few for keeping a string of
        // its own for every line.
        EXPECT_LT(peak, 8 << 20);
    }

    // More lines than any real file: refused with its reason.
    const QString tooMany =
        WriteFile(folder + "/two", "fix.dat", Header(600) + QByteArray("1\n").repeated(XPlaneFileLimits.MaxLines), true);
    // The body alone has exactly the greatest number of lines allowed; the three of the header
    // take the file over it. The refusal reaches the report as an error line.
    EXPECT_TRUE(Import(db, {tooMany})
                    .Lines()
                    .contains("Error: fix.dat cannot be read: it has more than 4000000 lines, far more than any real "
                              "file of its kind"));
}
