// bench-vlist: 1,000,000 rows x 8 columns at 1920x1080 (run under Xvfb).
// Measures the median time of one page-scroll repaint of TVirtGrid and of a
// QTableView over a model giving the same texts, in the same run, and the
// median time of one drag-select step (a mouse move and the repaint) near
// row 900,000.
#include "components/VGrids.h"
#include "tools/common/DemoGridTexts.h"
#include "tools/common/BenchStatistics.h"
#include "tools/common/NoLeakCheck.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

// The page scrolls stay clear of the end of the list: even at one pixel per row, 200 pages of 1080
// rows reach only row 216,000.
constexpr int kRows = 1000000;
constexpr int kPages = 200;
constexpr int kDragSteps = 200;
const QSize kSize(1920, 1080);

class TDemoModel : public QAbstractTableModel
{
public:
    // A valid parent is a cell, and a flat table has nothing below its cells, hence the 0.
    int rowCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& AParent) const override { return AParent.isValid() ? 0 : DemoColumnCount; }
    QVariant data(const QModelIndex& AIndex, int ARole) const override
    {
        // The text is made on request by the function the grid also calls, so both sides pay the
        // same for it.
        if (ARole == Qt::DisplayRole)
            return DemoCellText(AIndex.row(), AIndex.column());
        // Columns 0, 3, 4 and 5 go to the right, the rest to the left. Keep this in step with the
        // alignments main gives the grid's columns, or the two draw different pictures.
        if (ARole == Qt::TextAlignmentRole)
            return int((AIndex.column() == 0 || (AIndex.column() >= 3 && AIndex.column() <= 5) ? Qt::AlignRight
                                                                                                   : Qt::AlignLeft) |
                       Qt::AlignVCenter);
        return QVariant();
    }
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override
    {
        if (ARole == Qt::DisplayRole && AOrientation == Qt::Horizontal)
            return DemoColumnCaption(ASection);
        return QVariant();
    }
};

// Shows the widget at the measured size and works off the pending events, so that showing, layout
// and focus changes do not fall into the first timed repaint.
void Settle(QWidget& AWidget)
{
    AWidget.resize(kSize);
    AWidget.show();
    (void)QTest::qWaitForWindowExposed(&AWidget);
    QApplication::setActiveWindow(&AWidget);
    AWidget.setFocus();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // The owner-data grid; its owner keeps the selection.
    std::vector<bool> selected(kRows, false);
    // Declared after the selection vector and so destroyed before it, as the callbacks below hold
    // a reference to that vector.
    TVirtGrid grid;
    grid.SetMultiSelect(true);
    for (int c = 0; c < DemoColumnCount; ++c) {
        TGridColumn& column = grid.Columns().Add();
        column.SetCaption(DemoColumnCaption(c));
        column.SetWidth(DemoColumnWidth(c) * 2);
        if (c == 0 || (c >= 3 && c <= 5))
            column.SetAlignment(taRightJustify);
    }
    grid.OnQueryItem = [](int ARow, int ACol) { return DemoCellText(ARow, ACol); };
    grid.OnQuerySelection = [&](int ARow, bool& ASelected) { ASelected = selected[size_t(ARow)]; };
    grid.OnSelectionChange = [&](int ARow, TSelectionChange AChange) {
        if (ARow < 0 || ARow >= kRows)
            return;
        if (AChange == selSelect)
            selected[size_t(ARow)] = true;
        else if (AChange == selDeselect)
            selected[size_t(ARow)] = false;
        else if (AChange == selToggle)
            selected[size_t(ARow)] = !selected[size_t(ARow)];
    };
    grid.SetNumRows(kRows);
    Settle(grid);

    std::vector<double> gridTimes;
    QElapsedTimer timer;
    for (int i = 0; i < kPages; ++i) {
        timer.start();
        // Moving on by a whole page puts new rows in view at each step: with 50 visible rows the
        // top goes 0, 50, 100.
        grid.SetTopIndex(grid.TopIndex() + grid.VisibleRows());
        // repaint() draws before it returns; update() would only queue the drawing and leave it
        // outside the timing.
        grid.viewport()->repaint();
        gridTimes.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Drag-select steps near row 900,000: press on a row, then move the
    // pointer down and back up over the visible rows.
    grid.SetTopIndex(900000);
    grid.viewport()->repaint();
    QWidget* view = grid.viewport();
    // A point 7 pixels into the row that lies AOffset rows below the top visible one.
    const auto rowPoint = [&](int AOffset) {
        return QPoint(200, grid.HeaderHeight() + AOffset * grid.RowHeight() + 7);
    };
    QTest::mousePress(view, Qt::LeftButton, {}, rowPoint(2));
    std::vector<double> dragTimes;
    // The offsets run from 3 to the last visible row. The window must show more than four rows,
    // since the step below divides by twice this span.
    const int span = grid.VisibleRows() - 4;
    for (int i = 0; i < kDragSteps; ++i) {
        // A triangle wave: with a span of 40, phases 0, 39, 40, 41 and 79 give offsets 3, 42, 43,
        // 42 and 4, so each move crosses exactly one row.
        const int phase = i % (2 * span);
        const QPoint pos = rowPoint(3 + (phase < span ? phase : 2 * span - phase));
        // A move event names no button of its own; the left button in the held state makes it a
        // drag.
        QMouseEvent move(QEvent::MouseMove, pos, view->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, {});
        timer.start();
        QApplication::sendEvent(view, &move);
        view->repaint();
        dragTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, rowPoint(3));
    grid.hide();

    // The reference: a QTableView over a model of the same texts.
    TDemoModel model;
    QTableView table;
    table.setModel(&model);
    table.verticalHeader()->hide();
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With the grid's row height, a page of the table holds about as many rows as a page of the
    // grid.
    table.verticalHeader()->setDefaultSectionSize(grid.RowHeight());
    table.horizontalHeader()->setDefaultSectionSize(100);
    for (int c = 0; c < DemoColumnCount; ++c)
        table.setColumnWidth(c, DemoColumnWidth(c) * 2);
    Settle(table);
    std::vector<double> tableTimes;
    QScrollBar* bar = table.verticalScrollBar();
    for (int i = 0; i < kPages; ++i) {
        timer.start();
        bar->setValue(bar->value() + bar->pageStep());
        table.viewport()->repaint();
        tableTimes.push_back(timer.nsecsElapsed() / 1e6);
    }

    const double gridMs = Percentile(gridTimes, 0.5), tableMs = Percentile(tableTimes, 0.5),
                 dragMs = Percentile(dragTimes, 0.5);
    std::printf("rows %d, columns %d, window %dx%d, %d page scrolls each\n", kRows, DemoColumnCount, kSize.width(),
                kSize.height(), kPages);
    std::printf("vgrid page-scroll repaint: median %.3f ms\n", gridMs);
    std::printf("qtableview page-scroll repaint: median %.3f ms\n", tableMs);
    std::printf("vgrid drag-select step near row 900000: median %.3f ms (%d steps)\n", dragMs, kDragSteps);
    // Below 1 the grid is the faster: 2 ms against 4 ms gives 0.50.
    std::printf("ratio vgrid/qtableview: %.2f\n", tableMs > 0 ? gridMs / tableMs : 0.0);
    return 0;
}
