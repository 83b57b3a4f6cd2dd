#pragma once
// A generated navigation database for benchmarks and tests: airports with
// two runway ends each, VORs, NDBs, fixes and airways through the fixes,
// spread over the whole globe by a fixed pseudo-random sequence, so that
// every run makes the same records; optionally terminal procedures at the
// first airports.
#include "navdb/UNavData.h"
#include "navdb/UProcedures.h"

#include "foundation/CorDOM.h"

#include <QString>
#include <cmath>
#include <cstdint>

struct TGeneratedNavDataSize
{
    int Airports = 0;
    int Fixes = 0;
    int VORs = 0;
    int NDBs = 0;
    int Airways = 0; // each through 8 fixes
    // The first airports with procedures: a departure with a transition per
    // runway and a common route, an arrival, and an ILS approach to each
    // runway with a transition and a missed approach (about 30 legs).
    int ProcedureAirports = 0;
};

namespace generatednavdata {

// A small linear congruential generator: the same numbers on every machine.
class TSequence
{
public:
    double Next() // 0 <= x < 1
    {
        FState = FState * 6364136223846793005ull + 1442695040888963407ull;
        return double(FState >> 11) / 9007199254740992.0;
    }
    double Lat() { return std::asin(2 * Next() - 1) * 180 / M_PI * 0.95; }
    double Lon() { return Next() * 360 - 180; }
    // A longitude brought into -180..180.
    static double Fold(double ALon) { return ALon > 180 ? ALon - 360 : ALon; }

private:
    std::uint64_t FState = 20261226;
};

inline QString Num(double AValue)
{
    return QString::number(AValue, 'f', 6);
}

inline INodePtr Node(const char* AName, std::initializer_list<std::pair<const char*, QString>> AAttrs)
{
    INodePtr node = NewNode(QString::fromLatin1(AName), ntElement);
    for (const auto& [name, value] : AAttrs)
        node->SetAttr(QLatin1String(name), value);
    return node;
}

// A leg to a fix at a position; the first of a route (sequence 10) starts
// there, the others fly to it.
inline TProcedureLeg Leg(const QString& AAirport, TProcedureKind AKind, const QString& AIdent,
                         const QString& ATransition, QChar ARouteType, int ASeq, const QString& AFix, double ALat,
                         double ALon, const char* ADesc = "    ")
{
    TProcedureLeg leg;
    leg.Airport = AAirport;
    leg.Kind = AKind;
    leg.Ident = AIdent;
    leg.Transition = ATransition;
    leg.RouteType = ARouteType;
    leg.Seq = ASeq;
    leg.PathTerm = ASeq == 10 ? QStringLiteral("IF") : QStringLiteral("TF");
    leg.Fix = AFix;
    leg.HasFix = true;
    leg.Lat = ALat;
    leg.Lon = TSequence::Fold(ALon < -180 ? ALon + 360 : ALon);
    leg.Desc = QString::fromLatin1(ADesc);
    return leg;
}

// The procedures of one airport at ALat, ALon with runway ends 09 and 27
// whose ends lie ADLon west and east of it.
inline void AddGeneratedProcedures(TProcedureList& AStore, const QString& AnID, double ALat, double ALon,
                                   double ADLon)
{
    const double up = ALat < 80 ? 1 : -1; // the routes go north, or south near the pole
    const QString fix = AnID.right(3);    // the start of the airport's fix names
    const QString dep = QStringLiteral("DEP1");
    for (const QString& runway : {QStringLiteral("09"), QStringLiteral("27")})
    {
        const QString rw = QStringLiteral("RW") + runway;
        const double side = runway == QStringLiteral("09") ? -1 : 1;
        AStore.Add(Leg(AnID, pkDeparture, dep, rw, u'5', 10, fix + u'D' + runway, ALat, ALon + side * 2 * ADLon));
        AStore.Add(Leg(AnID, pkDeparture, dep, rw, u'5', 20, fix + QStringLiteral("CM"), ALat + up * 0.2, ALon));
    }
    for (int k = 0; k < 4; ++k)
        AStore.Add(Leg(AnID, pkDeparture, dep, QString(), u'6', 10 * (k + 1), fix + u'X' + QString::number(k),
                       ALat + up * (0.2 + 0.2 * k), ALon + 0.1 * k));
    for (int k = 0; k < 4; ++k)
        AStore.Add(Leg(AnID, pkArrival, QStringLiteral("ARR1"), QString(), u'2', 10 * (k + 1),
                       fix + u'A' + QString::number(k), ALat + up * (0.8 - 0.2 * k), ALon - 0.3 + 0.1 * k));
    for (const QString& runway : {QStringLiteral("09"), QStringLiteral("27")})
    {
        const QString ils = u'I' + runway;
        const QString tr = QStringLiteral("TR1");
        const double side = runway == QStringLiteral("09") ? -1 : 1; // the side the approach comes from
        AStore.Add(Leg(AnID, pkApproach, ils, tr, u'A', 10, fix + u'T' + runway, ALat + up * 0.3, ALon - side * 0.4));
        AStore.Add(Leg(AnID, pkApproach, ils, tr, u'A', 20, fix + u'F' + runway, ALat, ALon - side * 0.2));
        AStore.Add(Leg(AnID, pkApproach, ils, QString(), u'I', 10, fix + u'F' + runway, ALat, ALon - side * 0.2));
        AStore.Add(Leg(AnID, pkApproach, ils, QString(), u'I', 20, QStringLiteral("RW") + runway, ALat,
                       ALon - side * ADLon, "GY M"));
        AStore.Add(Leg(AnID, pkApproach, ils, QString(), u'I', 30, fix + u'M' + runway, ALat, ALon + side * 0.3,
                       "E M "));
    }
}

} // namespace generatednavdata

