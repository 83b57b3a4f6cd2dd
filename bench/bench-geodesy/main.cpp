// bench-geodesy: the cost of one WGS84Inverse and one WGS84Direct call against
// GeographicLib's Geodesic::Inverse and Direct, on the same random pairs in
// one run. The last two lines give the ratios ours/GeographicLib; at most 1.0
// is the aim (Vincenty's iteration should beat the general series).
#include "foundation/UWGS84.h"

#include <GeographicLib/Geodesic.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Times two geodesic routines against GeographicLib's on inputs that main generates once, so both
// sides of a comparison solve the same problems. The inverse runs read the pairs and the direct
// runs the shots. Each of the four runs hands NanosecondsPerCall a lambda that goes through its
// whole vector, adds up the outputs and leaves the sum in Sink.
struct TPair
{
    double Lat1, Lon1, Lat2, Lon2;
};

// Angles are in degrees and the distance in metres. Azimuths run from 0 up to 360, and distances
// stay below 19,000 km, short of half the way round the earth.
struct TShot
{
    double Lat1, Lon1, Azimuth, Distance;
};

// Keeps the optimiser from dropping the calls.
volatile double Sink = 0;

// Body must make Count calls itself, since it runs once a round and only the division knows Count:
// a round of 40 ms over 200,000 calls gives 200 ns. The fastest round counts, because
// interruptions only add time.
template <class F>
double NanosecondsPerCall(int Count, int Rounds, F&& Body)
{
    double best = 1e300;
    for (int r = 0; r < Rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        Body();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / Count);
    }
    return best;
}

} // namespace

int main()
{
    constexpr int kCount = 200000;
    constexpr int kRounds = 5;
    // The fixed seed repeats the same inputs from run to run.
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<TPair> pairs(kCount);
    std::vector<TShot> shots(kCount);
    for (int i = 0; i < kCount; ++i) {
        // Uniform on the sphere, as the legs of the program are spread over it.
        const double lat1 = std::asin(2 * unit(rng) - 1) * 57.29577951308232;
        // A draw of 0.75 gives asin(0.5), 30 degrees; drawing the latitude itself evenly would
        // crowd points at the poles.
        const double lat2 = std::asin(2 * unit(rng) - 1) * 57.29577951308232;
        // Braced initialisers are evaluated left to right, so the order of the draws is fixed.
        pairs[i] = {lat1, unit(rng) * 360 - 180, lat2, unit(rng) * 360 - 180};
        shots[i] = {lat1, unit(rng) * 360 - 180, unit(rng) * 360, unit(rng) * 19e6};
    }
    const GeographicLib::Geodesic& geod = GeographicLib::Geodesic::WGS84();

    const double oursInverse = NanosecondsPerCall(kCount, kRounds, [&] {
        double acc = 0;
        for (const TPair& p : pairs) {
            double s, a1, a2;
            WGS84Inverse(p.Lat1, p.Lon1, p.Lat2, p.Lon2, s, a1, a2);
            // The sum mixes metres and degrees and means nothing; it only makes every output
            // needed.
            acc += s + a1 + a2;
        }
        Sink = acc;
    });
    const double theirsInverse = NanosecondsPerCall(kCount, kRounds, [&] {
        double acc = 0;
        for (const TPair& p : pairs) {
            double s, a1, a2;
            geod.Inverse(p.Lat1, p.Lon1, p.Lat2, p.Lon2, s, a1, a2);
            acc += s + a1 + a2;
        }
        Sink = acc;
    });
    const double oursDirect = NanosecondsPerCall(kCount, kRounds, [&] {
        double acc = 0;
        for (const TShot& p : shots) {
            double lat2, lon2, a2;
            WGS84Direct(p.Lat1, p.Lon1, p.Azimuth, p.Distance, lat2, lon2, a2);
            acc += lat2 + lon2 + a2;
        }
        Sink = acc;
    });
    const double theirsDirect = NanosecondsPerCall(kCount, kRounds, [&] {
        double acc = 0;
        for (const TShot& p : shots) {
            double lat2, lon2, a2;
            geod.Direct(p.Lat1, p.Lon1, p.Azimuth, p.Distance, lat2, lon2, a2);
            acc += lat2 + lon2 + a2;
        }
        Sink = acc;
    });

    std::printf("%d random pairs, best of %d rounds\n", kCount, kRounds);
    std::printf("WGS84Inverse                     %8.1f ns per call\n", oursInverse);
    std::printf("GeographicLib Geodesic::Inverse  %8.1f ns per call\n", theirsInverse);
    std::printf("WGS84Direct                      %8.1f ns per call\n", oursDirect);
    std::printf("GeographicLib Geodesic::Direct   %8.1f ns per call\n", theirsDirect);
    std::printf("ratio ours/GeographicLib inverse: %.2f\n", oursInverse / theirsInverse);
    std::printf("ratio ours/GeographicLib direct: %.2f\n", oursDirect / theirsDirect);
    return 0;
}
