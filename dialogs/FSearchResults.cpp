/*
 * Shows the elements found by a search, either in one shared modeless window or in a separate
 * modal one that returns the picked element. Both entry points pass the list to SetNode before
 * showing, since showEvent reads the distance for the title from it. The grid holds no texts of
 * its own but asks CellText for them while painting. Centring, properties and a new search are
 * sent as messages to the main window, so this window does none of that work itself.
 */
#include "FSearchResults.h"

#include "MMain.h"
#include "UMainWindowServices.h"

#include "components/UDialogFont.h"
#include "components/UGUIUtils.h"
#include "components/VGrids.h"
#include "foundation/MapTypes.h"
#include "navdb/UNavData.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Follows only the modeless window. It turns null when closing deletes that window, and the next
// CreateAndShow builds a new one.
QPointer<TFormSearchResults>& TheInstance()
{
    static QPointer<TFormSearchResults> instance;
    return instance;
}

// Empty by default, in which case the modal window runs its own exec().
std::function<int(TFormSearchResults&)>& ModalRunner()
{
    static std::function<int(TFormSearchResults&)> runner;
    return runner;
}

bool IsNetworkClient(const INodePtr& AElement)
{
    return !AElement->GetAttr(u"Network").isEmpty();
}

bool ReadsTrue(const QString& AText)
{
    // "True", " 1 " and "-1" read as true; "0", an empty text and "yes" as false.
    const QString text = AText.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value != 0;
}

} // namespace

TFormSearchResults::TFormSearchResults(QWidget* AOwner) : TMessageReceiver<QDialog>(AOwner, Qt::Window)
{
    setWindowTitle(QStringLiteral("Search Results"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    CmdSearch = toolBar->addAction(QStringLiteral("&Search..."));
    toolBar->addSeparator();
    CmdProperties = toolBar->addAction(QStringLiteral("&Properties..."));
    CmdCenterMap = toolBar->addAction(QStringLiteral("Center Map"));
    layout->addWidget(toolBar);
    connect(CmdSearch, &QAction::triggered, this, [this] { CmdSearchExecute(); });
    connect(CmdProperties, &QAction::triggered, this, [this] { CmdPropertiesExecute(); });
    connect(CmdCenterMap, &QAction::triggered, this, [this] { CmdCenterMapExecute(); });

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    List = new TVirtGrid(this);
    List->SetRowHeight(17);
    List->SetScrollBars(ssVertical);
    static const struct
    {
        const char* Caption;
        int Width;
    } columns[] = {{"Type", 80}, {"ID", 75}, {"Coordinates", 135}, {"Description", 480}};
    for (const auto& def : columns) {
        TGridColumn& column = List->Columns().Add();
        column.SetCaption(QString::fromLatin1(def.Caption));
        column.SetWidth(def.Width);
    }
    // The coordinates column holds the widest position the list can show.
    TGridColumn& coordinates = List->Columns().Items(2);
    coordinates.SetWidth(std::max(coordinates.Width(),
                                  QFontMetrics(List->font()).horizontalAdvance(
                                      QStringLiteral("S88\u00B088'88\" W188\u00B088'88\"")) +
                                      2 * List->LeftOffset()));
    List->Loaded();
    FitColumnsToCaptions(*List);
    List->OnQueryItem = [this](int ARow, int AColumn) -> QString {
        // Rows outside the current list give blank cells, so a paint between two lists does no
        // harm.
        if (!FNode || ARow < 0 || ARow >= FNode->GetNodeList()->GetCount())
            return QString();
        return CellText(FNode->GetNodeList()->GetItem(ARow), AColumn);
    };
    List->OnBeforeDrawItem = [this](int ARow, int AColumn, const TRect&, TAlignment, TOwnerDrawState AState) {
        TBoldFields bold;
        // Field 1, the ID, is drawn bold.
        bold.set(1);
        SetGridCellStyle(*List, ARow, AColumn, AState, 0xEEEEEE, clWindow, bold);
    };
    List->OnChange = [this](TBaseVirtListBox&, int) { ListChange(); };
    List->OnDblClick = [this](TBaseVirtListBox&) { CmdPropertiesExecute(); };
    // With the focus in the list, key presses go there first, so Enter and Escape have to be
    // caught on the list and not on the window.
    List->installEventFilter(this);
    // The menu holds the same actions as the tool bar, so both always run the same handler.
    auto* menu = new QMenu(List);
    menu->addAction(CmdSearch);
    menu->addAction(CmdProperties);
    menu->addSeparator();
    menu->addAction(CmdCenterMap);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& APoint) { menu->popup(List->mapToGlobal(APoint)); });
    body->addWidget(List, 1);

    PanelButtons = new QWidget(this);
    auto* buttons = new QVBoxLayout(PanelButtons);
    BtnOK = new QPushButton(QStringLiteral("OK"), PanelButtons);
    BtnOK->setDefault(true);
    // Nothing is selected yet; ListChange enables the button once a row is.
    BtnOK->setEnabled(false);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), PanelButtons);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addStretch(1);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The buttons belong to the modal use; CreateAndShowModal makes them visible.
    PanelButtons->setVisible(false);
    body->addWidget(PanelButtons);
    StatusPanel = new QLabel(this);
    StatusPanel->setTextFormat(Qt::PlainText);
    layout->addWidget(StatusPanel);
}

