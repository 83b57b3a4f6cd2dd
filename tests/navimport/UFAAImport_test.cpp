// The FAA import's frame (tables from zips and loose files, the group checks,
// the date, a cancel) and its coverage area.
#include <QBuffer>
#include <gtest/gtest.h>
#include <map>

#include "NavImportTestSupport.h"
#include "foundation/CorZip.h"
#include "navdb/UNavData.h"
#include "navimport/UFAAImport.h"

using namespace importtest;

namespace {

using TValues = std::map<QString, QString>;

// A table with every column the import reads (in reverse order, so that the
// import has to find them) and one line per row; absent cells stay empty.
QByteArray Table(int ATable, const std::vector<TValues>& ARows, const QString& ADropColumn = QString())
{
    QStringList columns = FAAColumns(ATable);
    std::reverse(columns.begin(), columns.end());
    columns.removeAll(ADropColumn);
    columns.append("EXTRA_COLUMN");
    QString text = columns.join(u',') + "\r\n";
    for (const TValues& row : ARows) {
        QStringList cells;
        for (const QString& column : columns) {
            const auto it = row.find(column);
            cells.append(it == row.end() ? QString() : '"' + it->second + '"');
        }
        text += cells.join(u',') + "\r\n";
    }
    return text.toUtf8();
}

QByteArray Dated(int ATable, const char* ADate = "2025/01/23")
{
    return Table(ATable, {{{"EFF_DATE", ADate}}});
}

QString WriteZip(const QString& AFolder, const QString& AName, const std::vector<std::pair<QString, QByteArray>>& AEntries)
{
    const QString path = QDir(AFolder).filePath(AName);
    IZipPtr zip = NewZip();
    zip->CreateZip(path);
    for (const auto& [entry, data] : AEntries)
        zip->AddBytes(entry, data.constData(), data.size());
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
    void UpdateStep(int AStep, int, const QString&) override { FCanceled = FCanceled || AStep == FStep; }

private:
    int FStep;
    bool FCanceled = false;
};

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
    return {{"EFF_DATE", "2025/01/23"}, {"SITE_NO", ASiteNo},       {"SITE_TYPE_CODE", "A"},
            {"ARPT_STATUS", "O"},       {"COUNTRY_CODE", ACountry}, {"ICAO_ID", AICAO},
            {"ARPT_ID", AArptID},       {"FACILITY_USE_CODE", AUse}, {"LAT_DECIMAL", QString::number(ALat)},
            {"LONG_DECIMAL", QString::number(ALon)}};
}

} // namespace

TEST(FAAImportFrame, ReadsZipsAndLooseTablesOnce)
{
    const QString folder = testsupport::TempFolder();
    const QString apt = WriteZip(folder, "APT_CSV.zip",
                                 {{"APT_CSV/APT_BASE.csv", Dated(ftAptBase)},
                                  {"APT_CSV/APT_ATT.csv", "EFF_DATE\r\n"},
                                  {"APT_CSV\\APT_RWY_END.csv", Dated(ftAptRwyEnd, "2024/12/26")}});
    const QString frq = WriteZip(folder, "FRQ_CSV.zip", {{"FRQ.csv", "EFF_DATE\r\n"}});
    const QString again = WriteFile(folder, "apt_base.csv", Dated(ftAptBase, "1999/01/01"), true);
    const QString noFix = WriteFile(folder, "FIX_BASE.csv", Table(ftFixBase, {}, "FIX_USE_CODE"));
    const QString nav = WriteFile(folder, "NAV_BASE.csv", Dated(ftNavBase));
    const QString extra1 = WriteFile(folder, "ATC_BASE.csv", "EFF_DATE\r\n");
    const QString extra2 = WriteFile(folder, "WXL_BASE.csv", "EFF_DATE\r\n");
    const QString extra3 = WriteFile(folder, "MTR_BASE.csv", "EFF_DATE\r\n");
    const QString broken = WriteFile(folder, "AWY_CSV.zip", "PK\x03\x04 not a zip");

    TNavData db;
    const INodePtr report = NewReport();
    TFAAImport import(db, report, std::make_shared<TNullProgress>());
    import.Import(Files({apt, frq, again, noFix, nav, extra1, extra2, extra3, broken}));
    const QStringList lines = ReportLines(report);
    const QString names = FAATableNameList();
    ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "Error: FRQ_CSV.zip is not imported: it holds none of the FAA's files that Halvex reads (" +
                            names + ")");
    EXPECT_EQ(lines[1], "Info: " + again + ": APT_BASE.csv is read from APT_CSV.zip, APT_CSV/APT_BASE.csv already, "
                                           "not again");
    EXPECT_EQ(lines[2], "Error: " + noFix + " is not imported: its first line does not name the columns FIX_USE_CODE");
    EXPECT_TRUE(lines[3].startsWith("Error: AWY_CSV.zip cannot be read: ")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "Info: 3 of the FAA's files picked are not needed (Halvex reads " + names + ")");
    EXPECT_EQ(lines[5], "Info: The FAA's data of 2025-01-23 (EFF_DATE)");
    EXPECT_TRUE(import.AirportsImported());
    EXPECT_TRUE(import.NavaidsImported());
    EXPECT_FALSE(import.FixesImported());
    EXPECT_TRUE(LogText().contains("Import of the FAA's data: APT_CSV.zip, APT_CSV\\APT_RWY_END.csv: 1 rows read"));
    EXPECT_TRUE(LogText().contains("Import of the FAA's data: " + broken + " cannot be read: "));
}

