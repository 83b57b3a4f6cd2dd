/*
 * Reads and writes whole zip archives in memory, with libzip handling the container and zlib the
 * compression. On reading, libzip pulls bytes through a callback over a device, Read fetches an
 * entry's stored bytes, and zlib inflates them in a separate step. On writing, Add deflates the
 * data at once and queues it behind a second callback; nothing reaches the output buffer until
 * Finish closes the archive. Both callbacks work on heap state that must live as long as libzip
 * may call them, so the order of release matters throughout. Failures of the device and faults in
 * the zip data are kept apart and raise different exceptions.
 */
#include "UMapZip.h"

#include "UMapDataText.h"
#include "foundation/UFormat.h"

#include <QBuffer>
#include <QIODevice>

#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>

// The archive is read through a libzip function source that reads the
// caller's device at the offsets libzip asks for. A sequential device (a pipe,
// a socket) cannot seek, so its data is first copied into memory.
struct TMapZipReader::TSource
{
    QIODevice* Device = nullptr;
    std::unique_ptr<QBuffer> Copy; // for a sequential device
    // Taken once when the archive is opened. It caps each read and is also the upper bound Read
    // accepts for an entry's packed size.
    qint64 Size = 0;
    qint64 Offset = 0;
    zip_error_t Error;
    // Set by FailIo and tested after a libzip call has failed: it decides between EInOutError with
    // IoMessage and EMapZip with libzip's own text.
    bool IoFailed = false;
    QString IoMessage;

    TSource() { zip_error_init(&Error); }
    ~TSource() { zip_error_fini(&Error); }

    // libzip's error carries only codes, so the device's text is saved here, at the moment of
    // failure, for the exception raised later.
    void FailIo(int AZipError)
    {
        IoFailed = true;
        IoMessage = Device->errorString();
        zip_error_set(&Error, AZipError, EIO);
    }

