/*
 * Runs the tile loader against a local HTTP test server and checks addresses, cache files, decoded
 * pixels, queue order, retries and shutdown. Most tests call Pixels, which returns an empty array
 * for a tile that is not cached, then process events until a notification or a state such as
 * HasFailed appears. Notifications arrive through the main thread's event loop, so a test that
 * only sleeps receives none. The clock offset, the once-only download warning and the default
 * addresses belong to the process rather than to one loader, so tests that depend on the warning
 * reset it first, and the test that changes the addresses puts them back.
 */
#include "globe/UOSMTiles.h"

#include "TileTestServer.h"
#include "common/TestSupport.h"
#include "foundation/ULogger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The three channels of each colour differ, so a swapped byte order cannot pass unnoticed. The two
// colours tell two versions of a tile apart, such as the cached one and the one on the server.
const QColor kRed(200, 10, 20);
const QColor kBlue(10, 20, 200);

// The BGRA bytes of the first pixel.
QByteArray FirstPixel(const QByteArray& APixels)
{
    // An empty array gives an empty result, so comparing a missing tile with Bgra fails as a
    // normal expectation instead of reading past the end.
    return APixels.left(4);
}

QByteArray Bgra(const QColor& AColor)
{
    // kRed becomes the bytes 20, 10, 200, 255. The length is passed explicitly below, so a channel
    // of zero does not end the array early.
    const char bytes[4] = {char(AColor.blue()), char(AColor.green()), char(AColor.red()), char(AColor.alpha())};
    return QByteArray(bytes, 4);
}

// ASSERT_TRUE needs a void function and leaves only this one: a failed open marks the test as
// failed, but the caller carries on.
void WriteFile(const QString& APath, const QByteArray& ABytes)
{
    // QFile does not create folders, so the level and column folders of a tile path have to exist
    // before the open.
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when it goes out of scope, so its content is on hand for the loader as
    // soon as this function returns.
    file.write(ABytes);
}

