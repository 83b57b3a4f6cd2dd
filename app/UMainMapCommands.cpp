// The main window's commands that change what the map shows without touching
// the navigation data: the bookmarks, the orientation, the chart tiles, the
// shipped project and the Layers pane.
#include "UMainMapCommands.h"

#include "FMain.h"
#include "UMainAnimation.h"
#include "UMainLayers.h"
#include "UMainNightTime.h"

#include "components/UGUIUtils.h"
#include "dialogs/FNightTime.h"
#include "dialogs/FBookmarkList.h"
#include "dialogs/FBookmarkProps.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/UStrUtils.h"
#include "mapdata/UBookmarks.h"
#include "mapdata/ULayers.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "mapdata/UMapProject.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QShortcut>

#include <cmath>

namespace {

// Builds the Map and View menu commands and joins the map control, the bookmark store, the chart
// tiles and the shipped project. Commands act on the map or the store; the store reports changes
// through its callbacks, which hand the whole bookmark list to the map, while a drag or a
// measurement on the map travels the other way into the store. The shipped project is held only
// during the start-up: LoadShippedProject fetches it, CreateBookmarks may take its bookmarks, and
// ApplyShippedProjectView takes its view and frees it, so they have to run in that order.
QString S(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString Global = QStringLiteral("Global");

// One function-local object serves both the setter and NewBookmarkAt, through the returned
// reference. While it is empty, the real dialog is used.
TMainMapCommands::TBookmarkEditFunc& BookmarkEditFunc()
{
    static TMainMapCommands::TBookmarkEditFunc func;
    return func;
}

// An opacity option's text as a number; opaque when it is empty or no number.
float ChartOpacity(const QString& AKey)
{
    if (!Config)
        return 1.0f;
    bool ok = false;
    // Parsed in the C locale, so the decimal point works whatever the system's language is. "0.4"
    // gives 0.4; an empty text fails to parse and gives 1.0. The number is not limited to 0..1
    // here.
    const double value =
        QLocale::c().toDouble(Config->ReadString(Global, AKey + QStringLiteral(".Opacity"), QString(), false).trimmed(), &ok);
    return ok ? float(value) : 1.0f;
}

} // namespace

TMainMapCommands::TMainMapCommands(TMainContext& AContext, TMainLayers& ALayers, TMainAnimation& AAnimation,
                                   TMainNightTime& ANightTime)
    : FContext(AContext), FLayers(ALayers), FAnimation(AAnimation), FNightTime(ANightTime)
{
}

TMainMapCommands::~TMainMapCommands()
{
    // In the window's order of destruction: the bookmark list lets go of the
    // store, the bookmarks go, then the project.
    TFormBookmarkList::Release();
    FBookmarks.reset();
    FShippedProject.reset();
}

void TMainMapCommands::SetBookmarkEditFunc(TBookmarkEditFunc AFunc)
{
    BookmarkEditFunc() = std::move(AFunc);
}

// AddChartTiles puts this into the tile address when it makes the layers, so a changed setting has
// no effect on layers that exist already.
QString TMainMapCommands::ChartTileAccount()
{
    const QString account = QStringLiteral("ssFJjBXIUyZDrSYZ");
    return Config ? Config->ReadString(Global, QStringLiteral("ChartTileAccount"), account, false) : account;
}

// ---------------------------------------------------------------------------
// Commands

void TMainMapCommands::CreateMapCommands(QMenu* AMapMenu, QMenu* AViewMenu)
{
    // Sets the status tip of a command that was made elsewhere. A name that is not in the table is
    // passed over, so those commands have to be created before this method runs for their hints to
    // appear.
    auto hint = [this](const char* AName, const char* AHint) {
        if (QAction* action = FContext.Command(QString::fromLatin1(AName)))
            action->setStatusTip(S(AHint));
    };
    // Makes a plain command and enters it in the command table, where FContext.Command looks
    // commands up by name. A null AShortcut means no key. The form is the connection's context, so
    // the connection ends with the form.
    auto command = [this](QMenu* AMenu, const char* AName, const char* ACaption, const char* AHint,
                          const char* AShortcut, std::function<void()> AExecute) {
        QAction* action = AMenu->addAction(S(ACaption));
        action->setObjectName(QString::fromLatin1(AName));
        action->setStatusTip(S(AHint));
        if (AShortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(AShortcut)));
        QObject::connect(action, &QAction::triggered, &FContext.Form, std::move(AExecute));
        FContext.AddToTable(action);
        return action;
    };
    // A switch of the map control that is kept in [Global] for the next start.
    auto mapSwitch = [this](QMenu* AMenu, const char* AName, const char* ACaption, const char* AHint,
                            const char* AOption, std::function<bool(TWorldMapGL&)> AGet,
                            std::function<void(TWorldMapGL&, bool)> ASet) {
        QAction* action = FContext.AddCommand(AMenu, QString::fromLatin1(AName), S(ACaption), false);
        action->setStatusTip(S(AHint));
        const QString option = QString::fromLatin1(AOption);
        // Uses toggled, so a setChecked from code reaches the map too. When the map already has
        // the wanted state, nothing is set and nothing is written to the configuration; this stops
        // a change that began in the map from going round in a circle, but it leaves the saving to
        // whoever follows the map, as MapNorthArrowClick does.
        QObject::connect(action, &QAction::toggled, &FContext.Form, [this, option, AGet, ASet](bool AOn) {
            if (!FContext.Map || AGet(*FContext.Map) == AOn)
                return;
            ASet(*FContext.Map, AOn);
            Config->WriteBool(Global, option, AOn);
        });
        return action;
    };

