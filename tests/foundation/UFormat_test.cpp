/*
 * Checks the text formatter against fixed results. One table runs under an English and a German
 * default locale, which must change only the decimal and thousands separators. Further tests pass
 * a locale explicitly while a different default is set, and check which arguments raise
 * EConvertError and which are accepted.
 */
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"

#include "common/TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using testsupport::LocaleScope;

// Language and country are both fixed, so the results do not depend on the settings of the
// machine.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// An initializer_list only refers to its array, which lives as long as the case because the case
// is brace-initialised in place. Go through cases by reference; a copy shares the array and must
// not outlive the original.
struct FormatCase
{
    const char16_t* Fmt;
    std::initializer_list<TFormatArg> Args;
    const char16_t* English;
    const char16_t* German;
};

// Texts that do not depend on the locale give the same result twice.
const FormatCase kCases[] = {
    {u"%s", {u"abc"}, u"abc", u"abc"},
    {u"[%5s]", {u"ab"}, u"[   ab]", u"[   ab]"},
    {u"[%-5s]", {u"ab"}, u"[ab   ]", u"[ab   ]"},
    {u"[%.2s]", {u"abcdef"}, u"[ab]", u"[ab]"},
    {u"[%1s]", {u"abc"}, u"[abc]", u"[abc]"}, // a width never cuts
    {u"%d", {42}, u"42", u"42"},
    {u"%d", {-42}, u"-42", u"-42"},
    {u"[%5d]", {42}, u"[   42]", u"[   42]"},
    {u"[%-5d]", {42}, u"[42   ]", u"[42   ]"},
    {u"%.3d", {7}, u"007", u"007"},
    {u"%.3d", {-7}, u"-007", u"-007"},
    {u"[%*d]", {4, 42}, u"[  42]", u"[  42]"},
    {u"[%-*d]", {4, 42}, u"[42  ]", u"[42  ]"},
    {u"%d", {qint64(-9223372036854775807LL - 1)}, u"-9223372036854775808", u"-9223372036854775808"},
    {u"%d", {123456789}, u"123456789", u"123456789"}, // %d has no thousands separators
    {u"%u", {42u}, u"42", u"42"},
    {u"%u", {-1}, u"4294967295", u"4294967295"},
    {u"%u", {18446744073709551615ULL}, u"18446744073709551615", u"18446744073709551615"},
    {u"%x", {255}, u"FF", u"FF"},
    {u"%x", {-1}, u"FFFFFFFF", u"FFFFFFFF"},
    {u"%.8x", {255}, u"000000FF", u"000000FF"},
    {u"%.8x", {0xA1B2C3D4u}, u"A1B2C3D4", u"A1B2C3D4"},
    {u"%x", {qint64(-4294967296LL)}, u"FFFFFFFF00000000", u"FFFFFFFF00000000"},
    {u"%f", {3.14159}, u"3.14", u"3,14"},
    {u"%f", {1234567.0}, u"1234567.00", u"1234567,00"},
    {u"%.2f", {-0.001}, u"0.00", u"0,00"}, // no "-0.00"
    {u"%.0f", {2.7}, u"3", u"3"},
    {u"%.2f", {1234.5}, u"1234.50", u"1234,50"},
    {u"%.*f", {3, 1.5}, u"1.500", u"1,500"},
    {u"[%8.2f]", {3.14159}, u"[    3.14]", u"[    3,14]"},
    {u"[%-8.2f]", {3.14159}, u"[3.14    ]", u"[3,14    ]"},
    {u"%f", {7}, u"7.00", u"7,00"}, // an integer argument of a real format
    {u"%n", {1234567.891}, u"1,234,567.89", u"1.234.567,89"},
    {u"%n", {-1234.5}, u"-1,234.50", u"-1.234,50"},
    {u"%n", {999.999}, u"1,000.00", u"1.000,00"},
    {u"%.*n", {1, 1234.5}, u"1,234.5", u"1.234,5"},
    {u"%.*n", {0, 1234567.0}, u"1,234,567", u"1.234.567"},
    {u"%.0n", {123.0}, u"123", u"123"},
    {u"%e", {1234.5}, u"1.23450000000000E+003", u"1,23450000000000E+003"},
    {u"%.3e", {-0.0012345}, u"-1.23E-003", u"-1,23E-003"},
    {u"%.2e", {0.0}, u"0.0E+000", u"0,0E+000"},
    {u"%g", {1234.5}, u"1234.5", u"1234,5"},
    {u"%g", {0.00001}, u"0.00001", u"0,00001"},
    {u"%g", {0.000001}, u"1E-6", u"1E-6"},
    {u"%g", {1e14}, u"100000000000000", u"100000000000000"},
    {u"%g", {1e15}, u"1E15", u"1E15"},
    {u"%g", {-2.5e20}, u"-2.5E20", u"-2,5E20"},
    {u"%g", {0.0}, u"0", u"0"},
    {u"%.3g", {3.14159}, u"3.14", u"3,14"},
    {u"%g", {0.1}, u"0.1", u"0,1"},
    {u"100%%", {}, u"100%", u"100%"},
    {u"%d%%", {50}, u"50%", u"50%"},
    {u"%1:s-%0:s", {u"a", u"b"}, u"b-a", u"b-a"},
    {u"%S %D", {u"up", 5}, u"up 5", u"up 5"}, // types in either case
    {u"%s: %d runways, %.1f NM", {u"EDDF", 4, 2.26}, u"EDDF: 4 runways, 2.3 NM", u"EDDF: 4 runways, 2,3 NM"},
};

