// The windows of the map-data files as the main window opens them: the area
// list of a level, the properties of a feature and the editor of the
// coastline data sets; the area lists' commands in the Database menu; and
// the callbacks the layer set calls back into the main window with; the
// user's fills of single areas from the map's context menu ("Fill..." and
// "Clear the Fill"); and the label fonts of the registry's layers as the
// painters use them.
#include "UMainLayers.h"

#include "FMain.h"
#include "UMainDataSets.h"

#include "dialogs/FAreaList.h"
#include "dialogs/FMapData.h"
#include "globe/UMapGlyphs.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayerFills.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "mapdata/UMapDataSets.h"
#include "mapdata/UMapDataWindows.h"

#include <QMenu>
#include <QMenuBar>

void TMainLayers::InstallMapDataWindows()
{
    FMapDataWindows = TFormAreaList::NewMapDataWindows();
    SetMapDataWindows(FMapDataWindows);
}

void TMainLayers::RemoveMapDataWindows()
{
    // A test may have installed windows of its own since.
    if (FMapDataWindows && MapDataWindows() == FMapDataWindows.get())
        SetMapDataWindows(nullptr);
    FMapDataWindows.reset();
}

void TMainLayers::AddLayerListMenuItems()
{
    if (!FMenuDatabase)
        FMenuDatabase = FContext.Menu(QStringLiteral("Database"));
    if (FMapDataLayers)
        FMapDataLayers->AddListMenuItems(
            FMenuDatabase, 0, FContext.Parent(), [this](double ALat, double ALon) { LayerListCenterMap(ALat, ALon); }, QString());
}

void TMainLayers::LayerListCenterMap(double ALat, double ALon)
{
    if (FContext.Map)
        FContext.Map->SetCenterAt(ALat, ALon);
}

void TMainLayers::MapFeaturePropertiesOf(const QString& AKey, int AFeature)
{
    if (FMapDataLayers)
        FMapDataLayers->ShowPropertiesOf(AKey, AFeature);
}

void TMainLayers::CmdMapDataExecute()
{
    TMapDataSets* sets = FDataSets.MapDataSets();
    if (!sets || !TFormMapData::Edit(FContext.Parent(), *sets))
        return;
    FDataSets.ApplyMapDataSets(false);
    if (DataSetIsMapDataLayer())
        ReloadLayersOfKind(lfkMapData);
}

bool TMainLayers::DataSetIsMapDataLayer() const
{
    const TMapDataSets* sets = FDataSets.MapDataSets();
    if (!FMapDataLayers || !sets)
        return false;
    for (const TMapDataFileLayer& file : FMapDataLayers->Files())
        if (sets->UsesFile(file.FileName))
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Fills

void TMainLayers::SetFillColorFunc(TFillColorFunc AFunc)
{
    TFormAreaList::SetChooseColorFunc(std::move(AFunc));
}

void TMainLayers::FillItemClick()
{
    if (FPopupFillLayer < 0 || !FMapDataLayers)
        return;
    TCountryFillStore* store = FMapDataLayers->FillStore(FPopupFillLayer);
    const QString id = FMapDataLayers->FeatureId(FPopupFillLayer, FPopupFill);
    if (!store || id.isEmpty())
        return;
    TColor color = 0;
    if (!store->Find(id, color))
        color = FMapDataLayers->FeatureMapColor(FPopupFillLayer, FPopupFill);
    if (TFormAreaList::ChooseColor(FContext.Parent(), color))
        store->SetFill(id, color);
}

void TMainLayers::FillClearItemClick()
{
    if (FPopupFillLayer < 0 || !FMapDataLayers)
        return;
    TCountryFillStore* store = FMapDataLayers->FillStore(FPopupFillLayer);
    const QString id = FMapDataLayers->FeatureId(FPopupFillLayer, FPopupFill);
    if (store && !id.isEmpty())
        store->Clear(id);
}

void TMainLayers::LayerFillsChanged(const QString& AKey, bool AAdded)
{
    // A fill the user just gave must show, even when the fills were off.
    if (AAdded && FMapDataLayers)
        FMapDataLayers->ShowFills(AKey);
    TFormAreaList::FillsChanged(AKey);
    if (FContext.Map && FMapDataLayers)
    {
        FContext.Map->SetAreaLayers(FMapDataLayers->MapAreaLayers());
        FContext.Map->update();
    }
}

// ---------------------------------------------------------------------------
// Fonts

void TMainLayers::PrepareLayerFonts()
{
    if (!FContext.Map || !FLayerRegistry)
        return;
    // Making a font's lists compiles glyphs: done before drawing, not while
    // a painter is between its begin and end.
    for (int i = 0; i < FLayerRegistry->LayerCount(); ++i)
        if (const TLayer* layer = FLayerRegistry->Layers(i); layer->HasFont())
            FContext.Map->FontList(layer->MainFont());
}

quint32 TMainLayers::LayerFontList(const TLayer* ALayer) const
{
    if (!ALayer || !ALayer->HasFont() || !FContext.Map)
        return FontListLucida;
    return FContext.Map->FontList(ALayer->MainFont());
}

int TMainLayers::LayerFontLineHeight(const TLayer* ALayer) const
{
    if (!ALayer || !ALayer->HasFont() || !FContext.Map || ALayer->FontIsDefault())
        return 0;
    return FContext.Map->FontLineHeight(ALayer->MainFont());
}
