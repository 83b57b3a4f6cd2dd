// The FAA's open public airports and their runway ends in the place of the
// database's airports of the United States and its territories.
#include <QSet>
#include <cmath>

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "navdb/UNavData.h"
#include "navimport/UFAAImport.h"
#include "navimport/UImportReaders.h"

namespace {

namespace rwy {
// Cells of APT_RWY rows. Each value is the column's place in the list FAAColumns returns for
// ftAptRwy, so the two change together.
enum
{
    EffDate,
    SiteNo,
    ID,
    Len,
    Width
};
}

namespace rwyend {
// Cells of APT_RWY_END rows, in the order of that table's FAAColumns list. The Displaced cells
// describe the landing threshold where it lies apart from the physical end given by Lat and Lon.
enum
{
    EffDate,
    SiteNo,
    RwyID,
    EndID,
    TrueAlignment,
    Lat,
    Lon,
    Elev,
    DisplacedLat,
    DisplacedLon,
    DisplacedElev,
    DisplacedLen
};
}

// Turns a LatLonDistance in nautical miles into feet, for a displaced threshold whose length the
// file does not give.
constexpr double FeetPerNM = 6076.12;

QString Fixed(double AValue, int ADecimals)
{
    return FloatToStrFixedInv(AValue, ADecimals);
}

// Trimmed because the results are joined into hash keys: a site number padded in one table must
// still match the same number in another. The row must have the cell; the index is not checked
// here.
QString Cell(const TCSVRow& ARow, int ACell)
{
    return ARow[static_cast<size_t>(ACell)].trimmed();
}

bool ParseCell(const TCSVRow& ARow, int ACell, double& AValue)
{
    return TryParseNumber(Cell(ARow, ACell), AValue);
}

} // namespace

// Each letter A to Z is first made small, then made a capital again when it starts a word, so the
// result does not depend on the case of the input.
QString TitleCaseName(const QString& AText)
{
    QString text = CleanText(AText);
    bool wordStart = true;
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
        const bool letter = c >= u'a' && c <= u'z';
        if (letter && wordStart)
            c = QChar(c.unicode() - (u'a' - u'A'));
        // A digit is not a letter, yet it does not start a word: after the 1 of 21ST the flag is
        // false and ST becomes st. An apostrophe, a space or a hyphen sets it, so the H of O'HARE
        // stays a capital.
        wordStart = !letter && !(c >= u'0' && c <= u'9');
    }
    return text;
}

