// The marker, VOR, DME, NDB and fix layers of the aviation map-data file: one
// point per record with a usable position, straight from the record lists.
#include "foundation/UFormat.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

namespace {

// The identifier, a blank and the second text, trimmed: "ABC 113.10", or
// "ABC" alone when the second text is empty.
QString IdentLabel(const QString& AIdent, const QString& AValue)
{
    // Trimming also covers a missing identifier: an empty one with 113.10 gives 113.10 without a
    // leading blank.
    return (AIdent + u' ' + AValue).trimmed();
}

// Calls AFunc(record, lat, lon) for each record of AList with a usable
// position, in list order.
template <typename TFunc> void ForEachPlacedRecord(const INodePtr& AList, TFunc AFunc)
{
    // A database without this list gives a layer without rows, not an error.
    if (!AList)
        return;
    const INodeCollectionPtr records = AList->GetNodeList();
    for (int i = 0; i < records->GetCount(); ++i) {
        const INodePtr record = records->GetItem(i);
        double lat = 0, lon = 0;
        // The null test has to come first, as the position is read from the record. Skipped
        // records do not reach AFunc, so the counters that the callers raise inside it count
        // placed records only.
        if (!record || !TryNodeLatLon(record, lat, lon))
            continue;
        AFunc(record, lat, lon);
    }
}

} // namespace

// The symbol size is taken from a column instead of being fixed here, because BuildMarkerLayer
// gives outer, middle and inner markers different sizes.
std::vector<TAviationSetting> MarkerLayerSettings()
{
    return {
        LayerSetting(u"parent-layer", u"airports"), LayerSetting(u"symbol", u"aviation:marker"),
        LayerSetting(u"symbol-size", u"size"),      LayerSetting(u"fill-color", u"#00aa00"),
        LayerSetting(u"fill-opacity", u"0.4"),      LayerSetting(u"outline-color", u"#00aa00"),
        LayerSetting(u"label-column", u"label"),    LayerSetting(u"label-min-radius", u"1"),
        LayerSetting(u"label-overlap", u"yes"),     LayerSetting(u"symbols-over-lines", u"yes"),
        LayerSetting(u"zoom-from", u"16"),          LayerSetting(u"hover-columns", u"runway, kind, ident"),
    };
}

// The plain label ends at the same scale, 100, at which the detailed one begins, so the two take
// turns instead of overlapping. Change both values together. The high entries apply to rows whose
// class column holds H; the symbol size comes from the row.
std::vector<TAviationSetting> VorLayerSettings()
{
    return {
        LayerSetting(u"symbol", u"aviation:vor"),
        LayerSetting(u"symbol-size", u"size"),
        LayerSetting(u"symbols-over-lines", u"yes"),
        LayerSetting(u"fill-color", u"none"),
        LayerSetting(u"outline-color", u"#3333cc"),
        LayerSetting(u"outline-width", u"2"),
        LayerSetting(u"label-column", u"label"),
        LayerSetting(u"label-color", u"#3333cc"),
        LayerSetting(u"label-title", u"Labels"),
        LayerSetting(u"label-zoom-from", ScaleZoomText(15)),
        LayerSetting(u"label-zoom-to", ScaleZoomText(100)),
        LayerSetting(u"label-place", u"south"),
        LayerSetting(u"label-gap", u"4"),
        LayerSetting(u"label-min-radius", u"1"),
        LayerSetting(u"label-overlap", u"yes"),
        LayerSetting(u"detail.label-column", u"detail"),
        LayerSetting(u"detail.label-title", u"Detailed Labels"),
        LayerSetting(u"detail.label-zoom-from", ScaleZoomText(100)),
        LayerSetting(u"value-column", u"class"),
        LayerSetting(u"high.value", u"H"),
        LayerSetting(u"high.title", u"High Altitude"),
        LayerSetting(u"high.color", u"#4433ee"),
        LayerSetting(u"high.outline-width", u"3"),
        LayerSetting(u"high.label-color", u"#5555ee"),
        LayerSetting(u"zoom-from", u"5"),
        LayerSetting(u"hover-columns", u"ident, freq, class, dme"),
    };
}

