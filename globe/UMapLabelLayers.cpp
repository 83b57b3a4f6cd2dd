/*
 * Lays out a frame's map labels. LayoutMapLabels walks the layers from last to first, filters
 * their labels by zoom and tile marks, and hands the rest to one TLayerLayout per layer. That
 * class projects the anchors through the TLabelView from MakeLabelView, drops those on the far
 * side or outside the window, and places the text with the placer that all layers share. Placed
 * labels end up as straight raster texts or as curved texts with a pose per glyph, which
 * GlyphQuadOf turns into textured corners. The caches belong to the caller and live on between
 * frames, so unchanged lines are not measured again.
 */
#include "globe/UMapLabelLayers.h"

#include "foundation/UAnsiCodePage.h"
#include "foundation/URounding.h"
#include "globe/UMapSymbolShapes.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Where the texts of point and area labels stand above the surface.
constexpr double PointLabelRadius = 1.001;
constexpr double AreaLabelRadius = 1.0012;

double RoundEven(double AValue)
{
    return std::nearbyint(AValue);
}

bool InsideClient(const TLabelView& AView, double X, double Y)
{
    return X >= 0 && X <= AView.Width && Y >= 0 && Y <= AView.Height;
}

// The straight text of one line at client pen position (APenX, APenY) for an
// anchor that projects to (AAnchorX, AAnchorY).
TLabelRasterText RasterText(const TMapLabelLayer& ALayer, quint32 AFontList, const TVec3& AAnchor,
                            double AAnchorX, double AAnchorY, double APenX, double APenY, double AMoveX,
                            double AMoveY, const QString& AText)
{
    TLabelRasterText t;
    t.FontList = AFontList;
    t.Color = ALayer.Color;
    t.AX = AAnchor.X;
    t.AY = AAnchor.Y;
    t.AZ = AAnchor.Z;
    t.PenX = APenX;
    t.PenY = APenY;
    // The move is stored relative to the projected anchor, while PenX and PenY stay client
    // coordinates: an anchor at 100.5 and a target of 130.25 give MoveX 29.75.
    t.MoveX = AMoveX - AAnchorX;
    t.MoveY = AMoveY - AAnchorY;
    t.Text = AText;
    return t;
}

// Places a box: with Overlap over other layers' labels, but clear of the
// labels of its own layer (AGroup), which would otherwise pile up unreadably
// where a layer is dense; else only where it fits among all labels.
bool ClaimBox(TLabelPlacer& APlacer, const TLabelBox& ABox, bool AOverlap, int AGroup)
{
    if (AOverlap) {
        if (!APlacer.FitsGroup(ABox, AGroup))
            return false;
        APlacer.Add(std::span<const TLabelBox>(&ABox, 1), AGroup);
        return true;
    }
    return APlacer.TryAdd(std::span<const TLabelBox>(&ABox, 1));
}

// The lay-out of one label layer in a frame.
class TLayerLayout
{
public:
    // Keeps references to what it is given, so the layer, scene, caches, placer and drawing must
    // outlive it. One object serves one layer in one frame, which is why it may look up the font
    // and check the line cache just once.
    TLayerLayout(const TMapLabelLayer& ALayer, int AGroup, const TLabelScene& AScene, TLineLabelCache& ALineCache,
                 TLabelFonts& AFonts, TLabelPlacer& APlacer, TMapLabelDrawing& ADrawing)
        : FLayer(ALayer), FGroup(AGroup), FScene(AScene), FView(AScene.View), FLineCache(ALineCache),
          FFonts(AFonts), FPlacer(APlacer), FDrawing(ADrawing)
    {
    }

    void Label(int AIndex, const TMapLabel& ALabel)
    {
        switch (ALabel.Kind) {
        case mlkLine:
            if (FLayer.Legs)
                LegsLabel(ALabel);
            else
                CurvedLabel(AIndex, ALabel);
            break;
        case mlkPoint:
        case mlkArea:
            PointOrAreaLabel(ALabel);
            break;
        }
    }

private:
    // Asks for the font on first use, so a layer whose points and areas are all out of sight does
    // not ask for it. The pointer is reused until the layout ends, so the metrics must not move
    // meanwhile.
    const TBitmapFontMetrics& Metrics()
    {
        if (!FMetrics)
            FMetrics = &FFonts.BitmapFont(FLayer.Font);
        return *FMetrics;
    }

