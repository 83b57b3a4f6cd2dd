/*
 * Decodes TopoJSON text into paths of latitude and longitude and turns these into map layers with
 * attribute tables. A decoder first converts the topology's arcs to points; geometries then refer
 * to arcs by index and are assembled from them. ReadTopoJSON gives the objects that
 * TopoJSONToMapData takes, while ReadTopoJSONSharedArcs works separately from the same text and
 * returns the arcs used by more than one geometry of an object. Text that breaks the expected
 * structure ends in an EMapData exception with a reason.
 */
#include "UTopoJSON.h"

#include "UMapDataText.h"
#include "UMapJSON.h"
#include "foundation/UInvariantNumbers.h"


#include <QSet>

namespace {

using TJson = TMapJson;
using TPoint = TMapLatLon;

// Never returns, so callers test a condition, call this and go on using the value without an else
// branch.
[[noreturn]] void NotTopoJSON(const QString& AReason)
{
    throw EMapData(QStringLiteral("The text is not TopoJSON: ") + AReason);
}

// The length is passed on, so a zero character inside a JSON string does not cut the text.
QString Text(const std::string& AText)
{
    return QString::fromUtf8(AText.data(), qsizetype(AText.size()));
}

// A property's value as a table cell.
QString ValueText(const TJson& AValue)
{
    // Signed and unsigned integers are handled apart so that values above the signed 64-bit range,
    // such as 18446744073709551615, keep all their digits. Null gives an empty cell; an array or
    // object is written as its JSON text.
    switch (AValue.type())
    {
    case TJson::value_t::string:
        return Text(AValue.get_ref<const std::string&>());
    case TJson::value_t::number_integer:
        return QString::number(AValue.get<qint64>());
    case TJson::value_t::number_unsigned:
        return QString::number(AValue.get<quint64>());
    case TJson::value_t::number_float:
        return FloatToStrShortest(AValue.get<double>());
    case TJson::value_t::boolean:
        return AValue.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case TJson::value_t::null:
        return QString();
    default:
        return Text(AValue.dump());
    }
}

// The member "type" when it is a string, else ''.
std::string TypeOf(const TJson& AObject)
{
    // Calling find on something that is not an object gives end(), so a null geometry yields ''
    // instead of an exception.
    const auto type = AObject.find("type");
    return type != AObject.end() && type->is_string() ? type->get<std::string>() : std::string();
}

double Number(const TJson& AValue)
{
    if (!AValue.is_number())
        NotTopoJSON(QStringLiteral("a coordinate is not a number"));
    return AValue.get<double>();
}

// Holds the transform and the decoded arcs. Nothing changes after construction, so one decoder
// serves all geometries, and an arc used by two neighbours is converted once.
class TDecoder
{
public:
    explicit TDecoder(const TJson& ATopology)
    {
        const auto transform = ATopology.find("transform");
        // Without a transform the coordinates are plain degrees and are used as they stand. With
        // one, both scale and translate are required, each with at least two numbers.
        if (transform != ATopology.end() && transform->is_object())
        {
            // value() returns a temporary here; binding it to a const reference keeps it alive to
            // the end of the block.
            const TJson& scale = transform->value("scale", TJson());
            const TJson& translate = transform->value("translate", TJson());
            if (!scale.is_array() || scale.size() < 2 || !translate.is_array() || translate.size() < 2)
                NotTopoJSON(QStringLiteral("its transform has no scale and translate"));
            FQuantized = true;
            FScaleX = Number(scale[0]);
            FScaleY = Number(scale[1]);
            FTranslateX = Number(translate[0]);
            FTranslateY = Number(translate[1]);
        }
        const auto arcs = ATopology.find("arcs");
        if (arcs == ATopology.end() || !arcs->is_array())
            NotTopoJSON(QStringLiteral("it has no arcs"));
        FArcs.reserve(arcs->size());
        for (const TJson& arc : *arcs)
        {
            if (!arc.is_array())
                NotTopoJSON(QStringLiteral("an arc is not an array of positions"));
            std::vector<TPoint>& points = FArcs.emplace_back();
            points.reserve(arc.size());
            // The sums start again at zero for each arc, so the first position of an arc is
            // absolute and the following ones are relative to it.
            double x = 0, y = 0;
            for (const TJson& position : arc)
            {
                // In a quantized topology the arc's positions are deltas. With scale 0.01 and
                // translate 10 for x, the values 100 and 5 give the sums 100 and 105, and so the
                // longitudes 11 and 11.05.
                const TPoint p = Position(position, x, y, FQuantized);
                points.push_back(p);
            }
        }
    }

