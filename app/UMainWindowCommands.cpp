// The main window's Window menu, window sizes, track files, Debug and Help
// items and the keys that move the map.
#include "UMainWindowCommands.h"

#include "FMain.h"
#include "UMainAlerts.h"
#include "UMainPlans.h"
#include "UMainView.h"

#include "dialogs/FATCList.h"
#include "dialogs/FDatabase.h"
#include "dialogs/FDebug.h"
#include "dialogs/FDebugWatch.h"
#include "dialogs/FFlightPlanNew.h"
#include "dialogs/FFlightTrack.h"
#include "dialogs/FPilotList.h"
#include "dialogs/MMain.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include <memory>

namespace {

// Fills the Window, Track, Debug and Help menus and carries out their commands, the hub's track,
// debug and tool window messages, and the keys that move the map. A menu item is an action found
// again by its object name; its trigger calls a method here, which works on the shared Data and
// Config or passes the job to the view, plans or alerts object. Tool windows report their opening
// and closing through UM_SHOWFORMNOTIFY, which sets the check marks. Keys reach FormKeyDown by two
// paths: the map's OnKeyDown hook, and an application-wide event filter for the window's other
// controls.
const QString Global = QStringLiteral("Global");

// One function for the whole program, not one for each main window. As a local static it is built
// at first use, so it can be set before a TMainWindowCommands exists. While it is empty,
// AskTrackFile shows the real dialog.
TMainWindowCommands::TTrackFileDialogFunc& TrackFileDialogFunc()
{
    static TMainWindowCommands::TTrackFileDialogFunc func;
    return func;
}

// The Window menu's command of a tool window's identity; null for others.
const char* WindowCommandOf(WPARAM AFormId)
{
    // These strings must match the object names given in CreateWindowCommands, because
    // UMShowFormNotify finds the action by name. A name changed in one place only leaves the
    // item's check mark standing still.
    switch (AFormId)
    {
    case FORMID_FLIGHTPLAN:
        return "CmdWindowFlightPlan";
    case FORMID_ALERTS:
        return "CmdWindowAlerts";
    case FORMID_DATABASE:
        return "CmdWindowDatabase";
    case FORMID_ATCLIST:
        return "CmdWindowATC";
    case FORMID_PILOTLIST:
        return "CmdWindowPilots";
    default:
        return nullptr;
    }
}

// Whether a control uses the main window's keys itself: a text box moves
// its cursor with them, a list or a scroll bar its selection or view, the
// menu bar its menus, and Space types or opens. The keys such a control
// leaves unused still come to the window, through its parents.
bool UsesMapKeys(const QObject* AControl)
{
    // qobject_cast also accepts derived classes, so text editors, lists, tables and trees are
    // covered by QAbstractScrollArea without being named.
    return qobject_cast<const QLineEdit*>(AControl) || qobject_cast<const QAbstractSpinBox*>(AControl) ||
           qobject_cast<const QComboBox*>(AControl) || qobject_cast<const QAbstractScrollArea*>(AControl) ||
           qobject_cast<const QAbstractSlider*>(AControl) || qobject_cast<const QMenuBar*>(AControl);
}

} // namespace

// The four objects are kept by reference and must outlive this one. The menus and the map's hook
// are not set up here: CreateWindowCommands and WireMapKeys are separate calls.
TMainWindowCommands::TMainWindowCommands(TMainContext& AContext, TMainView& AView, TMainPlans& APlans,
                                         TMainAlerts& AAlerts)
    : FContext(AContext), FView(AView), FPlans(APlans), FAlerts(AAlerts)
{
    // The window's keys work wherever the focus is in it: they are looked at
    // before the focused control gets them (a button or a check box would
    // take Space), but for the controls that use them themselves.
    qApp->installEventFilter(this);
}

TMainWindowCommands::~TMainWindowCommands()
{
    // Comes before FreeForm, so that events sent while the Debug window goes away no longer pass
    // through eventFilter.
    qApp->removeEventFilter(this);
    TDebug::FreeForm();
}

// Takes effect for every later save or load. Passing an empty function brings back the file
// dialog.
void TMainWindowCommands::SetTrackFileDialogFunc(TTrackFileDialogFunc AFunc)
{
    TrackFileDialogFunc() = std::move(AFunc);
}

