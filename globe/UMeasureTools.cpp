/*
 * Runs a measurement as a small state machine over the map mode. ToggleMeasureMode starts, fixes,
 * extends or reopens a measurement, while MeasureFollowPoint moves the loose point between clicks.
 * The open leg lives in FMeasureStart and FMeasureEnd, and earlier path points in FMeasureList.
 * Distance, angle and course are derived from the leg, so RecomputeMeasureLeg has to follow a
 * change of either end; area and fill mesh are derived from the list by CloseMeasurePolygon. The
 * text and tick functions at the end work only from their arguments.
 */
#include "globe/UMeasureTools.h"

#include "foundation/UFormat.h"
#include "globe/CtrlWorldMapUtils.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsUnset(const TLatLon& P)
{
    // Exactly (0, 0) stands for no point here; ToggleMeasureMode then puts the clicked point in
    // its place.
    return P.Latitude == 0 && P.Longitude == 0;
}

// Decimals of a distance in nautical miles, and of an area's numbers.
int DistanceDecimals(double D)
{
    // Smaller values get more decimals: 0.05 gets four, 0.5 two, 5 one and 50 none.
    if (D < 0.1)
        return 4;
    if (D < 1)
        return 2;
    if (D < 10)
        return 1;
    return 0;
}

int AreaDecimals(double X)
{
    // Each printed area picks its own decimals, so the same area can show two in one unit and one
    // in another.
    if (X < 1)
        return 3;
    if (X < 10)
        return 2;
    if (X < 100)
        return 1;
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// State

TMeasureTools::TMeasureTools()
{
    InitMeasureList();
}

TMeasureTools::~TMeasureTools()
{
    DestroyMeasureList();
}

void TMeasureTools::SetMapMode(TMapMode AValue)
{
    FMapMode = AValue;
    // Start, end and the leg's figures keep their old values; MeasureResultLines hides them by
    // looking at the mode.
    if (AValue == MapModeMeasureNone) {
        ClearMeasureList();
        FDraggingStart = false;
    }
    MeasureRepaint();
    DoMeasureChanged();
}

void TMeasureTools::SetMeasureMode(TMeasureMode AValue)
{
    FMeasureMode = AValue;
    MeasureRepaint();
    DoMeasureChanged();
}

void TMeasureTools::SetMeasureColor(TColor AValue)
{
    FMeasureColor = AValue;
    // Repaints without a change event, since no measured value has changed.
    MeasureRepaint();
}

void TMeasureTools::RecomputeMeasureLeg()
{
    // Reads only the two ends, never the list, so path totals have to come from MeasurePath.
    FMeasureDistance = LatLonDistance(FMeasureStart, FMeasureEnd, EarthRadiusNM);
    FMeasureAngle = CentralAngle(FMeasureStart, FMeasureEnd);
    FMeasureCourse = LatLonAzimuth(FMeasureStart, FMeasureEnd);
}

// ---------------------------------------------------------------------------
// The path

void TMeasureTools::InitMeasureList()
{
    FMeasureList.clear();
}

void TMeasureTools::DestroyMeasureList()
{
    FMeasureList.clear();
    // clear() alone keeps the capacity; this asks the vector to give the memory back.
    FMeasureList.shrink_to_fit();
}

void TMeasureTools::ClearMeasureList()
{
    FMeasureList.clear();
    // Area and fill describe the list just emptied, so they go with it.
    OpenMeasurePolygon();
}

void TMeasureTools::AddToMeasureList(double ALat, double ALon)
{
    FMeasureList.push_back(MakeLatLon(ALat, ALon));
}

void TMeasureTools::AddToMeasureList(const TLatLon& ALatLon)
{
    FMeasureList.push_back(ALatLon);
}

void TMeasureTools::OpenMeasurePolygon()
{
    // The list itself stays, so a reopened polygon keeps its corners as an open path.
    FMeasureClosed = false;
    FMeasureArea = 0;
    FMeasureFill.clear();
}

void TMeasureTools::CloseMeasurePolygon()
{
    // Reads only FMeasureList. The caller points FMeasureEnd at the first corner, so that the
    // current leg is the closing side.
    FMeasureArea = SphericalPolygonArea(FMeasureList, EarthRadiusNM);
    BuildSphericalPolygonMesh(FMeasureFill, FMeasureList, MeasureFillRadius, MeasureFillPieceDegrees);
    FMeasureClosed = true;
}

void TMeasureTools::MoveCircleCenter(const TLatLon& ACenter)
{
    FMeasureStart = ACenter;
    // Radius and bearing must have been stored while the old centre and edge were still in place.
    // The caller recomputes the leg afterwards.
    FMeasureEnd = LatLonDestination(ACenter, FCircleBearing, FCircleRadiusNM, EarthRadiusNM);
}

void TMeasureTools::MeasurePath(double& ADistance, double& AAngle) const
{
    ADistance = 0;
    AAngle = 0;
    // Three listed points give two legs here, and the current leg is added below. For a closed
    // polygon that leg runs from the last corner to the first, making the sum the perimeter. With
    // an empty list only the current leg counts.
    for (size_t i = 1; i < FMeasureList.size(); ++i) {
        ADistance += LatLonDistance(FMeasureList[i - 1], FMeasureList[i], EarthRadiusNM);
        AAngle += CentralAngle(FMeasureList[i - 1], FMeasureList[i]);
    }
    ADistance += LatLonDistance(FMeasureStart, FMeasureEnd, EarthRadiusNM);
    AAngle += CentralAngle(FMeasureStart, FMeasureEnd);
}

// ---------------------------------------------------------------------------
// Driving it

void TMeasureTools::ToggleMeasureMode(const TLatLon& LL)
{
    ToggleMeasureMode(LL, MeasureKeysNow());
}

void TMeasureTools::ToggleMeasureMode(const TLatLon& LL, Qt::KeyboardModifiers AShift)
{
    // Outside the disc the control has no position (latitude 100).
    if (!(std::fabs(LL.Latitude) <= 90) || !std::isfinite(LL.Longitude)) {
        // The negated comparison also turns away a NaN latitude. The event still fires, but mode
        // and points stay as they were.
        DoMeasureChanged();
        return;
    }
    const bool circle = FMeasureMode == MeasureModeCircle;
    switch (FMapMode) {
    case MapModeNormal:
        // Outside measuring, the double click only centres the map.
        MeasureCenterMap(LL);
        break;
    case MapModeMeasureNone:
        FDraggingStart = false;
        // Both ends begin at the click, a leg of zero length that MeasureFollowPoint then
        // stretches.
        FMeasureStart = LL;
        FMeasureEnd = LL;
        RecomputeMeasureLeg();
        FMapMode = MapModeMeasureActive;
        MeasureRepaint();
        break;
    case MapModeMeasureActive:
        // Makes the same choice as MeasureFollowPoint, so the click's own position counts even if
        // no mouse move came before it.
        if (FDraggingStart && circle)
            MoveCircleCenter(LL);
        else if (FDraggingStart)
            FMeasureStart = LL;
        else
            FMeasureEnd = LL;
        RecomputeMeasureLeg();
        FMapMode = MapModeMeasureEnd;
        FDraggingStart = false;
        MeasureRepaint();
        break;
    case MapModeMeasureEnd:
        FDraggingStart = false;
        // Alt is tested first and wins over Shift and Ctrl held with it.
        if (AShift.testFlag(Qt::AltModifier)) {
            // The leg is taken up again from its start.
            OpenMeasurePolygon();
            if (IsUnset(FMeasureStart))
                FMeasureStart = LL;
            FMeasureEnd = LL;
            RecomputeMeasureLeg();
            FMapMode = MapModeMeasureActive;
            MeasureRepaint();
        } else if (AShift.testFlag(Qt::ShiftModifier) && FMeasureClosed) {
            // A closed polygon takes no further leg.
        } else if (AShift.testFlag(Qt::ShiftModifier)) {
            // The leg is fixed and the path goes on from its end.
            if (FMeasureList.empty())
                AddToMeasureList(FMeasureStart);
            // Only the first extension adds the start as well; later the start is already the last
            // listed point. With leg A-B and a Shift click at C, the list becomes A, B and the new
            // leg is B-C.
            AddToMeasureList(FMeasureEnd);
            FMeasureStart = FMeasureEnd;
            if (IsUnset(FMeasureStart))
                FMeasureStart = LL;
            FMeasureEnd = LL;
            // A polygon needs three listed points. With list A, B and leg B-C, Shift+Ctrl lists C
            // and makes the leg C-A, so the clicked position is not used.
            if (AShift.testFlag(Qt::ControlModifier) && FMeasureList.size() > 2) {
                FMeasureEnd = FMeasureList.front();
                CloseMeasurePolygon();
            }
            RecomputeMeasureLeg();
            FMapMode = MapModeMeasureEnd;
            // Whatever tool began it, the measurement is now a path, and this mode makes the
            // result lines sum its legs.
            FMeasureMode = MeasureModeMultiline;
            MeasureRepaint();
        } else if (AShift.testFlag(Qt::ControlModifier)) {
            // The start (or the circle) follows the mouse.
            OpenMeasurePolygon();
            if (circle && FMeasureList.empty()) {
                // Must be read before MoveCircleCenter overwrites both ends, or the circle would
                // lose its size.
                FCircleRadiusNM = LatLonDistance(FMeasureStart, FMeasureEnd, EarthRadiusNM);
                FCircleBearing = LatLonAzimuth(FMeasureStart, FMeasureEnd);
                MoveCircleCenter(LL);
            } else {
                FMeasureStart = LL;
            }
            RecomputeMeasureLeg();
            // Tells later mouse moves and the next click to move the start instead of the end.
            FDraggingStart = true;
            FMapMode = MapModeMeasureActive;
            MeasureRepaint();
        } else {
            // A new measurement.
            ClearMeasureList();
            FMeasureStart = LL;
            FMeasureEnd = LL;
            RecomputeMeasureLeg();
            FMapMode = MapModeMeasureActive;
            MeasureRepaint();
        }
        break;
    }
    DoMeasureChanged();
}

void TMeasureTools::MeasureFollowPoint(const TLatLon& LL)
{
    // Off the globe the loose point simply stays at its last valid place.
    if (FMapMode != MapModeMeasureActive || !(std::fabs(LL.Latitude) <= 90) || !std::isfinite(LL.Longitude))
        return;
    if (FDraggingStart && FMeasureMode == MeasureModeCircle)
        MoveCircleCenter(LL);
    else if (FDraggingStart)
        FMeasureStart = LL;
    else
        FMeasureEnd = LL;
    RecomputeMeasureLeg();
    MeasureRepaint();
}

void TMeasureTools::ChangeMeasureTool(TMeasureMode AMode)
{
    // No leg is in progress or finished, so only the tool changes, and the setter does the repaint
    // and the event.
    if (FMapMode != MapModeMeasureActive && FMapMode != MapModeMeasureEnd) {
        SetMeasureMode(AMode);
        return;
    }
    if (FMeasureMode == MeasureModeMultiline && AMode == MeasureModeLine)
        return;
    if (!FMeasureList.empty()) {
        // The path becomes one leg from its first to its last point.
        if (FMeasureClosed)
            FMeasureEnd = FMeasureList.back();
        // For a closed polygon A, B, C the end was A, the same as the first point; taking C as the
        // end above avoids a leg of zero length. Both ends must be read before ClearMeasureList
        // empties the list.
        FMeasureStart = FMeasureList.front();
        ClearMeasureList();
    }
    // The start was being dragged without a stored circle, so radius and bearing are taken from
    // the present leg; the next mouse move needs them.
    if (FDraggingStart && AMode == MeasureModeCircle) {
        FCircleRadiusNM = LatLonDistance(FMeasureStart, FMeasureEnd, EarthRadiusNM);
        FCircleBearing = LatLonAzimuth(FMeasureStart, FMeasureEnd);
    }
    FMeasureMode = AMode;
    RecomputeMeasureLeg();
    MeasureRepaint();
    DoMeasureChanged();
}

// ---------------------------------------------------------------------------
// Points as bookmarks

TBookmarkArray TMeasureTools::MeasureBookmarks() const
{
    TBookmarkArray result;
    // While a measurement is active its loose point still moves, so no points are offered.
    if (FMapMode != MapModeMeasureEnd)
        return result;
    const auto add = [&result](const QString& AName, const TLatLon& P) {
        TBookmark b = MakeBookmark(AName, P.Latitude, P.Longitude, QString());
        // Marks the entry as belonging to the measurement and not to the saved places.
        b.Temporary = true;
        result.append(b);
    };
    if (FMeasureList.empty()) {
        const bool circle = FMeasureMode == MeasureModeCircle;
        add(circle ? QStringLiteral("Circle center") : QStringLiteral("Measure start"), FMeasureStart);
        add(circle ? QStringLiteral("Circle edge") : QStringLiteral("Measure end"), FMeasureEnd);
        return result;
    }
    // Names count from 1 while MoveMeasurePoint counts from 0, so "Measure point 1" is index 0.
    // The order here must match the index handling there.
    int n = 0;
    for (const TLatLon& p : FMeasureList)
        add(QStringLiteral("Measure point ") + QString::number(++n), p);
    // In a closed polygon the end repeats the first corner and would be listed twice.
    if (!FMeasureClosed)
        add(QStringLiteral("Measure point ") + QString::number(++n), FMeasureEnd);
    return result;
}

void TMeasureTools::MoveMeasurePoint(int AIndex, double ALat, double ALon)
{
    if (FMapMode != MapModeMeasureEnd)
        return;
    const TLatLon p = MakeLatLon(ALat, ALon);
    const int n = int(FMeasureList.size());
    if (n == 0) {
        // Without a path there are just two points: 0 is the start or circle centre, 1 the end or
        // edge.
        if (AIndex == 0)
            FMeasureStart = p;
        else if (AIndex == 1)
            FMeasureEnd = p;
        else
            return;
    } else if (AIndex >= 0 && AIndex < n) {
        FMeasureList[size_t(AIndex)] = p;
        // The last listed point is also where the current leg starts, so both copies move
        // together. With list A, B and open end C, index 1 moves B and the leg's start, index 2
        // moves C.
        if (AIndex == n - 1)
            FMeasureStart = p;
        // The closing side ends at the first corner, so that copy has to follow too.
        if (FMeasureClosed && AIndex == 0)
            FMeasureEnd = p;
    } else if (AIndex == n && !FMeasureClosed) {
        FMeasureEnd = p;
    } else {
        return;
    }
    // Area and mesh still describe the old corners, so closing again rebuilds them from the
    // changed list.
    if (FMeasureClosed)
        CloseMeasurePolygon();
    RecomputeMeasureLeg();
    MeasureRepaint();
    DoMeasureChanged();
}

// ---------------------------------------------------------------------------
// Result texts

QString MeasureDistanceText(TMeasureMode AMode, double ADistance, double AAngle, double ACourse,
                            const QString& AUnits, const QLocale& ALocale)
{
    const double d = ADistance;
    // Chosen from the nautical miles and reused for miles and kilometres, so 5 gives 5.0, 5.8
    // miles and 9.3 km.
    const int k = DistanceDecimals(d);
    QString label;
    if (AMode == MeasureModeLine || AMode == MeasureModeMultiline)
        label = QStringLiteral("Distance");
    else if (AMode == MeasureModeCircle)
        label = QStringLiteral("Radius");
    QString text = FormatLocale(ALocale, u"%s=%.*n%s ", {label, k, d, AUnits});
    if (d < 2) {
        // 0.005 NM gets three decimals, 30.381 feet and 9.260 m; 1 NM gets none, 6076 feet and
        // 1852 m. The factors take the distance to be in nautical miles.
        const int j = d < 0.01 ? 3 : d < 0.1 ? 1 : 0;
        text += FormatLocale(ALocale, u" (%.*f feet, %.*f m", {j, d * 6076.11549, j, d * 1852});
    } else {
        text += FormatLocale(ALocale, u" (%.*n miles, %.*n km", {k, d * 1.15077945, k, d * 1852 / 1000});
    }
    // Closes the bracket that either branch above has opened.
    text += FormatLocale(ALocale, u", %s)", {DegreesToDMS(AAngle, 0)});
    // A course belongs to a single leg, so the circle and the path leave it out.
    if (AMode == MeasureModeLine || AMode == MeasureModeNone)
        text += FormatLocale(ALocale, u"   Course=%.1f\u00b0", {ACourse});
    return text;
}

QString MeasureAreaText(double AArea, const QString& AUnits, const QLocale& ALocale)
{
    const auto number = [&ALocale](double X) { return FormatLocale(ALocale, u"%.*n", {AreaDecimals(X), X}); };
    // Both factors are squares of the length factors: 1.15077945 for miles and 1.852 for
    // kilometres. An area of 5 prints as 5.00, 6.62 sq miles and 17.1 km².
    const double miles = AArea * 1.3242933425423022;
    const double km = AArea * 3.429904;
    return FormatLocale(ALocale, u"Area=%s%s\u00b2 (%s sq miles, %s km\u00b2)",
                        {number(AArea), AUnits, number(miles), number(km)});
}

QStringList TMeasureTools::MeasureResultLines(const QLocale& ALocale) const
{
    QStringList lines;
    if (FMapMode != MapModeMeasureActive && FMapMode != MapModeMeasureEnd)
        return lines;
    // For the line and the circle the current leg is the result; only a path replaces it with its
    // sums.
    double d = FMeasureDistance;
    double a = FMeasureAngle;
    if (FMeasureMode == MeasureModeMultiline)
        MeasurePath(d, a);
    lines << MeasureDistanceText(FMeasureMode, d, a, FMeasureCourse, FMeasureUnits, ALocale);
    // A closed polygon shows its own area. For a circle, d is still the radius, and the area is
    // that of the spherical cap around the centre.
    if (FMeasureClosed)
        lines << MeasureAreaText(FMeasureArea, FMeasureUnits, ALocale);
    else if (FMeasureMode == MeasureModeCircle)
        lines << MeasureAreaText(SphericalCapArea(d, EarthRadiusNM), FMeasureUnits, ALocale);
    return lines;
}

// ---------------------------------------------------------------------------
// Ticks

std::vector<TMeasureTick> MeasureTicks(const TLatLon& P0, const TLatLon& P1, const double AProjection[16],
                                       int AClientWidth, int AClientHeight, double AZoomFactor)
{
    std::vector<TMeasureTick> ticks;
    const TVec3 p0 = LatLonToVec3(P0);
    const TVec3 p1 = LatLonToVec3(P1);
    // Rounding can push the product of two equal unit vectors just past 1, where acos gives NaN;
    // hence the clamp.
    const double theta = std::acos(std::clamp(Vec3Dot(p0, p1), -1.0, 1.0));
    const double sinTheta = std::sin(theta);
    // Equal or opposite points define no single great circle, and the weights below divide by this
    // sine.
    if (sinTheta < 1e-9)
        return ticks;
    const double s = std::max(AClientWidth, AClientHeight);
    // Arc length times a globe radius of s / 2 * zoom pixels. A 10 degree leg at s = 800 and zoom
    // 1 gives about 70 pixels, so three ticks; at s = 600 about 52, so one.
    const double screenLength = theta * s / 2 * AZoomFactor;
    if (screenLength < 30)
        return ticks;
    // Rows of the matrix (column-major storage): x, y, z parts.
    const auto row = [AProjection](int r) {
        return TVec3{AProjection[r], AProjection[4 + r], AProjection[8 + r]};
    };
    const TVec3 r0 = row(0);
    const TVec3 r1 = row(1);
    const TVec3 r2 = row(2);
    // The squared length of row 0, that is, the squared scale from model to clip space. It is a
    // divisor below, so a nearly empty matrix is refused.
    const double e = Vec3Dot(r0, r0);
    if (e < 1e-12)
        return ticks;

    const auto addTick = [&](double t, int ALength, float AWidth) {
        // Spherical interpolation: the weights keep p on the unit sphere and on the great circle,
        // at fraction t of the angle.
        const double a = std::sin((1 - t) * theta) / sinTheta;
        const double b = std::sin(t * theta) / sinTheta;
        const TVec3 p{a * p0.X + b * p1.X, a * p0.Y + b * p1.Y, a * p0.Z + b * p1.Z};
        if (Vec3Dot(r2, p) >= 0)
            return; // far side
        // The derivative of the interpolation without its constant factor, which gives the leg's
        // direction at p.
        const double ca = -std::cos((1 - t) * theta);
        const double cb = std::cos(t * theta);
        const TVec3 tangent{ca * p0.X + cb * p1.X, ca * p0.Y + cb * p1.Y, ca * p0.Z + cb * p1.Z};
        if (std::sqrt(Vec3Dot(tangent, tangent)) < 1e-9)
            return;
        const double sx = Vec3Dot(r0, tangent);
        const double sy = Vec3Dot(r1, tangent);
        const double len = std::hypot(sx, sy);
        // Here the leg runs almost straight along the line of sight and has no clear screen
        // direction to set a tick across.
        if (len < 0.001 * std::sqrt(e))
            return;
        const double dx = sx / len;
        const double dy = sy / len;
        // Dividing by e undoes the matrix scale, as w is built from rows 0 and 1 and multiplied by
        // them again when drawn. Length 9 at s = 800 gives 9 / 800 of clip space to each side, 4.5
        // pixels at 400 pixels per unit, so 9 from A to B.
        const double f = ALength / (s * e);
        // (-dy, dx) is the screen direction turned by a right angle, carried back into model
        // space.
        const TVec3 w{f * (-dy * r0.X + dx * r1.X), f * (-dy * r0.Y + dx * r1.Y),
                      f * (-dy * r0.Z + dx * r1.Z)};
        TMeasureTick tick{};
        // Lifted to the radius of the leg's line, so that the tick crosses it instead of lying
        // beneath.
        const double c[3] = {p.X * MeasureLineRadius, p.Y * MeasureLineRadius, p.Z * MeasureLineRadius};
        const double wv[3] = {w.X, w.Y, w.Z};
        for (int i = 0; i < 3; ++i) {
            tick.A[i] = c[i] - wv[i];
            tick.B[i] = c[i] + wv[i];
        }
        tick.Width = AWidth;
        tick.LengthPixels = ALength;
        ticks.push_back(tick);
    };
    addTick(0.5, 9, 1.5f);
    // Shorter legs keep only the middle tick, so that the marks do not crowd.
    if (screenLength >= 60) {
        addTick(0.25, 7, 1.0f);
        addTick(0.75, 7, 1.0f);
    }
    return ticks;
}
