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

// KAAA: departure DEP1 with the runway transitions RW09 and RW27 and a
// common route, an ILS approach with a transition, its final and missed
// approach, and an arrival STAR1 through SHARE. KBBB: an arrival through
// SHARE as well.
inline void FillProcedures(TProcedureList& AStore)
{
    AStore.Add(ProcedureLeg("KAAA", pkDeparture, "DEP1", "RW09", u'5', 10, "IF", "D09A", 40.0, -75.0));
    AStore.Add(ProcedureLeg("KAAA", pkDeparture, "DEP1", "RW09", u'5', 20, "TF", "COMMN", 40.2, -75.0));
    AStore.Add(ProcedureLeg("KAAA", pkDeparture, "DEP1", "RW27", u'5', 10, "IF", "D27A", 40.0, -75.4));
    AStore.Add(ProcedureLeg("KAAA", pkDeparture, "DEP1", "RW27", u'5', 20, "TF", "COMMN", 40.2, -75.0));
    AStore.Add(ProcedureLeg("KAAA", pkDeparture, "DEP1", "", u'6', 10, "IF", "COMMN", 40.2, -75.0));
    AStore.Add(ProcedureLeg("KAAA", pkDeparture, "DEP1", "", u'6', 20, "TF", "EXIT1", 40.5, -75.0));
    AStore.Add(ProcedureLeg("KAAA", pkDeparture, "DEP1", "", u'6', 30, "TF", "EXIT2", 40.8, -75.0));

    AStore.Add(ProcedureLeg("KAAA", pkApproach, "I27", "ALPHA", u'A', 10, "IF", "ALPHA", 40.0, -74.5));
    AStore.Add(ProcedureLeg("KAAA", pkApproach, "I27", "ALPHA", u'A', 20, "TF", "FAFIX", 40.0, -74.8));
    AStore.Add(ProcedureLeg("KAAA", pkApproach, "I27", "", u'I', 10, "IF", "FAFIX", 40.0, -74.8));
    TProcedureLeg map = ProcedureLeg("KAAA", pkApproach, "I27", "", u'I', 20, "TF", "RW27", 40.0, -74.95);
    map.Desc = QStringLiteral("GY M");
    AStore.Add(map);
    TProcedureLeg missed = ProcedureLeg("KAAA", pkApproach, "I27", "", u'I', 30, "TF", "MISS1", 40.0, -75.2);
    missed.Desc = QStringLiteral("E M ");
    AStore.Add(missed);

    TProcedureLeg share = ProcedureLeg("KAAA", pkArrival, "STAR1", "", u'2', 10, "IF", "SHARE", 41.0, -75.0);
    share.AltDesc = u'+';
    share.Alt1 = QStringLiteral("09000");
    AStore.Add(share);
    AStore.Add(ProcedureLeg("KAAA", pkArrival, "STAR1", "", u'2', 20, "TF", "ALPHA", 40.0, -74.5));

    AStore.Add(ProcedureLeg("KBBB", pkArrival, "STAR2", "", u'2', 10, "IF", "SHARE", 41.0, -75.0));
    AStore.Add(ProcedureLeg("KBBB", pkArrival, "STAR2", "", u'2', 20, "TF", "BBBIN", 41.5, -76.0));
}

} // namespace navdbtest
