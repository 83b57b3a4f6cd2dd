// OurAirports' airports and runways in the place of the database's, with
// runway ends from X-Plane's apt.dat where OurAirports does not place them
// and the database's ILS kept on the new ends of the same designator.
#include <cmath>

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "navdb/UNavData.h"
#include "navimport/UImportReaders.h"
#include "navimport/UOurAirportsImport.h"

namespace {

// Replaces the airports and runway ends of the database with those of the tables read before.
// StoreOurAirports first builds the new airports and saves the old ILS texts, and only then
// empties the old lists. Runways follow in two rounds: the rows of runways.csv, placed by their
// own cells or by a matching runway of apt.dat, then apt.dat's runways for airports that
// runways.csv does not name. Both rounds store through one lambda, which makes two linked nodes
// per runway. The other functions normalise and compare designators, so that differently written
// names of one runway end meet.
constexpr double FeetPerNM = 6076.12;
// apt.dat's runway of an airport is OurAirports' runway when its ends lie
// this close (NM) to OurAirports' ends.
constexpr double SameEndNM = 0.2;

// Cells of the tables (OurAirportsColumns).
enum { aIdent, aType, aName, aLat, aLon, aCountry, aCity, aIcao };
// The numbers jump from 3 to 9 because ReadRunwayEnd counts on from an end's ident: +1 latitude,
// +2 longitude, +3 elevation, +4 heading. The displaced threshold is +5, hence 8 and 14 below. All
// must follow the order in OurAirportsColumns.
enum { rAirport, rLength, rClosed, rLeIdent, rHeIdent = 9, rWidth = 15 };
constexpr int LeDisplaced = 8;
constexpr int HeDisplaced = 14;

QString Upper(const QString& AText)
{
    return AText.trimmed().toUpper();
}

QString Fixed(double AValue, int ADecimals)
{
    return FloatToStrFixedInv(AValue, ADecimals);
}

double Distance(const TLatLon& A, const TLatLon& B)
{
    return LatLonDistance(A, B, EarthRadiusNM);
}

// Returns false only when the end has no valid position. Ident, elevation and heading are filled
// in before that is known, because the caller may still get the position from apt.dat and needs
// the ident to find it there.
bool ReadRunwayEnd(const TCSVRow& ARow, int AFirst, TOAEnd& AEnd)
{
    AEnd = TOAEnd();
    AEnd.Ident = Upper(ARow[size_t(AFirst)]);
    double elev = 0;
    if (TryParseFeet(ARow[size_t(AFirst + 3)], elev))
        AEnd.Elev = FiveDigits(elev);
    AEnd.HasHdg = TryParseNumber(ARow[size_t(AFirst + 4)].trimmed(), AEnd.Hdg);
    double lat = 0, lon = 0;
    if (!TryParseNumber(ARow[size_t(AFirst + 1)].trimmed(), lat) ||
        !TryParseNumber(ARow[size_t(AFirst + 2)].trimmed(), lon) || !IsValidLatLon(lat, lon))
        return false;
    AEnd.Pos = MakeLatLon(lat, lon);
    return true;
}

// Feet, 0 when not given.
double CellFeet(const QString& ACell)
{
    double value = 0;
    return TryParseFeet(ACell, value) ? value : 0;
}

} // namespace

// Exactly four capitals A to Z, so the text must be trimmed and in upper case already; a code with
// a digit, such as K1G4, fails.
bool IsICAOCode(const QString& AText)
{
    if (AText.size() != 4)
        return false;
    for (QChar c : AText)
        if (c < u'A' || c > u'Z')
            return false;
    return true;
}

