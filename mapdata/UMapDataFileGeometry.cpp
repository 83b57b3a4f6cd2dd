// The geometry entry "geometry.i32" of map data files.
#include "UMapDataFile.h"

#include "foundation/UFormat.h"

#include <QtEndian>

#include <cstring>

namespace {

const char GeometryMagic[4] = {'M', 'G', 'E', 'O'};
constexpr quint16 GeometryVersion = 1;
// Coordinates are whole numbers of 1e-7 degree: 90 degrees of latitude is 900000000 and 180 of
// longitude 1800000000, both within a qint32.
constexpr qint64 MaxLatitudeE7 = 900000000;
constexpr qint64 MaxLongitudeE7 = 1800000000;

[[noreturn]] void ShorterThanCounts()
{
    throw EMapData(QStringLiteral("geometry.i32 is shorter than its counts say"));
}

// A read position over the entry's bytes; every read checks what remains.
class TGeometryReader
{
public:
    // Keeps a plain pointer into AData and copies nothing, so the byte array must stay alive and
    // unchanged as long as the reader is used.
    explicit TGeometryReader(const QByteArray& AData)
        : FData(reinterpret_cast<const uchar*>(AData.constData())), FSize(AData.size())
    {
        // The size test comes first, so that the magic, the version and the feature count can be
        // read: 4 + 2 + 2 reserved + 4 = 12 bytes.
        if (FSize < 12 || std::memcmp(FData, GeometryMagic, 4) != 0)
            throw EMapData(QStringLiteral("geometry.i32 does not begin with MGEO"));
        const quint16 version = qFromLittleEndian<quint16>(FData + 4);
        if (version != GeometryVersion)
            throw EMapData(Format(u"%s is version %d, not %d", {u"geometry.i32", int(version), int(GeometryVersion)}));
        FPos = 8;
    }

    qsizetype Remaining() const { return FSize - FPos; }

    quint32 U32()
    {
        if (Remaining() < 4)
            ShorterThanCounts();
        const quint32 value = qFromLittleEndian<quint32>(FData + FPos);
        FPos += 4;
        return value;
    }

    quint8 U8()
    {
        if (Remaining() < 1)
            ShorterThanCounts();
        return FData[FPos++];
    }

    // Reads the flags and point count of a path and checks them; the points
    // are then known to fit in the remaining bytes.
    quint32 PathHeader(bool& AClosed)
    {
        AClosed = (U8() & 1) != 0;
        const quint32 count = U32();
        if (count == 0 || (AClosed && count < 3))
            throw EMapData(Format(u"%s has a %spath of %d points",
                                  {u"geometry.i32", AClosed ? u"closed " : u"", qint64(count)}));
        // Dividing what remains, rather than multiplying the count, cannot overflow. With 20 bytes
        // left at most 2 points fit, so a count of 3 throws here, before a caller sizes a vector
        // by it.
        if (count > quint64(Remaining()) / 8)
            ShorterThanCounts();
        return count;
    }

    // Checks nothing itself: ACount must come from PathHeader, which guarantees at least one point
    // and enough bytes, and AOut must have room for ACount points. The first point is stored
    // whole, each later one as its difference from the point before.
    void DecodePoints(quint32 ACount, TMapPoint* AOut)
    {
        const uchar* p = FData + FPos;
        quint32 lat = qFromLittleEndian<quint32>(p);
        quint32 lon = qFromLittleEndian<quint32>(p + 4);
        AOut[0] = TMapPoint{qint32(lat), qint32(lon)};
        for (quint32 i = 1; i < ACount; ++i)
        {
            p += 8;
            // Unsigned sums wrap around exactly as the writer's differences did.
            lat += qFromLittleEndian<quint32>(p);
            lon += qFromLittleEndian<quint32>(p + 4);
            AOut[i] = TMapPoint{qint32(lat), qint32(lon)};
        }
        FPos += qsizetype(ACount) * 8;
    }

    void SkipPoints(quint32 ACount) { FPos += qsizetype(ACount) * 8; }

    // The feature count, checked against the bytes (a feature takes at least 4).
    quint32 FeatureCount()
    {
        const quint32 count = U32();
        if (count > quint64(Remaining()) / 4)
            ShorterThanCounts();
        return count;
    }

    // A feature's path count, checked against the bytes (a path takes at least 13).
    quint32 PathCount()
    {
        const quint32 count = U32();
        // 13 is 1 byte of flags, 4 of count and 8 for the one point a path must have.
        if (count > quint64(Remaining()) / 13)
            ShorterThanCounts();
        return count;
    }

    void CheckEnd() const
    {
        if (FPos != FSize)
            throw EMapData(Format(u"%s has %d bytes after its last feature", {u"geometry.i32", qint64(FSize - FPos)}));
    }

private:
    const uchar* FData;
    qsizetype FSize;
    qsizetype FPos = 0;
};

} // namespace

// Makes room for ACount more bytes past Size. Data is usually longer than what has been written,
// and at least doubling it keeps reallocations rare: a first Room(12) gives 1024 bytes, while a
// path too long for the doubled size gets Size + ACount.
void TGeometryWriter::Room(qsizetype ACount)
{
    if (Size + ACount > Data.size())
        Data.resize(qMax(qMax(2 * Data.size(), qsizetype(1024)), Size + ACount));
}

