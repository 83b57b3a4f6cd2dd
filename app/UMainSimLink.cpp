// The simulator link of the main window.
#include "UMainSimLink.h"

#include "FMain.h"
#include "UMainDesktop.h"
#include "UMainOptions.h"
#include "UMainSimRecords.h"
#include "UMainView.h"

#include "dialogs/FSimConnectConnect.h"
#include "dialogs/MMain.h"
#include "foundation/UAnsiCodePage.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/ULogger.h"
#include "foundation/USysUtils.h"

#include <QAction>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <cstdint>

namespace {

// Turns the integer kept in Data->HSimConnect back into the library's handle; ConnectToFSX makes
// the opposite conversion when it stores it. Callers need Data and an open connection, so they
// test IsConnectedToFSX() first or run right after a successful open.
HANDLE SessionHandle()
{
    return reinterpret_cast<HANDLE>(std::uintptr_t(Data->HSimConnect));
}

// The library reads SimConnect.cfg from the current folder while it opens:
// that folder is current while this lives, the one before it is back
// afterwards whatever happens.
class TCurrentFolder
{
public:
    explicit TCurrentFolder(const QString& AFolder) : FPrevious(QDir::currentPath())
    {
        // An empty folder changes nothing here, which is what SimConnectOpenIndex hands over when
        // no SimConnect.cfg was written for the connection.
        if (!AFolder.isEmpty())
            QDir::setCurrent(AFolder);
    }
    ~TCurrentFolder() { QDir::setCurrent(FPrevious); }
    // A copy would set the folder back a second time, at the end of its own life, so copying is
    // ruled out.
    TCurrentFolder(const TCurrentFolder&) = delete;
    TCurrentFolder& operator=(const TCurrentFolder&) = delete;

private:
    QString FPrevious;
};

// The library takes a plain function, not a method. HandleMessage passes its own object as the
// context of SimConnect_CallDispatch, and this function casts it back and forwards the record with
// its byte count.
void SimConnectDispatchProc(SIMCONNECT_RECV* pData, DWORD cbData, void* pContext)
{
    if (pContext)
        static_cast<TMainSimLink*>(pContext)->SimConnectDispatchHandler(reinterpret_cast<const unsigned char*>(pData),
                                                                        cbData);
}

} // namespace

TMainSimLink::TMainSimLink(TMainContext& AContext, TMainView& AView, TMainOptions& AOptions)
    : FContext(AContext), FView(AView), FOptions(AOptions)
{
}

// Closing goes through FContext and FView (menu check mark, status panel, map), so both must
// outlive this object whenever a connection may still be open.
TMainSimLink::~TMainSimLink()
{
    DisconnectFromFSX();
}

void TMainSimLink::InitializeSimConnect()
{
    const QString name = Config->ReadString(QStringLiteral("Global"), QStringLiteral("SimConnectDLL"),
                                            QString::fromLatin1(SimConnectLibraryName), false);
    Log(QStringLiteral("Initializing SimConnect library \"") + name + QStringLiteral("\"."));
    if (LoadSimConnectFrom(SimConnectLibraryFile(name)))
    {
        Log(QStringLiteral("SimConnect DLL: \"") + SimConnectModuleName + QStringLiteral("\"."));
        Log(QStringLiteral("SimConnect initialized successfully."));
        return;
    }
    // The disabling takes effect only if the action already exists, so CreateSimLinkCommands has
    // to run before this point. The lookup result is tested because it may be null.
    if (QAction* connect = FContext.Command(QStringLiteral("CmdConnectToFSX")))
        connect->setEnabled(false);
    Log(QStringLiteral("WARNING: Failed to initialize SimConnect."));
}

