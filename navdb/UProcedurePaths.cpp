/*
 * Turns the coded legs of flight procedures into polylines and a list of labelled fixes.
 * BuildProcedurePaths cuts the leg list into runs with SameSequence and hands each run to one
 * TPathBuilder, whose Sequence picks a line, an arc, a hold or dashes by the leg's path
 * terminator. The builder works like a pen: FCur is its position and counts only while FHasCur is
 * set, and FBase holds the names copied into each path. SelectProcedureLegs narrows the legs to
 * those serving one runway, and the text helpers produce the names and altitudes shown.
 */
#include "navdb/UProcedurePaths.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QSet>

#include "foundation/MapTypes.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"

const char* const ProcedureSegmentNames[5] = {"transition", "final", "missed", "route", "open"};

// ProcedureDisplayName looks up the letters before the dash here, for approaches whose identifier
// names no runway.
const TApproachTypeName ApproachTypeNames[11] = {{"RNV", "RNAV (GPS)"}, {"VDM", "VOR/DME"}, {"VOR", "VOR"},
                                                 {"NDB", "NDB"},        {"NDM", "NDB/DME"}, {"LDA", "LDA"},
                                                 {"LOC", "LOC"},        {"LBC", "LOC BC"},  {"GPS", "GPS"},
                                                 {"SDF", "SDF"},        {"TAC", "TACAN"}};

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Lines shorter than this (NM) are not drawn.
constexpr double MinLineLength = 0.01;
// A straight leg gets a vertex at least every this many NM.
constexpr double LineStep = 30;
// An arc gets a vertex at least every this many degrees.
constexpr double ArcStep = 5;
// Arcs with less sweep (degrees) or radius (NM) are drawn as lines.
constexpr double MinArcSweep = 0.01;
constexpr double MinArcRadius = 0.01;
// The turn radius of a hold, NM, and the points of each half circle.
constexpr double HoldTurnRadius = 1;
// Twelve steps make 15 degrees for each piece of a half circle.
constexpr int HoldTurnSteps = 12;
// Length of the inbound leg of a hold when neither distance nor time is given.
constexpr double DefaultHoldLength = 4;
// The dashes along an open course: their length, the gaps and the whole.
constexpr double DashLength = 0.5;
constexpr double DashGap = 0.3;
// With these lengths the dashes run from 0 to 0.5, 0.8 to 1.3, 1.6 to 2.1 and 2.4 to 2.9 NM; a
// fifth would begin at 3.2, beyond the end.
constexpr double DashedLength = 3;

// x mod 360 with the sign of x (truncating division).
double Mod360(double X)
{
    // Mod360(-10) is -10, not 350, so callers that need a result from 0 up add 360 or 720 first.
    return std::fmod(X, 360.0);
}

// The number of pieces that keeps each piece within AStep: ceil(ALength /
// AStep), at least AMinimum. A quotient a rounding error above a whole number
// (a turn computed as 90.0000000001 degrees) does not add a piece.
int PieceCount(double ALength, double AStep, int AMinimum)
{
    // 75 NM in steps of 30 gives 2.5, hence 3 pieces of 25 NM. When the quotient is not a number
    // the comparison below is false and AMinimum is returned.
    const double pieces = std::ceil(ALength / AStep - 1e-9);
    return pieces > AMinimum ? static_cast<int>(pieces) : AMinimum;
}

bool IsAsciiDigit(QChar C)
{
    // QChar::isDigit would also accept the digits of other scripts, which the runway tests must
    // not take.
    return C >= u'0' && C <= u'9';
}

bool StartsWithRW(const QString& AText)
{
    return AText.size() >= 2 && SameTextAscii(QStringView(AText).left(2), QLatin1String("RW"));
}

// A positive number (not NaN).
bool IsPositive(double X)
{
    return !std::isnan(X) && X > 0;
}

// The approach type of an identifier's first letter; other letters stand
// for themselves.
QString ApproachTypeByLetter(QChar ALetter)
{
    static const struct
    {
        char16_t Letter;
        const char* Name;
    } Types[] = {{u'B', "LOC/DME BC"}, {u'D', "VOR/DME"}, {u'F', "FMS"},     {u'G', "IGS"},
                 {u'H', "RNAV (RNP)"}, {u'I', "ILS"},     {u'J', "GLS"},     {u'L', "LOC"},
                 {u'N', "NDB"},        {u'P', "GPS"},     {u'Q', "NDB/DME"}, {u'R', "RNAV (GPS)"},
                 {u'S', "VOR/DME"},    {u'T', "TACAN"},   {u'U', "SDF"},     {u'V', "VOR"},
                 {u'X', "LDA"}};
    // The comparison is case-sensitive, so a lower-case letter finds no entry and comes back as it
    // is.
    for (const auto& t : Types)
        if (ALetter == t.Letter)
            return QLatin1String(t.Name);
    return QString(ALetter);
}

