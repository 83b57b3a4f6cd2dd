// The display options applied to the map and the main window's switches,
// and the Tools menu of the user's external tools.
#include "UMainOptions.h"

#include "UMainLayers.h"
#include "UMainMapCommands.h"
#include "UMainMapDatabases.h"
#include "UMainStaticData.h"

#include "FMain.h"

#include "dialogs/FCoords.h"
#include "dialogs/FGenericProgress.h"
#include "dialogs/FOptions.h"
#include "dialogs/FToolsManager.h"
#include "dialogs/UToolRunner.h"
#include "foundation/CorDOM.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/UConfigColors.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include <algorithm>

namespace {

// Parses a built-in default with the routine for configuration text, so the defaults below are
// written in that same form.
TColor DefaultColor(const char* AText)
{
    return ConfigTextToColor(QString::fromLatin1(AText));
}

// Where a colour is taken for its red, green and blue only.
TColor Opaque(TColor AColor)
{
    // Only the top eight bits, the alpha, are set: 0x00050A24 becomes 0xFF050A24.
    return AColor | 0xFF000000u;
}

// The configuration's "Tools" element, or null.
INodePtr ToolsElement()
{
    // A missing configuration gives a null root, so callers need to test only the result.
    const INodePtr root = Config ? Config->Root() : INodePtr();
    if (!root)
        return {};
    const INodeCollectionPtr children = root->GetNodeList();
    // The first child of that name wins; a second "Tools" element would be ignored.
    for (int i = 0; i < children->GetCount(); ++i)
        if (children->GetItem(i)->GetNodeName() == QStringLiteral("Tools"))
            return children->GetItem(i);
    return {};
}

} // namespace

TMainOptions::TMainOptions(TMainContext& AContext, TMainLayers& ALayers, TMainMapCommands& AMapCommands,
                           TMainStaticData& AStaticData, TMainMapDatabases& AMapDatabases)
    : FContext(AContext), FLayers(ALayers), FMapCommands(AMapCommands), FStaticData(AStaticData),
      FMapDatabases(AMapDatabases)
{
}

