// The FAA import's frame (tables from zips and loose files, the group checks,
// the date, a cancel) and its coverage area.
#include <QBuffer>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

#include "NavImportTestSupport.h"
#include "foundation/CorZip.h"
#include "navdb/UNavData.h"
#include "navimport/UFAAImport.h"
#include "navimport/UImportReaders.h"

using namespace importtest;

namespace {

using TValues = std::map<QString, QString>;

// A table with every column the import reads (in reverse order, so that the
// import has to find them) and one line per row; absent cells stay empty.
QByteArray Table(int ATable, const std::vector<TValues>& ARows, const QString& ADropColumn = QString())
{
    // Works on a copy of the column list. Reversing it and adding a column unknown to the import
    // makes any reading by fixed position fail.
    QStringList columns = FAAColumns(ATable);
    std::reverse(columns.begin(), columns.end());
    columns.removeAll(ADropColumn);
    columns.append("EXTRA_COLUMN");
    QString text = columns.join(u',') + "\r\n";
    for (const TValues& row : ARows) {
        QStringList cells;
        for (const QString& column : columns) {
            const auto it = row.find(column);
            // Values are put in quotes as they are, without doubling quotes inside them, so a test
            // value must not contain one. A column that the row does not name becomes an empty
            // cell, like a blank in the real tables.
            cells.append(it == row.end() ? QString() : '"' + it->second + '"');
        }
        text += cells.join(u',') + "\r\n";
    }
    return text.toUtf8();
}

// One row with nothing but a date: enough for the table to count as read and to give the report
// its date, but without a record that could be stored. The tests of the frame use it to keep the
// storing steps out of the way.
QByteArray Dated(int ATable, const char* ADate = "2025/01/23")
{
    return Table(ATable, {{{"EFF_DATE", ADate}}});
}

QString WriteZip(const QString& AFolder, const QString& AName, const std::vector<std::pair<QString, QByteArray>>& AEntries)
{
    const QString path = QDir(AFolder).filePath(AName);
    IZipPtr zip = NewZip();
    zip->CreateZip(path);
    // The entry names go in as given, so a test can add folders, either kind of slash or a name
    // the import does not know.
    for (const auto& [entry, data] : AEntries)
        zip->AddBytes(entry, data.constData(), data.size());
    zip->Close();
    return path;
}

std::vector<TNavDataFile> Files(const QStringList& ANames)
{
    std::vector<TNavDataFile> files;
    for (const QString& name : ANames) {
        TNavDataFile file;
        file.FileName = name;
        file.Kind = nfkFAA;
        files.push_back(file);
    }
    return files;
}

// Stops at the start of step AStep.
class TCancelAtStep : public TNullProgress
{
public:
    explicit TCancelAtStep(int AStep) : FStep(AStep) {}
    bool GetCanceled() override { return FCanceled; }
    // Once set, the cancel stays set through the later steps, as it would after a user's click.
    // Without the first half of the condition the next step would take it back.
    void UpdateStep(int AStep, int, const QString&) override { FCanceled = FCanceled || AStep == FStep; }

private:
    int FStep;
    bool FCanceled = false;
};

// Positions are stored as text, as elsewhere in the database. The country matters as much as the
// position, because it decides whether the airport marks the inside or the outside of the FAA's
// area.
void AddDatabaseAirport(TNavData& ADB, const char* AID, const char* ACountry, double ALat, double ALon)
{
    const INodePtr airport = ADB.DB_Airports->GetNodeList()->AddNew(QStringLiteral("Airport"), ntElement);
    airport->SetAttr(u"ID", AID);
    airport->SetAttr(u"Country", ACountry);
    airport->SetAttr(u"Lat", QString::number(ALat));
    airport->SetAttr(u"Lon", QString::number(ALon));
}

TValues AptRow(const char* ASiteNo, const char* AICAO, const char* AArptID, double ALat, double ALon,
               const char* AUse = "PU", const char* ACountry = "US")
{
    // The fixed cells make a row that the import accepts by its type and status, so a test changes
    // just what it is about. SITE_NO is what the runway and ILS tables refer to, so their rows
    // must use the same number.
    return {{"EFF_DATE", "2025/01/23"}, {"SITE_NO", ASiteNo},       {"SITE_TYPE_CODE", "A"},
            {"ARPT_STATUS", "O"},       {"COUNTRY_CODE", ACountry}, {"ICAO_ID", AICAO},
            {"ARPT_ID", AArptID},       {"FACILITY_USE_CODE", AUse}, {"LAT_DECIMAL", QString::number(ALat)},
            {"LONG_DECIMAL", QString::number(ALon)}};
}

// The report without the lines of the storing steps.
QStringList FrameLines(const INodePtr& AReport)
{
    QStringList lines;
    // The indented lines and those that begin with "The FAA's" come from the storing steps. The
    // line with the date begins the same way but belongs to the frame, so it is let through. Error
    // lines pass in any case.
    for (const QString& line : ReportLines(AReport))
        if (!line.startsWith("Info:   ") &&
            (!line.startsWith("Info: The FAA's ") || line.startsWith("Info: The FAA's data of ")))
            lines.append(line);
    return lines;
}

} // namespace

TEST(FAAImportFrame, ReadsZipsAndLooseTablesOnce)
{
    const QString folder = testsupport::TempFolder();
    // APT_ATT.csv is a table the import does not read and must not complain about inside a zip.
    // The runway ends are named with a backslash and have an older date, while the report is
    // expected to give the date of APT_BASE.
    const QString apt = WriteZip(folder, "APT_CSV.zip",
                                 {{"APT_CSV/APT_BASE.csv", Dated(ftAptBase)},
                                  {"APT_CSV/APT_ATT.csv", "EFF_DATE\r\n"},
                                  {"APT_CSV\\APT_RWY_END.csv", Dated(ftAptRwyEnd, "2024/12/26")}});
    const QString frq = WriteZip(folder, "FRQ_CSV.zip", {{"FRQ.csv", "EFF_DATE\r\n"}});
    // The same table again as a loose file, in lower case and with a date that would show in the
    // report if it were read over the first one.
    const QString again = WriteFile(folder, "apt_base.csv", Dated(ftAptBase, "1999/01/01"), true);
    const QString noFix = WriteFile(folder, "FIX_BASE.csv", Table(ftFixBase, {}, "FIX_USE_CODE"));
    const QString nav = WriteFile(folder, "NAV_BASE.csv", Dated(ftNavBase));
    const QString extra1 = WriteFile(folder, "ATC_BASE.csv", "EFF_DATE\r\n");
    const QString extra2 = WriteFile(folder, "WXL_BASE.csv", "EFF_DATE\r\n");
    const QString extra3 = WriteFile(folder, "MTR_BASE.csv", "EFF_DATE\r\n");
    // Starts like a zip but has no directory. It comes last in the list, yet its error is expected
    // before the count of files not needed, which is written when all files have been looked at.
    const QString broken = WriteFile(folder, "AWY_CSV.zip", "PK\x03\x04 not a zip");

    TNavData db;
    const INodePtr report = NewReport();
    TFAAImport import(db, report, std::make_shared<TNullProgress>());
    import.Import(Files({apt, frq, again, noFix, nav, extra1, extra2, extra3, broken}));
    const QStringList lines = FrameLines(report);
    const QString names = FAATableNameList();
    ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
    // A zip without any table that is read is an error, since the whole file was picked for
    // nothing. A loose file that is not needed is just counted in one line.
    EXPECT_EQ(lines[0], "Error: FRQ_CSV.zip is not imported: it holds none of the FAA's files that Halvex reads (" +
                            names + ")");
    EXPECT_EQ(lines[1], "Info: " + again + ": APT_BASE.csv is read from APT_CSV.zip, APT_CSV/APT_BASE.csv already, "
                                           "not again");
    EXPECT_EQ(lines[2], "Error: " + noFix + " is not imported: its first line does not name the columns FIX_USE_CODE");
    EXPECT_TRUE(lines[3].startsWith("Error: AWY_CSV.zip cannot be read: ")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "Info: 3 of the FAA's files picked are not needed (Halvex reads " + names + ")");
    EXPECT_EQ(lines[5], "Info: The FAA's data of 2025-01-23 (EFF_DATE)");
    // Both tables that airports need were read from the zip, so the step runs although other files
    // failed. FIX_BASE was refused for its missing column, so the fixes are not imported.
    EXPECT_TRUE(import.AirportsImported());
    EXPECT_TRUE(import.NavaidsImported());
    EXPECT_FALSE(import.FixesImported());
    EXPECT_TRUE(LogText().contains("Import of the FAA's data: APT_CSV.zip, APT_CSV\\APT_RWY_END.csv: 1 rows read"));
    EXPECT_TRUE(LogText().contains("Import of the FAA's data: " + broken + " cannot be read: "));
}