TFormSearchResults::~TFormSearchResults() = default;

TFormSearchResults* TFormSearchResults::CreateAndShow(QWidget* AOwner, const INodePtr& AList)
{
    if (!TheInstance())
        TheInstance() = new TFormSearchResults(AOwner);
    TFormSearchResults* window = TheInstance();
    // Remembers the list in the data module, when there is one, apart from the life of this
    // window.
    if (Data)
        Data->LastSearch = AList;
    window->SetNode(AList);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

bool TFormSearchResults::CreateAndShowModal(QWidget* AOwner, const INodePtr& AList, const INodePtr& AResult)
{
    // A window of its own: the modeless one, when open, stays as it is.
    auto* window = new TFormSearchResults(AOwner);
    // With the attribute left on, the window would be gone when the modal run ends, before its
    // selection is read. It is deleted by hand below instead.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // The modal run processes events, and the owner may be destroyed meanwhile and take the window
    // with it. The guard is then null, and neither the selection nor the delete touches it.
    const QPointer<TFormSearchResults> guard(window);
    if (Data)
        Data->LastSearch = AList;
    window->SetNode(AList);
    window->PanelButtons->setVisible(true);
    const int result = ModalRunner() ? ModalRunner()(*window) : window->exec();
    bool picked = false;
    // Without AResult there is nowhere to put the element, so the answer is false even after OK.
    if (guard && result == QDialog::Accepted && AResult)
        if (const INodePtr element = window->SelectedElement()) {
            AResult->GetNodeList()->Add(element);
            picked = true;
        }
    if (guard)
        delete window;
    return picked;
}

TFormSearchResults* TFormSearchResults::Instance()
{
    return TheInstance().data();
}

void TFormSearchResults::SetModalRunner(std::function<int(TFormSearchResults&)> ARunner)
{
    // An empty function brings exec() back.
    ModalRunner() = std::move(ARunner);
}

LRESULT TFormSearchResults::HandleMessage(unsigned, WPARAM, LPARAM)
{
    return 0;
}

void TFormSearchResults::SetNode(const INodePtr& AValue)
{
    FNode = AValue;
    if (!FNode)
        return;
    List->SetNumRows(FNode->GetNodeList()->GetCount());
    // The old selection is dropped, because its row number would now point at a different element.
    List->SetItemIndex(-1);
    List->SetTopIndex(0);
    // The search text makes the title first; a "Dist" attribute replaces it, here when the window
    // is visible and otherwise in showEvent.
    const QString text = FNode->GetAttr(u"Text");
    if (!text.isEmpty())
        setWindowTitle(QStringLiteral("Search Results for: \"") + text + u'"');
    // A window that is open already shows the distance of new results too.
    if (isVisible())
        ShowDistanceCaption();
    // Called directly, so the status line and the OK button match the new list at once.
    ListChange();
}

QString TFormSearchResults::CellText(const INodePtr& AElement, int AColumn)
{
    if (!AElement)
        return QString();
    const QString kind = AElement->GetNodeName();
    switch (AColumn) {
    case 0:
        return kind;
    case 1:
        // Elements with a "Network" attribute are online clients, known by callsign; the others
        // show their ID.
        return AElement->GetAttr(IsNetworkClient(AElement) ? u"Callsign" : u"ID");
    case 2:
        return LatLonToDMS(GetNodeLatLon(AElement), 0);
    case 3:
        if (kind.compare(QLatin1String("Airport"), Qt::CaseInsensitive) == 0) {
            QString text = AElement->GetAttr(u"Name") + QStringLiteral(", ") + AElement->GetAttr(u"City") +
                           QStringLiteral(", ") + AElement->GetAttr(u"Country");
            if (ReadsTrue(AElement->GetAttr(u"Disabled")))
                text += QStringLiteral(" [INACTIVE]");
            return text;
        }
        // Compared exactly, unlike "Airport" above. A name ABC with frequency 113.5 gives "ABC
        // 113.5"; kinds not handled here have no description.
        if (kind == QLatin1String("VOR") || kind == QLatin1String("NDB"))
            return AElement->GetAttr(u"Name") + u' ' + AElement->GetAttr(u"Freq");
        return QString();
    default:
        return QString();
    }
}

INodePtr TFormSearchResults::SelectedElement() const
{
    const int row = List->ItemIndex();
    // Null when no row is selected or the row lies outside the list; the callers test for that
    // instead of checking the row themselves.
    if (!FNode || row < 0 || row >= FNode->GetNodeList()->GetCount())
        return nullptr;
    return FNode->GetNodeList()->GetItem(row);
}

void TFormSearchResults::showEvent(QShowEvent* AEvent)
{
    TMessageReceiver<QDialog>::showEvent(AEvent);
    ShowDistanceCaption();
}

void TFormSearchResults::ShowDistanceCaption()
{
    if (FNode && !FNode->GetAttr(u"Dist").isEmpty())
        setWindowTitle(QStringLiteral("Objects within ") + FNode->GetAttr(u"Dist") + QStringLiteral("NM"));
}

void TFormSearchResults::ListChange()
{
    BtnOK->setEnabled(List->ItemIndex() >= 0);
    const int rows = List->NumRows();
    // The index counts from 0 and is -1 without a selection: the third of 12 rows reads " 3 of
    // 12", no row " 0 of 12".
    StatusPanel->setText(QStringLiteral(" %1 of %2").arg(List->ItemIndex() + 1).arg(rows));
}

void TFormSearchResults::CmdCenterMapExecute()
{
    const INodePtr element = SelectedElement();
    if (!element)
        return;
    TLatLon position = GetNodeLatLon(element);
    // A position of exactly 0/0 is taken as no position, and the map stays where it is.
    if (position.Latitude == 0 && position.Longitude == 0)
        return;
    // The message carries the address of a local variable, so the receiver may use it only during
    // the call.
    SendMessage(MainWindowReceiver(), UM_CENTERMAP, WPARAM(&position));
}

void TFormSearchResults::CmdPropertiesExecute()
{
    const INodePtr element = SelectedElement();
    if (!element)
        return;
    // The map moves first, then the properties open; an element without a position still gets its
    // properties.
    CmdCenterMapExecute();
    // The local pointer keeps the element alive during the call. The window is cast to QWidget
    // before it becomes a number, since with several base classes the addresses can differ; the
    // receiver must cast back to the same type.
    SendMessage(MainWindowReceiver(), UM_PROPERTIES, WPARAM(element.get()), LPARAM(static_cast<QWidget*>(this)));
}

void TFormSearchResults::CmdSearchExecute()
{
    SendMessage(MainWindowReceiver(), UM_SEARCHDB, 0);
}

void TFormSearchResults::BtnOKClick()
{
    // Without a selected row the dialog stays open.
    if (SelectedElement())
        accept();
}

bool TFormSearchResults::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == List && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // Return is the main key, Enter the one on the number pad. With Ctrl they only centre the
        // map, otherwise they open the properties as a double click does.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers().testFlag(Qt::ControlModifier))
                CmdCenterMapExecute();
            else
                CmdPropertiesExecute();
            // Reporting the key as handled keeps it from the dialog, where Enter would press the
            // default OK button.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Closing ends a modal run as rejected; the modeless window is also freed by it.
            close();
            return true;
        }
    }
    return TMessageReceiver<QDialog>::eventFilter(AWatched, AEvent);
}
