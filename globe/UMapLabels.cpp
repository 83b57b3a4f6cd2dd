/*
 * Keeps the boxes of the placed labels in a grid of cells, answers whether a new box still fits,
 * and computes where texts go beside points and along lines. A text along a line goes through
 * PlaceLineLabel: it smooths the path, lets PlaceAlongPath lay the glyphs at the middle and then
 * at growing shifts, and adds the boxes of the first accepted attempt to the placer. The placer's
 * contents carry over from label to label until Clear, so a label placed earlier takes space from
 * later ones. Coordinates have y downwards, so "above" a baseline means a smaller y.
 */
#include "globe/UMapLabels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Pi = 3.14159265358979323846;

// The column or row of a coordinate already divided by the cell size, held
// within 0..ACount - 1. A NaN lands in the first cell.
int CellIndex(double AValue, int ACount)
{
    // The range checks run on the double, before the conversion: converting a NaN or a value
    // beyond int's range to int is undefined.
    const double f = std::floor(AValue);
    if (!(f >= 0))
        return 0;
    if (f >= ACount - 1)
        return ACount - 1;
    return int(f);
}

// Nearest integer, halves to even.
double RoundEven(double AValue)
{
    // Follows the current rounding mode, which is halves to even unless something changes it: 2.5
    // gives 2 and 3.5 gives 4.
    return std::nearbyint(AValue);
}

bool IsFinitePoint(const TLabelPoint& P)
{
    return std::isfinite(P.X) && std::isfinite(P.Y);
}

} // namespace

// ---------------------------------------------------------------------------
// TLabelPlacer

TLabelPlacer::TLabelPlacer()
{
    // Gives the placer a valid grid of one cell from the start, so boxes can be tested and added
    // before the first Clear with a real size.
    Clear(1, 1);
}

// Forgets all placed boxes but keeps the storage: the arrays and cell lists are read only up to
// their counts, so resetting the counts is enough and repeated clearing does not allocate.
void TLabelPlacer::Clear(int AWidth, int AHeight)
{
    FCount = 0;
    // Rounds up, so a partly covered cell at the right or bottom edge still counts. Sizes below 1
    // are taken as 1, which leaves at least one column and one row.
    FCols = std::max(1, (std::max(AWidth, 1) + CellSize - 1) / CellSize);
    FRows = std::max(1, (std::max(AHeight, 1) + CellSize - 1) / CellSize);
    const size_t cells = size_t(FCols) * size_t(FRows);
    // Only the number of cells matters here: a change from 4 x 3 to 6 x 2 keeps the twelve lists,
    // whose old entries are out of reach once the counts are zero.
    if (FCells.size() != cells) {
        FCells.assign(cells, {});
        FCellCounts.assign(cells, 0);
    } else
        std::fill(FCellCounts.begin(), FCellCounts.end(), 0);
}

// Gives the inclusive cell range of the upright rectangle around the turned box, widened by the
// margin. A box with HalfW 30 and HalfH 5 turned by 90 degrees reaches 5 across and 30 down. Parts
// outside the client area fall into the border cells, so boxes out there are still compared with
// each other. AddOne and FitsWith must both use this range, or two colliding boxes might share no
// cell.
TLabelPlacer::TCellRange TLabelPlacer::CellRangeOf(const TLabelBox& ABox, double ACos, double ASin) const
{
    const double c = std::fabs(ACos), s = std::fabs(ASin);
    const double across = ABox.HalfW * c + ABox.HalfH * s + FMargin;
    const double down = ABox.HalfW * s + ABox.HalfH * c + FMargin;
    TCellRange r;
    r.Col0 = CellIndex((ABox.CX - across) / CellSize, FCols);
    r.Col1 = CellIndex((ABox.CX + across) / CellSize, FCols);
    r.Row0 = CellIndex((ABox.CY - down) / CellSize, FRows);
    r.Row1 = CellIndex((ABox.CY + down) / CellSize, FRows);
    return r;
}

