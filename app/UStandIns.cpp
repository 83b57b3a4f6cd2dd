#include "UStandIns.h"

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
