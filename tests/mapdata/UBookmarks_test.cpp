/*
 * Checks the text form of bookmark lists, the store that keeps and saves them, and the helpers for
 * names, distances, hints and typed coordinates. The store tests compare the bytes on disk with
 * BookmarksToJSON of the expected list and use TEvents to record the order of the notifications. A
 * store made with an empty file name keeps its bookmarks in memory, which serves the tests that
 * look only at indexes and notifications. User bookmarks come first in the store's index and are
 * saved; temporary points follow them and stay out of the file. Messages to the log are checked by
 * reading the log file back.
 */
#include "mapdata/UBookmarks.h"

#include "common/TestSupport.h"
#include "foundation/ULogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. Tests that care
// about the difference ask QFileInfo::exists.
QByteArray ReadBytes(const QString& AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Opening with WriteOnly alone truncates the file, so older content does not remain behind shorter
// data. A failed ASSERT leaves only this helper, not the test.
void WriteBytes(const QString& AFileName, const QByteArray& AData)
{
    QFile f(AFileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(AData), AData.size());
}

// The log of this run (Windows-1252; the tests' texts are ASCII).
QString LogText()
{
    // This reads the whole log file, including what earlier steps wrote to it. The checks
    // therefore look for texts that contain the path of the test's own file.
    return QString::fromLatin1(ReadBytes(LogFileName()));
}

// Whether the log holds the line AText.
bool LogHasLine(const QString& AText)
{
    // The text must follow ": " and reach to the end of the line. The lead keeps "2 bookmarks
    // loaded" from matching inside "12 bookmarks loaded", and the line end catches words added at
    // the end.
    return LogText().contains(QStringLiteral(": ") + AText + QStringLiteral("\r\n"));
}

TBookmark Temp(const QString& AName, double ALat, double ALon)
{
    TBookmark b = MakeBookmark(AName, ALat, ALon, QString());
    b.Temporary = true;
    return b;
}

// Counts the notifications of a store, in the order they come.
struct TEvents
{
    QStringList Calls;
    // The callbacks hold this object's address, so it must stay alive and in place as long as the
    // store may still notify.
    void Attach(TBookmarkStore& AStore)
    {
        AStore.OnChange = [this](TBookmarkStore&) { Calls << QStringLiteral("change"); };
        AStore.OnListChange = [this](TBookmarkStore&) { Calls << QStringLiteral("list"); };
    }
};

} // namespace

// ---------------------------------------------------------------------------
// The file text

