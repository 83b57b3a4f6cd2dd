/*
 * Keeps the user's list of layer files in the configuration and works out which files on disk
 * become map layers. Paths pass through ExpandLayerFilePath before they are compared, and
 * StoredLayerFilePath shortens them again for writing, so entries under the program folder stay
 * relative. Edits read the whole list, change it and write it back as a whole. At gathering,
 * listed files are first resolved to a copy in the configuration folder, then joined with the
 * files that scans of two folders find. The special names and the exclusion test are module state,
 * which must be set before rules are made or the menu is filled.
 */
#include "mapdata/ULayerFiles.h"

#include "mapdata/UCountries.h"
#include "mapdata/UMapDataSets.h"

#include "foundation/CorZip.h"
#include "foundation/UConfig.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QSet>

#include <algorithm>

// Indexed by the numeric value of a TLayerFileKind, as is the pattern table below, so both must
// keep the order of the enum. A new kind needs an entry in each, and LayerFileFilter's loop must
// reach it.
const char16_t* const LayerFileKindNames[6] = {u"",           u"Map data files", u"Circle files",
                                               u"Line files", u"Area files",     u"Fleet files"};
// Patterns of one kind are joined by semicolons, the same separator LayerFileFilter puts between
// kinds. "*.geojson" stands under two kinds because the extension alone does not settle it:
// LayerFileKindOf asks IsGeoJSONAreaFile.
const char16_t* const LayerFileKindPatterns[6] = {
    u"", u"*.mapdata;*.geojson", u"*.circles", u"*.points", u"*.areas", u"*.csv;*.txt;*.geojson;*.json"};

