#pragma once
// The tour window "Tour/Itinerary/Flight Plan List": the legs (plan
// elements) of the data module's tour, with the commands that start, open
// and save tours, insert the active plan, remove, reorder and inspect legs
// and make one the active plan. One window at most; closing it frees it.
//
// Tour files (".tourx") are the tour element as XML, written through a
// temporary file. Their waypoints' Lat and Lon are written with a decimal
// point, whatever the user's regional settings, and read with a point or a
// comma; in memory they are regional text as in every plan. Everything else
// a leg carries is written and read back unchanged.
#include "components/FDlgBase.h"
#include "foundation/CorDOM.h"

#include <QString>

class QAction;
class QLabel;
class TVirtGrid;

// The tour element of a ".tourx" file; the parser's exception when it is
// not well-formed XML, holds no element or is cut short (ends inside an
// element).
INodePtr LoadTourFile(const QString& AFileName);
// Writes the tour as XML to AFileName through a temporary file (a failed
// write raises EInOutError and leaves the old file). The element itself is
// not changed.
void SaveTourFile(const INodePtr& ATour, const QString& AFileName);
// Plan files (".fplx") keep their positions as tour files do: the plan's Lat
// and Lon, read from a file, become regional text; SavePlanFile writes the
// plan element with them in the file form (the element is not changed).
void PlanPositionsFromFile(const INodePtr& APlan);
void SavePlanFile(const INodePtr& APlan, const QString& AFileName);

class TFormFlightPlanList : public TFormBaseDialog
{
public:
    explicit TFormFlightPlanList(QWidget* AOwner = nullptr);
    ~TFormFlightPlanList() override;

    // Makes the window once (owned by AOwner) and shows it.
    static TFormFlightPlanList* CreateAndShow(QWidget* AOwner);
    static TFormFlightPlanList* Instance();

    void UpdateGUI();
    void UpdateActions();
    QString Cell(int ARow, int ACol) const;

    // The commands; the file commands' bodies take the chosen file.
    void CmdNewTourExecute();
    void CmdOpenTourExecute();
    void OpenTour(const QString& AFileName, bool AAsText);
    void CmdSaveTourExecute();
    void CmdSaveTourAsExecute();
    void SaveTourAs(const QString& AFileName);
    void CmdInsertCurrentPlanExecute();
    void CmdSelectPlanExecute();
    void CmdPlanPropertiesExecute();
    void CmdDeletePlanExecute();
    void CmdMoveUpExecute();
    void CmdMoveDownExecute();

    TVirtGrid* List = nullptr;
    QLabel* StatusPanel = nullptr;
    QAction* CmdNewTour = nullptr;
    QAction* CmdOpenTour = nullptr;
    QAction* CmdSaveTour = nullptr;
    QAction* CmdSaveTourAs = nullptr;
    QAction* CmdInsertCurrentPlan = nullptr;
    QAction* CmdSelectPlan = nullptr;
    QAction* CmdPlanProperties = nullptr;
    QAction* CmdDeletePlan = nullptr;
    QAction* CmdMoveUp = nullptr;
    QAction* CmdMoveDown = nullptr;

private:
    int LegCount() const;
    INodePtr Leg(int AIndex) const;
    void Announce();
    // Reads a tour file (or a text tour) into the data module's tour; raises
    // when it cannot, the current tour then kept.
    void ReadTour(const QString& AFileName, bool AAsText);
    // Writes the tour to AFileName; false after a box that names the file.
    bool WriteTour(const QString& AFileName);
    void ErrorBox(const QString& AText);
    QString ToursFolder() const;
    void RememberFolder(const QString& AFileName);
};
