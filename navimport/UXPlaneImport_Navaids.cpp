// X-Plane's nav.dat: VORs, NDBs, DME stations and marker beacons, and the
// localizers, glide slopes and ILS DMEs that go onto the database's runway
// ends.
#include <QSet>
#include <cmath>
#include <limits>

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "navdb/UNavData.h"
#include "navimport/UImportCSV.h"
#include "navimport/UImportReaders.h"
#include "navimport/UXPlaneImport.h"

namespace {

// Stands for a course that is not known. It compares unequal even to itself, so it has to be
// tested with std::isnan.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// A DME within this distance (NM) of a VOR of its identifier is the VOR's.
constexpr double DMEPairingNM = 5.0;

QString Fixed(double AValue, int ADecimals)
{
    return FloatToStrFixedInv(AValue, ADecimals);
}

// Matters for the rank in FPlaces alone, where an en-route navaid goes before a terminal one of
// the same key.
bool IsEnRoute(const QString& ATerminalRegion)
{
    return ATerminalRegion.compare(QLatin1String("ENRT"), Qt::CaseInsensitive) == 0;
}

// Picks the class from the range alone: 25 gives T, 40 gives L and 130 gives H. The limits belong
// to the upper class, so 32.5 is already L; a range of 0 gives T.
QString VORClass(double ARangeNM)
{
    if (ARangeNM < 32.5)
        return QStringLiteral("T");
    if (ARangeNM < 85)
        return QStringLiteral("L");
    return QStringLiteral("H");
}

INodePtr AddRecord(const INodePtr& AList, const QString& AName)
{
    return AList->GetNodeList()->AddNew(AName, ntElement);
}

} // namespace

