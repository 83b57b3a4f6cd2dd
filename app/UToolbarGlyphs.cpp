#include "UToolbarGlyphs.h"

#include "components/ColorPicker.h"
#include "components/UStdColors.h"
#include "foundation/URounding.h"
#include "globe/UMapGlyphs.h"
#include "globe/UOSMTiles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

constexpr int GlyphSize = 16;

// The glyphs are drawn as boxes and lines in the convention of the classic
// platform drawing calls they were designed with:
// - a box (left, top, right, bottom) covers the pixels left .. right - 1 and
//   top .. bottom - 1, outline included. QPainter's aliased outline of
//   QRect(x, y, w, h) covers x .. x + w, hence the width and height one less;
// - a thin line leaves out its last pixel (so a line of the same box ends
//   inside the outline); lines of wider pens have round ends and joins;
// - a shape without outline covers the same pixels as with one.

QColor Rgb(int ARed, int AGreen, int ABlue)
{
    return QColor(ARed, AGreen, ABlue);
}

QImage NewGlyph()
{
    QImage glyph(GlyphSize, GlyphSize, QImage::Format_RGB32);
    glyph.fill(Rgb(255, 0, 255));
    return glyph;
}

// A painter on AGlyph without antialiasing, a thin black pen and no brush.
class TGlyphPainter : public QPainter
{
public:
    explicit TGlyphPainter(QImage& AGlyph) : QPainter(&AGlyph)
    {
        setRenderHint(QPainter::Antialiasing, false);
        setRenderHint(QPainter::TextAntialiasing, false);
        Pen(Qt::black);
        setBrush(Qt::NoBrush);
    }

    void Pen(const QColor& AColor, int AWidth = 1)
    {
        QPen pen(AColor, AWidth);
        if (AWidth > 1) {
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
        }
        setPen(pen);
    }
    void Brush(const QColor& AColor) { setBrush(AColor); }

    void Ellipse(int ALeft, int ATop, int ARight, int ABottom)
    {
        const QRect box(ALeft, ATop, ARight - ALeft - 1, ABottom - ATop - 1);
        if (pen().style() != Qt::NoPen) {
            drawEllipse(box);
            return;
        }
        if (brush().style() == Qt::NoBrush)
            return;
        // Outlined in the fill colour: Qt fills an unoutlined ellipse over a
        // slightly different (and lopsided) set of pixels.
        const QPen saved = pen();
        setPen(QPen(brush().color(), 1));
        drawEllipse(box);
        setPen(saved);
    }

    void Rectangle(int ALeft, int ATop, int ARight, int ABottom)
    {
        drawRect(QRect(ALeft, ATop, ARight - ALeft - 1, ABottom - ATop - 1));
    }

    void Polygon(std::initializer_list<QPoint> APoints) { drawPolygon(QPolygon(APoints)); }

    // A line through the points; a thin one without its very last pixel.
    void Polyline(std::initializer_list<QPoint> APoints)
    {
        const QPolygon points(APoints);
        if (points.size() < 2)
            return;
        if (pen().width() > 1) {
            drawPolyline(points);
            return;
        }
        if (points.size() > 2)
            drawPolyline(points.data(), int(points.size()) - 1);
        // Qt's raster engine loses a later clip region after
        // setClipping(false); save and restore keep every clip its own.
        const QPoint last = points.back();
        save();
        setClipRegion(QRegion(0, 0, GlyphSize, GlyphSize).subtracted(QRegion(last.x(), last.y(), 1, 1)));
        drawLine(points[points.size() - 2], last);
        restore();
    }
    void Line(int AX1, int AY1, int AX2, int AY2) { Polyline({QPoint(AX1, AY1), QPoint(AX2, AY2)}); }

