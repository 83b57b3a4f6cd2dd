/*
 * Opens the layer files and turns each into titled, styled and keyed levels, one per layer in the
 * file. OpenLayerFiles gathers the file names, passes the usable ones to OpenMapDataFile and gives
 * the keys last, since a key depends on the other files opened. OpenMapDataFile either reads a
 * file whole and builds its levels, or reads an outline and lets DeferMapDataLevel work out parts,
 * counts and label presence from kind bytes and table text, without decoded geometry. Failures end
 * up in the log, and those of listed files also go back to the caller.
 */
#include "mapdata/UMapDataFileLayers.h"

#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/UMapDataText.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cmath>

namespace {

// Cuts off the last suffix alone: "roads.north.geojson" gives "roads.north".
QString BaseNameOf(const QString& AFileName)
{
    return QFileInfo(AFileName).completeBaseName();
}

// The root "map:" setting "group", trimmed; the last one wins.
QString GroupOf(const TDataMetadata& AMetadata)
{
    // The loop has no break, so a later setting replaces an earlier one even when its value is
    // empty, which leaves the file without a group.
    QString group;
    for (const TMapSetting& setting : AMetadata.Map)
        if (setting.Name.trimmed().compare(QStringLiteral("group"), Qt::CaseInsensitive) == 0)
            group = setting.Value.trimmed();
    return group;
}

// Logs each failure it is given, but adds to AFailed just those from the list of layer files,
// which the user can close.
void NoteFailedLayerFile(const TFoundLayerFile& AFile, const QString& AProblem, TFailedLayerFiles& AFailed)
{
    const bool listed = AFile.Source == lfsListed;
    Log(QStringLiteral("WARNING: Could not read \"") + AFile.FileName + QStringLiteral("\": ") + AProblem +
        QStringLiteral("; it has no layer") +
        (listed ? QStringLiteral(" (Map > Close Layer File takes it out of the list of layer files)") : QString()) +
        u'.');
    if (listed)
        AFailed.append(TFailedLayerFile{AFile.FileName, AProblem});
}

// A finite number in the trimmed cell.
bool IsFiniteNumber(QStringView AText)
{
    double value = 0;
    return TryStrToFloatInv(MapTrimView(AText), value) && std::isfinite(value);
}

// The log line of a level just opened, prepared or built.
void LogOpenedLevel(const QString& AName, const TMapDataLevel& ALevel, const QString& ASource, bool ADeferred)
{
    const QString pattern =
        ADeferred ? QStringLiteral("%s: %d features (%d points, %d lines, %d closed paths), %d points in all, "
                                   "in \"%s\": read when it is first drawn, listed or asked for.")
                  : QStringLiteral("%s: %d features (%d points, %d lines, %d closed paths), %d points in all, "
                                   "loaded from \"%s\".");
    Log(Format(pattern, {AName, ALevel.FeatureCount, ALevel.PointPaths, ALevel.LinePaths, ALevel.ClosedPaths,
                         ALevel.AllPoints, ASource}));
}

} // namespace

// Works on UTF-16 units, so the length stays the same, and whatever is not an ASCII letter or
// digit becomes '-': "Élan 2" gives "-lan-2". Different texts can give the same part;
// GiveLayerKeys numbers file keys that collide.
QString LayerKeyPart(const QString& AText)
{
    QString result = AText;
    for (QChar& c : result)
    {
        char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z')))
            u = u'-';
        c = QChar(u);
    }
    return result;
}

QString MapDataFileKey(const QString& AFileName)
{
    return QStringLiteral("map.") + LayerKeyPart(BaseNameOf(LayerFileNameOf(AFileName)));
}

// A level of a one-layer file, or an index out of range, gets the file title alone. Levels must
// have its final size beforehand, because the size decides the form.
QString LevelDisplayName(const TMapDataFileLayer& AFile, int ALevel)
{
    if (AFile.Levels.size() == 1 || ALevel < 0 || ALevel >= int(AFile.Levels.size()))
        return AFile.Title;
    return AFile.Title + QStringLiteral(": ") + AFile.Levels[std::size_t(ALevel)].Title;
}

