#pragma once
// The flight-track window "Flight Track": the statistics of the recorded
// flight track and the list of its fixes, and the commands that save the
// track to a file or replace it by one loaded from a file (UM_TRACKSAVE and
// UM_TRACKLOAD to the main window). The main window's track timer posts
// WM_UPDATETRACK to FlightTrackWindowHandle() while the window is open. One
// window at most; closing it frees it.
#include "MMain.h"

#include "platform/UMessages.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QTabWidget;
class TVirtGrid;

// The name of one statistic of the track ("Start Time (Real UTC)" ...).
QString FlightAnalysisName(TFlightAnalysisData AItem);

class TFormFlightTrack : public TMessageReceiver<QMainWindow>
{
public:
    explicit TFormFlightTrack(QWidget* AOwner = nullptr);
    ~TFormFlightTrack() override;

    // The command "Show Flight Track Details...": the window, made once with
    // AOwner, on page ATabNo (negative: 0), shown and brought to the front.
    static TFormFlightTrack* CreateAndShow(QWidget* AOwner, int ATabNo);
    static TFormFlightTrack* Instance();

    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) override;
    void RefreshDetails();
    void RefreshAnalysis();
    // The text of a fix cell: "Time", "Altitude", "Gnd.Speed", "Latitude", "Longitude".
    static QString FixCellText(const TFlightData& AFix, int AColumn);

    QAction* BtnSave = nullptr;
    QAction* BtnLoad = nullptr;
    QTabWidget* Pages = nullptr;
    TVirtGrid* LstAnalysis = nullptr;
    TVirtGrid* LstDetails = nullptr;
    QLabel* StatusPanel = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
};

// The open flight-track window as the receiver of WM_UPDATETRACK; null while
// it is closed.
QPointer<QObject> FlightTrackWindowHandle();