// The identifier names a runway: at least 3 characters, digits 2nd and 3rd.
bool IdentHasRunway(const QString& AIdent)
{
    return AIdent.size() >= 3 && IsAsciiDigit(AIdent[1]) && IsAsciiDigit(AIdent[2]);
}

} // namespace

// ---------------------------------------------------------------------------
// Spherical routines

double GreatCircleDistance(double ALat1, double ALon1, double ALat2, double ALon2)
{
    // Uses the same radius as GreatCirclePoint, so that a distance measured here and laid out
    // there ends at the same place.
    return SphereDistance(MakeLatLon(ALat1, ALon1), MakeLatLon(ALat2, ALon2), ProcedureEarthRadius);
}

// The course at the first point, in degrees from true north, at least 0 and below 360. Along a
// great circle the course changes, so the bearing at the far end is generally a different one.
double GreatCircleBearing(double ALat1, double ALon1, double ALat2, double ALon2)
{
    const double phi1 = ALat1 * kDegToRad;
    const double phi2 = ALat2 * kDegToRad;
    const double dLambda = (ALon2 - ALon1) * kDegToRad;
    const double theta =
        std::atan2(std::sin(dLambda) * std::cos(phi2),
                   std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda));
    // atan2 answers from -180 to 180. Adding 360 before the remainder makes due west, -90, come
    // out as 270.
    return Mod360(theta * kRadToDeg + 360);
}

TProcedurePoint GreatCirclePoint(double ALat, double ALon, double ABearing, double ADistance)
{
    // ProcedureEarthRadius is not the ellipsoid's radius, so this is the
    // spherical formula.
    const TLatLon p = LatLonDestination(MakeLatLon(ALat, ALon), ABearing, ADistance, ProcedureEarthRadius);
    double lon = p.Longitude;
    // Brings the longitude back above -180, so that -185 becomes 175 and -180 itself becomes 180.
    if (lon <= -180)
        lon += 360;
    return MakeProcedurePoint(p.Latitude, lon);
}

TProcedurePoint MakeProcedurePoint(double ALat, double ALon)
{
    TProcedurePoint p;
    p.Lat = ALat;
    p.Lon = ALon;
    return p;
}

// ---------------------------------------------------------------------------
// Names, runways and altitudes

QString ApproachRunway(const QString& AIdent)
{
    // "I27L" gives "27L" and "R09-Z" gives "09". An identifier such as "VOR-A" gives an empty
    // text, which SelectProcedureLegs takes as an approach that suits any runway.
    if (!IdentHasRunway(AIdent))
        return QString();
    QString runway = AIdent.mid(1, 2);
    if (AIdent.size() >= 4 && (AIdent[3] == u'C' || AIdent[3] == u'L' || AIdent[3] == u'R'))
        runway += AIdent[3];
    return runway;
}

bool IsRunwayTransition(const QString& ATransition)
{
    // "RW09" and "RW27L" pass, "RW9" does not. The size is tested first because characters 2 and 3
    // are read afterwards.
    return ATransition.size() > 3 && StartsWithRW(ATransition) && IsAsciiDigit(ATransition[2]) &&
           IsAsciiDigit(ATransition[3]);
}

// ARunway comes without the "RW" prefix, as in "27L". An empty runway is served by no transition.
bool RunwayTransitionServes(const QString& ATransition, const QString& ARunway)
{
    if (!IsRunwayTransition(ATransition) || ARunway.isEmpty())
        return false;
    const QString d = UpperAscii(QStringView(ATransition).mid(2));
    // A "B" after the number stands for all parallel runways of that number, so only the digits
    // are compared: "RW27B" serves 27L and 27R. Without it the match must be exact, and "RW27"
    // does not serve 27L.
    if (d.size() == 3 && d[2] == u'B')
        return SameTextAscii(QStringView(d).left(2), QStringView(ARunway).left(2));
    return SameTextAscii(d, ARunway);
}

