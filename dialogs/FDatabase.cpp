/*
 * Lists the navigation database in a tool window with a tab and a virtual grid per kind of record.
 * The grids hold no data: they know a row count and ask CellText for the text of a cell, which
 * reads NavData's node lists or, for the FIR page, FIRList. Commands act on the selected row of
 * the active page and reach the main window as messages. Keys typed in a list are collected in the
 * lookup box, which moves the selection to a matching ID. There is one window at a time; it frees
 * itself on closing and leaves its page number in NavData for the next opening.
 */
#include "FDatabase.h"

#include "FAirportProps.h"
#include "MMain.h"
#include "UMainWindowServices.h"
#include "UWebLinks.h"

#include "components/UDialogFont.h"
#include "components/UGUIUtils.h"
#include "components/VGrids.h"
#include "foundation/MapTypes.h"
#include "foundation/UConfig.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"
#include "navdb/UFlightInfoRegions.h"
#include "navdb/UNavData.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace {

// A QPointer, because the window deletes itself on closing: the pointer then turns null by itself
// and CreateAndShow builds a new window.
QPointer<TFormDatabase>& TheInstance()
{
    static QPointer<TFormDatabase> instance;
    return instance;
}

// What differs between the tabs: the caption, the cell shade, and the status text with and without
// a selected row.
struct TPageDef
{
    const char* Caption;
    TColor Shade;
    const char* Single; // "Airport %d of %d"
    const char* Plural; // "%d airports"
};

// Indexed by TPage, and the tabs are added in the same order, so a tab's index is also its page.
// The other tables of size PageCount in this code depend on that order too.
constexpr TPageDef PageDefs[TFormDatabase::PageCount] = {
    {"Airports", 0xFFF0FF, "Airport %d of %d", "%d airports"},
    {"VORs", 0xFFF6EA, "VOR %d of %d", "%d VORs"},
    {"NDBs", 0xDDDDFF, "NDB %d of %d", "%d NDBs"},
    {"Fixes/Intersections", 0xEFEFEF, "FIX %d of %d", "%d fixes"},
    {"Airways", 0x339999, "Airway %d of %d", "%d airways"},
    {"Centers (FIRs)", 0xFFF6EA, "FIR %d of %d", "%d FIRs"},
};

// One grid column, with its width in pixels before the columns are fitted to their captions.
struct TColumnDef
{
    const char* Caption;
    int Width;
    TAlignment Align;
};

// A record's number as every reader of the database takes it (a decimal
// point), or 0.
double RecordNumber(const INodePtr& ANode, const char16_t* AName)
{
    // Missing or unreadable text gives 0, so a record without a position reads as (0, 0).
    double value = 0;
    return TryStrToFloatInv(ANode->GetAttr(AName).trimmed(), value) ? value : 0;
}

// The node list behind a page. It is null without a database and also for the FIR page, whose
// records are not nodes but objects in FIRList; callers treat that page separately.
INodePtr SourceList(TFormDatabase::TPage APage)
{
    if (!NavData)
        return nullptr;
    switch (APage) {
    case TFormDatabase::pgAirports:
        return NavData->DB_Airports;
    case TFormDatabase::pgVORs:
        return NavData->DB_VORs;
    case TFormDatabase::pgNDBs:
        return NavData->DB_NDBs;
    case TFormDatabase::pgFixes:
        return NavData->DB_FIXes;
    case TFormDatabase::pgAirways:
        return NavData->DB_Airways;
    default:
        return nullptr;
    }
}

} // namespace

