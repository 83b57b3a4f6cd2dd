// The OurAirports import: airports by their codes, runways with their ends
// from runways.csv or X-Plane's apt.dat, kept ILS, navaids, and the run's
// refusals and cancel.
#include <gtest/gtest.h>

#include "NavImportTestSupport.h"
#include "common/AllocationWatch.h"
#include "navdb/UNavData.h"
#include "navimport/UImportNavData.h"
#include "navimport/UImportReaders.h"
#include "navimport/UOurAirportsImport.h"

using namespace importtest;

namespace {

// The helper Airport() fills these 15 columns by position, so a column added or moved here must be
// changed there too.
const QByteArray AirportsHeader =
    "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\",\"continent\","
    "\"iso_country\",\"iso_region\",\"municipality\",\"scheduled_service\",\"icao_code\",\"iata_code\",\"gps_code\"\n";
// Twenty columns: eight of the runway, then six for each end. Runway() relies on this split, as it
// takes each end as one ready piece of six cells.
const QByteArray RunwaysHeader =
    "\"id\",\"airport_ref\",\"airport_ident\",\"length_ft\",\"width_ft\",\"surface\",\"lighted\",\"closed\","
    "\"le_ident\",\"le_latitude_deg\",\"le_longitude_deg\",\"le_elevation_ft\",\"le_heading_degT\","
    "\"le_displaced_threshold_ft\",\"he_ident\",\"he_latitude_deg\",\"he_longitude_deg\",\"he_elevation_ft\","
    "\"he_heading_degT\",\"he_displaced_threshold_ft\"\n";
// The rows of the navaid test are written out by hand against this order, empty cells included.
const QByteArray NavaidsHeader =
    "\"id\",\"filename\",\"ident\",\"name\",\"type\",\"frequency_khz\",\"latitude_deg\",\"longitude_deg\","
    "\"elevation_ft\",\"iso_country\",\"dme_frequency_khz\",\"dme_channel\",\"dme_latitude_deg\","
    "\"dme_longitude_deg\",\"dme_elevation_ft\",\"slaved_variation_deg\",\"magnetic_variation_deg\",\"usageType\","
    "\"power\",\"associated_airport\"\n";

QByteArray Airport(const char* AIdent, const char* AType, const char* AIcao, const char* ALat = "51.4706",
                   const char* ALon = "-0.461941")
{
    // The quoted name holds a colon and the country is written in small letters between blanks, so
    // that the tests can see both cleaned: Name- of EGLL and GB. The last two columns, iata_code
    // and gps_code, stay empty.
    return QByteArray("1,") + AIdent + "," + AType + ",\"Name: of " + AIdent + "\"," + ALat + "," + ALon +
           ",83,EU, gb ,GB-ENG,London,yes," + AIcao + ",,\n";
}

// length, width, closed, then per end: ident, lat, lon, elevation, heading, displaced
QByteArray Runway(const char* AAirport, const char* ALength, const char* AClosed, const char* ALe, const char* AHe,
                  const char* AWidth = "164")
{
    // ALe and AHe must each hold five commas. An end without a position is thus 18,,,,, and not
    // just 18; with fewer commas the cells of the other end would move into the wrong columns. The
    // width is the last parameter, as it has a default, but stands right after the length in the
    // row.
    return QByteArray("1,1,") + AAirport + "," + ALength + "," + AWidth + ",ASP,1," + AClosed + "," + ALe + "," +
           AHe + "\n";
}

// Builds one land runway row of apt.dat, code 100, whose width is in metres. ALe and AHe each hold
// four fields parted by blanks: designator, latitude, longitude and displaced threshold in metres.
QByteArray AptRunway(const char* ALe, const char* AHe, const char* AWidth = "45.00")
{
    return QByteArray("100 ") + AWidth + " 1 0 0.25 1 3 0 " + ALe + " 0 3 2 1 0 " + AHe + " 0 3 2 1 0";
}

// The three input files of one test. The folder is made by the member's initializer, so each
// TWorld gets its own and tests cannot overwrite the files of one another.
struct TWorld
{
    QString Folder = testsupport::TempFolder();
    QString Airports, Runways, AptDat;
};

// Writes the tables shared by several tests. The counts that those tests expect are derived from
// these rows, so adding or removing a row here changes report texts further down.
TWorld WriteWorld()
{
    TWorld w;
    w.Airports = WriteFile(w.Folder, "airports.csv",
                           AirportsHeader +                                   //
                               Airport("EGLL", "large_airport", "EGLL") +     //
                               Airport("00AK", "small_airport", "") +         //
                               Airport("CA-0123", "small_airport", "") +      // no code
                               Airport("X1", "heliport", "") +                // other type
                               Airport("GB-0001", "small_airport", "egll") +  // code taken in the first pass
                               Airport("EGLL", "medium_airport", "") +        // an ICAO code of another
                               Airport("KAPT", "medium_airport", "KAPT", "40.0", "-75.0") + //
                               Airport("KNOP", "small_airport", "KNOP", "", "")); // no position
    // Of the rows of EGLL, 09L/27R has positions, 18/36 needs apt.dat, 18W/36W is no land runway,
    // 05/23 is closed and 04/22 is placed by neither file. ZZZZ is not among the airports, and its
    // row shows up in no count of the report.
    w.Runways = WriteFile(
        w.Folder, "runways.csv",
        RunwaysHeader +
            Runway("EGLL", "12799", "0", "09L,51.4775,-0.4850,79,89.6,500", "27R,51.4777,-0.4333,78,269.7,") +
            Runway("EGLL", "7000", "0", "18,,,,,", "36,,,,,", "") +
            Runway("EGLL", "3000", "0", "18W,51.3,-0.3,,,", "36W,51.31,-0.3,,,") +
            Runway("EGLL", "3000", "1", "05,51.3,-0.3,,,", "23,51.31,-0.3,,,") +
            Runway("EGLL", "3000", "0", "04,,,,,", "22,,,,,") + Runway("ZZZZ", "3000", "0", "04,,,,,", "22,,,,,"));
    // Five runways, of which three count as read: 01/19 stands before the first airport row and
    // belongs to none, and 13/31 has an x for a number. The 99 at the end has no line end, so the
    // reader must also handle a last line that the file just stops in.
    w.AptDat = WriteFile(w.Folder, "apt.dat.gz",
                         "I\r\n1000 Version - metadata AptXP1000\r\n\r\n" + AptRunway("01 1 1 0", "19 1 2 0") +
                             "\r\n"                                                   // before any airport
                             "1 83 0 0 EGLL London Heathrow\r\n" +
                             AptRunway("09L 51.4775 -0.4850 152.4", "27R 51.4777 -0.4333 0") + "\r\n" +
                             AptRunway("17 51.48 -0.47 0", "35 51.46 -0.47 0") + "\r\n"
                             "1 100 0 0 KAPT Only in apt.dat\r\n" +
                             AptRunway("13 40.0 -75.0 0", "31 40.01 -74.99 x") + "\r\n" + // not a number
                             AptRunway("4 40.0 -75.0 0", "22 40.01 -74.99 0", "30") + "\n99", // no last line end
                         true);
    return w;
}

// Finds an end by its number and side joined, 09 and L giving 09L. Null means that the airport has
// no such end or that the airport itself is missing, so a test for absence proves something only
// if the airport is known to be there.
INodePtr FindEnd(TNavData& ADb, const QString& AAirport, const QString& ADesignator)
{
    const INodePtr airport = ADb.FindAirport(AAirport);
    for (int i = 0; airport && i < airport->GetNodeList()->GetCount(); ++i) {
        const INodePtr end = airport->GetNodeList()->GetItem(i);
        if (end->GetAttr(u"RwyNo") + end->GetAttr(u"RwyOrd") == ADesignator)
            return end;
    }
    return nullptr;
}

// Puts the state before the import into the database: one airport and one runway end with an ILS.
// The end is stored as 9 and L, without the zero, so keeping its ILS needs a comparison that sees
// 9L and 09L as one designator.
void AddOldIls(TNavData& ADb)
{
    const INodePtr airport = NewNode("Airport", ntElement);
    airport->SetAttr(u"ID", "EGLL");
    ADb.AddAirport(airport);
    const INodePtr end = NewNode("Runway", ntElement);
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"ID", "EGLL"}, {"RwyNo", "9"}, {"RwyOrd", "L"}, {"Freq", "110.30"}, {"LOC", "095"},
             {"GlideSlope", "3.00"}, {"ILSDme", "D"}})
        end->SetAttr(QLatin1String(name), QLatin1String(value));
    ADb.AddRunwayEnd(end, false);
}

} // namespace

