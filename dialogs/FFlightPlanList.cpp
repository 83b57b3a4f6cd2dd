/*
 * Edits a tour, a node whose children are flight plans, and moves tours and single plans between
 * memory and file. Positions are regional number texts in memory and point-decimal texts in a
 * file: loading converts in place, saving converts a clone. The grid holds no rows; Cell reads
 * Data->FTour on demand, so a changed tour needs UpdateGUI. Commands that load, clear, delete or
 * activate also call Announce for the main window. The active plan can be the very node of a leg,
 * so changes to one show in the other.
 */
#include "FFlightPlanList.h"

#include "FFlightPlanNew.h"
#include "FGoto.h"
#include "MMain.h"
#include "UFileDialogs.h"
#include "UMainWindowServices.h"
#include "UVPATourParser.h"

#include "components/VGrids.h"
#include "foundation/CorXML.h"
#include "foundation/UConfig.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "platform/UMessages.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The window deletes itself when closed, which makes this pointer null; the next CreateAndShow
// then builds a new one.
QPointer<TFormFlightPlanList>& TheInstance()
{
    static QPointer<TFormFlightPlanList> instance;
    return instance;
}

// CmdOpenTourExecute recognises the text format by the words "Text Tour" at the start of the
// chosen entry. Rewording that entry means changing the test there as well.
const QString TourFilter = QStringLiteral("Halvex Tour files (*.tourx);;Text Tour (VPA Website) (*.txt);;All files (*)");

// A file's number: a decimal point, or a decimal comma.
bool ReadFileNumber(const QString& AText, double& AValue)
{
    // The text is tried as it stands, then with its commas turned into points: "47,5" fails first
    // and is then read as 47.5. AValue counts only when the result is true.
    const QString text = AText.trimmed();
    return TryStrToFloatInv(text, AValue) || TryStrToFloatInv(QString(text).replace(u',', u'.'), AValue);
}

// Lat and Lon of every waypoint of the plan rewritten by AConvert.
void ConvertPlanPositions(const INodePtr& APlan, const std::function<QString(const QString&)>& AConvert)
{
    const INodeCollectionPtr points = APlan->GetNodeList();
    for (int j = 0; j < points->GetCount(); ++j) {
        const INodePtr point = points->GetItem(j);
        // Children that are not elements, such as comments between the waypoints, carry no
        // position and are passed over.
        if (point->GetNodeType() != ntElement)
            continue;
        // Only attributes that are present get rewritten; a waypoint without a position does not
        // gain an empty one.
        for (const char16_t* name : {u"Lat", u"Lon"})
            if (point->HasAttr(QStringView(name)))
                point->SetAttr(QStringView(name), AConvert(point->GetAttr(QStringView(name))));
    }
}

// The same for every leg of a tour.
void ConvertPositions(const INodePtr& ATour, const std::function<QString(const QString&)>& AConvert)
{
    const INodeCollectionPtr legs = ATour->GetNodeList();
    for (int i = 0; i < legs->GetCount(); ++i)
        ConvertPlanPositions(legs->GetItem(i), AConvert);
}

QString FileToRegional(const QString& AText)
{
    // A text that is no number comes back unchanged, so one odd position neither stops the load
    // nor gets lost at the next save.
    double value = 0;
    return ReadFileNumber(AText, value) ? RegionalNumberExactText(value) : AText;
}

QString RegionalToFile(const QString& AText)
{
    // The regional reading comes first because that is the form used in memory. The file form is
    // the fallback for a text that was not converted.
    double value = 0;
    // Every digit: a position read back is the one saved, to the last bit.
    if (ReadRegionalNumber(AText, value) || ReadFileNumber(AText, value))
        return FloatToStrShortest(value);
    return AText;
}

} // namespace

