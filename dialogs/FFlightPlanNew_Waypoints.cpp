// The "Waypoints" page: the plan's waypoints as an owner-data list and the
// commands that add, edit, delete, move and reverse them. Every change is
// announced to the main window (UM_PLANUPDATED), which recomputes the legs
// before the call returns.
#include "FFlightPlanNew.h"

#include "FGoto.h"
#include "UMainWindowServices.h"

#include "components/UStdColors.h"
#include "components/VGrids.h"
#include "foundation/MapTypes.h"
#include "foundation/UFormat.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

// Fills DistTo whenever the aircraft has a position, and ETE and ETA only when it is also moving
// faster than 1 knot. Fields that are not reached keep the state of a new TWaypointEta. The
// distance is the direct one from the aircraft to the waypoint, not the sum of the legs between
// them. AUtcNow is passed in, so the result depends on the arguments alone.
TWaypointEta WaypointEta(const TLatLon& AAircraft, double AGroundSpeed, const TLatLon& AWaypoint,
                         const QDateTime& AUtcNow)
{
    TWaypointEta eta;
    // No position yet: the aircraft's latitude and longitude multiply to 0.
    if (AAircraft.Latitude * AAircraft.Longitude == 0)
        return eta;
    const double distance = LatLonDistance(AAircraft, AWaypoint, EarthRadiusNM);
    eta.DistTo = Format(u"%.0n", {distance});
    // The threshold keeps the division below away from zero and from the huge times a nearly
    // stationary aircraft would give.
    if (AGroundSpeed > 1) {
        // Nautical miles over knots give hours, hence the factor 60: 120 NM at 240 knots is 120 *
        // 60 / 240 = 30 minutes.
        const double minutes = distance * 60 / AGroundSpeed;
        eta.ETE = MinutesText(minutes);
        // Minutes are rounded before they are turned into seconds, so 12.6 minutes adds 13 * 60 =
        // 780 seconds. At 10:15:40 that gives 10:28:40, shown as 10:28, because the format drops
        // the seconds.
        eta.ETA = AUtcNow.addSecs(qint64(std::llround(minutes)) * 60).toString(QStringLiteral("hh:mm"));
    }
    return eta;
}

namespace {

// One column of the waypoint list; MakeWaypointsPage copies these values into the grid's own
// columns.
struct TColumnDef
{
    const char16_t* Caption;
    TAlignment Align;
    int Width;
};

// The position in this table is the column number that WaypointCell switches on, and the painting
// code relies on 2 being the ID column. Inserting or moving an entry means changing both. Columns
// 11 to 13 are computed from the aircraft's position, while the others come from the waypoint's
// attributes.
const TColumnDef Columns[] = {
    {u"No.", taRightJustify, 50},     {u"Airway", taLeftJustify, 50},    {u"ID", taLeftJustify, 90},
    {u"Name", taLeftJustify, 240},    {u"Freq.", taLeftJustify, 50},     {u"Type", taLeftJustify, 90},
    {u"Rem", taRightJustify, 50},     {u"DstFmDep", taRightJustify, 50}, {u"Dst2Nxt", taRightJustify, 50},
    {u"TruCrs", taRightJustify, 50},  {u"Altitude", taRightJustify, 50}, {u"DistTo", taRightJustify, 50},
    {u"ETE", taRightJustify, 60},     {u"ETA[Z]", taRightJustify, 60},   {u"Lat", taRightJustify, 80},
    {u"Lon", taRightJustify, 80}};

// Reads a Selected attribute as a flag. A whole number other than 0 counts as set, as does "true"
// in either case, so "-1" and "TRUE" are selected, while "0", "yes" and an absent value read as
// empty text are not.
bool SelectedText(const QString& AText)
{
    bool ok = false;
    const int v = AText.trimmed().toInt(&ok);
    return (ok && v != 0) || AText.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
}

} // namespace

