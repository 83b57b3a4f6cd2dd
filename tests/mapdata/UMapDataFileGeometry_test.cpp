/*
 * Pins the geometry.i32 bytes from both sides: what WriteGeometry emits, and what ReadGeometry and
 * ReadGeometryOutline accept or refuse. The layout is little-endian: a 12-byte header ending in
 * the feature count, then for each feature a path count and its paths. A path is a flag byte, a
 * point count, its first point as absolute latitude and longitude, and each later point as the
 * difference from the one before it. Failures are compared by their exact EMapData text, so a
 * reworded message breaks these tests.
 */
#include "mapdata/UMapDataFile.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>
#include <functional>
#include <tuple>

namespace {

TMapPath Path(bool AClosed, std::vector<TMapPoint> APoints)
{
    return TMapPath{AClosed, std::move(APoints)};
}

// fromHex skips characters that are not hex digits, so literals may keep the spaces that separate
// their fields.
QByteArray Hex(const char* AHex)
{
    return QByteArray::fromHex(AHex);
}

// Lets a table compare failures as plain strings. A call that throws nothing yields a text that
// equals no expected message, so it fails the comparison; an exception of another type passes
// through and fails the test.
std::string MessageOf(const std::function<void()>& ACall)
{
    try
    {
        ACall();
    }
    catch (const EMapData& e)
    {
        return e.Message().toStdString();
    }
    return "(no EMapData)";
}

// Each case runs both ways against the same bytes, so a change made alike in writer and reader,
// which a round trip would not notice, still fails here.
TEST(GeometryEntry, GoldenBytes)
{
    struct TCase
    {
        const char* Name;
        std::vector<TMapFeature> Features;
        const char* Bytes;
    };
    const TCase cases[] = {
        {"no features", {}, "4d47454f 0100 0000 00000000"},
        {"feature without paths", {TMapFeature{}}, "4d47454f 0100 0000 01000000 00000000"},
        {"one-point path",
         {TMapFeature{{Path(false, {{515000000, -1234567}})}}},
         "4d47454f 0100 0000 01000000 01000000 00 01000000 c046b21e 7929edff"},
        // 179.9 to -179.9: the longitude difference -359.8 degrees wraps in 32 bits.
        {"antimeridian",
         {TMapFeature{{Path(false, {{0, 1799000000}, {10, -1799000000}})}}},
         "4d47454f 0100 0000 01000000 01000000 00 02000000 00000000 c08f3a6b 0a000000 80e08a29"},
        {"ring and line",
         {TMapFeature{{Path(true, {{0, 0}, {10, 0}, {10, 10}})}}, TMapFeature{{Path(false, {{-5, -5}, {-6, -4}})}}},
         "4d47454f 0100 0000 02000000"
         " 01000000 01 03000000 00000000 00000000 0a000000 00000000 00000000 0a000000"
         " 01000000 00 02000000 fbffffff fbffffff ffffffff 01000000"},
    };
    for (const TCase& c : cases)
    {
        QByteArray expected = Hex(QByteArray(c.Bytes).replace(' ', "").constData());
        // Compared as spaced hex text so that a mismatch prints readable bytes.
        EXPECT_EQ(WriteGeometry(c.Features).toHex(' ').toStdString(), expected.toHex(' ').toStdString()) << c.Name;
        EXPECT_EQ(ReadGeometry(expected), c.Features) << c.Name;
    }
    // A one-point path is 13 bytes, a feature without paths 4.
    EXPECT_EQ(WriteGeometry({TMapFeature{{Path(false, {{1, 2}})}}}).size(), 12 + 4 + 13);
    EXPECT_EQ(WriteGeometry({TMapFeature{}}).size(), 12 + 4);
}

// Differences are taken modulo 2^32. From longitude -1800000000 to 1800000000 the step is
// 3600000000, stored as -694967296; adding that to -1800000000 wraps back to 1800000000.
TEST(GeometryEntry, ExtremeCoordinatesRoundTripExactly)
{
    // Steps that overflow 32 bits in both directions come back exactly.
    const std::vector<TMapFeature> features = {TMapFeature{{
        Path(false, {{-900000000, -1800000000}, {900000000, 1800000000}, {-900000000, -1800000000}, {0, 0}}),
        Path(true, {{1, 1}, {2147483647, -2147483647 - 1}, {-7, 3}}), // later points are not range-tested
    }}};
    EXPECT_EQ(ReadGeometry(WriteGeometry(features)), features);
}

// Flag byte fe has every bit set but bit 0, and the path still reads as open: the other bits
// neither close it nor raise an error.
TEST(GeometryEntry, FlagsBitZeroOnly)
{
    const QByteArray open = Hex("4d47454f01000000 01000000 01000000 fe 01000000 0100000002000000");
    const std::vector<TMapFeature> features = ReadGeometry(open);
    ASSERT_EQ(features.size(), 1u);
    EXPECT_FALSE(features[0].Paths[0].Closed);
}

// Both readers must refuse the same data with the same words, though the outline reader returns no
// features. Counts are checked against the bytes left, at their smallest possible size: 4 for a
// feature, 13 for a path. Leftover bytes are an error too.
TEST(GeometryEntry, ReaderErrors)
{
    struct TCase
    {
        const char* Bytes;
        const char* Message;
    };
    const TCase cases[] = {
        {"", "geometry.i32 does not begin with MGEO"},
        {"4d47454f 0100 0000 000000", "geometry.i32 does not begin with MGEO"},
        {"4d47454e 0100 0000 00000000", "geometry.i32 does not begin with MGEO"},
        {"4d47454f 0200 0000 00000000", "geometry.i32 is version 2, not 1"},
        // 1000 features in a 16-byte entry: refused before anything is allocated.
        {"4d47454f 0100 0000 e8030000 00000000", "geometry.i32 is shorter than its counts say"},
        {"4d47454f 0100 0000 ffffffff", "geometry.i32 is shorter than its counts say"},
        // A path count that the remaining bytes cannot hold (13 bytes a path).
        {"4d47454f 0100 0000 01000000 02000000 00 01000000 0000000000000000",
         "geometry.i32 is shorter than its counts say"},
        {"4d47454f 0100 0000 01000000 01000000 01 02000000 0000000000000000 0000000000000000",
         "geometry.i32 has a closed path of 2 points"},
        {"4d47454f 0100 0000 01000000 01000000 00 00000000 0000000000000000",
         "geometry.i32 has a path of 0 points"},
        {"4d47454f 0100 0000 01000000 01000000 00 02000000 0000000000000000 00000000",
         "geometry.i32 is shorter than its counts say"},
        {"4d47454f 0100 0000 01000000 01000000 00 ffffffff 0000000000000000",
         "geometry.i32 is shorter than its counts say"},
        {"4d47454f 0100 0000 00000000 000000", "geometry.i32 has 3 bytes after its last feature"},
        {"4d47454f 0100 0000 01000000 01000000 00 01000000 0000000000000000 aa",
         "geometry.i32 has 1 bytes after its last feature"},
    };
    for (const TCase& c : cases)
    {
        const QByteArray data = Hex(QByteArray(c.Bytes).replace(' ', "").constData());
        EXPECT_EQ(MessageOf([&] { ReadGeometry(data); }), c.Message) << c.Bytes;
        // The outputs start with junk, so the checks after the call show that a failing outline
        // read clears them and leaves no stale or partial counts.
        QByteArray kinds("x");
        qint32 p = 9, l = 9, r = 9, t = 9;
        EXPECT_EQ(MessageOf([&] { ReadGeometryOutline(data, kinds, p, l, r, t); }), c.Message) << c.Bytes;
        EXPECT_TRUE(kinds.isEmpty());
        EXPECT_EQ(p + l + r + t, 0);
    }
}

TEST(GeometryEntry, WriterErrors)
{
    struct TCase
    {
        TMapPath Path;
        const char* Message;
    };
    const TCase cases[] = {
        {Path(false, {}), "A path has no points"},
        {Path(true, {{0, 0}, {1, 1}}), "A closed path has fewer than 3 points"},
        {Path(false, {{900000001, 0}}), "The first point of a path is not a latitude and longitude"},
        {Path(false, {{0, -1800000001}}), "The first point of a path is not a latitude and longitude"},
        {Path(false, {{-2147483647 - 1, 0}}), "The first point of a path is not a latitude and longitude"},
    };
    // The bad path follows a good one, so the writer has to check more than the first path of a
    // feature.
    for (const TCase& c : cases)
        EXPECT_EQ(MessageOf([&] { WriteGeometry({TMapFeature{{Path(false, {{0, 0}}), c.Path}}}); }), c.Message);
}

// A kind byte has bit 1 for a one-point path, 2 for more than one of them, 4 for a line and 8 for
// a ring. Three one-point paths give 03; the last feature, with two of them, a line and a ring,
// gives 0f.
TEST(GeometryEntry, OutlineKindsAndCountsMatchTheFeatures)
{
    const std::vector<TMapFeature> features = {
        TMapFeature{},
        TMapFeature{{Path(false, {{1, 1}})}},
        TMapFeature{{Path(false, {{1, 1}}), Path(false, {{2, 2}}), Path(false, {{3, 3}})}},
        TMapFeature{{Path(false, {{1, 1}, {2, 2}})}},
        TMapFeature{{Path(true, {{1, 1}, {2, 2}, {3, 1}}), Path(true, {{1, 1}, {2, 2}, {3, 1}, {4, 4}})}},
        TMapFeature{{Path(false, {{1, 1}}), Path(false, {{5, 5}, {6, 6}, {7, 7}}), Path(true, {{1, 1}, {2, 2}, {3, 1}}),
                     Path(false, {{9, 9}})}},
    };
    QByteArray kinds;
    qint32 points = 0, lines = 0, rings = 0, total = 0;
    ReadGeometryOutline(WriteGeometry(features), kinds, points, lines, rings, total);
    EXPECT_EQ(kinds, QByteArray::fromHex("00010304080f"));

    // The same totals come from the features in memory, so an outline and a loaded layer cannot
    // disagree. The 21 points are 0 + 1 + 3 + 2 + 7 + 8 by feature.
    TMapDataLayer layer;
    layer.Features = features;
    int p = 0, l = 0, r = 0, t = 0;
    layer.Count(p, l, r, t);
    EXPECT_EQ(points, 6);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(rings, 3);
    EXPECT_EQ(total, 21);
    EXPECT_EQ(std::tuple(p, l, r, t), std::tuple(points, lines, rings, total));
}

} // namespace