    AMapMenu->addSeparator();
    command(AMapMenu, "CmdMapData", "Map &Data...",
            "The coastline data files of the map and the zoom levels they are shown at", nullptr,
            [this] { FLayers.CmdMapDataExecute(); });
    hint("CmdMapNightShading", "Darken the night side of the globe (real or simulation time)");
    hint("CmdMapNightTerminator", "Show the dashed terminator line, where the sun is completely below the horizon");
    command(AMapMenu, "CmdMapNightTime", "Night Shading Date and Time...",
            "Draw the night shading and the terminator line for a date and time of your choice, or go back to the "
            "system time",
            nullptr, [this] { CmdMapNightTimeExecute(); });
    AMapMenu->addSeparator();
    QAction* northDown = mapSwitch(AMapMenu, "CmdMapNorthDown", "North Down",
              "Show the map with north down (south up), otherwise as the classic view", "NorthDown",
              [](TWorldMapGL& AMap) { return AMap.NorthDown(); },
              [](TWorldMapGL& AMap, bool AOn) { AMap.SetNorthDown(AOn); });
    QAction* freeRotation = mapSwitch(AMapMenu, "CmdMapFreeRotation", "Free Rotation",
              "Rotate the globe in any direction (the right mouse button rolls it)", "FreeRotation",
              [](TWorldMapGL& AMap) { return AMap.FreeRotation(); },
              [](TWorldMapGL& AMap, bool AOn) { AMap.SetFreeRotation(AOn); });
    // The orbit runs under free rotation with north wherever it falls: the
    // user's own North Down, or free rotation switched off, ends it.
    QObject::connect(northDown, &QAction::triggered, &FContext.Form, [this] { FAnimation.StopOrbit(); });
    QObject::connect(freeRotation, &QAction::triggered, &FContext.Form, [this](bool AOn) {
        if (!AOn)
            FAnimation.StopOrbit();
    });

