// Importing PMDG navigation data: the fixes of "wpNavFIX.txt", the VORs and
// NDBs of "wpNavAID.txt", the runway ends of "wpNavAPT.txt" (all three in
// fixed columns) and the airways of "wpNavRTE.txt" (fields between blanks).
//
// Each file is read whole into new records first; its list is replaced only
// when the file was read to its end, so that a cancelled import or a file
// that fails keeps the records it would have replaced.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "foundation/UProgressIntf.h"
#include "foundation/UStrUtils.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataFile.h"

namespace {

// Progress is shown, and cancellation tested, before every hundredth line.
constexpr int ProgressEvery = 100;
// A leg longer than this (NM) starts a new airway of the same name.
constexpr double MaxAirwayLeg = 350.0;
// Bad lines quoted in the log for each file (all are counted).
constexpr int MaxBadSamples = 3;
// Characters of a bad line quoted.
constexpr int MaxSampleLength = 120;

const QString FixFileName = QStringLiteral("wpNavFIX.txt");
const QString AidFileName = QStringLiteral("wpNavAID.txt");
const QString AirportFileName = QStringLiteral("wpNavAPT.txt");
const QString RouteFileName = QStringLiteral("wpNavRTE.txt");

// The lines of one file that could not be made into records.
struct TBadLines
{
    int Count = 0;
    QStringList Samples;

    void Add(int ALineIndex, const QString& ALine)
    {
        ++Count;
        if (Samples.size() >= MaxBadSamples)
            return;
        QString text = ALine.left(MaxSampleLength);
        if (ALine.size() > MaxSampleLength)
            text += QStringLiteral("...");
        Samples.append(FormatInv(u"line %d: %s", {ALineIndex + 1, text}));
    }
};

// Columns AFirst to ALast of a line, counted from 1, without the blanks
// around them; ALast 0 takes the rest of the line. A line too short for the
// range gives the part it has, or nothing.
QString Column(const QString& ALine, int AFirst, int ALast = 0)
{
    const QStringView line(ALine);
    return TrimmedText(ALast > 0 ? line.mid(AFirst - 1, ALast - AFirst + 1) : line.mid(AFirst - 1));
}

// Comments begin with ";"; an empty line, or one of blanks only, holds no
// record either.
bool IsCommentLine(const QString& ALine)
{
    return ALine.startsWith(QLatin1Char(';')) || TrimmedText(ALine).isEmpty();
}

// True when the two texts read as a latitude and a longitude.
bool IsPosition(const QString& ALat, const QString& ALon)
{
    double lat = 0;
    double lon = 0;
    return TryStrToFloatInv(ALat, lat) && TryStrToFloatInv(ALon, lon) && std::abs(lat) <= 90 &&
           std::abs(lon) <= 180;
}

INodePtr NewRecord(const char* AName)
{
    return NewNode(QString::fromLatin1(AName), ntElement);
}

void AddInfo(const INodePtr& AMessages, const QString& AText)
{
    if (AMessages)
        AMessages->GetNodeList()->AddNew(QStringLiteral("Info"), ntElement)->SetAttr("Text", AText);
}

// Reports the bad lines of a file: the count in the import report, the
// count and the first few lines in the log.
void ReportBadLines(const INodePtr& AMessages, const QString& APath, const TBadLines& ABad)
{
    if (ABad.Count == 0)
        return;
    const QString name = QFileInfo(APath).fileName();
    const bool one = ABad.Count == 1;
    AddInfo(AMessages,
            one ? Format(u"1 line of %s could not be read and was skipped.", {name})
                : Format(u"%d lines of %s could not be read and were skipped.", {ABad.Count, name}));
    Log(FormatInv(one ? u"WARNING: %d line of the PMDG file \"%s\" could not be read and was skipped."
                      : u"WARNING: %d lines of the PMDG file \"%s\" could not be read and were skipped.",
                  {ABad.Count, QDir::toNativeSeparators(APath)}));
    for (const QString& sample : ABad.Samples)
        Log(QStringLiteral("  ") + sample);
}

// The lines of a waypoint file (Windows-1252 unless it starts with a
// byte-order mark; CR, LF and CR LF end lines). Raises when it cannot be read.
QStringList ReadFileLines(const QString& APath)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(APath, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\": %2").arg(APath, file.errorString()));
    return NavMemberLines(bytes);
}

