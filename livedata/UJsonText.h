#pragma once
// JSON documents of the web feeds, read so that every number keeps its text
// as written in the document ("51.4700", "1e3"): nlohmann's SAX interface
// hands over that text, and the tree built here holds each number as a
// string. Strings stay strings, booleans booleans, null null; objects keep
// the order of their members.
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

using TJson = nlohmann::ordered_json;

// The document, or nothing when the text is not valid JSON.
std::optional<TJson> ParseJsonKeepingNumberText(const QString& AText);

// The member's value, or null when AObject is no object or lacks it.
const TJson* JsonMember(const TJson& AObject, const char* AName);
// The member's text: a string's text, a number's text as written, "true" or
// "false"; empty when absent, null, an object or an array.
QString JsonText(const TJson& AObject, const char* AName);
// JsonText, or ADefault when that is empty.
QString JsonTextDef(const TJson& AObject, const char* AName, const QString& ADefault);
// The member when it is an object, else an empty object.
const TJson& JsonObjectMember(const TJson& AObject, const char* AName);
// The text of a value that is no member (an array element): as JsonText.
QString JsonValueText(const TJson& AValue);
// The texts of an array's elements joined by single blanks; empty when the
// value is no array.
QString JsonLinesText(const TJson* AValue);
// The text as an invariant number, or ADefault when it does not read as one.
double InvariantFloatDef(const QString& AText, double ADefault);