// Reads the options from the "Global" section and passes them on to the map, the checkable
// commands and two fields of this class. It does nothing without a map or a configuration, and can
// run again whenever options change.
void TMainOptions::ApplyOptions()
{
    if (!FContext.Map || !Config)
        return;
    TConfig& c = *Config;
    const QString g = QStringLiteral("Global");
    auto flag = [&](const char* AName, bool ADefault) { return c.ReadBool(g, QString::fromLatin1(AName), ADefault, true); };
    auto number = [&](const char* AName, int ADefault) { return c.ReadInt(g, QString::fromLatin1(AName), ADefault, true); };
    auto color = [&](const char* AName, const char* ADefault) {
        return c.ReadColor(g, QString::fromLatin1(AName), DefaultColor(ADefault), true);
    };
    // A command that is not found is skipped. QAction::setChecked emits toggled but not triggered,
    // so handlers connected to triggered do not run while options are applied.
    auto setChecked = [this](const char* ACommand, bool AOn) {
        if (QAction* action = FContext.Command(QString::fromLatin1(ACommand)))
            action->setChecked(AOn);
    };
    TWorldMapGL& map = *FContext.Map;

    // Starts from the map's present options, so flags other than moSmooth and moShowSurface keep
    // their state.
    TMapCtrlOptions options = map.Options();
    flag("MapSmoothing", false) ? options.Include(moSmooth) : options.Exclude(moSmooth);
    // The number is clamped before it is used as a texture, so a value outside the range ends at
    // the nearer limit, mtcNone or mtcDay.
    TMapTextureCat texture = TMapTextureCat(std::clamp(number("MapTexture", 4), int(mtcNone), int(mtcDay)));
    flag("ShowSurface", true) ? options.Include(moShowSurface) : options.Exclude(moShowSurface);
    // The map never gets mtcNone from here: an option of mtcNone, or one clamped up to it, becomes
    // the gradient.
    if (texture == mtcNone)
        texture = mtcGradient;
    map.SetOptions(options);
    map.SetMapTexture(texture);
    map.SetColor(color("BackgroundColor", "00000000"));
    map.SetGlobeColorBackground(color("GlobeColorBackground", "99999900"));
    map.SetGlobeColorPol(color("GlobeColorPolar", "00006600"));
    map.SetGlobeColorEqu(color("GlobeColorEquatorial", "00660000"));
    map.SetNorthDown(flag("NorthDown", false));
    // The check mark is read back from the map, so the menu shows the state the map really holds.
    setChecked("CmdMapNorthDown", map.NorthDown());
    map.SetFreeRotation(flag("FreeRotation", false));
    setChecked("CmdMapFreeRotation", map.FreeRotation());
    setChecked("CmdMapAnimateReverse", flag("AnimationReverse", false));
    const bool night = flag("NightShading", true);
    map.SetNightShading(night);
    setChecked("CmdMapNightShading", night);
    // The alpha in the option's text is overridden here; how strong the shade is comes from the
    // separate opacity option.
    map.SetNightShadeColor(Opaque(color("NightShadeColor", "050A2400")));
    // The option is a percentage and the map takes a fraction: 26 becomes 0.26, and 150 is clamped
    // to 100 and becomes 1.0.
    map.SetNightShadeOpacity(float(std::clamp(number("NightShadeOpacity", 26), 0, 100) / 100.0));
    map.SetNightTwilightStart(c.ReadFloat(g, QStringLiteral("NightTwilightStart"), 2.3, true));
    map.SetNightTwilightEnd(c.ReadFloat(g, QStringLiteral("NightTwilightEnd"), -11.5, true));
    map.SetNightTerminatorColor(Opaque(color("NightTerminatorColor", "FFB74D00")));
    const bool terminator = flag("NightTerminator", true);
    setChecked("CmdMapNightTerminator", terminator);
    map.SetNightTerminator(terminator);
    FLayers.SetMapLayerArrays();
    map.SetBookmarkColor(Opaque(color("BookmarkColor", "E5393500")));
    map.SetBookmarkOpacity(float(std::clamp(number("BookmarkOpacity", 85), 0, 100) / 100.0));
    map.SetBookmarkSelectColor(Opaque(color("BookmarkSelectColor", "FFD70000")));
    map.SetBookmarkSelectWidth(std::clamp(number("BookmarkSelectWidth", 2), 1, 8));
    // These two are kept in this object and not handed to the map.
    FNightSimTime = flag("NightShadeSimTime", false);
    FNightAutoSim = flag("NightShadeAutoSim", false);
    // The folder name is appended without a separator, so UserDataFolder has to end with one.
    map.SetOSMFolder(UserDataFolder() + QStringLiteral("OSMTiles"));
    const bool tiles = flag("OSMTiles", false);
    setChecked("CmdViewOSMTiles", tiles);
    map.SetOSMTiles(tiles);
    // Chart tiles are added only while the map has no tile layers, so applying the options again
    // does not add to layers already there.
    if (map.TileLayers().empty())
        FMapCommands.AddChartTiles();
    map.SetCrossHairColor(color("CrossHairColor", "000000FF"));
    map.SetCrossHairLineWidth(number("CrossHairLineWidth", 1));
    map.SetCrosssHairSizePixels(number("CrossHairSize", 9));
    // The colour is picked for the measuring mode in force at this moment, from one of two
    // separate options.
    map.SetMeasureColor(map.MeasureMode() == MeasureModeCircle ? color("MeasureCircleColor", "FFB20000")
                                                               : color("MeasureLineColor", "FFB20000"));
}

// Saves the configuration, then brings everything that depends on it up to date: first the map's
// settings, then its static data, the network layers and the FIR lists. The order matters, since
// the later steps should work with the new options.
void TMainOptions::UMApplyNewOptions()
{
    if (!Config || !Config->Root())
        return;
    TWaitCursor wait;
    // repaint draws at once, where update would wait for the event loop, so the map is redrawn
    // before the long work below starts.
    if (FContext.Map)
        FContext.Map->repaint();
    Config->SaveUserConfig();
    ApplyOptions();
    if (FContext.Map)
        FContext.Map->Initialize();
    ReloadMapData();
    // RebuildNetworkLayers is an optional callback; while it is unset the network layers are left
    // alone.
    if (RebuildNetworkLayers)
        RebuildNetworkLayers();
    FStaticData.FreeFIRLists();
}

