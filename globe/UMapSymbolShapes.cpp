/*
 * Works out the shapes of map symbols as plain vertices and decides which symbols a view can show.
 * A symbol's outline starts as a ring of points around its centre. It then becomes either a unit
 * shape, which a matrix scales and places for symbols sized in pixels, or a ring laid directly on
 * the sphere. The fans, strips, loops and points that result can be appended to a batch as indexed
 * triangles, lines and points. Visibility is tested from coarse to fine, by tile, by group of
 * symbols and by symbol, with radii that allow for corners reaching beyond the nominal radius.
 */
#include "globe/UMapSymbolShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int MaxSegments = 240;
constexpr int MinSegments = 24;

// Brings a wanted segment count into 24 to 240 before it is converted to int.
int ClampSegments(double AWanted)
{
    // Written as a negated comparison so that NaN also ends here. A plain "less than" would let it
    // through to the int conversion, which is undefined for NaN.
    if (!(AWanted >= MinSegments))
        return MinSegments;
    if (AWanted >= MaxSegments)
        return MaxSegments;
    return int(AWanted);
}

// Lifts a plane point to (x, y, x² + y²). The third coordinate is the squared distance from the
// centre, which ScreenSymbolMatrix multiplies by a negative factor so that the flat shape bends
// down with the sphere.
TVec3 UnitVertex(const TPlanePoint& P)
{
    return TVec3{P.X, P.Y, P.X * P.X + P.Y * P.Y};
}

TVec3 Scaled(const TVec3& V, double K)
{
    return TVec3{V.X * K, V.Y * K, V.Z * K};
}

TVec3 Added(const TVec3& A, const TVec3& B)
{
    return TVec3{A.X + B.X, A.Y + B.Y, A.Z + B.Z};
}

// The unit circle of ASegments points from east, counterclockwise.
std::vector<TPlanePoint> UnitCircle(int ASegments)
{
    std::vector<TPlanePoint> points(size_t(std::max(ASegments, 0)));
    for (int i = 0; i < ASegments; ++i) {
        const double a = 2 * Pi * i / ASegments;
        points[size_t(i)] = TPlanePoint{std::cos(a), std::sin(a)};
    }
    return points;
}

// The distinct points of a shape's outline in the plane at angle 0 with
// ASegments wanted: the circle for round shapes, else the outline ring.
std::vector<TPlanePoint> UnitOutline(TCircleSymbol ASymbol, int ASegments)
{
    // The empty result is what makes SymbolShapeGeometry return no primitives for this shape.
    if (ASymbol == csyNone)
        return {};
    if (IsRoundSymbol(ASymbol))
        return UnitCircle(ASegments);
    const TOutlineRing ring = SymbolOutlineRing(ASymbol, 0, ASegments);
    std::vector<TPlanePoint> points(size_t(ring.Count()));
    for (int i = 0; i < ring.Count(); ++i)
        points[size_t(i)] = ring.Point(i);
    return points;
}

// A fan from the centre over a closed ring.
TShapePrimitive Fan(const TVec3& ACentre, const std::vector<TVec3>& ARing, TShapePaint APaint)
{
    TShapePrimitive fan{spkTriangleFan, APaint, {}};
    // Room for the centre, the ring and the repeated first ring point that closes the fan.
    fan.Vertices.reserve(ARing.size() + 2);
    fan.Vertices.push_back(ACentre);
    fan.Vertices.insert(fan.Vertices.end(), ARing.begin(), ARing.end());
    if (!ARing.empty())
        fan.Vertices.push_back(ARing.front());
    return fan;
}

// A strip between two closed rings of equal length.
TShapePrimitive Strip(const std::vector<TVec3>& AInner, const std::vector<TVec3>& AOuter, TShapePaint APaint)
{
    TShapePrimitive strip{spkTriangleStrip, APaint, {}};
    const size_t n = std::min(AInner.size(), AOuter.size());
    strip.Vertices.reserve(2 * n + 2);
    // Runs one step past the last pair, so that i % n returns to pair 0 and closes the band. The
    // test n > 0 keeps empty rings from reaching the modulo.
    for (size_t i = 0; i <= n && n > 0; ++i) {
        strip.Vertices.push_back(AInner[i % n]);
        strip.Vertices.push_back(AOuter[i % n]);
    }
    return strip;
}

} // namespace

// Zero, a negative value or NaN counts as "not given" and yields the default opacity, so a fill
// cannot be made fully transparent through this value.
float EffectiveSymbolOpacity(float AFillOpacity)
{
    return AFillOpacity > 0 ? AFillOpacity : SymbolFillOpacity;
}

// A choice is one-based, and 0 means that symbols keep their own shapes. Values outside 1 to
// CircleSymbolCount fall back to 0, which lets DrawnShapeOf and TileReachFactor cast the choice
// minus one without a range check.
int SymbolChoiceInForce(int ASymbolChoice)
{
    return ASymbolChoice >= 1 && ASymbolChoice <= CircleSymbolCount ? ASymbolChoice : 0;
}

