// The label layers on the screen: point, area and curved line labels over the
// globe, a later layer claiming a spot first, and texts kept off the far side.
#include "common/ImageCompare.h"
#include "MapWindow.h"

#include "common/TestSupport.h"
#include "globe/UMapGlyphs.h"
#include "mapdata/UCountries.h"

#include <QPainter>

#include <QFile>
#include <gtest/gtest.h>
#include <cmath>

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;

bool IsColor(QRgb APixel, TColor AColor, int ATolerance = 70)
{
    return std::abs(qRed(APixel) - int(AColor & 0xFF)) <= ATolerance &&
           std::abs(qGreen(APixel) - int((AColor >> 8) & 0xFF)) <= ATolerance &&
           std::abs(qBlue(APixel) - int((AColor >> 16) & 0xFF)) <= ATolerance;
}

// The pixels of a colour within ARect.
int CountColor(const QImage& AImage, const QRect& ARect, TColor AColor)
{
    int n = 0;
    const QRect r = ARect.intersected(AImage.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (IsColor(AImage.pixel(x, y), AColor))
                ++n;
    return n;
}

TMapSymbol Symbol(double ALat, double ALon, double ARadiusPx = 4)
{
    TMapSymbol s;
    s.Lat = ALat;
    s.Lon = ALon;
    s.RadiusPx = ARadiusPx;
    return s;
}

TMapLabel Label(TMapLabelKind AKind, const QString& AText, QList<int> AItems)
{
    TMapLabel l;
    l.Kind = AKind;
    l.Text = AText;
    l.Items = std::move(AItems);
    return l;
}

class TLabelMap : public testsupport::TMapWindow
{
public:
    TLabelMap() : TMapWindow(400, 300)
    {
        Map->SetMapTexture(mtcGradient);
        Map->SetCenter({0, 0});
        Map->LabelLayerDrawn = [](int) { return true; };
    }

    QImage Shot() { return Frame().convertToFormat(QImage::Format_RGB32); }
};

// The pixels of AColor as a mask cut to their bounding box.
QImage InkMask(const QImage& AImage, TColor AColor)
{
    QRect box;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (IsColor(AImage.pixel(x, y), AColor, 8))
                box |= QRect(x, y, 1, 1);
    QImage mask(box.size().expandedTo(QSize(1, 1)), QImage::Format_Mono);
    mask.fill(0);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (IsColor(AImage.pixel(x, y), AColor, 8))
                mask.setPixel(x - box.left(), y - box.top(), 1);
    return box.isEmpty() ? QImage() : mask;
}

// AText as Qt draws it in AFont without antialiasing, white on black.
QImage ReferenceText(const QFont& AFont, const QString& AText)
{
    QFont font(AFont);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(AText) + 40, metrics.height() + 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(20, 20 + metrics.ascent()), AText);
    return image;
}

} // namespace

