/*
 * Keeps one folder per cycle with the FAA's index and chart PDFs, and fetches them on detached
 * worker threads. NeedIndex and FetchChart mark the work under FLock and start a worker; the
 * worker downloads and parses without the lock, stores the outcome under it and then posts
 * UM_TERMINALCHARTS to the listeners, with 1 for the index and 2 for a chart. The getters read the
 * outcome under the same lock. Close has to find no running worker before the service may be
 * deleted, as workers use it until their last step.
 */
#include "UTerminalCharts.h"

#include "foundation/UAppFolder.h"
#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/ULogger.h"
#include "foundation/USysUtils.h"
#include "platform/UHttpClient.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QUrl>

#include <chrono>
#include <thread>

namespace {

const QString IndexFileName = QStringLiteral("d-tpp_Metafile.xml");

QString UserAgent()
{
    return QStringLiteral("Halvex/2.0 (FAA terminal procedures; ") + HttpMakerWebAddress() + QLatin1Char(')');
}

// The index's text: UTF-8, or ISO-8859-1 when it is no valid UTF-8.
QString DecodeIndex(const QByteArray& ABytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Assigning to a QString does the decoding, so hasError is asked after it. Stateless makes a
    // sequence cut off at the end count as an error; ISO-8859-1 maps each byte to a character and
    // can't fail.
    QString text = utf8(ABytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(ABytes);
}

} // namespace

QString TTerminalCharts::DefaultBaseUrl()
{
    return QStringLiteral("https://aeronav.faa.gov/d-tpp/");
}

TTerminalCharts::TTerminalCharts(const QString& AFolder, const QString& ABaseUrl)
    : FFolder(AFolder), FBaseUrl(ABaseUrl.isEmpty() ? DefaultBaseUrl() : ABaseUrl)
{
    if (!FFolder.endsWith(u'/'))
        FFolder += u'/';
    if (!FBaseUrl.endsWith(u'/'))
        FBaseUrl += u'/';
}

TTerminalCharts::~TTerminalCharts()
{
    // Workers hold a pointer to this object, so the destructor waits for them, at most 15 seconds.
    Close(15000);
}

void TTerminalCharts::AddListener(QObject* AWindow)
{
    std::lock_guard lock(FLock);
    for (const QPointer<QObject>& listener : FListeners)
        if (listener == AWindow)
            return;
    FListeners.append(AWindow);
}

void TTerminalCharts::RemoveListener(QObject* AWindow)
{
    std::lock_guard lock(FLock);
    for (qsizetype i = 0; i < FListeners.size(); ++i)
        if (FListeners[i] == AWindow) {
            FListeners.removeAt(i);
            return;
        }
}

QString TTerminalCharts::Cycle() const
{
    {
        // The cycle that NeedIndex stored comes before the calendar, so that paths and addresses
        // agree with the loaded index.
        std::lock_guard lock(FLock);
        if (!FCycle.isEmpty())
            return FCycle;
    }
    return FCycleOverride.isEmpty() ? ChartCycle(UtcNow()) : FCycleOverride;
}

TTerminalChartsState TTerminalCharts::State() const
{
    std::lock_guard lock(FLock);
    return FState;
}

QString TTerminalCharts::Error() const
{
    std::lock_guard lock(FLock);
    return FError;
}

QString TTerminalCharts::IndexFile(const QString& ACycle) const
{
    return FFolder + ACycle + u'/' + IndexFileName;
}

QString TTerminalCharts::ChartPath(const QString& ACycle, const QString& APdfName) const
{
    // Lower case gives one file per chart however the name is spelt; the fetching and error tables
    // use upper-case keys for the same reason.
    return FFolder + ACycle + u'/' + APdfName.toLower();
}

template <class F> void TTerminalCharts::StartWorker(F ABody)
{
    // Counted before the thread exists, so Close can't see zero while a worker is about to start;
    // if the thread can't be created, the count is taken back and the error goes on to the caller.
    ++FRunning;
    try {
        std::thread([this, body = std::move(ABody)]() mutable {
            // An exception leaving a thread's function would end the program, so it is logged
            // here.
            try {
                body();
            } catch (const std::exception& E) {
                Log(QStringLiteral("WARNING: terminal charts: %1").arg(ExceptionMessage(E)));
            } catch (...) {
                Log(QStringLiteral("WARNING: terminal charts: a worker failed."));
            }
            // The last thing the worker does with the service.
            --FRunning;
        }).detach();
    } catch (...) {
        --FRunning;
        throw;
    }
}

void TTerminalCharts::NeedIndex()
{
    // Asked before the lock is taken, as Cycle takes FLock itself.
    const QString cycle = Cycle();
    {
        std::lock_guard lock(FLock);
        // Test and change happen under one lock, so two calls can't both start a fetch. A failed
        // state passes, which makes a later call the retry.
        if (FState == tcsFetching || (FState == tcsReady && FCycle == cycle))
            return;
        FState = tcsFetching;
        FCycle = cycle;
    }
    StartWorker([this, cycle] { FetchIndex(cycle); });
}

void TTerminalCharts::FetchIndex(const QString& ACycle)
{
    const QString file = IndexFile(ACycle);
    QString failure;
    bool downloaded = false;
    // An index already on disk is used without the network, so it also loads when offline.
    if (!QFileInfo::exists(file)) {
        const TDownload result =
            Download(FBaseUrl + ACycle + QStringLiteral("/xml_data/") + IndexFileName, file, MaxIndexBytes);
        downloaded = result.Ok;
        failure = result.Error;
    }
    std::unique_ptr<TTerminalChartIndex> index;
    if (QFileInfo::exists(file)) {
        try {
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly))
                throw Exception(QStringLiteral("the index %1 could not be read: %2").arg(file, in.errorString()));
            if (in.size() > MaxIndexBytes)
                throw Exception(QStringLiteral("the index %1 is larger than %2")
                                             .arg(file, HttpByteSizeText(MaxIndexBytes))
                                             );
            const QString text = DecodeIndex(in.readAll());
            in.close();
            index = std::make_unique<TTerminalChartIndex>();
            if (!index->Load(text)) {
                index.reset();
                failure = QStringLiteral("the FAA's index of the charts could not be read");
                // An index without its root is deleted, or the next NeedIndex would find it and
                // fail again without downloading.
                QFile::remove(file);
            } else if (index->UnsafeRecords() > 0) {
                Log(QStringLiteral("WARNING: terminal charts: %1 records of the index of cycle %2 were left out, as "
                                   "their PDF names are no plain file names.")
                        .arg(index->UnsafeRecords())
                        .arg(ACycle));
            }
        } catch (const std::exception& E) {
            index.reset();
            failure = ExceptionMessage(E);
        }
    }
    const bool loaded = bool(index);
    {
        // The parse ran without the lock; now index, state and error change together, so no getter
        // sees a mix. After a failure FIndex is null, and an index loaded before is gone too.
        std::lock_guard lock(FLock);
        FIndex = std::move(index);
        if (loaded) {
            FState = tcsReady;
            FError.clear();
        } else {
            FState = tcsFailed;
            FError = failure;
        }
    }
    // Older cycles go only after a new index was both downloaded and read, so a failed fetch
    // deletes none of their PDFs.
    if (downloaded && loaded)
        RemoveOtherCycles(ACycle);
    Notify(1);
}

