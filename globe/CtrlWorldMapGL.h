#pragma once
// The map control: an OpenGL window that draws the earth as a shaded globe
// and everything the rest of the program lays on it.
//
// TBaseWorldMapGL owns the rendering context, the camera (centre, zoom, tilt,
// free rotation; see UMapCamera), the fixed drawing order of the map's parts
// and the drawing state. Its owner hands it the data to draw as flat arrays
// and display lists; the control never loads map data itself. TWorldMapGL is
// the class the program creates.
//
// The control is a QOpenGLWidget with a compatibility-profile context
// (display lists, immediate mode, GLU). That context is current only while
// the widget initialises, resizes and paints, so every public method that
// compiles or deletes lists or textures outside painting makes it current
// itself. The buffer swap is Qt's; a frame copy is grabFramebuffer().
//
// Display-list numbers shared with the owner: 52, 53 and 54 (simple
// coastlines, coastlines, country borders, compiled by the owner with
// AddVectorLayer), 10000 + i for coast set i, the glyph lists of the fonts
// (64700 upward) and, from 2000000 upward, the control's own pool.
//
// Qt scales widget geometry for high DPI: client sizes and positions here are
// logical pixels; only the GL viewport works in device pixels.
#include "foundation/MapTypes.h"
#include "foundation/UColor.h"
#include "foundation/UExceptions.h"
#include "globe/CtrlWorldMapLayers.h"
#include "globe/CtrlWorldMapUtils.h"
#include "globe/UCountryMesh.h"
#include "globe/UMapCamera.h"
#include "globe/UMapGlyphLines.h"
#include "globe/UMapGlyphs.h"
#include "globe/UMapGridLines.h"
#include "globe/UMapSymbolShapes.h"
#include "globe/UMapTiles.h"
#include "globe/UMapTilt.h"
#include "globe/UOSMTiles.h"
#include "globe/USpherePatches.h"
#include "globe/URasterTileView.h"
#include "globe/UMeasureTools.h"
#include "mapdata/UMapDataSets.h" // ICoastSetTarget, what the data sets load into

#include <QCursor>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QOpenGLWidget>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class QPainter;

// A failure of the OpenGL context or of a frame.
HALVEX_DECLARE_EXCEPTION(EOpenGLError, Exception);

// Makes a widget's GL context current for a call outside painting and
// releases it afterwards; inside painting (already current) it does nothing.
// Ready tells whether the context is current.
class TGLCurrent
{
public:
    explicit TGLCurrent(QOpenGLWidget& AWidget);
    ~TGLCurrent();
    TGLCurrent(const TGLCurrent&) = delete;
    TGLCurrent& operator=(const TGLCurrent&) = delete;
    bool Ready() const { return FReady; }

private:
    QOpenGLWidget& FWidget;
    bool FMade = false;
    bool FReady = false;
};

enum TMapPart {
    mpCountries,
    mpTerminator,
    mpFleetUnits,
    mpFleetNames,
    mpOSMTiles,
    mpCoastlines,
    mpCenter,
    mpBookmarks,
    mpNightShade,
    mpSurface,
    mpMapGroup
};

enum TMapCtrlOption { moSmooth, moShowCenter, moShowCountries, moShowCoastlines, moShowSurface, moShowGrid };

// A set of TMapCtrlOption.
class TMapCtrlOptions
{
public:
    constexpr TMapCtrlOptions() = default;
    constexpr TMapCtrlOptions(std::initializer_list<TMapCtrlOption> AOptions)
    {
        for (TMapCtrlOption o : AOptions)
            FBits |= Bit(o);
    }
    constexpr bool Contains(TMapCtrlOption AOption) const { return (FBits & Bit(AOption)) != 0; }
    constexpr void Include(TMapCtrlOption AOption) { FBits |= Bit(AOption); }
    constexpr void Exclude(TMapCtrlOption AOption) { FBits &= ~Bit(AOption); }
    constexpr bool operator==(const TMapCtrlOptions&) const = default;

private:
    static constexpr quint32 Bit(TMapCtrlOption AOption) { return quint32(1) << int(AOption); }
    quint32 FBits = 0;
};

enum TMapTextureCat { mtcNone, mtcFlat, mtcGradient, mtcNight, mtcDay };

// The parts of a frame that its time is split into: the surface (clear,
// globe, raster tiles, fills of the user, night shade, terminator), the area
// layers, the lines (coastlines, borders, line layers, grid), the symbols of
// the circle layers, the labels, and the overlays (the owner's hooks before,
// during and after the map, measures, markers, credits, the frame's end).
enum TFramePart { fpSurface, fpAreas, fpLines, fpSymbols, fpLabels, fpOverlays };
inline constexpr int FramePartCount = 6;
// "surface", "areas", "lines", "symbols", "labels", "overlays".
const char* FramePartName(TFramePart APart);
using TFramePartTimes = std::array<double, FramePartCount>; // milliseconds
enum TMapEditMouse { emHover, emDown, emDrag, emUp, emClick, emDblClick };

class TBaseWorldMapGL;

// Events; the control passes itself as the sender.
using TMapNotifyEvent = std::function<void(TBaseWorldMapGL& Sender)>;
using TMapCenterEvent = std::function<void(TBaseWorldMapGL& Sender, const TLatLon& NewCenter)>;
using TMapMouseMoveEvent = std::function<void(TBaseWorldMapGL& Sender, double Lat, double Lon)>;
using TMapZoomChangeEvent = std::function<void(TBaseWorldMapGL& Sender, int NewZoom)>;
using TMapPartDrawnEvent = std::function<bool(TBaseWorldMapGL& Sender, TMapPart APart)>;
using TMapNeedTextureEvent =
    std::function<void(TBaseWorldMapGL& Sender, TMapTextureCat AChoice, quint32& ATexture)>;
using TMapEditMouseEvent = std::function<void(TBaseWorldMapGL& Sender, TMapEditMouse AKind,
                                              Qt::KeyboardModifiers Shift, int X, int Y, bool& AHandled)>;
using TBookmarkMovedEvent = std::function<void(TBaseWorldMapGL& Sender, int AIndex, double ALat, double ALon)>;
// Whether layer or set AIndex is drawn now: TLineLayerDrawnFunc,
// TLabelLayerDrawnFunc and TGridLinesDrawnFunc (mapdata/UMapLayerRecords.h).

// The modifier keys and mouse buttons of an input event, and whether a press
// is the second one of a double click.
struct TShiftState
{
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons;
    bool Double = false;
    bool Ctrl() const { return Keys.testFlag(Qt::ControlModifier); }
    bool Shift() const { return Keys.testFlag(Qt::ShiftModifier); }
    bool Alt() const { return Keys.testFlag(Qt::AltModifier); }
    bool Left() const { return Buttons.testFlag(Qt::LeftButton); }
};
// The owner's mouse, key and wheel events, raised before the control's own
// handling. A key handler may consume the key by setting it to 0; a wheel
// handler by setting Handled.
using TMapMouseEvent =
    std::function<void(TBaseWorldMapGL& Sender, Qt::MouseButton Button, const TShiftState& Shift, int X, int Y)>;
using TMapMouseMoveShiftEvent =
    std::function<void(TBaseWorldMapGL& Sender, const TShiftState& Shift, int X, int Y)>;
using TMapKeyEvent = std::function<void(TBaseWorldMapGL& Sender, int& Key, Qt::KeyboardModifiers Shift)>;
using TMapWheelEvent =
    std::function<void(TBaseWorldMapGL& Sender, Qt::KeyboardModifiers Shift, const QPoint& MousePos, bool& Handled)>;

