#pragma once
// Thin stand-ins for services that other parts of the program are building
// now. Each one is the smallest form that lets the main window and the data
// module run; each is replaced, call for call, by the real service when it
// lands, and then removed from here.
//
//   StandInProgressWindow                           the progress window (dialogs)
#include "foundation/UProgressIntf.h"

#include <memory>

class QWidget;

// A progress indicator that shows nothing.
std::shared_ptr<IProgressIndicator> StandInProgressWindow(QWidget* AOwner);
