#pragma once
// The import of the FAA's NASR data: the ten CSV tables it uses, read from
// the FAA's zip files or loose, the checks that tables which belong together
// were picked together, and the FAA coverage area, the positions whose
// nearest airport is one of the FAA's within 2.5 degrees. The FAA's records
// take the place of the database's only inside that area (or, for airports,
// in the United States and its territories); the database changes only once
// every file has been read, so a cancelled import leaves it untouched.
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "foundation/MapTypes.h"
#include "navimport/UImportBase.h"
#include "navimport/UImportCSV.h"
#include "navimport/UImportNavData.h"

// The tables in their order; the index is the table's place in FTables.
enum TFAATableIndex
{
    ftAptBase,
    ftAptRwy,
    ftAptRwyEnd,
    ftIlsBase,
    ftIlsGS,
    ftNavBase,
    ftFixBase,
    ftAwySegAlt,
    ftIlsMkr,
    ftIlsDme,
    FAATableCount
};

// "APT_BASE.csv"... by TFAATableIndex.
extern const char* const FAATableNames[FAATableCount];
// The columns read of each table (the first always "EFF_DATE"); a cell's
// index in a row is its column's place in this list.
const QStringList& FAAColumns(int ATable);
// The ten file names joined by ", ".
QString FAATableNameList();

// Cells of APT_BASE rows.
namespace faaapt {
enum
{
    EffDate,
    SiteNo,
    SiteType,
    State,
    Country,
    Status,
    ICAO,
    Name,
    City,
    Lat,
    Lon,
    MagVarn,
    MagHemis,
    FacilityUse,
    ArptID
};
}

// Both cells trimmed and parsed with TryParseNumber, and IsValidLatLon.
bool ReadRowLatLon(const TCSVRow& ARow, int ALatCell, int ALonCell, TLatLon& APos);
// US, PR, VI, GU, AS, MP or UM (trimmed, any case).
bool IsFAACountry(const QString& ACode);
// Trimmed, "/" made "-": 2025/01/23 gives 2025-01-23.
QString FAADateText(const QString& AText);
// ICAO_ID when it is four letters, else ARPT_ID of a public-use field when
// IsAlnumCode (UOurAirportsImport.h) holds (both trimmed, upper case), else empty.
QString FAAAirportCode(const TCSVRow& ARow);

// CleanText, then words capitalised: CHICAGO O'HARE INTL gives Chicago
// O'Hare Intl, 21ST STREET gives 21st Street.
QString TitleCaseName(const QString& AText);

struct TAreaSeed
{
    TLatLon Pos;
    bool US = false; // counts as the FAA's
};

class TFAAImport : public TImportBase
{
public:
    TFAAImport(TNavData& ANavData, const INodePtr& AMessages, const IProgressIndicatorPtr& AProgress);
    ~TFAAImport() override;

    void Import(const std::vector<TNavDataFile>& AFiles);

    // The coverage area: appends a seed (and indexes it by its cell), and
    // whether a position's nearest seed within 2.5 scaled degrees is the
    // FAA's. The test allocates nothing.
    void AddAreaSeed(const TLatLon& APos, bool AUS);
    bool InFAAArea(const TLatLon& APos) const;

    // What the steps of the import decided, for the storing steps.
    bool AirportsImported() const { return FAirportsImported; }
    bool NavaidsImported() const { return FNavaidsImported; }
    bool FixesImported() const { return FFixesImported; }
    bool AirwaysImported() const { return FAirwaysImported; }
    // The rows of the airports chosen by SelectAirports, in file order.
    const std::vector<int>& SelectedAirportRows() const { return FSelectedRows; }

private:
    void AddFAAFile(const QString& AFileName);
    void ReadFAATable(int ATable, const QByteArray& ABytes, const QString& ASource);
    bool TablePresent(int ATable) const { return FTables[static_cast<size_t>(ATable)].Present; }
    // The group checks, the date line and the storing steps, once every
    // file has been read.
    void StoreTables();
    void AddDateLine();
    void SelectAirports();
    void BuildAreaSeeds();
    void StoreAirports(); // UFAAImport_Airports.cpp
    void StoreILS();      // UFAAImport_ILS.cpp
    void StoreMarkers();
    // The new runway end that the row's SITE_NO and RWY_END_ID name, or null;
    // ARwyName receives the designator's number and side.
    INodePtr RegisteredEnd(const TCSVRow& ARow, int ASiteCell, int AEndCell,
                           QString* ARwyName = nullptr) const;
    void StoreNavaids(); // UFAAImport_Navaids.cpp
    void StoreFixes();
    void StoreAirways(); // UFAAImport_Airways.cpp
    // Drops the list's nodes for which ADrop holds (given the node's position,
    // or null when it does not read), keeping the others in their order;
    // reports progress every 5000 nodes when AProgressText is given. Returns
    // the number dropped.
    int PruneRecords(const INodePtr& AList, const std::function<bool(const INodePtr&, const TLatLon*)>& ADrop,
                     const QString& AProgressText = QString());

    std::array<TFAATable, FAATableCount> FTables;
    int FNotNeeded = 0;
    QHash<QString, int> FAirports; // SITE_NO -> row of APT_BASE
    std::vector<int> FSelectedRows;
    std::vector<TAreaSeed> FSeeds;
    QHash<int, std::vector<int>> FCells;   // cell key -> indices in FSeeds
    QHash<QString, INodePtr> FEndRegistry; // SITE_NO "|" RwyNo RwyOrd -> the new runway end
    bool FAirportsImported = false;
    bool FNavaidsImported = false;
    bool FFixesImported = false;
    bool FAirwaysImported = false;
};

// The import driver's hook: one TFAAImport over the files.
bool ImportFAAFiles(TNavData& ANavData, const std::vector<TNavDataFile>& AFiles, const INodePtr& AMessages,
                    const IProgressIndicatorPtr& AProgress);
