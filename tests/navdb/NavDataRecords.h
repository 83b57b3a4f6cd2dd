#pragma once
// Small hand-made navigation records for the database tests.
#include <QString>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "navdb/UProcedures.h"

namespace navdbtest {

using TAttrs = std::vector<std::pair<const char*, const char*>>;

inline INodePtr Record(const char* AElement, const TAttrs& AAttrs)
{
    INodePtr node = NewNode(QString::fromLatin1(AElement), ntElement);
    for (const auto& [name, value] : AAttrs)
        node->SetAttr(QLatin1String(name), QString::fromUtf8(value));
    return node;
}

inline void Append(const INodePtr& AList, const INodePtr& ARecord)
{
    AList->GetNodeList()->Add(ARecord);
}

inline QString Num(double AValue)
{
    return QString::number(AValue, 'f', 9);
}

// A record at APoint moved north by ADistance NM on the sphere of radius
// 3440.07 NM (the sphere of the nearness queries).
inline INodePtr RecordNorthOf(const char* AElement, const char* AnID, const TLatLon& APoint, double ADistance)
{
    const double degreesPerNM = 180.0 / (M_PI * EarthRadiusNM);
    INodePtr node = Record(AElement, {{"ID", AnID}});
    node->SetAttr("Lat", Num(APoint.Latitude + ADistance * degreesPerNM));
    node->SetAttr("Lon", Num(APoint.Longitude));
    return node;
}

// A procedure leg to a fix at a position.
inline TProcedureLeg ProcedureLeg(const char* AAirport, TProcedureKind AKind, const char* AIdent,
                                  const char* ATransition, QChar ARouteType, int ASeq, const char* APathTerm,
                                  const char* AFix, double ALat, double ALon)
{
    TProcedureLeg leg;
    leg.Airport = QString::fromLatin1(AAirport);
    leg.Kind = AKind;
    leg.Ident = QString::fromLatin1(AIdent);
    leg.Transition = QString::fromLatin1(ATransition);
    leg.RouteType = ARouteType;
    leg.Seq = ASeq;
    leg.PathTerm = QString::fromLatin1(APathTerm);
    leg.Fix = QString::fromLatin1(AFix);
    leg.Lat = ALat;
    leg.Lon = ALon;
    leg.HasFix = true;
    return leg;
}

} // namespace navdbtest
