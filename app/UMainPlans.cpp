/*
 * Carries out the flight-plan commands of the main window: menu actions and window messages lead
 * to the same methods, which work on Data->FFlightPlan, the active plan. Opening a file, importing
 * text and the update messages pass through RefreshPlan, which computes the legs, centres the map
 * and decides which plan the editor shows. FEditorActivePlan holds, without owning it, the active
 * plan last given to the editor, so a refresh can tell an editor that follows the active plan from
 * one holding a tour leg. Files and texts are read into a separate node first, and the active plan
 * is replaced only when that succeeds.
 */
#include "UMainPlans.h"

#include "FMain.h"

#include "dialogs/FFlightPlanList.h"
#include "dialogs/FFlightPlanNew.h"
#include "dialogs/FGoto.h"
#include "dialogs/FImportPlanText.h"
#include "dialogs/MMain.h"
#include "dialogs/UFileDialogs.h"
#include "foundation/CorXML.h"
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace {

const QString Global = QStringLiteral("Global");
const QString FolderHalvexPlans = QStringLiteral("FolderHalvexPlans");
const QString FolderFlightSimPlans = QStringLiteral("FolderFlightSimPlans");

// The order matters: filter indexes count from 1 here, and the code tests for 2 to mean the
// simulator format. Saving offers the first two entries only.
const QStringList OpenFilters = {QStringLiteral("Halvex flight plan (*.fplx)"), QStringLiteral("FSX flight plan (*.pln)"),
                                 QStringLiteral("All files (*)")};

// A static inside the function is built on first use, so a setter may run before this file's
// globals exist. It is shared by all TMainPlans objects; while it is empty the real dialog is
// shown.
TMainPlans::TPlanFileDialogFunc& PlanFileDialogFunc()
{
    static TMainPlans::TPlanFileDialogFunc func;
    return func;
}

TMainPlans::TPrinterSetupFunc& PrinterSetupFunc()
{
    static TMainPlans::TPrinterSetupFunc func;
    return func;
}

} // namespace

TMainPlans::TMainPlans(TMainContext& AContext) : FContext(AContext) {}

// Passing an empty function brings the real dialog back.
void TMainPlans::SetPlanFileDialogFunc(TPlanFileDialogFunc AFunc)
{
    PlanFileDialogFunc() = std::move(AFunc);
}

void TMainPlans::SetPrinterSetupFunc(TPrinterSetupFunc AFunc)
{
    PrinterSetupFunc() = std::move(AFunc);
}

