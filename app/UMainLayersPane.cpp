// The main window's share of the Layers pane.
#include "UMainLayersPane.h"

#include "FLayers.h"
#include "FLayersHost.h"
#include "FMain.h"

#include "mapdata/ULayers.h"

#include <QAction>

// Ties the View > Layers command, the start-up and the registry's change hooks to the one Layers
// pane. Showing and restoring go through TFormLayers; FollowPane then copies the pane's state to
// the command's check and listens for later changes. The hooks are installed for as long as this
// object lives.
TMainLayersPane::TMainLayersPane(TMainContext& AContext) : FContext(AContext)
{
    SetLayersChangeHooks({[]() { TFormLayers::BeginLayersChange(); }, []() { TFormLayers::EndLayersChange(); }});
}

TMainLayersPane::~TMainLayersPane()
{
    // The hooks go first, so that no layer change can reach the pane freed on the next line.
    SetLayersChangeHooks({});
    delete TLayersPaneHost::Current();
}

void TMainLayersPane::CreateLayersPaneCommands()
{
    QAction* action = FContext.Command(QStringLiteral("CmdViewLayers"));
    if (!action)
        return;
    action->setCheckable(true);
    // Connected to triggered, not toggled: the setChecked calls in FollowPane must not come back
    // here and show or hide the pane again.
    QObject::connect(action, &QAction::triggered, &FContext.Form, [this](bool AChecked) { ShowPane(AChecked); });
}

void TMainLayersPane::RestorePane()
{
    TFormLayers::RestorePane(&FContext.Form, FContext.Registry);
    FollowPane();
}

void TMainLayersPane::StartupSettled()
{
    if (TLayersPaneHost* host = TLayersPaneHost::Current(); host && host->Shown() && !host->Floating())
        host->ApplyDockedWidth();
}

void TMainLayersPane::ShowPane(bool AShow)
{
    TFormLayers::ShowPane(&FContext.Form, FContext.Registry, AShow);
    FollowPane();
}

bool TMainLayersPane::PaneShown() const
{
    return TFormLayers::PaneShown();
}

void TMainLayersPane::FollowPane()
{
    QAction* action = FContext.Command(QStringLiteral("CmdViewLayers"));
    if (action)
        action->setChecked(PaneShown());
    // The mark is kept on the host itself, so repeated calls connect once, while a newly made host
    // has no mark and is connected again.
    TLayersPaneHost* host = TLayersPaneHost::Current();
    if (!host || host->property("FollowedByView").toBool())
        return;
    // The pane's own close button, a collapse and the window manager hide it too.
    host->setProperty("FollowedByView", true);
    QObject::connect(host, &TLayersPaneHost::ShownChanged, &FContext.Form, [this](bool AShown) {
        if (QAction* view = FContext.Command(QStringLiteral("CmdViewLayers")))
            view->setChecked(AShown);
    });
}
