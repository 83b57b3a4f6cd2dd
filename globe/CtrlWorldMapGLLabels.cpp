// The label layers of the map control: the frame's label placer, and the
// texts of the label layers written over the map after the circle, line and
// area layers. Which labels go where is decided without OpenGL
// (UMapLabelLayers); here the view is read from OpenGL and the result drawn:
// straight texts in the bitmap fonts at their anchors' raster positions, all
// of a frame in one batch, a quad per line from the texture of whole lines
// kept between frames (a quad per glyph where a line cannot be used, the
// glyph lists where a batch cannot draw them), curved texts from the glyph
// atlases as textured quads in client pixels.
#include "globe/CtrlWorldMapGL.h"

#include "foundation/UAnsiCodePage.h"
#include "globe/UMapLabelLayers.h"

#include <GL/gl.h>
#include <cmath>

namespace {

// The control's fonts as the label lay-out asks for them.
class TControlLabelFonts : public TLabelFonts
{
public:
    explicit TControlLabelFonts(TBaseWorldMapGL& AMap) : FMap(AMap) {}

    const TBitmapFontMetrics& BitmapFont(const TMapFont& AFont) override
    {
        return FMap.FontMetrics(FMap.BitmapFontMetricsOf(AFont));
    }

    const TGlyphAtlas* Atlas(const TMapFont& AFont, int& AIndex) override
    {
        AIndex = FMap.GlyphAtlasOf(AFont);
        return AIndex >= 0 ? &FMap.GlyphAtlas(AIndex) : nullptr;
    }

    TGlyphBitmap TextBitmap(quint32 AList, const QString& AText) override
    {
        return FMap.TextBitmap(AList, AText, false);
    }

private:
    TBaseWorldMapGL& FMap;
};

} // namespace

void TBaseWorldMapGL::ClearLabelPlacer()
{
    FLabelPlacer.Clear(width(), height());
}

