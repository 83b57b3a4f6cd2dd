#pragma once
// The style of an area layer and the texts of its areas: the fill colour of
// every area (a colour column, a fill-by column with a fixed palette, or a
// value ramp), the columns shown for an area with their captions, numeric
// columns, cell texts, the hover text with the chain of parent areas, digit
// grouping, and the caption/value lines of the feature properties window.
//
// Every routine is a pure function of its arguments and never raises: missing
// columns, empty cells and unreadable numbers only leave texts empty and
// colours at their fallbacks; out-of-range indexes give empty results.
#include "foundation/UColor.h"
#include "mapdata/UCountries.h"
#include "mapdata/UMapSymbols.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

// The style of a layer's areas, derived from the layer's TMapStyle.
struct TAreaStyle
{
    TStyleColor FillColor;
    TStyleColor OutlineColor;
    double OutlineWidth = 1.0;
    double NameMinWidth = 60.0;
    QString FillBy;
    QStringList HoverColumns;
    QString ValueName;
    QString ValueUnit;
    QString GroupName;
    TColor RampLowColor = 0xB67B2C;
    TColor RampHighColor = 0x1C19D7;
    TStyleColor RampMidColor{sckNone, 0};
    double RampLowValue = 0;
    double RampHighValue = 0;
    double RampMidValue = 0;
    bool RampLowGiven = false;
    bool RampHighGiven = false;
    bool RampMidGiven = false;
    double ZoomFrom = -25;
    double ZoomTo = 100;
    bool ZoomFromGiven = false;
    bool ZoomToGiven = false;
    QString ParentLayer;
};

// One line of the feature properties window.
struct TFeatureProperty
{
    QString Caption;
    QString Value;
};

// What the feature properties window shows of one feature.
struct TFeatureProperties
{
    QString Name;
    QList<TFeatureProperty> Lines;
    bool HasPlace = false; // Lat and Lon hold a place to centre the map on
    double Lat = 0;
    double Lon = 0;
};

// The colours given in order to the distinct values of a fill-by column (the
// twelve-class qualitative scheme Set3).
extern const std::array<TColor, 12> FillByPalette;

// "#RRGGBB", "none", and with AAllowRamp "ramp" (words in any case), as style
// colours. AColor's colour starts at 0; on failure its kind is kept.
bool TryParseStyleColor(QStringView AText, bool AAllowRamp, TStyleColor& AColor);
// Each channel mixed from AFrom to ATo at AFraction (held within 0..1),
// rounded half to even; the top byte of the result is 0.
TColor MixColors(TColor AFrom, TColor ATo, double AFraction);
// The ramp colour of AValue between the areas' least and greatest values (or
// the ends the style gives), through the style's middle colour when it has one.
TColor RampColor(double AValue, const TAreaStyle& AStyle, double ALeast, double AGreatest);
// One colour per area (clNone for no fill), or an empty list when every area
// takes ALayerColor. AFilled false, no areas or a single colour give empty.
QList<TColor> AreaFillColors(const TCountries* AAreas, const TAreaStyle& AStyle, TColor ALayerColor,
                             bool AFilled);

// The indexes of the columns shown for an area, in order.
QList<int> AreaHoverColumns(const TCountries& AAreas, const TAreaStyle& AStyle);
QString AreaColumnCaption(const TCountries& AAreas, int AColumn, const TAreaStyle& AStyle);
// A number as people write it in a table: "0", "0.5", "-12.25", not "007";
// read in the invariant format.
bool IsPlainNumber(QStringView AText, double& ANumber);
// One flag per column: not "id", some cell filled, every filled cell a plain number.
QList<bool> NumericAreaColumns(const TCountries& AAreas);
QString AreaCellText(const TCountries& AAreas, int AArea, int AColumn, const TAreaStyle& AStyle,
                     bool ANumeric);
// The area's name, its parent chain, then one "Caption: text" line (CR LF
// before each) per shown column that has a text.
QString AreaHoverText(const TCountries& AAreas, int AArea, const TAreaStyle& AStyle);
// The names of the parent areas, nearest first, joined by ", " (at most 8).
QString AreaParentChain(const TCountries& AAreas, int AArea);
// A plain number with the user's thousands and decimal separators
// ("-1234567.125" -> "-1,234,567.125"); any other text unchanged.
QString GroupDigits(const QString& AText);
QList<TFeatureProperty> AreaFeatureProperties(const TCountries& AAreas, int AArea, const TAreaStyle& AStyle,
                                              bool AOmitPlaceColumns);
