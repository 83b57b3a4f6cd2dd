#include "UMainPlans.h"

#include "FMain.h"

#include "dialogs/FFlightPlanList.h"
#include "dialogs/FFlightPlanNew.h"
#include "dialogs/FImportPlanText.h"
#include "dialogs/MMain.h"

#include <QAction>
#include <QMenu>

TMainPlans::TMainPlans(TMainContext& AContext) : FContext(AContext) {}

void TMainPlans::CreatePlanCommands()
{
    QMenu* plans = FContext.Menu(QStringLiteral("Plans"));
    auto* modify = new QAction(QStringLiteral("Plan &Details..."), &FContext.Form);
    modify->setObjectName(QStringLiteral("CmdPlanModify"));
    QObject::connect(modify, &QAction::triggered, &FContext.Form, [this] { CmdPlanModifyExecute(); });
    plans->addAction(modify);
    FContext.AddToTable(modify);
}

void TMainPlans::ShowPlanEditor()
{
    TFormFlightPlanNew::ShowPlan(&FContext.Form, Data ? Data->FFlightPlan : nullptr);
}

void TMainPlans::CmdPlanModifyExecute()
{
    if (Data && !Data->FFlightPlan)
        Data->NewFlightPlan();
    ShowPlanEditor();
}

void TMainPlans::ShowTourWindow()
{
    TFormFlightPlanList::CreateAndShow(&FContext.Form);
}

void TMainPlans::ImportPlanText(QWidget* AOwner)
{
    QStringList lines;
    {
        TFormImportPlanText dialog(AOwner ? AOwner : &FContext.Form);
        if (dialog.exec() != QDialog::Accepted)
            return;
        lines = dialog.Lines();
    }
    PlanFromText(lines);
    if (Data && Data->FFlightPlan) {
        RefreshPlan(false);
        ShowPlanEditor();
    } else
        FContext.MessageBox(QMessageBox::Critical, QStringLiteral("The text of the flight plan is invalid."));
}

bool TMainPlans::PlanFromText(const QStringList& ALines)
{
    const INodePtr plan = NewNode(QStringLiteral("FlightPlan"), ntElement);
    ParsePlanText(ALines, plan);
    if (!Data || plan->GetNodeList()->GetCount() == 0)
        return false;
    Data->FFlightPlan = plan;
    RefreshPlan(false);
    return true;
}

void TMainPlans::RefreshPlan(bool AForceUpdate)
{
    if (FContext.Map)
        FContext.Map->update();
    if (TFormFlightPlanNew* editor = TFormFlightPlanNew::Instance())
        editor->SetPlan(Data ? Data->FFlightPlan : nullptr, AForceUpdate);
}

bool TMainPlans::HandleMessage(unsigned Msg, WPARAM wParam, LPARAM, LRESULT& AResult)
{
    AResult = 0;
    switch (Msg) {
    case UM_TOUROPEN:
        ShowTourWindow();
        return true;
    case UM_PLANIMPORT:
        // wParam: the asking window of this process, or 0 for the main window.
        ImportPlanText(reinterpret_cast<QWidget*>(wParam));
        return true;
    default:
        return false;
    }
}
