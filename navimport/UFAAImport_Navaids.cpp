// The FAA's navaids and fixes in the place of the database's in the United
// States: a database record goes when the FAA lists one of its kind and ident
// within 5 NM, when its position cannot be read, or when it lies in the FAA
// coverage area.
#include <QHash>
#include <vector>

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "navdb/UNavData.h"
#include "navimport/UFAAImport.h"
#include "navimport/UImportReaders.h"

namespace {

namespace nav {
enum
{
    EffDate,
    ID,
    Type,
    State,
    Country,
    Status,
    Name,
    Lat,
    Lon,
    AltCode,
    Freq,
    Chan,
    Elev
};
}

namespace fix {
enum
{
    EffDate,
    ID,
    State,
    Country,
    Lat,
    Lon,
    Use
};
}

constexpr double SameStationNM = 5;

enum TNavaidKind
{
    nkNone,
    nkVOR,
    nkNDB,
    nkDME,
    nkFanMarker
};

TNavaidKind NavaidKind(const QString& AType)
{
    static const QHash<QString, TNavaidKind> kinds = {
        {"VOR", nkVOR}, {"VOR/DME", nkVOR}, {"VORTAC", nkVOR},
        {"NDB", nkNDB}, {"NDB/DME", nkNDB}, {"MARINE NDB", nkNDB},
        {"DME", nkDME}, {"TACAN", nkDME},   {"FAN MARKER", nkFanMarker}};
    return kinds.value(AType.trimmed().toUpper(), nkNone);
}

QString KindPrefix(TNavaidKind AKind)
{
    return AKind == nkVOR   ? QStringLiteral("VOR|")
           : AKind == nkNDB ? QStringLiteral("NDB|")
                            : QStringLiteral("DME|");
}

bool IsOperational(const TCSVRow& ARow)
{
    return ARow[nav::Status].trimmed().startsWith(QLatin1String("OPERATIONAL"), Qt::CaseInsensitive);
}

bool ReadNavaidRow(const TCSVRow& ARow, TNavaidKind AKind, TLatLon& APos, double& AFreq, bool& AHasFreq)
{
    if (!IsOperational(ARow) || !IsFAACountry(ARow[nav::Country]) ||
        !ReadRowLatLon(ARow, nav::Lat, nav::Lon, APos))
        return false;
    AHasFreq = TryParseNumber(ARow[nav::Freq].trimmed(), AFreq);
    return AHasFreq || AKind == nkDME || AKind == nkFanMarker;
}

bool FixRowWanted(const TCSVRow& ARow, TLatLon& APos)
{
    return ARow[fix::Use].trimmed().compare(QLatin1String("VFR"), Qt::CaseInsensitive) != 0 &&
           IsFAACountry(ARow[fix::Country]) && ReadRowLatLon(ARow, fix::Lat, fix::Lon, APos);
}

QString VORClass(const QString& AAltCode)
{
    const QString code = AAltCode.trimmed().toUpper();
    if (code == QLatin1String("H") || code == QLatin1String("VH"))
        return QStringLiteral("H");
    return code == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("L");
}

QString Fixed(double AValue, int ADecimals)
{
    return FloatToStrFixedInv(AValue, ADecimals);
}

using TPositions = QHash<QString, std::vector<TLatLon>>;

bool NearAny(const TPositions& APositions, const QString& AKey, const TLatLon& APos)
{
    const auto it = APositions.constFind(AKey);
    if (it == APositions.cend())
        return false;
    for (const TLatLon& pos : it.value())
        if (LatLonDistance(pos, APos, EarthRadiusNM) <= SameStationNM)
            return true;
    return false;
}

INodePtr AddRecord(const INodePtr& AList, const QString& AName, const QString& AID, const TLatLon& APos)
{
    const INodePtr node = AList->GetNodeList()->AddNew(AName, ntElement);
    node->SetAttr(u"ID", AID);
    node->SetAttr(u"Lat", Fixed(APos.Latitude, 6));
    node->SetAttr(u"Lon", Fixed(APos.Longitude, 6));
    return node;
}

} // namespace

