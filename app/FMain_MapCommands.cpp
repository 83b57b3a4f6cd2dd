// The main window's commands that change what the map shows without touching
// the navigation data: the coastline data sets and their layers, the
// bookmarks, the orientation, the chart tiles and the Layers pane.
#include "FMain.h"

#include "components/UGUIUtils.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/UStrUtils.h"
#include "mapdata/UBookmarks.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataSets.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QShortcut>

#include <cmath>

namespace {

// For captions and hints, which may hold characters beyond Latin-1; command names and option keys
// go through fromLatin1 instead.
QString S(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString Global = QStringLiteral("Global");

// Holds the one edit function that all windows share. The static is made at the first call, so it
// can be set before any window exists. It is empty until then, which NewBookmarkAt tests for.
TFormMain::TBookmarkEditFunc& BookmarkEditFunc()
{
    static TFormMain::TBookmarkEditFunc func;
    return func;
}

// The "data." parts of the coastlines, in registry order.
QList<TLayer*> DataSetLayers(const TLayerRegistry& ARegistry)
{
    // The list only borrows the layers from the registry; its entries are of no use once the
    // registry has removed them.
    QList<TLayer*> layers;
    for (int i = 0; i < ARegistry.LayerCount(); ++i)
        if (ARegistry.Layers(i)->Kind() == lkDataSet)
            layers << ARegistry.Layers(i);
    return layers;
}

// An opacity option's text as a number; opaque when it is empty or no number.
float ChartOpacity(const QString& AKey)
{
    if (!Config)
        return 1.0f;
    bool ok = false;
    // The C locale makes the decimal sign a point whatever the user's system uses. For the key
    // "charts.sectional" the option is "charts.sectional.Opacity", and a text of " 0.5 " is
    // trimmed and gives 0.5.
    const double value =
        QLocale::c().toDouble(Config->ReadString(Global, AKey + QStringLiteral(".Opacity"), QString(), false).trimmed(), &ok);
    return ok ? float(value) : 1.0f;
}

} // namespace

// The function gets the owner window, the bookmark and a title, and returns false to drop the
// bookmark. Setting an empty function brings back the "not implemented" message.
void TFormMain::SetBookmarkEditFunc(TBookmarkEditFunc AFunc)
{
    BookmarkEditFunc() = std::move(AFunc);
}

// An option in the configuration takes the place of the built-in value. AddChartTiles reads it
// once, when it builds the tile address, so a change has no effect on chart layers that already
// exist.
QString TFormMain::ChartTileAccount()
{
    const QString account = QStringLiteral("ssFJjBXIUyZDrSYZ");
    return Config ? Config->ReadString(Global, QStringLiteral("ChartTileAccount"), account, false) : account;
}

// ---------------------------------------------------------------------------
// Commands

void TFormMain::CreateMapCommands(QMenu* AMapMenu, QMenu* AViewMenu)
{
    // For commands that were made elsewhere with AddCommand, which takes no hint. They must exist
    // before this runs.
    auto hint = [this](const char* AName, const char* AHint) {
        if (QAction* action = Command(QString::fromLatin1(AName)))
            action->setStatusTip(S(AHint));
    };
    // Makes a plain command that acts on each trigger, in contrast to the switches of AddCommand.
    // Here the menu owns the action, and FCommands keeps it under its object name. A null
    // AShortcut leaves it without a key.
    auto command = [this](QMenu* AMenu, const char* AName, const char* ACaption, const char* AHint,
                          const char* AShortcut, std::function<void()> AExecute) {
        QAction* action = AMenu->addAction(S(ACaption));
        action->setObjectName(QString::fromLatin1(AName));
        action->setStatusTip(S(AHint));
        if (AShortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(AShortcut)));
        connect(action, &QAction::triggered, this, std::move(AExecute));
        FCommands.insert(action->objectName(), action);
        return action;
    };
    // A switch of the map control that is kept in [Global] for the next start.
    auto mapSwitch = [this](QMenu* AMenu, const char* AName, const char* ACaption, const char* AHint,
                            const char* AOption, std::function<bool(TWorldMapGL&)> AGet,
                            std::function<void(TWorldMapGL&, bool)> ASet) {
        // Starts unchecked whatever the stored option says. When the check mark is later brought
        // into line with the map, the handler below sees no difference and does nothing.
        QAction* action = AddCommand(AMenu, QString::fromLatin1(AName), S(ACaption), false);
        action->setStatusTip(S(AHint));
        const QString option = QString::fromLatin1(AOption);
        connect(action, &QAction::toggled, this, [this, option, AGet, ASet](bool AOn) {
            // Stops the echo when the map already has the state, as after a click on the north
            // arrow: the map has turned by itself, the check mark follows, and the map must not be
            // set a second time. The option is not written on this path either.
            if (!FMapCtrl || AGet(*FMapCtrl) == AOn)
                return;
            ASet(*FMapCtrl, AOn);
            Config->WriteBool(Global, option, AOn);
        });
        return action;
    };

