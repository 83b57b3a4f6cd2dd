/*
 * Decodes a buffer of length-prefixed protocol-buffer messages into one record per message, in the
 * order of the file. ReadCitiesPbf drives a reader that holds the only cursor: it takes a
 * message's length, then key and value pairs up to that message's end, storing the fields it knows
 * and skipping the others. The sums of the position differences outlive each message, so no
 * message can be decoded without those before it. A failed read throws, and no partial list is
 * returned.
 */
#include "CitiesPbf.h"

#include "mapdata/UMapDataFile.h"

namespace {

// Reads the protocol-buffer primitives of one buffer, raising EMapData with
// the offset of what it could not read.
class TPbfReader
{
public:
    TPbfReader(const QByteArray& AData, const QString& AWhere) : FData(AData), FWhere(AWhere) {}

    qsizetype Pos() const { return FPos; }
    // A position beyond AEnd counts as the end too, so a number that overran its message stops the
    // loop.
    bool AtEnd(qsizetype AEnd) const { return FPos >= AEnd; }

    quint64 Varint()
    {
        quint64 result = 0;
        // Seven bits a byte, the lowest group first: AC 02 gives 44 + (2 << 7) = 300. In the tenth
        // byte only the lowest bit still fits.
        for (int shift = 0; shift < 64; shift += 7) {
            if (FPos >= FData.size())
                Fail(QStringLiteral("a number runs past the end"));
            const quint8 byte = quint8(FData[FPos++]);
            result |= quint64(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return result;
        }
        Fail(QStringLiteral("a number is longer than ten bytes"));
    }

    qint64 ZigZag()
    {
        const quint64 value = Varint();
        // Odd values are the negative ones: 3 gives 1 ^ -1 = -2, and 4 gives 2 ^ 0 = 2.
        return qint64(value >> 1) ^ -qint64(value & 1);
    }

    // The end offset of a length-prefixed block that starts here.
    qsizetype BlockEnd(qsizetype ALimit)
    {
        const quint64 length = Varint();
        if (length > quint64(ALimit - FPos))
            Fail(QStringLiteral("a block of %1 bytes runs past its end").arg(length));
        return FPos + qsizetype(length);
    }

    QString String(qsizetype ALimit)
    {
        const qsizetype end = BlockEnd(ALimit);
        // BlockEnd has moved FPos past the length prefix, so the text begins here.
        const QString text = QString::fromUtf8(FData.constData() + FPos, end - FPos);
        FPos = end;
        return text;
    }

    void Skip(int AWireType, qsizetype ALimit)
    {
        // The wire type alone tells how far a value reaches, whatever its field number. Types 3,
        // 4, 6 and 7 end in Fail.
        switch (AWireType) {
        case 0:
            Varint();
            return;
        case 1:
            SkipBytes(8, ALimit);
            return;
        case 2:
            FPos = BlockEnd(ALimit);
            return;
        case 5:
            SkipBytes(4, ALimit);
            return;
        default:
            Fail(QStringLiteral("wire type %1 is not one of protocol buffers").arg(AWireType));
        }
    }

    [[noreturn]] void Fail(const QString& AProblem) const
    {
        throw EMapData(
            QStringLiteral("%1 is not a cities file: at byte %2, %3.").arg(FWhere).arg(FPos).arg(AProblem));
    }

private:
    void SkipBytes(qsizetype ACount, qsizetype ALimit)
    {
        // The remainder is negative when the key itself crossed the limit, and that fails here as
        // well.
        if (ALimit - FPos < ACount)
            Fail(QStringLiteral("a field runs past the end of its message"));
        FPos += ACount;
    }

    // Held by reference: the array must outlive the reader.
    const QByteArray& FData;
    QString FWhere;
    qsizetype FPos = 0;
};

} // namespace

std::vector<TCityRecord> ReadCitiesPbf(const QByteArray& AData, const QString& AWhere)
{
    std::vector<TCityRecord> result;
    TPbfReader reader(AData, AWhere);
    // The positions are differences from the previous place's, through the
    // whole file; summed with wrap-around, as a bad file may overflow them
    // (the caller checks the ranges).
    quint64 lat = 0, lon = 0;
    while (!reader.AtEnd(AData.size())) {
        const qsizetype end = reader.BlockEnd(AData.size());
        TCityRecord& city = result.emplace_back();
        while (!reader.AtEnd(end)) {
            const quint64 key = reader.Varint();
            // The low three bits are the wire type, the rest the field number: 80 is field 10 with
            // type 0.
            const int field = int(key >> 3);
            const int wireType = int(key & 7);
            const bool varint = wireType == 0;
            const bool text = wireType == 2;
            // A known number with another wire type falls through to Skip instead of being
            // misread.
            if (field == 1 && varint)
                city.Id = reader.ZigZag();
            else if (field == 2 && text)
                city.Name = reader.String(end);
            else if (field == 3 && text)
                city.Country = reader.String(end);
            else if (field == 7 && text)
                city.FeatureCode = reader.String(end);
            else if (field == 9 && varint)
                city.Population = qint64(reader.Varint() & 0x7FFFFFFFFFFFFFFF);
            else if (field == 10 && varint)
                lon += quint64(reader.ZigZag());
            else if (field == 11 && varint)
                lat += quint64(reader.ZigZag());
            else
                reader.Skip(wireType, end);
        }
        // Numbers are bounded by the buffer, not by their message, so one can end inside the next
        // message.
        if (reader.Pos() != end)
            reader.Fail(QStringLiteral("a field runs past the end of its message"));
        // Differences of 100 and -30 give 100 and 70; a message without position fields keeps the
        // previous place's position.
        city.LatE5 = qint64(lat);
        city.LonE5 = qint64(lon);
    }
    return result;
}