TCircleSymbol DrawnShapeOf(const TMapSymbol& ASymbol, int AChoice)
{
    return AChoice > 0 ? TCircleSymbol(AChoice - 1) : ASymbol.Symbol;
}

// A radius in pixels wins and is taken as it is. Otherwise the ground radius holds, but never less
// than MinRadiusPx or 3 pixels. At 1000 pixels per radian, RadiusPx 2 gives 0.002, while RadiusKm
// 0 with MinRadiusPx 5 gives 0.005. APixelsPerRadian must be above 0.
double SymbolAngularRadius(const TMapSymbol& ASymbol, double APixelsPerRadian)
{
    if (ASymbol.RadiusPx > 0)
        return ASymbol.RadiusPx / APixelsPerRadian;
    const double ground = ASymbol.RadiusKm / TileEarthRadiusKm;
    const double least = std::max(3.0, ASymbol.MinRadiusPx) / APixelsPerRadian;
    return std::max(ground, least);
}

// One segment for about 8 pixels of circumference, within the clamp. A radius of 50 gives 314.2 /
// 8, rounded up to 40. A radius of 10 would give 8 and is raised to 24.
int ShapeSegments(double ARadiusPx)
{
    return ClampSegments(std::ceil(2 * Pi * ARadiusPx / 8));
}

// Shapes listed here take their ring from UnitCircle, while the others are cut from SymbolOutline.
// A shape added here also changes how its joins are spaced and whether IsDiskFill accepts it.
bool IsRoundSymbol(TCircleSymbol ASymbol)
{
    return ASymbol == csyCircle || ASymbol == csyAirport || ASymbol == csyVor || ASymbol == csyVorDme ||
           ASymbol == csyNdb;
}

TPlanePoint TOutlineRing::Point(int AIndex) const
{
    const TPlanePoint& d = Dirs[size_t(AIndex)];
    const double r = Radii[size_t(AIndex)];
    return TPlanePoint{d.X * r, d.Y * r};
}

// Cuts each edge of the outline into equal pieces and stores every point as a direction and a
// radius, so that a caller can lay it on the sphere at a scaled angular distance. An outline
// without points gives an empty ring.
TOutlineRing SymbolOutlineRing(TCircleSymbol ASymbol, double AAngle, int AWanted)
{
    TOutlineRing ring;
    const TSymbolPoints outline = SymbolOutline(ASymbol, AAngle);
    const int n = int(outline.size());
    if (n == 0)
        return ring;
    // The wanted count is shared out among the edges by integer division, with at least one piece
    // for each. With 4 corners and 30 wanted, each edge gets 7 pieces and the ring has 28 points
    // before it is closed.
    const int pieces = std::max(1, std::min(AWanted, MaxSegments) / n);
    ring.Dirs.reserve(size_t(n * pieces + 1));
    ring.Radii.reserve(size_t(n * pieces + 1));
    // Starting at 1 means that Reach never drops below the nominal radius, even for a shape that
    // lies wholly inside the unit circle.
    double reach = 1;
    for (int k = 0; k < n; ++k) {
        const TSymbolPoint& a = outline[size_t(k)];
        const TSymbolPoint& b = outline[size_t((k + 1) % n)];
        for (int j = 0; j < pieces; ++j) {
            const double t = double(j) / pieces;
            const double x = a.X + (b.X - a.X) * t;
            const double y = a.Y + (b.Y - a.Y) * t;
            const double r = std::hypot(x, y);
            // A point at the centre has no direction, and dividing by r would give NaN or a
            // meaningless one. Zero direction and zero radius put it back on the centre.
            if (r < 1e-9) {
                ring.Dirs.push_back(TPlanePoint{0, 0});
                ring.Radii.push_back(0);
            } else {
                ring.Dirs.push_back(TPlanePoint{x / r, y / r});
                ring.Radii.push_back(r);
                reach = std::max(reach, r);
            }
        }
    }
    // The first point is repeated to close the ring, so both arrays are one entry longer than the
    // number of points generated above.
    ring.Dirs.push_back(ring.Dirs.front());
    ring.Radii.push_back(ring.Radii.front());
    ring.Reach = reach;
    return ring;
}

double SymbolReach(TCircleSymbol ASymbol)
{
    // Computed once, on the first call. 24 segments are enough at any size: the point of a
    // straight edge farthest from the centre is one of its ends, and j = 0 puts every corner in
    // the ring.
    static const std::array<double, CircleSymbolCount> reaches = [] {
        std::array<double, CircleSymbolCount> r{};
        for (int s = 0; s < CircleSymbolCount; ++s) {
            const TCircleSymbol symbol = TCircleSymbol(s);
            r[size_t(s)] = symbol == csyCircle || symbol == csyNone ? 1 : SymbolOutlineRing(symbol, 0, 24).Reach;
        }
        return r;
    }();
    const int s = int(ASymbol);
    return s >= 0 && s < CircleSymbolCount ? reaches[size_t(s)] : 1;
}

