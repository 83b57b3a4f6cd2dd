// splash-artwork FOLDER
//
// Draws the program's own artwork into FOLDER: the splash screen's lockup
// pictures (a globe mark beside the word "Halvex"), one per height the
// splash looks for ("LOCKUP82.png" ... "LOCKUP285.png", pre-scaled for the
// common screen resolutions), and the icon "MAINICON.png" (256 x 256).
// resources/splash/ holds the pictures made with it:
//
//   QT_QPA_PLATFORM=offscreen splash-artwork resources/splash
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

// The globe mark: a blue sphere with two meridians, the equator and a
// flight path arcing over it, filling the square ARect.
void DrawMark(QPainter& APainter, const QRectF& ARect)
{
    const double r = ARect.width() / 2;
    const QPointF c = ARect.center();
    QRadialGradient sea(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
    sea.setColorAt(0, QColor(96, 168, 232));
    sea.setColorAt(1, QColor(0, 70, 140));
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(sea);
    APainter.drawEllipse(c, r * 0.96, r * 0.96);

    QPen grid(QColor(255, 255, 255, 150), qMax(1.0, r * 0.045));
    APainter.setPen(grid);
    APainter.setBrush(Qt::NoBrush);
    APainter.drawEllipse(c, r * 0.40, r * 0.96);
    APainter.drawLine(QPointF(c.x() - r * 0.96, c.y()), QPointF(c.x() + r * 0.96, c.y()));
    APainter.drawEllipse(QRectF(c.x() - r * 0.96, c.y() - r * 0.62, r * 1.92, r * 0.5));

    QPainterPath route;
    route.moveTo(c.x() - r * 0.78, c.y() + r * 0.42);
    route.quadTo(c.x(), c.y() - r * 0.95, c.x() + r * 0.72, c.y() - r * 0.12);
    QPen path(QColor(255, 200, 60), qMax(1.5, r * 0.09), Qt::SolidLine, Qt::RoundCap);
    APainter.setPen(path);
    APainter.drawPath(route);
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(QColor(255, 200, 60));
    APainter.drawEllipse(QPointF(c.x() + r * 0.72, c.y() - r * 0.12), r * 0.12, r * 0.12);
}

QImage Lockup(int AHeight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qRound(AHeight * 0.62));
    const QString word = QStringLiteral("Halvex");
    const int textWidth = QFontMetrics(font).horizontalAdvance(word);
    const int gap = qRound(AHeight * 0.22);
    QImage image(AHeight + gap + textWidth + 2, AHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawMark(p, QRectF(0, 0, AHeight, AHeight));
    p.setFont(font);
    p.setPen(QColor(32, 32, 32));
    p.drawText(QRect(AHeight + gap, 0, textWidth + 2, AHeight), Qt::AlignVCenter | Qt::AlignLeft, word);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: splash-artwork FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int heights[] = {82, 95, 103, 119, 123, 143, 144, 164, 166, 185, 190, 205, 214, 238, 246, 285};
    for (const int h : heights)
    {
        const QString name = folder.filePath(QStringLiteral("LOCKUP%1.png").arg(h));
        if (!Lockup(h).save(name))
        {
            std::fprintf(stderr, "splash-artwork: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    QImage icon(256, 256, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        DrawMark(p, QRectF(8, 8, 240, 240));
    }
    if (!icon.save(folder.filePath(QStringLiteral("MAINICON.png"))))
        return 1;
    std::printf("Wrote %d lockup pictures and the icon into %s\n", int(std::size(heights)), argv[1]);
    return 0;
}