// A tool window: it stays above its owner, as the lists do.
TFormDatabase::TFormDatabase(QWidget* AOwner) : TMessageReceiver<QMainWindow>(AOwner, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Database"));
    // Closing frees the window, so pointers to it must not be kept; Instance() gives the current
    // one or null.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 480);
    CloseOnEscape(this);
    QToolBar* toolBar = addToolBar(QStringLiteral("Database"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    CmdOpen = toolBar->addAction(QStringLiteral("Open Database..."));
    CmdSave = toolBar->addAction(QStringLiteral("Save Database..."));
    CmdSaveAs = toolBar->addAction(QStringLiteral("Save As..."));
    toolBar->addWidget(new QLabel(QStringLiteral(" Lookup "), toolBar));
    EdLookup = new QLineEdit(toolBar);
    QFont bold = EdLookup->font();
    bold.setBold(true);
    EdLookup->setFont(bold);
    EdLookup->setMaximumWidth(120);
    // The filter gives Enter and Escape in the lookup box a meaning of their own; other keys edit
    // the text as usual.
    EdLookup->installEventFilter(this);
    toolBar->addWidget(EdLookup);
    CmdProperties = toolBar->addAction(QStringLiteral("Properties..."));
    CmdCenter = toolBar->addAction(QStringLiteral("Center"));
    toolBar->addSeparator();
    CmdNew = toolBar->addAction(QStringLiteral("New"));
    CmdNew->setToolTip(QStringLiteral("New record"));
    connect(CmdOpen, &QAction::triggered, this, [] { SendMessage(MainWindowReceiver(), UM_DATABASEOPEN); });
    connect(CmdSave, &QAction::triggered, this, [] { SendMessage(MainWindowReceiver(), UM_DATABASESAVE); });
    connect(CmdSaveAs, &QAction::triggered, this, [] { SendMessage(MainWindowReceiver(), UM_DATABASESAVEAS); });
    connect(CmdProperties, &QAction::triggered, this, [this] { CmdPropertiesExecute(); });
    connect(CmdCenter, &QAction::triggered, this, [this] { CmdCenterOnObjectExecute(); });
    connect(CmdNew, &QAction::triggered, this, [this] { CmdNewExecute(); });
    // textEdited reports typing but not setText or clear. That lets LookupChange rewrite the box
    // without calling itself, and it is why ListKeyPress has to call LookupChange by hand.
    connect(EdLookup, &QLineEdit::textEdited, this, [this] { LookupChange(); });

    Pages = new QTabWidget(this);
    // The lists scroll up and down only: the window is wide enough for the
    // columns of every page.
    int columns = 0;
    for (int page = 0; page < PageCount; ++page) {
        FLists[page] = MakeList(TPage(page));
        Pages->addTab(FLists[page], QString::fromLatin1(PageDefs[page].Caption));
        AddPopupMenu(TPage(page));
        // The splitter of the last column is taken as the right edge of the columns. Adding the
        // scroll bar and the frame gives the width a page needs, and the widest page decides.
        const TGridColumns& all = FLists[page]->Columns();
        columns = std::max(columns, all.Items(all.Count() - 1).Splitter() + FLists[page]->verticalScrollBar()->sizeHint().width() +
                                        2 * FLists[page]->frameWidth());
    }
    // The page's own frame and margins.
    resize(std::max(width(), columns + 2 * Pages->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8), height());
    setCentralWidget(Pages);
    // Connected after the tabs are in, because adding the first tab already changes the current
    // index, and PagesChange needs StatusPanel, which is created just below.
    connect(Pages, &QTabWidget::currentChanged, this, [this] { PagesChange(); });
    StatusPanel = new QLabel(this);
    StatusPanel->setMinimumWidth(200);
    StatusPanel->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(StatusPanel);
}

// Takes back the notice FormShow gave: 0 tells the main window that the form is gone, 1 that it is
// shown.
TFormDatabase::~TFormDatabase()
{
    SendMessage(MainWindowReceiver(), UM_SHOWFORMNOTIFY, FORMID_DATABASE, 0);
}

// Builds the grid of one page. The handlers capture APage by value, so a list answers for its own
// page even while another tab is in front.
TVirtGrid* TFormDatabase::MakeList(TPage APage)
{
    // The column order is tied to CellText, which picks the value by column number. Moving a
    // column here means moving it there as well.
    static const std::vector<TColumnDef> columns[PageCount] = {
        {{"ICAO ID", 100, taLeftJustify}, {"Country", 60, taLeftJustify}, {"City", 150, taLeftJustify},
         {"Name", 250, taLeftJustify}},
        {{"ICAO ID", 100, taLeftJustify}, {"Freq.", 60, taRightJustify}, {"Class", 30, taCenter},
         {"DME", 40, taLeftJustify}, {"Name", 250, taLeftJustify}},
        {{"ICAO ID", 100, taLeftJustify}, {"Freq.", 60, taRightJustify}, {"Name", 250, taLeftJustify}},
        {{"ICAO ID", 100, taLeftJustify}, {"Type", 250, taLeftJustify}},
        {{"ID", 120, taLeftJustify}, {"Num.Fixes", 100, taRightJustify}},
        {{"ICAO ID", 100, taLeftJustify}, {"Visble", 40, taCenter}, {"Country", 60, taLeftJustify},
         {"City", 450, taLeftJustify}, {"VectorID", 100, taRightJustify}, {"NumPoints", 100, taRightJustify}},
    };
    auto* list = new TVirtGrid(Pages);
    list->SetRowHeight(17);
    list->SetScrollBars(ssVertical);
    for (const TColumnDef& def : columns[APage]) {
        TGridColumn& column = list->Columns().Add();
        column.SetCaption(QString::fromLatin1(def.Caption));
        column.SetWidth(def.Width);
        column.SetAlignment(def.Align);
    }
    list->Loaded();
    FitColumnsToCaptions(*list);
    list->OnQueryItem = [this, APage](int ARow, int AColumn) { return CellText(APage, ARow, AColumn); };
    list->OnBeforeDrawItem = [list, APage](int ARow, int AColumn, const TRect&, TAlignment, TOwnerDrawState AState) {
        TBoldFields bold;
        // Field 0, the ID column, is drawn bold.
        bold.set(0);
        SetGridCellStyle(*list, ARow, AColumn, AState, PageDefs[APage].Shade, clWindow, bold);
    };
    list->OnChange = [this](TBaseVirtListBox&, int) { RefreshStatus(); };
    list->OnDblClick = [this](TBaseVirtListBox&) { CmdPropertiesExecute(); };
    // On the FIR page a left click in column 1 flips the YES mark. The row is tested at both ends,
    // so a click that hits no record does nothing.
    if (APage == pgFIRs)
        list->OnMouseDown = [this, list](Qt::MouseButton AButton, Qt::KeyboardModifiers, int X, int Y) {
            if (AButton != Qt::LeftButton)
                return;
            int column = 0;
            int row = 0;
            list->ClientToGrid(QPoint(X, Y), column, row);
            if (column == 1 && row >= 0 && row < list->NumRows())
                ToggleFIRVisible(row);
        };
    // Passes the list's key presses to ListKeyPress through eventFilter.
    list->installEventFilter(this);
    return list;
}

// The menu belongs to its list and is freed with it. Its commands take no row: they work on the
// active page and its selected row, the same as the toolbar.
void TFormDatabase::AddPopupMenu(TPage APage)
{
    auto* menu = new QMenu(FLists[APage]);
    // Passing this as the context object ends the connection with the window.
    const auto add = [&](const QString& ACaption, auto AHandler, const QString& AHint = QString()) {
        QAction* action = menu->addAction(ACaption);
        action->setToolTip(AHint);
        connect(action, &QAction::triggered, this, AHandler);
    };
    // An airway has no position of its own, so its entry names the first fix, which is where
    // CmdCenterOnObjectExecute goes.
    static const char* const kinds[PageCount] = {"the Airport", "the VOR", "the NDB", "the FIX", "the First Fix",
                                                 "the Facility"};
    static const char* const hints[PageCount] = {"Airport properties", "", "Show and modify NDB properties", "", "",
                                                 "Show FIR selected properties and data points"};
    add(QStringLiteral("Properties..."), [this] { CmdPropertiesExecute(); }, QString::fromLatin1(hints[APage]));
    add(QStringLiteral("Center Map on ") + QString::fromLatin1(kinds[APage]), [this] { CmdCenterOnObjectExecute(); });
    if (APage == pgAirports)
        add(QStringLiteral("Lookup Details on the Web..."), [this] { MiDetailsClick(); });
    if (APage == pgFIRs) {
        add(QStringLiteral("Show All FIRs"), [this] { SetAllFIRsVisible(true); });
        add(QStringLiteral("Hide All FIRs"), [this] { SetAllFIRsVisible(false); });
    }
    // Without this policy the list would not emit customContextMenuRequested, and the menu would
    // not open.
    FLists[APage]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FLists[APage], &QWidget::customContextMenuRequested, menu,
            [menu, list = FLists[APage]](const QPoint& APoint) { menu->popup(list->mapToGlobal(APoint)); });
}

TFormDatabase* TFormDatabase::CreateAndShow(QWidget* AOwner, int ATabNo)
{
    // The window is placed over its owner when it is created. A later call brings the open window
    // to the front where the user left it.
    if (!TheInstance()) {
        TheInstance() = new TFormDatabase(AOwner);
        PlaceOverOwner(TheInstance());
    }
    TFormDatabase* window = TheInstance();
    // A negative ATabNo means the page stored at the last close, or the first page without a
    // database. The clamp covers a number that fits no tab: with six pages, 9 opens page 5, the
    // FIRs.
    int page = ATabNo >= 0 ? ATabNo : (NavData ? NavData->DatabaseIndex() : 0);
    window->Pages->setCurrentIndex(std::clamp(page, 0, int(PageCount) - 1));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

TFormDatabase* TFormDatabase::Instance()
{
    return TheInstance().data();
}

// Received messages are answered with 0 and have no effect here.
LRESULT TFormDatabase::HandleMessage(unsigned, WPARAM, LPARAM)
{
    return 0;
}

// A tab widget without tabs reports -1; the clamp turns that into page 0, so the result can index
// the page tables.
TFormDatabase::TPage TFormDatabase::ActivePage() const
{
    return TPage(std::clamp(Pages->currentIndex(), 0, int(PageCount) - 1));
}

// Counts the records in the data itself, not the rows of the grid; the two agree again after
// SetNumRows.
int TFormDatabase::RecordCount(TPage APage) const
{
    if (APage == pgFIRs)
        return FIRList ? FIRList->Count() : 0;
    const INodePtr list = SourceList(APage);
    return list ? list->GetNodeList()->GetCount() : 0;
}

// Null for a row outside the list, for -1 (nothing selected) and for the FIR page, so callers need
// just the one test.
INodePtr TFormDatabase::Record(TPage APage, int ARow) const
{
    const INodePtr list = SourceList(APage);
    if (!list || ARow < 0 || ARow >= list->GetNodeList()->GetCount())
        return nullptr;
    return list->GetNodeList()->GetItem(ARow);
}

// The counterpart of Record for the FIR page, with the same null for a row that does not exist.
// The object stays with FIRList.
TFlightInfoRegion* TFormDatabase::FIR(int ARow) const
{
    return FIRList && ARow >= 0 && ARow < FIRList->Count() ? FIRList->GetFIR(ARow) : nullptr;
}

// Supplies the text of one cell when the grid asks for it. A row or column without data gives an
// empty text, which also covers a grid whose row count is larger than the list has become.
QString TFormDatabase::CellText(TPage APage, int ARow, int AColumn) const
{
    if (APage == pgFIRs) {
        const TFlightInfoRegion* fir = FIR(ARow);
        if (!fir)
            return QString();
        switch (AColumn) {
        case 0:
            return fir->ICAO();
        case 1:
            return fir->Visible() ? QStringLiteral("YES") : QString();
        case 2:
            return fir->Country();
        case 3:
            return fir->Name();
        case 4:
            return QString::number(fir->ListID());
        case 5:
            return QString::number(fir->NumPoints());
        default:
            return QString();
        }
    }
    const INodePtr record = Record(APage, ARow);
    if (!record)
        return QString();
    // Attribute name by page and column. A null stands for a column that is computed below or does
    // not exist; the FIR page was dealt with above and has an empty row to keep the indexes right.
    static const char16_t* const attributes[PageCount][5] = {
        {u"ID", u"Country", u"City", u"Name", nullptr}, {u"ID", u"Freq", u"Class", nullptr, u"Name"},
        {u"ID", u"Freq", u"Name", nullptr, nullptr},    {u"ID", nullptr, nullptr, nullptr, nullptr},
        {u"ID", nullptr, nullptr, nullptr, nullptr},    {},
    };
    // The three computed columns come before the table lookup, which would return an empty text
    // for them. Here the content of the DME attribute does not matter, just whether there is one.
    if (APage == pgVORs && AColumn == 3)
        return record->GetAttr(u"DME").isEmpty() ? QString() : QStringLiteral("DME");
    // The second column of the fixes shows the position, formatted from the two numbers without
    // decimals in the seconds.
    if (APage == pgFixes && AColumn == 1)
        return LatLonToDMS(MakeLatLon(RecordNumber(record, u"Lat"), RecordNumber(record, u"Lon")), 0);
    // The fixes of an airway are its child nodes, so their count is the number of fixes.
    if (APage == pgAirways && AColumn == 1)
        return QString::number(record->GetNodeList()->GetCount());
    if (AColumn < 0 || AColumn >= 5 || !attributes[APage][AColumn])
        return QString();
    return record->GetAttr(attributes[APage][AColumn]);
}

void TFormDatabase::showEvent(QShowEvent* AEvent)
{
    TMessageReceiver<QMainWindow>::showEvent(AEvent);
    FormShow();
}

void TFormDatabase::FormShow()
{
    // Row counts are taken over each time the window is shown, for the hidden pages too, so
    // switching tabs needs no recount.
    for (int page = 0; page < PageCount; ++page)
        FLists[page]->SetNumRows(RecordCount(TPage(page)));
    SendMessage(MainWindowReceiver(), UM_SHOWFORMNOTIFY, FORMID_DATABASE, 1);
    ActiveList()->setFocus();
    RefreshStatus();
}

void TFormDatabase::closeEvent(QCloseEvent* AEvent)
{
    // The page is stored for CreateAndShow, which uses it when called with a negative tab number.
    if (NavData)
        NavData->SetDatabaseIndex(ActivePage());
    TMessageReceiver<QMainWindow>::closeEvent(AEvent);
}

// A lookup belongs to the page it was typed on, so changing the page empties it. clear() does not
// emit textEdited, so no search follows and the selection stays.
void TFormDatabase::PagesChange()
{
    ActiveList()->setFocus();
    RefreshStatus();
    EdLookup->clear();
}

// Rows count from 0 and the text from 1: row 4 of 120 airports gives "Airport 5 of 120", and no
// selection gives "120 airports".
QString TFormDatabase::StatusText() const
{
    const TPage page = ActivePage();
    const TVirtGrid* list = FLists[page];
    const int row = list->ItemIndex();
    if (row >= 0)
        return Format(QString::fromLatin1(PageDefs[page].Single), {row + 1, list->NumRows()});
    return Format(QString::fromLatin1(PageDefs[page].Plural), {list->NumRows()});
}

void TFormDatabase::RefreshStatus()
{
    StatusPanel->setText(StatusText());
}

// Selects a record whose ID matches the lookup text. It runs after typing in the box and is called
// by ListKeyPress for keys typed in the list.
void TFormDatabase::LookupChange()
{
    const QString text = EdLookup->text().toUpper();
    // The text is put back in capitals when it changed. setText moves the cursor, so it is set to
    // the end below and typing goes on there.
    if (text != EdLookup->text())
        EdLookup->setText(text);
    EdLookup->setCursorPosition(int(text.size()));
    if (text.isEmpty())
        return;
    const TPage page = ActivePage();
    TVirtGrid* list = FLists[page];
    // The search is given the selected row as its start, or row 0 when nothing is selected (-1).
    const int start = std::max(list->ItemIndex(), 0);
    int found = -1;
    if (page == pgFIRs) {
        found = FIRList ? FIRList->FindPartialByID(start, text) : -1;
    } else if (const INodePtr source = SourceList(page)) {
        found = source->GetNodeList()->LocateByAttr(start, u"ID", text, true);
    }
    // The index comes from the data, the limit from the grid: a record added since the last
    // SetNumRows has no row yet and is not selected. Without a match the selection stays where it
    // was.
    if (found >= 0 && found < list->NumRows())
        list->SetItemIndex(found);
}

// Handles a key pressed in a list. True means the key is used up; false hands it on to the grid,
// which needs the arrow keys for moving about.
bool TFormDatabase::ListKeyPress(const QString& AText, int AKey, bool ACtrl)
{
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter) {
        if (ACtrl)
            CmdCenterOnObjectExecute();
        else
            CmdPropertiesExecute();
        return true;
    }
    if (AKey == Qt::Key_Escape) {
        close();
        return true;
    }
    if (AKey == Qt::Key_Backspace) {
        // Takes off one character, or none from an empty text: "KSE" becomes "KS". The search then
        // runs again with the shorter text.
        EdLookup->setText(EdLookup->text().chopped(std::min<qsizetype>(1, EdLookup->text().size())));
        LookupChange();
        return true;
    }
    // A space starts a new lookup. The selection is left alone, so the next search begins at the
    // current row.
    if (AKey == Qt::Key_Space) {
        EdLookup->clear();
        return true;
    }
    // Letters and digits of ASCII extend the lookup. With Ctrl held the key is passed on, so
    // shortcuts are not taken for typing.
    if (AText.size() == 1 && !ACtrl) {
        const QChar c = AText[0];
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            EdLookup->setText(EdLookup->text() + c.toUpper());
            LookupChange();
            return true;
        }
    }
    return false;
}

