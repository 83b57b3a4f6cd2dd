// The grid of the globe's meshes cut into patches: every cell in exactly one
// patch, whatever the sizes.
#include "globe/USpherePatches.h"

#include <gtest/gtest.h>
#include <vector>

TEST(GridPatches, HoldEveryCellOnceForEvenAndUnevenSizes)
{
    struct TCase
    {
        int Rows, Cols, PatchRows, PatchCols;
        size_t Patches;
    };
    const TCase cases[] = {
        {180, 360, 30, 30, 72}, // the plain sphere's degree cells
        {90, 180, 15, 15, 72},  // the textured sphere's two-degree cells
        {60, 120, 10, 10, 72},  // the night shade's three-degree cells
        {7, 11, 3, 4, 9},       // patches cut short at the last row and column
        {5, 5, 10, 10, 1},      // one patch larger than the grid
        {4, 6, 0, -2, 24},      // a size below 1 counts as 1
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rows << "x" << c.Cols << " by " << c.PatchRows << "x" << c.PatchCols);
        const auto patches = GridPatches(c.Rows, c.Cols, c.PatchRows, c.PatchCols);
        EXPECT_EQ(patches.size(), c.Patches);
        std::vector<int> seen(size_t(c.Rows * c.Cols), 0);
        for (const TGridPatch& p : patches) {
            EXPECT_LT(p.Row0, p.Row1);
            EXPECT_LT(p.Col0, p.Col1);
            EXPECT_LE(p.Row1 - p.Row0, std::max(c.PatchRows, 1));
            EXPECT_LE(p.Col1 - p.Col0, std::max(c.PatchCols, 1));
            for (int r = p.Row0; r < p.Row1; ++r)
                for (int col = p.Col0; col < p.Col1; ++col)
                    if (r >= 0 && r < c.Rows && col >= 0 && col < c.Cols)
                        ++seen[size_t(r * c.Cols + col)];
        }
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], 1) << "cell " << i;
    }
    EXPECT_TRUE(GridPatches(0, 10, 3, 3).empty());
    EXPECT_TRUE(GridPatches(10, 0, 3, 3).empty());
}
