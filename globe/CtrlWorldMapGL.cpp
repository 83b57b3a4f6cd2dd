#include "globe/CtrlWorldMapGL.h"

#include "components/UDebugWatch.h"
#include "foundation/UConfigColors.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"

#include <QDateTime>
#include <QOpenGLContext>
#include <QResizeEvent>
#include <QScreen>
#include <QSurfaceFormat>
#include <QWindow>
#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <typeinfo>

TGLCurrent::TGLCurrent(QOpenGLWidget& AWidget) : FWidget(AWidget)
{
    QOpenGLContext* ctx = AWidget.context();
    if (ctx && QOpenGLContext::currentContext() != ctx) {
        AWidget.makeCurrent();
        FMade = true;
    }
    FReady = ctx && QOpenGLContext::currentContext() == ctx;
}

TGLCurrent::~TGLCurrent()
{
    if (FMade)
        FWidget.doneCurrent();
}

namespace {

TBaseWorldMapGL::TExceptionHandler& ExceptionHandler()
{
    static TBaseWorldMapGL::TExceptionHandler handler;
    return handler;
}

} // namespace

// ---------------------------------------------------------------------------
// Creation

TBaseWorldMapGL::TBaseWorldMapGL(QWidget* AParent) : QOpenGLWidget(AParent)
{
    // Double-buffered RGB with a depth buffer, in a context that still has
    // the fixed-function pipeline (display lists, immediate mode). No alpha
    // channel: the frame is opaque and copies of it are 24-bit pictures.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    setFormat(format);
    // The widget draws into a framebuffer object of its own, which is RGBA
    // unless told otherwise, whatever the context's format says. Blending
    // also blends its alpha, which translucent drawing over other drawing
    // leaves below 1, and Qt takes the frame for premultiplied when it grabs
    // or composes the widget: colours brighter than their alpha come out
    // wrong (yellow symbols over the country fills turn blue). Without an
    // alpha channel every pixel reads as opaque, for free; a masked clear of
    // the alpha at the end of each frame would cost a full-screen pass
    // (llvmpipe draws it as a quad).
    setTextureFormat(GL_RGB8);
    // A paint that is skipped while updates nest keeps the last frame.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    // A tab stop that takes the arrow keys; the mouse is captured by Qt's
    // implicit grab while a button is down.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // No GL call is made here; the context comes with the first resize.
}

TBaseWorldMapGL::~TBaseWorldMapGL()
{
    // QOpenGLWidget's own destructor destroys the context; by then this part
    // of the object is gone and must not hear of it.
    if (QOpenGLContext* ctx = context())
        disconnect(ctx, nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------
// Failures that must not cross the event loop

void TBaseWorldMapGL::SetExceptionHandler(TExceptionHandler AHandler)
{
    ExceptionHandler() = std::move(AHandler);
}

void TBaseWorldMapGL::HandleException(const std::exception& E)
{
    if (ExceptionHandler()) {
        ExceptionHandler()(E);
        return;
    }
    LogUnhandledException(E);
}

// ---------------------------------------------------------------------------
// OpenGL context

void TBaseWorldMapGL::initializeGL()
{
    // A context goes away when the widget moves to another window; whatever
    // lived in it must be made again in the next one.
    if (QOpenGLContext* ctx = context())
        connect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, &TBaseWorldMapGL::ContextLost,
                Qt::UniqueConnection);
}

void TBaseWorldMapGL::InitOpenGL()
{
    if (OpenGLReady)
        return;
    QOpenGLContext* ctx = context();
    if (!ctx || !ctx->isValid())
        throw EOpenGLError(Format(u"wglCreateContext failed %d", {0}));
    if (QOpenGLContext::currentContext() != ctx)
        throw EOpenGLError(Format(u"wglMakeCurrent failed %d", {0}));
    // The format must keep the fixed-function pipeline and a depth buffer.
    const QSurfaceFormat got = ctx->format();
    if (got.profile() == QSurfaceFormat::CoreProfile || got.renderableType() == QSurfaceFormat::OpenGLES)
        throw EOpenGLError(Format(u"ChoosePixelFormat failed %d", {int(glGetError())}));
    if (defaultFramebufferObject() == 0)
        throw EOpenGLError(Format(u"SetPixelFormat failed %d", {int(glGetError())}));

    MakeMapFonts();

    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glMatrixMode(GL_PROJECTION);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);

    InitProjectionMode();
    CompileGlobe();
    OpenGLReady = true;

    for (const TPendingVectorLayer& layer : FPendingVectorLayers)
        CompileVectorLayer(layer.ListID, layer.Nodes.data(), int(layer.Nodes.size()), layer.LineWidth,
                           layer.ColorEqu, layer.ColorPol);
    FPendingVectorLayers.clear();
}

