// The main window's view commands and status bar: centring, zoom, surface,
// the map modes, the plan, tour and track switches, and the panels that
// follow the map; the 200 ms pass that updates every command's state.
#include "UMainView.h"

#include "FMain.h"
#include "UMainMapCommands.h"
#include "UMainToolbar.h"

#include "components/UToggleCaptions.h"
#include "dialogs/FGoto.h"
#include "dialogs/MMain.h"
#include "foundation/UConfig.h"
#include "foundation/UDateTime.h"
#include "foundation/UFormat.h"
#include "globe/CtrlWorldMapUtils.h"
#include "globe/UMapTilt.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The configuration section for this view's settings: SetSurface writes ShowSurface and MapTexture
// to it, and ShowMeasureMode reads the two measurement colours from it.
const QString Global = QStringLiteral("Global");

// The status bar's panels get the room their widest texts need in the bar's
// font; those without a set of texts keep a width of their own. The network
// status, a free text, takes the rest of a wide row and gives up its room
// first in a narrow one, down to NetworkPanelLeast; a row narrower still
// shrinks every panel alike, so that each one starts inside the window.
constexpr int NetworkPanel = 5;
// A lower limit for panel 4: CreateStatusBar takes the larger of this and the width measured from
// one sample caption.
constexpr int NorthPanelWidth = 110;
// Counts only in the row's size hint. Place never uses it as the panel's width, because it works
// that out from the room the other panels leave.
constexpr int NetworkPanelWidth = 340;
constexpr int NetworkPanelLeast = 170;

// The widest text the program writes into a panel that shows numbers or a
// fixed set of texts; empty for the network status. The pointer's latitude
// is 100 off the globe; the zoom runs from -25 to 100 in steps of 1.25 times;
// a scale of 12 digits needs a map less than some 130 pixels wide at the
// smallest zoom; the pointer lies in the map, a few thousand pixels at most.
QString WidestPanelText(int APanel)
{
    // The cases are panel indexes and use the same format strings as UpdateStatusBar and
    // MapMouseMove. A change of a format there has to be repeated here, or the panel is measured
    // for the wrong text.
    switch (APanel)
    {
    case 0:
        return Format(u"Lat,Lon: %.12n, %.12n", {100.0, -179.999999999999});
    case 1:
        return Format(u"Center: %.5n,%.5n", {-89.99999, -179.99999});
    case 2:
        return Format(u"Zoom: %d (%.1nx)", {100, std::pow(1.25, 100)});
    // Eleven digits with three significant ones, as UpdateStatusBar rounds the scale, and with the
    // tilde, the longer of its two forms.
    case 3:
        return Format(u"Scale: ~1:%.0n", {99900000000.0});
    case 4:
        return TiltCaption(MakeLatLon(-88.8, -178.8));
    case 6:
        return Format(u"%d,%d %d ms (%d fps)", {9999, 9999, 999, 999});
    // Goes through the function that writes the real text, so the prefix and the UTC suffix are
    // measured too: "Shade: 2888-08-28 18:58:58 UTC".
    case 7:
        return TMainView::ShadePanelText(
            DateTimeFromQDateTime(QDateTime(QDate(2888, 8, 28), QTime(18, 58, 58), Qt::UTC)));
    // Panel 5 lands here; CreateStatusBar replaces the width measured from the empty text by
    // NetworkPanelWidth.
    default:
        return QString();
    }
}

