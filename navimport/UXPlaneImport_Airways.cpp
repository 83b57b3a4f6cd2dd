// X-Plane's fix.dat and awy.dat: the fixes, and the airway legs joined into
// unbroken chains of waypoints per airway name.
#include <QFileInfo>

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "navdb/UNavData.h"
#include "navimport/UImportReaders.h"
#include "navimport/UXPlaneImport.h"

namespace {


// The one spelling for both stored positions and the point keys of older airway files. Six
// decimals of a degree are about 0.1 m of latitude, so ends that differ by less usually become one
// point.
QString Fixed6(double AValue)
{
    return FloatToStrFixedInv(AValue, 6);
}

} // namespace

// Each valid line becomes a fix, identifiers that occur twice included. Files of layout 1100 or
// later also enter the fix in FPlaces, so that ReadAirways can find its position afterwards; older
// ones have no region to build such a key from.
void TXPlaneImport::ReadFixes(const TNavDataFile& AFile)
{
    const bool modern = AFile.Layout >= 1100;
    const int minFields = modern ? 5 : 3;
    const bool read = ReadDataLines(AFile, [&](int lineNo, const QString& line) {
        const QStringList f = SplitFields(line);
        if (f.size() < minFields) {
            LineLeftOut(lineNo, QStringLiteral("too few fields"), line);
            return;
        }
        double lat = 0, lon = 0;
        if (!TryParseNumber(f[0], lat) || !TryParseNumber(f[1], lon) || !IsValidLatLon(lat, lon)) {
            LineLeftOut(lineNo, QStringLiteral("a latitude or longitude that is not one"), line);
            return;
        }
        const TLatLon pos = MakeLatLon(lat, lon);
        FFixes.push_back(TXFix{f[2], pos});
        if (modern) {
            const bool enRoute = f[3].compare(QLatin1String("ENRT"), Qt::CaseInsensitive) == 0;
            // The key must be spelled as ReadAirways spells it: identifier, region and type
            // number, with 11 as the type of a fix. The type keeps a fix apart from a navaid of
            // the same identifier and region.
            UpdatePlace(f[2] + u'|' + f[4] + QStringLiteral("|11"), pos, enRoute ? 2 : 0);
        }
    });
    if (!read)
        return;
    ++FFixFiles;
    ReportLeftOut();
}