// Compares one box with the stored boxes in the cells it touches; a negative AGroup means the
// boxes of every group. A stored box spanning several cells may be tested more than once, which
// costs time but does not change the answer.
bool TLabelPlacer::FitsWith(const TLabelBox& A, double ACos, double ASin, int AGroup) const
{
    const double reachA = std::sqrt(A.HalfW * A.HalfW + A.HalfH * A.HalfH);
    const TCellRange range = CellRangeOf(A, ACos, ASin);
    // A's axes.
    const double ax = ACos, ay = ASin;
    for (int row = range.Row0; row <= range.Row1; ++row)
        for (int col = range.Col0; col <= range.Col1; ++col) {
            const int cell = row * FCols + col;
            const int* indices = FCells[cell].data();
            const int n = FCellCounts[cell];
            for (int k = 0; k < n; ++k) {
                const int b = indices[k];
                if (AGroup >= 0 && FGroups[b] != AGroup)
                    continue;
                const TLabelBox& B = FBoxes[b];
                const double dx = B.CX - A.CX, dy = B.CY - A.CY;
                // Cheap rejection of boxes that are plainly far apart.
                const double o = reachA + FReach[b] + FMargin;
                // The factor 2 keeps this shortcut in agreement with the axis test. Of two
                // perpendicular axes, one sees at least the centre distance divided by the square
                // root of 2, so beyond that limit one of A's axes separates the boxes anyway. With
                // o = 10 the boxes are skipped from about 14.15 pixels on.
                if (dx * dx + dy * dy > 2 * o * o * (1 + 1e-9) + 1e-9)
                    continue;
                // Separating axes: the two axes of each box.
                const double bx = FCos[b], by = FSin[b];
                const double axes[4][2] = {{ax, ay}, {-ay, ax}, {bx, by}, {-by, bx}};
                bool apart = false;
                for (const auto& u : axes) {
                    const double dist = std::fabs(u[0] * dx + u[1] * dy);
                    // Half the length of A's shadow on the axis u; rb below is the same for B.
                    const double ra = A.HalfW * std::fabs(u[0] * ax + u[1] * ay) +
                                      A.HalfH * std::fabs(-u[0] * ay + u[1] * ax);
                    const double rb = B.HalfW * std::fabs(u[0] * bx + u[1] * by) +
                                      B.HalfH * std::fabs(-u[0] * by + u[1] * bx);
                    // The comparison is strict, so boxes exactly the margin apart still collide:
                    // with ra = rb = 10 and a margin of 2, a distance of 22 is blocked and 22.5 is
                    // free.
                    if (dist > ra + rb + FMargin) {
                        apart = true;
                        break;
                    }
                }
                if (!apart)
                    return false;
            }
        }
    return true;
}

bool TLabelPlacer::FitsBox(const TLabelBox& ABox) const
{
    return FitsWith(ABox, std::cos(ABox.Angle), std::sin(ABox.Angle));
}

bool TLabelPlacer::FitsGroup(const TLabelBox& ABox, int AGroup) const
{
    return FitsWith(ABox, std::cos(ABox.Angle), std::sin(ABox.Angle), AGroup);
}

// Tests each box against the stored ones, but not the given boxes against each other, since
// neighbouring glyphs of one text may touch. Nothing is stored; only the scratch arrays for the
// cosines and sines are written.
bool TLabelPlacer::Fits(std::span<const TLabelBox> ABoxes)
{
    const size_t n = ABoxes.size();
    if (FNewCos.size() < n) {
        const size_t size = std::max<size_t>(16, std::max(n, 2 * FNewCos.size()));
        FNewCos.resize(size);
        FNewSin.resize(size);
    }
    for (size_t i = 0; i < n; ++i) {
        FNewCos[i] = std::cos(ABoxes[i].Angle);
        FNewSin[i] = std::sin(ABoxes[i].Angle);
    }
    for (size_t i = 0; i < n; ++i)
        if (!FitsWith(ABoxes[i], FNewCos[i], FNewSin[i]))
            return false;
    return true;
}

// Stores the box without testing it, so callers test first unless an overlap is wanted. The box,
// its cosine, sine, reach and group lie at the same index of five parallel arrays, which must grow
// together.
void TLabelPlacer::AddOne(const TLabelBox& ABox, int AGroup)
{
    // The arrays' size is their capacity, and FCount says how much of it is in use; the capacity
    // goes 64, 128, 256 and so on.
    if (size_t(FCount) == FBoxes.size()) {
        const size_t size = std::max<size_t>(64, 2 * FBoxes.size());
        FBoxes.resize(size);
        FCos.resize(size);
        FSin.resize(size);
        FReach.resize(size);
        FGroups.resize(size);
    }
    const int index = FCount;
    const double c = std::cos(ABox.Angle), s = std::sin(ABox.Angle);
    FBoxes[index] = ABox;
    FCos[index] = c;
    FSin[index] = s;
    FReach[index] = std::sqrt(ABox.HalfW * ABox.HalfW + ABox.HalfH * ABox.HalfH);
    FGroups[index] = AGroup;
    const TCellRange range = CellRangeOf(ABox, c, s);
    for (int row = range.Row0; row <= range.Row1; ++row)
        for (int col = range.Col0; col <= range.Col1; ++col) {
            const int cell = row * FCols + col;
            std::vector<int>& list = FCells[cell];
            int& used = FCellCounts[cell];
            // Cell lists grow the same way, from 8 entries upwards; entries from the used count on
            // are leftovers and must not be read.
            if (size_t(used) == list.size())
                list.resize(std::max<size_t>(8, 2 * list.size()));
            list[used++] = index;
        }
    ++FCount;
}

