// The aircraft's data definition and the bounded reading of the records.
#include "UMainSimRecords.h"

#include "dialogs/MMain.h"
#include "foundation/UAnsiCodePage.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Short names that keep the table below readable. SimValueSize and ReadSimObjectData also use them
// to choose the width and the decoding of a value.
constexpr DWORD F32 = SIMCONNECT_DATATYPE_FLOAT32;
constexpr DWORD I32 = SIMCONNECT_DATATYPE_INT32;
constexpr DWORD S32 = SIMCONNECT_DATATYPE_STRING32;
constexpr DWORD S256 = SIMCONNECT_DATATYPE_STRING256;

// Each row holds tag, variable name, unit, type and the smallest change worth sending. Tags run
// from 0 to 71 without 14, 20, 21 and 56 and are not in order, so a tag is not an index: use
// FindSimVariable. A new row needs an unused tag, a case in Store that reads the member matching
// its type, and a new count in the assertion below.
const TSimVariable Variables[] = {
    {0, "Vertical Speed", "Feet per second", F32, 0.1f},
    {1, "Plane Latitude", "degrees", F32, 0.00001f},
    {2, "Plane Longitude", "degrees", F32, 0.00001f},
    {3, "Plane Altitude", "feet", F32, 1},
    {4, "Ground Velocity", "knots", F32, 0.5f},
    {5, "Plane Alt Above Ground", "feet", F32, 1},
    {10, "Airspeed Mach", "mach", F32, 0.01f},
    {12, "Airspeed True", "knots", F32, 1},
    {11, "Airspeed Indicated", "knots", F32, 1},
    {7, "Plane Heading Degrees True", "radians", F32, 0},
    {6, "Plane Heading Degrees Magnetic", "radians", F32, 0.001f},
    {8, "Plane Pitch Degrees", "radians", F32, 0.001f},
    {9, "Plane Bank Degrees", "radians", F32, 0.001f},
    {15, "Fuel Total Quantity Weight", "pounds", F32, 1},
    {16, "Eng Fuel Flow PPH:1", "pounds per hour", F32, 1},
    {17, "Eng Fuel Flow PPH:2", "pounds per hour", F32, 1},
    {18, "Eng Fuel Flow PPH:3", "pounds per hour", F32, 1},
    {19, "Eng Fuel Flow PPH:4", "pounds per hour", F32, 1},
    {33, "SIM ON GROUND", "Bool", I32, 0},
    {13, "MAX G FORCE", nullptr, F32, 0},
    {22, "GPS ETE", "seconds", F32, 1},
    {23, "GPS ETA", "seconds", F32, 1},
    {24, "GPS WP ETE", "seconds", F32, 1},
    {25, "GPS WP ETA", "seconds", F32, 1},
    {29, "GPS WP DISTANCE", "meters", F32, 1},
    {30, "ZULU TIME", "seconds", F32, 1},
    {69, "ZULU YEAR", "number", I32, 0},
    {70, "ZULU MONTH OF YEAR", "number", I32, 0},
    {71, "ZULU DAY OF MONTH", "number", I32, 0},
    {31, "LOCAL TIME", "seconds", F32, 1},
    {28, "GPS WP PREV VALID", nullptr, I32, 0},
    {27, "GPS WP PREV ID", nullptr, S32, 0},
    {26, "GPS WP NEXT ID", nullptr, S32, 0},
    {32, "TIME ZONE OFFSET", "seconds", F32, 1},
    {34, "FLAPS HANDLE INDEX", nullptr, F32, 0},
    {35, "FLAPS HANDLE PERCENT", nullptr, F32, 0},
    {36, "Stall Warning", "Bool", I32, 0},
    {37, "Overspeed Warning", "Bool", I32, 0},
    {38, "BRAKE PARKING INDICATOR", "Bool", I32, 0},
    {39, "SPOILERS ARMED", "Bool", I32, 0},
    {40, "Airspeed Barber Pole", "knots", F32, 1},
    {41, "BARBER POLE MACH", "knots", F32, 1},
    {42, "MACH MAX OPERATE", "knots", F32, 1},
    {43, "TOTAL AIR TEMPERATURE", "Celsius", F32, 1},
    {44, "AMBIENT PRESSURE", "inHg", F32, 0},
    {45, "AMBIENT WIND VELOCITY", "Knots", F32, 1},
    {46, "AMBIENT WIND DIRECTION", "Degrees", F32, 0.00001f},
    {49, "AMBIENT VISIBILITY", "Meters", F32, 1},
    {47, "AIRCRAFT WIND X", "Knots", F32, 0.1f},
    {48, "AIRCRAFT WIND Z", "Knots", F32, 0.1f},
    {66, "ATC TYPE", nullptr, S32, 0},
    {67, "ATC MODEL", nullptr, S32, 0},
    {50, "TOTAL WEIGHT", "Pounds", F32, 1},
    {51, "MAX GROSS WEIGHT", "Pounds", F32, 1},
    {52, "DESIGN SPEED VS0", "Knots", F32, 1},
    {53, "DESIGN SPEED VS1", "Knots", F32, 1},
    {54, "DESIGN SPEED VC", "Knots", F32, 1},
    {55, "MIN DRAG VELOCITY", "Knots", F32, 1},
    {57, "ATC SUGGESTED MIN RWY TAKEOFF", "Feet", F32, 1},
    {58, "ATC SUGGESTED MIN RWY LANDING", "Feet", F32, 1},
    {59, "TYPICAL DESCENT RATE", "Feet per minute", F32, 1},
    {60, "SIM DISABLED", "Bool", I32, 0},
    {61, "IS SLEW ACTIVE", "Bool", I32, 0},
    {62, "CRASH SEQUENCE", "Enum", I32, 0},
    {63, "CRASH FLAG", "Enum", I32, 0},
    {64, "NUMBER OF ENGINES", nullptr, I32, 0},
    {65, "ENGINE TYPE", "Enum", I32, 0},
    {68, "TITLE", nullptr, S256, 0},
};
static_assert(std::size(Variables) == 68);

