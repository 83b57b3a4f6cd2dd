#pragma once
// A small line-oriented report writer over a printer (or a PDF file): it
// keeps a vertical print position and converts every coordinate from
// standard units (1/DPI inch, by default 1/1200 inch) to printer pixels. The
// caller prints text left-, right- or centre-aligned, rotated or running
// downward, draws lines, bars and filled rectangles, advances line by line and
// starts new pages. The report columns are the table layout a caller keeps
// between reports.
#include "components/VListBox.h" // TAlignment
#include "foundation/UColor.h"
#include "foundation/UExceptions.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

// The printer could not start, continue or end a document.
HALVEX_DECLARE_EXCEPTION(EPrinter, Exception);


// Left, top, right and bottom margins in standard units.
struct TReportMargins
{
    int Left = 1200, Top = 1200, Right = 1200, Bottom = 1200;
};

class TCorBaseReportPrinter
{
public:
    // Prints on ADevice (not owned: a QPrinter, a QPdfWriter, ...), or on a
    // printer of its own when ADevice is null.
    explicit TCorBaseReportPrinter(QPagedPaintDevice* ADevice = nullptr);
    virtual ~TCorBaseReportPrinter();
    TCorBaseReportPrinter(const TCorBaseReportPrinter&) = delete;
    TCorBaseReportPrinter& operator=(const TCorBaseReportPrinter&) = delete;

    QPagedPaintDevice* Device() const { return FDevice; }
    // The printer of its own; null when printing on a caller's device.
    QPrinter* Printer() const { return FOwnPrinter.get(); }

    int DPI() const { return FDPI; }
    void SetDPI(int ADPI) { FDPI = ADPI > 0 ? ADPI : 1200; }
    TReportMargins Margins() const { return FMargins; }
    void SetMargins(int MLeft, int MTop, int MRight, int MBottom);
    int VPos() const { return FVPos; }
    void SetVPos(int AVPos) { FVPos = AVPos; }
    int PageWidth() const;
    int PageHeight() const;
    const QFont& Font() const { return FFont; }
    void SetFont(const QFont& AFont) { FFont = AFont; }
    TColor FontColor() const { return FFontColor; }
    // The printable area in printer pixels.
    QRect ClipRect() const;
    int PageNo() const { return FPageNo; }
    int PrevLineHeight() const { return StdPixelsY(FPrevLineHeight); }

    int DevPixelsX(int AStdPixels) const;
    int DevPixelsY(int AStdPixels) const;
    int StdPixelsX(int ADevPixels) const;
    int StdPixelsY(int ADevPixels) const;

    // Begins a document titled AJobTitle (the program's file when empty).
    void Start(const QString& AJobTitle);
    void Stop();
    void NewPage();
    void InitFont(const QString& AName, int ASize, const QString& AStyle, TColor AColor);
    int TextHeight(const QString& S) const;
    int TextWidth(const QString& S) const;

    // Text at X, Y in a box W wide: W > 0 left-aligned, W < 0 right-aligned
    // ending at X, W = 0 left-aligned at its natural width. Sets the line
    // height; returns the text height.
    int TextOut(int X, int Y, int W, const QString& AText);
    int TextWrap(int X, int Y, int W, const QString& AText) { return TextOut(X, Y, W, AText); }
    // Text centred between the margins (or LLimit, RLimit when not negative)
    // at VPos, which then moves down by the text height.
    int TextCenter(const QString& AText, int LLimit, int RLimit);
    int WriteCenter(const QString& AText) { return TextCenter(AText, -1, -1); }
    int WriteLeft(int X, int W, const QString& AText) { return TextOut(X, FVPos, std::abs(W), AText); }
    int WriteRight(int X, int W, const QString& AText) { return TextOut(X, FVPos, -std::abs(W), AText); }
    int WriteLnCenter(const QString& AText);
    int WriteLnLeft(int X, int W, const QString& AText);
    int WriteLnRight(int X, int W, const QString& AText);
    void NewLine();
    void ResetLineHeight() { FPrevLineHeight = 0; }
    void IncVPos(int AIncrement) { FVPos += AIncrement; }
    bool NeedNewPage(int ANeedMore) const;

