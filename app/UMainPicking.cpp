// The main window's own items of the map's context menu, the hover hint and
// the hit tests both share. The items are made hidden; when the menu pops up,
// the ones that apply to what lies under the pointer are shown.
#include "UMainPicking.h"

#include "FMain.h"
#include "UMainLayers.h"
#include "UMainMapCommands.h"
#include "UMainProcedures.h"
#include "UMainRecords.h"

#include "dialogs/MMain.h"
#include "dialogs/UWebLinks.h"
#include "foundation/UConfig.h"
#include "foundation/UFormat.h"
#include "livedata/UOnlineNetworks.h"
#include "mapdata/UBookmarks.h"
#include "mapdata/ULayers.h"
#include "foundation/ULogger.h"
#include "mapdata/UMapDataLayerSet.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

// Finds what lies under a point of the map and offers it as a hover hint or through context menu
// items. Both ways turn a pixel tolerance into a distance with HoverRadiusNM and then look for a
// bookmark, a network pilot and a map feature, in that order. A timer drives the hint, and the
// FHover members remember what it shows and where. PopupMenuMapPopup stores its finds in the
// FPopup members as the menu opens, and the click handlers work from those rather than from the
// pointer, which has moved on by then. CreateMapContextItems has to run, with the map in place,
// before any menu can appear.
constexpr double KmPerNM = 1.852;

// Works without a configuration too: the default is then used.
int GlobalInt(const QString& AName, int ADefault)
{
    return Config ? Config->ReadInt(QStringLiteral("Global"), AName, ADefault, true) : ADefault;
}

