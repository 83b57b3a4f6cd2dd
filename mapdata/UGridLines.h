#pragma once
// The configurable graticule of the globe.
//
// The grid is any number of sets of lines (parallels or meridians every so
// many degrees, each in a style and at zoom levels of its own) and four
// special lines: the equator, the tropics, the polar circles and the cardinal
// meridians (the prime and the 180th meridian). TGridLines keeps these parts,
// registers each as a layer so that the user switches, zooms and pins it like
// any other layer, keeps the sets and the parts' own styles in the
// configuration section "GridLines", and hands the map control the flat array
// of TMapGridLines to draw (MapLines) with a drawn test per element (Drawn).
//
// The main window creates one TGridLines after building the grid layer
// "base.grid" and its part "base.grid.special", connects OnChange to a handler
// that hands MapLines to the map control, and calls that handler once itself:
// OnChange is not told while the object is created.
//
// "GridLines" options:
//   "Sets"   absent or empty: the six default sets; "none": no sets; else items
//            "ID KIND SPACING ZOOMFROM ZOOMTO" separated by "; " (KIND
//            "parallels" or "meridians", zooms "min", "max" or a level).
//   <key>    a part's own style: blank-separated words "color=RRGGBBTT",
//            "pole-color=RRGGBBTT", "width=N" and "line=solid|dotted|dashed|dash-dot".
// Default styles come from the grid options of "Global" (GridLineWidth,
// GridStipple and the GridColor... colours).
//
// Main thread only.
#include "mapdata/UMapLayerRecords.h"

#include "foundation/UColor.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TLayer;
class TLayerRegistry;
class TGridLines;

// The order equals that of TMapGridKind; MapLines passes the ordinal through.
enum TGridLineKind : quint8
{
    gkParallels,
    gkMeridians,
    gkEquator,
    gkTropics,
    gkPolarCircles,
    gkCardinalMeridians,
};

enum TGridLineDash : quint8
{
    gdSolid,
    gdDotted,
    gdDashed,
    gdDashDot,
};

struct TGridLineStyle
{
    TColor EquatorColor = 0; // at the equator, or the only colour of a one-colour line
    TColor PoleColor = 0;    // toward the poles
    int Width = 1;           // pixels, 1 to 10
    TGridLineDash Dash = gdSolid;
    bool operator==(const TGridLineStyle&) const = default;
};

enum TGridStylePart : quint8
{
    gspEquatorColor,
    gspPoleColor,
    gspWidth,
    gspDash,
};

// Which values of a style are a part's own.
class TGridStyleParts
{
public:
    TGridStyleParts() = default;
    bool Contains(TGridStylePart APart) const { return (FBits & Bit(APart)) != 0; }
    void Include(TGridStylePart APart) { FBits |= Bit(APart); }
    void Exclude(TGridStylePart APart) { FBits &= quint8(~Bit(APart)); }
    bool Empty() const { return FBits == 0; }
    bool operator==(const TGridStyleParts&) const = default;

private:
    static quint8 Bit(TGridStylePart APart) { return quint8(1u << APart); }
    quint8 FBits = 0;
};

extern const char* const GridKindWords[2];    // "parallels", "meridians"
extern const char* const GridKindCaptions[2]; // "Parallels", "Meridians"
extern const char* const GridDashWords[4];    // "solid", "dotted", "dashed", "dash-dot"
extern const quint16 GridDashStipples[4];     // line stipple patterns by dash
// By kind from gkEquator.
extern const char* const GridSpecialCaptions[4];
extern const char* const GridSpecialHints[4];
extern const char* const GridSpecialSuffixes[4]; // ".equator", ".tropics", ".polar", ".cardinal"

// The spacing with up to 4 decimals, a decimal point, no trailing zeros.
QString GridSpacingText(double ADegrees);
// "min" at or below -25, "max" at or above 100, else up to 6 decimals, no trailing zeros.
QString GridZoomText(double ALevel);
// "Solid", "Dotted", "Dashed", "Dash-dot".
QString GridDashCaption(TGridLineDash ADash);
// Exactly eight hexadecimal digits (either case), as a colour.
bool TryGridColorText(const QString& AText, TColor& AColor);

// One set or one special line.
class TGridPart
{
public:
    TGridPart(TGridLines* AOwner, TGridLineKind AKind, int AId, double ASpacing, double AZoomFrom, double AZoomTo);
    ~TGridPart();
    TGridPart(const TGridPart&) = delete;
    TGridPart& operator=(const TGridPart&) = delete;

