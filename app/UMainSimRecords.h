#pragma once
// The records the simulator library hands the main window, read as what they
// are: input from a peer (over TCP, possibly from another computer). Every
// read is bounded by the record's own size and by the bytes the library
// passed; a record that does not hold what it claims is dropped whole, with
// a WARNING line in the log, and changes nothing.
#include "platform/SimConnectTypes.h"

#include <QString>

class TData;

// The aircraft's data definition: one row per simulation variable, in the
// order it is added to definition 0; Tag is its datum id.
struct TSimVariable
{
    DWORD Tag;
    const char* Name;
    const char* Unit; // nullptr: no unit passed
    DWORD Type;       // SIMCONNECT_DATATYPE_FLOAT32, _INT32, _STRING32, _STRING256
    float Epsilon;
};
int SimVariableCount();
const TSimVariable& SimVariable(int AIndex);
// The row of a tag; nullptr when the definition lacks it.
const TSimVariable* FindSimVariable(DWORD ATag);
// The bytes a value of that type takes in a record.
int SimValueSize(DWORD AType);

// A longitude step as the aircraft flies it: across the antimeridian
// 179.9 -> -179.9 is 0.2 degrees, not 359.8.
double LongitudeStep(double AFrom, double ATo);

// What a data record did.
enum class TSimDataResult
{
    Stored,     // values stored in AData
    Dropped,    // malformed; nothing changed, a WARNING was logged
};

// Reads a SIMOBJECT_DATA record (ABytes, ACount bytes as the library passed
// them) into AData: the tagged values through the table, the latitude and
// longitude through the position filter (a jump of 10 degrees or more is
// dropped, longitudes compared the short way round), and the block times.
// The record is parsed completely before anything is stored.
TSimDataResult ReadSimObjectData(const unsigned char* ABytes, DWORD ACount, TData& AData);

// The METAR of a WEATHER_OBSERVATION record: the text from byte 16 up to its
// NUL or the record's end. False (with a WARNING) for a malformed record.
bool ReadWeatherObservation(const unsigned char* ABytes, DWORD ACount, QString& AMetar);

// The head of a record when it is sound: dwSize at least 12 and no more than
// the bytes passed. False otherwise (the caller drops it).
bool ReadRecordHead(const unsigned char* ABytes, DWORD ACount, SIMCONNECT_RECV& AHead);