    // A position; in a quantized arc each position is the difference from the
    // one before (AX, AY carry the running sums).
    TPoint Position(const TJson& APosition, double& AX, double& AY, bool ADelta) const
    {
        // Elements after the second, such as a height, are accepted and ignored.
        if (!APosition.is_array() || APosition.size() < 2)
            NotTopoJSON(QStringLiteral("a position is not [x, y]"));
        double x = Number(APosition[0]);
        double y = Number(APosition[1]);
        if (FQuantized)
        {
            // False for Point and MultiPoint, whose positions are quantized but absolute: they are
            // scaled and translated without touching the sums.
            if (ADelta)
            {
                AX += x;
                AY += y;
                x = AX;
                y = AY;
            }
            x = x * FScaleX + FTranslateX;
            y = y * FScaleY + FTranslateY;
        }
        // JSON puts x (longitude) first, while the point type takes latitude first.
        return TPoint{y, x};
    }

    // The points of a chain of arcs.
    std::vector<TPoint> Chain(const TJson& AIndexes) const
    {
        if (!AIndexes.is_array())
            NotTopoJSON(QStringLiteral("a line or ring is not an array of arc indexes"));
        std::vector<TPoint> points;
        for (const TJson& index : AIndexes)
        {
            if (!index.is_number_integer())
                NotTopoJSON(QStringLiteral("an arc index is not an integer"));
            const qint64 i = index.get<qint64>();
            // A negative index means the arc is run backwards, and its complement is the arc
            // number: -1 is arc 0, -3 is arc 2. The result is never negative, so only the upper
            // bound needs a check.
            const qint64 arc = i >= 0 ? i : ~i;
            if (arc >= qint64(FArcs.size()))
                NotTopoJSON(QStringLiteral("the arc index %1 is out of range").arg(i));
            const std::vector<TPoint>& source = FArcs[std::size_t(arc)];
            // Adjoining arcs repeat the point where they meet, so each arc after the first drops
            // its leading point in running direction: A B C followed by C D gives A B C D. The
            // qMin below keeps an empty arc from being stepped past its end.
            const std::size_t skip = points.empty() ? 0 : 1;
            if (i >= 0)
                points.insert(points.end(), source.begin() + std::ptrdiff_t(qMin(skip, source.size())), source.end());
            else
                points.insert(points.end(), source.rbegin() + std::ptrdiff_t(qMin(skip, source.size())), source.rend());
        }
        return points;
    }

    void AddRing(const TJson& AIndexes, std::vector<TTopoPath>& APaths) const
    {
        std::vector<TPoint> points = Chain(AIndexes);
        // A closed path carries its closure in the flag, so the repeated last point is dropped: A
        // B C A becomes A B C. The size test leaves a ring of a single point as it is.
        if (points.size() >= 2 && points.front().Lat == points.back().Lat && points.front().Lon == points.back().Lon)
            points.pop_back();
        APaths.push_back(TTopoPath{true, std::move(points)});
    }