void TMainSimLink::CreateSimLinkCommands()
{
    // Read before the menu is built, because the check mark of "Follow Aircraft Position" below
    // starts from this value.
    FFollowAircraft = Config->ReadBool(QStringLiteral("Global"), QStringLiteral("TrackFollowAircraft"), false, true);
    QMenu* track = FContext.Menu(QStringLiteral("Track"));
    // Builds one menu entry, owned by the main form. The object name is the key by which the code
    // asks FContext for the command later, for example "CmdConnectToFSX" in SetConnectChecked, so
    // renaming it here breaks those lookups.
    auto add = [&](QMenu* AMenu, const char* AName, const QString& ACaption, const QString& ATip) {
        auto* action = new QAction(ACaption, &FContext.Form);
        action->setObjectName(QString::fromLatin1(AName));
        action->setStatusTip(ATip);
        AMenu->addAction(action);
        FContext.AddToTable(action);
        return action;
    };
    QAction* connect = add(track, "CmdConnectToFSX", QStringLiteral("Connect to FSX"),
                           QStringLiteral("Connect to or disconnect from the simulator"));
    connect->setCheckable(true);
    // Qt flips a checkable action before it emits triggered. Putting the mark back first means a
    // failed connection leaves the entry unchecked; ConnectToFSX and DisconnectFromFSX set the new
    // state themselves once they succeed. setChecked does not emit triggered, so this does not
    // call itself.
    QObject::connect(connect, &QAction::triggered, &FContext.Form, [this, connect] {
        // The check mark follows the connection, not the click.
        connect->setChecked(IsConnectedToFSX());
        CmdConnectToFSXExecute();
    });
    QObject::connect(add(track, "CmdConnectToSimConnect", QStringLiteral("Connect to SimConnect..."),
                         QStringLiteral("Choose the simulator to connect to: on this computer or on another one")),
                     &QAction::triggered, &FContext.Form, [this] { CmdConnectToSimConnectExecute(); });
    track->addSeparator();
    QAction* follow = add(track, "CmdFollowAircraft", QStringLiteral("Follow Aircraft Position"),
                          QStringLiteral("Keep the map centred on the aircraft"));
    follow->setCheckable(true);
    follow->setChecked(FFollowAircraft);
    // Here the click itself is the state: the mark Qt has just flipped is copied to the field,
    // which the next data record reads, and saved for the next start.
    QObject::connect(follow, &QAction::triggered, &FContext.Form, [this, follow] {
        FFollowAircraft = follow->isChecked();
        Config->WriteBool(QStringLiteral("Global"), QStringLiteral("TrackFollowAircraft"), FFollowAircraft);
    });
    QObject::connect(add(track, "CmdTrackResetAircraftPos", QStringLiteral("Reset Aircraft Position"),
                         QStringLiteral("Forget the aircraft's position; the next one is taken as it comes")),
                     &QAction::triggered, &FContext.Form, [this] { CmdTrackResetAircraftPosExecute(); });
    QObject::connect(add(track, "CmdTrackResetBoth", QStringLiteral("Reset Both"),
                         QStringLiteral("Clear the recorded flight track and forget the aircraft's position")),
                     &QAction::triggered, &FContext.Form, [this] { CmdTrackResetBothExecute(); });
    QObject::connect(add(FContext.Menu(QStringLiteral("Help")), "SImConnectini1",
                         QStringLiteral("Edit SimConnect.cfg..."),
                         QStringLiteral("Open the file with your own simulator connections")),
                     &QAction::triggered, &FContext.Form, [this] { SImConnectini1Click(); });
}

QString TMainSimLink::SimConnectCfgFileName()
{
    // The library reads the current folder's file first (the one written
    // into the user data folder for a simulator on another computer, current
    // only while it opens), then this one: the user's own entries, which the
    // program never writes.
    return QDir(MyDocumentsFolder()).filePath(QStringLiteral("SimConnect.cfg"));
}

void TMainSimLink::SImConnectini1Click()
{
    const QString path = SimConnectCfgFileName();
    if (QFileInfo::exists(path))
        OpenOnDesktop(FContext, path);
    else
        FContext.MessageBox(QMessageBox::Critical, QStringLiteral("File ") + path + QStringLiteral(" does not exist."));
}

// Mode 0 gives -1 and no folder. Mode 1 writes a SimConnect.cfg with the connection into the user
// data folder and gives 0, with that folder for the caller to make current. Other modes give the
// index stored in the settings, again with no folder.
int TMainSimLink::SimConnectOpenIndex(QString& ACfgFolder)
{
    ACfgFolder.clear();
    const TSimConnectSettings settings = ReadSimConnectSettings(*Config);
    if (settings.Mode == 0)
        return -1;
    if (settings.Mode == 1)
    {
        ACfgFolder = UserDataFolder();
        // The folder may not exist yet, and the file is written into it just below.
        QDir().mkpath(ACfgFolder);
        if (!ACfgFolder.endsWith(u'/'))
            ACfgFolder += u'/';
        WriteSimConnectCfg(ACfgFolder, settings);
        return 0;
    }
    return settings.Index;
}

