/*
 * Turns the paths, table and style of one map data level into the flat arrays that are drawn and
 * listed: symbols, lines, areas, labels and their split by value. BuildMapDataLevel runs the whole
 * build in a fixed order, because later steps store indexes into arrays that earlier steps fill
 * and sort: geometry first, then styles and widths, symbols, areas, labels, and the value sets
 * last. Features are numbered by their place in the data, and lines joined from single points take
 * numbers from the feature count upward. Lines lie end to end in one array, closed by a (0, 0)
 * vertex that both the writer and the splitter rely on.
 */
#include "mapdata/UMapDataLevels.h"

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "mapdata/UMapDataText.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <span>

namespace {

// Stands for "no number" in this file. It equals nothing, itself included, so it is found with
// std::isfinite or by a range test that it fails.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One number for the whole program, never reset: the map control rebuilds an
// area layer's lists when the serial it was built with differs.
std::atomic<int> LevelSerialCounter{0};

// The label text of a feature's cells; a single cell is the table's own
// string, shared rather than copied (most labels have one).
QString JoinedCells(const QStringList& ACells, QChar ASeparator)
{
    return ACells.size() == 1 ? ACells.first() : ACells.join(ASeparator);
}

// The trimmed text read as an invariant number; NaN when it is none.
double NumberOfText(QStringView AText)
{
    double value = 0;
    return TryStrToFloatInv(MapTrimView(AText), value) ? value : NaN;
}

// Each distinct cell text of one column use is read once within a build.
class TCellReadings
{
public:
    // The cache key is the cell text alone, so one object must serve one kind of reading: a text
    // first read as a number would come back from Symbol without its symbol set. That is why the
    // build makes a separate object for each column.
    const TFieldReading& Number(const QString& AText)
    {
        return Reading(AText, [](const QString& ACell, TFieldReading& AReading) { AReading.Number = NumberOfText(ACell); });
    }
    const TFieldReading& Symbol(const QString& AText)
    {
        return Reading(AText, [](const QString& ACell, TFieldReading& AReading) {
            TCircleSymbol symbol = csyCircle;
            // -1 marks a name that is no symbol; the build then keeps the layer's default symbol.
            AReading.Symbol = SymbolFromName(ACell, symbol) ? int(symbol) : -1;
        });
    }
    const TFieldReading& Size(const QString& AText)
    {
        return Reading(AText, [](const QString& ACell, TFieldReading& AReading) {
            const QStringView text = MapTrimView(ACell);
            // Blank tells an empty cell, which quietly keeps the layer's size, from a text that is
            // no size, which is counted for a warning.
            AReading.Blank = text.isEmpty();
            AReading.IsSize = TryParseGroundSize(text, AReading.SizeKm, AReading.SizePx);
        });
    }

private:
    // The reference points into the hash, and the next new text may move its entries, so callers
    // must take what they need before they ask again.
    template <class F>
    const TFieldReading& Reading(const QString& AText, F&& ARead)
    {
        auto it = FCache.constFind(AText);
        if (it == FCache.constEnd())
        {
            TFieldReading reading;
            ARead(AText, reading);
            it = FCache.insert(AText, reading);
        }
        return *it;
    }

