// The frame of the FAA import: the tables, the intake of zip files and loose
// tables, the group checks and the order of the steps.
#include "navimport/UFAAImport.h"

#include <QFileInfo>

#include "foundation/CorZip.h"
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "navimport/UImportReaders.h"
#include "navimport/UOurAirportsImport.h"

// The position in this array is the table's number everywhere: TableOfName returns it, and it
// indexes FAAColumns and FTables. A new table must take the same place in all of them.
const char* const FAATableNames[FAATableCount] = {
    "APT_BASE.csv", "APT_RWY.csv",  "APT_RWY_END.csv", "ILS_BASE.csv", "ILS_GS.csv",
    "NAV_BASE.csv", "FIX_BASE.csv", "AWY_SEG_ALT.csv", "ILS_MKR.csv",  "ILS_DME.csv"};

const QStringList& FAAColumns(int ATable)
{
    // EFF_DATE stands first in each table because AddDateLine takes cell 0 as the date, whichever
    // table it picks. The code reads cells by number, so a name moved or inserted here shifts the
    // cells behind it.
    static const QStringList columns[FAATableCount] = {
        {"EFF_DATE", "SITE_NO", "SITE_TYPE_CODE", "STATE_CODE", "COUNTRY_CODE", "ARPT_STATUS", "ICAO_ID",
         "ARPT_NAME", "CITY", "LAT_DECIMAL", "LONG_DECIMAL", "MAG_VARN", "MAG_HEMIS", "FACILITY_USE_CODE",
         "ARPT_ID"},
        {"EFF_DATE", "SITE_NO", "RWY_ID", "RWY_LEN", "RWY_WIDTH"},
        {"EFF_DATE", "SITE_NO", "RWY_ID", "RWY_END_ID", "TRUE_ALIGNMENT", "LAT_DECIMAL", "LONG_DECIMAL",
         "RWY_END_ELEV", "LAT_DISPLACED_THR_DECIMAL", "LONG_DISPLACED_THR_DECIMAL", "DISPLACED_THR_ELEV",
         "DISPLACED_THR_LEN"},
        {"EFF_DATE", "SITE_NO", "RWY_END_ID", "ILS_LOC_ID", "SYSTEM_TYPE_CODE", "COMPONENT_STATUS",
         "APCH_BEAR", "LOC_FREQ"},
        {"EFF_DATE", "SITE_NO", "RWY_END_ID", "ILS_LOC_ID", "COMPONENT_STATUS", "G_S_ANGLE"},
        {"EFF_DATE", "NAV_ID", "NAV_TYPE", "STATE_CODE", "COUNTRY_CODE", "NAV_STATUS", "NAME", "LAT_DECIMAL",
         "LONG_DECIMAL", "ALT_CODE", "FREQ", "CHAN", "ELEV"},
        {"EFF_DATE", "FIX_ID", "STATE_CODE", "COUNTRY_CODE", "LAT_DECIMAL", "LONG_DECIMAL", "FIX_USE_CODE"},
        {"EFF_DATE", "AWY_LOCATION", "AWY_ID", "POINT_SEQ", "FROM_POINT", "FROM_PT_TYPE", "AWY_SEG_GAP_FLAG"},
        {"EFF_DATE", "SITE_NO", "RWY_END_ID", "ILS_COMP_TYPE_CODE", "COMPONENT_STATUS", "LAT_DECIMAL",
         "LONG_DECIMAL"},
        {"EFF_DATE", "SITE_NO", "RWY_END_ID", "COMPONENT_STATUS"},
    };
    return columns[ATable];
}

QString FAATableNameList()
{
    QStringList names;
    for (const char* name : FAATableNames)
        names.append(QString::fromLatin1(name));
    return names.join(QStringLiteral(", "));
}

bool ReadRowLatLon(const TCSVRow& ARow, int ALatCell, int ALonCell, TLatLon& APos)
{
    double lat = 0, lon = 0;
    // APos is written only when both cells are numbers and the pair passes IsValidLatLon;
    // otherwise the caller's value stays as it was.
    if (!TryParseNumber(ARow[static_cast<size_t>(ALatCell)].trimmed(), lat) ||
        !TryParseNumber(ARow[static_cast<size_t>(ALonCell)].trimmed(), lon) || !IsValidLatLon(lat, lon))
        return false;
    APos = {lat, lon};
    return true;
}

bool IsFAACountry(const QString& ACode)
{
    static const QStringList codes = {"US", "PR", "VI", "GU", "AS", "MP", "UM"};
    return codes.contains(ACode.trimmed(), Qt::CaseInsensitive);
}

QString FAADateText(const QString& AText)
{
    // For example, "2024/11/28" becomes "2024-11-28"; a text without slashes is only trimmed.
    return AText.trimmed().replace(u'/', u'-');
}

