#pragma once
// The map-data layers of globe-demo (--layer-file): the files opened into a
// layer set, registered in a layer registry and handed to the map control
// with the drawn callbacks, as the main window does; and the hint of the
// feature under a point (--hover).
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"

#include <QString>
#include <QStringList>
#include <memory>

class TWorldMapGL;

class TDemoLayers
{
public:
    // Opens the files lazily (their levels are read when first drawn); a
    // file that cannot be read gets its failed layer and its reason in
    // Problems().
    explicit TDemoLayers(const QStringList& AFiles);
    // Hands the layers and the callbacks to the map; reads the drawn levels
    // before every frame.
    void Attach(TWorldMapGL& AMap);
    // The hint at a point as the map's pointer would show it: symbols and
    // lines within HoverPixels() pixels first, then areas; empty when
    // nothing is there.
    QString HoverText(double ALat, double ALon);
    // Switches on the registered layer of that key (ASCII case ignored)
    // and the layers above it, as a check box of the layers pane would;
    // false when no layer has the key.
    bool ShowLayer(const QString& AKey);
    const QStringList& Problems() const { return FProblems; }

private:
    void HandArrays();

    TLayerRegistry FRegistry;
    std::unique_ptr<TMapDataLayerSet> FSet;
    QStringList FProblems;
    TWorldMapGL* FMap = nullptr;
};
