/*
 * Checks the decoding of METAR texts into name=value responses, and the page made from them, by
 * comparing whole responses with expected lines. Standard reports and the extended ones, whose
 * groups carry parts joined by "&", take different paths through the same parser and are tested
 * apart. Decoded runs a report through a new parser and drops the one value that depends on the
 * clock; Lines builds the text to compare it with. Numbers in a response follow the current
 * locale, so tests that compare formatted numbers set a LocaleScope before they parse. The later
 * tests cover reuse of a parser, random input and visibilities beyond the limits.
 */
#include "livedata/MetarParser.h"
#include "livedata/UMetarPresenter.h"

#include "common/TestSupport.h"

#include <QLocale>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using testsupport::LocaleScope;

// The expected texts are written with this locale's separators, as in 4,000 and 27.78; the German
// one writes 4.000 and 27,78.
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

// The response as "name=value" lines without the local time of decoding,
// which changes from run to run (its presence is checked apart).
QString Decoded(const QString& AMetar, bool* AHasLocalTime = nullptr)
{
    TMetarParser parser;
    parser.Parse(AMetar);
    TNameValueList response = parser.Response();
    // The presence of the local time has to be noted before the name is removed below, or the flag
    // would be false for every report.
    if (AHasLocalTime)
        *AHasLocalTime = response.Contains(u"DateTime.System.Local");
    response.Remove(u"DateTime.System.Local");
    return response.Text();
}

// Ends each line, the last one too, with a line feed, as the response's text does. No lines give
// an empty text. The comparison is of whole texts, so a name that is added, missing or out of
// order fails a case as surely as a wrong value.
QString Lines(std::initializer_list<const char*> ALines)
{
    QString text;
    for (const char* line : ALines)
        text += QString::fromUtf8(line) + u'\n';
    return text;
}

// The report stays a plain literal so that it can be streamed into the failure message as it is;
// the expected text is built once by Lines.
struct TDecodeCase
{
    const char* Metar;
    QString Expected;
};

} // namespace

