// A label's anchor list, which keeps short lists inside the label record and
// longer ones in a block of its own: every length on either side of the
// inline room reads back as written, survives copies, moves and appends,
// and a copy never shares its items with the original.
#include <gtest/gtest.h>

#include "mapdata/UMapLayerRecords.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace {

QList<int> Numbers(int ACount, int AFirst = 0)
{
    QList<int> list(ACount);
    std::iota(list.begin(), list.end(), AFirst);
    return list;
}

} // namespace

TEST(LabelItems, EveryLengthReadsBackThroughCopiesMovesAndAppends)
{
    // Lengths round the inline room and past the first growth of a block.
    for (const int count : {0, 1, 2, 3, 4, 5, 6, 7, 13, 100})
    {
        SCOPED_TRACE(count);
        const QList<int> expected = Numbers(count, 7);
        const TLabelItems items(expected);
        ASSERT_EQ(items.size(), count);
        EXPECT_EQ(items.isEmpty(), count == 0);
        EXPECT_EQ(items.ToList(), expected);
        if (count > 0)
        {
            EXPECT_EQ(items.first(), 7);
            EXPECT_EQ(items[count - 1], 7 + count - 1);
        }

        // A copy holds its own items: appending to it leaves the original.
        TLabelItems copy = items;
        copy.append(-1);
        EXPECT_EQ(items.ToList(), expected);
        EXPECT_EQ(copy.ToList(), expected + QList<int>{-1});
        EXPECT_FALSE(copy == items);

        // Assigning over a list of either kind frees the old and takes the new.
        TLabelItems assigned(Numbers(9, 100));
        assigned = items;
        EXPECT_TRUE(assigned == items);
        assigned = TLabelItems{42};
        EXPECT_EQ(assigned.ToList(), QList<int>{42});
        assigned = std::as_const(assigned); // onto itself
        EXPECT_EQ(assigned.ToList(), QList<int>{42});

        // A move takes the items and leaves the source empty and usable.
        TLabelItems source = items;
        TLabelItems moved = std::move(source);
        EXPECT_EQ(moved.ToList(), expected);
        EXPECT_TRUE(source.isEmpty()); // NOLINT(bugprone-use-after-move): moved-from state is part of the contract
        source.append(5);
        EXPECT_EQ(source.ToList(), QList<int>{5});
        TLabelItems target(Numbers(6));
        target = std::move(moved);
        EXPECT_EQ(target.ToList(), expected);

        // Appending one by one builds the same list, across the inline room.
        TLabelItems grown;
        for (const int i : expected)
            grown.append(i);
        EXPECT_TRUE(grown == items);
    }
}

TEST(LabelItems, ArraysOfLabelsKeepEachLabelsAnchors)
{
    // A label array as a level builds it: grown, sorted (moves) and copied
    // into another array whose labels are then changed.
    QList<TMapLabel> labels;
    for (int i = 0; i < 200; ++i)
    {
        TMapLabel label;
        label.Feature = i;
        label.Items = TLabelItems(Numbers(i % 7, i * 10));
        labels.append(std::move(label));
    }
    std::sort(labels.begin(), labels.end(),
              [](const TMapLabel& A, const TMapLabel& B) { return A.Feature % 3 < B.Feature % 3; });
    QList<TMapLabel> copies = labels;
    for (TMapLabel& label : copies)
        label.Items.append(-label.Feature);
    for (qsizetype k = 0; k < labels.size(); ++k)
    {
        const int f = labels[k].Feature;
        EXPECT_EQ(labels[k].Items.ToList(), Numbers(f % 7, f * 10)) << f;
        EXPECT_EQ(copies[k].Items.ToList(), Numbers(f % 7, f * 10) + QList<int>{-f}) << f;
    }
}
