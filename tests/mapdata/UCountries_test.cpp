#include "mapdata/UCountries.h"
#include "mapdata/UTopoJSON.h"

#include "common/TestSupport.h"
#include "foundation/ULogger.h"

#include <QFile>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cmath>

namespace {

TMapPoint P(double ALat, double ALon)
{
    return TMapPoint{qint32(std::lround(ALat * 1e7)), qint32(std::lround(ALon * 1e7))};
}

TMapPath Square(double ALat0, double ALon0, double ALat1, double ALon1)
{
    return TMapPath{true, {P(ALat0, ALon0), P(ALat0, ALon1), P(ALat1, ALon1), P(ALat1, ALon0)}};
}

QString WriteTemp(const QString& AName, const QByteArray& AData)
{
    const QString name = testsupport::TempFolder() + u'/' + AName;
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AData);
    return name;
}

QString LogText()
{
    QFile file(LogFileName());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

bool LogHasLine(const QString& AText)
{
    return LogText().contains(QStringLiteral(": ") + AText + QStringLiteral("\r\n"));
}

// The area's values, one per column.
QStringList AreaValues(const TCountries& AAreas, int AArea)
{
    QStringList values;
    for (int c = 0; c < AAreas.Columns().size(); ++c)
        values.append(AAreas.Value(AArea, c));
    return values;
}

// A country with a lake, an island area filling the lake, and a separate
// area; the table has no id column and one row fewer than features.
TMapDataLayer LakeLayer()
{
    TMapDataLayer layer;
    layer.Folder = QStringLiteral("areas");
    layer.HasGeometry = layer.HasTable = true;
    layer.Features = {
        TMapFeature{{Square(0, 0, 20, 20), Square(5, 5, 15, 15)}},
        TMapFeature{{Square(5, 5, 15, 15)}},
        TMapFeature{{Square(-10, 170, 10, 190)}}, // unwrapped across the antimeridian
    };
    layer.Table.Columns = {QStringLiteral(" Name "), QStringLiteral("label-latitude"), QStringLiteral("label-longitude")};
    layer.Table.SetRows({{QStringLiteral("  Country "), QStringLiteral("1.5"), QStringLiteral("2.5")},
                        {QStringLiteral("Island"), QStringLiteral("91"), QStringLiteral("0")}});
    layer.Metadata.Put(dcTitle, QStringLiteral("Lakes"));
    return layer;
}

TEST(AreaPolygons, MapDataLayerAreas)
{
    TCountries areas;
    ASSERT_TRUE(areas.LoadFromMapData(LakeLayer(), true, QStringLiteral("lakes")));
    ASSERT_EQ(areas.Count(), 3);
    EXPECT_EQ(areas.Columns(), (QStringList{"Name", "label-latitude", "label-longitude"}));
    EXPECT_EQ(areas.Metadata().First(dcTitle), QStringLiteral("Lakes"));

    const TCountry& country = areas.Items(0);
    EXPECT_EQ(country.Id, QStringLiteral("1"));
    EXPECT_EQ(country.Name, QStringLiteral("Country"));
    EXPECT_EQ(AreaValues(areas, 0), (QStringList{"Country", "1.5", "2.5"}));
    EXPECT_EQ(country.LabelLat, 1.5); // from the label columns
    EXPECT_EQ(country.LabelLon, 2.5);
    ASSERT_EQ(country.Polygons.size(), 1u);
    EXPECT_EQ(country.Polygons[0].Rings.size(), 2u);
    EXPECT_EQ(country.Polygons[0].Rings[1][0], (TCountryPoint{5000000, 5000000}));
    EXPECT_EQ(country.Polygons[0].MaxLon, 20000000);

    // A label outside the globe falls back to the centre of the largest polygon.
    EXPECT_EQ(areas.Items(1).Id, QStringLiteral("2"));
    EXPECT_EQ(areas.Items(1).LabelLat, 10);
    EXPECT_EQ(areas.Items(1).LabelLon, 10);
    // Fewer rows than features: empty values.
    EXPECT_EQ(AreaValues(areas, 2), (QStringList{"", "", ""}));
    EXPECT_EQ(areas.Items(2).MinLon, 170);
    EXPECT_EQ(areas.Items(2).MaxLon, 190);
    EXPECT_EQ(areas.Items(2).LabelLon, 180);

    EXPECT_EQ(areas.Text(0, u"name"), QStringLiteral("Country"));
    EXPECT_EQ(areas.Text(0, u"missing"), QString());
    EXPECT_EQ(areas.Text(5, u"name"), QString());
    EXPECT_EQ(areas.IndexOfId(u"3"), 2);
    EXPECT_EQ(areas.IndexOfId(u"4"), -1);
    EXPECT_THROW(areas.Items(3), EArgumentOutOfRangeException);

    int polygons = 0, rings = 0, points = 0;
    areas.Totals(polygons, rings, points);
    EXPECT_EQ(std::tuple(polygons, rings, points), std::tuple(3, 4, 16));
}

// The areas of a large layer share the table, whose cells are trimmed
// already, instead of holding a second copy of every cell; a table with
// something to trim still gives the areas trimmed values.
TEST(AreaPolygons, AreasShareTheTable)
{
    TMapDataLayer layer = LakeLayer();
    TCountries untrimmed;
    ASSERT_TRUE(untrimmed.LoadFromMapData(layer, false, QStringLiteral("lakes")));
    EXPECT_FALSE(untrimmed.Values().IsSharedWith(layer.Table));
    EXPECT_EQ(AreaValues(untrimmed, 0), (QStringList{"Country", "1.5", "2.5"}));
    EXPECT_EQ(untrimmed.Items(0).Name, QStringLiteral("Country"));

    // Cells with characters of their own, as a file's are (a literal's are
    // never counted as shared).
    layer.Table.SetRows({QString::fromLatin1("Country,1.5,2.5").split(u','),
                         QString::fromLatin1("Island,91,0").split(u','),
                         QString::fromLatin1("Far,0,180").split(u',')});
    TCountries areas;
    ASSERT_TRUE(areas.LoadFromMapData(layer, false, QStringLiteral("lakes")));
    ASSERT_EQ(areas.Count(), 3);
    EXPECT_TRUE(areas.Values().IsSharedWith(layer.Table));
    EXPECT_EQ(AreaValues(areas, 1), (QStringList{"Island", "91", "0"}));
    EXPECT_EQ(AreaValues(areas, 2), (QStringList{"Far", "0", "180"}));
    EXPECT_TRUE(areas.Items(2).Name.isSharedWith(layer.Table.Value(2, 0)));
    EXPECT_EQ(areas.Text(1, u"label-latitude"), QStringLiteral("91"));
    EXPECT_EQ(areas.Value(1, 3), QString()) << "no such column";
}

TEST(AreaPolygons, HitTest)
{
    TCountries areas;
    ASSERT_TRUE(areas.LoadFromMapData(LakeLayer(), true, QStringLiteral("lakes")));
    struct TCase
    {
        double Lat, Lon;
        int Index;
    };
    const TCase cases[] = {
        {2, 2, 0},         // in the country
        {10, 10, 1},       // in the lake: the island area that fills it
        {30, 30, -1},
        {0, -179.9, 2},    // the +360 offset finds the ring from 170 to 190
        {0, 175, 2},
        {0, 10, 0},        // on the country's southern edge: inside by the crossing test
        {10, 20, -1},      // on its eastern edge
        {20, 10, -1},      // on its northern edge
        {std::nan(""), 0, -1},
        {91, 0, -1},
        {0, 180.5, -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(areas.IndexAt(c.Lat, c.Lon), c.Index) << c.Lat << ", " << c.Lon;

    // Without fill geometry there are no polygons to hit, and labels come
    // from the middle point of the path with the most points (the first on a
    // tie), its longitude folded into -180..180.
    TMapDataLayer lines = LakeLayer();
    lines.Table.Columns = {QStringLiteral("name")};
    lines.Features[0].Paths.push_back(TMapPath{false, {P(1, 178), P(2, 179), P(3, 181), P(4, 182), P(5, 183)}});
    lines.Features[0].Paths.push_back(TMapPath{false, {P(6, 0), P(7, 0), P(8, 0), P(9, 0), P(10, 0)}});
    TCountries outlines;
    ASSERT_TRUE(outlines.LoadFromMapData(lines, false, QStringLiteral("lines")));
    EXPECT_EQ(outlines.IndexAt(2, 2), -1);
    EXPECT_EQ(outlines.Items(0).LabelLat, 3);
    EXPECT_EQ(outlines.Items(0).LabelLon, -179);
    EXPECT_EQ(outlines.Items(0).MaxLon, 183);
    EXPECT_TRUE(outlines.Items(0).Polygons.empty());
    // Squares alone: the middle point of the first ring, index 4 div 2.
    EXPECT_EQ(outlines.Items(1).LabelLat, 15);
    EXPECT_EQ(outlines.Items(1).LabelLon, 15);
}

TEST(AreaPolygons, UnwrapsRingsAndMovesHolesIntoTheirTurn)
{
    // A ring stored with longitudes jumping at the antimeridian, and a hole
    // stored one turn away.
    TMapDataLayer layer;
    layer.HasGeometry = true;
    layer.Features = {TMapFeature{{TMapPath{true, {P(-10, 170), P(-10, -170), P(10, -170), P(10, 170)}},
                                   Square(-2, -176, 2, -174)}}};
    TCountries areas;
    ASSERT_TRUE(areas.LoadFromMapData(layer, true, QStringLiteral("wrap")));
    const TCountryPolygon& polygon = areas.Items(0).Polygons.at(0);
    EXPECT_EQ(polygon.Rings[0][1].Lon, 190000000);
    EXPECT_EQ(polygon.MinLon, 170000000);
    EXPECT_EQ(polygon.MaxLon, 190000000);
    EXPECT_EQ(polygon.Rings[1][0].Lon, 184000000);
    EXPECT_EQ(areas.Items(0).MaxLon, 190);
    EXPECT_EQ(areas.IndexAt(0, -179), 0);
    EXPECT_EQ(areas.IndexAt(0, -175), -1); // in the hole
}

TEST(AreaPolygons, MapDataFileLayers)
{
    // A file holds one row per feature.
    TMapDataLayer first = LakeLayer();
    first.Table.AppendRow({QStringLiteral("Pacific")});
    TMapDataLayer second = first;
    second.Folder = QStringLiteral("second");
    second.Metadata.Put(dcRights, QStringLiteral("Own rights"));
    second.Features.pop_back();
    std::vector<QStringList> rows = second.Table.Rows();
    rows.pop_back();
    second.Table.SetRows(rows);
    TMapDataFile file;
    file.Metadata.Put(dcRights, QStringLiteral("Root rights"));
    file.Layers = {first, second};
    const QString name = testsupport::TempFolder() + QStringLiteral("/areas.mapdata");
    WriteMapDataFile(name, file);

    TCountries areas;
    ASSERT_TRUE(areas.LoadFromMapDataFile(name, QString()));
    EXPECT_EQ(areas.Metadata().First(dcRights), QStringLiteral("Root rights"));
    EXPECT_EQ(areas.Metadata().First(dcTitle), QStringLiteral("Lakes"));
    ASSERT_EQ(areas.Count(), 3);
    EXPECT_EQ(areas.Items(2).Name, QStringLiteral("Pacific"));
    EXPECT_EQ(areas.IndexAt(0, -179.9), 2);
    EXPECT_EQ(areas.IndexAt(10, 10), 1);
    ASSERT_TRUE(areas.LoadFromMapDataFile(name, QStringLiteral("SECOND")));
    EXPECT_EQ(areas.Metadata().First(dcRights), QStringLiteral("Own rights"));
    EXPECT_EQ(areas.Count(), 2);

    EXPECT_FALSE(areas.LoadFromMapDataFile(name, QStringLiteral("third")));
    EXPECT_EQ(areas.Count(), 0);
    EXPECT_TRUE(areas.Columns().isEmpty());
    EXPECT_TRUE(LogHasLine(QStringLiteral("WARNING: Could not read the areas from \"") + name
                           + QStringLiteral("\": it has no layer \"third\".")));

    const QString broken = WriteTemp(QStringLiteral("broken.mapdata"), "not a zip");
    EXPECT_FALSE(areas.LoadFromMapDataFile(broken, QString()));
    EXPECT_TRUE(LogText().contains(QStringLiteral("WARNING: Could not read the areas from \"") + broken
                                   + QStringLiteral("\": It is not a map data file (not a zip archive)")));
}

TEST(AreaPolygons, ColumnCaptions)
{
    EXPECT_EQ(ColumnCaption(u"fill-color"), QStringLiteral("Fill color"));
    EXPECT_EQ(ColumnCaption(u"label_latitude"), QStringLiteral("Label latitude"));
    EXPECT_EQ(ColumnCaption(u"\u00e9t\u00e9"), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(ColumnCaption(u""), QString());
}

const char* const AntimeridianGeoJSON = R"({
  "type": "FeatureCollection", "name": "Pacific",
  "features": [
    {"type": "Feature", "id": "P1", "properties": {"Name": "Across", "pop": 1234.5, "ok": true, "none": null,
      "meta": {"a": [1, 2]}, "note": "tab\there"},
     "geometry": {"type": "Polygon", "coordinates": [[[170, -10], [190, -10], [190, 10], [170, 10], [170, -10]]]}},
    {"type": "Feature", "id": "p2", "properties": {"name": "Open ring", " NOTE ": "second"},
     "geometry": {"type": "MultiPolygon", "coordinates": [[[[0, 0], [10, 0], [10, 10], [0, 10]],
        [[2, 2], [8, 2], [8, 8], [2, 8], [2, 2]]], "skipped", [[[20, 20], [21, 20]]]]}},
    {"type": "Feature", "properties": {"name": "A line"},
     "geometry": {"type": "LineString", "coordinates": [[0, 0], [1, 1]]}},
    {"type": "Feature", "properties": {}, "geometry": null},
    "not an object"
  ]
})";

TEST(AreaPolygons, GeoJSONAreas)
{
    const QString name = WriteTemp(QStringLiteral("pacific.geojson"), AntimeridianGeoJSON);
    TCountries areas;
    ASSERT_TRUE(areas.LoadFromGeoJSON(name));
    EXPECT_TRUE(LogHasLine(QStringLiteral("2 features of \"") + name + QStringLiteral("\" are not polygons; they are left out.")));
    EXPECT_EQ(areas.Metadata().First(dcTitle), QStringLiteral("Pacific"));
    EXPECT_EQ(areas.Columns(), (QStringList{"id", "name", "pop", "ok", "none", "meta", "note"}));
    ASSERT_EQ(areas.Count(), 2);

    // The polygon from 170 to 190 is cut into two polygons of one area.
    const TCountry& across = areas.Items(0);
    EXPECT_EQ(across.Id, QStringLiteral("P1"));
    EXPECT_EQ(AreaValues(areas, 0), (QStringList{"P1", "Across", "1234.5", "true", "", "{\"a\":[1,2]}", "tab here"}));
    ASSERT_EQ(across.Polygons.size(), 2u);
    EXPECT_EQ(across.Polygons[0].MinLon, 170000000);
    EXPECT_EQ(across.Polygons[0].MaxLon, 180000000);
    EXPECT_EQ(across.Polygons[1].MinLon, -180000000);
    EXPECT_EQ(across.Polygons[1].MaxLon, -170000000);
    EXPECT_EQ(across.MinLon, -180);
    EXPECT_EQ(across.MaxLon, 180);
    EXPECT_EQ(areas.IndexAt(0, 175), 0);
    EXPECT_EQ(areas.IndexAt(0, -175), 0);
    EXPECT_EQ(areas.IndexAt(0, -165), -1);

    // The open outer ring reads like a closed one; the hole works.
    const TCountry& open = areas.Items(1);
    EXPECT_EQ(AreaValues(areas, 1), (QStringList{"p2", "Open ring", "", "", "", "", "second"}));
    ASSERT_EQ(open.Polygons.size(), 1u); // the two-point ring is left out
    EXPECT_EQ(open.Polygons[0].Rings.size(), 2u);
    EXPECT_EQ(open.Polygons[0].Rings[0].size(), 4u);
    EXPECT_EQ(open.Polygons[0].Rings[1].size(), 4u);
    EXPECT_EQ(open.LabelLat, 5);
    EXPECT_EQ(areas.IndexAt(1, 1), 1);
    EXPECT_EQ(areas.IndexAt(5, 5), -1);
    EXPECT_EQ(areas.IndexOfId(u"P2"), 1);

    // A ring with its closing point repeated and one without give the same area.
    auto ringFile = [](const char* ARing) {
        return WriteTemp(QStringLiteral("ring.geojson"),
                         QByteArray(R"({"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [)") + ARing
                             + "]}}");
    };
    TCountries closed, open2;
    ASSERT_TRUE(closed.LoadFromGeoJSON(ringFile("[[1, 1], [4, 1], [4, 3], [1, 1]]")));
    ASSERT_TRUE(open2.LoadFromGeoJSON(ringFile("[[1, 1], [4, 1], [4, 3]]")));
    ASSERT_EQ(closed.Items(0).Polygons.size(), 1u);
    EXPECT_EQ(closed.Items(0).Polygons[0].Rings, open2.Items(0).Polygons[0].Rings);
    EXPECT_EQ(closed.Items(0).Polygons[0].Rings[0].size(), 3u);
}

TEST(AreaPolygons, GeoJSONIds)
{
    auto collection = [](const QString& AFeatures) {
        return QStringLiteral(R"({"type": "FeatureCollection", "features": [%1]})").arg(AFeatures).toUtf8();
    };
    auto feature = [](const QString& AIdMember, const QString& AIdProperty) {
        return QStringLiteral(R"({"type": "Feature", %1 "properties": {%2},
            "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [1, 0], [1, 1]]]}})")
            .arg(AIdMember, AIdProperty);
    };
    struct TCase
    {
        QString Features;
        QStringList Ids;
    };
    const TCase cases[] = {
        {feature("\"id\": 7,", "\"ID\": \"x\"") + u',' + feature("\"id\": \"b\",", ""), {"7", "b"}},
        {feature("", "\"ID\": \"x\"") + u',' + feature("", "\"id\": \"y\""), {"x", "y"}},
        {feature("\"id\": \"a\",", "\"id\": \"x\"") + u',' + feature("\"id\": \"A\",", "\"Id\": \"X\""), {"1", "2"}},
        {feature("", "\"id\": \"x\"") + u',' + feature("", "\"id\": \" \""), {"1", "2"}},
        {feature("\"id\": null,", "\"id\": \"x\"") + u',' + feature("\"id\": \"q\",", "\"id\": \"z\""), {"x", "z"}},
    };
    for (const TCase& c : cases)
    {
        const QString name = WriteTemp(QStringLiteral("ids.geojson"), collection(c.Features));
        TCountries areas;
        ASSERT_TRUE(areas.LoadFromGeoJSON(name)) << c.Features.toStdString();
        QStringList ids;
        for (int i = 0; i < areas.Count(); ++i)
            ids << areas.Items(i).Id;
        EXPECT_EQ(ids, c.Ids) << c.Features.toStdString();
        EXPECT_EQ(areas.Columns().mid(0, 2), (QStringList{"id", "name"}));
        EXPECT_EQ(areas.Columns().size(), 2); // a property "id" in any case is no further column
    }
}

TEST(AreaPolygons, GeoJSONFailures)
{
    struct TCase
    {
        QByteArray Text;
        QString Message;
    };
    const QString polygon = QStringLiteral(R"({"type": "Polygon", "coordinates": [[[0, 0], [1, 0], [%1]]]})");
    const TCase cases[] = {
        {"{ not json", "it is not valid JSON: parse error at line 1, column 4: syntax error while parsing object key - "
                       "invalid literal; last read: '{ no'; expected string literal"},
        {"{\"type\": \"FeatureCollection\",\n \"features\": [\n  {\"type\": \"Feature\",}\n]}",
         "it is not valid JSON: parse error at line 3, column 22: syntax error while parsing object key - unexpected "
         "'}'; expected string literal"},
        {"[1, 2]", "it is not a GeoJSON object"},
        {R"({"type": "Topology"})", "it is not a GeoJSON FeatureCollection or Feature"},
        {R"({"type": "FeatureCollection", "features": {}})", "the FeatureCollection has no features"},
        {R"({"type": "FeatureCollection", "features": [{"geometry": {"type": "Point", "coordinates": [1, 2]}}, {}]})",
         "it has no Polygon or MultiPolygon features (2 other ones)"},
        {(R"({"type": "Feature", "geometry": )" + polygon.arg(QStringLiteral("1")) + u'}').toUtf8(),
         "a point of a ring is not [longitude, latitude]"},
        {(R"({"type": "Feature", "geometry": )" + polygon.arg(QStringLiteral("\"1\", 2")) + u'}').toUtf8(),
         "a point of a ring is not [longitude, latitude]"},
        {(R"({"type": "Feature", "geometry": )" + polygon.arg(QStringLiteral("600, 12.5")) + u'}').toUtf8(),
         "a point is out of range (600, 12.5)"},
        {(R"({"type": "Feature", "geometry": )" + polygon.arg(QStringLiteral("1, -90.5")) + u'}').toUtf8(),
         "a point is out of range (1, -90.5)"},
    };
    for (const TCase& c : cases)
    {
        const QString name = WriteTemp(QStringLiteral("bad.geojson"), c.Text);
        TCountries areas;
        EXPECT_FALSE(areas.LoadFromGeoJSON(name)) << c.Text.constData();
        EXPECT_EQ(areas.Count(), 0);
        EXPECT_TRUE(LogHasLine(QStringLiteral("WARNING: Could not read the areas from \"") + name + QStringLiteral("\": ")
                               + c.Message + u'.'))
            << c.Message.toStdString();
    }

    // Nesting far deeper than GeoJSON needs is refused rather than followed.
    const QByteArray deep = QByteArray(R"({"type": "Feature", "properties": {"deep": )") + QByteArray(200000, '[')
                            + QByteArray(200000, ']') + R"(}, "geometry": )" + polygon.arg("1, 1").toUtf8() + '}';
    const QString deepName = WriteTemp(QStringLiteral("deep.geojson"), deep);
    TCountries deepAreas;
    EXPECT_FALSE(deepAreas.LoadFromGeoJSON(deepName));
    EXPECT_TRUE(LogHasLine(QStringLiteral("WARNING: Could not read the areas from \"") + deepName
                           + QStringLiteral("\": it is nested more than 512 levels deep.")));

    // A Feature alone is an area file too; a file above the size limit is not read.
    const QString single =
        WriteTemp(QStringLiteral("single.json"), (R"({"type": "Feature", "geometry": )" + polygon.arg("1, 1") + u'}').toUtf8());
    TCountries areas;
    EXPECT_TRUE(areas.LoadFromGeoJSON(single));
    EXPECT_EQ(areas.Items(0).Id, QStringLiteral("1"));

    const QString huge = WriteTemp(QStringLiteral("huge.geojson"), "{");
    QFile file(huge);
    ASSERT_TRUE(file.resize(TCountries::GeoJSONSizeLimit + 1)); // sparse: no disk used
    EXPECT_FALSE(areas.LoadFromGeoJSON(huge));
    EXPECT_TRUE(LogHasLine(QStringLiteral("WARNING: Could not read the areas from \"") + huge
                           + QStringLiteral("\": it is larger than 512 MiB.")));
    EXPECT_FALSE(areas.LoadFromGeoJSON(huge + QStringLiteral(".missing")));
}

TEST(AreaPolygons, GeoJSONAreaFileTest)
{
    const QByteArray area = R"({"type" :
        "MultiPolygon", "coordinates": []})";
    const QByteArray padding(4194304 - 10, ' ');
    struct TCase
    {
        QByteArray Text;
        bool Area;
    };
    const TCase cases[] = {
        {area, true},
        {R"({"type":"Polygon"})", true},
        {R"({"type": "polygon"})", false},
        {R"({"type": "LineString"})", false},
        {padding + area, false},          // beyond the first 4 MiB
        {QByteArray(4194304 - 40, ' ') + area, true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsGeoJSONAreaFile(WriteTemp(QStringLiteral("test.json"), c.Text)), c.Area) << c.Text.right(60).constData();
    EXPECT_FALSE(IsGeoJSONAreaFile(testsupport::TempFolder() + QStringLiteral("/missing.json")));
}

TEST(AreaPolygons, CuttingPolygonsAtTheAntimeridian)
{
    // A ring west of -180 (stored from -190) and one that spans more than a turn.
    const auto west = CutAtAntimeridian({{{-190, 0}, {-170, 0}, {-170, 10}, {-190, 10}}});
    ASSERT_EQ(west.size(), 2u);
    double minX = 1000, maxX = -1000;
    for (const TGeoPoint& p : west[0][0])
    {
        minX = qMin(minX, p.X);
        maxX = qMax(maxX, p.X);
    }
    EXPECT_EQ(minX, 170); // the part beyond -180, moved a turn east
    EXPECT_EQ(maxX, 180);
    // A polygon within the globe stays one polygon with its hole.
    const auto inside = CutAtAntimeridian({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {4, 2}, {4, 4}}});
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].size(), 2u);
    EXPECT_TRUE(CutAtAntimeridian({}).empty());
}

