// What lies under the pointer in a map-data layer set: the feature hit test
// over the parts drawn now (symbols before lines before areas, the top level
// first), the areas the user may fill, the hint and the properties of a
// feature, its rank, the area list and properties windows, and the small
// lookups of a feature's id, name, value and colours.
#include "mapdata/UMapDataLayerSet.h"

#include "foundation/UConfig.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "foundation/UWGS84.h"
#include "mapdata/UBookmarks.h" // GreatCircleKm
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Turns a pointer position into a flat level index plus a feature index, and turns that pair back
// into names, colours, ranks, hints and property lists. The flat list is walked from its last
// index down, so the topmost level answers first. FeatureAt and the short lookups are const and
// use only what is already loaded, while the methods that call ReadFlatLevel may load a level on
// the way. A feature index counts the features left by the level's filter, except in the list
// methods, which count all features of the layer. Windows open only with a list owner and a window
// service at hand.
constexpr double KmPerDegree = 111.195;
constexpr double Pi = 3.14159265358979323846;

// Whether a line box (hundredths of a degree) lies within ATolerance of the
// point, trying the point's longitude also a turn east and west.
bool LineBoxNear(const TMapBox& ABox, double ALat, double ALon, double ATolerance)
{
    // Top is taken as the lower latitude bound and Bottom as the upper one, so both must be in
    // degrees times 100 growing northwards, as FeatureAt passes them.
    if (!(ABox.Top - ATolerance <= ALat && ALat <= ABox.Bottom + ATolerance))
        return false;
    // A box from 17900 to 18100 crosses the date line. A pointer at -17950 misses it as it stands,
    // but a turn east makes it 18050, which is inside.
    for (const double shift : {-36000.0, 0.0, 36000.0})
    {
        const double lon = ALon + shift;
        if (ABox.Left - ATolerance <= lon && lon <= ABox.Right + ATolerance)
            return true;
    }
    return false;
}

QString CountText(int ACount)
{
    return Format(u"%.0n", {double(ACount)});
}

} // namespace

int HoverPixels()
{
    // The 8 serves twice: as the default when the setting is absent and as the answer while there
    // is no configuration object.
    return Config ? Config->ReadInt(QStringLiteral("Global"), QStringLiteral("HoverPixels"), 8) : 8;
}

// Works on a flat plane in kilometres with P at the origin, which holds only near P. With P at 0,0
// and a segment from latitude 1, longitude -1 to latitude 1, longitude 1, ax is -111.195, dx is
// 222.39 and t is 0.5, so the nearest point lies straight north at 111.195 km.
double SegmentDistanceKm(const TLatLon& P, const TLatLon& A, const TLatLon& B)
{
    const double kx = KmPerDegree * std::cos(P.Latitude * Pi / 180);
    // Wrapping the difference keeps a segment across the date line short: from longitude 179 to
    // -179 the raw difference is -358 degrees, the wrapped one 2.
    const double ax = WrapDegrees180(A.Longitude - P.Longitude) * kx;
    const double ay = (A.Latitude - P.Latitude) * KmPerDegree;
    const double dx = WrapDegrees180(B.Longitude - A.Longitude) * kx;
    const double dy = (B.Latitude - A.Latitude) * KmPerDegree;
    const double length2 = dx * dx + dy * dy;
    // A segment of zero length would divide by zero; t stays 0 and the distance is that to A.
    double t = length2 > 0 ? -(ax * dx + ay * dy) / length2 : 0;
    // Without the clamp the distance would be to the endless line through A and B, and a pointer
    // far beyond an end would still hit.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(ax + t * dx, ay + t * dy);
}

// ---------------------------------------------------------------------------
// The hit test

