/*
 * Opens map-data files into one layer set, registers its layers and connects the set to the map.
 * Data flows on demand: the hook before a frame has the set read the levels drawn at that zoom,
 * and OnLevelsRead then hands the arrays to the map again. Hovering searches the same set.
 */
#include "DemoLayers.h"

#include "foundation/UExceptions.h"
#include "globe/CtrlWorldMapGL.h"

#include <QFileInfo>

namespace {

constexpr double EarthRadiusKm = 6371.0088;

} // namespace

TDemoLayers::TDemoLayers(const QStringList& AFiles)
{
    std::vector<TMapDataFileLayer> files;
    TFailedLayerFiles failed;
    for (const QString& name : AFiles)
    {
        const QString full = QFileInfo(name).absoluteFilePath();
        // Caught per file, so one bad file does not stop the others. The reason is kept twice: for
        // the set's failed layer and for Problems().
        try
        {
            files.push_back(OpenMapDataFile(full, true));
            files.back().Opened = true;
        }
        catch (const std::exception& e)
        {
            failed.append(TFailedLayerFile{full, ExceptionMessage(e)});
            FProblems.append(full + QStringLiteral(": ") + ExceptionMessage(e));
        }
    }
    // Keys are given while the files are still here; the next line moves them into the set.
    GiveLayerKeys(files);
    FSet = std::make_unique<TMapDataLayerSet>(std::move(files));
    FSet->SetFailed(failed);
    TLayerGroup* map = FRegistry.AddGroup(QStringLiteral("Map"));
    TLayer* countries = FRegistry.AddGroupLayer(map, lkBuiltIn, QStringLiteral("base.countries"),
                                                QStringLiteral("Country borders"), ltLines, QString());
    FSet->RegisterLayers(FRegistry, countries);
    FSet->OnLevelsRead = [this]() { HandArrays(); };
}

void TDemoLayers::HandArrays()
{
    // Levels can be read before Attach, by HoverText for instance; Attach hands the arrays over
    // later.
    if (!FMap)
        return;
    FMap->SetCircleLayers(FSet->MapCircleLayers());
    FMap->SetLineLayers(FSet->MapLineLayers());
    FMap->SetAreaLayers(FSet->MapAreaLayers());
    FMap->SetLabelLayers(FSet->MapLabelLayers());
}

void TDemoLayers::Attach(TWorldMapGL& AMap)
{
    FMap = &AMap;
    TMapDataLayerSet* set = FSet.get();
    TWorldMapGL* map = &AMap;
    FRegistry.SetZoomLevelSource([map]() { return double(map->Zoom()); });
    AMap.CirclePartDrawn = [set, map](int AIndex, TCirclePart APart) {
        return set->CirclePartDrawn(AIndex, APart, map->Zoom());
    };
    AMap.LineLayerDrawn = [set, map](int AIndex) { return set->LineDrawn(AIndex, map->Zoom()); };
    AMap.AreaPartDrawn = [set, map](int AIndex, TAreaPart APart) {
        return set->AreaPartDrawn(AIndex, APart, map->Zoom());
    };
    AMap.LabelLayerDrawn = [set, map](int AIndex) { return set->LabelLayerDrawn(AIndex, map->Zoom()); };
    // Levels come when something of theirs is drawn at the zoom of the frame.
    const TMapNotifyEvent before = AMap.OnBeforeDrawMap;
    AMap.OnBeforeDrawMap = [before, set](TBaseWorldMapGL& ASender) {
        if (before)
            before(ASender);
        set->ReadDrawnLevels(ASender.Zoom());
    };
    set->ReadDrawnLevels(AMap.Zoom());
    HandArrays();
}

bool TDemoLayers::ShowLayer(const QString& AKey)
{
    TLayer* layer = FRegistry.Find(AKey);
    if (!layer)
        return false;
    // Climbs from the layer to the top of its tree; layers below it stay as they are.
    for (; layer; layer = layer->Parent())
        layer->SetVisible(true);
    return true;
}

QString TDemoLayers::HoverText(double ALat, double ALon)
{
    const double zoom = FMap ? FMap->Zoom() : 0;
    FSet->ReadDrawnLevels(zoom);
    const double reach = HoverPixels();
    // At 1000 pixels per radian a pixel is about 6.37 km. Without a map or a scale it counts as 1
    // km.
    const double kmPerPixel = FMap && FMap->PixelsPerRadian() > 0 ? EarthRadiusKm / FMap->PixelsPerRadian() : 1;
    TMapDataParts near;
    near.Include(mdpSymbols);
    near.Include(mdpLines);
    TMapDataParts areas;
    areas.Include(mdpFills);
    int flat = -1, feature = -1;
    // Areas are searched only when no symbol or line is in reach, so a symbol inside a country
    // wins over the country.
    if (FSet->FeatureAt(ALat, ALon, reach * kmPerPixel, kmPerPixel, zoom, near, flat, feature) ||
        FSet->FeatureAt(ALat, ALon, reach * kmPerPixel, 0, zoom, areas, flat, feature))
        return FSet->HoverText(flat, feature);
    return QString();
}
