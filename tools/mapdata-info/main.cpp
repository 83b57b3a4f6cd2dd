// mapdata-info FILE...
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
// Exit status: 0 when every file was read, 1 when one could not be, 2 for a
// wrong command line.
#include "mapdata/UMapDataFile.h"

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty() || files.first().startsWith(u'-'))
    {
        std::fprintf(stderr, "usage: mapdata-info FILE.mapdata...\n");
        return 2;
    }
    bool ok = true;
    for (const QString& file : files)
        ok = PrintFile(file) && ok;
    return ok ? 0 : 1;
}
