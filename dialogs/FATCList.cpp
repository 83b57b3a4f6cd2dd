#include "FATCList.h"

#include "UMainWindowServices.h"

#include "foundation/UFormat.h"
#include "livedata/UOnlineClients.h"
#include "livedata/UOnlineNetworks.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr TColor Silver = 0xC0C0C0;

QPointer<TFormATCList>& ATCWindow()
{
    static QPointer<TFormATCList> window;
    return window;
}

} // namespace

// ---------------------------------------------------------------------------
// The base of both lists

TFormTrafficList::TFormTrafficList(QWidget* AOwner, WPARAM AFormId, TColor AShade, const QString& APositionFormat)
    : TFormBaseDialog(AOwner), FFormId(AFormId), FShade(AShade), FPositionFormat(APositionFormat)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    resize(760, 420);
    NetTabs = new QTabBar(this);
    NetTabs->setExpanding(false);
    List = new TVirtGrid(this);
    List->SetRowHeight(17);
    List->SetOptions(LbOptions({oHideHGrid, oHeaderButton}));
    List->OnQueryItem = [this](int ARow, int AColumn) { return CellText(ARow, AColumn); };
    List->OnQueryField = [this](int ARow, int AColumn, TAlignment&, TCanvas& ACanvas) {
        bool bold = false;
        TColor background = ACanvas.BrushColor;
        TColor text = ACanvas.FontColor;
        RowColors(ARow, AColumn, ARow == List->ItemIndex(), background, text, bold);
        ACanvas.BrushColor = background;
        ACanvas.FontColor = text;
        ACanvas.Font.setBold(bold);
    };
    List->OnChange = [this](TBaseVirtListBox&, int) { UpdatePosition(); };
    List->OnDblClick = [this](TBaseVirtListBox&) { CmdPropsExecute(); };
    List->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(NetTabs, &QTabBar::currentChanged, this, [this] { RefreshRows(); });

    CmdProps = new QAction(QStringLiteral("Properties..."), this);
    CmdCenterMapOn = new QAction(this);
    connect(CmdProps, &QAction::triggered, this, [this] { CmdPropsExecute(); });
    connect(CmdCenterMapOn, &QAction::triggered, this, [this] { CmdCenterMapOnExecute(); });
    List->addAction(CmdProps);
    List->addAction(CmdCenterMapOn);

    StatBar = new QStatusBar(this);
    StatBar->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(NetTabs);
    layout->addWidget(List, 1);
    layout->addWidget(StatBar);
    // The list has the keyboard focus when the window opens.
    List->setFocus();
}

void TFormTrafficList::ShowInFront()
{
    show();
    raise();
    activateWindow();
}

TFormTrafficList::~TFormTrafficList()
{
    if (QObject* main = MainWindowReceiver())
        SendMessage(main, UM_SHOWFORMNOTIFY, FFormId, 0);
}

void TFormTrafficList::AddColumn(const QString& ACaption, int AWidth, TAlignment AAlign)
{
    TGridColumn& column = List->Columns().Add();
    column.SetCaption(ACaption);
    if (AWidth > 0)
        column.SetWidth(AWidth);
    column.SetAlignment(AAlign);
}

void TFormTrafficList::showEvent(QShowEvent* AEvent)
{
    TFormBaseDialog::showEvent(AEvent);
    if (FTabsFilled)
        return;
    FTabsFilled = true;
    {
        const QSignalBlocker blocker(NetTabs);
        for (int i = 0; OnlineATCWorld && i < OnlineATCWorld->Count(); ++i)
            NetTabs->addTab(OnlineATCWorld->GetNetwork(i)->NetworkName());
        NetTabs->setCurrentIndex(0);
    }
    RefreshRows();
    if (QObject* main = MainWindowReceiver())
        SendMessage(main, UM_SHOWFORMNOTIFY, FFormId, 1);
    UpdatePosition();
}

TOnlineATCNetwork* TFormTrafficList::SelectedNetwork() const
{
    const int tab = NetTabs->currentIndex();
    if (tab < 0 || !OnlineATCWorld || tab >= OnlineATCWorld->Count())
        return nullptr;
    return OnlineATCWorld->GetNetwork(tab);
}

void TFormTrafficList::SelectTab(int ATabNum)
{
    NetTabs->setCurrentIndex(ATabNum);
    RefreshRows();
}

void TFormTrafficList::RefreshRows()
{
    int count = 0;
    if (TOnlineATCNetwork* network = SelectedNetwork()) {
        network->Lock();
        if (const TOnlineATCNetworkStatus* stat = network->NetStat())
            count = SnapshotCount(*stat);
        network->Unlock();
    }
    FRowCount = count;
    List->SetNumRows(count);
    List->viewport()->update();
    UpdatePosition();
}

int TFormTrafficList::RowCount() const
{
    return FRowCount;
}

template <class F>
bool TFormTrafficList::WithClient(int ARow, F AReader) const
{
    TOnlineATCNetwork* network = SelectedNetwork();
    if (ARow < 0 || !network)
        return false;
    network->Lock();
    const TOnlineATCNetworkStatus* stat = network->NetStat();
    const bool inside = stat && ARow < SnapshotCount(*stat);
    if (inside)
        AReader(*stat);
    network->Unlock();
    return inside;
}

