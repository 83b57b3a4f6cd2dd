/*
 * Shows one airport record in a tabbed window, lets the user edit it, and passes map, plan and
 * weather requests on to the main window by message. The constructor builds the controls,
 * PopulateForm fills them from the record, and the first show applies any runway or chart
 * selection asked for earlier. The runway grid holds no texts of its own: it asks RunwayCellText,
 * which reads the record's child nodes. UpdateStatus is the common place that matches the buttons
 * to the current page and selection. On OK, Validate has to pass before SaveForm writes the edits
 * back.
 */
#include "FAirportProps.h"

#include "FGoto.h"
#include "MMain.h"
#include "UMainWindowServices.h"

#include "components/PropGridRows.h"
#include "components/UGUIUtils.h"
#include "components/VGrids.h"
#include "foundation/MapTypes.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "livedata/MetarParser.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A record's number: written with a decimal point; read with the user's
// settings too, for values typed in by earlier versions.
bool ReadRecordNumber(const QString& AText, double& AValue)
{
    // The order matters: "47.5" is read with its decimal point before the user's settings are
    // consulted, so they cannot give the point another meaning. The regional reading is tried just
    // for what the first one refuses.
    const QString text = AText.trimmed();
    return TryStrToFloatInv(text, AValue) || TryStrToFloatRegional(text, AValue);
}

double RecordNumber(const QString& AText, double ADefault)
{
    // A default outside the valid range lets a caller recognise a missing number, as the heading
    // column does with 999.
    double value = 0;
    return ReadRecordNumber(AText, value) ? value : ADefault;
}

bool RecordFlag(const QString& AText)
{
    // "TRUE", "1" and "-1" all count as set; "0" and a text that is neither "true" nor a number
    // count as not set.
    const QString text = AText.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    double value = 0;
    return ReadRecordNumber(text, value) && value != 0;
}

QPushButton* ColumnButton(QVBoxLayout* AColumn, QWidget* AParent, const QString& ACaption,
                          const QString& AHint = QString())
{
    auto* button = new QPushButton(ACaption, AParent);
    // Buttons in a QDialog are auto-default unless told otherwise, and would take over the Enter
    // key when focused. Switching that off keeps Enter with the button that is made the default
    // explicitly.
    button->setAutoDefault(false);
    if (!AHint.isEmpty())
        button->setToolTip(AHint);
    AColumn->addWidget(button);
    return button;
}

} // namespace