// Fills an empty database with ASize records.
inline void FillGeneratedNavData(TNavData& ADb, const TGeneratedNavDataSize& ASize)
{
    using namespace generatednavdata;
    TSequence random;
    for (int i = 0; i < ASize.Airports; ++i)
    {
        // Four characters, as the database file's airport lines allow: G000 to
        // GZZZ, 46,656 airports at most.
        const QString id = QStringLiteral("G%1").arg(i, 3, 36, QLatin1Char('0')).toUpper();
        const double lat = random.Lat(), lon = random.Lon();
        // The IDs come in ascending order, so the sorted list grows by
        // appending (AddAirport sorts the whole list at every call).
        ADb.DB_Airports->GetNodeList()->Add(Node("Airport", {{"ID", id},
                                                             {"Name", QStringLiteral("Airport %1").arg(i)},
                                                             {"Lat", Num(lat)},
                                                             {"Lon", Num(lon)}}));
        const double dLon = 0.01 / std::max(0.2, std::cos(lat * M_PI / 180));
        ADb.AddRunwayEnd(Node("Runway", {{"ID", id},
                                         {"RwyNo", "09"},
                                         {"Lat", Num(lat)},
                                         {"Lon", Num(lon - dLon)},
                                         {"Len", "6000"},
                                         {"Width", "148"},
                                         {"TrueHeading", "90"}}),
                         false);
        ADb.AddRunwayEnd(Node("Runway", {{"ID", id},
                                         {"RwyNo", "27"},
                                         {"Lat", Num(lat)},
                                         {"Lon", Num(lon + dLon)},
                                         {"Len", "6000"},
                                         {"Width", "148"},
                                         {"TrueHeading", "270"}}),
                         false);
        if (i < ASize.ProcedureAirports)
            AddGeneratedProcedures(ADb.Procedures(), id, lat, lon, dLon);
    }
    for (int i = 0; i < ASize.VORs; ++i)
        ADb.DB_VORs->GetNodeList()->Add(Node("VOR", {{"ID", QStringLiteral("V%1").arg(i)},
                                                     {"Name", QStringLiteral("Vor %1").arg(i)},
                                                     {"Freq", "113.10"},
                                                     {"Lat", Num(random.Lat())},
                                                     {"Lon", Num(random.Lon())}}));
    for (int i = 0; i < ASize.NDBs; ++i)
        ADb.DB_NDBs->GetNodeList()->Add(Node("NDB", {{"ID", QStringLiteral("N%1").arg(i)},
                                                     {"Freq", "350"},
                                                     {"Lat", Num(random.Lat())},
                                                     {"Lon", Num(random.Lon())}}));
    for (int i = 0; i < ASize.Fixes; ++i)
        ADb.DB_FIXes->GetNodeList()->Add(Node("FIX", {{"ID", QStringLiteral("F%1").arg(i, 5, 36, QLatin1Char('0')).toUpper()},
                                                      {"Lat", Num(random.Lat())},
                                                      {"Lon", Num(random.Lon())}}));
    for (int i = 0; i < ASize.Airways; ++i)
    {
        INodePtr airway = Node("Airway", {{"ID", QStringLiteral("J%1").arg(i)}});
        const double lat = random.Lat() * 0.8, lon = random.Lon();
        for (int k = 0; k < 8; ++k)
            airway->GetNodeList()->Add(Node("Fix", {{"ID", QStringLiteral("A%1X%2").arg(i).arg(k)},
                                                    {"Lat", Num(lat + 0.5 * k)},
                                                    {"Lon", Num(TSequence::Fold(lon + 0.7 * k))}}));
        ADb.DB_Airways->GetNodeList()->Add(airway);
    }
}