constexpr double RadToDeg = 57.29577951308232;
// Offsets of a data record: the request id, the count, the first value.
constexpr DWORD DataCountAt = 36;
// The values start right after the 4-byte count: 36 + 4 = 40. This is also the smallest size
// ReadSimObjectData accepts, a record with no values.
constexpr DWORD DataValuesAt = 40;
// The weather text follows the 12-byte head and the 4-byte request id.
constexpr DWORD MetarAt = 16;

// Copies the bytes instead of casting the pointer, so the address needs no particular alignment.
DWORD ReadDword(const unsigned char* AAt)
{
    DWORD value = 0;
    std::memcpy(&value, AAt, 4);
    return value;
}

// One value as it arrived.
struct TSimValue
{
    // The tag's type in Variables decides which one of the three members below is filled; the
    // others keep their defaults. Store must read the matching one.
    DWORD Tag = 0;
    float Float = 0;
    std::int32_t Int = 0;
    QString Text;
};

void Warn(const QString& AWhy)
{
    Log(QStringLiteral("WARNING: SimConnect data record dropped: ") + AWhy);
}

// A value of the position filter: the first one (stored 0) is taken, later
// ones only when they moved by less than 10 degrees.
void FilterCoordinate(double& AStored, double ANew, bool ALongitude)
{
    // Longitude is compared the short way round. From 179.9 to -179.8 the step is 0.3 degrees and
    // is accepted, where a plain difference of 359.7 would be refused on crossing the date line.
    const double step = ALongitude ? std::fabs(LongitudeStep(AStored, ANew)) : std::fabs(ANew - AStored);
    // A refused value leaves the old one in place, and the next value is again measured against
    // that old one.
    if (AStored == 0 || step < 10)
        AStored = ANew;
}

float Degrees(float ARadians)
{
    return float(double(ARadians) * RadToDeg);
}

