// The main window goes in its order while work it started is still under
// way: a loader thread that reads the database, a layer file's close queued
// by the layer that the close frees. Run under AddressSanitizer, a concern
// used after it went fails these.
#include "MainWindowTest.h"

#include "common/TestSupport.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataFile.h"
#include "navdb/UNavData.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <thread>

namespace {

// Holds the loader back until the window has begun to go (ALogLines, the
// log, holds one more line that it shuts down), so that the window goes
// while the loader reads however slow or fast the machine is. A test that
// fails before it closes the window lets the loader go after a minute.
class TSlowLoader
{
public:
    explicit TSlowLoader(std::function<QStringList()> ALogLines)
    {
        TMainStaticData::SetLoaderHook([this, ALogLines] {
            const auto shutdowns = [&ALogLines] {
                return ALogLines().filter(QStringLiteral("@@@ SHUTTING DOWN")).size();
            };
            const qsizetype before = shutdowns();
            Started = true;
            for (int waited = 0; shutdowns() == before && waited < 12000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    }
    ~TSlowLoader() { TMainStaticData::SetLoaderHook(nullptr); }
    std::atomic<bool> Started{false};
};

// The main window of the configuration AName whose loader is held back,
// shown until the loader has started.
class MainWindowDestructionTest : public MainWindowTest
{
protected:
    void StartSlowly(const QString& AName)
    {
        Form = std::make_unique<TFormMain>(AName);
        Form->show();
        QElapsedTimer time;
        time.start();
        while (!Slow.Started && time.elapsed() < 60000)
            QTest::qWait(5);
        ASSERT_TRUE(Slow.Started);
    }

    TSlowLoader Slow{[] { return LogLines(); }};
};

} // namespace

TEST_F(MainWindowDestructionTest, TheWindowGoesWhileTheLoaderStillReadsTheDatabase)
{
    const QString file = WriteOneAirportDatabase(QStringLiteral("destroy.navdb.zip"));
    WriteConfig(QStringLiteral("slow"), [&file](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), file);
    });
    StartSlowly(QStringLiteral("slow"));
    EXPECT_FALSE(Form->NavDataReady());
    ASSERT_TRUE(Form->close());
    Form.reset();
    // What the loader posted for the window that went is dropped.
    QTest::qWait(50);

    const QStringList lines = LogLines();
    const int loaded = Find(lines, QStringLiteral("Nav data loaded"));
    const int finalized = Find(lines, QStringLiteral("Main window gracefully finalized."));
    ASSERT_GE(loaded, 0);
    ASSERT_GE(finalized, 0);
    // The window waited for the loader before its concerns went.
    EXPECT_LT(loaded, finalized);
    EXPECT_LT(Find(lines, QStringLiteral("@@@ SHUTTING DOWN")), loaded);
}

TEST_F(MainWindowDestructionTest, TheWindowGoesWhileTheLoaderWaitsForItsErrorBox)
{
    // A database that does not exist: the loader asks for a box and waits.
    WriteConfig(QStringLiteral("missing"), [](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"),
                            testsupport::TempFolder() + QStringLiteral("/missing.navdb.zip"));
    });
    StartSlowly(QStringLiteral("missing"));
    // The box is never shown: the window goes before the loader asks.
    ASSERT_TRUE(Form->close());
    Form.reset();
    QTest::qWait(50);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_GE(Find(LogLines(), QStringLiteral("ERROR: Nav database file")), 0);
}

TEST_F(MainWindowTest, TheWindowClosedSoonAfterTheMapAppearsEndsWhenTheDatabaseFailsToLoad)
{
    // A database file that is no database: its load fails and the loader
    // asks for a box, before the close or while the window waits for it.
    const QString broken = WriteTestFile(QStringLiteral("broken.navdb.zip"), "PK\x03\x04 this is no navigation database");
    WriteConfig(QStringLiteral("broken"), [&broken](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), broken);
    });
    for (const bool failWhileClosing : {true, false})
    {
        SCOPED_TRACE(failWhileClosing ? "the load fails while the window closes" : "the load fails first");
        std::atomic<bool> closing{false};
        if (failWhileClosing)
            TMainStaticData::SetLoaderHook([&closing] {
                while (!closing)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Into the window's wait for the loader.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            });
        Boxes.clear();
        Form = std::make_unique<TFormMain>(QStringLiteral("broken"));
        Form->show();
        QElapsedTimer time;
        time.start();
        while (!Form->MapCtrl() && time.elapsed() < 60000)
            QTest::qWait(5);
        ASSERT_NE(Form->MapCtrl(), nullptr);
        QTest::qWait(300);
        closing = true;
        ASSERT_TRUE(Form->close());
        Form.reset();
        TMainStaticData::SetLoaderHook(nullptr);
        QTest::qWait(50);

        const QStringList lines = LogLines();
        EXPECT_GE(Find(lines, QStringLiteral("ERROR: Unable to fully load Nav database file: ") + broken), 0);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_GE(Find(lines, QStringLiteral("THE END.")), Find(lines, QStringLiteral("ERROR: Unable to fully load")));
        // The box of a window that closed is never shown.
        if (failWhileClosing)
        {
            EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
        }
    }
}

TEST_F(MainWindowTest, TheWindowGoesWhileALayerFilesCloseIsQueued)
{
    WriteConfig(QStringLiteral("queued"), NoDatabaseNorShippedLayerFiles);
    Start(QStringLiteral("queued"));
    auto square = [](double ALat, double ALon, double ASize) {
        auto p = [](double ALat2, double ALon2) {
            return TMapPoint{qint32(qRound(ALat2 * 1e7)), qint32(qRound(ALon2 * 1e7))};
        };
        return TMapFeature{{TMapPath{true, {p(ALat, ALon), p(ALat, ALon + ASize), p(ALat + ASize, ALon + ASize),
                                            p(ALat + ASize, ALon)}}}};
    };
    TMapDataLayer layer;
    layer.Folder = QStringLiteral("zones");
    layer.HasGeometry = true;
    layer.Features = {square(40, -90, 5)};
    TMapDataFile file;
    file.Layers = {layer};
    const QString name = testsupport::TempFolder() + QStringLiteral("/zones.mapdata");
    WriteMapDataFile(name, file);
    ASSERT_EQ(Form->Layers().OpenLayerFiles({name}), QString());
    TLayerRegistry& registry = *Form->Layers().LayerRegistry();
    TLayer* opened = registry.Find(QStringLiteral("map.zones"));
    ASSERT_NE(opened, nullptr);
    Form->MapCtrl()->grabFramebuffer();

    // The close, a reorder and a data set's move wait for the present call
    // to return; the window goes first.
    registry.Unload(opened);
    Form->Layers().ReorderLayerFile(name, name);
    if (TLayer* coast = registry.Find(QStringLiteral("data.1")))
        Form->Layers().ReorderLayer(coast, coast);
    ASSERT_TRUE(Form->close());
    Form.reset();
    QTest::qWait(50);
    // Still listed: the queued close was dropped with the window.
    TConfig config;
    config.LoadUserConfig(QStringLiteral("queued"));
    int count = config.ReadInt(QStringLiteral("LayerFiles"), QStringLiteral("Count"), 0, false);
    EXPECT_EQ(count, 1);
}
