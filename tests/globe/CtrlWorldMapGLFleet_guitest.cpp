// The fleet units on the screen: a reference picture of the kinds with
// headings and names, the heading of a unit at the centre, units on the far
// side, faded units and the switch of the names.
#include "globe/CtrlWorldMapGL.h"

#include "common/ImageCompare.h"
#include "MapWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr TColor kRed = 0xFF0000FF;
constexpr TColor kYellow = 0xFF00FFFF;
constexpr TColor kCyan = 0xFFFFFF00;
constexpr TColor kWhite = 0xFFFFFFFF;
constexpr TColor kGrey = 0xFF999999;

// The map on a flat grey globe; fleet names as the test says.
class TFleetView : public testsupport::TMapWindowOf<TWorldMapGL>
{
public:
    explicit TFleetView(int AWidth = 400, int AHeight = 400)
        : TMapWindowOf(AWidth, AHeight, {moShowSurface},
                       [](TWorldMapGL& AMap) { AMap.SetMapTexture(mtcFlat); })
    {
        // Set only now: the window's first frames are drawn before Names is
        // made, and they have no units yet.
        Map->OnPartDrawn = [this](TBaseWorldMapGL& ASender, TMapPart APart) {
            if (APart == mpFleetNames)
                return Names;
            return ASender.DefaultPartDrawn(APart);
        };
        Map->SetCenterAt(20, 10);
    }

    bool Names = true;
};

TMapUnit Unit(double ALat, double ALon, double ACourse, TMapUnitKind AKind, TColor AColor,
              const QString& AName = QString(), bool AFaded = false)
{
    TMapUnit u;
    u.Lat = ALat;
    u.Lon = ALon;
    u.Course = ACourse;
    u.Kind = AKind;
    u.Color = AColor;
    u.Name = AName;
    u.Faded = AFaded;
    return u;
}

QRgb Rgb(TColor AColor)
{
    return qRgb(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

bool Near(QRgb A, QRgb B, int ATolerance = 24)
{
    return std::abs(qRed(A) - qRed(B)) <= ATolerance && std::abs(qGreen(A) - qGreen(B)) <= ATolerance &&
           std::abs(qBlue(A) - qBlue(B)) <= ATolerance;
}

// The number of pixels that differ between two frames within a rectangle.
int ChangedPixels(const QImage& A, const QImage& B, const QRect& ARect)
{
    int n = 0;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x)
            n += A.valid(x, y) && B.valid(x, y) && A.pixel(x, y) != B.pixel(x, y);
    return n;
}

TEST(MapFleet, UnitsPicture)
{
    TFleetView v;
    v.Map->SetZoom(4);
    v.Map->SetFleetUnits({
        Unit(24, 2, 45, mukAircraft, kRed, QStringLiteral("AFR123")),
        Unit(24, 18, 90, mukShip, kCyan, QStringLiteral("Nordlys")),
        Unit(16, 2, 200, mukVehicle, kYellow, QStringLiteral("Truck 7")),
        Unit(16, 18, 315, mukOther, kWhite, QStringLiteral("X")),
        Unit(20, 10, NaN, mukAircraft, kRed, QStringLiteral("No course")),
        Unit(12, 10, 0, mukAircraft, kRed, QStringLiteral("Faded"), true),
    });
    EXPECT_TRUE(testsupport::MatchesReference(v.Frame(), QStringLiteral("fleet-units"), 120, 48));
}

TEST(MapFleet, HeadingAtTheCentre)
{
    TFleetView v;
    v.Names = false;
    const QImage empty = v.Frame();
    const QPoint c = v.Map->ClientCenter();
    // How far the drawn pixels reach from the centre: right, left, up, down.
    const auto reach = [&](const QImage& AFrame) {
        std::array<int, 4> r{};
        for (int dy = -20; dy <= 20; ++dy)
            for (int dx = -20; dx <= 20; ++dx)
                if (AFrame.pixel(c + QPoint(dx, dy)) != empty.pixel(c + QPoint(dx, dy))) {
                    r[0] = std::max(r[0], dx);
                    r[1] = std::max(r[1], -dx);
                    r[2] = std::max(r[2], -dy);
                    r[3] = std::max(r[3], dy);
                }
        return r;
    };
    // The tip of the arrow lies 9 pixels ahead, its back 6.3 pixels behind
    // (give or take the outline and a pixel of rasterising).
    // Heading 90 degrees in a north-up view: to the right of the screen.
    v.Map->SetFleetUnits({Unit(20, 10, 90, mukOther, kRed)});
    std::array<int, 4> r = reach(v.Frame());
    EXPECT_GE(r[0], 8);
    EXPECT_LE(r[1], 7);
    EXPECT_GT(r[0], r[1]);
    EXPECT_LE(std::abs(r[2] - r[3]), 1); // symmetric across the heading
    // Heading 0: straight up.
    v.Map->SetFleetUnits({Unit(20, 10, 0, mukOther, kRed)});
    r = reach(v.Frame());
    EXPECT_GE(r[2], 8);
    EXPECT_LE(r[3], 7);
    EXPECT_GT(r[2], r[3]);
    EXPECT_LE(std::abs(r[0] - r[1]), 1);
    // Without a course: a circle of radius 4.5 pixels whatever the kind.
    v.Map->SetFleetUnits({Unit(20, 10, NaN, mukAircraft, kRed)});
    const QImage frame = v.Frame();
    EXPECT_TRUE(Near(frame.pixel(c + QPoint(2, 0)), Rgb(kRed)));
    EXPECT_TRUE(Near(frame.pixel(c + QPoint(-2, 0)), Rgb(kRed)));
    r = reach(frame);
    for (int side : r)
        EXPECT_TRUE(side >= 4 && side <= 6) << side;
}

TEST(MapFleet, FarSideFadedAndNames)
{
    TFleetView v;
    const QImage empty = v.Frame();
    const QPoint c = v.Map->ClientCenter();
    const QRect all(0, 0, 400, 400);

    // A unit on the far side draws neither its shape nor its name.
    v.Map->SetFleetUnits({Unit(-20, -170, 0, mukShip, kRed, QStringLiteral("Antipode"))});
    EXPECT_EQ(ChangedPixels(empty, v.Frame(), all), 0);

    // A faded unit is drawn at alpha 0.4: 0.4 red + 0.6 grey.
    v.Map->SetFleetUnits({Unit(20, 10, 0, mukVehicle, kRed, QString(), true)});
    const QRgb faded = v.Frame().pixel(c);
    EXPECT_TRUE(Near(faded, qRgb(194, 92, 92), 8)) << std::hex << faded;

    // The name starts right of the shape and below the point; it goes with
    // the names switch.
    v.Map->SetFleetUnits({Unit(20, 10, 0, mukVehicle, kRed, QStringLiteral("WWWW"))});
    const QImage named = v.Frame();
    const QRect nameBox(c.x() + 13, c.y() - 12, 60, 22);
    EXPECT_GT(ChangedPixels(empty, named, nameBox), 20);
    EXPECT_EQ(ChangedPixels(empty, named, QRect(c.x() - 80, c.y() - 12, 60, 22)), 0);
    v.Names = false;
    EXPECT_EQ(ChangedPixels(empty, v.Frame(), nameBox), 0);

    // The unit's part switches everything off.
    v.Map->OnPartDrawn = [](TBaseWorldMapGL& ASender, TMapPart APart) {
        return APart != mpFleetUnits && ASender.DefaultPartDrawn(APart);
    };
    EXPECT_EQ(ChangedPixels(empty, v.Frame(), all), 0);
}

} // namespace