    static zip_int64_t Callback(void* AState, void* AData, zip_uint64_t ALength, zip_source_cmd_t ACommand)
    {
        auto* self = static_cast<TSource*>(AState);
        switch (ACommand)
        {
        case ZIP_SOURCE_OPEN:
            self->Offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // Zero tells libzip that the data has ended; it is not an error.
            if (self->Offset >= self->Size || ALength == 0)
                return 0;
            // The caller owns the device and may have moved it between calls, so its position is
            // compared each time. Consecutive reads find it already in place and skip the seek.
            if (self->Device->pos() != self->Offset && !self->Device->seek(self->Offset))
            {
                self->FailIo(ZIP_ER_SEEK);
                return -1;
            }
            // Never asks beyond Size: with Size 100, Offset 90 and a request of 64 bytes, 10 are
            // read. The device may return fewer, so Offset advances by the count actually
            // received.
            const qint64 n = self->Device->read(static_cast<char*>(AData),
                                                qint64(qMin<zip_uint64_t>(ALength, zip_uint64_t(self->Size - self->Offset))));
            if (n < 0)
            {
                self->FailIo(ZIP_ER_READ);
                return -1;
            }
            self->Offset += n;
            return n;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            // The macro gives null and fills Error when the buffer libzip passed is too small for
            // the structure.
            zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, AData, ALength, &self->Error);
            if (!st)
                return -1;
            zip_stat_init(st);
            st->size = zip_uint64_t(self->Size);
            // libzip looks only at fields whose flag is set, so the size would go unnoticed
            // without this.
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->Error, AData, ALength);
        case ZIP_SOURCE_FREE:
            // Sent when the last reference to the zip source goes. The state deletes itself, along
            // with Copy if there is one; a device of the caller's is left alone.
            delete self;
            return 0;
        case ZIP_SOURCE_SEEK: {
            // Turns libzip's offset and origin (start, current position or end) into an absolute
            // offset and rejects one outside 0..Size. The device itself is moved only by the next
            // read.
            const zip_int64_t offset = zip_source_seek_compute_offset(zip_uint64_t(self->Offset), zip_uint64_t(self->Size),
                                                                      AData, ALength, &self->Error);
            if (offset < 0)
                return -1;
            self->Offset = offset;
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return self->Offset;
        // Seeking is needed because a zip archive's directory stands at its end.
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_SEEKABLE;
        default:
            zip_error_set(&self->Error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

namespace {

// The text belongs to the error object, so it is copied here; callers must do this before
// zip_error_fini.
QString ZipErrorText(zip_error_t* AError)
{
    return QString::fromUtf8(zip_error_strerror(AError));
}

// zlib counts in 32 bits: its input and output are handed over in steps below
// 4 GiB, AInLeft and AOutLeft bytes of them still to come.
void RefillInSteps(z_stream& AStream, qint64& AInLeft, qint64& AOutLeft)
{
    // Each count is refilled only at zero, so a remainder zlib has not used yet is never
    // overwritten. The pointers need no care, as zlib advances them itself. With 2.5 GiB of input,
    // avail_in is set to 1 GiB, 1 GiB and then 0.5 GiB.
    if (AStream.avail_in == 0 && AInLeft > 0)
    {
        AStream.avail_in = uInt(qMin<qint64>(AInLeft, 1 << 30));
        AInLeft -= AStream.avail_in;
    }
    if (AStream.avail_out == 0 && AOutLeft > 0)
    {
        AStream.avail_out = uInt(qMin<qint64>(AOutLeft, 1 << 30));
        AOutLeft -= AStream.avail_out;
    }
}

} // namespace

// The state belongs to the unique_ptr until the zip source exists, then to libzip. A seekable
// AStream is read again by each later Read, so it must outlive the reader.
TMapZipReader::TMapZipReader(QIODevice& AStream)
{
    auto source = std::make_unique<TSource>();
    if (AStream.isSequential())
    {
        source->Copy = std::make_unique<QBuffer>();
        // The data is set before the buffer is opened, since QBuffer refuses setData while open.
        source->Copy->setData(AStream.readAll());
        source->Copy->open(QIODevice::ReadOnly);
        source->Device = source->Copy.get();
    }
    else
        source->Device = &AStream;
    source->Size = source->Device->size();

    zip_error_t error;
    zip_error_init(&error);
    TSource* state = source.get();
    zip_source_t* zipSource = zip_source_function_create(&TSource::Callback, state, &error);
    if (!zipSource)
    {
        const QString message = ZipErrorText(&error);
        zip_error_fini(&error);
        throw EMapZip(message);
    }
    source.release(); // freed by the zip source from here on
    zip_t* archive = zip_open_from_source(zipSource, ZIP_RDONLY, &error);
    if (!archive)
    {
        // A failed open leaves the zip source with the caller. Freeing it deletes the state, so
        // the flag and the message are copied out first.
        const bool ioFailed = state->IoFailed;
        const QString ioMessage = state->IoMessage;
        const QString message = ZipErrorText(&error);
        zip_error_fini(&error);
        zip_source_free(zipSource);
        if (ioFailed)
            throw EInOutError(ioMessage);
        throw EMapZip(message);
    }
    zip_error_fini(&error);
    FSource = state;
    FZip = archive;

    const zip_int64_t count = zip_get_num_entries(FZip, 0);
    FNames.reserve(qsizetype(count));
    for (zip_int64_t i = 0; i < count; ++i)
    {
        // An entry without a name still gets an empty string, so that a position in FNames stays
        // equal to libzip's entry index, which is what Read expects.
        const char* name = zip_get_name(FZip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        FNames.append(name ? QString::fromUtf8(name) : QString());
    }
}

TMapZipReader::~TMapZipReader()
{
    if (FZip)
        zip_discard(FZip); // frees the source and with it FSource
}

int TMapZipReader::IndexOfNoCase(const QString& AName) const
{
    for (qsizetype i = 0; i < FNames.size(); ++i)
        if (SameTextAscii(FNames[i], AName))
            return int(i);
    return -1;
}

// The declared sizes are checked before any memory is allocated for them, and the result is
// checked against them afterwards. An index of -1 becomes a huge unsigned number, which
// zip_stat_index refuses, so it ends in EMapZip.
QByteArray TMapZipReader::Read(int AIndex, qint64 ALimit)
{
    // libzip hands over the entry's stored bytes; zlib inflates them in one
    // call straight into the result and the CRC is checked here. (Letting
    // libzip inflate costs about a third more, in small steps.)
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(FZip, zip_uint64_t(AIndex), 0, &st) < 0)
        throw EMapZip(QString::fromUtf8(zip_strerror(FZip)));
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    if ((st.valid & needed) != needed)
        throw EMapZip(QStringLiteral("Zip archive inconsistent"));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        throw EMapZip(QStringLiteral("Encryption method not supported"));
    // The limit applies to the declared size. An entry that declares too little does not get past
    // it, because inflating stops at the end of a buffer of exactly that size. The shift gives
    // MiB: 536870912 >> 20 is 512.
    if (st.size > zip_uint64_t(ALimit))
        throw EMapZip(Format(u"Entry is larger than the limit of %d MiB unpacked", {ALimit >> 20}));
    if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
        throw EMapZip(QStringLiteral("Compression method not supported"));
    // Packed data cannot be larger than the archive holding it; this bounds the allocation of the
    // stored bytes below.
    if (st.comp_size > zip_uint64_t(FSource->Size))
        throw EMapZip(QStringLiteral("Zip archive inconsistent"));

    // Clears what an earlier call may have left, so that a format error now is not reported as a
    // stream failure.
    FSource->IoFailed = false;
    // Never returns: both paths throw, so the code after a call to it can rely on its check.
    auto fail = [this](zip_error_t* AError) {
        if (FSource->IoFailed)
            throw EInOutError(FSource->IoMessage);
        throw EMapZip(ZipErrorText(AError));
    };
    zip_file_t* file = zip_fopen_index(FZip, zip_uint64_t(AIndex), ZIP_FL_COMPRESSED);
    if (!file)
        fail(zip_get_error(FZip));
    // Closes the entry on every way out, including the throws below.
    struct TClose
    {
        zip_file_t* File;
        ~TClose() { zip_fclose(File); }
    } closer{file};

    QByteArray stored(qsizetype(st.comp_size), Qt::Uninitialized);
    qint64 done = 0;
    // zip_fread may deliver less than asked, so reading goes on until the buffer is full. A zero
    // before that means the archive is cut short. An entry with no packed bytes skips the loop.
    while (done < stored.size())
    {
        const zip_int64_t n = zip_fread(file, stored.data() + done, zip_uint64_t(stored.size() - done));
        if (n < 0)
            fail(zip_file_get_error(file));
        if (n == 0)
            throw EMapZip(QStringLiteral("Premature end of file"));
        done += n;
    }

    QByteArray data;
    if (st.comp_method == ZIP_CM_STORE)
    {
        if (st.comp_size != st.size)
            throw EMapZip(QStringLiteral("Zip archive inconsistent"));
        data = std::move(stored);
    }
    else
    {
        data = QByteArray(qsizetype(st.size), Qt::Uninitialized);
        z_stream z{};
        // Negative window bits select a raw deflate stream without zlib header and checksum, which
        // is the form a zip entry has.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            throw EMapZip(QStringLiteral("Zlib error"));
        z.next_in = reinterpret_cast<Bytef*>(stored.data());
        z.next_out = reinterpret_cast<Bytef*>(data.data());
        qint64 inLeft = stored.size();
        qint64 outLeft = data.size();
        int rc = Z_OK;
        // Runs while zlib makes progress. Once input or output is used up and no refill is left,
        // inflate returns Z_BUF_ERROR and the loop ends, so damaged data cannot make it spin.
        while (rc == Z_OK)
        {
            RefillInSteps(z, inLeft, outLeft);
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_BUF_ERROR && (z.avail_in > 0 || inLeft > 0) && z.avail_out == 0 && outLeft == 0)
                break; // more data than the declared size
            if (rc == Z_BUF_ERROR && z.avail_in == 0 && inLeft == 0)
                break; // the data ends before the deflate stream does
        }
        // Subtracts both the space not yet handed over and the space zlib left unused: 1000 bytes
        // declared, outLeft 0 and avail_out 200 make 800 produced, which is refused below.
        const qint64 produced = qint64(data.size()) - outLeft - z.avail_out;
        // Comes before the throws, because no guard object releases the zlib state here.
        inflateEnd(&z);
        if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT)
            throw EMapZip(QStringLiteral("Compressed data invalid"));
        if (rc != Z_STREAM_END || produced != data.size())
            throw EMapZip(QStringLiteral("Zip archive inconsistent"));
    }
    // The CRC is that of the unpacked bytes, so this one check serves stored and deflated entries
    // alike.
    if (crc32_z(0, reinterpret_cast<const Bytef*>(data.constData()), z_size_t(data.size())) != st.crc)
        throw EMapZip(QStringLiteral("CRC error"));
    return data;
}

TMapZipWriter::TMapZipWriter()
{
    zip_error_t error;
    zip_error_init(&error);
    FBuffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (FBuffer)
    {
        FZip = zip_open_from_source(FBuffer, ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!FZip)
        {
            // The archive takes over the source only when the open succeeds; after a failure it
            // must be released here.
            zip_source_free(FBuffer);
            FBuffer = nullptr;
        }
    }
    const QString message = ZipErrorText(&error);
    zip_error_fini(&error);
    if (!FZip)
        throw EMapZip(message);
    // The buffer outlives the archive: Finish reads the written bytes from it.
    zip_source_keep(FBuffer);
}

// Discarding drops the archive's reference to the buffer, and the second call drops the writer's
// own. FData is destroyed only after this body, so the entry states are still there while libzip
// frees their sources.
TMapZipWriter::~TMapZipWriter()
{
    if (FZip)
        zip_discard(FZip);
    if (FBuffer)
        zip_source_free(FBuffer);
}

// One entry's data, deflated when it was added. libzip reads it through a
// function source that reports the data as deflated already, with its size
// and CRC, and then copies it into the archive as it stands.
struct TMapZipWriter::TDeflated
{
    QByteArray Bytes;
    zip_uint64_t Size = 0;
    zip_uint32_t Crc = 0;
    qsizetype Offset = 0;
    zip_error_t Error;

