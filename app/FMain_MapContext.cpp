// The main window's own items of the map's context menu. They are made
// hidden; when the menu pops up, the ones that apply to what lies under the
// pointer are shown.
#include "FMain.h"

#include "UStandIns.h"

#include "mapdata/UBookmarks.h"

#include <QAction>
#include <QMenu>

void TFormMain::CreateMapContextItems()
{
    if (!FPopupMenuMap)
        FPopupMenuMap = new QMenu(this);
    FPopupMenuMap->setObjectName(QStringLiteral("PopupMenuMap"));
    FMapCtrl->SetPopupMenu(FPopupMenuMap);

    auto item = [this](const QString& ACaption, void (TFormMain::*AClick)()) {
        auto* action = new QAction(ACaption, FPopupMenuMap);
        action->setVisible(false);
        if (AClick)
            connect(action, &QAction::triggered, this, AClick);
        return action;
    };
    auto separator = [this] {
        auto* action = new QAction(FPopupMenuMap);
        action->setSeparator(true);
        action->setVisible(false);
        return action;
    };
    FFlightPropsItem = item(QStringLiteral("Properties..."), &TFormMain::FlightPropertiesClick);
    FFlightPropsSep = separator();
    FApproachItem = item(QStringLiteral("Show Approach Cone"), &TFormMain::ApproachItemClick);
    FChartsItem = item(QStringLiteral("Charts..."), &TFormMain::ChartsItemClick);
    FProcItem = item(QStringLiteral("Show Approach Procedures"), &TFormMain::ProcItemClick);
    FDepItem = item(QStringLiteral("Show Departure Procedures"), &TFormMain::DepItemClick);
    FArrItem = item(QStringLiteral("Show Arrival Procedures"), &TFormMain::ArrItemClick);
    // Above whatever the menu holds already.
    QAction* first = FPopupMenuMap->actions().value(0, nullptr);
    FPopupMenuMap->insertActions(first,
                                 {FFlightPropsItem, FApproachItem, FProcItem, FDepItem, FArrItem, FChartsItem,
                                  FFlightPropsSep});
    FPopupFillLayer = FPopupFill = -1;
    FFillSep = separator();
    FFillItem = item(QStringLiteral("Fill..."), &TFormMain::FillItemClick);
    FFillClearItem = item(QStringLiteral("Clear the Fill"), &TFormMain::FillClearItemClick);
    FPopupMenuMap->addActions({FFillSep, FFillItem, FFillClearItem});
}

void TFormMain::FlightPropertiesClick()
{
    StandInMapContextClick(FFlightPropsItem->text());
}

void TFormMain::ApproachItemClick()
{
    StandInMapContextClick(FApproachItem->text());
}

void TFormMain::ChartsItemClick()
{
    StandInMapContextClick(FChartsItem->text());
}

void TFormMain::ProcItemClick()
{
    StandInMapContextClick(FProcItem->text());
}

void TFormMain::DepItemClick()
{
    StandInMapContextClick(FDepItem->text());
}

void TFormMain::ArrItemClick()
{
    StandInMapContextClick(FArrItem->text());
}

void TFormMain::EditBookmark(int AIndex)
{
    if (!FBookmarks || AIndex < 0 || AIndex >= FBookmarks->Count())
        return;
    StandInWindow(QStringLiteral("Bookmark Properties"));
}
