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
    // The reader sees the layers in bit order, whatever order they were packed in.
    const TMapDataFile file = ReadMapDataFile(streamed);
    ASSERT_EQ(file.Layers.size(), size_t(AviationLayerCount));
    for (int i = 0; i < AviationLayerCount; ++i)
        EXPECT_EQ(file.Layers[i].Folder, AviationLayerNames[i]);
    EXPECT_EQ(file.Layers[alFixes].FeatureCount(), 900);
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