// Sees the events of the lookup box and the lists before they do. Returning true keeps the event
// from the widget.
bool TFormDatabase::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Lets through just the two event types that are QKeyEvents, which the cast below relies on.
    if (AEvent->type() != QEvent::KeyPress && !(AWatched == EdLookup && AEvent->type() == QEvent::ShortcutOverride))
        return TMessageReceiver<QMainWindow>::eventFilter(AWatched, AEvent);
    auto* key = static_cast<QKeyEvent*>(AEvent);
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    if (AWatched == EdLookup) {
        // Escape in the lookup goes back to the list, not to the window's
        // close.
        if (AEvent->type() == QEvent::ShortcutOverride) {
            // Accepting the override makes Qt deliver Escape as an ordinary key press instead of
            // firing a shortcut. That key press comes back to this filter and is handled further
            // down.
            if (key->key() != Qt::Key_Escape)
                return false;
            AEvent->accept();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (ctrl)
                CmdCenterOnObjectExecute();
            else
                CmdPropertiesExecute();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            ActiveList()->setFocus();
            return true;
        }
        return false;
    }
    for (TVirtGrid* list : FLists)
        if (AWatched == list)
            return ListKeyPress(key->text(), key->key(), ctrl);
    return TMessageReceiver<QMainWindow>::eventFilter(AWatched, AEvent);
}