TEST(BookmarkFile, ExactBytes)
{
    // The entries cover rounding to eight decimals, a very small number, an empty name, the
    // characters that JSON escapes, and an empty comment, which is left out of the text just like
    // a missing one.
    TBookmarkArray list;
    list << MakeBookmark(QStringLiteral("Home"), 47.123456789, 8, QString());
    list << MakeBookmark(QString(), 0.0000015, -122.5, QStringLiteral("Two\nlines \"quoted\" \\ / Z\u00fcrich"));
    list << Temp(QStringLiteral("measure"), 1, 2); // never written
    list << MakeBookmark(QStringLiteral("South pole"), -90, 180.000000004, QStringLiteral(""));
    // The text is compared byte for byte, including the order of members, the indent of two blanks
    // and the missing line end after the last brace. In "\xbcrich" the hex escape ends by itself,
    // since "r" is no hex digit.
    const QByteArray expected = "{\n"
                                "  \"format\": \"Bookmarks\",\n"
                                "  \"version\": 1,\n"
                                "  \"bookmarks\": [\n"
                                "    {\n"
                                "      \"name\": \"Home\",\n"
                                "      \"latitude\": 47.12345679,\n"
                                "      \"longitude\": 8\n"
                                "    },\n"
                                "    {\n"
                                "      \"name\": \"\",\n"
                                "      \"latitude\": 1.5E-6,\n"
                                "      \"longitude\": -122.5,\n"
                                "      \"comment\": \"Two\\nlines \\\"quoted\\\" \\\\ / Z\xc3\xbcrich\"\n"
                                "    },\n"
                                "    {\n"
                                "      \"name\": \"South pole\",\n"
                                "      \"latitude\": -90,\n"
                                "      \"longitude\": 180\n"
                                "    }\n"
                                "  ]\n"
                                "}";
    EXPECT_EQ(BookmarksToJSON(list), expected);

    // A standard reader takes it back unchanged.
    const auto doc = nlohmann::ordered_json::parse(expected.begin(), expected.end());
    EXPECT_EQ(doc["bookmarks"][1]["latitude"].get<double>(), 1.5e-6);
    EXPECT_EQ(doc["bookmarks"][1]["comment"].get<std::string>(), "Two\nlines \"quoted\" \\ / Z\xc3\xbcrich");

    // An empty list is written as "[]" on the same line, without the line breaks that a filled one
    // has.
    EXPECT_EQ(BookmarksToJSON({}), QByteArray("{\n  \"format\": \"Bookmarks\",\n  \"version\": 1,\n  \"bookmarks\": []\n}"));

    // The store's file holds exactly these bytes: no byte-order mark, LF
    // line ends, beside the user configuration file.
    const QString folder = testsupport::TempFolder();
    // The name is formed from the configuration file: same folder, same base name, with the ending
    // ".config" replaced by ".bookmarks.json".
    const QString file = BookmarkStoreFileName(folder + QStringLiteral("/cfg/halvex.config"));
    EXPECT_EQ(file, folder + QStringLiteral("/cfg/halvex.bookmarks.json"));
    TBookmarkStore store(file);
    store.ReplaceAll(list);
    store.Delete({2}); // the temporary point became a user bookmark
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST(BookmarkFile, NumberForms)
{
    struct Case
    {
        double Value;
        const char* Text;
    };
    // Values are rounded to eight decimals, trailing zeros are dropped, and numbers below 0.00001
    // take the exponent form. 1 / 512 = 0.001953125 ends in a half after the even 2 and stays at
    // 0.00195312; 3 / 512 = 0.005859375 has the odd 7 before it and goes up to 0.00585938. Minus
    // zero is written as "0".
    const Case cases[] = {
        {47.123456789, "47.12345679"}, {8, "8"},          {-0.0, "0"},         {0.000000004, "0"},
        {0.00001, "0.00001"},          {0.000005, "5E-6"}, {-12.000000004, "-12"}, {179.99999999, "179.99999999"},
        {0.1, "0.1"},                  {-33.8688197, "-33.8688197"},
        // Halves of the decimal text go to the even neighbour.
        {47.123456785, "47.12345678"}, {-47.123456775, "-47.12345678"},
        {47.1234567851, "47.12345679"}, {1.0 / 512, "0.00195312"},
        {3.0 / 512, "0.00585938"},     {0.000000015, "2E-8"},
        {0.000000005, "0"},            {0.0000000051, "1E-8"},
        {0.000000095, "1E-7"},         {-89.999999995, "-90"},
        {0.0000000009, "0"},           {12.5, "12.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const QByteArray json = BookmarksToJSON({MakeBookmark(QStringLiteral("x"), c.Value, 0, QString())});
        // The comma and line end after the number make the match cover all of it. Without them the
        // expected "8" would also be found in "8.5".
        EXPECT_TRUE(json.contains(QByteArray("\"latitude\": ") + c.Text + ",\n")) << json.constData();
    }
}

TEST(BookmarkFile, ReadsListsAndSkipsEntriesWithoutPosition)
{
    // The six refused entries are the decimal comma, the bare string, latitude 90.5, longitude
    // 181, the boolean latitude and the missing longitude. Numbers given as text are accepted,
    // also with blanks around them, but only with a decimal point.
    const QByteArray text = R"([
        {"name": " Zurich ", "latitude": "47.5", "longitude": 8.5, "comment": "  kept as is "},
        {"name": "comma", "latitude": "47,5", "longitude": 8},
        "not an object",
        {"latitude": 10, "longitude": 20},
        {"name": "too far north", "latitude": 90.5, "longitude": 0},
        {"name": "", "latitude": -90, "longitude": -180},
        {"name": 12, "latitude": 1, "longitude": 181},
        {"latitude": true, "longitude": 1},
        {"name": "no longitude", "latitude": 1},
        {"name": 5, "latitude": " 1.25 ", "longitude": "-2", "comment": 7}
    ])";
    // The start value is no possible count, so it shows whether the parser sets the number itself.
    int skipped = -1;
    const TBookmarkArray list = ParseBookmarksJSON(text, skipped);
    EXPECT_EQ(skipped, 6);
    ASSERT_EQ(list.size(), 4);
    // Names are trimmed, while comments keep their blanks, as the check of the comment shows.
    EXPECT_EQ(list[0].Name, QStringLiteral("Zurich"));
    EXPECT_EQ(list[0].Lat, 47.5);
    EXPECT_EQ(list[0].Lon, 8.5);
    EXPECT_EQ(list[0].Comment, QStringLiteral("  kept as is "));
    // Unnamed entries are numbered by the entries accepted so far.
    EXPECT_EQ(list[1].Name, QStringLiteral("Bookmark 2"));
    EXPECT_EQ(list[2].Name, QStringLiteral("Bookmark 3"));
    // The limits belong to the range: -90 and -180 are a valid position.
    EXPECT_EQ(list[2].Lat, -90);
    // A name or comment that is not text counts as missing, so the number 5 is replaced by a
    // made-up name and the comment 7 becomes empty.
    EXPECT_EQ(list[3].Name, QStringLiteral("Bookmark 4"));
    EXPECT_EQ(list[3].Lat, 1.25);
    EXPECT_EQ(list[3].Lon, -2);
    EXPECT_TRUE(list[3].Comment.isEmpty());
    for (const TBookmark& b : list)
        EXPECT_FALSE(b.Temporary);
}

