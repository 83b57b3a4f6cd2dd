// The airports, runways and approaches layers of the aviation map-data file.
#include <algorithm>
#include <cmath>

#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

const QStringList AirportColumns = {
    QStringLiteral("id"),           QStringLiteral("name"),     QStringLiteral("city"),
    QStringLiteral("country"),      QStringLiteral("latitude"), QStringLiteral("longitude"),
    QStringLiteral("elevation_ft"), QStringLiteral("place"),
};

const QStringList RunwayColumns = {
    QStringLiteral("id"),          QStringLiteral("parent"),       QStringLiteral("runway"),
    QStringLiteral("name"),        QStringLiteral("angle"),        QStringLiteral("length_ft"),
    QStringLiteral("width_ft"),    QStringLiteral("elevation_ft"), QStringLiteral("displaced_ft"),
    QStringLiteral("ils_mhz"),     QStringLiteral("loc_course"),   QStringLiteral("bearing"),
    QStringLiteral("symbol"),      QStringLiteral("label"),        QStringLiteral("strip_px"),
    QStringLiteral("strip_width"), QStringLiteral("dot"),          QStringLiteral("part"),
    QStringLiteral("ils_dme"),
};

const QStringList ApproachColumns = {
    QStringLiteral("id"),    QStringLiteral("parent"),  QStringLiteral("runway"),
    QStringLiteral("name"),  QStringLiteral("ils_mhz"), QStringLiteral("loc_course"),
    QStringLiteral("angle"), QStringLiteral("ils_dme"), QStringLiteral("part"),
};

namespace {

// Nautical miles per foot and the earth radius in NM that selects the
// ellipsoid in LatLonDestination.
constexpr double FeetPerNM = 6076.12;
constexpr double RadiusNM = 3440.07;

TAviationSetting S(const char16_t* AName, const QString& AValue)
{
    return {QString::fromUtf16(AName), AValue};
}
TAviationSetting S(const char16_t* AName, const char16_t* AValue)
{
    return {QString::fromUtf16(AName), QString::fromUtf16(AValue)};
}

bool IsRunwayNode(const INodePtr& ANode)
{
    return ANode && ANode->GetNodeName().compare(u"Runway", Qt::CaseInsensitive) == 0;
}

// The recorded reciprocal end (the data pointer of a paired end), or nullptr.
const INode* OtherEnd(const INodePtr& ARunway)
{
    return static_cast<const INode*>(ARunway->GetData());
}

// TrueHeading, else Bearing; False when neither parses.
bool TryHeading(const INodePtr& ARunway, double& AHeading)
{
    return TryNodeFloat(ARunway, QStringLiteral("TrueHeading"), AHeading) ||
           TryNodeFloat(ARunway, QStringLiteral("Bearing"), AHeading);
}

QString Trimmed(const INodePtr& ANode, const char16_t* AAttribute)
{
    return ANode->GetAttr(QStringView(AAttribute)).trimmed();
}

// Sets the named cell of a row laid out by AColumns.
void Put(QStringList& ARow, const QStringList& AColumns, const char16_t* AColumn, const QString& AValue)
{
    const int i = AColumns.indexOf(QString::fromUtf16(AColumn));
    if (i >= 0)
        ARow[i] = AValue;
}

QStringList EmptyRow(const QStringList& AColumns)
{
    QStringList row;
    for (int i = 0; i < AColumns.size(); ++i)
        row.append(QString());
    return row;
}

} // namespace

std::vector<TAviationSetting> AirportLayerSettings()
{
    return {
        S(u"symbol", u"aviation:airport"),
        S(u"size", u"screen"),
        S(u"scale", u"none"),
        S(u"max-radius", u"3"),
        S(u"symbols-over-lines", u"yes"),
        S(u"fill-color", u"#4c114c"),
        S(u"fill-opacity", u"1"),
        S(u"label-column", u"id"),
        S(u"label-color", u"#a53399"),
        S(u"label-title", u"Identifiers"),
        S(u"label-min-radius", u"1"),
        S(u"label-overlap", u"yes"),
        S(u"label-zoom-from", ScaleZoomText(15)),
        S(u"label-zoom-to", ScaleZoomText(100)),
        S(u"detail.label-column", u"id, name, place"),
        S(u"detail.label-title", u"Names"),
        S(u"detail.label-zoom-from", ScaleZoomText(100)),
        S(u"detail.label-place", u"north-east"),
        S(u"zoom-from", u"4"),
        S(u"hover-columns", u"id, city, country, elevation_ft"),
    };
}

