#pragma once
// Thin stand-ins for services that other parts of the program are building
// now. Each one is the smallest form that lets the main window and the data
// module run; each is replaced, call for call, by the real service when it
// lands, and then removed from here.
//
//   StandInFormatTrackLine / StandInParseTrackLine  the flight-track line codec (livedata)
//   StandInTranslateMetar                           the METAR parser and page (livedata)
//   IStandInEditedWindow                            the base dialog's pending edits (components)
//   StandInShowNotImplemented                       windows not built yet (dialogs)
//   StandInProgressWindow                           the progress window (dialogs)
#include "foundation/UProgressIntf.h"

#include <QString>
#include <array>
#include <memory>

class QWidget;

// The fourteen values of a track line, separated by ",", in the invariant
// number format.
QString StandInFormatTrackLine(const std::array<double, 14>& AValues);
// False for an empty line, a "#" line, fewer than 12 fields or a bad number
// among the first 12; a missing or bad 13th or 14th value gives -1.
bool StandInParseTrackLine(const QString& ALine, std::array<double, 14>& AValues, bool& ASimTimes);

// The METAR text as a minimal page.
QString StandInTranslateMetar(const QString& AMetar);

// What the close query asks of a property window with pending edits.
class IStandInEditedWindow
{
public:
    virtual ~IStandInEditedWindow() = default;
    virtual bool Edited() const = 0;
    // True when the edits were applied.
    virtual bool ApplyEdits() = 0;
};

// Tells the user that the window ACaption is not available in this version.
void StandInShowNotImplemented(QWidget* AParent, const QString& ACaption);

// A progress indicator that shows nothing.
std::shared_ptr<IProgressIndicator> StandInProgressWindow(QWidget* AOwner);
