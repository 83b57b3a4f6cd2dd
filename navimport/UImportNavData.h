#pragma once
// The import of navigation data files: each picked file is recognised (its
// outside format, its version, whether it can be read), every file that is
// not imported is reported, and the importers run in a fixed order, each on
// the files of its kind, into the in-memory database. The report node tells
// the caller what happened; the caller saves the database afterwards.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/CorDOM.h"
#include "foundation/UProgressIntf.h"

class TNavData;

enum TNavDataFileKind
{
    nfkUnknown,
    nfkPMDG,
    nfkXPlaneAirways,
    nfkXPlaneFixes,
    nfkXPlaneNavaids,
    nfkFAA,
    nfkOurAirports,
    nfkXPlaneAirports,
    nfkCIFP
};

// One picked file as recognised.
struct TNavDataFile
{
    QString FileName;                    // the full path as picked
    TNavDataFileKind Kind = nfkUnknown;
    int Version = 0;                     // X-Plane: the header's version
    int Layout = 0;                      // X-Plane: the version whose layout is read; 0 = not read
    bool Newer = false;                  // X-Plane: above the highest known, read with its layout
    QString Problem;                     // why it is not imported (a lower-case clause), else empty
};

// X-Plane's version tables: file version -> layout read, the highest last.
using TXPlaneVersionTable = std::vector<std::pair<int, int>>;
extern const TXPlaneVersionTable XPlaneAirwayVersions;
extern const TXPlaneVersionTable XPlaneFixVersions;
extern const TXPlaneVersionTable XPlaneNavaidVersions;
extern const TXPlaneVersionTable XPlaneAirportVersions;

// The bytes read of a file's head for its recognition.
inline constexpr qint64 CSVHeadBytes = 256;
inline constexpr qint64 XPlaneHeadBytes = 4096;

TNavDataFile RecognizeNavDataFile(const QString& AFileName);
// The kind that a file's name (without folder) gives, nothing read.
TNavDataFileKind NavDataFileKindOfName(const QString& AName);
// The NASR table names (APT, ILS, NAV, FIX, AWY): *_BASE_CSV.zip or BASE_*.csv.
bool IsFAAFileName(const QString& AName);
// FAACIFP18 beginning with its header, or a zip file holding one.
bool IsCIFPFile(const QString& AFileName);
// The version of the header lines (0 when not valid) and its metadata text.
int ReadXPlaneHeader(const QStringList& ALines, QString& AMetadata);
// The layout of AVersion (0 when not read) and whether it is newer than known.
int LookUpVersion(const TXPlaneVersionTable& ATable, int AVersion, bool& ANewer);
// "600, 1100, 1101".
QString VersionListText(const TXPlaneVersionTable& ATable);
// The text after "X is not " for a file that no rule recognises.
extern const QString NotImportedText;

// The importers of the FAA's NASR tables and of its CIFP, installed when
// those importers are built in; without one, its files are reported as not
// imported. Each returns whether it imported anything.
using TFileListImporter = std::function<bool(TNavData& ANavData, const std::vector<TNavDataFile>& AFiles,
                                             const INodePtr& AMessages, const IProgressIndicatorPtr& AProgress)>;
extern TFileListImporter FAAImporter;
extern TFileListImporter CIFPImporter;

// The whole import. AProgress may be null. Sets "Error" "-1" on AMessages
// when nothing was imported.
void ImportNavDataFiles(TNavData& ANavData, const QStringList& AFileNames, const INodePtr& AMessages,
                        IProgressIndicatorPtr AProgress);
