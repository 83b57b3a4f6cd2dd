// Recognition of picked files and the import driver's sorting and reporting.
#include <gtest/gtest.h>

#include "NavImportTestSupport.h"
#include "navdb/UNavData.h"
#include "navimport/UImportNavData.h"

using namespace importtest;

namespace {

QByteArray XPlaneHead(const char* AFirst, const char* ASecond)
{
    return QByteArray(AFirst) + "\r\n" + ASecond + "\r\n\r\n99\r\n";
}

} // namespace

// Runs RecognizeNavDataFile over a table of files. The kind follows from the name, whatever its
// case or folder, and is given even where the content is refused; the version, the layout and the
// problem follow from the content.
TEST(ImportRecognition, KindsVersionsAndProblems)
{
    const QString folder = testsupport::TempFolder();
    struct
    {
        const char* Name;
        // The zip file and WPNAVAID.TXT have no content either, so they are not there when they
        // are recognized, and still no problem is expected of them.
        QByteArray Content; // empty: no file is written
        bool Gzip;
        TNavDataFileKind Kind;
        // Version is the number in the header, Layout the one whose reading rules apply. They
        // differ for apt.dat, where 1000 is read by layout 850, and for a version past the table:
        // 1200 is read as 1100 with Newer set. Layout 0 means that no rules fit, as for 900.
        int Version, Layout;
        bool Newer;
        // An empty text expects no problem. A null pointer expects a read failure, of which the
        // beginning alone is compared, as the rest is the text of the failure itself.
        const char* Problem;
    } cases[] = {
        {"EARTH_NAV.DAT.GZ", XPlaneHead("I", "1100 Version - data cycle 1801, metadata NavXP1100."), true,
         nfkXPlaneNavaids, 1100, 1100, false, ""},
        {"a/nav.dat", XPlaneHead("I", "1200 Version - metadata NavXP1200"), false, nfkXPlaneNavaids, 1200, 1100, true,
         ""},
        {"b/nav.dat", XPlaneHead("I", "900 Version"), false, nfkXPlaneNavaids, 900, 0, false,
         "its version, 900, is not one that Halvex reads (810, 1000, 1100, 1150)"},
        {"c/nav.dat", XPlaneHead("A", "1100 Version"), false, nfkXPlaneNavaids, 1100, 1100, false, ""},
        {"d/nav.dat", XPlaneHead("I", "Version 1100"), false, nfkXPlaneNavaids, 0, 0, false,
         "it does not begin with the header of X-Plane's files (a line I or A, then \"<version> Version ...\")"},
        {"e/fix.dat", XPlaneHead("I", "1100 Version - metadata NavXP1100."), false, nfkXPlaneFixes, 1100, 0, false,
         "its header says that it is X-Plane's data of another kind (metadata NavXP1100)"},
        {"f/fix.dat", XPlaneHead("I", "600 Version - data cycle 2013.10"), false, nfkXPlaneFixes, 600, 600, false,
         ""},
        {"earth_awy.dat", XPlaneHead("I", "1100 Version"), false, nfkXPlaneAirways, 1100, 1100, false, ""},
        {"apt.dat", XPlaneHead("I", "1000 Version - metadata AptXP1000,"), false, nfkXPlaneAirports, 1000, 850, false,
         ""},
        {"missing/nav.dat", {}, false, nfkXPlaneNavaids, 0, 0, false, nullptr},
        {"APT_BASE.csv", "\"EFF_DATE\",\"SITE_NO\"\r\n", false, nfkFAA, 0, 0, false, ""},
        {"NAV_BASE.csv", "NAV_ID,EFF_DATE\r\n", false, nfkFAA, 0, 0, false,
         "its first line does not name the columns of the FAA's CSV files (EFF_DATE first)"},
        {"28_Nov_2024_APT_CSV.zip", {}, false, nfkFAA, 0, 0, false, ""},
        {"countries.csv", "\"id\",\"code\",\"name\",\"continent\"\n", false, nfkOurAirports, 0, 0, false, ""},
        {"airports.csv", "id,name,ident\n", false, nfkOurAirports, 0, 0, false,
         "its first line does not name the columns of OurAirports' airports.csv (id,ident,type,name, ...)"},
        {"WPNAVAID.TXT", {}, false, nfkPMDG, 0, 0, false, ""},
        {"FAACIFP18", "HDR02 something\n", false, nfkCIFP, 0, 0, false,
         "it is not the FAA's CIFP (a file FAACIFP18 that begins with its header, HDR01, or a zip file that holds one)"},
        {"readme.txt", "hello", false, nfkUnknown, 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(c.Name));
        // The subfolders let several files named nav.dat stand side by side, since the name must
        // stay what the recognition looks for. For missing/nav.dat the folder is made and the file
        // is not.
        QDir().mkpath(QFileInfo(path).path());
        if (!c.Content.isEmpty())
            WriteFile(QFileInfo(path).path(), QFileInfo(path).fileName(), c.Content, c.Gzip);
        const TNavDataFile file = RecognizeNavDataFile(path);
        EXPECT_EQ(file.FileName, path);
        EXPECT_EQ(file.Kind, c.Kind) << c.Name;
        EXPECT_EQ(file.Version, c.Version) << c.Name;
        EXPECT_EQ(file.Layout, c.Layout) << c.Name;
        EXPECT_EQ(file.Newer, c.Newer) << c.Name;
        if (c.Problem) {
            EXPECT_EQ(file.Problem, QString::fromUtf8(c.Problem)) << c.Name;
        } else {
            EXPECT_TRUE(file.Problem.startsWith("it cannot be read (")) << c.Name << " " << file.Problem.toStdString();
        }
    }
}