    // The arc of the ellipse of a box, counter-clockwise from where the ray
    // from the box's centre through the start point meets it to where the
    // ray through the end point does.
    void Arc(int ALeft, int ATop, int ARight, int ABottom, QPoint AStart, QPoint AEnd)
    {
        const double cx = (ALeft + ARight) / 2.0, cy = (ATop + ABottom) / 2.0;
        const auto degrees = [&](QPoint APoint) {
            return std::atan2(cy - APoint.y(), APoint.x() - cx) * 180 / std::numbers::pi;
        };
        const double start = degrees(AStart);
        double span = degrees(AEnd) - start;
        while (span <= 0)
            span += 360;
        drawArc(QRect(ALeft, ATop, ARight - ALeft - 1, ABottom - ATop - 1), int(std::lround(start * 16)),
                int(std::lround(span * 16)));
    }

    // ALine in the pen's colour with its cell's top left corner at (AX, AY).
    void Text(int AX, int AY, const QString& ALine)
    {
        drawText(AX, AY + QFontMetrics(font()).ascent(), ALine);
    }
};

// The bold text face of the glyphs at a pixel height, never smoothed.
QFont GlyphFont(int APixelHeight)
{
    return MakeMapQFont(QStringLiteral("Segoe UI"), APixelHeight, true, false, false);
}

// The disc (1,1,15,15) that the globe glyphs start with.
void Globe(TGlyphPainter& APainter, const QColor& APen, const QColor& ABrush)
{
    APainter.Pen(APen);
    APainter.Brush(ABrush);
    APainter.Ellipse(1, 1, 15, 15);
}

} // namespace

QImage ShowNetworkDataGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    p.Pen(Rgb(30, 74, 122));
    const QPoint points[] = {QPoint(3, 4), QPoint(12, 3), QPoint(8, 12)};
    p.Polyline({points[0], points[1], points[2], points[0]});
    p.Brush(Rgb(255, 155, 47));
    for (const QPoint& point : points)
        p.Ellipse(point.x() - 2, point.y() - 2, point.x() + 3, point.y() + 3);
    return glyph;
}

QImage ViewLayersGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    p.Pen(Rgb(30, 74, 122));
    // Bottom sheet first, so that the upper ones cover it.
    for (int n = 2; n >= 0; --n) {
        p.Brush(n > 0 ? Rgb(96, 160, 216) : Rgb(144, 200, 240));
        p.Polygon({QPoint(8, 4 * n + 2), QPoint(14, 4 * n + 5), QPoint(8, 4 * n + 8), QPoint(2, 4 * n + 5)});
    }
    return glyph;
}

QImage MapNightShadingGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    Globe(p, Rgb(153, 102, 34), Rgb(255, 215, 80));
    // A disc of the transparency colour cuts the crescent out.
    p.Pen(Rgb(255, 0, 255));
    p.Brush(Rgb(255, 0, 255));
    p.Ellipse(5, -1, 18, 12);
    return glyph;
}

QImage ShowBookmarksGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    p.Pen(Rgb(96, 96, 96));
    p.Line(8, 10, 8, 15);
    p.Pen(Rgb(156, 28, 32));
    p.Brush(Rgb(229, 57, 53));
    p.Ellipse(3, 1, 14, 11);
    p.Pen(Rgb(255, 232, 232));
    p.Brush(Rgb(255, 232, 232));
    p.Ellipse(5, 3, 8, 6);
    return glyph;
}

QImage Zoom1xGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    p.setFont(GlyphFont(12));
    p.Pen(Rgb(48, 60, 80));
    const QString text = QStringLiteral("1x");
    const QFontMetrics metrics(p.font());
    p.Text((GlyphSize - metrics.horizontalAdvance(text)) / 2, (GlyphSize - metrics.height()) / 2, text);
    return glyph;
}

QImage MapFreeRotationGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    p.Pen(Rgb(40, 90, 160));
    p.Brush(Rgb(195, 220, 245));
    p.Ellipse(3, 3, 14, 14);
    p.setBrush(Qt::NoBrush);
    p.Ellipse(6, 3, 11, 14);
    p.Line(3, 8, 14, 8);
    // The arrow around the globe.
    p.Pen(Rgb(240, 122, 10));
    p.Arc(0, 0, 16, 16, QPoint(16, 7), QPoint(0, 7));
    p.Line(0, 7, 0, 3);
    p.Line(0, 7, 3, 6);
    return glyph;
}

