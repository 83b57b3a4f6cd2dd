/*
 * Loads a configuration, builds the layers "base.grid" and "base.grid.special" with the grid lines
 * on them, and lets the map ask for each line whether it shows at the current zoom.
 */
#include "DemoGrid.h"

#include "globe/CtrlWorldMapGL.h"

TDemoGrid::TDemoGrid(const QString& AConfigFile) : FSavedConfig(Config)
{
    if (AConfigFile.isEmpty())
        FConfig.SetRoot(TConfig::LoadDefaultConfig());
    else
    {
        FConfig.LoadFromFile(AConfigFile);
        if (const INodePtr defaults = TConfig::LoadDefaultConfig())
            TConfig::MergeDefaultConfig(FConfig.Root(), defaults);
    }
    // Switched only once the file is loaded: if loading raises, the destructor does not run, so
    // Config must still be the old one.
    Config = &FConfig;
    TLayerGroup* map = FRegistry.AddGroup(QStringLiteral("Map"));
    TLayer* grid = FRegistry.AddGroupLayer(map, lkBuiltIn, QStringLiteral("base.grid"), QStringLiteral("Grid"),
                                           ltLines, QString());
    TLayer* special = FRegistry.AddChild(grid, QStringLiteral("base.grid.special"), QStringLiteral("Special Lines"),
                                         ltLines, QString());
    FLines = std::make_unique<TGridLines>(FRegistry, grid, special, special);
    FRegistry.LoadFromConfig();
}

TDemoGrid::~TDemoGrid()
{
    Config = FSavedConfig;
}

void TDemoGrid::Attach(TWorldMapGL& AMap)
{
    TWorldMapGL* map = &AMap;
    TGridLines* lines = FLines.get();
    FRegistry.SetZoomLevelSource([map]() { return double(map->Zoom()); });
    // The lambdas keep plain pointers, so this object must outlive the map's drawing.
    AMap.GridLinesDrawn = [lines, map](int AIndex) { return lines->Drawn(AIndex, map->Zoom()); };
    AMap.SetGridLines(lines->MapLines());
    TMapCtrlOptions options = AMap.Options();
    options.Include(moShowGrid);
    AMap.SetOptions(options);
}
