// The plan editor's pure pieces (filing route, progress alarm and values,
// waypoint times), the text tour reader and the tour file.
#include "dialogs/FFlightPlanList.h"
#include "dialogs/FFlightPlanNew.h"
#include "dialogs/UVPATourParser.h"

#include "common/TestSupport.h"
#include "foundation/CorXML.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

class TLocaleScope
{
public:
    // The old default is copied in the initialiser, before setDefault replaces it; after that call
    // QLocale() would already give the new one.
    explicit TLocaleScope(const QLocale& ALocale) : FSaved(QLocale()) { QLocale::setDefault(ALocale); }
    // Runs on the early return of a failed ASSERT too, so the locale does not leak into the next
    // test.
    ~TLocaleScope() { QLocale::setDefault(FSaved); }

private:
    QLocale FSaved;
};

// "KAAA, ABC, DEF J12, GHI J12 F350, U1 - User": ID, then airway ("-" for
// none), altitude and type.
INodePtr Plan(const QStringList& AWaypoints)
{
    // The airports are plain waypoints here. A missing field or a "-" sets no attribute, so "U1 -
    // - User" has an ID and a type only.
    const INodePtr plan = NewNode(QStringLiteral("FlightPlan"), ntElement);
    for (const QString& text : AWaypoints) {
        const QStringList f = text.split(u' ');
        const INodePtr w = plan->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement);
        w->SetAttr(u"ID", f[0]);
        if (f.size() > 1 && f[1] != u"-")
            w->SetAttr(u"Airway", f[1]);
        if (f.size() > 2 && f[2] != u"-")
            w->SetAttr(u"Altitude", f[2]);
        if (f.size() > 3)
            w->SetAttr(u"Type", f[3]);
    }
    return plan;
}

} // namespace

