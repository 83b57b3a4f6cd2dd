// Queries of the navigation database: by identifier, by text and by distance.
#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "navdb/UNavData.h"
#include "tests/navdb/NavDataRecords.h"

using navdbtest::Append;
using navdbtest::Record;
using navdbtest::RecordNorthOf;

namespace {

// Reads the children in index order, so comparing its result checks the order of the hits as well
// as the hits themselves. A child without an ID adds an empty string rather than being skipped.
QStringList IDsOf(const INodePtr& AList)
{
    QStringList ids;
    for (int i = 0; i < AList->GetNodeList()->GetCount(); ++i)
        ids << AList->GetNodeList()->GetItem(i)->GetAttr("ID");
    return ids;
}

// The queries append to the node they are given and keep what it already holds, so a test that
// expects exact contents needs a fresh node for each query.
INodePtr Results()
{
    return NewNode(QStringLiteral("SearchResults"), ntElement);
}

// A small database: airports sorted by ID (duplicates and IDs that are
// prefixes of others included), VORs, NDBs and fixes.
class SampleDatabase : public ::testing::Test
{
protected:
    // The order of these calls matters. The airports go in by ascending ID, with AB1 before AB12,
    // as a search by halving needs, and the tests address records by their index. A record
    // inserted in the middle shifts the indexes used below.
    void SetUp() override
    {
        Append(db.DB_Airports,
               Record("Airport", {{"ID", "AB1"}, {"Name", "First"}, {"Lat", "10.0"}, {"Lon", "10.0"}}));
        Append(db.DB_Airports,
               Record("Airport", {{"ID", "AB12"}, {"Name", "Second"}, {"Lat", "11"}, {"Lon", "11"}}));
        Append(db.DB_Airports, Record("Airport", {{"ID", "EGLL"},
                                                  {"Name", "London Heathrow"},
                                                  {"City", "London"},
                                                  {"Country", "United Kingdom"},
                                                  {"Lat", "51.4775"},
                                                  {"Lon", "-0.461389"},
                                                  {"Disabled", "0"}}));
        // This LFPG lies at 0/0, which counts as having no position, and stands ahead of the
        // usable one. FindAirport and SearchDBForAirportByID therefore give different answers for
        // the same ID.
        Append(db.DB_Airports, Record("Airport", {{"ID", "LFPG"},
                                                  {"Name", "Paris Charles de Gaulle"},
                                                  {"City", "Paris"},
                                                  {"Lat", "0"},
                                                  {"Lon", "0"}}));
        Append(db.DB_Airports, Record("Airport", {{"ID", "LFPG"},
                                                  {"Name", "Roissy"},
                                                  {"City", "Paris"},
                                                  {"Lat", "49.0097"},
                                                  {"Lon", "2.5478"}}));
        Append(db.DB_Airports, Record("Airport", {{"ID", "LOWW"},
                                                  {"Name", "Wien-Schwechat"},
                                                  {"City", "Wien"},
                                                  {"Lat", "48.110278"},
                                                  {"Lon", "16.569722"}}));
        Append(db.DB_Airports,
               Record("Airport", {{"ID", "ZZZZ"}, {"Name", "Zürich Test"}, {"Lat", "47"}, {"Lon", "8"}}));

        Append(db.DB_VORs, Record("VOR", {{"ID", "BPK"},
                                          {"Freq", "117.50"},
                                          {"Lat", "51.7497"},
                                          {"Lon", "-0.1067"},
                                          {"Name", "Brookmans Park"}}));
        Append(db.DB_VORs, Record("VOR", {{"ID", "LON"},
                                          {"Freq", "113.60"},
                                          {"Lat", "51.4870"},
                                          {"Lon", "-0.4672"},
                                          {"Name", "London"}}));
        // Shares its ID with an airport, to show which list answers first. It has no Name, so a
        // text search for "london" finds the airport EGLL but not this VOR.
        Append(db.DB_VORs,
               Record("VOR", {{"ID", "EGLL"}, {"Freq", "113.10"}, {"Lat", "51.5"}, {"Lon", "-0.5"}}));
        Append(db.DB_VORs, Record("VOR", {{"ID", "DET"},
                                          {"Freq", "117.30"},
                                          {"Lat", "51.3040"},
                                          {"Lon", "0.5972"},
                                          {"Name", "Detling"}}));
        // Shares its ID with the second VOR. Its Freq "113.1" is also part of the EGLL VOR's
        // "113.10", so one text finds records in two lists.
        Append(db.DB_NDBs,
               Record("NDB", {{"ID", "LON"}, {"Freq", "113.1"}, {"Lat", "51.4"}, {"Lon", "-0.4"}}));
        Append(db.DB_FIXes, Record("FIX", {{"ID", "ABBOT"}, {"Lat", "52.0"}, {"Lon", "0.6"}}));
        // The stored ID is in lower case, so a search for LAMBY shows that case is ignored on the
        // side of the record too, not just in the query.
        Append(db.DB_FIXes, Record("FIX", {{"ID", "lamby"}, {"Lat", "51.9"}, {"Lon", "0.2"}}));
    }
    TNavData db;
};

} // namespace

