/*
 * Fetches the traffic of online networks, turns it into snapshots of clients and swaps those in
 * under a lock. TOnlineATCWorld makes the networks from the configuration and gives them one
 * shared TOnlineATCWorldLink. For a live network, Update starts a TOnlineNetworkSatellite, whose
 * thread runs Download, then ParseData, then Notify; otherwise the file is read and parsed in the
 * calling thread. Download leaves its text in FData, from which ParseData builds the snapshot. The
 * link posts to the window and counts the threads, so that the registry's destructor can stop them
 * and wait before it lets go of the networks.
 */
#include "livedata/UOnlineNetworks.h"

#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"
#include "foundation/USysUtils.h"
#include "livedata/UFeedConverters.h"
#include "livedata/UOnlineClients.h"
#include "livedata/UWebFeedClient.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataFile.h"
#include "platform/UHttpClient.h"
#include "platform/UMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <thread>

// Starts as null; the constructor and destructor of TOnlineATCWorld neither set nor clear it.
TOnlineATCWorld* OnlineATCWorld = nullptr;

namespace {

using TGuard = std::lock_guard<std::recursive_mutex>;

QString ExceptionText(const std::exception& AError)
{
    // The program's own exceptions carry their text as a QString, which is taken directly; for
    // others what() is read as UTF-8.
    if (const auto* error = dynamic_cast<const Exception*>(&AError))
        return error->Message();
    return QString::fromUtf8(AError.what());
}

} // namespace

// ---------------------------------------------------------------------------
// Snapshot

TOnlineATCNetworkStatus::TOnlineATCNetworkStatus(TOnlineATCNetwork* ANet) : FNetwork(ANet) {}

// Defined here, where UOnlineClients.h is included, because destroying the lists of unique_ptr
// needs the complete client types.
TOnlineATCNetworkStatus::~TOnlineATCNetworkStatus() = default;

void TOnlineATCNetworkStatus::AddATC(std::unique_ptr<TOnlineATCClient> AClient)
{
    FATCClients.push_back(std::move(AClient));
}

void TOnlineATCNetworkStatus::AddPilot(std::unique_ptr<TOnlinePilotClient> AClient)
{
    FPilotClients.push_back(std::move(AClient));
}

void TOnlineATCNetworkStatus::FindNearestPilots(const INodePtr& AResult, const TLatLon& ASearchFor,
                                                double ADistance) const
{
    if (!AResult)
        return;
    // The radius has a lower limit: a search with 0 or 2 still looks within 5.
    const double distance = std::max(ADistance, 5.0);
    for (const auto& pilot : FPilotClients) {
        // The distance test works on elements, so one is built for each pilot and dropped again
        // when too far away. Those added to the result do not refer to the client and outlast the
        // snapshot.
        const INodePtr node = pilot->AsNode();
        if (NodeWithinDistance(node, ASearchFor, distance))
            AResult->GetNodeList()->Add(node);
    }
}

TOnlinePilotClient* TOnlineATCNetworkStatus::NearestPilot(const TLatLon& AAt, double ARadiusNM) const
{
    // One degree of latitude is about 60 nautical miles, so a radius of 30 allows a difference of
    // 0.5 degrees. Pilots beyond that cannot be in range and are spared the costlier distance
    // formula.
    const double latLimit = ARadiusNM / 60.0;
    double best = ARadiusNM;
    TOnlinePilotClient* found = nullptr;
    for (const auto& pilot : FPilotClients) {
        const TLatLon& ll = pilot->RealLatLon();
        if (std::abs(ll.Latitude - AAt.Latitude) > latLimit)
            continue;
        const double d = SphereDistance(ll, AAt, EarthRadiusNM);
        // The limit shrinks to the best distance so far. A pilot exactly on the radius counts, and
        // of two equally near the later one in the list wins. The pointer returned belongs to the
        // snapshot and dies with it.
        if (d <= best) {
            best = d;
            found = pilot.get();
        }
    }
    return found;
}

