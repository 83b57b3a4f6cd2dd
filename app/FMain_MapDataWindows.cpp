// The windows of the map-data files as the main window opens them: the area
// list of a level, the properties of a feature and the editor of the
// coastline data sets; the area lists' commands in the Database menu; and
// the callbacks the layer set calls back into the main window with.
#include "FMain.h"

#include "UStandIns.h"

#include "mapdata/ULayerFiles.h"
#include "mapdata/UMapDataLayerSet.h"
#include "mapdata/UMapDataSets.h"
#include "mapdata/UMapDataWindows.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// The main window's answer to the layer set's window requests.
class TMainMapDataWindows : public IMapDataWindows
{
public:
    void ShowAreaList(QWidget* AOwner, const TCountries*, const TAreaStyle&, const QString& ATitle,
                      const TCenterMapProc&, const QString&, const TAreaPropertiesProc&, const TAreaListFills&,
                      const QList<int>&) override
    {
        StandInShowAreaList(AOwner, ATitle);
    }
    // No area list is ever open yet: there is nothing to refresh or close.
    void RefreshAreaList(const QString&, const TCountries*, const TAreaStyle&, const QString&,
                         const TAreaListFills&, const QList<int>&) override
    {
    }
    void CloseAreaList(const QString&) override {}
    void ShowProperties(QWidget* AOwner, const TFeatureProperties& AProps, const TCenterMapProc&) override
    {
        StandInShowFeatureProperties(AOwner, AProps);
    }
};

} // namespace

void TFormMain::InstallMapDataWindows()
{
    FMapDataWindows = std::make_shared<TMainMapDataWindows>();
    SetMapDataWindows(FMapDataWindows);
}

void TFormMain::RemoveMapDataWindows()
{
    // A test may have installed windows of its own since.
    if (FMapDataWindows && MapDataWindows() == FMapDataWindows.get())
        SetMapDataWindows(nullptr);
    FMapDataWindows.reset();
}

void TFormMain::AddLayerListMenuItems()
{
    if (!FMenuDatabase)
    {
        FMenuDatabase = new QMenu(QStringLiteral("&Database"), this);
        FMenuDatabase->setObjectName(QStringLiteral("Database1"));
        menuBar()->insertMenu(FMenuTools ? FMenuTools->menuAction() : nullptr, FMenuDatabase);
    }
    if (FMapDataLayers)
        FMapDataLayers->AddListMenuItems(
            FMenuDatabase, 0, this, [this](double ALat, double ALon) { LayerListCenterMap(ALat, ALon); }, QString());
}

void TFormMain::LayerListCenterMap(double ALat, double ALon)
{
    if (FMapCtrl)
        FMapCtrl->SetCenterAt(ALat, ALon);
}

void TFormMain::MapFeaturePropertiesOf(const QString& AKey, int AFeature)
{
    if (FMapDataLayers)
        FMapDataLayers->ShowPropertiesOf(AKey, AFeature);
}

void TFormMain::CmdMapDataExecute()
{
    if (!FMapDataSets || !StandInEditMapData(this, *FMapDataSets))
        return;
    ApplyMapDataSets(false);
    if (DataSetIsMapDataLayer())
        ReloadLayersOfKind(lfkMapData);
}

bool TFormMain::DataSetIsMapDataLayer() const
{
    if (!FMapDataLayers || !FMapDataSets)
        return false;
    for (const TMapDataFileLayer& file : FMapDataLayers->Files())
        if (FMapDataSets->UsesFile(file.FileName))
            return true;
    return false;
}