// Neighbours are taken cyclically, so the ring must not repeat its first point at the end. Points
// that only subdivide a straight edge continue in the same direction and are no corners.
bool IsOutlineCorner(const std::vector<TPlanePoint>& ARing, int AIndex)
{
    const int n = int(ARing.size());
    if (n < 2 || AIndex < 0 || AIndex >= n)
        return false;
    const TPlanePoint& prev = ARing[size_t((AIndex + n - 1) % n)];
    const TPlanePoint& p = ARing[size_t(AIndex)];
    const TPlanePoint& next = ARing[size_t((AIndex + 1) % n)];
    return IsBend(TPlanePoint{p.X - prev.X, p.Y - prev.Y}, TPlanePoint{next.X - p.X, next.Y - p.Y});
}

// Returns the step between ring points that are considered for round joins, 0 meaning no joins.
// Polygons use 1, because a larger step could skip a corner. Round shapes use a stride based on
// segment length in pixels: radius 50 with 40 segments gives about 7.85.
int ShapeJoinStep(TCircleSymbol ASymbol, double ARadiusPx, int ASegments, double AOutlineWidth)
{
    if (!IsWideLine(AOutlineWidth))
        return 0;
    if (!IsRoundSymbol(ASymbol))
        return 1;
    return JoinPointStride(2 * Pi * ARadiusPx / std::max(ASegments, 1), AOutlineWidth);
}

// Packs the arguments into separate bit ranges: segments below 1024, the outline flag at 1024, the
// symbol from 2048 and the join step from 0x100000. Symbol value 2 with 40 segments, outline and
// step 3 gives 40 + 1024 + 4096 + 3145728 = 3150888. Segments must stay below 1024 and symbol
// values below 512, or different shapes would share a key.
int SymbolShapeKey(TCircleSymbol ASymbol, int ASegments, bool AOutline, int AJoinStep)
{
    int key = ASegments + 1024 * int(AOutline) + 2048 * int(ASymbol);
    if (AOutline && AJoinStep > 0)
        key += 0x100000 * AJoinStep;
    return key;
}

// These keys are negative, so they cannot meet those of SymbolShapeKey in the same table. The
// extra -1 keeps symbol value 0 without joins from giving 0: it gives -1, and with joins -1025.
int SymbolFigureKey(TCircleSymbol ASymbol, bool AJoins)
{
    return -(int(ASymbol) + 1024 * int(AJoins)) - 1;
}

// Gives either the fill or the outline of a unit shape, not both. The result depends on neither
// place, angle nor size beyond the segment count and join step, so symbols with the same
// SymbolShapeKey can share it.
TShapeGeometry SymbolShapeGeometry(TCircleSymbol ASymbol, int ASegments, bool AOutline, int AJoinStep)
{
    TShapeGeometry geometry;
    const std::vector<TPlanePoint> ring = UnitOutline(ASymbol, ASegments);
    if (ring.empty())
        return geometry;
    std::vector<TVec3> outer(ring.size());
    std::transform(ring.begin(), ring.end(), outer.begin(), UnitVertex);
    if (AOutline) {
        geometry.push_back(TShapePrimitive{spkLineLoop, spnOutline, outer});
        if (AJoinStep > 0) {
            TShapePrimitive joins{spkPoints, spnOutline, {}};
            for (int i = 0; i < int(ring.size()); i += AJoinStep)
                if (IsOutlineCorner(ring, i))
                    joins.Vertices.push_back(outer[size_t(i)]);
            geometry.push_back(std::move(joins));
        }
        const TSymbolPoints ticks = CompassRoseTicks(ASymbol, 0);
        if (!ticks.empty()) {
            TShapePrimitive lines{spkLines, spnOutline, {}};
            for (const TSymbolPoint& t : ticks)
                lines.Vertices.push_back(UnitVertex(TPlanePoint{t.X, t.Y}));
            geometry.push_back(std::move(lines));
        }
    } else if (ASymbol == csyNdb) {
        // The inner edge is halved before it is lifted, so its drop is a quarter of the outer one:
        // (1, 0) becomes (0.5, 0, 0.25). Halving the lifted vertex would give 0.5 and take the
        // edge off the curved surface.
        std::vector<TVec3> inner(ring.size());
        std::transform(ring.begin(), ring.end(), inner.begin(),
                       [](const TPlanePoint& P) { return UnitVertex(TPlanePoint{P.X / 2, P.Y / 2}); });
        geometry.push_back(Strip(inner, outer, spnFill));
    } else
        geometry.push_back(Fan(TVec3{}, outer, spnFill));
    return geometry;
}

TShapeGeometry SymbolFigureGeometry(TCircleSymbol ASymbol, bool AJoins)
{
    TShapeGeometry geometry;
    const TSymbolPoints figure = VorCenterFigure(ASymbol, 0);
    if (figure.empty())
        return geometry;
    TShapePrimitive loop{spkLineLoop, spnOutline, {}};
    for (const TSymbolPoint& p : figure)
        loop.Vertices.push_back(UnitVertex(TPlanePoint{p.X, p.Y}));
    // This copies the loop, because the same vertices are used again below as join points once
    // Kind has been changed.
    geometry.push_back(loop);
    if (AJoins) {
        loop.Kind = spkPoints;
        geometry.push_back(std::move(loop));
    }
    return geometry;
}

