// What lies under the pointer: the map's context menu over runways and
// airports of the aviation map data, the hover hint over bookmarks and the
// pilots of a network, and the web maps' addresses.
#include "MainWindowTest.h"

#include "common/ModalWindow.h"

#include "app/UMainNetworks.h"
#include "app/UMainPicking.h"
#include "dialogs/FAirportProps.h"
#include "mapdata/UBookmarks.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "navdb/NavDataRecords.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"
#include "tools/common/GeneratedNetwork.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QLineF>
#include <QMenu>
#include <QTimer>
#include <QWheelEvent>

using namespace navdbtest;

namespace {

// KCCC: runway 09L with an ILS approach and no departures, its opposite end
// 27R, and a VOR.
void FillRunwayFixture(TNavData& ADb)
{
    ADb.AddAirport(Record("Airport", {{"ID", "KCCC"}, {"Name", "Alpha & Co"}, {"Lat", "40.0"}, {"Lon", "-75.0"}}));
    ADb.AddRunwayEnd(Record("Runway", {{"ID", "KCCC"},
                                       {"RwyNo", "9"},
                                       {"RwyOrd", "L"},
                                       {"Lat", "40.0"},
                                       {"Lon", "-75.05"},
                                       {"TrueHeading", "90"},
                                       {"Len", "8000"}}),
                     false);
    ADb.AddRunwayEnd(Record("Runway", {{"ID", "KCCC"},
                                       {"RwyNo", "27"},
                                       {"RwyOrd", "R"},
                                       {"Lat", "40.0"},
                                       {"Lon", "-74.95"},
                                       {"TrueHeading", "270"},
                                       {"Len", "8000"}}),
                     false);
    ADb.DB_VORs->GetNodeList()->Add(Record(
        "VOR", {{"ID", "CCC"}, {"Name", "CHARLIE"}, {"Freq", "114.20"}, {"Lat", "40.1"}, {"Lon", "-75.1"}}));
    ADb.Procedures().Add(ProcedureLeg("KCCC", pkApproach, "I09L", "", u'I', 10, "IF", "FAF9", 40.0, -75.3));
    ADb.Procedures().Add(ProcedureLeg("KCCC", pkApproach, "I09L", "", u'I', 20, "TF", "RW09L", 40.0, -75.05));
}

class PickingTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        const QString database = testsupport::TempFolder() + QStringLiteral("/picking.navdb.zip");
        {
            TNavData fixture;
            FillRunwayFixture(fixture);
            fixture.SaveDatabase(database);
        }
        WriteConfig(QStringLiteral("picking"), [&database](TConfig& AConfig) {
            AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), database);
        });
        Start(QStringLiteral("picking"));
        ASSERT_TRUE(Form->NavDataReady());
        ASSERT_NE(Form->Layers().MapDataLayers(), nullptr);
        ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
        ASSERT_GE(Form->Layers().MapDataLayers()->IndexOfFile(Form->Aviation().AviationFileName()), 0);
        for (const char* name : {"airports", "runways"})
            if (TLayer* layer = Form->Procedures().AviationLayer(QString::fromLatin1(name)))
                layer->SetVisible(true);
        // The hint follows the pointer from the start; the tests tick it
        // themselves, with a pointer of their own, so that wherever the real
        // pointer rests nothing is searched in between.
        ASSERT_TRUE(Form->Picking().HoverTimer()->isActive());
        Form->Picking().HoverTimer()->stop();
    }

    // Centres the map on the point, zoomed in, and gives its pixel.
    QPoint PixelOf(double ALat, double ALon, int AZoom = 60) const
    {
        TWorldMapGL* map = Form->MapCtrl();
        map->SetZoom(AZoom);
        map->SetMapCenter(TLatLon{ALat, ALon});
        Form->MapCtrl()->grabFramebuffer();
        double x = 0, y = 0;
        EXPECT_TRUE(map->LatLonToClient(ALat, ALon, x, y));
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    }

    TMainPicking& Picking() const { return Form->Picking(); }

    // The pointer rests on the pixel for two ticks (it came to rest, then
    // it is searched), after a tick elsewhere so that the pixel is new.
    void RestPointerOn(const QPoint& APixel)
    {
        Pointer = APixel + QPoint(30, 0);
        Picking().PointerOnMap = [this](QPoint& AClientPt) {
            AClientPt = Pointer;
            return true;
        };
        Picking().HoverTimerTick();
        Pointer = APixel;
        Picking().HoverTimerTick();
        Picking().HoverTimerTick();
    }

    QPoint Pointer;
};

