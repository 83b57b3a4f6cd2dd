// The record of what was written into the aviation map-data file, the tests
// built on it, replacing the file with a kept copy of an edited one, and the
// merge of the pinned layers.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "common/TestSupport.h"
#include "common/ZipMembers.h"
#include "foundation/CorZip.h"
#include "foundation/UExceptions.h"
#include "mapdata/UDataArchive.h"
#include "mapdata/UMapDataFile.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

namespace {

using namespace testsupport;

// Writes the file from an empty database. The members of the chosen layers are there even without
// records, which is enough for tests that look at the record of what was written and not at map
// content.
QString WriteFresh(const QString& AFolder, const QString& AName = QStringLiteral("aviation.mapdata"),
                   TAviationLayerMask AMask = AviationFullMask)
{
    TNavData db;
    TAviationMapDataCounts counts;
    const QString fn = QDir(AFolder).filePath(AName);
    WriteAviationMapData(db, fn, counts, AMask);
    return fn;
}

// Gives the lines of the record inside the file, read by the same function the program offers for
// it. The tests pick lines by index: title, version and layers first, then the entries.
QStringList ManifestOf(const QString& AFileName)
{
    IUnzipPtr zip = NewUnzip();
    zip->Open(AFileName);
    return ReadAviationManifest(*zip);
}

// Folds the two results into one string: empty means not edited, anything else is the reason. It
// also checks on each call that the flag and the reason agree.
QString Edited(const QString& AFileName)
{
    QString reason;
    const bool edited = AviationMapDataEdited(AFileName, reason);
    EXPECT_EQ(edited, !reason.isEmpty()) << reason.toStdString();
    return reason;
}

// The file has to be open for its time to be set. A failed ASSERT leaves only this helper, not the
// test that called it, though the test is still marked as failed.
void SetModified(const QString& AFileName, const QDateTime& ATime)
{
    QFile file(AFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(ATime, QFileDevice::FileModificationTime));
}

} // namespace