void TOnlineATCNetworkStatus::FindNearestATC(const INodePtr& AResult, const TLatLon& ASearchFor,
                                             double ADistance) const
{
    if (!AResult)
        return;
    // Like the limit for pilots, but controllers are sought within at least 10.
    const double distance = std::max(ADistance, 10.0);
    for (const auto& controller : FATCClients) {
        const INodePtr node = controller->AsNode();
        if (NodeWithinDistance(node, ASearchFor, distance))
            AResult->GetNodeList()->Add(node);
    }
}

// ---------------------------------------------------------------------------
// Link

TOnlineATCWorldLink::TOnlineATCWorldLink(QObject* AWindow) : FWindow(AWindow) {}

void TOnlineATCWorldLink::PostUpdate(TOnlineATCNetwork* ANetwork)
{
    // The lock stays held while posting, so once Close has set FOpen to false under the same lock,
    // no further message is posted.
    std::lock_guard<std::mutex> guard(FLock);
    if (FOpen && FWindow)
        PostMessage(FWindow, UM_UPDATENETWORK, WPARAM(ANetwork), 0);
}

void TOnlineATCWorldLink::Notify(const TCallbackProc& ACallback)
{
    if (!ACallback)
        return;
    std::lock_guard<std::mutex> guard(FLock);
    if (!FOpen || !FWindow)
        return;
    // Queued on the window: Qt drops it when the window is destroyed first;
    // the link is asked again when the call runs, so that a registry freed
    // meanwhile drops it too.
    QMetaObject::invokeMethod(
        FWindow.data(),
        [link = weak_from_this(), ACallback] {
            // The queued call holds only a weak pointer, so a waiting call does not keep the link
            // alive.
            const std::shared_ptr<TOnlineATCWorldLink> alive = link.lock();
            if (!alive || !alive->IsOpen())
                return;
            // An exception must not escape into Qt's event loop, so it ends here in the log.
            try {
                ACallback();
            } catch (const std::exception& e) {
                LogUnhandledException(e);
            }
        },
        Qt::QueuedConnection);
}

bool TOnlineATCWorldLink::IsOpen() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FOpen;
}

QObject* TOnlineATCWorldLink::Window() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FWindow.data();
}

bool TOnlineATCWorldLink::ThreadStarted()
{
    std::lock_guard<std::mutex> guard(FLock);
    // Checking and counting happen under one lock. A thread is therefore either counted before
    // Close starts to wait or refused.
    if (!FOpen)
        return false;
    ++FRunning;
    return true;
}

void TOnlineATCWorldLink::ThreadEnded()
{
    {
        std::lock_guard<std::mutex> guard(FLock);
        --FRunning;
    }
    // Notified after the lock is released, so that the woken Close can take it at once. The caller
    // must hold its own share of the link, since the registry may be gone as soon as the count
    // reaches 0.
    FEnded.notify_all();
}

int TOnlineATCWorldLink::RunningThreads() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FRunning;
}

bool TOnlineATCWorldLink::Close(int ATimeoutMs)
{
    std::unique_lock<std::mutex> lock(FLock);
    FOpen = false;
    FStopping = true;
    // Waiting releases FLock, which lets the threads count themselves down in ThreadEnded. Without
    // running threads this returns true at once; false means that some still ran when the time was
    // up.
    return FEnded.wait_for(lock, std::chrono::milliseconds(ATimeoutMs), [this] { return FRunning == 0; });
}

// ---------------------------------------------------------------------------
// Network

TOnlineATCNetwork::TOnlineATCNetwork(const QString& AName, const QString& AnURL,
                                     std::shared_ptr<TOnlineATCWorldLink> ALink)
    : FLink(ALink ? std::move(ALink) : std::make_shared<TOnlineATCWorldLink>(nullptr)),
      FNetworkName(AName),
      FNetworkLocator(AnURL),
      FNetStat(std::make_unique<TOnlineATCNetworkStatus>(this))
{
}

