/*
 * Shows one flight plan for editing in a single window with three pages: details, waypoints and
 * flight progress. SetPlan hands in the plan element, PopulateForm copies its attributes into the
 * widgets, and SaveForm or the immediate handlers copy them back as the user types, changes page
 * or leaves the window. FFilling is raised while code fills the widgets, so that their change
 * signals do not write half-filled values into the plan. Departure and destination are not
 * attributes but the plan's end waypoints, changed through ApplyAerodrome. File, tour, connection
 * and map commands go as messages to the main window, and position messages refresh the progress
 * page.
 */
#include "FFlightPlanNew.h"

#include "FGoto.h"
#include "FWaypoint.h"
#include "UMainWindowServices.h"

#include "components/CorNameValueDisplay.h"
#include "components/VGrids.h"
#include "foundation/MapTypes.h"
#include "foundation/UFormat.h"
#include "livedata/UOnlineNetworks.h"
#include "navdb/UNavData.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The window frees itself when it is closed, and the QPointer then becomes null by itself, so
// ShowPlan knows to make a new one and Instance returns null in between.
QPointer<TFormFlightPlanNew>& TheInstance()
{
    static QPointer<TFormFlightPlanNew> instance;
    return instance;
}

// A plan stores the position in this list as TypeOfPlan, not the text: "2" means the General
// Aviation entry. Inserting or reordering entries would change the meaning of plans already saved.
const QStringList TypeOfFlightItems = {
    QStringLiteral("S - Scheduled Air Transport"), QStringLiteral("N - Non-scheduled Air Transport"),
    QStringLiteral("G - General Aviation (light A/C only)"), QStringLiteral("M - Military"),
    QStringLiteral("C - Classics"), QStringLiteral("D - Divisions")};

// Gives 25 entries in which the index is the offset plus 12: -12 gives "UTC-12" at index 0, 0
// gives the ZULU entry at index 12 and 3 gives "UTC+3" at index 15. ClearForm relies on this when
// it selects 12. The minus sign comes from the number itself, so only positive offsets get a sign
// added.
QStringList TimeZoneItems()
{
    QStringList items;
    for (int i = -12; i <= 12; ++i)
        items << (i == 0 ? QStringLiteral("UTC (ZULU) ") : QStringLiteral("UTC%1%2").arg(i > 0 ? "+" : "").arg(i));
    return items;
}

QComboBox* NewCombo(QWidget* AParent, bool AEditable, const QStringList& AItems = {})
{
    auto* box = new QComboBox(AParent);
    box->setEditable(AEditable);
    // Without this, Enter in an editable box would add the typed text to its list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(AItems);
    return box;
}

// An editable box shows any text. A fixed list can show only its own entries: findText gives -1
// for an unknown text, which leaves nothing selected.
void SetComboText(QComboBox* ABox, const QString& AText)
{
    if (ABox->isEditable())
        ABox->setEditText(AText);
    else
        ABox->setCurrentIndex(ABox->findText(AText));
}

// An attribute set from an edit, or removed when the edit is empty.
void StoreOrRemove(const INodePtr& APlan, QStringView AName, const QString& AText)
{
    if (AText.isEmpty())
        APlan->GetAttrList()->Delete(AName);
    else
        APlan->SetAttr(AName, AText);
}

// True for "true" in any letter case and for any whole number but zero, with blanks around either
// ignored: " TRUE ", "1" and "-1" are true; "0", "yes" and a missing value are false.
bool AttrTrue(const INodePtr& ANode, QStringView AName)
{
    const QString text = ANode->GetAttr(AName).trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v != 0;
}

// The entry of a list that a plan's index attribute names; -1 (nothing
// selected) for no number or one outside the list.
int ListIndex(const INodePtr& APlan, QStringView AName, int ACount)
{
    // With six entries "5" gives 5, while "6", "-1" and an empty text give -1. A failed toInt
    // clears ok, so the 0 it returns is not taken for the first entry.
    bool ok = false;
    const int v = APlan->GetAttr(AName).trimmed().toInt(&ok);
    return ok && v >= 0 && v < ACount ? v : -1;
}

// The list's index into the plan. With nothing selected, a stored value
// that the list could not show stays as it was: a plan from another
// version or a list of fewer networks keeps its choice.
void StoreListIndex(const INodePtr& APlan, QStringView AName, int AIndex)
{
    // An index of -1 is written only where the plan has no value yet; ListIndex reads that "-1"
    // back as nothing selected. A stored "9" in a list of six survives, because the list shows -1
    // and the attribute is not empty.
    if (AIndex >= 0 || APlan->GetAttr(AName).isEmpty())
        APlan->SetAttr(AName, QString::number(AIndex));
}

// An empty style sheet gives the edit its normal look again.
void SetYellow(QLineEdit* AEdit, bool AYellow)
{
    AEdit->setStyleSheet(AYellow ? QStringLiteral("QLineEdit { background: yellow; }") : QString());
}

} // namespace