INodePtr LoadTourFile(const QString& AFileName)
{
    // A file cut short would silently become a tour of fewer legs (and
    // replace the whole tour at the next save).
    bool cutShort = false;
    const INodePtr tour = TXMLParser::LoadFromFile(AFileName, &cutShort);
    // Both checks throw before anything is converted or returned, so a caller that assigns the
    // result keeps its old tour on failure.
    if (!tour || tour->GetNodeType() != ntElement)
        throw EXMLParseError(Format(u"The file \"%s\" holds no tour.", {AFileName}));
    if (cutShort)
        throw EXMLParseError(Format(u"The file \"%s\" is cut short: it ends inside the tour.", {AFileName}));
    ConvertPositions(tour, FileToRegional);
    return tour;
}

void SaveTourFile(const INodePtr& ATour, const QString& AFileName)
{
    // A copy: the legs in memory keep their regional numbers (and the active
    // plan may be one of them).
    const INodePtr copy = ATour->Clone(true);
    ConvertPositions(copy, RegionalToFile);
    TXMLGenerator::SaveToFile(copy, AFileName);
}

void PlanPositionsFromFile(const INodePtr& APlan)
{
    // Works on the plan itself, not on a copy, so it is meant for a plan just read from a file;
    // SavePlanFile is the way back.
    ConvertPlanPositions(APlan, FileToRegional);
}

void SavePlanFile(const INodePtr& APlan, const QString& AFileName)
{
    // A copy for the same reason as in SaveTourFile: the plan in memory must keep its regional
    // texts after the save.
    const INodePtr copy = APlan->Clone(true);
    ConvertPlanPositions(copy, RegionalToFile);
    TXMLGenerator::SaveToFile(copy, AFileName);
}

