// MulDiv's rounding of halves away from zero and its failure value, and the
// halves-to-even rounding.
#include "foundation/URounding.h"

#include <gtest/gtest.h>

TEST(MulDiv, RoundsHalvesAwayFromZeroAndReportsFailureAsMinusOne)
{
    struct Case
    {
        int Number, Numerator, Denominator, Expected;
    };
    const Case cases[] = {
        {1, 144, 96, 2},        // 1.5 rounds up
        {1, 120, 96, 1},        // 1.25
        {13, 144, 96, 20},      // 19.5
        {-1, 144, 96, -2},      // -1.5 rounds away from zero
        {1, -144, 96, -2},
        {-1, -144, -96, -2},
        {1, 144, -96, -2},
        {7, 1, 2, 4},
        {-7, 1, 2, -4},
        {5, 96, 96, 5},
        {0, 144, 96, 0},
        {3, 4, 0, -1},          // no denominator
        {2147483647, 2, 1, -1}, // does not fit
        {2147483647, 2147483647, 2147483647, 2147483647}, // the 64-bit product
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.Number, c.Numerator, c.Denominator), c.Expected)
            << c.Number << " x " << c.Numerator << " / " << c.Denominator;
}

TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour)
{
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, -0.0}, {-1.5, -2},
                                               {2.4999, 2}, {2.5001, 3}, {127.5, 128}, {128.5, 128}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundHalfEven(value), expected) << value;
}
