#pragma once
// The online air-traffic networks and ADS-B feeds that the map shows: the
// registry (TOnlineATCWorld), one network (TOnlineATCNetwork), the thread
// that downloads one update (TOnlineNetworkSatellite) and the snapshot of
// controllers and pilots an update produces (TOnlineATCNetworkStatus).
//
// A network's data always ends up as network data text: JSON feeds are
// converted first, and the text is parsed into a new snapshot that takes
// the place of the old one. A data network (VATSIM, IVAO) has a status
// document or a data feed as its locator; an area feed (OpenSky, the ADS-B
// feeds) an address template that asks for the aircraft around a point set
// before each update. A network loaded from a network data file carries the
// file's path and is not downloaded.
//
// When an update ends, with or without success, the network posts
// UM_UPDATENETWORK (wParam = the network) to the registry's window; the
// notification given to Update runs on that window's thread afterwards,
// only after a download whose text was parsed.
//
// Threads: the main thread owns the registry and calls everything here; one
// download thread runs per update of a live network. Each network has one
// re-entrant lock (Lock/Unlock) that guards its data text, its results and
// the exchange of its snapshot; whoever reads NetStat() and the clients in
// it holds the lock while reading. A download thread shares ownership of its
// network, so a network outlives a thread that still runs. The registry's
// destructor stops the running downloads (their requests are cut short),
// waits for them at most StopWaitMs, and from then on nothing more is
// posted or notified for its networks.
#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "foundation/UDateTime.h"
#include "livedata/UNetworkDataText.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;
class TOnlineATCClient;
class TOnlinePilotClient;
class TOnlineATCNetwork;

using TCallbackProc = std::function<void()>;

// Error codes of TOnlineATCNetwork::LastError.
enum : int {
    NetErrorNone = 0,
    NetErrorNoDataAddress = 101,   // no data address known after reading the status
    NetErrorEmptyDataAddress = 102, // the data address picked is empty
    NetErrorEmptyStatus = 103,     // the status document came back empty
    NetErrorStatusFailed = 104,    // the status request failed
    NetErrorDownloadFailed = 105   // the download, the conversion or the parse failed
};

// Every HTTP request of the networks: connection and receive time-out.
inline constexpr int NetworkRequestTimeoutMs = 20000;

// One parsed snapshot of a network.
class TOnlineATCNetworkStatus
{
public:
    explicit TOnlineATCNetworkStatus(TOnlineATCNetwork* ANet);
    ~TOnlineATCNetworkStatus();
    TOnlineATCNetworkStatus(const TOnlineATCNetworkStatus&) = delete;
    TOnlineATCNetworkStatus& operator=(const TOnlineATCNetworkStatus&) = delete;

    TOnlineATCNetwork* Network() const { return FNetwork; }
    // "CONNECTED CLIENTS" of the parsed text.
    int NumClients() const { return FNumClients; }
    void SetNumClients(int AValue) { FNumClients = AValue; }
    int NumATC() const { return int(FATCClients.size()); }
    int NumPilots() const { return int(FPilotClients.size()); }
    TOnlineATCClient* GetATCClient(int Index) const { return FATCClients.at(std::size_t(Index)).get(); }
    TOnlinePilotClient* GetPilotClient(int Index) const { return FPilotClients.at(std::size_t(Index)).get(); }
    void AddATC(std::unique_ptr<TOnlineATCClient> AClient);
    void AddPilot(std::unique_ptr<TOnlinePilotClient> AClient);