// LookUpVersion turns a header's version into a layout, and ReadXPlaneHeader takes the version and
// the metadata name from the first lines.
TEST(ImportRecognition, VersionTables)
{
    // Starts as true so that the first EXPECT_FALSE proves that the function writes the flag even
    // when it has nothing newer to tell.
    bool newer = true;
    // 1101 is listed itself and shares the layout of 1100, so it is not newer. 1102 lies past the
    // last entry, gets that entry's layout and sets the flag.
    EXPECT_EQ(LookUpVersion(XPlaneFixVersions, 1101, newer), 1100);
    EXPECT_FALSE(newer);
    EXPECT_EQ(LookUpVersion(XPlaneFixVersions, 1102, newer), 1100);
    EXPECT_TRUE(newer);
    EXPECT_EQ(LookUpVersion(XPlaneNavaidVersions, 1050, newer), 0); // between listed ones
    // Below the first entry there is no layout to fall back on, and the flag left true by an
    // earlier call is cleared.
    EXPECT_EQ(LookUpVersion(XPlaneNavaidVersions, 800, newer), 0);
    EXPECT_FALSE(newer);
    EXPECT_EQ(VersionListText(XPlaneFixVersions), "600, 1100, 1101");

    QString metadata;
    EXPECT_EQ(ReadXPlaneHeader({" i ", "640 version x metadata AwyXP700;, more"}, metadata), 640);
    EXPECT_EQ(metadata, "AwyXP700");
    // 0 is the answer for no usable header, so a header that names version 0 cannot be told from a
    // missing one.
    EXPECT_EQ(ReadXPlaneHeader({"I", "0 Version"}, metadata), 0);
    EXPECT_EQ(ReadXPlaneHeader({"I"}, metadata), 0);
    // The word metadata with nothing after it leaves the version valid and the name empty.
    EXPECT_EQ(ReadXPlaneHeader({"I", "600 Version metadata"}, metadata), 600);
    EXPECT_EQ(metadata, "");
}