// Some results in the table follow from less obvious rules. The argument's type sets the digits of
// a negative %x: -1 as an int gives FFFFFFFF, while a qint64 gives sixteen digits. The precision
// of %e counts all digits, so %.3e turns -0.0012345 into -1.23E-003. %g changes to an exponent
// between 1e14 and 1e15, and between 0.00001 and 0.000001. A star takes its number from the
// arguments first, so {4, 42} prints 42 in a width of 4.
TEST(Format, CasesUnderEnglishAndGermanSettings)
{
    for (const auto& c : kCases) {
        const QString fmt = QString::fromUtf16(c.Fmt);
        {
            LocaleScope scope(kEnglish);
            EXPECT_EQ(Format(fmt, c.Args), QString::fromUtf16(c.English)) << fmt.toStdString();
        }
        {
            LocaleScope scope(kGerman);
            EXPECT_EQ(Format(fmt, c.Args), QString::fromUtf16(c.German)) << fmt.toStdString();
        }
    }
}

// The German default is there to be ignored: a formatter that fell back on it would write 1.234,50
// in place of 1,234.50.
TEST(Format, InvariantAndExplicitLocaleIgnoreTheDefault)
{
    LocaleScope scope(kGerman);
    EXPECT_EQ(FormatInv(u"%n|%.3f|%e", {1234.5, 0.5, 2.0}), u"1,234.50|0.500|2.00000000000000E+000");
    EXPECT_EQ(FormatLocale(kEnglish, u"%.1n", {9876.54}), u"9,876.5");
    EXPECT_EQ(FormatLocale(QLocale(QLocale::French, QLocale::France), u"%.2f", {1.5}), u"1,50");
}

// Pointers are padded to the full 64 bits, here with ten zeros before ABCDEF.
TEST(Format, PointerHasSixteenDigits)
{
    const void* p = reinterpret_cast<const void*>(quintptr(0xABCDEF));
    EXPECT_EQ(Format(u"%p", {p}), u"0000000000ABCDEF");
}

TEST(Format, MismatchedOrMissingArgumentsRaise)
{
    struct Bad
    {
        const char16_t* Fmt;
        std::initializer_list<TFormatArg> Args;
    };
    const Bad cases[] = {
        {u"%d", {u"text"}}, {u"%d", {1.5}},  {u"%s", {42}},         {u"%f", {u"1.5"}},   {u"%x", {2.0}},
        {u"%u", {u"7"}},    {u"%d %d", {1}}, {u"%s", {}},           {u"%*d", {u"w", 1}}, {u"%y", {1}},
        {u"abc%", {}},      {u"%5", {1}},    {u"%.*f", {1.0, 2.0}}, {u"%p", {1}},
    };
    for (const auto& c : cases) {
        try {
            Format(c.Fmt, c.Args);
            ADD_FAILURE() << "no error for " << QString::fromUtf16(c.Fmt).toStdString();
        } catch (const EConvertError& e) {
            // The format goes in with a single arg() call, which does not search the inserted text
            // again. A second call could replace a marker such as the %5 of a tested format.
            EXPECT_EQ(e.Message(), QStringLiteral("Format '%1' invalid or incompatible with argument")
                                       .arg(QString::fromUtf16(c.Fmt)));
        }
    }
}

// Too many arguments are no error, unlike too few: the 2 and the 3 are passed over.
TEST(Format, ExtraArgumentsAreIgnored)
{
    EXPECT_EQ(Format(u"%d", {1, 2, 3}), u"1");
}

} // namespace