// The measuring state and its rules come from TMeasureTools (UMeasureTools);
// the control draws the measurement (CtrlWorldMapGLMeasure.cpp).
class TBaseWorldMapGL : public QOpenGLWidget, public TMeasureTools, public ICoastSetTarget
{
    Q_OBJECT

public:
    // Coast sets beyond this many are refused.
    static constexpr int MaxCoastSets = 64;
    static constexpr quint32 CoastSetListBase = 10000;
    static constexpr quint32 CountryBordersList = 54;
    static constexpr quint32 FirstPoolList = 2000000;

    explicit TBaseWorldMapGL(QWidget* AParent = nullptr);
    ~TBaseWorldMapGL() override;

    // --- Camera (the camera's own rules are in UMapCamera) ---------------
    TLatLon MapCenter() const { return FCamera.MapCenter(); }
    TLatLon GetMapCenter() const { return FCamera.MapCenter(); }
    virtual void SetMapCenter(const TLatLon& AValue);
    TLatLon MapTilt() const { return FCamera.MapTilt(); }
    virtual void SetMapTilt(const TLatLon& AValue);
    virtual void ScrollLeft(double ADegrees);
    virtual void ScrollRight(double ADegrees);
    virtual void ScrollUp(double ADegrees);
    virtual void ScrollDown(double ADegrees);
    virtual void TiltLeft(double ADegrees);
    virtual void TiltRight(double ADegrees);
    virtual void TiltUp(double ADegrees);
    virtual void TiltDown(double ADegrees);
    virtual void SetCenter(const TLatLon& ANewCenter);
    // Centres on the present latitude and the home longitude, or on the home
    // latitude and the present longitude.
    virtual void SetCenterMeridian();
    virtual void SetCenterParallel();
    virtual void SetCenterAt(double ALat, double ALon);
    virtual void ZoomIn();
    virtual void ZoomOut();
    // Centre (0, 0), no tilt, zoom 0; fires no event.
    virtual void Reset();
    bool Tilted() const { return FCamera.Tilted(); }
    QString TiltText() const { return FCamera.TiltText(); }

    int Zoom() const { return FCamera.Zoom(); }
    void SetZoom(int AValue);
    double ZoomFactor() const { return FCamera.ZoomFactor(); }
    double ZoomIncrement() const { return FCamera.ZoomIncrement(); }
    void SetZoomIncrement(double AValue);

    bool FreeRotation() const { return FCamera.FreeRotation(); }
    void SetFreeRotation(bool AValue);
    bool NorthDown() const { return FCamera.NorthDown(); }
    void SetNorthDown(bool AValue);
    void TurnGlobe(double ADegrees);
    void ReleaseSun();
    void OrbitStep(double AOrbitDegrees, double AEarthDegrees);
    void SetOrbitStart(double ALon, double AInclination);
    double NorthOnScreen(bool& AAtPole) const { return FCamera.NorthOnScreen(AAtPole); }
    QString NorthText() const { return FCamera.NorthText(); }

    bool ClientToLatLon(double AClientX, double AClientY, double& ADetLat, double& ADetLon) const
    {
        return Camera().ClientToLatLon(AClientX, AClientY, ADetLat, ADetLon);
    }
    bool LatLonToClient(double ALat, double ALon, double& AX, double& AY) const
    {
        return Camera().LatLonToClient(ALat, ALon, AX, AY);
    }
    double PixelsPerRadian() const { return Camera().PixelsPerRadian(); }
    // The screen's pixels per inch (of logical pixels): the monitor's
    // physical resolution when it is plausible (20..500), with AMeasured
    // true; else the control's logical resolution. An injected value (tests,
    // or a user's calibration) wins when above 0.
    double ScreenPixelsPerInch(bool& AMeasured) const;
    void SetScreenPixelsPerInchOverride(double APpi) { FScreenPPIOverride = APpi; }
    // The N of the 1:N scale at the centre; 0 without a window.
    double MapScale(bool& AMeasured) const;
    QPoint ClientCenter() const { return Camera().ClientCenter(); }
    // The camera, with the client size of the widget as it is now (also
    // before the first resize event, which Qt sends only when it shows it).
    const TMapCamera& Camera() const
    {
        if (FCamera.ClientWidth() != width() || FCamera.ClientHeight() != height())
            FCamera.SetClientSize(width(), height());
        return FCamera;
    }

    // Projection modes of the current frame (the GL context must be current).
    void InitProjectionMode();
    void InitAbsoluteMode();
    void InitClientMode(int AOriginX, int AOriginY);

    // --- Look and options ------------------------------------------------
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    TMapCtrlOptions Options() const { return FOptions; }
    void SetOptions(TMapCtrlOptions AValue);
    TMapTextureCat MapTexture() const { return FMapTexture; }
    void SetMapTexture(TMapTextureCat AValue);
    TLatLon DefaultMapCenter() const { return FDefaultMapCenter; }
    void SetDefaultMapCenter(const TLatLon& AValue) { FDefaultMapCenter = AValue; }
    // Take effect at the next CompileGlobe (Initialize).
    TColor GlobeColorBackground() const { return FGlobeColorBackground; }
    void SetGlobeColorBackground(TColor AValue) { FGlobeColorBackground = AValue; }
    TColor GlobeColorEqu() const { return FGlobeColorEqu; }
    void SetGlobeColorEqu(TColor AValue) { FGlobeColorEqu = AValue; }
    TColor GlobeColorPol() const { return FGlobeColorPol; }
    void SetGlobeColorPol(TColor AValue) { FGlobeColorPol = AValue; }
    int CrosssHairSizePixels() const { return FCrosssHairSizePixels; }
    void SetCrosssHairSizePixels(int AValue);
    int CrossHairLineWidth() const { return FCrossHairLineWidth; }
    void SetCrossHairLineWidth(int AValue);
    TColor CrossHairColor() const { return FCrossHairColor; }
    void SetCrossHairColor(TColor AValue);

    // Duration of the last frame in milliseconds and frames per second.
    quint32 Tick() const { return FTick; }
    int FPS() const { return FPerSec; }
    // The display lists of the layers' tiles that exist now (numbers of the
    // pool handed out and not given back), for memory measurements.
    int TileListsInUse() const
    {
        return int(FTileLists.Next() - TTileListPool::FirstList) - FTileLists.FreeCount();
    }
    // The tile lists kept before a frame starts afresh (see BoundTileLists).
    int TileListBudget() const { return FTileListBudget; }
    void SetTileListBudget(int AValue) { FTileListBudget = std::max(1, AValue); }
    // The vertices the symbol layers' tile batches hold, and their budget.
    qint64 SymbolBatchVertices() const { return FSymbolBatchVertices; }
    void SetSymbolBatchBudget(qint64 AValue) { FSymbolBatchBudget = std::max<qint64>(1, AValue); }
    // The frames drawn so far (a paint skipped while updates nest is none).
    quint64 FramesDrawn() const { return FFramesDrawn; }
    // The time of each part of the last frame, while part timing is on. Off
    // (the default) it costs nothing; on, each part ends with glFinish, so
    // that a part is charged with the work OpenGL does for it, and the frame
    // as a whole gets slower.
    bool PartTiming() const { return FPartTiming; }
    void SetPartTiming(bool AValue) { FPartTiming = AValue; }
    // Whether the surface's patches out of view are left out of a frame (on;
    // off draws them all, which shows the same picture).
    bool CullSurface() const { return FCullSurface; }
    void SetCullSurface(bool AValue) { FCullSurface = AValue; }
    // Whether a frame in which the globe's sphere covers the whole client
    // area leaves out the framebuffer's clear (on; off clears every frame,
    // which shows the same picture). The sphere is then drawn without a
    // depth test: it writes the colour and the depth of every pixel itself.
    bool SkipCoveredClear() const { return FSkipCoveredClear; }
    void SetSkipCoveredClear(bool AValue) { FSkipCoveredClear = AValue; }
    // Whether the next frame draws the sphere over every pixel of the client
    // area (its disc reaches past all four corners).
    bool SurfaceCoversClient();
    const TFramePartTimes& FramePartTimes() const { return FPartTimes; }
    bool IsOpenGLReady() const { return OpenGLReady; }

