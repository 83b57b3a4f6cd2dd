/*
 * Tests, on real files, how the program's data folders are chosen and how an old folder is moved
 * to its new place with the paths in its settings files rewritten. The user folder tests set up a
 * data home, lay out old and new folders there, call UserDataFolder once to trigger the work, and
 * then look at the files and at the messages taken afterwards. The steps beneath it (moving,
 * copying, replacing paths in a text or in a file) are also called directly with a report or text
 * of their own. Messages are compared word for word, so a change of wording shows up here.
 */
#include "AppFolderTestSupport.h"

#include "foundation/UAppFolder.h"
#include "foundation/UExceptions.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A text as UTF-16 bytes with their byte-order mark.
QByteArray Utf16(const QString& Text, bool Little)
{
    // The mark is U+FEFF in the byte order of the text: FF FE with the low byte first, FE FF with
    // the high byte first.
    QByteArray bytes = Little ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (QChar c : Text) {
        // For U+20AC lo is 0xAC and hi is 0x20, so the little order writes AC 20 and the big order
        // 20 AC.
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        bytes += Little ? lo : hi;
        bytes += Little ? hi : lo;
    }
    return bytes;
}

QString Base()
{
    // Folders and settings files carry the program's own name, so the tests build their paths from
    // it instead of a fixed text.
    return AppBaseName();
}

TEST(AppFolder, BaseNameAndRoots)
{
    EXPECT_EQ(AppBaseName(), "test_foundation") << "named after the real executable";
    DataHomeScope home;
    EXPECT_EQ(LocalAppDataFolder(), home.Root + "/");
    EXPECT_EQ(CommonAppDataFolder(), "/var/lib/");

    // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
    qputenv("XDG_DATA_HOME", "relative/share");
    const QString homeDir = qEnvironmentVariable("HOME");
    // Without HOME there is no expected path to build, so the fallback is then left unchecked.
    if (!homeDir.isEmpty()) {
        // cleanPath drops a trailing slash, so a HOME of "/home/u/" still gives
        // "/home/u/.local/share/" here.
        EXPECT_EQ(LocalAppDataFolder(), QDir::cleanPath(homeDir) + "/.local/share/");
    }
}

