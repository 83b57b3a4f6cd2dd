/*
 * Checks the way from TopoJSON text to map data: ReadTopoJSON() decodes arcs, positions and
 * properties, TopoJSONToMapData() turns the objects into layers with tables, and the map data
 * functions write and read them back. A small fixture pins the decoding rules with hand-computed
 * numbers, and real atlas files are compared with counts taken from the raw JSON.
 * ReadTopoJSONSharedArcs() is tested separately, as it goes straight from the text to the borders.
 * Texts that cannot be decoded have to end in EMapData.
 */
#include "mapdata/UTopoJSON.h"

#include "common/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cmath>

namespace {

// Quantized with scale (0.5, 0.25) and translate (10, 20): arc 0 runs
// (10,20) (11,20) (11,21) in x,y; arc 1 back through (10,21) to (10,20).
const char* const Fixture = R"({
  "type": "Topology",
  "transform": {"scale": [0.5, 0.25], "translate": [10, 20]},
  "arcs": [[[0, 0], [2, 0], [0, 4]], [[2, 4], [-2, 0], [0, -4]]],
  "objects": {
    "Shapes & Lines": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "arcs": [[0, 1]], "id": "a",
       "properties": {"name": "Square", "pop": 1234, "area": 12.5, "flag": true}},
      {"type": "LineString", "arcs": [-1], "id": 7,
       "properties": {"none": null, "tags": ["x", "y"], "name": "Back\tline"}},
      {"type": "Point", "coordinates": [4, 8], "properties": {"name": "Spot"}},
      {"type": null, "properties": {"name": "Nothing"}}
    ]},
    "shapes-lines": {"type": "GeometryCollection", "geometries": [
      {"type": "MultiPoint", "coordinates": [[0, 0], [2, 2]], "id": "x"},
      {"type": "MultiLineString", "arcs": [[0], [1, -1]], "id": "X"}
    ]},
    "keyed": {"type": "MultiPolygon", "arcs": [[[0, 1]], [[1, 0]]], "id": "K1"}
  }
})";