    AMapMenu->addSeparator();
    command(AMapMenu, "CmdMapData", "Map &Data...",
            "The coastline data files of the map and the zoom levels they are shown at", nullptr,
            [this] { CmdMapDataExecute(); });
    hint("CmdMapNightShading", "Darken the night side of the globe (real or simulation time)");
    hint("CmdMapNightTerminator", "Show the dashed terminator line, where the sun is completely below the horizon");
    command(AMapMenu, "CmdMapNightTime", "Night Shading Date and Time...",
            "Draw the night shading and the terminator line for a date and time of your choice, or go back to the "
            "system time",
            nullptr, [] { ShowNotImplemented(S("Night Shading Date and Time")); });
    AMapMenu->addSeparator();
    mapSwitch(AMapMenu, "CmdMapNorthDown", "North Down",
              "Show the map with north down (south up), otherwise as the classic view", "NorthDown",
              [](TWorldMapGL& AMap) { return AMap.NorthDown(); },
              [](TWorldMapGL& AMap, bool AOn) { AMap.SetNorthDown(AOn); });
    mapSwitch(AMapMenu, "CmdMapFreeRotation", "Free Rotation",
              "Rotate the globe in any direction (the right mouse button rolls it)", "FreeRotation",
              [](TWorldMapGL& AMap) { return AMap.FreeRotation(); },
              [](TWorldMapGL& AMap, bool AOn) { AMap.SetFreeRotation(AOn); });

    AViewMenu->addSeparator();
    hint("CmdShowBookmarks", "Show the bookmarks: a small circle on the map for each of them");
    hint("CmdViewOSMTiles",
         "Show OpenStreetMap tiles as the surface when zoomed in far enough (downloaded when needed)");
    command(AViewMenu, "CmdViewBookmarks", "Bookmarks/Pins...",
            "The list of bookmarks: add, edit and delete them, load and save them", "Ctrl+Shift+B",
            [this] { CmdViewBookmarksExecute(); });
    command(AViewMenu, "CmdBookmarkAtCenter", "Add Bookmark at Map Center...", "Add a bookmark at the center of the map",
            nullptr, [this] {
                // The center is read when the command runs, not when the menu is built. The null
                // owner makes the main window the parent of the edit dialog.
                if (FMapCtrl)
                    NewBookmarkAt(FMapCtrl->MapCenter().Latitude, FMapCtrl->MapCenter().Longitude, nullptr);
            });
    // From a menu the pointer is on the menu, so the last position the map
    // saw is taken; from the keyboard the pointer's present one. The menu
    // item shows Ctrl+B, but the key goes to a shortcut of its own so that
    // the two ways can be told apart.
    QAction* pointer = command(AViewMenu, "CmdBookmarkAtPointer", "Add Bookmark at Mouse Pointer...",
                               "Add a bookmark where the mouse pointer is on the map (where it was last, when the "
                               "command comes from a menu)",
                               "Ctrl+B", [this] { NewBookmarkAtPointer(false); });
    // Keeps the key text in the menu but takes the key away from the rest of the window. With two
    // window-wide shortcuts on Ctrl+B, Qt would report the key as ambiguous and neither would be
    // activated.
    pointer->setShortcutContext(Qt::WidgetShortcut);
    // The default context is the whole window, so the key works wherever the focus is inside it.
    // The true passed below asks for the pointer's present position.
    auto* live = new QShortcut(QKeySequence(QStringLiteral("Ctrl+B")), this);
    live->setObjectName(QStringLiteral("ShortcutBookmarkAtPointer"));
    connect(live, &QShortcut::activated, this, [this] { NewBookmarkAtPointer(true); });
    command(AViewMenu, "CmdBookmarkAtLatLon", "Add Bookmark at Latitude/Longitude...",
            "Add a bookmark at a latitude and longitude that you type", nullptr, [this] { NewBookmarkDialog(this); });
    AViewMenu->addSeparator();
    // The Layers pane is a window still to come; the command is there so its
    // shortcut and the Layers button's menu have their item.
    QAction* layers = command(AViewMenu, "CmdViewLayers", "Layers",
                              "Show or hide the Layers pane: the layers of the map and their settings", "Ctrl+L",
                              [] { ShowNotImplemented(S("Layers")); });
    layers->setCheckable(true);
    // Triggering a checkable action checks it. This handler runs after the message and takes the
    // check mark off again, since no pane has been opened.
    connect(layers, &QAction::triggered, layers, [layers] { layers->setChecked(false); });
}

