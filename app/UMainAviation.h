#pragma once
// The aviation map data: "aviation.mapdata" written from the navigation
// database when out of date, and the warnings when it lacks layers.
#include "UMainContext.h"

class TMainLayers;

class TMainAviation
{
public:
    TMainAviation(TMainContext& AContext, TMainLayers& ALayers);

    // Writes aviation.mapdata anew when it is out of date, or always with AForce.
    void UpdateAviationMapData(bool AForce);
    // Warns (logged each time, a box once per text) when it lacks layers.
    void CheckAviationLayers();
    // Nothing the aviation map data are drawn from (AviationMapDataEmpty);
    // a database of airports alone is not empty.
    bool NavDatabaseEmpty() const;
    QString AviationFileName() const;
    // Whether the settings of the older built-in aviation layers were carried
    // over at this start (set once by the hub from the layers' creation).
    bool AviationPackCarried() const { return FAviationPackCarried; }
    void SetAviationPackCarried(bool ACarried) { FAviationPackCarried = ACarried; }

    // Answers to the hub: UM_LOADMAPDATA's last steps (UpdateAviationMapData,
    // CheckAviationLayers). No commands.

private:
    TMainContext& FContext;
    TMainLayers& FLayers;
    bool FAviationPackCarried = false;
    // The warnings of CheckAviationLayers shown in this run, each between two #1.
    QString FAviationWarned;
};
