// The map control's fonts and text on the screen: the glyph lists of the
// fonts, extra fonts up to their limit, metrics and atlases, and texts that
// land where their anchors project.
#include "globe/CtrlWorldMapGL.h"

#include "common/ImageCompare.h"
#include "MapWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr TColor kWhite = 0xFFFFFFFF;
constexpr TColor kYellow = 0xFF00FFFF;

// The map on the gradient globe; frames in 32-bit pixels.
class TTextView : public testsupport::TMapWindowOf<TWorldMapGL>
{
public:
    explicit TTextView(int AWidth = 400, int AHeight = 300)
        : TMapWindowOf(AWidth, AHeight, {moShowSurface},
                       [](TWorldMapGL& AMap) { AMap.SetMapTexture(mtcGradient); })
    {
    }

    QImage Frame() { return TMapWindowOf::Frame().convertToFormat(QImage::Format_RGB32); }
};

bool IsColor(QRgb APixel, TColor AColor, int ATolerance = 60)
{
    return std::abs(qRed(APixel) - int(AColor & 0xFF)) <= ATolerance &&
           std::abs(qGreen(APixel) - int((AColor >> 8) & 0xFF)) <= ATolerance &&
           std::abs(qBlue(APixel) - int((AColor >> 16) & 0xFF)) <= ATolerance;
}

