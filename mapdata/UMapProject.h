#pragma once
// Map projects: an XML file that carries the map of a configuration without
// the rest of it: the configuration sections (or parts of sections) that
// decide what the map shows and how, the view, a title and bookmarks.
//
// File form ("MapProject" root with "Format", "App", "Version"; children
// "Title", "View", "Options" with "Option" children, "Bookmarks" with
// "Bookmark" children; anything else is kept and written back). Written as
// UTF-8 without a byte-order mark, CR LF line ends, two blanks per level;
// read as UTF-8, or UTF-16 by its byte-order mark.
//
// Paths in option values ("LayerFiles" File<n>, the source field of "MapData"
// DataSet<n>, "Fleets" File<n>) are written relative to the project's
// folder, or as "$(Program)\..." or "$(Config)\...", else absolute. The
// relative forms in the file use "\" as their separator, as the format
// spells them; both "\" and "/" are read. In the configuration a path under
// the program folder is kept relative to it (with "/") unless the path table
// says Full.
//
// The program ships one project, "Data/Halvex.mapproj" under the program
// folder, which seeds a configuration made from the embedded default
// (ApplyShippedProject). Main thread only.
#include "mapdata/UBookmarks.h"

#include "foundation/CorDOM.h"
#include "foundation/UExceptions.h"

#include <QString>
#include <memory>

// A project file that cannot be used.
HALVEX_DECLARE_EXCEPTION(EMapProject, Exception);

// Absolute folders with a trailing "/", or empty.
struct TMapProjectFolders
{
    QString ProjectFolder;
    QString ProgramFolder;
    QString ConfigFolder;
};

struct TMapProjectView
{
    bool Known = false;
    double Latitude = 0;
    double Longitude = 0;
    int Zoom = 0;
    double Rotation = 0;
    bool Tilted = false;
    double TiltLatitude = 0;
    double TiltLongitude = 0;
};

// How much of a configuration section belongs to the map.
enum TMapSectionRule
{
    msrWhole,
    msrLayers,
    msrFills,
    msrGlobal
};

struct TMapSectionDef
{
    const char16_t* Name;
    TMapSectionRule Rule;
};
// The map's sections, in the order of a written project.
extern const TMapSectionDef MapSectionDefs[8];

struct TMapPathDef
{
    const char16_t* Section;
    const char16_t* Prefix;
    int Field; // -1: the whole value; else the 0-based field of a "|"-separated value
    bool Full; // the path stays absolute in the configuration
};
extern const TMapPathDef MapPathDefs[3];

// The map options of "Global", in table order.
extern const char16_t* const MapGlobalOptions[118];

class TMapProject
{
public:
    // An empty project: "Map" and "Kept" elements, Format 1.
    TMapProject();
    TMapProject(const TMapProject&) = delete;
    TMapProject& operator=(const TMapProject&) = delete;

    // Parses project text; raises EMapProject for text that is not a map project.
    static std::unique_ptr<TMapProject> FromXML(const QString& AText, const TMapProjectFolders& AFolders);
    // Reads the file (encoding by its byte-order mark, else UTF-8); EMapProject
    // "It could not be read: ..." when reading or decoding fails.
    static std::unique_ptr<TMapProject> LoadFromFile(const QString& AFileName,
                                                     const TMapProjectFolders& AFolders);
    // The map sections of a configuration tree and the bookmarks that are not
    // temporary; App and Version from the tree's root.
    static std::unique_ptr<TMapProject> FromConfig(const INodePtr& AConfig, const TBookmarkArray& ABookmarks);

    QString ToXML(const TMapProjectFolders& AFolders) const;
    // Writes ToXML as UTF-8 to AFileName through the checked save (a
    // temporary file renamed over it). Raises EInOutError when that fails; the
    // old file then stays whole and no temporary file is left.
    void SaveToFile(const QString& AFileName, const TMapProjectFolders& AFolders) const;
    // Puts the project's map into a configuration tree (its root); whatever
    // the project lacks comes from ADefault (may be null). Null AConfig: nothing.
    void ApplyTo(const INodePtr& AConfig, const INodePtr& ADefault) const;
    // The map and bookmarks as short lines of text (LF line ends).
    QString Text() const;
    // Replaces the kept part by copies of AOther's; nothing for null or this.
    void KeepFrom(const TMapProject* AOther);

    const INodePtr& Map() const { return FMap; }
    const INodePtr& Kept() const { return FKept; }
    const TBookmarkArray& Bookmarks() const { return FBookmarks; }
    void SetBookmarks(const TBookmarkArray& AValue) { FBookmarks = AValue; }

private:
    // The "Options" child of FMap / FKept named AName (ignoring case), made
    // when missing and ACreate; else null.
    INodePtr MapSection(const QString& AName, bool ACreate) const;
    INodePtr KeptSection(const QString& AName, bool ACreate) const;

    INodePtr FMap;
    INodePtr FKept;
    TBookmarkArray FBookmarks;

public:
    QString Title;
    int Format = 1;
    QString App;
    QString Version;
    TMapProjectView View;
};

// The folders every path conversion needs: the project file's folder and the
// two given folders, expanded with trailing "/"; empty ones stay empty.
TMapProjectFolders MakeProjectFolders(const QString& AProjectFile, const QString& AProgramFolder,
                                      const QString& AConfigFolder);
// Seeds a new configuration (made from the embedded default, with no file
// named AConfigFileName) with the project AProjectFile. Returns the applied
// project or null; AMessage tells what happened (empty when AConfig is null
// or the configuration file exists). Never raises for the project file.
std::unique_ptr<TMapProject> ApplyShippedProject(const INodePtr& AConfig, const INodePtr& ADefault,
                                                 const QString& AConfigFileName, const QString& AProjectFile,
                                                 const TMapProjectFolders& AFolders,
                                                 bool AFromEmbeddedDefault, QString& AMessage);

// ---- the building blocks ----

// The first child element named exactly "Options" ("Option") whose "Name"
// equals AName ignoring case; null (also for a null node).
INodePtr FindOptionsSection(const INodePtr& ANode, const QString& AName);
INodePtr FindOptionNode(const INodePtr& ASection, const QString& AName);
// A new "Option" with Source's "Name", its "Type" when not empty, and AValue.
INodePtr CopyOptionNode(const INodePtr& ASource, const QString& AValue);
bool IsMapGlobalOption(const QString& AName);
bool OptionBelongsToMap(const QString& ASection, const QString& AName);
// The value with its path field converted to file form (AWriting) or to
// configuration form; values without a path field come back unchanged.
QString MapPathOption(const QString& ASection, const QString& AName, const QString& AValue, bool AWriting,
                      const TMapProjectFolders& AFolders);
QString MakeProjectPath(const QString& APath, const TMapProjectFolders& AFolders);
QString ResolveProjectPath(const QString& APath, bool AFull, const TMapProjectFolders& AFolders);
// One node and its subtree in the project file's layout.
QString WriteXMLNode(const INodePtr& ANode, const QString& AIndent);
QString EscapeXMLText(const QString& AText);
// Every character above 126 as a decimal character reference (one per
// surrogate pair): the text becomes pure ASCII.
QString EncodeNonASCII(const QString& AText);
// Rounded to 8 decimals (ties to even), then 15 significant digits with a point.
QString ProjectFloatToStr(double AValue);
bool TryProjectStrToFloat(const QString& AText, double& AValue);
// Two numbers separated by one ",".
bool TryParseNumberPair(const QString& AText, double& AFirst, double& ASecond);