// Connects the map control and the bookmark store to the methods below. Both must exist by now:
// without the map nothing is wired, and without the store its changes do not reach the map. The
// callbacks capture this, so they must not be called after the window is gone.
void TFormMain::WireMapCommands()
{
    if (!FMapCtrl)
        return;
    FMapCtrl->OnBookmarkMoved = [this](TBaseWorldMapGL&, int AIndex, double ALat, double ALon) {
        MapBookmarkMoved(AIndex, ALat, ALon);
    };
    FMapCtrl->OnMeasureChanged = [this](TBaseWorldMapGL&) { MapMeasureChanged(); };
    FMapCtrl->OnNorthArrowClick = [this](TBaseWorldMapGL&) { MapNorthArrowClick(); };
    // Far off the globe the map reports a latitude beyond 90: the last
    // position is kept then.
    FMapCtrl->OnMapMouseMove = [this](TBaseWorldMapGL&, double ALat, double ALon) {
        if (std::abs(ALat) > 90 || std::abs(ALon) > 180)
            return;
        FPointerLL = MakeLatLon(ALat, ALon);
        // Nothing here clears the flag: once the pointer has been over the globe, its last
        // position stays usable for the menu command.
        FPointerValid = true;
    };
    // The way from the store to the map: BookmarksChanged sends the whole list on.
    if (FBookmarks)
        FBookmarks->OnChange = [this](TBookmarkStore&) { BookmarksChanged(); };
    AddChartTiles();
}

// The map has already changed its orientation when this is called; only the command and the option
// have to follow. setChecked fires the switch's handler, which finds the map in that state and
// returns early, so the option is written here.
void TFormMain::MapNorthArrowClick()
{
    QAction* action = Command(QStringLiteral("CmdMapNorthDown"));
    if (!FMapCtrl || !action || FMapCtrl->NorthDown() == action->isChecked())
        return;
    action->setChecked(FMapCtrl->NorthDown());
    Config->WriteBool(Global, QStringLiteral("NorthDown"), FMapCtrl->NorthDown());
}

// ---------------------------------------------------------------------------
// Coastline data sets