TEST(TopoJSON, DecodesArcsPositionsAndProperties)
{
    // Arc points are differences from the point before. Arc 0 adds up to (0,0) (2,0) (2,4) on the
    // grid, and scale and translate then make its last point x = 10 + 2 * 0.5 = 11 and y = 20 + 4
    // * 0.25 = 21.
    const std::vector<TTopoObject> objects = ReadTopoJSON(QByteArray(Fixture));
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].Name, QStringLiteral("Shapes & Lines"));
    const std::vector<TTopoGeometry>& g = objects[0].Geometries;
    ASSERT_EQ(g.size(), 4u);

    ASSERT_EQ(g[0].Paths.size(), 1u);
    EXPECT_TRUE(g[0].Paths[0].Closed);
    // Latitude comes first here, while the file has x before y. Two arcs of three points give four
    // corners: the point shared at the joint and the repeated closing point are dropped.
    const std::vector<std::pair<double, double>> square = {{20, 10}, {20, 11}, {21, 11}, {21, 10}};
    ASSERT_EQ(g[0].Paths[0].Points.size(), square.size());
    for (std::size_t i = 0; i < square.size(); ++i)
    {
        EXPECT_EQ(g[0].Paths[0].Points[i].Lat, square[i].first);
        EXPECT_EQ(g[0].Paths[0].Points[i].Lon, square[i].second);
    }
    EXPECT_EQ(g[0].Id, QStringLiteral("a"));
    // The properties keep the order of the text. Sorted by key, area would come first.
    EXPECT_EQ(g[0].PropertyNames, (QStringList{"name", "pop", "area", "flag"}));
    EXPECT_EQ(g[0].PropertyValues, (QStringList{"Square", "1234", "12.5", "true"}));

    // A negative index is the bitwise complement of an arc number: -1 is ~0, arc 0 walked
    // backwards. It begins at latitude 21 and ends at longitude 10.
    ASSERT_EQ(g[1].Paths.size(), 1u); // arc 0 reversed
    EXPECT_FALSE(g[1].Paths[0].Closed);
    ASSERT_EQ(g[1].Paths[0].Points.size(), 3u);
    EXPECT_EQ(g[1].Paths[0].Points[0].Lat, 21);
    EXPECT_EQ(g[1].Paths[0].Points[2].Lon, 10);
    EXPECT_EQ(g[1].Id, QStringLiteral("7"));
    // All values become text: null turns into an empty string and an array into compact JSON. The
    // tab is still intact at this stage.
    EXPECT_EQ(g[1].PropertyValues, (QStringList{"", "[\"x\",\"y\"]", "Back\tline"}));

    ASSERT_EQ(g[2].Paths.size(), 1u); // a point is quantized but not a difference
    // 20 + 8 * 0.25 = 22, and the longitude is 10 + 4 * 0.5 = 12.
    EXPECT_EQ(g[2].Paths[0].Points.at(0).Lat, 22);
    EXPECT_EQ(g[2].Paths[0].Points.at(0).Lon, 12);
    EXPECT_FALSE(g[2].HasId);
    // A geometry of type null stays in the list without paths, so features and table rows keep the
    // same numbers.
    EXPECT_TRUE(g[3].Paths.empty());

    const std::vector<TTopoGeometry>& h = objects[1].Geometries;
    ASSERT_EQ(h[0].Paths.size(), 2u);
    // Each position of a MultiPoint becomes a path of its own. The second one is absolute as well:
    // 10 + 2 * 0.5 = 11.
    EXPECT_EQ(h[0].Paths[1].Points.at(0).Lon, 11);
    ASSERT_EQ(h[1].Paths.size(), 2u);
    // 3 + 3 - 1 points. The first point of a following arc is dropped by its place, not by
    // comparing it: here it differs from the end of arc 1.
    EXPECT_EQ(h[1].Paths[1].Points.size(), 5u); // arc 1, then arc 0 reversed without its first point
    // A bare geometry that is not in a collection counts as an object with one geometry, and its
    // two polygons become two paths.
    ASSERT_EQ(objects[2].Geometries.size(), 1u);
    EXPECT_EQ(objects[2].Geometries[0].Paths.size(), 2u);
}

TEST(TopoJSON, BecomesMapDataLayers)
{
    const TMapDataFile file = TopoJSONToMapData(ReadTopoJSON(QByteArray(Fixture)), QStringLiteral("Fixture"));
    EXPECT_EQ(file.Title(), QStringLiteral("Fixture"));
    ASSERT_EQ(file.Layers.size(), 3u);
    // Letters go to lower case, and the space, the ampersand and the second space each become a
    // hyphen. As the run is not shortened, the name stays distinct from the next layer's folder.
    EXPECT_EQ(file.Layers[0].Folder, QStringLiteral("shapes---lines"));
    EXPECT_EQ(file.Layers[1].Folder, QStringLiteral("shapes-lines"));
    EXPECT_EQ(file.Layers[2].Folder, QStringLiteral("keyed"));
    EXPECT_EQ(file.Layers[0].Title(), QStringLiteral("Shapes & Lines"));

    // Some ids missing (first layer) or equal ignoring case (second): no key.
    EXPECT_EQ(file.Layers[0].Table.Columns, (QStringList{"source-id", "name", "pop", "area", "flag", "none", "tags"}));
    // Columns appear in the order in which the geometries first use them, and a row has empty
    // cells for the properties it lacks.
    EXPECT_EQ(file.Layers[0].Table.Row(1), (QStringList{"7", "Back\tline", "", "", "", "", "[\"x\",\"y\"]"}));
    EXPECT_EQ(file.Layers[0].Table.Row(3), (QStringList{"", "Nothing", "", "", "", "", ""}));
    EXPECT_EQ(file.Layers[1].Table.Columns, QStringList{"source-id"});
    // Ids that are complete and unique can serve as the key, and the column is then called id
    // instead of source-id.
    EXPECT_EQ(file.Layers[2].Table.Columns, QStringList{"id"});

    // Map data stores whole numbers in units of 1e-7 degree, latitude first: 20 degrees is
    // 200000000.
    EXPECT_EQ(file.Layers[0].Features.at(0).Paths.at(0),
              (TMapPath{true, {{200000000, 100000000}, {200000000, 110000000}, {210000000, 110000000}, {210000000, 100000000}}}));

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    WriteMapDataFile(out, file);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const TMapDataFile back = ReadMapDataFile(in);
    ASSERT_EQ(back.Layers.size(), 3u);
    for (std::size_t l = 0; l < 3; ++l)
        EXPECT_EQ(back.Layers[l].Features, file.Layers[l].Features);
    // The file format gives the tab back as a space, so the text is not kept exactly, while the
    // features above compare equal.
    EXPECT_EQ(back.Layers[0].Table.Value(1, 1), QStringLiteral("Back line"));
}