// Tokens counts the pieces between single blanks, read or not. The KDEN report has eight groups,
// but its two blanks in a row add an empty piece, which gives 9. In the EGLL report the 0500 and
// -SN after TEMPO count towards the 15, yet the visibility stays at 800 metres and the weather at
// +TSRA BR.
TEST(MetarParser, DecodesStandardReports)
{
    LocaleScope scope(English);
    // Worked values: 15 KT times 1.852 is 27.78 km/h, and 8 MPS times 3.6 is 28.8. 10SM is 16093
    // metres at 1609.344 to the mile, and 1 1/2SM is 2414. 9999 is given as 10000 metres, or 6.21
    // miles. A3002 is 30.02 inches, about 1016.6 hPa, rounded to 1,017; Q0998 goes the other way
    // to 29.47 inches.
    const TDecodeCase cases[] = {
        {"METAR KJFK 121651Z 31015G25KT 10SM FEW040 BKN250 22/12 A3002 RMK AO2 SLP166",
         Lines({"Report.Type=METAR",
                "ICAO=KJFK",
                "DateTime.Raw=121651Z",
                "SurfaceWind.Direction=310",
                "SurfaceWind.Direction.Cardinal=NW",
                "SurfaceWind.Speed.KT=15",
                "SurfaceWind.Gust=25",
                "SurfaceWind.Units=KT",
                "SurfaceWind.Speed.KM=27.78",
                "SurfaceVisibility.Meters=16093",
                "SurfaceVisibility.Miles=10.00",
                "SurfaceVisibility.MilesAndFrac=10",
                "SkyCondition.Code.0=FEW",
                "SkyCondition.Cloud.0=Few clouds",
                "SkyCondition.Altitude.FL.0=040",
                "SkyCondition.Altitude.Feet.0=4,000",
                "SkyCondition.Code.1=BKN",
                "SkyCondition.Cloud.1=Broken clouds",
                "SkyCondition.Altitude.FL.1=250",
                "SkyCondition.Altitude.Feet.1=25,000",
                "Temperature.OAT.0=22",
                "Temperature.Dew.0=12",
                "Altimeter.InchesHg=30.02",
                "Altimeter.hPa=1,017",
                "SkyCondition.Count=2",
                "Temperature.Count=1",
                "Tokens=12"})},
        // SPECI, AUTO, variable wind, 4-digit metres, runway visual range,
        // weather with a sign, vertical visibility, minus temperatures, Q, TEMPO.
        {"SPECI EGLL 281120Z AUTO VRB03KT 0800 R27L/1100U +TSRA BR VV002 M01/M03 Q0998 TEMPO 0500 -SN",
         Lines({"Report.Type=SPECIAL REPORT",
                "ICAO=EGLL",
                "DateTime.Raw=281120Z",
                "Report.Mode=Automated",
                "SurfaceWind.Direction=VRB",
                "SurfaceWind.Direction.Cardinal=variable",
                "SurfaceWind.Speed.KT=3",
                "SurfaceWind.Units=KT",
                "SurfaceWind.Speed.KM=5.556",
                "SurfaceVisibility.Meters=800",
                "SurfaceVisibility.Miles=0.50",
                "SurfaceVisibility.MilesAndFrac=0.5",
                "SkyCondition.Code.0=VV",
                "SkyCondition.Cloud.0=Vertical visibility",
                "SkyCondition.Altitude.FL.0=002",
                "SkyCondition.Altitude.Feet.0=200",
                "Temperature.OAT.0=-1",
                "Temperature.Dew.0=-3",
                "Altimeter.InchesHg=29.47",
                "Altimeter.hPa=998",
                "PresentConditions.Token0=+TSRA BR",
                "SkyCondition.Count=1",
                "Temperature.Count=1",
                "Tokens=15"})},
        // COR, metres per second, variable sector, CAVOK, no dew point, NOSIG.
        {"METAR COR LFPG 010930Z 24008MPS 200V280 CAVOK 18/ Q1021 NOSIG",
         Lines({"Report.Type=Correction",
                "ICAO=LFPG",
                "DateTime.Raw=010930Z",
                "SurfaceWind.Direction=240",
                "SurfaceWind.Direction.Cardinal=WSW",
                "SurfaceWind.Speed.KT=8",
                "SurfaceWind.Units=MPS",
                "SurfaceWind.Speed.KM=28.8",
                "SurfaceWind.Variable=200-280",
                "SurfaceVisibility.Meters=10000",
                "SurfaceVisibility.Miles=6.21",
                "SurfaceVisibility.MilesAndFrac=6",
                "SkyCondition.Code.0=CLR",
                "SkyCondition.Cloud.0=Clear",
                "Temperature.OAT.0=18",
                "Altimeter.InchesHg=30.15",
                "Altimeter.hPa=1,021",
                "SkyCondition.Count=1",
                "Temperature.Count=1",
                "Tokens=10"})},
        // Calm wind, whole and fractional statute miles over two tokens,
        // weather in the vicinity, CB, a second altimeter and temperature ignored.
        {"ksfo 121756z 00000KT 1 1/2SM -RA VCFG SCT008 OVC015CB 12/11 A2990 A2995 05/04",
         Lines({"Report.Type=METAR",
                "ICAO=KSFO",
                "DateTime.Raw=121756Z",
                "SurfaceWind.Direction=000",
                "SurfaceWind.Direction.Cardinal=N",
                "SurfaceWind.Speed.KT=CALM",
                "SurfaceWind.Units=KT",
                "SurfaceWind.Speed.KM=0",
                "SurfaceVisibility.Meters=2414",
                "SurfaceVisibility.Miles=1.50",
                "SurfaceVisibility.MilesAndFrac=1.5",
                "SkyCondition.Code.0=SCT",
                "SkyCondition.Cloud.0=Scattered clouds",
                "SkyCondition.Altitude.FL.0=008",
                "SkyCondition.Altitude.Feet.0=800",
                "SkyCondition.Code.1=OVC",
                "SkyCondition.Cloud.1=Overcast (cumulonimbus)",
                "SkyCondition.Altitude.FL.1=015",
                "SkyCondition.Altitude.Feet.1=1,500",
                "Temperature.OAT.0=12",
                "Temperature.Dew.0=11",
                "Altimeter.InchesHg=29.90",
                "Altimeter.hPa=1,013",
                "PresentConditions.Token0=-RA VCFG",
                "SkyCondition.Count=2",
                "Temperature.Count=1",
                "Tokens=13"})},
        // Kilometres per hour, 9999, a layer without height and with TCU, M00.
        {"METAR UUEE 030600Z 36005KMH 9999 BKN///TCU M00/M02 Q1005 BECMG 4000",
         Lines({"Report.Type=METAR",
                "ICAO=UUEE",
                "DateTime.Raw=030600Z",
                "SurfaceWind.Direction=360",
                "SurfaceWind.Direction.Cardinal=N",
                "SurfaceWind.Speed.KT=5",
                "SurfaceWind.Units=KMH",
                "SurfaceWind.Speed.KM=5",
                "SurfaceVisibility.Meters=10000",
                "SurfaceVisibility.Miles=6.21",
                "SurfaceVisibility.MilesAndFrac=6",
                "SkyCondition.Code.0=BKN",
                "SkyCondition.Cloud.0=Broken clouds (towering cumulus)",
                "Temperature.OAT.0=-0",
                "Temperature.Dew.0=-2",
                "Altimeter.InchesHg=29.68",
                "Altimeter.hPa=1,005",
                "SkyCondition.Count=1",
                "Temperature.Count=1",
                "Tokens=10"})},
        // Few clouds with CB, then NSC makes the sky clear with one layer;
        // a gust of three digits; a lone fraction of a mile; two blanks.
        {"KDEN 121653Z 27045G105KT 1/2SM  FEW020CB NSC 05/M05 A2992",
         Lines({"Report.Type=METAR",
                "ICAO=KDEN",
                "DateTime.Raw=121653Z",
                "SurfaceWind.Direction=270",
                "SurfaceWind.Direction.Cardinal=W",
                "SurfaceWind.Speed.KT=45",
                "SurfaceWind.Gust=105",
                "SurfaceWind.Units=KT",
                "SurfaceWind.Speed.KM=83.34",
                "SurfaceVisibility.Meters=805",
                "SurfaceVisibility.Miles=0.50",
                "SurfaceVisibility.MilesAndFrac=0.5",
                "SkyCondition.Code.0=CLR",
                "SkyCondition.Cloud.0=Clear",
                "SkyCondition.Altitude.FL.0=020",
                "SkyCondition.Altitude.Feet.0=2,000",
                "Temperature.OAT.0=5",
                "Temperature.Dew.0=-5",
                "Altimeter.InchesHg=29.92",
                "Altimeter.hPa=1,013",
                "SkyCondition.Count=1",
                "Temperature.Count=1",
                "Tokens=9"})},
    };
    for (const TDecodeCase& c : cases) {
        // Starts as false so that only the decoder's own entry can make the check below succeed.
        bool hasLocalTime = false;
        EXPECT_EQ(Decoded(QString::fromUtf8(c.Metar), &hasLocalTime), c.Expected) << c.Metar;
        // Decoded has taken the local time out of the compared text, so without this check a
        // decoder that stopped writing it would go unnoticed.
        EXPECT_TRUE(hasLocalTime) << c.Metar;
    }
    // Greater-than and less-than miles are not read; SKC and CLR are a clear sky.
    for (const char* metar :
         {"KPHX 121651Z 09004KT P6SM SKC 30/02 A2990", "KXYZ 121651Z 09004KT M1/4SM CLR 30/02 A2990"}) {
        TMetarParser parser;
        parser.Parse(QString::fromLatin1(metar));
        // P6SM and M1/4SM give bounds, not values. The name must be absent altogether, as an empty
        // value would still count as contained.
        EXPECT_FALSE(parser.Response().Contains(u"SurfaceVisibility.Meters")) << metar;
        EXPECT_EQ(parser.Response().Value(u"SkyCondition.Code.0"), u"CLR") << metar;
        // A clear sky takes up layer 0 and is counted as one layer, unlike a report with no sky
        // group at all, which gives 0.
        EXPECT_EQ(parser.Response().Value(u"SkyCondition.Count"), u"1") << metar;
    }
}

