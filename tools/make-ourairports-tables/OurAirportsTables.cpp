/*
 * Builds two CSV tables in memory from queries on an SQLite database and then writes them to a
 * folder. WriteOurAirportsTables opens the database read-only, has the airports built first and
 * the runways second, and touches the output folder only when both are complete. For the runways,
 * the ends are first gathered in a map by runway id, which the main runway query then looks up to
 * fill the two halves of each row. One summary goes through these steps and counts what was
 * written and what was left out. Failures are thrown as EInOutError, and the owning pointers
 * release statements and database on the way out.
 */
#include "OurAirportsTables.h"

#include "foundation/UExceptions.h"
#include "foundation/UInvariantNumbers.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <sqlite3.h>

#include <array>
#include <memory>
#include <unordered_map>

// The names must stay in step with the 19 cells that AirportsTable fills by position. The extern
// declaration in the header gives this constant external linkage; a const at namespace scope would
// otherwise be local to its source file.
const char* const OurAirportsAirportsHeader =
    "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\",\"continent\","
    "\"iso_country\",\"iso_region\",\"municipality\",\"scheduled_service\",\"icao_code\",\"iata_code\","
    "\"gps_code\",\"local_code\",\"home_link\",\"wikipedia_link\",\"keywords\"";
// Eight columns of the runway itself, then six for the low end and the same six for the high end;
// RunwaysTable computes its cell positions from this layout.
const char* const OurAirportsRunwaysHeader =
    "\"id\",\"airport_ref\",\"airport_ident\",\"length_ft\",\"width_ft\",\"surface\",\"lighted\",\"closed\","
    "\"le_ident\",\"le_latitude_deg\",\"le_longitude_deg\",\"le_elevation_ft\",\"le_heading_degT\","
    "\"le_displaced_threshold_ft\",\"he_ident\",\"he_latitude_deg\",\"he_longitude_deg\",\"he_elevation_ft\","
    "\"he_heading_degT\",\"he_displaced_threshold_ft\"";

namespace {

struct TCloseDatabase
{
    // sqlite3_close refuses to close while statements are still open, so each TStatement has to be
    // destroyed before the database. Here they are locals of the table functions and are gone by
    // then.
    void operator()(sqlite3* ADb) const { sqlite3_close(ADb); }
};
struct TFinalize
{
    void operator()(sqlite3_stmt* AStmt) const { sqlite3_finalize(AStmt); }
};
using TDatabase = std::unique_ptr<sqlite3, TCloseDatabase>;
using TStatement = std::unique_ptr<sqlite3_stmt, TFinalize>;

[[noreturn]] void Fail(const QString& AFile, const QString& AWhat)
{
    throw EInOutError(QStringLiteral("%1 cannot be read as OurAirports' data: %2").arg(AFile, AWhat));
}

TStatement Prepare(sqlite3* ADb, const QString& AFile, const char* ASql)
{
    sqlite3_stmt* stmt = nullptr;
    // On an error SQLite sets the statement to null, so throwing before it has an owner leaks
    // nothing. A missing table or column shows up here, before any row is read.
    if (sqlite3_prepare_v2(ADb, ASql, -1, &stmt, nullptr) != SQLITE_OK)
        Fail(AFile, QString::fromUtf8(sqlite3_errmsg(ADb)));
    return TStatement(stmt);
}

// One step of a query: true for a row, false at its end.
bool Step(sqlite3* ADb, const QString& AFile, sqlite3_stmt* AStmt)
{
    const int rc = sqlite3_step(AStmt);
    if (rc == SQLITE_ROW)
        return true;
    // Any other code has to throw: taken for the end of the rows, it would pass off a shortened
    // table as a whole one.
    if (rc != SQLITE_DONE)
        Fail(AFile, QString::fromUtf8(sqlite3_errmsg(ADb)));
    return false;
}

// A text cell: in double quotes, its quotes doubled; empty (and NULL) bare.
QByteArray TextCell(sqlite3_stmt* AStmt, int AColumn)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(AStmt, AColumn));
    if (!text || !*text)
        return {};
    // The inner quotes are doubled before the outer ones are added, or the outer ones would be
    // doubled too: A "B" becomes "A ""B""". The QByteArray also copies the text, whose memory
    // SQLite may reuse at the next step.
    QByteArray cell = QByteArray(text).replace('"', "\"\"");
    cell.prepend('"');
    cell.append('"');
    return cell;
}