    // --- Updates, lists and frames ---------------------------------------
    // Hooks for the owner; nothing happens in this class.
    virtual void ToggleOptions(TMapCtrlOptions AArgOptions);
    virtual void CopyToClipboard();
    // Painting waits while updates nest; EndUpdate always asks for a repaint.
    // A paint while waiting keeps the last frame (a framebuffer made anew by
    // a resize shows the background colour).
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Compiles a polyline layer (its nodes) into display list AListID. A node
    // of exactly (0, 0) separates two polylines; segments are coloured from
    // the equator colour to the pole colour by latitude. The control keeps no
    // reference to the layer.
    virtual void AddVectorLayer(quint32 AListID, TMapLayer& ALayer, int ALineWidth, TColor AColorEqu,
                                TColor AColorPol);
    void AddVectorLayer(quint32 AListID, const TLatLon* ANodes, int ANodeCount, int ALineWidth, TColor AColorEqu,
                        TColor AColorPol);
    virtual void DeleteVectorLayer(quint32 AListID);
    // Adds coast set i (list 10000 + i), drawn at zoom levels AFromZoom..AToZoom
    // inclusive with its credit. False, and nothing changed, past 64 sets.
    bool AddCoastSet(TMapLayer& ALayer, int ALineWidth, int AFromZoom, int AToZoom, TColor AColorEqu,
                     TColor AColorPol, const QString& ACredit) override;
    bool AddCoastSet(const TLatLon* ANodes, int ANodeCount, int ALineWidth, int AFromZoom, int AToZoom,
                     TColor AColorEqu, TColor AColorPol, const QString& ACredit);
    void ClearCoastSets() override;
    int CoastSetCount() const { return FCoastSetCount; }
    int HiddenCoastSet() const { return FHiddenCoastSet; }
    void SetHiddenCoastSet(int AValue);
    bool HiddenCountries() const { return FHiddenCountries; }
    void SetHiddenCountries(bool AValue);

    // Draws the scene and copies it: a 24-bit picture of the client size.
    // Leaves ABitmap untouched while there is no context.
    void CopyFrameToBitmap(QImage& ABitmap);
    // Rebuilds the globe's lists (the globe colours take effect).
    void Initialize();
    // Deletes the surface textures and asks the owner for them again.
    void ResetSurfaceTextures();
    void FinalizeOpenGL();

    // Which parts are drawn: the owner's answer when it gives one, else the
    // defaults (countries from zoom factor 1, fleet names from 2, raster
    // tiles above level 11).
    bool PartDrawn(TMapPart APart);
    bool DefaultPartDrawn(TMapPart APart) const;
    bool SurfaceShown();
    // Clears colour, depth and stencil to the background.
    void ClearFramebuffer();

    void UpdateDebugWatch();
    void UpdateDebugWatchDblDbl(const QString& ALbl, double AD1, double AD2);

    // The credit lines collected while drawing the current frame.
    const QStringList& FrameCredits() const { return FFrameCredits; }
    void AddFrameCredit(const QString& ACredit);
    // The credit lines to print for the frame, bottom line first: the base
    // map's credit first when the base map was drawn.
    QStringList FrameCreditLines() const { return CreditLines(FFrameCredits, FOSMCredit); }

    // --- Raster tiles (CtrlWorldMapGLRasterTiles.cpp) --------------------
    // The base map's tiles; switching them on makes the loader (in OSMFolder,
    // by default the user data folder's "OSMTiles"), off frees it and its
    // textures.
    bool OSMTiles() const { return FOSMTiles; }
    void SetOSMTiles(bool AValue);
    const QString& OSMFolder() const { return FOSMFolder; }
    void SetOSMFolder(const QString& AValue) { FOSMFolder = AValue; }
    // The further raster tile layers, drawn over the base map in this order.
    std::vector<std::unique_ptr<TMapTileLayer>>& TileLayers();
    void DeleteOSMTextures();

    // The north arrow's place in client pixels, and whether it is shown.
    bool NorthArrowCircle(int& ACx, int& ACy, int& AR);

    // The sun: a key that changes with every minute of NightTime or quarter
    // degree of a fixed sun (taking it sets a NightTime of 0 to now), and the
    // sub-solar point (the fixed sun when there is one).
    qint64 SunKey();
    void SunPosition(double& ALat, double& ALon) const;
    double NightTime() const { return FNightTime; }
    bool SunFixed() const { return FSunFixed; }

    // --- Events ----------------------------------------------------------
    TMapCenterEvent OnCenterChange;
    TMapMouseMoveEvent OnMapMouseMove;
    TMapZoomChangeEvent OnZoomChange;
    TMapPartDrawnEvent OnPartDrawn;
    TMapNeedTextureEvent OnNeedTexture;
    // Called before anything of the map is drawn, for the frame's
    // preparations: a sphere that covers the client area is drawn over
    // whatever it drew.
    TMapNotifyEvent OnBeforeDrawMap;
    TMapNotifyEvent OnDrawMap;
    TMapNotifyEvent OnAfterDrawMap;
    TMapNotifyEvent OnMeasureChanged;
    TMapNotifyEvent OnNorthArrowClick;
    TMapNotifyEvent OnDrawCoastEdit;
    TMapNotifyEvent OnDrawEditOverlay;
    TMapNotifyEvent OnResize;
    TMapEditMouseEvent OnEditMouse;
    TBookmarkMovedEvent OnBookmarkMoved;
    TLineLayerDrawnFunc LineLayerDrawn;
    TLabelLayerDrawnFunc LabelLayerDrawn;
    TGridLinesDrawnFunc GridLinesDrawn;

    // --- Bookmarks on the map (CtrlWorldMapGLBookmarks.cpp) --------------
    // The bookmarks drawn as dots: the user bookmarks first, then the
    // temporary ones (the measurement's points), which are drawn smaller and
    // can be neither picked nor dragged. A user bookmark is selected with a
    // click and the selected one moved by dragging it; a finished move fires
    // OnBookmarkMoved, and the owner hands in the changed array. The array is
    // copied (shared until the control moves a bookmark in its own copy).
    bool ShowBookmarks() const { return FShowBookmarks; }
    void SetShowBookmarks(bool AValue);
    const TBookmarkArray& Bookmarks() const { return FBookmarks; }
    // Keeps the selection only while the number of user bookmarks stays the
    // same and the selected index lies below it.
    void SetBookmarks(const TBookmarkArray& AValue);
    TColor BookmarkColor() const { return FBookmarkColor; }
    void SetBookmarkColor(TColor AValue);
    // 0..1; a change within a ten-thousandth (relative above 1) is ignored.
    float BookmarkOpacity() const { return FBookmarkOpacity; }
    void SetBookmarkOpacity(float AValue);
    TColor BookmarkSelectColor() const { return FBookmarkSelectColor; }
    void SetBookmarkSelectColor(TColor AValue);
    // The selection ring's line width, 1..8.
    int BookmarkSelectWidth() const { return FBookmarkSelectWidth; }
    void SetBookmarkSelectWidth(int AValue);
    // -1 for none.
    int SelectedBookmark() const { return FSelectedBookmark; }
    // Bookmarks can be picked: shown, above zoom level 5 and the part
    // mpBookmarks drawn.
    bool BookmarksEditable();
    // The user bookmark under a client point within 8 pixels, or -1.
    int BookmarkAt(int AX, int AY);
    // Selects a bookmark (-1: none), ending a bookmark drag in progress.
    void SelectBookmark(int AIndex);
    // The move cursor while the pointer is over the selected bookmark.
    void UpdateBookmarkCursor(int AX, int AY);
    // The Esc key: undoes a bookmark drag in progress, else clears the
    // selection; false when there was neither.
    bool EscapeBookmark();