TEST(AppFolder, NewUserFolderIsCreatedWhenThereIsNoOldOne)
{
    DataHomeScope home;
    const QString expected = home.Root + "/Corvane/" + Base() + "/";
    EXPECT_EQ(UserDataFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    // Making a fresh folder is not a move, so there is nothing to tell the user.
    EXPECT_TRUE(TakeUserFolderMessages().isEmpty());
    EXPECT_EQ(UserDataFolder(), expected) << "kept for the run";
}

TEST(AppFolder, OldUserFolderIsMovedAndItsSettingsRewritten)
{
    DataHomeScope home;
    // Both places are kept without a final slash, because the messages quote them that way; the
    // slash is added where a returned folder is compared.
    const QString oldPlace = home.Root + "/" + Base();
    const QString newPlace = home.Root + "/Corvane/" + Base();
    // The line ends in CR LF so that the comparison below also shows that line endings survive the
    // rewrite.
    WriteBytes(oldPlace + "/" + Base() + ".config",
               ("<Option Name=\"LayerFile\" Value=\"" + oldPlace.toUtf8() + "/layers.xml\"/>\r\n").data());
    WriteBytes(oldPlace + "/layers.xml", "<Layers/>");
    WriteBytes(oldPlace + "/notes.txt", (oldPlace + "/x").toUtf8());        // not a settings file
    WriteBytes(oldPlace + "/sub/inner.config", (oldPlace + "/x").toUtf8()); // not directly in the folder

    // This one call moves the folder and rewrites the settings; everything below looks at what it
    // left behind.
    EXPECT_EQ(UserDataFolder(), newPlace + "/");
    EXPECT_FALSE(QFileInfo::exists(oldPlace));
    EXPECT_EQ(ReadBytes(newPlace + "/" + Base() + ".config"),
              "<Option Name=\"LayerFile\" Value=\"" + newPlace.toUtf8() + "/layers.xml\"/>\r\n");
    EXPECT_EQ(ReadBytes(newPlace + "/notes.txt"), (oldPlace + "/x").toUtf8());
    EXPECT_EQ(ReadBytes(newPlace + "/sub/inner.config"), (oldPlace + "/x").toUtf8());
    // No file with ".moving" added to its name may stay behind after a successful rewrite.
    EXPECT_FALSE(QFileInfo::exists(newPlace + "/" + Base() + ".config.moving"));

    // The lists are compared whole, so the order counts too: the move is reported first, then the
    // rewritten file.
    const QStringList expected = {
        "The folder \"" + oldPlace + "\" was moved to \"" + newPlace + "\".",
        "\"" + Base() + ".config\": a path into the old folder now names the new one.",
    };
    EXPECT_EQ(TakeUserFolderMessages(), expected);
    EXPECT_TRUE(TakeUserFolderMessages().isEmpty()) << "taken once";
}

TEST(AppFolder, ReportOfAMove)
{
    DataHomeScope home;
    const QString oldPlace = home.Root + "/P";
    const QString newPlace = home.Root + "/Corvane/P";
    // Two paths in one file make the log use its plural wording; the .ini file below holds one
    // path and gets the singular one.
    const QByteArray two = (oldPlace + "/a;" + oldPlace + "/b").toUtf8();
    WriteBytes(oldPlace + "/P.CONFIG", two); // the extension is compared without case
    WriteBytes(oldPlace + "/P.ini", (oldPlace + "\\c").toUtf8());
    const TAppFolderMove report = MoveAppFolder(oldPlace + "/", newPlace + "/", {u".config"_qs, u".ini"_qs});
    EXPECT_EQ(report.Action, afaMoved);
    EXPECT_EQ(report.OldFolder, oldPlace + "/");
    EXPECT_EQ(report.NewFolder, newPlace + "/");
    // Two paths in P.CONFIG and one in P.ini: the report counts replaced paths, not files.
    EXPECT_EQ(report.Rewritten, 3);
    // A folder that could be renamed has no files copied one by one, so this count stays at zero.
    EXPECT_EQ(report.Copied, 0);
    EXPECT_TRUE(report.Log.contains(u"\"P.CONFIG\": 2 paths into the old folder now name the new one."_qs))
        << report.Log.join(u'\n').toStdString();
    EXPECT_TRUE(report.Log.contains(u"\"P.ini\": a path into the old folder now names the new one."_qs));
    // A backslash after the folder name also ends it and is kept as it was.
    EXPECT_EQ(ReadBytes(newPlace + "/P.ini"), (newPlace + "\\c").toUtf8());

    // A folder whose name holds "&" is found in an XML file in its escaped form.
    const QString amp = home.Root + "/A&B";
    WriteBytes(amp + "/A.config", ("<Layer File=\"" + home.Root.toUtf8() + "/A&amp;B/l.xml\"/>").data());
    const TAppFolderMove xml = MoveAppFolder(amp, home.Root + "/Corvane/A&B", {u".config"_qs});
    // The new path must be written with "&amp;" as well, or the file would no longer be
    // well-formed XML.
    EXPECT_EQ(xml.Rewritten, 1);
    EXPECT_EQ(ReadBytes(home.Root + "/Corvane/A&B/A.config"),
              "<Layer File=\"" + home.Root.toUtf8() + "/Corvane/A&amp;B/l.xml\"/>");

    // No old folder: nothing is done.
    const TAppFolderMove none = MoveAppFolder(home.Root + "/Q/", home.Root + "/Corvane/Q/", {});
    EXPECT_EQ(none.Action, afaNone);
    EXPECT_TRUE(none.Log.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.Root + "/Corvane/Q"));
}

