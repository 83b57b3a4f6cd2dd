/*
 * Checks flight recording and the data module. The track tests build fixes with one helper, send
 * them through text, streams and files, and compare what comes back or what the statistics say.
 * Tests on TData build a fresh one and read its nodes, progress texts and the messages it sends,
 * which a receiver stores for them. The default locale is shared by the whole process, so a scope
 * object sets it before the dependent code runs and restores it afterwards.
 */
#include "dialogs/MMain.h"

#include "common/TestSupport.h"
#include "foundation/UExceptions.h"
#include "platform/UMessages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets the regional format for one test and puts the old one back.
class TLocaleScope
{
public:
    explicit TLocaleScope(const QLocale& ALocale) : FSaved(QLocale()) { QLocale::setDefault(ALocale); }
    ~TLocaleScope() { QLocale::setDefault(FSaved); }

private:
    QLocale FSaved;
};

// The fields not passed in get distinct values, so columns swapped in saving or loading show up.
// Their fractions are halves, quarters and eighths, which a double holds exactly, so tests can
// compare with EXPECT_EQ after a round trip.
TFlightData Fix(TDateTime ATime, double ALat, double ALon, double AAltitude, double ASpeed)
{
    TFlightData f;
    f.Time = ATime;
    f.Latitude = ALat;
    f.Longitude = ALon;
    f.Altitude = AAltitude;
    f.GndSpeed = ASpeed;
    f.AGL = 1234.5;
    f.VertSpeed = -8.25;
    f.Heading = 271.5;
    f.FuelTotal = 5000.75;
    f.FuelFlow = {100, 200, 0, 0};
    f.Pitch = 2.5;
    f.Bank = -10.125;
    f.SimZulu = 45296; // 12:34:56
    // 49000 seconds are 13:36:40; the file keeps the extra half second, the statistics text drops
    // it.
    f.SimLocal = 49000.5;
    return f;
}

// Records the messages a window receives.
class TRecorder : public TMessageReceiver<QObject>
{
public:
    // The weather message carries the address of a QString in lParam. The text is copied during
    // the call, and the pointer kept in Messages must not be followed later.
    LRESULT HandleMessage(unsigned Msg, WPARAM, LPARAM lParam) override
    {
        Messages.push_back({Msg, lParam});
        if (Msg == UM_ASYNCGETAIRPORTWEATHER)
            Texts << *reinterpret_cast<const QString*>(lParam);
        return 0;
    }
    std::vector<std::pair<unsigned, LPARAM>> Messages;
    QStringList Texts;
};

} // namespace

// In German the decimal sign is a comma, which also separates the columns. A number written by
// locale, such as 47,25, would split into two fields and shift the rest.
TEST(FlightTrack, SavesWithDecimalPointsAndLoadsBackWithoutTheFlows)
{
    TLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    TFlightTrack track;
    track.AddFix(Fix(46000.5, 47.25, 8.5, 350, 420.5));
    track.AddFix(Fix(46000.75, -33.875, -70.125, 12.5, 0));
    const QByteArray bytes = track.SaveToBytes();
    EXPECT_TRUE(bytes.startsWith("#Halvex Flight Track\r\n#Time,Lat,Lon,MSL,AGL,VS,GndSpeed,Heading,Fuel,Flow,"
                                 "Pitch,Bank,SimZulu,SimLocal\r\n"));
    // The Flow column is the sum 100 + 200 + 0 + 0 = 300, so the four separate flows cannot be
    // restored on loading.
    EXPECT_TRUE(bytes.contains("\r\n46000.5,47.25,8.5,350,1234.5,-8.25,420.5,271.5,5000.75,300,2.5,-10.125,45296,"
                               "49000.5\r\n"))
        << bytes.constData();

    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    TFlightTrack loaded;
    loaded.LoadFromStream(stream);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_TRUE(loaded.Dirty());
    for (int i = 0; i < 2; ++i)
    {
        const TFlightData a = track.GetFix(i), b = loaded.GetFix(i);
        EXPECT_EQ(b.Time, a.Time);
        EXPECT_EQ(b.Latitude, a.Latitude);
        EXPECT_EQ(b.Longitude, a.Longitude);
        EXPECT_EQ(b.Altitude, a.Altitude);
        EXPECT_EQ(b.AGL, a.AGL);
        EXPECT_EQ(b.VertSpeed, a.VertSpeed);
        EXPECT_EQ(b.GndSpeed, a.GndSpeed);
        EXPECT_EQ(b.Heading, a.Heading);
        EXPECT_EQ(b.FuelTotal, a.FuelTotal);
        EXPECT_EQ(b.Pitch, a.Pitch);
        EXPECT_EQ(b.Bank, a.Bank);
        EXPECT_EQ(b.SimZulu, a.SimZulu);
        EXPECT_EQ(b.SimLocal, a.SimLocal);
        EXPECT_EQ(b.FuelFlow, (std::array<double, 4>{0, 0, 0, 0}));
    }
}