TEST_F(SampleDatabase, FindAirportByHalving)
{
    EXPECT_EQ(db.FindAirport(QStringLiteral("egll"))->GetAttr("Name"), "London Heathrow");
    EXPECT_EQ(db.FindAirport(QStringLiteral("AB1"))->GetAttr("Name"), "First");
    EXPECT_EQ(db.FindAirport(QStringLiteral("ab12"))->GetAttr("Name"), "Second");
    // Of two airports with one ID, the first; it is the stored element.
    const INodePtr lfpg = db.FindAirport(QStringLiteral("LFPG"));
    // Compares pointers, not contents. Item 3 is the LFPG at 0/0: this search does not look at
    // positions.
    EXPECT_EQ(lfpg, db.DB_Airports->GetNodeList()->GetItem(3));
    EXPECT_EQ(db.FindAirport(QStringLiteral("ZZZZ"))->GetAttr("Name"), QString::fromUtf8("Zürich Test"));
    // The misses lie around the stored IDs: beginnings of one (AB, EGL), one with a character
    // added (AB123, EGLLX), a value before the first (A) and one after the last (ZZZZZ). The
    // leading blank in " EGLL" shows that the query is not trimmed.
    for (const char* missing : {"", "AB", "AB123", "EGL", "EGLLX", "A", "ZZZZZ", " EGLL"})
        EXPECT_EQ(db.FindAirport(QString::fromLatin1(missing)), nullptr) << missing;
    EXPECT_EQ(TNavData().FindAirport(QStringLiteral("EGLL")), nullptr);
}

TEST(Queries, FindAirportInLargerListsOfEveryLength)
{
    // Every airport of lists of 1 to 40 airports is found, the first of a run
    // of equal IDs included, and IDs between them are not.
    for (int n = 1; n <= 40; ++n) {
        // Here n counts distinct IDs, not records. With the extra copies added below, n = 40 gives
        // a list of 79 airports.
        TNavData db;
        for (int i = 0; i < n; ++i) {
            // Three digits with leading zeros make text order equal to number order: i = 5 gives
            // K010, i = 39 gives K078. Doubling i leaves each odd number free for the searches
            // that must fail.
            const QString id = QStringLiteral("K%1").arg(i * 2, 3, 10, QLatin1Char('0'));
            // The runs of equal IDs have lengths 1, 2, 3, 1, 2, 3 and so on, so the halving can
            // land on the first, a middle or the last record of a run.
            for (int copy = 0; copy < 1 + i % 3; ++copy) {
                INodePtr airport = Record("Airport", {});
                airport->SetAttr("ID", id);
                // The copy number as the name tells equal IDs apart; "0" marks the first of its
                // run.
                airport->SetAttr("Name", QString::number(copy));
                Append(db.DB_Airports, airport);
            }
        }
        for (int i = 0; i < n; ++i) {
            const INodePtr found = db.FindAirport(QStringLiteral("k%1").arg(i * 2, 3, 10, QLatin1Char('0')));
            // An assertion that stops the test, because the next line dereferences the result.
            ASSERT_TRUE(found) << n << " " << i;
            EXPECT_EQ(found->GetAttr("Name"), "0") << n << " " << i;
            // For the last i this ID lies beyond the end of the list: with n = 1 it is K001 after
            // the single K000.
            EXPECT_EQ(db.FindAirport(QStringLiteral("K%1").arg(i * 2 + 1, 3, 10, QLatin1Char('0'))), nullptr);
        }
    }
}

