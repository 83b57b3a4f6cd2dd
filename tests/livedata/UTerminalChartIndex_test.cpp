/*
 * Checks the chart cycle arithmetic, the kinds and runways of charts, the filter on PDF names and
 * the reading of the FAA's chart index. The free functions are run through small tables of input
 * and expected result. The index tests load XML, either from the fixture file or built in memory,
 * and then ask for airports by ident. They mostly compare lists of PDF names, so one comparison
 * covers which records were kept and in what order. Several tests load one index object again and
 * expect nothing of the earlier text to remain.
 */
#include "livedata/UTerminalChartIndex.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Seconds and milliseconds are zero. EXPECT is used because ASSERT cannot stand in a function that
// returns a value; a date that cannot be encoded therefore marks the test as failed and goes on
// with 0.
TDateTime Utc(int AYear, int AMonth, int ADay, int AHour, int AMinute)
{
    TDateTime value = 0;
    EXPECT_TRUE(TryEncodeDateTime(AYear, AMonth, ADay, AHour, AMinute, 0, 0, value));
    return value;
}

QString FixtureIndex()
{
    QFile file(testsupport::FixturePath(QStringLiteral("livedata/charts/d-tpp_Metafile.xml")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// Keeps the order of the array, so that comparing the result also checks the sorting.
QStringList PdfNames(const TTerminalChartArray& ACharts)
{
    QStringList names;
    for (const TTerminalChart& chart : ACharts)
        names << chart.PdfName;
    return names;
}

} // namespace

TEST(ChartCycle, NamesAndFirstDays)
{
    struct TCase
    {
        TDateTime Time;
        const char* Cycle;
        TDateTime FirstDay;
    };
    // A cycle takes effect at 09:01 on its first day: on 22 January 2026 the minute 09:00 still
    // belongs to 2513, which began 28 days before on 25 December. The name is the year of the
    // first day and the cycle's place in that year. So 1 January 2024 is in 2313, begun on 28
    // December 2023, and 2026 reaches a thirteenth cycle on 24 December (22 January plus 12 times
    // 28 days).
    const TCase cases[] = {
        {Utc(2026, 1, 22, 9, 0), "2513", Utc(2025, 12, 25, 0, 0)},
        {Utc(2026, 1, 22, 9, 1), "2601", Utc(2026, 1, 22, 0, 0)},
        {Utc(2026, 2, 19, 9, 0), "2601", Utc(2026, 1, 22, 0, 0)},
        {Utc(2026, 2, 19, 9, 1), "2602", Utc(2026, 2, 19, 0, 0)},
        {Utc(2026, 12, 31, 12, 0), "2613", Utc(2026, 12, 24, 0, 0)},
        {Utc(2024, 1, 1, 0, 0), "2313", Utc(2023, 12, 28, 0, 0)},
        {Utc(2027, 1, 21, 9, 1), "2701", Utc(2027, 1, 21, 0, 0)},
    };
    for (const TCase& c : cases) {
        TDateTime first = 0;
        TDateTime next = 0;
        EXPECT_EQ(ChartCycle(c.Time, first, next), QString::fromLatin1(c.Cycle)) << c.Cycle;
        // The first day comes back as midnight, although the change itself is at 09:01.
        EXPECT_DOUBLE_EQ(first, c.FirstDay) << c.Cycle;
        // A TDateTime counts days, so adding 28 gives the first day of the following cycle.
        EXPECT_DOUBLE_EQ(next, c.FirstDay + 28) << c.Cycle;
    }
}

TEST(ChartKinds, OrderNamesAndCountries)
{
    EXPECT_EQ(ChartKindOrder(QStringLiteral("apd")), 0);
    EXPECT_EQ(ChartKindOrder(QStringLiteral("STR")), 3);
    // A code that is not known gets 5, which sorts it behind the known kinds.
    EXPECT_EQ(ChartKindOrder(QStringLiteral("XYZ")), 5);
    EXPECT_EQ(ChartKindName({QStringLiteral("odp"), {}, {}}), QStringLiteral("Obstacle departure"));
    // An unknown code serves as its own name and keeps its spelling; it is not put in upper case.
    EXPECT_EQ(ChartKindName({QStringLiteral("xYz"), {}, {}}), QStringLiteral("xYz"));
    // Blanks and case do not matter, and territories with a code of their own count as the US too.
    EXPECT_TRUE(IsUSCountryCode(QStringLiteral(" pr ")));
    EXPECT_TRUE(IsUSCountryCode(QStringLiteral("UM")));
    EXPECT_FALSE(IsUSCountryCode(QStringLiteral("CA")));
    EXPECT_FALSE(IsUSCountryCode(QString()));
}

TEST(ChartMatchesRunway, RunwayTable)
{
    const TTerminalChart ils{QStringLiteral("IAP"), QStringLiteral("ILS OR LOC RWY 09L"), QStringLiteral("a.pdf")};
    const TTerminalChart rnav{QStringLiteral("iap"), QStringLiteral("RNAV (GPS) RWY 27"), QStringLiteral("b.pdf")};
    // Names two runways, so the search may not stop at the first RWY in the name.
    const TTerminalChart both{QStringLiteral("IAP"), QStringLiteral("VOR RWY 1 OR RWY 19"), QStringLiteral("c.pdf")};
    // Names runway 27 like the RNAV chart above but is a departure; it shows that the kind is
    // tested besides the name.
    const TTerminalChart dp{QStringLiteral("DP"), QStringLiteral("DEPARTURE RWY 27"), QStringLiteral("d.pdf")};
    struct TCase
    {
        const TTerminalChart* Chart;
        const char* Runway;
        bool Match;
    };
    // Leading zeros are dropped on both sides: " 009l " becomes 9L and meets 09L. The rest has to
    // agree as a whole, so 2 does not find 27 and 10 does not find 1. The side letter counts in
    // both directions: 9 does not find 09L, and 27L does not find 27.
    const TCase cases[] = {
        {&ils, "9L", true},   {&ils, "09L", true},   {&ils, " 009l ", true}, {&ils, "9", false},
        {&ils, "9R", false},  {&ils, "", false},     {&rnav, "27", true},    {&rnav, "2", false},
        {&rnav, "27L", false}, {&both, "19", true},  {&both, "01", true},    {&both, "1", true},
        {&both, "10", false}, {&dp, "27", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ChartMatchesRunway(*c.Chart, QString::fromLatin1(c.Runway)), c.Match)
            << c.Chart->Name.toStdString() << " / " << c.Runway;
}

TEST(ChartPdfNames, OnlyPlainFileNames)
{
    // Upper case, underscores, inner dots and a leading hyphen are allowed.
    for (const char* good : {"00375AD.PDF", "sw2to.pdf", "a_b-c.d.pdf", "-x.pdf"})
        EXPECT_TRUE(IsSafeChartPdfName(QString::fromLatin1(good))) << good;
    for (const char* bad : {"../x.pdf", "x.desktop", ".pdf", ".x.pdf", "a/b.pdf", "a\\b.pdf", "a b.pdf", "x.pdf.exe",
                            "%2e%2e.pdf", "pdf"})
        EXPECT_FALSE(IsSafeChartPdfName(QString::fromLatin1(bad))) << bad;
    // 250 letters and the ending make 254 characters, which is too long even though each character
    // is allowed.
    EXPECT_FALSE(IsSafeChartPdfName(QString(250, u'a') + QStringLiteral(".pdf")));
}

TEST(TerminalChartIndex, LoadsTheFixture)
{
    TTerminalChartIndex index;
    ASSERT_TRUE(index.Load(FixtureIndex()));
    EXPECT_EQ(index.Cycle(), QStringLiteral("2602"));
    EXPECT_EQ(index.ValidFrom(), QStringLiteral("0901Z  02/19/26"));
    EXPECT_EQ(index.ValidTo(), QStringLiteral("0901Z  03/19/26"));
    // SFO, OAK and HAF; GON has only deleted records, EMT no content.
    EXPECT_EQ(index.AirportCount(), 3);
    // Records refused for their PDF name are counted, not just dropped.
    EXPECT_EQ(index.UnsafeRecords(), 3);

    const TTerminalChartArray sfo = index.ChartsOf(QStringLiteral(" ksfo "));
    // Diagram, approaches, departures, arrivals, minimums; deleted records
    // and names that are no plain file names are left out.
    EXPECT_EQ(PdfNames(sfo), (QStringList{"00375AD.PDF", "00375IL28L.PDF", "00375R28R.PDF", "00375SFO6.PDF",
                                          "00375BDEGA.PDF", "sw2to.pdf"}));
    // The FAA ident leads to the same charts as the ICAO ident with blanks and in lower case
    // above.
    EXPECT_EQ(PdfNames(index.ChartsOf(QStringLiteral("SFO"))), PdfNames(sfo));
    // Position 3 is the departure 00375SFO6.PDF, behind the diagram and two approaches. Its loaded
    // name still holds the entities as text and must not be decoded further.
    EXPECT_EQ(sfo[3].Name, QStringLiteral("SAN FRANCISCO &lt;SIX&gt; (RNAV)"));

    // A record without its closing tag runs to the airport's end.
    EXPECT_EQ(PdfNames(index.ChartsOf(QStringLiteral("KOAK"))), (QStringList{"00376IL30.PDF", "00376IL12.PDF"}));
    EXPECT_TRUE(index.ChartsOf(QStringLiteral("KGON")).isEmpty());
    EXPECT_TRUE(index.ChartsOf(QStringLiteral("EMT")).isEmpty());
    // An airport without closing tag runs to the end; without ICAO ident it
    // stands under its FAA ident only.
    EXPECT_EQ(PdfNames(index.ChartsOf(QStringLiteral("haf"))), QStringList{"00378R12.PDF"});
    EXPECT_TRUE(index.ChartsOf(QString()).isEmpty());
}

TEST(TerminalChartIndex, RootsAttributesAndIdents)
{
    TTerminalChartIndex index;
    // A root element of another name makes Load fail, even if it has a cycle attribute.
    EXPECT_FALSE(index.Load(QStringLiteral("<other cycle=\"2601\"/>")));
    EXPECT_EQ(index.AirportCount(), 0);
    // The root alone is enough for Load to succeed; attributes that cannot be read are left empty.
    // Here cycle has blanks around its equals sign and from_edate has no quotes, so both are
    // empty, while to_edate shows that single quotes work and that entities are decoded.
    ASSERT_TRUE(index.Load(QStringLiteral("<digital_tpp cycle = \"2601\" from_edate=2601 to_edate='x&amp;y'>")));
    EXPECT_EQ(index.Cycle(), QString());
    EXPECT_EQ(index.ValidFrom(), QString());
    EXPECT_EQ(index.ValidTo(), QStringLiteral("x&y"));
    EXPECT_EQ(index.AirportCount(), 0);

    // The first airport's two idents differ only in case, so they are one key and its chart must
    // not be listed twice. The second has an empty FAA ident and is found under its ICAO ident
    // alone. The blanks around 1.pdf are to be trimmed.
    const QString sameIdents = QStringLiteral(
        "<digital_tpp cycle=\"2601\"><airport_name apt_ident=\"kxyz\" icao_ident=\"KXYZ\"><record>"
        "<chart_code>APD</chart_code><chart_name>AIRPORT DIAGRAM</chart_name><pdf_name> 1.pdf </pdf_name>"
        "</record></airport_name><airport_name apt_ident=\"\" icao_ident=\"KABC\"><record><chart_code>IAP"
        "</chart_code><pdf_name>2.pdf</pdf_name></record></airport_name></digital_tpp>");
    ASSERT_TRUE(index.Load(sameIdents));
    EXPECT_EQ(index.AirportCount(), 2);
    EXPECT_EQ(PdfNames(index.ChartsOf(QStringLiteral("KXYZ"))), QStringList{"1.pdf"});
    EXPECT_EQ(PdfNames(index.ChartsOf(QStringLiteral("kabc"))), QStringList{"2.pdf"});
}

// A record that lacks one of its four elements reads it as empty and never
// takes it from the record after it (whose user action "D" would drop it).
TEST(TerminalChartIndex, ARecordLackingAnElementTakesNoneFromTheNextRecord)
{
    const struct
    {
        // The element left out of the first record; the other three are written.
        const char* Lacking;
        const char* Charts; // code|name|pdf of each chart of the airport
    } cases[] = {
        {"chart_code", "IAP|SECOND|2.pdf ; |FIRST|1.pdf"},
        {"chart_name", "IAP||1.pdf"},
        {"pdf_name", ""},
        {"useraction", "IAP|FIRST|1.pdf"},
    };
    for (const auto& c : cases)
    {
        // With chart_code missing, both charts are listed and the one without a code sorts last.
        // With pdf_name missing, the first record yields no chart and the second is marked as
        // deleted, so the list is empty.
        const QString lacking = QString::fromLatin1(c.Lacking);
        QString first;
        for (const char* element : {"chart_code", "chart_name", "pdf_name", "useraction"})
        {
            const QString name = QString::fromLatin1(element);
            const QString value = name == u"chart_code" ? QStringLiteral("IAP")
                                  : name == u"chart_name" ? QStringLiteral("FIRST")
                                  : name == u"pdf_name"   ? QStringLiteral("1.pdf")
                                                          : QString();
            if (name != lacking)
                first += u'<' + name + u'>' + value + QStringLiteral("</") + name + u'>';
        }
        // The second record is taken only when the first lacks its code
        // (a chart of class 5 then, after the approach).
        const QString second = lacking == u"chart_code"
                                   ? QStringLiteral("<chart_code>IAP</chart_code><chart_name>SECOND</chart_name>"
                                                    "<useraction></useraction><pdf_name>2.pdf</pdf_name>")
                                   : QStringLiteral("<chart_code>DP</chart_code><chart_name>SECOND</chart_name>"
                                                    "<useraction>D</useraction><pdf_name>2.pdf</pdf_name>");
        TTerminalChartIndex index;
        ASSERT_TRUE(index.Load(QStringLiteral("<digital_tpp cycle=\"2601\"><airport_name apt_ident=\"XYZ\">"
                                              "<record>") +
                               first + QStringLiteral("</record><record>") + second +
                               QStringLiteral("</record></airport_name></digital_tpp>")));
        // Joined with their codes and names, the charts show a value borrowed from the neighbour,
        // which the PDF names alone would hide.
        QStringList charts;
        for (const TTerminalChart& chart : index.ChartsOf(QStringLiteral("XYZ")))
            charts << chart.Code + u'|' + chart.Name + u'|' + chart.PdfName;
        EXPECT_EQ(charts.join(QStringLiteral(" ; ")), QString::fromLatin1(c.Charts)) << c.Lacking;
    }
}

// An index of 250,000 records that each hold only their PDF's name (some 11
// million characters): each record is read within its own text, in one pass
// over the index. A search for each missing element that ran on to the
// index's end would scan some 4e12 characters here, far past the suite's
// time-out; the reading's speed itself is bench-chart-index's.
TEST(TerminalChartIndex, RecordsLackingElementsAreReadInOnePass)
{
    constexpr int Airports = 2500;
    constexpr int RecordsPerAirport = 100;
    QString xml = QStringLiteral("<digital_tpp cycle=\"2602\">");
    // Room for 16 Mi characters up front saves regrowing the text. One record takes 45 characters,
    // so 250,000 of them make 11.25 million.
    xml.reserve(16 * 1024 * 1024);
    QString records;
    for (int r = 0; r < RecordsPerAirport; ++r)
        records += QStringLiteral("<record><pdf_name>%1.PDF</pdf_name></record>").arg(r, 3, 10, QLatin1Char('0'));
    for (int a = 0; a < Airports; ++a)
        xml += QStringLiteral("<airport_name apt_ident=\"A%1\">").arg(a, 4, 10, QLatin1Char('0')) + records +
               QStringLiteral("</airport_name>");
    xml += QStringLiteral("</digital_tpp>");
    TTerminalChartIndex index;
    ASSERT_TRUE(index.Load(xml));
    EXPECT_EQ(index.AirportCount(), Airports);
    // Asking for the last airport shows that the reading got to the end of the text.
    const TTerminalChartArray last = index.ChartsOf(QStringLiteral("A2499"));
    // Must stop the test on failure, because first() and last() need a list that is not empty.
    ASSERT_EQ(last.size(), RecordsPerAirport);
    // No kind: after every kind the index knows, in the index's order.
    EXPECT_EQ(last.first().PdfName, QStringLiteral("000.PDF"));
    EXPECT_EQ(last.last().PdfName, QStringLiteral("099.PDF"));
    EXPECT_TRUE(last.last().Code.isEmpty() && last.last().Name.isEmpty());
}