TEST(TopoJSON, RefusesOtherTexts)
{
    struct TCase
    {
        const char* Json;
        // Only the beginning of the message is compared, since the parser's own wording follows in
        // the first case.
        const char* Start;
    };
    const TCase cases[] = {
        {"{", "The text is not TopoJSON: [json.exception.parse_error"},
        {R"({"type": "FeatureCollection"})", "The text is not TopoJSON: its type is not Topology"},
        {R"({"type": "Topology", "objects": {}})", "The text is not TopoJSON: it has no arcs"},
        {R"({"type": "Topology", "arcs": [], "objects": {"a": {"type": "LineString", "arcs": [3]}}})",
         "The text is not TopoJSON: the arc index 3 is out of range"},
        {R"({"type": "Topology", "arcs": [[[0, "x"]]], "objects": {}})", "The text is not TopoJSON: a coordinate is not a number"},
    };
    // Nested GeometryCollections far deeper than a topology needs.
    QByteArray deep = R"({"type": "Topology", "arcs": [], "objects": {"a": )";
    // Deep enough that a reader which recursed once per level could run out of stack. The limit
    // has to stop it before that.
    for (int i = 0; i < 100000; ++i)
        deep += R"({"type": "GeometryCollection", "geometries": [)";
    for (int i = 0; i < 100000; ++i)
        deep += "]}";
    deep += "}}";
    // TCase holds only a pointer, so this string has to live as long as the list of cases that
    // points into it.
    const std::string deepText = deep.toStdString();
    std::vector<TCase> all(std::begin(cases), std::end(cases));
    all.push_back({deepText.c_str(), "The text is not TopoJSON: it is nested more than 512 levels deep"});
    for (const TCase& c : all)
    {
        try
        {
            ReadTopoJSON(QByteArray(c.Json));
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type would escape and fail the test as well.
            ADD_FAILURE() << c.Json;
        }
        catch (const EMapData& e)
        {
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.Start))) << e.Message().toStdString();
        }
    }
}

// The point count of an object as the raw topology gives it: each ring is its
// arcs' points, less one shared point per joint and the closing point.
qint64 ExpectedPoints(const nlohmann::json& ATopology, const nlohmann::json& AObject)
{
    const nlohmann::json& arcs = ATopology["arcs"];
    auto chain = [&](const nlohmann::json& AIndexes) {
        qint64 n = 0;
        for (const nlohmann::json& index : AIndexes)
        {
            const int i = index.get<int>();
            // ~i turns a reversed reference into its arc number: -3 is arc 2. The direction does
            // not change the count.
            n += qint64(arcs[std::size_t(i >= 0 ? i : ~i)].size());
        }
        // Two arcs of three points make 6 - 1 = 5; the callers take off one more for the closing
        // point, which leaves 4 for a ring.
        return n - (qint64(AIndexes.size()) - 1);
    };
    qint64 total = 0;
    for (const nlohmann::json& g : AObject["geometries"])
    {
        const std::string type = g.value("type", std::string());
        if (type == "Polygon")
            for (const nlohmann::json& ring : g["arcs"])
                total += chain(ring) - 1;
        else if (type == "MultiPolygon")
            for (const nlohmann::json& polygon : g["arcs"])
                for (const nlohmann::json& ring : polygon)
                    total += chain(ring) - 1;
    }
    return total;
}