TFormFlightPlanList::TFormFlightPlanList(QWidget* AOwner) : TFormBaseDialog(AOwner)
{
    setWindowFlags(windowFlags() | Qt::Window | Qt::WindowMinMaxButtonsHint);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(940, 360);
    // Toolbar and context menu share these action objects, so UpdateActions enables or disables a
    // command in both places at once.
    auto add = [this](const QString& ACaption, const QString& AHint, void (TFormFlightPlanList::*AHandler)()) {
        auto* action = new QAction(ACaption, this);
        action->setToolTip(AHint);
        action->setStatusTip(AHint);
        connect(action, &QAction::triggered, this, [this, AHandler] { (this->*AHandler)(); });
        return action;
    };
    CmdNewTour = add(QStringLiteral("&New Tour"), QStringLiteral("New Tour"), &TFormFlightPlanList::CmdNewTourExecute);
    CmdOpenTour =
        add(QStringLiteral("&Open Tour..."), QStringLiteral("Open Tour"), &TFormFlightPlanList::CmdOpenTourExecute);
    CmdSaveTour =
        add(QStringLiteral("&Save Tour"), QStringLiteral("Save Tour"), &TFormFlightPlanList::CmdSaveTourExecute);
    CmdSaveTourAs = add(QStringLiteral("Save Tour &As..."), QStringLiteral("Save Tour As"),
                        &TFormFlightPlanList::CmdSaveTourAsExecute);
    CmdInsertCurrentPlan = add(QStringLiteral("Insert Active Plan into Tour"),
                               QStringLiteral("Insert current plan into the Tour"),
                               &TFormFlightPlanList::CmdInsertCurrentPlanExecute);
    CmdSelectPlan = add(QStringLiteral("Activate Selected Plan"), QStringLiteral("Activate the selected flight plan"),
                        &TFormFlightPlanList::CmdSelectPlanExecute);
    CmdPlanProperties = add(QStringLiteral("Flight-Plan Properties..."),
                            QStringLiteral("Modify the selected fight plan"),
                            &TFormFlightPlanList::CmdPlanPropertiesExecute);
    CmdDeletePlan = add(QStringLiteral("Remove Plan from Tour..."),
                        QStringLiteral("Delete currently selected plan from the Tour"),
                        &TFormFlightPlanList::CmdDeletePlanExecute);
    CmdMoveUp = add(QStringLiteral("Up"), QStringLiteral("Move the selected plan up in the list"),
                    &TFormFlightPlanList::CmdMoveUpExecute);
    CmdMoveDown = add(QStringLiteral("Down"), QStringLiteral("Move the selected plan down in the list"),
                      &TFormFlightPlanList::CmdMoveDownExecute);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addActions({CmdNewTour, CmdOpenTour, CmdSaveTour, CmdSaveTourAs});
    bar->addSeparator();
    bar->addActions({CmdInsertCurrentPlan, CmdSelectPlan});
    bar->addSeparator();
    bar->addActions({CmdPlanProperties, CmdDeletePlan});
    bar->addSeparator();
    bar->addActions({CmdMoveUp, CmdMoveDown});

    List = new TVirtGrid(this);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(12);
    List->setFont(font);
    List->SetRowHeight(17);
    List->SetScrollBars(ssVertical);
    // Several rows can be marked, but the commands work on the one row that ItemIndex gives.
    List->SetMultiSelect(true);
    struct TCol
    {
        const char16_t* Caption;
        TAlignment Align;
        int Width;
    };
    // The position in this table is the column number that Cell and OnQueryField use. Moving or
    // adding a column means changing both, for instance the 6 that stands for "Selected" in Cell.
    const TCol columns[] = {{u"", taRightJustify, 70},        {u"From-ID", taLeftJustify, 80},
                            {u"To-ID", taLeftJustify, 80},     {u"Dist.", taRightJustify, 60},
                            {u"From-Details", taLeftJustify, 275}, {u"To-Details", taLeftJustify, 275},
                            {u"Selected", taCenter, 60}};
    for (const TCol& c : columns) {
        TGridColumn& column = List->Columns().Add();
        column.SetCaption(QString::fromUtf16(c.Caption));
        column.SetAlignment(c.Align);
        column.SetWidth(c.Width);
    }
    List->Loaded();
    List->OnQueryItem = [this](int ARow, int ACol) { return Cell(ARow, ACol); };
    // Sets the look of a cell, not its text: the two ident columns are bold and the leg number is
    // grey.
    List->OnQueryField = [](int, int AField, TAlignment&, TCanvas& ACanvas) {
        ACanvas.Font.setBold(AField == 1 || AField == 2);
        if (AField == 0)
            ACanvas.FontColor = 0x808080;
    };
    List->OnChange = [this](TBaseVirtListBox&, int) { UpdateActions(); };
    List->OnDblClick = [this](TBaseVirtListBox&) { CmdPlanPropertiesExecute(); };
    auto* menu = new QMenu(List);
    menu->addActions({CmdNewTour, CmdOpenTour, CmdSaveTour, CmdSaveTourAs});
    menu->addSeparator();
    menu->addActions({CmdInsertCurrentPlan, CmdSelectPlan});
    menu->addSeparator();
    menu->addActions({CmdDeletePlan, CmdPlanProperties});
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    // With the menu as the context object, the connection ends when the menu is destroyed, so the
    // captured pointer is not used after that.
    connect(List, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& APos) { menu->popup(List->mapToGlobal(APos)); });

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    StatusPanel = new QLabel(status);
    StatusPanel->setFixedWidth(200);
    status->addWidget(StatusPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(List, 1);
    layout->addWidget(status);
    OnShow = [this] { UpdateGUI(); };
    // Gives title, row count and commands a valid first state; without Data the list is empty and
    // the tour commands are off.
    UpdateGUI();
}

TFormFlightPlanList::~TFormFlightPlanList() = default;

TFormFlightPlanList* TFormFlightPlanList::CreateAndShow(QWidget* AOwner)
{
    if (!TheInstance())
        TheInstance() = new TFormFlightPlanList(AOwner);
    TheInstance()->show();
    TheInstance()->raise();
    return TheInstance();
}

TFormFlightPlanList* TFormFlightPlanList::Instance()
{
    return TheInstance().data();
}

int TFormFlightPlanList::LegCount() const
{
    // No Data and no tour both count as 0 legs, which lets UpdateGUI and the move commands work
    // without tests of their own.
    return Data && Data->FTour ? Data->FTour->GetNodeList()->GetCount() : 0;
}

INodePtr TFormFlightPlanList::Leg(int AIndex) const
{
    return Data && Data->FTour ? Data->FTour->GetNodeList()->GetItem(AIndex) : nullptr;
}