    // The advance and the ink extent of one line of text: from the font's
    // tables when the code page has every character, else from the bitmap
    // of the whole text, which is how such a text is drawn.
    void MeasureLine(const TBitmapFontMetrics& AMetrics, const QString& AText, double& AAdvance, double& ALeft,
                     double& ARight)
    {
        if (IsAnsiText(AText)) {
            const QByteArray bytes = StringToAnsi(AText);
            AAdvance = 0;
            // Through quint8, because char may be signed and codes from 128 up would then give a
            // negative index.
            for (const char ch : bytes)
                AAdvance += AMetrics.Widths[quint8(ch)];
            TextInkExtent(bytes, AMetrics.Widths, AMetrics.InkLeft, AMetrics.InkRight, ALeft, ARight);
            return;
        }
        const TGlyphBitmap text = FFonts.TextBitmap(AMetrics.List, AText);
        AAdvance = text.Advance;
        // A text without ink counts its whole advance as ink, so that its box keeps a width.
        ALeft = text.HasInk() ? text.InkLeft : 0;
        ARight = text.HasInk() ? text.InkRight : text.Advance;
    }

    TLineLabelCache& LineCache()
    {
        if (!FLineCacheReady) {
            BuildLineLabelCache(FLineCache, FLayer.Lines);
            FLineCacheReady = true;
        }
        return FLineCache;
    }

    bool ValidLine(int ALine)
    {
        return ALine >= 0 && size_t(ALine) < LineCache().Starts.size();
    }

    // Straight text at the middle of each anchor line.
    void LegsLabel(const TMapLabel& ALabel)
    {
        // Every anchor line that passes the tests gets its own copy of the text, since the loop
        // goes on after a placement.
        const TBitmapFontMetrics& m = Metrics();
        TLineLabelCache& cache = LineCache();
        const double p = FView.PixelsPerRadian;
        bool measured = false;
        double inkLeft = 0, inkRight = 0;
        for (int a : ALabel.Items) {
            if (!ValidLine(a))
                continue;
            const size_t k = size_t(a);
            // Len is measured on the unit sphere, so times pixels per radian it is a length on
            // screen: 0.2 at 500 gives 100 pixels.
            if (FLayer.MinLength > cache.Len[k] * p)
                continue;
            const TVec3 mid{cache.MidX[k], cache.MidY[k], cache.MidZ[k]};
            if (!FacesViewer(FView, mid.X, mid.Y, mid.Z))
                continue;
            double px = 0, py = 0;
            ProjectRasterPoint(FView, mid.X, mid.Y, mid.Z, px, py);
            if (!InsideClient(FView, px, py))
                continue;
            if (!measured) {
                double advance = 0;
                MeasureLine(m, ALabel.Text, advance, inkLeft, inkRight);
                measured = true;
            }
            const double ink = inkRight - inkLeft;
            double ox = 0, oy = 0;
            LabelOrigin(FLayer.Place, px, py, 0, FLayer.Gap, ink, m.Ascent, m.Descent, ox, oy);
            const TLabelBox box = MakeLabelBox(ox, oy, ink, m.Ascent, m.Descent);
            // The globe test comes first because ClaimBox reserves the space: the other way round,
            // a label that is then dropped would still keep others out.
            if (!BoxOnGlobe(FView, box) || !ClaimBox(FPlacer, box, FLayer.Overlap, FGroup))
                continue;
            const double x = AlignLineStart(FLayer.Place, ox, ink, inkLeft, inkRight);
            // The baseline sits on a whole pixel, and the move target a quarter pixel right of and
            // above the pen, so that a small error in the projection does not push the raster
            // position across a pixel edge.
            const double y = RoundEven(oy);
            FDrawing.RasterTexts.push_back(
                RasterText(FLayer, m.List, mid, px, py, x, y, x + 0.25, y - 0.25, ALabel.Text));
        }
    }

