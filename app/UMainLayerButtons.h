#pragma once
// The toolbar's layer buttons: one check button for each layer the user put
// on the toolbar, with a glyph of its type in its colour, placed in the run
// of buttons of its group.
#include "UMainContext.h"

#include <QString>

#include <vector>

class QAction;
class TLayerGroup;
class TMainLayers;
class TMainToolbar;

class TMainLayerButtons
{
public:
    // Installs itself as the layers' rebuild of the buttons.
    TMainLayerButtons(TMainContext& AContext, TMainToolbar& AToolbar, TMainLayers& ALayers);
    ~TMainLayerButtons();

    // Frees the buttons and makes them anew in the registry's order; their
    // glyphs reuse the image indexes of the last rebuild.
    void RebuildLayerButtons();
    // The action after whose run of buttons a layer of AGroup gets its button.
    QAction* LayerButtonAnchor(const TLayerGroup* AGroup) const;
    void LayerButtonExecute(QAction* AAction);
    void LayerButtonUpdate(QAction* AAction);

    const std::vector<QAction*>& LayerButtonActions() const { return FLayerButtonActions; }
    const std::vector<int>& LayerButtonImages() const { return FLayerButtonImages; }
    // The key of the layer that a button's action switches.
    static QString LayerKeyOf(const QAction* AAction);

    // Answers to the hub: no message, no command of the table.

private:
    void FreeLayerButtons();

    TMainContext& FContext;
    TMainToolbar& FToolbar;
    TMainLayers& FLayers;
    // Owned by the form (Qt children), freed at each rebuild.
    std::vector<QAction*> FLayerButtonActions;
    std::vector<int> FLayerButtonImages;
};