// Counts the times a window is hidden.
class THideCounter : public QObject
{
public:
    explicit THideCounter(QWidget* AWidget) { AWidget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        Count += AEvent->type() == QEvent::Hide ? 1 : 0;
        return false;
    }
};

QString Callsign(const INodePtr& APilot)
{
    return APilot ? APilot->GetAttr(u"Callsign") : QStringLiteral("none");
}

} // namespace

TEST_F(PickingTest, ARunwayEndOffersItsItemsAndOpensItsAirport)
{
    Picking().PopupMenuMapPopup(PixelOf(40.0, -75.05));
    ASSERT_NE(Picking().FPopupRunwayEnd, nullptr) << "no runway end under the pointer";
    EXPECT_EQ(RunwayDesignator(Picking().FPopupRunwayEnd), QStringLiteral("09L"));
    EXPECT_TRUE(Picking().FFlightPropsItem->isVisible());
    EXPECT_EQ(Picking().FFlightPropsItem->text(), QStringLiteral("Runway 09L Properties..."));
    EXPECT_TRUE(Picking().FApproachItem->isVisible());
    EXPECT_EQ(Picking().FApproachItem->text(), QStringLiteral("Show Approach Cone of 09L"));
    EXPECT_TRUE(Picking().FProcItem->isVisible());
    EXPECT_EQ(Picking().FProcItem->text(), QStringLiteral("Show Approach Procedures of 09L"));
    EXPECT_FALSE(Picking().FDepItem->isVisible()) << "no departure serves 09L";
    EXPECT_FALSE(Picking().FArrItem->isVisible());
    EXPECT_TRUE(Picking().FChartsItem->isVisible());
    EXPECT_EQ(Picking().FChartsItem->text(), QStringLiteral("Charts of KCCC..."));
    EXPECT_EQ(Picking().Nearest1->text(), QStringLiteral("Nearby Objects..."));

    // The approach cone's switch goes into the chosen list and back.
    Picking().FApproachItem->trigger();
    EXPECT_TRUE(AttrIsTrue(Picking().FPopupRunwayEnd, QStringLiteral("ILSVisible")));
    EXPECT_EQ(Data->ILSShown->GetNodeList()->GetCount(), 1);
    Picking().FProcItem->trigger();
    EXPECT_EQ(Data->ProceduresShown->GetNodeList()->GetCount(), 1);
    Picking().PopupMenuMapPopup(PixelOf(40.0, -75.05));
    EXPECT_TRUE(Picking().FApproachItem->isChecked());
    EXPECT_TRUE(Picking().FProcItem->isChecked());

    Picking().FFlightPropsItem->trigger();
    const INodePtr airport = NavData->FindAirport(QStringLiteral("KCCC"));
    auto* window = dynamic_cast<TFormAirportProps*>(Form->Records().FPropertyWindows.value(airport.get()).data());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->close();
    Close();
}

TEST_F(PickingTest, OffTheGlobeNothingIsOfferedAndWebMapsDoNothing)
{
    QStringList opened;
    Picking().OpenAddress = [&opened](const QString& AAddress) {
        opened << AAddress;
        return true;
    };
    Form->MapCtrl()->SetZoom(0);
    Picking().PopupMenuMapPopup(QPoint(1, 1));
    EXPECT_FALSE(Picking().FPopupLLValid);
    EXPECT_FALSE(Picking().FFlightPropsItem->isVisible());
    EXPECT_FALSE(Picking().FFillItem->isVisible());
    EXPECT_EQ(Picking().Nearest1->text(), QStringLiteral("Properties..."));
    Picking().CmdShowInGoogleMapsExecute();
    Picking().CmdShowInOpenStreetMapsExecute();
    Boxes.clear();
    Picking().CmdLookupNearestExecute();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(Boxes.isEmpty());

    // On the globe the addresses carry the place with a point.
    Picking().PopupMenuMapPopup(PixelOf(40.0, -75.0, 0));
    ASSERT_TRUE(Picking().FPopupLLValid);
    Picking().CmdShowInOpenStreetMapsExecute();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("https://www.openstreetmap.org/#map=4/40.0000/-75.0000")))
        << opened[0].toStdString();
    Close();
}

TEST_F(PickingTest, NearbyObjectsListTheAirportOrSayNone)
{
    Boxes.clear();
    Picking().PopupMenuMapPopup(PixelOf(10.0, 10.0, 60));
    ASSERT_TRUE(Picking().FPopupLLValid);
    Picking().CmdLookupNearestExecute();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(QStringLiteral("No objects within "))) << Boxes[0].toStdString();
    EXPECT_TRUE(Boxes[0].endsWith(QStringLiteral("NM")));
    EXPECT_FALSE(Boxes[0].endsWith(QStringLiteral(" NM")));
    Close();
}