// Writes without a check, as PutU32 does, so a call to Room must have covered the bytes
// beforehand.
void TGeometryWriter::PutU8(quint8 AValue)
{
    Data.data()[Size++] = char(AValue);
}

void TGeometryWriter::PutU32(quint32 AValue)
{
    qToLittleEndian<quint32>(AValue, Data.data() + Size);
    Size += 4;
}

void TGeometryWriter::PutI32(qint32 AValue)
{
    PutU32(quint32(AValue));
}

QByteArray WriteGeometry(const std::vector<TMapFeature>& AFeatures)
{
    TGeometryWriter writer;
    writer.Room(12);
    for (char c : GeometryMagic)
        writer.PutU8(quint8(c));
    writer.PutU8(1); // version 1, then the reserved 0
    writer.PutU8(0);
    writer.PutU8(0);
    writer.PutU8(0);
    writer.PutU32(quint32(AFeatures.size()));
    for (const TMapFeature& feature : AFeatures)
    {
        writer.Room(4);
        writer.PutU32(quint32(feature.Paths.size()));
        for (const TMapPath& path : feature.Paths)
        {
            const std::vector<TMapPoint>& points = path.Points;
            // PathHeader refuses the same two cases, an empty path and a closed one of fewer than
            // 3 points.
            if (points.empty())
                throw EMapData(QStringLiteral("A path has no points"));
            if (path.Closed && points.size() < 3)
                throw EMapData(QStringLiteral("A closed path has fewer than 3 points"));
            // Widened to 64 bits first, because the smallest qint32 has no positive counterpart in
            // 32 bits. Later points are not tested, so a path may run past 180 degrees.
            if (qAbs(qint64(points[0].Lat)) > MaxLatitudeE7 || qAbs(qint64(points[0].Lon)) > MaxLongitudeE7)
                throw EMapData(QStringLiteral("The first point of a path is not a latitude and longitude"));
            writer.Room(5 + qsizetype(points.size()) * 8);
            writer.PutU8(path.Closed ? 1 : 0);
            writer.PutU32(quint32(points.size()));
            writer.PutI32(points[0].Lat);
            writer.PutI32(points[0].Lon);
            // From longitude -1800000000 to 1800000000 the difference 3600000000 exceeds a qint32
            // but fits a quint32; the reader adds it to 2494967296, passes 2^32 and arrives at
            // 1800000000.
            for (std::size_t i = 1; i < points.size(); ++i)
            {
                // Differences wrap around in 32 bits; the reader's sums undo them exactly.
                writer.PutU32(quint32(points[i].Lat) - quint32(points[i - 1].Lat));
                writer.PutU32(quint32(points[i].Lon) - quint32(points[i - 1].Lon));
            }
        }
    }
    // Cuts off the spare bytes Room left; CheckEnd would otherwise reject the entry.
    writer.Data.truncate(writer.Size);
    return writer.Data;
}

std::vector<TMapFeature> ReadGeometry(const QByteArray& AData)
{
    TGeometryReader reader(AData);
    std::vector<TMapFeature> features(reader.FeatureCount());
    for (TMapFeature& feature : features)
    {
        feature.Paths.resize(reader.PathCount());
        for (TMapPath& path : feature.Paths)
        {
            const quint32 count = reader.PathHeader(path.Closed);
            path.Points.resize(count);
            reader.DecodePoints(count, path.Points.data());
        }
    }
    reader.CheckEnd();
    return features;
}

// Walks the same path headers as ReadGeometry but decodes no points. The totals are gathered in
// locals and handed over after CheckEnd, so a throw by the reader leaves the outputs empty and
// zero.
void ReadGeometryOutline(const QByteArray& AData, QByteArray& AKinds, qint32& APoints, qint32& ALines, qint32& ARings,
                         qint32& ATotalPoints)
{
    AKinds.clear();
    APoints = ALines = ARings = ATotalPoints = 0;
    TGeometryReader reader(AData);
    QByteArray kinds(qsizetype(reader.FeatureCount()), '\0');
    qint32 points = 0, lines = 0, rings = 0, total = 0;
    for (qsizetype f = 0; f < kinds.size(); ++f)
    {
        quint8 kind = 0;
        const quint32 paths = reader.PathCount();
        for (quint32 p = 0; p < paths; ++p)
        {
            bool closed = false;
            const quint32 count = reader.PathHeader(closed);
            reader.SkipPoints(count);
            if (closed)
            {
                kind |= MapKindRing;
                ++rings;
            }
            else if (count == 1)
            {
                // The second single-point path of a feature adds MapKindPoints, so this test must
                // come before MapKindPoint is set: one point gives MapKindPoint, two or more give
                // both.
                if (kind & MapKindPoint)
                    kind |= MapKindPoints;
                kind |= MapKindPoint;
                ++points;
            }
            else
            {
                kind |= MapKindLine;
                ++lines;
            }
            total += qint32(count);
        }
        kinds[f] = char(kind);
    }
    reader.CheckEnd();
    AKinds = kinds;
    APoints = points;
    ALines = lines;
    ARings = rings;
    ATotalPoints = total;
}