TEST(AreaPolygons, NaturalEarthCountries)
{
    // The 1:110m countries of the world-atlas package, converted into a map
    // data file as topojson-to-mapdata does and read back as areas.
    HALVEX_REQUIRE_DATA(path, "npm/world-atlas/countries-110m.json");
    QFile source(path);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString name = testsupport::TempFolder() + QStringLiteral("/countries-110m.mapdata");
    WriteMapDataFile(name, TopoJSONToMapData(ReadTopoJSON(source.readAll()), QStringLiteral("countries")));
    TCountries countries;
    ASSERT_TRUE(countries.LoadFromMapDataFile(name, QStringLiteral("Countries")));
    ASSERT_EQ(countries.Count(), 177);
    // Some geometries have no id: the ids are the feature numbers.
    EXPECT_EQ(countries.Columns().mid(0, 2), (QStringList{"source-id", "name"}));
    EXPECT_EQ(countries.Items(0).Id, QStringLiteral("1"));
    struct TCase
    {
        double Lat, Lon;
        const char* Name;
    };
    const TCase cases[] = {
        {48.85, 2.35, "France"},
        {-33.9, 151.2, "Australia"},
        {-17.8, 178.0, "Fiji"},
        // Vanua Levu crosses the antimeridian: its unwrapped ring runs from
        // -181.4 to -179.8, found from both sides.
        {-16.3, -179.9, "Fiji"},
        {-16.6, 179.5, "Fiji"},
        {66.0, -172.0, "Russia"},
        {68.0, -179.5, "Russia"}, // Chukotka, whose ring runs on past 180
        {68.0, 179.5, "Russia"},
        {55.75, 37.6, "Russia"},
        {39.0, -98.0, "United States of America"},
        {40.7, -74.0, nullptr}, // at this scale the coast leaves New York in the sea
        {-54.8, -68.3, "Argentina"},
        {0, -30, nullptr},
        {-80, 0, "Antarctica"},
        {-29.5, 28.2, "Lesotho"}, // in a hole of South Africa
        {-30.5, 24.0, "South Africa"},
    };
    for (const TCase& c : cases)
    {
        const int index = countries.IndexAt(c.Lat, c.Lon);
        EXPECT_EQ(index < 0 ? QString() : countries.Items(index).Name, QString::fromUtf8(c.Name ? c.Name : ""))
            << c.Lat << ", " << c.Lon;
    }
    int polygons = 0, rings = 0, points = 0;
    countries.Totals(polygons, rings, points);
    EXPECT_GE(polygons, 177);
    EXPECT_GT(rings, polygons); // South Africa's hole at least
}