TEST(FlightTrack, OlderFilesWithoutSimulatorTimesReadAsNotRecorded)
{
    // The data lines end after Bank, with twelve fields instead of fourteen. The line of words and
    // the empty line are skipped without an error. An absent Zulu time becomes -1, because 0 would
    // mean midnight.
    QByteArray text = "#Halvex Flight Track\r\n"
                      "not,a,fix\r\n"
                      "\r\n"
                      "46000.5,47,8,350,0,0,400,90,5000,0,0,0\r\n"
                      "46000.6,47.5,8,351,0,0,410,90,4990,0,0,0\r\n";
    QBuffer stream(&text);
    stream.open(QIODevice::ReadOnly);
    TFlightTrack track;
    track.LoadFromStream(stream);
    ASSERT_EQ(track.Count(), 2);
    EXPECT_EQ(track.GetFix(0).SimZulu, -1);
    EXPECT_EQ(track.AnalysisText(DATA_START_SIM), QStringLiteral("Not recorded"));
    EXPECT_EQ(track.AnalysisText(DATA_LAST_SIM), QStringLiteral("Not recorded"));
}

TEST(FlightTrack, GrowsByAnHourOfFixes)
{
    TFlightTrack track;
    EXPECT_EQ(track.Capacity(), 3600);
    // Fixes one second apart. The first 3600 fill the starting capacity; the one after them adds
    // room for another 3600, giving 7200.
    for (int i = 0; i < 3601; ++i)
        track.AddFix(Fix(46000 + i / 86400.0, 0, 0, 0, 0));
    EXPECT_EQ(track.Count(), 3601);
    EXPECT_EQ(track.Capacity(), 7200);
    TFlightTrack copy;
    copy.Assign(track);
    EXPECT_EQ(copy.Count(), 3601);
    EXPECT_FALSE(copy.Dirty());
    track.Reset();
    EXPECT_EQ(track.Count(), 0);
    EXPECT_EQ(track.Capacity(), 3600);
}