std::vector<TAviationSetting> RunwayLayerSettings()
{
    return {
        S(u"parent-layer", u"airports"),
        S(u"join-by", u"runway"),
        S(u"label-column", u"label"),
        S(u"label-color", u"#999999"),
        S(u"label-min-radius", u"1"),
        S(u"label-overlap", u"yes"),
        S(u"label-zoom-from", ScaleZoomText(500)),
        S(u"symbol", u"circle"),
        S(u"symbol-size", u"dot"),
        S(u"symbol-min-size", u"5"),
        S(u"fill-color", u"#aaaaaa"),
        S(u"fill-opacity", u"1"),
        S(u"line-width", u"strip_px"),
        S(u"line-ground-width", u"strip_width"),
        S(u"line-color", u"#666666"),
        S(u"value-column", u"part"),
        S(u"ils.value", u"ils"),
        S(u"ils.title", u"ILS Thresholds"),
        S(u"ils.color", u"#00cc00"),
        S(u"displaced.value", u"displaced"),
        S(u"displaced.title", u"Displaced Thresholds"),
        S(u"displaced.color", u"#b4b4b4"),
        S(u"symbols-over-lines", u"yes"),
        S(u"zoom-from", u"21"),
        S(u"hover-columns",
          u"length_ft, width_ft, displaced_ft, elevation_ft, angle, bearing, ils_mhz, ils_dme, loc_course"),
    };
}

std::vector<TAviationSetting> ApproachLayerSettings()
{
    return {
        S(u"shown", u"yes"),
        S(u"parent-layer", u"airports"),
        S(u"symbol", u"aviation:ils"),
        S(u"symbol-size", FixedText(5, 0) + QStringLiteral(" nm")),
        S(u"fill-color", u"#00aa00"),
        S(u"fill-opacity", u"0.4"),
        S(u"outline-color", u"#00aa00"),
        S(u"label-column", u"name"),
        S(u"label-color", u"#00aa00"),
        S(u"label-zoom-from", ScaleZoomText(500)),
        S(u"label-min-radius", u"1"),
        S(u"label-overlap", u"yes"),
        S(u"symbols-over-lines", u"yes"),
        S(u"value-column", u"part"),
        S(u"no-ils.value", u"no-ils"),
        S(u"no-ils.title", u"Without an ILS"),
        S(u"no-ils.color", u"#666666"),
        S(u"no-ils.label-color", u"#666666"),
        S(u"zoom-from", u"16"),
        S(u"hover-columns", u"ils_mhz, ils_dme, loc_course, angle"),
    };
}

QString RunwayWidthText(const INodePtr& ARunway)
{
    double width = 0;
    if (TryNodeFloat(ARunway, QStringLiteral("Width"), width) && width > 0)
        return FixedText(width, 0);
    double length = 0;
    if (!TryNodeFloat(ARunway, QStringLiteral("Len"), length) || length < 4000)
        return QStringLiteral("75");
    if (length < 8000)
        return QStringLiteral("100");
    return QStringLiteral("150");
}

QString RunwayStripText(const INodePtr& ARunway)
{
    double length = 0;
    if (!TryNodeFloat(ARunway, QStringLiteral("Len"), length) || length <= 0)
        return {};
    return FixedText(std::clamp(length / 1100.0, 3.0, 8.0), 1);
}

QString RunwayDotText(const INodePtr& ARunway)
{
    double width = 0;
    TryParseInvariantFloat(RunwayWidthText(ARunway), width);
    return FixedText(width * 0.65, 0) + QStringLiteral(" ft");
}

QString IlsDmeText(const INodePtr& ARunway)
{
    return !Trimmed(ARunway, u"Freq").isEmpty() && !Trimmed(ARunway, u"ILSDme").isEmpty()
               ? QStringLiteral("yes")
               : QString();
}