TOnlineATCNetwork::~TOnlineATCNetwork() = default;


QString TOnlineATCNetwork::NetworkName() const { return Get(FNetworkName); }
void TOnlineATCNetwork::SetNetworkName(const QString& AValue) { Put(FNetworkName, AValue); }
QString TOnlineATCNetwork::NetworkLocator() const { return Get(FNetworkLocator); }
void TOnlineATCNetwork::SetNetworkLocator(const QString& AValue) { Put(FNetworkLocator, AValue); }
TDateTime TOnlineATCNetwork::LastDownload() const { return Get(FLastDownload); }
void TOnlineATCNetwork::SetLastDownload(TDateTime AValue) { Put(FLastDownload, AValue); }
TDateTime TOnlineATCNetwork::LastTime() const { return Get(FLastTime); }
void TOnlineATCNetwork::SetLastTime(TDateTime AValue) { Put(FLastTime, AValue); }
TDateTime TOnlineATCNetwork::NextTime() const { return Get(FNextTime); }
void TOnlineATCNetwork::SetNextTime(TDateTime AValue) { Put(FNextTime, AValue); }
bool TOnlineATCNetwork::LiveNetwork() const { return Get(FLiveNetwork); }
void TOnlineATCNetwork::SetLiveNetwork(bool AValue) { Put(FLiveNetwork, AValue); }
int TOnlineATCNetwork::LastError() const { return Get(FLastError); }
void TOnlineATCNetwork::SetLastError(int AValue) { Put(FLastError, AValue); }
QString TOnlineATCNetwork::LastErrorText() const { return Get(FLastErrorText); }
void TOnlineATCNetwork::SetLastErrorText(const QString& AValue) { Put(FLastErrorText, AValue); }
QString TOnlineATCNetwork::LastLocation() const { return Get(FLastLocation); }
void TOnlineATCNetwork::SetLastLocation(const QString& AValue) { Put(FLastLocation, AValue); }
int TOnlineATCNetwork::QuotaRemaining() const { return Get(FQuotaRemaining); }
void TOnlineATCNetwork::SetQuotaRemaining(int AValue) { Put(FQuotaRemaining, AValue); }
int TOnlineATCNetwork::RetryAfterSeconds() const { return Get(FRetryAfterSeconds); }
void TOnlineATCNetwork::SetRetryAfterSeconds(int AValue) { Put(FRetryAfterSeconds, AValue); }
int TOnlineATCNetwork::NextInMinutes() const { return Get(FNextInMinutes); }
int TOnlineATCNetwork::LastDataVersion() const { return Get(FLastDataVersion); }
int TOnlineATCNetwork::ATISWaitMinutes() const { return Get(FATISWaitMinutes); }
QStringList TOnlineATCNetwork::Data() const { return Get(FData); }
QStringList TOnlineATCNetwork::DataURLs() const { return Get(FDataURLS); }
QString TOnlineATCNetwork::FileName() const { return Get(FFileName); }
double TOnlineATCNetwork::AreaLat() const { return Get(FAreaLat); }
double TOnlineATCNetwork::AreaLon() const { return Get(FAreaLon); }
double TOnlineATCNetwork::AreaRadiusNM() const { return Get(FAreaRadiusNM); }

bool TOnlineATCNetwork::AreaFeed() const
{
    return IsAreaLocator(NetworkLocator());
}

void TOnlineATCNetwork::SetArea(double ALat, double ALon, double ARadiusNM)
{
    // Only stores the area. Download puts it into the address when a request begins, so one under
    // way keeps the old area.
    TGuard guard(FLock);
    FAreaLat = ALat;
    FAreaLon = ALon;
    FAreaRadiusNM = ARadiusNM;
}