// Does nothing without data or a plan. With no AOwner the dialog belongs to the main window's
// parent widget, and a cancelled setup, real or replaced, ends the call without a message.
void TMainPlans::PrintFlightPlan(const INodePtr& APlan, QWidget* AOwner)
{
    if (!Data || !APlan)
        return;
    QPrinter printer;
    QWidget* owner = AOwner ? AOwner : FContext.Parent();
    if (PrinterSetupFunc()) {
        if (!PrinterSetupFunc()(printer, owner))
            return;
    } else {
        QPrintDialog dialog(&printer, owner);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    try {
        Data->PrintFlightPlan(APlan, &printer);
    } catch (const std::exception& e) {
        ErrorBox(QStringLiteral("The flight plan could not be printed:\n") + ExceptionMessage(e));
    }
}

// Each call below makes one action, named for lookup, and the order of the calls is the order of
// the menu. The handlers capture this object, so it has to live as long as the actions can be
// triggered.
void TMainPlans::CreatePlanCommands()
{
    QMenu* plans = FContext.Menu(QStringLiteral("Plans"));
    const auto command = [this, plans](const char* AName, const QString& ACaption, std::function<void()> AHandler,
                                       bool AInMenu = true) {
        auto* action = new QAction(ACaption, &FContext.Form);
        action->setObjectName(QLatin1String(AName));
        // The form is the context object, so Qt drops the connection when the form is destroyed.
        QObject::connect(action, &QAction::triggered, &FContext.Form, [AHandler] { AHandler(); });
        if (AInMenu)
            plans->addAction(action);
        FContext.AddToTable(action);
        return action;
    };
    command("CmdPlanModify", QStringLiteral("Plan &Details..."), [this] { CmdPlanModifyExecute(); });
    plans->addSeparator();
    command("CmdPlanNew", QStringLiteral("&New Plan..."), [this] { CmdPlanNewExecute(); });
    // The filter index and the folder key belong together: 1 goes with the program's own plans, 2
    // with the simulator's.
    command("CmdPlanOpen", QStringLiteral("&Open Plan..."), [this] { OpenPlanFile(1, FolderHalvexPlans); });
    command("CmdFSPlanOpen", QStringLiteral("Open Flight Simulator Plan..."),
            [this] { OpenPlanFile(2, FolderFlightSimPlans); });
    command("CmdPlanImportText", QStringLiteral("&Import Plan Text..."), [this] { ImportPlanText(nullptr); });
    command("CmdPlanSave", QStringLiteral("&Save Plan As..."), [this] { SavePlanAs(1, FolderHalvexPlans); });
    command("CmdPlanSaveFlightSim", QStringLiteral("Save as Flight Simulator Plan..."),
            [this] { SavePlanAs(2, FolderFlightSimPlans); });
    command("CmdPlanClear", QStringLiteral("&Clear Plan"), [this] { CmdPlanClearExecute(); });
    plans->addSeparator();
    command("CmdPlanTour", QStringLiteral("Tour Management..."), [this] { ShowTourWindow(); });
    // The false keeps this action out of the Plans menu; it is only put in the action table.
    QAction* atCenter = command("CmdPlanNewWaypointAtCenter", QStringLiteral("New Waypoint at Map-Center"),
                                [this] { CmdPlanNewWaypointAtCenterExecute(); }, false);
    atCenter->setToolTip(QStringLiteral("Create a new waypoint at current map center"));
    atCenter->setStatusTip(atCenter->toolTip());
}

// The active plan is noted before it is shown, so that a later RefreshPlan sees the editor as
// following it, even if it happens to be a tour leg too.
void TMainPlans::ShowPlanEditor()
{
    const INodePtr plan = Data ? Data->FFlightPlan : nullptr;
    FEditorActivePlan = plan;
    TFormFlightPlanNew::ShowPlan(&FContext.Form, plan);
}

// Compares the nodes themselves, not their contents: a copy of a leg does not count as one.
bool TMainPlans::IsTourLeg(const INodePtr& APlan) const
{
    if (!Data || !Data->FTour || !APlan)
        return false;
    const INodeCollectionPtr legs = Data->FTour->GetNodeList();
    for (int i = 0; i < legs->GetCount(); ++i)
        if (legs->GetItem(i) == APlan)
            return true;
    return false;
}

// Makes a plan only when there is none; an existing plan is opened as it is, unlike in
// CmdPlanNewExecute, which replaces it.
void TMainPlans::CmdPlanModifyExecute()
{
    if (Data && !Data->FFlightPlan)
        Data->NewFlightPlan();
    ShowPlanEditor();
}

void TMainPlans::CmdPlanNewExecute()
{
    if (Data)
        Data->NewFlightPlan();
    ShowPlanEditor();
}

// Updates an editor that is already there but does not open one. The map is asked to repaint here
// without being centred anew.
void TMainPlans::CmdPlanClearExecute()
{
    if (!Data)
        return;
    Data->NewFlightPlan();
    if (TFormFlightPlanNew* editor = TFormFlightPlanNew::Instance()) {
        FEditorActivePlan = Data->FFlightPlan;
        editor->SetPlan(Data->FFlightPlan, false);
    }
    if (FContext.Map)
        FContext.Map->update();
}

void TMainPlans::CmdPlanNewWaypointAtCenterExecute()
{
    if (!Data || !FContext.Map)
        return;
    TLatLon center = FContext.Map->MapCenter();
    const int zoom = FContext.Map->Zoom();
    // The grid gets coarser as the map zooms out: a quarter degree both ways from zoom 20, one
    // degree from 14 to 19, and below that 1 degree of latitude by 5 of longitude.
    const TLatLon step = zoom >= 20 ? MakeLatLon(0.25, 0.25) : zoom >= 14 ? MakeLatLon(1, 1) : MakeLatLon(1, 5);
    RoundLatLon(center, step);
    // A waypoint needs a plan: an empty one is made first, as Plan Details does.
    if (!Data->FFlightPlan)
        Data->NewFlightPlan();
    const INodePtr point = Data->FFlightPlan->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement);
    // The flag is true only for the quarter-degree step; the other two steps, 1 by 1 and 1 by 5,
    // give false.
    point->SetAttr(u"ID", LatLonToDM(center, step.Latitude < 1 || step.Longitude < 1));
    point->SetAttr(u"Lat", RegionalNumberText(center.Latitude));
    point->SetAttr(u"Lon", RegionalNumberText(center.Longitude));
    point->SetAttr(u"Type", QStringLiteral("User"));
    // Has to be sent, not posted: the refresh it causes centres the map on the first waypoint, and
    // must be over before the centre is set below.
    SendMessage(&FContext.Form, UM_PLANUPDATED, 0, 0);
    // The view ends on the new point rather than on the first waypoint.
    if (FContext.Map)
        FContext.Map->SetMapCenter(center);
}

