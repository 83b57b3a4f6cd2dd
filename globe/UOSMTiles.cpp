#include "globe/UOSMTiles.h"

#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "platform/UHttpClient.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMetaObject>
#include <QObject>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------
// Settings

std::mutex& SettingsLock()
{
    static std::mutex lock;
    return lock;
}

QString& TileServerSetting()
{
    static QString value = QStringLiteral("https://tile.openstreetmap.org");
    return value;
}

QString WithoutTrailingSlash(QString AText)
{
    while (AText.endsWith(u'/'))
        AText.chop(1);
    return AText;
}

std::atomic<qint64>& TickOffset()
{
    static std::atomic<qint64> offset{0};
    return offset;
}

// Whether a failed download was logged in this session, by any loader.
std::atomic<bool>& FailureLogged()
{
    static std::atomic<bool> logged{false};
    return logged;
}

constexpr int kMaxPictureSide = 8192;

} // namespace

// ---------------------------------------------------------------------------
// Settings

QString DefaultTileServer()
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    return TileServerSetting();
}

void SetDefaultTileServer(const QString& AAddress)
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    TileServerSetting() = WithoutTrailingSlash(AAddress);
}

QString TileMakerWebAddress()
{
    return HttpMakerWebAddress();
}

void SetTileMakerWebAddress(const QString& AAddress)
{
    SetHttpMakerWebAddress(AAddress);
}

QString DefaultTileUrlTemplate()
{
    return DefaultTileServer() + QStringLiteral("/{z}/{x}/{y}.png");
}

QString TileUserAgent()
{
    return QStringLiteral("Halvex/2.0 (OpenStreetMap tile viewer; ") + TileMakerWebAddress() + u')';
}

// ---------------------------------------------------------------------------
// Pictures

bool DecodePng(const QByteArray& ABytes, int& AWidth, int& AHeight, QByteArray& APixels)
{
    AWidth = AHeight = 0;
    APixels.clear();
    if (ABytes.isEmpty())
        return false;
    QBuffer buffer;
    buffer.setData(ABytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the file's header: refuse absurd pictures before
    // anything is allocated for them.
    const QSize declared = reader.size();
    if (declared.isValid() && (declared.width() > kMaxPictureSide || declared.height() > kMaxPictureSide))
        return false;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    if (image.width() <= 0 || image.height() <= 0 || image.width() > kMaxPictureSide ||
        image.height() > kMaxPictureSide)
        return false;
    // Non-premultiplied ARGB32 is the word 0xAARRGGBB per pixel: the bytes
    // B, G, R, A on a little-endian machine.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    const int w = image.width();
    const int h = image.height();
    const qsizetype rowBytes = qsizetype(w) * 4;
    APixels.resize(rowBytes * h);
    char* out = APixels.data();
    for (int row = 0; row < h; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        char* dst = out + rowBytes * row;
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            std::memcpy(dst, line, size_t(rowBytes));
        } else {
            for (int col = 0; col < w; ++col) {
                const QRgb p = line[col];
                dst[col * 4 + 0] = char(qBlue(p));
                dst[col * 4 + 1] = char(qGreen(p));
                dst[col * 4 + 2] = char(qRed(p));
                dst[col * 4 + 3] = char(qAlpha(p));
            }
        }
    }
    AWidth = w;
    AHeight = h;
    return true;
}

QImage OSMTilesGlyph()
{
    QImage glyph(16, 16, QImage::Format_RGB888);
    glyph.fill(QColor(255, 0, 255));
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The folded map.
    painter.setPen(QPen(QColor(90, 90, 90), 0));
    painter.setBrush(QColor(226, 232, 200));
    const QPolygon map({QPoint(1, 4), QPoint(5, 2), QPoint(10, 4), QPoint(15, 2), QPoint(15, 12), QPoint(10, 14),
                        QPoint(5, 12), QPoint(1, 14)});
    painter.drawPolygon(map);
    painter.drawLine(5, 2, 5, 12);
    painter.drawLine(10, 4, 10, 14);
    // A route and a short road.
    painter.setPen(QPen(QColor(220, 150, 60), 0));
    painter.drawPolyline(QPolygon({QPoint(2, 11), QPoint(8, 8), QPoint(14, 10)}));
    painter.setPen(QPen(QColor(110, 160, 210), 0));
    painter.drawLine(11, 6, 14, 5);
    // The pin, in the box (6,3)-(10,7) whose right and bottom edges lie
    // outside, as a Windows ellipse has it.
    painter.setPen(QPen(QColor(170, 0, 0), 0));
    painter.setBrush(QColor(230, 30, 30));
    painter.drawEllipse(QRect(6, 3, 3, 3));
    painter.end();
    return glyph;
}

// ---------------------------------------------------------------------------
// Loader

