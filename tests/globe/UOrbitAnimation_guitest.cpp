// The orbit animation driven by a clock of the test's own: its period, the
// drift of the ascending node, the log lines, pauses and restarts.
#include "globe/UOrbitAnimation.h"

#include "MapWindow.h"
#include "common/TestSupport.h"
#include "foundation/ULogger.h"

#include <QFile>
#include <cmath>
#include <vector>

using testsupport::TTestMap;

namespace {

// A map under free rotation and an animation on a clock that moves only
// when the test says so.
class OrbitAnimation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FOldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", testsupport::TempFolder().toUtf8());
        // Each test reads the lines of its own run.
        QFile::remove(LogFileName());
        Map.resize(800, 600);
        Map.SetFreeRotation(true);
        Map.SetCenter({10, -30});
        Anim.TickSource = [this] { return Now; };
        Anim.OnAdvance = [this](TOrbitAnimation&, double s) {
            Advanced += s;
            Steps.push_back(s);
        };
    }
    void TearDown() override
    {
        Anim.Stop();
        qputenv("XDG_DATA_HOME", FOldDataHome);
    }

    // Ticks of 15 ms until the animation counts ANodes passes (or a cap);
    // the clock's times of the passes.
    std::vector<quint64> RunUntilNodes(int ANodes)
    {
        std::vector<quint64> times;
        for (int i = 0; i < 20000 && Anim.Nodes() < ANodes; ++i) {
            Now += 15;
            const int before = Anim.Nodes();
            Anim.TimerTick();
            if (Anim.Nodes() != before)
                times.push_back(Now);
        }
        return times;
    }

    // The log lines that start with APrefix.
    static QStringList LogLines(const QString& APrefix)
    {
        QFile file(LogFileName());
        QStringList lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QString& line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
            const int at = line.indexOf(APrefix);
            if (at >= 0)
                lines.append(line.mid(at).trimmed());
        }
        return lines;
    }

    TTestMap Map;
    TOrbitAnimation Anim{Map};
    quint64 Now = 100000;
    double Advanced = 0;
    std::vector<double> Steps;

private:
    QByteArray FOldDataHome;
};

} // namespace

TEST_F(OrbitAnimation, PeriodAndAscendingNodes)
{
    Anim.Start(51.6, 92.9, 200, false);
    EXPECT_TRUE(Anim.Running());
    // The orbit begins on the equator below the centre.
    EXPECT_NEAR(Map.MapCenter().Latitude, 0, 1e-9);
    EXPECT_NEAR(Map.MapCenter().Longitude, -30, 1e-9);

    const std::vector<quint64> times = RunUntilNodes(3);
    ASSERT_EQ(times.size(), 3u);
    // One orbit of 92.9 minutes at 200 times: 27.87 s of the clock, to a tick.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(double(times[i] - times[i - 1]) / 1000, 92.9 * 60 / 200, 0.016) << i;
    EXPECT_NEAR(Advanced, double(times.back() - 100000) / 1000 * 200, 1e-6);

    const QStringList nodes = LogLines(QStringLiteral("Orbit animation: ascending node "));
    ASSERT_EQ(nodes.size(), 3) << nodes.join(QLatin1Char('\n')).toStdString();
    std::vector<double> longitudes, highest;
    for (int i = 0; i < nodes.size(); ++i) {
        // "Orbit animation: ascending node N at longitude L; the highest
        // latitude since the last one H."
        const QString& line = nodes[i];
        EXPECT_TRUE(line.startsWith(QStringLiteral("Orbit animation: ascending node %1 at longitude ").arg(i + 1)))
            << line.toStdString();
        EXPECT_TRUE(line.endsWith(QLatin1Char('.')));
        const QString lon = line.section(QStringLiteral(" at longitude "), 1).section(QLatin1Char(';'), 0, 0);
        const QString high = line.section(QStringLiteral("since the last one "), 1).chopped(1);
        EXPECT_EQ(lon.section(QLatin1Char('.'), 1).size(), 2) << line.toStdString();
        longitudes.push_back(lon.toDouble());
        highest.push_back(high.toDouble());
    }
    // Between two passes the earth turned 5574 s of a sidereal day of
    // 86164.0905 s eastwards: 23.29 degrees, so the node moves west by that.
    const double drift = 92.9 * 60 * 360 / 86164.0905;
    for (size_t i = 1; i < longitudes.size(); ++i) {
        double d = longitudes[i] - longitudes[i - 1];
        d -= std::floor((d + 180) / 360) * 360;
        EXPECT_NEAR(d, -drift, 0.05) << i;
    }
    // The first pass comes a whole orbit after the start, at the start's
    // longitude less the drift; each orbit reaches the inclination.
    EXPECT_NEAR(longitudes[0], -30 - drift, 0.1);
    for (double h : highest)
        EXPECT_NEAR(h, 51.6, 0.1);

    const QStringList started = LogLines(QStringLiteral("Orbit animation started: "));
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started[0].startsWith(QStringLiteral(
        "Orbit animation started: inclination 51.6 degrees, period 92.9 minutes, speed-up 200, from ")))
        << started[0].toStdString();
    EXPECT_TRUE(started[0].endsWith(QStringLiteral("from 0.0000, -30.0000."))) << started[0].toStdString();

    Anim.Stop();
    EXPECT_FALSE(Anim.Running());
    const QStringList stopped = LogLines(QStringLiteral("Orbit animation stopped at "));
    ASSERT_EQ(stopped.size(), 1);
    EXPECT_TRUE(stopped[0].endsWith(QStringLiteral(" after 3 passes of the ascending node."))) << stopped[0].toStdString();
    Anim.Stop(); // stopped already: no second line
    EXPECT_EQ(LogLines(QStringLiteral("Orbit animation stopped at ")).size(), 1);
}

