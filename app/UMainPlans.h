#pragma once
// The main window's flight plans and tours: the "Plans" menu, the plan
// messages of the plan editor and the tour window, the leg values, plan
// files in the program's own format and in the simulator's (.pln), the plan
// made from a route finder's text page, and the active plan put into the
// tour.
#include "UMainContext.h"

#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "platform/UMessages.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

class TMainPlans
{
public:
    explicit TMainPlans(TMainContext& AContext);

    // The file a plan dialog chose and the filter the user left selected
    // (1 own format, 2 simulator plan, 3 all files); an empty name when the
    // user cancelled.
    struct TPlanFileChoice
    {
        QString FileName;
        int FilterIndex = 0;
    };
    // Stands for the open and save dialogs (tests): ASave, the filter
    // preselected, the initial folder and the proposed name.
    using TPlanFileDialogFunc = std::function<TPlanFileChoice(QWidget* AOwner, bool ASave, int AFilterIndex,
                                                              const QString& AFolder, const QString& AProposed)>;
    static void SetPlanFileDialogFunc(TPlanFileDialogFunc AFunc);

    // Sets up the printer for a printout (the print dialog); false when the
    // user cancels. Tests stand in for the dialog.
    using TPrinterSetupFunc = std::function<bool(QPrinter& APrinter, QWidget* AOwner)>;
    static void SetPrinterSetupFunc(TPrinterSetupFunc AFunc);

    // The "Plans" menu's commands.
    void CreatePlanCommands();

    // The one plan editor (owned by the main window), showing the active plan.
    void ShowPlanEditor();
    // "Plan Details...": an empty plan first when there is none.
    void CmdPlanModifyExecute();
    // A new empty plan, shown in the editor.
    void CmdPlanNewExecute();
    // A new empty plan replaces the active one; the editor shows it.
    void CmdPlanClearExecute();
    // A user waypoint at the map centre, rounded to a grid of the zoom.
    void CmdPlanNewWaypointAtCenterExecute();
    // Asks for a plan file and makes it the active plan.
    void OpenPlanFile(int AFilterIndex, const QString& AFolderKey);
    // Asks for a file name and writes the active plan in the format of the
    // filter the user left selected.
    void SavePlanAs(int AFilterIndex, const QString& AFolderKey);
    // The tour window, made once.
    void ShowTourWindow();
    // The active plan into the tour: a new leg, or in place of the leg with
    // its key when the user says so.
    void TourInsertPlan();
    // The modal import window over AOwner (the main window when null); on OK
    // the plan made from its lines becomes the active plan.
    void ImportPlanText(QWidget* AOwner);
    // A plan made from the text's lines becomes the active plan when it has
    // waypoints; true then.
    bool PlanFromText(const QStringList& ALines);
    // The legs computed again, the map centred on the first waypoint and
    // repainted; the editor shows the plan (forced: refilled), or keeps the
    // tour leg it was opened on, whose legs are computed too.
    void RefreshPlan(bool AForceUpdate);
    // Another window replaced the plan: refreshed and shown in the editor.
    void PlanExternallyChanged();
    // The plan of a parsed simulator document becomes the active plan; false
    // (the active plan unchanged) when the document holds none.
    bool ImportFSXFlightPlan(const INodePtr& AFSXNode);

    // The print dialog over AOwner, then the printout of the active plan
    // under APlan's header; a printing error shows a box.
    void PrintFlightPlan(const INodePtr& APlan, QWidget* AOwner);

    // The plan and tour messages (1030-1037, 1051, 1052); true when the
    // message was one of them.
    bool HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam, LRESULT& AResult);

private:
    TPlanFileChoice AskPlanFile(bool ASave, int AFilterIndex, const QString& AFolder, const QString& AProposed);
    // Reads the file in the format of the filter; the new plan, or null
    // after a box that says why not.
    INodePtr ReadPlanFile(const QString& AFileName, int AFilterIndex);
    void ErrorBox(const QString& AText);
    bool IsTourLeg(const INodePtr& APlan) const;

    TMainContext& FContext;
    // The active plan as last handed to the plan editor: while the editor
    // shows it, the editor follows the active plan.
    std::weak_ptr<INode> FEditorActivePlan;
};

// ---- leg values (UMainPlans_Legs.cpp) ----

// "Dist", "Course", "CumDist" and "DistRem" of every waypoint ("%.0n" texts,
// ellipsoid distances in NM and initial true courses); a waypoint at exactly
// 0, 0 has no position: no leg starts or ends there, and its leg values are
// cleared, as are "Dist" and "Course" of the last waypoint.
void ComputePlanLegs(const INodePtr& APlan);

// ---- the simulator's plan files (UMainPlans_FSX.cpp) ----

// The simulator document of a plan; null when it has no waypoint. An empty
// plan "Type" becomes "IFR".
INodePtr ExportToFSXFlightPlan(const INodePtr& APlan);
// The bytes of a .pln file: the preamble lines and the document, 4 blanks
// per level, in UTF-8.
QByteArray FSXFlightPlanFileBytes(const INodePtr& ADocument);
// A plan file's bytes as the XML reader takes them (the ANSI code page with
// character references): a simulator writes UTF-8 (with or without a
// byte-order mark, declared) or UTF-16, our own plans are ANSI. Bytes that
// are not what they declare are left as they are.
QByteArray PlanFileBytesForParser(const QByteArray& ABytes);
// Parses a plan file of either kind by its encoding. Raises
// EFileNotFoundException, EInOutError or EXMLParseError.
INodePtr LoadPlanFile(const QString& AFileName);
// The plan of a parsed simulator document (root "SimBase.Document"); null
// when it holds no "FlightPlan.FlightPlan" or no waypoint.
INodePtr ReadFSXFlightPlan(const INodePtr& AFSXNode);
// A "WorldPosition" text: latitude and longitude (0, 0 when either is
// missing). Also reads files written with a decimal comma.
TLatLon ReadFSXWorldPosition(const QString& AText);

// ---- the route finder's text page (UMainPlans_PlanText.cpp) ----

// Fills APlan with the waypoints of the text's table, their airways from
// its route line and "Airport" for the ends when the two agree.
void ParsePlanText(const QStringList& ALines, const INodePtr& APlan);
// One table line as a "Waypoint" element; null for an empty line.
INodePtr ParsePlanTextWaypoint(const QString& ALine);
// The "Facility" children of ARoute from the route text.
void ParseRouteFacilities(const QString& AText, const INodePtr& ARoute);
