#pragma once
// Opening layer files into levels: the map-data files found in the program's
// data folder and in the configuration folder, and those in the user's list
// of layer files (ULayerFiles gathers them), each become one
// TMapDataFileLayer with one TMapDataLevel per layer, with its layer key,
// title and group. A GeoJSON area file becomes a file of one layer.
//
// A level is built at once, or, for a lazy layer set, only prepared from the
// file's outline (DeferMapDataLevel), which tells its parts, label presence
// and counts without reading points; the set reads and builds it when it is
// first drawn, listed or asked for.
//
// Layer keys: "map." + the file name without folder and extension, ASCII
// letters lowered and every character other than 0-9 and a-z made "-"; a key
// already taken gets "-2", "-3" ...; a level of a file of several layers adds
// "." + its folder. Files found in folders take their keys before listed
// ones, so that a found file keeps the plain key.
//
// File problems never leave OpenLayerFiles: a file that cannot be read is
// logged and left out (and, when listed, reported in AFailed for the layers
// pane). Problems inside a readable file are logged and do not stop it.
#include "mapdata/UMapDataLevels.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// One opened layer file.
struct TMapDataFileLayer
{
    QString FileName; // full name
    QString Key;      // unique among the opened files
    QString Title;
    QString Group;        // the root "map:" setting "group", trimmed (the last one wins)
    bool Opened = false;  // in the user's list of layer files, not merely found
    bool GeoJSON = false; // read as a GeoJSON area file
    std::vector<TMapDataLevel> Levels; // one per layer, in the file's order
};

// A listed file that could not be opened, with the reason in words.
struct TFailedLayerFile
{
    QString FileName;
    QString Problem;
};
using TFailedLayerFiles = QList<TFailedLayerFile>;

// ASCII letters lowered, then every character other than 0-9 and a-z
// replaced by one "-" (nothing collapsed or trimmed).
QString LayerKeyPart(const QString& AText);
// "map." + LayerKeyPart of the file name without folder and extension.
QString MapDataFileKey(const QString& AFileName);
// The name a level goes by in the log: the file's title for a file of one
// level, else the file's title, ": " and the level's title.
QString LevelDisplayName(const TMapDataFileLayer& AFile, int ALevel);
// The file name, with ", " + folder for a layer in a folder: where a level's
// data lies, as the log lines quote it.
QString LevelSourceText(const TMapDataFileLayer& AFile, int ALevel);

// Opens every layer file: those the rules of AConfigFolder find and those of
// AOpenedFiles (the user's list), in the order the gathering gives.
// ADeferred prepares the levels instead of building them.
void OpenLayerFiles(std::vector<TMapDataFileLayer>& AFiles, const QString& AConfigFolder,
                    const QStringList& AOpenedFiles, bool ADeferred, TFailedLayerFiles& AFailed);
// Gives every file and level its key: the files that are not Opened (found
// in folders) first, then the Opened ones, each in AFiles order.
void GiveLayerKeys(std::vector<TMapDataFileLayer>& AFiles);
// Opens one file (Key left empty); raises the reader's exceptions when it
// cannot be read. A GeoJSON file is always built at once.
TMapDataFileLayer OpenMapDataFile(const QString& AFileName, bool ADeferred);
// Prepares a level from its layer's outline: parts, label and value
// presence, counts and derived styles; Loaded becomes false. Scans the table
// text only until everything the parts depend on is found.
void DeferMapDataLevel(TMapDataLevel& ALevel, const TMapDataLayerOutline& AOutline);
// A GeoJSON area file as one layer: one feature per area, one path per ring,
// the areas' columns and values. Raises EMapData when it has no areas.
TMapDataLayer ReadAreasGeoJSON(const QString& AFileName);