void TFormMain::RefreshDataSetLayers()
{
    if (!FLayerRegistry || !FMapDataSets)
        return;
    TLayer* coastlines = FLayerRegistry->Find(QStringLiteral("base.coastlines"));
    if (!coastlines)
        return;
    // Layer and data set are matched by position: set 0 has the key "data.1", set 1 has "data.2".
    // The rest of the method relies on both lists having the same order and length.
    const int count = FMapDataSets->Count();
    QList<TLayer*> layers = DataSetLayers(*FLayerRegistry);
    // The layers are made anew only when the number, a key or a title differs, so a change of
    // color or zoom keeps the layer objects. With three sets, removing the second leaves a count
    // of 2 against 3 layers, and all are rebuilt. The size is compared first because the loop
    // indexes the layers by the count of the sets.
    bool same = layers.size() == count;
    for (int i = 0; same && i < count; ++i)
        same = layers[i]->Key() == QStringLiteral("data.%1").arg(i + 1) &&
               layers[i]->Name() == FMapDataSets->Items(i)->Title();
    if (!same)
    {
        FLayerRegistry->RemoveLayersOfKind(lkDataSet);
        // The list still points to the layers just removed, so it must be emptied before the new
        // ones go in.
        layers.clear();
        for (int i = 0; i < count; ++i)
            layers << FLayerRegistry->AddSwitchPart(
                coastlines, lkDataSet, QStringLiteral("data.%1").arg(i + 1), FMapDataSets->Items(i)->Title(), ltLines,
                DataSetShownGetter(i), DataSetShownSetter(i),
                S("A coastline data set of Map > Map Data. The list is edited there: data files are added and "
                  "removed, and the zoom levels and the color of each are set."),
                S("The Shown check box of this data set in Map > Map Data..."));
    }
    // Runs for kept and new layers alike, as these values can change without a change of title.
    for (int i = 0; i < count; ++i)
    {
        const TMapDataSet& set = *FMapDataSets->Items(i);
        TLayer& layer = *layers[i];
        layer.SetDataOrigin(set.IsBuiltIn() ? ldoBuiltIn : ldoFile);
        layer.SetDefaultZoomRange(set.FromZoom, set.ToZoom, true,
                                  S("The zoom levels of a coastline data set are set in Map > Map Data..."));
        layer.SetColorNote(S("The color of a coastline data set is chosen in Map > Map Data...: its own color, or "
                             "the coastline colors of Options."));
        QStringList& details = layer.Details();
        // This is the layer's own list, by reference. Without clearing it, each refresh would add
        // the same lines once more.
        details.clear();
        details << QStringLiteral("Data=") + set.Describe()
                << QStringLiteral("Zoom levels=") + ZoomLevelText(set.FromZoom) + QStringLiteral(" to ") +
                       ZoomLevelText(set.ToZoom);
        // The node count is shown only for a set whose data have been loaded.
        if (set.Loaded)
            details << QStringLiteral("Nodes=") + FormatNumber(set.Nodes, QStringLiteral("0"), 0);
        if (set.UseColor)
            details << QStringLiteral("Color=its own color");
        const QString overlap = FMapDataSets->OverlapText(i);
        if (!overlap.isEmpty())
            details << QStringLiteral("Overlap=") + overlap;
        // Set on each pass, so the layer follows the set's present state and does not hold on to
        // an earlier problem.
        layer.SetProblem(set.Problem);
    }
}

// The index is captured, not the set, so each call looks at the set that is at that place now. The
// list may have become shorter before the layers are refreshed; an index past its end counts as
// not shown.
std::function<bool()> TFormMain::DataSetShownGetter(int AIndex)
{
    return [this, AIndex]() {
        return FMapDataSets && AIndex < FMapDataSets->Count() && FMapDataSets->Items(AIndex)->Enabled;
    };
}

// Leaves the range check to SetDataSetShown, which tests the index when the switch is used.
std::function<void(bool)> TFormMain::DataSetShownSetter(int AIndex)
{
    return [this, AIndex](bool AValue) { SetDataSetShown(AIndex, AValue); };
}

void TFormMain::SetDataSetShown(int AIndex, bool AValue)
{
    if (!FMapDataSets || AIndex < 0 || AIndex >= FMapDataSets->Count())
        return;
    TMapDataSet& set = *FMapDataSets->Items(AIndex);
    // Without a change there is nothing to save, and the coastlines need not be loaded again.
    if (set.Enabled == AValue)
        return;
    set.Enabled = AValue;
    // The warning is queued, so the layer's switch returns to its caller without a message box
    // open in the middle of it.
    ApplyMapDataSets(true);
}