    // Glyph by glyph along the longest visible piece of the anchor lines.
    void CurvedLabel(int AIndex, const TMapLabel& ALabel)
    {
        int atlasIndex = -1;
        const TGlyphAtlas* atlas = FFonts.Atlas(FLayer.Font, atlasIndex);
        if (!atlas)
            return;
        TLineLabelCache& cache = LineCache();
        const double p = FView.PixelsPerRadian;
        double longest = 0;
        for (int a : ALabel.Items)
            if (ValidLine(a))
                longest = std::max(longest, double(cache.Len[size_t(a)]));
        // On screen a visible piece is at most as long as its whole line, so the longest line
        // bounds them all; the small margins make up for Len being stored in single precision.
        // Labels that cannot fit are dropped before any vertex is projected.
        const double L = longest * p * 1.000001 + 1e-6;
        if (FLayer.MinLength > L)
            return;
        const QByteArray& text = LineLabelText(cache, FLayer.Labels, AIndex);
        FAdvances.clear();
        double total = 0;
        for (const char ch : text) {
            const double advance = atlas->Advance[quint8(ch)];
            FAdvances.push_back(advance);
            total += advance;
        }
        const double ascent = atlas->Ascent, descent = atlas->Descent;
        // The text height is added as slack: 80 pixels of text with ascent 11 and descent 3 need
        // 94.
        const double needed = std::max(FLayer.MinLength, total + ascent + descent);
        if (needed > L)
            return;

        FPieces.clear();
        // Lines are cut one text height inside the window, so that glyphs standing beside the line
        // have room at the edge.
        const double inset = ascent + descent;
        // Ends the current stretch of visible vertices, clips it into FPieces and empties FRun, so
        // that stretches on either side of a hidden part are not joined. A single vertex makes no
        // line and is dropped.
        const auto clipRun = [&] {
            if (FRun.size() >= 2)
                ClipPolyline(FRun, qsizetype(FRun.size()), inset, inset, FView.Width - inset, FView.Height - inset,
                             FPieces);
            FRun.clear();
        };
        for (int a : ALabel.Items) {
            if (!ValidLine(a))
                continue;
            const size_t k = size_t(a);
            // The cached circle (centre and angular radius) holds all the line's vertices. With
            // radius 0.2 the line is skipped once its centre is more than 0.2 + 1.571 radians from
            // the direction to the viewer.
            const double radius = cache.Radius[k];
            const TVec3 centre{cache.CX[k], cache.CY[k], cache.CZ[k]};
            // All of it on the far side.
            if (radius < kPi / 2 && VectorAngle(centre, FView.Toward) > radius + kPi / 2)
                continue;
            double cx = 0, cy = 0;
            ProjectLabelPoint(FView, centre.X, centre.Y, centre.Z, cx, cy);
            // The radius as a chord in pixels, which is how far a vertex can lie from the
            // projected centre: 0.2 radians at 1000 pixels per radian gives 2 * sin(0.1) * 1000,
            // about 200.
            const double reach = 2 * std::sin(std::min(radius, kPi) / 2) * p;
            if (cx + reach < 0 || cx - reach > FView.Width || cy + reach < 0 || cy - reach > FView.Height)
                continue;
            // A winding line can be longer than its circle is wide, so the circle need only span
            // 0.6 of the length: 100 pixels needed rule out circles under 60 across.
            if (0.6 * needed > 2 * reach)
                continue;
            FRun.clear();
            const int first = cache.Starts[k], count = cache.Counts[k];
            for (int i = first; i < first + count; ++i) {
                const double x = cache.X[size_t(i)], y = cache.Y[size_t(i)], z = cache.Z[size_t(i)];
                if (!FacesViewer(FView, x, y, z)) {
                    clipRun();
                    continue;
                }
                TLabelPoint s;
                ProjectLabelPoint(FView, x, y, z, s.X, s.Y);
                FRun.push_back(s);
            }
            clipRun();
        }
        double length = 0;
        const int piece = LongestPolyline(FPieces, length);
        if (piece < 0)
            return;
        // The descent is part of the distance, so that letters reaching below the baseline stay
        // clear of the line.
        const double offset = LineLabelOffsetPixels(FScene.FontsPPI) + descent;
        std::vector<TLabelGlyph> glyphs;
        if (!PlaceLineLabel(FPieces[size_t(piece)], length, FAdvances, int(FAdvances.size()) - 1, ascent, descent,
                            offset, FLayer.MinLength, &FPlacer, glyphs, FLayer.Overlap))
            return;
        std::vector<TLineText>& texts = FDrawing.LineTexts;
        if (texts.size() == texts.capacity())
            texts.reserve(std::max<size_t>(2 * texts.size(), 16));
        texts.push_back(TLineText{atlasIndex, FLayer.Color, text, std::move(glyphs)});
    }

