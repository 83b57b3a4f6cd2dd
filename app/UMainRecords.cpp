// The record property windows and their one dispatch by element name.
#include "UMainRecords.h"

#include "FMain.h"

#include "components/FDlgBase.h"
#include "dialogs/FAirwayProperties.h"
#include "dialogs/FFIRDetails.h"
#include "dialogs/FFixProperties.h"
#include "dialogs/FNDBProperties.h"
#include "dialogs/FVORProperties.h"
#include "dialogs/FAirportProps.h"
#include "dialogs/FSearchResults.h"
#include "dialogs/MMain.h"
#include "dialogs/FATCProperties.h"
#include "dialogs/FPilotProperties.h"
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "livedata/UOnlineNetworks.h"
#include "navdb/UFlightInfoRegions.h"
#include "navdb/UNavData.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QWidget>

namespace {

// The opener of the windows of one record class: brings an open window to
// the front, else makes, fills and shows a new one.
template <class TWindow>
TMainRecords::TPropertyOpener RecordOpener(TMainRecords& ARecords, TMainContext& AContext)
{
    // The openers live in FOpeners of the same TMainRecords whose reference they capture, so that
    // reference holds as long as they do; the context has to outlive both.
    return [&ARecords, &AContext](const INodePtr& AElement, QWidget* AParent) -> LRESULT {
        if (ARecords.FocusPropertyWindow(AElement.get()))
            return 0;
        // The new window belongs to the main window; AParent merely decides where
        // ShowPropertyWindow centres it.
        auto* window = new TWindow(AContext.Parent());
        window->PopulateForm(AElement);
        ARecords.ShowPropertyWindow(AElement.get(), window, AParent);
        return 0;
    };
}

} // namespace

TMainRecords::TMainRecords(TMainContext& AContext) : FContext(AContext)
{
    RegisterPropertyKind(QStringLiteral("VOR"), RecordOpener<TFormVORProps>(*this, FContext));
    RegisterPropertyKind(QStringLiteral("NDB"), RecordOpener<TFormNDBProps>(*this, FContext));
    RegisterPropertyKind(QStringLiteral("FIX"), RecordOpener<TFormFixProps>(*this, FContext));
    RegisterPropertyKind(QStringLiteral("Airway"), RecordOpener<TFormAirwayProps>(*this, FContext));
    // A FIR arrives as a bare object with no element name, so it has its own opener outside the
    // name table. The object's address serves as the window key, just as an element's address does
    // for the other records.
    RegisterFIRKind([this](LPARAM AFIR) -> LRESULT {
        auto* fir = reinterpret_cast<TFlightInfoRegion*>(AFIR);
        if (FocusPropertyWindow(fir))
            return 0;
        auto* window = new TFormFIRProperties(FContext.Parent());
        window->PopulateForm(fir);
        ShowPropertyWindow(fir, window, FContext.Parent());
        return 0;
    });
    // Airports go through EditAirportProperties because ShowAirportCharts opens the same window;
    // with no runway end given, a window already open keeps its selection.
    RegisterPropertyKind(QStringLiteral("Airport"), [this](const INodePtr& AElement, QWidget* AParent) -> LRESULT {
        EditAirportProperties(AElement, AParent, nullptr);
        return 0;
    });
    // A network client's element is new with every request, so each one
    // opens a window of its own; it goes when it is closed.
    auto client = [this](auto* AWindow, const INodePtr& AElement, QWidget* AParent) -> LRESULT {
        AWindow->setAttribute(Qt::WA_DeleteOnClose);
        AWindow->Populate(AElement);
        ShowPropertyWindow(AElement.get(), AWindow, AParent);
        // The client windows answer 2 where the record windows answer 0; UMProperties gives the
        // same 2 when it gets nothing to open.
        return 2;
    };
    // The helper is captured by value: it is a local of the constructor, and a reference to it
    // would dangle once the constructor returns.
    RegisterPropertyKind(QStringLiteral("Pilot"), [this, client](const INodePtr& AElement, QWidget* AParent) {
        return client(new TFormPilotProperties(FContext.Parent()), AElement, AParent);
    });
    RegisterPropertyKind(QStringLiteral("ATC"), [this, client](const INodePtr& AElement, QWidget* AParent) {
        return client(new TFormATCProperties(FContext.Parent()), AElement, AParent);
    });
    // AText goes in as the pre-filled text and comes back as the answer. On Cancel getText returns
    // an empty string, so callers must go by the result and not by AText.
    SearchTextInput = [](QWidget* AParent, QString& AText) {
        bool ok = false;
        AText = QInputDialog::getText(AParent, QStringLiteral("Search"), QStringLiteral("Text to search for:"),
                                      QLineEdit::Normal, AText, &ok);
        return ok;
    };
}

