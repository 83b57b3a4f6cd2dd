/*
 * Prints text, rules and bars on a paged device. Callers give positions in standard pixels, FDPI
 * to the inch, which are converted to device pixels just before drawing. Start opens the painter,
 * NewPage moves on and Stop closes it; drawing outside that span raises. Running text shares two
 * fields: FVPos, the vertical position in standard pixels, and FPrevLineHeight, the height in
 * device pixels by which NewLine moves on. The column classes at the end hold an ordered list from
 * which positions and widths are computed on demand.
 */
#include "components/CorReportPrinter.h"

#include "components/CorPrintUtils.h"
#include "components/UStdColors.h"
#include "foundation/URounding.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace {

// Wide enough for any line of a page: the box that aligns a text at a point.
constexpr int AlignSpan = 1 << 20;

} // namespace

// A device passed in stays the caller's and must outlive this object; without one, a
// high-resolution printer is created and owned here.
TCorBaseReportPrinter::TCorBaseReportPrinter(QPagedPaintDevice* ADevice)
{
    if (!ADevice) {
        FOwnPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        ADevice = FOwnPrinter.get();
    }
    FDevice = ADevice;
    FFont.setPointSize(10);
}

TCorBaseReportPrinter::~TCorBaseReportPrinter()
{
    // A painter must be ended while its device exists. Doing it in the body puts it before the
    // destruction of any member, the owned printer included.
    if (FPainter && FPainter->isActive())
        FPainter->end();
}

void TCorBaseReportPrinter::SetMargins(int MLeft, int MTop, int MRight, int MBottom)
{
    FMargins = {MLeft, MTop, MRight, MBottom};
}

// With FDPI at 96 and a device of 600 dots per inch, 48 standard pixels become 300. The two
// directions have separate routines because a device may differ in its resolution across and down.
int TCorBaseReportPrinter::DevPixelsX(int AStdPixels) const
{
    return MulDiv(AStdPixels, FDevice->logicalDpiX(), FDPI);
}

int TCorBaseReportPrinter::DevPixelsY(int AStdPixels) const
{
    return MulDiv(AStdPixels, FDevice->logicalDpiY(), FDPI);
}

int TCorBaseReportPrinter::StdPixelsX(int ADevPixels) const
{
    return MulDiv(ADevPixels, FDPI, FDevice->logicalDpiX());
}

int TCorBaseReportPrinter::StdPixelsY(int ADevPixels) const
{
    return MulDiv(ADevPixels, FDPI, FDevice->logicalDpiY());
}

// The width of the whole printable area; the margins are not taken off.
int TCorBaseReportPrinter::PageWidth() const
{
    return StdPixelsX(FDevice->width());
}

int TCorBaseReportPrinter::PageHeight() const
{
    return StdPixelsY(FDevice->height());
}

QRect TCorBaseReportPrinter::ClipRect() const
{
    // The painter's origin is the printable area's top left.
    return QRect(0, 0, FDevice->width(), FDevice->height());
}

// The gate for drawing: fetching the painter here is what makes a call before Start or after Stop
// raise instead of using a null pointer.
QPainter& TCorBaseReportPrinter::Painter()
{
    if (!FPainter || !FPainter->isActive())
        throw EPrinter(QStringLiteral("Printing is not in progress."));
    return *FPainter;
}

void TCorBaseReportPrinter::BeginPage()
{
    ++FPageNo;
    // The top margin is read at this moment, so margins changed in mid-page move the starting
    // position only from the next page on.
    FVPos = FMargins.Top;
    ResetLineHeight();
}

void TCorBaseReportPrinter::Start(const QString& AJobTitle)
{
    if (FPainter && FPainter->isActive())
        throw EPrinter(QStringLiteral("Printing is already in progress."));
    if (auto* printer = dynamic_cast<QPrinter*>(FDevice))
        printer->setDocName(AJobTitle.isEmpty() ? QCoreApplication::applicationFilePath() : AJobTitle);
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FDevice)) {
        // Dropping the painter leaves the object as it was before the call, so Start can be tried
        // again.
        FPainter.reset();
        throw EPrinter(QStringLiteral("The printer cannot start the document. Check that a printer is installed "
                                      "and ready."));
    }
    FPainter->setBrush(Qt::NoBrush);
    FPageNo = 0;
    BeginPage();
}

void TCorBaseReportPrinter::Stop()
{
    if (!Painter().end()) {
        // Also dropped on failure, so the printer does not stay in the printing state.
        FPainter.reset();
        throw EPrinter(QStringLiteral("The printer cannot finish the document."));
    }
    FPainter.reset();
}

