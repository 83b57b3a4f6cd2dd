// OurAirports' navaids.csv in the place of all the database's VORs, NDBs and
// DME stations; marker beacons stay.
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "navdb/UNavData.h"
#include "navimport/UImportReaders.h"
#include "navimport/UOurAirportsImport.h"

namespace {

// Turns each usable row of the navaid table into one node of the VOR, NDB or DME list, chosen by
// the row's type text. The three lists are counted, emptied, refilled in file order and then
// sorted by ID, and the closing messages set the new counts against the old ones. Rows of an
// unrecognised type are only counted, while those without a usable position or frequency are also
// logged. The enum values index a row's cells, so their order must match that of the table's
// columns.
enum { nIdent, nName, nType, nFreq, nLat, nLon, nVariation, nUsage, nPower, nChannel, nElev };

// Usage decides first, and power counts only when usage is none of the four known words: "LO" with
// "HIGH" gives L. Usage is compared with case, so the caller passes it in upper case.
QString VORClass(const QString& AUsage, const QString& APower)
{
    if (AUsage == QLatin1String("HI") || AUsage == QLatin1String("BOTH"))
        return QStringLiteral("H");
    if (AUsage == QLatin1String("LO"))
        return QStringLiteral("L");
    if (AUsage == QLatin1String("TERMINAL"))
        return QStringLiteral("T");
    if (APower.compare(QLatin1String("HIGH"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("H");
    // Low power gives T, unlike the usage "LO", which gives L.
    if (APower.compare(QLatin1String("LOW"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("T");
    return QStringLiteral("L");
}

} // namespace

void TOurAirportsImport::StoreOurNavaids()
{
    const INodeCollectionPtr vors = FNavData.DB_VORs->GetNodeList();
    const INodeCollectionPtr ndbs = FNavData.DB_NDBs->GetNodeList();
    const INodeCollectionPtr dmes = FNavData.DB_DMEs->GetNodeList();
    // Taken before the lists are cleared, as the closing messages report them.
    const int oldVORs = vors->GetCount();
    const int oldNDBs = ndbs->GetCount();
    const int oldDMEs = dmes->GetCount();
    vors->Clear();
    ndbs->Clear();
    dmes->Clear();

    static const char* const known[] = {"VOR", "VOR-DME", "VORTAC", "NDB", "NDB-DME", "DME", "TACAN"};
    int vorCount = 0, vorDmes = 0, ndbCount = 0, dmeCount = 0, tacanCount = 0, otherKinds = 0, leftOut = 0;
    for (const TCSVRow& row : FTables[oatNavaids].Rows) {
        const QString type = row[nType].trimmed().toUpper();
        bool isKnown = false;
        for (const char* k : known)
            isKnown = isKnown || type == QLatin1String(k);
        if (!isKnown) {
            ++otherKinds;
            continue;
        }
        const bool isDme = type == QLatin1String("DME") || type == QLatin1String("TACAN");
        // The prefix covers VOR, VOR-DME and VORTAC. NDB and NDB-DME match neither flag and end in
        // the NDB branch.
        const bool isVor = !isDme && type.startsWith(QLatin1String("VOR"));
        double freq = 0;
        bool hasFreq = TryParseNumber(row[nFreq].trimmed(), freq);
        // A DME or TACAN with a zero or negative frequency is still stored, but without a Freq
        // attribute.
        if (isDme && freq <= 0)
            hasFreq = false;
        double lat = 0, lon = 0;
        const bool placed = TryParseNumber(row[nLat].trimmed(), lat) && TryParseNumber(row[nLon].trimmed(), lon) &&
                            IsValidLatLon(lat, lon);
        const QString ident = row[nIdent].trimmed().toUpper();
        // A DME or TACAN needs only a position; a VOR or NDB needs a readable frequency as well.
        if (!placed || !(isDme || hasFreq)) {
            ++leftOut;
            LogLimited(QStringLiteral("navaids left out"),
                       FormatInv(u"the %s %s is left out: the file gives no position or frequency",
                                 {type, row[nIdent].trimmed()}));
            continue;
        }
        const QString name = CleanText(row[nName]).toUpper();
        INodePtr node;
        if (isDme) {
            node = dmes->AddNew(QStringLiteral("DMEStation"), ntElement);
            node->SetAttr(u"Type", type);
            node->SetAttr(u"Channel", StripLeadingZeros(row[nChannel]));
            double elev = 0;
            if (TryParseNumber(row[nElev].trimmed(), elev))
                node->SetAttr(u"Elev", FloatToStrFixedInv(elev, 0));
            // The conditional yields the counter itself, so the increment lands on whichever one
            // was chosen.
            ++(type == QLatin1String("TACAN") ? tacanCount : dmeCount);
        } else if (isVor) {
            node = vors->AddNew(QStringLiteral("VOR"), ntElement);
            node->SetAttr(u"Type", QStringLiteral("VOR"));
            node->SetAttr(u"Class", VORClass(row[nUsage].trimmed().toUpper(), row[nPower].trimmed()));
            const bool withDme = type != QLatin1String("VOR");
            node->SetAttr(u"DME", withDme ? QStringLiteral("D") : QString());
            ++vorCount;
            vorDmes += withDme ? 1 : 0;
        } else {
            node = ndbs->AddNew(QStringLiteral("NDB"), ntElement);
            node->SetAttr(u"Type", QStringLiteral("NDB"));
            ++ndbCount;
        }
        node->SetAttr(u"ID", ident);
        node->SetAttr(u"Lat", FloatToStrFixedInv(lat, 6));
        node->SetAttr(u"Lon", FloatToStrFixedInv(lon, 6));
        node->SetAttr(u"Name", name);
        // VOR and DME values are divided by 1000, so 114850 is stored as "114.85"; an NDB's 350
        // stays as it is, "350.00".
        if (hasFreq)
            node->SetAttr(u"Freq", FloatToStrFixedInv(isVor || isDme ? freq / 1000 : freq, 2));
    }
    vors->Sort(CompareNodesByID);
    ndbs->Sort(CompareNodesByID);
    dmes->Sort(CompareNodesByID);

    AddInfo(FormatInv(u"OurAirports' navaids: %d VORs (%d with a DME) and %d NDBs imported, in the place of the "
                      u"database's %d VORs and %d NDBs",
                      {vorCount, vorDmes, ndbCount, oldVORs, oldNDBs}));
    AddInfo(FormatInv(u"  %d DMEs and %d TACANs of their own imported, in the place of the database's %d",
                      {dmeCount, tacanCount, oldDMEs}));
    if (otherKinds > 0)
        AddInfo(FormatInv(u"  %d of other kinds left out (the database has no place for them)", {otherKinds}));
    if (leftOut > 0)
        AddInfo(FormatInv(u"  %d left out: no position or frequency (the log names them)", {leftOut}));
    // Set even when every row was passed over, since the old lists have been replaced by then.
    FImported = true;
}
