#pragma once
// The list of layer files: the files that the user, or the shipped
// configuration, has opened as map layers, kept in the configuration section
// "LayerFiles" ("Count", "File1" ... "File<Count>", "ShippedAdded"; an older
// section "CircleFiles" is read while "LayerFiles" has no count).
//
// Around the list: the kind of a file by its extension, the open dialog's
// filter and start folder, the stored and expanded forms of paths, moving and
// finding listed files, the menu of listed files, adding the shipped files
// once, replacing older circle, point and area files by the map-data file
// beside them, adding picked files, and gathering every file that becomes a
// layer (listed files, table-only map-data files in the program's "Data"
// folder, map-data files in the configuration folder).
//
// Paths: the stored form is relative to the program folder when the file lies
// in it, else absolute; "\" in a stored text is taken as "/", and relative
// forms are written with "/". A text with a drive letter ("C:") or a UNC
// prefix is absolute (it names a file of another system and is kept as it
// stands). Identity comparisons of file names and paths ignore ASCII case;
// a path is only rewritten relative to a folder when it begins with that
// folder exactly, so that the rewritten text names the same file on a
// case-sensitive file system.
//
// The routines read and write the global configuration (Config) afresh at
// every call; nothing is cached. Main thread only.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QAction;
class QMenu;

enum TLayerFileKind
{
    lfkUnknown,
    lfkMapData,
    lfkCircles,
    lfkLines,
    lfkAreas,
    lfkFleet
};

// A set of kinds, as the dialog filter takes it.
class TLayerFileKinds
{
public:
    TLayerFileKinds() = default;
    TLayerFileKinds(std::initializer_list<TLayerFileKind> AKinds)
    {
        for (const TLayerFileKind kind : AKinds)
            FBits |= 1u << kind;
    }
    bool Contains(TLayerFileKind AKind) const { return (FBits & (1u << AKind)) != 0; }

private:
    unsigned FBits = 0;
};

// The dialog filter's name and pattern of each kind; empty for lfkUnknown.
extern const char16_t* const LayerFileKindNames[6];
extern const char16_t* const LayerFileKindPatterns[6];

enum TLayerFileSource
{
    lfsDataFolder,
    lfsConfigFolder,
    lfsListed
};

struct TFoundLayerFile
{
    QString FileName; // expanded, absolute
    TLayerFileSource Source = lfsListed;
};
using TFoundLayerFiles = QList<TFoundLayerFile>;

using TLayerFileTest = std::function<bool(const QString& AFileName)>;

struct TLayerFileRules
{
    QString ExeFolder;         // the program folder, with a trailing "/"
    QString DataFolder;        // the program folder + "Data", no trailing "/"
    QString ConfigFolder;      // the configuration folder, with a trailing "/"
    QStringList Shipped;       // the shipped entries, as the default configuration writes them
    QStringList Special;       // the special file names
    TLayerFileTest IsExcluded; // may be unset
};

// ---- kinds, dialog and folders ----

// By the extension (ASCII case ignored); ".geojson" and ".json" are map data
// when the file holds polygon areas (IsGeoJSONAreaFile), else fleet files.
TLayerFileKind LayerFileKindOf(const QString& AFileName);
// "Layer files (<patterns>)|<patterns>", one "|Name (pattern)|pattern" per
// kind of the set, then "|All files (*.*)|*.*".
QString LayerFileFilter(const TLayerFileKinds& AKinds);
// The "Global" option "FolderLayerFiles" (not added), else the program
// folder's "Samples" when it exists, else its "Data" when it exists, else empty.
QString LayerFilesFolder();
// The folder of the program file, with a trailing "/".
QString ProgramFolder();
// Makes ProgramFolder answer AFolder (given a trailing "/") instead of the
// executable's folder; an empty folder restores the executable's. For tests.
void SetLayerFilesProgramFolder(const QString& AFolder);

// ---- paths ----

// Not empty, no drive letter with a colon, no UNC prefix, and not beginning
// with "\" or "/".
bool IsRelativeLayerPath(const QString& APath);
// The folder is not empty and the path begins, ignoring case, with the
// expanded folder and a trailing "/".
bool IsUnderFolder(const QString& APath, const QString& AFolder);
// Trimmed; a relative text is taken against AFolder (when not empty, else the
// current folder); then absolute and normalised. Empty for an empty text.
QString ExpandLayerFilePath(const QString& AStored, const QString& AFolder);
// The expanded path, or its part after AFolder when it lies in that folder.
QString StoredLayerFilePath(const QString& AFileName, const QString& AFolder);
// The file name without its folder ("\" taken as "/").
QString LayerFileNameOf(const QString& APath);
// The index of the first entry whose expanded path equals AFileName's,
// ignoring case; -1.
int IndexOfLayerFile(const QStringList& AFiles, const QString& AFileName);

// ---- the list in the configuration ----