// Drops leading zeros, so "05000" becomes "5000". Flight levels such as "FL180", and text that is
// not a plain integer, are returned unchanged.
QString AltitudeNumberText(const QString& AText)
{
    if (AText.isEmpty() ||
        (AText.size() >= 2 && SameTextAscii(QStringView(AText).left(2), QLatin1String("FL"))))
        return AText;
    // A plain decimal integer, optionally signed.
    int start = (AText[0] == u'-' || AText[0] == u'+') ? 1 : 0;
    // A sign alone has no digits; the loop below would find nothing wrong with it.
    if (start == AText.size())
        return AText;
    for (int i = start; i < AText.size(); ++i)
        if (!IsAsciiDigit(AText[i]))
            return AText;
    int value = 0;
    if (!TryStrToIntInv(AText, value))
        return AText;
    return QString::number(value);
}

// The descriptor decides the form: "+" gives "5000+", "-" gives "5000-". Without a first altitude
// the text is empty, even when there is a second one.
QString LegAltitudeText(const TProcedureLeg& ALeg)
{
    const QString a1 = AltitudeNumberText(ALeg.Alt1);
    const QString a2 = AltitudeNumberText(ALeg.Alt2);
    if (a1.isEmpty())
        return QString();
    if (ALeg.AltDesc == u'+')
        return a1 + u'+';
    if (ALeg.AltDesc == u'-')
        return a1 + u'-';
    // Alt2 is written first: with Alt1 "07000" and Alt2 "05000" the text is "5000-7000". When Alt2
    // is missing, Alt1 is shown alone.
    if (ALeg.AltDesc == u'B' && !a2.isEmpty())
        return a2 + u'-' + a1;
    return a1;
}

// The order of the arguments matters: B must follow A with a higher Seq. An equal or lower number
// ends the run, so legs numbered 10, 20, 10 split before the last one even when all the names
// agree.
bool SameSequence(const TProcedureLeg& A, const TProcedureLeg& B)
{
    return A.Airport == B.Airport && A.Kind == B.Kind && A.Ident == B.Ident && A.RouteType == B.RouteType &&
           A.Transition == B.Transition && A.Seq < B.Seq;
}

QString AppendListItem(const QString& AList, const QString& AItem)
{
    if (AItem.isEmpty())
        return AList;
    // Both texts are wrapped in separators so that only whole items match. Otherwise "5000" would
    // be found inside "15000" and be left out of the list.
    if ((QStringLiteral(", ") + AList + QStringLiteral(", "))
            .contains(QStringLiteral(", ") + AItem + QStringLiteral(", ")))
        return AList;
    if (AList.isEmpty())
        return AItem;
    return AList + QStringLiteral(", ") + AItem;
}

// Only approaches are renamed; other procedures keep their identifier. "I27L" becomes "ILS RWY
// 27L", and "R09-Z" becomes "RNAV (GPS) Z RWY 09".
QString ProcedureDisplayName(const TProcedureLeg& ALeg)
{
    const QString& ident = ALeg.Ident;
    if (ALeg.Kind != pkApproach || ident.isEmpty())
        return ident;

    if (IdentHasRunway(ident)) {
        const QString type = ApproachTypeByLetter(ident[0]);
        const QString rest = ident.mid(1);
        QString runway = rest.left(2);
        if (rest.size() >= 3 && (rest[2] == u'L' || rest[2] == u'R' || rest[2] == u'C'))
            runway += rest[2];
        // What follows the runway tells apart several approaches of one type to it. The dash is
        // only a filler where a side letter would stand, and is dropped.
        QString suffix = rest.mid(runway.size());
        suffix.remove(u'-');
        suffix = TrimmedText(suffix);
        if (suffix.isEmpty())
            return type + QStringLiteral(" RWY ") + runway;
        return type + u' ' + suffix + QStringLiteral(" RWY ") + runway;
    }

    QString prefix;
    QString tail;
    // The tail keeps or gains its dash: "VDM-A" and "VDMA" both become "VOR/DME-A". An identifier
    // of three characters or fewer without a dash has no tail, and a prefix missing from the table
    // stays as it is.
    const int dash = ident.indexOf(u'-');
    if (dash >= 0) {
        prefix = ident.left(dash);
        tail = ident.mid(dash);
    } else if (ident.size() > 3) {
        prefix = ident.left(3);
        tail = u'-' + ident.mid(3);
    } else {
        prefix = ident;
    }
    for (const TApproachTypeName& entry : ApproachTypeNames)
        if (SameTextAscii(prefix, QLatin1String(entry.Abbreviation)))
            return QLatin1String(entry.Name) + tail;
    return prefix + tail;
}

