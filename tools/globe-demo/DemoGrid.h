#pragma once
// The grid of globe-demo (--grid): the sets and special lines of a
// configuration (--config FILE, else the built-in default) kept by a
// TGridLines in a layer registry, handed to the map control with their drawn
// test, as the main window does. The configuration is the program's global
// Config while the object lives.
#include "mapdata/UGridLines.h"
#include "mapdata/ULayers.h"

#include "foundation/UConfig.h"

#include <QString>
#include <memory>

class TWorldMapGL;

class TDemoGrid
{
public:
    // Reads AConfigFile merged with the built-in default, or the built-in
    // default alone when the name is empty; raises when the file cannot be
    // read.
    explicit TDemoGrid(const QString& AConfigFile);
    ~TDemoGrid();
    TDemoGrid(const TDemoGrid&) = delete;
    TDemoGrid& operator=(const TDemoGrid&) = delete;
    // Hands the lines and their drawn test to the map and switches the grid on.
    void Attach(TWorldMapGL& AMap);

private:
    TConfig FConfig;
    TConfig* FSavedConfig;
    TLayerRegistry FRegistry;
    std::unique_ptr<TGridLines> FLines;
};
