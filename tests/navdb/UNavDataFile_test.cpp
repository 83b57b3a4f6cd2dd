// The navigation database file: the lines of every member as written, the
// readers' handling of short, blank and unusual lines, saving and loading a
// whole database, missing members, damaged archives, the procedures read on
// first use, and numbers under a comma-decimal locale.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <atomic>
#include <clocale>
#include <dlfcn.h>
#include <zip.h>

#include "common/AllocationWatch.h"
#include "common/FileSizeLimit.h"
#include "common/TestSupport.h"
#include "foundation/CorZip.h"
#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataFile.h"
#include "tests/navdb/NavDataRecords.h"

using navdbtest::Append;
using navdbtest::Record;

namespace {

QString TempFile(const char* AName)
{
    return testsupport::TempFolder() + QLatin1Char('/') + QString::fromLatin1(AName);
}

// The text as a member in UTF-16 behind its byte-order mark.
QByteArray Utf16Member(const QString& AText, bool ALittleEndian)
{
    QByteArray bytes(ALittleEndian ? "\xFF\xFE" : "\xFE\xFF");
    for (QChar c : AText) {
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        bytes += ALittleEndian ? low : high;
        bytes += ALittleEndian ? high : low;
    }
    return bytes;
}

TProcedureLeg Leg(const char* AAirport, const char* AIdent, int ASeq, const char* AFix)
{
    TProcedureLeg leg;
    leg.Airport = QString::fromLatin1(AAirport);
    leg.Kind = pkApproach;
    leg.Ident = QString::fromLatin1(AIdent);
    leg.RouteType = u'I';
    leg.Seq = ASeq;
    leg.PathTerm = QStringLiteral("TF");
    leg.Fix = QString::fromLatin1(AFix);
    leg.HasFix = true;
    leg.Lat = 50.1;
    leg.Lon = 8.5 + ASeq / 100.0;
    return leg;
}

// A database with records of every kind: two airports (one runway with both
// ends, one end without a partner), VORs, NDBs, fixes, two airways of the same
// name one after the other, a DME, markers and two procedure legs.
void FillDatabase(TNavData& ADb)
{
    Append(ADb.DB_Airports, Record("Airport", {{"ID", "EDDF"},
                                               {"Name", "Frankfurt Main"},
                                               {"City", "Frankfurt"},
                                               {"Country", "Germany"},
                                               {"Lat", "50.033333"},
                                               {"Lon", "8.570556"}}));
    Append(ADb.DB_Airports, Record("Airport", {{"ID", "LSZH"},
                                               {"Name", "Zürich"},
                                               {"City", "Zürich"},
                                               {"Country", "Switzerland"},
                                               {"Lat", "47.464722"},
                                               {"Lon", "8.549167"},
                                               {"Disabled", "1"}}));
    ADb.AddRunwayEnd(Record("Runway", {{"ID", "EDDF"},
                                       {"RwyNo", "07"},
                                       {"RwyOrd", "L"},
                                       {"Len", "13123"},
                                       {"Elev", "364"},
                                       {"Lat", "50.0"},
                                       {"Lon", "8.5"},
                                       {"Bearing", "69"},
                                       {"Freq", "110.70"},
                                       {"LOC", "69"},
                                       {"GlideSlope", "3.0"}}),
                     false);
    ADb.AddRunwayEnd(Record("Runway", {{"ID", "EDDF"},
                                       {"RwyNo", "25"},
                                       {"RwyOrd", "R"},
                                       {"Len", "13123"},
                                       {"Elev", "328"},
                                       {"Lat", "50.0"},
                                       {"Lon", "8.55"},
                                       {"Bearing", "249"},
                                       {"Freq", ""},
                                       {"LOC", ""},
                                       {"TrueHeading", "270.1"},
                                       {"Width", "148"}}),
                     false);
    ADb.AddRunwayEnd(Record("Runway", {{"ID", "LSZH"},
                                       {"RwyNo", "16"},
                                       {"RwyOrd", ""},
                                       {"Len", "12139"},
                                       {"Elev", "1390"},
                                       {"Lat", "47.48"},
                                       {"Lon", "8.53"},
                                       {"Bearing", "154"},
                                       {"Freq", ""},
                                       {"LOC", ""},
                                       {"TrueHeading", "156.2"}}),
                     false);
    // An end of an airport that is not in the database: kept, unpaired.
    ADb.AddRunwayEnd(Record("Runway", {{"ID", "XXXX"},
                                       {"RwyNo", "01"},
                                       {"RwyOrd", ""},
                                       {"Len", "1000"},
                                       {"Elev", "10"},
                                       {"Lat", "1"},
                                       {"Lon", "2"},
                                       {"Bearing", "10"},
                                       {"Freq", ""},
                                       {"LOC", ""}}),
                     false);
    // Without an ID: its line begins with ":" (and sorts first).
    Append(ADb.DB_VORs, Record("VOR", {{"Freq", "112.00"}, {"Lat", "1"}, {"Lon", "2"}}));
    Append(ADb.DB_VORs, Record("VOR", {{"ID", "FFM"},
                                       {"Freq", "114.20"},
                                       {"Lat", "50.053611"},
                                       {"Lon", "8.637222"},
                                       {"Name", "Frankfurt"},
                                       {"Class", "H"},
                                       {"DME", "D"}}));
    Append(ADb.DB_NDBs,
           Record("NDB",
                  {{"ID", "CHA"}, {"Freq", "382"}, {"Lat", "50.1"}, {"Lon", "8.2"}, {"Name", "Charlie"}}));
    Append(ADb.DB_FIXes,
           Record("FIX", {{"ID", "ANEKI"}, {"Lat", "50.0"}, {"Lon", "9.0"}, {"Name", "Aneki"}}));
    Append(ADb.DB_FIXes, Record("FIX", {{"ID", "BOMBI"}, {"Lat", "50.5"}, {"Lon", "9.5"}}));
    for (int a = 0; a < 2; ++a) {
        INodePtr airway = Record("Airway", {{"ID", "UL607"}});
        Append(airway, Record("Waypoint", {{"ID", a ? "CCC" : "AAA"}, {"Lat", "50"}, {"Lon", "8"}}));
        Append(airway, Record("Waypoint", {{"ID", a ? "DDD" : "BBB"}, {"Lat", "51"}, {"Lon", "8"}}));
        Append(ADb.DB_Airways, airway);
    }
    Append(ADb.DB_DMEs, Record("DMEStation", {{"ID", "FRD"},
                                              {"Freq", "108.20"},
                                              {"Lat", "50.0"},
                                              {"Lon", "8.6"},
                                              {"Name", "Frankfurt DME"},
                                              {"Type", "TACAN"},
                                              {"Channel", "19X"},
                                              {"Elev", "400"}}));
    Append(
        ADb.DB_Markers,
        Record("Marker",
               {{"Airport", "EDDF"}, {"RwyName", "07L"}, {"Type", "OM"}, {"Lat", "49.98"}, {"Lon", "8.4"}}));
    Append(ADb.DB_Markers, Record("Marker", {{"Airport", "EDDF"},
                                             {"RwyName", "25R"},
                                             {"Type", "MM"},
                                             {"Lat", "50.01"},
                                             {"Lon", "8.6"},
                                             {"TrueHeading", "250"},
                                             {"ID", "FR"}}));
    ADb.Procedures().Add(Leg("EDDF", "I07L", 10, "FIXA"));
    ADb.Procedures().Add(Leg("EDDF", "I07L", 20, "FIXB"));
}

QByteArray MemberOf(const QString& AFileName, const QString& AMember)
{
    IUnzipPtr unzip = NewUnzip();
    unzip->Open(AFileName);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    unzip->ExtractToStream(AMember, &buffer);
    return buffer.data();
}

QStringList EntriesOf(const QString& AFileName)
{
    IUnzipPtr unzip = NewUnzip();
    unzip->Open(AFileName);
    QStringList entries;
    unzip->ListEntries(entries);
    return entries;
}

// An archive with the given members, each given as its lines joined by CR LF.
void WriteArchive(const QString& AFileName, const std::vector<std::pair<QString, QByteArray>>& AMembers)
{
    IZipPtr zip = NewZip();
    zip->CreateZip(AFileName, true);
    for (const auto& [name, bytes] : AMembers)
        zip->AddBytes(name, bytes.constData(), bytes.size());
    zip->Close();
}

std::vector<std::pair<QString, QByteArray>> NeededMembers()
{
    return {{QStringLiteral("airports.dat"), "KAAA:Alpha:Town:US:40:-80:\r\n"},
            {QStringLiteral("runways.dat"), "KAAA:09::5000:100:40:-80.01:90:::\r\n"},
            {QStringLiteral("vors.dat"), ""},
            {QStringLiteral("ndbs.dat"), ""},
            {QStringLiteral("fixes.dat"), ""},
            {QStringLiteral("airways.dat"), ""}};
}

QStringList Ids(const INodePtr& AList)
{
    QStringList ids;
    for (const INodePtr& record : AList->Instance()->ChildNodes())
        ids << record->GetAttr("ID");
    return ids;
}

QStringList LinesOf(const TProcedureList& AList)
{
    QStringList lines;
    AList.SaveToStrings(lines);
    return lines;
}

} // namespace

