#pragma once
// Icons resampled to another square size, keeping their transparency.
//
// The toolbar, action and menu icons are designed at 16 pixels; a screen with
// more pixels per inch gets copies enlarged to match. Enlarging keeps the
// inside of every source pixel flat and blends only a band about one
// destination pixel wide at each pixel boundary, so icons stay sharp;
// reducing averages neighbouring pixels.
#include <QImage>
#include <QRgb>

#include <vector>

// Where destination pixel d of dstLen takes its value from a line of srcLen
// pixels: (1 - F) x source I0 + F x source I1.
struct TScaleTap
{
    int I0 = 0;
    int I1 = 0;
    double F = 0;
};
TScaleTap ScaleMap(int d, int srcLen, int dstLen);

// A pixel's colour, pre-multiplied by its alpha, and the alpha, as reals.
struct TPremultipliedPixel
{
    double R = 0, G = 0, B = 0, A = 0;
};
// Recovers a pixel of a picture from its renderings over black and over
// white: their difference is 255 - alpha in every channel, and over black
// the pixel shows its colour already multiplied by its alpha.
TPremultipliedPixel RecoverPixel(QRgb OnBlack, QRgb OnWhite);

// ASource resampled to ASize x ASize pixels (pre-multiplied ARGB32).
QImage ScaleImage(const QImage& ASource, int ASize);
// Dest becomes the images of Source, in order, each resampled to Size x Size.
void ScaleImageList(const std::vector<QImage>& Source, std::vector<QImage>& Dest, int Size);
