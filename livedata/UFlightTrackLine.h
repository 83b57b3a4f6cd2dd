#pragma once
// One line of a flight-track file: the fourteen numbers of a recorded fix,
// comma-separated, always in the invariant format (decimal point, no
// thousands separators) whatever the user's regional settings.
//
// The columns, in order: Time, Lat, Lon, MSL, AGL, VS, GndSpeed, Heading,
// Fuel, Flow, Pitch, Bank, SimZulu, SimLocal. The last two (the simulator's
// UTC and local times) are optional when reading; -1 stands for a time that
// was not recorded.
#include <QString>
#include <QStringView>
#include <array>

using TTrackLineValues = std::array<double, 14>;

// The fourteen values joined by "," (no blanks, no trailing comma), each in
// the general format with up to 15 significant digits; a value whose
// 15-digit text would fall outside the double range (next to the largest
// double) in the shortest text that reads back.
QString FormatTrackLine(const TTrackLineValues& AValues);

// Reads one line. False for a blank line, a comment line (beginning with
// "#"), fewer than 12 fields, or one of the first 12 fields that is not a
// number; the values read before such a field stay in AValues. A 13th or
// 14th field that is not a number reads as -1. AHasSimTimes is true when
// both simulator times are present; otherwise values 13 and 14 are -1.
// A field in double quotes may hold a comma ("1,5" reads as 1.5).
bool ParseTrackLine(QStringView ALine, TTrackLineValues& AValues, bool& AHasSimTimes);