    AViewMenu->addSeparator();
    hint("CmdShowBookmarks", "Show the bookmarks: a small circle on the map for each of them");
    hint("CmdViewOSMTiles",
         "Show OpenStreetMap tiles as the surface when zoomed in far enough (downloaded when needed)");
    command(AViewMenu, "CmdViewBookmarks", "Bookmarks/Pins...",
            "The list of bookmarks: add, edit and delete them, load and save them", "Ctrl+Shift+B",
            [this] { CmdViewBookmarksExecute(); });
    command(AViewMenu, "CmdBookmarkAtCenter", "Add Bookmark at Map Center...", "Add a bookmark at the center of the map",
            nullptr, [this] {
                if (FContext.Map)
                    NewBookmarkAt(FContext.Map->MapCenter().Latitude, FContext.Map->MapCenter().Longitude, nullptr);
            });
    // From a menu the pointer is on the menu, so the last position the map
    // saw is taken; from the keyboard the pointer's present one. The menu
    // item shows Ctrl+B, but the key goes to a shortcut of its own so that
    // the two ways can be told apart.
    QAction* pointer = command(AViewMenu, "CmdBookmarkAtPointer", "Add Bookmark at Mouse Pointer...",
                               "Add a bookmark where the mouse pointer is on the map (where it was last, when the "
                               "command comes from a menu)",
                               "Ctrl+B", [this] { NewBookmarkAtPointer(false); });
    // With the default window context, this action and the QShortcut below would both claim Ctrl+B
    // in the same window; Qt treats that as ambiguous and would run neither command.
    pointer->setShortcutContext(Qt::WidgetShortcut);
    auto* live = new QShortcut(QKeySequence(QStringLiteral("Ctrl+B")), &FContext.Form);
    live->setObjectName(QStringLiteral("ShortcutBookmarkAtPointer"));
    QObject::connect(live, &QShortcut::activated, &FContext.Form, [this] { NewBookmarkAtPointer(true); });
    command(AViewMenu, "CmdBookmarkAtLatLon", "Add Bookmark at Latitude/Longitude...",
            "Add a bookmark at a latitude and longitude that you type", nullptr, [this] { NewBookmarkDialog(FContext.Parent()); });
    AViewMenu->addSeparator();
    // The Layers pane's concern connects it (TMainLayersPane).
    QAction* layers = command(AViewMenu, "CmdViewLayers", "Layers",
                              "Show or hide the Layers pane: the layers of the map and their settings", "Ctrl+L",
                              [] {});
    layers->setCheckable(true);
}

// Needs the map, and does nothing without it. The store's handler is set only if CreateBookmarks
// has run; the chart tiles are added in either case.
void TMainMapCommands::WireMapCommands()
{
    if (!FContext.Map)
        return;
    FContext.Map->OnBookmarkMoved = [this](TBaseWorldMapGL&, int AIndex, double ALat, double ALon) {
        MapBookmarkMoved(AIndex, ALat, ALon);
    };
    FContext.Map->OnMeasureChanged = [this](TBaseWorldMapGL&) { MapMeasureChanged(); };
    FContext.Map->OnNorthArrowClick = [this](TBaseWorldMapGL&) { MapNorthArrowClick(); };
    // Replaces the handler that CreateBookmarks installed. Both pass the full list to the map, but
    // this one looks up the map and the store at each call instead of holding a map pointer.
    if (FBookmarks)
        FBookmarks->OnChange = [this](TBookmarkStore&) { BookmarksChanged(); };
    AddChartTiles();
}

void TMainMapCommands::MapPointerMoved(double ALat, double ALon)
{
    // A position outside the range of latitude and longitude is dropped and the last good one
    // stays. A latitude of 95, for instance, changes nothing, so the menu command still has a
    // usable point.
    if (std::abs(ALat) > 90 || std::abs(ALon) > 180)
        return;
    FPointerLL = MakeLatLon(ALat, ALon);
    FPointerValid = true;
}

void TMainMapCommands::CmdMapNightTimeExecute()
{
    TDateTime picked = 0;
    // Zero stands for "no time chosen, follow the system time", both in the value read here and in
    // the one stored for the answer mrNo. Any other answer than mrOk and mrNo leaves everything as
    // it was.
    const TDateTime custom = FNightTime.NightCustomTime();
    switch (TFormNightTime::Execute(FContext.Parent(), FNightTime.NightShadeBaseTime(), custom != 0, picked))
    {
    case mrOk:
        FNightTime.SetNightCustomTime(picked);
        break;
    case mrNo:
        FNightTime.SetNightCustomTime(0);
        break;
    default:
        return;
    }
    // A chosen time is for seeing the shading: switch it on when nothing shows it.
    if (FNightTime.NightCustomTime() != 0 && FContext.Map && !FContext.Map->NightShading() &&
        !FContext.Map->NightTerminator())
        if (QAction* shading = FContext.Command(QStringLiteral("CmdMapNightShading")))
            shading->setChecked(true);
    FNightTime.ApplyNightTime();
}