// Tests the stored handle, which ConnectToFSX sets as soon as the open succeeds.
// Data->SetIsFSXConnected is a separate state that follows later, when the simulator's OPEN record
// arrives.
bool TMainSimLink::IsConnectedToFSX() const
{
    return Data && Data->HSimConnect != 0;
}

void TMainSimLink::SetConnectChecked(bool AOn)
{
    if (QAction* connect = FContext.Command(QStringLiteral("CmdConnectToFSX")))
        connect->setChecked(AOn);
}

// Opens the session, then registers the variables and asks for their values. It does nothing when
// a session is already open, so changed settings need a DisconnectFromFSX first. Each failure
// shows a message and leaves no window and a handle of 0.
void TMainSimLink::ConnectToFSX()
{
    if (IsConnectedToFSX())
        return;
    TWaitCursor wait;
    HRESULT result = E_FAIL;
    try
    {
        QString folder;
        // Stands inside the try block because it raises on a setting that must not go into the
        // file. At that point no window has been created and no handle stored, so there is nothing
        // to undo beyond the reset in the handler.
        FSimConnectIndex = SimConnectOpenIndex(folder);
        if (!SimConnectLoaded() || !SimConnect_Open)
        {
            FContext.MessageBox(QMessageBox::Critical,
                                QString::fromLatin1(SimConnectLibraryName) +
                                    QStringLiteral(" is either not properly installed on this machine or it could "
                                                   "not be found."));
            return;
        }
        // The window comes before the open, since its handle is passed there as the target of the
        // UM_SIMCONNECT notifications. It has to stay until the session is closed.
        FLink = std::make_unique<TSimConnectWindow>(&FContext.Form);
        HANDLE handle = nullptr;
        {
            // The braces end this object's life right after the open, so the rest of the method
            // runs with the previous folder current again.
            const TCurrentFolder current(folder);
            result = SimConnect_Open(&handle, "Vantrel", FLink->Handle(), UM_SIMCONNECT, nullptr,
                                     DWORD(FSimConnectIndex));
        }
        Data->HSimConnect = result >= 0 ? std::uint64_t(reinterpret_cast<std::uintptr_t>(handle)) : 0;
    }
    catch (const std::exception& e)
    {
        FLink.reset();
        Log(QStringLiteral("WARNING: ") + QString::fromUtf8(e.what()));
        FContext.MessageBox(QMessageBox::Critical, QStringLiteral("Failure opening connection to the simulator "
                                                                  "(SimConnect)\r\n\r\n") +
                                                       QString::fromUtf8(e.what()));
        return;
    }
    // Covers both a failing result and a success code that came with a null handle.
    if (result < 0 || Data->HSimConnect == 0)
    {
        FLink.reset();
        Data->HSimConnect = 0;
        FContext.MessageBox(
            QMessageBox::Critical,
            QStringLiteral("Unable to connect via SimConnect.\r\n\r\nThe %1 of Halvex connects over TCP: the simulator "
                           "must be running and listen on the port (%2 for \"The simulator on this computer\"; see "
                           "Track > Connect to SimConnect...). The file SimConnect-ReadMe.txt in the Halvex folder "
                           "says how to set up the simulator.")
                .arg(QString::fromLatin1(SimConnectLibraryName))
                .arg(SIMCONNECT_DEFAULT_PORT));
        return;
    }
    FView.Panel(0)->setText(ConnectedText());
    const HANDLE handle = SessionHandle();
    // Adds each table entry to data definition 0 under its own tag. The tag comes back beside each
    // value, and Store uses it to pick the destination. The entry points are tested for null one
    // by one before use.
    if (SimConnect_AddToDataDefinition)
        for (int i = 0; i < SimVariableCount(); ++i)
        {
            const TSimVariable& v = SimVariable(i);
            SimConnect_AddToDataDefinition(handle, 0, v.Name, v.Unit, v.Type, v.Epsilon, v.Tag);
        }
    // Asks for definition 0 under request 0, the id the dispatch handler expects for aircraft
    // data. CHANGED with TAGGED means a record carries just the values that moved beyond their
    // epsilon, each behind its tag, so record length varies and values not sent keep their last
    // state in Data.
    if (SimConnect_RequestDataOnSimObject)
        SimConnect_RequestDataOnSimObject(handle, 0, 0, SIMCONNECT_OBJECT_ID_USER, SIMCONNECT_PERIOD_SECOND,
                                          SIMCONNECT_DATA_REQUEST_FLAG_CHANGED | SIMCONNECT_DATA_REQUEST_FLAG_TAGGED,
                                          0, 0, 0);
    SetConnectChecked(true);
    if (FContext.Map)
        FContext.Map->update();
}

