// sim-watch as a user runs it: against the scripted simulator's built-in
// circuit it prints the session, the positions and the airport's METAR, and
// draws the aircraft on the globe.
#include "ScriptedSimProcess.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

TEST(SimWatch, ShowsTheCircuitAndTheAirportsMetar)
{
    // The take-off of a circuit at the airport.
    TScriptedSim sim(
        QStringLiteral("at 0 lat=47.4313 lon=-122.308 alt=433 hdg=340\n"
                       "at 15 lat=47.44 lon=-122.313 alt=433 ias=60 gs=60\n"
                       "at 16 lat=47.4405 lon=-122.3133 alt=450 ground=0\n"
                       "at 30 lat=47.45 lon=-122.318 alt=1000 ias=80 gs=80 flaps=0\n"
                       "metar KSEA KSEA&A132 271650Z 34008KT&D980NG 30KM&B-1500&D3000 12/07 Q1018\n"),
        {QStringLiteral("--speed"), QStringLiteral("10")});
    ASSERT_NE(sim.Port, 0) << sim.ErrorText().toStdString();
    const QString png = QDir(testsupport::TempFolder()).filePath(QStringLiteral("watch.png"));
    QProcess watch;
    watch.start(QStringLiteral(HALVEX_SIM_WATCH),
                {QStringLiteral("--port"), QString::number(sim.Port), QStringLiteral("--seconds"),
                 QStringLiteral("6"), QStringLiteral("--out"), png});
    ASSERT_TRUE(watch.waitForFinished(60000));
    const QString out = QString::fromUtf8(watch.readAllStandardOutput());
    EXPECT_EQ(watch.exitCode(), 0) << out.toStdString() << watch.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(u"Connected to Scripted Simulator.")) << out.toStdString();
    EXPECT_TRUE(out.contains(u"METAR KSEA: KSEA&A132 271650Z 34008KT&D980NG 30KM&B-1500&D3000 12/07 Q1018"))
        << out.toStdString();
    EXPECT_TRUE(out.contains(u"The simulator has ended the session.")) << out.toStdString();
    // Thirty script seconds at ten a second: about one position a second of
    // the script, from the runway to the climb.
    EXPECT_GE(out.count(u"Z  47.4"), 10) << out.toStdString();
    EXPECT_TRUE(out.contains(u"on the ground"));
    EXPECT_TRUE(out.contains(u"airborne"));

    // The aircraft is drawn in red near the middle of the view.
    QImage frame(png);
    ASSERT_FALSE(frame.isNull());
    int red = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            red += qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    EXPECT_GT(red, 20);
}