// Before every hundredth line: shows how far the reading is and answers
// False when the user has cancelled.
bool KeepReading(IProgressIndicator& AProgress, qsizetype AIndex, qsizetype ACount)
{
    if (AIndex % ProgressEvery != 0)
        return true;
    // A file of one line must not divide by zero.
    const double last = double(std::max<qsizetype>(ACount - 1, 1));
    AProgress.UpdateProgress(100.0 * double(AIndex) / last, QString());
    return !AProgress.GetCanceled();
}

void SortByID(std::vector<INodePtr>& ARecords)
{
    std::stable_sort(ARecords.begin(), ARecords.end(),
                     [](const INodePtr& A, const INodePtr& B) { return CompareNodeIDs(A, B) < 0; });
}

void ReplaceChildren(const INodePtr& AList, const std::vector<INodePtr>& ARecords)
{
    const INodeCollectionPtr items = AList->GetNodeList();
    items->Clear();
    for (const INodePtr& record : ARecords)
        items->Add(record);
}

// ---- the four files ----

void ImportFixes(TNavData& ADB, const QString& APath, const INodePtr& AMessages,
                 IProgressIndicator& AProgress)
{
    const QStringList lines = ReadFileLines(APath);
    std::vector<INodePtr> fixes;
    TBadLines bad;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!KeepReading(AProgress, i, lines.size()))
            return;
        const QString& line = lines[i];
        if (IsCommentLine(line))
            continue;
        const QString id = Column(line, 1, 5);
        const QString lat = Column(line, 30, 39);
        const QString lon = Column(line, 40, 49);
        if (id.isEmpty() || !IsPosition(lat, lon)) {
            bad.Add(int(i), line);
            continue;
        }
        INodePtr fix = NewRecord("FIX");
        fix->SetAttr("ID", id);
        fix->SetAttr("Lat", lat);
        fix->SetAttr("Lon", lon);
        fixes.push_back(std::move(fix));
    }
    SortByID(fixes);
    ReplaceChildren(ADB.DB_FIXes, fixes);
    if (!fixes.empty())
        AddInfo(AMessages, Format(u"%d NavFIXes imported", {int(fixes.size())}));
    ReportBadLines(AMessages, APath, bad);
}

void ImportNavaids(TNavData& ADB, const QString& APath, const INodePtr& AMessages,
                   IProgressIndicator& AProgress)
{
    const QStringList lines = ReadFileLines(APath);
    std::vector<INodePtr> vors;
    std::vector<INodePtr> ndbs;
    TBadLines bad;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!KeepReading(AProgress, i, lines.size()))
            return;
        const QString& line = lines[i];
        if (IsCommentLine(line))
            continue;
        const QString type = Column(line, 30, 32);
        const bool isVOR = SameTextAscii(type, QLatin1String("VOR"));
        // Other aids (ILS among them) are no records of this database.
        if (!isVOR && !SameTextAscii(type, QLatin1String("NDB")))
            continue;
        const QString id = Column(line, 25, 29);
        const QString lat = Column(line, 34, 43);
        const QString lon = Column(line, 44, 53);
        if (id.isEmpty() || !IsPosition(lat, lon)) {
            bad.Add(int(i), line);
            continue;
        }
        // The frequency is followed by a one-letter class: "115.30H".
        const QString freqClass = Column(line, 55);
        const QString cls = freqClass.right(1);
        const QString freq = TrimmedText(QStringView(freqClass).chopped(cls.size()));

        INodePtr aid = NewRecord(isVOR ? "VOR" : "NDB");
        aid->SetAttr("ID", id);
        aid->SetAttr("Type", type);
        aid->SetAttr("Lat", lat);
        aid->SetAttr("Lon", lon);
        aid->SetAttr("Name", Column(line, 1, 24));
        aid->SetAttr("Freq", freq);
        aid->SetAttr("Class", cls);
        if (isVOR) {
            aid->SetAttr("DME", Column(line, 33, 33));
            vors.push_back(std::move(aid));
        } else {
            ndbs.push_back(std::move(aid));
        }
    }
    SortByID(vors);
    SortByID(ndbs);
    ReplaceChildren(ADB.DB_VORs, vors);
    ReplaceChildren(ADB.DB_NDBs, ndbs);
    const int count = int(vors.size() + ndbs.size());
    if (count > 0)
        AddInfo(AMessages, Format(u"%d Radio NavAids imported", {count}));
    ReportBadLines(AMessages, APath, bad);
}

