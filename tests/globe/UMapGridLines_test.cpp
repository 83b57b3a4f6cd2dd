#include "globe/UMapGridLines.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TMapGridLines Set(TMapGridKind AKind, double ASpacing)
{
    TMapGridLines s;
    s.Kind = AKind;
    s.Spacing = ASpacing;
    s.EquatorColor = 0xFF0000FF;
    s.PoleColor = 0x80FF0000;
    s.Width = 1;
    return s;
}

// A parallel's latitude, checking that every vertex lies on it.
double ParallelLatitude(const TGridPolyline& ALine)
{
    EXPECT_EQ(ALine.size(), 361u);
    for (const TLatLon& p : ALine)
        EXPECT_EQ(p.Latitude, ALine.front().Latitude);
    return ALine.front().Latitude;
}

// A meridian's longitude, checking its vertices and its reach.
double MeridianLongitude(const TGridPolyline& ALine, double AMaxLatitude)
{
    EXPECT_FALSE(ALine.empty());
    if (ALine.empty())
        return NAN;
    EXPECT_DOUBLE_EQ(ALine.front().Latitude, -AMaxLatitude);
    EXPECT_DOUBLE_EQ(ALine.back().Latitude, AMaxLatitude);
    for (size_t i = 1; i < ALine.size(); ++i) {
        EXPECT_EQ(ALine[i].Longitude, ALine.front().Longitude);
        EXPECT_GT(ALine[i].Latitude, ALine[i - 1].Latitude);
        EXPECT_LE(ALine[i].Latitude - ALine[i - 1].Latitude, 1.0 + 1e-12);
    }
    return ALine.front().Longitude;
}

std::vector<double> ParallelLatitudes(const std::vector<TGridPolyline>& ALines)
{
    std::vector<double> lats;
    for (const TGridPolyline& l : ALines)
        lats.push_back(ParallelLatitude(l));
    return lats;
}

std::vector<double> MeridianLongitudes(const std::vector<TGridPolyline>& ALines, double AMaxLatitude)
{
    std::vector<double> lons;
    for (const TGridPolyline& l : ALines)
        lons.push_back(MeridianLongitude(l, AMaxLatitude));
    return lons;
}

} // namespace

TEST(GridLines, ParallelsEveryThirtyDegreesLeaveTheEquatorToTheAxis)
{
    const TMapGridLines s = Set(mgkParallels, 30);
    EXPECT_EQ(ParallelLatitudes(GridMainPolylines(s)), (std::vector<double>{-60, -30, 30, 60}));
    EXPECT_EQ(ParallelLatitudes(GridAxisPolylines(s)), (std::vector<double>{0}));
    const TGridPolyline equator = GridAxisPolylines(s).front();
    EXPECT_EQ(equator.front().Longitude, -180);
    EXPECT_EQ(equator.back().Longitude, 180);
}

TEST(GridLines, ParallelsStopShortOfThePoles)
{
    // 90 / 30 = 3 would put a "parallel" on each pole.
    EXPECT_EQ(ParallelLatitudes(GridMainPolylines(Set(mgkParallels, 45))), (std::vector<double>{-45, 45}));
    EXPECT_EQ(ParallelLatitudes(GridMainPolylines(Set(mgkParallels, 90))), (std::vector<double>{}));
    const std::vector<double> fine = ParallelLatitudes(GridMainPolylines(Set(mgkParallels, 0)));
    // Spacing 0 is used as 0.1: 899 parallels on each side of the equator.
    ASSERT_EQ(fine.size(), 1798u);
    EXPECT_NEAR(fine.front(), -89.9, 1e-9);
    EXPECT_NEAR(fine.back(), 89.9, 1e-9);
}