QString TFormFlightPlanList::Cell(int ARow, int ACol) const
{
    const INodePtr leg = Leg(ARow);
    // The leg is tested first: it can only be non-null when Data is set, so Data may be used after
    // that.
    if (!leg || !Data->TourExists())
        return QString();
    if (ACol == 0)
        return QString::number(ARow + 1) + u'.';
    // Compares the nodes themselves, not their contents: a separate plan with the same waypoints
    // is not marked. CmdSelectPlanExecute makes the leg itself the active plan, which is what
    // makes this true.
    if (ACol == 6)
        return leg == Data->FFlightPlan ? QStringLiteral("YES") : QString();
    const INodeCollectionPtr points = leg->GetNodeList();
    // A plan without waypoints still shows its number and its "Selected" mark, handled above; the
    // other columns stay blank.
    if (points->GetCount() == 0)
        return QString();
    const INodePtr first = points->GetItem(0);
    // With a single waypoint, first and last are the same node, and both ends show the same ident.
    const INodePtr last = points->GetItem(points->GetCount() - 1);
    switch (ACol) {
    case 1: return first->GetAttr(u"ID");
    case 2: return last->GetAttr(u"ID");
    case 3: return first->GetAttr(u"DistRem");
    // The distance is read from the first waypoint's attribute; nothing is added up here.
    case 4: return first->GetAttr(u"Descr");
    case 5: return last->GetAttr(u"Descr");
    default: return QString();
    }
}

void TFormFlightPlanList::UpdateGUI()
{
    // The row count goes first, as UpdateActions below reads it for the status text. The repaint
    // is needed too, because the legs can change while their number stays the same.
    List->SetNumRows(LegCount());
    List->InvalidateRows();
    QString caption = QStringLiteral("Tour/Itinerary/Flight Plan List");
    if (Data && Data->TourExists() && !Data->FTourFileName.isEmpty())
        caption += QStringLiteral(" - ") + Data->FTourFileName;
    setWindowTitle(caption);
    UpdateActions();
}

void TFormFlightPlanList::UpdateActions()
{
    const bool tour = Data && Data->TourExists();
    // The row commands need a tour and a current row. Inserting depends on neither, only on an
    // active plan, so it also works while the tour is empty.
    const bool row = tour && List->ItemIndex() >= 0;
    CmdInsertCurrentPlan->setEnabled(Data && Data->FlightPlanExists());
    CmdSaveTour->setEnabled(tour);
    CmdSaveTourAs->setEnabled(tour);
    for (QAction* action : {CmdDeletePlan, CmdSelectPlan, CmdPlanProperties, CmdMoveUp, CmdMoveDown})
        action->setEnabled(row);
    // ItemIndex counts from 0: index 2 in a list of 5 reads "Flight-plan 3 of 5", and no current
    // row reads "5 flight-plans".
    StatusPanel->setText(List->ItemIndex() >= 0
                             ? Format(u"Flight-plan %d of %d", {List->ItemIndex() + 1, List->NumRows()})
                             : Format(u"%d flight-plans", {List->NumRows()}));
}

void TFormFlightPlanList::Announce()
{
    SendMessage(MainWindowReceiver(), UM_PLANUPDATED);
}

QString TFormFlightPlanList::ToursFolder() const
{
    if (!Config)
        return DialogStartFolder(QString());
    // The plans folder serves as the default for the tours folder, so the dialogs start there
    // until a tour folder has been remembered.
    const QString plans = Config->ReadString(QStringLiteral("Global"), QStringLiteral("FolderHalvexPlans"), QString(), true);
    return DialogStartFolder(Config->ReadString(QStringLiteral("Global"), QStringLiteral("FolderTours"), plans, true));
}

void TFormFlightPlanList::RememberFolder(const QString& AFileName)
{
    // The folder is stored with a closing slash: "/data/tours/a.tourx" is remembered as
    // "/data/tours/".
    if (Config)
        Config->WriteString(QStringLiteral("Global"), QStringLiteral("FolderTours"),
                            QFileInfo(AFileName).absolutePath() + u'/');
}

