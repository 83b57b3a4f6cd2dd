// The pictures of the Layers pane: the 19 row pictures of the tree (kinds of
// layer, files, data sets, failed layers) and the caption bar's glyphs, all
// drawn here so that they look the same on every system.
#include "FLayers.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <array>

namespace {

// Two independent families of icons come from here, drawn with QPainter on transparent canvases.
// Tree icons are asked for by index through LayerTypeImage, which has TypeImage draw a picture on
// first use and keeps it for the rest of the run. TypeImage composes a picture from a layer symbol
// and, for some indices, a small page or mark painted over it. Caption glyphs are drawn anew on
// each call, as their colour is the caller's choice. Both end in a QPixmap, so they need the
// running GUI application.
struct TImageStyle
{
    // The line-like symbols (lines, circles, labels, live) use this colour alone; Fill goes into
    // the closed shapes.
    QColor Outline;
    QColor Fill;
};

const TImageStyle Blue{QColor(16, 80, 144), QColor(96, 160, 216)};
const TImageStyle Orange{QColor(208, 111, 26), QColor(245, 184, 112)};

// Draws one symbol in 16 x 16 coordinates and leaves its pen, brush and font set on the painter,
// so whatever is drawn next must choose its own. A type outside 0 to 7 draws nothing.
void DrawType(QPainter& P, int AType, const TImageStyle& S)
{
    // The circle sets no brush of its own and stays open only because of this.
    P.setBrush(Qt::NoBrush);
    switch (AType)
    {
    case 0: // lines
        P.setPen(QPen(S.Outline, 2));
        P.drawPolyline(QPolygon({QPoint(2, 13), QPoint(6, 5), QPoint(10, 10), QPoint(14, 2)}));
        break;
    case 1: // points
        P.setPen(S.Outline);
        P.setBrush(S.Fill);
        P.drawEllipse(QRect(5, 5, 7, 7));
        break;
    case 2: // circles
        P.setPen(QPen(S.Outline, 2));
        P.drawEllipse(QRect(2, 2, 12, 12));
        break;
    case 3: // polygons
        P.setPen(S.Outline);
        P.setBrush(S.Fill);
        P.drawPolygon(QPolygon({QPoint(2, 12), QPoint(4, 4), QPoint(11, 2), QPoint(14, 9), QPoint(9, 14)}));
        break;
    case 4: // labels
    {
        QFont font(QStringLiteral("Segoe UI"));
        font.setBold(true);
        // A size in pixels keeps the letter within the 16 px picture whatever the screen's DPI.
        font.setPixelSize(14);
        P.setFont(font);
        P.setPen(S.Outline);
        P.drawText(QRect(3, 0, 13, 16), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("A"));
        break;
    }
    case 5: // raster
        P.setPen(S.Outline);
        P.setBrush(S.Fill);
        P.drawRect(QRect(1, 1, 14, 14));
        // Two dark squares, pixels 2 to 7 and 8 to 13 both ways, leave the other two quarters in
        // Fill and give a chequered pattern.
        P.fillRect(QRect(2, 2, 6, 6), S.Outline);
        P.fillRect(QRect(8, 8, 6, 6), S.Outline);
        break;
    case 6: // live
        P.setPen(QPen(S.Outline, 2));
        P.drawPolyline(
            QPolygon({QPoint(1, 8), QPoint(4, 8), QPoint(6, 3), QPoint(9, 13), QPoint(11, 8), QPoint(15, 8)}));
        break;
    case 7: // group
        P.setPen(S.Outline);
        P.setBrush(S.Fill);
        P.drawRect(QRect(4, 2, 11, 8));
        // Drawn second, its fill covers the overlap, so this rectangle seems to lie in front.
        P.drawRect(QRect(1, 6, 11, 8));
        break;
    default:
        break;
    }
}

// Paints a page with a folded corner and two text lines over the lower right of the picture. Its
// white fill hides the symbol there, so it has to be drawn after DrawType.
void DrawPage(QPainter& P, const QColor& AOutline)
{
    P.setPen(AOutline);
    P.setBrush(Qt::white);
    P.drawPolygon(QPolygon({QPoint(8, 6), QPoint(12, 6), QPoint(15, 9), QPoint(15, 15), QPoint(8, 15)}));
    P.setBrush(Qt::NoBrush);
    P.drawPolyline(QPolygon({QPoint(12, 6), QPoint(12, 9), QPoint(15, 9)}));
    P.drawLine(10, 11, 14, 11);
    P.drawLine(10, 13, 14, 13);
}

// Index 0 to 7 is the plain symbol in blue, 8 to 15 the same symbols in orange with a page, 16 and
// 17 the line symbol with a square or a page, and anything else a page with a red cross. Index 11,
// for example, is 11 - 8 = 3: orange polygons behind a page.
QImage TypeImage(int AIndex)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter P(&image);
    if (AIndex < 8)
        DrawType(P, AIndex, Blue);
    else if (AIndex < 16)
    {
        DrawType(P, AIndex - 8, Orange);
        DrawPage(P, Orange.Outline);
    }
    else if (AIndex == 16)
    {
        DrawType(P, 0, Blue);
        P.fillRect(QRect(8, 8, 8, 8), Blue.Outline);
        P.fillRect(QRect(10, 10, 4, 4), Qt::white);
    }
    else if (AIndex == 17)
    {
        DrawType(P, 0, Blue);
        DrawPage(P, Blue.Outline);
    }
    else
    {
        P.setPen(Qt::gray);
        P.setBrush(Qt::white);
        P.drawPolygon(QPolygon({QPoint(2, 1), QPoint(8, 1), QPoint(12, 5), QPoint(12, 14), QPoint(2, 14)}));
        P.setBrush(Qt::NoBrush);
        P.drawPolyline(QPolygon({QPoint(8, 1), QPoint(8, 5), QPoint(12, 5)}));
        // Without this the disc would get the grey outline of the page.
        P.setPen(Qt::NoPen);
        P.setBrush(QColor(216, 40, 40));
        P.drawEllipse(QRect(6, 6, 10, 10));
        P.setPen(QPen(Qt::white, 2));
        P.drawLine(9, 9, 13, 13);
        P.drawLine(13, 9, 9, 13);
    }
    return image;
}

} // namespace