// Meant to run once, as each call makes new actions under the same names. CmdTrackReset must
// already be registered by then, or it is left out of the Track menu.
void TMainWindowCommands::CreateWindowCommands()
{
    QWidget& form = FContext.Form;
    // Makes one action, names it, puts it in the menu and registers it with the context. The
    // action is returned so that the caller can add to it, as the database item does with its
    // shortcut.
    auto command = [this, &form](QMenu* AMenu, const char* AName, const QString& ACaption, const char* AHint,
                                 std::function<void()> AExecute, bool ACheckedByWindow = false) {
        auto* action = new QAction(ACaption, &form);
        action->setObjectName(QString::fromLatin1(AName));
        if (AHint)
            action->setStatusTip(QString::fromUtf8(AHint));
        // Adding an action to a menu does not hand over its ownership; the form, as its parent,
        // deletes it.
        AMenu->addAction(action);
        if (ACheckedByWindow) {
            // Checked while the window is open (UM_SHOWFORMNOTIFY), not by a
            // click: the click's toggle is undone before the command opens
            // the window, which then checks the item.
            action->setCheckable(true);
            // Must be connected before AExecute, since Qt calls slots in the order of their
            // connection. With the window closed, a click turns the item on and AOn is true; this
            // sets it back to off, and the mark appears only when the window reports itself shown.
            // setChecked does not emit triggered, so nothing loops.
            QObject::connect(action, &QAction::triggered, action, [action](bool AOn) { action->setChecked(!AOn); });
        }
        // With this object as the connection's context, the connection ends when it is destroyed,
        // even if the form and its action live on.
        QObject::connect(action, &QAction::triggered, this, std::move(AExecute));
        FContext.AddToTable(action);
        return action;
    };

    // ---- Window
    QMenu* window = FContext.Menu(QStringLiteral("Window"));
    auto toolWindow = [&](const char* AName, const char* ACaption, const char* AHint, void (TMainWindowCommands::*AExecute)()) {
        return command(window, AName, QString::fromUtf8(ACaption), AHint, [this, AExecute] { (this->*AExecute)(); },
                       true);
    };
    toolWindow("CmdWindowDatabase", "&Database", "The navigation database window", &TMainWindowCommands::CmdWindowDatabaseExecute)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    toolWindow("CmdWindowFlightPlan", "&Flight Plan", "The flight plan editor", &TMainWindowCommands::CmdWindowFlightPlanExecute);
    toolWindow("CmdWindowATC", "ATC", "The list of connected controllers", &TMainWindowCommands::CmdWindowATCExecute);
    toolWindow("CmdWindowPilots", "Pilots", "The list of connected pilots", &TMainWindowCommands::CmdWindowPilotsExecute);
    toolWindow("CmdWindowAlerts", "&Alerts", "The list of alerts", &TMainWindowCommands::CmdWindowAlertsExecute);
    window->addSeparator();
    QMenu* sizes = window->addMenu(QStringLiteral("Set Window Size"));
    sizes->setObjectName(QStringLiteral("SetWindowSize1"));
    // The sizes are those of the whole window, frame included. The entry with a null name stands
    // for a separator.
    const struct
    {
        const char* Name;
        const char* Caption;
        int Width, Height;
    } sizeItems[] = {{"N640x4801", "640x480", 640, 480},
                     {"N800x6001", "800x600", 800, 600},
                     {"N1024x7681", "1024x768", 1024, 768},
                     {"N1280x1024", "1280x1024", 1280, 1024},
                     {nullptr, nullptr, 0, 0},
                     {"CmdMapSetWindowSize1200x1200", "1200 x 1200", 1200, 1200},
                     {"CmdMapSetWindowSize1500x1500", "1500 x 1500", 1500, 1500},
                     {"CmdMapSetWindowSize1800x1800", "1800 x 1800", 1800, 1800}};
    for (const auto& item : sizeItems)
    {
        if (!item.Name)
        {
            sizes->addSeparator();
            continue;
        }
        // Copied so that the lambda holds plain numbers: item refers to a local array that is gone
        // by the time the user clicks.
        const int width = item.Width, height = item.Height;
        command(sizes, item.Name, QString::fromLatin1(item.Caption), nullptr,
                [this, width, height] { SetWindowSize(width, height); });
    }

    // ---- Track
    QMenu* track = FContext.Menu(QStringLiteral("Track"));
    command(track, "CmdTrackDetails", QStringLiteral("Show Flight Track Details..."),
            "The statistics and the fixes of the recorded flight track", [this] { CmdTrackDetailsExecute(); });
    command(track, "CmdShowProgress", QStringLiteral("Show Flight Progress..."),
            "The plan editor's page of the flight's progress along the plan", [this] { CmdShowProgressExecute(); });
    track->addSeparator();
    command(track, "CmdTrackSave", QStringLiteral("Save to File..."), "Save the recorded flight track to a file",
            [this] { CmdTrackSaveExecute(); });
    command(track, "CmdTrackLoad", QStringLiteral("Load from File..."),
            "Replace the recorded flight track by one loaded from a file", [this] { CmdTrackLoadExecute(); });
    track->addSeparator();
    // This action is made elsewhere and only shown here too; without it the menu simply ends at
    // the separator.
    if (QAction* reset = FContext.Command(QStringLiteral("CmdTrackReset")))
        track->addAction(reset);

    // ---- Debug
    QMenu* debug = FContext.Menu(QStringLiteral("Debug2"));
    command(debug, "CmdDebug", QStringLiteral("Debug Window..."), "The window of the map's debug messages",
            [this] { CmdDebugExecute(); });
    command(debug, "WatchWindow1", QStringLiteral("Watch Window"), "The live values the program watches",
            [this] { WatchWindow1Click(); });
    command(debug, "ODO1", QStringLiteral("TO-DO List..."), "The program's list of things to do",
            [this] { ODO1Click(); });

    // ---- Help
    QMenu* help = FContext.Menu(QStringLiteral("Help"));
    command(help, "AllUsersApplicationData1", QStringLiteral("Application Data for All Users..."),
            "Open the folder of the data shared by all users of this computer",
            [this] { AllUsersApplicationData1Click(); });
}