// Three or four capitals or digits. A code such as CA-0123 fails by its length and its hyphen.
bool IsAlnumCode(const QString& AText)
{
    if (AText.size() < 3 || AText.size() > 4)
        return false;
    for (QChar c : AText)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

// Padding comes first, so that 9L and 09L give the same number and side.
bool ParseEndDesignator(const QString& AText, QString& ANumber, QString& ASide)
{
    return ParseRunwayDesignator(PadRunwayNumber(AText), ANumber, ASide);
}

// The common form for comparing designators and for keys. Text that is no runway designator gives
// an empty string, which callers must test for, as two empty results would compare equal.
QString NormalizeRunwayIdent(const QString& AText)
{
    QString number, side;
    return ParseEndDesignator(AText, number, side) ? number + side : QString();
}

// True for 09L and 10L, and across the end of the circle for 36 and 01, where the difference is
// 35. Equal numbers fail, and so do different sides such as 09L and 10R. Both numbers need two
// digits: an unpadded 9L fails because its first two characters are no number.
bool NumberedOneApart(const QString& A, const QString& B)
{
    if (A.size() < 2 || B.size() < 2)
        return false;
    bool okA = false, okB = false;
    const int a = A.left(2).toInt(&okA);
    const int b = B.left(2).toInt(&okB);
    if (!okA || !okB || A.mid(2).compare(B.mid(2), Qt::CaseInsensitive) != 0)
        return false;
    const int d = std::abs(a - b);
    return d == 1 || d == 35;
}

// Keeps a neighbour of similar number but other size from being taken for the runway. A given
// length of 6000 ft accepts ends that lie 4000 to 9000 ft apart; without a given length there is
// nothing to compare and the runway passes.
bool AptLengthPlausible(const TAptRunway& ARunway, double ALengthFt)
{
    if (ALengthFt <= 0)
        return true;
    const double ratio = Distance(ARunway.Pos[0], ARunway.Pos[1]) * FeetPerNM / ALengthFt;
    return ratio >= 2.0 / 3.0 && ratio <= 1.5;
}

// The steps depend on their order. The ILS texts must be copied before the old lists are cleared,
// and the airports must exist before runways are hung on them. The runways of apt.dat that belong
// to placed rows must be marked before unplaced rows look for a match. Nothing is rolled back if a
// step throws after the lists are cleared.
void TOurAirportsImport::StoreOurAirports()
{
    const TCSVRows& airportRows = FTables[oatAirports].Rows;
    const TCSVRows& runwayRows = FTables[oatRunways].Rows;

    // 1. The airports, ICAO codes first.
    QHash<QString, INodePtr> airportOf; // code -> new airport
    std::vector<INodePtr> newAirports;
    // Rows of runways.csv name their airport by ident, while the nodes carry the code, which may
    // differ. The first map leads from a row to its airport, the second back to the ident for
    // lookups in apt.dat. Both hold stored airports only.
    QHash<QString, QString> codeOfIdent, identOfCode;
    int otherTypes = 0, withoutCode = 0, duplicates = 0;
    // Two passes let an ICAO code win over an equal ident, whatever the order of the rows. If the
    // first row has the ident ABCD and no ICAO code, and a later one the ICAO code ABCD, the later
    // row gets the code and the first is left out as a duplicate. The tests on icao are opposites,
    // so a row goes further in just one pass and is counted once.
    for (int pass = 0; pass < 2; ++pass)
        for (const TCSVRow& row : airportRows) {
            const QString type = row[aType].trimmed().toLower();
            if (type != QLatin1String("small_airport") && type != QLatin1String("medium_airport") &&
                type != QLatin1String("large_airport")) {
                // Both passes meet this row, so only the first counts it.
                if (pass == 0)
                    ++otherTypes;
                continue;
            }
            const QString ident = Upper(row[aIdent]);
            const QString icao = Upper(row[aIcao]);
            QString code;
            if (pass == 0) {
                if (!IsICAOCode(icao))
                    continue;
                code = icao;
            } else {
                if (IsICAOCode(icao))
                    continue;
                if (!IsICAOCode(ident) && !IsAlnumCode(ident)) {
                    ++withoutCode;
                    continue;
                }
                code = ident;
            }
            double lat = 0, lon = 0;
            if (!TryParseNumber(row[aLat].trimmed(), lat) || !TryParseNumber(row[aLon].trimmed(), lon) ||
                !IsValidLatLon(lat, lon)) {
                ++withoutCode;
                LogLimited(QStringLiteral("airports left out"),
                           FormatInv(u"the airport %s is left out: the file gives no position", {ident}));
                continue;
            }
            if (airportOf.contains(code)) {
                ++duplicates;
                LogLimited(QStringLiteral("airports left out"),
                           FormatInv(u"the airport %s (%s) is left out: %s",
                                     {code, ident,
                                      pass == 0 ? QStringLiteral("an airport before it in the file has its code")
                                                : QStringLiteral("another airport has it as its ICAO code")}));
                continue;
            }
            const INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
            airport->SetAttr(u"ID", code);
            airport->SetAttr(u"Name", CleanText(row[aName]));
            airport->SetAttr(u"City", CleanText(row[aCity]));
            airport->SetAttr(u"Country", Upper(row[aCountry]));
            airport->SetAttr(u"Lat", Fixed(lat, 6));
            airport->SetAttr(u"Lon", Fixed(lon, 6));
            airportOf.insert(code, airport);
            newAirports.push_back(airport);
            // Airports that were left out never get here, so their runway rows find no code later
            // and are skipped.
            codeOfIdent.insert(ident, code);
            identOfCode.insert(code, ident);
        }

    // 2. The ILS of the database's runway ends, by airport and designator.
    QHash<QString, TKeptILS> keptILS;
    // Only ends with a frequency are kept. Most nodes are visited twice, which does no harm, as
    // the second insert writes the same key again. The designator is padded so that the key, such
    // as EDDF|07L, equals the one built from the new end.
    ForEachRunwayNode(FNavData, [&](const INodePtr& AEnd) {
        if (AEnd->GetAttr(u"Freq").trimmed().isEmpty())
            return;
        keptILS.insert(AEnd->GetAttr(u"ID") + u'|' + PadRunwayNumber(AEnd->GetAttr(u"RwyNo") + AEnd->GetAttr(u"RwyOrd")),
                       TKeptILS{AEnd->GetAttr(u"Freq"), AEnd->GetAttr(u"LOC"), AEnd->GetAttr(u"GlideSlope"),
                                AEnd->GetAttr(u"ILSDme")});
    });
    const INodeCollectionPtr oldRunways = FNavData.DB_Runways->GetNodeList();
    const INodeCollectionPtr airportList = FNavData.DB_Airports->GetNodeList();

    // 3. The new airports in the place of the old.
    const int oldAirports = airportList->GetCount();
    // Taken before the lists are cleared, because the report names both numbers.
    const int oldEnds = oldRunways->GetCount();
    // The old ends point at each other through raw data pointers: unlink
    // them before the list lets them go.
    for (int i = 0; i < oldEnds; ++i)
        oldRunways->GetItem(i)->SetData(nullptr);
    airportList->Clear();
    oldRunways->Clear();
    for (const INodePtr& airport : newAirports)
        airportList->Add(airport);
    // Sorted before any runway is stored, since step 7 walks this list and takes its order from
    // it.
    airportList->Sort(CompareNodesByID);

    // False when no apt.dat was picked, when it could not be read and when it held no usable
    // runway.
    const bool aptRead = !FApt.isEmpty();
    QSet<QString> usedApt; // code "|" index in the airport's apt.dat list
    // An airport may stand in apt.dat under its code or under its OurAirports ident; the code is
    // tried first. The pointer leads into FApt, so FApt must not change while it is in use.
    auto findAptRunways = [&](const QString& ACode, const QString& AIdent) -> const std::vector<TAptRunway>* {
        auto it = FApt.constFind(ACode);
        if (it == FApt.constEnd())
            it = FApt.constFind(AIdent);
        return it == FApt.constEnd() ? nullptr : &*it;
    };
    // One elevation for the whole airport, which both ends of a runway then share. It stands in
    // only where an end has none of its own.
    auto aptElevation = [&](const QString& ACode, const QString& AIdent) -> QString {
        auto it = FAptElevations.constFind(ACode);
        if (it == FAptElevations.constEnd())
            it = FAptElevations.constFind(AIdent);
        return it == FAptElevations.constEnd() ? QString() : FiveDigits(*it);
    };

    // 4. apt.dat's runways that OurAirports places itself are not offered to
    //    its other runways.
    if (aptRead)
        for (const TCSVRow& row : runwayRows) {
            if (row[rClosed].trimmed() == QLatin1String("1"))
                continue;
            const QString ident = Upper(row[rAirport]);
            const auto code = codeOfIdent.constFind(ident);
            if (code == codeOfIdent.constEnd())
                continue;
            TOAEnd ends[2];
            // A row that lacks either position reserves nothing here; it is one of those that step
            // 6 tries to match.
            if (!ReadRunwayEnd(row, rLeIdent, ends[0]) || !ReadRunwayEnd(row, rHeIdent, ends[1]))
                continue;
            const std::vector<TAptRunway>* list = findAptRunways(*code, ident);
            if (!list)
                continue;
            const QString n0 = NormalizeRunwayIdent(ends[0].Ident);
            const QString n1 = NormalizeRunwayIdent(ends[1].Ident);
            for (size_t j = 0; j < list->size(); ++j) {
                const TAptRunway& apt = (*list)[j];
                const QString d0 = NormalizeRunwayIdent(apt.Des[0]);
                const QString d1 = NormalizeRunwayIdent(apt.Des[1]);
                // The two sources may list the ends in opposite order, so 09/27 equals 27/09. The
                // empty tests keep two unreadable designators from counting as the same name.
                const bool sameNames =
                    !n0.isEmpty() && !n1.isEmpty() && ((n0 == d0 && n1 == d1) || (n0 == d1 && n1 == d0));
                // Catches a runway whose numbers differ between the sources. 0.2 NM is about 1215
                // ft, and both ends must be that close, in one order or the other.
                const bool sameEnds = (Distance(apt.Pos[0], ends[0].Pos) <= SameEndNM &&
                                       Distance(apt.Pos[1], ends[1].Pos) <= SameEndNM) ||
                                      (Distance(apt.Pos[0], ends[1].Pos) <= SameEndNM &&
                                       Distance(apt.Pos[1], ends[0].Pos) <= SameEndNM);
                // The search goes on after a hit, so one row can mark several runways of apt.dat.
                // The key carries the airport's code even if the list was found by ident, as
                // matchAptRunway builds it the same way.
                if (sameNames || sameEnds)
                    usedApt.insert(*code + u'|' + QString::number(j));
            }
        }

    // 5. The airports that runways.csv names.
    QSet<QString> namedByRunways;
    // Closed rows and rows that are left out later count as well, so an airport whose runways are
    // all closed gets none from apt.dat in step 7.
    for (const TCSVRow& row : runwayRows) {
        const auto code = codeOfIdent.constFind(Upper(row[rAirport]));
        if (code != codeOfIdent.constEnd())
            namedByRunways.insert(*code);
    }

    int endsStored = 0, keptCount = 0;
    // Expects both positions to be set and both idents to be readable as designators, which the
    // callers check. It changes Thr and Disp of the ends it is given.
    auto storeRunwayPair = [&](TOAEnd (&AEnds)[2], double ALength, double AWidth, const QString& ACode,
                               const INodePtr& AAirport) {
        // A loop of its own, because the heading below runs from threshold to threshold and needs
        // both of them moved first.
        for (int e = 0; e < 2; ++e) {
            TOAEnd& end = AEnds[e];
            const TOAEnd& other = AEnds[1 - e];
            end.Thr = end.Pos;
            // The threshold moves from the runway's end towards the other end: 600 ft is 600 /
            // 6076.12, about 0.099 NM. A negative value is set to 0, so the end itself is the
            // threshold.
            if (end.Disp > 0)
                end.Thr = LatLonDestination(end.Pos, LatLonAzimuth(end.Pos, other.Pos), end.Disp / FeetPerNM,
                                            EarthRadiusNM);
            else
                end.Disp = 0;
        }
        INodePtr nodes[2];
        for (int e = 0; e < 2; ++e) {
            const TOAEnd& end = AEnds[e];
            const TOAEnd& other = AEnds[1 - e];
            QString number, side;
            ParseEndDesignator(end.Ident, number, side);
            const INodePtr node = NewNode(QStringLiteral("Runway"), ntElement);
            node->SetAttr(u"ID", ACode);
            node->SetAttr(u"RwyNo", number);
            node->SetAttr(u"RwyOrd", side);
            node->SetAttr(u"RwyName", number + side);
            const QString length = ALength > 0 ? FiveDigits(ALength) : QString();
            if (!length.isEmpty())
                node->SetAttr(u"Len", length);
            node->SetAttr(u"Elev", end.Elev);
            // The node's position is the landing threshold, not the end of the runway, when the
            // two differ.
            node->SetAttr(u"Lat", Fixed(end.Thr.Latitude, 6));
            node->SetAttr(u"Lon", Fixed(end.Thr.Longitude, 6));
            const QString displaced = PositiveFeet(end.Disp);
            if (!displaced.isEmpty())
                node->SetAttr(u"Displaced", displaced);
            const QString width = PositiveFeet(AWidth);
            if (!width.isEmpty())
                node->SetAttr(u"Width", width);
            const double heading = LatLonAzimuth(end.Thr, other.Thr);
            node->SetAttr(u"TrueHeading", Fixed(heading, 6));
            // The variation is positive to the east and is therefore subtracted: a true heading of
            // 90 with 3 degrees east gives 87.
            const QString bearing = FormatBearing(heading - MagneticVariationAt(end.Thr));
            node->SetAttr(u"Bearing", bearing);
            // The runway's own bearing is the default; a course kept from the database replaces it
            // below.
            node->SetAttr(u"LOC", bearing);
            // The designator must be the same as before. An end that was renumbered finds no entry
            // and loses its ILS.
            const auto ils = keptILS.constFind(ACode + u'|' + number + side);
            if (ils != keptILS.constEnd()) {
                node->SetAttr(u"Freq", ils->Freq);
                if (!ils->Course.isEmpty())
                    node->SetAttr(u"LOC", ils->Course);
                node->SetAttr(u"GlideSlope", ils->GlideSlope);
                node->SetAttr(u"ILSDme", ils->Dme);
                ++keptCount;
            }
            // The same node goes into the database's runway list here and under its airport below,
            // so a change through one list shows in the other.
            FNavData.DB_Runways->GetNodeList()->Add(node);
            nodes[e] = node;
        }
        // These are raw pointers that own nothing; the lists keep the nodes alive. Whoever removes
        // the ends must unlink them first, as is done above for the old ones.
        nodes[0]->SetData(nodes[1].get());
        nodes[1]->SetData(nodes[0].get());
        AAirport->GetNodeList()->Add(nodes[0]);
        AAirport->GetNodeList()->Add(nodes[1]);
        endsStored += 2;
    };

    // apt.dat's runway for one of OurAirports' that it does not place:
    // 0 none, 1 the same designators, 2 renumbered since.
    auto matchAptRunway = [&](const QString& ACode, const QString& AIdent, double ALength, TOAEnd (&AEnds)[2],
                              double& AWidth) {
        const std::vector<TAptRunway>* list = findAptRunways(ACode, AIdent);
        if (!list)
            return 0;
        const QString n0 = NormalizeRunwayIdent(AEnds[0].Ident);
        const QString n1 = NormalizeRunwayIdent(AEnds[1].Ident);
        // Without two readable designators there is nothing to match by, so an unplaced helipad or
        // water lane ends here.
        if (n0.isEmpty() || n1.isEmpty())
            return 0;
        int result = 0;
        size_t found = 0;
        int orientation = 0;
        int candidates = 0;
        size_t candidate = 0;
        int candidateOrientation = 0;
        for (size_t i = 0; i < list->size() && result == 0; ++i) {
            if (usedApt.contains(ACode + u'|' + QString::number(i)))
                continue;
            const TAptRunway& apt = (*list)[i];
            // j is the end of apt.dat's runway that belongs to AEnds[0]. For 09/27 in the table
            // and 27/09 in apt.dat it is 1. An exact match ends the search at once, whatever
            // candidates came before.
            for (int j = 0; j < 2; ++j)
                if (NormalizeRunwayIdent(apt.Des[j]) == n0 && NormalizeRunwayIdent(apt.Des[1 - j]) == n1) {
                    result = 1;
                    found = i;
                    orientation = j;
                    break;
                }
            if (result)
                break;
            // Both ends must have moved by one number, as when 09/27 is found as 10/28. Such a
            // runway is only noted, because an exact match may still follow in the list.
            for (int j = 0; j < 2; ++j)
                if (NumberedOneApart(apt.Des[j], n0) && NumberedOneApart(apt.Des[1 - j], n1) &&
                    AptLengthPlausible(apt, ALength)) {
                    ++candidates;
                    candidate = i;
                    candidateOrientation = j;
                }
        }
        if (result == 0) {
            // With two or more candidates nothing tells which one is meant, so the runway stays
            // unplaced rather than being put in a wrong place.
            if (candidates != 1)
                return 0;
            result = 2;
            found = candidate;
            orientation = candidateOrientation;
        }
        // Marked so that no later row of this airport can take the same runway again.
        usedApt.insert(ACode + u'|' + QString::number(found));
        const TAptRunway& apt = (*list)[found];
        // The table's width takes precedence; apt.dat's, which may be 0 as well, only fills a gap.
        if (AWidth <= 0)
            AWidth = apt.WidthFt;
        for (int k = 0; k < 2; ++k) {
            // With orientation 1 the ends are swapped: end 0 takes apt.dat's end 1, and end 1 its
            // end 0.
            const int from = (k + orientation) % 2;
            // Both positions are replaced, even if the table gave one of them, so that the two
            // ends of a runway come from one source.
            AEnds[k].Pos = apt.Pos[from];
            AEnds[k].AptDisp = apt.DispFt[from];
            if (AEnds[k].Elev.isEmpty())
                AEnds[k].Elev = aptElevation(ACode, AIdent);
        }
        return result;
    };

    // 6. OurAirports' runways.
    int closed = 0, notPlaced = 0, others = 0, placedByApt = 0, renumbered = 0;
    for (const TCSVRow& row : runwayRows) {
        const QString ident = Upper(row[rAirport]);
        const auto codeIt = codeOfIdent.constFind(ident);
        if (codeIt == codeOfIdent.constEnd())
            continue;
        const QString code = *codeIt;
        if (row[rClosed].trimmed() == QLatin1String("1")) {
            ++closed;
            continue;
        }
        TOAEnd ends[2];
        const bool placed0 = ReadRunwayEnd(row, rLeIdent, ends[0]);
        const bool placed1 = ReadRunwayEnd(row, rHeIdent, ends[1]);
        double length = CellFeet(row[rLength]);
        double width = CellFeet(row[rWidth]);
        bool byApt = false;
        // One missing position is enough to need apt.dat, because heading and thresholds are
        // worked out from both ends.
        if (!placed0 || !placed1) {
            const int match = matchAptRunway(code, ident, length, ends, width);
            if (match == 0) {
                ++notPlaced;
                LogLimited(QStringLiteral("runways left out"),
                           FormatInv(u"the runway %s/%s of %s is left out: the file does not place both its ends%s",
                                     {row[rLeIdent].trimmed(), row[rHeIdent].trimmed(), code,
                                      aptRead ? QStringLiteral(", nor does apt.dat") : QString()}));
                continue;
            }
            byApt = true;
            ++placedByApt;
            if (match == 2) {
                ++renumbered;
                LogLimited(QStringLiteral("runways placed by apt.dat"),
                           FormatInv(u"the runway %s/%s of %s is placed by apt.dat's runway of ends numbered one apart "
                                     u"(renumbered since)",
                                     {ends[0].Ident, ends[1].Ident, code}));
            }
        }
        QString number, side;
        // Only success matters here; number and side are overwritten and not used. Runways matched
        // with apt.dat pass for certain, since the match needed readable designators, so this
        // catches helipads and water lanes that the table places itself.
        if (!ParseEndDesignator(ends[0].Ident, number, side) || !ParseEndDesignator(ends[1].Ident, number, side)) {
            ++others;
            LogLimited(QStringLiteral("runways left out"),
                       FormatInv(u"the runway %s/%s of %s is left out: the database keeps no helipad, water lane or "
                                 u"other runway of its kind",
                                 {ends[0].Ident, ends[1].Ident, code}));
            continue;
        }
        // Without a length in the table the distance between apt.dat's ends is taken: 1.5 NM gives
        // about 9114 ft. A runway that the table places itself stays without a length.
        if (byApt && length <= 0)
            length = Distance(ends[0].Pos, ends[1].Pos) * FeetPerNM;
        const int dispCells[2] = {LeDisplaced, HeDisplaced};
        for (int e = 0; e < 2; ++e) {
            double disp = 0;
            // The table's displaced threshold counts only if it is above 0. Otherwise apt.dat's is
            // used, which is 0 unless matchAptRunway has set it.
            ends[e].Disp = TryParseFeet(row[size_t(dispCells[e])], disp) && disp > 0 ? disp : ends[e].AptDisp;
        }
        // The airport is there for certain, as airportOf and codeOfIdent are filled together.
        storeRunwayPair(ends, length, width, code, airportOf.value(code));
    }

    // 7. apt.dat's runways for the airports that runways.csv does not name,
    //    in the order of their codes, so that every import stores them alike.
    int aptRunways = 0, aptAirports = 0;
    if (aptRead)
        for (int a = 0; a < airportList->GetCount(); ++a) {
            const INodePtr airport = airportList->GetItem(a);
            const QString code = airport->GetAttr(u"ID");
            if (namedByRunways.contains(code))
                continue;
            const QString ident = identOfCode.value(code);
            const std::vector<TAptRunway>* list = findAptRunways(code, ident);
            if (!list)
                continue;
            int stored = 0;
            // usedApt need not be asked: its keys carry codes of airports that runways.csv names,
            // and those were skipped above.
            for (const TAptRunway& apt : *list) {
                TOAEnd ends[2];
                for (int e = 0; e < 2; ++e) {
                    ends[e].Ident = NormalizeRunwayIdent(apt.Des[e]);
                    ends[e].Pos = apt.Pos[e];
                    ends[e].Disp = apt.DispFt[e];
                    ends[e].Elev = aptElevation(code, ident);
                }
                // Tested before storing, because storeRunwayPair does not check the designators
                // itself.
                if (ends[0].Ident.isEmpty() || ends[1].Ident.isEmpty())
                    continue;
                storeRunwayPair(ends, Distance(apt.Pos[0], apt.Pos[1]) * FeetPerNM, apt.WidthFt, code, airport);
                ++stored;
            }
            aptRunways += stored;
            // Counts only airports that really got a runway, not those whose apt.dat entries were
            // all skipped.
            if (stored > 0)
                ++aptAirports;
        }

    // 8. The report.
    AddInfo(FormatInv(u"OurAirports' airports: %d imported with %d runway ends, in the place of the database's %d "
                      u"airports and %d runway ends",
                      {int(newAirports.size()), endsStored, oldAirports, oldEnds}));
    // The lines on what was left out appear only when there is something to tell.
    if (otherTypes + withoutCode + duplicates > 0)
        AddInfo(FormatInv(u"  left out: %d heliports, seaplane bases, balloon ports and closed ones; %d without a code "
                          u"(the codes that OurAirports makes up, CA-0123, are none); %d with the code of one before "
                          u"them (the log names those)",
                          {otherTypes, withoutCode, duplicates}));
    if (aptRead) {
        AddInfo(FormatInv(u"  %d runways whose ends the file does not place placed by X-Plane's apt.dat (%d of them by "
                          u"ends numbered one apart, renumbered since: the log names them)",
                          {placedByApt, renumbered}));
        AddInfo(FormatInv(u"  %d runways of %d airports for which the file names none taken from X-Plane's apt.dat",
                          {aptRunways, aptAirports}));
    }
    if (closed + notPlaced + others > 0)
        AddInfo(FormatInv(u"  runways left out: %d closed, %d whose two ends the file does not place%s, %d helipads, "
                          u"water lanes and others (the log names them)",
                          {closed, notPlaced, aptRead ? QStringLiteral(" (nor apt.dat)") : QString(), others}));
    AddInfo(QStringLiteral("  the magnetic bearings of the runway ends by ") + MagneticModelText());
    AddInfo(FormatInv(u"  the ILS of %d runway ends kept from the database (OurAirports has none)", {keptCount}));
    // Set last, so an exception in any step before leaves it as it was.
    FImported = true;
}
