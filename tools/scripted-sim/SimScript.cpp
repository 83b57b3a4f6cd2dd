/*
 * Turns a scripted flight into a list of timed key states and works out the aircraft's state at a
 * moment between two of them. The list comes either from script text, through Load, or from the
 * built-in Circuit, and both add keys in rising time order. StateAt only reads that list: it finds
 * the keys around the time, blends their values, and derives climb rate, pitch and bank from the
 * motion where the later key does not give them. Load or Circuit therefore has to run before
 * StateAt can report a valid state.
 */
#include "SimScript.h"

#include "foundation/UInvariantNumbers.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The signed difference from A to B in degrees, on the short way round.
double AngleDelta(double A, double B)
{
    // fmod keeps the sign of its first operand, so d lies between -360 and 360 and one correction
    // is enough. From 350 to 10 it is -340, which becomes 20. A half turn keeps its sign: 0 to 180
    // gives 180, and 180 to 0 gives -180.
    double d = std::fmod(B - A, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

double Lerp(double A, double B, double F)
{
    return A + (B - A) * F;
}

} // namespace

// Starts from an empty script, so nothing of an earlier load remains. It stops at the first bad
// line with its number, counted from 1, in AError; the lines before it have then already been
// stored, so a caller must heed the false result.
bool TSimScript::Load(const QString& AText, QString& AError)
{
    *this = TSimScript();
    const QStringList lines = AText.split(u'\n');
    // Lives outside the loop so that values carry over from one "at" line to the next: after "at 0
    // alt=433", the line "at 10 ias=60" still has altitude 433.
    TSimState state;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        auto fail = [&](const QString& AWhy) {
            AError = QStringLiteral("line %1: %2").arg(i + 1).arg(AWhy);
            return false;
        };
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype blank = line.indexOf(u' ');
        const QString word = line.left(blank < 0 ? line.size() : blank);
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
        double number = 0;
        if (word == u"title" || word == u"atc-type" || word == u"atc-model") {
            if (rest.isEmpty() || rest.contains(u'\t'))
                return fail(QStringLiteral("%1 needs a text without tabs").arg(word));
            (word == u"title" ? Title : word == u"atc-type" ? AtcType : AtcModel) = rest;
        } else if (word == u"start") {
            Start = QDateTime::fromString(rest, Qt::ISODate);
            if (!Start.isValid())
                return fail(QStringLiteral("start needs a time such as 2026-12-27T14:00:00Z"));
            // A time with an offset is converted, so 15:00+01:00 becomes 14:00 UTC; one without a
            // zone is read as local time first.
            Start = Start.toUTC();
        } else if (word == u"utc-offset" || word == u"elevation" || word == u"variation") {
            if (!TryStrToFloatInv(rest, number))
                return fail(QStringLiteral("%1 needs a number").arg(word));
            (word == u"utc-offset" ? UtcOffsetHours : word == u"elevation" ? Elevation : Variation) = number;
        } else if (word == u"metar") {
            const qsizetype space = rest.indexOf(u' ');
            const QString station = rest.left(space).toUpper();
            static const QRegularExpression stationCode(QStringLiteral("^[A-Z0-9]{1,8}$"));
            if (space < 0 || !stationCode.match(station).hasMatch() || rest.contains(u'\t'))
                return fail(
                    QStringLiteral("metar needs a station code (1 to 8 letters and digits) and a text"));
            // The station was put in upper case above, so "ksea" and "KSEA" share one entry and
            // the later line wins.
            Metars[station] = rest.mid(space + 1).trimmed();
        } else if (word == u"at") {
            const QStringList parts = rest.split(u' ', Qt::SkipEmptyParts);
            TSimKey key;
            // Times must rise strictly, because StateAt searches the keys in order and divides by
            // the time between two neighbours.
            if (parts.isEmpty() || !TryStrToFloatInv(parts[0], key.Time) || key.Time < 0 ||
                (!FKeys.empty() && key.Time <= FKeys.back().Time))
                return fail(QStringLiteral("at needs a time in seconds after the previous one"));
            for (int p = 1; p < parts.size(); ++p) {
                const qsizetype equals = parts[p].indexOf(u'=');
                const QString name = parts[p].left(equals);
                if (equals < 0 || !TryStrToFloatInv(parts[p].mid(equals + 1), number))
                    return fail(QStringLiteral("\"%1\" is not name=number").arg(parts[p]));
                // A latitude or longitude out of range matches no branch and ends in the last
                // else, which is why that message also speaks of the range.
                if (name == u"lat" && std::fabs(number) <= 90)
                    state.Lat = number;
                else if (name == u"lon" && std::fabs(number) <= 180)
                    state.Lon = number;
                else if (name == u"alt")
                    state.Alt = number;
                else if (name == u"ias")
                    state.Ias = number;
                else if (name == u"gs")
                    state.Gs = number;
                else if (name == u"hdg")
                    state.Hdg = std::fmod(number + 360.0, 360.0);
                else if (name == u"vs") {
                    // The value carries over to later lines but the flag does not, as key is new
                    // for each "at" line. A later line without vs makes StateAt derive the climb
                    // rate again; pitch and bank work the same way.
                    state.Vs = number;
                    key.HasVs = true;
                } else if (name == u"pitch") {
                    state.Pitch = number;
                    key.HasPitch = true;
                } else if (name == u"bank") {
                    state.Bank = number;
                    key.HasBank = true;
                } else if (name == u"ground")
                    state.Ground = number != 0;
                else if (name == u"flaps")
                    state.Flaps = number;
                else if (name == u"fuel")
                    state.Fuel = number;
                else
                    return fail(QStringLiteral(
                                    "\"%1\" is not a value of the aircraft (lat, lon, alt, ias, gs, hdg, vs, "
                                    "pitch, bank, ground, flaps, fuel) or out of range")
                                    .arg(parts[p]));
            }
            key.State = state;
            FKeys.push_back(key);
        } else {
            return fail(QStringLiteral("\"%1\" is not a script word").arg(word));
        }
    }
    if (FKeys.empty()) {
        AError = QStringLiteral("the script has no \"at\" line");
        return false;
    }
    return true;
}

