#pragma once
// The coastline data sets of Map > Map Data: the sets themselves, loading
// them into the map, and their layers, the "data." parts of the coastlines.
#include "UMainContext.h"

#include <functional>
#include <memory>

class TMapDataSets;

class TMainDataSets
{
public:
    explicit TMainDataSets(TMainContext& AContext);
    ~TMainDataSets();

    // Reads the sets of the configuration (at creation, once it is read).
    void LoadFromConfig();
    TMapDataSets* MapDataSets() const { return FMapDataSets.get(); }
    // Hands the sets to the map with the coastline options; the warning of
    // the sets that could not be read (empty when none).
    QString LoadCoastSets();
    // Makes the coastlines' "data." parts match the data sets: replaced only
    // when their number or titles changed, their details refreshed always.
    void RefreshDataSetLayers();
    std::function<bool()> DataSetShownGetter(int AIndex);
    std::function<void(bool)> DataSetShownSetter(int AIndex);
    void SetDataSetShown(int AIndex, bool AValue);
    // Saves the data sets and hands them to the map again; a failure's box is
    // queued with AQueued (the change came from a click in the Layers pane).
    void ApplyMapDataSets(bool AQueued);
    // Moves a set before another (indexes from 0), queued: the layer that asks
    // may be one that goes.
    void MoveDataSetQueued(int AFrom, int ATarget);

    // Answers to the hub: none; the commands of the sets are the map commands'.

private:
    TMainContext& FContext;
    std::unique_ptr<TMapDataSets> FMapDataSets;
};
