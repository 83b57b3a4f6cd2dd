#pragma once
// Where the map's texts may go. TLabelPlacer is a screen-space registry of the
// (possibly rotated) boxes of every label already drawn in the current frame:
// a 64-pixel bucket grid finds the few boxes near a candidate, and an exact
// separating-axis test decides whether the candidate overlaps any of them. A
// label that needs several boxes (one per glyph of a curved text) is placed
// all or nothing.
//
// Around it sit the small rules that the control's label drawing applies to
// each label: whether it shows at the current zoom (zoom steps), in which
// order labels are tried (priority), where its text stands beside its point,
// how the lines of a multi-line text are aligned, and the ink extent of a text
// in a bitmap font; and the screen-space steps of texts laid along lines:
// clipping a projected polyline to the view, picking its longest visible
// piece, smoothing it so that glyphs do not follow every kink, and finding a
// stretch of it where the text fits, reads left to right, does not bend too
// sharply and collides with no other label.
//
// Everything here works in screen pixels (x to the right, y downwards) and
// takes font measures as plain arrays, so nothing of OpenGL or of the fonts is
// needed. The map control owns one placer, clears it to its client size at
// the start of every frame, and all its label layers share it.
#include "mapdata/UMapLayerRecords.h" // TLabelStep, TLabelPlace, CompareLabelPriority

#include <QByteArrayView>
#include <QtGlobal>
#include <span>
#include <vector>

// A point in screen pixels.
struct TLabelPoint
{
    double X = 0;
    double Y = 0;
};

// A box on the screen: its centre, half its width along its own x axis and
// half its height along its y axis, and the angle (radians) of its x axis,
// which points along (cos Angle, sin Angle).
struct TLabelBox
{
    double CX = 0;
    double CY = 0;
    double HalfW = 0;
    double HalfH = 0;
    double Angle = 0;
};

// Where a glyph's baseline starts and the angle at which it is drawn.
struct TLabelGlyph
{
    double X = 0;
    double Y = 0;
    double Angle = 0;
};

using TLabelPolyline = std::vector<TLabelPoint>;
using TLabelPolylines = std::vector<TLabelPolyline>;

class TLabelPlacer
{
public:
    // The side of one bucket of the grid, in pixels.
    static constexpr int CellSize = 64;

    TLabelPlacer();

    // Forgets every box and sizes the grid to a client area. Capacity is
    // kept, so a steady frame allocates nothing.
    void Clear(int AWidth, int AHeight);

    // True when no box of ABoxes collides with a placed box. The boxes of one
    // call are not tested against each other.
    bool Fits(std::span<const TLabelBox> ABoxes);
    // True when ABox collides with no placed box.
    bool FitsBox(const TLabelBox& ABox) const;
    // True when ABox collides with no box placed for AGroup (0 or more):
    // the labels of a layer drawn over other layers' still keep clear of
    // each other.
    bool FitsGroup(const TLabelBox& ABox, int AGroup) const;
    // Places every box without testing (for AGroup, or for none: -1).
    void Add(std::span<const TLabelBox> ABoxes, int AGroup = -1);
    // Fits, and when it does, Add. Returns whether the boxes were placed.
    bool TryAdd(std::span<const TLabelBox> ABoxes);

    // The clearance kept around every box, in pixels (2 from creation).
    double Margin() const { return FMargin; }
    void SetMargin(double AValue) { FMargin = AValue; }
    // The number of placed boxes.
    int Count() const { return FCount; }
    int Cols() const { return FCols; }
    int Rows() const { return FRows; }

private:
    struct TCellRange
    {
        int Col0, Col1, Row0, Row1;
    };
    TCellRange CellRangeOf(const TLabelBox& ABox, double ACos, double ASin) const;
    // AGroup -1: against every box, else against those of that group.
    bool FitsWith(const TLabelBox& ABox, double ACos, double ASin, int AGroup = -1) const;
    void AddOne(const TLabelBox& ABox, int AGroup);

    // The placed boxes, with the cosine and sine of each box's angle and its
    // half diagonal (reach) beside them; FCount are in use.
    std::vector<TLabelBox> FBoxes;
    std::vector<double> FCos;
    std::vector<double> FSin;
    std::vector<double> FReach;
    std::vector<int> FGroups;
    int FCount = 0;
    // One list of box indices per grid cell, row-major; FCellCounts entries
    // of each are in use.
    std::vector<std::vector<int>> FCells;
    std::vector<int> FCellCounts;
    int FCols = 1;
    int FRows = 1;
    double FMargin = 2.0;
    // The cosines and sines of the boxes under test, reused between calls.
    std::vector<double> FNewCos;
    std::vector<double> FNewSin;
};

// ---------------------------------------------------------------------------
// Rules for one label

// The upright box of a text whose baseline starts at (X, Y).
TLabelBox MakeLabelBox(double X, double Y, double AWidth, double AAscent, double ADescent);