QByteArray ReadFile(const QString& APath)
{
    QFile file(APath);
    // A file that cannot be opened looks like an empty one. For the log this means a size of 0
    // before its first line is written.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below a folder (temporary ones included).
QStringList FilesIn(const QString& AFolder)
{
    QStringList files;
    // Without QDir::Hidden, names that begin with a dot would be skipped on Unix, and a leftover
    // temporary file could be missed.
    QDirIterator it(AFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The log keeps growing during the run, so callers either note its size first and look at what
// follows, or search from the end.
QByteArray ReadLog()
{
    return ReadFile(LogFileName());
}

// A loader against the test server with a counter of its notifications.
struct TLoaderFixture
{
    explicit TLoaderFixture(const QString& ATemplate, int AMaxAgeDays = 0, bool AOffline = false)
        : Folder(testsupport::TempFolder() + QStringLiteral("/"))
    {
        // The callback captures this, so the fixture has to stay at the address where it was built
        // and must not be moved.
        Loader = std::make_unique<TOSMTileLoader>(
            Folder,
            [this](TOSMTileLoader& Sender) {
                ++Notified;
                // This flag and the next describe the latest notification only. Both start as
                // false, so a callback that never ran fails the checks too.
                SenderOk = &Sender == Loader.get();
                OnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            },
            ATemplate, AMaxAgeDays, AOffline);
    }

    // Processes events until ACount notifications ran.
    bool WaitForNotifications(int ACount) { return QTest::qWaitFor([&] { return Notified >= ACount; }, 10000); }

    // Ends in a slash, so tests can append a relative path such as 3/5/2.png directly.
    QString Folder;
    std::unique_ptr<TOSMTileLoader> Loader;
    // A running total that is not reset between waits: waiting for a second notification takes a
    // count of 2.
    int Notified = 0;
    bool SenderOk = false;
    bool OnMainThread = false;
};

} // namespace

// ---------------------------------------------------------------------------
// Keys, cache paths, addresses

TEST(OSMTiles, KeyCachePathAndAddress)
{
    // The level starts at bit 56, the column at bit 28 and the row at bit 0. The next case fills
    // both 28 bit fields with their highest value, 2^28 - 1, to show that neither spills into its
    // neighbour.
    EXPECT_EQ(TOSMTileLoader::Key(3, 5, 2), (quint64(3) << 56) + (quint64(5) << 28) + 2);
    EXPECT_EQ(TOSMTileLoader::Key(28, (1 << 28) - 1, (1 << 28) - 1),
              (quint64(28) << 56) | (quint64((1 << 28) - 1) << 28) | quint64((1 << 28) - 1));

    // The folder gains its delimiter; one folder per level and column.
    TOSMTileLoader loader(QStringLiteral("/cache/tiles"), nullptr, QStringLiteral("https://h/{z}/{x}/{y}.png"), 0,
                          true);
    EXPECT_EQ(loader.Folder(), QStringLiteral("/cache/tiles/"));
    EXPECT_EQ(loader.CachePath(3, 5, 2), QStringLiteral("/cache/tiles/3/5/2.png"));

    struct TCase
    {
        const char* Template;
        const char* Url;
    };
    const TCase cases[] = {
        {"https://h/{z}/{x}/{y}.png", "https://h/3/5/2.png"},
        // Row before column, and a placeholder used twice.
        {"https://h/tile?y={y}&x={x}&z={z}&level={z}", "https://h/tile?y=2&x=5&z=3&level=3"},
        // A fixed picture is used as given.
        {"https://h/fixed.png", "https://h/fixed.png"},
        // No template: the public server.
        {"", "https://tile.openstreetmap.org/3/5/2.png"},
    };
    // Level 3, column 5 and row 2 are three different numbers, so a mixed-up placeholder changes
    // the address. The loaders are offline and have no callback, as only the address is built.
    for (const TCase& c : cases) {
        TOSMTileLoader l(QStringLiteral("/c/"), nullptr, QString::fromLatin1(c.Template), 0, true);
        EXPECT_EQ(l.TileUrl(3, 5, 2), QString::fromLatin1(c.Url)) << c.Template;
    }
    EXPECT_EQ(TileUserAgent(), QStringLiteral("Halvex/2.0 (OpenStreetMap tile viewer; https://www.corvane.example)"));
}

TEST(OSMTiles, SettingsReplaceServerAndAddress)
{
    // Both settings are shared by the whole process, so they are saved here and restored at the
    // end. EXPECT rather than ASSERT in between lets the restore run even if a check fails.
    const QString server = DefaultTileServer();
    const QString maker = TileMakerWebAddress();
    SetDefaultTileServer(QStringLiteral("https://tiles.example.org/"));
    SetTileMakerWebAddress(QStringLiteral("https://maker.example"));
    // The server address already ends in a slash, and the template must not contain a second one.
    EXPECT_EQ(DefaultTileUrlTemplate(), QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png"));
    EXPECT_EQ(TileUserAgent(), QStringLiteral("Halvex/2.0 (OpenStreetMap tile viewer; https://maker.example)"));
    SetDefaultTileServer(server);
    SetTileMakerWebAddress(maker);
}

// ---------------------------------------------------------------------------
// Pictures

TEST(OSMTiles, DecodePngGivesBgraRowsFromTheTop)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(1, 2, 3, 255));
    image.setPixelColor(0, 0, QColor(10, 20, 30, 128)); // top left, half transparent
    image.setPixelColor(2, 1, QColor(200, 100, 50));    // bottom right
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));

    int w = -1, h = -1;
    QByteArray pixels;
    ASSERT_TRUE(DecodePng(png, w, h, pixels));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    ASSERT_EQ(pixels.size(), 3 * 2 * 4);
    // The bytes are 30, 20, 10, 128. Multiplied by the alpha of 128, the first would be about 15
    // instead of 30.
    EXPECT_EQ(pixels.mid(0, 4), QByteArray("\x1e\x14\x0a\x80", 4));      // B G R A, not premultiplied
    // Row 1, column 2 of a picture three pixels wide starts at byte (3 + 2) * 4 = 20, with no
    // padding between rows. Stored from the bottom up, the same pixel would start at byte 8.
    EXPECT_EQ(pixels.mid((1 * 3 + 2) * 4, 4), QByteArray("\x32\x64\xc8\xff", 4));
    EXPECT_EQ(pixels.mid(4, 4), QByteArray("\x03\x02\x01\xff", 4));

    // What is not a usable picture.
    QImage huge(9000, 1, QImage::Format_ARGB32);
    huge.fill(Qt::white);
    QByteArray hugePng;
    QBuffer hugeBuffer(&hugePng);
    hugeBuffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(huge.save(&hugeBuffer, "PNG"));
    // No bytes at all, text, a PNG cut off half way, and a well-formed PNG that is refused for its
    // width of 9000 pixels.
    const QByteArray bad[] = {QByteArray(), QByteArray("not a picture"), png.left(png.size() / 2), hugePng};
    for (const QByteArray& bytes : bad) {
        // On the first pass w, h and pixels still hold the good picture, so the checks below show
        // that a failure clears the outputs instead of leaving them alone.
        EXPECT_FALSE(DecodePng(bytes, w, h, pixels)) << bytes.size();
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_TRUE(pixels.isEmpty());
    }
}