// Sorts the records by their code into the lists that StoreNavaids and StoreILS work from; the
// database is not touched here. The numeric fields 1 to 6 and the identifier in field 7 lie alike
// in both layouts. From field 8 on they differ, as the newer layout has a region in field 9 that
// moves the runway from field 9 to 10.
void TXPlaneImport::ReadNavaids(const TNavDataFile& AFile)
{
    const bool modern = AFile.Layout >= 1100;
    const int nameFields = modern ? 10 : 8;
    const int ilsFields = modern ? 11 : 10;
    const int runwayField = modern ? 10 : 9;
    const bool read = ReadDataLines(AFile, [&](int lineNo, const QString& line) {
        const QStringList f = SplitFields(line);
        bool isNumber = false;
        const int code = f[0].toInt(&isNumber);
        if (!isNumber) {
            LineLeftOut(lineNo, QStringLiteral("no record code"), line);
            return;
        }
        // Known kinds without a place in the database. They are taken out before the field checks,
        // so they are counted apart and do not show up as malformed lines.
        if (code >= 14 && code <= 16) {
            ++FOtherRecords;
            return;
        }
        const bool named = code == 2 || code == 3 || code == 12 || code == 13;
        const bool ils = code >= 4 && code <= 9;
        if (!named && !ils) {
            LineLeftOut(lineNo, QStringLiteral("an unknown record code"), line);
            return;
        }
        // Ensures that every index used below exists: the runway field is the last one that
        // ilsFields asks for. Named records may be shorter, which is why an ILS DME checks for its
        // runway field again.
        if (f.size() < (named ? nameFields : ilsFields)) {
            LineLeftOut(lineNo, QStringLiteral("too few fields"), line);
            return;
        }
        double lat = 0, lon = 0;
        if (!TryParseNumber(f[1], lat) || !TryParseNumber(f[2], lon) || !IsValidLatLon(lat, lon)) {
            LineLeftOut(lineNo, QStringLiteral("a latitude or longitude that is not one"), line);
            return;
        }
        double elev = 0, freq = 0, range = 0, number = 0;
        if (!TryParseNumber(f[3], elev) || !TryParseNumber(f[4], freq) || !TryParseNumber(f[5], range) ||
            !TryParseNumber(f[6], number)) {
            LineLeftOut(lineNo, QStringLiteral("an elevation, frequency, range or bearing that is not a number"), line);
            return;
        }
        const TLatLon pos = MakeLatLon(lat, lon);

        if (named) {
            TXNavaid navaid;
            navaid.Ident = f[7];
            const QString terminal = modern ? f[8] : QString();
            if (modern)
                navaid.Region = f[9];
            // Taken from the line and not from f, because a name can consist of several words,
            // which SplitFields has separated.
            const QString rest = RestAfterFields(line, nameFields);
            navaid.Kind = LastWord(rest);
            navaid.Name = StripNavaidKind(rest);
            navaid.Pos = pos;
            navaid.Range = range;
            navaid.Elev = elev;
            // NDB frequencies are in kHz already; the others come in hundredths of a MHz, so 11030
            // becomes 110.30.
            navaid.Freq = code == 2 ? freq : freq / 100;
            const int rank = IsEnRoute(terminal) ? 2 : 0;
            // The number added to the key is the navaid type in airway lines: 2 for an NDB, 3 for
            // a VOR or DME. As VOR and DME share a key, the VOR gets one rank more, which makes
            // the order terminal DME 0, terminal VOR 1, en-route DME 2, en-route VOR 3. Without a
            // region, as in the older layout, no key is entered.
            const QString key = navaid.Ident + u'|' + navaid.Region + u'|';
            if (code == 2) {
                if (modern)
                    UpdatePlace(key + u'2', pos, rank);
                FNDBs.push_back(std::move(navaid));
            } else if (code == 3) {
                if (modern)
                    UpdatePlace(key + u'3', pos, rank + 1);
                FVORs.push_back(std::move(navaid));
            } else {
                if (modern)
                    UpdatePlace(key + u'3', pos, rank);
                const bool ilsDme = navaid.Kind.compare(QLatin1String("DME-ILS"), Qt::CaseInsensitive) == 0;
                // Without a runway field the DME still goes to FILSDmes, with airport and runway
                // empty.
                if (ilsDme && f.size() > runwayField) {
                    navaid.Airport = f[8].toUpper();
                    navaid.Runway = PadRunwayNumber(f[runwayField]);
                }
                (ilsDme ? FILSDmes : FDMEs).push_back(std::move(navaid));
            }
            return;
        }

        const QString airport = f[8].toUpper();
        // StoreILS passes the database's designators through the same function, so both sides are
        // compared in one spelling.
        const QString runway = PadRunwayNumber(f[runwayField]);
        if (code == 4 || code == 5) {
            TXLocalizer loc;
            loc.Airport = airport;
            loc.Runway = runway;
            loc.Ident = f[7];
            loc.Freq = freq / 100;
            loc.IsILS = code == 4;
            loc.Where = FormatInv(u"%s, line %d", {FFileName, lineNo});
            if (number >= 0 && number < 360) {
                loc.Course = number;
            } else {
                // The localizer is kept, since its frequency is useful without a course; StoreILS
                // then leaves the course of the runway end empty. The line does not count as
                // malformed.
                loc.Course = NaN;
                LogLimited(FFileName + QStringLiteral(" (courses not read)"),
                           FormatInv(u"%s: the bearing of the localizer %s of %s %s is not a course from 0 to 360; "
                                     u"it is imported without one: \"%s\"",
                                     {loc.Where, loc.Ident, loc.Airport, loc.Runway, line}));
            }
            FLocalizers.push_back(std::move(loc));
        } else if (code == 6) {
            // The field holds the angle in hundredths of a degree times 1000, plus the bearing:
            // 325123.4 divided by 1000 and cut off is 325, which gives 3.25 degrees. A bare
            // bearing such as 123.4 yields 0 and is refused below.
            const double angle = std::trunc(number / 1000) / 100;
            if (angle <= 0 || angle > 10) {
                LineLeftOut(lineNo, QStringLiteral("a glide slope without an angle"), line);
                return;
            }
            const QString end = airport + u'|' + runway;
            // Entered under two keys, with and without the identifier, so that StoreILS can fall
            // back on the runway end when the localizer's identifier differs. The first slope
            // listed for a key stays.
            if (!FGlideSlopes.contains(end + u'|' + f[7]))
                FGlideSlopes.insert(end + u'|' + f[7], angle);
            if (!FGlideSlopes.contains(end))
                FGlideSlopes.insert(end, angle);
        } else {
            TXMarker marker;
            marker.Airport = airport;
            marker.Runway = runway;
            marker.Kind = code == 7 ? QStringLiteral("OM") : code == 8 ? QStringLiteral("MM") : QStringLiteral("IM");
            marker.Pos = pos;
            // An unusable course is no reason to drop the marker: StoreNavaids then writes no
            // "TrueHeading" for it.
            marker.Course = number >= 0 && number < 360 ? number : NaN;
            FMarkers.push_back(std::move(marker));
        }
    });
    if (!read)
        return;
    ++FNavaidFiles;
    ReportLeftOut();
}