// Gives the east, north and up unit vectors at a place, with Y through the north pole and Z
// through latitude 0, longitude 0. AAngle turns E and N clockwise as seen from above: at 90
// degrees N points east and E points south.
void SymbolFrame(double ALat, double ALon, double AAngle, TVec3& E, TVec3& N, TVec3& U)
{
    const double phi = ALat * kDegToRad, lambda = ALon * kDegToRad;
    const double sp = std::sin(phi), cp = std::cos(phi), sl = std::sin(lambda), cl = std::cos(lambda);
    U = TVec3{cp * sl, sp, cp * cl};
    const TVec3 east{cl, 0, -sl};
    const TVec3 north{-sp * sl, cp, -sp * cl};
    const double a = AAngle * kDegToRad;
    const double ca = std::cos(a), sa = std::sin(a);
    N = Added(Scaled(north, ca), Scaled(east, sa));
    E = Added(Scaled(east, ca), Scaled(north, -sa));
}

// The matrix is in column order, as OpenGL takes it. Its radius stays in pixels, and the scale (s,
// s, s²) with s = 1 / pixels per radian is applied before it, so zooming leaves the matrix
// unchanged. With radius 10 at 1000 pixels per radian, the rim lies 0.01 sideways and 0.00005 down
// in units of the sphere radius, close to 1 - cos(0.01).
std::array<double, 16> ScreenSymbolMatrix(double ALat, double ALon, double AAngle, bool ATurn, double ARadiusPx)
{
    TVec3 e, n, u;
    SymbolFrame(ALat, ALon, ATurn ? AAngle : 0, e, n, u);
    const double k = SymbolSphereRadius;
    const double r = ARadiusPx;
    const TVec3 c0 = Scaled(e, k * r), c1 = Scaled(n, k * r), c2 = Scaled(u, -k * r * r / 2), c3 = Scaled(u, k);
    return {c0.X, c0.Y, c0.Z, 0, c1.X, c1.Y, c1.Z, 0, c2.X, c2.Y, c2.Z, 0, c3.X, c3.Y, c3.Z, 1};
}

int GroundSegments(double AAngularRadius, double APixelsPerRadian)
{
    const double circumference = 2 * Pi * AAngularRadius * APixelsPerRadian;
    const double byPixels = std::ceil(circumference / 8);
    // A circle at angular radius a has circumference 2 Pi sin(a) on the unit sphere. Stopping at
    // Pi / 2 keeps the count from falling again for circles beyond a quarter of the globe. This
    // bound matters when zoomed out, where the pixel rule alone would give too few segments.
    const double byDegrees = std::ceil(2 * Pi * std::sin(std::min(AAngularRadius, Pi / 2)) / SymbolRingStep);
    return ClampSegments(std::max(byPixels, byDegrees));
}

