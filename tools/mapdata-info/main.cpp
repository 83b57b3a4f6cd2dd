// mapdata-info FILE...
// mapdata-info --levels FILE...
//
// Prints what a map data file holds, one block per layer, without decoding
// its points (the file is read as an outline, which still checks every
// count, row and id):
//
//   roads.mapdata: "Roads of the world", 2 layers
//   layer "roads" (Roads): geometry, table, metadata
//     features 3: empty 1, line 1, point+ring 1
//     paths: points 1, lines 1, rings 1; 6 points in all
//     columns 2: id, name
//   warning: ...
//
// With --levels it opens the files as the map does (GeoJSON area files
// too), builds every level, and prints per level its layer key, parts,
// counts, drawn items, labels and value slots:
//
//   roads.mapdata: "Roads of the world", key map.roads, 2 levels
//   level map.roads.roads "Roads of the world: Roads" (parent -1): lines, names
//     features 3 (points 1, lines 1, closed paths 1), 6 points in all
//     drawn: 1 symbols, 2 lines of 9 vertices, 3 areas (1 with polygons), 2 labels
//     label part refs: 1 labels
//     value slot 0: 1 symbols, 1 lines; slot 1 (major): 0 symbols, 1 lines
//
// Exit status: 0 when every file was read, 1 when one could not be, 2 for a
// wrong command line.
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapDataFileLayers.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <map>