TEST(FilingRoute, BuildsTheRouteFieldFromAirwaysProceduresAndLevels)
{
    // An airway belongs to the leg that ends at its waypoint. In the first case DEF and GHI both
    // carry J12, so DEF is dropped as a point inside the airway, and the leg to JKL has none and
    // gets DCT. The level in the second case brings DEF back as DEF/F350, and J12 is written again
    // after it. The first and last waypoints are not written, nor is DCT beside them. Of a SID
    // only the last point remains, and STAR points at the end are left out. Points of type User
    // follow each other without DCT.
    const struct
    {
        QStringList Waypoints;
        const char* Route;
    } cases[] = {
        {{"KAAA", "ABC", "DEF J12", "GHI J12", "JKL", "KBBB"}, "ABC J12 GHI DCT JKL"},
        {{"KAAA", "ABC", "DEF J12 F350", "GHI J12", "JKL", "KBBB"}, "ABC J12 DEF/F350 J12 GHI DCT JKL"},
        {{"KAAA", "ABC DCT", "DEF DCT", "GHI J12", "KBBB DCT"}, "ABC DCT DEF J12 GHI"},
        {{"KAAA", "ABC J12", "DEF J12", "GHI", "JKL J12", "KBBB"}, "J12 DEF DCT GHI J12 JKL"},
        {{"KAAA", "U1 - - User", "U2 - - User", "KBBB"}, "U1 U2"},
        {{"KAAA", "S1 SID", "S2 SID", "S3 SID", "ABC J12", "KBBB"}, "S3 J12 ABC"},
        {{"KAAA", "ABC", "DEF J12", "T1 STAR", "T2 STAR", "KBBB STAR"}, "ABC J12 DEF"},
        {{"KAAA", "KBBB J5"}, "J5"},
        {{"KAAA", "KBBB DCT"}, ""},
        {{"KAAA"}, ""},
        {{}, ""},
        // Airways stored in lower case are the same airways and procedures.
        {{"KAAA", "ABC j12", "DEF j12", "KBBB"}, "J12 DEF"},
        {{"KAAA", "ABC J12", "DEF j12", "KBBB"}, "J12 DEF"},
        {{"KAAA", "S1 sid", "S2 sid", "ABC J12", "KBBB"}, "S2 J12 ABC"},
        // An arrival that starts at the departure writes no "STAR".
        {{"KAAA", "T1 STAR", "T2 STAR", "KBBB STAR"}, ""},
        {{"KAAA", "T1 star", "ABC J12", "KBBB"}, "T1 J12 ABC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilingRoute(Plan(c.Waypoints)), QString::fromLatin1(c.Route)) << c.Waypoints.join(u", ").toStdString();
    EXPECT_EQ(FilingRoute(nullptr), QString());
}

TEST(ProgressAlarm, FollowsThePrecedenceOfTheAircraftStates)
{
    // The states are set together and then taken away from the top, so each check shows which one
    // hides the rest.
    TSimData sim;
    EXPECT_EQ(ProgressAlarm(false, sim, 0).Text, QStringLiteral("NO CONNECTION TO THE SIMULATOR"));
    sim.SlewActive = true;
    sim.CrashSequence = 2;
    sim.IsOnTheGround = false;
    sim.Stall = true;
    TProgressAlarm alarm = ProgressAlarm(true, sim, 200);
    EXPECT_EQ(alarm.Text, QStringLiteral("SLEW")) << "slew wins over a crash";
    EXPECT_TRUE(alarm.Beep);
    EXPECT_EQ(alarm.PointSize, 20);
    sim.SlewActive = false;
    EXPECT_EQ(ProgressAlarm(true, sim, 200).Text, QStringLiteral("CRASH"));
    sim.CrashSequence = 0;
    // Set while the stall is still on: STALL has to win, and OVERSPEED shows only once the stall
    // is cleared.
    sim.Overspeed = true;
    EXPECT_EQ(ProgressAlarm(true, sim, 200).Text, QStringLiteral("STALL"));
    sim.Stall = false;
    EXPECT_EQ(ProgressAlarm(true, sim, 200).Text, QStringLiteral("OVERSPEED"));
    sim.Overspeed = false;
    sim.SpoilersArmed = true;
    alarm = ProgressAlarm(true, sim, 200);
    EXPECT_EQ(alarm.Text, QStringLiteral("SPOILERS ARMED"));
    EXPECT_FALSE(alarm.Beep);

    // On the ground the speed decides, and each limit belongs to the upper range: 30 is HIGH-SPEED
    // TAXI where 29.9 is TAXI. Below 1 the parking brake picks between the two texts.
    // SpoilersArmed stays set from above and does not show here.
    sim.IsOnTheGround = true;
    sim.Stall = true; // on the ground a stall flag means nothing
    const struct
    {
        double Speed;
        bool Brake;
        const char* Text;
    } ground[] = {{0.5, true, "AIRCRAFT PARKED"},  {0.5, false, "AIRCRAFT STOPPED"},
                  {1, false, "TAXI"},               {29.9, false, "TAXI"},
                  {30, false, "HIGH-SPEED TAXI"},   {60, false, "TAKE-OFF ROLL/LANDING ROLLOUT"}};
    for (const auto& g : ground) {
        sim.ParkingBrakeOn = g.Brake;
        EXPECT_EQ(ProgressAlarm(true, sim, g.Speed).Text, QString::fromLatin1(g.Text)) << g.Speed;
    }
}

TEST(ProgressValues, EnvironmentTextsAndTheirThresholds)
{
    TLocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    TEnvironmentData env;
    env.Temperature = 15;
    // Inches of mercury: 29.92 times 33.864 is 1,013 hPa.
    env.Pressure = 29.92f;
    // 10000 shows as UNLIMITED, while 9999 further down is still a number.
    env.Visibility = 10000;
    env.WindDirection = 270;
    // Below 1 the wind is CALM; the second round uses exactly 1 and gets a number.
    env.WindSpeed = 0.9f;
    // A headwind of 0.5 leaves its row blank. In the second round -8 becomes 8 kts TAILWIND: the
    // sign picks the word and is not written, as with the crosswind of -12 from the left.
    env.Headwind = 0.5f;
    env.Crosswind = -12;
    QStringList values = EnvironmentValues(true, env);
    ASSERT_EQ(values.size(), 7);
    EXPECT_EQ(values[1], QStringLiteral("29.92 (1,013 hPa)"));
    EXPECT_EQ(values[2], QStringLiteral("UNLIMITED"));
    EXPECT_EQ(values[3], QStringLiteral("270\u00B0 (W)"));
    EXPECT_EQ(values[4], QStringLiteral("CALM"));
    EXPECT_EQ(values[5], QStringLiteral(" "));
    EXPECT_EQ(values[6], QStringLiteral("12 kts LEFT>>>"));
    env.Visibility = 9999;
    env.Headwind = -8;
    env.WindSpeed = 1;
    values = EnvironmentValues(true, env);
    EXPECT_EQ(values[2], QStringLiteral("9,999 m"));
    EXPECT_EQ(values[4], QStringLiteral("1 kts"));
    EXPECT_EQ(values[5], QStringLiteral("8 kts TAILWIND"));
    // Without a connection the data does not count, and each of the seven rows is one space.
    EXPECT_EQ(EnvironmentValues(false, env), QStringList(7, QStringLiteral(" ")));

    TAircraftData aircraft;
    aircraft.NumEngines = 2;
    aircraft.EngineType = engJet;
    aircraft.GrossWeight = 174200;
    const QStringList a = AircraftValues(true, aircraft);
    EXPECT_EQ(a[2], QStringLiteral("2 (Jet)"));
    EXPECT_EQ(a[10], QStringLiteral("174,200 lbs"));
    // A single space blanks a row, while an empty text leaves the row as it is, so the two have to
    // be told apart here.
    const QStringList off = AircraftValues(false, aircraft);
    EXPECT_EQ(off[0], QStringLiteral(" "));
    EXPECT_TRUE(off[1].isEmpty() && off[2].isEmpty()) << "the title and engines keep what they show";
}

TEST(WaypointEta, DistanceTimeAndArrivalFromTheAircraftPosition)
{
    TLocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    // A fixed time in UTC keeps the arrival texts independent of the clock and zone of the
    // machine.
    const QDateTime noon(QDate(2026, 1, 22), QTime(12, 0), Qt::UTC);
    const TLatLon aircraft = MakeLatLon(10, 10);
    // Points due north at 125 NM and 375 NM on the ellipsoid.
    const TLatLon near = LatLonDestination(aircraft, 0, 125, EarthRadiusNM);
    const TLatLon far = LatLonDestination(aircraft, 0, 375, EarthRadiusNM);
    // 125 NM at 250 knots take half an hour, so noon becomes 12:30.
    TWaypointEta eta = WaypointEta(aircraft, 250, near, noon);
    EXPECT_EQ(eta.DistTo, QStringLiteral("125"));
    EXPECT_EQ(eta.ETE, QStringLiteral("30m"));
    EXPECT_EQ(eta.ETA, QStringLiteral("12:30"));
    // 375 / 250 is 1.5 hours. The hour part is written here and was left out above.
    eta = WaypointEta(aircraft, 250, far, noon);
    EXPECT_EQ(eta.ETE, QStringLiteral("1h 30m"));
    EXPECT_EQ(eta.ETA, QStringLiteral("13:30"));
    // At a speed of 1 the trip would take 125 hours; both time texts stay empty instead.
    eta = WaypointEta(aircraft, 1, near, noon);
    EXPECT_EQ(eta.DistTo, QStringLiteral("125")) << "the distance alone while standing still";
    EXPECT_TRUE(eta.ETE.isEmpty() && eta.ETA.isEmpty());
    // Latitude 0 is taken as no position, even with a longitude of 10 and a speed of 250, so the
    // distance is left out too.
    eta = WaypointEta(MakeLatLon(0, 10), 250, near, noon);
    EXPECT_TRUE(eta.DistTo.isEmpty() && eta.ETE.isEmpty() && eta.ETA.isEmpty()) << "no position yet";
}

TEST(TextTour, ReadsTheLegLinesAfterAnOptionalHeader)
{
    // A leg takes three lines, its number and code first and two more after it. The code may
    // follow a blank, a tab or a comma.
    const QStringList body = {"1 KJFK", "x", "y", "2\tEGLL", "x", "y", "3,LFPG", "x", "y"};
    // A leg line in another shape ends the list: two blanks after the 1 give no legs although leg
    // 2 is well formed, and the extra word in leg 2 keeps KJFK but nothing after it.
    const struct
    {
        QStringList Text;
        QStringList Legs;
    } cases[] = {
        {QStringList{"TOUR LEGS"} + body, {"KJFK", "EGLL", "LFPG"}},
        {QStringList{"tour legs: spring"} + body, {"KJFK", "EGLL", "LFPG"}},
        {body, {"KJFK", "EGLL", "LFPG"}},
        {{"1  KJFK", "x", "y", "2 EGLL", "x", "y"}, {}},
        {{"1 KJFK", "x", "y", "2 EGLL extra", "x", "y", "3 LFPG"}, {"KJFK"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TVPATourParser::CollectLegs(c.Text), c.Legs) << c.Text.join(u"|").toStdString();

    const INodePtr tour = NewNode(QStringLiteral("Tour"), ntElement);
    TVPATourParser parser;
    // Parse returns the number of legs, but 0 for a text this short, though two leg lines are in
    // it.
    EXPECT_EQ(parser.Parse(tour, {"TOUR LEGS", "1 KJFK", "x", "y", "2 EGLL"}), 0) << "five lines or fewer";
    EXPECT_EQ(parser.Parse(tour, QStringList{"TOUR LEGS"} + body), 3);
    EXPECT_EQ(tour->GetNodeList()->GetCount(), 0) << "a leg's code makes no plan";
}

TEST(TourFile, RoundTripKeepsUnknownDataAndWritesPositionsWithAPoint)
{
    const QString file = testsupport::TempFolder() + QStringLiteral("/spring.tourx");
    INodePtr tour = NewNode(QStringLiteral("FlightTour"), ntElement);
    {
        // German is the default only inside this block: the positions are held with a comma and
        // saved under that locale, then read back under English.
        TLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        const INodePtr leg = tour->GetNodeList()->AddNew(QStringLiteral("FlightPlan"), ntElement);
        leg->SetAttr(u"FromTo", QStringLiteral("LSZH-EDDM"));
        leg->SetAttr(u"Sponsor", QStringLiteral("kept"));
        leg->GetNodeList()->AddNew(QStringLiteral("Notes"), ntElement)->SetAttr(u"Text", QStringLiteral("also kept"));
        const INodePtr w = leg->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement);
        w->SetAttr(u"ID", QStringLiteral("LSZH"));
        w->SetAttr(u"Lat", QStringLiteral("47,458"));
        w->SetAttr(u"Lon", QStringLiteral("8,548"));
        w->SetAttr(u"Colour", QStringLiteral("blue"));
        SaveTourFile(tour, file);
        EXPECT_EQ(w->GetAttr(u"Lat"), QStringLiteral("47,458")) << "the tour in memory is not changed";
    }
    // The bytes are checked directly, since reading back also copes with a decimal comma and would
    // hide one in the file.
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(raw.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Lat=\"47.458\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Lon=\"8.548\"")));

    TLocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const INodePtr read = LoadTourFile(file);
    EXPECT_EQ(read->GetNodeName(), QStringLiteral("FlightTour"));
    const INodePtr leg = read->GetNodeList()->GetItem(0);
    ASSERT_TRUE(leg);
    EXPECT_EQ(leg->GetAttr(u"Sponsor"), QStringLiteral("kept"));
    EXPECT_EQ(leg->FindChild(u"Notes")->GetAttr(u"Text"), QStringLiteral("also kept"));
    const INodePtr w = leg->FindChild(u"Waypoint");
    EXPECT_EQ(w->GetAttr(u"Colour"), QStringLiteral("blue"));
    const TLatLon p = ReadNodeLatLon(w);
    EXPECT_DOUBLE_EQ(p.Latitude, 47.458);
    EXPECT_DOUBLE_EQ(p.Longitude, 8.548);

    // A file written by a decimal-comma build reads at the same place.
    QFile comma(file);
    ASSERT_TRUE(comma.open(QIODevice::WriteOnly));
    comma.write("<FlightTour><FlightPlan><Waypoint ID=\"A\" Lat=\"47,5\" Lon=\"-8,25\"/></FlightPlan></FlightTour>");
    // Closing flushes the text to the file; LoadTourFile opens it by name and could find it
    // incomplete otherwise.
    comma.close();
    const TLatLon q = ReadNodeLatLon(LoadTourFile(file)->GetNodeList()->GetItem(0)->GetNodeList()->GetItem(0));
    EXPECT_DOUBLE_EQ(q.Latitude, 47.5);
    EXPECT_DOUBLE_EQ(q.Longitude, -8.25);
}

// A position needing all seventeen digits of a double, and one far beyond
// the globe (a damaged file), come back from a save exactly as they were
// read, under a comma locale as well.
TEST(TourFile, ASavedPositionReadsBackToTheLastDigit)
{
    const QString file = testsupport::TempFolder() + QStringLiteral("/digits.tourx");
    for (const char* locale : {"en_US", "fr_FR"}) {
        TLocaleScope scope{QLocale(QString::fromLatin1(locale))};
        QFile raw(file);
        ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
        raw.write("<Tour><FlightPlan><Waypoint ID=\"A\" Lat=\"47.123456789012345\" Lon=\"-8.000000000000002\"/>"
                  "<Waypoint ID=\"LFSB\" Lat=\"4722222222222222"
                  "0000000000000000000000000000000000000000000000000000000000000000000000\" Lon=\"7.5291\"/>"
                  "</FlightPlan></Tour>");
        raw.close();
        const INodePtr read = LoadTourFile(file);
        // The text right after loading is the yardstick. Comparing the whole text covers the
        // oversized latitude too, which is not read as a number here.
        const QString before = read->GetXMLText();
        SaveTourFile(read, file);
        EXPECT_EQ(LoadTourFile(file)->GetXMLText().toStdString(), before.toStdString()) << locale;
        // The tree is the one that was saved, so this also shows that saving left it alone.
        // EXPECT_EQ is needed, as EXPECT_DOUBLE_EQ lets values a few steps of a double apart pass.
        const TLatLon p = ReadNodeLatLon(read->GetNodeList()->GetItem(0)->GetNodeList()->GetItem(0));
        EXPECT_EQ(p.Latitude, 47.123456789012345) << locale;
        EXPECT_EQ(p.Longitude, -8.000000000000002) << locale;
    }
}