int TFAAImport::PruneRecords(const INodePtr& AList,
                             const std::function<bool(const INodePtr&, const TLatLon*)>& ADrop,
                             const QString& AProgressText)
{
    const INodeCollectionPtr list = AList->GetNodeList();
    const int count = list->GetCount();
    std::vector<INodePtr> kept;
    kept.reserve(static_cast<size_t>(count));
    int dropped = 0;
    for (int i = 0; i < count; ++i) {
        const INodePtr node = list->GetItem(i);
        TLatLon pos;
        const bool placed = ReadNodeLatLonText(node, pos);
        if (ADrop(node, placed ? &pos : nullptr))
            ++dropped;
        else
            kept.push_back(node);
        if (!AProgressText.isEmpty() && i % 5000 == 0)
            FProgress->UpdateProgress(i * 100.0 / count, AProgressText);
    }
    list->Clear();
    for (const INodePtr& node : kept)
        list->Add(node);
    return dropped;
}

void TFAAImport::StoreNavaids()
{
    const TCSVRows& rows = FTables[ftNavBase].Rows;
    TPositions positions;
    int otherTypes = 0, leftOut = 0, otherCountries = 0;
    for (const TCSVRow& row : rows) {
        const TNavaidKind kind = NavaidKind(row[nav::Type]);
        const QString type = row[nav::Type].trimmed();
        const QString id = row[nav::ID].trimmed();
        TLatLon pos;
        double freq = 0;
        bool hasFreq = false;
        if (kind == nkNone) {
            ++otherTypes;
        } else if (!IsOperational(row)) {
            ++leftOut;
            LogLimited(QStringLiteral("navaids left out"),
                       FormatInv(u"the %s %s is left out: %s", {type, id, row[nav::Status].trimmed()}));
        } else if (!IsFAACountry(row[nav::Country])) {
            ++otherCountries;
        } else if (!ReadNavaidRow(row, kind, pos, freq, hasFreq)) {
            ++leftOut;
            LogLimited(
                QStringLiteral("navaids left out"),
                FormatInv(u"the %s %s is left out: the file gives no position or frequency", {type, id}));
        } else if (kind != nkFanMarker) {
            positions[KindPrefix(kind) + id.toUpper()].push_back(pos);
        }
    }

    auto pruneKind = [&](TNavaidKind AKind) {
        const QString prefix = KindPrefix(AKind);
        return [&, prefix](const INodePtr& ANode, const TLatLon* APos) {
            return !APos || NearAny(positions, prefix + ANode->GetAttr(u"ID"), *APos) || InFAAArea(*APos);
        };
    };
    const int droppedVORs = PruneRecords(FNavData.DB_VORs, pruneKind(nkVOR));
    const int droppedNDBs = PruneRecords(FNavData.DB_NDBs, pruneKind(nkNDB));
    const int droppedDMEs = PruneRecords(FNavData.DB_DMEs, pruneKind(nkDME));
    const int droppedFans =
        PruneRecords(FNavData.DB_Markers, [&](const INodePtr& ANode, const TLatLon* APos) {
            return ANode->GetAttr(u"Type").compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0 &&
                   (!APos || InFAAArea(*APos));
        });

    int vors = 0, vorDMEs = 0, ndbs = 0, dmes = 0, tacans = 0, fans = 0;
    for (const TCSVRow& row : rows) {
        const TNavaidKind kind = NavaidKind(row[nav::Type]);
        TLatLon pos;
        double freq = 0;
        bool hasFreq = false;
        if (kind == nkNone || !ReadNavaidRow(row, kind, pos, freq, hasFreq))
            continue;
        const QString id = row[nav::ID].trimmed().toUpper();
        const QString type = row[nav::Type].trimmed().toUpper();
        INodePtr node;
        switch (kind) {
        case nkVOR:
            node = AddRecord(FNavData.DB_VORs, QStringLiteral("VOR"), id, pos);
            node->SetAttr(u"Type", QStringLiteral("VOR"));
            node->SetAttr(u"Class", VORClass(row[nav::AltCode]));
            ++vors;
            if (type != QLatin1String("VOR")) {
                node->SetAttr(u"DME", QStringLiteral("D"));
                ++vorDMEs;
            }
            break;
        case nkNDB:
            node = AddRecord(FNavData.DB_NDBs, QStringLiteral("NDB"), id, pos);
            node->SetAttr(u"Type", QStringLiteral("NDB"));
            ++ndbs;
            break;
        case nkDME: {
            node = AddRecord(FNavData.DB_DMEs, QStringLiteral("DMEStation"), id, pos);
            const bool tacan = type == QLatin1String("TACAN");
            node->SetAttr(u"Type", tacan ? QStringLiteral("TACAN") : QStringLiteral("DME"));
            node->SetAttr(u"Channel", StripLeadingZeros(row[nav::Chan]));
            double elev = 0;
            if (TryParseNumber(row[nav::Elev].trimmed(), elev))
                node->SetAttr(u"Elev", Fixed(elev, 0));
            ++(tacan ? tacans : dmes);
            break;
        }
        default: {
            const INodePtr marker = AddRecord(FNavData.DB_Markers, QStringLiteral("Marker"), id, pos);
            marker->SetAttr(u"Type", QStringLiteral("FM"));
            ++fans;
            continue;
        }
        }
        node->SetAttr(u"Name", CleanText(row[nav::Name]));
        if (hasFreq)
            node->SetAttr(u"Freq", Fixed(freq, 2));
    }
    FNavData.DB_VORs->GetNodeList()->Sort(CompareNodesByID);
    FNavData.DB_NDBs->GetNodeList()->Sort(CompareNodesByID);
    FNavData.DB_DMEs->GetNodeList()->Sort(CompareNodesByID);

    AddInfo(FormatInv(u"The FAA's navaids: %d VORs (%d with a DME) and %d NDBs imported, in the place of the "
                      u"database's %d VORs and %d NDBs in the United States",
                      {vors, vorDMEs, ndbs, droppedVORs, droppedNDBs}));
    AddInfo(
        FormatInv(u"  %d DMEs and %d TACANs of their own imported, in the place of the database's %d; %d fan "
                  u"markers, in the place of its %d",
                  {dmes, tacans, droppedDMEs, fans, droppedFans}));
    if (otherTypes > 0)
        AddInfo(
            FormatInv(u"  %d VOTs and others left out (the database has no place for them)", {otherTypes}));
    if (leftOut > 0)
        AddInfo(FormatInv(
            u"  %d left out: not operational, or without a position or frequency (the log names them)",
            {leftOut}));
    if (otherCountries > 0)
        AddInfo(
            FormatInv(u"  %d of other countries left out (the other sources have them)", {otherCountries}));
    FImported = true;
}