TEST_F(OrbitAnimation, PausesWithoutAJump)
{
    Anim.Start(51.6, 92.9, 200, false);
    // A long pause (a modal dialog) counts as at most 0.25 s.
    Now += 5000;
    Anim.TimerTick();
    ASSERT_EQ(Steps.size(), 1u);
    EXPECT_DOUBLE_EQ(Steps.back(), 0.25 * 200);

    // While the user holds the map nothing moves, and afterwards the orbit
    // goes on by one tick, not by the time held.
    Map.HoldMouse(true);
    const TLatLon held = Map.MapCenter();
    for (int i = 0; i < 20; ++i) {
        Now += 15;
        Anim.TimerTick();
    }
    EXPECT_EQ(Steps.size(), 1u);
    EXPECT_EQ(Map.MapCenter().Latitude, held.Latitude);
    Map.HoldMouse(false);
    Now += 15;
    Anim.TimerTick();
    ASSERT_EQ(Steps.size(), 2u);
    EXPECT_DOUBLE_EQ(Steps.back(), 0.015 * 200);

    // Without free rotation the ticks do nothing, and the animation keeps
    // running.
    Map.SetFreeRotation(false);
    const TLatLon still = Map.MapCenter();
    for (int i = 0; i < 10; ++i) {
        Now += 15;
        Anim.TimerTick();
    }
    EXPECT_TRUE(Anim.Running());
    EXPECT_EQ(Steps.size(), 2u);
    EXPECT_EQ(Map.MapCenter().Longitude, still.Longitude);
}

TEST_F(OrbitAnimation, LimitsAndTheViewAsItWas)
{
    Map.SetNorthOnScreen(40);
    const TLatLon view = Map.MapCenter();
    Anim.Start(30, 0.5, 0, true);
    EXPECT_EQ(Anim.PeriodMinutes(), 1);
    EXPECT_EQ(Anim.SpeedUp(), 1);
    // From the view as it was: the centre does not move at the start.
    EXPECT_NEAR(Map.MapCenter().Latitude, view.Latitude, 1e-9);
    EXPECT_NEAR(Map.MapCenter().Longitude, view.Longitude, 1e-9);
    const QStringList started = LogLines(QStringLiteral("Orbit animation started: "));
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started[0].startsWith(
        QStringLiteral("Orbit animation started: inclination 30.0 degrees, period 1.0 minutes, speed-up 1, from 10.0000, -30.0000")))
        << started[0].toStdString();
    EXPECT_TRUE(started[0].endsWith(QStringLiteral(" (the view as it was).")));

    // One minute of the clock at speed-up 1 is one orbit: the view comes
    // back to where it began, the earth having turned a quarter degree.
    for (int i = 0; i < 4000; ++i) {
        Now += 15;
        Anim.TimerTick();
    }
    EXPECT_NEAR(Advanced, 60, 1e-9);
    const TLatLon back = Map.MapCenter();
    EXPECT_NEAR(back.Latitude, view.Latitude, 0.3);
    // A restart while running takes the new values.
    Anim.Start(51.6, 92.9, 200, false);
    EXPECT_EQ(Anim.SpeedUp(), 200);
    EXPECT_NEAR(Map.MapCenter().Latitude, 0, 1e-9);
    EXPECT_EQ(LogLines(QStringLiteral("Orbit animation started: ")).size(), 2);
}