void TOnlineATCNetwork::Lock()
{
    // FLock is recursive: a thread that holds it through Lock can still call methods that take it
    // again, such as FindNearest. Each Lock needs its own Unlock on the same thread.
    FLock.lock();
}

void TOnlineATCNetwork::Unlock()
{
    FLock.unlock();
}

void TOnlineATCNetwork::Update(TCallbackProc NotifyCallback)
{
    Put(FCallback, NotifyCallback);
    if (LiveNetwork()) {
        // The thread needs a share of the network to keep it alive while it works. A network not
        // owned by a shared_ptr cannot give one, hence the exception.
        const std::shared_ptr<TOnlineATCNetwork> self = weak_from_this().lock();
        if (!self)
            throw EInvalidOperation(QStringLiteral("A network must be shared to be downloaded"));
        // The result is not looked at: after the link is closed, no thread starts and the call
        // does nothing more.
        TOnlineNetworkSatellite::Start(self, std::move(NotifyCallback));
        return;
    }
    const QString locator = NetworkLocator();
    // A missing file is passed over silently and the old snapshot stays. A file that exists but
    // cannot be read throws to the caller instead. On this path the callback is stored but not
    // called.
    if (locator.isEmpty() || !QFileInfo(locator).isFile())
        return;
    Put(FData, ReadFileLines(locator));
    ParseData();
}

QStringList TOnlineATCNetwork::ReadFileLines(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(Format(u"The network data file \"%s\" cannot be opened: %s", {AFileName, file.errorString()}));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(Format(u"The network data file \"%s\" cannot be read: %s", {AFileName, file.errorString()}));
    // The encoding rule of the database's text members: a byte-order mark
    // picks it, else Windows-1252.
    return NavMemberLines(bytes);
}

void TOnlineATCNetwork::LoadFromFile(const QString& AFileName)
{
    Put(FData, ReadFileLines(AFileName));
    ParseData();
    // Set last, so a read that throws leaves the former name in place.
    Put(FFileName, AFileName);
}

void TOnlineATCNetwork::Clear()
{
    // Built before the lock is taken and swapped in, so that FNetStat is never null to a reader
    // holding the lock.
    auto empty = std::make_unique<TOnlineATCNetworkStatus>(this);
    {
        TGuard guard(FLock);
        std::swap(FNetStat, empty);
        // The times were those of the data now gone: the network's status
        // reads as one without data.
        FLastTime = 0;
        FNextInMinutes = 0;
        FNextTime = 0;
    }
    // the old snapshot goes here, outside the lock
}

void TOnlineATCNetwork::FindNearest(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance)
{
    // One guard around both searches, so pilots and controllers come from the same snapshot.
    TGuard guard(FLock);
    FNetStat->FindNearestPilots(AResult, ASearchFor, ADistance);
    FNetStat->FindNearestATC(AResult, ASearchFor, ADistance);
}

INodePtr TOnlineATCNetwork::NearestPilot(const TLatLon& AAt, double ARadiusNM)
{
    if (ARadiusNM <= 0)
        return nullptr;
    TGuard guard(FLock);
    const TOnlinePilotClient* pilot = FNetStat ? FNetStat->NearestPilot(AAt, ARadiusNM) : nullptr;
    // The element is made while the lock is held, because the pilot it describes can be destroyed
    // by the next swap.
    return pilot ? pilot->AsNode() : nullptr;
}

QString TOnlineATCNetwork::GetDataURL()
{
    // The addresses are kept after the first success, so the status is fetched again only while
    // the list is empty.
    if (DataURLs().isEmpty())
        ReadDataURLs();
    const QStringList urls = DataURLs();
    // With several addresses one is picked at random for each download.
    if (!urls.isEmpty())
        return urls[int(QRandomGenerator::global()->bounded(qsizetype(urls.size())))];
    TGuard guard(FLock);
    FLastError = NetErrorNoDataAddress;
    // A text already there, such as the one ReadDataURLs just stored, is kept because it tells
    // more than this general one.
    if (FLastErrorText.isEmpty())
        FLastErrorText = QStringLiteral("No data address for ") + FNetworkName;
    return QString();
}

