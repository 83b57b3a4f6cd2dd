#pragma once
// TOverlayStream: a read-only stream over memory that belongs to the caller
// (the records the simulator hands us, read field by field). It neither copies
// nor owns the memory; the caller keeps it alive while the stream lies over it.
#include <QIODevice>

class TOverlayStream : public QIODevice
{
    Q_OBJECT
public:
    explicit TOverlayStream(QObject* Parent = nullptr);
    TOverlayStream(const void* Memory, qint64 Size, QObject* Parent = nullptr);
    ~TOverlayStream() override;

    // Lays the stream over Size bytes at Memory, opens it for reading and sets
    // the position to 0. A negative size, or a null pointer with a size above
    // 0, raises EArgumentOutOfRangeException.
    void OverlayAt(const void* Memory, qint64 Size);

    // Copies up to Count bytes from the current position into Buffer without
    // moving the position; returns the number copied (0 when the count is
    // negative or no bytes remain after the position).
    qint64 Peek(void* Buffer, qint64 Count) const;

    const void* Memory() const { return FMemory; }

    // Like any memory stream, the position may be set past the end; reads
    // there return nothing.
    bool isSequential() const override { return false; }
    qint64 size() const override { return FSize; }

protected:
    qint64 readData(char* Data, qint64 MaxSize) override;
    qint64 writeData(const char* Data, qint64 MaxSize) override;

private:
    const char* FMemory = nullptr;
    qint64 FSize = 0;
};