QImage MapNightTerminatorGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    Globe(p, Rgb(48, 80, 144), Rgb(32, 64, 96));
    p.Pen(Rgb(255, 183, 77), 2);
    p.Line(11, 2, 10, 4);
    p.Line(9, 6, 8, 8);
    p.Line(7, 10, 6, 12);
    return glyph;
}

QImage ShowNavDataGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    p.Pen(Rgb(30, 74, 122));
    p.Brush(Rgb(144, 200, 240));
    p.Polygon({QPoint(8, 1), QPoint(14, 4), QPoint(14, 11), QPoint(8, 14), QPoint(2, 11), QPoint(2, 4)});
    p.Brush(Rgb(255, 155, 47));
    p.Ellipse(6, 6, 11, 11);
    return glyph;
}

QImage ShowMapGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    p.Pen(Rgb(32, 64, 112));
    p.Brush(Rgb(96, 176, 232));
    p.Rectangle(1, 2, 15, 14);
    p.Pen(Rgb(32, 96, 32));
    p.Brush(Rgb(80, 176, 80));
    p.Polygon({QPoint(3, 4), QPoint(8, 4), QPoint(7, 8), QPoint(4, 9), QPoint(3, 7)});
    p.Polygon({QPoint(9, 8), QPoint(13, 7), QPoint(13, 12), QPoint(10, 12)});
    return glyph;
}

QImage ShowPlanTrackGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    p.Pen(Rgb(0, 153, 0), 2);
    p.Polyline({QPoint(2, 13), QPoint(6, 8), QPoint(10, 10), QPoint(13, 4)});
    p.Pen(Rgb(0, 80, 0));
    p.Brush(Rgb(0, 204, 0));
    p.Ellipse(1, 12, 5, 16);
    p.Ellipse(4, 6, 8, 10);
    p.Ellipse(8, 8, 12, 12);
    // The arrow head at the track's end.
    p.Pen(Rgb(128, 0, 0));
    p.Brush(Rgb(192, 0, 0));
    p.Polygon({QPoint(13, 0), QPoint(16, 5), QPoint(13, 4), QPoint(10, 5)});
    return glyph;
}

QImage ViewOSMTilesGlyph()
{
    return OSMTilesGlyph().convertToFormat(QImage::Format_RGB32);
}

QImage MapAnimateGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    p.Pen(Rgb(30, 110, 40));
    p.Brush(Rgb(90, 190, 90));
    p.Polygon({QPoint(4, 2), QPoint(12, 8), QPoint(4, 14)});
    return glyph;
}

QImage MapAnimatingGlyph()
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    p.Pen(Rgb(40, 60, 120));
    p.Brush(Rgb(110, 140, 210));
    p.Rectangle(3, 2, 7, 15);
    p.Rectangle(9, 2, 13, 15);
    return glyph;
}

const std::vector<TCommandGlyph>& CommandGlyphs()
{
    static const std::vector<TCommandGlyph> glyphs = {
        {"CmdViewOSMTiles", ViewOSMTilesGlyph},       {"CmdShowNetworkData", ShowNetworkDataGlyph},
        {"CmdViewLayers", ViewLayersGlyph},           {"CmdMapNightShading", MapNightShadingGlyph},
        {"CmdShowBookmarks", ShowBookmarksGlyph},     {"CmdZoom1x", Zoom1xGlyph},
        {"CmdMapFreeRotation", MapFreeRotationGlyph}, {"CmdMapNightTerminator", MapNightTerminatorGlyph},
        {"CmdShowNavData", ShowNavDataGlyph},         {"CmdShowMap", ShowMapGlyph},
        {"CmdShowPlanTrack", ShowPlanTrackGlyph},
    };
    return glyphs;
}

