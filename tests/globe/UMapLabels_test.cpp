#include "globe/UMapLabels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TLabelBox Box(double ACX, double ACY, double AHalfW, double AHalfH, double AAngle = 0)
{
    return TLabelBox{ACX, ACY, AHalfW, AHalfH, AAngle};
}

// ---------------------------------------------------------------------------
// An independent overlap test for two boxes, from their corner outlines: two
// convex quadrilaterals meet when an edge of one crosses an edge of the other
// or one holds a corner of the other.

using TQuad = std::array<TLabelPoint, 4>;

TQuad Corners(const TLabelBox& B)
{
    const double c = std::cos(B.Angle), s = std::sin(B.Angle);
    const double ux = c * B.HalfW, uy = s * B.HalfW;  // half the x axis
    const double vx = -s * B.HalfH, vy = c * B.HalfH; // half the y axis
    return {TLabelPoint{B.CX - ux - vx, B.CY - uy - vy}, TLabelPoint{B.CX + ux - vx, B.CY + uy - vy},
            TLabelPoint{B.CX + ux + vx, B.CY + uy + vy}, TLabelPoint{B.CX - ux + vx, B.CY - uy + vy}};
}

double Cross(const TLabelPoint& O, const TLabelPoint& A, const TLabelPoint& B)
{
    return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X);
}

bool SegmentsCross(const TLabelPoint& A, const TLabelPoint& B, const TLabelPoint& C, const TLabelPoint& D)
{
    const double d1 = Cross(C, D, A), d2 = Cross(C, D, B), d3 = Cross(A, B, C), d4 = Cross(A, B, D);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

bool Inside(const TQuad& Q, const TLabelPoint& P)
{
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const double c = Cross(Q[i], Q[(i + 1) % 4], P);
        pos |= c > 0;
        neg |= c < 0;
    }
    return !(pos && neg);
}

bool OutlinesMeet(const TLabelBox& A, const TLabelBox& B)
{
    const TQuad qa = Corners(A), qb = Corners(B);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (SegmentsCross(qa[i], qa[(i + 1) % 4], qb[j], qb[(j + 1) % 4]))
                return true;
    return Inside(qa, qb[0]) || Inside(qb, qa[0]);
}

// ---------------------------------------------------------------------------
// TLabelPlacer

