// The shared readers and conversions of the importers: gzip-aware reading
// with its limits, the encoding decision, number parsing, designators, names,
// TACAN channels and the CSV cell conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavImportTestSupport.h"
#include "common/AllocationWatch.h"
#include "foundation/UExceptions.h"
#include "navimport/UImportCSV.h"
#include "navimport/UImportReaders.h"

using namespace importtest;

// ReadFileBytes takes a path, a head length (0 reads the whole file) and an optional cap for
// whole-file reads.
TEST(ImportReaders, GzipIsInflatedByItsMagicWhateverTheNameAndHeadsAreLimited)
{
    const QString folder = testsupport::TempFolder();
    QByteArray text;
    // Makes 208890 bytes, enough for the 70000-byte head below to span more than one chunk and
    // still end inside the text.
    for (int i = 0; i < 20000; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    const QString gz = WriteFile(folder, "plain-name.txt", text, true);
    EXPECT_EQ(ReadFileBytes(gz, 0), text);
    EXPECT_EQ(ReadFileBytes(gz, 256), text.left(256));
    EXPECT_EQ(ReadFileBytes(gz, 70000), text.left(70000)); // over one chunk

    // 0x1F without 0x8B is an ordinary byte.
    const QByteArray notGzip("\x1F" "abc", 4);
    // The name says gzip and the content does not: the bytes come back as they are.
    EXPECT_EQ(ReadFileBytes(WriteFile(folder, "x.gz", notGzip), 0), notGzip);

    // A whole-file read stops at its cap instead of filling the memory.
    try {
        ReadFileBytes(gz, 0, 1000);
        FAIL() << "no exception past the cap";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "it is larger than 1000 bytes");
    }
    // The same file is far over the cap of 1000, yet asking for 500 bytes succeeds.
    EXPECT_EQ(ReadFileBytes(gz, 500, 1000).size(), 500); // a head read is no whole-file read

    // A corrupt stream and a missing file raise.
    QByteArray broken = Gzip(text);
    // Half of the stream inflates well before the data runs out, so the failure comes in the
    // middle of the read; it must raise, not return the part read so far.
    broken.truncate(broken.size() / 2);
    EXPECT_THROW(ReadFileBytes(WriteFile(folder, "broken.gz", broken), 0), EInOutError);
    EXPECT_THROW(ReadFileBytes(QDir(folder).filePath("missing"), 0), EInOutError);
}

