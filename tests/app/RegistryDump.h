#pragma once
// The layer registry of the main window as text, for comparing one start
// with a golden file or with another start.
#include "foundation/MapTypes.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapFonts.h"

#include <QString>
#include <QStringList>

// Every field of every registered layer, one line each, then the drawing
// sequence: a change of any table of the registry shows in the golden file.
inline QString RegistryDump(const TLayerRegistry& ARegistry)
{
    QStringList lines;
    for (int g = 0; g < ARegistry.GroupCount(); ++g)
    {
        const TLayerGroup* group = ARegistry.Groups(g);
        lines << QStringLiteral("group ") + group->Name() + QStringLiteral(" master=") +
                     (group->Master() ? group->Master()->Key() : QStringLiteral("-"));
        for (int i = 0; i < group->Count(); ++i)
        {
            const TLayer* layer = group->Layers(i);
            QString line = QStringLiteral("  ") + layer->Key() + u'|' + layer->Name() + u'|' + layer->TypeName() + u'|' +
                           layer->KindName() + QStringLiteral("|parent=") +
                           (layer->Parent() ? layer->Parent()->Key() : QStringLiteral("-")) +
                           QStringLiteral("|persist=") + QString::number(layer->Persist()) +
                           QStringLiteral("|visible=") + QString::number(layer->Visible());
            if (layer->ZoomUsed())
                line += QStringLiteral("|zoom=") + ZoomLevelText(layer->ZoomDefaultMin()) + u'-' +
                        ZoomLevelText(layer->ZoomDefaultMax());
            if (layer->HasColor())
                line += QStringLiteral("|color=") + layer->ColorOption() + u'=' +
                        QString::number(layer->DefaultColor(), 16).toUpper().rightJustified(8, u'0');
            if (!layer->ColorNote().isEmpty())
                line += QStringLiteral("|note=") + layer->ColorNote();
            if (layer->HasFont())
                line += QStringLiteral("|font=") + MapFontToText(layer->DefaultFont());
            if (layer->HasChoice())
                line += QStringLiteral("|choice=") + layer->ChoiceCaption() + u':' + layer->ChoiceCaptions().join(u'/') +
                        u':' + layer->ChoiceValues().join(u'/');
            line += QStringLiteral("|switch=") + layer->SwitchText() + QStringLiteral("|") + layer->Description();
            lines << line;
        }
    }
    QStringList order;
    for (const TLayer* layer : ARegistry.DrawingSequence())
        order << layer->Key();
    lines << QStringLiteral("draw ") + order.join(u',');
    return lines.join(u'\n') + u'\n';
}
