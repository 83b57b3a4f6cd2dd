// Positions and their texts: the text forms and readers under an English and
// a German regional setting, durations and offsets, value routines.
#include "foundation/MapTypes.h"
#include "foundation/UExceptions.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs each test under one regional setting and puts the previous one back.
class MapTypesText : public ::testing::TestWithParam<QLocale::Language>
{
protected:
    void SetUp() override
    {
        FSaved = QLocale();
        QLocale::setDefault(GetParam() == QLocale::German    ? QLocale(QLocale::German, QLocale::Germany)
                            : GetParam() == QLocale::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                             : QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(FSaved); }

    // A text for people as the user's settings write it: "." becomes the
    // decimal separator.
    static QString People(const char16_t* Text)
    {
        QString s = QString::fromUtf16(Text);
        s.replace(QLatin1Char('.'), QLocale().decimalPoint());
        return s;
    }

private:
    QLocale FSaved;
};

INSTANTIATE_TEST_SUITE_P(Locales, MapTypesText, ::testing::Values(QLocale::English, QLocale::German, QLocale::C),
                         [](const auto& info) {
                             return info.param == QLocale::German    ? std::string("German")
                                    : info.param == QLocale::English ? std::string("English")
                                                                     : std::string("C");
                         });

} // namespace

TEST_P(MapTypesText, DegreesMinutesSeconds)
{
    struct
    {
        double X;
        int Decimals;
        const char16_t* Expected;
    } cases[] = {
        {50.5, -1, u"50°30'"},
        {50, -1, u"50°"},
        {0.5, -1, u"0°30'"},
        {50.0001, 1, u"50°0'0.4\""},
        {50.0001, -1, u"50°0'0.360000000011951\""}, // 15 significant digits
        {-12.25, 0, u"12°15'"},
        {12.3456789, 2, u"12°20'44.44\""},
        // Carries: never 60 seconds or 60 minutes in a text.
        {59.9999999999999, -1, u"60°"},
        {10.99999, 0, u"11°"},
        {10.99999, 2, u"10°59'59.96\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DegreesToDMS(c.X, c.Decimals), People(c.Expected)) << c.X << " " << c.Decimals;

    EXPECT_EQ(LatLonToDMS(MakeLatLon(-33.5, 151.25), 0), u"S33°30' E151°15'");
    EXPECT_EQ(LatLonToDMS(MakeLatLon(0, -0.5), 0), u"N0° W0°30'");
    EXPECT_EQ(WholeDegreesText(-5.7), u"5");
    EXPECT_EQ(WholeDegreesText(179.999), u"179");
}

TEST_P(MapTypesText, PlanFormKeepsItsDecimalPoint)
{
    // The flight-plan export is a file format: the same text under every setting.
    const QString n = LatitudeToPlanDMS(47.43152);
    EXPECT_EQ(n, QString::fromUtf16(u"N47\u00B0 25' 53.47\""));
    EXPECT_EQ(n.mid(3, 1), QString::fromUtf16(u"\u00B0")); // one character: C2 B0 in UTF-8
    EXPECT_EQ(LongitudeToPlanDMS(-122.5), QString::fromUtf16(u"W122\u00B0 30'"));
    EXPECT_EQ(LongitudeToPlanDMS(8), QString::fromUtf16(u"E8\u00B0"));
    // Within 0.01 of a full minute the seconds carry; below 0.01 they are dropped.
    EXPECT_EQ(DegreesToPlanDMS(10 + 59.995 / 3600, 2), QString::fromUtf16(u"10\u00B0 1'"));
    EXPECT_EQ(DegreesToPlanDMS(10 + 0.005 / 3600, 2), QString::fromUtf16(u"10\u00B0"));
}

TEST_P(MapTypesText, CompactDegreesAndMinutes)
{
    EXPECT_EQ(LatLonToDM(MakeLatLon(50.25, -2.5), true), u"5015N00230W");
    EXPECT_EQ(LatLonToDM(MakeLatLon(5, 5), false), u"05N005E");
    EXPECT_EQ(LatLonToDM(MakeLatLon(5, 5), true), u"0500N00500E");
    EXPECT_EQ(LatitudeToDM(5.5, false), u"0530N");
    EXPECT_EQ(LatitudeToDM(50, false), u"50N");
    EXPECT_EQ(LatitudeToDM(-33.95, false), u"3357S");
    EXPECT_EQ(LongitudeToDM(-2.5, false), u"00230W");
    EXPECT_EQ(LongitudeToDM(151.21, false), u"15112E"); // 0.21 degrees: 12.6 minutes, shown as 12
}

TEST_P(MapTypesText, ConfigurationFormRoundTrips)
{
    // Written with a decimal point under every setting, and read back exactly.
    const TLatLon p = MakeLatLon(42.947, -87.897);
    EXPECT_EQ(LatLonToStr(p), u"42.947,-87.897");
    EXPECT_EQ(LatLonToStr(MakeLatLon(50.5, -1.25), -1), u"50.500,-1.250");
    EXPECT_EQ(LatLonToStr(MakeLatLon(50.5, -1.25), 2), u"50.50,-1.25");
    EXPECT_EQ(LatLonToStr(MakeLatLon(50.123456, 8), 5), u"50.12346,8.00000");
    const TLatLon back = StrToLatLon(LatLonToStr(p));
    EXPECT_DOUBLE_EQ(back.Latitude, p.Latitude);
    EXPECT_DOUBLE_EQ(back.Longitude, p.Longitude);
}

TEST_P(MapTypesText, ReadingPositions)
{
    struct
    {
        const char16_t* Text;
        double Lat, Lon;
    } cases[] = {
        {u"N50 30 0, W1 15 0", 50.5, -1.25},
        {u"50.5 8.25", 50.5, 8.25},         // no comma: split at the blank
        {u"50.5\t8.25", 50.5, 8.25},
        {u"  50.500,-1.250  ", 50.5, -1.25}, // the configuration form
        {u"42.947, -87.897", 42.947, -87.897}, // the shipped default
        {u"42,947,-87,897", 42.947, -87.897}, // written earlier with a decimal comma
        {u"S33°30' E151°15'", -33.5, 151.25},
        {u"s33 30, e151 15", -33.5, 151.25},
        {u"50", 0, 0},                        // one piece
        {u"50,8,9", 50, 8},                   // further pieces are ignored
        {u"50,,8", 50, 0},                    // the empty middle piece is the longitude
        {u"50,5, 8,5", 50.5, 8.5},            // decimal commas with fractions of one length
        {u"50,5, 8,25", 50, 5},               // ... otherwise four plain pieces
    };
    for (const auto& c : cases) {
        const TLatLon p = StrToLatLon(c.Text);
        EXPECT_DOUBLE_EQ(p.Latitude, c.Lat) << QString::fromUtf16(c.Text).toStdString();
        EXPECT_DOUBLE_EQ(p.Longitude, c.Lon) << QString::fromUtf16(c.Text).toStdString();
    }

    // An empty or blank text is the silent abort; the Def form turns every
    // failure into its default.
    EXPECT_THROW(StrToLatLon(u""), EAbort);
    EXPECT_THROW(StrToLatLon(u" \t "), EAbort);
    const TLatLon def = StrToLatLonDef(u"   ", MakeLatLon(1, 2));
    EXPECT_EQ(def.Latitude, 1);
    EXPECT_EQ(def.Longitude, 2);
    EXPECT_EQ(StrToLatLonDef(u"10,20", MakeLatLon(1, 2)).Longitude, 20);
}

TEST_P(MapTypesText, ReadingCoordinates)
{
    struct
    {
        const char16_t* Text;
        double Lat, Lon;
    } cases[] = {
        {u"", 0, 0},
        {u"45", 45, 45},
        {u"-100", -100, -100},               // the number path has no lower bound
        {u"S50", -50, 50},                    // a letter first: degrees after it
        {u"N50°30'15.5\"", 50 + 30 / 60.0 + 15.5 / 3600, 50 + 30 / 60.0 + 15.5 / 3600},
        {u"W1 15 0", 1.25, -1.25},
        {u"X10 30", 10.5, 10.5},              // any other letter counts as north or east
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ParseLatitude(c.Text), c.Lat) << QString::fromUtf16(c.Text).toStdString();
        EXPECT_DOUBLE_EQ(ParseLongitude(c.Text), c.Lon) << QString::fromUtf16(c.Text).toStdString();
    }
    // A number in the user's own form reads too.
    EXPECT_DOUBLE_EQ(ParseLatitude(People(u"45.5")), 45.5);
    EXPECT_DOUBLE_EQ(TextToLongitude(People(u"-122.25")), -122.25);

    EXPECT_DOUBLE_EQ(TextToLatitude(u"45.5"), 45.5);
    EXPECT_DOUBLE_EQ(TextToLatitude(u"N45 30"), 45.5);
    EXPECT_DOUBLE_EQ(TextToLongitude(u"-179.5"), -179.5);
    EXPECT_DOUBLE_EQ(TextToLongitude(u"W179 30"), -179.5);

    struct
    {
        const char16_t* Text;
        bool Lat, Lon;
    } valid[] = {
        // A number is judged by its range alone; other texts by their
        // hemisphere letter and the degrees they give.
        {u"45", true, true},        {u"-90", true, true},      {u"90", true, true},      {u"90.0001", false, true},
        {u"-90.5", false, true},    {u"120", false, true},     {u"180", false, true},    {u"180.5", false, false},
        {u"-181", false, false},    {u"-200", false, false},   {u"95", false, true},     {u"250", false, false},
        {u"N50 30", true, false},   {u"s50 30", true, false},  {u" N50 ", true, false},  {u"S95", false, false},
        {u"N90 30", false, false},  {u"E20", false, true},     {u"w179 30", false, true}, {u"W181", false, false},
        {u"E180 30", false, false}, {u"abc", false, false},    {u"", false, false},      {u"N", false, false},
        {u"S0 0", false, false},    {u"N-45", false, false},   {u"X10 30", false, false}, {u"9N", false, false},
    };
    for (const auto& v : valid) {
        EXPECT_EQ(IsValidLatitudeText(v.Text), v.Lat) << QString::fromUtf16(v.Text).toStdString();
        EXPECT_EQ(IsValidLongitudeText(v.Text), v.Lon) << QString::fromUtf16(v.Text).toStdString();
    }
    // Numbers in the user's own form are judged by the same ranges.
    EXPECT_TRUE(IsValidLatitudeText(People(u"-89.5")));
    EXPECT_FALSE(IsValidLatitudeText(People(u"-90.5")));
    EXPECT_TRUE(IsValidLongitudeText(People(u"179.75")));
    EXPECT_FALSE(IsValidLongitudeText(People(u"180.25")));

    EXPECT_EQ(LatLonFromStrings(u"50.5", u"x").Latitude, 50.5);
    EXPECT_EQ(LatLonFromStrings(u"50.5", u"x").Longitude, 181);
    EXPECT_EQ(LatLonFromStrings(u"", u"8").Latitude, -1);
    EXPECT_EQ(LatLonFromStrings(People(u"50.5"), People(u"8.25")).Longitude, 8.25);
}

// What the latitude and longitude checks accept the readers read as typed,
// blanks after the hemisphere letter and decimal commas included; the rest
// the checks refuse. A comma is a decimal separator only where the user's
// settings make it one; elsewhere it separates degrees from minutes as any
// other character does.
TEST_P(MapTypesText, WhatTheCheckAcceptsReadsAsTyped)
{
    const bool comma = QLocale().decimalPoint() == u",";
    constexpr double refused = 999;
    struct
    {
        const char16_t* Text;
        double Lat, Lon;         // the values read; `refused` where the check refuses
        double CommaLat, CommaLon; // the same under a decimal comma
    } cases[] = {
        {u"N 50", 50, refused, 50, refused},
        {u"N  50 30", 50.5, refused, 50.5, refused},
        {u"N\t50", 50, refused, 50, refused},
        {u"S 33 30", -33.5, refused, -33.5, refused},
        {u"W 180", refused, -180, refused, -180},
        {u"e 8 15", refused, 8.25, refused, 8.25},
        {u" N50 ", 50, refused, 50, refused},
        {u"\tW1 15 0", refused, -1.25, refused, -1.25},
        {u"N50.5", 50.5, refused, 50.5, refused},
        {u"N50,5", 50 + 5 / 60.0, refused, 50.5, refused},
        {u"N 50,5", 50 + 5 / 60.0, refused, 50.5, refused},
        {u"E8,25", refused, 8 + 25 / 60.0, refused, 8.25},
        {u"N50,5 30", 50 + 5 / 60.0 + 30 / 3600.0, refused, 50.5, refused},
        {u"N50 30,5", 50 + 30 / 60.0 + 5 / 3600.0, refused, 50 + 30.5 / 60, refused},
        {u"50,5", refused, refused, 50.5, 50.5},
        {u"N 95", refused, refused, refused, refused},
        {u"W 181", refused, refused, refused, refused},
        {u"N 0", refused, refused, refused, refused},
        {u"N ", refused, refused, refused, refused},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        SCOPED_TRACE(text.toStdString());
        const double lat = comma ? c.CommaLat : c.Lat, lon = comma ? c.CommaLon : c.Lon;
        EXPECT_EQ(IsValidLatitudeText(text), lat != refused);
        EXPECT_EQ(IsValidLongitudeText(text), lon != refused);
        if (lat != refused) {
            EXPECT_NEAR(TextToLatitude(text), lat, 1e-12);
            EXPECT_NEAR(ParseLatitude(text), lat, 1e-12);
        }
        if (lon != refused) {
            EXPECT_NEAR(TextToLongitude(text), lon, 1e-12);
            EXPECT_NEAR(ParseLongitude(text), lon, 1e-12);
        }
    }
}

TEST(MapTypes, SplitDMSText)
{
    struct
    {
        const char16_t* Text;
        double D, M, S;
    } cases[] = {
        {u"50 30 15.5", 50, 30, 15.5},
        {u"50°30'15.5\"", 50, 30, 15.5},
        {u"50°30'15.5", 50, 30, 15.5},
        {u"50-30-15.5", 50, 30, 15.5},
        {u"50.5 30", 50.5, 0, 0},   // fractional degrees end the text
        {u"50 30.5 10", 50, 30.5, 0},
        {u"50", 50, 0, 0},
        {u"", 0, 0, 0},
        {u"°30", 0, 30, 0},         // no leading number: 0 degrees
    };
    for (const auto& c : cases) {
        double d = -1, m = -1, s = -1;
        SplitDMSText(c.Text, d, m, s);
        EXPECT_DOUBLE_EQ(d, c.D) << QString::fromUtf16(c.Text).toStdString();
        EXPECT_DOUBLE_EQ(m, c.M) << QString::fromUtf16(c.Text).toStdString();
        EXPECT_DOUBLE_EQ(s, c.S) << QString::fromUtf16(c.Text).toStdString();
    }
}

TEST(MapTypes, ParseCompactLatLon)
{
    struct
    {
        const char16_t* Text;
        bool Ok;
        double Lat, Lon;
    } cases[] = {
        {u"50N8E", true, 50, 8},
        {u"50S8W", true, -50, -8},
        {u"90N180E", true, 90, 180},
        {u"05N005E", true, 5, 5},
        {u"50N8EXYZ", true, 50, 8}, // after the letter anything goes
        {u"47.5N8.5E", true, 47.5, 8.5},  // digits and points
        {u"0.5S.25W", true, -0.5, -0.25},
        {u"90.0N180.0E", true, 90, 180},
        {u"5015N00230W", true, 50.25, -2.5}, // degrees and minutes, as LatLonToDM writes them
        {u"4230N09000W", true, 42.5, -90},
        {u"0530N00830E", true, 5.5, 8.5},
        {u"9000S18000E", true, -90, 180},
        {u"50N00230W", true, 50, -2.5},
        {u"4260N00830E", false, 0, 0}, // 60 minutes
        {u"9030N00830E", false, 0, 0}, // 90.5 degrees
        {u"4230N18030E", false, 0, 0}, // 180.5 degrees
        {u"423N0E", false, 0, 0},     // three digits: 423 degrees
        {u"90.5N0E", false, 0, 0},
        {u"0N180.5E", false, 0, 0},
        {u"4710.5N0E", false, 0, 0},
        {u"-5N8E", false, 0, 0},      // no sign
        {u"5..5N8E", false, 0, 0},
        {u".N8E", false, 0, 0},
        {u"50,5N8E", false, 0, 0},    // no decimal comma either
        {u"91N0E", false, 0, 0},
        {u"0N181E", false, 0, 0},
        {u"50n8e", false, 0, 0},    // upper case only
        {u"N8E", false, 0, 0},      // no degrees
        {u"50N", false, 0, 0},
        {u"50N8", false, 0, 0},
        {u"", false, 0, 0},
        {u"99999999999999999999N0E", false, 0, 0},
    };
    for (const auto& c : cases) {
        TLatLon p;
        EXPECT_EQ(ParseCompactLatLon(c.Text, p), c.Ok) << QString::fromUtf16(c.Text).toStdString();
        if (c.Ok) {
            EXPECT_EQ(p.Latitude, c.Lat) << QString::fromUtf16(c.Text).toStdString();
            EXPECT_EQ(p.Longitude, c.Lon) << QString::fromUtf16(c.Text).toStdString();
        }
    }
}

TEST(MapTypes, DurationsAndOffsets)
{
    struct
    {
        qint64 Seconds;
        const char* Duration;
        const char* Clock;
    } durations[] = {
        {3605, "1h 0m 5s", "01:00"}, {150, "2m 30s", "00:02"}, {60, "1m 0s", "00:01"},
        {0, "0s", "00:00"},          {3600, "1h 0m 0s", "01:00"}, {7322, "2h 2m 2s", "02:02"},
        {90000, "25h 0m 0s", "25:00"}, {-5, "0s", nullptr},
    };
    for (const auto& d : durations) {
        EXPECT_EQ(DurationText(d.Seconds), QLatin1String(d.Duration)) << d.Seconds;
        if (d.Clock) {
            EXPECT_EQ(ClockText(d.Seconds), QLatin1String(d.Clock)) << d.Seconds;
        }
    }

    EXPECT_EQ(MinutesText(125), u"2h 5m");
    EXPECT_EQ(MinutesText(60), u"1h 0m");
    EXPECT_EQ(MinutesText(5.9), u"5m");
    EXPECT_EQ(MinutesText(0), u"0m");

    struct
    {
        double Minutes;
        const char* Text;
    } offsets[] = {
        {330, "+5:30"}, {-300, "-5"}, {0, "0"}, {-30, "-0:30"}, {60.4, "+1"}, {0.4, "0"}, {-570, "-9:30"},
        {345, "+5:45"}, {0.5, "0"}, {1.5, "+0:02"}, // rounded to the nearest minute, ties to even
    };
    for (const auto& o : offsets)
        EXPECT_EQ(UtcOffsetText(o.Minutes), QLatin1String(o.Text)) << o.Minutes;

    EXPECT_EQ(ZeroPad(5, 2), u"05");
    EXPECT_EQ(ZeroPad(123, 2), u"123");
    EXPECT_EQ(ZeroPad(0, 3), u"000");
}

TEST(MapTypes, ValueRoutines)
{
    EXPECT_TRUE(IsZeroLatLon(MakeLatLon(0, 0)));
    EXPECT_TRUE(IsZeroLatLon(MakeLatLon(-0.0, 0)));
    EXPECT_FALSE(IsZeroLatLon(MakeLatLon(0, 1e-300)));

    struct
    {
        TLatLon In, Out;
    } antipodes[] = {
        {{10, 170}, {-10, -10}}, {{10, -170}, {-10, 10}}, {{0, 0}, {0, 180}}, {{-45, 180}, {45, 0}},
    };
    for (const auto& a : antipodes) {
        const TLatLon r = Antipode(a.In);
        EXPECT_DOUBLE_EQ(r.Latitude, a.Out.Latitude);
        EXPECT_DOUBLE_EQ(r.Longitude, a.Out.Longitude);
    }

    TLatLon p = MakeLatLon(50.26, -2.74);
    RoundLatLon(p, MakeLatLon(0.5, 0.5));
    EXPECT_DOUBLE_EQ(p.Latitude, 50.5);
    EXPECT_DOUBLE_EQ(p.Longitude, -2.5);
    p = MakeLatLon(0.25, 0.75); // ties: to even multiples
    RoundLatLon(p, MakeLatLon(0.5, 0.5));
    EXPECT_DOUBLE_EQ(p.Latitude, 0);
    EXPECT_DOUBLE_EQ(p.Longitude, 1);
    p = MakeLatLon(12.3, 45.6);
    RoundLatLon(p, MakeLatLon(0, 10)); // a zero step leaves its coordinate alone
    EXPECT_DOUBLE_EQ(p.Latitude, 12.3);
    EXPECT_DOUBLE_EQ(p.Longitude, 50);

    const TCoordinates c(MakeLatLon(1.5, -2.5));
    EXPECT_EQ(c.ToLatLon().Latitude, 1.5);
    EXPECT_EQ(TCoordinates(3, 4).ToLatLon().Longitude, 4);
}
