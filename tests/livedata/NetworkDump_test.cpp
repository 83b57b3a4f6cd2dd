// network-dump run as a user runs it.
#include "LiveDataTestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct TRun
{
    // Nonzero, so a run that was never filled in does not pass for a success.
    int ExitCode = -1;
    QString Out;
    QString Err;
};

TRun RunNetworkDump(const QStringList& AArguments)
{
    QProcess process;
    process.start(QStringLiteral(HALVEX_NETWORK_DUMP), AArguments);
    // The exit code and the collected output are complete only once the process has ended, so they
    // are read after this wait.
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(NetworkDump, PrintsTheClientsOfAFile)
{
    const TRun run = RunNetworkDump({testsupport::FixturePath("livedata/whazzup.txt")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // Skipping empty parts drops the piece after the final line end. The pilot line is expected
    // twice because both entries count as pilots in the heading.
    EXPECT_EQ(run.Out.split(u'\n', Qt::SkipEmptyParts),
              QStringList({"whazzup: 1 controllers, 2 pilots, data of 2025-03-03 14:05:09 UTC",
                           "ATC    EDDF_TWR     Tower       -     no position  119.900",
                           "PILOT  DLH4AB       A320        EDDF-KSEA  50.0333,8.5705  35000 ft  450 kt",
                           "PILOT  DLH4AB       A320        EDDF-KSEA  50.0333,8.5705  35000 ft  450 kt"}));
}

TEST(NetworkDump, SaysWhatIsWrong)
{
    const TRun missing = RunNetworkDump({testsupport::FixturePath("livedata/none.txt")});
    // Exit code 1 stands for a file that cannot be read, 2 for arguments that make no valid
    // request.
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(missing.Err.startsWith("The network data file \"")) << missing.Err.toStdString();
    const TRun unknown = RunNetworkDump({"--live", "NoSuchNet"});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Err.startsWith("No network is named \"NoSuchNet\"")) << unknown.Err.toStdString();
    // OpenSky is a known name, so this gets past the name check and fails for want of an area.
    const TRun area = RunNetworkDump({"--live", "OpenSky"});
    EXPECT_EQ(area.ExitCode, 2);
    EXPECT_TRUE(area.Err.contains("--area LAT,LON,NM")) << area.Err.toStdString();
    // Neither an empty command line nor an area alone names a source of data.
    EXPECT_EQ(RunNetworkDump({}).ExitCode, 2);
    EXPECT_EQ(RunNetworkDump({"--area", "1,2"}).ExitCode, 2);
}