// Imports the two tables without apt.dat and checks which airports are kept, under which code, and
// what is said of the others.
TEST(OurAirportsImport, AirportsByTheirCodes)
{
    const TWorld w = WriteWorld();
    TNavData db;
    const INodePtr report = NewReport();
    ImportNavDataFiles(db, {w.Airports, w.Runways}, report, nullptr);
    QStringList ids;
    for (int i = 0; i < db.DB_Airports->GetNodeList()->GetCount(); ++i)
        ids.append(db.DB_Airports->GetNodeList()->GetItem(i)->GetAttr(u"ID"));
    // The file names EGLL before 00AK; the database holds them in the order of their codes.
    EXPECT_EQ(ids, QStringList({"00AK", "EGLL", "KAPT"}));
    const INodePtr egll = db.FindAirport("EGLL");
    EXPECT_EQ(egll->GetAttr(u"Name"), "Name- of EGLL");
    EXPECT_EQ(egll->GetAttr(u"City"), "London");
    EXPECT_EQ(egll->GetAttr(u"Country"), "GB");
    EXPECT_EQ(egll->GetAttr(u"Lat"), "51.470600");
    const QStringList lines = ReportLines(report);
    // The counts cover the whole table: 3 airports kept, 1 + 2 + 2 left out, together the 8 rows
    // that the log gives as read.
    EXPECT_TRUE(lines.contains("Info:   left out: 1 heliports, seaplane bases, balloon ports and closed ones; 2 "
                               "without a code (the codes that OurAirports makes up, CA-0123, are none); 2 with the "
                               "code of one before them (the log names those)"))
        << lines.join('\n').toStdString();
    const QString log = LogText();
    // The code in conflict comes first and the row's own ident follows in brackets, so that the
    // row can be found. GB-0001 lost to an earlier row because its icao_code, written egll, is
    // compared without regard to case.
    EXPECT_TRUE(log.contains("Import of OurAirports' data: the airport EGLL (GB-0001) is left out: an airport "
                             "before it in the file has its code"));
    EXPECT_TRUE(log.contains("Import of OurAirports' data: the airport EGLL (EGLL) is left out: another airport has "
                             "it as its ICAO code"));
    EXPECT_TRUE(log.contains("the airport KNOP is left out: the file gives no position"));
    EXPECT_TRUE(log.contains("Import of OurAirports' data: " + w.Airports + ": 8 rows read"));
}

