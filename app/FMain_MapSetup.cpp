// The map control's creation and wiring, the shipped project's view, and the
// start-up diagnostics written to the log.
#include "FMain.h"

#include "dialogs/MMain.h"
#include "USplash.h"

#include "components/ColorPicker.h"

#include "foundation/UConfig.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"
#include "foundation/USysUtils.h"
#include "mapdata/UBookmarks.h"
#include "mapdata/UMapProject.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QMenu>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>

#include <sys/utsname.h>

namespace {

// "yyyy/mm/dd hh:nn:ss UTC, yyyy/mm/dd hh:nn local." of now.
QString NowText()
{
    return RegionalDateTimeText(UtcNow()) + QStringLiteral(" UTC, ") +
           RegionalDateTimeText(DateTimeFromQDateTime(QDateTime::currentDateTime()), false) +
           QStringLiteral(" local.");
}

// The "MemTotal" and "MemAvailable" of /proc/meminfo in bytes; false when
// they cannot be read.
bool ReadMemory(qint64& ATotal, qint64& AAvailable)
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ATotal = AAvailable = -1;
    for (const QByteArray& line : file.readAll().split('\n'))
    {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "MemTotal:")
            ATotal = fields[1].toLongLong() * 1024;
        else if (fields[0] == "MemAvailable:")
            AAvailable = fields[1].toLongLong() * 1024;
    }
    return ATotal >= 0 && AAvailable >= 0;
}

QString MemoryLine(qint64 ABytes, const char16_t* AWhat)
{
    return QString::number(ABytes) + Format(u" bytes (%.0n MB) ", {ABytes / 1048576.0}) + QString::fromUtf16(AWhat);
}

} // namespace

void TFormMain::InitMapControl()
{
    if (FMapCtrl)
        return;
    FMapCtrl = new TWorldMapGL(this);
    FMapCtrl->SetMapMode(MapModeMeasureNone);
    FMapCtrl->SetMeasureMode(MeasureModeLine);

    const QString global = QStringLiteral("Global");
    const TLatLon home = Config->ReadLatLon(global, QStringLiteral("HomeLatLon"), MakeLatLon(42.947, -87.897), true);
    // The picker's recent colours are shared by all its uses and kept here.
    RecentColorList = SplitStr(Config->ReadString(global, QStringLiteral("RecentColors"), QString(), false), u',');
    RecentColorsChanged = [] {
        if (Config)
            Config->WriteString(QStringLiteral("Global"), QStringLiteral("RecentColors"), RecentColorList.join(u','));
    };
    FMapCtrl->SetDefaultMapCenter(home);
    FMapCtrl->SetCenter(home);

    CreateMapContextItems();

    FBookmarks = std::make_unique<TBookmarkStore>(ConfigFolder() + QStringLiteral("halvex.bookmarks.json"));
    TBookmarkStore* store = FBookmarks.get();
    TWorldMapGL* map = FMapCtrl;
    FBookmarks->OnChange = [map](TBookmarkStore& AStore) { map->SetBookmarks(AStore.All()); };
    FMapCtrl->SetShowBookmarks(FShowBookmarks);
    FBookmarks->LoadDefault();
    if (FShippedProject && !FShippedProject->Bookmarks().empty())
    {
        if (store->UserCount() == 0)
            store->ReplaceAll(FShippedProject->Bookmarks());
        else
            Log(QStringLiteral("The bookmarks of the shipped map project were not taken: the user's bookmarks are kept."));
    }
    FMapCtrl->SetBookmarks(store->All());
    WireMapCommands();

    FMapCtrl->OnPartDrawn = [this](TBaseWorldMapGL& Sender, TMapPart APart) { return MapPartDrawn(Sender, APart); };
    AttachMapDataLayers();
    FMapCtrl->OnDrawMap = [this](TBaseWorldMapGL& Sender) { FormDrawMap(Sender); };
    FMapCtrl->OnNeedTexture = [this](TBaseWorldMapGL& Sender, TMapTextureCat ACategory, quint32& ATexture) {
        MapNeedTexture(Sender, ACategory, ATexture);
    };
    FMapCtrl->SetZoom(Config->ReadInt(global, QStringLiteral("InitialZoom"), -1, true));
    // The surface, colours, night shading, tiles and bookmarks of the options.
    ApplyOptions();
    Data->InitFlightTrack();

    setCentralWidget(FMapCtrl);
    FMapCtrl->update();
    FMapCtrl->setFocus();
    Log(QStringLiteral("Map-control created. Initializing..."));
}

