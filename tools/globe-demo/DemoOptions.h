#pragma once
// The options of globe-demo. Each option names its value, says what it is
// for, and turns its value into a step that sets the map up before the frame
// is drawn. A new option is one more row in DemoOptions() (DemoOptions.cpp);
// the steps run in the order of the rows, once per value given.
#include "foundation/MapTypes.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TWorldMapGL;

// What the demo draws: the window size, the output file, and the steps that
// the options added.
struct TDemoScene
{
    QSize Size{800, 600};
    QString Out;
    std::vector<std::function<void(TWorldMapGL&)>> Setup;
    // The tool of --measure: "line", "radius" or "area".
    QString MeasureTool = QStringLiteral("line");
    // Map-data files drawn as layers (--layer-file), and the points whose
    // hint is printed (--hover).
    QStringList LayerFiles;
    std::vector<TLatLon> Hovers;
    // Whether the labels drawn are printed (--list-labels).
    bool ListLabels = false;
    // Layers of those files switched on (--show-layer), by key.
    QStringList ShownLayers;
    // The grid of a configuration (--grid, --config); an empty file name
    // stands for the built-in default configuration.
    bool Grid = false;
    QString ConfigFile;
};

struct TDemoOption
{
    QString Name;      // without the leading "--"
    QString ValueName; // empty for a switch
    QString Help;
    QString Default;   // shown in the help; empty for none
    // Reads one value (or "" for a switch) into the scene; false with a
    // message for a value it cannot use.
    std::function<bool(const QString& AValue, TDemoScene& AScene, QString& AError)> Apply;
};

const std::vector<TDemoOption>& DemoOptions();

// "LAT,LON" with a decimal point, whatever the locale.
bool ParseLatLonText(const QString& AText, TLatLon& AValue);
// "YYYY-MM-DD HH:MM" (or with a "T" between date and time) as UTC days since
// 1899-12-30.
bool ParseUtcTimeText(const QString& AText, double& AValue);
// "WxH", both at least 16.
bool ParseSizeText(const QString& AText, QSize& AValue);
// "LAT,LON,TEXT": the point as ParseLatLonText reads it and a text that is
// not empty (it may hold commas).
bool ParseTextAtText(const QString& AText, TLatLon& APoint, QString& AWritten);
// "LAT,LON;LAT,LON;...": at least one point, each as ParseLatLonText reads it.
bool ParseLatLonListText(const QString& AText, std::vector<TLatLon>& AValue);
// Measures APoints on the map as a user's double clicks would: a line (a
// path through more points), a radius from the first point to the second,
// or an area: the path closed into a polygon (at least three points).
void MeasureOnMap(TWorldMapGL& AMap, const QString& ATool, const std::vector<TLatLon>& APoints);
