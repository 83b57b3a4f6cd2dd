/*
 * Turns a stored centre, tilt, zoom factor and, under free rotation, a 3x3 matrix into the globe's
 * placement on the client area, and maps pixels to positions and back. Without free rotation
 * FMapCenter and FMapTilt are the master state and ViewOrient builds the matrix from them on
 * demand. Under free rotation FOrient is the master, so each turn applied to it is followed by
 * OrientChanged, which derives the centre again. The pixel conversions share one scale, half the
 * larger client side times FZoomFact per globe radius, so SetClientSize has to come first.
 */
#include "globe/UMapCamera.h"

#include "foundation/UFormat.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadToDeg = 57.29577951308232;

TGLMatrix Identity4()
{
    return TGLMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// A * B for column-major 4x4 matrices.
TGLMatrix Mul4(const TGLMatrix& A, const TGLMatrix& B)
{
    TGLMatrix r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += A[size_t(k * 4 + row)] * B[size_t(c * 4 + k)];
            r[size_t(c * 4 + row)] = sum;
        }
    return r;
}

// A row-major 3x3 rotation as a column-major 4x4 matrix without translation.
TGLMatrix FromMat3(const TMat3& M)
{
    TGLMatrix r = Identity4();
    // Row-major index 1 (row 0, column 1) lands at column-major index 4; copying the nine values
    // straight across would give the transpose, which is the opposite rotation.
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            r[size_t(c * 4 + row)] = M[size_t(row * 3 + c)];
    return r;
}

// A longitude brought back by one turn when outside (-180, 180].
double OneTurn(double ALon)
{
    // 190 becomes -170 and exactly -180 becomes 180. Only one turn is corrected, so the input must
    // lie within a turn of the range.
    if (ALon > 180)
        return ALon - 360;
    if (ALon <= -180)
        return ALon + 360;
    return ALon;
}

} // namespace

// The angles must equal FMapCenter's initial value in the header, or matrix and centre would
// disagree until the first change.
TMapCamera::TMapCamera() : FOrient(Mat3LatLon(43, 88)) {}

void TMapCamera::SetClientSize(int AWidth, int AHeight)
{
    FClientWidth = AWidth;
    FClientHeight = AHeight;
    // Whole-pixel division: a width of 801 gives 400. Both directions of conversion measure from
    // this same point.
    FClientCenter = QPoint(AWidth / 2, AHeight / 2);
}

TLatLon TMapCamera::EffectiveTilt() const
{
    // The stored tilt has no effect under free rotation, because the matrix already holds the
    // complete view.
    return FFreeRotation ? TLatLon{0, 0} : FMapTilt;
}

TLatLon TMapCamera::MapCenter() const
{
    return TiltLatLon(FMapCenter, EffectiveTilt());
}

void TMapCamera::SetMapCenter(const TLatLon& AValue)
{
    // The caller names the point wanted in the middle of the screen, so the tilt is taken out
    // first; this mirrors MapCenter.
    MoveCenter(UntiltLatLon(AValue, EffectiveTilt()));
}

void TMapCamera::MoveCenter(const TLatLon& P)
{
    FMapCenter = P;
    ClampLatLon(FMapCenter, true);
    // Under free rotation the matrix is rebuilt from the clamped centre, which discards any roll
    // the user had given the globe.
    if (FFreeRotation)
        FOrient = CenterOrient(FMapCenter.Latitude, FMapCenter.Longitude);
}

TMat3 TMapCamera::CenterOrient(double ALat, double ALon) const
{
    const TMat3 m = Mat3LatLon(ALat, ALon);
    // The half turn is multiplied on the left, so it acts after the centre has been brought to the
    // front: the picture turns over and the same point stays in the middle.
    return FNorthDown ? Mat3Mul(Mat3RotZ(180), m) : m;
}

// Free rotation, north-down and the zoom increment survive; CenterOrient therefore still honours
// north-down.
void TMapCamera::Reset()
{
    FMapCenter = TLatLon{0, 0};
    FOrient = CenterOrient(0, 0);
    FMapTilt = TLatLon{0, 0};
    FZoom = 0;
    FZoomFact = 1;
}