bool TMapDataLayerSet::FeatureAt(double ALat, double ALon, double AMinRadiusKm, double AKmPerPixel, double AZoom,
                                 const TMapDataParts& AKinds, int& AFlat, int& AFeature) const
{
    // Both stay -1 on a miss. The symbol branch also relies on AFlat being -1 to tell whether a
    // value slot has hit.
    AFlat = -1;
    AFeature = -1;
    const int levels = int(FFlat.size());

    // Each kind is searched through all levels before the next kind starts, so a symbol on the
    // lowest level still wins over a line on the top one.
    if (AKinds.Contains(mdpSymbols))
        for (int f = levels - 1; f >= 0; --f)
        {
            TColor outline = 0;
            // Symbols whose fill part is off can still be hit while their outlines are drawn. The
            // outline colour itself is not used here.
            if (!PartDrawn(f, mdpSymbols, AZoom) && !(PartDrawn(f, mdpOutlines, AZoom) && OutlineShown(f, outline)))
                continue;
            const TMapDataLevel& level = FlatLevel(f);
            if (level.ValueSets.isEmpty())
            {
                const int found = SymbolAt(level.Circles, ALat, ALon, AMinRadiusKm, AKmPerPixel);
                if (found >= 0)
                {
                    AFlat = f;
                    // SymbolAt gives a position in Circles, which need not be the feature's
                    // position; the symbol carries its feature index.
                    AFeature = level.Circles[found].Feature;
                    return true;
                }
                continue;
            }
            // With value slots each drawn slot is searched by itself, and the hits are then
            // compared by the distance to the symbol's centre. A hidden slot's symbols must not
            // catch the pointer, so one search over all circles would not do.
            double best = std::numeric_limits<double>::infinity();
            for (int s = 0; s < level.ValueSets.size(); ++s)
            {
                if (!ValueSlotDrawn(f, s, AZoom))
                    continue;
                const QList<int>& picked = level.ValueSets[s].CircleIndexes;
                // The picked indexes only limit the search: the result is used as an index into
                // the level's full Circles array, not into the picked list.
                const int found = SymbolAt(level.Circles, std::span<const int>(picked.constData(), size_t(picked.size())),
                                           ALat, ALon, AMinRadiusKm, AKmPerPixel);
                if (found < 0)
                    continue;
                const TMapSymbol& symbol = level.Circles[found];
                const double distance = GreatCircleKm(ALat, ALon, symbol.Lat, symbol.Lon);
                // The strict comparison keeps the earlier slot when two symbols are equally far
                // away.
                if (distance < best)
                {
                    best = distance;
                    AFlat = f;
                    AFeature = symbol.Feature;
                }
            }
            // A hit on a higher level has already returned, so a value of 0 or more can only come
            // from this level.
            if (AFlat >= 0)
                return true;
        }

    if (AKinds.Contains(mdpLines))
    {
        // On the grid of the line boxes.
        const double lat = RoundHalfEven(ALat * 100);
        const double lon = RoundHalfEven(ALon * 100);
        // The radius in hundredths of a degree, widened for the shrinking of longitude away from
        // the equator. At latitude 60 a radius of 11.1195 km gives 10, divided by 0.5 is 20, plus
        // 1 for the rounding to the grid is 21. The floor of 0.05 keeps the division finite at the
        // poles.
        const double tolerance =
            AMinRadiusKm / KmPerDegree * 100 / std::max(std::cos(ALat * Pi / 180), 0.05) + 1;
        const TLatLon point = MakeLatLon(ALat, ALon);
        for (int f = levels - 1; f >= 0; --f)
        {
            const TMapDataLevel& level = FlatLevel(f);
            if (level.Lines.isEmpty() || !PartDrawn(f, mdpLines, AZoom))
                continue;
            // Starting at the radius makes it the limit: a segment farther away can never become
            // the best one.
            double best = AMinRadiusKm;
            int bestFeature = -1;
            // Counts the paths in the flat point array and is the index into LineBoxes and
            // LineFeatures, so it has to advance at each separator, also after a path that was
            // skipped.
            int path = 0;
            bool testPath = false;
            bool atStart = true;
            for (int k = 0; k < level.Lines.size(); ++k)
            {
                const TLatLon& current = level.Lines[k];
                // A zero point separates paths. In the points a, b, zero, c, d the first two
                // belong to path 0 and the last two to path 1, and no segment joins b to c.
                if (IsZeroLatLon(current))
                {
                    ++path;
                    atStart = true;
                    continue;
                }
                if (atStart)
                {
                    atStart = false;
                    // The decision is made once, at the path's first point, so the costly segment
                    // distances are computed only for paths whose box is near the pointer.
                    testPath = path < level.LineBoxes.size() && LineBoxNear(level.LineBoxes[path], lat, lon, tolerance);
                    // Where features are split into value slots, a path whose slot is switched off
                    // is not drawn and so must not be hit.
                    if (testPath && !level.FeatureValue.isEmpty() && path < level.LineFeatures.size())
                        testPath = ValueSlotDrawn(f, LevelValueSlot(level, level.LineFeatures[path]), AZoom);
                    continue;
                }
                if (!testPath)
                    continue;
                // The point before is of the same path, because a path's first point has gone to
                // the branch above.
                const double distance = SegmentDistanceKm(point, level.Lines[k - 1], current);
                // A segment exactly at the radius counts, and of two equally near segments the
                // later one wins.
                if (distance <= best)
                {
                    best = distance;
                    bestFeature = path < level.LineFeatures.size() ? level.LineFeatures[path] : -1;
                }
            }
            if (bestFeature >= 0)
            {
                AFlat = f;
                AFeature = bestFeature;
                return true;
            }
        }
    }

    if (AKinds.Contains(mdpFills))
        for (int f = levels - 1; f >= 0; --f)
        {
            const TMapDataLevel& level = FlatLevel(f);
            // Only levels with a fills part take part here; a level that merely has outlines is
            // left to the line test.
            if (!level.Parts.Contains(mdpFills) || !level.Areas)
                continue;
            const bool fills = PartDrawn(f, mdpFills, AZoom);
            const bool lines = PartDrawn(f, mdpLines, AZoom);
            if (!fills && !lines)
                continue;
            // The cheap questions come first: AreaLayerOf works out the colours of the whole
            // level, so it is built only once an area is known to lie under the pointer.
            const int k = level.Areas->IndexAt(ALat, ALon);
            if (k < 0)
                continue;
            // An area that is neither outlined nor filled lets the pointer through.
            const TMapAreaLayer layer = AreaLayerOf(f);
            // A drawn outline makes the whole inside of the area count as hit, not just its edge.
            bool hit = lines && layer.Outlined;
            // A colour list with one entry per area decides for area k; any other size means that
            // the single fill colour holds for all areas. AreaLayerOf enters NoFillColor for areas
            // the user has filled, which is why the user's fills are tested separately below.
            if (!hit && fills && layer.Filled)
                hit = layer.FillColors.size() != layer.Areas->Count() || layer.FillColors[k] != NoFillColor;
            if (!hit && fills)
                hit = std::any_of(layer.UserFills.begin(), layer.UserFills.end(),
                                  [k](const TCountryFill& AFill) { return AFill.CountryIndex == k; });
            if (hit)
            {
                AFlat = f;
                AFeature = k;
                return true;
            }
        }
    return false;
}