// The groups are read in a fixed order, and one that fits no earlier step passes on to the later
// ones. In the third report BR gets as far as the altimeter, which ends the decoding: Tokens is 5
// though the text has seven groups, and 15/10 leaves no temperature. The empty piece between two
// blanks is counted here too, which makes 14 of the KBFI report's 13 groups.
TEST(MetarParser, DecodesExtendedReports)
{
    LocaleScope scope(English);
    // Altitudes are converted at 3.28084 feet to the metre and rounded: 130 gives 426.5 and so
    // 427, 6 gives 20 and 111 gives 364. The two counts and Tokens are expected even from an empty
    // text. A closing CLR gets a code of its own but is not counted: the KBFI report has Code.1,
    // while its count is 1.
    const TDecodeCase cases[] = {
        // Station altitude, gust, a wind aloft, a variable sector, the
        // visibility layer with its raw pieces, a visibility aloft, a runway
        // range, two weather groups, oktas layers, two temperature layers and Q.
        {"KSEA&A130 121650Z 27015G25KT&D980NG 27020KT&A1500 240V300 10KM&B-1500&D3000 3000&B-1500&D8000 R34L "
         "-RA +TSRA 8ST005&ST001 3CI300 15/10&A0 M02/M05 Q1013 A2992",
         Lines({"ICAO=KSEA",
                "AltitudeMeters=130",
                "AltitudeFeet=427",
                "Report.Type=METAR",
                "DateTime.Raw=121650Z",
                "SurfaceWind.Direction=270",
                "SurfaceWind.Direction.Cardinal=W",
                "SurfaceWind.Speed.KT=15",
                "SurfaceWind.Gust=25",
                "SurfaceWind.Units=KT",
                "SurfaceWind.Speed.KM=27.78",
                "SurfaceVisibility.Meters=10000",
                "SurfaceVisibility.Miles=6.21",
                "SurfaceVisibility.MilesAndFrac=6",
                "SurfaceVisibility.Token1=B-1500",
                "SurfaceVisibility.Token2=D3000",
                "PresentConditions.Token0=+TSRA",
                "SkyCondition.Code.0=8ST",
                "SkyCondition.Cloud.0=Overcast (8/8) Stratus",
                "SkyCondition.Altitude.FL.0=005",
                "SkyCondition.Altitude.Feet.0=500",
                "SkyCondition.Code.1=3CI",
                "SkyCondition.Cloud.1=Scattered (3/8) Cirrus",
                "SkyCondition.Altitude.FL.1=300",
                "SkyCondition.Altitude.Feet.1=30,000",
                "Temperature.OAT.0=15",
                "Temperature.Dew.0=10",
                "Temperature.OAT.1=-2",
                "Temperature.Dew.1=-5",
                "Altimeter.InchesHg=29.92",
                "Altimeter.hPa=1,013",
                "SkyCondition.Count=2",
                "Temperature.Count=2",
                "Tokens=15"})},
        // SPECI and AUTO, calm, two blanks among the winds aloft, 3621 m is
        // 2 1/4 miles, RA as a runway range, an unknown cloud type, CLR ends
        // the layers, an altimeter that is neither A nor Q.
        {"KBFI&A6 SPECI AUTO 121650Z 00000KT&D980NG  27020KT&A1500 3621&B-1500&D3000 RA -SN 8XY010 CLR "
         "01/M01&A0 X123",
         Lines({"ICAO=KBFI",
                "AltitudeMeters=6",
                "AltitudeFeet=20",
                "Report.Type=SPECIAL REPORT",
                "Report.Mode=Automated",
                "DateTime.Raw=121650Z",
                "SurfaceWind.Direction=000",
                "SurfaceWind.Direction.Cardinal=N",
                "SurfaceWind.Speed.KT=CALM",
                "SurfaceWind.Units=KT",
                "SurfaceWind.Speed.KM=0",
                "SurfaceVisibility.Meters=3621",
                "SurfaceVisibility.Miles=2.25",
                "SurfaceVisibility.MilesAndFrac=2 1/4",
                "SurfaceVisibility.Token1=B-1500",
                "SurfaceVisibility.Token2=D3000",
                "PresentConditions.Token0=-SN",
                "SkyCondition.Code.0=8XY",
                "SkyCondition.Cloud.0=Overcast (8/8) Unknown cloud type: XY",
                "SkyCondition.Altitude.FL.0=010",
                "SkyCondition.Altitude.Feet.0=1,000",
                "SkyCondition.Code.1=CLR",
                "Temperature.OAT.0=1",
                "Temperature.Dew.0=-1",
                "Altimeter.InchesHg=N/A",
                "Altimeter.hPa=N/A",
                "SkyCondition.Count=1",
                "Temperature.Count=1",
                "Tokens=14"})},
        // BR has no sign: it passes to the altimeter, which gives N/A twice.
        {"KSEA&A130 121650Z 27010KT 20KM&B-1500&D3000 BR 15/10 Q1013",
         Lines({"ICAO=KSEA",
                "AltitudeMeters=130",
                "AltitudeFeet=427",
                "Report.Type=METAR",
                "DateTime.Raw=121650Z",
                "SurfaceWind.Direction=270",
                "SurfaceWind.Direction.Cardinal=W",
                "SurfaceWind.Speed.KT=10",
                "SurfaceWind.Units=KT",
                "SurfaceWind.Speed.KM=18.52",
                "SurfaceVisibility.Meters=20000",
                "SurfaceVisibility.Miles=12.43",
                "SurfaceVisibility.MilesAndFrac=12",
                "SurfaceVisibility.Token1=B-1500",
                "SurfaceVisibility.Token2=D3000",
                "Altimeter.InchesHg=N/A",
                "Altimeter.hPa=N/A",
                "SkyCondition.Count=0",
                "Temperature.Count=0",
                "Tokens=5"})},
        // A text that ends before the altimeter; a visibility that is no number.
        {"EDDF&A111 121650Z 09005MPS&D980NG CAVOK&B-1500&D3000 OVC020",
         Lines({"ICAO=EDDF",
                "AltitudeMeters=111",
                "AltitudeFeet=364",
                "Report.Type=METAR",
                "DateTime.Raw=121650Z",
                "SurfaceWind.Direction=090",
                "SurfaceWind.Direction.Cardinal=E",
                "SurfaceWind.Speed.KT=5",
                "SurfaceWind.Units=MPS",
                "SurfaceWind.Speed.KM=9.26",
                "SurfaceVisibility.Token0=CAVOK",
                "SurfaceVisibility.Token1=B-1500",
                "SurfaceVisibility.Token2=D3000",
                "SkyCondition.Code.0=OVC",
                "SkyCondition.Cloud.0=OVC (Overcast)",
                "SkyCondition.Altitude.FL.0=020",
                "SkyCondition.Altitude.Feet.0=2,000",
                "SkyCondition.Count=1",
                "Temperature.Count=0",
                "Tokens=5"})},
        // One word: the state machine, even without "&".
        {"KSEA", Lines({"ICAO=KSEA", "SkyCondition.Count=0", "Temperature.Count=0", "Tokens=1"})},
        {"", Lines({"SkyCondition.Count=0", "Temperature.Count=0", "Tokens=0"})},
    };
    // The local time is not asked for here, since a text such as "KSEA" has no time group to go
    // with it.
    for (const TDecodeCase& c : cases)
        EXPECT_EQ(Decoded(QString::fromUtf8(c.Metar)), c.Expected) << c.Metar;
}