TTerminalChartArray TTerminalCharts::Charts(const QString& AIdent) const
{
    std::lock_guard lock(FLock);
    return FIndex ? FIndex->ChartsOf(AIdent) : TTerminalChartArray();
}

bool TTerminalCharts::ChartFile(const TTerminalChart& AChart, QString& AFile) const
{
    // AFile is filled even when the result is false; just true means that the file is there.
    AFile = ChartPath(Cycle(), AChart.PdfName);
    return IsSafeChartPdfName(AChart.PdfName) && QFileInfo(AFile).isFile();
}

void TTerminalCharts::FetchChart(const TTerminalChart& AChart)
{
    // Charts come from the index, which keeps only plain file names; the
    // check stands here too, as the name becomes a path and an address.
    if (AChart.PdfName.isEmpty() || !IsSafeChartPdfName(AChart.PdfName))
        return;
    const QString cycle = Cycle();
    const QString key = AChart.PdfName.toUpper();
    {
        std::lock_guard lock(FLock);
        // The key marks a chart in progress, so a second request does nothing until DownloadChart
        // removes it. A PDF already on disk is not looked for here; ChartFile answers that.
        if (FFetching.contains(key))
            return;
        FFetching.insert(key, true);
        FChartErrors.remove(key);
    }
    const QString pdf = AChart.PdfName;
    StartWorker([this, cycle, pdf] { DownloadChart(cycle, pdf); });
}

void TTerminalCharts::DownloadChart(const QString& ACycle, const QString& APdfName)
{
    const QString address =
        FBaseUrl + ACycle + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(APdfName.toLower()));
    TDownload result = Download(address, ChartPath(ACycle, APdfName), MaxChartBytes);
    // ChartError returns an empty text when there is no error, so a failure must carry some words.
    if (!result.Ok && result.Error.isEmpty())
        result.Error = QStringLiteral("the chart could not be fetched");
    {
        // Mark and error change under one lock: whoever sees the fetch ended also finds its
        // outcome.
        std::lock_guard lock(FLock);
        const QString key = APdfName.toUpper();
        FFetching.remove(key);
        if (result.Ok)
            FChartErrors.remove(key);
        else
            FChartErrors.insert(key, result.Error);
    }
    Notify(2);
}

bool TTerminalCharts::IsFetching(const TTerminalChart& AChart) const
{
    return IsFetching(AChart.PdfName);
}

bool TTerminalCharts::IsFetching(const QString& APdfName) const
{
    std::lock_guard lock(FLock);
    return FFetching.contains(APdfName.toUpper());
}

QString TTerminalCharts::ChartError(const QString& APdfName) const
{
    std::lock_guard lock(FLock);
    return FChartErrors.value(APdfName.toUpper());
}