TEST(NavDataFile, WritesTheNineMembersInOrderWithTheirLines)
{
    TNavData db;
    FillDatabase(db);
    const QString fn = TempFile("golden.navdb");
    db.SaveDatabase(fn);
    EXPECT_EQ(db.FileName(), fn);
    EXPECT_EQ(QFileInfo(fn).dir().entryList(QDir::Files | QDir::Hidden), QStringList{"golden.navdb"});

    EXPECT_EQ(EntriesOf(fn), QStringList({"airports.dat", "runways.dat", "vors.dat", "ndbs.dat", "fixes.dat",
                                          "airways.dat", "dmes.dat", "markers.dat", "procedures.dat"}));

    const std::pair<const char*, QByteArray> golden[] = {
        {"airports.dat", "EDDF:Frankfurt Main:Frankfurt:Germany:50.033333:8.570556:\r\n"
                         "LSZH:Z\xFCrich:Z\xFCrich:Switzerland:47.464722:8.549167:1\r\n"},
        // Ten fields without later values; the paired end with a width has
        // fields 11 to 14 empty; the end without a partner keeps its heading.
        {"runways.dat", "EDDF:07:L:13123:364:50.0:8.5:69:110.70:69::3.0\r\n"
                        "EDDF:25:R:13123:328:50.0:8.55:249:::::::148\r\n"
                        "LSZH:16::12139:1390:47.48:8.53:154:::156.2\r\n"
                        "XXXX:01::1000:10:1:2:10::\r\n"},
        {"vors.dat", ":112.00:1:2:::\r\n"
                     "FFM:114.20:50.053611:8.637222:Frankfurt:H:D\r\n"},
        {"ndbs.dat", "CHA:382:50.1:8.2:Charlie\r\n"},
        {"fixes.dat", "ANEKI:50.0:9.0:Aneki\r\n"
                      "BOMBI:50.5:9.5\r\n"},
        {"airways.dat", "UL607:0:AAA:50:8\r\nUL607:1:BBB:51:8\r\nUL607:0:CCC:50:8\r\nUL607:1:DDD:51:8\r\n"},
        {"dmes.dat", "FRD:108.20:50.0:8.6:Frankfurt DME:TACAN:19X:400\r\n"},
        {"markers.dat", "EDDF:07L:OM:49.98:8.4::\r\n"
                        "EDDF:25R:MM:50.01:8.6:250:FR\r\n"},
    };
    for (const auto& [member, bytes] : golden)
        EXPECT_EQ(MemberOf(fn, QString::fromLatin1(member)), bytes) << member;

    const QByteArray procedures = MemberOf(fn, QStringLiteral("procedures.dat"));
    EXPECT_EQ(procedures, (Leg("EDDF", "I07L", 10, "FIXA").ToLine() + "\r\n" +
                           Leg("EDDF", "I07L", 20, "FIXB").ToLine() + "\r\n")
                              .toLatin1());
}

TEST(NavDataFile, EmptyDatabaseGivesEmptyMembers)
{
    TNavData db;
    const QString fn = TempFile("empty.navdb");
    db.SaveDatabase(fn);
    const QStringList entries = EntriesOf(fn);
    ASSERT_EQ(entries.size(), 9);
    for (const QString& entry : entries)
        EXPECT_TRUE(MemberOf(fn, entry).isEmpty()) << entry.toStdString();
    TNavData back;
    EXPECT_TRUE(back.LoadDatabase(fn));
    EXPECT_EQ(back.DB_Airports->GetNodeList()->GetCount(), 0);
}

TEST(NavDataFile, WriterKeepsSeparatorsAndReplacesWhatWouldSplitAField)
{
    EXPECT_EQ(NavJoinFields({"", "a", "", ""}), ":a::");
    EXPECT_EQ(NavJoinFields({"A:B", "x\r\ny"}), "A B:x  y");
    // The euro sign has a byte of the code page; a member with a character
    // outside it is written in UTF-8 behind its mark, every line of it.
    EXPECT_EQ(NavMemberBytes({QString::fromUtf8("\xE2\x82\xAC \xC3\xBC"), ""}), QByteArray("\x80 \xFC\r\n\r\n"));
    EXPECT_EQ(NavMemberBytes({QString::fromUtf8("\xC3\xBC"), QString::fromUtf8("\xE2\x82\xAC \xC5\x81")}),
              QByteArray("\xEF\xBB\xBF\xC3\xBC\r\n\xE2\x82\xAC \xC5\x81\r\n"));
}

TEST(NavDataFile, MemberTextFollowsByteOrderMarksAndLineEnds)
{
    const QString expected[] = {QString::fromUtf8("Z\xC3\xBCrich:a"), "b", "", "c"};
    const QString text16 = QString::fromUtf8("Z\xC3\xBCrich:a\rb\n\nc");
    const QByteArray variants[] = {
        QByteArray("Z\xFCrich:a\r\nb\r\n\r\nc\r\n"), // Windows-1252, CR LF, final line end
        QByteArray("Z\xFCrich:a\rb\n\nc"),           // CR, LF, no final line end
        QByteArray("\xEF\xBB\xBFZ\xC3\xBCrich:a\nb\r\n\r\nc\n"),
        Utf16Member(text16, true),
        Utf16Member(text16, false),
    };
    for (const QByteArray& bytes : variants) {
        const QStringList lines = NavMemberLines(bytes);
        ASSERT_EQ(lines.size(), 4) << bytes.toHex().toStdString();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(lines[i], expected[i]) << bytes.toHex().toStdString();
    }
    EXPECT_TRUE(NavMemberLines(QByteArray()).isEmpty());
    EXPECT_EQ(NavLineFields(" a :\tb::c:"), QStringList({"a", "b", "", "c"}));
}

