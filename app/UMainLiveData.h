#pragma once
// The simulator link and the live traffic: the simulator library, the
// traffic timer, following the aircraft, the alert bins, the network switch
// and the flight plan's and the tour's switches.
#include "UMainContext.h"

class QTimer;

class TMainLiveData
{
public:
    // Makes the traffic timer.
    explicit TMainLiveData(TMainContext& AContext);

    // Loads the simulator library the configuration names; without it the
    // connect command is disabled.
    void InitializeSimConnect();
    // The switches of the configuration and the commands, read at creation.
    void ReadSettings();
    void SetShowNetworkData(bool AOn) { FShowNetworkData = AOn; }
    bool ShowNetworkData() const { return FShowNetworkData; }
    // The area-feed refresh check, every 1000 ms (the networks' concern
    // answers it).
    QTimer* AdsbTimer() const { return FAdsbTimer; }
    // Nothing may call back into a window that goes.
    void StopTimers();
    // "Connect to SimConnect..." in the Track menu.
    void CreateSimConnectCommands();
    // The connection dialog on the five [Global] SimConnect options; on
    // Connect they are written back (and for a simulator on another computer
    // SimConnect.cfg in the configuration's folder).
    void CmdConnectToSimConnectExecute();

    // Answers to the hub: no messages yet; CmdShowNetworkData's switch and
    // the command CmdConnectToSimConnect.

private:
    TMainContext& FContext;
    QTimer* FAdsbTimer = nullptr;
    bool FShowPlan = true;
    bool FShowTour = true;
    bool FShowNetworkData = true;
    bool FFollowAircraft = false;
    int FAlertBins = 3;
};
