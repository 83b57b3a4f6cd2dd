// The layers that a map-data layer set hands to the map control: symbol,
// line, area and label layers built from its levels with the user's colours,
// widths, symbol choice and fonts over the files' own styles; and the drawn
// tests that the control asks for each layer and part at every frame.
#include "mapdata/UMapDataLayerSet.h"

#include "mapdata/ULayerFills.h"
#include "mapdata/ULayers.h"

#include <algorithm>

namespace {

// Builds the control's layers from parallel index lists, such as FCircleFlat with FCircleSet:
// entry i names the level and value slot of layer i. The drawn tests take the same i, so each
// builder must append exactly one layer per entry, even an empty one. A negative slot means the
// whole level, slot 0 has no value part of its own, and slot n from 1 up belongs to value part n -
// 1. Colours start from the user's choice or the part's default, and the file's style steps in
// where the user has chosen nothing.
TStyleColor KindColor(bool AOn, TColor AColor)
{
    return AOn ? TStyleColor{sckColor, AColor} : TStyleColor{sckNone, 0};
}

QList<TLabelStep> LabelStepsOf(const QList<TMapStep>& ASteps)
{
    QList<TLabelStep> steps;
    steps.reserve(ASteps.size());
    for (const TMapStep& step : ASteps)
        steps.append(TLabelStep{step.Zoom, step.Threshold});
    return steps;
}

} // namespace

// ---------------------------------------------------------------------------
// Drawn tests

bool TMapDataLayerSet::PartDrawn(int AFlat, TMapDataPart APart, double AZoom) const
{
    // The range test has to come first, since the flat entry gives the file index for FShown. A
    // file that is not shown hides all its parts, whatever their own switches say.
    if (AFlat < 0 || AFlat >= FFlat.size() || !FShown[FFlat[AFlat].FileIndex])
        return false;
    const TLayer* layer = FParts[std::size_t(AFlat)][std::size_t(APart)];
    // A part the level does not have is a null layer and counts as not drawn.
    return layer && layer->Drawn(AZoom);
}

bool TMapDataLayerSet::LabelPartDrawn(int AFlat, int ALabelPart, double AZoom) const
{
    if (AFlat < 0 || AFlat >= FFlat.size() || !FShown[FFlat[AFlat].FileIndex])
        return false;
    const TLayer* layer = LabelPartLayer(AFlat, ALabelPart);
    return layer && layer->Drawn(AZoom);
}

bool TMapDataLayerSet::ValuePartDrawn(int AFlat, int AValuePart, double AZoom) const
{
    if (AFlat < 0 || AFlat >= FFlat.size() || !FShown[FFlat[AFlat].FileIndex])
        return false;
    const TLayer* layer = ValuePartLayer(AFlat, AValuePart);
    return layer && layer->Drawn(AZoom);
}

bool TMapDataLayerSet::ValueSlotDrawn(int AFlat, int ASlot, double AZoom) const
{
    // Slots of 0 and below have no switch of their own and are drawn with their part; slot 3 asks
    // value part 2.
    return ASlot <= 0 || ValuePartDrawn(AFlat, ASlot - 1, AZoom);
}

bool TMapDataLayerSet::CirclePartDrawn(int AIndex, TCirclePart APart, double AZoom) const
{
    if (AIndex < 0 || AIndex >= FCircleFlat.size())
        return false;
    const TMapDataPart part = APart == cpCircles ? mdpSymbols : APart == cpOutlines ? mdpOutlines : mdpNames;
    const int flat = FCircleFlat[AIndex];
    // Both switches must be on: the level's part and the value part of the slot.
    return PartDrawn(flat, part, AZoom) && ValueSlotDrawn(flat, FCircleSet[AIndex], AZoom);
}

bool TMapDataLayerSet::LineDrawn(int AIndex, double AZoom) const
{
    if (AIndex < 0 || AIndex >= FLineFlat.size())
        return false;
    const int flat = FLineFlat[AIndex];
    return PartDrawn(flat, mdpLines, AZoom) && ValueSlotDrawn(flat, FLineSet[AIndex], AZoom);
}