    // Append the AsNode element of every pilot (controller) within the
    // larger of ADistance and 5 NM (10 NM) of the point, in list order, to
    // AResult's children; nothing without AResult. Great circle on the
    // sphere of 3440.07 NM.
    void FindNearestPilots(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const;
    void FindNearestATC(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const;
    // The pilot nearest to AAt within ARadiusNM (same sphere), null when
    // none. A pilot whose latitude differs by more than ARadiusNM / 60
    // degrees cannot be that near (a degree of latitude is a little over
    // 60 NM) and is passed over without a distance; of two at the same
    // distance the later one wins, as the map draws it over the earlier.
    TOnlinePilotClient* NearestPilot(const TLatLon& AAt, double ARadiusNM) const;

private:
    TOnlineATCNetwork* FNetwork;
    int FNumClients = 0;
    std::vector<std::unique_ptr<TOnlineATCClient>> FATCClients;
    std::vector<std::unique_ptr<TOnlinePilotClient>> FPilotClients;
};

// What the networks of one registry share with their download threads, and
// what stays valid when a thread outlives the registry: the window that is
// told, whether telling is still allowed, and the count of running threads.
class TOnlineATCWorldLink : public std::enable_shared_from_this<TOnlineATCWorldLink>
{
public:
    explicit TOnlineATCWorldLink(QObject* AWindow);

    // Posts UM_UPDATENETWORK for the network; nothing once closed.
    void PostUpdate(TOnlineATCNetwork* ANetwork);
    // Queues the callback to the window's thread; dropped when the link is
    // closed (also later, before it runs) or the window is gone.
    void Notify(const TCallbackProc& ACallback);
    // True once the registry is going: downloads stop at the next poll.
    bool Stopping() const { return FStopping.load(); }
    bool IsOpen() const;
    QObject* Window() const;

    // A download thread starts and ends; false (the thread must not start)
    // once closed.
    bool ThreadStarted();
    void ThreadEnded();
    int RunningThreads() const;
    // Stops telling, asks the threads to stop and waits until they have
    // ended or ATimeoutMs passed; true when none runs any more.
    bool Close(int ATimeoutMs);

private:
    mutable std::mutex FLock;
    std::condition_variable FEnded;
    QPointer<QObject> FWindow;
    bool FOpen = true;
    int FRunning = 0;
    std::atomic<bool> FStopping{false};
};

// One network.
class TOnlineATCNetwork : public std::enable_shared_from_this<TOnlineATCNetwork>
{
public:
    // ALink: the registry's (a network of its own gets a link without window).
    TOnlineATCNetwork(const QString& AName, const QString& AnURL,
                      std::shared_ptr<TOnlineATCWorldLink> ALink = nullptr);
    virtual ~TOnlineATCNetwork();
    TOnlineATCNetwork(const TOnlineATCNetwork&) = delete;
    TOnlineATCNetwork& operator=(const TOnlineATCNetwork&) = delete;

    // ---- properties (each read or written under the lock) ----
    QString NetworkName() const;
    void SetNetworkName(const QString& AValue);
    QString NetworkLocator() const;
    void SetNetworkLocator(const QString& AValue);
    TDateTime LastDownload() const;
    void SetLastDownload(TDateTime AValue);
    // The "UPDATE" stamp of the last parsed text; NextTime adds NextInMinutes.
    TDateTime LastTime() const;
    void SetLastTime(TDateTime AValue);
    TDateTime NextTime() const;
    void SetNextTime(TDateTime AValue);
    bool LiveNetwork() const;
    void SetLiveNetwork(bool AValue);
    int LastError() const;
    void SetLastError(int AValue);
    QString LastErrorText() const;
    void SetLastErrorText(const QString& AValue);
    QString LastLocation() const;
    void SetLastLocation(const QString& AValue);
    int QuotaRemaining() const;
    void SetQuotaRemaining(int AValue);
    int RetryAfterSeconds() const;
    void SetRetryAfterSeconds(int AValue);
    int NextInMinutes() const;
    int LastDataVersion() const;
    int ATISWaitMinutes() const;
    QStringList Data() const;
    QStringList DataURLs() const;
    QString FileName() const;
    double AreaLat() const;
    double AreaLon() const;
    double AreaRadiusNM() const;
    // The current snapshot, never null; read it and its clients under the lock.
    TOnlineATCNetworkStatus* NetStat() const { return FNetStat.get(); }

    // True when the locator is an area template.
    bool AreaFeed() const;
    // The area of the next area-feed download.
    void SetArea(double ALat, double ALon, double ARadiusNM);
    // Starts one refresh: a download thread for a live network (returns at
    // once), else the locator's file read and parsed on this thread (the
    // callback then is not called).
    virtual void Update(TCallbackProc NotifyCallback);
    // Reads a network data file (a byte-order mark picks the encoding, else
    // Windows-1252) into the data text, parses it and remembers the name.
    // EInOutError when the file cannot be read.
    void LoadFromFile(const QString& AFileName);
    // Replaces the snapshot by an empty one and forgets the times of its
    // data (LastTime, NextInMinutes, NextTime 0).
    void Clear();
    // Appends the nearby pilots, then controllers, to AResult's children.
    void FindNearest(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance);
    // The node of the snapshot's NearestPilot, read under the lock; null when
    // none or ARadiusNM is not above 0.
    INodePtr NearestPilot(const TLatLon& AAt, double ARadiusNM);
    virtual void Lock();
    virtual void Unlock();

    // A data address picked at random from those of the status (read first
    // when none is known); empty, with error 101, when there is none.
    virtual QString GetDataURL();
    // Reads the status document into the data addresses (only while none is
    // known); failures set 103 or 104.
    virtual void ReadDataURLs();
    // Parses the data text into a new snapshot, which replaces the old one,
    // and posts UM_UPDATENETWORK. A parse already running makes it return
    // false at once without posting. A failed parse keeps the old snapshot,
    // sets error 105 with the failure's message, logs it, still posts, and
    // answers false.
    virtual bool ParseData();

    // The registry's link (window, stop flag) of this network.
    const std::shared_ptr<TOnlineATCWorldLink>& WorldLink() const { return FLink; }

protected:
    // Fills a new snapshot from the data text (the network data text parser).
    virtual void FillStatus(const QStringList& ALines, TOnlineATCNetworkStatus& AStatus,
                            TNetworkDataGeneral& AGeneral);

private:
    friend class TOnlineNetworkSatellite;

    template <typename T>
    T Get(const T& AField) const
    {
        std::lock_guard<std::recursive_mutex> guard(FLock);
        return AField;
    }
    template <typename T>
    void Put(T& AField, const T& AValue)
    {
        std::lock_guard<std::recursive_mutex> guard(FLock);
        AField = AValue;
    }

    // The lines of a network data file.
    static QStringList ReadFileLines(const QString& AFileName);
    // The download of one update, on the download thread (may raise).
    // False when the update ended before a text was stored (error 102, or
    // the registry stopping).
    bool Download();
    QString TakePrefetched();

    mutable std::recursive_mutex FLock;
    std::shared_ptr<TOnlineATCWorldLink> FLink;
    QString FNetworkName;
    QString FNetworkLocator;
    int FLastError = 0;
    QString FLastErrorText;
    QString FPrefetched;
    int FLastDataVersion = 0;
    QString FLastLocation;
    TDateTime FLastDownload = 0;
    TDateTime FLastTime = 0;
    int FNextInMinutes = 0;
    TDateTime FNextTime = 0;
    int FATISWaitMinutes = 0;
    bool FLiveNetwork = true;
    QStringList FDataURLS;
    QStringList FData;
    std::atomic<bool> FParsingNow{false};
    QString FFileName;
    TCallbackProc FCallback;
    double FAreaLat = 0;
    double FAreaLon = 0;
    double FAreaRadiusNM = 0;
    int FQuotaRemaining = -1;
    int FRetryAfterSeconds = 0;
    std::unique_ptr<TOnlineATCNetworkStatus> FNetStat;
};

// Makes a network of a class (the registry's network class).
using TOnlineATCNetClass = std::shared_ptr<TOnlineATCNetwork> (*)(const QString& AName, const QString& ALocator,
                                                                  std::shared_ptr<TOnlineATCWorldLink> ALink);
std::shared_ptr<TOnlineATCNetwork> NewOnlineATCNetwork(const QString& AName, const QString& ALocator,
                                                       std::shared_ptr<TOnlineATCWorldLink> ALink);

// The download thread of one update: starts at once, owns a share of its
// network and frees itself when it ends.
class TOnlineNetworkSatellite
{
public:
    // False when the registry is going (no thread started).
    static bool Start(const std::shared_ptr<TOnlineATCNetwork>& ANetwork, TCallbackProc ACallback);
    TOnlineATCNetwork* Network() const { return FNetwork.get(); }

private:
    TOnlineNetworkSatellite(std::shared_ptr<TOnlineATCNetwork> ANetwork, TCallbackProc ACallback);
    void Execute();

    std::shared_ptr<TOnlineATCNetwork> FNetwork;
    TCallbackProc FCallback;
};

// The registry of the networks.
class TOnlineATCWorld
{
public:
    // How long the destructor waits for running downloads.
    static constexpr int StopWaitMs = 5000;

    // AWindow receives UM_UPDATENETWORK and the notifications; builds the
    // networks from the configuration.
    explicit TOnlineATCWorld(QObject* AWindow);
    virtual ~TOnlineATCWorld();
    TOnlineATCWorld(const TOnlineATCWorld&) = delete;
    TOnlineATCWorld& operator=(const TOnlineATCWorld&) = delete;

    int Count() const { return int(FNetworks.size()); }
    QObject* HWnd() const { return FLink->Window(); }

    virtual TOnlineATCNetwork* GetNetwork(int Index) const;
    // The networks of "Global" / "ATCNetworks" with a ".Locator" each;
    // offers the three area feeds once to a list that predates them.
    virtual void InitAllNetworks();
    virtual int AddNetwork(TOnlineATCNetClass AClass, const QString& AName, const QString& ALocator);
    // The first network whose name (locator) equals the text ignoring case.
    virtual TOnlineATCNetwork* FindNetwork(const QString& AName) const;
    virtual TOnlineATCNetwork* FindLocator(const QString& ALocator) const;
    virtual TOnlineATCNetwork* EnsureNetwork(const QString& AName, const QString& ALocator);
    virtual TOnlineATCNetwork* NewNetwork(const QString& AName, const QString& ALocator);
    virtual TOnlineATCNetClass GetNetClass() const;

    const std::shared_ptr<TOnlineATCWorldLink>& WorldLink() const { return FLink; }

private:
    std::shared_ptr<TOnlineATCWorldLink> FLink;
    std::vector<std::shared_ptr<TOnlineATCNetwork>> FNetworks;
};

// The program's one registry, made and freed by the main window.
extern TOnlineATCWorld* OnlineATCWorld;