TEST(ImportReaders, TextIsUtf8OrWindows1252AsAWhole)
{
    // The byte order mark is dropped and does not become a first character.
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBFZ\xC3\xBCrich")), QString::fromUtf8("Zürich"));
    // One byte that is no UTF-8 makes the whole text Windows-1252.
    EXPECT_EQ(DecodeText(QByteArray("Z\xC3\xBCrich \x80")), QString::fromUtf8("ZÃ¼rich €"));
    EXPECT_EQ(DecodeText(QByteArray()), QString());
    EXPECT_EQ(TextLines("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
}

// Runs both parsers over one table. TryParseNumber takes the plain form with a point;
// TryParseNumberText also takes blanks around the number and one decimal comma. Both refuse NaN,
// infinity and what overflows, such as 1e999.
TEST(ImportReaders, NumbersAreInvariantAndFinite)
{
    struct
    {
        const char* Text;
        bool Number, NumberText;
        double Value;
    } cases[] = {
        {"12.5", true, true, 12.5},   {"12,5", false, true, 12.5}, {" 7.25 ", false, true, 7.25},
        {"-3e2", true, true, -300},   {"NaN", false, false, 0},    {"inf", false, false, 0},
        {"1e999", false, false, 0},   {"", false, false, 0},       {"1,5,5", false, false, 0},
    };
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(TryParseNumber(QString::fromLatin1(c.Text), v), c.Number) << c.Text;
        if (c.Number) {
            EXPECT_EQ(v, c.Value) << c.Text;
        }
        // A second variable, so that a value left by the strict parser cannot pass for the result
        // of the tolerant one.
        double w = 0;
        EXPECT_EQ(TryParseNumberText(QString::fromLatin1(c.Text), w), c.NumberText) << c.Text;
        if (c.NumberText) {
            EXPECT_EQ(w, c.Value) << c.Text;
        }
    }
    EXPECT_TRUE(IsValidLatLon(90, -180));
    EXPECT_FALSE(IsValidLatLon(90.0001, 0));
    // The difference is the first angle less the second, brought into the range above -180 up to
    // and including 180: 10 - 350 = -340, and a full turn more is 20. Half a turn comes out as
    // +180 from either side.
    EXPECT_EQ(AngleDiff(10, 350), 20);
    EXPECT_EQ(AngleDiff(180, 0), 180);
    EXPECT_EQ(AngleDiff(0, 180), 180);
    EXPECT_EQ(AngleDiff(-180, 0), 180);
    // 190 + 540 = 730, less two full turns, is 10: arguments need not lie within one turn.
    EXPECT_EQ(AngleDiff(190, -540), 10);
    // A damaged database's longitudes end in constant time, not in an endless loop.
    EXPECT_LE(std::abs(AngleDiff(1e300, 0)), 180);
    EXPECT_LE(std::abs(AngleDiff(0, -1e19)), 180);
    EXPECT_TRUE(std::isnan(AngleDiff(std::numeric_limits<double>::infinity(), 0)));
}

TEST(ImportReaders, WholeTablesStopAtTheirCapsBeforeTheyCostMemory)
{
    const QString folder = testsupport::TempFolder();
    // 8 MB of two-byte lines in some 8 KB of gzip: far more lines than any
    // table has, refused after the first of its megabytes.
    const QString lines = WriteFile(folder, "lines.csv", QByteArray("1\n").repeated(4 << 20), true);
    try {
        ReadLimitedFile(lines, CSVTableLimits);
        FAIL() << "no exception past the line cap";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "it has more than 500000 lines, far more than any real file of its kind");
    }
    // Measures a second, identical read. The bound of 4 MiB is half of the inflated text, so a
    // reader that held the whole text before counting its lines would fail.
    const qint64 peak = testsupport::PeakHeapGrowth([&] { EXPECT_THROW(ReadLimitedFile(lines, CSVTableLimits), EInOutError); });
    if (peak >= 0)
    {
        EXPECT_LT(peak, 4 << 20);
    }
    try {
        // The line cap is set out of reach, so that the byte cap is the one that refuses the file.
        ReadLimitedFile(lines, TTextLimits{1 << 20, 1 << 30});
        FAIL() << "no exception past the byte cap";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "it is larger than 1 MiB, far more than any real file of its kind");
    }
    // CR LF is one line end, and what is within the caps is read whole.
    const QByteArray crlf = QByteArray("a\r\n").repeated(1000);
    // The text has exactly 3000 bytes and 1000 lines: both caps are inclusive. Counting CR and LF
    // apart would find 2000 lines and refuse it.
    EXPECT_EQ(ReadLimitedFile(WriteFile(folder, "crlf.csv", crlf), TTextLimits{3000, 1000}), crlf);
    EXPECT_THROW(CheckTextLimits(crlf + "\n", TTextLimits{3001, 1000}), EInOutError);
    EXPECT_THROW(CheckTextLimits(crlf, TTextLimits{2999, 1000}), EInOutError);
    EXPECT_NO_THROW(CheckTextLimits(crlf, TTextLimits{3000, 1000}));
}

TEST(ImportReaders, FieldsAndNames)
{
    // A run of blanks and tabs parts two fields once, and blanks at the ends make no empty field.
    EXPECT_EQ(SplitFields(u"  3  47.4\t-122.3   SEA "), QStringList({"3", "47.4", "-122.3", "SEA"}));
    // Skips eight fields, the last of them SEA, and returns the rest trimmed with its inner blank
    // kept, as names hold several words.
    EXPECT_EQ(RestAfterFields(u"3 1 2 3 4 5 6 SEA  SEATTLE VORTAC ", 8), "SEATTLE VORTAC");
    EXPECT_EQ(RestAfterFields(u" a b ", 0), "a b");

    struct
    {
        const char* In;
        const char* Pad;
        const char* Strip;
    } designators[] = {{"9L", "09L", "9L"}, {"9", "09", "9"},   {"13R", "13R", "13R"}, {"H1", "H1", "H1"},
                       {"", "", ""},        {"007", "007", "7"}, {"00", "00", "0"},     {" 09l ", "09L", "9L"}};
    // Padding adds a zero to a lone leading digit and leaves 007 and H1 alone. Stripping keeps the
    // last digit, so 00 becomes 0 and not an empty text. Both trim and raise to capitals.
    for (const auto& d : designators) {
        EXPECT_EQ(PadRunwayNumber(QString::fromLatin1(d.In)), QString::fromLatin1(d.Pad)) << d.In;
        EXPECT_EQ(StripLeadingZeros(QString::fromLatin1(d.In)), QString::fromLatin1(d.Strip)) << d.In;
    }

    struct
    {
        const char* Name;
        const char* Stripped;
        const char* Last;
    } names[] = {{"SEATTLE VORTAC", "SEATTLE", "VORTAC"},
                 {"NDB", "NDB", "NDB"},
                 {"OUTER LOCATOR", "OUTER LOCATOR", "LOCATOR"},
                 {"SAN FRANCISCO vor-dme", "SAN FRANCISCO", "VOR-DME"},
                 {"KOKSY VORDME", "KOKSY VORDME", "VORDME"},
                 {"", "", ""}};
    // A kind is cut off where a name remains before it, so NDB alone stays. VORDME without its
    // hyphen and LOCATOR are no kinds to the function. LastWord returns capitals.
    for (const auto& n : names) {
        EXPECT_EQ(StripNavaidKind(QString::fromLatin1(n.Name)), QString::fromLatin1(n.Stripped)) << n.Name;
        EXPECT_EQ(LastWord(QString::fromLatin1(n.Name)), QString::fromLatin1(n.Last)) << n.Name;
    }
}

