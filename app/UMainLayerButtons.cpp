// The layer buttons of the main toolbar and their glyphs.
#include "UMainLayerButtons.h"

#include "FMain.h"
#include "UMainLayers.h"
#include "UMainToolbar.h"
#include "UToolbarGlyphs.h"

#include "dialogs/MMain.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace {

// The property of a layer button's action that names its layer.
constexpr const char* LayerKeyProperty = "LayerKey";

} // namespace

// Hooks into two places: FLayers calls RebuildLayerButtons to replace the whole set of buttons,
// and the context's update handler keeps their enabled and checked states in step with the
// registry. Each action carries its layer's key rather than a pointer, so clicks and updates look
// the layer up afresh.
TMainLayerButtons::TMainLayerButtons(TMainContext& AContext, TMainToolbar& AToolbar, TMainLayers& ALayers)
    : FContext(AContext), FToolbar(AToolbar), FLayers(ALayers)
{
    FLayers.RebuildLayerButtons = [this] { RebuildLayerButtons(); };
    FContext.AddUpdateHandler([this] {
        for (QAction* action : FLayerButtonActions)
            LayerButtonUpdate(action);
    });
}

TMainLayerButtons::~TMainLayerButtons()
{
    // Unhooked first, so that FLayers cannot call into an object being destroyed.
    FLayers.RebuildLayerButtons = nullptr;
    FreeLayerButtons();
}

QString TMainLayerButtons::LayerKeyOf(const QAction* AAction)
{
    return AAction ? AAction->property(LayerKeyProperty).toString() : QString();
}

void TMainLayerButtons::FreeLayerButtons()
{
    for (QAction* action : FLayerButtonActions)
        delete action; // its button goes with it
    // The update handler walks this list, so it must not keep deleted actions.
    FLayerButtonActions.clear();
}

void TMainLayerButtons::RebuildLayerButtons()
{
    // Done before the checks below: without a registry, data or toolbar the old buttons still
    // disappear.
    FreeLayerButtons();
    TLayerRegistry* registry = FContext.Registry;
    QToolBar* toolbar = FToolbar.ToolBar();
    if (!registry || !Data || !toolbar)
        return;
    std::vector<QImage>& images = Data->ImageList1;
    const TMapDataLayerSet* set = FLayers.MapDataLayers();
    // Counts the buttons made, not the layers passed, and picks the image slot to reuse. If
    // ImageList1 holds 40 images, a first run with three buttons appends 40, 41 and 42; a second
    // with four overwrites those and appends 43. Other images keep their indexes and rebuilding
    // does not pile up glyphs.
    std::size_t j = 0;
    for (int i = 0; i < registry->LayerCount(); ++i)
    {
        TLayer* layer = registry->Layers(i);
        if (!layer->OnToolbar() || !layer->CanPin())
            continue;
        auto* action = new QAction(layer->Name(), &FContext.Form);
        action->setObjectName(QStringLiteral("LayerButton_") + layer->Key());
        action->setProperty(LayerKeyProperty, layer->Key());
        action->setToolTip(layer->Name() + QStringLiteral("\n(right-click it in View > Layers to take the button away)"));
        action->setCheckable(true);
        action->setChecked(layer->Visible());
        QObject::connect(action, &QAction::triggered, &FContext.Form, [this, action] { LayerButtonExecute(action); });

        // The colour with which the map draws the layer's first coloured part.
        TColor color = 0x808080;
        TLayerType type = layer->LayerType();
        if (TLayer* colored = FirstColoredLayer(layer))
        {
            // The colour the map really draws with comes first; the layer's own main colour, cut
            // to its low 24 bits, is the substitute. A layer with no coloured part keeps the grey
            // above.
            if (!set || !set->PartDrawnColor(colored->Key(), color))
                color = colored->MainColor() & 0xFFFFFF;
            type = colored->LayerType();
        }
        const QImage glyph = MaskFuchsia(LayerButtonGlyph(type, color));
        if (j < FLayerButtonImages.size())
            images[std::size_t(FLayerButtonImages[j])] = glyph;
        else
        {
            images.push_back(glyph);
            FLayerButtonImages.push_back(int(images.size()) - 1);
        }
        action->setProperty(ImageIndexProperty, FLayerButtonImages[j]);
        ++j;
        FLayerButtonActions.push_back(action);

        // After the anchor's run: before the action that follows it.
        const QList<QAction*> actions = toolbar->actions();
        // Looked up anew for each button, since the previous insertion shifted the positions.
        // Landing behind the buttons already placed keeps a group's layers in registry order. With
        // no anchor, or one at the very end, before is null and insertAction appends.
        const int anchor = int(actions.indexOf(LayerButtonAnchor(layer->Group())));
        QAction* before = anchor >= 0 && anchor + 1 < actions.size() ? actions[anchor + 1] : nullptr;
        toolbar->insertAction(before, action);
    }
    // The new glyphs at the screen's density.
    FToolbar.UpdateToolbarImages();
}

QAction* TMainLayerButtons::LayerButtonAnchor(const TLayerGroup* AGroup) const
{
    QToolBar* toolbar = FToolbar.ToolBar();
    const QList<QAction*> actions = toolbar->actions();
    if (actions.isEmpty())
        return nullptr;
    QAction* layers = FContext.Command(QStringLiteral("CmdViewLayers"));
    // The group's master button is preferred, then the Layers command; if neither is on the
    // toolbar, the last action serves.
    QAction* wanted = AGroup && AGroup->Master() && AGroup->Master()->Action() ? AGroup->Master()->Action() : layers;
    int found = int(actions.indexOf(wanted));
    if (found < 0)
        found = int(actions.indexOf(layers));
    if (found < 0)
        found = int(actions.size()) - 1;
    // On through the run of buttons up to the next separator: its last
    // visible button.
    int last = found;
    // With the anchor at 2, a visible button at 3, a hidden one at 4 and a separator at 5, the
    // answer is the action at 3. A widget that is not a tool button ends the run too.
    for (int k = found + 1; k < actions.size(); ++k)
    {
        QAction* next = actions[k];
        if (next->isSeparator() || !qobject_cast<QToolButton*>(toolbar->widgetForAction(next)))
            break;
        if (next->isVisible())
            last = k;
    }
    return actions[last];
}

void TMainLayerButtons::LayerButtonExecute(QAction* AAction)
{
    TLayer* layer = FContext.Registry ? FContext.Registry->Find(LayerKeyOf(AAction)) : nullptr;
    if (layer)
        layer->SetVisible(!layer->Visible());
    // A checkable action has already toggled itself when triggered arrives, so the mark is set
    // again from the layer's real state. setChecked does not emit triggered, so this cannot loop.
    AAction->setChecked(layer && layer->Visible());
}

void TMainLayerButtons::LayerButtonUpdate(QAction* AAction)
{
    const TLayer* layer = FContext.Registry ? FContext.Registry->Find(LayerKeyOf(AAction)) : nullptr;
    // A button whose layer is no longer registered is greyed and unchecked here; only a rebuild
    // removes it.
    AAction->setEnabled(layer != nullptr);
    const bool checked = layer && layer->Visible();
    if (AAction->isChecked() != checked)
        AAction->setChecked(checked);
}
