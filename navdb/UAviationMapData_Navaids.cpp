// The marker, VOR, DME, NDB and fix layers of the aviation map-data file: one
// point per record with a usable position, straight from the record lists.
#include "foundation/UFormat.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

namespace {

TAviationSetting S(const char16_t* AName, const QString& AValue)
{
    return {QString::fromUtf16(AName), AValue};
}
TAviationSetting S(const char16_t* AName, const char16_t* AValue)
{
    return {QString::fromUtf16(AName), QString::fromUtf16(AValue)};
}

QString Trimmed(const INodePtr& ANode, const char16_t* AAttribute)
{
    return ANode->GetAttr(QStringView(AAttribute)).trimmed();
}

// The identifier, a blank and the second text, trimmed: "ABC 113.10", or
// "ABC" alone when the second text is empty.
QString IdentLabel(const QString& AIdent, const QString& AValue)
{
    return (AIdent + u' ' + AValue).trimmed();
}

// Calls AFunc(record, lat, lon) for each record of AList with a usable
// position, in list order.
template <typename TFunc> void ForEachPlacedRecord(const INodePtr& AList, TFunc AFunc)
{
    if (!AList)
        return;
    const INodeCollectionPtr records = AList->GetNodeList();
    for (int i = 0; i < records->GetCount(); ++i) {
        const INodePtr record = records->GetItem(i);
        double lat = 0, lon = 0;
        if (!record || !TryNodeLatLon(record, lat, lon))
            continue;
        AFunc(record, lat, lon);
    }
}

void AddPoint(TMapDataLayer& ALayer, QStringList ARow, double ALat, double ALon)
{
    ALayer.Table.Rows.push_back(std::move(ARow));
    ALayer.Features.push_back(PointFeature(ALat, ALon));
}

} // namespace

std::vector<TAviationSetting> MarkerLayerSettings()
{
    return {
        S(u"parent-layer", u"airports"), S(u"symbol", u"aviation:marker"),
        S(u"symbol-size", u"size"),      S(u"fill-color", u"#00aa00"),
        S(u"fill-opacity", u"0.4"),      S(u"outline-color", u"#00aa00"),
        S(u"label-column", u"label"),    S(u"label-min-radius", u"1"),
        S(u"label-overlap", u"yes"),     S(u"symbols-over-lines", u"yes"),
        S(u"zoom-from", u"16"),          S(u"hover-columns", u"runway, kind, ident"),
    };
}

std::vector<TAviationSetting> VorLayerSettings()
{
    return {
        S(u"symbol", u"aviation:vor"),
        S(u"symbol-size", u"size"),
        S(u"symbols-over-lines", u"yes"),
        S(u"fill-color", u"none"),
        S(u"outline-color", u"#3333cc"),
        S(u"outline-width", u"2"),
        S(u"label-column", u"label"),
        S(u"label-color", u"#3333cc"),
        S(u"label-title", u"Labels"),
        S(u"label-zoom-from", ScaleZoomText(15)),
        S(u"label-zoom-to", ScaleZoomText(100)),
        S(u"label-place", u"south"),
        S(u"label-gap", u"4"),
        S(u"label-min-radius", u"1"),
        S(u"label-overlap", u"yes"),
        S(u"detail.label-column", u"detail"),
        S(u"detail.label-title", u"Detailed Labels"),
        S(u"detail.label-zoom-from", ScaleZoomText(100)),
        S(u"value-column", u"class"),
        S(u"high.value", u"H"),
        S(u"high.title", u"High Altitude"),
        S(u"high.color", u"#4433ee"),
        S(u"high.outline-width", u"3"),
        S(u"high.label-color", u"#5555ee"),
        S(u"zoom-from", u"5"),
        S(u"hover-columns", u"ident, freq, class, dme"),
    };
}