// Windows-1252 text that begins with the bytes of a byte-order mark (an
// import passes such names through) is written so that it reads back as it
// was, not taken for UTF-8 or UTF-16 and lost.
TEST(NavDataFile, TextThatLooksLikeAByteOrderMarkReadsBack)
{
    for (const char* start : {"\xC3\xBF\xC3\xBE", "\xC3\xBE\xC3\xBF", "\xC3\xAF\xC2\xBB\xC2\xBF"}) {
        const QString id = QString::fromUtf8(start) + QStringLiteral("XYZ");
        SCOPED_TRACE(id.toStdString());
        TNavData db;
        Append(db.DB_FIXes, Record("FIX", {{"ID", id.toUtf8().constData()}, {"Lat", "50.5"}, {"Lon", "9.5"}}));
        Append(db.DB_FIXes, Record("FIX", {{"ID", "Z\xC3\xBC\xC5\x81"}, {"Lat", "51"}, {"Lon", "9"}}));
        Append(db.DB_Airports, Record("Airport", {{"ID", "EDDF"},
                                                  {"Name", (id + QStringLiteral(" Main")).toUtf8().constData()},
                                                  {"Lat", "50"},
                                                  {"Lon", "8"}}));
        const QString fn = TempFile("marks.navdb");
        db.SaveDatabase(fn);
        EXPECT_TRUE(MemberOf(fn, "fixes.dat").startsWith("\xEF\xBB\xBF")) << "written as UTF-8 behind its mark";
        EXPECT_FALSE(MemberOf(fn, "airports.dat").startsWith("\xEF\xBB\xBF")) << "other members stay in the code page";

        TNavData back;
        TNavFileReport report;
        ASSERT_TRUE(back.LoadDatabase(fn, &report));
        EXPECT_EQ(report.BadLines(), 0);
        QStringList ids = Ids(back.DB_FIXes);
        ids.sort();
        EXPECT_EQ(ids, QStringList({QString::fromUtf8("Z\xC3\xBC\xC5\x81"), id}));
        EXPECT_EQ(back.FindAirport("EDDF")->GetAttr("Name"), id + QStringLiteral(" Main"));
        const QString again = TempFile("marks2.navdb");
        back.SaveDatabase(again);
        TNavData third;
        ASSERT_TRUE(third.LoadDatabase(again));
        EXPECT_TRUE(Ids(third.DB_FIXes).contains(id)) << "and again after a second save";
    }
}

// A record whose ID begins with a stray byte-order mark (U+FEFF, as an
// import may pass it through) keeps it when it is the first line of its
// member: only the member's own mark is taken for the encoding, in UTF-8 as
// in UTF-16. So does a record after it.
TEST(NavDataFile, AnIdThatBeginsWithAByteOrderMarkKeepsIt)
{
    const QString marked = QString(QChar(0xFEFF)) + QStringLiteral("ABC");
    const QString twice = QString(QChar(0xFEFF)) + QString(QChar(0xFEFF)) + QStringLiteral("X");
    TNavData db;
    for (const QString& id : {marked, twice}) {
        // Set as a QString: UTF-8 decoding would drop the mark.
        const INodePtr fix = Record("FIX", {{"Lat", "50.5"}, {"Lon", "9.5"}});
        fix->SetAttr(u"ID", id);
        Append(db.DB_FIXes, fix);
    }
    const QString fn = TempFile("stray-mark.navdb");
    db.SaveDatabase(fn);
    TNavData back;
    ASSERT_TRUE(back.LoadDatabase(fn));
    QStringList ids = Ids(back.DB_FIXes);
    ids.sort();
    QStringList expected{marked, twice};
    expected.sort();
    EXPECT_EQ(ids, expected);

    // The three marks that choose the encoding, each before a first line
    // that begins with U+FEFF.
    const QString text = marked + QStringLiteral(":1\r\nB:2");
    for (const QByteArray& bytes :
         {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), Utf16Member(text, true), Utf16Member(text, false)})
        EXPECT_EQ(NavMemberLines(bytes), QStringList({marked + QStringLiteral(":1"), QStringLiteral("B:2")}))
            << bytes.toHex().toStdString();

    // The fuzzing of the member readers: a fixes member of four marks before
    // its one line. Once written, its records read back as written, and
    // again after a second save.
    const QByteArray fuzzed("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" "A:50:8\r\n");
    const auto readAndWrite = [](const QStringList& ALines) {
        TNavMemberReport report;
        return NavFIXLines(NavReadFIXes(ALines, report));
    };
    const QStringList written = readAndWrite(NavMemberLines(NavMemberBytes(readAndWrite(NavMemberLines(fuzzed)))));
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].startsWith(QString(3, QChar(0xFEFF)) + u'A')) << written[0].toStdString();
    EXPECT_EQ(readAndWrite(NavMemberLines(NavMemberBytes(written))), written);
}