// Lays a symbol directly on the sphere, with its angle and size worked into the vertices, so the
// result holds for one symbol at one scale. Fill and outline may both be asked for, and the fill
// primitives come first. A scale of 0, below 0 or NaN gives no geometry.
TShapeGeometry GroundSymbolGeometry(const TMapSymbol& ASymbol, TCircleSymbol AShape, double APixelsPerRadian,
                                    bool AFill, bool AOutline, double AOutlineWidth)
{
    TShapeGeometry geometry;
    if (AShape == csyNone || !(AFill || AOutline) || !(APixelsPerRadian > 0))
        return geometry;
    const double p = APixelsPerRadian;
    const double h = SymbolAngularRadius(ASymbol, p);
    const double circumference = 2 * Pi * h * p;
    const int n = GroundSegments(h, p);
    const bool round = IsRoundSymbol(AShape);

    // The ring: directions and radii in east/north coordinates.
    std::vector<TPlanePoint> dirs;
    std::vector<double> radii;
    double reach = 1;
    if (round) {
        dirs = UnitCircle(n);
        radii.assign(dirs.size(), 1.0);
    } else {
        const TOutlineRing ring = SymbolOutlineRing(AShape, ASymbol.Angle, n);
        // Fan, Strip and the line loop close the ring themselves, so only the first Count()
        // entries are taken.
        dirs.assign(ring.Dirs.begin(), ring.Dirs.begin() + ring.Count());
        radii.assign(ring.Radii.begin(), ring.Radii.begin() + ring.Count());
        reach = ring.Reach;
    }
    if (dirs.empty())
        return geometry;

    TVec3 e, nn, u;
    // The frame is taken unturned because the outline, the ticks and the centre figure already
    // receive ASymbol.Angle. Passing the angle here as well would turn them twice.
    SymbolFrame(ASymbol.Lat, ASymbol.Lon, 0, e, nn, u);
    const double k = SymbolSphereRadius;
    // The point at angular distance AD from the symbol's point towards ADir.
    const auto at = [&](const TPlanePoint& ADir, double AD) {
        const double c = std::cos(AD), s = std::sin(AD);
        return TVec3{k * (c * u.X + s * (ADir.X * e.X + ADir.Y * nn.X)),
                     k * (c * u.Y + s * (ADir.X * e.Y + ADir.Y * nn.Y)),
                     k * (c * u.Z + s * (ADir.X * e.Z + ADir.Y * nn.Z))};
    };
    const auto ringAt = [&](double AScale) {
        std::vector<TVec3> points(dirs.size());
        for (size_t i = 0; i < dirs.size(); ++i)
            points[i] = at(dirs[i], AScale * radii[i]);
        return points;
    };
    const TVec3 centre = Scaled(u, k);

    if (AFill) {
        if (AShape == csyNdb) {
            geometry.push_back(Strip(ringAt(h / 2), ringAt(h), spnFill));
            // The dot's radius is given in pixels and divided by the scale, so it does not grow
            // with the ground radius of the ring around it.
            geometry.push_back(Fan(centre, ringAt(CenterDotRadiusPx(AShape) / p), spnDot));
        } else {
            // Flat triangles across a wide cap would sink below the sphere, so the fill is cut
            // into concentric rings at most SymbolRingStep apart. The reach is included because
            // corners lie farther out than h. If h * reach is 2.5 steps, there are 3 rings, at h /
            // 3, 2h / 3 and h.
            const int rings = std::max(1, int(std::ceil(h * reach / SymbolRingStep)));
            std::vector<TVec3> inner = ringAt(h / rings);
            geometry.push_back(Fan(centre, inner, spnFill));
            for (int j = 2; j <= rings; ++j) {
                std::vector<TVec3> outer = ringAt(h * j / rings);
                geometry.push_back(Strip(inner, outer, spnFill));
                inner = std::move(outer);
            }
        }
    }

    if (AOutline) {
        const std::vector<TVec3> outer = ringAt(h);
        geometry.push_back(TShapePrimitive{spkLineLoop, spnOutline, outer});
        const bool joins = IsWideLine(AOutlineWidth);
        if (joins) {
            TShapePrimitive points{spkPoints, spnOutline, {}};
            if (round) {
                const int step = JoinPointStride(circumference / n, AOutlineWidth);
                for (size_t i = 0; i < outer.size(); i += size_t(step))
                    points.Vertices.push_back(outer[i]);
            } else {
                // Corners are judged in the flat plane, where a straight edge has no bend, and not
                // on the curved points. Index i means the same ring point in plane and in outer.
                std::vector<TPlanePoint> plane(dirs.size());
                for (size_t i = 0; i < dirs.size(); ++i)
                    plane[i] = TPlanePoint{dirs[i].X * radii[i], dirs[i].Y * radii[i]};
                for (int i = 0; i < int(outer.size()); ++i)
                    if (IsOutlineCorner(plane, i))
                        points.Vertices.push_back(outer[size_t(i)]);
            }
            geometry.push_back(std::move(points));
        }
        // A direction and a length from a figure point.
        const auto figurePoint = [&](const TSymbolPoint& P, double AScale) {
            const double len = std::hypot(P.X, P.Y);
            const TPlanePoint dir = len < 1e-9 ? TPlanePoint{0, 0} : TPlanePoint{P.X / len, P.Y / len};
            return at(dir, AScale * len);
        };
        const TSymbolPoints ticks = CompassRoseTicks(AShape, ASymbol.Angle);
        if (!ticks.empty()) {
            TShapePrimitive lines{spkLines, spnOutline, {}};
            for (const TSymbolPoint& t : ticks)
                lines.Vertices.push_back(figurePoint(t, h));
            geometry.push_back(std::move(lines));
        }
        // VorFigureRadiusPx works in pixels, so the symbol's radius is converted to pixels for it
        // and the answer back to radians. With a scale of 0 or less no figure is drawn.
        const double figureScale = VorFigureRadiusPx(h * p) / p;
        const TSymbolPoints figure = figureScale > 0 ? VorCenterFigure(AShape, ASymbol.Angle) : TSymbolPoints{};
        if (!figure.empty()) {
            TShapePrimitive loop{spkLineLoop, spnOutline, {}};
            for (const TSymbolPoint& f : figure)
                loop.Vertices.push_back(figurePoint(f, figureScale));
            geometry.push_back(loop);
            if (joins) {
                loop.Kind = spkPoints;
                geometry.push_back(std::move(loop));
            }
        }
    }
    return geometry;
}

// Collects what the drawing of a layer's symbols depends on. With AOverlays, the symbol choice and
// the colours per symbol are not taken over from the layer.
TSymbolLook MakeSymbolLook(const TMapCircleLayer& ALayer, bool AOverlays)
{
    TSymbolLook look;
    look.FillColor = ALayer.FillColor;
    look.OutlineColor = ALayer.OutlineColor;
    look.FillKind = ALayer.Style.FillColor.Kind;
    look.OutlineKind = ALayer.Style.OutlineColor.Kind;
    look.OutlineOn = ALayer.Style.OutlineWidth > 0;
    look.FillAlpha = ALayer.FillOpacity;
    if (!AOverlays) {
        // Colours per symbol count only when there is exactly one for each symbol. With any other
        // length they are ignored as a whole, since an index could miss its entry.
        look.Choice = SymbolChoiceInForce(ALayer.SymbolChoice);
        if (ALayer.FillColors.size() == ALayer.Symbols.size())
            look.FillColors = ALayer.FillColors;
    }
    look.JoinWidth = IsWideLine(ALayer.Style.OutlineWidth) ? float(ALayer.Style.OutlineWidth) : 0.0f;
    return look;
}