void TLabelPlacer::Add(std::span<const TLabelBox> ABoxes, int AGroup)
{
    for (const TLabelBox& box : ABoxes)
        AddOne(box, AGroup);
}

// All or nothing: if one box collides, none is added, so a rejected text leaves no stray glyph
// boxes behind to block later labels.
bool TLabelPlacer::TryAdd(std::span<const TLabelBox> ABoxes)
{
    if (!Fits(ABoxes))
        return false;
    Add(ABoxes);
    return true;
}

// ---------------------------------------------------------------------------
// Rules for one label

TLabelBox MakeLabelBox(double X, double Y, double AWidth, double AAscent, double ADescent)
{
    TLabelBox box;
    box.CX = X + AWidth / 2;
    // X, Y is the start of the baseline, not a corner. With Y = 100, ascent 12 and descent 4 the
    // centre is at 96 and HalfH is 8, so the box spans 88 to 104.
    box.CY = Y - (AAscent - ADescent) / 2;
    box.HalfW = AWidth / 2;
    box.HalfH = (AAscent + ADescent) / 2;
    box.Angle = 0;
    return box;
}

// Finds the baseline start of a text beside a symbol at X, Y. The west places subtract the text's
// width so that the text ends at the symbol; the north and south places shift by descent or ascent
// so that the text's bottom or top edge, not its baseline, keeps the distance.
void LabelOrigin(TLabelPlace APlace, double X, double Y, double ARadius, double AGap, double AWidth,
                 double AAscent, double ADescent, double& OX, double& OY)
{
    const double r = ARadius + AGap;
    // The offset along each axis for a diagonal place, so that the text's near corner is r from
    // the centre: a radius of 8 and a gap of 2 give about 7.07.
    const double d = r * std::sqrt(0.5);
    switch (APlace) {
    case lpEast:
        OX = X + r;
        OY = Y;
        break;
    case lpWest:
        OX = X - r - AWidth;
        OY = Y;
        break;
    case lpNorth:
        OX = X - AWidth / 2;
        OY = Y - r - ADescent;
        break;
    case lpSouth:
        OX = X - AWidth / 2;
        OY = Y + r + AAscent;
        break;
    case lpNorthEast:
        OX = X + d;
        OY = Y - d - ADescent;
        break;
    case lpNorthWest:
        OX = X - d - AWidth;
        OY = Y - d - ADescent;
        break;
    case lpSouthEast:
        OX = X + d;
        OY = Y + d + AAscent;
        break;
    case lpSouthWest:
        OX = X - d - AWidth;
        OY = Y + d + AAscent;
        break;
    case lpCenter:
    default:
        OX = X - AWidth / 2;
        // Undoes the vertical shift of MakeLabelBox, so the box made from this origin has its
        // centre at X, Y.
        OY = Y + (AAscent - ADescent) / 2;
        break;
    }
}

double AlignInBlock(TLabelPlace APlace, double X, double ABlockWidth, double ALineWidth)
{
    switch (APlace) {
    case lpWest:
    case lpNorthWest:
    case lpSouthWest:
        return X + ABlockWidth - ALineWidth;
    case lpNorth:
    case lpSouth:
    case lpCenter:
        return X + (ABlockWidth - ALineWidth) / 2;
    default:
        return X;
    }
}

double AlignLineStart(TLabelPlace APlace, double X, double ABlockWidth, double AInkLeft, double AInkRight)
{
    // Rounds the left edge of the ink, not the pen, to a whole pixel, then steps back to the pen
    // position. With X = 10.3, an eastern place and ink starting 2 pixels after the pen, the ink
    // goes to 10 and the pen to 8.
    return std::floor(AlignInBlock(APlace, X, ABlockWidth, AInkRight - AInkLeft) + 0.5) - AInkLeft;
}

void TextInkExtent(QByteArrayView AText, std::span<const int> AAdvances, std::span<const qint16> AInkLefts,
                   std::span<const qint16> AInkRights, double& ALeft, double& ARight)
{
    double pen = 0;
    bool inked = false;
    ALeft = 0;
    ARight = 0;
    for (const char ch : AText) {
        // A char may be signed, so codes from 128 up must pass through quint8 to serve as an
        // index.
        const size_t code = quint8(ch);
        // A character without an advance in the table adds neither ink nor width.
        if (code >= AAdvances.size())
            continue;
        // A right edge left of the left edge marks a glyph without ink, such as a space can be; it
        // still moves the pen.
        if (code < AInkLefts.size() && code < AInkRights.size() && AInkRights[code] >= AInkLefts[code]) {
            const double left = pen + AInkLefts[code], right = pen + AInkRights[code];
            if (!inked) {
                ALeft = left;
                ARight = right;
                inked = true;
            } else {
                ALeft = std::min(ALeft, left);
                ARight = std::max(ARight, right);
            }
        }
        pen += AAdvances[code];
    }
    // A text without any ink is measured by its advances instead, so blanks keep their width.
    if (!inked) {
        ALeft = 0;
        ARight = pen;
    }
}

