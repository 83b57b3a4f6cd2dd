#include "livedata/UFeedConverters.h"

#include "LiveDataTestSupport.h"
#include "common/AllocationWatch.h"
#include "foundation/UExceptions.h"
#include "foundation/UStrUtils.h"
#include "livedata/UNetworkDataText.h"
#include "livedata/UOnlineClients.h"
#include "livedata/UOnlineNetworks.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// The fields of the client line of that callsign (field 0), empty when none.
QStringList ClientFields(const QString& AText, const QString& ACallsign)
{
    for (const QString& line : SplitLines(AText)) {
        const QStringList fields = SplitClientLine(line);
        if (fields.size() > 3 && fields[0] == ACallsign)
            return fields;
    }
    return {};
}

} // namespace

// The four fixture feeds convert to the texts beside them, line by line, with
// CR LF line ends and 41 fields on every client line.
TEST(FeedConverters, GoldenConversionsOfTheFixtureFeeds)
{
    struct TCase
    {
        const char* Feed;
        const char* Network;
    };
    for (const TCase c : {TCase{"vatsim", "VATSIM"}, TCase{"ivao", "IVAO"}, TCase{"adsb", "AdsbFeedA"},
                          TCase{"opensky", "OpenSky"}}) {
        const QString json = LiveFixtureText(QString::fromLatin1(c.Feed) + ".json");
        ASSERT_FALSE(json.isEmpty()) << c.Feed;
        const QString text = JsonFeedToWhazzup(json, c.Network);
        const QStringList expected = SplitLines(LiveFixtureText(QString::fromLatin1(c.Feed) + ".txt"));
        EXPECT_EQ(SplitLines(text), expected) << c.Feed << "\n" << text.toStdString();
        EXPECT_TRUE(text.endsWith("\r\n")) << c.Feed;
        EXPECT_EQ(text.count(u'\n'), text.count(QStringLiteral("\r\n"))) << c.Feed;
        bool inClients = false;
        for (const QString& line : SplitLines(text)) {
            if (inClients) {
                EXPECT_EQ(line.count(u':'), 41) << c.Feed << ": " << line.toStdString();
                EXPECT_TRUE(line.endsWith(u':')) << c.Feed;
            }
            inClients = inClients || line == "!CLIENTS:";
        }
    }
}

// The cases behind the golden texts, field by field.
TEST(FeedConverters, FieldsOfTheCasesThatMatter)
{
    const QString vatsim = JsonFeedToWhazzup(LiveFixtureText("vatsim.json"), "VATSIM");
    const QString ivao = JsonFeedToWhazzup(LiveFixtureText("ivao.json"), "IVAO");
    const QString adsb = JsonFeedToWhazzup(LiveFixtureText("adsb.json"), "AdsbFeedA");
    const QString opensky = JsonFeedToWhazzup(LiveFixtureText("opensky.json"), "OpenSky");
    struct TCase
    {
        const QString* Text;
        const char* Callsign;
        int Field;
        const char* Value;
    };
    const TCase cases[] = {
        // Numbers keep their text as written.
        {&vatsim, "DLH4AB", 5, "50.03330"},
        {&vatsim, "DLH4AB", 9, "H/A320/L"},
        {&vatsim, "DLH4AB", 24, "01"},
        {&vatsim, "DLH4AB", 25, "30"},
        {&vatsim, "DLH4AB", 29, "PBN/A1B1 RMK/TCAS  NOTE SECOND LINE"},
        {&vatsim, "DLH4AB", 37, "20250303120000"},
        // A pilot without a flight plan: empty plan fields, cruise speed "0".
        {&vatsim, "N123AB", 9, ""},
        {&vatsim, "N123AB", 10, "0"},
        {&vatsim, "N123AB", 22, ""},
        {&vatsim, "N123AB", 24, ""},
        {&vatsim, "N123AB", 39, "30.01"},
        {&vatsim, "EDDF_TWR", 35, "Frankfurt Tower Contact  online"},
        {&vatsim, "EDDF_TWR", 18, "4"},
        {&vatsim, "EDDF_ATIS", 18, "0"},
        {&vatsim, "EDDF_ATIS", 16, "0"},
        {&ivao, "AFR123", 10, "450"},
        {&ivao, "AFR123", 24, "1"},
        {&ivao, "AFR123", 25, "30"},
        {&ivao, "AFR123", 2, "IVAO 500001"},
        {&ivao, "CONC1", 10, "78"},
        {&ivao, "CONC1", 5, "0"},
        {&ivao, "CONC1", 24, "0"},
        {&ivao, "GLIDER1", 10, "80"},
        {&ivao, "GLIDER1", 25, "15"},
        {&ivao, "LFPG_APP", 4, "118.150"},
        {&ivao, "LFPG_APP", 35, "aurora.1 LFPG_APP Paris approach  hello"},
        {&adsb, "DLH9MA", 1, "3C6444"},
        {&adsb, "DLH9MA", 29, "ICAO 3C6444 REG/D-AIBD AIRBUS A-319 OPR/Lufthansa"},
        // Without "flight" and "r" the address is the callsign; "ground" is altitude 0.
        {&adsb, "A1B2C3", 7, "0"},
        {&adsb, "A1B2C3", 2, ""},
        {&adsb, "EIN1", 1, "4CA123"},
        {&adsb, "EIN1", 7, "0"},
        {&adsb, "EIN1", 29, "ICAO 4CA123 REG/EI-ABC BOEING 737  MAX 8"},
        {&opensky, "DLH9MA", 7, "32808"},
        {&opensky, "DLH9MA", 8, "486"},
        {&opensky, "DLH9MA", 29, "ICAO 3C6444 registered in Germany"},
        {&opensky, "A1B2C3", 7, "0"},
        {&opensky, "EIN1", 7, "9844"},
        {&opensky, "EIN1", 29, "ICAO 4CA123"},
    };
    for (const TCase& c : cases) {
        const QStringList fields = ClientFields(*c.Text, c.Callsign);
        ASSERT_GT(fields.size(), c.Field) << c.Callsign;
        EXPECT_EQ(fields[c.Field], c.Value) << c.Callsign << " field " << c.Field;
    }
    // Left out: an ADS-B position 61 s old, ADS-B entries without position,
    // an OpenSky state 90 s older than the answer, states without position.
    for (const char* gone : {"OLD1", "NOPOS"})
        EXPECT_TRUE(ClientFields(adsb, gone).isEmpty()) << gone;
    for (const char* gone : {"STALE1", "NOPOS"})
        EXPECT_TRUE(ClientFields(opensky, gone).isEmpty()) << gone;
    EXPECT_TRUE(adsb.contains("CONNECTED CLIENTS = 3\r\n"));
    EXPECT_TRUE(opensky.contains("CONNECTED CLIENTS = 3\r\n"));
}

