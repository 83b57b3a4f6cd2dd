// The north arrow as drawn: the letter N beyond the needle's tip, upright
// whichever way north points.
#include "MapWindow.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

using testsupport::TMapWindow;

namespace {

// The letter's colour, opaque over the disc.
bool IsLetterInk(QRgb APixel)
{
    return std::abs(qRed(APixel) - 180) <= 8 && std::abs(qGreen(APixel) - 30) <= 8 &&
           std::abs(qBlue(APixel) - 30) <= 8;
}

struct TInkBox
{
    int Count = 0;
    QRect Box;
};

TInkBox LetterInk(const QImage& AFrame)
{
    TInkBox ink;
    for (int y = 0; y < AFrame.height(); ++y)
        for (int x = 0; x < AFrame.width(); ++x)
            if (IsLetterInk(AFrame.pixel(x, y))) {
                ++ink.Count;
                ink.Box |= QRect(x, y, 1, 1);
            }
    return ink;
}

int Scaled(int ALength, int APpi)
{
    return int(std::lround(double(ALength) * APpi / 96));
}

} // namespace

// The letter's pen starts at the point 9 pixels past the needle's tip, moved
// left and down by 0.36 of the font's 16 pixels; the letter stands on that
// baseline, about as wide as it is high.
TEST(MapNorthArrow, LetterBeyondTheTip)
{
    TMapWindow view(400, 400);
    EXPECT_EQ(LetterInk(view.Frame()).Count, 0) << "no arrow while north stays up";

    struct TCase
    {
        bool free;
        double north; // degrees clockwise from screen-up, under free rotation
    } cases[] = {{true, 0}, {true, 60}, {true, 200}, {true, 300}, {false, 180}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.north);
        view.Map->SetFreeRotation(c.free);
        if (c.free)
            view.Map->SetNorthOnScreen(c.north);
        else
            view.Map->SetNorthDown(true);
        bool atPole = false;
        ASSERT_NEAR(view.Map->NorthOnScreen(atPole), c.north, 1e-6);
        int cx = 0, cy = 0, r = 0;
        ASSERT_TRUE(view.Map->NorthArrowCircle(cx, cy, r));

        const QImage frame = view.Frame();
        const int ppi = view.Map->logicalDpiY();
        const double a = c.north * M_PI / 180, reach = Scaled(14, ppi) + Scaled(9, ppi);
        const double half = Scaled(16, ppi) * 0.36;
        const int x = int(std::nearbyint(cx + reach * std::sin(a) - half));
        const int y = int(std::nearbyint(cy - reach * std::cos(a) + half));
        const TInkBox ink = LetterInk(frame);
        ASSERT_GT(ink.Count, 20);
        EXPECT_NEAR(ink.Box.left(), x, 2);
        EXPECT_NEAR(ink.Box.bottom(), y - 1, 1) << "on the baseline";
        EXPECT_NEAR(ink.Box.height(), Scaled(12, ppi), 2);
        EXPECT_NEAR(ink.Box.width(), ink.Box.height(), 3) << "upright, not turned with the needle";
        // An N: both stems run the full height, the diagonal joins them.
        const QRect b = ink.Box;
        for (int row = b.top(); row <= b.bottom(); ++row) {
            EXPECT_TRUE(IsLetterInk(frame.pixel(b.left(), row)) || IsLetterInk(frame.pixel(b.left() + 1, row)))
                << "left stem, row " << row;
            EXPECT_TRUE(IsLetterInk(frame.pixel(b.right(), row)) || IsLetterInk(frame.pixel(b.right() - 1, row)))
                << "right stem, row " << row;
        }
        const QPoint middle = b.center();
        bool diagonal = false;
        for (int dx = -2; dx <= 2; ++dx)
            diagonal = diagonal || IsLetterInk(frame.pixel(middle.x() + dx, middle.y()));
        EXPECT_TRUE(diagonal);
        view.Map->SetNorthDown(false);
    }

    // At the pole the arrow, and its letter, are gone.
    view.Map->SetFreeRotation(true);
    view.Map->SetCenterAt(90, 0);
    bool atPole = false;
    view.Map->NorthOnScreen(atPole);
    ASSERT_TRUE(atPole);
    EXPECT_EQ(LetterInk(view.Frame()).Count, 0);
}
