#pragma once
// The map-data layers of a benchmark without the main window: files opened,
// their layers keyed and registered under the "Map" group's country borders,
// and the aviation file of a generated world-sized navigation database.
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"
#include "tools/common/GeneratedNavData.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Writes AFile, the aviation map data of a generated world-sized navigation
// database: 30,000 airports, 120,000 runway ends, 8,000 navaids (4,000 VORs,
// 4,000 NDBs) and 2,000 airways.
inline void WriteGeneratedWorldAviationFile(const QString& AFile)
{
    TNavData db;
    FillGeneratedNavData(db, TGeneratedNavDataSize{30000, 120000, 4000, 4000, 2000});
    TAviationMapDataCounts counts;
    WriteAviationMapData(db, AFile, counts);
}

// The map-data files AFiles, every level read at once, in one set whose
// layers are registered.
struct TBenchLayerSet
{
    TMapDataLayerSet Set;
    TLayerRegistry Registry;

    explicit TBenchLayerSet(const QStringList& AFiles)
        : Set(Open(AFiles))
    {
        FNear.Include(mdpSymbols);
        FNear.Include(mdpLines);
        FAreas.Include(mdpFills);
        TLayerGroup* map = Registry.AddGroup(QStringLiteral("Map"));
        Set.RegisterLayers(Registry, Registry.AddGroupLayer(map, lkBuiltIn, QStringLiteral("base.countries"),
                                                            QStringLiteral("Country borders"), ltLines, QString()));
    }

    // The feature under the pointer as the map looks for it: a symbol or a
    // line within ARadiusKm, when none an area under the point.
    bool FeatureAt(double ALat, double ALon, double ARadiusKm, double AKmPerPixel, double AZoom) const
    {
        int flat = -1, feature = -1;
        return Set.FeatureAt(ALat, ALon, ARadiusKm, AKmPerPixel, AZoom, FNear, flat, feature) ||
               Set.FeatureAt(ALat, ALon, ARadiusKm, 0, AZoom, FAreas, flat, feature);
    }

private:
    TMapDataParts FNear, FAreas;

    static std::vector<TMapDataFileLayer> Open(const QStringList& AFiles)
    {
        std::vector<TMapDataFileLayer> opened;
        for (const QString& file : AFiles)
            opened.push_back(OpenMapDataFile(file, false));
        GiveLayerKeys(opened);
        return opened;
    }
};