TEST(AviationManifest, WrittenWithEveryMember)
{
    // The well-known SHA-256 value of "abc" checks the digest helper itself, since the expected
    // entries further down are made with it.
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(AviationLayerList(0), "");
    // The names come in the fixed layer order, the one the full list below shows, and not
    // alphabetically or by the order in which the bits are written.
    EXPECT_EQ(AviationLayerList(AviationLayerBit(alVORs) | AviationLayerBit(alAirways)), "airways,vors");

    const QString fn = WriteFresh(testsupport::TempFolder());
    const TMembers members = ReadMembers(fn);
    ASSERT_FALSE(members.empty());
    // The record is the last member of the archive. The test that removes it with pop_back relies
    // on this.
    EXPECT_EQ(members.back().first, "halvex-written.txt");
    const QByteArray text = members.back().second;
    // The text has no UTF-8 byte order mark, ends with a line feed and uses no carriage returns.
    EXPECT_FALSE(text.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(text.endsWith('\n'));
    EXPECT_FALSE(text.contains('\r'));

    const QStringList lines = ManifestOf(fn);
    // Three heading lines and one line for each of the 39 other members. The check is fatal
    // because the lines are indexed next.
    ASSERT_EQ(lines.size(), 3 + 39);
    EXPECT_EQ(lines[0], "Halvex aviation.mapdata");
    EXPECT_EQ(lines[1], "version\t24");
    EXPECT_EQ(lines[2], "layers\tairways,approaches,approach-procedures,departure-procedures,"
                        "arrival-procedures,procedure-fixes,markers,vors,dmes,ndbs,fixes,airports,runways")
        << lines[2].toStdString();

    QStringList entries = lines.mid(3);
    for (QString& line : entries) {
        ASSERT_TRUE(line.startsWith("entry\t")) << line.toStdString();
        // Cuts off the five letters of "entry" and the tab, leaving name, size and digest.
        line = line.mid(6);
    }
    QStringList sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(entries, sorted);
    // Finds an entry by the name before its first tab and gives -1 when there is none. The cast
    // gives both return statements the same type, which the lambda needs to have its return type
    // deduced.
    const auto position = [&](const char* AName) {
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].section(u'\t', 0, 0) == QLatin1String(AName))
                return i;
        return qsizetype(-1);
    };
    EXPECT_GE(position("metadata.xml"), 0);
    // A missing member has position -1, which would pass as the smaller side of the next
    // comparison, so its presence is checked first.
    EXPECT_GE(position("airports/metadata.xml"), 0);
    EXPECT_LT(position("airports/metadata.xml"), position("airports/table.tsv"));
    EXPECT_LT(position("airports/table.tsv"), position("airways/geometry.i32"));
    EXPECT_EQ(position("airports/geometry.i32"), -1);

    // Every line carries the size and digest of the member's bytes.
    for (const auto& [name, bytes] : members) {
        // The record has no entry for itself, as it cannot contain the digest of its own bytes.
        if (name == "halvex-written.txt")
            continue;
        const qsizetype i = position(name.toUtf8().constData());
        ASSERT_GE(i, 0) << name.toStdString();
        EXPECT_EQ(entries[i], name + '\t' + QString::number(bytes.size()) + '\t' + Sha256Hex(bytes));
    }

    // The file stays an ordinary map-data file and reads as current.
    EXPECT_EQ(ReadMapDataFile(fn).Layers.size(), 13u);
    EXPECT_EQ(AviationMapDataVersion(fn), 24);
    EXPECT_EQ(ManifestLayerMask(fn), AviationFullMask);
    EXPECT_EQ(Edited(fn), "");

    // A smaller mask is recorded as such.
    const QString two = WriteFresh(testsupport::TempFolder(), "two.mapdata",
                                   AviationLayerBit(alAirports) | AviationLayerBit(alRunways));
    // value() gives an empty string when the line is missing, so a short record fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(ManifestOf(two).value(2), "layers\tairports,runways");
    EXPECT_EQ(ManifestOf(two).size(), 3 + 6);
    EXPECT_EQ(ManifestLayerMask(two), AviationLayerBit(alAirports) | AviationLayerBit(alRunways));
}

