// The FAA's airways from AWY_SEG_ALT, their points placed through NAV_BASE
// and FIX_BASE: the stretches that touch the coverage area take the place of
// the database's legs there; the database's legs wholly outside stay, as
// pieces, so that an airway crossing the border goes on in the other sources.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "navdb/UNavData.h"
#include "navimport/UFAAImport.h"
#include "navimport/UImportReaders.h"

namespace {

namespace awy {
// Cells of AWY_SEG_ALT rows, in the order of that table's FAAColumns list.
enum
{
    EffDate,
    Location,
    ID,
    PointSeq,
    FromPoint,
    FromPointType,
    GapFlag
};
}

// A point whose position was found. A TRun is a row of such points with no gap or unresolved point
// between them, so neighbours in it form a leg.
struct TFAAPoint
{
    QString Ident;
    TLatLon Pos;
};
using TRun = std::vector<TFAAPoint>;

using TPositions = QHash<QString, std::vector<TLatLon>>;

// Several entries can share an ID, as an airway may be stored in pieces. Order, the place at which
// the entry was added, settles such ties when sorting.
struct TAirwayEntry
{
    int Order = 0;
    INodePtr Node;
};

QString Cell(const TCSVRow& ARow, int ACell)
{
    return ARow[static_cast<size_t>(ACell)].trimmed();
}

// An ident can occur more than once, so all its positions are kept in file order. Rows without a
// readable position are skipped, and keys are upper case to match the airway points.
TPositions CollectPositions(const TCSVRows& ARows, int AIDCell, int ALatCell, int ALonCell)
{
    TPositions positions;
    for (const TCSVRow& row : ARows) {
        TLatLon pos;
        if (ReadRowLatLon(row, ALatCell, ALonCell, pos))
            positions[Cell(row, AIDCell).toUpper()].push_back(pos);
    }
    return positions;
}

// The point's type decides which table is searched first; the other is the fallback. Among several
// positions the one nearest to the previous point wins: with candidates 40 and 900 nautical miles
// away, the first is taken. Without a previous point the first position in the file is used.
bool ResolveAirwayPoint(const TPositions& ANavaids, const TPositions& AFixes, const QString& AIdent,
                        const QString& AType, const TLatLon* APrevious, TLatLon& APos)
{
    static const QStringList navaidTypes = {"VORTAC", "VOR/DME", "VOR", "NDB", "NDB/DME", "DME", "TACAN"};
    const bool navaidFirst = navaidTypes.contains(AType, Qt::CaseInsensitive);
    const TPositions& first = navaidFirst ? ANavaids : AFixes;
    const TPositions& second = navaidFirst ? AFixes : ANavaids;
    auto positionsIn = [&](const TPositions& ATable) -> const std::vector<TLatLon>* {
        const auto it = ATable.constFind(AIdent);
        return it == ATable.cend() || it->empty() ? nullptr : &it.value();
    };
    const std::vector<TLatLon>* positions = positionsIn(first);
    if (!positions)
        positions = positionsIn(second);
    if (!positions)
        return false;
    APos = positions->front();
    if (APrevious) {
        double best = std::numeric_limits<double>::max();
        for (const TLatLon& pos : *positions) {
            const double d = LatLonDistance(*APrevious, pos, EarthRadiusNM);
            if (d < best) {
                best = d;
                APos = pos;
            }
        }
    }
    return true;
}

// The leg's length in whole nautical miles: 12.6 gives 13.
QString DistText(const TLatLon& A, const TLatLon& B)
{
    return FormatInv(u"%.0f", {LatLonDistance(A, B, EarthRadiusNM)});
}

} // namespace