// The box of the pixels of a colour within ARect (empty when none).
QRect InkBox(const QImage& AImage, const QRect& ARect, TColor AColor)
{
    QRect box;
    const QRect r = ARect.intersected(AImage.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (IsColor(AImage.pixel(x, y), AColor))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

} // namespace

TEST(MapText, GlyphListsOfTheBuiltInFonts)
{
    TTextView view;
    view.Map->makeCurrent();
    for (quint32 base : {64700u, 65000u, 65300u, 65600u, 65900u, 66200u}) {
        for (int code : {0, 32, 65, 127, 200, 254})
            EXPECT_TRUE(glIsList(base + quint32(code))) << base << "+" << code;
        EXPECT_FALSE(glIsList(base + 255)) << base;
    }
    view.Map->doneCurrent();
    EXPECT_EQ(view.Map->FontsPPI(), view.Map->logicalDpiY());
}

TEST(MapText, TextsLandOnTheirProjectedPointsAndMatchReference)
{
    TTextView view;
    view.Map->SetCenter({20, 10});
    const std::vector<TLatLon> points{{20, 10}, {35, -15}, {5, 30}};
    const TMapFont big{QStringLiteral("DejaVu Sans"), 20, true, false};
    quint32 bigList = 0;
    view.Map->OnAfterDrawMap = [&](TBaseWorldMapGL& M) {
        // Glyphs are drawn at the depth of their raster position: over the
        // curved globe the test must pass always, as the map's own texts do.
        glDepthFunc(GL_ALWAYS);
        bigList = M.FontList(big);
        M.DrawText(points[0], kWhite, QStringLiteral("L"), 1.001, FontListLucida);
        M.DrawText(points[1], kWhite, QStringLiteral("L"), 1.001, FontListArial16B);
        M.DrawText(points[2], kWhite, QStringLiteral("L"), 1.001, bigList);
        // clNone keeps the colour set before.
        M.GLSetColor(kYellow, 1);
        M.DrawText({-20, 0}, clNone, QStringLiteral("Null, 0\u00B0 \u20AC"), 1.001, FontListArial16);
        // Client pixels.
        M.InitClientMode(0, 0);
        M.AbsDrawText(10, M.height() - 10, 1, kWhite, int(FontListArial16B), QStringLiteral("L and more"));
        M.InitProjectionMode();
        M.DrawTextCenter(20, kYellow, QStringLiteral("Centre"));
        glDepthFunc(GL_LEQUAL);
    };
    const QImage image = view.Frame();
    EXPECT_EQ(bigList, 67000u);
    EXPECT_TRUE(testsupport::MatchesReference(image, QStringLiteral("text-20-10"), 60, 48));

    // The "L" sits on the baseline through the anchor with its stem at the
    // anchor plus the glyph's left bearing: its ink box's lower left corner
    // is the anchor's pixel, within a pixel.
    const std::vector<TMapFont> fonts{DefaultMapFont, ArialBoldMapFont, big};
    std::vector<QPointF> anchors;
    for (const TLatLon& p : points)
        anchors.push_back(view.Client(p));
    anchors.push_back(QPointF(10, view.Map->height() - 10));
    for (size_t i = 0; i < anchors.size(); ++i) {
        SCOPED_TRACE(i);
        const QPointF at = anchors[i];
        const QRect box = InkBox(image, QRect(int(at.x()) - 3, int(at.y()) - 40, 14, 42), kWhite);
        ASSERT_FALSE(box.isEmpty());
        const TMapFont& font = i < fonts.size() ? fonts[i] : ArialBoldMapFont;
        const TBitmapFontMetrics& m = view.Map->FontMetrics(view.Map->BitmapFontMetricsOf(font));
        // Pixel (px, py) covers client x px..px+1; the raster position's
        // pixel is the one it falls in, and the glyph's lowest row lies just
        // above the baseline.
        EXPECT_NEAR(box.left(), std::floor(at.x()) + m.InkLeft['L'], 1.0);
        EXPECT_NEAR(box.bottom() + 1, at.y(), 1.0);
        EXPECT_NEAR(box.height(), m.Ascent * 0.72, m.Ascent * 0.2); // a capital's height
    }
    // The text in the current colour, and the centred text.
    const QPointF null = view.Client({-20, 0});
    EXPECT_FALSE(InkBox(image, QRect(int(null.x()), int(null.y()) - 16, 80, 18), kYellow).isEmpty())
        << null.x() << "," << null.y();
    const QRect centre = InkBox(image, QRect(0, 0, view.Map->width(), 60), kYellow);
    ASSERT_FALSE(centre.isEmpty());
    EXPECT_NEAR(centre.center().x(), view.Map->width() / 2.0, 3);
    EXPECT_GE(centre.top(), 20);
    EXPECT_GT(centre.height(), 16); // 24 pt
}

TEST(MapText, ExtraFontsUpToTheLimitAndTheirMetricsAndAtlases)
{
    TTextView view(200, 200);
    // Fonts of the built-in lists add no extra font.
    EXPECT_EQ(view.Map->FontList(TMapFont{QString(), 11, false, false}), 64700u);
    EXPECT_EQ(view.Map->FontList(DefaultMapFont), 64700u);
    EXPECT_EQ(view.Map->FontList(CallsignMapFont), 66200u);
    EXPECT_TRUE(view.Map->LayerFonts().empty());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(view.Map->FontList(TMapFont{QStringLiteral("Liberation Serif"), 4 + 0.5 * i, false, false}),
                  67000u + 300u * quint32(i));
    EXPECT_EQ(view.Map->FontList(TMapFont{QStringLiteral("Liberation Mono"), 10, false, false}), 64700u);
    EXPECT_EQ(view.Map->LayerFonts().size(), 100u);
    view.Map->makeCurrent();
    EXPECT_TRUE(glIsList(67000 + 'A'));
    EXPECT_TRUE(glIsList(67000 + 300 * 99 + 'A'));
    EXPECT_FALSE(glIsList(67000 + 300 * 99 + 255));
    view.Map->doneCurrent();

    // Metrics and atlases are made once per font.
    const TMapFont f{QStringLiteral("Arial"), 12, true, false};
    const int m = view.Map->BitmapFontMetricsOf(f);
    EXPECT_EQ(view.Map->BitmapFontMetricsOf(ArialBoldMapFont), m);
    EXPECT_EQ(view.Map->FontMetrics(m).List, 65900u);
    EXPECT_GT(view.Map->FontLineHeight(f), 12);
    const int a = view.Map->GlyphAtlasOf(f);
    ASSERT_GE(a, 0);
    EXPECT_EQ(view.Map->GlyphAtlasOf(TMapFont{QStringLiteral("arial"), 12.004, true, false}), a);
    const TGlyphAtlas& atlas = view.Map->GlyphAtlas(a);
    EXPECT_EQ(atlas.Width, 512);
    view.Map->makeCurrent();
    EXPECT_TRUE(glIsTexture(atlas.Texture));
    const GLuint texture = atlas.Texture;
    view.Map->doneCurrent();
    // An empty face is the default font's atlas.
    EXPECT_EQ(view.Map->GlyphAtlasOf(TMapFont{}), view.Map->GlyphAtlasOf(DefaultMapFont));
    view.Map->ClearGlyphAtlases();
    view.Map->makeCurrent();
    EXPECT_FALSE(glIsTexture(texture));
    view.Map->doneCurrent();
}

TEST(MapText, ShowsWholeTextsWithBlanksAndCapitals)
{
    TTextView view;
    view.Map->SetCenter({0, 0});
    view.Map->OnAfterDrawMap = [&](TBaseWorldMapGL& M) {
        glDepthFunc(GL_ALWAYS);
        M.DrawText({0, 0}, kWhite, QStringLiteral("N N"), 1.001, FontListLucida);
        glDepthFunc(GL_LEQUAL);
    };
    const QImage image = view.Frame();
    const QPointF at = view.Client({0, 0});
    const QRect box = InkBox(image, QRect(int(at.x()) - 5, int(at.y()) - 30, 80, 40), kWhite);
    const TBitmapFontMetrics& m = view.Map->FontMetrics(view.Map->BitmapFontMetricsOf(DefaultMapFont));
    // Two capitals a blank apart: the blank moves the pen too.
    EXPECT_NEAR(box.width(), 2 * m.Widths['N'] + m.Widths[' '] - (m.Widths['N'] - (m.InkRight['N'] - m.InkLeft['N'])), 2);
}

namespace {

// A map on a monitor whose resolution the test sets.
class TPpiMap : public TWorldMapGL
{
public:
    using TWorldMapGL::TWorldMapGL;
    int Ppi = 96;
    QFont LayerFontHandle(int AIndex) const { return FLayerFontHandles[size_t(AIndex)]; }

protected:
    int CurrentPPI() const override { return Ppi; }
};

} // namespace

TEST(MapText, AnotherResolutionRemakesTheFontsAndEmptiesTheAtlases)
{
    QWidget window;
    window.resize(200, 200);
    auto* map = new TPpiMap(&window);
    map->setGeometry(0, 0, 200, 200);
    map->SetOptions({moShowSurface});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 100 && !map->IsOpenGLReady(); ++i)
        QTest::qWait(20);
    ASSERT_TRUE(map->IsOpenGLReady());
    EXPECT_EQ(map->FontsPPI(), 96);

    const TMapFont extra{QStringLiteral("Liberation Serif"), 12, false, false};
    EXPECT_EQ(map->FontList(extra), 67000u);
    EXPECT_EQ(map->LayerFontHandle(0).pixelSize(), 16);
    const int ascent96 = map->FontMetrics(map->BitmapFontMetricsOf(DefaultMapFont)).Ascent;
    ASSERT_EQ(map->GlyphAtlasOf(extra), 0);
    const int width96 = map->GlyphAtlas(0).Width;

    map->Ppi = 192;
    QImage frame;
    map->CopyFrameToBitmap(frame); // the frame notices the new resolution
    EXPECT_EQ(map->FontsPPI(), 192);
    EXPECT_EQ(map->LayerFontHandle(0).pixelSize(), 32);
    EXPECT_EQ(map->FontList(extra), 67000u); // the same block, remade
    // The metrics and atlases went and come back at the new size.
    const int m = map->BitmapFontMetricsOf(DefaultMapFont);
    EXPECT_EQ(m, 0);
    EXPECT_GT(map->FontMetrics(m).Ascent, ascent96 * 3 / 2);
    ASSERT_EQ(map->GlyphAtlasOf(extra), 0);
    EXPECT_GT(map->GlyphAtlas(0).Width, width96);
}

