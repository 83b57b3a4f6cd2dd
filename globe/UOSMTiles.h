#pragma once
// Raster map tiles in the common web-map scheme (zoom z, column x, row y in
// Web Mercator, 256-pixel tiles), for the base map and the raster tile
// layers of the map control.
//
// A TOSMTileLoader keeps one PNG file per tile in a cache folder
// (<folder>z/x/y.png), decodes cached tiles when the control asks for them,
// and downloads missing or stale tiles on its own worker thread (TTileWorker)
// from a URL template. The queue of wanted tiles is a stack with a bound of
// 48 keys: what the user looks at now is served first, and requests that
// were overtaken by panning are dropped (they come again when the tile is
// drawn again). A tile that failed waits 60 s before it is asked for again;
// a tile that the server does not have (404) is never asked for again by
// this loader. After each tile that arrived, the owner's notification runs
// on the main thread; none runs once the loader is gone.
//
// Threads: Pixels, the constructor and the destructor run on the main
// thread (the thread that created the loader). The worker only dequeues,
// downloads, writes the cache file and records failures. FLock guards the
// queue and the failure records and is never held across a download, a file
// operation or a notification. Cache files are written under a temporary
// name and renamed into place, so a reader never sees half a tile.
//
// Downloads go through the HTTP client (platform/UHttpClient): https only (and
// http when the template itself is an http address), for the request and
// for every redirect; TLS peer and host verification on; at most 8 MiB of
// body. The connection must stand within 8000 ms. The response time-out of
// 15000 ms is a receive time-out: the download fails when no byte arrived
// for 15 s; on top of that no request takes longer than connection plus
// response time-out (23 s) in all, so that a trickling server cannot hold
// the worker. A download in flight is cut short when the loader is
// destroyed.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QObject;
class TOSMTileLoader;

// Called on the main thread after a tile arrived, with the loader as sender.
using TTileReadyEvent = std::function<void(TOSMTileLoader& Sender)>;

// Settings of the tile service. The defaults are the public OpenStreetMap
// tile server and the maker's web address; the program may replace them at
// start-up (before creating loaders).
QString DefaultTileServer();
void SetDefaultTileServer(const QString& AAddress);
QString TileMakerWebAddress();
void SetTileMakerWebAddress(const QString& AAddress);
// The default server + "/{z}/{x}/{y}.png".
QString DefaultTileUrlTemplate();
// "Halvex/2.0 (OpenStreetMap tile viewer; " + the maker's address + ")".
QString TileUserAgent();

// Decodes a picture (PNG in practice; any format that QImage reads) into
// 32-bit BGRA pixels, rows from the top, stride width * 4. False, with width
// and height 0 and no pixels, for empty or undecodable input and for
// pictures larger than 8192 pixels on a side.
bool DecodePng(const QByteArray& ABytes, int& AWidth, int& AHeight, QByteArray& APixels);

// The 16 x 16 picture of the action that switches the tiles on and off: a
// folded map with a route and a pin on the transparency colour fuchsia
// (RGB 255, 0, 255), 24 bits per pixel.
QImage OSMTilesGlyph();

class TTileWorker;

class TOSMTileLoader
{
public:
    static constexpr int MaxQueue = 48;
    static constexpr qint64 RetryPauseMs = 60000;
    static constexpr int ConnectTimeoutMs = 8000;
    static constexpr int ResponseTimeoutMs = 15000;
    static constexpr qint64 MaxBodyBytes = 8 * 1024 * 1024;
    static constexpr int MaxRedirects = 5;