void TBaseWorldMapGL::ContextLost()
{
    if (OpenGLReady)
        Log(QStringLiteral("WARNING: The map's OpenGL context went away; the globe is made again in the next "
                           "one, the owner's display lists and textures are lost."));
    OpenGLReady = false;
    // The lists went with the context.
    FGlobeTexPatches.clear();
    FGlobeNoTexPatches.clear();
    FNightPatches.clear();
    FNightCompiled = false;
    FTerminatorList = 0;
    DayTex = NightTex = 0;
    FDiskTexture = 0;
    FDayTexAsked = FNightTexAsked = false;
    ReleaseRasterTileTextures(false);
    ForgetLayerCaches();
    FFontsPPI = 0;
    FGridLists.clear();
    FGridAxisLists.clear();
    FGridListSets.clear();
    FVectorLists.clear();
    // The glyph lists are made again with the fonts; the atlases on demand.
    FGlyphAtlases.clear();
    FFontMetrics.clear();
    ClearBitmapGlyphAtlases(false);
}

void TBaseWorldMapGL::FinalizeOpenGL()
{
    if (!OpenGLReady)
        return;
    {
        TGLCurrent current(*this);
        if (current.Ready()) {
            // Qt keeps the context itself; what the control made in it goes.
            DeleteGlobe();
            DeleteAreaLists();
            DeleteAllVectorListTiles();
            ClearGlyphAtlases();
            ClearBitmapGlyphAtlases(true);
            if (FCoastSetCount > 0)
                glDeleteLists(CoastSetListBase, FCoastSetCount);
            if (FTileLists.Next() > FirstPoolList)
                glDeleteLists(FirstPoolList, GLsizei(FTileLists.Next() - FirstPoolList));
            if (DayTex)
                glDeleteTextures(1, &DayTex);
            if (NightTex)
                glDeleteTextures(1, &NightTex);
            if (FDiskTexture)
                glDeleteTextures(1, &FDiskTexture);
            ReleaseRasterTileTextures(true);
        }
    }
    FCoastSetCount = 0;
    ContextLost();
}

void TBaseWorldMapGL::resizeEvent(QResizeEvent* AEvent)
{
    FCamera.SetClientSize(width(), height());
    // QOpenGLWidget paints a whole frame into the new framebuffer at once;
    // the repaint asked for below draws it, once, after all the resizes of a
    // layout pass (the window is composed only after its widgets painted).
    FResizing = true;
    QOpenGLWidget::resizeEvent(AEvent);
    FResizing = false;
    try {
        if (OnResize)
            OnResize(*this);
    } catch (const std::exception& e) {
        HandleException(e);
    }
    Repaint();
}