void TBaseWorldMapGL::DrawMapLabels()
{
    FDrawnLabelTexts.clear();
    if (!LabelLayerDrawn)
        return;
    std::array<double, 16> matrix{};
    glGetDoublev(GL_PROJECTION_MATRIX, matrix.data());
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    TLabelScene scene;
    if (!MakeLabelView(matrix, {viewport[0], viewport[1], viewport[2], viewport[3]}, devicePixelRatioF(), width(),
                       height(), ZoomFactor(), scene.View))
        return;
    scene.TileViewValid = MakeTileView(scene.TileView);
    scene.ZoomFactor = ZoomFactor();
    scene.FontsPPI = FFontsPPI > 0 ? FFontsPPI : CurrentPPI();
    scene.HiddenLineLayers = FHiddenLineLayers;
    scene.HiddenAreaLayer = FHiddenAreaLayer;
    scene.HiddenCircleLayers = FHiddenCircleLayers;
    scene.LayerDrawn = LabelLayerDrawn;

    glDisable(GL_TEXTURE_2D);
    GLint depthFunc = GL_LEQUAL;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    // Texts lie over everything drawn so far.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);

    TControlLabelFonts fonts(*this);
    TMapLabelDrawing drawing;
    LayoutMapLabels(FLabelLayers, scene, FLineLabels, FLabelTiles, fonts, FLabelPlacer, drawing);
    for (const TLabelRasterText& t : drawing.RasterTexts)
        FDrawnLabelTexts.append(t.Text);
    for (const TLineText& t : drawing.LineTexts)
        FDrawnLabelTexts.append(AnsiToString(t.Text));

    // The raster position is set at the anchor, where the projection puts
    // it, and moved from there in device pixels (y up) to the pen start.
    const double dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1;
    const auto drawWithLists = [&](const TLabelRasterText& t) {
        GLSetColor(t.Color, 1);
        glRasterPos3d(t.AX, t.AY, t.AZ);
        if (t.MoveX != 0 || t.MoveY != 0)
            glBitmap(0, 0, 0, 0, GLfloat(t.MoveX * dpr), GLfloat(-t.MoveY * dpr), nullptr);
        ListTextOut(t.FontList, t.Text);
    };
    if (TextBatchUsable() && !drawing.RasterTexts.empty()) {
        // The same raster positions worked out here, every text's glyphs
        // queued and drawn at once.
        std::array<double, 16> modelview{};
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
        const TRasterTransform raster =
            MakeRasterTransform(modelview, matrix, {viewport[0], viewport[1], viewport[2], viewport[3]});
        // Within a rounding error of a pixel's edge (an area label's pen,
        // which is not put on a whole pixel), OpenGL's own figure decides.
        const auto nearEdge = [](float AValue) {
            const float f = AValue - std::floor(AValue);
            return f < 0.002f || f > 0.998f;
        };
        FLineAtlas.BeginFrame();
        for (const TLabelRasterText& t : drawing.RasterTexts) {
            std::array<float, 3> pos{};
            if (!RasterPosition(raster, t.AX, t.AY, t.AZ, pos))
                continue;
            pos[0] += GLfloat(t.MoveX * dpr);
            pos[1] += GLfloat(-t.MoveY * dpr);
            if (nearEdge(pos[0]) || nearEdge(pos[1])) {
                glRasterPos3d(t.AX, t.AY, t.AZ);
                if (t.MoveX != 0 || t.MoveY != 0)
                    glBitmap(0, 0, 0, 0, GLfloat(t.MoveX * dpr), GLfloat(-t.MoveY * dpr), nullptr);
                if (!CurrentRasterPosition(pos))
                    continue;
            }
            const std::array<float, 4> color = BitmapTextColor(t.Color, 1);
            const bool queued = IsAnsiText(t.Text)
                                    ? QueueBitmapText(t.FontList, StringToAnsi(t.Text), pos, color, true)
                                    : QueueTextLine(t.FontList, t.Text, pos, color);
            if (!queued) {
                FlushBitmapTexts();
                drawWithLists(t);
            }
        }
        FlushBitmapTexts();
        // The current colour is the last text's, as drawn with the lists.
        GLSetColor(drawing.RasterTexts.back().Color, 1);
    } else
        for (const TLabelRasterText& t : drawing.RasterTexts)
            drawWithLists(t);
    glDepthMask(depthMask);
    glDepthFunc(GLenum(depthFunc));

    if (drawing.LineTexts.empty())
        return;
    InitClientMode(0, 0);
    const bool culling = glIsEnabled(GL_CULL_FACE), blending = glIsEnabled(GL_BLEND);
    GLint blendSrc = GL_ONE, blendDst = GL_ZERO;
    glGetIntegerv(GL_BLEND_SRC, &blendSrc);
    glGetIntegerv(GL_BLEND_DST, &blendDst);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (const TLineText& t : drawing.LineTexts) {
        const TGlyphAtlas& atlas = GlyphAtlas(t.Atlas);
        glBindTexture(GL_TEXTURE_2D, atlas.Texture);
        GLSetColor(t.Color, 1);
        glBegin(GL_QUADS);
        const size_t n = std::min(size_t(t.Text.size()), t.Glyphs.size());
        for (size_t i = 0; i < n; ++i) {
            TGlyphQuad quad;
            if (!GlyphQuadOf(atlas, static_cast<unsigned char>(t.Text[qsizetype(i)]), t.Glyphs[i], quad))
                continue;
            // Between the client mode's near and far planes.
            for (size_t c = 0; c < 4; ++c) {
                glTexCoord2d(quad.S[c], quad.T[c]);
                glVertex3d(quad.X[c], quad.Y[c], 0.5);
            }
        }
        glEnd();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
    glDepthFunc(GLenum(depthFunc));
    if (culling)
        glEnable(GL_CULL_FACE);
    glBlendFunc(GLenum(blendSrc), GLenum(blendDst));
    if (!blending)
        glDisable(GL_BLEND);
    InitProjectionMode();
}