    QHash<QString, TFieldReading> FCache;
};

// A column of the layer's table named by a style setting; -1 when the
// setting is empty or names no column.
int StyleColumn(const TMapTable& ATable, const QString& AName)
{
    return AName.trimmed().isEmpty() ? -1 : ATable.IndexOf(AName);
}

// A join-by group while it is gathered.
struct TJoinGroup
{
    // The feature of the group's first point; its table cells give the joined line its widths.
    int FirstFeature = 0;
    TMapPath Path;
};

// A default colour becomes the layer's colour here. Where default means something else, as for
// symbol outlines, the caller has to catch it before the call. There is no default branch: a kind
// added later would leave Kind at its initial value until it gets a case.
TStyleColor StyleColorOfMapColor(const TMapColor& AColor)
{
    TStyleColor result;
    switch (AColor.Kind)
    {
    case mckDefault:
        result.Kind = sckLayer;
        break;
    case mckNone:
        result.Kind = sckNone;
        break;
    case mckColor:
        result.Kind = sckColor;
        break;
    case mckRamp:
        result.Kind = sckRamp;
        break;
    }
    result.Color = AColor.Color;
    return result;
}

// The value ramp of a symbol or area style, from the layer's style fields of
// the same names.
template <class TStyle>
void CopyRamp(const TMapStyle& AStyle, TStyle& AResult)
{
    // The style types passed in must share these field names. The Given flags go along with the
    // values, since a limit of 0 alone does not show whether it was set.
    AResult.RampLowColor = AStyle.RampLowColor;
    AResult.RampHighColor = AStyle.RampHighColor;
    AResult.RampMidColor = StyleColorOfMapColor(AStyle.RampMidColor);
    AResult.RampLowValue = AStyle.RampLowValue;
    AResult.RampHighValue = AStyle.RampHighValue;
    AResult.RampMidValue = AStyle.RampMidValue;
    AResult.RampLowGiven = AStyle.RampLowGiven;
    AResult.RampHighGiven = AStyle.RampHighGiven;
    AResult.RampMidGiven = AStyle.RampMidGiven;
}

// The metadata value on one line of the About list.
QString OneLine(QString AText)
{
    // The pair goes first: "a\r\nb" becomes "a b", while replacing the single characters first
    // would leave two spaces.
    AText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    AText.replace(u'\n', u' ');
    AText.replace(u'\r', u' ');
    return AText;
}

// Works in layers, where a later block overrides an earlier one: first the style's own settings,
// then the case without values, then a fixed symbol size.
TSymbolStyle SymbolStyleOf(const TMapDataLevel& ALevel, bool AHasValue)
{
    const TMapStyle& style = ALevel.Style;
    TSymbolStyle result;
    result.Density = style.Density;
    result.OutlineWidth = style.OutlineWidth;
    result.Size = style.Size == mssScreen ? csScreen : csGround;
    result.Scale = style.Scale == mscLog ? cscLog : (style.Scale == mscNone ? cscNone : cscLinear);
    result.MinRadius = style.MinRadius;
    result.MaxRadius = style.MaxRadius;
    result.Signed = style.Signed;
    CopyRamp(style, result);
    result.FillColor = StyleColorOfMapColor(style.FillColor);
    // Symbols have no outline unless one is given.
    result.OutlineColor = style.OutlineColor.Kind == mckDefault ? TStyleColor{sckNone, 0}
                                                                : StyleColorOfMapColor(style.OutlineColor);
    result.NegativeFillColor = StyleColorOfMapColor(style.NegativeFillColor);
    result.Title = ALevel.Title;
    result.ValueName = style.ValueName.isEmpty() ? QStringLiteral("Value") : style.ValueName;
    result.ValueUnit = style.ValueUnit;
    result.GroupName = style.GroupName.isEmpty() ? QStringLiteral("Group") : style.GroupName;
    result.NameMinRadius = style.LabelMinRadius;
    result.NameStepsGiven = style.LabelStepsGiven;
    for (const TMapStep& step : style.LabelSteps)
        result.NameSteps.append(TCircleNameStep{step.Zoom, step.Threshold});
    // Without a value column the build gives every symbol the value 1.0, so there is nothing to
    // scale by and all get one size on the screen.
    if (!AHasValue)
    {
        result.Size = csScreen;
        result.Scale = cscNone;
    }
    // Has to follow the block above, because a fixed size may be one on the ground: without values
    // and with a size of 2 km, Size first becomes csScreen and here csGround, with MaxRadius 2. A
    // size in pixels wins over one in kilometres.
    if (style.SymbolSizeGiven)
    {
        result.Scale = cscNone;
        result.MinRadius = 0;
        if (style.SymbolSizePx > 0)
        {
            result.Size = csScreen;
            result.MaxRadius = style.SymbolSizePx;
        }
        else
        {
            result.Size = csGround;
            result.MaxRadius = style.SymbolSizeKm;
        }
    }
    const TDataMetadata& metadata = ALevel.Data.Metadata;
    result.Credit = metadata.Credit();
    // The order of this list is the order of the About lines; an element with several values gives
    // a line for each that is not blank.
    for (const TDcElement element : {dcCreator, dcDescription, dcDate, dcSource, dcCoverage, dcRights})
        for (const QString& value : metadata.Values[element])
        {
            // Trimmed before OneLine, so line breaks at the ends vanish instead of turning into
            // spaces.
            const QString text = value.trimmed();
            if (!text.isEmpty())
                result.About.append(DcElementCaption(element) + u'=' + OneLine(text));
        }
    return result;
}

// Every table column except the ones that place, colour or link an area.
QStringList DefaultHoverColumns(const TMapDataLayer& ALayer)
{
    static const QStringList hidden{QStringLiteral("name"),  QStringLiteral("label-latitude"),
                                    QStringLiteral("label-longitude"), QStringLiteral("color"),
                                    QStringLiteral("parent"), QStringLiteral("symbol"),
                                    QStringLiteral("angle"), QStringLiteral("label")};
    QStringList result;
    for (const QString& column : ALayer.Table.Columns)
    {
        const QString name = column.trimmed();
        if (hidden.contains(name, Qt::CaseInsensitive))
            continue;
        // In a layer without geometry these two columns hold the position; with geometry they are
        // data like other columns and are shown.
        if (!ALayer.HasGeometry && (name.compare(QStringLiteral("latitude"), Qt::CaseInsensitive) == 0 ||
                                    name.compare(QStringLiteral("longitude"), Qt::CaseInsensitive) == 0))
            continue;
        result.append(name);
    }
    return result;
}

// Takes the outline from the line settings, so Style.LineWidth must be settled before the call;
// DeriveLevelStyles sees to that. Unlike in SymbolStyleOf, empty value and group names stay empty,
// and an outline of default colour takes the layer's.
TAreaStyle AreaStyleOf(const TMapDataLevel& ALevel)
{
    const TMapStyle& style = ALevel.Style;
    TAreaStyle result;
    result.FillColor = StyleColorOfMapColor(style.FillColor);
    result.OutlineColor = StyleColorOfMapColor(style.LineColor);
    result.OutlineWidth = style.LineWidth;
    result.NameMinWidth = style.LabelMinWidth;
    result.FillBy = style.FillBy;
    result.ValueName = style.ValueName;
    result.ValueUnit = style.ValueUnit;
    result.GroupName = style.GroupName;
    CopyRamp(style, result);
    result.ZoomFrom = style.ZoomFrom;
    result.ZoomTo = style.ZoomTo;
    result.ZoomFromGiven = style.ZoomFromGiven;
    result.ZoomToGiven = style.ZoomToGiven;
    result.ParentLayer = style.ParentLayer;
    result.HoverColumns = style.HoverColumns.isEmpty() ? DefaultHoverColumns(ALevel.Data) : style.HoverColumns;
    return result;
}

// Items grouped by feature with a counting sort: the items of feature f are
// Items[Starts[f] .. Starts[f + 1] - 1], in their original order. Indexes
// outside 0..feature count - 1 (join-by lines) are left out.
struct TFeatureGroups
{
    // Has one entry more than there are features, so that Starts[f + 1] exists for the last
    // feature too.
    QList<int> Starts;
    QList<int> Items;