// Pairs the DMEs with the VORs first, because the VOR nodes need to know whether they have one,
// then replaces the four lists as a whole. What the database held in them before is gone,
// including navaids that the files lack.
void TXPlaneImport::StoreNavaids()
{
    // DME pairing: a DME beside a VOR of its identifier is the VOR's DME.
    QHash<QString, std::vector<size_t>> vorsByIdent;
    // Indexes into FVORs by identifier, so that each DME is measured against the few VORs of its
    // own name and not against all of them.
    for (size_t v = 0; v < FVORs.size(); ++v)
        vorsByIdent[FVORs[v].Ident].push_back(v);
    std::vector<bool> vorHasDme(FVORs.size(), false);
    std::vector<const TXNavaid*> keptDmes;
    int ndbDmes = 0;
    for (const TXNavaid& dme : FDMEs) {
        if (dme.Kind.compare(QLatin1String("NDB-DME"), Qt::CaseInsensitive) == 0) {
            ++ndbDmes;
            continue;
        }
        const bool tacan = dme.Kind.compare(QLatin1String("TACAN"), Qt::CaseInsensitive) == 0;
        // Starting at the limit makes the one comparison below serve both purposes, nearest VOR
        // and greatest distance. A VOR at exactly 5 NM still counts, and of two equally near the
        // later one is chosen.
        double best = DMEPairingNM;
        qsizetype found = -1;
        const auto candidates = vorsByIdent.constFind(dme.Ident);
        if (candidates != vorsByIdent.constEnd())
            for (size_t v : *candidates) {
                const TXNavaid& vor = FVORs[v];
                // Regions must agree only when both are known: navaids from files of the older
                // layout have none and are matched by identifier and distance.
                if (!vor.Region.isEmpty() && !dme.Region.isEmpty() && vor.Region != dme.Region)
                    continue;
                const double distance = LatLonDistance(vor.Pos, dme.Pos, EarthRadiusNM);
                if (distance <= best) {
                    best = distance;
                    found = qsizetype(v);
                }
            }
        if (found >= 0)
            vorHasDme[size_t(found)] = true;
        // A plain DME that belongs to a VOR lives on only as the VOR's "DME" mark. A TACAN in the
        // same position gives the VOR its mark and is stored as a station of its own as well.
        if (found < 0 || tacan)
            keptDmes.push_back(&dme);
    }

    FNavData.DB_VORs->GetNodeList()->Clear();
    FNavData.DB_NDBs->GetNodeList()->Clear();
    FNavData.DB_DMEs->GetNodeList()->Clear();
    FNavData.DB_Markers->GetNodeList()->Clear();

    int withDme = 0;
    for (size_t v = 0; v < FVORs.size(); ++v) {
        const TXNavaid& vor = FVORs[v];
        const INodePtr node = AddRecord(FNavData.DB_VORs, QStringLiteral("VOR"));
        node->SetAttr(u"ID", vor.Ident);
        node->SetAttr(u"Type", QStringLiteral("VOR"));
        node->SetAttr(u"Lat", Fixed(vor.Pos.Latitude, 6));
        node->SetAttr(u"Lon", Fixed(vor.Pos.Longitude, 6));
        node->SetAttr(u"Name", vor.Name);
        node->SetAttr(u"Freq", Fixed(vor.Freq, 2));
        node->SetAttr(u"Class", VORClass(vor.Range));
        // Written only when there is a DME; a VOR without one has no such attribute.
        if (vorHasDme[v]) {
            node->SetAttr(u"DME", QStringLiteral("D"));
            ++withDme;
        }
    }
    for (const TXNavaid& ndb : FNDBs) {
        const INodePtr node = AddRecord(FNavData.DB_NDBs, QStringLiteral("NDB"));
        node->SetAttr(u"ID", ndb.Ident);
        node->SetAttr(u"Type", QStringLiteral("NDB"));
        node->SetAttr(u"Lat", Fixed(ndb.Pos.Latitude, 6));
        node->SetAttr(u"Lon", Fixed(ndb.Pos.Longitude, 6));
        node->SetAttr(u"Name", ndb.Name);
        node->SetAttr(u"Freq", Fixed(ndb.Freq, 2));
    }
    int dmes = 0, tacans = 0;
    for (const TXNavaid* dme : keptDmes) {
        const bool tacan = dme->Kind.compare(QLatin1String("TACAN"), Qt::CaseInsensitive) == 0;
        ++(tacan ? tacans : dmes);
        const INodePtr node = AddRecord(FNavData.DB_DMEs, QStringLiteral("DMEStation"));
        node->SetAttr(u"ID", dme->Ident);
        node->SetAttr(u"Freq", Fixed(dme->Freq, 2));
        node->SetAttr(u"Lat", Fixed(dme->Pos.Latitude, 6));
        node->SetAttr(u"Lon", Fixed(dme->Pos.Longitude, 6));
        node->SetAttr(u"Name", dme->Name);
        node->SetAttr(u"Type", tacan ? QStringLiteral("TACAN") : QStringLiteral("DME"));
        // Derived from the paired frequency in MHz, as the record itself is not read for a
        // channel.
        node->SetAttr(u"Channel", TacanChannel(dme->Freq));
        node->SetAttr(u"Elev", Fixed(dme->Elev, 0));
    }
    for (const TXMarker& marker : FMarkers) {
        const INodePtr node = AddRecord(FNavData.DB_Markers, QStringLiteral("Marker"));
        node->SetAttr(u"Airport", marker.Airport);
        node->SetAttr(u"RwyName", marker.Runway);
        node->SetAttr(u"Type", marker.Kind);
        node->SetAttr(u"Lat", Fixed(marker.Pos.Latitude, 6));
        node->SetAttr(u"Lon", Fixed(marker.Pos.Longitude, 6));
        if (!std::isnan(marker.Course))
            node->SetAttr(u"TrueHeading", Fixed(marker.Course, 1));
    }
    // Sorted after the last insertion; the markers have no "ID" and stay in the order of the
    // files.
    FNavData.DB_VORs->GetNodeList()->Sort(CompareNodesByID);
    FNavData.DB_NDBs->GetNodeList()->Sort(CompareNodesByID);
    FNavData.DB_DMEs->GetNodeList()->Sort(CompareNodesByID);

    AddInfo(FormatInv(u"X-Plane's navaids: %d VORs (%d with a DME), %d NDBs, %d DMEs and %d TACANs of their own "
                      u"and %d marker beacons imported",
                      {int(FVORs.size()), withDme, int(FNDBs.size()), dmes, tacans, int(FMarkers.size())}));
    if (ndbDmes > 0)
        AddInfo(FormatInv(u"  %d DMEs of NDBs left out (the database has no place for them)", {ndbDmes}));
    if (FOtherRecords > 0)
        AddInfo(FormatInv(u"  %d records of FPAPs, GLS and thresholds left out (the database has no place for them)",
                          {FOtherRecords}));
    FImported = true;
}