TEST(FeedConverters, ShapesThatAreNoFeed)
{
    EXPECT_EQ(JsonFeedToWhazzup("[1,2]", "X"), "");
    EXPECT_EQ(JsonFeedToWhazzup("{\"broken\":", "X"), "");
    EXPECT_EQ(JsonFeedToWhazzup(R"({"something":"else"})", "X"), "");
    EXPECT_EQ(JsonFeedToWhazzup(R"({"clients":[]})", "X"), "");
    // An empty "ac" list still gives the header with the count 0.
    const QString empty = JsonFeedToWhazzup(R"({"ac":[],"now":1741010709})", "AdsbFeedB");
    EXPECT_EQ(SplitLines(empty), QStringList({"!GENERAL:", "VERSION = 9", "RELOAD = 1", "UPDATE = 20250303140509",
                                              "CONNECTED CLIENTS = 0", "!CLIENTS:"}));
    // In the VATSIM and IVAO feeds an entry that is no object fails the conversion.
    EXPECT_THROW(JsonFeedToWhazzup(R"({"pilots":[{"callsign":"A"}, 5]})", "VATSIM"), EConvertError);
    EXPECT_THROW(JsonFeedToWhazzup(R"({"clients":{"atcs":["x"]}})", "IVAO"), EConvertError);
}

TEST(FeedConverters, Stamps)
{
    EXPECT_EQ(WhazzupStamp("2025-03-03T14:05:09.1234567Z"), "20250303140509");
    EXPECT_EQ(WhazzupStamp("2025-03-03T14:05:09"), "20250303140509");
    EXPECT_EQ(WhazzupStamp("2025-03-03T14:05:0"), "");
    EXPECT_EQ(WhazzupStamp(""), "");
    // Milliseconds and seconds of one instant give one stamp, in UTC.
    EXPECT_EQ(UnixStamp(1741010709123.0), "20250303140509");
    EXPECT_EQ(UnixStamp(1741010709.9), "20250303140509");
    // No time: the current UTC time.
    for (double none : {0.0, -5.0, 1e300}) {
        QDateTime stamp = QDateTime::fromString(UnixStamp(none), "yyyyMMddHHmmss");
        stamp.setTimeSpec(Qt::UTC);
        EXPECT_LE(qAbs(stamp.secsTo(QDateTime::currentDateTimeUtc())), 5) << none;
    }
}

