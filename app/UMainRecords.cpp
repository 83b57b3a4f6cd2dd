// The record property windows and their one dispatch by element name.
#include "UMainRecords.h"

#include "FMain.h"

#include "components/FDlgBase.h"
#include "dialogs/FAirwayProperties.h"
#include "dialogs/FFIRDetails.h"
#include "dialogs/FFixProperties.h"
#include "dialogs/FNDBProperties.h"
#include "dialogs/FVORProperties.h"
#include "foundation/UExceptions.h"
#include "navdb/UFlightInfoRegions.h"

#include <QWidget>

namespace {

// The opener of the windows of one record class: brings an open window to
// the front, else makes, fills and shows a new one.
template <class TWindow>
TMainRecords::TPropertyOpener RecordOpener(TMainRecords& ARecords, TMainContext& AContext)
{
    return [&ARecords, &AContext](const INodePtr& AElement, QWidget* AParent) -> LRESULT {
        if (ARecords.FocusPropertyWindow(AElement.get()))
            return 0;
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
    RegisterFIRKind([this](LPARAM AFIR) -> LRESULT {
        auto* fir = reinterpret_cast<TFlightInfoRegion*>(AFIR);
        if (FocusPropertyWindow(fir))
            return 0;
        auto* window = new TFormFIRProperties(FContext.Parent());
        window->PopulateForm(fir);
        ShowPropertyWindow(fir, window, FContext.Parent());
        return 0;
    });
}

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
    auto* node = dynamic_cast<TNode*>(reinterpret_cast<INode*>(wParam));
    if (!node)
        return 2;
    const INodePtr element = node->shared_from_this();
    QWidget* parent = lParam != 0 ? reinterpret_cast<QWidget*>(lParam) : FContext.Parent();
    const QString name = element->GetNodeName();
    const auto opener = FOpeners.constFind(name.toUpper());
    if (opener == FOpeners.cend())
        throw Exception(QStringLiteral("Unable to open properties for %1").arg(name));
    return opener.value()(element, parent);
}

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
    FPropertyWindows.insert(AKey, ADialog);
    ADialog->adjustSize();
    ADialog->move(parent->frameGeometry().center() - ADialog->rect().center());
    // A base dialog runs modeless: its buttons close it and it frees itself.
    if (auto* dialog = dynamic_cast<TFormBaseDialog*>(ADialog)) {
        dialog->SetCenterForm(parent);
        dialog->ShowModeless();
    } else {
        ADialog->show();
    }
}