// Copies one decoded value to its place in the shared state, converting units where the program
// keeps another one. It runs after the whole record has been checked, so it does no checking of
// its own and ignores a tag without a case.
void Store(const TSimValue& V, TData& D)
{
    const double f = V.Float;
    switch (V.Tag)
    {
    case 0: D.CurrPos.VertSpeed = f; break;
    case 1: FilterCoordinate(D.CurrPos.Latitude, f, false); break;
    case 2: FilterCoordinate(D.CurrPos.Longitude, f, true); break;
    // Feet become hundreds of feet: 35000 is stored as 350.
    case 3: D.CurrPos.Altitude = f / 100; break;
    case 4: D.CurrPos.GndSpeed = f; break;
    case 5: D.CurrPos.AGL = f; break;
    case 10: D.SimData.AirspeedMach = V.Float; break;
    case 12: D.CurrPos.AirspeedTrue = f; break;
    case 11: D.CurrPos.AirspeedInd = f; break;
    case 7: D.CurrPos.TrueHeading = Degrees(V.Float); break;
    case 6: D.CurrPos.Heading = Degrees(V.Float); break;
    // Pitch and bank are kept with the opposite sign to the one the simulator sends.
    case 8: D.CurrPos.Pitch = -Degrees(V.Float); break;
    case 9: D.CurrPos.Bank = -Degrees(V.Float); break;
    case 15: D.CurrPos.FuelTotal = f; break;
    // Tags 16 to 19 must stay consecutive, because the tag gives the engine's index: 16 goes to
    // element 0 and 19 to element 3.
    case 16: case 17: case 18: case 19: D.CurrPos.FuelFlow[V.Tag - 16] = f; break;
    case 33:
        D.SimData.IsOnTheGround = V.Int != 0;
        // Called whenever tag 33 arrives, with the new state already stored in SimData.
        D.OnTheGroundChange(V.Int != 0);
        break;
    case 13: D.CurrPos.MaxGForce = f; break;
    case 22: D.GPS.ETEDestination = f; break;
    case 23: D.GPS.ETADEstination = f; break;
    case 24: D.GPS.ETEWaypoint = f; break;
    case 25: D.GPS.ETAWaypoint = f; break;
    // Metres become nautical miles: 18520 is stored as 10.
    case 29: D.GPS.DistWaypoint = f / 1852; break;
    case 30:
        D.GPS.ZuluTime = f;
        D.GPS.TimeKnown = true;
        break;
    case 69: D.GPS.ZuluYear = V.Int; break;
    case 70: D.GPS.ZuluMonth = V.Int; break;
    case 71: D.GPS.ZuluDay = V.Int; break;
    case 31: D.GPS.LocalTime = f; break;
    case 28: break; // read, not kept
    case 27: D.GPS.PrevWaypoint = V.Text; break;
    case 26: D.GPS.NextWaypoint = V.Text; break;
    case 32: D.SimOffsetToZULU = int(std::trunc(f)); break;
    case 34: D.SimData.FlapsHandleIndex = V.Float; break;
    case 35: D.SimData.FlapsHandlePercent = V.Float * 100; break;
    case 36: D.SimData.Stall = V.Int != 0; break;
    case 37: D.SimData.Overspeed = V.Int != 0; break;
    case 38: D.SimData.ParkingBrakeOn = V.Int != 0; break;
    case 39: D.SimData.SpoilersArmed = V.Int != 0; break;
    case 40: D.Aircraft.MaxSpeedRedline = V.Float; break;
    case 41: D.Aircraft.MaxSpeedRedMach = V.Float; break;
    case 42: D.Aircraft.SpeedOperatingMach = V.Float; break;
    case 43: D.Environment.Temperature = V.Float; break;
    case 44: D.Environment.Pressure = V.Float; break;
    case 45: D.Environment.WindSpeed = V.Float; break;
    case 46: D.Environment.WindDirection = V.Float; break;
    case 49: D.Environment.Visibility = V.Float; break;
    case 47: D.Environment.Crosswind = V.Float; break;
    case 48: D.Environment.Headwind = V.Float; break;
    case 66: D.Aircraft.ATCType = V.Text; break;
    case 67: D.Aircraft.ATCModel = V.Text; break;
    case 50: D.Aircraft.TotalWeight = V.Float; break;
    case 51: D.Aircraft.GrossWeight = V.Float; break;
    case 52: D.Aircraft.SpeedVS0 = V.Float; break;
    case 53: D.Aircraft.SpeedVS1 = V.Float; break;
    case 54: D.Aircraft.SpeedVC = V.Float; break;
    case 55: D.Aircraft.MinDragVelocity = V.Float; break;
    case 57: D.Aircraft.RwyTakeoff = V.Float; break;
    case 58: D.Aircraft.RwyLanding = V.Float; break;
    case 59: D.Aircraft.DescentRate = V.Float; break;
    case 60: D.SimData.SimDisabled = V.Int != 0; break;
    case 61: D.SimData.SlewActive = V.Int != 0; break;
    case 62: D.SimData.CrashSequence = V.Int; break;
    case 63: D.SimData.CrashFlag = V.Int; break;
    case 64: D.Aircraft.NumEngines = V.Int; break;
    case 65: {
        // The low byte; a kind this program does not know counts as unsupported.
        const int kind = V.Int & 0xFF;
        // The mask leaves 0 to 255, so a negative input cannot give a negative kind and the upper
        // bound is the one test needed before the cast.
        D.Aircraft.EngineType = kind <= engTurboprop ? TSimConnectEngineType(kind) : engUnsupported;
        break;
    }
    case 68: D.Aircraft.Title = V.Text; break;
    default: break;
    }
}