// The row of the status bar's panels, from the left, each as wide as it was
// made unless the row's width asks otherwise (above).
class TStatusPanels : public QWidget
{
public:
    explicit TStatusPanels(QWidget* AParent) : QWidget(AParent)
    {
        // Ignored lets the bar's layout give the row whatever width there is, whatever the size
        // hint says; Fixed holds the height to the hint. The labels are placed by Place, not by a
        // layout.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    // The order of the calls gives the panels their indexes, and the sixth one becomes the network
    // panel that Place stretches. The label belongs to this widget as its child. AWidth is the
    // wanted width, kept for every later placing.
    QLabel* AddPanel(int AWidth)
    {
        auto* panel = new QLabel(this);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        FPanels.push_back({panel, AWidth});
        Place();
        return panel;
    }
    QSize sizeHint() const override
    {
        int width = 0;
        for (const auto& [panel, w] : FPanels)
            width += w;
        return QSize(width, Height());
    }
    // A width of 0 keeps the row from setting a least width for the window; Place deals with rows
    // that are too narrow.
    QSize minimumSizeHint() const override { return QSize(0, Height()); }

protected:
    void resizeEvent(QResizeEvent*) override { Place(); }

private:
    // The first panel's height stands for the whole row, which holds as long as all panels share
    // one font and frame. An empty row has height 0.
    int Height() const { return FPanels.empty() ? 0 : FPanels.front().first->sizeHint().height(); }
    // Splits the present width anew from the stored widths, so that shrinking leaves no trace when
    // the window grows again. With the others at 900 in all, a row of 1300 gives the network panel
    // 400. A row of 1000 would leave it 100, so it gets 170, the total is 1070, and every width is
    // scaled by 1000/1070: a panel of 214 becomes 200 and the network panel 158.
    void Place()
    {
        std::vector<int> widths;
        int others = 0;
        for (std::size_t i = 0; i < FPanels.size(); ++i)
        {
            widths.push_back(FPanels[i].second);
            if (i != NetworkPanel)
                others += FPanels[i].second;
        }
        // While the panels are still being added there may be no network panel yet; until then
        // each one simply has its own width.
        if (widths.size() > NetworkPanel)
        {
            const int rest = width() - others;
            if (rest >= NetworkPanelLeast)
                widths[NetworkPanel] = rest;
            else
            {
                widths[NetworkPanel] = NetworkPanelLeast;
                // The total is at least 170, so the division below has no zero divisor. It exceeds
                // the row's width whenever this branch runs, so the widths shrink, and as the
                // division rounds down their sum stays within the row.
                const qint64 total = others + NetworkPanelLeast;
                for (int& w : widths)
                    w = int(w * qint64(std::max(0, width())) / total);
            }
        }
        int x = 0;
        for (std::size_t i = 0; i < FPanels.size(); ++i)
        {
            FPanels[i].first->setGeometry(x, 0, widths[i], height());
            x += widths[i];
        }
    }
    // Each label with its wanted width, in panel order. The pointers do not own the labels; the
    // parent widget deletes them.
    std::vector<std::pair<QLabel*, int>> FPanels;
};

// The position in the array is the surface choice, the same number that SurfaceCaption,
// SurfaceChoiceOf and SetSurface use. Reordering the names would tie commands to the wrong
// surface.
const char* const SurfaceCommandNames[] = {"CmdSurfaceNone", "CmdSurfaceFlat", "CmdSurfaceGradient",
                                           "CmdSurfaceNight", "CmdSurfaceDay"};
// The position is the mode number of ChooseMapMode and ShowMeasureMode: 0 browse, 1 line, 2
// circle.
const char* const ModeCommandNames[] = {"CmdModeNormal", "CmdModeMeasure", "CmdModeCircle"};

} // namespace

QString TMainView::SurfaceCaption(int AChoice)
{
    switch (AChoice)
    {
    case 0:
        return QStringLiteral("No Surface");
    case 1:
        return QStringLiteral("Plain Unshaded Surface");
    case 2:
        return QStringLiteral("Plain Shaded Surface");
    case 3:
        return QStringLiteral("Nighttime Picture");
    default:
        return QStringLiteral("Daytime Picture");
    }
}

// The inverse of the mapping in SetSurface. A hidden surface gives 0 whatever the texture is,
// since the map keeps its texture while the surface is off. A texture not named here counts as 2,
// plain shaded.
int TMainView::SurfaceChoiceOf(bool AShowSurface, int ATexture)
{
    if (!AShowSurface)
        return 0;
    switch (ATexture)
    {
    case mtcFlat:
        return 1;
    case mtcNight:
        return 3;
    case mtcDay:
        return 4;
    default:
        return 2;
    }
}

