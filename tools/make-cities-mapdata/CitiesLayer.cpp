#include "CitiesLayer.h"

#include "foundation/UInvariantNumbers.h"
#include "mapdata/ULayers.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// Places that are no town of their own today: sections of a city, and
// historical, abandoned and destroyed places.
bool IsLeftOutKind(const QString& AFeatureCode)
{
    static const QSet<QString> codes = {QStringLiteral("PPLX"), QStringLiteral("PPLH"),
                                        QStringLiteral("PPLQ"), QStringLiteral("PPLW")};
    return codes.contains(AFeatureCode);
}

bool IsCapital(const TCityRecord& ACity)
{
    return ACity.FeatureCode == QStringLiteral("PPLC");
}

QString ClassOf(const TCityRecord& ACity)
{
    if (IsCapital(ACity) || ACity.Population >= 1000000)
        return QStringLiteral("major");
    return ACity.Population >= 100000 ? QStringLiteral("large") : QStringLiteral("town");
}

QString SizeOf(const TCityRecord& ACity)
{
    if (ACity.Population >= 5000000)
        return QStringLiteral("4 px");
    if (IsCapital(ACity) || ACity.Population >= 1000000)
        return QStringLiteral("3 px");
    return ACity.Population >= 100000 ? QStringLiteral("2.5 px") : QStringLiteral("2 px");
}

QString Thousands(qint64 AValue)
{
    return FormatFixed(double(AValue), 0, u'.', u',');
}

void AddSettings(TDataMetadata& AMetadata, qint64 AMinPopulation)
{
    const auto put = [&AMetadata](const QString& AName, const QString& AValue) {
        AMetadata.AddMap(AName, AValue);
    };
    put(QStringLiteral("symbol"), QStringLiteral("circle"));
    put(QStringLiteral("symbol-size"), QStringLiteral("size"));
    put(QStringLiteral("value-name"), QStringLiteral("Population"));
    put(QStringLiteral("hover-columns"), QStringLiteral("country, value"));
    // Names from the world view on, the larger places first: zoom factor and
    // the least population named from that zoom on.
    put(QStringLiteral("label-zoom-from"), QStringLiteral("min"));
    put(QStringLiteral("label-steps"),
        QStringLiteral(
            "1:3000000, 1.5:1500000, 2:1000000, 3:500000, 4:250000, 6:100000, 10:50000, 16:20000, 24:0"));
    // The parts stand in the order of their first setting, and the map lets
    // the labels of a later part claim their space first: the smallest
    // places come first, so that a town beside a city of millions (Yonkers
    // beside New York City) never takes the city's name away, and the larger
    // symbols are drawn over the smaller ones.
    put(QStringLiteral("value-column"), QStringLiteral("class"));
    put(QStringLiteral("town.value"), QStringLiteral("town"));
    put(QStringLiteral("town.title"), QStringLiteral("Towns of %1").arg(Thousands(AMinPopulation)));
    put(QStringLiteral("town.zoom-from"), ZoomLevelText(ZoomLevelOfFactor(8)));
    put(QStringLiteral("large.value"), QStringLiteral("large"));
    put(QStringLiteral("large.title"), QStringLiteral("Cities of 100,000"));
    put(QStringLiteral("large.zoom-from"), ZoomLevelText(ZoomLevelOfFactor(3)));
    put(QStringLiteral("major.value"), QStringLiteral("major"));
    put(QStringLiteral("major.title"), QStringLiteral("Capitals and Cities of a Million"));
}

} // namespace

TMapDataFile MakeCitiesMapData(const std::vector<TCityRecord>& ACities, qint64 AMinPopulation,
                               const QString& ARights, TCitiesSummary& ASummary)
{
    ASummary = TCitiesSummary();
    ASummary.Places = int(ACities.size());
    std::vector<const TCityRecord*> kept;
    QSet<qint64> ids; // the id column is the layer's key
    for (const TCityRecord& city : ACities) {
        if (city.Population <= 0 || IsLeftOutKind(city.FeatureCode) ||
            (city.Population < AMinPopulation && !IsCapital(city)))
            continue;
        if (city.Name.trimmed().isEmpty())
            ++ASummary.Unnamed;
        else if (std::abs(city.LatE5) > 9000000 || std::abs(city.LonE5) > 18000000)
            ++ASummary.OffTheEarth;
        else if (ids.contains(city.Id))
            ++ASummary.Repeated;
        else {
            ids.insert(city.Id);
            kept.push_back(&city);
        }
    }
    // Largest first, so that the file reads in the order the map names them.
    std::stable_sort(kept.begin(), kept.end(), [](const TCityRecord* A, const TCityRecord* B) {
        return A->Population != B->Population ? A->Population > B->Population : A->Id < B->Id;
    });
    ASummary.Kept = int(kept.size());

    TMapDataFile file;
    file.Metadata.Put(dcTitle, QStringLiteral("Cities"));
    file.Metadata.Put(dcRights, ARights);
    TMapDataLayer& layer = file.Layers.emplace_back();
    layer.Folder = QStringLiteral("cities");
    layer.Metadata.Put(dcTitle, QStringLiteral("Cities"));
    layer.Metadata.Put(
        dcDescription,
        QStringLiteral("The places of %1 people or more, and the capitals").arg(Thousands(AMinPopulation)));
    // The rights of the layer give the credit that the map shows with it.
    layer.Metadata.Put(dcRights, ARights);
    AddSettings(layer.Metadata, AMinPopulation);
    layer.HasGeometry = true;
    layer.HasTable = true;
    layer.Table.Columns = {QStringLiteral("id"),    QStringLiteral("name"),  QStringLiteral("country"),
                           QStringLiteral("value"), QStringLiteral("class"), QStringLiteral("size")};
    layer.Features.reserve(kept.size());
    for (const TCityRecord* city : kept) {
        TMapPath point;
        point.Points.push_back(TMapPoint{qint32(city->LatE5 * 100), qint32(city->LonE5 * 100)});
        layer.Features.push_back(TMapFeature{{point}});
        layer.Table.AppendRow({QString::number(city->Id), city->Name.trimmed(), city->Country,
                                    QString::number(city->Population), ClassOf(*city), SizeOf(*city)});
    }
    return file;
}
