#include "livedata/UNetworkDataText.h"

#include "LiveDataTestSupport.h"
#include "foundation/UStrUtils.h"
#include "livedata/UOnlineClients.h"
#include "livedata/UOnlineNetworks.h"

#include <gtest/gtest.h>

namespace {

struct TParsed
{
    TOnlineATCNetworkStatus Status{nullptr};
    TNetworkDataGeneral General;
};

std::unique_ptr<TParsed> Parse(const QStringList& ALines)
{
    auto parsed = std::make_unique<TParsed>();
    ParseNetworkDataText(ALines, parsed->Status, parsed->General);
    return parsed;
}

} // namespace

// A saved file: its comment line and the voice and server sections are
// skipped; the header in lower case opens the general section; a repeated
// client line gives two clients; ";", a line of three fields and a line of
// another type give none.
TEST(NetworkDataText, ParsesASavedFile)
{
    const auto parsed = Parse(SplitLines(LiveFixtureText("whazzup.txt")));
    EXPECT_EQ(parsed->General.Version, 8);
    EXPECT_EQ(parsed->General.Reload, -1);
    ASSERT_TRUE(parsed->General.Update.has_value());
    EXPECT_EQ(QDateTimeFromDateTime(*parsed->General.Update, Qt::UTC),
              QDateTime(QDate(2025, 3, 3), QTime(14, 5, 9), Qt::UTC));
    EXPECT_EQ(parsed->General.ATISAllowMin, 5);
    EXPECT_EQ(parsed->Status.NumClients(), 4);
    ASSERT_EQ(parsed->Status.NumATC(), 1);
    ASSERT_EQ(parsed->Status.NumPilots(), 2);
    EXPECT_EQ(parsed->Status.GetATCClient(0)->Callsign(), "EDDF_TWR");
    // The controller's fields stand where the format puts them.
    EXPECT_EQ(parsed->Status.GetATCClient(0)->ATIS(), "Frankfurt Tower");
    EXPECT_EQ(parsed->Status.GetATCClient(0)->Connected(), "20250303110000");
    EXPECT_EQ(parsed->Status.GetPilotClient(0)->Connected(), "20250303120000");
    EXPECT_EQ(parsed->Status.GetPilotClient(0)->Callsign(), "DLH4AB");
    EXPECT_EQ(parsed->Status.GetPilotClient(1)->Callsign(), "DLH4AB");
}

TEST(NetworkDataText, GeneralLines)
{
    struct TCase
    {
        const char* Line;
        std::optional<int> Version;
        std::optional<int> Reload;
        std::optional<double> Update;
    };
    const TCase cases[] = {
        {"VERSION", std::nullopt, std::nullopt, std::nullopt},  // no "=": nothing changes
        {"version = 9", 9, std::nullopt, std::nullopt},
        {"VERSION = nine", 0, std::nullopt, std::nullopt},
        {"RELOAD = 2", std::nullopt, 2, std::nullopt},
        {"RELOAD = x", std::nullopt, -1, std::nullopt},
        {"UPDATE = 2025030314050", std::nullopt, std::nullopt, 0.0}, // 13 digits: no time
        {"UPDATE = 20251303140509", std::nullopt, std::nullopt, 0.0}, // month 13
        {"OTHER = 5", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const TCase& c : cases) {
        const auto parsed = Parse({"!GENERAL:", c.Line});
        EXPECT_EQ(parsed->General.Version, c.Version) << c.Line;
        EXPECT_EQ(parsed->General.Reload, c.Reload) << c.Line;
        EXPECT_EQ(parsed->General.Update, c.Update) << c.Line;
    }
}

TEST(NetworkDataText, SectionsAndClientLines)
{
    // Lines before the first section, of ignored sections and without a
    // clients section give nothing.
    EXPECT_EQ(Parse({"A:1:n:PILOT:0:1:2:3", "!GENERAL:", "VERSION = 1"})->Status.NumPilots(), 0);
    EXPECT_EQ(Parse({"!VOICE SERVERS:", "A:1:n:PILOT:0:1:2:3"})->Status.NumPilots(), 0);
    EXPECT_EQ(Parse({"!PREFILE:", "A:1:n:PILOT:0:1:2:3"})->Status.NumPilots(), 0);
    EXPECT_EQ(Parse({"!CLIENTS:", "A:1:n:PILOT:0:1:2:3", "!SERVERS:", "B:1:n:PILOT:0:1:2:3"})->Status.NumPilots(), 1);
    // Types ignoring case; fewer than 7 fields are rejected by the readers,
    // fewer than 4 by the parse. A line ending in ":" has an empty last field.
    const auto clients = Parse({"!clients:", "A:1:n:pilot:0:1:2", "B:1:n:Atc:0:1:2", "C:1:n:PILOT:0:1",
                                "D:1:n:PILOT:0:1:", "E:1:n", ""});
    EXPECT_EQ(clients->Status.NumPilots(), 2);
    EXPECT_EQ(clients->Status.NumATC(), 1);
    EXPECT_EQ(SplitClientLine(" a : b :c:"), QStringList({"a", "b", "c", ""}));
}