TEST(FlightTrack, Statistics)
{
    TLocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    TFlightTrack track;
    track.ComputeStatistics();
    EXPECT_EQ(track.AnalysisText(DATA_DURATION), QString());

    track.AddFix(Fix(46000, 0, 0, 100, 300));
    // A single fix has a duration of zero seconds, which can be shown, but an average speed would
    // divide by it.
    track.ComputeStatistics();
    EXPECT_EQ(track.AnalysisText(DATA_DURATION), QStringLiteral("0:00:00"));
    EXPECT_EQ(track.AnalysisText(DATA_AVG_SPEED), QStringLiteral("N/A"));
    EXPECT_EQ(track.Value(DATA_MAX_ALTITUDE), track.Value(DATA_MIN_ALTITUDE));
    EXPECT_EQ(track.AnalysisText(DATA_START_SIM), QStringLiteral("12:34:56 UTC (13:36:40 local)"));

    // One degree of latitude north in one hour, climbing and speeding up.
    track.AddFix(Fix(46000 + 1 / 24.0, 1, 0, 120, 320));
    track.ComputeStatistics();
    EXPECT_EQ(track.AnalysisText(DATA_DURATION), QStringLiteral("1:00:00"));
    // A degree of latitude at the equator is about 110.57 km on the flattened earth, or 59.7
    // nautical miles; a sphere with 60 miles to the degree would miss the tolerance. Over one hour
    // the average speed has the same figure as the distance.
    EXPECT_NEAR(track.Value(DATA_TOTAL_DISTANCE), 59.7, 0.1);
    EXPECT_NEAR(track.Value(DATA_AVG_SPEED), track.Value(DATA_TOTAL_DISTANCE), 1e-6);
    EXPECT_EQ(track.AnalysisText(DATA_MAX_ALTITUDE), QStringLiteral("12,000.0"));
    EXPECT_EQ(track.AnalysisText(DATA_MIN_ALTITUDE), QStringLiteral("10,000.0"));
    EXPECT_EQ(track.AnalysisText(DATA_MAX_GNDSPEED), QStringLiteral("320.0"));
    EXPECT_EQ(track.AnalysisText(DATA_START_UTC), QStringLiteral("2025/12/09 00:00:00"));

    // Times that go backwards.
    track.AddFix(Fix(45999, 1, 0, 120, 320));
    // The last fix is now a day earlier than the first, so neither the duration nor the average
    // has a meaning.
    track.ComputeStatistics();
    EXPECT_EQ(track.AnalysisText(DATA_DURATION), QStringLiteral("N/A"));
    EXPECT_EQ(track.AnalysisText(DATA_AVG_SPEED), QStringLiteral("N/A"));
}

TEST(FlightTrack, FilesAreReplacedWholeOrNotAtAll)
{
    const QString folder = testsupport::TempFolder();
    const QString name = folder + QStringLiteral("/track.txt");
    TFlightTrack track;
    track.AddFix(Fix(46000, 10, 20, 30, 40));
    track.SaveToFile(name);
    EXPECT_FALSE(track.Dirty());
    TFlightTrack loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.Count(), 1);

    // A name so long that no temporary file can stand beside it: the write
    // fails, and the file already there keeps its contents.
    const QString longName = folder + u'/' + QString(255, u'x');
    QFile old(longName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    track.AddFix(Fix(46001, 10, 20, 30, 40));
    EXPECT_THROW(track.SaveToFile(longName), EInOutError);
    // A failed save must leave the mark set: the second fix is in no file yet and could otherwise
    // be lost unnoticed.
    EXPECT_TRUE(track.Dirty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));

    // A file that cannot be opened leaves the track as it was.
    EXPECT_THROW(loaded.LoadFromFile(folder + QStringLiteral("/missing.txt")), EInOutError);
    EXPECT_EQ(loaded.Count(), 1);
}

