/*
 * Pins down where SplitAtAny puts empty tokens and holds it to the results of SplitStrSet on
 * awkward texts.
 */
#include "foundation/SplitStrLib.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitStrLib, MetarTokensAndGroups)
{
    const TCharSet blanks{u' ', u'\t'};
    const TStrArray tokens = SplitAtAny(u"EDDF 121220Z  24012KT\t9999 ", blanks);
    // The second of two adjacent blanks yields an empty token, while the blank ending the text
    // adds none.
    EXPECT_EQ(tokens, TStrArray({QStringLiteral("EDDF"), QStringLiteral("121220Z"), QString(),
                                 QStringLiteral("24012KT"), QStringLiteral("9999")}));
    EXPECT_EQ(SplitAtAny(u"&A3000&", TCharSet{u'&'}), TStrArray({QString(), QStringLiteral("A3000")}));
    EXPECT_TRUE(SplitAtAny(u"", blanks).isEmpty());
    // The same rule as SplitStrSet.
    for (const char16_t* text : {u"a,,b", u",a", u"a,b,", u"  ", u" x ; y;"})
        EXPECT_EQ(SplitAtAny(text, TCharSet{u',', u';'}), SplitStrSet(text, TCharSet{u',', u';'}));
}

} // namespace