bool TMapDataLayerSet::AreaPartDrawn(int AIndex, TAreaPart APart, double AZoom) const
{
    if (AIndex < 0 || AIndex >= FAreaFlat.size())
        return false;
    // An area's edges are lines of the level: they follow its lines part.
    const TMapDataPart part = APart == apFills ? mdpFills : APart == apOutlines ? mdpLines : mdpNames;
    return PartDrawn(FAreaFlat[AIndex], part, AZoom);
}

bool TMapDataLayerSet::LabelLayerDrawn(int AIndex, double AZoom) const
{
    if (AIndex < 0 || AIndex >= FLabelFlat.size())
        return false;
    const int flat = FLabelFlat[AIndex];
    const int part = FLabelPart[AIndex];
    // A negative label part stands for the level's own names, any other for one of its extra label
    // parts.
    const bool drawn = part < 0 ? PartDrawn(flat, mdpNames, AZoom) : LabelPartDrawn(flat, part, AZoom);
    return drawn && ValueSlotDrawn(flat, FLabelSet[AIndex], AZoom);
}

// ---------------------------------------------------------------------------
// Builders

QList<TMapCircleLayer> TMapDataLayerSet::MapCircleLayers() const
{
    QList<TMapCircleLayer> result;
    result.reserve(FCircleFlat.size());
    for (int i = 0; i < FCircleFlat.size(); ++i)
    {
        const int flat = FCircleFlat[i];
        const int slot = FCircleSet[i];
        const TMapDataLevel& level = FlatLevel(flat);
        TMapCircleLayer layer;
        const bool inSlots = slot >= 0 && slot < level.ValueSets.size();
        // A value slot draws its symbols from the level's array; one without
        // symbols hands in none.
        if (slot < 0)
            layer.Symbols = level.Circles;
        else if (inSlots && !level.ValueSets[slot].CircleIndexes.isEmpty())
        {
            layer.Symbols = level.Circles;
            // The picked indexes point into the full symbol array handed over above, so the fill
            // colours computed for all circles below still fit.
            layer.Picked = level.ValueSets[slot].CircleIndexes;
        }

        const TColor symbolColor = PartColor(flat, mdpSymbols);
        const bool symbolDefault = PartColorIsDefault(flat, mdpSymbols);
        TSymbolStyle style = level.CircleStyle;
        TColor fill = 0;
        // The call answers whether there is a fill at all and puts its colour into the last
        // argument; KindColor turns both into a fixed colour or none for the control.
        const bool filled = StyleColorOf(level.CircleStyle.FillColor, symbolColor, symbolDefault, fill);
        style.FillColor = KindColor(filled, fill);
        TColor outline = 0;
        const bool outlined = OutlineShown(flat, outline);
        style.OutlineColor = KindColor(outlined, outline);
        style.OutlineWidth = OutlineWidthOf(flat);
        bool valueFill = false;
        if (slot >= 1)
        {
            TColor own = 0;
            // A value part's colour goes to the fill, or to the outline when the symbols have no
            // fill. It never switches on a fill or an outline that the style leaves out.
            if (ValuePartColor(flat, slot - 1, own))
            {
                if (style.FillColor.Kind != sckNone)
                {
                    style.FillColor.Color = own;
                    valueFill = true;
                }
                else if (style.OutlineColor.Kind != sckNone)
                    style.OutlineColor.Color = own;
            }
            const double width = level.Style.ValueParts[slot - 1].OutlineWidth;
            // A negative width means that none is given. The user's outline width comes first,
            // then the value part's, then the level's.
            if (width >= 0 && OutlineWidthOption(level.Key) < 0)
                style.OutlineWidth = width;
        }
        layer.Style = style;
        layer.FillColor = style.FillColor.Color;
        layer.OutlineColor = style.OutlineColor.Color;
        // Colours per symbol would hide the value part's single colour, so they are left out when
        // that colour fills the symbols.
        if (!valueFill)
        {
            const QList<TColor> colors =
                SymbolFillColors(level.Circles, level.CircleStyle, symbolColor, symbolDefault);
            if (slot < 0 || inSlots)
                layer.FillColors = colors;
        }
        // Zero is handed over when the file gives no opacity. A given opacity of 0 is raised to
        // 0.001 to stay distinct from that.
        layer.FillOpacity = level.Style.FillOpacityGiven ? float(std::max(level.Style.FillOpacity, 0.001)) : 0.0f;
        if (const TLayer* symbols = PartLayer(flat, mdpSymbols))
            layer.SymbolChoice = symbols->ChoiceIndex();
        // The overlays belong to the level as a whole, so only the first slot carries them;
        // otherwise each slot would hand them in again.
        if (slot <= 0)
            layer.Overlays = level.Overlays;
        layer.OverLines = level.Style.SymbolsOverLines;
        result.append(std::move(layer));
    }
    return result;
}

