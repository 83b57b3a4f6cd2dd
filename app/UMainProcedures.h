#pragma once
// The chosen approach cones and procedures: the filters of the aviation
// procedure layers and their signature, and the drawing of what they lack.
//
// The user chooses per runway which cones and procedures the map shows (the
// four node lists of TData). The aviation map data hold all of them; before
// each frame the main window filters their layers down to the chosen ones,
// and draws itself what an older file lacks.
#include "UMainContext.h"

#include "foundation/CorDOM.h"
#include "foundation/UColor.h"
#include "globe/CtrlWorldMapGL.h"
#include "navdb/UProcedurePaths.h"

#include <QSet>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TLayer;
class TMainLayers;
class TMainStaticData;
class TMapDataLayerSet;
struct TMapTable;

// Keeps (true) or drops a row of a map-data layer (as in UMapDataLayerSet.h).
using TMapFeatureFilter = std::function<bool(const TMapTable& ATable, int ARow)>;

class TMainProcedures
{
public:
    TMainProcedures(TMainContext& AContext, TMainLayers& ALayers, TMainStaticData& AStaticData);

    // The registered layer of the level AName of aviation.mapdata; null
    // without a layer set or registry, or when the file or level is not open.
    TLayer* AviationLayer(const QString& AName) const;
    // That level's layer key; empty when it is not open.
    QString AviationLevelKey(const QString& AName) const;
    // The chosen runways of a kind, its procedures' layer (an index of
    // AviationLayerNames) and its colour.
    static INodePtr ChosenRunways(TProcedureKind AKind);
    static int ProcedureLayerIndex(TProcedureKind AKind);
    static TColor ProcedureKindColor(TProcedureKind AKind);
    // Whether the map must draw chosen cones or procedures that the aviation
    // map data lack (zoomed in far enough, with the aviation layers shown).
    bool ApproachConesNeeded() const;
    bool ProcedurePathsNeeded() const;
    // The paths of the chosen runways of AKind, appended with their fixes.
    void ChosenProcedurePaths(TProcedureKind AKind, std::vector<TProcedurePath>& APaths,
                              std::vector<TProcedureFix>& AFixes) const;
    // What DrawProcedurePaths draws: the chosen paths of the kinds whose
    // layer aviation.mapdata lacks.
    std::vector<TProcedurePath> FallbackProcedurePaths() const;
    // Draws FallbackProcedurePaths over the globe (in the map's drawing).
    void DrawProcedurePaths();
    // Changes whenever a choice, a procedure layer's visibility or the layer
    // set changes.
    QString ChosenSignature() const;
    // The signature's text: per list (ILS, approaches, departures, arrivals)
    // each node's identity and ","; ";" after each list; the visibility of
    // the approach, departure and arrival layers ("1" or "0"); ";" and the
    // layer set's generation (0 without a set).
    static QString ChosenSignatureText(const std::array<INodePtr, 4>& ALists, const QString& AVisibility,
                                       const TMapDataLayerSet* ASet);
    // Sets the filters of the aviation procedure layers when the signature
    // changed since the last time.
    void RefreshChosenFilters();
    // Passes a row when AChosen holds APrefix followed by the row's values of
    // AColumns, each followed by "|".
    static TMapFeatureFilter ChosenRowsFilter(std::shared_ptr<const QSet<QString>> AChosen, const QString& APrefix,
                                              const QStringList& AColumns);
    // The keys of the chosen features at the last refresh (null before).
    const QSet<QString>* Chosen() const { return FChosen.get(); }
    // The map's step before each frame: the filters, then the levels drawn
    // at this zoom are read.
    void MapBeforeDrawMap(TBaseWorldMapGL& Sender);

    // Answers to the hub: the map's before-draw and draw events (through
    // the hub's map set-up). No messages, no commands.

private:
    TMainContext& FContext;
    TMainLayers& FLayers;
    TMainStaticData& FStaticData;
    std::shared_ptr<QSet<QString>> FChosen;
    QString FChosenSignature;
    // The chosen nodes that FChosenSignature names, held so that no other
    // node can take one of their addresses while the signature names it.
    std::vector<INodePtr> FChosenHeld;
};