// Both layouts come down to the same three things, a key and a position for each end and the
// airway names, and share the code from there on. The identifiers stand in fields 0 and 3 in both.
// Lines that fail a check add neither points nor legs.
void TXPlaneImport::ReadAirways(const TNavDataFile& AFile)
{
    const bool modern = AFile.Layout >= 1100;
    const int minFields = modern ? 11 : 10;
    const bool read = ReadDataLines(AFile, [&](int lineNo, const QString& line) {
        const QStringList f = SplitFields(line);
        if (f.size() < minFields) {
            LineLeftOut(lineNo, QStringLiteral("too few fields"), line);
            return;
        }
        QString key[2];
        TLatLon pos[2]{};
        QString names;
        if (!modern) {
            double v[4];
            if (!TryParseNumber(f[1], v[0]) || !TryParseNumber(f[2], v[1]) || !TryParseNumber(f[4], v[2]) ||
                !TryParseNumber(f[5], v[3]) || !IsValidLatLon(v[0], v[1]) || !IsValidLatLon(v[2], v[3])) {
                LineLeftOut(lineNo, QStringLiteral("a latitude or longitude that is not one"), line);
                return;
            }
            for (int e = 0; e < 2; ++e) {
                pos[e] = MakeLatLon(v[2 * e], v[2 * e + 1]);
                // The position is part of the key because identifiers repeat around the world: two
                // fixes of one name at different places must become two points, or airways far
                // apart would be joined.
                key[e] = f[3 * e].toUpper() + u'|' + Fixed6(pos[e].Latitude) + u'|' + Fixed6(pos[e].Longitude);
            }
            names = f[9];
        } else {
            bool ok1 = false, ok2 = false;
            const int type1 = f[2].toInt(&ok1);
            const int type2 = f[5].toInt(&ok2);
            if (!ok1 || !ok2) {
                LineLeftOut(lineNo, QStringLiteral("a type of a fix that is not a number"), line);
                return;
            }
            // The type is written back from the parsed number, so "011" gives the same key as
            // "11". Identifier and region are compared exactly as they stand in the files, upper
            // and lower case included.
            key[0] = f[0] + u'|' + f[1] + u'|' + QString::number(type1);
            key[1] = f[3] + u'|' + f[4] + u'|' + QString::number(type2);
            const auto place0 = FPlaces.constFind(key[0]);
            const auto place1 = FPlaces.constFind(key[1]);
            if (place0 == FPlaces.constEnd() || place1 == FPlaces.constEnd()) {
                // Counted apart from the malformed lines: the line itself is well formed, only its
                // end is unknown. StoreAirways reports the number.
                ++FUnresolvedLegs;
                LogLimited(FFileName + QStringLiteral(" (legs left out)"),
                           FormatInv(u"%s, line %d left out: a fix or navaid of the leg is in neither fix.dat nor "
                                     u"nav.dat (%s): \"%s\"",
                                     {FFileName, lineNo, place0 == FPlaces.constEnd() ? key[0] : key[1], line}));
                return;
            }
            pos[0] = place0->Pos;
            pos[1] = place1->Pos;
            names = f[10];
        }
        if (key[0] == key[1]) {
            LineLeftOut(lineNo, QStringLiteral("a leg from a fix to itself"), line);
            return;
        }
        // One line can serve several airways: "A1-B2" adds the leg to A1 and to B2. A field of
        // dashes alone yields no name and is refused below.
        QStringList nameList = names.split(u'-', Qt::SkipEmptyParts);
        if (nameList.isEmpty()) {
            LineLeftOut(lineNo, QStringLiteral("no name of an airway"), line);
            return;
        }
        // Called after the last check, so that a line left out leaves no unused point behind.
        const int p = PointIndexOf(key[0], f[0], pos[0]);
        const int q = PointIndexOf(key[1], f[3], pos[1]);
        // The smaller index comes first, so a leg listed again from its other end gets the same
        // key: points 7 and 3 of B2 give "B2|3|7" either way. FLegKeys lasts for the whole run, so
        // repeats in a second airway file are found too.
        const QString ends = u'|' + QString::number(std::min(p, q)) + u'|' + QString::number(std::max(p, q));
        for (const QString& name : nameList) {
            const QString legKey = name + ends;
            if (FLegKeys.contains(legKey)) {
                ++FDuplicateLegs;
                continue;
            }
            FLegKeys.insert(legKey);
            FLegs[name].push_back(TXLeg{p, q});
        }
    });
    if (!read)
        return;
    ++FAirwayFiles;
    ReportLeftOut();
}

// Replaces the whole list, so fixes that only the database had are gone afterwards. The nodes are
// sorted once, after the last is added.
void TXPlaneImport::StoreFixes()
{
    const INodeCollectionPtr list = FNavData.DB_FIXes->GetNodeList();
    list->Clear();
    for (const TXFix& fix : FFixes) {
        const INodePtr node = list->AddNew(QStringLiteral("FIX"), ntElement);
        node->SetAttr(u"ID", fix.Ident);
        node->SetAttr(u"Lat", Fixed6(fix.Pos.Latitude));
        node->SetAttr(u"Lon", Fixed6(fix.Pos.Longitude));
    }
    list->Sort(CompareNodesByID);
    AddInfo(FormatInv(u"X-Plane's fixes: %d imported", {int(FFixes.size())}));
    FImported = true;
}

// Several airways can come from one name, when its legs branch or lie apart, so records may exceed
// the number of names. A leg shared by two names is counted under each.
void TXPlaneImport::StoreAirways()
{
    FNavData.DB_Airways->GetNodeList()->Clear();
    int records = 0;
    int legs = 0;
    for (const auto& [name, nameLegs] : FLegs) {
        BuildAirwayChains(name, nameLegs, records);
        legs += int(nameLegs.size());
    }
    AddInfo(FormatInv(u"X-Plane's airways: %d airways of %d names imported, with %d legs",
                      {records, int(FLegs.size()), legs}));
    if (FUnresolvedLegs > 0)
        AddInfo(FormatInv(u"  %d legs left out: a fix or navaid of theirs is in neither fix.dat nor nav.dat (the log "
                          u"names them)",
                          {FUnresolvedLegs}));
    if (FDuplicateLegs > 0)
        AddInfo(FormatInv(u"  %d legs listed again for an airway, imported once", {FDuplicateLegs}));
    FImported = true;
}

