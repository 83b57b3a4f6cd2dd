/*
 * Resolves a layer's per-item settings, falling back to the layer's own width or colour, and keeps
 * the pool of display-list numbers. The lookups are stateless. The pool makes and deletes no
 * lists: it only tracks numbers, freed ones being reused last in, first out.
 */
#include "globe/CtrlWorldMapLayers.h"

#include <algorithm>

float LineWidthOf(const TMapLineLayer& ALayer, int ALineNumber)
{
    if (ALineNumber >= 0 && ALineNumber < ALayer.Widths.size())
        return ALayer.Widths[ALineNumber];
    return ALayer.Width;
}

bool IntInArray(int AValue, const QList<int>& AItems)
{
    return std::find(AItems.begin(), AItems.end(), AValue) != AItems.end();
}

quint32 TTileListPool::Alloc(const std::function<bool(quint32 AList)>& AInUse)
{
    // Ends because a number in use is dropped and the next one tried, until the counter passes
    // them all.
    for (;;) {
        quint32 n = 0;
        if (!FFree.empty()) {
            n = FFree.back();
            FFree.pop_back();
        } else
            n = FNext++;
        if (!AInUse || !AInUse(n))
            return n;
    }
}

quint32 TTileListPool::Release(quint32& ASlot)
{
    const quint32 n = ASlot;
    if (n == 0)
        return 0;
    // Delete the list before the next Alloc, or an AInUse that finds it still there makes the pool
    // drop the number.
    FFree.push_back(n);
    ASlot = 0;
    return n;
}

void TTileListPool::Reset()
{
    FNext = FirstList;
    FFree.clear();
}

TColor AreaFillColorOf(const TMapAreaLayer& ALayer, int AArea, int AAreaCount)
{
    if (ALayer.FillColors.size() == AAreaCount && AArea >= 0 && AArea < AAreaCount)
        return ALayer.FillColors[AArea];
    return ALayer.FillColor;
}

bool LabelLayerHidden(const TMapLabelLayer& ALayer, const QList<int>& AHiddenLineLayers, int AHiddenAreaLayer,
                      const QList<int>& AHiddenCircleLayers)
{
    return (ALayer.CircleLayer >= 0 && IntInArray(ALayer.CircleLayer, AHiddenCircleLayers)) ||
           (ALayer.LineLayer >= 0 && IntInArray(ALayer.LineLayer, AHiddenLineLayers)) ||
           (ALayer.AreaLayer >= 0 && ALayer.AreaLayer == AHiddenAreaLayer);
}
