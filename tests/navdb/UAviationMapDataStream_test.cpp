// The aviation map-data file written a layer at a time: the same members as
// the whole file built in memory, and a fraction of its memory.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <map>

#include "common/AllocationWatch.h"
#include "common/TestSupport.h"
#include "common/ZipMembers.h"
#include "mapdata/UMapDataFile.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"
#include "tools/common/GeneratedNavData.h"

namespace {

std::map<QString, QByteArray> MembersOf(const QString& AFileName)
{
    std::map<QString, QByteArray> members;
    for (auto& [name, bytes] : testsupport::ReadMembers(AFileName))
        members[name] = bytes;
    return members;
}

} // namespace

TEST(AviationMapDataStream, SameMembersAsTheFileBuiltWhole)
{
    TNavData db;
    FillGeneratedNavData(db, TGeneratedNavDataSize{300, 900, 60, 60, 30});
    const QString folder = testsupport::TempFolder();
    const QString streamed = QDir(folder).filePath("streamed.mapdata");
    const QString whole = QDir(folder).filePath("whole.mapdata");
    TAviationMapDataCounts streamedCounts, wholeCounts;
    WriteAviationMapData(db, streamed, streamedCounts, AviationFullMask);
    WriteAviationMembers(whole, MapDataFileEntries(BuildAviationMapData(db, AviationFullMask, wholeCounts)),
                         AviationFullMask);

    EXPECT_EQ(AviationCountsText(streamedCounts), AviationCountsText(wholeCounts));
    EXPECT_EQ(streamedCounts.Airports, 300);
    EXPECT_EQ(streamedCounts.Fixes, 900);
    const std::map<QString, QByteArray> a = MembersOf(streamed), b = MembersOf(whole);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : b) {
        ASSERT_TRUE(a.count(name)) << name.toStdString();
        EXPECT_TRUE(a.at(name) == bytes) << name.toStdString();
    }
    const TMapDataFile file = ReadMapDataFile(streamed);
    ASSERT_EQ(file.Layers.size(), size_t(AviationLayerCount));
    for (int i = 0; i < AviationLayerCount; ++i)
        EXPECT_EQ(file.Layers[i].Folder, AviationLayerNames[i]);
    EXPECT_EQ(file.Layers[alFixes].FeatureCount(), 900);
}

// The layers stand in the file in bit order, as in the file built whole:
// the root metadata, each layer's members, the record last.
TEST(AviationMapDataStream, LayersInBitOrder)
{
    TNavData db;
    FillGeneratedNavData(db, TGeneratedNavDataSize{20, 30, 5, 5, 3});
    const QString folder = testsupport::TempFolder();
    const QString streamed = QDir(folder).filePath("streamed.mapdata");
    const QString whole = QDir(folder).filePath("whole.mapdata");
    TAviationMapDataCounts counts;
    WriteAviationMapData(db, streamed, counts, AviationFullMask);
    WriteAviationMembers(whole, MapDataFileEntries(BuildAviationMapData(db, AviationFullMask, counts)),
                         AviationFullMask);
    // The folders of the layer members in the order they come.
    const auto folders = [](const QString& AFileName) {
        QStringList order;
        for (const auto& [name, bytes] : testsupport::ReadMembers(AFileName)) {
            const QString layer = name.section(u'/', 0, 0);
            if (name.contains(u'/') && (order.isEmpty() || order.last() != layer))
                order.append(layer);
        }
        return order;
    };
    const QStringList bitOrder(AviationLayerNames.begin(), AviationLayerNames.end());
    EXPECT_EQ(folders(streamed), bitOrder);
    EXPECT_EQ(folders(whole), bitOrder);
    QStringList names, wholeNames;
    for (const auto& [name, bytes] : testsupport::ReadMembers(streamed))
        names.append(name);
    for (const auto& [name, bytes] : testsupport::ReadMembers(whole))
        wholeNames.append(name);
    EXPECT_EQ(names, wholeNames);
    EXPECT_EQ(names.first(), QStringLiteral("metadata.xml"));
    EXPECT_EQ(names.last(), AviationManifestName);
}