// Colours per symbol get the fills drawn even when the layer's own fill kind is sckNone.
bool SymbolFillsDrawn(const TMapCircleLayer& ALayer, const TSymbolLook& ALook, bool AAsked)
{
    return AAsked && (ALayer.Style.FillColor.Kind != sckNone || !ALook.FillColors.isEmpty());
}

bool SymbolOutlinesDrawn(const TMapCircleLayer& ALayer, bool AAsked)
{
    return AAsked && ALayer.Style.OutlineColor.Kind != sckNone && ALayer.Style.OutlineWidth > 0;
}

// Mode 0 is fills alone, 1 outlines alone, 2 both, and -1 tells the caller that there is nothing
// to draw.
int SymbolListMode(bool AFills, bool AOutlines)
{
    if (AFills && AOutlines)
        return 2;
    if (AOutlines)
        return 1;
    return AFills ? 0 : -1;
}

// A choice in force gives every symbol the same shape, so its reach alone counts. Otherwise the
// largest reach among the shapes flagged for the tile is used, and never less than 1.
double TileReachFactor(const TMapTiles& ATiles, int ATile, int AChoice)
{
    if (AChoice > 0)
        return SymbolReach(TCircleSymbol(AChoice - 1));
    double reach = 1;
    const auto& shapes = ATiles.Shapes[size_t(ATile)];
    for (int s = 0; s < CircleSymbolCount; ++s)
        if (shapes[size_t(s)])
            reach = std::max(reach, SymbolReach(TCircleSymbol(s)));
    return reach;
}

double TileSymbolRadius(const TMapTiles& ATiles, int ATile, double APixelsPerRadian)
{
    // The floor of 3 pixels is the one SymbolAngularRadius applies to symbols sized on the ground.
    // Without it, a tile at the edge of the view could be dropped while such a symbol still shows.
    const double px = std::max(ATiles.MaxRadiusPx[size_t(ATile)], 3.0) / APixelsPerRadian;
    return std::max(px, ATiles.MaxRadiusKm[size_t(ATile)] / TileEarthRadiusKm);
}

bool IsSmallSymbolTile(const TMapTiles& ATiles, int ATile, double AReach, double APixelsPerRadian)
{
    return ATiles.AllScreen[size_t(ATile)] &&
           ATiles.MaxRadiusPx[size_t(ATile)] * AReach / APixelsPerRadian <= SmallSymbolTileRadius;
}

bool SymbolTileVisible(const TMapTiles& ATiles, int ATile, int AChoice, const TTileView& AView,
                       double AOutlineWidth)
{
    const double reach = TileReachFactor(ATiles, ATile, AChoice);
    const double radius = TileSymbolRadius(ATiles, ATile, AView.Scale);
    // The tile's radius is widened by the reach of its shapes, and the outline width plus 2 pixels
    // is passed as a margin, so that strokes crossing into the view keep the tile.
    return CapVisible(ATiles.Caps[size_t(ATile)], AView, radius * reach, AOutlineWidth + 2);
}

namespace {

// The side of the cubes of unit-vector space that group a tile's symbols.
constexpr double SymbolGroupCell = 0.004;

// Appends to AItems those of AIndices whose symbols can be seen.
void AddSymbolsInView(const TMapSymbols& ASymbols, const std::vector<TVec3>& APoints,
                      const std::vector<int>& AIndices, const TTileView& AView, double APixelsPerRadian,
                      double AReach, double APixels, std::vector<int>& AItems)
{
    const double least = 3 / APixelsPerRadian;
    for (const int index : AIndices) {
        const TMapSymbol& symbol = ASymbols.at(index);
        const TVec3& v = APoints.at(size_t(index));
        // Symbols with a RadiusPx below 3 are tested as if they had 3, because SymbolAngularRadius
        // gives pixel sizes no floor.
        const double radius = std::max(SymbolAngularRadius(symbol, APixelsPerRadian), least);
        // The cap is a single point of radius 0, as the symbol's size is passed separately.
        if (CapVisible(TMapCap{v.X, v.Y, v.Z, 0}, AView, radius * AReach, APixels))
            AItems.push_back(index);
    }
}

} // namespace

// Replaces the contents of AItems and keeps the order of ATileItems.
void SymbolsInView(const TMapSymbols& ASymbols, const std::vector<TVec3>& APoints,
                   const std::vector<int>& ATileItems, const TTileView& AView, double APixelsPerRadian,
                   double AReach, double APixels, std::vector<int>& AItems)
{
    AItems.clear();
    AddSymbolsInView(ASymbols, APoints, ATileItems, AView, APixelsPerRadian, AReach, APixels, AItems);
}

