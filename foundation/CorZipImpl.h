#pragma once
// The classes behind IZip and IUnzip, on libzip. Callers use the interfaces of
// CorZip.h; this header is for the factory routines and the tests.
#include "foundation/CorZip.h"

#include <QByteArray>

struct zip;
struct zip_source;

// The options and routines both classes share.
class TCorZipUnzip : public virtual IZipUnzip
{
public:
    TCorZipUnzip() = default;
    TCorZipUnzip(const TCorZipUnzip&) = delete;
    TCorZipUnzip& operator=(const TCorZipUnzip&) = delete;

    bool GetPreservePaths() const override { return FPreservePaths; }
    void SetPreservePaths(bool AValue) override { FPreservePaths = AValue; }
    bool GetRelativePaths() const override { return FRelativePaths; }
    void SetRelativePaths(bool AValue) override { FRelativePaths = AValue; }
    void OpenStream(QIODevice* AStream) override;

    virtual const char* ClassName() const = 0;

protected:
    bool FPreservePaths = false;
    bool FRelativePaths = false;
};

class TCorZip final : public TCorZipUnzip, public IZip
{
public:
    TCorZip() = default;
    ~TCorZip() override;

    const char* ClassName() const override { return "TCorZip"; }

    void Open(const QString& AFileName) override;
    void Close() override;
    bool IsOpen() const override { return FZip != nullptr; }

    void CreateZip(const QString& AFileName, bool AOverwrite = true) override;
    void AddFile(const QString& ASourceFile, const QString& AArchiveName = QString()) override;
    void AddStream(const QString& AArchiveName, QIODevice* AStream) override;
    void AddBytes(const QString& AArchiveName, const void* AData, qint64 ACount) override;

    // The entry name AddFile gives a source file when no archive name is
    // asked for: its file-name part, or with PreservePaths its whole path
    // without the leading "/" or drive ("\" taken as "/").
    static QString EntryNameForFile(const QString& ASourceFile, bool APreservePaths);

private:
    void AddData(const QString& AArchiveName, const QByteArray& AData);

    // Drops the archive being built without writing anything.
    void Discard();

    zip* FZip = nullptr;
    // The archive is built in memory and saved as a whole on Close.
    zip_source* FBuffer = nullptr;
    QString FFileName;
};

class TCorUnzip final : public TCorZipUnzip, public IUnzip
{
public:
    TCorUnzip() = default;
    ~TCorUnzip() override;

    const char* ClassName() const override { return "TCorUnzip"; }

    void Open(const QString& AFileName) override;
    void Close() override;
    bool IsOpen() const override { return FZip != nullptr; }

    void ExtractToStream(const QString& AEntryName, QIODevice* AStream) override;
    QByteArray ReadBytes(const QString& AEntryName, qint64 AMaxSize) override;
    QByteArray ReadBytesAt(qint64 AIndex, qint64 AMaxSize) override;
    void ExtractToFile(const QString& AEntryName, const QString& AFileName) override;
    void ListEntries(QStringList& AList) override;
    bool Exists(const QString& AEntryName) override;
    bool EntryInfo(const QString& AEntryName, qint64& ASize, qint64& AModified) override;

    // The largest entry that is read into memory; larger (or falsely sized)
    // entries are refused rather than exhausting memory.
    static constexpr qint64 MaxEntrySize = qint64(1) << 30;

private:
    // The index of the first entry whose name matches AEntryName with "\"
    // taken as "/" and ASCII case ignored, or -1 (also when nothing is open).
    qint64 FindEntry(const QString& AEntryName) const;
    QString EntryName(qint64 AIndex) const;
    QByteArray ReadEntry(qint64 AIndex, const QString& AEntryName, qint64 AMaxSize = MaxEntrySize) const;

    zip* FZip = nullptr;
    QString FFileName;
};