    // Beside a symbol, or at an area's label point: drawn at the first
    // anchor that is placed.
    void PointOrAreaLabel(const TMapLabel& ALabel)
    {
        const bool area = ALabel.Kind == mlkArea;
        // Layers with steps have had their labels chosen by zoom in LayoutMapLabels, so MinRadius
        // applies only without them.
        const bool steps = !FLayer.LabelSteps.isEmpty() || !FLayer.RankSteps.isEmpty();
        const double p = FView.PixelsPerRadian;
        bool measured = false;
        QStringList lines;
        std::vector<double> inkLefts, inkRights;
        double textWidth = 0, inkWidth = 0, lineHeight = 0, below = 0;
        for (int a : ALabel.Items) {
            TVec3 anchor;
            double radiusPx = 0;
            if (area) {
                if (!FLayer.Areas || a < 0 || a >= FLayer.Areas->Count())
                    continue;
                const TCountry& c = FLayer.Areas->Items(a);
                // The area's span of longitudes in pixels at its label's latitude: 10 degrees at
                // latitude 60 and 1000 pixels per radian give 0.1745 * 0.5 * 1000 = 87. The floor
                // of 0.05 keeps some width near the poles, where the cosine goes to 0.
                const double width = (c.MaxLon - c.MinLon) * kDegToRad *
                                     std::max(std::cos(c.LabelLat * kDegToRad), 0.05) * p;
                if (FLayer.MinWidth > width)
                    continue;
                anchor = TVec3{SphereX(c.LabelLat, c.LabelLon, AreaLabelRadius),
                               SphereY(c.LabelLat, c.LabelLon, AreaLabelRadius),
                               SphereZ(c.LabelLat, c.LabelLon, AreaLabelRadius)};
            } else {
                if (a < 0 || a >= FLayer.Circles.size())
                    continue;
                const TMapSymbol& s = FLayer.Circles.at(a);
                radiusPx = SymbolAngularRadius(s, p) * p;
                if (!steps && FLayer.MinRadius > radiusPx)
                    continue;
                anchor = TVec3{SphereX(s.Lat, s.Lon, PointLabelRadius), SphereY(s.Lat, s.Lon, PointLabelRadius),
                               SphereZ(s.Lat, s.Lon, PointLabelRadius)};
            }
            if (!FacesViewer(FView, anchor.X, anchor.Y, anchor.Z))
                continue;
            double px = 0, py = 0;
            ProjectRasterPoint(FView, anchor.X, anchor.Y, anchor.Z, px, py);
            if (!InsideClient(FView, px, py))
                continue;

            const TBitmapFontMetrics& m = Metrics();
            if (!measured) {
                lines = ALabel.Text.split(QLatin1Char('\n'));
                for (const QString& line : std::as_const(lines)) {
                    double w = 0, l = 0, r = 0;
                    MeasureLine(m, line, w, l, r);
                    textWidth = std::max(textWidth, w);
                    if (!area) {
                        inkLefts.push_back(l);
                        inkRights.push_back(r);
                        inkWidth = std::max(inkWidth, r - l);
                    }
                }
                lineHeight = m.Ascent + m.Descent;
                // From the first baseline to the bottom of the last line: three lines with ascent
                // 11 and descent 3 are 14 high each and give 3 + 28 = 31.
                below = m.Descent + double(lines.size() - 1) * lineHeight;
                measured = true;
            }

            double ox = px, oy = py;
            if (!area)
                LabelOrigin(FLayer.Place, px, py, radiusPx, FLayer.Gap, inkWidth, m.Ascent, below, ox, oy);
            const TLabelBox box = MakeLabelBox(ox, oy, area ? textWidth : inkWidth, m.Ascent, below);
            if (!BoxOnGlobe(FView, box) || !ClaimBox(FPlacer, box, FLayer.Overlap, FGroup))
                continue;
            for (qsizetype n = 0; n < lines.size(); ++n) {
                if (area) {
                    // The pen starts at the anchor, so the first line has no move and line n moves
                    // down n line heights: 0, 14, 28.
                    const double y = py + double(n) * lineHeight;
                    FDrawing.RasterTexts.push_back(RasterText(FLayer, m.List, anchor, px, py, px, y, px, y, lines[n]));
                } else {
                    const double x = AlignLineStart(FLayer.Place, ox, inkWidth, inkLefts[size_t(n)],
                                                    inkRights[size_t(n)]);
                    const double y = RoundEven(oy + double(n) * lineHeight);
                    FDrawing.RasterTexts.push_back(
                        RasterText(FLayer, m.List, anchor, px, py, x, y, x + 0.25, y - 0.25, lines[n]));
                }
            }
            // One placed anchor is enough, unlike in LegsLabel; anchors that were hidden or found
            // no room have only led on to the next.
            return;
        }
    }

