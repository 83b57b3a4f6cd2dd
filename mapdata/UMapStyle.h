#pragma once
// The style vocabulary of map-data layers: the "map:" settings in a layer's
// metadata ("map:fill-color" = "#FF8800", "map:label-steps" = "4:1000, 1:0",
// "capitals.label-color" = "#FFFFFF" ...) read into one TMapStyle record.
//
// Reading never fails: a setting that cannot be taken leaves the style as it
// was (its default, or the last good value of that key) and adds one warning
// text, which the caller logs against the layer. Setting names are trimmed and
// lower-cased, words compare ignoring case, numbers are read with a decimal
// point whatever the user's locale.
//
// A key of the form part.setting gives a part of the layer a style of its own:
// a value part (it has a "value" setting) draws the features with given values
// of the value column in their own colours; any other part is an extra set of
// labels (a Names part) with label settings of its own.
#include "foundation/UColor.h"
#include "mapdata/UDataArchive.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

enum TMapColorKind : int
{
    mckDefault, // not given: the layer's own colour applies
    mckNone,    // "none": no colour
    mckColor,   // the given colour
    mckRamp,    // from the value ramp (fills only)
};

enum TMapSymbolSize : int
{
    mssGround, // symbol sizes are distances on the ground
    mssScreen, // sizes in screen pixels
};

enum TMapSymbolScale : int
{
    mscLinear,
    mscLog,
    mscNone
};

// Written in settings as MapLabelPlaceNames gives them, in this order.
enum TMapLabelPlace : int
{
    mlpEast,
    mlpWest,
    mlpNorth,
    mlpSouth,
    mlpNorthEast,
    mlpNorthWest,
    mlpSouthEast,
    mlpSouthWest,
    mlpCenter,
};
inline constexpr int MapLabelPlaceCount = 9;

struct TMapColor
{
    TMapColorKind Kind = mckDefault;
    TColor Color = 0; // only meaningful for mckColor
};

// One step of a label or rank ladder: from zoom factor Zoom on, the features
// with at least Threshold (label steps: the value; rank steps: up to that rank).
struct TMapStep
{
    double Zoom = 0;      // > 0
    double Threshold = 0; // >= 0
};

// A part of its own drawing the features whose value-column cell is one of
// Values in a style of their own.
struct TMapValuePart
{
    QString Name;
    QString Title;
    QStringList Values;
    TMapColor Color;
    double OutlineWidth = -1; // pixels; -1 = not given
    double LineWidth = -1;
    TMapColor LabelColor;
    double ZoomFrom = -25;
    double ZoomTo = 100;
    bool ZoomFromGiven = false;
    bool ZoomToGiven = false;
};

// The style of one layer. The comment after a field names the setting key.
struct TMapStyle
{
    TMapColor LineColor;                // line-color
    double LineWidth = 1.0;             // line-width
    bool LineWidthGiven = false;        // line-width
    QString LineWidthColumn;            // line-width
    double LineGroundWidthKm = 0;       // line-ground-width
    QString LineGroundWidthColumn;      // line-ground-width
    TMapColor FillColor;                // fill-color
    double FillOpacity = 0;             // fill-opacity
    bool FillOpacityGiven = false;      // fill-opacity
    QString FillBy;                     // fill-by
    bool FillClosed = true;             // fill-closed
    TColor RampLowColor = 0xB67B2C;     // ramp-low-color (#2C7BB6)
    TColor RampHighColor = 0x1C19D7;    // ramp-high-color (#D7191C)
    TMapColor RampMidColor{mckNone, 0}; // ramp-mid-color
    double RampLowValue = 0;            // ramp-low-value
    double RampHighValue = 0;           // ramp-high-value
    double RampMidValue = 0;            // ramp-mid-value
    bool RampLowGiven = false;
    bool RampHighGiven = false;
    bool RampMidGiven = false;
    bool Signed = false;                       // values
    TMapColor NegativeFillColor;               // negative-fill-color
    QString Symbol = QStringLiteral("circle"); // symbol
    TMapColor OutlineColor{mckNone, 0};        // outline-color
    double OutlineWidth = 1.0;                 // outline-width
    TMapSymbolSize Size = mssGround;           // size
    TMapSymbolScale Scale = mscLinear;         // scale
    double Density = 3600.0;                   // density
    double MinRadius = 0;                      // min-radius (0 = not given)
    double MaxRadius = 0;                      // max-radius
    QString OverlaySymbol;                     // overlay-symbol
    QString OverlaySymbolColumn;               // overlay-symbol-column
    bool SymbolSizeGiven = false;              // symbol-size
    double SymbolSizeKm = 0;
    double SymbolSizePx = 0;
    QString SymbolSizeColumn;
    double SymbolMinSizePx = 0;                   // symbol-min-size
    bool SymbolsOverLines = false;                // symbols-over-lines
    QString ValueColumn;                          // value-column
    QList<TMapValuePart> ValueParts;              // part.setting keys of value parts
    QString LabelColumn = QStringLiteral("name"); // label-column
    TMapColor LabelColor;                         // label-color
    QList<TMapStep> LabelSteps;                   // label-steps
    bool LabelStepsGiven = false;
    QList<TMapStep> RankSteps; // rank-steps
    bool RankStepsGiven = false;
    double LabelMinRadius = 6.0;         // label-min-radius
    double LabelMinWidth = 60.0;         // label-min-width
    double LabelMinLength = 100.0;       // label-min-length
    TMapLabelPlace LabelPlace = mlpEast; // label-place
    double LabelGap = 4.0;               // label-gap
    QString LabelTitle;                  // label-title
    double LabelZoomFrom = -25;          // label-zoom-from
    double LabelZoomTo = 100;            // label-zoom-to
    bool LabelZoomFromGiven = false;
    bool LabelZoomToGiven = false;
    bool LabelOverlap = false; // label-overlap
    bool LabelLegs = false;    // label-legs
    QStringList LabelParts;    // part.setting keys of label parts
    QString JoinBy;            // join-by
    bool Shown = true;         // shown
    double ZoomFrom = -25;     // zoom-from
    double ZoomTo = 100;       // zoom-to
    bool ZoomFromGiven = false;
    bool ZoomToGiven = false;
    QString ParentLayer; // parent-layer
    bool ParentLayerGiven = false;
    QStringList HoverColumns; // hover-columns
    QString ValueName;        // value-name
    QString ValueUnit;        // value-unit
    QString GroupName;        // group-name
    QString MapColorColumn;   // map-color-column
};

