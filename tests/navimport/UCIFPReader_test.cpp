// The CIFP reader: coordinates, the first pass's places and variations, the
// point lookup's fallbacks, the legs of the second pass, the line sources.
#include <QBuffer>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "NavImportTestSupport.h"
#include "common/AllocationWatch.h"
#include "foundation/CorZip.h"
#include "foundation/UExceptions.h"
#include "navimport/UCIFPReader.h"

using namespace importtest;

namespace {

// One record of AWidth columns with the texts at their first columns.
QString Record(std::initializer_list<std::pair<int, const char*>> AFields, int AWidth = 132)
{
    // Columns count from 1, as in the record layout, while the string counts from 0. A text that
    // reaches past the last column makes the string longer, so the result is cut back to AWidth at
    // the end.
    QString line(AWidth, u' ');
    for (const auto& [column, text] : AFields)
        line.replace(column - 1, qsizetype(strlen(text)), QString::fromLatin1(text));
    return line.left(AWidth);
}

const QString Header = Record({{1, "HDR01FAACIFP18      001P0132"}});

// A line source over fixed lines that counts its runs.
struct TLines
{
    QStringList Lines;
    int Runs = 0;
    // The returned source captures this, so the TLines must stay where it is for as long as the
    // source is used. Each call of the source is one full pass over the lines, which makes Runs
    // the number of passes.
    TCIFPLineSource Source()
    {
        return [this](const TCIFPLineProc& AOnLine) {
            ++Runs;
            for (const QString& line : Lines)
                AOnLine(line);
        };
    }
};

// A procedure record of KSEA with the given further fields.
QString KseaLeg(std::initializer_list<std::pair<int, const char*>> AFields)
{
    std::vector<std::pair<int, const char*>> fields = {
        {1, "SUSAP"}, {7, "KSEA"}, {11, "K1"}, {13, "F"}, {14, "I16L"}, {20, "I"}, {27, "010"}, {39, "0"}};
    // The given fields go behind the defaults and are written in this order, so a field at the
    // same column replaces the default: {13, "D"} turns the approach leg into a departure, {39,
    // "2"} the primary record into a continuation.
    fields.insert(fields.end(), AFields.begin(), AFields.end());
    QString line(132, u' ');
    for (const auto& [column, text] : fields)
        line.replace(column - 1, qsizetype(strlen(text)), QString::fromLatin1(text));
    return line;
}

QString Fixture(const char* AName)
{
    return testsupport::FixturePath(QStringLiteral("navimport/cifp/") + AName);
}

} // namespace