TEST(OSMTiles, GlyphIsAFoldedMapWithAPin)
{
    const QImage glyph = OSMTilesGlyph();
    EXPECT_EQ(glyph.size(), QSize(16, 16));
    // A depth of 24 bits leaves no alpha channel, so magenta marks the transparent area.
    EXPECT_EQ(glyph.depth(), 24);
    EXPECT_EQ(glyph.pixel(0, 0), qRgb(255, 0, 255));    // transparency colour around the map
    EXPECT_EQ(glyph.pixel(15, 15), qRgb(255, 0, 255));
    EXPECT_EQ(glyph.pixel(3, 8), qRgb(226, 232, 200));  // the map's paper
    EXPECT_EQ(glyph.pixel(5, 7), qRgb(90, 90, 90));     // a fold
    EXPECT_EQ(glyph.pixel(7, 4), qRgb(230, 30, 30));    // inside the pin
    EXPECT_EQ(glyph.pixel(2, 11), qRgb(220, 150, 60));  // start of the route
}

// ---------------------------------------------------------------------------
// Downloads and the cache

TEST(OSMTiles, DownloadsCachesAndNotifiesOnTheMainThread)
{
    TTileTestServer server;
    const QByteArray png = MakeTilePng(kRed);
    server.ServeTile(3, 5, 2, png);
    TLoaderFixture f(server.Template());

    int w = -1, h = -1;
    EXPECT_TRUE(f.Loader->Pixels(3, 5, 2, w, h).isEmpty());
    // The size started at -1, so zero shows that a miss writes to the outputs as well.
    EXPECT_EQ(w, 0);
    ASSERT_TRUE(f.WaitForNotifications(1));
    EXPECT_TRUE(f.SenderOk);
    EXPECT_TRUE(f.OnMainThread);
    EXPECT_EQ(server.Requests(), QStringList{QStringLiteral("/3/5/2.png")});
    EXPECT_EQ(server.LastUserAgent(), TileUserAgent().toUtf8());

    // The body went to the cache as it came, and nothing else stayed there.
    const QString path = f.Folder + QStringLiteral("3/5/2.png");
    EXPECT_EQ(ReadFile(path), png);
    EXPECT_EQ(QDir(f.Folder + QStringLiteral("3/5")).entryList(QDir::Files), QStringList{QStringLiteral("2.png")});

    const QByteArray pixels = f.Loader->Pixels(3, 5, 2, w, h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    ASSERT_EQ(pixels.size(), 256 * 256 * 4);
    EXPECT_EQ(FirstPixel(pixels), Bgra(kRed));
    // The second call to Pixels found the tile in place and did not lead to another download.
    EXPECT_EQ(f.Loader->AcceptedCount(), 1);
}

TEST(OSMTiles, FollowsARedirectWithinHttp)
{
    TTileTestServer server;
    // The Location has neither scheme nor host, so it must be resolved against the address that
    // was requested.
    server.Serve(QStringLiteral("/4/1/1.png"),
                 TTestAnswer{302, {}, {{"Location", "/moved/tile.png"}}, false, false});
    TTestAnswer moved;
    moved.Body = MakeTilePng(kBlue);
    server.Serve(QStringLiteral("/moved/tile.png"), moved);
    TLoaderFixture f(server.Template());
    int w, h;
    f.Loader->Pixels(4, 1, 1, w, h);
    ASSERT_TRUE(f.WaitForNotifications(1));
    // The picture is found under the key that was asked for, 4/1/1, whatever path the redirect led
    // to.
    EXPECT_EQ(FirstPixel(f.Loader->Pixels(4, 1, 1, w, h)), Bgra(kBlue));
}

TEST(OSMTiles, CachedAndOfflineTilesNeedNoNetwork)
{
    TTileTestServer server;
    for (const bool offline : {false, true}) {
        TLoaderFixture f(server.Template(), 0, offline);
        // The file is written after the loader was built and is still found, so the loader cannot
        // rely on a list of the folder made at construction.
        WriteFile(f.Folder + QStringLiteral("5/10/12.png"), MakeTilePng(kBlue));
        int w, h;
        EXPECT_EQ(FirstPixel(f.Loader->Pixels(5, 10, 12, w, h)), Bgra(kBlue));
        EXPECT_EQ(w, 256);
        EXPECT_EQ(f.Loader->AcceptedCount(), 0);
        // Offline, a missing tile stays blank and nothing is asked for.
        if (offline) {
            EXPECT_TRUE(f.Loader->Pixels(5, 10, 13, w, h).isEmpty());
            EXPECT_EQ(f.Loader->AcceptedCount(), 0);
            EXPECT_TRUE(f.Loader->QueuedKeys().empty());
        }
    }
    // Both passes share the server, so the empty list also covers the online loader, which had the
    // tile in its cache.
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST(OSMTiles, CoordinatesOutsideTheGridAreNotAskedFor)
{
    TLoaderFixture f(QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"), 0, false);
    // Level 3 has 2^3 = 8 columns and rows, numbered 0 to 7, so 8 is the first index past the
    // edge. Level 29 is one above the last level whose columns and rows fit into the 28 bit fields
    // of Key.
    const int outside[][3] = {{3, 8, 0}, {3, 0, 8}, {3, -1, 0}, {-1, 0, 0}, {29, 0, 0}};
    for (const auto& c : outside) {
        int w = -1, h = -1;
        EXPECT_TRUE(f.Loader->Pixels(c[0], c[1], c[2], w, h).isEmpty());
        EXPECT_EQ(w, 0);
    }
    EXPECT_EQ(f.Loader->AcceptedCount(), 0);
}

TEST(OSMTiles, DamagedCacheFileIsDeletedAndDownloadedAgain)
{
    TTileTestServer server;
    server.ServeTile(6, 3, 4, MakeTilePng(kRed));
    // An empty file, a saved web page and a PNG cut after 60 bytes: each exists under the right
    // name but cannot be decoded.
    const QByteArray damaged[] = {QByteArray(), QByteArray("<html>error page</html>"),
                                  MakeTilePng(kBlue).left(60)};
    for (const QByteArray& bytes : damaged) {
        TLoaderFixture f(server.Template());
        const QString path = f.Folder + QStringLiteral("6/3/4.png");
        WriteFile(path, bytes);
        int w, h;
        EXPECT_TRUE(f.Loader->Pixels(6, 3, 4, w, h).isEmpty()) << bytes.size();
        ASSERT_TRUE(f.WaitForNotifications(1));
        EXPECT_EQ(FirstPixel(f.Loader->Pixels(6, 3, 4, w, h)), Bgra(kRed));
    }
    // Each of the three passes uses a new loader and asks the same server for the same tile, which
    // makes one request per damaged file.
    EXPECT_EQ(server.RequestCount(QStringLiteral("/6/3/4.png")), 3);
}

TEST(OSMTiles, NotFoundIsRememberedForTheLoadersLifetime)
{
    TTileTestServer server; // answers 404 for everything
    TLoaderFixture f(server.Template());
    const quint64 key = TOSMTileLoader::Key(7, 1, 2);
    int w, h;
    f.Loader->Pixels(7, 1, 2, w, h);
    // A 404 brings no notification, so the test polls the loader's state instead. qWaitFor
    // processes events meanwhile, so an unexpected notification would still be counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Loader->IsMissing(key); }, 10000));
    // Even after the retry pause it is not asked for again.
    TOSMTileLoader::AdvanceTickCountForTests(TOSMTileLoader::RetryPauseMs * 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(f.Loader->Pixels(7, 1, 2, w, h).isEmpty());
    EXPECT_EQ(f.Loader->AcceptedCount(), 1);
    // Missing and failed are separate states: a 404 is final for this loader, while a failed tile
    // may be asked for again after the pause.
    EXPECT_FALSE(f.Loader->HasFailed(key));
    EXPECT_EQ(server.RequestCount(QStringLiteral("/7/1/2.png")), 1);
    EXPECT_FALSE(QFile::exists(f.Folder + QStringLiteral("7/1/2.png")));
    // Gives a notification that is still queued the chance to run, so that the zero below has
    // weight.
    QTest::qWait(50);
    EXPECT_EQ(f.Notified, 0);

    // A new loader asks again.
    TLoaderFixture g(server.Template());
    // The first loader is still alive here, so what it remembers is kept per loader and not
    // shared.
    g.Loader->Pixels(7, 1, 2, w, h);
    EXPECT_EQ(g.Loader->AcceptedCount(), 1);
}

TEST(OSMTiles, FailedDownloadWaitsForTheRetryPause)
{
    TTileTestServer server;
    server.Serve(TTileTestServer::TilePath(8, 9, 10), TTestAnswer{500, "busy", {}, false, false});
    TLoaderFixture f(server.Template());
    const quint64 key = TOSMTileLoader::Key(8, 9, 10);
    int w, h;
    f.Loader->Pixels(8, 9, 10, w, h);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Loader->HasFailed(key); }, 10000));
    EXPECT_FALSE(f.Loader->IsMissing(key));

    f.Loader->Pixels(8, 9, 10, w, h);
    EXPECT_EQ(f.Loader->AcceptedCount(), 1);
    // The clock moves by RetryPauseMs - 1000 and later by another 2000, which ends 1000 ms past
    // the pause. The two steps lie on either side of the moment from which the tile is accepted
    // again.
    TOSMTileLoader::AdvanceTickCountForTests(TOSMTileLoader::RetryPauseMs - 1000);
    f.Loader->Pixels(8, 9, 10, w, h);
    EXPECT_EQ(f.Loader->AcceptedCount(), 1);
    TOSMTileLoader::AdvanceTickCountForTests(2000);

    // The server has the tile now.
    server.ServeTile(8, 9, 10, MakeTilePng(kBlue));
    f.Loader->Pixels(8, 9, 10, w, h);
    EXPECT_EQ(f.Loader->AcceptedCount(), 2);
    ASSERT_TRUE(f.WaitForNotifications(1));
    EXPECT_EQ(FirstPixel(f.Loader->Pixels(8, 9, 10, w, h)), Bgra(kBlue));
    EXPECT_EQ(server.RequestCount(QStringLiteral("/8/9/10.png")), 2);
}

// Every answer that is not a tile: nothing reaches the cache, nobody is
// told, and the tile is not taken for missing.
TEST(OSMTiles, AnswersThatAreNotTilesWriteNothing)
{
    TTileTestServer server;
    const QString secretFolder = testsupport::TempFolder();
    const QString secret = secretFolder + QStringLiteral("/secret.png");
    // A readable file with a valid tile: if the redirect to it were followed, the loader would
    // obtain a usable picture and the checks below would fail.
    WriteFile(secret, MakeTilePng(kRed));
    // 1024 bytes over the limit. It is sent once with its length declared and once without, where
    // the excess only shows while the body arrives.
    const QByteArray big(int(TOSMTileLoader::MaxBodyBytes) + 1024, 'x');

    struct TCase
    {
        const char* Name;
        TTestAnswer Answer;
    };
    const TCase cases[] = {
        {"server error", TTestAnswer{500, "busy", {}, false, false}},
        {"empty body", TTestAnswer{200, {}, {}, false, false}},
        {"a page, not a picture", TTestAnswer{200, "<html>busy</html>", {}, false, false}},
        {"a picture cut short", TTestAnswer{200, MakeTilePng(kRed).left(60), {}, false, false}},
        {"declared body too large", TTestAnswer{200, big, {}, false, false}},
        {"undeclared body too large", TTestAnswer{200, big, {}, true, false}},
        {"redirect to a local file", TTestAnswer{302, {}, {{"Location", "file://" + secret.toUtf8()}}, false, false}},
        {"redirect to ftp", TTestAnswer{302, {}, {{"Location", "ftp://127.0.0.1/x.png"}}, false, false}},
    };
    // Each case gets its own row, so no two cases share a server path or a key.
    int y = 0;
    for (const TCase& c : cases) {
        ++y;
        server.Serve(TTileTestServer::TilePath(9, 0, y), c.Answer);
        TLoaderFixture f(server.Template());
        int w, h;
        f.Loader->Pixels(9, 0, y, w, h);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Loader->HasFailed(TOSMTileLoader::Key(9, 0, y)); }, 10000))
            << c.Name;
        EXPECT_FALSE(f.Loader->IsMissing(TOSMTileLoader::Key(9, 0, y))) << c.Name;
        EXPECT_FALSE(QFile::exists(f.Loader->CachePath(9, 0, y))) << c.Name;
        EXPECT_EQ(FilesIn(f.Folder), QStringList()) << c.Name;
        // Processes events a little longer, so that a notification queued around the time of the
        // failure would be counted.
        QTest::qWait(20);
        EXPECT_EQ(f.Notified, 0) << c.Name;
    }
}