// Loads the static data again behind a progress window. The window is stopped on both ways out,
// after success and after an exception.
void TMainOptions::ReloadMapData()
{
    const std::shared_ptr<IProgressIndicator> progress = CreateProgressWindow(FContext.Parent());
    progress->StartProgress(QStringLiteral("Reloading map data..."));
    try
    {
        FMapDatabases.LoadStaticMapData();
        // update only queues a paint, so the new data shows once control is back in the event
        // loop.
        if (FContext.Map)
            FContext.Map->update();
    }
    catch (...)
    {
        // The exception goes on to the caller, but only after the progress window is stopped,
        // which would otherwise be left running.
        progress->StopProgress();
        throw;
    }
    progress->StopProgress();
}

void TMainOptions::CmdMakeCurrLocHomeExecute()
{
    if (!FContext.Map)
        return;
    // The centre is read once, so the configuration, the map and the log all get the same
    // position.
    const TLatLon center = FContext.Map->MapCenter();
    Config->WriteLatLon(QStringLiteral("Global"), QStringLiteral("HomeLatLon"), center);
    Config->SaveUserConfig();
    // The running map gets the new default too, since writing the option does not change it.
    FContext.Map->SetDefaultMapCenter(center);
    Log(QStringLiteral("Home Location Changed to ") + LatLonToStr(center));
}

void TMainOptions::CmdMakeCurrZoomDefaultExecute()
{
    if (!FContext.Map)
        return;
    // Only the configuration is changed here; the running map already has this zoom.
    Config->WriteInt(QStringLiteral("Global"), QStringLiteral("InitialZoom"), FContext.Map->Zoom());
    Config->SaveUserConfig();
}

