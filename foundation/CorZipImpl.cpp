#include "foundation/CorZipImpl.h"

#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

QString ZipErrorText(int ACode)
{
    zip_error_t error;
    zip_error_init_with_code(&error, ACode);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// The entry name with "\" taken as "/" and ASCII letters in lower case: the
// form in which asked and stored names are compared.
QString LookupForm(const QString& AName)
{
    QString result = AName;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            c = QLatin1Char('/');
        else if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + (u'a' - u'A')));
    }
    return result;
}

// An archive without entries: only the end-of-central-directory record.
// libzip writes no file at all for an empty archive, but an empty archive is
// a valid result of CreateZip followed by Close.
const QByteArray& EmptyArchive()
{
    static const QByteArray bytes = [] {
        QByteArray b(22, '\0');
        b[0] = 'P';
        b[1] = 'K';
        b[2] = 5;
        b[3] = 6;
        return b;
    }();
    return bytes;
}

// Reads the entry at AIndex in chunks, handing each to ASink. Raises
// EZipException naming the entry when libzip reports a damaged entry (bad
// data, CRC mismatch) or the data run past the declared size.
void ReadEntryChunks(zip* AZip, qint64 AIndex, const QString& AEntryName, const QString& AArchive,
                     const std::function<void(const char*, qint64)>& ASink)
{
    auto fail = [&](const QString& AReason) {
        throw EZipException(Format(u"The entry %s of the zip file \"%s\" cannot be read: %s.",
                                   {AEntryName, QDir::toNativeSeparators(AArchive), AReason}));
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(AZip, zip_uint64_t(AIndex), 0, &st) != 0)
        fail(QString::fromUtf8(zip_strerror(AZip)));
    const qint64 declared = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;

    zip_file_t* file = zip_fopen_index(AZip, zip_uint64_t(AIndex), 0);
    if (!file)
        fail(QString::fromUtf8(zip_strerror(AZip)));
    char buffer[64 * 1024];
    qint64 total = 0;
    try {
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0)
                fail(QString::fromUtf8(zip_file_strerror(file)));
            if (n == 0)
                break;
            total += n;
            if (declared >= 0 && total > declared)
                fail(QStringLiteral("the data are longer than the archive says"));
            ASink(buffer, n);
        }
    } catch (...) {
        zip_fclose(file);
        throw;
    }
    const int closeError = zip_fclose(file);
    if (closeError != 0)
        fail(ZipErrorText(closeError));
}

} // namespace

// ---------------------------------------------------------------------------
// TCorZipUnzip

void TCorZipUnzip::OpenStream(QIODevice*)
{
    throw ENotSupportedException(Format(u"%s cannot open a zip stream", {ClassName()}));
}

// ---------------------------------------------------------------------------
// TCorZip

TCorZip::~TCorZip()
{
    // Only Close saves. A writer dropped without it is one whose building
    // failed (an exception unwinding past it): what it holds is part of an
    // archive, and the old file must stay whole.
    Discard();
}

void TCorZip::Open(const QString&)
{
    throw ENotSupportedException(Format(u"%s cannot open a zip file by name", {ClassName()}));
}

void TCorZip::CreateZip(const QString& AFileName, bool)
{
    Close();
    // ZIP_TRUNCATE ignores what the file holds now. The archive is built in
    // memory and saved through the one checked way on Close, so that the old
    // file stays whole when the save fails and no temporary file of libzip's
    // is left beside it by a killed save.
    zip_error_t error;
    zip_error_init(&error);
    FBuffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (FBuffer) {
        FZip = zip_open_from_source(FBuffer, ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (FZip)
            zip_source_keep(FBuffer); // Close reads the written bytes from it
        else {
            zip_source_free(FBuffer);
            FBuffer = nullptr;
        }
    }
    const QString reason = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    if (!FZip)
        throw EInOutError(Format(u"Cannot create file \"%s\". %s.", {QDir::toNativeSeparators(AFileName), reason}));
    FFileName = AFileName;
}

QString TCorZip::EntryNameForFile(const QString& ASourceFile, bool APreservePaths)
{
    QString path = ASourceFile;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!APreservePaths)
        return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Whole path, but never absolute or climbing out: other tools extract
    // entry names as paths below their target folder.
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        path.remove(0, 2);
    path = QDir::cleanPath(path);
    for (;;) {
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        else if (path.startsWith(QLatin1String("../")))
            path.remove(0, 3);
        else if (path == QLatin1String(".."))
            path.clear();
        else
            break;
    }
    return path;
}

