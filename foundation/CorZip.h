#pragma once
// The zip wrapper: callers build archive files entry by entry through IZip and
// read existing archives through IUnzip, both held by shared_ptr. A writer
// saves its archive only on Close; when its last reference goes without one
// (a build that failed part way), nothing is written and an existing file
// stays as it was. A reader closes its archive when its last reference goes.
//
// Entry names are matched forgivingly when reading (ASCII case ignored, "\"
// taken as "/"), because the archives come from several tools.
#include "foundation/UExceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

// A failure of the zip reader or writer: an entry that is missing, an archive
// that is damaged or cannot be written.
HALVEX_DECLARE_EXCEPTION(EZipException, Exception);

class IZipUnzip
{
public:
    virtual ~IZipUnzip() = default;

    // PreservePaths: AddFile stores a source file under its whole path (made
    // relative) instead of its bare file name when no archive name is given.
    virtual bool GetPreservePaths() const = 0;
    virtual void SetPreservePaths(bool AValue) = 0;
    // RelativePaths: kept and reported; nothing else looks at it.
    virtual bool GetRelativePaths() const = 0;
    virtual void SetRelativePaths(bool AValue) = 0;

    // Opens an archive file for reading (reader only).
    virtual void Open(const QString& AFileName) = 0;
    // Not supported by either class.
    virtual void OpenStream(QIODevice* AStream) = 0;
    // Closes the archive (a writer saves it as a whole through the checked
    // way, raising when that fails); harmless when none is open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};

class IZip : public virtual IZipUnzip
{
public:
    // Starts a new archive file; an existing file is replaced when the archive
    // is closed (AOverwrite is not looked at), never before.
    virtual void CreateZip(const QString& AFileName, bool AOverwrite = true) = 0;
    // Adds a file, read now, under AArchiveName (see PreservePaths when empty).
    virtual void AddFile(const QString& ASourceFile, const QString& AArchiveName = QString()) = 0;
    // Adds the stream's data from its current position to its end.
    virtual void AddStream(const QString& AArchiveName, QIODevice* AStream) = 0;
    // Adds ACount bytes at AData.
    virtual void AddBytes(const QString& AArchiveName, const void* AData, qint64 ACount) = 0;
};

class IUnzip : public virtual IZipUnzip
{
public:
    // Writes the entry's data into AStream at its current position, then sets
    // the stream's position to 0.
    virtual void ExtractToStream(const QString& AEntryName, QIODevice* AStream) = 0;
    // The entry's data, refused (EZipException, before anything is inflated
    // when the directory says so) when it is larger than AMaxSize bytes.
    virtual QByteArray ReadBytes(const QString& AEntryName, qint64 AMaxSize) = 0;
    // The same for the entry at AIndex of ListEntries' list: a reader of every
    // entry reads each by itself, also of two names that differ only in case,
    // which a lookup by name would both lead to the first of.
    virtual QByteArray ReadBytesAt(qint64 AIndex, qint64 AMaxSize) = 0;
    // Writes the entry's data into the file AFileName (replaced when complete).
    virtual void ExtractToFile(const QString& AEntryName, const QString& AFileName) = 0;
    // Clears AList, then adds every entry name as stored, in directory order.
    virtual void ListEntries(QStringList& AList) = 0;
    virtual bool Exists(const QString& AEntryName) = 0;
    // The entry's uncompressed size and its modification time (seconds since
    // 1970, UTC; 0 when the archive records none) as the directory states
    // them; false when there is no such entry.
    virtual bool EntryInfo(const QString& AEntryName, qint64& ASize, qint64& AModified) = 0;
};

using IZipPtr = std::shared_ptr<IZip>;
using IUnzipPtr = std::shared_ptr<IUnzip>;

IZipPtr NewZip();
IUnzipPtr NewUnzip();
