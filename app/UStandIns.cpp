/*
 * Keeps no state: the requests for windows pass a caption to ShowNotImplemented and ignore owner
 * and data arguments, while the colour choice hands its arguments and result straight through
 * PickColor.
 */
#include "UStandIns.h"

#include "components/ColorPicker_Dialog.h"
#include "components/UGUIUtils.h"
#include "mapdata/UAreaStyle.h"

void StandInPrintFlightPlan(const INodePtr&, QWidget*)
{
    ShowNotImplemented(QStringLiteral("Print Flight Plan"));
}

void StandInWindow(const QString& AWindow)
{
    ShowNotImplemented(AWindow);
}

void StandInShowAreaList(QWidget*, const QString& ATitle)
{
    ShowNotImplemented(QStringLiteral("List of ") + ATitle);
}

void StandInAreaListFillsChanged(const QString&)
{
}

bool StandInAreaListChooseColor(QWidget* AOwner, TColor& AColor)
{
    return PickColor(AOwner, QStringLiteral("Color"), AColor);
}

void StandInShowFeatureProperties(QWidget*, const TFeatureProperties& AProps)
{
    // An empty name gives the bare caption, without a trailing dash; a feature named "Lake" gives
    // "Properties - Lake".
    ShowNotImplemented(AProps.Name.isEmpty() ? QStringLiteral("Properties")
                                             : QStringLiteral("Properties - ") + AProps.Name);
}

bool StandInEditMapData(QWidget*, TMapDataSets&)
{
    ShowNotImplemented(QStringLiteral("Map Data"));
    return false;
}