    // Appends to APaths and never clears it, so a GeometryCollection can gather the paths of its
    // members by recursion. A type not listed here adds nothing and raises no error.
    void AddGeometry(const TJson& AGeometry, std::vector<TTopoPath>& APaths) const
    {
        const std::string type = TypeOf(AGeometry);
        // Stands in for a missing member. It is null, so the array checks report the absence like
        // any wrong value; it must be declared before the references that may bind to it.
        const TJson none;
        const auto arcsAt = AGeometry.find("arcs");
        const TJson& arcs = arcsAt == AGeometry.end() ? none : *arcsAt;
        const auto coordinatesAt = AGeometry.find("coordinates");
        const TJson& coordinates = coordinatesAt == AGeometry.end() ? none : *coordinatesAt;
        auto requireArray = [](const TJson& AValue, const char* AWhat) {
            if (!AValue.is_array())
                NotTopoJSON(QStringLiteral("a %1 has no array").arg(QLatin1String(AWhat)));
        };
        // Position wants running sums, but points are read with ADelta false, so these two stay
        // unused zeros.
        double x = 0, y = 0;
        // Each ring becomes a closed path of its own, outer rings and holes alike, in the order of
        // the file.
        if (type == "Polygon")
        {
            requireArray(arcs, "Polygon");
            for (const TJson& ring : arcs)
                AddRing(ring, APaths);
        }
        else if (type == "MultiPolygon")
        {
            requireArray(arcs, "MultiPolygon");
            for (const TJson& polygon : arcs)
            {
                requireArray(polygon, "MultiPolygon");
                for (const TJson& ring : polygon)
                    AddRing(ring, APaths);
            }
        }
        else if (type == "LineString")
            APaths.push_back(TTopoPath{false, Chain(arcs)});
        else if (type == "MultiLineString")
        {
            requireArray(arcs, "MultiLineString");
            for (const TJson& line : arcs)
                APaths.push_back(TTopoPath{false, Chain(line)});
        }
        else if (type == "Point")
            APaths.push_back(TTopoPath{false, {Position(coordinates, x, y, false)}});
        else if (type == "MultiPoint")
        {
            requireArray(coordinates, "MultiPoint");
            for (const TJson& position : coordinates)
                APaths.push_back(TTopoPath{false, {Position(position, x, y, false)}});
        }
        else if (type == "GeometryCollection")
        {
            // Members are read for their shapes only; their own ids and properties are not looked
            // at here.
            const auto geometries = AGeometry.find("geometries");
            if (geometries == AGeometry.end())
                NotTopoJSON(QStringLiteral("a GeometryCollection has no array"));
            requireArray(*geometries, "GeometryCollection");
            for (const TJson& geometry : *geometries)
                AddGeometry(geometry, APaths);
        }
        // A null geometry (no type) has no paths.
    }

    // The decoded points of arc AIndex (not reversed).
    const std::vector<TPoint>& Arc(std::size_t AIndex) const { return FArcs[AIndex]; }
    // Bound for the index passed to Arc, which does no check of its own.
    std::size_t ArcCount() const { return FArcs.size(); }

private:
    bool FQuantized = false;
    // The defaults change nothing; Position applies the four values only when FQuantized is set.
    double FScaleX = 1, FScaleY = 1, FTranslateX = 0, FTranslateY = 0;
    std::vector<std::vector<TPoint>> FArcs;
};

// Gathers one geometry's type, id, properties and paths. A geometry of a type without paths is
// still returned, so its attributes are kept.
TTopoGeometry ReadGeometry(const TDecoder& ADecoder, const TJson& AGeometry)
{
    TTopoGeometry result;
    if (!AGeometry.is_object())
        NotTopoJSON(QStringLiteral("a geometry is not an object"));
    result.Type = Text(TypeOf(AGeometry));
    const auto id = AGeometry.find("id");
    // A null id counts as missing, whereas 0 or an empty string counts as present.
    if (id != AGeometry.end() && !id->is_null())
    {
        result.HasId = true;
        result.Id = ValueText(*id);
    }
    const auto properties = AGeometry.find("properties");
    if (properties != AGeometry.end() && properties->is_object())
        for (const auto& [name, value] : properties->items())
        {
            // Names and values are appended in pairs, and the table code relies on both lists
            // having the same order and length.
            result.PropertyNames << Text(name);
            result.PropertyValues << ValueText(value);
        }
    ADecoder.AddGeometry(AGeometry, result.Paths);
    return result;
}

TMapPoint ToMapPoint(const TMapLatLon& APoint)
{
    return TMapPoint{DegreesToE7(APoint.Lat), DegreesToE7(APoint.Lon)};
}

// Makes a folder name from a-z, 0-9, '-' and '_' that is not yet in AUsed, and records it there.
// Other characters become '-' one by one, so "New York" gives "new-york".
QString FolderName(const QString& AName, QSet<QString>& AUsed)
{
    QString base;
    for (const QChar ch : AName)
    {
        const char16_t c = AsciiLowerChar(ch.unicode());
        base += ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_') ? QChar(c) : QChar(u'-');
    }
    if (base.isEmpty())
        base = QStringLiteral("layer");
    QString folder = base;
    // Different names can end up the same, as "a b" and "a-b" do; the first keeps the plain form
    // and later ones get -2, -3 and so on. The result therefore depends on the order of the calls.
    for (int n = 2; AUsed.contains(folder); ++n)
        folder = base + u'-' + QString::number(n);
    AUsed.insert(folder);
    return folder;
}

// Every arc index under AArcs (nested arrays of integers), as arc numbers.
void CollectArcs(const TJson& AArcs, std::vector<std::size_t>& AResult)
{
    // The recursion copes with any nesting, from a line's flat list to a MultiPolygon's three
    // levels. Direction is dropped: 2 and -3 both give arc 2, so neighbours that run a border in
    // opposite directions are matched. The range is left for the caller to check.
    if (AArcs.is_number_integer())
    {
        const qint64 i = AArcs.get<qint64>();
        AResult.push_back(std::size_t(i >= 0 ? i : ~i));
    }
    else if (AArcs.is_array())
        for (const TJson& item : AArcs)
            CollectArcs(item, AResult);
}

// Common entry for both readers: afterwards the root is known to be an object of type Topology,
// but its arcs and objects are still unchecked.
TJson ParseTopology(const QByteArray& AJson)
{
    TJson topology;
    QString error;
    if (!ParseMapJSON(AJson, topology, &error))
        NotTopoJSON(error);
    if (!topology.is_object() || TypeOf(topology) != "Topology")
        NotTopoJSON(QStringLiteral("its type is not Topology"));
    return topology;
}

std::vector<TTopoPath> SharedArcs(const QByteArray& AJson, const QString& AObject);

} // namespace

