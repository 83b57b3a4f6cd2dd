#pragma once
// Fixed columns of ARINC 424 records, counted from 1; a line shorter than a
// field gives the characters that are there.
#include <QChar>
#include <QString>
#include <QStringView>

namespace cifpcolumns {

// The character of a column, or NUL past the line's end.
inline QChar Char(QStringView ALine, int AColumn)
{
    return AColumn <= ALine.size() ? ALine[AColumn - 1] : QChar(u'\0');
}

// Columns AFrom to ATo, both included.
inline QStringView Cols(QStringView ALine, int AFrom, int ATo)
{
    return ALine.mid(AFrom - 1, ATo - AFrom + 1);
}

// The columns trimmed, as a text.
inline QString Text(QStringView ALine, int AFrom, int ATo)
{
    return Cols(ALine, AFrom, ATo).trimmed().toString();
}

// The trimmed text as a whole number.
bool WholeNumber(QStringView AText, int& AValue);

} // namespace cifpcolumns