TEST_F(PickingTest, TheHoverHintShowsABookmarkAndStaysOnTheScreen)
{
    TBookmarkStore* store = Form->MapCommands().Bookmarks();
    store->Clear();
    store->Add(MakeBookmark(QStringLiteral("Home"), 10.0, 10.0, QString()));
    const QPoint at = PixelOf(10.0, 10.0, 60);
    Picking().PointerOnMap = [this](QPoint& AClientPt) {
        AClientPt = Pointer;
        return true;
    };
    EXPECT_EQ(Picking().PopupBookmarkAt(at), 0);
    Pointer = at + QPoint(30, 0);
    Picking().HoverTimerTick();
    Pointer = at;
    Picking().HoverTimerTick(); // the pointer comes to rest
    EXPECT_FALSE(Picking().HoverHint()->isVisible());
    Picking().HoverTimerTick(); // and rested one tick: searched
    EXPECT_EQ(Picking().FHoverBookmark, 0);
    EXPECT_TRUE(Picking().HoverHint()->isVisible());
    EXPECT_TRUE(Picking().HoverHint()->text().startsWith(QStringLiteral("Home")));

    // A hint asked for at the screen's corner is moved onto it.
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen->availableGeometry();
    Picking().ShowHoverText(QStringLiteral("a hint\nof two lines"), work.bottomRight());
    const QRect hint = Picking().HoverHint()->geometry();
    EXPECT_LE(hint.right(), work.right());
    EXPECT_LE(hint.bottom(), work.bottom() - 14 + 1);

    // The layers reloaded: the feature indexes are gone with the hint.
    Form->Layers().ReloadLayersOfKind(lfkMapData);
    EXPECT_FALSE(Picking().HoverHint()->isVisible());
    EXPECT_EQ(Picking().FHoverBookmark, -1);

    // "HoverPixels" 0: no radius, no hint, no bookmark under a click.
    Config->WriteInt(QStringLiteral("Global"), QStringLiteral("HoverPixels"), 0);
    EXPECT_EQ(Picking().PopupBookmarkAt(at), -1);
    RestPointerOn(at);
    EXPECT_FALSE(Picking().HoverHint()->isVisible());
    Close();
}

TEST_F(PickingTest, PilotsAnswerHoverAndTheMenuTheLaterOfTwoAndABookmarkBeforeThem)
{
    using generatednetwork::PilotLine;
    // Two pilots at one place, the later drawn over the earlier, and one a
    // degree north (far beyond the pilots' 12 pixels at this zoom).
    const QString file = WriteTestFile(
        QStringLiteral("Pilots.txt"),
        generatednetwork::NetworkText({PilotLine(QStringLiteral("FIRST1"), 10.0, 20.0, 300, 90),
                                       PilotLine(QStringLiteral("LATER2"), 10.0, 20.0, 300, 90),
                                       PilotLine(QStringLiteral("NORTH3"), 11.0, 20.0, 300, 90)}));
    Form->Networks().OpenNetworkFiles({file});
    ASSERT_NE(Form->Networks().CurrATCNet(), nullptr);
    const QPoint at = PixelOf(10.0, 20.0, 60);
    ASSERT_TRUE(Form->Networks().PilotPointsDrawn());

    EXPECT_EQ(Callsign(Picking().NetworkPilotAt(at)), QStringLiteral("LATER2"));
    RestPointerOn(at);
    EXPECT_EQ(Callsign(Picking().FHoverNode), QStringLiteral("LATER2"));
    EXPECT_TRUE(Picking().HoverHint()->isVisible());
    EXPECT_TRUE(Picking().HoverHint()->text().startsWith(QStringLiteral("LATER2")))
        << Picking().HoverHint()->text().toStdString();
    Picking().PopupMenuMapPopup(at);
    EXPECT_EQ(Callsign(Picking().FPopupPilot), QStringLiteral("LATER2"));
    EXPECT_TRUE(Picking().FFlightPropsItem->isVisible());
    EXPECT_EQ(Picking().Nearest1->text(), QStringLiteral("Nearby Objects..."));
    EXPECT_FALSE(Picking().HoverHint()->isVisible()) << "the menu hides the hint";

    // The map does not draw the network's data: no pilot is picked.
    QAction* show = Form->Command(QStringLiteral("CmdShowNetworkData"));
    show->setChecked(false);
    EXPECT_EQ(Picking().NetworkPilotAt(at), nullptr);
    RestPointerOn(at);
    EXPECT_EQ(Picking().FHoverNode, nullptr) << "the hint is of the country under the pointer, if any";
    show->setChecked(true);

    // A bookmark at the same place comes first, in the hint and in the menu.
    TBookmarkStore* store = Form->MapCommands().Bookmarks();
    store->Clear();
    store->Add(MakeBookmark(QStringLiteral("Home"), 10.0, 20.0, QString()));
    RestPointerOn(at);
    EXPECT_EQ(Picking().FHoverBookmark, 0);
    EXPECT_EQ(Picking().FHoverNode, nullptr);
    EXPECT_TRUE(Picking().HoverHint()->text().startsWith(QStringLiteral("Home")));
    Picking().PopupMenuMapPopup(at);
    EXPECT_EQ(Picking().FPopupBookmark, 0);
    EXPECT_EQ(Picking().FPopupPilot, nullptr);

    // "HoverPixels" 0: no hint at all, neither of the bookmark nor of a pilot.
    Config->WriteInt(QStringLiteral("Global"), QStringLiteral("HoverPixels"), 0);
    RestPointerOn(at);
    EXPECT_FALSE(Picking().HoverHint()->isVisible());
    EXPECT_EQ(Picking().FHoverBookmark, -1);
    EXPECT_EQ(Picking().FHoverNode, nullptr);
    Close();
}

