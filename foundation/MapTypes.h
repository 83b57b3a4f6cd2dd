#pragma once
// Geographic value types of the whole system.
#include <QtGlobal>

// A geographic position in degrees, north and east positive. (0, 0) means
// that no position is set.
struct TLatLon
{
    double Latitude = 0;
    double Longitude = 0;
};
using PLatLon = TLatLon*;
using TLatLonArr = TLatLon[];
using PLatLonArr = TLatLon*;

// A rectangle in degrees: south latitude, west longitude, north latitude,
// east longitude.
struct TMapRect
{
    double Bottom = 0;
    double Left = 0;
    double Top = 0;
    double Right = 0;
};

inline TLatLon MakeLatLon(double Latitude, double Longitude)
{
    return TLatLon{Latitude, Longitude};
}

inline bool IsZeroLatLon(const TLatLon& P)
{
    return qAbs(P.Latitude) + qAbs(P.Longitude) == 0;
}
