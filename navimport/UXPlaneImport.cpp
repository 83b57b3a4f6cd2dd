// The run of an X-Plane import: which files are read in which order, the
// refusal of airway files whose points cannot be placed, progress and
// cancellation, and the bookkeeping that the three readers share.
#include "navimport/UXPlaneImport.h"

#include <QFileInfo>

#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "navimport/UImportReaders.h"

namespace {

// Progress is reported, and a cancel looked for, every this many lines.
constexpr int ProgressLines = 5000;

QString BaseName(const QString& APath)
{
    return QFileInfo(APath).fileName();
}

} // namespace

TXPlaneImport::TXPlaneImport(TNavData& ANavData, const INodePtr& AMessages, const IProgressIndicatorPtr& AProgress)
    : TImportBase(ANavData, AMessages, AProgress, QStringLiteral("Import of X-Plane's data: "))
{
}

TXPlaneImport::~TXPlaneImport() = default;

// Reads in a fixed order whatever the order of AFiles: navaids, then fixes, then airways, because
// ReadAirways looks up the ends of a leg of layout 1100 or later in FPlaces, which ReadNavaids and
// ReadFixes fill. The readers append to the importer's lists without clearing them, so the lists
// must be empty when a run begins.
void TXPlaneImport::Import(const std::vector<TNavDataFile>& AFiles)
{
    const QString canceledError = QStringLiteral("The import of X-Plane's files was canceled: nothing of them was imported.");
    std::vector<const TNavDataFile*> navaidFiles, fixFiles, airwayFiles;
    bool modernNavaids = false;
    bool modernFixes = false;
    for (const TNavDataFile& file : AFiles) {
        if (file.Kind == nfkXPlaneNavaids) {
            navaidFiles.push_back(&file);
            modernNavaids = modernNavaids || file.Layout >= 1100;
        } else if (file.Kind == nfkXPlaneFixes) {
            fixFiles.push_back(&file);
            modernFixes = modernFixes || file.Layout >= 1100;
        }
    }
    // A second loop, since both flags must be settled first: an airway file may stand before its
    // fix.dat in AFiles.
    for (const TNavDataFile& file : AFiles) {
        if (file.Kind != nfkXPlaneAirways)
            continue;
        // Airway lines below layout 1100 carry the positions of both ends, so such a file needs no
        // other beside it.
        if (file.Layout < 1100 || (modernNavaids && modernFixes))
            airwayFiles.push_back(&file);
        else
            AddError(BaseName(file.FileName) + QStringLiteral(" is not imported: X-Plane 11's airways (version ") +
                     QString::number(file.Version) +
                     QStringLiteral(") name their fixes without their positions; import it with ") +
                     QStringLiteral("its fix.dat and nav.dat (version 1100 or later), picked together"));
    }
    // Refused airway files are not counted, so the last file read is step FSteps of FSteps.
    FSteps = int(navaidFiles.size() + fixFiles.size() + airwayFiles.size());
    FStep = 0;
    for (const TNavDataFile& file : AFiles)
        if (file.Newer)
            AddInfo(FormatInv(u"%s: version %d, newer than the versions that Halvex knows, read as version %d",
                              {BaseName(file.FileName), file.Version, file.Layout}));

    try {
        // After each file a cancel ends the run with nothing stored.
        auto afterFile = [this]() {
            // KeepGoing may have set FCanceled already; asking again catches a cancel made after
            // its last check, or during a file too short for it to check at all.
            if (!FCanceled && FProgress->GetCanceled())
                FCanceled = true;
            return !FCanceled;
        };
        bool complete = true;
        for (const TNavDataFile* file : navaidFiles) {
            ReadNavaids(*file);
            if (!(complete = afterFile()))
                break;
        }
        for (size_t i = 0; complete && i < fixFiles.size(); ++i) {
            ReadFixes(*fixFiles[i]);
            complete = afterFile();
        }
        for (size_t i = 0; complete && i < airwayFiles.size(); ++i) {
            ReadAirways(*airwayFiles[i]);
            complete = afterFile();
        }
        if (complete) {
            // The three counters rise only for files read through, so a kind of which no file
            // could be read leaves the database's lists as they are instead of emptying them.
            // StoreILS does not set FImported; StoreNavaids before it does.
            if (FNavaidFiles > 0) {
                StoreNavaids();
                StoreILS();
            }
            if (FFixFiles > 0)
                StoreFixes();
            if (FAirwayFiles > 0)
                StoreAirways();
        }
    } catch (...) {
        CloseImport(canceledError);
        throw;
    }
    CloseImport(canceledError);
}