TSimState TSimScript::StateAt(double ATime, bool& AValid) const
{
    // Outside the script's time the result is marked invalid but still holds the last key state,
    // or a default state if there are no keys.
    AValid = !FKeys.empty() && ATime >= 0 && ATime <= FKeys.back().Time;
    if (!AValid)
        return FKeys.empty() ? TSimState() : FKeys.back().State;
    std::size_t i = 0;
    while (i + 1 < FKeys.size() && FKeys[i + 1].Time <= ATime)
        ++i;
    const TSimKey& a = FKeys[i];
    if (i + 1 == FKeys.size())
        return a.State;
    const TSimKey& b = FKeys[i + 1];
    const double span = b.Time - a.Time;
    const double f = (ATime - a.Time) / span;
    // Starting from the earlier key means that Ground, which is not blended, changes only when the
    // next key's time is reached.
    TSimState s = a.State;
    s.Lat = Lerp(a.State.Lat, b.State.Lat, f);
    // Goes the short way across the 180 degree meridian: from 179 to -179, three quarters of the
    // way is 180.5, which is wrapped to -179.5.
    s.Lon = a.State.Lon + AngleDelta(a.State.Lon, b.State.Lon) * f;
    if (s.Lon > 180)
        s.Lon -= 360;
    if (s.Lon < -180)
        s.Lon += 360;
    s.Alt = Lerp(a.State.Alt, b.State.Alt, f);
    s.Ias = Lerp(a.State.Ias, b.State.Ias, f);
    s.Gs = Lerp(a.State.Gs, b.State.Gs, f);
    const double turn = AngleDelta(a.State.Hdg, b.State.Hdg);
    s.Hdg = std::fmod(a.State.Hdg + turn * f + 360.0, 360.0);
    s.Flaps = Lerp(a.State.Flaps, b.State.Flaps, f);
    s.Fuel = Lerp(a.State.Fuel, b.State.Fuel, f);
    // What the key states do not give follows from the motion.
    s.Vs = b.HasVs ? Lerp(a.State.Vs, b.State.Vs, f) : (b.State.Alt - a.State.Alt) / span * 60;
    const double gsFeetPerMinute = s.Gs * 6076.12 / 60;
    // The derived pitch is the angle of the flight path: 720 ft/min at 75 kt, about 7595 ft/min
    // forward, gives about 5.4 degrees. The speed check keeps an aircraft that hardly moves
    // forward from pointing straight up or down.
    s.Pitch = b.HasPitch                        ? Lerp(a.State.Pitch, b.State.Pitch, f)
              : s.Ground || gsFeetPerMinute < 1 ? 0
                                                : std::atan2(s.Vs, gsFeetPerMinute) * 180 / M_PI;
    const double rate = turn / span * M_PI / 180; // radians per second
    // The bank of a balanced turn, atan(turn rate * speed / gravity), with knots converted to
    // metres per second. Turning left 90 degrees in 20 s at 80 kt gives about -18 degrees; left is
    // negative.
    s.Bank = b.HasBank  ? Lerp(a.State.Bank, b.State.Bank, f)
             : s.Ground ? 0
                        : std::atan(rate * s.Ias * 0.514444 / 9.80665) * 180 / M_PI;
    return s;
}

