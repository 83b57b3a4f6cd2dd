// The raster map tiles on the globe: the base map (OSMTiles) and the owner's
// raster tile layers (TileLayers). Which tiles a view needs, the texture
// caches and the upload budget are in URasterTileView; the tiles themselves
// come from each layer's TOSMTileLoader (UOSMTiles), whose notification
// repaints the control when a tile arrives.
#include "globe/CtrlWorldMapGL.h"

#include "foundation/UAnsiCodePage.h"
#include "foundation/UAppFolder.h"
#include "globe/CtrlWorldMapUtils.h"
#include "globe/UOSMTiles.h"

#include <GL/gl.h>
#include <QOpenGLContext>
#include <algorithm>
#include <cmath>

namespace {

// The tiles lie just above the surface, under the area fills.
constexpr double kTileSphereRadius = 1.0002;
// The base map's tile levels; it is drawn at the coarsest of them even when
// the globe's scale asks for less.
constexpr int kOSMMinLevel = 3;
constexpr int kOSMMaxLevel = 19;
// The credit lines: light text over a dark shadow one pixel down and to the
// right, readable over the dark space around the globe as over light tiles.
constexpr TColor kCreditColor = 0xE6E6E6;
constexpr TColor kCreditShadow = 0x000000;

// The width of a text as the glyph lists draw it: the sum of the advances of
// its ANSI codes (code 255 has no list and draws nothing).
int GlyphTextWidth(const TBitmapFontMetrics& AMetrics, const QString& AText)
{
    int width = 0;
    for (const char c : StringToAnsi(AText))
        if (static_cast<unsigned char>(c) != 255)
            width += AMetrics.Widths[static_cast<unsigned char>(c)];
    return width;
}

void DeleteTextures(const std::vector<quint32>& ATextures)
{
    for (const quint32 texture : ATextures) {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
    }
}

} // namespace

void TBaseWorldMapGL::SetOSMTiles(bool AValue)
{
    if (AValue == FOSMTiles)
        return;
    FOSMTiles = AValue;
    if (AValue) {
        if (FOSMFolder.isEmpty()) {
            QString folder = UserDataFolder();
            if (!folder.endsWith(u'/'))
                folder += u'/';
            FOSMFolder = folder + QStringLiteral("OSMTiles");
        }
        FOSMLoader = std::make_unique<TOSMTileLoader>(FOSMFolder, [this](TOSMTileLoader&) { Repaint(); });
    } else {
        FOSMLoader.reset();
        DeleteOSMTextures();
    }
    Repaint();
}

std::vector<std::unique_ptr<TMapTileLayer>>& TBaseWorldMapGL::TileLayers()
{
    return FTileLayers;
}

void TBaseWorldMapGL::DeleteOSMTextures()
{
    std::vector<quint32> textures = FOSMTextures.TakeAll();
    if (textures.empty() || !OpenGLReady)
        return;
    QOpenGLContext* ctx = context();
    if (!ctx)
        return;
    const bool made = QOpenGLContext::currentContext() != ctx;
    if (made)
        makeCurrent();
    if (QOpenGLContext::currentContext() == ctx)
        DeleteTextures(textures);
    if (made)
        doneCurrent();
}

void TBaseWorldMapGL::ReleaseRasterTileTextures(bool ADelete)
{
    std::vector<quint32> textures = FOSMTextures.TakeAll();
    for (const std::unique_ptr<TMapTileLayer>& layer : FTileLayers)
        if (layer && layer->FTextures) {
            const std::vector<quint32> more = layer->FTextures->TakeAll();
            textures.insert(textures.end(), more.begin(), more.end());
        }
    if (ADelete)
        DeleteTextures(textures);
}

void TBaseWorldMapGL::DrawRasterTiles()
{
    FOSMUploads = 0;
    if (FOSMTiles && FOSMLoader && PartDrawn(mpOSMTiles) &&
        DrawTileLayer(FOSMLoader.get(), FOSMTextures, kOSMMinLevel, kOSMMaxLevel, true, 1.0))
        FOSMCredit = true;
    for (const std::unique_ptr<TMapTileLayer>& layer : FTileLayers) {
        if (!layer || !layer->Drawn || !layer->Drawn())
            continue;
        if (!layer->FLoader) {
            layer->FLoader = std::make_unique<TOSMTileLoader>(
                layer->Folder, [this](TOSMTileLoader&) { Repaint(); }, layer->UrlTemplate, layer->MaxAgeDays,
                layer->Offline);
            layer->FTextures = std::make_unique<TTileTextureCache>();
        }
        if (DrawTileLayer(layer->FLoader.get(), *layer->FTextures, layer->MinLevel, layer->MaxLevel, false,
                          layer->FrameOpacity()) &&
            !layer->Credit.isEmpty())
            AddFrameCredit(layer->Credit);
    }
}