QList<TMapLineLayer> TMapDataLayerSet::MapLineLayers() const
{
    QList<TMapLineLayer> result;
    result.reserve(FLineFlat.size());
    for (int i = 0; i < FLineFlat.size(); ++i)
    {
        const int flat = FLineFlat[i];
        const int slot = FLineSet[i];
        const TMapDataLevel& level = FlatLevel(flat);
        TMapLineLayer layer;
        // A slot outside the value sets matches neither branch and leaves the layer without
        // points.
        if (slot < 0)
        {
            layer.Points = level.Lines;
            layer.Widths = level.LineWidths;
            layer.GroundWidths = level.LineGroundWidths;
        }
        else if (slot < level.ValueSets.size())
        {
            const TMapDataValueSet& set = level.ValueSets[slot];
            layer.Points = set.Lines;
            layer.Widths = set.LineWidths;
            layer.GroundWidths = set.LineGroundWidths;
        }
        layer.Color = PartColor(flat, mdpLines);
        if (PartColorIsDefault(flat, mdpLines))
        {
            // The file's wish for no lines holds only until the user picks a colour. The points
            // are cleared but the layer is still appended, which keeps the positions in step with
            // FLineFlat.
            if (level.Style.LineColor.Kind == mckNone)
                layer.Points.clear();
            else if (level.Style.LineColor.Kind == mckColor)
                layer.Color = level.Style.LineColor.Color;
        }
        layer.Width = float(level.Style.LineWidth);
        if (slot >= 1)
        {
            TColor own = 0;
            // Set after the level's colour, so the value part's colour wins over it.
            if (ValuePartColor(flat, slot - 1, own))
                layer.Color = own;
            const double width = level.Style.ValueParts[slot - 1].LineWidth;
            // The value part's width applies to all its lines, so the widths per path have to go
            // or they would still differ.
            if (width >= 0)
            {
                layer.Width = float(width);
                layer.Widths.clear();
            }
        }
        // With neither a common width nor widths per path there is nothing to draw.
        if (layer.Width <= 0 && layer.Widths.isEmpty())
            layer.Points.clear();
        layer.Credit = level.Data.Metadata.Credit();
        result.append(std::move(layer));
    }
    return result;
}