TEST(FAAImportFrame, TablesThatGoTogether)
{
    // The loop below reads each table from a file of its own, so the groups depend on the tables
    // alone and not on the zips they usually come in.
    const QString airportsError = "Error: The FAA's airports are not imported: APT_BASE.csv and APT_RWY_END.csv go "
                                  "together (the zip file of APT has both)";
    const QString ilsError = "Error: The FAA's ILS are not imported: they need the FAA's airports and runway ends, "
                             "picked with them (the zip file of APT)";
    const QString airwaysError = "Error: The FAA's airways are not imported: their points are in NAV_BASE.csv and "
                                 "FIX_BASE.csv, which go with them (the zip files of NAV and FIX)";
    struct
    {
        // The errors come out in the order airports, ILS, airways. Runway ends and markers without
        // APT_BASE give two of them, because the ILS need the airports that have just been
        // refused.
        std::vector<int> Tables;
        QStringList Errors;
        bool Airports, Airways;
        const char* Date; // the first table that was read, in the order of the table list
    } cases[] = {
        {{ftAptBase, ftAptRwyEnd, ftIlsBase, ftNavBase, ftFixBase, ftAwySegAlt}, {}, true, true, "2001-01-00"},
        {{ftAptBase, ftNavBase}, {airportsError}, false, false, "2001-01-00"},
        {{ftAptRwyEnd, ftIlsMkr}, {airportsError, ilsError}, false, false, ""},
        {{ftIlsDme, ftFixBase}, {ilsError}, false, false, "2001-01-06"},
        {{ftAwySegAlt, ftNavBase}, {airwaysError}, false, false, "2001-01-05"},
        {{ftAwySegAlt}, {airwaysError}, false, false, ""},
    };
    for (const auto& c : cases) {
        const QString folder = testsupport::TempFolder();
        QStringList names;
        for (int table : c.Tables) {
            // The day of the date is the table's index, so the expected date tells which table it
            // came from: 2001-01-05 is NAV_BASE and 2001-01-06 FIX_BASE. Day 00 of APT_BASE is no
            // real day, which shows that the date is handled as text.
            const QString date = QString("2001/01/%1").arg(table, 2, 10, QChar(u'0'));
            names.append(WriteFile(folder, FAATableNames[table], Dated(table, date.toLatin1().constData())));
        }
        TNavData db;
        const INodePtr report = NewReport();
        TFAAImport import(db, report, std::make_shared<TNullProgress>());
        import.Import(Files(names));
        QStringList expected = c.Errors;
        // An empty date means that no such line is expected at all. That is so where the check
        // refused the tables that were picked, as with AWY_SEG_ALT alone. APT_BASE still gives its
        // date when its airports are refused, as the second case shows.
        if (*c.Date)
            expected.append(QString("Info: The FAA's data of %1 (EFF_DATE)").arg(c.Date));
        EXPECT_EQ(FrameLines(report), expected) << names.join(' ').toStdString();
        EXPECT_EQ(import.AirportsImported(), c.Airports);
        EXPECT_EQ(import.AirwaysImported(), c.Airways);
    }
}

TEST(FAAImportFrame, ACancelWhileReadingChangesNothing)
{
    const QString folder = testsupport::TempFolder();
    const QString nav = WriteFile(folder, "NAV_BASE.csv", Dated(ftNavBase));
    const QString fix = WriteFile(folder, "FIX_BASE.csv", Dated(ftFixBase));
    const QString awy = WriteFile(folder, "AWY_SEG_ALT.csv", Dated(ftAwySegAlt));
    TNavData db;
    AddDatabaseAirport(db, "KSEA", "US", 47.45, -122.3);
    const INodePtr report = NewReport();
    // The three files are read in steps before anything is stored. The cancel comes while they are
    // read, so the airways file, the last one, must not appear in the log.
    TFAAImport import(db, report, std::make_shared<TCancelAtStep>(2));
    import.Import(Files({nav, fix, awy}));
    EXPECT_TRUE(import.Canceled());
    EXPECT_FALSE(import.Imported());
    // The whole report is this one line, without even the date. Canceled and Imported are both
    // checked, because a caller must be able to tell this end from an import that found nothing.
    EXPECT_EQ(ReportLines(report),
              QStringList({"Error: The import of the FAA's files was canceled: nothing of them was imported."}));
    EXPECT_FALSE(LogText().contains("Import of the FAA's data: " + awy));
    EXPECT_EQ(db.DB_Airports->GetNodeList()->GetCount(), 1);
}

TEST(FAAImportArea, NearestSeedDecides)
{
    // Distances are in degrees, with the longitude scaled by the cosine of the latitude: 3 degrees
    // at 60 north count as 1.5 and are in, while 3 degrees of latitude are out. Between two seeds
    // the nearer one decides: at 49.0 the Canadian airport is 0.5 away and the FAA's 1.0, so it is
    // out; at 48.6 it is 0.9 against 0.6, so it is in.
    struct
    {
        const char* Name;
        // The search must not stop at the first seed it meets. For 40.1, -98.9 the FAA's airport
        // is about 0.81 away and the other about 0.61, although both are well within reach, so the
        // position is out.
        std::vector<TAreaSeed> Seeds;
        // Near the pole the scale does not go below 0.05: 40 degrees of longitude at 89.5 north
        // count as 2.0 and are in, 60 count as 3.0 and are out. By the true cosine, about 0.0087,
        // 60 would count as 0.5 and be in. Across the antimeridian, 179.9 and -179.9 are 0.2
        // degrees apart, not 359.8.
        TLatLon Pos;
        bool In;
    } cases[] = {
        {"no seeds", {}, {40, -100}, false},
        {"at an FAA airport", {{{40, -100}, true}}, {40, -100}, true},
        {"2.4 degrees away", {{{40, -100}, true}}, {42.4, -100}, true},
        {"3 degrees away", {{{40, -100}, true}}, {43, -100}, false},
        {"3 degrees of longitude at 60 N", {{{60, -100}, true}}, {60, -97}, true},
        {"a nearer Canadian airport", {{{48.0, -100}, true}, {{49.5, -100}, false}}, {49.0, -100}, false},
        {"the FAA airport nearer", {{{48.0, -100}, true}, {{49.5, -100}, false}}, {48.6, -100}, true},
        {"a nearer airport in the next ring", {{{40.9, -99.1}, true}, {{40.05, -98.1}, false}}, {40.1, -98.9}, false},
        {"latitude 89.5 scales by 0.05", {{{89.5, 0}, true}}, {89.5, 40}, true},
        {"not by its cosine", {{{89.5, 0}, true}}, {89.5, 60}, false},
        {"across the antimeridian", {{{51.5, -179.9}, true}}, {51.5, 179.9}, true},
        {"and back", {{{51.5, 179.9}, true}}, {51.5, -179.9}, true},
    };
    for (const auto& c : cases) {
        TNavData db;
        const INodePtr report = NewReport();
        TFAAImport import(db, report, std::make_shared<TNullProgress>());
        // The seeds are put in directly and Import is not called, so the test covers the search
        // alone and not the choice of the seeds.
        for (const TAreaSeed& seed : c.Seeds)
            import.AddAreaSeed(seed.Pos, seed.US);
        EXPECT_EQ(import.InFAAArea(c.Pos), c.In) << c.Name;
    }
}