void TCorBaseReportPrinter::NewPage()
{
    // Called only for its check that printing is in progress.
    Painter();
    if (!FDevice->newPage())
        throw EPrinter(QStringLiteral("The printer cannot start a new page."));
    FPainter->setBrush(Qt::NoBrush);
    BeginPage();
}

void TCorBaseReportPrinter::InitFont(const QString& AName, int ASize, const QString& AStyle, TColor AColor)
{
    // The painter is not touched: the text routines apply FFont and FFontColor as they draw, so
    // this may be called before Start.
    SetFontSpec(FFont, FFontColor, AName, ASize, AStyle, AColor);
}

int TCorBaseReportPrinter::TextHeightDev(const QString& S) const
{
    // The height belongs to the font, not the text, so an empty text still has a line height.
    // Measuring against FDevice gives device pixels without an open painter.
    Q_UNUSED(S);
    return QFontMetrics(FFont, FDevice).height();
}

int TCorBaseReportPrinter::TextHeight(const QString& S) const
{
    return StdPixelsY(TextHeightDev(S));
}

int TCorBaseReportPrinter::TextWidth(const QString& S) const
{
    return StdPixelsX(QFontMetrics(FFont, FDevice).horizontalAdvance(S));
}

void TCorBaseReportPrinter::RaiseLineHeight(int ADevHeight)
{
    FPrevLineHeight = std::max(FPrevLineHeight, ADevHeight);
}

// The sign of W picks the side: above zero the text starts at X, below zero it ends there, and
// zero takes the text's own width. X = 300 with W = -100 gives a box from 200 to 300,
// right-aligned. FVPos stays where it is, so several texts can share a line.
int TCorBaseReportPrinter::TextOut(int X, int Y, int W, const QString& AText)
{
    const int h = TextHeightDev(AText);
    const int result = StdPixelsY(h);
    if (AText.isEmpty())
        return result;
    QPainter& painter = Painter();
    // The last text printed decides the height of its line.
    FPrevLineHeight = h;
    // The box stops at the right margin, however large W is.
    const int limit = StdPixelsX(ClipRect().right() + 1) - FMargins.Right;
    if (W == 0)
        W = TextWidth(AText);
    const int boxLeft = W > 0 ? X : X + W;
    const int boxRight = W > 0 ? std::min(X + W, limit) : std::min(X, limit);
    const int top = DevPixelsY(Y);
    const QRect box(QPoint(DevPixelsX(boxLeft), top), QPoint(DevPixelsX(boxRight) - 1, top + h - 1));
    const int x = DevPixelsX(X);
    // The text is aligned in a far wider box and cut by the clip alone, so an overlong text keeps
    // its edge at X and loses its other end.
    const QRect anchor = W > 0 ? QRect(x, top, AlignSpan, h) : QRect(x - AlignSpan, top, AlignSpan, h);
    painter.save();
    painter.setClipRect(box);
    painter.setFont(FFont);
    painter.setPen(ColorToQColor(FFontColor));
    painter.drawText(anchor, (W > 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop | Qt::TextDontClip, AText);
    painter.restore();
    return result;
}

// A negative limit stands for the margin on that side, while 0 is a real position at the edge of
// the printable area. Unlike TextOut, this moves FVPos down by the text height; an empty text
// moves nothing.
int TCorBaseReportPrinter::TextCenter(const QString& AText, int LLimit, int RLimit)
{
    const int h = TextHeightDev(AText);
    const int result = StdPixelsY(h);
    if (AText.isEmpty())
        return result;
    QPainter& painter = Painter();
    // Only raises the line height, so a taller text already on the line still counts.
    RaiseLineHeight(h);
    const QRect clip = ClipRect();
    int left = clip.left() + DevPixelsX(FMargins.Left);
    int right = clip.right() + 1 - DevPixelsX(FMargins.Right);
    if (LLimit >= 0)
        left = DevPixelsX(LLimit);
    if (RLimit >= 0)
        right = DevPixelsX(RLimit);
    const int top = DevPixelsY(FVPos);
    const int centre = left + (right - left) / 2;
    painter.save();
    painter.setClipRect(QRect(QPoint(left, top), QPoint(right - 1, top + h - 1)));
    painter.setFont(FFont);
    painter.setPen(ColorToQColor(FFontColor));
    painter.drawText(QRect(centre - AlignSpan / 2, top, AlignSpan, h), Qt::AlignHCenter | Qt::AlignTop, AText);
    painter.restore();
    FVPos += result;
    return result;
}

int TCorBaseReportPrinter::WriteLnCenter(const QString& AText)
{
    const int result = WriteCenter(AText);
    NewLine();
    return result;
}

int TCorBaseReportPrinter::WriteLnLeft(int X, int W, const QString& AText)
{
    const int result = WriteLeft(X, W, AText);
    NewLine();
    return result;
}

int TCorBaseReportPrinter::WriteLnRight(int X, int W, const QString& AText)
{
    const int result = WriteRight(X, W, AText);
    NewLine();
    return result;
}

void TCorBaseReportPrinter::NewLine()
{
    // The height is kept, so calling this again leaves a blank line of the same height.
    FVPos += StdPixelsY(FPrevLineHeight);
}

bool TCorBaseReportPrinter::NeedNewPage(int ANeedMore) const
{
    const int bottomLimit = StdPixelsY(ClipRect().bottom() + 1) - FMargins.Bottom;
    // Reaching the limit exactly already asks for a page: with the limit at 950 and FVPos at 930,
    // 19 more fits and 20 does not. The caller has to call NewPage.
    return FVPos + ANeedMore >= bottomLimit;
}

int TCorBaseReportPrinter::PrintHR(int AThick, TColor AColor, int APercent)
{
    QPainter& painter = Painter();
    const QRect clip = ClipRect();
    const int left = clip.left() + DevPixelsX(FMargins.Left);
    const int right = clip.right() + 1 - DevPixelsX(FMargins.Right);
    const int avail = right - left;
    const int len = int(RoundHalfEven(avail * double(APercent) / 100));
    // Half of the unused width goes on each side: 50 percent of 1000 leaves an inset of 250. More
    // than 100 percent makes the inset negative and the rule runs into the margins.
    const int inset = (avail - len) / 2;
    const int top = DevPixelsY(FVPos);
    painter.save();
    painter.fillRect(QRect(QPoint(left + inset, top), QPoint(right - inset - 1, top + DevPixelsY(AThick) - 1)),
                     ColorToQColor(AColor));
    painter.restore();
    FVPos += AThick;
    ResetLineHeight();
    return AThick;
}

int TCorBaseReportPrinter::PrintLine(int X, int AThick, int ARight)
{
    QPainter& painter = Painter();
    const int left = DevPixelsX(X);
    // With ARight at 0 the line ends as far from the right edge as it starts from the left: X = 40
    // on a width of 800 device pixels at equal scale runs to 760. Margins play no part.
    const int right = ARight == 0 ? ClipRect().right() + 1 - DevPixelsX(X) : DevPixelsX(ARight);
    const int top = DevPixelsY(FVPos);
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, top + DevPixelsY(AThick) - 1)),
                     ColorToQColor(clBlack));
    FVPos += AThick;
    return AThick;
}