// Two rounds over the levels: the first takes only those drawn now, the second any fillable level,
// so a visible level is preferred even when a hidden one lies above it. Unlike FeatureAt this may
// read levels, in the second round also those not on display.
bool TMapDataLayerSet::FillableAreaAt(double ALat, double ALon, double AZoom, int& AFlat, int& AFeature)
{
    AFlat = -1;
    AFeature = -1;
    for (int round = 0; round < 2; ++round)
        for (int f = int(FFlat.size()) - 1; f >= 0; --f)
        {
            if (!Fillable(f))
                continue;
            if (round == 0)
            {
                const TLayer* fills = PartLayer(f, mdpFills);
                // The fills layer's own switch is not asked, only its parent's, so areas can be
                // picked for filling while their fills are off. Without a fills layer the file's
                // shown flag decides.
                const bool drawn = fills ? fills->Parent() && fills->Parent()->Drawn(AZoom)
                                         : FShown[FFlat[f].FileIndex];
                if (!drawn)
                    continue;
            }
            if (!ReadFlatLevel(f))
                continue;
            const TMapDataLevel& level = FlatLevel(f);
            if (!level.Areas)
                continue;
            const int k = level.Areas->IndexAt(ALat, ALon);
            if (k >= 0)
            {
                AFlat = f;
                AFeature = k;
                return true;
            }
        }
    return false;
}