void TFormMain::ApplyMapDataSets(bool AQueued)
{
    if (!FMapDataSets)
        return;
    // Saved before the test for the map and before loading, so the choice is kept when there is no
    // map yet or when loading gives a warning.
    FMapDataSets->SaveToConfig();
    if (!FMapCtrl)
        return;
    QString warning;
    {
        // Lives only to the end of this block, so the wait cursor is gone before a message box
        // opens.
        TWaitCursor wait;
        FMapCtrl->update();
        warning = LoadCoastSets();
        FMapCtrl->update();
    }
    if (warning.isEmpty())
        return;
    if (AQueued)
        QueueMessageBox(QMessageBox::Warning, warning);
    else
        MessageBox(this, QMessageBox::Warning, windowTitle(), warning, QMessageBox::Ok);
}

// ---------------------------------------------------------------------------
// Bookmarks

void TFormMain::ShowBookmarksOn()
{
    if (FShowBookmarks)
        return;
    // The command's switch sets the flag and the map control's.
    if (QAction* action = Command(QStringLiteral("CmdShowBookmarks")))
        action->setChecked(true);
    // Set here as well, because the switch may do nothing: the command may not be found, or it may
    // already be checked, and then setChecked sends no signal.
    FShowBookmarks = true;
    if (FMapCtrl)
        FMapCtrl->SetShowBookmarks(true);
}

// Sends the user's and the temporary bookmarks as one list. The index that the map later reports
// for a moved bookmark is a place in this list, the user's entries coming first.
void TFormMain::BookmarksChanged()
{
    if (FMapCtrl && FBookmarks)
        FMapCtrl->SetBookmarks(FBookmarks->All());
}

// The measurement's points go into the store as its temporary bookmarks, beside the user's own.
void TFormMain::MapMeasureChanged()
{
    if (FMapCtrl && FBookmarks)
        FBookmarks->SetTemporary(FMapCtrl->MeasureBookmarks());
}

void TFormMain::MapBookmarkMoved(int AIndex, double ALat, double ALon)
{
    // Only the user's bookmarks move: the temporary ones are the measurement's
    // points, which the measurement itself owns.
    if (!FBookmarks || AIndex < 0 || AIndex >= FBookmarks->UserCount())
        return;
    // A copy is changed and handed back through Replace, so the store takes part in the change.
    // The name and the other fields stay as they were. With three user bookmarks and two temporary
    // ones, indexes 0 to 2 get here and 3 and 4 do not.
    TBookmark bookmark = FBookmarks->GetItem(AIndex);
    bookmark.Lat = ALat;
    bookmark.Lon = ALon;
    FBookmarks->Replace(AIndex, bookmark);
}

// The bookmark list is a window still to come.
void TFormMain::CmdViewBookmarksExecute()
{
    ShowNotImplemented(S("Bookmarks/Pins"));
}

void TFormMain::BookmarkCenterMap(double ALat, double ALon)
{
    if (FMapCtrl)
        FMapCtrl->SetCenterAt(ALat, ALon);
}

// The way that all the "Add Bookmark" commands end in: make a bookmark, let the user edit it, then
// add it. Without a store nothing is asked.
void TFormMain::NewBookmarkAt(double ALat, double ALon, QWidget* AOwner)
{
    if (!FBookmarks)
        return;
    // The name is chosen against the whole list, temporary bookmarks included.
    TBookmark bookmark = MakeBookmark(NextBookmarkName(FBookmarks->All()), ALat, ALon, QString());
    QWidget* owner = AOwner ? AOwner : this;
    // Without an edit function the comma expression shows the message and then gives false, so
    // nothing is added.
    const bool ok = BookmarkEditFunc() ? BookmarkEditFunc()(owner, bookmark, QStringLiteral("New Bookmark"))
                                       : (ShowNotImplemented(QStringLiteral("New Bookmark")), false);
    if (!ok)
        return;
    FBookmarks->Add(bookmark);
    // Only after the bookmark was accepted: a new one must be visible even when bookmarks were
    // switched off, while cancelling leaves the switch alone.
    ShowBookmarksOn();
}