// A file of unknown kind and one with a recognition problem each get an Error line in the order
// given, and the run as a whole is marked as failed.
TEST(ImportDriver, FilesNotImportedAreReportedAndNothingImportedSetsTheError)
{
    const QString folder = testsupport::TempFolder();
    const QString unknown = WriteFile(folder, "readme.txt", "hello");
    const QString badNav = WriteFile(folder, "nav.dat", XPlaneHead("I", "900 Version"));
    TNavData db;
    const INodePtr report = NewReport();
    // The progress indicator may be null; the driver must not call it unasked.
    ImportNavDataFiles(db, {unknown, badNav}, report, nullptr);
    EXPECT_EQ(ReportLines(report),
              QStringList({"Error: readme.txt is not " + NotImportedText,
                           "Error: nav.dat is not imported: its version, 900, is not one that Halvex reads (810, "
                           "1000, 1100, 1150)"}));
    EXPECT_EQ(report->GetAttr(u"Error"), "-1");
    // The log names the file by its full path, while the report shows the bare file name.
    EXPECT_TRUE(LogText().contains(": Import of X-Plane's data: " + badNav +
                                   " is not imported: its version, 900, is not one that Halvex reads"));
}

TEST(ImportDriver, PmdgAloneCountsAsImported)
{
    TNavData db;
    const INodePtr report = NewReport();
    // A PMDG file that is not there is passed over by the database's own import.
    ImportNavDataFiles(db, {QDir(testsupport::TempFolder()).filePath("wpNavFIX.txt")}, report,
                       std::make_shared<TNullProgress>());
    EXPECT_FALSE(report->HasAttr(u"Error"));
}

// Replaces the two importer hooks with lambdas that record the files handed to them, to see how
// the driver shares out a mixed list.
TEST(ImportDriver, FaaAndCifpGoToTheirImportersAndOnlyTheLastCifp)
{
    const QString folder = testsupport::TempFolder();
    const QString cifp1 = WriteFile(folder, "FAACIFP18", "HDR01FAACIFP18 first\n");
    // Both CIFP files must have the same name to be recognized, so the second needs a folder of
    // its own.
    QDir().mkpath(folder + "/second");
    const QString cifp2 = WriteFile(folder + "/second", "FAACIFP18", "HDR01FAACIFP18 second\n");
    const QString faa = WriteFile(folder, "APT_BASE.csv", "EFF_DATE,SITE_NO\n");
    std::vector<QString> faaSeen, cifpSeen;
    // The hooks are global and outlive this test, so their values are kept here and put back at
    // the end. The checks in between are EXPECTs, which go on after a failure; an ASSERT would
    // return early and leave the hooks changed for later tests.
    const TFileListImporter builtInFAA = FAAImporter, builtInCIFP = CIFPImporter;
    FAAImporter = [&](TNavData&, const std::vector<TNavDataFile>& AFiles, const INodePtr&,
                      const IProgressIndicatorPtr&) {
        for (const auto& f : AFiles)
            faaSeen.push_back(f.FileName);
        // The FAA hook reports that it imported nothing and the CIFP hook that it did: one success
        // is enough to keep the Error attribute off the report.
        return false;
    };
    CIFPImporter = [&](TNavData&, const std::vector<TNavDataFile>& AFiles, const INodePtr&,
                       const IProgressIndicatorPtr&) {
        for (const auto& f : AFiles)
            cifpSeen.push_back(f.FileName);
        return true;
    };
    TNavData db;
    const INodePtr report = NewReport();
    ImportNavDataFiles(db, {cifp1, faa, cifp2}, report, nullptr);
    // An empty hook is how the driver knows that an importer is not built in.
    FAAImporter = nullptr;
    CIFPImporter = nullptr;
    EXPECT_EQ(faaSeen, std::vector<QString>({faa}));
    EXPECT_EQ(cifpSeen, std::vector<QString>({cifp2}));
    EXPECT_FALSE(report->HasAttr(u"Error"));

    // Without the importers built in, their files are reported.
    const INodePtr without = NewReport();
    ImportNavDataFiles(db, {faa}, without, nullptr);
    EXPECT_EQ(ReportLines(without),
              QStringList({"Error: APT_BASE.csv is not imported: this build of Halvex has no importer of the FAA's "
                           "NASR data"}));
    EXPECT_EQ(without->GetAttr(u"Error"), "-1");
    FAAImporter = builtInFAA;
    CIFPImporter = builtInCIFP;
}
