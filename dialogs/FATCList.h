#pragma once
// The traffic lists of the online networks: the controller list ("ATC List",
// here) and the pilot list (FPilotList.h), twins over one base. Each has a
// tab per network of OnlineATCWorld and a virtual grid over the clients of
// the selected network's snapshot. The row count is the snapshot's at the
// last refresh (tab change, SelectTab, show): a download may replace the
// snapshot at any time, so every cell and every command reads it under the
// network's lock, and a row past the new end shows nothing and does nothing.
//
// Both send UM_SHOWFORMNOTIFY to the main window when shown and destroyed,
// UM_CENTERMAP to centre the map on a client and UM_PROPERTIES with the
// client's element to open its property window.
#include "components/FDlgBase.h"
#include "components/VGrids.h"
#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "platform/UMessages.h"

class QStatusBar;
class QTabBar;
class TOnlineATCClient;
class TOnlineATCNetwork;
class TOnlineATCNetworkStatus;

class TFormTrafficList : public TFormBaseDialog
{
public:
    ~TFormTrafficList() override;

    // Shown, raised and activated, the keyboard focus in the list.
    void ShowInFront();
    // Selects tab ATabNum and refreshes the rows.
    void SelectTab(int ATabNum);
    // The row count from the selected network's present snapshot.
    void RefreshRows();
    int RowCount() const;
    // The text of a cell; empty for a row past the snapshot's present end.
    QString CellText(int ARow, int AColumn) const;
    // The colours of a row as drawn: background, text, and whether the
    // column is bold. A row past the snapshot's end keeps the grid's own.
    void RowColors(int ARow, int AColumn, bool ASelected, TColor& ABackground, TColor& AText, bool& ABold) const;
    TOnlineATCNetwork* SelectedNetwork() const;
    QString PositionText() const;
    int SelectedRow() const;
    void SetSelectedRow(int ARow);

    void CmdCenterMapOnExecute();
    void CmdPropsExecute();

    QStatusBar* StatBar = nullptr;
    QTabBar* NetTabs = nullptr;
    TVirtGrid* List = nullptr;
    QAction* CmdCenterMapOn = nullptr;
    QAction* CmdProps = nullptr;

protected:
    TFormTrafficList(QWidget* AOwner, WPARAM AFormId, TColor AShade, const QString& APositionFormat);
    void showEvent(QShowEvent* AEvent) override;

    void AddColumn(const QString& ACaption, int AWidth, TAlignment AAlign = taLeftJustify);
    // Of the snapshot, read under its network's lock by the callers.
    virtual int SnapshotCount(const TOnlineATCNetworkStatus& AStat) const = 0;
    virtual QString ClientCell(const TOnlineATCNetworkStatus& AStat, int ARow, int AColumn) const = 0;
    // The client has a callsign (controllers) or a departure (pilots); else
    // its row is drawn in silver.
    virtual bool ClientKnown(const TOnlineATCNetworkStatus& AStat, int ARow) const = 0;
    virtual TLatLon ClientPosition(const TOnlineATCNetworkStatus& AStat, int ARow) const = 0;
    virtual INodePtr ClientNode(const TOnlineATCNetworkStatus& AStat, int ARow) const = 0;

private:
    void UpdatePosition();
    // Runs AReader with the selected network's snapshot under its lock when
    // ARow lies inside it; false (nothing run) otherwise.
    template <class F>
    bool WithClient(int ARow, F AReader) const;

    WPARAM FFormId;
    TColor FShade;
    QString FPositionFormat;
    int FSortColumn = 0;
    int FRowCount = 0;
    bool FTabsFilled = false;
};

class TFormATCList : public TFormTrafficList
{
public:
    // Nothing without networks; else the one window, made on first use,
    // shown and brought to the front.
    static TFormATCList* CreateAndShow(QWidget* AOwner);
    static TFormATCList* Instance();
    ~TFormATCList() override;

    // The text of a controller's column as the list shows it.
    static QString ATCCellText(const TOnlineATCClient& AClient, int AColumn);

protected:
    int SnapshotCount(const TOnlineATCNetworkStatus& AStat) const override;
    QString ClientCell(const TOnlineATCNetworkStatus& AStat, int ARow, int AColumn) const override;
    bool ClientKnown(const TOnlineATCNetworkStatus& AStat, int ARow) const override;
    TLatLon ClientPosition(const TOnlineATCNetworkStatus& AStat, int ARow) const override;
    INodePtr ClientNode(const TOnlineATCNetworkStatus& AStat, int ARow) const override;

private:
    explicit TFormATCList(QWidget* AOwner);
};