    // AFolder gets a trailing "/" when it has none; an empty or relative
    // folder is refused (logged): such a loader gives no tiles and downloads
    // nothing, rather than writing into the working directory. An empty template means
    // DefaultTileUrlTemplate(). With AMaxAgeDays > 0 a cached tile older
    // than that many days is downloaded again (once per loader). Offline
    // loaders never download. The worker starts at once.
    TOSMTileLoader(const QString& AFolder, TTileReadyEvent AOnTileReady, const QString& AUrlTemplate = QString(),
                   int AMaxAgeDays = 0, bool AOffline = false);
    // Stops the worker (cutting a download in flight short), waits for it,
    // and drops the notifications that it queued and that have not run.
    ~TOSMTileLoader();
    TOSMTileLoader(const TOSMTileLoader&) = delete;
    TOSMTileLoader& operator=(const TOSMTileLoader&) = delete;

    // z << 56 | x << 28 | y (x and y below 2^28).
    static quint64 Key(int AZ, int AX, int AY);

    // The decoded tile from the cache (BGRA, see DecodePng), or empty with
    // width and height 0 when it is not available yet. A missing, damaged or
    // stale tile is queued for download (a damaged file is deleted). A
    // coordinate outside the level's grid gives empty and queues nothing.
    QByteArray Pixels(int AZ, int AX, int AY, int& AWidth, int& AHeight);

    // The cache file of a tile and its address (the template with every
    // "{z}", "{x}" and "{y}" replaced).
    QString CachePath(int AZ, int AX, int AY) const;
    QString TileUrl(int AZ, int AX, int AY) const;

    const QString& Folder() const { return FFolder; }
    const QString& UrlTemplate() const { return FUrlTemplate; }
    int MaxAgeDays() const { return FMaxAgeDays; }
    bool Offline() const { return FOffline; }

    // What the loader knows now (for diagnostics and tests): the queued
    // keys, oldest first; how many keys were ever taken into the queue;
    // whether a key is known to be missing on the server, or failed and
    // waits for its retry pause.
    std::vector<quint64> QueuedKeys() const;
    int AcceptedCount() const;
    bool IsMissing(quint64 AKey) const;
    bool HasFailed(quint64 AKey) const;

    // The millisecond clock of the retry pause (monotonic). Tests move it on
    // instead of waiting.
    static qint64 TickCount();
    static void AdvanceTickCountForTests(qint64 AMs);
    // The next failed download is logged again, as the first of a session.
    static void ForgetLoggedFailureForTests();

private:
    friend class TTileWorker;

    // Queues a key unless it is queued, missing, or failed less than the
    // retry pause ago; drops the oldest keys past MaxQueue; wakes the
    // worker. Nothing when offline.
    void Enqueue(quint64 AKey);
    // The worker's side.
    bool TakeNewest(quint64& AKey);
    void Download(quint64 AKey);
    void NotifyTileReady();

    QString FFolder;
    QString FUrlTemplate;
    int FMaxAgeDays = 0;
    bool FOffline = false;
    bool FCacheUsable = false; // the folder is an absolute path
    QString FUserAgent;
    QByteArray FAllowedProtocols;
    // Keys already queued because of their age; main thread only.
    QSet<quint64> FRefreshed;

    mutable std::mutex FLock;
    std::condition_variable FWake;
    std::deque<quint64> FQueue;      // oldest first
    QSet<quint64> FMissing;          // answered 404
    QHash<quint64, qint64> FFailedAt; // TickCount of the last failure
    std::optional<quint64> FInFlight; // the key the worker is downloading
    int FAccepted = 0;
    bool FTerminated = false;
    std::atomic<bool> FStopping{false};

    TTileReadyEvent FOnTileReady;
    // Lives on the main thread and receives the queued notifications; its
    // destruction drops those that have not run.
    std::unique_ptr<QObject> FNotifyTarget;
    std::unique_ptr<TTileWorker> FWorker;
};

// The worker thread of one loader: takes the newest key, downloads it, and
// sleeps on the loader's wake-up (at most a second at a time) when the
// queue is empty.
class TTileWorker
{
public:
    explicit TTileWorker(TOSMTileLoader& ALoader);
    ~TTileWorker(); // joins
    void Terminate();

private:
    void Execute();
    TOSMTileLoader& FLoader;
    std::thread FThread;
};