std::vector<TSymbolGroup> GroupTileSymbols(const TMapSymbols& ASymbols, const std::vector<TVec3>& APoints,
                                           const std::vector<int>& ATileItems)
{
    std::vector<TSymbolGroup> groups;
    for (TItemGroup& cell :
         GroupItemsByCell(ATileItems, [&](int AIndex) { return APoints.at(size_t(AIndex)); }, SymbolGroupCell))
        groups.push_back(TSymbolGroup{std::move(cell)});
    // Symbols whose point has a NaN or infinite coordinate are gathered under a cap of angular
    // radius Pi and chord 2, the diameter of the unit sphere. Such bounds cover the whole globe,
    // so these symbols are left to the test per symbol.
    TSymbolGroup nowhere{TItemGroup{TMapCap{0, 0, 1, Pi}, 2, {}}};
    for (const int index : ATileItems) {
        const TVec3& v = APoints.at(size_t(index));
        if (!std::isfinite(v.X) || !std::isfinite(v.Y) || !std::isfinite(v.Z))
            nowhere.Cell.Items.push_back(index);
    }
    if (!nowhere.Cell.Items.empty())
        groups.push_back(std::move(nowhere));
    for (TSymbolGroup& g : groups)
        for (const int index : g.Cell.Items) {
            const TMapSymbol& s = ASymbols.at(index);
            // The largest sizes in pixels and kilometres are kept apart because which of them is
            // larger on screen depends on the scale, which is not known here. SymbolGroupsInView
            // combines them for each view.
            g.Px = std::max({g.Px, s.RadiusPx, s.MinRadiusPx});
            g.Km = std::max(g.Km, s.RadiusKm);
        }
    return groups;
}

void SymbolGroupsInView(const TMapSymbols& ASymbols, const std::vector<TVec3>& APoints,
                        const std::vector<TSymbolGroup>& AGroups, const TTileView& AView, double APixelsPerRadian,
                        double AReach, double APixels, std::vector<int>& AItems)
{
    AItems.clear();
    // Worked out once, as it depends on the view and not on the group.
    const double linear = ViewLinearBound(AView);
    for (const TSymbolGroup& g : AGroups) {
        // At least what SymbolAngularRadius gives any member.
        const double radius = std::max(g.Px / APixelsPerRadian, g.Km / TileEarthRadiusKm);
        if (GroupCapVisible(g.Cell.Centres, g.Cell.CentresChord, AView, radius * AReach, APixels, linear))
            AddSymbolsInView(ASymbols, APoints, g.Cell.Items, AView, APixelsPerRadian, AReach, APixels, AItems);
    }
    // Groups are visited cell by cell, which mixes the indices. Sorting restores ascending order,
    // so the order in which overlapping symbols are drawn does not depend on the grouping.
    std::sort(AItems.begin(), AItems.end());
}

// TColor holds red in its lowest byte, then green and blue. 0x0080FF with alpha 0.5 becomes 255,
// 128, 0 and an alpha of 128, since 127.5 is rounded up. Alpha is clamped first, so it cannot
// overflow the byte.
TSymbolRgba SymbolRgba(TColor AColor, double AAlpha)
{
    const double alpha = std::clamp(AAlpha, 0.0, 1.0);
    return TSymbolRgba{quint8(AColor & 0xFF), quint8((AColor >> 8) & 0xFF), quint8((AColor >> 16) & 0xFF),
                       quint8(std::lround(alpha * 255))};
}

namespace {

// Appends the vertices of a primitive, each through APlace, with its
// indices: fans and strips as triangles, line loops as segments.
// The disk texture's centre, inside the disk: what triangles that are not a
// disk's square show.
constexpr float DiskCentreUv = 0.5f;

// Adds 3 floats, 4 colour bytes and 2 texture coordinates together. The arrays must grow in step,
// because one index addresses all of them.
void AddVertex(TSymbolBatch& ABatch, const TVec3& AAt, const TSymbolRgba& AColor, float AU, float AV)
{
    ABatch.Xyz.insert(ABatch.Xyz.end(), {float(AAt.X), float(AAt.Y), float(AAt.Z)});
    ABatch.Rgba.insert(ABatch.Rgba.end(), AColor.begin(), AColor.end());
    ABatch.Uv.insert(ABatch.Uv.end(), {AU, AV});
}

// The point of a unit shape (x, y, z) placed by M behind the scale (s, s,
// s^2): the columns of M are the plane's axes, the drop and the centre.
TVec3 PlaceUnitPoint(const std::array<double, 16>& AMatrix, double AScale, const TVec3& V)
{
    const double* m = AMatrix.data();
    // The third coordinate takes the square of the scale because it holds a squared distance. The
    // matrix's last row is (0, 0, 0, 1), so no division by w is needed.
    const double x = AScale * V.X, y = AScale * V.Y, z = AScale * AScale * V.Z;
    return TVec3{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                 m[2] * x + m[6] * y + m[10] * z + m[14]};
}

template <class TPlace>
void AddPrimitiveWith(TSymbolBatch& ABatch, const TShapePrimitive& APrimitive, const TSymbolRgba& AColor,
                      TPlace APlace)
{
    const size_t n = APrimitive.Vertices.size();
    if (n == 0)
        return;
    // Taken before the vertices are added, so that the indices below count from the start of the
    // batch and earlier primitives stay valid.
    const quint32 first = quint32(ABatch.VertexCount());
    for (const TVec3& v : APrimitive.Vertices)
        AddVertex(ABatch, APlace(v), AColor, DiskCentreUv, DiskCentreUv);
    const quint32 count = quint32(n);
    switch (APrimitive.Kind) {
    case spkTriangleFan:
        // Vertex 0 is the centre. A count of 5 gives the triangles (0, 1, 2), (0, 2, 3) and (0, 3,
        // 4), offset by first.
        for (quint32 i = 1; i + 1 < count; ++i)
            ABatch.Triangles.insert(ABatch.Triangles.end(), {first, first + i, first + i + 1});
        break;
    case spkTriangleStrip:
        // The indices keep the strip's order, so the winding alternates from one triangle to the
        // next. Writing i + 2 < count avoids the unsigned wrap that count - 2 would have for short
        // strips.
        for (quint32 i = 0; i + 2 < count; ++i)
            ABatch.Triangles.insert(ABatch.Triangles.end(), {first + i, first + i + 1, first + i + 2});
        break;
    case spkLineLoop:
        // A single vertex would be joined to itself as a segment of no length.
        if (count < 2)
            break;
        for (quint32 i = 0; i < count; ++i)
            ABatch.Lines.insert(ABatch.Lines.end(), {first + i, first + (i + 1) % count});
        break;
    case spkLines:
        // Vertices are taken in pairs, and a last one without a partner gives no line.
        for (quint32 i = 0; i + 1 < count; i += 2)
            ABatch.Lines.insert(ABatch.Lines.end(), {first + i, first + i + 1});
        break;
    case spkPoints:
        for (quint32 i = 0; i < count; ++i)
            ABatch.Points.push_back(first + i);
        break;
    }
}

} // namespace

