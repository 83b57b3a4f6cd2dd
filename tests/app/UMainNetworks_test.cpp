// The rules of the area-feed refresh and of what each network layer draws.
#include "app/UMainNetworks.h"

#include "common/FileSizeLimit.h"
#include "common/TestSupport.h"
#include "livedata/UOnlineNetworks.h"

#include <gtest/gtest.h>

TEST(AdsbRules, BackoffDoublesFromThirtyToTenMinutesUnlessTheServiceAsksForLonger)
{
    // Each failure after the first doubles the wait, capped at 600 s.
    int backoff = 0;
    const int expected[] = {30, 60, 120, 240, 480, 600, 600};
    for (int seconds : expected)
    {
        backoff = AdsbRules::NextBackoffSeconds(backoff, 0);
        EXPECT_EQ(backoff, seconds);
    }
    // A longer Retry-After is waited out in full, a short one still gives 30 s.
    EXPECT_EQ(AdsbRules::NextBackoffSeconds(600, 900), 900);
    EXPECT_EQ(AdsbRules::NextBackoffSeconds(0, 900), 900);
    EXPECT_EQ(AdsbRules::NextBackoffSeconds(0, 10), 30);
    EXPECT_EQ(AdsbRules::NextBackoffSeconds(60, 45), 120);
}

TEST(AdsbRules, QuotaOfFiveOrLessStopsTheAutomaticRefresh)
{
    EXPECT_TRUE(AdsbRules::QuotaStops(5));
    EXPECT_TRUE(AdsbRules::QuotaStops(0));
    EXPECT_FALSE(AdsbRules::QuotaStops(6));
    EXPECT_FALSE(AdsbRules::QuotaStops(-1)); // unknown
}

TEST(AdsbRules, RadiusAndIntervalOptionsAreClamped)
{
    EXPECT_EQ(AdsbRules::ClampMaxRadius(5), 10);
    EXPECT_EQ(AdsbRules::ClampMaxRadius(120), 120);
    EXPECT_EQ(AdsbRules::ClampMaxRadius(1000), 250);
    EXPECT_EQ(AdsbRules::RefreshInterval(2), 5);
    EXPECT_EQ(AdsbRules::RefreshInterval(15), 15);
}

TEST(AdsbRules, DueAfterTheIntervalOrWhenTheViewMovedAQuarterOfTheRadius)
{
    const TLatLon last = MakeLatLon(50, 8);
    // 100 NM radius: a quarter is 25 NM; one degree of latitude is 60 NM.
    const TLatLon near = MakeLatLon(50.3, 8);  // 18 NM away
    const TLatLon moved = MakeLatLon(50.5, 8); // 30 NM away
    struct TCase
    {
        int Age;
        bool Known;
        TLatLon Center;
        double Radius;
        const char* Reason;
    } cases[] = {
        {90, false, last, 100, "the refresh time"},
        {89, true, last, 100, ""},
        {29, true, moved, 100, ""},           // younger than a third of the interval
        {30, true, moved, 100, "the view changed"},
        {30, true, near, 100, ""},
        {30, true, last, 126, "the view changed"}, // zoomed out by more than a quarter
        {30, true, last, 124, ""},
        {30, false, moved, 100, ""},          // the map is not on the globe
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AdsbRules::DueReason(c.Age, 90, c.Known, last, 100, c.Center, c.Radius), QString::fromLatin1(c.Reason))
            << c.Age << " s, radius " << c.Radius;
    // A short interval still waits 5 s before a moved view counts.
    EXPECT_EQ(AdsbRules::DueReason(4, 9, true, last, 100, moved, 100), QString());
    EXPECT_EQ(AdsbRules::DueReason(5, 9, true, last, 100, moved, 100), QStringLiteral("the view changed"));
}

TEST(NetworkLayers, EachControllerRoleGoesIntoItsLists)
{
    auto kindsOf = [](TATCRole ARole) {
        std::vector<int> kinds;
        for (int kind = 0; kind < TMainNetworks::FirstPilotKind; ++kind)
            if (TMainNetworks::ControllerInKind(kind, ARole))
                kinds.push_back(kind);
        return kinds;
    };
    EXPECT_TRUE(kindsOf(atcATIS).empty());
    EXPECT_EQ(kindsOf(atcFSS), (std::vector<int>{TMainNetworks::nlFSSCircles, TMainNetworks::nlFSSPoints,
                                                 TMainNetworks::nlOtherLabels}));
    EXPECT_EQ(kindsOf(atcTower), (std::vector<int>{TMainNetworks::nlTowerDisks, TMainNetworks::nlTowerOutlines,
                                                   TMainNetworks::nlTowerLabels}));
    EXPECT_EQ(kindsOf(atcStaff), (std::vector<int>{TMainNetworks::nlOtherLabels}));
    EXPECT_EQ(kindsOf(atcCenter).size(), 3u);
    // A tower's disk is 25 NM whatever its range; the others take the range.
    EXPECT_EQ(TMainNetworks::KindRadiusNM(TMainNetworks::nlTowerDisks, 150), 25);
    EXPECT_EQ(TMainNetworks::KindRadiusNM(TMainNetworks::nlTowerOutlines, 150), 25);
    EXPECT_EQ(TMainNetworks::KindRadiusNM(TMainNetworks::nlCtrDisks, 150), 150);
    EXPECT_EQ(TMainNetworks::KindRadiusNM(TMainNetworks::nlFSSCircles, 300), 300);
}

TEST(NetworkLayers, PilotsGetATrailFromFiftyKnots)
{
    EXPECT_FALSE(TMainNetworks::PilotInKind(TMainNetworks::nlPilotTrails, 49));
    EXPECT_TRUE(TMainNetworks::PilotInKind(TMainNetworks::nlPilotTrails, 50));
    for (int kind : {TMainNetworks::nlPilotPoints, TMainNetworks::nlPilotLabels, TMainNetworks::nlPilotSymbols})
        EXPECT_TRUE(TMainNetworks::PilotInKind(kind, 0));
}

// The network data saved on a full disk: the save raises with the cause and
// the file that was there stays whole.
TEST(NetworkData, SaveOnAFullDiskKeepsTheOldFile)
{
    const QString file = testsupport::TempFolder() + QStringLiteral("/vatsim.txt");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("; older data");
    }
    TOnlineATCNetwork network(QStringLiteral("VATSIM"), QStringLiteral("https://example.invalid/data.txt"));
    testsupport::ExpectFailedSaveKeepsFile(file, 8, [&] { TMainNetworks::SaveNetworkData(network, file); });
    TMainNetworks::SaveNetworkData(network, file);
    EXPECT_TRUE(testsupport::FileBytes(file).startsWith("; Saved at "));
}