    TDeflated() { zip_error_init(&Error); }
    ~TDeflated() { zip_error_fini(&Error); }

    static zip_int64_t Callback(void* AState, void* AData, zip_uint64_t ALength, zip_source_cmd_t ACommand)
    {
        auto* self = static_cast<TDeflated*>(AState);
        switch (ACommand)
        {
        case ZIP_SOURCE_OPEN:
            self->Offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // At the end of Bytes the minimum is 0, which libzip takes as the end of the data.
            const qsizetype n = qsizetype(qMin<zip_uint64_t>(ALength, zip_uint64_t(self->Bytes.size() - self->Offset)));
            std::memcpy(AData, self->Bytes.constData() + self->Offset, size_t(n));
            self->Offset += n;
            return n;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, AData, ALength, &self->Error);
            if (!st)
                return -1;
            zip_stat_init(st);
            st->size = self->Size;
            st->comp_size = zip_uint64_t(self->Bytes.size());
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = self->Crc;
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->Error, AData, ALength);
        case ZIP_SOURCE_FREE:
            return 0; // the writer owns the state
        case ZIP_SOURCE_SUPPORTS:
            // The list ends with -1. Seeking is not offered, so an entry is read from front to
            // back after each open.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&self->Error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

namespace {

// The raw deflate stream of AData (no zlib header), as a zip entry holds it.
QByteArray DeflateRaw(const QByteArray& AData, int ALevel)
{
    z_stream z{};
    if (deflateInit2(&z, ALevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EMapZip(QStringLiteral("Zlib error"));
    struct TEnd
    {
        z_stream* Stream;
        ~TEnd() { deflateEnd(Stream); }
    } ender{&z};
    // deflateBound gives the worst case for these settings, so the whole stream fits; the surplus
    // is cut off at the end.
    QByteArray result(qsizetype(deflateBound(&z, uLong(AData.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.constData()));
    z.next_out = reinterpret_cast<Bytef*>(result.data());
    qint64 inLeft = AData.size();
    qint64 outLeft = result.size();
    int rc = Z_OK;
    while (rc == Z_OK)
    {
        RefillInSteps(z, inLeft, outLeft);
        // Z_FINISH may be passed only when the last step of input has been handed over. With 1.5
        // GiB the first refill leaves 0.5 GiB, so the call uses Z_NO_FLUSH; the second leaves none
        // and finishes. Empty data finishes at once and still gives a valid stream.
        rc = deflate(&z, inLeft > 0 ? Z_NO_FLUSH : Z_FINISH);
    }
    if (rc != Z_STREAM_END)
        throw EMapZip(QStringLiteral("Zlib error"));
    result.truncate(qsizetype(result.size() - outLeft - z.avail_out));
    return result;
}

} // namespace

void TMapZipWriter::Add(const QString& AName, const QByteArray& AData, int ALevel)
{
    auto entry = std::make_unique<TDeflated>();
    entry->Bytes = DeflateRaw(AData, ALevel);
    entry->Size = zip_uint64_t(AData.size());
    entry->Crc = zip_uint32_t(crc32_z(0, reinterpret_cast<const Bytef*>(AData.constData()), z_size_t(AData.size())));
    TDeflated* state = entry.get();
    // Stored before libzip gets the raw pointer, so the state outlives the zip source even if a
    // later step throws. The deque holds pointers, so growing it does not move the state.
    FData.push_back(std::move(entry));
    zip_source_t* source = zip_source_function(FZip, &TDeflated::Callback, state);
    if (!source)
        throw EMapZip(QString::fromUtf8(zip_strerror(FZip)));
    // On success the archive owns the source. There is no overwrite flag, so a name that was
    // already added fails and raises EMapZip.
    const zip_int64_t index = zip_file_add(FZip, AName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0)
    {
        zip_source_free(source);
        throw EMapZip(QString::fromUtf8(zip_strerror(FZip)));
    }
    // The method must equal the one the callback reports; otherwise libzip would unpack the data
    // and compress it again.
    if (zip_set_file_compression(FZip, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(ALevel)) < 0)
        throw EMapZip(QString::fromUtf8(zip_strerror(FZip)));
}

QByteArray TMapZipWriter::Finish()
{
    // Only now does libzip read the entries through their callbacks, so FData must stay intact
    // until this returns. Success also frees the archive, which is why FZip is cleared next.
    if (zip_close(FZip) < 0)
        throw EMapZip(QString::fromUtf8(zip_strerror(FZip))); // the destructor discards it
    FZip = nullptr;
    FData.clear();

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(FBuffer, &st) < 0 || zip_source_open(FBuffer) < 0)
        throw EMapZip(ZipErrorText(zip_source_error(FBuffer)));
    QByteArray result(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_source_read(FBuffer, result.data(), zip_uint64_t(result.size()));
    zip_source_close(FBuffer);
    // The buffer source holds everything in memory, so a single read must deliver it all; a
    // shorter count is treated as a failure.
    if (n != zip_int64_t(result.size()))
        throw EMapZip(ZipErrorText(zip_source_error(FBuffer)));
    return result;
}