// Takes the first step whose Zoom is not above AZoom, so the steps must run from the highest zoom
// to the lowest. With (8, 100) and (4, 500), zoom 9 gives 100 and zoom 5 gives 500; below the
// lowest step the last threshold still holds.
double StepValue(std::span<const TLabelStep> ASteps, double AZoom)
{
    if (ASteps.empty())
        return std::numeric_limits<double>::quiet_NaN();
    for (const TLabelStep& step : ASteps)
        if (step.Zoom <= AZoom)
            return step.Threshold;
    return ASteps.back().Threshold;
}

// The value must reach its threshold, while the rank must not exceed its own, so a smaller rank is
// the more important. An empty step list sets no condition; where there are steps, a NaN value or
// rank hides the label.
bool LabelShownAtZoom(std::span<const TLabelStep> ALabelSteps, std::span<const TLabelStep> ARankSteps,
                      double AValue, double ARank, double AZoomFactor)
{
    if (!ALabelSteps.empty() && !(!std::isnan(AValue) && AValue >= StepValue(ALabelSteps, AZoomFactor)))
        return false;
    if (!ARankSteps.empty() && !(!std::isnan(ARank) && ARank <= StepValue(ARankSteps, AZoomFactor)))
        return false;
    return true;
}

// ---------------------------------------------------------------------------
// Texts along lines

void ClipPolyline(std::span<const TLabelPoint> APoints, qsizetype ACount, double ALeft, double ATop,
                  double ARight, double ABottom, TLabelPolylines& APieces)
{
    // A count outside the span's size is cut to it. Pieces are appended to APieces, so what the
    // caller left there stays.
    const qsizetype n = std::clamp<qsizetype>(ACount, 0, qsizetype(APoints.size()));
    if (n < 2)
        return;
    TLabelPolyline piece;
    bool open = false;
    bool keptToEnd = false; // the previous segment was kept up to its end
    // Ends the current piece and keeps it only if it has two points or more. The clear after the
    // move is needed because a moved-from vector has no guaranteed contents.
    auto close = [&]() {
        if (open && piece.size() >= 2)
            APieces.push_back(std::move(piece));
        piece.clear();
        open = false;
        keptToEnd = false;
    };
    for (qsizetype i = 1; i < n; ++i) {
        const TLabelPoint& P = APoints[i - 1];
        const TLabelPoint& Q = APoints[i];
        // A point that is not finite breaks the line: both segments that touch it are dropped, and
        // the next good segment starts a new piece.
        if (!IsFinitePoint(P) || !IsFinitePoint(Q)) {
            close();
            continue;
        }
        const double dx = Q.X - P.X, dy = Q.Y - P.Y;
        double t0 = 0, t1 = 1;
        bool kept = true;
        // Liang-Barsky: narrow [t0, t1] by each edge's half plane.
        auto edge = [&](double p, double q) {
            if (!kept)
                return;
            // The segment runs parallel to this edge, so it lies wholly inside or outside; one
            // lying exactly on the edge (q = 0) is kept.
            if (p == 0) {
                if (q < 0)
                    kept = false;
                return;
            }
            const double r = q / p;
            // A negative p means the segment enters through this edge, which can only raise t0; a
            // positive p means it leaves, which can only lower t1. From X = -10 to 30 with ALeft =
            // 0, p is -40 and q is -10, so t0 becomes 0.25.
            if (p < 0) {
                if (r > t1)
                    kept = false;
                else if (r > t0)
                    t0 = r;
            } else {
                if (r < t0)
                    kept = false;
                else if (r < t1)
                    t1 = r;
            }
        };
        edge(-dx, P.X - ALeft);
        edge(dx, ARight - P.X);
        edge(-dy, P.Y - ATop);
        edge(dy, ABottom - P.Y);
        if (!kept) {
            close();
            continue;
        }
        // A piece goes on only if the last segment was kept to its end and this one from its
        // start; otherwise the line left the rectangle in between, and joining the parts would
        // draw a false connection.
        if (!(open && keptToEnd && t0 == 0)) {
            close();
            piece.push_back({P.X + t0 * dx, P.Y + t0 * dy});
            open = true;
        }
        piece.push_back({P.X + t1 * dx, P.Y + t1 * dy});
        // The exact comparison works because t1 stays the literal 1 unless an edge really
        // shortened the segment.
        keptToEnd = t1 == 1;
    }
    close();
}