TEST(MetarParser, ExtendedVisibilityFractions)
{
    LocaleScope scope(English);
    // Traced: 3621 is 2.25 miles, two eighths, so "2 1/4". 1811 is 1.125, so "1 1/8". 3200 is
    // 1.988, whose rest rounds to eight eighths and carries over to "2"; 1600 does the same from
    // 0.994 to "1". 9000 is 5.59 miles and is cut to "5", not rounded to 6.
    struct Case
    {
        const char* Metres;
        const char* Display;
    };
    // eighths: 2 and 6 in quarters, 4 a half, 8 one more mile, 5 miles and
    // more without a fraction.
    const Case cases[] = {{"3621", "2 1/4"}, {"805", "0 1/2"}, {"1207", "0 3/4"}, {"1811", "1 1/8"},
                          {"3200", "2"},     {"1600", "1"},    {"9000", "5"},     {"0", "0"}};
    for (const Case& c : cases) {
        TMetarParser parser;
        // The "&" parts lead to the extended decoder. The report ends with the visibility, so the
        // value must be in the response by the time that group has been read, with no later group
        // to complete it.
        parser.Parse(QStringLiteral("KSEA&A0 121650Z 27010KT %1&B-1500&D3000").arg(QLatin1String(c.Metres)));
        EXPECT_EQ(parser.Response().Value(u"SurfaceVisibility.MilesAndFrac"), QLatin1String(c.Display))
            << c.Metres;
    }
}