// The toolbar and the pages come first because ClearForm and UpdateActions at the end use widgets
// and actions that must exist by then. A window without the data module is allowed: it then gets
// no connection or progress notifications.
TFormFlightPlanNew::TFormFlightPlanNew(QWidget* AOwner) : TMessageReceiver<TFormBaseDialog>(AOwner)
{
    setWindowFlags(windowFlags() | Qt::Window | Qt::WindowMinMaxButtonsHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Flight Plan"));
    resize(1000, 660);
    EditWaypoint = [](QWidget* AOwner, const INodePtr& AWaypoint) { return TFormWaypoint::Edit(AOwner, AWaypoint); };

    MakeToolbar();
    Pages = new QTabWidget(this);
    Pages->addTab(MakeDetailsPage(), QStringLiteral("Plan Details"));
    Pages->addTab(MakeWaypointsPage(), QStringLiteral("Waypoints"));
    Pages->addTab(MakeProgressPage(), QStringLiteral("Flight Progress"));
    // Connected only after the pages are added, since adding the first tab already changes the
    // current index and would run this handler in a half-built window. Saving here puts the typed
    // details into the plan before another page is used.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int AIndex) {
        SaveForm();
        if (AIndex == 1)
            List->setFocus();
    });
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    const int widths[4] = {150, 100, 150, 100};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(status);
        StatusPanels[i]->setFixedWidth(widths[i]);
        status->addWidget(StatusPanels[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(Pages, 1);
    layout->addWidget(status);

    if (Data) {
        FPrevOnConnectedChange = Data->NotifyIsFSXConnectedChange;
        QPointer<TFormFlightPlanNew> self(this);
        // The new handler holds the earlier one and calls it first, so whoever listened before
        // still hears of the change. It reaches the window through a QPointer: a call that comes
        // after the window is gone passes on to the earlier handler and does nothing more.
        Data->NotifyIsFSXConnectedChange = [self, prev = FPrevOnConnectedChange](TData& ASender) {
            if (prev)
                prev(ASender);
            if (self)
                self->ConnectedChanged();
        };
        Data->SubscribeFligthProgress(this);
    }
    ClearForm();
    UpdateActions();
}

TFormFlightPlanNew::~TFormFlightPlanNew()
{
    // From here on ConnectedChanged returns at once, so a late notification does not touch widgets
    // that are being taken down.
    FDestroying = true;
    // An aerodrome edit that has the focus finishes its editing when the
    // window goes; the plan is not changed by that.
    for (QLineEdit* edit : {EdDeparture, EdDestination})
        QObject::disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
    if (Data)
        Data->NotifyIsFSXConnectedChange = FPrevOnConnectedChange;
    // The counterpart of the message with 1 that showEvent sends.
    SendToMain(UM_SHOWFORMNOTIFY, FORMID_FLIGHTPLAN, 0);
}

// AOwner counts only when the window has to be made; an open window keeps its owner. Showing the
// plan that is already in the window leaves the typed text alone, because SetPlan returns early
// for the same element. The plan is set before show, so showEvent can already select its network.
TFormFlightPlanNew* TFormFlightPlanNew::ShowPlan(QWidget* AOwner, const INodePtr& APlan)
{
    if (!TheInstance())
        TheInstance() = new TFormFlightPlanNew(AOwner);
    TFormFlightPlanNew* editor = TheInstance();
    editor->SetPlan(APlan, false);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

TFormFlightPlanNew* TFormFlightPlanNew::Instance()
{
    return TheInstance().data();
}

// Callers go on as if the message has been handled when this returns: the file commands refresh
// the caption next, and the connect command reads the new state. A posted, delayed message would
// break them.
LRESULT TFormFlightPlanNew::SendToMain(unsigned Msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(MainWindowReceiver(), Msg, wParam, lParam);
}

bool TFormFlightPlanNew::Connected() const
{
    return Data && Data->IsFSXConnected();
}

void TFormFlightPlanNew::MakeToolbar()
{
    ToolBar = new QToolBar(this);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes an action with its tips and handler. An empty hint is replaced by the caption without
    // its "&" mnemonic marks. The action is also added to the window itself, apart from its place
    // on the toolbar.
    auto add = [this](const QString& ACaption, const QString& AHint, std::function<void()> AHandler) {
        auto* action = new QAction(ACaption, this);
        action->setToolTip(AHint.isEmpty() ? QString(ACaption).remove(u'&') : AHint);
        action->setStatusTip(action->toolTip());
        connect(action, &QAction::triggered, this, [h = std::move(AHandler)] { h(); });
        addAction(action);
        return action;
    };
    // A file command may leave other waypoints in the plan, so the caption, the distances, the
    // route text and the aerodrome edits are read again.
    auto afterFileCommand = [this] {
        UpdateCaption();
        UpdateFilingRoute();
    };
    // The handler lives on after this method has returned, so it takes afterFileCommand by value;
    // a reference would point to a local that is gone.
    CmdNewFlightPlan = add(QStringLiteral("&New"), QStringLiteral("Create a new (blank) flight plan."), [=, this] {
        SendToMain(UM_PLANNEW);
        afterFileCommand();
    });
    CmdOpenFlightPlan =
        add(QStringLiteral("&Open..."), QStringLiteral("Open or import a flight plan from a file"), [=, this] {
            SendToMain(UM_PLANOPEN);
            afterFileCommand();
        });
    CmdSavePlanAs = add(QStringLiteral("Save Halvex Plan &As..."), QStringLiteral("Save or export the flight plan to file"),
                        [this] {
                            // A click on the toolbar does not deactivate the window, so
                            // changeEvent has not stored the typed details yet. They must be in
                            // the plan before the main window writes it.
                            SaveForm();
                            SendToMain(UM_PLANSAVEAS, 0);
                        });
    CmdSavePlanToFS = add(QStringLiteral("Save FS Plan As..."), QStringLiteral("Export flight plan to FS"), [this] {
        SaveForm();
        SendToMain(UM_PLANSAVEAS, 1);
    });
    CmdPrintFlightPlan = add(QStringLiteral("Print Flight Plan..."), QString(), [this] {
        if (FPlan && MainWindowServices())
            MainWindowServices()->PrintFlightPlan(FPlan, this);
    });
    CmdImportFlightPlan =
        add(QStringLiteral("&Import Text..."), QStringLiteral("Import route from RouteFinder"), [=, this] {
            // The cast to QWidget* comes before the cast to a number. A number carries no type, so
            // the receiver must be given exactly the address of the QWidget part to turn it back
            // into a widget.
            SendToMain(UM_PLANIMPORT, WPARAM(static_cast<QWidget*>(this)));
            afterFileCommand();
        });
    CmdFileRoute = add(QStringLiteral("Route to File"),
                       QStringLiteral("Generate text route for the purpose of filing the flight plan"),
                       [this] { UpdateFilingRoute(); });
    CmdReverseFlightPlan = add(QStringLiteral("Reverse the flight plan"), QString(),
                               [this] { CmdReverseFlightPlanExecute(); });
    CmdTourManagement = add(QStringLiteral("Tour..."), QStringLiteral("Open Tour Management window"),
                            [this] { SendToMain(UM_TOUROPEN); });
    CmdInsertPlanIntoTour =
        add(QStringLiteral("Insert Plan into Tour"), QStringLiteral("Insert the Flight Plan into the Tour"), [this] {
            // The test is on the data module's active plan, not on the plan shown here, which may
            // be a tour leg.
            if (Data && Data->FFlightPlan)
                SendToMain(UM_TOURINSERTPLAN);
        });
    CmdConnectToFSX = add(QStringLiteral("Connect"), QStringLiteral("Connect to or disconnect from the simulator"),
                          [this] {
                              SendToMain(UM_FLIGHTSIMCONNECT);
                              // The click has already flipped the check mark, whether or not the
                              // connection followed. This sets it to the real state, and since
                              // setChecked does not emit triggered the command does not run again.
                              CmdConnectToFSX->setChecked(Connected());
                          });
    CmdConnectToFSX->setCheckable(true);
    CmdShowDepCircles = add(QStringLiteral("Dep. Circles"), QStringLiteral("Show distance circles at departure"),
                            [this] { CircleToggled(CmdShowDepCircles, u"ShowDepartCircles", 2); });
    CmdShowDepCircles->setCheckable(true);
    CmdShowDestCircles = add(QStringLiteral("Dest. Circles"), QStringLiteral("Show distance circles at destination"),
                             [this] { CircleToggled(CmdShowDestCircles, u"ShowDestCircles", 1); });
    CmdShowDestCircles->setCheckable(true);
    CmdSaveChangesToPlan = add(QStringLiteral("Save Changes to Plan"), QString(), [this] { SaveForm(); });
    // Reset reads the plan as it is now. Details that SaveForm or an immediate handler has already
    // stored are therefore part of what comes back.
    CmdRevertChangesToPlan = add(QStringLiteral("Reset"), QString(), [this] { PopulateForm(); });

    ToolBar->addAction(CmdNewFlightPlan);
    ToolBar->addAction(CmdOpenFlightPlan);
    ToolBar->addAction(CmdSavePlanAs);
    ToolBar->actions().last()->setToolTip(QStringLiteral("Save the flight plan to .flpx file"));
    ToolBar->addAction(CmdSavePlanToFS);
    ToolBar->addAction(CmdPrintFlightPlan);
    ToolBar->addAction(CmdImportFlightPlan);
    ToolBar->addSeparator();
    ToolBar->addAction(CmdFileRoute);
    ToolBar->addAction(CmdReverseFlightPlan);
    ToolBar->addSeparator();
    ToolBar->addAction(CmdTourManagement);
    ToolBar->addAction(CmdInsertPlanIntoTour);
    ToolBar->addSeparator();
    ToolBar->addAction(CmdConnectToFSX);
    ToolBar->addAction(CmdShowDepCircles);
    ToolBar->addAction(CmdShowDestCircles);
    ToolBar->addSeparator();
    ToolBar->addAction(CmdSaveChangesToPlan);
    ToolBar->addAction(CmdRevertChangesToPlan);
}

// Runs on the user's click only, because the setChecked calls in PopulateForm do not emit
// triggered. AWhich is 2 for the departure and 1 for the destination: ticking "Dep. Circles"
// stores ShowDepartCircles as "1", which AttrTrue reads back as checked, and sends 2 with 1. With
// no plan the message still goes out but nothing is stored.
void TFormFlightPlanNew::CircleToggled(QAction* AAction, const char16_t* AAttr, WPARAM AWhich)
{
    const bool on = AAction->isChecked();
    if (FPlan)
        FPlan->SetAttr(QStringView(AAttr), on ? QStringLiteral("1") : QStringLiteral("0"));
    SendToMain(UM_SHOWPLANCIRCLES, AWhich, on ? 1 : 0);
}

// Lays the fields out in a grid of four columns, label and field twice in a row, and then connects
// them. Nothing is read from a plan here; PopulateForm does that.
QWidget* TFormFlightPlanNew::MakeDetailsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    // Uses the value row has at the moment of the call. A row's labels must therefore be added
    // before the statement with row++, which goes with its last field.
    auto label = [&](const QString& AText, int ACol) {
        grid->addWidget(new QLabel(AText, page), row, ACol, Qt::AlignRight);
    };
    auto edit = [&](const QString& ADefault = QString()) {
        auto* e = new QLineEdit(ADefault, page);
        return e;
    };

    EdType = NewCombo(page, true, {QStringLiteral("IFR"), QStringLiteral("VFR")});
    LstTypeOfPlan = NewCombo(page, false, TypeOfFlightItems);
    label(QStringLiteral("Flight Rules:"), 0);
    grid->addWidget(EdType, row, 1);
    label(QStringLiteral("Type of Flight:"), 2);
    grid->addWidget(LstTypeOfPlan, row++, 3);

    EdAircraft = NewCombo(page, true);
    EdFlightNo = edit();
    label(QStringLiteral("Aircraft:"), 0);
    grid->addWidget(EdAircraft, row, 1);
    label(QStringLiteral("Flight Number:"), 2);
    grid->addWidget(EdFlightNo, row++, 3);

    // Entry 0 stays for the life of the window; FillNetworkList replaces what follows it.
    LstNetwork = NewCombo(page, false, {QStringLiteral("OFFLINE")});
    EdDepartPos = NewCombo(page, true);
    label(QStringLiteral("Online Network:"), 0);
    grid->addWidget(LstNetwork, row, 1);
    label(QStringLiteral("Departure Position:"), 2);
    grid->addWidget(EdDepartPos, row++, 3);

    DateOfFlight = new QDateEdit(QDate::currentDate(), page);
    DateOfFlight->setCalendarPopup(true);
    label(QStringLiteral("Date of Flight:"), 0);
    grid->addWidget(DateOfFlight, row++, 1);

    const QStringList zones = TimeZoneItems();
    EdDeparture = edit();
    LstDepartureTZ = NewCombo(page, false, zones);
    EdDestination = edit();
    LstDestinationTZ = NewCombo(page, false, zones);
    grid->addWidget(new QLabel(QStringLiteral("Departure Aerodrome and Time Zone:"), page), row, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Destination Aerodrome and Time Zone:"), page), row++, 2, 1, 2);
    auto pair = [&](QWidget* A, QWidget* B) {
        auto* box = new QHBoxLayout;
        box->addWidget(A);
        box->addWidget(B);
        return box;
    };
    grid->addLayout(pair(EdDeparture, LstDepartureTZ), row, 0, 1, 2);
    grid->addLayout(pair(EdDestination, LstDestinationTZ), row++, 2, 1, 2);

    EdSimTimeOUTZulu = edit(QStringLiteral("00:00"));
    EdSimTimeOUTLocal = edit(QStringLiteral("00:00"));
    EdSimTimeINZulu = edit(QStringLiteral("00:00"));
    EdSimTimeINLocal = edit(QStringLiteral("00:00"));
    label(QStringLiteral("Sim Departure (Zulu / Local):"), 0);
    grid->addLayout(pair(EdSimTimeOUTZulu, EdSimTimeOUTLocal), row, 1);
    label(QStringLiteral("Sim Arrival (Zulu / Local):"), 2);
    grid->addLayout(pair(EdSimTimeINZulu, EdSimTimeINLocal), row++, 3);
    EdRealTimeOUTZulu = edit(QStringLiteral("00:00"));
    EdRealTimeOUTLocal = edit(QStringLiteral("00:00"));
    EdRealTimeINZulu = edit(QStringLiteral("00:00"));
    EdRealTimeINLocal = edit(QStringLiteral("00:00"));
    label(QStringLiteral("Real Departure (Zulu / Local):"), 0);
    grid->addLayout(pair(EdRealTimeOUTZulu, EdRealTimeOUTLocal), row, 1);
    label(QStringLiteral("Real Arrival (Zulu / Local):"), 2);
    grid->addLayout(pair(EdRealTimeINZulu, EdRealTimeINLocal), row++, 3);

    EdRouteType = NewCombo(page, true,
                           {QStringLiteral("Direct"), QStringLiteral("HighAlt"), QStringLiteral("LowAlt"),
                            QStringLiteral("VOR")});
    EdAltitude = edit(QStringLiteral("FL370"));
    EdAltitude->setToolTip(QStringLiteral("Altitude, in feet or FLxxx"));
    label(QStringLiteral("Route Type:"), 0);
    grid->addWidget(EdRouteType, row, 1);
    label(QStringLiteral("Altitude:"), 2);
    grid->addWidget(EdAltitude, row++, 3);
    EdSpeed = edit(QStringLiteral("M080"));
    label(QStringLiteral("Speed:"), 0);
    grid->addWidget(EdSpeed, row++, 1);

    const QString altCaptions[4] = {QStringLiteral("Alt. Aerodrome:"), QStringLiteral("2nd Alt. Aerodrome:"),
                                    QStringLiteral("3rd Alt. Aerodrome:"), QStringLiteral("4th Alt. Aerodrome:")};
    // Two alternates share a row: 0 and 2 go to the left columns, 1 and 3 to the right ones, and
    // the row advances after each right one. The index is one less than the number in the plan's
    // attributes Alt1 to Alt4.
    for (int i = 0; i < 4; ++i) {
        EdAlt[i] = edit();
        if (i % 2 == 0)
            label(altCaptions[i], 0);
        else
            label(altCaptions[i], 2);
        grid->addWidget(EdAlt[i], row, i % 2 == 0 ? 1 : 3);
        if (i % 2 == 1)
            ++row;
    }

    // The two distances are results, not input: UpdateCaption fills them from the waypoints.
    EdPlanDistance = edit();
    EdPlanDistance->setReadOnly(true);
    EdGCDistance = edit();
    EdGCDistance->setReadOnly(true);
    label(QStringLiteral("Plan Distance:"), 0);
    grid->addWidget(EdPlanDistance, row, 1);
    label(QStringLiteral("Great-Circle Distance:"), 2);
    grid->addWidget(EdGCDistance, row++, 3);

    MemoRoute = new QPlainTextEdit(page);
    MemoRoute->setMaximumHeight(60);
    BtnUpdateRoute = new QPushButton(QStringLiteral("Update"), page);
    // In a dialog an auto-default button is pressed by Enter in another field. Here Enter in an
    // aerodrome edit should only finish that edit.
    BtnUpdateRoute->setAutoDefault(false);
    label(QStringLiteral("Route:"), 0);
    grid->addWidget(MemoRoute, row, 1, 1, 2);
    grid->addWidget(BtnUpdateRoute, row++, 3, Qt::AlignLeft | Qt::AlignTop);
    connect(BtnUpdateRoute, &QPushButton::clicked, this, [this] { UpdateFilingRoute(); });

    MemoComments = new QPlainTextEdit(page);
    label(QStringLiteral("Comments:"), 0);
    grid->addWidget(MemoComments, row++, 1, 1, 3);
    // row has already moved past the comments, so row - 1 is their row; it takes the spare height
    // of the page.
    grid->setRowStretch(row - 1, 1);

    // Immediate edits write into the plan as the user types.
    for (QLineEdit* e : {EdSpeed, EdAltitude, EdSimTimeOUTZulu, EdSimTimeOUTLocal, EdSimTimeINZulu, EdSimTimeINLocal})
        connect(e, &QLineEdit::textChanged, this, [this] { ImmediateAltitude(); });
    // currentTextChanged comes for text set by code as well as by the user, which is why the
    // handlers test FFilling.
    connect(EdRouteType, &QComboBox::currentTextChanged, this, [this] { ImmediateRouteType(); });
    connect(EdAircraft, &QComboBox::currentTextChanged, this, [this] { ImmediateDepartPos(); });
    connect(LstNetwork, &QComboBox::currentIndexChanged, this, [this] { ImmediateDepartPos(); });
    connect(EdDepartPos, &QComboBox::currentTextChanged, this, [this] { ImmediateDepartPos(); });
    // editingFinished comes on Enter or when the focus leaves, not for each key, so a half-typed
    // ID is not looked up. Text set by code does not raise it either, so ShowAerodromes can fill
    // these edits without starting a change of the plan.
    connect(EdDeparture, &QLineEdit::editingFinished, this, [this] { ApplyAerodrome(false); });
    connect(EdDestination, &QLineEdit::editingFinished, this, [this] { ApplyAerodrome(true); });

    // The property commands of the aerodrome edits, on their context menus.
    auto props = [this](QLineEdit* AEdit, const QString& ACaption) {
        auto* action = new QAction(ACaption, AEdit);
        connect(action, &QAction::triggered, this, [this, AEdit] { ShowAerodromeProperties(AEdit); });
        AEdit->addAction(action);
        // The right-click menu now shows the edit's own actions in place of the standard editing
        // menu.
        AEdit->setContextMenuPolicy(Qt::ActionsContextMenu);
    };
    props(EdDeparture, QStringLiteral("Departure airport properties"));
    props(EdDestination, QStringLiteral("Destination airport properties"));
    for (QLineEdit* e : EdAlt)
        props(e, QStringLiteral("Alternate airport properties"));
    return page;
}

QWidget* TFormFlightPlanNew::MakeProgressPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    LblAlarm = new QLabel(page);
    LblAlarm->setAlignment(Qt::AlignCenter);
    LblAlarm->setFixedHeight(40);
    layout->addWidget(LblAlarm, 0, 0, 1, 2);
    auto* progressGroup = new QGroupBox(QStringLiteral("  Flight Progress  "), page);
    auto* progressLayout = new QVBoxLayout(progressGroup);
    // The forty rows are taller than a laptop's screen: they scroll, so
    // that the window fits a low screen with every page.
    auto* progressScroll = new QScrollArea(progressGroup);
    progressScroll->setWidgetResizable(true);
    progressScroll->setFrameShape(QFrame::NoFrame);
    ProgressBox = new TFlightProgressBox(progressScroll);
    progressScroll->setWidget(ProgressBox);
    // The table is drawn on its group's face, as without the scrolling.
    ProgressBox->setAutoFillBackground(false);
    progressScroll->viewport()->setAutoFillBackground(false);
    progressLayout->addWidget(progressScroll);
    // Spans grid rows 1 and 2 on the left, beside the aircraft display in row 1 and the
    // environment display in row 2.
    layout->addWidget(progressGroup, 1, 0, 2, 1);

    // Builds a group with a table of names and blank values. The order of ANames is the order of
    // the rows, so code that sets values by row depends on it. The height reserved below grows
    // with the number of names: twelve rows for the aircraft, seven for the environment.
    auto makeDisplay = [&](const QString& ACaption, const QStringList& ANames, int ARow) {
        auto* group = new QGroupBox(ACaption, page);
        auto* box = new QVBoxLayout(group);
        auto* display = new TCorNameValueDisplay(group);
        QStringList lines;
        for (const QString& name : ANames)
            lines << name + QStringLiteral("= ");
        display->SetStrings(lines);
        QFont names(QStringLiteral("Segoe UI"));
        names.setPixelSize(12);
        display->SetLabelFont(names);
        QFont values(QStringLiteral("Segoe UI"));
        values.setPixelSize(15);
        values.setBold(true);
        display->setFont(values);
        display->SetDividerPos(200);
        // Every row in sight, however low the window.
        display->setMinimumHeight(display->MarginTop() + int(ANames.size()) * display->DefaultRowHeight());
        box->addWidget(display);
        layout->addWidget(group, ARow, 1);
        return display;
    };
    AircraftDisplay = makeDisplay(
        QStringLiteral("  Aircraft Performance Data  "),
        {QStringLiteral("Aircraft Type"), QStringLiteral("Model Title"), QStringLiteral("Engines"),
         QStringLiteral("Maximum Speed (Redline)"), QStringLiteral("Minimum Drag Speed"), QStringLiteral("Descent Rate"),
         QStringLiteral("Stall Speed (Clean)"), QStringLiteral("Stall Speed (Landing)"),
         QStringLiteral("Min. Runway Length - Takeoff"), QStringLiteral("Min. Runway Length - Landing"),
         QStringLiteral("Max. Gross Weight"), QStringLiteral("Total Weight")},
        1);
    EnvironmentDisplay = makeDisplay(
        QStringLiteral("  Environmental Data  "),
        {QStringLiteral("Outside Air Temperature (OAT)"), QStringLiteral("Barometer Pressure"),
         QStringLiteral("Visibility"), QStringLiteral("Wind Direction"), QStringLiteral("Wind Speed"),
         QStringLiteral("Headwind Component"), QStringLiteral("Crosswind Component")},
        2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return page;
}

void TFormFlightPlanNew::showEvent(QShowEvent* AEvent)
{
    TMessageReceiver<TFormBaseDialog>::showEvent(AEvent);
    // A spontaneous show comes from the window system, as when a minimised window is restored. The
    // user then keeps the page he was on and the lists are not rebuilt.
    if (AEvent->spontaneous())
        return;
    Pages->setCurrentIndex(0);
    SendToMain(UM_SHOWFORMNOTIFY, FORMID_FLIGHTPLAN, 1);
    // Needed after the plan is set: in a new window PopulateForm saw a list holding only OFFLINE,
    // so an ATCNetIndex of "2" selected nothing. With the networks in the list the plan's choice
    // can be selected.
    FillNetworkList();
    UpdateCaption();
    UpdateStatusBar();
    ConnectedChanged();
}

void TFormFlightPlanNew::keyPressEvent(QKeyEvent* AEvent)
{
    // The editor has no Cancel: Escape would close it, and free it, with
    // the plan still open in it.
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        AEvent->accept();
        return;
    }
    TMessageReceiver<TFormBaseDialog>::keyPressEvent(AEvent);
}

void TFormFlightPlanNew::changeEvent(QEvent* AEvent)
{
    TMessageReceiver<TFormBaseDialog>::changeEvent(AEvent);
    // The plan holds the typed details before another window reads it.
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow())
        SaveForm();
}