QString LevelSourceText(const TMapDataFileLayer& AFile, int ALevel)
{
    const QString folder =
        ALevel >= 0 && ALevel < int(AFile.Levels.size()) ? AFile.Levels[std::size_t(ALevel)].Folder : QString();
    return folder.isEmpty() ? AFile.FileName : AFile.FileName + QStringLiteral(", ") + folder;
}

// Builds a layer that OpenMapDataFile can treat like one from ReadMapDataFile. Each area becomes
// one feature, with the rings of all its polygons as paths side by side.
TMapDataLayer ReadAreasGeoJSON(const QString& AFileName)
{
    TCountries areas;
    areas.ReadFromGeoJSON(AFileName);
    TMapDataLayer layer;
    layer.HasGeometry = true;
    layer.HasTable = true;
    layer.Metadata = areas.Metadata();
    if (layer.Metadata.First(dcTitle).isEmpty())
        layer.Metadata.Put(dcTitle, BaseNameOf(AFileName));
    layer.Table = areas.Values();
    layer.Table.Columns = areas.Columns();
    layer.Features.reserve(std::size_t(areas.Count()));
    for (int i = 0; i < areas.Count(); ++i)
    {
        const TCountry& area = areas.Items(i);
        TMapFeature& feature = layer.Features.emplace_back();
        for (const TCountryPolygon& polygon : area.Polygons)
            for (const TCountryRing& ring : polygon.Rings)
            {
                TMapPath& path = feature.Paths.emplace_back();
                // A ring of one or two points encloses nothing and stays an open path: a single
                // point or a line.
                path.Closed = ring.size() > 2;
                path.Points.reserve(ring.size());
                // The areas hold 1e-6 degree, the layer 1e-7 degree.
                for (const TCountryPoint& p : ring)
                    path.Points.push_back(TMapPoint{p.Lat * 10, p.Lon * 10});
            }
    }
    return layer;
}