// The 19 symbol names in the order of TCircleSymbol.
const QStringList& MapSymbolNames();
// "east", "west", ..., "center", in the order of TMapLabelPlace.
const QStringList& MapLabelPlaceNames();
// The built-in part names that a part of its own cannot take.
const QStringList& ReservedPartNames();
// The settings of a value part, and of a Names part.
const QStringList& ValuePartSettings();
const QStringList& LabelPartSettings();

TMapStyle DefaultMapStyle();
TMapValuePart DefaultValuePart(const QString& AName);

// The style of one layer from the "map:" settings of its metadata; AColumns
// are the names of the layer table's columns. AWarnings receives one text per
// bad setting, in the order they arose.
TMapStyle MapStyleOfSettings(const TDataMetadata& AMetadata, const QStringList& AColumns,
                             QStringList& AWarnings);
// The style of the Names part APart, built on the layer's style. Reports
// nothing: MapStyleOfSettings has reported every bad setting of the part.
TMapStyle NamesPartStyle(const TMapStyle& ALayerStyle, const TDataMetadata& AMetadata,
                         const QStringList& AColumns, const QString& APart);

// "#RRGGBB" (red in the low byte of the colour), "none", and with AAllowRamp
// "ramp"; words in any case. On failure AColor is kind mckDefault, colour 0.
bool TryParseMapColor(QStringView AText, bool AAllowRamp, TMapColor& AColor);
// A size with its unit: m, km, nm, mi, ft (a distance on the ground, at most
// 20000 km) or px (pixels, at most 1000), e.g. "2.5 nm", "160m", "3 px".
// Exactly one of AKm and APx is non-zero on success; both are 0 on failure.
bool TryParseGroundSize(QStringView AText, double& AKm, double& APx);
// Comma-separated zoom:threshold pairs, sorted by zoom factor, largest first.
// An empty text gives no steps; any bad piece fails the whole text.
bool ParseMapSteps(QStringView AText, QList<TMapStep>& ASteps);
// The text split at every ",", the pieces trimmed, empty pieces dropped.
QStringList SplitCommaList(QStringView AText);
// True when the trimmed text is one of the 19 symbol names ignoring case.
bool IsMapSymbolName(QStringView AText);
// True for "part.setting" keys: APart before the first ".", ASetting after it.
bool SplitPartKey(const QString& AKey, QString& APart, QString& ASetting);
// Not empty, not a reserved part name, only "a" to "z", "0" to "9" and "-".
bool IsOwnPartName(QStringView AText);

// Applies one setting of the layer (AKey = the setting's name within its
// part, AFullKey = the whole lower-cased key for the warning texts). AValue
// comes trimmed.
void ApplyMapSetting(TMapStyle& AStyle, const QString& AKey, const QString& AValue,
                     const QStringList& AColumns, const QString& AFullKey, QStringList& AWarnings);
void ApplyValuePartSetting(TMapValuePart& APart, const QString& AKey, const QString& AValue,
                           const QString& AFullKey, QStringList& AWarnings);