// Builds the toolbar, the list and its context menu around one set of actions, so a command
// behaves the same from either place. The list gets its text, selection and colours through
// callbacks that read the plan at the time of the call. Changing the plan therefore needs a new
// row count and a repaint, but no copying of data into the grid. The page is returned without a
// parent, for the caller to place.
QWidget* TFormFlightPlanNew::MakeWaypointsPage()
{
    auto* page = new QWidget;
    auto* bar = new QToolBar(page);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The form is the parent of each action, so the actions live as long as the form, and the
    // handler is called on that same form.
    auto add = [this](const QString& ACaption, const QString& AHint, void (TFormFlightPlanNew::*AHandler)()) {
        auto* action = new QAction(ACaption, this);
        action->setToolTip(AHint);
        action->setStatusTip(AHint);
        connect(action, &QAction::triggered, this, [this, AHandler] { (this->*AHandler)(); });
        return action;
    };
    CmdWaypointNew = add(QStringLiteral("New Waypoint..."), QStringLiteral("Insert a new waypoint after the selected one"),
                         &TFormFlightPlanNew::CmdWaypointNewExecute);
    CmdWaypointProperties = add(QStringLiteral("Waypoint Properties..."),
                                QStringLiteral("Modify the selected waypoint properties"),
                                &TFormFlightPlanNew::CmdWaypointPropertiesExecute);
    CmdWaypointDelete = add(QStringLiteral("Delete Waypoint..."), QStringLiteral("Delete the selected waypoint"),
                            &TFormFlightPlanNew::CmdWaypointDeleteExecute);
    CmdWaypointUp = add(QStringLiteral("Move Up"), QStringLiteral("Move the selected waypoint up the list"),
                        &TFormFlightPlanNew::CmdWaypointUpExecute);
    CmdWaypointDn = add(QStringLiteral("Move Down"), QStringLiteral("Move the selected waypoint down the list"),
                        &TFormFlightPlanNew::CmdWaypointDnExecute);
    CmdCenterMapOn = add(QStringLiteral("Center Map on the Waypoint"),
                         QStringLiteral("Center the map on the selected waypoint (Alt+Click)"),
                         &TFormFlightPlanNew::CmdCenterMapOnExecute);
    CmdNewWaypointAtMapCenter = add(QStringLiteral("New Waypoint at Map Center"),
                                    QStringLiteral("Crate a new waypoint at the current map center"),
                                    &TFormFlightPlanNew::CmdNewWaypointAtMapCenterExecute);
    bar->addActions({CmdWaypointNew, CmdWaypointProperties, CmdWaypointDelete});
    bar->addSeparator();
    bar->addActions({CmdWaypointUp, CmdWaypointDn});
    bar->addSeparator();
    bar->addActions({CmdCenterMapOn, CmdNewWaypointAtMapCenter});

    List = new TVirtGrid(page);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(12);
    List->setFont(font);
    List->SetRowHeight(17);
    List->SetScrollBars(ssBoth);
    List->SetMultiSelect(true);
    for (const TColumnDef& c : Columns) {
        TGridColumn& column = List->Columns().Add();
        column.SetCaption(QString::fromUtf16(c.Caption));
        column.SetAlignment(c.Align);
        column.SetWidth(c.Width);
    }
    List->Loaded();
    List->OnQueryItem = [this](int ARow, int ACol) { return WaypointCell(ARow, ACol); };
    // Selection is looked up in the waypoint itself, so it travels with the waypoint when rows are
    // moved or reversed and needs no list of indexes to be kept in step.
    List->OnQuerySelection = [this](int ARow, bool& ASelected) { ASelected = WaypointSelected(ARow); };
    // Writes the selection back in the form SelectedText understands: "-1" for selected and "0"
    // for not. A toggle reads the present state first and stores the opposite. Other kinds of
    // change leave the attribute alone.
    List->OnSelectionChange = [this](int ARow, TSelectionChange AChange) {
        const INodePtr point = Waypoint(ARow);
        if (!point)
            return;
        if (AChange == selSelect)
            point->SetAttr(u"Selected", QStringLiteral("-1"));
        else if (AChange == selDeselect)
            point->SetAttr(u"Selected", QStringLiteral("0"));
        else if (AChange == selToggle)
            point->SetAttr(u"Selected", WaypointSelected(ARow) ? QStringLiteral("0") : QStringLiteral("-1"));
    };
    List->OnQueryField = [this](int ARow, int AField, TAlignment&, TCanvas& ACanvas) {
        const INodePtr point = Waypoint(ARow);
        if (!point)
            return;
        const bool selected = WaypointSelected(ARow);
        // Alternate rows are shaded: row 0 gets the window colour, row 1 FShade, row 2 the window
        // colour again. Selected rows are left out so that their selection background survives.
        if (!selected)
            ACanvas.BrushColor = ARow % 2 == 0 ? clWindow : FShade;
        // Set for every field, not just for the ID column, so that bold type from one cell cannot
        // carry over into the next.
        ACanvas.Font.setBold(AField == 2);
        // A selected row keeps the grid's selection text colour, which goes with
        // its background whether or not the list has the focus.
        if (point->GetAttr(u"Type").isEmpty())
            ACanvas.FontColor = 0x0000FF; // red
        else if (!selected)
            ACanvas.FontColor = clWindowText;
    };
    List->OnChange = [this](TBaseVirtListBox&, int) { UpdateStatusBar(); };
    List->OnClick = [this](TBaseVirtListBox&) {
        if (QApplication::keyboardModifiers() & Qt::AltModifier)
            CmdCenterMapOnExecute();
    };
    List->OnDblClick = [this](TBaseVirtListBox&) { CmdWaypointPropertiesExecute(); };
    // A key that ran a command is set to 0; other keys leave through the return above that with
    // their value unchanged.
    List->OnKeyDown = [this](int& AKey, Qt::KeyboardModifiers) {
        if (AKey == Qt::Key_Insert)
            CmdWaypointNewExecute();
        else if (AKey == Qt::Key_Delete)
            CmdWaypointDeleteExecute();
        else if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter)
            CmdWaypointPropertiesExecute();
        else
            return;
        AKey = 0;
    };
    auto* menu = new QMenu(List);
    menu->addAction(CmdWaypointProperties);
    menu->addSeparator();
    menu->addActions({CmdWaypointNew, CmdWaypointDelete});
    menu->addSeparator();
    menu->addActions({CmdWaypointUp, CmdWaypointDn});
    menu->addSeparator();
    menu->addAction(CmdCenterMapOn);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& APos) { menu->popup(List->mapToGlobal(APos)); });

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(List, 1);
    return page;
}