// Needs ALevel.Data, Style and LabelParts to be set already, as OpenMapDataFile does before the
// call. The order of steps matters: the join search uses the parts found in step 1, and
// DeriveLevelStyles runs once parts and counts are set.
void DeferMapDataLevel(TMapDataLevel& ALevel, const TMapDataLayerOutline& AOutline)
{
    const TMapStyle& style = ALevel.Style;
    const bool fillClosed = style.FillClosed;

    // 1. Parts from the kind bytes.
    ALevel.Parts.Clear();
    ALevel.HasLines = false;
    for (const char byte : AOutline.Kinds)
    {
        const quint8 kind = quint8(byte);
        if (kind & MapKindPoint)
        {
            ALevel.Parts.Include(mdpSymbols);
            ALevel.Parts.Include(mdpOutlines);
        }
        // HasLines stands for strokes that are not the edge of a fill: a filled ring adds mdpLines
        // and mdpFills but leaves HasLines alone.
        if ((kind & MapKindRing) && fillClosed)
        {
            ALevel.Parts.Include(mdpLines);
            ALevel.Parts.Include(mdpFills);
        }
        if ((kind & MapKindLine) || ((kind & MapKindRing) && !fillClosed))
        {
            ALevel.Parts.Include(mdpLines);
            ALevel.HasLines = true;
        }
    }

    // 2. Label sets: the level's own, then one per label part. A set without
    // an existing column has nothing to find.
    struct TLabelSet
    {
        QList<int> Columns;
        bool Found = false;
    };
    // Index 0 is the level's own set and index l + 1 that of LabelParts[l]; step 5 relies on this
    // order.
    std::vector<TLabelSet> labelSets;
    labelSets.push_back(TLabelSet{LabelColumnIndexes(ALevel, style.LabelColumn)});
    for (const TMapDataLabelPart& part : ALevel.LabelParts)
        labelSets.push_back(TLabelSet{LabelColumnIndexes(ALevel, part.Style.LabelColumn)});
    int labelSetsToFind = 0;
    // A set without columns is not counted; otherwise the countdown could never reach 0 and the
    // table would be read to its end for nothing.
    for (const TLabelSet& set : labelSets)
        labelSetsToFind += set.Columns.isEmpty() ? 0 : 1;

    // 3. Values and join values.
    const TMapTable& table = ALevel.Data.Table;
    const int valueColumn = table.IndexOf(u"value");
    const int joinColumn = style.JoinBy.trimmed().isEmpty() ? -1 : table.IndexOf(style.JoinBy);
    const QList<TMapValuePart>& valueParts = style.ValueParts;
    ALevel.ValuePresent = QList<bool>(valueParts.size(), false);
    int valuePartColumn = -1;
    int valuePartsToFind = 0;
    if (!valueParts.isEmpty())
    {
        valuePartColumn = style.ValueColumn.trimmed().isEmpty() ? -1 : table.IndexOf(style.ValueColumn);
        // Without the column no part can be found, so the count stays 0 and ValuePresent stays
        // false throughout.
        valuePartsToFind = valuePartColumn >= 0 ? int(valueParts.size()) : 0;
    }
    bool joinOpen = joinColumn >= 0 && ALevel.Parts.Contains(mdpSymbols);

    // 4. The table text, row by row, only while something is still to be found.
    const auto searching = [&]() { return valuePartsToFind > 0 || labelSetsToFind > 0 || joinOpen; };
    // The lambda sees the counters by reference, so the scan ends after the row that settles the
    // last open question.
    if (!AOutline.TableText.isEmpty() && searching())
    {
        QHash<QString, int> joinWeights;
        TMapTableCursor cursor;
        cursor.Start(AOutline.TableText);
        while (searching() && cursor.Next())
        {
            const int row = cursor.Row();
            // Row n of the table belongs to feature n; a row beyond the last feature gets kind 0
            // and so contributes nothing.
            const quint8 kind = row < AOutline.Kinds.size() ? quint8(AOutline.Kinds[row]) : 0;
            const bool line = (kind & MapKindLine) || ((kind & MapKindRing) && !fillClosed);
            // With a value column, a point counts when its cell holds a finite number; without
            // one, each point counts.
            const bool valuedPoint =
                (kind & MapKindPoint) && (valueColumn < 0 || IsFiniteNumber(cursor.Field(valueColumn)));

            // Filled rings take no part here, whereas the label search below accepts filled and
            // unfilled rings alike.
            if (valuePartsToFind > 0 && (line || valuedPoint))
            {
                const QString cell = cursor.Field(valuePartColumn).trimmed();
                if (!cell.isEmpty())
                    for (int k = 0; k < valueParts.size(); ++k)
                        if (valueParts[k].Values.contains(cell, Qt::CaseInsensitive))
                        {
                            if (!ALevel.ValuePresent[k])
                            {
                                ALevel.ValuePresent[k] = true;
                                --valuePartsToFind;
                            }
                            // The first part that holds the cell takes it, even if already marked;
                            // a later part listing the same value is not marked by it.
                            break;
                        }
            }

            const bool shown = (kind & (MapKindRing | MapKindLine)) || valuedPoint;
            if (labelSetsToFind > 0 && shown)
                for (TLabelSet& set : labelSets)
                {
                    if (set.Found || set.Columns.isEmpty())
                        continue;
                    for (const int column : set.Columns)
                        if (!MapTrimView(cursor.Field(column)).isEmpty())
                        {
                            set.Found = true;
                            --labelSetsToFind;
                            break;
                        }
                }

            if (joinOpen && (kind & MapKindPoint))
            {
                const QString join = cursor.Field(joinColumn).trimmed();
                if (!join.isEmpty())
                {
                    // A new join value starts at 0. Two single-point features with the same value
                    // reach 1 + 1 = 2, and one feature with several points reaches 2 alone; either
                    // way there are two points to join and the search ends. Values that differ in
                    // case are kept apart.
                    int& weight = joinWeights[join];
                    weight += (kind & MapKindPoints) ? 2 : 1;
                    if (weight >= 2)
                    {
                        ALevel.Parts.Include(mdpLines);
                        ALevel.HasLines = true;
                        joinOpen = false;
                    }
                }
            }
        }
    }

    // 5. Label presence.
    if (labelSets[0].Found)
        ALevel.Parts.Include(mdpNames);
    for (int l = 0; l < ALevel.LabelParts.size(); ++l)
        ALevel.LabelParts[l].Present = labelSets[std::size_t(l) + 1].Found;

    // 6. Counts and styles.
    ALevel.FeatureCount = AOutline.FeatureCount();
    ALevel.PointPaths = AOutline.Points;
    ALevel.LinePaths = AOutline.Lines;
    ALevel.ClosedPaths = AOutline.Rings;
    ALevel.AllPoints = AOutline.TotalPoints;
    DeriveLevelStyles(ALevel, valueColumn >= 0);
    ALevel.Loaded = false;
}

