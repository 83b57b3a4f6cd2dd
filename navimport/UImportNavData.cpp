/*
 * Sorts the picked navigation data files by format and hands them to the importers that fill the
 * in-memory database. The name alone gives a file's kind; RecognizeNavDataFile then looks into the
 * file where that kind has a check, and writes any objection into Problem. ImportNavDataFiles
 * groups the accepted files, reports refused ones on the message node, and runs PMDG, OurAirports,
 * X-Plane, the OurAirports importer's StoreNavaidsRead, NASR and CIFP in that order. They share
 * the database, the message node and the progress indicator, and a cancel seen there keeps the
 * later steps from starting.
 */
#include "navimport/UImportNavData.h"

#include <QFileInfo>
#include <memory>

#include "foundation/CorZip.h"
#include "foundation/UAnsiCodePage.h"
#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"
#include "navdb/UNavData.h"
#include "navimport/UCIFPImport.h"
#include "navimport/UFAAImport.h"
#include "navimport/UImportReaders.h"
#include "navimport/UOurAirportsImport.h"
#include "navimport/UXPlaneImport.h"

// LookUpVersion measures "newer" against the last pair alone, so the pairs must rise. If 600 stood
// last in the fix table, a version 700 would be read with layout 600 instead of being refused.
const TXPlaneVersionTable XPlaneAirwayVersions = {{640, 640}, {1100, 1100}};
const TXPlaneVersionTable XPlaneFixVersions = {{600, 600}, {1100, 1100}, {1101, 1100}};
const TXPlaneVersionTable XPlaneNavaidVersions = {{810, 810}, {1000, 810}, {1100, 1100}, {1150, 1100}};
const TXPlaneVersionTable XPlaneAirportVersions = {{850, 850},  {1000, 850}, {1050, 850},
                                                   {1100, 850}, {1130, 850}, {1200, 850}};

const QString NotImportedText = QStringLiteral(
    "imported: Halvex imports X-Plane's awy.dat, fix.dat and nav.dat, the FAA's NASR "
    "data in CSV (the zip files of APT, ILS, NAV, FIX and AWY), OurAirports' "
    "airports.csv, runways.csv and navaids.csv (with X-Plane's apt.dat for the ends of "
    "their runways), the FAA's CIFP (FAACIFP18, or its zip file), and PMDG's wpNavAID.txt, "
    "wpNavAPT.txt, wpNavFIX.txt and wpNavRTE.txt");

TFileListImporter FAAImporter = ImportFAAFiles;
TFileListImporter CIFPImporter = ImportCIFPFiles;

