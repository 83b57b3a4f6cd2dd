#pragma once
// JSON texts of the map-data subsystem (GeoJSON areas, TopoJSON topologies),
// parsed with a bound on their nesting: the parser itself keeps its own stack,
// but the recursive steps that follow a value (its JSON text, a reader that
// descends into it) would otherwise let a crafted file exhaust the stack.
#include <QByteArrayView>
#include <QString>

#include <nlohmann/json.hpp>

using TMapJson = nlohmann::ordered_json;

// Far deeper than any map file needs (a MultiPolygon position lies at level 8).
constexpr int MapJSONDepthLimit = 512;

// Parses AText as UTF-8 JSON (a leading byte-order mark skipped) into AValue.
// False, with the reason in AError, when the text is no JSON or nests deeper
// than ADepthLimit.
bool ParseMapJSON(QByteArrayView AText, TMapJson& AValue, QString* AError = nullptr,
                  int ADepthLimit = MapJSONDepthLimit);