TEST(BookmarkFile, ObjectFormsAndErrors)
{
    int skipped = 0;
    // "format" and "version" are not looked at.
    const TBookmarkArray other =
        ParseBookmarksJSON(R"({"format": "Other", "bookmarks": [{"name": "a", "latitude": 1, "longitude": 2}]})",
                           skipped);
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(other[0].Name, QStringLiteral("a"));

    // What the writer writes, the reader reads.
    const TBookmarkArray written = {MakeBookmark(QStringLiteral("x"), 1.5, -2.25, QStringLiteral("c\nd"))};
    // Both coordinates are exact in binary and have fewer than eight decimals, so the round trip
    // changes nothing and they can be compared with EXPECT_EQ.
    const TBookmarkArray back = ParseBookmarksJSON(BookmarksToJSON(written), skipped);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].Comment, QStringLiteral("c\nd"));
    EXPECT_EQ(back[0].Lon, -2.25);

    struct Case
    {
        const char* Text;
        const char* MessageStart;
    };
    // The object after the byte-order mark fails only for its missing list, which shows that the
    // mark itself is skipped. The byte 0xFF is not valid UTF-8, and 1e400 is too large for a
    // double; both count as invalid JSON for the whole file and not as a skipped entry.
    const Case cases[] = {
        {"", "The file is not valid JSON: "},
        {"{\"bookmarks\": [", "The file is not valid JSON: "},
        {"\xef\xbb\xbf{\"nothing\": 1}", "The file has no list of bookmarks (\"bookmarks\")."},
        {"42", "The file has no list of bookmarks (\"bookmarks\")."},
        {"null", "The file has no list of bookmarks (\"bookmarks\")."},
        {"{\"bookmarks\": {\"name\": \"a\"}}", "The member \"bookmarks\" of the file is not a list"},
        {"[{\"name\": \"\xff\", \"latitude\": 1, \"longitude\": 2}]", "The file is not valid JSON: "},
        {"[{\"latitude\": 1e400, \"longitude\": 2}]", "The file is not valid JSON: "},
    };
    // Deep nesting is read without recursion: a plain error, no crash.
    const QByteArray deep = QByteArray(200000, '[') + QByteArray(200000, ']');
    int deepSkipped = 0;
    EXPECT_TRUE(ParseBookmarksJSON(deep, deepSkipped).isEmpty());
    // The outermost array is taken as the list. Its single entry is another array and not an
    // object, so it is one skipped entry, however deep it goes.
    EXPECT_EQ(deepSkipped, 1);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ParseBookmarksJSON(QByteArray(c.Text), skipped);
            // Reached only if the call above returns. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "no exception";
        } catch (const EBookmarkFile& e) {
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.MessageStart))) << e.Message().toStdString();
        }
    }
}

// ---------------------------------------------------------------------------
// The store

