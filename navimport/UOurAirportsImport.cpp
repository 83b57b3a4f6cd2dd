// The run of an OurAirports import: reading the tables and X-Plane's apt.dat,
// which is streamed in blocks because the world's airports make it large.
#include "navimport/UOurAirportsImport.h"

#include <QFileInfo>
#include <cmath>
#include <cstring>

#include "foundation/UAnsiCodePage.h"
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "navimport/UImportReaders.h"

namespace {

// Reads the OurAirports tables into FTables and X-Plane's apt.dat into FApt and FAptElevations,
// for the storing methods to use later. Import goes through the picked files once but holds
// apt.dat back until the loop is over, since it is read only when both airports.csv and
// runways.csv were. StoreOurAirports comes last, under the same condition and only if nothing was
// canceled; navaids.csv waits for the separate call of StoreNavaidsRead. A table that fails leaves
// Present false, and that flag decides the later steps. These names stand in the order of
// TOurAirportsTable, because their index serves as the enum's value.
const char* const TableNames[] = {"airports.csv", "runways.csv", "navaids.csv", "countries.csv"};
// The widths and displaced thresholds of apt.dat are multiplied by this, because TAptRunway keeps
// feet: 45 becomes 147.6.
constexpr double FeetPerMetre = 3.280839895013123;
// apt.dat's lines are some hundred bytes at most; a longer one (a damaged or
// crafted file without line ends) is dropped rather than held.
constexpr qsizetype MaxAptLineBytes = 65536;

QString BaseName(const QString& APath)
{
    return QFileInfo(APath).fileName();
}

// The row codes of apt.dat that are read: airport, seaplane base and
// heliport headers, and land runways.
bool IsWantedAptRow(const char* ALine, qsizetype ALength)
{
    // The shortest row code and the blank after it take two bytes already, so such a row holds no
    // value.
    if (ALength <= 2)
        return false;
    // The code must end at a blank or tab, or "1" would also match rows that start with 16, 17 or
    // 100. The length is tested first, because ALine may point into a block and ALine[n] must lie
    // within the row.
    auto startsWith = [&](const char* ACode) {
        const qsizetype n = qsizetype(std::strlen(ACode));
        return ALength > n && std::memcmp(ALine, ACode, size_t(n)) == 0 && (ALine[n] == ' ' || ALine[n] == '\t');
    };
    return startsWith("1") || startsWith("16") || startsWith("17") || startsWith("100");
}

} // namespace

// The order of the names is the order of the cells in each row, and the storing code reaches the
// cells by number. In the runway table the six columns of the second end repeat those of the
// first, from ident at 3 and at 9, so that one reader serves both ends. A column put in anywhere
// but at the end of a list shifts the cell numbers behind it. A table without a list of its own
// gets the empty one.
const QStringList& OurAirportsColumns(TOurAirportsTable ATable)
{
    static const QStringList airports = {"ident",         "type",        "name",         "latitude_deg",
                                         "longitude_deg", "iso_country", "municipality", "icao_code"};
    static const QStringList runways = {"airport_ident",      "length_ft",        "closed",
                                        "le_ident",           "le_latitude_deg",  "le_longitude_deg",
                                        "le_elevation_ft",    "le_heading_degT",  "le_displaced_threshold_ft",
                                        "he_ident",           "he_latitude_deg",  "he_longitude_deg",
                                        "he_elevation_ft",    "he_heading_degT",  "he_displaced_threshold_ft",
                                        "width_ft"};
    static const QStringList navaids = {"ident",         "name",         "type",         "frequency_khz",
                                        "latitude_deg",  "longitude_deg", "magnetic_variation_deg",
                                        "usageType",     "power",        "dme_channel",  "elevation_ft"};
    static const QStringList none;
    switch (ATable) {
    case oatAirports:
        return airports;
    case oatRunways:
        return runways;
    case oatNavaids:
        return navaids;
    default:
        return none;
    }
}

TOurAirportsImport::TOurAirportsImport(TNavData& ANavData, const INodePtr& AMessages,
                                       const IProgressIndicatorPtr& AProgress)
    : TImportBase(ANavData, AMessages, AProgress, QStringLiteral("Import of OurAirports' data: "))
{
}

TOurAirportsImport::~TOurAirportsImport() = default;

