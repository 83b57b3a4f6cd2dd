// The report printer on a recording page device at 600 pixels per inch: unit
// conversions, where texts, rules and rotated texts land, the line-height
// rules, the page-end test; the report columns; one real PDF run.
#include "components/CorPrintUtils.h"
#include "components/CorReportPrinter.h"
#include "components/UStdColors.h"
#include "tests/common/RecordingPrintDevice.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// SetUp starts a document and TearDown stops it, so tests on this fixture must neither start nor
// stop one themselves.
struct ReportPrinter : ::testing::Test
{
    // Device must stay declared before Printer: members are built in this order and destroyed in
    // reverse, and Printer holds a pointer to Device.
    TRecordingDevice Device;
    TCorReportPrinter Printer{&Device};

    void SetUp() override
    {
        Printer.InitFont(QStringLiteral("DejaVu Sans"), 10, QString(), clBlack);
        Printer.Start(QStringLiteral("Test report"));
    }
    void TearDown() override { Printer.Stop(); }

    // Searches from the newest record back, so clips and rules recorded after the text do not
    // matter. The exception fails the test when nothing was printed. The reference points into
    // Device.Records, so read it before printing more.
    const TRecorded& LastText() const
    {
        for (auto it = Device.Records.rbegin(); it != Device.Records.rend(); ++it)
            if (it->Kind == TRecorded::kText)
                return *it;
        throw std::runtime_error("no text was printed");
    }
    const TRecorded& LastRect() const
    {
        for (auto it = Device.Records.rbegin(); it != Device.Records.rend(); ++it)
            if (it->Kind == TRecorded::kRect)
                return *it;
        throw std::runtime_error("no rectangle was filled");
    }
    // Metrics are taken for the recording device and are therefore in its pixels at 600 per inch,
    // not in standard units or screen pixels.
    int Ascent() const { return QFontMetrics(Printer.Font(), &Device).ascent(); }
    int LineHeightPx() const { return QFontMetrics(Printer.Font(), &Device).height(); }
};

} // namespace

TEST_F(ReportPrinter, ConvertsStandardUnitsToPrinterPixels)
{
    // A standard unit is 1/1200 inch, so on this device two units make one pixel: 1201 / 2 = 600.5
    // rounds to 601, and 601 pixels are 1202 units.
    EXPECT_EQ(Printer.DevPixelsX(1200), 600);
    EXPECT_EQ(Printer.DevPixelsY(1201), 601); // halves away from zero
    EXPECT_EQ(Printer.StdPixelsY(100), 200);
    EXPECT_EQ(Printer.StdPixelsX(601), 1202);
    EXPECT_EQ(Printer.ClipRect(), QRect(0, 0, Device.width(), Device.height()));
    EXPECT_EQ(Printer.PageWidth(), Printer.StdPixelsX(Device.width()));
    EXPECT_NEAR(Printer.PageWidth(), 8.27 * 1200, 12); // A4 is 8.27 inches wide
    // A fresh document starts one inch down, at the top margin.
    EXPECT_EQ(Printer.VPos(), 1200);
    EXPECT_EQ(Printer.PageNo(), 1);
    // SetDPI changes the size of the standard unit, not the device. At 600 units per inch a unit
    // equals a pixel.
    Printer.SetDPI(600);
    EXPECT_EQ(Printer.DevPixelsX(1200), 1200);
}

