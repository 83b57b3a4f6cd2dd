// The CIFP import into the database: which airports' procedures are read,
// the report, failures that leave the procedures alone, the driver's hook,
// and that every imported approach can be drawn.
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include "NavImportTestSupport.h"
#include "foundation/CorZip.h"
#include "navdb/UNavData.h"
#include "navdb/UProcedurePaths.h"
#include "navimport/UCIFPImport.h"
#include "navimport/UImportNavData.h"

using namespace importtest;

namespace {

QString Fixture(const char* AName)
{
    return testsupport::FixturePath(QStringLiteral("navimport/cifp/") + AName);
}

// The airports are added as stored, so that their case stays.
void AddAirports(TNavData& ADB, const QStringList& AIDs)
{
    for (const QString& id : AIDs)
        ADB.DB_Airports->GetNodeList()->AddNew(QStringLiteral("Airport"), ntElement)->SetAttr(u"ID", id);
}

TNavDataFile CIFPFile(const QString& AFileName)
{
    TNavDataFile file;
    file.FileName = AFileName;
    file.Kind = nfkCIFP;
    return file;
}

// Puts one leg into the list to stand for what the database held before an import. Whether it is
// still there afterwards shows if the import replaced the list or left it alone.
void AddOldProcedure(TNavData& ADB, const char* AAirport)
{
    TProcedureLeg leg;
    leg.Airport = AAirport;
    leg.Ident = "OLD";
    leg.PathTerm = "IF";
    ADB.Procedures().Add(leg);
}

} // namespace

TEST(CIFPImport, ReadsTheDatabasesAirportsAndReports)
{
    // The legs add up by airport: KPAE alone has 4, KPAE and KBFI have 12, so KBFI has 8, and the
    // remaining 6 of the 18 are KSEA's. The lower-case kbfi of the first case has to match the
    // file's KBFI, or that case would come out at 10 legs.
    struct
    {
        QStringList Airports;
        // Compared as whole lines in their order, so the wording for one and for several counts: 1
        // airport is not in the database, 2 airports are not. The line about NOWHR appears in the
        // case that has KSEA and in no other, because the fixes of a left-out airport are not
        // counted.
        QStringList Report;
        int Legs;
    } cases[] = {
        {{"kbfi", "KPAE", "KSEA"},
         {"Info: FAACIFP18: the FAA's procedures (CIFP) of cycle 2412, effective 28 Nov 2024: 5 approaches, "
          "departures and arrivals with 18 legs at 3 airports, in the place of the database's",
          "Info: 1 leg ends at a fix whose place the CIFP does not give (KSEA I16L NOWHR): it is kept without it"},
         18},
        {{"KPAE"},
         {"Info: FAACIFP18: the FAA's procedures (CIFP) of cycle 2412, effective 28 Nov 2024: 1 approaches, "
          "departures and arrivals with 4 legs at 1 airport, in the place of the database's",
          "Info: 2 airports of the CIFP are not in the database: their procedures are left out"},
         4},
        {{"KBFI", "KPAE"},
         {"Info: FAACIFP18: the FAA's procedures (CIFP) of cycle 2412, effective 28 Nov 2024: 3 approaches, "
          "departures and arrivals with 12 legs at 2 airports, in the place of the database's",
          "Info: 1 airport of the CIFP is not in the database: its procedures are left out"},
         12},
        // None of its airports: all procedures go, none come.
        {{"EDDF"},
         {"Info: FAACIFP18: the FAA's procedures (CIFP) of cycle 2412, effective 28 Nov 2024: 0 approaches, "
          "departures and arrivals with 0 legs at 0 airports, in the place of the database's",
          "Info: 3 airports of the CIFP are not in the database: their procedures are left out"},
         0},
    };
    for (const auto& c : cases) {
        TNavData db;
        AddAirports(db, c.Airports);
        // EDDF has no procedures in the fixture. Its old leg has to go in all four cases, also
        // where EDDF is the database's one airport: the list is replaced as a whole, not airport
        // by airport.
        AddOldProcedure(db, "EDDF");
        const INodePtr report = NewReport();
        EXPECT_TRUE(ImportCIFP(db, CIFPFile(Fixture("FAACIFP18")), report, std::make_shared<TNullProgress>()));
        EXPECT_EQ(ReportLines(report), c.Report) << c.Airports.join(',').toStdString();
        EXPECT_EQ(db.Procedures().Count(), c.Legs);
        EXPECT_TRUE(db.Procedures().LegsOf("EDDF").empty());
    }
    EXPECT_TRUE(LogText().contains("Import of the FAA's CIFP: 1 airport of the CIFP is not in the database"));
}