bool TMapCamera::ZoomIn()
{
    if (FZoom > 99)
        return false;
    ++FZoom;
    // Multiplies by the present increment instead of recomputing, so levels passed before
    // SetZoomIncrement keep the factor they had. SetZoom recomputes from the level alone: level 2
    // at 1.25 gives 1.5625.
    FZoomFact *= FZoomIncr;
    return true;
}

bool TMapCamera::ZoomOut()
{
    if (FZoom < -24)
        return false;
    --FZoom;
    FZoomFact /= FZoomIncr;
    return true;
}

void TMapCamera::SetZoom(int AValue)
{
    FZoom = AValue;
    FZoomFact = std::pow(FZoomIncr, AValue);
}

double TMapCamera::ScrollStep(double ADegrees) const
{
    if (ADegrees == 0)
        ADegrees = 5;
    // At factor 4 the default 5 degrees become 1.25, which keeps the movement on the screen
    // similar; below factor 1 the step is not enlarged.
    return ADegrees / std::max(FZoomFact, 1.0);
}

void TMapCamera::ScrollLeft(double ADegrees)
{
    const double d = ScrollStep(ADegrees);
    if (FFreeRotation) {
        // A factor on the left turns about the screen's axes, whatever way the globe is facing.
        FOrient = Mat3Mul(Mat3RotY(d), FOrient);
        OrientChanged();
    } else
        FMapCenter.Longitude = OneTurn(FMapCenter.Longitude - NorthSign() * CenterSign() * d);
}

void TMapCamera::ScrollRight(double ADegrees)
{
    const double d = ScrollStep(ADegrees);
    if (FFreeRotation) {
        FOrient = Mat3Mul(Mat3RotY(-d), FOrient);
        OrientChanged();
    } else
        FMapCenter.Longitude = OneTurn(FMapCenter.Longitude + NorthSign() * CenterSign() * d);
}

void TMapCamera::ScrollUp(double ADegrees)
{
    const double d = ScrollStep(ADegrees);
    if (FFreeRotation) {
        FOrient = Mat3Mul(Mat3RotX(d), FOrient);
        OrientChanged();
    } else {
        // FOrient is left as it was here; without free rotation ViewOrient works from the centre,
        // and SetFreeRotation rebuilds the matrix when it is needed.
        FMapCenter.Latitude += NorthSign() * d;
        ClampLatLon(FMapCenter, true);
    }
}

void TMapCamera::ScrollDown(double ADegrees)
{
    const double d = ScrollStep(ADegrees);
    if (FFreeRotation) {
        FOrient = Mat3Mul(Mat3RotX(-d), FOrient);
        OrientChanged();
    } else {
        FMapCenter.Latitude -= NorthSign() * d;
        ClampLatLon(FMapCenter, true);
    }
}

void TMapCamera::ClampTilt()
{
    ClampLatLon(FMapTilt, false);
}

void TMapCamera::TiltLeft(double ADegrees)
{
    FMapTilt.Longitude += (ADegrees == 0 ? 5 : ADegrees);
    ClampTilt();
}

void TMapCamera::TiltRight(double ADegrees)
{
    FMapTilt.Longitude -= (ADegrees == 0 ? 5 : ADegrees);
    ClampTilt();
}

void TMapCamera::TiltUp(double ADegrees)
{
    // A negative argument counts as the default here, while TiltLeft and TiltRight take it as a
    // turn the other way: TiltUp(-3) adds 5, TiltLeft(-3) subtracts 3.
    FMapTilt.Latitude += (ADegrees <= 0 ? 5 : ADegrees);
    ClampTilt();
}

void TMapCamera::TiltDown(double ADegrees)
{
    FMapTilt.Latitude -= (ADegrees <= 0 ? 5 : ADegrees);
    ClampTilt();
}

void TMapCamera::SetMapTilt(const TLatLon& AValue)
{
    FMapTilt = AValue;
    ClampTilt();
}

bool TMapCamera::Tilted() const
{
    return IsTilted(EffectiveTilt());
}

QString TMapCamera::TiltText() const
{
    return TiltCaption(EffectiveTilt());
}