TMapAreaLayer TMapDataLayerSet::AreaLayerOf(int AFlat) const
{
    TMapAreaLayer layer;
    // Callers get a layer with null Areas for a bad index, and below also for a level without
    // areas.
    if (AFlat < 0 || AFlat >= FFlat.size())
        return layer;
    const TMapDataLevel& level = FlatLevel(AFlat);
    layer.Areas = level.Areas.get();
    if (!layer.Areas)
        return layer;
    layer.Serial = level.Serial;

    const TColor fillColor = PartColor(AFlat, mdpFills);
    const bool fillDefault = PartColorIsDefault(AFlat, mdpFills);
    layer.FillColor = fillColor;
    layer.Filled = true;
    // The file can switch the fill off only while the user has chosen no colour; a chosen colour
    // always fills.
    if (fillDefault)
    {
        if (level.AreaStyle.FillColor.Kind == sckNone)
            layer.Filled = false;
        else if (level.AreaStyle.FillColor.Kind == sckColor)
            layer.FillColor = level.AreaStyle.FillColor.Color;
    }
    layer.FillColors = AreaFillColors(layer.Areas, level.AreaStyle, layer.FillColor, fillDefault);
    // Colours per area bring the fill back even where the style has no common fill colour.
    if (!layer.FillColors.isEmpty())
        layer.Filled = true;

    const TColor lineColor = PartColor(AFlat, mdpLines);
    // An outline needs both a colour and a width above zero. The call also writes
    // layer.OutlineColor.
    layer.Outlined = StyleColorOf(level.AreaStyle.OutlineColor, lineColor,
                                  PartColorIsDefault(AFlat, mdpLines), layer.OutlineColor) &&
                     level.AreaStyle.OutlineWidth > 0;
    layer.OutlineWidth = float(level.AreaStyle.OutlineWidth);

    // The user's opacity comes first, then the file's; with neither, the layer keeps its initial
    // value. The floor of 0.001 keeps a chosen 0 from becoming an exact zero.
    const double opacity = FillOpacityOption(level.Key);
    if (opacity >= 0)
        layer.FillOpacity = float(std::max(opacity, 0.001));
    else if (level.Style.FillOpacityGiven)
        layer.FillOpacity = float(std::max(level.Style.FillOpacity, 0.001));

    if (TCountryFillStore* store = FillStore(AFlat))
        layer.UserFills = store->Fills(*layer.Areas);
    // The user's fills take their areas: the layer's own fill leaves them.
    if (layer.Filled && !layer.UserFills.isEmpty())
    {
        const int count = layer.Areas->Count();
        // A single colour is spread over all areas so that some can be taken out. With three areas
        // and a user fill on index 1 the list becomes colour, NoFillColor, colour. FeatureAt
        // relies on this full length when it looks up one area.
        if (layer.FillColors.size() != count)
            layer.FillColors = QList<TColor>(count, layer.FillColor);
        for (const TCountryFill& fill : layer.UserFills)
            if (fill.CountryIndex >= 0 && fill.CountryIndex < count)
                layer.FillColors[fill.CountryIndex] = NoFillColor;
    }
    return layer;
}

QList<TMapAreaLayer> TMapDataLayerSet::MapAreaLayers() const
{
    QList<TMapAreaLayer> result;
    result.reserve(FAreaFlat.size());
    for (const int flat : FAreaFlat)
        result.append(AreaLayerOf(flat));
    return result;
}

