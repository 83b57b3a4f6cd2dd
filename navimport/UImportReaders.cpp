/*
 * Reads import files into text and supplies the parsing steps that the importers share. Bytes come
 * through TMaybeGzipFile, which inflates gzip data on the way, so ReadFileBytes and
 * ReadLimitedFile cap the expanded size, not the size on disk. DecodeText turns the bytes into a
 * QString, which ForEachTextLine and SplitFields cut into lines and fields. File errors are thrown
 * as EInOutError, whereas the parsing helpers answer with false or an empty text. The last
 * functions visit runway nodes in the database and work out magnetic variation for the current
 * day.
 */
#include "navimport/UImportReaders.h"

#include <QDate>
#include <algorithm>
#include <QStringDecoder>
#include <cmath>
#include <zlib.h>

#include "foundation/UAnsiCodePage.h"
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UWorldMagneticModel.h"
#include "navdb/UNavData.h"

// ---- TMaybeGzipFile ----

struct TMaybeGzipFile::TInflater
{
    // Zeroed before inflateInit2, which reads the allocator fields; null there selects zlib's own
    // allocator.
    z_stream Stream{};
    // Owns the compressed bytes that Stream.next_in points into, so it may be replaced only once
    // avail_in is 0.
    QByteArray Input;
    bool Ended = false;

    TInflater()
    {
        // Window bits 31: zlib with the gzip header and trailer.
        if (inflateInit2(&Stream, 31) != Z_OK)
            throw EInOutError(QStringLiteral("the gzip inflater cannot start"));
    }
    ~TInflater() { inflateEnd(&Stream); }
};

TMaybeGzipFile::TMaybeGzipFile(const QString& AFileName) : FFile(AFileName)
{
    if (!FFile.open(QIODevice::ReadOnly))
        throw EInOutError(FFile.errorString());
    // Peeking leaves the position at 0, so the inflater still gets the gzip header and a plain
    // file loses nothing. A file shorter than two bytes counts as plain.
    char magic[2];
    // The casts matter where char is signed: 0x8B would otherwise be negative and the comparison
    // would fail.
    if (FFile.peek(magic, 2) == 2 && quint8(magic[0]) == 0x1F && quint8(magic[1]) == 0x8B) {
        FGzip = true;
        FInflater = std::make_unique<TInflater>();
    }
}

// Defined here, where TInflater is complete, because unique_ptr needs the full type to delete it.
TMaybeGzipFile::~TMaybeGzipFile() = default;

qint64 TMaybeGzipFile::FilePosition() const
{
    // For gzip this counts compressed bytes taken from disk, the same unit as FileSize, and not
    // the bytes that Read has returned.
    return FFile.pos();
}

qint64 TMaybeGzipFile::FileSize() const
{
    return FFile.size();
}

QByteArray TMaybeGzipFile::Read(qint64 AMax)
{
    if (AMax <= 0)
        return {};
    if (!FGzip) {
        QByteArray bytes = FFile.read(AMax);
        // An empty result can mean the end or a failure; only the error state tells them apart.
        if (bytes.isEmpty() && FFile.error() != QFileDevice::NoError)
            throw EInOutError(FFile.errorString());
        return bytes;
    }
    TInflater& z = *FInflater;
    QByteArray out(AMax, Qt::Uninitialized);
    qint64 produced = 0;
    while (produced < AMax && !z.Ended) {
        // Input is refilled only when used up; what is left of it serves the next call of Read.
        if (z.Stream.avail_in == 0) {
            z.Input = FFile.read(FileChunkBytes);
            if (z.Input.isEmpty()) {
                if (FFile.error() != QFileDevice::NoError)
                    throw EInOutError(FFile.errorString());
                // A file cut short must fail here; returning the bytes so far would pass it off as
                // complete.
                throw EInOutError(QStringLiteral("the gzip data end before their end mark"));
            }
            z.Stream.next_in = reinterpret_cast<Bytef*>(z.Input.data());
            z.Stream.avail_in = uInt(z.Input.size());
        }
        z.Stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.Stream.avail_out = uInt(AMax - produced);
        const int rc = inflate(&z.Stream, Z_NO_FLUSH);
        // Taken from the room left: with AMax 100 and avail_out 30, 70 bytes are produced and the
        // next round writes from offset 70.
        produced = AMax - z.Stream.avail_out;
        if (rc == Z_STREAM_END) {
            // Concatenated gzip members read on as one stream, as gzip does.
            if (z.Stream.avail_in == 0 && FFile.atEnd())
                z.Ended = true;
            else if (inflateReset(&z.Stream) != Z_OK)
                throw EInOutError(QStringLiteral("the gzip data are corrupt"));
        } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
            // Z_BUF_ERROR is let through because it only says that no progress was possible for
            // now; the loop then supplies more input or stops at a full buffer.
            throw EInOutError(QStringLiteral("the gzip data are corrupt (%1)")
                                  .arg(QString::fromLatin1(z.Stream.msg ? z.Stream.msg : "error")));
        }
    }
    out.truncate(produced);
    return out;
}