// Without a plan the count is 0, which lets callers loop or compare without testing FPlan
// themselves.
int TFormFlightPlanNew::WaypointCount() const
{
    return FPlan ? FPlan->GetNodeList()->GetCount() : 0;
}

// The index is handed on as it is, and commands may pass an ItemIndex that is negative when no row
// is current. Callers therefore test the result for null before using it.
INodePtr TFormFlightPlanNew::Waypoint(int AIndex) const
{
    return FPlan ? FPlan->GetNodeList()->GetItem(AIndex) : nullptr;
}

bool TFormFlightPlanNew::WaypointSelected(int AIndex) const
{
    const INodePtr point = Waypoint(AIndex);
    return point && SelectedText(point->GetAttr(u"Selected"));
}

// Supplies the text of one cell on request. The case numbers are positions in Columns; an unknown
// column or a row without a waypoint gives empty text.
QString TFormFlightPlanNew::WaypointCell(int ARow, int ACol) const
{
    const INodePtr point = Waypoint(ARow);
    if (!point)
        return QString();
    switch (ACol) {
    case 0: return Format(u"%d.", {ARow + 1});
    case 1: return point->GetAttr(u"Airway");
    case 2: return point->GetAttr(u"ID");
    case 3: return point->GetAttr(u"Descr");
    case 4: return point->GetAttr(u"Freq");
    case 5: return point->GetAttr(u"Type");
    case 6: return point->GetAttr(u"DistRem");
    case 7: return point->GetAttr(u"CumDist");
    case 8: return point->GetAttr(u"Dist");
    case 9: return point->GetAttr(u"Course");
    case 10: return point->GetAttr(u"Altitude");
    case 11:
    case 12:
    case 13: {
        if (!Data)
            return QString();
        // Worked out again for each of the three cells from the current position, speed and UTC
        // time, so a repaint is enough to bring them up to date. Nothing is stored in the plan.
        const TWaypointEta eta =
            WaypointEta(MakeLatLon(Data->CurrPos.Latitude, Data->CurrPos.Longitude), Data->CurrPos.GndSpeed,
                        ReadNodeLatLon(point), QDateTime::currentDateTimeUtc());
        return ACol == 11 ? eta.DistTo : ACol == 12 ? eta.ETE : eta.ETA;
    }
    case 14:
    case 15: {
        const TLatLon p = ReadNodeLatLon(point);
        const double v = ACol == 14 ? p.Latitude : p.Longitude;
        // A coordinate of exactly 0 is shown as an empty cell rather than as a number.
        return v == 0 ? QString() : Format(u"%.4n", {v});
    }
    default: return QString();
    }
}