// Names in letters outside Windows-1252 (Turkish, Czech, Polish airports and
// navaids) keep them through a save and a load; members without such names
// stay in the code page, and a file of an older release, all Windows-1252
// without a mark, still reads.
TEST(NavDataFile, NamesOutsideTheCodePageKeepTheirLetters)
{
    const QString istanbul = QString::fromUtf8("\xC4\xB0stanbul Atat\xC3\xBCrk Airport");
    const QString budejovice = QString::fromUtf8("\xC4\x8C" "esk\xC3\xA9 Bud\xC4\x9Bjovice");
    const QString gdansk = QString::fromUtf8("Gda\xC5\x84sk");
    const QString lodz = QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA");
    TNavData db;
    Append(db.DB_Airports, Record("Airport", {{"ID", "LTBA"},
                                              {"Name", istanbul.toUtf8().constData()},
                                              {"City", "Istanbul"},
                                              {"Country", "TR"},
                                              {"Lat", "40.971913"},
                                              {"Lon", "28.823714"}}));
    Append(db.DB_Airports, Record("Airport", {{"ID", "LKCS"},
                                              {"Name", budejovice.toUtf8().constData()},
                                              {"City", budejovice.toUtf8().constData()},
                                              {"Country", "CZ"},
                                              {"Lat", "48.946389"},
                                              {"Lon", "14.4275"}}));
    Append(db.DB_VORs, Record("VOR", {{"ID", "GDA"},
                                      {"Freq", "114.50"},
                                      {"Lat", "54.38"},
                                      {"Lon", "18.47"},
                                      {"Name", gdansk.toUtf8().constData()}}));
    Append(db.DB_NDBs, Record("NDB", {{"ID", "LO"},
                                      {"Freq", "380"},
                                      {"Lat", "51.72"},
                                      {"Lon", "19.39"},
                                      {"Name", lodz.toUtf8().constData()}}));
    Append(db.DB_FIXes, Record("FIX", {{"ID", "ABCDE"}, {"Lat", "50"}, {"Lon", "9"}}));
    const QString fn = TempFile("letters.navdb");
    db.SaveDatabase(fn);
    for (const char* member : {"airports.dat", "vors.dat", "ndbs.dat"})
        EXPECT_TRUE(MemberOf(fn, member).startsWith("\xEF\xBB\xBF")) << member;
    EXPECT_FALSE(MemberOf(fn, "fixes.dat").startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(MemberOf(fn, "airports.dat").contains('?'));

    TNavData back;
    TNavFileReport report;
    ASSERT_TRUE(back.LoadDatabase(fn, &report));
    EXPECT_EQ(report.BadLines(), 0);
    EXPECT_EQ(back.FindAirport("LTBA")->GetAttr(u"Name"), istanbul);
    EXPECT_EQ(back.FindAirport("LKCS")->GetAttr(u"Name"), budejovice);
    EXPECT_EQ(back.FindAirport("LKCS")->GetAttr(u"City"), budejovice);
    EXPECT_EQ(back.SearchDBForVORByID("GDA")->GetAttr(u"Name"), gdansk);
    EXPECT_EQ(back.SearchDBForNDBByID("LO")->GetAttr(u"Name"), lodz);

    // An older release's file: Windows-1252 bytes, no mark.
    const QString old = TempFile("old-1252.navdb");
    {
        IZipPtr zip = NewZip();
        zip->CreateZip(old, true);
        const std::pair<const char*, QByteArray> members[] = {
            {"airports.dat", "LSZH:Z\xFCrich:Z\xFCrich:CH:47.464722:8.549167:\r\n"},
            {"runways.dat", ""},
            {"vors.dat", "ZUE:110.05:47.59:8.82:Z\xFCrich East:VOR:DME\r\n"},
            {"ndbs.dat", "BLM:1000:46.5:7.0:Bel\x9C:\r\n"},
            {"fixes.dat", ""},
            {"airways.dat", ""},
        };
        for (const auto& [name, bytes] : members)
            zip->AddBytes(QString::fromLatin1(name), bytes.constData(), bytes.size());
        zip->Close();
    }
    TNavData older;
    ASSERT_TRUE(older.LoadDatabase(old));
    EXPECT_EQ(older.FindAirport("LSZH")->GetAttr(u"Name"), QString::fromUtf8("Z\xC3\xBCrich"));
    EXPECT_EQ(older.SearchDBForVORByID("ZUE")->GetAttr(u"Name"), QString::fromUtf8("Z\xC3\xBCrich East"));
    EXPECT_EQ(older.SearchDBForNDBByID("BLM")->GetAttr(u"Name"), QString::fromUtf8("Bel\xC5\x93"));
}

TEST(NavDataFile, SaveAndLoadGiveTheSameRecords)
{
    TNavData db;
    FillDatabase(db);
    const QString fn = TempFile("roundtrip.navdb");
    db.SaveDatabase(fn);

    TNavData back;
    TNavFileReport report;
    ASSERT_TRUE(back.LoadDatabase(fn, &report));
    EXPECT_EQ(report.BadLines(), 0);
    EXPECT_EQ(back.FileName(), fn);

    // Airports, VORs, NDBs, fixes and DMEs in sorted order with every field.
    ASSERT_EQ(Ids(back.DB_Airports), QStringList({"EDDF", "LSZH"}));
    const INodePtr zurich = back.FindAirport("LSZH");
    ASSERT_TRUE(zurich);
    EXPECT_EQ(zurich->GetAttr("Name"), QString::fromUtf8("Z\xC3\xBCrich"));
    EXPECT_EQ(zurich->GetAttr("Disabled"), "1");
    EXPECT_EQ(zurich->GetAttr("Lat"), "47.464722");
    EXPECT_EQ(Ids(back.DB_VORs), QStringList({"", "FFM"}));
    EXPECT_EQ(back.DB_VORs->GetNodeList()->GetItem(1)->GetAttrList()->GetValuesText(),
              "FFM 114.20 50.053611 8.637222 Frankfurt H D");
    EXPECT_EQ(back.DB_VORs->GetNodeList()->GetItem(0)->GetAttr("Freq"), "112.00");
    EXPECT_EQ(back.DB_NDBs->GetNodeList()->GetItem(0)->GetAttr("Name"), "Charlie");
    EXPECT_EQ(Ids(back.DB_FIXes), QStringList({"ANEKI", "BOMBI"}));
    EXPECT_EQ(back.DB_FIXes->GetNodeList()->GetItem(0)->GetAttr("Name"), "Aneki");
    const INodePtr dme = back.DB_DMEs->GetNodeList()->GetItem(0);
    EXPECT_EQ(dme->GetNodeName(), "DMEStation");
    EXPECT_EQ(dme->GetAttrList()->GetValuesText(), "FRD 108.20 50.0 8.6 Frankfurt DME TACAN 19X 400");

    // Runway ends: file order, airports' children, paired, headings from the
    // thresholds; the end without a partner keeps its heading.
    ASSERT_EQ(back.DB_Runways->GetNodeList()->GetCount(), 4);
    const INodePtr r07 = back.DB_Runways->GetNodeList()->GetItem(0);
    const INodePtr r25 = back.DB_Runways->GetNodeList()->GetItem(1);
    const INodePtr r16 = back.DB_Runways->GetNodeList()->GetItem(2);
    EXPECT_EQ(r07->GetAttr("RwyName"), "07L");
    EXPECT_EQ(r07->GetAttr("GlideSlope"), "3.0");
    EXPECT_EQ(r07->GetAttr("Freq"), "110.70");
    EXPECT_EQ(r25->GetAttr("Width"), "148");
    EXPECT_EQ(r07->GetData(), r25.get());
    EXPECT_EQ(r25->GetData(), r07.get());
    EXPECT_EQ(back.FindAirport("EDDF")->GetNodeList()->GetCount(), 2);
    // 25R, read second, gets the azimuth towards 07L (west), 07L the opposite.
    EXPECT_NEAR(StrToFloatInv(r25->GetAttr("TrueHeading")), 270.0, 0.1);
    EXPECT_NEAR(StrToFloatInv(r07->GetAttr("TrueHeading")), 90.0, 0.1);
    EXPECT_EQ(r16->GetData(), nullptr);
    EXPECT_EQ(r16->GetAttr("TrueHeading"), "156.2");
    EXPECT_EQ(r16->GetAttr("RwyName"), "16");
    const INodePtr r01 = back.DB_Runways->GetNodeList()->GetItem(3);
    EXPECT_EQ(r01->GetAttr("ID"), "XXXX");
    EXPECT_EQ(r01->GetAttr("Bearing"), "10");
    EXPECT_TRUE(r01->HasAttr("LOC"));
    EXPECT_EQ(r01->GetData(), nullptr);

    // Airways: two of the same name, fixes named "FIX", Dist on later fixes.
    ASSERT_EQ(back.DB_Airways->GetNodeList()->GetCount(), 2);
    for (int a = 0; a < 2; ++a) {
        const INodePtr airway = back.DB_Airways->GetNodeList()->GetItem(a);
        EXPECT_EQ(airway->GetAttr("ID"), "UL607");
        ASSERT_EQ(airway->GetNodeList()->GetCount(), 2);
        const INodePtr first = airway->GetNodeList()->GetItem(0);
        const INodePtr second = airway->GetNodeList()->GetItem(1);
        EXPECT_EQ(first->GetNodeName(), "FIX");
        EXPECT_FALSE(first->HasAttr("Dist"));
        EXPECT_EQ(second->GetAttr("Dist"), "60"); // one degree of latitude at 50.5 N
        EXPECT_EQ(second->GetAttr("ID"), a ? "DDD" : "BBB");
    }

    ASSERT_EQ(back.DB_Markers->GetNodeList()->GetCount(), 2);
    EXPECT_EQ(back.DB_Markers->GetNodeList()->GetItem(1)->GetAttrList()->GetValuesText(),
              "EDDF 25R MM 50.01 8.6 250 FR");
    EXPECT_EQ(LinesOf(back.Procedures()), LinesOf(db.Procedures()));

    // Saved again, the file holds the same lines (headings of paired ends are
    // never stored).
    const QString again = TempFile("roundtrip2.navdb");
    back.SaveDatabase(again);
    for (const QString& member : EntriesOf(fn))
        EXPECT_EQ(MemberOf(again, member), MemberOf(fn, member)) << member.toStdString();
}

TEST(NavDataFile, BadLinesAreSkippedCountedAndTheRestIsRead)
{
    const QString fn = TempFile("badlines.navdb");
    WriteArchive(fn, {
                         {"airports.dat", "KAAA:Alpha:Town:US:40:-80\r\n"
                                          "KB:Too short an ID:T:US:1:2:\r\n"
                                          "KBBBB:Too long an ID:T:US:1:2:\r\n"
                                          "KCCC:Five:Fields:US:1\r\n"
                                          "   \r\n"
                                          "KDDD:Delta:Town:US:41:-81:0:extra:fields\r\n"},
                         {"runways.dat", "KAAA:09::5000:100:40:-80.01:90:::\r\n"
                                         "KAAA:27::5000:100\r\n"
                                         "  \t \r\n"
                                         "KAAA:27::5000:100:40:-79.99:270::\r\n"},
                         {"vors.dat", "V1:112.0:1\r\nV2:112.0:1:2\r\n"},
                         {"ndbs.dat", "N1:300:1:2\r\nN2\r\n"},
                         {"fixes.dat", "F1:1\r\nF2:1:2\r\nF3:1:\r\n"}, // F3 has an empty Lon
                         {"airways.dat", "A1:0:X:1:1\r\nA1:1:Y:2\r\nA1:1:Z:2:1\r\n"},
                         {"dmes.dat", "D1:110:1:2\r\nD2:110:1\r\n\r\n"},
                         {"markers.dat", "KAAA:09:OM:1:2\r\nKAAA:09:MM:1\r\n"},
                     });
    TNavData db;
    TNavFileReport report;
    ASSERT_TRUE(db.LoadDatabase(fn, &report));

    const std::pair<const char*, int> bad[] = {{"airports.dat", 3}, {"runways.dat", 1}, {"vors.dat", 1},
                                               {"ndbs.dat", 1},     {"fixes.dat", 1},   {"airways.dat", 1},
                                               {"dmes.dat", 1},     {"markers.dat", 1}};
    for (const auto& [member, count] : bad) {
        const TNavMemberReport* m = report.Find(QString::fromLatin1(member));
        ASSERT_TRUE(m) << member;
        EXPECT_EQ(m->BadLines, count) << member;
    }
    EXPECT_EQ(report.BadLines(), 10);
    const TNavMemberReport* airports = report.Find("airports.dat");
    EXPECT_EQ(airports->Lines, 6);
    EXPECT_EQ(airports->Records, 2);
    // Samples name the line in the file, also for the sorted members.
    EXPECT_EQ(airports->BadSamples,
              QStringList({"line 2: KB:Too short an ID:T:US:1:2:", "line 3: KBBBB:Too long an ID:T:US:1:2:",
                           "line 4: KCCC:Five:Fields:US:1"}));

    // One warning per member with its first bad lines, and the summary.
    QFile log(LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromLatin1(log.readAll());
    const QString name = QDir::toNativeSeparators(fn);
    EXPECT_TRUE(logText.contains("WARNING: 3 lines of airports.dat in the navigation database \"" + name +
                                 "\" could not be read and were skipped.\r\n"))
        << logText.toStdString();
    EXPECT_TRUE(logText.contains(": " + QStringLiteral("  line 4: KCCC:Five:Fields:US:1\r\n")));
    EXPECT_TRUE(logText.contains("WARNING: 1 line of markers.dat in the navigation database \"" + name +
                                 "\" could not be read and was skipped.\r\n"));
    EXPECT_TRUE(
        logText.contains("Navigation database \"" + name +
                         "\" loaded: 2 airports, 2 runway ends, 1 VORs, 1 NDBs, 2 fixes, 1 airways, 1 DME "
                         "stations, 1 marker beacons; 10 bad lines skipped."));

    EXPECT_EQ(Ids(db.DB_Airports), QStringList({"KAAA", "KDDD"}));
    EXPECT_FALSE(db.FindAirport("KAAA")->HasAttr("Disabled"));
    EXPECT_EQ(db.FindAirport("KDDD")->GetAttr("Disabled"), "0");
    ASSERT_EQ(db.DB_Runways->GetNodeList()->GetCount(), 2);
    EXPECT_EQ(db.DB_Runways->GetNodeList()->GetItem(0)->GetData(),
              db.DB_Runways->GetNodeList()->GetItem(1).get());
    EXPECT_EQ(Ids(db.DB_VORs), QStringList({"V2"}));
    EXPECT_EQ(Ids(db.DB_FIXes), QStringList({"F2", "F3"}));
    EXPECT_EQ(db.DB_FIXes->GetNodeList()->GetItem(1)->GetAttr("Lat"), "1");
    ASSERT_EQ(db.DB_Airways->GetNodeList()->GetCount(), 1);
    const INodePtr airway = db.DB_Airways->GetNodeList()->GetItem(0);
    ASSERT_EQ(Ids(airway), QStringList({"X", "Z"}));
    EXPECT_EQ(airway->GetNodeList()->GetItem(1)->GetAttr("Dist"), "60");
    EXPECT_EQ(Ids(db.DB_DMEs), QStringList({"D1"}));
    EXPECT_EQ(db.DB_Markers->GetNodeList()->GetCount(), 1);
}

TEST(NavDataFile, AirportsAreInTheOrderOfTheirIDsAfterLoading)
{
    // Sorted as whole lines, "AB12:" comes before "AB1:" (":" after the
    // digits); the airport search needs AB1 first.
    const QString fn = TempFile("order.navdb");
    auto members = NeededMembers();
    members[0].second = "ab12:x:x:x:1:1\r\nAB1:y:y:y:2:2\r\nAB1:z:z:z:3:3\r\nAA9:w:w:w:4:4\r\n";
    members[1].second = "";
    WriteArchive(fn, members);
    TNavData db;
    ASSERT_TRUE(db.LoadDatabase(fn));
    EXPECT_EQ(Ids(db.DB_Airports), QStringList({"AA9", "AB1", "AB1", "ab12"}));
    // Equal IDs keep the order of their sorted lines.
    EXPECT_EQ(db.FindAirport("AB1")->GetAttr("Name"), "y");
    EXPECT_TRUE(db.FindAirport("AA9"));
}

// A runway whose ends carry no heading gets the headings from one end to the
// other, on both ends; an end that carries its own keeps it, and an end
// without a partner gets none. The headings stay once the reader is done.
TEST(NavDataFile, RunwayHeadingsComeFromBothEndsWhenTheLinesHaveNone)
{
    const QString fn = TempFile("headings.navdb");
    auto members = NeededMembers();
    members[0].second = "KAAA:Alpha:Town:US:40:-80\r\nKBBB:Beta:Town:US:41:-81\r\n";
    members[1].second = "KAAA:09::5000:100:40:-80.01:90:::\r\n"
                        "KAAA:27::5000:100:40.001:-79.99:270:::\r\n"
                        "KBBB:18::5000:100:41.01:-81:180:::\r\n"
                        "KBBB:36::5000:100:40.99:-81:360:::7.5\r\n"
                        "KBBB:04::5000:100:41:-81.01:40:::\r\n";
    WriteArchive(fn, members);
    TNavData db;
    ASSERT_TRUE(db.LoadDatabase(fn));
    QMap<QString, INodePtr> ends;
    for (const INodePtr& end : db.DB_Runways->Instance()->ChildNodes())
        ends.insert(end->GetAttr("ID") + "/" + end->GetAttr("RwyName"), end);
    ASSERT_EQ(ends.size(), 5);
    // The later end's line makes the pair: its heading points at the other end.
    const double back = LatLonAzimuth(TLatLon(40.001, -79.99), TLatLon(40, -80.01));
    struct TCase
    {
        const char* End;
        QString Heading;
    };
    const TCase cases[] = {
        {"KAAA/09", FloatToStrInv(back - 180)},
        {"KAAA/27", FloatToStrInv(back)},
        {"KBBB/18", QString()},         // its partner's line gives one
        {"KBBB/36", QStringLiteral("7.5")},
        {"KBBB/04", QString()},         // no partner
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.End);
        const INodePtr end = ends.value(QString::fromLatin1(c.End));
        ASSERT_TRUE(end);
        EXPECT_EQ(end->GetAttr("TrueHeading"), c.Heading);
        // One attribute more than a line without a heading, not two.
        EXPECT_EQ(end->GetAttrList()->GetCount(),
                  ends.value("KBBB/04")->GetAttrList()->GetCount() + (c.Heading.isEmpty() ? 0 : 1));
    }
    // Headings made from the two ends are not written back.
    EXPECT_FALSE(NavRunwayLines(db.DB_Runways).join('\n').contains(FloatToStrInv(back)));
}

TEST(NavDataFile, AirwaysStartAtSequenceZeroOrANewName)
{
    const QString fn = TempFile("airways.navdb");
    auto members = NeededMembers();
    members[5].second = "A1:0:P:50:8\r\n"
                        "A1:1:Q:51:8\r\n"
                        "A1:0:R:50:8\r\n" // same name, sequence 0 again
                        "A1:x:S:51:8\r\n" // no number: a new airway too
                        "B2:2:T:50:8\r\n" // a new name
                        "B2:3:U:50:9\r\n";
    WriteArchive(fn, members);
    TNavData db;
    ASSERT_TRUE(db.LoadDatabase(fn));
    QStringList airways;
    for (const INodePtr& airway : db.DB_Airways->Instance()->ChildNodes())
        airways << airway->GetAttr("ID") + "=" + Ids(airway).join(',');
    EXPECT_EQ(airways, QStringList({"A1=P,Q", "A1=R", "A1=S", "B2=T,U"}));
    const INodePtr u = db.DB_Airways->GetNodeList()->GetItem(3)->GetNodeList()->GetItem(1);
    EXPECT_EQ(u->GetAttr("Dist"), "39"); // one degree of longitude at 50 N
}

TEST(NavDataFile, MembersAreFoundIgnoringCaseInAnArchiveOfAnotherTool)
{
    const QString zipTool = QStandardPaths::findExecutable("zip");
    if (zipTool.isEmpty())
        GTEST_SKIP() << "the zip tool is not installed";
    const QString folder = testsupport::TempFolder();
    const std::pair<const char*, QByteArray> files[] = {
        {"AIRPORTS.DAT", "KAAA:Alpha:Town:US:40:-80:\n"},
        {"Runways.Dat", "KAAA:09::5000:100:40:-80.01:90:::\nKAAA:27::5000:100:40:-79.99:270:::\n"},
        {"VORS.DAT", ""},
        {"NDBS.DAT", ""},
        {"FIXES.DAT", "FX:1:2:Name"},
        {"AIRWAYS.DAT", ""},
        {"MARKERS.DAT", "KAAA:09:IM:40:-80"},
    };
    QStringList names;
    for (const auto& [name, bytes] : files) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        names << QString::fromLatin1(name);
    }
    const QString fn = folder + "/tool.zip";
    QProcess zip;
    zip.setWorkingDirectory(folder);
    zip.start(zipTool, QStringList({"-q", fn}) + names);
    ASSERT_TRUE(zip.waitForFinished(20000));
    ASSERT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();

    TNavData db;
    ASSERT_TRUE(db.LoadDatabase(fn));
    EXPECT_EQ(db.DB_Runways->GetNodeList()->GetCount(), 2);
    EXPECT_EQ(Ids(db.DB_FIXes), QStringList({"FX"}));
    EXPECT_EQ(db.DB_Markers->GetNodeList()->GetCount(), 1);
    EXPECT_EQ(db.DB_DMEs->GetNodeList()->GetCount(), 0);
    EXPECT_EQ(db.Procedures().Count(), 0);
}

