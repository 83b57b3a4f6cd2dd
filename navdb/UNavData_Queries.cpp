// The questions the navigation database answers: records by identifier, by
// text and by distance. Results are the stored record elements themselves
// (SearchDBForAirportByID excepted, which answers a copy).
#include <algorithm>

#include "foundation/UStrUtils.h"
#include "navdb/UNavData.h"

namespace {

// Scans the list in stored order and ignores ASCII case. Where several records share an
// identifier, as VORs and NDBs in different regions can, the first one in the list is the answer.
INodePtr FirstWithID(const INodePtr& AList, const QString& AValue)
{
    for (const INodePtr& record : AList->Instance()->ChildNodes())
        if (SameTextAscii(record->GetAttr("ID"), AValue))
            return record;
    return nullptr;
}

// Adds the records whose text contains ASearchFor, ignoring ASCII case. The count returned is that
// of the whole result list, so records that were in AList before the call are counted too.
int AppendMatches(const INodePtr& ASource, const INodePtr& AList, const QString& ASearchFor)
{
    if (!AList)
        return 0;
    const INodeCollectionPtr results = AList->GetNodeList();
    const QString wanted = UpperAscii(ASearchFor);
    // Each text contains the empty string, so without this test an empty search would return the
    // whole database.
    if (!wanted.isEmpty())
        for (const INodePtr& record : ASource->Instance()->ChildNodes())
            if (UpperAscii(record->Instance()->GetValuesText()).contains(wanted))
                results->Add(record);
    return results->GetCount();
}

// Appends in list order, not by distance; a caller that wants the closest record first has to sort
// the result.
void AppendNear(const INodePtr& ASource, const INodePtr& AResult, const TLatLon& APoint, double ADistance)
{
    if (!AResult)
        return;
    const INodeCollectionPtr results = AResult->GetNodeList();
    for (const INodePtr& record : ASource->Instance()->ChildNodes())
        if (NodeWithinDistance(record, APoint, ADistance))
            results->Add(record);
}

// Airports and VORs are found within at least this many NM.
constexpr double MinimumNearDistance = 5;

} // namespace

// ---- by identifier ----

INodePtr TNavData::FindAirport(const QString& ICAO) const
{
    if (ICAO.isEmpty())
        return nullptr;
    // The comparison below is case-sensitive, so the argument is brought to upper case first:
    // "eddf" is looked up as "EDDF".
    const QString id = UpperAscii(ICAO);
    const std::span<const INodePtr> airports = DB_Airports->Instance()->ChildNodes();
    // A binary search that relies on DB_Airports being sorted by ID in plain character order, with
    // the IDs in upper case. A record added out of order can make this search miss airports that
    // are in the list.
    qsizetype lo = 0;
    qsizetype hi = qsizetype(airports.size()) - 1;
    bool found = false;
    while (lo <= hi) {
        const qsizetype mid = (lo + hi) / 2;
        const int c = QString::compare(airports[mid]->GetAttr("ID"), id, Qt::CaseSensitive);
        if (c < 0)
            lo = mid + 1;
        else {
            // An equal ID also moves the upper bound down, so the search runs on to the first of
            // several equal IDs. With IDs A, B, B, C and "B" wanted, mid is 1 and matches, then
            // mid 0 is too small, and lo ends at 1.
            hi = mid - 1;
            if (c == 0)
                found = true;
        }
    }
    return found ? airports[lo] : nullptr;
}

// Walks the whole list instead of using FindAirport, because an airport without a position is
// passed over and a later one with the same ID may still match. ALatLon may be null, and it is
// left untouched when nothing is found.
INodePtr TNavData::SearchDBForAirportByID(const QString& AnID, TLatLon* ALatLon) const
{
    if (AnID.isEmpty())
        return nullptr;
    const QString id = UpperAscii(AnID);
    for (const INodePtr& airport : DB_Airports->Instance()->ChildNodes()) {
        if (airport->GetAttr("ID") != id)
            continue;
        const TLatLon position = GetNodeLatLon(airport);
        if (IsZeroLatLon(position))
            continue;
        // The answer is a new element with a few chosen attributes, so changing it does not change
        // the database record.
        INodePtr result = NewNode(QStringLiteral("Airport"), ntElement);
        result->SetAttr("ID", airport->GetAttr("ID"));
        result->SetAttr("Type", QStringLiteral("Airport"));
        for (const char* name : {"Name", "City", "Country", "Lat", "Lon"})
            result->SetAttr(QLatin1String(name), airport->GetAttr(QLatin1String(name)));
        if (ALatLon)
            *ALatLon = position;
        return result;
    }
    return nullptr;
}