TEST(GridLines, MeridiansAndTheirAxisLines)
{
    struct Case
    {
        double Spacing;
        std::vector<double> Main;
        std::vector<double> Axis;
        double Reach; // latitude the lines end at
    };
    const std::vector<Case> cases{
        // 180 / 45 is whole: the axis list holds the prime and the 180th meridian.
        {45, {-135, -90, -45, 45, 90, 135}, {0, -180}, 80},
        {90, {-90, 90}, {0, -180}, 80},
        {60, {-120, -60, 60, 120}, {0, -180}, 80},
        // Spacings below 10 stop one spacing short of the poles.
        {5, {}, {0, -180}, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Spacing);
        const TMapGridLines s = Set(mgkMeridians, c.Spacing);
        if (!c.Main.empty()) {
            EXPECT_EQ(MeridianLongitudes(GridMainPolylines(s), c.Reach), c.Main);
        }
        EXPECT_EQ(MeridianLongitudes(GridAxisPolylines(s), c.Reach), c.Axis);
    }

    // 7 does not divide 180: -175 ... 175 without 0, and only the prime
    // meridian as the axis.
    const TMapGridLines seven = Set(mgkMeridians, 7);
    const std::vector<double> lons = MeridianLongitudes(GridMainPolylines(seven), 83);
    ASSERT_EQ(lons.size(), 50u);
    EXPECT_EQ(lons.front(), -175);
    EXPECT_EQ(lons.back(), 175);
    EXPECT_EQ(std::count(lons.begin(), lons.end(), 0.0), 0);
    EXPECT_EQ(MeridianLongitudes(GridAxisPolylines(seven), 83), (std::vector<double>{0}));
    // A meridian reaching a latitude that is not whole ends exactly there.
    const TGridPolyline m = GridMeridian(10, 83.5);
    EXPECT_EQ(m.back().Latitude, 83.5);
    EXPECT_EQ(m[m.size() - 2].Latitude, 82.5);
}

TEST(GridLines, SpecialLines)
{
    EXPECT_EQ(ParallelLatitudes(GridMainPolylines(Set(mgkEquator, 0))), (std::vector<double>{0}));
    EXPECT_EQ(ParallelLatitudes(GridMainPolylines(Set(mgkTropics, 0))), (std::vector<double>{23.4395, -23.4395}));
    EXPECT_EQ(ParallelLatitudes(GridMainPolylines(Set(mgkPolarCircles, 0))),
              (std::vector<double>{66.56756, -66.56756}));
    // The cardinal meridians run from pole to pole.
    EXPECT_EQ(MeridianLongitudes(GridMainPolylines(Set(mgkCardinalMeridians, 0)), 90),
              (std::vector<double>{0, -180}));
    for (TMapGridKind k : {mgkEquator, mgkTropics, mgkPolarCircles, mgkCardinalMeridians})
        EXPECT_TRUE(GridAxisPolylines(Set(k, 10)).empty());
}

TEST(GridLines, VertexColoursRunFromTheEquatorToThePoles)
{
    const TMapGridLines s = Set(mgkParallels, 10); // red opaque to blue half transparent
    const TColorRGBA equ = GridVertexColor(s, 0), pole = GridVertexColor(s, -90), mid = GridVertexColor(s, 45);
    EXPECT_FLOAT_EQ(equ.R, 1);
    EXPECT_FLOAT_EQ(equ.B, 0);
    EXPECT_FLOAT_EQ(equ.A, 1);
    EXPECT_FLOAT_EQ(pole.R, 0);
    EXPECT_FLOAT_EQ(pole.B, 1);
    EXPECT_NEAR(pole.A, 128 / 255.0, 1e-6);
    EXPECT_NEAR(mid.R, 0.5, 1e-6);
    EXPECT_NEAR(mid.A, (1 + 128 / 255.0) / 2, 1e-6);
    // A single parallel keeps the equator colour at any latitude.
    const TColorRGBA tropic = GridVertexColor(Set(mgkPolarCircles, 0), 66.56756);
    EXPECT_FLOAT_EQ(tropic.R, 1);
    EXPECT_FLOAT_EQ(tropic.A, 1);
}