TEST(MapLabels, PointAreaAndLineLabelsMatchReference)
{
    TLabelMap view;
    const QString file = testsupport::TempFolder() + QStringLiteral("/label-areas.geojson");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "Area"},
            "geometry": {"type": "Polygon", "coordinates": [[[-70, -10], [-40, -10], [-40, 10], [-70, 10],
            [-70, -10]]]}}]})");
    }
    TCountries areas;
    ASSERT_TRUE(areas.LoadFromGeoJSON(file));

    TMapLabelLayer points;
    points.Circles = TMapSymbols{Symbol(30, -30), Symbol(30, 20)};
    points.Labels = {Label(mlkPoint, QStringLiteral("East"), {0}), Label(mlkPoint, QStringLiteral("North\nTwo"), {1})};
    points.Color = kWhite;
    points.Gap = 2;
    TMapLabelLayer north = points;
    north.Labels = {points.Labels[1]};
    points.Labels = {points.Labels[0]};
    north.Place = lpNorth;
    TMapLabelLayer area;
    area.Areas = &areas;
    area.Labels = {Label(mlkArea, QStringLiteral("Area\nof three\nlines"), {0})};
    area.Color = kYellow;
    TMapLabelLayer curved;
    QList<TLatLon> line;
    for (int lon = -70; lon <= 70; lon += 5)
        line.append(TLatLon{-30 + 5 * std::sin(lon * 0.05), double(lon)});
    curved.Lines = line;
    curved.Labels = {Label(mlkLine, QStringLiteral("Along the line"), {0})};
    curved.Color = kGreen;
    curved.Font = TMapFont{QStringLiteral("DejaVu Sans"), 12, true, false};
    view.Map->SetLabelLayers({points, north, area, curved});

    const QImage image = view.Shot();
    EXPECT_TRUE(testsupport::MatchesReference(image, QStringLiteral("labels-point-area-line"), 80, 48));

    // Each text lands where it belongs.
    const QPointF east = view.Client({30, -30});
    EXPECT_GT(CountColor(image, QRect(int(east.x()) + 5, int(east.y()) - 12, 40, 14), kWhite), 20);
    const QPointF two = view.Client({30, 20});
    EXPECT_GT(CountColor(image, QRect(int(two.x()) - 25, int(two.y()) - 40, 50, 36), kWhite), 30);
    const TCountry& a = areas.Items(0);
    const QPointF at = view.Client({a.LabelLat, a.LabelLon});
    EXPECT_GT(CountColor(image, QRect(int(at.x()), int(at.y()) - 12, 70, 16), kYellow), 15);
    EXPECT_GT(CountColor(image, QRect(int(at.x()), int(at.y()) + 20, 70, 16), kYellow), 10);
    EXPECT_EQ(CountColor(image, QRect(int(at.x()) - 30, int(at.y()) - 12, 28, 50), kYellow), 0);
    EXPECT_GT(CountColor(image, QRect(0, 200, 400, 100), kGreen), 40);
    // One box per glyph of the curved text, one per other label.
    EXPECT_EQ(view.Map->LabelPlacer().Count(), 3 + 14);
}

TEST(MapLabels, LaterLayerClaimsTheSpotAndFarSideStaysEmpty)
{
    TLabelMap view;
    TMapLabelLayer red, green;
    red.Circles = TMapSymbols{Symbol(0, 0), Symbol(0, 180)};
    red.Labels = {Label(mlkPoint, QStringLiteral("MMMM"), {0}), Label(mlkPoint, QStringLiteral("Behind"), {1})};
    red.Color = kRed;
    red.Font = ArialBoldMapFont;
    green = red;
    green.Color = kGreen;
    green.Labels = {red.Labels[0]};
    view.Map->SetLabelLayers({red, green});
    QImage image = view.Shot();
    const QRect spot(205, 130, 60, 25);
    EXPECT_GT(CountColor(image, spot, kGreen), 30);
    EXPECT_EQ(CountColor(image, QRect(0, 0, 400, 300), kRed), 0);
    EXPECT_EQ(view.Map->LabelPlacer().Count(), 1);

    // Hiding the green layer's circle layer lets the red one take the spot.
    green.CircleLayer = 4;
    view.Map->SetLabelLayers({red, green});
    view.Map->SetHiddenCircleLayers({4});
    image = view.Shot();
    EXPECT_GT(CountColor(image, spot, kRed), 30);
    EXPECT_EQ(CountColor(image, QRect(0, 0, 400, 300), kGreen), 0);

    // Without the drawn callback no label at all.
    view.Map->LabelLayerDrawn = nullptr;
    image = view.Shot();
    EXPECT_EQ(CountColor(image, QRect(0, 0, 400, 300), kRed), 0);
    EXPECT_EQ(view.Map->LabelPlacer().Count(), 0);
}