// Labels change over at scale 100 as for the VORs. The symbol has a fixed size in pixels, so the
// rows of BuildDmeLayer carry no size.
std::vector<TAviationSetting> DmeLayerSettings()
{
    return {
        LayerSetting(u"symbol", u"aviation:dme"),
        LayerSetting(u"symbol-size", u"6 px"),
        LayerSetting(u"symbols-over-lines", u"yes"),
        LayerSetting(u"fill-color", u"#3333cc"),
        LayerSetting(u"fill-opacity", u"0.3"),
        LayerSetting(u"outline-color", u"#3333cc"),
        LayerSetting(u"outline-width", u"2"),
        LayerSetting(u"label-column", u"label"),
        LayerSetting(u"label-color", u"#3333cc"),
        LayerSetting(u"label-title", u"Labels"),
        LayerSetting(u"label-zoom-from", ScaleZoomText(15)),
        LayerSetting(u"label-zoom-to", ScaleZoomText(100)),
        LayerSetting(u"label-place", u"south"),
        LayerSetting(u"label-gap", u"4"),
        LayerSetting(u"label-min-radius", u"1"),
        LayerSetting(u"label-overlap", u"yes"),
        LayerSetting(u"detail.label-column", u"detail"),
        LayerSetting(u"detail.label-title", u"Detailed Labels"),
        LayerSetting(u"detail.label-zoom-from", ScaleZoomText(100)),
        LayerSetting(u"zoom-from", u"5"),
        LayerSetting(u"hover-columns", u"ident, kind, channel, freq, elevation_ft"),
    };
}

// The plain label has no upper zoom limit here. From scale 300 the name is shown as well, and its
// place to the north-east keeps it apart from the identifier and frequency.
std::vector<TAviationSetting> NdbLayerSettings()
{
    return {
        LayerSetting(u"symbol", u"aviation:ndb"),
        LayerSetting(u"symbol-size", FixedText(0.4, 1) + QStringLiteral(" nm")),
        LayerSetting(u"symbols-over-lines", u"yes"),
        LayerSetting(u"fill-color", u"#770000"),
        LayerSetting(u"fill-opacity", u"0.6"),
        LayerSetting(u"outline-color", u"none"),
        LayerSetting(u"label-column", u"label"),
        LayerSetting(u"label-color", u"#aa0000"),
        LayerSetting(u"label-title", u"Labels"),
        LayerSetting(u"label-zoom-from", ScaleZoomText(30)),
        LayerSetting(u"label-gap", u"2"),
        LayerSetting(u"label-min-radius", u"1"),
        LayerSetting(u"label-overlap", u"yes"),
        LayerSetting(u"detail.label-column", u"name"),
        LayerSetting(u"detail.label-title", u"Names"),
        LayerSetting(u"detail.label-zoom-from", ScaleZoomText(300)),
        LayerSetting(u"detail.label-place", u"north-east"),
        LayerSetting(u"zoom-from", u"13"),
        LayerSetting(u"hover-columns", u"ident, freq"),
    };
}

std::vector<TAviationSetting> FixLayerSettings()
{
    // No label-column: the labels come from the name column.
    return {
        LayerSetting(u"symbol", u"aviation:fix"),
        LayerSetting(u"symbol-size", QString::number(160) + QStringLiteral(" m")),
        LayerSetting(u"symbols-over-lines", u"yes"),
        LayerSetting(u"fill-color", u"#993300"),
        LayerSetting(u"fill-opacity", u"1"),
        LayerSetting(u"label-color", u"#aa5500"),
        LayerSetting(u"label-zoom-from", ScaleZoomText(200)),
        LayerSetting(u"label-gap", u"2"),
        LayerSetting(u"label-min-radius", u"1"),
        LayerSetting(u"label-overlap", u"yes"),
        LayerSetting(u"zoom-from", u"20"),
    };
}