TEST(AreaPolygons, NaturalEarthAsGeoJSONAgreesWithTheMapDataLayer)
{
    // The same countries once as a map data layer (rings unwrapped across the
    // antimeridian, found through the longitude offsets) and once as GeoJSON
    // (polygons cut at the meridian): the hit test must agree everywhere.
    HALVEX_REQUIRE_DATA(path, "npm/world-atlas/countries-110m.json");
    QFile source(path);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const TMapDataLayer layer =
        TopoJSONToMapData(ReadTopoJSON(source.readAll()), QStringLiteral("countries")).Layers.at(0);
    TCountries fromMapData;
    ASSERT_TRUE(fromMapData.LoadFromMapData(layer, true, QStringLiteral("countries")));

    // Each polygon with its holes, the longitudes as stored, rings closed.
    nlohmann::json features = nlohmann::json::array();
    for (int f = 0; f < layer.FeatureCount(); ++f)
    {
        const TMapFeature& feature = layer.Features[std::size_t(f)];
        nlohmann::json polygons = nlohmann::json::array();
        for (const TMapPolygon& polygon : MapFeaturePolygons(feature))
        {
            nlohmann::json rings = nlohmann::json::array();
            std::vector<int> paths{polygon.Outer};
            paths.insert(paths.end(), polygon.Holes.begin(), polygon.Holes.end());
            for (const int p : paths)
            {
                nlohmann::json ring = nlohmann::json::array();
                const std::vector<TMapPoint>& points = feature.Paths[std::size_t(p)].Points;
                for (std::size_t i = 0; i <= points.size(); ++i)
                {
                    const TMapPoint& point = points[i % points.size()];
                    ring.push_back({point.Lon / 1e7, point.Lat / 1e7});
                }
                rings.push_back(ring);
            }
            polygons.push_back(rings);
        }
        features.push_back({{"type", "Feature"},
                            {"properties", {{"name", layer.Table.ValueOf(f, u"name").toStdString()}}},
                            {"geometry", {{"type", "MultiPolygon"}, {"coordinates", polygons}}}});
    }
    const nlohmann::json collection = {{"type", "FeatureCollection"}, {"features", features}};
    const QString name = WriteTemp(QStringLiteral("countries-110m.geojson"), QByteArray::fromStdString(collection.dump()));
    ASSERT_TRUE(IsGeoJSONAreaFile(name));
    TCountries fromGeoJSON;
    ASSERT_TRUE(fromGeoJSON.LoadFromGeoJSON(name));
    ASSERT_EQ(fromGeoJSON.Count(), fromMapData.Count());

    int hits = 0;
    QStringList differences;
    for (double lat = -88.75; lat < 90; lat += 2.5)
        for (double lon = -179.6; lon <= 180; lon += 2.2)
        {
            const int a = fromMapData.IndexAt(lat, lon);
            const int b = fromGeoJSON.IndexAt(lat, lon);
            hits += a >= 0;
            if (a != b)
                differences << QStringLiteral("%1,%2: %3 / %4").arg(lat).arg(lon).arg(a).arg(b);
        }
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QStringLiteral("; ")).toStdString();
    EXPECT_GT(hits, 2000); // land, Antarctica included
    // The antimeridian pieces of Fiji and Russia are found in both.
    for (const auto& [lat, lon] : {std::pair{-16.3, -179.9}, {-16.6, 179.5}, {68.0, -179.5}, {68.0, 179.5}})
    {
        EXPECT_GE(fromGeoJSON.IndexAt(lat, lon), 0) << lat << ", " << lon;
        EXPECT_EQ(fromGeoJSON.IndexAt(lat, lon), fromMapData.IndexAt(lat, lon)) << lat << ", " << lon;
    }
}

} // namespace