TFormAirportProps::TFormAirportProps(QWidget* AOwner) : TMessageReceiver<TFormBaseDialog>(AOwner)
{
    setWindowTitle(QStringLiteral("Airport Properties"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 4);
    outer->addLayout(body, 1);
    Pages = new QTabWidget(this);
    body->addWidget(Pages, 1);
    auto* column = new QVBoxLayout;
    body->addLayout(column);

    Button1 = ColumnButton(column, this, QStringLiteral("OK"));
    Button1->setDefault(true);
    Button2 = ColumnButton(column, this, QStringLiteral("Cancel"));
    SetButtonModalResult(Button1, mrOk);
    SetButtonModalResult(Button2, mrCancel);
    column->addSpacing(12);
    BtnCenterMap = ColumnButton(column, this, QStringLiteral("Center Map"));
    Button3 = ColumnButton(column, this, QStringLiteral("Add to Plan"));
    column->addSpacing(12);
    BtnShowILS = ColumnButton(column, this, QStringLiteral("Show APCH"));
    BtnShowProcs = ColumnButton(column, this, QStringLiteral("Show IAP"),
                                QStringLiteral("Shows the runway's approach procedures, or no longer"));
    BtnShowDeps = ColumnButton(column, this, QStringLiteral("Show SID"),
                               QStringLiteral("Shows the departure procedures that the runway uses, or no longer"));
    BtnShowArrs = ColumnButton(column, this, QStringLiteral("Show STAR"),
                               QStringLiteral("Shows the arrival procedures that the runway uses, or no longer"));
    column->addSpacing(12);
    BtnOpenChart = ColumnButton(column, this, QStringLiteral("Open Chart"));
    column->addStretch(1);
    // These depend on a page and a selection, and neither exists yet; UpdateStatus enables them
    // later.
    for (QPushButton* button : {BtnShowILS, BtnShowProcs, BtnShowDeps, BtnShowArrs, BtnOpenChart})
        button->setEnabled(false);

    StatBar = new QStatusBar(this);
    StatBar->setSizeGripEnabled(false);
    outer->addWidget(StatBar);

    BuildGeneralPage();
    BuildRunwaysPage();
    BuildWeatherPage();
    BuildChartsPage();

    // The button carries mrOk, which would close the window. Resetting the result to mrNone after
    // a failed check keeps it open, with the focus in the refused box.
    OnClick(Button1, [this] {
        if (Validate())
            SaveForm();
        else
            SetModalResult(mrNone);
    });
    OnClick(BtnCenterMap, [this] { BtnCenterMapClick(); });
    OnClick(Button3, [this] { BtnAddToPlanClick(); });
    OnClick(BtnShowILS, [this] { ToggleShown(&TData::ToggleILSShown); });
    OnClick(BtnShowProcs, [this] { ToggleShown(&TData::ToggleProceduresShown); });
    OnClick(BtnShowDeps, [this] { ToggleShown(&TData::ToggleDeparturesShown); });
    OnClick(BtnShowArrs, [this] { ToggleShown(&TData::ToggleArrivalsShown); });
    OnClick(BtnOpenChart, [this] { OpenSelectedCharts(); });
    OnClick(BtnGetSimMetar, [this] { BtnGetSimMetarClick(); });
    // Connected after the pages are built: adding the first tab already emits currentChanged, and
    // PagesChange would then reach LstRwys and LstCharts before they exist.
    connect(Pages, &QTabWidget::currentChanged, this, [this] { PagesChange(); });
    resize(780, 420);
}

TFormAirportProps::~TFormAirportProps()
{
    // At program end the service may be gone before the window.
    if (TTerminalCharts* service = ExistingChartService(); service && FChartsWnd)
        service->RemoveListener(FChartsWnd.get());
    // Done whether or not weather was ever requested, so that no subscription outlives the window.
    // Data itself may be null here.
    if (Data)
        Data->UnsubscribeMETAR(this);
}

void TFormAirportProps::BuildGeneralPage()
{
    PageGeneral = new QWidget(Pages);
    auto* form = new QFormLayout(PageGeneral);
    auto* frame = new QFrame(PageGeneral);
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("QFrame { color: blue; }"));
    EdICAO = new QLineEdit(frame);
    QFont big = EdICAO->font();
    big.setBold(true);
    big.setPixelSize(18);
    EdICAO->setFont(big);
    EdICAO->setStyleSheet(QStringLiteral("QLineEdit { color: blue; }"));
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(4, 4, 4, 4);
    frameLayout->addWidget(EdICAO);
    form->addRow(QStringLiteral("ICAO ID:  "), frame);
    EdName = new QLineEdit(PageGeneral);
    form->addRow(QStringLiteral("Airport Name: "), EdName);
    EdCity = new QLineEdit(PageGeneral);
    form->addRow(QStringLiteral("City:  "), EdCity);
    EdCountry = new QLineEdit(PageGeneral);
    form->addRow(QStringLiteral("Country: "), EdCountry);
    EdLat = new QLineEdit(PageGeneral);
    form->addRow(QStringLiteral("Latitude: "), EdLat);
    EdLon = new QLineEdit(PageGeneral);
    form->addRow(QStringLiteral("Longitude: "), EdLon);
    Pages->addTab(PageGeneral, QStringLiteral("General"));
}

