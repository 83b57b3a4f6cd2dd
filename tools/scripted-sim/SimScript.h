#pragma once
// The flight a scripted simulator plays: timed key states of the aircraft
// (position, altitude, speeds, heading, ground state, flaps...), the METARs
// of its weather stations and a few fixed facts, read from a script file or
// built in (a circuit round Seattle-Tacoma). Between key states the values
// are interpolated.
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

// The aircraft at one moment.
struct TSimState
{
    double Lat = 0, Lon = 0;    // degrees
    double Alt = 0;             // feet above sea level
    double Ias = 0, Gs = 0;     // knots
    double Hdg = 0;             // degrees true
    double Vs = 0;              // feet per minute
    double Pitch = 0, Bank = 0; // degrees, nose up and right wing down positive
    bool Ground = true;
    double Flaps = 0; // percent of the handle's travel
    double Fuel = 0;  // pounds
};

struct TSimKey
{
    double Time = 0; // seconds from the start of the script
    TSimState State;
    bool HasVs = false, HasPitch = false, HasBank = false;
};

class TSimScript
{
public:
    // Reads a script; false with a message naming the line when it is not one.
    bool Load(const QString& AText, QString& AError);
    // The built-in circuit.
    static TSimScript Circuit();

    // The state at a time from the start, AValid false after the last key.
    TSimState StateAt(double ATime, bool& AValid) const;
    double Duration() const { return FKeys.empty() ? 0 : FKeys.back().Time; }

    QString Title = QStringLiteral("Scripted Aircraft");
    QString AtcType = QStringLiteral("Scripted");
    QString AtcModel = QStringLiteral("SCR1");
    QDateTime Start;               // the simulator's UTC time at time 0; invalid: the wall clock
    double UtcOffsetHours = 0;     // local time minus UTC
    double Elevation = 0;          // feet, for the height above ground
    double Variation = 0;          // degrees east: magnetic heading = true - variation
    QMap<QString, QString> Metars; // by upper-case station

private:
    std::vector<TSimKey> FKeys;
};