    const TMapLabelLayer& FLayer;
    const int FGroup; // the layer's group among the frame's label layers (TLabelPlacer)
    const TLabelScene& FScene;
    const TLabelView& FView;
    TLineLabelCache& FLineCache;
    bool FLineCacheReady = false;
    TLabelFonts& FFonts;
    const TBitmapFontMetrics* FMetrics = nullptr;
    TLabelPlacer& FPlacer;
    TMapLabelDrawing& FDrawing;
    // scratch of the curved labels
    std::vector<double> FAdvances;
    TLabelPolyline FRun;
    TLabelPolylines FPieces;
};

} // namespace

// ---------------------------------------------------------------------------
// View

bool MakeLabelView(std::span<const double> AMatrix, const std::array<int, 4>& AViewport, double ADevicePixelRatio,
                   double AWidth, double AHeight, double AZoomFactor, TLabelView& AView)
{
    // A failure leaves AView as it was, since the result is built in a local and copied at the
    // end.
    if (AMatrix.size() < 16)
        return false;
    const double size = std::max(AWidth, AHeight);
    // The longer side counts: a window of 1000 by 600 pixels at zoom 3 gives 1500 pixels per
    // radian.
    const double pixelsPerRadian = size / 2 * AZoomFactor;
    if (!(pixelsPerRadian > 0))
        return false;
    // The third row of the column-order matrix yields the depth, which grows away from the viewer;
    // negated and normalised it is the direction from the globe's centre to the viewer.
    const double tx = -AMatrix[2], ty = -AMatrix[6], tz = -AMatrix[10];
    const double len = std::sqrt(tx * tx + ty * ty + tz * tz);
    if (!(len > 0))
        return false;
    TLabelView view;
    std::copy_n(AMatrix.begin(), 16, view.Matrix.begin());
    view.Width = AWidth;
    view.Height = AHeight;
    view.Size = size;
    view.PixelsPerRadian = pixelsPerRadian;
    view.Toward = TVec3{tx / len, ty / len, tz / len};
    // The viewport's centre in client pixels (its y counts from the bottom).
    const double r = ADevicePixelRatio > 0 ? ADevicePixelRatio : 1;
    const double vx = (AViewport[0] + AViewport[2] / 2.0) / r;
    const double vy = AHeight - (AViewport[1] + AViewport[3] / 2.0) / r;
    // How far the viewport's centre is from the client's. Set before the calls of
    // ProjectRasterPoint below, which read it from view.
    view.OffsetX = vx - AWidth / 2;
    view.OffsetY = vy - AHeight / 2;
    // The limb: a unit vector across the view direction, from the centre.
    TVec3 across{view.Toward.Y, -view.Toward.X, 0};
    // The first choice vanishes when the view runs along the z axis, so another vector
    // perpendicular to Toward takes over; without it acrossLen would be 0.
    if (std::hypot(across.X, across.Y) < 1e-6)
        across = TVec3{0, view.Toward.Z, -view.Toward.Y};
    const double acrossLen = std::sqrt(across.X * across.X + across.Y * across.Y + across.Z * across.Z);
    ProjectRasterPoint(view, 0, 0, 0, view.DiscX, view.DiscY);
    double lx = 0, ly = 0;
    ProjectRasterPoint(view, across.X / acrossLen, across.Y / acrossLen, across.Z / acrossLen, lx, ly);
    view.DiscRadius = std::hypot(lx - view.DiscX, ly - view.DiscY);
    AView = view;
    return true;
}