void TFormAirportProps::BuildRunwaysPage()
{
    PageRunways = new QWidget(Pages);
    auto* layout = new QVBoxLayout(PageRunways);
    LstRwys = new TVirtGrid(PageRunways);
    LstRwys->SetRowHeight(17);
    struct TColumnDef
    {
        const char* Caption;
        TAlignment Align;
        int Width;
    };
    // The position in this table is the column number handed to RunwayCellText, whose cases run
    // from 0 for "RwyNo" to 11 for the coordinates. Inserting or moving a column means renumbering
    // the cases there too.
    static const TColumnDef columns[] = {
        {"RwyNo", taCenter, 55},         {"True Hdg.", taRightJustify, 50}, {"Mag.Brg.", taRightJustify, 50},
        {"Length", taRightJustify, 60},  {"Elev.", taRightJustify, 50},     {"LOC Freq.", taRightJustify, 60},
        {"LOC Crs.", taRightJustify, 50}, {"Visible", taCenter, 50},        {"IAP", taCenter, 40},
        {"SID", taCenter, 40},           {"STAR", taCenter, 40},            {"Threshold Coordinates", taLeftJustify, 10000},
    };
    for (const TColumnDef& def : columns) {
        TGridColumn& column = LstRwys->Columns().Add();
        column.SetCaption(QString::fromLatin1(def.Caption));
        column.SetAlignment(def.Align);
        column.SetWidth(def.Width);
    }
    LstRwys->Loaded();
    LstRwys->OnQueryItem = [this](int ARow, int AColumn) -> QString {
        // The row count was set once in PopulateForm, while the child list is read afresh for each
        // cell. The range check covers a list that has become shorter since, and a window without
        // an airport.
        if (!FAirport || ARow < 0 || ARow >= FAirport->GetNodeList()->GetCount())
            return QString();
        return RunwayCellText(FAirport->GetNodeList()->GetItem(ARow), AColumn);
    };
    LstRwys->OnBeforeDrawItem = [this](int ARow, int AColumn, const TRect&, TAlignment, TOwnerDrawState AState) {
        TBoldFields bold;
        // Field 0, the runway number, is the one drawn in bold.
        bold.set(0);
        SetGridCellStyle(*LstRwys, ARow, AColumn, AState, clWindow, clWindow, bold);
    };
    LstRwys->OnChange = [this](TBaseVirtListBox&, int) {
        UpdateStatus();
        BtnShowILS->setEnabled(LstRwys->ItemIndex() >= 0);
    };
    layout->addWidget(LstRwys, 1);
    LblRunways = new QLabel(PageRunways);
    LblRunways->setTextFormat(Qt::PlainText);
    layout->addWidget(LblRunways);
    Pages->addTab(PageRunways, QStringLiteral("Runways"));
}

void TFormAirportProps::BuildWeatherPage()
{
    PageWeather = new QWidget(Pages);
    auto* layout = new QVBoxLayout(PageWeather);
    auto* strip = new QHBoxLayout;
    BtnGetSimMetar = new QPushButton(QStringLiteral("Refresh"), PageWeather);
    BtnGetSimMetar->setAutoDefault(false);
    CheckBoxRaw = new QCheckBox(QStringLiteral("Show Raw Data"), PageWeather);
    SetViewOnly(CheckBoxRaw);
    strip->addWidget(BtnGetSimMetar);
    strip->addWidget(CheckBoxRaw);
    strip->addStretch(1);
    layout->addLayout(strip);
    // The first page added becomes the current one, so the formatted view shows while the raw data
    // box is unchecked. Its page stays empty until UpdateFormattedMetar creates the browser in it.
    NotebookMetarSim = new QStackedWidget(PageWeather);
    PageBrowser = new QWidget(NotebookMetarSim);
    auto* browserLayout = new QVBoxLayout(PageBrowser);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    NotebookMetarSim->addWidget(PageBrowser);
    EdMetar = new QTextEdit(NotebookMetarSim);
    EdMetar->setReadOnly(true);
    EdMetar->setAcceptRichText(false);
    EdMetar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont bold = EdMetar->font();
    bold.setBold(true);
    EdMetar->setFont(bold);
    NotebookMetarSim->addWidget(EdMetar);
    layout->addWidget(NotebookMetarSim, 1);
    auto* tabs = new QTabBar(PageWeather);
    tabs->addTab(QStringLiteral("Simulator METAR"));
    tabs->setShape(QTabBar::RoundedSouth);
    layout->addWidget(tabs);
    connect(CheckBoxRaw, &QCheckBox::toggled, this,
            [this](bool AChecked) { NotebookMetarSim->setCurrentWidget(AChecked ? static_cast<QWidget*>(EdMetar) : PageBrowser); });
    Pages->addTab(PageWeather, QStringLiteral("Weather"));
}