TEST(CIFPReader, CoordinatesAndTenths)
{
    // Latitudes have two degree digits and longitudes three, then two digits of minutes and four
    // of hundredths of a second: W122183456 is 122 degrees, 18 minutes and 34.56 seconds, negative
    // for west. N4726123 lacks the last digit and is refused rather than read as a shorter number.
    struct
    {
        const char* Text;
        bool Ok;
        double Degrees;
    } cases[] = {
        {"N47261234", true, 47 + 26 / 60.0 + 12.34 / 3600},
        {"W122183456", true, -(122 + 18 / 60.0 + 34.56 / 3600)},
        {"S33560000", true, -(33 + 56 / 60.0)},
        {"E015300000", true, 15.5},
        {"N4726123", false, 0},   // 8 characters
        {"W12218345", false, 0},  // too short for three degree digits
        {"X47261234", false, 0},
        {"N47 61234", false, 0},
        {"         ", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at a number, so that the NaN expected after a refusal must have been written by
        // the parser.
        double value = 0;
        EXPECT_EQ(ParseCIFPCoordinate(QString::fromLatin1(c.Text), value), c.Ok) << c.Text;
        if (c.Ok)
            EXPECT_NEAR(value, c.Degrees, 1e-9) << c.Text;
        else
            EXPECT_TRUE(std::isnan(value)) << c.Text;
    }
    EXPECT_DOUBLE_EQ(ParseTenths(u" 0155"), 15.5);
    EXPECT_DOUBLE_EQ(ParseTenths(u"-300"), -30.0);
    EXPECT_TRUE(std::isnan(ParseTenths(u"    ")));
    // The T that marks a true course makes the text no number here. The reading of a leg has to
    // deal with it before it asks for tenths, as the true course in LegFields shows.
    EXPECT_TRUE(std::isnan(ParseTenths(u"090T")));
}

TEST(CIFPReader, FirstPassPlacesVariationsAndFallbacks)
{
    TProcedureList list;
    // The reader is driven by hand, without ReadPasses, so what the first pass collects can be
    // checked before any leg is read. The null keep function leaves no airport out.
    TCIFPReader reader(list, nullptr);
    const QStringList lines = {
        Header,
        Record({{1, "HDR04VOLUME 2412 EFFECTIVE 28 NOV 2024 FAA"}}),
        Record({{1, "SUSAP"}, {7, "KSEA"}, {13, "A"}, {22, "0"}, {33, "N47261234W122183456E0150"}}),
        Record({{1, "SUSAP"}, {7, "KPAE"}, {13, "A"}, {22, "0"}, {33, "N47542000W122164900W0032"}}),
        // A variation that is no number is not stored.
        Record({{1, "SUSAP"}, {7, "KBFI"}, {13, "A"}, {22, "0"}, {33, "N47315400W122180600E    "}}),
        // CIVUD at two airports; the later record is the region's.
        Record({{1, "SUSAP"}, {7, "KBFI"}, {13, "C"}, {14, "CIVUD"}, {20, "K1"}, {22, "0"}, {33, "N47400000W122250000"}}),
        Record({{1, "SUSAP"}, {7, "KSEA"}, {13, "C"}, {14, "CIVUD"}, {20, "K1"}, {22, "0"}, {33, "N47350000W122300000"}}),
        // A continuation record of a waypoint is not its position.
        Record({{1, "SUSAP"}, {7, "KSEA"}, {13, "C"}, {14, "CIVUD"}, {20, "K1"}, {22, "2"}, {33, "N10000000W010000000"}}),
        Record({{1, "SUSAP"}, {7, "KSEA"}, {13, "N"}, {14, "SX"}, {20, "K1"}, {22, "0"}, {33, "N47200000W122200000"}}),
        Record({{1, "SUSAP"}, {7, "KSEA"}, {13, "G"}, {14, "RW16L"}, {22, "0"}, {33, "N47274000W122184000"}}),
        Record({{1, "SUSAP"}, {7, "KSEA"}, {13, "I"}, {14, "ISNQ"}, {22, "0"}, {33, "N47260000W122184000"}}),
        Record({{1, "SUSAEA"}, {7, "ENRT"}, {14, "ALKIA"}, {20, "K1"}, {22, "0"}, {33, "N47300000W122000000"}}),
        Record({{1, "SUSAEA"}, {7, "ENRT"}, {14, "CIVUD"}, {20, "K2"}, {22, "0"}, {33, "N48000000W123000000"}}),
        Record({{1, "SUSAD "}, {14, "SEA"}, {20, "K1"}, {22, "0"}, {33, "N47263500W122182000SEA N47000000W122000000"}}),
        Record({{1, "SUSAD "}, {14, "BFI"}, {20, "K1"}, {22, "0"}, {52, "BFI N47320000W122180000"}}),
        Record({{1, "SUSADB"}, {14, "CV"}, {20, "K1"}, {22, "0"}, {33, "N47400000W122200000"}}),
        // An unreadable position adds no place.
        Record({{1, "SUSADB"}, {14, "XX"}, {20, "K1"}, {22, "0"}, {33, "N4740000xW122200000"}}),
    };
    // The order of the lines is part of the test: KSEA's CIVUD comes after KBFI's and so becomes
    // the place that other airports of region K1 get for that name.
    for (const QString& line : lines)
        reader.FirstPass(line);
    EXPECT_TRUE(reader.IsCIFP());
    EXPECT_EQ(reader.Report().Cycle, "2412");
    EXPECT_EQ(reader.Report().Effective, "28 Nov 2024");
    // The two HDR lines are not counted as records. The other 15 are, including the continuation
    // record and the NDB whose position cannot be read.
    EXPECT_EQ(reader.Report().Records, lines.size() - 2);
    EXPECT_DOUBLE_EQ(reader.Variation("KSEA"), 15.0);
    // East is positive and west negative, in tenths of a degree: E0150 gives 15.0 and W0032 gives
    // -3.2. KBFI's blank number leaves 0.0, the same answer as for no variation.
    EXPECT_DOUBLE_EQ(reader.Variation("KPAE"), -3.2);
    EXPECT_DOUBLE_EQ(reader.Variation("KBFI"), 0.0);

    // Terminal waypoints and NDBs fall back from the airport's own record to the region's and then
    // to the en-route ones, but a runway does not: RW16L of KSEA is not found for KBFI. In the SEA
    // record the VOR's position fills columns 33 to 51 (9 + 10 characters), and the DME's ident
    // and position follow from column 52.
    struct
    {
        const char* Airport;
        const char* Ident;
        const char* Region;
        char Section, Subsection;
        bool Found;
        double Lat;
    } cases[] = {
        {"KBFI", "CIVUD", "K1", 'P', 'C', true, 47 + 40 / 60.0},  // its own airport's
        {"KSEA", "CIVUD ", "K1", 'P', 'C', true, 47 + 35 / 60.0}, // ident trimmed
        {"KPAE", "CIVUD", "K1", 'P', 'C', true, 47 + 35 / 60.0},  // the region's, read last
        {"KPAE", "CIVUD", "K2", 'P', 'C', true, 48.0},            // then the en-route one
        {"KPAE", "ALKIA", "K1", 'P', 'C', true, 47.5},
        {"KSEA", "SX", "K1", 'P', 'N', true, 47 + 20 / 60.0},
        {"KPAE", "SX", "K1", 'P', 'N', true, 47 + 20 / 60.0},
        {"KPAE", "CV", "K1", 'P', 'N', true, 47 + 40 / 60.0}, // an NDB navaid
        {"KSEA", "RW16L", "K1", 'P', 'G', true, 47 + 27 / 60.0 + 40 / 3600.0},
        {"KBFI", "RW16L", "K1", 'P', 'G', false, 0},
        {"KSEA", "ISNQ", "", 'P', 'I', true, 47 + 26 / 60.0},
        {"KBFI", "KSEA", "K1", 'P', 'A', true, 47 + 26 / 60.0 + 12.34 / 3600},
        {"KSEA", "ALKIA", "K1", 'E', 'A', true, 47.5},
        {"KSEA", "ALKIA", "K2", 'E', 'A', false, 0},
        {"KSEA", "SEA", "K1", 'D', ' ', true, 47 + 26 / 60.0 + 35 / 3600.0}, // the VOR, not the DME
        {"KSEA", "BFI", "K1", 'D', ' ', true, 47 + 32 / 60.0},               // DME alone
        {"KSEA", "CV", "K1", 'D', 'B', true, 47 + 40 / 60.0},
        {"KSEA", "XX", "K1", 'D', 'B', false, 0},
        {"KSEA", "CV", "K1", 'D', ' ', false, 0},
        {"KSEA", "   ", "K1", 'E', 'A', false, 0},
        {"KSEA", "ALKIA", "K1", 'H', 'A', false, 0},
    };
    for (const auto& c : cases) {
        TPlace place;
        const bool found = reader.FindPlace(c.Airport, QString::fromLatin1(c.Ident), QString::fromLatin1(c.Region),
                                            QChar(c.Section), QChar(c.Subsection), place);
        EXPECT_EQ(found, c.Found) << c.Airport << " " << c.Ident << " " << c.Section << c.Subsection;
        // A row that expects no place has 0 as its latitude, which says nothing. The position is
        // compared just where a place was both expected and found.
        if (found && c.Found) {
            EXPECT_NEAR(place.Lat, c.Lat, 1e-9) << c.Airport << " " << c.Ident;
        }
    }
}

TEST(CIFPReader, HeaderDecidesWhetherTheLegsAreRead)
{
    const QString leg = KseaLeg({{30, "CIVUD"}, {48, "IF"}});
    struct
    {
        const char* Header;
        bool IsCIFP;
    } cases[] = {
        {"HDR01FAACIFP18      001", true},
        {"hdr01faacifp18      001", true},
        {"HDR01ARINCDATA      001", false},
        {"HDR02FAACIFP18      001", false},
    };
    for (const auto& c : cases) {
        TLines lines{{Record({{1, c.Header}}), leg}};
        TProcedureList list;
        // The old leg is gone in every case, also after a refused header, where the count has to
        // be 0: ReadPasses empties the list it gets. A caller that wants to keep its legs on a
        // refusal must pass a list of its own.
        TProcedureLeg old;
        old.Airport = "KOLD";
        old.Ident = "OLD";
        list.Add(old);
        TCIFPReport report;
        EXPECT_EQ(ReadPasses(lines.Source(), list, nullptr, report), c.IsCIFP) << c.Header;
        // One run means that the first pass saw a wrong header and the second was not started. The
        // header is matched without regard to case, but HDR02 is not accepted for HDR01.
        EXPECT_EQ(lines.Runs, c.IsCIFP ? 2 : 1) << c.Header;
        EXPECT_EQ(list.Count(), c.IsCIFP ? 1 : 0) << c.Header;
    }
}

TEST(CIFPReader, LegFields)
{
    // These records give the legs below their surroundings: a variation of 15.5 degrees west at
    // KSEA, a terminal waypoint RFCEN at 47.5 north and 122 degrees 25 minutes west, and the VOR
    // SEA.
    TLines lines{{Header,
                  Record({{1, "SUSAP"}, {7, "KSEA"}, {13, "A"}, {22, "0"}, {33, "N47261234W122183456W0155"}}),
                  Record({{1, "SUSAP"}, {7, "KSEA"}, {13, "C"}, {14, "RFCEN"}, {20, "K1"}, {22, "0"},
                          {33, "N47300000W122250000"}}),
                  Record({{1, "SUSAD "}, {14, "SEA"}, {20, "K1"}, {22, "0"}, {33, "N47263500W122182000"}})}};
    struct
    {
        const char* Name;
        QString Line;
        bool Added;
        std::function<void(const TProcedureLeg&)> Check;
    } cases[] = {
        {"magnetic course at 15.5 W, distance, altitudes, speed, angle",
         KseaLeg({{21, "ALKIA"}, {30, "RFCEN"}, {35, "K1PC"}, {40, "E  F"}, {44, "L"}, {48, "CF"}, {63, "0900"},
                  {67, "0123"}, {71, "0900"}, {75, "0055"}, {83, "B"}, {85, "05000"}, {90, "FL180"}, {100, "210"},
                  {103, "-300"}}),
         true,
         [](const TProcedureLeg& L) {
             EXPECT_EQ(L.Airport, "KSEA");
             EXPECT_EQ(L.Kind, pkApproach);
             EXPECT_EQ(L.Ident, "I16L");
             EXPECT_EQ(L.RouteType, u'I');
             EXPECT_EQ(L.Transition, "ALKIA");
             EXPECT_EQ(L.Seq, 10);
             EXPECT_EQ(L.PathTerm, "CF");
             EXPECT_EQ(L.Fix, "RFCEN");
             EXPECT_TRUE(L.HasFix);
             EXPECT_DOUBLE_EQ(L.Lat, 47.5);
             EXPECT_EQ(L.Desc, "E  F");
             EXPECT_EQ(L.Turn, u'L');
             EXPECT_DOUBLE_EQ(L.CourseMag, 90.0);
             // West variation is negative and is added to the magnetic course: 90.0 - 15.5 = 74.5.
             EXPECT_DOUBLE_EQ(L.Course, 74.5);
             EXPECT_DOUBLE_EQ(L.Distance, 5.5);
             // The same columns hold a distance or a time. Without a leading T the text 0055 is
             // 5.5 miles, and the minutes stay NaN.
             EXPECT_TRUE(std::isnan(L.Minutes));
             EXPECT_EQ(L.AltDesc, u'B');
             EXPECT_EQ(L.Alt1, "05000");
             EXPECT_EQ(L.Alt2, "FL180");
             EXPECT_EQ(L.Speed, 210);
             // The angle is in hundredths, unlike the courses and distances in tenths: -300 is
             // -3.00 degrees.
             EXPECT_DOUBLE_EQ(L.VertAngle, -3.0);
             EXPECT_DOUBLE_EQ(L.Theta, 90.0);
             EXPECT_DOUBLE_EQ(L.Rho, 12.3);
             EXPECT_TRUE(std::isnan(L.ArcRadius));
             EXPECT_FALSE(L.HasCenter);
         }},
        {"true course and a time", KseaLeg({{13, "D"}, {48, "HM"}, {71, "090T"}, {75, "T010"}}), true,
         [](const TProcedureLeg& L) {
             EXPECT_EQ(L.Kind, pkDeparture);
             // 090T is in whole degrees, not tenths. Both fields get 90, so CourseMag holds the
             // number as written and the variation is not applied to it.
             EXPECT_DOUBLE_EQ(L.CourseMag, 90.0);
             EXPECT_DOUBLE_EQ(L.Course, 90.0);
             // The T is dropped and the rest read as tenths of a minute: T010 is 1.0.
             EXPECT_DOUBLE_EQ(L.Minutes, 1.0);
             EXPECT_TRUE(std::isnan(L.Distance));
             EXPECT_FALSE(L.HasFix);
             EXPECT_TRUE(std::isnan(L.VertAngle));
         }},
        {"a course just below north wraps", KseaLeg({{13, "E"}, {48, "VM"}, {71, "0100"}}), true,
         [](const TProcedureLeg& L) {
             EXPECT_EQ(L.Kind, pkArrival);
             // 10.0 - 15.5 = -5.5, which has to come out as 354.5 in the range of a compass
             // course.
             EXPECT_DOUBLE_EQ(L.Course, 354.5);
         }},
        {"an RF centre on a terminal waypoint",
         KseaLeg({{30, "SEA"}, {35, "K1D "}, {48, "RF"}, {57, "005000"}, {107, "RFCEN"}, {113, "K1PC"}}), true,
         [](const TProcedureLeg& L) {
             EXPECT_TRUE(L.HasFix);
             // The radius is in thousandths of a mile: 005000 is 5.0. The centre has its own
             // ident, region and section from column 107 on and is looked up like any fix.
             EXPECT_DOUBLE_EQ(L.ArcRadius, 5.0);
             EXPECT_TRUE(L.HasCenter);
             EXPECT_DOUBLE_EQ(L.CenterLat, 47.5);
             EXPECT_DOUBLE_EQ(L.CenterLon, -(122 + 25 / 60.0));
         }},
        {"an arc round its recommended navaid",
         KseaLeg({{48, "AF"}, {51, "SEA K1"}, {79, "D "}, {57, "xx    "}}), true,
         [](const TProcedureLeg& L) {
             EXPECT_EQ(L.Navaid, "SEA");
             // An AF leg names no centre fix. Its centre is the recommended navaid, whose ident
             // and region are at column 51 but whose section is at column 79.
             EXPECT_TRUE(L.HasCenter);
             EXPECT_DOUBLE_EQ(L.ArcRadius, 0.0); // not a number
         }},
        {"an unknown fix", KseaLeg({{30, "NOWHR"}, {35, "K1EA"}, {48, "TF"}}), true,
         [](const TProcedureLeg& L) {
             // A leg with an unknown fix is kept, with NaN for its position, so that it cannot be
             // taken for a point at 0, 0.
             EXPECT_FALSE(L.HasFix);
             EXPECT_TRUE(std::isnan(L.Lat));
         }},
        {"a continuation record", KseaLeg({{39, "2"}, {48, "TF"}}), false, nullptr},
        {"119 characters", KseaLeg({{48, "TF"}}).left(119), false, nullptr},
        {"not a procedure subsection", KseaLeg({{13, "G"}}), false, nullptr},
    };
    for (const auto& c : cases) {
        // Works on a copy, so that each case sees the shared records and its own leg, not the legs
        // of the cases before.
        TLines withLeg = lines;
        withLeg.Lines.append(c.Line);
        TProcedureList list;
        TCIFPReport report;
        ASSERT_TRUE(ReadPasses(withLeg.Source(), list, nullptr, report)) << c.Name;
        // Has to stop the test on a wrong count: GetLeg(0) needs a leg, and the rows that add none
        // have no Check to call.
        ASSERT_EQ(list.Count(), c.Added ? 1 : 0) << c.Name;
        if (c.Added) {
            SCOPED_TRACE(c.Name);
            c.Check(list.GetLeg(0));
        }
    }
}

TEST(CIFPReader, KeepTestAndUnresolvedFixes)
{
    TLines lines{{Header}};
    for (int i = 0; i < 60; ++i)
        lines.Lines.append(KseaLeg({{30, "NOWHR"}, {35, "K1EA"}, {48, "TF"}}));
    for (int i = 0; i < 3; ++i)
        lines.Lines.append(KseaLeg({{7, "KXXX"}, {30, "NOWHR"}, {48, "TF"}}));
    QStringList asked;
    TProcedureList list;
    TCIFPReport report;
    ASSERT_TRUE(ReadPasses(
        lines.Source(), list,
        [&](const QString& AAirport) {
            // Asked once for each airport, not once for each of the 63 legs. The answer is
            // remembered, and the left-out count is of airports, so KXXX's three legs make 1.
            asked.append(AAirport);
            return AAirport != "KXXX";
        },
        report));
    EXPECT_EQ(asked, QStringList({"KSEA", "KXXX"}));
    EXPECT_EQ(report.LeftOutAirports, 1);
    EXPECT_EQ(report.Legs, 60);
    EXPECT_EQ(report.Airports, 1);
    EXPECT_EQ(report.Procedures, 1);
    // KXXX's legs name NOWHR too but are left out before their fix is looked up, or the count
    // would be 63.
    EXPECT_EQ(report.Unresolved, 60);
    // The count goes on to 60 while the list of names stops at its limit. The legs all have the
    // same name, so the list has one entry for each leg and does not merge equal ones.
    ASSERT_EQ(report.UnresolvedFixes.size(), MaxUnresolvedNamed);
    EXPECT_EQ(report.UnresolvedFixes[0], "KSEA I16L NOWHR");
}

TEST(CIFPReader, FixtureFileAndZipGiveTheSameLegs)
{
    TProcedureList plain, zipped;
    TCIFPReport plainReport, zippedReport;
    ASSERT_TRUE(ReadCIFP(Fixture("FAACIFP18"), plain, nullptr, plainReport));
    ASSERT_TRUE(ReadCIFP(Fixture("CIFP_241128.zip"), zipped, nullptr, zippedReport));
    QStringList plainLines, zippedLines;
    plain.SaveToStrings(plainLines);
    zipped.SaveToStrings(zippedLines);
    EXPECT_EQ(plainLines, zippedLines);
    EXPECT_EQ(plainReport.Records, zippedReport.Records);

    EXPECT_EQ(plainReport.Cycle, "2412");
    EXPECT_EQ(plainReport.Effective, "28 Nov 2024");
    EXPECT_EQ(plainReport.Airports, 3);
    EXPECT_EQ(plainReport.Legs, 18);
    EXPECT_EQ(plainReport.Procedures, 5);
    EXPECT_EQ(plainReport.Unresolved, 1);
    EXPECT_EQ(plainReport.UnresolvedFixes, QStringList({"KSEA I16L NOWHR"}));
    // KBFI's departure, written after KSEA's records, joins KBFI's legs.
    EXPECT_EQ(plain.Airports(), QStringList({"KBFI", "KPAE", "KSEA"}));
    const std::vector<TProcedureLeg> kbfi = plain.LegsOf("KBFI");
    ASSERT_EQ(kbfi.size(), 8u);
    EXPECT_EQ(kbfi.back().Ident, "SUMMA1");
    // KPAE names CIVUD without defining it: the region's last one (KSEA's).
    const std::vector<TProcedureLeg> kpae = plain.LegsOf("KPAE");
    ASSERT_FALSE(kpae.empty());
    EXPECT_EQ(kpae[0].Fix, "CIVUD");
    EXPECT_DOUBLE_EQ(kpae[0].Lat, 47 + 35 / 60.0);
    // KBFI defines CIVUD itself, so its leg gets that place, 5 minutes of latitude north of the
    // one KPAE gets.
    EXPECT_DOUBLE_EQ(kbfi[1].Lat, 47 + 40 / 60.0);
    // The DME without a VOR is found at its DME position.
    const std::vector<TProcedureLeg> ksea = plain.LegsOf("KSEA");
    EXPECT_EQ(ksea.back().Fix, "BFI");
    EXPECT_DOUBLE_EQ(ksea.back().Lat, 47 + 32 / 60.0);
}

TEST(CIFPReader, ZipWithoutTheEntryAndUnreadableFiles)
{
    const QString folder = testsupport::TempFolder();
    const QString other = folder + "/other.zip";
    {
        IZipPtr zip = NewZip();
        zip->CreateZip(other);
        // The entry holds a valid first line under a wrong name. The refusal therefore rests on
        // the name of the entry, not on its content.
        zip->AddBytes("CIFP/README.txt", Header.toLatin1().constData(), Header.size());
        zip->Close();
    }
    TProcedureList list;
    TCIFPReport report;
    EXPECT_FALSE(ReadCIFP(other, list, nullptr, report));
    EXPECT_EQ(list.Count(), 0);
    // A file that cannot be read raises an exception, while one that is readable but not the CIFP
    // returns false. Callers have to handle both.
    EXPECT_THROW(ReadCIFP(folder + "/missing/FAACIFP18", list, nullptr, report), EInOutError);
    const QString broken = WriteFile(folder, "broken.zip", "PK\x03\x04 not really a zip");
    EXPECT_THROW(ReadCIFP(broken, list, nullptr, report), EInOutError);
}

TEST(CIFPReader, LinesEndAtCRLFOrCRLF)
{
    // Windows-1252 text, every kind of line end, one CR LF pair split by the
    // 64 KiB block boundary.
    QByteArray data = "a\xe9\rb\nc\r\n\r\n";
    // The data so far has 10 bytes, so the line gets 65536 - 10 - 1 = 65525. The CR after it is
    // then the last byte of the first 64 KiB and its LF the first of the next. A reader that
    // forgot the CR between blocks would report an additional empty line.
    const QByteArray longLine(65536 - data.size() - 1, 'x');
    data += longLine + "\r\nlast";
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QStringList lines;
    ReadCIFPLines(buffer, [&](const QString& ALine) { lines.append(ALine); });
    EXPECT_EQ(lines, QStringList({QString::fromUtf8("a\u00e9"), "b", "c", "", QString::fromLatin1(longLine), "last"}));
}

namespace {

// The legs saved as the database saves them and loaded again.
void RoundTrip(const TProcedureList& AList, TProcedureList& ALoaded)
{
    QStringList lines;
    AList.SaveToStrings(lines);
    // Latin-1 keeps one byte for each character, so the sharp s in an airport's name survives as
    // the byte 0xDF.
    QByteArray data = lines.join("\r\n").toLatin1();
    QBuffer buffer(&data);
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    ALoaded.LoadFromStream(&buffer);
}

} // namespace

TEST(CIFPReader, LegsRoundTripThroughTheDatabasesProcedureLines)
{
    // In upper case a sharp s becomes SS, so a comparison by upper case would take this airport
    // for KBSS and mix their legs. It is passed as Latin-1 because KseaLeg counts bytes as
    // columns: in UTF-8 it would take two and write over column 11.
    const QString sharpS = QStringLiteral("KB") + QChar(0xDF);
    const QByteArray sharpSColumns = (sharpS + u' ').toLatin1();
    TLines lines{{Header,
                  // colons in the text columns
                  KseaLeg({{21, "AL:IA"}, {30, "RF:EN"}, {40, "E: F"}, {48, "CF"}, {51, "S:A"}, {85, "05:00"},
                           {90, "FL180"}, {100, "210"}}),
                  // an airport that differs from another only by a colon: one airport
                  KseaLeg({{7, "K:BF"}, {48, "TF"}}), KseaLeg({{7, "KSEA"}, {27, "020"}, {48, "TF"}}),
                  KseaLeg({{7, "K BF"}, {27, "020"}, {48, "TF"}}),
                  // colons in the one-character columns (route type, turn, altitude description)
                  KseaLeg({{14, "I16R"}, {20, ":"}, {44, ":"}, {48, "TF"}, {83, ":"}}),
                  // no airport, then no procedure identifier: left out and counted
                  KseaLeg({{7, "    "}, {48, "TF"}}), KseaLeg({{14, "      "}, {48, "TF"}}),
                  // airports that differ only in a non-ASCII letter's case, their records interleaved
                  KseaLeg({{7, "KBSS"}, {48, "TF"}}), KseaLeg({{7, sharpSColumns.constData()}, {48, "TF"}}),
                  KseaLeg({{7, "KBSS"}, {27, "020"}, {48, "TF"}})}};
    TProcedureList list;
    TCIFPReport report;
    ASSERT_TRUE(ReadPasses(lines.Source(), list, nullptr, report));
    EXPECT_EQ(report.Unnamed, 2);
    // Ten legs go in and the two without a name are dropped. The 8 left are 3 of KSEA, 2 of K BF,
    // 2 of KBSS and 1 of the airport with the sharp s.
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list.LegsOf("K BF").size(), 2u);
    EXPECT_EQ(list.LegsOf("KBSS").size(), 2u);
    EXPECT_EQ(list.LegsOf(sharpS).size(), 1u);

    TProcedureList loaded;
    RoundTrip(list, loaded);
    ASSERT_EQ(loaded.Count(), list.Count());
    EXPECT_EQ(loaded.LegsOf("KBSS").size(), 2u);
    EXPECT_EQ(loaded.LegsOf(sharpS).size(), 1u);
    EXPECT_EQ(loaded.LegsOf("K BF").size(), 2u);
    EXPECT_EQ(loaded.Airports(), list.Airports());
    const TProcedureLeg leg = loaded.LegsOf("KSEA").at(0);
    EXPECT_EQ(leg.Transition, "AL IA");
    EXPECT_EQ(leg.Fix, "RF EN");
    EXPECT_EQ(leg.Desc, "E  F");
    EXPECT_EQ(leg.PathTerm, "CF");
    EXPECT_EQ(leg.Navaid, "S A");
    EXPECT_EQ(leg.Alt1, "05 00");
    EXPECT_EQ(leg.Alt2, "FL180");
    EXPECT_EQ(leg.Speed, 210);
    // KSEA's third leg, after the two of I16L, is the one of I16R with a colon in each
    // one-character column.
    const TProcedureLeg chars = loaded.LegsOf("KSEA").at(2);
    EXPECT_EQ(chars.RouteType, u' ');
    EXPECT_EQ(chars.Turn, u' ');
    EXPECT_EQ(chars.AltDesc, u' ');
    QStringList before, after;
    list.SaveToStrings(before);
    loaded.SaveToStrings(after);
    EXPECT_EQ(after, before);
}