    // A horizontal rule Thick high, Percent of the width between the margins
    // and centred; resets the line height.
    int PrintHR(int AThick, TColor AColor, int APercent);
    // A black bar Thick high from X to ARight (to the right edge minus X when
    // ARight is 0).
    int PrintLine(int X, int AThick, int ARight);
    void DrawLine(int X1, int Y1, int X2, int Y2, TColor AColor, int AThick);
    void FillRect(int ALeft, int ATop, int ARight, int ABottom, TColor AColor);
    void FillRect(int AHeight, TColor AColor);
    // Text turned counter-clockwise by AAngle tenths of a degree about X, Y.
    void TextRotate(int AAngle, int X, int Y, int W, const QString& S);
    // Text running downward, centred across a band V wide left of X.
    void TextTopDown(int X, int Y, int V, int W, const QString& AText);
    void TextTopDownCenter(int X, int Y, int V, int W, const QString& AText);

private:
    QPainter& Painter();
    int TextHeightDev(const QString& S) const;
    void RaiseLineHeight(int ADevHeight);
    void BeginPage();
    void DrawRotated(int AAngle, int X, int Y, Qt::Alignment AAlign, const QString& S);

    std::unique_ptr<QPrinter> FOwnPrinter;
    QPagedPaintDevice* FDevice = nullptr;
    std::unique_ptr<QPainter> FPainter;
    int FDPI = 1200;
    int FVPos = 0;
    TReportMargins FMargins;
    int FPrevLineHeight = 0; // printer pixels
    int FPageNo = 0;
    QFont FFont;
    TColor FFontColor = 0x000000;
    TColor FPenColor = 0x000000;
};

class TCorReportPrinter : public TCorBaseReportPrinter
{
public:
    using TCorBaseReportPrinter::TCorBaseReportPrinter;
};

class TCorReportColumnCollection;

class TCorReportColumn
{
public:
    explicit TCorReportColumn(TCorReportColumnCollection* AOwner, int AIndex);

    void* Data = nullptr;
    bool Enabled = false;
    QString Name;
    QString Caption;
    QString FieldName;
    int Tag = 0;
    int Width = 1200;
    TAlignment Alignment = taLeftJustify;
    QFont Font;
    TColor Color = 0x000000;

    int Index() const;
    // The sum of the widths of the columns before this one.
    int Left() const;
    int Right() const { return Left() + Width; }
    QString DisplayName() const;
    QString NamePath() const;

private:
    TCorReportColumnCollection* FOwner;
};

class TCorBaseReportColumns;

class TCorReportColumnCollection
{
public:
    explicit TCorReportColumnCollection(TCorBaseReportColumns* AOwner) : FOwner(AOwner) {}
    TCorReportColumn& Add() { return Insert(Count()); }
    TCorReportColumn& Insert(int AIndex);
    TCorReportColumn& Items(int AIndex) const;
    int Count() const { return int(FItems.size()); }
    int IndexOf(const TCorReportColumn* AColumn) const;
    TCorBaseReportColumns* Owner() const { return FOwner; }

private:
    TCorBaseReportColumns* FOwner;
    std::vector<std::unique_ptr<TCorReportColumn>> FItems;
};

class TCorBaseReportColumns
{
public:
    TCorBaseReportColumns() : FColumns(this) {}
    QString Name;
    TCorReportColumnCollection& Columns() { return FColumns; }
    int Count() const { return FColumns.Count(); }
    TCorReportColumn& Column(int AIndex) const { return FColumns.Items(AIndex); }
    // The sum of the widths of the listed columns; numbers that name no
    // column add nothing.
    int CumulWidth(const std::vector<int>& AColNums) const;

private:
    TCorReportColumnCollection FColumns;
};

class TCorReportColumns : public TCorBaseReportColumns
{
};
