/*
 * Resamples pictures with transparency by working on real-valued, pre-multiplied pixels.
 * ScaleImage draws the source over black and over white, RecoverPixel turns each pair of pixels
 * into colour and alpha, and ScaleMap tells for each axis which two source pixels a destination
 * pixel mixes. ScaleImageList repeats this for a list.
 */
#include "UScaledImages.h"

#include "foundation/URounding.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The picture drawn onto an opaque background.
QImage RenderOver(const QImage& ASource, Qt::GlobalColor ABackground)
{
    QImage image(ASource.size(), QImage::Format_RGB32);
    image.fill(ABackground);
    QPainter painter(&image);
    painter.drawImage(0, 0, ASource);
    return image;
}

quint32 ChannelByte(double AValue)
{
    return quint32(RoundHalfEven(std::clamp(AValue, 0.0, 255.0)));
}

} // namespace

// Enlarging 16 to 24 gives a scale s of 1.5: destination pixels 0, 1 and 2 take source 0, an even
// mix of 0 and 1, and source 1.
TScaleTap ScaleMap(int d, int srcLen, int dstLen)
{
    const double s = double(dstLen) / srcLen;
    const double t = (d + 0.5) / s - 0.5;
    TScaleTap tap;
    tap.I0 = int(std::floor(t));
    tap.F = std::clamp(s * (t - tap.I0 - 0.5) + 0.5, 0.0, 1.0);
    // I1 has to be derived before I0 is clamped: at the left edge I0 is -1 and F is 1, so I1 must
    // be 0, not 1.
    tap.I1 = std::min(tap.I0 + 1, srcLen - 1);
    tap.I0 = std::max(tap.I0, 0);
    return tap;
}

// Half-transparent red shows as (128, 0, 0) on black and (255, 127, 127) on white: the sums differ
// by 381, a third of that is 127, so alpha is 128. Colours are capped at alpha to stay valid
// pre-multiplied values.
TPremultipliedPixel RecoverPixel(QRgb OnBlack, QRgb OnWhite)
{
    const int sumWhite = qRed(OnWhite) + qGreen(OnWhite) + qBlue(OnWhite);
    const int sumBlack = qRed(OnBlack) + qGreen(OnBlack) + qBlue(OnBlack);
    const double a = std::clamp(255.0 - (sumWhite - sumBlack) / 3.0, 0.0, 255.0);
    return TPremultipliedPixel{std::min<double>(qRed(OnBlack), a), std::min<double>(qGreen(OnBlack), a),
                               std::min<double>(qBlue(OnBlack), a), a};
}

QImage ScaleImage(const QImage& ASource, int ASize)
{
    QImage result(ASize, ASize, QImage::Format_ARGB32_Premultiplied);
    result.fill(0);
    const int sw = ASource.width(), sh = ASource.height();
    if (sw <= 0 || sh <= 0 || ASize <= 0)
        return result;
    // An empty source or size has already returned here, so ScaleMap never divides by zero.
    const QImage black = RenderOver(ASource, Qt::black);
    const QImage white = RenderOver(ASource, Qt::white);
    std::vector<TPremultipliedPixel> pixels(size_t(sw) * size_t(sh));
    for (int y = 0; y < sh; ++y) {
        const QRgb* b = reinterpret_cast<const QRgb*>(black.constScanLine(y));
        const QRgb* w = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        for (int x = 0; x < sw; ++x)
            pixels[size_t(y) * sw + x] = RecoverPixel(b[x], w[x]);
    }
    const auto at = [&](int x, int y) -> const TPremultipliedPixel& { return pixels[size_t(y) * sw + x]; };
    for (int y = 0; y < ASize; ++y) {
        const TScaleTap ty = ScaleMap(y, sh, ASize);
        quint32* row = reinterpret_cast<quint32*>(result.scanLine(y));
        for (int x = 0; x < ASize; ++x) {
            const TScaleTap tx = ScaleMap(x, sw, ASize);
            const auto blend = [&](double TPremultipliedPixel::*AChannel) {
                const double top = at(tx.I0, ty.I0).*AChannel * (1 - tx.F) + at(tx.I1, ty.I0).*AChannel * tx.F;
                const double bottom = at(tx.I0, ty.I1).*AChannel * (1 - tx.F) + at(tx.I1, ty.I1).*AChannel * tx.F;
                return ChannelByte(top * (1 - ty.F) + bottom * ty.F);
            };
            const quint32 blue = blend(&TPremultipliedPixel::B), green = blend(&TPremultipliedPixel::G),
                          red = blend(&TPremultipliedPixel::R), alpha = blend(&TPremultipliedPixel::A);
            row[x] = (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
    }
    return result;
}

void ScaleImageList(const std::vector<QImage>& Source, std::vector<QImage>& Dest, int Size)
{
    std::vector<QImage> scaled;
    scaled.reserve(Source.size());
    for (const QImage& image : Source)
        scaled.push_back(ScaleImage(image, Size));
    // Dest is replaced only once every image is scaled, so the same vector may be passed as Source
    // and Dest.
    Dest = std::move(scaled);
}