// Where the baseline of a text AWidth wide starts when it is put beside a
// symbol of pixel radius ARadius at (X, Y), ARadius + AGap away.
void LabelOrigin(TLabelPlace APlace, double X, double Y, double ARadius, double AGap, double AWidth,
                 double AAscent, double ADescent, double& OX, double& OY);

// The left edge of one line ALineWidth wide in a block ABlockWidth wide that
// starts at X: right-aligned for the western places, centred for north,
// south and centre, left-aligned for the others.
double AlignInBlock(TLabelPlace APlace, double X, double ABlockWidth, double ALineWidth);
// The pen position, on a whole pixel, of a line whose ink runs from AInkLeft
// to AInkRight relative to its pen start.
double AlignLineStart(TLabelPlace APlace, double X, double ABlockWidth, double AInkLeft, double AInkRight);

// The ink extent of an 8-bit text, relative to its pen start, from a bitmap
// font's per-code advances and ink columns. A glyph has ink when its ink
// right is at least its ink left. Codes beyond the advance table are
// skipped; codes beyond the ink tables move the pen but add no ink. With no
// ink at all, ALeft is 0 and ARight the total advance.
void TextInkExtent(QByteArrayView AText, std::span<const int> AAdvances, std::span<const qint16> AInkLefts,
                   std::span<const qint16> AInkRights, double& ALeft, double& ARight);

// The threshold that holds at AZoom: that of the first step whose Zoom is at
// most AZoom, else the last step's; NaN without steps.
double StepValue(std::span<const TLabelStep> ASteps, double AZoom);

// Whether a label of the given value and rank shows at AZoomFactor: its value
// reaches the label steps' threshold and its rank does not exceed the rank
// steps' threshold. Empty steps pass; a NaN value or rank fails given steps.
bool LabelShownAtZoom(std::span<const TLabelStep> ALabelSteps, std::span<const TLabelStep> ARankSteps,
                      double AValue, double ARank, double AZoomFactor);

// ---------------------------------------------------------------------------
// Texts along lines

// Appends to APieces the parts of the polyline of the first ACount points
// (held within 0..size) that lie inside the rectangle. Segments with a
// coordinate that is not finite are left out.
void ClipPolyline(std::span<const TLabelPoint> APoints, qsizetype ACount, double ALeft, double ATop,
                  double ARight, double ABottom, TLabelPolylines& APieces);

double PolylineLength(std::span<const TLabelPoint> APoints);

// The index of the longest piece (the first of equals) and its length; -1
// and 0 when there is none.
int LongestPolyline(const TLabelPolylines& APieces, double& ALength);

// 0 at the first point and at each later point the path length up to it.
std::vector<double> CumulativeLengths(std::span<const TLabelPoint> APoints);

// The point at ADistance along the path. AHint carries the segment index from
// one call to the next: negative for a fresh binary search, otherwise the
// search walks from it, which is fast for increasing distances.
TLabelPoint PointAtDistance(std::span<const TLabelPoint> APoints, std::span<const double> ACumulative,
                            double ADistance, int& AHint);

// The path resampled every AStep pixels and smoothed by a moving mean over
// AWindow pixels, either everywhere (AWhole) or only around the input's
// corners (its straight stretches stay as their two end samples). ACumulative
// receives the result's cumulative lengths.
TLabelPolyline SmoothForLabel(std::span<const TLabelPoint> APoints, double AWindow, double AStep, bool AWhole,
                              std::vector<double>& ACumulative);

// One attempt to lay the glyphs 0..ALastGlyph along a path, centred on it and
// moved by AShift pixels along it. The path is reversed (into the two
// reversed arrays, built once while their length matches the path's) when
// the text would read right to left or downwards. The baselines lie AOffset
// pixels to the left of the reading direction. When the text bends and a
// placer is given, its boxes are tested against it (ATested). False when the
// text does not fit the path, bends more than 20 degrees between neighbours
// or 60 degrees from its first glyph, spreads its glyphs too far apart or
// crowds them, or collides.
bool PlaceAlongPath(std::span<const TLabelPoint> APoints, std::span<const double> ACumulative,
                    TLabelPolyline& AReversedPoints, std::vector<double>& AReversedCumulative,
                    std::span<const double> AAdvances, int ALastGlyph, double AAscent, double ADescent,
                    double AOffset, double AShift, const TLabelPlacer* APlacer,
                    std::vector<TLabelGlyph>& AGlyphs, std::vector<TLabelBox>& ABoxes,
                    std::vector<TLabelPoint>& ADirections, bool& ATested);

// Places a text along a projected line piece: smooths the piece, tries the
// middle first and then stretches on either side, and adds the text's boxes
// to the placer (without testing them when AOverlap is set). True when the
// text was placed; AGlyphs then holds one glyph per character.
bool PlaceLineLabel(std::span<const TLabelPoint> APoints, double APathLength,
                    std::span<const double> AAdvances, int ALastGlyph, double AAscent, double ADescent,
                    double AOffset, double AMinLength, TLabelPlacer* APlacer,
                    std::vector<TLabelGlyph>& AGlyphs, bool AOverlap);