TMainRecords::~TMainRecords()
{
    ReleaseTerminalCharts();
}

// The command starts disabled, since there is no earlier list to show; the first search in
// SearchMap that finds something enables it.
void TMainRecords::CreateRecordCommands()
{
    // After the area lists, which the layers put at the menu's start.
    QMenu* menu = FContext.Menu(QStringLiteral("Database"));
    CmdMapPrevSearchResults = menu->addAction(QStringLiteral("Previous Search Results..."));
    CmdMapPrevSearchResults->setObjectName(QStringLiteral("CmdMapPrevSearchResults"));
    CmdMapPrevSearchResults->setEnabled(false);
    FContext.AddToTable(CmdMapPrevSearchResults);
    QObject::connect(CmdMapPrevSearchResults, &QAction::triggered, CmdMapPrevSearchResults,
                     [this] { CmdMapPrevSearchResultsExecute(); });
}

void TMainRecords::EditAirportProperties(const INodePtr& AAirport, QWidget* AParent, const INodePtr& ARunwayEnd)
{
    if (!AAirport)
        return;
    if (FocusPropertyWindow(AAirport.get())) {
        // The table holds plain widgets under untyped addresses, so the window's type is checked
        // before its runway is selected.
        if (ARunwayEnd)
            if (auto* window = dynamic_cast<TFormAirportProps*>(FPropertyWindows.value(AAirport.get()).data()))
                window->SelectRunway(ARunwayEnd);
        return;
    }
    auto* window = new TFormAirportProps(FContext.Parent());
    window->PopulateForm(AAirport);
    if (ARunwayEnd)
        window->SelectRunway(ARunwayEnd);
    ShowPropertyWindow(AAirport.get(), window, AParent);
}

// Opens or raises the window first, which enters it in FPropertyWindows, and then takes it from
// there to turn to the charts. The runway end is passed to ShowCharts alone.
void TMainRecords::ShowAirportCharts(const INodePtr& AAirport, const INodePtr& ARunwayEnd)
{
    if (!AAirport)
        return;
    EditAirportProperties(AAirport, FContext.Parent(), nullptr);
    if (auto* window = dynamic_cast<TFormAirportProps*>(FPropertyWindows.value(AAirport.get()).data()))
        window->ShowCharts(ARunwayEnd);
}

void TMainRecords::SearchMap(const INodePtr& AModalResult)
{
    QString text = AModalResult ? AModalResult->GetAttr(u"Text") : QString();
    if (!SearchTextInput || !SearchTextInput(FContext.Parent(), text))
        return;
    text = text.trimmed();
    if (text.isEmpty() || !NavData)
        return;
    const INodePtr results = NavData->RetrieveNavFeatures(text);
    if (!results || results->GetNodeList()->GetCount() == 0) {
        TFormMain::MessageBox(FContext.Parent(), QMessageBox::Warning, QStringLiteral("Item not found!"),
                              u'"' + text + QStringLiteral("\" was not found in the database."),
                              QMessageBox::Ok | QMessageBox::Cancel);
        return;
    }
    // The list carries the trimmed text it was searched with, so " abc " is kept as "abc". Data
    // shares ownership of the list, which lets the previous-results command show it again without
    // a new query.
    results->SetAttr(u"Text", text);
    if (Data)
        Data->FPrevSearchResults = results;
    if (CmdMapPrevSearchResults)
        CmdMapPrevSearchResults->setEnabled(true);
    if (AModalResult)
        TFormSearchResults::CreateAndShowModal(FContext.Parent(), results, AModalResult);
    else
        TFormSearchResults::CreateAndShow(FContext.Parent(), results);
    // With two or more hits there is no single place to go to, so the map stays where it is.
    if (results->GetNodeList()->GetCount() == 1 && FContext.Map)
        FContext.Map->SetMapCenter(GetNodeLatLon(results->GetNodeList()->GetItem(0)));
}

LRESULT TMainRecords::UMSearchDB(WPARAM wParam)
{
    INodePtr element;
    // The message carries a bare pointer. Taking shared ownership keeps the element alive while
    // the search dialogs run; the node must already be owned by a shared pointer, or
    // shared_from_this throws.
    if (wParam != 0)
        if (auto* node = dynamic_cast<TNode*>(reinterpret_cast<INode*>(wParam)))
            element = node->shared_from_this();
    SearchMap(element);
    return 0;
}