// ---------------------------------------------------------------------------
// Window menu

void TMainWindowCommands::CmdWindowDatabaseExecute()
{
    // The database window opens on the page it showed last.
    TFormDatabase::CreateAndShow(FContext.Parent(), -1);
}

void TMainWindowCommands::CmdWindowFlightPlanExecute()
{
    // The editor always has a plan to show.
    if (Data && !Data->FFlightPlan)
        Data->NewFlightPlan();
    // Also runs when Data is null; only the making of a new plan depends on it.
    FPlans.ShowPlanEditor();
}

void TMainWindowCommands::CmdWindowATCExecute()
{
    TFormATCList::CreateAndShow(FContext.Parent());
}

void TMainWindowCommands::CmdWindowPilotsExecute()
{
    TFormPilotList::CreateAndShow(FContext.Parent());
}

void TMainWindowCommands::CmdWindowAlertsExecute()
{
    FAlerts.ShowAlertList();
}

void TMainWindowCommands::SetWindowSize(int AWidth, int AHeight)
{
    QWidget& form = FContext.Form;
    // Has to happen before the measuring below, which needs the frame and position of a normal
    // window.
    if (form.isMaximized() || form.isFullScreen())
        form.showNormal();
    const QRect frame = form.frameGeometry();
    const QRect client = form.geometry();
    // resize sets the client area, while the caller gives the outer size, so the frame's share is
    // taken off. For example, a frame of 816 x 639 around a client area of 800 x 600 takes 16 and
    // 39, and a request for 1024 x 768 resizes the client area to 1008 x 729.
    const int frameWidth = frame.width() - client.width();
    const int frameHeight = frame.height() - client.height();
    // The lower limit of 1 keeps the size positive when the frame alone is larger than the
    // request.
    form.resize(std::max(1, AWidth - frameWidth), std::max(1, AHeight - frameHeight));
    // move places the frame, not the client area, so the corner saved from frameGeometry is the
    // right one; the client's corner would shift the window by its border and title bar at each
    // use.
    form.move(frame.topLeft());
}

void TMainWindowCommands::UMShowFormNotify(WPARAM AFormId, LPARAM AShown)
{
    // Identities without a menu item and commands not registered are passed over silently. Setting
    // the mark does not trigger the action, so a report from a window cannot open it again.
    if (const char* name = WindowCommandOf(AFormId))
        if (QAction* action = FContext.Command(QString::fromLatin1(name)))
            action->setChecked(AShown != 0);
}

