#pragma once
// The Window menu and the tool windows' check marks, the fixed window sizes,
// the flight track's files, the Debug menu and the keys that move the map.
#include "UMainContext.h"

#include "platform/UMessages.h"

#include <QObject>

#include <functional>

class QMenu;
class TMainAlerts;
class TMainPlans;
class TMainView;

class TMainWindowCommands : public QObject
{
public:
    TMainWindowCommands(TMainContext& AContext, TMainView& AView, TMainPlans& APlans, TMainAlerts& AAlerts);
    // Frees the Debug window (the program's end).
    ~TMainWindowCommands() override;

    // The track file dialog: the chosen file, empty when cancelled; a test
    // installs its own answer. ASave: the save dialog; AFolder: its folder.
    using TTrackFileDialogFunc = std::function<QString(QWidget* AOwner, bool ASave, const QString& AFolder)>;
    static void SetTrackFileDialogFunc(TTrackFileDialogFunc AFunc);

    // The Window, Track, Debug and Help menus' commands.
    void CreateWindowCommands();
    // The map's keys (Home, End, Space, Insert, Page Up/Down, Esc). The other
    // controls of the main window pass them on to FormKeyDown too, but for
    // text boxes and lists, which use them themselves.
    void WireMapKeys();

    // ---- Window menu ----
    void CmdWindowDatabaseExecute();
    void CmdWindowFlightPlanExecute();
    void CmdWindowATCExecute();
    void CmdWindowPilotsExecute();
    void CmdWindowAlertsExecute();
    // Keeps the window's left and top edge; AWidth x AHeight is its outer size.
    void SetWindowSize(int AWidth, int AHeight);
    // UM_SHOWFORMNOTIFY: the Window menu's command of AFormId follows its window.
    void UMShowFormNotify(WPARAM AFormId, LPARAM AShown);

    // ---- the flight track ----
    void CmdTrackSaveExecute();
    void CmdTrackLoadExecute();
    void CmdTrackDetailsExecute();
    // The plan editor (Plan Details...) on its Flight Progress page.
    void CmdShowProgressExecute();

    // ---- Debug and Help ----
    void CmdDebugExecute();
    void WatchWindow1Click();
    void ODO1Click();
    void AllUsersApplicationData1Click();

    // ---- keys ----
    // The key handler of the main window: true when the key was used.
    bool FormKeyDown(int AKey, Qt::KeyboardModifiers AShift);
    // Esc: a bookmark drag or selection first; else the measurement, then
    // the animations (OnEscape).
    void EscapePressed();
    // The animation's stop on Esc: the animation concern fills it in.
    std::function<void()> OnEscape;

protected:
    // The keys of the main window's controls other than the map.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

public:
    // Answers to the hub: UM_SHOWFORMNOTIFY, UM_TRACKSAVE, UM_TRACKLOAD,
    // UM_MAPCTRLDEBUGMESSAGE (HandleMessage); the commands CmdWindowDatabase,
    // CmdWindowFlightPlan, CmdWindowATC, CmdWindowPilots, CmdWindowAlerts,
    // the window sizes, CmdTrackSave, CmdTrackLoad, CmdTrackDetails,
    // CmdShowProgress, CmdDebug and the Debug and Help menus' items.
    bool HandleMessage(unsigned AMsg, WPARAM wParam, LPARAM lParam);

private:
    QString TrackFolder() const;
    QString AskTrackFile(bool ASave);

    TMainContext& FContext;
    TMainView& FView;
    TMainPlans& FPlans;
    TMainAlerts& FAlerts;
};
