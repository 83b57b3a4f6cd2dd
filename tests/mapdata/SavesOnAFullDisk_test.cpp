// Every writer of map data saves through the one checked way: on a disk that
// fills up, the save raises with the cause and the old file stays whole.
#include "common/FileSizeLimit.h"
#include "common/TestSupport.h"
#include "mapdata/UBookmarks.h"
#include "mapdata/UCountries.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapDataSets.h"
#include "mapdata/UMapProject.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// An ASSERT that fails here only returns from this helper, so the calling test carries on. gtest
// needs the void return type for it.
void WriteBytes(const QString& APath, const QByteArray& ABytes)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ABytes);
}

// Bytes that deflate cannot shrink, so that the file written is as large.
QByteArray NoiseBytes(qsizetype ASize)
{
    // The seed is fixed, so each run writes the same bytes and a failure can be repeated.
    std::mt19937 random(7);
    QByteArray bytes(ASize, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(random());
    return bytes;
}

TEST(SavesOnAFullDisk, EveryMapDataWriterKeepsTheOldFile)
{
    const QString folder = testsupport::TempFolder();
    const struct {
        const char* Name;
        // Limit in bytes, handed to ExpectFailedSaveKeepsFile. The old content alone is 15 bytes,
        // so a limit of 8 is below even that.
        rlim_t Limit;
        std::function<void(const QString&)> Save;
    } writers[] = {
        {"bookmarks", 8,
         [](const QString& AFile) {
             TBookmarkStore store{QString()};
             store.Add(MakeBookmark(QStringLiteral("Home"), 47, 8, QString()));
             store.SaveToFile(AFile);
         }},
        {"a map data set", 8,
         [](const QString& AFile) { TMapDataSet(QStringLiteral("builtin:SimpleCoast"), 0, 1).SaveToFile(AFile); }},
        {"a country list", 8,
         [](const QString& AFile) {
             SaveCountryListFile(AFile, {QStringLiteral("DE")}, {QStringLiteral("Germany")}, TCountryFillStore(), true);
         }},
        {"a map project", 8, [](const QString& AFile) { TMapProject().SaveToFile(AFile, {}); }},
        {"a map data file of a few bytes", 8,
         [](const QString& AFile) {
             WriteMapDataEntries(AFile, {{QStringLiteral("metadata.xml"), "<Metadata/>"}}, 6);
         }},
        {"a map data file of some megabytes", 1024 * 1024,
         [](const QString& AFile) {
             // 3 << 20 is 3,145,728 bytes, three times the limit of 1,048,576. Unlike the cases
             // with a limit of 8, a large part can be written before the limit is met.
             WriteMapDataEntries(AFile, {{QStringLiteral("geometry.bin"), NoiseBytes(3 << 20)}}, 6);
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.Name);
        const QString file = folder + QStringLiteral("/saved");
        // The path is shared by all writers, so the old content is put back in each round.
        // Otherwise a writer would start from the file of the one before it.
        WriteBytes(file, "the old content");
        testsupport::ExpectFailedSaveKeepsFile(file, w.Limit, [&] { w.Save(file); });
        // The same save without the limit must replace the content. This shows that the writer can
        // write to this path, and that the failure above came from the limit.
        w.Save(file);
        EXPECT_NE(testsupport::FileBytes(file), QByteArray("the old content"));
    }
}

} // namespace