bool TMapCamera::SetFreeRotation(bool AValue)
{
    if (AValue == FFreeRotation)
        return false;
    if (AValue) {
        // The present view, tilt included, becomes the free orientation.
        FOrient = Mat3Mul(Mat3Mul(CenterOrient(FMapCenter.Latitude, FMapCenter.Longitude),
                                  Mat3RotX(FMapTilt.Latitude)),
                          Mat3RotY(FMapTilt.Longitude));
        // Cleared only after the product above has used it. OrientChanged then moves the stored
        // centre to the point that the tilt had brought to the middle.
        FMapTilt = TLatLon{0, 0};
        FFreeRotation = true;
        OrientChanged();
    } else {
        FFreeRotation = false;
        FMapTilt = TLatLon{0, 0};
        // The centre already follows the free matrix, so the middle of the screen stays put while
        // any roll is dropped.
        FOrient = CenterOrient(FMapCenter.Latitude, FMapCenter.Longitude);
    }
    return true;
}

bool TMapCamera::SetNorthDown(bool AValue)
{
    if (AValue == FNorthDown)
        return false;
    FNorthDown = AValue;
    FOrient = CenterOrient(FMapCenter.Latitude, FMapCenter.Longitude);
    return true;
}

// Must follow each turn of FOrient. Repeated products drift away from a pure rotation, and the
// transpose used below is the inverse only for a pure one, so the matrix is repaired first.
void TMapCamera::OrientChanged()
{
    Mat3Orthonormalize(FOrient);
    // Carries the view direction (0, 0, 1) back to globe axes, giving the point that faces the
    // viewer. The clamp keeps rounding just past 1 from making asin fail.
    const TVec3 w = Mat3TMulVec(FOrient, TVec3{0, 0, 1});
    FMapCenter.Latitude = std::asin(std::clamp(w.Y, -1.0, 1.0)) * kRadToDeg;
    FMapCenter.Longitude = std::atan2(w.X, w.Z) * kRadToDeg;
}

TMat3 TMapCamera::ViewOrient() const
{
    if (FFreeRotation)
        return FOrient;
    // The same product as in SetFreeRotation; if the two differed, switching free rotation on
    // would make the picture jump.
    return Mat3Mul(Mat3Mul(CenterOrient(FMapCenter.Latitude, FMapCenter.Longitude), Mat3RotX(FMapTilt.Latitude)),
                   Mat3RotY(FMapTilt.Longitude));
}

int TMapCamera::NorthSign() const
{
    // Scrolling works in screen directions, so north-down reverses the change of latitude and
    // longitude. Free turns already act on screen axes and need no sign.
    return (FNorthDown && !FFreeRotation) ? -1 : 1;
}

int TMapCamera::CenterSign() const
{
    return (!FFreeRotation && std::fabs(FMapCenter.Latitude) > 90) ? -1 : 1;
}

bool TMapCamera::TurnGlobe(double ADegrees, TVec3* ASun)
{
    if (FFreeRotation) {
        const TMat3 o0 = FOrient;
        FOrient = Mat3Mul(Mat3RotY(FNorthDown ? ADegrees : -ADegrees), FOrient);
        // The old matrix gives the sun's place as the viewer saw it, and the transpose of the new
        // one finds the globe direction now at that place. This has to precede OrientChanged,
        // which may alter the matrix slightly.
        if (ASun)
            *ASun = Mat3TMulVec(FOrient, Mat3MulVec(o0, *ASun));
        OrientChanged();
        return true;
    }
    TLatLon c = FMapCenter;
    c.Longitude += ADegrees;
    if (c.Longitude < -180)
        c.Longitude += 360;
    else if (c.Longitude > 180)
        c.Longitude -= 360;
    MoveCenter(c);
    return false;
}

bool TMapCamera::OrbitStep(double AOrbitDegrees, double AEarthDegrees)
{
    if (!FFreeRotation)
        return false;
    // The earth's turn stands on the right and acts in globe axes before the present orientation;
    // the orbit's turn stands on the left and acts about the screen's x axis.
    FOrient = Mat3Mul(Mat3RotX(AOrbitDegrees), Mat3Mul(FOrient, Mat3RotY(AEarthDegrees)));
    OrientChanged();
    return true;
}