INodePtr TNavData::SearchDBForVORByID(const QString& AValue) const
{
    return FirstWithID(DB_VORs, AValue);
}

INodePtr TNavData::SearchDBForNDBByID(const QString& AValue) const
{
    return FirstWithID(DB_NDBs, AValue);
}

INodePtr TNavData::SearchDBForFIXByID(const QString& AValue) const
{
    return FirstWithID(DB_FIXes, AValue);
}

// The order of the tests decides which record wins when one identifier is used by several kinds:
// airport, VOR, NDB, then fix. An airport without a position does not stop the search from going
// on to the VORs.
INodePtr TNavData::FindMapFeatureByID(const QString& AnID) const
{
    if (INodePtr found = SearchDBForAirportByID(AnID, nullptr))
        return found;
    if (INodePtr found = SearchDBForVORByID(AnID))
        return found;
    if (INodePtr found = SearchDBForNDBByID(AnID))
        return found;
    return SearchDBForFIXByID(AnID);
}

// ---- by text ----

INodePtr TNavData::RetrieveNavFeatures(const QString& ASearchFor) const
{
    // The four calls share one result list, which therefore comes out grouped by kind. Their
    // return values are running totals and are not used here.
    INodePtr results = NewNode(QStringLiteral("SearchResults"), ntElement);
    RetrieveAirports(results, ASearchFor);
    RetrieveVORs(results, ASearchFor);
    RetrieveNDBs(results, ASearchFor);
    RetrieveFIXes(results, ASearchFor);
    return results;
}

int TNavData::RetrieveAirports(const INodePtr& AList, const QString& ASearchFor) const
{
    return AppendMatches(DB_Airports, AList, ASearchFor);
}

int TNavData::RetrieveVORs(const INodePtr& AList, const QString& ASearchFor) const
{
    return AppendMatches(DB_VORs, AList, ASearchFor);
}

int TNavData::RetrieveNDBs(const INodePtr& AList, const QString& ASearchFor) const
{
    return AppendMatches(DB_NDBs, AList, ASearchFor);
}

int TNavData::RetrieveFIXes(const INodePtr& AList, const QString& ASearchFor) const
{
    return AppendMatches(DB_FIXes, AList, ASearchFor);
}

// ---- by distance ----

void TNavData::FindNearest(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const
{
    // Each call appends to the same AResult, so the records are grouped by kind and not ordered by
    // distance across the kinds.
    FindNearestAirports(AResult, ASearchFor, ADistance);
    FindNearestVORS(AResult, ASearchFor, ADistance);
    FindNearestNDBs(AResult, ASearchFor, ADistance);
    FindNearestFIXes(AResult, ASearchFor, ADistance);
}

void TNavData::FindNearestAirports(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const
{
    // A search within 2 NM is widened to 5 NM, while one within 20 NM stays at 20.
    AppendNear(DB_Airports, AResult, ASearchFor, std::max(ADistance, MinimumNearDistance));
}

void TNavData::FindNearestVORS(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const
{
    AppendNear(DB_VORs, AResult, ASearchFor, std::max(ADistance, MinimumNearDistance));
}

void TNavData::FindNearestNDBs(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const
{
    // No minimum applies here: NDBs and fixes are taken within exactly the distance asked for.
    AppendNear(DB_NDBs, AResult, ASearchFor, ADistance);
}

void TNavData::FindNearestFIXes(const INodePtr& AResult, const TLatLon& ASearchFor, double ADistance) const
{
    AppendNear(DB_FIXes, AResult, ASearchFor, ADistance);
}