// ---- whole files ----

QByteArray ReadFileBytes(const QString& AFileName, qint64 ALimit, qint64 ACap)
{
    // A positive ALimit reads just the head, and a longer file is no error. Otherwise the whole
    // file is read, and exceeding ACap throws.
    TMaybeGzipFile file(AFileName);
    QByteArray result;
    for (;;) {
        // With ALimit 256 and 256 bytes already read, this gives 0 and ends the loop; a shorter
        // chunk makes it ask for the remainder.
        const qint64 want = ALimit > 0 ? std::min(FileChunkBytes, ALimit - result.size()) : FileChunkBytes;
        if (want <= 0)
            break;
        const QByteArray chunk = file.Read(want);
        if (chunk.isEmpty())
            break;
        // Tested before the chunk is appended, so a small gzip file that expands enormously is
        // stopped near the cap.
        if (ALimit <= 0 && result.size() + chunk.size() > ACap)
            throw EInOutError(ACap == MaxWholeFileBytes
                                  ? QStringLiteral("it is larger than 1 GiB")
                                  : FormatInv(u"it is larger than %d bytes", {ACap}));
        result += chunk;
    }
    return result;
}

namespace {

// Lines are counted by the more frequent of CR and LF, so CR LF counts once.
struct TLineCount
{
    qint64 CR = 0;
    qint64 LF = 0;

    void Add(const char* AData, qsizetype ACount)
    {
        CR += std::count(AData, AData + ACount, '\r');
        LF += std::count(AData, AData + ACount, '\n');
    }
    // Three lines ending in CR LF give CR 3 and LF 3, hence 3. The separate totals also stay right
    // when a chunk ends between CR and LF. A last line without an end mark is not counted.
    qint64 Lines() const { return std::max(CR, LF); }
};

QString MiBText(qint64 ABytes)
{
    // Shifting by 20 divides by 1048576 and rounds down.
    return FormatInv(u"%d MiB", {ABytes >> 20});
}

[[noreturn]] void RaiseTooLarge(const TTextLimits& ALimits)
{
    throw EInOutError(QStringLiteral("it is larger than ") + MiBText(ALimits.MaxBytes) +
                      QStringLiteral(", far more than any real file of its kind"));
}

[[noreturn]] void RaiseTooManyLines(const TTextLimits& ALimits)
{
    throw EInOutError(
        FormatInv(u"it has more than %d lines, far more than any real file of its kind", {ALimits.MaxLines}));
}

} // namespace

// For bytes already in memory; ReadLimitedFile applies the same limits while reading.
void CheckTextLimits(const QByteArray& ABytes, const TTextLimits& ALimits)
{
    if (ABytes.size() > ALimits.MaxBytes)
        RaiseTooLarge(ALimits);
    TLineCount count;
    count.Add(ABytes.constData(), ABytes.size());
    if (count.Lines() > ALimits.MaxLines)
        RaiseTooManyLines(ALimits);
}

QByteArray ReadLimitedFile(const QString& AFileName, const TTextLimits& ALimits)
{
    TMaybeGzipFile file(AFileName);
    QByteArray result;
    TLineCount count;
    for (;;) {
        const QByteArray chunk = file.Read(FileChunkBytes);
        if (chunk.isEmpty())
            break;
        // Both limits are tested chunk by chunk, so an oversized file is given up early instead of
        // being read to its end.
        if (result.size() + chunk.size() > ALimits.MaxBytes)
            RaiseTooLarge(ALimits);
        count.Add(chunk.constData(), chunk.size());
        if (count.Lines() > ALimits.MaxLines)
            RaiseTooManyLines(ALimits);
        result += chunk;
    }
    return result;
}