// Sixteen names share the circle, each with a sector of 22.5 degrees centred on its direction. N
// therefore runs over the zero point, from just above 348.75 up to 11.25.
TEST(MetarParser, CardinalDirections)
{
    // The pairs 11.25 and 11.26, and 348.75 and 348.76, fix the edges: an edge belongs to the
    // sector below it. 310 lies between 303.75 and 326.25 and gives NW. A small negative angle and
    // a full 360 are both N.
    const std::pair<double, const char*> cases[] = {
        {-5, "N"},  {0, "N"},    {11.25, "N"}, {11.26, "NNE"},  {45, "NE"},    {90, "E"},
        {180, "S"}, {225, "SW"}, {310, "NW"},  {348.75, "NNW"}, {348.76, "N"}, {360, "N"}};
    for (const auto& [degrees, name] : cases)
        EXPECT_EQ(CardinalDirection(degrees), QLatin1String(name)) << degrees;
}

// The station a report names, whatever its code: also those the decoder's
// "ICAO" leaves out.
TEST(MetarParser, StationOfAReport)
{
    // The leading words METAR, SPECI and COR are passed over, blanks or a tab may separate the
    // words, and the code is cut at "&" and put in capitals: "  00aa" gives "00AA" and "KSEA&A130"
    // gives "KSEA". A report type with nothing after it gives an empty station, not "METAR".
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"KJFK 121651Z 31015KT 10SM 22/12 A3002", "KJFK"},
        {u"S43 121653Z 18005KT 10SM SCT035 09/04 A3002", "S43"},
        {u"  00aa 121650Z 34008KT 9999 FEW040 12/07 Q1018", "00AA"},
        {u"METAR COR EGLL 121650Z 27010KT CAVOK 15/10 Q1013", "EGLL"},
        {u"SPECI\tX01 121650Z 27010KT", "X01"},
        {u"KSEA&A130 121650Z 27015G25KT&D980NG 10KM&B-1500&D3000", "KSEA"},
        {u"METAR", ""},
        {u"", ""},
    };
    // The UTF-16 literal is converted for the message so that a failure shows the report as
    // readable text.
    for (const auto& [metar, station] : cases)
        EXPECT_EQ(MetarStation(metar), QLatin1String(station)) << QString::fromUtf16(metar).toStdString();
}

