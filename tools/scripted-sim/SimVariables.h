#pragma once
// The simulation variables a scripted simulator serves: a variable's value
// at a moment of the script, in the unit its client asked for.
#include "SimScript.h"

#include <QDateTime>
#include <QString>

struct TSimMoment
{
    const TSimScript* Script = nullptr;
    TSimState State;
    QDateTime Zulu; // the simulator's UTC time
};

// The value of a variable (names and units compared ignoring case) as the
// line protocol sends it: a number in invariant text, or a text for text
// types. A variable the simulator does not know is 0 (or an empty text).
QString SimVariableValue(const TSimMoment& AMoment, const QString& AName, const QString& AUnit, bool AText);