// Block times: moving faster than 1 knot opens the block (OUT once), stopping
// afterwards closes it (IN once).
void UpdateBlockTimes(TGPSData& G, double AGroundSpeed)
{
    // For example, 5 knots at zulu 36000 sets OUT to 36000. A stop at 39600 sets IN to 39600 and
    // Arrived, and further records at rest change nothing. Moving again clears the zulu IN time
    // and Arrived but keeps OUT, so the next stop gives a later IN for the same block.
    if (AGroundSpeed > 1)
    {
        G.SimTimeINZulu = 0;
        if (G.SimTimeOUTZulu == 0)
            G.SimTimeOUTZulu = G.ZuluTime;
        if (G.SimTimeOUTLocal == 0)
            G.SimTimeOUTLocal = G.LocalTime;
        G.Arrived = false;
    }
    else if (G.SimTimeOUTZulu > 0 && !G.Arrived)
    {
        G.Arrived = true;
        G.SimTimeINZulu = G.ZuluTime;
        G.SimTimeINLocal = G.LocalTime;
    }
}

} // namespace

int SimVariableCount()
{
    return int(std::size(Variables));
}

// AIndex must lie between 0 and SimVariableCount() - 1. It is the row in the table, not the tag.
const TSimVariable& SimVariable(int AIndex)
{
    return Variables[AIndex];
}

const TSimVariable* FindSimVariable(DWORD ATag)
{
    for (const TSimVariable& v : Variables)
        if (v.Tag == ATag)
            return &v;
    return nullptr;
}

// Strings take their full fixed width in a record whatever the length of their text. The numeric
// types in the table are both 4 bytes wide.
int SimValueSize(DWORD AType)
{
    return AType == S32 ? 32 : AType == S256 ? 256 : 4;
}

double LongitudeStep(double AFrom, double ATo)
{
    // The remainder lies between -180 and 180: from 10 to 350 the difference is 340 and the result
    // -20.
    return std::remainder(ATo - AFrom, 360.0);
}

// Accepts a record whose claimed size covers at least the head and at most the bytes received.
// After a true result readers may go up to dwSize, which is the limit they use from there on.
bool ReadRecordHead(const unsigned char* ABytes, DWORD ACount, SIMCONNECT_RECV& AHead)
{
    if (!ABytes || ACount < sizeof(SIMCONNECT_RECV))
        return false;
    std::memcpy(&AHead, ABytes, sizeof AHead);
    return AHead.dwSize >= sizeof(SIMCONNECT_RECV) && AHead.dwSize <= ACount;
}