bool TMapCamera::SetOrbitStart(double ALon, double AInclination)
{
    if (!FFreeRotation)
        return false;
    // Puts the equator at ALon in the middle, then rolls the picture about the line of sight; an
    // inclination of 90 gives no roll.
    FOrient = Mat3Mul(Mat3RotZ(90 - AInclination), Mat3LatLon(0, ALon));
    OrientChanged();
    return true;
}

double TMapCamera::NorthOnScreen(bool& AAtPole) const
{
    AAtPole = false;
    if (!FFreeRotation)
        return FNorthDown ? 180 : 0;
    // Within 0.01 degrees of a pole the axis points almost at the viewer, and its direction on the
    // screen means nothing.
    if (std::fabs(FMapCenter.Latitude) > 89.99) {
        AAtPole = true;
        return 0;
    }
    // Elements 1 and 4 are the screen x and y of the globe's north axis. Passing x first measures
    // clockwise from up: an axis pointing left, (-1, 0), gives -90 and so 270.
    double a = std::atan2(FOrient[1], FOrient[4]) * kRadToDeg;
    if (a < 0)
        a += 360;
    return a;
}

QString TMapCamera::NorthText() const
{
    if (Tilted())
        return TiltText();
    bool atPole = false;
    const double angle = NorthOnScreen(atPole);
    if (atPole)
        return QStringLiteral("At pole");
    if (angle < 0.5 || angle > 359.5)
        return QStringLiteral("North up");
    if (std::fabs(angle - 180) < 0.5)
        return QStringLiteral("North down");
    static const char16_t kArrows[8] = {0x2191, 0x2197, 0x2192, 0x2198, 0x2193, 0x2199, 0x2190, 0x2196};
    // The mask wraps the last half sector: 350 / 45 rounds to 8, which becomes 0, the upward
    // arrow. The remainder below does the same for an angle of 359.5, which rounds to 360.
    const int arrow = int(std::nearbyint(angle / 45)) & 7;
    const int degrees = int(std::nearbyint(angle)) % 360;
    return Format(u"N %s %.3d\u00B0", {QString(QChar(kArrows[arrow])), degrees});
}

bool TMapCamera::ScreenToGlobe(double AClientX, double AClientY, double& ALat, double& ALon) const
{
    const double s = std::max(FClientWidth, FClientHeight);
    // Offsets become globe radii. With an 800 by 600 client at factor 1, pixel 600 gives x = 200 *
    // 2 / 800 = 0.5; y is flipped because client pixels grow downwards.
    double x = (AClientX - FClientCenter.x()) * 2 / s / FZoomFact;
    double y = (FClientCenter.y() - AClientY) * 2 / s / FZoomFact;
    const double f = x * x + y * y;
    bool onDisc = f <= 1;
    // Off the disc the point is treated as lying in the rim's plane, so a nearby miss can still
    // yield a position.
    const double z = onDisc ? std::sqrt(1 - f) : 0;

    double lat, lon;
    if (FFreeRotation) {
        const TVec3 w = Mat3TMulVec(FOrient, TVec3{x, y, z});
        lat = std::asin(std::clamp(w.Y, -1.0, 1.0)) * kRadToDeg;
        lon = (w.X == 0 && w.Z == 0) ? 0 : std::atan2(w.X, w.Z) * kRadToDeg;
    } else {
        if (FNorthDown) {
            x = -x;
            y = -y;
        }
        const double c = FMapCenter.Latitude * kDegToRad;
        const double q = y * std::cos(c) + z * std::sin(c);
        lat = std::atan(q / std::sqrt(1 - q * q)) * kRadToDeg;
        // The arctangent covers half a turn and x > 0 selects the other half. With the centre at
        // (0, 0), x = 0.5 and y = 0 it gives -60 - 90 + 180 = 30 degrees. At x = 0 the division is
        // avoided and the centre's own longitude results.
        lon = (x != 0) ? std::atan((y * std::sin(c) - z * std::cos(c)) / x) * kRadToDeg - 90 : 0;
        if (x > 0)
            lon += 180;
        lon = OneTurn(lon + FMapCenter.Longitude);
    }
    // The formulas fail for points well outside the disc (the root of a
    // negative number); such a point is no position. An infinite quotient is
    // the pole itself and stays valid.
    if (std::isnan(lat) || std::isnan(lon) || std::isnan(x) || std::isnan(y)) {
        ALat = 100;
        ALon = 400;
        return false;
    }
    ALat = lat;
    ALon = lon;
    return onDisc;
}

