// The simulator link and the live traffic as far as the main window has
// them yet: the simulator library loaded at creation and the switches.
#include "UMainLiveData.h"

#include "FMain.h"

#include "foundation/UConfig.h"
#include "foundation/ULogger.h"
#include "livedata/USimConnect.h"
#include "dialogs/FSimConnectConnect.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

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
    FShowPlan = FContext.Command(QStringLiteral("CmdShowFlightPlan"))->isChecked();
    FShowTour = FContext.Command(QStringLiteral("CmdShowTour"))->isChecked();
    FShowNetworkData = true;
    FFollowAircraft = Config->ReadBool(QStringLiteral("Global"), QStringLiteral("TrackFollowAircraft"), false, true);
}

void TMainLiveData::InitializeSimConnect()
{
    const QString name = Config->ReadString(QStringLiteral("Global"), QStringLiteral("SimConnectDLL"),
                                            QString::fromLatin1(SimConnectLibraryName), false);
    Log(QStringLiteral("Initializing SimConnect library \"") + name + QStringLiteral("\"."));
    if (LoadSimConnectFrom(SimConnectLibraryFile(name)))
    {
        Log(QStringLiteral("SimConnect DLL: \"") + SimConnectModuleName + QStringLiteral("\"."));
        Log(QStringLiteral("SimConnect initialized successfully."));
        return;
    }
    if (QAction* connect = FContext.Form.findChild<QAction*>(QStringLiteral("CmdConnectToFSX")))
        connect->setEnabled(false);
    Log(QStringLiteral("WARNING: Failed to initialize SimConnect."));
}

void TMainLiveData::CreateSimConnectCommands()
{
    QMenu* track = FContext.Menu(QStringLiteral("Track"));
    QAction* action = track->addAction(QStringLiteral("Connect to SimConnect..."));
    action->setObjectName(QStringLiteral("CmdConnectToSimConnect"));
    action->setStatusTip(QStringLiteral("Choose the simulator to connect to: on this computer or on another one"));
    QObject::connect(action, &QAction::triggered, &FContext.Form, [this] { CmdConnectToSimConnectExecute(); });
    FContext.AddToTable(action);
}

void TMainLiveData::CmdConnectToSimConnectExecute()
{
    TSimConnectSettings settings = ReadSimConnectSettings(*Config);
    if (!TFormSimConnectConnect::Execute(FContext.Parent(), settings))
        return;
    WriteSimConnectSettings(*Config, settings);
    // A simulator on another computer is reached through SimConnect.cfg.
    if (settings.Mode == 1)
    {
        try
        {
            WriteSimConnectCfg(FContext.ConfigFolder(), settings);
        }
        catch (const std::exception& e)
        {
            FContext.MessageBox(QMessageBox::Critical, QString::fromUtf8(e.what()));
        }
    }
}
