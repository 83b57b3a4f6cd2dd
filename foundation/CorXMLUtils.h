#pragma once
// Character-level rules of the program's XML files: valid element and
// attribute names, escaping of text and attribute values, resolution of
// entity and character references, and the bytes of a document in the ANSI
// code page (Windows-1252, see UAnsiCodePage.h) with every other character
// written as a decimal character reference. Also the one serializer that
// lays out a node tree as XML text.
#include <QByteArray>
#include <QString>
#include <QStringView>

class INode;

// The layout of written XML: blanks per nesting level, whether long attribute
// lists are broken into lines, and above how many attributes they are.
constexpr int XMLIndentStep = 2;
constexpr bool XMLAttributeLines = true;
constexpr int XMLAttributeLineThreshold = 7;

// True when AName is a name the program writes: a first character out of
// A-Z a-z _, then A-Z a-z 0-9 _ - . :, with at most one colon. Characters
// above 127 are never part of a name.
bool IsValidXMLName(QStringView AName);

// The text with & < > (and, in attribute values, the double quote) replaced by
// their entities and every character below 32 by a decimal character
// reference. Apostrophes and characters from 127 up are copied.
QString EscapeXML(QStringView AText, bool AInAttribute);
// The same, appended to AOut.
void AppendEscapedXML(QString& AOut, QStringView AText, bool AInAttribute);

// The text with its entity and character references resolved, one level only.
// References that cannot be decoded stay as written. A text without "&" comes
// back unchanged (shared, without a copy).
QString UnescapeXML(const QString& AText);

// Decodes the reference that starts at the "&" at AIndex: one of amp, lt, gt,
// quot, apos, or a decimal ("&#65;") or hexadecimal ("&#x41;") character
// reference up to 0x10FFFF. On success AReplacement receives the character
// (a surrogate pair above 0xFFFF) and ANext the index after the ";".
bool DecodeEntity(QStringView AText, qsizetype AIndex, QString& AReplacement, qsizetype& ANext);

// The bytes of a document in the ANSI code page; characters the code page
// cannot hold become "&#<code point>;" (one reference per surrogate pair).
QByteArray ToAnsiWithCharRefs(QStringView AText);

// Whether the text survives the conversion to the ANSI code page and back.
bool FitsAnsiCodePage(QStringView AText);

// Appends the XML text of ANode at nesting level ALevel to ABuffer. APrevSibling
// is the node written just before it in the same element (or null): an element
// that follows a text continues that line. AIndentStep blanks per level (a
// file format may ask for another step than the program's own).
void WriteNodeXML(QString& ABuffer, const INode& ANode, const INode* APrevSibling, int ALevel,
                  int AIndentStep = XMLIndentStep);