void TFAAImport::StoreFixes()
{
    const TCSVRows& rows = FTables[ftFixBase].Rows;
    TPositions positions;
    int vfr = 0, otherCountries = 0, unplaced = 0;
    for (const TCSVRow& row : rows) {
        TLatLon pos;
        if (row[fix::Use].trimmed().compare(QLatin1String("VFR"), Qt::CaseInsensitive) == 0) {
            ++vfr;
        } else if (!IsFAACountry(row[fix::Country])) {
            ++otherCountries;
        } else if (ReadRowLatLon(row, fix::Lat, fix::Lon, pos)) {
            positions[row[fix::ID].trimmed().toUpper()].push_back(pos);
        } else {
            ++unplaced;
            LogLimited(
                QStringLiteral("fixes left out"),
                FormatInv(u"the fix %s is left out: the file gives no position", {row[fix::ID].trimmed()}));
        }
    }
    const int dropped = PruneRecords(
        FNavData.DB_FIXes,
        [&](const INodePtr& ANode, const TLatLon* APos) {
            return !APos || NearAny(positions, ANode->GetAttr(u"ID"), *APos) || InFAAArea(*APos);
        },
        QStringLiteral("Finding the fixes of the United States"));
    int imported = 0;
    for (const TCSVRow& row : rows) {
        TLatLon pos;
        if (!FixRowWanted(row, pos))
            continue;
        AddRecord(FNavData.DB_FIXes, QStringLiteral("FIX"), row[fix::ID].trimmed().toUpper(), pos);
        ++imported;
    }
    FNavData.DB_FIXes->GetNodeList()->Sort(CompareNodesByID);

    AddInfo(FormatInv(u"The FAA's fixes: %d imported, in the place of the database's %d in the United States",
                      {imported, dropped}));
    if (vfr > 0)
        AddInfo(FormatInv(u"  %d VFR waypoints left out", {vfr}));
    if (otherCountries > 0)
        AddInfo(
            FormatInv(u"  %d of other countries left out (the other sources have them)", {otherCountries}));
    if (unplaced > 0)
        AddInfo(FormatInv(u"  %d without a position left out (the log names them)", {unplaced}));
    FImported = true;
}