// True means that the message belongs here, not that something came of it: a cancelled save or
// load also returns true. False leaves the message to others.
bool TMainWindowCommands::HandleMessage(unsigned AMsg, WPARAM wParam, LPARAM lParam)
{
    switch (AMsg)
    {
    case UM_SHOWFORMNOTIFY:
        UMShowFormNotify(wParam, lParam);
        return true;
    case UM_TRACKSAVE:
        CmdTrackSaveExecute();
        return true;
    case UM_TRACKLOAD:
        CmdTrackLoadExecute();
        return true;
    case UM_MAPCTRLDEBUGMESSAGE:
        // Debug messages are dropped while there is no Debug window; one is not created for them.
        if (TDebug* debug = TDebug::Instance())
            debug->LogMessage(wParam, lParam);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// The flight track

QString TMainWindowCommands::TrackFolder() const
{
    // CmdTrackSaveExecute and CmdTrackLoadExecute write this entry after a success, so both
    // dialogs start in the folder used last, whichever command used it.
    return Config ? Config->ReadString(Global, QStringLiteral("FolderHalvexTracks"), QString(), true) : QString();
}

QString TMainWindowCommands::AskTrackFile(bool ASave)
{
    const QString folder = TrackFolder();
    // An installed function replaces the dialog entirely. Its empty answer counts as a cancel, as
    // the dialog's does.
    if (TrackFileDialogFunc())
        return TrackFileDialogFunc()(FContext.Parent(), ASave, folder);
    QFileDialog dialog(FContext.Parent(), ASave ? QStringLiteral("Save Flight Track") : QStringLiteral("Load Flight Track"),
                       folder);
    dialog.setNameFilters({QStringLiteral("Halvex flight-track files (*.trk)"), QStringLiteral("CSV files (*.csv)"),
                           QStringLiteral("All files (*)")});
    // Completes a name typed without a suffix: flight1 becomes flight1.trk.
    dialog.setDefaultSuffix(QStringLiteral("trk"));
    if (ASave)
    {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    else
    {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void TMainWindowCommands::CmdTrackSaveExecute()
{
    if (!Data || !Data->FlightTrack)
        return;
    // Checked before the dialog, so the user is not asked for a file name when there is nothing to
    // write.
    if (Data->FlightTrack->Count() == 0)
    {
        FContext.MessageBox(QMessageBox::Information,
                            QStringLiteral("There is no flight track to save: no position has been recorded yet."));
        return;
    }
    const QString file = AskTrackFile(true);
    if (file.isEmpty())
        return;
    try
    {
        Data->FlightTrack->SaveToFile(file);
    }
    catch (const std::exception& e)
    {
        FContext.MessageBox(QMessageBox::Critical, QStringLiteral("The flight track could not be saved to \"") + file +
                                                       QStringLiteral("\":\n") + ExceptionMessage(e));
        return;
    }
    // Reached only after a successful save; a cancelled or failed one leaves the remembered folder
    // as it was.
    Config->WriteString(Global, QStringLiteral("FolderHalvexTracks"), FileFolderWithSlash(file));
}

void TMainWindowCommands::CmdTrackLoadExecute()
{
    if (!Data || !Data->FlightTrack)
        return;
    // The question comes up only for unsaved changes. Any answer but Yes, including closing the
    // box, keeps the current track.
    if (Data->FlightTrack->Dirty() &&
        FContext.MessageBox(QMessageBox::Question,
                            Format(u"The current flight track (%d updates) has not been saved, and loading a file "
                                   u"replaces it. Load a file anyway?",
                                   {Data->FlightTrack->Count()}),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const QString file = AskTrackFile(false);
    if (file.isEmpty())
        return;
    // The file is read into a track of its own, so that a file that fails halfway or holds no
    // updates leaves the recorded track untouched.
    auto track = std::make_unique<TFlightTrack>();
    try
    {
        track->LoadFromFile(file);
    }
    catch (const std::exception& e)
    {
        FContext.MessageBox(QMessageBox::Critical, QStringLiteral("The flight track could not be loaded from \"") +
                                                       file + QStringLiteral("\":\n") + ExceptionMessage(e));
        return;
    }
    // A file can be read without an exception and still give no updates, for example a text file
    // of another kind; assigning it would wipe the current track.
    if (track->Count() == 0)
    {
        FContext.MessageBox(QMessageBox::Warning,
                            u'"' + file + QStringLiteral("\" has no flight-track updates (lines that start with the time)."));
        return;
    }
    // The existing object is filled instead of being exchanged, so pointers to Data->FlightTrack
    // stay valid.
    Data->FlightTrack->Assign(*track);
    Config->WriteString(Global, QStringLiteral("FolderHalvexTracks"), FileFolderWithSlash(file));
    // Follows Assign, to work on the new track, and precedes the notices to the track window and
    // the map.
    Data->ComputeTrackStatistics();
    if (const QPointer<QObject> window = FlightTrackWindowHandle())
        PostMessage(window, WM_UPDATETRACK, 0, 0);
    if (FContext.Map)
        FContext.Map->update();
}

void TMainWindowCommands::CmdTrackDetailsExecute()
{
    TFormFlightTrack::CreateAndShow(FContext.Parent(), 0);
}

void TMainWindowCommands::CmdShowProgressExecute()
{
    // This has to bring up the editor first; the page can be chosen only if an instance exists
    // afterwards. Pages count from 0, so index 2 is the third, and a change in their order must be
    // followed here.
    FPlans.CmdPlanModifyExecute();
    if (TFormFlightPlanNew* editor = TFormFlightPlanNew::Instance())
        editor->Pages->setCurrentIndex(2); // Flight Progress
}

// ---------------------------------------------------------------------------
// Debug and Help

void TMainWindowCommands::CmdDebugExecute()
{
    TDebug::Toggle();
}

void TMainWindowCommands::WatchWindow1Click()
{
    TDebugWatchWindow::Toggle(FContext.Parent());
    // Comes after the toggle, so that a watch window just opened is included in this update.
    if (FContext.Map)
        FContext.Map->UpdateDebugWatch();
}

void TMainWindowCommands::ODO1Click()
{
    // What the shell makes of a missing file is its affair.
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/!TODO.txt")));
}

void TMainWindowCommands::AllUsersApplicationData1Click()
{
    // The all-users folder is read-only here: it is opened when it is there,
    // never made.
    const QString folder = CommonDataFolder();
    // The test for an empty name is needed because QDir takes an empty path as the current
    // directory, which would pass as existing.
    if (!folder.isEmpty() && QDir(folder).exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    else
        FContext.MessageBox(QMessageBox::Information,
                            QStringLiteral("There is no folder of application data for all users on this computer (\"") +
                                folder + QStringLiteral("\")."));
}

// ---------------------------------------------------------------------------
// Keys

void TMainWindowCommands::WireMapKeys()
{
    // Without a map nothing is hooked up, so this must be called once the map exists.
    if (!FContext.Map)
        return;
    // The key is passed by reference: setting it to 0 tells the map that it has been used, and
    // other keys stay as they are for the map's own handling. The hook holds this object's
    // pointer, so it must not be called after this object is gone.
    FContext.Map->OnKeyDown = [this](TBaseWorldMapGL&, int& AKey, Qt::KeyboardModifiers AShift) {
        if (FormKeyDown(AKey, AShift))
            AKey = 0;
    };
}

bool TMainWindowCommands::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The filter sees the events of all objects in the application, so the cheap tests come first.
    // isWidgetType also makes the cast below valid, and it leaves out the native window object,
    // which gets the same key press before the widget does.
    if (AEvent->type() != QEvent::KeyPress || !AWatched->isWidgetType())
        return false;
    const auto* control = static_cast<QWidget*>(AWatched);
    // The map asks FormKeyDown itself, before its own keys; a floating
    // Layers pane and the other windows keep their keys.
    if (control == FContext.Map || control->window() != &FContext.Form || UsesMapKeys(control))
        return false;
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    // True stops the event here: with a button focused, Space centers the map and does not press
    // the button. Keys that FormKeyDown does not use go on to the control.
    return FormKeyDown(key->key(), key->modifiers());
}

bool TMainWindowCommands::FormKeyDown(int AKey, Qt::KeyboardModifiers AShift)
{
    TWorldMapGL* map = FContext.Map;
    switch (AKey)
    {
    case Qt::Key_Space:
        // Space alone and Ctrl+Space differ only in this flag.
        FView.CmdCenterDefaultExecute(AShift.testFlag(Qt::ControlModifier));
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    {
        // False rather than true, so that without a plan or a map the key stays available to
        // whoever had the focus.
        if (!Data || !Data->FlightPlanExists() || !map)
            return false;
        const int count = Data->FFlightPlan->GetNodeList()->GetCount();
        // Steps one waypoint back or on and stops at the ends instead of wrapping. With five
        // waypoints, Page Down at index 4 gives 5, which is cut back to 4; Page Up at 0 gives -1,
        // cut to 0. The map is centered again even when the index stays the same.
        int index = Data->FWaypointIndex + (AKey == Qt::Key_PageUp ? -1 : 1);
        index = std::clamp(index, 0, count - 1);
        Data->FWaypointIndex = index;
        map->SetCenter(Data->FlightPlanLatLon(index));
        return true;
    }
    case Qt::Key_End:
        FView.CmdCenterEndExecute();
        return true;
    case Qt::Key_Home:
        FView.CmdCenterHomeExecute();
        return true;
    case Qt::Key_Insert:
        FView.CmdCenterAtAircraftPosExecute();
        return true;
    // Esc counts as used even when there was nothing to cancel.
    case Qt::Key_Escape:
        EscapePressed();
        return true;
    default:
        return false;
    }
}

void TMainWindowCommands::EscapePressed()
{
    // A bookmark action takes the whole key press, so measuring and animations go on until Esc is
    // pressed again.
    if (FContext.Map && FContext.Map->EscapeBookmark())
        return;
    FView.CancelMeasuring();
    // Tested because calling an empty std::function throws; it stays empty until another object
    // fills it in.
    if (OnEscape)
        OnEscape();
}
