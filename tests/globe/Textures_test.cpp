// Decoding of the earth textures (no GL context needed): the shipped
// pictures, the buffer's row order, and pictures that must be refused.
#include "globe/Textures.h"

#include "common/AllocationWatch.h"
#include "common/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QByteArray Encode(const QImage& AImage, const char* AFormat, int AQuality = 100)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(AImage.save(&buffer, AFormat, AQuality));
    return bytes;
}

QImage Filled(int AWidth, int AHeight, QRgb AColor)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    image.fill(AColor);
    return image;
}

// The JPEG's frame header (SOF0, baseline) with other dimensions.
QByteArray WithDimensions(QByteArray AJpeg, int AWidth, int AHeight)
{
    const int sof = AJpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    // FF C0, length (2), precision (1), height (2), width (2)
    AJpeg[sof + 5] = char(AHeight >> 8);
    AJpeg[sof + 6] = char(AHeight & 0xFF);
    AJpeg[sof + 7] = char(AWidth >> 8);
    AJpeg[sof + 8] = char(AWidth & 0xFF);
    return AJpeg;
}

QByteArray ReadFile(const QString& APath)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Red, green, blue of pixel (x, y) of the buffer, whose row 0 is the
// picture's bottom row.
QRgb BufferPixel(const TTexturePixels& APixels, int AX, int ARow)
{
    const size_t i = (size_t(ARow) * size_t(APixels.Width) + size_t(AX)) * 4;
    return qRgb(APixels.RGBA[i], APixels.RGBA[i + 1], APixels.RGBA[i + 2]);
}

int Delta(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

TEST(EarthTextures, ShippedPicturesDecode)
{
    for (bool night : {false, true}) {
        const QString path = ShippedEarthTexturePath(night);
        const QByteArray data = ReadFile(path);
        if (data.isEmpty())
            GTEST_SKIP() << path.toStdString() << " is missing (the build lays it out from xplanet-images)";
        TTexturePixels pixels;
        ASSERT_TRUE(DecodeJpegTexturePixels(data, pixels)) << path.toStdString();
        EXPECT_EQ(pixels.Width, 2048);
        EXPECT_EQ(pixels.Height, 1024);
        ASSERT_EQ(pixels.RGBA.size(), size_t(2048) * 1024 * 4);
        // Every alpha byte is opaque.
        bool opaque = true;
        for (size_t i = 3; i < pixels.RGBA.size() && opaque; i += 4)
            opaque = pixels.RGBA[i] == 255;
        EXPECT_TRUE(opaque);

        // The buffer is the picture turned upside down: its first row is the
        // picture's last. Compared with Qt's own decoder of the same file
        // (the fast decoder differs by a few levels).
        QImage reference;
        ASSERT_TRUE(reference.loadFromData(data, "JPG"));
        int worst = 0;
        for (int y : {0, 100, 511, 1023})
            for (int x : {0, 517, 1024, 2047})
                worst = std::max(worst, Delta(BufferPixel(pixels, x, 1023 - y), reference.pixel(x, y)));
        EXPECT_LE(worst, 24) << (night ? "night" : "day");
    }
}

TEST(EarthTextures, RowsRunFromTheBottomUp)
{
    // Top half red, bottom half blue, in whole 8-pixel blocks.
    QImage image = Filled(16, 16, qRgb(255, 0, 0));
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    TTexturePixels pixels;
    ASSERT_TRUE(DecodeJpegTexturePixels(Encode(image, "JPG"), pixels));
    ASSERT_EQ(pixels.Width, 16);
    ASSERT_EQ(pixels.Height, 16);
    EXPECT_LE(Delta(BufferPixel(pixels, 3, 0), qRgb(0, 0, 255)), 40) << "row 0 is the picture's bottom";
    EXPECT_LE(Delta(BufferPixel(pixels, 3, 15), qRgb(255, 0, 0)), 40) << "the last row is the picture's top";
    EXPECT_EQ(pixels.RGBA[3], 255);
}

TEST(EarthTextures, OnePixelPicture)
{
    TTexturePixels pixels;
    ASSERT_TRUE(DecodeJpegTexturePixels(Encode(Filled(1, 1, qRgb(10, 200, 30)), "JPG"), pixels));
    EXPECT_EQ(pixels.Width, 1);
    EXPECT_EQ(pixels.Height, 1);
    ASSERT_EQ(pixels.RGBA.size(), 4u);
    EXPECT_LE(Delta(BufferPixel(pixels, 0, 0), qRgb(10, 200, 30)), 12);
}

TEST(EarthTextures, GreyscalePictureBecomesRGBA)
{
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(128);
    TTexturePixels pixels;
    ASSERT_TRUE(DecodeJpegTexturePixels(Encode(grey, "JPG"), pixels));
    EXPECT_LE(Delta(BufferPixel(pixels, 4, 4), qRgb(128, 128, 128)), 3);
    EXPECT_EQ(pixels.RGBA[3], 255);
}

TEST(EarthTextures, PicturesThatAreRefused)
{
    const QByteArray jpeg = Encode(Filled(16, 16, qRgb(90, 90, 90)), "JPG");
    struct Case
    {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"a PNG picture", Encode(Filled(16, 16, qRgb(90, 90, 90)), "PNG")},
        {"text", QByteArray("not a picture at all")},
        {"the start of a JPEG", jpeg.left(jpeg.size() / 2)},
        {"only the header", jpeg.left(jpeg.indexOf(QByteArray("\xFF\xDA", 2)))},
        // The dimensions come from the header: sides above 16384 are refused
        // before a buffer is made (60000 x 60000 would be 14 GB).
        {"60000 x 60000", WithDimensions(jpeg, 60000, 60000)},
        {"20000 x 10", WithDimensions(jpeg, 20000, 10)},
        {"10 x 16385", WithDimensions(jpeg, 10, 16385)},
        // At the limit the header passes, but the data do not fill the picture.
        {"16384 x 16, data of 16 x 16", WithDimensions(jpeg, 16384, 16)},
        {"16384 x 16384, data of 16 x 16", WithDimensions(jpeg, 16384, 16384)},
        {"width 0", WithDimensions(jpeg, 0, 16)},
    };
    for (const Case& c : cases) {
        TTexturePixels pixels;
        pixels.Width = 7; // emptied by a refusal
        // The buffer grows with the rows that the data hold: a header that
        // promises 1 GiB of pixels over a few hundred bytes costs little.
        const qint64 peak =
            testsupport::PeakHeapGrowth([&] { EXPECT_FALSE(DecodeJpegTexturePixels(c.data, pixels)) << c.name; });
        EXPECT_LT(peak, 16 << 20) << c.name;
        EXPECT_EQ(pixels.Width, 0) << c.name;
        EXPECT_TRUE(pixels.RGBA.empty()) << c.name;
    }
}

TEST(EarthTextures, PowersOfTwo)
{
    struct Case
    {
        qint64 n;
        bool result;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {1000, false}, {1024, true},
                 {-2, false}, {qint64(1) << 40, true}, {(qint64(1) << 40) + 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPowerOfTwo(c.n), c.result) << c.n;
}

TEST(EarthTextures, ShippedPathsLieInTheDataFolder)
{
    EXPECT_TRUE(ShippedEarthTexturePath(false).endsWith(QStringLiteral("/Data/textures/earth_no_clouds_8k.jpg")));
    EXPECT_TRUE(ShippedEarthTexturePath(true).endsWith(QStringLiteral("/Data/textures/earth_night.jpg")));
}