    // --- Fonts and text (CtrlWorldMapGLText.cpp) -------------------------
    // The glyph list base of a map font: the built-in fonts' own, else an
    // extra font's, made on first use (up to 100; past them 64700).
    quint32 FontList(const TMapFont& AFont);
    // The pixel height of the font's lines.
    int FontLineHeight(const TMapFont& AFont);
    // The measures and the glyph atlas of a font for the label code: an
    // index into FontMetrics and GlyphAtlas, made on first use; the atlas
    // index is -1 when no atlas can be made (no context).
    int BitmapFontMetricsOf(const TMapFont& AFont);
    int GlyphAtlasOf(const TMapFont& AFont);
    const TBitmapFontMetrics& FontMetrics(int AIndex) const { return FFontMetrics[size_t(AIndex)]; }
    const TGlyphAtlas& GlyphAtlas(int AIndex) const { return FGlyphAtlases[size_t(AIndex)]; }
    // Drops the atlases (their textures) and the font metrics.
    void ClearGlyphAtlases();
    // The extra fonts made so far.
    const std::vector<TMapFont>& LayerFonts() const { return FLayerFonts; }
    // The resolution the fonts were made for (0 before the context).
    int FontsPPI() const { return FFontsPPI; }
    // The font of the fleet units' names.
    const TMapFont& FleetNameFont() const { return FFleetNameFont; }
    // The map's default label font ("Lucida Console"), for measuring lines
    // drawn with its glyph lists.
    const QFont& LucidaFont() const { return FontLucida; }
    void SetFleetNameFont(const TMapFont& AValue);
    // Draws S in the ANSI code page with the glyph lists from the current
    // list base at the current raster position (code 255 draws nothing).
    void GLTextOut(const QString& S);
    // S at the current raster position in the font of the lists from
    // AListBase: with the glyph lists when the code page has every
    // character, else as the bitmap of the whole text (TextBitmap).
    void ListTextOut(quint32 AListBase, const QString& S);
    // A text in the font of the lists from AListBase as one bitmap, at the
    // device size of the lists (ADevice) or at the logical size the labels
    // measure with; kept until the fonts change.
    TGlyphBitmap TextBitmap(quint32 AListBase, const QString& AText, bool ADevice);
    // S at the point of ALatLon at radius ARadius with the lists from
    // AFontList; AColor opaque, or clNone for the current colour.
    void DrawText(const TLatLon& ALatLon, TColor AColor, const QString& AText, double ARadius, quint32 AFontList);
    // The same at the raster position (X, Y, Z) (client mode).
    void AbsDrawText(double X, double Y, double Z, TColor AColor, int AFontBase, const QString& AText);
    // S in the canvas font at 24 pt, centred on the client area's middle
    // with its top at Y, in C without its alpha; painted over the frame
    // after its OpenGL drawing.
    void DrawTextCenter(quint32 Y, TColor C, const QString& S);
    // Whether the map's own texts are drawn in batches of textured quads
    // from one texture per font (from creation) rather than glyph by glyph
    // with the glyph lists. The pixels are the same; the lists are the
    // reference that tests compare against.
    void SetTextBatching(bool AValue) { FTextBatching = AValue; }
    bool TextBatching() const { return FTextBatching; }

    // --- Grid lines (CtrlWorldMapGLGrid.cpp) -----------------------------
    // The sets of grid lines, drawn in this order when moShowGrid is on and
    // GridLinesDrawn (unassigned: all) says so; the array is copied.
    const std::vector<TMapGridLines>& GridLines() const { return FGridLines; }
    void SetGridLines(const std::vector<TMapGridLines>& AValue);

    // --- Layers (CtrlWorldMapGLLayers.cpp) -------------------------------
    // The layer records the owner hands in. Each setter shares the caller's
    // array (no copy) and repaints; the caches of the drawing parts know an
    // array by its identity, so a builder that changes a layer's geometry
    // hands in a new array. A kind of layer whose drawn callback is not
    // assigned draws nothing.
    const QList<TMapCircleLayer>& CircleLayers() const { return FCircleLayers; }
    void SetCircleLayers(const QList<TMapCircleLayer>& AValue);
    TCirclePartDrawnFunc CirclePartDrawn;
    const QList<TMapLineLayer>& LineLayers() const { return FLineLayers; }
    void SetLineLayers(const QList<TMapLineLayer>& AValue);
    const QList<TMapAreaLayer>& AreaLayers() const { return FAreaLayers; }
    void SetAreaLayers(const QList<TMapAreaLayer>& AValue);
    TAreaPartDrawnFunc AreaPartDrawn;
    // Also sets the line-label and label-tile caches to one per layer,
    // keeping those of the first layers.
    const QList<TMapLabelLayer>& LabelLayers() const { return FLabelLayers; }
    void SetLabelLayers(const QList<TMapLabelLayer>& AValue);
    const QList<TMapUnit>& FleetUnits() const { return FFleetUnits; }
    void SetFleetUnits(const QList<TMapUnit>& AValue);
    // Hidden sets: single layers switched off without changing the arrays (the
    // lists are copied). A label layer goes with its circle, line or area layer.
    const QList<int>& HiddenLineLayers() const { return FHiddenLineLayers; }
    void SetHiddenLineLayers(const QList<int>& AValue);
    int HiddenAreaLayer() const { return FHiddenAreaLayer; }
    void SetHiddenAreaLayer(int AValue);
    const QList<int>& HiddenCircleLayers() const { return FHiddenCircleLayers; }
    void SetHiddenCircleLayers(const QList<int>& AValue);
    // Whether label layer AIndex is hidden with one of its layers (or does not exist).
    bool LabelLayerHiddenAt(int AIndex) const;
    // The tile view of a frame: InitTileView with the projection matrix, the
    // client size and the pixels per radian (half the larger side times the
    // zoom factor), seeing through the globe when its surface is not drawn.
    // False when it cannot be made; the line and circle layers then draw
    // nothing and the labels go without tile pre-selection.
    static bool MakeTileViewOf(std::span<const double> AMatrix, double AWidth, double AHeight, double AZoomFactor,
                               bool ASurfaceShown, TTileView& AView);
    bool MakeTileView(TTileView& AView);
    // The boxes of the labels placed in the present (or last) frame.
    const TLabelPlacer& LabelPlacer() const { return FLabelPlacer; }
    // The texts of the label layers' labels drawn in the last frame, in
    // drawing order.
    const QStringList& DrawnLabelTexts() const { return FDrawnLabelTexts; }
    // The label texts' lines kept for batched drawing.
    const TBitmapLineAtlas& TextLineAtlas() const { return FLineAtlas; }

    // Surface textures (GL names) that the owner supplied on request.
    quint32 DayTex = 0;
    quint32 NightTex = 0;

    // Where a failure inside painting, resizing or input goes: it must not
    // cross the event loop. The default writes the unhandled-exception line
    // of the log.
    using TExceptionHandler = std::function<void(const std::exception& E)>;
    static void SetExceptionHandler(TExceptionHandler AHandler);
    static void HandleException(const std::exception& E);

