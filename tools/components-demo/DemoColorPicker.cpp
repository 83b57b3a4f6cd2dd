/*
 * Sets up the colour picker show and writes a sample PDF report. The picker gets its look from a
 * name and, when it finishes, prints the outcome and ends the event loop. The report draws a table
 * of made-up waypoints through one printer, whose font and vertical position carry over from call
 * to call, so the order of the calls decides what lands where. The PDF goes through a save file
 * that replaces the target only at the final commit.
 */
#include "DemoColorPicker.h"

#include "components/ColorPicker_Dialog.h"
#include "components/CorReportPrinter.h"
#include "components/UStdColors.h"

#include <QCoreApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Any name other than dark or classic, the empty one included, gives the light look without an
// error.
TColorPickerLook LookNamed(const QString& AName)
{
    if (AName == QLatin1String("dark"))
        return TColorPickerLook::Dark();
    if (AName == QLatin1String("classic"))
        return TColorPickerLook::Classic();
    return TColorPickerLook::Light();
}

} // namespace

QStringList DemoLookNames()
{
    return {QStringLiteral("light"), QStringLiteral("dark"), QStringLiteral("classic")};
}

std::unique_ptr<QWidget> MakeColorPicker(const TDemoArgs& AArgs)
{
    auto dialog = std::make_unique<TColorPickerDialog>();
    // Set before CreateFor, and in the shared default rather than in this dialog.
    DefaultColorPickerLook() = LookNamed(AArgs.Look);
    dialog->CreateFor(nullptr, QStringLiteral("Color"), 0xC03080E0,
                      {QStringLiteral("#FFFF0000"), QStringLiteral("#8000FF00"), QStringLiteral("navy")}, true);
    TColorPickerDialog* raw = dialog.get();
    // The lambda holds the bare pointer because the unique_ptr moves to the caller; the dialog is
    // sender and context, so the connection ends with it. The temporary stream flushes at the end
    // of its statement, before quit().
    QObject::connect(raw, &QDialog::finished, raw, [raw](int AResult) {
        QTextStream(stdout) << (AResult == QDialog::Accepted ? "OK " : "Cancel ") << ColorText(raw->Color()) << "\n";
        QCoreApplication::quit();
    });
    return dialog;
}

int WritePrintSample(const QString& APath)
{
    QSaveFile file(APath);
    if (!file.open(QIODevice::WriteOnly))
        throw EPrinter(QStringLiteral("Cannot write %1: %2").arg(APath, file.errorString()));
    int pages = 0;
    {
        // The writer and the printer live in an inner block so that both are gone, and the PDF is
        // finished, before commit() below.
        QPdfWriter pdf(&file);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        TCorReportPrinter printer(&pdf);
        printer.SetMargins(900, 900, 900, 900);
        TCorReportColumns columns;
        const struct
        {
            const char* Caption;
            int Width;
            TAlignment Alignment;
        } layout[] = {{"Ident", 1200, taLeftJustify},
                      {"Name", 3600, taLeftJustify},
                      {"Course", 1200, taRightJustify},
                      {"Dist", 1200, taRightJustify}};
        for (const auto& c : layout) {
            TCorReportColumn& column = columns.Columns().Add();
            column.Caption = QString::fromLatin1(c.Caption);
            column.Width = c.Width;
            column.Alignment = c.Alignment;
        }
        const int left = printer.Margins().Left;
        const auto cell = [&](const TCorReportColumn& AColumn, const QString& AText) {
            if (AColumn.Alignment == taRightJustify)
                printer.WriteRight(left + AColumn.Right() - 60, AColumn.Width, AText);
            else
                printer.WriteLeft(left + AColumn.Left(), AColumn.Width, AText);
        };

        printer.Start(QStringLiteral("Sample report"));
        // Runs for the first page and after each NewPage(). It leaves the plain body font
        // selected, which the row heights and cells below rely on.
        const auto heading = [&] {
            printer.InitFont(QStringLiteral("DejaVu Sans"), 16, QStringLiteral("B"), clBlack);
            printer.WriteLnCenter(QStringLiteral("Sample flight plan, page %1").arg(printer.PageNo()));
            printer.PrintHR(24, clBlack, 100);
            printer.IncVPos(60);
            printer.InitFont(QStringLiteral("DejaVu Sans"), 10, QStringLiteral("B"), 0x804000);
            for (int i = 0; i < columns.Count(); ++i)
                cell(columns.Column(i), columns.Column(i).Caption);
            printer.NewLine();
            printer.PrintHR(6, clGray, 100);
            printer.InitFont(QStringLiteral("DejaVu Sans"), 10, QString(), clBlack);
        };
        heading();
        for (int row = 0; row < 90; ++row) {
            // Tested before the row's shading and cells are drawn, so that they land on the same
            // page.
            if (printer.NeedNewPage(printer.TextHeight(QStringLiteral("X")))) {
                printer.NewPage();
                heading();
            }
            // The band goes down before the text, which would otherwise be covered.
            if (row % 2 == 1)
                printer.FillRect(printer.TextHeight(QStringLiteral("X")), 0xF4EEE8);
            cell(columns.Column(0), QStringLiteral("WPT%1").arg(row + 1, 2, 10, QLatin1Char('0')));
            cell(columns.Column(1), QStringLiteral("Waypoint number %1").arg(row + 1));
            // Repeatable values: row 10 gives 370 % 360, shown as 010°; for the distance, row 7
            // gives 10 + 91 % 90 = 11 NM.
            cell(columns.Column(2), QStringLiteral("%1°").arg((row * 37) % 360, 3, 10, QLatin1Char('0')));
            cell(columns.Column(3), QStringLiteral("%1 NM").arg(10 + (row * 13) % 90));
            printer.NewLine();
        }
        printer.IncVPos(120);
        printer.PrintLine(left, 12, left + columns.CumulWidth({0, 1, 2, 3}));
        // A label running down the right margin and one turned up by 30 degrees.
        printer.InitFont(QStringLiteral("DejaVu Sans"), 9, QStringLiteral("I"), 0x000080);
        printer.TextTopDown(printer.PageWidth() - 300, 1800, 600, 100, QStringLiteral("Printed by components-demo"));
        // The angle is in tenths of a degree: 300 is 30 degrees.
        printer.TextRotate(300, left, printer.VPos() + 900, 100, QStringLiteral("Rotated 30 degrees"));
        printer.DrawLine(left, printer.VPos() + 1000, left + 2400, printer.VPos() + 1000, 0x0000C0, 12);
        pages = printer.PageNo();
        printer.Stop();
    }
    if (!file.commit())
        throw EPrinter(QStringLiteral("Cannot write %1: %2").arg(APath, file.errorString()));
    return pages;
}
