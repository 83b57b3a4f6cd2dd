#pragma once
// What the secondary windows ask of the main window: centring the map,
// bookmarks, the property windows of records, the plan editor and the
// flight progress, the map data sets, the fills of a layer, the Tools menu.
// The main window lies above this library, so it installs its implementation
// once it exists (SetMainWindowServices) and removes it before it goes; tests
// install a recording stand-in. The window messages (UM_...) are not here:
// they go through the message layer to MainWindow(). The windows' message
// boxes go through MessageBox, so that the main window's answer hook (and a
// test's) sees them too.
//
// Main thread only.
#include "foundation/CorDOM.h"

#include <QMessageBox>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QObject;
class QWidget;

class IMainWindowServices
{
public:
    virtual ~IMainWindowServices() = default;

    // The map's centre becomes that point; the zoom stays. The bookmark
    // list's centre callback.
    virtual void BookmarkCenterMap(double ALat, double ALon) = 0;
    // A new bookmark at that point, edited first in the window "New
    // Bookmark" owned by AOwner (the main window when null); on OK it is
    // added and the bookmarks are shown on the map.
    virtual void NewBookmarkAt(double ALat, double ALon, QWidget* AOwner) = 0;
    // NewBookmarkAt the map's centre.
    virtual void NewBookmarkDialog(QWidget* AOwner) = 0;
    // Edits the bookmark of that index as the bookmark list's Edit does.
    virtual void EditBookmark(int AIndex) = 0;
    // The centre callback of the layer set's area list and feature
    // properties windows: the map's centre becomes that point, the zoom stays.
    virtual void LayerListCenterMap(double ALat, double ALon) = 0;
    // The properties window of feature AFeature of the level with key AKey.
    virtual void MapFeaturePropertiesOf(const QString& AKey, int AFeature) = 0;
    // The fills of the layer with key AKey changed (AAdded: fills were
    // added): the map and the open area lists show them.
    virtual void LayerFillsChanged(const QString& AKey, bool AAdded) = 0;
    // Fills the area under the map's context menu.
    virtual void FillItemClick() = 0;
    // The airport's property window (brought to the front when open), over
    // AParentForm, with ARunwayEnd selected when given.
    virtual void EditAirportProperties(const INodePtr& AAirport, QWidget* AParentForm,
                                       const INodePtr& ARunwayEnd) = 0;
    // The airport's property window on its charts, of ARunwayEnd when given.
    virtual void ShowAirportCharts(const INodePtr& AAirport, const INodePtr& ARunwayEnd) = 0;
    // The single flight progress window, shown.
    virtual void ShowFlightProgress() = 0;
    // The single plan editor, showing the active plan.
    virtual void ShowPlanEditor() = 0;
    // The printout of a plan, after the print dialog over AOwner.
    virtual void PrintFlightPlan(const INodePtr& APlan, QWidget* AOwner) = 0;
    // The command "Map Data...": the data sets edited, then applied.
    virtual void CmdMapDataExecute() = 0;
    // The command "Bookmarks/Pins...": the bookmark list window.
    virtual void CmdViewBookmarksExecute() = 0;
    // The Tools menu made again from the configuration's "Tools" element.
    virtual void BuildToolsMenu() = 0;

    // The receiver of the UM_ messages that the windows post and send to the
    // main window (a TMessageReceiver); null while there is none.
    virtual QObject* MainWindow() { return nullptr; }
    // A message box over AParent; the answer is the button pressed. The
    // default shows the box.
    virtual QMessageBox::StandardButton MessageBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                                   const QString& AText, QMessageBox::StandardButtons AButtons);
};

// Installs the main window's services (null removes them).
void SetMainWindowServices(std::shared_ptr<IMainWindowServices> AServices);
// The installed services; null when none are.
IMainWindowServices* MainWindowServices();

// MainWindow() of the installed services; null when none are installed.
QObject* MainWindowReceiver();
// A message box of a window: through the installed services' MessageBox, or
// shown directly when none are installed.
QMessageBox::StandardButton DialogMessageBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                             const QString& AText,
                                             QMessageBox::StandardButtons AButtons = QMessageBox::Ok);

// The program's one message box on the screen (the main window's, the
// windows' and the demo's): plain text, the captions of TDialogButtonTexts in
// force. Return presses ADefault; without one, No of a question with Yes and
// No (the destructive questions), else the first of TDialogButtonTexts.
QMessageBox::StandardButton ShowMessageBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                           const QString& AText, QMessageBox::StandardButtons AButtons,
                                           QMessageBox::StandardButton ADefault = QMessageBox::NoButton);

// While one lives, the boxes shown on the screen (not a test's answers) give
// these standard buttons these captions: a question whose answers are not
// Yes and No ("Add to the list", "Replace the list"). The answer is still
// the standard button.
class TDialogButtonTexts
{
public:
    explicit TDialogButtonTexts(std::vector<std::pair<QMessageBox::StandardButton, QString>> ATexts);
    ~TDialogButtonTexts();
    TDialogButtonTexts(const TDialogButtonTexts&) = delete;
    TDialogButtonTexts& operator=(const TDialogButtonTexts&) = delete;
    // The caption in force for AButton; empty for the standard one.
    static QString TextOf(QMessageBox::StandardButton AButton);

private:
    std::vector<std::pair<QMessageBox::StandardButton, QString>> FPrevious;
};
