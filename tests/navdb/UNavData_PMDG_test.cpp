// Importing PMDG waypoint files: the fixed columns of the fix, radio-aid and
// runway files, the airways of the route file, bad lines, the replacement of
// the records, the search for the files and the progress and cancellation.
// The fixtures in tests/data/navdb/pmdg end their lines with CR LF (fixes),
// LF (aids, airways; the last line without one) and CR (runways).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "common/TestSupport.h"
#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"
#include "foundation/UProgressIntf.h"
#include "navdb/UNavData.h"
#include "tests/navdb/NavDataRecords.h"

using navdbtest::Append;
using navdbtest::Record;

namespace {

QString Fixture(const char* AName)
{
    return testsupport::FixturePath(QStringLiteral("navdb/pmdg/") + QString::fromLatin1(AName));
}

QStringList AllFixtures()
{
    return {Fixture("wpNavFIX.txt"), Fixture("wpNavAID.txt"), Fixture("wpNavAPT.txt"),
            Fixture("wpNavRTE.txt")};
}

QString WriteFile(const QString& AFolder, const char* AName, const QStringList& ALines)
{
    const QString path = AFolder + QLatin1Char('/') + QString::fromLatin1(AName);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ALines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    return path;
}

// A fix line of the PMDG columns: identifier 1-5, latitude 30-39, longitude 40-49.
QString FixLine(const QString& AnID, double ALat, double ALon)
{
    return AnID.leftJustified(29) + QString::number(ALat, 'f', 6).rightJustified(10) +
           QString::number(ALon, 'f', 6).rightJustified(10);
}

// A VOR line: name 1-24, identifier 25-29, type 30-32, latitude 34-43,
// longitude 44-53, frequency and class from 55.
QString AidLine(const QString& AName, const QString& AnID, const char* AType)
{
    return AName.leftJustified(24) + AnID.leftJustified(5) + QString::fromLatin1(AType) +
           QStringLiteral("  10.000000 20.000000 112.30H");
}

// A runway line: ICAO 25-28, number 29-30, latitude 40-49, longitude 50-60.
QString RunwayLine(const char* AICAO, const char* ANo)
{
    return QStringLiteral("NAME").leftJustified(24) + QString::fromLatin1(AICAO) + QString::fromLatin1(ANo) +
           QString(9, QLatin1Char(' ')) + QStringLiteral(" 10.000000  20.000000");
}

// The calls made on the indicator, as "step 2/5 text" and "progress 50 text".
class TRecordingProgress : public IProgressIndicator
{
public:
    // The indicator reports a cancel from the CancelAtLine-th report of a
    // line on (counting from 1); 0 never.
    int CancelAtLine = 0;
    QStringList Calls;