void TCorBaseReportPrinter::DrawLine(int X1, int Y1, int X2, int Y2, TColor AColor, int AThick)
{
    QPainter& painter = Painter();
    // A given colour is remembered, and clNone draws with the last one.
    if (AColor != clNone)
        FPenColor = AColor;
    painter.save();
    QPen pen(ColorToQColor(FPenColor));
    pen.setWidth(DevPixelsY(AThick));
    painter.setPen(pen);
    painter.drawLine(DevPixelsX(X1), DevPixelsY(Y1), DevPixelsX(X2), DevPixelsY(Y2));
    painter.restore();
}

void TCorBaseReportPrinter::FillRect(int ALeft, int ATop, int ARight, int ABottom, TColor AColor)
{
    // QRect includes its bottom right corner, hence the -1: two areas sharing an edge coordinate
    // meet without gap or overlap.
    const QRect rect(QPoint(DevPixelsX(ALeft), DevPixelsY(ATop)), QPoint(DevPixelsX(ARight) - 1, DevPixelsY(ABottom) - 1));
    Painter().fillRect(rect, ColorToQColor(AColor));
}

void TCorBaseReportPrinter::FillRect(int AHeight, TColor AColor)
{
    // FVPos does not move, so text written next lands on the bar.
    FillRect(FMargins.Left, FVPos, StdPixelsX(ClipRect().right() + 1) - FMargins.Right, FVPos + AHeight, AColor);
}

