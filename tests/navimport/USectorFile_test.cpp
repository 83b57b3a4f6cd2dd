// The sector-file reader: sections, fields, bad lines counted, numbers
// written with a point whatever the user's settings, and the merge that
// never adds an identifier twice.
#include "navimport/USectorFile.h"

#include "common/TestSupport.h"
#include "foundation/CorZip.h"
#include "foundation/UProgressIntf.h"
#include "navdb/UNavData.h"

#include <QFile>

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Walks the sector's direct children and returns the first whose name matches exactly, case
// included. It gives null when there is none, so callers assert on the result before they follow
// it.
INodePtr ListNamed(const INodePtr& ASector, const char* AName)
{
    INodeCollectionPtr lists = ASector->GetNodeList();
    for (int i = 0; i < lists->GetCount(); ++i)
        if (lists->GetItem(i)->GetNodeName() == QLatin1String(AName))
            return lists->GetItem(i);
    return nullptr;
}

// Holds the expectations for the fixture in one place, so that each locale is held to the same
// strings. The ASSERT macros return from this function only, which is why it has to be void; they
// stop a missing list or a short one from being followed below.
void ExpectFixtureRead(const QLocale& ALocale)
{
    // Declared before the read and alive until the function returns, so the checks run under
    // ALocale as well as the parsing.
    testsupport::LocaleScope locale(ALocale);
    TSectorReadCounts counts;
    const INodePtr sector = ReadSectorFile(testsupport::FixturePath(QStringLiteral("navimport/sector/test.sct")), counts);
    EXPECT_EQ(counts.BadLines, 5) << "the short VOR and runway, and three positions that cannot be read";
    // Four VORs, one NDB, two fixes and two runways make nine; the tenth is the airport, which
    // also accounts for the fifth list. Bad lines are not part of this count.
    EXPECT_EQ(counts.Records, 10);
    EXPECT_EQ(sector->GetNodeList()->GetCount(), 5) << "one list per kind, the second [VOR] reuses its list";

    const INodePtr vors = ListNamed(sector, "VORList");
    ASSERT_NE(vors, nullptr);
    ASSERT_EQ(vors->GetNodeList()->GetCount(), 4);
    const INodePtr klo = vors->GetNodeList()->GetItem(0);
    EXPECT_EQ(klo->GetAttr(u"ID"), QStringLiteral("KLO"));
    EXPECT_EQ(klo->GetAttr(u"Freq"), QStringLiteral("114.3"));
    EXPECT_EQ(klo->GetAttr(u"Lat"), QStringLiteral("47.4582"));
    EXPECT_EQ(klo->GetAttr(u"Name"), QStringLiteral("Kloten"));
    // A VOR without a name still counts as a record. Qt compares a null and an empty string as
    // equal, so this holds whether the attribute is absent or blank.
    EXPECT_EQ(vors->GetNodeList()->GetItem(1)->GetAttr(u"Name"), QString());
    EXPECT_EQ(vors->GetNodeList()->GetItem(1)->GetAttr(u"Freq"), QStringLiteral("114.85")) << "a 50 kHz channel";
    // Degrees, minutes and seconds: 47 35 31, 8 49 03.
    const INodePtr zue = vors->GetNodeList()->GetItem(2);
    EXPECT_EQ(zue->GetAttr(u"ID"), QStringLiteral("ZUE"));
    EXPECT_EQ(zue->GetAttr(u"Freq"), QStringLiteral("110.05"));
    // 47 + 35/60 + 31/3600 = 47.59194, written with four decimals; the longitude is 8 + 49/60 +
    // 3/3600 = 8.8175 exactly.
    EXPECT_EQ(zue->GetAttr(u"Lat"), QStringLiteral("47.5919"));
    EXPECT_EQ(zue->GetAttr(u"Lon"), QStringLiteral("8.8175"));
    EXPECT_EQ(vors->GetNodeList()->GetItem(3)->GetAttr(u"ID"), QStringLiteral("HOC"));

    const INodePtr ndbs = ListNamed(sector, "NDBList");
    ASSERT_NE(ndbs, nullptr);
    EXPECT_EQ(ndbs->GetNodeList()->GetItem(0)->GetAttr(u"Freq"), QStringLiteral("375.5"));
    const INodePtr fixes = ListNamed(sector, "FIXList");
    ASSERT_NE(fixes, nullptr);
    ASSERT_EQ(fixes->GetNodeList()->GetCount(), 2) << "the unknown section's line is passed over";
    // Fixes are not padded to four decimals as VORs are: 8.1 stays "8.1" here, where a VOR at
    // -8.547 is written "-8.5470".
    EXPECT_EQ(fixes->GetNodeList()->GetItem(0)->GetAttr(u"Lon"), QStringLiteral("8.1"));
    // South and west negative, all decimals, with a point.
    const INodePtr dms = fixes->GetNodeList()->GetItem(1);
    // The sign covers the whole sum, so minutes and seconds move the position further south: -(33
    // + 0.93333 + 0.01375) = -33.947083. A value cut to four decimals, -33.9471, would be about
    // 0.00002 off and fail the tolerance. Parsing with the C locale keeps the check itself
    // independent of ALocale.
    EXPECT_NEAR(QLocale::c().toDouble(dms->GetAttr(u"Lat")), -(33 + 56 / 60.0 + 49.5 / 3600), 1e-9)
        << dms->GetAttr(u"Lat").toStdString();
    EXPECT_NEAR(QLocale::c().toDouble(dms->GetAttr(u"Lon")), -(151 + 10 / 60.0 + 38.25 / 3600), 1e-9)
        << dms->GetAttr(u"Lon").toStdString();

    const INodePtr runways = ListNamed(sector, "RunwayList");
    ASSERT_NE(runways, nullptr);
    ASSERT_EQ(runways->GetNodeList()->GetCount(), 2);
    const INodePtr runway = runways->GetNodeList()->GetItem(0);
    EXPECT_EQ(runway->GetAttr(u"Rwy1"), QStringLiteral("14"));
    EXPECT_EQ(runway->GetAttr(u"Head2"), QStringLiteral("317"));
    // About 3.3 km between the ends: some 10,900 feet, written without a
    // thousands separator.
    const double feet = QLocale::c().toDouble(runway->GetAttr(u"Len"));
    EXPECT_NEAR(feet, 10900, 300) << runway->GetAttr(u"Len").toStdString();
    // The group separator is a comma in the US locale and a point in the German one, so this check
    // and the next are both needed. Together they also show that the length is a whole number of
    // feet.
    EXPECT_FALSE(runway->GetAttr(u"Len").contains(u',')) << runway->GetAttr(u"Len").toStdString();
    EXPECT_FALSE(runway->GetAttr(u"Len").contains(u'.'));
    // Its ends in degrees, minutes and seconds: 13,782 feet on the sphere.
    const INodePtr dmsRunway = runways->GetNodeList()->GetItem(1);
    EXPECT_EQ(dmsRunway->GetAttr(u"Lat1"), QStringLiteral("47.4756"));
    EXPECT_EQ(dmsRunway->GetAttr(u"Lon2"), QStringLiteral("8.5644"));
    EXPECT_EQ(dmsRunway->GetAttr(u"Len"), QStringLiteral("13782"));
}