TEST(DataModule, ComputerOffsetToZuluRoundsToQuarterHours)
{
    // Offsets are in minutes and snap to the nearest quarter hour, alike on both sides of zero: 7
    // gives 0, 8 gives 15, -8 gives -15. Real zones such as 330 pass unchanged.
    const QDateTime utc(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
    const struct
    {
        int AheadMinutes;
        int Expected;
    } cases[] = {{330, 330}, {7, 0}, {8, 15}, {-300, -300}, {-8, -15}, {0, 0}};
    for (const auto& c : cases)
    {
        const QDateTime local = utc.addSecs(c.AheadMinutes * 60);
        // The shifted time is rebuilt from its date and clock digits as a local time, so those
        // digits carry the offset and the zone of the test machine does not matter.
        EXPECT_EQ(TData::ComputerOffsetToZulu(QDateTime(local.date(), local.time(), Qt::LocalTime), utc), c.Expected)
            << c.AheadMinutes;
    }
}

TEST(DataModule, PlanTogglesAndConnection)
{
    TData data;
    data.FlightPlanAddTo(QStringLiteral(" Airport "), QStringLiteral("EDDF"), QStringLiteral("Frankfurt"),
                         QStringLiteral("50.03"), QStringLiteral("8.57"));
    EXPECT_TRUE(data.FlightPlanExists());
    EXPECT_EQ(data.FlightPlanFromTo(), QStringLiteral("EDDF-EDDF"));
    EXPECT_EQ(data.FFlightPlan->GetNodeList()->GetItem(0)->GetAttr(u"Type"), QStringLiteral("Airport"));
    EXPECT_FALSE(data.TourExists());

    const INodePtr end = NewNode(QStringLiteral("Runway"), ntElement);
    data.ToggleILSShown(end);
    EXPECT_EQ(data.ILSShown->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(end->GetAttr(u"ILSVisible"), QStringLiteral("-1"));
    data.ToggleILSShown(end);
    EXPECT_EQ(data.ILSShown->GetNodeList()->GetCount(), 0);
    EXPECT_EQ(end->GetAttr(u"ILSVisible"), QStringLiteral("0"));
    // A list holding the element twice loses both at the next toggle-off.
    data.ProceduresShown->GetNodeList()->Add(end);
    // The element was put in the list directly, so this toggle still switches it on and adds it
    // again; the next must remove both entries.
    data.ToggleProceduresShown(end);
    data.ToggleProceduresShown(end);
    EXPECT_EQ(data.ProceduresShown->GetNodeList()->GetCount(), 0);

    data.CurrPos.Latitude = 12;
    data.Progress[prLatitude] = QStringLiteral("x");
    // Passing false keeps the last position and texts; passing true clears them, so old values are
    // not taken for live ones.
    data.SetIsFSXConnected(false);
    EXPECT_EQ(data.CurrPos.Latitude, 12);
    EXPECT_EQ(data.Progress[prLatitude], QStringLiteral("x"));
    data.SetIsFSXConnected(true);
    EXPECT_EQ(data.CurrPos.Latitude, 0);
    EXPECT_TRUE(data.Progress[prLatitude].isEmpty());
}

TEST(DataModule, ProgressTextsFollowTheRegionalSettings)
{
    const struct
    {
        QLocale Locale;
        const char16_t* Altitude;
        const char16_t* Fuel;
        const char16_t* Latitude;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), u"35,000 ft (FL350)", u"12,345 lbs (62%)",
         u"N47\u00B0 27' 00\" (47.4500)"},
        {QLocale(QLocale::German, QLocale::Germany), u"35.000 ft (FL350)", u"12.345 lbs (62%)",
         u"N47\u00B0 27' 00\" (47,4500)"},
    };
    for (const auto& c : cases)
    {
        TLocaleScope scope(c.Locale);
        TData data;
        // Altitude is in hundreds of feet: 350 gives 35,000 ft and FL350. Fuel of 12345 out of
        // 20000 is 61.7 percent, shown as 62.
        data.CurrPos.Altitude = 350;
        data.CurrPos.Latitude = 47.45;
        data.CurrPos.FuelTotal = 12345;
        data.Aircraft.FuelCapacity = 20000;
        data.GPS.DistDestination = 77;
        data.UpdateFlightProgress();
        EXPECT_EQ(data.Progress[prAltitudeMSL], QString::fromUtf16(c.Altitude));
        EXPECT_EQ(data.Progress[prFuelTotal], QString::fromUtf16(c.Fuel));
        // The last nine characters are the decimal degrees with their brackets, the part whose
        // decimal sign changes with the locale.
        EXPECT_EQ(data.Progress[prLatitude].right(9), QString::fromUtf16(c.Latitude).right(9));
        EXPECT_EQ(data.Progress[prNumCycles], QStringLiteral("0 events"));
        // Without ground speed the destination rows are "N/A" and the distance stays.
        EXPECT_EQ(data.Progress[prDistToDestination], QStringLiteral("N/A"));
        EXPECT_EQ(data.GPS.DistDestination, 77);
        EXPECT_EQ(data.Progress[prEnduranceRem], QStringLiteral("N/A"));
    }
}