// The common ending of the commands that change the number or order of waypoints. The row count is
// set first so that the grid matches the collection before anything else runs. The main window
// recomputes the legs inside SendToMain, so the caption, route and status bar are refreshed from
// the finished plan.
void TFormFlightPlanNew::WaypointsChanged()
{
    List->SetNumRows(WaypointCount());
    List->InvalidateRows();
    SendToMain(UM_PLANUPDATED);
    UpdateCaption();
    UpdateFilingRoute();
    UpdateStatusBar();
}

// Does nothing for a row without a waypoint, so callers can pass ItemIndex unchecked.
void TFormFlightPlanNew::CenterMapOnRow(int ARow)
{
    const INodePtr point = Waypoint(ARow);
    if (!point)
        return;
    const TLatLon position = ReadNodeLatLon(point);
    // The message carries the address of a local variable, so it has to be handled before this
    // function returns. A posted message would find the variable gone.
    SendToMain(UM_CENTERMAP, WPARAM(&position));
}

void TFormFlightPlanNew::CmdCenterMapOnExecute()
{
    CenterMapOnRow(List->ItemIndex());
}

// The new waypoint is edited before it joins the plan, so cancelling the editor leaves the plan
// untouched and nothing is announced.
void TFormFlightPlanNew::CmdWaypointNewExecute()
{
    if (!FPlan)
        return;
    const INodePtr point = NewNode(QStringLiteral("Waypoint"), ntElement);
    if (!EditWaypoint || !EditWaypoint(this, point))
        return;
    const int current = List->ItemIndex();
    const INodeCollectionPtr points = FPlan->GetNodeList();
    // Without a current row the waypoint is appended, and the old count is then its index. With
    // row 2 current it is inserted at 3, directly below.
    int index = points->GetCount();
    if (current >= 0) {
        index = current + 1;
        points->Insert(index, point);
    } else
        points->Add(point);
    WaypointsChanged();
    // The row exists in the grid only after WaypointsChanged has raised the row count, so it is
    // made current afterwards.
    List->SetItemIndex(index);
    CenterMapOnRow(index);
}

// Edits the plan's own node in place. The number of rows stays the same, so the repaint and the
// announcement are done here without going through WaypointsChanged.
void TFormFlightPlanNew::CmdWaypointPropertiesExecute()
{
    const int current = List->ItemIndex();
    const INodePtr point = Waypoint(current);
    if (!point || !EditWaypoint || !EditWaypoint(this, point))
        return;
    List->InvalidateRows();
    SendToMain(UM_PLANUPDATED);
    CenterMapOnRow(current);
    UpdateCaption();
    UpdateFilingRoute();
}

