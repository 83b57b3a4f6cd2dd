// The printout of the active flight plan: a header with the route type and
// the from-to identifiers, one row per waypoint in eleven columns, a thin
// rule after every third row, and a footer. Laid out by the report printer
// in 1/1200 inch.
#include "MMain.h"

#include "components/CorReportPrinter.h"
#include "components/UStdColors.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Navy = 0x800000;

struct TPlanColumn
{
    const char16_t* Caption;
    const char16_t* FieldName; // empty: the row number
    int Width;
    TAlignment Alignment;
};

// The columns follow one another, each starting where the one before ends.
// Their widths are those of a page at least 7,900 units wide between the
// margins; BuildColumns fits them to the page printed on.
const TPlanColumn PlanColumns[] = {
    {u"No.", u"", 600, taRightJustify},        {u"Airway", u"Airway", 550, taLeftJustify},
    {u"ID", u"ID", 750, taLeftJustify},        {u"Name", u"Descr", 2200, taLeftJustify},
    {u"Freq.", u"Freq", 500, taLeftJustify},   {u"Type", u"Type", 900, taLeftJustify},
    {u"Rem", u"DistRem", 500, taRightJustify}, {u"SoFar", u"CumDist", 500, taRightJustify},
    {u"Nxt", u"Dist", 500, taRightJustify},    {u"Crs", u"Course", 400, taRightJustify},
    {u"Alt", u"Alt", 500, taRightJustify},
};

// How far a cell's text stands in from its column's edge.
constexpr int CellInset = 60;
// The narrowest a cell's font is condensed to before its text is shortened.
constexpr int NarrowestStretch = 62;

// The columns fitted to AWidth, the room between the margins: on a narrower
// page (A4 on most printers) every column shrinks alike, on a wider one the
// names get the rest.
void BuildColumns(TCorReportColumns& AColumns, int AWidth)
{
    int total = 0;
    for (const TPlanColumn& c : PlanColumns)
        total += c.Width;
    int used = 0;
    for (const TPlanColumn& c : PlanColumns) {
        TCorReportColumn& column = AColumns.Columns().Add();
        column.Caption = QString::fromUtf16(c.Caption);
        column.FieldName = QString::fromUtf16(c.FieldName);
        column.Width = total > AWidth ? int(qint64(c.Width) * AWidth / total) : c.Width;
        column.Alignment = c.Alignment;
        used += column.Width;
    }
    for (int i = 0; i < AColumns.Count(); ++i)
        if (AColumns.Column(i).FieldName == u"Descr")
            AColumns.Column(i).Width += std::max(0, AWidth - used);
}

// A text that is wider than ARoom in the report's font: the font condensed
// until it fits, and when even the narrowest is too wide, the text cut with
// an ellipsis. The line height stays that of the font.
QString FitText(TCorReportPrinter& AReport, const QString& AText, int ARoom)
{
    const int width = AReport.TextWidth(AText);
    if (width <= ARoom || width <= 0)
        return AText;
    QFont font = AReport.Font();
    font.setStretch(std::max(NarrowestStretch, int(100 * qint64(ARoom) / width)));
    AReport.SetFont(font);
    if (AReport.TextWidth(AText) <= ARoom)
        return AText;
    QString text = AText;
    while (!text.isEmpty() && AReport.TextWidth(text + QChar(0x2026)) > ARoom)
        text.chop(1);
    return text.trimmed() + QChar(0x2026);
}

// One cell placed as its column says: left-aligned texts 60 units in from
// the column's left edge, right-aligned ones 60 units in from its right edge,
// neither beyond the column; centred columns print nothing.
void WriteCell(TCorReportPrinter& AReport, const TCorReportColumn& AColumn, const QString& AText)
{
    if (AColumn.Alignment != taLeftJustify && AColumn.Alignment != taRightJustify)
        return;
    const QFont font = AReport.Font();
    const int left = AReport.Margins().Left;
    const int room = AColumn.Width - CellInset;
    const QString text = FitText(AReport, AText, room);
    if (AColumn.Alignment == taLeftJustify)
        AReport.WriteLeft(left + AColumn.Left() + CellInset, room, text);
    else
        AReport.WriteRight(left + AColumn.Right() - CellInset, room, text);
    AReport.SetFont(font);
}

void PrintHeadings(TCorReportPrinter& AReport, const TCorReportColumns& AColumns)
{
    AReport.InitFont(QStringLiteral("Arial"), 9, QStringLiteral("B"), clBlack);
    AReport.PrintHR(12, clBlack, 100);
    for (int i = 0; i < AColumns.Count(); ++i)
        WriteCell(AReport, AColumns.Column(i), AColumns.Column(i).Caption);
    AReport.NewLine();
    AReport.PrintHR(12, clBlack, 100);
}

} // namespace

void TData::PrintFlightPlan(const INodePtr& APlan, QPagedPaintDevice* ADevice)
{
    if (!FFlightPlan || !APlan)
        return;
    TCorReportPrinter report(ADevice);
    report.SetMargins(1000, 800, 800, 1000);
    report.Start(QStringLiteral("Flight Plan"));
    TCorReportColumns columns;
    BuildColumns(columns, report.PageWidth() - report.Margins().Left - report.Margins().Right);

    report.InitFont(QStringLiteral("Arial"), 8, QStringLiteral("B"), Red);
    report.TextCenter(QStringLiteral("FLIGHT SIMULATION USE ONLY"), -1, -1);
    report.InitFont(QStringLiteral("Arial"), 12, QStringLiteral("B"), clBlack);
    report.TextCenter(APlan->GetAttr(u"RouteType") + u' ' + APlan->GetAttr(u"Type") + QStringLiteral(" FLIGHT PLAN"), -1,
                      -1);
    report.InitFont(QStringLiteral("Arial"), 32, QStringLiteral("B"), clBlack);
    report.TextCenter(FlightPlanFromTo(), -1, -1);
    report.IncVPos(80);
    PrintHeadings(report, columns);

    const INodeCollectionPtr points = FFlightPlan->GetNodeList();
    int rowsOnPage = 0;
    for (int row = 0; row < points->GetCount(); ++row) {
        const INodePtr point = points->GetItem(row);
        int rowHeight = 0;
        for (int i = 0; i < columns.Count(); ++i) {
            const TCorReportColumn& column = columns.Column(i);
            report.InitFont(QStringLiteral("Arial"), 8,
                            column.FieldName == u"ID" || column.FieldName == u"Descr" ? QStringLiteral("B") : QString(),
                            clBlack);
            const QString text = column.FieldName.isEmpty() ? QString::number(row + 1) + u'.'
                                                            : point->GetAttr(column.FieldName);
            WriteCell(report, column, text);
            rowHeight = std::max(rowHeight, report.TextHeight(text));
        }
        report.NewLine();
        if (++rowsOnPage % 3 == 0) {
            report.PrintHR(1, clBlack, 100);
            if (report.NeedNewPage(4 * rowHeight)) {
                report.NewPage();
                PrintHeadings(report, columns);
                rowsOnPage = 0;
            }
        }
    }
    report.PrintHR(15, clBlack, 100);

    report.InitFont(QStringLiteral("Arial"), 7, QString(), Navy);
    report.TextCenter(QStringLiteral("Created with ") + AppName() + u' ' + AppVersion() + QStringLiteral(" at ") +
                          RegionalDateTimeText(DateTimeFromQDateTime(QDateTime::currentDateTime())),
                      -1, -1);
    report.TextCenter(QStringLiteral("NOT FOR USE IN REAL WORLD NAVIGATION"), -1, -1);
    report.Stop();
}