    bool GetCanceled() override { return CancelAtLine > 0 && FLineReports >= CancelAtLine; }
    void StartProgress(const QString&) override {}
    void StopProgress() override {}
    void UpdateStep(int AStep, int MaxSteps, const QString& Msg) override
    {
        Calls.append(QStringLiteral("step %1/%2 %3").arg(AStep).arg(MaxSteps).arg(Msg));
    }
    void UpdateProgress(double PercentDone, const QString& AMsg) override
    {
        EXPECT_TRUE(std::isfinite(PercentDone));
        if (AMsg.isEmpty())
            ++FLineReports;
        Calls.append(QStringLiteral("progress %1 %2").arg(PercentDone).arg(AMsg));
    }

private:
    int FLineReports = 0;
};

QStringList ReportLines(const INodePtr& AMessages)
{
    QStringList lines;
    for (const INodePtr& info : AMessages->Instance()->ChildNodes()) {
        EXPECT_EQ(info->GetNodeName(), QStringLiteral("Info"));
        lines.append(info->GetAttr("Text"));
    }
    return lines;
}

INodePtr Child(const INodePtr& AList, int AIndex)
{
    return AList->GetNodeList()->GetItem(AIndex);
}

int CountOf(const INodePtr& AList)
{
    return AList->GetNodeList()->GetCount();
}

QStringList IDsOf(const INodePtr& AList)
{
    QStringList ids;
    for (const INodePtr& record : AList->Instance()->ChildNodes())
        ids.append(record->GetAttr("ID"));
    return ids;
}

// The names and values of a record's attributes, in order, as "Name=Value".
QStringList AttrsOf(const INodePtr& ARecord)
{
    QStringList attrs;
    const IAttributeCollectionPtr list = ARecord->GetAttrList();
    for (int i = 0; i < list->GetCount(); ++i)
        attrs.append(list->GetItem(i)->GetAttrName() + QLatin1Char('=') + list->GetItem(i)->GetValue());
    return attrs;
}

INode* Partner(const INodePtr& AEnd)
{
    return static_cast<INode*>(AEnd->GetData());
}

// A database with records of every kind that an import may replace: the
// airports EGLL (named, with the paired ends 01 and 19), KXYZ (one end) and
// YSSY (no name, no ends).
class PMDGImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Append(db.DB_Airports, Record("Airport", {{"ID", "EGLL"}, {"Name", "Heathrow"}, {"Lat", "51.47"}}));
        Append(db.DB_Airports, Record("Airport", {{"ID", "KXYZ"}, {"Name", "Xyz"}}));
        Append(db.DB_Airports, Record("Airport", {{"ID", "YSSY"}}));
        for (const auto& [id, no] :
             {std::pair{"EGLL", "01"}, std::pair{"EGLL", "19"}, std::pair{"KXYZ", "01"}})
            db.AddRunwayEnd(Record("Runway", {{"ID", id}, {"RwyNo", no}, {"Lat", "1"}, {"Lon", "1"}}), false);
        Append(db.DB_FIXes, Record("FIX", {{"ID", "OLDFX"}}));
        Append(db.DB_VORs, Record("VOR", {{"ID", "OLDV"}}));
        Append(db.DB_NDBs, Record("NDB", {{"ID", "OLDN"}}));
        Append(db.DB_Airways, Record("Airway", {{"ID", "OLD1"}}));
        Append(db.DB_DMEs, Record("DMEStation", {{"ID", "OLDD"}}));
    }

    void Import(const QStringList& AFiles) { db.DBImportNavDataFiles(AFiles, messages, progress); }

    TNavData db;
    INodePtr messages = NewNode(QStringLiteral("Messages"), ntElement);
    std::shared_ptr<TRecordingProgress> progress = std::make_shared<TRecordingProgress>();
};

} // namespace

TEST_F(PMDGImport, FixColumnsAndSortOrder)
{
    Import({Fixture("wpNavFIX.txt")});
    // Sorted by ID ordinally (lower case after upper); the cut longitude of
    // the short CUT line is what its columns hold.
    EXPECT_EQ(IDsOf(db.DB_FIXes), QStringList({"ABC", "ABC", "ABCDE", "BIG", "CUT", "TIGER", "aaaa"}));
    const QStringList expected[] = {
        {"ID=ABC", "Lat=45.000000", "Lon=7.000000"},      {"ID=ABC", "Lat=46.000000", "Lon=8.000000"},
        {"ID=ABCDE", "Lat=-33.946111", "Lon=151.177222"}, {"ID=BIG", "Lat=48.500000", "Lon=-123.00000"},
        {"ID=CUT", "Lat=12.500000", "Lon=-99"},           {"ID=TIGER", "Lat=51.238611", "Lon=0.460000"},
        {"ID=aaaa", "Lat=10.000000", "Lon=20.000000"},
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Child(db.DB_FIXes, i)->GetNodeName(), QStringLiteral("FIX"));
        EXPECT_EQ(AttrsOf(Child(db.DB_FIXes, i)), expected[i]) << i;
    }
    // No longitude, a latitude that is no number, one above 90 degrees and a
    // line without identifier are counted; comments and blank lines are not.
    EXPECT_EQ(
        ReportLines(messages),
        QStringList({"7 NavFIXes imported", "4 lines of wpNavFIX.txt could not be read and were skipped."}));
    // The log has the count with the path and the first three bad lines.
    QFile log(LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(logText.contains("WARNING: 4 lines of the PMDG file \"" + Fixture("wpNavFIX.txt") +
                                 "\" could not be read and were skipped.\r\n"))
        << logText.toStdString();
    EXPECT_TRUE(
        logText.contains(": " + QStringLiteral("  line 11: SHORT                         12.500\r\n")));
    EXPECT_TRUE(logText.contains(
        ": " + QStringLiteral("  line 13: NORTH                         95.000000 13.500000\r\n")));
    EXPECT_FALSE(logText.contains(QStringLiteral("  line 14:                               12.500000")));
}

