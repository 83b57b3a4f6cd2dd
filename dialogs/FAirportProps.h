#pragma once
// The airport window "Airport Properties": one airport of the navigation
// database with its identity and position (General), its runway ends and
// their drawing switches (Runways), the simulator's weather at the airport
// (Weather) and the FAA's charts of the airport (Charts,
// FAirportProps_Charts.cpp).
//
// The main window opens one modeless window per airport (its record
// property windows); the database window opens one modal on a new airport.
// Positions are stored in the record as numbers with a decimal point, and
// handed to the flight plan as numbers, whatever the user typed (degrees
// and minutes too). The METAR texts are shown as plain text and in a
// browser view that follows no links.
#include "components/FDlgBase.h"
#include "foundation/CorDOM.h"
#include "livedata/UTerminalCharts.h"
#include "platform/UMessages.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTextBrowser;
class QTextEdit;
class QTreeWidget;
class TData;
class TVirtGrid;

class TFormAirportProps : public TMessageReceiver<TFormBaseDialog>
{
public:
    explicit TFormAirportProps(QWidget* AOwner = nullptr);
    ~TFormAirportProps() override;

    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) override;

    const INodePtr& Airport() const { return FAirport; }
    void PopulateForm(const INodePtr& AnAirport);
    void SelectRunway(const INodePtr& ARunwayEnd);
    bool Validate();
    // Writes the edits into the element and, with CenterOnSave, centres the
    // map on it.
    void SaveForm();
    // Off for a new record that the database may still refuse: its caller
    // centres the map once the record is in.
    bool CenterOnSave = true;
    void UpdateStatus();
    void UpdateFormattedMetar(const QString& AMetar);
    // Whether the observation is of this window's station (its ICAO code).
    bool IsOwnMetar(const QString& AMetar) const;

    // The runway grid's cell text of one runway end.
    static QString RunwayCellText(const INodePtr& ARunwayEnd, int AColumn);

    // ---- the Charts page ----
    // Asks for the Charts page with the approach charts of ARunwayEnd (may
    // be null) selected; opened now when the window is visible.
    void ShowCharts(const INodePtr& ARunwayEnd);
    void ShowChartsPage();
    void FillChartList();
    void OpenSelectedCharts();
    const TTerminalChartArray& ListedCharts() const { return FCharts; }
    const QStringList& OpenWanted() const { return FOpenWanted; }

    // The chart service the windows use (the process's one by default);
    // tests and the demo put their own in place (null: the default again).
    static void SetChartService(TTerminalCharts* AService);
    static TTerminalCharts& ChartService();
    // The same without making the process's one; null when there is none.
    static TTerminalCharts* ExistingChartService();
    // How a chart file is opened (the desktop's PDF viewer by default).
    static void SetChartOpener(std::function<void(const QString& AFile)> AOpener);
    static void OpenChartFile(const QString& AFile);

    // The controls the handlers and tests reach.
    QTabWidget* Pages = nullptr;
    QWidget* PageGeneral = nullptr;
    QWidget* PageRunways = nullptr;
    QWidget* PageWeather = nullptr;
    QWidget* PageCharts = nullptr;
    QLineEdit* EdICAO = nullptr;
    QLineEdit* EdName = nullptr;
    QLineEdit* EdCity = nullptr;
    QLineEdit* EdCountry = nullptr;
    QLineEdit* EdLat = nullptr;
    QLineEdit* EdLon = nullptr;
    TVirtGrid* LstRwys = nullptr;
    QLabel* LblRunways = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BtnCenterMap = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* BtnShowILS = nullptr;
    QPushButton* BtnShowProcs = nullptr;
    QPushButton* BtnShowDeps = nullptr;
    QPushButton* BtnShowArrs = nullptr;
    QPushButton* BtnOpenChart = nullptr;
    QPushButton* BtnGetSimMetar = nullptr;
    QCheckBox* CheckBoxRaw = nullptr;
    QStackedWidget* NotebookMetarSim = nullptr;
    QWidget* PageBrowser = nullptr;
    QTextEdit* EdMetar = nullptr;
    QTextBrowser* FBrowser = nullptr;
    QLabel* LblCharts = nullptr;
    QTreeWidget* LstCharts = nullptr;
    QLabel* LblChartsNote = nullptr;
    QStatusBar* StatBar = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void FormShow();
    void BuildGeneralPage();
    void BuildRunwaysPage();
    void BuildWeatherPage();
    void BuildChartsPage();
    void PagesChange();
    INodePtr SelectedRunway() const;
    void ToggleShown(void (TData::*AToggle)(const INodePtr&));
    void BtnCenterMapClick();
    void BtnAddToPlanClick();
    void BtnGetSimMetarClick();
    void ChartsMessage(WPARAM wParam);
    void SetStatusText(const QString& AText);

    INodePtr FAirport;
    INodePtr FSelectRunway;
    bool FShown = false;
    // The Charts page.
    TTerminalChartArray FCharts;
    QString FChartsRunway;
    bool FShowCharts = false;
    QStringList FOpenWanted;
    std::unique_ptr<QObject> FChartsWnd;
};
