/*
 * Shows named watch values in a two-column table, one row per name. The constructor registers the
 * window twice: in the QPointer behind Instance, and as the sink of TDebugWatch, through which
 * SetValue and UpdateGUI are called. Both registrations end with the window, not when it is
 * hidden.
 */
#include "FDebugWatch.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPointer<TDebugWatchWindow>& TheInstance()
{
    static QPointer<TDebugWatchWindow> instance;
    return instance;
}

} // namespace

TDebugWatchWindow::TDebugWatchWindow(QWidget* AOwner) : QWidget(AOwner, Qt::Window)
{
    setWindowTitle(QStringLiteral("Debug Watch"));
    // A helper window: the program ends when the main window closes, also
    // while this one is open (its close only hides it).
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(368, 646);
    ValueList = new QTableWidget(0, 2, this);
    ValueList->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Value")});
    ValueList->setColumnWidth(0, 167);
    ValueList->setColumnWidth(1, 187);
    ValueList->setShowGrid(true);
    ValueList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ValueList->verticalHeader()->setVisible(false);
    ValueList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ValueList);
    TheInstance() = this;
    TDebugWatch::SetSink(this);
}

TDebugWatchWindow::~TDebugWatchWindow()
{
    // Only this window's own registration is withdrawn; a sink set later by other code stays in
    // place.
    if (TDebugWatch::Sink() == this)
        TDebugWatch::SetSink(nullptr);
}

void TDebugWatchWindow::Toggle(QWidget* AOwner)
{
    // The result of new is not stored here because the constructor puts the window into
    // TheInstance() itself; Instance() below relies on that.
    if (!TheInstance())
        new TDebugWatchWindow(AOwner);
    TDebugWatchWindow* window = Instance();
    window->setVisible(!window->isVisible());
}

TDebugWatchWindow* TDebugWatchWindow::Instance()
{
    return TheInstance().data();
}

void TDebugWatchWindow::SetValue(const QString& AName, const QString& AValue)
{
    // A known name gets its text replaced in place, so rows keep the order in which names first
    // arrived. Setting "A", "B" and "A" again leaves two rows, with "A" first.
    int row = RowOf(AName);
    if (row >= 0) {
        ValueList->item(row, 1)->setText(AValue);
        return;
    }
    row = ValueList->rowCount();
    ValueList->insertRow(row);
    // Both cells must get an item: RowOf and ValueOf read them without a null test.
    ValueList->setItem(row, 0, new QTableWidgetItem(AName));
    ValueList->setItem(row, 1, new QTableWidgetItem(AValue));
}

void TDebugWatchWindow::UpdateGUI()
{
    ValueList->viewport()->update();
}

int TDebugWatchWindow::RowOf(const QString& AName) const
{
    for (int row = 0; row < ValueList->rowCount(); ++row)
        if (ValueList->item(row, 0)->text() == AName)
            return row;
    return -1;
}

QString TDebugWatchWindow::ValueOf(const QString& AName) const
{
    const int row = RowOf(AName);
    return row < 0 ? QString() : ValueList->item(row, 1)->text();
}