TEST(WebMaps, TheZoomIsRoundedHalvesToEven)
{
    EXPECT_EQ(WebMapZoom(10), 7);
    EXPECT_EQ(WebMapZoom(0), 4);
    EXPECT_EQ(GoogleMapsAddress(TLatLon{47.5, 8.25}, 7), QStringLiteral("https://www.google.com/maps/place/@47.5000,8.2500,7z"));
}

TEST_F(PickingTest, TheHintAndThePointersPositionFollowTheMapUnderAStillPointer)
{
    TBookmarkStore* store = Form->MapCommands().Bookmarks();
    store->Clear();
    store->Add(MakeBookmark(QStringLiteral("Home"), 10.0, 10.0, QString()));
    TWorldMapGL* map = Form->MapCtrl();
    // The bookmark 100 pixels right of the map's centre, where a zoom moves it.
    const auto place = [this, map] {
        const QPoint centre = PixelOf(10.0, 10.0, 60);
        TLatLon left;
        EXPECT_TRUE(map->ClientToLatLon(centre.x() - 100, centre.y(), left.Latitude, left.Longitude));
        map->SetMapCenter(left);
        map->grabFramebuffer();
        double x = 0, y = 0;
        EXPECT_TRUE(map->LatLonToClient(10.0, 10.0, x, y));
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    };
    const QPoint at = place();
    // The real pointer rests there too, for the status bar's position.
    QCursor::setPos(map->mapToGlobal(at));
    QTest::qWait(50);
    struct TCase
    {
        const char* Name;
        std::function<void()> MoveMap;
    };
    const TCase cases[] = {
        {"key pan", [map] { QTest::keyClick(map, Qt::Key_Left); }},
        {"wheel step", [map, at] {
             QWheelEvent wheel(QPointF(at), QPointF(map->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(map, &wheel);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(place(), at);
        RestPointerOn(at);
        ASSERT_TRUE(Picking().HoverHint()->isVisible());
        const QString hint = Picking().HoverHint()->text();
        const QString position = Form->View().Panel(0)->text();
        c.MoveMap();
        map->grabFramebuffer();
        double x = 0, y = 0;
        const bool shown = map->LatLonToClient(10.0, 10.0, x, y);
        ASSERT_TRUE(!shown || std::abs(x - at.x()) > 4 || std::abs(y - at.y()) > 4) << "the map did not move";
        Picking().HoverTimerTick();
        // The bookmark is no longer under the pointer: its hint goes (what
        // lies there now, a country, may show its own at once).
        EXPECT_FALSE(Picking().HoverHint()->isVisible() && Picking().HoverHint()->text() == hint);
        EXPECT_EQ(Picking().FHoverBookmark, -1);
        if (QApplication::widgetAt(QCursor::pos()) == map) {
            EXPECT_NE(Form->View().Panel(0)->text(), position) << "the position is of the place under the pointer";
        }
        // The map back: the hint is searched again and shown.
        ASSERT_EQ(place(), at);
        Picking().HoverTimerTick();
        Picking().HoverTimerTick();
        EXPECT_TRUE(Picking().HoverHint()->isVisible());
    }
    Close();
}

// The globe turning under a pointer that rests (Map > Animation): what passes
// under the pointer gets its hint while the map turns, the pointer having
// rested on its pixel for a tick.
TEST_F(PickingTest, APointerRestingWhileTheGlobeTurnsGetsTheHintOfWhatPassesUnderIt)
{
    TBookmarkStore* store = Form->MapCommands().Bookmarks();
    store->Clear();
    store->Add(MakeBookmark(QStringLiteral("Home"), 10.0, 10.0, QString()));
    TWorldMapGL* map = Form->MapCtrl();
    PixelOf(10.0, 10.0, 60);
    const auto bookmarkAt = [map] {
        map->grabFramebuffer();
        double x = 0, y = 0;
        EXPECT_TRUE(map->LatLonToClient(10.0, 10.0, x, y));
        return QPointF(x, y);
    };
    Form->Command(QStringLiteral("CmdMapAnimate"))->trigger();
    ASSERT_TRUE(Form->Animation().AnimationRunning());
    // The test turns the globe tick by tick itself.
    QTimer* animation = Form->findChild<QTimer*>(QStringLiteral("TimerAnimation"));
    ASSERT_NE(animation, nullptr);
    animation->stop();
    // A slow turn ([Global] AnimationSpeedLon), of about 1.5 pixels a tick,
    // and enough ticks between two hover ticks to move the map by about 6
    // pixels: more than the 4 in which a shown hint stays, less than the 8
    // of the hints' reach.
    const QPointF start = bookmarkAt();
    Form->Animation().TimerAnimationTimer();
    const double fast = QLineF(start, bookmarkAt()).length();
    ASSERT_GT(fast, 0.05) << "the globe turns";
    Config->WriteFloat(QStringLiteral("Global"), QStringLiteral("AnimationSpeedLon"),
                       Form->Animation().AnimateSpeedLon() * 1.5 / fast);
    Form->Animation().ReadAnimationSpeed();
    PixelOf(10.0, 10.0, 60);
    const QPointF again = bookmarkAt();
    Form->Animation().TimerAnimationTimer();
    const double perTick = QLineF(again, bookmarkAt()).length();
    ASSERT_NEAR(perTick, 1.5, 0.5);
    const int ticks = int(std::ceil(6 / perTick));
    const auto turn = [&] {
        for (int i = 0; i < ticks; ++i)
            Form->Animation().TimerAnimationTimer();
        return bookmarkAt();
    };
    // The pointer rests where the bookmark comes by in five steps.
    const QPointF first = bookmarkAt(), second = turn();
    Pointer = (first + 5 * (second - first)).toPoint();
    Picking().PointerOnMap = [this](QPoint& AClientPt) {
        AClientPt = Pointer;
        return true;
    };
    THideCounter hides(Picking().HoverHint());
    int hinted = 0;
    bool before = false;
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        const QPointF bookmark = turn();
        const int hidden = hides.Count;
        Picking().HoverTimerTick();
        const bool hint = Picking().HoverHint()->isVisible() && Picking().FHoverBookmark == 0;
        const double distance = QLineF(bookmark, QPointF(Pointer)).length();
        if (distance <= 4)
            EXPECT_TRUE(hint) << "the bookmark under the pointer";
        if (distance > 10)
            EXPECT_FALSE(hint) << "the bookmark away from the pointer";
        if (hint && before)
            EXPECT_EQ(hides.Count, hidden) << "the hint stays up while the bookmark is under the pointer";
        hinted += hint;
        before = hint;
    }
    EXPECT_GE(hinted, 2) << "the hint while the bookmark passed under the pointer";
    Form->Animation().StopAnimation();
    Close();
}

TEST_F(PickingTest, NoHintUnderAModalWindow)
{
    TBookmarkStore* store = Form->MapCommands().Bookmarks();
    store->Clear();
    store->Add(MakeBookmark(QStringLiteral("Home"), 10.0, 10.0, QString()));
    const QPoint at = PixelOf(10.0, 10.0, 60);
    RestPointerOn(at);
    ASSERT_TRUE(Picking().HoverHint()->isVisible());
    bool hidden = false, searched = false;
    testsupport::WithModal([this] { Form->Command(QStringLiteral("CmdOptions"))->trigger(); },
                           [&](QWidget*) {
                               Picking().HoverTimerTick();
                               hidden = !Picking().HoverHint()->isVisible();
                               RestPointerOn(at);
                               searched = Picking().HoverHint()->isVisible();
                           });
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(searched);
    // Once the window is gone, the hint is back.
    RestPointerOn(at);
    EXPECT_TRUE(Picking().HoverHint()->isVisible());
    Close();
}