// AOnLine gets a zero-based index and the line without its end, and stops the walk by returning
// false. The view points into AText, so a caller that keeps the line must copy it, as TextLines
// does. "a", CR LF, LF, "b" gives "a", an empty line and "b".
void ForEachTextLine(const QString& AText, const std::function<bool(qsizetype, QStringView)>& AOnLine)
{
    const QStringView text(AText);
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype index = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        if (!AOnLine(index++, text.mid(start, i - start)))
            return;
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Only a last line without an end mark is left here; text that closes with one yields no extra
    // empty line.
    if (start < n)
        AOnLine(index, text.mid(start));
}

QString DecodeText(const QByteArray& ABytes)
{
    if (ABytes.isEmpty())
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(ABytes);
    // One invalid sequence sends the whole text to the ANSI code page; the two decodings are not
    // mixed.
    if (utf8.hasError() || text.isEmpty())
        text = AnsiToString(ABytes);
    // A byte order mark left in place would defeat tests on the first characters, such as the one
    // for EFF_DATE.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString ReadTextFile(const QString& AFileName, qint64 ALimit)
{
    return DecodeText(ReadFileBytes(AFileName, ALimit));
}

QStringList TextLines(const QString& AText)
{
    QStringList lines;
    ForEachTextLine(AText, [&](qsizetype, QStringView ALine) {
        lines.append(ALine.toString());
        return true;
    });
    return lines;
}

// ---- lines ----

namespace {

inline bool IsBlankOrTab(QChar C)
{
    return C == u' ' || C == u'\t';
}

} // namespace

// A run of blanks and tabs is one separator, so no field is ever empty.
QStringList SplitFields(QStringView ALine)
{
    QStringList fields;
    const qsizetype n = ALine.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && IsBlankOrTab(ALine[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !IsBlankOrTab(ALine[i]))
            ++i;
        if (i > start)
            fields.append(ALine.mid(start, i - start).toString());
    }
    return fields;
}

// With N = 2, "3 47.5 BIG  LAKE" gives "BIG  LAKE", its inner blanks kept. A line with no more
// than N fields gives an empty text.
QString RestAfterFields(QStringView ALine, int N)
{
    qsizetype i = 0;
    const qsizetype n = ALine.size();
    for (int f = 0; f < N; ++f) {
        while (i < n && IsBlankOrTab(ALine[i]))
            ++i;
        while (i < n && !IsBlankOrTab(ALine[i]))
            ++i;
    }
    return ALine.mid(i).trimmed().toString();
}

// ---- numbers ----

bool TryParseNumber(QStringView AText, double& AValue)
{
    if (AText.isEmpty() || AText.front().isSpace() || AText.back().isSpace())
        return false;
    double value = 0;
    // Infinities and NaN are refused as well; AValue keeps its old value on failure.
    if (!TryStrToFloatInv(AText, value) || !std::isfinite(value))
        return false;
    AValue = value;
    return true;
}

bool TryParseNumberText(QStringView AText, double& AValue)
{
    QString text = AText.trimmed().toString();
    // Accepts a decimal comma: "47,5" is 47.5. A comma is not taken as a thousands separator, so
    // "1,234" is 1.234.
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0)
        text[comma] = u'.';
    return TryParseNumber(text, AValue);
}

bool IsValidLatLon(double ALatitude, double ALongitude)
{
    // The limits themselves are valid, and NaN fails both comparisons.
    return std::abs(ALatitude) <= 90 && std::abs(ALongitude) <= 180;
}

double AngleDiff(double A, double B)
{
    // In constant time: a damaged database may hold a longitude of 1e300,
    // which no loop of 360s brings home.
    double d = std::remainder(A - B, 360.0);
    // Folds -180 onto 180, so the result lies above -180 and up to 180: 350 and 10 give -20, 0 and
    // 180 give 180.
    if (d <= -180)
        d += 360;
    return d;
}

// ---- designators and names ----

QString PadRunwayNumber(QStringView AText)
{
    QString text = UpperAscii(AText.trimmed());
    // "9L" becomes "09L" and "9" becomes "09"; "27" and "N" stay.
    if (!text.isEmpty() && text[0].isDigit() && (text.size() < 2 || !text[1].isDigit()))
        text.prepend(u'0');
    return text;
}

QString StripLeadingZeros(QStringView AText)
{
    QString text = UpperAscii(AText.trimmed());
    qsizetype skip = 0;
    // Stops before the last digit of a run: "007" gives "7", "000" gives "0", and "0L" stays.
    while (text.size() - skip > 1 && text[skip] == u'0' && text[skip + 1].isDigit())
        ++skip;
    return text.mid(skip);
}

QString LastWord(QStringView AText)
{
    const QString text = UpperAscii(AText.trimmed());
    return text.mid(text.lastIndexOf(u' ') + 1);
}