// A number cell, bare, as the value was stored: an integer as such, a real in
// the shortest form that reads back the same; NULL, and a text that is not a
// number, empty.
QByteArray NumberCell(sqlite3_stmt* AStmt, int AColumn)
{
    // SQLite stores a type with each value, not just with the column, so the same column can give
    // an integer in one row and a text in the next.
    switch (sqlite3_column_type(AStmt, AColumn)) {
    case SQLITE_INTEGER:
        return QByteArray::number(sqlite3_column_int64(AStmt, AColumn));
    case SQLITE_FLOAT:
        return FloatToStrInv(sqlite3_column_double(AStmt, AColumn)).toLatin1();
    case SQLITE_TEXT: {
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(AStmt, AColumn)));
        double value = 0;
        // The parsed value serves only as the test. The text keeps its own digits, so 12.50 is not
        // shortened to 12.5.
        return TryStrToFloatInv(text, value) ? text.trimmed().toLatin1() : QByteArray();
    }
    default:
        return {};
    }
}

// Cells are joined as they are, so they must already be quoted where needed. An empty cell still
// gets its comma, which keeps the later columns in place.
void AppendRow(QByteArray& AOut, const QByteArray* ACells, std::size_t ACount)
{
    for (std::size_t i = 0; i < ACount; ++i) {
        if (i > 0)
            AOut.append(',');
        AOut.append(ACells[i]);
    }
    AOut.append('\n');
}

void WriteTable(const QString& AFile, const QByteArray& AContent)
{
    QSaveFile file(AFile);
    // The short circuit keeps commit from running after an incomplete write; a QSaveFile that was
    // not committed drops its temporary file when destroyed.
    if (!file.open(QIODevice::WriteOnly) || file.write(AContent) != AContent.size() || !file.commit())
        throw EInOutError(QStringLiteral("%1 cannot be written: %2").arg(AFile, file.errorString()));
}

QByteArray AirportsTable(sqlite3* ADb, const QString& AFile, TOurAirportsTablesSummary& ASummary)
{
    // The cells below refer to these columns by number, so a change in the SELECT list must be
    // followed there. The ORDER BY gives the same row order on each run.
    const TStatement stmt =
        Prepare(ADb, AFile,
                "SELECT id, icao, type, name, latitude, longitude, elevation_ft, country_code, "
                "state, city, iata, faa, local FROM airports ORDER BY id");
    QByteArray out = QByteArray(OurAirportsAirportsHeader) + '\n';
    std::array<QByteArray, 19> cells;
    while (Step(ADb, AFile, stmt.get())) {
        sqlite3_stmt* s = stmt.get();
        // The whole array is assigned anew for each row, so no cell of the previous airport can
        // remain. The empty entries hold the places of columns without a source.
        cells = {NumberCell(s, 0), // id
                 TextCell(s, 1),   // ident
                 TextCell(s, 2),   // type
                 TextCell(s, 3),   // name
                 NumberCell(s, 4), // latitude_deg
                 NumberCell(s, 5), // longitude_deg
                 NumberCell(s, 6), // elevation_ft
                 {},               // continent
                 TextCell(s, 7),   // iso_country
                 TextCell(s, 8),   // iso_region
                 TextCell(s, 9),   // municipality
                 {},               // scheduled_service
                 {},               // icao_code
                 TextCell(s, 10),  // iata_code
                 TextCell(s, 11),  // gps_code
                 TextCell(s, 12),  // local_code
                 {},               // home_link
                 {},               // wikipedia_link
                 {}};              // keywords
        AppendRow(out, cells.data(), cells.size());
        ++ASummary.Airports;
    }
    return out;
}

// The six cells of a runway end, in OurAirports' order: ident, latitude,
// longitude, elevation, true heading, displaced threshold.
using TEndCells = std::array<QByteArray, 6>;
struct TRunwayEnds
{
    std::array<TEndCells, 2> Ends; // low (le), high (he)
    // Kept apart from the cells, since an end whose six values are all NULL still counts as an
    // end.
    std::array<bool, 2> Present{false, false};
};