// Writes one row per placed marker, except those of disabled airports. A marker that names no
// airport is kept.
void BuildMarkerLayer(const TNavData& ADatabase, TMapDataLayer& AMarkers, TAviationMapDataCounts& ACounts)
{
    AMarkers.Metadata = AviationLayerMetadataOf(alMarkers);
    ForEachPlacedRecord(ADatabase.DB_Markers, [&](const INodePtr& AMarker, double ALat, double ALon) {
        const QString airport = TrimmedAttr(AMarker, u"Airport");
        // The empty name is tested first, so that no airport is looked up for a marker without
        // one. The return leaves the lambda, which skips this record and not the rest of the list.
        if (!airport.isEmpty() && IsDisabledAirport(ADatabase.FindAirport(airport)))
            return;
        const QString ident = TrimmedAttr(AMarker, u"ID");
        // Upper case lets a type written as om match OM below.
        const QString kind = TrimmedAttr(AMarker, u"Type").toUpper();
        QString name;
        // The size for outer markers and for any type not recognised below; middle and inner
        // markers replace it with smaller ones.
        double size = 0.5;
        if (kind == u"OM")
            name = QStringLiteral("Outer marker");
        else if (kind == u"MM") {
            name = QStringLiteral("Middle marker");
            size = 0.3;
        } else if (kind == u"IM") {
            name = QStringLiteral("Inner marker");
            size = 0.2;
        } else
            name = (QStringLiteral("Fan marker ") + ident).trimmed();
        double heading = 0;
        // A missing or unreadable heading is written as 0.0, so the column is filled in every row.
        if (!TryNodeFloat(AMarker, QStringLiteral("TrueHeading"), heading))
            heading = 0;
        // Values go in by position, so their order has to follow the columns of the layer. The
        // size is text with its unit, such as 0.3 nm for a middle marker.
        AddPointRow(AMarkers,
                    {name, airport, TrimmedAttr(AMarker, u"RwyName"), kind, ident, FixedText(heading, 1),
                     FixedText(size, 1) + QStringLiteral(" nm"), QString()},
                    ALat, ALon);
        ++ACounts.Markers;
    });
}

// Serves VORs and NDBs, which share the position, identifier, name and frequency but not the
// columns: an NDB row has four values, a VOR row nine. The caller must pass the list, the flag,
// the layer and the counter of the same kind.
void BuildNavaidLayer(const INodePtr& AList, bool AIsVOR, TMapDataLayer& ALayer, std::int32_t& ACount)
{
    ALayer.Metadata = AviationLayerMetadataOf(AIsVOR ? alVORs : alNDBs);
    ForEachPlacedRecord(AList, [&](const INodePtr& ANavaid, double ALat, double ALon) {
        const QString ident = TrimmedAttr(ANavaid, u"ID");
        const QString name = TrimmedAttr(ANavaid, u"Name");
        const QString freq = TrimmedAttr(ANavaid, u"Freq");
        const QString label = IdentLabel(ident, freq);
        // The NDB row is complete at this point; the class and the DME part below concern VORs
        // alone.
        if (!AIsVOR) {
            AddPointRow(ALayer, {name, ident, freq, label}, ALat, ALon);
            ++ACount;
            return;
        }
        const QString cls = TrimmedAttr(ANavaid, u"Class");
        // Any text in the attribute counts as a DME, whatever it says.
        const bool hasDme = !TrimmedAttr(ANavaid, u"DME").isEmpty();
        // Only the class H, in either case, counts as high and gets the 4.0 nm symbol. All other
        // classes, an empty one included, get 2.5 nm.
        const bool high = cls.compare(u"H", Qt::CaseInsensitive) == 0;
        const QString dme = hasDme ? QStringLiteral("yes") : QString();
        // ABC of class H with a DME, 113.10 and the name ALPHA give "ABC(H+DME) 113.10 ALPHA".
        // Without a DME the brackets hold the class alone.
        const QString detail = FormatInv(
            u"%s(%s%s) %s %s", {ident, cls, hasDme ? QStringLiteral("+DME") : QString(), freq, name});
        // The symbol is chosen per row, so a VOR with a DME looks different from one without,
        // although both are in the same layer.
        AddPointRow(ALayer,
                    {name, ident, freq, cls, dme, label,
                     hasDme ? QStringLiteral("aviation:vordme") : QStringLiteral("aviation:vor"),
                     FixedText(high ? 4.0 : 2.5, 1) + QStringLiteral(" nm"), detail},
                    ALat, ALon);
        ++ACount;
    });
}