// The feature's name with every "&" doubled, so that a menu shows it.
QString MenuText(const QString& AText)
{
    QString text = AText;
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

// Maps the map's zoom level linearly to the whole zoom steps of the web maps: level 10 gives 6.85,
// rounded to 7, and level 20 gives 10.2, rounded to 10.
int WebMapZoom(double AZoomLevel)
{
    return int(std::nearbyint(AZoomLevel * 0.335 + 3.5));
}

// Latitude comes first and the zoom last, with a "z": 48.85, 2.35 at zoom 7 ends in
// "@48.8500,2.3500,7z".
QString GoogleMapsAddress(const TLatLon& AAt, int AZoom)
{
    return QStringLiteral("https://www.google.com") +
           FormatInv(u"/maps/place/@%.4f,%.4f,%dz", {AAt.Latitude, AAt.Longitude, AZoom});
}

// Here the zoom comes first and slashes separate the parts: "#map=7/48.8500/2.3500".
QString OpenStreetMapAddress(const TLatLon& AAt, int AZoom)
{
    return QStringLiteral("https://www.openstreetmap.org") +
           FormatInv(u"/#map=%d/%.4f/%.4f", {AZoom, AAt.Latitude, AAt.Longitude});
}

TMainPicking::TMainPicking(TMainContext& AContext, TMainLayers& ALayers, TMainMapCommands& AMapCommands,
                           TMainRecords& ARecords, TMainProcedures& AProcedures)
    : FContext(AContext), FLayers(ALayers), FMapCommands(AMapCommands), FRecords(ARecords),
      FProcedures(AProcedures)
{
    // A label with the tool tip window flag instead of QToolTip, so that this class alone decides
    // when the hint appears, moves and goes.
    FHoverHint = new QLabel(FContext.Parent(), Qt::ToolTip);
    FHoverHint->setObjectName(QStringLiteral("HoverHint"));
    FHoverHint->setBackgroundRole(QPalette::ToolTipBase);
    FHoverHint->setForegroundRole(QPalette::ToolTipText);
    FHoverHint->setAutoFillBackground(true);
    FHoverHint->setMargin(3);
    FHoverHint->setWordWrap(true);
    FHoverHint->hide();
    // OpenAddress and PointerOnMap are replaceable functions; these are their defaults, and an
    // empty one is tolerated where they are used.
    OpenAddress = [](const QString& AAddress) { return OpenWebAddress(AAddress); };
    PointerOnMap = [this](QPoint& AClientPt) {
        TWorldMapGL* map = FContext.Map;
        // Comparing with widgetAt rejects a pointer over another window or a control that covers
        // the map. AClientPt is written only on success.
        if (!map || QApplication::widgetAt(QCursor::pos()) != map)
            return false;
        AClientPt = map->mapFromGlobal(QCursor::pos());
        return true;
    };
    // Lets the layers take the hint down. The function captures this, which is why the destructor
    // clears it.
    FLayers.HideHover = [this] { HideHover(); };
    // The timer is a child of the form and its handler captures this, so StopTimers has to be
    // called while this object still exists.
    FHoverTimer = new QTimer(&FContext.Form);
    FHoverTimer->setObjectName(QStringLiteral("FHoverTimer"));
    FHoverTimer->setInterval(250);
    QObject::connect(FHoverTimer, &QTimer::timeout, &FContext.Form, [this] {
        // Qt does not support exceptions leaving a slot, so a failed tick is logged and the next
        // one tries again.
        try {
            HoverTimerTick();
        } catch (const std::exception& e) {
            Log(QStringLiteral("The hover hint failed: ") + QString::fromUtf8(e.what()));
        }
    });
    FHoverTimer->start();
}

TMainPicking::~TMainPicking()
{
    FLayers.HideHover = nullptr;
}

void TMainPicking::StopTimers()
{
    FHoverTimer->stop();
}

// ---------------------------------------------------------------------------
// Hit tests

double TMainPicking::ZoomLevel() const
{
    return FContext.Registry ? FContext.Registry->CurrentZoomLevel() : 0.0;
}

// Returns the distance that APixels cover on the globe at the pointer, in nautical miles, and the
// place under the pointer in ACursorLL. The result is -1 when the pointer is off the globe. The
// same number of pixels covers more miles on a small scale map or near the globe's edge, so the
// tolerance stays constant on the screen.
double TMainPicking::HoverRadiusNM(const QPoint& AClientPt, int APixels, TLatLon& ACursorLL) const
{
    TWorldMapGL* map = FContext.Map;
    if (!map || !map->ClientToLatLon(AClientPt.x(), AClientPt.y(), ACursorLL.Latitude, ACursorLL.Longitude))
        return -1;
    TLatLon side;
    // Near the right edge of the globe the point beside the pointer falls outside it, so the left
    // side is tried before giving up.
    if (!map->ClientToLatLon(AClientPt.x() + APixels, AClientPt.y(), side.Latitude, side.Longitude) &&
        !map->ClientToLatLon(AClientPt.x() - APixels, AClientPt.y(), side.Latitude, side.Longitude))
        return -1;
    return SphereDistance(ACursorLL, side, EarthRadiusNM);
}

// Null unless pilots are drawn at the moment and a network is current, so a pilot that is not on
// the map cannot be picked. The tolerance has its own setting, 12 pixels by default against 8 for
// the rest.
INodePtr TMainPicking::NetworkPilotAt(const QPoint& AClientPt) const
{
    if (!PilotPointsDrawn || !PilotPointsDrawn() || !CurrentNetwork)
        return nullptr;
    TOnlineATCNetwork* net = CurrentNetwork();
    if (!net)
        return nullptr;
    TLatLon at;
    const double radius = HoverRadiusNM(AClientPt, GlobalInt(QStringLiteral("PilotPickPixels"), 12), at);
    return radius > 0 ? net->NearestPilot(at, radius) : nullptr;
}

bool TMainPicking::BookmarkHoverShown() const
{
    TWorldMapGL* map = FContext.Map;
    if (!FLayers.ShowBookmarks() || !map || map->Bookmarks().isEmpty())
        return false;
    TLayer* layer = FContext.Registry ? FContext.Registry->Find(QStringLiteral("base.bookmarks")) : nullptr;
    // When the registry does not know the layer, the bookmarks count as shown and the layers' own
    // switch decides alone.
    return !layer || layer->Drawn(ZoomLevel());
}

// Returns an index into the map's bookmarks, or -1. The radius is converted to kilometres: 5
// nautical miles become 9.26.
int TMainPicking::PopupBookmarkAt(const QPoint& AClientPt) const
{
    if (!BookmarkHoverShown())
        return -1;
    TLatLon at;
    const double radius = HoverRadiusNM(AClientPt, GlobalInt(QStringLiteral("HoverPixels"), 8), at);
    if (radius <= 0)
        return -1;
    return NearestBookmark(FContext.Map->Bookmarks(), at.Latitude, at.Longitude, radius * KmPerNM);
}

// R must be the distance of "HoverPixels" pixels, as both callers pass it, because the size of one
// pixel is derived from it.
bool TMainPicking::FeatureHit(const TLatLon& C, double R, int& ALayer, int& AFeature) const
{
    TMapDataLayerSet* set = FLayers.MapDataLayers();
    ALayer = AFeature = -1;
    if (!set || R <= 0)
        return false;
    // At least 1, since it divides the radius below: 4 nautical miles are 7.408 km, which at 8
    // pixels makes 0.926 km per pixel.
    const int pixels = std::max(1, GlobalInt(QStringLiteral("HoverPixels"), 8));
    const double radiusKm = R * KmPerNM;
    TMapDataParts near;
    // Symbols and lines are tried before fills. In one search, an area under the pointer could win
    // over the symbol or border drawn on top of it.
    near.Include(mdpSymbols);
    near.Include(mdpLines);
    if (set->FeatureAt(C.Latitude, C.Longitude, radiusKm, radiusKm / pixels, ZoomLevel(), near, ALayer, AFeature))
        return true;
    TMapDataParts fills;
    fills.Include(mdpFills);
    return set->FeatureAt(C.Latitude, C.Longitude, radiusKm, 0, ZoomLevel(), fills, ALayer, AFeature);
}

// The same search as the hover hint's, starting from a client point. Both indexes are -1 when the
// map or its layers are not there.
bool TMainPicking::MapFeatureAtClient(const QPoint& AClientPt, int& ALayer, int& AFeature) const
{
    ALayer = AFeature = -1;
    if (!FContext.Map || !FLayers.MapDataLayers())
        return false;
    TLatLon at;
    const double radius = HoverRadiusNM(AClientPt, GlobalInt(QStringLiteral("HoverPixels"), 8), at);
    return radius > 0 && FeatureHit(at, radius, ALayer, AFeature);
}

// A feature is an airport only if its layer is the one the procedures name for airports; its "id"
// then leads to the database node. A feature of another layer gives null.
INodePtr TMainPicking::AirportAtFeature(int ALayer, int AFeature) const
{
    TMapDataLayerSet* set = FLayers.MapDataLayers();
    const QString key = FProcedures.AviationLevelKey(QStringLiteral("airports"));
    if (key.isEmpty() || !set || ALayer < 0 || AFeature < 0 || !NavData)
        return nullptr;
    if (set->LayerKey(ALayer).compare(key, Qt::CaseInsensitive) != 0)
        return nullptr;
    return NavData->FindAirport(set->FeatureValue(ALayer, AFeature, QStringLiteral("id")));
}

INodePtr TMainPicking::RunwayEndAtFeature(int ALayer, int AFeature, INodePtr& AAirport) const
{
    AAirport = nullptr;
    TMapDataLayerSet* set = FLayers.MapDataLayers();
    const QString key = FProcedures.AviationLevelKey(QStringLiteral("runways"));
    if (key.isEmpty() || !set || ALayer < 0 || AFeature < 0 || !NavData)
        return nullptr;
    if (set->LayerKey(ALayer).compare(key, Qt::CaseInsensitive) != 0)
        return nullptr;
    // A displaced threshold, or a runway end drawn without symbol, is no end.
    if (set->FeatureValue(ALayer, AFeature, QStringLiteral("part")) == u"displaced" ||
        set->FeatureValue(ALayer, AFeature, QStringLiteral("symbol")) == u"none")
        return nullptr;
    // The airport is handed back even when no end matches the name below, so the menu can still
    // offer its charts.
    AAirport = NavData->FindAirport(set->FeatureValue(ALayer, AFeature, QStringLiteral("parent")));
    const QString name = set->FeatureValue(ALayer, AFeature, QStringLiteral("name"));
    if (!AAirport || name.isEmpty())
        return nullptr;
    INodeCollectionPtr children = AAirport->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i) {
        INodePtr child = children->GetItem(i);
        if (child->GetNodeName().compare(u"Runway", Qt::CaseInsensitive) == 0 &&
            RunwayDesignator(child).compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// The hover hint

void TMainPicking::HideHover()
{
    // The timer comes here at each tick while the pointer is off the map, so nothing is done when
    // no hint is recorded.
    if (!FHoverNode && FHoverFeature < 0 && FHoverBookmark < 0)
        return;
    FHoverNode = nullptr;
    FHoverFeature = FHoverBookmark = -1;
    FHoverHint->hide();
}

// One step of the hint: check that the pointer is on the map, keep or drop the hint that is up,
// wait for the pointer to rest, then search once for that place. FHoverPt and FHoverLL hold the
// pixel and the place last considered, and FHoverSearched tells that the search there is done.
void TMainPicking::HoverTimerTick()
{
    TWorldMapGL* map = FContext.Map;
    // The database belongs to the loader until it is ready.
    if (!map || !NavData || !FContext.Form.NavDataReady())
        return;
    QPoint p;
    // A modal window takes the input: the map under it shows no hint.
    const bool onMap = FContext.Form.isEnabled() && !QApplication::activeModalWidget() &&
                       QApplication::mouseButtons() == Qt::NoButton && PointerOnMap && PointerOnMap(p);
    TLatLon c;
    const double r = onMap ? HoverRadiusNM(p, GlobalInt(QStringLiteral("HoverPixels"), 8), c) : -1;
    // r is the distance of 8 pixels: the place under the pointer has moved
    // by more than 4 pixels (the pointer, or the map under it).
    const bool placeMoved = r > 0 && SphereDistance(c, FHoverLL, EarthRadiusNM) > r / 2;
    if (r <= 0) {
        HideHover();
        // Coming back to the same pixel later must search again.
        FHoverSearched = false;
        return;
    }
    if (FHoverNode) {
        TLatLon at;
        // The hint stays as long as the pilot is within the radius it was picked with. With the
        // smaller hover radius, a pilot found 10 pixels away would lose its hint at the next tick.
        const double keep = FHoverNode->GetNodeName().compare(u"Pilot", Qt::CaseInsensitive) == 0
                                ? HoverRadiusNM(p, GlobalInt(QStringLiteral("PilotPickPixels"), 12), at)
                                : r;
        if (SphereDistance(GetNodeLatLon(FHoverNode), c, EarthRadiusNM) <= keep)
            return;
        HideHover();
    } else if (FHoverFeature >= 0 || FHoverBookmark >= 0) {
        // A tolerance of 4 pixels each way keeps the hint steady under a trembling hand. It is
        // measured from where the hint appeared, as FHoverPt is not updated here, so slow drifting
        // does not carry the hint along.
        if (std::abs(p.x() - FHoverPt.x()) <= 4 && std::abs(p.y() - FHoverPt.y()) <= 4 && !placeMoved)
            return;
        // Under a pointer at rest the hint gives way to what the search
        // below finds there now.
        if (p != FHoverPt)
            HideHover();
    }
    // The search waits until the pointer has rested on one pixel for a tick.
    if (p != FHoverPt) {
        // This tick only notes the new pixel and the next one searches, so at 250 ms per tick a
        // hint comes roughly 250 to 500 ms after the pointer stops.
        FHoverPt = p;
        FHoverLL = c;
        FHoverSearched = false;
        return;
    }
    // The map moved under the resting pointer (it turns, or was panned):
    // what lies there now is searched at once.
    if (placeMoved) {
        FHoverLL = c;
        FHoverSearched = false;
    }
    // One search for each resting place; without this a place with nothing to show would be
    // searched four times a second.
    if (FHoverSearched)
        return;
    FHoverSearched = true;
    // A hint still shown is of the place the map moved away from: the one
    // found takes its window, which so does not flicker at every tick of a
    // turning globe.
    FHoverFeature = FHoverBookmark = -1;
    // The window is hidden directly, because HideHover would return early now that the members
    // above are cleared.
    if (!ShowHoverAt(p, c, r))
        FHoverHint->hide();
}

// The first hit wins, and the Show methods record what is up. On false nothing has been changed,
// so taking down an older hint is left to the caller.
bool TMainPicking::ShowHoverAt(const QPoint& AClientPt, const TLatLon& AAt, double ARadiusNM)
{
    TWorldMapGL* map = FContext.Map;
    const QPoint screen = map->mapToGlobal(AClientPt);
    if (BookmarkHoverShown()) {
        const int bookmark = NearestBookmark(map->Bookmarks(), AAt.Latitude, AAt.Longitude, ARadiusNM * KmPerNM);
        if (bookmark >= 0) {
            ShowHoverBookmark(bookmark, screen);
            return true;
        }
    }
    if (INodePtr pilot = NetworkPilotAt(AClientPt)) {
        ShowHover(pilot, screen);
        return true;
    }
    int layer = -1, feature = -1;
    if (!FeatureHit(AAt, ARadiusNM, layer, feature))
        return false;
    ShowHoverMapFeature(layer, feature, screen);
    return true;
}

void TMainPicking::ShowHover(const INodePtr& ANode, const QPoint& AScreenPt)
{
    QString text = ANode->GetAttr(u"Callsign");
    const QString name = ANode->GetAttr(u"Name");
    if (!name.isEmpty())
        text += u'\n' + name;
    QString route = ANode->GetAttr(u"Aircraft") + QStringLiteral("  ") + ANode->GetAttr(u"DeptID");
    if (!ANode->GetAttr(u"DestID").isEmpty())
        route += QStringLiteral(" - ") + ANode->GetAttr(u"DestID");
    // The separating blanks are trimmed, so a pilot without aircraft and airports gets no empty
    // line.
    route = route.trimmed();
    if (!route.isEmpty())
        text += u'\n' + route;
    const QLocale locale = QLocale::system();
    // The numbers are read in the system's regional format; text that cannot be read counts as 0
    // and is shown as "0 ft" or "0 kt".
    const auto number = [&locale](const QString& AText) {
        bool ok = false;
        const double value = locale.toDouble(AText, &ok);
        return ok ? value : 0.0;
    };
    text += u'\n' + locale.toString(std::round(number(ANode->GetAttr(u"Alt"))), 'f', 0) + QStringLiteral(" ft   ") +
            locale.toString(std::round(number(ANode->GetAttr(u"Speed"))), 'f', 0) + QStringLiteral(" kt");
    FHoverNode = ANode;
    ShowHoverText(text, AScreenPt);
}

void TMainPicking::ShowHoverMapFeature(int ALayer, int AIndex, const QPoint& AScreenPt)
{
    TMapDataLayerSet* set = FLayers.MapDataLayers();
    if (!set)
        return;
    // The timer uses this index only as a sign that a feature's hint is up, so the layer need not
    // be remembered.
    FHoverFeature = AIndex;
    ShowHoverText(set->HoverText(ALayer, AIndex), AScreenPt);
}

void TMainPicking::ShowHoverBookmark(int AIndex, const QPoint& AScreenPt)
{
    FHoverBookmark = AIndex;
    ShowHoverText(BookmarkHint(FContext.Map->Bookmarks().at(AIndex)), AScreenPt);
}

void TMainPicking::ShowHoverText(const QString& AText, const QPoint& AScreenPt)
{
    QScreen* screen = QGuiApplication::screenAt(AScreenPt);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The available area leaves out task bars. The fixed size serves only when Qt reports no
    // screen at all.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QString text = AText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FHoverHint->setText(text);
    // The width limit must be set before adjustSize, which wraps the text to it: a third of the
    // work area, 640 of 1920, but at least 100.
    FHoverHint->setMaximumWidth(std::max(100, work.width() / 3));
    FHoverHint->adjustSize();
    QRect rect(AScreenPt + QPoint(14, 20), FHoverHint->size());
    // Too far right, the hint is pushed back by the excess: 80 pixels over the edge move it 80 to
    // the left. Too low, it goes above the pointer instead, since pushing it up could put it under
    // the pointer.
    if (rect.right() > work.right())
        rect.moveLeft(rect.left() - (rect.right() - work.right()));
    if (rect.bottom() > work.bottom())
        rect.moveBottom(AScreenPt.y() - 14);
    FHoverHint->move(rect.topLeft());
    FHoverHint->show();
}

// ---------------------------------------------------------------------------
// The context menu

QAction* TMainPicking::AddItem(const QString& ACaption, void (TMainPicking::*AClick)())
{
    auto* action = new QAction(ACaption, FPopupMenuMap);
    action->setVisible(false);
    if (AClick)
        QObject::connect(action, &QAction::triggered, &FContext.Form, [this, AClick] { (this->*AClick)(); });
    return action;
}

QAction* TMainPicking::AddSeparator()
{
    auto* action = new QAction(FPopupMenuMap);
    action->setSeparator(true);
    action->setVisible(false);
    return action;
}

// The map must exist when this is called. Items depending on the click start hidden, while the
// commands made here are visible in every menu.
void TMainPicking::CreateMapContextItems()
{
    if (!FPopupMenuMap)
        FPopupMenuMap = new QMenu(FContext.Parent());
    FPopupMenuMap->setObjectName(QStringLiteral("PopupMenuMap"));
    FContext.Map->SetPopupMenu(FPopupMenuMap);

    FFlightPropsItem = AddItem(QStringLiteral("Properties..."), &TMainPicking::FlightPropertiesClick);
    FFlightPropsSep = AddSeparator();
    FApproachItem = AddItem(QStringLiteral("Show Approach Cone"), &TMainPicking::ApproachItemClick);
    FChartsItem = AddItem(QStringLiteral("Charts..."), &TMainPicking::ChartsItemClick);
    FProcItem = AddItem(QStringLiteral("Show Approach Procedures"), &TMainPicking::ProcItemClick);
    FDepItem = AddItem(QStringLiteral("Show Departure Procedures"), &TMainPicking::DepItemClick);
    FArrItem = AddItem(QStringLiteral("Show Arrival Procedures"), &TMainPicking::ArrItemClick);
    for (QAction* item : {FApproachItem, FProcItem, FDepItem, FArrItem})
        item->setCheckable(true);
    // Above whatever the menu holds already.
    QAction* first = FPopupMenuMap->actions().value(0, nullptr);
    FPopupMenuMap->insertActions(first, {FFlightPropsItem, FApproachItem, FProcItem, FDepItem, FArrItem,
                                         FChartsItem, FFlightPropsSep});

    const auto command = [this](const char* AName, const QString& ACaption, void (TMainPicking::*AClick)()) {
        auto* action = new QAction(ACaption, FPopupMenuMap);
        action->setObjectName(QString::fromLatin1(AName));
        // These actions also go into the command table under their object name, unlike the items
        // made by AddItem.
        FContext.AddToTable(action);
        QObject::connect(action, &QAction::triggered, &FContext.Form, [this, AClick] { (this->*AClick)(); });
        FPopupMenuMap->addAction(action);
        return action;
    };
    Nearest1 = command("CmdLookupNearest", QStringLiteral("Properties..."), &TMainPicking::CmdLookupNearestExecute);
    FPopupMenuMap->addSeparator();
    command("CmdShowInGoogleMaps", QStringLiteral("Show in Google Maps"), &TMainPicking::CmdShowInGoogleMapsExecute);
    command("CmdShowInOpenStreetMaps", QStringLiteral("Show in Open Street Maps"),
            &TMainPicking::CmdShowInOpenStreetMapsExecute);
    // The bookmark command is made elsewhere and must be in the table by now to get its place in
    // this menu.
    if (QAction* bookmark = FContext.Command(QStringLiteral("CmdBookmarkAtPointer"))) {
        FPopupMenuMap->addSeparator();
        FPopupMenuMap->addAction(bookmark);
    }

    // No area is chosen until the menu first opens.
    FLayers.SetPopupFill(-1, -1);
    FFillSep = AddSeparator();
    FFillItem = AddItem(QStringLiteral("Fill..."), nullptr);
    QObject::connect(FFillItem, &QAction::triggered, &FContext.Form, [this] { FLayers.FillItemClick(); });
    FFillClearItem = AddItem(QStringLiteral("Clear the Fill"), nullptr);
    QObject::connect(FFillClearItem, &QAction::triggered, &FContext.Form, [this] { FLayers.FillClearItemClick(); });
    FPopupMenuMap->addActions({FFillSep, FFillItem, FFillClearItem});

    // aboutToShow comes before the menu is laid out, so captions and visibility set in the handler
    // count for this very opening.
    QObject::connect(FPopupMenuMap, &QMenu::aboutToShow, &FContext.Form, [this] {
        try {
            if (FContext.Map)
                PopupMenuMapPopup(FContext.Map->mapFromGlobal(QCursor::pos()));
        } catch (const std::exception& e) {
            Log(QStringLiteral("The map's context menu failed: ") + QString::fromUtf8(e.what()));
        }
    });
}

// Decides for one opening of the menu which items show, with what captions and checks, and stores
// the targets. Each stored target is set anew, since the handlers would otherwise act on what an
// earlier click had found.
void TMainPicking::PopupMenuMapPopup(const QPoint& AClientPt)
{
    HideHover();
    TWorldMapGL* map = FContext.Map;
    // The database belongs to the loader until it is ready.
    const bool ready = FContext.Form.NavDataReady() && NavData;
    // False when the click is beside the globe. The nearest search and the web maps then do
    // nothing.
    FPopupLLValid = map && map->ClientToLatLon(AClientPt.x(), AClientPt.y(), FPopupLL.Latitude, FPopupLL.Longitude);
    if (FPopupLLValid)
        FMapCommands.MapPointerMoved(FPopupLL.Latitude, FPopupLL.Longitude);

    // The fill of the area under the click.
    int fillLayer = -1, fill = -1;
    TMapDataLayerSet* set = FLayers.MapDataLayers();
    if (FPopupLLValid && set)
        set->FillableAreaAt(FPopupLL.Latitude, FPopupLL.Longitude, ZoomLevel(), fillLayer, fill);
    FLayers.SetPopupFill(fillLayer, fill);
    const bool hasFill = fillLayer >= 0 && fill >= 0;
    FFillSep->setVisible(hasFill);
    FFillItem->setVisible(hasFill);
    // Hidden first, then shown only if the layer has a fill store that holds a fill for this area.
    // The colour found is not used.
    FFillClearItem->setVisible(false);
    if (hasFill) {
        const QString name = MenuText(set->FeatureName(fillLayer, fill));
        FFillItem->setText(QStringLiteral("Fill ") + name + QStringLiteral("..."));
        FFillClearItem->setText(QStringLiteral("Clear the Fill of ") + name);
        TColor color;
        if (TCountryFillStore* store = set->FillStore(fillLayer))
            FFillClearItem->setVisible(store->Find(set->FeatureId(fillLayer, fill), color));
    }

    FPopupBookmark = PopupBookmarkAt(AClientPt);
    // At most one of bookmark, pilot and feature is kept, in the hint's order, so "Properties..."
    // means what the hint showed. Bookmarks do not depend on the navigation database and work
    // while it is still loading.
    FPopupPilot = FPopupBookmark < 0 && ready ? NetworkPilotAt(AClientPt) : nullptr;
    FPopupFeatureLayer = FPopupFeature = -1;
    if (FPopupBookmark < 0 && !FPopupPilot && MapFeatureAtClient(AClientPt, FPopupFeatureLayer, FPopupFeature) &&
        set->FeatureProperties(FPopupFeatureLayer, FPopupFeature).Name.isEmpty())
        FPopupFeatureLayer = FPopupFeature = -1;
    const bool hasFeature = FPopupFeatureLayer >= 0 && FPopupFeature >= 0;
    const bool props = FPopupBookmark >= 0 || FPopupPilot || hasFeature;
    FFlightPropsItem->setVisible(props);
    FFlightPropsSep->setVisible(props);

    FPopupRunwayEnd = FPopupAirport = nullptr;
    if (hasFeature && ready) {
        FPopupRunwayEnd = RunwayEndAtFeature(FPopupFeatureLayer, FPopupFeature, FPopupAirport);
        // A click on a runway has already yielded its airport; otherwise the feature may be an
        // airport itself.
        if (!FPopupAirport)
            FPopupAirport = AirportAtFeature(FPopupFeatureLayer, FPopupFeature);
    }
    FApproachItem->setVisible(bool(FPopupRunwayEnd));
    FChartsItem->setVisible(bool(FPopupAirport));
    if (FPopupAirport)
        FChartsItem->setText(QStringLiteral("Charts of ") + MenuText(FPopupAirport->GetAttr(u"ID")) +
                             QStringLiteral("..."));
    if (FPopupRunwayEnd) {
        const QString d = MenuText(RunwayDesignator(FPopupRunwayEnd));
        // The check marks are read from the runway end's attributes at each opening, so they also
        // follow switches made outside this menu.
        const auto on = [this](const char16_t* AAttr) { return AttrIsTrue(FPopupRunwayEnd, QString::fromUtf16(AAttr)); };
        FFlightPropsItem->setText(QStringLiteral("Runway ") + d + QStringLiteral(" Properties..."));
        FApproachItem->setText(QStringLiteral("Show Approach Cone of ") + d);
        FApproachItem->setChecked(on(u"ILSVisible"));
        const struct {
            QAction* Item;
            const char* Caption;
            const char16_t* Attr;
            TProcedureKind Kind;
        } kinds[] = {{FProcItem, "Show Approach Procedures of ", u"ProcVisible", pkApproach},
                     {FDepItem, "Show Departure Procedures of ", u"DepVisible", pkDeparture},
                     {FArrItem, "Show Arrival Procedures of ", u"ArrVisible", pkArrival}};
        for (const auto& kind : kinds) {
            kind.Item->setText(QString::fromLatin1(kind.Caption) + d);
            kind.Item->setChecked(on(kind.Attr));
            // A kind is offered only if the database has procedure legs of it for this runway end.
            kind.Item->setVisible(!RunwayProcedureLegs(*NavData, FPopupRunwayEnd, kind.Kind).empty());
        }
    } else {
        // The caption of a runway from an earlier opening must not remain.
        FFlightPropsItem->setText(QStringLiteral("Properties..."));
        for (QAction* item : {FProcItem, FDepItem, FArrItem})
            item->setVisible(false);
    }
    // With an item for the object itself, the nearest search takes another name, so that
    // "Properties..." does not appear twice.
    Nearest1->setText(props ? QStringLiteral("Nearby Objects...") : QStringLiteral("Properties..."));
}

// Tests the targets in the order in which the menu chose them. The runway end has to come before
// the plain feature, because a runway has its feature indexes set too.
void TMainPicking::FlightPropertiesClick()
{
    if (FPopupBookmark >= 0)
        FMapCommands.EditBookmark(FPopupBookmark);
    else if (FPopupPilot)
        FRecords.UMProperties(WPARAM(FPopupPilot.get()), 0);
    else if (FPopupRunwayEnd)
        FRecords.EditAirportProperties(FPopupAirport, FContext.Parent(), FPopupRunwayEnd);
    else if (FPopupFeatureLayer >= 0 && FLayers.MapDataLayers())
        FLayers.MapDataLayers()->ShowProperties(FPopupFeatureLayer, FPopupFeature);
}

// An open property window of the airport is repainted together with the map. The windows are found
// by the address of the airport's node, and a missing entry gives null.
void TMainPicking::RunwaySwitchClicked()
{
    if (FPopupAirport)
        if (auto* window = FRecords.FPropertyWindows.value(FPopupAirport.get()).data())
            window->update();
    if (FContext.Map)
        FContext.Map->update();
}

// Shared by the four switches: AToggle names the method of TData that flips the state. For
// procedures the chosen filters are refreshed before the repaint, so that the map is drawn with
// the new choice.
void TMainPicking::ToggleRunwayEnd(void (TData::*AToggle)(const INodePtr&), bool AProcedures)
{
    if (!FPopupRunwayEnd || !Data)
        return;
    (Data->*AToggle)(FPopupRunwayEnd);
    if (AProcedures)
        FProcedures.RefreshChosenFilters();
    RunwaySwitchClicked();
}

void TMainPicking::ApproachItemClick()
{
    ToggleRunwayEnd(&TData::ToggleILSShown, false);
}

void TMainPicking::ProcItemClick()
{
    ToggleRunwayEnd(&TData::ToggleProceduresShown, true);
}

void TMainPicking::DepItemClick()
{
    ToggleRunwayEnd(&TData::ToggleDeparturesShown, true);
}

void TMainPicking::ArrItemClick()
{
    ToggleRunwayEnd(&TData::ToggleArrivalsShown, true);
}

// The runway end is null when the airport itself was clicked.
void TMainPicking::ChartsItemClick()
{
    FRecords.ShowAirportCharts(FPopupAirport, FPopupRunwayEnd);
}

void TMainPicking::CmdLookupNearestExecute()
{
    TWorldMapGL* map = FContext.Map;
    if (!FPopupLLValid || !map || !FContext.Form.NavDataReady())
        return;
    const double cx = map->width() / 2.0, cy = map->height() / 2.0;
    const int pixels = GlobalInt(QStringLiteral("NearestPixels"), 30);
    TLatLon centre, below;
    // Remains 1 when the middle of the map shows no globe or no point below it can be found.
    double radius = 1;
    if (map->ClientToLatLon(cx, cy, centre.Latitude, centre.Longitude)) {
        // A globe smaller than the pixel distance: the distance to the globe's
        // edge below the centre stands in.
        int dy = pixels;
        while (dy > 0 && !map->ClientToLatLon(cx, cy + dy, below.Latitude, below.Longitude))
            --dy;
        if (dy > 0)
            radius = std::max(1.0, std::round(SphereDistance(centre, below, EarthRadiusNM)));
    }
    FRecords.GetMapNearest(FPopupLL, radius, CurrentNetwork ? CurrentNetwork() : nullptr);
}

// The place is that of the click, while the zoom is the map's current one.
void TMainPicking::CmdShowInGoogleMapsExecute()
{
    if (FPopupLLValid && FContext.Map && OpenAddress)
        OpenAddress(GoogleMapsAddress(FPopupLL, WebMapZoom(ZoomLevel())));
}

void TMainPicking::CmdShowInOpenStreetMapsExecute()
{
    if (FPopupLLValid && FContext.Map && OpenAddress)
        OpenAddress(OpenStreetMapAddress(FPopupLL, WebMapZoom(ZoomLevel())));
}
