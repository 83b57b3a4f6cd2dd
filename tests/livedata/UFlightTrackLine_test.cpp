/*
 * Checks the text form of one flight track fix in both directions. FormatTrackLine turns fourteen
 * numbers into a comma-separated line, and ParseTrackLine reads such a line back into the array
 * and reports whether it carried simulator times. The tests first pin the written text, then the
 * round trip, then the shorter or damaged lines the reader accepts or refuses. The locale tests
 * matter because a decimal comma would be taken for a field separator.
 */
#include "livedata/UFlightTrackLine.h"

#include "common/TestSupport.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace {

using testsupport::LocaleScope;

// The values all differ, so two swapped fields would show in the expected text. Only the two
// simulator times, the last fields, vary between tests.
TTrackLineValues Fix(double ASimZulu, double ASimLocal)
{
    return {45000.5, 47.4490, -122.3093, 1450, 1017, -3.25, 95, 340, 26.5, 8.25, -2, 15, ASimZulu, ASimLocal};
}

} // namespace

TEST(FlightTrackLine, WritesFourteenInvariantNumbersJoinedByCommas)
{
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        LocaleScope scope(locale);
        EXPECT_EQ(
            FormatTrackLine(Fix(43200, 36000)),
            QStringLiteral("45000.5,47.449,-122.3093,1450,1017,-3.25,95,340,26.5,8.25,-2,15,43200,36000"));
        // Thousands separators never appear, tiny and huge magnitudes use "E".
        TTrackLineValues big{1234567.25, 0.000001, 1e16, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1};
        EXPECT_EQ(FormatTrackLine(big), QStringLiteral("1234567.25,1E-6,1E16,0,0,0,0,0,0,0,0,0,-1,-1"));
    }
}

TEST(FlightTrackLine, RoundTripsUnderEveryLocale)
{
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        LocaleScope scope(locale);
        // The comparison below is exact: 0.1 has no finite binary form, yet its text must lead
        // back to the same double.
        for (double v : {0.1, -33.5, 45678.123456789}) {
            TTrackLineValues in;
            in.fill(v);
            TTrackLineValues out{};
            bool simTimes = false;
            ASSERT_TRUE(ParseTrackLine(FormatTrackLine(in), out, simTimes)) << v;
            EXPECT_TRUE(simTimes);
            for (double got : out)
                EXPECT_EQ(got, v);
        }
    }
}

TEST(FlightTrackLine, ReadsTwelveToFourteenFields)
{
    struct Case
    {
        const char* Line;
        bool SimTimes;
        // Named after array indexes, with V11 last: the row ending in "13, 14, 1.5" expects v[12]
        // = 13, v[13] = 14 and v[11] = 1.5.
        double V12, V13, V11;
    };
    // The fourteenth field decides about the times: blank or absent, both become -1 and the flag
    // is false. Once it holds text, even "zz", the flag is true and just the unreadable one
    // becomes -1.
    const Case cases[] = {
        {"1,2,3,4,5,6,7,8,9,10,11,12", false, -1, -1, 12},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13", false, -1, -1, 12},    // value 13 overwritten by -1
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,", false, -1, -1, 12},   // 14th field empty
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,  ", false, -1, -1, 12}, // 14th field blank
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14", true, 13, 14, 12},
        {" 1 , 2,3,4,5,6,7,8,9,10,11, 12 ,13,14,99,abc", true, 13, 14, 12}, // extra fields ignored
        {"1,2,3,4,5,6,7,8,9,10,11,12,x,14", true, -1, 14, 12},              // unreadable 13th: -1
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,zz", true, 13, -1, 12},
        {"1,2,3,4,5,6,7,8,9,10,11,\"1,5\",13,14", true, 13, 14, 1.5}, // quoted regional decimal
    };
    for (const Case& c : cases) {
        TTrackLineValues v{};
        // Starts as the opposite of the expected result, so the test fails if the parser leaves it
        // untouched.
        bool simTimes = !c.SimTimes;
        ASSERT_TRUE(ParseTrackLine(QString::fromLatin1(c.Line), v, simTimes)) << c.Line;
        EXPECT_EQ(simTimes, c.SimTimes) << c.Line;
        EXPECT_EQ(v[0], 1) << c.Line;
        EXPECT_EQ(v[11], c.V11) << c.Line;
        EXPECT_EQ(v[12], c.V12) << c.Line;
        EXPECT_EQ(v[13], c.V13) << c.Line;
    }
}

TEST(FlightTrackLine, RefusesCommentsBlanksShortLinesAndBadLeadingFields)
{
    // The indented "#1" line has twelve fields and is refused as a comment, the next one has
    // eleven, and semicolons do not separate fields.
    for (const char* line :
         {"", "   ", "# Time,Lat,Lon,MSL,AGL,VS,GndSpeed,Heading,Fuel,Flow,Pitch,Bank,SimZulu,SimLocal",
          "  #1,2,3,4,5,6,7,8,9,10,11,12", "1,2,3,4,5,6,7,8,9,10,11", "1;2;3;4;5;6;7;8;9;10;11;12"}) {
        TTrackLineValues v;
        // Sevens and a true flag make it visible that a refused line still resets both outputs.
        v.fill(7);
        bool simTimes = true;
        EXPECT_FALSE(ParseTrackLine(QString::fromLatin1(line), v, simTimes)) << line;
        EXPECT_FALSE(simTimes);
        EXPECT_EQ(v[0], 0) << "values are reset first";
    }
    // A field of letters among the first twelve: false, the values before it stay.
    TTrackLineValues v{};
    bool simTimes = true;
    EXPECT_FALSE(ParseTrackLine(u"1,2,3,abc,5,6,7,8,9,10,11,12,13,14", v, simTimes));
    EXPECT_EQ(v[2], 3);
    EXPECT_EQ(v[3], 0);
    EXPECT_FALSE(simTimes);
}

// Values next to the largest double: 15 digits would round them past it, and
// the line would no longer read (losing the fix).
TEST(FlightTrackLine, ValuesAtTheEndOfTheDoubleRangeReadBack)
{
    // The largest double is about 1.7976931348623157e308. Cut to 15 digits it becomes
    // 1.79769313486232e308, which is above the range.
    const double max = std::numeric_limits<double>::max();
    for (double v : {max, -max, std::nextafter(max, 0.0), 1.7976931348623e308, 1e308,
                     std::numeric_limits<double>::denorm_min()}) {
        TTrackLineValues in = Fix(1, 2);
        // One field inside the line and the last one, so the long form is tried both before a
        // comma and at the end of the text.
        in[1] = v;
        in[13] = v;
        TTrackLineValues out{};
        bool simTimes = false;
        ASSERT_TRUE(ParseTrackLine(FormatTrackLine(in), out, simTimes)) << FormatTrackLine(in).toStdString();
        EXPECT_EQ(out[1], v) << FormatTrackLine(in).toStdString();
        EXPECT_EQ(out[13], v);
    }
    TTrackLineValues in = Fix(1, 2);
    in[0] = std::numeric_limits<double>::max();
    EXPECT_TRUE(FormatTrackLine(in).startsWith(u"1.7976931348623157e+308,47.449,"));
}