// Subtracts the variation, east being positive: a true course of 180 with 15 east gives 165. A
// course of 5 gives -10, which FormatBearing has to bring back into the circle as 350. AText is
// left as it was when the result is false.
bool TXPlaneImport::MagneticCourseText(const INodePtr& ARunway, double ACourse, QString& AText)
{
    TLatLon pos{};
    if (std::isnan(ACourse) || !ReadNodeLatLonText(ARunway, pos) || !IsValidLatLon(pos.Latitude, pos.Longitude))
        return false;
    AText = FormatBearing(ACourse - MagneticVariationAt(pos));
    return true;
}

// Puts the localizers on the runway ends first, with their glide slopes, and the DMEs afterwards,
// since a DME is accepted only on an end that got a localizer in this run. Airports and runways
// are looked up but not created, so what finds no end is counted, and each localizer left out is
// logged as well.
void TXPlaneImport::StoreILS()
{
    // Clears all runway ends, not just those in the files, so that no frequency, glide slope or
    // DME mark of earlier data remains on an end without a localizer now. The count of DMEs below
    // relies on "ILSDme" being empty at this point.
    ForEachRunwayNode(FNavData, [](const INodePtr& ARunway) {
        ARunway->SetAttr(u"Freq", QString());
        ARunway->SetAttr(u"GlideSlope", QString());
        ARunway->SetAttr(u"ILSDme", QString());
    });

    // The runway end of an airport code and a padded designator, or null;
    // AMissing tells which of the two the database lacks.
    enum { mNone, mAirport, mRunway } missing = mNone;
    // Sets missing only when it returns null; after a success it may still hold the reason of an
    // earlier failure, so read it right after a null result.
    auto findEnd = [&](const QString& AAirport, const QString& ARunway) -> INodePtr {
        const INodePtr airport = FNavData.FindAirport(AAirport);
        if (!airport) {
            missing = mAirport;
            return nullptr;
        }
        const INodeCollectionPtr children = airport->GetNodeList();
        for (int c = 0; c < children->GetCount(); ++c) {
            const INodePtr end = children->GetItem(c);
            if (IsRunwayNode(end) && PadRunwayNumber(end->GetAttr(u"RwyNo") + end->GetAttr(u"RwyOrd")) == ARunway)
                return end;
        }
        missing = mRunway;
        return nullptr;
    };

    // Runway ends are told apart by the address of their node, so the nodes must stay in place
    // until the DMEs are done.
    QSet<const INode*> withLocalizer;
    int imported = 0, noAirport = 0, noRunway = 0, taken = 0;
    // Full ILS go first and the other localizers second, so an ILS wins its runway end even when
    // the file lists a plain localizer for it earlier. Within one pass the first one listed wins,
    // and the later ones are counted in taken.
    for (int pass = 0; pass < 2; ++pass)
        for (const TXLocalizer& loc : FLocalizers) {
            if (loc.IsILS != (pass == 0))
                continue;
            const QString freq = Fixed(loc.Freq, 2);
            const INodePtr end = findEnd(loc.Airport, loc.Runway);
            if (!end) {
                if (missing == mAirport) {
                    ++noAirport;
                    LogLimited(QStringLiteral("ILS left out"),
                               FormatInv(u"%s: the ILS %s (%s MHz) of %s %s is left out: the database has no airport %s",
                                         {loc.Where, loc.Ident, freq, loc.Airport, loc.Runway, loc.Airport}));
                } else {
                    ++noRunway;
                    LogLimited(QStringLiteral("ILS left out"),
                               FormatInv(u"%s: the ILS %s (%s MHz) of %s %s is left out: the database has no runway "
                                         u"end %s at %s",
                                         {loc.Where, loc.Ident, freq, loc.Airport, loc.Runway, loc.Runway,
                                          loc.Airport}));
                }
                continue;
            }
            if (withLocalizer.contains(end.get())) {
                ++taken;
                LogLimited(QStringLiteral("ILS left out"),
                           FormatInv(u"%s: the localizer %s (%s MHz) of %s %s is left out: the runway end has one",
                                     {loc.Where, loc.Ident, freq, loc.Airport, loc.Runway}));
                continue;
            }
            // Marked before the course is worked out: an end whose localizer has no course is
            // still occupied and may still receive a DME.
            withLocalizer.insert(end.get());
            end->SetAttr(u"Freq", freq);
            QString course;
            if (MagneticCourseText(end, loc.Course, course)) {
                end->SetAttr(u"LOC", course);
            } else {
                // Empties the attribute, so that a course from earlier data does not stand beside
                // the new frequency.
                end->SetAttr(u"LOC", QString());
                // These are counted in imported as well, so the number reported is a part of the
                // imported ones and not an addition to them.
                ++FNoCourse;
                LogLimited(QStringLiteral("ILS without a course"),
                           FormatInv(u"%s: the ILS %s of %s %s is imported without a course: %s",
                                     {loc.Where, loc.Ident, loc.Airport, loc.Runway,
                                      std::isnan(loc.Course) ? QStringLiteral("the file gives none")
                                                             : QStringLiteral("the runway end has no position")}));
            }
            const QString endKey = loc.Airport + u'|' + loc.Runway;
            // The slope with the localizer's own identifier is preferred; failing that, the first
            // one listed for the runway end is used. With neither, "GlideSlope" stays empty from
            // the clearing above.
            auto slope = FGlideSlopes.constFind(endKey + u'|' + loc.Ident);
            if (slope == FGlideSlopes.constEnd())
                slope = FGlideSlopes.constFind(endKey);
            if (slope != FGlideSlopes.constEnd())
                end->SetAttr(u"GlideSlope", Fixed(*slope, 2));
            ++imported;
        }

    int withDme = 0, dmesLeftOut = 0;
    for (const TXNavaid& dme : FILSDmes) {
        const INodePtr end = findEnd(dme.Airport, dme.Runway);
        if (end && withLocalizer.contains(end.get())) {
            // Counts runway ends and not DMEs: a second DME for the same end finds the mark
            // already set and leaves the number alone.
            if (end->GetAttr(u"ILSDme").isEmpty())
                ++withDme;
            end->SetAttr(u"ILSDme", QStringLiteral("D"));
        } else {
            // Covers both an end the database lacks and an end that received no localizer; the two
            // are not told apart in the message.
            ++dmesLeftOut;
        }
    }

    AddInfo(FormatInv(u"X-Plane's ILS: %d imported on runway ends, %d of them with a DME", {imported, withDme}));
    if (dmesLeftOut > 0)
        AddInfo(FormatInv(u"  %d DMEs of ILS left out: their runway end has no ILS of the file", {dmesLeftOut}));
    if (noAirport + noRunway > 0)
        AddInfo(FormatInv(u"  %d left out: the database has not their airport (%d) or runway end (%d) (the log names "
                          u"them)",
                          {noAirport + noRunway, noAirport, noRunway}));
    if (taken > 0)
        AddInfo(FormatInv(u"  %d localizers left out: their runway end has one (an ILS's before a LOC's, LDA's or "
                          u"SDF's; the log names them)",
                          {taken}));
    if (FNoCourse > 0)
        AddInfo(FormatInv(u"  %d imported without a course (the log names them)", {FNoCourse}));
}