// A folder that is empty or relative would fill the working directory with
// tiles: the loader refuses it once in the log and neither caches nor downloads.
TEST(OSMTiles, CacheFolderThatIsNotAbsoluteIsRefused)
{
    TTileTestServer server;
    server.Serve(TTileTestServer::TilePath(4, 3, 2), TTestAnswer{200, MakeTilePng(kRed), {}, false, false});
    const QString work = testsupport::TempFolder();
    // The working directory belongs to the whole process, so it is noted here and set back at the
    // end. Meanwhile a relative cache path such as tiles would resolve inside the temporary folder
    // and show up in the listings below.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));
    for (const char* folder : {"", "tiles", "./tiles/", "../tiles"}) {
        const qsizetype logStart = ReadLog().size();
        TOSMTileLoader loader(QString::fromLatin1(folder), nullptr, server.Template());
        int w = -1, h = -1;
        EXPECT_TRUE(loader.Pixels(4, 3, 2, w, h).isEmpty()) << folder;
        EXPECT_EQ(w, 0);
        EXPECT_TRUE(loader.QueuedKeys().empty()) << folder;
        // The repeated call is refused again but adds no line to the log. Every pass builds a new
        // loader and expects one line from it, so this warning is limited per loader, unlike the
        // download warning, which is limited per session.
        loader.Pixels(4, 3, 2, w, h);
        const QByteArray log = ReadLog().mid(logStart);
        EXPECT_EQ(log.count("is not an absolute path"), 1) << folder << log.constData();
    }
    QTest::qWait(50);
    EXPECT_EQ(server.RequestCount(TTileTestServer::TilePath(4, 3, 2)), 0);
    EXPECT_EQ(FilesIn(work), QStringList());
    // FilesIn sees files only; this listing would also reveal an empty folder that had been
    // created.
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    ASSERT_TRUE(QDir::setCurrent(before));
}