// The result tells whether the key belongs to a layer, not whether an area was found: over open
// ground it is true with AFeature at -1. Keys are compared without regard to case and the first
// match decides.
bool TMapDataLayerSet::FeatureOfLayerAt(const QString& AKey, double ALat, double ALon, int& AFeature)
{
    AFeature = -1;
    for (int f = 0; f < FFlat.size(); ++f)
    {
        if (FlatLevel(f).Key.compare(AKey, Qt::CaseInsensitive) != 0)
            continue;
        if (ReadFlatLevel(f) && FlatLevel(f).Areas)
            AFeature = FlatLevel(f).Areas->IndexAt(ALat, ALon);
        return true;
    }
    // The lookup may be repeated with the same key, so each unknown key is logged once and then
    // remembered.
    if (!FWarnedKeys.contains(AKey, Qt::CaseInsensitive))
    {
        FWarnedKeys.append(AKey);
        Log(QStringLiteral("WARNING: No layer has the key ") + AKey +
            QStringLiteral(" (its file is not a layer now): nothing is looked up in it."));
    }
    return false;
}

// ---------------------------------------------------------------------------
// Lookups

QString TMapDataLayerSet::FeatureId(int AFlat, int AFeature) const
{
    if (AFlat < 0 || AFlat >= FFlat.size())
        return QString();
    const TCountries* areas = FlatLevel(AFlat).Areas.get();
    // A level that has not been read has no areas and gives an empty id; nothing is loaded for it.
    return areas && AFeature >= 0 && AFeature < areas->Count() ? areas->Items(AFeature).Id : QString();
}

QString TMapDataLayerSet::FeatureName(int AFlat, int AFeature) const
{
    if (AFlat < 0 || AFlat >= FFlat.size())
        return QString();
    const TCountries* areas = FlatLevel(AFlat).Areas.get();
    if (!areas || AFeature < 0 || AFeature >= areas->Count())
        return QString();
    const QString& name = areas->Items(AFeature).Name;
    // Numbered from one for the reader: the nameless feature at index 4 is called Feature 5.
    return name.isEmpty() ? QStringLiteral("Feature ") + QString::number(AFeature + 1) : name;
}

TColor TMapDataLayerSet::FeatureMapColor(int AFlat, int AFeature) const
{
    const TColor grey = RGBToColor(0x888888);
    if (AFlat < 0 || AFlat >= FFlat.size())
        return grey;
    const TMapDataLevel& level = FlatLevel(AFlat);
    if (!level.Areas || AFeature < 0 || AFeature >= level.Areas->Count())
        return grey;
    return AreaPaletteColor(*level.Areas, AFeature, level.Style.MapColorColumn);
}

QString TMapDataLayerSet::LayerKey(int AFlat) const
{
    return AFlat < 0 || AFlat >= FFlat.size() ? QString() : FlatLevel(AFlat).Key;
}

QString TMapDataLayerSet::FeatureValue(int AFlat, int AFeature, const QString& AColumn) const
{
    if (AFlat < 0 || AFlat >= FFlat.size() || AFeature < 0)
        return QString();
    return FlatLevel(AFlat).Data.Table.ValueOf(AFeature, AColumn);
}

bool TMapDataLayerSet::PartDrawnColor(const QString& APartKey, TColor& AColor) const
{
    AColor = 0;
    // The last dot splits the key, so a level key may contain dots itself: a.b.lines gives level
    // a.b and part lines. A missing dot and an empty level key are both refused by the test below.
    const qsizetype dot = APartKey.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    const QString levelKey = APartKey.left(dot);
    const QString partName = APartKey.mid(dot + 1);
    int flat = -1;
    for (int f = 0; f < FFlat.size() && flat < 0; ++f)
        if (FlatLevel(f).Key.compare(levelKey, Qt::CaseInsensitive) == 0)
            flat = f;
    if (flat < 0)
        return false;
    const TMapDataLevel& level = FlatLevel(flat);
    for (int p = 0; p < MapDataPartCount; ++p)
    {
        const TMapDataPart part = TMapDataPart(p);
        if (MapDataPartText(part).compare(partName, Qt::CaseInsensitive) != 0 || !level.Parts.Contains(part))
            continue;
        AColor = PartColor(flat, part);
        // A colour chosen by the user stands. Otherwise the file's fixed colour replaces it, and
        // where the file has none PartFileColor leaves AColor alone, so the part's default
        // remains.
        if (PartColorIsDefault(flat, part))
            PartFileColor(flat, part, AColor);
        return true;
    }
    return false;
}