void TFormFlightPlanNew::CmdWaypointDeleteExecute()
{
    // The selection lives in the waypoints' Selected attributes; the question
    // names the selected waypoint, which need not be the current row.
    QList<int> selected;
    for (int i = 0; i < WaypointCount(); ++i)
        if (WaypointSelected(i))
            selected << i;
    if (selected.isEmpty())
        return;
    const QString question = selected.size() == 1
                                 ? QStringLiteral("Delete waypoint ") + Waypoint(selected[0])->GetAttr(u"ID") + u'?'
                                 : Format(u"Delete %d selected waypoints?", {int(selected.size())});
    if (DialogMessageBox(this, QMessageBox::Question, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    const INodeCollectionPtr points = FPlan->GetNodeList();
    // Deleting from the highest index down keeps the remaining ones valid. With 2 and 5 selected,
    // removing 2 first would shift the other waypoint to 4, and index 5 would then hit the wrong
    // one.
    for (int i = selected.size() - 1; i >= 0; --i)
        points->Delete(selected[i]);
    WaypointsChanged();
    CenterMapOnRow(List->ItemIndex());
}

// Row 0 has nowhere to go, and a negative index means that no row is current; both return here.
// The current row follows the waypoint, so repeating the command keeps moving the same one.
void TFormFlightPlanNew::CmdWaypointUpExecute()
{
    const int current = List->ItemIndex();
    if (current <= 0)
        return;
    FPlan->GetNodeList()->Move(current, current - 1);
    List->SetItemIndex(current - 1);
    WaypointsChanged();
}

// Stops at the last row: with 5 waypoints, row 4 has no row 5 to move to.
void TFormFlightPlanNew::CmdWaypointDnExecute()
{
    const int current = List->ItemIndex();
    if (current < 0 || current >= WaypointCount() - 1)
        return;
    FPlan->GetNodeList()->Move(current, current + 1);
    List->SetItemIndex(current + 1);
    WaypointsChanged();
}

void TFormFlightPlanNew::CmdReverseFlightPlanExecute()
{
    if (!FPlan)
        return;
    // A waypoint's airway is the one of the leg that leads to it. Flown the
    // other way, that leg leads to the waypoint before it: each waypoint
    // takes the airway of the one after it, and the last waypoint (the new
    // first) the first one's, so that reversing twice gives the plan back.
    const INodeCollectionPtr points = FPlan->GetNodeList();
    const int count = points->GetCount();
    // All airways are collected before any is written, because each waypoint takes its value from
    // a neighbour that the second loop overwrites. For airways "", J1, J2 the list becomes J1, J2,
    // "", and after the reversal the plan reads "", J2, J1. In an empty plan the loop body never
    // runs, so the remainder by count is never taken with 0.
    QStringList airways;
    for (int i = 0; i < count; ++i)
        airways << points->GetItem((i + 1) % count)->GetAttr(u"Airway");
    for (int i = 0; i < count; ++i) {
        const INodePtr point = points->GetItem(i);
        // An empty airway removes the attribute instead of storing an empty one.
        if (airways[i].isEmpty())
            point->GetAttrList()->Delete(u"Airway");
        else
            point->SetAttr(u"Airway", airways[i]);
    }
    points->Reverse();
    WaypointsChanged();
}

void TFormFlightPlanNew::CmdNewWaypointAtMapCenterExecute()
{
    // The main window adds the point to the active plan; only then is it the
    // last waypoint of the plan shown here.
    if (!FPlan || !Data || FPlan != Data->FFlightPlan)
        return;
    const int current = List->ItemIndex();
    const int before = WaypointCount();
    SendToMain(UM_NEWWAYPOINTATCENTER, 2);
    // FPlan is read again because the main window has run in between. If the count has not grown,
    // no point was added, and moving the last waypoint would disturb an existing one.
    if (!FPlan || WaypointCount() <= before)
        return;
    const int last = WaypointCount() - 1;
    // The added point is at the end and is moved to just below the row that was current: with 5
    // waypoints and row 1 current, it goes from index 5 to 2.
    FPlan->GetNodeList()->Move(last, current + 1);
    List->SetNumRows(WaypointCount());
    SendToMain(UM_PLANUPDATED);
    List->SetItemIndex(current + 1);
    List->InvalidateRows();
    UpdateCaption();
    UpdateFilingRoute();
    CenterMapOnRow(current + 1);
}