// Returns the cached icon, or a null icon for an index outside the array. Copies of a QIcon share
// their data, so returning by value costs little.
QIcon LayerTypeImage(int AIndex)
{
    // The size has to match the indices TypeImage tells apart: a longer array alone would show the
    // crossed page for the new ones.
    static std::array<QIcon, 19> images;
    if (AIndex < 0 || AIndex >= int(images.size()))
        return QIcon();
    if (images[size_t(AIndex)].isNull())
        images[size_t(AIndex)] = QIcon(QPixmap::fromImage(TypeImage(AIndex)));
    return images[size_t(AIndex)];
}

QIcon PaneGlyphIcon(TPaneGlyph AGlyph, const QColor& AColor)
{
    // Drawn on a 32 px canvas for sharp edges at twice the size too.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter P(&pixmap);
    P.setRenderHint(QPainter::Antialiasing);
    // The glyphs below use a 16-unit grid. Doubled, the pen of 1.2 units becomes 2.4 canvas pixels
    // wide.
    P.scale(2, 2);
    const QPen pen(AColor, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    P.setPen(pen);
    P.setBrush(Qt::NoBrush);
    switch (AGlyph)
    {
    case pgInfo:
        P.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        P.drawLine(QPointF(8, 7), QPointF(8, 12));
        // Fills the dot of the "i"; the ring before it needed the empty brush.
        P.setBrush(AColor);
        P.drawEllipse(QPointF(8, 4.8), 0.7, 0.7);
        break;
    case pgSort:
        P.drawLine(QPointF(2, 4), QPointF(9, 4));
        P.drawLine(QPointF(2, 8), QPointF(7, 8));
        P.drawLine(QPointF(2, 12), QPointF(5, 12));
        P.drawLine(QPointF(12.5, 2.5), QPointF(12.5, 13.5));
        P.drawPolyline(QPolygonF({QPointF(10, 11), QPointF(12.5, 13.5), QPointF(15, 11)}));
        break;
    case pgEdit:
        P.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(3.5, 10.5), QPointF(11, 3), QPointF(13, 5),
                                 QPointF(5.5, 12.5)}));
        P.drawLine(QPointF(9.5, 4.5), QPointF(11.5, 6.5));
        break;
    case pgRemove:
        P.drawLine(QPointF(2.5, 4), QPointF(13.5, 4));
        P.drawLine(QPointF(6, 4), QPointF(6.5, 2));
        P.drawLine(QPointF(6.5, 2), QPointF(9.5, 2));
        P.drawLine(QPointF(9.5, 2), QPointF(10, 4));
        P.drawPolyline(QPolygonF({QPointF(4, 4), QPointF(5, 14), QPointF(11, 14), QPointF(12, 4)}));
        P.drawLine(QPointF(6.8, 6.5), QPointF(7, 11.5));
        P.drawLine(QPointF(9.2, 6.5), QPointF(9, 11.5));
        break;
    case pgDockLeft:
    case pgDockRight:
    {
        P.drawRect(QRectF(1.5, 2.5, 13, 11));
        // The band sits flush with the frame, which spans 1.5 to 14.5: the left one covers 1.5 to
        // 6, the right one 10 to 14.5.
        const QRectF band = AGlyph == pgDockLeft ? QRectF(1.5, 2.5, 4.5, 11) : QRectF(10, 2.5, 4.5, 11);
        P.fillRect(band, AColor);
        break;
    }
    case pgOpenInWindow:
        P.drawRect(QRectF(1.5, 4.5, 10, 10));
        P.drawLine(QPointF(7, 9), QPointF(14, 2));
        P.drawPolyline(QPolygonF({QPointF(9.5, 2), QPointF(14, 2), QPointF(14, 6.5)}));
        break;
    case pgClose:
        P.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        P.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    }
    P.end();
    // Makes the 32 px canvas count as 16 x 16 logical pixels. Set before painting, it would make
    // the painter scale by two by itself, and the scale above would double that again.
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}
