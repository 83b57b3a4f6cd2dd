/*
 * Creates and releases the database's lists, adds airports and runway ends to them, and derives
 * positions, distances, runway names and alert texts from record attributes. AddAirport keeps the
 * airport list in the order of CompareNodeIDs, which the halving search of FindAirport relies on.
 * AddRunwayEnd finds its airport through that search, so airports have to be in place before their
 * runway ends. Paired ends refer to each other by uncounted pointers, which are cleared before the
 * lists are emptied or released. Procedures are read from FFileName on first use, steered by
 * FProceduresRead.
 */
#include "navdb/UNavData.h"

#include <QBuffer>
#include <algorithm>
#include <vector>

#include "foundation/CorZip.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"
#include "navdb/UNavDataLock.h"
#include "navdb/UNavDataFile.h"

TNavData* NavData = nullptr;

namespace {

INodePtr NewList(const char* AName)
{
    return NewNode(QString::fromLatin1(AName), ntElement);
}

double AttrNumber(const INodePtr& ANode, QAnyStringView AName)
{
    double value = 0;
    return TryStrToFloatInv(ANode->GetAttr(AName), value) ? value : 0.0;
}

// ADefault lets a caller tell a missing value from a real 0: AlertDescription passes -1 for Type,
// so an alert without one is not taken for type 0.
int AttrWholeNumber(const INodePtr& ANode, QAnyStringView AName, int ADefault)
{
    int value = 0;
    return TryStrToIntInv(ANode->GetAttr(AName), value) ? value : ADefault;
}

// Forgets the partners of every runway end of the list, so that an end that
// outlives the list (in a search result, a window) never points to a freed one.
void UnpairRunwayEnds(const INodePtr& ARunways)
{
    if (!ARunways)
        return;
    for (const INodePtr& end : ARunways->Instance()->ChildNodes())
        end->SetData(nullptr);
}

} // namespace

// ---- routines of the records ----

TLatLon GetNodeLatLon(const INodePtr& ANode)
{
    if (!ANode)
        return TLatLon{};
    return MakeLatLon(AttrNumber(ANode, "Lat"), AttrNumber(ANode, "Lon"));
}

float NodeDistance(const INodePtr& ANode1, const INodePtr& ANode2)
{
    // LatLonDistance is used here but SphereDistance in NodeWithinDistance, so the two can differ
    // slightly for the same pair of positions.
    return static_cast<float>(LatLonDistance(GetNodeLatLon(ANode1), GetNodeLatLon(ANode2), EarthRadiusNM));
}

bool NodeWithinDistance(const INodePtr& ANode, const TLatLon& APoint, double ADistance)
{
    return SphereDistance(GetNodeLatLon(ANode), APoint, EarthRadiusNM) <= ADistance;
}

QString ReciprocalRunwayName(const QString& ARwyNo, const QString& ARwyOrd)
{
    int n = 0;
    if (!TryStrToIntInv(ARwyNo, n) || n < 0)
        return QString();
    // The opposite end is 18 tens of degrees away: 09 gives 27, and 27 gives 45 % 36 = 9. 18 gives
    // 0, which the next step turns into 36.
    int m = (n + 18) % 36;
    if (m == 0)
        m = 36;
    // Padding makes 9 into "09", the form in which AddRunwayEnd compares the result with RwyName.
    QString result = QString::number(m).rightJustified(2, QLatin1Char('0'));
    if (!ARwyOrd.isEmpty()) {
        switch (AsciiUpperChar(ARwyOrd[0].unicode())) {
        case u'C':
            result += QLatin1Char('C');
            break;
        case u'L':
            result += QLatin1Char('R');
            break;
        case u'R':
            result += QLatin1Char('L');
            break;
        // Any other designator is dropped, leaving the bare number.
        default:
            break;
        }
    }
    return result;
}