TEST(MapLabels, BatchedTextsEqualTheGlyphListsPixelForPixel)
{
    TLabelMap view;
    view.Map->SetCenter({10, 5});
    // Labels over the whole disc, some by the window's edges (the globe is
    // wider than the window is high), in three fonts and colours, with
    // letters beyond ASCII, one layer drawn over the others' texts.
    TMapLabelLayer white, red, green;
    const QStringList texts{QStringLiteral("Z\u00FCrich"), QStringLiteral("\u20AC 12,5"), QStringLiteral("\u00C5lesund"),
                            QStringLiteral("KJFK"), QStringLiteral("a\u00DFb\u00E7")};
    int n = 0;
    for (int lat = -80; lat <= 80; lat += 8)
        for (int lon = -85; lon <= 95; lon += 9) {
            white.Circles.append(Symbol(lat, lon, 2));
            white.Labels.append(Label(mlkPoint, texts[n % texts.size()], {n}));
            ++n;
        }
    white.Color = kWhite;
    white.Gap = 2;
    red = white;
    red.Labels.clear();
    for (qsizetype i = 0; i < white.Labels.size(); i += 4)
        red.Labels.append(white.Labels[i]);
    red.Color = kRed;
    red.Font = ArialBoldMapFont;
    red.Place = lpNorth;
    red.Overlap = true;
    green = white;
    green.Color = kGreen;
    green.Font = TMapFont{QStringLiteral("DejaVu Sans"), 12, true, true};
    green.Place = lpSouthWest;
    view.Map->SetLabelLayers({white, green, red});

    ASSERT_TRUE(view.Map->TextBatching());
    const QImage batched = view.Shot();
    const QStringList drawn = view.Map->DrawnLabelTexts();
    // The texts went as whole lines.
    EXPECT_GT(view.Map->TextLineAtlas().LineCount(), 10);
    // Turned a little: the lines kept from the last frame, at other pens.
    view.Map->SetCenter({10.3, 5.7});
    const QImage turned = view.Shot();
    const QStringList turnedDrawn = view.Map->DrawnLabelTexts();
    view.Map->SetTextBatching(false);
    EXPECT_EQ(testsupport::CountDifferingPixels(turned, view.Shot(), 0), 0);
    EXPECT_EQ(view.Map->DrawnLabelTexts(), turnedDrawn);
    view.Map->SetCenter({10, 5});
    const QImage lists = view.Shot();
    EXPECT_EQ(view.Map->DrawnLabelTexts(), drawn);
    EXPECT_EQ(testsupport::CountDifferingPixels(batched, lists, 0), 0);
    // The case is what it says: many texts, every colour, ink at the
    // window's top and bottom rows.
    EXPECT_GT(drawn.size(), 60);
    for (const TColor c : {kWhite, kRed, kGreen})
        EXPECT_GT(CountColor(lists, lists.rect(), c), 200) << c;
    EXPECT_GT(CountColor(lists, QRect(0, 0, 400, 1), kRed) + CountColor(lists, QRect(0, 0, 400, 1), kWhite), 0);
    EXPECT_GT(CountColor(lists, QRect(0, 299, 400, 1), kRed) + CountColor(lists, QRect(0, 299, 400, 1), kWhite) +
                  CountColor(lists, QRect(0, 299, 400, 1), kGreen),
              0);
}