bool TBaseWorldMapGL::DrawTileLayer(TOSMTileLoader* ALoader, TTileTextureCache& ATextures, int AMinLevel,
                                    int AMaxLevel, bool ADrawBelowMin, double AOpacity)
{
    if (!ALoader)
        return false;
    TRasterTileView view;
    if (!FindTileView(Camera(), AMinLevel, AMaxLevel, ADrawBelowMin, view))
        return false;

    glEnable(GL_TEXTURE_2D);
    const bool blendWasOn = glIsEnabled(GL_BLEND);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(1, 1, 1, AOpacity);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);

    TTileTextureMaker maker;
    maker.Pixels = [ALoader](int AZ, int AX, int AY, int& AWidth, int& AHeight) {
        return ALoader->Pixels(AZ, AX, AY, AWidth, AHeight);
    };
    maker.Upload = [](const QByteArray& APixels, int AWidth, int AHeight) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, AWidth, AHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     APixels.constData());
        return quint32(texture);
    };
    maker.Delete = [](quint32 ATexture) { DeleteTextures({ATexture}); };

    bool more = false;
    const int n = view.TilesPerSide();
    for (int i = 0; i < view.ColumnCount; ++i) {
        const int column = view.Column(i);
        for (int row = view.RowFirst; row <= view.RowLast; ++row) {
            const quint32 texture = TileTexture(ATextures, maker, view.Level, column, row, FOSMUploads, more);
            if (texture == 0)
                continue;
            glBindTexture(GL_TEXTURE_2D, texture);
            // 4 x 4 patches, so that the tile follows the sphere.
            auto corner = [&](int a, int b) {
                const TLatLon p = TilePatchCorner(column, row, a, b, n);
                double x, y, z;
                SpherePoint(p.Latitude, p.Longitude, x, y, z, kTileSphereRadius);
                glTexCoord2d(double(a) / kTilePatchSteps, double(b) / kTilePatchSteps);
                glVertex3d(x, y, z);
            };
            glBegin(GL_QUADS);
            for (int b = 0; b < kTilePatchSteps; ++b)
                for (int a = 0; a < kTilePatchSteps; ++a) {
                    corner(a, b);
                    corner(a + 1, b);
                    corner(a + 1, b + 1);
                    corner(a, b + 1);
                }
            glEnd();
        }
    }

    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glColor4d(1, 1, 1, 1);
    if (!blendWasOn)
        glDisable(GL_BLEND);
    // The frame's uploads ran out: the next frame goes on with the rest.
    if (more)
        Repaint();
    return true;
}

// ---------------------------------------------------------------------------
// Credits

void TBaseWorldMapGL::DrawFrameCredits()
{
    // The frame's list is emptied when the next frame starts (DoDrawScene),
    // so that FrameCreditLines still tells what this frame showed.
    const QStringList lines = FrameCreditLines();
    if (lines.isEmpty())
        return;
    const int ppi = FFontsPPI > 0 ? FFontsPPI : 96;
    const int shadow = std::max(1, int(std::nearbyint(ppi / 96.0)));
    // The lists of the 16-pixel "Arial" font, measured as they draw.
    const int metrics = BitmapFontMetricsOf(ArialMapFont);
    const int w = Camera().ClientWidth(), h = Camera().ClientHeight();

    GLint depthFunc = GL_LEQUAL;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    const bool texturing = glIsEnabled(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    InitClientMode(0, 0);
    glDisable(GL_TEXTURE_2D);
    glDepthFunc(GL_ALWAYS);
    for (int i = 0; i < lines.size(); ++i) {
        int left = 0, baseline = 0;
        CreditLinePlace(i, w, h, ppi, GlyphTextWidth(FontMetrics(metrics), lines[i]), left, baseline);
        AbsDrawText(left + shadow, baseline + shadow, 1, kCreditShadow, int(FontListArial16), lines[i]);
        AbsDrawText(left, baseline, 1, kCreditColor, int(FontListArial16), lines[i]);
    }
    glDepthFunc(GLenum(depthFunc));
    if (texturing)
        glEnable(GL_TEXTURE_2D);
    glColor4d(1, 1, 1, 1);
    InitProjectionMode();
}