QList<TMapLabelLayer> TMapDataLayerSet::MapLabelLayers() const
{
    QList<TMapLabelLayer> result;
    result.reserve(FLabelFlat.size());
    // The first handed-out layer of a flat level whose slot fits the label's.
    const auto matching = [](const QList<int>& AFlats, const QList<int>& ASlots, int AFlat, int ASlot) {
        // A negative slot on either side fits any slot. For a label in slot 2 and circle entries
        // of the same level with slots 0, 1 and 2, the third entry is returned; -1 means that no
        // layer fits.
        for (int i = 0; i < AFlats.size(); ++i)
            if (AFlats[i] == AFlat && (ASlot < 0 || ASlots[i] < 0 || ASlots[i] == ASlot))
                return i;
        return -1;
    };
    for (int i = 0; i < FLabelFlat.size(); ++i)
    {
        const int flat = FLabelFlat[i];
        const int part = FLabelPart[i];
        const int slot = FLabelSet[i];
        const TMapDataLevel& level = FlatLevel(flat);
        const bool inSlots = slot >= 0 && slot < level.ValueSets.size();
        TMapLabelLayer layer;
        // A value slot picks its labels from the level's array (or the
        // part's); one without labels hands in none.
        const bool inPart = part < 0 || part < level.LabelParts.size();
        // Null for a label part that does not exist; the layer then stays without labels but keeps
        // its place in the result.
        const QList<TMapLabel>* labels =
            part < 0 ? &level.Labels : inPart ? &level.LabelParts[part].Labels : nullptr;
        if (labels && slot < 0)
            layer.Labels = *labels;
        else if (labels && inSlots)
        {
            const TMapDataValueSet& set = level.ValueSets[slot];
            // Label parts have their own picked lists in the value set; a part without one picks
            // nothing.
            const QList<int> picked =
                part < 0 ? set.LabelIndexes : part < set.PartLabelIndexes.size() ? set.PartLabelIndexes[part] : QList<int>();
            if (!picked.isEmpty())
            {
                layer.Labels = *labels;
                layer.Picked = picked;
            }
        }
        layer.Circles = level.Circles;
        layer.Lines = level.Lines;
        layer.Areas = level.Areas.get();
        // These three are positions in the results of the other builders, valid because those
        // append one layer per entry in the same order.
        layer.CircleLayer = matching(FCircleFlat, FCircleSet, flat, slot);
        layer.LineLayer = matching(FLineFlat, FLineSet, flat, slot);
        layer.AreaLayer = int(FAreaFlat.indexOf(flat));
        layer.Group = flat;

        // A label part brings its whole style along: steps, minimum sizes, place and gap below
        // come from it, not from the level.
        const TMapStyle& labelStyle =
            part >= 0 && part < level.LabelParts.size() ? level.LabelParts[part].Style : level.Style;
        TColor color = part < 0 ? PartColor(flat, mdpNames) : LabelPartColor(flat, part);
        // Both file colours apply only while the user has chosen none. The value part's label
        // colour is set last and so wins over the style's.
        if (part < 0 ? PartColorIsDefault(flat, mdpNames) : LabelPartColorIsDefault(flat, part))
        {
            if (labelStyle.LabelColor.Kind == mckColor)
                color = labelStyle.LabelColor.Color;
            if (slot >= 1 && level.Style.ValueParts[slot - 1].LabelColor.Kind == mckColor)
                color = level.Style.ValueParts[slot - 1].LabelColor.Color;
        }
        layer.Color = color;
        const TLayer* fontLayer = part < 0 ? PartLayer(flat, mdpNames) : LabelPartLayer(flat, part);
        layer.Font = fontLayer ? fontLayer->MainFont() : DefaultMapFont;
        layer.LabelSteps = LabelStepsOf(labelStyle.LabelSteps);
        layer.RankSteps = LabelStepsOf(labelStyle.RankSteps);
        layer.MinRadius = labelStyle.LabelMinRadius;
        layer.MinWidth = labelStyle.LabelMinWidth;
        layer.MinLength = labelStyle.LabelMinLength;
        // A plain cast, so both types must number their places alike.
        layer.Place = TLabelPlace(labelStyle.LabelPlace);
        layer.Gap = labelStyle.LabelGap;
        layer.Overlap = labelStyle.LabelOverlap;
        layer.Legs = labelStyle.LabelLegs;
        result.append(std::move(layer));
    }
    return result;
}

// Gives the positions of one level's layers in the lists that the builders return. A level split
// into value slots can have several circle and line layers but gets one area layer at most; a
// level not in the flat list gives empty lists and -1.
void TMapDataLayerSet::LevelIndexes(int AFile, int ALevel, QList<int>& ACircles, QList<int>& ALines,
                                    int& AArea) const
{
    ACircles.clear();
    ALines.clear();
    AArea = -1;
    const int flat = FlatIndexOf(AFile, ALevel);
    if (flat < 0)
        return;
    for (int i = 0; i < FCircleFlat.size(); ++i)
        if (FCircleFlat[i] == flat)
            ACircles.append(i);
    for (int i = 0; i < FLineFlat.size(); ++i)
        if (FLineFlat[i] == flat)
            ALines.append(i);
    AArea = int(FAreaFlat.indexOf(flat));
}