void TFormFlightPlanList::CmdNewTourExecute()
{
    if (!Data)
        return;
    // The tour node stays and only loses its legs. FFlightPlan is not touched, so a leg that was
    // the active plan remains active.
    Data->FTour->GetNodeList()->Clear();
    // Without a file name, the next "Save Tour" asks for one and cannot overwrite the tour opened
    // before.
    Data->FTourFileName.clear();
    UpdateGUI();
    Announce();
}

void TFormFlightPlanList::CmdOpenTourExecute()
{
    QString filter;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open a Tour"), ToursFolder(), TourFilter,
                                                      &filter);
    // The chosen filter decides the format, not the extension: a .txt file picked under "All
    // files" is read as a tour file in XML. An empty name means the user cancelled.
    if (!file.isEmpty())
        OpenTour(file, filter.startsWith(u"Text Tour"));
}

void TFormFlightPlanList::OpenTour(const QString& AFileName, bool AAsText)
{
    if (!Data)
        return;
    // ReadTour replaces Data->FTour only after the whole file has been read. Keep that order, as
    // nothing is restored in the catch.
    try {
        ReadTour(AFileName, AAsText);
    } catch (const std::exception& e) {
        // The current tour stays as it was.
        ErrorBox(QStringLiteral("The tour could not be read from \"") + AFileName + QStringLiteral("\":\n") +
                 ExceptionMessage(e));
    }
}

void TFormFlightPlanList::ErrorBox(const QString& AText)
{
    DialogMessageBox(this, QMessageBox::Critical, windowTitle(), AText);
}

void TFormFlightPlanList::ReadTour(const QString& AFileName, bool AAsText)
{
    if (AAsText) {
        QFile file(AFileName);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
        QStringList lines;
        QTextStream in(&file);
        while (!in.atEnd())
            lines << in.readLine();
        // The parser fills a separate tour, so the current one is still there if no plan comes
        // out.
        const INodePtr tour = NewNode(QStringLiteral("Tour"), ntElement);
        TVPATourParser parser;
        const int legs = parser.Parse(tour, lines);
        // The test looks at the plans made, not at the parser's count, because a leg can be
        // counted without becoming a plan. With 5 legs listed and none made, the message says 5.
        if (tour->GetNodeList()->GetCount() == 0) {
            // Nothing became a plan: the current tour stays, and the user
            // learns what the file held.
            DialogMessageBox(this, QMessageBox::Information, windowTitle(),
                             Format(u"The text tour lists %d legs, but none of them could be made into a flight plan. "
                                    u"The current tour was kept.",
                                    {legs}));
            UpdateGUI();
            return;
        }
        Data->FTour = tour;
        // The tour no longer is the file's: a save must ask for a name.
        Data->FTourFileName.clear();
    } else {
        // If loading throws, the assignment and the two lines below are skipped, so tour, file
        // name and remembered folder still belong together.
        Data->FTour = LoadTourFile(AFileName);
        Data->FTourFileName = AFileName;
        RememberFolder(AFileName);
    }
    UpdateGUI();
    Announce();
}

void TFormFlightPlanList::CmdSaveTourExecute()
{
    if (!Data || !Data->TourExists())
        return;
    // A tour that is new or came from text has no file name yet and takes the "Save As" way.
    if (Data->FTourFileName.isEmpty())
        CmdSaveTourAsExecute();
    else
        WriteTour(Data->FTourFileName);
}

// Returns false after a failed save, once the user has been told. SaveTourAs needs the result;
// CmdSaveTourExecute can ignore it, since the file name does not change there.
bool TFormFlightPlanList::WriteTour(const QString& AFileName)
{
    try {
        SaveTourFile(Data->FTour, AFileName);
        return true;
    } catch (const std::exception& e) {
        ErrorBox(QStringLiteral("The tour could not be saved to \"") + AFileName + QStringLiteral("\":\n") +
                 ExceptionMessage(e));
        return false;
    }
}

