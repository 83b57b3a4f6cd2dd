// The CIFP reader: coordinates, the first pass over the header and the
// points, the point lookup, and the line sources over a file or a zip entry.
#include "navimport/UCIFPReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "foundation/CorZip.h"
#include "foundation/UAnsiCodePage.h"
#include "foundation/UExceptions.h"
#include "navimport/UCIFPColumns.h"

using namespace cifpcolumns;

namespace {

// Only digits, as many as asked.
bool DigitsValue(QStringView AText, int ACount, int& AValue)
{
    // The exact length is required, so a field cut off by a short line fails instead of giving a
    // smaller number.
    if (AText.size() != ACount)
        return false;
    AValue = 0;
    for (QChar c : AText) {
        // Signs and blanks fail here, although toInt would accept them. After a failure AValue may
        // hold the digits read so far, so callers must look at the result first.
        if (c < u'0' || c > u'9')
            return false;
        AValue = AValue * 10 + (c.unicode() - u'0');
    }
    return true;
}

bool IsPrimary(QStringView ALine)
{
    // In the point records a 0 or 1 in column 22 marks the primary record; others are
    // continuations, whose columns mean something else. Procedure records have this mark in column
    // 39, which SecondPass tests itself.
    const QChar c = Char(ALine, 22);
    return c == u'0' || c == u'1';
}

} // namespace

namespace cifpcolumns {

bool WholeNumber(QStringView AText, int& AValue)
{
    bool ok = false;
    // On failure toInt gives 0, so AValue is overwritten in either case. A leading sign is
    // accepted.
    AValue = AText.trimmed().toInt(&ok);
    return ok;
}

} // namespace cifpcolumns

bool ParseCIFPCoordinate(QStringView AText, double& ADegrees)
{
    // Set before the first test, so that each failing return leaves NaN and not an old value.
    ADegrees = std::numeric_limits<double>::quiet_NaN();
    // The shortest form is a latitude: one letter, two degree digits and six more digits, nine
    // characters in all. This also makes AText[0] valid for an empty text.
    if (AText.size() <= 8)
        return false;
    const QChar hemisphere = AText[0];
    int degreeDigits = 0;
    if (hemisphere == u'N' || hemisphere == u'S')
        degreeDigits = 2;
    else if (hemisphere == u'E' || hemisphere == u'W')
        degreeDigits = 3;
    else
        return false;
    // Only a longitude can still fail here, as it needs ten characters. Characters after the last
    // needed digit are ignored.
    if (AText.size() < degreeDigits + 7)
        return false;
    int degrees = 0, minutes = 0, seconds = 0, hundredths = 0;
    if (!DigitsValue(AText.mid(1, degreeDigits), degreeDigits, degrees) ||
        !DigitsValue(AText.mid(1 + degreeDigits, 2), 2, minutes) ||
        !DigitsValue(AText.mid(3 + degreeDigits, 2), 2, seconds) ||
        !DigitsValue(AText.mid(5 + degreeDigits, 2), 2, hundredths))
        return false;
    // N47261234 gives 47 + 26/60 + 12.34/3600 = 47.43676, and W122183456 gives -(122 + 18/60 +
    // 34.56/3600) = -122.3096.
    const double value = degrees + minutes / 60.0 + (seconds + hundredths / 100.0) / 3600.0;
    ADegrees = hemisphere == u'S' || hemisphere == u'W' ? -value : value;
    return true;
}

double ParseTenths(QStringView AText)
{
    int value = 0;
    // "0155" gives 15.5. Blank columns are not a number either and give NaN, which callers use as
    // "no value".
    return WholeNumber(AText, value) ? value / 10.0 : std::numeric_limits<double>::quiet_NaN();
}

TCIFPReader::TCIFPReader(TProcedureList& AProcedures, TCIFPKeepFunc AKeep)
    : FProcs(AProcedures), FKeep(std::move(AKeep))
{
}

TCIFPReader::~TCIFPReader() = default;

void TCIFPReader::AddPlace(const QString& AKey, QStringView ALat, QStringView ALon)
{
    TPlace place;
    // A place with only one readable coordinate is not stored at all, so FindPlace never returns
    // half a position and can go on to its next key.
    if (ParseCIFPCoordinate(ALat, place.Lat) && ParseCIFPCoordinate(ALon, place.Lon))
        FPlaces.insert(AKey, place);
}

