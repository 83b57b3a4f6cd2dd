// The live traffic as far as the main window has it yet: the switches.
#include "UMainLiveData.h"

#include "FMain.h"

#include "foundation/UConfig.h"
#include "foundation/ULogger.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

// Makes a one-second timer owned by the main form, without starting it, and fills the live-traffic
// switches from two commands' checks and the configuration.
TMainLiveData::TMainLiveData(TMainContext& AContext) : FContext(AContext)
{
    FAdsbTimer = new QTimer(&FContext.Form);
    FAdsbTimer->setInterval(1000);
}

void TMainLiveData::StopTimers()
{
    FAdsbTimer->stop();
}

void TMainLiveData::ReadSettings()
{
    // Both commands must be in the table by now, as their actions are used without a null check.
    FShowPlan = FContext.Command(QStringLiteral("CmdShowFlightPlan"))->isChecked();
    FShowTour = FContext.Command(QStringLiteral("CmdShowTour"))->isChecked();
    FShowNetworkData = true;
    FFollowAircraft = Config->ReadBool(QStringLiteral("Global"), QStringLiteral("TrackFollowAircraft"), false, true);
}