// Writes one row per placed DME or TACAN. The two share the layer and differ in the kind column,
// the symbol and the detailed label.
void BuildDmeLayer(const TNavData& ADatabase, TMapDataLayer& ADmes, TAviationMapDataCounts& ACounts)
{
    ADmes.Metadata = AviationLayerMetadataOf(alDMEs);
    ForEachPlacedRecord(ADatabase.DB_DMEs, [&](const INodePtr& ADme, double ALat, double ALon) {
        const QString ident = TrimmedAttr(ADme, u"ID");
        const QString name = TrimmedAttr(ADme, u"Name");
        const QString channel = TrimmedAttr(ADme, u"Channel");
        const QString freq = TrimmedAttr(ADme, u"Freq");
        // Any type other than TACAN, an empty one included, is treated as a plain DME.
        const bool tacan = TrimmedAttr(ADme, u"Type").compare(u"TACAN", Qt::CaseInsensitive) == 0;
        const QString kind = tacan ? QStringLiteral("TACAN") : QStringLiteral("DME");
        // One left-to-right pass: three blanks in a row become two.
        const QString detail = FormatInv(u"%s(%s) %s %s %s", {ident, kind, channel, freq, name})
                                   .trimmed()
                                   .replace(QStringLiteral("  "), QStringLiteral(" "));
        // The short label shows the channel and falls back to the frequency when there is none:
        // ABC with channel 84X gives "ABC 84X", with an empty channel and 113.70 it gives "ABC
        // 113.70".
        AddPointRow(ADmes,
                    {name, ident, kind, channel, freq, TrimmedAttr(ADme, u"Elev"),
                     IdentLabel(ident, channel.isEmpty() ? freq : channel),
                     tacan ? QStringLiteral("aviation:tacan") : QStringLiteral("aviation:dme"), detail},
                    ALat, ALon);
        ++ACounts.DMEs;
    });
}

void BuildFixLayer(const TNavData& ADatabase, TMapDataLayer& AFixes, TAviationMapDataCounts& ACounts)
{
    AFixes.Metadata = AviationLayerMetadataOf(alFixes);
    // Identifiers are not made unique: a name used at several places gives
    // several rows.
    ForEachPlacedRecord(ADatabase.DB_FIXes, [&](const INodePtr& AFix, double ALat, double ALon) {
        // The identifier is the sole value, and the labels are drawn from it too.
        AddPointRow(AFixes, {TrimmedAttr(AFix, u"ID")}, ALat, ALon);
    });
    // Set from the table instead of counted up, so the number is that of the rows the layer really
    // holds.
    ACounts.Fixes = std::int32_t(AFixes.Table.RowCount());
}

// Fills the layers of this file that AMask asks for. A layer that is not asked for is left as it
// came, without rows and without metadata from here.
void FillNavaidLayers(const TNavData& ADatabase, TAviationLayerMask AMask,
                      std::array<TMapDataLayer, AviationLayerCount>& ALayers, TAviationMapDataCounts& ACounts)
{
    // ALayer is a bit position, not a mask. The same number is the index into ALayers, so the
    // order of the array and that of the bits must stay the same.
    auto has = [AMask](int ALayer) { return (AMask & AviationLayerBit(ALayer)) != 0; };
    if (has(alMarkers))
        BuildMarkerLayer(ADatabase, ALayers[alMarkers], ACounts);
    // One builder fills the VOR and the NDB layer; the flag selects the columns and the metadata,
    // and the last argument the counter.
    if (has(alVORs))
        BuildNavaidLayer(ADatabase.DB_VORs, true, ALayers[alVORs], ACounts.VORs);
    if (has(alDMEs))
        BuildDmeLayer(ADatabase, ALayers[alDMEs], ACounts);
    if (has(alNDBs))
        BuildNavaidLayer(ADatabase.DB_NDBs, false, ALayers[alNDBs], ACounts.NDBs);
    if (has(alFixes))
        BuildFixLayer(ADatabase, ALayers[alFixes], ACounts);
}