void TCorBaseReportPrinter::DrawRotated(int AAngle, int X, int Y, Qt::Alignment AAlign, const QString& S)
{
    QPainter& painter = Painter();
    const int h = TextHeightDev(S);
    painter.save();
    painter.setFont(FFont);
    painter.setPen(ColorToQColor(FFontColor));
    // The origin moves to the point before the turn, so the text rotates about (X, Y). AAngle is
    // in tenths of a degree.
    painter.translate(DevPixelsX(X), DevPixelsY(Y));
    // The angle turns counter-clockwise on the page, whose y axis points down.
    painter.rotate(-AAngle / 10.0);
    QRect anchor(0, 0, AlignSpan, h);
    // The text ends at the origin, or below has its middle there, so the given point stays the
    // anchor at any angle.
    if (AAlign & Qt::AlignRight)
        anchor.moveRight(-1);
    else if (AAlign & Qt::AlignHCenter)
        anchor.moveLeft(-AlignSpan / 2);
    painter.drawText(anchor, AAlign | Qt::AlignTop | Qt::TextDontClip, S);
    painter.restore();
}

void TCorBaseReportPrinter::TextRotate(int AAngle, int X, int Y, int W, const QString& S)
{
    RaiseLineHeight(TextHeightDev(S));
    // Only the sign of W counts; it does not limit the length. Zero aligns right here, unlike in
    // TextOut.
    DrawRotated(AAngle, X, Y, W <= 0 ? Qt::AlignRight : Qt::AlignLeft, S);
}

void TCorBaseReportPrinter::TextTopDown(int X, int Y, int V, int W, const QString& AText)
{
    const int h = TextHeight(AText);
    RaiseLineHeight(TextHeightDev(AText));
    // Turned to read downwards, the text extends to the left of its anchor, so this centres it in
    // a strip V wide ending at X. With X = 200, V = 40 and h = 20 the anchor is 190 and the text
    // fills 170 to 190 of the strip 160 to 200.
    DrawRotated(-900, X - (V - h) / 2, Y, W <= 0 ? Qt::AlignRight : Qt::AlignLeft, AText);
}

void TCorBaseReportPrinter::TextTopDownCenter(int X, int Y, int V, int W, const QString& AText)
{
    const int h = TextHeight(AText);
    RaiseLineHeight(TextHeightDev(AText));
    // The middle of the text falls halfway down the length W: Y = 100 with W = 300 centres it at
    // 250.
    DrawRotated(-900, X - (V - h) / 2, Y + W / 2, Qt::AlignHCenter, AText);
}

// Columns

TCorReportColumn::TCorReportColumn(TCorReportColumnCollection* AOwner, int AIndex)
    : Name(QStringLiteral("TCorReportColumn%1").arg(AIndex)), FOwner(AOwner)
{
}

int TCorReportColumn::Index() const
{
    return FOwner->IndexOf(this);
}

// Summed from the columns before this one at each call, so no position goes stale when a width or
// the order changes. Widths 50, 80 and 30 put the third column at 130.
int TCorReportColumn::Left() const
{
    int left = 0;
    for (int i = 0, index = Index(); i < index; ++i)
        left += FOwner->Items(i).Width;
    return left;
}

// Name "c1", caption "Total" and field "amount" give "c1: Total[amount]"; the numbered name
// appears only when all three are empty.
QString TCorReportColumn::DisplayName() const
{
    QString name = Name;
    if (!Caption.isEmpty())
        name = name.isEmpty() ? Caption : name + QStringLiteral(": ") + Caption;
    if (!FieldName.isEmpty())
        name += QStringLiteral("[%1]").arg(FieldName);
    if (name.isEmpty())
        name = QStringLiteral("TCorReportColumn%1").arg(Index());
    return name;
}

QString TCorReportColumn::NamePath() const
{
    return FOwner->Owner()->Name + QLatin1Char('.') + DisplayName();
}

TCorReportColumn& TCorReportColumnCollection::Insert(int AIndex)
{
    // An index outside the list is moved to the nearest end.
    const int index = std::clamp(AIndex, 0, Count());
    // The default name keeps the index of this moment; later insertions do not renumber it, so two
    // columns inserted at 0 start with the same name.
    auto column = std::make_unique<TCorReportColumn>(this, index);
    TCorReportColumn& result = *column;
    FItems.insert(FItems.begin() + index, std::move(column));
    // The list holds pointers, so this reference stays valid when the list grows.
    return result;
}

TCorReportColumn& TCorReportColumnCollection::Items(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EArgumentOutOfRangeException(QStringLiteral("There is no report column %1.").arg(AIndex));
    return *FItems[std::size_t(AIndex)];
}

int TCorReportColumnCollection::IndexOf(const TCorReportColumn* AColumn) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[std::size_t(i)].get() == AColumn)
            return i;
    return -1;
}

int TCorBaseReportColumns::CumulWidth(const std::vector<int>& AColNums) const
{
    int sum = 0;
    for (const int number : AColNums)
        if (number >= 0 && number < Count())
            sum += Column(number).Width;
    return sum;
}