// The FAA's stretches and the kept pieces of the database's airways are collected in one list,
// which replaces the database's at the end. InFAAArea decides on both sides, so the area's seeds
// must be in place before this runs.
void TFAAImport::StoreAirways()
{
    // The numbers are the cells of ident, latitude and longitude in NAV_BASE, and below in
    // FIX_BASE; they must follow the column lists of FAAColumns.
    const TPositions navaids = CollectPositions(FTables[ftNavBase].Rows, 1, 7, 8);
    const TPositions fixes = CollectPositions(FTables[ftFixBase].Rows, 1, 4, 5);
    const TCSVRows& rows = FTables[ftAwySegAlt].Rows;

    QHash<QString, int> groupOf;
    std::vector<std::vector<int>> groups;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const TCSVRow& row = rows[static_cast<size_t>(i)];
        // The location is part of the key, so airways that share an ID in different locations are
        // not merged into one.
        const QString key = Cell(row, awy::Location) + u'|' + Cell(row, awy::ID).toUpper();
        auto it = groupOf.constFind(key);
        if (it == groupOf.cend()) {
            it = groupOf.insert(key, static_cast<int>(groups.size()));
            groups.emplace_back();
        }
        groups[static_cast<size_t>(it.value())].push_back(i);
    }

    std::vector<TAirwayEntry> entries;
    auto addEntry = [&](const INodePtr& ANode) {
        entries.push_back({static_cast<int>(entries.size()), ANode});
    };
    // Stores the points AFirst to ALast, both included, as an airway. Each point's Dist is the leg
    // from the one before, so the first has none.
    auto storeStretch = [&](const QString& AName, const TRun& ARun, size_t AFirst, size_t ALast) {
        const INodePtr airway = NewNode(QStringLiteral("Airway"), ntElement);
        airway->SetAttr(u"ID", AName);
        for (size_t i = AFirst; i <= ALast; ++i) {
            const INodePtr point = airway->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement);
            point->SetAttr(u"ID", ARun[i].Ident);
            point->SetAttr(u"Lat", FloatToStrFixedInv(ARun[i].Pos.Latitude, 6));
            point->SetAttr(u"Lon", FloatToStrFixedInv(ARun[i].Pos.Longitude, 6));
            if (i > AFirst)
                point->SetAttr(u"Dist", DistText(ARun[i - 1].Pos, ARun[i].Pos));
        }
        addEntry(airway);
    };

    int leftOutPoints = 0, borderCrossings = 0;
    for (std::vector<int>& group : groups) {
        // A sequence number that does not parse counts as 0 and sorts to the front of its airway.
        auto seq = [&](int AIndex) {
            bool ok = false;
            const int value = Cell(rows[static_cast<size_t>(AIndex)], awy::PointSeq).toInt(&ok);
            return ok ? value : 0;
        };
        // Equal sequence numbers fall back to the row index, as std::sort does not keep the order
        // of equal elements.
        std::sort(group.begin(), group.end(), [&](int A, int B) {
            const int sa = seq(A), sb = seq(B);
            return sa != sb ? sa < sb : A < B;
        });
        // Starts with one empty run, so that runs.back() is valid from the first row on.
        std::vector<TRun> runs(1);
        for (int index : group) {
            const TCSVRow& row = rows[static_cast<size_t>(index)];
            const QString ident = Cell(row, awy::FromPoint).toUpper();
            const QString type = Cell(row, awy::FromPointType).toUpper();
            // A border crossing has no position but does not cut the run: the points before and
            // after it become neighbours, joined by one leg.
            if (type.isEmpty() && ident.contains(QLatin1String("BORDER"), Qt::CaseInsensitive)) {
                ++borderCrossings;
            } else {
                TRun& run = runs.back();
                TLatLon pos;
                // The previous point is taken from the current run alone. After a cut the next
                // point has no neighbour to be measured against.
                if (ResolveAirwayPoint(navaids, fixes, ident, type, run.empty() ? nullptr : &run.back().Pos,
                                       pos)) {
                    run.push_back({ident, pos});
                } else {
                    ++leftOutPoints;
                    LogLimited(
                        QStringLiteral("airway points left out"),
                        FormatInv(u"the point %s (%s) of the airway %s is left out: neither NAV_BASE nor "
                                  u"FIX_BASE has it; the airway is cut there",
                                  {ident, type, Cell(row, awy::ID)}));
                    // A new run is opened only if the current one has points, so several
                    // unresolved points in a row leave no chain of empty runs.
                    if (!runs.back().empty())
                        runs.emplace_back();
                }
            }
            // The flag is checked after the row's point was added, so that point ends its run and
            // the next one begins another.
            if (Cell(row, awy::GapFlag).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 &&
                !runs.back().empty())
                runs.emplace_back();
        }
        const QString name = Cell(rows[static_cast<size_t>(group.front())], awy::ID).toUpper();
        for (const TRun& run : runs) {
            std::vector<bool> inside(run.size());
            for (size_t i = 0; i < run.size(); ++i)
                inside[i] = InFAAArea(run[i].Pos);
            size_t i = 0;
            while (i + 1 < run.size()) {
                // A leg is the FAA's when at least one of its ends is inside the area. For five
                // points of which only the third is inside, the first leg is skipped and points
                // two to four are stored as one stretch, with one outside point on each side.
                if (!inside[i] && !inside[i + 1]) {
                    ++i;
                    continue;
                }
                size_t last = i;
                while (last + 1 < run.size() && (inside[last] || inside[last + 1]))
                    ++last;
                storeStretch(name, run, i, last);
                // Goes on from the last stored point, not the one after, since a leg may begin
                // there. last is at least i + 1 here, so the loop advances.
                i = last;
            }
        }
    }
    const int faaAirways = static_cast<int>(entries.size());
    // A stretch has one leg fewer than points. Counted now, while the entries are still the FAA's
    // alone.
    int faaLegs = 0;
    for (const TAirwayEntry& entry : entries)
        faaLegs += entry.Node->GetNodeList()->GetCount() - 1;

    const INodeCollectionPtr airways = FNavData.DB_Airways->GetNodeList();
    const int airwayCount = airways->GetCount();
    int replacedLegs = 0, keptLegs = 0;
    for (int a = 0; a < airwayCount; ++a) {
        const INodePtr airway = airways->GetItem(a);
        const INodeCollectionPtr children = airway->GetNodeList();
        const int count = children->GetCount();
        std::vector<bool> inside(static_cast<size_t>(std::max(count, 0)));
        for (int k = 0; k < count; ++k) {
            TLatLon pos;
            // A point without a readable position counts as outside, so its legs are kept unless
            // the neighbour is inside.
            inside[static_cast<size_t>(k)] = ReadNodeLatLonText(children->GetItem(k), pos) && InFAAArea(pos);
        }
        INodePtr piece;
        // The mirror of the test above: legs touching the area go, the others are kept. With only
        // the third of five points inside, legs two and three are replaced, and legs one and four
        // remain as two separate pieces.
        for (int k = 0; k + 1 < count; ++k) {
            if (inside[static_cast<size_t>(k)] || inside[static_cast<size_t>(k) + 1]) {
                ++replacedLegs;
                if (piece)
                    addEntry(piece);
                piece = nullptr;
                continue;
            }
            if (!piece) {
                piece = NewNode(QStringLiteral("Airway"), ntElement);
                piece->SetAttr(u"ID", airway->GetAttr(u"ID"));
                const INodePtr first = children->GetItem(k);
                // The first point of a piece has no leg leading to it, so its old distance is
                // cleared. The node is reused, not copied; it belongs to one piece at most,
                // because a piece ends only where the next leg is replaced.
                first->SetAttr(u"Dist", QString());
                piece->GetNodeList()->Add(first);
            }
            piece->GetNodeList()->Add(children->GetItem(k + 1));
            ++keptLegs;
        }
        if (piece)
            addEntry(piece);
        if (a % 1000 == 0)
            FProgress->UpdateProgress(a * 100.0 / airwayCount,
                                      QStringLiteral("Finding the airways of the United States"));
    }

    // Among entries with the same ID the FAA's stretches come before the database's pieces, since
    // they were added first.
    std::sort(entries.begin(), entries.end(), [](const TAirwayEntry& A, const TAirwayEntry& B) {
        const int byID = QString::compare(A.Node->GetAttr(u"ID"), B.Node->GetAttr(u"ID"), Qt::CaseSensitive);
        return byID != 0 ? byID < 0 : A.Order < B.Order;
    });
    // Emptied only now: the pieces hold the points they took from the old airways, and the entries
    // hold the pieces.
    airways->Clear();
    for (const TAirwayEntry& entry : entries)
        airways->Add(entry.Node);

    AddInfo(FormatInv(
        u"The FAA's airways: %d airways with %d legs imported, in the place of the database's %d legs in "
        u"the United States (%d of its legs elsewhere kept)",
        {faaAirways, faaLegs, replacedLegs, keptLegs}));
    if (leftOutPoints > 0)
        AddInfo(
            FormatInv(u"  %d points left out: neither NAV_BASE nor FIX_BASE has them (the log names them)",
                      {leftOutPoints}));
    if (borderCrossings > 0)
        Log(FormatInv(u"%s%d border crossings of the airways left out (they have no position)",
                      {FLogPrefix, borderCrossings}));
    FImported = true;
}
