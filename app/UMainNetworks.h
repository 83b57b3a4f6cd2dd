#pragma once
// The online networks in the main window: the Networks box of the toolbar,
// refreshing a network, keeping an area feed fresh while the map moves, the
// status panel, the Network menu's data files (UMainNetworks.cpp), and the
// display lists that draw a network's controllers, pilots and FIRs over the
// map (UMainNetworkLayers.cpp).
//
// Threads: everything here runs on the main thread. A network's download
// thread replaces its snapshot under the network's lock; the lists are
// compiled, drawn and the data saved while holding that lock.
#include "UMainContext.h"

#include "foundation/UColor.h"
#include "foundation/MapTypes.h"
#include "livedata/UOnlineClients.h"

#include <QHash>

#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QTimer;
class TLayer;
class TMainLayers;
class TMainLiveData;
class TMainStaticData;
class TMainToolbar;
class TMainView;
class TOnlineATCNetwork;

// The rules of the area-feed refresh, apart from the window.
namespace AdsbRules {
// The back-off after a failed update: the larger of the service's
// Retry-After (at least 30 s) and twice the previous back-off capped at
// 600 s.
int NextBackoffSeconds(int APreviousSeconds, int ARetryAfterSeconds);
// The largest radius an area request asks for, as read from the option.
int ClampMaxRadius(int AOptionValue);
// The refresh interval of the option (at least 5 s).
int RefreshInterval(int AOptionValue);
// Whether a quota of requests left stops the automatic refresh (0 to 5).
bool QuotaStops(int AQuotaRemaining);
// Why an area request is due now, or empty: AAgeSeconds since the last
// request, AInterval the refresh interval; AViewKnown with the view's new
// centre and radius against the last request's.
QString DueReason(int AAgeSeconds, int AInterval, bool AViewKnown, const TLatLon& ALastCenter, double ALastRadius,
                  const TLatLon& ANewCenter, double ANewRadius);
} // namespace AdsbRules

class TMainNetworks
{
public:
    TMainNetworks(TMainContext& AContext, TMainLayers& ALayers, TMainStaticData& AStaticData,
                  TMainLiveData& ALiveData, TMainToolbar& AToolbar, TMainView& AView);
    ~TMainNetworks();

    // ---- the networks (UMainNetworks.cpp) ----
    // The Network menu and the Networks box on the toolbar (after the
    // toolbar's buttons).
    void CreateNetworkCommands();
    // One box item per network of the registry, the first one selected.
    void FillNetworkList();
    void LstNetworksChange();
    void CmdNetworkGetDataExecute();
    void NetworkRequestDone();
    // UM_UPDATENETWORK: wParam is the network whose update ended.
    void UMUpdateNetwork(TOnlineATCNetwork* ANet);
    void NetworkDataArrived(TOnlineATCNetwork* ANet);
    void UpdateNetworkStatus(TOnlineATCNetwork* ANet);
    bool AdsbViewArea(TOnlineATCNetwork* ANet, double& ALat, double& ALon, double& ARadius) const;
    void AdsbStartQuery(TOnlineATCNetwork* ANet, const std::function<void()>& ACallback, const QString& AReason);
    void AdsbStop() { FAdsbNet = nullptr; }
    void AdsbTimerTick();
    void CmdNetworkSaveDataAsExecute();
    void CmdNetworkOpenDataExecute();
    void OpenNetworkFiles(const QStringList& AFiles);
    void OpenNetworkFile(const QString& AFileName);
    void FitNetworkListWidth();
    // Writes the network's data text, headed by "; Saved at", to the file;
    // EInOutError when it cannot be written (the old file stays).
    static void SaveNetworkData(TOnlineATCNetwork& ANet, const QString& AFileName);
    void ClearNetworkItem(int AIndex);
    void CmdClearDataSingleNetworkExecute();
    void CmdClearDataAllNetworksExecute();

    QComboBox* LstNetworks() const { return FLstNetworks; }
    TOnlineATCNetwork* CurrATCNet() const { return FCurrATCNet; }
    // Whether the map draws the chosen network's pilots as points now.
    bool PilotPointsDrawn() const;
    TOnlineATCNetwork* AdsbNet() const { return FAdsbNet; }
    bool AdsbBusy() const { return FAdsbBusy; }
    int AdsbBackoffSeconds() const { return FAdsbBackoffSeconds; }
    // The network of box item AIndex, or null.
    TOnlineATCNetwork* ItemNetwork(int AIndex) const;
    int ItemIndexOf(const TOnlineATCNetwork* ANet) const;
    // The file dialogs of Save and Open: a test installs its own answer
    // (an empty result is Cancel).
    using TSaveFileFunc = std::function<QString(QWidget*, const QString& ATitle, const QString& AFileName)>;
    using TOpenFilesFunc = std::function<QStringList(QWidget*, const QString& AFolder)>;
    static void SetFileDialogFuncs(TSaveFileFunc ASave, TOpenFilesFunc AOpen);
    // The milliseconds of the area feed's ages and back-offs: a test
    // installs its own clock (unset: a monotonic clock).
    using TTickCountFunc = std::function<quint64()>;
    static void SetTickCountFunc(TTickCountFunc AFunc);