// Hands over the fixture's raw bytes for packing into a zip. A function that returns a value
// cannot use ASSERT, so a failed open is recorded as a test failure and the result is then an
// empty array.
QByteArray FixtureBytes()
{
    QFile file(testsupport::FixturePath(QStringLiteral("navimport/sector/test.sct")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Builds an archive in the test's temporary folder and returns its path. The entries come as a
// list, not a map, so they are added in the order given and names that differ only in case can
// stand side by side.
QString MakeZip(const QString& AName, const QList<std::pair<QString, QByteArray>>& AEntries)
{
    const QString file = testsupport::TempFolder() + u'/' + AName;
    const IZipPtr zip = NewZip();
    zip->CreateZip(file);
    for (const auto& [entry, data] : AEntries)
        zip->AddBytes(entry, data.constData(), data.size());
    // The archive has to be closed before the path is returned, because the caller opens it for
    // reading straight away.
    zip->Close();
    return file;
}

// Makes a minimal record for the merge test. ALat is no real position there but a tag that tells
// which of several records with the same identifier survived. The identifier is decoded as UTF-8
// because some of them hold letters outside ASCII.
INodePtr Record(const char* AKind, const char* AID, const char* ALat)
{
    INodePtr record = NewNode(QString::fromLatin1(AKind), ntElement);
    record->SetAttr(u"ID", QString::fromUtf8(AID));
    record->SetAttr(u"Lat", QString::fromLatin1(ALat));
    return record;
}

// What the merge told its progress.
class TRecordingProgress : public TNullProgress
{
public:
    // Keeps the percentage and drops the text. Reports are appended in call order, so the last
    // element is the final one.
    void UpdateProgress(double APercentDone, const QString&) override { Percents.push_back(APercentDone); }
    std::vector<double> Percents;
};

} // namespace

TEST(SectorFile, ReadsItsSectionsAndCountsBadLines)
{
    ExpectFixtureRead(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(SectorFile, ReadsTheSameUnderACommaLocale)
{
    // German writes a decimal comma and groups with points, so any number read or written through
    // the user's locale would differ from the expected strings.
    ExpectFixtureRead(QLocale(QLocale::German, QLocale::Germany));
}

TEST(SectorFile, AMergeAddsEachIdentifierOnce)
{
    TNavData db;
    TSectorReadCounts counts;
    const QString file = testsupport::FixturePath(QStringLiteral("navimport/sector/test.sct"));
    // Four VORs, one NDB and two fixes give 7; the runways and the airport of the ten records add
    // nothing to the result.
    EXPECT_EQ(MergeSectorData(db, ReadSectorFile(file, counts)), 7);
    EXPECT_EQ(db.DB_VORs->GetNodeList()->GetCount(), 4);
    EXPECT_EQ(db.DB_NDBs->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(db.DB_FIXes->GetNodeList()->GetCount(), 2);
    EXPECT_EQ(db.DB_Airports->GetNodeList()->GetCount(), 0) << "airports are read, not merged";
    // The file is read afresh, so the records are new nodes with known identifiers. Nothing is
    // added, which shows that duplicates are found by identifier and not by node.
    EXPECT_EQ(MergeSectorData(db, ReadSectorFile(file, counts)), 0);
    EXPECT_EQ(db.DB_VORs->GetNodeList()->GetCount(), 4);
}

// Positions as numbers with a point or as a hemisphere letter with degrees,
// minutes and seconds; a position that is neither, or beyond its axis, makes
// the line bad (it is not read as 0), under either locale.
TEST(SectorFile, PositionsDecimalOrDegreesMinutesSeconds)
{
    const struct
    {
        const char* Lat;
        const char* Lon;
        // Null and "" mean different things: the "0" row expects empty text from a good record, so
        // it must not be given as null.
        const char* ExpectedLat; // null: the line is bad
        const char* ExpectedLon;
    } cases[] = {
        {"47.4582", "-8.547", "47.4582", "-8.5470"},
        {"N047.27.43.000", "E008.33.21.000", "47.4619", "8.5558"},
        {"n047.27.43", "w008.33.21", "47.4619", "-8.5558"},
        {"S000.30.00.000", "W179.59.59.999", "-0.5000", "-180.0000"},
        {"N047.5", "E008", "47.5000", "8.0000"},
        {"N090.00.00.000", "E180.00.00.000", "90.0000", "180.0000"},
        {"0", "0", "", ""},
        {"N047.60.00.000", "E008.00.00.000", nullptr, nullptr}, // minutes of 60
        {"N047.00.60.000", "E008.00.00.000", nullptr, nullptr}, // seconds of 60
        {"N091.00.00.000", "E008.00.00.000", nullptr, nullptr}, // beyond the pole
        {"47.0", "E181.00.00.000", nullptr, nullptr},
        {"E047.00.00.000", "N008.00.00.000", nullptr, nullptr}, // axes swapped
        {"N047..00.000", "E008.00.00.000", nullptr, nullptr},
        {"N047.00.00.000.1", "E008.00.00.000", nullptr, nullptr},
        {"N47-27-43", "E008.00.00.000", nullptr, nullptr},
        {"47,5", "8.5", nullptr, nullptr}, // a decimal comma
        {"47.5", "8,5", nullptr, nullptr},
        {"47.5", "nan", nullptr, nullptr},
        {"91", "8.5", nullptr, nullptr},
        {"47.5", "8.1x", nullptr, nullptr},
        {"N", "E", nullptr, nullptr},
        // Colons between degrees, minutes and seconds, as older files write.
        {"N47:27:29", "E008:33:21", "47.4581", "8.5558"},
        {"s33:56:49.500", "W151:10:38.250", "-33.9471", "-151.1773"},
        {"N090:00:00", "W180:00:00.000", "90.0000", "-180.0000"},
        {"N47:60:00", "E008:00:00", nullptr, nullptr},
        {"N47:27:60", "E008:00:00", nullptr, nullptr},
        // Degrees and minutes alone, as the other position readers take them.
        {"N47:27", "E008:33", "47.4500", "8.5500"},
        {"N47:27.5", "w008:33.25", "47.4583", "-8.5542"},
        {"N47:60", "E008:00", nullptr, nullptr},
        {"N47:", "E008:00", nullptr, nullptr},
        {"N47:27.5:10", "E008:00", nullptr, nullptr},
        {"N47:27.5.1", "E008:00", nullptr, nullptr},
        {"N47:27:29:1", "E008:00:00", nullptr, nullptr},
        {"N47::29", "E008:00:00", nullptr, nullptr},
        {"N47:27:29.5.1", "E008:00:00", nullptr, nullptr},
        {"N47:27:-1", "E008:00:00", nullptr, nullptr},
        {"N47.27:29", "E008:00:00", nullptr, nullptr},
        {"N91:00:00", "E008:00:00", nullptr, nullptr},
        {"47:27:29", "8.5", nullptr, nullptr}, // no hemisphere letter
    };
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        testsupport::LocaleScope scope(locale);
        for (const auto& c : cases) {
            // The frequency and the name are fine in each row, so only the position can make the
            // line bad.
            const QString line =
                QStringLiteral("VVV 113.00 %1 %2 ;Test").arg(QLatin1String(c.Lat), QLatin1String(c.Lon));
            // A new sector and new counts for each row, so that the counts and item 0 below belong
            // to this line alone.
            const INodePtr sector = NewNode(QStringLiteral("Sector"), ntElement);
            TSectorReadCounts counts;
            ParseSectorLines({QStringLiteral("[VOR]"), line}, sector, counts, QStringLiteral("test.sct"));
            const std::string what = line.toStdString() + " under " + locale.name().toStdString();
            // Tests the pointer, not the text, so the row that expects "" goes on to the
            // comparisons. A bad line leaves no record to look up, hence the continue.
            if (!c.ExpectedLat) {
                EXPECT_EQ(counts.BadLines, 1) << what;
                EXPECT_EQ(counts.Records, 0) << what;
                continue;
            }
            // Has to be fatal: without a record there may be no VORList, and the next line would
            // follow a null pointer.
            ASSERT_EQ(counts.Records, 1) << what;
            const INodePtr vor = ListNamed(sector, "VORList")->GetNodeList()->GetItem(0);
            EXPECT_EQ(vor->GetAttr(u"Lat"), QString::fromLatin1(c.ExpectedLat)) << what;
            EXPECT_EQ(vor->GetAttr(u"Lon"), QString::fromLatin1(c.ExpectedLon)) << what;
        }
    }
}

// A zip of one sector file reads as the file itself; a zip with a readme
// and two sector files reads both and passes over the readme's lines.
TEST(SectorFile, ZippedFilesReadEveryEntry)
{
    const QByteArray text = FixtureBytes();
    TSectorReadCounts plain;
    // Only the counts are wanted here; they are the yardstick for both archives.
    ReadSectorFile(testsupport::FixturePath(QStringLiteral("navimport/sector/test.sct")), plain);

    TSectorReadCounts counts;
    const INodePtr one =
        ReadZippedSectorFiles(MakeZip(QStringLiteral("one.zip"), {{"test.sct", text}}), counts);
    EXPECT_EQ(counts.Records, plain.Records);
    EXPECT_EQ(counts.BadLines, plain.BadLines);
    ASSERT_NE(ListNamed(one, "VORList"), nullptr);
    EXPECT_EQ(ListNamed(one, "VORList")->GetNodeList()->GetItem(0)->GetAttr(u"Name"),
              QStringLiteral("Kloten"));
    TNavData db;
    EXPECT_EQ(MergeSectorData(db, one), 7);

    // Cleared so that the second archive's figures stand on their own.
    counts = {};
    // The readme holds a line that starts like a section header, so reading it as data could
    // disturb the counts. The last entry lies in a subfolder and has an upper-case extension, and
    // must still be read.
    const INodePtr two = ReadZippedSectorFiles(
        MakeZip(QStringLiteral("two.zip"), {{"readme.txt", "Read me first\n[VOR] is a section\n"},
                                            {"a.sct", text},
                                            {"sub/b.SCT", "[FIXES]\nOTHER N47:00:00 E008:00:00\n"}}),
        counts);
    EXPECT_EQ(counts.Records, plain.Records + 1);
    EXPECT_EQ(counts.BadLines, plain.BadLines);
    ASSERT_NE(ListNamed(two, "FIXList"), nullptr);
    // Two fixes from the first entry and one from the second, all in one list: the entries share
    // the sector's lists instead of each opening its own.
    EXPECT_EQ(ListNamed(two, "FIXList")->GetNodeList()->GetCount(), 3);
}

// Entries whose names differ only in case are two files, each read once.
TEST(SectorFile, ZipEntriesDifferingInCaseAreEachRead)
{
    TSectorReadCounts counts;
    const INodePtr sector = ReadZippedSectorFiles(
        MakeZip(QStringLiteral("case.zip"), {{"a.sct", "[FIXES]\nFIRST N47:00:00 E008:00:00\n"},
                                             {"A.sct", "[FIXES]\nSECOND N48:00:00 E009:00:00\n"},
                                             {"sub/B.sct", "[FIXES]\nTHIRD N49:00:00 E010:00:00\n"},
                                             {"SUB/b.sct", "[FIXES]\nFOURTH N50:00:00 E011:00:00\n"}}),
        counts);
    EXPECT_EQ(counts.Records, 4);
    const INodePtr fixes = ListNamed(sector, "FIXList");
    ASSERT_NE(fixes, nullptr);
    QStringList ids;
    for (int i = 0; i < fixes->GetNodeList()->GetCount(); ++i)
        ids.append(fixes->GetNodeList()->GetItem(i)->GetAttr(u"ID"));
    // The count of 4 alone would also pass if one entry were read twice and its namesake skipped.
    // The distinct identifiers rule that out, and they show that entries are read in archive
    // order.
    EXPECT_EQ(ids, QStringList({"FIRST", "SECOND", "THIRD", "FOURTH"}));
}

// The merge adds a record only when no record of the database, nor one added
// before it, has its identifier with the ASCII letters compared without case;
// the first of a file's duplicates wins. Its progress ends at 100 %.
TEST(SectorFile, AMergeKeepsTheFirstOfEachIdentifier)
{
    // The database starts with one VOR and one fix, so the merge meets identifiers it already has
    // as well as duplicates within the sector.
    TNavData db;
    db.DB_VORs->GetNodeList()->Add(Record("VOR", "abc", "1"));
    db.DB_FIXes->GetNodeList()->Add(Record("FIX", "\xC3\xA4XY", "1")); // "äXY"
    const INodePtr sector = NewNode(QStringLiteral("Sector"), ntElement);
    const INodePtr vors = sector->GetNodeList()->AddNew(QStringLiteral("VORList"), ntElement);
    // ABC matches the stored abc and is dropped, Xyz is added with Lat 3, and xYZ is dropped in
    // its favour. The NDB is in the wrong list for its kind.
    for (const INodePtr& r : {Record("VOR", "ABC", "2"), Record("VOR", "Xyz", "3"), Record("vor", "xYZ", "4"),
                              Record("NDB", "NDB1", "5")})
        vors->GetNodeList()->Add(r);
    // The list's name is in lower case, yet its fixes are merged. ÄXY is added, äxy matches the
    // stored äXY and is dropped, and abc is added although a VOR has that identifier.
    const INodePtr fixes = sector->GetNodeList()->AddNew(QStringLiteral("fixlist"), ntElement);
    for (const INodePtr& r :
         {Record("FIX", "\xC3\x84XY", "6"), Record("FIX", "\xC3\xA4xy", "7"), Record("FIX", "abc", "8")})
        fixes->GetNodeList()->Add(r);
    // A second list of the same name is merged too. Its XYZ is measured against the one added from
    // the first list and dropped; NEW is added.
    const INodePtr other = sector->GetNodeList()->AddNew(QStringLiteral("VORList"), ntElement);
    other->GetNodeList()->Add(Record("VOR", "XYZ", "9"));
    other->GetNodeList()->Add(Record("VOR", "NEW", "10"));

    TRecordingProgress progress;
    // Two VORs, Xyz and NEW, and two fixes, ÄXY and abc, make 4.
    EXPECT_EQ(MergeSectorData(db, sector, &progress), 4);
    const INodeCollectionPtr dbVors = db.DB_VORs->GetNodeList();
    ASSERT_EQ(dbVors->GetCount(), 3);
    EXPECT_EQ(dbVors->GetItem(1)->GetAttr(u"Lat"), QStringLiteral("3")) << "the first xyz wins";
    EXPECT_EQ(dbVors->GetItem(2)->GetAttr(u"ID"), QStringLiteral("NEW"));
    // The database's own search finds the merged record, and finds it by XYZ though it is stored
    // as Xyz.
    EXPECT_EQ(db.SearchDBForVORByID(QStringLiteral("XYZ"))->GetAttr(u"Lat"), QStringLiteral("3"));
    const INodeCollectionPtr dbFixes = db.DB_FIXes->GetNodeList();
    ASSERT_EQ(dbFixes->GetCount(), 3) << "\"ÄXY\" is not \"äXY\": only ASCII letters fold";
    EXPECT_EQ(dbFixes->GetItem(1)->GetAttr(u"Lat"), QStringLiteral("6"));
    EXPECT_EQ(dbFixes->GetItem(2)->GetAttr(u"ID"), QStringLiteral("abc")) << "a fix is not a VOR";
    EXPECT_EQ(db.DB_NDBs->GetNodeList()->GetCount(), 0) << "an NDB in the VOR list is not merged";
    // Fatal, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(progress.Percents.empty());
    EXPECT_EQ(progress.Percents.back(), 100);
}

// A file that cannot be found must be told apart from an empty one, so the reader throws instead
// of returning a sector without lists.
TEST(SectorFile, AMissingFileRaises)
{
    TSectorReadCounts counts;
    EXPECT_THROW(ReadSectorFile(testsupport::TempFolder() + QStringLiteral("/none.sct"), counts), Exception);
}
