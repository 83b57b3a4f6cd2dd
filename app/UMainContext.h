#pragma once
// What every concern of the main window is given: the form (the parent of
// their menus and windows, the receiver of their messages), the map control
// once it is made, the command table, the message boxes and the layer
// registry once it is built. What else a concern uses it is given in its
// constructor.
#include <QHash>
#include <QList>
#include <QPair>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TFormMain;
class TLayerRegistry;
class TWorldMapGL;

// The folder of a file with a trailing "/": what the folder options of the
// file commands store.
QString FileFolderWithSlash(const QString& AFile);

// The hourglass cursor while it lives, restored whatever happens.
class TWaitCursor
{
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

struct TMainContext
{
    explicit TMainContext(TFormMain& AForm) : Form(AForm) {}
    TMainContext(const TMainContext&) = delete;
    TMainContext& operator=(const TMainContext&) = delete;

    // The main window: parent widget and message receiver.
    TFormMain& Form;
    // Null until the map control is made (UM_LOADSTATICDATA), and again
    // once the map control goes.
    TWorldMapGL* Map = nullptr;
    // Null until the layers concern built it.
    TLayerRegistry* Registry = nullptr;
    // The command table: every command by its name ("CmdShowMap").
    QHash<QString, QAction*> Commands;

    QWidget* Parent() const;
    // The command of that name, or null.
    QAction* Command(const QString& AName) const { return Commands.value(AName); }
    // A switch command in AMenu, entered in the table; toggling it redraws the map.
    QAction* AddCommand(QMenu* AMenu, const QString& AName, const QString& ACaption, bool AChecked) const;
    // Enters AAction in the table under its object name.
    void AddToTable(QAction* AAction);
    // A box over the main window with its title.
    QMessageBox::StandardButton MessageBox(QMessageBox::Icon AIcon, const QString& AText,
                                           QMessageBox::StandardButtons AButtons = QMessageBox::Ok) const;
    // The same box with OK, shown after the present message was handled, and
    // after the start-up step that runs (the splash closed first).
    void QueueMessageBox(QMessageBox::Icon AIcon, const QString& AText);
    // The hub's start-up steps (UM_LOADSTATICDATA, UM_LOADMAPDATA) run
    // between these. The splash's status calls let queued work run, which
    // would put a box in the middle of a step (inside a lock, say): the
    // boxes queued meanwhile wait for the step's end, and are queued then.
    void BeginStartupStep() { ++FStartupSteps; }
    void EndStartupStep();
    // The folder of the configuration file (the user data folder when none).
    QString ConfigFolder() const;
    // The menu bar's menu of that key ("Map", "Edit", "View", "Plans", "Track",
    // "Network", "Database", "Window", "Tools", "Help", "Debug2"), made on
    // first use at its place in that order, whichever concern asks first.
    QMenu* Menu(const QString& AKey);

    // The commands' update pass: every 200 ms and after each command of the
    // table, each concern's handler sets its commands' enabled and checked
    // states (Qt has no idle-time update of actions).
    void AddUpdateHandler(std::function<void()> AHandler);
    void ActionsUpdate() const;

private:
    // Puts one box in the form's queue.
    void PostMessageBox(QMessageBox::Icon AIcon, const QString& AText) const;

    QHash<QString, QMenu*> FMenus;
    std::vector<std::function<void()>> FUpdateHandlers;
    int FStartupSteps = 0;
    QList<QPair<QMessageBox::Icon, QString>> FStartupBoxes;
};

// One start-up step of the hub while it lives (TMainContext::BeginStartupStep,
// EndStartupStep), ended whatever happens.
class TStartupStep
{
public:
    explicit TStartupStep(TMainContext& AContext) : FContext(AContext) { FContext.BeginStartupStep(); }
    ~TStartupStep() { FContext.EndStartupStep(); }
    TStartupStep(const TStartupStep&) = delete;
    TStartupStep& operator=(const TStartupStep&) = delete;

private:
    TMainContext& FContext;
};
