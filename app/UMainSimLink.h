#pragma once
// The simulator link: the client library loaded at creation, the connection
// (open, the aircraft's data definition and request, dispatch, close), the
// records turned into the aircraft state and the flight track, the weather
// request of the airport window, and the Track menu's simulator commands.
#include "UMainContext.h"

#include "platform/SimConnectTypes.h"
#include "livedata/USimConnect.h"
#include "platform/UMessages.h"

#include <memory>

class TMainOptions;
class TMainView;

class TMainSimLink
{
public:
    TMainSimLink(TMainContext& AContext, TMainView& AView, TMainOptions& AOptions);
    ~TMainSimLink();

    // Loads the library the configuration names; without it the connect
    // command is disabled.
    void InitializeSimConnect();
    // "Connect to FSX", "Connect to SimConnect...", "Follow Aircraft
    // Position", "Reset Aircraft Position" (Track) and "Edit SimConnect.cfg..."
    // (Help).
    void CreateSimLinkCommands();

    // The configuration index for SimConnect_Open and the folder to make
    // current around it: -1 and none on this computer, 0 and the user data
    // folder (SimConnect.cfg written there) for another computer, else the
    // chosen entry of the user's SimConnect.cfg. Raises on a value that must
    // not go into the file.
    int SimConnectOpenIndex(QString& ACfgFolder);
    void ConnectToFSX();
    void DisconnectFromFSX();
    bool IsConnectedToFSX() const;
    void CmdConnectToFSXExecute();
    void CmdConnectToSimConnectExecute();
    void CmdTrackResetAircraftPosExecute();
    // Reset Flight Track..., then Reset Aircraft Position.
    void CmdTrackResetBothExecute();
    void SImConnectini1Click();
    // The file of the user's own entries in the documents folder, which the
    // library reads after the current folder's; the program never writes it.
    static QString SimConnectCfgFileName();

    // One record of SimConnect_CallDispatch (ACount bytes).
    void SimConnectDispatchHandler(const unsigned char* AData, DWORD ACount);
    // UM_SIMCONNECT, UM_FLIGHTSIMCONNECT, UM_FLIGHTSIMCONNECTED,
    // UM_UPDATECURRENTPOSITION, UM_ASYNCGETAIRPORTWEATHER; false for others.
    bool HandleMessage(unsigned AMsg, WPARAM wParam, LPARAM lParam, LRESULT& AResult);

    bool WasConnected() const { return FWasConnected; }
    bool FollowAircraft() const { return FFollowAircraft; }

private:
    void NotifyUpdatePosition();
    void SetConnectChecked(bool AOn);
    // Status panel 0's text while a connection is open; cleared when it ends.
    static QString ConnectedText();
    void ClearConnectedText();

    TMainContext& FContext;
    TMainView& FView;
    TMainOptions& FOptions;
    std::unique_ptr<TSimConnectWindow> FLink;
    int FSimConnectIndex = -1;
    bool FWasConnected = false;
    bool FFollowAircraft = false;
};