TEST_F(PMDGImport, FixesAloneLeaveTheOtherRecordsAndTheAirportsRunways)
{
    Import({Fixture("wpNavFIX.txt")});
    EXPECT_EQ(CountOf(db.DB_FIXes), 7);
    EXPECT_EQ(IDsOf(db.DB_VORs), QStringList({"OLDV"}));
    EXPECT_EQ(IDsOf(db.DB_NDBs), QStringList({"OLDN"}));
    EXPECT_EQ(IDsOf(db.DB_Airways), QStringList({"OLD1"}));
    EXPECT_EQ(IDsOf(db.DB_DMEs), QStringList({"OLDD"}));
    EXPECT_EQ(CountOf(db.DB_Runways), 3);
    // Without a runway file the airports keep their runway ends.
    EXPECT_EQ(CountOf(db.FindAirport("EGLL")), 2);
    EXPECT_EQ(CountOf(db.FindAirport("KXYZ")), 1);
}

TEST_F(PMDGImport, RadioAidColumns)
{
    Import({Fixture("wpNavAID.txt")});
    // ILS and DME lines are passed over; "vor" is a VOR whatever its case.
    ASSERT_EQ(IDsOf(db.DB_VORs), QStringList({"BIG", "LON", "VWXYZ"}));
    ASSERT_EQ(IDsOf(db.DB_NDBs), QStringList({"DCS", "OCK"}));
    EXPECT_EQ(AttrsOf(Child(db.DB_VORs, 0)),
              QStringList({"ID=BIG", "Type=vor", "Lat=51.330800", "Lon=0.035000", "Name=BIGGIN",
                           "Freq=115.10", "Class=L", "DME=D"}));
    EXPECT_EQ(AttrsOf(Child(db.DB_VORs, 1)),
              QStringList({"ID=LON", "Type=VOR", "Lat=51.487200", "Lon=-0.466700", "Name=LONDON",
                           "Freq=113.60", "Class=H", "DME=D"}));
    // Every column against the next; blanks inside the frequency column.
    EXPECT_EQ(AttrsOf(Child(db.DB_VORs, 2)),
              QStringList({"ID=VWXYZ", "Type=VOR", "Lat=-33.946111", "Lon=151.177222",
                           "Name=ABCDEFGHIJKLMNOPQRSTUVWX", "Freq=115.10", "Class=T", "DME="}));
    EXPECT_EQ(Child(db.DB_VORs, 0)->GetNodeName(), QStringLiteral("VOR"));
    // An NDB has no DME attribute; one without frequency has neither
    // frequency nor class.
    EXPECT_EQ(AttrsOf(Child(db.DB_NDBs, 1)),
              QStringList({"ID=OCK", "Type=NDB", "Lat=51.304700", "Lon=-0.447500", "Name=OCKHAM",
                           "Freq=332.00", "Class=H"}));
    EXPECT_EQ(AttrsOf(Child(db.DB_NDBs, 0)),
              QStringList({"ID=DCS", "Type=NDB", "Lat=54.723100", "Lon=-3.340300", "Name=DEANCROSS",
                           "Freq=", "Class="}));
    EXPECT_EQ(Child(db.DB_NDBs, 0)->GetNodeName(), QStringLiteral("NDB"));
    EXPECT_EQ(IDsOf(db.DB_FIXes), QStringList({"OLDFX"}));
    EXPECT_EQ(ReportLines(messages),
              QStringList({"5 Radio NavAids imported",
                           "2 lines of wpNavAID.txt could not be read and were skipped."}));
}