// Here the map leads and the command follows: the map's own North Down state is compared with the
// check and copied to it when they differ. The orbit stops even when there is nothing to copy.
void TMainMapCommands::MapNorthArrowClick()
{
    FAnimation.StopOrbit();
    QAction* action = FContext.Command(QStringLiteral("CmdMapNorthDown"));
    if (!FContext.Map || !action || FContext.Map->NorthDown() == action->isChecked())
        return;
    action->setChecked(FContext.Map->NorthDown());
    // Has to be written here. If the map has gone to north down, setChecked(true) fires the
    // switch's toggled handler, but that finds the map at true already and returns before its own
    // WriteBool.
    Config->WriteBool(Global, QStringLiteral("NorthDown"), FContext.Map->NorthDown());
}

// ---------------------------------------------------------------------------
// Bookmarks

void TMainMapCommands::ShowBookmarksOn()
{
    if (FLayers.ShowBookmarks())
        return;
    // The command's switch sets the flag and the map control's.
    if (QAction* action = FContext.Command(QStringLiteral("CmdShowBookmarks")))
        action->setChecked(true);
    // Covers the case that the command is not in the table; after the command's switch it just
    // repeats the same value.
    FLayers.SetShowBookmarks(true);
}

void TMainMapCommands::BookmarksChanged()
{
    if (FContext.Map && FBookmarks)
        FContext.Map->SetBookmarks(FBookmarks->All());
}

// Copies the measurement's points into the store as temporary bookmarks. The opposite way, a
// temporary bookmark edited in the store, goes through OnMoveTemporary to the map's
// MoveMeasurePoint.
void TMainMapCommands::MapMeasureChanged()
{
    if (FContext.Map && FBookmarks)
        FBookmarks->SetTemporary(FContext.Map->MeasureBookmarks());
}

void TMainMapCommands::MapBookmarkMoved(int AIndex, double ALat, double ALon)
{
    // Only the user's bookmarks move: the temporary ones are the measurement's
    // points, which the measurement itself owns.
    if (!FBookmarks || AIndex < 0 || AIndex >= FBookmarks->UserCount())
        return;
    // Changes a copy and puts it back with Replace, so that the store learns of the move and can
    // save it; the other properties of the bookmark are kept.
    TBookmark bookmark = FBookmarks->GetItem(AIndex);
    bookmark.Lat = ALat;
    bookmark.Lon = ALon;
    FBookmarks->Replace(AIndex, bookmark);
}

void TMainMapCommands::CmdViewBookmarksExecute()
{
    if (!FBookmarks)
        return;
    // The list gets a bare pointer to the store and callbacks that use this object, which is why
    // the destructor releases the list before anything else.
    TFormBookmarkList::ShowBookmarkList(
        FContext.Parent(), FBookmarks.get(), [this](double ALat, double ALon) { BookmarkCenterMap(ALat, ALon); },
        [this](QWidget* AOwner) { NewBookmarkDialog(AOwner); });
}

void TMainMapCommands::BookmarkCenterMap(double ALat, double ALon)
{
    if (FContext.Map)
        FContext.Map->SetCenterAt(ALat, ALon);
}

void TMainMapCommands::NewBookmarkAt(double ALat, double ALon, QWidget* AOwner)
{
    if (!FBookmarks)
        return;
    // The dialog edits this local bookmark, and the store sees it only after OK; cancelling leaves
    // no trace. The suggested name is worked out from all the bookmarks, temporary ones included.
    TBookmark bookmark = MakeBookmark(NextBookmarkName(FBookmarks->All()), ALat, ALon, QString());
    QWidget* owner = AOwner ? AOwner : FContext.Parent();
    const bool ok = BookmarkEditFunc() ? BookmarkEditFunc()(owner, bookmark, QStringLiteral("New Bookmark"))
                                       : TFormBookmarkProps::Edit(owner, bookmark, QStringLiteral("New Bookmark"));
    if (!ok)
        return;
    FBookmarks->Add(bookmark);
    // A new bookmark would stay invisible while the bookmarks are switched off, so they are
    // switched on, but not after a cancelled dialog.
    ShowBookmarksOn();
}

// Serves the command for a typed latitude and longitude as well as the bookmark list; the map's
// centre is just the position the dialog starts with. Without a map nothing opens.
void TMainMapCommands::NewBookmarkDialog(QWidget* AOwner)
{
    if (FContext.Map)
        NewBookmarkAt(FContext.Map->MapCenter().Latitude, FContext.Map->MapCenter().Longitude, AOwner);
}

