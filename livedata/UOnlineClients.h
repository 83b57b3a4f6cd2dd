#pragma once
// The two kinds of object that a snapshot of an online network holds: a
// controller (TOnlineATCClient) and a pilot or ADS-B aircraft
// (TOnlinePilotClient). Each is made from one client line of the network
// data text by NewATC or NewPilot, which check the line, read its fields
// (numbers always with a decimal point, whatever the user's locale) and
// work out what the line does not say: the controller's role, airport, FIR
// and position, the pilot's airports, distances and progress. AsNode
// describes a client as an element for the list, property and search
// windows.
//
// NewATC and NewPilot run on the download threads; they look airports and
// FIRs up in NavData and FIRList under TNavDataReadLock. Clients are never
// changed after the parse; they are read under their network's lock.
#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"

#include <QString>
#include <QStringList>
#include <memory>

class TOnlineATCNetworkStatus;
class TFlightInfoRegion;

enum TATCRole { atcUnknown, atcObserver, atcStaff, atcATIS, atcGndDel, atcTower, atcAppDep, atcCenter, atcFSS };

// "Unknown", "Observer", "Staff", "ATIS", "Gnd/ClrDel", "Tower", "App/Dep",
// "Center", "FSS"; "???" for any other value.
QString ATCRoleText(int ARole);

class TOnlineATCClient
{
public:
    explicit TOnlineATCClient(TOnlineATCNetworkStatus* AOwner);
    virtual ~TOnlineATCClient() = default;
    TOnlineATCClient(const TOnlineATCClient&) = delete;
    TOnlineATCClient& operator=(const TOnlineATCClient&) = delete;

    // A controller of the line's trimmed fields, or null for a line of fewer
    // than 7 fields.
    static std::unique_ptr<TOnlineATCClient> NewATC(TOnlineATCNetworkStatus* ANetStat, const QStringList& Data);

    virtual QString RoleStr() const;
    // False without a navigation database or with an empty ID; otherwise
    // whether the airport of that (upper-cased) ID exists with a position,
    // which goes to ALatLon.
    virtual bool AirportExists(const QString& ID, TLatLon& ALatLon) const;
    // The FIR's name; empty without a FIR.
    virtual QString FullName() const;
    // Hide or show the FIR on the map; main thread only.
    virtual void HideFIR();
    virtual void ShowFIR();
    // Sets "Raw:Data<i>=<field>" in a name=value list for every field.
    void GetRawData(QStringList& AStrings) const;
    // A new element "ATC" describing the controller.
    INodePtr AsNode() const;

    TOnlineATCNetworkStatus* Owner() const { return FOwner; }
    const QStringList& RawData() const { return FRawData; }
    const QString& Callsign() const { return FCallsign; }
    const QString& ClientID() const { return FClientID; }
    const QString& Name() const { return FName; }
    TATCRole Role() const { return FRole; }
    int Rank() const { return FRank; }
    int SupAdmin() const { return FSupAdmin; }
    const QString& ICAO() const { return FICAO; }
    const QString& ATIS() const { return FATIS; }
    const QString& Frequency() const { return FFrequency; }
    const TLatLon& FacilityLatLon() const { return FFacilityLatLon; }
    const TLatLon& RealLatLon() const { return FRealLatLon; }
    double Range() const { return FRange; }
    const QString& Connected() const { return FConnected; }
    const QString& Server() const { return FServer; }
    const QString& Software() const { return FSoftware; }
    const QString& Version() const { return FVersion; }
    TFlightInfoRegion* FIR() const { return FFIR; }
    bool Positioned() const { return !IsZeroLatLon(FRealLatLon); }

private:
    TOnlineATCNetworkStatus* FOwner;
    QStringList FRawData;
    QString FCallsign;
    QString FClientID;
    QString FName;
    double FRange = 0;
    int FRank = 0;
    int FSupAdmin = 0;
    QString FServer;
    QString FSoftware;
    QString FVersion;
    QString FICAO;
    QString FFrequency;
    QString FATIS;
    TATCRole FRole = atcUnknown;
    QString FConnected;
    TLatLon FFacilityLatLon;
    TLatLon FRealLatLon;
    TFlightInfoRegion* FFIR = nullptr; // not owned; FIR objects live as long as the list
};