void TOurAirportsImport::Import(const std::vector<TNavDataFile>& AFiles)
{
    const QString canceledError = QStringLiteral("The import of OurAirports' files was canceled: nothing of them was imported.");
    try {
        // Points into AFiles, which outlives the loop. The file is only remembered here because
        // the tables it depends on may come after it in the list; of several such files the first
        // is taken.
        const TNavDataFile* aptDat = nullptr;
        const int n = int(AFiles.size());
        for (int i = 0; i < n; ++i) {
            const TNavDataFile& file = AFiles[size_t(i)];
            FProgress->UpdateStep(i + 1, n, QStringLiteral("Reading ") + BaseName(file.FileName));
            if (file.Kind == nfkXPlaneAirports) {
                if (!aptDat)
                    aptDat = &file;
                else
                    AddInfo(FormatInv(u"%s is not read: %s is read already",
                                      {BaseName(file.FileName), BaseName(aptDat->FileName)}));
                continue;
            }
            ReadOurAirportsTable(file.FileName);
            // A cancel takes effect between files: the table in hand is read to its end, the ones
            // after it are not begun.
            if (FProgress->GetCanceled()) {
                FCanceled = true;
                break;
            }
        }
        const bool airports = FTables[oatAirports].Present;
        const bool runways = FTables[oatRunways].Present;
        if (!FCanceled && airports != runways)
            AddError(QStringLiteral("OurAirports' airports are not imported: airports.csv and runways.csv go "
                                    "together (the runways take the place of the database's with the airports)"));
        if (!FCanceled && aptDat) {
            if (airports && runways)
                ReadAptDat(*aptDat);
            else
                AddError(BaseName(aptDat->FileName) +
                         QStringLiteral(" is not imported: X-Plane's apt.dat gives the ends ") +
                         QStringLiteral("of the runways that OurAirports' runways.csv names but does not place, "
                                        "and is read ") +
                         QStringLiteral("with OurAirports' airports.csv and runways.csv only"));
        }
        // An apt.dat that cannot be read does not stop the storing, as ReadAptDat reports the
        // error itself and leaves FApt empty. A cancel during its reading does, through FCanceled.
        if (!FCanceled && airports && runways)
            StoreOurAirports();
    } catch (...) {
        // The import is closed on this way out too, before the exception goes on to the caller.
        CloseImport(canceledError);
        throw;
    }
    CloseImport(canceledError);
}

void TOurAirportsImport::StoreNavaidsRead()
{
    try {
        if (FTables[oatNavaids].Present)
            StoreOurNavaids();
    } catch (...) {
        // The flush is needed on both ways out, since the storing may have logged through
        // LogLimited before it threw.
        FlushLogLimits();
        throw;
    }
    FlushLogLimits();
}

void TOurAirportsImport::ReadOurAirportsTable(const QString& AFileName)
{
    const QString name = BaseName(AFileName);
    // The whole file name must match, apart from case; a file of another name is passed over
    // without a message.
    int table = -1;
    for (int t = 0; t < 4; ++t)
        if (name.compare(QLatin1String(TableNames[t]), Qt::CaseInsensitive) == 0)
            table = t;
    if (table < 0)
        return;
    const QString tableName = QLatin1String(TableNames[table]);
    if (table == oatCountries) {
        AddInfo(QStringLiteral("countries.csv is not needed: the database keeps an airport's country by its code"));
        return;
    }
    TFAATable& t = FTables[size_t(table)];
    // The first file of a name wins. Present is set only after a successful parse, so a file that
    // failed leaves the place free for a later one.
    if (t.Present) {
        AddInfo(FormatInv(u"%s is read from %s already, not again", {tableName, t.Source}));
        return;
    }
    FProgress->UpdateProgress(0, QStringLiteral("Reading ") + tableName);
    // Parsed into a local first, so that an error or a missing column leaves the table untouched.
    TCSVRows rows;
    QString missing;
    try {
        missing = ParseCSV(DecodeText(ReadLimitedFile(AFileName, CSVTableLimits)), OurAirportsColumns(TOurAirportsTable(table)), rows);
    } catch (const Exception& e) {
        AddError(name + QStringLiteral(" cannot be read: ") + e.Message());
        Log(FLogPrefix + AFileName + QStringLiteral(" cannot be read: ") + e.Message());
        return;
    }
    if (!missing.isEmpty()) {
        AddError(FormatInv(u"%s is not imported: its first line does not name the columns %s", {name, missing}));
        return;
    }
    t.Present = true;
    t.Source = AFileName;
    t.Rows = std::move(rows);
    Log(FormatInv(u"%s%s: %d rows read", {FLogPrefix, AFileName, qint64(t.Rows.size())}));
}