void TCIFPReader::FirstPass(const QString& ALine)
{
    if (ALine.startsWith(QLatin1String("HDR01"), Qt::CaseInsensitive)) {
        // The name is looked for at the start of columns 6 to 20. Until such a header line is met
        // FIsCIFP stays false, and ReadPasses then skips the second pass.
        FIsCIFP = ALine.mid(5, 15).startsWith(QLatin1String("FAACIFP"), Qt::CaseInsensitive);
        return;
    }
    if (ALine.startsWith(QLatin1String("HDR04"))) {
        const qsizetype volume = ALine.indexOf(QLatin1String("VOLUME "));
        if (volume >= 0)
            FReport.Cycle = ALine.mid(volume + 7, 4).trimmed();
        const qsizetype effective = ALine.indexOf(QLatin1String("EFFECTIVE "));
        if (effective >= 0) {
            QString date = ALine.mid(effective + 10, 11).trimmed();
            // Only the second and third letters of the month are lowered: "28 NOV 2024" becomes
            // "28 N" + "ov" + " 2024". Shorter texts are kept as they are.
            if (date.size() > 5)
                date = date.left(4) + date.mid(4, 2).toLower() + date.mid(6);
            FReport.Effective = date;
        }
        return;
    }
    // The longitude ends in column 51, so a shorter line cannot hold a point.
    if (ALine.size() <= 50 || Char(ALine, 1) != u'S')
        return;
    // Counted before the test for primary records, so continuations are in the number too.
    ++FReport.Records;
    if (!IsPrimary(ALine))
        return;
    const QStringView line(ALine);
    const QStringView lat = Cols(line, 33, 41);
    const QStringView lon = Cols(line, 42, 51);
    const QString region = Cols(line, 20, 21).toString();
    // Column 5 is the section. The subsection is in column 13 for airport records (P) and in
    // column 6 for en-route records (E and D). The prefix of each key names section and
    // subsection, so equal identifiers of different kinds do not overwrite each other; FindPlace
    // must build its keys in the same way.
    switch (Char(line, 5).unicode()) {
    case u'P': {
        const QString airport = Text(line, 7, 10);
        switch (Char(line, 13).unicode()) {
        case u'A':
            AddPlace(QStringLiteral("PA|") + airport, lat, lon);
            // Column 52 gives the side and columns 53 to 56 the tenths of a degree: E0155 is
            // stored as 15.5 and W0155 as -15.5. With another letter or an unreadable number
            // nothing is stored, and Variation answers 0.
            if (line.size() >= 56 && (Char(line, 52) == u'E' || Char(line, 52) == u'W')) {
                const double variation = ParseTenths(Cols(line, 53, 56));
                if (!std::isnan(variation))
                    FVariations.insert(airport, Char(line, 52) == u'E' ? variation : -variation);
            }
            break;
        case u'C': {
            const QString ident = Text(line, 14, 18);
            AddPlace(QStringLiteral("PC|") + airport + u'|' + ident, lat, lon);
            // The second key, marked with a star, leaves out the airport, so that a leg of one
            // airport can find a waypoint filed under another one of the same region. When several
            // airports file the same identifier, the last record read holds this key.
            AddPlace(QStringLiteral("PC*|") + ident + u'|' + region, lat, lon);
            break;
        }
        case u'G':
            AddPlace(QStringLiteral("PG|") + airport + u'|' + Text(line, 14, 18), lat, lon);
            break;
        case u'I':
            AddPlace(QStringLiteral("PI|") + airport + u'|' + Text(line, 14, 17), lat, lon);
            break;
        case u'N': {
            const QString ident = Text(line, 14, 17);
            AddPlace(QStringLiteral("PN|") + airport + u'|' + ident, lat, lon);
            AddPlace(QStringLiteral("PN*|") + ident + u'|' + region, lat, lon);
            break;
        }
        default:
            break;
        }
        break;
    }
    case u'E':
        if (Char(line, 6) == u'A')
            AddPlace(QStringLiteral("EA|") + Text(line, 14, 18) + u'|' + region, lat, lon);
        break;
    case u'D':
        if (Char(line, 6) == u'B') {
            AddPlace(QStringLiteral("DB|") + Text(line, 14, 17) + u'|' + region, lat, lon);
        } else if (Char(line, 6) == u' ') {
            // A DME without a VOR leaves the VOR columns blank.
            if (lat.trimmed().isEmpty())
                AddPlace(QStringLiteral("D|") + Text(line, 14, 17) + u'|' + region, Cols(line, 56, 64),
                         Cols(line, 65, 74));
            else
                AddPlace(QStringLiteral("D|") + Text(line, 14, 17) + u'|' + region, lat, lon);
        }
        break;
    default:
        break;
    }
}