int CompareNodeIDs(const INodePtr& ANode1, const INodePtr& ANode2)
{
    const int c = QString::compare(ANode1->GetAttr("ID"), ANode2->GetAttr("ID"), Qt::CaseSensitive);
    // QString::compare promises only the sign of its result, so it is reduced to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString AlertTypeName(int AType)
{
    switch (AType) {
    case 0:
        return QStringLiteral("Minute");
    case 1:
        return QStringLiteral("Clock");
    case 2:
        return QStringLiteral("Distance");
    case 3:
        return QStringLiteral("Altitude");
    default:
        return QStringLiteral("Unknown");
    }
}

QString AlertDescription(const INodePtr& AAlert)
{
    switch (AttrWholeNumber(AAlert, "Type", -1)) {
    case 0:
        return AAlert->GetAttr("Minutes") + QStringLiteral(" min");
    case 1:
        return AAlert->GetAttr("Clock") + QStringLiteral("Z");
    case 2:
        return AAlert->GetAttr("DistRem") + QStringLiteral(" NM");
    case 3: {
        QString result = AAlert->GetAttr("Alt") + QStringLiteral("ft ");
        // Only the value 1 means AGL; a missing or unparsable one reads as MSL.
        result += AttrWholeNumber(AAlert, "MSLorAGL", 0) == 1 ? QStringLiteral("AGL") : QStringLiteral("MSL");
        result += QLatin1Char(' ');
        switch (AttrWholeNumber(AAlert, "UpDown", -1)) {
        case 1:
            result += QStringLiteral("Climbing");
            break;
        case 2:
            result += QStringLiteral("Descending");
            break;
        case 3:
            result += QStringLiteral("Always");
            break;
        default:
            result += QStringLiteral("Never");
            break;
        }
        return result;
    }
    default:
        return QString();
    }
}

// ---- the database ----

TNavData::TNavData()
    : DB_Airports(NewList("AirportList")), DB_Runways(NewList("RunwayList")), DB_VORs(NewList("VORList")),
      DB_NDBs(NewList("NDBList")), DB_FIXes(NewList("FIXList")), DB_DMEs(NewList("DMEList")),
      DB_Markers(NewList("MarkerList")), DB_Airways(NewList("AirwayList")), DB_Alerts(NewList("AlertList")),
      FProcedures(std::make_unique<TProcedureList>())
{
}

TNavData::~TNavData()
{
    // Has to come first, while DB_Runways still reaches its ends.
    UnpairRunwayEnds(DB_Runways);
    DB_Alerts.reset();
    DB_Airways.reset();
    DB_Markers.reset();
    DB_DMEs.reset();
    DB_FIXes.reset();
    DB_NDBs.reset();
    DB_VORs.reset();
    DB_Runways.reset();
    DB_Airports.reset();
    FProcedures.reset();
}

TProcedureList& TNavData::Procedures()
{
    if (!FProceduresRead) {
        // Set before reading, so that a failed read is not repeated at each call.
        FProceduresRead = true;
        FProcedures->Clear();
        if (!FFileName.isEmpty())
            ReadProcedures();
    }
    return *FProcedures;
}

// Relies on Procedures() having emptied the list and checked that FFileName is set; a missing
// member therefore leaves the list empty.
void TNavData::ReadProcedures()
{
    const QString member = QStringLiteral("procedures.dat");
    try {
        IUnzipPtr unzip = NewUnzip();
        unzip->Open(FFileName);
        if (unzip->Exists(member)) {
            // Too many lines make ReadNavMember throw, which ends in the handler below with an
            // empty list.
            QByteArray bytes = ReadNavMember(*unzip, member, NavProceduresMaxBytes, NavProceduresMaxLines);
            // The buffer works on bytes itself, not on a copy, so bytes must outlive it.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            FProcedures->LoadFromStream(&buffer);
        }
        unzip->Close();
    } catch (const std::exception&) {
        // A database without readable procedures simply has none.
        FProcedures->Clear();
    }
}

void TNavData::ClearAllData()
{
    TNavDataWriteLock writing;
    UnpairRunwayEnds(DB_Runways);
    for (const INodePtr& list :
         {DB_Markers, DB_DMEs, DB_Airways, DB_FIXes, DB_NDBs, DB_VORs, DB_Runways, DB_Airports})
        list->GetNodeList()->Clear();
    FProcedures->Clear();
    // FFileName is kept here, so a false flag would make the next Procedures() call read the
    // removed procedures back from that file.
    FProceduresRead = true;
}

bool TNavData::AddAirport(const INodePtr& AnAirport)
{
    if (!AnAirport)
        return false;
    const QString id = UpperAscii(TrimmedText(AnAirport->GetAttr("ID")));
    if (id.isEmpty() || FindAirport(id))
        return false;
    // Written only once the airport is accepted; a refused one keeps its ID as entered.
    AnAirport->SetAttr("ID", id);
    TNavDataWriteLock writing;
    // Append, then sort stably: airports of equal IDs keep their order, so
    // that FindAirport keeps answering the same one.
    std::vector<INodePtr> airports(DB_Airports->Instance()->ChildNodes().begin(),
                                   DB_Airports->Instance()->ChildNodes().end());
    // The vector's own references keep the airports alive while the list is cleared and refilled
    // below.
    airports.push_back(AnAirport);
    std::stable_sort(airports.begin(), airports.end(),
                     [](const INodePtr& A, const INodePtr& B) { return CompareNodeIDs(A, B) < 0; });
    const INodeCollectionPtr list = DB_Airports->GetNodeList();
    list->Clear();
    for (const INodePtr& airport : airports)
        list->Add(airport);
    return true;
}

void TNavData::AddRunwayEnd(const INodePtr& ARunway, bool AComputeHeadings)
{
    if (!ARunway)
        return;
    const QString rwyNo = ARunway->GetAttr("RwyNo");
    const QString rwyOrd = ARunway->GetAttr("RwyOrd");
    // NavReadRunways has already set RwyName; this serves ends that arrive without it.
    if (!ARunway->HasAttr("RwyName"))
        ARunway->SetAttr("RwyName", rwyNo + rwyOrd);
    DB_Runways->GetNodeList()->Add(ARunway);

    const INodePtr airport = FindAirport(ARunway->GetAttr("ID"));
    // An end whose airport is unknown stays in DB_Runways, unpaired.
    if (!airport)
        return;
    airport->GetNodeList()->Add(ARunway);

    // The first end of a runway finds no partner yet; the second one pairs both. With 09L stored,
    // adding 27R looks for "09L" and finds it.
    const QString otherName = ReciprocalRunwayName(rwyNo, rwyOrd);
    INodePtr other;
    for (const INodePtr& end : airport->Instance()->ChildNodes())
        if (end != ARunway && SameTextAscii(end->GetAttr("RwyName"), otherName)) {
            other = end;
            break;
        }
    if (!other)
        return;
    ARunway->SetData(other.get());
    other->SetData(ARunway.get());

    // An end that brings its own heading leaves the other end's heading alone too.
    if (!AComputeHeadings || !ARunway->GetAttr("TrueHeading").isEmpty())
        return;
    const TLatLon from = GetNodeLatLon(ARunway);
    const TLatLon to = GetNodeLatLon(other);
    // Without both positions there is no direction to compute.
    if (IsZeroLatLon(from) || IsZeroLatLon(to))
        return;
    const double h = LatLonAzimuth(from, to);
    // Keeps the opposite direction within 360: 90 gives 270, while 270 gives 450 and so becomes
    // 90. Exactly 360 stays as it is.
    double back = h + 180;
    if (back > 360)
        back = h - 180;
    ARunway->SetAttr("TrueHeading", FloatToStrInv(h));
    // Replaces any heading the other end had. NavRunwayLines writes no TrueHeading for paired
    // ends, so both are computed again when the file is read.
    other->SetAttr("TrueHeading", FloatToStrInv(back));
}