// Compares the elements themselves, not their contents: a plan that was changed in place needs
// AForceUpdate to be read again, while another element with equal contents counts as a new plan. A
// null plan leaves an empty form and "NO PLAN" in the status bar. Clearing first removes values
// that PopulateForm does not overwrite, such as the aerodromes of the former plan when the new one
// has no waypoints.
void TFormFlightPlanNew::SetPlan(const INodePtr& APlan, bool AForceUpdate)
{
    if (APlan == FPlan && !AForceUpdate)
        return;
    ClearForm();
    FPlan = APlan;
    PopulateForm();
    UpdateActions();
}

void TFormFlightPlanNew::UpdateActions()
{
    // A point at the map centre goes to the active plan: moving it within
    // another plan shown here (a tour leg) would reorder the wrong plan.
    CmdNewWaypointAtMapCenter->setEnabled(FPlan && Data && FPlan == Data->FFlightPlan);
}

void TFormFlightPlanNew::ClearForm()
{
    // Emptying the altitude or a combo box raises change signals, and FPlan may still be the
    // former plan here. Without the flag the handlers would write the blanks into it. The flag is
    // simply lowered at the end, so this must not be called from within another filling.
    FFilling = true;
    DateOfFlight->setDate(QDate::currentDate());
    for (QLineEdit* e : {EdFlightNo, EdDeparture, EdDestination, EdSimTimeOUTZulu, EdSimTimeOUTLocal,
                         EdSimTimeINZulu, EdSimTimeINLocal, EdRealTimeOUTZulu, EdRealTimeOUTLocal, EdRealTimeINZulu,
                         EdRealTimeINLocal, EdAltitude, EdSpeed, EdAlt[0], EdAlt[1], EdAlt[2], EdAlt[3],
                         EdPlanDistance, EdGCDistance})
        e->clear();
    for (QComboBox* box : {EdType, EdAircraft, EdDepartPos, EdRouteType})
        box->setEditText(QString());
    MemoRoute->clear();
    MemoComments->clear();
    LstTypeOfPlan->setCurrentIndex(-1);
    LstNetwork->setCurrentIndex(0);
    // Index 12 is offset zero, the ZULU entry of TimeZoneItems.
    LstDepartureTZ->setCurrentIndex(12);
    LstDestinationTZ->setCurrentIndex(12);
    List->SetNumRows(0);
    FFilling = false;
}

