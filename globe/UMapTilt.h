#pragma once
// The small vector and matrix kit of the map's camera, and the tilt of the
// view: a tilt turns the globe about the screen's axes after the rotation that
// brings the map centre to the middle, giving an oblique view of the centre.
//
// Angles are degrees. A latitude/longitude maps to the unit vector
// (cos lat sin lon, sin lat, cos lat cos lon), as SphereX/Y/Z do.
#include "foundation/MapTypes.h"
#include "globe/CtrlWorldMapUtils.h"

#include <QString>
#include <array>

// A 3x3 matrix, row-major: element r * 3 + c is row r, column c.
using TMat3 = std::array<double, 9>;

TVec3 MakeVec3(double X, double Y, double Z);
TVec3 Vec3Cross(const TVec3& A, const TVec3& B);
double Vec3Length(const TVec3& A);

TMat3 Mat3Identity();
TMat3 Mat3Mul(const TMat3& A, const TMat3& B);
TVec3 Mat3MulVec(const TMat3& M, const TVec3& V);
// transpose(M) * V: for a rotation, the inverse turn.
TVec3 Mat3TMulVec(const TMat3& M, const TVec3& V);
TMat3 Mat3RotX(double ADegrees);
TMat3 Mat3RotY(double ADegrees);
TMat3 Mat3RotZ(double ADegrees);
// Mat3RotX(lat) * Mat3RotY(-lon): brings (lat, lon) to the view centre (0, 0, 1).
TMat3 Mat3LatLon(double ALat, double ALon);
// The rotation that turns unit vector A onto unit vector B (for opposite
// vectors a half turn about an axis at right angles to A).
TMat3 Mat3RotateOnto(const TVec3& A, const TVec3& B);
// Row 0 normalised, row 1 made orthogonal to it and normalised, row 2 their
// cross product: keeps a matrix that many products have touched a rotation.
void Mat3Orthonormalize(TMat3& M);

TVec3 LatLonToVec(double ALat, double ALon);
// The latitude/longitude of a unit vector; when it points at a pole (|x| and |z|
// both below 1e-12) the longitude is AFallback's.
TLatLon VecToLatLon(const TVec3& V, const TLatLon& AFallback);

// A longitude brought into (-180, 180].
double NormalizeLon(double X);
// Latitude clamped to -90..90; longitude normalised when AWrap, else clamped
// to -180..180.
void ClampLatLon(TLatLon& P, bool AWrap);

// The point P seen through the tilt T (latitude: about the screen's x axis,
// longitude: about its y axis); P itself when T is exactly (0, 0).
TLatLon TiltLatLon(const TLatLon& P, const TLatLon& T);
// The exact inverse of TiltLatLon.
TLatLon UntiltLatLon(const TLatLon& P, const TLatLon& T);
// Whether the tilt shows at a tenth of a degree.
bool IsTilted(const TLatLon& T);
// "Tilt ↑5°", "Tilt ↓2.5° →10°"; empty when not tilted.
QString TiltCaption(const TLatLon& T);
// " " + arrow + |x| to a tenth of a degree + "°".
QString TiltPartText(const QString& AArrow, double X);
