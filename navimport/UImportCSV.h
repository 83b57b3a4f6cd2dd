#pragma once
// Comma-separated tables whose first line names the columns, read into rows
// of only the columns an importer wants, in the order of its list; and the
// small cell conversions that the table importers share.
#include <QString>
#include <QStringList>
#include <vector>

using TCSVRow = std::vector<QString>;
using TCSVRows = std::vector<TCSVRow>;

// Parses AText against AWanted. Returns the wanted columns the header line
// lacks, joined by ", " in the order of AWanted (ARows is then empty), or an
// empty text with one row per non-blank line, one cell per wanted column
// (cells as read, not trimmed; a cell the line does not reach is empty).
// Header names are matched trimmed and ignoring case. Fields may be quoted
// with double quotes ("" inside stands for one); lines end at CR, LF or CR LF.
QString ParseCSV(const QString& AText, const QStringList& AWanted, TCSVRows& ARows);

// ":" becomes "-", CR and LF become blanks, then trimmed: the database's
// files separate their fields with colons.
QString CleanText(const QString& AText);
// 2 or 3 characters: a number 01 to 36 written with two digits and an
// optional side L, C or R (upper case).
bool ParseRunwayDesignator(const QString& AText, QString& ANumber, QString& ASide);
// Whole degrees (halves to even) as three digits, 001 to 360.
QString FormatBearing(double ADegrees);

// Heights and lengths in feet beyond this (either sign) are taken as not
// given: no runway or field comes near, and a damaged table's 1e20 would not
// fit a whole number.
inline constexpr double MaxFeet = 100000;
// The trimmed cell as a number of feet within MaxFeet.
bool TryParseFeet(const QString& ACell, double& AFeet);
// Whole feet (halves to even) with at least five digits; empty beyond MaxFeet.
QString FiveDigits(double AFeet);
// Whole feet (halves to even) when above 0 and within MaxFeet, else empty.
QString PositiveFeet(double AFeet);

// One table of an import: whether it was read, from where, and its rows.
struct TFAATable
{
    bool Present = false;
    QString Source; // the full path it was read from
    TCSVRows Rows;
};