void TOnlineATCNetwork::ReadDataURLs()
{
    const QString locator = NetworkLocator();
    if (locator.isEmpty())
        return;
    QString text;
    try {
        // The status may be the data feed itself (IVAO), so it may be as
        // large as a feed; a status that is not a feed must be small.
        text = HttpGetText(locator, NetworkRequestTimeoutMs, MaxFeedBytes, [this] { return FLink->Stopping(); });
    } catch (const std::exception& e) {
        // After a failed request only the error is stored; the list of addresses stays as it was.
        TGuard guard(FLock);
        FLastError = NetErrorStatusFailed;
        FLastErrorText = ExceptionText(e);
        return;
    }
    // The document is examined outside the lock (a feed may be large); only
    // the results are stored under it.
    int error = NetErrorNone;
    QString errorText;
    QStringList urls;
    QString prefetched;
    if (text.isEmpty()) {
        error = NetErrorEmptyStatus;
        errorText = locator + QStringLiteral(" returned nothing");
    } else if (IsJsonText(text) && IsJsonDataFeed(text)) {
        // The locator served the feed itself, so it becomes the only data address. The text is
        // kept for TakePrefetched, which spares the first download a second request for the same
        // data.
        urls = QStringList{locator};
        prefetched = text;
    } else if (text.toUtf8().size() > MaxStatusBytes) {
        // The size is measured in UTF-8 bytes, not in QChars, to compare like with like. This test
        // comes after the one for a feed, which may be larger.
        error = NetErrorStatusFailed;
        errorText = Format(u"The status %s is larger than %s", {locator, HttpByteSizeText(MaxStatusBytes)});
    } else if (IsJsonText(text)) {
        urls = StatusDataURLs(text);
        if (urls.isEmpty())
            errorText = QStringLiteral("The status ") + locator + QStringLiteral(" lists no data feed");
    } else {
        for (const QString& line : SplitLines(text)) {
            const qsizetype equals = line.indexOf(u'=');
            // Only the first "=" separates, so an address that contains one stays whole:
            // "url0=a?b=c" gives "a?b=c". Several url0 lines give several addresses; the key must
            // be in lower case.
            if (equals > 0 && line.left(equals) == QLatin1String("url0"))
                urls << line.mid(equals + 1);
        }
    }
    TGuard guard(FLock);
    // Success does not clear an earlier error here; Download does that once data has arrived.
    if (error != NetErrorNone)
        FLastError = error;
    if (!errorText.isEmpty())
        FLastErrorText = errorText;
    FDataURLS = urls;
    FPrefetched = prefetched;
}

void TOnlineATCNetwork::FillStatus(const QStringList& ALines, TOnlineATCNetworkStatus& AStatus,
                                   TNetworkDataGeneral& AGeneral)
{
    ParseNetworkDataText(ALines, AStatus, AGeneral);
}

