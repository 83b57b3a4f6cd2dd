/*
 * Holds one dlopen handle and a table of entry-point names with their addresses, and copies some
 * of these into the typed function pointers that the program calls. LoadSimConnectFrom drops the
 * old library, opens the first candidate that works, then fills the table and the typed pointers
 * together. Unloading sets them all back to null, so handle, table and pointers change as one.
 * TSimConnectWindow stands apart from that state and turns the library's callback into a posted
 * message.
 */
#include "USimConnect.h"

#include "platform/UMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

// Defined ahead of GUnloadAtExit, whose destructor clears it: objects of one source file are
// destroyed in reverse order of construction, so the string still exists at that point.
QString SimConnectModuleName;

TSimConnect_Open SimConnect_Open = nullptr;
TSimConnect_Close SimConnect_Close = nullptr;
TSimConnect_AddToDataDefinition SimConnect_AddToDataDefinition = nullptr;
TSimConnect_RequestDataOnSimObject SimConnect_RequestDataOnSimObject = nullptr;
TSimConnect_CallDispatch SimConnect_CallDispatch = nullptr;
TSimConnect_WeatherRequestObservationAtStation SimConnect_WeatherRequestObservationAtStation = nullptr;

namespace {

struct TEntryPoint
{
    const char* Name;
    void* Address;
};

// The position of a row is the index that SimConnectEntryPointName and SimConnectEntryPoint take,
// so inserting a row shifts the numbers after it.
TEntryPoint GEntryPoints[] = {
    {"SimConnect_AddClientEventToNotificationGroup", nullptr},
    {"SimConnect_AddToClientDataDefinition", nullptr},
    {"SimConnect_AddToDataDefinition", nullptr},
    {"SimConnect_AICreateEnrouteATCAircraft", nullptr},
    {"SimConnect_AICreateNonATCAircraft", nullptr},
    {"SimConnect_AICreateParkedATCAircraft", nullptr},
    {"SimConnect_AICreateSimulatedObject", nullptr},
    {"SimConnect_AIReleaseControl", nullptr},
    {"SimConnect_AIRemoveObject", nullptr},
    {"SimConnect_AISetAircraftFlightPlan", nullptr},
    {"SimConnect_CallDispatch", nullptr},
    {"SimConnect_CameraSetRelative6DOF", nullptr},
    {"SimConnect_ClearClientDataDefinition", nullptr},
    {"SimConnect_ClearDataDefinition", nullptr},
    {"SimConnect_ClearInputGroup", nullptr},
    {"SimConnect_Close", nullptr},
    {"SimConnect_CreateClientData", nullptr},
    {"SimConnect_ExecuteMissionAction", nullptr},
    {"SimConnect_FlightLoad", nullptr},
    {"SimConnect_FlightPlanLoad", nullptr},
    {"SimConnect_FlightSave", nullptr},
    {"SimConnect_GetLastSentPacketID", nullptr},
    {"SimConnect_GetNextDispatch", nullptr},
    {"SimConnect_InsertString", nullptr},
    {"SimConnect_MapClientDataNameToID", nullptr},
    {"SimConnect_MapClientEventToSimEvent", nullptr},
    {"SimConnect_MapInputEventToClientEvent", nullptr},
    {"SimConnect_MenuAddItem", nullptr},
    {"SimConnect_MenuAddSubItem", nullptr},
    {"SimConnect_MenuDeleteItem", nullptr},
    {"SimConnect_MenuDeleteSubItem", nullptr},
    {"SimConnect_Open", nullptr},
    {"SimConnect_RemoveClientEvent", nullptr},
    {"SimConnect_RemoveInputEvent", nullptr},
    {"SimConnect_RequestClientData", nullptr},
    {"SimConnect_RequestDataOnSimObject", nullptr},
    {"SimConnect_RequestDataOnSimObjectType", nullptr},
    {"SimConnect_RequestReservedKey", nullptr},
    {"SimConnect_RequestResponseTimes", nullptr},
    {"SimConnect_RequestSystemState", nullptr},
    {"SimConnect_RetrieveString", nullptr},
    {"SimConnect_SetClientData", nullptr},
    {"SimConnect_SetDataOnSimObject", nullptr},
    {"SimConnect_SetInputGroupPriority", nullptr},
    {"SimConnect_SetInputGroupState", nullptr},
    {"SimConnect_SetNotificationGroupPriority", nullptr},
    {"SimConnect_SetSystemEventState", nullptr},
    {"SimConnect_SetSystemState", nullptr},
    {"SimConnect_SubscribeToSystemEvent", nullptr},
    {"SimConnect_TransmitClientEvent", nullptr},
    {"SimConnect_UnsubscribeFromSystemEvent", nullptr},
    {"SimConnect_WeatherCreateStation", nullptr},
    {"SimConnect_WeatherCreateThermal", nullptr},
    {"SimConnect_WeatherRemoveStation", nullptr},
    {"SimConnect_WeatherRemoveThermal", nullptr},
    {"SimConnect_WeatherRequestCloudState", nullptr},
    {"SimConnect_WeatherRequestInterpolatedObservation", nullptr},
    {"SimConnect_WeatherRequestObservationAtNearestStation", nullptr},
    {"SimConnect_WeatherRequestObservationAtStation", nullptr},
    {"SimConnect_WeatherSetDynamicUpdateRate", nullptr},
    {"SimConnect_WeatherSetModeCustom", nullptr},
    {"SimConnect_WeatherSetModeGlobal", nullptr},
    {"SimConnect_WeatherSetModeServer", nullptr},
    {"SimConnect_WeatherSetModeTheme", nullptr},
    {"SimConnect_WeatherSetObservation", nullptr},
};
static_assert(std::size(GEntryPoints) == 65);

void* GModule = nullptr;

// The typed pointer of a name: its address as the function type (the
// library's exports are functions; dlsym hands them out as data pointers).
template <typename T> void Assign(T& APointer, const char* AName)
{
    // The address comes from the table, not from a second dlsym, so AName must be spelt as a row
    // there; a name without a row gives null, just like one that the library lacks.
    APointer = reinterpret_cast<T>(SimConnectEntryPoint(AName));
}

void AssignTypedEntryPoints()
{
    Assign(SimConnect_Open, "SimConnect_Open");
    Assign(SimConnect_Close, "SimConnect_Close");
    Assign(SimConnect_AddToDataDefinition, "SimConnect_AddToDataDefinition");
    Assign(SimConnect_RequestDataOnSimObject, "SimConnect_RequestDataOnSimObject");
    Assign(SimConnect_CallDispatch, "SimConnect_CallDispatch");
    Assign(SimConnect_WeatherRequestObservationAtStation, "SimConnect_WeatherRequestObservationAtStation");
}

QString ProgramFolder()
{
    // applicationDirPath needs an application object; before one exists, the link /proc/self/exe
    // leads to the running executable, and its folder is taken.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

// The full file name of a loaded module.
QString ModuleFileName(void* AModule)
{
    link_map* map = nullptr;
    if (::dlinfo(AModule, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        return QFileInfo(QString::fromLocal8Bit(map->l_name)).absoluteFilePath();
    return QString();
}

// When the program ends, a library still loaded is unloaded.
struct TUnloadAtExit
{
    ~TUnloadAtExit()
    {
        UnloadSimConnect();
        SimConnectModuleName.clear();
    }
} GUnloadAtExit;

} // namespace

QString SimConnectLibraryFile(const QString& AConfigured)
{
    // With no separator both searches give -1, so the whole text is compared. In
    // "C:\Sim\simconnect.DLL" the last separator is at 6, the rest from 7 is "simconnect.DLL", and
    // the result is SimConnectLibraryName; "lib/Other.so" comes back unchanged.
    const qsizetype folder = std::max(AConfigured.lastIndexOf(u'/'), AConfigured.lastIndexOf(u'\\'));
    if (AConfigured.mid(folder + 1).compare(QLatin1String("SimConnect.dll"), Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(SimConnectLibraryName);
    return AConfigured;
}

bool LoadSimConnect()
{
    // A library loaded earlier from another path counts too and stays in place.
    if (SimConnectLoaded())
        return true;
    return LoadSimConnectFrom(QString::fromLatin1(SimConnectLibraryName));
}

bool LoadSimConnectFrom(const QString& APath)
{
    // The old library goes first, so a failed load ends with nothing loaded instead of the
    // previous library.
    UnloadSimConnect();
    SimConnectModuleName.clear();
    // An empty path gives no candidates and so false. For a bare name the copy beside the
    // executable wins; the second try has no slash, which makes dlopen use the system's search.
    QStringList candidates;
    if (APath.contains(u'/'))
        candidates << APath;
    else if (!APath.isEmpty())
        candidates << QDir(ProgramFolder()).filePath(APath) << APath;
    for (const QString& candidate : candidates) {
        // RTLD_NOW makes a library with unresolved functions fail here and not at a later call;
        // RTLD_LOCAL keeps its symbols from being used to link libraries loaded afterwards.
        GModule = ::dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (GModule)
            break;
    }
    if (!GModule)
        return false;
    SimConnectModuleName = ModuleFileName(GModule);
    ResolveSimConnectEntryPoints();
    return true;
}

void UnloadSimConnect()
{
    if (GModule) {
        ::dlclose(GModule);
        GModule = nullptr;
    }
    // Runs even without a handle. After dlclose the old addresses may point at unmapped code, so
    // no typed pointer may keep one; a session must be closed before, as SimConnect_Close is null
    // from here on.
    ClearSimConnectEntryPoints();
}

bool SimConnectLoaded()
{
    return GModule != nullptr;
}

void ResolveSimConnectEntryPoints()
{
    for (TEntryPoint& e : GEntryPoints)
        e.Address = GModule ? ::dlsym(GModule, e.Name) : nullptr;
    AssignTypedEntryPoints();
}

void ClearSimConnectEntryPoints()
{
    for (TEntryPoint& e : GEntryPoints)
        e.Address = nullptr;
    AssignTypedEntryPoints();
}

int SimConnectEntryPointCount()
{
    return int(std::size(GEntryPoints));
}

const char* SimConnectEntryPointName(int AIndex)
{
    return AIndex >= 0 && AIndex < SimConnectEntryPointCount() ? GEntryPoints[AIndex].Name : nullptr;
}

void* SimConnectEntryPoint(int AIndex)
{
    return AIndex >= 0 && AIndex < SimConnectEntryPointCount() ? GEntryPoints[AIndex].Address : nullptr;
}

void* SimConnectEntryPoint(const char* AName)
{
    // An exact, case-sensitive search; AName must not be null, as strcmp reads it. Null is the
    // answer both for an unknown name and for a known one that is unresolved.
    for (const TEntryPoint& e : GEntryPoints)
        if (std::strcmp(e.Name, AName) == 0)
            return e.Address;
    return nullptr;
}

// FWindow stores the address of this object as the callback's context, which is why the class
// can't be copied: a copy would still point at the first object.
TSimConnectWindow::TSimConnectWindow(QObject* ATarget)
    : FTarget(ATarget), FWindow{&TSimConnectWindow::Post, this}
{
}

void TSimConnectWindow::Post(void* AContext, DWORD AUserMessage)
{
    PostMessage(static_cast<TSimConnectWindow*>(AContext)->FTarget, AUserMessage);
}