TEST_F(ReportPrinter, TextsAlignByTheSignOfTheirWidth)
{
    const int x = 2400, xPx = 1200;
    struct Case
    {
        const char* What;
        // The print call is stored and run inside the loop, so that the newest text record belongs
        // to the case being checked.
        std::function<void()> Print;
        bool RightAligned;
        double ClipLeft, ClipRight;
    };
    // TextWidth answers in standard units, while the records are in pixels.
    const double natural = Printer.DevPixelsX(Printer.TextWidth(QStringLiteral("A")));
    // A width of 500 units is 250 pixels. The left-aligned box covers 1200 to 1450, the
    // right-aligned one 950 to 1200.
    const Case cases[] = {
        {"WriteLeft with a negative width is left-aligned in a box that wide",
         [&] { Printer.WriteLeft(x, -500, QStringLiteral("A")); }, false, xPx, xPx + 250},
        {"WriteRight ends at X", [&] { Printer.WriteRight(x, 500, QStringLiteral("A")); }, true, xPx - 250, xPx},
        {"WriteRight with zero width is left-aligned at X at its natural width",
         [&] { Printer.WriteRight(x, 0, QStringLiteral("A")); }, false, xPx, xPx + natural},
    };
    for (const Case& c : cases) {
        c.Print();
        const TRecorded& text = LastText();
        EXPECT_EQ(text.Text, QStringLiteral("A")) << c.What;
        // A record holds the left end of the text, so for a right-aligned text the advance is
        // added to reach the end that should lie at X.
        const double anchor = c.RightAligned ? text.Origin.x() + text.Advance : text.Origin.x();
        EXPECT_NEAR(anchor, xPx, 1) << c.What;
        // The recorded origin is on the baseline, an ascent below the print position, which marks
        // the top of the line.
        EXPECT_NEAR(text.Origin.y(), Printer.DevPixelsY(Printer.VPos()) + Ascent(), 1) << c.What;
        EXPECT_NEAR(text.Clip.left(), c.ClipLeft, 1) << c.What;
        EXPECT_NEAR(text.Clip.right(), c.ClipRight, 1) << c.What;
        EXPECT_NEAR(text.Clip.height(), LineHeightPx(), 1) << c.What;
    }
    // A box past the right margin is cut at the margin.
    const int limit = Printer.StdPixelsX(Device.width()) - Printer.Margins().Right;
    // The box starts 100 units before the right margin and would run 900 past it.
    Printer.WriteLeft(limit - 100, 1000, QStringLiteral("Wide text"));
    EXPECT_NEAR(LastText().Clip.right(), Printer.DevPixelsX(limit), 1);
    // Texts do not move the print position.
    EXPECT_EQ(Printer.VPos(), 1200);
}

TEST_F(ReportPrinter, TheLastTextSetsTheLineHeightCentredTextsKeepTheTallest)
{
    Printer.InitFont(QStringLiteral("DejaVu Sans"), 10, QString(), clBlack);
    const int tall = Printer.TextHeight(QStringLiteral("X"));
    Printer.WriteLeft(0, 1000, QStringLiteral("ten points"));
    Printer.InitFont(QStringLiteral("DejaVu Sans"), 8, QString(), clBlack);
    const int small = Printer.TextHeight(QStringLiteral("X"));
    // The checks below tell the two heights apart, so they would mean nothing if both fonts
    // measured the same.
    ASSERT_LT(small, tall);
    Printer.WriteLeft(1200, 1000, QStringLiteral("eight points"));
    int before = Printer.VPos();
    Printer.NewLine();
    // The ten-point text on the same line is taller, yet the move is that of the eight-point text
    // written last.
    EXPECT_EQ(Printer.VPos() - before, small);

    // TextCenter moves down itself and keeps the tallest height for NewLine.
    Printer.InitFont(QStringLiteral("DejaVu Sans"), 10, QString(), clBlack);
    // Forgets the height left by the texts above, so that the tallest height found below comes
    // from the centred texts alone.
    Printer.ResetLineHeight();
    before = Printer.VPos();
    EXPECT_EQ(Printer.WriteCenter(QStringLiteral("Title")), tall);
    EXPECT_EQ(Printer.VPos() - before, tall);
    const TRecorded& title = LastText();
    EXPECT_NEAR(title.Origin.x() + title.Advance / 2, Device.width() / 2.0, 1.5);
    Printer.InitFont(QStringLiteral("DejaVu Sans"), 8, QString(), clBlack);
    Printer.WriteCenter(QStringLiteral("Subtitle"));
    EXPECT_EQ(Printer.PrevLineHeight(), tall);

    // An empty centred text returns the font's height and stays put.
    before = Printer.VPos();
    // The number of records shows that an empty text draws nothing, which the unchanged position
    // alone would not prove.
    const std::size_t records = Device.Records.size();
    EXPECT_EQ(Printer.TextCenter(QString(), -1, -1), small);
    EXPECT_EQ(Printer.VPos(), before);
    EXPECT_EQ(Device.Records.size(), records);

    // A rule resets it: NewLine then does not move.
    EXPECT_EQ(Printer.PrintHR(12, clBlack, 100), 12);
    before = Printer.VPos();
    Printer.NewLine();
    EXPECT_EQ(Printer.VPos(), before);
}