// One parser reads two reports of different kinds. The first leaves an altitude and a cloud layer
// that the second has no groups for, so anything kept from it would show in the response.
TEST(MetarParser, ParseStartsAfresh)
{
    TMetarParser parser;
    parser.Parse(u"KSEA&A130 121650Z 27015G25KT&D980NG 10KM&B-1500&D3000 8ST005&ST001 15/10 Q1013");
    parser.Parse(u"KJFK 121651Z 31015KT 10SM 22/12 A3002");
    EXPECT_FALSE(parser.Response().Contains(u"AltitudeFeet"));
    EXPECT_FALSE(parser.Response().Contains(u"SkyCondition.Code.0"));
    // The count is written even when there are no layers, so it must read 0 here and neither be
    // missing nor keep the 1 of the first report.
    EXPECT_EQ(parser.Response().Value(u"skycondition.count"), u"0") << "keys ignore case";
    EXPECT_EQ(parser.Response().Value(u"ICAO"), u"KJFK");
}

// The two locales give the same response but for the decimal and thousands
// separators (and the date separator of the local time).
TEST(MetarParser, RegionalSettingsOnlyChangeSeparators)
{
    // Both reports yield values with a point and values with a thousands separator. In the second,
    // 1300 metres come to 4,265 feet, where a lower station would have no separator in its
    // altitude.
    const QString reports[] = {
        QStringLiteral("METAR KJFK 121651Z 31015G25KT 10SM FEW040 BKN250 22/12 A3002"),
        QStringLiteral(
            "KSEA&A1300 121650Z 27015G25KT&D980NG 10KM&B-1500&D3000 8ST005&ST001 3CI300 15/10 Q1013"),
    };
    // Each character is looked at once, so "4,000.5" becomes "4.000,5". Replacing all points and
    // then all commas would turn the new commas back and leave a single kind of separator.
    auto swapSeparators = [](QString AText) {
        for (QChar& c : AText)
            c = c == u'.' ? u',' : c == u',' ? u'.' : c;
        return AText;
    };
    // The page without its style sheet, whose selectors hold points.
    auto pageBody = [](const QString& APage) { return APage.mid(APage.indexOf(u"</style>")); };
    for (const QString& report : reports) {
        TMetarParser english, german;
        QString englishPage, germanPage;
        {
            // Parsing and page making both have to run inside the scope, as the numbers become
            // text there. The block ends the English scope before the German one begins.
            LocaleScope scope(English);
            english.Parse(report);
            englishPage = TranslateMetar(report);
        }
        {
            LocaleScope scope(German);
            german.Parse(report);
            germanPage = TranslateMetar(report);
        }
        const TNameValueList& a = english.Response();
        const TNameValueList& b = german.Response();
        // Stops the test when the counts differ, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(a.Count(), b.Count()) << report.toStdString();
        int differing = 0;
        for (int i = 0; i < a.Count(); ++i) {
            EXPECT_EQ(a.NameAt(i), b.NameAt(i));
            // Only the name is compared for this entry. The two parses read the clock at different
            // moments, and the date separator is not a swap of point and comma.
            if (a.NameAt(i) == u"DateTime.System.Local")
                continue;
            EXPECT_EQ(swapSeparators(a.ValueAt(i)), b.ValueAt(i)) << a.NameAt(i).toStdString();
            // Counts the values that really changed between the locales, each comparison adding 0
            // or 1.
            differing += a.ValueAt(i) != b.ValueAt(i);
        }
        // Without this the loop would also pass if the locale had no effect on values free of
        // separators. The first report gives six that differ: 27.78, 10.00, 4,000, 25,000, 30.02
        // and 1,017.
        EXPECT_GT(differing, 3) << report.toStdString();
        EXPECT_NE(pageBody(englishPage), pageBody(germanPage));
        // The swap covers the whole body, the fixed wording included. A point or comma in the
        // page's own text, the same in both locales, would therefore fail this check.
        EXPECT_EQ(swapSeparators(pageBody(englishPage)), pageBody(germanPage)) << report.toStdString();
    }
    LocaleScope scope(German);
    TMetarParser parser;
    parser.Parse(u"KJFK 121651Z 31015KT 10SM 22/12 A3002");
    const QString local = parser.Response().Value(u"DateTime.System.Local");
    // Ten characters of date, one between and eight of time make 19. Index 4 is the separator
    // after a four-digit year, and index 13 the one after the hour.
    EXPECT_EQ(local.size(), 19);
    // The date takes the German point, while the time below keeps its colon.
    EXPECT_EQ(local[4], u'.');
    EXPECT_EQ(local[13], u':');
}

