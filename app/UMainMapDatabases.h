#pragma once
// Map database files: zip archives with the globe's textures, colon-separated
// coastline and border lines and the FIRs, opened with Map > Open... and
// again at every reload of the map data. Their lines are compiled once into
// map-data files in the user's folder, each recording the database entry it
// came from, so that another database is compiled anew.
#include "UMainContext.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

class QIODevice;
class QMenu;
class TMainStaticData;

class TMainMapDatabases
{
public:
    TMainMapDatabases(TMainContext& AContext, TMainStaticData& AStaticData);

    // "&Open..." at the head of AMapMenu.
    void CreateMapDatabaseCommands(QMenu* AMapMenu);
    void CmdMapOpenMapDataExecute();
    // The reload of the map data: the database [Global] "MapDatabaseName"
    // when it is there, then the built-in lines.
    void LoadStaticMapData();
    // Loads the map database AFileName; on failure an error box, and the map,
    // the FIRs and the options stay as they were (false).
    bool LoadMapDatabase(const QString& AFileName);

    // The lines of colon-separated layer data from the source's position to
    // its end, packed as TLatLon values: per line the number before and the
    // number after ADelimiter; a line not beginning with "-" or a digit gives
    // (0, 0), the end of a polyline. The text is UTF-16 (little-endian, an
    // optional byte-order mark), lines end at a carriage return, whose next
    // character is skipped. Raises EConvertError for a number that is none.
    static QByteArray ImportColonSeparatedLayerData(QIODevice& ASource, QChar ADelimiter);
    // The source a compiled file records: the database's path, the entry's
    // name, size and time.
    static QString CompiledSource(const QString& AZipFile, const QString& AEntry, qint64 ASize, qint64 AModified);
    // The compiled file of AEntry ("coastlines.dat") in AFolder.
    static QString CompiledFileName(const QString& AFolder, const QString& AEntry);

    // The nodes the last database gave the vector list AListID (0 when it
    // gave none).
    int LoadedNodes(quint32 AListID) const { return FLoadedNodes.value(AListID); }

    // The open dialog: the chosen file, empty on Cancel; a test installs its
    // own answer.
    using TOpenDialogFunc = std::function<QString(QWidget* AParent)>;
    static void SetOpenDialogFunc(TOpenDialogFunc AFunc);

    // Answers to the hub: no message; the command CmdMapOpenMapData.

private:
    TMainContext& FContext;
    TMainStaticData& FStaticData;
    QHash<quint32, int> FLoadedNodes;
};