    // AFeatureOf is asked twice for each item, once to count and once to place, and must give the
    // same answer both times. For 2 features and items of features 1, 0, 1 the counts are 0, 1, 2,
    // the sums make Starts 0, 1, 3, and Items becomes 1, 0, 2.
    template <class F>
    TFeatureGroups(int AFeatureCount, int AItemCount, F&& AFeatureOf) : Starts(AFeatureCount + 1, 0)
    {
        for (int i = 0; i < AItemCount; ++i)
        {
            const int f = AFeatureOf(i);
            if (f >= 0 && f < AFeatureCount)
                ++Starts[f + 1];
        }
        for (int f = 0; f < AFeatureCount; ++f)
            Starts[f + 1] += Starts[f];
        Items.resize(Starts[AFeatureCount]);
        // A copy serves as the write positions, since Starts itself must keep the group limits.
        QList<int> next = Starts;
        for (int i = 0; i < AItemCount; ++i)
        {
            const int f = AFeatureOf(i);
            if (f >= 0 && f < AFeatureCount)
                Items[next[f]++] = i;
        }
    }
    int Count(int AFeature) const { return Starts[AFeature + 1] - Starts[AFeature]; }
    // The span looks into Items and is valid only as long as this object lives.
    std::span<const int> Of(int AFeature) const
    {
        return std::span<const int>(Items.constData() + Starts[AFeature], std::size_t(Count(AFeature)));
    }
};

// The test for below zero gives the strict order that std::sort demands: two labels that compare
// equal are not before each other either way.
bool LabelBefore(const TMapLabel& A, const TMapLabel& B)
{
    return CompareLabelPriority(A.Rank, A.Value, A.Feature, B.Rank, B.Value, B.Feature) < 0;
}

// Sorts symbols, lines and labels into one set per value part, with slot 0 for features that match
// no part and slot k + 1 for part k. The sets hold indexes, so they are stale once Circles, Labels
// or LabelParts change order; the build therefore calls this after those are final.
void BuildValueSets(TMapDataLevel& ALevel)
{
    ALevel.FeatureValue.clear();
    ALevel.ValueSets.clear();
    const QList<TMapValuePart>& parts = ALevel.Style.ValueParts;
    ALevel.ValuePresent = QList<bool>(parts.size(), false);
    // Without value parts FeatureValue and ValueSets stay empty, and LevelValueSlot answers 0 for
    // any feature.
    if (parts.isEmpty())
        return;

    const TMapTable& table = ALevel.Data.Table;
    const int featureCount = ALevel.Data.FeatureCount();
    ALevel.FeatureValue = QList<int>(featureCount, -1);
    const int valueColumn = StyleColumn(table, ALevel.Style.ValueColumn);
    if (valueColumn >= 0)
        for (int f = 0; f < featureCount; ++f)
        {
            const QString cell = table.Value(f, valueColumn).trimmed();
            if (cell.isEmpty())
                continue;
            // The first part that lists the cell's text wins, whatever the case of its letters; a
            // text listed in two parts counts for the earlier one.
            for (int k = 0; k < parts.size(); ++k)
                if (parts[k].Values.contains(cell, Qt::CaseInsensitive))
                {
                    ALevel.FeatureValue[f] = k;
                    break;
                }
        }

    ALevel.ValueSets.resize(parts.size() + 1);
    // One index list per label part, made even if it stays empty, because the loop over the label
    // parts below indexes them without a check.
    for (TMapDataValueSet& set : ALevel.ValueSets)
        set.PartLabelIndexes.resize(ALevel.LabelParts.size());

    for (int i = 0; i < ALevel.Circles.size(); ++i)
        ALevel.ValueSets[LevelValueSlot(ALevel, ALevel.Circles[i].Feature)].CircleIndexes.append(i);

    const bool widths = !ALevel.LineWidths.isEmpty();
    const bool groundWidths = !ALevel.LineGroundWidths.isEmpty();
    // Lines has no table of starts, so the walk goes from separator to separator. With vertices a
    // b c 0 d e 0 the first line is copied from 0 with length 4, the second from 4 with length 3.
    qsizetype start = 0;
    for (int line = 0; line < ALevel.LineFeatures.size(); ++line)
    {
        qsizetype end = start;
        while (end < ALevel.Lines.size() && !IsZeroLatLon(ALevel.Lines[end]))
            ++end;
        // A joined line has a number past the last feature and so falls into slot 0.
        TMapDataValueSet& set = ALevel.ValueSets[LevelValueSlot(ALevel, ALevel.LineFeatures[line])];
        set.Lines.append(ALevel.Lines.mid(start, end + 1 - start)); // through the separator
        // The two width lists are either empty or have one entry per line, so the line number
        // indexes them directly; each set keeps the same rule.
        if (widths)
            set.LineWidths.append(ALevel.LineWidths[line]);
        if (groundWidths)
            set.LineGroundWidths.append(ALevel.LineGroundWidths[line]);
        start = end + 1;
    }

    for (int i = 0; i < ALevel.Labels.size(); ++i)
        ALevel.ValueSets[LevelValueSlot(ALevel, ALevel.Labels[i].Feature)].LabelIndexes.append(i);
    for (int l = 0; l < ALevel.LabelParts.size(); ++l)
    {
        const QList<TMapLabel>& labels = ALevel.LabelParts[l].Labels;
        for (int i = 0; i < labels.size(); ++i)
            ALevel.ValueSets[LevelValueSlot(ALevel, labels[i].Feature)].PartLabelIndexes[l].append(i);
    }

    for (int k = 0; k < parts.size(); ++k)
    {
        const TMapDataValueSet& set = ALevel.ValueSets[k + 1];
        // Symbols or lines make a value present; labels alone do not.
        ALevel.ValuePresent[k] = !set.CircleIndexes.isEmpty() || !set.Lines.isEmpty();
    }
}

} // namespace

