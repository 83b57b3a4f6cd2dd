#pragma once
// The windows that the map-data layer set opens and refreshes but cannot
// know: the area list of a level and the feature properties window. They
// belong to the dialogs, above this library; the main window installs their
// implementation once (SetMapDataWindows), and tests install a recording
// stand-in. Without an installation the set opens and refreshes nothing.
//
// Main thread only.
#include "mapdata/UAreaStyle.h"
#include "mapdata/UCountries.h"
#include "mapdata/UMapSymbols.h" // TCenterMapProc

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The fills that an area list window shows and edits; the store and the
// list file belong to the layer fills (TLayerFills), not to the record.
struct TAreaListFills
{
    TCountryFillStore* Store = nullptr;
    TCountryListFile* ListFile = nullptr;
    QString MapColorColumn;
};

// Shows the properties of feature AFeature of the level with key AKey.
using TAreaPropertiesProc = std::function<void(const QString& AKey, int AFeature)>;

class IMapDataWindows
{
public:
    virtual ~IMapDataWindows() = default;

    // Shows the area list window of the level with key AKey, with its areas,
    // style, title, fills and one rank per area (0 for none).
    virtual void ShowAreaList(QWidget* AOwner, const TCountries* AAreas, const TAreaStyle& AStyle,
                              const QString& ATitle, const TCenterMapProc& ACenterMap, const QString& AKey,
                              const TAreaPropertiesProc& AProperties, const TAreaListFills& AFills,
                              const QList<int>& ARanks) = 0;
    // Every open area list window of key AKey (exact comparison) takes the
    // new title and is filled again; it then refers to AAreas. Nothing
    // happens when none is open.
    virtual void RefreshAreaList(const QString& AKey, const TCountries* AAreas, const TAreaStyle& AStyle,
                                 const QString& ATitle, const TAreaListFills& AFills,
                                 const QList<int>& ARanks) = 0;
    // Closes and releases every open area list window of key AKey.
    virtual void CloseAreaList(const QString& AKey) = 0;
    // Shows the feature properties window for AProps, owned by AOwner.
    virtual void ShowProperties(QWidget* AOwner, const TFeatureProperties& AProps,
                                const TCenterMapProc& ACenterMap) = 0;
};

// Installs the windows (null uninstalls them).
void SetMapDataWindows(std::shared_ptr<IMapDataWindows> AWindows);
// The installed windows; null when none are.
IMapDataWindows* MapDataWindows();