// Works in two passes: the whole record is decoded into a list, then stored. A record that proves
// bad halfway is dropped without having changed AData.
TSimDataResult ReadSimObjectData(const unsigned char* ABytes, DWORD ACount, TData& AData)
{
    SIMCONNECT_RECV head{};
    if (!ReadRecordHead(ABytes, ACount, head) || head.dwSize < DataValuesAt)
    {
        Warn(Format(u"it claims %d bytes of the %d passed, and a data record has at least %d.",
                    {qint64(head.dwSize), qint64(ACount), qint64(DataValuesAt)}));
        return TSimDataResult::Dropped;
    }
    const DWORD size = head.dwSize;
    const DWORD count = ReadDword(ABytes + DataCountAt);
    std::vector<TSimValue> values;
    DWORD at = DataValuesAt;
    // The announced count is not relied on for memory: the list grows as values are read, and a
    // count that is too large ends at the size test.
    for (DWORD i = 0; i < count; ++i)
    {
        // at starts no higher than size and moves on only after a test like this one, so the
        // unsigned subtraction cannot wrap. With size 48 and count 3, one tagged float takes bytes
        // 40 to 47; the second round finds 0 bytes left and drops the record.
        if (size - at < 4)
        {
            Warn(Format(u"it announces %d values and holds %d.", {qint64(count), qint64(i)}));
            return TSimDataResult::Dropped;
        }
        TSimValue value;
        value.Tag = ReadDword(ABytes + at);
        at += 4;
        const TSimVariable* variable = FindSimVariable(value.Tag);
        // The width of a value is known only through its tag, so after an unknown one the start of
        // the next value cannot be found and the whole record goes.
        if (!variable)
        {
            Warn(Format(u"Unknown SIMCONNECT_RECV_ID_SIMOBJECT_DATA DataIndex: %d", {qint64(value.Tag)}));
            return TSimDataResult::Dropped;
        }
        const DWORD bytes = DWORD(SimValueSize(variable->Type));
        if (size - at < bytes)
        {
            Warn(Format(u"the value of tag %d does not fit in the record.", {qint64(value.Tag)}));
            return TSimDataResult::Dropped;
        }
        const auto* text = reinterpret_cast<const char*>(ABytes + at);
        if (variable->Type == I32)
            std::memcpy(&value.Int, text, 4);
        else if (variable->Type == F32)
            std::memcpy(&value.Float, text, 4);
        else
            value.Text = AnsiToString(text, qsizetype(strnlen(text, bytes)));
        // Moves by the field's width, not the text's length: a value of tag 27 takes 4 + 32 bytes
        // even when its text is short.
        at += bytes;
        values.push_back(std::move(value));
    }
    for (const TSimValue& value : values)
        Store(value, AData);
    // Runs after all values are stored, so speed and clock match whatever their order in the
    // record. A value missing from this record counts with its last known state.
    UpdateBlockTimes(AData.GPS, AData.CurrPos.GndSpeed);
    return TSimDataResult::Stored;
}

bool ReadWeatherObservation(const unsigned char* ABytes, DWORD ACount, QString& AMetar)
{
    SIMCONNECT_RECV head{};
    if (!ReadRecordHead(ABytes, ACount, head) || head.dwSize < MetarAt)
    {
        Log(Format(u"WARNING: SimConnect weather record dropped: it claims %d bytes of the %d passed.",
                   {qint64(head.dwSize), qint64(ACount)}));
        return false;
    }
    const auto* text = reinterpret_cast<const char*>(ABytes + MetarAt);
    // The search for the end stops at the record's claimed size, so a text without a zero byte is
    // cut there. A record of exactly 16 bytes gives an empty text and still counts as read; on
    // failure AMetar is left as it was.
    AMetar = AnsiToString(text, qsizetype(strnlen(text, head.dwSize - MetarAt)));
    return true;
}