TEST(NavDataFile, OptionalMembersMayBeMissing)
{
    TNavData db;
    FillDatabase(db);
    const QString fn = TempFile("optional.navdb");
    WriteArchive(fn, NeededMembers());
    TNavFileReport report;
    ASSERT_TRUE(db.LoadDatabase(fn, &report));
    EXPECT_EQ(db.DB_DMEs->GetNodeName(), "DMEList");
    EXPECT_EQ(db.DB_DMEs->GetNodeList()->GetCount(), 0);
    EXPECT_EQ(db.DB_Markers->GetNodeName(), "MarkerList");
    EXPECT_EQ(db.DB_Markers->GetNodeList()->GetCount(), 0);
    EXPECT_EQ(report.Find("dmes.dat"), nullptr);
    EXPECT_EQ(report.Members.size(), 6u);
    EXPECT_EQ(db.Procedures().Count(), 0); // the old legs went with the load
    EXPECT_EQ(Ids(db.DB_Airports), QStringList({"KAAA"}));
}

TEST(NavDataFile, FailedLoadKeepsTheWholeDatabase)
{
    const QString good = TempFile("good.navdb");
    {
        TNavData source;
        FillDatabase(source);
        source.SaveDatabase(good);
    }

    // Archives that cannot be loaded: one without runways.dat, a text file,
    // a truncated archive, one with a damaged member, and no file at all.
    const QString noRunways = TempFile("norunways.navdb");
    auto members = NeededMembers();
    members.erase(members.begin() + 1);
    WriteArchive(noRunways, members);

    const QString text = TempFile("text.navdb");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KAAA:Alpha:Town:US:40:-80:\r\n");
    }

    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();
    const QString truncated = TempFile("truncated.navdb");
    {
        QFile f(truncated);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(goodBytes.left(goodBytes.size() / 2));
    }

    // The first member's deflated data lie after its 30-byte local header
    // and its name; flipping bytes there breaks the data or their CRC.
    const QString damaged = TempFile("damaged.navdb");
    {
        QByteArray bytes = goodBytes;
        const int dataStart = 30 + int(qstrlen("airports.dat"));
        for (int i = dataStart; i < dataStart + 8; ++i)
            bytes[i] = char(bytes[i] ^ 0x5A);
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    for (const QString& fn : {noRunways, text, truncated, damaged, TempFile("missing.navdb")}) {
        SCOPED_TRACE(fn.toStdString());
        TNavData db;
        ASSERT_TRUE(db.LoadDatabase(good));
        const INodePtr airports = db.DB_Airports;
        const INodePtr runways = db.DB_Runways;
        ASSERT_EQ(db.Procedures().Count(), 2);

        EXPECT_FALSE(db.LoadDatabase(fn));
        EXPECT_EQ(db.FileName(), good);
        EXPECT_EQ(db.DB_Airports, airports);
        EXPECT_EQ(db.DB_Runways, runways);
        EXPECT_EQ(Ids(db.DB_Airports), QStringList({"EDDF", "LSZH"}));
        EXPECT_EQ(db.DB_VORs->GetNodeList()->GetCount(), 2);
        EXPECT_EQ(db.DB_Airways->GetNodeList()->GetCount(), 2);
        EXPECT_EQ(db.DB_DMEs->GetNodeList()->GetCount(), 1);
        EXPECT_EQ(db.DB_Markers->GetNodeList()->GetCount(), 2);
        EXPECT_EQ(db.DB_Runways->GetNodeList()->GetItem(0)->GetData(),
                  db.DB_Runways->GetNodeList()->GetItem(1).get());
        EXPECT_EQ(db.Procedures().Count(), 2);
    }
}

