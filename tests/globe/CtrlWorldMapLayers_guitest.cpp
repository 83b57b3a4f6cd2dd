// The layer records as the map control takes them: shared arrays, copied
// hidden sets, the label caches kept per layer, the display-list pool and
// the tile view of a frame.
#include "globe/CtrlWorldMapGL.h"

#include "MapWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

// Opens the control's caches and pool to the tests.
class TLayerMap : public TWorldMapGL
{
public:
    using TWorldMapGL::TWorldMapGL;
    using TBaseWorldMapGL::AllocTileList;
    using TBaseWorldMapGL::FreeTileList;
    using TBaseWorldMapGL::PrepareCircleLayers;
    std::vector<TLabelTileCache>& LabelTiles() { return FLabelTiles; }
    std::vector<TLineLabelCache>& LineLabels() { return FLineLabels; }
    std::vector<TSymbolTileCache>& SymbolTiles() { return FSymbolTiles; }
    std::vector<TSymbolTileCache>& OverlayTiles() { return FOverlayTiles; }
    std::vector<TLineTileCache>& LineTiles() { return FLineTiles; }
    const TTileListPool& Pool() const { return FTileLists; }
};

class TLayerWindow : public testsupport::TMapWindowOf<TLayerMap>
{
public:
    TLayerWindow() : TMapWindowOf(400, 300, {moShowSurface})
    {
        Map->OnAfterDrawMap = [this](TBaseWorldMapGL&) { ++Frames; };
        // The window repaints when it becomes active, which a window manager
        // makes it at a moment of its own: the frames are counted from then.
        Window.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &Window; }, 10000));
        DeliverRepaints();
        Frames = 0;
    }

    // The number of frames that AChange makes the control draw. A repaint
    // is a request posted to the window and drawn when it is delivered: the
    // requests already made are delivered first, and AChange's then.
    int FramesAfter(const std::function<void()>& AChange)
    {
        DeliverRepaints();
        const int before = Frames;
        AChange();
        DeliverRepaints();
        return Frames - before;
    }

    static void DeliverRepaints()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    int Frames = 0;
};

bool IsList(TLayerMap& AMap, quint32 AList)
{
    AMap.makeCurrent();
    const bool result = glIsList(AList) == GL_TRUE;
    AMap.doneCurrent();
    return result;
}

quint32 CompiledList(TLayerMap& AMap)
{
    AMap.makeCurrent();
    const quint32 list = AMap.AllocTileList();
    glNewList(list, GL_COMPILE);
    glBegin(GL_POINTS);
    glVertex3d(0, 0, 1);
    glEnd();
    glEndList();
    AMap.doneCurrent();
    return list;
}

} // namespace

TEST(MapLayers, ArraysAreSharedAndHiddenSetsCopied)
{
    TLayerWindow w;
    TLayerMap& map = *w.Map;
    EXPECT_TRUE(map.LineLayers().isEmpty());
    EXPECT_TRUE(map.HiddenLineLayers().isEmpty());
    EXPECT_EQ(map.HiddenAreaLayer(), -1);
    EXPECT_EQ(map.HiddenCoastSet(), -1);
    EXPECT_FALSE(map.HiddenCountries());

    const QList<TMapLineLayer> lines{TMapLineLayer{}, TMapLineLayer{}};
    const QList<TMapCircleLayer> circles{TMapCircleLayer{}};
    const QList<TMapAreaLayer> areas{TMapAreaLayer{}};
    const QList<TMapLabelLayer> labels{TMapLabelLayer{}};
    const QList<TMapUnit> units{TMapUnit{}, TMapUnit{}, TMapUnit{}};
    EXPECT_GT(w.FramesAfter([&] {
        map.SetLineLayers(lines);
        map.SetCircleLayers(circles);
        map.SetAreaLayers(areas);
        map.SetLabelLayers(labels);
        map.SetFleetUnits(units);
    }),
              0);
    // The control holds the caller's arrays themselves, so its caches can
    // tell them from new arrays.
    EXPECT_TRUE(SameArray(map.LineLayers(), lines));
    EXPECT_TRUE(SameArray(map.CircleLayers(), circles));
    EXPECT_TRUE(SameArray(map.AreaLayers(), areas));
    EXPECT_TRUE(SameArray(map.LabelLayers(), labels));
    EXPECT_TRUE(SameArray(map.FleetUnits(), units));
    EXPECT_EQ(map.FleetUnits().size(), 3);

    // The hidden sets are the control's own: the caller's later changes do not reach them.
    QList<int> hiddenLines{1};
    QList<int> hiddenCircles{0, 2};
    map.SetHiddenLineLayers(hiddenLines);
    map.SetHiddenCircleLayers(hiddenCircles);
    hiddenLines.append(0);
    hiddenCircles[0] = 5;
    EXPECT_EQ(map.HiddenLineLayers(), QList<int>({1}));
    EXPECT_EQ(map.HiddenCircleLayers(), QList<int>({0, 2}));

    // The hidden area layer repaints only when it changes.
    EXPECT_GT(w.FramesAfter([&] { map.SetHiddenAreaLayer(3); }), 0);
    EXPECT_EQ(map.HiddenAreaLayer(), 3);
    EXPECT_EQ(w.FramesAfter([&] { map.SetHiddenAreaLayer(3); }), 0);
}