bool TMapCamera::ClientToLatLon(double AClientX, double AClientY, double& ALat, double& ALon) const
{
    const bool result = ScreenToGlobe(AClientX, AClientY, ALat, ALon);
    // Latitude 100 marks a failed conversion and must pass through unchanged. Tilted is false
    // under free rotation, so FMapTilt is applied only where it counts.
    if (Tilted() && ALat != 100) {
        const TLatLon p = TiltLatLon(TLatLon{ALat, ALon}, FMapTilt);
        ALat = p.Latitude;
        ALon = p.Longitude;
    }
    return result;
}

// Solves for the centre directly. Grabbing (0, 0) and pulling it to x = 0.5, y = 0 gives sin d =
// 0.5, d = 30 degrees and the centre (0, -30). ACenter is written only on success.
bool TMapCamera::DragCenter(const TLatLon& AGrabbed, double AClientX, double AClientY, TLatLon& ACenter) const
{
    const double s = std::max(FClientWidth, FClientHeight);
    if (s <= 0 || FZoomFact <= 0)
        return false;
    double x = (AClientX - FClientCenter.x()) * 2 / s / FZoomFact;
    double y = (FClientCenter.y() - AClientY) * 2 / s / FZoomFact;
    const double f = x * x + y * y;
    // Written as a negation so that a value that is not a number is refused too.
    if (!(f <= 1))
        return false;
    const double z = std::sqrt(1 - f);
    if (FNorthDown) {
        x = -x;
        y = -y;
    }
    // The view turns the grabbed point v = (cos p sin d, sin p, cos p cos d),
    // d = its longitude less the centre's, about the x axis by the centre's
    // latitude a. The screen's x fixes sin d; the turn by a then carries
    // (sin p, cos p cos d) onto (y, z), which have the same length.
    const double phi = AGrabbed.Latitude * kDegToRad;
    const double cp = std::cos(phi), sp = std::sin(phi);
    // A parallel reaches only cos(latitude) sideways: at 60 degrees that is 0.5, so x = 0.6 has no
    // answer. A grabbed pole fixes no longitude at all.
    if (cp < 1e-12 || std::fabs(x) > cp * (1 + 1e-12))
        return false;
    const double sinD = std::clamp(x / cp, -1.0, 1.0);
    const double cosAbs = std::sqrt(std::max(0.0, 1 - sinD * sinD));
    bool found = false;
    double best = 0;
    // The sine leaves two longitudes, in front of and behind the axis. Each gives its own centre
    // latitude, and those beyond 90 degrees are dropped.
    for (double cosD : {cosAbs, -cosAbs}) {
        double a = std::atan2(z, y) - std::atan2(cp * cosD, sp);
        if (a > M_PI)
            a -= 2 * M_PI;
        else if (a <= -M_PI)
            a += 2 * M_PI;
        if (std::fabs(a) > M_PI / 2 + 1e-12)
            continue;
        TLatLon c{std::clamp(a * kRadToDeg, -90.0, 90.0),
                  NormalizeLon(AGrabbed.Longitude - std::atan2(sinD, cosD) * kRadToDeg)};
        const double dLat = c.Latitude - FMapCenter.Latitude;
        // Wrapped, so that centres at 179 and -179 count as 2 degrees apart, not 358.
        const double dLon = NormalizeLon(c.Longitude - FMapCenter.Longitude);
        const double distance = dLat * dLat + dLon * dLon;
        if (!found || distance < best) {
            found = true;
            best = distance;
            ACenter = c;
        }
    }
    return found;
}

bool TMapCamera::LatLonToClient(double ALat, double ALon, double& AX, double& AY) const
{
    // ViewOrient includes the tilt, so the result matches what is drawn. The pixel is filled in
    // for the far side as well; a point exactly on the rim counts as not facing the viewer.
    const TVec3 v = Mat3MulVec(ViewOrient(), LatLonToVec(ALat, ALon));
    const double ppr = PixelsPerRadian();
    AX = FClientCenter.x() + v.X * ppr;
    AY = FClientCenter.y() - v.Y * ppr;
    return v.Z > 0;
}

