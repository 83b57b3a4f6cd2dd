#pragma once
// The zip archive plumbing of the map-data files: libzip driven directly over
// the caller's stream.
//
// TMapZipReader opens an archive on a QIODevice (which it reads through, but
// neither closes nor owns) and inflates whole entries into memory, refusing an
// entry whose unpacked size is above EntrySizeLimit so that a crafted file
// cannot exhaust memory. TMapZipWriter deflates each entry as it is added and
// keeps only the deflated bytes, so that a large file can be written entry by
// entry without holding all of its unpacked data; it produces the archive's
// bytes in the order the entries were added.
#include "foundation/UExceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

class QIODevice;
struct zip;

// A format error of the zip reader: the archive or one of its entries is not
// valid zip data. Its message is the reader's own description.
HALVEX_DECLARE_EXCEPTION(EMapZip, Exception);

class TMapZipReader
{
public:
    // The largest unpacked entry the reader inflates (512 MiB).
    static constexpr qint64 EntrySizeLimit = qint64(512) * 1024 * 1024;

    // Opens the archive that starts at the beginning of AStream. Raises EMapZip
    // when the data is no zip archive, EInOutError when the stream fails.
    explicit TMapZipReader(QIODevice& AStream);
    ~TMapZipReader();
    TMapZipReader(const TMapZipReader&) = delete;
    TMapZipReader& operator=(const TMapZipReader&) = delete;

    // The entry names as stored, in the order of the archive's directory.
    const QStringList& Names() const { return FNames; }
    // Index of the first entry whose name equals AName ignoring ASCII case; -1 when none.
    int IndexOfNoCase(const QString& AName) const;
    // The unpacked bytes of the entry at AIndex. Raises EMapZip with the
    // reader's message when the entry cannot be inflated (damaged data, CRC,
    // unsupported method, larger than ALimit bytes unpacked), EInOutError
    // when the stream fails.
    QByteArray Read(int AIndex, qint64 ALimit = EntrySizeLimit);

private:
    struct TSource;
    TSource* FSource = nullptr; // owned by FZip once the archive is open
    zip* FZip = nullptr;
    QStringList FNames;
};

class TMapZipWriter
{
public:
    TMapZipWriter();
    ~TMapZipWriter();
    TMapZipWriter(const TMapZipWriter&) = delete;
    TMapZipWriter& operator=(const TMapZipWriter&) = delete;

    // zlib's own balance of speed and size.
    static constexpr int DefaultLevel = 6;
    // Adds one entry, deflated at ALevel (1 the fastest .. 9 the smallest) at
    // once; the caller may drop AData afterwards.
    void Add(const QString& AName, const QByteArray& AData, int ALevel = DefaultLevel);
    // Closes the archive (writing its directory) and returns its bytes. The
    // writer is then spent.
    QByteArray Finish();

private:
    struct zip_source* FBuffer = nullptr;
    zip* FZip = nullptr;
    struct TDeflated;
    std::deque<std::unique_ptr<TDeflated>> FData; // the entries' deflated bytes, alive until Finish
};