void TFormFlightPlanList::CmdSaveTourAsExecute()
{
    if (!Data || !Data->TourExists())
        return;
    QFileDialog dialog(this, QStringLiteral("Save This Tour"), ToursFolder(), TourFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "trip" becomes "trip.tourx".
    dialog.setDefaultSuffix(QStringLiteral("tourx"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveTourAs(dialog.selectedFiles().constFirst());
}

void TFormFlightPlanList::SaveTourAs(const QString& AFileName)
{
    // The write is the last of the three conditions, so it is tried only when there is a tour. If
    // it fails, the tour keeps its former file name and a later save still goes there.
    if (!Data || !Data->TourExists() || !WriteTour(AFileName))
        return;
    Data->FTourFileName = AFileName;
    RememberFolder(AFileName);
    UpdateGUI();
}

void TFormFlightPlanList::CmdInsertCurrentPlanExecute()
{
    // The main window handles the insertion; the list is refreshed after the message, so it shows
    // what the handler changed.
    if (Data && Data->FlightPlanExists())
        SendMessage(MainWindowReceiver(), UM_TOURINSERTPLAN);
    else
        DialogMessageBox(this, QMessageBox::Critical, windowTitle(), QStringLiteral("No flight-plan currently active."));
    UpdateGUI();
}

void TFormFlightPlanList::CmdSelectPlanExecute()
{
    const INodePtr leg = Leg(List->ItemIndex());
    if (!leg)
        return;
    // The leg itself becomes the active plan, not a copy, so later edits to that plan are also in
    // the tour when it is saved.
    Data->FFlightPlan = leg;
    // The plan now comes from the tour, so the file name of the plan that was active before must
    // not stick to it.
    Data->FFlightPlanFileName.clear();
    Announce();
    // The commands that depend on the active plan ("Insert Active Plan
    // into Tour") follow it.
    UpdateGUI();
}

void TFormFlightPlanList::CmdPlanPropertiesExecute()
{
    const INodePtr leg = Leg(List->ItemIndex());
    if (!leg)
        return;
    // The main window, not this list, is offered as owner: a plan window owned by the list would
    // be destroyed when the list closes. It is passed only while no plan window exists.
    QWidget* owner = TFormFlightPlanNew::Instance() ? nullptr : qobject_cast<QWidget*>(MainWindowReceiver());
    TFormFlightPlanNew::ShowPlan(owner, leg);
}

void TFormFlightPlanList::CmdDeletePlanExecute()
{
    const int row = List->ItemIndex();
    const INodePtr leg = Leg(row);
    if (!leg)
        return;
    const QString question = Format(u"Delete the plan \"%s\" from the current Tour? ", {leg->GetAttr(u"FromTo")}) +
                             QStringLiteral("\n");
    // Every answer other than Yes keeps the plan.
    if (DialogMessageBox(this, QMessageBox::Question, windowTitle(), question,
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    // Only the tour's entry goes. If the leg was the active plan, FFlightPlan still holds it, and
    // it can be inserted again.
    Data->FTour->GetNodeList()->Delete(row);
    UpdateGUI();
    Announce();
}

void TFormFlightPlanList::CmdMoveUpExecute()
{
    const int row = List->ItemIndex();
    // Covers no current row (-1), the first row, and a row beyond the legs.
    if (row <= 0 || row >= LegCount())
        return;
    Data->FTour->GetNodeList()->Move(row, row - 1);
    // The current row follows the plan, so repeated use carries it further: from row 2 to 1, then
    // to 0. The number of rows stays the same, so a repaint is enough.
    List->SetItemIndex(row - 1);
    List->InvalidateRows();
}

void TFormFlightPlanList::CmdMoveDownExecute()
{
    const int row = List->ItemIndex();
    // The last leg cannot move down: with 4 legs, row 3 stops here, while row 2 moves to 3. In an
    // empty tour the row is negative or not below -1, so it stops as well.
    if (row < 0 || row >= LegCount() - 1)
        return;
    Data->FTour->GetNodeList()->Move(row, row + 1);
    List->SetItemIndex(row + 1);
    List->InvalidateRows();
}
