#include "UStandIns.h"

#include "FMain.h"

#include "components/UGUIUtils.h"
#include "globe/CtrlWorldMapGL.h"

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

void StandInRebuildLayerButtons(TFormMain&)
{
}

void StandInMapContextClick(const QString& AItem)
{
    ShowNotImplemented(AItem);
}

void StandInWindow(const QString& AWindow)
{
    ShowNotImplemented(AWindow);
}

void StandInLayerListCenterMap(TFormMain& AForm, double ALat, double ALon)
{
    AForm.BookmarkCenterMap(ALat, ALon);
}

void StandInMapFeaturePropertiesOf(TFormMain&, const QString&, int)
{
    ShowNotImplemented(QStringLiteral("Feature Properties"));
}

void StandInLayerFillsChanged(TFormMain&, const QString&, bool)
{
}

void StandInFillItemClick(TFormMain&)
{
    ShowNotImplemented(QStringLiteral("Fill..."));
}