// Opens the properties of the selected record by a message to the main window; without a selection
// nothing happens.
void TFormDatabase::CmdPropertiesExecute()
{
    const TPage page = ActivePage();
    const int row = ActiveList()->ItemIndex();
    if (row < 0)
        return;
    if (page == pgFIRs) {
        // The two kinds of record use the parameters differently: a FIR goes in LPARAM with WPARAM
        // 0, a node goes in WPARAM with this window in LPARAM.
        if (TFlightInfoRegion* fir = FIR(row))
            SendMessage(MainWindowReceiver(), UM_PROPERTIES, 0, LPARAM(fir));
        return;
    }
    // The receiver gets raw addresses. The record variable keeps the node alive during the call,
    // and the cast to QWidget* fixes which base address is sent, so the other side must read it as
    // a QWidget*.
    if (const INodePtr record = Record(page, row))
        SendMessage(MainWindowReceiver(), UM_PROPERTIES, WPARAM(record.get()),
                    LPARAM(static_cast<QWidget*>(this)));
}

// Centres the map on the selected record. The message carries the address of a local variable, so
// it has to be sent, not posted: a posted one would be read after the variable is gone.
void TFormDatabase::CmdCenterOnObjectExecute()
{
    const TPage page = ActivePage();
    const int row = ActiveList()->ItemIndex();
    if (row < 0)
        return;
    TLatLon position;
    if (page == pgFIRs) {
        const TFlightInfoRegion* fir = FIR(row);
        if (!fir)
            return;
        position = fir->LatLon();
        SendMessage(MainWindowReceiver(), UM_CENTERMAP, WPARAM(&position));
        return;
    }
    const INodePtr record = Record(page, row);
    if (!record)
        return;
    // An airway is represented by its first fix; one without fixes has nowhere to go.
    if (page == pgAirways) {
        if (record->GetNodeList()->GetCount() == 0)
            return;
        position = GetNodeLatLon(record->GetNodeList()->GetItem(0));
    } else {
        position = GetNodeLatLon(record);
    }
    // (0, 0) is the unset position.
    if (position.Latitude == 0 && position.Longitude == 0)
        return;
    SendMessage(MainWindowReceiver(), UM_CENTERMAP, WPARAM(&position));
}