TEST(BookmarkStore, ChangesSaveAndNotify)
{
    // Neither "sub" nor "folder" exists yet; the store has to make both when it first saves.
    const QString file = testsupport::TempFolder() + QStringLiteral("/sub/folder/halvex.bookmarks.json");
    TBookmarkStore store(file);
    TEvents events;
    events.Attach(store);

    EXPECT_EQ(store.Add(MakeBookmark(QStringLiteral("A"), 1, 2, QString())), 0);
    // OnChange comes before OnListChange, and both have been called by the time Add returns.
    EXPECT_EQ(events.Calls, QStringList({QStringLiteral("change"), QStringLiteral("list")}));
    // The folder is made and the file written at once.
    EXPECT_EQ(ReadBytes(file), BookmarksToJSON(store.UserBookmarks()));

    // Add takes a user bookmark whatever flag it is given, so Temporary is cleared. Otherwise the
    // entry would be lost at the next start.
    TBookmark forced = Temp(QStringLiteral("B"), 3, 4);
    EXPECT_EQ(store.Add(forced), 1);
    EXPECT_FALSE(store.GetItem(1).Temporary);

    // Temporary points are shown but never saved.
    events.Calls.clear();
    // The point is handed over without the flag and is still temporary afterwards: SetTemporary
    // sets it. It lands at index 2, behind the two user bookmarks.
    store.SetTemporary({MakeBookmark(QStringLiteral("1"), 5, 6, QString())});
    EXPECT_EQ(events.Calls.size(), 2);
    EXPECT_EQ(store.Count(), 3);
    EXPECT_EQ(store.UserCount(), 2);
    EXPECT_TRUE(store.GetItem(2).Temporary);
    EXPECT_EQ(store.All().size(), 3);
    EXPECT_EQ(ReadBytes(file), BookmarksToJSON(store.UserBookmarks()));
    // The quotes make this look for the name "1". The bare digit is in the file anyway, as a
    // coordinate and as the version.
    EXPECT_FALSE(ReadBytes(file).contains("\"1\""));

    // Clearing the temporary points notifies; clearing them again does not.
    events.Calls.clear();
    store.SetTemporary({});
    EXPECT_EQ(events.Calls.size(), 2);
    store.SetTemporary({});
    // The size is still 2 from the call before; a further notification would make it 4.
    EXPECT_EQ(events.Calls.size(), 2);

    // A fresh store reads what was saved.
    TBookmarkStore again(file);
    TEvents againEvents;
    againEvents.Attach(again);
    again.LoadDefault();
    // Loading notifies in the same order as a change does, so a listener needs no special case for
    // the start.
    EXPECT_EQ(againEvents.Calls, QStringList({QStringLiteral("change"), QStringLiteral("list")}));
    ASSERT_EQ(again.UserCount(), 2);
    EXPECT_EQ(again.GetItem(1).Name, QStringLiteral("B"));
    EXPECT_TRUE(LogHasLine(QStringLiteral("2 bookmarks loaded from \"") + file + QStringLiteral("\".")));
}

TEST(BookmarkStore, BadIndexes)
{
    // Braces are needed here: with parentheses, store(QString()) would declare a function and not
    // a store.
    TBookmarkStore store{QString()}; // never saves
    TEvents events;
    events.Attach(store);
    store.BeginUpdate();
    for (int i = 0; i < 5; ++i)
        store.Add(MakeBookmark(QString::number(i), i, i, QString()));
    store.EndUpdate();
    EXPECT_EQ(events.Calls.size(), 2); // one notification for the batch

    events.Calls.clear();
    // Index 2 is given twice but only one bookmark goes. Deleting at 2 a second time would also
    // take "3". The indexes -1 and 99 are ignored.
    store.Delete({2, 2, -1, 99});
    ASSERT_EQ(store.UserCount(), 4);
    QStringList names;
    for (const TBookmark& b : store.All())
        names << b.Name;
    EXPECT_EQ(names, QStringList({"0", "1", "3", "4"}));
    EXPECT_EQ(events.Calls.size(), 2);

    // Nothing valid: nothing at all happens.
    events.Calls.clear();
    // Four bookmarks are left, so 4 is the first index past the end. Calls that change nothing
    // must not notify, or listeners would redraw for no reason.
    store.Delete({-1, 4, 100});
    store.Delete({});
    store.Replace(-1, MakeBookmark(QStringLiteral("x"), 0, 0, QString()));
    store.Replace(4, MakeBookmark(QStringLiteral("x"), 0, 0, QString()));
    EXPECT_TRUE(events.Calls.isEmpty());
    EXPECT_EQ(store.UserCount(), 4);

    // Reading with a bad index raises, unlike Delete and Replace, because there is no bookmark
    // that could be returned.
    EXPECT_THROW(store.GetItem(4), EArgumentOutOfRangeException);
    EXPECT_THROW(store.GetItem(-1), EArgumentOutOfRangeException);

    // As with Add, a temporary flag on the new value is cleared when a user bookmark is replaced.
    store.Replace(0, Temp(QStringLiteral("new"), 9, 9));
    EXPECT_EQ(store.GetItem(0).Name, QStringLiteral("new"));
    EXPECT_FALSE(store.GetItem(0).Temporary);
}

TEST(BookmarkStore, ReplacingATemporaryPointAsksItsOwner)
{
    TBookmarkStore store{QString()};
    store.Add(MakeBookmark(QStringLiteral("user"), 1, 1, QString()));
    store.SetTemporary({Temp(QStringLiteral("1"), 10, 10), Temp(QStringLiteral("2"), 20, 20)});
    TEvents events;
    events.Attach(store);
    int movedIndex = -1;
    double movedLat = 0, movedLon = 0;
    // The index passed on counts only the temporary points. Store index 2 minus one user bookmark
    // gives 1.
    store.OnMoveTemporary = [&](int AIndex, double ALat, double ALon) {
        movedIndex = AIndex;
        movedLat = ALat;
        movedLon = ALon;
    };
    store.Replace(2, MakeBookmark(QStringLiteral("ignored"), 21, 22, QString()));
    EXPECT_EQ(movedIndex, 1);
    EXPECT_EQ(movedLat, 21);
    EXPECT_EQ(movedLon, 22);
    // The store itself changes nothing and sends no notification: the point keeps its name and
    // place until its owner sets new temporary points. The name in the replacement is not passed
    // on at all.
    EXPECT_TRUE(events.Calls.isEmpty());
    EXPECT_EQ(store.GetItem(2).Lat, 20);
    EXPECT_EQ(store.GetItem(2).Name, QStringLiteral("2"));
}