class TOnlinePilotClient
{
public:
    explicit TOnlinePilotClient(TOnlineATCNetworkStatus* AOwner);
    virtual ~TOnlinePilotClient() = default;
    TOnlinePilotClient(const TOnlinePilotClient&) = delete;
    TOnlinePilotClient& operator=(const TOnlinePilotClient&) = delete;

    // A pilot of the line's trimmed fields, or null for a line of fewer than
    // 7 fields.
    static std::unique_ptr<TOnlinePilotClient> NewPilot(TOnlineATCNetworkStatus* ANetStat, const QStringList& Data);

    void SetLatLon(const TLatLon& LL) { FRealLatLon = LL; }
    // 100 - distance to go / distance x 100, rounded half to even; 0 without
    // a distance. Below 0 when farther from the destination than the
    // departure is.
    int PercentDone() const;
    // A new element "Pilot" describing the pilot.
    INodePtr AsNode() const;

    TOnlineATCNetworkStatus* Owner() const { return FOwner; }
    const QString& Callsign() const { return FCallsign; }
    void SetCallsign(const QString& AValue) { FCallsign = AValue; }
    const QString& ClientID() const { return FClientID; }
    const QString& Name() const { return FName; }
    const QString& Home() const { return FHome; }
    const TLatLon& RealLatLon() const { return FRealLatLon; }
    double Altitude() const { return FAltitude; }
    double Speed() const { return FSpeed; }
    void SetSpeed(double AValue) { FSpeed = AValue; }
    double Heading() const { return FHeading; }
    void SetHeading(double AValue) { FHeading = AValue; }
    const QString& Squawk() const { return FSquawk; }
    const QString& RawAircraft() const { return FRawAircraft; }
    const QString& Aircraft() const { return FAircraft; }
    const QString& DepartureID() const { return FDeptID; }
    QString DepartureCity() const;
    QString DepartureCountry() const;
    const QString& DestinationID() const { return FDestID; }
    QString DestinationCity() const;
    QString DestinationCountry() const;
    double Distance() const { return FDistance; }
    double DistToGo() const { return FDistToGo; }
    const QString& IFRVFR() const { return FIFRVFR; }
    const QString& PlanAlternate() const { return FPlanAlternate; }
    double PlanSpeed() const { return FPlanSpeed; }
    double PlanAltitude() const { return FPlanAltitude; }
    const QString& PlanDepartTm() const { return FPlanDepartTime; }
    const QString& PlanETA() const { return FPlanETA; }
    const QString& PlanETE() const { return FPlanETE; }
    const QString& PlanRemarks() const { return FPlanRemarks; }
    const QString& PlanRoute() const { return FPlanRoute; }
    double Bearing() const { return FBearing; }
    const QString& Server() const { return FServer; }
    const QString& Connected() const { return FConnected; }
    const QString& Software() const { return FSoftware; }
    const QString& Version() const { return FVersion; }

private:
    TOnlineATCNetworkStatus* FOwner;
    QString FCallsign;
    QString FClientID;
    QString FName;
    QString FHome;
    TLatLon FRealLatLon;
    double FAltitude = 0;
    double FSpeed = 0;
    double FHeading = -1;
    double FBearing = -1;
    QString FSquawk;
    QString FRawAircraft;
    QString FAircraft;
    QString FDeptID;
    QString FDestID;
    INodePtr FDeptNode; // elements of their own, not the database's records
    INodePtr FDestNode;
    double FDistance = 0;
    double FDistToGo = 0;
    QString FIFRVFR;
    double FPlanSpeed = 0;
    double FPlanAltitude = 0;
    QString FPlanDepartTime;
    QString FPlanETE;
    QString FPlanETA;
    QString FPlanAlternate;
    QString FPlanRemarks;
    QString FPlanRoute;
    QString FServer;
    QString FConnected;
    QString FSoftware;
    QString FVersion;
};

// The type of a flight-plan aircraft text: the first "/"-separated part
// (trimmed) longer than one character ("H/B773/L" -> "B773"), else the
// whole text.
QString AircraftTypeOf(const QString& ARawAircraft);