std::vector<TAviationSetting> DmeLayerSettings()
{
    return {
        S(u"symbol", u"aviation:dme"),
        S(u"symbol-size", u"6 px"),
        S(u"symbols-over-lines", u"yes"),
        S(u"fill-color", u"#3333cc"),
        S(u"fill-opacity", u"0.3"),
        S(u"outline-color", u"#3333cc"),
        S(u"outline-width", u"2"),
        S(u"label-column", u"label"),
        S(u"label-color", u"#3333cc"),
        S(u"label-title", u"Labels"),
        S(u"label-zoom-from", ScaleZoomText(15)),
        S(u"label-zoom-to", ScaleZoomText(100)),
        S(u"label-place", u"south"),
        S(u"label-gap", u"4"),
        S(u"label-min-radius", u"1"),
        S(u"label-overlap", u"yes"),
        S(u"detail.label-column", u"detail"),
        S(u"detail.label-title", u"Detailed Labels"),
        S(u"detail.label-zoom-from", ScaleZoomText(100)),
        S(u"zoom-from", u"5"),
        S(u"hover-columns", u"ident, kind, channel, freq, elevation_ft"),
    };
}

std::vector<TAviationSetting> NdbLayerSettings()
{
    return {
        S(u"symbol", u"aviation:ndb"),
        S(u"symbol-size", FixedText(0.4, 1) + QStringLiteral(" nm")),
        S(u"symbols-over-lines", u"yes"),
        S(u"fill-color", u"#770000"),
        S(u"fill-opacity", u"0.6"),
        S(u"outline-color", u"none"),
        S(u"label-column", u"label"),
        S(u"label-color", u"#aa0000"),
        S(u"label-title", u"Labels"),
        S(u"label-zoom-from", ScaleZoomText(30)),
        S(u"label-gap", u"2"),
        S(u"label-min-radius", u"1"),
        S(u"label-overlap", u"yes"),
        S(u"detail.label-column", u"name"),
        S(u"detail.label-title", u"Names"),
        S(u"detail.label-zoom-from", ScaleZoomText(300)),
        S(u"detail.label-place", u"north-east"),
        S(u"zoom-from", u"13"),
        S(u"hover-columns", u"ident, freq"),
    };
}

std::vector<TAviationSetting> FixLayerSettings()
{
    // No label-column: the labels come from the name column.
    return {
        S(u"symbol", u"aviation:fix"),
        S(u"symbol-size", QString::number(160) + QStringLiteral(" m")),
        S(u"symbols-over-lines", u"yes"),
        S(u"fill-color", u"#993300"),
        S(u"fill-opacity", u"1"),
        S(u"label-color", u"#aa5500"),
        S(u"label-zoom-from", ScaleZoomText(200)),
        S(u"label-gap", u"2"),
        S(u"label-min-radius", u"1"),
        S(u"label-overlap", u"yes"),
        S(u"zoom-from", u"20"),
    };
}

void BuildMarkerLayer(const TNavData& ADatabase, TMapDataLayer& AMarkers, TAviationMapDataCounts& ACounts)
{
    AMarkers.Metadata = AviationLayerMetadata(QStringLiteral("Marker Beacons"), MarkerLayerSettings());
    ForEachPlacedRecord(ADatabase.DB_Markers, [&](const INodePtr& AMarker, double ALat, double ALon) {
        const QString airport = Trimmed(AMarker, u"Airport");
        if (!airport.isEmpty() && IsDisabledAirport(ADatabase.FindAirport(airport)))
            return;
        const QString ident = Trimmed(AMarker, u"ID");
        const QString kind = Trimmed(AMarker, u"Type").toUpper();
        QString name;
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
        if (!TryNodeFloat(AMarker, QStringLiteral("TrueHeading"), heading))
            heading = 0;
        AddPoint(AMarkers,
                 {name, airport, Trimmed(AMarker, u"RwyName"), kind, ident, FixedText(heading, 1),
                  FixedText(size, 1) + QStringLiteral(" nm"), QString()},
                 ALat, ALon);
        ++ACounts.Markers;
    });
}