std::vector<TTopoPath> ReadTopoJSONSharedArcs(const QByteArray& AJson, const QString& AObject)
{
    // The JSON library throws its own exceptions on a type mismatch, for instance when the named
    // object is not an object; they become the same exception as the other format errors.
    try
    {
        return SharedArcs(AJson, AObject);
    }
    catch (const TJson::exception& e)
    {
        NotTopoJSON(QString::fromUtf8(e.what()));
    }
}

namespace {

// Notes for each arc the first geometry that uses it and marks the arc once a different geometry
// does too. For a map of regions these arcs are the inner borders, each returned once however many
// regions touch it.
std::vector<TTopoPath> SharedArcs(const QByteArray& AJson, const QString& AObject)
{
    const TJson topology = ParseTopology(AJson);
    const TDecoder decoder(topology);
    const auto objects = topology.find("objects");
    const std::string name = AObject.toStdString();
    // The contains test is essential: indexing a const JSON object with a key it lacks is
    // undefined behaviour.
    if (objects == topology.end() || !objects->is_object() || !objects->contains(name))
        NotTopoJSON(QStringLiteral("it has no object %1").arg(AObject));
    // An object that is a single geometry has no such member. The null value is then treated as an
    // empty list, and the result is empty.
    const TJson& geometries = (*objects)[name].value("geometries", TJson());
    // The first geometry that uses each arc, and whether a second one does.
    std::vector<qint64> firstUser(decoder.ArcCount(), -1);
    std::vector<bool> shared(decoder.ArcCount(), false);
    qint64 g = 0;
    for (const TJson& geometry : geometries.is_array() ? geometries : TJson::array())
    {
        std::vector<std::size_t> arcs;
        if (geometry.is_object())
            CollectArcs(geometry.value("arcs", TJson()), arcs);
        for (const std::size_t arc : arcs)
        {
            // CollectArcs does not check the range, and the vectors below are indexed with this
            // number.
            if (arc >= decoder.ArcCount())
                NotTopoJSON(QStringLiteral("the arc index %1 is out of range").arg(arc));
            // The geometry's number is stored, not a count, so one that uses an arc twice does not
            // share it with itself. If geometry 0 uses arc 4 twice, it stays unshared; when
            // geometry 2 uses it as well, it is marked.
            if (firstUser[arc] < 0)
                firstUser[arc] = g;
            else if (firstUser[arc] != g)
                shared[arc] = true;
        }
        ++g;
    }
    std::vector<TTopoPath> result;
    // The result follows the order of the arc numbers, with points in stored direction. An arc
    // with fewer than two points draws no line and is left out.
    for (std::size_t arc = 0; arc < shared.size(); ++arc)
        if (shared[arc] && decoder.Arc(arc).size() >= 2)
            result.push_back(TTopoPath{false, decoder.Arc(arc)});
    return result;
}

} // namespace

