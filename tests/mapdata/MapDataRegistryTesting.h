#pragma once
// A layer registry as the main window starts it (a group "Map" with the
// country borders, after which the map-data files go), and the registry's
// tree as text for snapshot comparisons.
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"

#include <QStringList>

namespace leveltest {

struct TMapRegistry
{
    TLayerRegistry Registry;
    TLayerGroup* Map = nullptr;
    TLayer* Countries = nullptr;

    TMapRegistry()
    {
        Map = Registry.AddGroup(QStringLiteral("Map"));
        Countries = Registry.AddGroupLayer(Map, lkBuiltIn, QStringLiteral("base.countries"),
                                           QStringLiteral("Country borders"), ltLines, QString());
        Registry.AddGroupLayer(Map, lkBuiltIn, QStringLiteral("base.grid"), QStringLiteral("Grid"), ltLines,
                               QString());
    }
};

// One line per group ("[name] master=<key>") and per layer of it (top
// layers in group order, each followed by its parts), indented two blanks
// per parent: "<key> \"<name>\"", " off" when not visible,
// " persist" when persisted, " zoom=<min>|<max>" when the range is not the
// whole one, then " {details joined by "; "}" when it has any.
inline void AddLayerLines(TLayer* ALayer, const QString& AIndent, QStringList& ALines)
{
    QString line = AIndent + ALayer->Key() + QStringLiteral(" \"") + ALayer->Name() + QLatin1Char('"');
    if (!ALayer->Visible())
        line += QStringLiteral(" off");
    if (ALayer->Persist() && ALayer->Kind() == lkMapDataFile)
        line += QStringLiteral(" persist");
    if (ALayer->ZoomMin() > LayerZoomMin || ALayer->ZoomMax() < LayerZoomMax)
        line += QStringLiteral(" zoom=") + ZoomLevelText(ALayer->ZoomMin()) + QLatin1Char('|') +
                ZoomLevelText(ALayer->ZoomMax());
    if (!ALayer->Details().isEmpty())
        line += QStringLiteral(" {") + ALayer->Details().join(QStringLiteral("; ")) + QLatin1Char('}');
    ALines.append(line);
    for (int c = 0; c < ALayer->ChildCount(); ++c)
        AddLayerLines(ALayer->Children(c), AIndent + QStringLiteral("  "), ALines);
}

inline QString RegistryTree(const TLayerRegistry& ARegistry)
{
    QStringList lines;
    for (int g = 0; g < ARegistry.GroupCount(); ++g)
    {
        const TLayerGroup* group = ARegistry.Groups(g);
        lines.append(QStringLiteral("[") + group->Name() + QStringLiteral("]") +
                     (group->Master() ? QStringLiteral(" master=") + group->Master()->Key() : QString()));
        for (int i = 0; i < group->Count(); ++i)
            if (!group->Layers(i)->Parent())
                AddLayerLines(group->Layers(i), QString(), lines);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace leveltest