void BuildNavaidLayer(const INodePtr& AList, bool AIsVOR, TMapDataLayer& ALayer, std::int32_t& ACount)
{
    ALayer.Metadata = AIsVOR ? AviationLayerMetadata(QStringLiteral("VORs"), VorLayerSettings())
                             : AviationLayerMetadata(QStringLiteral("NDBs"), NdbLayerSettings());
    ForEachPlacedRecord(AList, [&](const INodePtr& ANavaid, double ALat, double ALon) {
        const QString ident = Trimmed(ANavaid, u"ID");
        const QString name = Trimmed(ANavaid, u"Name");
        const QString freq = Trimmed(ANavaid, u"Freq");
        const QString label = IdentLabel(ident, freq);
        if (!AIsVOR) {
            AddPoint(ALayer, {name, ident, freq, label}, ALat, ALon);
            ++ACount;
            return;
        }
        const QString cls = Trimmed(ANavaid, u"Class");
        const bool hasDme = !Trimmed(ANavaid, u"DME").isEmpty();
        const bool high = cls.compare(u"H", Qt::CaseInsensitive) == 0;
        const QString dme = hasDme ? QStringLiteral("yes") : QString();
        const QString detail = FormatInv(
            u"%s(%s%s) %s %s", {ident, cls, hasDme ? QStringLiteral("+DME") : QString(), freq, name});
        AddPoint(ALayer,
                 {name, ident, freq, cls, dme, label,
                  hasDme ? QStringLiteral("aviation:vordme") : QStringLiteral("aviation:vor"),
                  FixedText(high ? 4.0 : 2.5, 1) + QStringLiteral(" nm"), detail},
                 ALat, ALon);
        ++ACount;
    });
}

void BuildDmeLayer(const TNavData& ADatabase, TMapDataLayer& ADmes, TAviationMapDataCounts& ACounts)
{
    ADmes.Metadata = AviationLayerMetadata(QStringLiteral("DMEs and TACANs"), DmeLayerSettings());
    ForEachPlacedRecord(ADatabase.DB_DMEs, [&](const INodePtr& ADme, double ALat, double ALon) {
        const QString ident = Trimmed(ADme, u"ID");
        const QString name = Trimmed(ADme, u"Name");
        const QString channel = Trimmed(ADme, u"Channel");
        const QString freq = Trimmed(ADme, u"Freq");
        const bool tacan = Trimmed(ADme, u"Type").compare(u"TACAN", Qt::CaseInsensitive) == 0;
        const QString kind = tacan ? QStringLiteral("TACAN") : QStringLiteral("DME");
        // One left-to-right pass: three blanks in a row become two.
        const QString detail = FormatInv(u"%s(%s) %s %s %s", {ident, kind, channel, freq, name})
                                   .trimmed()
                                   .replace(QStringLiteral("  "), QStringLiteral(" "));
        AddPoint(ADmes,
                 {name, ident, kind, channel, freq, Trimmed(ADme, u"Elev"),
                  IdentLabel(ident, channel.isEmpty() ? freq : channel),
                  tacan ? QStringLiteral("aviation:tacan") : QStringLiteral("aviation:dme"), detail},
                 ALat, ALon);
        ++ACounts.DMEs;
    });
}

void BuildFixLayer(const TNavData& ADatabase, TMapDataLayer& AFixes, TAviationMapDataCounts& ACounts)
{
    AFixes.Metadata = AviationLayerMetadata(QStringLiteral("Fixes"), FixLayerSettings());
    // Identifiers are not made unique: a name used at several places gives
    // several rows.
    ForEachPlacedRecord(ADatabase.DB_FIXes, [&](const INodePtr& AFix, double ALat, double ALon) {
        AddPoint(AFixes, {Trimmed(AFix, u"ID")}, ALat, ALon);
    });
    ACounts.Fixes = std::int32_t(AFixes.Table.Rows.size());
}

void FillNavaidLayers(const TNavData& ADatabase, TAviationLayerMask AMask,
                      std::array<TMapDataLayer, AviationLayerCount>& ALayers, TAviationMapDataCounts& ACounts)
{
    auto has = [AMask](int ALayer) { return (AMask & AviationLayerBit(ALayer)) != 0; };
    if (has(alMarkers))
        BuildMarkerLayer(ADatabase, ALayers[alMarkers], ACounts);
    if (has(alVORs))
        BuildNavaidLayer(ADatabase.DB_VORs, true, ALayers[alVORs], ACounts.VORs);
    if (has(alDMEs))
        BuildDmeLayer(ADatabase, ALayers[alDMEs], ACounts);
    if (has(alNDBs))
        BuildNavaidLayer(ADatabase.DB_NDBs, false, ALayers[alNDBs], ACounts.NDBs);
    if (has(alFixes))
        BuildFixLayer(ADatabase, ALayers[alFixes], ACounts);
}