TVec3 TMapCamera::ClientToArcball(double AClientX, double AClientY, bool& AInside) const
{
    const double s = std::max(FClientWidth, FClientHeight);
    const double x = (AClientX - FClientCenter.x()) * 2 / s / FZoomFact;
    const double y = (FClientCenter.y() - AClientY) * 2 / s / FZoomFact;
    const double f = x * x + y * y;
    if (f <= 1) {
        AInside = true;
        return TVec3{x, y, std::sqrt(1 - f)};
    }
    AInside = false;
    // Here f exceeds 1, so the division only shrinks the vector onto the rim.
    const double r = std::sqrt(f);
    return TVec3{x / r, y / r, 0};
}

double TMapCamera::PixelsPerRadian() const
{
    return std::max(FClientWidth, FClientHeight) / 2.0 * FZoomFact;
}

bool TMapCamera::DiscCoversClient(double ARadius, double AMarginPixels) const
{
    if (FClientWidth <= 0 || FClientHeight <= 0)
        return false;
    // The projection is orthographic about the client area's middle: the
    // corners are the client points farthest from the disc's centre.
    const double halfW = FClientWidth / 2.0, halfH = FClientHeight / 2.0;
    // For 800 by 600 at factor 1.25 and radius 1 the reach is 500, exactly the half diagonal of
    // 400 and 300; that covers without a margin and fails with any.
    const double reach = ARadius * PixelsPerRadian() - std::max(AMarginPixels, 0.0);
    return reach > 0 && halfW * halfW + halfH * halfH <= reach * reach;
}

TGLViewport TMapCamera::ProjectionViewport(double ADevicePixelRatio) const
{
    const int s = std::max(FClientWidth, FClientHeight);
    const double r = ADevicePixelRatio;
    // The square overhangs the shorter side, so its origin can be negative: 800 by 600 at ratio 1
    // gives (0, -100, 800, 800). A square keeps the globe round.
    return TGLViewport{int(std::lround((FClientWidth - s) / 2 * r)), int(std::lround((FClientHeight - s) / 2 * r)),
                       int(std::lround(s * r)), int(std::lround(s * r))};
}

TGLViewport TMapCamera::ClientViewport(double ADevicePixelRatio) const
{
    return TGLViewport{0, 0, int(std::lround(FClientWidth * ADevicePixelRatio)),
                       int(std::lround(FClientHeight * ADevicePixelRatio))};
}

TGLMatrix TMapCamera::OrthoMatrix(double ALeft, double ARight, double ABottom, double ATop, double ANear,
                                  double AFar)
{
    TGLMatrix m = Identity4();
    m[0] = 2 / (ARight - ALeft);
    m[5] = 2 / (ATop - ABottom);
    m[10] = -2 / (AFar - ANear);
    m[12] = -(ARight + ALeft) / (ARight - ALeft);
    m[13] = -(ATop + ABottom) / (ATop - ABottom);
    m[14] = -(AFar + ANear) / (AFar - ANear);
    return m;
}

TGLMatrix TMapCamera::ProjectionMatrix(bool ASurfaceShown) const
{
    // The near plane lies a tenth beyond the scaled globe's front at z = FZoomFact, so zooming
    // never cuts the visible surface.
    const TGLMatrix ortho = OrthoMatrix(-1, 1, -1, 1, -1.1 * FZoomFact, ASurfaceShown ? 0 : 1);
    TGLMatrix scale = Identity4();
    scale[0] = scale[5] = scale[10] = FZoomFact;
    // Applied from right to left: turn, scale, then project. Scaling first or last would shift the
    // depth planes against the globe.
    return Mul4(Mul4(ortho, scale), FromMat3(ViewOrient()));
}

TGLMatrix TMapCamera::AbsoluteMatrix()
{
    return OrthoMatrix(-1, 1, -1, 1, -1, 0);
}

TGLMatrix TMapCamera::ClientMatrix(int AOriginX, int AOriginY) const
{
    // Bottom and top are swapped on purpose, which makes y grow downwards like client pixels.
    return OrthoMatrix(-AOriginX, FClientWidth, FClientHeight, -AOriginY, -1, 0);
}
