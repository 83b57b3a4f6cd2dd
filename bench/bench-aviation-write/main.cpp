// bench-aviation-write [DATABASE]
//
// Writes aviation.mapdata from a navigation database as the program does
// after Database > Open... (a layer at a time), then once more with the whole
// file built in memory first, as a reference; each in a child process of its
// own, so that each peak is its own. DATABASE is a navigation database file
// (the shipped world database, for example); without it a generated
// world-sized database is written (30,000 airports with two runway ends each,
// 120,000 fixes, 4,000 VORs, 4,000 NDBs, 2,000 airways).
//
// Prints the peak resident memory of each write above the memory the loaded
// database holds, and last "result: peak X MB above the database (streamed),
// Y MB (built whole), ratio R". Measure a Release build.
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"
#include "tools/common/BenchMemory.h"
#include "tools/common/GeneratedNavData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

double PeakResidentMB()
{
    struct rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The child: loads or generates the database, writes the file one way and
// prints "<peak above the database in MB> <ms>".
int Child(const QString& AMode, const QString& ADatabase, const QString& AOutput)
{
    NavData = new TNavData();
    if (ADatabase.isEmpty())
        FillGeneratedNavData(*NavData, TGeneratedNavDataSize{30000, 120000, 4000, 4000, 2000});
    else if (!NavData->LoadDatabase(ADatabase))
    {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(ADatabase));
        return 1;
    }
    malloc_trim(0);
    // The loaded database's own peak (reading) may lie above what it holds:
    // the write is measured from what is resident now, and its peak is only
    // known when it rises above the earlier one.
    const double before = ResidentMB();
    const double earlierPeak = PeakResidentMB();
    QElapsedTimer watch;
    watch.start();
    TAviationMapDataCounts counts;
    if (AMode == QLatin1String("streamed"))
        WriteAviationMapData(*NavData, AOutput, counts);
    else
        WriteAviationMembers(AOutput, MapDataFileEntries(BuildAviationMapData(*NavData, AviationFullMask, counts)),
                             counts.Layers);
    const double peak = PeakResidentMB();
    std::printf("%.1f %lld %.1f %d\n", peak - before, qint64(watch.elapsed()), before, peak > earlierPeak ? 0 : 1);
    return 0;
}

struct TRun
{
    double PeakAbove = -1;
    qint64 Ms = 0;
    double Database = 0;
    bool Hidden = false;
};

TRun Run(const QString& AMode, const QString& ADatabase, const QString& AOutput)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), AMode, ADatabase, AOutput});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    TRun run;
    if (child.exitCode() != 0 || fields.size() != 4)
        return run;
    run.PeakAbove = fields[0].toDouble();
    run.Ms = fields[1].toLongLong();
    run.Database = fields[2].toDouble();
    run.Hidden = fields[3] == "1";
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try
    {
        if (args.size() == 5 && args[1] == QLatin1String("--child"))
            return Child(args[2], args[3], args[4]);
        QTemporaryDir temporary;
        const QString output = temporary.filePath(QStringLiteral("aviation.mapdata"));
        const QString database = args.size() > 1 ? args[1] : QString();
        std::printf("database: %s\n", database.isEmpty() ? "generated (30,000 airports, 120,000 fixes)" : qPrintable(database));
        const TRun streamed = Run(QStringLiteral("streamed"), database, output);
        const TRun whole = Run(QStringLiteral("whole"), database, output);
        if (streamed.PeakAbove < 0 || whole.PeakAbove < 0)
        {
            std::fprintf(stderr, "a write failed\n");
            return 1;
        }
        for (const auto& [name, run] : {std::pair{"streamed", streamed}, std::pair{"built whole", whole}})
            std::printf("%s: %lld ms, database %.0f MB resident, peak %.0f MB above it%s\n", name, run.Ms,
                        run.Database, run.PeakAbove, run.Hidden ? " (below the load's own peak: at most this)" : "");
        std::printf("result: peak %.0f MB above the database (streamed), %.0f MB (built whole), ratio %.2f\n",
                    streamed.PeakAbove, whole.PeakAbove, whole.PeakAbove > 0 ? streamed.PeakAbove / whole.PeakAbove : 0);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench-aviation-write: %s\n", e.what());
        return 1;
    }
}