TEST(BookmarkStore, NestedUpdatesSaveOnceAtTheOutermostEnd)
{
    const QString file = testsupport::TempFolder() + QStringLiteral("/halvex.bookmarks.json");
    TBookmarkStore store(file);
    TEvents events;
    events.Attach(store);
    store.BeginUpdate();
    // A second level, so that the first EndUpdate below is not the outermost one and must neither
    // save nor notify.
    store.BeginUpdate();
    store.Add(MakeBookmark(QStringLiteral("a"), 1, 1, QString()));
    store.EndUpdate();
    EXPECT_TRUE(events.Calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));
    // Clear works inside the update at once, so the bookmark "a" never reaches the file. The final
    // save holds only "b".
    store.Clear();
    store.Add(MakeBookmark(QStringLiteral("b"), 2, 2, QString()));
    store.EndUpdate();
    EXPECT_EQ(events.Calls.size(), 2);
    EXPECT_EQ(ReadBytes(file), BookmarksToJSON({MakeBookmark(QStringLiteral("b"), 2, 2, QString())}));

    // Only temporary changes inside an update: a notification without saving.
    events.Calls.clear();
    // The file is removed first so that any save during the next update would show by its return.
    QFile::remove(file);
    store.BeginUpdate();
    store.SetTemporary({Temp(QStringLiteral("t"), 0, 1)});
    store.EndUpdate();
    EXPECT_EQ(events.Calls.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(file));

    // An unbalanced EndUpdate does nothing.
    events.Calls.clear();
    // The update depth must not fall below zero. If it did, the next change would not count as
    // outside an update, and its notifications would fail to come at once, which the Clear below
    // checks.
    store.EndUpdate();
    EXPECT_TRUE(events.Calls.isEmpty());
    store.Clear();
    EXPECT_EQ(events.Calls.size(), 2); // not stuck in an update
}

TEST(BookmarkStore, UnreadableOwnFileIsKeptAsBadCopy)
{
    const QString folder = testsupport::TempFolder();
    const QString file = folder + QStringLiteral("/halvex.bookmarks.json");
    const QByteArray broken = "{\"bookmarks\": [ {\"name\": \"lost?\"";
    WriteBytes(file, broken);
    // A ".bad" copy from an earlier time is replaced, so the copy always holds the content that
    // could not be read last.
    WriteBytes(file + QStringLiteral(".bad"), "an older copy");

    TBookmarkStore store(file);
    TEvents events;
    events.Attach(store);
    store.LoadDefault();
    EXPECT_EQ(store.Count(), 0);
    // Listeners are told even though the store ends up empty, since a failed load also settles
    // what the store holds.
    EXPECT_EQ(events.Calls, QStringList({QStringLiteral("change"), QStringLiteral("list")}));
    EXPECT_EQ(ReadBytes(file + QStringLiteral(".bad")), broken);
    EXPECT_TRUE(LogText().contains(QStringLiteral(": WARNING: Could not read the bookmarks from \"") + file +
                                   QStringLiteral("\": The file is not valid JSON: ")));
    EXPECT_TRUE(LogText().contains(QStringLiteral(". The file is kept as a \".bad\" copy.\r\n")));
    // Loading never rewrites the file.
    EXPECT_EQ(ReadBytes(file), broken);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);

    // The next change saves the store over the broken file.
    store.Add(MakeBookmark(QStringLiteral("new"), 1, 2, QString()));
    // The broken content is lost from the main file at this point. The copy made during loading is
    // what still holds it, so it has to be made before any change can save.
    EXPECT_EQ(ReadBytes(file), BookmarksToJSON(store.UserBookmarks()));
    EXPECT_EQ(ReadBytes(file + QStringLiteral(".bad")), broken);
}

TEST(BookmarkStore, OwnFileWithoutListIsKeptAsBadCopy)
{
    const QString file = testsupport::TempFolder() + QStringLiteral("/halvex.bookmarks.json");
    // This is valid JSON, but without "bookmarks" it is treated like an unreadable file and not
    // like an empty list, so its content is kept as well.
    const QByteArray noList = "{\"format\": \"Bookmarks\", \"version\": 1}";
    WriteBytes(file, noList);
    TBookmarkStore store(file);
    store.LoadDefault();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(ReadBytes(file + QStringLiteral(".bad")), noList);
    EXPECT_TRUE(LogHasLine(QStringLiteral("WARNING: Could not read the bookmarks from \"") + file +
                           QStringLiteral("\": The file has no list of bookmarks (\"bookmarks\"). The file is kept as a "
                                          "\".bad\" copy.")))
        << LogText().toStdString();
}