QImage SurfaceGlyph(int AChoice)
{
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    switch (AChoice) {
    case 0:
        p.Pen(Rgb(80, 80, 80));
        p.Ellipse(1, 1, 15, 15);
        p.Pen(Rgb(150, 150, 150));
        p.Line(8, 2, 8, 14);
        p.Line(2, 8, 14, 8);
        break;
    case 1:
        Globe(p, Rgb(90, 90, 90), Rgb(160, 160, 160));
        break;
    case 2:
        Globe(p, Rgb(50, 60, 80), Rgb(60, 75, 105));
        // Ever smaller and lighter discs towards the upper left give the
        // sphere its light.
        p.setPen(Qt::NoPen);
        for (int f = 1; f <= 6; ++f) {
            p.Brush(Rgb(60 + 28 * f, 75 + 26 * f, 105 + 22 * f));
            const double c = 8 - 0.55 * f, r = 6.6 - 0.9 * f;
            const int low = int(RoundHalfEven(c - r)), high = int(RoundHalfEven(c + r)) + 1;
            p.Ellipse(low, low, high, high);
        }
        break;
    case 3: {
        Globe(p, Rgb(10, 15, 40), Rgb(18, 28, 70));
        // City lights.
        const QPoint lights[] = {QPoint(5, 5),  QPoint(8, 4),  QPoint(10, 7), QPoint(6, 9),
                                 QPoint(9, 11), QPoint(4, 11), QPoint(11, 10)};
        for (const QPoint& light : lights)
            glyph.setPixelColor(light, Rgb(255, 225, 110));
        break;
    }
    default:
        Globe(p, Rgb(30, 70, 130), Rgb(70, 130, 210));
        p.Pen(Rgb(50, 140, 60));
        p.Brush(Rgb(70, 165, 80));
        p.Ellipse(4, 3, 9, 8);
        p.Ellipse(8, 8, 12, 13);
        p.Ellipse(3, 9, 6, 12);
        break;
    }
    return glyph;
}

TColor DarkerColor(TColor AColor)
{
    const TColor color = ResolveSystemColor(AColor);
    const auto darker = [&](int AShift) { return (((color >> AShift) & 0xFF) * 7 / 10) << AShift; };
    return darker(0) | darker(8) | darker(16);
}

QImage LayerButtonGlyph(TLayerType AType, TColor AColor)
{
    TColor color = ResolveSystemColor(AColor);
    if (color == clFuchsia)
        color ^= 1;
    const QColor fill = ColorToQColor(color);
    const QColor outline = ColorToQColor(DarkerColor(color));
    QImage glyph = NewGlyph();
    TGlyphPainter p(glyph);
    p.Pen(outline);
    p.Brush(fill);
    switch (AType) {
    case ltLines:
        p.Pen(fill, 2);
        p.Polyline({QPoint(1, 11), QPoint(7, 4), QPoint(14, 9)});
        p.Pen(outline, 2);
        p.Line(2, 15, 14, 13);
        break;
    case ltPoints:
    case ltCircles:
        p.Ellipse(1, 5, 10, 14);
        p.Ellipse(9, 1, 15, 7);
        p.Ellipse(10, 9, 15, 14);
        break;
    case ltPolygons:
        p.Polygon({QPoint(1, 4), QPoint(9, 1), QPoint(14, 6), QPoint(12, 14), QPoint(3, 12)});
        break;
    case ltLabels:
        p.setBrush(Qt::NoBrush);
        p.setFont(GlyphFont(14));
        p.Text(3, -1, QStringLiteral("A"));
        break;
    default:
        p.Rectangle(2, 2, 14, 14);
        break;
    }
    return glyph;
}

TLayer* FirstColoredLayer(TLayer* ALayer)
{
    if (!ALayer)
        return nullptr;
    if (ALayer->HasColor())
        return ALayer;
    for (int i = 0; i < ALayer->ChildCount(); ++i)
        if (TLayer* colored = FirstColoredLayer(ALayer->Children(i)))
            return colored;
    return nullptr;
}

QImage MaskFuchsia(const QImage& AGlyph)
{
    QImage image = AGlyph.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = qRgb(255, 0, 255);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = (row[x] | 0xFF000000) == transparent ? 0 : row[x] | 0xFF000000;
    }
    return image;
}