// Follows runways from each source to their ends in the database, then checks the whole report,
// whose counts come from the rows of WriteWorld().
TEST(OurAirportsImport, RunwayEndsFromTheTableAndFromAptDat)
{
    const TWorld w = WriteWorld();
    TNavData db;
    AddOldIls(db);
    const INodePtr report = NewReport();
    // With apt.dat among the files its runways fill gaps and do not override: 09L/27R is in both
    // files, and the width of 164 ft and the 500 ft displacement checked below are those of
    // runways.csv.
    ImportNavDataFiles(db, {w.AptDat, w.Airports, w.Runways}, report, nullptr);
    const QStringList lines = ReportLines(report);

    // 09L/27R placed by OurAirports; the le threshold displaced 500 ft.
    const INodePtr e09 = FindEnd(db, "EGLL", "09L");
    ASSERT_TRUE(e09) << lines.join('\n').toStdString();
    EXPECT_EQ(e09->GetAttr(u"Displaced"), "500");
    EXPECT_EQ(e09->GetAttr(u"Len"), "12799");
    EXPECT_EQ(e09->GetAttr(u"Width"), "164");
    // Elevations are stored with at least five digits, so 79 becomes 00079.
    EXPECT_EQ(e09->GetAttr(u"Elev"), "00079");
    const TLatLon le = MakeLatLon(51.4775, -0.4850);
    const TLatLon threshold = MakeLatLon(e09->GetAttr(u"Lat").toDouble(), e09->GetAttr(u"Lon").toDouble());
    // The stored position is the displaced threshold, not the runway's end: 500 ft at 6076.12 ft
    // to the nautical mile is about 0.0823 NM. The tolerance of 1e-4 NM leaves room for the six
    // decimals that a position is stored with.
    EXPECT_NEAR(LatLonDistance(le, threshold, EarthRadiusNM), 500 / 6076.12, 1e-4);
    // The shift must go along the runway towards the opposite end; the distance alone would also
    // hold for one in the wrong direction.
    EXPECT_NEAR(LatLonAzimuth(le, threshold), LatLonAzimuth(le, MakeLatLon(51.4777, -0.4333)), 0.01);
    // The database's ILS of 9L is kept on 09L.
    EXPECT_EQ(e09->GetAttr(u"Freq"), "110.30");
    EXPECT_EQ(e09->GetAttr(u"LOC"), "095");
    EXPECT_EQ(e09->GetAttr(u"GlideSlope"), "3.00");
    EXPECT_EQ(e09->GetAttr(u"ILSDme"), "D");
    const INodePtr e27 = FindEnd(db, "EGLL", "27R");
    // The database had no ILS for 27R, so its LOC is just its own bearing, unlike the 095 kept on
    // 09L.
    EXPECT_EQ(e27->GetAttr(u"Bearing"), e27->GetAttr(u"LOC"));
    EXPECT_FALSE(e27->HasAttr(u"Displaced"));
    // The two ends of a runway point at each other through GetData, which gives a plain pointer;
    // the cast to INode and get() let the two addresses be compared.
    EXPECT_EQ(static_cast<INode*>(e09->GetData()), e27.get());
    EXPECT_EQ(static_cast<INode*>(e27->GetData()), e09.get());

    // 18/36 without positions: placed by apt.dat's 17/35, renumbered since.
    const INodePtr e18 = FindEnd(db, "EGLL", "18");
    ASSERT_TRUE(e18);
    // 18 takes the place of 17 and 36 that of 35: the ends are matched by the nearer number, not
    // turned round.
    EXPECT_EQ(e18->GetAttr(u"Lat"), "51.480000");
    // The elevation cell of this end is empty, and the airport's 83 ft stands in for it.
    EXPECT_EQ(e18->GetAttr(u"Elev"), "00083");
    // 45 m divided by 0.3048 is 147.6 ft, rounded to 148.
    EXPECT_EQ(e18->GetAttr(u"Width"), "148"); // apt.dat's 45 m, as OurAirports gives none
    EXPECT_EQ(FindEnd(db, "EGLL", "36")->GetAttr(u"Lat"), "51.460000");
    EXPECT_FALSE(FindEnd(db, "EGLL", "18W"));
    EXPECT_FALSE(FindEnd(db, "EGLL", "04"));

    // KAPT has no runway in runways.csv: apt.dat's land runways are its own.
    const INodePtr e04 = FindEnd(db, "KAPT", "04");
    ASSERT_TRUE(e04);
    // The 100 ft come from KAPT's own row in apt.dat, not from the 83 ft of airports.csv. The
    // designator, written 4 there, is stored as 04.
    EXPECT_EQ(e04->GetAttr(u"Elev"), "00100");
    // The x stands at end 31, yet 13 is gone too: a runway with one bad end is dropped as a whole.
    EXPECT_FALSE(FindEnd(db, "KAPT", "13"));
    // Two ends each of 09L/27R and 18/36 at EGLL and of 04/22 at KAPT; the old end of 9L is not
    // among them as a seventh.
    EXPECT_EQ(db.DB_Runways->GetNodeList()->GetCount(), 6);

    // Compares the complete list, so the order of the lines and the absence of others are part of
    // the check. A new line in the importer's report must be added here.
    EXPECT_EQ(lines,
              QStringList(
                  {"Info: X-Plane's apt.dat: 3 land runways of 2 airports read, for the ends of the runways that "
                   "OurAirports does not place",
                   "Info:   1 runways left out: a position or displaced threshold that is not a number",
                   "Info: OurAirports' airports: 3 imported with 6 runway ends, in the place of the database's 1 "
                   "airports and 1 runway ends",
                   "Info:   left out: 1 heliports, seaplane bases, balloon ports and closed ones; 2 without a code "
                   "(the codes that OurAirports makes up, CA-0123, are none); 2 with the code of one before them (the "
                   "log names those)",
                   "Info:   1 runways whose ends the file does not place placed by X-Plane's apt.dat (1 of them by "
                   "ends numbered one apart, renumbered since: the log names them)",
                   "Info:   1 runways of 1 airports for which the file names none taken from X-Plane's apt.dat",
                   "Info:   runways left out: 1 closed, 1 whose two ends the file does not place (nor apt.dat), 1 "
                   "helipads, water lanes and others (the log names them)",
                   "Info:   the magnetic bearings of the runway ends by " + MagneticModelText(),
                   "Info:   the ILS of 1 runway ends kept from the database (OurAirports has none)"}))
        << lines.join('\n').toStdString();
    const QString log = LogText();
    EXPECT_TRUE(log.contains("the runway 18/36 of EGLL is placed by apt.dat's runway of ends numbered one apart "
                             "(renumbered since)"));
    EXPECT_TRUE(log.contains("the runway 04/22 of EGLL is left out: the file does not place both its ends, nor does "
                             "apt.dat"));
    EXPECT_TRUE(log.contains("the runway 18W/36W of EGLL is left out: the database keeps no helipad, water lane or "
                             "other runway of its kind"));
}