    // --- Mouse and keyboard (CtrlWorldMapGLInput.cpp) --------------------
    // The latitude/longitude under the mouse cursor, whether or not it lies
    // on the globe (a latitude of 100 is no point).
    void GetMouseLatLon(double& ALat, double& ALon) const;
    TLatLon GetMouseLatLon() const;
    // Whether a drag, roll or edit of the map holds the mouse.
    bool MouseCaptured() const { return FMouseCaptured; }
    // The menu shown on a right click (none: the parent's handling).
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* AMenu) { FPopupMenu = AMenu; }
    TMapMouseEvent OnMouseDown;
    TMapMouseMoveShiftEvent OnMouseMove;
    TMapMouseEvent OnMouseUp;
    TMapNotifyEvent OnDblClick;
    TMapKeyEvent OnKeyDown;
    TMapWheelEvent OnMouseWheelDown;
    TMapWheelEvent OnMouseWheelUp;

    // --- Night shading (CtrlWorldMapGLSurface.cpp) -----------------------
    bool NightShading() const { return FNightShading; }
    void SetNightShading(bool AValue);
    bool NightTerminator() const { return FNightTerminator; }
    void SetNightTerminator(bool AValue);
    // UTC days since 1899-12-30; changes below a minute are ignored.
    void SetNightTime(double AValue);
    TColor NightShadeColor() const { return FNightShadeColor; }
    void SetNightShadeColor(TColor AValue);
    float NightShadeOpacity() const { return FNightShadeOpacity; }
    void SetNightShadeOpacity(float AValue);
    // Sun elevations in degrees: no shade above the start, full shade below
    // the end.
    double NightTwilightStart() const { return FNightTwilightStart; }
    void SetNightTwilightStart(double AValue);
    double NightTwilightEnd() const { return FNightTwilightEnd; }
    void SetNightTwilightEnd(double AValue);
    TColor NightTerminatorColor() const { return FNightTerminatorColor; }
    void SetNightTerminatorColor(TColor AValue);
    // The sun keys the night shade and the terminator were built for.
    qint64 NightListKey() const { return FNightListKey; }
    qint64 TerminatorKey() const { return FTerminatorKey; }

    // --- North arrow and edit overlay (CtrlWorldMapGLOverlay.cpp) --------
    // Whether the arrow is shown and the point lies within its circle.
    bool OverNorthArrow(int AX, int AY);
    // Turns the view north up (under free rotation: north down when it was
    // up already) and fires OnNorthArrowClick.
    void NorthArrowClick();
    // Under free rotation, away from the poles: north points ADegrees
    // clockwise from screen-up.
    void SetNorthOnScreen(double ADegrees);

    // --- Drawing helpers (CtrlWorldMapGLDrawing.cpp) ---------------------
    // For the control's parts and the owner's drawing events, while the
    // control paints with the globe's projection set. A point at radius R is
    // (SphereX, SphereY, SphereZ)(lat, lon, R); 1 is the surface.
    // The current colour: red, green and blue of AColor with Alpha (0..1).
    void GLSetColor(TColor AColor, double Alpha);
    // One point of ASize pixels in AColor, opaque.
    void DrawPoint(const TLatLon& ALatLon, TColor AColor, int ASize, double ARadius);
    // The shortest route from P0 to P1 along the ellipsoid's geodesic, as one
    // line strip at radius Alt in the current colour and line width (see
    // GeodesicRoutePoints: a route under 5 NM is one segment; a longer one
    // with an end at exactly (0, 0) is not drawn).
    void DrawGCRoute(const TLatLon& P0, const TLatLon& P1, double Alt);
    // The small circle of RadiusNM around LL on the unit sphere, seen through
    // the globe (depth test off while drawing; GL_LESS afterwards). AColor
    // opaque, or clNone for the current colour. A circle beyond a quarter of
    // the circumference is drawn around the antipode. Altitude is not used.
    void DrawCirclePerimeter(const TLatLon& LL, double RadiusNM, TColor AColor, double Altitude = 1);
    // The same disc filled: AColorCenter at the centre shading to
    // AColorPeriph at the rim, each with its own alpha (top byte).
    void DrawFilledCircle(const TLatLon& LL, double RadiusNM, quint32 AColorCenter, quint32 AColorPeriph,
                          double Altitude = 1);
    // A ring whose radii are degrees of latitude around LL, in AColor with
    // its alpha, at radius Altitude.
    void DrawFilledRing(const TLatLon& LL, double InnerRadius, double OuterRadius, quint32 AColor,
                        double Altitude);
    // The cross at the centre of the client area (moShowCenter and the part
    // mpCenter); leaves client mode with origin (ClientWidth, ClientHeight)
    // set in any case.
    void DrawMapCenterCrosshairs();

