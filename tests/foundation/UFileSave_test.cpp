/*
 * Checks that a save either replaces a file whole or leaves it as it was. The tests write an old
 * file, make the next save fail or stop (by a size limit, a full file system, a kill, an obstacle
 * or a missing commit), and then compare the file's bytes, the error text and the folder's
 * listing, which shows leftover temporary files. A save in pieces runs from the constructor of
 * TFileSave through Write to Commit; SaveFileBytes covers the same path in one call. The last test
 * sends other writers through the same forced failure.
 */
#include "common/FileSizeLimit.h"
#include "common/TestSupport.h"
#include "foundation/CorZip.h"
#include "foundation/MapTypes.h"
#include "foundation/UAppFolder.h"
#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::FileBytes;

// Writes directly through QFile, so that the starting state of a test does not depend on the save
// being tested. The assertions end only this function, not the test that calls it.
void WriteFile(const QString& APath, const QByteArray& ABytes)
{
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(ABytes), ABytes.size());
}

// The size is computed as an int, so ACount must stay below 2048. The repeating alphabet makes
// lost or shifted bytes show up in a comparison, unless the shift is a multiple of 26.
QByteArray Megabytes(int ACount)
{
    QByteArray bytes(ACount * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

// Bytes must be longer than Limit for the save to fail: 18 bytes against 8 in the first case, 3 MB
// against 1 MB in the second.
struct TSaveCase
{
    const char* Name;
    QByteArray Bytes;
    rlim_t Limit;
};

// A file of a few bytes fails only when its buffer is flushed, one of some
// megabytes while it is written; either way the old file stays whole.
TEST(FileSave, FailedSaveKeepsTheOldFileAndNamesTheCause)
{
    const QString folder = testsupport::TempFolder();
    const TSaveCase cases[] = {
        {"a few bytes", QByteArray("<Plan Name=\"new\"/>"), 8},
        {"some megabytes", Megabytes(3), 1024 * 1024},
    };
    for (const TSaveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = folder + QStringLiteral("/plan.fplx");
        WriteFile(path, "<Plan Name=\"old\"/>");
        const QString message = testsupport::ExpectFailedSaveKeepsFile(path, c.Limit, [&] { SaveFileBytes(path, c.Bytes); });
        EXPECT_EQ(message, QStringLiteral("The file \"") + path + QStringLiteral("\" could not be written: File too large."));
        // Written in pieces as well.
        testsupport::ExpectFailedSaveKeepsFile(path, c.Limit, [&] {
            TFileSave file(path);
            // The last piece may be shorter, as mid() stops at the end: 3145728 bytes make 629
            // pieces of 5000 and one of 728. The 18 bytes of the small case go out in a single
            // piece.
            for (qsizetype at = 0; at < c.Bytes.size(); at += 5000)
                file.Write(c.Bytes.mid(at, 5000));
            file.Commit();
        });
        // With the limit gone the same save must succeed, so the two failures before it left
        // nothing behind that blocks a later one.
        SaveFileBytes(path, c.Bytes);
        EXPECT_EQ(FileBytes(path), c.Bytes);
    }
}

// The same on a real file system that is full, where this process may mount one.
TEST(FileSave, FullFileSystem)
{
    const QString folder = testsupport::TempFolder();
    // The user check comes first, so the mount is tried only by root. Once it succeeds, each way
    // out of the test has to pass the umount below.
    if (geteuid() != 0 || mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    const QString path = folder + QStringLiteral("/bookmarks.json");
    WriteFile(path, "[\"old\"]");
    // Fills 258048 of the 262144 bytes. With pages of 4096 bytes that is 63 of 64, and the old
    // bookmarks file holds the last one, so a temporary file finds no room for its data.
    WriteFile(folder + QStringLiteral("/filler"), Megabytes(1).left(256 * 1024 - 4096));
    // The messages are collected here and compared only after the umount. A save that wrongly
    // succeeds leaves its string empty, which then fails the comparison.
    QString small, large;
    try {
        SaveFileBytes(path, QByteArray(8192, 'x'));
    } catch (const EInOutError& e) {
        small = e.Message();
    }
    try {
        SaveFileBytes(path, Megabytes(2));
    } catch (const EInOutError& e) {
        large = e.Message();
    }
    // The content and the listing must be read before the umount, since afterwards the path shows
    // the empty folder beneath the mount.
    const QByteArray kept = FileBytes(path);
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    umount(QFile::encodeName(folder).constData());
    EXPECT_EQ(small, QStringLiteral("The file \"") + path + QStringLiteral("\" could not be written: No space left on device."));
    // The small save and the large one must report the same cause, whether the error appears at
    // the flush or during a write.
    EXPECT_EQ(large, small);
    EXPECT_EQ(kept, QByteArray("[\"old\"]"));
    EXPECT_EQ(left, (QStringList{QStringLiteral("bookmarks.json"), QStringLiteral("filler")}));
}

// A save killed half way leaves its temporary file; the next save of the
// file removes it.
TEST(FileSave, KilledSaveIsCleanedUpByTheNextSave)
{
    const QString folder = testsupport::TempFolder();
    const QString path = folder + QStringLiteral("/tour.xml");
    WriteFile(path, "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not return into the test runner. SIGKILL runs no destructors, so the
    // temporary file stays; _exit is reached only if the save raised, and then WIFSIGNALED in the
    // parent is false and the test stops.
    if (child == 0) {
        try {
            TFileSave file(path);
            file.Write(QByteArray(100000, 'k'));
            raise(SIGKILL); // inside the save, before its commit
        } catch (...) {
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("tour.xml"), QStringLiteral("tour.xml.halvex-save")}));
    EXPECT_EQ(FileBytes(path), QByteArray("old"));

    SaveFileBytes(path, "new");
    EXPECT_EQ(FileBytes(path), QByteArray("new"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tour.xml")});
}

// What stands at the temporary name and is not a file a killed save left (a
// folder, a link, a named pipe) is not removed: the save raises naming it, the
// old file stays, and once it is moved away the save goes through.
TEST(FileSave, AnObstacleAtTheTemporaryNameIsNamed)
{
    const QString folder = testsupport::TempFolder();
    const QString path = folder + QStringLiteral("/tour.xml");
    const QString temporary = TFileSave::TemporaryName(path);
    WriteFile(folder + QStringLiteral("/other.xml"), "other");
    // Kind is the wording expected in the error message, so both link cases share one. The first
    // link points to a file that does not exist, the second to other.xml, which would be
    // overwritten if the save wrote through the link.
    const struct {
        const char* Kind;
        std::function<bool()> Make;
        std::function<bool()> Remove;
    } obstacles[] = {
        {"folder", [&] { return QDir().mkdir(temporary); }, [&] { return QDir().rmdir(temporary); }},
        {"symbolic link", [&] { return QFile::link(folder + QStringLiteral("/gone.xml"), temporary); },
         [&] { return QFile::remove(temporary); }},
        {"symbolic link", [&] { return QFile::link(folder + QStringLiteral("/other.xml"), temporary); },
         [&] { return QFile::remove(temporary); }},
        {"special file", [&] { return mkfifo(QFile::encodeName(temporary).constData(), 0666) == 0; },
         [&] { return QFile::remove(temporary); }},
    };
    for (const auto& o : obstacles) {
        SCOPED_TRACE(o.Kind);
        WriteFile(path, "old");
        ASSERT_TRUE(o.Make());
        try {
            SaveFileBytes(path, "new");
            ADD_FAILURE() << "the save passed";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message().toStdString(), "The file \"" + path.toStdString() +
                                                     "\" could not be created: there is a " + o.Kind + " \"" +
                                                     temporary.toStdString() +
                                                     "\" where the save writes its temporary file.");
        }
        EXPECT_EQ(FileBytes(path), QByteArray("old"));
        EXPECT_EQ(FileBytes(folder + QStringLiteral("/other.xml")), QByteArray("other"));
        // QFileInfo::exists follows links and is false for the one that leads nowhere, so the link
        // itself has to be asked for as well.
        EXPECT_TRUE(QFileInfo(temporary).isSymLink() || QFileInfo::exists(temporary)) << "the obstacle was removed";
        // The obstacle must go before the second save, which then has to succeed, and the next
        // round needs the name free too.
        ASSERT_TRUE(o.Remove());
        SaveFileBytes(path, "new");
        EXPECT_EQ(FileBytes(path), QByteArray("new"));
    }
}

// A save of the same file that is still running is waited for, never taken
// for a stale one; the later save wins.
TEST(FileSave, RunningSaveIsWaitedFor)
{
    const QString folder = testsupport::TempFolder();
    const QString path = folder + QStringLiteral("/plan.pln");
    // Atomic because the second thread sets it while this one reads it.
    std::atomic<bool> done{false};
    std::thread later;
    {
        TFileSave first(path);
        first.Write("first");
        later = std::thread([&] {
            SaveFileBytes(path, "second");
            done = true;
        });
        // Gives the second save time to start and run into the first. If it did not wait, done
        // would be true by now; a thread that starts late also leaves it false, so a slow machine
        // does not fail the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(done);
        first.Commit();
    }
    // Joined outside the block, when the first save is both committed and destroyed, so the second
    // can finish whichever of the two it waits for.
    later.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(FileBytes(path), QByteArray("second"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.pln")});
}

// A save that swaps in a new file could lose the old one's permissions or replace a link by a
// plain file; both are checked here, and so is a save that is dropped.
TEST(FileSave, KeepsPermissionsAndLinksAndDiscardsWithoutCommit)
{
    const QString folder = testsupport::TempFolder();
    const QString path = folder + QStringLiteral("/private.config");
    WriteFile(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Read back instead of reusing the two flags set above, because Qt also reports what the
    // current user may do, and the comparison must be between like values.
    const QFileDevice::Permissions own = QFileInfo(path).permissions();
    SaveFileBytes(path, "new");
    EXPECT_EQ(QFileInfo(path).permissions(), own);

    // A link stays a link; its target gets the new content.
    const QString link = folder + QStringLiteral("/link.config");
    ASSERT_TRUE(QFile::link(path, link));
    SaveFileBytes(link, "through the link");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FileBytes(path), QByteArray("through the link"));

    {
        // Leaving the block without Commit must discard the written bytes and remove the temporary
        // file, which the listing below confirms.
        TFileSave dropped(path);
        dropped.Write("never committed");
    }
    EXPECT_EQ(FileBytes(path), QByteArray("through the link"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("link.config"), QStringLiteral("private.config")}));

    // A folder that does not exist names the cause.
    try {
        SaveFileBytes(folder + QStringLiteral("/none/x"), "x");
        ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The file \"") + folder +
                                   QStringLiteral("/none/x\" could not be created: No such file or directory."));
    }
}

// The writers of the foundation save through the checked way.
TEST(FileSave, EveryFoundationWriterKeepsTheOldFile)
{
    const QString folder = testsupport::TempFolder();
    const QString archive = folder + QStringLiteral("/source.zip");
    {
        IZipPtr zip = NewZip();
        zip->CreateZip(archive);
        zip->AddBytes(QStringLiteral("entry.txt"), "the entry's new content", 23);
        zip->Close();
    }
    // Each Save writes the whole file it is given and is called twice, first under the limit and
    // then freely, so it must not keep state between calls.
    const struct {
        const char* Name;
        std::function<void(const QString&)> Save;
    } writers[] = {
        {"a layer's data",
         [](const QString& AFile) {
             TMapFeatureVector layer(nullptr, QString());
             layer.GetDataStream()->write(QByteArray(64, 'v'));
             layer.SaveDataToFile(AFile);
         }},
        {"a zip archive",
         [](const QString& AFile) {
             IZipPtr zip = NewZip();
             zip->CreateZip(AFile);
             zip->AddBytes(QStringLiteral("a.txt"), "abc", 3);
             zip->Close();
         }},
        {"an entry extracted from a zip archive",
         [&archive](const QString& AFile) {
             IUnzipPtr unzip = NewUnzip();
             unzip->Open(archive);
             unzip->ExtractToFile(QStringLiteral("entry.txt"), AFile);
         }},
        {"a file whose folder paths move",
         [](const QString& AFile) { RewritePathsInFile(AFile, QStringLiteral("/d/P/"), QStringLiteral("/d/Corvane/P/")); }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.Name);
        const QString file = folder + QStringLiteral("/saved");
        // The text matters to the last writer, which edits what it finds: its path gains a folder
        // and the file grows from 13 to 21 bytes, above the limit of 8. The other writers replace
        // the text.
        WriteFile(file, "Folder=/d/P/x");
        testsupport::ExpectFailedSaveKeepsFile(file, 8, [&] { w.Save(file); });
        // Without the limit the same writer must change the file; otherwise one that fails for
        // another reason or writes nothing could pass.
        w.Save(file);
        EXPECT_NE(FileBytes(file), QByteArray("Folder=/d/P/x"));
    }
}

} // namespace