void TBaseWorldMapGL::resizeGL(int /*AWidth*/, int /*AHeight*/)
{
    FCamera.SetClientSize(width(), height());
    FFrameLost = true;
    try {
        InitOpenGL();
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

int TBaseWorldMapGL::CurrentPPI() const
{
    return logicalDpiY();
}

// ---------------------------------------------------------------------------
// Paint cycle

void TBaseWorldMapGL::paintGL()
{
    if ((FUpdateCount > 0 || FResizing) && !FForceFrame) {
        // The last frame stays; a framebuffer made anew shows the background.
        if (FFrameLost)
            ClearFramebuffer();
        return;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        if (FPartTiming) {
            // What earlier frames left OpenGL to do is not this frame's.
            glFinish();
            FPartRunning.fill(0);
            FPartClock.start();
            FPartMark = 0;
        }
        FPainting = true;
        DrawScene();
        FPainting = false;
        PaintCenterTexts();
        if (FPartTiming) {
            EndFramePart(fpOverlays);
            FPartTimes = FPartRunning;
        }
        if (OpenGLReady) {
            FFrameLost = false;
            ++FFramesDrawn;
        }
        const qint64 elapsed = timer.elapsed();
        FTick = quint32(elapsed);
        if (elapsed != 0)
            FPerSec = int(std::nearbyint(1000.0 / double(elapsed)));
    } catch (const std::exception& e) {
        FPainting = false;
        FCenterTexts.clear();
        HandleException(e);
    }
}

const char* FramePartName(TFramePart APart)
{
    static constexpr const char* Names[FramePartCount] = {"surface", "areas",  "lines",
                                                          "symbols", "labels", "overlays"};
    return Names[int(APart)];
}

void TBaseWorldMapGL::EndFramePart(TFramePart APart)
{
    if (!FPartTiming)
        return;
    glFinish();
    const qint64 now = FPartClock.nsecsElapsed();
    FPartRunning[size_t(APart)] += double(now - FPartMark) / 1e6;
    FPartMark = now;
}

void TBaseWorldMapGL::DrawScene()
{
    if (!OpenGLReady)
        return;
    if (CurrentPPI() != FFontsPPI)
        MakeMapFonts();

    // Where the sphere covers the whole client area nothing of a clear
    // would be seen: at a deep zoom and wherever the globe fills the window
    // the frame saves a full-screen pass over the colours and the depths.
    FSurfaceCovers = FSkipCoveredClear && SurfaceCoversClient();
    if (!FSurfaceCovers)
        ClearFramebuffer();
    if (!parentWidget())
        return;

    glMatrixMode(GL_PROJECTION);
    InitProjectionMode();
    glShadeModel(GL_SMOOTH);
    if (FOptions.Contains(moSmooth)) {
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    } else {
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_POINT_SMOOTH);
    }

    EndFramePart(fpSurface);
    if (OnBeforeDrawMap)
        OnBeforeDrawMap(*this);
    EndFramePart(fpOverlays);
    DoDrawScene();
    if (OnDrawMap)
        OnDrawMap(*this);
    if (OnAfterDrawMap)
        OnAfterDrawMap(*this);

    if (FMapMode == MapModeMeasureActive || FMapMode == MapModeMeasureEnd) {
        switch (FMeasureMode) {
        case MeasureModeLine:
            DrawMeasureLine();
            break;
        case MeasureModeCircle:
            DrawMeasureCircle();
            break;
        case MeasureModeMultiline:
            DrawMeasureLines();
            break;
        case MeasureModeNone:
            break;
        }
    }
    DrawMeasureResult();
    DrawMapCenterCrosshairs();
    DrawFleetUnits();
    DrawBookmarks();
    DrawEditOverlay();
    DrawNorthArrow();
    DrawFrameCredits();

    CheckGLError(QStringLiteral("after DrawScene"));
    // Qt swaps (composes) the frame after paintGL returns.
    CheckGLError(QStringLiteral("End of DrawScene"));
}

void TBaseWorldMapGL::ClearFramebuffer()
{
    // The frame is opaque: the clear colour's alpha is 1, so that the
    // composed window shows no holes where nothing is drawn. The depth
    // buffer Qt gives the widget holds stencil bits too, which the map does
    // not use; clearing the depth alone must keep them, which llvmpipe does
    // pixel by pixel, several times slower than a clear of all the bits.
    const TColorRGBA clear = ColorToRGBA(FColor);
    glClearColor(clear.R, clear.G, clear.B, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

bool TBaseWorldMapGL::SurfaceCoversClient()
{
    // The spheres' cells span at most 2 degrees: their flat faces lie no
    // nearer the centre than cos 1.42 degrees (0.9997) of the radius, so the
    // drawn mesh covers the disc of 0.999 at least; 2 pixels more allow for
    // the viewport's rounding.
    constexpr double kMeshInnerRadius = 0.999;
    constexpr double kMarginPixels = 2;
    if (!OpenGLReady || !parentWidget() || !SurfaceShown())
        return false;
    const TSpherePatches& sphere =
        (FMapTexture == mtcGradient || FMapTexture == mtcNone) ? FGlobeNoTexPatches : FGlobeTexPatches;
    return !sphere.empty() && Camera().DiscCoversClient(kMeshInnerRadius, kMarginPixels);
}

void TBaseWorldMapGL::DoDrawScene()
{
    FFrameCredits.clear();
    FOSMCredit = false;
    // The owner's preparations changed what is drawn: the clear left out is
    // made up for.
    if (FSurfaceCovers && !SurfaceCoversClient()) {
        FSurfaceCovers = false;
        ClearFramebuffer();
    }
    if (SurfaceShown()) {
        // The sphere's and the shade's patches out of view are not drawn.
        TTileView surfaceView;
        FSurfaceView = FCullSurface && MakeTileView(surfaceView) ? &surfaceView : nullptr;
        DrawSurface();
        DrawRasterTiles();
        DrawUserFills();
        if (FNightShading && PartDrawn(mpNightShade))
            DrawNightShade();
        if (FNightTerminator && PartDrawn(mpTerminator))
            DrawTerminator();
        FSurfaceView = nullptr;
    } else
        DrawUserFills();
    FSurfaceCovers = false;
    EndFramePart(fpSurface);

    ClearLabelPlacer();
    PrepareCircleLayers();
    DrawCircleLayers(false);
    AddCircleLayerCredits();
    EndFramePart(fpSymbols);

    if (FOptions.Contains(moShowCoastlines) && PartDrawn(mpMapGroup))
        DrawCoastSets();

    DrawLineLayers();
    EndFramePart(fpLines);
    DrawCircleLayers(true);
    EndFramePart(fpSymbols);
    DrawAreaLayers();
    EndFramePart(fpAreas);
    DrawMapLabels();
    EndFramePart(fpLabels);
    if (FOptions.Contains(moShowGrid) && GridLinesPresent()) {
        glDepthFunc(GL_ALWAYS);
        DrawGridLines();
        glDepthFunc(GL_LEQUAL);
    }
    EndFramePart(fpLines);
}

void TBaseWorldMapGL::DrawSurface()
{
    // The sphere is opaque (alpha 1): blending it would only cost a read of
    // every pixel it covers.
    const bool blending = glIsEnabled(GL_BLEND);
    glDisable(GL_BLEND);
    GLColorRGBA(FGlobeColorBackground);
    glEnable(GL_TEXTURE_2D);
    // Over a frame left uncleared the depth test would compare with the last
    // frame's depths. Without it the sphere's front faces, which cover each
    // pixel once (the back faces are culled), write what they would have
    // written over a cleared depth buffer.
    GLint depthFunc = GL_LEQUAL;
    if (FSurfaceCovers) {
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glDepthFunc(GL_ALWAYS);
    }
    switch (FMapTexture) {
    case mtcFlat:
        glBindTexture(GL_TEXTURE_2D, 0);
        DrawSpherePatches(FGlobeTexPatches, FSurfaceView);
        break;
    case mtcGradient:
    case mtcNone:
        glBindTexture(GL_TEXTURE_2D, 0);
        DrawSpherePatches(FGlobeNoTexPatches, FSurfaceView);
        break;
    case mtcNight:
    case mtcDay:
        // Without a texture the sphere shows untextured in the background colour.
        glBindTexture(GL_TEXTURE_2D, SurfaceTexture(FMapTexture));
        DrawSpherePatches(FGlobeTexPatches, FSurfaceView);
        break;
    }
    if (FSurfaceCovers)
        glDepthFunc(GLenum(depthFunc));
    glDisable(GL_TEXTURE_2D);
    if (blending)
        glEnable(GL_BLEND);
}

quint32 TBaseWorldMapGL::SurfaceTexture(TMapTextureCat AChoice)
{
    quint32& name = (AChoice == mtcNight) ? NightTex : DayTex;
    bool& asked = (AChoice == mtcNight) ? FNightTexAsked : FDayTexAsked;
    if (name == 0 && !asked) {
        asked = true;
        if (OnNeedTexture)
            OnNeedTexture(*this, AChoice, name);
    }
    return name;
}

void TBaseWorldMapGL::DrawCoastSets()
{
    // Only the tiles of the lists that the view can show are drawn.
    TTileView view;
    const TTileView* culled = MakeTileView(view) ? &view : nullptr;
    if (PartDrawn(mpCoastlines)) {
        const int zoom = Zoom();
        for (int i = 0; i < FCoastSetCount; ++i) {
            if (i == FHiddenCoastSet || zoom < FCoastSetFromZoom[size_t(i)] || zoom > FCoastSetToZoom[size_t(i)])
                continue;
            DrawVectorList(CoastSetListBase + quint32(i), culled);
            AddFrameCredit(FCoastSetCredit[size_t(i)]);
        }
        // The owner's overview and detailed coastlines (a map database's):
        // the overview up to zoom 7, the detail above, either one at every
        // zoom when the other is missing.
        constexpr quint32 overviewList = 52, detailedList = 53;
        constexpr int overviewToZoom = 7;
        const bool overview = FVectorLists.count(overviewList) != 0;
        const bool detailed = FVectorLists.count(detailedList) != 0;
        if (overview && (!detailed || zoom <= overviewToZoom))
            DrawVectorList(overviewList, culled);
        else if (detailed)
            DrawVectorList(detailedList, culled);
    }
    if (OnDrawCoastEdit)
        OnDrawCoastEdit(*this);
    if (PartDrawn(mpCountries) && !FHiddenCountries)
        DrawVectorList(CountryBordersList, culled);
}

void TBaseWorldMapGL::AddFrameCredit(const QString& ACredit)
{
    AddCreditText(FFrameCredits, ACredit);
}

void TBaseWorldMapGL::CheckGLError(const QString& APlace)
{
    const GLenum code = glGetError();
    if (code == GL_NO_ERROR)
        return;
    const char* text = reinterpret_cast<const char*>(gluErrorString(code));
    throw EOpenGLError(Format(u"Error #%d (0x%.1x) in %s: \r%s",
                              {unsigned(code), unsigned(code), APlace, QString::fromLatin1(text ? text : "")}));
}

void TBaseWorldMapGL::GLColorRGBA(TColor AColor)
{
    glColor4ub(GLubyte(AColor & 0xFF), GLubyte((AColor >> 8) & 0xFF), GLubyte((AColor >> 16) & 0xFF),
               GLubyte(ColorAlpha(AColor)));
}

bool TBaseWorldMapGL::PartDrawn(TMapPart APart)
{
    if (OnPartDrawn)
        return OnPartDrawn(*this, APart);
    return DefaultPartDrawn(APart);
}

bool TBaseWorldMapGL::DefaultPartDrawn(TMapPart APart) const
{
    switch (APart) {
    case mpCountries:
        return FOptions.Contains(moShowCountries) && ZoomFactor() >= FMinCountryZoomFact;
    case mpFleetNames:
        return ZoomFactor() >= 2;
    case mpOSMTiles:
        return Zoom() > 11;
    default:
        return true;
    }
}

bool TBaseWorldMapGL::SurfaceShown()
{
    return FOptions.Contains(moShowSurface) && PartDrawn(mpSurface);
}

// ---------------------------------------------------------------------------
// Projection modes

void TBaseWorldMapGL::InitProjectionMode()
{
    const TGLViewport v = Camera().ProjectionViewport(devicePixelRatioF());
    glViewport(v.X, v.Y, v.Width, v.Height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(Camera().ProjectionMatrix(SurfaceShown()).data());
}

void TBaseWorldMapGL::InitAbsoluteMode()
{
    const TGLViewport v = Camera().ProjectionViewport(devicePixelRatioF());
    glViewport(v.X, v.Y, v.Width, v.Height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(TMapCamera::AbsoluteMatrix().data());
}

void TBaseWorldMapGL::InitClientMode(int AOriginX, int AOriginY)
{
    const TGLViewport v = Camera().ClientViewport(devicePixelRatioF());
    glViewport(v.X, v.Y, v.Width, v.Height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(Camera().ClientMatrix(AOriginX, AOriginY).data());
}

// ---------------------------------------------------------------------------
// Globe lists and surface textures

void TBaseWorldMapGL::CompileGlobe()
{
    GLColorRGBA(FGlobeColorBackground);
    CompileTexturedSpherePatches(FGlobeTexPatches, 180, FGlobeColorBackground);
    CompileGradientSpherePatches(FGlobeNoTexPatches, 180, FGlobeColorEqu, FGlobeColorPol);
}

void TBaseWorldMapGL::DeleteGlobe()
{
    DeleteGridLists();
    DeleteSpherePatches(FGlobeNoTexPatches);
    DeleteSpherePatches(FGlobeTexPatches);
    DeleteSpherePatches(FNightPatches);
    FNightCompiled = false;
    ClearUserFillLists();
    if (FTerminatorList)
        glDeleteLists(FTerminatorList, 1);
    FTerminatorList = 0;
}

void TBaseWorldMapGL::Initialize()
{
    BeginUpdate();
    {
        TGLCurrent current(*this);
        if (current.Ready() && OpenGLReady) {
            DeleteGlobe();
            CompileGlobe();
        }
    }
    EndUpdate();
}

void TBaseWorldMapGL::ResetSurfaceTextures()
{
    if (!OpenGLReady)
        return;
    {
        TGLCurrent current(*this);
        if (current.Ready()) {
            if (DayTex)
                glDeleteTextures(1, &DayTex);
            if (NightTex)
                glDeleteTextures(1, &NightTex);
            if (FDiskTexture)
                glDeleteTextures(1, &FDiskTexture);
        }
    }
    DayTex = NightTex = 0;
    FDiskTexture = 0;
    FDayTexAsked = FNightTexAsked = false;
    Repaint();
}

// ---------------------------------------------------------------------------
// Vector lists and coast sets

void TBaseWorldMapGL::AddVectorLayer(quint32 AListID, const TLatLon* ANodes, int ANodeCount, int ALineWidth,
                                     TColor AColorEqu, TColor AColorPol)
{
    {
        TGLCurrent current(*this);
        if (OpenGLReady && current.Ready())
            CompileVectorLayer(AListID, ANodes, ANodeCount, ALineWidth, AColorEqu, AColorPol);
        else {
            // Kept until the context exists (the first resize).
            std::erase_if(FPendingVectorLayers, [&](const TPendingVectorLayer& l) { return l.ListID == AListID; });
            FPendingVectorLayers.push_back(TPendingVectorLayer{
                AListID, std::vector<TLatLon>(ANodes, ANodes + std::max(ANodeCount, 0)), ALineWidth, AColorEqu,
                AColorPol});
        }
    }
    Repaint();
}

void TBaseWorldMapGL::AddVectorLayer(quint32 AListID, TMapLayer& ALayer, int ALineWidth, TColor AColorEqu,
                                     TColor AColorPol)
{
    AddVectorLayer(AListID, ALayer.GetNodes(), ALayer.GetNodeCount(), ALineWidth, AColorEqu, AColorPol);
}

void TBaseWorldMapGL::DeleteVectorLayer(quint32 AListID)
{
    std::erase_if(FPendingVectorLayers, [&](const TPendingVectorLayer& l) { return l.ListID == AListID; });
    TGLCurrent current(*this);
    if (OpenGLReady && current.Ready()) {
        glDeleteLists(AListID, 1);
        DeleteVectorListTiles(AListID);
    }
}

bool TBaseWorldMapGL::AddCoastSet(const TLatLon* ANodes, int ANodeCount, int ALineWidth, int AFromZoom,
                                  int AToZoom, TColor AColorEqu, TColor AColorPol, const QString& ACredit)
{
    if (FCoastSetCount >= MaxCoastSets)
        return false;
    const size_t i = size_t(FCoastSetCount);
    AddVectorLayer(CoastSetListBase + quint32(i), ANodes, ANodeCount, ALineWidth, AColorEqu, AColorPol);
    FCoastSetFromZoom[i] = AFromZoom;
    FCoastSetToZoom[i] = AToZoom;
    FCoastSetCredit[i] = ACredit;
    ++FCoastSetCount;
    Repaint();
    return true;
}

bool TBaseWorldMapGL::AddCoastSet(TMapLayer& ALayer, int ALineWidth, int AFromZoom, int AToZoom, TColor AColorEqu,
                                  TColor AColorPol, const QString& ACredit)
{
    return AddCoastSet(ALayer.GetNodes(), ALayer.GetNodeCount(), ALineWidth, AFromZoom, AToZoom, AColorEqu,
                       AColorPol, ACredit);
}

void TBaseWorldMapGL::ClearCoastSets()
{
    std::erase_if(FPendingVectorLayers, [](const TPendingVectorLayer& l) {
        return l.ListID >= CoastSetListBase && l.ListID < CoastSetListBase + MaxCoastSets;
    });
    {
        TGLCurrent current(*this);
        if (OpenGLReady && current.Ready() && FCoastSetCount > 0) {
            glDeleteLists(CoastSetListBase, FCoastSetCount);
            for (int i = 0; i < FCoastSetCount; ++i)
                DeleteVectorListTiles(CoastSetListBase + quint32(i));
        }
    }
    FCoastSetCount = 0;
    Repaint();
}

void TBaseWorldMapGL::SetHiddenCoastSet(int AValue)
{
    if (AValue == FHiddenCoastSet)
        return;
    FHiddenCoastSet = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetHiddenCountries(bool AValue)
{
    if (AValue == FHiddenCountries)
        return;
    FHiddenCountries = AValue;
    Repaint();
}

// ---------------------------------------------------------------------------
// Updates and frame copies

void TBaseWorldMapGL::ToggleOptions(TMapCtrlOptions /*AArgOptions*/) {}

void TBaseWorldMapGL::CopyToClipboard() {}

void TBaseWorldMapGL::BeginUpdate()
{
    ++FUpdateCount;
}

void TBaseWorldMapGL::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    Repaint();
}

void TBaseWorldMapGL::CopyFrameToBitmap(QImage& ABitmap)
{
    if (!OpenGLReady)
        return;
    FForceFrame = true;
    const QImage frame = grabFramebuffer();
    FForceFrame = false;
    if (!frame.isNull())
        ABitmap = frame.convertToFormat(QImage::Format_RGB888);
}

// ---------------------------------------------------------------------------
// Look and options

void TBaseWorldMapGL::SetColor(TColor AValue)
{
    FColor = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetOptions(TMapCtrlOptions AValue)
{
    FOptions = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetMapTexture(TMapTextureCat AValue)
{
    FMapTexture = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetCrosssHairSizePixels(int AValue)
{
    FCrosssHairSizePixels = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetCrossHairLineWidth(int AValue)
{
    FCrossHairLineWidth = AValue;
    Repaint();
}

void TBaseWorldMapGL::SetCrossHairColor(TColor AValue)
{
    FCrossHairColor = AValue;
    Repaint();
}

// ---------------------------------------------------------------------------
// Debug watch

void TBaseWorldMapGL::UpdateDebugWatch()
{
    const TLatLon& c = FCamera.StoredCenter();
    const TLatLon& t = FCamera.MapTilt();
    TDebugWatch::SetValueFmt(QStringLiteral("Center.Lat,Center.Lon"), u"%n,%n", {c.Latitude, c.Longitude});
    TDebugWatch::SetValueFmt(QStringLiteral("Tilt.Lat, Tilt.Lon"), u"%n,%n", {t.Latitude, t.Longitude});
    TDebugWatch::UpdateGUI();
}

void TBaseWorldMapGL::UpdateDebugWatchDblDbl(const QString& ALbl, double AD1, double AD2)
{
    TDebugWatch::SetValueFmt(ALbl, u"%n,%n", {AD1, AD2});
    TDebugWatch::UpdateGUI();
}