void TMainMapCommands::NewBookmarkAtPointer(bool ALive)
{
    if (ALive && FContext.Map)
    {
        const QPoint screen = QCursor::pos();
        // The topmost widget under the pointer decides, so a dialog or another window lying over
        // the map does not count as the map, even though the pointer is within the map's
        // rectangle.
        QWidget* under = QApplication::widgetAt(screen);
        if (under && (under == FContext.Map || FContext.Map->isAncestorOf(under)))
        {
            const QPointF client = FContext.Map->mapFromGlobal(QPointF(screen));
            double lat = 0;
            double lon = 0;
            // When the pointer is on the map control but beside the globe, the conversion fails
            // and the stored position is kept. The bookmark then goes to the last valid point, and
            // the message appears only if there has never been one.
            if (FContext.Map->ClientToLatLon(client.x(), client.y(), lat, lon))
            {
                FPointerLL = MakeLatLon(lat, lon);
                FPointerValid = true;
            }
        }
    }
    if (FPointerValid)
        NewBookmarkAt(FPointerLL.Latitude, FPointerLL.Longitude, nullptr);
    else
        FContext.MessageBox(QMessageBox::Information,
                            S("Point the mouse at the globe first, or use Add Bookmark at Map Center."));
}

// ---------------------------------------------------------------------------
// Chart tiles and the Layers button

void TMainMapCommands::AddChartTiles()
{
    // The layers are added once: a second call finds the list filled and returns, so
    // WireMapCommands can be run again without doubling them.
    if (!FContext.Map || !FContext.Map->TileLayers().empty())
        return;
    const QString folder = UserDataFolder() + QStringLiteral("ChartTiles/");
    // Only %1 is filled in here, with the service's name for each layer. The {z}, {y} and {x}
    // marks stay in the template, to be replaced for each tile.
    const QString address = QStringLiteral("https://") + ChartTileHost() + QStringLiteral("/tiles/") +
                            ChartTileAccount() + QStringLiteral("/arcgis/rest/services/%1/MapServer/tile/{z}/{y}/{x}");
    auto add = [&](const QString& AKey, const QString& AService, int AMinLevel, int AMaxLevel) {
        auto layer = std::make_unique<TMapTileLayer>();
        layer->UrlTemplate = address.arg(AService);
        layer->Folder = folder + AService;
        layer->MinLevel = AMinLevel;
        layer->MaxLevel = AMaxLevel;
        layer->MaxAgeDays = 28;
        layer->Opacity = 1.0f;
        layer->Offline = false;
        layer->Credit = S("Charts: FAA Aeronautical Information Services, not for navigation");
        // Looks the layer up by its key at each call instead of keeping a TLayer pointer, which
        // would dangle once the registry is rebuilt. Without a registry or a matching layer the
        // tiles are not drawn.
        layer->Drawn = [this, AKey]() {
            const TLayerRegistry* registry = FContext.Registry;
            const TLayer* chart = registry ? registry->Find(AKey) : nullptr;
            return chart && chart->Drawn(registry->CurrentZoomLevel());
        };
        // Read from the configuration at each call, so a new opacity takes effect without making
        // the tile layer again.
        layer->OpacityOf = [AKey]() { return ChartOpacity(AKey); };
        FContext.Map->TileLayers().push_back(std::move(layer));
    };
    // The first text must equal the key of the chart's layer in the registry, or Drawn finds no
    // layer and the chart never shows. The second names both the service in the address and the
    // cache folder, so each chart's tiles stay apart.
    add(QStringLiteral("charts.sectional"), QStringLiteral("VFR_Sectional"), 8, 12);
    add(QStringLiteral("charts.terminal"), QStringLiteral("VFR_Terminal"), 10, 12);
    add(QStringLiteral("charts.ifrlow"), QStringLiteral("IFR_AreaLow"), 7, 12);
    add(QStringLiteral("charts.ifrhigh"), QStringLiteral("IFR_High"), 5, 9);
}

void TMainMapCommands::PopupLayersPopup(QMenu* AMenu)
{
    if (FContext.Registry && AMenu)
        FContext.Registry->FillPinnedMenu(AMenu, FContext.Command(QStringLiteral("CmdViewLayers")));
}

