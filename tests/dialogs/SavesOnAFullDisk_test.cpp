// The flight track and SimConnect.cfg save through the one checked way: on a
// disk that fills up, the save raises with the cause and the old file stays.
#include "common/FileSizeLimit.h"
#include "common/TestSupport.h"
#include "dialogs/FSimConnectConnect.h"
#include "dialogs/MMain.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

void WriteBytes(const QString& APath, const QByteArray& ABytes)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ABytes);
}

TEST(SavesOnAFullDisk, FlightTrackAndSimConnectCfgKeepTheOldFile)
{
    const QString folder = testsupport::TempFolder() + u'/';
    const QString track = folder + QStringLiteral("track.txt");
    WriteBytes(track, "the old track");
    TFlightTrack recorded;
    TFlightData fix;
    fix.Time = 46000;
    fix.Latitude = 47;
    fix.Longitude = 8;
    recorded.AddFix(fix);
    testsupport::ExpectFailedSaveKeepsFile(track, 8, [&] { recorded.SaveToFile(track); });
    EXPECT_TRUE(recorded.Dirty());

    const QString cfg = folder + QStringLiteral("SimConnect.cfg");
    WriteBytes(cfg, "[SimConnect]\r\n");
    TSimConnectSettings settings;
    settings.Protocol = QStringLiteral("IPv4");
    settings.Address = QStringLiteral("127.0.0.1");
    settings.Port = 500;
    testsupport::ExpectFailedSaveKeepsFile(cfg, 8, [&] { WriteSimConnectCfg(folder, settings); });
}

} // namespace