// Does not catch what the readers throw; OpenLayerFiles does that file by file. ADeferred is a
// request that GeoJSON files override.
TMapDataFileLayer OpenMapDataFile(const QString& AFileName, bool ADeferred)
{
    TMapDataFileLayer result;
    result.FileName = AFileName;

    // 2. Read the file whole, as an outline, or as a GeoJSON area file.
    const QString extension = QFileInfo(AFileName).suffix().toLower();
    TDataMetadata metadata;
    QStringList warnings;
    std::vector<TMapDataLayer> layers;
    std::vector<TMapDataLayerOutline> outlines;
    if (extension == u"geojson" || extension == u"json")
    {
        layers.push_back(ReadAreasGeoJSON(AFileName));
        metadata.Put(dcTitle, layers.front().Title());
        result.GeoJSON = true;
        // The area file has just been read whole, so the code below must take from layers and
        // build; outlines is empty here.
        ADeferred = false;
    }
    else if (ADeferred)
    {
        TMapDataFileOutline outline = ReadMapDataOutline(AFileName);
        metadata = std::move(outline.Metadata);
        warnings = std::move(outline.Warnings);
        outlines = std::move(outline.Layers);
    }
    else
    {
        TMapDataFile file = ReadMapDataFile(AFileName);
        metadata = std::move(file.Metadata);
        warnings = std::move(file.Warnings);
        layers = std::move(file.Layers);
    }
    const std::size_t layerCount = ADeferred ? outlines.size() : layers.size();

    // 3. Title, group and the file's warnings.
    result.Title = metadata.First(dcTitle).trimmed();
    if (result.Title.isEmpty())
        result.Title = BaseNameOf(AFileName);
    result.Group = GroupOf(metadata);
    for (const QString& warning : warnings)
        Log(QStringLiteral("WARNING: ") + result.Title + QStringLiteral(" (\"") + AFileName +
            QStringLiteral("\"): ") + warning + u'.');

    // 4. One level per layer.
    QStringList folders;
    // The names are copied before the loop below moves the layers away, since the parent search
    // compares all of them, including layers already moved.
    for (std::size_t i = 0; i < layerCount; ++i)
        folders.append(ADeferred ? outlines[i].Layer.Folder : layers[i].Folder);
    result.Levels.resize(layerCount);
    for (std::size_t i = 0; i < layerCount; ++i)
    {
        TMapDataLevel& level = result.Levels[i];
        // For an outline this moves the layer part alone; the kind bytes, table text and counts
        // stay in outlines[i] for DeferMapDataLevel.
        level.Data = ADeferred ? std::move(outlines[i].Layer) : std::move(layers[i]);
        level.Folder = level.Data.Folder;
        level.Title = level.Data.Title();
        if (layerCount == 1)
        {
            const QString own = level.Data.Metadata.First(dcTitle).trimmed();
            if (!own.isEmpty())
                result.Title = own;
            level.Title = result.Title;
        }
        const QString name = LevelDisplayName(result, int(i));

        // A file-wide credit reaches every layer.
        if (level.Data.Metadata.Values[dcRights].isEmpty())
            level.Data.Metadata.Values[dcRights] = metadata.Values[dcRights];

        QStringList messages;
        level.Style = MapStyleOfSettings(level.Data.Metadata, level.Data.Table.Columns, messages);
        for (const QString& part : level.Style.LabelParts)
            level.LabelParts.append(TMapDataLabelPart{
                part, NamesPartStyle(level.Style, level.Data.Metadata, level.Data.Table.Columns, part), {}, false});
        for (const QString& message : messages + level.Data.Warnings)
            Log(QStringLiteral("WARNING: ") + name + QStringLiteral(" (\"") + AFileName + QStringLiteral("\"): ") +
                message + u'.');

        // Without a parent-layer setting a level's parent is the one before it: level 2 gets 1,
        // and level 0 gets -1, no parent. An empty setting also gives -1, without a warning. A
        // name is matched against the other folders regardless of case; the last match wins and
        // may lie further down the file.
        level.Parent = int(i) - 1;
        if (level.Style.ParentLayerGiven)
        {
            level.Parent = -1;
            const QString parent = level.Style.ParentLayer;
            for (std::size_t j = 0; j < layerCount; ++j)
                if (j != i && folders[j].compare(parent, Qt::CaseInsensitive) == 0)
                    level.Parent = int(j);
            if (!parent.isEmpty() && level.Parent < 0)
                Log(QStringLiteral("WARNING: ") + name + QStringLiteral(": its parent-layer \"") + parent +
                    QStringLiteral("\" is not a layer of the file."));
        }

        const QString source = LevelSourceText(result, int(i));
        if (ADeferred)
        {
            DeferMapDataLevel(level, outlines[i]);
            outlines[i] = TMapDataLayerOutline(); // the outline is not kept
        }
        else
            BuildMapDataLevel(level, name);
        LogOpenedLevel(name, level, source, ADeferred);
    }

    // 5. Built children know their parent's areas.
    for (TMapDataLevel& level : result.Levels)
        if (level.Parent >= 0 && level.Areas)
            level.Areas->SetParentAreas(result.Levels[std::size_t(level.Parent)].Areas.get());
    return result;
}

