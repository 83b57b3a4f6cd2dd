#pragma once
// The map's static data and the navigation database loader: coastlines and
// borders from the resources, the FIRs with their display lists, the globe's
// textures, and the thread that reads the database.
#include "UMainContext.h"

#include "globe/CtrlWorldMapGL.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>
#include <future>
#include <memory>

class TFlightInfoRegionList;
struct TNavDatabaseFileRead;
class TMainDataSets;
class TMainLayers;
class TMainStaticData;

// The thread that reads the navigation database; it frees itself at its end.
class TMapLoader : public QThread
{
public:
    explicit TMapLoader(TMainStaticData* AOwner);

protected:
    void run() override;

private:
    // The owner waits for the thread before it goes.
    TMainStaticData* FOwner;
};

// What the navigation-database loader reads of the configuration. The
// configuration is used on the main thread only, so the main thread reads
// these before the loader starts.
struct TNavLoadOptions
{
    bool LoadNavData = true;
    QString FileName;
};

class TMainStaticData
{
public:
    TMainStaticData(TMainContext& AContext, TMainDataSets& ADataSets, TMainLayers& ALayers);
    // Waits for the loader.
    ~TMainStaticData();

    void LoadStaticData();
    void ResourceLoadStaticLayerData();
    void LoadResourceVectorLayer(const QString& AResName, quint32 AListID, int ALineWidth, quint32 AColorEqu,
                                 quint32 AColorPol);
    void LoadFIRs();
    void CallFIRList(quint8 AKind, int AIndex);
    quint32 CompileFIRList(quint8 AKind, int AIndex);
    void FreeFIRLists();
    // The glyph lists the FIR labels are drawn with: those of the font of the
    // layer "net.firs.labels". Their display lists are made afresh when it
    // changes.
    quint32 FIRLabelFontList() const;
    // The display list made for that FIR (kind 0 boundary, 1 label); 0 when
    // none was made.
    quint32 CompiledFIRList(quint8 AKind, int AIndex) const { return FFIRLists.value(AIndex + (int(AKind) << 24)); }
    const QString& FIRSource() const { return FFIRSource; }
    // The FIRs cleared and read again by ALoad (which must not fail: the
    // caller read the same data once before), from ASource from then on.
    void ReplaceFIRs(const std::function<void(TFlightInfoRegionList&)>& ALoad, const QString& ASource);
    // The zip archive the globe's textures are taken from first (empty: the
    // shipped pictures alone); the map asks for its textures anew when it
    // changes.
    void SetTextureZip(const QString& AZipFile);
    void MapNeedTexture(TBaseWorldMapGL& Sender, TMapTextureCat ACategory, quint32& ATexture);

    // Starts reading the database file on a thread of its own while the
    // window, the map and the static data are made (as soon as the
    // configuration is read); the loader then finds it read. The database
    // itself is not touched before the loader's time, nor the configuration.
    void PrefetchNavDatabase();
    // Reads what the loader needs of the configuration and starts it.
    void StartLoader();
    // What the configuration says now of the database to load (main thread);
    // with AAddKeys the options missing from it are added with their defaults.
    static TNavLoadOptions ReadNavLoadOptions(bool AAddKeys = true);
    // The loader thread's body.
    void LoadNavDatabase();
    // Waits until a loader still reading has ended; from then on the loader
    // asks nothing more of the main thread.
    void WaitForLoader();
    // Called on the loader thread before it reads the database; a test slows
    // the loader with it.
    static void SetLoaderHook(std::function<void()> AHook);
    // Called inside the timing of each read of the database file (the read
    // ahead's, or the loader's own), on the thread that reads; a test makes
    // the read slow with it.
    static void SetNavReadHook(std::function<void()> AHook);
    TNavLoadOptions NavLoadOptions() const { return FNavLoadOptions; }
    // True once the navigation database was read (UM_LOADMAPDATA arrived):
    // until then every reader of the database stays away from it.
    bool NavDataReady() const { return FNavDataReady; }
    void SetNavDataReady() { FNavDataReady = true; }
    // Draws the map's first frame now, waiting up to a second for a window
    // made anew for OpenGL to be on the screen.
    void DrawFirstFrame();
    // The map draws no frame, and the window is not painted, from the start
    // of the static data until the start-up is complete (EndStartupMapHold,
    // then one frame), nor at each splash step between. Ended as well when
    // the loader ends without UM_LOADMAPDATA (no database to load, a
    // failure), and before the loader's error box shows.
    void HoldMapUntilStarted();
    void EndStartupMapHold();
    // The same from the loader thread, through the main thread's queue.
    void EndStartupMapHoldLater();
    // True once that hold has ended: the start-up is over.
    bool StartupEnded() const { return FStartupEnded; }

    // Answers to the hub: UM_LOADSTATICDATA (LoadStaticData, StartLoader);
    // the loader posts UM_LOADMAPDATA to the form. No commands.

private:
    // Shows a status-bar text handed over by the loader thread.
    void ShowLoaderStatus(const QString& AText);
    // A read of the database file and the milliseconds it took.
    struct TTimedNavRead
    {
        std::shared_ptr<TNavDatabaseFileRead> Read;
        qint64 Milliseconds = 0;
    };
    // The file read ahead when it is AFileName and unchanged on disk since,
    // else read now (on the loader thread).
    TTimedNavRead TakeNavDatabaseRead(const QString& AFileName);
    static TTimedNavRead TimedNavRead(const QString& AFileName);

    TMainContext& FContext;
    TMainDataSets& FDataSets;
    TMainLayers& FLayers;
    QHash<int, quint32> FFIRLists;
    // The glyph lists the compiled labels use.
    quint32 FFIRLabelFont = 0;
    quint32 FNextFIRList = 1000000;
    QString FTextureZip;
    QString FFIRSource;
    bool FNavDataReady = false;
    TNavLoadOptions FNavLoadOptions;
    QPointer<TMapLoader> FLoader;
    std::unique_ptr<TMapPaintHold> FStartupMapHold;
    bool FStartupEnded = false;
    // Set when the window waits for the loader at its end.
    std::atomic<bool> FClosing{false};
    // The read ahead: its file, how the file was when it began, and the read
    // (the future's destructor waits for it). Last, so that it goes first,
    // after the destructor has waited for the loader.
    QString FPrefetchFile;
    QDateTime FPrefetchModified;
    qint64 FPrefetchSize = -1;
    std::future<TTimedNavRead> FPrefetch;
};