// Returns one entry per member of "objects". Decoding is complete when it returns, so the result
// does not refer to the parsed JSON.
std::vector<TTopoObject> ReadTopoJSON(const QByteArray& AJson)
{
    const TJson topology = ParseTopology(AJson);
    const TDecoder decoder(topology);
    const auto objects = topology.find("objects");
    if (objects == topology.end() || !objects->is_object())
        NotTopoJSON(QStringLiteral("it has no objects"));

    std::vector<TTopoObject> result;
    try
    {
        for (const auto& [name, object] : objects->items())
        {
            TTopoObject& out = result.emplace_back();
            out.Name = Text(name);
            if (!object.is_object())
                NotTopoJSON(QStringLiteral("the object %1 is not an object").arg(out.Name));
            // A top-level collection is spread out into one geometry per member, each with its own
            // id and properties; any other object becomes a list of one. A collection without a
            // geometries array stays in the result, empty.
            if (TypeOf(object) == "GeometryCollection")
            {
                const auto geometries = object.find("geometries");
                if (geometries != object.end() && geometries->is_array())
                    for (const TJson& geometry : *geometries)
                        out.Geometries.push_back(ReadGeometry(decoder, geometry));
            }
            else
                out.Geometries.push_back(ReadGeometry(decoder, object));
        }
    }
    catch (const TJson::exception& e)
    {
        NotTopoJSON(QString::fromUtf8(e.what()));
    }
    return result;
}

// Makes one layer per object. Within a layer every geometry adds one feature and, if there is a
// table, one row, so row n belongs to feature n.
TMapDataFile TopoJSONToMapData(const std::vector<TTopoObject>& AObjects, const QString& ATitle)
{
    TMapDataFile file;
    file.Metadata.Put(dcTitle, ATitle);
    QSet<QString> folders;
    for (const TTopoObject& object : AObjects)
    {
        TMapDataLayer& layer = file.Layers.emplace_back();
        layer.Folder = FolderName(object.Name, folders);
        layer.Metadata.Put(dcTitle, object.Name);
        layer.HasGeometry = true;

        // The id column: a key when every id is there and unique.
        bool anyId = false;
        // A single missing, blank or repeated id clears this for the whole layer. The ids 1, 2, 2
        // are kept, but their column is then called "source-id" instead of "id".
        bool idIsKey = true;
        QSet<QString> keys;
        for (const TTopoGeometry& geometry : object.Geometries)
        {
            anyId = anyId || geometry.HasId;
            // Ids are compared in the form IdKey gives the trimmed text, not as written; the table
            // still receives the original text.
            const QString key = IdKey(MapTrimView(geometry.Id));
            if (!geometry.HasId || key.isEmpty() || keys.contains(key))
                idIsKey = false;
            keys.insert(key);
        }
        QStringList columns;
        if (anyId)
            columns << (idIsKey ? QStringLiteral("id") : QStringLiteral("source-id"));
        // Index of the first property column: 1 when there is an id column, else 0. Searches start
        // here, so a property that is itself called "id" is not mistaken for the id column.
        const qsizetype firstProperty = columns.size();
        // The columns are the union of all property names, in the order they are first met, since
        // geometries need not have the same properties.
        for (const TTopoGeometry& geometry : object.Geometries)
            for (const QString& name : geometry.PropertyNames)
                if (!columns.mid(firstProperty).contains(name))
                    columns << name;
        layer.Table.Columns = columns;
        layer.HasTable = !columns.isEmpty(); // an object without ids and properties needs no table

        for (const TTopoGeometry& geometry : object.Geometries)
        {
            if (layer.HasTable)
            {
                // Starts as empty cells, so a property this geometry lacks stays blank.
                QStringList row(columns.size());
                if (anyId)
                    row[0] = geometry.Id;
                // The search always succeeds, because the loop above has added every property name
                // of every geometry.
                for (qsizetype p = 0; p < geometry.PropertyNames.size(); ++p)
                    row[columns.indexOf(geometry.PropertyNames[p], firstProperty)] = geometry.PropertyValues[p];
                layer.Table.AppendRow(row);
            }

            // Added even when no path survives the test below; leaving it out would shift the
            // later features against their rows.
            TMapFeature& feature = layer.Features.emplace_back();
            for (const TTopoPath& path : geometry.Paths)
            {
                // A closed path needs three points to enclose an area. An open path with one point
                // is kept, as that is how Point and MultiPoint arrive.
                if (path.Points.empty() || (path.Closed && path.Points.size() < 3))
                    continue;
                TMapPath& out = feature.Paths.emplace_back();
                out.Closed = path.Closed;
                out.Points.reserve(path.Points.size());
                for (const TMapLatLon& point : path.Points)
                    out.Points.push_back(ToMapPoint(point));
            }
        }
    }
    return file;
}
