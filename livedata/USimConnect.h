#pragma once
// The binding of the simulator client library (SimConnect.so, our own
// library built beside the executable from platform/simconnect): loads it
// at run time, so that the program starts and runs without a simulator, and
// looks its entry points up by name into one pointer each.
//
// Loading, unloading and every call through the pointers happen on the main
// thread; the library reports waiting records through TSimConnectWindow,
// which posts UM_SIMCONNECT to the window that dispatches them.
#include "platform/SimConnectTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>

// After a load, the full file name of the loaded library; empty when the
// load failed or nothing is loaded.
extern QString SimConnectModuleName;

// The signatures of the six entry points the program calls.
using TSimConnect_Open = HRESULT (*)(HANDLE* phSimConnect, const char* szName, HWND hWnd,
                                     DWORD UserEventWin32, HANDLE hEventHandle, DWORD ConfigIndex);
using TSimConnect_Close = HRESULT (*)(HANDLE hSimConnect);
using TSimConnect_AddToDataDefinition = HRESULT (*)(HANDLE hSimConnect, DWORD DefineID, const char* DatumName,
                                                    const char* UnitsName, DWORD DatumType, float fEpsilon,
                                                    DWORD DatumID);
using TSimConnect_RequestDataOnSimObject = HRESULT (*)(HANDLE hSimConnect, DWORD RequestID, DWORD DefineID,
                                                       DWORD ObjectID, DWORD Period, DWORD Flags,
                                                       DWORD origin, DWORD interval, DWORD limit);
using TSimConnect_CallDispatch = HRESULT (*)(HANDLE hSimConnect, DispatchProc pfcnDispatch, void* pContext);
using TSimConnect_WeatherRequestObservationAtStation = HRESULT (*)(HANDLE hSimConnect, DWORD RequestID,
                                                                   const char* szICAO);

// The six, empty while no library is loaded or the library lacks the name;
// a caller tests a pointer before the call.
extern TSimConnect_Open SimConnect_Open;
extern TSimConnect_Close SimConnect_Close;
extern TSimConnect_AddToDataDefinition SimConnect_AddToDataDefinition;
extern TSimConnect_RequestDataOnSimObject SimConnect_RequestDataOnSimObject;
extern TSimConnect_CallDispatch SimConnect_CallDispatch;
extern TSimConnect_WeatherRequestObservationAtStation SimConnect_WeatherRequestObservationAtStation;

// The library's file name in the program folder.
inline constexpr const char* SimConnectLibraryName = "SimConnect.so";

// The library that a configured name or path means here: the client
// library's Windows file name (which configurations hold, the embedded
// default among them), with or without a folder, is ours; any other name
// stands as it is.
QString SimConnectLibraryFile(const QString& AConfigured);

// True at once when a library is loaded; otherwise LoadSimConnectFrom with
// SimConnectLibraryName.
bool LoadSimConnect();
// Unloads first, then loads the library: a path with a "/" as it stands; a
// bare name from the program folder first, then through the system's
// library search. Sets SimConnectModuleName; false when nothing loaded.
bool LoadSimConnectFrom(const QString& APath);
// Frees the loaded library (when one is), empties the handle and clears
// every entry point.
void UnloadSimConnect();
bool SimConnectLoaded();
// Looks every name of the client interface up in the loaded library; a name
// it lacks leaves its pointer empty.
void ResolveSimConnectEntryPoints();
void ClearSimConnectEntryPoints();

// The 65 names of the client interface, in alphabetical order, and the
// pointer resolved for each (null when unresolved).
int SimConnectEntryPointCount();
const char* SimConnectEntryPointName(int AIndex);
void* SimConnectEntryPoint(int AIndex);
void* SimConnectEntryPoint(const char* AName);

// The window argument of SimConnect_Open: the library's notification that
// records wait becomes PostMessage(Target, the user message). Keep it alive
// as long as the session is open.
class TSimConnectWindow
{
public:
    explicit TSimConnectWindow(QObject* ATarget);
    TSimConnectWindow(const TSimConnectWindow&) = delete;
    TSimConnectWindow& operator=(const TSimConnectWindow&) = delete;
    HWND Handle() const { return &FWindow; }

private:
    static void Post(void* AContext, DWORD AUserMessage);

    QPointer<QObject> FTarget;
    SIMCONNECT_WINDOW FWindow;
};