QString TFormAirportProps::RunwayCellText(const INodePtr& ARunwayEnd, int AColumn)
{
    if (!ARunwayEnd)
        return QString();
    const auto attr = [&](const char16_t* AName) { return ARunwayEnd->GetAttr(AName); };
    // A missing or unreadable frequency counts as 0, and that empties both the frequency and the
    // localizer course cell, even if a course is stored.
    const auto freq = [&] { return float(RecordNumber(attr(u"Freq"), 0)); };
    const auto yes = [](bool A) { return A ? QStringLiteral("Yes") : QString(); };
    switch (AColumn) {
    case 0:
        return attr(u"RwyNo") + attr(u"RwyOrd");
    case 1: {
        // A missing heading becomes 999 and so fails the limit of 360, giving an empty cell. A
        // valid one is padded to three places and the blanks turned into zeros: 7.4 gives "  7",
        // then "007".
        const double heading = RecordNumber(attr(u"TrueHeading"), 999);
        return heading > 360 ? QString() : Format(u"%3.0n", {heading}).replace(u' ', u'0');
    }
    case 2:
        return attr(u"Bearing");
    case 3:
    case 4: {
        // An empty or unreadable length or elevation shows nothing.
        double value = 0;
        // The number is rounded to a whole one, so 432.6 shows as 433. A stored 0 is a readable
        // value and does show, unlike a missing one.
        return ReadRecordNumber(attr(AColumn == 3 ? u"Len" : u"Elev"), value) ? Format(u"%.0n", {value}) : QString();
    }
    case 5:
        return freq() == 0 ? QString() : Format(u"%.2n", {double(freq())});
    case 6:
        return freq() == 0 ? QString() : attr(u"LOC");
    case 7:
        return yes(RecordFlag(attr(u"ILSVisible")));
    case 8:
        return yes(RecordFlag(attr(u"ProcVisible")));
    case 9:
        return yes(RecordFlag(attr(u"DepVisible")));
    case 10:
        return yes(RecordFlag(attr(u"ArrVisible")));
    case 11: {
        const TLatLon p = GetNodeLatLon(ARunwayEnd);
        return LatitudeToDMS(p.Latitude, 0) + u' ' + LongitudeToDMS(p.Longitude, 0);
    }
    default:
        return QString();
    }
}

void TFormAirportProps::PopulateForm(const INodePtr& AnAirport)
{
    // A null airport is still stored, which makes the handlers that work on the record return
    // early. The edits keep whatever they held.
    FAirport = AnAirport;
    if (!FAirport)
        return;
    EdICAO->setText(FAirport->GetAttr(u"ID"));
    EdName->setText(FAirport->GetAttr(u"Name"));
    EdCity->setText(FAirport->GetAttr(u"City"));
    EdCountry->setText(FAirport->GetAttr(u"Country"));
    EdLat->setText(FAirport->GetAttr(u"Lat"));
    EdLon->setText(FAirport->GetAttr(u"Lon"));
    // The grid is told just the number of rows; it fetches the texts through OnQueryItem when it
    // draws.
    LstRwys->SetNumRows(FAirport->GetNodeList()->GetCount());
}