TOSMTileLoader::TOSMTileLoader(const QString& AFolder, TTileReadyEvent AOnTileReady, const QString& AUrlTemplate,
                               int AMaxAgeDays, bool AOffline)
    : FFolder(AFolder),
      FUrlTemplate(AUrlTemplate.isEmpty() ? DefaultTileUrlTemplate() : AUrlTemplate),
      FMaxAgeDays(AMaxAgeDays),
      FOffline(AOffline),
      FUserAgent(TileUserAgent()),
      FOnTileReady(std::move(AOnTileReady)),
      FNotifyTarget(std::make_unique<QObject>())
{
    if (!FFolder.isEmpty() && !FFolder.endsWith(u'/'))
        FFolder += u'/';
    // An empty or relative folder would put tile files into whatever the
    // working directory is: such a loader caches and downloads nothing.
    FCacheUsable = QDir::isAbsolutePath(FFolder);
    if (!FCacheUsable)
        Log(Format(u"WARNING: The map tile cache folder \"%s\" is not an absolute path; its tiles are neither "
                   u"downloaded nor cached.",
                   {AFolder}));
    // Plain http only where the template itself is an http address; then a
    // redirect may still lead to https. Every other scheme (file, ftp, ...)
    // is refused by libcurl, also when a server redirects to it.
    FAllowedProtocols = FUrlTemplate.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
                            ? QByteArrayLiteral("http,https")
                            : QByteArrayLiteral("https");
    FWorker = std::make_unique<TTileWorker>(*this);
}

TOSMTileLoader::~TOSMTileLoader()
{
    FOnTileReady = nullptr;
    if (FWorker) {
        FWorker->Terminate();
        FWorker.reset(); // joins
    }
    // The notifications still queued for the main thread go with their
    // receiver.
    FNotifyTarget.reset();
}

quint64 TOSMTileLoader::Key(int AZ, int AX, int AY)
{
    return (quint64(quint32(AZ)) << 56) | (quint64(quint32(AX)) << 28) | quint64(quint32(AY));
}

QString TOSMTileLoader::CachePath(int AZ, int AX, int AY) const
{
    return Format(u"%s%d/%d/%d.png", {FFolder, AZ, AX, AY});
}

QString TOSMTileLoader::TileUrl(int AZ, int AX, int AY) const
{
    QString url = FUrlTemplate;
    url.replace(QStringLiteral("{z}"), QString::number(AZ));
    url.replace(QStringLiteral("{x}"), QString::number(AX));
    url.replace(QStringLiteral("{y}"), QString::number(AY));
    return url;
}

QByteArray TOSMTileLoader::Pixels(int AZ, int AX, int AY, int& AWidth, int& AHeight)
{
    AWidth = AHeight = 0;
    // The grid of level z has 2^z columns and rows; keys hold 28 bits each.
    if (AZ < 0 || AZ > 28 || AX < 0 || AY < 0 || AX >= (1 << AZ) || AY >= (1 << AZ) || !FCacheUsable)
        return {};
    const quint64 key = Key(AZ, AX, AY);
    const QString path = CachePath(AZ, AX, AY);
    QByteArray pixels;
    QFileInfo info(path);
    if (info.exists()) {
        QByteArray bytes;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (!DecodePng(bytes, AWidth, AHeight, pixels)) {
            QFile::remove(path);
            AWidth = AHeight = 0;
            pixels.clear();
        } else if (FMaxAgeDays > 0 && !FRefreshed.contains(key)) {
            const QDateTime written = info.lastModified();
            if (written.isValid() &&
                written.msecsTo(QDateTime::currentDateTime()) > qint64(FMaxAgeDays) * 86400000) {
                FRefreshed.insert(key);
                Enqueue(key);
            }
        }
    }
    if (pixels.isEmpty())
        Enqueue(key);
    return pixels;
}

void TOSMTileLoader::Enqueue(quint64 AKey)
{
    if (FOffline)
        return;
    {
        std::lock_guard<std::mutex> guard(FLock);
        // A key being downloaded counts as queued: asking for it again while
        // it is on its way would fetch it twice.
        if (FInFlight && *FInFlight == AKey)
            return;
        if (std::find(FQueue.begin(), FQueue.end(), AKey) != FQueue.end())
            return;
        if (FMissing.contains(AKey))
            return;
        const auto failed = FFailedAt.constFind(AKey);
        if (failed != FFailedAt.constEnd() && TickCount() - failed.value() < RetryPauseMs)
            return;
        FQueue.push_back(AKey);
        ++FAccepted;
        while (FQueue.size() > size_t(MaxQueue))
            FQueue.pop_front();
    }
    FWake.notify_one();
}

bool TOSMTileLoader::TakeNewest(quint64& AKey)
{
    std::unique_lock<std::mutex> lock(FLock);
    FInFlight.reset();
    if (FQueue.empty() && !FTerminated)
        FWake.wait_for(lock, std::chrono::milliseconds(1000), [this] { return FTerminated || !FQueue.empty(); });
    if (FTerminated || FQueue.empty())
        return false;
    AKey = FQueue.back();
    FQueue.pop_back();
    FInFlight = AKey;
    return true;
}