TEST(FAAImportArea, SeedsFromTheFAAsAirportsAndTheDatabases)
{
    const QString folder = testsupport::TempFolder();
    TNavData db;
    AddDatabaseAirport(db, "KSEA", "US", 47.45, -122.3);  // stands for the FAA's only without APT_BASE
    AddDatabaseAirport(db, "CYVR", "CA", 49.19, -123.18); // marks the border
    AddDatabaseAirport(db, "PGUM", "GU", 13.48, 144.8);
    AddDatabaseAirport(db, "K1A5", "CA", 35.0, -83.0);    // the FAA's code: no seed of its own
    // Without APT_BASE the area has to come from the database's own airports, by their countries.
    // This import stores no airports, so the second one below starts from the same four.
    const QString nav = WriteFile(folder, "NAV_BASE.csv", Dated(ftNavBase));
    {
        const INodePtr report = NewReport();
        TFAAImport import(db, report, std::make_shared<TNullProgress>());
        import.Import(Files({nav}));
        EXPECT_TRUE(import.InFAAArea({47.5, -122.3}));
        // Guam counts as the FAA's by its country code GU, far from any airport of the mainland.
        EXPECT_TRUE(import.InFAAArea({13.5, 144.8}));
        // The nearest seed is CYVR, about a tenth of a degree away. KSEA is more than 1.6 degrees
        // away but within reach, so without the Canadian seed this position would be in.
        EXPECT_FALSE(import.InFAAArea({49.1, -123.1}));
        EXPECT_FALSE(import.InFAAArea({35.0, -83.0}));
    }

    const QString apt = WriteZip(folder, "APT_CSV.zip",
                                 {{"APT_BASE.csv",
                                   Table(ftAptBase, {AptRow("1", "", "1A5", 35.0, -83.0),
                                                     AptRow("2", "KPVT", "PVT", 40.0, -100.0, "PR"),  // ICAO wins
                                                     AptRow("3", "", "XYZ", 30.0, -90.0, "PR"),       // private
                                                     AptRow("4", "", "1A5", 20.0, -70.0),             // code again
                                                     AptRow("5", "TJSJ", "SJU", 18.4, -66.0, "PU", "PR"),
                                                     AptRow("6", "CYYY", "YYY", 45.0, -75.0, "PU", "CA")})},
                                  {"APT_RWY_END.csv", Dated(ftAptRwyEnd)}});
    const INodePtr report = NewReport();
    TFAAImport import(db, report, std::make_shared<TNullProgress>());
    import.Import(Files({apt}));
    // Row 2 is private and has no ICAO code, row 3 repeats the code 1A5 of row 0, and row 5 has
    // the country CA. Row 1 is private too but stays because it has an ICAO code. The numbers are
    // rows of the table, counted from 0, not SITE_NO.
    EXPECT_EQ(import.SelectedAirportRows(), std::vector<int>({0, 1, 4}));
    // A row that is not selected gives no seed either, so 20, -70 is out. At 35, -83 the answer
    // differs from the first import: the FAA's own 1A5 now makes the seed that the database's K1A5
    // did not.
    struct
    {
        TLatLon Pos;
        bool In;
    } cases[] = {
        {{35.0, -83.0}, true},      {{40.0, -100.0}, true}, {{30.0, -90.0}, false}, {{20.0, -70.0}, false},
        {{18.4, -66.0}, true},      {{45.0, -75.0}, false}, {{47.5, -122.3}, false}, // the database's US airport
        {{49.1, -123.1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(import.InFAAArea(c.Pos), c.In) << c.Pos.Latitude << " " << c.Pos.Longitude;
    // The number in brackets is the SITE_NO, which tells two airports with the same code apart in
    // the log.
    EXPECT_TRUE(LogText().contains(
        "Import of the FAA's data: the airport 1A5 (4) is left out: an airport before it in the file has its code"));
}

TEST(FAAImportArea, SmallConversions)
{
    EXPECT_EQ(FAADateText(" 2025/01/23 "), "2025-01-23");
    // Blanks around the code and its case do not matter, but the rest must match as a whole: USA
    // is not taken for US, and an empty code is no country of the FAA's.
    for (const char* code : {"US", "pr", " VI ", "GU", "AS", "MP", "UM"})
        EXPECT_TRUE(IsFAACountry(code)) << code;
    for (const char* code : {"CA", "", "USA", "MX"})
        EXPECT_FALSE(IsFAACountry(code)) << code;
}

namespace {

INodePtr AddRecordNode(const INodePtr& AList, const char* AElement, const char* AID, double ALat, double ALon,
                       const char* AType = nullptr)
{
    const INodePtr node = AList->GetNodeList()->AddNew(AElement, ntElement);
    node->SetAttr(u"ID", AID);
    // The default number format writes 49.2, while the import writes six decimals, 49.200000. The
    // tests below use this to tell from the text alone whether a record was there before or was
    // imported.
    node->SetAttr(u"Lat", QString::number(ALat));
    node->SetAttr(u"Lon", QString::number(ALon));
    if (AType)
        node->SetAttr(u"Type", AType);
    return node;
}

// Gives the records in the order of the list, not sorted here, so a comparison with it also checks
// where the import has put the new ones.
QStringList IDsOf(const INodePtr& AList)
{
    QStringList ids;
    const INodeCollectionPtr list = AList->GetNodeList();
    for (int i = 0; i < list->GetCount(); ++i)
        ids.append(list->GetItem(i)->GetAttr(u"ID") + "@" + list->GetItem(i)->GetAttr(u"Lat"));
    return ids;
}

TValues NavRow(const char* AID, const char* AType, double ALat, double ALon, const char* AFreq,
               const char* ACountry = "US", const char* AStatus = "OPERATIONAL IFR")
{
    // Several values are there to be changed on the way in: the colon in the name becomes a
    // hyphen, the channel 007X becomes 7X, the elevation 123.6 is rounded to 124, and of the
    // altitude code VH the class H is kept.
    return {{"EFF_DATE", "2025/01/23"}, {"NAV_ID", AID}, {"NAV_TYPE", AType}, {"COUNTRY_CODE", ACountry},
            {"NAV_STATUS", AStatus}, {"NAME", "A: NAME"}, {"LAT_DECIMAL", QString::number(ALat)},
            {"LONG_DECIMAL", QString::number(ALon)}, {"ALT_CODE", "VH"}, {"FREQ", AFreq}, {"CHAN", "007X"},
            {"ELEV", "123.6"}};
}

TValues FixRow(const char* AID, double ALat, double ALon, const char* AUse = "RP", const char* ACountry = "US")
{
    return {{"EFF_DATE", "2025/01/23"}, {"FIX_ID", AID}, {"COUNTRY_CODE", ACountry},
            {"LAT_DECIMAL", ALat == 0 ? QString() : QString::number(ALat)}, {"LONG_DECIMAL", QString::number(ALon)},
            {"FIX_USE_CODE", AUse}};
}

// The database's airports that seed the area when APT_BASE is not picked.
void AddBorderAirports(TNavData& ADB)
{
    // KSEA and CYVR lie on two sides of a border, so a few tenths of a degree decide in the tests
    // below. KAUS brings Texas into the area, and MUHA keeps Cuba out of it.
    AddDatabaseAirport(ADB, "KSEA", "US", 47.45, -122.3);
    AddDatabaseAirport(ADB, "KAUS", "US", 30.2, -97.7);
    AddDatabaseAirport(ADB, "CYVR", "CA", 49.19, -123.18);
    AddDatabaseAirport(ADB, "MUHA", "CU", 22.99, -82.41);
}

} // namespace

TEST(FAAImportNavaids, ReplacedInsideTheAreaOrNearTheFAAsOwn)
{
    const QString folder = testsupport::TempFolder();
    TNavData db;
    AddBorderAirports(db);
    AddRecordNode(db.DB_VORs, "VOR", "BRD", 49.05, -123.0); // 3 NM from the FAA's BRD, outside the area
    AddRecordNode(db.DB_VORs, "VOR", "BRD", 49.1, -123.0);  // 6 NM: stays
    AddRecordNode(db.DB_VORs, "VOR", "SEA", 47.4, -122.3);  // inside
    // A record without a position cannot be placed inside or outside the area. It goes with the
    // others: the report's 3 replaced VORs are the nearer BRD, SEA and this one.
    db.DB_VORs->GetNodeList()->AddNew("VOR", ntElement)->SetAttr(u"ID", "NOPOS");
    AddRecordNode(db.DB_NDBs, "NDB", "HAV", 23.0, -82.4);   // Cuba: stays
    AddRecordNode(db.DB_NDBs, "NDB", "TXN", 31.0, -97.0);   // Texas: goes though the FAA does not list it
    // Stays, since its nearest airport is CYVR and the file has no navaid of its name nearby.
    AddRecordNode(db.DB_DMEs, "DMEStation", "YVR", 49.2, -123.2);
    AddRecordNode(db.DB_Markers, "Marker", "", 47.5, -122.3, "OM"); // an ILS marker is not this step's
    AddRecordNode(db.DB_Markers, "Marker", "", 47.6, -122.3, "FM");
    AddRecordNode(db.DB_Markers, "Marker", "", 49.2, -123.2, "FM");
    // Each of the ten rows ends in one count of the report: BRD and SEA are VORs, AUS an NDB, ELP
    // a DME, NUW a TACAN, FM1 a fan marker and ATL the VOT. NOF has no frequency and DEC is not in
    // operation, which makes the 2 left out, and YQQ is Canadian. SEA is the VOR with a DME
    // because it is a VORTAC.
    const QString nav = WriteFile(
        folder, "NAV_BASE.csv",
        Table(ftNavBase, {NavRow("BRD", "VOR", 49.0, -123.0, "112.5"), NavRow("SEA", "VORTAC", 47.43, -122.31, "116.8"),
                          NavRow("NUW", "TACAN", 48.35, -122.65, ""), NavRow("NOF", "VOR", 47.0, -122.0, ""),
                          NavRow("ATL", "VOT", 33.6, -84.4, "111"), NavRow("FM1", "FAN MARKER", 47.7, -122.3, ""),
                          NavRow("DEC", "NDB", 30.0, -97.0, "400", "US", "DECOMMISSIONED"),
                          NavRow("YQQ", "NDB", 49.7, -124.9, "300", "CA"), NavRow("AUS", "NDB/DME", 30.1, -97.6, "382"),
                          NavRow("ELP", "DME", 31.8, -106.4, "")}));
    const INodePtr report = NewReport();
    TFAAImport import(db, report, std::make_shared<TNullProgress>());
    import.Import(Files({nav}));
    EXPECT_TRUE(import.Imported());
    EXPECT_EQ(ReportLines(report),
              QStringList({"Info: The FAA's data of 2025-01-23 (EFF_DATE)",
                           "Info: The FAA's navaids: 2 VORs (1 with a DME) and 1 NDBs imported, in the place of the "
                           "database's 3 VORs and 1 NDBs in the United States",
                           "Info:   1 DMEs and 1 TACANs of their own imported, in the place of the database's 0; 1 fan "
                           "markers, in the place of its 1",
                           "Info:   1 VOTs and others left out (the database has no place for them)",
                           "Info:   2 left out: not operational, or without a position or frequency (the log names "
                           "them)",
                           "Info:   1 of other countries left out (the other sources have them)"}));
    // The list stays ordered by ident, and the BRD that was kept comes before the new one of the
    // same name. Two BRDs are right here: the old one is 6 miles away and so another navaid.
    EXPECT_EQ(IDsOf(db.DB_VORs), QStringList({"BRD@49.1", "BRD@49.000000", "SEA@47.430000"}));
    EXPECT_EQ(IDsOf(db.DB_NDBs), QStringList({"AUS@30.100000", "HAV@23"}));
    // NUW is here under its TACAN type, next to the plain DMEs. AUS is not, although its type is
    // NDB/DME: such a row makes an NDB and no DME of its own.
    EXPECT_EQ(IDsOf(db.DB_DMEs), QStringList({"ELP@31.800000", "NUW@48.350000", "YVR@49.2"}));
    // Markers have their own rule: OM is left to the ILS step even inside the area, the Seattle FM
    // is replaced, and the one near Vancouver stays.
    EXPECT_EQ(IDsOf(db.DB_Markers), QStringList({"@47.5", "@49.2", "FM1@47.700000"}));

    const INodePtr sea = db.DB_VORs->GetNodeList()->GetItem(2);
    // The whole attribute text is compared, so the order of the attributes and the two decimals of
    // the frequency count as well. There is no Elev here, though the row gives one, while the
    // TACAN below has it.
    EXPECT_EQ(Attrs(sea), "ID=\"SEA\" Lat=\"47.430000\" Lon=\"-122.310000\" Type=\"VOR\" Class=\"H\" DME=\"D\" "
                          "Name=\"A- NAME\" Freq=\"116.80\"");
    EXPECT_EQ(Attrs(db.DB_DMEs->GetNodeList()->GetItem(1)),
              "ID=\"NUW\" Lat=\"48.350000\" Lon=\"-122.650000\" Type=\"TACAN\" Channel=\"7X\" Elev=\"124\" "
              "Name=\"A- NAME\"");
    EXPECT_TRUE(LogText().contains("Import of the FAA's data: the NDB DEC is left out: DECOMMISSIONED"));
    EXPECT_TRUE(
        LogText().contains("Import of the FAA's data: the VOR NOF is left out: the file gives no position or frequency"));
}

TEST(FAAImportNavaids, Fixes)
{
    const QString folder = testsupport::TempFolder();
    TNavData db;
    AddBorderAirports(db);
    AddRecordNode(db.DB_FIXes, "FIX", "BORDR", 49.05, -123.0); // the FAA's BORDR 3 NM away
    AddRecordNode(db.DB_FIXes, "FIX", "CANAD", 49.2, -123.1);
    AddRecordNode(db.DB_FIXes, "FIX", "SEAFX", 47.5, -122.3);
    // Of the five rows BORDR and alpha are imported. The VFR waypoint, the Canadian fix and the
    // one without a latitude make the three lines of what is left out.
    const QString fixes = WriteFile(folder, "FIX_BASE.csv",
                                    Table(ftFixBase, {FixRow("BORDR", 49.0, -123.0), FixRow("vfrpt", 47.6, -122.3, "VFR"),
                                                      FixRow("YVRFX", 49.3, -123.3, "RP", "CA"),
                                                      FixRow("NOPOS", 0, -122.0), FixRow("alpha", 47.2, -122.2)}));
    const INodePtr report = NewReport();
    TFAAImport import(db, report, std::make_shared<TNullProgress>());
    import.Import(Files({fixes}));
    // The 2 replaced fixes are SEAFX, which lies inside the area, and the old BORDR, which lies
    // outside but 0.05 degrees, 3 miles, from the FAA's fix of the same name. CANAD meets neither
    // condition and stays.
    EXPECT_EQ(ReportLines(report),
              QStringList({"Info: The FAA's data of 2025-01-23 (EFF_DATE)",
                           "Info: The FAA's fixes: 2 imported, in the place of the database's 2 in the United States",
                           "Info:   1 VFR waypoints left out",
                           "Info:   1 of other countries left out (the other sources have them)",
                           "Info:   1 without a position left out (the log names them)"}));
    // The lower-case alpha of the file is stored in capitals and sorted with the others.
    EXPECT_EQ(IDsOf(db.DB_FIXes), QStringList({"ALPHA@47.200000", "BORDR@49.000000", "CANAD@49.2"}));
    EXPECT_TRUE(LogText().contains("Import of the FAA's data: the fix NOPOS is left out: the file gives no position"));
}

namespace {

TValues EndRow(const char* ASite, const char* ARwy, const char* AEnd, double ALat, double ALon,
               const char* AAlignment = "", TValues AExtra = {})
{
    // The end's own elevation of 100.4 is in each row, so a test can tell it from the elevation of
    // a displaced threshold, which has to win where there is one. A latitude of 0 leaves the cell
    // empty.
    TValues row = {{"EFF_DATE", "2025/01/23"}, {"SITE_NO", ASite},     {"RWY_ID", ARwy},
                   {"RWY_END_ID", AEnd},       {"TRUE_ALIGNMENT", AAlignment},
                   {"LAT_DECIMAL", ALat == 0 ? QString() : QString::number(ALat, 'f', 6)},
                   {"LONG_DECIMAL", QString::number(ALon, 'f', 6)}, {"RWY_END_ELEV", "100.4"}};
    // The additional cells are written over the defaults, so a test can also replace one of them.
    for (const auto& [key, value] : AExtra)
        row[key] = value;
    return row;
}

} // namespace

TEST(FAAImportAirports, AirportsAndRunwayEnds)
{
    const QString folder = testsupport::TempFolder();
    TNavData db;
    AddDatabaseAirport(db, "KOLD", "US", 40.0, -100.0); // the FAA does not list it: dropped
    AddDatabaseAirport(db, "1A5", "CA", 35.0, -83.0);   // its code is the FAA's: dropped
    AddDatabaseAirport(db, "CYVR", "CA", 49.19, -123.18);
    // An old runway end for an airport that goes and for one that stays: KOLD's has to disappear
    // together with its airport, CYVR's must be left as it is.
    for (const char* id : {"KOLD", "CYVR"}) {
        const INodePtr end = db.DB_Runways->GetNodeList()->AddNew("Runway", ntElement);
        end->SetAttr(u"ID", id);
        end->SetAttr(u"RwyNo", "09");
    }

    TValues sea = AptRow("1", "KSEA", "SEA", 47.45, -122.31);
    sea["ARPT_NAME"] = "SEATTLE-TACOMA: INTL";
    sea["CITY"] = "SEATTLE";
    sea["STATE_CODE"] = "WA";
    // The ICAO code K1A5 is not used as the ident: the airport is stored as 1A5, which is why the
    // database's 1A5 with the country CA gives way to it.
    TValues franklin = AptRow("2", "K1A5", "1A5", 35.2, -83.4);
    franklin["ARPT_NAME"] = "MACON COUNTY 21ST";
    // The row gives US as the country, but the state PR is a territory with a country code of its
    // own, and the airport is expected as TJSJ/PR.
    TValues sju = AptRow("3", "TJSJ", "SJU", 18.44, -66.0, "PU", "US");
    sju["STATE_CODE"] = "PR";
    const QByteArray base = Table(ftAptBase, {sea, franklin, sju, AptRow("4", "", "PVT", 30.0, -90.0, "PR")});
    // Length and width are a matter of the whole runway, so this table has one row for both ends
    // and is joined by the site and by RWY_ID.
    const QByteArray runways =
        Table(ftAptRwy, {{{"SITE_NO", "1"}, {"RWY_ID", "16L/34R"}, {"RWY_LEN", "11901"}, {"RWY_WIDTH", "150.4"}}});
    // Eight rows give 3 imported ends: 16L, 34R and 25. Four are counted as left out: H1, 18W, 17
    // and 7. The last row belongs to a site that was not selected and is passed over without being
    // counted. TJSJ gets no end at all and makes the report's one airport without any.
    const QByteArray ends = Table(
        ftAptRwyEnd,
        {EndRow("1", "16L/34R", "16L", 47.463, -122.308, "180.0",
                {{"LAT_DISPLACED_THR_DECIMAL", "47.460"}, {"LONG_DISPLACED_THR_DECIMAL", "-122.308"},
                 {"DISPLACED_THR_ELEV", "410"}}),
         EndRow("1", "16L/34R", "34R", 47.431, -122.308), // no alignment: from the other end
         EndRow("1", "H1", "H1", 47.44, -122.30), EndRow("1", "18W/36W", "18W", 47.44, -122.30),
         EndRow("1", "17/35", "17", 0, -122.30),        // no position
         EndRow("2", "7/25", "7", 35.2, -83.4),          // refused: one digit
         EndRow("2", "07/25", "25", 35.21, -83.39, ""),  // alone: no bearing, no heading
         EndRow("9", "01/19", "01", 10.0, 10.0)});       // no selected airport
    const QString apt = WriteZip(folder, "APT_CSV.zip",
                                 {{"APT_BASE.csv", base}, {"APT_RWY.csv", runways}, {"APT_RWY_END.csv", ends}});
    const INodePtr report = NewReport();
    TFAAImport import(db, report, std::make_shared<TNullProgress>());
    import.Import(Files({apt}));
    EXPECT_TRUE(import.Imported());
    EXPECT_EQ(ReportLines(report),
              QStringList({"Info: The FAA's data of 2025-01-23 (EFF_DATE)",
                           "Info: The FAA's airports: 3 imported with 3 runway ends, in the place of the database's 2 "
                           "in the United States and its territories",
                           "Info:   1 of them without a runway end that the database keeps",
                           "Info:   4 runway ends left out: helipads, water lanes and ends without a position (the "
                           "log names them)",
                           "Info:   the magnetic bearings of the runway ends by " + MagneticModelText(),
                           "Info:   1 runway ends without a magnetic bearing: the file gives no alignment (the log "
                           "names them)",
                           "Info:   The FAA's ILS were not picked: the runway ends of the United States have none"}));

    const INodeCollectionPtr airports = db.DB_Airports->GetNodeList();
    QStringList ids;
    for (int i = 0; i < airports->GetCount(); ++i)
        ids.append(airports->GetItem(i)->GetAttr(u"ID") + "/" + airports->GetItem(i)->GetAttr(u"Country"));
    // Sorted by ident, with the Canadian airport in between, so new and old records end up in one
    // order.
    EXPECT_EQ(ids, QStringList({"1A5/US", "CYVR/CA", "KSEA/US", "TJSJ/PR"}));
    const INodePtr ksea = db.FindAirport("KSEA");
    ASSERT_TRUE(ksea);
    // Names are changed from capitals to title case, and the colon becomes a hyphen. The letter
    // after a hyphen is a capital again, while the one after a digit, as in 21st, is not.
    EXPECT_EQ(ksea->GetAttr(u"Name"), "Seattle-Tacoma- Intl");
    EXPECT_EQ(ksea->GetAttr(u"City"), "Seattle");
    EXPECT_EQ(db.FindAirport("1A5")->GetAttr(u"Name"), "Macon County 21st");

    const INodeCollectionPtr runwayList = db.DB_Runways->GetNodeList();
    ASSERT_EQ(runwayList->GetCount(), 4); // CYVR's and the three new
    EXPECT_EQ(runwayList->GetItem(0)->GetAttr(u"ID"), "CYVR");
    // The new ends follow the kept one in the order of the file, so 1A5's comes after KSEA's here.
    // The pairs are joined through the node data, not by their places in the list.
    const INodePtr r16 = runwayList->GetItem(1), r34 = runwayList->GetItem(2), r25 = runwayList->GetItem(3);
    EXPECT_EQ(r16->GetAttr(u"RwyName"), "16L");
    EXPECT_EQ(r16->GetAttr(u"Len"), "11901");
    EXPECT_EQ(r16->GetAttr(u"Width"), "150");
    // With a displaced threshold the elevation and the position are those of the threshold, 410
    // feet and 47.460, not of the end of the pavement at 100.4 and 47.463. The elevation is filled
    // up to five digits.
    EXPECT_EQ(r16->GetAttr(u"Elev"), "00410");
    EXPECT_EQ(r16->GetAttr(u"Lat"), "47.460000");
    // The file gives no length here, so it is worked out from the two positions: 0.003 degrees are
    // 0.18 nautical miles, times 6076.1 feet is 1093.7, rounded to 1094.
    EXPECT_EQ(r16->GetAttr(u"Displaced"), "1094"); // 0.003 degrees of latitude in feet
    EXPECT_EQ(r34->GetAttr(u"Elev"), "00100");
    EXPECT_FALSE(r34->HasAttr(u"Displaced"));
    // 34R's alignment is the azimuth to 16L's end: about 360 true.
    const double variation16 = MagneticVariationAt({47.460, -122.308});
    // The magnetic bearing is the true one less the variation, east being positive. The expected
    // value comes from the same model functions, so the test proves the sign and the place that is
    // used, which is the displaced threshold, but not the model's numbers.
    EXPECT_EQ(r16->GetAttr(u"Bearing"), FormatBearing(180.0 - variation16));
    // No ILS was picked, so the course of the localizer is filled with the bearing of the runway.
    EXPECT_EQ(r34->GetAttr(u"LOC"), r34->GetAttr(u"Bearing"));
    EXPECT_EQ(r34->GetAttr(u"Bearing"), FormatBearing(360.0 - MagneticVariationAt({47.431, -122.308})));
    // Each end points to its opposite end. GetData holds plain pointers that own nothing, so the
    // two nodes must be in the list for as long as these are used.
    EXPECT_EQ(r16->GetData(), r34.get());
    EXPECT_EQ(r34->GetData(), r16.get());
    EXPECT_NEAR(r16->GetAttr(u"TrueHeading").toDouble(), 180.0, 0.01);
    // Compared as an angle, because a heading just below 360 and one just above 0 are both right
    // here.
    EXPECT_NEAR(AngleDiff(r34->GetAttr(u"TrueHeading").toDouble(), 0), 0.0, 0.01);
    EXPECT_EQ(r25->GetAttr(u"ID"), "1A5");
    // Runway end 7 was refused, so 25 has no other end to take an azimuth from. The attributes are
    // left out rather than set to 0, which would read as north.
    EXPECT_FALSE(r25->HasAttr(u"TrueHeading"));
    EXPECT_FALSE(r25->HasAttr(u"Bearing"));
    // The ends are children of their airport as well as entries of the list of all runways.
    EXPECT_EQ(ksea->GetNodeList()->GetCount(), 2);

    const QString log = LogText();
    EXPECT_TRUE(log.contains("the runway end H1 of KSEA (H1) is left out: the database keeps no helipad, water lane or "
                             "other end of its kind"));
    EXPECT_TRUE(log.contains("the runway end 18W of KSEA (18W/36W) is left out: the database keeps no helipad"));
    EXPECT_TRUE(log.contains("the runway end 17 of KSEA (17/35) is left out: the file gives no position"));
    EXPECT_TRUE(log.contains("the runway end 25 of 1A5 has no magnetic bearing"));
}

TEST(FAAImportAirports, TitleCaseNames)
{
    // A letter after an apostrophe stays a capital, one after a digit does not, blanks at the ends
    // go and a colon becomes a hyphen. An empty name stays empty.
    const std::pair<const char*, const char*> cases[] = {{"CHICAGO O'HARE INTL", "Chicago O'Hare Intl"},
                                                         {"21ST STREET", "21st Street"},
                                                         {" ST. LOUIS:LAMBERT ", "St. Louis-Lambert"},
                                                         {"", ""}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TitleCaseName(text), expected) << text;
}

TEST(FAAImportILS, LocalizersGlideSlopesDMEsAndMarkers)
{
    const QString folder = testsupport::TempFolder();
    TNavData db;
    AddDatabaseAirport(db, "CYVR", "CA", 49.19, -123.18);
    // Three old markers for three answers: the first is outside the area, the second inside it and
    // of a type the ILS step replaces, the third inside it but left alone because of its type.
    AddRecordNode(db.DB_Markers, "Marker", "", 49.2, -123.2, "OM");  // Canada: stays
    AddRecordNode(db.DB_Markers, "Marker", "", 41.45, -81.9, "MM");  // Ohio: goes
    AddRecordNode(db.DB_Markers, "Marker", "", 41.40, -81.8, "FM");  // the navaid step's
    auto ils = [](const char* ASite, const char* AEnd, const char* AID, const char* AType, const char* AFreq,
                  const char* AStatus = "OPERATIONAL IFR") {
        // The approach bearing of 163.4 differs from the runway's 180 on purpose, so the LOC
        // attribute shows whether it was taken from the ILS or left as the runway step had set it.
        return TValues{{"SITE_NO", ASite},   {"RWY_END_ID", AEnd},        {"ILS_LOC_ID", AID},
                       {"SYSTEM_TYPE_CODE", AType}, {"COMPONENT_STATUS", AStatus}, {"APCH_BEAR", "163.4"},
                       {"LOC_FREQ", AFreq}, {"EFF_DATE", "2025/01/23"}};
    };
    auto component = [](const char* ASite, const char* AEnd, const char* AStatus, TValues AExtra) {
        TValues row = {{"SITE_NO", ASite}, {"RWY_END_ID", AEnd}, {"COMPONENT_STATUS", AStatus}};
        for (const auto& [key, value] : AExtra)
            row[key] = value;
        return row;
    };
    const QString apt = WriteZip(
        folder, "APT_CSV.zip",
        {{"APT_BASE.csv", Table(ftAptBase, {AptRow("1", "KSEA", "SEA", 47.45, -122.31),
                                            AptRow("2", "KCLE", "CLE", 41.41, -81.85)})},
         {"APT_RWY_END.csv",
          Table(ftAptRwyEnd, {EndRow("1", "16L/34R", "16L", 47.463, -122.308, "180"),
                              EndRow("1", "16L/34R", "34R", 47.431, -122.308, "0"),
                              EndRow("1", "16R/34L", "16R", 47.463, -122.318, "180"),
                              EndRow("2", "06L/24R", "06L", 41.40, -81.86, "60")})}});
    // Of the six localizers ISEA and ICLE are imported. ILOC comes first in the file for the same
    // runway end but gives way to ISEA, which is an ILS. IBEJ is decommissioned, IXYZ has no
    // frequency, and the end H1 of IHEL is not imported. That makes 2 + 1 + 1 + 2.
    const QString ilsZip = WriteZip(
        folder, "ILS_CSV.zip",
        {{"ILS_BASE.csv",
          Table(ftIlsBase, {ils("1", "16L", "ILOC", "LC", "108.9"), ils("1", "16L", "ISEA", "LS", "110.3"),
                            ils("1", "34R", "IBEJ", "LS", "110.3", "DECOMMISSIONED"), ils("1", "16R", "IXYZ", "LD", ""),
                            ils("1", "H1", "IHEL", "LS", "111.1"), ils("2", "06L", "ICLE", "LG", "109.1")})},
         {"ILS_GS.csv",
          Table(ftIlsGS, {component("1", "16L", "OPERATIONAL IFR", {{"ILS_LOC_ID", "ISEA"}, {"G_S_ANGLE", "3"}}),
                          component("2", "06L", "SHUTDOWN", {{"ILS_LOC_ID", "ICLE"}, {"G_S_ANGLE", "3"}})})},
         {"ILS_DME.csv", Table(ftIlsDme, {component("1", "16L", "OPERATIONAL IFR", {}),
                                          component("1", "34R", "OPERATIONAL IFR", {})})},
         {"ILS_MKR.csv",
          Table(ftIlsMkr, {component("1", "16L", "OPERATIONAL IFR",
                                     {{"ILS_COMP_TYPE_CODE", "om"}, {"LAT_DECIMAL", "47.55"}, {"LONG_DECIMAL", "-122.3"}}),
                           component("1", "16L", "OPERATIONAL IFR",
                                     {{"ILS_COMP_TYPE_CODE", "BACK"}, {"LAT_DECIMAL", "47.55"}, {"LONG_DECIMAL", "-122.3"}}),
                           component("2", "06L", "DECOMMISSIONED", {{"ILS_COMP_TYPE_CODE", "MM"}})})}});
    const INodePtr report = NewReport();
    TFAAImport import(db, report, std::make_shared<TNullProgress>());
    import.Import(Files({apt, ilsZip}));
    const QStringList lines = ReportLines(report);
    const QStringList expected = {
        "Info: The FAA's ILS: 2 imported on runway ends, 1 of them with a DME",
        "Info:   1 left out: not operational (the log names them)",
        "Info:   2 left out: no runway end of theirs is imported, or no frequency (the log names them)",
        "Info:   1 localizers left out: their runway end has one (an ILS's before a LOC's, LDA's or SDF's; the log "
        "names them)",
        "Info: The FAA's marker beacons of the ILS: 1 imported, in the place of the database's 1 in the United States",
        "Info:   1 left out: not operational (the log names them)",
        "Info:   1 left out: no runway end of theirs is imported, or no position (the log names them)"};
    // The lines before these are those of the airports and depend on another test. One line more
    // than expected has to be there, or mid below would start too early and compare something
    // else.
    ASSERT_GE(lines.size(), expected.size() + 1);
    EXPECT_EQ(lines.mid(lines.size() - expected.size()), expected);

    const INodePtr ksea = db.FindAirport("KSEA");
    ASSERT_TRUE(ksea);
    // The children are in the order of the file, 16L before 34R.
    const INodePtr r16L = ksea->GetNodeList()->GetItem(0), r34R = ksea->GetNodeList()->GetItem(1);
    EXPECT_EQ(r16L->GetAttr(u"Freq"), "110.30");
    EXPECT_EQ(r16L->GetAttr(u"LOC"), "163");
    // The angle 3 is written with two decimals. ICLE's glide slope is shut down, so below its
    // runway end has a frequency but no GlideSlope attribute.
    EXPECT_EQ(r16L->GetAttr(u"GlideSlope"), "3.00");
    EXPECT_EQ(r16L->GetAttr(u"ILSDme"), "D");
    EXPECT_FALSE(r34R->HasAttr(u"Freq"));
    // The file has a working DME for 34R, but the localizer it belongs to was left out. A DME on
    // its own must not mark the runway end.
    EXPECT_FALSE(r34R->HasAttr(u"ILSDme"));
    const INodePtr r06L = db.FindAirport("KCLE")->GetNodeList()->GetItem(0);
    EXPECT_EQ(r06L->GetAttr(u"Freq"), "109.10");
    EXPECT_FALSE(r06L->HasAttr(u"GlideSlope"));
    EXPECT_EQ(r06L->GetAttr(u"ILSDme"), "");

    const INodeCollectionPtr markers = db.DB_Markers->GetNodeList();
    // The two old markers that stay and the one new one. Of the three rows in the file one has a
    // type that is no marker of the database, and one is decommissioned.
    ASSERT_EQ(markers->GetCount(), 3);
    EXPECT_EQ(markers->GetItem(0)->GetAttr(u"Lat"), "49.2");
    EXPECT_EQ(markers->GetItem(1)->GetAttr(u"Type"), "FM");
    // The marker is tied to its runway by the ident of the airport and the name of the end and
    // takes the end's true heading. The type om of the file is stored in capitals.
    EXPECT_EQ(Attrs(markers->GetItem(2)), "Airport=\"KSEA\" RwyName=\"16L\" Type=\"OM\" Lat=\"47.550000\" "
                                          "Lon=\"-122.300000\" TrueHeading=\"" + r16L->GetAttr(u"TrueHeading") + "\"");
    const QString log = LogText();
    EXPECT_TRUE(log.contains("the localizer ILOC of 1|16L is left out: the runway end has one"));
    EXPECT_TRUE(log.contains("the localizer IBEJ of 1|34R is left out: DECOMMISSIONED"));
    EXPECT_TRUE(log.contains("the localizer IXYZ of 1|16R is left out: the file gives no frequency"));
    EXPECT_TRUE(log.contains("the localizer IHEL of 1|H1 is left out: the import brings no runway end of it"));
    EXPECT_TRUE(log.contains("the BACK of 1 16L is left out: the import brings no runway end of it, or the file gives "
                             "no position"));
}

TEST(FAAImportAirways, RunsStretchesAndTheDatabasesPieces)
{
    const QString folder = testsupport::TempFolder();
    TNavData db;
    AddDatabaseAirport(db, "KSEA", "US", 47.45, -122.3);
    AddDatabaseAirport(db, "KJFK", "US", 40.64, -73.78);
    AddDatabaseAirport(db, "CYVR", "CA", 49.19, -123.18);
    AddDatabaseAirport(db, "CYYZ", "CA", 43.68, -79.63);
    // J1 runs from Canada across the United States into Canada again.
    const INodePtr j1 = db.DB_Airways->GetNodeList()->AddNew("Airway", ntElement);
    j1->SetAttr(u"ID", "J1");
    // P0 and P1 lie near Vancouver, P2 and P3 near Seattle and New York, P4 and P5 near Toronto.
    // Of the five legs between them the three with an end in the United States go, and P0 to P1
    // and P4 to P5 are the 2 that the report counts as kept.
    const double points[][2] = {{49.8, -125.0}, {49.6, -124.0}, {47.5, -122.3}, {40.6, -74.0}, {43.8, -79.7}, {44.5, -79.0}};
    for (int i = 0; i < 6; ++i) {
        const INodePtr point = AddRecordNode(j1, "Waypoint", QString("P%1").arg(i).toLatin1().constData(),
                                             points[i][0], points[i][1]);
        // A point's Dist belongs to the leg that ends there, so the first point has none. When J1
        // is cut, P4 becomes a first point and has to lose its 99.
        if (i > 0)
            point->SetAttr(u"Dist", "99");
    }

    // Two navaids named SEA, the first of them in Texas. Taking the first match would send the
    // airway there and back, so the choice has to go by the distance to the neighbouring points.
    const QString nav = WriteFile(folder, "NAV_BASE.csv",
                                  Table(ftNavBase, {NavRow("SEA", "VOR", 30.0, -97.0, "113"),
                                                    NavRow("SEA", "VORTAC", 47.43, -122.31, "116.8")}));
    std::vector<TValues> fixRows;
    for (const auto& [id, lat, lon] : std::vector<std::tuple<const char*, double, double>>{
             {"AAAAA", 47.3, -122.3}, {"BBBBB", 47.6, -122.3}, {"CCCCC", 47.8, -122.3}, {"C2CCC", 47.9, -122.3},
             {"DDDDD", 48.0, -122.3}, {"EEEEE", 49.3, -123.1}, {"FFFFF", 49.5, -123.3}})
        fixRows.push_back(FixRow(id, lat, lon));
    const QString fix = WriteFile(folder, "FIX_BASE.csv", Table(ftFixBase, fixRows));
    auto seg = [](const char* ASeq, const char* APoint, const char* AType, const char* AGap = "N") {
        return TValues{{"EFF_DATE", "2025/01/23"}, {"AWY_LOCATION", "C"}, {"AWY_ID", "v1"}, {"POINT_SEQ", ASeq},
                       {"FROM_POINT", APoint},    {"FROM_PT_TYPE", AType}, {"AWY_SEG_GAP_FLAG", AGap}};
    };
    // The rows are out of order and have to be sorted by POINT_SEQ. NOWHR cuts the airway after
    // BBBBB, and the gap flag at C2CCC cuts it again before DDDDD. The border crossing at 70 is
    // passed over without a cut, so DDDDD and EEEEE are joined. EEEEE to FFFFF lies wholly on the
    // Canadian side and is dropped.
    const QString awy = WriteFile(
        folder, "AWY_SEG_ALT.csv",
        Table(ftAwySegAlt, {seg("30", "BBBBB", "FIX"), seg("10", "AAAAA", "FIX"), seg("20", "SEA", "VORTAC"),
                            seg("40", "NOWHR", "FIX"), seg("50", "CCCCC", "FIX"), seg("55", "C2CCC", "FIX", "Y"),
                            seg("60", "DDDDD", "FIX"), seg("70", "US/CANADA BORDER", ""), seg("80", "EEEEE", "FIX"),
                            seg("90", "FFFFF", "FIX")}));
    const INodePtr report = NewReport();
    TFAAImport import(db, report, std::make_shared<TNullProgress>());
    import.Import(Files({nav, fix, awy}));
    const QStringList lines = ReportLines(report);
    ASSERT_GE(lines.size(), 2);
    // The three pieces of V1 count as 3 airways with 2 + 1 + 1 = 4 legs. The border crossing is
    // not among the points left out, it has just a line in the log.
    EXPECT_EQ(lines.mid(lines.size() - 2),
              QStringList({"Info: The FAA's airways: 3 airways with 4 legs imported, in the place of the database's 3 "
                           "legs in the United States (2 of its legs elsewhere kept)",
                           "Info:   1 points left out: neither NAV_BASE nor FIX_BASE has them (the log names them)"}));

    QStringList airways;
    const INodeCollectionPtr list = db.DB_Airways->GetNodeList();
    for (int i = 0; i < list->GetCount(); ++i) {
        QStringList items;
        const INodeCollectionPtr children = list->GetItem(i)->GetNodeList();
        for (int k = 0; k < children->GetCount(); ++k)
            items.append(children->GetItem(k)->GetAttr(u"ID") + "(" + children->GetItem(k)->GetAttr(u"Dist") + ")");
        airways.append(list->GetItem(i)->GetAttr(u"ID") + ": " + items.join(' '));
    }
    // The distances are whole nautical miles worked out from the positions: SEA to BBBBB is 0.17
    // degrees of latitude, 10.2 miles, written as 10. DDDDD to EEEEE is 78 miles north and about
    // 32 west, together 84. The kept pieces of J1 have their old 99, not a new distance.
    EXPECT_EQ(airways, QStringList({"J1: P0() P1(99)", "J1: P4() P5(99)", "V1: AAAAA() SEA(8) BBBBB(10)",
                                    "V1: CCCCC() C2CCC(6)", "V1: DDDDD() EEEEE(84)"}));
    // SEA resolves to the VORTAC near the airway, not to the first SEA of the file.
    EXPECT_EQ(list->GetItem(2)->GetNodeList()->GetItem(1)->GetAttr(u"Lat"), "47.430000");
    const QString log = LogText();
    EXPECT_TRUE(log.contains("the point NOWHR (FIX) of the airway v1 is left out: neither NAV_BASE nor FIX_BASE has "
                             "it; the airway is cut there"));
    EXPECT_TRUE(log.contains("Import of the FAA's data: 1 border crossings of the airways left out"));
}

TEST(FAAImportAirports, FeetBeyondAHundredThousandAreNotGiven)
{
    // The bounds themselves are still accepted, and 99999.6 is rounded up to 100000. Beyond them
    // the value counts as not given: length and width stay empty, the elevation falls back to the
    // end's own 100.4, written 00100, and the displacement to the 1094 feet between the two
    // positions.
    struct
    {
        const char* Name;
        const char* Length;
        const char* Width;
        const char* Elevation;
        // When the file gives a length it is used as it is: the first case expects 500, although
        // the positions are 1094 feet apart.
        const char* Displaced;
        const char* Attrs; // of 16L: Len, Width, Elev, Displaced
    } cases[] = {
        {"ordinary", "11901", "150.4", "410", "500", "11901 150 00410 500"},
        {"at the bounds", "100000", "99999.6", "-100000", "100000", "100000 100000 -100000 100000"},
        {"1e20", "1e20", "1e20", "1e20", "1e20", "- - 00100 1094"},
        {"-1e20", "-1e20", "-1e20", "-1e20", "-1e20", "- - 00100 1094"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = testsupport::TempFolder();
        TNavData db;
        const QByteArray base = Table(ftAptBase, {AptRow("1", "KSEA", "SEA", 47.45, -122.31)});
        const QByteArray runways =
            Table(ftAptRwy, {{{"SITE_NO", "1"}, {"RWY_ID", "16L/34R"}, {"RWY_LEN", c.Length}, {"RWY_WIDTH", c.Width}}});
        const QByteArray ends =
            Table(ftAptRwyEnd, {EndRow("1", "16L/34R", "16L", 47.463, -122.308, "180.0",
                                       {{"LAT_DISPLACED_THR_DECIMAL", "47.460"},
                                        {"LONG_DISPLACED_THR_DECIMAL", "-122.308"},
                                        {"DISPLACED_THR_ELEV", c.Elevation},
                                        {"DISPLACED_THR_LEN", c.Displaced}})});
        const QString apt = WriteZip(folder, "APT_CSV.zip",
                                     {{"APT_BASE.csv", base}, {"APT_RWY.csv", runways}, {"APT_RWY_END.csv", ends}});
        TFAAImport import(db, NewReport(), std::make_shared<TNullProgress>());
        import.Import(Files({apt}));
        // The database starts empty and the file has one runway end, so the first entry is the
        // imported one.
        const INodePtr end = db.DB_Runways->GetNodeList()->GetItem(0);
        ASSERT_TRUE(end);
        QStringList attrs;
        for (const char16_t* name : {u"Len", u"Width", u"Elev", u"Displaced"})
            attrs.append(end->GetAttr(name).isEmpty() ? QStringLiteral("-") : end->GetAttr(name));
        EXPECT_EQ(attrs.join(u' '), c.Attrs);
    }
}

TEST(FAAImportArea, PositionsFarOutOfRangeInTheDatabaseEnd)
{
    // A hand-edited or damaged database: the loader checks no range.
    TNavData db;
    // At this size 1e300 - 360 is still 1e300 in a double, so a loop that brings a longitude into
    // range in steps of 360 would not finish. Nor does such a number, or the -3e9 below, fit into
    // a 32-bit integer. The test has to come to its end as well as to the right records.
    AddRecordNode(db.DB_VORs, "VOR", "FAR", 47.4, 1e300);
    AddRecordNode(db.DB_NDBs, "NDB", "NORTH", 1e300, -122.3);
    AddRecordNode(db.DB_FIXes, "FIX", "WEST", 47.4, -3e9);
    // An airport with such a position would also be a seed of the area, so the search is tried
    // with a bad seed as well as with bad records.
    AddDatabaseAirport(db, "ZZZZ", "CA", 47.0, 1e20);
    QStringList files;
    for (const char* subject : {"APT", "AWY", "FIX", "ILS", "NAV"})
        files.append(testsupport::FixturePath(QString("navimport/faa/23_Jan_2025_%1_CSV.zip").arg(subject)));
    const INodePtr report = NewReport();
    TFAAImport import(db, report, std::make_shared<TNullProgress>());
    import.Import(Files(files));
    EXPECT_TRUE(import.Imported()) << ReportLines(report).join('\n').toStdString();
    // Out of range is outside the FAA's area: the records stay.
    EXPECT_TRUE(IDsOf(db.DB_VORs).contains("FAR@47.4"));
    // The text is the one QString::number wrote at the start, so the record was not only kept but
    // left unchanged.
    EXPECT_TRUE(IDsOf(db.DB_NDBs).contains("NORTH@1e+300"));
}
