// The user's fills of single areas from the map's context menu ("Fill..."
// and "Clear the Fill") and what the main window does when fills change.
#include "FMain.h"

#include "UStandIns.h"

#include "mapdata/ULayerFills.h"
#include "mapdata/UMapDataLayerSet.h"

namespace {

TFormMain::TFillColorFunc& FillColorFunc()
{
    static TFormMain::TFillColorFunc func;
    return func;
}

} // namespace

void TFormMain::SetFillColorFunc(TFillColorFunc AFunc)
{
    FillColorFunc() = std::move(AFunc);
}

void TFormMain::FillItemClick()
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
    const bool chosen =
        FillColorFunc() ? FillColorFunc()(this, color) : StandInAreaListChooseColor(this, color);
    if (chosen)
        store->SetFill(id, color);
}

void TFormMain::FillClearItemClick()
{
    if (FPopupFillLayer < 0 || !FMapDataLayers)
        return;
    TCountryFillStore* store = FMapDataLayers->FillStore(FPopupFillLayer);
    const QString id = FMapDataLayers->FeatureId(FPopupFillLayer, FPopupFill);
    if (store && !id.isEmpty())
        store->Clear(id);
}

void TFormMain::LayerFillsChanged(const QString& AKey, bool AAdded)
{
    // A fill the user just gave must show, even when the fills were off.
    if (AAdded && FMapDataLayers)
        FMapDataLayers->ShowFills(AKey);
    StandInAreaListFillsChanged(AKey);
    if (FMapCtrl && FMapDataLayers)
    {
        FMapCtrl->SetAreaLayers(FMapDataLayers->MapAreaLayers());
        FMapCtrl->update();
    }
}