void TMainSimLink::DisconnectFromFSX()
{
    if (!IsConnectedToFSX())
        return;
    // The session is closed while the window it notifies still exists, and the handle is cleared
    // afterwards. From then on IsConnectedToFSX() is false, so a UM_SIMCONNECT that is still
    // queued is ignored.
    if (SimConnect_Close)
        SimConnect_Close(SessionHandle());
    Data->HSimConnect = 0;
    Data->SetIsFSXConnected(false);
    SetConnectChecked(false);
    ClearConnectedText();
    FLink.reset();
    FWasConnected = false;
    if (FContext.Map)
        FContext.Map->update();
}

QString TMainSimLink::ConnectedText()
{
    return QStringLiteral("Connected to FSX");
}

void TMainSimLink::ClearConnectedText()
{
    // The panel also shows the pointer's position: only the connection's
    // own text goes.
    if (QLabel* panel = FView.Panel(0); panel && panel->text() == ConnectedText())
        panel->clear();
}

void TMainSimLink::CmdConnectToFSXExecute()
{
    if (IsConnectedToFSX())
        DisconnectFromFSX();
    else
        ConnectToFSX();
}

// Cancelling the dialog leaves the settings and a running connection as they are. After OK the
// settings are written first, because ConnectToFSX reads them again from Config through
// SimConnectOpenIndex.
void TMainSimLink::CmdConnectToSimConnectExecute()
{
    TSimConnectSettings settings = ReadSimConnectSettings(*Config);
    if (!TFormSimConnectConnect::Execute(FContext.Parent(), settings))
        return;
    WriteSimConnectSettings(*Config, settings);
    DisconnectFromFSX();
    ConnectToFSX();
}

void TMainSimLink::CmdTrackResetBothExecute()
{
    FView.CmdTrackResetExecute();
    CmdTrackResetAircraftPosExecute();
}

void TMainSimLink::CmdTrackResetAircraftPosExecute()
{
    // FilterCoordinate refuses jumps of 10 degrees or more unless the stored coordinate is 0.
    // Clearing the position therefore lets the aircraft appear somewhere far away.
    Data->CurrPos = TFlightData{};
    if (FContext.Map)
        FContext.Map->update();
}

// The map is redrawn later, when the posted message reaches HandleMessage, and not in the middle
// of the library's dispatch. The flight progress is updated at once.
void TMainSimLink::NotifyUpdatePosition()
{
    PostMessage(QPointer<QObject>(&FContext.Form), UM_UPDATECURRENTPOSITION, 0, 0);
    Data->UpdateFlightProgress();
}

