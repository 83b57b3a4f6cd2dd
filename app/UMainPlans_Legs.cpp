// The leg values of a plan's waypoints: each leg's length and initial true
// course on the WGS-84 ellipsoid, the distance flown so far and the distance
// left, as texts for people ("%.0n").
#include "UMainPlans.h"

#include "dialogs/MMain.h"
#include "foundation/UFormat.h"

namespace {

bool HasPosition(const TLatLon& P)
{
    return P.Latitude != 0 || P.Longitude != 0;
}

QString LegText(double AValue)
{
    return Format(u"%.0n", {AValue});
}

} // namespace

void ComputePlanLegs(const INodePtr& APlan)
{
    if (!APlan)
        return;
    const INodeCollectionPtr points = APlan->GetNodeList();
    const int count = points->GetCount();
    if (count == 0)
        return;
    std::vector<TLatLon> positions;
    positions.reserve(size_t(count));
    // Values of an earlier computation go first: a waypoint that lost its
    // position, or a last waypoint that was once in the middle, must not show
    // a leg that is no longer there.
    for (int i = 0; i < count; ++i) {
        const INodePtr point = points->GetItem(i);
        for (const char16_t* name : {u"Dist", u"Course", u"CumDist", u"DistRem"})
            point->SetAttr(QStringView(name), QString());
        point->SetAttr(u"Selected", QStringLiteral("0"));
        positions.push_back(ReadNodeLatLon(point));
    }

    // Forward: each leg from the last waypoint with a position to the next
    // one. Waypoints before the first position start no leg.
    int from = 0;
    double total = 0;
    for (int i = 1; i < count; ++i) {
        if (!HasPosition(positions[size_t(i)]))
            continue;
        if (!HasPosition(positions[size_t(from)])) {
            from = i;
            continue;
        }
        const TLatLon& p = positions[size_t(from)];
        const TLatLon& w = positions[size_t(i)];
        const double d = LatLonDistance(p, w, EarthRadiusNM);
        total += d;
        points->GetItem(from)->SetAttr(u"Dist", LegText(d));
        points->GetItem(from)->SetAttr(u"Course", LegText(LatLonAzimuth(p, w)));
        points->GetItem(i)->SetAttr(u"CumDist", LegText(total));
        from = i;
    }

    // Backward: the distance left to the last waypoint with a position.
    int later = count - 1;
    double remaining = 0;
    for (int i = count - 2; i >= 0; --i) {
        if (!HasPosition(positions[size_t(i)]))
            continue;
        if (!HasPosition(positions[size_t(later)])) {
            later = i;
            continue;
        }
        remaining += LatLonDistance(positions[size_t(later)], positions[size_t(i)], EarthRadiusNM);
        points->GetItem(i)->SetAttr(u"DistRem", LegText(remaining));
        later = i;
    }
}
