// Icon resampling weights, the recovery of colour and alpha from two
// renderings, whole icons scaled up and down, and the 24-bit bitmap of a
// picture.
#include "components/UClipboardImage.h"
#include "components/UScaledImages.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A 16 x 16 test icon: every pixel a different opaque colour, and the right
// half's second row half-transparent white.
QImage TestIcon(int ASize = 16)
{
    QImage icon(ASize, ASize, QImage::Format_ARGB32);
    // At size 16 no channel exceeds 255. At 32, red and green wrap, because qRgba keeps only the
    // low 8 bits: x = 18 gives 270, stored as 14. The halving test reads columns 4 and 5 and rows
    // 10 and 11, below that point.
    for (int y = 0; y < ASize; ++y)
        for (int x = 0; x < ASize; ++x)
            icon.setPixel(x, y, qRgba(x * 15, y * 15, 255 - x * 8, 255));
    for (int x = ASize / 2; x < ASize; ++x)
        icon.setPixel(x, 1, qRgba(255, 255, 255, 128));
    return icon;
}

QRgb Premultiplied(const QImage& AImage, int X, int Y)
{
    // Reads the stored 32-bit word without any conversion, so the image must have a 32-bit format
    // and X and Y must lie inside it.
    return reinterpret_cast<const QRgb*>(AImage.constScanLine(Y))[X];
}

} // namespace

TEST(ScaledImages, WeightsKeepPixelsFlatWhenEnlargingAndAverageWhenReducing)
{
    // F is the share taken from source pixel I1, and I0 gets the rest. From 16 to 24, pixel 1
    // covers 0.67 to 1.33 of the source, half of pixel 0 and half of pixel 1. Pixel 3 covers 2 to
    // 2.67, only source pixel 2, written as I0 = 1 with F = 1.
    struct Case
    {
        int Src, Dst;
        std::vector<double> Weights;
        std::vector<int> I0;
    };
    const Case cases[] = {
        {16, 32, {1, 0, 1, 0, 1, 0}, {0, 0, 0, 1, 1, 2}},
        {16, 24, {1, 0.5, 0, 1, 0.5, 0}, {0, 0, 1, 1, 2, 3}},
        {32, 16, {0.5, 0.5, 0.5}, {0, 2, 4}},
    };
    for (const Case& c : cases)
        for (size_t d = 0; d < c.Weights.size(); ++d) {
            const TScaleTap tap = ScaleMap(int(d), c.Src, c.Dst);
            EXPECT_NEAR(tap.F, c.Weights[d], 1e-9) << c.Src << " to " << c.Dst << ", pixel " << d;
            EXPECT_EQ(tap.I0, c.I0[d]) << c.Src << " to " << c.Dst << ", pixel " << d;
        }
    // The last destination pixel never reads beyond the source.
    EXPECT_EQ(ScaleMap(31, 16, 32).I1, 15);
    // Here I0 is already the last source pixel, so I1 stays at 15 instead of going on to 16.
    EXPECT_EQ(ScaleMap(23, 16, 24).I1, 15);
}

TEST(ScaledImages, RecoversAlphaAndPremultipliedColourFromTwoRenderings)
{
    struct Case
    {
        QRgb Black, White;
        double R, A;
    };
    const Case cases[] = {
        {qRgb(0, 0, 0), qRgb(255, 255, 255), 0, 0},         // fully transparent
        {qRgb(200, 10, 90), qRgb(200, 10, 90), 200, 255},   // opaque
        {qRgb(128, 128, 128), qRgb(255, 255, 255), 128, 128}, // half-transparent white
    };
    for (const Case& c : cases) {
        // Over black the premultiplied colour shows alone; over white 255 - A is added. So A = 255
        // - (white - black): half-transparent white gives 255 - (255 - 128) = 128, with red 128
        // read straight from the black rendering.
        const TPremultipliedPixel p = RecoverPixel(c.Black, c.White);
        EXPECT_DOUBLE_EQ(p.A, c.A);
        EXPECT_DOUBLE_EQ(p.R, c.R);
    }
}