void TMainPlans::ErrorBox(const QString& AText)
{
    FContext.MessageBox(QMessageBox::Critical, AText);
}

// AFilterIndex counts from 1, and so does the index returned. An empty FileName means that the
// user cancelled. A replacement dialog's answer is passed on unchecked, so it must keep to both
// rules.
TMainPlans::TPlanFileChoice TMainPlans::AskPlanFile(bool ASave, int AFilterIndex, const QString& AFolder,
                                                    const QString& AProposed)
{
    const QString folder = DialogStartFolder(AFolder);
    if (PlanFileDialogFunc())
        return PlanFileDialogFunc()(FContext.Parent(), ASave, AFilterIndex, folder, AProposed);
    QFileDialog dialog(FContext.Parent(), ASave ? QStringLiteral("Save Flight Plan") : QStringLiteral("Open Flight Plan"),
                       folder);
    const QStringList filters = ASave ? OpenFilters.mid(0, 2) : OpenFilters;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(AFilterIndex - 1));
    if (ASave) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A name typed without an extension gets the one of the filter
        // chosen: a simulator plan saved as ".fplx" would be hidden by the
        // ".pln" filter of the open dialog.
        const auto suffixOfFilter = [&dialog, filters](const QString& AFilter) {
            dialog.setDefaultSuffix(filters.indexOf(AFilter) == 1 ? QStringLiteral("pln") : QStringLiteral("fplx"));
        };
        // The signal below comes only when the user picks another filter, so the suffix for the
        // filter selected at the start is set by this direct call.
        suffixOfFilter(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixOfFilter);
        dialog.selectFile(AProposed);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("pln"));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // A filter not found in the list gives -1 + 1 = 0, which callers treat like any index other
    // than 2.
    return {dialog.selectedFiles().constFirst(), int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

// Returns the plan, or null after telling the user why. The root element decides more than the
// filter does: a "SimBase.Document" opened with filter 1 or 3 still goes to the simulator reader,
// while filter 2 sends any root there.
INodePtr TMainPlans::ReadPlanFile(const QString& AFileName, int AFilterIndex)
{
    INodePtr root;
    try {
        root = LoadPlanFile(AFileName);
    } catch (const std::exception& e) {
        ErrorBox(QStringLiteral("The flight plan could not be read from \"") + AFileName + QStringLiteral("\":\n") +
                 ExceptionMessage(e));
        return nullptr;
    }
    // Only a "FlightPlan" element is a plan of the program's own; a simulator
    // document is read as one whichever filter was left selected. A file of
    // declarations alone gives its last declaration, which is neither, even
    // when it is named so ("<?FlightPlan ...>").
    const QString rootName = root && root->GetNodeType() == ntElement ? root->GetNodeName() : QString();
    if (AFilterIndex != 2 && rootName == u"FlightPlan") {
        PlanPositionsFromFile(root);
        return root;
    }
    if (rootName == u"SimBase.Document" || AFilterIndex == 2) {
        if (const INodePtr plan = ReadFSXFlightPlan(root))
            return plan;
        ErrorBox(u'"' + AFileName + QStringLiteral("\" is not a flight simulator plan with waypoints."));
        return nullptr;
    }
    ErrorBox(u'"' + AFileName + QStringLiteral("\" is not a flight plan."));
    return nullptr;
}

void TMainPlans::OpenPlanFile(int AFilterIndex, const QString& AFolderKey)
{
    if (!Data)
        return;
    const TPlanFileChoice choice =
        AskPlanFile(false, AFilterIndex, Config ? Config->ReadString(Global, AFolderKey, QString(), true) : QString(),
                    QString());
    if (choice.FileName.isEmpty())
        return;
    const INodePtr plan = ReadPlanFile(choice.FileName, choice.FilterIndex);
    if (!plan)
        return;
    // Reached only with a plan that was read, so a cancelled dialog or an unreadable file leaves
    // the active plan in place.
    Data->FFlightPlan = plan;
    // The folder is stored by the filter chosen in the dialog, not by AFolderKey: starting at
    // filter 1 and switching to 2 updates the simulator folder. "All files" counts as the
    // program's own.
    if (Config)
        Config->WriteString(Global, choice.FilterIndex == 2 ? FolderFlightSimPlans : FolderHalvexPlans,
                            FileFolderWithSlash(choice.FileName));
    // The refresh comes first so that the legs are computed when the editor opens. It may leave a
    // tour leg in the editor; ShowPlanEditor then puts the opened plan there.
    RefreshPlan(false);
    ShowPlanEditor();
}

void TMainPlans::SavePlanAs(int AFilterIndex, const QString& AFolderKey)
{
    if (!Data || !Data->FFlightPlan)
        return;
    const TPlanFileChoice choice =
        AskPlanFile(true, AFilterIndex, Config ? Config->ReadString(Global, AFolderKey, QString(), true) : QString(),
                    Data->FlightPlanFromTo());
    if (choice.FileName.isEmpty())
        return;
    // Declared outside the try so that the error message can name the file, including an added
    // extension.
    QString file = choice.FileName;
    try {
        // The filter chosen decides the format, whatever extension the name has.
        if (choice.FilterIndex == 2) {
            const INodePtr doc = ExportToFSXFlightPlan(Data->FFlightPlan);
            if (!doc) {
                ErrorBox(QStringLiteral("A flight plan without waypoints cannot be saved as a flight simulator plan."));
                return;
            }
            if (QFileInfo(file).suffix().isEmpty())
                file += QStringLiteral(".pln");
            // The whole content is built before the file is written, so a failure while building
            // it leaves an existing file untouched.
            const QByteArray bytes = FSXFlightPlanFileBytes(doc);
            SaveFileBytes(file, bytes);
        } else
            SavePlanFile(Data->FFlightPlan, file);
    } catch (const std::exception& e) {
        ErrorBox(QStringLiteral("The flight plan could not be saved to \"") + file + QStringLiteral("\":\n") +
                 ExceptionMessage(e));
        return;
    }
    if (Config)
        Config->WriteString(Global, AFolderKey, FileFolderWithSlash(file));
}

// Only replaces the active plan; legs, map and editor are not refreshed here, which is left to the
// caller. On false the active plan is unchanged.
bool TMainPlans::ImportFSXFlightPlan(const INodePtr& AFSXNode)
{
    const INodePtr plan = ReadFSXFlightPlan(AFSXNode);
    if (!plan || !Data)
        return false;
    Data->FFlightPlan = plan;
    return true;
}

void TMainPlans::ShowTourWindow()
{
    TFormFlightPlanList::CreateAndShow(&FContext.Form);
}

void TMainPlans::TourInsertPlan()
{
    if (!Data || !Data->FFlightPlan || !Data->FTour)
        return;
    const QString key = Data->FlightPlanFromTo();
    if (key.isEmpty()) {
        ErrorBox(QStringLiteral("This flight-plan has no origin or destination\r\nPlease, insert some waypoints first"));
        return;
    }
    // This reference keeps the node alive when the leg deleted below is the active plan itself.
    const INodePtr plan = Data->FFlightPlan;
    plan->SetAttr(u"FromTo", key);
    const INodeCollectionPtr legs = Data->FTour->GetNodeList();
    int index = -1;
    // Stops at the first leg with the same key, ignoring case; later legs with that key are not
    // considered.
    for (int i = 0; i < legs->GetCount() && index < 0; ++i)
        if (legs->GetItem(i)->GetAttr(u"FromTo").compare(key, Qt::CaseInsensitive) == 0)
            index = i;
    // The active plan's own node becomes the leg, not a copy, so later edits of the plan show in
    // the tour, and IsTourLeg is true for it.
    if (index < 0)
        legs->Add(plan);
    else {
        const QMessageBox::StandardButton answer = FContext.MessageBox(
            QMessageBox::Question,
            QStringLiteral("It appears that the flight-plan \"") + key +
                QStringLiteral("\" is already present in the current Tour. \r\n"
                               "Do you want to replace it with the current plan?\r\n"
                               "[Yes] to replace; [No] to add as new leg; [Cancel] to abort."),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes) {
            // Deleting and inserting at the same index keeps the leg's place: with a match at 1 of
            // four legs, leg 2 moves to 1 and then back to 2 when the plan goes in.
            legs->Delete(index);
            // A copy is added because the leg that matched may be this very node, which would then
            // stand in the list twice.
            legs->Insert(index, plan);
        } else if (answer == QMessageBox::No)
            legs->Add(plan->Clone(true));
    }
    PostMessage(&FContext.Form, UM_PLANUPDATED, 0, 0);
    if (TFormFlightPlanList* list = TFormFlightPlanList::Instance())
        list->UpdateGUI();
}

void TMainPlans::ImportPlanText(QWidget* AOwner)
{
    // The lines are taken out of the dialog's block so that the dialog is destroyed before an
    // error box or the editor opens.
    QStringList lines;
    {
        TFormImportPlanText dialog(AOwner ? AOwner : &FContext.Form);
        if (dialog.exec() != QDialog::Accepted)
            return;
        lines = dialog.Lines();
    }
    // A text in which no waypoint was read says so, also when another plan
    // stays active.
    if (!PlanFromText(lines)) {
        ErrorBox(QStringLiteral("The text of the flight plan is invalid."));
        return;
    }
    ShowPlanEditor();
}

// The text is parsed into a plan of its own, which becomes the active one only if it holds at
// least one waypoint. False leaves the active plan, map and editor alone.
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

// Legs are computed before the map and the editor are updated, since both show the plan. The map
// is centred on the first waypoint; with no plan or an empty one it is only repainted.
void TMainPlans::RefreshPlan(bool AForceUpdate)
{
    const INodePtr plan = Data ? Data->FFlightPlan : nullptr;
    ComputePlanLegs(plan);
    if (FContext.Map) {
        if (plan && plan->GetNodeList()->GetCount() > 0)
            FContext.Map->SetCenter(ReadNodeLatLon(plan->GetNodeList()->GetItem(0)));
        FContext.Map->update();
    }
    TFormFlightPlanNew* editor = TFormFlightPlanNew::Instance();
    if (!editor)
        return;
    // A tour leg that the tour window opened in the editor stays there, with
    // its own legs computed; an editor that showed the active plan follows
    // it, also when another plan became the active one.
    const INodePtr shown = editor->Plan();
    // Suppose leg B is open while plan A is active: B stays. If the editor showed A, itself a leg,
    // and C becomes active, A still equals FEditorActivePlan, so the editor moves on to C. The
    // note must therefore be renewed only after this test.
    if (shown && shown != plan && shown != FEditorActivePlan.lock() && IsTourLeg(shown)) {
        ComputePlanLegs(shown);
        editor->SetPlan(shown, AForceUpdate);
        return;
    }
    FEditorActivePlan = plan;
    editor->SetPlan(plan, AForceUpdate);
}

// The one caller that passes true on to the editor's SetPlan. ShowPlanEditor afterwards brings up
// the active plan even where the refresh kept a tour leg.
void TMainPlans::PlanExternallyChanged()
{
    RefreshPlan(true);
    ShowPlanEditor();
}

// True means the message was dealt with; false leaves it to others. AResult is set to 0 in both
// cases.
bool TMainPlans::HandleMessage(unsigned Msg, WPARAM wParam, LPARAM, LRESULT& AResult)
{
    AResult = 0;
    switch (Msg) {
    case UM_PLANUPDATED:
        RefreshPlan(false);
        return true;
    case UM_PLANSAVEAS:
        // A wParam other than 0 asks for the simulator format.
        if (wParam != 0)
            SavePlanAs(2, FolderFlightSimPlans);
        else
            SavePlanAs(1, FolderHalvexPlans);
        return true;
    case UM_PLANOPEN:
        OpenPlanFile(1, FolderHalvexPlans);
        return true;
    case UM_PLANNEW:
        CmdPlanNewExecute();
        return true;
    case UM_PLANIMPORT:
        // wParam: the asking window of this process, or 0 for the main window.
        ImportPlanText(reinterpret_cast<QWidget*>(wParam));
        return true;
    case UM_PLANEXTERNALLYCHANGED:
        PlanExternallyChanged();
        return true;
    case UM_TOUROPEN:
        ShowTourWindow();
        return true;
    case UM_TOURINSERTPLAN:
        TourInsertPlan();
        return true;
    // Only the drawing changes, so a repaint is enough and no legs are computed.
    case UM_SHOWPLANCIRCLES:
        if (FContext.Map)
            FContext.Map->update();
        return true;
    case UM_NEWWAYPOINTATCENTER:
        CmdPlanNewWaypointAtCenterExecute();
        return true;
    default:
        return false;
    }
}