QString FAAAirportCode(const TCSVRow& ARow)
{
    // A valid ICAO code wins. Without one, the FAA's own identifier serves only if the facility
    // use is PU and the identifier passes IsAlnumCode. An empty result means that the row has no
    // code to use.
    const QString icao = ARow[faaapt::ICAO].trimmed().toUpper();
    if (IsICAOCode(icao))
        return icao;
    const QString id = ARow[faaapt::ArptID].trimmed().toUpper();
    if (ARow[faaapt::FacilityUse].trimmed().compare(QLatin1String("PU"), Qt::CaseInsensitive) == 0 &&
        IsAlnumCode(id))
        return id;
    return QString();
}

namespace {

// The table of a file's own name, or -1.
int TableOfName(const QString& AName)
{
    for (int i = 0; i < FAATableCount; ++i)
        if (AName.compare(QLatin1String(FAATableNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString LastPart(QString AEntry)
{
    // Zip entries may use either slash, so both are made the same before the last folder is cut
    // off.
    AEntry.replace(u'/', u'\\');
    return AEntry.mid(AEntry.lastIndexOf(u'\\') + 1);
}

} // namespace

TFAAImport::TFAAImport(TNavData& ANavData, const INodePtr& AMessages, const IProgressIndicatorPtr& AProgress)
    : TImportBase(ANavData, AMessages, AProgress, QStringLiteral("Import of the FAA's data: "))
{
}

TFAAImport::~TFAAImport() = default;

void TFAAImport::ReadFAATable(int ATable, const QByteArray& ABytes, const QString& ASource)
{
    TFAATable& table = FTables[static_cast<size_t>(ATable)];
    const QString name = QString::fromLatin1(FAATableNames[ATable]);
    // The first source of a table wins, and a second one gives only an Info line. Present is set
    // after a successful parse, so a table refused for its columns can still come from a later
    // file.
    if (table.Present) {
        AddInfo(FormatInv(u"%s: %s is read from %s already, not again", {ASource, name, table.Source}));
        return;
    }
    FProgress->UpdateProgress(0, QStringLiteral("Reading ") + name);
    TCSVRows rows;
    const QString missing = ParseCSV(DecodeText(ABytes), FAAColumns(ATable), rows);
    // ParseCSV returns the names of the columns it did not find; an empty text means that the rows
    // can be used.
    if (!missing.isEmpty()) {
        AddError(FormatInv(u"%s is not imported: its first line does not name the columns %s",
                           {ASource, missing}));
        return;
    }
    table.Present = true;
    table.Source = ASource;
    table.Rows = std::move(rows);
    // The count is taken from table.Rows because rows has been moved from by now.
    Log(FormatInv(u"%s%s: %d rows read", {FLogPrefix, ASource, static_cast<qint64>(table.Rows.size())}));
}

void TFAAImport::AddFAAFile(const QString& AFileName)
{
    const QString name = QFileInfo(AFileName).fileName();
    try {
        if (!AFileName.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
            const int table = TableOfName(name);
            // A loose file with another name is not an error. It is only counted here, and
            // StoreTables reports the number in one line.
            if (table < 0)
                ++FNotNeeded;
            else
                ReadFAATable(table, ReadLimitedFile(AFileName, CSVTableLimits), AFileName);
            return;
        }
        IUnzipPtr zip = NewUnzip();
        zip->Open(AFileName);
        QStringList entries;
        zip->ListEntries(entries);
        bool anyTable = false;
        for (const QString& entry : entries) {
            // Only the last part of the entry's path is compared, so tables in subfolders of the
            // zip are found too.
            const int table = TableOfName(LastPart(entry));
            if (table < 0)
                continue;
            // Set before the entry is read, so a zip whose table was read already or is refused
            // does not also get the message that it holds none.
            anyTable = true;
            const QByteArray bytes = zip->ReadBytes(entry, CSVTableLimits.MaxBytes);
            CheckTextLimits(bytes, CSVTableLimits);
            ReadFAATable(table, bytes, name + QStringLiteral(", ") + entry);
            // Stops between entries, so a large zip need not be read to its end. Import asks the
            // indicator again after this file and sets FCanceled from it.
            if (FProgress->GetCanceled())
                break;
        }
        if (!anyTable)
            AddError(
                name +
                QStringLiteral(" is not imported: it holds none of the FAA's files that Halvex reads (") +
                FAATableNameList() + u')');
    } catch (const Exception& e) {
        // The exception ends here, so one unreadable file does not stop the others. Tables taken
        // from a zip before the error remain in FTables.
        AddError(name + QStringLiteral(" cannot be read: ") + e.Message());
        Log(FLogPrefix + AFileName + QStringLiteral(" cannot be read: ") + e.Message());
    }
}

void TFAAImport::AddDateLine()
{
    const TFAATable* dated = nullptr;
    // The airports' table is preferred when it is imported. Otherwise the loop takes the first
    // table in order that has rows; its !dated test both skips the loop after a hit here and ends
    // it at the first match.
    if (FAirportsImported && !FTables[ftAptBase].Rows.empty())
        dated = &FTables[ftAptBase];
    for (size_t i = 0; !dated && i < FTables.size(); ++i)
        if (FTables[i].Present && !FTables[i].Rows.empty())
            dated = &FTables[i];
    if (dated)
        AddInfo(QStringLiteral("The FAA's data of ") + FAADateText(dated->Rows.front()[0]) +
                QStringLiteral(" (EFF_DATE)"));
}

void TFAAImport::Import(const std::vector<TNavDataFile>& AFiles)
{
    const QString canceledError =
        QStringLiteral("The import of the FAA's files was canceled: nothing of them was imported.");
    try {
        const int count = static_cast<int>(AFiles.size());
        // Reading only fills FTables. Nothing is stored until each file has been taken in, because
        // tables that need each other may come from different files, in whatever order they were
        // picked.
        for (int i = 0; i < count && !FCanceled; ++i) {
            const QString& fileName = AFiles[static_cast<size_t>(i)].FileName;
            FProgress->UpdateStep(i + 1, count, QStringLiteral("Reading ") + QFileInfo(fileName).fileName());
            AddFAAFile(fileName);
            FCanceled = FProgress->GetCanceled();
        }
        if (!FCanceled)
            StoreTables();
    } catch (...) {
        // CloseImport runs on this path too, before the exception goes on to the caller.
        CloseImport(canceledError);
        throw;
    }
    CloseImport(canceledError);
}

void TFAAImport::StoreTables()
{
    if (FNotNeeded > 0)
        AddInfo(FormatInv(u"%d of the FAA's files picked are not needed (Halvex reads %s)",
                          {FNotNeeded, FAATableNameList()}));
    // The flags are set before the storing starts: they decide which steps below run, and
    // AddDateLine reads FAirportsImported. Airports need both tables, and the unequal test below
    // is true when exactly one of them was read.
    FAirportsImported = TablePresent(ftAptBase) && TablePresent(ftAptRwyEnd);
    if (TablePresent(ftAptBase) != TablePresent(ftAptRwyEnd))
        AddError(QStringLiteral(
            "The FAA's airports are not imported: APT_BASE.csv and APT_RWY_END.csv go together "
            "(the zip file of APT has both)"));
    // ILS rows refer to an airport and a runway end, so without the airports an error is given.
    // The other groups still go on.
    if ((TablePresent(ftIlsBase) || TablePresent(ftIlsMkr) || TablePresent(ftIlsDme)) && !FAirportsImported)
        AddError(QStringLiteral(
            "The FAA's ILS are not imported: they need the FAA's airports and runway ends, picked "
            "with them (the zip file of APT)"));
    FNavaidsImported = TablePresent(ftNavBase);
    FFixesImported = TablePresent(ftFixBase);
    // Airways need the navaids and the fixes of the same import; with AWY_SEG_ALT.csv and
    // NAV_BASE.csv alone, the navaids are stored and the airways are refused.
    FAirwaysImported = TablePresent(ftAwySegAlt) && FNavaidsImported && FFixesImported;
    if (TablePresent(ftAwySegAlt) && !FAirwaysImported)
        AddError(QStringLiteral("The FAA's airways are not imported: their points are in NAV_BASE.csv and "
                                "FIX_BASE.csv, which go with them (the zip files of NAV and FIX)"));
    // Reached with nothing to store when, for example, only ILS tables were picked. The reasons
    // have been reported above, so no date line is added.
    if (!FAirportsImported && !FNavaidsImported && !FFixesImported && !FAirwaysImported)
        return;
    AddDateLine();
    FProgress->UpdateProgress(0, QStringLiteral("Storing the FAA's data"));
    if (FAirportsImported)
        SelectAirports();
    // Runs without airports as well, when only navaids or fixes are imported. With airports, it
    // comes after their selection and before they are stored.
    BuildAreaSeeds();
    if (FAirportsImported)
        StoreAirports();
    if (FNavaidsImported)
        StoreNavaids();
    if (FFixesImported)
        StoreFixes();
    // Last, because the segments name navaids and fixes as their points, and those are stored by
    // the two steps before.
    if (FAirwaysImported)
        StoreAirways();
}

bool ImportFAAFiles(TNavData& ANavData, const std::vector<TNavDataFile>& AFiles, const INodePtr& AMessages,
                    const IProgressIndicatorPtr& AProgress)
{
    TFAAImport import(ANavData, AMessages, AProgress);
    import.Import(AFiles);
    return import.Imported();
}
