#pragma once
// The main window's flight plans and tours: the plan editor and the tour
// window it opens, the "Plans" menu, and the plan made from a route
// finder's text page.
#include "UMainContext.h"

#include "foundation/CorDOM.h"
#include "platform/UMessages.h"

#include <QStringList>

class QWidget;

class TMainPlans
{
public:
    explicit TMainPlans(TMainContext& AContext);

    // The "Plans" menu's commands.
    void CreatePlanCommands();

    // The one plan editor (owned by the main window), showing the active plan.
    void ShowPlanEditor();
    // "Plan Details...": an empty plan first when there is none.
    void CmdPlanModifyExecute();
    // The tour window, made once.
    void ShowTourWindow();
    // The modal import window over AOwner (the main window when null); on OK
    // the plan made from its lines becomes the active plan.
    void ImportPlanText(QWidget* AOwner);
    // A plan made from the text's lines becomes the active plan when it has
    // waypoints; true then.
    bool PlanFromText(const QStringList& ALines);
    // The editor shows the active plan again (forced: refilled) and the map
    // is repainted.
    void RefreshPlan(bool AForceUpdate);

    // UM_TOUROPEN and UM_PLANIMPORT; true when the message was one of them.
    bool HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam, LRESULT& AResult);

private:
    TMainContext& FContext;
};

// ---- the route finder's text page (UMainPlans_PlanText.cpp) ----

// Fills APlan with the waypoints of the text's table, their airways from
// its route line and "Airport" for the ends when the two agree.
void ParsePlanText(const QStringList& ALines, const INodePtr& APlan);
// One table line as a "Waypoint" element; null for an empty line.
INodePtr ParsePlanTextWaypoint(const QString& ALine);
// The "Facility" children of ARoute from the route text.
void ParseRouteFacilities(const QString& AText, const INodePtr& ARoute);