protected:
    // Fires OnCenterChange with the present MapCenter.
    virtual void CenterChanged();

    // QOpenGLWidget
    void initializeGL() override;
    void resizeGL(int AWidth, int AHeight) override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* AEvent) override;

    // Context set-up (first resize with a context) and the frame.
    void InitOpenGL();
    void DrawScene();
    void DoDrawScene();
    // Raises EOpenGLError when GL reports an error.
    void CheckGLError(const QString& APlace);
    // The current GL colour from a colour with alpha.
    void GLColorRGBA(TColor AColor);
    void CompileGlobe();
    void DeleteGlobe();
    // The control's resolution for fonts and pixel sizes (a test may stand
    // in another monitor's).
    virtual int CurrentPPI() const;

    // Parts of the frame, in drawing order (DoDrawScene, DrawScene).
    void DrawSurface();
    quint32 SurfaceTexture(TMapTextureCat AChoice);
    void DrawRasterTiles();
    // One raster tile layer; true when it drew.
    bool DrawTileLayer(TOSMTileLoader* ALoader, TTileTextureCache& ATextures, int AMinLevel, int AMaxLevel,
                       bool ADrawBelowMin, double AOpacity);
    // Forgets the textures of all raster tile layers, deleting them when
    // ADelete (the context must then be current).
    void ReleaseRasterTileTextures(bool ADelete);
    void DrawUserFills();
    void DrawNightShade();
    void DrawTerminator();
    void ClearLabelPlacer();
    void PrepareCircleLayers();
    void DrawCircleLayers(bool AOverLines);
    void AddCircleLayerCredits();
    // Circle and symbol layers (CtrlWorldMapGLSymbols.cpp): one layer's
    // symbols (AOverlays false) or overlays through its tile cache, each
    // visible tile one vertex-array batch for the pixels per radian of the
    // frame: small screen-sized tiles from the unit shapes placed on the
    // CPU (AddScreenSymbols), the others exact geometry on the sphere
    // (AddGroundSymbols).
    void DrawCircleLayer(int ALayer, bool AOverlays, bool AFills, bool AOutlines);
    void AddScreenSymbols(const TSymbolTileCache& ACache, const std::vector<int>& AItems, int AMode,
                          double APixelsPerRadian, TSymbolBatch& ABatch);
    void AddGroundSymbols(const TSymbolTileCache& ACache, const std::vector<int>& AItems, int AMode,
                          double APixelsPerRadian, TSymbolBatch& ABatch);
    // The shared unit shapes (UMapSymbolShapes), made once per key.
    const TShapeGeometry& SymbolShape(TCircleSymbol AShape, int ASegments, bool AOutline, int AJoinStep);
    const TShapeGeometry& SymbolFigure(TCircleSymbol AShape, bool AJoins);
    // The texture of round fills (UMapSymbolShapes' DiskTextureAlpha), made
    // in the context once.
    quint32 DiskTexture();
    // Round joins of wide lines: smooth points of AWidth pixels; the point
    // size and point smoothing are saved and restored.
    void BeginRoundJoins(float AWidth);
    void EndRoundJoins();
    void DrawCoastSets();
    void DrawLineLayers();
    void DrawAreaLayers();
    // The label layers (CtrlWorldMapGLLabels.cpp; the lay-out is UMapLabelLayers).
    void DrawMapLabels();
    bool GridLinesPresent() const;
    void DrawGridLines();
    void DrawMeasureLine();
    void DrawMeasureCircle();
    void DrawMeasureLines();
    void DrawMeasurePolygon();
    void DrawMeasureTicks(const TLatLon& P0, const TLatLon& P1);
    void DrawMeasureResult();
    // TMeasureTools
    void MeasureRepaint() override;
    void MeasureCenterMap(const TLatLon& ALatLon) override;
    void DoMeasureChanged() override;
    Qt::KeyboardModifiers MeasureKeysNow() const override;
    void DrawFleetUnits();
    void DrawBookmarks();
    void DrawEditOverlay();
    void DrawNorthArrow();
    void DrawFrameCredits();
    // The lists that DeleteGlobe drops besides the spheres and the night.
    void DeleteGridLists();
    // Compiles the main and the axis list of grid set AIndex.
    void CompileGridLines(int AIndex);
    // Line and area layers (CtrlWorldMapGLLines.cpp): the ribbons of a line
    // layer with ground widths, drawn every frame; the fill and outline
    // lists of area layer ALayer; one area's user-fill list (0 when it has no
    // mesh); the area's triangle mesh (UCountryMesh; a test may stand in
    // another; for the fill lists it is called on worker threads, several
    // areas at once); the user-fill lists deleted and emptied (with the globe's
    // lists); the fill and outline lists deleted (the context stays) or
    // forgotten with the user fills (the context is gone).
    void DrawGroundWidthLines(const TMapLineLayer& ALayer, const TLineTileCache& ACache, const TTileView& AView);
    void BuildAreaFillList(int ALayer);
    void BuildAreaOutlineList(int ALayer);
    quint32 BuildUserFillList(const TCountry& AArea);
    virtual std::vector<float> AreaMesh(const TCountry& AArea);
    void ClearUserFillLists();
    void DeleteAreaLists();
    void ForgetAreaLists();
    // Makes the glyph lists of the fonts for the present resolution.
    void MakeMapFonts();
    // The glyph lists of codes 0..254 of AFont from AListBase on.
    void CompileGlyphLists(const QFont& AFont, quint32 AListBase);
    // The font of an extra map font, with its glyph lists at AListBase.
    QFont MakeLayerFont(const TMapFont& AFont, quint32 AListBase);
    // The font whose glyph lists start at ABase.
    QFont FontOfList(quint32 ABase) const;
    // Batched texts: the glyph texture of the lists from AListBase (null
    // when it has none); whether the present OpenGL state lets a batch draw
    // the pixels glBitmap would (no texturing, fog, lighting, alpha test or
    // clip plane in force, no display list being compiled); the glyphs of AText (8-bit codes) queued at a
    // raster position (window pixels, depth 0..1) in a colour, false when
    // they must be drawn with the lists instead (no texture, a colour of no
    // alpha, batching off), with AWholeLines as one quad from the line
    // texture where it can (see TBitmapLineAtlas); and the queued glyphs
    // drawn in the order queued, in as few calls as their fonts allow.
    const TBitmapGlyphAtlas* BitmapGlyphAtlas(quint32 AListBase, quint32& ATexture) const;
    bool TextBatchUsable() const;
    // The raster position as a batch takes it (window pixels, depth 0..1 of
    // the depth range); false when it is invalid.
    bool CurrentRasterPosition(std::array<float, 3>& APos) const;
    bool QueueBitmapText(quint32 AListBase, QByteArrayView AText, const std::array<float, 3>& APos,
                         const std::array<float, 4>& AColor, bool AWholeLines = false);
    // A text with letters outside the code page queued as one quad from the
    // line texture; false as above, or when the texture has no room.
    bool QueueTextLine(quint32 AListBase, const QString& AText, const std::array<float, 3>& APos,
                       const std::array<float, 4>& AColor);
    // The quad of a line of the line texture queued at APos.
    void QueueLineQuad(const TBitmapLineAtlas::TLine& ALine, const std::array<float, 3>& APos,
                       const std::array<float, 4>& AColor);
    // The vertices queued since AFirst drawn from ATexture.
    void AddTextRun(quint32 ATexture, size_t AFirst);
    void FlushBitmapTexts();
    // Drops the glyph textures (ADelete: with their OpenGL names).
    void ClearBitmapGlyphAtlases(bool ADelete);
    // Paints the texts of DrawTextCenter over the frame.
    void PaintCenterTexts();
    struct TCenterText;
    void DrawCenterTextsWith(QPainter& APainter, const std::vector<TCenterText>& ATexts);
    // Forgets everything that lived in a context that is going away.
    void ContextLost();
    // Display-list numbers of the layer caches from the pool; FreeTileList
    // deletes the list in a slot (not 0), returns its number to the pool
    // and sets the slot to 0.
    quint32 AllocTileList();
    void FreeTileList(quint32& ASlot);
    // Before a frame: the tile lists of every line cache go when there are
    // more of them than the budget (or than twice the most that one frame
    // made since the last time, whichever is more), and so do the symbol
    // caches' batches by the same rule counted in vertices; the frame makes
    // again those it draws.
    void BoundTileLists();
    // With the context: the pool restarts, the symbol and line caches are
    // forgotten.
    void ForgetLayerCaches();

    // Asks for a repaint (never paints at once).
    void Repaint() { update(); }

    // Changed only through the camera methods; the client size follows the
    // widget (Camera()).
    mutable TMapCamera FCamera;
    TLatLon FDefaultMapCenter{43, 88};

    // mode (the measuring mode FMapMode is TMeasureTools's)
    TMapTextureCat FMapTexture = mtcDay;

    // dragging and rolling (mouse input)
    bool FDragging = false;
    TMat3 FDragOrient0{};
    TVec3 FDragCam0;
    bool FRolling = false;
    double FRollAngle0 = 0;
    TMat3 FRollOrient0{};
    bool FRollMoved = false;
    TLatLon FDragOrigin;

    // paint
    // Ends the running part of the frame while part timing is on.
    void EndFramePart(TFramePart APart);
    bool FPartTiming = false;
    TFramePartTimes FPartTimes{};
    TFramePartTimes FPartRunning{};
    QElapsedTimer FPartClock;
    qint64 FPartMark = 0;
    int FUpdateCount = 0;
    quint32 FTick = 0;
    int FPerSec = 0;
    quint64 FFramesDrawn = 0;
    // The framebuffer was made anew (a resize) and holds no frame yet.
    bool FFrameLost = true;
    TMapCtrlOptions FOptions{moShowCenter, moShowCountries, moShowCoastlines, moShowSurface, moShowGrid};
    TColor FColor = 0xFF331111;
    bool FDayTexAsked = false;
    bool FNightTexAsked = false;

    // globe
    TColor FGlobeColorBackground = 0xFF999999;
    TColor FGlobeColorEqu = 0xFF403000;
    TColor FGlobeColorPol = 0xFF3E0700;
    int FCrossHairLineWidth = 1;
    int FCrosssHairSizePixels = 9;
    TColor FCrossHairColor = 0;
    TSpherePatches FGlobeTexPatches;
    TSpherePatches FGlobeNoTexPatches;
    // The view the surface's patches are culled against in this frame; null
    // when they are all drawn.
    const TTileView* FSurfaceView = nullptr;
    bool FCullSurface = true;
    bool FSkipCoveredClear = true;
    // This frame left out the clear: the sphere must be drawn over it all.
    bool FSurfaceCovers = false;

    // night
    bool FNightShading = false;
    bool FNightTerminator = false;
    double FNightTime = 0; // UTC days since 1899-12-30; 0 means now, fixed at first use
    bool FSunFixed = false;
    double FSunLat = 0;
    double FSunLon = 0;
    TSpherePatches FNightPatches;
    bool FNightCompiled = false;
    qint64 FNightListKey = 0;
    TColor FNightShadeColor = 0x240A05;
    float FNightShadeOpacity = 0.26f;
    double FNightTwilightStart = 2.3;
    double FNightTwilightEnd = -11.5;
    TColor FNightTerminatorColor = 0x4DB7FF;
    quint32 FTerminatorList = 0;
    qint64 FTerminatorKey = 0;

    // display-list pool of the layer caches
    TTileListPool FTileLists;
    // A tile's list is kept until its array changes: a pan and zoom over the
    // whole world would otherwise keep one for every tile ever drawn, at
    // every zoom's detail (some 60 KB each on the world database at close
    // zooms). A view rarely draws more than a few hundred.
    int FTileListBudget = 400;
    qint64 FTileListsOneFrame = 0; // the most one frame made since the lists went
    qint64 FTileListsBefore = 0;   // in use before the last frame
    QElapsedTimer FFreedMemoryClock; // since the freed heap last went back
    // The symbol caches' batches keep their vertices for the tiles they were
    // drawn in, under the same rule (about 30 bytes a vertex).
    qint64 FSymbolBatchBudget = 1000000;
    qint64 FSymbolBatchVertices = 0;  // what the tile batches keep memory for
    qint64 FSymbolVerticesOneFrame = 0;
    qint64 FSymbolVerticesBefore = 0;

    // per area layer: the fill and outline lists (GL names, 0: none), the
    // Serial each was built with, whether the outline list holds joins and
    // the FillColors the fill list was built with; the user-fill lists by
    // area index and the Serial they belong to. The fills are one list per
    // area, FAreaFillLists the first of their range, each area's cap and
    // colour in FAreaFillPieces.
    // Each area has a list per level of detail (UCountryMesh), all levels of
    // one after the other: level L of area a of n is the (L·n + a)-th. The
    // level the view shows when the lists are built is tessellated then; the
    // others are tessellated from the area's rings when an area is first
    // drawn at them (CompileAreaFills), so that no mesh waits in memory.
    struct TAreaFillPiece
    {
        TMapCap Cap;
        bool Filled = false; // the area has a mesh
        bool Custom = false; // in Color, else in the layer's colour
        TColor Color = 0;
        std::array<bool, AreaDetailLevels> Compiled{};
    };
    void DeleteAreaFillLists(size_t ALayer);
    quint32 AreaFillList(size_t ALayer, size_t AArea, int ALevel) const;
    // The mesh of an area at a level: AreaMesh for the full detail, the
    // rings simplified to the level's tolerance for the others.
    std::vector<float> AreaLevelMesh(const TCountry& AArea, int ALevel);
    void CompileAreaFill(TAreaFillPiece& APiece, int ALevel, quint32 AList, const std::vector<float>& AMesh);
    // Tessellates (on worker threads) and compiles level ALevel of the areas
    // AAreas of area layer ALayer, in order.
    void CompileAreaFills(size_t ALayer, int ALevel, const std::vector<size_t>& AAreas);
    // The globe's radius in device pixels: the scale that picks the level of
    // detail of areas and lines.
    double DetailScale() const;
    std::vector<quint32> FAreaFillLists;
    std::vector<std::vector<TAreaFillPiece>> FAreaFillPieces;
    // The outline lists of a layer: AreaOutlineTileCount tiles per level of
    // detail, tile t of level L the (L·AreaOutlineTileCount + t)-th from
    // FAreaOutlineLists; a level is compiled when it is first drawn.
    struct TAreaOutlineTiles
    {
        std::array<bool, AreaDetailLevels> Built{};
        std::vector<TMapCap> Caps; // per list; a tile without edges has none
        std::vector<bool> Used;
    };
    void BuildAreaOutlineLevel(size_t ALayer, int ALevel);
    std::vector<quint32> FAreaOutlineLists;
    std::vector<TAreaOutlineTiles> FAreaOutlineTiles;
    std::vector<int> FAreaFillSerials;
    std::vector<int> FAreaOutlineSerials;
    std::vector<bool> FAreaOutlineJoins;
    std::vector<QList<TColor>> FAreaListColors;
    std::vector<QHash<int, quint32>> FUserFillLists;
    std::vector<int> FUserFillSerials;

    // A vector list (AddVectorLayer) cut into the area outlines' tiles, a
    // block of AreaOutlineTileCount lists per level of detail from the GL
    // name generator (tile t of level L the (L·AreaOutlineTileCount + t)-th),
    // so that a frame draws only the tiles it can show, at the level its scale
    // needs. The full detail is compiled when the list is handed in, and the
    // list of the owner's number calls its tiles, so that it still draws the
    // whole list; a coarser level is compiled when it is first drawn, from the
    // points kept for it.
    struct TVectorListTiles
    {
        std::vector<TLatLon> Nodes;
        int LineWidth = 1;
        TColor ColorEqu = 0;
        TColor ColorPol = 0;
        quint32 Lists = 0;
        TAreaOutlineTiles Tiles;
    };
    std::unordered_map<quint32, TVectorListTiles> FVectorLists;
    void BuildVectorListLevel(TVectorListTiles& AList, int ALevel);
    // Draws the owner's list AListID: its visible tiles when the control cut
    // it (AView null draws them all), else the list itself.
    void DrawVectorList(quint32 AListID, const TTileView* AView);
    void DeleteVectorListTiles(quint32 AListID);
    void DeleteAllVectorListTiles();

    // layers handed in, and the caches built from them (one per layer)
    QList<TMapCircleLayer> FCircleLayers;
    QList<TMapLineLayer> FLineLayers;
    QList<TMapAreaLayer> FAreaLayers;
    QList<TMapLabelLayer> FLabelLayers;
    QList<TMapUnit> FFleetUnits;
    std::vector<TSymbolTileCache> FSymbolTiles;
    std::vector<TSymbolTileCache> FOverlayTiles;
    std::vector<TLineTileCache> FLineTiles;
    std::vector<TLineLabelCache> FLineLabels;
    std::vector<TLabelTileCache> FLabelTiles;
    // the boxes of the labels placed in this frame, cleared to the client
    // size at its start
    TLabelPlacer FLabelPlacer;
    QStringList FDrawnLabelTexts;
    // the symbol shapes in unit size, by shape key (a node map: the
    // references handed out stay valid while others are added)
    std::unordered_map<int, TShapeGeometry> FShapeGeometry;
    // the batches of a layer's visible tiles in one, made again for each
    // layer in each frame
    TSymbolBatch FSymbolFrame;
    // the disk texture's name, 0 until made
    quint32 FDiskTexture = 0;
    // the point state that BeginRoundJoins saved
    float FJoinsPointSize = 1;
    bool FJoinsPointSmooth = false;

    // bookmarks
    bool FShowBookmarks = true;
    TColor FBookmarkColor = 0x3539E5;
    float FBookmarkOpacity = 0.85f;
    int FSelectedBookmark = -1;
    TColor FBookmarkSelectColor = 0x00D7FF;
    int FBookmarkSelectWidth = 2;
    int FBookmarkClick = -1;
    TBookmarkArray FBookmarks;

    // hidden sets
    int FHiddenCoastSet = -1;
    int FHiddenAreaLayer = -1;
    QList<int> FHiddenLineLayers;
    QList<int> FHiddenCircleLayers;
    bool FHiddenCountries = false;

    // raster tiles
    QStringList FFrameCredits;
    bool FOSMTiles = false;
    QString FOSMFolder;
    std::unique_ptr<TOSMTileLoader> FOSMLoader;
    TTileTextureCache FOSMTextures;
    int FOSMUploads = 0;     // textures made in this frame, over all layers
    bool FOSMCredit = false; // the base map was drawn in this frame
    std::vector<std::unique_ptr<TMapTileLayer>> FTileLayers;

    // fonts: the built-in fonts (by their lists), the canvas font, the extra
    // fonts, and the label code's metrics and atlases
    QFont FontLucida;
    QFont FontLucida14B;
    QFont FontCallsign;
    QFont FontArial14B;
    QFont FontArial16;
    QFont FontArial16B;
    QFont FCanvasFont;
    std::vector<TMapFont> FLayerFonts;
    std::vector<QFont> FLayerFontHandles;
    TMapFont FFleetNameFont;
    std::vector<TBitmapFontMetrics> FFontMetrics;
    std::vector<TGlyphAtlas> FGlyphAtlases;
    // the glyph textures of the lists, and the queued quads of texts with a
    // run per stretch of one texture
    struct TBitmapTextAtlas
    {
        quint32 List = 0;
        quint32 Texture = 0;
        TBitmapGlyphAtlas Glyphs;
    };
    std::vector<TBitmapTextAtlas> FBitmapAtlases;
    struct TBitmapTextRun
    {
        quint32 Texture = 0;
        size_t First = 0;
        size_t Count = 0;
    };
    std::vector<TGlyphVertex> FTextVertices;
    std::vector<TBitmapTextRun> FTextRuns;
    // The label texts' lines, kept between frames, and their texture.
    TBitmapLineAtlas FLineAtlas;
    quint32 FLineTexture = 0;
    // Texts outside the code page drawn whole, by list base, size and text.
    QHash<QString, TGlyphBitmap> FTextBitmaps;
    bool FTextBatching = true;
    struct TCenterText
    {
        int Y = 0;
        TColor Color = 0;
        QString Text;
    };
    std::vector<TCenterText> FCenterTexts;
    bool FPainting = false;

    // grid: the sets handed in, and per set the main list, the axis list and
    // the record they were compiled from
    std::vector<TMapGridLines> FGridLines;
    std::vector<quint32> FGridLists;
    std::vector<quint32> FGridAxisLists;
    std::vector<TMapGridLines> FGridListSets;

    // context
    bool OpenGLReady = false;
    int FFontsPPI = 0;

    // coast sets
    int FCoastSetCount = 0;
    std::array<int, MaxCoastSets> FCoastSetFromZoom{};
    std::array<int, MaxCoastSets> FCoastSetToZoom{};
    std::array<QString, MaxCoastSets> FCoastSetCredit;
    double FMinCountryZoomFact = 1.0;

    // --- Mouse and keyboard (CtrlWorldMapGLInput.cpp) --------------------
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    // The control's own handling of the events above, in client pixels.
    virtual void MouseDown(Qt::MouseButton AButton, const TShiftState& AShift, int AX, int AY);
    virtual void MouseMove(const TShiftState& AShift, int AX, int AY);
    virtual void MouseUp(Qt::MouseButton AButton, const TShiftState& AShift, int AX, int AY);
    // True when the key was used.
    virtual bool KeyDown(int& AKey, Qt::KeyboardModifiers AShift);
    void DoubleClick(Qt::MouseButton AButton, const TShiftState& AShift, int AX, int AY);
    bool DoMouseWheelDown(Qt::KeyboardModifiers AShift, const QPoint& APos);
    bool DoMouseWheelUp(Qt::KeyboardModifiers AShift, const QPoint& APos);
    // Answers a context menu request: none right after a roll.
    void ContextMenu(QContextMenuEvent* AEvent);
    void CaptureMouse() { FMouseCaptured = true; }
    void ReleaseMouse() { FMouseCaptured = false; }
    // Where the bookmarks on the map plug into the mouse handling: the
    // position of bookmark AIndex (false for no bookmark), and moving it in
    // the control's own array.
    bool BookmarkLatLon(int AIndex, double& ALat, double& ALon) const;
    void PlaceBookmark(int AIndex, double ALat, double ALon);
    // The moving point of an active measurement follows the mouse.
    void MeasureFollowMouse(int AX, int AY);
    // The hand cursor over the north arrow.
    void UpdateNorthArrowCursor(int AX, int AY);

    // mouse and keyboard state
    bool FMouseCaptured = false;
    bool FEditCapture = false;
    bool FEditClickPending = false;
    QPoint FEditDownPt;
    bool FBookmarkDragging = false;
    bool FBookmarkMoved = false;
    bool FBookmarkClickPending = false;
    QPoint FBookmarkDownPt;
    double FBookmarkOrigLat = 0;
    double FBookmarkOrigLon = 0;
    bool FBookmarkCursor = false;
    QCursor FCursorBeforeBookmark;
    bool FNorthArrowCursor = false;
    QCursor FCursorBeforeNorthArrow;
    QPointer<QMenu> FPopupMenu;
    // The context menu that the platform asks for at a right press waits
    // for the release, so that a roll can suppress it.
    bool FContextMenuDeferred = false;
    int FWheelRest = 0; // wheel angle short of a whole notch

    // --- Night shading and the terminator (CtrlWorldMapGLSurface.cpp) ----
    // Compiles the night shade for the sub-solar point into FNightPatches.
    void CompileNightShade(double ASunLat, double ASunLon);
    // Compiles the terminator line for the sub-solar point into FTerminatorList.
    void BuildTerminatorList(double ASunLat, double ASunLon);
    // Applies a free-rotation orientation: centre, centre event, repaint.
    void ApplyOrient(const TMat3& AOrient);