// A file of an earlier release stored its layers in the order the builders
// ran (airports and runways first, airways among the last): it reads with
// its layers in bit order and stands, unedited, for the database it was
// written from.
TEST(AviationMapDataStream, AFileInTheBuildersOrderStillReads)
{
    TNavData db;
    FillGeneratedNavData(db, TGeneratedNavDataSize{20, 30, 5, 5, 3});
    const QString folder = testsupport::TempFolder();
    const QString databaseFile = QDir(folder).filePath("generated.navdb");
    db.SaveDatabase(databaseFile);
    TAviationMapDataCounts counts;
    std::vector<TMapDataEntry> members = MapDataFileEntries(BuildAviationMapData(db, AviationFullMask, counts));
    const int builders[] = {alAirports,         alRunways,           alApproaches,          alMarkers,
                            alVORs,             alDMEs,              alNDBs,                alFixes,
                            alAirways,          alApproachProcedures, alDepartureProcedures, alArrivalProcedures,
                            alProcedureFixes};
    const auto rank = [&](const TMapDataEntry& AMember) {
        if (!AMember.Name.contains(u'/'))
            return -1;
        const QString layer = AMember.Name.section(u'/', 0, 0);
        for (int i = 0; i < AviationLayerCount; ++i)
            if (AviationLayerNames[builders[i]] == layer)
                return i;
        return AviationLayerCount;
    };
    std::stable_sort(members.begin(), members.end(),
                     [&](const TMapDataEntry& A, const TMapDataEntry& B) { return rank(A) < rank(B); });
    const QString fn = QDir(folder).filePath("aviation.mapdata");
    WriteAviationMembers(fn, std::move(members), AviationFullMask, AviationDatabaseSignature(databaseFile));
    ASSERT_TRUE(testsupport::ReadMembers(fn)[1].first.startsWith(QStringLiteral("airports/")));

    const TMapDataFile file = ReadMapDataFile(fn);
    ASSERT_EQ(file.Layers.size(), size_t(AviationLayerCount));
    for (int i = 0; i < AviationLayerCount; ++i)
        EXPECT_EQ(file.Layers[i].Folder, AviationLayerNames[i]);
    EXPECT_EQ(file.Layers[alFixes].FeatureCount(), 30);
    QString reason;
    EXPECT_FALSE(AviationMapDataEdited(fn, reason)) << reason.toStdString();
    EXPECT_TRUE(AviationMapDataWrittenFrom(fn, databaseFile, AviationFullMask));
}

// A world database's file was built whole in memory, its unpacked members
// beside it, before a byte was written: gigabytes at its peak. Written layer
// by layer, only one layer (the airports and runway ends, built in one pass,
// are the largest here) and the packed bytes are held at a time.
TEST(AviationMapDataStream, HoldsOneLayerAtATime)
{
    TNavData db;
    // No one layer holds most of the file.
    FillGeneratedNavData(db, TGeneratedNavDataSize{3000, 6000, 2000, 2000, 300});
    const QString fn = QDir(testsupport::TempFolder()).filePath("aviation.mapdata");
    TAviationMapDataCounts counts;
    const qint64 whole = testsupport::PeakHeapGrowth([&] {
        std::vector<TMapDataEntry> members = MapDataFileEntries(BuildAviationMapData(db, AviationFullMask, counts));
        WriteAviationMembers(fn, std::move(members), AviationFullMask);
    });
    if (whole < 0)
        GTEST_SKIP() << "heap use cannot be measured in this build";
    const qint64 streamed =
        testsupport::PeakHeapGrowth([&] { WriteAviationMapData(db, fn, counts, AviationFullMask); });
    EXPECT_LT(streamed, whole * 3 / 4) << "streamed " << streamed << " bytes against " << whole << " built whole";
}

// The values of a database read from its file are slices of large shared
// text blocks; strings made from them (runway keys, labels) must not each
// take a block as large as the shared one.
TEST(AviationMapDataStream, ADatabaseReadFromItsFileWritesInTheMemoryOfOneBuiltInMemory)
{
    TNavData built;
    FillGeneratedNavData(built, TGeneratedNavDataSize{3000, 6000, 2000, 2000, 300});
    const QString folder = testsupport::TempFolder();
    const QString databaseFile = QDir(folder).filePath("generated.navdb");
    built.SaveDatabase(databaseFile);
    TNavData read;
    ASSERT_TRUE(read.LoadDatabase(databaseFile));
    ASSERT_EQ(read.DB_Airports->GetNodeList()->GetCount(), 3000);

    TAviationMapDataCounts counts;
    const QString fn = QDir(folder).filePath("aviation.mapdata");
    const qint64 fromBuilt = testsupport::PeakHeapGrowth([&] { WriteAviationMapData(built, fn, counts); });
    if (fromBuilt < 0)
        GTEST_SKIP() << "heap use cannot be measured in this build";
    const qint64 fromRead = testsupport::PeakHeapGrowth([&] { WriteAviationMapData(read, fn, counts); });
    EXPECT_LT(fromRead, fromBuilt * 3 / 2) << "read " << fromRead << " bytes against " << fromBuilt << " built";
}