// A template of another scheme is refused by the HTTP client itself, before
// anything is read; the loader's one warning says so.
TEST(OSMTiles, TemplateOfALocalFileIsRefused)
{
    // An earlier test may already have used up the single download warning of the session, and
    // then no new line would appear for this one.
    TOSMTileLoader::ForgetLoggedFailureForTests();
    const QString source = testsupport::TempFolder();
    // The source file exists and is a valid tile, so a failure here cannot come from a missing or
    // damaged file.
    WriteFile(source + QStringLiteral("/2/1/1.png"), MakeTilePng(kRed));
    TLoaderFixture f(QStringLiteral("file://") + source + QStringLiteral("/{z}/{x}/{y}.png"));
    int w, h;
    f.Loader->Pixels(2, 1, 1, w, h);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Loader->HasFailed(TOSMTileLoader::Key(2, 1, 1)); }, 10000));
    EXPECT_FALSE(QFile::exists(f.Loader->CachePath(2, 1, 1)));
    const QByteArray log = ReadLog();
    // Searches from the end, because earlier tests may have left the same phrase in the log.
    const qsizetype at = log.lastIndexOf("could not be downloaded");
    ASSERT_GE(at, 0);
    EXPECT_TRUE(log.mid(at).contains("\"file\"")) << log.mid(at).constData();
}