void TCorZip::AddFile(const QString& ASourceFile, const QString& AArchiveName)
{
    QFile file(ASourceFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(Format(u"Cannot open file \"%s\". %s.",
                                 {QDir::toNativeSeparators(ASourceFile), file.errorString()}));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(Format(u"Cannot read file \"%s\". %s.",
                                 {QDir::toNativeSeparators(ASourceFile), file.errorString()}));
    AddData(AArchiveName.isEmpty() ? EntryNameForFile(ASourceFile, FPreservePaths) : AArchiveName, data);
}

void TCorZip::AddStream(const QString& AArchiveName, QIODevice* AStream)
{
    AddData(AArchiveName, AStream ? AStream->readAll() : QByteArray());
}

void TCorZip::AddBytes(const QString& AArchiveName, const void* AData, qint64 ACount)
{
    AddData(AArchiveName, ACount > 0 ? QByteArray(static_cast<const char*>(AData), ACount) : QByteArray());
}

void TCorZip::AddData(const QString& AArchiveName, const QByteArray& AData)
{
    if (!FZip)
        throw EInvalidOperation(QStringLiteral("No zip file is being written; CreateZip must come first."));
    // libzip reads the source when the archive is closed and frees the copy.
    void* copy = nullptr;
    if (!AData.isEmpty()) {
        copy = std::malloc(size_t(AData.size()));
        if (!copy)
            throw EZipException(QStringLiteral("Out of memory while adding to the zip file."));
        std::memcpy(copy, AData.constData(), size_t(AData.size()));
    }
    zip_source_t* source = zip_source_buffer(FZip, copy, zip_uint64_t(AData.size()), 1);
    if (!source) {
        std::free(copy);
        throw EZipException(Format(u"%s cannot be added to the zip file: %s.",
                                   {AArchiveName, QString::fromUtf8(zip_strerror(FZip))}));
    }
    const zip_int64_t index =
        zip_file_add(FZip, AArchiveName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        throw EZipException(Format(u"%s cannot be added to the zip file: %s.",
                                   {AArchiveName, QString::fromUtf8(zip_strerror(FZip))}));
    }
    if (zip_set_file_compression(FZip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
        throw EZipException(Format(u"%s cannot be added to the zip file: %s.",
                                   {AArchiveName, QString::fromUtf8(zip_strerror(FZip))}));
}

void TCorZip::Discard()
{
    if (FZip)
        zip_discard(FZip);
    FZip = nullptr;
    if (FBuffer)
        zip_source_free(FBuffer);
    FBuffer = nullptr;
    FFileName.clear();
}

void TCorZip::Close()
{
    if (!FZip)
        return;
    const QString fileName = FFileName;
    const QString shownName = QDir::toNativeSeparators(fileName);
    QByteArray bytes;
    try {
        if (zip_get_num_entries(FZip, 0) == 0)
            bytes = EmptyArchive();
        else {
            if (zip_close(FZip) != 0)
                throw EZipException(Format(u"The zip file \"%s\" cannot be written: %s.",
                                           {shownName, QString::fromUtf8(zip_strerror(FZip))}));
            FZip = nullptr;
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_source_stat(FBuffer, &st) != 0 || zip_source_open(FBuffer) != 0)
                throw EZipException(Format(u"The zip file \"%s\" cannot be written: %s.",
                                           {shownName, QString::fromUtf8(zip_error_strerror(zip_source_error(FBuffer)))}));
            bytes.resize(qsizetype(st.size));
            const zip_int64_t read = zip_source_read(FBuffer, bytes.data(), zip_uint64_t(bytes.size()));
            zip_source_close(FBuffer);
            if (read != zip_int64_t(bytes.size()))
                throw EZipException(Format(u"The zip file \"%s\" cannot be written: %s.",
                                           {shownName, QString::fromUtf8(zip_error_strerror(zip_source_error(FBuffer)))}));
        }
    } catch (...) {
        Discard();
        throw;
    }
    Discard();
    SaveFileBytes(fileName, bytes);
}

// ---------------------------------------------------------------------------
// TCorUnzip

TCorUnzip::~TCorUnzip()
{
    Close();
}

void TCorUnzip::Open(const QString& AFileName)
{
    Close();
    int errorCode = 0;
    zip* archive = zip_open(QFile::encodeName(AFileName).constData(), ZIP_RDONLY, &errorCode);
    if (!archive) {
        const QString name = QDir::toNativeSeparators(AFileName);
        const QString reason = ZipErrorText(errorCode);
        if (errorCode == ZIP_ER_NOENT)
            throw EFileNotFoundException(
                Format(u"Cannot open file \"%s\". The file does not exist.", {name}));
        if (errorCode == ZIP_ER_OPEN || errorCode == ZIP_ER_READ || errorCode == ZIP_ER_SEEK)
            throw EInOutError(Format(u"Cannot open file \"%s\". %s.", {name, reason}));
        throw EZipException(Format(u"The zip file \"%s\" cannot be opened: %s.", {name, reason}));
    }
    FZip = archive;
    FFileName = AFileName;
}

void TCorUnzip::Close()
{
    if (!FZip)
        return;
    zip_discard(FZip); // read-only: nothing to write back
    FZip = nullptr;
    FFileName.clear();
}

QString TCorUnzip::EntryName(qint64 AIndex) const
{
    // ZIP_FL_ENC_GUESS gives UTF-8, converting names stored in code page 437.
    const char* name = zip_get_name(FZip, zip_uint64_t(AIndex), ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

qint64 TCorUnzip::FindEntry(const QString& AEntryName) const
{
    if (!FZip)
        return -1;
    const QString wanted = LookupForm(AEntryName);
    const zip_int64_t count = zip_get_num_entries(FZip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (LookupForm(EntryName(i)) == wanted)
            return i;
    return -1;
}

QByteArray TCorUnzip::ReadEntry(qint64 AIndex, const QString& AEntryName, qint64 AMaxSize) const
{
    const qint64 limit = std::min(AMaxSize, MaxEntrySize);
    const auto tooLarge = [&](quint64 ASize) {
        return EZipException(Format(u"The entry %s of the zip file \"%s\" is too large to read (%u bytes).",
                                    {AEntryName, QDir::toNativeSeparators(FFileName), ASize}));
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(FZip, zip_uint64_t(AIndex), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > zip_uint64_t(limit))
        throw tooLarge(quint64(st.size));
    // The declared size is only a hint: a damaged or crafted directory may
    // promise far more than the entry holds, so the buffer grows as data come.
    QByteArray data;
    if (st.valid & ZIP_STAT_SIZE)
        data.reserve(qsizetype(std::min<zip_uint64_t>(st.size, 64u << 20)));
    ReadEntryChunks(FZip, AIndex, AEntryName, FFileName, [&](const char* AChunk, qint64 ACount) {
        if (data.size() + ACount > limit)
            throw tooLarge(quint64(data.size() + ACount));
        data.append(AChunk, qsizetype(ACount));
    });
    return data;
}

QByteArray TCorUnzip::ReadBytes(const QString& AEntryName, qint64 AMaxSize)
{
    const qint64 index = FindEntry(AEntryName);
    if (index < 0)
        throw EZipException(Format(u"%s is not in the zip file", {AEntryName}));
    return ReadEntry(index, AEntryName, AMaxSize);
}

QByteArray TCorUnzip::ReadBytesAt(qint64 AIndex, qint64 AMaxSize)
{
    if (!FZip || AIndex < 0 || AIndex >= zip_get_num_entries(FZip, 0))
        throw EZipException(Format(u"The zip file has no entry %d", {AIndex}));
    return ReadEntry(AIndex, EntryName(AIndex), AMaxSize);
}

void TCorUnzip::ExtractToStream(const QString& AEntryName, QIODevice* AStream)
{
    const qint64 index = FindEntry(AEntryName);
    if (index < 0)
        throw EZipException(Format(u"%s is not in the zip file", {AEntryName}));
    const QByteArray data = ReadEntry(index, AEntryName);
    if (!data.isEmpty() && AStream->write(data) != data.size())
        throw EInOutError(Format(u"The entry %s cannot be written to its stream. %s.",
                                 {AEntryName, AStream->errorString()}));
    AStream->seek(0);
}

void TCorUnzip::ExtractToFile(const QString& AEntryName, const QString& AFileName)
{
    const qint64 index = FindEntry(AEntryName);
    if (index < 0)
        throw EZipException(Format(u"%s is not in the zip file", {AEntryName}));
    // Written beside the target and renamed into place when complete, so a
    // damaged entry leaves an existing file as it was.
    TFileSave file(AFileName);
    ReadEntryChunks(FZip, index, AEntryName, FFileName, [&](const char* AChunk, qint64 ACount) {
        file.Write(QByteArray::fromRawData(AChunk, qsizetype(ACount)));
    });
    file.Commit();
}

void TCorUnzip::ListEntries(QStringList& AList)
{
    AList.clear();
    if (!FZip)
        return;
    const zip_int64_t count = zip_get_num_entries(FZip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        AList.append(EntryName(i));
}

bool TCorUnzip::Exists(const QString& AEntryName)
{
    return FindEntry(AEntryName) >= 0;
}

bool TCorUnzip::EntryInfo(const QString& AEntryName, qint64& ASize, qint64& AModified)
{
    ASize = 0;
    AModified = 0;
    const qint64 index = FindEntry(AEntryName);
    if (index < 0)
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(FZip, zip_uint64_t(index), 0, &st) != 0)
        return false;
    if (st.valid & ZIP_STAT_SIZE)
        ASize = qint64(st.size);
    if (st.valid & ZIP_STAT_MTIME)
        AModified = qint64(st.mtime);
    return true;
}
