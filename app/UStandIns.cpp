#include "UStandIns.h"

#include "globe/CtrlWorldMapGL.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"

std::shared_ptr<IProgressIndicator> StandInProgressWindow(QWidget*)
{
    return std::make_shared<TNullProgress>();
}

void StandInSetSurfaceShown(TWorldMapGL* AMap, bool AShown)
{
    if (!AMap)
        return;
    TMapCtrlOptions options = AMap->Options();
    if (AShown)
        options.Include(moShowSurface);
    else
        options.Exclude(moShowSurface);
    AMap->SetOptions(options);
}

void StandInCreateGridLines(TFormMain&, TLayerRegistry&, TLayer*, TLayer*)
{
}

void StandInRebuildLayerButtons(TFormMain&)
{
}

std::unique_ptr<TMapDataLayerSet> StandInReloadMapDataLayers(TLayerRegistry& ARegistry, TLayer* AAfter,
                                                             const QString& AConfigFolder)
{
    ARegistry.RemoveLayersOfKind(lkMapDataFile);
    auto set = TMapDataLayerSet::CreateDeferred(AConfigFolder, ListedLayerFiles());
    set->RegisterLayers(ARegistry, AAfter);
    return set;
}
