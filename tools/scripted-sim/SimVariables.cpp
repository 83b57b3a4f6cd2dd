#include "SimVariables.h"

#include "foundation/UInvariantNumbers.h"

#include <cmath>

namespace {

enum TQuantity { qNone, qAngle, qLength, qSpeed, qClimb, qPercent, qWeight };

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
    case qClimb:
        if (u == u"feet per second")
            return AValue / 60;
        if (u == u"meters per second")
            return AValue * 0.00508;
        return AValue;
    case qPercent:
        return u == u"percent" ? AValue : AValue / 100;
    case qWeight:
        return u.startsWith(u"kilogram") ? AValue * 0.45359237 : AValue;
    case qNone:
        break;
    }
    return AValue;
}

} // namespace

QString SimVariableValue(const TSimMoment& AMoment, const QString& AName, const QString& AUnit, bool AText)
{
    const TSimState& s = AMoment.State;
    const TSimScript& script = *AMoment.Script;
    const QString name = AName.trimmed().toLower();
    if (AText) {
        if (name == u"title")
            return script.Title;
        if (name == u"atc type")
            return script.AtcType;
        if (name == u"atc model")
            return script.AtcModel;
        return QString();
    }
    const QDateTime local = AMoment.Zulu.addSecs(qint64(script.UtcOffsetHours * 3600));
    const double tas = s.Ias * (1 + 0.02 * s.Alt / 1000);
    double value = 0;
    TQuantity quantity = qNone;
    if (name == u"plane latitude") { value = s.Lat; quantity = qAngle; }
    else if (name == u"plane longitude") { value = s.Lon; quantity = qAngle; }
    else if (name == u"plane altitude") { value = s.Alt; quantity = qLength; }
    else if (name == u"plane alt above ground") { value = std::max(0.0, s.Alt - script.Elevation); quantity = qLength; }
    else if (name == u"ground velocity") { value = s.Gs; quantity = qSpeed; }
    else if (name == u"airspeed indicated") { value = s.Ias; quantity = qSpeed; }
    else if (name == u"airspeed true") { value = tas; quantity = qSpeed; }
    else if (name == u"airspeed mach") value = tas / 661.47;
    else if (name == u"vertical speed") { value = s.Vs; quantity = qClimb; }
    else if (name == u"plane heading degrees true") { value = s.Hdg; quantity = qAngle; }
    else if (name == u"plane heading degrees magnetic") { value = std::fmod(s.Hdg - script.Variation + 360, 360); quantity = qAngle; }
    // The simulator's pitch is positive nose down and its bank positive
    // with the left wing down.
    else if (name == u"plane pitch degrees") { value = -s.Pitch; quantity = qAngle; }
    else if (name == u"plane bank degrees") { value = -s.Bank; quantity = qAngle; }
    else if (name == u"sim on ground") value = s.Ground ? 1 : 0;
    else if (name == u"flaps handle percent") { value = s.Flaps; quantity = qPercent; }
    else if (name == u"flaps handle index") value = std::round(s.Flaps / 25);
    else if (name == u"fuel total quantity weight") { value = s.Fuel; quantity = qWeight; }
    else if (name == u"eng fuel flow pph:1") { value = s.Ground ? 8 : 45; quantity = qWeight; }
    else if (name == u"zulu time") value = AMoment.Zulu.time().msecsSinceStartOfDay() / 1000.0;
    else if (name == u"local time") value = local.time().msecsSinceStartOfDay() / 1000.0;
    else if (name == u"zulu year") value = AMoment.Zulu.date().year();
    else if (name == u"zulu month of year") value = AMoment.Zulu.date().month();
    else if (name == u"zulu day of month") value = AMoment.Zulu.date().day();
    else if (name == u"time zone offset") value = -script.UtcOffsetHours * 3600;
    else if (name == u"number of engines") value = 1;
    else if (name == u"engine type") value = 0;
    else if (name == u"max g force") value = 1.2;
    else if (name == u"total weight") { value = 2200 + s.Fuel; quantity = qWeight; }
    else if (name == u"max gross weight") { value = 2550; quantity = qWeight; }
    else if (name == u"design speed vs0") { value = 48; quantity = qSpeed; }
    else if (name == u"design speed vs1") { value = 55; quantity = qSpeed; }
    else if (name == u"design speed vc") { value = 124; quantity = qSpeed; }
    else if (name == u"min drag velocity") { value = 68; quantity = qSpeed; }
    else if (name == u"airspeed barber pole") { value = 163; quantity = qSpeed; }
    else if (name == u"typical descent rate") { value = 500; quantity = qClimb; }
    else if (name == u"total air temperature") value = 12 - 2 * s.Alt / 1000;
    else if (name == u"ambient pressure") value = 30.06 - s.Alt / 1000;
    else if (name == u"ambient wind velocity") { value = 8; quantity = qSpeed; }
    else if (name == u"ambient wind direction") { value = 340; quantity = qAngle; }
    else if (name == u"ambient visibility") { value = 30000 / 0.3048; quantity = qLength; }
    return FloatToStrShortest(InUnit(value, quantity, AUnit));
}
