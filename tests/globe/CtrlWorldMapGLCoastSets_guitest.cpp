// The coastline data sets handed to a real map control: the control is the
// data sets' ICoastSetTarget, compiles each set as one of its coast sets and
// draws it over the set's zoom range.
#include "MapWindow.h"

#include "common/TestSupport.h"
#include "mapdata/UMapDataSets.h"

#include <QImage>
#include <gtest/gtest.h>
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
