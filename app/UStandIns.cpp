#include "UStandIns.h"

std::shared_ptr<IProgressIndicator> StandInProgressWindow(QWidget*)
{
    return std::make_shared<TNullProgress>();
}