TEST(BookmarkStore, LoadDefaultCountsSkippedEntries)
{
    const QString file = testsupport::TempFolder() + QStringLiteral("/halvex.bookmarks.json");
    WriteBytes(file, R"({"bookmarks": [{"name": "a", "latitude": 1, "longitude": 2},
                                       {"name": "b", "latitude": 1},
                                       {"name": "c", "latitude": -91, "longitude": 0}]})");
    // The file holds one good entry, one without a longitude and one with latitude -91. The last
    // two add up to the number 2 in the log line.
    TBookmarkStore store(file);
    store.LoadDefault();
    EXPECT_EQ(store.UserCount(), 1);
    EXPECT_TRUE(LogHasLine(QStringLiteral("1 bookmarks loaded from \"") + file +
                           QStringLiteral("\" (2 entries without a valid position skipped).")));
    // Skipped entries alone do not make the file unreadable, so no copy is made.
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".bad")));
}

TEST(BookmarkStore, MissingOwnFileChangesNothing)
{
    TBookmarkStore store(testsupport::TempFolder() + QStringLiteral("/none.json"));
    TEvents events;
    events.Attach(store);
    store.LoadDefault();
    // A store without a file name has nothing to load; here the call only has to return without
    // raising.
    TBookmarkStore unnamed{QString()};
    unnamed.LoadDefault();
    EXPECT_TRUE(events.Calls.isEmpty());
}

TEST(BookmarkStore, LoadFromFileReplacesOrAppends)
{
    const QString folder = testsupport::TempFolder();
    const QString own = folder + QStringLiteral("/own.json");
    const QString picked = folder + QStringLiteral("/picked.json");
    WriteBytes(picked, R"([{"name": "A", "latitude": 1, "longitude": 1},
                           {"name": "bad", "latitude": 100, "longitude": 1},
                           {"name": "B", "latitude": 2, "longitude": 2}])");
    TBookmarkStore store(own);
    store.Add(MakeBookmark(QStringLiteral("A"), 5, 5, QString()));
    // True appends to what is there. The result counts the entries taken from the file, 2 of 3,
    // and not the size of the store, which is 3 after the one bookmark added before.
    EXPECT_EQ(store.LoadFromFile(picked, true), 2);
    EXPECT_EQ(store.UserCount(), 3);
    EXPECT_TRUE(LogHasLine(QStringLiteral("WARNING: 1 entries of \"") + picked +
                           QStringLiteral("\" have no valid position and were skipped.")));
    // Appending does not make names unique.
    EXPECT_EQ(store.GetItem(0).Name, store.GetItem(1).Name);
    // A list loaded from a picked file is saved to the store's own file at once; the picked file
    // is only read.
    EXPECT_EQ(ReadBytes(own), BookmarksToJSON(store.UserBookmarks()));

    EXPECT_EQ(store.LoadFromFile(picked, false), 2);
    EXPECT_EQ(store.UserCount(), 2);

    // Failures leave the store as it was.
    WriteBytes(folder + QStringLiteral("/broken.json"), "[1, 2");
    const QString missing = folder + QStringLiteral("/missing.json");
    try {
        // Both failing calls ask to replace the list. A store that cleared itself before reading
        // would be empty at the check below.
        store.LoadFromFile(missing, false);
        ADD_FAILURE();
    } catch (const EBookmarkFile& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The file could not be read: "))) << e.Message().toStdString();
    }
    try {
        store.LoadFromFile(folder + QStringLiteral("/broken.json"), false);
        ADD_FAILURE();
    } catch (const EBookmarkFile& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The file is not valid JSON: "))) << e.Message().toStdString();
    }
    EXPECT_EQ(store.UserCount(), 2);
}

