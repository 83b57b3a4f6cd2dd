/*
 * Checks that numbers are read and printed with a decimal point whatever locale is active.
 * CheckInvariantForms holds the checks, and three tests run it: as things stand, under a German Qt
 * default locale, and under a German C library locale. The two locales are separate settings, so
 * each needs its own run. CLocaleScope switches the second and restores it.
 */
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"

#include "common/TestSupport.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// Value counts only where Ok is true; the 0 in the refused cases is a filler.
struct FloatCase
{
    const char16_t* Text;
    bool Ok;
    double Value;
};

// Blanks and tabs around a number are accepted, but not inside it. A number too large for a
// double, such as 1e999, is refused and does not become infinity.
const FloatCase kFloats[] = {
    {u"12", true, 12},     {u"-3.5", true, -3.5},  {u"+3.5", true, 3.5},
    {u".5", true, 0.5},    {u"-.5", true, -0.5},   {u"1.", true, 1},
    {u"1E+5", true, 1e5},  {u"1e-3", true, 1e-3},  {u"  7.25\t", true, 7.25},
    {u"0.1", true, 0.1},   {u"-0", true, 0},       {u"179.99999999", true, 179.99999999},
    {u"1,5", false, 0},    {u"1.234,5", false, 0}, {u"", false, 0},
    {u"   ", false, 0},    {u"+", false, 0},       {u"-", false, 0},
    {u"+-5", false, 0},    {u"--5", false, 0},     {u"5-", false, 0},
    {u"1e", false, 0},     {u"e5", false, 0},      {u"abc", false, 0},
    {u"1.5x", false, 0},   {u"1 5", false, 0},     {u"inf", false, 0},
    {u"nan", false, 0},    {u"1e999", false, 0},   {u"0x10", false, 0},
    {u"\u0661", false, 0}, // an Arabic-Indic digit is not a digit of the data formats
};

struct IntCase
{
    const char16_t* Text;
    bool Ok;
    int Value;
};

// Hexadecimal is written with $ or 0x, and a sign goes before the prefix, so -$10 is -16. The
// smallest int is spelled as a subtraction because 2147483648 without its minus does not fit an
// int.
const IntCase kInts[] = {
    {u"0", true, 0},
    {u"42", true, 42},
    {u"-42", true, -42},
    {u"+42", true, 42},
    {u" 17 ", true, 17},
    {u"$1F", true, 31},
    {u"0x1f", true, 31},
    {u"-$10", true, -16},
    {u"2147483647", true, 2147483647},
    {u"-2147483648", true, -2147483647 - 1},
    {u"2147483648", false, 0},
    {u"1.0", false, 0},
    {u"1,000", false, 0},
    {u"$", false, 0},
    {u"0x", false, 0},
    {u"--1", false, 0},
    {u"+-1", false, 0},
    {u"", false, 0},
    {u"12a", false, 0},
};

