#pragma once
// Drawable paths of terminal procedures: the legs of an airport's procedures
// turned into polylines on the globe, each tagged with its procedure and the
// segment it draws, plus the fixes the procedures pass with the procedure
// names and altitude constraints at each. Also the display names of
// approaches and the selection of the legs that serve one runway.
//
// Geometry works on a sphere of radius ProcedureEarthRadius; distances are
// nautical miles, bearings degrees true.
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "navdb/UProcedures.h"

enum TProcedureSegment : std::uint8_t
{
    psTransition, // an approach transition (approach legs of route type "A")
    psFinal,      // the approach itself up to the missed approach
    psMissed,     // the missed approach
    psRoute,      // any leg of a departure or an arrival
    psOpen        // dashes along the course of a leg that does not end at a fix
};

// The names of the segments in the aviation layers' tables, indexed by
// TProcedureSegment: "transition", "final", "missed", "route", "open".
extern const char* const ProcedureSegmentNames[5];

// The radius of the sphere the paths are built on, NM.
inline constexpr double ProcedureEarthRadius = 3440.065;

struct TProcedurePoint
{
    double Lat = 0; // degrees, north positive
    double Lon = 0; // degrees, east positive
};

struct TProcedurePath
{
    QString Airport;    // the airport of the sequence's first leg
    QString Ident;      // procedure identifier
    QString Name;       // display name (ProcedureDisplayName of the first leg)
    QString Transition; // empty for the common route
    TProcedureKind Kind = pkApproach;
    TProcedureSegment Segment = psRoute;
    std::vector<TProcedurePoint> Points; // at least two, in flying order
};

struct TProcedureFix
{
    QString Airport;
    QString Fix;
    double Lat = 0; // as the first leg that named the fix gave it
    double Lon = 0;
    QString Procedures; // display names through the fix, ", "-separated, each once
    QString Altitudes;  // LegAltitudeText values at the fix, ", "-separated, each once
};

// Finds the end of a runway: takes the airport identifier and a runway
// transition text ("RW" + runway), fills the position and answers True when
// the runway end was found. An empty function stands for no lookup.
using TRunwayEndFunc =
    std::function<bool(const QString& AAirport, const QString& ATransition, double& ALat, double& ALon)>;

// Draws procedure legs, one sequence at a time, into the caller's lists.
class TPathBuilder
{
public:
    TPathBuilder(std::vector<TProcedurePath>& APaths, std::vector<TProcedureFix>& AFixes,
                 TRunwayEndFunc ARunwayEnd);
    virtual ~TPathBuilder() = default;
    TPathBuilder(const TPathBuilder&) = delete;
    TPathBuilder& operator=(const TPathBuilder&) = delete;

    // Draws the legs AFrom..ATo (inclusive) of ALegs as one sequence: the
    // current point and the procedure identity start afresh.
    void Sequence(const std::vector<TProcedureLeg>& ALegs, int AFrom, int ATo);

private:
    void AddFix(const TProcedureLeg& ALeg);
    void AddPath(TProcedureSegment ASegment, std::vector<TProcedurePoint>&& APoints);
    void LineTo(TProcedureSegment ASegment, const TProcedurePoint& P);
    void ArcTo(TProcedureSegment ASegment, const TProcedurePoint& O, const TProcedurePoint& P, QChar ATurn);
    void Hold(TProcedureSegment ASegment, const TProcedureLeg& ALeg, const TProcedurePoint& P);
    void CourseDashes(const TProcedureLeg& ALeg);

    std::vector<TProcedurePath>& FPaths; // not owned
    std::vector<TProcedureFix>& FFixes;  // not owned
    QHash<QString, int> FFixIndex;       // upper-cased Airport + "|" + Fix -> index in FFixes
    TRunwayEndFunc FRunwayEnd;
    TProcedurePoint FCur;
    bool FHasCur = false;
    TProcedurePath FBase; // identity fields of the sequence being drawn
};

// Appends the paths and fixes of ALegs to APaths and AFixes (never clears
// them). Consecutive legs of one route with growing sequence numbers form one
// sequence. Fixes are merged within one call only. ARunwayEnd may be empty.
void BuildProcedurePaths(const std::vector<TProcedureLeg>& ALegs, const TRunwayEndFunc& ARunwayEnd,
                         std::vector<TProcedurePath>& APaths, std::vector<TProcedureFix>& AFixes);

// The legs of kind AKind, in their order, that serve the runway ARunway
// (two digits and an optional letter, such as 27L or 09).
std::vector<TProcedureLeg> SelectProcedureLegs(const std::vector<TProcedureLeg>& ALegs, TProcedureKind AKind,
                                               const QString& ARunway);

// The display name of the leg's procedure: a departure's or arrival's
// identifier, an approach's name such as "ILS RWY 27L" or "VOR/DME-A".
QString ProcedureDisplayName(const TProcedureLeg& ALeg);

// Abbreviations and names of approach types named without a runway.
struct TApproachTypeName
{
    const char* Abbreviation;
    const char* Name;
};
extern const TApproachTypeName ApproachTypeNames[11];

// Spherical routines on ProcedureEarthRadius.
double GreatCircleDistance(double ALat1, double ALon1, double ALat2, double ALon2);
// Initial bearing, 0 <= bearing < 360.
double GreatCircleBearing(double ALat1, double ALon1, double ALat2, double ALon2);
// The point reached along ABearing after ADistance; longitude in (-180, 180].
TProcedurePoint GreatCirclePoint(double ALat, double ALon, double ABearing, double ADistance);
TProcedurePoint MakeProcedurePoint(double ALat, double ALon);

// The runway an approach identifier names ("27L" of "I27L", "09" of
// "R09-Y"), or empty.
QString ApproachRunway(const QString& AIdent);
// "RW", two digits and more: a runway transition such as RW27L or RW09B.
bool IsRunwayTransition(const QString& ATransition);
// The runway transition serves the runway: RW27B serves 27L, 27R, 27C and
// 27; RW27L serves 27L only (letters in any case).
bool RunwayTransitionServes(const QString& ATransition, const QString& ARunway);
// An integer altitude without its leading zeros ("05000" gives "5000");
// flight levels and other texts unchanged.
QString AltitudeNumberText(const QString& AText);
// The leg's altitude constraint: "5000+", "3000-", "5000-8000", "FL180"...
QString LegAltitudeText(const TProcedureLeg& ALeg);
// B continues A's route: same airport, kind, identifier, route type and
// transition, and a higher sequence number.
bool SameSequence(const TProcedureLeg& A, const TProcedureLeg& B);
// AList with AItem appended after ", " unless AItem is empty or already an
// item of AList.
QString AppendListItem(const QString& AList, const QString& AItem);