TEST_F(ReportPrinter, RulesBarsAndRectanglesFillWhereTheirUnitsSay)
{
    // The margins are 1200 units, 600 pixels, on both sides.
    const double left = Printer.DevPixelsX(1200), right = Device.width() - Printer.DevPixelsX(1200);
    struct Case
    {
        int Percent;
        double Left, Right;
    };
    // A rule of 50 percent is centred, so a quarter of the width between the margins stays free on
    // each side.
    const double half = (right - left) / 4;
    for (const Case& c : {Case{100, left, right}, Case{50, left + half, right - half}}) {
        const int top = Printer.VPos();
        // Heights are in units, so 24 gives 12 pixels, and the print position moves by the full
        // 24. The colour has red in its low byte, so 0x0000FF is red.
        Printer.PrintHR(24, 0x0000FF, c.Percent);
        const TRecorded& rule = LastRect();
        EXPECT_NEAR(rule.Rect.left(), c.Left, 1) << c.Percent;
        EXPECT_NEAR(rule.Rect.right(), c.Right, 1) << c.Percent;
        EXPECT_EQ(rule.Rect.top(), Printer.DevPixelsY(top));
        EXPECT_EQ(rule.Rect.height(), 12);
        EXPECT_EQ(rule.Color, QColor(255, 0, 0));
        EXPECT_EQ(Printer.VPos(), top + 24);
    }

    int top = Printer.VPos();
    // With 0 as the last argument the line ends as far from the right page edge as it starts from
    // the left: 300 pixels on each side, hence the width less 600.
    Printer.PrintLine(600, 10, 0);
    EXPECT_EQ(LastRect().Rect, QRectF(300, Printer.DevPixelsY(top), Device.width() - 600, 5));
    EXPECT_EQ(LastRect().Color, QColor(Qt::black));
    top = Printer.VPos();
    // Otherwise the last argument is the right end, not a length: 2400 units are pixel 1200, and
    // starting at 300 leaves a width of 900.
    Printer.PrintLine(600, 10, 2400);
    EXPECT_EQ(LastRect().Rect, QRectF(300, Printer.DevPixelsY(top), 900, 5));

    // The four numbers are left, top, right and bottom edges, so the width is (3600 - 1200) / 2 =
    // 1200 pixels.
    Printer.FillRect(1200, 2400, 3600, 4800, 0x00FF00);
    EXPECT_EQ(LastRect().Rect, QRectF(600, 1200, 1200, 1200));
    EXPECT_EQ(LastRect().Color, QColor(0, 255, 0));
    top = Printer.VPos();
    // The short form fills from margin to margin at the print position but, unlike a rule, does
    // not move it, so text can be printed over the bar.
    Printer.FillRect(240, 0xC0C0C0);
    EXPECT_EQ(LastRect().Rect, QRectF(left, Printer.DevPixelsY(top), right - left, 120));
    EXPECT_EQ(Printer.VPos(), top);

    // The pen width is scaled like the coordinates, 24 units to 12 pixels.
    Printer.DrawLine(0, 0, 2400, 1200, 0xFF0000, 24);
    const TRecorded& line = Device.Records.back();
    ASSERT_EQ(line.Kind, TRecorded::kLine);
    EXPECT_EQ(line.LineShape, QLineF(0, 0, 1200, 600));
    EXPECT_EQ(line.PenWidth, 12);
    EXPECT_EQ(line.Color, QColor(0, 0, 255));
}

TEST_F(ReportPrinter, RotatedTextsTurnAboutTheirPoint)
{
    const int h = Printer.TextHeight(QStringLiteral("Down"));
    // Running downward, centred across a band 1200 wide left of X.
    Printer.TextTopDown(6000, 3000, 1200, 100, QStringLiteral("Down"));
    const TRecorded& down = LastText();
    // The band reaches from X to 1200 units left of it. A text of height h leaves (1200 - h) / 2
    // free on each side, so this is the right edge of the glyphs.
    const double px = Printer.DevPixelsX(6000 - (1200 - h) / 2);
    // The glyphs' tops face right: the baseline lies an ascent to the left of
    // the point, and the text runs down from Y.
    EXPECT_NEAR(down.Origin.x(), px - Ascent(), 1);
    EXPECT_NEAR(down.Origin.y(), Printer.DevPixelsY(3000), 1);
    // A step of 100 along the text must become a step of 100 down the page.
    EXPECT_NEAR(down.Transform.map(QPointF(100, 0)).y() - down.Transform.map(QPointF(0, 0)).y(), 100, 1e-6);
    // The band's middle is V / 2 left of X.
    EXPECT_NEAR(down.Origin.x() - LineHeightPx() / 2.0 + Ascent(), Printer.DevPixelsX(6000 - 600), 2);

    // Counter-clockwise by 45 degrees, right-aligned for a zero width: the
    // text ends at the point.
    Printer.TextRotate(450, 2400, 6000, 0, QStringLiteral("Up"));
    // The angle is in tenths of a degree. The transform puts its zero at the given point, and text
    // is laid out along its own x axis from there.
    const TRecorded& up = LastText();
    const QPointF end = up.Transform.map(QPointF(0, 0));
    EXPECT_NEAR(end.x(), 1200, 1e-6);
    EXPECT_NEAR(end.y(), 3000, 1e-6);
    // 100 * cos 45° is 70.71. The vertical part is negative because y grows down the page, so the
    // text climbs.
    const QPointF ahead = up.Transform.map(QPointF(100, 0)) - end;
    EXPECT_NEAR(ahead.x(), 70.71, 0.01);
    EXPECT_NEAR(ahead.y(), -70.71, 0.01);
    // The origin is recorded in page pixels. The inverse transform brings it back to the text's
    // own axis, where the end of a right-aligned run lies at 0.
    const QPointF runEnd = up.Transform.inverted().map(up.Origin) + QPointF(up.Advance, 0);
    EXPECT_NEAR(runEnd.x(), 0, 1);

    // Centred along its run at Y + W / 2.
    Printer.TextTopDownCenter(6000, 3000, 1200, 2400, QStringLiteral("Middle"));
    const TRecorded& middle = LastText();
    // On the text's own axis half the run lies before 0 and half after it. The point itself is at
    // 3000 + 2400 / 2 = 4200 units.
    const QPointF start = middle.Transform.inverted().map(middle.Origin);
    EXPECT_NEAR(start.x() + middle.Advance / 2, 0, 1);
    EXPECT_NEAR(middle.Transform.map(QPointF(0, 0)).y(), Printer.DevPixelsY(3000 + 1200), 1e-6);
    // None of them moved the print position.
    EXPECT_EQ(Printer.VPos(), 1200);
}

