#pragma once
// Random positions for the benchmarks, the same on every machine: latitudes
// within -80..80, longitudes within -180..180, from a fixed seed.
#include <QtGlobal>

#include <vector>

struct TRandomPoint
{
    double Lat;
    double Lon;
};

inline std::vector<TRandomPoint> RandomPoints(int ACount, quint64 ASeed = 12345)
{
    std::vector<TRandomPoint> points;
    quint64 state = ASeed;
    const auto next = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) / double(1ull << 53);
    };
    for (int i = 0; i < ACount; ++i) {
        const double lat = -80 + 160 * next();
        points.push_back(TRandomPoint{lat, -180 + 360 * next()});
    }
    return points;
}
