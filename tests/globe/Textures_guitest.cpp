// Earth textures handed to OpenGL: direct uploads and GLU's mipmaps, the row
// order in the texture, and refusals that make no texture.
#include "globe/Textures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A compatibility-profile context current on an offscreen surface, as the
// map control's is while it paints.
class EarthTextureUpload : public ::testing::Test
{
protected:
    // Every OpenGL call in these tests needs the context made current here. A failed assertion in
    // SetUp makes the test framework skip the test body, but TearDown still runs.
    void SetUp() override
    {
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        FSurface.setFormat(format);
        FSurface.create();
        FContext.setFormat(format);
        ASSERT_TRUE(FContext.create());
        ASSERT_TRUE(FContext.makeCurrent(&FSurface));
    }
    void TearDown() override
    {
        // Textures are deleted while the context is still current; after doneCurrent the calls
        // would have no context to act on.
        for (GLuint name : FTextures)
            glDeleteTextures(1, &name);
        FContext.doneCurrent();
    }

    // Loads the picture; remembers the texture for clean-up.
    bool Load(const QByteArray& AData, quint32& ATexture, const TTextureLimits& ALimits = TTextureLimits())
    {
        QBuffer buffer;
        buffer.setData(AData);
        buffer.open(QIODevice::ReadOnly);
        buffer.seek(AData.size()); // read from position 0 whatever the position
        const bool ok = LoadJpegTexture(buffer, ATexture, ALimits);
        // Only a successful load is remembered, because a refused one leaves ATexture as the
        // caller set it, and that number may not be a texture of this test.
        if (ok)
            FTextures.push_back(ATexture);
        return ok;
    }

    // Asks about the texture bound at the moment, so it describes the latest successful Load,
    // which leaves its texture bound. A level that was never defined gives 0.
    static GLint LevelWidth(int ALevel)
    {
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, ALevel, GL_TEXTURE_WIDTH, &width);
        return width;
    }

    // Declared before the context so that it is destroyed after it, members being destroyed in
    // reverse order.
    QOffscreenSurface FSurface;
    QOpenGLContext FContext;
    std::vector<GLuint> FTextures;
};

// JPEG is lossy even at quality 100, so tests that read colours back compare them with ranges, not
// exact values.
QByteArray Jpeg(const QImage& AImage)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(AImage.save(&buffer, "JPG", 100));
    return bytes;
}

QByteArray Jpeg(int AWidth, int AHeight)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    image.fill(qRgb(100, 150, 200));
    return Jpeg(image);
}

// Gives an empty array when the file cannot be opened, which the caller turns into a skipped test.
QByteArray ShippedDayPicture()
{
    QFile file(ShippedEarthTexturePath(false));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(EarthTextureUpload, OnePixelGoesUpDirectly)
{
    quint32 texture = 0;
    ASSERT_TRUE(Load(Jpeg(1, 1), texture));
    EXPECT_NE(texture, 0u);
    EXPECT_TRUE(glIsTexture(texture));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), texture);
    EXPECT_TRUE(LastTextureInfo().startsWith(QStringLiteral("1 x 1, decoded in "))) << LastTextureInfo().toStdString();
    EXPECT_TRUE(LastTextureInfo().contains(QStringLiteral(" ms, given to OpenGL in ")));
    EXPECT_FALSE(LastTextureInfo().contains(QStringLiteral("mipmaps")));
    // OpenGL's default minifying filter reads mipmaps, and a texture with only level 0 would be
    // incomplete under it. A direct upload therefore has to set GL_LINEAR.
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(EarthTextureUpload, UploadPathBySizeAndVersion)
{
    // Passing the limits by hand lets one context take both paths. At 200 x 100 within 4096,
    // version 1 leads to mipmaps and version 2 to a direct upload; 512 x 128 exceeds a limit of
    // 256, so it gets mipmaps even with version 4.
    struct Case
    {
        const char* name;
        int width, height;
        TTextureLimits limits;
        bool mipmaps;
    } cases[] = {
        {"power of two within the limit", 256, 128, {4096, 1}, false},
        {"wider than the limit", 512, 128, {256, 4}, true},
        {"taller than the limit", 128, 512, {256, 4}, true},
        {"not a power of two, OpenGL 1", 200, 100, {4096, 1}, true},
        {"not a power of two, OpenGL 2", 200, 100, {4096, 2}, false},
    };
    for (const Case& c : cases) {
        quint32 texture = 0;
        ASSERT_TRUE(Load(Jpeg(c.width, c.height), texture, c.limits)) << c.name;
        EXPECT_EQ(LastTextureInfo().endsWith(QStringLiteral(" (with GLU's mipmaps)")), c.mipmaps)
            << c.name << ": " << LastTextureInfo().toStdString();
        EXPECT_TRUE(LastTextureInfo().startsWith(QStringLiteral("%1 x %2,").arg(c.width).arg(c.height))) << c.name;
        // The size GLU picks is not fixed here, only that it is a power of two and that level 1 is
        // half of it, such as 256 and 128. A direct upload must keep the picture's own width.
        if (c.mipmaps) {
            // GLU scaled the picture to powers of two and built the levels.
            EXPECT_TRUE(IsPowerOfTwo(LevelWidth(0))) << c.name << " " << LevelWidth(0);
            EXPECT_EQ(LevelWidth(1), LevelWidth(0) / 2) << c.name;
        } else {
            EXPECT_EQ(LevelWidth(0), c.width) << c.name;
        }
        // Reading the error also clears it, so an error is reported under the case that raised it.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
    }
}