void TFormMain::NewBookmarkDialog(QWidget* AOwner)
{
    // The map's center is the position the dialog starts with; without a map there is none, and no
    // dialog opens.
    if (FMapCtrl)
        NewBookmarkAt(FMapCtrl->MapCenter().Latitude, FMapCtrl->MapCenter().Longitude, AOwner);
}

// With ALive the pointer is looked up now; otherwise the position from the last mouse move is
// taken. If the live lookup fails, the method falls back to that last position too.
void TFormMain::NewBookmarkAtPointer(bool ALive)
{
    if (ALive && FMapCtrl)
    {
        const QPoint screen = QCursor::pos();
        QWidget* under = QApplication::widgetAt(screen);
        // Tests the widget really under the pointer, so a window lying over the map does not count
        // as the map. Children of the map control do.
        if (under && (under == FMapCtrl || FMapCtrl->isAncestorOf(under)))
        {
            const QPointF client = FMapCtrl->mapFromGlobal(QPointF(screen));
            double lat = 0;
            double lon = 0;
            // Fails when the point is not on the globe; the remembered position is then left
            // untouched.
            if (FMapCtrl->ClientToLatLon(client.x(), client.y(), lat, lon))
            {
                FPointerLL = MakeLatLon(lat, lon);
                FPointerValid = true;
            }
        }
    }
    if (FPointerValid)
        NewBookmarkAt(FPointerLL.Latitude, FPointerLL.Longitude, nullptr);
    else
        MessageBox(this, QMessageBox::Information, windowTitle(),
                   S("Point the mouse at the globe first, or use Add Bookmark at Map Center."), QMessageBox::Ok);
}

// ---------------------------------------------------------------------------
// Chart tiles and the Layers button

void TFormMain::AddChartTiles()
{
    // Wiring the map a second time must not add the charts twice.
    if (!FMapCtrl || !FMapCtrl->TileLayers().empty())
        return;
    const QString folder = UserDataFolder() + QStringLiteral("ChartTiles/");
    // Only %1 is filled in here, with the name of the service. The parts in braces stay in the
    // template for the tile's level, row and column.
    const QString address = QStringLiteral("https://") + ChartTileHost() + QStringLiteral("/tiles/") +
                            ChartTileAccount() + QStringLiteral("/arcgis/rest/services/%1/MapServer/tile/{z}/{y}/{x}");
    // Captures by reference, as it is called only within this method. The two functions it stores
    // in the layer live longer and therefore hold the key by value.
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
        // Finds the chart's layer in the registry at each call, so no pointer to it can go stale.
        // A chart without a registry layer is not drawn.
        layer->Drawn = [this, AKey]() {
            const TLayer* chart = FLayerRegistry ? FLayerRegistry->Find(AKey) : nullptr;
            return chart && chart->Drawn(FLayerRegistry->CurrentZoomLevel());
        };
        // Read from the configuration at each call, so a new opacity needs no new tile layer.
        layer->OpacityOf = [AKey]() { return ChartOpacity(AKey); };
        // The map control owns the layer from here on.
        FMapCtrl->TileLayers().push_back(std::move(layer));
    };
    // The last two numbers are the lowest and highest tile level. At level 9 the sectional chart
    // (8 to 12) is in range and the terminal chart (10 to 12) is not yet.
    add(QStringLiteral("charts.sectional"), QStringLiteral("VFR_Sectional"), 8, 12);
    add(QStringLiteral("charts.terminal"), QStringLiteral("VFR_Terminal"), 10, 12);
    add(QStringLiteral("charts.ifrlow"), QStringLiteral("IFR_AreaLow"), 7, 12);
    add(QStringLiteral("charts.ifrhigh"), QStringLiteral("IFR_High"), 5, 9);
}

// Fills a menu that the caller supplies and owns, as the toolbar does for its Layers button. The
// existing CmdViewLayers action is handed along, so no second one is made for it.
void TFormMain::PopupLayersPopup(QMenu* AMenu)
{
    if (FLayerRegistry && AMenu)
        FLayerRegistry->FillPinnedMenu(AMenu, Command(QStringLiteral("CmdViewLayers")));
}
