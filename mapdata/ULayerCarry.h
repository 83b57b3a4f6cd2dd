#pragma once
// Carrying the settings of older built-in layers over to the map-data layers
// that took their place.
//
// The cities, the country fills and the navigation layers were once built-in
// layers with keys of their own ("base.cities", "nav.vors"), and the user's
// circle, line and area files layers of their own kinds ("circles." + name).
// Today map-data files draw them. A configuration written by the older
// layers still holds their visibility, zoom ranges, fonts, colours and a few
// options under the old keys; the carry-over moves them, once, onto the keys
// of the new layers, removes what has no place any more (naming in the log
// what differed from its old default), pins the new layer when anything was
// carried, and removes the older options-dialog page. Old options are gone
// once carried, so later starts find nothing, write nothing and log nothing.
//
// The main window runs it at start-up after making the first layer set and
// before the layer fills and the registry exist: the cities, the country
// fills, the converted files (CarryConvertedFileLayers), then the eight
// navigation records; it keeps whether any navigation record returned true
// for the aviation data check. Only the configuration changes; nothing here
// raises. Main thread only.
#include "mapdata/UMapDataFileLayers.h"

#include "foundation/UColor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

enum TCarriedWhat : quint8
{
    cwSwitch, // "Layers"/key: visibility
    cwZoom,   // "Layers"/key + ".Zoom": zoom range
    cwFont,   // "LayerFonts"/key: label font
    cwKeep,   // copy the old options and leave them in place
};

class TCarriedWhats
{
public:
    TCarriedWhats() = default;
    TCarriedWhats(std::initializer_list<TCarriedWhat> AWhats)
    {
        for (const TCarriedWhat w : AWhats)
            FBits |= quint8(1u << w);
    }
    bool Contains(TCarriedWhat AWhat) const { return (FBits & (1u << AWhat)) != 0; }

private:
    quint8 FBits = 0;
};

// An option that moves to the level key + NewSuffix in NewSection, or goes;
// a value equal to Default (when given) is not carried.
struct TCarriedOption
{
    QString Section;
    QString Name;
    QString NewSection;
    QString NewSuffix;
    QString Default;
};

// An old layer whose settings move onto parts of the level (an empty target
// is the level itself).
struct TCarriedPart
{
    QString Old;
    QStringList Targets;
    TCarriedWhats What;
};

// An old "Global" colour that moves onto named colour options of the level.
struct TCarriedColor
{
    QString Name;
    QStringList Targets;
    TColor Default = 0;
    bool Keep = false; // copied only when other old settings exist, and left in place
};

// Two old integer zoom options of "Global" that become a zoom range.
struct TCarriedZoom
{
    QString MinName;
    QString MaxName;
    QString Target;
    int DefaultMin = 0;
    int DefaultMax = 0;
};


// One older layer and where its settings go.
struct TBuiltInLayerCarry
{
    QString FileName; // the replacing map-data file, without folder
    QString Level;    // the folder of the replacing level; empty for the whole file
    QString Layer;    // the old layer key; may be empty
    bool ZoomToPart = false;
    TMapDataPart ZoomPart = mdpSymbols;
    std::array<QString, MapDataPartCount> Parts;  // per new part, the old part's key
    std::array<QString, MapDataPartCount> Colors; // per new part, the old colour option
    std::array<TColor, MapDataPartCount> DefaultColors{};
    QStringList DroppedParts;
    QStringList DroppedColors;
    QList<TColor> DroppedDefaultColors; // by position
    QString OptionsPage;
    QList<TCarriedOption> Options;
    QList<TCarriedPart> Moves;
    QList<TCarriedColor> ColorMoves;
    QList<TCarriedZoom> ZoomMoves;
    QList<TCarriedOption> DroppedOptions; // Section, Name and Default
    QStringList SwitchedOff;              // names below the level key switched off
    bool Overwrite = false; // carried values replace values the new keys have
    bool NoPin = false;     // not pinned merely because something was carried
    bool AnyColor = false;  // colours carried even when they equal their defaults
};

TBuiltInLayerCarry CarryCitiesLayer();
TBuiltInLayerCarry CarryCountryFillsLayer();
// The eight records of the older navigation layers, in the order they must run.
QList<TBuiltInLayerCarry> CarryNavLayerPack();

// Carries one older layer over; true when any old setting was found and
// carried, dropped or removed, or when pins or the options pages changed.
bool ApplyLayerCarry(const TBuiltInLayerCarry& ACarry, const std::vector<TMapDataFileLayer>& AFiles);
// The older circle, line and area files (full names) that were replaced by
// their ".mapdata" twins.
void CarryConvertedFileLayers(const QStringList& ANames, const std::vector<TMapDataFileLayer>& AFiles);

// The carry-over of a start in its order: the cities, the country fills, the
// converted files AConverted (what TakeConvertedLayerFiles replaced), then
// the navigation records. Returns whether any navigation record carried
// something: the main window keeps it (FAviationPackCarried) for the check of
// the aviation map data.
bool CarryOlderBuiltInLayers(const std::vector<TMapDataFileLayer>& AFiles, const QStringList& AConverted);

// The opened file of that name (folder ignored, case ignored): its key and
// its first level's key; else both MapDataFileKey(AName) and false.
bool MapDataFileKeys(const std::vector<TMapDataFileLayer>& AFiles, const QString& AName, QString& AFileKey,
                     QString& ALevelKey);
// The same for a level folder of the file (empty: the file as above); the
// keys are computed from the names when the level is not open.
bool MapDataLevelKeys(const std::vector<TMapDataFileLayer>& AFiles, const QString& AName, const QString& AFolder,
                      QString& AFileKey, QString& ALevelKey);