bool TOnlineATCNetwork::ParseData()
{
    // One parse at a time: a second caller does not wait but gets false at once. The flag is
    // lowered at the end, after a failure as well.
    if (FParsingNow.exchange(true))
        return false;
    bool parsed = false;
    try {
        // Filled outside FLock, because parsing looks up airports and FIRs and may take a while.
        // Readers keep using the old snapshot until the swap.
        auto status = std::make_unique<TOnlineATCNetworkStatus>(this);
        TNetworkDataGeneral general;
        FillStatus(Data(), *status, general);
        {
            // Values and snapshot change under one guard, so a reader holding the lock sees them
            // together. A key that the text did not name leaves the former value.
            TGuard guard(FLock);
            if (general.Version)
                FLastDataVersion = *general.Version;
            if (general.Update)
                FLastTime = *general.Update;
            if (general.Reload)
                FNextInMinutes = *general.Reload;
            if (general.ATISAllowMin)
                FATISWaitMinutes = *general.ATISAllowMin;
            // Times count in days and the interval in minutes, of which a day has 1440: RELOAD 3
            // puts the next time 3/1440 of a day after the data's own time.
            FNextTime = FLastTime + FNextInMinutes / 1440.0;
            std::swap(FNetStat, status);
        }
        parsed = true; // the old snapshot goes with `status`, outside the lock
    } catch (const std::exception& e) {
        // A text that cannot be parsed is a failed update: the old snapshot
        // stays, and the error says why.
        const QString message = ExceptionText(e);
        {
            TGuard guard(FLock);
            FLastError = NetErrorDownloadFailed;
            FLastErrorText = message;
        }
        Log(Format(u"WARNING: The data of %s could not be read: %s", {NetworkName(), message}));
    }
    // Posted after a failure too, so that the window can show the error.
    FLink->PostUpdate(this);
    FParsingNow = false;
    return parsed;
}

QString TOnlineATCNetwork::TakePrefetched()
{
    TGuard guard(FLock);
    // Hands the text over and empties the store in one step, so it serves a single download; the
    // next one fetches fresh data.
    return std::exchange(FPrefetched, QString());
}

bool TOnlineATCNetwork::Download()
{
    // Captures the link by value, so the check does not depend on the network object.
    const TFeedAbort stopping = [link = FLink] { return link->Stopping(); };
    const QString name = NetworkName();
    QString address;
    QString text;
    if (AreaFeed()) {
        address = ExpandAreaURL(NetworkLocator(), AreaLat(), AreaLon(), AreaRadiusNM());
        const TFeedResponse response = HttpGetFeed(address, NetworkRequestTimeoutMs, MaxFeedBytes, stopping);
        // Stored before the status is examined, because a refused request also brings these
        // figures, and then they matter most.
        SetQuotaRemaining(response.QuotaRemaining);
        SetRetryAfterSeconds(response.RetryAfterSeconds);
        if (response.Status == 429) {
            QString message = QStringLiteral("the limit of requests is reached (429)");
            if (response.RetryAfterSeconds > 0)
                message += Format(u", the service asks to wait %d s", {response.RetryAfterSeconds});
            throw EWebFeedError(message);
        }
        if (response.Status != 200)
            throw EWebFeedError(Format(u"%s answered %d %s", {address, response.Status, response.StatusText}));
        text = response.Text;
    } else {
        address = GetDataURL();
        if (address.isEmpty()) {
            {
                TGuard guard(FLock);
                // GetDataURL sets its own error when it has no addresses. This covers the other
                // case, an address that is itself empty, as a status line "url0=" gives.
                if (FLastError == NetErrorNone)
                    FLastError = NetErrorEmptyDataAddress;
            }
            FLink->PostUpdate(this);
            return false;
        }
        text = TakePrefetched();
        if (text.isEmpty())
            text = HttpGetText(address, NetworkRequestTimeoutMs, MaxFeedBytes, stopping);
    }
    // A stop is not an error: it returns false and leaves FData and the error fields untouched.
    if (FLink->Stopping())
        return false;
    // JSON feeds are converted to the network data text, the one form that ParseData reads; other
    // text goes on unchanged.
    if (IsJsonText(text))
        text = JsonFeedToWhazzup(text, name);
    if (text.isEmpty())
        throw EWebFeedError(
            Format(u"The data from %s is empty or in a format Halvex does not know", {address}));
    // Reached only with usable text, so a failure further up keeps the data, time and location of
    // the last good download.
    TGuard guard(FLock);
    FLastError = NetErrorNone;
    FLastErrorText.clear();
    FLastLocation = address;
    FLastDownload = UtcNow();
    FData = SplitLines(text);
    return true;
}

