// The FAA coverage area: seeds at the FAA's airports and at the database's
// airports of other countries, indexed by 1-degree cell; a position is in the
// area when its nearest seed, searched ring by ring of cells, is the FAA's
// and lies within 2.5 degrees (longitudes scaled by the latitude's cosine).
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/UFormat.h"
#include "navdb/UNavData.h"
#include "navimport/UFAAImport.h"
#include "navimport/UImportReaders.h"

namespace {

constexpr double AreaRadius = 2.5;         // degrees
constexpr double MinLongitudeScale = 0.05; // near the poles
constexpr int MaxRing = 180;

int CellColumn(int AFloorLon)
{
    return ((AFloorLon + 180) % 360 + 360) % 360;
}

int CellKey(int AFloorLat, int AColumn)
{
    return AFloorLat * 360 + AColumn + 32400;
}

} // namespace

void TFAAImport::AddAreaSeed(const TLatLon& APos, bool AUS)
{
    // The cells are whole degrees as int: a position out of range (a damaged
    // database) would not fit one, and is in no area anyway.
    if (!IsValidLatLon(APos.Latitude, APos.Longitude))
        return;
    FSeeds.push_back({APos, AUS});
    const int key = CellKey(static_cast<int>(std::floor(APos.Latitude)),
                            CellColumn(static_cast<int>(std::floor(APos.Longitude))));
    FCells[key].push_back(static_cast<int>(FSeeds.size()) - 1);
}

bool TFAAImport::InFAAArea(const TLatLon& APos) const
{
    if (FSeeds.empty() || !IsValidLatLon(APos.Latitude, APos.Longitude))
        return false;
    const int a = static_cast<int>(std::floor(APos.Latitude));
    const int b = static_cast<int>(std::floor(APos.Longitude));
    const double c = std::max(std::cos(APos.Latitude * 0.017453292519943295), MinLongitudeScale);
    double best = std::numeric_limits<double>::max();
    bool found = false;
    bool bestUS = false;
    auto visit = [&](int ARow, int AColumnOffset) {
        const auto cell = FCells.constFind(CellKey(ARow, CellColumn(b + AColumnOffset)));
        if (cell == FCells.cend())
            return;
        for (int index : cell.value()) {
            const TAreaSeed& seed = FSeeds[static_cast<size_t>(index)];
            const double dLon = AngleDiff(seed.Pos.Longitude, APos.Longitude) * c;
            const double dLat = seed.Pos.Latitude - APos.Latitude;
            const double d = dLon * dLon + dLat * dLat;
            if (d < best) {
                best = d;
                bestUS = seed.US;
                found = true;
            }
        }
    };
    for (int r = 0; r <= MaxRing; ++r) {
        for (int i = -r; i <= r; ++i) {
            const int row = a + i;
            if (row < -90 || row > 89)
                continue;
            if (std::abs(i) == r) {
                for (int k = -r; k <= r; ++k)
                    visit(row, k);
            } else {
                // Inside the ring's top and bottom rows only its two sides.
                visit(row, -r);
                visit(row, r);
            }
        }
        if ((found && best <= (r * c) * (r * c)) || r * c > AreaRadius)
            break;
    }
    return bestUS && best <= AreaRadius * AreaRadius;
}

void TFAAImport::SelectAirports()
{
    const TCSVRows& rows = FTables[ftAptBase].Rows;
    QSet<QString> codes;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const TCSVRow& row = rows[static_cast<size_t>(i)];
        const QString code = FAAAirportCode(row);
        TLatLon pos;
        if (code.isEmpty() || row[faaapt::SiteType].trimmed() != QLatin1String("A") ||
            row[faaapt::Status].trimmed() != QLatin1String("O") || !IsFAACountry(row[faaapt::Country]) ||
            !ReadRowLatLon(row, faaapt::Lat, faaapt::Lon, pos))
            continue;
        const QString siteNo = row[faaapt::SiteNo].trimmed();
        if (codes.contains(code)) {
            LogLimited(
                QStringLiteral("airports left out"),
                FormatInv(u"the airport %s (%s) is left out: an airport before it in the file has its code",
                          {code, siteNo}));
            continue;
        }
        codes.insert(code);
        FAirports.insert(siteNo, i);
        FSelectedRows.push_back(i);
    }
}

void TFAAImport::BuildAreaSeeds()
{
    QSet<QString> codes;
    const TCSVRows& rows = FTables[ftAptBase].Rows;
    for (int index : FSelectedRows) {
        const TCSVRow& row = rows[static_cast<size_t>(index)];
        codes.insert(FAAAirportCode(row));
        TLatLon pos;
        if (ReadRowLatLon(row, faaapt::Lat, faaapt::Lon, pos))
            AddAreaSeed(pos, true);
    }
    const bool aptBaseRead = TablePresent(ftAptBase);
    const INodeCollectionPtr airports = FNavData.DB_Airports->GetNodeList();
    for (int i = 0; i < airports->GetCount(); ++i) {
        const INodePtr airport = airports->GetItem(i);
        TLatLon pos;
        if (!ReadNodeLatLonText(airport, pos) || codes.contains(airport->GetAttr(u"ID")))
            continue;
        if (!IsFAACountry(airport->GetAttr(u"Country")))
            AddAreaSeed(pos, false);
        else if (!aptBaseRead)
            AddAreaSeed(pos, true);
    }
}