TEST(LabelPlacer, MarginKeepsTwoPixelsBetweenBoxes)
{
    TLabelPlacer placer;
    EXPECT_EQ(placer.Margin(), 2.0);
    placer.Clear(800, 600);
    placer.Add(std::array{Box(50, 50, 50, 10)});
    ASSERT_EQ(placer.Count(), 1);

    // The placed box runs from y 40 to 60; a candidate's half height is 0.5.
    struct Case
    {
        double CY;
        bool Fits;
    } cases[] = {
        {63, true},                   // 13 > 10 + 0.5 + 2
        {62, false},                  // 12 < 12.5
        {62.5, false},                // exactly the margin apart still collides
        {62.51, true}, {37.49, true}, // the same above
        {37.5, false}, {50, false},   // inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(placer.FitsBox(Box(50, c.CY, 10, 0.5)), c.Fits) << "centre y " << c.CY;

    // Without margin, boxes touching at their edges still collide.
    placer.SetMargin(0);
    EXPECT_FALSE(placer.FitsBox(Box(50, 70.5, 10, 10.5))); // touches y = 60
    EXPECT_TRUE(placer.FitsBox(Box(50, 70.51, 10, 10.5)));
    EXPECT_FALSE(placer.FitsBox(Box(110, 50, 10, 5))); // touches x = 100
}

TEST(LabelPlacer, RotatedBoxesUseTheirExactOutlines)
{
    TLabelPlacer placer;
    placer.Clear(400, 400);
    placer.Add(std::array{Box(100, 100, 10, 10)});
    // A thin box turned by 45 degrees whose bounding square reaches well over
    // the placed box, but whose outline passes its corner by 7 pixels.
    const TLabelBox clear = Box(130, 100, 40, 2, Pi / 4);
    EXPECT_TRUE(placer.FitsBox(clear));
    // Moved 5 pixels closer it runs 3.5 pixels from the corner: within the
    // box's half height plus the margin.
    EXPECT_FALSE(placer.FitsBox(Box(125, 100, 40, 2, Pi / 4)));
    // The same from the other side: a placed rotated box, an upright candidate.
    TLabelPlacer other;
    other.Clear(400, 400);
    other.Add(std::array{clear});
    EXPECT_TRUE(other.FitsBox(Box(100, 100, 10, 10)));
    EXPECT_FALSE(other.FitsBox(Box(105, 100, 10, 10)));
}

TEST(LabelPlacer, AgreesWithOutlinesOfRandomBoxes)
{
    // With no margin the placer's answer must be that of the plain outlines.
    std::mt19937 rng(7);
    // The boxes stand on and around a 300 x 200 screen, and every candidate
    // near the placed box, so that many of them meet it and many pass close
    // by.
    std::uniform_real_distribution<double> pos(-40, 340), near(-70, 70), half(0.5, 40), angle(-Pi, Pi);
    int collisions = 0;
    for (int round = 0; round < 400; ++round) {
        TLabelPlacer placer;
        placer.SetMargin(0);
        placer.Clear(300, 200);
        const TLabelBox placed = Box(pos(rng), pos(rng) * 0.6, half(rng), half(rng) / 4, angle(rng));
        placer.Add(std::array{placed});
        for (int k = 0; k < 20; ++k) {
            const TLabelBox candidate =
                Box(placed.CX + near(rng), placed.CY + near(rng), half(rng), half(rng) / 4, angle(rng));
            const bool meet = OutlinesMeet(placed, candidate);
            collisions += meet;
            ASSERT_EQ(placer.FitsBox(candidate), !meet)
                << "placed " << placed.CX << "," << placed.CY << " " << placed.HalfW << "x" << placed.HalfH
                << " @" << placed.Angle << "; candidate " << candidate.CX << "," << candidate.CY << " "
                << candidate.HalfW << "x" << candidate.HalfH << " @" << candidate.Angle;
        }
    }
    // Both answers occurred often enough to mean something.
    EXPECT_GT(collisions, 400);
    EXPECT_LT(collisions, 7600);
}

TEST(LabelPlacer, GridFollowsTheClientSize)
{
    struct Case
    {
        int W, H, Cols, Rows;
    } cases[] = {
        {0, 0, 1, 1}, {-5, -5, 1, 1}, {1, 1, 1, 1}, {64, 64, 1, 1}, {65, 1, 2, 1}, {1920, 1080, 30, 17},
    };
    TLabelPlacer placer;
    for (const Case& c : cases) {
        placer.Clear(c.W, c.H);
        EXPECT_EQ(placer.Cols(), c.Cols) << c.W << "x" << c.H;
        EXPECT_EQ(placer.Rows(), c.Rows) << c.W << "x" << c.H;
        EXPECT_EQ(placer.Count(), 0);
    }
}

TEST(LabelPlacer, PlacesLabelsAllOrNothing)
{
    TLabelPlacer placer;
    placer.Clear(640, 480);
    placer.Add(std::array{Box(120, 100, 10, 10)});
    // Three glyph boxes of one label; the middle one lands on the placed box.
    const std::array label{Box(100, 100, 4, 6), Box(120, 100, 4, 6), Box(140, 100, 4, 6)};
    EXPECT_FALSE(placer.Fits(label));
    EXPECT_FALSE(placer.TryAdd(label));
    EXPECT_EQ(placer.Count(), 1);
    // Nothing of it was left behind.
    EXPECT_TRUE(placer.FitsBox(Box(100, 100, 4, 6)));
    EXPECT_TRUE(placer.FitsBox(Box(140, 100, 4, 6)));

    // The boxes of one call are not tested against each other.
    const std::array twins{Box(300, 300, 5, 5), Box(300, 300, 5, 5)};
    EXPECT_TRUE(placer.TryAdd(twins));
    EXPECT_EQ(placer.Count(), 3);
    EXPECT_FALSE(placer.FitsBox(Box(300, 300, 1, 1)));

    // Add places without testing.
    placer.Add(std::array{Box(120, 100, 1, 1)});
    EXPECT_EQ(placer.Count(), 4);

    // Clear forgets every box.
    placer.Clear(640, 480);
    EXPECT_EQ(placer.Count(), 0);
    EXPECT_TRUE(placer.TryAdd(label));
}

TEST(LabelPlacer, BoxesAtAndBeyondTheScreenEdges)
{
    // Boxes partly or wholly off the screen land in the border cells and are
    // still tested exactly.
    TLabelPlacer placer;
    placer.Clear(640, 480);
    placer.Add(std::array{Box(-20, 10, 30, 8)});     // over the top-left corner
    placer.Add(std::array{Box(5000, 5000, 20, 20)}); // far beyond the bottom right
    placer.Add(std::array{Box(630, 240, 40, 5)});    // over the right edge
    struct Case
    {
        TLabelBox Candidate;
        bool Fits;
    } cases[] = {
        {Box(-60, 10, 10, 8), false},     // wholly off screen, overlapping the first
        {Box(-90, 10, 10, 8), true},      // off screen beside it
        {Box(30, -30, 10, 10), true},     // above the screen, clear of it
        {Box(5010, 4990, 5, 5), false},   // overlaps the far box
        {Box(5000, 100, 20, 20), true},   // same border cell column, far from it
        {Box(-5000, 5000, 20, 20), true}, // same border row, other side
        {Box(720, 240, 40, 5), true},     // past the right edge, 10 px beyond its end
        {Box(700, 240, 40, 5), false},    // past the right edge, over its last 10 px
        {Box(672, 240, 5, 5), false},     // touching the right-edge box's end
        {Box(600, 257, 30, 5), true},     // under it by 7 px
        {Box(600, 252, 30, 5), false},    // under it by just the margin
    };
    for (const Case& c : cases)
        EXPECT_EQ(placer.FitsBox(c.Candidate), c.Fits) << c.Candidate.CX << "," << c.Candidate.CY;
}

TEST(LabelPlacer, ManyBoxesAndWideBoxes)
{
    // More boxes than the first allocation, several to a cell, and a box
    // that spans many cells.
    TLabelPlacer placer;
    placer.Clear(1024, 768);
    int placed = 0;
    for (int y = 10; y < 768; y += 20)
        for (int x = 10; x < 1024; x += 40)
            if (placer.TryAdd(std::array{Box(x, y, 15, 7)}))
                ++placed;
    EXPECT_EQ(placer.Count(), placed);
    EXPECT_EQ(placed, 26 * 38);
    for (int y = 10; y < 768; y += 20)
        for (int x = 10; x < 1024; x += 40) {
            ASSERT_FALSE(placer.FitsBox(Box(x + 3, y, 2, 2))) << x << "," << y;
            ASSERT_TRUE(placer.FitsBox(Box(x + 20, y, 1, 1))) << x << "," << y; // in the 10 px gap
        }

    placer.Clear(1024, 768);
    placer.Add(std::array{Box(512, 400, 500, 3, 0.01)});
    EXPECT_FALSE(placer.FitsBox(Box(1005, 406, 3, 3)));
    EXPECT_TRUE(placer.FitsBox(Box(1005, 420, 3, 3)));
    EXPECT_FALSE(placer.FitsBox(Box(20, 394, 3, 3)));
}

// ---------------------------------------------------------------------------
// Rules for one label

TEST(LabelRules, OriginBesideThePoint)
{
    // A text 30 wide with ascent 10 and descent 3 beside a symbol of radius 4
    // at (100, 50), 2 pixels away: d = 6 sqrt(0.5).
    const double d = 6 * std::sqrt(0.5);
    struct Case
    {
        TLabelPlace Place;
        double OX, OY;
    } cases[] = {
        {lpEast, 106, 50},
        {lpWest, 64, 50},
        {lpNorth, 85, 41},
        {lpSouth, 85, 66},
        {lpNorthEast, 100 + d, 50 - d - 3},
        {lpNorthWest, 70 - d, 50 - d - 3},
        {lpSouthEast, 100 + d, 50 + d + 10},
        {lpSouthWest, 70 - d, 50 + d + 10},
        {lpCenter, 85, 53.5},
    };
    for (const Case& c : cases) {
        double ox = 0, oy = 0;
        LabelOrigin(c.Place, 100, 50, 4, 2, 30, 10, 3, ox, oy);
        EXPECT_NEAR(ox, c.OX, 1e-9) << "place " << int(c.Place);
        EXPECT_NEAR(oy, c.OY, 1e-9) << "place " << int(c.Place);
        // The box of a text at the four main places keeps clear of the
        // symbol's ring of radius + gap.
        const TLabelBox box = MakeLabelBox(ox, oy, 30, 10, 3);
        if (c.Place == lpEast) {
            EXPECT_DOUBLE_EQ(box.CX - box.HalfW, 106);
        }
        if (c.Place == lpWest) {
            EXPECT_DOUBLE_EQ(box.CX + box.HalfW, 94);
        }
        if (c.Place == lpNorth) {
            EXPECT_DOUBLE_EQ(box.CY + box.HalfH, 44);
        }
        if (c.Place == lpSouth) {
            EXPECT_DOUBLE_EQ(box.CY - box.HalfH, 56);
        }
        if (c.Place == lpCenter) {
            EXPECT_DOUBLE_EQ(box.CX, 100);
            EXPECT_DOUBLE_EQ(box.CY, 50);
        }
    }
    double ox = 0, oy = 0;
    LabelOrigin(lpNorthEast, 0, 0, 4, 2, 30, 10, 3, ox, oy);
    EXPECT_NEAR(ox, 4.243, 5e-4);
    EXPECT_NEAR(oy, -7.243, 5e-4);
}

TEST(LabelRules, LabelBoxSpansAscentAndDescent)
{
    const TLabelBox box = MakeLabelBox(10, 100, 40, 12, 4);
    EXPECT_DOUBLE_EQ(box.CX - box.HalfW, 10);
    EXPECT_DOUBLE_EQ(box.CX + box.HalfW, 50);
    EXPECT_DOUBLE_EQ(box.CY - box.HalfH, 88);  // ascent above the baseline
    EXPECT_DOUBLE_EQ(box.CY + box.HalfH, 104); // descent below it
    EXPECT_EQ(box.Angle, 0);
}

TEST(LabelRules, LinesAlignInTheirBlock)
{
    // A block 40 wide at x 100; a line 25 wide whose ink runs from 1 to 26.
    struct Case
    {
        TLabelPlace Place;
        double Left, Pen;
    } cases[] = {
        {lpEast, 100, 99},     {lpNorthEast, 100, 99},  {lpSouthEast, 100, 99},
        {lpWest, 115, 114},    {lpNorthWest, 115, 114}, {lpSouthWest, 115, 114},
        {lpNorth, 107.5, 107}, {lpSouth, 107.5, 107},   {lpCenter, 107.5, 107},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(AlignInBlock(c.Place, 100, 40, 25), c.Left) << int(c.Place);
        // The ink's left edge goes on a whole pixel (half pixels round up).
        EXPECT_DOUBLE_EQ(AlignLineStart(c.Place, 100, 40, 1, 26), c.Pen) << int(c.Place);
    }
    // A glyph whose ink starts left of its pen.
    EXPECT_DOUBLE_EQ(AlignLineStart(lpEast, 100.4, 40, -2, 20), 102);
}

TEST(LabelRules, InkExtentOfText)
{
    // A small bitmap font of 128 codes: 'A' 8 wide with ink 1..7, 'j' 5 wide
    // with ink reaching 1 pixel left of its pen, blanks without ink.
    std::vector<int> advances(128, 6);
    std::vector<qint16> inkLeft(128, 0), inkRight(128, 5);
    advances['A'] = 8;
    inkLeft['A'] = 1;
    inkRight['A'] = 7;
    advances['j'] = 5;
    inkLeft['j'] = -1;
    inkRight['j'] = 4;
    advances[' '] = 4;
    inkLeft[' '] = 1;
    inkRight[' '] = 0;
    // Ink tables one entry short: code 127 moves the pen but has no ink.
    std::vector<qint16> shortLeft(inkLeft.begin(), inkLeft.end() - 1),
        shortRight(inkRight.begin(), inkRight.end() - 1);
    struct Case
    {
        const char* Text;
        double Left, Right;
    } cases[] = {
        {"", 0, 0},
        {"A", 1, 7},
        {" A", 5, 11},
        {"A ", 1, 7},
        {"jA", -1, 12},
        {"Aj", 1, 12},
        {"   ", 0, 12}, // no ink: the whole advance
        {"A\xC8"
         "A",
         1, 15}, // a code beyond the tables is skipped
        {"\x7F"
         "A",
         7, 13}, // code 127 has no ink entry
    };
    for (const Case& c : cases) {
        double left = NaN, right = NaN;
        TextInkExtent(c.Text, advances, shortLeft, shortRight, left, right);
        EXPECT_EQ(left, c.Left) << '"' << c.Text << '"';
        EXPECT_EQ(right, c.Right) << '"' << c.Text << '"';
    }
}

TEST(LabelRules, ZoomSteps)
{
    const std::vector<TLabelStep> steps{{10, 5}, {5, 50}};
    struct Case
    {
        double Zoom, Value;
    } cases[] = {{12, 5}, {10, 5}, {9.99, 50}, {7, 50}, {5, 50}, {1, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(StepValue(steps, c.Zoom), c.Value) << "zoom " << c.Zoom;
    EXPECT_TRUE(std::isnan(StepValue({}, 3)));

    const std::vector<TLabelStep> none;
    const std::vector<TLabelStep> ranks{{8, 2}, {0, 1}};
    struct Shown
    {
        const std::vector<TLabelStep>* Labels;
        const std::vector<TLabelStep>* Ranks;
        double Value, Rank, Zoom;
        bool Shown;
    } shown[] = {
        {&none, &none, NaN, NaN, 1, true}, // no steps: everything shows
        {&steps, &none, 5, NaN, 12, true}, // value reaches the threshold
        {&steps, &none, 4.9, NaN, 12, false},
        {&steps, &none, 20, NaN, 7, false}, // zoomed out the threshold is 50
        {&steps, &none, NaN, 0, 12, false}, // a NaN value never shows with steps
        {&none, &ranks, NaN, 2, 9, true},   // rank at most the threshold
        {&none, &ranks, NaN, 2, 3, false},
        {&none, &ranks, NaN, NaN, 9, false}, // a NaN rank never shows with steps
        {&steps, &ranks, 60, 1, 3, true},    // both must hold
        {&steps, &ranks, 60, 3, 3, false},
        {&steps, &ranks, 1, 1, 3, false},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(LabelShownAtZoom(*s.Labels, *s.Ranks, s.Value, s.Rank, s.Zoom), s.Shown)
            << "value " << s.Value << " rank " << s.Rank << " zoom " << s.Zoom;
}

TEST(LabelRules, PriorityOrder)
{
    struct Case
    {
        double Rank1, Value1;
        int Index1;
        double Rank2, Value2;
        int Index2;
        int Result;
    } cases[] = {
        {1, 0, 5, 2, 0, 0, -1},                                    // lower rank first
        {2, 0, 0, 1, 0, 5, 1},         {1, 9, 5, 1, 3, 0, -1},     // at equal ranks the larger value
        {1, 3, 0, 1, 9, 5, 1},         {NaN, 9, 0, 1000, 0, 5, 1}, // a NaN rank after every number
        {1000, 0, 5, NaN, 9, 0, -1},   {NaN, 9, 5, NaN, 3, 0, -1}, // both NaN: by value
        {1, NaN, 0, 1, -1e300, 5, 1},  {1, 4, 3, 1, 4, 7, -1},     // then the index
        {NaN, NaN, 7, NaN, NaN, 3, 1}, {1, 4, 3, 1, 4, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareLabelPriority(c.Rank1, c.Value1, c.Index1, c.Rank2, c.Value2, c.Index2), c.Result)
            << c.Rank1 << "/" << c.Value1 << "/" << c.Index1 << " vs " << c.Rank2 << "/" << c.Value2 << "/"
            << c.Index2;

    // Sorting by it gives one consistent order.
    struct Label
    {
        double Rank, Value;
        int Index;
    };
    std::vector<Label> labels{{NaN, 5, 0},   {2, 1, 1}, {1, NaN, 2}, {1, 7, 3}, {2, 1, 4},
                              {NaN, NaN, 5}, {1, 7, 6}, {0, -3, 7},  {2, 9, 8}, {NaN, 5, 9}};
    std::sort(labels.begin(), labels.end(), [](const Label& A, const Label& B) {
        return CompareLabelPriority(A.Rank, A.Value, A.Index, B.Rank, B.Value, B.Index) < 0;
    });
    std::vector<int> order;
    for (const Label& label : labels)
        order.push_back(label.Index);
    EXPECT_EQ(order, (std::vector<int>{7, 3, 6, 2, 8, 1, 4, 0, 9, 5}));
}

// ---------------------------------------------------------------------------
// Polylines

TLabelPolyline Line(std::initializer_list<TLabelPoint> APoints)
{
    return TLabelPolyline(APoints);
}

::testing::AssertionResult SamePoints(const TLabelPolyline& A, const TLabelPolyline& B)
{
    if (A.size() != B.size())
        return ::testing::AssertionFailure() << A.size() << " points instead of " << B.size();
    for (size_t i = 0; i < A.size(); ++i)
        if (std::fabs(A[i].X - B[i].X) > 1e-9 || std::fabs(A[i].Y - B[i].Y) > 1e-9)
            return ::testing::AssertionFailure() << "point " << i << " is " << A[i].X << "," << A[i].Y
                                                 << " instead of " << B[i].X << "," << B[i].Y;
    return ::testing::AssertionSuccess();
}

TEST(LabelLines, ClipToTheView)
{
    // The view is 0..100 by 0..50.
    struct Case
    {
        const char* Name;
        TLabelPolyline Points;
        qsizetype Count;
        TLabelPolylines Pieces;
    } cases[] = {
        {"inside", Line({{10, 10}, {50, 20}, {90, 40}}), 3, {Line({{10, 10}, {50, 20}, {90, 40}})}},
        {"through", Line({{-50, 25}, {150, 25}}), 2, {Line({{0, 25}, {100, 25}})}},
        {"leaves and re-enters",
         Line({{10, 10}, {50, 10}, {50, 90}, {60, 90}, {60, 10}, {90, 10}}),
         6,
         {Line({{10, 10}, {50, 10}, {50, 50}}), Line({{60, 50}, {60, 10}, {90, 10}})}},
        {"outside", Line({{-10, -10}, {-20, 60}, {200, 70}}), 3, {}},
        {"corner to corner", Line({{-10, -5}, {110, 55}}), 2, {Line({{0, 0}, {100, 50}})}},
        {"along an edge", Line({{10, 0}, {90, 0}}), 2, {Line({{10, 0}, {90, 0}})}},
        {"count cuts it", Line({{10, 10}, {20, 10}, {30, 10}, {40, 10}}), 2, {Line({{10, 10}, {20, 10}})}},
        {"count beyond the points", Line({{10, 10}, {20, 10}}), 99, {Line({{10, 10}, {20, 10}})}},
        {"one point", Line({{10, 10}}), 1, {}},
        {"negative count", Line({{10, 10}, {20, 10}}), -3, {}},
        {"a NaN point splits",
         Line({{10, 10}, {20, 10}, {NaN, 10}, {30, 20}, {40, 20}}),
         5,
         {Line({{10, 10}, {20, 10}}), Line({{30, 20}, {40, 20}})}},
    };
    for (const Case& c : cases) {
        TLabelPolylines pieces{Line({{1, 1}, {2, 2}})}; // appended to, not replaced
        ClipPolyline(c.Points, c.Count, 0, 0, 100, 50, pieces);
        ASSERT_EQ(pieces.size(), c.Pieces.size() + 1) << c.Name;
        for (size_t i = 0; i < c.Pieces.size(); ++i)
            EXPECT_TRUE(SamePoints(pieces[i + 1], c.Pieces[i])) << c.Name << ", piece " << i;
    }

    // The longest piece is labelled; the first of equals wins.
    TLabelPolylines pieces;
    ClipPolyline(cases[2].Points, 6, 0, 0, 100, 50, pieces);
    double length = 0;
    EXPECT_EQ(LongestPolyline(pieces, length), 0); // 40 + 40 against 40 + 30
    EXPECT_DOUBLE_EQ(length, 80);
    pieces.push_back(Line({{0, 0}, {0, 80}}));
    EXPECT_EQ(LongestPolyline(pieces, length), 0);
    pieces.push_back(Line({{0, 0}, {0, 81}}));
    EXPECT_EQ(LongestPolyline(pieces, length), 3);
    EXPECT_DOUBLE_EQ(length, 81);
    EXPECT_EQ(LongestPolyline({}, length), -1);
    EXPECT_EQ(length, 0);
}

TEST(LabelLines, PointAtDistance)
{
    // Ten to the right, a repeated point, five down.
    const TLabelPolyline path = Line({{0, 0}, {10, 0}, {10, 0}, {10, 5}});
    const std::vector<double> cum = CumulativeLengths(path);
    EXPECT_EQ(cum, (std::vector<double>{0, 10, 10, 15}));
    EXPECT_DOUBLE_EQ(PolylineLength(path), 15);
    struct Case
    {
        double Distance, X, Y;
    } cases[] = {{-1, 0, 0},  {0, 0, 0},   {5, 5, 0},   {9.5, 9.5, 0},
                 {10, 10, 0}, {12, 10, 2}, {15, 10, 5}, {99, 10, 5}};
    for (const Case& c : cases) {
        int hint = -1;
        const TLabelPoint p = PointAtDistance(path, cum, c.Distance, hint);
        EXPECT_DOUBLE_EQ(p.X, c.X) << c.Distance;
        EXPECT_DOUBLE_EQ(p.Y, c.Y) << c.Distance;
    }

    // Walking from any hint finds what a fresh search finds.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> coord(-100, 100), dist(-5, 0);
    TLabelPolyline zigzag;
    for (int i = 0; i < 50; ++i)
        zigzag.push_back({coord(rng), coord(rng)});
    zigzag.insert(zigzag.begin() + 20, zigzag[20]); // a zero-length segment
    const std::vector<double> zcum = CumulativeLengths(zigzag);
    std::uniform_real_distribution<double> along(-5, zcum.back() + 5);
    std::uniform_int_distribution<int> anyHint(0, 80);
    int walking = 0;
    for (int k = 0; k < 2000; ++k) {
        const double d = along(rng);
        int fresh = -1, walked = anyHint(rng);
        const TLabelPoint a = PointAtDistance(zigzag, zcum, d, fresh);
        const TLabelPoint b = PointAtDistance(zigzag, zcum, d, walked);
        ASSERT_NEAR(a.X, b.X, 1e-9) << d;
        ASSERT_NEAR(a.Y, b.Y, 1e-9) << d;
        const TLabelPoint c = PointAtDistance(zigzag, zcum, d, walking); // the hint of the previous call
        ASSERT_NEAR(a.X, c.X, 1e-9) << d;
        ASSERT_NEAR(a.Y, c.Y, 1e-9) << d;
    }
}

// The largest turn, in degrees, between neighbouring segments of a path.
double LargestTurn(const TLabelPolyline& APath)
{
    double largest = 0;
    for (size_t i = 2; i < APath.size(); ++i) {
        const double a = std::atan2(APath[i - 1].Y - APath[i - 2].Y, APath[i - 1].X - APath[i - 2].X);
        const double b = std::atan2(APath[i].Y - APath[i - 1].Y, APath[i].X - APath[i - 1].X);
        double turn = std::fabs(b - a);
        if (turn > Pi)
            turn = 2 * Pi - turn;
        largest = std::max(largest, turn * 180 / Pi);
    }
    return largest;
}

TEST(LabelLines, SmoothingRoundsCornersAndKeepsStraightStretches)
{
    std::vector<double> cum;
    // Cases left unchanged.
    const TLabelPolyline corner = Line({{0, 0}, {100, 0}, {100, 100}});
    struct Unchanged
    {
        const char* Name;
        TLabelPolyline Points;
        double Window, Step;
    } unchanged[] = {
        {"one point", Line({{5, 5}}), 26, 1},
        {"no length", Line({{5, 5}, {5, 5}, {5, 5}}), 26, 1},
        {"window not above the step", corner, 1, 1},
        {"no step", corner, 26, 0},
    };
    for (const Unchanged& u : unchanged) {
        const TLabelPolyline result = SmoothForLabel(u.Points, u.Window, u.Step, false, cum);
        EXPECT_TRUE(SamePoints(result, u.Points)) << u.Name;
        EXPECT_EQ(cum, CumulativeLengths(u.Points)) << u.Name;
    }

    // A straight line stays its two ends.
    EXPECT_TRUE(
        SamePoints(SmoothForLabel(Line({{0, 0}, {30, 40}}), 26, 1, false, cum), Line({{0, 0}, {30, 40}})));
    EXPECT_DOUBLE_EQ(cum.back(), 50);

    // A right-angle corner becomes a bend of small steps that passes inside
    // the corner; the legs stay straight and the ends stay where they were.
    const TLabelPolyline smooth = SmoothForLabel(corner, 26, 1, false, cum);
    ASSERT_GE(smooth.size(), 10u);
    EXPECT_TRUE(SamePoints({smooth.front(), smooth.back()}, Line({{0, 0}, {100, 100}})));
    EXPECT_EQ(cum, CumulativeLengths(smooth));
    EXPECT_LT(LargestTurn(smooth), 10);
    double nearest = 1e9;
    for (const TLabelPoint& p : smooth) {
        nearest = std::min(nearest, std::hypot(p.X - 100, p.Y));
        EXPECT_TRUE(p.Y < 1e-9 || p.X > 100 - 1e-9 || (p.X > 80 && p.Y < 20)) << p.X << "," << p.Y;
    }
    EXPECT_GT(nearest, 3);
    EXPECT_LT(cum.back(), 200);
    EXPECT_GT(cum.back(), 190);
    // The legs are kept as a few points, not resampled pixel by pixel.
    EXPECT_LT(smooth.size(), 40u);

    // Smoothing the whole path samples it throughout and keeps its ends.
    const TLabelPolyline whole = SmoothForLabel(corner, 26, 1, true, cum);
    EXPECT_EQ(whole.size(), 201u);
    EXPECT_TRUE(SamePoints({whole.front(), whole.back()}, Line({{0, 0}, {100, 100}})));
    EXPECT_LT(LargestTurn(whole), 10);
}

// ---------------------------------------------------------------------------
// Texts along lines

// A font for the tests: ascent 10, descent 3, and the offset of the
// baselines from the line that the control would pass (2 + descent).
constexpr double Ascent = 10, Descent = 3, Offset = 5;

std::vector<double> Advances(int ACount, double AAdvance = 8)
{
    return std::vector<double>(ACount, AAdvance);
}

// The box of a placed glyph: its cell from the baseline start, turned by its angle.
TLabelBox GlyphBox(const TLabelGlyph& G, double AAdvance)
{
    const double c = std::cos(G.Angle), s = std::sin(G.Angle);
    const double rise = (Ascent - Descent) / 2;
    return Box(G.X + AAdvance / 2 * c + rise * s, G.Y + AAdvance / 2 * s - rise * c, AAdvance / 2,
               (Ascent + Descent) / 2, G.Angle);
}

struct TPlaced
{
    bool Placed = false;
    std::vector<TLabelGlyph> Glyphs;
};

TPlaced Place(const TLabelPolyline& APath, const std::vector<double>& AAdvances, TLabelPlacer* APlacer,
              bool AOverlap = false, double AMinLength = 0)
{
    TPlaced result;
    result.Placed = PlaceLineLabel(APath, PolylineLength(APath), AAdvances, int(AAdvances.size()) - 1, Ascent,
                                   Descent, Offset, AMinLength, APlacer, result.Glyphs, AOverlap);
    if (result.Placed) {
        EXPECT_EQ(result.Glyphs.size(), AAdvances.size());
    }
    return result;
}

TEST(LineLabels, HorizontalLinesReadLeftToRight)
{
    // Five glyphs 8 wide on a line 200 long at y 100: centred, upright, on
    // whole pixels, with the baselines 5 pixels above the line, whichever way
    // the line runs.
    const auto advances = Advances(5);
    for (const TLabelPolyline& line : {Line({{0, 100}, {200, 100}}), Line({{200, 100}, {0, 100}})}) {
        TLabelPlacer placer;
        placer.Clear(200, 200);
        const TPlaced placed = Place(line, advances, &placer);
        ASSERT_TRUE(placed.Placed) << line[0].X;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(placed.Glyphs[i].X, 80 + 8 * i) << "glyph " << i << " from x " << line[0].X;
            EXPECT_EQ(placed.Glyphs[i].Y, 95);
            EXPECT_EQ(placed.Glyphs[i].Angle, 0);
        }
        // Its boxes are in the placer.
        EXPECT_EQ(placer.Count(), 5);
        EXPECT_FALSE(placer.FitsBox(Box(100, 90, 1, 1)));
        // The boxes end at the descent, the margin above the line: just
        // below the line is free.
        EXPECT_TRUE(placer.FitsBox(Box(100, 101, 0.5, 0.5)));
        EXPECT_FALSE(placer.FitsBox(Box(100, 100, 0.5, 0.5)));
    }

    // Glyphs land on whole pixels, halves to even, with the advances of the
    // glyphs kept between them.
    const std::vector<double> uneven{7.5, 6.5, 9};
    const TPlaced placed = Place(Line({{0.25, 50.5}, {100.25, 50.5}}), uneven, nullptr);
    ASSERT_TRUE(placed.Placed);
    // The text (23 wide) starts at 0.25 + 38.5 = 38.75; the baseline is at 45.5.
    EXPECT_EQ(placed.Glyphs[0].X, 39);
    EXPECT_EQ(placed.Glyphs[1].X, 46); // round(46.25)
    EXPECT_EQ(placed.Glyphs[2].X, 53); // round(52.75)
    for (const TLabelGlyph& g : placed.Glyphs)
        EXPECT_EQ(g.Y, 46); // round(45.5): halves go to even
}

TEST(LineLabels, TiltedAndVerticalLinesTurnTheGlyphs)
{
    const auto advances = Advances(5);
    const double tan1 = std::tan(Pi / 180);
    struct Case
    {
        const char* Name;
        TLabelPolyline Line;
        double Angle; // of every glyph, degrees
        double SideX; // the baselines lie this way across the line
        double SideY;
    } cases[] = {
        {"down by 1 degree", Line({{0, 100}, {200, 100 + 200 * tan1}}), 1, tan1, -1},
        {"up by 1 degree", Line({{0, 100}, {200, 100 - 200 * tan1}}), -1, -tan1, -1},
        {"left and down by 1 degree", Line({{200, 100}, {0, 100 + 200 * tan1}}), -1, -tan1, -1},
        {"up by 45 degrees", Line({{0, 200}, {200, 0}}), -45, -1, -1},
        {"down by 45 degrees", Line({{0, 0}, {200, 200}}), 45, 1, -1},
        // A vertical line reads upwards, whichever way it was drawn.
        {"vertical, drawn downwards", Line({{100, 0}, {100, 200}}), -90, -1, 0},
        {"vertical, drawn upwards", Line({{100, 200}, {100, 0}}), -90, -1, 0},
        // Steeper than 80 degrees down to the right reads upwards instead.
        {"steep down to the right", Line({{95, 0}, {105, 200}}), -90 - 180 / Pi * std::atan(0.05), -1, 0},
    };
    for (const Case& c : cases) {
        TLabelPlacer placer;
        placer.Clear(200, 200);
        const TPlaced placed = Place(c.Line, advances, &placer);
        ASSERT_TRUE(placed.Placed) << c.Name;
        const TLabelPoint mid{(c.Line[0].X + c.Line[1].X) / 2, (c.Line[0].Y + c.Line[1].Y) / 2};
        for (size_t i = 0; i < placed.Glyphs.size(); ++i) {
            const TLabelGlyph& g = placed.Glyphs[i];
            EXPECT_NEAR(g.Angle * 180 / Pi, c.Angle, 1e-6) << c.Name << ", glyph " << i;
            // Consecutive glyphs advance along the reading direction.
            if (i > 0) {
                const TLabelGlyph& p = placed.Glyphs[i - 1];
                EXPECT_NEAR(g.X - p.X, 8 * std::cos(g.Angle), 1e-6) << c.Name;
                EXPECT_NEAR(g.Y - p.Y, 8 * std::sin(g.Angle), 1e-6) << c.Name;
            }
            // The baselines are Offset pixels from the line, on the side
            // above the text.
            const double cross = (g.X - c.Line[0].X) * (c.Line[1].Y - c.Line[0].Y) -
                                 (g.Y - c.Line[0].Y) * (c.Line[1].X - c.Line[0].X);
            const double distance = std::fabs(cross) / PolylineLength(c.Line);
            EXPECT_NEAR(distance, Offset, 1e-6) << c.Name;
            EXPECT_GT((g.X - mid.X) * c.SideX + (g.Y - mid.Y) * c.SideY, 0) << c.Name;
            // That side is the left of the reading direction.
            EXPECT_NEAR((g.X - c.Line[0].X) * std::sin(g.Angle) - (g.Y - c.Line[0].Y) * std::cos(g.Angle),
                        Offset, 1e-6)
                << c.Name;
        }
        // The middle glyph sits at the line's middle: from its baseline's
        // centre, Offset pixels back across the reading direction (down,
        // for a text that reads left to right) reaches the line.
        const TLabelGlyph& g = placed.Glyphs[2];
        const double cx = g.X + 4 * std::cos(g.Angle) - Offset * std::sin(g.Angle);
        const double cy = g.Y + 4 * std::sin(g.Angle) + Offset * std::cos(g.Angle);
        EXPECT_NEAR(cx, mid.X, 1e-6) << c.Name;
        EXPECT_NEAR(cy, mid.Y, 1e-6) << c.Name;
        // A turned label's boxes are its glyph boxes.
        EXPECT_EQ(placer.Count(), 5);
        for (size_t i = 0; i < placed.Glyphs.size(); ++i)
            EXPECT_FALSE(placer.FitsBox(
                Box(GlyphBox(placed.Glyphs[i], 8).CX, GlyphBox(placed.Glyphs[i], 8).CY, 0.1, 0.1)))
                << c.Name;
    }
}

TEST(LineLabels, TooShortPiecesGetNoLabel)
{
    const auto advances = Advances(5); // 40 wide, line height 13
    struct Case
    {
        const char* Name;
        double Length, MinLength;
        bool Placed;
    } cases[] = {
        {"room to spare", 100, 0, true},
        {"text and line height", 53, 0, true},
        {"shorter than text and line height", 52.9, 0, false},
        {"shorter than the text", 30, 0, false},
        {"shorter than the minimum length", 100, 100.5, false},
        {"as long as the minimum length", 100, 100, true},
    };
    for (const Case& c : cases) {
        const TPlaced placed =
            Place(Line({{10, 100}, {10 + c.Length, 100}}), advances, nullptr, false, c.MinLength);
        EXPECT_EQ(placed.Placed, c.Placed) << c.Name;
    }
    // No glyphs, or glyphs without width, place nothing.
    EXPECT_FALSE(Place(Line({{0, 0}, {100, 0}}), {}, nullptr).Placed);
    EXPECT_FALSE(Place(Line({{0, 0}, {100, 0}}), {0, 0}, nullptr).Placed);
}

// An arc of a circle of radius R around (250, 300), from angle A0 to A1
// (degrees, counter-clockwise on the screen), one point per degree.
TLabelPolyline Arc(double R, double A0, double A1)
{
    TLabelPolyline arc;
    const int steps = int(std::fabs(A1 - A0));
    for (int i = 0; i <= steps; ++i) {
        const double a = (A0 + (A1 - A0) * i / steps) * Pi / 180;
        arc.push_back({250 + R * std::cos(a), 300 - R * std::sin(a)});
    }
    return arc;
}

TEST(LineLabels, CurvedLinesWithinTheBendLimits)
{
    struct Case
    {
        const char* Name;
        TLabelPolyline Path;
        int Glyphs;
        bool Placed;
    } cases[] = {
        {"gentle arc", Arc(100, 180, 0), 5, true}, // 4.6 degrees a glyph, 18 in all
        {"gentle arc drawn backwards", Arc(100, 0, 180), 5, true},
        {"long text on a gentle arc", Arc(100, 180, 0), 15, false}, // 80 degrees from the first glyph
        {"tight arc", Arc(18, 180, 0), 3, false},                   // over 20 degrees a glyph
        {"short corner", Line({{0, 100}, {40, 100}, {40, 140}}), 5, false},
        {"corner with long legs", Line({{0, 100}, {150, 100}, {150, 250}}), 5, true},
        // A hairpin whose legs are shorter than the text, and one whose
        // legs each hold it.
        {"short hairpin", Line({{0, 100}, {30, 100}, {0, 104}}), 5, false},
        {"hairpin with long legs", Line({{0, 100}, {60, 100}, {0, 104}}), 5, true},
    };
    for (const Case& c : cases) {
        TLabelPlacer placer;
        placer.Clear(500, 500);
        const auto advances = Advances(c.Glyphs);
        const TPlaced placed = Place(c.Path, advances, &placer);
        ASSERT_EQ(placed.Placed, c.Placed) << c.Name;
        if (!placed.Placed) {
            EXPECT_EQ(placer.Count(), 0) << c.Name;
            continue;
        }
        for (size_t i = 1; i < placed.Glyphs.size(); ++i) {
            double turn = std::fabs(placed.Glyphs[i].Angle - placed.Glyphs[i - 1].Angle);
            EXPECT_LT(turn, 20 * Pi / 180) << c.Name;
        }
    }

    // On the arc over the top the text reads left to right, outside the arc,
    // each glyph turned to the arc's direction where it stands.
    for (const TLabelPolyline& arc : {Arc(100, 180, 0), Arc(100, 0, 180)}) {
        const TPlaced placed = Place(arc, Advances(5), nullptr);
        ASSERT_TRUE(placed.Placed);
        for (size_t i = 0; i < placed.Glyphs.size(); ++i) {
            const TLabelGlyph& g = placed.Glyphs[i];
            const double bx = g.X + 4 * std::cos(g.Angle), by = g.Y + 4 * std::sin(g.Angle);
            // Smoothing pulls the arc in by a fraction of a pixel.
            EXPECT_NEAR(std::hypot(bx - 250, by - 300), 100 + Offset, 0.5) << "glyph " << i;
            // The tangent there, clockwise on the screen.
            const double around = std::atan2(-(by - 300), bx - 250);
            EXPECT_NEAR(g.Angle, Pi / 2 - around, 0.02) << "glyph " << i;
            if (i > 0) {
                EXPECT_GT(g.X, placed.Glyphs[i - 1].X);
            }
        }
        // Centred on the top of the arc.
        EXPECT_NEAR(placed.Glyphs[2].X + 4 * std::cos(placed.Glyphs[2].Angle), 250, 0.5);
    }

    // With long legs the text goes onto one of them, upright.
    const TPlaced corner = Place(cases[5].Path, Advances(5), nullptr);
    ASSERT_TRUE(corner.Placed);
    for (const TLabelGlyph& g : corner.Glyphs) {
        EXPECT_EQ(g.Angle, 0);
        EXPECT_EQ(g.Y, 95);
        EXPECT_LE(g.X + 8, 150 - Ascent);
    }
    // On the long hairpin the middle (the turn) fails and the first shift
    // to the left puts the text on the upper leg, its last glyph just into
    // the rounded turn and tilted by it.
    const TPlaced hairpin = Place(cases[7].Path, Advances(5), nullptr);
    ASSERT_TRUE(hairpin.Placed);
    for (const TLabelGlyph& g : hairpin.Glyphs) {
        EXPECT_LT(std::fabs(g.Angle), 5 * Pi / 180);
        EXPECT_NEAR(g.Y, 95, 0.5);
        EXPECT_LE(g.X + 8, 60);
    }
    EXPECT_EQ(hairpin.Glyphs[0].Angle, 0);
    EXPECT_GT(hairpin.Glyphs[4].Angle, 0);
}

TEST(LineLabels, CollisionsMoveTheLabelAlongTheLine)
{
    const auto advances = Advances(5);
    const TLabelPolyline line = Line({{0, 100}, {200, 100}});
    TLabelPlacer placer;
    placer.Clear(200, 200);
    const TLabelBox blocker = Box(100, 92, 10, 10);
    placer.Add(std::array{blocker});
    // The middle and 20 px either side collide; 40 px to the left is clear.
    const TPlaced placed = Place(line, advances, &placer);
    ASSERT_TRUE(placed.Placed);
    EXPECT_EQ(placed.Glyphs[0].X, 40);
    EXPECT_EQ(placer.Count(), 6);
    for (const TLabelGlyph& g : placed.Glyphs)
        EXPECT_FALSE(OutlinesMeet(GlyphBox(g, 8), blocker));

    // On a curved line the glyph boxes are tested one by one as they are laid.
    TLabelPlacer curved;
    curved.Clear(500, 500);
    const TLabelBox top = Box(250, 190, 6, 6); // over the top of the arc
    curved.Add(std::array{top});
    const TPlaced around = Place(Arc(100, 180, 0), advances, &curved);
    ASSERT_TRUE(around.Placed);
    EXPECT_EQ(curved.Count(), 6);
    for (const TLabelGlyph& g : around.Glyphs) {
        EXPECT_NE(g.Angle, 0);
        EXPECT_FALSE(OutlinesMeet(GlyphBox(g, 8), top));
    }
    // A label that finds no free stretch is not placed and leaves nothing.
    const TPlaced again = Place(Line({{70, 100}, {130, 100}}), advances, &placer);
    EXPECT_FALSE(again.Placed);
    EXPECT_EQ(placer.Count(), 6);
}

TEST(LineLabels, OverlapPlacesAtTheFirstFitAndStillBlocks)
{
    const auto advances = Advances(5);
    const TLabelPolyline line = Line({{70, 100}, {130, 100}}); // 20 px of slack
    TLabelPlacer placer;
    placer.Clear(200, 200);
    placer.Add(std::array{Box(100, 92, 3, 3)}); // a label at the line's middle
    EXPECT_FALSE(Place(line, advances, &placer).Placed);
    EXPECT_EQ(placer.Count(), 1);

    const TPlaced placed = Place(line, advances, &placer, true);
    ASSERT_TRUE(placed.Placed);
    EXPECT_EQ(placed.Glyphs[0].X, 80); // in the middle, over the other label
    EXPECT_EQ(placer.Count(), 6);
    // Its boxes keep later labels away.
    EXPECT_FALSE(placer.FitsBox(Box(82, 90, 1, 1)));
    EXPECT_FALSE(Place(line, advances, &placer).Placed);

    // The same on a curved line, where boxes are otherwise tested as laid.
    TLabelPlacer curved;
    curved.Clear(500, 500);
    curved.Add(std::array{Box(250, 190, 30, 10)});
    const TPlaced arc = Place(Arc(100, 120, 60), advances, &curved, true);
    ASSERT_TRUE(arc.Placed);
    EXPECT_EQ(curved.Count(), 6);
    EXPECT_FALSE(Place(Arc(100, 120, 60), advances, &curved).Placed);

    // Without a placer the first geometric fit is taken.
    const TPlaced free = Place(line, advances, nullptr);
    ASSERT_TRUE(free.Placed);
    EXPECT_EQ(free.Glyphs[0].X, 80);
}

TEST(LineLabels, OneAttemptAlongAPath)
{
    // The path is centred on by default and AShift moves the text along it;
    // reversed arrays are built once and reused for the same path.
    const TLabelPolyline path = Line({{200, 50}, {0, 50}});
    const std::vector<double> cum = CumulativeLengths(path);
    const auto advances = Advances(4, 10);
    TLabelPolyline reversed;
    std::vector<double> reversedCum;
    std::vector<TLabelGlyph> glyphs;
    std::vector<TLabelBox> boxes;
    std::vector<TLabelPoint> directions;
    bool tested = true;
    TLabelPlacer placer;
    struct Case
    {
        double Shift;
        bool Placed;
        double FirstX;
    } cases[] = {{0, true, 80}, {30, true, 50},   {-30, true, 110},
                 {80, true, 0}, {80.1, false, 0}, {-80.1, false, 0}};
    for (const Case& c : cases) {
        const bool placed = PlaceAlongPath(path, cum, reversed, reversedCum, advances, 3, Ascent, Descent, 0,
                                           c.Shift, &placer, glyphs, boxes, directions, tested);
        ASSERT_EQ(placed, c.Placed) << "shift " << c.Shift;
        if (!placed)
            continue;
        ASSERT_EQ(glyphs.size(), 4u);
        ASSERT_EQ(boxes.size(), 4u);
        EXPECT_EQ(glyphs[0].X, c.FirstX) << "shift " << c.Shift;
        EXPECT_EQ(glyphs[0].Y, 50);
        EXPECT_FALSE(tested); // a straight text is left for the caller to test
        EXPECT_EQ(reversed.size(), 2u);
        EXPECT_EQ(reversed[0].X, 0);
        EXPECT_EQ(reversedCum, (std::vector<double>{0, 200}));
    }
    // Only the glyphs up to the last one given are laid.
    ASSERT_TRUE(PlaceAlongPath(path, cum, reversed, reversedCum, advances, 1, Ascent, Descent, 0, 0, nullptr,
                               glyphs, boxes, directions, tested));
    EXPECT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].X, 90);
    // A last glyph past the advances is held to them.
    ASSERT_TRUE(PlaceAlongPath(path, cum, reversed, reversedCum, advances, 99, Ascent, Descent, 0, 0, nullptr,
                               glyphs, boxes, directions, tested));
    EXPECT_EQ(glyphs.size(), 4u);
    // Too few points.
    EXPECT_FALSE(PlaceAlongPath(TLabelPolyline{{0, 0}}, std::vector<double>{0}, reversed, reversedCum,
                                advances, 3, Ascent, Descent, 0, 0, nullptr, glyphs, boxes, directions,
                                tested));
}

TEST(LineLabels, PlacedLabelsNeverOverlap)
{
    // Many curved and straight line labels and point labels in one frame:
    // whatever was placed, no two labels' boxes meet.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(-50, 850), bend(-60, 60), unit(0, 1);
    std::uniform_int_distribution<int> length(3, 12);
    TLabelPlacer placer;
    placer.Clear(800, 600);
    std::vector<std::vector<TLabelBox>> labels;
    int curved = 0;
    for (int k = 0; k < 300; ++k) {
        if (k % 3 == 0) {
            const TLabelBox box =
                MakeLabelBox(coord(rng), coord(rng) * 0.7, 20 + 40 * unit(rng), Ascent, Descent);
            if (placer.TryAdd(std::array{box}))
                labels.push_back({box});
            continue;
        }
        // A wavy line across part of the screen, clipped to it.
        TLabelPolyline line;
        double x = coord(rng), y = coord(rng) * 0.7, heading = unit(rng) * 2 * Pi;
        for (int i = 0; i < 40; ++i) {
            line.push_back({x, y});
            heading += bend(rng) * Pi / 180 / 8;
            x += 12 * std::cos(heading);
            y += 12 * std::sin(heading);
        }
        TLabelPolylines pieces;
        ClipPolyline(line, qsizetype(line.size()), 13, 13, 787, 587, pieces);
        double pieceLength = 0;
        const int longest = LongestPolyline(pieces, pieceLength);
        if (longest < 0)
            continue;
        std::vector<double> advances(length(rng));
        for (double& a : advances)
            a = 5 + 5 * unit(rng);
        std::vector<TLabelGlyph> glyphs;
        if (!PlaceLineLabel(pieces[longest], pieceLength, advances, int(advances.size()) - 1, Ascent, Descent,
                            Offset, 0, &placer, glyphs, false))
            continue;
        std::vector<TLabelBox> boxes;
        for (size_t i = 0; i < glyphs.size(); ++i)
            boxes.push_back(GlyphBox(glyphs[i], advances[i]));
        curved += glyphs[0].Angle != 0;
        labels.push_back(std::move(boxes));
    }
    EXPECT_GT(labels.size(), 40u);
    EXPECT_GT(curved, 10);
    int total = 0;
    for (size_t a = 0; a < labels.size(); ++a) {
        total += int(labels[a].size());
        for (size_t b = a + 1; b < labels.size(); ++b)
            for (const TLabelBox& boxA : labels[a])
                for (const TLabelBox& boxB : labels[b])
                    ASSERT_FALSE(OutlinesMeet(boxA, boxB)) << "labels " << a << " and " << b;
    }
    EXPECT_EQ(placer.Count(), total);
}

} // namespace