TEST(TopoJSON, NaturalEarthRoundTrip)
{
    HALVEX_REQUIRE_DATA(folder, "npm/world-atlas");
    for (const char* name : {"countries-110m.json", "land-110m.json", "countries-50m.json", "land-50m.json"})
    {
        QFile source(folder + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << name;
        const QByteArray json = source.readAll();
        // Parsed independently of ReadTopoJSON(), so the expected counts do not depend on the code
        // under test.
        const nlohmann::json raw = nlohmann::json::parse(json.constBegin(), json.constEnd());

        const std::vector<TTopoObject> objects = ReadTopoJSON(json);
        const QString fileName = testsupport::TempFolder() + QStringLiteral("/natural-earth.mapdata");
        WriteMapDataFile(fileName, TopoJSONToMapData(objects, QString::fromUtf8(name)));
        const TMapDataFile file = ReadMapDataFile(fileName);
        // The outline is read separately from the full file, and its totals have to agree with the
        // counted points and rings.
        const TMapDataFileOutline outline = ReadMapDataOutline(fileName);

        ASSERT_EQ(file.Layers.size(), raw["objects"].size()) << name;
        for (std::size_t l = 0; l < objects.size(); ++l)
        {
            const TMapDataLayer& layer = file.Layers[l];
            // Looked up by name and not by index: nlohmann::json sorts its keys, while the layers
            // follow the order of ReadTopoJSON().
            const nlohmann::json& object = raw["objects"][objects[l].Name.toStdString()];
            EXPECT_EQ(std::size_t(layer.FeatureCount()), object["geometries"].size()) << name;
            int points = 0, lines = 0, rings = 0, total = 0;
            layer.Count(points, lines, rings, total);
            EXPECT_EQ(total, ExpectedPoints(raw, object)) << name;
            EXPECT_EQ(outline.Layers[l].TotalPoints, total);
            EXPECT_EQ(outline.Layers[l].Rings, rings);
            if (layer.HasTable)
            {
                EXPECT_EQ(layer.Table.ValueOf(0, u"name"), objects[l].Geometries[0].PropertyValues.value(0));
            }

            // Every coordinate within 1e-7 degree of the source's.
            double worst = 0;
            for (std::size_t f = 0; f < objects[l].Geometries.size(); ++f)
            {
                const std::vector<TTopoPath>& paths = objects[l].Geometries[f].Paths;
                // This and the next size check stop the test before the loops could index past the
                // shorter list.
                ASSERT_EQ(layer.Features[f].Paths.size(), paths.size());
                for (std::size_t p = 0; p < paths.size(); ++p)
                {
                    const std::vector<TMapPoint>& stored = layer.Features[f].Paths[p].Points;
                    ASSERT_EQ(stored.size(), paths[p].Points.size());
                    for (std::size_t i = 0; i < stored.size(); ++i)
                    {
                        // Rounding to the nearest stored unit costs at most 5e-8 degree, so the
                        // limit of 1e-7 leaves room for floating-point noise.
                        worst = qMax(worst, std::fabs(stored[i].Lat / 1e7 - paths[p].Points[i].Lat));
                        worst = qMax(worst, std::fabs(stored[i].Lon / 1e7 - paths[p].Points[i].Lon));
                        // 90 and 180 degrees in stored units. The larger, 1800000000, still fits a
                        // signed 32-bit integer.
                        ASSERT_LE(std::abs(stored[i].Lat), 900000000);
                        ASSERT_LE(std::abs(stored[i].Lon), 1800000000);
                    }
                }
            }
            EXPECT_LE(worst, 1e-7) << name;
        }
    }
}

} // namespace

