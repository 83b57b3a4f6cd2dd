#pragma once
// Symbols of point features: circles sized by a value of the layer's table,
// geometric shapes and aviation symbols. The records here carry a symbol
// layer from the map-data layers to the map control; the routines prepare a
// layer before drawing (filter, order, rank, size, colour), find the symbol
// under the mouse, and give the control the outline geometry of every shape.
#include "foundation/UColor.h"
#include "mapdata/UMapFonts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

// The symbol shapes, in the order of their names (SymbolFromName).
enum TCircleSymbol : int {
    csyCircle,
    csySquare,
    csyDiamond,
    csyTriangle,
    csyPentagon,
    csyHexagon,
    csyOctagon,
    csyStar,
    csyNone,
    csyThreshold,
    csyIls,
    csyAirport,
    csyVor,
    csyVorDme,
    csyNdb,
    csyFix,
    csyDme,
    csyTacan,
    csyMarker,
};
inline constexpr int CircleSymbolCount = 19;

// A point of a symbol figure in symbol units (1 = the symbol's radius).
struct TSymbolPoint
{
    double X = 0;
    double Y = 0;
};
using TSymbolPoints = std::vector<TSymbolPoint>;

struct TMapSymbol
{
    QString Name;  // the label
    QString Group; // the group value of the feature
    double Lat = 0;
    double Lon = 0;
    double Value = 0;    // sizes, ranks and colours the symbol
    double RadiusKm = 0; // radius on the ground (0 when sized on the screen)
    double RadiusPx = 0; // radius on the screen (0 when sized on the ground)
    int Rank = 0;        // 1-based rank by value, largest first
    int Feature = 0;     // index of the feature in its layer
    TCircleSymbol Symbol = csyCircle;
    double Angle = 0;       // degrees, turning the shape clockwise from north
    double MinRadiusPx = 0; // a smallest radius in pixels for drawing
};
// Implicitly shared: the map control keeps a copy of the array it built its
// caches from and compares by identity (isSharedWith), so a builder that
// changes a layer hands in a new array, and an array is never freed while
// a cache refers to it.
using TMapSymbols = QList<TMapSymbol>;

enum TStyleColorKind : int {
    sckLayer, // the layer's colour
    sckNone,  // nothing is drawn
    sckColor, // a colour of its own
    sckRamp,  // a colour from the value ramp
};

struct TStyleColor
{
    TStyleColorKind Kind = sckLayer;
    TColor Color = 0;
};

enum TCircleSize : int {
    csGround, // radii in kilometres on the ground
    csScreen, // radii in pixels
};

enum TCircleScale : int {
    cscLinear, // the area follows the value
    cscLog,    // the area follows the logarithm of the value
    cscNone,   // one size for all
};

// From zoom level Zoom on, names of symbols whose value is at least MinValue are shown.
struct TCircleNameStep
{
    double Zoom = 0;
    double MinValue = 0;
};

struct TSymbolStyle
{
    double Density = 0; // value per square kilometre (ground circles whose area shows the value)
    TStyleColor FillColor;
    TStyleColor OutlineColor;
    double OutlineWidth = 0;
    QString Title;
    QString ValueName;
    QString ValueUnit;
    QString GroupName;
    TCircleSize Size = csGround;
    TCircleScale Scale = cscLinear;
    double MinRadius = 0; // km on the ground, pixels on the screen; <= 0: not given
    double MaxRadius = 0;
    double NameMinRadius = 0;
    bool NameStepsGiven = false;
    bool Signed = false; // symbols with zero or negative values stay
    TStyleColor NegativeFillColor;
    TColor RampLowColor = 0;
    TColor RampHighColor = 0;
    TStyleColor RampMidColor;
    double RampLowValue = 0;
    double RampHighValue = 0;
    double RampMidValue = 0;
    bool RampLowGiven = false;
    bool RampHighGiven = false;
    bool RampMidGiven = false;
    QList<TCircleNameStep> NameSteps;
    QString Credit;
    QStringList About;
};

enum TCirclePart : int { cpCircles, cpOutlines, cpNames };
// Whether a part of circle layer ALayer is drawn now (the owner knows the zoom).
using TCirclePartDrawnFunc = std::function<bool(int ALayer, TCirclePart APart)>;
// Centres the map on a place.
using TCenterMapProc = std::function<void(double ALat, double ALon)>;