TEST(ScaledImages, ScalesWholeIconsUpAndDown)
{
    const QImage icon = TestIcon();
    const QImage up = ScaleImage(icon, 32);
    // The four points below avoid the half-transparent row. Opaque pixels are the same with and
    // without premultiplying, so they compare directly with the source.
    ASSERT_EQ(up.size(), QSize(32, 32));
    // Every source pixel becomes a 2 x 2 block.
    for (const auto& [x, y] : {std::pair{0, 0}, {5, 9}, {15, 15}, {3, 0}})
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                EXPECT_EQ(Premultiplied(up, 2 * x + dx, 2 * y + dy), icon.pixel(x, y)) << x << "," << y;
    // The half-transparent white row: alpha 128, colour 128 pre-multiplied.
    const QRgb half = Premultiplied(up, 30, 2);
    // Pixel (30, 2) comes from source (15, 1). Its white is stored as 255 x 128/255 = 128; without
    // premultiplying it would read 255.
    EXPECT_EQ(qAlpha(half), 128);
    EXPECT_EQ(qRed(half), 128);
    EXPECT_EQ(qBlue(half), 128);

    // Halving averages 2 x 2 blocks, halves rounded to the even value.
    const QImage down = ScaleImage(TestIcon(32), 16);
    // Covers source columns 4 and 5 and rows 10 and 11. The means 67.5 and 157.5 become 68 and
    // 158, which rounding halves up would also give.
    const QRgb p = Premultiplied(down, 2, 5);
    EXPECT_EQ(qRed(p), 68); // (60 + 75) / 2
    EXPECT_EQ(qGreen(p), 158); // (150 + 165) / 2
    EXPECT_EQ(qAlpha(p), 255);
    // These stripes tell the two roundings apart: 2.5 and 4.5 must become 2 and 4, where rounding
    // halves up would give 3 and 5.
    QImage stripes(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            stripes.setPixel(x, y, qRgba(x % 2 ? 3 : 2, x % 2 ? 5 : 4, 0, 255));
    const QRgb even = Premultiplied(ScaleImage(stripes, 16), 7, 7);
    EXPECT_EQ(qRed(even), 2);   // 2.5
    EXPECT_EQ(qGreen(even), 4); // 4.5

    // The list starts with one image of another size; it must grow to one image per source.
    std::vector<QImage> dest{QImage(8, 8, QImage::Format_ARGB32)};
    ScaleImageList({icon, TestIcon()}, dest, 24);
    ASSERT_EQ(dest.size(), 2u);
    EXPECT_EQ(dest[1].size(), QSize(24, 24));
}

TEST(ClipboardImage, BuildsABottomUpTwentyFourBitBitmapWithPaddedRows)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(1, 2, 3));
    picture.setPixel(1, 0, qRgb(4, 5, 6));
    picture.setPixel(2, 0, qRgb(7, 8, 9));
    picture.setPixel(0, 1, qRgb(10, 11, 12));
    picture.setPixel(1, 1, qRgb(13, 14, 15));
    picture.setPixel(2, 1, qRgb(16, 17, 18));
    const QByteArray dib = PictureToDIB(picture);
    // Three pixels take 9 bytes, padded to 12 so that rows start on a multiple of four, after a
    // 40-byte header. The assertion also protects the reads below, which go up to byte 63.
    ASSERT_EQ(dib.size(), 40 + 2 * 12);
    // The cast to quint8 keeps bytes from 128 up from turning negative where char is signed.
    const auto u8 = [&](int i) { return int(quint8(dib[i])); };
    const auto le32 = [&](int i) { return u8(i) | u8(i + 1) << 8 | u8(i + 2) << 16 | u8(i + 3) << 24; };
    EXPECT_EQ(le32(0), 40);
    EXPECT_EQ(le32(4), 3);
    // In this header a positive height means that the rows are stored bottom-up.
    EXPECT_EQ(le32(8), 2);
    EXPECT_EQ(u8(12) | u8(13) << 8, 1);
    EXPECT_EQ(u8(14) | u8(15) << 8, 24);
    EXPECT_EQ(le32(16), 0);
    // The image size counts the padding: 2 rows x 12 bytes.
    EXPECT_EQ(le32(20), 24);
    // The bottom row first, blue-green-red, then 3 zero bytes.
    const std::vector<int> first{12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0};
    const std::vector<int> second{3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0};
    std::vector<int> row0, row1;
    for (int i = 0; i < 12; ++i) {
        row0.push_back(u8(40 + i));
        row1.push_back(u8(52 + i));
    }
    EXPECT_EQ(row0, first);
    EXPECT_EQ(row1, second);

    // A picture without pixels gives no bytes at all, not a header alone.
    EXPECT_TRUE(PictureToDIB(QImage()).isEmpty());
    EXPECT_TRUE(PictureToDIB(QImage(0, 5, QImage::Format_RGB32)).isEmpty());
}