// Small archives whose members would unpack to far more records than any
// real database has: refused with the loader's own warning, quickly and
// before the lines become records; the database stays as it was.
TEST(NavDataFile, MembersOverTheCapsAreRefused)
{
    const struct
    {
        const char* Name;
        const char* Member;
        QByteArray Bytes;
        const char* Reason;
    } cases[] = {
        {"too many lines", "fixes.dat", QByteArray(int(NavMemberMaxLines) + 1, '\n'),
         "The member fixes.dat has more than the 2000000 lines that a member may have."},
        {"too many lines, CR only", "vors.dat", QByteArray(int(NavMemberMaxLines) + 1, '\r'),
         "The member vors.dat has more than the 2000000 lines that a member may have."},
        {"too many bytes", "airways.dat", QByteArray(int(NavMemberMaxBytes) + 1, ' '),
         "The entry airways.dat of the zip file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto members = NeededMembers();
        for (auto& [name, bytes] : members)
            if (name == QLatin1String(c.Member))
                bytes = c.Bytes;
        const QString fn = TempFile("caps.navdb");
        WriteArchive(fn, members);
        ASSERT_LT(QFileInfo(fn).size(), 300 * 1024) << "a small file";

        TNavData db;
        Append(db.DB_Airports, Record("Airport", {{"ID", "EDDF"}, {"Lat", "50"}, {"Lon", "8"}}));
        const qsizetype logStart = QFileInfo(LogFileName()).size();
        const qint64 peak = testsupport::PeakHeapGrowth([&] { EXPECT_FALSE(db.LoadDatabase(fn)); });
        EXPECT_LT(peak, 16 << 20) << "the member's bytes at most, no lines or records";
        EXPECT_EQ(Ids(db.DB_Airports), QStringList({"EDDF"}));
        QFile log(LogFileName());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray added = log.readAll().mid(logStart);
        EXPECT_TRUE(added.contains("could not be loaded; the database stays as it was: ")) << added.constData();
        EXPECT_TRUE(added.contains(c.Reason)) << added.constData();
    }

    // The procedures' member has caps of its own: a database with too many
    // lines there simply has no procedures.
    for (const qint64 lines : {NavProceduresMaxLines - 1, NavProceduresMaxLines + 1}) {
        auto members = NeededMembers();
        const QByteArray leg = Leg("EDDF", "I25R", 1, "AAA").ToLine().toLatin1() + "\r\n";
        members.emplace_back(QStringLiteral("procedures.dat"), leg + QByteArray(int(lines) - 1, '\n'));
        const QString fn = TempFile("procedures.navdb");
        WriteArchive(fn, members);
        TNavData db;
        ASSERT_TRUE(db.LoadDatabase(fn));
        EXPECT_EQ(db.Procedures().Count(), lines <= NavProceduresMaxLines ? 1 : 0) << lines;
    }
}

TEST(NavDataFile, ProceduresAreReadOnFirstUseOnly)
{
    auto archiveWithLegs = [](const QString& AFileName, const QStringList& AFixes) {
        auto members = NeededMembers();
        QByteArray lines;
        int seq = 10;
        for (const QString& fix : AFixes)
            lines += Leg("KAAA", "R09", seq++, fix.toLatin1().constData()).ToLine().toLatin1() + "\r\n";
        members.emplace_back(QStringLiteral("PROCEDURES.DAT"), lines);
        WriteArchive(AFileName, members);
    };
    const QString fn = TempFile("lazy.navdb");
    archiveWithLegs(fn, {"A1"});

    TNavData db;
    db.Procedures().Add(Leg("KOLD", "OLD", 1, "OLD"));
    ASSERT_TRUE(db.LoadDatabase(fn));
    // Not read while loading: the file as it is at the first use counts.
    archiveWithLegs(fn, {"B1", "B2"});
    ASSERT_EQ(db.Procedures().Count(), 2);
    EXPECT_EQ(db.Procedures().GetLeg(1).Fix, "B2");
    // Read once: a later change of the file is not seen.
    archiveWithLegs(fn, {"C1", "C2", "C3"});
    EXPECT_EQ(db.Procedures().Count(), 2);

    // A file gone before the first use gives no procedures, quietly, and no
    // second try.
    ASSERT_TRUE(db.LoadDatabase(fn));
    ASSERT_TRUE(QFile::remove(fn));
    EXPECT_EQ(db.Procedures().Count(), 0);
    archiveWithLegs(fn, {"D1"});
    EXPECT_EQ(db.Procedures().Count(), 0);

    // Clearing leaves nothing to read.
    ASSERT_TRUE(db.LoadDatabase(fn));
    db.ClearAllData();
    EXPECT_EQ(db.Procedures().Count(), 0);
}

TEST(NavDataFile, SavingOverTheLoadedFileKeepsItsUnreadProcedures)
{
    const QString fn = TempFile("resave.navdb");
    {
        TNavData source;
        FillDatabase(source);
        source.SaveDatabase(fn);
    }
    TNavData db;
    ASSERT_TRUE(db.LoadDatabase(fn));
    db.SaveDatabase(fn);
    TNavData back;
    ASSERT_TRUE(back.LoadDatabase(fn));
    ASSERT_EQ(back.Procedures().Count(), 2);
    EXPECT_EQ(back.Procedures().GetLeg(1).Fix, "FIXB");
}

// The zip writer's adds go through here, so that a test can make one of them
// fail as libzip does when memory runs out (the realistic case for a world
// database). -1: every add passes.
namespace {
std::atomic<int> AddsBeforeFailure{-1};
} // namespace

extern "C" zip_int64_t zip_file_add(zip_t* AArchive, const char* AName, zip_source_t* ASource, zip_flags_t AFlags)
{
    using TAdd = zip_int64_t (*)(zip_t*, const char*, zip_source_t*, zip_flags_t);
    static const auto libzip = reinterpret_cast<TAdd>(dlsym(RTLD_NEXT, "zip_file_add"));
    if (AddsBeforeFailure.load() >= 0 && AddsBeforeFailure.fetch_sub(1) == 0) {
        zip_error_set(zip_get_error(AArchive), ZIP_ER_MEMORY, 0);
        return -1;
    }
    return libzip(AArchive, AName, ASource, AFlags);
}

TEST(NavDataFile, FailedSaveRaisesAndKeepsTheOldFile)
{
    const QString folder = testsupport::TempFolder();
    const QString fn = folder + "/keep.navdb";
    TNavData db;
    FillDatabase(db);
    db.SaveDatabase(fn);
    QFile file(fn);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // The temporary file cannot be made where a folder of its name stands.
    ASSERT_TRUE(QDir(folder).mkdir("keep.navdb.halvex-save"));
    TNavData other;
    Append(other.DB_Airports, Record("Airport", {{"ID", "KNEW"}}));
    other.SetFileName("previous.navdb");
    EXPECT_THROW(other.SaveDatabase(fn), Exception);
    EXPECT_EQ(other.FileName(), "previous.navdb");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // A folder that does not exist.
    EXPECT_THROW(other.SaveDatabase(folder + "/no/such/folder/x.navdb"), Exception);
    EXPECT_EQ(other.FileName(), "previous.navdb");
    EXPECT_FALSE(QFile::exists(folder + "/no/such/folder"));

    // A full disk: the save raises with the cause and the old file stays whole.
    ASSERT_TRUE(QDir(folder).rmdir("keep.navdb.halvex-save"));
    testsupport::ExpectFailedSaveKeepsFile(fn, 64, [&] { other.SaveDatabase(fn); });
    EXPECT_EQ(other.FileName(), "previous.navdb");

    // A member that cannot be added (here the third): the archive built so
    // far never reaches the disk; the old file stays whole and loads, and a
    // new file is not made at all.
    for (const QString& target : {fn, folder + "/new.navdb"}) {
        SCOPED_TRACE(target.toStdString());
        AddsBeforeFailure = 2;
        try {
            other.SaveDatabase(target);
            ADD_FAILURE() << "the save passed";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "vors.dat cannot be added to the zip file: Malloc failure.");
        }
        AddsBeforeFailure = -1;
        EXPECT_EQ(other.FileName(), "previous.navdb");
    }
    EXPECT_TRUE(testsupport::FileBytes(fn) == before) << "the old database was replaced";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.navdb"});
    TNavData back;
    ASSERT_TRUE(back.LoadDatabase(fn));
    EXPECT_EQ(back.DB_Airports->GetNodeList()->GetCount(), db.DB_Airports->GetNodeList()->GetCount());
    EXPECT_EQ(back.DB_Markers->GetNodeList()->GetCount(), db.DB_Markers->GetNodeList()->GetCount());

    // The aviation map-data file written from it names the cause as well.
    const QString aviation = folder + "/aviation.mapdata";
    TAviationMapDataCounts counts;
    WriteAviationMapData(db, aviation, counts);
    const QString message = testsupport::ExpectFailedSaveKeepsFile(
        aviation, 256, [&] { WriteAviationMapData(other, aviation, counts); });
    EXPECT_FALSE(message.contains("Unknown error")) << message.toStdString();
}