TEST(OSMTiles, QueueKeepsThe48NewestAndServesNewestFirst)
{
    TTileTestServer server;
    TTestAnswer held;
    held.Body = MakeTilePng(kRed);
    // The answer is held back until ReleaseHeld, which keeps the worker occupied and the queue
    // unchanged while the test inspects it.
    held.Hold = true;
    server.Serve(TTileTestServer::TilePath(10, 0, 0), held);
    TLoaderFixture f(server.Template());
    int w, h;
    // The worker is busy with the first tile while 60 more are asked for.
    f.Loader->Pixels(10, 0, 0, w, h);
    // Once the request is on the server, the first key is on its way and no longer takes one of
    // the places in the queue.
    ASSERT_TRUE(server.WaitForRequests(1));
    for (int i = 1; i <= 60; ++i)
        f.Loader->Pixels(10, i, 0, w, h);
    // Asking again while a key waits keeps its place; the tile on its way
    // is not asked for twice.
    f.Loader->Pixels(10, 30, 0, w, h);
    f.Loader->Pixels(10, 0, 0, w, h);

    // 60 keys are 12 more than the queue holds, so the oldest ones, columns 1 to 12, are dropped.
    // Columns 13 to 60 remain, listed from oldest to newest, with column 30 still in its original
    // place.
    std::vector<quint64> expected;
    for (int i = 13; i <= 60; ++i)
        expected.push_back(TOSMTileLoader::Key(10, i, 0));
    EXPECT_EQ(f.Loader->QueuedKeys(), expected);
    // The held tile and the 60 after it make 61. Keys that were dropped later still count as
    // accepted; the two repeated requests do not.
    EXPECT_EQ(f.Loader->AcceptedCount(), 61);

    server.ReleaseHeld();
    // The held tile plus the 48 that stayed in the queue.
    ASSERT_TRUE(server.WaitForRequests(49));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Loader->QueuedKeys().empty(); }, 10000));
    QStringList order;
    order << TTileTestServer::TilePath(10, 0, 0);
    for (int i = 60; i >= 13; --i)
        order << TTileTestServer::TilePath(10, i, 0);
    // The server has none of the later tiles.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Loader->IsMissing(TOSMTileLoader::Key(10, 13, 0)); }, 10000));
    // Column 13 is served last, so once it is known to be missing, the list of requests is
    // complete and can be compared as a whole.
    EXPECT_EQ(server.Requests(), order);
}

