// The Charts page of the airport window: the FAA's charts of the airport
// from the chart service's index, the approaches of a runway end selected,
// charts opened in the desktop's PDF viewer after they were downloaded.
#include "FAirportProps.h"

#include "components/UGUIUtils.h"
#include "foundation/UFormat.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Hands out a reference to the pointer itself, so SetChartService can assign through it. While it
// holds null, ChartService and ExistingChartService use the program's own service.
TTerminalCharts*& ServiceOverride()
{
    static TTerminalCharts* service = nullptr;
    return service;
}

std::function<void(const QString&)>& ChartOpener()
{
    static std::function<void(const QString&)> opener;
    return opener;
}

// The hidden listener of the chart service's messages.
class TChartsListener : public TMessageReceiver<QObject>
{
public:
    // The handler gets only wParam, since HandleMessage drops the LPARAM. ChartsMessage therefore
    // learns what kind of event happened, but not which chart it concerns.
    explicit TChartsListener(std::function<void(WPARAM)> AHandler) : FHandler(std::move(AHandler)) {}
    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM) override
    {
        if (Msg == UM_TERMINALCHARTS && FHandler)
            FHandler(wParam);
        return 0;
    }

private:
    std::function<void(WPARAM)> FHandler;
};

constexpr int MaxChartsOpened = 10;

} // namespace

// The service is not owned here: the pointer is only stored, so it must outlive its use by the
// page. Null goes back to GetTerminalCharts().
void TFormAirportProps::SetChartService(TTerminalCharts* AService)
{
    ServiceOverride() = AService;
}

TTerminalCharts& TFormAirportProps::ChartService()
{
    return ServiceOverride() ? *ServiceOverride() : GetTerminalCharts();
}

// Unlike ChartService this gives a pointer, passing on whatever ExistingTerminalCharts() returns,
// so test it before use.
TTerminalCharts* TFormAirportProps::ExistingChartService()
{
    return ServiceOverride() ? ServiceOverride() : ExistingTerminalCharts();
}

void TFormAirportProps::SetChartOpener(std::function<void(const QString& AFile)> AOpener)
{
    ChartOpener() = std::move(AOpener);
}

void TFormAirportProps::OpenChartFile(const QString& AFile)
{
    // An opener that was set replaces the desktop call entirely; an empty one restores it.
    if (ChartOpener()) {
        ChartOpener()(AFile);
        return;
    }
    // Always a local file of the chart folder, never an address.
    QDesktopServices::openUrl(QUrl::fromLocalFile(AFile));
}

void TFormAirportProps::BuildChartsPage()
{
    PageCharts = new QWidget(Pages);
    auto* layout = new QVBoxLayout(PageCharts);
    LblCharts = new QLabel(QStringLiteral("The FAA's charts of this airport."), PageCharts);
    LblCharts->setWordWrap(true);
    LblCharts->setTextFormat(Qt::PlainText);
    layout->addWidget(LblCharts);
    LstCharts = new QTreeWidget(PageCharts);
    LstCharts->setColumnCount(2);
    LstCharts->setHeaderLabels({QStringLiteral("Chart"), QStringLiteral("Kind")});
    LstCharts->setRootIsDecorated(false);
    LstCharts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstCharts->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstCharts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstCharts->header()->resizeSection(0, 300);
    LstCharts->header()->resizeSection(1, 140);
    layout->addWidget(LstCharts, 1);
    LblChartsNote = new QLabel(
        QStringLiteral("The FAA's charts, opened in your PDF viewer: for reference only, not for navigation."),
        PageCharts);
    LblChartsNote->setTextFormat(Qt::PlainText);
    layout->addWidget(LblChartsNote);
    connect(LstCharts, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateStatus(); });
    // Acts on the whole selection, not just on the row under the mouse, so a double-click that
    // leaves several rows selected opens them all.
    connect(LstCharts, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!LstCharts->selectedItems().isEmpty())
            OpenSelectedCharts();
    });
    Pages->addTab(PageCharts, QStringLiteral("Charts"));
}

void TFormAirportProps::ShowCharts(const INodePtr& ARunwayEnd)
{
    // Number and ordinal are joined into one text, so "27" and "L" give "27L". A null runway end
    // empties it, and FillChartList then preselects nothing.
    FChartsRunway = ARunwayEnd ? ARunwayEnd->GetAttr(u"RwyNo") + ARunwayEnd->GetAttr(u"RwyOrd") : QString();
    FShowCharts = true;
    // In a hidden window only the request is noted: FShowCharts stays true until ShowChartsPage
    // runs and clears it.
    if (isVisible())
        ShowChartsPage();
}

void TFormAirportProps::ShowChartsPage()
{
    FShowCharts = false;
    if (Pages->currentWidget() != PageCharts) {
        // The page change comes back here.
        Pages->setCurrentWidget(PageCharts);
        // Returning here keeps the work below from running twice, because the page change has
        // already led to a second call that did it.
        return;
    }
    // The listener is made once, at the first showing, and is registered before NeedIndex so that
    // a message sent during that call is not missed.
    if (!FChartsWnd) {
        FChartsWnd = std::make_unique<TChartsListener>([this](WPARAM AWParam) { ChartsMessage(AWParam); });
        ChartService().AddListener(FChartsWnd.get());
    }
    // Asked at each showing of the page, which is what makes the advice to show the tab again work
    // after a failed index.
    if (FAirport)
        ChartService().NeedIndex();
    FillChartList();
    UpdateStatus();
}

