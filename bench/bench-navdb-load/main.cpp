// bench-navdb-load FILE [--runs N]: reads a navigation database file N times
// (5 unless told) and prints the median read time, then reads each member
// once more and prints the heap its list holds once its lines are gone
// (glibc's count of bytes in use, so allocator overhead is included), in all
// and per record. The figures the document model's memory work is judged by.
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

#include "foundation/CorDOMArena.h"
#include "foundation/CorZip.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataFile.h"

namespace {

// Heap blocks and directly mapped blocks are counted apart by glibc, so both are added; large
// allocations that get their own mapping would otherwise be left out.
long long HeapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return (long long)(info.uordblks + info.hblkhd);
}

// A list that was never set counts as 0 records.
int Count(const INodePtr& AList)
{
    return AList ? AList->GetNodeList()->GetCount() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exit status 2 means a missing argument, 1 a file that could not be loaded.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench-navdb-load FILE [--runs N]\n");
        return 2;
    }
    const QString file = args[1];
    int runs = 5;
    const qsizetype r = args.indexOf(QStringLiteral("--runs"));
    // An absent option gives -1, and a trailing --runs without a number keeps the default of 5.
    // Text that is not a number converts to 0 and is raised to 1, so times is never empty below.
    if (r > 0 && r + 1 < args.size())
        runs = std::max(1, args[r + 1].toInt());

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // Each run fills a new database, and the clock is read before it is destroyed, so teardown
        // is not timed.
        TNavData data;
        if (!data.LoadDatabase(file)) {
            std::fprintf(stderr, "bench-navdb-load: the file could not be read\n");
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());

    IUnzipPtr unzip = NewUnzip();
    unzip->Open(file);
    // Every call reads and splits the member again; measure relies on this to get a second copy of
    // the lines.
    auto lines = [&](const char* AMember) { return NavMemberLines(ReadNavMember(*unzip, QString::fromLatin1(AMember))); };
    // Holds every list until the end, so that freeing an earlier one cannot lower a later member's
    // figure.
    TNavData target;
    // As ReadNavDatabaseFile reads: the nodes from slabs.
    const cordom_arena::TParseScope arena;
    long long total = 0;
    // Heap before the member is withLines less linesHeap; what remains above that once the lines
    // are gone belongs to the list. With 100 MB in use, 30 MB of lines and a 50 MB list, withLines
    // is 130, after is 150 and linesHeap is 30, so bytes is 150 - (130 - 30) = 50 MB.
    auto measure = [&](const char* AMember, const std::function<int(const QStringList&)>& ARead) {
        QStringList text = lines(AMember);
        const long long withLines = HeapInUse();
        const int records = ARead(text);
        // Must come before the next reading. String data that the nodes still share with the lines
        // survives this and counts towards the list.
        text = QStringList();
        const long long after = HeapInUse();
        // The lines' own heap, from a second copy of them.
        QStringList again = lines(AMember);
        const long long linesHeap = HeapInUse() - after;
        again = QStringList();
        const long long bytes = after - (withLines - linesHeap);
        total += bytes;
        std::printf("%-15s %8d records %10.1f MB %7.0f bytes/record\n", AMember, records, bytes / 1048576.0,
                    records ? double(bytes) / records : 0.0);
    };
    TNavMemberReport report;
    measure(NavMemberAirports, [&](const QStringList& L) {
        target.DB_Airports = NavReadAirports(L, report);
        return Count(target.DB_Airports);
    });
    measure(NavMemberRunways, [&](const QStringList& L) {
        NavReadRunways(L, target, report);
        return Count(target.DB_Runways);
    });
    measure(NavMemberVORs, [&](const QStringList& L) {
        target.DB_VORs = NavReadVORs(L, report);
        return Count(target.DB_VORs);
    });
    measure(NavMemberNDBs, [&](const QStringList& L) {
        target.DB_NDBs = NavReadNDBs(L, report);
        return Count(target.DB_NDBs);
    });
    measure(NavMemberFIXes, [&](const QStringList& L) {
        target.DB_FIXes = NavReadFIXes(L, report);
        return Count(target.DB_FIXes);
    });
    // Records here are the children of all airways, not the airways: two airways with 10 and 15
    // children give 25, and bytes per record is divided by that.
    measure(NavMemberAirways, [&](const QStringList& L) {
        target.DB_Airways = NavReadAirways(L, report);
        int fixes = 0;
        for (const INodePtr& airway : target.DB_Airways->Instance()->ChildNodes())
            fixes += airway->Instance()->ChildCount();
        return fixes;
    });
    // DMEs and markers are measured only if the archive has those members.
    if (unzip->Exists(QString::fromLatin1(NavMemberDMEs)))
        measure(NavMemberDMEs, [&](const QStringList& L) {
            target.DB_DMEs = NavReadDMEs(L, report);
            return Count(target.DB_DMEs);
        });
    if (unzip->Exists(QString::fromLatin1(NavMemberMarkers)))
        measure(NavMemberMarkers, [&](const QStringList& L) {
            target.DB_Markers = NavReadMarkers(L, report);
            return Count(target.DB_Markers);
        });
    std::printf("all members: %.1f MB of heap\n", total / 1048576.0);
    // The times are sorted, so the middle one is the median; an even count takes the upper middle,
    // the third of four.
    std::printf("result: %.0f ms to read the database (median of %d), %.1f MB of heap\n", times[times.size() / 2],
                runs, total / 1048576.0);
    return 0;
}