void TOSMTileLoader::Download(quint64 AKey)
{
    const int z = int(AKey >> 56);
    const int x = int((AKey >> 28) & 0xFFFFFFF);
    const int y = int(AKey & 0xFFFFFFF);
    const QString url = TileUrl(z, x, y);
    bool success = false;
    bool notFound = false;
    QString failure;
    try {
        THttpRequest request;
        request.Url = url;
        request.UserAgent = FUserAgent;
        request.AllowedProtocols = FAllowedProtocols;
        request.ConnectTimeoutMs = ConnectTimeoutMs;
        request.ResponseTimeoutMs = ResponseTimeoutMs;
        request.MaxBodyBytes = MaxBodyBytes;
        request.MaxRedirects = MaxRedirects;
        request.Abort = [this] { return FStopping.load(); };
        const THttpResponse transfer = HttpGet(request);
        if (FStopping.load())
            return; // cut short by the destructor: nothing to record or tell
        if (!transfer.Ok())
            failure = transfer.Detail;
        else {
            const int status = transfer.Status;
            int width = 0, height = 0;
            QByteArray decoded;
            if (status == 200 && !DecodePng(transfer.Body, width, height, decoded)) {
                failure = transfer.Body.isEmpty() ? QStringLiteral("the answer is empty")
                                                  : QStringLiteral("the answer is no picture that can be decoded");
            } else if (status == 200) {
                // Only a picture that decodes is cached: anything else would
                // be served, deleted and fetched again at every look.
                const QString path = CachePath(z, x, y);
                if (!QDir().mkpath(QFileInfo(path).absolutePath()))
                    throw EInOutError(Format(u"the folder of %s cannot be made", {path}));
                SaveFileBytes(path, transfer.Body);
                success = true;
            } else {
                notFound = status == 404;
                failure = Format(u"the server answered with status %d", {int(status)});
            }
        }
    } catch (const Exception& e) {
        failure = e.Message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }

    if (success) {
        NotifyTileReady();
        return;
    }
    // One line per session, whichever loader fails first: enough to find a
    // missing network, a wrong address or a dead server without filling the
    // log while the user pans or switches layers. Logged before the tile is
    // marked as failed, so that whoever sees the mark finds the line.
    if (!notFound && !FailureLogged().exchange(true))
        Log(Format(u"WARNING: The map tile %s could not be downloaded: %s. Later failures to download map tiles "
                   u"are not logged.",
                   {url, failure}));
    {
        std::lock_guard<std::mutex> guard(FLock);
        if (notFound)
            FMissing.insert(AKey);
        else
            FFailedAt.insert(AKey, TickCount());
    }
}

void TOSMTileLoader::NotifyTileReady()
{
    QMetaObject::invokeMethod(
        FNotifyTarget.get(),
        [this] {
            try {
                if (FOnTileReady)
                    FOnTileReady(*this);
            } catch (const std::exception& e) {
                LogUnhandledException(e);
            }
        },
        Qt::QueuedConnection);
}

std::vector<quint64> TOSMTileLoader::QueuedKeys() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return {FQueue.begin(), FQueue.end()};
}

int TOSMTileLoader::AcceptedCount() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FAccepted;
}

bool TOSMTileLoader::IsMissing(quint64 AKey) const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FMissing.contains(AKey);
}

bool TOSMTileLoader::HasFailed(quint64 AKey) const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FFailedAt.contains(AKey);
}

qint64 TOSMTileLoader::TickCount()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + TickOffset().load();
}

void TOSMTileLoader::AdvanceTickCountForTests(qint64 AMs)
{
    TickOffset() += AMs;
}

void TOSMTileLoader::ForgetLoggedFailureForTests()
{
    FailureLogged() = false;
}

// ---------------------------------------------------------------------------
// Worker

TTileWorker::TTileWorker(TOSMTileLoader& ALoader) : FLoader(ALoader), FThread([this] { Execute(); }) {}

TTileWorker::~TTileWorker()
{
    Terminate();
    if (FThread.joinable())
        FThread.join();
}

void TTileWorker::Terminate()
{
    {
        std::lock_guard<std::mutex> guard(FLoader.FLock);
        FLoader.FTerminated = true;
    }
    FLoader.FStopping = true;
    FLoader.FWake.notify_all();
}

void TTileWorker::Execute()
{
    // A thread body lets nothing escape: a failure ends this tile only.
    for (;;) {
        try {
            quint64 key = 0;
            if (FLoader.TakeNewest(key))
                FLoader.Download(key);
            else {
                std::lock_guard<std::mutex> guard(FLoader.FLock);
                if (FLoader.FTerminated)
                    return;
            }
        } catch (const std::exception& e) {
            LogUnhandledException(e);
        } catch (...) {
            Log(QStringLiteral("ERROR: The map tile worker stopped a download after an unknown failure."));
        }
    }
}
