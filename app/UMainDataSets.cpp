// The coastline data sets: loaded into the map with the coastline options,
// and shown as the "data." parts of the coastlines in the layer registry.
#include "UMainDataSets.h"

#include "FLayers.h"
#include "FMain.h"

#include "foundation/UConfig.h"
#include "foundation/UStrUtils.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataSets.h"

#include <optional>

namespace {

// Keeps three things in step: the list of coastline data sets, what the map has loaded from it,
// and the layers that stand for the sets in the registry. A change to a set or to their order goes
// through ApplyMapDataSets, which saves the list, loads it into the map again and then refreshes
// the layers. Set and layer are tied by position alone: the set at index i has the key "data."
// followed by i + 1. LoadFromConfig must run first, since the other methods work on the list it
// makes or do nothing without it.
QString S(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString Global = QStringLiteral("Global");

// The "data." parts of the coastlines, in registry order.
QList<TLayer*> DataSetLayers(const TLayerRegistry& ARegistry)
{
    QList<TLayer*> layers;
    for (int i = 0; i < ARegistry.LayerCount(); ++i)
        if (ARegistry.Layers(i)->Kind() == lkDataSet)
            layers << ARegistry.Layers(i);
    return layers;
}

} // namespace

TMainDataSets::TMainDataSets(TMainContext& AContext) : FContext(AContext) {}

TMainDataSets::~TMainDataSets() = default;

void TMainDataSets::LoadFromConfig()
{
    FMapDataSets = std::make_unique<TMapDataSets>();
    FMapDataSets->LoadFromConfig();
}

QString TMainDataSets::LoadCoastSets()
{
    const int width = Config->ReadInt(Global, QStringLiteral("CoastLineWidth"), 2, true);
    const TColor equ = Config->ReadColor(Global, QStringLiteral("CoastlineColorEquatorial"), 0x003A7500, true);
    const TColor pol = Config->ReadColor(Global, QStringLiteral("CoastlineColorPolar"), 0x007E4E25, true);
    // Needs both the map and the sets; ApplyMapDataSets tests for both before it calls.
    const QString warning = FMapDataSets->LoadInto(*FContext.Map, width, equ, pol);
    // Refreshed after the load, so that the layers' details take the state the sets are in then.
    RefreshDataSetLayers();
    return warning;
}

void TMainDataSets::RefreshDataSetLayers()
{
    TLayerRegistry* registry = FContext.Registry;
    if (!registry || !FMapDataSets)
        return;
    TLayer* coastlines = registry->Find(QStringLiteral("base.coastlines"));
    if (!coastlines)
        return;
    const int count = FMapDataSets->Count();
    QList<TLayer*> layers = DataSetLayers(*registry);
    // The sizes are compared first, which keeps layers[i] within range in the loop. Keys count
    // from 1, so the set at index 0 must match "data.1".
    bool same = layers.size() == count;
    for (int i = 0; same && i < count; ++i)
        same = layers[i]->Key() == QStringLiteral("data.%1").arg(i + 1) &&
               layers[i]->Name() == FMapDataSets->Items(i)->Title();
    // The layers pane lets go of the rows of the layers that are freed.
    std::optional<TLayersChangeScope> bracket;
    if (!same)
    {
        // Opened only for a rebuild, but declared outside this block so that it also spans the
        // refresh of the new layers' details below.
        bracket.emplace();
        registry->RemoveLayersOfKind(lkDataSet);
        // The pointers collected above belong to layers just removed; the list is filled again
        // with the new ones.
        layers.clear();
        for (int i = 0; i < count; ++i)
            layers << registry->AddSwitchPart(
                coastlines, lkDataSet, QStringLiteral("data.%1").arg(i + 1), FMapDataSets->Items(i)->Title(), ltLines,
                DataSetShownGetter(i), DataSetShownSetter(i),
                S("A coastline data set of Map > Map Data. The list is edited there: data files are added and "
                  "removed, and the zoom levels and the color of each are set."),
                S("The Shown check box of this data set in Map > Map Data..."));
    }
    // Runs for kept layers too: zoom levels, color or a problem can change while key and title
    // stay the same.
    for (int i = 0; i < count; ++i)
    {
        const TMapDataSet& set = *FMapDataSets->Items(i);
        TLayer& layer = *layers[i];
        layer.SetDataOrigin(set.IsBuiltIn() ? ldoBuiltIn : ldoFile);
        layer.SetDefaultZoomRange(set.FromZoom, set.ToZoom, true,
                                  S("The zoom levels of a coastline data set are set in Map > Map Data..."));
        layer.SetColorNote(S("The color of a coastline data set is chosen in Map > Map Data...: its own color, or "
                             "the coastline colors of Options."));
        QStringList& details = layer.Details();
        // The list is the layer's own and outlives this call; without clearing, each refresh would
        // add the same lines again.
        details.clear();
        details << QStringLiteral("Data=") + set.Describe()
                << QStringLiteral("Zoom levels=") + ZoomLevelText(set.FromZoom) + QStringLiteral(" to ") +
                       ZoomLevelText(set.ToZoom);
        if (set.Loaded)
            details << QStringLiteral("Nodes=") + FormatNumber(set.Nodes, QStringLiteral("0"), 0);
        if (set.UseColor)
            details << QStringLiteral("Color=its own color");
        const QString overlap = FMapDataSets->OverlapText(i);
        if (!overlap.isEmpty())
            details << QStringLiteral("Overlap=") + overlap;
        layer.SetProblem(set.Problem);
    }
}

std::function<bool()> TMainDataSets::DataSetShownGetter(int AIndex)
{
    // Captures the index, not the set, so the set is looked up at each call and an index past the
    // end of a shortened list answers false. The concern must outlive the layers that hold this
    // function.
    return [this, AIndex]() {
        return FMapDataSets && AIndex < FMapDataSets->Count() && FMapDataSets->Items(AIndex)->Enabled;
    };
}

std::function<void(bool)> TMainDataSets::DataSetShownSetter(int AIndex)
{
    return [this, AIndex](bool AValue) { SetDataSetShown(AIndex, AValue); };
}

void TMainDataSets::SetDataSetShown(int AIndex, bool AValue)
{
    if (!FMapDataSets || AIndex < 0 || AIndex >= FMapDataSets->Count())
        return;
    TMapDataSet& set = *FMapDataSets->Items(AIndex);
    // An unchanged value ends here, sparing a save and a full reload of the coastlines.
    if (set.Enabled == AValue)
        return;
    set.Enabled = AValue;
    ApplyMapDataSets(true);
}

void TMainDataSets::ApplyMapDataSets(bool AQueued)
{
    if (!FMapDataSets)
        return;
    // Saved before the map is tested for, so a change made without a map is still kept.
    FMapDataSets->SaveToConfig();
    if (!FContext.Map)
        return;
    QString warning;
    {
        // The inner block ends the hourglass before a warning box can open.
        TWaitCursor wait;
        FContext.Map->update();
        warning = LoadCoastSets();
        FContext.Map->update();
    }
    if (warning.isEmpty())
        return;
    if (AQueued)
        FContext.QueueMessageBox(QMessageBox::Warning, warning);
    else
        FContext.MessageBox(QMessageBox::Warning, warning);
}

void TMainDataSets::MoveDataSetQueued(int AFrom, int ATarget)
{
    // The form's pointer tells whether the window (and so this concern) is
    // still there when the call comes.
    QPointer<TFormMain> self(&FContext.Form);
    QMetaObject::invokeMethod(
        &FContext.Form,
        [self, this, AFrom, ATarget]() {
            if (!self || !FMapDataSets)
                return;
            const int count = FMapDataSets->Count();
            // The indexes are checked when the call arrives, not when it was queued, because the
            // list may have changed in between.
            if (AFrom < 0 || ATarget < 0 || AFrom >= count || ATarget >= count || AFrom == ATarget)
                return;
            // The "data." layers are replaced: the pane selects the moved set
            // again at its new place.
            const TLayersChangeScope bracket;
            FMapDataSets->Move(AFrom, ATarget);
            ApplyMapDataSets(true);
            // The layer key follows the new position: a set moved from index 0 to index 2 is
            // selected again as "data.3".
            TFormLayers::KeepSelected(QStringLiteral("data.%1").arg(ATarget + 1));
        },
        Qt::QueuedConnection);
}
