// navdb-import run as a program: its exit codes, what it writes, folders, and
// a Ctrl+C that leaves nothing behind.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "NavImportTestSupport.h"
#include "navdb/UNavData.h"

using namespace importtest;

namespace {

struct TResult
{
    int Code = -1;
    QString Out, Err;
};

// Runs the tool to its end, for at most a minute, and keeps stdout and stderr apart. Stderr is a
// pipe here and not a terminal, so no progress bar mixes with the messages that the tests look
// for.
TResult RunTool(const QStringList& AArgs)
{
    QProcess process;
    process.start(QStringLiteral(HALVEX_NAVDB_IMPORT), AArgs);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A pseudo-terminal whose other end becomes a child's stderr: the tool draws
// its progress bar only on a terminal.
class TTerminal
{
public:
    TTerminal()
    {
        // The order is fixed by the system: the slave side can be opened only after grantpt and
        // unlockpt on the master. O_NOCTTY keeps the pair from becoming the controlling terminal
        // of the test itself.
        FMaster = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(FMaster, 0);
        EXPECT_EQ(grantpt(FMaster), 0);
        EXPECT_EQ(unlockpt(FMaster), 0);
        // The test keeps its own descriptor of the slave until the destructor runs. While it is
        // open, the master does not report a hang-up when the child exits, so reading simply finds
        // nothing more.
        FSlave = ::open(ptsname(FMaster), O_RDWR | O_NOCTTY);
        EXPECT_GE(FSlave, 0);
    }
    ~TTerminal()
    {
        ::close(FSlave);
        ::close(FMaster);
    }
    // Must be called before the process starts, since the modifier runs in the child between fork
    // and exec. It puts the terminal in place of QProcess's pipe, so stderr then arrives through
    // Read and not through the QProcess.
    void BecomeStderrOf(QProcess& AProcess)
    {
        // A copy for the lambda, which then needs no pointer to this object.
        const int slave = FSlave;
        AProcess.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    }
    // What the child wrote within ATimeoutMs; empty when nothing came.
    QByteArray Read(int ATimeoutMs)
    {
        pollfd fd{FMaster, POLLIN, 0};
        if (::poll(&fd, 1, ATimeoutMs) <= 0 || !(fd.revents & POLLIN))
            return QByteArray();
        // One call returns at most 4096 bytes, possibly ending in the middle of a message, so
        // callers append the pieces until they have what they need.
        char buffer[4096];
        const ssize_t got = ::read(FMaster, buffer, sizeof buffer);
        return got > 0 ? QByteArray(buffer, got) : QByteArray();
    }

private:
    int FMaster = -1;
    int FSlave = -1;
};

// The smallest useful nav.dat: header, one NDB (row 2, N1), one VOR (row 3, V1) and the closing
// 99. The counts expected below follow from these two rows.
const QByteArray SmallNav = "I\n810 Version\n\n2 1 1 0 300 25 0 N1 FIRST NDB\n3 2 2 0 11300 130 0 V1 A VOR\n99\n";

} // namespace

TEST(NavdbImportTool, ExitCodesAndWhatIsWritten)
{
    const QString folder = testsupport::TempFolder();
    const QString out = QDir(folder).filePath("out.zip");
    // Calls that the tool must refuse with its usage text and code 2: no arguments, no output, no
    // input, an unknown option, and -o without its value. Code 1 is kept for an import that fails.
    struct
    {
        QStringList Args;
        int Code;
    } usage[] = {{{}, 2}, {{"nav.dat"}, 2}, {{"-o", out}, 2}, {{"--bogus", "-o", out, "x"}, 2}, {{"-o"}, 2}};
    for (const auto& u : usage) {
        const TResult r = RunTool(u.Args);
        EXPECT_EQ(r.Code, u.Code) << u.Args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains("usage: navdb-import")) << r.Err.toStdString();
    }

