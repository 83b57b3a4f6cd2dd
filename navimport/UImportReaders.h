#pragma once
// What every importer of navigation data shares: reading a file that may be
// gzip-compressed, deciding its text encoding, splitting blank-separated
// lines, numbers in the invariant form, runway designators and navaid names,
// the TACAN channel of a VOR frequency and the magnetic variation of today.
// None of them keeps state.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>

#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "foundation/UDateTime.h"
#include "foundation/UStrUtils.h"

class TNavData;

// ---- reading files ----

// A whole-file read stops here: a small gzip file could otherwise inflate
// into all of the machine's memory.
inline constexpr qint64 MaxWholeFileBytes = qint64(1) << 30;
inline constexpr qint64 FileChunkBytes = 65536;

// Reads a file as it is, or inflated when its first two bytes are the gzip
// magic 0x1F 0x8B (whatever its name says). Others may read the file while
// it is open. Raises EInOutError when the file cannot be opened and when the
// gzip stream is corrupt.
class TMaybeGzipFile
{
public:
    explicit TMaybeGzipFile(const QString& AFileName);
    ~TMaybeGzipFile();
    TMaybeGzipFile(const TMaybeGzipFile&) = delete;
    TMaybeGzipFile& operator=(const TMaybeGzipFile&) = delete;

    bool IsGzip() const { return FGzip; }
    // Up to AMax further (inflated) bytes; empty at the end.
    QByteArray Read(qint64 AMax);
    // The position in the file itself (compressed bytes for a gzip file) and
    // the file's size: what progress is measured in.
    qint64 FilePosition() const;
    qint64 FileSize() const;

private:
    struct TInflater;
    QFile FFile;
    bool FGzip = false;
    std::unique_ptr<TInflater> FInflater;
};

// The file's (inflated) bytes, read in chunks of 64 KiB. A limit above 0
// returns at most that many bytes; a limit of 0 or below reads the whole
// file, which raises EInOutError "it is larger than 1 GiB" once the content
// passes ACap bytes.
QByteArray ReadFileBytes(const QString& AFileName, qint64 ALimit, qint64 ACap = MaxWholeFileBytes);
// What a whole-file read of an import table may hold: caps near the real
// files' sizes, checked as the bytes come and before anything is made of
// them (a small gzip file inflates a thousandfold, and a row of cells costs
// far more than its bytes).
struct TTextLimits
{
    qint64 MaxBytes; // inflated
    qint64 MaxLines;
};
// OurAirports' and the FAA's CSV tables: the largest real one, airports.csv,
// is some 12 MB in 85,000 rows.
inline constexpr TTextLimits CSVTableLimits{qint64(128) << 20, 500000};
// X-Plane's nav.dat, fix.dat and awy.dat: the world's earth_fix.dat is some
// 10 MB in 300,000 lines.
inline constexpr TTextLimits XPlaneFileLimits{qint64(256) << 20, 4000000};
// Raises EInOutError with a sentence on what the text passes.
void CheckTextLimits(const QByteArray& ABytes, const TTextLimits& ALimits);
// The file's (inflated) bytes, refused (EInOutError) as soon as they pass
// ALimits.
QByteArray ReadLimitedFile(const QString& AFileName, const TTextLimits& ALimits);
// Calls AOnLine with every line of AText (ended by CR, LF or CR LF) and its
// index, without making a list of them.
void ForEachTextLine(const QString& AText, const std::function<bool(qsizetype, QStringView)>& AOnLine);
// Valid UTF-8 is decoded as UTF-8, anything else as Windows-1252 as a whole;
// a leading byte-order mark is removed.
QString DecodeText(const QByteArray& ABytes);
// ReadFileBytes followed by DecodeText.
QString ReadTextFile(const QString& AFileName, qint64 ALimit);
// The lines of a text, ended by CR, LF or CR LF.
QStringList TextLines(const QString& AText);

// ---- lines ----

// The line cut at blanks and tabs, empty items dropped.
QStringList SplitFields(QStringView ALine);
// The rest of the line after N fields, trimmed (N <= 0: the trimmed line).
QString RestAfterFields(QStringView ALine, int N);

// ---- numbers ----

// An invariant decimal number, nothing around it; NaN and infinities fail.
bool TryParseNumber(QStringView AText, double& AValue);
// Trimmed, and the first comma taken as the decimal point, then TryParseNumber.
bool TryParseNumberText(QStringView AText, double& AValue);
// True when |latitude| <= 90 and |longitude| <= 180.
bool IsValidLatLon(double ALatitude, double ALongitude);
// A - B brought into (-180, 180].
double AngleDiff(double A, double B);

// ---- designators and names ----

// Trimmed, upper case, a "0" before a single leading digit: 9L -> 09L.
QString PadRunwayNumber(QStringView AText);
// Trimmed, upper case, leading zeros before a digit removed: 09L -> 9L.
QString StripLeadingZeros(QStringView AText);
// The last blank-separated word, trimmed and upper case.
QString LastWord(QStringView AText);
// The name without a trailing navaid kind word (VORTAC, NDB, DME...).
QString StripNavaidKind(QStringView AName);
// The TACAN channel paired with a VHF frequency in MHz ("17X"), or empty.
QString TacanChannel(double AFrequencyMHz);

// ---- record nodes ----

// A runway-end element: "Runway" or "RWY", ignoring case.
bool IsRunwayNode(const INodePtr& ANode);
// The node's "Lat" and "Lon" through TryParseNumberText; no range check.
bool ReadNodeLatLonText(const INodePtr& ANode, TLatLon& APos);
// Every node of the database's runway list, then every runway child of its
// airports (mostly the same nodes again).
void ForEachRunwayNode(const TNavData& ANavData, const std::function<void(const INodePtr&)>& AVisit);
// The ordinal comparison of the nodes' "ID", by which record lists are sorted.
int CompareNodesByID(const INodePtr& A, const INodePtr& B);

// ---- magnetic variation ----

// Today's local date without its time: the date of every variation.
TDateTime MagneticDate();
// The declination at the position at height 0 for MagneticDate, east positive.
double MagneticVariationAt(const TLatLon& APos);
// The model's source note for the reports.
QString MagneticModelText();