namespace {

const QString LayerFilesSection = QStringLiteral("LayerFiles");
// Read in place of "LayerFiles" as long as that section has no Count. Nothing here writes to it.
const QString CircleFilesSection = QStringLiteral("CircleFiles");

// An empty string means that no override is set and ProgramFolder falls back to
// DataSetProgramFolder.
QString& ProgramFolderOverride()
{
    static QString folder;
    return folder;
}

// The module state: the special names and the exclusion test.
QStringList& SpecialNames()
{
    static QStringList names;
    return names;
}

TLayerFileTest& ExclusionTest()
{
    static TLayerFileTest test;
    return test;
}

QString WithSlash(QString AFolder)
{
    // An empty folder stays empty. Turned into "/", it would name the root of the file system, and
    // an unset override would look like a set one.
    if (!AFolder.isEmpty() && !AFolder.endsWith(u'/'))
        AFolder += u'/';
    return AFolder;
}

// A drive letter with a colon, or a UNC prefix: two backslashes, a server
// and a share.
bool IsDriveLetterPath(QStringView APath)
{
    // The bound of 128 limits the letter to ASCII, since isLetter alone also accepts letters of
    // other scripts. "C:" without anything after it counts as well.
    return APath.size() >= 2 && APath[1] == u':' && APath[0].unicode() < 128 && APath[0].isLetter();
}

bool IsUncPath(QStringView APath)
{
    if (APath.size() < 2 || APath[0] != u'\\' || APath[1] != u'\\')
        return false;
    const QStringView rest = APath.mid(2);
    qsizetype sep = 0;
    while (sep < rest.size() && rest[sep] != u'\\' && rest[sep] != u'/')
        ++sep;
    // Both names need at least one character. For "\\srv\maps" the rest is "srv\maps" and sep is
    // 3, so 4 < 8 holds; for "\\srv\" the rest has 4 characters and 4 < 4 fails.
    return sep > 0 && sep + 1 < rest.size();
}

bool HasDrivePart(QStringView APath)
{
    return IsDriveLetterPath(APath) || IsUncPath(APath);
}

// The extension of the file name, with its dot, lower-cased in ASCII.
QString LowerExtension(const QString& AFileName)
{
    // The folder is cut off first, so that a dot in a folder name is not taken for the start of an
    // extension: "maps.old/cities" gives an empty string.
    const QString name = LayerFileNameOf(AFileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : LowerAscii(QStringView(name).mid(dot));
}

// The file with its extension replaced by ANewExt.
QString ChangeExtension(const QString& AFileName, const QString& ANewExt)
{
    const qsizetype slash = AFileName.lastIndexOf(u'/');
    const qsizetype dot = AFileName.lastIndexOf(u'.');
    // The last dot counts only when it lies behind the last slash. In "maps.old/cities" the dot is
    // at 4 and the slash at 8, so the new extension is appended. A bare name has slash at -1,
    // which lets a dot at any position count.
    if (dot > slash)
        return AFileName.left(dot) + ANewExt;
    return AFileName + ANewExt;
}

bool FileExists(const QString& APath)
{
    const QFileInfo info(APath);
    return info.exists() && info.isFile();
}

} // namespace

// ---------------------------------------------------------------------------
// Kinds, dialog and folders

TLayerFileKind LayerFileKindOf(const QString& AFileName)
{
    const QString ext = LowerExtension(AFileName);
    if (ext == QStringLiteral(".mapdata"))
        return lfkMapData;
    if (ext == QStringLiteral(".circles"))
        return lfkCircles;
    if (ext == QStringLiteral(".points"))
        return lfkLines;
    if (ext == QStringLiteral(".areas"))
        return lfkAreas;
    // JSON files need a look beyond the extension. This test must come before the fleet test
    // below, which takes each JSON file that is left.
    const bool json = ext == QStringLiteral(".geojson") || ext == QStringLiteral(".json");
    if (json && IsGeoJSONAreaFile(AFileName))
        return lfkMapData;
    if (json || ext == QStringLiteral(".csv") || ext == QStringLiteral(".txt"))
        return lfkFleet;
    return lfkUnknown;
}

// Builds "caption|pattern" pairs, with one pair for all the chosen kinds together in front. For
// circle files alone the result is "Layer files (*.circles)|*.circles|Circle files
// (*.circles)|*.circles|All files (*.*)|*.*".
QString LayerFileFilter(const TLayerFileKinds& AKinds)
{
    QString patterns;
    QString items;
    for (int kind = lfkMapData; kind <= lfkFleet; ++kind) {
        if (!AKinds.Contains(TLayerFileKind(kind)))
            continue;
        const QString pattern = QString::fromUtf16(LayerFileKindPatterns[kind]);
        if (!patterns.isEmpty())
            patterns += u';';
        patterns += pattern;
        items += u'|' + QString::fromUtf16(LayerFileKindNames[kind]) + QStringLiteral(" (") + pattern +
                 QStringLiteral(")|") + pattern;
    }
    return QStringLiteral("Layer files (") + patterns + QStringLiteral(")|") + patterns + items +
           QStringLiteral("|All files (*.*)|*.*");
}

QString LayerFilesFolder()
{
    const QString folder = Config ? Config->ReadString(QStringLiteral("Global"),
                                                       QStringLiteral("FolderLayerFiles"), QString(), false)
                                  : QString();
    // A configured folder is returned as it stands, without a test that it exists. The two
    // fallbacks are tested, and an empty result means that neither is there.
    if (!folder.isEmpty())
        return folder;
    const QString samples = ProgramFolder() + QStringLiteral("Samples");
    if (QFileInfo(samples).isDir())
        return samples;
    // The shipped layer files lie in the program's Data folder.
    const QString data = ProgramFolder() + QStringLiteral("Data");
    if (QFileInfo(data).isDir())
        return data;
    return QString();
}

QString ProgramFolder()
{
    const QString& override = ProgramFolderOverride();
    return override.isEmpty() ? DataSetProgramFolder() : override;
}

void SetLayerFilesProgramFolder(const QString& AFolder)
{
    // The slash is added here because callers append names such as "Data" directly to
    // ProgramFolder(). An empty AFolder removes the override.
    ProgramFolderOverride() = WithSlash(AFolder);
}

// ---------------------------------------------------------------------------
// Paths

bool IsRelativeLayerPath(const QString& APath)
{
    // An empty path is not relative, and neither is one with a drive letter, even without a slash
    // after the colon. The first character may be read below because the empty case has left
    // already.
    if (APath.isEmpty() || HasDrivePart(APath))
        return false;
    return APath[0] != u'\\' && APath[0] != u'/';
}

bool IsUnderFolder(const QString& APath, const QString& AFolder)
{
    if (AFolder.isEmpty())
        return false;
    // The closing slash keeps "/data/maps2/a.mapdata" from counting as under "/data/maps". Only
    // the folder is expanded here, so APath must come in expanded already. ASCII letter case is
    // ignored, unlike in StoredLayerFilePath.
    const QString folder = WithSlash(ExpandLayerFilePath(AFolder, QString()));
    return APath.size() >= folder.size() && SameTextAscii(QStringView(APath).left(folder.size()), folder);
}

// Gives the common form in which paths are compared: trimmed, with "/" as separator, absolute and
// without "." or ".." parts, except for the drive and UNC paths that return early.
// "Data\a.mapdata" with the folder "/opt/app/" becomes "/opt/app/Data/a.mapdata".
QString ExpandLayerFilePath(const QString& AStored, const QString& AFolder)
{
    QString path = TrimmedText(AStored);
    if (path.isEmpty())
        return QString();
    // A path of another system names no file here: a drive path is kept
    // with "/" as its separator, a UNC path as it stands.
    if (IsUncPath(path))
        return path;
    if (IsDriveLetterPath(path))
        return path.replace(u'\\', u'/');
    const bool relative = IsRelativeLayerPath(path);
    path.replace(u'\\', u'/');
    if (relative && !AFolder.isEmpty())
        path = WithSlash(QString(AFolder).replace(u'\\', u'/')) + path;
    // A relative path that came without a folder is completed from the current directory of the
    // process by absoluteFilePath.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The counterpart of ExpandLayerFilePath for writing: with the folder "/opt/app/", the file
// "/opt/app/Data/a.mapdata" is stored as "Data/a.mapdata". Files elsewhere keep their full path.
// Reading must therefore expand against the same folder, as ReadLayerFileList does.
QString StoredLayerFilePath(const QString& AFileName, const QString& AFolder)
{
    const QString path = ExpandLayerFilePath(AFileName, QString());
    if (AFolder.isEmpty())
        return path;
    const QString folder = WithSlash(ExpandLayerFilePath(AFolder, QString()));
    // Exact beginning: a path that differs from the folder in letter case
    // lies in another folder of a case-sensitive file system.
    if (path.size() > folder.size() && path.startsWith(folder))
        return path.mid(folder.size());
    return path;
}

QString LayerFileNameOf(const QString& APath)
{
    // Both separators count because UNC paths keep their backslashes. Without a separator the
    // result of qMax is -1, and mid(0) returns the whole text.
    const qsizetype slash = qMax(APath.lastIndexOf(u'/'), APath.lastIndexOf(u'\\'));
    return APath.mid(slash + 1);
}

// Expands both sides before comparing, so different spellings of one path match, ASCII letter case
// included. Returns the first match, or -1.
int IndexOfLayerFile(const QStringList& AFiles, const QString& AFileName)
{
    const QString path = ExpandLayerFilePath(AFileName, QString());
    for (int i = 0; i < AFiles.size(); ++i)
        if (SameTextAscii(ExpandLayerFilePath(AFiles[i], QString()), path))
            return i;
    return -1;
}

// ---------------------------------------------------------------------------
// The list in the configuration

QStringList ReadLayerFileList(const QString& ASection)
{
    QStringList files;
    if (!Config)
        return files;
    // Entries are numbered from 1 up to Count. Blank or absent numbers are skipped, so a file's
    // index in the result can be lower than its number minus one.
    const int count = Config->ReadInt(ASection, QStringLiteral("Count"), 0, false);
    const QString folder = ProgramFolder();
    for (int i = 1; i <= count; ++i) {
        const QString value =
            Config->ReadString(ASection, QStringLiteral("File") + QString::number(i), QString(), false);
        if (TrimmedText(value).isEmpty())
            continue;
        files.append(ExpandLayerFilePath(value, folder));
    }
    return files;
}

QStringList ListedLayerFiles()
{
    // The default of -1 tells a list that was never written from one that was written empty. With
    // Count = 0 the user has no layer files and the older section must not bring its entries back.
    // After the first WriteListedLayerFiles the older section is therefore no longer read.
    const int count = Config ? Config->ReadInt(LayerFilesSection, QStringLiteral("Count"), -1, false) : -1;
    return ReadLayerFileList(count < 0 ? CircleFilesSection : LayerFilesSection);
}

QStringList ListedMapLayerFiles()
{
    QStringList files;
    for (const QString& file : ListedLayerFiles()) {
        const TLayerFileKind kind = LayerFileKindOf(file);
        if (kind == lfkMapData || kind == lfkCircles || kind == lfkLines || kind == lfkAreas)
            files.append(file);
    }
    return files;
}

void WriteListedLayerFiles(const QStringList& AFiles)
{
    if (!Config)
        return;
    Config->WriteInt(LayerFilesSection, QStringLiteral("Count"), int(AFiles.size()));
    const QString folder = ProgramFolder();
    for (int i = 0; i < AFiles.size(); ++i)
        Config->WriteString(LayerFilesSection, QStringLiteral("File") + QString::number(i + 1),
                            StoredLayerFilePath(AFiles[i], folder));
    // Numbers past the count would come back as listed files once the list
    // grows again: they go.
    for (const QString& name : Config->OptionNames(LayerFilesSection))
    {
        // Options such as "ShippedAdded" share this section and must survive, so only names made
        // of "File" and a number are considered. When the list shrinks from five files to three,
        // File4 and File5 are deleted.
        bool numbered = false;
        const int number =
            name.startsWith(QLatin1String("File"), Qt::CaseInsensitive) ? name.mid(4).toInt(&numbered) : 0;
        if (numbered && number > AFiles.size())
            Config->DeleteOption(LayerFilesSection, name);
    }
}

// ---------------------------------------------------------------------------
// Editing the list

bool MoveListedLayerFile(const QString& AFileName, const QString& ATargetFile)
{
    QStringList list = ListedLayerFiles();
    const int i = IndexOfLayerFile(list, AFileName);
    const int j = IndexOfLayerFile(list, ATargetFile);
    // Both files must be listed, differ and be of the same kind; otherwise the list stays
    // unwritten and the caller gets false.
    if (i < 0 || j < 0 || i == j || LayerFileKindOf(list[i]) != LayerFileKindOf(list[j]))
        return false;
    const QString entry = list.takeAt(i);
    // The entry takes the index its target had before the removal, so the direction decides the
    // side. In A, B, C, moving A onto C gives B, C, A, while moving C onto A gives C, A, B. Since
    // j was valid before the removal, it is at most the present size.
    list.insert(j, entry);
    WriteListedLayerFiles(list);
    return true;
}

// Sorts the files into those that are layers already and those to open, stores the extended list,
// reloads, and then asks AIsLayer again to see which files made it. What did not open is taken off
// the list. The result is the message for the user, empty when there is nothing to report.
QString AddLayerFiles(const QStringList& AFiles, const TLayerFileTest& AIsLayer,
                      const std::function<void()>& AReload,
                      const std::function<void(const QString&)>& AOpened,
                      const std::function<QString(const QString&)>& AProblemOf)
{
    QStringList list = ListedLayerFiles();
    QStringList toOpen;
    QString already;
    QString failed;
    for (const QString& file : AFiles) {
        if (AIsLayer && AIsLayer(file))
            already += QStringLiteral("\r\n") + file;
        else {
            // A file can be listed without being a layer, for example when it failed to open
            // earlier. It is tried again without getting a second entry.
            if (IndexOfLayerFile(list, file) < 0)
                list.append(file);
            toOpen.append(file);
        }
    }
    if (!toOpen.isEmpty()) {
        // The list is stored before AReload runs, so that a reload that reads the configuration
        // finds the new files.
        WriteListedLayerFiles(list);
        if (AReload)
            AReload();
        for (const QString& file : toOpen) {
            if (AIsLayer && AIsLayer(file)) {
                if (AOpened)
                    AOpened(file);
            } else {
                // AProblemOf may be absent or return an empty text; the file is then named without
                // a reason.
                const QString problem = AProblemOf ? AProblemOf(file) : QString();
                failed += QStringLiteral("\r\n") + file + (problem.isEmpty() ? QString() : QStringLiteral(": ") + problem);
                const int index = IndexOfLayerFile(list, file);
                if (index >= 0)
                    list.removeAt(index);
            }
        }
        // The second write takes the failed files out of the configuration again. It is needed
        // only after a failure, and no further reload follows it.
        if (!failed.isEmpty())
            WriteListedLayerFiles(list);
    }
    QString result;
    if (!already.isEmpty())
        result = QStringLiteral("These files are layers already:") + already;
    if (!failed.isEmpty()) {
        if (!result.isEmpty())
            result += QStringLiteral("\r\n\r\n");
        result += QStringLiteral("These files could not be opened as layers:") + failed;
    }
    return result;
}

QStringList ConvertedLayerFiles(const QStringList& AListed, const TLayerFileTest& AExists,
                                QStringList& AConverted)
{
    // A circle, line or area file is replaced only when a ".mapdata" file of the same base name
    // exists beside it; otherwise its entry stays. The new list keeps the order of the old one.
    QStringList list;
    AConverted.clear();
    for (const QString& file : AListed) {
        const TLayerFileKind kind = LayerFileKindOf(file);
        QString twin;
        if (kind == lfkCircles || kind == lfkLines || kind == lfkAreas) {
            twin = ChangeExtension(file, QStringLiteral(".mapdata"));
            if (!AExists || !AExists(twin))
                twin.clear();
        }
        if (!twin.isEmpty()) {
            AConverted.append(file);
            // The twin is added once. If the user lists it already, it keeps its own position and
            // the older entry just disappears; the check against the new list covers "a.circles"
            // and "a.areas", which share the twin "a.mapdata".
            if (IndexOfLayerFile(AListed, twin) < 0 && IndexOfLayerFile(list, twin) < 0)
                list.append(twin);
        } else
            list.append(file);
    }
    return list;
}

QStringList TakeConvertedLayerFiles()
{
    QStringList converted;
    const QStringList list = ConvertedLayerFiles(ListedLayerFiles(), FileExists, converted);
    // Once the list has been rewritten the older files are no longer in it, so later calls
    // normally end here, without a write or a log line.
    if (converted.isEmpty())
        return converted;
    WriteListedLayerFiles(list);
    for (const QString& file : converted)
        Log(QStringLiteral("The layer file \"") + file +
            QStringLiteral("\" is a points, area or circle file, which is not read: the ") +
            QStringLiteral("map data file beside it, ") +
            ChangeExtension(LayerFileNameOf(file), QStringLiteral(".mapdata")) +
            QStringLiteral(", takes its place in the list of layer files."));
    return converted;
}

QStringList ShippedLayerFiles()
{
    QStringList files;
    bool ok = false;
    const int count =
        TConfig::ReadDefaultString(LayerFilesSection, QStringLiteral("Count"), QStringLiteral("0"))
            .toInt(&ok);
    // A Count that is not a number means no shipped files. The entries are returned as written,
    // trimmed but not expanded; callers expand them or compare file names alone.
    if (!ok)
        return files;
    for (int i = 1; i <= count; ++i) {
        const QString value = TrimmedText(TConfig::ReadDefaultString(
            LayerFilesSection, QStringLiteral("File") + QString::number(i), QString()));
        if (!value.isEmpty())
            files.append(value);
    }
    return files;
}

QStringList AddShippedLayerFiles(const QString& AConfigFolder)
{
    return AddShippedLayerFilesFrom(ShippedLayerFiles(), AConfigFolder);
}

QStringList AddShippedLayerFilesFrom(const QStringList& AShipped, const QString& AConfigFolder)
{
    QStringList added;
    if (AShipped.isEmpty() || !Config)
        return added;
    // "ShippedAdded" holds the shipped entries dealt with so far, joined by "|". An entry named
    // there is not added again, so a shipped file that the user takes off the list stays off.
    // Splitting an empty text yields one empty part, which the loop drops.
    QStringList done;
    for (const QString& entry :
         Config->ReadString(LayerFilesSection, QStringLiteral("ShippedAdded"), QString(), false).split(u'|'))
        if (!entry.isEmpty())
            done.append(entry);
    const qsizetype doneBefore = done.size();
    QStringList listed = ListedLayerFiles();
    const QString program = ProgramFolder();
    // The first listed file that is the shipped entry or its replacement; -1.
    const auto listedIndex = [&](const QString& AEntry) -> qsizetype {
        if (TrimmedText(AEntry).isEmpty())
            return -1;
        // The copy in the configuration folder counts as the shipped entry too, so a list that
        // names the copy does not get the original in addition.
        const QStringList candidates =
            LayerFileCandidates(ExpandLayerFilePath(AEntry, program), program, AConfigFolder);
        for (qsizetype i = 0; i < listed.size(); ++i)
            if (candidates.contains(ExpandLayerFilePath(listed[i], QString()), Qt::CaseInsensitive))
                return i;
        return -1;
    };
    for (qsizetype s = 0; s < AShipped.size(); ++s) {
        const QString text = TrimmedText(AShipped[s]);
        if (text.isEmpty() || done.contains(text, Qt::CaseInsensitive))
            continue;
        // Marked before the test whether the file is listed. A file that the user had listed
        // already is thus remembered as well, and does not return after being removed later.
        done.append(text);
        if (listedIndex(AShipped[s]) >= 0)
            continue;
        // In the shipped order, before the shipped files that follow it: the
        // order of the layer files is the order of their layers, and the
        // labels of a later layer claim their place on the map first.
        qsizetype at = listed.size();
        // Takes the lowest index among the shipped files that follow, or the end if none is
        // listed. With A, B, C shipped and X, C listed, A goes to index 1 (X, A, C); then C is at
        // 2, and B goes there (X, A, B, C).
        for (qsizetype later = s + 1; later < AShipped.size(); ++later)
            if (const qsizetype i = listedIndex(AShipped[later]); i >= 0)
                at = std::min(at, i);
        const QString path = ExpandLayerFilePath(AShipped[s], program);
        listed.insert(at, path);
        added.append(path);
    }
    if (!added.isEmpty())
        WriteListedLayerFiles(listed);
    // Compared by size because entries can be marked as done without anything being added to the
    // list.
    if (done.size() != doneBefore)
        Config->WriteString(LayerFilesSection, QStringLiteral("ShippedAdded"), done.join(u'|'));
    for (const QString& file : added)
        Log(QStringLiteral("The shipped layer file \"") + file +
            QStringLiteral("\" was added to the configuration's layer files ") + QStringLiteral("(section ") +
            LayerFilesSection + QStringLiteral("), once."));
    return added;
}

// ---------------------------------------------------------------------------
// Finding listed files

QStringList LayerFileCandidates(const QString& AFileName, const QString& AProgramFolder,
                                const QString& AConfigFolder)
{
    // For a file under the program folder, a file of the same name directly in the configuration
    // folder comes first; subfolders are not kept. With the folders "/opt/app/" and "/cfg",
    // "/opt/app/Data/a.mapdata" yields "/cfg/a.mapdata" and then itself. The result has at least
    // one entry and ends with the expanded original, which ResolveLayerFile relies on when it
    // calls last().
    const QString expanded = ExpandLayerFilePath(AFileName, QString());
    if (!AConfigFolder.isEmpty() && IsUnderFolder(expanded, AProgramFolder)) {
        const QString candidate =
            ExpandLayerFilePath(WithSlash(AConfigFolder) + LayerFileNameOf(expanded), QString());
        // When the configuration folder is the file's own folder, both paths are the same and one
        // candidate is enough.
        if (!SameTextAscii(candidate, expanded))
            return {candidate, expanded};
    }
    return {expanded};
}

QString ResolveLayerFile(const QString& AFileName, const QString& AProgramFolder,
                         const QString& AConfigFolder)
{
    const QStringList candidates = LayerFileCandidates(AFileName, AProgramFolder, AConfigFolder);
    for (const QString& candidate : candidates)
        if (FileExists(candidate))
            return candidate;
    // With no candidate on disk the original path is returned, so a result does not prove that the
    // file exists.
    return candidates.last();
}

QStringList ListedLayerFileCandidates(const QString& AName, const QString& AConfigFolder)
{
    // The first listed file with this name decides, whatever its folder. A later entry of the same
    // name is not tried, even if the first one is gone from disk.
    for (const QString& file : ListedLayerFiles())
        if (SameTextAscii(LayerFileNameOf(file), AName))
            return LayerFileCandidates(file, ProgramFolder(), AConfigFolder);
    return {};
}

QString FindListedLayerFile(const QString& AName, const QString& AConfigFolder)
{
    const QStringList candidates = ListedLayerFileCandidates(AName, AConfigFolder);
    for (const QString& candidate : candidates)
        if (FileExists(candidate))
            return candidate;
    // Empty means that the name is not listed. A listed file that is gone still yields its path.
    return candidates.isEmpty() ? QString() : candidates.last();
}

QString ListedLayerFileOf(const QString& AFileName, const QString& AConfigFolder)
{
    const QString wanted = ExpandLayerFilePath(AFileName, QString());
    const QString program = ProgramFolder();
    // Leads from the path of an opened file back to its list entry. The second comparison is
    // needed when the copy in the configuration folder was opened in place of the listed file. A
    // file without an entry comes back exactly as it was passed in.
    for (const QString& listed : ListedLayerFiles())
        if (SameTextAscii(ExpandLayerFilePath(listed, QString()), wanted) ||
            SameTextAscii(ExpandLayerFilePath(ResolveLayerFile(listed, program, AConfigFolder), QString()), wanted))
            return listed;
    return AFileName;
}

bool SameFileNameIn(const QString& AFileName, const QStringList& AList)
{
    const QString name = LayerFileNameOf(TrimmedText(AFileName));
    for (const QString& entry : AList)
        if (SameTextAscii(LayerFileNameOf(TrimmedText(entry)), name))
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Special files and gathering

void SetSpecialLayerFiles(const QStringList& ANames, const TLayerFileTest& AIsExcluded)
{
    // Both values are replaced together. Rules made earlier by MakeLayerFileRules hold their own
    // copies and keep the former state.
    SpecialNames() = ANames;
    ExclusionTest() = AIsExcluded;
}

bool IsSpecialLayerFile(const QString& AFileName)
{
    return SameFileNameIn(AFileName, SpecialNames());
}

TLayerFileRules MakeLayerFileRules(const QString& AConfigFolder)
{
    TLayerFileRules rules;
    rules.ExeFolder = ProgramFolder();
    rules.DataFolder = rules.ExeFolder + QStringLiteral("Data");
    rules.ConfigFolder = AConfigFolder;
    rules.Shipped = ShippedLayerFiles();
    rules.Special = SpecialNames();
    rules.IsExcluded = ExclusionTest();
    return rules;
}

bool IsShippedLayerFileOf(const QString& AFileName, const TLayerFileRules& ARules)
{
    // The name alone is not enough, since a user's file elsewhere may share it: the file must also
    // lie directly in the data folder, not in a subfolder.
    return SameFileNameIn(AFileName, ARules.Shipped) &&
           SameTextAscii(QFileInfo(AFileName).absolutePath(), QDir::cleanPath(ARules.DataFolder));
}

bool IsTableOnlyMapData(const QString& AFileName)
{
    try {
        // Judges by the entry names in the archive, without unpacking any. A single geometry entry
        // rules the file out at once, and at least one table entry is required.
        const IUnzipPtr unzip = NewUnzip();
        unzip->Open(AFileName);
        QStringList entries;
        unzip->ListEntries(entries);
        unzip->Close();
        bool table = false;
        for (const QString& entry : entries) {
            if (entry.endsWith(QStringLiteral("geometry.i32"), Qt::CaseInsensitive))
                return false;
            if (entry.endsWith(QStringLiteral("table.tsv"), Qt::CaseInsensitive))
                table = true;
        }
        return table;
    } catch (...) {
        // A file that cannot be read as an archive counts as not table-only, so the scan of the
        // data folder passes over it and goes on.
        return false;
    }
}

// Returns the listed files in list order, followed by the scanned ones in order of their
// lower-cased names. Excluded files go to AExcluded instead, and special files appear in neither.
TFoundLayerFiles GatherLayerFiles(const TLayerFileRules& ARules, const QStringList& AListed,
                                  QStringList& AExcluded)
{
    TFoundLayerFiles result;
    AExcluded.clear();
    QMap<QString, TFoundLayerFile> found; // lower-cased file name -> file, in ordinal order
    QSet<QString> seen;
    QSet<QString> foundPaths;

    const auto scan = [&](const QString& AFolder, TLayerFileSource ASource, bool ATableOnly) {
        if (AFolder.isEmpty())
            return;
        const QDir dir(AFolder);
        if (!dir.exists())
            return;
        // The listing is compared by extension here: name filters of the file
        // system would match the letter case exactly.
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            if (LowerExtension(info.fileName()) != QStringLiteral(".mapdata"))
                continue;
            const QString path = QDir::cleanPath(info.absoluteFilePath());
            // A shipped file is a layer through its entry in the list, where
            // a copy in the configuration folder takes its place. The copy is
            // found on its own when the list has no such entry: the aviation
            // file that the program writes there is always a layer.
            if (SameFileNameIn(path, ARules.Shipped) &&
                (ASource == lfsDataFolder || SameFileNameIn(path, AListed)))
                continue;
            if (ATableOnly && !IsTableOnlyMapData(path))
                continue;
            // Keyed by name without the folder, so a later scan replaces an earlier find of the
            // same name. The configuration folder is scanned second for this reason: its copy wins
            // over the one in the data folder.
            found.insert(LowerAscii(info.fileName()), TFoundLayerFile{path, ASource});
        }
    };
    scan(ARules.DataFolder, lfsDataFolder, true);
    scan(ARules.ConfigFolder, lfsConfigFolder, false);
    for (const TFoundLayerFile& file : found)
        foundPaths.insert(LowerAscii(file.FileName));

    const auto add = [&](const TFoundLayerFile& AFile) {
        const QString key = LowerAscii(AFile.FileName);
        if (seen.contains(key) || SameFileNameIn(AFile.FileName, ARules.Special))
            return;
        // Marked as seen before the exclusion test, so a file listed twice is also reported as
        // excluded just once.
        seen.insert(key);
        if (ARules.IsExcluded && ARules.IsExcluded(AFile.FileName))
            AExcluded.append(AFile.FileName);
        else
            result.append(AFile);
    };
    for (const QString& entry : AListed) {
        const QString text = TrimmedText(entry);
        if (text.isEmpty())
            continue;
        const QString path = ResolveLayerFile(text, ARules.ExeFolder, ARules.ConfigFolder);
        // A listed file that a scan found too is left to the loop below. It then keeps the source
        // of its scan and stands among the scanned files, not at its place in the list.
        if (!foundPaths.contains(LowerAscii(path)))
            add(TFoundLayerFile{path, lfsListed});
    }
    for (const TFoundLayerFile& file : found)
        add(file);
    return result;
}

// ---------------------------------------------------------------------------
// The menu

void FillLayerFilesMenu(QMenu* AMenu, const TLayerFileMenuClick& AOnClick,
                        const std::function<QString(const QString&)>& ATitleOf)
{
    if (!AMenu)
        return;
    AMenu->clear();
    const QStringList files = ListedLayerFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        if (IsSpecialLayerFile(file))
            continue;
        const QString title = ATitleOf ? ATitleOf(file) : QString();
        const QString name = EscapeMenuAmpersands(LayerFileNameOf(file));
        const QString caption = title.isEmpty() ? name + QStringLiteral("  (could not be read)")
                                                : EscapeMenuAmpersands(title) + QStringLiteral("  (") + name +
                                                      QStringLiteral(")");
        QAction* item = AMenu->addAction(caption);
        item->setStatusTip(file);
        item->setToolTip(file);
        // The index refers to the list as read here, with the special files counted. If the first
        // of three files is special, the two items carry 1 and 2, so the data is not the position
        // in the menu. It holds only until the list changes.
        item->setData(i);
        // With the item itself as the context object, the connection ends when the item is
        // destroyed, so the captured pointer is not used after that. The handler is captured by
        // value because AOnClick is a reference that may not outlive this call.
        if (AOnClick)
            QObject::connect(item, &QAction::triggered, item, [AOnClick, item]() { AOnClick(item); });
    }
    // Tests the items made and not the list, because a list of special files alone leaves the menu
    // empty.
    const bool any = !AMenu->actions().isEmpty();
    AMenu->setEnabled(any);
    AMenu->menuAction()->setEnabled(any);
}

QString EscapeMenuAmpersands(const QString& AText)
{
    // Qt reads a single "&" in an action's text as the mark of a shortcut letter and does not show
    // it; "R&D" must be passed as "R&&D" to appear unchanged.
    QString text = AText;
    return text.replace(u'&', QStringLiteral("&&"));
}