TEST(BookmarkStore, FailedSaveIsLoggedAndReportedAndStillNotifies)
{
    const QString folder = testsupport::TempFolder();
    // The store's "file" is a folder, so writing it fails.
    const QString file = folder + QStringLiteral("/taken");
    // A folder in the place of the file makes the save fail without any change of access rights,
    // so it also fails for a user who may write everywhere.
    ASSERT_TRUE(QDir().mkpath(file));
    TBookmarkStore store(file);
    TEvents events;
    events.Attach(store);
    QStringList failures;
    store.OnSaveFailed = [&failures](const QString& AMessage) { failures << AMessage; };
    store.Add(MakeBookmark(QStringLiteral("a"), 1, 1, QString()));
    // Asserted and not just expected, since the lines below index into failures.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(file)) << failures[0].toStdString();
    // The bookmark is kept in memory and listeners are told as usual. A failed save does not undo
    // the change.
    EXPECT_EQ(events.Calls.size(), 2);
    EXPECT_EQ(store.UserCount(), 1);
    EXPECT_TRUE(QFileInfo(file).isDir());
    // The message is a whole sentence already: the line ends with one full stop.
    ASSERT_TRUE(failures[0].endsWith(u'.')) << failures[0].toStdString();
    EXPECT_TRUE(LogHasLine(QStringLiteral("WARNING: Could not save the bookmarks to \"") + file + QStringLiteral("\": ") +
                           failures[0]))
        << LogText().toStdString();
    // Called directly, SaveToFile raises. Only the automatic save after a change turns the failure
    // into a log line and a call of OnSaveFailed.
    EXPECT_THROW(store.SaveToFile(file), EInOutError);
}

// ---------------------------------------------------------------------------
// Routines

TEST(BookmarkNames, NextAndUnique)
{
    TBookmarkArray three = {MakeBookmark(QStringLiteral("x"), 0, 0, QString()),
                            MakeBookmark(QStringLiteral("bookmark 4"), 0, 0, QString()),
                            MakeBookmark(QStringLiteral("y"), 0, 0, QString())};
    // The search starts at the number of bookmarks plus one, here 4. "bookmark 4" is taken, since
    // case is ignored, so the next free number is 5.
    EXPECT_EQ(NextBookmarkName(three), QStringLiteral("Bookmark 5"));
    EXPECT_EQ(NextBookmarkName({}), QStringLiteral("Bookmark 1"));

    const TBookmarkArray homes = {MakeBookmark(QStringLiteral("home"), 0, 0, QString()),
                                  MakeBookmark(QStringLiteral("Home (2)"), 0, 0, QString())};
    // Both "home" and "Home (2)" count as taken without regard to case, and the numbering starts
    // at 2, so the first free one is 3.
    EXPECT_EQ(UniqueBookmarkName(homes, QStringLiteral("Home")), QStringLiteral("Home (3)"));
    EXPECT_EQ(UniqueBookmarkName(homes, QStringLiteral("Work")), QStringLiteral("Work"));
    // Temporary points do not block a name, as they are not part of the saved list.
    EXPECT_EQ(UniqueBookmarkName({Temp(QStringLiteral("Home"), 0, 0)}, QStringLiteral("Home")),
              QStringLiteral("Home"));
}

TEST(BookmarkDistance, HaversineOnTheSphereOfTheHitTests)
{
    // One degree of a great circle on a sphere of diameter 12742.0176 km.
    const double degreeKm = 12742.0176 * M_PI / 360;
    EXPECT_NEAR(GreatCircleKm(0, 0, 0, 1), degreeKm, 1e-9);
    EXPECT_NEAR(GreatCircleKm(10, 20, 11, 20), degreeKm, 1e-9);
    // Half the circumference. The tolerance is wider here because for opposite points a tiny
    // rounding error in the haversine term moves the distance much more than for near ones.
    EXPECT_NEAR(GreatCircleKm(0, 0, 0, 180), 12742.0176 * M_PI / 2, 1e-6);
    EXPECT_NEAR(GreatCircleKm(90, 0, -90, 0), 12742.0176 * M_PI / 2, 1e-6);
    // The same point must give exactly zero, with no rounding left over.
    EXPECT_EQ(GreatCircleKm(47, 8, 47, 8), 0);
    // Across the antimeridian the short way.
    EXPECT_NEAR(GreatCircleKm(0, 179.5, 0, -179.5), degreeKm, 1e-9);
    // Zurich to New York: 6324 km on this sphere.
    EXPECT_NEAR(GreatCircleKm(47.3769, 8.5417, 40.7128, -74.006), 6323.757, 0.001);
}

TEST(BookmarkDistance, NearestBookmark)
{
    // At the equator 0.05 degrees are about 5.56 km, so a and b lie within a radius of 10 km
    // around 0, 0, while c at 0.2 degrees lies outside it.
    const TBookmarkArray list = {MakeBookmark(QStringLiteral("far"), 10, 10, QString()),
                                 MakeBookmark(QStringLiteral("a"), 0, 0.05, QString()),
                                 MakeBookmark(QStringLiteral("b"), 0, -0.05, QString()),
                                 MakeBookmark(QStringLiteral("c"), 0, 0.2, QString())};
    // a and b are equally near: the later wins.
    EXPECT_EQ(NearestBookmark(list, 0, 0, 10), 2);
    // From here c is 0.01 degrees or 1.11 km away. The others are beyond 10 km; a, the next
    // nearest, is at 0.14 degrees or about 15.6 km.
    EXPECT_EQ(NearestBookmark(list, 0, 0.19, 10), 3);
    EXPECT_EQ(NearestBookmark(list, 0, 0, 5), -1); // 5.56 km away
    EXPECT_EQ(NearestBookmark(list, 10.01, 10, 2), 0);
    EXPECT_EQ(NearestBookmark({}, 0, 0, 100), -1);
    // The latitude window: 1 km around a bookmark 0.01 degree north (1.11 km) finds nothing.
    EXPECT_EQ(NearestBookmark({MakeBookmark(QStringLiteral("n"), 0.01, 0, QString())}, 0, 0, 1), -1);
}