TEST(GridLines, OneColourPerLineWhereEveryVertexHasIt)
{
    // Each line of a set, with the colour its vertices share, if they do.
    const auto check = [](const TMapGridLines& ASet, bool AOneColor) {
        for (const TGridPolyline& line : GridMainPolylines(ASet)) {
            TColorRGBA c;
            ASSERT_EQ(GridLineOneColor(ASet, line, c), AOneColor) << ASet.Kind << " " << line.front().Latitude;
            if (!AOneColor)
                continue;
            for (const TLatLon& p : line)
                ASSERT_TRUE(GridVertexColor(ASet, p.Latitude) == c);
        }
    };
    check(Set(mgkParallels, 5), true);
    check(Set(mgkMeridians, 30), false); // its colour runs with the latitude
    TMapGridLines plain = Set(mgkMeridians, 30);
    plain.PoleColor = plain.EquatorColor;
    check(plain, true);
    for (const TMapGridKind kind : {mgkEquator, mgkTropics, mgkPolarCircles, mgkCardinalMeridians})
        check(Set(kind, 0), kind != mgkCardinalMeridians);
    TColorRGBA c;
    EXPECT_FALSE(GridLineOneColor(Set(mgkParallels, 5), TGridPolyline(), c));
}

TEST(GridLines, SameGridLinesTolerances)
{
    const TMapGridLines a = Set(mgkMeridians, 15);
    TMapGridLines b = a;
    b.Width = a.Width + 5e-7f;
    EXPECT_TRUE(SameGridLines(a, b)); // too small a change to rebuild the lists
    b = a;
    b.Spacing += 1e-10;
    EXPECT_TRUE(SameGridLines(a, b));
    b.Spacing = a.Spacing + 1e-6;
    EXPECT_FALSE(SameGridLines(a, b));
    b = a;
    b.Width = 2;
    EXPECT_FALSE(SameGridLines(a, b));
    b = a;
    b.Stipple = 0xF0F0;
    EXPECT_FALSE(SameGridLines(a, b));
    b = a;
    b.PoleColor ^= 0x01000000;
    EXPECT_FALSE(SameGridLines(a, b));
    b = a;
    b.Kind = mgkParallels;
    EXPECT_FALSE(SameGridLines(a, b));
}

TEST(GridLines, StippleFactorFollowsTheWidth)
{
    TMapGridLines s = Set(mgkParallels, 10);
    for (auto [width, factor] : std::vector<std::pair<float, int>>{{0.5f, 1}, {1, 1}, {3.9f, 1}, {4, 2}, {7, 3}}) {
        s.Width = width;
        EXPECT_EQ(GridStippleFactor(s), factor) << width;
    }
}

TEST(GridLines, DrawPlanLeavesAxesToDrawnSpecialLines)
{
    const std::vector<TMapGridLines> sets{Set(mgkParallels, 10), Set(mgkMeridians, 10), Set(mgkEquator, 0),
                                          Set(mgkCardinalMeridians, 0)};
    auto plan = [&](std::vector<bool> drawn) {
        std::vector<std::pair<int, bool>> steps;
        for (const TGridDrawStep& s : GridDrawPlan(sets, drawn))
            steps.emplace_back(s.Index, s.WithAxis);
        return steps;
    };
    using Steps = std::vector<std::pair<int, bool>>;
    // Both special lines drawn: the sets leave out their axis lines.
    EXPECT_EQ(plan({true, true, true, true}), (Steps{{0, false}, {1, false}, {2, false}, {3, false}}));
    // A special line that is not drawn now gives its line back to the set.
    EXPECT_EQ(plan({true, true, false, true}), (Steps{{0, true}, {1, false}, {3, false}}));
    EXPECT_EQ(plan({true, true, true, false}), (Steps{{0, false}, {1, true}, {2, false}}));
    EXPECT_EQ(plan({false, true, false, false}), (Steps{{1, true}}));
}
