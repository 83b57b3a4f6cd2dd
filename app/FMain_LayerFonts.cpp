// The label fonts of the registry's layers as the painters use them: the
// map control's glyph lists and line heights of each layer's font.
#include "FMain.h"

#include "globe/UMapGlyphs.h"
#include "mapdata/ULayers.h"

void TFormMain::PrepareLayerFonts()
{
    if (!FMapCtrl || !FLayerRegistry)
        return;
    // Making a font's lists compiles glyphs: done before drawing, not while
    // a painter is between its begin and end.
    for (int i = 0; i < FLayerRegistry->LayerCount(); ++i)
        if (const TLayer* layer = FLayerRegistry->Layers(i); layer->HasFont())
            FMapCtrl->FontList(layer->MainFont());
}

quint32 TFormMain::LayerFontList(const TLayer* ALayer) const
{
    if (!ALayer || !ALayer->HasFont() || !FMapCtrl)
        return FontListLucida;
    return FMapCtrl->FontList(ALayer->MainFont());
}

int TFormMain::LayerFontLineHeight(const TLayer* ALayer) const
{
    if (!ALayer || !ALayer->HasFont() || !FMapCtrl || ALayer->FontIsDefault())
        return 0;
    return FMapCtrl->FontLineHeight(ALayer->MainFont());
}