TEST(CIFPReader, AZippedFileIsStreamedNotHeldWhole)
{
    // Some 6 MB of procedure records, plain and zipped.
    QByteArray data = (Header + "\r\n").toLatin1();
    const QByteArray leg = (KseaLeg({{48, "TF"}}) + "\r\n").toLatin1();
    // A line is 132 characters and a line end, 134 bytes, so 6 MiB take about 46,950 records, well
    // above the 40,000 expected below.
    while (data.size() < (6 << 20))
        data += leg;
    const QString folder = testsupport::TempFolder();
    const QString plainFile = WriteFile(folder, "FAACIFP18", data);
    const QString zipFile = folder + "/CIFP.zip";
    {
        IZipPtr zip = NewZip();
        zip->CreateZip(zipFile);
        zip->AddBytes("CIFP/FAACIFP18", data.constData(), data.size());
        zip->Close();
    }
    data.clear();
    // No airport is kept: the legs would cost both reads the same, and what
    // differs is the entry's way into the temporary file.
    const TCIFPKeepFunc none = [](const QString&) { return false; };
    TProcedureList list;
    TCIFPReport report;
    const qint64 plain = testsupport::PeakHeapGrowth([&] { ReadCIFP(plainFile, list, none, report); });
    const qint64 zipped = testsupport::PeakHeapGrowth([&] { ReadCIFP(zipFile, list, none, report); });
    if (plain < 0)
        GTEST_SKIP() << "this build cannot measure the heap";
    EXPECT_GT(report.Records, 40000);
    // The zip may cost 2 MiB more than the plain file. Holding the unpacked 6 MiB in memory at any
    // moment would go past that.
    EXPECT_LT(zipped, plain + (2 << 20)) << plain << " " << zipped;
}