TEST(ImportReaders, TacanChannelOfVhfFrequencies)
{
    struct
    {
        double MHz;
        const char* Channel;
    } cases[] = {{108.00, "17X"}, {108.05, "17Y"}, {108.10, "18X"}, {112.20, "59X"}, {112.25, "59Y"},
                 {112.30, "70X"}, {117.95, "126Y"}, {107.95, ""},   {118.00, ""},    {113.33, ""},
                 {std::numeric_limits<double>::quiet_NaN(), ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TacanChannel(c.MHz), QString::fromLatin1(c.Channel)) << c.MHz;
}

// The parser is strict: two digits from 01 to 36 and a capital side letter without a blank. 9L and
// 09l are refused here, although PadRunwayNumber would turn both into 09L.
TEST(ImportReaders, RunwayDesignatorsAndBearings)
{
    struct
    {
        const char* Text;
        bool Ok;
        const char* Number;
        const char* Side;
    } designators[] = {{"01", true, "01", ""},   {"36", true, "36", ""},  {"18L", true, "18", "L"},
                       {"27C", true, "27", "C"}, {"0", false, "", ""},    {"360", false, "", ""},
                       {"18 L", false, "", ""},  {"H2", false, "", ""},   {"36W", false, "", ""},
                       {"00", false, "", ""},    {"37", false, "", ""},   {"9L", false, "", ""},
                       {"09l", false, "", ""}};
    for (const auto& d : designators) {
        QString number, side;
        EXPECT_EQ(ParseRunwayDesignator(QString::fromLatin1(d.Text), number, side), d.Ok) << d.Text;
        if (d.Ok) {
            EXPECT_EQ(number, QString::fromLatin1(d.Number));
            EXPECT_EQ(side, QString::fromLatin1(d.Side));
        }
    }
    struct
    {
        double Degrees;
        const char* Text;
    } bearings[] = {{0, "360"},   {360, "360"},  {359.6, "360"}, {5, "005"},     {-5, "355"},
                    {725, "005"}, {-0.4, "360"}, {180.5, "180"}, {181.5, "182"}, {90.4, "090"}};
    // North is written 360, not 000, also when rounding gets there: -0.4 becomes 359.6 and then
    // 360. Halves go to the even number, so 180.5 gives 180 and 181.5 gives 182.
    for (const auto& b : bearings)
        EXPECT_EQ(FormatBearing(b.Degrees), QString::fromLatin1(b.Text)) << b.Degrees;
    // The colon becomes a hyphen, and CR and LF become a blank each, hence the two blanks before
    // B.
    EXPECT_EQ(CleanText(" Gate: A\r\nB "), "Gate- A  B");
}

TEST(ImportReaders, RecordNodesAndMagneticModel)
{
    const INodePtr runway = NewNode(QStringLiteral("RWY"), ntElement);
    EXPECT_TRUE(IsRunwayNode(runway));
    EXPECT_FALSE(IsRunwayNode(NewNode(QStringLiteral("Airport"), ntElement)));
    // Node attributes are read as tolerantly as TryParseNumberText reads: blanks and a decimal
    // comma pass.
    runway->SetAttr(u"Lat", QStringLiteral(" 47,5 "));
    runway->SetAttr(u"Lon", QStringLiteral("8.25"));
    TLatLon pos{};
    ASSERT_TRUE(ReadNodeLatLonText(runway, pos));
    EXPECT_EQ(pos.Latitude, 47.5);
    EXPECT_EQ(pos.Longitude, 8.25);
    // One coordinate that is not a number fails the pair, though the latitude is still good.
    runway->SetAttr(u"Lon", QStringLiteral("east"));
    EXPECT_FALSE(ReadNodeLatLonText(runway, pos));

    EXPECT_TRUE(MagneticModelText().startsWith("the World Magnetic Model (WMM-2025) for "));
    EXPECT_TRUE(MagneticModelText().contains(QDate::currentDate().toString(u"yyyy-MM-dd")));
    // Near Seattle the needle points well east of north.
    EXPECT_GT(MagneticVariationAt(MakeLatLon(47.45, -122.3)), 14);
}
