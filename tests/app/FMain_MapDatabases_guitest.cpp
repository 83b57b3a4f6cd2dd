// Map database files in the main window, and the globe's animation and
// orbit. The map databases are small zip archives made here by the tests.
#include "MainWindowTest.h"

#include "foundation/CorZip.h"
#include "globe/CtrlWorldMapGL.h"
#include "mapdata/UDataArchive.h"
#include "mapdata/UMapDataFile.h"

#include <QAction>
#include <QBuffer>
#include <QFileInfo>
#include <QThread>

#include <GL/gl.h>

#include <cmath>

namespace {

// Colon-separated line data as the databases carry it: UTF-16, CR LF.
QByteArray LineData(const QString& AText)
{
    // The text is expected with plain LF ends; a CR LF passed in would come out with two CRs.
    QString text = AText;
    text.replace(u'\n', QStringLiteral("\r\n"));
    // Two bytes for each UTF-16 unit, in the machine's byte order and with no byte order mark
    // unless the text brings one. "7\n" becomes three units, hence 6 bytes. The array copies them,
    // so the local string may go.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A line of ANodes points from (ALat, 0) eastwards, ended by a separator line.
QString Polyline(int ANodes, double ALat)
{
    // Points lie 2.5 degrees apart: five nodes run from longitude 0 to 10.
    QString text;
    for (int i = 0; i < ANodes; ++i)
        text += QStringLiteral("%1:%2\n").arg(ALat).arg(i * 2.5);
    // The word is no number and so ends the polyline. It is loaded as a node of its own, which is
    // why a line of 5 nodes counts as 6 in the tests below.
    return text + QStringLiteral("end\n");
}

// A map database with the line entries of AEntries (name, node count).
QString MakeDatabase(const QString& AName, const QList<std::pair<QString, int>>& AEntries)
{
    const QString file = testsupport::TempFolder() + u'/' + AName;
    const IZipPtr zip = NewZip();
    zip->CreateZip(file);
    for (const auto& [entry, nodes] : AEntries)
    {
        // Every entry lies on latitude 10, so the number of nodes is what tells the entries apart.
        const QByteArray data = LineData(Polyline(nodes, 10));
        zip->AddBytes(entry, data.constData(), data.size());
    }
    // Closed before the name is returned, so that the test opens a finished archive.
    zip->Close();
    return file;
}

int Count(const QStringList& ALines, const QString& AText)
{
    // Counts the lines that contain the text, with case respected. On the log this is the total so
    // far, not the number since the last look.
    return int(ALines.filter(AText).size());
}

} // namespace

TEST(ColonSeparatedLayerData, ReadsPairsSeparatorsAndRejectsNoNumbers)
{
    // A separator is expected as the node (0, 0). In the second row the empty line gives nothing,
    // "end" gives (0, 0), and the last line counts though no line end follows it: three nodes. In
    // the last row the byte order mark must be dropped, or the line would not begin with a number.
    const struct
    {
        QString Text;
        std::vector<TLatLon> Nodes;
    } rows[] = {
        {QStringLiteral("-1.5:2\n3:-4.25\n"), {{-1.5, 2}, {3, -4.25}}},
        // A line that begins with no number ends a polyline; empty ones are skipped.
        {QStringLiteral("1:2\n\nend\n5:6"), {{1, 2}, {0, 0}, {5, 6}}},
        // Without the delimiter the one number is both.
        {QStringLiteral("7\n"), {{7, 7}}},
        {QStringLiteral("\uFEFF1:2\n"), {{1, 2}}},
    };
    for (const auto& row : rows)
    {
        // The buffer works on this array without copying it, so the array has to outlive the
        // buffer.
        QByteArray data = LineData(row.Text);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        const QByteArray vector = TMainMapDatabases::ImportColonSeparatedLayerData(buffer, u':');
        // The result is a plain run of TLatLon values. The size is asserted first because the loop
        // below reads as many nodes as the row expects and would run past a shorter array.
        ASSERT_EQ(vector.size(), qsizetype(row.Nodes.size() * sizeof(TLatLon))) << row.Text.toStdString();
        const auto* nodes = reinterpret_cast<const TLatLon*>(vector.constData());
        for (size_t i = 0; i < row.Nodes.size(); ++i)
        {
            // Exact comparison is right here: the values, such as -1.5 and -4.25, have exact
            // binary forms.
            EXPECT_EQ(nodes[i].Latitude, row.Nodes[i].Latitude) << row.Text.toStdString();
            EXPECT_EQ(nodes[i].Longitude, row.Nodes[i].Longitude) << row.Text.toStdString();
        }
    }
    // The second line does begin with a number, so it is no separator like "end", and the word
    // after the delimiter is an error instead.
    QByteArray bad = LineData(QStringLiteral("1:2\n3:x\n"));
    QBuffer buffer(&bad);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(TMainMapDatabases::ImportColonSeparatedLayerData(buffer, u':'), EConvertError);
}

TEST_F(MainWindowTest, MapDatabaseLinesAreCompiledOnceAndAgainForAnotherDatabase)
{
    Start();
    Boxes.clear();
    TMainMapDatabases& databases = Form->MapDatabases();
    // The counts differ so that mixed-up entries would show: 5, 7 and 4 nodes are loaded as 6, 8
    // and 5. The numbers 52, 53 and 54 stand for the overview, the detailed coastlines and the
    // borders, in the order of the entries here.
    const QString first = MakeDatabase(QStringLiteral("first.mapdb"), {{QStringLiteral("simplecoast.dat"), 5},
                                                                        {QStringLiteral("coastlines.dat"), 7},
                                                                        {QStringLiteral("countries.dat"), 4}});
    ASSERT_TRUE(databases.LoadMapDatabase(first));
    // Each line with its separator.
    EXPECT_EQ(databases.LoadedNodes(52), 6);
    EXPECT_EQ(databases.LoadedNodes(53), 8);
    EXPECT_EQ(databases.LoadedNodes(54), 5);
    QStringList log = LogLines();
    // One compilation for each of the three entries.
    EXPECT_EQ(Count(log, QStringLiteral("Compiling map data from \"")), 3);
    // Compiled in the user's folder, recording where they came from.
    const QString compiled = TMainMapDatabases::CompiledFileName(UserDataFolder(), QStringLiteral("countries.dat"));
    ASSERT_TRUE(QFileInfo::exists(compiled));
    {
        QFile stream(compiled);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        // Reads the compiled file back to see that it names both its entry and the database it was
        // made from.
        const TMapDataLayer layer = ReadFirstLineLayer(stream);
        EXPECT_EQ(layer.Metadata.First(dcTitle), QStringLiteral("Map data compiled from countries.dat of a map database"));
        EXPECT_TRUE(layer.Metadata.First(dcSource).contains(QFileInfo(first).absoluteFilePath()));
    }
    EXPECT_EQ(Config->ReadString(QStringLiteral("Global"), QStringLiteral("MapDatabaseName"), QString()),
              QFileInfo(first).absoluteFilePath());

    // The same database again: the compiled files are read.
    ASSERT_TRUE(databases.LoadMapDatabase(first));
    log = LogLines();
    // The log keeps growing, so an unchanged 3 means that nothing was compiled this time, while
    // the three loads of compiled files are new.
    EXPECT_EQ(Count(log, QStringLiteral("Compiling map data from \"")), 3);
    EXPECT_EQ(Count(log, QStringLiteral("Loading precompiled map data from \"")), 3);
    EXPECT_EQ(databases.LoadedNodes(54), 5);

    // Another database of the same entries: its own lines, compiled anew.
    const QString second = MakeDatabase(QStringLiteral("second.mapdb"), {{QStringLiteral("simplecoast.dat"), 9},
                                                                          {QStringLiteral("coastlines.dat"), 3},
                                                                          {QStringLiteral("countries.dat"), 2}});
    // The compiled files of the first database bear the same entry names, so the name alone must
    // not decide whether they are used. The total rises from 3 to 6 compilations, and 9, 3 and 2
    // nodes give 10, 4 and 3.
    ASSERT_TRUE(databases.LoadMapDatabase(second));
    EXPECT_EQ(Count(LogLines(), QStringLiteral("Compiling map data from \"")), 6);
    EXPECT_EQ(databases.LoadedNodes(52), 10);
    EXPECT_EQ(databases.LoadedNodes(53), 4);
    EXPECT_EQ(databases.LoadedNodes(54), 3);

    // One without "countries.dat": the borders stay away, though a compiled
    // file of that name is there.
    const QString third = MakeDatabase(QStringLiteral("third.mapdb"), {{QStringLiteral("simplecoast.dat"), 5},
                                                                        {QStringLiteral("coastlines.dat"), 7}});
    ASSERT_TRUE(databases.LoadMapDatabase(third));
    EXPECT_EQ(databases.LoadedNodes(54), 0);
    // glIsList asks the context that is current in this thread, so the map's own has to be made
    // current first and released afterwards.
    Form->MapCtrl()->makeCurrent();
    // The display lists have the same numbers as the node counts: the borders' list must be gone,
    // not just counted as empty, while the coastlines' list is there.
    EXPECT_FALSE(glIsList(54));
    EXPECT_TRUE(glIsList(53));
    Form->MapCtrl()->doneCurrent();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
}

TEST_F(MainWindowTest, ABrokenMapDatabaseChangesNothing)
{
    Start();
    Boxes.clear();
    TMainMapDatabases& databases = Form->MapDatabases();
    // This database stays the loaded one throughout: its 4 nodes and the separator are the 5
    // expected after both failures.
    const QString good = MakeDatabase(QStringLiteral("good.mapdb"), {{QStringLiteral("countries.dat"), 4}});
    ASSERT_TRUE(databases.LoadMapDatabase(good));
    const QString name = Config->ReadString(QStringLiteral("Global"), QStringLiteral("MapDatabaseName"), QString());

    // Not a zip archive; and a zip whose line file holds a word for a number.
    const QString notZip = testsupport::TempFolder() + QStringLiteral("/notzip.mapdb");
    {
        QFile file(notZip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("just text");
    }
    const QString badNumber = testsupport::TempFolder() + QStringLiteral("/badnumber.mapdb");
    {
        const IZipPtr zip = NewZip();
        zip->CreateZip(badNumber);
        // This entry is sound and stands before the broken one, so a load that kept what it had
        // read until the error would leave a trace of it.
        const QByteArray lines = LineData(QStringLiteral("1:2\n1:2\n"));
        zip->AddBytes(QStringLiteral("simplecoast.dat"), lines.constData(), lines.size());
        const QByteArray bad = LineData(QStringLiteral("1:2\n3:x\n"));
        zip->AddBytes(QStringLiteral("countries.dat"), bad.constData(), bad.size());
        zip->Close();
    }
    for (const QString& file : {notZip, badNumber})
    {
        // Cleared for each file, so that the one box expected belongs to this load.
        Boxes.clear();
        EXPECT_FALSE(databases.LoadMapDatabase(file));
        ASSERT_EQ(Boxes.size(), 1);
        EXPECT_TRUE(Boxes.first().startsWith(QStringLiteral("The map database \""))) << Boxes.first().toStdString();
        EXPECT_EQ(Config->ReadString(QStringLiteral("Global"), QStringLiteral("MapDatabaseName"), QString()), name);
        EXPECT_EQ(databases.LoadedNodes(54), 5);
    }
    // The good database has no "simplecoast.dat", so a compiled file of that name would come from
    // the broken one, whose first entry could be read.
    EXPECT_FALSE(QFileInfo::exists(TMainMapDatabases::CompiledFileName(UserDataFolder(), QStringLiteral("simplecoast.dat"))));
}

TEST_F(MainWindowTest, MapOpenLoadsTheChosenDatabase)
{
    Start();
    Boxes.clear();
    const QString file = MakeDatabase(QStringLiteral("chosen.mapdb"), {{QStringLiteral("coastlines.dat"), 3}});
    // Stands in for the file dialog. The function refers to the local file name, so it is taken
    // away again before the test ends.
    TMainMapDatabases::SetOpenDialogFunc([&file](QWidget*) { return file; });
    Form->Command(QStringLiteral("CmdMapOpenMapData"))->trigger();
    TMainMapDatabases::SetOpenDialogFunc(nullptr);
    EXPECT_EQ(Form->MapDatabases().LoadedNodes(53), 4);
    // The next reload of the map data opens it again, then the built-in lines come.
    Form->Options().ReloadMapData();
    // One line from the command and one from the reload.
    EXPECT_EQ(Count(LogLines(), QStringLiteral("Loading static map data from \"")), 2);
}

TEST_F(MainWindowTest, AnOpenedMapDatabasesCoastlinesAreDrawnTheOverviewOrTheDetailByZoom)
{
    WriteConfig(QString(), [](TConfig& C) {
        NoDatabaseNorShippedLayerFiles(C);
        // A colour that nothing else on the globe has.
        for (const char* name : {"CoastlineColorEquatorial", "CoastlineColorPolar"})
            C.WriteString(QStringLiteral("Global"), QString::fromLatin1(name), QStringLiteral("FF00FF00"));
    });
    Start();
    // The overview runs along 30 degrees south, the detail along 32, both
    // over the open South Atlantic.
    const QString file = testsupport::TempFolder() + QStringLiteral("/atlantic.mapdb");
    {
        const IZipPtr zip = NewZip();
        zip->CreateZip(file);
        auto line = [](double ALat) {
            QString text;
            // Seven points from 20 to 5 degrees west. Steps of 2.5 are exact in binary, so the
            // last point is not lost to rounding.
            for (double lon = -20; lon <= -5; lon += 2.5)
                text += QStringLiteral("%1:%2\n").arg(ALat).arg(lon);
            return LineData(text + QStringLiteral("end\n"));
        };
        const QByteArray overview = line(-30), detail = line(-32);
        zip->AddBytes(QStringLiteral("simplecoast.dat"), overview.constData(), overview.size());
        zip->AddBytes(QStringLiteral("coastlines.dat"), detail.constData(), detail.size());
        zip->Close();
    }
    TWorldMapGL* map = Form->MapCtrl();
    // Shading would change the colour that is looked for, and the terminator would be a further
    // line on the globe.
    map->SetNightShading(false);
    map->SetNightTerminator(false);
    // How many points of a latitude's line show the line's colour.
    auto drawnAlong = [this, map](double ALat) {
        QImage frame;
        map->CopyFrameToBitmap(frame);
        // The frame is in device pixels, the projected point in the window's logical ones: at a
        // ratio of 2, x = 100.5 is column 201 of the frame.
        const double ratio = frame.devicePixelRatio();
        int drawn = 0;
        // 23 samples, half a degree apart, that keep clear of both ends of the line. More than 15
        // hits count as drawn, which leaves room for a few that miss.
        for (double lon = -18; lon <= -7; lon += 0.5)
        {
            double x = 0, y = 0;
            // A point that cannot be placed in the window counts as not drawn.
            if (!map->LatLonToClient(ALat, lon, x, y))
                continue;
            bool near = false;
            // Looks two pixels up and down, since the line need not pass exactly through the
            // rounded point. The search ends at the first hit, so a sample counts once at most.
            for (int dy = -2; dy <= 2 && !near; ++dy)
                near = frame.rect().contains(int(x * ratio), int(y * ratio) + dy) &&
                       NearColor(frame.pixel(int(x * ratio), int(y * ratio) + dy), qRgb(255, 0, 255));
            drawn += near;
        }
        return drawn;
    };
    // Midway between the two latitudes and midway along the lines, so that both are in view.
    map->SetCenter(MakeLatLon(-31, -12.5));
    // Measured before the database is opened: neither latitude shows the colour yet, so later hits
    // come from its lines.
    for (int zoom : {6, 8})
    {
        map->SetZoom(zoom);
        EXPECT_EQ(drawnAlong(-30), 0) << zoom;
        EXPECT_EQ(drawnAlong(-32), 0) << zoom;
    }
    TMainMapDatabases::SetOpenDialogFunc([&file](QWidget*) { return file; });
    Form->Command(QStringLiteral("CmdMapOpenMapData"))->trigger();
    TMainMapDatabases::SetOpenDialogFunc(nullptr);
    map->SetZoom(6);
    EXPECT_GT(drawnAlong(-30), 15) << "the overview at zoom 6";
    EXPECT_EQ(drawnAlong(-32), 0) << "not the detail at zoom 6";
    map->SetZoom(8);
    EXPECT_EQ(drawnAlong(-30), 0) << "not the overview at zoom 8";
    EXPECT_GT(drawnAlong(-32), 15) << "the detail at zoom 8";
    // A reload of the map data brings the built-in lines back.
    Form->Options().ReloadMapData();
    // The zoom is still 8, where the detail was drawn a moment ago, so its absence is due to the
    // reload.
    EXPECT_EQ(drawnAlong(-32), 0);
}

// ---------------------------------------------------------------------------
// Animation and orbit

TEST(GlobeAnimation, TurnShrinksWithTheZoomAndReverses)
{
    // At zoom 4 the turn of -0.2 degrees is halved, at zoom 1 it stays whole, and reverse changes
    // the sign.
    EXPECT_DOUBLE_EQ(TMainAnimation::AnimationTurn(-0.2, 4, false), -0.1);
    EXPECT_DOUBLE_EQ(TMainAnimation::AnimationTurn(-0.2, 4, true), 0.1);
    EXPECT_DOUBLE_EQ(TMainAnimation::AnimationTurn(-0.2, 1, false), -0.2);
}

TEST_F(MainWindowTest, TheAnimationTurnsTheGlobeAndTheNightWithIt)
{
    Start();
    Boxes.clear();
    TMainAnimation& animation = Form->Animation();
    TWorldMapGL* map = Form->MapCtrl();
    ASSERT_FALSE(map->FreeRotation());
    QAction* animate = Form->Command(QStringLiteral("CmdMapAnimate"));
    animate->trigger();
    EXPECT_TRUE(animation.AnimationRunning());
    EXPECT_TRUE(animate->isChecked());
    // Stopped again at once, so that the timer's own ticks do not mix with those made by hand.
    animation.StopAnimation();
    // One tick by hand: the turn of the zoom, the night shading with it.
    for (const bool reverse : {false, true})
    {
        Form->Command(QStringLiteral("CmdMapAnimateReverse"))->setChecked(reverse);
        const double before = Form->NightTime().AnimateTimeOffset();
        const double lon = map->MapCenter().Longitude;
        animation.TimerAnimationTimer();
        const double turn = TMainAnimation::AnimationTurn(animation.AnimateSpeedLon(), map->ZoomFactor(), reverse);
        // A full turn of 360 degrees is one day, with the opposite sign: a turn of -0.2 moves the
        // night by 0.2 / 360, about 0.00056 days or 48 seconds.
        EXPECT_NEAR(Form->NightTime().AnimateTimeOffset() - before, -turn / 360.0, 1e-12);
        // The remainder takes care of the date line: from 179.9 to -179.9 is -359.8, which becomes
        // 0.2. This compares the size of the turn; its direction shows in the offset above.
        EXPECT_NEAR(std::abs(std::remainder(map->MapCenter().Longitude - lon, 360.0)), std::abs(turn), 1e-6);
    }
    animation.StopAnimation();
    EXPECT_EQ(Form->NightTime().AnimateTimeOffset(), 0.0);
    EXPECT_FALSE(animate->isChecked());
}

TEST_F(MainWindowTest, OrbitStartsUnderFreeRotationAndWhileOrbitingOnlyStops)
{
    Start();
    Boxes.clear();
    int dialogs = 0;
    // Stands in for the orbit dialog: counts its calls, sets the speed-up through the reference
    // and returns true for accepted.
    TMainAnimation::SetOrbitDialogFunc([&dialogs](QWidget*, double&, double&, double& ASpeedUp, bool&) {
        ++dialogs;
        ASpeedUp = 300;
        return true;
    });
    TMainAnimation& animation = Form->Animation();
    QAction* orbit = Form->Command(QStringLiteral("CmdMapOrbit"));
    // The animation is running when the orbit is asked for, so the test also sees that the orbit
    // ends it.
    animation.StartAnimation();
    orbit->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(animation.OrbitRunning());
    EXPECT_TRUE(orbit->isChecked());
    EXPECT_FALSE(animation.AnimationRunning());
    EXPECT_TRUE(Form->MapCtrl()->FreeRotation());
    EXPECT_TRUE(Form->Command(QStringLiteral("CmdMapFreeRotation"))->isChecked());
    EXPECT_EQ(Config->ReadFloat(QStringLiteral("Global"), QStringLiteral("OrbitSpeedUp"), 0), 300.0);
    // Again while it runs: it stops, without the dialog.
    orbit->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(animation.OrbitRunning());
    EXPECT_FALSE(orbit->isChecked());
    // North Down and the north arrow stop it too.
    orbit->trigger();
    // Asserted before every way of stopping, as the expectation after it would also hold for an
    // orbit that had not started.
    ASSERT_TRUE(animation.OrbitRunning());
    Form->Command(QStringLiteral("CmdMapNorthDown"))->trigger();
    EXPECT_FALSE(animation.OrbitRunning());
    orbit->trigger();
    ASSERT_TRUE(animation.OrbitRunning());
    Form->MapCommands().MapNorthArrowClick();
    EXPECT_FALSE(animation.OrbitRunning());
    // Starting the animation ends an orbit.
    orbit->trigger();
    ASSERT_TRUE(animation.OrbitRunning());
    animation.StartAnimation();
    EXPECT_FALSE(animation.OrbitRunning());
    EXPECT_EQ(Form->NightTime().AnimateTimeOffset(), 0.0);
    // The function refers to the local counter, so it must not stay set after the test.
    TMainAnimation::SetOrbitDialogFunc(nullptr);
}