// For vertices that already lie at their final place, as those of GroundSymbolGeometry do.
void AddShapePrimitive(TSymbolBatch& ABatch, const TShapePrimitive& APrimitive, const TSymbolRgba& AColor)
{
    AddPrimitiveWith(ABatch, APrimitive, AColor, [](const TVec3& V) { return V; });
}

// For unit shapes, with the matrix of ScreenSymbolMatrix. AScale enlarges or shrinks the symbol on
// screen, and dividing by the pixels per radian turns pixel sizes into angles.
void AddPlacedPrimitive(TSymbolBatch& ABatch, const TShapePrimitive& AUnit, const std::array<double, 16>& AMatrix,
                        double APixelsPerRadian, double AScale, const TSymbolRgba& AColor)
{
    const double s = AScale / APixelsPerRadian;
    AddPrimitiveWith(ABatch, AUnit, AColor, [&](const TVec3& V) { return PlaceUnitPoint(AMatrix, s, V); });
}

// Draws a disk as a textured square of two triangles instead of a fan.
void AddPlacedDisk(TSymbolBatch& ABatch, const std::array<double, 16>& AMatrix, double APixelsPerRadian,
                   double AScale, const TSymbolRgba& AColor)
{
    const double s = AScale / APixelsPerRadian;
    const quint32 first = quint32(ABatch.VertexCount());
    // The third coordinate is 1 at the corners, the drop of the unit circle, and not the 2 that x²
    // + y² would give. The square is therefore flat and level with the disk's rim. Corner -1 maps
    // to texture coordinate 0 and corner 1 to 1.
    for (const auto& [x, y] : {std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}})
        AddVertex(ABatch, PlaceUnitPoint(AMatrix, s, TVec3{double(x), double(y), 1.0}), AColor,
                  float(x + 1) / 2, float(y + 1) / 2);
    ABatch.Triangles.insert(ABatch.Triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// csyNdb is round but filled as a band with an open middle, which a full disk would cover.
bool IsDiskFill(TCircleSymbol ASymbol, int ASegments)
{
    return IsRoundSymbol(ASymbol) && ASymbol != csyNdb && ASegments == DiskSegments;
}

std::vector<quint8> DiskTextureAlpha(int ASize, int ASegments)
{
    const int n = std::max(ASize, 0);
    std::vector<quint8> alpha(size_t(n) * size_t(n), 0);
    const std::vector<TPlanePoint> ring = UnitCircle(ASegments);
    const size_t m = ring.size();
    // Fewer than three points enclose no area, so the texture stays fully transparent.
    if (m < 3)
        return alpha;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Samples at pixel centres, mapped to -1..1: with n = 4, column 0 lies at -0.75 and
            // column 3 at 0.75.
            const double x = 2 * (i + 0.5) / n - 1, y = 2 * (j + 0.5) / n - 1;
            // Within the convex ring: left of (or on) every edge.
            bool inside = true;
            for (size_t k = 0; k < m && inside; ++k) {
                const TPlanePoint& a = ring[k];
                const TPlanePoint& b = ring[(k + 1) % m];
                // The cross product is 0 or more when the sample lies to the left of the edge,
                // which means inside only because UnitCircle runs counterclockwise. The loop stops
                // at the first edge that fails.
                inside = (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X) >= 0;
            }
            if (inside)
                alpha[size_t(j) * size_t(n) + size_t(i)] = 255;
        }
    return alpha;
}