TEST(CIFPImport, FailuresLeaveTheProceduresAlone)
{
    const QString folder = testsupport::TempFolder();
    const QString notCIFP = WriteFile(folder, "FAACIFP18", "HDR01SOMETHINGELSE\r\n");
    const QString zipWithout = folder + "/CIFP_241128.zip";
    {
        IZipPtr zip = NewZip();
        zip->CreateZip(zipWithout);
        zip->AddBytes("README.txt", "x", 1);
        zip->Close();
    }
    // Nothing creates the folder "gone", so the file cannot be opened. The expected text stops at
    // the bracket, because the test does not fix the reason given inside it.
    const QString missing = folder + "/gone/FAACIFP18";
    struct
    {
        QString File;
        QString Error;
    } cases[] = {
        {notCIFP, "Error: FAACIFP18 is not imported: it is not the FAA's CIFP"},
        {zipWithout, "Error: CIFP_241128.zip is not imported: it is not the FAA's CIFP"},
        {missing, "Error: FAACIFP18 is not imported: it cannot be read ("},
    };
    for (const auto& c : cases) {
        TNavData db;
        AddAirports(db, {"KSEA"});
        // The old leg is at the one airport the database has. A count of 1 afterwards means that
        // the list was neither emptied nor added to.
        AddOldProcedure(db, "KSEA");
        const INodePtr report = NewReport();
        EXPECT_FALSE(ImportCIFP(db, CIFPFile(c.File), report, nullptr));
        const QStringList lines = ReportLines(report);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(c.Error)) << lines[0].toStdString();
        EXPECT_EQ(db.Procedures().Count(), 1);
    }
    EXPECT_TRUE(LogText().contains("Import of the FAA's CIFP: " + missing + " cannot be read: "));
}

TEST(CIFPImport, TheDriverImportsTheZipAndEveryApproachDraws)
{
    TNavData db;
    AddAirports(db, {"KBFI", "KPAE", "KSEA"});
    const INodePtr report = NewReport();
    // The test passes a bare file name without a kind, so the driver has to find out by itself
    // that the zip is the CIFP.
    ImportNavDataFiles(db, {Fixture("CIFP_241128.zip")}, report, nullptr);
    EXPECT_FALSE(report->HasAttr(u"Error"));
    // Stops the test if nothing was imported, since the loop below would then pass without
    // checking a single path.
    ASSERT_EQ(db.Procedures().Count(), 18);

    for (const QString& airport : db.Procedures().Airports()) {
        const std::vector<TProcedureLeg> legs = db.Procedures().LegsOf(airport);
        QSet<QString> approaches, drawn;
        for (const TProcedureLeg& leg : legs)
            if (leg.Kind == pkApproach)
                approaches.insert(leg.Ident);
        std::vector<TProcedurePath> paths;
        std::vector<TProcedureFix> fixes;
        BuildProcedurePaths(legs, nullptr, paths, fixes);
        for (const TProcedurePath& path : paths) {
            EXPECT_GE(path.Points.size(), 2u);
            if (path.Kind == pkApproach && path.Segment == psFinal)
                drawn.insert(path.Ident);
        }
        // Compares both ways: an approach without a final segment is missing from drawn, and a
        // final segment under a name that no approach leg has is one too many.
        EXPECT_EQ(drawn, approaches) << airport.toStdString();
    }
}