std::shared_ptr<TOnlineATCNetwork> NewOnlineATCNetwork(const QString& AName, const QString& ALocator,
                                                       std::shared_ptr<TOnlineATCWorldLink> ALink)
{
    return std::make_shared<TOnlineATCNetwork>(AName, ALocator, std::move(ALink));
}

// ---------------------------------------------------------------------------
// Download thread

TOnlineNetworkSatellite::TOnlineNetworkSatellite(std::shared_ptr<TOnlineATCNetwork> ANetwork,
                                                 TCallbackProc ACallback)
    : FNetwork(std::move(ANetwork)), FCallback(std::move(ACallback))
{
}

bool TOnlineNetworkSatellite::Start(const std::shared_ptr<TOnlineATCNetwork>& ANetwork, TCallbackProc ACallback)
{
    const std::shared_ptr<TOnlineATCWorldLink> link = ANetwork->WorldLink();
    // Counted before the thread exists; if the thread counted itself, Close could miss one that
    // was just starting.
    if (!link->ThreadStarted())
        return false;
    auto* satellite = new TOnlineNetworkSatellite(ANetwork, std::move(ACallback));
    try {
        // The thread is detached, so the link's count is the only way to wait for it. The captured
        // link keeps that count alive after the satellite has given up its network.
        std::thread([satellite, link] {
            satellite->Execute();
            delete satellite; // lets go of its share of the network
            link->ThreadEnded();
        }).detach();
    } catch (...) {
        // The thread could not be created, so its cleanup happens here. Without ThreadEnded the
        // count would never return to 0 and Close would wait for its full time.
        delete satellite;
        link->ThreadEnded();
        throw;
    }
    return true;
}

void TOnlineNetworkSatellite::Execute()
{
    TOnlineATCNetwork& network = *FNetwork;
    const std::shared_ptr<TOnlineATCWorldLink>& link = network.FLink;
    try {
        try {
            if (!network.Download())
                return;
        } catch (const std::exception& e) {
            // A request broken off by closing may surface as an exception; it is not reported as a
            // download error.
            if (link->Stopping())
                return;
            {
                TGuard guard(network.FLock);
                network.FLastError = NetErrorDownloadFailed;
                network.FLastErrorText = ExceptionText(e);
            }
            link->PostUpdate(&network);
            return;
        }
        if (link->Stopping())
            return;
        // The callback runs only after a snapshot was swapped in, not after a failed or refused
        // parse.
        if (network.ParseData())
            link->Notify(FCallback);
    } catch (const std::exception& e) {
        // An exception that left the thread's function would end the whole program, so this
        // handler and the next log it instead.
        LogUnhandledException(e);
    } catch (...) {
        Log(QStringLiteral("ERROR: A network download stopped after an unknown failure."));
    }
}

// ---------------------------------------------------------------------------
// Registry

TOnlineATCWorld::TOnlineATCWorld(QObject* AWindow) : FLink(std::make_shared<TOnlineATCWorldLink>(AWindow))
{
    InitAllNetworks();
}

TOnlineATCWorld::~TOnlineATCWorld()
{
    // Close comes first: it tells running downloads to stop and gives them up to StopWaitMs.
    if (!FLink->Close(StopWaitMs))
        Log(Format(u"WARNING: %d network downloads still ran when the networks were freed.",
                   {FLink->RunningThreads()}));
    // Drops only the registry's share. A download that outlasted the wait still holds its network,
    // which is freed when that thread ends.
    FNetworks.clear();
}

TOnlineATCNetwork* TOnlineATCWorld::GetNetwork(int Index) const
{
    // An index out of range throws std::out_of_range; a negative one becomes a huge unsigned
    // number and throws as well.
    return FNetworks.at(std::size_t(Index)).get();
}