TEST(AppFolder, BothFoldersExistNothingIsMoved)
{
    DataHomeScope home;
    const QString oldPlace = home.Root + "/" + Base();
    const QString newPlace = home.Root + "/Corvane/" + Base();
    // The old settings name their own folder, so an unwanted rewrite would show as changed bytes.
    const QByteArray config = ("Path=" + oldPlace + "/x").toUtf8();
    WriteBytes(oldPlace + "/" + Base() + ".config", config);
    WriteBytes(newPlace + "/keep.txt", "new");

    // The new folder wins as soon as it exists, even though it holds no settings file and the old
    // one does.
    EXPECT_EQ(UserDataFolder(), newPlace + "/");
    EXPECT_EQ(ReadBytes(oldPlace + "/" + Base() + ".config"), config);
    EXPECT_FALSE(QFileInfo::exists(newPlace + "/" + Base() + ".config"));
    EXPECT_EQ(TakeUserFolderMessages(),
              QStringList{"The folder of before, \"" + oldPlace +
                          "\", is still there and is not used: the files are kept in \"" + newPlace + "\"."});
}

TEST(AppFolder, ReplaceOnlyWholePaths)
{
    // The folders are given with a final slash, yet "/d/P" without one is found as well: the slash
    // is not part of what must match.
    const QString oldF = u"/d/P/"_qs;
    const QString newF = u"/d/Corvane/P/"_qs;
    struct Case
    {
        const char* Text;
        const char* Expected;
        int Count;
    };
    // A path counts only when the characters on both sides end it. After it may come a slash,
    // backslash, quote, line break, tab, one of ; | ? * < > or the end of the text, but not a dot,
    // a space or a letter. Before it a letter or digit rules it out, while a dot does not. In
    // "/d/P/d/P/x" the second "/d/P" follows the P of the first, so the count is 1.
    const Case cases[] = {
        {"/d/P/layers.xml", "/d/Corvane/P/layers.xml", 1},
        {"/d/PData/layers.xml", "/d/PData/layers.xml", 0}, // a longer folder name
        {"Value=\"/d/P\"", "Value=\"/d/Corvane/P\"", 1},
        {"/d/P", "/d/Corvane/P", 1},
        {"/d/P\\old", "/d/Corvane/P\\old", 1},
        {"x=/d/P;/d/P|/d/P?/d/P*/d/P</d/P>",
         "x=/d/Corvane/P;/d/Corvane/P|/d/Corvane/P?/d/Corvane/P*/d/Corvane/P</d/Corvane/P>", 6},
        {"/d/P\r\n/d/P\t", "/d/Corvane/P\r\n/d/Corvane/P\t", 2},
        {"/d/P.bak", "/d/P.bak", 0},
        {"/d/P x", "/d/P x", 0},
        {"a/d/P/x", "a/d/P/x", 0}, // inside another name
        {"7/d/P/x", "7/d/P/x", 0},
        {"\u00E9/d/P/x", "\u00E9/d/P/x", 0}, // a character above U+007F before it
        {"./d/P/x", "./d/Corvane/P/x", 1},
        {"/d/p/x", "/d/p/x", 0}, // names differ in case on this file system
        {"/d/P/d/P/x", "/d/Corvane/P/d/P/x", 1},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.Text);
        // The text is changed in place and the number of replacements is returned, so both have to
        // be checked.
        EXPECT_EQ(ReplaceFolderPaths(text, oldF, newF), c.Count) << c.Text;
        EXPECT_EQ(text, QString::fromUtf8(c.Expected));
    }

    // A folder with "&" is also found in its XML form.
    QString xml = u"<F Path=\"/d/A&amp;B/x\" Raw=\"/d/A&B\"/>"_qs;
    // One path is escaped and one is raw; each is replaced in its own form, which makes two.
    EXPECT_EQ(ReplaceFolderPaths(xml, u"/d/A&B/"_qs, u"/d/Corvane/A&B/"_qs), 2);
    EXPECT_EQ(xml, "<F Path=\"/d/Corvane/A&amp;B/x\" Raw=\"/d/Corvane/A&B\"/>");
}

