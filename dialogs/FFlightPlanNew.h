#pragma once
// The flight-plan editor "Flight Plan": one plan element shown and edited in
// place on three pages (the plan's details with the filing route, the
// waypoint list, the simulator aircraft's progress along the plan).
//
// The editor computes no leg values: after every change of the waypoints it
// sends UM_PLANUPDATED to the main window, which recomputes the plan shown
// (the active plan, or the tour leg the tour window opened here) and hands
// it back with SetPlan (the same element, not forced, so the user's typing
// stays). Files, the map, the tour and the simulator are the
// main window's: the editor sends it a message and the work is done when the
// call returns. One editor at a time; closing it frees it.
//
// Numbers: Lat and Lon of plan waypoints are regional text (read with a
// point too, see ReadNodeLatLon); records of the navigation database hold
// invariant text, which the editor converts when it copies a record's
// position into a waypoint.
#include "MMain.h"

#include "components/FDlgBase.h"
#include "foundation/CorDOM.h"
#include "foundation/UColor.h"
#include "platform/UMessages.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QDateTime>

#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class TCorNameValueDisplay;
class TFlightProgressBox;
class TVirtGrid;

// ---- pure pieces, testable without a window ----

// The route for filing of the plan's waypoints: empty for fewer than two.
QString FilingRoute(const INodePtr& APlan);

// The alarm line of the progress page.
struct TProgressAlarm
{
    QString Text;
    QColor Color;
    int PointSize = 12;
    bool Beep = false;
};
TProgressAlarm ProgressAlarm(bool AConnected, const TSimData& ASim, double AGroundSpeed);
// The seven environment values, a single blank each when not connected.
QStringList EnvironmentValues(bool AConnected, const TEnvironmentData& AEnv);
// The twelve aircraft values; not connected: a blank in rows 0 and 3 .. 11,
// and rows 1 and 2 empty (they keep what the display shows).
QStringList AircraftValues(bool AConnected, const TAircraftData& AAircraft);
// The "DistTo", "ETE" and "ETA[Z]" cells of a waypoint for the aircraft at
// AAircraft moving at AGroundSpeed knots; AUtcNow is the clock.
struct TWaypointEta
{
    QString DistTo, ETE, ETA;
};
TWaypointEta WaypointEta(const TLatLon& AAircraft, double AGroundSpeed, const TLatLon& AWaypoint,
                         const QDateTime& AUtcNow);

// ---- the window ----

// The painted table of the forty flight-progress rows.
class TFlightProgressBox : public QWidget
{
public:
    explicit TFlightProgressBox(QWidget* AParent = nullptr);
    // The value column only (new values), or the whole table (the
    // connection changed).
    void Invalidate(bool AWhole);
    // Where captions end and values begin: two fifths of the width.
    int DividerX() const { return width() * 2 / 5; }
    // Room for all the rows and the widest caption.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
};

class TFormFlightPlanNew : public TMessageReceiver<TFormBaseDialog>
{
public:
    explicit TFormFlightPlanNew(QWidget* AOwner = nullptr);
    ~TFormFlightPlanNew() override;

    // The one editor: made on first use (owned by AOwner), then shown with
    // APlan (SetPlan, not forced) and brought to the front.
    static TFormFlightPlanNew* ShowPlan(QWidget* AOwner, const INodePtr& APlan);
    // The editor, null while there is none.
    static TFormFlightPlanNew* Instance();

    // Another element than the one shown, or AForceUpdate: the form is
    // cleared and filled from APlan (null shows nothing). Otherwise nothing.
    void SetPlan(const INodePtr& APlan, bool AForceUpdate);
    const INodePtr& Plan() const { return FPlan; }
    bool Connected() const;