// Copies the plan into the widgets. With no plan only the waypoint list, the caption and the
// status bar are brought up to date; the fields stay as ClearForm left them.
void TFormFlightPlanNew::PopulateForm()
{
    if (!FPlan) {
        List->SetNumRows(0);
        UpdateCaption();
        UpdateStatusBar();
        return;
    }
    // The texts are set one after another, and each may raise a change signal. With the flag down,
    // the handlers would write to the plan in the middle of reading it.
    FFilling = true;
    SetComboText(EdType, FPlan->GetAttr(u"Type"));
    SetComboText(EdRouteType, FPlan->GetAttr(u"RouteType"));
    EdAltitude->setText(FPlan->GetAttr(u"Altitude"));
    // The handler that normally sets the colour is silent during filling, so a yellow left from
    // the previous plan has to be removed here.
    SetYellow(EdAltitude, false);
    SetComboText(EdDepartPos, FPlan->GetAttr(u"DepartPos"));
    EdSimTimeOUTZulu->setText(FPlan->GetAttr(u"SimTimeOUTZulu"));
    EdSimTimeOUTLocal->setText(FPlan->GetAttr(u"SimTimeOUTLocal"));
    EdSimTimeINZulu->setText(FPlan->GetAttr(u"SimTimeINZulu"));
    EdSimTimeINLocal->setText(FPlan->GetAttr(u"SimTimeINLocal"));
    MemoComments->setPlainText(FPlan->GetAttr(u"Comments"));
    for (int i = 0; i < 4; ++i)
        EdAlt[i]->setText(FPlan->GetAttr(QStringLiteral("Alt%1").arg(i + 1)));
    SetComboText(EdAircraft, FPlan->GetAttr(u"Aircraft").toUpper());
    EdFlightNo->setText(FPlan->GetAttr(u"FlightNo").toUpper());
    EdSpeed->setText(FPlan->GetAttr(u"Speed").toUpper());
    LstTypeOfPlan->setCurrentIndex(ListIndex(FPlan, u"TypeOfPlan", LstTypeOfPlan->count()));
    LstNetwork->setCurrentIndex(ListIndex(FPlan, u"ATCNetIndex", LstNetwork->count()));
    // setChecked does not emit triggered, so showing the plan's choice does not send a circle
    // message to the main window.
    CmdShowDestCircles->setChecked(AttrTrue(FPlan, u"ShowDestCircles"));
    CmdShowDepCircles->setChecked(AttrTrue(FPlan, u"ShowDepartCircles"));
    FFilling = false;
    const int count = WaypointCount();
    List->SetNumRows(count);
    List->InvalidateRows();
    // With no waypoints there is no route, and the aerodrome edits are left as they are.
    if (count > 0)
        UpdateFilingRoute();
    UpdateCaption();
    UpdateStatusBar();
}