void TMainOptions::EditConfig1Click()
{
    const QString file = Config ? Config->FileName() : QString();
    if (file.isEmpty())
    {
        FContext.MessageBox(QMessageBox::Critical, QStringLiteral("No config file loaded."));
        return;
    }
    // Nothing is opened unless the answer is Yes. fromLocalFile turns the path into a file URL,
    // which openUrl needs to treat it as a local file.
    if (FContext.MessageBox(QMessageBox::Question, QStringLiteral("Launch default editor for \r\n") + file + u'?',
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void TMainOptions::CmdToolsCoordConvertExecute()
{
    TFormCoordConvert::Execute(FContext.Parent());
}

void TMainOptions::CreateToolsMenu(QMenu* AMapMenu)
{
    // Builds one menu command and registers it. The form is the context object, so Qt drops the
    // connection when the form is destroyed; the lambda holds this, so this object must live as
    // long as the command can be triggered.
    auto command = [this](QMenu* AMenu, const char* AName, const char* ACaption, const char* AHint,
                          void (TMainOptions::*AExecute)()) {
        QAction* action = AMenu->addAction(QString::fromUtf8(ACaption));
        action->setObjectName(QString::fromLatin1(AName));
        action->setStatusTip(QString::fromUtf8(AHint));
        QObject::connect(action, &QAction::triggered, &FContext.Form, [this, AExecute] { (this->*AExecute)(); });
        FContext.AddToTable(action);
        return action;
    };
    AMapMenu->addSeparator();
    command(AMapMenu, "CmdMakeCurrLocHome", "Make Current Location the Default",
            "The map's centre becomes the home position (the Home key goes there)",
            &TMainOptions::CmdMakeCurrLocHomeExecute);
    command(AMapMenu, "CmdMakeCurrZoomDefault", "Make Current Zoom the Default",
            "The map's zoom becomes the zoom it starts with", &TMainOptions::CmdMakeCurrZoomDefaultExecute);

    // The menu is kept in a field because BuildToolsMenu adds to it later and does nothing while
    // it is null.
    FMenuTools = FContext.Menu(QStringLiteral("Tools"));
    QAction* options = FMenuTools->addAction(QStringLiteral("&Options..."));
    options->setObjectName(QStringLiteral("CmdOptions"));
    FContext.AddToTable(options);
    QObject::connect(options, &QAction::triggered, &FContext.Form, [this] { CmdOptionsExecute(); });
    QAction* manager = FMenuTools->addAction(QStringLiteral("Manage Tools..."));
    manager->setObjectName(QStringLiteral("CmdToolsManager"));
    FContext.AddToTable(manager);
    QObject::connect(manager, &QAction::triggered, &FContext.Form, [this] { CmdToolsManagerExecute(); });
    command(FMenuTools, "CmdToolsCoordConvert", "Convert Coordinates...",
            "Convert a position between degrees, minutes and seconds and decimal degrees",
            &TMainOptions::CmdToolsCoordConvertExecute);
    // addAction appends, so the tools end up below this separator. A fixed item has to be added
    // before it to stay above them.
    FMenuTools->addSeparator();
    // The tools themselves join when the window is shown (FormShow).
}

void TMainOptions::CmdOptionsExecute()
{
    if (!Config || !Config->Root())
        return;
    TFormOptions window(FContext.Parent());
    window.LoadData(Config->Root());
    window.exec();
}

// Lets the user edit the tool list and, on OK, replaces the children of the "Tools" element with
// the edited ones.
void TMainOptions::CmdToolsManagerExecute()
{
    if (!Config || !Config->Root())
        return;
    INodePtr tools = ToolsElement();
    // The dialog needs an element to start from, so an empty one is made when there is none. It
    // stays in the configuration tree even after Cancel.
    if (!tools)
        tools = Config->Root()->GetNodeList()->AddNew(QStringLiteral("Tools"), ntElement);
    TFormToolsManager manager(FContext.Parent());
    manager.AssignTools(tools);
    if (manager.exec() != mrOk)
        return;
    // This relies on manager.Tools() being a different element from tools; if they were the same,
    // Clear would empty the list before it is copied.
    tools->GetNodeList()->Clear();
    const INodeCollectionPtr edited = manager.Tools()->GetNodeList();
    for (int i = 0; i < edited->GetCount(); ++i)
        tools->GetNodeList()->Add(edited->GetItem(i));
    // The menu items carry positions in the old list, so they must be built anew before the next
    // click.
    BuildToolsMenu();
}

void TMainOptions::BuildToolsMenu()
{
    // Without the element or the menu nothing is touched, and items already in the menu stay.
    const INodePtr tools = ToolsElement();
    if (!tools || !FMenuTools)
        return;
    // Only the tool items go; the fixed items before them stay.
    qDeleteAll(FToolItems);
    // Deleting an action also takes it out of the menu, but qDeleteAll leaves the dead pointers in
    // the list. Without clear the next build would delete them a second time.
    FToolItems.clear();
    const INodeCollectionPtr children = tools->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i)
    {
        const INodePtr tool = children->GetItem(i);
        QAction* item = FMenuTools->addAction(tool->GetAttr(u"Caption"));
        // The item remembers its position among the children, from 0: the third tool carries 2.
        // CmdToolExecute looks the tool up by it, so each change of the list's order needs a new
        // build.
        item->setData(i);
        FToolItems << item;
        // The hint names what the item runs.
        const QString command = tool->GetAttr(u"Command");
        const QString params = tool->GetAttr(u"Params");
        // With command "edit" and parameters "a.txt" the hint is "edit a.txt"; without parameters
        // no trailing space is added.
        item->setToolTip(params.isEmpty() ? command : command + u' ' + params);
        item->setStatusTip(item->toolTip());
        // Capturing item is sound because it is also the sender: when it is deleted, the
        // connection goes with it.
        QObject::connect(item, &QAction::triggered, &FContext.Form, [this, item]() { CmdToolExecute(item->data().toInt()); });
    }
}

// Finds the element afresh on each call, so no node is held between clicks. An index below 0 or
// equal to the count or more gives false; otherwise the result is that of RunToolNode.
bool TMainOptions::CmdToolExecute(int AIndex)
{
    const INodePtr tools = ToolsElement();
    if (!tools || AIndex < 0 || AIndex >= tools->GetNodeList()->GetCount())
        return false;
    return RunToolNode(tools->GetNodeList()->GetItem(AIndex));
}