void TMainMapCommands::EditBookmark(int AIndex)
{
    if (FBookmarks)
        EditStoreBookmark(FContext.Parent(), *FBookmarks, AIndex);
}

// ---------------------------------------------------------------------------
// The shipped map project

void TMainMapCommands::LoadShippedProject()
{
    // The project file is looked for beside the program, not in the user's folder. The result may
    // be null, which the later steps check for, and any message goes to the log rather than to the
    // user.
    const QString programFolder = QCoreApplication::applicationDirPath() + u'/';
    const QString project = programFolder + QStringLiteral("Data/Halvex.mapproj");
    QString message;
    FShippedProject = ApplyShippedProject(Config->Root(), TConfig::LoadDefaultConfig(), Config->FileName(), project,
                                          MakeProjectFolders(project, programFolder, FContext.ConfigFolder()),
                                          Config->FromEmbeddedDefault(), message);
    if (!message.isEmpty())
        Log(message);
}

// Needs the map, which is used here without a check. The callbacks are set before anything is
// loaded, so that changes made during loading already reach the map and a failed save is reported.
void TMainMapCommands::CreateBookmarks()
{
    FBookmarks = std::make_unique<TBookmarkStore>(FContext.ConfigFolder() + QStringLiteral("halvex.bookmarks.json"));
    TBookmarkStore* store = FBookmarks.get();
    TWorldMapGL* map = FContext.Map;
    FBookmarks->OnChange = [map](TBookmarkStore& AStore) { map->SetBookmarks(AStore.All()); };
    // An edited point of the measurement moves the measurement's point.
    FBookmarks->OnMoveTemporary = [map](int AIndex, double ALat, double ALon) { map->MoveMeasurePoint(AIndex, ALat, ALon); };
    // Every change saves the bookmarks; a save that fails is the user's to know.
    FBookmarks->OnSaveFailed = [this](const QString& AMessage) {
        FContext.QueueMessageBox(QMessageBox::Warning,
                                 QStringLiteral("The bookmarks could not be saved, so the change is not kept after "
                                                "Halvex ends:\n") +
                                     AMessage);
    };
    FContext.Map->SetShowBookmarks(FLayers.ShowBookmarks());
    FBookmarks->LoadDefault();
    if (FShippedProject && !FShippedProject->Bookmarks().empty())
    {
        // Can be asked only after LoadDefault, since a store not yet loaded would count 0 as well.
        // A single bookmark of the user's is enough to keep the project's out; the two lists are
        // never merged.
        if (store->UserCount() == 0)
            store->ReplaceAll(FShippedProject->Bookmarks());
        else
            Log(QStringLiteral("The bookmarks of the shipped map project were not taken: the user's bookmarks are kept."));
    }
    FContext.Map->SetBookmarks(store->All());
}

void TMainMapCommands::ApplyShippedProjectView()
{
    if (!FShippedProject)
        return;
    // Copied before the reset, because the view is part of the project that the next line frees.
    // From then on a second call returns at once, so the view is applied at most once and cannot
    // move the map again later.
    const TMapProjectView view = FShippedProject->View;
    FShippedProject.reset();
    if (!view.Known || !FContext.Map)
        return;
    FContext.Map->SetZoom(view.Zoom);
    // Tilt and rotation exclude each other: without free rotation the tilt is set, to 0, 0 when
    // the project has none, and with free rotation the project's rotation is set further down
    // instead.
    if (!FContext.Map->FreeRotation())
        FContext.Map->SetMapTilt(view.Tilted ? MakeLatLon(view.TiltLatitude, view.TiltLongitude) : MakeLatLon(0, 0));
    FContext.Map->SetMapCenter(MakeLatLon(view.Latitude, view.Longitude));
    if (FContext.Map->FreeRotation())
        FContext.Map->SetNorthOnScreen(view.Rotation);
    // Centre and zoom are read back from the map, so the log shows what the map really took, not
    // what the project asked for.
    Log(Format(u"The map went to the view of the shipped map project: %s, zoom %d.",
               {LatLonToStr(FContext.Map->MapCenter()), FContext.Map->Zoom()}));
}