// Writes the details to the plan; it does nothing without one. The aerodromes are not among them,
// since they are waypoints and change only through ApplyAerodrome. It may run often (on a change
// of page, on deactivation, before saving to a file), and running it twice gives the same result.
void TFormFlightPlanNew::SaveForm()
{
    if (!FPlan)
        return;
    FPlan->SetAttr(u"Type", EdType->currentText().trimmed().toUpper());
    StoreListIndex(FPlan, u"TypeOfPlan", LstTypeOfPlan->currentIndex());
    FPlan->SetAttr(u"Aircraft", EdAircraft->currentText().toUpper());
    FPlan->SetAttr(u"FlightNo", EdFlightNo->text().toUpper());
    StoreListIndex(FPlan, u"ATCNetIndex", LstNetwork->currentIndex());
    FPlan->SetAttr(u"DepartPos", EdDepartPos->currentText());
    // An emptied time takes its attribute out of the plan instead of leaving an empty one; the
    // four alternates are treated the same way.
    StoreOrRemove(FPlan, u"SimTimeOUTZulu", EdSimTimeOUTZulu->text());
    StoreOrRemove(FPlan, u"SimTimeINZulu", EdSimTimeINZulu->text());
    StoreOrRemove(FPlan, u"SimTimeOUTLocal", EdSimTimeOUTLocal->text());
    StoreOrRemove(FPlan, u"SimTimeINLocal", EdSimTimeINLocal->text());
    const QString routeType = EdRouteType->currentText().trimmed();
    // "Direct" is stored as an empty RouteType; other types are stored as typed, without the
    // blanks around them.
    FPlan->SetAttr(u"RouteType", routeType == u"Direct" ? QString() : routeType);
    FPlan->SetAttr(u"Altitude", EdAltitude->text());
    FPlan->SetAttr(u"Speed", EdSpeed->text());
    for (int i = 0; i < 4; ++i)
        StoreOrRemove(FPlan, QStringLiteral("Alt%1").arg(i + 1), EdAlt[i]->text().toUpper());
    FPlan->SetAttr(u"Comments", MemoComments->toPlainText());
}