TEST_F(EarthTextureUpload, ShippedDayPictureWithASmallMaximumSize)
{
    const QByteArray data = ShippedDayPicture();
    if (data.isEmpty())
        GTEST_SKIP() << "the shipped day picture is missing (the build lays it out from xplanet-images)";
    quint32 direct = 0, scaled = 0;
    ASSERT_TRUE(Load(data, direct));
    EXPECT_TRUE(LastTextureInfo().startsWith(QStringLiteral("2048 x 1024, ")));
    EXPECT_FALSE(LastTextureInfo().contains(QStringLiteral("mipmaps")));
    EXPECT_EQ(LevelWidth(0), 2048);

    // The picture is 2048 wide, so a limit of 1024 forces the scaled path on the same data. The
    // first texture is kept until TearDown, so its name cannot be given out again and the two must
    // differ.
    ASSERT_TRUE(Load(data, scaled, TTextureLimits{1024, 4}));
    EXPECT_NE(scaled, direct);
    EXPECT_TRUE(LastTextureInfo().endsWith(QStringLiteral(" (with GLU's mipmaps)"))) << LastTextureInfo().toStdString();
    EXPECT_GT(LevelWidth(1), 0);
}

TEST_F(EarthTextureUpload, TheTopOfThePictureIsTheLastTextureRow)
{
    // A 16 x 16 picture is a power of two and small, so it is expected to go up unscaled; the
    // buffer below holds exactly that level, 16 * 16 * 4 = 1024 bytes.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    quint32 texture = 0;
    ASSERT_TRUE(Load(Jpeg(image), texture));
    std::vector<quint8> rgba(16 * 16 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Texture row 0 (t near 0, the south) is the picture's bottom: blue.
    EXPECT_LT(rgba[0], 60);
    EXPECT_GT(rgba[2], 200);
    // The last row (t near 1, the north) is its top: red.
    const size_t last = size_t(15) * 16 * 4;
    EXPECT_GT(rgba[last], 200);
    EXPECT_LT(rgba[last + 2], 60);
    EXPECT_EQ(rgba[3], 255);
}

TEST_F(EarthTextureUpload, RefusedPicturesMakeNoTexture)
{
    // The PNG is a valid picture, so its refusal shows that the format itself is checked; the
    // empty array covers input with no data.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.save(&buffer, "PNG");
    }
    // A successful load first, so that its info text is seen to go.
    quint32 texture = 0;
    ASSERT_TRUE(Load(Jpeg(2, 2), texture));
    GLint boundBefore = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundBefore);
    for (const QByteArray& data : {png, QByteArray()}) {
        // A non-zero marker, so that even a 0 written on failure would be noticed.
        quint32 name = 12345;
        EXPECT_FALSE(Load(data, name));
        EXPECT_EQ(name, 12345u) << "the texture name is not written";
        EXPECT_TRUE(LastTextureInfo().isEmpty());
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        // The 2 x 2 picture's texture must stay bound through both refusals.
        EXPECT_EQ(bound, boundBefore) << "no texture was made or bound";
    }
}

TEST_F(EarthTextureUpload, MajorVersionOfTheContext)
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString gives null when no context is current, and atoi must not receive that.
    ASSERT_NE(version, nullptr);
    // The version text starts with the major number and atoi stops at the dot, so "4.6" gives 4.
    // The context may be newer than the 2.1 requested, hence the lower bound below.
    EXPECT_EQ(GLMajorVersion(), std::atoi(version));
    EXPECT_GE(GLMajorVersion(), 2);
}
