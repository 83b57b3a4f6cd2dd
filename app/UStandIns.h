#pragma once
// Thin stand-ins for services that other parts of the program are building
// now. Each one is the smallest form that lets the main window and the data
// module run; each is replaced, call for call, by the real service when it
// lands, and then removed from here.
//
//   StandInMapContextClick                          the commands of the map's context menu
//   StandInPrintFlightPlan                          the flight-plan printout
#include "foundation/CorDOM.h"

#include <QString>

#include <memory>

class QWidget;

// The command of a context item of the map: tells that it is not built yet.
void StandInMapContextClick(const QString& AItem);

// The printout of a flight plan: tells that it is not built yet.
void StandInPrintFlightPlan(const INodePtr& APlan, QWidget* AOwner);