double PolylineLength(std::span<const TLabelPoint> APoints)
{
    double length = 0;
    for (size_t i = 1; i < APoints.size(); ++i)
        length += std::sqrt((APoints[i].X - APoints[i - 1].X) * (APoints[i].X - APoints[i - 1].X) +
                            (APoints[i].Y - APoints[i - 1].Y) * (APoints[i].Y - APoints[i - 1].Y));
    return length;
}

// Returns -1 and length 0 when there are no pieces; of equally long pieces the first wins.
int LongestPolyline(const TLabelPolylines& APieces, double& ALength)
{
    int best = -1;
    ALength = 0;
    for (size_t i = 0; i < APieces.size(); ++i) {
        const double length = PolylineLength(APieces[i]);
        if (best < 0 || length > ALength) {
            best = int(i);
            ALength = length;
        }
    }
    return best;
}

// Entry i is the length of the path up to point i, so the result starts at 0, never falls for
// finite points, and has as many entries as there are points.
std::vector<double> CumulativeLengths(std::span<const TLabelPoint> APoints)
{
    std::vector<double> result(APoints.size());
    double length = 0;
    for (size_t i = 1; i < APoints.size(); ++i) {
        const double dx = APoints[i].X - APoints[i - 1].X, dy = APoints[i].Y - APoints[i - 1].Y;
        length += std::sqrt(dx * dx + dy * dy);
        result[i] = length;
    }
    return result;
}

// Distances beyond either end give the end point. AHint carries the segment found from call to
// call: a negative hint asks for a binary search, any other is walked from, which is cheap when
// the distances change little. Calls answered with an end point leave the hint alone.
TLabelPoint PointAtDistance(std::span<const TLabelPoint> APoints, std::span<const double> ACumulative,
                            double ADistance, int& AHint)
{
    const int n = int(std::min(APoints.size(), ACumulative.size()));
    if (n == 0)
        return {};
    if (ADistance <= 0 || n == 1)
        return APoints[0];
    if (ADistance >= ACumulative[n - 1])
        return APoints[n - 1];
    const int last = n - 2; // the last segment
    int i;
    if (AHint < 0) {
        // The largest i with ACumulative[i] <= ADistance.
        int lo = 0, hi = last;
        while (lo < hi) {
            // Rounding the middle up is what ends the loop: with lo = 0 and hi = 1, a middle of 0
            // could set lo to 0 again for ever.
            const int mid = lo + (hi - lo + 1) / 2;
            if (ACumulative[mid] <= ADistance)
                lo = mid;
            else
                hi = mid - 1;
        }
        i = lo;
    } else {
        i = std::min(AHint, last);
        while (i > 0 && ADistance < ACumulative[i])
            --i;
        while (i < last && ADistance >= ACumulative[i + 1])
            ++i;
    }
    AHint = i;
    const double length = ACumulative[i + 1] - ACumulative[i];
    // Keeps a zero or NaN length out of the division.
    if (!(length > 0))
        return APoints[i];
    // With cumulative lengths 0, 10, 30 and a distance of 15, i is 1 and t is 0.25.
    const double t = (ADistance - ACumulative[i]) / length;
    return {APoints[i].X + t * (APoints[i + 1].X - APoints[i].X),
            APoints[i].Y + t * (APoints[i + 1].Y - APoints[i].Y)};
}

