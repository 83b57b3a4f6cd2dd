// The FAA's ILS on the runway ends that the airport step brought, and its
// ILS marker beacons in the place of the database's inside the coverage area.
#include <QSet>

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "navdb/UNavData.h"
#include "navimport/UFAAImport.h"
#include "navimport/UImportReaders.h"

namespace {

namespace ils {
enum
{
    EffDate,
    SiteNo,
    EndID,
    LocID,
    SystemType,
    Status,
    ApproachBearing,
    Freq
};
}

namespace gs {
enum
{
    EffDate,
    SiteNo,
    EndID,
    LocID,
    Status,
    Angle
};
}

namespace mkr {
enum
{
    EffDate,
    SiteNo,
    EndID,
    Type,
    Status,
    Lat,
    Lon
};
}

namespace dme {
enum
{
    EffDate,
    SiteNo,
    EndID,
    Status
};
}

QString Cell(const TCSVRow& ARow, int ACell)
{
    return ARow[static_cast<size_t>(ACell)].trimmed();
}

bool Operational(const TCSVRow& ARow, int AStatusCell)
{
    return Cell(ARow, AStatusCell).startsWith(QLatin1String("OPERATIONAL"), Qt::CaseInsensitive);
}

bool IsFullILS(const TCSVRow& ARow)
{
    static const QStringList types = {"LS", "LD", "LG"};
    return types.contains(Cell(ARow, ils::SystemType), Qt::CaseInsensitive);
}

} // namespace

INodePtr TFAAImport::RegisteredEnd(const TCSVRow& ARow, int ASiteCell, int AEndCell, QString* ARwyName) const
{
    QString number, side;
    if (!ParseRunwayDesignator(Cell(ARow, AEndCell).toUpper(), number, side))
        return nullptr;
    if (ARwyName)
        *ARwyName = number + side;
    return FEndRegistry.value(Cell(ARow, ASiteCell) + u'|' + number + side);
}

void TFAAImport::StoreILS()
{
    QHash<QString, double> glideSlopes;
    if (TablePresent(ftIlsGS))
        for (const TCSVRow& row : FTables[ftIlsGS].Rows) {
            double angle = 0;
            if (Operational(row, gs::Status) && TryParseNumber(Cell(row, gs::Angle), angle))
                glideSlopes.insert(Cell(row, gs::SiteNo) + u'|' + Cell(row, gs::EndID).toUpper() + u'|' +
                                       Cell(row, gs::LocID).toUpper(),
                                   angle);
        }

    const QString logKey = QStringLiteral("ILS left out");
    QSet<INode*> withILS;
    int imported = 0, notOperational = 0, noEnd = 0, second = 0;
    for (const bool fullPass : {true, false})
        for (const TCSVRow& row : FTables[ftIlsBase].Rows) {
            if (IsFullILS(row) != fullPass)
                continue;
            const QString name = Cell(row, ils::SiteNo) + u'|' + Cell(row, ils::EndID).toUpper();
            const QString locID = Cell(row, ils::LocID);
            auto leftOut = [&](int& ACount, const QString& AReason) {
                ++ACount;
                LogLimited(logKey,
                           FormatInv(u"the localizer %s of %s is left out: %s", {locID, name, AReason}));
            };
            if (!Operational(row, ils::Status)) {
                leftOut(notOperational, Cell(row, ils::Status));
                continue;
            }
            const INodePtr end = RegisteredEnd(row, ils::SiteNo, ils::EndID);
            double freq = 0;
            if (!end)
                leftOut(noEnd, QStringLiteral("the import brings no runway end of it"));
            else if (withILS.contains(end.get()))
                leftOut(second, QStringLiteral("the runway end has one"));
            else if (!TryParseNumber(Cell(row, ils::Freq), freq))
                leftOut(noEnd, QStringLiteral("the file gives no frequency"));
            else {
                withILS.insert(end.get());
                end->SetAttr(u"Freq", FloatToStrFixedInv(freq, 2));
                end->SetAttr(u"ILSDme", QString());
                double bearing = 0;
                if (TryParseNumber(Cell(row, ils::ApproachBearing), bearing))
                    end->SetAttr(u"LOC", FormatBearing(bearing));
                const auto angle = glideSlopes.constFind(name + u'|' + locID.toUpper());
                if (angle != glideSlopes.cend())
                    end->SetAttr(u"GlideSlope", FloatToStrFixedInv(angle.value(), 2));
                ++imported;
            }
        }

    int withDME = 0;
    if (TablePresent(ftIlsDme))
        for (const TCSVRow& row : FTables[ftIlsDme].Rows) {
            if (!Operational(row, dme::Status))
                continue;
            const INodePtr end = RegisteredEnd(row, dme::SiteNo, dme::EndID);
            if (end && withILS.contains(end.get()) && end->GetAttr(u"ILSDme").isEmpty()) {
                end->SetAttr(u"ILSDme", QStringLiteral("D"));
                ++withDME;
            }
        }

    AddInfo(
        FormatInv(u"The FAA's ILS: %d imported on runway ends, %d of them with a DME", {imported, withDME}));
    if (notOperational > 0)
        AddInfo(FormatInv(u"  %d left out: not operational (the log names them)", {notOperational}));
    if (noEnd > 0)
        AddInfo(FormatInv(
            u"  %d left out: no runway end of theirs is imported, or no frequency (the log names them)",
            {noEnd}));
    if (second > 0)
        AddInfo(FormatInv(
            u"  %d localizers left out: their runway end has one (an ILS's before a LOC's, LDA's or "
            u"SDF's; the log names them)",
            {second}));
}