// Tests the four turned corners; as a disc is convex, the whole box is inside when they are.
// Without a disc radius every box passes.
bool BoxOnGlobe(const TLabelView& AView, const TLabelBox& ABox)
{
    if (!(AView.DiscRadius > 0))
        return true;
    const double c = std::cos(ABox.Angle), s = std::sin(ABox.Angle);
    for (const double u : {-ABox.HalfW, ABox.HalfW})
        for (const double v : {-ABox.HalfH, ABox.HalfH}) {
            const double x = ABox.CX + u * c - v * s, y = ABox.CY + u * s + v * c;
            if (std::hypot(x - AView.DiscX, y - AView.DiscY) > AView.DiscRadius)
                return false;
        }
    return true;
}

// Orthographic, with no division by w. The larger side scales both axes, so the globe stays round,
// and y is turned to count downwards: a transformed x of 0.5 in a window 1000 wide and 600 high
// lands at 750.
void ProjectLabelPoint(const TLabelView& AView, double X, double Y, double Z, double& SX, double& SY)
{
    const auto& m = AView.Matrix;
    SX = AView.Width / 2 + (m[0] * X + m[4] * Y + m[8] * Z + m[12]) * AView.Size / 2;
    SY = AView.Height / 2 - (m[1] * X + m[5] * Y + m[9] * Z + m[13]) * AView.Size / 2;
}

// For texts drawn at a raster position, which follow the GL viewport; the curved labels use
// ProjectLabelPoint without the offset.
void ProjectRasterPoint(const TLabelView& AView, double X, double Y, double Z, double& SX, double& SY)
{
    ProjectLabelPoint(AView, X, Y, Z, SX, SY);
    SX += AView.OffsetX;
    SY += AView.OffsetY;
}

// The sign of the dot product decides, so a point's height above the surface does not matter;
// points exactly on the limb count as hidden.
bool FacesViewer(const TLabelView& AView, double X, double Y, double Z)
{
    return X * AView.Toward.X + Y * AView.Toward.Y + Z * AView.Toward.Z > 0;
}

// ---------------------------------------------------------------------------
// Line cache