TEST(AppFolder, RewriteKeepsTheFileEncoding)
{
    const QString folder = testsupport::TempFolder();
    // These are bytes rather than strings so that they can be joined to bytes that are not valid
    // UTF-8, such as the lone 0xFC in the ansi case.
    const QByteArray oldP = "/d/P";
    const QByteArray newP = "/d/Corvane/P";
    struct Case
    {
        const char* Name;
        QByteArray Before;
        QByteArray After;
    };
    // A byte-order mark decides how a file is read and must be there again afterwards. A file
    // without one goes through Windows-1252, where each byte has a character to map to and back
    // from, so the UTF-8 pair C3 BC returns unchanged although it was read as two characters.
    const Case cases[] = {
        {"utf8bom.config",
         "\xEF\xBB\xBF"
         "Z\xC3\xBCrich=" +
             oldP + "/z",
         "\xEF\xBB\xBF"
         "Z\xC3\xBCrich=" +
             newP + "/z"},
        {"ansi.config", "Z\xFCrich \x80=" + oldP + "/z", "Z\xFCrich \x80=" + newP + "/z"},
        {"utf8plain.config", "Z\xC3\xBCrich=" + oldP,
         "Z\xC3\xBCrich=" + newP}, // read and written as Windows-1252
        {"utf16le.ini", Utf16(u"/d/P/\u00FC"_qs, true), Utf16(u"/d/Corvane/P/\u00FC"_qs, true)},
        {"utf16be.ini", Utf16(u"\u20AC=/d/P"_qs, false), Utf16(u"\u20AC=/d/Corvane/P"_qs, false)},
    };
    for (const auto& c : cases) {
        const QString file = folder + "/" + QString::fromLatin1(c.Name);
        WriteBytes(file, c.Before);
        EXPECT_EQ(RewritePathsInFile(file, u"/d/P/"_qs, u"/d/Corvane/P/"_qs), 1) << c.Name;
        EXPECT_EQ(ReadBytes(file), c.After) << c.Name;
        EXPECT_FALSE(QFileInfo::exists(file + ".moving"));
    }

    // Nothing to replace: the file is not touched.
    const QString plain = folder + "/plain.config";
    WriteBytes(plain, "\xEF\xBB\xBF"
                      "nothing here \xFF"); // not even valid UTF-8
    const QDateTime before = QFileInfo(plain).lastModified();
    // With no path to replace, the stray 0xFF must not raise an error either.
    EXPECT_EQ(RewritePathsInFile(plain, u"/d/P/"_qs, u"/d/Corvane/P/"_qs), 0);
    EXPECT_EQ(ReadBytes(plain), "\xEF\xBB\xBF"
                                "nothing here \xFF");
    // Writing the same bytes again would pass the check above but set a new time, so the time is
    // compared too.
    EXPECT_EQ(QFileInfo(plain).lastModified(), before);

    // Text that would not survive its encoding keeps its old paths.
    const QString broken = folder + "/broken.config";
    // C3 opens a two-byte sequence that "(" cannot continue. Decoding loses that byte, so encoding
    // the text again would not give the same file.
    const QByteArray brokenBytes = "\xEF\xBB\xBF"
                                   "/d/P/x \xC3(";
    WriteBytes(broken, brokenBytes);
    // The message is caught and compared because it becomes part of a warning when a whole folder
    // is moved.
    try {
        RewritePathsInFile(broken, u"/d/P/"_qs, u"/d/Corvane/P/"_qs);
        ADD_FAILURE() << "no error for a file that does not survive its encoding";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "its text does not come back unchanged in its encoding");
    }
    EXPECT_EQ(ReadBytes(broken), brokenBytes);
    // The length is given because the text holds zero bytes: two for the mark, eight for four
    // units, and one left over that makes no unit.
    WriteBytes(folder + "/odd16.ini", QByteArray("\xFF\xFE/\0d\0/\0P\0x", 11)); // odd length
    EXPECT_THROW(RewritePathsInFile(folder + "/odd16.ini", u"/d/P"_qs, u"/d/Q"_qs), EInOutError);
    EXPECT_THROW(RewritePathsInFile(folder + "/missing.ini", u"/d/P"_qs, u"/d/Q"_qs), EInOutError);
}