// Flips one FIR, repaints the list for its YES mark and posts a redraw of the map, which shows the
// change there. A row without a FIR is ignored.
void TFormDatabase::ToggleFIRVisible(int ARow)
{
    if (TFlightInfoRegion* fir = FIR(ARow)) {
        fir->SetVisible(!fir->Visible());
        FLists[pgFIRs]->viewport()->update();
        PostMessage(MainWindowReceiver(), UM_REDRAWMAP);
    }
}

void TFormDatabase::SetAllFIRsVisible(bool AVisible)
{
    if (!FIRList)
        return;
    // The flags are set first, so that one repaint and one redraw message serve the whole list.
    for (int i = 0; i < FIRList->Count(); ++i)
        FIRList->GetFIR(i)->SetVisible(AVisible);
    FLists[pgFIRs]->viewport()->update();
    PostMessage(MainWindowReceiver(), UM_REDRAWMAP);
}

// Puts the ident in place of the first "[$ICAO]" of the template, in upper or lower case. In
// "info/[$ICAO]" the bracket opens at 5 and closes at 11, the four characters from 7 are the name,
// and seven characters from 5 are replaced: KSEA gives "info/KSEA". A template without the
// placeholder comes back unchanged.
QString TFormDatabase::AirportDetailsAddress(const QString& ATemplate, const QString& AnID)
{
    QString address = ATemplate;
    const qsizetype open = address.indexOf(QLatin1String("[$"));
    const qsizetype close = address.indexOf(u']');
    if (open >= 0 && close > open &&
        address.mid(open + 2, close - open - 2).compare(QLatin1String("ICAO"), Qt::CaseInsensitive) == 0)
        // The ident comes from the database: encoded, it can only be a part
        // of the path.
        address.replace(open, close - open + 1, QString::fromLatin1(QUrl::toPercentEncoding(AnID)));
    return address;
}