TEST(FAAImportFrame, TablesThatGoTogether)
{
    const QString airportsError = "Error: The FAA's airports are not imported: APT_BASE.csv and APT_RWY_END.csv go "
                                  "together (the zip file of APT has both)";
    const QString ilsError = "Error: The FAA's ILS are not imported: they need the FAA's airports and runway ends, "
                             "picked with them (the zip file of APT)";
    const QString airwaysError = "Error: The FAA's airways are not imported: their points are in NAV_BASE.csv and "
                                 "FIX_BASE.csv, which go with them (the zip files of NAV and FIX)";
    struct
    {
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
            const QString date = QString("2001/01/%1").arg(table, 2, 10, QChar(u'0'));
            names.append(WriteFile(folder, FAATableNames[table], Dated(table, date.toLatin1().constData())));
        }
        TNavData db;
        const INodePtr report = NewReport();
        TFAAImport import(db, report, std::make_shared<TNullProgress>());
        import.Import(Files(names));
        QStringList expected = c.Errors;
        if (*c.Date)
            expected.append(QString("Info: The FAA's data of %1 (EFF_DATE)").arg(c.Date));
        EXPECT_EQ(ReportLines(report), expected) << names.join(' ').toStdString();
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
    TFAAImport import(db, report, std::make_shared<TCancelAtStep>(2));
    import.Import(Files({nav, fix, awy}));
    EXPECT_TRUE(import.Canceled());
    EXPECT_FALSE(import.Imported());
    EXPECT_EQ(ReportLines(report),
              QStringList({"Error: The import of the FAA's files was canceled: nothing of them was imported."}));
    EXPECT_FALSE(LogText().contains("Import of the FAA's data: " + awy));
    EXPECT_EQ(db.DB_Airports->GetNodeList()->GetCount(), 1);
}

TEST(FAAImportArea, NearestSeedDecides)
{
    struct
    {
        const char* Name;
        std::vector<TAreaSeed> Seeds;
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
    const QString nav = WriteFile(folder, "NAV_BASE.csv", Dated(ftNavBase));
    {
        const INodePtr report = NewReport();
        TFAAImport import(db, report, std::make_shared<TNullProgress>());
        import.Import(Files({nav}));
        EXPECT_TRUE(import.InFAAArea({47.5, -122.3}));
        EXPECT_TRUE(import.InFAAArea({13.5, 144.8}));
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
    EXPECT_EQ(import.SelectedAirportRows(), std::vector<int>({0, 1, 4}));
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
    EXPECT_TRUE(LogText().contains(
        "Import of the FAA's data: the airport 1A5 (4) is left out: an airport before it in the file has its code"));
}

TEST(FAAImportArea, SmallConversions)
{
    EXPECT_EQ(FAADateText(" 2025/01/23 "), "2025-01-23");
    for (const char* code : {"US", "pr", " VI ", "GU", "AS", "MP", "UM"})
        EXPECT_TRUE(IsFAACountry(code)) << code;
    for (const char* code : {"CA", "", "USA", "MX"})
        EXPECT_FALSE(IsFAACountry(code)) << code;
}
