#pragma once
// The terminal-chart service: the FAA's index of the current cycle and, on
// request, single chart PDFs, kept in one folder per cycle below the user
// data folder ("TerminalCharts/2601/d-tpp_Metafile.xml", ".../2601/x.pdf"),
// so that a cycle's index is fetched once and a chart once.
//
// One service in the process (GetTerminalCharts), used from the main thread.
// Its downloads run on worker threads of their own: at most one index
// attempt at a time and one download per chart. One mutex guards the index,
// its state, the listeners and the downloads in progress; it is never held
// during a download or while the index is read. The listeners (windows)
// receive UM_TERMINALCHARTS posted with wParam 1 when an index attempt ended
// and 2 when a chart download ended. Every failure is a text (State/Error,
// ChartError), never an exception to the caller.
//
// Only https is spoken, for the request and its redirects; an index is at
// most 64 MiB, a chart at most 50 MiB.
#include "UTerminalChartIndex.h"

#include "platform/UMessages.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>

class QObject;

enum TTerminalChartsState { tcsIdle, tcsFetching, tcsReady, tcsFailed };

class TTerminalCharts
{
public:
    // The FAA's publication; the index of cycle C lies at
    // base + C + "/xml_data/d-tpp_Metafile.xml".
    static QString DefaultBaseUrl();
    static constexpr qint64 MaxIndexBytes = 64LL * 1024 * 1024;
    static constexpr qint64 MaxChartBytes = 50LL * 1024 * 1024;

    // AFolder: the chart folder; ABaseUrl ending in "/" (empty: the default).
    // Nothing is read or created on disk.
    TTerminalCharts(const QString& AFolder, const QString& ABaseUrl = QString());
    // Close(15000).
    ~TTerminalCharts();
    TTerminalCharts(const TTerminalCharts&) = delete;
    TTerminalCharts& operator=(const TTerminalCharts&) = delete;

    void AddListener(QObject* AWindow);
    void RemoveListener(QObject* AWindow);

    // Starts loading the current cycle's index unless it is loading or
    // loaded (a failed attempt is tried again). Returns at once.
    void NeedIndex();
    // The airport's charts of the loaded index; empty without one. A copy.
    TTerminalChartArray Charts(const QString& AIdent) const;
    // The chart's local path in the current cycle's folder; true when it exists.
    bool ChartFile(const TTerminalChart& AChart, QString& AFile) const;
    // Starts downloading the chart unless its download is running. Returns at once.
    void FetchChart(const TTerminalChart& AChart);
    bool IsFetching(const TTerminalChart& AChart) const;
    bool IsFetching(const QString& APdfName) const;
    // The last download failure of the chart; empty when none.
    QString ChartError(const QString& APdfName) const;
    // "22 Jan 2026 to 19 Feb 2026", or empty without an index.
    QString Validity() const;
    // Begins closing (no more messages, running transfers abort) and waits
    // up to AWaitMs for the workers; true when none is running.
    bool Close(int AWaitMs);

    TTerminalChartsState State() const;
    QString Error() const;
    // The cycle whose index is (or will be) used: fixed by the first NeedIndex.
    QString Cycle() const;
    const QString& Folder() const { return FFolder; }
    bool Offline() const { return FOffline; }
    void SetOffline(bool AValue) { FOffline = AValue; }
    const QString& CycleOverride() const { return FCycleOverride; }
    void SetCycleOverride(const QString& AValue) { FCycleOverride = AValue; }
    // Running workers (for tests and the shutdown).
    int Running() const { return FRunning.load(); }

    // The date text of an index attribute whose last word is m/d/yy: "22 Jan 2026".
    static QString ValidityDateText(const QString& AValue);

private:
    struct TDownload
    {
        bool Ok = false;
        QString Error;
    };
    QString IndexFile(const QString& ACycle) const;
    QString ChartPath(const QString& ACycle, const QString& APdfName) const;
    void FetchIndex(const QString& ACycle);
    void DownloadChart(const QString& ACycle, const QString& APdfName);
    TDownload Download(const QString& AAddress, const QString& AFile, qint64 AMaxBytes);
    void RemoveOtherCycles(const QString& ACycle);
    void Notify(WPARAM AWParam);
    // Starts a detached worker that runs ABody and counts itself in FRunning.
    template <class F> void StartWorker(F ABody);

    QString FFolder;
    QString FBaseUrl;
    bool FOffline = false;
    QString FCycleOverride;
    mutable std::mutex FLock;
    TTerminalChartsState FState = tcsIdle;
    QString FError;
    std::unique_ptr<TTerminalChartIndex> FIndex;
    QString FCycle;
    QVector<QPointer<QObject>> FListeners;
    QHash<QString, bool> FFetching;
    QHash<QString, QString> FChartErrors;
    std::atomic<int> FRunning{0};
    std::atomic<bool> FClosing{false};
};

// The one service, made on first use with UserDataFolder() + "TerminalCharts".
// Main thread only.
TTerminalCharts& GetTerminalCharts();
// The one service when it was made and not yet released; null otherwise.
TTerminalCharts* ExistingTerminalCharts();
// At program end: Close(3000); the service is freed only when that returns
// true (workers still running keep using it).
void ReleaseTerminalCharts();
