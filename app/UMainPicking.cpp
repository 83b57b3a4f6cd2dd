// The main window's own items of the map's context menu, and the hover
// hint. The items are made hidden; when the menu pops up, the ones that apply
// to what lies under the pointer are shown.
#include "UMainPicking.h"

#include "FMain.h"
#include "UMainLayers.h"
#include "UStandIns.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>

TMainPicking::TMainPicking(TMainContext& AContext, TMainLayers& ALayers) : FContext(AContext), FLayers(ALayers)
{
    FHoverHint = new QLabel(FContext.Parent(), Qt::ToolTip);
    FHoverHint->setObjectName(QStringLiteral("HoverHint"));
    FHoverHint->setBackgroundRole(QPalette::ToolTipBase);
    FHoverHint->setForegroundRole(QPalette::ToolTipText);
    FHoverHint->setAutoFillBackground(true);
    FHoverHint->hide();
    FHoverBookmark = FPopupBookmark = -1;
    FPopupLLValid = false;
    FHoverTimer = new QTimer(&FContext.Form);
    FHoverTimer->setInterval(250);
}

void TMainPicking::StopTimers()
{
    FHoverTimer->stop();
}

QAction* TMainPicking::AddItem(const QString& ACaption, void (TMainPicking::*AClick)())
{
    auto* action = new QAction(ACaption, FPopupMenuMap);
    action->setVisible(false);
    if (AClick)
        QObject::connect(action, &QAction::triggered, &FContext.Form, [this, AClick] { (this->*AClick)(); });
    return action;
}

QAction* TMainPicking::AddSeparator()
{
    auto* action = new QAction(FPopupMenuMap);
    action->setSeparator(true);
    action->setVisible(false);
    return action;
}

void TMainPicking::CreateMapContextItems()
{
    if (!FPopupMenuMap)
        FPopupMenuMap = new QMenu(FContext.Parent());
    FPopupMenuMap->setObjectName(QStringLiteral("PopupMenuMap"));
    FContext.Map->SetPopupMenu(FPopupMenuMap);

    FFlightPropsItem = AddItem(QStringLiteral("Properties..."), &TMainPicking::FlightPropertiesClick);
    FFlightPropsSep = AddSeparator();
    FApproachItem = AddItem(QStringLiteral("Show Approach Cone"), &TMainPicking::ApproachItemClick);
    FChartsItem = AddItem(QStringLiteral("Charts..."), &TMainPicking::ChartsItemClick);
    FProcItem = AddItem(QStringLiteral("Show Approach Procedures"), &TMainPicking::ProcItemClick);
    FDepItem = AddItem(QStringLiteral("Show Departure Procedures"), &TMainPicking::DepItemClick);
    FArrItem = AddItem(QStringLiteral("Show Arrival Procedures"), &TMainPicking::ArrItemClick);
    // Above whatever the menu holds already.
    QAction* first = FPopupMenuMap->actions().value(0, nullptr);
    FPopupMenuMap->insertActions(first,
                                 {FFlightPropsItem, FApproachItem, FProcItem, FDepItem, FArrItem, FChartsItem,
                                  FFlightPropsSep});
    FLayers.SetPopupFill(-1, -1);
    FFillSep = AddSeparator();
    FFillItem = AddItem(QStringLiteral("Fill..."), nullptr);
    QObject::connect(FFillItem, &QAction::triggered, &FContext.Form, [this] { FLayers.FillItemClick(); });
    FFillClearItem = AddItem(QStringLiteral("Clear the Fill"), nullptr);
    QObject::connect(FFillClearItem, &QAction::triggered, &FContext.Form, [this] { FLayers.FillClearItemClick(); });
    FPopupMenuMap->addActions({FFillSep, FFillItem, FFillClearItem});
}

void TMainPicking::FlightPropertiesClick()
{
    StandInMapContextClick(FFlightPropsItem->text());
}

void TMainPicking::ApproachItemClick()
{
    StandInMapContextClick(FApproachItem->text());
}

void TMainPicking::ChartsItemClick()
{
    StandInMapContextClick(FChartsItem->text());
}

void TMainPicking::ProcItemClick()
{
    StandInMapContextClick(FProcItem->text());
}

void TMainPicking::DepItemClick()
{
    StandInMapContextClick(FDepItem->text());
}

void TMainPicking::ArrItemClick()
{
    StandInMapContextClick(FArrItem->text());
}
