#pragma once
// TopoJSON topologies (as the Natural Earth sets of the world-atlas package
// ship them) turned into map data: one layer per object of the topology, one
// feature per geometry, the geometries' properties as table columns.
//
// Arcs are decoded once (delta-encoded and quantized when the topology has a
// transform); a ring or line is the concatenation of its arcs, a negative
// index ~i taking arc i reversed, each arc after the first without its first
// point (the previous arc's last). Polygon rings drop their closing point.
#include "UMapDataFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// One path of a geometry, in degrees.
struct TTopoPath
{
    bool Closed = false;
    std::vector<TMapLatLon> Points;
};

// One geometry of an object: its paths, its "id" and its properties as texts
// (strings as they are, numbers in their shortest form, true/false, null as
// '', objects and arrays as their JSON text), in the order of the member list.
struct TTopoGeometry
{
    QString Type;
    bool HasId = false;
    QString Id;
    QStringList PropertyNames;
    QStringList PropertyValues;
    std::vector<TTopoPath> Paths;
};

struct TTopoObject
{
    QString Name;
    std::vector<TTopoGeometry> Geometries;
};

// The objects of a topology; raises EMapData "... is not TopoJSON: ..." on
// text that is not a usable topology.
std::vector<TTopoObject> ReadTopoJSON(const QByteArray& AJson);

// The arcs that two different geometries of the object AObject share, each
// as an open path: in a topology of countries, the borders between
// neighbours, without the coasts (arcs of one geometry only). Raises EMapData
// as ReadTopoJSON does, and when the topology has no object of that name.
std::vector<TTopoPath> ReadTopoJSONSharedArcs(const QByteArray& AJson, const QString& AObject);

// One map data layer per object: the folder is the object's name in lower
// case with every other character than a-z, 0-9, "-" and "_" made "-" (made
// unique with "-2", "-3", ...), the layer's title the object's name. The table
// holds the geometries' ids in the column "id" when every geometry has one
// and no two are equal ignoring case (a key, as the file format wants it),
// else in the column "source-id" when any has one; then every property in
// order of first appearance (no table when there is neither). Rings of fewer
// than 3 points are left out.
TMapDataFile TopoJSONToMapData(const std::vector<TTopoObject>& AObjects, const QString& ATitle);