TEST(TopoJSON, SharedArcsAreTheBordersBetweenGeometries)
{
    // Two squares side by side: arc 1 is their common edge, arcs 0 and 2
    // their outer edges; the third geometry uses arc 0 twice on its own.
    const char* const topology = R"({
      "type": "Topology",
      "arcs": [[[1, 0], [0, 0], [0, 1], [1, 1]], [[1, 1], [1, 0]], [[1, 0], [2, 0], [2, 1], [1, 1]]],
      "objects": {
        "countries": {"type": "GeometryCollection", "geometries": [
          {"type": "Polygon", "arcs": [[0, 1]]},
          {"type": "Polygon", "arcs": [[2, -2]]},
          {"type": "MultiPolygon", "arcs": [[[0]], [[0]]]}
        ]}
      }
    })";
    // An arc counts as shared when more than one geometry refers to it, in either direction: -2 is
    // ~1, arc 1 reversed. Arc 2 belongs to the second square alone and is left out.
    const std::vector<TTopoPath> borders = ReadTopoJSONSharedArcs(QByteArray(topology), QStringLiteral("countries"));
    // Arc 0 is shared by the first and the third geometry, arc 1 by the first two.
    ASSERT_EQ(borders.size(), 2u);
    EXPECT_FALSE(borders[1].Closed);
    // Without a transform the positions are absolute. Read as differences, the second point would
    // have been at latitude 1 and longitude 2.
    ASSERT_EQ(borders[1].Points.size(), 2u);
    EXPECT_EQ(borders[1].Points[0].Lat, 1);
    EXPECT_EQ(borders[1].Points[0].Lon, 1);
    EXPECT_EQ(borders[1].Points[1].Lat, 0);
    EXPECT_EQ(borders[1].Points[1].Lon, 1);
    // An object name that the topology lacks is an error, not an empty list of borders.
    EXPECT_THROW(ReadTopoJSONSharedArcs(QByteArray(topology), QStringLiteral("land")), EMapData);
    // The same goes for an arc index out of range: the topology has one arc and the ring asks for
    // number 5.
    EXPECT_THROW(ReadTopoJSONSharedArcs(QByteArray("{\"type\": \"Topology\", \"arcs\": [[[0, 0]]], "
                                                   "\"objects\": {\"countries\": {\"type\": \"GeometryCollection\", "
                                                   "\"geometries\": [{\"type\": \"Polygon\", \"arcs\": [[5]]}]}}}"),
                                        QStringLiteral("countries")),
                 EMapData);
}

TEST(TopoJSON, NaturalEarthCountryBorders)
{
    HALVEX_REQUIRE_DATA(folder, "npm/world-atlas");
    QFile source(folder + QStringLiteral("/countries-110m.json"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray json = source.readAll();
    const std::vector<TTopoPath> borders = ReadTopoJSONSharedArcs(json, QStringLiteral("countries"));
    const nlohmann::json raw = nlohmann::json::parse(json.constBegin(), json.constEnd());
    // Loose bounds, so that the test does not depend on an exact number of borders in the data.
    EXPECT_GT(borders.size(), 100u);
    EXPECT_LT(borders.size(), raw["arcs"].size()); // the coasts are left out
    // The border between the United States and Canada runs along 49 N west of the lakes.
    bool onFortyNine = false;
    for (const TTopoPath& border : borders)
        for (const TMapLatLon& p : border.Points)
            onFortyNine = onFortyNine || (std::fabs(p.Lat - 49) < 0.05 && p.Lon < -100 && p.Lon > -120);
    EXPECT_TRUE(onFortyNine);
}