TEST(OSMTiles, StaleTileIsShownAndRefreshedOncePerLoader)
{
    TTileTestServer server;
    server.ServeTile(11, 4, 4, MakeTilePng(kBlue));
    struct TCase
    {
        int AgeDays;
        bool Refreshed;
    };
    // With a limit of 30 days, 29 and 31 lie a full day to either side, so the running time of the
    // test cannot tip the result.
    for (const TCase c : {TCase{29, false}, TCase{31, true}}) {
        TLoaderFixture f(server.Template(), 30);
        const QString path = f.Folder + QStringLiteral("11/4/4.png");
        WriteFile(path, MakeTilePng(kRed));
        {
            // setFileTime works on an open file only. The block closes it again before the loader
            // reads the tile.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-c.AgeDays),
                                         QFileDevice::FileModificationTime));
        }
        int w, h;
        // The old picture is returned at once even when it is stale; the refresh merely adds a
        // download.
        EXPECT_EQ(FirstPixel(f.Loader->Pixels(11, 4, 4, w, h)), Bgra(kRed)) << c.AgeDays;
        EXPECT_EQ(f.Loader->AcceptedCount(), c.Refreshed ? 1 : 0) << c.AgeDays;
        if (!c.Refreshed)
            continue;
        ASSERT_TRUE(f.WaitForNotifications(1));
        EXPECT_EQ(FirstPixel(f.Loader->Pixels(11, 4, 4, w, h)), Bgra(kBlue));
        // Made old again, the same loader does not ask a second time.
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-40),
                                         QFileDevice::FileModificationTime));
        }
        // The file is now 40 days old, past the limit of 30, yet the count stays at 1 because this
        // loader has already refreshed the tile.
        f.Loader->Pixels(11, 4, 4, w, h);
        EXPECT_EQ(f.Loader->AcceptedCount(), 1);
    }
    // The tile of 29 days caused no request and the one of 31 days a single one.
    EXPECT_EQ(server.RequestCount(QStringLiteral("/11/4/4.png")), 1);
}