bool TCIFPReader::FindPlace(const QString& AAirport, QStringView AIdent, QStringView ARegion, QChar ASection,
                            QChar ASubsection, TPlace& APlace) const
{
    const QString ident = AIdent.trimmed().toString();
    if (ident.isEmpty())
        return false;
    // The region is not trimmed here because FirstPass does not trim it either; a blank region
    // matches only as the same two blanks.
    const QString inRegion = ident + u'|' + ARegion.toString();
    QStringList keys;
    if (ASection == u'D')
        keys = {(ASubsection == u'B' ? QStringLiteral("DB|") : QStringLiteral("D|")) + inRegion};
    else if (ASection == u'E')
        keys = {QStringLiteral("EA|") + inRegion};
    else if (ASection == u'P') {
        const QString atAirport = AAirport + u'|' + ident;
        switch (ASubsection.unicode()) {
        case u'A':
            // The key uses the identifier of the point, not AAirport, since the airport named as a
            // point need not be the one that owns the procedure.
            keys = {QStringLiteral("PA|") + ident};
            break;
        case u'C':
            // The order counts, as the first hit wins: the airport's own waypoint comes before one
            // of the region, which may belong to another airport, and the en-route waypoint comes
            // last.
            keys = {QStringLiteral("PC|") + atAirport, QStringLiteral("PC*|") + inRegion,
                    QStringLiteral("EA|") + inRegion};
            break;
        case u'G':
            keys = {QStringLiteral("PG|") + atAirport};
            break;
        case u'I':
            keys = {QStringLiteral("PI|") + atAirport};
            break;
        case u'N':
            keys = {QStringLiteral("PN|") + atAirport, QStringLiteral("PN*|") + inRegion,
                    QStringLiteral("DB|") + inRegion};
            break;
        default:
            break;
        }
    }
    // An unknown section or subsection has left the list empty, so the loop does not run. APlace
    // is written only on a hit.
    for (const QString& key : keys) {
        const auto it = FPlaces.constFind(key);
        if (it != FPlaces.cend()) {
            APlace = it.value();
            return true;
        }
    }
    return false;
}

bool ReadPasses(const TCIFPLineSource& ASource, TProcedureList& AProcedures, const TCIFPKeepFunc& AKeep,
                TCIFPReport& AReport)
{
    AReport = TCIFPReport();
    AProcedures.Clear();
    TCIFPReader reader(AProcedures, AKeep);
    // The whole file is read for points before any leg is made, because a procedure may name a
    // point whose record comes later. This is why the source must be able to run twice.
    ASource([&](const QString& ALine) { reader.FirstPass(ALine); });
    if (reader.IsCIFP()) {
        ASource([&](const QString& ALine) { reader.SecondPass(ALine); });
        // The legs wait in the reader until this call, so the counts below would be 0 if they were
        // taken earlier.
        reader.AddLegs();
        TCIFPReport& report = reader.Report();
        report.Legs = AProcedures.Count();
        report.Airports = AProcedures.AirportCount();
        report.Procedures = AProcedures.ProcedureCount();
        report.LeftOutAirports = reader.LeftOutCount();
    }
    AReport = reader.Report();
    return reader.IsCIFP();
}

void ReadCIFPLines(QIODevice& AStream, const TCIFPLineProc& AOnLine)
{
    ReadAnsiLines(AStream, AOnLine, QStringLiteral("The file could not be read: %1."));
}

namespace {

void ReadFileLines(const QString& AFileName, const TCIFPLineProc& AOnLine)
{
    // The file is opened anew on each call, so the second pass starts at the first line again.
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("%1 cannot be opened: %2.").arg(AFileName, file.errorString()));
    ReadCIFPLines(file, AOnLine);
}

// The zip's first entry named FAACIFP18 in any folder and case, or empty.
QString CIFPEntry(IUnzip& AZip)
{
    QStringList entries;
    AZip.ListEntries(entries);
    for (const QString& entry : entries) {
        QString name = entry;
        name.replace(u'/', u'\\');
        // Without a separator lastIndexOf gives -1, and the whole name is compared. The entry is
        // returned as the zip spells it, since ExtractToFile is asked for it by that name.
        if (name.mid(name.lastIndexOf(u'\\') + 1).compare(QLatin1String("FAACIFP18"), Qt::CaseInsensitive) ==
            0)
            return entry;
    }
    return QString();
}

} // namespace

bool ReadCIFP(const QString& AFileName, TProcedureList& AProcedures, const TCIFPKeepFunc& AKeep,
              TCIFPReport& AReport)
{
    if (!AFileName.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        return ReadPasses([&](const TCIFPLineProc& AOnLine) { ReadFileLines(AFileName, AOnLine); },
                          AProcedures, AKeep, AReport);
    // The entry is inflated once, block by block, into a temporary file that
    // both passes stream, so it is never held in memory as a whole (the
    // entry is some 400 MB).
    QTemporaryDir folder;
    // QTemporaryDir deletes the folder and its files when it goes out of scope, so it is declared
    // outside the try block and lives until both passes have ended.
    const QString inflatedName = folder.filePath(QStringLiteral("FAACIFP18"));
    bool found = false;
    try {
        IUnzipPtr zip = NewUnzip();
        zip->Open(AFileName);
        const QString entry = CIFPEntry(*zip);
        if (!entry.isEmpty()) {
            // Tested only once an entry is found, so a zip without one is reported as not being
            // the CIFP and not as a folder problem.
            if (!folder.isValid())
                throw EInOutError(QStringLiteral("No temporary folder can be made: %1.").arg(folder.errorString()));
            zip->ExtractToFile(entry, inflatedName);
            found = true;
        }
    } catch (const EZipException& e) {
        // Turned into the exception type that the header promises for a file that cannot be read.
        throw EInOutError(e.Message());
    }
    return ReadPasses(
        [&](const TCIFPLineProc& AOnLine) {
            if (found)
                ReadFileLines(inflatedName, AOnLine);
        },
        AProcedures, AKeep, AReport);
}