// Stores the altitude at each change. An empty edit turns yellow and is not stored here: selecting
// "FL370" and deleting it leaves "FL370" in the plan until the first new character is typed.
void TFormFlightPlanNew::ImmediateAltitude()
{
    if (FFilling || !FPlan)
        return;
    const QString altitude = EdAltitude->text().trimmed();
    if (!altitude.isEmpty())
        FPlan->SetAttr(u"Altitude", altitude);
    SetYellow(EdAltitude, altitude.isEmpty());
}

void TFormFlightPlanNew::ImmediateRouteType()
{
    if (FFilling || !FPlan)
        return;
    const QString text = EdRouteType->currentText().trimmed();
    FPlan->SetAttr(u"RouteType", EdRouteType->currentText() == u"Direct" ? QString() : text);
}

void TFormFlightPlanNew::ImmediateDepartPos()
{
    if (FFilling || !FPlan)
        return;
    FPlan->SetAttr(u"DepartPos", EdDepartPos->currentText().trimmed());
}

// Also fills the two distance fields, so code that changes the waypoints must call this to keep
// title and details in step.
void TFormFlightPlanNew::UpdateCaption()
{
    // The two distances of the details page show what the caption shows.
    const int count = WaypointCount();
    if (count == 0) {
        setWindowTitle(QStringLiteral("Flight Plan"));
        EdPlanDistance->clear();
        EdGCDistance->clear();
        return;
    }
    const INodePtr first = Waypoint(0);
    const INodePtr last = Waypoint(count - 1);
    // The DistRem of the first waypoint serves as the length of the whole plan, both in the title
    // and in the field below. The great-circle distance is worked out from the two end positions
    // alone; with a single waypoint both ends are the same node and it is 0.
    setWindowTitle(Format(u"Flight Plan %s-%s (%s NM)",
                          {first->GetAttr(u"ID"), last->GetAttr(u"ID"), first->GetAttr(u"DistRem")}));
    EdPlanDistance->setText(first->GetAttr(u"DistRem"));
    EdGCDistance->setText(
        Format(u"%.0n", {LatLonDistance(ReadNodeLatLon(first), ReadNodeLatLon(last), EarthRadiusNM)}));
}