// ---------------------------------------------------------------------------
// The loader's end

TEST(OSMTiles, DestroyedWhileDownloadingRunsNoNotification)
{
    TTileTestServer server;
    TTestAnswer held;
    held.Body = MakeTilePng(kRed);
    held.Hold = true;
    server.Serve(TTileTestServer::TilePath(12, 1, 1), held);
    int notified = 0;
    QString folder = testsupport::TempFolder();
    auto loader = std::make_unique<TOSMTileLoader>(
        folder, [&](TOSMTileLoader&) { ++notified; }, server.Template());
    int w, h;
    loader->Pixels(12, 1, 1, w, h);
    // The request has to reach the server first; otherwise the loader might be destroyed with the
    // key still queued and no download to interrupt.
    ASSERT_TRUE(server.WaitForRequests(1));
    loader.reset(); // the download is cut short
    // Released only after the loader is gone, so the complete body cannot have arrived before the
    // destructor ran.
    server.ReleaseHeld();
    // Events run while notified is still in scope, so a notification that outlived the loader
    // would raise the count.
    QTest::qWait(100);
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/12/1/1.png")));
}

TEST(OSMTiles, DestroyedBeforeItsNotificationRanDropsIt)
{
    TTileTestServer server;
    server.ServeTile(12, 2, 2, MakeTilePng(kRed));
    int notified = 0;
    const QString folder = testsupport::TempFolder();
    auto loader = std::make_unique<TOSMTileLoader>(
        folder, [&](TOSMTileLoader&) { ++notified; }, server.Template());
    int w, h;
    loader->Pixels(12, 2, 2, w, h);
    // No events are processed: the notification waits in the queue.
    const QString path = folder + QStringLiteral("/12/2/2.png");
    // Sleeps instead of using qWait, which would process events and deliver the notification too
    // early. The loop gives up after 500 * 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !QFile::exists(path); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(path));
    // The file alone does not prove that the notification has been posted, so the worker gets
    // another 100 ms, still without any events being processed.
    QThread::msleep(100);
    loader.reset();
    // Only now does the event loop run, and the pending notification must be gone along with its
    // loader.
    QTest::qWait(50);
    EXPECT_EQ(notified, 0);
}

// No server at the address (no network): the first failure of the session
// goes to the log with its reason, once, also across loaders (the base map
// switched off and on again, the chart layers).
TEST(OSMTiles, AnUnreachableServerIsLoggedOncePerSession)
{
    // A port of the loopback interface that nobody listens on any more.
    QString url, base;
    {
        TTileTestServer gone;
        url = gone.Template();
        base = gone.BaseUrl();
    }
    TOSMTileLoader::ForgetLoggedFailureForTests();
    // Read after the reset and before the first request, so the count at the end covers this test
    // alone.
    const qsizetype logStart = ReadLog().size();
    // Two loaders follow one another with three tiles each, and the log is counted after both
    // rounds, so a warning repeated by a later tile or by the second loader would show.
    for (int round = 0; round < 2; ++round) {
        TLoaderFixture f(url);
        int w, h;
        for (int x = 0; x < 3; ++x)
            f.Loader->Pixels(5, x, 7, w, h);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Loader->HasFailed(TOSMTileLoader::Key(5, 2, 7)) &&
                                                  f.Loader->HasFailed(TOSMTileLoader::Key(5, 0, 7)); },
                                    10000));
    }
    const QByteArray log = ReadLog().mid(logStart);
    EXPECT_EQ(log.count("could not be downloaded"), 1) << log.constData();
    EXPECT_TRUE(log.contains(base.toLatin1())) << log.constData();
}