// Runs the parsing and printing checks once; the tests below run it under
// different locales, and the results must not change.
void CheckInvariantForms()
{
    for (const auto& c : kFloats) {
        // No case in the table has the value -999, so finding it afterwards proves that a failed
        // parse did not write to the variable.
        double v = -999;
        const bool ok = TryStrToFloatInv(QStringView(c.Text), v);
        EXPECT_EQ(ok, c.Ok) << QString::fromUtf16(c.Text).toStdString();
        if (ok && c.Ok) {
            EXPECT_EQ(v, c.Value) << QString::fromUtf16(c.Text).toStdString();
        }
        if (!ok) {
            EXPECT_EQ(v, -999) << "a failed parse leaves the value alone";
        }
    }
    for (const auto& c : kInts) {
        int v = -999;
        const bool ok = TryStrToIntInv(QStringView(c.Text), v);
        EXPECT_EQ(ok, c.Ok) << QString::fromUtf16(c.Text).toStdString();
        if (ok && c.Ok) {
            EXPECT_EQ(v, c.Value) << QString::fromUtf16(c.Text).toStdString();
        }
    }
    // The smallest qint64 has no positive counterpart, so a parser that reads the digits into a
    // qint64 and negates them afterwards would refuse it. The same digits without the minus are
    // one too many.
    qint64 big = 0;
    EXPECT_TRUE(TryStrToInt64Inv(u"-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<qint64>::min());
    EXPECT_FALSE(TryStrToInt64Inv(u"9223372036854775808", big));

    EXPECT_EQ(FloatToStrInv(1234.5), u"1234.5");
    EXPECT_EQ(FloatToStrInv(0.1), u"0.1");
    EXPECT_EQ(FloatToStrInv(-2.5e-7), u"-2.5E-7");
    EXPECT_EQ(FloatToStrInv(1e15), u"1E15");
    EXPECT_EQ(FloatToStrInv(123456789012345.0), u"123456789012345");
    // FloatToStrInv stops at 15 significant digits, so this text does not read back as the same
    // double; the loop below uses FloatToStrShortest for that.
    EXPECT_EQ(FloatToStrInv(1.0 / 3.0), u"0.333333333333333");
    EXPECT_EQ(FloatToStrFixedInv(3.14159, 3), u"3.142");
    EXPECT_EQ(FloatToStrFixedInv(-0.0004, 3), u"0.000");
    EXPECT_EQ(FloatToStrFixedInv(2.0, 0), u"2");
    EXPECT_EQ(FloatToStrShortest(0.1), u"0.1");
    EXPECT_EQ(FloatToStrShortest(-52.123456789), u"-52.123456789");
    EXPECT_EQ(FormatInv(u"%.2n", {1234567.126}), u"1,234,567.13");

    // The shortest text reads back as the very same double.
    for (double v : {0.1, 1.0 / 3.0, -179.999999999, 6378137.0, 5e-324, 1.7976931348623157e308}) {
        // The values include the smallest and the largest positive double, where a digit too few
        // would change the result or overflow.
        double back = 0;
        ASSERT_TRUE(TryStrToFloatInv(FloatToStrShortest(v), back)) << FloatToStrShortest(v).toStdString();
        EXPECT_EQ(back, v);
    }
    EXPECT_THROW(StrToFloatInv(u"1,5"), EConvertError);
    EXPECT_THROW(StrToIntInv(u"x"), EConvertError);
    // That the call raises is checked above; this block looks only at the message, which must
    // quote the refused text.
    try {
        StrToFloatInv(u"1,5");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'1,5' is not a valid floating point value");
    }
}

// Switches the C library's locale to a German one, and back afterwards. When
// the machine has none installed, one is compiled from the system's locale
// sources with localedef into a temporary folder and found through LOCPATH.
class CLocaleScope
{
public:
    CLocaleScope()
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        // Copied into a string, because a later setlocale call may overwrite the text that the
        // returned pointer refers to.
        FOld = current ? current : "C";
        if (TryNames())
            return;
        const QString folder = testsupport::TempFolder();
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), folder + QStringLiteral("/de_DE.UTF-8")});
        // A missing localedef, a run of more than two minutes and a nonzero exit code all end
        // here. FName then stays empty, which is how the test learns that there is no German
        // locale.
        if (!localedef.waitForFinished(120000) || localedef.exitStatus() != QProcess::NormalExit ||
            localedef.exitCode() != 0)
            return;
        // Must be set before the names are tried again, since setlocale looks in LOCPATH at the
        // time of the call.
        qputenv("LOCPATH", QFile::encodeName(folder));
        FSetPath = true;
        TryNames();
    }
    ~CLocaleScope()
    {
        std::setlocale(LC_ALL, FOld.c_str());
        if (FSetPath)
            qunsetenv("LOCPATH");
    }
    const std::string& Name() const { return FName; }

private:
    // A successful setlocale both finds the locale and switches to it, so the loop stops at the
    // first name that works. A failed call leaves the current locale as it was.
    bool TryNames()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE@euro", "de_DE"}) {
            if (std::setlocale(LC_ALL, name)) {
                FName = name;
                return true;
            }
        }
        return false;
    }

    std::string FOld;
    std::string FName;
    bool FSetPath = false;
};

TEST(InvariantNumbers, ParseAndPrintWithAPoint)
{
    CheckInvariantForms();
}

TEST(InvariantNumbers, UnchangedUnderGermanDefaultLocale)
{
    // Holds the default from before the switch. The checks record failures without leaving the
    // test, so the line that restores it is still reached.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CheckInvariantForms();
    QLocale::setDefault(old);
}

TEST(InvariantNumbers, UnchangedUnderGermanCLibraryLocale)
{
    CLocaleScope scope;
    if (scope.Name().empty())
        GTEST_SKIP()
            << "no German C library locale is installed (locale -a), and localedef could not make one";
    // Prove that the switch took: the C library now writes a decimal comma.
    char buf[32];
    // snprintf follows the C library's locale. Without this proof the checks could pass with the
    // point still in force and show nothing.
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5") << "locale " << scope.Name();
    CheckInvariantForms();
}

} // namespace