    // ---- the network layers (UMainNetworkLayers.cpp) ----
    enum TNetListKind {
        nlCtrDisks, nlCtrOutlines, nlCtrLabels, nlAppDepDisks, nlAppDepLabels, nlTowerDisks, nlTowerOutlines,
        nlTowerLabels, nlGndPoints, nlGndLabels, nlObsCircles, nlObsLabels, nlFSSCircles, nlFSSPoints,
        nlOtherLabels, nlPilotPoints, nlPilotLabels, nlPilotSymbols, nlPilotTrails, nlKindCount
    };
    static constexpr int FirstPilotKind = nlPilotPoints;
    // Which controllers a controller kind draws (ATIS: none), the radius
    // in NM its disk or circle has (0: none), and which pilots a pilot
    // kind draws (trails from 50 kt).
    static bool ControllerInKind(int AKind, TATCRole ARole);
    static double KindRadiusNM(int AKind, double ARange);
    static bool PilotInKind(int AKind, double ASpeed);
    void RefreshATCLayers(TOnlineATCNetwork* ANet, int AIndex);
    void RefreshPilotLayers(TOnlineATCNetwork* ANet, int AIndex);
    void DeleteATCLayers(int AIndex);
    void DeletePilotLayers(int AIndex);
    void RebuildNetworkLayers();
    // The after-draw painter's share: everything of the networks in one pass.
    void DrawNetworkData();
    void DrawFIRs();
    // The boundary points marked in the open FIR windows, as red points.
    void DrawSelectedFIRPoints();
    // How many marked points the last frame drew.
    int SelectedFIRPointsDrawn() const { return FSelectedFIRPointsDrawn; }
    void RefreshDisplayedFIRs(TOnlineATCNetwork* ANet);
    // The display list of that kind of box item AIndex's slot; 0 when none.
    quint32 SlotList(int AIndex, int AKind) const;
    // Draws the aircraft symbol (position, heading, border, fill, scale);
    // the aircraft painter installs it. Unset: pilots have no symbol.
    std::function<void(const TLatLon&, double, TColor, TColor, double)> DrawAirplaneSymbol;
    // The kinds compiled straight into the frame, without lists (for
    // measuring what the lists save).
    void DrawImmediate(TOnlineATCNetwork* ANet);

    // Answers to the hub: UM_UPDATENETWORK; the Network menu's commands,
    // the area-feed timer (the live data's), the Networks box.

private:
    using TSlot = std::array<quint32, nlKindCount>;
    // Compiles kinds AFrom..ATo of the slot from ANet under its lock.
    void CompileKinds(TOnlineATCNetwork* ANet, int AIndex, int AFrom, int ATo);
    void DeleteKinds(int AIndex, int AFrom, int ATo);
    // The geometry of one kind, drawn into the current list or the frame.
    void EmitKind(TOnlineATCNetwork& ANet, int AKind);
    void EmitPilotTrail(const TLatLon& APos, double AHeading, double ASpeed, TColor ANear, TColor AFar);
    void CallKind(const TSlot& ASlot, int AKind, bool ALabel);
    bool PartDrawn(const TLayer* ALayer) const;
    TLayer* NetLayer(const char* AKey) const;
    void Redraw() const;
    QString GlobalOption(const TOnlineATCNetwork* ANet, const char* ASuffix) const;

    TMainContext& FContext;
    TMainLayers& FLayers;
    TMainStaticData& FStaticData;
    TMainLiveData& FLiveData;
    TMainToolbar& FToolbar;
    TMainView& FView;
    QComboBox* FLstNetworks = nullptr;
    TOnlineATCNetwork* FCurrATCNet = nullptr;
    TOnlineATCNetwork* FAdsbNet = nullptr;
    bool FAdsbBusy = false;
    quint64 FAdsbLastTick = 0;
    double FAdsbLastLat = 0;
    double FAdsbLastLon = 0;
    double FAdsbLastRadius = 0;
    quint64 FAdsbBackoffUntil = 0;
    int FAdsbBackoffSeconds = 0;
    // Box position + 1 -> the slot's lists.
    QHash<int, TSlot> FSlots;
    int FSelectedFIRPointsDrawn = 0;
};