// Gives a colour only where the file names one fixed colour for the part; otherwise it returns
// false without touching AColor. AFlat is not checked, so the caller must pass a valid index.
bool TMapDataLayerSet::PartFileColor(int AFlat, TMapDataPart APart, TColor& AColor) const
{
    const TMapDataLevel& level = FlatLevel(AFlat);
    const TSymbolStyle& circles = level.CircleStyle;
    switch (APart)
    {
    case mdpSymbols:
        // Symbols without a fill are seen by their outline, so the outline's colour then speaks
        // for them.
        if (circles.FillColor.Kind == sckColor)
            AColor = circles.FillColor.Color;
        else if (circles.FillColor.Kind == sckNone && circles.OutlineColor.Kind == sckColor)
            AColor = circles.OutlineColor.Color;
        else
            return false;
        return true;
    case mdpOutlines:
        if (circles.OutlineColor.Kind != sckColor)
            return false;
        AColor = circles.OutlineColor.Color;
        return true;
    case mdpLines:
        if (level.Style.LineColor.Kind != mckColor)
            return false;
        AColor = level.Style.LineColor.Color;
        return true;
    case mdpFills:
        if (level.AreaStyle.FillColor.Kind != sckColor)
            return false;
        AColor = level.AreaStyle.FillColor.Color;
        return true;
    case mdpNames:
        if (level.Style.LabelColor.Kind != mckColor)
            return false;
        AColor = level.Style.LabelColor.Color;
        return true;
    }
    return false;
}

void TMapDataLayerSet::ShowFills(const QString& AKey)
{
    for (int f = 0; f < FFlat.size(); ++f)
    {
        if (FlatLevel(f).Key != AKey)
            continue;
        // A layer under a hidden parent would stay unseen, so the whole chain up to the root is
        // switched on. Layers already visible are left alone.
        for (TLayer* layer = PartLayer(f, mdpFills); layer; layer = layer->Parent())
            if (!layer->Visible())
                layer->SetVisible(true);
    }
}

TColor TMapDataLayerSet::LineColor(int AFile, int ALevel) const
{
    const int flat = FlatIndexOf(AFile, ALevel);
    if (flat < 0)
        return RGBToColor(0xFF8C00);
    const TColor color = PartColor(flat, mdpLines);
    const TMapColor& own = FlatLevel(flat).Style.LineColor;
    // The file's line colour applies only while the user has not chosen one.
    return PartColorIsDefault(flat, mdpLines) && own.Kind == mckColor ? own.Color : color;
}

// ---------------------------------------------------------------------------
// Ranks, hints and properties

bool TMapDataLayerSet::FeatureRank(int AFlat, int AFeature, int& ARank, int& ACount) const
{
    ARank = 0;
    ACount = 0;
    if (AFlat < 0 || AFlat >= FFlat.size() || AFeature < 0)
        return false;
    const TMapDataLevel& level = FlatLevel(AFlat);
    // Levels without symbols take their ranks from FeatureRanks and count only ranked features:
    // ranks 2, 0, 1 give a count of 2. Levels with symbols use the rank stored in the feature's
    // circle, provided that the table has a value column and no rank column of its own.
    if (!level.Parts.Contains(mdpSymbols))
    {
        const QList<int> ranks = FeatureRanks(AFlat);
        if (AFeature < ranks.size())
            ARank = ranks[AFeature];
        ACount = int(std::count_if(ranks.begin(), ranks.end(), [](int ARankOf) { return ARankOf > 0; }));
    }
    else if (level.Data.Table.IndexOf(u"value") >= 0 && level.Data.Table.IndexOf(u"rank") < 0 &&
             AFeature < level.FeatureCircle.size() && level.FeatureCircle[AFeature] >= 0 &&
             level.Circles[level.FeatureCircle[AFeature]].Rank > 0)
    {
        ARank = level.Circles[level.FeatureCircle[AFeature]].Rank;
        ACount = int(level.Circles.size());
    }
    // An unranked feature reports 0 of 0, not 0 of the others' count.
    if (ARank <= 0)
        ACount = 0;
    return ARank > 0;
}

