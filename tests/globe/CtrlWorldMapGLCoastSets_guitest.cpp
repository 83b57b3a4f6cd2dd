// The coastline data sets handed to a real map control: the control is the
// data sets' ICoastSetTarget, compiles each set as one of its coast sets and
// draws it over the set's zoom range.
#include "MapWindow.h"

#include "common/ImageCompare.h"
#include "common/TestSupport.h"
#include "mapdata/UMapDataSets.h"

#include <QImage>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

using testsupport::TMapWindow;

namespace {

constexpr TColor kCoastGreen = 0xFF00FF00; // opaque green at the equator and the poles

int CoastPixels(const QImage& AFrame)
{
    int count = 0;
    for (int y = 0; y < AFrame.height(); ++y)
        for (int x = 0; x < AFrame.width(); ++x) {
            const QRgb p = AFrame.pixel(x, y);
            if (qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60)
                ++count;
        }
    return count;
}

} // namespace

TEST(MapCoastSets, BuiltInSetsLoadIntoTheControl)
{
    TMapWindow view(400, 400);
    ICoastSetTarget& target = *view.Map;
    EXPECT_EQ(CoastPixels(view.Frame()), 0);

    TMapDataSets sets;
    TMapDataSet* overview = sets.Add(std::make_unique<TMapDataSet>(QStringLiteral("builtin:SimpleCoast"), -25, 7));
    TMapDataSet* detail = sets.Add(std::make_unique<TMapDataSet>(QStringLiteral("builtin:Coastlines"), 8, 100));
    EXPECT_EQ(sets.LoadInto(target, 1, kCoastGreen, kCoastGreen), QString());
    EXPECT_EQ(view.Map->CoastSetCount(), 2);
    for (const TMapDataSet* set : {overview, detail}) {
        EXPECT_TRUE(set->Loaded);
        EXPECT_GT(set->Nodes, 5000);
    }

    // The whole globe at zoom 0 shows the overview; hiding that set hides
    // every coast.
    ASSERT_EQ(view.Map->Zoom(), 0);
    EXPECT_GT(CoastPixels(view.Frame()), 300);
    view.Map->SetHiddenCoastSet(0);
    EXPECT_EQ(CoastPixels(view.Frame()), 0);
    view.Map->SetHiddenCoastSet(-1);

    // Over the Baltic coast at zoom 8 the detail is drawn.
    view.Map->SetCenterAt(54.5, 10.5);
    view.Map->SetZoom(8);
    EXPECT_GT(CoastPixels(view.Frame()), 300);
    view.Map->SetHiddenCoastSet(1);
    EXPECT_EQ(CoastPixels(view.Frame()), 0);
    view.Map->SetHiddenCoastSet(-1);

    // A list whose sets all fail leaves the built-in coastlines in their
    // place, the earlier sets cleared first.
    TMapDataSets missing;
    missing.Add(std::make_unique<TMapDataSet>(testsupport::TempFolder() + QStringLiteral("/missing.mapdata"), -25,
                                              100));
    const QString message = missing.LoadInto(target, 1, kCoastGreen, kCoastGreen);
    EXPECT_TRUE(message.contains(QStringLiteral("The built-in coastlines are shown instead."))) << message.toStdString();
    EXPECT_EQ(view.Map->CoastSetCount(), 2);
    EXPECT_GT(CoastPixels(view.Frame()), 300);

    target.ClearCoastSets();
    EXPECT_EQ(view.Map->CoastSetCount(), 0);
    EXPECT_EQ(CoastPixels(view.Frame()), 0);
}

namespace {

// Whether the colours of two pixels are within ATolerance in every channel.
bool Near(QRgb A, QRgb B, int ATolerance)
{
    return std::abs(qRed(A) - qRed(B)) <= ATolerance && std::abs(qGreen(A) - qGreen(B)) <= ATolerance &&
           std::abs(qBlue(A) - qBlue(B)) <= ATolerance;
}

// The pixels where A and B differ and neither has the other's colour within
// one pixel of it: lines that moved by more than a pixel, or went.
int PixelsFarApart(const QImage& A, const QImage& B, int ATolerance)
{
    const auto nearby = [ATolerance](const QImage& AOf, const QImage& AIn, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (AIn.valid(x + dx, y + dy) && Near(AOf.pixel(x, y), AIn.pixel(x + dx, y + dy), ATolerance))
                    return true;
        return false;
    };
    int count = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (!Near(A.pixel(x, y), B.pixel(x, y), ATolerance) && (!nearby(A, B, x, y) || !nearby(B, A, x, y)))
                ++count;
    return count;
}

} // namespace

// A coast set is drawn tile by tile, only the tiles the view can show, at the
// level of detail of the scale. Against the whole list drawn by its own
// number (which calls every tile of the full detail): the same picture at the
// full detail, and within a pixel at the coarse levels; over the date line,
// the poles and the back of the globe.
TEST(MapCoastSets, TilesDrawWhatTheWholeListDraws)
{
    constexpr int size = 400;
    TMapWindow view(size, size);
    TMapDataSets sets;
    sets.Add(std::make_unique<TMapDataSet>(QStringLiteral("builtin:Coastlines"), -25, 100));
    // Green at the equator, blue at the poles: the blend by latitude shows.
    ASSERT_EQ(sets.LoadInto(*view.Map, 2, kCoastGreen, 0xFFFF0000), QString());
    ASSERT_EQ(view.Map->CoastSetCount(), 1);
    struct TCase
    {
        const char* Name;
        double Lat, Lon;
        int Zoom;
    } cases[] = {
        {"the date line", 10, 180, 0},     {"the north pole", 90, 0, 0},       {"the south pole", -90, 0, 0},
        {"Europe", 54.5, 10.5, 8},         {"the Baltic", 56, 16, 14},         {"Bering Strait", 65.7, -169, 20},
        {"Antarctica", -77.8, 166.7, 25},  {"New York", 40.71, -74.0, 35},     {"Fiji", -17, 180, 28},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        view.Map->SetZoom(c.Zoom);
        view.Map->SetCenterAt(c.Lat, c.Lon);
        view.Map->OnDrawCoastEdit = nullptr;
        view.Map->SetHiddenCoastSet(-1);
        const QImage tiles = view.Frame();
        // The set hidden, its list called whole in its place.
        view.Map->SetHiddenCoastSet(0);
        view.Map->OnDrawCoastEdit = [](TBaseWorldMapGL&) { glCallList(TBaseWorldMapGL::CoastSetListBase); };
        const QImage whole = view.Frame();
        view.Map->OnDrawCoastEdit = nullptr;
        const int lines = testsupport::CountDifferingPixels(whole, view.Frame(), 8);
        view.Map->SetHiddenCoastSet(-1);
        EXPECT_GT(lines, 50) << "the view shows the coast";
        const int level = AreaDetailLevel(size / 2.0 * view.Map->ZoomFactor() * view.Map->devicePixelRatioF());
        if (level == AreaDetailLevels - 1)
            EXPECT_EQ(testsupport::CountDifferingPixels(tiles, whole, 8), 0) << "full detail";
        else
            EXPECT_LE(PixelsFarApart(tiles, whole, 40), lines / 100) << "level " << level;
    }
}
