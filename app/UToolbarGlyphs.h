#pragma once
// The toolbar and menu glyphs that the main window paints itself: the fixed
// glyphs of some commands, the glyphs of the surface choices and the glyphs
// of the layer buttons, each in the colour of its layer.
//
// Every glyph is a new 16 x 16 picture (QImage::Format_RGB32) first filled
// with fuchsia (red 255, green 0, blue 255), the colour that marks its
// transparent pixels; MaskFuchsia turns it into the image list's form. The
// shapes are painted without antialiasing, the text without font smoothing,
// so that every machine paints the same pixels.
#include "foundation/UColor.h"
#include "mapdata/ULayers.h"

#include <QImage>

#include <vector>

// The transparency colour of the glyphs.
inline constexpr TColor clFuchsia = 0xFF00FF;

// ---- the fixed glyphs of commands ----
QImage ShowNetworkDataGlyph();
QImage ViewLayersGlyph();
QImage MapNightShadingGlyph();
QImage ShowBookmarksGlyph();
QImage Zoom1xGlyph();
QImage MapFreeRotationGlyph();
QImage MapNightTerminatorGlyph();
QImage ShowNavDataGlyph();
QImage ShowMapGlyph();
QImage ShowPlanTrackGlyph();
// The map tiles' own glyph, in the form of the others.
QImage ViewOSMTilesGlyph();
// The animation's two images: "play" while it rests, "pause" while it runs.
QImage MapAnimateGlyph();
QImage MapAnimatingGlyph();

// A command and the routine that paints its glyph.
struct TCommandGlyph
{
    const char* Command;
    QImage (*Paint)();
};
// Every fixed glyph with the name of its command, in the order in which the
// main window adds them to its image list (it puts the five surface glyphs
// between those of CmdShowNavData and CmdShowMap).
const std::vector<TCommandGlyph>& CommandGlyphs();

// The glyph of a surface choice: 0 no surface, 1 plain unshaded, 2 plain
// shaded, 3 night picture, 4 (and any other value) day picture.
QImage SurfaceGlyph(int AChoice);
// The number of surface choices (0 to SurfaceChoiceCount - 1).
inline constexpr int SurfaceChoiceCount = 5;

// The glyph of a layer button: a small figure of the layer type in AColor,
// outlined in DarkerColor(AColor). A colour of exactly fuchsia is painted one
// step less red so that it stays visible.
QImage LayerButtonGlyph(TLayerType AType, TColor AColor);

// AColor (a system colour resolved first) with red, green and blue each at
// seven tenths, truncated; the result has no alpha byte.
TColor DarkerColor(TColor AColor);

// The layer itself when it has a colour option, else the first such layer
// among its parts, depth first in their order; nullptr when there is none.
TLayer* FirstColoredLayer(TLayer* ALayer);

// AGlyph as the image list keeps it (QImage::Format_ARGB32): its fuchsia
// pixels fully transparent, every other pixel opaque.
QImage MaskFuchsia(const QImage& AGlyph);