// ---------------------------------------------------------------------------
// Selecting the legs that serve a runway

std::vector<TProcedureLeg> SelectProcedureLegs(const std::vector<TProcedureLeg>& ALegs, TProcedureKind AKind,
                                               const QString& ARunway)
{
    // The legs kept stay in their original order, which SameSequence later depends on. For
    // approaches the runway is in the identifier, so each leg can be judged by itself.
    std::vector<TProcedureLeg> result;
    if (AKind == pkApproach) {
        for (const TProcedureLeg& leg : ALegs) {
            if (leg.Kind != pkApproach)
                continue;
            const QString runway = ApproachRunway(leg.Ident);
            if (runway.isEmpty() || SameTextAscii(runway, ARunway))
                result.push_back(leg);
        }
        return result;
    }

    // Other kinds need two passes, because whether a common leg is kept depends on the runway
    // transitions of the same procedure, which may come later in the list. The sets are keyed by
    // Ident alone, so ALegs should hold the legs of one airport.
    QSet<QString> withRunwayTransitions;
    QSet<QString> serving;
    for (const TProcedureLeg& leg : ALegs) {
        if (leg.Kind != AKind || !IsRunwayTransition(leg.Transition))
            continue;
        withRunwayTransitions.insert(leg.Ident);
        if (RunwayTransitionServes(leg.Transition, ARunway))
            serving.insert(leg.Ident);
    }
    for (const TProcedureLeg& leg : ALegs) {
        if (leg.Kind != AKind)
            continue;
        // Drops the whole procedure when it has runway transitions but none for this runway. A
        // procedure with RW09 and RW27B keeps its common legs for runway 27L and loses them for
        // 18; one without runway transitions is kept for any runway.
        if (withRunwayTransitions.contains(leg.Ident) && !serving.contains(leg.Ident))
            continue;
        // Of a procedure that does serve the runway, the transitions of the other runways still
        // have to go: for 27L, the RW09 legs are left out.
        if (IsRunwayTransition(leg.Transition) && !RunwayTransitionServes(leg.Transition, ARunway))
            continue;
        result.push_back(leg);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Drawing

TPathBuilder::TPathBuilder(std::vector<TProcedurePath>& APaths, std::vector<TProcedureFix>& AFixes,
                           TRunwayEndFunc ARunwayEnd)
    : FPaths(APaths), FFixes(AFixes), FRunwayEnd(std::move(ARunwayEnd))
{
}

// Finishes a path with the names in FBase, so Sequence must have set these before. Fewer than two
// points make no line and are dropped.
void TPathBuilder::AddPath(TProcedureSegment ASegment, std::vector<TProcedurePoint>&& APoints)
{
    if (APoints.size() < 2)
        return;
    TProcedurePath path = FBase;
    path.Segment = ASegment;
    path.Points = std::move(APoints);
    FPaths.push_back(std::move(path));
}

// Draws from FCur to P but leaves FCur where it was; the caller moves it afterwards. Without a
// current point nothing is drawn, which is how the first fix of a sequence merely sets the start.
void TPathBuilder::LineTo(TProcedureSegment ASegment, const TProcedurePoint& P)
{
    if (!FHasCur)
        return;
    const TProcedurePoint c = FCur;
    const double d = GreatCircleDistance(c.Lat, c.Lon, P.Lat, P.Lon);
    // Also drops a line whose distance is not a number.
    if (!(d >= MinLineLength))
        return;
    const int n = PieceCount(d, LineStep, 1);
    const double b = GreatCircleBearing(c.Lat, c.Lon, P.Lat, P.Lon);
    std::vector<TProcedurePoint> points;
    points.reserve(n + 1);
    points.push_back(c);
    // The points between are all laid out from the start with the starting bearing, which keeps
    // them on one great circle. A line of 75 NM gets points at 25 and 50 NM.
    for (int k = 1; k < n; ++k)
        points.push_back(GreatCirclePoint(c.Lat, c.Lon, b, d * k / n));
    // P itself is stored rather than a computed end, so that the next path, which starts at P,
    // joins without a gap.
    points.push_back(P);
    AddPath(ASegment, std::move(points));
}

// O is the centre and the arc runs from FCur to P. ATurn "L" or "R" sets the direction; with any
// other value the shorter way round is taken. Like LineTo, it does not move FCur.
void TPathBuilder::ArcTo(TProcedureSegment ASegment, const TProcedurePoint& O, const TProcedurePoint& P,
                         QChar ATurn)
{
    if (!FHasCur)
        return;
    const TProcedurePoint c = FCur;
    const double b1 = GreatCircleBearing(O.Lat, O.Lon, c.Lat, c.Lon);
    const double b2 = GreatCircleBearing(O.Lat, O.Lon, P.Lat, P.Lon);
    const double r1 = GreatCircleDistance(O.Lat, O.Lon, c.Lat, c.Lon);
    const double r2 = GreatCircleDistance(O.Lat, O.Lon, P.Lat, P.Lon);
    // The clockwise angle from start to end. Adding 720 keeps the remainder positive: from 350 to
    // 20 degrees gives 390, hence 30.
    double sweep = Mod360(b2 - b1 + 720);
    // Start and end on one bearing from the centre is no turn at all, in
    // either direction (a left turn would otherwise come out as a full circle).
    const bool noSweep = !(sweep >= MinArcSweep && sweep <= 360 - MinArcSweep);
    // A negative sweep runs counterclockwise. The 30 degrees of a right turn become -330 for a
    // left one, and with no direction given 200 becomes -160.
    if (ATurn == u'L' || (ATurn != u'R' && sweep > 180))
        sweep -= 360;
    // The radius tests are written as negations so that a distance that is not a number also ends
    // in a plain line.
    if (noSweep || !(r1 >= MinArcRadius) || !(r2 >= MinArcRadius)) {
        LineTo(ASegment, P);
        return;
    }
    // At least two pieces, so that even a short arc has a point off the straight line between its
    // ends.
    const int n = PieceCount(std::abs(sweep), ArcStep, 2);
    std::vector<TProcedurePoint> points;
    points.reserve(n + 1);
    points.push_back(c);
    // The radius changes evenly from r1 to r2, because the two ends are seldom at exactly the same
    // distance from the centre. With 10 and 10.4 NM the middle point lies at 10.2, and the curve
    // meets both ends without a step.
    for (int k = 1; k < n; ++k)
        points.push_back(GreatCirclePoint(O.Lat, O.Lon, b1 + sweep * k / n, r1 + (r2 - r1) * k / n));
    points.push_back(P);
    AddPath(ASegment, std::move(points));
}

// Draws the hold as one closed racetrack: the inbound leg to P, a half circle, the outbound leg,
// and a half circle back. It needs only P and the inbound course, not FCur; without a course
// nothing is drawn.
void TPathBuilder::Hold(TProcedureSegment ASegment, const TProcedureLeg& ALeg, const TProcedurePoint& P)
{
    if (std::isnan(ALeg.Course))
        return;
    const double crs = ALeg.Course; // inbound, true
    double length = DefaultHoldLength;
    // A distance takes precedence over a time. Time is converted at 3 NM a minute, which is 180
    // knots, so a hold of one minute has legs of 3 NM.
    if (IsPositive(ALeg.Distance))
        length = ALeg.Distance;
    else if (IsPositive(ALeg.Minutes))
        length = 3 * ALeg.Minutes;
    // Any turn other than "L" is drawn to the right.
    const double s = ALeg.Turn == u'L' ? -90 : 90;
    const double sign = s < 0 ? -1 : 1;

    // For a right-hand hold inbound north at P, q lies south of P at the start of the inbound leg,
    // a lies 1 NM east of P, cq 1 NM east of q, and bp 2 NM east of q.
    const TProcedurePoint q = GreatCirclePoint(P.Lat, P.Lon, crs + 180, length);
    const TProcedurePoint a = GreatCirclePoint(P.Lat, P.Lon, crs + s, HoldTurnRadius);
    const TProcedurePoint bp = GreatCirclePoint(q.Lat, q.Lon, crs + s, 2 * HoldTurnRadius);
    const TProcedurePoint cq = GreatCirclePoint(q.Lat, q.Lon, crs + s, HoldTurnRadius);

    std::vector<TProcedurePoint> points;
    points.reserve(3 + 2 * HoldTurnSteps);
    points.push_back(q);
    points.push_back(P);
    // Starts at 1 because step 0 would be P again. In the same example the bearing from a goes
    // from west through north to east, ending 2 NM east of P, where the outbound leg begins.
    for (int k = 1; k <= HoldTurnSteps; ++k)
        points.push_back(
            GreatCirclePoint(a.Lat, a.Lon, crs - s + sign * 180.0 * k / HoldTurnSteps, HoldTurnRadius));
    points.push_back(bp);
    // Continues from bp round the far end, through south, and its last step arrives at q, closing
    // the figure.
    for (int k = 1; k <= HoldTurnSteps; ++k)
        points.push_back(
            GreatCirclePoint(cq.Lat, cq.Lon, crs + s + sign * 180.0 * k / HoldTurnSteps, HoldTurnRadius));
    AddPath(ASegment, std::move(points));
}

// Shows a leg whose end is not a known point. Each dash is a path of its own, in the segment
// psOpen whatever part of the procedure the leg belongs to.
void TPathBuilder::CourseDashes(const TProcedureLeg& ALeg)
{
    if (!FHasCur || std::isnan(ALeg.Course))
        return;
    const TProcedurePoint c = FCur;
    double from = 0;
    // The small tolerance keeps rounding in the summed lengths from adding a dash of almost no
    // length at the end.
    while (from < DashedLength - 1e-6) {
        const double to = std::min(from + DashLength, DashedLength);
        AddPath(psOpen, {GreatCirclePoint(c.Lat, c.Lon, ALeg.Course, from),
                         GreatCirclePoint(c.Lat, c.Lon, ALeg.Course, to)});
        from = to + DashGap;
    }
    // Unlike the other drawing methods, this one moves the current point itself, so the next leg
    // is drawn from 3 NM along the course.
    FCur = GreatCirclePoint(c.Lat, c.Lon, ALeg.Course, DashedLength);
}

void TPathBuilder::AddFix(const TProcedureLeg& ALeg)
{
    // Runway ends coded as fixes, such as "RW27L", get no label.
    if (!ALeg.HasFix || ALeg.Fix.isEmpty() || StartsWithRW(ALeg.Fix))
        return;
    // The airport is part of the key, so fixes of the same name at two airports stay separate
    // entries.
    const QString key = UpperAscii(ALeg.Airport + u'|' + ALeg.Fix);
    const QString alt = LegAltitudeText(ALeg);
    const auto it = FFixIndex.constFind(key);
    // A fix met before gains the procedure name and altitude if they are new to it; its position
    // stays that of the first leg.
    if (it != FFixIndex.constEnd()) {
        TProcedureFix& fix = FFixes[static_cast<std::size_t>(*it)];
        fix.Procedures = AppendListItem(fix.Procedures, FBase.Name);
        fix.Altitudes = AppendListItem(fix.Altitudes, alt);
        return;
    }
    TProcedureFix fix;
    fix.Airport = ALeg.Airport;
    fix.Fix = ALeg.Fix;
    fix.Lat = ALeg.Lat;
    fix.Lon = ALeg.Lon;
    fix.Procedures = FBase.Name;
    fix.Altitudes = alt;
    // The index is taken before the fix is appended, when the size is still the position it will
    // get. An index stays valid when the vector grows, which a pointer into it would not.
    FFixIndex.insert(key, static_cast<int>(FFixes.size()));
    FFixes.push_back(std::move(fix));
}

void TPathBuilder::Sequence(const std::vector<TProcedureLeg>& ALegs, int AFrom, int ATo)
{
    // The range is inclusive at both ends and is clamped to the list; an empty list gives ATo -1
    // and draws nothing.
    AFrom = std::max(AFrom, 0);
    ATo = std::min(ATo, static_cast<int>(ALegs.size()) - 1);
    if (AFrom > ATo)
        return;

    const TProcedureLeg& first = ALegs[static_cast<std::size_t>(AFrom)];
    // AddPath and AddFix read FBase, so it has to be filled before the first leg is handled.
    FBase = TProcedurePath();
    FBase.Airport = first.Airport;
    FBase.Ident = first.Ident;
    FBase.Transition = first.Transition;
    FBase.Kind = first.Kind;
    FBase.Name = ProcedureDisplayName(first);
    // Without this the first leg would be joined by a line to the end of the previous sequence.
    FHasCur = false;

    // A departure from a runway starts at the runway end, so that its first leg has a point to be
    // drawn from. When the callback is not set or does not know the runway, drawing begins at the
    // first leg that sets a point.
    if (first.Kind == pkDeparture && StartsWithRW(first.Transition) && FRunwayEnd) {
        double lat = 0;
        double lon = 0;
        if (FRunwayEnd(first.Airport, first.Transition, lat, lon)) {
            FCur = MakeProcedurePoint(lat, lon);
            FHasCur = true;
        }
    }

    // Once set, this holds to the end of the sequence, so the legs after the missed approach point
    // are psMissed too.
    bool missed = false;
    for (int i = AFrom; i <= ATo; ++i) {
        const TProcedureLeg& leg = ALegs[static_cast<std::size_t>(i)];
        if (leg.MissedApproachStart())
            missed = true;
        TProcedureSegment segment;
        if (leg.Kind != pkApproach)
            segment = psRoute;
        else if (leg.RouteType == u'A')
            segment = psTransition;
        else if (missed)
            segment = psMissed;
        else
            segment = psFinal;

        // Done for each leg, whatever its terminator, so a fix is listed even when its leg draws
        // nothing.
        AddFix(leg);

        // Meaningful only when leg.HasFix is set; each use below is behind that test.
        const TProcedurePoint p = MakeProcedurePoint(leg.Lat, leg.Lon);
        const QString& pt = leg.PathTerm;
        const auto moveTo = [this, &p]() {
            FCur = p;
            FHasCur = true;
        };
        // An initial fix only places the current point; no line leads to it.
        if (pt == u"IF") {
            if (leg.HasFix)
                moveTo();
        } else if (pt == u"TF" || pt == u"CF" || pt == u"DF") {
            // The order matters: LineTo needs the old current point, so moveTo comes after it. A
            // leg without a fix is passed over and the next one continues from the same point.
            if (leg.HasFix) {
                LineTo(segment, p);
                moveTo();
            }
        } else if (pt == u"RF" || pt == u"AF") {
            if (leg.HasFix) {
                // Without a centre the arc cannot be computed, and a straight line keeps the path
                // connected.
                if (leg.HasCenter)
                    ArcTo(segment, MakeProcedurePoint(leg.CenterLat, leg.CenterLon), p, leg.Turn);
                else
                    LineTo(segment, p);
                moveTo();
            }
        } else if (pt == u"HA" || pt == u"HF" || pt == u"HM") {
            if (leg.HasFix) {
                // The line leads to the holding fix first; the racetrack is a separate path, and
                // the next leg starts from the fix again.
                LineTo(segment, p);
                Hold(segment, leg, p);
                moveTo();
            }
        } else if (pt == u"FA" || pt == u"FC" || pt == u"FD" || pt == u"FM" || pt == u"PI") {
            // These legs leave a fix on a course. The line reaches the fix, and the dashes then
            // start there, which is why moveTo must come before CourseDashes.
            if (leg.HasFix) {
                LineTo(segment, p);
                moveTo();
            }
            CourseDashes(leg);
        } else {
            // Other terminators, such as CA or VA, end at a condition instead of a fix, so only
            // their course is shown from wherever the drawing stands.
            CourseDashes(leg);
        }
    }
}

void BuildProcedurePaths(const std::vector<TProcedureLeg>& ALegs, const TRunwayEndFunc& ARunwayEnd,
                         std::vector<TProcedurePath>& APaths, std::vector<TProcedureFix>& AFixes)
{
    if (ALegs.empty())
        return;
    // One builder serves all sequences, so that a fix shared by several procedures becomes one
    // entry. Results are appended to APaths and AFixes, which are not cleared.
    TPathBuilder builder(APaths, AFixes, ARunwayEnd);
    const int count = static_cast<int>(ALegs.size());
    int start = 0;
    // The loop goes one past the last leg so that the final run is closed as well; i == count is
    // tested first, which keeps ALegs[i] in range. Legs numbered 10, 20, 10, 20 give the runs 0 to
    // 1 and 2 to 3.
    for (int i = 1; i <= count; ++i)
        if (i == count ||
            !SameSequence(ALegs[static_cast<std::size_t>(i - 1)], ALegs[static_cast<std::size_t>(i)])) {
            builder.Sequence(ALegs, start, i - 1);
            start = i;
        }
}