TEST_F(ReportPrinter, PagesEndAtTheBottomMarginAndStartAtTheTop)
{
    const int bottom = Printer.StdPixelsY(Device.height()) - 1200;
    // Leaves exactly 100 units above the bottom margin. A height of 99 fits, while 100, which
    // would just touch the margin, already asks for a new page.
    Printer.SetVPos(bottom - 100);
    EXPECT_FALSE(Printer.NeedNewPage(99));
    EXPECT_TRUE(Printer.NeedNewPage(100));
    // Sets a line height before the page change; otherwise the NewLine below would stay put even
    // if NewPage did not reset it.
    Printer.WriteLeft(0, 0, QStringLiteral("x"));
    Printer.NewPage();
    EXPECT_EQ(Printer.VPos(), 1200);
    EXPECT_EQ(Printer.PageNo(), 2);
    Printer.NewLine(); // the line height was reset with the page
    EXPECT_EQ(Printer.VPos(), 1200);
    Printer.WriteLeft(0, 0, QStringLiteral("y"));
    // The device counts pages from 0 and PageNo from 1, so the second page is recorded as 1.
    EXPECT_EQ(LastText().Page, 1);
}

// Uses no fixture, because its SetUp would already have started a document.
TEST(ReportPrinterFailures, DrawingOutsideADocumentRaises)
{
    TRecordingDevice device;
    TCorReportPrinter printer(&device);
    EXPECT_THROW(printer.WriteLeft(0, 0, QStringLiteral("x")), EPrinter);
    EXPECT_THROW(printer.NewPage(), EPrinter);
    EXPECT_THROW(printer.Stop(), EPrinter);
    // Measuring needs no document.
    EXPECT_GT(printer.TextHeight(QStringLiteral("x")), 0);
    // A PDF file in a folder that does not exist cannot be started.
    QPdfWriter nowhere(QStringLiteral("/nonexistent-folder/report.pdf"));
    // Creating the printer on an unusable file raises nothing; the failure appears when the
    // document starts.
    TCorReportPrinter failing(&nowhere);
    EXPECT_THROW(failing.Start(QStringLiteral("x")), EPrinter);
}

TEST(ReportPrinterFonts, StyleLettersAndSizesSetTheFont)
{
    struct Case
    {
        const char* Style;
        bool Bold, Italic, Underline, StrikeOut;
    };
    // Only the capitals B, I, U and S count. Other letters are skipped, so "xSyB" is bold and
    // struck out, and lower-case "bius" sets nothing.
    for (const Case& c : {Case{"", false, false, false, false}, Case{"B", true, false, false, false},
                          Case{"IU", false, true, true, false}, Case{"xSyB", true, false, false, true},
                          Case{"bius", false, false, false, false}}) {
        QFont font;
        // The font starts bold to show that styles missing from the text are switched off and not
        // just left alone.
        font.setBold(true);
        TColor color = clBlack;
        // The colour comes back through its own parameter, since a QFont holds none.
        SetFontSpec(font, color, QStringLiteral("DejaVu Sans Mono"), 12, QString::fromLatin1(c.Style), 0x0000FF);
        EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(font.pointSize(), 12);
        EXPECT_EQ(font.bold(), c.Bold) << c.Style;
        EXPECT_EQ(font.italic(), c.Italic) << c.Style;
        EXPECT_EQ(font.underline(), c.Underline) << c.Style;
        EXPECT_EQ(font.strikeOut(), c.StrikeOut) << c.Style;
        EXPECT_EQ(color, 0x0000FFu);
    }
}