TEST_F(PMDGImport, RadioAidCountsVORsAndNDBsOnly)
{
    QStringList lines;
    const auto aid = [](const QString& AnID, const char* AType) {
        return AidLine(QStringLiteral("NAME"), AnID, AType);
    };
    for (int i = 0; i < 10; ++i)
        lines.append(aid(QStringLiteral("V%1").arg(i), "VOR"));
    for (int i = 0; i < 5; ++i)
        lines.append(aid(QStringLiteral("N%1").arg(i), "NDB"));
    for (int i = 0; i < 3; ++i)
        lines.append(aid(QStringLiteral("I%1").arg(i), "ILS"));
    Import({WriteFile(testsupport::TempFolder(), "wpNavAID.txt", lines)});
    EXPECT_EQ(CountOf(db.DB_VORs), 10);
    EXPECT_EQ(CountOf(db.DB_NDBs), 5);
    EXPECT_EQ(ReportLines(messages), QStringList({"15 Radio NavAids imported"}));
}

TEST_F(PMDGImport, RunwayColumnsPairingAndAirports)
{
    const INodePtr oldEnd = Child(db.DB_Runways, 0);
    ASSERT_NE(oldEnd->GetData(), nullptr);
    Import({Fixture("wpNavAPT.txt")});

    ASSERT_EQ(CountOf(db.DB_Runways), 7);
    EXPECT_EQ(AttrsOf(Child(db.DB_Runways, 0)),
              QStringList({"ID=EGLL", "Name=LONDON HEATHROW", "RwyNo=09", "RwyOrd=L", "RwyName=09L",
                           "Len=12799", "Bearing=089", "Lat=51.477500", "Lon=-0.485000", "Freq=110.30",
                           "LOC=089", "Elev=00079"}));
    // A frequency of 0, of blanks or that is no number gives no Freq.
    EXPECT_EQ(
        AttrsOf(Child(db.DB_Runways, 1)),
        QStringList({"ID=EGLL", "Name=LONDON HEATHROW", "RwyNo=27", "RwyOrd=R", "RwyName=27R", "Len=12799",
                     "Bearing=269", "Lat=51.477700", "Lon=-0.433400", "LOC=269", "Elev=00078"}));
    EXPECT_FALSE(Child(db.DB_Runways, 2)->HasAttr("Freq"));
    EXPECT_FALSE(Child(db.DB_Runways, 6)->HasAttr("Freq"));
    // Every column against the next, and a line that ends with the longitude.
    EXPECT_EQ(AttrsOf(Child(db.DB_Runways, 4)),
              QStringList({"ID=YSSY", "Name=SYDNEY KINGSFORD SMITH X", "RwyNo=16", "RwyOrd=", "RwyName=16",
                           "Len=12999", "Bearing=155", "Lat=-33.946111", "Lon=151.1772220", "Freq=109.50",
                           "LOC=155", "Elev=00021"}));
    EXPECT_EQ(
        AttrsOf(Child(db.DB_Runways, 5)),
        QStringList({"ID=YSSY", "Name=SYDNEY KINGSFORD SMITH", "RwyNo=34", "RwyOrd=", "RwyName=34",
                     "Len=12999", "Bearing=335", "Lat=-33.964444", "Lon=151.1875000", "LOC=", "Elev="}));

    // The airports lost their old ends and have the new ones, paired.
    const INodePtr egll = db.FindAirport("EGLL");
    ASSERT_EQ(CountOf(egll), 4);
    EXPECT_EQ(Partner(Child(egll, 0)), Child(egll, 1).get());
    EXPECT_EQ(Partner(Child(egll, 1)), Child(egll, 0).get());
    EXPECT_EQ(Partner(Child(egll, 2)), Child(egll, 3).get());
    EXPECT_EQ(Partner(Child(egll, 3)), Child(egll, 2).get());
    EXPECT_EQ(CountOf(db.FindAirport("KXYZ")), 0);
    const INodePtr yssy = db.FindAirport("YSSY");
    ASSERT_EQ(CountOf(yssy), 2);
    EXPECT_EQ(Partner(Child(yssy, 0)), Child(yssy, 1).get());
    // No heading is computed on import.
    EXPECT_FALSE(Child(yssy, 0)->HasAttr("TrueHeading"));
    // An old end kept elsewhere points to nothing.
    EXPECT_EQ(oldEnd->GetData(), nullptr);

    // An airport without a name takes the first line's name; a named one keeps its own.
    EXPECT_EQ(yssy->GetAttr("Name"), QStringLiteral("SYDNEY KINGSFORD SMITH X"));
    EXPECT_EQ(egll->GetAttr("Name"), QStringLiteral("Heathrow"));
    // An end whose airport is not in the database is imported and counted, unpaired.
    EXPECT_EQ(Child(db.DB_Runways, 6)->GetAttr("ID"), QStringLiteral("ZZZZ"));
    EXPECT_EQ(Child(db.DB_Runways, 6)->GetData(), nullptr);
    EXPECT_EQ(
        ReportLines(messages),
        QStringList({"7 Runways imported", "3 lines of wpNavAPT.txt could not be read and were skipped."}));
}