// Texts made of METAR-like pieces in any order never make either decoder
// or the page fail, and always give the counts.
TEST(MetarParser, TokenSoupNeverThrows)
{
    // The pieces mix whole groups with parts of groups, separators alone, characters of more than
    // one byte, a number too large for 32 bits, and texts such as "E99", "NaN" and "inf" that a
    // conversion to floating point may accept once they are joined to others or stand alone.
    const char* pieces[] = {"METAR", "SPECI", "AUTO", "COR", "KSEA", "&",   "&A",
                            "A",     "Q",     "M",    "/",   "//",   "KT",  "MPS",
                            "KMH",   "SM",    "G",    "V",   "VRB",  "R",   "+",
                            "-",     "VC",    "RA",   "BR",  "FEW",  "8ST", "CLR",
                            "CAVOK", "9999",  "0",    "12",  "123",  "1/",  "999999999999",
                            "KM",    "RMK",   "\t",   " ",   "  ",   "é",   "\xe2\x80\x8b",
                            "$",     "0x",    "E99",  "NaN", "inf"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(27);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        // The upper bound is exclusive: a text has 0 to 39 pieces, and the empty text is among
        // those tried.
        const int n = random.bounded(0, 40);
        for (int j = 0; j < n; ++j) {
            text += QString::fromUtf8(pieces[random.bounded(int(std::size(pieces)))]);
            // A blank follows about one piece in three. The others run together, so that "VRB",
            // "12" and "KT" can form a proper wind group, and most joins form groups no report
            // would have.
            if (random.bounded(3) == 0)
                text += u' ';
        }
        TMetarParser parser;
        // The text goes into the message because it exists nowhere else; the first exception ends
        // the test, so the message belongs to the text that caused it.
        ASSERT_NO_THROW(parser.Parse(text)) << text.toStdString();
        EXPECT_TRUE(parser.Response().Contains(u"Tokens")) << text.toStdString();
        // The page is made straight from the response just parsed, so it has to cope with whatever
        // names are missing from it or hold odd values.
        ASSERT_NO_THROW(TMetarPresenter(parser.Response()).Result()) << text.toStdString();
    }
}