TEST(MapLayers, LabelLayersGoWithTheirHiddenLayers)
{
    TLayerWindow w;
    TLayerMap& map = *w.Map;
    QList<TMapLabelLayer> labels(4);
    labels[0].LineLayer = 1;
    labels[1].CircleLayer = 0;
    labels[2].AreaLayer = 2;
    labels[3].LineLayer = 0;
    map.SetLabelLayers(labels);
    map.SetHiddenLineLayers({1});
    map.SetHiddenCircleLayers({0});
    map.SetHiddenAreaLayer(2);
    EXPECT_TRUE(map.LabelLayerHiddenAt(0));
    EXPECT_TRUE(map.LabelLayerHiddenAt(1));
    EXPECT_TRUE(map.LabelLayerHiddenAt(2));
    EXPECT_FALSE(map.LabelLayerHiddenAt(3));
    EXPECT_TRUE(map.LabelLayerHiddenAt(4)); // no such layer
    EXPECT_TRUE(map.LabelLayerHiddenAt(-1));
    map.SetHiddenAreaLayer(-1);
    EXPECT_FALSE(map.LabelLayerHiddenAt(2));
}

TEST(MapLayers, LabelCachesFollowTheLayerCount)
{
    TLayerWindow w;
    TLayerMap& map = *w.Map;
    map.SetLabelLayers(QList<TMapLabelLayer>(2));
    ASSERT_EQ(map.LabelTiles().size(), 2u);
    ASSERT_EQ(map.LineLabels().size(), 2u);
    map.LabelTiles()[1].Stamp = 7;
    map.LineLabels()[1].Starts = {0, 3};

    // More layers: the caches of the first layers stay, the new ones are empty.
    map.SetLabelLayers(QList<TMapLabelLayer>(3));
    ASSERT_EQ(map.LabelTiles().size(), 3u);
    ASSERT_EQ(map.LineLabels().size(), 3u);
    EXPECT_EQ(map.LabelTiles()[1].Stamp, 7u);
    EXPECT_EQ(map.LineLabels()[1].Starts, std::vector<int>({0, 3}));
    EXPECT_EQ(map.LabelTiles()[2].Stamp, 0u);
    EXPECT_TRUE(map.LineLabels()[2].Starts.empty());

    map.SetLabelLayers({});
    EXPECT_TRUE(map.LabelTiles().empty());
    EXPECT_TRUE(map.LineLabels().empty());
}

TEST(MapLayers, ListNumbersComeFromThePoolAndAreReused)
{
    TLayerWindow w;
    TLayerMap& map = *w.Map;
    quint32 a = CompiledList(map);
    quint32 b = CompiledList(map);
    EXPECT_GE(a, 2000000u);
    EXPECT_EQ(b, a + 1);
    EXPECT_TRUE(IsList(map, a));

    // Freeing deletes the list, empties the slot and gives the number back.
    const quint32 freed = a;
    map.makeCurrent();
    map.FreeTileList(a);
    quint32 empty = 0;
    map.FreeTileList(empty); // an empty slot is left alone
    map.doneCurrent();
    EXPECT_EQ(a, 0u);
    EXPECT_FALSE(IsList(map, freed));
    EXPECT_EQ(map.Pool().FreeCount(), 1);
    quint32 c = CompiledList(map);
    EXPECT_EQ(c, freed);
    EXPECT_EQ(CompiledList(map), b + 1);

    // The end of the context ends the pool: the numbering starts again.
    map.FinalizeOpenGL();
    EXPECT_FALSE(IsList(map, b));
    EXPECT_FALSE(IsList(map, c));
    EXPECT_EQ(map.Pool().Next(), 2000000u);
    EXPECT_EQ(map.Pool().FreeCount(), 0);
}

