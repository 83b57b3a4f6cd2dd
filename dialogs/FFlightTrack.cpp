/*
 * Shows the recorded flight track in two lists, one of computed statistics and one with a row per
 * fix. Neither list holds data: their callbacks read Data->FlightTrack when a cell is drawn, and
 * the refresh methods only set row counts and request a repaint. CreateAndShow makes the window or
 * reuses the existing one, and showing it fills both lists. After that, WM_UPDATETRACK messages
 * keep them current. Two static pointers track the window, one for its existence and one for
 * whether it may receive messages.
 */
#include "FFlightTrack.h"

#include "UMainWindowServices.h"

#include "components/UDialogFont.h"
#include "components/UGUIUtils.h"
#include "components/VGrids.h"
#include "foundation/MapTypes.h"
#include "foundation/UFormat.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// A QPointer becomes null by itself when the window is destroyed, so no destructor code is needed
// to reset it.
QPointer<TFormFlightTrack>& TheInstance()
{
    static QPointer<TFormFlightTrack> instance;
    return instance;
}

// Set while the window is open; cleared first when it closes, so that no
// refresh is posted to a closing window.
QPointer<QObject>& Handle()
{
    static QPointer<QObject> handle;
    return handle;
}

TVirtGrid* MakeList(QWidget* AParent, const QFont& AFont, int ARowHeight)
{
    auto* list = new TVirtGrid(AParent);
    list->setFont(AFont);
    list->SetRowHeight(ARowHeight);
    return list;
}

void AddColumn(TVirtGrid* AList, const QString& ACaption, int AWidth, TAlignment AAlign = taLeftJustify)
{
    TGridColumn& column = AList->Columns().Add();
    column.SetCaption(ACaption);
    column.SetWidth(AWidth);
    column.SetAlignment(AAlign);
}

} // namespace

// The names are indexed by the enum value, so their order must follow TFlightAnalysisData up to
// DATA_MAX_GNDSPEED. A value added to the enum needs its name here at the same position. Values
// outside the range give empty text instead of reading past the array.
QString FlightAnalysisName(TFlightAnalysisData AItem)
{
    static const char16_t* const names[] = {u"Start Time (Real UTC)",
                                            u"Start Time (Real Local)",
                                            u"Start Time (Sim)",
                                            u"Last Recorded Time (Real UTC)",
                                            u"Last Recorded Time (Real Local)",
                                            u"Last Recorded Time (Sim)",
                                            u"Duration (hours:minutes:seconds)",
                                            u"Total Track Distance (NM)",
                                            u"Average Speed (knots)",
                                            u"Max Altitude (feet)",
                                            u"Min Altitude (feet)",
                                            u"Max Ground Speed (knots)"};
    return AItem >= 0 && AItem <= DATA_MAX_GNDSPEED ? QString::fromUtf16(names[AItem]) : QString();
}

// Returns a copy. It becomes null when the window is destroyed, but does not notice the earlier
// clearing in closeEvent, so a sender should ask for it anew before each post.
QPointer<QObject> FlightTrackWindowHandle()
{
    return Handle();
}