// Both 17/35 and 19/01 are numbered one apart from 18/36, the latter across north, where 36 is
// followed by 01. With two candidates the import cannot tell which was renumbered, so it places
// neither and the runway is left out.
TEST(OurAirportsImport, TwoRenumberedCandidatesPlaceNothing)
{
    const QString folder = testsupport::TempFolder();
    const QString airports = WriteFile(folder, "airports.csv", AirportsHeader + Airport("EGLL", "large_airport", "EGLL"));
    const QString runways =
        WriteFile(folder, "runways.csv", RunwaysHeader + Runway("EGLL", "7000", "0", "18,,,,,", "36,,,,,"));
    const QString apt = WriteFile(folder, "apt.dat",
                                  "I\n1000 Version\n\n1 83 0 0 EGLL Heathrow\n" +
                                      AptRunway("17 51.48 -0.47 0", "35 51.46 -0.47 0") + "\n" +
                                      AptRunway("19 51.48 -0.48 0", "01 51.46 -0.48 0") + "\n99\n");
    TNavData db;
    ImportNavDataFiles(db, {airports, runways, apt}, NewReport(), nullptr);
    EXPECT_EQ(db.DB_Runways->GetNodeList()->GetCount(), 0);
}

// Two runs that must leave the database as it was: one lacks runways.csv, the other is canceled
// while it reads.
TEST(OurAirportsImport, TablesThatDoNotGoTogetherAndACancel)
{
    const TWorld w = WriteWorld();
    {
        TNavData db;
        AddOldIls(db);
        const INodePtr report = NewReport();
        const QString countries = WriteFile(w.Folder, "countries.csv", "id,code,name\n");
        // apt.dat is named twice to see the second one noted and passed over, and countries.csv is
        // noted as not needed. Neither makes the run fail; the missing runways.csv does, and
        // apt.dat is then of no use either.
        ImportNavDataFiles(db, {w.Airports, w.AptDat, w.AptDat, countries}, report, nullptr);
        EXPECT_EQ(ReportLines(report),
                  QStringList({"Info: apt.dat.gz is not read: apt.dat.gz is read already",
                               "Info: countries.csv is not needed: the database keeps an airport's country by its code",
                               "Error: OurAirports' airports are not imported: airports.csv and runways.csv go "
                               "together (the runways take the place of the database's with the airports)",
                               "Error: apt.dat.gz is not imported: X-Plane's apt.dat gives the ends of the runways "
                               "that OurAirports' runways.csv names but does not place, and is read with OurAirports' "
                               "airports.csv and runways.csv only"}));
        EXPECT_EQ(report->GetAttr(u"Error"), "-1");
        // The one airport is that of AddOldIls(), still there because the refusal comes before
        // anything is replaced.
        EXPECT_EQ(db.DB_Airports->GetNodeList()->GetCount(), 1);
    }
    {
        TNavData db;
        AddOldIls(db);
        const INodePtr report = NewReport();
        auto progress = std::make_shared<TRecordingProgress>();
        // Counts the questions whether to cancel. The test depends on how often the importer asks:
        // a further question before apt.dat would move the cancel to an earlier step.
        int asked = 0;
        // Cancelled while apt.dat is read (the third question: after each
        // table, then after apt.dat's first block).
        progress->CancelWhen = [&](const QString&, int) { return ++asked == 3; };
        ImportNavDataFiles(db, {w.Airports, w.Runways, w.AptDat}, report, progress);
        EXPECT_EQ(ReportLines(report), QStringList({"Error: The import of OurAirports' files was canceled: nothing of "
                                                    "them was imported."}));
        // The old airport and its one runway end are still there, so reading must be finished
        // before the first change to the database.
        EXPECT_EQ(db.DB_Airports->GetNodeList()->GetCount(), 1);
        EXPECT_EQ(db.DB_Airports->GetNodeList()->GetItem(0)->GetNodeList()->GetCount(), 1);
    }
}