QString TMapDataLayerSet::HoverText(int AFlat, int AFeature)
{
    if (!ReadFlatLevel(AFlat) || !FlatLevel(AFlat).Areas)
        return FlatTitle(AFlat);
    const TMapDataLevel& level = FlatLevel(AFlat);
    QStringList lines;
    const int features = level.Data.FeatureCount();
    // Indexes past the last feature stand for joined areas: with 10 features, index 12 is join
    // entry 2, which shows its own value and name in place of a feature's text and rank.
    const int join = AFeature - features;
    if (AFeature >= features && join < level.JoinValues.size())
    {
        lines.append(level.JoinValues[join]);
        if (join < level.JoinNames.size() && !level.JoinNames[join].isEmpty())
            lines.append(level.JoinNames[join]);
    }
    else
    {
        lines.append(AreaHoverText(*level.Areas, AFeature, level.AreaStyle));
        int rank = 0, count = 0;
        if (FeatureRank(AFlat, AFeature, rank, count))
            lines.append(Format(u"Rank %.0n of %.0n", {double(rank), double(count)}));
    }
    lines.append(FlatTitle(AFlat));
    return lines.join(QStringLiteral("\r\n"));
}

TFeatureProperties TMapDataLayerSet::FeatureProperties(int AFlat, int AFeature)
{
    return PropertiesOf(AFlat, AFeature, false);
}

// AListed says which numbering AFeature follows. On a filtered level the list counts all features,
// so areas and data must both come from the unfiltered side; mixing them would show one feature's
// name with another's geometry.
TFeatureProperties TMapDataLayerSet::PropertiesOf(int AFlat, int AFeature, bool AListed)
{
    TFeatureProperties props;
    if (!ReadFlatLevel(AFlat))
        return props;
    const TMapDataLevel& level = FlatLevel(AFlat);
    // A filtered level's list holds every feature of the layer.
    const bool all = AListed && level.Filtered;
    const TCountries* areas = all ? ListedAreas(AFlat) : level.Areas.get();
    const TMapDataLayer& data = all ? level.AllData : level.Data;
    if (!areas || AFeature < 0 || AFeature >= areas->Count() || AFeature >= data.FeatureCount())
        return props;
    const TCountry& area = areas->Items(AFeature);
    // The name is never empty from here on. ShowProperties and ShowPropertiesOf read an empty name
    // as nothing to show, which is what the early returns above give.
    props.Name = area.Name.isEmpty() ? QStringLiteral("Feature ") + QString::number(AFeature + 1) : area.Name;
    const QString chain = AreaParentChain(*areas, AFeature);
    if (!chain.isEmpty())
        props.Lines.append(TFeatureProperty{QStringLiteral("Part of"), chain});
    props.Lines.append(AreaFeatureProperties(*areas, AFeature, level.AreaStyle, !data.HasGeometry));

    int paths = 0, closed = 0, points = 0;
    for (const TMapPath& path : data.Features[std::size_t(AFeature)].Paths)
    {
        ++paths;
        closed += path.Closed ? 1 : 0;
        points += int(path.Points.size());
    }
    props.HasPlace = points > 0;
    props.Lat = area.LabelLat;
    props.Lon = area.LabelLon;
    const QString latDms = LatitudeToDMS(props.Lat, 0);
    const QString lonDms = LongitudeToDMS(props.Lon, 0);
    // Only a single path of a single point is shown as plain coordinates; everything else with
    // points gets its label point and path counts.
    if (paths == 1 && points == 1)
    {
        props.Lines.append(TFeatureProperty{QStringLiteral("Latitude"), Format(u"%.6f   (%s)", {props.Lat, latDms})});
        props.Lines.append(
            TFeatureProperty{QStringLiteral("Longitude"), Format(u"%.6f   (%s)", {props.Lon, lonDms})});
        props.Lines.append(TFeatureProperty{QStringLiteral("Geometry"), QStringLiteral("A point")});
    }
    else if (points == 0)
        props.Lines.append(
            TFeatureProperty{QStringLiteral("Geometry"), QStringLiteral("None (the feature is not on the map)")});
    else
    {
        props.Lines.append(TFeatureProperty{QStringLiteral("Label point"),
                                            Format(u"%.6f, %.6f   (%s, %s)", {props.Lat, props.Lon, latDms, lonDms})});
        props.Lines.append(TFeatureProperty{
            QStringLiteral("Geometry"),
            Format(u"%s paths (%s closed), %s points", {CountText(paths), CountText(closed), CountText(points)})});
    }
    int rank = 0, count = 0;
    // FeatureRank counts by the filtered level, so an index from the full list could fetch the
    // rank of a different feature.
    if (!all && FeatureRank(AFlat, AFeature, rank, count))
        props.Lines.append(TFeatureProperty{QStringLiteral("Rank by ") + ValueNameInText(level.CircleStyle),
                                            Format(u"%.0n of %.0n", {double(rank), double(count)})});
    props.Lines.append(TFeatureProperty{QStringLiteral("Layer"), FlatTitle(AFlat)});
    props.Lines.append(TFeatureProperty{QStringLiteral("File"), FFiles[std::size_t(FFlat[AFlat].FileIndex)].FileName});
    return props;
}