// Sets none of the Has flags, so StateAt derives climb rate, pitch and bank for the whole flight
// of 377 seconds.
TSimScript TSimScript::Circuit()
{
    TSimScript script;
    script.Title = QStringLiteral("Scripted Circuit Trainer");
    script.AtcType = QStringLiteral("Trainer");
    script.AtcModel = QStringLiteral("TR1");
    script.Elevation = 433;
    script.Variation = 15;
    script.UtcOffsetHours = -8;
    // The simulator's own extended METAR at the home airport, an ordinary one nearby.
    script.Metars[QStringLiteral("KSEA")] =
        QStringLiteral("KSEA&A132 271650Z 34008KT&D980NG 34015KT&A1500 30KM&B-1500&D3000 4CU040&CU001 "
                       "6SC080 12/07 Q1018");
    script.Metars[QStringLiteral("KBFI")] =
        QStringLiteral("KBFI 271653Z 33006KT 10SM FEW040 BKN080 11/06 A3006");

    // Legs of a left-hand circuit from runway 34R: seconds, speed, heading,
    // height above the runway, on the ground, flaps. Each leg moves the
    // values evenly from the end of the previous one; positions follow by
    // dead reckoning over the ground.
    struct TLeg
    {
        double Seconds, Speed, Heading, Height;
        bool Ground;
        double Flaps;
    };
    // Headings count down from 340 to -20 without wrapping, so that plain blending keeps turning
    // left; addKey brings them back into 0 to 360.
    const double runway = 340;
    const TLeg legs[] = {
        {10, 0, runway, 0, true, 10},           {22, 60, runway, 0, true, 10},
        {50, 75, runway, 600, false, 0},        {20, 80, runway - 90, 800, false, 0},
        {20, 85, runway - 90, 1000, false, 0},  {20, 90, runway - 180, 1000, false, 0},
        {70, 90, runway - 180, 1000, false, 0}, {20, 75, runway - 270, 800, false, 20},
        {25, 70, runway - 270, 600, false, 20}, {20, 65, runway - 360, 450, false, 30},
        {75, 62, runway - 360, 0, false, 30},   {25, 0, runway - 360, 0, true, 30},
    };
    double lat = 47.4313, lon = -122.3080, time = 0, speed = 0, heading = runway, height = 0, flaps = 10,
           fuel = 240;
    auto addKey = [&](bool AGround) {
        TSimKey key;
        key.Time = time;
        key.State.Lat = lat;
        key.State.Lon = lon;
        key.State.Alt = script.Elevation + height;
        key.State.Ias = speed;
        key.State.Gs = speed;
        key.State.Hdg = std::fmod(heading + 720.0, 360.0);
        key.State.Ground = AGround;
        key.State.Flaps = flaps;
        key.State.Fuel = fuel;
        script.FKeys.push_back(key);
    };
    addKey(true);
    for (const TLeg& leg : legs) {
        // Kept apart because the steps overwrite the running values, and each step blends from the
        // start of the leg.
        const double startSpeed = speed, startHeading = heading, startHeight = height, startFlaps = flaps;
        // Key states every 5 seconds of the leg.
        const int steps = int(std::ceil(leg.Seconds / 5));
        for (int s = 1; s <= steps; ++s) {
            const double f = double(s) / steps;
            // Steps are rounded up and share the leg evenly: 22 s makes 5 steps of 4.4 s, ending
            // exactly with the leg.
            const double dt = leg.Seconds / steps;
            // Speed and heading at the middle of the step stand for the whole step. From 0 to 60
            // kt in 5 steps, the first one moves at 6 kt.
            const double midSpeed = Lerp(startSpeed, leg.Speed, f - 0.5 / steps);
            const double midHeading = Lerp(startHeading, leg.Heading, f - 0.5 / steps) * M_PI / 180;
            const double nm = midSpeed * dt / 3600;
            lat += nm * std::cos(midHeading) / 60;
            // A degree of latitude is 60 nautical miles, but a degree of longitude shrinks with
            // the cosine of the latitude, to about 41 here.
            lon += nm * std::sin(midHeading) / (60 * std::cos(lat * M_PI / 180));
            time += dt;
            speed = Lerp(startSpeed, leg.Speed, f);
            heading = Lerp(startHeading, leg.Heading, f);
            height = Lerp(startHeight, leg.Height, f);
            flaps = Lerp(startFlaps, leg.Flaps, f);
            fuel -= dt * (leg.Ground ? 0.002 : 0.0125);
            addKey(leg.Ground);
        }
    }
    return script;
}
