/*
 * Turns one moment of the script into the text of a single simulation variable. SimVariableValue
 * is the way in: it normalises the name, answers text requests from the script's facts, and
 * otherwise looks the name up in a table whose entries compute a value in a base unit. InUnit then
 * converts that value by the entry's quantity and the unit asked for. Nothing is kept between
 * calls, so an answer depends just on the arguments; the moment's Script pointer must be set.
 */
#include "SimVariables.h"

#include "foundation/UInvariantNumbers.h"

#include <cmath>

namespace {

// The quantity selects the conversions that InUnit tries. Entries marked qNone, such as flags,
// counts and clock readings, ignore the requested unit.
enum TQuantity
{
    qNone,
    qAngle,
    qLength,
    qSpeed,
    qClimb,
    qPercent,
    qWeight
};

// A value in its base unit (degrees, feet, knots, feet per minute, percent,
// pounds) converted to the unit asked for; an unknown unit gets the base.
double InUnit(double AValue, TQuantity AQuantity, const QString& AUnit)
{
    const QString u = AUnit.trimmed().toLower();
    switch (AQuantity) {
    case qAngle:
        return u.startsWith(u"radian") ? AValue * M_PI / 180 : AValue;
    case qLength:
        return u == u"meters" || u == u"meter" || u == u"m" ? AValue * 0.3048 : AValue;
    case qSpeed:
        if (u == u"meters per second")
            return AValue * 0.514444;
        if (u == u"kilometers per hour")
            return AValue * 1.852;
        if (u == u"feet per second")
            return AValue * 1.68781;
        return AValue;
    // The base is feet per minute, so 600 becomes 10 feet per second or 3.048 meters per second.
    // sim-watch asks for feet per second and multiplies by 60 to get back.
    case qClimb:
        if (u == u"feet per second")
            return AValue / 60;
        if (u == u"meters per second")
            return AValue * 0.00508;
        return AValue;
    case qPercent:
        // Here the fallback is the fraction, not the base: half flaps are 50 for "percent" but 0.5
        // for any other unit, an empty one included. sim-watch names no unit for the flaps and
        // scales the value by 100.
        return u == u"percent" ? AValue : AValue / 100;
    case qWeight:
        return u.startsWith(u"kilogram") ? AValue * 0.45359237 : AValue;
    case qNone:
        break;
    }
    return AValue;
}

// The numeric variables: name (lower case), quantity, value in base units.
struct TNumericVariable
{
    // Must be lower case, since SimVariableValue lower-cases the name asked for and then compares
    // it exactly; an index such as ":1" is part of the name.
    const char16_t* Name;
    TQuantity Quantity;
    // A plain function pointer, so an entry's lambda cannot capture anything and takes all it
    // needs from the moment.
    double (*Value)(const TSimMoment& AMoment);
};

// Adds 2 percent of the indicated speed per 1000 feet: 100 knots at 3000 feet give 106. The Mach
// entry divides this result, so both change together.
double TrueAirspeed(const TSimState& AState)
{
    return AState.Ias * (1 + 0.02 * AState.Alt / 1000);
}

// Milliseconds are kept as a fraction: 14:00:00.500 gives 50400.5.
double SecondsOfDay(const QDateTime& ATime)
{
    return ATime.time().msecsSinceStartOfDay() / 1000.0;
}

// Shifts the clock reading and leaves the time zone of the value alone, so the result is for
// reading hours and minutes, not for comparing instants. An offset of -8 moves 14:00 to 06:00.
QDateTime LocalTime(const TSimMoment& AMoment)
{
    return AMoment.Zulu.addSecs(qint64(AMoment.Script->UtcOffsetHours * 3600));
}

// The simulator's pitch is positive nose down and its bank positive with
// the left wing down.
const TNumericVariable NumericVariables[] = {
    {u"plane latitude", qAngle, [](const TSimMoment& m) { return m.State.Lat; }},
    {u"plane longitude", qAngle, [](const TSimMoment& m) { return m.State.Lon; }},
    {u"plane altitude", qLength, [](const TSimMoment& m) { return m.State.Alt; }},
    {u"plane alt above ground", qLength,
     [](const TSimMoment& m) { return std::max(0.0, m.State.Alt - m.Script->Elevation); }},
    {u"ground velocity", qSpeed, [](const TSimMoment& m) { return m.State.Gs; }},
    {u"airspeed indicated", qSpeed, [](const TSimMoment& m) { return m.State.Ias; }},
    {u"airspeed true", qSpeed, [](const TSimMoment& m) { return TrueAirspeed(m.State); }},
    {u"airspeed mach", qNone, [](const TSimMoment& m) { return TrueAirspeed(m.State) / 661.47; }},
    {u"vertical speed", qClimb, [](const TSimMoment& m) { return m.State.Vs; }},
    {u"plane heading degrees true", qAngle, [](const TSimMoment& m) { return m.State.Hdg; }},
    {u"plane heading degrees magnetic", qAngle,
     [](const TSimMoment& m) { return std::fmod(m.State.Hdg - m.Script->Variation + 360, 360); }},
    {u"plane pitch degrees", qAngle, [](const TSimMoment& m) { return -m.State.Pitch; }},
    {u"plane bank degrees", qAngle, [](const TSimMoment& m) { return -m.State.Bank; }},
    {u"sim on ground", qNone, [](const TSimMoment& m) { return m.State.Ground ? 1.0 : 0.0; }},
    {u"flaps handle percent", qPercent, [](const TSimMoment& m) { return m.State.Flaps; }},
    {u"flaps handle index", qNone, [](const TSimMoment& m) { return std::round(m.State.Flaps / 25); }},
    {u"fuel total quantity weight", qWeight, [](const TSimMoment& m) { return m.State.Fuel; }},
    {u"eng fuel flow pph:1", qWeight, [](const TSimMoment& m) { return m.State.Ground ? 8.0 : 45.0; }},
    {u"zulu time", qNone, [](const TSimMoment& m) { return SecondsOfDay(m.Zulu); }},
    {u"local time", qNone, [](const TSimMoment& m) { return SecondsOfDay(LocalTime(m)); }},
    {u"zulu year", qNone, [](const TSimMoment& m) { return double(m.Zulu.date().year()); }},
    {u"zulu month of year", qNone, [](const TSimMoment& m) { return double(m.Zulu.date().month()); }},
    {u"zulu day of month", qNone, [](const TSimMoment& m) { return double(m.Zulu.date().day()); }},
    {u"time zone offset", qNone, [](const TSimMoment& m) { return -m.Script->UtcOffsetHours * 3600; }},
    {u"number of engines", qNone, [](const TSimMoment&) { return 1.0; }},
    {u"engine type", qNone, [](const TSimMoment&) { return 0.0; }},
    {u"max g force", qNone, [](const TSimMoment&) { return 1.2; }},
    {u"total weight", qWeight, [](const TSimMoment& m) { return 2200 + m.State.Fuel; }},
    {u"max gross weight", qWeight, [](const TSimMoment&) { return 2550.0; }},
    {u"design speed vs0", qSpeed, [](const TSimMoment&) { return 48.0; }},
    {u"design speed vs1", qSpeed, [](const TSimMoment&) { return 55.0; }},
    {u"design speed vc", qSpeed, [](const TSimMoment&) { return 124.0; }},
    {u"min drag velocity", qSpeed, [](const TSimMoment&) { return 68.0; }},
    {u"airspeed barber pole", qSpeed, [](const TSimMoment&) { return 163.0; }},
    {u"typical descent rate", qClimb, [](const TSimMoment&) { return 500.0; }},
    {u"total air temperature", qNone, [](const TSimMoment& m) { return 12 - 2 * m.State.Alt / 1000; }},
    {u"ambient pressure", qNone, [](const TSimMoment& m) { return 30.06 - m.State.Alt / 1000; }},
    {u"ambient wind velocity", qSpeed, [](const TSimMoment&) { return 8.0; }},
    {u"ambient wind direction", qAngle, [](const TSimMoment&) { return 340.0; }},
    {u"ambient visibility", qLength, [](const TSimMoment&) { return 30000 / 0.3048; }},
};

} // namespace

QString SimVariableValue(const TSimMoment& AMoment, const QString& AName, const QString& AUnit, bool AText)
{
    const QString name = AName.trimmed().toLower();
    // The two kinds of name do not mix: "title" asked for as a number gets past this block and
    // ends as "0", and a numeric name asked for as text gives an empty string.
    if (AText) {
        if (name == u"title")
            return AMoment.Script->Title;
        if (name == u"atc type")
            return AMoment.Script->AtcType;
        if (name == u"atc model")
            return AMoment.Script->AtcModel;
        return QString();
    }
    for (const TNumericVariable& v : NumericVariables)
        if (name == QStringView(v.Name))
            return FloatToStrShortest(InUnit(v.Value(AMoment), v.Quantity, AUnit));
    return QStringLiteral("0");
}