bool TMapDataLayerSet::ShowProperties(int AFlat, int AFeature)
{
    const TFeatureProperties props = FeatureProperties(AFlat, AFeature);
    IMapDataWindows* windows = MapDataWindows();
    if (props.Name.isEmpty() || !FListOwner || !windows)
        return false;
    windows->ShowProperties(FListOwner, props, FCenterMap);
    return true;
}

bool TMapDataLayerSet::ShowPropertiesOf(const QString& AKey, int AFeature)
{
    for (int f = 0; f < FFlat.size(); ++f)
        if (FlatLevel(f).Key == AKey) {
            // The index comes from the area list and is therefore read in the list's numbering.
            const TFeatureProperties props = PropertiesOf(f, AFeature, true);
            IMapDataWindows* windows = MapDataWindows();
            if (props.Name.isEmpty() || !FListOwner || !windows)
                return false;
            windows->ShowProperties(FListOwner, props, FCenterMap);
            return true;
        }
    return false;
}

// The level keeps ownership of the returned areas, and callers only borrow them. Null comes back
// for an index out of range or a level without areas.
const TCountries* TMapDataLayerSet::ListedAreas(int AFlat)
{
    if (AFlat < 0 || AFlat >= FFlat.size())
        return nullptr;
    TMapDataLevel& level = LevelAt(FFlat[AFlat].FileIndex, FFlat[AFlat].Level);
    if (!level.Areas || !level.Filtered)
        return level.Areas.get();
    // The full list of a filtered level is built at the first request and kept for the next ones.
    if (!level.ListAreas) {
        level.ListAreas = std::make_unique<TCountries>();
        level.ListAreas->LoadFromMapData(level.AllData, level.Style.FillClosed, FlatTitle(AFlat));
        if (level.Areas->ParentAreas())
            level.ListAreas->SetParentAreas(level.Areas->ParentAreas());
    }
    return level.ListAreas.get();
}

QList<int> TMapDataLayerSet::ListedRanks(int AFlat) const
{
    // The ranks are those of the features on the map.
    return FlatLevel(AFlat).Filtered ? QList<int>() : FeatureRanks(AFlat);
}

void TMapDataLayerSet::ShowList(int AFlat)
{
    IMapDataWindows* windows = MapDataWindows();
    // The level has to be read before its areas are asked for, so the order of these tests
    // matters.
    if (!FListOwner || !windows || !ReadFlatLevel(AFlat) || !FlatLevel(AFlat).Areas)
        return;
    const TMapDataLevel& level = FlatLevel(AFlat);
    // The key goes along so that Refilter can later address this list and hand it the rebuilt
    // areas.
    windows->ShowAreaList(FListOwner, ListedAreas(AFlat), level.AreaStyle, FlatTitle(AFlat), FCenterMap, level.Key,
                          PropertiesProc, AreaListFillsOf(AFlat), ListedRanks(AFlat));
}