    void PopulateForm();
    void SaveForm();
    void ClearForm();
    void UpdateCaption();
    void UpdateStatusBar();
    void UpdateFilingRoute();
    // The departure and destination edits show the plan's first and last
    // waypoint; a lone waypoint only in one of them.
    void ShowAerodromes();
    QString GetFilingRoute() const { return FilingRoute(FPlan); }
    // A typed departure (ADestination false) or destination applied to the plan.
    void ApplyAerodrome(bool ADestination);
    void ShowAerodromeProperties(QLineEdit* AEdit);
    void FillNetworkList();
    void ConnectedChanged();
    // The enabled state of the commands that depend on the plan shown.
    void UpdateActions();

    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) override;

    // ---- waypoint list (FFlightPlanNew_Waypoints.cpp) ----
    QString WaypointCell(int ARow, int ACol) const;
    int WaypointCount() const;
    INodePtr Waypoint(int AIndex) const;
    bool WaypointSelected(int AIndex) const;
    void CmdWaypointNewExecute();
    void CmdWaypointPropertiesExecute();
    void CmdWaypointDeleteExecute();
    void CmdWaypointUpExecute();
    void CmdWaypointDnExecute();
    void CmdCenterMapOnExecute();
    void CmdNewWaypointAtMapCenterExecute();
    void CmdReverseFlightPlanExecute();
    // Edits a waypoint modally; true on OK. A test may replace it.
    std::function<bool(QWidget* AOwner, const INodePtr& AWaypoint)> EditWaypoint;

    // ---- progress page (FFlightPlanNew_Progress.cpp) ----
    // Alarm and values of the page from the data module, as the next paint shows them.
    void UpdateProgressValues();

    // Controls, named as the window's own.
    QToolBar* ToolBar = nullptr;
    QTabWidget* Pages = nullptr;
    QComboBox* EdType = nullptr;
    QComboBox* LstTypeOfPlan = nullptr;
    QComboBox* EdAircraft = nullptr;
    QLineEdit* EdFlightNo = nullptr;
    QComboBox* LstNetwork = nullptr;
    QComboBox* EdDepartPos = nullptr;
    QLineEdit* EdDeparture = nullptr;
    QLineEdit* EdDestination = nullptr;
    QComboBox* LstDepartureTZ = nullptr;
    QComboBox* LstDestinationTZ = nullptr;
    QDateEdit* DateOfFlight = nullptr;
    QLineEdit* EdSimTimeOUTZulu = nullptr;
    QLineEdit* EdSimTimeOUTLocal = nullptr;
    QLineEdit* EdSimTimeINZulu = nullptr;
    QLineEdit* EdSimTimeINLocal = nullptr;
    QLineEdit* EdRealTimeOUTZulu = nullptr;
    QLineEdit* EdRealTimeOUTLocal = nullptr;
    QLineEdit* EdRealTimeINZulu = nullptr;
    QLineEdit* EdRealTimeINLocal = nullptr;
    QComboBox* EdRouteType = nullptr;
    QLineEdit* EdAltitude = nullptr;
    QLineEdit* EdSpeed = nullptr;
    QLineEdit* EdAlt[4] = {};
    QLineEdit* EdPlanDistance = nullptr;
    QLineEdit* EdGCDistance = nullptr;
    QPlainTextEdit* MemoRoute = nullptr;
    QPushButton* BtnUpdateRoute = nullptr;
    QPlainTextEdit* MemoComments = nullptr;
    QLabel* StatusPanels[4] = {};
    TVirtGrid* List = nullptr;
    QLabel* LblAlarm = nullptr;
    TFlightProgressBox* ProgressBox = nullptr;
    TCorNameValueDisplay* AircraftDisplay = nullptr;
    TCorNameValueDisplay* EnvironmentDisplay = nullptr;

    QAction* CmdNewFlightPlan = nullptr;
    QAction* CmdOpenFlightPlan = nullptr;
    QAction* CmdSavePlanAs = nullptr;
    QAction* CmdSavePlanToFS = nullptr;
    QAction* CmdPrintFlightPlan = nullptr;
    QAction* CmdImportFlightPlan = nullptr;
    QAction* CmdFileRoute = nullptr;
    QAction* CmdReverseFlightPlan = nullptr;
    QAction* CmdTourManagement = nullptr;
    QAction* CmdInsertPlanIntoTour = nullptr;
    QAction* CmdConnectToFSX = nullptr;
    QAction* CmdShowDepCircles = nullptr;
    QAction* CmdShowDestCircles = nullptr;
    QAction* CmdSaveChangesToPlan = nullptr;
    QAction* CmdRevertChangesToPlan = nullptr;
    QAction* CmdWaypointNew = nullptr;
    QAction* CmdWaypointProperties = nullptr;
    QAction* CmdWaypointDelete = nullptr;
    QAction* CmdWaypointUp = nullptr;
    QAction* CmdWaypointDn = nullptr;
    QAction* CmdCenterMapOn = nullptr;
    QAction* CmdNewWaypointAtMapCenter = nullptr;

    // Every second waypoint row: red 221, green 238, blue 255.
    TColor FShade = 0xFFEEDD;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    QWidget* MakeDetailsPage();
    QWidget* MakeWaypointsPage();
    QWidget* MakeProgressPage();
    void MakeToolbar();
    // Sends a message to the main window and returns its answer.
    LRESULT SendToMain(unsigned Msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // After a change of the waypoints: repaint, announce, caption and route.
    void WaypointsChanged();
    void CenterMapOnRow(int ARow);
    void ImmediateAltitude();
    void ImmediateRouteType();
    void ImmediateDepartPos();
    void CircleToggled(QAction* AAction, const char16_t* AAttr, WPARAM AWhich);

    INodePtr FPlan;
    std::function<void(TData& Sender)> FPrevOnConnectedChange;
    bool FFilling = false;
    bool FDestroying = false;
};