namespace {

const char* const PMDGNames[] = {"wpNavAID.txt", "wpNavAPT.txt", "wpNavFIX.txt", "wpNavRTE.txt"};
const char* const FAABases[] = {"APT", "ILS", "NAV", "FIX", "AWY"};
// Only these tables have their first line checked. Other names that IsFAAFileName accepts, the zip
// files among them, pass on their name without being opened here.
const char* const FAAHeadTested[] = {"APT_BASE.csv", "APT_RWY.csv",  "APT_RWY_END.csv", "ILS_BASE.csv",
                                     "ILS_GS.csv",   "NAV_BASE.csv", "FIX_BASE.csv",    "AWY_SEG_ALT.csv",
                                     "ILS_MKR.csv",  "ILS_DME.csv"};

struct TOurAirportsFile
{
    const char* Name;
    // The start of the header line as it reads once double quotes are removed, so it is written
    // without them; case counts.
    const char* Header;
};
const TOurAirportsFile OurAirportsFiles[] = {{"airports.csv", "id,ident,type,name"},
                                             {"runways.csv", "id,airport_ref,airport_ident"},
                                             {"navaids.csv", "id,filename,ident"},
                                             {"countries.csv", "id,code,name"}};

struct TXPlaneKind
{
    // Must be lower case, since XPlaneKindOfName compares it with a lower-cased name. As it is
    // only an ending, prefixed names such as earth_awy.dat match too.
    const char* Suffix;
    TNavDataFileKind Kind;
    // What the header's metadata word must begin with, ignoring case; a header without that word
    // is not held to it.
    const char* Prefix;
    const TXPlaneVersionTable* Table;
};
const TXPlaneKind XPlaneKinds[] = {{"awy.dat", nfkXPlaneAirways, "AwyXP", &XPlaneAirwayVersions},
                                   {"fix.dat", nfkXPlaneFixes, "FixXP", &XPlaneFixVersions},
                                   {"nav.dat", nfkXPlaneNavaids, "NavXP", &XPlaneNavaidVersions},
                                   {"apt.dat", nfkXPlaneAirports, "AptXP", &XPlaneAirportVersions}};

bool SameName(const QString& A, const char* B)
{
    return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

bool StartsWithCI(const QString& A, const QString& B)
{
    return A.startsWith(B, Qt::CaseInsensitive);
}

bool EndsWithCI(const QString& A, const QString& B)
{
    return A.endsWith(B, Qt::CaseInsensitive);
}

QString BaseName(const QString& APath)
{
    return QFileInfo(APath).fileName();
}

QString LogPrefixOf(TNavDataFileKind AKind)
{
    switch (AKind) {
    case nfkFAA:
        return QStringLiteral("Import of the FAA's data: ");
    case nfkOurAirports:
        return QStringLiteral("Import of OurAirports' data: ");
    case nfkCIFP:
        return QStringLiteral("Import of the FAA's CIFP: ");
    default:
        return QStringLiteral("Import of X-Plane's data: ");
    }
}

// Reads the file's head; on failure sets the problem and returns false.
bool ReadHead(TNavDataFile& AFile, qint64 ALimit, QString& AText)
{
    try {
        AText = ReadTextFile(AFile.FileName, ALimit);
        return true;
    } catch (const Exception& e) {
        // Turning the exception into a Problem lets the recognition of the other picked files go
        // on.
        AFile.Problem = QStringLiteral("it cannot be read (") + e.Message() + u')';
    }
    return false;
}

void RecognizeFAA(TNavDataFile& AFile, const QString& AName)
{
    // Set before any check, so that a refused file still keeps its kind and is logged with the
    // right prefix.
    AFile.Kind = nfkFAA;
    bool tested = false;
    for (const char* name : FAAHeadTested)
        tested = tested || SameName(AName, name);
    if (!tested)
        return;
    QString head;
    if (!ReadHead(AFile, CSVHeadBytes, head))
        return;
    if (!head.startsWith(QLatin1String("\"EFF_DATE\"")) && !head.startsWith(QLatin1String("EFF_DATE")))
        AFile.Problem =
            QStringLiteral("its first line does not name the columns of the FAA's CSV files (EFF_DATE first)");
}

void RecognizeOurAirports(TNavDataFile& AFile, const TOurAirportsFile& ATable)
{
    AFile.Kind = nfkOurAirports;
    QString head;
    if (!ReadHead(AFile, CSVHeadBytes, head))
        return;
    // With the quotes gone, a header line "id","ident","type","name" and a plain
    // id,ident,type,name both match the one Header text.
    head.remove(u'"');
    const QString header = QLatin1String(ATable.Header);
    if (!head.startsWith(header))
        AFile.Problem = QStringLiteral("its first line does not name the columns of OurAirports' ") +
                        QLatin1String(ATable.Name) + QStringLiteral(" (") + header + QStringLiteral(", ...)");
}

// The X-Plane kind of a name: its lower-case form, without a trailing
// ".gz", ends with the kind's file name.
const TXPlaneKind* XPlaneKindOfName(const QString& AName)
{
    QString lower = AName.toLower();
    if (lower.endsWith(QLatin1String(".gz")))
        lower.chop(3);
    for (const TXPlaneKind& kind : XPlaneKinds)
        if (lower.endsWith(QLatin1String(kind.Suffix)))
            return &kind;
    return nullptr;
}

void RecognizeXPlane(TNavDataFile& AFile, const TXPlaneKind& AKind)
{
    AFile.Kind = AKind.Kind;
    QString head;
    if (!ReadHead(AFile, XPlaneHeadBytes, head))
        return;
    QString metadata;
    AFile.Version = ReadXPlaneHeader(TextLines(head), metadata);
    if (AFile.Version == 0) {
        AFile.Problem = QStringLiteral("it does not begin with the header of X-Plane's files (a line I or A, "
                                       "then \"<version> Version ...\")");
        return;
    }
    // Catches a file under the wrong name: metadata FixXP1101 in a file named awy.dat is refused
    // here instead of being read with an airway layout. Empty metadata passes.
    if (!metadata.isEmpty() && !StartsWithCI(metadata, QLatin1String(AKind.Prefix))) {
        AFile.Problem =
            QStringLiteral("its header says that it is X-Plane's data of another kind (metadata ") + metadata + u')';
        return;
    }
    // For fixes, 1200 gives layout 1100 with Newer set and the file is accepted; 700 gives 0 and
    // the file is refused.
    AFile.Layout = LookUpVersion(*AKind.Table, AFile.Version, AFile.Newer);
    if (AFile.Layout == 0)
        AFile.Problem = QStringLiteral("its version, ") + QString::number(AFile.Version) +
                        QStringLiteral(", is not one that Halvex reads (") + VersionListText(*AKind.Table) + u')';
}

} // namespace

// X_APT_CSV.zip matches by its ending and APT_RWY.csv by its start. The underscore belongs to both
// tests, so APTS.csv does not match.
bool IsFAAFileName(const QString& AName)
{
    for (const char* base : FAABases) {
        const QString b = QLatin1String(base);
        if (EndsWithCI(AName, u'_' + b + QStringLiteral("_CSV.zip")))
            return true;
        if (StartsWithCI(AName, b + u'_') && EndsWithCI(AName, QStringLiteral(".csv")))
            return true;
    }
    return false;
}

// A plain file is judged by its first bytes, a zip file by the entry names it lists. Nothing is
// unpacked, so a zip passes whatever its FAACIFP18 entry holds.
bool IsCIFPFile(const QString& AFileName)
{
    try {
        if (!EndsWithCI(AFileName, QStringLiteral(".zip"))) {
            const QByteArray head = ReadFileBytes(AFileName, 20);
            return AnsiToString(head).startsWith(QLatin1String("HDR01FAACIFP"));
        }
        IUnzipPtr zip = NewUnzip();
        zip->Open(AFileName);
        QStringList entries;
        zip->ListEntries(entries);
        for (QString entry : entries) {
            // Entries may be listed with either slash. For an entry without a folder lastIndexOf
            // gives -1, and mid(0) takes the whole name.
            entry.replace(u'/', u'\\');
            if (SameName(entry.mid(entry.lastIndexOf(u'\\') + 1), "FAACIFP18"))
                return true;
        }
    } catch (const std::exception&) {
    }
    // Also reached after a caught exception, so a file that could not be opened is reported by the
    // caller as not being the CIFP, without the read error.
    return false;
}

// The lines "I" and "1101 Version - metadata FixXP1101." return 1101 and set AMetadata to
// FixXP1101, without the full stop. Versions of zero or below are refused, which keeps 0 free to
// mean "not valid", and AMetadata is empty on each failing path.
int ReadXPlaneHeader(const QStringList& ALines, QString& AMetadata)
{
    AMetadata.clear();
    if (ALines.size() < 2)
        return 0;
    const QString first = ALines[0].trimmed();
    if (!SameName(first, "I") && !SameName(first, "A"))
        return 0;
    const QStringList items = SplitFields(ALines[1]);
    if (items.size() < 2 || !SameName(items[1], "Version"))
        return 0;
    bool ok = false;
    const int version = items[0].toInt(&ok);
    if (!ok || version <= 0)
        return 0;
    // The bound i + 1 guarantees a word after "metadata"; when that word ends the line, it is
    // ignored.
    for (qsizetype i = 2; i + 1 < items.size(); ++i)
        if (SameName(items[i], "metadata")) {
            QString text = items[i + 1];
            while (!text.isEmpty() && (text.endsWith(u'.') || text.endsWith(u',') || text.endsWith(u';')))
                text.chop(1);
            AMetadata = text;
            break;
        }
    return version;
}

int LookUpVersion(const TXPlaneVersionTable& ATable, int AVersion, bool& ANewer)
{
    ANewer = false;
    for (const auto& [version, layout] : ATable)
        if (version == AVersion)
            return layout;
    // Reached only without an exact match. A version in a gap below the last pair falls through to
    // 0 and is not rounded to a neighbour.
    if (!ATable.empty() && AVersion > ATable.back().first) {
        ANewer = true;
        return ATable.back().second;
    }
    return 0;
}

QString VersionListText(const TXPlaneVersionTable& ATable)
{
    QStringList versions;
    for (const auto& entry : ATable)
        versions.append(QString::number(entry.first));
    return versions.join(QStringLiteral(", "));
}

// The order decides names that fit two rules: CIFP_X_APT_CSV.zip counts as CIFP, not NASR. The
// X-Plane test comes last because it looks at the ending only and is the loosest.
TNavDataFileKind NavDataFileKindOfName(const QString& AName)
{
    for (const char* pmdg : PMDGNames)
        if (SameName(AName, pmdg))
            return nfkPMDG;
    if (SameName(AName, "FAACIFP18") ||
        (StartsWithCI(AName, QStringLiteral("CIFP_")) && EndsWithCI(AName, QStringLiteral(".zip"))))
        return nfkCIFP;
    if (IsFAAFileName(AName))
        return nfkFAA;
    for (const TOurAirportsFile& table : OurAirportsFiles)
        if (SameName(AName, table.Name))
            return nfkOurAirports;
    const TXPlaneKind* kind = XPlaneKindOfName(AName);
    return kind ? kind->Kind : nfkUnknown;
}

TNavDataFile RecognizeNavDataFile(const QString& AFileName)
{
    TNavDataFile file;
    file.FileName = AFileName;
    const QString name = BaseName(AFileName);
    switch (NavDataFileKindOfName(name)) {
    case nfkUnknown:
        break;
    // PMDG files are accepted by name and not opened here, so their Problem stays empty.
    case nfkPMDG:
        file.Kind = nfkPMDG;
        break;
    case nfkCIFP:
        file.Kind = nfkCIFP;
        if (!IsCIFPFile(AFileName))
            file.Problem = QStringLiteral("it is not the FAA's CIFP (a file FAACIFP18 that begins with its header, "
                                          "HDR01, or a zip file that holds one)");
        break;
    case nfkFAA:
        RecognizeFAA(file, name);
        break;
    case nfkOurAirports:
        for (const TOurAirportsFile& table : OurAirportsFiles)
            if (SameName(name, table.Name))
                RecognizeOurAirports(file, table);
        break;
    default:
        // The pointer cannot be null: an X-Plane kind comes from this same lookup on the same
        // name. A kind added to the enum without a case of its own above would land here and break
        // that.
        RecognizeXPlane(file, *XPlaneKindOfName(name));
        break;
    }
    return file;
}

namespace {

// The FAA's and CIFP's files while their importer is not built in.
void ReportNoImporter(const std::vector<TNavDataFile>& AFiles, const INodePtr& AMessages, const QString& AWhat)
{
    for (const TNavDataFile& file : AFiles) {
        const QString problem = QStringLiteral("this build of Halvex has no importer of ") + AWhat;
        // The message node shows the bare file name, while the log gets the full path.
        AMessages->GetNodeList()->AddNew(QStringLiteral("Error"), ntElement)
            ->SetAttr(u"Text", BaseName(file.FileName) + QStringLiteral(" is not imported: ") + problem);
        Log(LogPrefixOf(file.Kind) + file.FileName + QStringLiteral(" is not imported: ") + problem);
    }
}

} // namespace

void ImportNavDataFiles(TNavData& ANavData, const QStringList& AFileNames, const INodePtr& AMessages,
                        IProgressIndicatorPtr AProgress)
{
    if (!AProgress)
        AProgress = std::make_shared<TNullProgress>();

    QStringList pmdg;
    std::vector<TNavDataFile> faa, cifp, ourAirports, xplane;
    for (const QString& fileName : AFileNames) {
        const TNavDataFile file = RecognizeNavDataFile(fileName);
        const QString name = BaseName(fileName);
        if (file.Kind == nfkUnknown) {
            AMessages->GetNodeList()->AddNew(QStringLiteral("Error"), ntElement)
                ->SetAttr(u"Text", name + QStringLiteral(" is not ") + NotImportedText);
            continue;
        }
        if (file.Kind == nfkPMDG) {
            pmdg.append(fileName);
            continue;
        }
        if (!file.Problem.isEmpty()) {
            AMessages->GetNodeList()->AddNew(QStringLiteral("Error"), ntElement)
                ->SetAttr(u"Text", name + QStringLiteral(" is not imported: ") + file.Problem);
            Log(LogPrefixOf(file.Kind) + fileName + QStringLiteral(" is not imported: ") + file.Problem);
            continue;
        }
        switch (file.Kind) {
        case nfkFAA:
            faa.push_back(file);
            break;
        case nfkCIFP:
            cifp.push_back(file);
            break;
        // X-Plane's apt.dat joins the OurAirports group, because that importer uses it for runway
        // ends. An apt.dat picked alone therefore still starts the OurAirports import.
        case nfkOurAirports:
        case nfkXPlaneAirports:
            ourAirports.push_back(file);
            break;
        default:
            xplane.push_back(file);
            break;
        }
    }

    bool imported = false;
    if (!pmdg.isEmpty()) {
        ANavData.DBImportNavDataFiles(pmdg, AMessages, AProgress);
        // No result is taken from the PMDG import, so it counts as having imported something
        // unless it was cancelled.
        imported = !AProgress->GetCanceled();
    }
    // Declared outside the block because the object has to outlive the X-Plane import: its
    // StoreNavaidsRead runs after that.
    std::unique_ptr<TOurAirportsImport> ourImport;
    if (!ourAirports.empty() && !AProgress->GetCanceled()) {
        ourImport = std::make_unique<TOurAirportsImport>(ANavData, AMessages, AProgress);
        ourImport->Import(ourAirports);
        imported = ourImport->Imported() || imported;
    }
    if (!xplane.empty() && !AProgress->GetCanceled()) {
        TXPlaneImport xplaneImport(ANavData, AMessages, AProgress);
        xplaneImport.Import(xplane);
        imported = xplaneImport.Imported() || imported;
    }
    // Keep this after the X-Plane import; moved up, it would work on a database that lacks what
    // X-Plane's files bring. Without X-Plane files it simply follows Import. Imported is asked
    // again, as this step may be the first to store something.
    if (ourImport && !ourImport->Canceled() && !AProgress->GetCanceled()) {
        ourImport->StoreNavaidsRead();
        imported = ourImport->Imported() || imported;
    }
    // Destroys the importer, and whatever it still holds, before the NASR and CIFP imports begin.
    ourImport.reset();
    if (!faa.empty() && !AProgress->GetCanceled()) {
        // In the assignment the call stands left of ||. With imported first, an earlier success
        // would short-circuit the expression and the importer would not run.
        if (FAAImporter)
            imported = FAAImporter(ANavData, faa, AMessages, AProgress) || imported;
        else
            ReportNoImporter(faa, AMessages, QStringLiteral("the FAA's NASR data"));
    }
    // Of several accepted CIFP files, only the last in the picked order is handed on.
    if (!cifp.empty() && !AProgress->GetCanceled()) {
        if (CIFPImporter)
            imported = CIFPImporter(ANavData, {cifp.back()}, AMessages, AProgress) || imported;
        else
            ReportNoImporter({cifp.back()}, AMessages, QStringLiteral("the FAA's CIFP"));
    }
    // This covers an empty list, a list of refused files, and a cancel before anything was
    // imported.
    if (!imported)
        AMessages->SetAttr(u"Error", QStringLiteral("-1"));
}
