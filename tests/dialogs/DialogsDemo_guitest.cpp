// dialogs-demo names every window and draws each as its reference picture,
// on a screen of the test's own: windows fit themselves to their screen, so
// the pictures are drawn on one screen size, whatever screen the suite runs
// on, and without a window manager.
#include "common/ImageCompare.h"
#include "common/OwnScreen.h"
#include "common/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Looked up anew at each call; the tests below run the program as a separate process and see only
// its exit code, its output and the picture file it writes.
QString DemoPath()
{
    return testsupport::ProgramBesideTests(QStringLiteral("dialogs-demo"));
}

// Each window with the fixture its reference picture shows, and the density.
struct TDemoPicture
{
    // Handed to --show as it stands, so it must be a name that --list prints; ListsEveryWindow
    // checks this for each row.
    const char* Show;
    // Goes through FixtureArgument before it reaches --fixture; the picture file's name uses the
    // short form given here.
    const char* Fixture;
    // Kept as text because it is only passed on: to --dpi and into the name of the picture file.
    const char* Dpi;
    // Written out in full rather than derived from the other columns: airport with KSFO is
    // compared with demo-airport-weather, for instance.
    const char* Reference;
};

// Show, Fixture and Dpi together must differ from row to row, as they form the name of the picture
// file. One window may have several rows: airport has three, told apart by KSFO, charts and
// runways. A row with a new combination is drawn and compared without any change to the tests
// below.
const TDemoPicture Pictures[] = {
    {"progress", "step", "96", "dialogs/demo-progress"},
    {"debug", "lines", "96", "dialogs/demo-debug"},
    {"watch", "values", "96", "dialogs/demo-watch"},
    {"airport", "KSFO", "96", "dialogs/demo-airport-weather"},
    {"airport", "charts", "96", "dialogs/demo-airport-charts"},
    {"goto", "centre", "96", "dialogs/demo-goto"},
    {"nighttime", "custom", "96", "dialogs/demo-nighttime"},
    {"coords", "converted", "96", "dialogs/demo-coords"},
    {"orbit", "iss", "96", "dialogs/demo-orbit"},
    {"simconnect", "remote", "96", "dialogs/demo-simconnect"},
    {"flightprogress", "flying", "96", "dialogs/demo-flightprogress"},
    {"flighttrack", "details", "96", "dialogs/demo-flighttrack"},
    {"arealist", "countries", "96", "dialogs/demo-arealist"},
    {"pilotlist", "whazzup", "96", "dialogs/demo-pilotlist"},
    {"about", "notices", "96", "dialogs/demo-about-96"},
    {"about", "no-notices", "144", "dialogs/demo-about-144"},
    {"plan-editor", "plan.xml", "96", "dialogs/demo-plan-editor"},
    {"plan-waypoints", "plan.xml", "96", "dialogs/demo-plan-waypoints"},
    {"plan-progress", "plan.xml", "96", "dialogs/demo-plan-progress"},
    {"tour", "plan.xml", "96", "dialogs/demo-tour"},
    {"alert", "clock", "96", "dialogs/demo-alert"},
    {"options", "colors", "96", "dialogs/demo-options"},
    {"vor", "okc", "96", "dialogs/demo-vor"},
    {"airport", "runways", "96", "dialogs/demo-airport-runways"},
    {"alert", "altitude", "96", "dialogs/demo-alert-altitude"},
    {"areafills", "ranked", "96", "dialogs/demo-areafills"},
    {"atclist", "whazzup", "96", "dialogs/demo-atclist"},
    {"pilot", "route", "96", "dialogs/demo-pilot"},
    {"controller", "tower", "96", "dialogs/demo-controller"},
    {"database", "airports", "96", "dialogs/demo-database-airports"},
    {"database", "firs", "96", "dialogs/demo-database-firs"},
    {"searchresults", "sfo", "96", "dialogs/demo-searchresults"},
    {"fir", "oakland", "96", "dialogs/demo-fir"},
    {"ndb", "py", "96", "dialogs/demo-ndb"},
    {"fix", "porte", "96", "dialogs/demo-fix"},
    {"airway", "v25", "96", "dialogs/demo-airway"},
    {"airway", "fixes", "96", "dialogs/demo-airway-fixes"},
    {"waypoint", "user", "96", "dialogs/demo-waypoint"},
    {"importplan", "route", "96", "dialogs/demo-importplan"},
    {"alertlist", "two", "96", "dialogs/demo-alertlist"},
    {"alertpopup", "timer", "96", "dialogs/demo-alertpopup"},
    {"bookmarks", "rainier", "96", "dialogs/demo-bookmarks"},
    {"bookmark", "home", "96", "dialogs/demo-bookmark"},
    {"mapdata", "builtin", "96", "dialogs/demo-mapdata"},
    {"feature", "lake", "96", "dialogs/demo-feature"},
    {"tools", "three", "96", "dialogs/demo-tools"},
    {"tool", "editor", "96", "dialogs/demo-tool"},
    {"newversion", "installer", "96", "dialogs/demo-newversion"},
    {"newversion", "page", "144", "dialogs/demo-newversion-144"},
};