// Imports OurAirports' navaids together with an X-Plane nav.dat. The eight rows cover each
// outcome: 2 VORs, 1 NDB, 1 DME, 1 TACAN, 1 of a kind without a place and 2 without a position or
// frequency.
TEST(OurAirportsImport, NavaidsTakeThePlaceOfTheDatabasesAfterXPlanes)
{
    const QString folder = testsupport::TempFolder();
    const QString navaids = WriteFile(
        folder, "navaids.csv",
        NavaidsHeader +
            "1,x,sea,\"Seattle: Tacoma\",VORTAC,116800,47.43,-122.31,354,US,,115X,,,,,19,HI,HIGH,KSEA\n"
            "2,x,OLM,Olympia,VOR,113900,46.97,-122.9,200,US,,,,,,,19,,LOW,\n"
            "3,x,NOF,No frequency,VOR,,46.9,-122.9,200,US,,,,,,,19,,,\n"
            "4,x,AB,Alpha,NDB,375,47.5,-122.0,0,US,,,,,,,19,,,\n"
            "5,x,TCN,Tacan only,TACAN,,47.6,-122.1,120.4,US,,007X,,,,,19,,,\n"
            "6,x,DM,Dme,DME,111900,47.7,-122.2,,US,,056X,,,,,19,,,\n"
            "7,x,VT,Test,VOT,108000,47.7,-122.2,,US,,,,,,,19,,,\n"
            "8,x,NP,No place,NDB,300,,,,US,,,,,,,19,,,\n");
    // Holds one NDB and one marker. The file is named after navaids.csv in the list, yet its NDB
    // is the one replaced, so the order of import does not follow the order of the list.
    const QString nav = WriteFile(folder, "nav.dat", "I\n810 Version\n\n2 1 1 0 300 25 0 XP X-PLANE NDB\n"
                                                     "7 1 1 0 0 0 0 ---- KSEA 16L OM\n99\n");
    TNavData db;
    const INodePtr report = NewReport();
    ImportNavDataFiles(db, {navaids, nav}, report, nullptr);
    ASSERT_EQ(db.DB_VORs->GetNodeList()->GetCount(), 2);
    // OLM comes before SEA, though the file has them the other way round. The frequency goes from
    // 113900 kHz to 113.90 MHz and the name to capitals; a plain VOR keeps an empty DME attribute.
    EXPECT_EQ(Attrs(db.DB_VORs->GetNodeList()->GetItem(0)),
              "Type=\"VOR\" Class=\"T\" DME=\"\" ID=\"OLM\" Lat=\"46.970000\" Lon=\"-122.900000\" Name=\"OLYMPIA\" "
              "Freq=\"113.90\"");
    EXPECT_EQ(db.DB_VORs->GetNodeList()->GetItem(1)->GetAttr(u"Class"), "H");
    // A VORTAC is stored as a VOR with the mark D, which is why it is counted as the 1 with a DME
    // and does not appear among the DMEs.
    EXPECT_EQ(db.DB_VORs->GetNodeList()->GetItem(1)->GetAttr(u"DME"), "D");
    EXPECT_EQ(db.DB_VORs->GetNodeList()->GetItem(1)->GetAttr(u"Name"), "SEATTLE- TACOMA");
    ASSERT_EQ(db.DB_NDBs->GetNodeList()->GetCount(), 1); // X-Plane's NDB gave way
    // An NDB stays in kHz, so 375 becomes 375.00 without the division by 1000 that a VOR's
    // frequency gets.
    EXPECT_EQ(db.DB_NDBs->GetNodeList()->GetItem(0)->GetAttr(u"Freq"), "375.00");
    ASSERT_EQ(db.DB_DMEs->GetNodeList()->GetCount(), 2);
    // The channel loses its leading zero, 056X becoming 56X. The elevation cell is empty, and no
    // Elev attribute is written for it.
    EXPECT_EQ(Attrs(db.DB_DMEs->GetNodeList()->GetItem(0)),
              "Type=\"DME\" Channel=\"56X\" ID=\"DM\" Lat=\"47.700000\" Lon=\"-122.200000\" Name=\"DME\" "
              "Freq=\"111.90\"");
    const INodePtr tacan = db.DB_DMEs->GetNodeList()->GetItem(1);
    // A TACAN is known by its channel, so a missing frequency does not leave it out as it does the
    // VOR NOF; the attribute is just absent.
    EXPECT_FALSE(tacan->HasAttr(u"Freq"));
    EXPECT_EQ(tacan->GetAttr(u"Channel"), "7X");
    // 120.4 ft is rounded to whole feet and, unlike a runway end's elevation, not filled up with
    // zeros.
    EXPECT_EQ(tacan->GetAttr(u"Elev"), "120");
    EXPECT_EQ(db.DB_Markers->GetNodeList()->GetCount(), 1); // X-Plane's markers stay
    const QStringList lines = ReportLines(report);
    EXPECT_TRUE(lines.contains("Info: OurAirports' navaids: 2 VORs (1 with a DME) and 1 NDBs imported, in the place "
                               "of the database's 0 VORs and 1 NDBs"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Info:   1 DMEs and 1 TACANs of their own imported, in the place of the database's 0"));
    EXPECT_TRUE(lines.contains("Info:   1 of other kinds left out (the database has no place for them)"));
    EXPECT_TRUE(lines.contains("Info:   2 left out: no position or frequency (the log names them)"));
    EXPECT_TRUE(LogText().contains("the VOR NOF is left out: the file gives no position or frequency"));
}

// Checks the small helpers by themselves. NormalizeRunwayIdent gives an empty text for what is no
// land runway, such as H1 or 18W. NumberedOneApart wants the same side, whatever its case, counts
// 36 and 01 as neighbours, and says no to an empty designator.
TEST(OurAirportsImport, CodesAndDesignators)
{
    EXPECT_TRUE(IsICAOCode("EGLL"));
    EXPECT_FALSE(IsICAOCode("EGL1"));
    EXPECT_TRUE(IsAlnumCode("00AK"));
    EXPECT_TRUE(IsAlnumCode("5A8"));
    EXPECT_FALSE(IsAlnumCode("CA-0123"));
    EXPECT_EQ(NormalizeRunwayIdent(" 9l"), "09L");
    EXPECT_EQ(NormalizeRunwayIdent("36"), "36");
    EXPECT_EQ(NormalizeRunwayIdent("H1"), "");
    EXPECT_EQ(NormalizeRunwayIdent("18W"), "");
    EXPECT_TRUE(NumberedOneApart("17L", "18l"));
    EXPECT_TRUE(NumberedOneApart("36", "01"));
    EXPECT_FALSE(NumberedOneApart("18L", "18R"));
    EXPECT_FALSE(NumberedOneApart("", "01"));
}

// Lengths, widths, elevations and displacements beyond 100000 ft either way are treated as not
// given, while the runway itself is still imported. The bound is inclusive: 100000 is kept and
// 100000.01 is not.
TEST(OurAirportsImport, FeetBeyondAHundredThousandAreNotGiven)
{
    struct
    {
        const char* Name;
        const char* Length;
        const char* Width;
        const char* Elevation;
        const char* Displaced;
        // A hyphen stands for an attribute that is absent or empty. At the bounds the width of
        // 99999.6 is within the limit and is rounded to 100000 afterwards; the displaced threshold
        // of 0 is not written.
        const char* Attrs; // of 09L: Len, Width, Elev, Displaced
    } cases[] = {
        {"ordinary", "12799", "164", "79", "500", "12799 164 00079 500"},
        {"at the bounds", "100000", "99999.6", "-100000", "0", "100000 100000 -100000 -"},
        {"1e20", "1e20", "1e20", "1e20", "1e20", "- - - -"},
        {"-1e20", "-1e20", "-1e20", "-1e20", "-1e20", "- - - -"},
        {"just beyond", "100000.5", "100001", "100000.01", "100000.5", "- - - -"},
    };
    for (const auto& c : cases) {
        // Names the case in each failure message. This matters most for the ASSERT below, which
        // ends the whole test and not just this turn of the loop.
        SCOPED_TRACE(c.Name);
        const QString folder = testsupport::TempFolder();
        const QString airports =
            WriteFile(folder, "airports.csv", AirportsHeader + Airport("EGLL", "large_airport", "EGLL"));
        const QString runways = WriteFile(
            folder, "runways.csv",
            RunwaysHeader + Runway("EGLL", c.Length, "0",
                                   QByteArray("09L,51.4775,-0.4850,") + c.Elevation + ",89.6," + c.Displaced,
                                   "27R,51.4777,-0.4333,78,269.7,", c.Width));
        // A new database for each case, so that no end of an earlier one can be found in its
        // place.
        TNavData db;
        ImportNavDataFiles(db, {airports, runways}, NewReport(), nullptr);
        const INodePtr end = FindEnd(db, "EGLL", "09L");
        ASSERT_TRUE(end);
        QStringList attrs;
        for (const char16_t* name : {u"Len", u"Width", u"Elev", u"Displaced"})
            attrs.append(end->GetAttr(name).isEmpty() ? QStringLiteral("-") : end->GetAttr(name));
        // An elevation out of range leaves Elev without a value; the airport's 83 ft do not stand
        // in for it here.
        EXPECT_EQ(attrs.join(u' '), c.Attrs);
    }

    // apt.dat's elevation, width and displaced threshold alike.
    const QString folder = testsupport::TempFolder();
    const QString airports = WriteFile(folder, "airports.csv", AirportsHeader + Airport("KAPT", "small_airport", "KAPT"));
    // The header alone is enough: the table has to be there, as airports.csv is refused without
    // it, and with no rows KAPT takes its runway from apt.dat.
    const QString runways = WriteFile(folder, "runways.csv", RunwaysHeader);
    // The first 1e20 is the airport's elevation, the one within the runway the displaced threshold
    // of end 4, and the last the width.
    const QString apt = WriteFile(folder, "apt.dat",
                                  "I\n1000 Version\n\n1 1e20 0 0 KAPT Only in apt.dat\n" +
                                      AptRunway("4 40.0 -75.0 1e20", "22 40.01 -74.99 0", "1e20") + "\n99\n");
    TNavData db;
    ImportNavDataFiles(db, {airports, runways, apt}, NewReport(), nullptr);
    const INodePtr e04 = FindEnd(db, "KAPT", "04");
    ASSERT_TRUE(e04);
    EXPECT_EQ(e04->GetAttr(u"Elev"), "");
    EXPECT_FALSE(e04->HasAttr(u"Width"));
    EXPECT_FALSE(e04->HasAttr(u"Displaced"));
    // The position is exactly the one in the file, so the displacement that was refused has not
    // moved the threshold either.
    EXPECT_EQ(e04->GetAttr(u"Lat"), "40.000000");
}

// Feeds the importer files that are tiny when packed and large when inflated, and bounds both what
// it reports and how far the heap grows.
TEST(OurAirportsImport, SmallCraftedFilesCannotAskForGigabytes)
{
    const QString folder = testsupport::TempFolder();
    // Two million two-byte rows in some 4 KB of gzip: refused by their
    // count before a cell is made.
    const QString airports =
        WriteFile(folder, "airports.csv", AirportsHeader + QByteArray("1\n").repeated(2000000), true);
    const QString runways = WriteFile(folder, "runways.csv", RunwaysHeader + Runway("EGLL", "7000", "0", "18,,,,,", "36,,,,,"));
    TNavData db;
    INodePtr report = NewReport();
    // Both the reading and the report run inside the measured call. A negative result is not
    // compared with the bound.
    qint64 peak = testsupport::PeakHeapGrowth([&] { ImportNavDataFiles(db, {airports, runways}, report, nullptr); });
    // The error names the file and the cap, so the 2000000 rows are refused for their number and
    // not for their cells.
    EXPECT_TRUE(ReportLines(report).contains("Error: airports.csv cannot be read: it has more than 500000 lines, far "
                                             "more than any real file of its kind"))
        << ReportLines(report).join('\n').toStdString();
    if (peak >= 0)
    {
        EXPECT_LT(peak, 8 << 20);
    }

    // An apt.dat "line" of 8 MB without a line end is dropped and counted,
    // not held; the lines after it are read.
    const QString smallAirports =
        WriteFile(folder, "airports.csv", AirportsHeader + Airport("KAPT", "small_airport", "KAPT"));
    // The overlong line begins like an airport row with code 1. Leaving it out must not disturb
    // the reader's place: the KAPT row right behind it has to be read as a line of its own.
    const QString apt = WriteFile(folder, "apt.dat.gz",
                                  "I\n1000 Version\n\n1 " + QByteArray(8 << 20, 'x') +
                                      "\n1 100 0 0 KAPT Only in apt.dat\n" +
                                      AptRunway("4 40.0 -75.0 0", "22 40.01 -74.99 0") + "\n99\n",
                                  true);
    report = NewReport();
    peak = testsupport::PeakHeapGrowth([&] { ImportNavDataFiles(db, {smallAirports, runways, apt}, report, nullptr); });
    const QStringList lines = ReportLines(report);
    EXPECT_TRUE(lines.contains("Info:   1 lines left out: they are longer than 65536 bytes, far longer than any line "
                               "of apt.dat"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(FindEnd(db, "KAPT", "04"));
    if (peak >= 0)
    {
        // 4 MiB is half the length of that line, so a reader that collected it whole before
        // judging its length would fail here.
        EXPECT_LT(peak, 4 << 20);
    }
}
