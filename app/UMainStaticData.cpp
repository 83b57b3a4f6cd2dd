// The map's static data: the coastline sets and country borders from the
// program's resources, the FIR boundaries of "firs.mapdata" with their cached
// display lists, the globe's textures, and the navigation database read on
// the loader thread.
#include "UMainStaticData.h"

#include "FMain.h"
#include "UMainDataSets.h"
#include "UMainLayers.h"

#include "dialogs/MMain.h"
#include "USplash.h"

#include "foundation/CorZip.h"
#include "foundation/UConfig.h"
#include "foundation/ULogger.h"
#include "globe/Textures.h"
#include "mapdata/UCountries.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapDataSets.h"
#include "mapdata/UMapFonts.h"
#include "navdb/UFlightInfoRegions.h"
#include "navdb/UNavDataLock.h"
#include "navdb/UNavData.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSemaphore>
#include <QStatusBar>
#include <QToolBar>

#include <GL/gl.h>

namespace {

// The configuration section named in each Config read of this file.
const QString Global = QStringLiteral("Global");

// The hook sits in a function-local static, so it is constructed at its first use, whichever
// thread comes first. An empty function means no hook, which is why it is tested before each call.
std::function<void()>& LoaderHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& NavReadHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

// ---------------------------------------------------------------------------
// The loader thread

TMapLoader::TMapLoader(TMainStaticData* AOwner) : FOwner(AOwner)
{
    // The thread object was made on the main thread and is deleted by that thread's event loop
    // after run() has returned. FLoader is a QPointer and turns null with the deletion, so
    // WaitForLoader can still test it afterwards.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TMapLoader::run()
{
    // An exception that left run() would end the whole program. LoadNavDatabase posts
    // UM_LOADMAPDATA as its last step, so after a throw the message does not come, and the splash
    // and the hold on the window must be ended here.
    try
    {
        FOwner->LoadNavDatabase();
    }
    catch (const std::exception& e)
    {
        CloseSplash();
        LogUnhandledException(e);
        FOwner->EndStartupMapHoldLater();
    }
}

// ---------------------------------------------------------------------------
// Coastlines and borders

TMainStaticData::TMainStaticData(TMainContext& AContext, TMainDataSets& ADataSets, TMainLayers& ALayers)
    : FContext(AContext), FDataSets(ADataSets), FLayers(ALayers)
{
}

TMainStaticData::~TMainStaticData()
{
    // The loader works on this object's members through FOwner. They are destroyed after this
    // body, so the wait has to come first.
    WaitForLoader();
}

void TMainStaticData::DrawFirstFrame()
{
    FContext.Map->repaint();
    // A window made anew for OpenGL (as its first map control comes) may not
    // be on the screen yet, and nothing is drawn before: the first frame
    // waits for that a little, not for the end of the start-up.
    QElapsedTimer exposed;
    exposed.start();
    // The loop ends with the first frame the map counts or after 1000 ms, so a window that stays
    // hidden delays the start-up by about a second and does not block it.
    while (FContext.Map->FramesDrawn() == 0 && exposed.elapsed() < 1000) {
        // Clicks and keys stay queued: a command run from here would meet a window that is only
        // half set up.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The events just handled may have drawn the frame already; only without one is it worth
        // sleeping and painting again.
        if (FContext.Map->FramesDrawn() == 0) {
            QThread::msleep(2);
            FContext.Map->repaint();
        }
    }
}

void TMainStaticData::HoldMapUntilStarted()
{
    // One hold at a time: a second call keeps the first one, and a single EndStartupMapHold
    // releases it.
    if (FStartupMapHold)
        return;
    FStartupMapHold = std::make_unique<TMapPaintHold>(FContext.Map);
    // Whatever changes in the window meanwhile (the status bar's texts, the
    // map's updates) would have the whole window composed again, which
    // waits for OpenGL each time: it is composed once, at the end.
    FContext.Form.setUpdatesEnabled(false);
}

void TMainStaticData::EndStartupMapHold()
{
    // The hold can be ended from several places: the loader's error box, a loader that ends
    // without data, a failure in the thread. Only the first call finds a hold; later ones do
    // nothing, and without a hold FStartupEnded is not set.
    if (!FStartupMapHold)
        return;
    FContext.Form.setUpdatesEnabled(true);
    FStartupMapHold.reset();
    FStartupEnded = true;
}

void TMainStaticData::EndStartupMapHoldLater()
{
    // Widgets may be touched on the main thread only, so the call is queued to the form's thread.
    // With the form as context object, Qt drops the call if the form is destroyed before it runs.
    QMetaObject::invokeMethod(&FContext.Form, [this] { EndStartupMapHold(); }, Qt::QueuedConnection);
}

void TMainStaticData::LoadStaticData()
{
    // The hub has shown the toolbar and made the map control already.
    QCoreApplication::processEvents();
    {
        TWaitCursor wait;
        FContext.Map->update();
        QCoreApplication::processEvents();
        // Coastlines and borders come before the FIRs, in step with the splash's progress: 72 and
        // 80 in the first call, 84 in the second. The loader thread goes on from 86.
        ResourceLoadStaticLayerData();
        LoadFIRs();
    }
}

void TMainStaticData::ResourceLoadStaticLayerData()
{
    const TColor borderEqu = Config->ReadColor(Global, QStringLiteral("CountryBorderColorEquatorial"), 0x00666666, true);
    const TColor borderPol = Config->ReadColor(Global, QStringLiteral("CountryBorderColorPolar"), 0x00666666, true);
    Log(QStringLiteral("Attempting to load map data from internal resources..."));
    FContext.Map->DeleteVectorLayer(52);
    FContext.Map->DeleteVectorLayer(54);
    FContext.Map->DeleteVectorLayer(53);

    SetSplashStatus(QStringLiteral("Loading the coastlines..."), 72);
    // A problem with the coastlines comes back as text and does not keep the borders from loading.
    // The text is queued as a message box only after both are done.
    const QString warning = FDataSets.LoadCoastSets();

    SetSplashStatus(QStringLiteral("Loading the country borders..."), 80);
    const int width = Config->ReadInt(Global, QStringLiteral("CountryLineWidth"), 1, true);
    LoadResourceVectorLayer(QStringLiteral("Countries"), TBaseWorldMapGL::CountryBordersList, width, borderEqu,
                            borderPol);
    Log(QStringLiteral("Map data loaded from internal resources."));

    if (!warning.isEmpty())
        FContext.QueueMessageBox(QMessageBox::Warning, warning);
}

// Reads one layer from the program's resources and hands it to the map as a flat array of TLatLon
// under the list id AListID. A missing resource throws, since it is part of the program itself and
// not something the user could have left out.
void TMainStaticData::LoadResourceVectorLayer(const QString& AResName, quint32 AListID, int ALineWidth, quint32 AColorEqu,
                                        quint32 AColorPol)
{
    QFile resource(QStringLiteral(":/res/") + AResName);
    if (!resource.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("The resource \"%1\" is missing.").arg(AResName));
    const QByteArray vector = LayerToVector(ReadFirstLineLayer(resource));
    // The byte array holds nothing but TLatLon values, so its size divided by the size of one is
    // the node count. Were a TLatLon 16 bytes, 4800 bytes would be 300 nodes.
    const int count = int(vector.size() / qsizetype(sizeof(TLatLon)));
    // The pointer leads into the local byte array, which lives until this method returns.
    FContext.Map->AddVectorLayer(AListID, reinterpret_cast<const TLatLon*>(vector.constData()), count, ALineWidth,
                             AColorEqu, AColorPol);
    Log(QStringLiteral("  %1 nodes loaded.").arg(count));
}

// ---------------------------------------------------------------------------
// FIRs

void TMainStaticData::LoadFIRs()
{
    const QString file = FindListedLayerFile(QStringLiteral("firs.mapdata"), FContext.ConfigFolder());
    // The file that the FIRs came from is not read again; the paths are compared without regard to
    // case. When no file was found the source stays empty, so the next call looks again.
    if (!file.isEmpty() && file.compare(FFIRSource, Qt::CaseInsensitive) == 0)
        return;
    // The splash's status call lets queued work run: never under the lock.
    if (!file.isEmpty() && QFile::exists(file))
        SetSplashStatus(QStringLiteral("Loading the FIR boundaries..."), 84);
    // Network threads look FIRs up through the global list while it changes
    // here; they wait for the whole reload.
    TNavDataWriteLock lock;
    if (FIRList->Count() > 0)
        FIRList->Clear();
    // The display lists are keyed by the FIR's index. Lists kept from the old FIRs would be drawn
    // for whatever FIR takes the same index next.
    FreeFIRLists();
    FFIRSource.clear();
    if (file.isEmpty())
    {
        Log(QStringLiteral("WARNING: There are no FIRs: the configuration lists no firs.mapdata (section LayerFiles)."));
        return;
    }
    // From here on the old FIRs are gone already: a file that is listed but missing leaves the map
    // without FIRs, not with the previous ones.
    if (!QFile::exists(file))
    {
        Log(QStringLiteral("WARNING: There are no FIRs: \"") + file + QStringLiteral("\" is missing."));
        return;
    }
    FFIRSource = file;
    int layers = 0;
    // A file that cannot be read costs FIRs, not the start-up: the exception ends as a warning,
    // and the log line below still tells how many FIRs the list holds.
    try
    {
        const TMapDataFile data = ReadMapDataFile(file);
        for (const QString& warning : data.Warnings)
            Log(QStringLiteral("WARNING: \"") + file + QStringLiteral("\": ") + warning + u'.');
        for (const TMapDataLayer& layer : data.Layers)
        {
            // Each layer gets a container of its own. A layer that LoadFromMapData refuses adds
            // nothing and is not counted.
            TCountries areas;
            if (areas.LoadFromMapData(layer, true, file + QStringLiteral(", ") + layer.Folder))
            {
                FIRList->LoadAreas(areas);
                ++layers;
            }
        }
        // These two work on the whole list and so wait until the last layer is in. Sorting may
        // change the indexes, which does no harm here: the display lists were freed above and new
        // ones are compiled only when drawn.
        FIRList->Resolve();
        FIRList->Sort();
    }
    catch (const std::exception& e)
    {
        Log(QStringLiteral("WARNING: The FIRs of \"") + file + QStringLiteral("\" could not be read: ") +
            QString::fromUtf8(e.what()));
    }
    Log(QStringLiteral("  %1 FIRs (%2 boundaries in %3 layers) loaded from \"%4\".")
            .arg(FIRList->Count())
            .arg(FIRList->VectorCount())
            .arg(layers)
            .arg(file));
}

// Clears the list, frees the display lists and fills the list again under one write lock, so that
// a thread waiting for the lock finds either the old FIRs or the new ones. ALoad runs inside the
// lock and should not let queued events run.
void TMainStaticData::ReplaceFIRs(const std::function<void(TFlightInfoRegionList&)>& ALoad, const QString& ASource)
{
    TNavDataWriteLock lock;
    if (FIRList->Count() > 0)
        FIRList->Clear();
    FreeFIRLists();
    ALoad(*FIRList);
    // With the source noted, a later LoadFIRs that finds this same file returns early and leaves
    // the new FIRs in place.
    FFIRSource = ASource;
}

quint32 TMainStaticData::FIRLabelFontList() const
{
    return FLayers.LayerFontList(FLayers.LayerFIRLabels());
}

// Draws one FIR's boundary or label from its display list, compiling the list at the first call.
// It calls OpenGL directly, so the map's context must be current, as it is while the map draws.
void TMainStaticData::CallFIRList(quint8 AKind, int AIndex)
{
    if (AKind == 1)
    {
        // The labels' lists hold the glyphs of the font they were made with.
        const quint32 font = FIRLabelFontList();
        if (font != FFIRLabelFont)
        {
            // The upper bits of a key are the kind, so shifting by 24 picks out the labels and
            // leaves the boundaries, which use no font, in the cache. Erasing returns the next
            // iterator; the loop steps forward by itself only when it keeps an entry.
            for (auto it = FFIRLists.begin(); it != FFIRLists.end();)
                if ((it.key() >> 24) == 1)
                {
                    if (it.value() != 0)
                        glDeleteLists(it.value(), 1);
                    it = FFIRLists.erase(it);
                }
                else
                    ++it;
            FFIRLabelFont = font;
        }
    }
    // Kind and index share one key: the boundary of FIR 5 has key 5, its label 5 + 16777216 =
    // 16777221. CompiledFIRList in the header builds the key the same way, and the two must stay
    // alike.
    const int key = AIndex + (int(AKind) << 24);
    auto it = FFIRLists.find(key);
    // A result of 0 is cached too, so a FIR with nothing to draw is not examined again at each
    // frame.
    if (it == FFIRLists.end())
        it = FFIRLists.insert(key, CompileFIRList(AKind, AIndex));
    if (it.value() != 0)
        glCallList(it.value());
}

// Records the drawing of one FIR into a new display list and returns its number, or 0 when there
// is nothing to draw: an index out of range, a boundary of fewer than two points, a label without
// text. CallFIRList keeps the number; whoever calls this directly has to keep it.
quint32 TMainStaticData::CompileFIRList(quint8 AKind, int AIndex)
{
    if (!FIRList || AIndex < 0 || AIndex >= FIRList->Count())
        return 0;
    const TFlightInfoRegion* fir = FIRList->GetFIR(AIndex);
    const TFlightInfoRegionVector* vector = fir->Vector();
    if (AKind == 0 && (!vector || vector->Count() <= 1))
        return 0;
    if (AKind == 1 && fir->ICAO().isEmpty())
        return 0;
    // The numbers are counted up here and not requested from OpenGL, so other display lists of the
    // same context must stay clear of the range from 1000000 upwards.
    const quint32 list = FNextFIRList++;
    // GL_COMPILE only records. Nothing appears until CallFIRList calls the finished list.
    glNewList(list, GL_COMPILE);
    try
    {
        if (AKind == 1)
        {
            const TColor color = Config->ReadColor(Global, QStringLiteral("FIRLabelColor"), 0xFFB26600, true);
            // The label is drawn whatever the depth buffer holds. The depth function becomes part
            // of the list and takes effect at each call, so the list itself must set it back to
            // GL_LEQUAL, or what is drawn after it would ignore depth as well.
            glDepthFunc(GL_ALWAYS);
            FContext.Map->DrawText(fir->LatLon(), color, fir->ICAO(), 1.0004, FIRLabelFontList());
            glDepthFunc(GL_LEQUAL);
        }
        else
        {
            const TColor color = Config->ReadColor(Global, QStringLiteral("FIRBoundaryColor"), 0xFFB26600, true);
            FContext.Map->GLSetColor(color, 1);
            glLineWidth(1);
            // Draws a closed outline, the closing side first. For points A, B, C, D it draws D-A,
            // then A-B, B-C and C-D, so the data need not repeat the first point at the end.
            auto ring = [this](const std::vector<TLatLon>& APoints) {
                if (APoints.size() < 2)
                    return;
                FContext.Map->DrawGCRoute(APoints.back(), APoints.front(), 1.0001);
                for (std::size_t i = 1; i < APoints.size(); ++i)
                    FContext.Map->DrawGCRoute(APoints[i - 1], APoints[i], 1.0001);
            };
            // A vector without separate rings is taken as one ring of all its points. With rings,
            // each is closed on its own, so no line joins one ring to the next.
            if (vector->Rings().empty())
            {
                std::vector<TLatLon> points;
                for (int i = 0; i < vector->Count(); ++i)
                    points.push_back(*vector->GetPoint(i));
                ring(points);
            }
            else
                for (const TFIRRing& r : vector->Rings())
                    ring(r);
        }
    }
    catch (...)
    {
        // A list left open would swallow the drawing commands that follow and make the next
        // glNewList fail, so it is closed before the exception goes on.
        glEndList();
        throw;
    }
    glEndList();
    return list;
}

void TMainStaticData::FreeFIRLists()
{
    if (FContext.Map && !FFIRLists.isEmpty())
    {
        // glDeleteLists acts on the current context, and this method is also called outside the
        // map's drawing, so the map's context is made current for the loop.
        TGLCurrent current(*FContext.Map);
        for (const quint32 list : std::as_const(FFIRLists))
            if (list != 0)
                glDeleteLists(list, 1);
    }
    FFIRLists.clear();
    // All the numbers are free again and can be given out from the start. The label font is
    // forgotten with them, since no label list is left that uses one.
    FNextFIRList = 1000000;
    FFIRLabelFont = 0;
}

// ---------------------------------------------------------------------------
// Textures

void TMainStaticData::SetTextureZip(const QString& AZipFile)
{
    if (AZipFile == FTextureZip)
        return;
    // The name is stored before the map is told to drop its textures, so that the request this
    // leads to already reads from the new archive.
    FTextureZip = AZipFile;
    if (FContext.Map)
        FContext.Map->ResetSurfaceTextures();
}

// Fills ATexture with the day or night picture, or sets it to 0 when none could be loaded. The
// reason goes to the log, and standard exceptions do not reach the map.
void TMainStaticData::MapNeedTexture(TBaseWorldMapGL&, TMapTextureCat ACategory, quint32& ATexture)
{
    const bool day = ACategory == mtcDay;
    const QString name = day ? QStringLiteral("day") : QStringLiteral("night");
    const QString entry = day ? QStringLiteral("textures/earth_no_clouds_8k.jpg") : QStringLiteral("textures/earth_night.jpg");
    QElapsedTimer time;
    time.start();
    QString source;
    try
    {
        QByteArray bytes;
        if (!FTextureZip.isEmpty())
        {
            const IUnzipPtr zip = NewUnzip();
            zip->Open(FTextureZip);
            // An archive that lacks the entry leaves source empty, and that sends the code on to
            // the shipped picture. So source is both a part of the log text and the mark that the
            // archive has delivered.
            if (zip->Exists(entry))
            {
                QBuffer extracted(&bytes);
                extracted.open(QIODevice::WriteOnly);
                zip->ExtractToStream(entry, &extracted);
                source = QStringLiteral(" from \"") + FTextureZip + u'"';
            }
        }
        if (source.isEmpty())
        {
            // The shipped pictures stand in the program's Data folder.
            QFile file(ShippedEarthTexturePath(!day));
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        // No bytes at all, as when the shipped picture cannot be opened, takes the same way as a
        // picture that does not decode: the decoder is not called, and a warning is logged.
        if (!bytes.isEmpty() && LoadJpegTexture(stream, ATexture))
            Log(QStringLiteral("The ") + name + QStringLiteral(" globe texture was loaded") + source +
                QStringLiteral(" in %1 ms (").arg(time.elapsed()) + LastTextureInfo() + QStringLiteral(")."));
        else
        {
            ATexture = 0;
            Log(QStringLiteral("WARNING: The ") + name + QStringLiteral(" globe texture could not be read") + source +
                u'.');
        }
    }
    catch (const std::exception& e)
    {
        ATexture = 0;
        Log(QStringLiteral("WARNING: Could not load the ") + name + QStringLiteral(" globe texture") + source +
            QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------------------
// The navigation database, on the loader thread

TNavLoadOptions TMainStaticData::ReadNavLoadOptions(bool AAddKeys)
{
    TNavLoadOptions options;
    options.LoadNavData = Config->ReadBool(Global, QStringLiteral("LoadNavData"), true, AAddKeys);
    // The shipped "data" folder is the one Data/ folder beside the program.
    options.FileName =
        Config->ReadString(Global, QStringLiteral("NavDatabaseName"),
                           QCoreApplication::applicationDirPath() + QStringLiteral("/Data/halvex.navdb.zip"), AAddKeys);
    return options;
}

void TMainStaticData::PrefetchNavDatabase()
{
    // Looks without adding keys: the loader's own call of ReadNavLoadOptions adds the missing ones
    // later.
    const TNavLoadOptions options = ReadNavLoadOptions(false);
    const QFileInfo file(options.FileName);
    if (!options.LoadNavData || FPrefetch.valid() || !file.isFile())
        return;
    FPrefetchFile = options.FileName;
    // Time and size are taken before the read begins, so that a file changed during the read no
    // longer matches when TakeNavDatabaseRead compares.
    FPrefetchModified = file.lastModified();
    FPrefetchSize = file.size();
    // The thread gets its own copy of the name and calls a static method, so it touches no member
    // of this object. The async policy makes the read start now and not only when the result is
    // asked for.
    FPrefetch = std::async(std::launch::async, [name = options.FileName] { return TimedNavRead(name); });
}

TMainStaticData::TTimedNavRead TMainStaticData::TimedNavRead(const QString& AFileName)
{
    QElapsedTimer time;
    time.start();
    TTimedNavRead result;
    if (NavReadHook())
        NavReadHook()();
    result.Read = ReadNavDatabaseFile(AFileName);
    result.Milliseconds = time.elapsed();
    return result;
}

TMainStaticData::TTimedNavRead TMainStaticData::TakeNavDatabaseRead(const QString& AFileName)
{
    if (FPrefetch.valid())
    {
        // get() waits for a read still under way, passes on an exception it threw, and leaves the
        // future invalid, so a further call reads the file itself.
        TTimedNavRead read = FPrefetch.get();
        const QFileInfo file(AFileName);
        // The result counts only for the same name with the same time and size. If the file was
        // replaced or another one configured meanwhile, the read ahead is thrown away and the file
        // is read now.
        if (AFileName == FPrefetchFile && file.lastModified() == FPrefetchModified && file.size() == FPrefetchSize)
            return read;
    }
    return TimedNavRead(AFileName);
}

void TMainStaticData::StartLoader()
{
    // What the loader needs of the configuration is read here: the
    // configuration belongs to the main thread.
    FNavLoadOptions = ReadNavLoadOptions();
    // The options are stored before the thread starts; it reads them without a lock, so they must
    // not change while it runs.
    FLoader = new TMapLoader(this);
    FLoader->start();
}

void TMainStaticData::SetLoaderHook(std::function<void()> AHook)
{
    // No lock guards the hook, so it has to be set before the thread that calls it starts. The
    // same holds for the read hook below, which the read ahead may call earlier still.
    LoaderHook() = std::move(AHook);
}

void TMainStaticData::SetNavReadHook(std::function<void()> AHook)
{
    NavReadHook() = std::move(AHook);
}

void TMainStaticData::WaitForLoader()
{
    // The flag goes up before the wait. While this thread waits it handles no queued calls, so an
    // error box could not open, and a loader waiting for that box would keep both threads waiting
    // forever.
    FClosing = true;
    if (FLoader)
        FLoader->wait();
}

void TMainStaticData::ShowLoaderStatus(const QString& AText)
{
    FContext.Form.statusBar()->showMessage(AText);
}

// Runs on the loader thread. The window is reached only through queued calls, and the main thread
// learns of the end through UM_LOADMAPDATA.
void TMainStaticData::LoadNavDatabase()
{
    const TNavLoadOptions options = FNavLoadOptions;
    // On this way UM_LOADMAPDATA is not posted, so the hold on the window must be ended here.
    if (!options.LoadNavData)
    {
        CloseSplash();
        EndStartupMapHoldLater();
        return;
    }
    SetSplashStatus(QStringLiteral("Loading the navigation database..."), 86);
    if (LoaderHook())
        LoaderHook()();
    // Status texts reach the window through the main thread's queue, in order.
    TFormMain* form = &FContext.Form;
    auto status = [this, form](const QString& AText) {
        QMetaObject::invokeMethod(form, [this, AText] { ShowLoaderStatus(AText); }, Qt::QueuedConnection);
    };
    auto errorBox = [this, form](const QString& AMessage) {
        Log(QStringLiteral("ERROR: ") + AMessage);
        CloseSplash();
        // The loader waits until the box is closed, but not for a window that
        // waits for the loader at its end: that box is never shown.
        const auto closed = std::make_shared<QSemaphore>();
        // The semaphore is shared because either side may finish last: when the window closes, the
        // loader stops waiting and returns, while the queued call still holds its own reference.
        QMetaObject::invokeMethod(
            form,
            [this, form, AMessage, closed] {
                // The window, held until the start-up ends, would show the
                // closed splash's picture under the box all the while the
                // box is up: it is painted first.
                EndStartupMapHold();
                form->repaint();
                TFormMain::MessageBox(form, QMessageBox::Critical, QStringLiteral("Error"), AMessage, QMessageBox::Ok);
                closed->release();
            },
            Qt::QueuedConnection);
        // Each try waits up to 50 ms, so the loader goes on at once when the box is closed and
        // within about 50 ms when the window is closing.
        while (!closed->tryAcquire(1, 50) && !FClosing)
        {
        }
    };
    status(QStringLiteral("Compiling data..."));
    const QString& file = options.FileName;
    if (QFile::exists(file))
    {
        Log(QStringLiteral("Loading nav data from \"") + file + QStringLiteral("\"."));
        status(QStringLiteral("Loading nav data..."));
        // The file may have been read ahead, while the window was made: the
        // time is the read's own plus the loading's, not the wait for it.
        const TTimedNavRead read = TakeNavDatabaseRead(file);
        QElapsedTimer time;
        time.start();
        const bool loaded = NavData->LoadDatabase(read.Read);
        // Taken before the error box, so the time the box stays open does not count. A read of 900
        // ms made ahead and 300 ms of loading are logged as 1200 ms, even if the start-up waited
        // for less.
        const qint64 milliseconds = read.Milliseconds + time.elapsed();
        if (!loaded)
            errorBox(QStringLiteral("Unable to fully load Nav database file: ") + file +
                     QStringLiteral("\r\nThe database file may be corrupted."));
        Log(QStringLiteral("Nav data loaded (%1 ms).").arg(milliseconds));
        Log(QStringLiteral("  %1 airports.").arg(NavData->DB_Airports->GetNodeList()->GetCount()));
        Log(QStringLiteral("  %1 runways.").arg(NavData->DB_Runways->GetNodeList()->GetCount()));
        Log(QStringLiteral("  %1 VORs.").arg(NavData->DB_VORs->GetNodeList()->GetCount()));
        Log(QStringLiteral("  %1 NDBs.").arg(NavData->DB_NDBs->GetNodeList()->GetCount()));
        Log(QStringLiteral("  %1 intersections/fixes.").arg(NavData->DB_FIXes->GetNodeList()->GetCount()));
        Log(QStringLiteral("  %1 airways.").arg(NavData->DB_Airways->GetNodeList()->GetCount()));
    }
    else
        errorBox(QStringLiteral("Nav database file \"") + file + QStringLiteral("\" not found."));
    // Posted as the last step, when this thread is done with the database. It is sent after an
    // error box too, so a missing or damaged file still lets the start-up finish.
    PostMessage(form, UM_LOADMAPDATA);
}