// The files of a section's "Count" and "File<i>" options, blank ones skipped,
// each expanded against the program folder.
QStringList ReadLayerFileList(const QString& ASection);
// "LayerFiles", or "CircleFiles" while "LayerFiles" has no (or a negative) count.
QStringList ListedLayerFiles();
// The listed files of the kinds map data, circles, lines and areas.
QStringList ListedMapLayerFiles();
// Writes "Count" and "File1".. of "LayerFiles" in stored form and removes
// the numbered options above the new count.
void WriteListedLayerFiles(const QStringList& AFiles);

// ---- editing the list ----

// Moves a listed file to the place of another listed file of the same kind
// and writes the list; false, and nothing written, otherwise.
bool MoveListedLayerFile(const QString& AFileName, const QString& ATargetFile);
// Adds the files the user picked, reloads once, reports each new layer
// through AOpened and takes the failures off the list again. Returns the
// message for the user, empty when all went well; each failure with the
// reason AProblemOf gives after the reload (the file alone when it is unset
// or gives none).
QString AddLayerFiles(const QStringList& AFiles, const TLayerFileTest& AIsLayer,
                      const std::function<void()>& AReload,
                      const std::function<void(const QString&)>& AOpened,
                      const std::function<QString(const QString&)>& AProblemOf = {});
// The new list in which circle, point and area files with a ".mapdata" file
// beside them (AExists) are replaced by that file; AConverted receives the
// replaced files.
QStringList ConvertedLayerFiles(const QStringList& AListed, const TLayerFileTest& AExists,
                                QStringList& AConverted);
// ConvertedLayerFiles over the listed files and the file system; writes the
// list and logs each replacement when there was one. Returns the replaced files.
QStringList TakeConvertedLayerFiles();
// The shipped entries: the embedded default's "LayerFiles", trimmed, as they stand.
QStringList ShippedLayerFiles();
// Adds each shipped file at most once in the life of a configuration
// ("ShippedAdded") unless it, or its replacement in AConfigFolder, is listed;
// a file is added before the listed shipped files that follow it in the
// shipped order, else at the end. Returns the added files (expanded).
QStringList AddShippedLayerFiles(const QString& AConfigFolder);
// The same with the shipped entries given (the routine above passes ShippedLayerFiles).
QStringList AddShippedLayerFilesFrom(const QStringList& AShipped, const QString& AConfigFolder);

// ---- finding listed files ----

// The paths to try, in order: the file of the same name in AConfigFolder
// when the file lies under AProgramFolder, then the expanded file.
QStringList LayerFileCandidates(const QString& AFileName, const QString& AProgramFolder,
                                const QString& AConfigFolder);
// The first candidate that exists as a file, else the expanded file.
QString ResolveLayerFile(const QString& AFileName, const QString& AProgramFolder,
                         const QString& AConfigFolder);
// The candidates of the first listed file named AName; empty when none is.
QStringList ListedLayerFileCandidates(const QString& AName, const QString& AConfigFolder);
// The first of those candidates that exists, else the listed path; empty when
// no listed file has that name.
QString FindListedLayerFile(const QString& AName, const QString& AConfigFolder);
// The listed file (as ListedLayerFiles gives it) that is AFileName, or that
// AFileName replaces from AConfigFolder (a layer's file is the one opened in
// the place of the listed one); AFileName itself when none is.
QString ListedLayerFileOf(const QString& AFileName, const QString& AConfigFolder);
// True when the file name of AFileName equals (ignoring case) that of an entry.
bool SameFileNameIn(const QString& AFileName, const QStringList& AList);

// ---- special files and gathering ----

// Replaces the special names and the exclusion test (AIsExcluded may be unset).
void SetSpecialLayerFiles(const QStringList& ANames, const TLayerFileTest& AIsExcluded);
bool IsSpecialLayerFile(const QString& AFileName);
TLayerFileRules MakeLayerFileRules(const QString& AConfigFolder);
// A file of the Data folder with the name of a shipped file.
bool IsShippedLayerFileOf(const QString& AFileName, const TLayerFileRules& ARules);
// A zip archive with no entry ending in "geometry.i32" and one ending in
// "table.tsv" (ASCII case ignored); false on any error.
bool IsTableOnlyMapData(const QString& AFileName);
// Every file that becomes a layer, in layer order: the listed files, then the
// files found in the Data folder (table-only) and the configuration folder,
// sorted by name; a file of a shipped file's name is found only in the
// configuration folder, and only while no listed file has its name.
// AExcluded receives the files the exclusion test removed.
TFoundLayerFiles GatherLayerFiles(const TLayerFileRules& ARules, const QStringList& AListed,
                                  QStringList& AExcluded);

// ---- the menu ----

// The click handler of a menu entry; the entry's data() holds the index of
// its file in ListedLayerFiles and its status tip the file.
using TLayerFileMenuClick = std::function<void(QAction* AItem)>;
// Fills AMenu with one entry per listed file that is not special:
// "<title>  (<file name>)", or "<file name>  (could not be read)" when
// ATitleOf gives no title. The menu is enabled exactly when it has entries.
void FillLayerFilesMenu(QMenu* AMenu, const TLayerFileMenuClick& AOnClick,
                        const std::function<QString(const QString&)>& ATitleOf);
// Every "&" doubled.
QString EscapeMenuAmpersands(const QString& AText);
