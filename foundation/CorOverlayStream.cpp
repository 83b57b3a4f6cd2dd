/*
 * Serves reads straight from a caller's memory block. OverlayAt notes the address and size and
 * opens the device; Peek and readData then copy from the device's position, clipped to the bytes
 * left. The position belongs to QIODevice, which advances it after readData returns.
 */
#include "CorOverlayStream.h"

#include "UExceptions.h"

#include <algorithm>
#include <cstring>

TOverlayStream::TOverlayStream(QObject* Parent) : QIODevice(Parent)
{
    OverlayAt(nullptr, 0);
}

TOverlayStream::TOverlayStream(const void* Memory, qint64 Size, QObject* Parent) : QIODevice(Parent)
{
    OverlayAt(Memory, Size);
}

TOverlayStream::~TOverlayStream() = default;

void TOverlayStream::OverlayAt(const void* Memory, qint64 Size)
{
    // Checked before anything is stored, so a refused call leaves the earlier overlay in place.
    // Null with size 0 passes: the default constructor uses it.
    if (Size < 0 || (Memory == nullptr && Size > 0))
        throw EArgumentOutOfRangeException(QStringLiteral("A stream cannot be laid over %1 bytes at %2.")
                                               .arg(Size)
                                               .arg(quintptr(Memory), 0, 16));
    FMemory = static_cast<const char*>(Memory);
    FSize = Size;
    // Unbuffered: QIODevice would otherwise copy the memory into its own buffer.
    if (!isOpen())
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // A stream that was already open keeps its old position until this.
    QIODevice::seek(0);
}

qint64 TOverlayStream::Peek(void* Buffer, qint64 Count) const
{
    const qint64 position = pos();
    if (Count < 0 || position < 0 || position >= FSize)
        return 0;
    // With 10 bytes, position 8 and Count 5, this copies 2.
    const qint64 n = std::min(Count, FSize - position);
    std::memcpy(Buffer, FMemory + position, size_t(n));
    return n;
}

qint64 TOverlayStream::readData(char* Data, qint64 MaxSize)
{
    const qint64 position = pos();
    if (MaxSize <= 0 || position >= FSize)
        return 0;
    const qint64 n = std::min(MaxSize, FSize - position);
    std::memcpy(Data, FMemory + position, size_t(n));
    return n;
}

qint64 TOverlayStream::writeData(const char*, qint64)
{
    return -1;
}