void TFAAImport::StoreMarkers()
{
    const int dropped = PruneRecords(FNavData.DB_Markers, [&](const INodePtr& ANode, const TLatLon* APos) {
        return ANode->GetAttr(u"Type").compare(QLatin1String("FM"), Qt::CaseInsensitive) != 0 &&
               (!APos || InFAAArea(*APos));
    });
    static const QStringList types = {"OM", "MM", "IM"};
    const QString logKey = QStringLiteral("marker beacons left out");
    int imported = 0, notOperational = 0, unplaced = 0;
    for (const TCSVRow& row : FTables[ftIlsMkr].Rows) {
        const QString type = Cell(row, mkr::Type).toUpper();
        if (!Operational(row, mkr::Status)) {
            ++notOperational;
            LogLimited(logKey, FormatInv(u"the %s of %s %s is left out: %s",
                                         {type, Cell(row, mkr::SiteNo), Cell(row, mkr::EndID),
                                          Cell(row, mkr::Status)}));
            continue;
        }
        QString rwyName;
        const INodePtr end = RegisteredEnd(row, mkr::SiteNo, mkr::EndID, &rwyName);
        TLatLon pos;
        if (!end || !types.contains(type) || !ReadRowLatLon(row, mkr::Lat, mkr::Lon, pos)) {
            ++unplaced;
            LogLimited(logKey,
                       FormatInv(u"the %s of %s %s is left out: the import brings no runway end of it, or "
                                 u"the file gives no position",
                                 {type, Cell(row, mkr::SiteNo), Cell(row, mkr::EndID)}));
            continue;
        }
        const INodePtr marker =
            FNavData.DB_Markers->GetNodeList()->AddNew(QStringLiteral("Marker"), ntElement);
        marker->SetAttr(u"Airport", end->GetAttr(u"ID"));
        marker->SetAttr(u"RwyName", rwyName);
        marker->SetAttr(u"Type", type);
        marker->SetAttr(u"Lat", FloatToStrFixedInv(pos.Latitude, 6));
        marker->SetAttr(u"Lon", FloatToStrFixedInv(pos.Longitude, 6));
        marker->SetAttr(u"TrueHeading", end->GetAttr(u"TrueHeading"));
        ++imported;
    }
    AddInfo(FormatInv(
        u"The FAA's marker beacons of the ILS: %d imported, in the place of the database's %d in the "
        u"United States",
        {imported, dropped}));
    if (notOperational > 0)
        AddInfo(FormatInv(u"  %d left out: not operational (the log names them)", {notOperational}));
    if (unplaced > 0)
        AddInfo(FormatInv(
            u"  %d left out: no runway end of theirs is imported, or no position (the log names them)",
            {unplaced}));
}