QString MapDataPartText(TMapDataPart APart)
{
    // The texts are picked by the number of the enum value, so their order must follow
    // TMapDataPart.
    static const char16_t* const texts[MapDataPartCount] = {u"symbols", u"outlines", u"lines", u"fills", u"names"};
    return QString::fromUtf16(texts[int(APart)]);
}

int LevelValueSlot(const TMapDataLevel& ALevel, int AFeature)
{
    // Any feature number may be passed: one out of range gives 0, as does a feature without a part
    // (-1 + 1). Part 2 gives slot 3.
    return AFeature >= 0 && AFeature < ALevel.FeatureValue.size() ? ALevel.FeatureValue[AFeature] + 1 : 0;
}

QList<int> LabelColumnIndexes(const TMapDataLevel& ALevel, const QString& AColumns)
{
    // The indexes come in the order in which the names are listed, which sets the order of the
    // cells in a label; names without a column are passed over.
    QList<int> result;
    for (const QString& name : SplitCommaList(AColumns))
    {
        const int column = ALevel.Data.Table.IndexOf(name);
        if (column >= 0)
            result.append(column);
    }
    return result;
}

// Appends one entry each to LineFeatures and LineBoxes for every separator written to Lines. The
// three must grow together, because the other loops count lines by LineFeatures and find them by
// separators.
void AddLevelLine(TMapDataLevel& ALevel, const TMapPath& APath, int AFeature)
{
    // Starts inside out, so the first point sets all four sides. The unit is a hundredth of a
    // degree, widened by one: longitude 10.123 gives Left 1012 - 1 = 1011 and Right 1013 + 1 =
    // 1014. Top holds the lowest latitude, Bottom the highest.
    TMapBox box{2147483647, 2147483647, -2147483647, -2147483647};
    for (const TMapLatLon& p : PathToLatLons(APath))
    {
        box.Left = std::min(box.Left, qint32(std::floor(p.Lon * 100)) - 1);
        box.Right = std::max(box.Right, qint32(std::ceil(p.Lon * 100)) + 1);
        box.Top = std::min(box.Top, qint32(std::floor(p.Lat * 100)) - 1);
        box.Bottom = std::max(box.Bottom, qint32(std::ceil(p.Lat * 100)) + 1);
    }
    const auto vertex = [](const TMapPoint& APoint) {
        const double lat = APoint.Lat / 10000000.0;
        double lon = APoint.Lon / 10000000.0;
        // Brings longitudes into -180..180, so 190 becomes -170. It comes before the zero test,
        // since 360 turns into 0 only here.
        while (lon > 180)
            lon -= 360;
        while (lon < -180)
            lon += 360;
        // A vertex at exactly (0, 0) would read as a separator.
        if (lat == 0 && lon == 0)
            lon = 0.000000001;
        return MakeLatLon(lat, lon);
    };
    for (const TMapPoint& point : APath.Points)
        ALevel.Lines.append(vertex(point));
    // The first vertex is repeated so that the ring is drawn closed; the counting pass allows one
    // extra vertex for it.
    if (APath.Closed && !APath.Points.empty())
        ALevel.Lines.append(vertex(APath.Points.front()));
    ALevel.Lines.append(MakeLatLon(0, 0));
    ALevel.LineFeatures.append(AFeature);
    ALevel.LineBoxes.append(box);
}