QString TFormTrafficList::CellText(int ARow, int AColumn) const
{
    QString text;
    WithClient(ARow, [&](const TOnlineATCNetworkStatus& AStat) { text = ClientCell(AStat, ARow, AColumn); });
    return text;
}

void TFormTrafficList::RowColors(int ARow, int AColumn, bool ASelected, TColor& ABackground, TColor& AText,
                                 bool& ABold) const
{
    bool known = false;
    if (!WithClient(ARow, [&](const TOnlineATCNetworkStatus& AStat) { known = ClientKnown(AStat, ARow); }))
        return;
    ABold = AColumn == FSortColumn;
    // A selected row keeps the grid's selection colours, whose text goes
    // with the background whether or not the list has the focus.
    if (ASelected)
        return;
    ABackground = ARow % 2 == 1 ? FShade : clWindow;
    AText = known ? clWindowText : Silver;
}

int TFormTrafficList::SelectedRow() const
{
    return List->ItemIndex();
}

void TFormTrafficList::SetSelectedRow(int ARow)
{
    List->SetItemIndex(ARow);
    UpdatePosition();
}

QString TFormTrafficList::PositionText() const
{
    return StatBar->currentMessage();
}

void TFormTrafficList::UpdatePosition()
{
    StatBar->showMessage(Format(FPositionFormat, {List->ItemIndex() + 1, List->NumRows()}));
}

void TFormTrafficList::CmdCenterMapOnExecute()
{
    TLatLon position{};
    // The row may lie past the end of a snapshot that shrank since the last
    // refresh: then there is no client to centre on.
    if (!WithClient(SelectedRow(), [&](const TOnlineATCNetworkStatus& AStat) {
            position = ClientPosition(AStat, SelectedRow());
        }))
        return;
    if (QObject* main = MainWindowReceiver())
        SendMessage(main, UM_CENTERMAP, reinterpret_cast<WPARAM>(&position), 0);
}

void TFormTrafficList::CmdPropsExecute()
{
    INodePtr element;
    if (!WithClient(SelectedRow(), [&](const TOnlineATCNetworkStatus& AStat) { element = ClientNode(AStat, SelectedRow()); }))
        return;
    if (QObject* main = MainWindowReceiver())
        SendMessage(main, UM_PROPERTIES, reinterpret_cast<WPARAM>(element.get()), reinterpret_cast<LPARAM>(this));
}

// ---------------------------------------------------------------------------
// The controller list

TFormATCList::TFormATCList(QWidget* AOwner)
    : TFormTrafficList(AOwner, FORMID_ATCLIST, 0xFFFEEE, QStringLiteral("   Facility %d of %d"))
{
    setWindowTitle(QStringLiteral("ATC List"));
    CmdCenterMapOn->setText(QStringLiteral("Center Map on the Facility"));
    AddColumn(QStringLiteral("Facility"), 0);
    AddColumn(QStringLiteral("Name"), 250);
    AddColumn(QStringLiteral("Freq."), 70);
    AddColumn(QStringLiteral("Range"), 60);
    AddColumn(QStringLiteral("Type"), 0);
    AddColumn(QStringLiteral("Controller"), 200);
    List->Loaded();
}

TFormATCList::~TFormATCList()
{
    if (ATCWindow() == this)
        ATCWindow() = nullptr;
}

TFormATCList* TFormATCList::Instance()
{
    return ATCWindow().data();
}

TFormATCList* TFormATCList::CreateAndShow(QWidget* AOwner)
{
    if (!OnlineATCWorld || OnlineATCWorld->Count() == 0)
        return nullptr;
    if (!ATCWindow())
        ATCWindow() = new TFormATCList(AOwner);
    ATCWindow()->ShowInFront();
    return ATCWindow();
}

QString TFormATCList::ATCCellText(const TOnlineATCClient& AClient, int AColumn)
{
    switch (AColumn) {
    case 0:
        return AClient.Callsign();
    case 1:
        return AClient.FIR() ? AClient.FullName() : QString();
    case 2:
        return AClient.Frequency();
    case 3:
        return Format(u"%.0nnm", {AClient.Range()});
    case 4:
        return AClient.RoleStr();
    case 5:
        return AClient.Name();
    default:
        return {};
    }
}

int TFormATCList::SnapshotCount(const TOnlineATCNetworkStatus& AStat) const
{
    return AStat.NumATC();
}

QString TFormATCList::ClientCell(const TOnlineATCNetworkStatus& AStat, int ARow, int AColumn) const
{
    return ATCCellText(*AStat.GetATCClient(ARow), AColumn);
}

bool TFormATCList::ClientKnown(const TOnlineATCNetworkStatus& AStat, int ARow) const
{
    return !AStat.GetATCClient(ARow)->Callsign().isEmpty();
}

TLatLon TFormATCList::ClientPosition(const TOnlineATCNetworkStatus& AStat, int ARow) const
{
    return AStat.GetATCClient(ARow)->RealLatLon();
}

INodePtr TFormATCList::ClientNode(const TOnlineATCNetworkStatus& AStat, int ARow) const
{
    return AStat.GetATCClient(ARow)->AsNode();
}