QString RunwayKey(const QString& AAirportID, const INodePtr& ARunway)
{
    const QString d = RunwayDesignator(ARunway);
    const INode* other = OtherEnd(ARunway);
    if (!other)
        return AAirportID + u'-' + d;
    const QString dr = RunwayDesignator(*other);
    const bool otherFirst = QString::compare(dr, d, Qt::CaseSensitive) < 0;
    return AAirportID + u'-' + (otherFirst ? dr + u'/' + d : d + u'/' + dr);
}

void BuildAirportAndRunwayLayers(const TNavData& ADatabase, TMapDataLayer& AAirports, TMapDataLayer& ARunways,
                                 TAviationMapDataCounts& ACounts)
{
    const QStringList& rc = ARunways.Table.Columns;
    QSet<QString> runwayIds;
    const INodeCollectionPtr airports = ADatabase.DB_Airports->GetNodeList();
    for (int a = 0; a < airports->GetCount(); ++a) {
        const INodePtr airport = airports->GetItem(a);
        if (!airport)
            continue;
        const QString id = Trimmed(airport, u"ID");
        if (id.isEmpty() || IsDisabledAirport(airport))
            continue;

        bool hasElevation = false;
        double highest = 0;
        const INodeCollectionPtr ends = airport->GetNodeList();
        for (int e = 0; e < ends->GetCount(); ++e) {
            const INodePtr end = ends->GetItem(e);
            if (!IsRunwayNode(end))
                continue;
            double elevation = 0;
            const bool elevationParses = TryNodeFloat(end, QStringLiteral("Elev"), elevation);
            if (elevationParses) {
                highest = hasElevation ? std::max(highest, elevation) : elevation;
                hasElevation = true;
            }
            // An end without a usable position gives no rows; (0, 0) counts
            // as no position, so that no strip is drawn to 0N 0E.
            double lat = 0, lon = 0;
            if (!TryNodeLatLon(end, lat, lon))
                continue;
            const TLatLon threshold = MakeLatLon(lat, lon);

            const QString d = RunwayDesignator(end);
            const QString key = RunwayKey(id, end);
            double heading = 0;
            if (!TryHeading(end, heading))
                heading = 0;

            TLatLon start = threshold;
            QString displacedText;
            double displaced = 0;
            if (TryNodeFloat(end, QStringLiteral("Displaced"), displaced) && displaced > 0) {
                displacedText = FixedText(displaced, 0);
                start = LatLonDestination(threshold, heading + 180, displaced / FeetPerNM, RadiusNM);
            }

            const QString freq = Trimmed(end, u"Freq");
            const QString angle = FixedText(heading, 1);
            const QString length = Trimmed(end, u"Len");
            const QString width = RunwayWidthText(end);
            const QString strip = RunwayStripText(end);
            const QString stripWidth = width + QStringLiteral(" ft");

            QStringList row = EmptyRow(rc);
            Put(row, rc, u"id", UniqueFeatureId(runwayIds, id + u'-' + d));
            Put(row, rc, u"parent", id);
            Put(row, rc, u"runway", key);
            Put(row, rc, u"name", d);
            Put(row, rc, u"angle", angle);
            Put(row, rc, u"length_ft", length);
            Put(row, rc, u"width_ft", width);
            Put(row, rc, u"elevation_ft", elevationParses ? FixedText(elevation, 0) : QString());
            Put(row, rc, u"displaced_ft", displacedText);
            Put(row, rc, u"ils_mhz", freq);
            Put(row, rc, u"loc_course", Trimmed(end, u"LOC"));
            Put(row, rc, u"bearing", Trimmed(end, u"Bearing"));
            Put(row, rc, u"label", freq.isEmpty() ? d : d + u'(' + freq + u')');
            Put(row, rc, u"strip_px", strip);
            Put(row, rc, u"strip_width", stripWidth);
            Put(row, rc, u"dot", RunwayDotText(end));
            Put(row, rc, u"part", freq.isEmpty() ? QString() : QStringLiteral("ils"));
            Put(row, rc, u"ils_dme", IlsDmeText(end));
            ARunways.Table.Rows.push_back(row);
            ARunways.Features.push_back(PointFeature(lat, lon));
            ++ACounts.RunwayEnds;

            // Cells that the displaced and far-end rows share with the end's row.
            auto shared = [&](const char16_t* AId) {
                QStringList r = EmptyRow(rc);
                Put(r, rc, u"id", UniqueFeatureId(runwayIds, id + u'-' + d + QString::fromUtf16(AId)));
                Put(r, rc, u"parent", id);
                Put(r, rc, u"runway", key);
                Put(r, rc, u"angle", angle);
                Put(r, rc, u"length_ft", length);
                Put(r, rc, u"width_ft", width);
                Put(r, rc, u"strip_px", strip);
                Put(r, rc, u"strip_width", stripWidth);
                return r;
            };

            if (!displacedText.isEmpty()) {
                QStringList r = shared(u"-displaced");
                Put(r, rc, u"name", d);
                Put(r, rc, u"displaced_ft", displacedText);
                Put(r, rc, u"part", QStringLiteral("displaced"));
                ARunways.Table.Rows.push_back(r);
                ARunways.Features.push_back(LineFeature(start, threshold));
            }

            double len = 0;
            if (!OtherEnd(end) && TryNodeFloat(end, QStringLiteral("Len"), len) && len > 0) {
                const TLatLon far = LatLonDestination(start, heading, len / FeetPerNM, RadiusNM);
                QStringList r = shared(u"-far-end");
                Put(r, rc, u"symbol", QStringLiteral("none"));
                ARunways.Table.Rows.push_back(r);
                ARunways.Features.push_back(PointFeature(far.Latitude, far.Longitude));
            }
        }

        double lat = 0, lon = 0;
        if (TryNodeLatLon(airport, lat, lon)) {
            const QString city = Trimmed(airport, u"City");
            const QString country = Trimmed(airport, u"Country");
            QString place = city;
            if (!city.isEmpty() && !country.isEmpty())
                place = city + QStringLiteral(", ") + country;
            else if (city.isEmpty())
                place = country;
            QStringList row = {id,
                               Trimmed(airport, u"Name"),
                               city,
                               country,
                               FixedText(lat, 6),
                               FixedText(lon, 6),
                               hasElevation ? FixedText(highest, 0) : QString(),
                               place};
            AAirports.Table.Rows.push_back(row);
            ++ACounts.Airports;
        }
    }
}