TEST(MapText, BatchedTextsEqualTheGlyphListsPixelForPixel)
{
    TTextView view;
    view.Map->SetCenter({20, 10});
    const TMapFont extra{QStringLiteral("DejaVu Serif"), 13, false, true};
    view.Map->OnAfterDrawMap = [&](TBaseWorldMapGL& M) {
        const quint32 extraList = M.FontList(extra);
        // On the globe with the depth test: texts behind it are hidden, or
        // out of the clip volume altogether.
        int k = 0;
        for (int lat = -60; lat <= 60; lat += 15)
            for (int lon = -170; lon <= 180; lon += 25) {
                const quint32 list = k % 3 == 0 ? FontListLucida : k % 3 == 1 ? FontListArial16B : extraList;
                const TColor color = k % 2 ? kWhite : kYellow;
                M.DrawText({double(lat), double(lon)}, color, QStringLiteral("T\u00E9xt %1 \u20AC").arg(k), 1.0005,
                           list);
                ++k;
            }
        // Into a display list: drawn where the list runs.
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        M.DrawText({35, 40}, kWhite, QStringLiteral("In a list"), 1.001, FontListArial16B);
        glEndList();
        glCallList(list);
        glDeleteLists(list, 1);
        // The current colour, then a colour of no alpha (drawn as by the
        // lists whatever the batching).
        M.GLSetColor(0x00FF8000, 1);
        M.DrawText({0, 0}, clNone, QStringLiteral("Current colour"), 1.001, FontListArial16);
        M.GLSetColor(0x0000FF00, 0);
        M.DrawText({-10, 20}, clNone, QStringLiteral("No alpha"), 1.001, FontListArial16);
        // Client pixels: fractional positions, a text running off the right
        // edge, one off the top, raster positions left of and below the
        // window (no text at all).
        M.InitClientMode(0, 0);
        glDepthFunc(GL_ALWAYS);
        M.AbsDrawText(10.5, 20.99995, 1, kWhite, int(FontListArial16B), QStringLiteral("Half way"));
        M.AbsDrawText(12.9999, 40.0001, 1, kYellow, int(FontListLucida), QStringLiteral("Nearly whole"));
        M.AbsDrawText(M.width() - 30, 100, 1, kWhite, int(FontListArial16B), QStringLiteral("Off the edge"));
        M.AbsDrawText(50, M.height() - 4, 1, kYellow, int(extraList), QStringLiteral("Over the top"));
        M.AbsDrawText(-3, 150, 1, kWhite, int(FontListArial16B), QStringLiteral("Left"));
        M.AbsDrawText(60, -2, 1, kWhite, int(FontListArial16B), QStringLiteral("Below"));
        glDepthFunc(GL_LEQUAL);
        M.InitProjectionMode();
    };
    ASSERT_TRUE(view.Map->TextBatching());
    const QImage batched = view.Frame();
    view.Map->SetTextBatching(false);
    const QImage lists = view.Frame();
    EXPECT_EQ(testsupport::CountDifferingPixels(batched, lists, 0), 0);
    // What the cases claim: ink at the right edge and the top row, none
    // from the texts whose raster position lies outside.
    EXPECT_FALSE(InkBox(lists, QRect(lists.width() - 1, 80, 1, 30), kWhite).isEmpty());
    const QPointF inList = view.Client({35, 40});
    EXPECT_FALSE(InkBox(batched, QRect(int(inList.x()), int(inList.y()) - 16, 60, 18), kWhite).isEmpty());
    EXPECT_FALSE(InkBox(lists, QRect(40, 0, 80, 1), kYellow).isEmpty());
    EXPECT_TRUE(InkBox(lists, QRect(0, 130, 30, 30), kWhite).isEmpty());
    EXPECT_TRUE(InkBox(lists, QRect(55, lists.height() - 20, 60, 20), kWhite).isEmpty());
}