TEST(ReportColumns, LeftsFollowTheWidthsBeforeThem)
{
    TCorReportColumns columns;
    columns.Name = QStringLiteral("PlanColumns");
    for (const int width : {600, 550, 750})
        columns.Columns().Add().Width = width;
    ASSERT_EQ(columns.Count(), 3);
    // A column starts at the sum of the widths before it: 600 + 550 = 1150 for the third, which
    // ends at 1150 + 750 = 1900.
    const int lefts[] = {0, 600, 1150}, rights[] = {600, 1150, 1900};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(columns.Column(i).Left(), lefts[i]);
        EXPECT_EQ(columns.Column(i).Right(), rights[i]);
        EXPECT_EQ(columns.Column(i).Name, QStringLiteral("TCorReportColumn%1").arg(i));
        EXPECT_FALSE(columns.Column(i).Enabled);
    }
    // Adds the widths of the listed columns, here 600 + 750. Indices outside the set are skipped,
    // so {1, 7, -1} counts just the 550, whereas Column raises for such an index.
    EXPECT_EQ(columns.CumulWidth({0, 2}), 1350);
    EXPECT_EQ(columns.CumulWidth({1, 7, -1}), 550);
    // An inserted column shifts the ones after it.
    TCorReportColumn& inserted = columns.Columns().Insert(1);
    // A new column has a width of 1200, so the former second column now starts at 600 + 1200 =
    // 1800. There are four columns now, which makes index 4 the first invalid one.
    EXPECT_EQ(inserted.Width, 1200);
    EXPECT_EQ(columns.Column(2).Left(), 1800);
    EXPECT_THROW(columns.Column(4), EArgumentOutOfRangeException);

    TCorReportColumn& c = columns.Column(0);
    struct Case
    {
        const char* Name;
        const char* Caption;
        const char* Field;
        const char* Display;
    };
    // The parts are joined as Name: Caption[Field]. The colon appears only when both name and
    // caption are there, and a column with none of the three falls back to a name made from its
    // index.
    for (const Case& k : {Case{"Ident", "", "", "Ident"}, Case{"Ident", "Waypoint", "", "Ident: Waypoint"},
                          Case{"", "Waypoint", "", "Waypoint"}, Case{"Ident", "Waypoint", "ID", "Ident: Waypoint[ID]"},
                          Case{"", "", "ID", "[ID]"}, Case{"", "", "", "TCorReportColumn0"}}) {
        c.Name = QString::fromLatin1(k.Name);
        c.Caption = QString::fromLatin1(k.Caption);
        c.FieldName = QString::fromLatin1(k.Field);
        EXPECT_EQ(c.DisplayName(), QString::fromLatin1(k.Display));
    }
    c.Name = QStringLiteral("Ident");
    c.Caption.clear();
    c.FieldName.clear();
    // The path puts the name of the whole set before the column's own, joined by a dot.
    EXPECT_EQ(c.NamePath(), QStringLiteral("PlanColumns.Ident"));
}

TEST(ReportPrinterPdf, OneRunWritesEveryPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    {
        // The inner block destroys the printer and then the writer before the file is read, so
        // that the PDF is complete by then.
        QPdfWriter pdf(path);
        pdf.setResolution(600);
        TCorReportPrinter printer(&pdf);
        printer.Start(QStringLiteral("Three pages"));
        int lines = 0;
        // The loop ends as soon as page 3 has begun, so that page carries no line and must still
        // be in the file.
        while (printer.PageNo() < 3) {
            printer.WriteLnLeft(0, 0, QStringLiteral("Line %1").arg(++lines));
            // The height of the line just written serves as the estimate for the next one, as they
            // share a font.
            if (printer.NeedNewPage(printer.PrevLineHeight()) && printer.PageNo() < 3)
                printer.NewPage();
            if (printer.PageNo() == 3 && lines > 200)
                break;
        }
        printer.Stop();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the binary parts of the file cannot upset the
    // search.
    const QString pdfText = QString::fromLatin1(file.readAll());
    // [^s] leaves out the /Pages node that groups the pages, so just the pages themselves are
    // counted.
    EXPECT_EQ(pdfText.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 3);
}