// The list counts from 0 and the panel from 1: row 0 of five shows "Waypoint 1 of 5". A negative
// index means no row is selected, and then only the number of waypoints is shown.
void TFormFlightPlanNew::UpdateStatusBar()
{
    if (!FPlan)
        StatusPanels[0]->setText(QStringLiteral("NO PLAN"));
    else if (List->ItemIndex() < 0)
        StatusPanels[0]->setText(Format(u"%d waypoints", {WaypointCount()}));
    else
        StatusPanels[0]->setText(Format(u"Waypoint %d of %d", {List->ItemIndex() + 1, WaypointCount()}));
}

void TFormFlightPlanNew::UpdateFilingRoute()
{
    if (!FPlan)
        return;
    MemoRoute->setPlainText(GetFilingRoute());
    ShowAerodromes();
}

// Shows the IDs of the plan's ends; without waypoints the edits keep their text. Example for one
// waypoint: the user typed EGLL as the destination of an empty plan. The departure edit does not
// hold EGLL and the destination edit does, so EGLL stays there and the departure is cleared.
void TFormFlightPlanNew::ShowAerodromes()
{
    const int count = WaypointCount();
    if (count == 0)
        return;
    const QString first = Waypoint(0)->GetAttr(u"ID").toUpper();
    if (count > 1) {
        EdDeparture->setText(first);
        EdDestination->setText(Waypoint(count - 1)->GetAttr(u"ID").toUpper());
        return;
    }
    // One waypoint is one end of the plan, not both: it stays in the edit
    // the user typed it into (the departure edit when neither holds it), and
    // the other edit is left for the other end. Shown in both, a click into
    // the second edit would add the user's typing to the first's ID.
    const bool inDestination = EdDeparture->text().trimmed().compare(first, Qt::CaseInsensitive) != 0 &&
                               EdDestination->text().trimmed().compare(first, Qt::CaseInsensitive) == 0;
    (inDestination ? EdDestination : EdDeparture)->setText(first);
    (inDestination ? EdDeparture : EdDestination)->clear();
}

