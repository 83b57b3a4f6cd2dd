#include "UStandIns.h"

#include "components/UGUIUtils.h"

void StandInMapContextClick(const QString& AItem)
{
    ShowNotImplemented(AItem);
}