// Rounds the corners of a path by a moving average over evenly spaced samples, so that glyphs turn
// gradually. ACumulative always belongs to the returned path, not to the input. A path that cannot
// be smoothed comes back as it is.
TLabelPolyline SmoothForLabel(std::span<const TLabelPoint> APoints, double AWindow, double AStep, bool AWhole,
                              std::vector<double>& ACumulative)
{
    auto unchanged = [&]() {
        TLabelPolyline copy(APoints.begin(), APoints.end());
        ACumulative = CumulativeLengths(copy);
        return copy;
    };
    const int count = int(std::min<size_t>(APoints.size(), size_t(std::numeric_limits<int>::max())));
    if (count < 2 || !(AStep > 0) || !(AWindow > AStep))
        return unchanged();
    const std::vector<double> inputCum = CumulativeLengths(APoints);
    const double L = inputCum.back();
    if (!(L > 0) || !std::isfinite(L))
        return unchanged();

    // Resample at equal spacing. A path too long for that many samples is
    // sampled more coarsely rather than exhausting memory; no screen path
    // comes near the limit.
    constexpr double MaxSamples = 1 << 22;
    // Rounding up keeps the spacing at or below AStep: a length of 10 with a step of 3 gives 5
    // samples, 2.5 apart.
    const double wanted = std::ceil(L / AStep) + 1;
    const int n = wanted <= MaxSamples ? int(wanted) : int(MaxSamples);
    const double interval = L / (n - 1);
    const double halfWindow = RoundEven((AWindow / 2) / interval);
    const int h = halfWindow > 0 ? int(std::min<double>(halfWindow, n)) : 0;

    std::vector<TLabelPoint> samples(n);
    int hint = -1;
    for (int j = 0; j < n - 1; ++j)
        samples[j] = PointAtDistance(APoints, inputCum, j * interval, hint);
    // The last sample is copied, not computed, so the path ends exactly at its last point.
    samples[n - 1] = APoints[count - 1];

    // The sample ranges to smooth: around each interior corner, merged where
    // they overlap or adjoin.
    std::vector<std::pair<int, int>> ranges;
    if (AWhole)
        ranges.push_back({0, n - 1});
    else
        for (int v = 1; v < count - 1; ++v) {
            // The corner's position counted in samples. Further than h samples from a corner the
            // window covers a straight stretch, where the average is the sample itself, so only
            // this range needs work. With c = 40.3 and h = 16 it is 23 to 58.
            const double c = inputCum[v] / interval;
            const int lo = int(std::clamp(std::floor(c) - h - 1, 0.0, double(n - 1)));
            const int hi = int(std::clamp(std::ceil(c) + h + 1, 0.0, double(n - 1)));
            // Corners come in path order, so comparing with the last range is enough to keep the
            // ranges sorted and disjoint, which the output loop relies on.
            if (!ranges.empty() && lo <= ranges.back().second + 1)
                ranges.back().second = std::max(ranges.back().second, hi);
            else
                ranges.push_back({lo, hi});
        }

    // Running sums make each average two lookups and a subtraction, whatever the window's width.
    std::vector<double> sumX(n + 1), sumY(n + 1);
    for (int k = 0; k < n; ++k) {
        sumX[k + 1] = sumX[k] + samples[k].X;
        sumY[k + 1] = sumY[k] + samples[k].Y;
    }

    TLabelPolyline result;
    // A gap between ranges is straight: its first and last samples suffice.
    auto emitGap = [&](int AFrom, int ATo) {
        if (ATo < AFrom)
            return;
        result.push_back(samples[AFrom]);
        if (ATo > AFrom)
            result.push_back(samples[ATo]);
    };
    int next = 0;
    for (const auto& [from, to] : ranges) {
        emitGap(next, from - 1);
        for (int k = from; k <= to; ++k) {
            // The window shrinks evenly towards the ends of the path: with h = 16, sample 3
            // averages samples 0 to 6. It stays centred, and the two end points do not move.
            const int g = std::min({k, n - 1 - k, h});
            if (g == 0) {
                result.push_back(samples[k]);
                continue;
            }
            const double w = 2 * g + 1;
            result.push_back({(sumX[k + g + 1] - sumX[k - g]) / w, (sumY[k + g + 1] - sumY[k - g]) / w});
        }
        next = to + 1;
    }
    // Without interior corners there are no ranges, and this alone yields the path's first and
    // last samples.
    emitGap(next, n - 1);

    ACumulative = CumulativeLengths(result);
    return result;
}