private:
    // Vector layers handed in before the context existed, compiled when it
    // comes.
    struct TPendingVectorLayer
    {
        quint32 ListID = 0;
        std::vector<TLatLon> Nodes;
        int LineWidth = 1;
        TColor ColorEqu = 0;
        TColor ColorPol = 0;
    };
    std::vector<TPendingVectorLayer> FPendingVectorLayers;
    double FScreenPPIOverride = 0;
    // CopyFrameToBitmap draws even while updates nest.
    bool FForceFrame = false;
    // Inside QOpenGLWidget::resizeEvent, whose paint is left to the repaint.
    bool FResizing = false;
    void CompileVectorLayer(quint32 AListID, const TLatLon* ANodes, int ANodeCount, int ALineWidth,
                            TColor AColorEqu, TColor AColorPol);
    // Fires the zoom event and repaints.
    void ZoomChanged();
    // Clears dragging, rolling and the fixed sun.
    void StopTurning();
};

// Holds the control's painting while it lives (BeginUpdate, EndUpdate: one
// repaint at its end); nothing for a null control.
class TMapPaintHold
{
public:
    explicit TMapPaintHold(TBaseWorldMapGL* AMap) : FMap(AMap)
    {
        if (FMap)
            FMap->BeginUpdate();
    }
    ~TMapPaintHold()
    {
        if (FMap)
            FMap->EndUpdate();
    }
    TMapPaintHold(const TMapPaintHold&) = delete;
    TMapPaintHold& operator=(const TMapPaintHold&) = delete;

private:
    QPointer<TBaseWorldMapGL> FMap;
};

// The control the program creates; it adds nothing to its base.
class TWorldMapGL : public TBaseWorldMapGL
{
    Q_OBJECT

public:
    using TBaseWorldMapGL::TBaseWorldMapGL;
};
