/*
 * Exercises a read-only stream laid over memory that the caller owns and keeps alive. The tests
 * follow one position through reads, peeks and seeks, then lay the same stream over another
 * buffer. The last test puts a QDataStream on top, so that typed fields are decoded straight from
 * the bytes of a struct.
 */
#include "foundation/CorOverlayStream.h"
#include "foundation/UExceptions.h"

#include <QDataStream>
#include <array>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(OverlayStream, ReadsAndPeeksTheCallersMemory)
{
    char memory[10];
    for (int i = 0; i < 10; ++i)
        memory[i] = char('0' + i);
    TOverlayStream stream;
    stream.OverlayAt(memory, sizeof memory);
    EXPECT_TRUE(stream.isReadable());
    EXPECT_FALSE(stream.isWritable());
    EXPECT_EQ(stream.size(), 10);
    EXPECT_EQ(stream.pos(), 0);

    char buf[16] = {};
    EXPECT_EQ(stream.read(buf, 4), 4);
    EXPECT_EQ(QByteArray(buf, 4), "0123");
    EXPECT_EQ(stream.pos(), 4);

    std::memset(buf, 0, sizeof buf);
    EXPECT_EQ(stream.Peek(buf, 3), 3);
    EXPECT_EQ(QByteArray(buf, 3), "456");
    EXPECT_EQ(stream.pos(), 4) << "Peek does not move";
    EXPECT_EQ(stream.Peek(buf, 100), 6) << "at most what remains";
    EXPECT_EQ(QByteArray(buf, 6), "456789");
    EXPECT_EQ(stream.Peek(buf, -1), 0);
    EXPECT_EQ(stream.Peek(buf, 0), 0);

    // The stream does not copy: a change of the memory shows.
    memory[4] = 'x';
    EXPECT_EQ(stream.read(buf, 100), 6) << "a read past the end returns fewer bytes";
    EXPECT_EQ(QByteArray(buf, 6), "x56789");
    EXPECT_TRUE(stream.atEnd());
    EXPECT_EQ(stream.Peek(buf, 1), 0);
    EXPECT_EQ(stream.pos(), 10);
    EXPECT_EQ(stream.read(buf, 1), 0);

    // Seeking past the end succeeds and the position stays at 25. Size minus position is then 10 -
    // 25 = -15, yet Peek and read must both report 0, not a negative count.
    ASSERT_TRUE(stream.seek(25));
    EXPECT_EQ(stream.Peek(buf, 1), 0);
    EXPECT_EQ(stream.read(buf, 1), 0);
    EXPECT_EQ(stream.pos(), 25);

    EXPECT_EQ(stream.write("ab", 2), -1);
    EXPECT_EQ(memory[0], '0');
}

TEST(OverlayStream, OverlayAtRewindsOverANewBuffer)
{
    const char first[] = "abcdef";
    const char second[] = "XYZ";
    TOverlayStream stream(first, 6);
    char buf[8] = {};
    // Leaves the position at 5, beyond the 3 bytes of the next buffer, so readAll below returns
    // "XYZ" only if OverlayAt rewinds.
    stream.read(buf, 5);
    stream.OverlayAt(second, 3);
    EXPECT_EQ(stream.pos(), 0);
    EXPECT_EQ(stream.size(), 3);
    EXPECT_EQ(stream.readAll(), "XYZ");

    stream.OverlayAt(nullptr, 0);
    EXPECT_EQ(stream.size(), 0);
    EXPECT_EQ(stream.Peek(buf, 4), 0);
    EXPECT_THROW(stream.OverlayAt(second, -1), EArgumentOutOfRangeException);
    // A null pointer is refused only together with a non-zero size; null with 0 above gives an
    // empty stream.
    EXPECT_THROW(stream.OverlayAt(nullptr, 4), EArgumentOutOfRangeException);
}

TEST(OverlayStream, RecordReadFieldByField)
{
    // A received record: a 32-bit integer, a double and a fixed text field.
    struct Record
    {
        qint32 Id;
        double Latitude;
        char Title[8];
    };
    Record record{};
    record.Id = 68;
    record.Latitude = 50.0333;
    std::memcpy(record.Title, "A320", 5);
    std::array<char, sizeof(Record)> bytes;
    std::memcpy(bytes.data(), &record, sizeof record);

    TOverlayStream stream(bytes.data(), qint64(bytes.size()));
    qint32 id = 0;
    ASSERT_EQ(stream.Peek(&id, sizeof id), qint64(sizeof id));
    EXPECT_EQ(id, 68);
    QDataStream in(&stream);
    // QDataStream reads big-endian by default, while the record holds the host's byte order, so
    // this matches on a little-endian machine.
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    qint32 readId = 0;
    in >> readId;
    EXPECT_EQ(readId, 68);
    // Reading Id ends at offset 4, but alignment usually puts the double at 8. QDataStream keeps
    // no position of its own, so moving the device skips the padding.
    stream.seek(qint64(offsetof(Record, Latitude)));
    double latitude = 0;
    in >> latitude;
    EXPECT_DOUBLE_EQ(latitude, 50.0333);
    char title[8] = {};
    // readRawData takes the bytes as they are, with no length prefix expected.
    EXPECT_EQ(in.readRawData(title, 8), 8);
    EXPECT_STREQ(title, "A320");
    EXPECT_TRUE(stream.atEnd());
}

} // namespace