// Lays the glyphs centred on the path, moved by AShift, and returns false if the text does not fit
// its length, bends too sharply or hits a placed box. After false the output vectors may hold a
// partial text. ATested tells the caller that the boxes have already passed the placer; nothing is
// added to it here.
bool PlaceAlongPath(std::span<const TLabelPoint> APoints, std::span<const double> ACumulative,
                    TLabelPolyline& AReversedPoints, std::vector<double>& AReversedCumulative,
                    std::span<const double> AAdvances, int ALastGlyph, double AAscent, double ADescent,
                    double AOffset, double AShift, const TLabelPlacer* APlacer,
                    std::vector<TLabelGlyph>& AGlyphs, std::vector<TLabelBox>& ABoxes,
                    std::vector<TLabelPoint>& ADirections, bool& ATested)
{
    AGlyphs.clear();
    ABoxes.clear();
    ADirections.clear();
    ATested = false;
    const size_t n = std::min(APoints.size(), ACumulative.size());
    if (n < 2)
        return false;
    const int lastGlyph = std::min<qsizetype>(ALastGlyph, qsizetype(AAdvances.size()) - 1);
    if (lastGlyph < 0)
        return false;
    double T = 0;
    for (int i = 0; i <= lastGlyph; ++i)
        T += AAdvances[i];
    if (!(T > 0))
        return false;
    const double H = ACumulative[n - 1];
    const double B = AAscent + ADescent;
    // With a path of 200, a text of 100 and a shift of -30, the text starts at 20. The small
    // tolerance below accepts rounding errors at the ends, and the clamp then removes them.
    double s = (H - T) / 2 + AShift;
    if (!(s >= -1e-6) || !(s + T <= H + 1e-6))
        return false;
    s = std::clamp(s, 0.0, std::max(H - T, 0.0));

    // Reading direction: a text that would run right to left, or downwards,
    // is laid along the reversed path instead.
    std::span<const TLabelPoint> path = APoints.first(n);
    std::span<const double> cum = ACumulative.first(n);
    int hint = -1;
    const TLabelPoint A = PointAtDistance(path, cum, s, hint);
    const TLabelPoint Z = PointAtDistance(path, cum, s + T, hint);
    static const double sin10 = std::sin(10 * Pi / 180), cos10 = std::cos(10 * Pi / 180);
    // True for directions between 80 and 260 degrees, measured with y down. A text running
    // straight down is thus reversed, one running straight up is kept, and the 10 degrees of tilt
    // keep nearly vertical lines from sitting on the limit.
    if (sin10 * (Z.Y - A.Y) - cos10 * (Z.X - A.X) > 0) {
        // The reversed path is reused whenever its size matches, so a caller must pass these two
        // buffers only with the same path, or empty.
        if (AReversedPoints.size() != n || AReversedCumulative.size() != n) {
            AReversedPoints.resize(n);
            AReversedCumulative.resize(n);
            for (size_t i = 0; i < n; ++i) {
                AReversedPoints[i] = path[n - 1 - i];
                AReversedCumulative[i] = H - cum[n - 1 - i];
            }
        }
        path = AReversedPoints;
        cum = AReversedCumulative;
        // The same stretch measured from the other end: 20 to 120 of 200 becomes a start at 80.
        s = H - (s + T);
    }

    static const double cos20 = std::cos(20 * Pi / 180), cos60 = std::cos(60 * Pi / 180),
                        cosHalf = std::cos(0.5 * Pi / 180);
    const int glyphCount = lastGlyph + 1;
    AGlyphs.reserve(glyphCount);
    ABoxes.reserve(glyphCount);
    ADirections.reserve(glyphCount);
    bool straight = true;
    int untested = 0; // the first box not yet tested against the placer
    hint = -1;
    for (int i = 0; i < glyphCount; ++i) {
        const double a = AAdvances[i];
        // The local direction, over at least a quarter of the line height.
        const double g = std::max(a / 2, B / 4);
        const TLabelPoint P0 = PointAtDistance(path, cum, std::max(0.0, s + a / 2 - g), hint);
        const TLabelPoint P1 = PointAtDistance(path, cum, std::min(H, s + a / 2 + g), hint);
        const double dx = P1.X - P0.X, dy = P1.Y - P0.Y;
        const double length = std::sqrt(dx * dx + dy * dy);
        TLabelPoint dir{1, 0};
        if (length > 0)
            dir = {dx / length, dy / length};
        if (i > 0) {
            const TLabelPoint& previous = ADirections.back();
            const TLabelPoint& first = ADirections.front();
            // Gives up where a glyph turns more than 20 degrees from the one before, or more than
            // 60 from the first.
            if (dir.X * previous.X + dir.Y * previous.Y < cos20 || dir.X * first.X + dir.Y * first.Y < cos60)
                return false;
        }
        // One glyph more than half a degree off the horizontal makes the whole text curved.
        if (!(dir.X > cosHalf))
            straight = false;
        const double K = dir.X, L = dir.Y;
        const TLabelPoint M = PointAtDistance(path, cum, s + a / 2, hint);
        // The baseline's centre lies across the line, to the left of the
        // reading direction.
        const double bx = M.X + AOffset * L, by = M.Y - AOffset * K;
        TLabelGlyph glyph;
        glyph.X = bx - (a / 2) * K;
        glyph.Y = by - (a / 2) * L;
        const double rise = (AAscent - ADescent) / 2;
        TLabelBox box;
        box.CX = bx + rise * L;
        box.CY = by - rise * K;
        box.HalfW = a / 2;
        box.HalfH = B / 2;
        box.Angle = std::atan2(L, K);
        AGlyphs.push_back(glyph);
        ABoxes.push_back(box);
        ADirections.push_back(dir);
        // Testing waits while the text looks straight, because a straight text gets new boxes
        // below. At the first tilted glyph the boxes so far are tested together, and from then on
        // each as it is made, so a blocked text is given up early.
        if (!straight && APlacer) {
            for (; untested <= i; ++untested)
                if (!APlacer->FitsBox(ABoxes[untested]))
                    return false;
        }
        s += a;
    }

    // Neither crowded nor torn apart by a bend.
    for (int i = 0; i + 1 < glyphCount; ++i) {
        const double D = (AAdvances[i] + AAdvances[i + 1]) / 2;
        if (!(D > 0))
            continue;
        const double dx = ABoxes[i + 1].CX - ABoxes[i].CX, dy = ABoxes[i + 1].CY - ABoxes[i].CY;
        const double distance = std::sqrt(dx * dx + dy * dy);
        // For two advances of 10 the centres must lie between 8.5 and 14 apart.
        if (distance < 0.85 * D || distance > 1.4 * D)
            return false;
    }

    if (straight) {
        // Upright on whole pixels, so that the bitmap glyphs stay crisp.
        double meanY = 0;
        for (const TLabelGlyph& glyph : AGlyphs)
            meanY += glyph.Y;
        const double y = RoundEven(meanY / glyphCount);
        double pen = AGlyphs[0].X;
        // The pen itself stays unrounded, so rounding errors do not add up along the text.
        for (int i = 0; i < glyphCount; ++i) {
            AGlyphs[i].X = RoundEven(pen);
            AGlyphs[i].Y = y;
            AGlyphs[i].Angle = 0;
            // The glyphs have moved, so the boxes are rebuilt to match; they have not met the
            // placer yet, hence ATested is false for a straight text.
            ABoxes[i] = MakeLabelBox(AGlyphs[i].X, y, AAdvances[i], AAscent, ADescent);
            pen += AAdvances[i];
        }
    } else
        for (int i = 0; i < glyphCount; ++i)
            AGlyphs[i].Angle = ABoxes[i].Angle;

    ATested = APlacer && !straight;
    return true;
}