void TOurAirportsImport::ReadAptDat(const TNavDataFile& AFile)
{
    FProgress->UpdateProgress(0, QStringLiteral("Reading ") + BaseName(AFile.FileName));
    int runways = 0, airports = 0, leftOut = 0, overLongLines = 0;
    try {
        TMaybeGzipFile file(AFile.FileName);
        // At least 1, because the progress below divides by it.
        const qint64 size = file.FileSize() < 2 ? 1 : file.FileSize();
        QByteArray carry; // the start of a line that runs over the end of a block
        bool overLong = false; // within a line past MaxAptLineBytes, which is dropped
        // The code of the last airport header, to which the runway rows after it belong. It lives
        // outside the block loop because an airport's rows may run over several blocks.
        QString current;
        for (;;) {
            const QByteArray block = file.Read(FileChunkBytes);
            if (block.isEmpty())
                break;
            const char* data = block.constData();
            const qsizetype n = block.size();
            qsizetype start = 0;
            for (;;) {
                // When the line feed was the block's last byte, start equals n, the search covers
                // no bytes and the loop ends.
                const void* lf = std::memchr(data + start, '\n', size_t(n - start));
                if (!lf)
                    break;
                const qsizetype end = static_cast<const char*>(lf) - data;
                // This line feed ends a line that is too long, either marked so in an earlier
                // block or found so now: a carry of 60000 bytes and 6000 more pass 65536. It is
                // counted once, here, and the next line starts afresh.
                if (overLong || carry.size() + (end - start) > MaxAptLineBytes) {
                    ++overLongLines;
                    overLong = false;
                    carry.clear();
                } else if (!carry.isEmpty()) {
                    carry.append(data + start, end - start);
                    ReadAptLine(carry.constData(), carry.size(), current, airports, runways, leftOut);
                    carry.clear();
                } else {
                    // A line that lies wholly within the block is read in place, without a copy.
                    ReadAptLine(data + start, end - start, current, airports, runways, leftOut);
                }
                start = end + 1;
            }
            // Checked before the append, so that carry never grows past MaxAptLineBytes however
            // long the line is. Once marked, the rest of the line is ignored block by block until
            // its line feed comes.
            if (!overLong && carry.size() + (n - start) > MaxAptLineBytes) {
                overLong = true;
                carry.clear();
            }
            if (!overLong)
                carry.append(data + start, n - start);
            FProgress->UpdateProgress(double(file.FilePosition()) * 100 / double(size), QString());
            if (FProgress->GetCanceled()) {
                // FApt may be filled in part here; Import sees FCanceled and does not store.
                FCanceled = true;
                return;
            }
        }
        // The last line may lack its line feed, so it is read, or counted as too long, after the
        // loop.
        if (overLong)
            ++overLongLines;
        else if (!carry.isEmpty())
            ReadAptLine(carry.constData(), carry.size(), current, airports, runways, leftOut);
    } catch (const Exception& e) {
        AddError(BaseName(AFile.FileName) + QStringLiteral(" cannot be read: ") + e.Message());
        Log(FLogPrefix + AFile.FileName + QStringLiteral(" cannot be read: ") + e.Message());
        // Half a file is not used: an empty FApt makes StoreOurAirports work as if no apt.dat had
        // been picked.
        FApt.clear();
        return;
    }
    AddInfo(FormatInv(u"X-Plane's apt.dat: %d land runways of %d airports read, for the ends of the runways that "
                      u"OurAirports does not place",
                      {runways, airports}));
    if (leftOut > 0)
        AddInfo(FormatInv(u"  %d runways left out: a position or displaced threshold that is not a number", {leftOut}));
    if (overLongLines > 0)
        AddInfo(FormatInv(u"  %d lines left out: they are longer than %d bytes, far longer than any line of apt.dat",
                          {overLongLines, MaxAptLineBytes}));
}

void TOurAirportsImport::ReadAptLine(const char* ALine, qsizetype ALength, QString& ACurrent, int& AAirports,
                                     int& ARunways, int& ALeftOut)
{
    if (!IsWantedAptRow(ALine, ALength))
        return;
    const QStringList f = SplitFields(AnsiToString(ALine, ALength));
    if (f[0] != QLatin1String("100")) {
        // Cleared before the length is checked, so that the runways after a header without a code
        // are dropped rather than given to the airport before it.
        ACurrent.clear();
        if (f.size() > 4) {
            ACurrent = f[4].toUpper();
            ++AAirports;
            double elevation = 0;
            // Without a usable number the airport simply has no entry, and its runway ends get no
            // elevation from apt.dat.
            if (TryParseNumber(f[1], elevation) && std::abs(elevation) <= MaxFeet)
                FAptElevations.insert(ACurrent, elevation);
        }
        return;
    }
    // The last field used is number 20, the second end's displaced threshold, so 21 fields are
    // needed. Runways without a current airport are dropped uncounted.
    if (ACurrent.isEmpty() || f.size() <= 20)
        return;
    TAptRunway runway;
    for (int e = 0; e < 2; ++e) {
        // Each end takes nine fields, so the designators stand at 8 and 17, each followed by
        // latitude, longitude and displaced threshold: 9 to 11 and 18 to 20.
        const int at = 8 + 9 * e;
        double lat = 0, lon = 0, disp = 0;
        if (!TryParseNumber(f[at + 1], lat) || !TryParseNumber(f[at + 2], lon) || !IsValidLatLon(lat, lon) ||
            !TryParseNumber(f[at + 3], disp)) {
            // One bad end drops the whole runway, counted once, because a runway is only stored
            // with both ends.
            ++ALeftOut;
            return;
        }
        runway.Des[e] = f[at].toUpper();
        runway.Pos[e] = MakeLatLon(lat, lon);
        // A threshold beyond MaxFeet is taken as not given.
        runway.DispFt[e] = std::abs(disp * FeetPerMetre) <= MaxFeet ? disp * FeetPerMetre : 0;
    }
    double width = 0;
    if (TryParseNumber(f[1], width) && width > 0 && width * FeetPerMetre <= MaxFeet)
        runway.WidthFt = width * FeetPerMetre;
    // The position in this list identifies the runway while the airports are stored, so the list
    // must not be reordered between reading and storing.
    FApt[ACurrent].push_back(std::move(runway));
    ++ARunways;
}
