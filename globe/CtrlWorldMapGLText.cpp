// The map control's fonts and text: the glyph lists of the built-in fonts
// and of the extra fonts that layers ask for, the font metrics and glyph
// atlases of the label code, the glyph textures, the texture of whole label
// lines and the batches that draw the bitmap fonts' texts as glBitmap would
// in few calls, and text at map positions, at client positions and centred
// over the map (see UMapGlyphs for the glyphs and the numbering of the
// lists).
#include "globe/CtrlWorldMapGL.h"
#include "globe/Textures.h"

#include "foundation/UAnsiCodePage.h"

#include <QFontMetrics>
#include <QPainter>
#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

void DeleteTexture(quint32 AName)
{
    if (AName) {
        const GLuint name = AName;
        glDeleteTextures(1, &name);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Glyph lists

namespace {

// glBitmap draws in device pixels: glyphs are drawn at the device size of
// their font.
QFont DeviceFont(const QFont& AFont, double ADevicePixelRatio)
{
    QFont font(AFont);
    if (ADevicePixelRatio > 0 && std::fabs(ADevicePixelRatio - 1) > 1e-6)
        font.setPixelSize(std::max(1, int(std::lround(AFont.pixelSize() * ADevicePixelRatio))));
    return font;
}

// Texts drawn whole that are kept at most; past them the store starts anew.
constexpr qsizetype MaxTextBitmaps = 4096;

} // namespace

void TBaseWorldMapGL::CompileGlyphLists(const QFont& AFont, quint32 AListBase)
{
    const std::vector<TGlyphBitmap> glyphs = RenderGlyphBitmaps(DeviceFont(AFont, devicePixelRatioF()));
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int code = 0; code < GlyphListCount; ++code) {
        const TGlyphBitmap& g = glyphs[size_t(code)];
        glNewList(AListBase + quint32(code), GL_COMPILE);
        if (g.HasInk())
            glBitmap(g.Width, g.Height, GLfloat(g.XOrig), GLfloat(g.YOrig), GLfloat(g.Advance), 0,
                     reinterpret_cast<const GLubyte*>(g.Bits.constData()));
        else {
            // A glyph without ink still moves the pen; an empty bitmap of no
            // size is not kept by every implementation's lists.
            static const GLubyte none = 0;
            glBitmap(1, 1, 0, 0, GLfloat(g.Advance), 0, &none);
        }
        glEndList();
    }

    // The same glyphs in one texture, for the texts drawn in batches.
    auto slot = std::find_if(FBitmapAtlases.begin(), FBitmapAtlases.end(),
                             [&](const TBitmapTextAtlas& a) { return a.List == AListBase; });
    if (slot != FBitmapAtlases.end()) {
        DeleteTexture(slot->Texture);
        FBitmapAtlases.erase(slot);
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    TBitmapTextAtlas atlas;
    atlas.List = AListBase;
    if (MakeBitmapGlyphAtlas(glyphs, std::min(maxSize, 8192), atlas.Glyphs)) {
        // The texels stay too: whole lines are put together from them.
        atlas.Texture = MakeAlphaTexture(atlas.Glyphs.Width, atlas.Glyphs.Height, atlas.Glyphs.Alpha.data(), 0,
                                         false);
        FBitmapAtlases.push_back(std::move(atlas));
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void TBaseWorldMapGL::MakeMapFonts()
{
    InstallMapFontSubstitutions();
    const int ppi = CurrentPPI();
    TGLCurrent context(*this);
    const bool gl = context.Ready();
    for (const TBuiltInMapFont& f : BuiltInMapFonts()) {
        const QFont font =
            MakeMapQFont(QString::fromLatin1(f.Face), ScaledFontPixels(f.Pixels, ppi), f.Bold, false, false);
        if (gl)
            CompileGlyphLists(font, f.List);
        switch (f.List) {
        case FontListLucida:
            FontLucida = font;
            break;
        case FontListLucida14B:
            FontLucida14B = font;
            break;
        case FontListCallsign:
            FontCallsign = font;
            break;
        case FontListArial14B:
            FontArial14B = font;
            break;
        case FontListArial16:
            FontArial16 = font;
            break;
        case FontListArial16B:
            FontArial16B = font;
            break;
        }
    }
    // Lists that the context numbers itself (glGenLists) come after the
    // highest number in use: an empty list at the end of the extra fonts'
    // stretch keeps them out of the glyph blocks made later.
    const quint32 reserved = LayerFontList(MaxLayerFonts - 1) + LayerFontListStep - 1;
    if (gl && !glIsList(reserved)) {
        glNewList(reserved, GL_COMPILE);
        glEndList();
    }
    FCanvasFont = FontLucida;
    FFontsPPI = ppi;
    ClearGlyphAtlases();
    for (size_t i = 0; i < FLayerFonts.size(); ++i)
        FLayerFontHandles[i] = MakeLayerFont(FLayerFonts[i], LayerFontList(int(i)));
}

QFont TBaseWorldMapGL::MakeLayerFont(const TMapFont& AFont, quint32 AListBase)
{
    const QFont font = MakeMapQFont(AFont, FFontsPPI > 0 ? FFontsPPI : CurrentPPI(), false);
    TGLCurrent context(*this);
    if (context.Ready())
        CompileGlyphLists(font, AListBase);
    return font;
}

quint32 TBaseWorldMapGL::FontList(const TMapFont& AFont)
{
    int added = -1;
    const quint32 base = MapFontListBase(AFont, FLayerFonts, added);
    if (added >= 0) {
        FLayerFonts.push_back(AFont);
        FLayerFontHandles.push_back(MakeLayerFont(AFont, base));
    }
    return base;
}

QFont TBaseWorldMapGL::FontOfList(quint32 ABase) const
{
    switch (ABase) {
    case FontListLucida:
        return FontLucida;
    case FontListLucida14B:
        return FontLucida14B;
    case FontListArial14B:
        return FontArial14B;
    case FontListArial16:
        return FontArial16;
    case FontListArial16B:
        return FontArial16B;
    case FontListCallsign:
        return FontCallsign;
    default:
        break;
    }
    if (ABase >= FirstLayerFontList) {
        const size_t i = (ABase - FirstLayerFontList) / LayerFontListStep;
        if (i < FLayerFontHandles.size())
            return FLayerFontHandles[i];
    }
    return FontLucida;
}

int TBaseWorldMapGL::FontLineHeight(const TMapFont& AFont)
{
    const QFont font = FontOfList(FontList(AFont));
    const int height = QFontMetrics(font).height();
    return height > 0 ? height : MapFontPixelHeight(AFont, FFontsPPI > 0 ? FFontsPPI : CurrentPPI());
}

// ---------------------------------------------------------------------------
// Metrics and atlases of the label code

int TBaseWorldMapGL::BitmapFontMetricsOf(const TMapFont& AFont)
{
    const quint32 base = FontList(AFont);
    for (size_t i = 0; i < FFontMetrics.size(); ++i)
        if (FFontMetrics[i].List == base)
            return int(i);
    FFontMetrics.push_back(MakeBitmapFontMetrics(FontOfList(base), base));
    return int(FFontMetrics.size()) - 1;
}

int TBaseWorldMapGL::GlyphAtlasOf(const TMapFont& AFont)
{
    const TMapFont font = AFont.Face.isEmpty() ? DefaultMapFont : AFont;
    for (size_t i = 0; i < FGlyphAtlases.size(); ++i)
        if (FGlyphAtlases[i].Font == font)
            return int(i);
    TGLCurrent context(*this);
    if (!context.Ready())
        return -1;
    TGlyphAtlas atlas;
    atlas.Font = font;
    const QImage alpha = RenderGlyphAtlas(atlas, FFontsPPI > 0 ? FFontsPPI : CurrentPPI());
    if (alpha.isNull())
        return -1;
    atlas.Texture = MakeAlphaTexture(atlas.Width, atlas.Height, alpha.constBits(), int(alpha.bytesPerLine()), true);
    FGlyphAtlases.push_back(std::move(atlas));
    return int(FGlyphAtlases.size()) - 1;
}

void TBaseWorldMapGL::ClearGlyphAtlases()
{
    {
        TGLCurrent context(*this);
        if (context.Ready())
            for (const TGlyphAtlas& a : FGlyphAtlases)
                DeleteTexture(a.Texture);
    }
    FGlyphAtlases.clear();
    FFontMetrics.clear();
    FTextBitmaps.clear();
}

TGlyphBitmap TBaseWorldMapGL::TextBitmap(quint32 AListBase, const QString& AText, bool ADevice)
{
    const double dpr = ADevice ? devicePixelRatioF() : 1.0;
    const QString key = QString::number(AListBase) + u' ' + QString::number(dpr) + u' ' + AText;
    const auto found = FTextBitmaps.constFind(key);
    if (found != FTextBitmaps.constEnd())
        return found.value();
    if (FTextBitmaps.size() >= MaxTextBitmaps)
        FTextBitmaps.clear();
    const TGlyphBitmap bitmap = RenderTextBitmap(DeviceFont(FontOfList(AListBase), dpr), AText);
    FTextBitmaps.insert(key, bitmap);
    return bitmap;
}

void TBaseWorldMapGL::SetFleetNameFont(const TMapFont& AValue)
{
    if (AValue == FFleetNameFont)
        return;
    FFleetNameFont = AValue;
    Repaint();
}

// ---------------------------------------------------------------------------
// Batched texts

const TBitmapGlyphAtlas* TBaseWorldMapGL::BitmapGlyphAtlas(quint32 AListBase, quint32& ATexture) const
{
    for (const TBitmapTextAtlas& a : FBitmapAtlases)
        if (a.List == AListBase) {
            ATexture = a.Texture;
            return &a.Glyphs;
        }
    ATexture = 0;
    return nullptr;
}

bool TBaseWorldMapGL::TextBatchUsable() const
{
    if (!FTextBatching)
        return false;
    // Into a display list being compiled the glyph lists go as they are: a
    // batch would need the raster position when the list is run.
    GLint compiling = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    if (compiling != 0)
        return false;
    // What would change a bitmap's fragments, or whether its raster position
    // is valid, otherwise than a textured quad's.
    for (const GLenum cap : {GLenum(GL_TEXTURE_1D), GLenum(GL_TEXTURE_2D), GLenum(GL_FOG), GLenum(GL_LIGHTING),
                             GLenum(GL_ALPHA_TEST), GLenum(GL_CLIP_PLANE0), GLenum(GL_CLIP_PLANE1),
                             GLenum(GL_CLIP_PLANE2), GLenum(GL_CLIP_PLANE3), GLenum(GL_CLIP_PLANE4),
                             GLenum(GL_CLIP_PLANE5)})
        if (glIsEnabled(cap))
            return false;
    return true;
}

bool TBaseWorldMapGL::CurrentRasterPosition(std::array<float, 3>& APos) const
{
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid)
        return false;
    std::array<GLfloat, 4> pos{};
    std::array<GLfloat, 2> range{0, 1};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, pos.data());
    glGetFloatv(GL_DEPTH_RANGE, range.data());
    APos = {pos[0], pos[1], range[1] != range[0] ? (pos[2] - range[0]) / (range[1] - range[0]) : 0.0f};
    return true;
}

bool TBaseWorldMapGL::QueueBitmapText(quint32 AListBase, QByteArrayView AText, const std::array<float, 3>& APos,
                                      const std::array<float, 4>& AColor, bool AWholeLines)
{
    quint32 texture = 0;
    const TBitmapGlyphAtlas* atlas = FTextBatching ? BitmapGlyphAtlas(AListBase, texture) : nullptr;
    // A fragment of no alpha would fail the quads' alpha test, not glBitmap's.
    if (!atlas || !(AColor[3] > 0))
        return false;
    std::array<float, 2> pen{APos[0], APos[1]};
    TBitmapLineAtlas::TLine line;
    if (AWholeLines && LinePenSafe(pen) && FLineAtlas.Line(AListBase, *atlas, AText, line)) {
        QueueLineQuad(line, APos, AColor);
        return true;
    }
    const size_t first = FTextVertices.size();
    AppendBitmapText(*atlas, AText, pen, APos[2], AColor, FTextVertices);
    AddTextRun(texture, first);
    return true;
}

bool TBaseWorldMapGL::QueueTextLine(quint32 AListBase, const QString& AText, const std::array<float, 3>& APos,
                                    const std::array<float, 4>& AColor)
{
    if (!FTextBatching || !(AColor[3] > 0))
        return false;
    TBitmapLineAtlas::TLine line;
    if (!FLineAtlas.TextLine(AListBase, AText, TextBitmap(AListBase, AText, true), line))
        return false;
    QueueLineQuad(line, APos, AColor);
    return true;
}

void TBaseWorldMapGL::QueueLineQuad(const TBitmapLineAtlas::TLine& ALine, const std::array<float, 3>& APos,
                                    const std::array<float, 4>& AColor)
{
    if (!FLineTexture)
        FLineTexture = MakeAlphaTexture(TBitmapLineAtlas::Width, TBitmapLineAtlas::Height,
                                        FLineAtlas.Alpha().data(), 0, false);
    const size_t first = FTextVertices.size();
    AppendBitmapLine(ALine, {APos[0], APos[1]}, APos[2], AColor, FTextVertices);
    AddTextRun(FLineTexture, first);
}

void TBaseWorldMapGL::AddTextRun(quint32 ATexture, size_t AFirst)
{
    const size_t added = FTextVertices.size() - AFirst;
    if (added == 0)
        return;
    if (!FTextRuns.empty() && FTextRuns.back().Texture == ATexture)
        FTextRuns.back().Count += added;
    else
        FTextRuns.push_back(TBitmapTextRun{ATexture, AFirst, added});
}

void TBaseWorldMapGL::FlushBitmapTexts()
{
    if (FTextRuns.empty()) {
        FTextVertices.clear();
        return;
    }
    // The quads are given in window pixels over the whole frame buffer, as
    // glBitmap's fragments are cut by the window only. Depth test, depth
    // writes and blending stay as they are: they treat the fragments alike.
    const TGLViewport frame = Camera().ClientViewport(devicePixelRatioF());
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT |
                 GL_CURRENT_BIT | GL_POLYGON_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT | GL_CLIENT_PIXEL_STORE_BIT);
    int row0 = 0, row1 = 0;
    if (FLineTexture && FLineAtlas.TakeChangedRows(row0, row1)) {
        // The lines put together since the last batch.
        glBindTexture(GL_TEXTURE_2D, FLineTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row0, TBitmapLineAtlas::Width, row1 - row0, GL_ALPHA,
                        GL_UNSIGNED_BYTE, FLineAtlas.Alpha().data() + size_t(row0) * TBitmapLineAtlas::Width);
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Depth 0..1 of the depth range at z 0..1.
    glOrtho(0, frame.Width, 0, frame.Height, 0, -1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, frame.Width, frame.Height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Texels are 0 or 255: the glyph's unset bits go, its set ones keep the
    // text's colour and alpha unchanged.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    const TGlyphVertex* v = FTextVertices.data();
    glVertexPointer(3, GL_FLOAT, sizeof(TGlyphVertex), &v->X);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TGlyphVertex), &v->S);
    glColorPointer(4, GL_FLOAT, sizeof(TGlyphVertex), &v->R);
    for (const TBitmapTextRun& run : FTextRuns) {
        glBindTexture(GL_TEXTURE_2D, run.Texture);
        glDrawArrays(GL_QUADS, GLint(run.First), GLsizei(run.Count));
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    FTextRuns.clear();
    FTextVertices.clear();
}

void TBaseWorldMapGL::ClearBitmapGlyphAtlases(bool ADelete)
{
    if (ADelete) {
        for (const TBitmapTextAtlas& a : FBitmapAtlases)
            DeleteTexture(a.Texture);
        DeleteTexture(FLineTexture);
    }
    FLineTexture = 0;
    FLineAtlas.Clear();
    FBitmapAtlases.clear();
    FTextRuns.clear();
    FTextVertices.clear();
}

// ---------------------------------------------------------------------------
// Text output

void TBaseWorldMapGL::GLTextOut(const QString& S)
{
    // Code 255 has no glyph list; its byte is left out rather than calling
    // whatever list might carry that number.
    QByteArray bytes = StringToAnsi(S);
    bytes.removeIf([](char c) { return static_cast<unsigned char>(c) == 255; });
    if (!bytes.isEmpty())
        glCallLists(GLsizei(bytes.size()), GL_UNSIGNED_BYTE, bytes.constData());
}

void TBaseWorldMapGL::ListTextOut(quint32 AListBase, const QString& S)
{
    if (IsAnsiText(S)) {
        glListBase(GLuint(AListBase));
        GLTextOut(S);
        return;
    }
    const TGlyphBitmap text = TextBitmap(AListBase, S, true);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (text.HasInk())
        glBitmap(text.Width, text.Height, GLfloat(text.XOrig), GLfloat(text.YOrig), GLfloat(text.Advance), 0,
                 reinterpret_cast<const GLubyte*>(text.Bits.constData()));
    else
        glBitmap(0, 0, 0, 0, GLfloat(text.Advance), 0, nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void TBaseWorldMapGL::DrawText(const TLatLon& ALatLon, TColor AColor, const QString& AText, double ARadius,
                               quint32 AFontList)
{
    AbsDrawText(SphereX(ALatLon.Latitude, ALatLon.Longitude, ARadius),
                SphereY(ALatLon.Latitude, ALatLon.Longitude, ARadius),
                SphereZ(ALatLon.Latitude, ALatLon.Longitude, ARadius), AColor, int(AFontList), AText);
}

void TBaseWorldMapGL::AbsDrawText(double X, double Y, double Z, TColor AColor, int AFontBase, const QString& AText)
{
    if (AColor != clNone) // clNone keeps the current colour
        glColor4ub(GLubyte(AColor & 0xFF), GLubyte((AColor >> 8) & 0xFF), GLubyte((AColor >> 16) & 0xFF), 255);
    glRasterPos3d(X, Y, Z);
    if (TextBatchUsable()) {
        // OpenGL's own raster position and colour, the text's glyphs drawn in
        // one call before whatever the caller draws next.
        std::array<float, 3> pos{};
        if (!CurrentRasterPosition(pos))
            return;
        std::array<GLfloat, 4> color{};
        glGetFloatv(GL_CURRENT_RASTER_COLOR, color.data());
        const bool queued = IsAnsiText(AText)
                                ? QueueBitmapText(quint32(AFontBase), StringToAnsi(AText), pos, color)
                                : QueueTextLine(quint32(AFontBase), AText, pos, color);
        if (queued) {
            FlushBitmapTexts();
            return;
        }
    }
    ListTextOut(quint32(AFontBase), AText);
}

void TBaseWorldMapGL::DrawTextCenter(quint32 Y, TColor C, const QString& S)
{
    // Painted over the frame once its OpenGL drawing is done
    // (PaintCenterTexts).
    FCenterTexts.push_back(TCenterText{int(std::min<quint32>(Y, 1u << 30)), C, S});
    if (!FPainting)
        Repaint();
}

void TBaseWorldMapGL::PaintCenterTexts()
{
    if (FCenterTexts.empty())
        return;
    const std::vector<TCenterText> texts = std::move(FCenterTexts);
    FCenterTexts.clear();
    // Qt's painter draws with OpenGL too; the map's culling and depth test
    // would take its glyphs away.
    const bool culling = glIsEnabled(GL_CULL_FACE), depth = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    {
        QPainter painter(this);
        DrawCenterTextsWith(painter, texts);
    }
    if (culling)
        glEnable(GL_CULL_FACE);
    if (depth)
        glEnable(GL_DEPTH_TEST);
}

void TBaseWorldMapGL::DrawCenterTextsWith(QPainter& APainter, const std::vector<TCenterText>& ATexts)
{
    QFont font = FCanvasFont;
    font.setPointSize(24);
    font.setStyleStrategy(QFont::PreferDefault);
    APainter.setFont(font);
    const QFontMetrics metrics(font);
    for (const TCenterText& t : ATexts) {
        APainter.setPen(QColor(int(t.Color & 0xFF), int((t.Color >> 8) & 0xFF), int((t.Color >> 16) & 0xFF)));
        // Centred on the middle of the client area, its top at Y.
        const int w = metrics.horizontalAdvance(t.Text);
        APainter.drawText(QPoint(width() / 2 - w / 2, t.Y + metrics.ascent()), t.Text);
    }
}