// One symbol layer as handed to the map control.
struct TMapCircleLayer
{
    TMapSymbols Symbols;
    // The indexes of the symbols of Symbols that the layer draws, ascending;
    // empty: all of them. The value slots of a level pick theirs from the
    // level's array rather than holding copies.
    QList<int> Picked;
    TSymbolStyle Style;
    TColor FillColor = 0;
    TColor OutlineColor = 0;
    TColor LabelColor = 0;
    QList<TColor> FillColors; // one per symbol of Symbols, or empty when all take FillColor
    TMapFont NameFont;
    float FillOpacity = 0;
    int SymbolChoice = 0;
    TMapSymbols Overlays;
    bool OverLines = false;
};

// Marks a symbol (or area) without fill in a per-item colour array ($1FFFFFFF).
inline constexpr TColor NoFillColor = clNone;

// The name of a shape as styles and tables write it ("aviation:vor").
QString SymbolName(TCircleSymbol ASymbol);
// The trimmed text compared with the names ignoring ASCII case; False and
// csyCircle when none matches.
bool SymbolFromName(const QString& AText, TCircleSymbol& ASymbol);

// Filters (unless Signed), sorts, ranks and sizes a layer's symbols, and
// warns about a style that draws nothing.
void PrepareCircleLayer(TMapSymbols& ASymbols, TSymbolStyle& AStyle, QStringList& AWarnings);
// Largest value first, equal values in their previous order (NaN values last).
void SortByValue(TMapSymbols& ASymbols);
// Competition ranks by value, largest first (1, 2, 2, 4).
void RankCircles(TMapSymbols& ASymbols);
// Radii in pixels (screen) or kilometres (ground) from the values and the style.
void SizeSymbols(TMapSymbols& ASymbols, TSymbolStyle& AStyle, QStringList& AWarnings);

// The radius of a disc whose area is AValue / ADensity square kilometres;
// 0 for a density that is not above 0 or a value below 0.
double CircleRadiusKm(double AValue, double ADensity);
// A radius between AMinRadius and AMaxRadius whose disc area runs linearly in
// the logarithm of the value; AMaxRadius when AMinValue >= AMaxValue.
double LogScaledRadius(double AValue, double AMinValue, double AMaxValue, double AMinRadius, double AMaxRadius);

// One fill colour per symbol, or empty when every symbol takes the layer's.
QList<TColor> SymbolFillColors(const TMapSymbols& ASymbols, const TSymbolStyle& AStyle, TColor ALayerColor,
                               bool AStyleApplies);
TColor SymbolRampColor(double AValue, const TSymbolStyle& AStyle, double ALow, double AHigh);
// Each of red, green and blue becomes round(a + (b - a) * T), T held within
// 0..1; the top byte of the result is 0.
TColor BlendColors(TColor A, TColor B, double T);
// The colour of a part of a symbol layer; False when the style switches the part off.
bool StyleColorOf(const TStyleColor& AStyleColor, TColor ALayerColor, bool AStyleApplies, TColor& AColor);

// The index of the symbol under the mouse, -1 when none. A symbol's hit radius
// is its own radius (pixels converted with AKmPerPixel) but at least AMinKm;
// on equal distances the earlier symbol wins.
int SymbolAt(const TMapSymbols& ASymbols, double ALat, double ALon, double AMinKm, double AKmPerPixel);
// The same among the symbols of APicked (ascending indexes into ASymbols);
// the index is one of ASymbols.
int SymbolAt(const TMapSymbols& ASymbols, std::span<const int> APicked, double ALat, double ALon, double AMinKm,
             double AKmPerPixel);
// The competition rank of each value, largest first; NaN values get 0.
QList<int> ValueRanks(const QList<double>& AValues);
// "#,##0.##" in the user's regional settings.
QString FormatSymbolValue(double AValue);
// ValueName for use inside a sentence: the first letter lower-cased, unless
// the name is one character or an abbreviation ("GDP").
QString ValueNameInText(const TSymbolStyle& AStyle);

// Figures in symbol units (radius 1), turned by AAngle degrees clockwise.
// The closed outline (first point not repeated); empty for round shapes
// drawn as circles (csyCircle) and for csyNone.
TSymbolPoints SymbolOutline(TCircleSymbol ASymbol, double AAngle);
// The 24 compass ticks of a VOR, outer end then inner end of each; empty for
// other symbols.
TSymbolPoints CompassRoseTicks(TCircleSymbol ASymbol, double AAngle);
// The centre figure of a VOR (hexagon) or VOR-DME (its enclosing rectangle).
TSymbolPoints VorCenterFigure(TCircleSymbol ASymbol, double AAngle);
// The radius of the centre figure: 6 pixels on symbols of 12 pixels and more, else 0.
double VorFigureRadiusPx(double ARadiusPx);
// The radius of the filled centre dot: 2 pixels for an NDB, else 0.
double CenterDotRadiusPx(TCircleSymbol ASymbol);