// A tool window: it stays above its owner, as the lists do.
TFormFlightTrack::TFormFlightTrack(QWidget* AOwner) : TMessageReceiver<QMainWindow>(AOwner, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Flight Track"));
    // Closing destroys the window, which empties TheInstance and makes a later CreateAndShow build
    // a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(620, 420);
    CloseOnEscape(this);
    QToolBar* toolBar = addToolBar(QStringLiteral("Track"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtnSave = toolBar->addAction(QStringLiteral("Save..."));
    // Qt derives a toolbar button's text from the action's text with the "..." removed. Setting
    // the icon text explicitly keeps the dots.
    BtnSave->setIconText(BtnSave->text());
    BtnSave->setToolTip(QStringLiteral("Save the flight track to a file"));
    BtnLoad = toolBar->addAction(QStringLiteral("Load..."));
    BtnLoad->setIconText(BtnLoad->text());
    BtnLoad->setToolTip(QStringLiteral("Replace the flight track by one loaded from a file"));
    // The window neither saves nor loads anything itself. The request is posted, so the click
    // handler returns before the main window acts on it.
    connect(BtnSave, &QAction::triggered, this, [] { PostMessage(MainWindowReceiver(), UM_TRACKSAVE); });
    connect(BtnLoad, &QAction::triggered, this, [] { PostMessage(MainWindowReceiver(), UM_TRACKLOAD); });

    Pages = new QTabWidget(this);
    QFont analysisFont(QStringLiteral("Segoe UI"));
    analysisFont.setPixelSize(13);
    LstAnalysis = MakeList(Pages, analysisFont, 20);
    AddColumn(LstAnalysis, QStringLiteral("Name"), 250);
    AddColumn(LstAnalysis, QStringLiteral("Value"), 300);
    LstAnalysis->Loaded();
    FitColumnsToCaptions(*LstAnalysis);
    // The row number is the statistic itself, cast to the enum. The names are present even without
    // a track, while the values stay empty until at least one fix is recorded.
    LstAnalysis->OnQueryItem = [](int ARow, int AColumn) -> QString {
        const auto item = TFlightAnalysisData(ARow);
        if (AColumn == 0)
            return FlightAnalysisName(item);
        return Data && Data->FlightTrack && Data->FlightTrack->Count() > 0 ? Data->FlightTrack->AnalysisText(item)
                                                                          : QString();
    };
    QFont detailsFont(QStringLiteral("Lucida Console"));
    detailsFont.setPixelSize(12);
    LstDetails = MakeList(Pages, detailsFont, 17);
    AddColumn(LstDetails, QStringLiteral("Time"), 180);
    AddColumn(LstDetails, QStringLiteral("Altitude"), 60, taRightJustify);
    AddColumn(LstDetails, QStringLiteral("Gnd.Speed"), 40, taRightJustify);
    AddColumn(LstDetails, QStringLiteral("Latitude"), 100);
    AddColumn(LstDetails, QStringLiteral("Longitude"), 100);
    LstDetails->Loaded();
    FitColumnsToCaptions(*LstDetails);
    LstDetails->OnQueryItem = [](int ARow, int AColumn) -> QString {
        // The row count is only as recent as the last RefreshDetails, and the track may have been
        // replaced by a shorter one since, so the row is checked against the present count.
        if (!Data || !Data->FlightTrack || ARow < 0 || ARow >= Data->FlightTrack->Count())
            return QString();
        return FixCellText(Data->FlightTrack->GetFix(ARow), AColumn);
    };
    Pages->addTab(LstAnalysis, QStringLiteral("Flight Analysis"));
    Pages->addTab(LstDetails, QStringLiteral("Details"));
    setCentralWidget(Pages);
    StatusPanel = new QLabel(this);
    StatusPanel->setMinimumWidth(50);
    statusBar()->addWidget(StatusPanel);
}

TFormFlightTrack::~TFormFlightTrack() = default;

// The owner and the placement matter only when the window is created; a later call reuses the
// window where the user left it and just changes the page.
TFormFlightTrack* TFormFlightTrack::CreateAndShow(QWidget* AOwner, int ATabNo)
{
    if (!TheInstance()) {
        TheInstance() = new TFormFlightTrack(AOwner);
        PlaceOverOwner(TheInstance());
    }
    TFormFlightTrack* window = TheInstance();
    // Clamped to the existing pages: with two tabs, -1 opens page 0 and 5 opens page 1.
    window->Pages->setCurrentIndex(std::clamp(ATabNo, 0, window->Pages->count() - 1));
    window->show();
    // Set on every call, because closeEvent clears it. From here on the track timer can reach the
    // window.
    Handle() = window;
    window->raise();
    window->activateWindow();
    return window;
}

TFormFlightTrack* TFormFlightTrack::Instance()
{
    return TheInstance().data();
}

// WM_UPDATETRACK carries no data, so its parameters are ignored and both lists are read afresh
// from the track.
LRESULT TFormFlightTrack::HandleMessage(unsigned Msg, WPARAM, LPARAM)
{
    if (Msg == WM_UPDATETRACK) {
        RefreshDetails();
        RefreshAnalysis();
    }
    return 0;
}

// A missing track counts as 0 fixes, which empties the list and shows "0 updates".
void TFormFlightTrack::RefreshDetails()
{
    const int count = Data && Data->FlightTrack ? Data->FlightTrack->Count() : 0;
    LstDetails->SetNumRows(count);
    LstDetails->viewport()->update();
    StatusPanel->setText(Format(u"%d updates", {count}));
}

void TFormFlightTrack::RefreshAnalysis()
{
    LstAnalysis->SetNumRows(DATA_MAX_GNDSPEED + 1);
    // The number of rows never changes here, so this repaint is what brings new values onto the
    // screen.
    LstAnalysis->viewport()->update();
}

// Static and free of window state, so the text depends only on the fix and the column. Column
// numbers follow the order in which the constructor adds the columns to LstDetails.
QString TFormFlightTrack::FixCellText(const TFlightData& AFix, int AColumn)
{
    switch (AColumn) {
    case 0:
        return QDateTimeFromDateTime(AFix.Time, Qt::UTC).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz"));
    case 1:
        // Altitude is held in hundreds, so a stored 350 is shown as 35000.
        return Format(u"%.0n", {AFix.Altitude * 100});
    case 2:
        return Format(u"%.0n", {AFix.GndSpeed});
    case 3:
        return LatitudeToDMS(AFix.Latitude, 0);
    case 4:
        return LongitudeToDMS(AFix.Longitude, 0);
    default:
        return QString();
    }
}

// Fills the lists at once, so that a newly shown window need not wait for the next timer message.
void TFormFlightTrack::showEvent(QShowEvent* AEvent)
{
    TMessageReceiver<QMainWindow>::showEvent(AEvent);
    RefreshDetails();
    RefreshAnalysis();
}

void TFormFlightTrack::closeEvent(QCloseEvent* AEvent)
{
    Handle() = nullptr;
    TMessageReceiver<QMainWindow>::closeEvent(AEvent);
}