TEST_F(SampleDatabase, SearchDBForAirportByIDCopiesAnAirportWithAPosition)
{
    // A value that no LFPG record has, so the checks below can tell that the search wrote the
    // position.
    TLatLon position = MakeLatLon(1, 2);
    // The first LFPG has no position: the second answers.
    const INodePtr copy = db.SearchDBForAirportByID(QStringLiteral("lfpg"), &position);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetNodeName(), "Airport");
    // The copy carries a fixed set of attributes in a fixed order. Country is written as an empty
    // value although the LFPG record was given none, and Type holds the kind of record.
    EXPECT_EQ(
        copy->Instance()->GetAttrText(),
        "ID=LFPG\r\nType=Airport\r\nName=Roissy\r\nCity=Paris\r\nCountry=\r\nLat=49.0097\r\nLon=2.5478\r\n");
    EXPECT_DOUBLE_EQ(position.Latitude, 49.0097);
    EXPECT_DOUBLE_EQ(position.Longitude, 2.5478);
    // A copy: changing it leaves the database alone.
    copy->SetAttr("Name", QStringLiteral("Changed"));
    EXPECT_EQ(db.DB_Airports->GetNodeList()->GetItem(4)->GetAttr("Name"), "Roissy");
    EXPECT_NE(copy, db.DB_Airports->GetNodeList()->GetItem(4));
    // Disabled is not copied.
    EXPECT_FALSE(db.SearchDBForAirportByID(QStringLiteral("EGLL"))->HasAttr("Disabled"));

    // Set again because the search above overwrote it. The two failing searches must leave 1/2 in
    // place, so a caller can't tell a miss from the position alone and has to test the returned
    // node.
    position = MakeLatLon(1, 2);
    EXPECT_EQ(db.SearchDBForAirportByID(QStringLiteral("XXXX"), &position), nullptr);
    EXPECT_EQ(db.SearchDBForAirportByID(QString(), &position), nullptr);
    EXPECT_DOUBLE_EQ(position.Latitude, 1);
    EXPECT_DOUBLE_EQ(position.Longitude, 2);

    // An airport whose only record has no position is not there.
    TNavData other;
    // "junk" reads as 0, so together with Lat 0 this is the position 0/0 and counts as none.
    Append(other.DB_Airports, Record("Airport", {{"ID", "LFPG"}, {"Lat", "0"}, {"Lon", "junk"}}));
    EXPECT_EQ(other.SearchDBForAirportByID(QStringLiteral("LFPG")), nullptr);
}

TEST_F(SampleDatabase, NavaidsAndFixesByIDIgnoringCase)
{
    // These searches return the stored node itself, which the pointer comparison proves. Changing
    // such a result changes the database, unlike the copy that the airport search returns.
    EXPECT_EQ(db.SearchDBForVORByID(QStringLiteral("bpk")), db.DB_VORs->GetNodeList()->GetItem(0));
    EXPECT_EQ(db.SearchDBForNDBByID(QStringLiteral("Lon")), db.DB_NDBs->GetNodeList()->GetItem(0));
    EXPECT_EQ(db.SearchDBForFIXByID(QStringLiteral("LAMBY")), db.DB_FIXes->GetNodeList()->GetItem(1));
    // BP is just the beginning of BPK, and an ID must match as a whole.
    EXPECT_EQ(db.SearchDBForVORByID(QStringLiteral("BP")), nullptr);
    EXPECT_EQ(db.SearchDBForFIXByID(QString()), nullptr);
    // BPK exists as a VOR, so this shows that the NDB search does not look in another list.
    EXPECT_EQ(db.SearchDBForNDBByID(QStringLiteral("BPK")), nullptr);
}

TEST_F(SampleDatabase, FindMapFeatureByIDTriesAirportsFirst)
{
    // EGLL is both an airport and a VOR: the airport copy answers.
    const INodePtr egll = db.FindMapFeatureByID(QStringLiteral("egll"));
    ASSERT_TRUE(egll);
    // An airport comes back as a copy, so it can't be compared with the stored pointer as the
    // navaids and fixes below are. Type and Name identify it instead.
    EXPECT_EQ(egll->GetAttr("Type"), "Airport");
    EXPECT_EQ(egll->GetAttr("Name"), "London Heathrow");
    // LON is a VOR and an NDB: the stored VOR.
    EXPECT_EQ(db.FindMapFeatureByID(QStringLiteral("LON")), db.DB_VORs->GetNodeList()->GetItem(1));
    EXPECT_EQ(db.FindMapFeatureByID(QStringLiteral("abbot")), db.DB_FIXes->GetNodeList()->GetItem(0));
    EXPECT_EQ(db.FindMapFeatureByID(QStringLiteral("NONE")), nullptr);
    EXPECT_EQ(db.FindMapFeatureByID(QString()), nullptr);
}