    TGridLines* Owner() const { return FOwner; }
    TGridLineKind Kind() const { return FKind; }
    // The set's number (1 and up); 0 for a special line.
    int Id() const { return FId; }
    // Degrees between the lines of a set; 0 for a special line.
    double Spacing() const { return FSpacing; }
    double ZoomFrom() const { return FZoomFrom; }
    double ZoomTo() const { return FZoomTo; }
    TLayer* Layer() const { return FLayer; }
    // "base.grid.set<id>" for a set; the special-lines layer's key + suffix.
    QString Key() const;
    bool IsSet() const { return FKind == gkParallels || FKind == gkMeridians; }
    // The equator, the tropics and the polar circles have one colour.
    bool OneColor() const { return FKind == gkEquator || FKind == gkTropics || FKind == gkPolarCircles; }
    const TGridLineStyle& Own() const { return FOwn; }
    const TGridStyleParts& OwnParts() const { return FOwnParts; }

    // Whether APointer is a part alive now (a layer's model may be anything).
    static bool IsLivePart(const void* APointer);

private:
    friend class TGridLines;

    TGridLines* FOwner;
    TGridLineKind FKind;
    int FId;
    double FSpacing;
    double FZoomFrom;
    double FZoomTo;
    TLayer* FLayer = nullptr;
    TGridLineStyle FOwn;
    TGridStyleParts FOwnParts;
};

class TGridLines
{
public:
    // AGrid gets the set layers, inserted before ABefore (a part of AGrid);
    // ASpecial gets the four special lines. Carries older grid settings over,
    // loads the sets, creates the special lines and registers the set layers.
    TGridLines(TLayerRegistry& ARegistry, TLayer* AGrid, TLayer* ASpecial, TLayer* ABefore);
    // Frees the parts; the layers stay with the registry.
    virtual ~TGridLines();
    TGridLines(const TGridLines&) = delete;
    TGridLines& operator=(const TGridLines&) = delete;

    TLayer* Grid() const { return FGrid; }
    const std::function<void()>& OnChange() const { return FOnChange; }
    void SetOnChange(std::function<void()> AValue) { FOnChange = std::move(AValue); }

    // The sets in the user's order, the special lines, and the drawing order
    // (the sets, then the special lines).
    int SetCount() const { return int(FSets.size()); }
    TGridPart* Sets(int AIndex) const { return FSets.at(size_t(AIndex)).get(); }
    TGridPart* Specials(TGridLineKind AKind) const { return FSpecials.at(size_t(AKind - gkEquator)).get(); }
    const std::vector<TGridPart*>& Order() const { return FOrder; }

    // One element per part of the drawing order.
    std::vector<TMapGridLines> MapLines() const;
    // Whether the part at AIndex of the drawing order is drawn at ALevel.
    bool Drawn(int AIndex, double ALevel) const;
    // The part a layer stands for, or null.
    static TGridPart* PartOf(const TLayer* ALayer);

    TGridLineStyle Style(const TGridPart* APart) const;
    TGridLineStyle DefaultStyle(const TGridPart* APart) const;
    bool StyleIsDefault(const TGridPart* APart) const { return APart->FOwnParts.Empty(); }
    // The values that differ from the default become the part's own; written at once.
    void SetStyle(TGridPart* APart, const TGridLineStyle& AStyle);
    void ResetStyle(TGridPart* APart);

    // The operations below change the list of sets: the layers of the sets are
    // registered anew and keep their settings by key. Given a part that is no
    // set, they do nothing.
    void SetDefinition(TGridPart* APart, TGridLineKind AKind, double ASpacing);
    // A new set at the end, or a copy of ALike (kind, spacing, own style)
    // right after it; returns its key.
    QString AddSet(const TGridPart* ALike = nullptr);
    void DeleteSet(TGridPart* APart);
    // The six default sets again; "Sets" is emptied. Pins stay.
    void RestoreDefaults();
    bool SetsAreDefault() const;

    // Changes whenever MapLines would give something else.
    QString Signature() const;

    // The keys of the older fixed sets, moved to the sets that replaced them.
    void MigrateOldGridKeys();

private:
    friend class TGridPart;

    void MakeDefaultSets();
    void LoadSets();
    void SaveSets(bool ADefault);
    void CreateSpecials();
    void RegisterSets();
    void Rebuild(const std::function<void()>& AChange, bool ADefault = false);
    void ReadGridPartStyle(TGridPart* APart);
    void WriteGridPartStyle(const TGridPart* APart);
    void DropPartSettings(const QString& AKey);
    int NextSetId() const;
    int IndexOfSet(const TGridPart* APart) const;
    void Changed();

    TLayerRegistry& FRegistry;
    TLayer* FGrid;
    TLayer* FSpecial;
    TLayer* FBefore;
    std::vector<std::unique_ptr<TGridPart>> FSets;
    std::vector<std::unique_ptr<TGridPart>> FSpecials;
    std::vector<TGridPart*> FOrder;
    std::function<void()> FOnChange;
};