// One bad file does not stop the others: it is logged, gets no entry in AFiles, and the loop goes
// on. AFiles keeps the order of GatherLayerFiles.
void OpenLayerFiles(std::vector<TMapDataFileLayer>& AFiles, const QString& AConfigFolder,
                    const QStringList& AOpenedFiles, bool ADeferred, TFailedLayerFiles& AFailed)
{
    AFiles.clear();
    AFailed.clear();
    QStringList coastlines;
    const TLayerFileRules rules = MakeLayerFileRules(AConfigFolder);
    const TFoundLayerFiles found = GatherLayerFiles(rules, AOpenedFiles, coastlines);
    for (const QString& file : coastlines)
        Log(u'"' + file + QStringLiteral("\" is a coastline data set of Map > Map Data: it is not also a layer."));

    for (const TFoundLayerFile& file : found)
    {
        if (!QFileInfo(file.FileName).isFile())
        {
            // The build could not make it, or no database has written the
            // aviation file yet: the program goes without its layers, and
            // the user has nothing to mend or close.
            if (file.Source == lfsListed && IsShippedLayerFileOf(file.FileName, rules))
                Log(QStringLiteral("The shipped layer file \"") + file.FileName +
                    QStringLiteral("\" is not there: it has no layer."));
            else
                NoteFailedLayerFile(file, QStringLiteral("the file is missing"), AFailed);
            continue;
        }
        const TLayerFileKind kind = LayerFileKindOf(file.FileName);
        if (kind == lfkCircles || kind == lfkLines || kind == lfkAreas)
        {
            NoteFailedLayerFile(file, QStringLiteral("it is a points, area or circle file, which is not read"), AFailed);
            continue;
        }
        try
        {
            TMapDataFileLayer opened = OpenMapDataFile(file.FileName, ADeferred);
            opened.Opened = file.Source == lfsListed;
            AFiles.push_back(std::move(opened));
        }
        catch (const std::exception& e)
        {
            NoteFailedLayerFile(file, ExceptionMessage(e), AFailed);
        }
    }

    GiveLayerKeys(AFiles);
}

// Three files named roads get map.roads, map.roads-2 and map.roads-3; a file named roads-2 that
// comes after them gets map.roads-2-2. File keys are thus unique, and which file gets which number
// depends on the order of AFiles within each pass.
void GiveLayerKeys(std::vector<TMapDataFileLayer>& AFiles)
{
    // Found files first, then listed ones, so that found files keep the plain keys.
    QSet<QString> taken;
    for (const bool listedPass : {false, true})
        for (TMapDataFileLayer& file : AFiles)
        {
            if (file.Opened != listedPass)
                continue;
            const QString base = MapDataFileKey(file.FileName);
            file.Key = base;
            for (int n = 2; taken.contains(file.Key); ++n)
                file.Key = base + u'-' + QString::number(n);
            taken.insert(file.Key);
            // A single level takes the file's key as it is; otherwise its folder follows after a
            // dot, a character LayerKeyPart never yields: folder "Main Roads" gives
            // map.roads.main-roads.
            for (TMapDataLevel& level : file.Levels)
                level.Key = file.Levels.size() == 1 ? file.Key : file.Key + u'.' + LayerKeyPart(level.Folder);
        }
}