// The runway ends replace those of the database: every airport loses its old
// ends, and each new end is added to its airport and paired with the other
// end of its runway.
void ImportRunways(TNavData& ADB, const QString& APath, const INodePtr& AMessages,
                   IProgressIndicator& AProgress)
{
    const QStringList lines = ReadFileLines(APath);
    // Progress counts only the lines that are not comments.
    std::vector<qsizetype> records;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!IsCommentLine(lines[i]))
            records.push_back(i);

    std::vector<INodePtr> ends;
    TBadLines bad;
    for (size_t k = 0; k < records.size(); ++k) {
        if (!KeepReading(AProgress, qsizetype(k), qsizetype(records.size())))
            return;
        const QString& line = lines[records[k]];
        const QString id = Column(line, 25, 28);
        const QString rwyNo = Column(line, 29, 30);
        const QString lat = Column(line, 40, 49);
        const QString lon = Column(line, 50, 60);
        if (id.isEmpty() || rwyNo.isEmpty() || !IsPosition(lat, lon)) {
            bad.Add(int(records[k]), line);
            continue;
        }
        const QString rwyOrd = Column(line, 31, 31);
        INodePtr end = NewRecord("Runway");
        end->SetAttr("ID", id);
        end->SetAttr("Name", Column(line, 1, 24));
        end->SetAttr("RwyNo", rwyNo);
        end->SetAttr("RwyOrd", rwyOrd);
        end->SetAttr("RwyName", rwyNo + rwyOrd);
        end->SetAttr("Len", Column(line, 32, 36));
        end->SetAttr("Bearing", Column(line, 37, 39));
        end->SetAttr("Lat", lat);
        end->SetAttr("Lon", lon);
        const QString freq = Column(line, 61, 66);
        double mhz = 0;
        if (TryStrToFloatInv(freq, mhz) && mhz > 0)
            end->SetAttr("Freq", freq);
        end->SetAttr("LOC", Column(line, 67, 69));
        end->SetAttr("Elev", Column(line, 70, 74));
        ends.push_back(std::move(end));
    }

    // The old ends leave their airports and forget their partners, so that
    // one kept elsewhere (a search result) never points to a freed end.
    for (const INodePtr& end : ADB.DB_Runways->Instance()->ChildNodes())
        end->SetData(nullptr);
    for (const INodePtr& airport : ADB.DB_Airports->Instance()->ChildNodes()) {
        for (const INodePtr& end : airport->Instance()->ChildNodes())
            end->SetData(nullptr);
        airport->GetNodeList()->Clear();
    }
    ADB.DB_Runways->GetNodeList()->Clear();

    for (const INodePtr& end : ends) {
        const INodePtr airport = ADB.FindAirport(end->GetAttr("ID"));
        if (airport && airport->GetAttr("Name").isEmpty())
            airport->SetAttr("Name", end->GetAttr("Name"));
        ADB.AddRunwayEnd(end, false);
    }
    if (!ends.empty())
        AddInfo(AMessages, Format(u"%d Runways imported", {int(ends.size())}));
    ReportBadLines(AMessages, APath, bad);
}

