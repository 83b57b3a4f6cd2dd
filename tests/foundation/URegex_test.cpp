/*
 * Exercises TRegex through its three uses: a plain test with Matches, a walk over all matches with
 * ForEachMatch, and ReplaceAll. AllMatches turns a walk into a list that the tests can compare.
 */
#include "foundation/URegex.h"
#include "foundation/UExceptions.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList AllMatches(const TRegex& ARegex, const QString& AText, int AGroup = 0)
{
    QStringList result;
    ARegex.ForEachMatch(AText, [&](const TRegexMatch& AMatch) {
        // A group that took no part in the match is told apart from one that matched an empty
        // text.
        result << (AMatch.Matched(AGroup) ? AMatch.Group(AGroup).toString() : QStringLiteral("<unset>"));
    });
    return result;
}

TEST(Regex, GroupsBackReferencesAndDotAll)
{
    const TRegex element(u"<(a|b)>(.*?)</\\1>", TRegex::roDotAll);
    const QString text = QStringLiteral("<a>one\ntwo</a> <b>x</a></b><a></a>");
    EXPECT_EQ(AllMatches(element, text, 2), (QStringList{QStringLiteral("one\ntwo"), QStringLiteral("x</a>"), QString()}));

    const TRegex noDotAll(u"<a>(.*?)</a>");
    EXPECT_EQ(AllMatches(noDotAll, text, 1), QStringList{QString()}); // only the empty one on one line

    const TRegex optional(u"x(y)?");
    EXPECT_EQ(AllMatches(optional, QStringLiteral("xy x"), 1), (QStringList{QStringLiteral("y"), QStringLiteral("<unset>")}));
    EXPECT_TRUE(TRegex(u"abc", TRegex::roCaseless).Matches(u"xABCx"));
}

TEST(Regex, EmptyMatchesStepOverWholeCharacters)
{
    const TRegex empty(u"x*");
    const QString text = QString::fromUtf8("a\xF0\x9F\x98\x80x");
    // The emoji is two UTF-16 units. The matches lie at units 0, 1, 3 and 4; stepping by single
    // units would add a fifth inside the pair.
    EXPECT_EQ(AllMatches(empty, text), (QStringList{QString(), QString(), QStringLiteral("x"), QString()}));
    EXPECT_EQ(empty.ReplaceAll(u"abc", u"-"), QStringLiteral("-a-b-c-"));
}

TEST(Regex, AsciiClassesAndBrokenText)
{
    EXPECT_FALSE(TRegex(u"^\\w$").Matches(QString::fromUtf8("\xC3\xA9")));
    // A lone surrogate in the subject does not fail the search.
    QString broken = QStringLiteral("ab");
    broken.insert(1, QChar(0xD800));
    EXPECT_TRUE(TRegex(u"b").Matches(broken));
}

TEST(Regex, InvalidPatternRaises)
{
    EXPECT_THROW(TRegex(u"(unclosed"), EArgumentException);
}

TEST(Regex, StepBudgetEndsAHopelessSearch)
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("<t>");
    // No closing tag exists, so the search from each of the 5000 opening tags would run to the end
    // of the text. The budget stops that, and ForEachMatch reports it by returning false.
    const TRegex budgeted(u"<t>(.*?)</t>", TRegex::roDotAll, 100000);
    int matches = 0;
    EXPECT_FALSE(budgeted.ForEachMatch(text, [&](const TRegexMatch&) { ++matches; }));
    EXPECT_EQ(matches, 0);

    // The same budget is plenty for a text that matches.
    const QString fine = QStringLiteral("<t>a</t>").repeated(500);
    EXPECT_TRUE(budgeted.ForEachMatch(fine, [&](const TRegexMatch&) { ++matches; }));
    EXPECT_EQ(matches, 500);
}

} // namespace
