// The labels of the aviation layers where airports and navaids crowd, as
// over Seattle: each layer's labels are laid out alone at the zooms where
// they show, and no two of one layer overlap, though the layers' labels may
// lie over each other's. The database is a small fixture written here: a
// tight grid of airports, VORs and NDBs and an airway through them.
#include <gtest/gtest.h>

#include <QMap>
#include <QRect>

#include "common/TestSupport.h"
#include "globe/UMapLabelLayers.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"
#include "tests/globe/LabelLayoutFixtures.h"
#include "tools/common/BenchLayerSet.h"

using labeltest::SceneAt;
using labeltest::TFixedFonts;

namespace {

INodePtr Record(const char* AKind, std::initializer_list<std::pair<const char16_t*, QString>> AAttrs)
{
    const INodePtr node = NewNode(QString::fromLatin1(AKind), ntElement);
    for (const auto& [name, value] : AAttrs)
        node->SetAttr(name, value);
    return node;
}

QString Number(double AValue)
{
    return QString::number(AValue, 'f', 6);
}

} // namespace

TEST(AviationLabels, NoTwoLabelsOfOneLayerOverlapWhereTheyCrowd)
{
    const TLatLon seattle{47.45, -122.31};
    TNavData db;
    // Airports 0.06 degrees apart, navaids between them, an airway across.
    int n = 0;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            const double lat = seattle.Latitude - 0.2 + 0.06 * i, lon = seattle.Longitude - 0.25 + 0.08 * j;
            db.AddAirport(Record("Airport", {{u"ID", QStringLiteral("W%1").arg(n, 3, 10, QLatin1Char('0'))},
                                             {u"Name", QStringLiteral("Field %1").arg(n)},
                                             {u"Lat", Number(lat)},
                                             {u"Lon", Number(lon)}}));
            if ((i + j) % 2 == 0)
                db.DB_VORs->GetNodeList()->Add(Record("VOR", {{u"ID", QStringLiteral("V%1").arg(n, 2, 10, QLatin1Char('0'))},
                                                              {u"Freq", QStringLiteral("115.10")},
                                                              {u"Lat", Number(lat + 0.01)},
                                                              {u"Lon", Number(lon + 0.012)},
                                                              {u"Class", j % 4 == 0 ? QStringLiteral("H") : QStringLiteral("L")},
                                                              {u"DME", QStringLiteral("Y")}}));
            else
                db.DB_NDBs->GetNodeList()->Add(Record("NDB", {{u"ID", QStringLiteral("N%1").arg(n, 2, 10, QLatin1Char('0'))},
                                                              {u"Freq", QStringLiteral("362.00")},
                                                              {u"Lat", Number(lat - 0.01)},
                                                              {u"Lon", Number(lon + 0.01)}}));
            ++n;
        }
    for (int a = 0; a < 6; ++a) {
        const INodePtr airway = Record("Airway", {{u"ID", QStringLiteral("V%1").arg(200 + a)}});
        for (int k = 0; k < 2; ++k)
            airway->GetNodeList()->Add(Record("FIX", {{u"ID", QStringLiteral("F%1%2").arg(a).arg(k)},
                                                      {u"Lat", Number(seattle.Latitude - 0.1 + 0.2 * k)},
                                                      {u"Lon", Number(seattle.Longitude - 0.02 + 0.008 * a)}}));
        db.DB_Airways->GetNodeList()->Add(airway);
    }
    const QString file = testsupport::TempFolder() + QStringLiteral("/aviation.mapdata");
    TAviationMapDataCounts counts;
    WriteAviationMapData(db, file, counts);
    TBenchLayerSet layers({file});
    // The airways' names too, which the user switches on.
    for (TLayer* layer = layers.Registry.Find(QStringLiteral("map.aviation.airways")); layer; layer = layer->Parent())
        layer->SetVisible(true);

    const QList<TMapLabelLayer> labelLayers = layers.Set.MapLabelLayers();
    TFixedFonts fonts;
    int checked = 0;
    for (int zoom = 14; zoom <= 17; ++zoom) {
        TLabelScene scene = SceneAt(seattle, zoom, 1000, 800);
        // The label layers of one level (its value slots: high and low VORs)
        // alone: whatever overlaps is of this one layer.
        QMap<int, QList<TMapLabelLayer>> levels;
        for (qsizetype k = 0; k < labelLayers.size(); ++k)
            if (layers.Set.LabelLayerDrawn(int(k), zoom))
                levels[labelLayers[k].Group].append(labelLayers[k]);
        for (auto level = levels.cbegin(); level != levels.cend(); ++level) {
            const int k = level.key();
            scene.LayerDrawn = [](int) { return true; };
            std::vector<TLineLabelCache> lineCaches;
            std::vector<TLabelTileCache> tileCaches;
            TLabelPlacer placer;
            placer.Clear(1000, 800);
            TMapLabelDrawing drawing;
            LayoutMapLabels(level.value(), scene, lineCaches, tileCaches, fonts, placer, drawing);
            std::vector<QRect> boxes;
            for (const TLabelRasterText& t : drawing.RasterTexts)
                boxes.push_back(labeltest::FixedFontTextBox(t));
            for (size_t a = 0; a < boxes.size(); ++a)
                for (size_t b = a + 1; b < boxes.size(); ++b)
                    EXPECT_FALSE(boxes[a].intersects(boxes[b]))
                        << "zoom " << zoom << ", level " << k << ": \"" << drawing.RasterTexts[a].Text.toStdString()
                        << "\" over \"" << drawing.RasterTexts[b].Text.toStdString() << '"';
            checked += boxes.size() > 3 ? 1 : 0;
        }
    }
    // Airports, VORs, NDBs and airways at each of the four zooms, or nearly.
    EXPECT_GE(checked, 10);
}
