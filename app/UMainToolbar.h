#pragma once
// The main toolbar and the commands' looks: the images at the screen's pixel
// density and the switch commands whose captions say " (On)" or " (Off)".
#include "UMainContext.h"

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QToolBar;
class TToggleCaptions;
class TToolBar;

class TMainToolbar
{
public:
    // Adds the (hidden) toolbar to the form.
    explicit TMainToolbar(TMainContext& AContext);
    ~TMainToolbar();

    QToolBar* ToolBar() const;
    // The glyphs the window paints itself, appended to the data module's
    // images, with their indexes given to the commands (the commands exist).
    void AddCommandGlyphs();
    // The image index of a surface choice's glyph (0 to 4); -1 before the glyphs.
    int SurfaceGlyph(int AChoice) const { return FSurfaceGlyph[std::size_t(AChoice)]; }
    // The image index of the animation's glyph, resting or running; -1
    // before the glyphs.
    int AnimateGlyph(bool ARunning) const { return FAnimateGlyph[ARunning ? 1 : 0]; }
    // The toolbar's buttons, from the commands of the table. ALayersPopup
    // fills the Layers button's drop-down before it opens.
    void BuildToolBar(std::function<void(QMenu*)> ALayersPopup);
    // The buttons that end the toolbar, after everything else: the
    // simulator's connection and the animation's play button, the last one.
    void AddTrailingButtons();
    // The animation's button (ToolButtonPlay), the toolbar's last; null before.
    QWidget* PlayButton() const;
    // The menu of the surface choices that the surface button drops down.
    void SetSurfaceMenu(QMenu* AMenu) { FSurfaceMenu = AMenu; }
    // The surface button and menu item show the glyph of AChoice and AHint.
    void ShowSurfaceChoice(int AChoice, const QString& AHint);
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

    // Sets AAction's icon from the image of index AIndex at the present density.
    void SetActionImage(QAction* AAction, int AIndex) const;

private:
    TMainContext& FContext;
    TToolBar* FToolBar = nullptr;
    QMenu* FSurfaceMenu = nullptr;
    QMenu* FLayersMenu = nullptr;
    std::array<int, 5> FSurfaceGlyph{-1, -1, -1, -1, -1};
    std::array<int, 2> FAnimateGlyph{-1, -1};
    int FSurfaceShown = -1;
    std::unique_ptr<TToggleCaptions> FToggleCaptions;
    std::vector<QImage> FScaledImages;
};