// Rebuilds the list from the service's present state. Row n of LstCharts is always FCharts[n]:
// both are emptied together and filled in the same order, and OpenSelectedCharts depends on it.
// Sorting the tree alone would open the wrong charts.
void TFormAirportProps::FillChartList()
{
    TTerminalCharts& service = ChartService();
    // Painting is held back while rows are replaced. Each case must reach the line that turns it
    // on again, so leave the switch with break, not return.
    LstCharts->setUpdatesEnabled(false);
    LstCharts->clear();
    FCharts.clear();
    QTreeWidgetItem* first = nullptr;
    switch (service.State()) {
    case tcsIdle:
    case tcsFetching:
        LblCharts->setText(QStringLiteral("Reading the FAA's index of the charts of cycle ") + service.Cycle() +
                           QStringLiteral(" (fetched once a cycle, about 16 MB)..."));
        break;
    case tcsReady:
        // Looks up the identifier now in the edit box, which may differ from the one stored in the
        // airport's element.
        FCharts = service.Charts(EdICAO->text());
        if (!FCharts.isEmpty())
            LblCharts->setText(Format(u"%d charts of the FAA, cycle %s (%s). Double-click a chart, or select charts "
                                      u"and click Open Chart, to open it in your PDF viewer.",
                                      {int(FCharts.size()), service.Cycle(), service.Validity()}));
        else if (IsUSCountryCode(EdCountry->text()))
            LblCharts->setText(QStringLiteral("The FAA publishes no charts of this airport (cycle ") +
                               service.Cycle() + QStringLiteral(")."));
        else
            LblCharts->setText(
                QStringLiteral("Charts are available only for the airports of the United States: they are the FAA's."));
        for (const TTerminalChart& chart : FCharts) {
            auto* item = new QTreeWidgetItem(LstCharts, {chart.Name, ChartKindName(chart)});
            // Each chart that matches the runway end is selected, but only the first is
            // remembered, to be scrolled into view.
            if (!FChartsRunway.isEmpty() && ChartMatchesRunway(chart, FChartsRunway)) {
                item->setSelected(true);
                if (!first)
                    first = item;
            }
        }
        break;
    case tcsFailed:
        LblCharts->setText(QStringLiteral("The FAA's index of the charts could not be had: ") + service.Error() +
                           QStringLiteral(". Show the tab again to try again."));
        break;
    }
    LstCharts->setUpdatesEnabled(true);
    if (first) {
        // NoUpdate moves the current row without touching the selection. The plain call would
        // select this row alone and drop the other charts of the runway.
        LstCharts->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
        LstCharts->scrollToItem(first);
    }
    UpdateStatus();
}

void TFormAirportProps::OpenSelectedCharts()
{
    TTerminalCharts& service = ChartService();
    int handled = 0;
    // The limit counts charts opened and charts fetched alike. With 14 rows selected the first ten
    // in list order are handled and the last four are left alone.
    for (int row = 0; row < LstCharts->topLevelItemCount() && handled < MaxChartsOpened; ++row) {
        if (!LstCharts->topLevelItem(row)->isSelected() || row >= FCharts.size())
            continue;
        ++handled;
        const TTerminalChart& chart = FCharts[row];
        QString file;
        if (service.ChartFile(chart, file)) {
            OpenChartFile(file);
            continue;
        }
        // Noted before the fetch starts, so that a message arriving during FetchChart finds the
        // name. A chart asked for twice while it is being fetched is listed once and so opens
        // once.
        if (!FOpenWanted.contains(chart.PdfName))
            FOpenWanted.append(chart.PdfName);
        SetStatusText(QStringLiteral("Fetching ") + chart.Name + QStringLiteral(" from the FAA..."));
        service.FetchChart(chart);
    }
}

void TFormAirportProps::ChartsMessage(WPARAM wParam)
{
    TTerminalCharts& service = ChartService();
    // 1 means that the index changed, so the list is rebuilt; 2 means that a chart's fetch may
    // have ended. Other values are ignored.
    if (wParam == 1) {
        FillChartList();
        return;
    }
    if (wParam != 2)
        return;
    // The message names no chart, so every wanted one is checked. Going backwards lets removeAt
    // drop an entry without shifting those still to be visited.
    for (qsizetype i = FOpenWanted.size() - 1; i >= 0; --i) {
        // A copy, not a reference: the entry is removed from the list below while the name is
        // still needed.
        const QString pdf = FOpenWanted[i];
        if (service.IsFetching(pdf))
            continue;
        FOpenWanted.removeAt(i);
        const QString error = service.ChartError(pdf);
        QString file;
        // Only the PDF name was kept in FOpenWanted, so the chart is looked up with its other two
        // fields empty.
        if (service.ChartFile({QString(), QString(), pdf}, file)) {
            SetStatusText(QString());
            OpenChartFile(file);
        } else {
            SetStatusText(QStringLiteral("The chart ") + pdf + QStringLiteral(" could not be fetched: ") + error);
        }
    }
}