TEST_F(PMDGImport, AirwaysFromTheRouteFile)
{
    Import({Fixture("wpNavRTE.txt")});
    ASSERT_EQ(IDsOf(db.DB_Airways), QStringList({"A1", "A1", "B2", "C3"}));
    const QStringList expected[] = {
        {"AAA", "BBB"},
        {"CCC", "DDD"},
        {"DDD", "FFF"},
        {"FFF"},
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(IDsOf(Child(db.DB_Airways, i)), expected[i]) << i;
    const INodePtr a1 = Child(db.DB_Airways, 0);
    EXPECT_EQ(AttrsOf(Child(a1, 0)), QStringList({"ID=AAA", "Lat=10.000000", "Lon=20.000000"}));
    EXPECT_EQ(Child(a1, 0)->GetNodeName(), QStringLiteral("Waypoint"));
    // One degree of latitude at 10.5 N is 59.7 NM; half a degree at 20.25 N 29.9 NM.
    EXPECT_EQ(AttrsOf(Child(a1, 1)), QStringList({"ID=BBB", "Lat=11.000000", "Lon=20.000000", "Dist=60"}));
    // The first waypoint after the leg of 540 NM starts an airway and has no Dist.
    EXPECT_FALSE(Child(Child(db.DB_Airways, 1), 0)->HasAttr("Dist"));
    EXPECT_EQ(Child(Child(db.DB_Airways, 1), 1)->GetAttr("Dist"), QStringLiteral("30"));
    // The bad lines between DDD and FFF of B2 leave the leg from DDD (63.7 NM).
    EXPECT_EQ(Child(Child(db.DB_Airways, 2), 1)->GetAttr("Dist"), QStringLiteral("64"));
    EXPECT_EQ(ReportLines(messages),
              QStringList({"4 Airways imported", "  (7 airway segments)",
                           "3 lines of wpNavRTE.txt could not be read and were skipped."}));
}

TEST_F(PMDGImport, AllFourFilesWithTheirStepsAndReport)
{
    Import(AllFixtures());
    EXPECT_EQ(CountOf(db.DB_FIXes), 7);
    EXPECT_EQ(CountOf(db.DB_VORs), 3);
    EXPECT_EQ(CountOf(db.DB_NDBs), 2);
    EXPECT_EQ(CountOf(db.DB_Runways), 7);
    EXPECT_EQ(CountOf(db.DB_Airways), 4);
    EXPECT_EQ(IDsOf(db.DB_DMEs), QStringList({"OLDD"}));
    EXPECT_EQ(ReportLines(messages).filter(QStringLiteral("imported")),
              QStringList({"7 NavFIXes imported", "5 Radio NavAids imported", "7 Runways imported",
                           "4 Airways imported"}));
    // Each file is shorter than 100 lines: one report of its first line.
    EXPECT_EQ(progress->Calls, QStringList({
                                   "step 1/5 Loading Nav Data",
                                   "progress 0 Loading intersections and fixes",
                                   "progress 0 ",
                                   "step 2/5 ",
                                   "progress 0 Loading navaids",
                                   "progress 0 ",
                                   "step 3/5 ",
                                   "progress 0 Loading airports",
                                   "step 4/5 ",
                                   "progress 0 Loading runway data",
                                   "progress 0 ",
                                   "step 5/5 ",
                                   "progress 0 Loading airways",
                                   "progress 0 ",
                               }));
}

TEST_F(PMDGImport, FilesFoundByNameWhateverTheirCase)
{
    const QString folder = testsupport::TempFolder();
    ASSERT_TRUE(QFile::copy(Fixture("wpNavFIX.txt"), folder + QStringLiteral("/WPNAVFIX.TXT")));
    ASSERT_TRUE(QFile::copy(Fixture("wpNavRTE.txt"), folder + QStringLiteral("/wpnavrte.txt")));
    // The first file of the name wins, even when it does not exist: then no
    // airways are imported.
    Import({folder + QStringLiteral("/notes.txt"), folder + QStringLiteral("/WPNAVFIX.TXT"),
            folder + QStringLiteral("/sub/wpNavRTE.txt"), folder + QStringLiteral("/wpnavrte.txt"),
            folder + QStringLiteral("/wpNavAPT.txt")});
    EXPECT_EQ(CountOf(db.DB_FIXes), 7);
    EXPECT_EQ(IDsOf(db.DB_Airways), QStringList({"OLD1"}));
    // A runway file that is not there changes no runway end.
    EXPECT_EQ(CountOf(db.DB_Runways), 3);
    EXPECT_EQ(CountOf(db.FindAirport("EGLL")), 2);
}

TEST_F(PMDGImport, AFileWithoutRecordsEmptiesItsListsWithoutReportLine)
{
    const QString folder = testsupport::TempFolder();
    Import({WriteFile(folder, "wpNavFIX.txt", {"; nothing here", ""}),
            WriteFile(folder, "wpNavAPT.txt", {"; nothing here"})});
    EXPECT_EQ(CountOf(db.DB_FIXes), 0);
    EXPECT_EQ(CountOf(db.DB_Runways), 0);
    EXPECT_EQ(CountOf(db.FindAirport("EGLL")), 0);
    EXPECT_TRUE(ReportLines(messages).isEmpty());
}

TEST_F(PMDGImport, ProgressBeforeEveryHundredthLine)
{
    const QString folder = testsupport::TempFolder();
    QStringList fixes;
    for (int i = 0; i < 201; ++i)
        fixes.append(FixLine(QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')), 10, 20));
    // A one-line file shows 0 % (and divides by nothing).
    const QStringList aids = {AidLine(QStringLiteral("NAME"), QStringLiteral("ABC"), "VOR")};
    // In the runway file only the lines that are not comments count: 101 of them.
    QStringList runways;
    for (int i = 0; i < 101; ++i) {
        runways.append(QStringLiteral("; comment"));
        runways.append(RunwayLine("KXYZ", "09"));
    }
    Import({WriteFile(folder, "wpNavFIX.txt", fixes), WriteFile(folder, "wpNavAID.txt", aids),
            WriteFile(folder, "wpNavAPT.txt", runways)});
    const QStringList lineReports =
        progress->Calls.filter(QRegularExpression(QStringLiteral("^progress .* $")));
    EXPECT_EQ(lineReports, QStringList({"progress 0 ", "progress 50 ", "progress 100 ", // fixes
                                        "progress 0 ",                                  // navaids
                                        "progress 0 ", "progress 100 "}));              // runways
    EXPECT_EQ(CountOf(db.DB_FIXes), 201);
    EXPECT_EQ(CountOf(db.DB_Runways), 101);
}

TEST_F(PMDGImport, CancelKeepsTheRecordsOfTheFileBeingReadAndStops)
{
    const QString folder = testsupport::TempFolder();
    QStringList fixes;
    for (int i = 0; i < 250; ++i)
        fixes.append(FixLine(QStringLiteral("F%1").arg(i), 10, 20));
    // Cancelled at line 100 of the fixes: the old fix stays, and no other file is read.
    progress->CancelAtLine = 2;
    Import({WriteFile(folder, "wpNavFIX.txt", fixes), Fixture("wpNavAID.txt"), Fixture("wpNavAPT.txt"),
            Fixture("wpNavRTE.txt")});
    EXPECT_EQ(IDsOf(db.DB_FIXes), QStringList({"OLDFX"}));
    EXPECT_EQ(IDsOf(db.DB_VORs), QStringList({"OLDV"}));
    EXPECT_EQ(CountOf(db.DB_Runways), 3);
    EXPECT_EQ(CountOf(db.FindAirport("EGLL")), 2);
    EXPECT_EQ(IDsOf(db.DB_Airways), QStringList({"OLD1"}));
    EXPECT_TRUE(ReportLines(messages).isEmpty());
    EXPECT_FALSE(progress->Calls.contains(QStringLiteral("step 2/5 ")));
}

TEST_F(PMDGImport, CancelInTheRunwayFileKeepsTheOldEnds)
{
    const QString folder = testsupport::TempFolder();
    QStringList runways;
    for (int i = 0; i < 150; ++i)
        runways.append(RunwayLine("EGLL", "09"));
    // The fixes file makes the first line report, the runway file the second and third.
    progress->CancelAtLine = 3;
    Import({Fixture("wpNavFIX.txt"), WriteFile(folder, "wpNavAPT.txt", runways), Fixture("wpNavRTE.txt")});
    EXPECT_EQ(CountOf(db.DB_FIXes), 7);
    EXPECT_EQ(CountOf(db.DB_Runways), 3);
    EXPECT_EQ(CountOf(db.FindAirport("EGLL")), 2);
    EXPECT_EQ(Child(db.FindAirport("EGLL"), 0), Child(db.DB_Runways, 0));
    EXPECT_EQ(Partner(Child(db.DB_Runways, 0)), Child(db.DB_Runways, 1).get());
    EXPECT_EQ(IDsOf(db.DB_Airways), QStringList({"OLD1"}));
    EXPECT_EQ(ReportLines(messages).filter(QStringLiteral("Runways")), QStringList());
    EXPECT_FALSE(progress->Calls.contains(QStringLiteral("step 5/5 ")));
}

TEST_F(PMDGImport, AFileThatCannotBeReadRaisesAndKeepsItsRecords)
{
    const QString folder = testsupport::TempFolder();
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("wpNavAID.txt")));
    EXPECT_THROW(Import({Fixture("wpNavFIX.txt"), folder + QStringLiteral("/wpNavAID.txt")}), EInOutError);
    // The fixes read before stay imported; the aids stay as they were.
    EXPECT_EQ(CountOf(db.DB_FIXes), 7);
    EXPECT_EQ(IDsOf(db.DB_VORs), QStringList({"OLDV"}));
}

TEST_F(PMDGImport, ByteOrderMarkAndAnsiText)
{
    const QString folder = testsupport::TempFolder();
    const QString path = folder + QStringLiteral("/wpNavAID.txt");
    const QString line = AidLine(QStringLiteral("CÔTE"), QStringLiteral("CTE"), "VOR");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF" + line.toUtf8() + "\n");
    }
    Import({path});
    ASSERT_EQ(CountOf(db.DB_VORs), 1);
    EXPECT_EQ(Child(db.DB_VORs, 0)->GetAttr("Name"), QStringLiteral("CÔTE"));

    // Without a mark the bytes are Windows-1252.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line.toLatin1() + "\n");
    }
    Import({path});
    ASSERT_EQ(CountOf(db.DB_VORs), 1);
    EXPECT_EQ(Child(db.DB_VORs, 0)->GetAttr("Name"), QStringLiteral("CÔTE"));
}