TEST(MapLayers, CachesOfGoneCircleLayersAreFreed)
{
    TLayerWindow w;
    TLayerMap& map = *w.Map;
    map.SetCircleLayers(QList<TMapCircleLayer>(3));
    map.PrepareCircleLayers();
    ASSERT_EQ(map.SymbolTiles().size(), 3u);
    ASSERT_EQ(map.OverlayTiles().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        for (std::vector<TSymbolTileCache>* caches : {&map.SymbolTiles(), &map.OverlayTiles()})
            (*caches)[i].Batches.resize(3);

    // As the frame does it, with the context current.
    map.SetCircleLayers(QList<TMapCircleLayer>(1));
    map.makeCurrent();
    map.PrepareCircleLayers();
    map.doneCurrent();
    EXPECT_EQ(map.SymbolTiles().size(), 1u);
    EXPECT_EQ(map.OverlayTiles().size(), 1u);
    EXPECT_EQ(map.SymbolTiles()[0].Batches.size(), 3u) << "the remaining layer keeps its cache";

    // With the context the caches go too (their lists went with it).
    map.LineTiles().resize(2);
    map.FinalizeOpenGL();
    EXPECT_TRUE(map.SymbolTiles().empty());
    EXPECT_TRUE(map.OverlayTiles().empty());
    EXPECT_TRUE(map.LineTiles().empty());
}

TEST(MapLayers, TileViewOfTheFrame)
{
    TLayerWindow w;
    TLayerMap& map = *w.Map;
    map.SetCenterAt(30, 60);
    TTileView view;
    ASSERT_TRUE(map.MakeTileView(view));
    EXPECT_EQ(view.Width, 400);
    EXPECT_EQ(view.Height, 300);
    EXPECT_DOUBLE_EQ(view.Scale, map.PixelsPerRadian());
    EXPECT_DOUBLE_EQ(view.Scale, 200 * map.ZoomFactor());
    EXPECT_FALSE(view.SeeThrough);

    // The centre of the map lands on the centre of the client area, and a
    // point projects where the control's camera puts it.
    const TVec3 centre = LatLonToVec3(MakeLatLon(30, 60));
    double sx = 0, sy = 0;
    TileViewProject(view, centre.X, centre.Y, centre.Z, sx, sy);
    EXPECT_NEAR(sx, 200, 1e-6);
    EXPECT_NEAR(sy, 150, 1e-6);
    double cx = 0, cy = 0;
    ASSERT_TRUE(map.LatLonToClient(40, 70, cx, cy));
    const TVec3 p = LatLonToVec3(MakeLatLon(40, 70));
    TileViewProject(view, p.X, p.Y, p.Z, sx, sy);
    EXPECT_NEAR(sx, cx, 1e-6);
    EXPECT_NEAR(sy, cy, 1e-6);

    // Tilted, the view still projects where the camera does.
    map.SetMapTilt(TLatLon{25, -10});
    ASSERT_TRUE(map.MakeTileView(view));
    ASSERT_TRUE(map.LatLonToClient(40, 70, cx, cy));
    TileViewProject(view, p.X, p.Y, p.Z, sx, sy);
    EXPECT_NEAR(sx, cx, 1e-6);
    EXPECT_NEAR(sy, cy, 1e-6);
    map.SetMapTilt(TLatLon{0, 0});
    ASSERT_TRUE(map.MakeTileView(view));

    // The antipode lies behind the globe, unless the surface is not drawn.
    const TVec3 far = LatLonToVec3(MakeLatLon(-30, -120));
    const TMapCap farCap{far.X, far.Y, far.Z, 0.01};
    const TMapCap nearCap{centre.X, centre.Y, centre.Z, 0.01};
    EXPECT_TRUE(CapVisible(nearCap, view, 0, 0));
    EXPECT_FALSE(CapVisible(farCap, view, 0, 0));
    map.SetOptions({});
    ASSERT_TRUE(map.MakeTileView(view));
    EXPECT_TRUE(view.SeeThrough);
    EXPECT_TRUE(CapVisible(farCap, view, 0, 0));
    map.OnPartDrawn = [](TBaseWorldMapGL&, TMapPart APart) { return APart != mpSurface; };
    map.SetOptions({moShowSurface});
    ASSERT_TRUE(map.MakeTileView(view));
    EXPECT_TRUE(view.SeeThrough);

    // No view without a client area.
    const TGLMatrix m = TMapCamera::AbsoluteMatrix();
    EXPECT_FALSE(TBaseWorldMapGL::MakeTileViewOf(m, 0, 300, 1, true, view));
    EXPECT_FALSE(TBaseWorldMapGL::MakeTileViewOf(m, 400, 300, 0, true, view));
    ASSERT_TRUE(TBaseWorldMapGL::MakeTileViewOf(m, 300, 500, 2, true, view));
    EXPECT_EQ(view.Scale, 500);
}