TEST_F(SampleDatabase, RetrieveNavFeaturesByText)
{
    struct Case
    {
        const char* Text;
        QStringList Expected;
    };
    // Some expected IDs are ambiguous. For "113.1", EGLL is the VOR with 113.10 and LON the NDB,
    // while the LON VOR with 113.60 does not match. For "LONDON", EGLL is the airport and LON the
    // VOR, both matched by name. The empty text finds nothing rather than everything.
    const Case cases[] = {
        // Part of a name, in any case of ASCII letters.
        {"heath", {"EGLL"}},
        // A frequency matches VORs and the NDB whose Freq contains it.
        {"113.1", {"EGLL", "LON"}},
        // Across two neighbouring attribute values, joined by one blank.
        {"LON 113.6", {"LON"}},
        {"LONDON", {"EGLL", "LON"}},
        // Airports first, then VORs, NDBs, fixes.
        {"lon", {"EGLL", "LON", "LON"}},
        {"lamby", {"lamby"}},
        // Accented letters match only in the same case.
        {"zürich", {"ZZZZ"}},
        {"ZüRICH", {"ZZZZ"}},
        {"ZÜRICH", {}},
        {"zÜrich", {}},
        {"nothing", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const INodePtr results = db.RetrieveNavFeatures(QString::fromUtf8(c.Text));
        // A search without hits, even one for the empty text, still returns a node with an empty
        // list, so callers need no null check for that case.
        ASSERT_TRUE(results);
        EXPECT_EQ(results->GetNodeName(), "SearchResults");
        EXPECT_EQ(IDsOf(results), c.Expected) << c.Text;
    }
    // The results are the stored records.
    const INodePtr results = db.RetrieveNavFeatures(QStringLiteral("heath"));
    EXPECT_EQ(results->GetNodeList()->GetItem(0), db.DB_Airports->GetNodeList()->GetItem(2));
}

TEST_F(SampleDatabase, RetrieveIntoAListAnswersItsWholeCount)
{
    const INodePtr list = Results();
    // Three nodes that no search put there. The counts below include them: 3 + 2 for the two Paris
    // airports is 5, no VOR leaves 5, the NDB with 113.1 makes 6 and ABBOT makes 7.
    for (int i = 0; i < 3; ++i)
        list->GetNodeList()->AddNew(QStringLiteral("Other"), ntElement);
    EXPECT_EQ(db.RetrieveAirports(list, QStringLiteral("paris")), 5);
    EXPECT_EQ(db.RetrieveVORs(list, QStringLiteral("nothing")), 5);
    EXPECT_EQ(db.RetrieveNDBs(list, QStringLiteral("113")), 6);
    EXPECT_EQ(db.RetrieveFIXes(list, QStringLiteral("AB")), 7);
    // Without a list the answer is 0, while an empty text with a list still answers the count
    // already reached, 7.
    EXPECT_EQ(db.RetrieveAirports(nullptr, QStringLiteral("paris")), 0);
    EXPECT_EQ(db.RetrieveFIXes(list, QString()), 7);
}

TEST(Queries, FindNearestWithItsFiveMileFloor)
{
    TNavData db;
    const TLatLon centre = MakeLatLon(45.0, 7.0);
    for (const char* kind : {"Airport", "VOR", "NDB", "FIX"}) {
        // The first letters of the four kinds differ, so one character is enough to choose the
        // list.
        INodePtr list = kind[0] == 'A'   ? db.DB_Airports
                        : kind[0] == 'V' ? db.DB_VORs
                        : kind[0] == 'N' ? db.DB_NDBs
                                         : db.DB_FIXes;
        const QString k = QString::fromLatin1(kind);
        for (double d : {1.0, 4.0, 15.0, 30.0}) {
            // A named byte array, because constData points into it and it must live until
            // RecordNorthOf has read the ID. The distance becomes part of the ID: 15.0 gives
            // "Airport15".
            const QByteArray id = (k + QString::number(d)).toLatin1();
            Append(list, RecordNorthOf(kind, id.constData(), centre, d));
        }
    }
    // Both lie exactly at the centre, so they would turn up in each result below if FindNearest
    // also searched the runways or DME stations.
    Append(db.DB_Runways, RecordNorthOf("Runway", "Runway0", centre, 0.0));
    Append(db.DB_DMEs, RecordNorthOf("DMEStation", "DME0", centre, 0.0));

    INodePtr result = Results();
    // The floor applies to airports and VORs: a limit of 2 becomes 5 and lets in the records at 4
    // miles. NDBs and fixes keep the limit of 2, so just the ones at 1 mile remain.
    db.FindNearest(result, centre, 2);
    EXPECT_EQ(IDsOf(result), (QStringList{"Airport1", "Airport4", "VOR1", "VOR4", "NDB1", "FIX1"}));

    result = Results();
    // Above the floor all four kinds follow the given limit: 15 miles is in, 30 is out.
    db.FindNearest(result, centre, 20);
    EXPECT_EQ(IDsOf(result), (QStringList{"Airport1", "Airport4", "Airport15", "VOR1", "VOR4", "VOR15",
                                          "NDB1", "NDB4", "NDB15", "FIX1", "FIX4", "FIX15"}));

    result = Results();
    // This child has no ID and gives the leading empty string in the expected list, which shows
    // that the searches append behind existing nodes.
    result->GetNodeList()->AddNew(QStringLiteral("Pilot"), ntElement);
    db.FindNearestNDBs(result, centre, 5);
    // The nearest fix is 1 mile away and fixes have no floor, so 0.5 adds nothing. The limits 0
    // and -3 in the next two calls are raised to 5.
    db.FindNearestFIXes(result, centre, 0.5);
    db.FindNearestVORS(result, centre, 0);
    db.FindNearestAirports(result, centre, -3);
    EXPECT_EQ(IDsOf(result), (QStringList{"", "NDB1", "NDB4", "VOR1", "VOR4", "Airport1", "Airport4"}));

    db.FindNearest(nullptr, centre, 20); // nothing to fill, nothing happens
}

TEST(Queries, ARecordExactlyAtTheDistanceIsNear)
{
    TNavData db;
    const TLatLon centre = MakeLatLon(-33.9, 151.2);
    Append(db.DB_FIXes, RecordNorthOf("FIX", "EDGE", centre, 12.0));
    // The limit is computed from the stored position with the spherical distance that the search
    // uses. Passing 12.0 instead could miss through rounding in the coordinates.
    const double exact =
        SphereDistance(GetNodeLatLon(db.DB_FIXes->GetNodeList()->GetItem(0)), centre, EarthRadiusNM);
    INodePtr result = Results();
    db.FindNearestFIXes(result, centre, exact);
    EXPECT_EQ(IDsOf(result), QStringList{"EDGE"});
    result = Results();
    // The next smaller double already excludes the record, so the comparison is "less than or
    // equal" with no tolerance.
    db.FindNearestFIXes(result, centre, std::nextafter(exact, 0.0));
    EXPECT_TRUE(IDsOf(result).isEmpty());
}

TEST(Queries, EmptyDatabaseAnswersNothing)
{
    TNavData db;
    EXPECT_EQ(db.FindAirport(QStringLiteral("EGLL")), nullptr);
    EXPECT_EQ(db.SearchDBForAirportByID(QStringLiteral("EGLL")), nullptr);
    EXPECT_EQ(db.FindMapFeatureByID(QStringLiteral("EGLL")), nullptr);
    EXPECT_EQ(db.RetrieveNavFeatures(QStringLiteral("E"))->GetNodeList()->GetCount(), 0);
    const INodePtr result = Results();
    db.FindNearest(result, MakeLatLon(1, 1), 1000);
    EXPECT_EQ(result->GetNodeList()->GetCount(), 0);
}

TEST(Queries, RecordsWithoutIDOrPositionNeverMatchByThem)
{
    TNavData db;
    // The record has a Name but no ID. A missing ID must simply fail to match.
    Append(db.DB_VORs, Record("VOR", {{"Name", "No ident"}}));
    Append(db.DB_FIXes, Record("FIX", {{"ID", "NOPOS"}}));
    EXPECT_EQ(db.SearchDBForVORByID(QStringLiteral("x")), nullptr);
    // A fix without a position lies at 0/0 and is near only that point.
    INodePtr result = Results();
    // The point 0/0 is more than 800 nautical miles from 10/10, far outside the limit of 100.
    db.FindNearestFIXes(result, MakeLatLon(10, 10), 100);
    EXPECT_EQ(result->GetNodeList()->GetCount(), 0);
    // At the equator 0.01 degrees of longitude is about 0.6 nautical miles, inside the limit of 1.
    // The result node can be used again because the search before it added nothing.
    db.FindNearestFIXes(result, MakeLatLon(0, 0.01), 1);
    EXPECT_EQ(IDsOf(result), QStringList{"NOPOS"});
}