TTerminalCharts::TDownload TTerminalCharts::Download(const QString& AAddress, const QString& AFile,
                                                     qint64 AMaxBytes)
{
    TDownload result;
    if (FOffline) {
        result.Error = QStringLiteral("not fetched (offline)");
        return result;
    }
    try {
        THttpRequest request;
        request.Url = AAddress;
        request.UserAgent = UserAgent();
        request.AllowedProtocols = QByteArrayLiteral("https");
        request.ConnectTimeoutMs = 10000;
        request.ResponseTimeoutMs = 60000;
        // A 16 MB index over a slow line must not be cut by a total limit:
        // the receive time-out already ends a stalled transfer.
        request.TotalTimeoutMs = 30 * 60 * 1000;
        request.MaxBodyBytes = AMaxBytes;
        request.Abort = [this] { return FClosing.load(); };
        const THttpResponse response = HttpGet(request);
        // Tested before the response, so a transfer cut off by Close reports "stopped" and nothing
        // is saved.
        if (FClosing) {
            result.Error = QStringLiteral("stopped");
            return result;
        }
        if (!response.Ok()) {
            result.Error = response.Error;
            return result;
        }
        if (response.Status != 200) {
            result.Error = QStringLiteral("the FAA's server answered %1 %2 (%3)")
                               .arg(response.Status)
                               .arg(response.StatusText, AAddress);
            return result;
        }
        // An empty file must not be saved, as FetchIndex and ChartFile go by a file's existence.
        if (response.Body.isEmpty()) {
            result.Error = QStringLiteral("the FAA's server sent nothing (%1)").arg(AAddress);
            return result;
        }
        if (!QDir().mkpath(QFileInfo(AFile).absolutePath()))
            throw Exception(QStringLiteral("the folder of %1 could not be made").arg(AFile));
        // Written under a temporary name and renamed when complete, so that
        // a failed write leaves no file of the final name.
        SaveFileBytes(AFile, response.Body);
        result.Ok = true;
    } catch (const std::exception& E) {
        result.Ok = false;
        result.Error = ExceptionMessage(E);
    }
    return result;
}

void TTerminalCharts::RemoveOtherCycles(const QString& ACycle)
{
    const QDir folder(FFolder);
    if (!folder.exists())
        return;
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int value = name.toInt(&number);
        // Only names of four characters that read as a number are taken for cycles: with ACycle
        // "2601", the folder "2513" is deleted, while "2601", "notes" and "-123" stay.
        if (name.size() != 4 || !number || value < 0 || name.compare(ACycle, Qt::CaseInsensitive) == 0)
            continue;
        QDir(folder.filePath(name)).removeRecursively();
    }
}

void TTerminalCharts::Notify(WPARAM AWParam)
{
    if (FClosing)
        return;
    std::lock_guard lock(FLock);
    for (const QPointer<QObject>& listener : FListeners)
        PostMessage(listener, UM_TERMINALCHARTS, AWParam, 0);
}

QString TTerminalCharts::ValidityDateText(const QString& AValue)
{
    // The date is the last word: "0901Z 01/22/26" gives the parts 01, 22 and 26, the year 26 % 100
    // + 2000 = 2026, and the text "22 Jan 2026". A four-digit year ends the same; a month or day
    // that is no number reads as 0 and makes the date invalid.
    const QStringList words = AValue.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    const QStringList parts = words.last().split(u'/');
    if (parts.size() != 3)
        return QString();
    const int month = parts[0].toInt();
    const int day = parts[1].toInt();
    const int year = parts[2].toInt() % 100 + 2000;
    const QDate date(year, month, day);
    return date.isValid() ? QLocale::c().toString(date, QStringLiteral("d MMM yyyy")) : QString();
}

QString TTerminalCharts::Validity() const
{
    std::lock_guard lock(FLock);
    if (!FIndex)
        return QString();
    const QString from = ValidityDateText(FIndex->ValidFrom());
    const QString to = ValidityDateText(FIndex->ValidTo());
    return !from.isEmpty() && !to.isEmpty() ? from + QStringLiteral(" to ") + to : QString();
}

bool TTerminalCharts::Close(int AWaitMs)
{
    // Set first, so that transfers abort and Notify stops posting while this waits. The count is
    // polled every 20 ms; false means that a worker still ran at the deadline and the object must
    // not be deleted yet.
    FClosing = true;
    const auto start = std::chrono::steady_clock::now();
    while (FRunning.load() > 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::milliseconds(AWaitMs))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return FRunning.load() == 0;
}

namespace {
TTerminalCharts*& TheService()
{
    static TTerminalCharts* service = nullptr;
    return service;
}
} // namespace

TTerminalCharts& GetTerminalCharts()
{
    if (!TheService())
        TheService() = new TTerminalCharts(UserDataFolder() + QStringLiteral("TerminalCharts"));
    return *TheService();
}

TTerminalCharts* ExistingTerminalCharts()
{
    return TheService();
}

void ReleaseTerminalCharts()
{
    TTerminalCharts* service = TheService();
    // With a worker still running after 3 seconds, the service and its pointer are left as they
    // are, since the worker goes on using the object. After a true result the destructor's own
    // Close finds nothing to wait for.
    if (service && service->Close(3000)) {
        delete service;
        TheService() = nullptr;
    }
}
