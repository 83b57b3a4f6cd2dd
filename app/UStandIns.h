#pragma once
// Thin stand-ins for services that other parts of the program are building
// now. Each one is the smallest form that lets the main window and the data
// module run; each is replaced, call for call, by the real service when it
// lands, and then removed from here.
//
//   StandInPrintFlightPlan                          the flight-plan printout
//   StandInWindow                                   secondary windows (dialogs)
//   StandInShowAreaList                             TFormAreaList.ShowAreaList (dialogs)
//   StandInAreaListFillsChanged                     TFormAreaList.FillsChanged (dialogs)
//   StandInAreaListChooseColor                      TFormAreaList.ChooseColor (dialogs)
//   StandInShowFeatureProperties                    the feature properties window (dialogs)
//   StandInEditMapData                              TFormMapData.Edit (dialogs)
#include "foundation/UColor.h"
#include "foundation/CorDOM.h"

#include <QString>

#include <memory>

class QWidget;
class TMapDataSets;
struct TFeatureProperties;

// The printout of a flight plan: tells that it is not built yet.
void StandInPrintFlightPlan(const INodePtr& APlan, QWidget* AOwner);

// A secondary window that is not built yet: tells so.
void StandInWindow(const QString& AWindow);

// The area list of a level ("List of " and its title): says that the window
// is not there yet.
void StandInShowAreaList(QWidget* AOwner, const QString& ATitle);

// The open area lists of the key show their fills again; there are none.
void StandInAreaListFillsChanged(const QString& AKey);

// The colour dialog of the area list: the component library's colour
// picker titled "Color", without transparency, starting from AColor; true,
// with AColor replaced, when the user chose a colour.
bool StandInAreaListChooseColor(QWidget* AOwner, TColor& AColor);

// The properties window of a feature ("Properties - " and its name): says
// that the window is not there yet.
void StandInShowFeatureProperties(QWidget* AOwner, const TFeatureProperties& AProps);

// The editor of the coastline data sets ("Map Data"): says that the window is
// not there yet and changes nothing (false, as Cancel).
bool StandInEditMapData(QWidget* AOwner, TMapDataSets& ASets);