// Names in letters the code page lacks (as the shipped cities layer and the
// navigation database spell them) are drawn in their own letters, the same
// in a batch and with the lists, and placed by their real width.
TEST(MapLabels, NamesOutsideTheCodePageAreDrawnInTheirOwnLetters)
{
    TLabelMap view;
    const QString names[] = {QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA"), QString::fromUtf8("Gda\xC5\x84sk"),
                             QString::fromUtf8("Wroc\xC5\x82" "aw"),
                             QString::fromUtf8("\xC4\xB0stanbul"),
                             QString::fromUtf8("\xC4\x8C" "esk\xC3\xA9 Bud\xC4\x9Bjovice")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        TMapLabelLayer layer;
        layer.Circles = TMapSymbols{Symbol(0, 0)};
        layer.Labels = {Label(mlkPoint, name, {0})};
        layer.Color = kGreen;
        layer.Font = ArialBoldMapFont;
        view.Map->SetLabelLayers({layer});
        view.Map->SetTextBatching(true);
        const QImage batched = view.Shot();
        EXPECT_EQ(view.Map->DrawnLabelTexts(), QStringList({name}));
        view.Map->SetTextBatching(false);
        const QImage lists = view.Shot();
        EXPECT_EQ(testsupport::CountDifferingPixels(batched, lists, 0), 0);

        const QImage drawn = InkMask(lists, kGreen);
        const QImage reference =
            InkMask(ReferenceText(MakeMapQFont(layer.Font, view.Map->FontsPPI(), false), name), kWhite);
        ASSERT_FALSE(drawn.isNull());
        ASSERT_EQ(drawn.size(), reference.size());
        EXPECT_EQ(testsupport::CountDifferingPixels(drawn.convertToFormat(QImage::Format_RGB32),
                                                    reference.convertToFormat(QImage::Format_RGB32), 0),
                  0);
        // The text starts beside its symbol, as wide as it is drawn.
        const QPointF at = view.Client(0, 0);
        QRect box;
        for (int y = 0; y < lists.height(); ++y)
            for (int x = 0; x < lists.width(); ++x)
                if (IsColor(lists.pixel(x, y), kGreen, 8))
                    box |= QRect(x, y, 1, 1);
        EXPECT_NEAR(box.left(), at.x() + 4 + layer.Gap, 3);
    }
    view.Map->SetTextBatching(true);
}

// Over a white background a pale name by the globe's limb would run off the
// globe, where it cannot be read: it is not drawn there, while the names
// that lie on the globe are.
TEST(MapLabels, NamesThatWouldRunOffTheLimbAreNotDrawn)
{
    TLabelMap view;
    view.Map->SetColor(0xFFFFFF);
    constexpr TColor kPale = 0xC0F0FF; // a light yellow, as the cities' names
    TMapLabelLayer layer;
    // Lagos, Abidjan and Cairo seen from over the Atlantic; one name inside.
    view.Map->SetCenter({10, -75});
    // The whole globe in the window, as at the world view.
    view.Map->SetZoom(-4);
    layer.Circles = TMapSymbols{Symbol(6.45, 3.39), Symbol(5.32, -4.03), Symbol(30.04, 31.24), Symbol(10, -75)};
    layer.Labels = {Label(mlkPoint, QStringLiteral("Lagos"), {0}), Label(mlkPoint, QStringLiteral("Abidjan"), {1}),
                    Label(mlkPoint, QStringLiteral("Cairo"), {2}), Label(mlkPoint, QStringLiteral("Inside"), {3})};
    layer.Color = kPale;
    layer.Font = ArialBoldMapFont;
    view.Map->SetLabelLayers({layer});
    const QImage image = view.Shot();

    const QPointF centre = view.Client(10, -75);
    const QPointF limb = view.Client(10, 15);
    const double radius = std::hypot(limb.x() - centre.x(), limb.y() - centre.y());
    ASSERT_LT(centre.y() + radius, image.height() - 5) << "the globe lies within the window";
    ASSERT_LT(centre.x() + radius, image.width() - 60);
    int off = 0, on = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsColor(image.pixel(x, y), kPale, 12)) {
                if (std::hypot(x - centre.x(), y - centre.y()) > radius + 1)
                    ++off;
                else
                    ++on;
            }
    EXPECT_EQ(off, 0);
    EXPECT_GT(on, 30) << "the name on the globe is drawn";
    EXPECT_TRUE(view.Map->DrawnLabelTexts().contains(QStringLiteral("Inside")));
}