void TMainSimLink::SimConnectDispatchHandler(const unsigned char* AData, DWORD ACount)
{
    SIMCONNECT_RECV head{};
    if (!ReadRecordHead(AData, ACount, head))
    {
        Log(QStringLiteral("WARNING: SimConnect record dropped: its size does not match the bytes received."));
        return;
    }
    // The request id follows the 12-byte head, at bytes 12 to 15. A shorter record leaves it 0,
    // which is also the id of the aircraft data, so the cases below test the size as well as the
    // id.
    DWORD request = 0;
    if (head.dwSize >= 16)
        std::memcpy(&request, AData + 12, 4);
    switch (head.dwID)
    {
    case SIMCONNECT_RECV_ID_OPEN:
        Data->SetIsFSXConnected(true);
        break;
    case SIMCONNECT_RECV_ID_QUIT:
        SetConnectChecked(false);
        ClearConnectedText();
        Data->SetIsFSXConnected(false);
        FWasConnected = false;
        PostMessage(QPointer<QObject>(&FContext.Form), UM_FLIGHTSIMCONNECTED, 0, 0);
        NotifyUpdatePosition();
        break;
    case SIMCONNECT_RECV_ID_SIMOBJECT_DATA:
        if (head.dwSize < 16 || request != 0)
            break;
        // A dropped record has changed nothing in Data, so there is no fix to add and nothing to
        // redraw.
        if (ReadSimObjectData(AData, ACount, *Data) != TSimDataResult::Stored)
            break;
        // The product is 0 while either coordinate is still 0, and then no fix goes to the track.
        // The absolute values let all hemispheres through: -33.9 and 151.2 give 5125.68.
        if (std::abs(Data->CurrPos.Latitude) * std::abs(Data->CurrPos.Longitude) > 0)
        {
            // The fix carries this computer's UTC time beside the simulator's own zulu and local
            // times. They must be filled in before AddFix receives the position.
            Data->CurrPos.Time = UtcNow();
            Data->CurrPos.SimZulu = Data->GPS.ZuluTime;
            Data->CurrPos.SimLocal = Data->GPS.LocalTime;
            if (Data->FlightTrack)
                Data->FlightTrack->AddFix(Data->CurrPos);
        }
        // FWasConnected becomes true when HandleMessage processes this message, not here. The 1
        // announces first data; the QUIT case posts 0.
        if (!FWasConnected)
            PostMessage(QPointer<QObject>(&FContext.Form), UM_FLIGHTSIMCONNECTED, 1, 0);
        NotifyUpdatePosition();
        if (FFollowAircraft)
            FView.CmdCenterAtAircraftPosExecute();
        break;
    case SIMCONNECT_RECV_ID_WEATHER_OBSERVATION: {
        QString metar;
        // Request 1 is the id that HandleMessage gives its weather requests.
        if (head.dwSize >= 16 && request == 1 && ReadWeatherObservation(AData, ACount, metar))
            Data->UpdateMETARSubscribers(metar);
        break;
    }
    default:
        break;
    }
}

// Returns true for each message it knows, even when there was nothing to do, and false for the
// rest so that the caller can handle them.
bool TMainSimLink::HandleMessage(unsigned AMsg, WPARAM wParam, LPARAM, LRESULT& AResult)
{
    AResult = 0;
    switch (AMsg)
    {
    case UM_SIMCONNECT:
        // Hands waiting records to SimConnectDispatchProc, and through it to
        // SimConnectDispatchHandler.
        if (IsConnectedToFSX() && SimConnect_CallDispatch)
            SimConnect_CallDispatch(SessionHandle(), &SimConnectDispatchProc, this);
        return true;
    case UM_FLIGHTSIMCONNECT:
        CmdConnectToFSXExecute();
        return true;
    case UM_FLIGHTSIMCONNECTED:
        if (wParam == 1)
        {
            FView.CmdCenterAtAircraftPosExecute();
            FWasConnected = true;
            // With the automatic option on, the first data switches the night shading to simulator
            // time and saves that. If it is on already, nothing is written.
            if (FOptions.NightAutoSim() && !FOptions.NightSimTime())
            {
                FOptions.SetNightSimTime(true);
                Config->WriteBool(QStringLiteral("Global"), QStringLiteral("NightShadeSimTime"), true);
            }
        }
        else
            FWasConnected = false;
        return true;
    case UM_UPDATECURRENTPOSITION:
        if (FContext.Map)
        {
            // This command is separate from "Follow Aircraft Position": FFollowAircraft acts in
            // the dispatch handler, this one when the posted update arrives.
            const QAction* follows = FContext.Command(QStringLiteral("CmdMapFollowsAc"));
            if (follows && follows->isChecked())
                FContext.Map->SetCenter(MakeLatLon(Data->CurrPos.Latitude, Data->CurrPos.Longitude));
            FContext.Map->update();
        }
        return true;
    case UM_ASYNCGETAIRPORTWEATHER:
        if (wParam != 0 && IsConnectedToFSX() && SimConnect_WeatherRequestObservationAtStation)
        {
            // wParam: the sender's QString, valid during the call.
            const QString code = reinterpret_cast<const QString*>(wParam)->trimmed().left(16);
            // The temporary ANSI string lives until the end of this statement, so its pointer is
            // valid for the whole call.
            SimConnect_WeatherRequestObservationAtStation(SessionHandle(), 1, StringToAnsi(code).constData());
        }
        return true;
    default:
        return false;
    }
}