// Splits the legs of one name into walks that use each leg exactly once, each walk becoming an
// "Airway" element. With legs P-Q, Q-R and Q-S, P, R and S have one leg and Q has three: the walk
// from P gives P, Q, R, and a second one from Q gives Q, S. ACount is raised by one for each walk
// and not reset, so it runs on over all names.
void TXPlaneImport::BuildAirwayChains(const QString& AName, const std::vector<TXLeg>& ALegs, int& ACount)
{
    // The points of the legs, numbered in order of first appearance, each
    // with its legs in leg order.
    QHash<int, int> localOf;
    std::vector<int> pointOf;
    std::vector<std::vector<int>> legsOf;
    auto local = [&](int APoint) {
        auto it = localOf.constFind(APoint);
        if (it != localOf.constEnd())
            return *it;
        const int index = int(pointOf.size());
        localOf.insert(APoint, index);
        pointOf.push_back(APoint);
        legsOf.emplace_back();
        return index;
    };
    std::vector<std::pair<int, int>> ends;
    ends.reserve(ALegs.size());
    for (size_t l = 0; l < ALegs.size(); ++l) {
        const int a = local(ALegs[l].A);
        const int b = local(ALegs[l].B);
        ends.emplace_back(a, b);
        legsOf[size_t(a)].push_back(int(l));
        legsOf[size_t(b)].push_back(int(l));
    }
    // The number of legs not yet taken at each point; the chains lower it as they go, and the
    // loops at the end choose their starts by it.
    std::vector<int> degree(pointOf.size());
    for (size_t p = 0; p < pointOf.size(); ++p)
        degree[p] = int(legsOf[p].size());
    std::vector<bool> taken(ALegs.size(), false);
    std::vector<size_t> nextLeg(pointOf.size(), 0); // legs before it are taken

    const INodeCollectionPtr airways = FNavData.DB_Airways->GetNodeList();
    // Walks from AStart along the first untaken leg of each point until a point has none left. The
    // caller must pass a point with a leg left, or the airway would have a single waypoint.
    auto chain = [&](int AStart) {
        const INodePtr airway = airways->AddNew(QStringLiteral("Airway"), ntElement);
        airway->SetAttr(u"ID", AName);
        ++ACount;
        const INodeCollectionPtr waypoints = airway->GetNodeList();
        int current = AStart;
        const TXPoint* previous = nullptr;
        for (;;) {
            const TXPoint& point = FPoints[size_t(pointOf[size_t(current)])];
            const INodePtr waypoint = waypoints->AddNew(QStringLiteral("Waypoint"), ntElement);
            waypoint->SetAttr(u"ID", point.Ident);
            waypoint->SetAttr(u"Lat", Fixed6(point.Pos.Latitude));
            waypoint->SetAttr(u"Lon", Fixed6(point.Pos.Longitude));
            // The distance is from the previous waypoint, in whole nautical miles; the first
            // waypoint of a chain gets none.
            if (previous)
                waypoint->SetAttr(u"Dist", FormatInv(u"%.0f", {LatLonDistance(previous->Pos, point.Pos, EarthRadiusNM)}));
            previous = &point;
            const std::vector<int>& own = legsOf[size_t(current)];
            // A reference, so the advance is kept when the walk comes back to this point: legs
            // found taken are not scanned again, which keeps long airways fast.
            size_t& next = nextLeg[size_t(current)];
            while (next < own.size() && taken[size_t(own[next])])
                ++next;
            if (next == own.size())
                break;
            const int leg = own[next];
            taken[size_t(leg)] = true;
            const auto [a, b] = ends[size_t(leg)];
            --degree[size_t(a)];
            --degree[size_t(b)];
            current = a == current ? b : a;
        }
    };
    // Points with an odd number of legs left come first, as a line must end there. Starting in the
    // middle of P-Q-R would cut it in two; starting at P yields one airway. The walk ends at
    // another odd point, whose count drops to 0, so that point starts no chain of its own.
    for (size_t p = 0; p < pointOf.size(); ++p)
        if (degree[p] % 2 == 1)
            chain(int(p));
    // All counts are even by now, so what is left is closed loops. A walk through P-Q, Q-R and R-P
    // returns to its start, and P is stored as both the first and the last waypoint.
    for (size_t p = 0; p < pointOf.size(); ++p)
        while (degree[p] > 0)
            chain(int(p));
}