TEST(AppFolder, WarningForAFileThatCannotBeRewritten)
{
    DataHomeScope home;
    const QString oldPlace = home.Root + "/P";
    // The same broken sequence as in the encoding test, this time next to a file that can be
    // rewritten.
    WriteBytes(oldPlace + "/bad.config", "\xEF\xBB\xBF" + oldPlace.toUtf8() + "/x \xC3(");
    WriteBytes(oldPlace + "/good.config", (oldPlace + "/x").toUtf8());
    const TAppFolderMove report = MoveAppFolder(oldPlace, home.Root + "/Corvane/P", {u".config"_qs});
    // One unreadable settings file does not undo the move or stop the others: it ends as a
    // warning, and only good.config is counted.
    EXPECT_EQ(report.Action, afaMoved);
    EXPECT_EQ(report.Rewritten, 1);
    // The warning names the file in its new place, since the rewriting happens after the move.
    EXPECT_TRUE(
        report.Log.contains("WARNING: the paths into the old folder in \"" + home.Root +
                            "/Corvane/P/bad.config\" could not be changed: its text does not come back "
                            "unchanged in its encoding"))
        << report.Log.join(u'\n').toStdString();
}

// A move across file systems cannot be a rename: the new folder's parent is a
// link to a folder in /dev/shm (tmpfs), so the files are copied instead.
TEST(AppFolder, FailedMoveCopiesTheFiles)
{
    DataHomeScope home;
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/halvex-test-XXXXXX"));
    struct stat a
    {
    }, b{};
    // The copy is reached only when rename fails between two devices. With equal device numbers
    // the folder would simply be moved, so the test is skipped.
    if (!elsewhere.isValid() || ::stat(QFile::encodeName(home.Root).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(elsewhere.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    // Linking the parent folder puts newPlace on the other file system while its path still looks
    // like the usual one.
    ASSERT_TRUE(QFile::link(elsewhere.path(), home.Root + "/Corvane"));

    const QString oldPlace = home.Root + "/" + Base();
    const QString newPlace = home.Root + "/Corvane/" + Base();
    WriteBytes(oldPlace + "/" + Base() + ".config", ("F=" + oldPlace + "/a.txt").toUtf8());
    WriteBytes(oldPlace + "/a.txt", "a");
    WriteBytes(oldPlace + "/sub/deeper/b.txt", "b");
    QDir().mkpath(home.Root + "/target");
    // The link leads to a folder outside the old one; following it would bring in files that do
    // not belong to the program.
    ASSERT_TRUE(QFile::link(home.Root + "/target", oldPlace + "/linked"));
    // A named pipe is an entry that is neither folder nor regular file. Opening one to read can
    // wait forever for a writer, so the copy has to report it and go on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(oldPlace + "/pipe").constData(), 0600), 0);

    EXPECT_EQ(UserDataFolder(), newPlace + "/");
    EXPECT_EQ(ReadBytes(newPlace + "/a.txt"), "a");
    EXPECT_EQ(ReadBytes(newPlace + "/sub/deeper/b.txt"), "b");
    EXPECT_FALSE(QFileInfo::exists(newPlace + "/linked"));
    EXPECT_EQ(ReadBytes(newPlace + "/" + Base() + ".config"), ("F=" + newPlace + "/a.txt").toUtf8());
    EXPECT_EQ(ReadBytes(oldPlace + "/" + Base() + ".config"), ("F=" + oldPlace + "/a.txt").toUtf8())
        << "the old folder is left as it is";

    const QStringList messages = TakeUserFolderMessages();
    // Stop here when the list is empty, because first() and last() need at least one entry.
    ASSERT_FALSE(messages.isEmpty());
    // The words in brackets are the system's text for the failed rename.
    EXPECT_EQ(messages.first(),
              "The folder \"" + oldPlace + "\" could not be moved to \"" + newPlace +
                  "\" (Invalid cross-device link): its files are copied, and it is left as it is.");
    EXPECT_TRUE(messages.contains("WARNING: \"" + oldPlace +
                                  "/linked\" is a link to another folder and was not copied."))
        << messages.join(u'\n').toStdString();
    // Only the start of this warning is compared; the reason after the colon is left open.
    bool pipeWarned = false;
    for (const QString& m : messages)
        pipeWarned |= m.startsWith("WARNING: \"" + oldPlace + "/pipe\" could not be copied: ");
    EXPECT_TRUE(pipeWarned) << messages.join(u'\n').toStdString();
    // The settings file, a.txt and b.txt are the three. The pipe is the one not copied, and the
    // skipped link is in neither count.
    EXPECT_TRUE(messages.contains(u"3 files copied, 1 not."_qs)) << messages.join(u'\n').toStdString();
    // Rewriting comes last and works on the copies, which is why the old settings still name the
    // old folder.
    EXPECT_EQ(messages.last(),
              "\"" + Base() + ".config\": a path into the old folder now names the new one.");
}

TEST(AppFolder, CopyNeverOverwrites)
{
    const QString root = testsupport::TempFolder();
    WriteBytes(root + "/src/a.txt", "new");
    WriteBytes(root + "/dst/a.txt", "old");
    // The report is filled in by the call, so each copy below gets a fresh one and its counts
    // start at zero.
    TAppFolderMove report;
    CopyFolderTree(root + "/src", root + "/dst", report);
    EXPECT_EQ(report.Copied, 0);
    // A file already at the destination is counted as not copied and keeps its content, so newer
    // data there is not lost.
    EXPECT_EQ(report.NotCopied, 1);
    EXPECT_EQ(ReadBytes(root + "/dst/a.txt"), "old");

    // A destination that cannot be made stops the copy with a warning.
    WriteBytes(root + "/blocker", "a file");
    TAppFolderMove blocked;
    CopyFolderTree(root + "/src", root + "/blocker/dst", blocked);
    // A single entry shows that the copy gave up at the folder instead of adding a warning for
    // each file. The check also guards the index below.
    ASSERT_EQ(blocked.Log.size(), 1);
    EXPECT_EQ(blocked.Log[0],
              "WARNING: the folder \"" + root + "/blocker/dst\" could not be made: Not a directory");
}

TEST(AppFolder, AllUsersFolder)
{
    const QString root = testsupport::TempFolder();
    QStringList messages;

    // Neither folder: the new place, not created.
    EXPECT_EQ(ResolveCommonDataFolder(root + "/P/", root + "/Corvane/P/", messages), root + "/Corvane/P/");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root + "/Corvane"));

    // Only the old one, movable: moved, and its settings keep their text.
    const QByteArray config = (root + "/P/x").toUtf8();
    WriteBytes(root + "/P/P.config", config);
    EXPECT_EQ(ResolveCommonDataFolder(root + "/P/", root + "/Corvane/P/", messages), root + "/Corvane/P/");
    EXPECT_EQ(messages,
              QStringList{"The folder \"" + root + "/P\" was moved to \"" + root + "/Corvane/P\"."});
    // The settings still name the old place: unlike the user folder, this one is moved without
    // rewriting.
    EXPECT_EQ(ReadBytes(root + "/Corvane/P/P.config"), config);

    // Only the old one, and the new place cannot be made: the old one is used.
    WriteBytes(root + "/Q/data.txt", "q");
    WriteBytes(root + "/NoDir", "a file where the maker's folder would go");
    // The list still holds the message of the move above, and first() below must be the next
    // call's.
    messages.clear();
    // Nothing can be made below a plain file, so both the move and the new folder fail and the old
    // path is returned with its data in place.
    EXPECT_EQ(ResolveCommonDataFolder(root + "/Q/", root + "/NoDir/Q/", messages), root + "/Q/");
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().startsWith("The folder \"" + root + "/Q\" could not be moved to \"" + root +
                                            "/NoDir/Q\" ("));
    // The failed move is told first, and the folder that is used instead comes last.
    EXPECT_EQ(messages.last(), "WARNING: the folder \"" + root +
                                   "/NoDir/Q\" could not be made: the folder of before, \"" + root +
                                   "/Q\", is used.");
    EXPECT_EQ(ReadBytes(root + "/Q/data.txt"), "q");
}

} // namespace