void TOnlineATCWorld::InitAllNetworks()
{
    if (!Config)
        return;
    const QString global = QStringLiteral("Global");
    QString list = Config->ReadString(global, QStringLiteral("ATCNetworks"), QString(), true);
    // Adds the three feeds to the configured list once: "X,OpenSky" becomes
    // "X,OpenSky,AdsbFeedA,AdsbFeedB". The flag written afterwards keeps a feed that the user
    // later removes from coming back.
    if (!Config->ReadBool(global, QStringLiteral("AdsbNetworksOffered"), false, true)) {
        const TStrArray entries = SplitStr(list, u',');
        for (const char* feed : {"OpenSky", "AdsbFeedA", "AdsbFeedB"}) {
            const QLatin1String name(feed);
            const bool listed = std::any_of(entries.begin(), entries.end(),
                                            [&name](const QString& AEntry) { return SameTextAscii(AEntry, name); });
            if (listed)
                continue;
            if (!list.isEmpty())
                list += u',';
            list += name;
        }
        Config->WriteString(global, QStringLiteral("ATCNetworks"), list);
        Config->WriteBool(global, QStringLiteral("AdsbNetworksOffered"), true);
    }
    if (list.isEmpty())
        return;
    for (const QString& name : SplitStr(list, u',')) {
        const QString option = name + QStringLiteral(".Locator");
        QString locator = Config->ReadString(global, option, QString(), true);
        // An empty result means that the locator stays as it is. A replacement is also saved, so
        // the configuration holds the new one from then on.
        const QString replacement = MigrateLocator(name, locator);
        if (!replacement.isEmpty()) {
            locator = replacement;
            Config->WriteString(global, option, locator);
        }
        // A name without a locator remains in the configured list but gets no network.
        if (!locator.isEmpty())
            AddNetwork(GetNetClass(), name, locator);
    }
}

int TOnlineATCWorld::AddNetwork(TOnlineATCNetClass AClass, const QString& AName, const QString& ALocator)
{
    // All networks share the registry's link, so closing that one link stops their downloads
    // together. The index returned is the one GetNetwork takes.
    FNetworks.push_back(AClass(AName, ALocator, FLink));
    return int(FNetworks.size()) - 1;
}

TOnlineATCNetwork* TOnlineATCWorld::FindNetwork(const QString& AName) const
{
    // Names are not forced to be unique; of several that match, the one added first is found.
    for (const auto& network : FNetworks)
        if (network->NetworkName().compare(AName, Qt::CaseInsensitive) == 0)
            return network.get();
    return nullptr;
}

TOnlineATCNetwork* TOnlineATCWorld::FindLocator(const QString& ALocator) const
{
    // A web address ignoring case; a file's name exactly: two files whose
    // names differ in letter case are two files.
    const Qt::CaseSensitivity sensitivity = ALocator.contains(QLatin1String("://")) ? Qt::CaseInsensitive
                                                                                   : Qt::CaseSensitive;
    for (const auto& network : FNetworks)
        if (network->NetworkLocator().compare(ALocator, sensitivity) == 0)
            return network.get();
    return nullptr;
}

TOnlineATCNetwork* TOnlineATCWorld::EnsureNetwork(const QString& AName, const QString& ALocator)
{
    // When the name exists, its network is returned with the locator it has, and ALocator is
    // ignored.
    if (TOnlineATCNetwork* network = FindNetwork(AName))
        return network;
    return NewNetwork(AName, ALocator);
}

TOnlineATCNetwork* TOnlineATCWorld::NewNetwork(const QString& AName, const QString& ALocator)
{
    // Adds without looking for the name first; EnsureNetwork is the call that avoids a second
    // network of the same name.
    return GetNetwork(AddNetwork(GetNetClass(), AName, ALocator));
}

TOnlineATCNetClass TOnlineATCWorld::GetNetClass() const
{
    // The class is a pointer to a function that makes a shared network, which Update relies on for
    // live downloads.
    return &NewOnlineATCNetwork;
}