TEST(DataModule, SubscribersThatWentAreSkipped)
{
    TData data;
    TRecorder kept;
    auto gone = std::make_unique<TRecorder>();
    data.SubscribeFligthProgress(gone.get());
    data.SubscribeFligthProgress(&kept);
    data.SubscribeMETAR(gone.get());
    data.SubscribeMETAR(&kept);
    // A second subscription must not deliver twice: Texts gets one entry, and one unsubscribe is
    // enough to stop the reports.
    data.SubscribeMETAR(&kept);
    gone.reset();
    data.UpdateProgressSubscribers(1);
    // Progress messages are posted and arrive only when the queue is emptied. The METAR text is
    // sent directly and is there when its call returns; it also lands in Messages, so the count is
    // checked first.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(kept.Messages.size(), 1u);
    EXPECT_EQ(kept.Messages[0].first, UM_UPDATECURRENTPOSITION);
    EXPECT_EQ(kept.Messages[0].second, 1);
    data.UpdateMETARSubscribers(QStringLiteral("EDDF 271220Z 24010KT"));
    EXPECT_EQ(kept.Texts, QStringList{QStringLiteral("EDDF 271220Z 24010KT")});
    data.UnsubscribeMETAR(&kept);
    data.UpdateMETARSubscribers(QStringLiteral("later"));
    EXPECT_EQ(kept.Texts.size(), 1);
}

TEST(DataModule, UnitRoutines)
{
    // Sums wrap round the day: 86000 + 1000 - 86400 = 600, and 100 - 200 + 86400 = 86300.
    EXPECT_EQ(SecondsOfDay(86000, 1000), 600);
    EXPECT_EQ(SecondsOfDay(100, -200), 86300);
    EXPECT_EQ(EngineTypeName(engTurboprop), QStringLiteral("Turboprop"));
    EXPECT_EQ(EngineTypeName(engHeliTurbine), QStringLiteral("Turbine"));
    EXPECT_EQ(FlightProgressCaption(prTimeStampLocal), QStringLiteral("Real Local Time"));
    EXPECT_EQ(FlightProgressCaption(prDivider4), QStringLiteral("-"));
    EXPECT_EQ(FlightProgressCaption(prETAatNextWPReal), QStringLiteral("Real ETA at Next Waypoint"));
    // The third argument shifts both clocks: 3600 + 1800 is 01:30, and 7200 + 1800 is 02:30.
    EXPECT_EQ(UtcLocalText(3600, 7200, 1800), QStringLiteral("01:30 UTC (02:30 local)"));
}

TEST(ReadNodeLatLon, ReadsRegionalNumbersAndNumbersWithAPoint)
{
    // In German the point groups thousands, so a plain locale reading could turn 100.500 into
    // 100500. Here a point counts as a decimal sign, and both spellings give 100.5. Text that is
    // no number, such as x, gives 0.
    TLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const INodePtr point = NewNode(QStringLiteral("Waypoint"), ntElement);
    const struct
    {
        const char* Lat;
        const char* Lon;
        double ExpectedLat, ExpectedLon;
    } cases[] = {{"47,5", "8,25", 47.5, 8.25},
                 {"47.5", "8.25", 47.5, 8.25},
                 {"-33.9", "151.175", -33.9, 151.175},
                 {"100.500", "100,500", 100.5, 100.5},
                 {"", "x", 0, 0}};
    for (const auto& c : cases) {
        point->SetAttr(u"Lat", QString::fromLatin1(c.Lat));
        point->SetAttr(u"Lon", QString::fromLatin1(c.Lon));
        const TLatLon p = ReadNodeLatLon(point);
        EXPECT_DOUBLE_EQ(p.Latitude, c.ExpectedLat) << c.Lat;
        EXPECT_DOUBLE_EQ(p.Longitude, c.ExpectedLon) << c.Lon;
    }
}