// On success AGlyphs holds the text and its boxes are in the placer; on failure AGlyphs is empty
// and the placer unchanged. Without a placer the first position that suits the path is taken.
bool PlaceLineLabel(std::span<const TLabelPoint> APoints, double APathLength,
                    std::span<const double> AAdvances, int ALastGlyph, double AAscent, double ADescent,
                    double AOffset, double AMinLength, TLabelPlacer* APlacer,
                    std::vector<TLabelGlyph>& AGlyphs, bool AOverlap)
{
    AGlyphs.clear();
    const int lastGlyph = std::min<qsizetype>(ALastGlyph, qsizetype(AAdvances.size()) - 1);
    double T = 0;
    for (int i = 0; i <= lastGlyph; ++i)
        T += AAdvances[i];
    // The path must exceed the text by one line height: a text of 100 with ascent 12 and descent 4
    // needs 116.
    if (!(T > 0) || AMinLength > APathLength || !(APathLength >= T + AAscent + ADescent))
        return false;

    std::vector<double> cum;
    const TLabelPolyline path = SmoothForLabel(APoints, 2 * (AAscent + ADescent), 1, false, cum);
    if (path.size() < 2)
        return false;

    // Try the middle first, then stretches ever further to either side.
    const double slack = std::max(cum.back() - T, 0.0);
    // The second term limits the search to 8 shifts per side. With T = 100, a slack of 400 gives a
    // stride of 50 and 4 shifts per side; a slack of 4000 gives 250 and 8.
    const double stride = std::max(T / 2, slack / 16);
    const double steps = std::ceil((slack / 2) / stride);
    // Also stops a NaN or infinite count before the conversion to int.
    if (!(steps < double(1 << 30)))
        return false;
    const int k = int(steps);

    const TLabelPlacer* tester = AOverlap ? nullptr : APlacer;
    TLabelPolyline reversed;
    std::vector<double> reversedCum;
    std::vector<TLabelGlyph> glyphs;
    std::vector<TLabelBox> boxes;
    std::vector<TLabelPoint> directions;
    bool tested = false;
    for (int j = 0; j <= 2 * k; ++j) {
        // The shifts run 0, -1, +1, -2, +2 strides and so on; the clamp puts the outermost
        // attempts exactly at the path's ends.
        double shift = std::clamp(((j + 1) / 2) * stride, 0.0, slack / 2);
        if (j % 2 == 1)
            shift = -shift;
        if (!PlaceAlongPath(path, cum, reversed, reversedCum, AAdvances, lastGlyph, AAscent, ADescent,
                            AOffset, shift, tester, glyphs, boxes, directions, tested))
            continue;
        bool taken;
        if (!APlacer)
            taken = true;
        else if (AOverlap || tested) {
            // Boxes already tested need no second test, and those of an overlapping text go in
            // untested so that they still block later labels.
            APlacer->Add(boxes);
            taken = true;
        } else
            taken = APlacer->TryAdd(boxes);
        if (taken) {
            AGlyphs = std::move(glyphs);
            return true;
        }
    }
    return false;
}
