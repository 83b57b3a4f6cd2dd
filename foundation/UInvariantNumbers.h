#pragma once
// Numbers in data files, feeds and wire formats: always with a decimal point,
// never through the C library's locale.
#include <QString>
#include <QStringView>

// Parses a decimal number ("12", "-3.5", "1E+5", ".5"); blanks (code <= 32) at
// both ends are ignored. False when the text is not entirely a number.
bool TryStrToFloatInv(QStringView Text, double& Value);
// As TryStrToFloatInv, raising EConvertError "'%s' is not a valid floating point value".
double StrToFloatInv(QStringView Text);
// Parses a decimal integer (optional sign), or hexadecimal after "$" or "0x".
bool TryStrToIntInv(QStringView Text, int& Value);
bool TryStrToInt64Inv(QStringView Text, qint64& Value);
// As TryStrToIntInv, raising EConvertError "'%s' is not a valid integer value".
int StrToIntInv(QStringView Text);

// The shortest text that reads back as exactly the same double ("0.1", "1e+20").
QString FloatToStrShortest(double Value);
// General format with 15 significant digits: fixed notation unless the exponent
// is below -5 or at least 15, then "d.dddE[-]x"; trailing zeros dropped.
QString FloatToStrInv(double Value);
// Fixed notation with Decimals digits after the point.
QString FloatToStrFixedInv(double Value, int Decimals);

// Forms of one number in a chosen decimal and group separator: the building
// blocks of Format and of locale-dependent texts.
QString FormatFixed(double Value, int Decimals, QChar DecimalSep, QChar GroupSep = QChar());
QString FormatGeneral(double Value, int Precision, QChar DecimalSep);
QString FormatScientific(double Value, int Precision, QChar DecimalSep);
