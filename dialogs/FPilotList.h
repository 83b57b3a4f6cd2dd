#pragma once
// "Pilot List": the pilots and ADS-B aircraft of the online networks, the
// twin of the controller list (FATCList.h), 15 columns. Pilots without a
// flight plan (no departure) are drawn in silver.
#include "dialogs/FATCList.h"

class QToolBar;
class TOnlinePilotClient;

class TFormPilotList : public TFormTrafficList
{
public:
    // Nothing without networks; else the one window, made on first use,
    // shown and brought to the front.
    static TFormPilotList* CreateAndShow(QWidget* AOwner);
    static TFormPilotList* Instance();
    ~TFormPilotList() override;

    // The text of a pilot's column as the list shows it.
    static QString PilotCellText(const TOnlinePilotClient& AClient, int AColumn);

    QToolBar* ToolBar1 = nullptr;

protected:
    int SnapshotCount(const TOnlineATCNetworkStatus& AStat) const override;
    QString ClientCell(const TOnlineATCNetworkStatus& AStat, int ARow, int AColumn) const override;
    bool ClientKnown(const TOnlineATCNetworkStatus& AStat, int ARow) const override;
    TLatLon ClientPosition(const TOnlineATCNetworkStatus& AStat, int ARow) const override;
    INodePtr ClientNode(const TOnlineATCNetworkStatus& AStat, int ARow) const override;

private:
    explicit TFormPilotList(QWidget* AOwner);
};