bool BuildLineLabelCache(TLineLabelCache& ACache, const QList<TLatLon>& ALines)
{
    // False means the cache already fits. A cache that holds no line is built again, which also
    // covers a new one.
    if (SameArray(ACache.Points, ALines) && !ACache.Starts.empty())
        return false;
    // Starts over completely, so the encoded texts of LineLabelText go as well.
    ACache = TLineLabelCache();
    ACache.Points = ALines;
    const qsizetype n = ALines.size();
    ACache.X.resize(size_t(n));
    ACache.Y.resize(size_t(n));
    ACache.Z.resize(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const TLatLon& p = ALines.at(i);
        ACache.X[size_t(i)] = float(SphereX(p.Latitude, p.Longitude));
        ACache.Y[size_t(i)] = float(SphereY(p.Latitude, p.Longitude));
        ACache.Z[size_t(i)] = float(SphereZ(p.Latitude, p.Longitude));
    }
    ForEachLabelLine(ALines, [&](int, qsizetype AFirst, qsizetype ACount) {
        ACache.Starts.push_back(int(AFirst));
        ACache.Counts.push_back(int(ACount));
    });
    const size_t lines = ACache.Starts.size();
    for (std::vector<float>* v : {&ACache.CX, &ACache.CY, &ACache.CZ, &ACache.Radius, &ACache.Len, &ACache.MidX,
                                  &ACache.MidY, &ACache.MidZ})
        v->resize(lines);
    for (size_t k = 0; k < lines; ++k) {
        const size_t first = size_t(ACache.Starts[k]), count = size_t(ACache.Counts[k]);
        const auto point = [&](size_t i) {
            return TVec3{ACache.X[first + i], ACache.Y[first + i], ACache.Z[first + i]};
        };
        // Length: the sum of the chords.
        double length = 0;
        for (size_t i = 1; i < count; ++i) {
            const TVec3 a = point(i - 1), b = point(i);
            length += std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y) + (b.Z - a.Z) * (b.Z - a.Z));
        }
        ACache.Len[k] = float(length);
        // Midpoint: half the length along the chords, back on the sphere.
        TVec3 mid = point(0);
        double walked = 0;
        // Chords of 0.1 and 0.3, for example, have half 0.2, reached in the second at t = (0.2 -
        // 0.1) / 0.3 = 1/3.
        const double half = length / 2;
        for (size_t i = 1; i < count; ++i) {
            const TVec3 a = point(i - 1), b = point(i);
            const double chord =
                std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y) + (b.Z - a.Z) * (b.Z - a.Z));
            // The test for chord > 0 avoids a division by zero between equal vertices; a line
            // without length keeps its first vertex as midpoint.
            if (walked + chord >= half && chord > 0) {
                const double t = (half - walked) / chord;
                mid = TVec3{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), a.Z + t * (b.Z - a.Z)};
                break;
            }
            walked += chord;
        }
        // A midpoint at the globe's centre, as between two opposite points, has no direction; the
        // first vertex stands in.
        const double midNorm = std::sqrt(mid.X * mid.X + mid.Y * mid.Y + mid.Z * mid.Z);
        if (midNorm > 1e-9)
            mid = TVec3{mid.X / midNorm, mid.Y / midNorm, mid.Z / midNorm};
        else
            mid = point(0);
        ACache.MidX[k] = float(mid.X);
        ACache.MidY[k] = float(mid.Y);
        ACache.MidZ[k] = float(mid.Z);
        // Centre and angular radius.
        TVec3 sum;
        for (size_t i = 0; i < count; ++i) {
            const TVec3 q = point(i);
            sum.X += q.X;
            sum.Y += q.Y;
            sum.Z += q.Z;
        }
        const double sumNorm = std::sqrt(sum.X * sum.X + sum.Y * sum.Y + sum.Z * sum.Z);
        TVec3 centre;
        double radius = 0;
        // Vertices that cancel out, such as ones spread evenly around the globe, give no centre. A
        // radius of pi then keeps CurvedLabel from skipping the line as being on the far side.
        if (sumNorm < 1e-9) {
            centre = point(0);
            radius = kPi;
        } else {
            centre = TVec3{sum.X / sumNorm, sum.Y / sumNorm, sum.Z / sumNorm};
            // The clamp keeps rounding from giving acos a value just above 1, which would be NaN.
            for (size_t i = 0; i < count; ++i)
                radius = std::max(radius, std::acos(std::clamp(Vec3Dot(centre, point(i)), -1.0, 1.0)));
            // A margin for the rounding of centre and radius to single precision below.
            radius += 1e-5;
        }
        ACache.CX[k] = float(centre.X);
        ACache.CY[k] = float(centre.Y);
        ACache.CZ[k] = float(centre.Z);
        ACache.Radius[k] = float(radius);
    }
    return true;
}

// Encodes a label's text on first use and keeps it until the label array changes. The returned
// reference does not survive a rebuild of the cache, so CurvedLabel calls LineCache first.
const QByteArray& LineLabelText(TLineLabelCache& ACache, const QList<TMapLabel>& ALabels, int AIndex)
{
    if (!SameArray(ACache.Labels, ALabels) || ACache.Texts.size() != size_t(ALabels.size())) {
        ACache.Labels = ALabels;
        ACache.Texts.assign(size_t(ALabels.size()), QByteArray());
    }
    QByteArray& text = ACache.Texts[size_t(AIndex)];
    if (text.isNull()) {
        text = StringToAnsi(ALabels.at(AIndex).Text);
        // Null marks a text not yet encoded; an empty result is stored as non-null so that it is
        // not encoded at each call.
        if (text.isNull())
            text = QByteArray("", 0);
    }
    return text;
}

// ---------------------------------------------------------------------------
// Frame

