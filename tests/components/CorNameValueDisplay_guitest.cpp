// The name-value display: values by line, the empty-value rule, automatic
// size, and where names and values are drawn.
#include "components/CorNameValueDisplay.h"
#include "foundation/UExceptions.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

TEST(NameValueDisplay, ValuesChangeByLineAndAnEmptyValueRemovesTheLine)
{
    TCorNameValueDisplay display;
    // The middle line has no separator. It still counts as a line and reads as an empty value.
    display.SetStrings({QStringLiteral("Ident=KSEA"), QStringLiteral("no separator"), QStringLiteral("Elev=433")});
    EXPECT_EQ(display.GetValue(0), QStringLiteral("KSEA"));
    EXPECT_EQ(display.GetValue(1), QString());
    // Index 3 is one past the end. Reading there raises, while SetValue with the same index below
    // does nothing.
    EXPECT_THROW(display.GetValue(3), Exception);

    // Only the first = separates name and value, so a value may contain more of them.
    display.SetValue(2, QStringLiteral("440=ft"));
    EXPECT_EQ(display.Strings()[2], QStringLiteral("Elev=440=ft"));
    display.SetValue(3, QStringLiteral("x"));
    EXPECT_EQ(display.Strings().size(), 3);

    // Clearing writes a single space, because an empty value would remove the line. The line
    // without a separator loses its text and becomes "= ".
    display.ClearValues();
    EXPECT_EQ(display.Strings(), (QStringList{"Ident= ", "= ", "Elev= "}));
    display.SetValue(0, QString());
    EXPECT_EQ(display.Strings(), (QStringList{"= ", "Elev= "}));

    display.SetDefaultValueHeight(30);
    EXPECT_EQ(display.DefaultValueHeight(), 16);
    EXPECT_FALSE(display.TransparentSet());
    display.SetTransparent(true);
    EXPECT_TRUE(display.TransparentSet());
}

TEST(NameValueDisplay, AutoSizeFitsTheRowsAndTheLongestValue)
{
    TCorNameValueDisplay display;
    display.SetStrings({QStringLiteral("A=1"), QStringLiteral("B=a rather longer value"), QStringLiteral("C=3")});
    display.SetMarginTop(4);
    display.SetAutoSize(true);
    display.resize(100, 10);
    display.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
    // repaint() paints at once, but only a visible widget, hence the wait above. The sizes are
    // read after this paint.
    display.repaint();
    // Three rows of 16 make 48, and 8 more surround them.
    EXPECT_EQ(display.height(), 56);
    // 80 is the width of the name column and 10 the gap before the values. The text is measured in
    // the control's own font, so the result holds for whichever font is installed.
    const int expectedWidth = 80 + 10 + QFontMetrics(display.font()).horizontalAdvance(QStringLiteral("a rather longer value"));
    EXPECT_EQ(display.width(), expectedWidth);

    // Anchored top and bottom, the height stays.
    display.SetAnchors(akLeft | akTop | akBottom);
    // 90 differs from the 56 of the automatic size, so a height that was still adjusted would
    // show.
    display.resize(display.width(), 90);
    display.repaint();
    EXPECT_EQ(display.height(), 90);
}

TEST(NameValueDisplay, NamesEndAtTheDividerAndValuesStartAfterIt)
{
    TCorNameValueDisplay display;
    display.SetStrings({QStringLiteral("Name=Value"), QStringLiteral("=only value")});
    display.SetTransparent(false);
    // With a white, opaque background the only dark pixels in the picture belong to the texts,
    // which the scan at the end needs.
    display.SetColor(0xFFFFFF);
    display.resize(300, 60);
    std::vector<std::pair<QString, QRect>> names, values;
    display.OnDrawName = [&](TCorBaseNameValueDisplay&, QPainter&, int, const QString& AText, const QRect& ARect) {
        names.push_back({AText, ARect});
    };
    display.OnDrawValue = [&](TCorBaseNameValueDisplay&, QPainter&, int, const QString& AText, const QRect& ARect) {
        values.push_back({AText, ARect});
    };
    (void)display.grab();
    ASSERT_EQ(names.size(), 1u); // an empty name is not drawn
    EXPECT_EQ(names[0].first, QStringLiteral("Name"));
    // QRect includes both corner points, so this is 80 wide and 16 high: columns 0 to 79 and rows
    // 11 to 26.
    EXPECT_EQ(names[0].second, QRect(QPoint(0, 11), QPoint(79, 26)));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].first, QStringLiteral("only value"));
    EXPECT_EQ(values[1].second.left(), 90);
    // The second row starts at 27, one row height of 16 below the first at 11.
    EXPECT_EQ(values[1].second.top(), 16 + 16 - 5);

    // Drawn by the control: the name's colon ends at the divider.
    display.OnDrawName = nullptr;
    display.OnDrawValue = nullptr;
    const QImage picture = display.grab().toImage();
    int rightmost = -1;
    for (int x = 0; x < 90; ++x)
        for (int y = 0; y < 16; ++y)
            if (qGray(picture.pixel(x, y)) < 128)
                rightmost = std::max(rightmost, x);
    // Column 79 is the last of the name column. The scan also covers the gap up to 89, so text
    // running over the divider fails the upper bound, and -1 for an empty picture fails the lower
    // one.
    EXPECT_GE(rightmost, 75);
    EXPECT_LE(rightmost, 79);
}