// A fixture named "*.xml" is a file of the tests' data folder.
QString FixtureArgument(const char* AFixture)
{
    // "plan.xml" becomes the full path of dialogs/plan.xml in the data folder, while "KSFO" passes
    // unchanged. Only the ending decides, and it is compared with case, so "plan.XML" would be
    // passed on as a plain name.
    const QString fixture = QLatin1String(AFixture);
    return fixture.endsWith(QLatin1String(".xml")) ? testsupport::FixturePath(QStringLiteral("dialogs/") + fixture)
                                                    : fixture;
}

} // namespace

// Compares the names that --list prints with a fixed list, then checks that the table of pictures
// speaks only of windows in it.
TEST(DialogsDemo, ListsEveryWindow)
{
    const testsupport::TProgramRun run = testsupport::RunProgram(DemoPath(), {QStringLiteral("--list")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QStringList names;
    // Skipping empty parts drops the piece after the last line break, which would otherwise add an
    // empty name. What follows the first colon of a line is cut off; a line without a colon counts
    // whole.
    for (const QString& line : run.Out.split(u'\n', Qt::SkipEmptyParts))
        names << line.section(u':', 0, 0);
    // The comparison covers order and number as well as the names, so a window added to the
    // program, or moved in its list, must be added or moved here too.
    EXPECT_EQ(names, (QStringList{"progress", "debug", "watch", "airport", "goto", "nighttime", "coords", "orbit",
                                  "simconnect", "flightprogress", "flighttrack", "plan-editor", "plan-waypoints",
                                  "plan-progress", "tour", "arealist", "pilotlist", "about", "alert", "options",
                                  "vor", "areafills", "atclist", "pilot", "controller", "database",
                                  "searchresults", "fir", "ndb", "fix", "airway", "waypoint", "importplan", "alertlist",
                                  "alertpopup", "bookmarks", "bookmark", "mapdata", "feature", "tools", "tool",
                                  "newversion"}));
    for (const TDemoPicture& p : Pictures)
        EXPECT_TRUE(names.contains(QLatin1String(p.Show))) << p.Show;
}

// Runs the program once per row, loads the PNG it wrote and compares that with the reference. A
// run that fails or leaves no readable picture ends the test, while a picture that differs is only
// noted, so one pass reports all the differing windows up to such a stop.
TEST(DialogsDemo, DrawsEachWindowAsItsReferencePicture)
{
    // Declared outside the loop because each run below is given this screen's environment; it has
    // to last until the final picture is drawn.
    const testsupport::TOwnScreen screen(QSize(1280, 1024));
    ASSERT_TRUE(screen.Running()) << screen.Error().toStdString();
    const QString folder = testsupport::TempFolder();
    for (const TDemoPicture& p : Pictures) {
        // The row about, no-notices, 144 gives about-no-notices-144.png. The short fixture name is
        // used because a full path would bring slashes into the file name.
        const QString out = folder + QStringLiteral("/%1-%2-%3.png")
                                         .arg(QLatin1String(p.Show), QLatin1String(p.Fixture), QLatin1String(p.Dpi));
        const testsupport::TProgramRun run = testsupport::RunProgram(
            DemoPath(),
            {QStringLiteral("--show"), QLatin1String(p.Show), QStringLiteral("--fixture"), FixtureArgument(p.Fixture),
             QStringLiteral("--dpi"), QLatin1String(p.Dpi), QStringLiteral("--out"), out},
            60000, screen.Environment());
        ASSERT_EQ(run.ExitCode, 0) << p.Show << ": " << run.Err.toStdString();
        QImage picture;
        ASSERT_TRUE(picture.load(out)) << p.Show;
        EXPECT_TRUE(testsupport::MatchesFixtureImage(picture, QLatin1String(p.Reference), 400, 40)) << p.Show;
    }
}

TEST(DialogsDemo, RefusesUnknownWindowsFixturesAndDensities)
{
    // Each set has one wrong value. The second and third name "about", a window that exists, so
    // the refusal can only come from the fixture or the density.
    const QStringList bad[] = {{QStringLiteral("--show"), QStringLiteral("nothing")},
                               {QStringLiteral("--show"), QStringLiteral("about"), QStringLiteral("--fixture"),
                                QStringLiteral("purple")},
                               {QStringLiteral("--show"), QStringLiteral("about"), QStringLiteral("--dpi"),
                                QStringLiteral("9000")}};
    for (const QStringList& arguments : bad) {
        // An output is named in each run so that its absence cannot be the reason for the refusal;
        // /dev/null keeps a picture from being left behind.
        const testsupport::TProgramRun run =
            testsupport::RunProgram(DemoPath(), arguments + QStringList{QStringLiteral("--out"), QStringLiteral("/dev/null")});
        // Exactly 2 is expected, not just any failure, so a crash or another error does not pass
        // for a refusal.
        EXPECT_EQ(run.ExitCode, 2) << arguments.join(u' ').toStdString();
        // The message must carry the program's name followed by the start of an option, which
        // shows that the complaint is about an argument.
        EXPECT_TRUE(run.Err.contains(QStringLiteral("dialogs-demo: --"))) << run.Err.toStdString();
    }
}
