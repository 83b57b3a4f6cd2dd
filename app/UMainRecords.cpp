// The record property windows and their one dispatch by element name.
#include "UMainRecords.h"

#include "FMain.h"

#include "dialogs/FATCProperties.h"
#include "dialogs/FPilotProperties.h"
#include "foundation/UExceptions.h"

#include <QWidget>

TMainRecords::TMainRecords(TMainContext& AContext) : FContext(AContext)
{
    // A network client's element is new with every request, so each one
    // opens a window of its own; it goes when it is closed.
    auto client = [this](auto* AWindow, const INodePtr& AElement, QWidget* AParent) -> LRESULT {
        AWindow->setAttribute(Qt::WA_DeleteOnClose);
        AWindow->Populate(AElement);
        ShowPropertyWindow(AElement.get(), AWindow, AParent);
        return 2;
    };
    RegisterPropertyKind(QStringLiteral("Pilot"), [this, client](const INodePtr& AElement, QWidget* AParent) {
        return client(new TFormPilotProperties(FContext.Parent()), AElement, AParent);
    });
    RegisterPropertyKind(QStringLiteral("ATC"), [this, client](const INodePtr& AElement, QWidget* AParent) {
        return client(new TFormATCProperties(FContext.Parent()), AElement, AParent);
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
    ADialog->show();
}