// Visibility groups out of any real range: the extended decoder keeps the
// group as text, the standard one leaves the visibility out; a value at the
// limit still reads. (Converting such values to whole miles once showed
// "-2147483648".)
TEST(MetarParser, VisibilitiesOutOfRange)
{
    LocaleScope scope(English);
    struct Case
    {
        const char* Visibility;
        const char* Token0;     // extended: the group kept as text, or null
        const char* MilesAndFrac; // extended: null when the group is kept
    };
    // The limit is 1000000000 metres: divided by 1609.344 that is 621371 whole miles, while one
    // metre more keeps the group as text. 2147483648 is one above the largest signed 32-bit
    // integer, and as kilometres it is far beyond the limit. Values below zero are refused as
    // well.
    const Case extended[] = {{"9E15", "9E15", nullptr},
                             {"1e300", "1e300", nullptr},
                             {"2147483648KM", "2147483648KM", nullptr},
                             {"1000000001", "1000000001", nullptr},
                             {"1000000000", nullptr, "621371"},
                             {"-5", "-5", nullptr}};
    for (const Case& c : extended) {
        TMetarParser parser;
        parser.Parse(QStringLiteral("KSEA&A0 121650Z 27010KT %1&B-1500&D3000 15/10 Q1013")
                         .arg(QLatin1String(c.Visibility)));
        const TNameValueList& r = parser.Response();
        // A null literal makes an empty QLatin1String, and a name that is not in the response
        // reads as empty, so the null entries of the table expect that no value was written.
        EXPECT_EQ(r.Value(u"SurfaceVisibility.Token0"), QLatin1String(c.Token0)) << c.Visibility;
        EXPECT_EQ(r.Value(u"SurfaceVisibility.MilesAndFrac"), QLatin1String(c.MilesAndFrac)) << c.Visibility;
        // The two outcomes exclude each other: metres are present exactly when the group was not
        // kept as text.
        EXPECT_EQ(r.Contains(u"SurfaceVisibility.Meters"), c.Token0 == nullptr) << c.Visibility;
        EXPECT_EQ(r.Value(u"Altimeter.hPa"), u"1,013") << "the groups after it still read";
    }
    // 621371 miles are about 999,999,691 metres, just inside the limit. 2147483647 still fits a
    // signed 32-bit integer but not the limit once converted to metres, and 99999999999 fits
    // neither.
    const std::pair<const char*, const char*> standard[] = {
        {"2147483647SM", nullptr}, {"99999999999SM", nullptr}, {"621371SM", "621371"}};
    for (const auto& [visibility, miles] : standard) {
        TMetarParser parser;
        parser.Parse(QStringLiteral("KJFK 121651Z 31015KT %1 22/12 A3002").arg(QLatin1String(visibility)));
        // For a refused group the miles read as empty, since the standard decoder keeps no text of
        // it.
        EXPECT_EQ(parser.Response().Value(u"SurfaceVisibility.MilesAndFrac"), QLatin1String(miles)) << visibility;
        // The temperature comes after the visibility in the report, so its value shows that a
        // refused group does not end the decoding.
        EXPECT_EQ(parser.Response().Value(u"Temperature.OAT.0"), u"22") << visibility;
    }
}