// The order of the steps matters. The new codes are collected first, since they decide which
// airports and runways of the database go; the old runways go before the new ends are added,
// because both carry airport codes as ID and the new ones would be dropped too. StoreILS and
// StoreMarkers come last, when FEndRegistry holds the new ends.
void TFAAImport::StoreAirports()
{
    const TCSVRows& airportRows = FTables[ftAptBase].Rows;

    // 1. The new airports.
    QHash<QString, INodePtr> replaced; // code -> new node, or null for a dropped airport
    // Held back from the database's list until its old airports are gone, so that the dropping
    // pass does not meet the new ones.
    std::vector<INodePtr> newAirports;
    // The runway tables name their airport by SITE_NO, not by code, hence this second index.
    QHash<QString, INodePtr> airportOfSite;
    for (int index : FSelectedRows) {
        const TCSVRow& row = airportRows[static_cast<size_t>(index)];
        const QString code = FAAAirportCode(row);
        TLatLon pos;
        ReadRowLatLon(row, faaapt::Lat, faaapt::Lon, pos);
        const INodePtr node = NewNode(QStringLiteral("Airport"), ntElement);
        node->SetAttr(u"ID", code);
        node->SetAttr(u"Name", TitleCaseName(row[faaapt::Name]));
        node->SetAttr(u"City", TitleCaseName(row[faaapt::City]));
        const QString state = Cell(row, faaapt::State).toUpper();
        // A territory may stand in the state cell: PR there is stored as PR whatever the country
        // cell says, while TX is no FAA country code and the country cell, such as US, is stored.
        node->SetAttr(u"Country", IsFAACountry(state) ? state : Cell(row, faaapt::Country).toUpper());
        node->SetAttr(u"Lat", Fixed(pos.Latitude, 6));
        node->SetAttr(u"Lon", Fixed(pos.Longitude, 6));
        replaced.insert(code, node);
        newAirports.push_back(node);
        airportOfSite.insert(Cell(row, faaapt::SiteNo), node);
    }

    // 2. and 3. The database's airports of the FAA's countries, and those
    //    whose code an FAA airport takes, go with their runways.
    const INodeCollectionPtr airportList = FNavData.DB_Airports->GetNodeList();
    std::vector<INodePtr> keptAirports;
    int droppedAirports = 0;
    for (int i = 0; i < airportList->GetCount(); ++i) {
        const INodePtr airport = airportList->GetItem(i);
        const QString id = airport->GetAttr(u"ID");
        // An airport stays when its country is not one of the FAA's and no new airport has its
        // code. A field with the country CA still goes if an imported airport has the same ID.
        if (!IsFAACountry(airport->GetAttr(u"Country")) && !replaced.contains(id)) {
            keptAirports.push_back(airport);
            continue;
        }
        ++droppedAirports;
        // The null entry lets the runway pass below find the runways of an airport dropped without
        // a successor. An entry that exists is left alone, as it holds the new node.
        if (!replaced.contains(id))
            replaced.insert(id, nullptr);
    }
    airportList->Clear();
    for (const INodePtr& airport : keptAirports)
        airportList->Add(airport);
    const INodeCollectionPtr runwayList = FNavData.DB_Runways->GetNodeList();
    std::vector<INodePtr> keptRunways;
    for (int i = 0; i < runwayList->GetCount(); ++i) {
        const INodePtr runway = runwayList->GetItem(i);
        // A runway's ID is its airport's code, so this one test covers both replaced and merely
        // dropped airports.
        if (!replaced.contains(runway->GetAttr(u"ID"))) {
            keptRunways.push_back(runway);
            continue;
        }
        // The ends of a pair point at each other through raw pointers:
        // unlinked before the list lets them go.
        if (auto* other = static_cast<INode*>(runway->GetData()))
            other->SetData(nullptr);
        runway->SetData(nullptr);
    }
    runwayList->Clear();
    for (const INodePtr& runway : keptRunways)
        runwayList->Add(runway);

    // 4. The new airports join the list.
    for (const INodePtr& airport : newAirports)
        airportList->Add(airport);
    // The new airports were appended in file order; sorting brings the whole list back into the
    // order of CompareNodesByID.
    airportList->Sort(CompareNodesByID);

    // 5. and 6. Runway sizes and end positions.
    QHash<QString, std::pair<QString, QString>> sizes;
    // Sizes are kept per runway, under SITE_NO and RWY_ID, and serve both of its ends. Without
    // APT_RWY the hash stays empty and the ends get neither Len nor Width.
    if (TablePresent(ftAptRwy))
        for (const TCSVRow& row : FTables[ftAptRwy].Rows)
            if (FAirports.contains(Cell(row, rwy::SiteNo)))
                sizes.insert(Cell(row, rwy::SiteNo) + u'|' + Cell(row, rwy::ID),
                             {Cell(row, rwy::Len), Cell(row, rwy::Width)});
    const TCSVRows& endRows = FTables[ftAptRwyEnd].Rows;
    QHash<QString, TLatLon> endPositions;
    // Gathered in a pass of its own because an end may need the position of its opposite end,
    // which can stand further down in the file.
    for (const TCSVRow& row : endRows) {
        TLatLon pos;
        if (FAirports.contains(Cell(row, rwyend::SiteNo)) &&
            ReadRowLatLon(row, rwyend::Lat, rwyend::Lon, pos))
            endPositions.insert(Cell(row, rwyend::SiteNo) + u'|' + Cell(row, rwyend::RwyID) + u'|' +
                                    Cell(row, rwyend::EndID).toUpper(),
                                pos);
    }
    // Finds the opposite end through the runway's ID: for the end 09L of 09L/27R the part 09L is
    // skipped and 27R is looked up. An ID with one part, or an opposite end without a position,
    // gives false.
    auto findOtherEndPos = [&](const QString& ASiteNo, const QString& ARwyID, const QString& AEnd,
                               TLatLon& APos) {
        for (const QString& part : ARwyID.split(u'/')) {
            const QString other = part.trimmed();
            if (other.compare(AEnd, Qt::CaseInsensitive) == 0)
                continue;
            const auto it = endPositions.constFind(ASiteNo + u'|' + ARwyID + u'|' + other.toUpper());
            if (it != endPositions.cend()) {
                APos = it.value();
                return true;
            }
        }
        return false;
    };

    // 7. The runway ends.
    QHash<QString, INodePtr> waiting;
    // The raw pointers serve as identities here; newAirports keeps the nodes alive meanwhile.
    QSet<INode*> withEnds;
    int importedEnds = 0, leftOutEnds = 0, withoutBearing = 0;
    for (const TCSVRow& row : endRows) {
        const QString siteNo = Cell(row, rwyend::SiteNo);
        const auto airport = airportOfSite.constFind(siteNo);
        if (airport == airportOfSite.cend())
            continue;
        const QString code = airport.value()->GetAttr(u"ID");
        const QString rwyID = Cell(row, rwyend::RwyID);
        const QString designator = Cell(row, rwyend::EndID).toUpper();
        QString number, side;
        TLatLon endPos;
        // Read before the test so that the log can tell the two reasons apart. An end that fails
        // on both counts is reported as having no position.
        const bool placed = ReadRowLatLon(row, rwyend::Lat, rwyend::Lon, endPos);
        if (!ParseRunwayDesignator(designator, number, side) || !placed) {
            ++leftOutEnds;
            LogLimited(QStringLiteral("runway ends left out"),
                       FormatInv(u"the runway end %s of %s (%s) is left out: %s",
                                 {Cell(row, rwyend::EndID), code, rwyID,
                                  placed ? QStringLiteral(
                                               "the database keeps no helipad, water lane or other end of "
                                               "its kind")
                                         : QStringLiteral("the file gives no position")}));
            continue;
        }
        TLatLon threshold = endPos;
        // With a displaced threshold the stored Lat and Lon are the threshold's. endPos keeps the
        // physical end, which the displaced length and the bearing fallback below are measured
        // from.
        const bool displaced = ReadRowLatLon(row, rwyend::DisplacedLat, rwyend::DisplacedLon, threshold);
        const INodePtr end = runwayList->AddNew(QStringLiteral("Runway"), ntElement);
        end->SetAttr(u"ID", code);
        end->SetAttr(u"RwyNo", number);
        end->SetAttr(u"RwyOrd", side);
        end->SetAttr(u"RwyName", number + side);
        const auto size = sizes.constFind(siteNo + u'|' + rwyID);
        double value = 0;
        if (size != sizes.cend() && TryParseFeet(size->first, value))
            end->SetAttr(u"Len", FiveDigits(value));
        if (size != sizes.cend() && TryParseFeet(size->second, value) && !PositiveFeet(value).isEmpty())
            end->SetAttr(u"Width", PositiveFeet(value));
        // The threshold's own elevation comes first; the physical end's is read when there is no
        // displacement or that cell does not parse. If neither parses, Elev is not set.
        if ((displaced && TryParseFeet(row[rwyend::DisplacedElev], value)) ||
            TryParseFeet(row[rwyend::Elev], value))
            end->SetAttr(u"Elev", FiveDigits(value));
        end->SetAttr(u"Lat", Fixed(threshold.Latitude, 6));
        end->SetAttr(u"Lon", Fixed(threshold.Longitude, 6));
        if (displaced) {
            // Without a readable length, the distance from the end to the threshold is used: 0.05
            // nautical miles give about 304 feet.
            if (!TryParseFeet(row[rwyend::DisplacedLen], value))
                value = LatLonDistance(endPos, threshold, EarthRadiusNM) * FeetPerNM;
            if (!PositiveFeet(value).isEmpty())
                end->SetAttr(u"Displaced", PositiveFeet(value));
        }
        double alignment = 0;
        TLatLon otherPos;
        bool aligned = ParseCell(row, rwyend::TrueAlignment, alignment);
        // With no true alignment in the file, the direction from this physical end to the opposite
        // one takes its place.
        if (!aligned && findOtherEndPos(siteNo, rwyID, designator, otherPos)) {
            alignment = LatLonAzimuth(endPos, otherPos);
            aligned = true;
        }
        if (aligned) {
            // Magnetic is true minus variation, taken at the threshold: 90 true with a variation
            // of 10 gives 80, with -10 it gives 100.
            const QString bearing = FormatBearing(alignment - MagneticVariationAt(threshold));
            end->SetAttr(u"Bearing", bearing);
            end->SetAttr(u"LOC", bearing);
        } else {
            ++withoutBearing;
            LogLimited(
                QStringLiteral("runway ends without a bearing"),
                FormatInv(
                    u"the runway end %s of %s has no magnetic bearing: the file gives no true alignment "
                    u"of the end, nor the other end of its runway",
                    {number + side, code}));
        }
        airport.value()->GetNodeList()->Add(end);
        withEnds.insert(airport.value().get());
        // Keyed by the parsed number and side rather than the raw cell, so a lookup has to parse
        // its designator the same way.
        FEndRegistry.insert(siteNo + u'|' + number + side, end);

        // The first end of a runway waits under its site and runway ID; the second one finds it,
        // links the pair and clears the entry. An end whose partner never comes keeps no link and
        // gets no TrueHeading.
        const QString pairKey = siteNo + u'|' + rwyID;
        const auto other = waiting.constFind(pairKey);
        TLatLon otherThreshold;
        if (other != waiting.cend() && ReadNodeLatLonText(other.value(), otherThreshold)) {
            const INodePtr otherEnd = other.value();
            // These raw pointers own nothing; both nodes are held by the runway list and by their
            // airport's list.
            end->SetData(otherEnd.get());
            otherEnd->SetData(end.get());
            const double heading = LatLonAzimuth(threshold, otherThreshold);
            // The other end gets the reciprocal of this heading: 270 gives 450, brought back to
            // 90. Exactly 180 gives 360, which is kept as 360.
            double back = heading + 180;
            if (back > 360)
                back -= 360;
            end->SetAttr(u"TrueHeading", Fixed(heading, 6));
            otherEnd->SetAttr(u"TrueHeading", Fixed(back, 6));
            waiting.remove(pairKey);
        } else {
            waiting.insert(pairKey, end);
        }
        ++importedEnds;
    }

    // 8. and 9. The report.
    int withoutEnds = 0;
    for (const INodePtr& airport : newAirports)
        withoutEnds += withEnds.contains(airport.get()) ? 0 : 1;
    AddInfo(FormatInv(
        u"The FAA's airports: %d imported with %d runway ends, in the place of the database's %d in the "
        u"United States and its territories",
        {static_cast<qint64>(newAirports.size()), importedEnds, droppedAirports}));
    if (withoutEnds > 0)
        AddInfo(FormatInv(u"  %d of them without a runway end that the database keeps", {withoutEnds}));
    if (leftOutEnds > 0)
        AddInfo(FormatInv(
            u"  %d runway ends left out: helipads, water lanes and ends without a position (the log "
            u"names them)",
            {leftOutEnds}));
    AddInfo(QStringLiteral("  the magnetic bearings of the runway ends by ") + MagneticModelText());
    if (withoutBearing > 0)
        AddInfo(FormatInv(
            u"  %d runway ends without a magnetic bearing: the file gives no alignment (the log names "
            u"them)",
            {withoutBearing}));
    if (TablePresent(ftIlsBase))
        StoreILS();
    else
        AddInfo(QStringLiteral(
            "  The FAA's ILS were not picked: the runway ends of the United States have none"));
    if (TablePresent(ftIlsMkr))
        StoreMarkers();
    FImported = true;
}