// A killed save leaves its temporary file beside the database; the next
// start (the database's read) or save removes it. A save still running keeps
// its file, and the user's own files stay, whatever they are called.
TEST(NavDataFile, ATemporaryFileOfAKilledSaveGoesAtTheNextStartOrSave)
{
    const QString folder = testsupport::TempFolder();
    const QString fn = folder + "/world.navdb";
    TNavData db;
    FillDatabase(db);
    db.SaveDatabase(fn);
    // Names a user may give a copy of the database (or an earlier version's
    // temporary files had).
    const QStringList users = {"world.navdb.tmp", "world.navdb.tmp.Ab3xZ9", "world.navdb.tmp.backup",
                               "world.navdb.zip"};
    const auto write = [&](const QString& AName) {
        QFile file(folder + "/" + AName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    };
    for (const QString& name : users)
        write(name);
    const auto remaining = [&] {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    };
    QStringList expected = users + QStringList{"world.navdb"};
    expected.sort();
    // What a killed save leaves: its temporary file, which nobody holds locked.
    const QString temporary = QFileInfo(TFileSave::TemporaryName(fn)).fileName();
    write(temporary);

    // The start reads the database on a thread of its own.
    TNavData loaded;
    EXPECT_TRUE(loaded.LoadDatabase(fn));
    EXPECT_EQ(remaining(), expected);

    // A save of the file that runs elsewhere is neither removed nor waited for.
    {
        TFileSave running(fn);
        running.Write("half");
        loaded.LoadDatabase(fn);
        EXPECT_TRUE(remaining().contains(temporary));
    }

    write(temporary);
    db.SaveDatabase(fn);
    EXPECT_EQ(remaining(), expected);
    TNavData back;
    EXPECT_TRUE(back.LoadDatabase(fn));
}

TEST(NavDataFile, CommaDecimalLocaleChangesNoNumber)
{
    TNavData db;
    FillDatabase(db);
    const QString pointFile = TempFile("point.navdb");
    db.SaveDatabase(pointFile);
    TNavData pointBack;
    ASSERT_TRUE(pointBack.LoadDatabase(pointFile));
    const QString pointCopy = TempFile("point-copy.navdb");
    pointBack.SaveDatabase(pointCopy);

    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    // Where the machine has a German C locale, the C library uses it too.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    TNavData back;
    const bool loaded = back.LoadDatabase(pointFile);
    const QString commaCopy = TempFile("comma-copy.navdb");
    back.SaveDatabase(commaCopy);

    std::setlocale(LC_NUMERIC, savedC.c_str());
    QLocale::setDefault(saved);

    ASSERT_TRUE(loaded);
    const INodePtr r25 = back.DB_Runways->GetNodeList()->GetItem(1);
    EXPECT_EQ(r25->GetAttr("TrueHeading"),
              pointBack.DB_Runways->GetNodeList()->GetItem(1)->GetAttr("TrueHeading"));
    EXPECT_FALSE(r25->GetAttr("TrueHeading").contains(','));
    EXPECT_EQ(back.DB_Airways->GetNodeList()->GetItem(0)->GetNodeList()->GetItem(1)->GetAttr("Dist"), "60");
    for (const QString& member : EntriesOf(pointCopy))
        EXPECT_EQ(MemberOf(commaCopy, member), MemberOf(pointCopy, member)) << member.toStdString();
}