void DeriveLevelStyles(TMapDataLevel& ALevel, bool AHasValue)
{
    // Needs the finished Parts: a level of lines alone gets 1.5, one with symbols or fills 1.0.
    // LineWidthGiven stays false, so a later call works the width out anew. The styles are made
    // afterwards, because AreaStyleOf copies this width.
    if (!ALevel.Style.LineWidthGiven)
        ALevel.Style.LineWidth =
            !ALevel.Parts.Contains(mdpSymbols) && !ALevel.Parts.Contains(mdpFills) ? 1.5 : 1.0;
    ALevel.CircleStyle = SymbolStyleOf(ALevel, AHasValue);
    ALevel.AreaStyle = AreaStyleOf(ALevel);
}

// Gives a feature at most one label. Areas, lines and symbols must be complete and in final order,
// because a label stores their indexes.
QList<TMapLabel> LevelLabels(const TMapDataLevel& ALevel, const QString& AColumns)
{
    const QList<int> columns = LabelColumnIndexes(ALevel, AColumns);
    if (columns.isEmpty())
        return {};
    const TMapTable& table = ALevel.Data.Table;
    const int rankColumn = table.IndexOf(u"rank");
    const int featureCount = ALevel.Data.FeatureCount();

    // Joined lines have numbers past the last feature and are left out of the groups, so they get
    // no label here.
    const TFeatureGroups lines(featureCount, int(ALevel.LineFeatures.size()),
                               [&](int i) { return ALevel.LineFeatures[i]; });
    const TFeatureGroups symbols(featureCount, int(ALevel.Circles.size()),
                                 [&](int i) { return ALevel.Circles[i].Feature; });
    const bool fills = ALevel.Parts.Contains(mdpFills);

    QList<TMapLabel> result;
    QStringList cells;
    for (int f = 0; f < featureCount; ++f)
    {
        cells.clear();
        for (const int column : columns)
        {
            const QString cell = table.Value(f, column).trimmed();
            if (!cell.isEmpty())
                cells.append(cell);
        }
        if (cells.isEmpty())
            continue;

        TMapLabel label;
        // An area goes before a line and a line before a point, so a feature with both a filled
        // ring and a line is labelled as an area. A feature with none of them, such as a point
        // dropped for lack of a value, gets no label.
        if (fills && ALevel.Areas && f < ALevel.Areas->Count() && !ALevel.Areas->Items(f).Polygons.empty())
            label.Kind = mlkArea;
        else if (lines.Count(f) > 0)
            label.Kind = mlkLine;
        else if (symbols.Count(f) > 0)
            label.Kind = mlkPoint;
        else
            continue;
        label.Feature = f;
        label.Rank = rankColumn >= 0 ? NumberOfText(table.Value(f, rankColumn)) : NaN;
        switch (label.Kind)
        {
        case mlkPoint:
            label.Text = JoinedCells(cells, u'\n');
            label.Items = TLabelItems(symbols.Of(f));
            // A feature of several points is ranked by the value of its first symbol in the order
            // of Circles.
            label.Value = ALevel.Circles[label.Items.first()].Value;
            break;
        case mlkLine:
            label.Text = JoinedCells(cells, u' ');
            label.Items = TLabelItems(lines.Of(f));
            break;
        case mlkArea:
            label.Text = JoinedCells(cells, u'\n');
            // For an area the item is the feature number itself, since Areas has one entry per
            // feature; for points and lines the items index Circles and the line arrays.
            label.Items = {f};
            break;
        }
        result.append(std::move(label));
    }

    // Looks for a label that belongs before its neighbour, and sorts only if there is one.
    bool sorted = true;
    for (qsizetype i = 1; i < result.size() && sorted; ++i)
        sorted = !LabelBefore(result[i], result[i - 1]);
    if (!sorted)
        std::sort(result.begin(), result.end(), LabelBefore);
    // A level keeps its labels for the program's life: not the room the
    // appending grew.
    result.squeeze();
    return result;
}