void BuildApproachLayer(const TNavData& ADatabase, TMapDataLayer& AApproaches,
                        TAviationMapDataCounts& ACounts)
{
    const QStringList& ac = AApproaches.Table.Columns;
    QSet<QString> ids;
    const INodeCollectionPtr airports = ADatabase.DB_Airports->GetNodeList();
    for (int a = 0; a < airports->GetCount(); ++a) {
        const INodePtr airport = airports->GetItem(a);
        if (!airport)
            continue;
        const QString id = Trimmed(airport, u"ID");
        if (id.isEmpty() || IsDisabledAirport(airport))
            continue;
        const INodeCollectionPtr ends = airport->GetNodeList();
        for (int e = 0; e < ends->GetCount(); ++e) {
            const INodePtr end = ends->GetItem(e);
            if (!IsRunwayNode(end))
                continue;
            double lat = 0, lon = 0, heading = 0;
            if (!TryNodeLatLon(end, lat, lon) || !TryHeading(end, heading))
                continue;
            const QString d = RunwayDesignator(end);
            const QString freq = Trimmed(end, u"Freq");
            QStringList row = EmptyRow(ac);
            Put(row, ac, u"id", UniqueFeatureId(ids, id + u'-' + d));
            Put(row, ac, u"parent", id);
            Put(row, ac, u"runway", RunwayKey(id, end));
            Put(row, ac, u"name", d);
            Put(row, ac, u"angle", FixedText(heading, 1));
            if (!freq.isEmpty()) {
                Put(row, ac, u"ils_mhz", freq);
                Put(row, ac, u"loc_course", Trimmed(end, u"LOC"));
                Put(row, ac, u"ils_dme", IlsDmeText(end));
            } else
                Put(row, ac, u"part", QStringLiteral("no-ils"));
            AApproaches.Table.Rows.push_back(row);
            AApproaches.Features.push_back(PointFeature(lat, lon));
            ++ACounts.Approaches;
        }
    }
}
