#pragma once
// The import of OurAirports' open data: airports.csv with runways.csv take
// the place of all the database's airports and runways, navaids.csv of all
// its VORs, NDBs and DME stations. X-Plane's apt.dat, picked with them, gives
// what OurAirports lacks: the ends of runways it names but does not place,
// and the runways of airports for which it names none.
#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <vector>

#include "foundation/MapTypes.h"
#include "navimport/UImportBase.h"
#include "navimport/UImportCSV.h"
#include "navimport/UImportNavData.h"

// One land runway of apt.dat.
struct TAptRunway
{
    QString Des[2]; // the end designators, upper case
    TLatLon Pos[2]{};
    double DispFt[2] = {0, 0};
    double WidthFt = 0; // 0 when not given
};

// One runway end while it is built.
struct TOAEnd
{
    QString Ident; // as given, trimmed, upper case
    TLatLon Pos{};
    TLatLon Thr{};
    QString Elev;
    bool HasHdg = false;
    double Hdg = 0;
    double Disp = 0;
    double AptDisp = 0;
};

// The ILS texts of a database runway end, kept over the import.
struct TKeptILS
{
    QString Freq, Course, GlideSlope, Dme;
};

// The tables and the cells of their rows, in the order of OurAirportsColumns.
enum TOurAirportsTable { oatAirports, oatRunways, oatNavaids, oatCountries };
const QStringList& OurAirportsColumns(TOurAirportsTable ATable);

class TOurAirportsImport : public TImportBase
{
public:
    TOurAirportsImport(TNavData& ANavData, const INodePtr& AMessages, const IProgressIndicatorPtr& AProgress);
    ~TOurAirportsImport() override;

    // The files that the driver recognised as OurAirports' tables or as
    // X-Plane's apt.dat.
    void Import(const std::vector<TNavDataFile>& AFiles);
    // Stores navaids.csv when it was read, after the X-Plane import.
    void StoreNavaidsRead();

private:
    void ReadOurAirportsTable(const QString& AFileName);
    void ReadAptDat(const TNavDataFile& AFile);
    void ReadAptLine(const char* ALine, qsizetype ALength, QString& ACurrent, int& AAirports, int& ARunways,
                     int& ALeftOut);
    void StoreOurAirports(); // UOurAirportsImport_Airports.cpp
    void StoreOurNavaids();  // UOurAirportsImport_Navaids.cpp

    std::array<TFAATable, 4> FTables;
    QHash<QString, std::vector<TAptRunway>> FApt;
    QHash<QString, double> FAptElevations;
};

// Exposed for their tests.
bool IsICAOCode(const QString& AText);
bool IsAlnumCode(const QString& AText);
QString NormalizeRunwayIdent(const QString& AText);
bool ParseEndDesignator(const QString& AText, QString& ANumber, QString& ASide);
bool NumberedOneApart(const QString& A, const QString& B);
bool AptLengthPlausible(const TAptRunway& ARunway, double ALengthFt);