std::unordered_map<qint64, TRunwayEnds> ReadRunwayEnds(sqlite3* ADb, const QString& AFile,
                                                       TOurAirportsTablesSummary& ASummary)
{
    const TStatement stmt =
        Prepare(ADb, AFile,
                "SELECT id, runway_id, ident, latitude_deg, longitude_deg, elevation_ft, "
                "heading_degT, displaced_threshold_ft FROM runway_ends ORDER BY runway_id, id");
    std::unordered_map<qint64, TRunwayEnds> ends;
    while (Step(ADb, AFile, stmt.get())) {
        sqlite3_stmt* s = stmt.get();
        const qint64 id = sqlite3_column_int64(s, 0);
        const qint64 runway = sqlite3_column_int64(s, 1);
        // Creates the entry, with both places free, at a runway's first end. That end always takes
        // a place, so a runway found in the map has at least one.
        TRunwayEnds& pair = ends[runway];
        // The package numbers a runway's ends after the runway; an end
        // numbered otherwise takes the first free place in the order of ids.
        int slot = id == runway * 10 + 1 ? 0 : id == runway * 10 + 2 ? 1 : !pair.Present[0] ? 0 : 1;
        // For runway 12, id 121 gets place 0 and id 122 place 1. A following 130 matches neither
        // number, is given place 1 because place 0 is taken, and is counted here as left out.
        if (pair.Present[slot]) {
            ++ASummary.EndsBeyondTwo;
            continue;
        }
        pair.Present[slot] = true;
        pair.Ends[slot] = {TextCell(s, 2),   NumberCell(s, 3), NumberCell(s, 4),
                           NumberCell(s, 5), NumberCell(s, 6), NumberCell(s, 7)};
    }
    return ends;
}

QByteArray RunwaysTable(sqlite3* ADb, const QString& AFile, TOurAirportsTablesSummary& ASummary)
{
    const std::unordered_map<qint64, TRunwayEnds> ends = ReadRunwayEnds(ADb, AFile, ASummary);
    // The LEFT JOIN keeps runways whose airport is missing, so that they can be counted below; an
    // inner join would drop them unseen.
    const TStatement stmt = Prepare(ADb, AFile,
                                    "SELECT r.id, r.airport_id, a.icao, r.length_ft, r.width_ft, r.surface, "
                                    "r.lighted FROM runways r LEFT JOIN airports a ON a.id = r.airport_id "
                                    "ORDER BY r.id");
    QByteArray out = QByteArray(OurAirportsRunwaysHeader) + '\n';
    std::array<QByteArray, 20> cells;
    while (Step(ADb, AFile, stmt.get())) {
        sqlite3_stmt* s = stmt.get();
        const auto found = ends.find(sqlite3_column_int64(s, 0));
        // Tested before the airport, so a runway lacking both is counted once, under WithoutEnds.
        if (found == ends.end()) {
            ++ASummary.WithoutEnds;
            continue;
        }
        // The join gives NULL when no airport matches; an airport row whose icao is NULL looks the
        // same here.
        if (sqlite3_column_type(s, 2) == SQLITE_NULL) {
            ++ASummary.WithoutAirport;
            continue;
        }
        const TRunwayEnds& pair = found->second;
        // Sets the first eight cells, the last being the closed flag, and clears the other twelve
        // for the loop below.
        cells = {NumberCell(s, 0), NumberCell(s, 1), TextCell(s, 2),   NumberCell(s, 3),
                 NumberCell(s, 4), TextCell(s, 5),   NumberCell(s, 6), QByteArrayLiteral("0")};
        // The low end fills cells 8 to 13, the high end 14 to 19: the high end's heading, i = 4,
        // lands in 8 + 6 + 4 = 18.
        for (int end = 0; end < 2; ++end)
            for (std::size_t i = 0; i < 6; ++i)
                cells[8 + 6 * end + i] = pair.Present[end] ? pair.Ends[end][i] : QByteArray();
        AppendRow(out, cells.data(), cells.size());
        ++ASummary.Runways;
        // At least one end is present here, so not both means exactly one.
        ASummary.OneEnd += pair.Present[0] && pair.Present[1] ? 0 : 1;
    }
    return out;
}

} // namespace

TOurAirportsTablesSummary WriteOurAirportsTables(const QString& ASQLiteFile, const QString& AFolder)
{
    if (!QFileInfo::exists(ASQLiteFile))
        Fail(ASQLiteFile, QStringLiteral("the file does not exist"));
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(ASQLiteFile.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Takes ownership before the result is checked, because SQLite usually hands out a handle even
    // when opening fails, and that handle must be closed too.
    const TDatabase db(raw);
    // The handle is null only when SQLite could not allocate it; the message then has to come from
    // the code alone.
    if (rc != SQLITE_OK)
        Fail(ASQLiteFile, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));

    TOurAirportsTablesSummary summary;
    const QByteArray airports = AirportsTable(db.get(), ASQLiteFile, summary);
    const QByteArray runways = RunwaysTable(db.get(), ASQLiteFile, summary);
    if (!QDir().mkpath(AFolder))
        throw EInOutError(QStringLiteral("The folder %1 cannot be made.").arg(AFolder));
    // Each file is committed on its own, so when the second write fails the first has already been
    // replaced.
    WriteTable(QDir(AFolder).filePath(QStringLiteral("airports.csv")), airports);
    WriteTable(QDir(AFolder).filePath(QStringLiteral("runways.csv")), runways);
    return summary;
}