// Makes the typed airport the first or last waypoint. Empty text, an unchanged ID and an unknown
// airport leave the plan as it was, and the edit is put back to show it.
void TFormFlightPlanNew::ApplyAerodrome(bool ADestination)
{
    QLineEdit* edit = ADestination ? EdDestination : EdDeparture;
    if (!FPlan || edit->isReadOnly() || FFilling)
        return;
    const QString text = edit->text().trimmed().toUpper();
    const int count = WaypointCount();
    // The waypoint now at this end; null in an empty plan. With one waypoint it is the same node
    // for both ends, which is why the replace test further down needs more care.
    const INodePtr current = count == 0 ? nullptr : Waypoint(ADestination ? count - 1 : 0);
    const QString currentID = current ? current->GetAttr(u"ID").toUpper() : QString();
    if (text.isEmpty()) {
        // The only waypoint may belong to the other edit. Putting its ID back here would show it
        // in both, so ShowAerodromes decides where it goes.
        if (count == 1)
            ShowAerodromes();
        else
            edit->setText(currentID);
        return;
    }
    // Leaving the edit without a change ends here, with no lookup and no update of the plan. Only
    // the spelling is tidied: " egll" becomes "EGLL".
    if (current && currentID.compare(text, Qt::CaseInsensitive) == 0) {
        edit->setText(text);
        return;
    }
    // Without a navigation database each new ID counts as not found, and the user gets the same
    // warning.
    const INodePtr airport = NavData ? NavData->FindAirport(text) : nullptr;
    if (!airport) {
        DialogMessageBox(this, QMessageBox::Warning, windowTitle(),
                         QStringLiteral("The airport \"") + text + QStringLiteral("\" is not in the navigation database."));
        if (count == 1)
            ShowAerodromes();
        else
            edit->setText(currentID);
        return;
    }
    // The plan gets a node of its own with the airport's values. The database record itself stays
    // where it is.
    const INodePtr point = NewNode(QStringLiteral("Waypoint"), ntElement);
    point->SetAttr(u"ID", airport->GetAttr(u"ID"));
    // Database records hold invariant numbers; plans hold regional ones.
    const TLatLon position = LatLonFromStrings(airport->GetAttr(u"Lat"), airport->GetAttr(u"Lon"));
    point->SetAttr(u"Lat", RegionalNumberText(position.Latitude));
    point->SetAttr(u"Lon", RegionalNumberText(position.Longitude));
    point->SetAttr(u"Descr", airport->GetAttr(u"Name"));
    point->SetAttr(u"Type", QStringLiteral("Airport"));
    const INodeCollectionPtr points = FPlan->GetNodeList();
    // An aerodrome at this end is replaced. The only waypoint of a plan is
    // the end whose edit shows it (ShowAerodromes): typed over there, it is
    // corrected; shown in the other edit, it stays, and the typed airport
    // becomes this end.
    const QLineEdit* other = ADestination ? EdDeparture : EdDestination;
    // Five waypoints ending in an airport: a new destination replaces index 4. Ending in a navaid,
    // it is added as index 5. With EGLL alone in the departure edit, LFPG typed as destination
    // finds EGLL in the other edit and is added as index 1; EGKK typed over EGLL finds the other
    // edit empty and replaces it.
    const bool replace = current && current->GetAttr(u"Type").compare(u"Airport", Qt::CaseInsensitive) == 0 &&
                         (count > 1 || other->text().trimmed().compare(currentID, Qt::CaseInsensitive) != 0);
    int index = 0;
    if (replace) {
        index = ADestination ? count - 1 : 0;
        // The new point goes in at the index just freed, so the rest of the route keeps its order.
        points->Delete(index);
        points->Insert(index, point);
    } else if (ADestination) {
        points->Add(point);
        index = points->GetCount() - 1;
    } else
        points->Insert(0, point);
    // The row count must grow before SetItemIndex below, since an added destination is a row the
    // list did not have.
    List->SetNumRows(points->GetCount());
    List->InvalidateRows();
    // The new point has no DistRem when it is inserted, and UpdateCaption reads that attribute, so
    // the change is announced before the caption is made.
    SendToMain(UM_PLANUPDATED);
    List->SetItemIndex(index);
    CenterMapOnRow(index);
    UpdateCaption();
    UpdateFilingRoute();
}

// An ID found in the database opens its properties; any other text, an empty one included, goes to
// the database search instead. Both messages carry a plain pointer to a node, and the search node
// is held by this method only until it returns, so a receiver that wants it for longer must take
// its own reference.
void TFormFlightPlanNew::ShowAerodromeProperties(QLineEdit* AEdit)
{
    const QString text = AEdit->text().trimmed();
    const INodePtr airport = NavData && !text.isEmpty() ? NavData->FindAirport(text) : nullptr;
    if (airport) {
        SendToMain(UM_PROPERTIES, WPARAM(airport.get()), LPARAM(static_cast<QWidget*>(this)));
        return;
    }
    const INodePtr result = NewNode(QStringLiteral("Result"), ntElement);
    result->SetAttr(u"Text", text.toUpper());
    SendToMain(UM_SEARCHDB, WPARAM(result.get()));
}

void TFormFlightPlanNew::FillNetworkList()
{
    // Restores the former value at the end instead of lowering the flag, so this can be called
    // during another filling.
    const bool filling = FFilling;
    FFilling = true;
    while (LstNetwork->count() > 1)
        LstNetwork->removeItem(1);
    // Only networks with an empty FileName are listed, so a list index is not an index into
    // OnlineATCWorld. With networks A, B and C, where B has a file name, the list is OFFLINE, A,
    // C, and a plan's ATCNetIndex of 2 means C.
    if (OnlineATCWorld)
        for (int i = 0; i < OnlineATCWorld->Count(); ++i)
            if (TOnlineATCNetwork* network = OnlineATCWorld->GetNetwork(i); network && network->FileName().isEmpty())
                LstNetwork->addItem(network->NetworkName());
    LstNetwork->setCurrentIndex(0);
    // The plan's network index names an entry of the list just made.
    if (FPlan && FPlan->HasAttr(u"ATCNetIndex"))
        LstNetwork->setCurrentIndex(ListIndex(FPlan, u"ATCNetIndex", LstNetwork->count()));
    FFilling = filling;
}

// Brings the connect button and both displays in line with the connection. It is called from the
// connection notification, from showEvent and from HandleMessage, and can be repeated freely.
void TFormFlightPlanNew::ConnectedChanged()
{
    if (FDestroying)
        return;
    const bool connected = Connected();
    CmdConnectToFSX->setChecked(connected);
    QPalette palette = AircraftDisplay->palette();
    // The palette may still hold the gray of an earlier call as WindowText. The normal colour is
    // therefore taken from ButtonText, which is not changed here.
    palette.setColor(QPalette::WindowText, connected ? palette.color(QPalette::ButtonText) : QColor(Qt::gray));
    AircraftDisplay->setPalette(palette);
    EnvironmentDisplay->setPalette(palette);
    // Values from the ended connection must not remain in view. They are cleared before
    // UpdateProgressValues runs, not after it.
    if (!connected) {
        AircraftDisplay->ClearValues();
        EnvironmentDisplay->ClearValues();
    }
    UpdateProgressValues();
}

// Handles only the position update and answers 0 to everything. An lParam above 0 also passes true
// to the progress box and checks the connection state again; other updates refresh just the values
// and the rows of the waypoint list.
LRESULT TFormFlightPlanNew::HandleMessage(unsigned Msg, WPARAM, LPARAM lParam)
{
    if (Msg != UM_UPDATECURRENTPOSITION)
        return 0;
    UpdateProgressValues();
    ProgressBox->Invalidate(lParam > 0);
    if (lParam > 0)
        ConnectedChanged();
    List->InvalidateRows();
    return 0;
}
