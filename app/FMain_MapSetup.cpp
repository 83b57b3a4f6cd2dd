// The map control's creation and its wiring to the concerns, its draw event,
// and the start-up diagnostics written to the log.
#include "FMain.h"

#include "dialogs/MMain.h"
#include "USplash.h"

#include "components/ColorPicker.h"

#include "foundation/UConfig.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"
#include "foundation/USysUtils.h"
#include "mapdata/ULayers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QMenu>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>

#include <algorithm>
#include <utility>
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
    if (FContext.Map)
        return;
    FContext.Map = std::exchange(FMapCtrlMade, nullptr);
    FContext.Map->SetMapMode(MapModeMeasureNone);
    FContext.Map->SetMeasureMode(MeasureModeLine);

    const QString global = QStringLiteral("Global");
    const TLatLon home = Config->ReadLatLon(global, QStringLiteral("HomeLatLon"), MakeLatLon(42.947, -87.897), true);
    // The picker's recent colours are shared by all its uses and kept here.
    RecentColorList = SplitStr(Config->ReadString(global, QStringLiteral("RecentColors"), QString(), false), u',');
    RecentColorsChanged = [] {
        if (Config)
            Config->WriteString(QStringLiteral("Global"), QStringLiteral("RecentColors"), RecentColorList.join(u','));
    };
    FContext.Map->SetDefaultMapCenter(home);
    FContext.Map->SetCenter(home);

    FPicking->CreateMapContextItems();

    FMapCommands->CreateBookmarks();
    FMapCommands->WireMapCommands();
    FView->WireMapView();
    FWindowCommands->WireMapKeys();

    FContext.Map->OnPartDrawn = [this](TBaseWorldMapGL& Sender, TMapPart APart) {
        return FLayers->MapPartDrawn(Sender, APart);
    };
    FLayers->AttachMapDataLayers();
    // A level is read when something of it is drawn at the zoom of the frame.
    const TMapNotifyEvent before = FContext.Map->OnBeforeDrawMap;
    FContext.Map->OnBeforeDrawMap = [this, before](TBaseWorldMapGL& ASender) {
        if (before)
            before(ASender);
        FProcedures->MapBeforeDrawMap(ASender);
    };
    FContext.Map->OnDrawMap = [this](TBaseWorldMapGL& Sender) { FormDrawMap(Sender); };
    FContext.Map->OnAfterDrawMap = [this](TBaseWorldMapGL&) { FPainters->FormAfterDrawMap(); };
    FContext.Map->OnNeedTexture = [this](TBaseWorldMapGL& Sender, TMapTextureCat ACategory, quint32& ATexture) {
        FStaticData->MapNeedTexture(Sender, ACategory, ATexture);
    };
    // A level outside the control's range (a hand-edited file) would show an
    // empty map at an absurd zoom.
    FContext.Map->SetZoom(std::clamp(Config->ReadInt(global, QStringLiteral("InitialZoom"), -1, true),
                                     int(LayerZoomMin), int(LayerZoomMax)));
    // The surface, colours, night shading, tiles and bookmarks of the options.
    FOptions->ApplyOptions();
    Data->InitFlightTrack();

    // The network traffic is drawn last, over whatever the after-draw
    // painters put on the map before.
    const TMapNotifyEvent after = FContext.Map->OnAfterDrawMap;
    FContext.Map->OnAfterDrawMap = [this, after](TBaseWorldMapGL& ASender) {
        if (after)
            after(ASender);
        FNetworks->DrawNetworkData();
    };

    // The start-up shows the map and gives it the focus.
    setCentralWidget(FContext.Map);
    FContext.Map->update();
    Log(QStringLiteral("Map-control created. Initializing..."));
}

void TFormMain::FormDrawMap(TBaseWorldMapGL&)
{
    FLayers->PrepareLayerFonts();
    // The approach cones that the aviation map data lack.
    if (FProcedures->ApproachConesNeeded())
        FPainters->DrawApproachCones();
    if (FProcedures->ProcedurePathsNeeded())
        FProcedures->DrawProcedurePaths();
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
    if (!FContext.Map || !FContext.Map->context())
        return;
    FContext.Map->makeCurrent();
    QOpenGLFunctions* gl = FContext.Map->context()->functions();
    auto text = [gl](GLenum AName) {
        const GLubyte* s = gl->glGetString(AName);
        return s ? QString::fromLatin1(reinterpret_cast<const char*>(s)) : QString();
    };
    Log(QStringLiteral("OpenGL Vendor: ") + text(GL_VENDOR));
    Log(QStringLiteral("OpenGL Renderer: ") + text(GL_RENDERER));
    Log(QStringLiteral("OpenGL Version: ") + text(GL_VERSION));
    Log(QStringLiteral("OpenGL Extensions: ") + text(GL_EXTENSIONS));
    FContext.Map->doneCurrent();
}

void TFormMain::AppException(const std::exception& E)
{
    CloseSplash();
    LogUnhandledException(E);
}