namespace {

void Print(const QString& AText)
{
    std::fputs(AText.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

// "point", "points", "line", "ring" joined by "+"; "empty" for no paths.
QString KindName(quint8 AKind)
{
    QStringList parts;
    if (AKind & MapKindPoints)
        parts << QStringLiteral("points");
    else if (AKind & MapKindPoint)
        parts << QStringLiteral("point");
    if (AKind & MapKindLine)
        parts << QStringLiteral("line");
    if (AKind & MapKindRing)
        parts << QStringLiteral("ring");
    return parts.isEmpty() ? QStringLiteral("empty") : parts.join(u'+');
}

void PrintLayer(const TMapDataLayerOutline& AOutline)
{
    const TMapDataLayer& layer = AOutline.Layer;
    QStringList parts;
    if (layer.HasGeometry)
        parts << QStringLiteral("geometry");
    if (layer.HasTable)
        parts << QStringLiteral("table");
    if (!layer.Metadata.IsEmpty())
        parts << QStringLiteral("metadata");
    Print(QStringLiteral("layer \"%1\" (%2): %3").arg(layer.Folder, layer.Title(), parts.join(QStringLiteral(", "))));

    std::map<quint8, int> kinds;
    for (const char kind : AOutline.Kinds)
        ++kinds[quint8(kind)];
    QStringList kindTexts;
    for (const auto& [kind, count] : kinds)
        kindTexts << QStringLiteral("%1 %2").arg(KindName(kind)).arg(count);
    Print(QStringLiteral("  features %1%2")
              .arg(AOutline.FeatureCount())
              .arg(kindTexts.isEmpty() ? QString() : QStringLiteral(": ") + kindTexts.join(QStringLiteral(", "))));
    Print(QStringLiteral("  paths: points %1, lines %2, rings %3; %4 points in all")
              .arg(AOutline.Points)
              .arg(AOutline.Lines)
              .arg(AOutline.Rings)
              .arg(AOutline.TotalPoints));
    if (layer.HasTable)
        Print(QStringLiteral("  columns %1: %2").arg(layer.Table.Columns.size()).arg(layer.Table.Columns.join(QStringLiteral(", "))));
    for (const QString& warning : layer.Warnings)
        Print(QStringLiteral("  warning: ") + warning);
}

bool PrintFile(const QString& AFileName)
{
    try
    {
        const TMapDataFileOutline file = ReadMapDataOutline(AFileName);
        const QString title = file.Metadata.First(dcTitle).trimmed();
        Print(QStringLiteral("%1: %2%3 layer%4")
                  .arg(AFileName, title.isEmpty() ? QString() : u'"' + title + QStringLiteral("\", "))
                  .arg(file.Layers.size())
                  .arg(file.Layers.size() == 1 ? QString() : QStringLiteral("s")));
        for (const TMapDataLayerOutline& layer : file.Layers)
            PrintLayer(layer);
        for (const QString& warning : file.Warnings)
            Print(QStringLiteral("warning: ") + warning);
        return true;
    }
    catch (const Exception& e)
    {
        std::fprintf(stderr, "mapdata-info: %s: %s\n", AFileName.toUtf8().constData(), e.what());
        return false;
    }
}

QString PartsText(const TMapDataParts& AParts)
{
    QStringList parts;
    for (int p = 0; p < MapDataPartCount; ++p)
        if (AParts.Contains(TMapDataPart(p)))
            parts << MapDataPartText(TMapDataPart(p));
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

void PrintLevel(const TMapDataFileLayer& AFile, int AIndex)
{
    const TMapDataLevel& level = AFile.Levels[std::size_t(AIndex)];
    Print(QStringLiteral("level %1 \"%2\" (parent %3): %4")
              .arg(level.Key, LevelDisplayName(AFile, AIndex))
              .arg(level.Parent)
              .arg(PartsText(level.Parts)));
    Print(QStringLiteral("  features %1 (points %2, lines %3, closed paths %4), %5 points in all")
              .arg(level.FeatureCount)
              .arg(level.PointPaths)
              .arg(level.LinePaths)
              .arg(level.ClosedPaths)
              .arg(level.AllPoints));
    int filled = 0;
    for (int i = 0; level.Areas && i < level.Areas->Count(); ++i)
        filled += level.Areas->Items(i).Polygons.empty() ? 0 : 1;
    Print(QStringLiteral("  drawn: %1 symbols, %2 lines of %3 vertices, %4 areas (%5 with polygons), %6 labels")
              .arg(level.Circles.size())
              .arg(level.LineFeatures.size())
              .arg(level.Lines.size() - level.LineFeatures.size())
              .arg(level.Areas ? level.Areas->Count() : 0)
              .arg(filled)
              .arg(level.Labels.size()));
    for (const TMapDataLabelPart& part : level.LabelParts)
        Print(QStringLiteral("  label part %1: %2 labels").arg(part.Name).arg(part.Labels.size()));
    QStringList valueSlots;
    for (int k = 0; k < level.ValueSets.size(); ++k)
    {
        const TMapDataValueSet& set = level.ValueSets[k];
        int lines = 0;
        for (const TLatLon& p : set.Lines)
            lines += IsZeroLatLon(p) ? 1 : 0;
        valueSlots << QStringLiteral("slot %1%2: %3 symbols, %4 lines")
                     .arg(k)
                     .arg(k == 0 ? QString() : QStringLiteral(" (") + level.Style.ValueParts[k - 1].Name + u')')
                     .arg(set.CircleIndexes.size())
                     .arg(lines);
    }
    if (!valueSlots.isEmpty())
        Print(QStringLiteral("  value ") + valueSlots.join(QStringLiteral("; ")));
}

// Opens and builds every file as the map does and prints its levels.
bool PrintLevels(const QStringList& AFileNames)
{
    std::vector<TMapDataFileLayer> files;
    bool ok = true;
    for (const QString& name : AFileNames)
    {
        try
        {
            files.push_back(OpenMapDataFile(name, false));
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "mapdata-info: %s: %s\n", name.toUtf8().constData(), e.what());
            ok = false;
        }
    }
    GiveLayerKeys(files);
    for (const TMapDataFileLayer& file : files)
    {
        Print(QStringLiteral("%1: \"%2\", key %3, %4 level%5")
                  .arg(file.FileName, file.Title, file.Key)
                  .arg(file.Levels.size())
                  .arg(file.Levels.size() == 1 ? QString() : QStringLiteral("s")));
        for (int i = 0; i < int(file.Levels.size()); ++i)
            PrintLevel(file, i);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList files = app.arguments().mid(1);
    const bool levels = !files.isEmpty() && files.first() == QStringLiteral("--levels");
    if (levels)
        files.removeFirst();
    if (files.isEmpty() || files.first().startsWith(u'-'))
    {
        std::fprintf(stderr, "usage: mapdata-info [--levels] FILE.mapdata...\n");
        return 2;
    }
    if (levels)
        return PrintLevels(files) ? 0 : 1;
    bool ok = true;
    for (const QString& file : files)
        ok = PrintFile(file) && ok;
    return ok ? 0 : 1;
}
