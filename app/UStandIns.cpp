#include "UStandIns.h"

#include "components/UGUIUtils.h"

void StandInMapContextClick(const QString& AItem)
{
    ShowNotImplemented(AItem);
}

void StandInPrintFlightPlan(const INodePtr&, QWidget*)
{
    ShowNotImplemented(QStringLiteral("Print Flight Plan"));
}