void LayoutMapLabels(const QList<TMapLabelLayer>& ALayers, const TLabelScene& AScene,
                     std::vector<TLineLabelCache>& ALineCaches, std::vector<TLabelTileCache>& ATileCaches,
                     TLabelFonts& AFonts, TLabelPlacer& APlacer, TMapLabelDrawing& ADrawing)
{
    // Cleared before any return, so a frame without labels does not keep those of the previous
    // one.
    ADrawing.Clear();
    if (!AScene.LayerDrawn)
        return;
    const size_t count = size_t(ALayers.size());
    if (ALineCaches.size() < count)
        ALineCaches.resize(count);
    if (ATileCaches.size() < count)
        ATileCaches.resize(count);
    // A later layer claims its space first.
    for (qsizetype k = ALayers.size() - 1; k >= 0; --k) {
        const TMapLabelLayer& layer = ALayers.at(k);
        if (LabelLayerHidden(layer, AScene.HiddenLineLayers, AScene.HiddenAreaLayer, AScene.HiddenCircleLayers) ||
            !AScene.LayerDrawn(int(k)))
            continue;
        TLabelTileCache& tiles = ATileCaches[size_t(k)];
        // Without a valid tile view, or when MarkLabelCandidates returns false, the loop below
        // tries all labels of the layer.
        const bool marks = AScene.TileViewValid && MarkLabelCandidates(tiles, layer, AScene.TileView);
        const std::span<const TLabelStep> labelSteps(layer.LabelSteps.constData(), size_t(layer.LabelSteps.size()));
        const std::span<const TLabelStep> rankSteps(layer.RankSteps.constData(), size_t(layer.RankSteps.size()));
        // Numbers of groups and of layers of their own apart.
        const int group = layer.Group >= 0 ? 2 * layer.Group : 2 * int(k) + 1;
        // Group 3 has number 6 and an ungrouped layer at k = 3 has 7, so the two do not count as
        // one group in ClaimBox.
        TLayerLayout layout(layer, group, AScene, ALineCaches[size_t(k)], AFonts, APlacer, ADrawing);
        // Label i of those the layer holds; the lay-out knows it by its index in Labels.
        const auto visit = [&](qsizetype i) {
            const qsizetype index = LayerLabelIndex(layer, i);
            const TMapLabel& label = layer.Labels.at(index);
            if (label.Text.isEmpty() ||
                !LabelShownAtZoom(labelSteps, rankSteps, label.Value, label.Rank, AScene.ZoomFactor))
                return;
            layout.Label(int(index), label);
        };
        const qsizetype labels = LayerLabelCount(layer);
        // Only the marked labels, in array order.
        if (marks && tiles.CandidatesListed) {
            // Order matters, since an earlier label takes its space before a later one is tried.
            // Indexes beyond the layer's current number of labels are skipped.
            for (const int i : tiles.Candidates)
                if (i < labels)
                    visit(i);
        } else
            for (qsizetype i = 0; i < labels; ++i)
                if (!marks || LabelMarked(tiles, int(i)))
                    visit(i);
    }
}

int LineLabelOffsetPixels(int APpi)
{
    // Two pixels at 96 per inch, 3 at 144, 4 at 192.
    return MulDiv(2, APpi, 96);
}

// Turns a glyph's cell about its pen position, with y counting downwards, so a positive angle
// turns clockwise on screen. Returns false and leaves AQuad alone for codes up to 31, for empty
// cells and for an atlas without a size.
bool GlyphQuadOf(const TGlyphAtlas& AAtlas, unsigned char ACode, const TLabelGlyph& AGlyph, TGlyphQuad& AQuad)
{
    const QRect& cell = AAtlas.Cell[ACode];
    if (ACode <= 31 || cell.isEmpty() || AAtlas.Width <= 0 || AAtlas.Height <= 0)
        return false;
    const double left = AAtlas.Left[ACode], top = AAtlas.Top;
    const double w = cell.width(), h = cell.height();
    const double c = std::cos(AGlyph.Angle), s = std::sin(AGlyph.Angle);
    // Corners around the pen: top left, top right, bottom right, bottom left.
    const double lx[4] = {left, left + w, left + w, left};
    // The baseline is at 0: with Top 13 and a cell 18 high, the corners lie at -13 and 5.
    const double ly[4] = {-top, -top, h - top, h - top};
    // Left plus width rather than QRect::right(), which is one less and would cut off the last
    // column of texels.
    const double u0 = double(cell.left()) / AAtlas.Width, u1 = double(cell.left() + cell.width()) / AAtlas.Width;
    const double v0 = double(cell.top()) / AAtlas.Height, v1 = double(cell.top() + cell.height()) / AAtlas.Height;
    const double su[4] = {u0, u1, u1, u0};
    const double tv[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        AQuad.X[size_t(i)] = AGlyph.X + lx[i] * c - ly[i] * s;
        AQuad.Y[size_t(i)] = AGlyph.Y + lx[i] * s + ly[i] * c;
        AQuad.S[size_t(i)] = su[i];
        AQuad.T[size_t(i)] = tv[i];
    }
    return true;
}