void TMainRecords::CmdMapPrevSearchResultsExecute()
{
    if (Data && Data->FPrevSearchResults)
        TFormSearchResults::CreateAndShow(FContext.Parent(), Data->FPrevSearchResults);
}

// Names are stored in upper case and looked up the same way: "Airway" is kept as "AIRWAY" and also
// found for "airway". Registering a name again replaces its opener.
void TMainRecords::RegisterPropertyKind(const QString& AElementName, TPropertyOpener AOpen)
{
    FOpeners.insert(AElementName.toUpper(), std::move(AOpen));
}

void TMainRecords::RegisterFIRKind(TFIROpener AOpen)
{
    FFIROpener = std::move(AOpen);
}

LRESULT TMainRecords::UMProperties(WPARAM wParam, LPARAM lParam)
{
    // The messages come only from this process: wParam is a live element of
    // the sender, valid during the call.
    if (wParam == 0)
        return lParam != 0 && FFIROpener ? FFIROpener(lParam) : 2;
    // The number is cast back to INode first, the type UM_PROPERTIES carries, and dynamic_cast
    // then finds the TNode; a direct cast to TNode could give a wrong address.
    auto* node = dynamic_cast<TNode*>(reinterpret_cast<INode*>(wParam));
    if (!node)
        return 2;
    const INodePtr element = node->shared_from_this();
    QWidget* parent = lParam != 0 ? reinterpret_cast<QWidget*>(lParam) : FContext.Parent();
    const QString name = element->GetNodeName();
    const auto opener = FOpeners.constFind(name.toUpper());
    // An unregistered element name raises, unlike a missing element, which quietly answers 2.
    if (opener == FOpeners.cend())
        throw Exception(QStringLiteral("Unable to open properties for %1").arg(name));
    return opener.value()(element, parent);
}

// The table's guarded pointers turn null when their window is destroyed, so a leftover entry
// counts as not open. A window that was merely hidden is shown again.
bool TMainRecords::FocusPropertyWindow(const void* AKey)
{
    QWidget* window = FPropertyWindows.value(AKey);
    if (!window)
        return false;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void TMainRecords::ShowPropertyWindow(const void* AKey, QWidget* ADialog, QWidget* AParent)
{
    QWidget* parent = AParent ? AParent : FContext.Parent();
    // Inserting replaces a leftover entry of a destroyed window under the same address. The table
    // does not own the window.
    FPropertyWindows.insert(AKey, ADialog);
    // A window with a designed size keeps it, as when it runs modal; one
    // never sized takes its layout's.
    if (!ADialog->testAttribute(Qt::WA_Resized))
        ADialog->adjustSize();
    if (auto* dialog = dynamic_cast<TFormBaseDialog*>(ADialog)) {
        // The record dialogs run modeless: their buttons close them and a
        // closed one frees itself.
        dialog->SetCenterForm(parent);
        dialog->ShowModeless();
        return;
    }
    // The size is settled by now, which centring needs. With the parent's centre at (500, 400), a
    // window of 200 by 100 has its own centre at (99, 49) and moves to (401, 351).
    ADialog->move(parent->frameGeometry().center() - ADialog->rect().center());
    ADialog->show();
}

// Both searches append to one list, the database first; without a database the network is not
// asked either. The list is not kept in FPrevSearchResults, so the previous-results command still
// shows the last text search.
void TMainRecords::GetMapNearest(const TLatLon& ALatLon, double ADistance, TOnlineATCNetwork* ANet)
{
    if (!NavData)
        return;
    const INodePtr results = NewNode(QStringLiteral("SearchResults"), ntElement);
    results->SetAttr(u"Dist", FormatInv(u"%.1f", {ADistance}));
    NavData->FindNearest(results, ALatLon, ADistance);
    if (ANet)
        ANet->FindNearest(results, ALatLon, ADistance);
    if (results->GetNodeList()->GetCount() > 0)
        TFormSearchResults::CreateAndShow(FContext.Parent(), results);
    else
        FContext.MessageBox(QMessageBox::Information,
                            QStringLiteral("No objects within ") + results->GetAttr(u"Dist") + QStringLiteral("NM"));
}

void TMainRecords::CloseDatabasePropertyWindows()
{
    // A copy: a closed window leaves the table as it goes.
    const QList<QPointer<QWidget>> windows = FPropertyWindows.values();
    // Each pointer is tested again because closing one window may destroy another. The exceptions
    // are named by type, so a newly added kind of window is closed here unless it is excluded too.
    for (const QPointer<QWidget>& window : windows)
        if (window && !dynamic_cast<TFormFIRProperties*>(window.data()) &&
            !dynamic_cast<TFormClientProperties*>(window.data()))
            window->close();
}