TEST(BookmarkHint, Texts)
{
    TBookmark point = Temp(QStringLiteral("2"), 1, 2);
    // A temporary point is marked as part of the measurement after its name. Coordinates have five
    // decimals, with zeros filled up.
    EXPECT_EQ(BookmarkHint(point), QStringLiteral("2 (a point of the measurement)\r\n1.00000, 2.00000"));
    const TBookmark user = MakeBookmark(QStringLiteral("Home"), -33.8688197, 151.2092955, QStringLiteral("  \n note \n"));
    // The comment is trimmed for the hint, although the bookmark itself keeps its blanks and line
    // breaks.
    EXPECT_EQ(BookmarkHint(user), QStringLiteral("Home\r\n-33.86882, 151.20930\r\nnote"));
    const TBookmark longOne = MakeBookmark(QStringLiteral("L"), 0, 0, QString(401, QLatin1Char('x')));
    // A comment of 401 characters is cut to 400 and gets "...". One of exactly 400, tested next,
    // stays whole.
    EXPECT_EQ(BookmarkHint(longOne), QStringLiteral("L\r\n0.00000, 0.00000\r\n") + QString(400, QLatin1Char('x')) +
                                         QStringLiteral("..."));
    const TBookmark exact = MakeBookmark(QStringLiteral("L"), 0, 0, QString(400, QLatin1Char('x')));
    EXPECT_FALSE(BookmarkHint(exact).endsWith(QStringLiteral("...")));
}

TEST(BookmarkCoordinates, ParseCoordinateText)
{
    struct Case
    {
        const char* Text;
        bool Latitude;
        bool Ok;
        double Value;
    };
    const Case cases[] = {
        {"47.5", true, true, 47.5},
        {"47,5", true, true, 47.5},
        {" -8.25 ", false, true, -8.25},
        {"47 30", true, true, 47.5},
        {"47\u00b030", true, true, 47.5},
        {"47\u00b0 30' 36\"", true, true, 47.51},
        {"N 47 30 0", true, true, 47.5},
        {"47 30 S", true, true, -47.5},
        {"s47 30", true, true, -47.5},
        {"-47 30", true, true, -47.5},
        {"47 -30", true, true, 47.5}, // a later sign is dropped
        {"47 30,5", true, true, 47 + 30.5 / 60},
        {"W 122 30", false, true, -122.5},
        {"122 30 e", false, true, 122.5},
        {"90", true, true, 90},
        {"180 0 0", false, true, 180},
        {"47 60", true, false, 0},
        {"47 30 60", true, false, 0},
        {"E 47", true, false, 0},
        {"N 10", false, false, 0},
        {"47 30 N S", true, false, 0},
        {"47.30.15", true, false, 0},
        {"1 2 3 4", true, false, 0},
        {"- 47", true, false, 0},
        {"", true, false, 0},
        {"   ", true, false, 0},
        {"abc", true, false, 0},
        {"N", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The refused texts in the table expect 0, so this start value shows that the parser
        // resets v even when it returns false.
        double v = 123;
        EXPECT_EQ(ParseCoordinateText(QString::fromUtf8(c.Text), c.Latitude, v), c.Ok);
        // Division by 60 and 3600 is not exact in binary, hence the tolerance.
        EXPECT_NEAR(v, c.Value, 1e-12);
    }

    // Refused for its size, the value is still handed back.
    double v = 0;
    EXPECT_FALSE(ParseCoordinateText(QStringLiteral("91"), true, v));
    EXPECT_EQ(v, 91);
    EXPECT_FALSE(ParseCoordinateText(QStringLiteral("-180,5"), false, v));
    EXPECT_EQ(v, -180.5);
    // The limit applies to the sum and not to the degrees alone: 90 degrees pass, one second more
    // does not.
    EXPECT_FALSE(ParseCoordinateText(QStringLiteral("90 0 1"), true, v));
    EXPECT_NEAR(v, 90 + 1 / 3600.0, 1e-12);
}
