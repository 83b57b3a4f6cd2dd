#pragma once
// Thin stand-ins for services that other parts of the program are building
// now. Each one is the smallest form that lets the main window and the data
// module run; each is replaced, call for call, by the real service when it
// lands, and then removed from here.
//
//   IStandInEditedWindow                            the base dialog's pending edits (components)
//   StandInProgressWindow                           the progress window (dialogs)
#include "foundation/UProgressIntf.h"

#include <memory>

class QWidget;

// What the close query asks of a property window with pending edits.
class IStandInEditedWindow
{
public:
    virtual ~IStandInEditedWindow() = default;
    virtual bool Edited() const = 0;
    // True when the edits were applied.
    virtual bool ApplyEdits() = 0;
};

// A progress indicator that shows nothing.
std::shared_ptr<IProgressIndicator> StandInProgressWindow(QWidget* AOwner);