void ImportAirways(TNavData& ADB, const QString& APath, const INodePtr& AMessages,
                   IProgressIndicator& AProgress)
{
    const QStringList lines = ReadFileLines(APath);
    std::vector<INodePtr> airways;
    INodePtr airway;
    QString airwayName;
    INodePtr previous;
    int waypoints = 0;
    TBadLines bad;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!KeepReading(AProgress, i, lines.size()))
            return;
        const QString line = TrimmedText(lines[i]);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // name, sequence number (not used), waypoint, latitude, longitude
        const TStrArray fields = SplitStr(line, u' ');
        if (fields.size() < 5 || fields[2].isEmpty() || !IsPosition(fields[3], fields[4])) {
            bad.Add(int(i), lines[i]);
            continue;
        }
        INodePtr waypoint = NewRecord("Waypoint");
        waypoint->SetAttr("ID", fields[2]);
        waypoint->SetAttr("Lat", fields[3]);
        waypoint->SetAttr("Lon", fields[4]);
        const double d = previous ? double(NodeDistance(previous, waypoint)) : 0.0;
        if (!airway || fields[0] != airwayName || d > MaxAirwayLeg) {
            airway = NewRecord("Airway");
            airway->SetAttr("ID", fields[0]);
            airways.push_back(airway);
            airwayName = fields[0];
        } else {
            waypoint->SetAttr("Dist", FormatInv(u"%.0f", {d}));
        }
        airway->GetNodeList()->Add(waypoint);
        previous = std::move(waypoint);
        ++waypoints;
    }
    ReplaceChildren(ADB.DB_Airways, airways);
    if (waypoints > 0) {
        AddInfo(AMessages, Format(u"%d Airways imported", {int(airways.size())}));
        AddInfo(AMessages, Format(u"  (%d airway segments)", {waypoints}));
    }
    ReportBadLines(AMessages, APath, bad);
}

// The first of AFiles whose name without folder is AName, ignoring ASCII
// case; empty when there is none or that file does not exist.
QString FindFile(const QStringList& AFiles, const QString& AName)
{
    for (const QString& path : AFiles)
        if (SameTextAscii(QFileInfo(path).fileName(), AName))
            return QFileInfo::exists(path) ? path : QString();
    return QString();
}

} // namespace

void TNavData::DBImportNavDataFiles(const QStringList& AFiles, const INodePtr& AMessages,
                                    const IProgressIndicatorPtr& AProgress)
{
    TNullProgress noProgress;
    IProgressIndicator& progress = AProgress ? *AProgress : noProgress;

    progress.UpdateStep(1, 5, QStringLiteral("Loading Nav Data"));
    progress.UpdateProgress(0, QStringLiteral("Loading intersections and fixes"));
    if (const QString path = FindFile(AFiles, FixFileName); !path.isEmpty())
        ImportFixes(*this, path, AMessages, progress);
    if (progress.GetCanceled())
        return;

    progress.UpdateStep(2, 5, QString());
    progress.UpdateProgress(0, QStringLiteral("Loading navaids"));
    if (const QString path = FindFile(AFiles, AidFileName); !path.isEmpty())
        ImportNavaids(*this, path, AMessages, progress);
    if (progress.GetCanceled())
        return;

    // The airports lose their old runway ends only when new ones come, which
    // the reading of the runway file does when it has read the whole file.
    progress.UpdateStep(3, 5, QString());
    progress.UpdateProgress(0, QStringLiteral("Loading airports"));
    progress.UpdateStep(4, 5, QString());
    progress.UpdateProgress(0, QStringLiteral("Loading runway data"));
    if (const QString path = FindFile(AFiles, AirportFileName); !path.isEmpty())
        ImportRunways(*this, path, AMessages, progress);
    if (progress.GetCanceled())
        return;

    progress.UpdateStep(5, 5, QString());
    progress.UpdateProgress(0, QStringLiteral("Loading airways"));
    if (const QString path = FindFile(AFiles, RouteFileName); !path.isEmpty())
        ImportAirways(*this, path, AMessages, progress);
}