TEST(FeedConverters, WhazzupFieldsAreCleaned)
{
    EXPECT_EQ(WhazzupField("a:b\r\nc"), "a b  c");
    EXPECT_EQ(WhazzupJoin({"x", "y:z", ""}), "x:y z::");
    const QString line = AircraftWhazzupLine("CS", "ABC123", "D-ABCD", "1.5", "2.5", "100", "200", "A320", "Net",
                                             "7000", "ICAO ABC123", "90");
    const QStringList fields = SplitClientLine(line);
    ASSERT_EQ(fields.size(), 42); // 41 fields and the empty piece after the last ":"
    EXPECT_EQ(fields[3], "PILOT");
    EXPECT_EQ(fields[14], "Net");
    EXPECT_EQ(fields[15], "100");
    EXPECT_EQ(fields[38], "90");
    EXPECT_EQ(fields[40], "1013");
}

// A callsign (or an ADS-B flight, registration or address) that begins with
// "!" would make its line a section header and hide every client after it.
TEST(FeedConverters, LeadingExclamationMarksOpenNoSection)
{
    struct TCase
    {
        const char* Feed;
        QStringList Callsigns;
    };
    const TCase cases[] = {
        {R"({"general":{"connected_clients":3},"pilots":[)"
         R"({"callsign":"!BANG","latitude":1,"longitude":2},{"callsign":"AAL1","latitude":3,"longitude":4}],)"
         R"("controllers":[{"callsign":"KSEA_TWR","frequency":"119.900"}]})",
         {"BANG", "AAL1", "KSEA_TWR"}},
        {R"({"clients":{"pilots":[{"callsign":"!IV","lastTrack":{"latitude":1,"longitude":2}},)"
         R"({"callsign":"IV2","lastTrack":{"latitude":1,"longitude":2}}],"atcs":[{"callsign":"LFPG_TWR"}]}})",
         {"IV", "IV2", "LFPG_TWR"}},
        {R"({"now":1741010709,"ac":[{"hex":"!abc","lat":1,"lon":2},{"flight":"!FL","lat":1,"lon":2},)"
         R"({"r":"!REG","lat":1,"lon":2},{"flight":"OK1","lat":1,"lon":2}]})",
         {"ABC", "FL", "REG", "OK1"}},
    };
    for (const TCase& c : cases) {
        const QString text = JsonFeedToWhazzup(QString::fromUtf8(c.Feed), "Net");
        TOnlineATCNetworkStatus status(nullptr);
        TNetworkDataGeneral general;
        ParseNetworkDataText(SplitLines(text), status, general);
        QStringList callsigns;
        for (int i = 0; i < status.NumPilots(); ++i)
            callsigns << status.GetPilotClient(i)->Callsign();
        for (int i = 0; i < status.NumATC(); ++i)
            callsigns << status.GetATCClient(i)->Callsign();
        EXPECT_EQ(callsigns, c.Callsigns) << c.Feed << "\n" << text.toStdString();
    }
    EXPECT_EQ(WhazzupJoin({"!x", "!y"}), " x:!y:");
}

// A list of numbers where objects belong fails before any room is reserved
// for its lines (200 characters per element once made 1.6 GB of an 8 MB
// document of zeros).
TEST(FeedConverters, ListsOfNoObjectsReserveNothing)
{
    QString zeros = QStringLiteral("0");
    zeros += QStringLiteral(",0").repeated(199999);
    const QString documents[] = {QStringLiteral("{\"pilots\":[") + zeros + QStringLiteral("]}"),
                                 QStringLiteral("{\"pilots\":[],\"controllers\":[{}],\"atis\":[") + zeros + QStringLiteral("]}"),
                                 QStringLiteral("{\"clients\":{\"pilots\":[") + zeros + QStringLiteral("]}}"),
                                 QStringLiteral("{\"clients\":{\"pilots\":[{}],\"atcs\":[") + zeros + QStringLiteral("]}}")};
    for (const QString& document : documents) {
        const std::optional<TJson> root = ParseJsonKeepingNumberText(document);
        ASSERT_TRUE(root);
        const bool ivao = root->contains("clients");
        const qint64 peak = testsupport::PeakHeapGrowth([&] {
            EXPECT_THROW(ivao ? IvaoJsonToWhazzup(*root) : VatsimJsonToWhazzup(*root), EConvertError);
        });
        if (peak < 0)
            GTEST_SKIP() << "heap use is measured only under AddressSanitizer";
        EXPECT_LT(peak, 1 << 20) << document.left(40).toStdString();
    }
}