QString StripNavaidKind(QStringView AName)
{
    static const char* const kinds[] = {"VOR", "VORTAC",  "VOR-DME", "VOR/DME", "VOT", "TACAN",
                                        "DME", "NDB",     "NDB-DME", "NDB/DME", "LOM", "LMM"};
    const QStringView name = AName.trimmed();
    // Only one closing word is dropped, and a name of a single word stays even if it is a kind:
    // "ALPHA VOR" gives "ALPHA", "VOR" stays "VOR".
    const qsizetype blank = name.lastIndexOf(u' ');
    if (blank < 0)
        return name.toString();
    const QStringView last = name.mid(blank + 1);
    for (const char* kind : kinds)
        if (SameTextAscii(last, QLatin1String(kind)))
            return name.left(blank).trimmed().toString();
    return name.toString();
}

QString TacanChannel(double AFrequencyMHz)
{
    // llround has no defined result for NaN or values too large for its type, so these are turned
    // away first.
    if (!std::isfinite(AFrequencyMHz) || std::abs(AFrequencyMHz) > 1e6)
        return {};
    // Works in hundredths of a MHz, rounded to absorb binary fractions. 112.25 gives 11225: last
    // digit 5, m 1122, channel 59Y. 112.30 gives m 1123 and channel 70X, as the numbering jumps by
    // ten there.
    const qint64 f = std::llround(AFrequencyMHz * 100);
    const qint64 last = f % 10;
    if (last != 0 && last != 5)
        return {};
    const qint64 m = f / 10;
    qint64 channel = 0;
    if (m >= 1080 && m <= 1122)
        channel = m - 1063;
    else if (m >= 1123 && m <= 1179)
        channel = m - 1053;
    else
        return {};
    return QString::number(channel) + (last == 0 ? u'X' : u'Y');
}

// ---- record nodes ----

bool IsRunwayNode(const INodePtr& ANode)
{
    if (!ANode)
        return false;
    const QString name = ANode->GetNodeName();
    return SameTextAscii(name, QLatin1String("Runway")) || SameTextAscii(name, QLatin1String("RWY"));
}

bool ReadNodeLatLonText(const INodePtr& ANode, TLatLon& APos)
{
    double lat = 0;
    double lon = 0;
    // APos is set only when both values parse. Their range is not tested here; IsValidLatLon does
    // that.
    if (!TryParseNumberText(ANode->GetAttr(u"Lat"), lat) || !TryParseNumberText(ANode->GetAttr(u"Lon"), lon))
        return false;
    APos = MakeLatLon(lat, lon);
    return true;
}

// Runways are found in two places: the database's own runway list, and directly below an airport,
// where other children are passed over.
void ForEachRunwayNode(const TNavData& ANavData, const std::function<void(const INodePtr&)>& AVisit)
{
    const INodeCollectionPtr runways = ANavData.DB_Runways->GetNodeList();
    for (int i = 0; i < runways->GetCount(); ++i)
        AVisit(runways->GetItem(i));
    const INodeCollectionPtr airports = ANavData.DB_Airports->GetNodeList();
    for (int a = 0; a < airports->GetCount(); ++a) {
        const INodeCollectionPtr children = airports->GetItem(a)->GetNodeList();
        for (int c = 0; c < children->GetCount(); ++c)
            if (IsRunwayNode(children->GetItem(c)))
                AVisit(children->GetItem(c));
    }
}

int CompareNodesByID(const INodePtr& A, const INodePtr& B)
{
    return CompareNodeIDs(A, B);
}

// ---- magnetic variation ----

TDateTime MagneticDate()
{
    // Midnight drops the time of day, so positions worked out on one day use the same date.
    return DateTimeFromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

double MagneticVariationAt(const TLatLon& APos)
{
    return MagneticDeclination(APos.Latitude, APos.Longitude, DecimalYear(MagneticDate()), 0);
}

QString MagneticModelText()
{
    const TDateTime date = MagneticDate();
    QString text = FormatInv(u"the World Magnetic Model (%s) for %s",
                             {QString::fromLatin1(WMMModelName),
                              QDateTimeFromDateTime(date).date().toString(u"yyyy-MM-dd")});
    // From five years past the model's epoch, the text carries a warning; the variation is still
    // computed.
    if (DecimalYear(date) >= WMMEpoch + 5)
        text += FormatInv(u" (the model is made for %.0f to %.0f: its variations are less exact after)",
                          {WMMEpoch, WMMEpoch + 5});
    return text;
}
