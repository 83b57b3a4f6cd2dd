#pragma once
// The live traffic: the traffic timer, following the aircraft, the alert bins, the network switch
// and the flight plan's and the tour's switches.
#include "UMainContext.h"

class QTimer;

class TMainLiveData
{
public:
    // Makes the traffic timer.
    explicit TMainLiveData(TMainContext& AContext);

    // The switches of the configuration and the commands, read at creation.
    void ReadSettings();
    void SetShowNetworkData(bool AOn) { FShowNetworkData = AOn; }
    bool ShowNetworkData() const { return FShowNetworkData; }
    // The area-feed refresh check, every 1000 ms (the networks' concern
    // answers it).
    QTimer* AdsbTimer() const { return FAdsbTimer; }
    // The alerts are looked at in this many turns of the alert timer.
    int AlertBins() const { return FAlertBins; }
    // Nothing may call back into a window that goes.
    void StopTimers();

    // Answers to the hub: no messages yet; CmdShowNetworkData's switch.

private:
    TMainContext& FContext;
    QTimer* FAdsbTimer = nullptr;
    bool FShowPlan = true;
    bool FShowTour = true;
    bool FShowNetworkData = true;
    bool FFollowAircraft = false;
    int FAlertBins = 3;
};