TMainView::TMainView(TMainContext& AContext, TMainToolbar& AToolbar, TMainMapCommands& AMapCommands)
    : FContext(AContext), FToolbar(AToolbar), FMapCommands(AMapCommands)
{
    // The timer below calls the context's pass, not this object's ActionsUpdate; this handler is
    // how the pass gets back here.
    FContext.AddUpdateHandler([this] { ActionsUpdate(); });
    FUpdateTimer = std::make_unique<QTimer>();
    FUpdateTimer->setInterval(200);
    QObject::connect(FUpdateTimer.get(), &QTimer::timeout, this, [this] { FContext.ActionsUpdate(); });
    FUpdateTimer->start();
    // Moves and shows of the window update the status bar.
    FContext.Form.installEventFilter(this);
}

TMainView::~TMainView()
{
    // The timer stops before any member goes. The context and its form must still exist at this
    // point, because the event filter is taken off the form.
    StopTimers();
    FContext.Form.removeEventFilter(this);
}

void TMainView::StopTimers()
{
    // May be called again later, as the destructor does: stopping a stopped timer has no effect.
    FUpdateTimer->stop();
}

bool TMainView::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == &FContext.Form && (AEvent->type() == QEvent::Move || AEvent->type() == QEvent::Show))
        UpdateStatusBar();
    // The filter only watches; returning true would keep the event from the form.
    return false;
}

// ---------------------------------------------------------------------------
// The status bar

void TMainView::CreateStatusBar()
{
    QStatusBar* bar = FContext.Form.statusBar();
    auto* row = new TStatusPanels(bar);
    row->setObjectName(QStringLiteral("StatBar"));
    for (int i = 0; i < PanelCount; ++i)
    {
        // A throwaway label with the same parent and frame as the real panels, so that its hint
        // includes the same font, frame and margins. It is deleted at once, or it would stay in
        // the row as a stray child.
        auto* measure = new QLabel(WidestPanelText(i), row);
        measure->setFrameShape(QFrame::StyledPanel);
        measure->setFrameShadow(QFrame::Sunken);
        int width = measure->minimumSizeHint().width();
        delete measure;
        if (i == 4)
            width = std::max(width, NorthPanelWidth);
        else if (i == NetworkPanel)
            width = NetworkPanelWidth;
        QLabel* panel = row->AddPanel(width);
        panel->setObjectName(QStringLiteral("StatBarPanel%1").arg(i));
        FPanels[std::size_t(i)] = panel;
    }
    // The stretch of 1 hands the row the bar's free width, which Place then shares out.
    bar->addWidget(row, 1);
}

void TMainView::UpdateStatusBar()
{
    TWorldMapGL* map = FContext.Map;
    // CreateStatusBar fills all the panels in one go, so the first one answers for the rest. The
    // form's events can arrive before the map or the bar exists, and are then ignored.
    if (!map || !FPanels[0])
        return;
    const TLatLon center = map->MapCenter();
    FPanels[1]->setText(Format(u"Center: %.5n,%.5n", {center.Latitude, center.Longitude}));
    FPanels[2]->setText(Format(u"Zoom: %d (%.1nx)", {map->Zoom(), map->ZoomFactor()}));
    // MapScale gives the scale and sets this flag, which decides between "1:" and the approximate
    // "~1:".
    bool measured = false;
    const double scale = map->MapScale(measured);
    // Without a positive scale the panel is emptied, so that no earlier scale stays on show.
    // Otherwise three significant digits are kept: 12,345,678 is shown as 12,300,000.
    if (scale > 0)
        FPanels[3]->setText(
            Format(measured ? u"Scale: 1:%.0n" : u"Scale: ~1:%.0n", {RoundToSignificant(scale, 3)}));
    else
        FPanels[3]->clear();
    FPanels[4]->setText(map->NorthText());
}

