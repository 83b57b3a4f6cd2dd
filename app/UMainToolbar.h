#pragma once
// The main toolbar and the commands' looks: the images at the screen's pixel
// density and the switch commands whose captions say " (On)" or " (Off)".
#include "UMainContext.h"

#include <QImage>

#include <memory>
#include <vector>

class QToolBar;
class TToggleCaptions;

class TMainToolbar
{
public:
    // Adds the (hidden) toolbar to the form.
    explicit TMainToolbar(TMainContext& AContext);
    ~TMainToolbar();

    QToolBar* ToolBar() const { return FToolBar; }
    // The switch commands whose menu captions say " (On)" or " (Off)".
    void CreateToggleCaptions();
    TToggleCaptions* ToggleCaptions() const { return FToggleCaptions.get(); }
    // The toolbar's, the commands' and the menus' images at the screen's
    // pixel density, from the data module's images.
    void UpdateToolbarImages();
    void MonitorDpiChanged();
    // The images of the commands at this pixel density (the data module's own
    // when they need no enlarging).
    const std::vector<QImage>& CommandImages() const;

    // Answers to the hub: the screen's changes (MonitorDpiChanged). No
    // messages, no commands of its own.

private:
    TMainContext& FContext;
    QToolBar* FToolBar = nullptr;
    std::unique_ptr<TToggleCaptions> FToggleCaptions;
    std::vector<QImage> FScaledImages;
};