// Looks up the selected airport on the web. Nothing happens without a selection, without a
// configuration or when no address pattern is configured.
void TFormDatabase::MiDetailsClick()
{
    if (ActivePage() != pgAirports)
        return;
    const INodePtr airport = Record(pgAirports, FLists[pgAirports]->ItemIndex());
    if (!airport || !Config)
        return;
    const QString pattern = Config->ReadString(QStringLiteral("Global"), QStringLiteral("URLAirportDetails"), QString());
    if (pattern.isEmpty())
        return;
    // Only a web address is handed to the desktop, never a file or program.
    OpenWebAddress(AirportDetailsAddress(pattern, airport->GetAttr(u"ID")));
}

void TFormDatabase::CmdNewExecute()
{
    // The first name is empty because airports have their own command; the others are passed to
    // the notice that the function is not implemented.
    static const char* const names[PageCount] = {"", "New VOR", "New NDB", "New FIX", "New Airway", "New FIR"};
    if (ActivePage() == pgAirports)
        CmdAirportNewExecute();
    else
        ShowNotImplemented(QString::fromLatin1(names[ActivePage()]));
}

// Creates an airport and repeats the dialog until the database takes it or the user cancels.
// Cancelling leaves the database as it was, since the node is not added before AddAirport.
void TFormDatabase::CmdAirportNewExecute()
{
    if (!NavData)
        return;
    const INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
    // The node outlives the rounds of the loop while the window is made anew, so after a refusal
    // the next form is filled from the same node.
    for (;;) {
        TFormAirportProps window(this);
        // The map is centred below, after the database has accepted the airport, so the form is
        // told not to do it.
        window.CenterOnSave = false;
        window.PopulateForm(airport);
        if (window.exec() != mrOk)
            return;
        if (NavData->AddAirport(airport))
            break;
        // Refused: say so, with the ID as the database compares it, and let
        // the user change what was entered.
        DialogMessageBox(this, QMessageBox::Warning, QStringLiteral("New Airport"),
                         Format(u"An airport with the ID %s is already in the database.",
                                {UpperAscii(TrimmedText(airport->GetAttr(u"ID")))}));
    }
    TLatLon position = GetNodeLatLon(airport);
    SendMessage(MainWindowReceiver(), UM_CENTERMAP, WPARAM(&position));
    // The grid does not notice a new record by itself: its row count has to be set before the
    // airport can be shown or selected, and the status text is renewed after that.
    FLists[pgAirports]->SetNumRows(RecordCount(pgAirports));
    RefreshStatus();
}
