// Simulator plan files (.pln): any document read as the plan's open command
// reads it, under a locale the first byte picks (the plan holds positions in
// the user's number format); a plan it gives is written as the save command
// writes it and read back, and must keep its waypoints, their kinds,
// airways and positions.
#include "FuzzSupport.h"
#include "app/UMainPlans.h"
#include "dialogs/MMain.h"
#include "foundation/CorXML.h"

#include <cmath>

namespace {

INodePtr ReadPln(const QByteArray& ABytes)
{
    try {
        // As the open command reads a file: by its byte-order mark or declared encoding.
        return ReadFSXFlightPlan(TXMLParser::LoadFromBytes(PlanFileBytesForParser(ABytes), QStringLiteral("fuzz.pln")));
    } catch (const Exception&) {
        return nullptr;
    }
}

bool SameCoordinate(double A, double B)
{
    // The file keeps hundredths of a second.
    return A == B || std::abs(A - B) <= 1e-5 * std::max(1.0, std::abs(A));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize < 1)
        return 0;
    FuzzSetLocale(AData[0]);
    const INodePtr plan = ReadPln(FuzzInput(AData + 1, ASize - 1));
    if (!plan)
        return 0;
    const INodePtr document = ExportToFSXFlightPlan(plan);
    FuzzCheck(document != nullptr, "a plan with waypoints was not exported");
    const INodePtr back = ReadPln(FSXFlightPlanFileBytes(document));
    FuzzCheck(back != nullptr, "a written plan did not read back");
    const INodeCollectionPtr points = plan->GetNodeList();
    const INodeCollectionPtr again = back->GetNodeList();
    FuzzCheck(points->GetCount() == again->GetCount(), "the waypoint count changed");
    for (int i = 0; i < points->GetCount(); ++i) {
        const INodePtr a = points->GetItem(i);
        const INodePtr b = again->GetItem(i);
        for (const char16_t* name : {u"ID", u"Type", u"Airway"})
            FuzzCheck(a->GetAttr(QStringView(name)) == b->GetAttr(QStringView(name)), "a waypoint's text changed");
        const TLatLon p = ReadNodeLatLon(a);
        const TLatLon q = ReadNodeLatLon(b);
        if (std::isfinite(p.Latitude) && std::isfinite(p.Longitude) && std::abs(p.Latitude) <= 90 &&
            std::abs(p.Longitude) <= 180)
            FuzzCheck(SameCoordinate(p.Latitude, q.Latitude) && SameCoordinate(p.Longitude, q.Longitude),
                      "a waypoint moved");
    }
    return 0;
}