// Replaces the record in copies of one good file and checks what version, layers and edited reason
// are read from it. The other members stay as written, so a reason can come only from the changed
// record.
TEST(AviationManifest, ReadingVariants)
{
    const QString folder = testsupport::TempFolder();
    const QString original = WriteFresh(folder);
    TMembers originalMembers = ReadMembers(original);
    const QByteArray written = Member(originalMembers, "halvex-written.txt");

    struct TCase
    {
        const char* Name;
        QByteArray Manifest;
        // The version read is 1 for a readable file whose record is missing or gives no usable
        // number, and 0 when the file is missing or is no archive.
        int Version;
        TAviationLayerMask Mask;
        // Only the beginning is given, as the text goes on with the number of entries or other
        // details.
        const char* Reason; // a prefix of the edited reason, "" when not edited
    };
    // An editor may save the record with other line ends. That does not count as an edit, because
    // no entry describes the record itself.
    QByteArray crlf = written;
    crlf.replace("\n", "\r\n");
    // Without a layers line the mask is taken to be the full one, so this case still expects all
    // layers.
    QByteArray noLayers = written;
    noLayers.replace(QByteArray("layers\t") + AviationLayerList(AviationFullMask).toUtf8() + "\n", "");
    // A wrong first line makes the whole record count for nothing: version 1, mask 0 and 0
    // entries. Under the right title a later line replaces an earlier one. So the appended
    // "version 21" wins over 24, and " VORS ,ndbs,bogus" gives VORs and NDBs: blanks and case are
    // ignored and the unknown name is dropped. An unreadable later version gives 1 and does not
    // fall back to the earlier 24.
    const std::vector<TCase> cases = {
        {"crlf", crlf, 24, AviationFullMask, ""},
        {"blank lines", "\n\n" + written + "\n\n", 24, AviationFullMask, ""},
        {"other first line", "Something else\n" + written, 1, 0, "it has 39 entries where Halvex wrote 0"},
        {"no layers line", noLayers, 24, AviationFullMask, ""},
        {"later lines count", written + "version\t21\nlayers\t VORS ,ndbs,bogus\n", 21,
         TAviationLayerMask(AviationLayerBit(alVORs) | AviationLayerBit(alNDBs)), ""},
        {"version not a number", written + "version\tx\n", 1, AviationFullMask, ""},
        {"title only", "Halvex aviation.mapdata\n", 1, AviationFullMask,
         "it has 39 entries where Halvex wrote 0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString fn = QDir(folder).filePath(QStringLiteral("case.mapdata"));
        // QFile::copy does not overwrite, so the file of the previous case has to go first.
        QFile::remove(fn);
        ASSERT_TRUE(QFile::copy(original, fn));
        EditMembers(fn, [&](TMembers& AMembers) { Member(AMembers, "halvex-written.txt") = c.Manifest; });
        EXPECT_EQ(AviationMapDataVersion(fn), c.Version);
        EXPECT_EQ(ManifestLayerMask(fn), c.Mask);
        const QString reason = Edited(fn);
        // Any text starts with an empty prefix, so the cases that expect no reason need an exact
        // comparison.
        if (*c.Reason == 0)
            EXPECT_EQ(reason, "");
        else
            EXPECT_TRUE(reason.startsWith(QLatin1String(c.Reason))) << reason.toStdString();
    }

    // Missing and unreadable files.
    const QString missing = QDir(folder).filePath("missing.mapdata");
    EXPECT_EQ(AviationMapDataVersion(missing), 0);
    EXPECT_EQ(ManifestLayerMask(missing), 0);
    EXPECT_EQ(Edited(missing), "");
    // The flag chooses the answer for a file that is not there: no layers, or the layers of the
    // older files. A file that exists answers with its own mask.
    EXPECT_EQ(ExistingAviationLayers(missing, false), 0);
    EXPECT_EQ(ExistingAviationLayers(missing, true), OlderAviationLayerMask);
    EXPECT_EQ(ExistingAviationLayers(original, true), AviationFullMask);

    const QString junk = QDir(folder).filePath("junk.mapdata");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a zip file at all");
    file.close();
    EXPECT_EQ(AviationMapDataVersion(junk), 0);
    EXPECT_EQ(ManifestLayerMask(junk), 0);
    // The text between the parentheses comes from the failed read, so only its frame is checked.
    EXPECT_TRUE(Edited(junk).startsWith("it cannot be read (")) << Edited(junk).toStdString();
    EXPECT_TRUE(Edited(junk).endsWith(")"));
    EXPECT_TRUE(AviationMapDataOutdated(folder + "/junk-folder", missing, AviationFullMask));
    // Writing the record into a file that is no zip raises.
    EXPECT_THROW(WriteAviationManifest(junk, AviationFullMask), Exception);
}

// Changes one condition at a time: the time of the database, the layers asked for, the presence of
// the file and its version.
TEST(AviationManifest, Outdated)
{
    const QString folder = testsupport::TempFolder();
    const QString fn = WriteFresh(folder);
    const QString database = QDir(folder).filePath("halvex.navdb.zip");
    // The database file stays empty, as this test varies only its modification time and whether it
    // exists.
    QFile db(database);
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.close();

    // Both times are set by hand, so the result does not hang on how fast the test runs. A
    // database 60 seconds older or of the same time leaves the map file current, and one second
    // newer makes it outdated.
    const QDateTime written = QDateTime::currentDateTimeUtc().addSecs(-3600);
    SetModified(fn, written);
    SetModified(database, written.addSecs(-60));
    EXPECT_FALSE(AviationMapDataOutdated(folder, database, AviationFullMask));
    // The folder may be given with or without a slash at its end.
    EXPECT_FALSE(AviationMapDataOutdated(folder + '/', database, AviationFullMask));
    SetModified(database, written);
    EXPECT_FALSE(AviationMapDataOutdated(folder, database, AviationFullMask));
    SetModified(database, written.addSecs(1));
    EXPECT_TRUE(AviationMapDataOutdated(folder, database, AviationFullMask));
    // A missing database file never makes the file outdated.
    EXPECT_FALSE(AviationMapDataOutdated(folder, database + ".gone", AviationFullMask));
    // Other layers asked for.
    EXPECT_TRUE(AviationMapDataOutdated(folder, database + ".gone", AviationLayerBit(alVORs)));
    // No file.
    EXPECT_TRUE(AviationMapDataOutdated(testsupport::TempFolder(), database + ".gone", AviationFullMask));

    // An older version.
    EditMembers(fn, [](TMembers& AMembers) {
        QByteArray& m = Member(AMembers, "halvex-written.txt");
        m.replace("version\t24\n", "version\t23\n");
    });
    // The edit rewrote the file. With its time set back, no database present and the full mask
    // asked for, the version 23 is the only thing left that can make it outdated.
    SetModified(fn, written);
    EXPECT_EQ(AviationMapDataVersion(fn), 23);
    EXPECT_TRUE(AviationMapDataOutdated(folder, database + ".gone", AviationFullMask));
}

TEST(AviationManifest, TheDatabaseItWasWrittenFrom)
{
    const QString folder = testsupport::TempFolder();
    TNavData source;
    const INodePtr vor = NewNode(QStringLiteral("VOR"), ntElement);
    for (const auto& [name, value] : {std::pair{u"ID", "FFM"}, {u"Lat", "50.05"}, {u"Lon", "8.63"}})
        vor->SetAttr(name, QString::fromLatin1(value));
    source.DB_VORs->GetNodeList()->Add(vor);
    const QString database = QDir(folder).filePath("halvex.navdb.zip");
    // The database has to be on disk before the map file is written, because the signature is made
    // from the bytes of that file.
    source.SaveDatabase(database);
    const QString fn = QDir(folder).filePath("aviation.mapdata");
    TAviationMapDataCounts counts;
    WriteAviationMapData(source, fn, counts, AviationFullMask, database);

    // The record names the file by its size and digest; the members are the
    // same as those of a file written without a database file named.
    QFile bytes(database);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    // The signature is the size, a tab and the SHA-256 of the whole file. It is worked out here
    // separately from the function under test.
    const QString signature = QString::number(bytes.size()) + u'\t' + Sha256Hex(bytes.readAll());
    EXPECT_EQ(AviationDatabaseSignature(database), signature);
    EXPECT_EQ(RecordedAviationDatabase(fn), signature);
    EXPECT_TRUE(ManifestOf(fn).contains(QStringLiteral("database\t") + signature));
    const QString plain = QDir(folder).filePath("plain.mapdata");
    WriteAviationMapData(source, plain, counts);
    EXPECT_EQ(RecordedAviationDatabase(plain), QString());
    // Only the entry lines are compared, since the record of the first file also has a database
    // line that the plain one lacks.
    auto entries = [](const QString& AFile) { return ManifestOf(AFile).filter(QStringLiteral("entry\t")); };
    EXPECT_EQ(entries(fn), entries(plain));
    EXPECT_EQ(Edited(fn), "");

    EXPECT_TRUE(AviationMapDataWrittenFrom(fn, database, AviationFullMask));
    // Not for other layers, nor without a record of the database, nor when
    // the database file is gone.
    EXPECT_FALSE(AviationMapDataWrittenFrom(fn, database, AviationLayerBit(alVORs)));
    // The plain file holds the same data, but without a recorded signature nothing ties it to the
    // database.
    EXPECT_FALSE(AviationMapDataWrittenFrom(plain, database, AviationFullMask));
    EXPECT_FALSE(AviationMapDataWrittenFrom(fn, database + ".gone", AviationFullMask));
    EXPECT_EQ(AviationDatabaseSignature(database + ".gone"), QString());

    // A copy with one member edited, and a database saved anew with one
    // record more, are no longer the file of that database.
    const QString edited = QDir(folder).filePath("edited.mapdata");
    ASSERT_TRUE(QFile::copy(fn, edited));
    // The copy keeps its database line, and that still matches. It is turned down because
    // vors/table.tsv no longer has the recorded size and digest.
    EditMembers(edited, [](TMembers& AMembers) { Member(AMembers, "vors/table.tsv").append("X\n"); });
    EXPECT_FALSE(AviationMapDataWrittenFrom(edited, database, AviationFullMask));
    const INodePtr ndb = NewNode(QStringLiteral("NDB"), ntElement);
    for (const auto& [name, value] : {std::pair{u"ID", "AB"}, {u"Lat", "40.2"}, {u"Lon", "-75.2"}})
        ndb->SetAttr(name, QString::fromLatin1(value));
    source.DB_NDBs->GetNodeList()->Add(ndb);
    // Saving over the same path changes the bytes and with them the signature, while the map file
    // still names the old one.
    source.SaveDatabase(database);
    EXPECT_FALSE(AviationMapDataWrittenFrom(fn, database, AviationFullMask));
}

// Checks which changes count as edits and how each is named: a changed member, added members, a
// removed record, and a file from before there was a record.
TEST(AviationManifest, EditedFiles)
{
    const QString folder = testsupport::TempFolder();
    const QString fn = WriteFresh(folder);

    // One cell of a table changed in an editor.
    EditMembers(fn, [](TMembers& AMembers) { Member(AMembers, "vors/table.tsv").append("X\n"); });
    EXPECT_EQ(Edited(fn), "its entry vors/table.tsv is not as Halvex wrote it");

    // A layer added (its members after the record, as an editor appends them).
    const QString added = WriteFresh(folder, "added.mapdata");
    EditMembers(added, [](TMembers& AMembers) {
        AMembers.emplace_back("extra/metadata.xml", "<metadata/>");
        AMembers.emplace_back("extra/table.tsv", "name\n");
        // An entry for a folder is not counted: 39 members and the two files of the new layer make
        // 41, not 42.
        AMembers.emplace_back("extra/", QByteArray());
    });
    EXPECT_EQ(Edited(added), "it has 41 entries where Halvex wrote 39");

    // The record removed.
    const QString removed = WriteFresh(folder, "removed.mapdata");
    // Takes out the record, which is the last member.
    EditMembers(removed, [](TMembers& AMembers) { AMembers.pop_back(); });
    // The description in this file is not the older one, so a missing record means that somebody
    // removed it. The version then reads as 1 and the mask as 0.
    EXPECT_EQ(Edited(removed), "it has no record of what Halvex wrote");
    EXPECT_EQ(AviationMapDataVersion(removed), 1);
    EXPECT_EQ(ManifestLayerMask(removed), 0);

    // A file of an older release: no record, the older description.
    const QString older = QDir(folder).filePath("older.mapdata");
    TDataMetadata metadata;
    metadata.Put(dcTitle, "Aviation");
    // The older description is what marks the file as written before there was a record, so the
    // missing record is not taken for an edit.
    metadata.Put(dcDescription, OlderAviationDescription);
    WriteMembers(older, {{"metadata.xml", MetadataToXML(metadata)}, {"airports/table.tsv", "name\n"}});
    EXPECT_EQ(Edited(older), "");
    EXPECT_EQ(AviationMapDataVersion(older), 1);
}

TEST(AviationManifest, KeptNames)
{
    const QString folder = testsupport::TempFolder();
    const QString fn = QDir(folder).filePath("other-name.mapdata");
    // The kept name is made from the folder alone; the name of the file itself, here other-name,
    // plays no part in it.
    EXPECT_EQ(KeptAviationFileName(fn), folder + "/Kept/aviation.edited.mapdata");
    ASSERT_TRUE(QDir(folder).mkpath("Kept"));
    // The first copy has no number and the second has 2, so with both names taken the next free
    // one is 3. Empty files are enough, as only their existence matters.
    for (const char* name : {"Kept/aviation.edited.mapdata", "Kept/aviation.edited.2.mapdata"}) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(KeptAviationFileName(fn), folder + "/Kept/aviation.edited.3.mapdata");
}

// Runs several replacements in one folder, each starting from the state the last one left, so the
// order of the blocks matters.
TEST(AviationManifest, Replacement)
{
    const QString folder = testsupport::TempFolder();
    const QString fn = QDir(folder).filePath("aviation.mapdata");
    // The same two variables go into each call. The checks for empty text after a later call
    // therefore also show that a call clears what the one before had set.
    QString kept, problem;

    // No old file: the new one is moved into place.
    WriteFresh(folder, "aviation.mapdata.new");
    EXPECT_TRUE(ReplaceAviationMapData(fn + ".new", fn, kept, problem));
    EXPECT_EQ(kept, "");
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(QFileInfo::exists(fn + ".new"));
    EXPECT_EQ(AviationMapDataVersion(fn), 24);

    // An unedited old file is replaced without a copy.
    WriteFresh(folder, "aviation.mapdata.new", AviationLayerBit(alVORs));
    EXPECT_TRUE(ReplaceAviationMapData(fn + ".new", fn, kept, problem));
    EXPECT_EQ(kept, "");
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ManifestLayerMask(fn), AviationLayerBit(alVORs));
    // The folder for copies is not made until there is something to keep.
    EXPECT_FALSE(QDir(folder).exists("Kept"));

    // An edited old file is kept.
    EditMembers(fn, [](TMembers& AMembers) { Member(AMembers, "vors/table.tsv").append("X\n"); });
    // The members are noted before the replacement so that the kept copy can be compared with them
    // in full.
    const TMembers editedMembers = ReadMembers(fn);
    WriteFresh(folder, "aviation.mapdata.new");
    EXPECT_TRUE(ReplaceAviationMapData(fn + ".new", fn, kept, problem));
    EXPECT_EQ(kept, folder + "/Kept/aviation.edited.mapdata");
    // The call succeeds and still fills in the problem: here it tells why the old file was kept.
    // The return value, not an empty problem, tells success.
    EXPECT_EQ(problem, "its entry vors/table.tsv is not as Halvex wrote it");
    EXPECT_EQ(ManifestLayerMask(fn), AviationFullMask);
    EXPECT_EQ(Edited(fn), "");
    EXPECT_EQ(ReadMembers(kept), editedMembers);

    // The new file cannot be moved into place: the copy kept in this call goes
    // back, and the edited file stays.
    EditMembers(fn, [](TMembers& AMembers) { Member(AMembers, "ndbs/table.tsv").append("Y\n"); });
    const TMembers secondEdit = ReadMembers(fn);
    // The new file named here does not exist, so moving it into place has to fail after the edited
    // file was already put aside.
    EXPECT_FALSE(ReplaceAviationMapData(fn + ".missing", fn, kept, problem));
    EXPECT_EQ(kept, "");
    EXPECT_TRUE(problem.startsWith("\"" + fn + ".missing\" could not be renamed to \"" + fn + "\": "))
        << problem.toStdString();
    // The fixed text above is one character longer than the string measured here, because of the
    // opening quote. A size of more than that string plus 2 means that at least two characters of
    // the system's own reason follow.
    EXPECT_GT(problem.size(), (fn + ".missing\" could not be renamed to \"" + fn + "\": ").size() + 2);
    EXPECT_EQ(ReadMembers(fn), secondEdit);
    // The first name is still taken by the copy from the earlier block, so this call's copy would
    // have been number 2. It must not be left behind.
    EXPECT_FALSE(QFileInfo::exists(folder + "/Kept/aviation.edited.2.mapdata"));

    // The folder for kept copies cannot be made: a file of that name is in the way.
    const QString other = testsupport::TempFolder();
    const QString otherFile = QDir(other).filePath("aviation.mapdata");
    // A file without a record and without the older description counts as edited, so replacing it
    // needs the folder for copies.
    WriteMembers(otherFile, {{"metadata.xml", "<metadata/>"}});
    {
        // The block closes the file at once; its being there under the name Kept is enough to stop
        // the folder from being made.
        QFile blocker(QDir(other).filePath("Kept"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    WriteFresh(other, "aviation.mapdata.new");
    EXPECT_FALSE(ReplaceAviationMapData(otherFile + ".new", otherFile, kept, problem));
    EXPECT_EQ(kept, "");
    EXPECT_TRUE(problem.startsWith("the folder \"" + other + "/Kept\" could not be made: "))
        << problem.toStdString();
    // Nothing is moved when the old file cannot be kept: both the old and the new one are still in
    // their places.
    EXPECT_TRUE(QFileInfo::exists(otherFile));
    EXPECT_TRUE(QFileInfo::exists(otherFile + ".new"));
}

TEST(AviationManifest, MergePinnedLayers)
{
    const QString shipped = "map.aviation.airports,map.aviation.vors,map.aviation.dmes,map.aviation.markers";
    QString added;
    // Only layers in the new mask but not in the older one are added, here dmes and markers.
    // Airports are shipped too but were already in the older file, so their absence is the user's
    // choice and stays. Each new key goes behind the nearest shipped key before it that the user
    // has pinned, here vors, and the result keeps the shipped order ahead of map.cities.
    EXPECT_EQ(MergePinnedAviationLayers("map.aviation.vors,map.cities", shipped, "map.aviation",
                                        OlderAviationLayerMask, AviationFullMask, added),
              "map.aviation.vors,map.aviation.dmes,map.aviation.markers,map.cities");
    // The added keys are listed in the fixed layer order, where markers come before dmes, and not
    // in the order they take in the merged list.
    EXPECT_EQ(added, "map.aviation.markers, map.aviation.dmes");

    // Nothing before in the user's list: right before the next shipped one;
    // no neighbour at all: at the end. Keys compare ignoring case.
    EXPECT_EQ(MergePinnedAviationLayers("MAP.AVIATION.MARKERS", shipped, "map.aviation",
                                        OlderAviationLayerMask, AviationFullMask, added),
              "map.aviation.dmes,MAP.AVIATION.MARKERS");
    // Markers are found pinned in spite of the capitals, so dmes is the only key added, and the
    // user's spelling is kept.
    EXPECT_EQ(added, "map.aviation.dmes");
    // The one shipped key has no shipped neighbour in the user's list, so it goes to the end. The
    // quoted item with a blank in it comes through with its quotes.
    EXPECT_EQ(MergePinnedAviationLayers("map.aviation.fixes,\"a b\"", "map.aviation.dmes", "map.aviation",
                                        OlderAviationLayerMask, AviationFullMask, added),
              "map.aviation.fixes,\"a b\",map.aviation.dmes");

    // Left alone: no earlier file, no new layers, no aviation item of the user,
    // or every new shipped layer already pinned.
    for (const auto& [pinned, oldMask] : std::vector<std::pair<QString, TAviationLayerMask>>{
             {"map.aviation.vors,map.cities", 0},
             {"map.aviation.vors,map.cities", AviationFullMask},
             {"map.cities,map.aviationx", OlderAviationLayerMask},
             {"map.aviation.dmes, map.aviation.markers", OlderAviationLayerMask}}) {
        // The list has to come back character for character, including the blank after the comma
        // in the last case. The key map.aviationx only begins with the same letters and does not
        // count as an aviation layer.
        EXPECT_EQ(
            MergePinnedAviationLayers(pinned, shipped, "map.aviation", oldMask, AviationFullMask, added),
            pinned);
        // The variable still holds a key from the calls above, so this also shows that it is
        // cleared when nothing is added.
        EXPECT_EQ(added, "");
    }
}