void TFormMain::ApplyShippedProjectView()
{
    if (!FShippedProject)
        return;
    const TMapProjectView view = FShippedProject->View;
    FShippedProject.reset();
    if (!view.Known || !FMapCtrl)
        return;
    FMapCtrl->SetZoom(view.Zoom);
    if (!FMapCtrl->FreeRotation())
        FMapCtrl->SetMapTilt(view.Tilted ? MakeLatLon(view.TiltLatitude, view.TiltLongitude) : MakeLatLon(0, 0));
    FMapCtrl->SetMapCenter(MakeLatLon(view.Latitude, view.Longitude));
    if (FMapCtrl->FreeRotation())
        FMapCtrl->SetNorthOnScreen(view.Rotation);
    Log(Format(u"The map went to the view of the shipped map project: %s, zoom %d.",
               {LatLonToStr(FMapCtrl->MapCenter()), FMapCtrl->Zoom()}));
}

void TFormMain::LogSystemInfo()
{
    const QString app = TData::AppName();
    Log(app + QStringLiteral(" 2.0 started at ") + NowText());
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QDateTime modified = exe.lastModified();
    Log(QStringLiteral("Executable: ") + exe.absoluteFilePath() + QStringLiteral(" dated ") +
        RegionalDateTimeText(modified.isValid() ? DateTimeFromQDateTime(modified) : 0) + u'.');
    Log(app + QStringLiteral(" version ") + ExeVersionInfo(QStringLiteral("FileVersion")) + QStringLiteral(", build ") +
        BuildVersionText() + u' ' + BitnessText() + u'.');
    utsname names{};
    int major = 0, minor = 0, build = 0;
    if (uname(&names) == 0)
        std::sscanf(names.release, "%d.%d.%d", &major, &minor, &build);
    Log(Format(u"Linux Version %d.%d, Build %d, Platform %d, %s.", {major, minor, build, 0, OperatingSystemText()}));
    Log(QStringLiteral("64-bit ") + app + u'.');
    Log(QStringLiteral("64-bit operating system."));
    Log(QStringLiteral("Processor: \"") + CpuVendor() + u' ' + CpuIdentifier() + QStringLiteral("\"."));
    Log(QStringLiteral("Processor count: (") + QString::number(QThread::idealThreadCount()) + QStringLiteral(")."));
    Log(QStringLiteral("CPU speed is ") + Format(u"%.2n", {CpuMHz() / 1000.0}) + QStringLiteral(" GHz."));
    qint64 total = 0, available = 0;
    if (ReadMemory(total, available))
    {
        Log(MemoryLine(total, u"total physical memory."));
        Log(MemoryLine(available, u"available physical memory."));
    }
    const QString bios = QStringLiteral("HARDWARE\\DESCRIPTION\\System\\BIOS");
    const QString biosName = (ReadMachineRegString(bios, QStringLiteral("BIOSVendor"), QString()) + u' ' +
                              ReadMachineRegString(bios, QStringLiteral("BIOSVersion"), QString()))
                                 .trimmed();
    if (!biosName.isEmpty())
        Log(QStringLiteral("BIOS Name: ") + biosName);
    QString biosDate = ReadMachineRegString(bios, QStringLiteral("BIOSReleaseDate"), QString());
    if (biosDate.isEmpty())
        biosDate = ReadMachineRegString(QStringLiteral("HARDWARE\\DESCRIPTION\\System"),
                                        QStringLiteral("SystemBiosDate"), QString());
    Log(biosDate.isEmpty() ? QStringLiteral("BIOS Date: unavailable.") : QStringLiteral("BIOS Date: ") + biosDate + u'.');
    Log(QStringLiteral("User \"") + WindowsUserName() + QStringLiteral("\" on \"") + ComputerNameText() +
        QStringLiteral("\"."));
}

void TFormMain::LogOpenGLInfo()
{
    if (!FMapCtrl || !FMapCtrl->context())
        return;
    FMapCtrl->makeCurrent();
    QOpenGLFunctions* gl = FMapCtrl->context()->functions();
    auto text = [gl](GLenum AName) {
        const GLubyte* s = gl->glGetString(AName);
        return s ? QString::fromLatin1(reinterpret_cast<const char*>(s)) : QString();
    };
    Log(QStringLiteral("OpenGL Vendor: ") + text(GL_VENDOR));
    Log(QStringLiteral("OpenGL Renderer: ") + text(GL_RENDERER));
    Log(QStringLiteral("OpenGL Version: ") + text(GL_VERSION));
    Log(QStringLiteral("OpenGL Extensions: ") + text(GL_EXTENSIONS));
    FMapCtrl->doneCurrent();
}

void TFormMain::AppException(const std::exception& E)
{
    CloseSplash();
    LogUnhandledException(E);
}