QString TMainView::ShadePanelText(TDateTime ACustom)
{
    if (ACustom == 0)
        return QString();
    // The time is converted as UTC, to agree with the suffix; local time here would make the
    // panel's text wrong.
    return QStringLiteral("Shade: ") +
           QDateTimeFromDateTime(ACustom, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
           QStringLiteral(" UTC");
}

void TMainView::MapMouseMove(double ALat, double ALon)
{
    TWorldMapGL* map = FContext.Map;
    if (!map || !FPanels[0])
        return;
    FPanels[0]->setText(Format(u"Lat,Lon: %.12n, %.12n", {ALat, ALon}));
    // The pixel position is read from the cursor, not passed in, because MapMovedUnderPointer
    // calls this too, without a mouse event.
    const QPoint client = map->mapFromGlobal(QCursor::pos());
    FPanels[6]->setText(
        Format(u"%d,%d %d ms (%d fps)", {client.x(), client.y(), int(map->Tick()), map->FPS()}));
    // Reached only when both the map and the status bar exist; before that the map commands hear
    // nothing of the pointer.
    FMapCommands.MapPointerMoved(ALat, ALon);
}

// ---------------------------------------------------------------------------
// Commands

void TMainView::CreateViewCommands(QMenu* AMapMenu, QMenu* AViewMenu)
{
    QWidget& form = FContext.Form;
    // Makes one command: the form owns the action, the object name identifies it, and the
    // context's table lets Command find it by that name, as Checked does. Without a menu the
    // action is added to the form itself. With this object as the connection's receiver, the
    // connection ends when the object goes.
    auto command = [this, &form](QMenu* AMenu, const char* AName, const QString& ACaption, const char* AHint,
                                 std::function<void()> AExecute) {
        auto* action = new QAction(ACaption, &form);
        action->setObjectName(QString::fromLatin1(AName));
        action->setStatusTip(QString::fromUtf8(AHint));
        if (AMenu)
            AMenu->addAction(action);
        else
            form.addAction(action);
        QObject::connect(action, &QAction::triggered, this, std::move(AExecute));
        FContext.AddToTable(action);
        return action;
    };
    // Fetches the map when a command runs, not when it is made, so the commands may be created
    // before the map. Each handler still tests for null.
    auto map = [this] { return FContext.Map; };

    AMapMenu->addSeparator();
    command(AMapMenu, "CmdZoomIn", QStringLiteral("Zoom In"), "Zoom in", [map] {
        if (map())
            map()->ZoomIn();
    });
    command(AMapMenu, "CmdZoomOut", QStringLiteral("Zoom Out"), "Zoom out", [map] {
        if (map())
            map()->ZoomOut();
    });
    // Zoom level 0 is the factor 1, as each level multiplies by 1.25.
    command(AMapMenu, "CmdZoom1x", QStringLiteral("Zoom 1x"), "Zoom out until the globe is as wide as the map", [map] {
        if (map())
            map()->SetZoom(0);
    });
    AMapMenu->addSeparator();
    command(AMapMenu, "CmdCenterAtLatLon", QStringLiteral("Center At (Lat,Lon)..."),
            "Center the map at a latitude and longitude that you type", [this] { CmdCenterAtLatLonExecute(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    command(AMapMenu, "CmdCenterAt00", QStringLiteral("Center At (0,0)"),
            "Center the map at latitude 0, longitude 0, untilted", [map] {
                if (!map())
                    return;
                map()->SetMapTilt(MakeLatLon(0, 0));
                map()->SetMapCenter(MakeLatLon(0, 0));
            });
    // Space, Insert, Home and End are the map's keys (the key handler of the
    // window commands); the menu only shows them.
    command(AMapMenu, "CmdCenterDefault", QStringLiteral("Home (Default)\tSpace"),
            "Center the map at the home position (Ctrl+Space: at 0, 0)",
            [this] { CmdCenterDefaultExecute(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)); });
    command(AMapMenu, "CmdCenterAtAircraftPos", QStringLiteral("Center On Aircraft Position\tIns"),
            "Center the map at the aircraft's position", [this] { CmdCenterAtAircraftPosExecute(); });
    command(nullptr, "CmdCenterHome", QStringLiteral("Home"), "Center at the plan's first waypoint",
            [this] { CmdCenterHomeExecute(); });
    command(nullptr, "CmdCenterEnd", QStringLiteral("End"), "Center at the plan's last waypoint",
            [this] { CmdCenterEndExecute(); });
    // The handler is empty because the check mark itself is the setting: AutoCenterOnCurrPos reads
    // it by the command's name.
    command(nullptr, "CmdMapFollowsAc", QStringLiteral("Auto-Center on Aircraft Position"),
            "Keep the map centred on the aircraft", [] {})
        ->setCheckable(true);
    AMapMenu->addSeparator();
    auto* modes = new QActionGroup(this);
    // The group does not manage the marks; ShowMeasureMode sets all three. Clicking the marked
    // Linear item first makes Qt unmark it, then ChooseMapMode(1) runs and, with a map,
    // ShowMeasureMode marks it again.
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    const char* const modeCaptions[] = {"Browse Mode", "Linear Measure Mode", "Circle Measure Mode"};
    const char* const modeHints[] = {"Drag the globe with the mouse",
                                     "Double-click two points to measure the distance and course between them",
                                     "Double-click a centre and an edge point to measure a circle"};
    for (int mode = 0; mode < 3; ++mode)
    {
        QAction* action = command(AMapMenu, ModeCommandNames[mode], QString::fromLatin1(modeCaptions[mode]),
                                  modeHints[mode], [this, mode] { ChooseMapMode(mode); });
        action->setCheckable(true);
        // Only sets the initial mark. The handler hangs on triggered, which setChecked does not
        // send, so the map's mode is not touched here.
        action->setChecked(mode == 1);
        modes->addAction(action);
    }
    command(AMapMenu, "CmdPinMeasureAtCenter", QStringLiteral("Pin Measure at Map Center"),
            "Start or end a measurement at the centre of the map, as a double click there does", [map] {
                if (map())
                    map()->ToggleMeasureMode(map()->MapCenter());
            });

    AViewMenu->addSeparator();
    FSurfaceMenu = AViewMenu->addMenu(QStringLiteral("Earth's Surface"));
    FSurfaceMenu->setObjectName(QStringLiteral("MiSurface"));
    for (int choice = 0; choice < 5; ++choice)
    {
        QAction* action = command(FSurfaceMenu, SurfaceCommandNames[choice], SurfaceCaption(choice),
                                  "The surface of the globe", [this, choice] { SetSurface(choice); });
        action->setCheckable(true);
        FSurfaceActions[std::size_t(choice)] = action;
    }
    // The toolbar's surface button shares this very menu, so both places show the same actions and
    // marks.
    FToolbar.SetSurfaceMenu(FSurfaceMenu);

    command(nullptr, "CmdTrackReset", QStringLiteral("Reset Flight Track..."),
            "Clear the recorded flight track and start a new one", [this] { CmdTrackResetExecute(); });

    // These two switches are made elsewhere and must be in the command table by now; a missing one
    // is skipped and would not reach the map when switched. The toggled signal also reports
    // changes made by code, not only clicks.
    for (const char* name : {"CmdDrawCoastlines", "CmdDrawCrosshairs"})
        if (QAction* action = FContext.Command(QString::fromLatin1(name)))
            QObject::connect(action, &QAction::toggled, this, [this] { ApplyMapSwitches(); });
}

void TMainView::MapMovedUnderPointer()
{
    TWorldMapGL* map = FContext.Map;
    // The pointer must be over the map itself. When another widget or window covers it there, or
    // the pointer is elsewhere, the panels keep their last values.
    if (!map || QApplication::widgetAt(QCursor::pos()) != map)
        return;
    const QPoint client = map->mapFromGlobal(QCursor::pos());
    // As a mouse move reports it, off the globe too.
    double lat = 0, lon = 0;
    map->ClientToLatLon(client.x(), client.y(), lat, lon);
    MapMouseMove(lat, lon);
}

void TMainView::WireMapView()
{
    // Call it when the map exists, otherwise nothing is connected, and after the status bar and
    // the map switches are made: ApplyMapSwitches takes a missing switch as off.
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return;
    map->OnMapMouseMove = [this](TBaseWorldMapGL&, double ALat, double ALon) { MapMouseMove(ALat, ALon); };
    // A still pointer gets no mouse move when the globe turns beneath it, so the pointer's panels
    // are refreshed here as well as the centre's.
    map->OnCenterChange = [this](TBaseWorldMapGL&, const TLatLon&) {
        UpdateStatusBar();
        MapMovedUnderPointer();
    };
    map->OnZoomChange = [this](TBaseWorldMapGL&, int) {
        UpdateStatusBar();
        MapMovedUnderPointer();
    };
    map->OnResize = [this](TBaseWorldMapGL&) { UpdateStatusBar(); };
    ApplyMapSwitches();
    UpdateStatusBar();
}

void TMainView::ApplyMapSwitches()
{
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return;
    // Works on a copy and hands it back only if something changed, so the map's other options stay
    // as they are and it gets no needless update.
    TMapCtrlOptions options = map->Options();
    Checked("CmdDrawCoastlines") ? options.Include(moShowCoastlines) : options.Exclude(moShowCoastlines);
    Checked("CmdDrawCrosshairs") ? options.Include(moShowCenter) : options.Exclude(moShowCenter);
    if (!(options == map->Options()))
        map->SetOptions(options);
}

bool TMainView::Checked(const char* ACommand) const
{
    const QAction* action = FContext.Command(QString::fromLatin1(ACommand));
    // A command missing from the table counts as unchecked.
    return action && action->isChecked();
}

bool TMainView::AutoCenterOnCurrPos() const
{
    return Checked("CmdMapFollowsAc");
}

bool TMainView::ShowPlan() const
{
    return Checked("CmdShowFlightPlan");
}

bool TMainView::ShowTour() const
{
    return Checked("CmdShowTour");
}

void TMainView::CmdCenterAtLatLonExecute()
{
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return;
    // The dialog starts from the present centre; the map moves only when Execute returns true.
    double lat = map->MapCenter().Latitude;
    double lon = map->MapCenter().Longitude;
    if (TFormGoto::Execute(FContext.Parent(), lat, lon))
        map->SetMapCenter(MakeLatLon(lat, lon));
}

void TMainView::CmdCenterDefaultExecute(bool ACtrl)
{
    if (TWorldMapGL* map = FContext.Map)
        map->SetCenter(ACtrl ? MakeLatLon(0, 0) : map->DefaultMapCenter());
}

void TMainView::CmdCenterAtAircraftPosExecute()
{
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return;
    if (Data && Data->CurrPos.Latitude * Data->CurrPos.Longitude != 0)
        map->SetCenter(MakeLatLon(Data->CurrPos.Latitude, Data->CurrPos.Longitude));
    else
        CmdCenterHomeExecute();
}

void TMainView::CmdCenterHomeExecute()
{
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return;
    if (Data && Data->FlightPlanExists())
    {
        // The plan's current waypoint moves along with the map, so the two agree.
        Data->FWaypointIndex = 0;
        map->SetCenter(Data->FlightPlanFromLatLon());
    }
    else if (map->MapMode() == MapModeMeasureEnd)
        map->SetCenter(map->MeasureStart());
    else
        CmdCenterDefaultExecute(false);
}

void TMainView::CmdCenterEndExecute()
{
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return;
    if (Data && Data->FlightPlanExists())
    {
        // The indexes start at 0: with 5 waypoints the last is 4.
        Data->FWaypointIndex = Data->FFlightPlan->GetNodeList()->GetCount() - 1;
        map->SetCenter(Data->FlightPlanToLatLon());
    }
    else if (map->MapMode() == MapModeMeasureEnd)
        map->SetCenter(map->MeasureEnd());
    else
        CmdCenterDefaultExecute(false);
}

void TMainView::CmdTrackResetExecute()
{
    // With nothing recorded there is nothing to lose, so no question is asked.
    if (!Data || !Data->FlightTrack || Data->FlightTrack->Count() == 0)
        return;
    // Both No and Cancel leave the track alone, as does closing the question without a Yes.
    if (FContext.MessageBox(QMessageBox::Question, QStringLiteral("Reset/clear the current flight-track?"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    Data->InitFlightTrack();
    // Asks for a repaint, since the map would otherwise go on showing the old track until
    // something else redraws it.
    if (FContext.Map)
        FContext.Map->update();
}

// ---------------------------------------------------------------------------
// The surface

int TMainView::CurrentSurface() const
{
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return 0;
    // Derived from the map each time, not stored here, so a surface changed by other code is seen
    // as well.
    return SurfaceChoiceOf(map->Options().Contains(moShowSurface), map->MapTexture());
}

void TMainView::SetSurface(int AChoice)
{
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return;
    TMapCtrlOptions options = map->Options();
    // Choice 0 only hides the surface and leaves the texture. After the night picture, switching
    // to 0 saves ShowSurface as false and MapTexture still as night.
    if (AChoice == 0)
        options.Exclude(moShowSurface);
    else
    {
        options.Include(moShowSurface);
        // Choice 2, and any number outside the known ones, gets the gradient texture.
        map->SetMapTexture(AChoice == 1 ? mtcFlat : AChoice == 3 ? mtcNight : AChoice == 4 ? mtcDay : mtcGradient);
    }
    map->SetOptions(options);
    UpdateSurfaceCommands();
    if (Config)
    {
        Config->WriteBool(Global, QStringLiteral("ShowSurface"), AChoice != 0);
        Config->WriteInt(Global, QStringLiteral("MapTexture"), int(map->MapTexture()));
    }
}

void TMainView::UpdateSurfaceCommands()
{
    // The surface actions exist only once the menu is made; before that their pointers are null.
    if (!FContext.Map || !FSurfaceMenu)
        return;
    // The map decides which mark is set. A click on the choice already marked makes Qt unmark it,
    // and this puts the mark back. As the update pass calls it too, a change made elsewhere shows
    // up at the next pass.
    const int current = CurrentSurface();
    for (int choice = 0; choice < 5; ++choice)
        if (QAction* action = FSurfaceActions[std::size_t(choice)]; action->isChecked() != (choice == current))
            action->setChecked(choice == current);
    FToolbar.ShowSurfaceChoice(current, QStringLiteral("Earth's surface: ") + SurfaceCaption(current));
}

// ---------------------------------------------------------------------------
// Map modes

void TMainView::ChooseMapMode(int AMode)
{
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return;
    if (AMode == 1 || AMode == 2)
    {
        // Only browse mode has to be left first. When the map is already measuring, its mode stays
        // and just the tool changes.
        if (map->MapMode() == MapModeNormal)
            map->SetMapMode(MapModeMeasureNone);
        map->ChangeMeasureTool(AMode == 1 ? MeasureModeLine : MeasureModeCircle);
    }
    else
    {
        map->SetMapMode(MapModeNormal);
        map->SetMeasureMode(MeasureModeNone);
    }
    ShowMeasureMode(AMode);
}

void TMainView::ShowMeasureMode(int AMode)
{
    // Marks the one command that matches and unmarks the others; a number outside 0 to 2 leaves
    // all three unmarked. This happens even without a map.
    for (int mode = 0; mode < 3; ++mode)
        if (QAction* action = FContext.Command(QString::fromLatin1(ModeCommandNames[mode])))
            action->setChecked(mode == AMode);
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return;
    // The colour is read again at each choice of a tool, so a changed option takes effect the next
    // time one is chosen.
    if (AMode >= 1 && AMode <= 3 && Config)
    {
        const bool circle = AMode == 2;
        // Opaque red 255, green 178, blue 0 when the option is missing.
        map->SetMeasureColor(Config->ReadColor(
            Global, circle ? QStringLiteral("MeasureCircleColor") : QStringLiteral("MeasureLineColor"), 0xFF00B2FF,
            true));
    }
    map->setCursor(Qt::ArrowCursor);
}

void TMainView::CancelMeasuring()
{
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return;
    map->SetMapMode(MapModeMeasureNone);
    map->ClearMeasureList();
    // The tool is read back from the map after the clearing. The cast relies on the measure modes
    // having the same numbers as the mode commands, 1 for the line and 2 for the circle.
    ShowMeasureMode(int(map->MeasureMode()));
}

// ---------------------------------------------------------------------------
// The update pass

void TMainView::ActionsUpdate()
{
    // Null until the toolbar has made its toggle captions; the pass may already be running by
    // then.
    if (TToggleCaptions* captions = FToolbar.ToggleCaptions())
        for (QAction* action : captions->Items())
            captions->Update(action);
    if (QAction* layers = FContext.Command(QStringLiteral("CmdViewLayers")))
    {
        // The function is tested before the call, because calling an empty std::function throws.
        // The mark follows the pane, so a pane closed by other means unmarks the command at the
        // next pass.
        const bool shown = PaneShown && PaneShown();
        if (layers->isChecked() != shown)
            layers->setChecked(shown);
    }
    UpdateSurfaceCommands();
}