    // Nothing imported: 1, and no database written.
    const QString readme = WriteFile(folder, "readme.txt", "hello");
    TResult r = RunTool({"-o", out, readme});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains("Error: readme.txt is not imported: Halvex imports"));
    EXPECT_FALSE(QFile::exists(out));

    // Files found in folders by their names; the database and the aviation map data written.
    QDir().mkpath(folder + "/data/navaids");
    // The file lies one level below the folder that is passed to the tool, so the search has to
    // descend into subfolders.
    WriteFile(folder + "/data/navaids", "nav.dat", SmallNav);
    const QString aviation = QDir(folder).filePath("world.mapdata");
    r = RunTool({"-o", out, "--aviation", aviation, folder + "/data"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains("X-Plane's navaids: 1 VORs (0 with a DME), 1 NDBs")) << r.Out.toStdString();
    EXPECT_FALSE(r.Err.contains("readme"));
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_TRUE(QFile::exists(aviation));

    // Into an existing database: its records of other kinds stay.
    const QString fix = WriteFile(folder, "fix.dat", "I\n600 Version\n\n1.0 1.0 FFF\n99\n");
    const QString second = QDir(folder).filePath("second.zip");
    // The database is read from one file and written to another, so the result has to hold both
    // the NDB of the first run and the new fix.
    r = RunTool({"--into", out, "-o", second, fix});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    TNavData db;
    ASSERT_TRUE(db.LoadDatabase(second));
    EXPECT_EQ(db.DB_NDBs->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(db.DB_FIXes->GetNodeList()->GetCount(), 1);
    // A database to import into that does not exist counts as a wrong call, code 2, and not as a
    // failed import, code 1.
    EXPECT_EQ(RunTool({"--into", QDir(folder).filePath("none.zip"), "-o", second, fix}).Code, 2);
}

TEST(NavdbImportTool, CtrlCCancelsAndWritesNothing)
{
    const QString folder = testsupport::TempFolder();
    QByteArray big = "I\n810 Version\n\n";
    // 150000 rows keep the tool reading long enough for the signal to arrive while the import is
    // still running.
    for (int i = 0; i < 150000; ++i)
        big += "2 1 1 0 300 25 0 N" + QByteArray::number(i) + " SOME NDB\n";
    big += "99\n";
    const QString nav = WriteFile(folder, "nav.dat", big);
    const QString out = QDir(folder).filePath("out.zip");
    QProcess process;
    TTerminal terminal;
    terminal.BecomeStderrOf(process);
    process.start(QStringLiteral(HALVEX_NAVDB_IMPORT), {"-o", out, nav});
    ASSERT_TRUE(process.waitForStarted());
    // The first step, shown on stderr, tells that the import runs.
    QByteArray err;
    // The signal may be sent only once the import has begun, so the loop gathers output until the
    // step's text is complete. Thirty seconds of silence fail the test instead of hanging it.
    while (!err.contains("Reading nav.dat")) {
        const QByteArray got = terminal.Read(30000);
        ASSERT_FALSE(got.isEmpty()) << err.toStdString();
        err += got;
    }
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    // A process that SIGINT itself ended would count as crashed. A normal exit shows that the tool
    // caught the signal and finished by its own path, with code 1.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    // Collects what was still waiting in the terminal when the child ended; a second without
    // output ends the loop.
    for (QByteArray got = terminal.Read(1000); !got.isEmpty(); got = terminal.Read(1000))
        err += got;
    EXPECT_TRUE(err.contains("The import of X-Plane's files was canceled")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST(NavdbImportTool, TheFAAsTablesAndProceduresIntoAWorldDatabase)
{
    const QString folder = testsupport::TempFolder();
    const QString world = QDir(folder).filePath("world.zip");
    // The starting database holds only N1 and V1. With no airports in it, the FAA's are reported
    // as replacing 0.
    ASSERT_EQ(RunTool({"-o", world, WriteFile(folder, "nav.dat", SmallNav)}).Code, 0);

    QStringList args = {"--into", world, "-o", QDir(folder).filePath("us.zip"), "--aviation",
                        QDir(folder).filePath("us.mapdata")};
    for (const char* subject : {"APT", "ILS", "NAV", "FIX", "AWY"})
        args.append(testsupport::FixturePath(QString("navimport/faa/23_Jan_2025_%1_CSV.zip").arg(subject)));
    args.append(testsupport::FixturePath("navimport/cifp/CIFP_241128.zip"));
    const TResult r = RunTool(args);
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    for (const char* line :
         {"The FAA's data of 2025-01-23 (EFF_DATE)",
          "The FAA's airports: 3 imported with 6 runway ends, in the place of the database's 0",
          "The FAA's ILS: 2 imported on runway ends, 1 of them with a DME",
          "The FAA's marker beacons of the ILS: 1 imported",
          "The FAA's navaids: 2 VORs (2 with a DME) and 1 NDBs imported",
          "The FAA's fixes: 2 imported", "The FAA's airways: 1 airways with 2 legs imported",
          "CIFP_241128.zip: the FAA's procedures (CIFP) of cycle 2412, effective 28 Nov 2024: 5 approaches, "
          "departures and arrivals with 18 legs at 3 airports"})
        EXPECT_TRUE(r.Out.contains(line)) << line << "\n" << r.Out.toStdString();
    // The first digit must not be 0, so a line that reports "0 lines" does not match.
    EXPECT_TRUE(r.Out.contains(QRegularExpression("[1-9][0-9]* lines of approach procedures"))) << r.Out.toStdString();

    TNavData db;
    ASSERT_TRUE(db.LoadDatabase(QDir(folder).filePath("us.zip")));
    // The count is one of legs and not of procedures: 18, as in the report's line, where the
    // procedures number 5.
    EXPECT_EQ(db.Procedures().Count(), 18);
    EXPECT_TRUE(db.FindAirport("KPAE"));
    EXPECT_EQ(db.DB_NDBs->GetNodeList()->GetCount(), 2); // the world's N1 far away stays
}