// Sets the state that LineLeftOut and ReportLeftOut work on, the current file's name and its count
// of bad lines, so it must run before any line is handed out. A failure to read becomes an error
// message and false, and the run goes on with the next file.
bool TXPlaneImport::ReadXPlaneFile(const TNavDataFile& AFile, QString& AText)
{
    FFileName = AFile.FileName;
    FMalformed = 0;
    ++FStep;
    FProgress->UpdateStep(FStep, FSteps, QStringLiteral("Reading ") + BaseName(AFile.FileName));
    try {
        AText = DecodeText(ReadLimitedFile(AFile.FileName, XPlaneFileLimits));
        return true;
    } catch (const Exception& e) {
        AddError(BaseName(AFile.FileName) + QStringLiteral(" cannot be read: ") + e.Message());
        Log(FLogPrefix + AFile.FileName + QStringLiteral(" cannot be read: ") + e.Message());
    }
    return false;
}

bool TXPlaneImport::ReadDataLines(const TNavDataFile& AFile,
                                  const std::function<void(int, const QString&)>& AOnLine)
{
    QString text;
    if (!ReadXPlaneFile(AFile, text))
        return false;
    bool kept = true;
    ForEachTextLine(text, [&](qsizetype AIndex, QStringView ALine) {
        if (AIndex < 2) // the two header lines
            return true;
        // ALine is a view into text, so the difference of the two pointers is the line's offset in
        // characters.
        if (!KeepGoing(AIndex, ALine.data() - text.constData(), text.size())) {
            kept = false;
            return false;
        }
        const QStringView line = ALine.trimmed();
        if (line.isEmpty())
            return true;
        // Ends the reading but leaves kept true: the file counts as read, and what follows the
        // mark is not looked at.
        if (line == QLatin1String("99"))
            return false;
        // The header lines are counted too, so the first data line is number 3.
        AOnLine(int(AIndex + 1), line.toString());
        return true;
    });
    return kept;
}

// ReadDataLines passes over the indexes 0 and 1 before calling this, so the first check falls on
// index 5000. Position 250 in a text of 1000 gives 25 percent; the maximum with 1 avoids a
// division by zero.
bool TXPlaneImport::KeepGoing(qsizetype ALineIndex, qsizetype APosition, qsizetype ASize)
{
    if (ALineIndex % ProgressLines == 0) {
        FProgress->UpdateProgress(double(APosition) * 100 / double(std::max<qsizetype>(ASize, 1)), QString());
        if (FProgress->GetCanceled())
            FCanceled = true;
    }
    return !FCanceled;
}

void TXPlaneImport::LineLeftOut(int ALineNumber, const QString& AReason, const QString& ALine)
{
    ++FMalformed;
    LogLimited(FFileName + QStringLiteral(" (lines left out)"),
               FormatInv(u"%s, line %d left out: %s: \"%s\"", {FFileName, ALineNumber, AReason, ALine.trimmed()}));
}

// Must be called before the next file is opened, as ReadXPlaneFile sets the count back to 0.
void TXPlaneImport::ReportLeftOut()
{
    if (FMalformed > 0)
        AddInfo(FormatInv(u"  %s: %d lines left out as malformed (the log names them)",
                          {BaseName(FFileName), FMalformed}));
}

// Only a higher rank replaces an entry; among equal ranks the first one read stays. An en-route
// DME (2) thus takes the key from a terminal VOR (1), while a second en-route DME changes nothing.
void TXPlaneImport::UpdatePlace(const QString& AKey, const TLatLon& APos, int ARank)
{
    auto it = FPlaces.find(AKey);
    if (it == FPlaces.end())
        FPlaces.insert(AKey, TXPlace{APos, ARank});
    else if (it->Rank < ARank)
        *it = TXPlace{APos, ARank};
}

// The first call with a key fixes the point's identifier and position; later calls return the same
// index and ignore theirs. FPoints only grows, so the indexes held in legs and leg keys stay valid
// over all files of the run.
int TXPlaneImport::PointIndexOf(const QString& AKey, const QString& AIdent, const TLatLon& APos)
{
    auto it = FPointIndex.constFind(AKey);
    if (it != FPointIndex.constEnd())
        return *it;
    const int index = int(FPoints.size());
    FPoints.push_back(TXPoint{AIdent, APos});
    FPointIndex.insert(AKey, index);
    return index;
}