void TFormAirportProps::SelectRunway(const INodePtr& ARunwayEnd)
{
    // Remembered before the visibility test, so that a call made ahead of the first show is not
    // lost: FormShow repeats it once the window is visible.
    FSelectRunway = ARunwayEnd;
    if (!isVisible() || !FAirport || !ARunwayEnd)
        return;
    const INodeCollectionPtr children = FAirport->GetNodeList();
    // The match is by node identity, so the caller has to pass the very child node of this
    // airport. Another node with the same runway number selects nothing and leaves the page as it
    // was.
    for (int i = 0; i < children->GetCount(); ++i)
        if (children->GetItem(i) == ARunwayEnd) {
            Pages->setCurrentWidget(PageRunways);
            LstRwys->SetItemIndex(i);
            BtnShowILS->setEnabled(true);
            UpdateStatus();
            return;
        }
}

void TFormAirportProps::showEvent(QShowEvent* AEvent)
{
    TMessageReceiver<TFormBaseDialog>::showEvent(AEvent);
    // Show events also come when a hidden or minimised window returns. The flag keeps those from
    // throwing the user back to the first page.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TFormAirportProps::FormShow()
{
    // The order sets the priority: General is the starting page, a requested runway replaces it,
    // and a request for the charts comes last and wins over both.
    Pages->setCurrentWidget(PageGeneral);
    UpdateStatus();
    if (FSelectRunway)
        SelectRunway(FSelectRunway);
    if (FShowCharts)
        ShowChartsPage();
}

namespace {

// Refuses a box: focus, and a yellow background until the window closes.
void MarkRefused(QLineEdit* AEdit, bool AYellow)
{
    // The ICAO box is refused without the colour, since a new style sheet would replace the one
    // that makes its text blue.
    if (AYellow)
        AEdit->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
    AEdit->setFocus();
}

} // namespace

bool TFormAirportProps::Validate()
{
    // The trimmed texts are put back into the boxes because SaveForm reads them from there.
    // Checking stops at the first refused box, in the order ICAO, latitude, longitude; name, city
    // and country are not checked.
    EdICAO->setText(EdICAO->text().trimmed());
    if (EdICAO->text().isEmpty()) {
        MarkRefused(EdICAO, false);
        return false;
    }
    EdLon->setText(EdLon->text().trimmed());
    EdLat->setText(EdLat->text().trimmed());
    if (!IsValidLatitudeText(EdLat->text())) {
        MarkRefused(EdLat, true);
        return false;
    }
    if (!IsValidLongitudeText(EdLon->text())) {
        MarkRefused(EdLon, true);
        return false;
    }
    return true;
}

void TFormAirportProps::SaveForm()
{
    if (!FAirport)
        return;
    // Validate must have passed first: the identifier is written as it stands in its box, and the
    // coordinates below are converted without another check.
    FAirport->SetAttr(u"ID", EdICAO->text());
    FAirport->SetAttr(u"Name", EdName->text());
    FAirport->SetAttr(u"City", EdCity->text());
    FAirport->SetAttr(u"Country", EdCountry->text());
    // The record keeps numbers with a decimal point, as every reader of the
    // database parses them; what was typed (degrees and minutes too) is
    // converted here.
    FAirport->SetAttr(u"Lat", FloatToStrInv(TextToLatitude(EdLat->text())));
    FAirport->SetAttr(u"Lon", FloatToStrInv(TextToLongitude(EdLon->text())));
    if (!CenterOnSave)
        return;
    // Read back from the record, so the map goes to the position just stored. The message is sent,
    // not posted, because it carries the address of this local variable, which is gone once the
    // method returns.
    TLatLon position = GetNodeLatLon(FAirport);
    SendMessage(MainWindowReceiver(), UM_CENTERMAP, WPARAM(&position));
}

INodePtr TFormAirportProps::SelectedRunway() const
{
    // Gives null for no selection, for no airport and for a row past the end of the child list, so
    // callers need to test just the result.
    const int row = LstRwys->ItemIndex();
    if (!FAirport || row < 0 || row >= FAirport->GetNodeList()->GetCount())
        return nullptr;
    return FAirport->GetNodeList()->GetItem(row);
}

void TFormAirportProps::UpdateStatus()
{
    const int rows = LstRwys->NumRows();
    const int row = LstRwys->ItemIndex();
    if (row < 0)
        LblRunways->setText(rows == 0 ? QStringLiteral("No runways are defined for this airport")
                                      : Format(u"%d runways", {rows}));
    else
        LblRunways->setText(Format(u"Runway %d of %d", {row + 1, rows}));
    const bool runwaysPage = Pages->currentWidget() == PageRunways;
    BtnShowILS->setEnabled(runwaysPage);
    // Away from the Runways page the runway is null, which makes hasLegs false for all three
    // kinds. A selection left behind in the grid thus cannot keep the procedure buttons enabled.
    const INodePtr runway = runwaysPage ? SelectedRunway() : nullptr;
    const auto hasLegs = [&](TProcedureKind AKind) {
        return runway && NavData && !RunwayProcedureLegs(*NavData, runway, AKind).empty();
    };
    BtnShowProcs->setEnabled(hasLegs(pkApproach));
    BtnShowDeps->setEnabled(hasLegs(pkDeparture));
    BtnShowArrs->setEnabled(hasLegs(pkArrival));
    // Both conditions are needed, as the chart list keeps its selection while another page is in
    // front.
    BtnOpenChart->setEnabled(Pages->currentWidget() == PageCharts && LstCharts->selectedItems().size() > 0);
}

void TFormAirportProps::ToggleShown(void (TData::*AToggle)(const INodePtr&))
{
    const INodePtr runway = SelectedRunway();
    if (!runway || !Data)
        return;
    (Data->*AToggle)(runway);
    // Posting is enough here, since the message carries no pointer. The grid needs a repaint and
    // no new data: drawing asks RunwayCellText again, which reads the changed flags from the node.
    PostMessage(MainWindowReceiver(), UM_REDRAWMAP);
    LstRwys->viewport()->update();
}

void TFormAirportProps::BtnCenterMapClick()
{
    if (!FAirport)
        return;
    INodePtr source = FAirport;
    // A selected runway end is centred only while its page is in front; on the other pages, or
    // without a selection, the airport's own position is used.
    if (Pages->currentWidget() == PageRunways)
        if (const INodePtr runway = SelectedRunway())
            source = runway;
    TLatLon position = GetNodeLatLon(source);
    SendMessage(MainWindowReceiver(), UM_CENTERMAP, WPARAM(&position));
}

void TFormAirportProps::BtnAddToPlanClick()
{
    if (!FAirport || !Data)
        return;
    TLatLon position = GetNodeLatLon(FAirport);
    // The first airport added starts a plan. The record itself is not written, so an edit can go
    // into the plan without OK being pressed.
    if (!Data->FFlightPlan)
        Data->NewFlightPlan();
    // The edits' texts as they stand, the position converted to numbers in
    // the plan's regional form, so that the plan reads it back whatever was
    // typed. An edit that holds no valid coordinate gives the stored one.
    const auto coordinate = [](QLineEdit* AEdit, bool (*AValid)(QStringView), double (*AConvert)(QStringView),
                               double AStored) {
        const QString text = AEdit->text().trimmed();
        // With a stored latitude of 47.5, a box holding "abc" or nothing still adds 47.5. Validity
        // is tested first because the converter is meant for accepted texts.
        return RegionalNumberText(AValid(text) ? AConvert(text) : AStored);
    };
    Data->FlightPlanAddTo(QStringLiteral("Airport"), EdICAO->text().trimmed(), EdName->text().trimmed(),
                          coordinate(EdLat, IsValidLatitudeText, TextToLatitude, position.Latitude),
                          coordinate(EdLon, IsValidLongitudeText, TextToLongitude, position.Longitude));
    SendMessage(MainWindowReceiver(), UM_PLANEXTERNALLYCHANGED, WPARAM(&position));
    SendMessage(MainWindowReceiver(), UM_CENTERMAP, WPARAM(&position));
}

void TFormAirportProps::BtnGetSimMetarClick()
{
    const QString icao = EdICAO->text().trimmed();
    // Without a simulator connection or a station code there is nobody to ask and nothing to ask
    // for, so the last report stays on display.
    if (!Data || Data->HSimConnect == 0 || icao.isEmpty())
        return;
    // Subscribed before asking, so that an answer cannot arrive while this window is not yet
    // listening. It comes back through HandleMessage under the same message number.
    Data->SubscribeMETAR(this);
    // An integer parameter carries no type, so the pointer has to be exactly a QObject pointer
    // before the cast; the address of a derived object may differ from that of its base.
    SendMessage(MainWindowReceiver(), UM_ASYNCGETAIRPORTWEATHER, WPARAM(&icao), LPARAM(static_cast<QObject*>(this)));
}

void TFormAirportProps::UpdateFormattedMetar(const QString& AMetar)
{
    if (!FBrowser) {
        FBrowser = new QTextBrowser(PageBrowser);
        // The page is built by the escaping writer; still, nothing in it is
        // followed or fetched.
        FBrowser->setOpenLinks(false);
        FBrowser->setOpenExternalLinks(false);
        // The page's tables, as a web browser draws them, do not pass the
        // frame's white text on to the content's cells; Qt's rich text
        // would, white on white.
        FBrowser->document()->setDefaultStyleSheet(QStringLiteral(".Content, .Content td { color: black; }"));
        // Made on the first report and reused afterwards, so this insertion happens once. The
        // layout is the one BuildWeatherPage gave the page.
        PageBrowser->layout()->addWidget(FBrowser);
    }
    FBrowser->setHtml(Data ? Data->TranslateFSXMetar(AMetar) : QString());
}

bool TFormAirportProps::IsOwnMetar(const QString& AMetar) const
{
    // The report's own station token, not the decoder's "ICAO": the decoder
    // takes only four-character codes, and "S43" or "00AA" get reports too.
    const QString station = MetarStation(AMetar);
    // Compared with the box and not the record, as the request was, so "s43" in the box matches a
    // report for "S43". A report without a station is refused even when the box is empty.
    return !station.isEmpty() && station.compare(EdICAO->text().trimmed(), Qt::CaseInsensitive) == 0;
}

LRESULT TFormAirportProps::HandleMessage(unsigned Msg, WPARAM, LPARAM lParam)
{
    // Every weather subscriber is handed each observation the simulator
    // sends, whichever window asked for it: this window shows its own
    // station's only.
    if (Msg == UM_ASYNCGETAIRPORTWEATHER && lParam != 0 && IsOwnMetar(*reinterpret_cast<const QString*>(lParam))) {
        // Both views are filled whichever is showing, so the raw data box can switch between them
        // without a new request.
        const QString metar = *reinterpret_cast<const QString*>(lParam);
        EdMetar->setPlainText(metar);
        UpdateFormattedMetar(metar);
    }
    return 0;
}

void TFormAirportProps::PagesChange()
{
    // Comes first so that the buttons suit the new page before any loading starts. Each visit to
    // the Weather page asks for a fresh report, just as the Refresh button does.
    UpdateStatus();
    if (Pages->currentWidget() == PageWeather)
        BtnGetSimMetarClick();
    else if (Pages->currentWidget() == PageCharts)
        ShowChartsPage();
}

void TFormAirportProps::SetStatusText(const QString& AText)
{
    // Given no timeout, so the text stays until another message replaces it.
    StatBar->showMessage(AText);
}