void BuildMapDataLevel(TMapDataLevel& ALevel, const QString& AName)
{
    const TMapDataLayer& data = ALevel.Data;
    const TMapTable& table = data.Table;
    // A reference, not a copy: step 8 may change Style.LineWidth, and step 9 must see the new
    // width through it.
    const TMapStyle& style = ALevel.Style;
    const int featureCount = data.FeatureCount();

    // 1. Columns.
    ALevel.Parts.Clear();
    const int valueColumn = table.IndexOf(u"value");
    const int groupColumn = table.IndexOf(u"group");
    const QList<int> labelColumns = LabelColumnIndexes(ALevel, style.LabelColumn);
    const int nameColumn = labelColumns.isEmpty() ? -1 : labelColumns.first();

    // 2. Counting pass.
    const bool fillClosed = style.FillClosed;
    qsizetype vertexCount = 0;
    int lineCount = 0;
    int pointCount = 0;
    for (const TMapFeature& feature : data.Features)
        for (const TMapPath& path : feature.Paths)
        {
            const qsizetype n = qsizetype(path.Points.size());
            // The test mirrors the one in the geometry pass; a change to one belongs in the other.
            // An open path of 3 points takes 3 + 1 entries, an unfilled ring of 4 takes 4 + 1 + 1.
            // The counts only reserve room, so pointCount may be too high when points without a
            // value are dropped.
            if (path.Closed ? !fillClosed : n >= 2)
            {
                vertexCount += n + (path.Closed ? 1 : 0) + 1;
                ++lineCount;
            }
            else if (!path.Closed && n == 1)
                ++pointCount;
        }

    // 3. Join-by groups of single points, in order of first appearance.
    ALevel.JoinValues.clear();
    ALevel.JoinNames.clear();
    std::vector<TJoinGroup> groups;
    const int joinColumn = StyleColumn(table, style.JoinBy);
    if (joinColumn >= 0)
    {
        QHash<QString, int> groupOf;
        for (int f = 0; f < featureCount; ++f)
            for (const TMapPath& path : data.Features[f].Paths)
            {
                if (path.Closed || path.Points.size() != 1)
                    continue;
                const QString join = table.Value(f, joinColumn).trimmed();
                // Points with a blank join cell stay single; they do not form a group of their
                // own.
                if (join.isEmpty())
                    continue;
                auto it = groupOf.constFind(join);
                if (it == groupOf.constEnd())
                {
                    it = groupOf.insert(join, int(groups.size()));
                    // A group has the same number in groups, JoinValues and JoinNames, so all
                    // three grow in this one place.
                    groups.push_back(TJoinGroup{f, TMapPath{}});
                    ALevel.JoinValues.append(join);
                    ALevel.JoinNames.append(QString());
                }
                const int g = *it;
                groups[g].Path.Points.push_back(path.Points.front());
                if (nameColumn >= 0)
                {
                    QString& names = ALevel.JoinNames[g];
                    if (!names.isEmpty())
                        names += QStringLiteral(", ");
                    names += table.Value(f, nameColumn);
                }
            }
        for (const TJoinGroup& group : groups)
            if (group.Path.Points.size() >= 2)
            {
                vertexCount += qsizetype(group.Path.Points.size()) + 1;
                ++lineCount;
            }
    }

    // 4. Arrays at their final sizes.
    ALevel.Lines.clear();
    ALevel.Lines.reserve(vertexCount);
    ALevel.LineFeatures.clear();
    ALevel.LineFeatures.reserve(lineCount);
    ALevel.LineBoxes.clear();
    ALevel.LineBoxes.reserve(lineCount);
    ALevel.Circles.clear();
    ALevel.Circles.reserve(pointCount);
    ALevel.FeatureCircle = QList<int>(featureCount, -1);
    TCircleSymbol defaultSymbol = csyCircle;
    if (!SymbolFromName(style.Symbol, defaultSymbol))
        defaultSymbol = csyCircle;
    const int symbolColumn = table.IndexOf(u"symbol");
    const int angleColumn = table.IndexOf(u"angle");

    // 5. Geometry pass.
    TCellReadings symbolReadings, angleReadings;
    int withoutValue = 0;
    for (int f = 0; f < featureCount; ++f)
        for (const TMapPath& path : data.Features[f].Paths)
        {
            const std::size_t n = path.Points.size();
            if (!path.Closed && n == 1)
            {
                // Noted before the value is looked at, so a level whose points all lack a value
                // still counts as one with symbols when step 8 picks the line width.
                ALevel.Parts.Include(mdpSymbols);
                ALevel.Parts.Include(mdpOutlines);
                double value = 1.0;
                if (valueColumn >= 0)
                {
                    value = NumberOfText(table.Value(f, valueColumn));
                    if (!std::isfinite(value))
                    {
                        ++withoutValue;
                        // Leaves out this point only; other paths of the same feature are still
                        // handled.
                        continue;
                    }
                }
                TMapSymbol symbol;
                symbol.Value = value;
                if (nameColumn >= 0)
                    symbol.Name = table.Value(f, nameColumn);
                if (groupColumn >= 0)
                    symbol.Group = table.Value(f, groupColumn);
                // Path points are whole numbers in units of a ten-millionth of a degree: 521234567
                // is 52.1234567.
                symbol.Lat = path.Points.front().Lat / 10000000.0;
                symbol.Lon = path.Points.front().Lon / 10000000.0;
                symbol.Feature = f;
                symbol.Symbol = defaultSymbol;
                if (symbolColumn >= 0)
                {
                    const int named = symbolReadings.Symbol(table.Value(f, symbolColumn)).Symbol;
                    if (named >= 0)
                        symbol.Symbol = TCircleSymbol(named);
                }
                if (angleColumn >= 0)
                {
                    const double angle = angleReadings.Number(table.Value(f, angleColumn)).Number;
                    symbol.Angle = std::isfinite(angle) ? angle : 0;
                }
                ALevel.Circles.append(std::move(symbol));
            }
            else if (path.Closed && fillClosed)
            {
                // A filled ring adds nothing to Lines, as its shape reaches the level through
                // Areas in step 13. Parts can thus contain lines while HasLines is false.
                ALevel.Parts.Include(mdpFills);
                ALevel.Parts.Include(mdpLines);
            }
            else if (path.Closed || n >= 2)
            {
                ALevel.Parts.Include(mdpLines);
                AddLevelLine(ALevel, path, f);
            }
        }

    // 6. Join-by lines.
    for (int g = 0; g < int(groups.size()); ++g)
        if (groups[g].Path.Points.size() >= 2)
        {
            ALevel.Parts.Include(mdpLines);
            // With 10 features, group 2 becomes line feature 12; lineFeature below subtracts the
            // count again to find the group.
            AddLevelLine(ALevel, groups[g].Path, featureCount + g);
        }

    // 7. Points without a value.
    if (withoutValue > 0)
        Log(Format(u"WARNING: %s: %d points have no value that is a number; they have no symbol.",
                   {AName, withoutValue}));

    // 8. Styles.
    DeriveLevelStyles(ALevel, valueColumn >= 0);

    // The feature whose cells give a line its widths.
    const auto lineFeature = [&](int ALine) {
        const int f = ALevel.LineFeatures[ALine];
        return f >= featureCount ? groups[f - featureCount].FirstFeature : f;
    };

    // 9. Line widths in pixels.
    ALevel.LineWidths.clear();
    const int widthColumn = StyleColumn(table, style.LineWidthColumn);
    if (widthColumn >= 0)
    {
        TCellReadings readings;
        ALevel.LineWidths.reserve(ALevel.LineFeatures.size());
        for (int line = 0; line < ALevel.LineFeatures.size(); ++line)
        {
            const double width = readings.Number(table.Value(lineFeature(line), widthColumn)).Number;
            // NaN fails both comparisons, so a cell that is no number takes the style's width, as
            // do widths below 0 or above 10. A width of 0 is kept.
            ALevel.LineWidths.append(float(width >= 0 && width <= 10 ? width : style.LineWidth));
        }
    }

    // 10. Widths on the ground.
    ALevel.LineGroundWidths.clear();
    const int groundColumn = StyleColumn(table, style.LineGroundWidthColumn);
    if (groundColumn >= 0 || style.LineGroundWidthKm > 0)
    {
        TCellReadings readings;
        ALevel.LineGroundWidths.reserve(ALevel.LineFeatures.size());
        for (int line = 0; line < ALevel.LineFeatures.size(); ++line)
        {
            // The layer's own width is the fallback for cells without a size above zero on the
            // ground; it may be 0 when only the column is given.
            double km = style.LineGroundWidthKm;
            if (groundColumn >= 0)
            {
                const TFieldReading& size = readings.Size(table.Value(lineFeature(line), groundColumn));
                if (size.IsSize && size.SizeKm > 0)
                    km = size.SizeKm;
            }
            ALevel.LineGroundWidths.append(float(km));
        }
    }

    // 11. Symbols: drop, order, rank and size them.
    if (!ALevel.Circles.isEmpty())
    {
        QStringList messages;
        // Must come before anything stores an index into Circles, because it can drop and reorder
        // them. It needs the CircleStyle made in step 8.
        PrepareCircleLayer(ALevel.Circles, ALevel.CircleStyle, messages);
        for (const QString& message : messages)
            Log(QStringLiteral("WARNING: ") + AName + QStringLiteral(": ") + message + u'.');
        for (int i = 0; i < ALevel.Circles.size(); ++i)
        {
            const int f = ALevel.Circles[i].Feature;
            // When a feature has several symbols, the last one in Circles stays as its entry.
            if (f >= 0 && f < featureCount)
                ALevel.FeatureCircle[f] = i;
        }
        const int sizeColumn = StyleColumn(table, style.SymbolSizeColumn);
        if (sizeColumn >= 0)
        {
            TCellReadings readings;
            int notSizes = 0;
            for (TMapSymbol& symbol : ALevel.Circles)
            {
                const TFieldReading& size = readings.Size(table.Value(symbol.Feature, sizeColumn));
                if (size.IsSize)
                {
                    // Both fields are taken over from the reading, whichever unit the cell used.
                    symbol.RadiusKm = size.SizeKm;
                    symbol.RadiusPx = size.SizePx;
                }
                else if (!size.Blank)
                    ++notSizes;
            }
            if (notSizes > 0)
                Log(Format(u"WARNING: %s: %d points have a size in the column %s that is not a size with its unit "
                           u"(2.5 nm, 160 m, 3 px); they keep the layer's size.",
                           {AName, notSizes, table.Columns[sizeColumn]}));
        }
        for (TMapSymbol& symbol : ALevel.Circles)
            symbol.MinRadiusPx = style.SymbolMinSizePx;
    }

    // 12. Overlays.
    ALevel.Overlays.clear();
    TCircleSymbol overlay = csyCircle;
    const int overlayColumn = StyleColumn(table, style.OverlaySymbolColumn);
    if (!style.OverlaySymbol.trimmed().isEmpty() && overlayColumn >= 0 &&
        SymbolFromName(style.OverlaySymbol, overlay) && overlay != csyNone)
        for (const TMapSymbol& symbol : ALevel.Circles)
            if (!MapTrimView(table.Value(symbol.Feature, overlayColumn)).isEmpty())
            {
                // A copy of the finished symbol, so the overlay has the same place and size; for
                // that this step must follow step 11. Overlays holds only marked points, so its
                // indexes do not match those of Circles.
                TMapSymbol copy = symbol;
                copy.Symbol = overlay;
                ALevel.Overlays.append(std::move(copy));
            }

    // 13. Areas: one per feature, with polygons only from closed paths that are filled.
    ALevel.Areas = std::make_unique<TCountries>();
    ALevel.Areas->LoadFromMapData(data, fillClosed, AName);
    // Areas made for the list from the former data must not outlive the data.
    ALevel.ListAreas.reset();

    // 14. Labels.
    ALevel.Labels = LevelLabels(ALevel, style.LabelColumn);
    if (!ALevel.Labels.isEmpty())
        ALevel.Parts.Include(mdpNames);
    // Label parts have label columns of their own; their labels do not add names to Parts, but set
    // Present instead.
    for (TMapDataLabelPart& part : ALevel.LabelParts)
    {
        part.Labels = LevelLabels(ALevel, part.Style.LabelColumn);
        part.Present = !part.Labels.isEmpty();
    }

    // 15-17.
    BuildValueSets(ALevel);
    // The atomic step gives levels built at the same time different serials; the first one is 1.
    ALevel.Serial = ++LevelSerialCounter;
    data.Count(ALevel.PointPaths, ALevel.LinePaths, ALevel.ClosedPaths, ALevel.AllPoints);
    ALevel.FeatureCount = featureCount;
    ALevel.HasLines = !ALevel.Lines.isEmpty();
    // Set last, so a first build that throws does not leave the level marked as read. Reload goes
    // by this flag when it picks the levels to read again.
    ALevel.Loaded = true;
}
