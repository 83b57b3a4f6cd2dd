#pragma once
// Format: Delphi-style formatting of a text with arguments, the one way every
// subsystem builds messages and number texts.
//
//   Format(u"%s has %d runways, %.2f NM", {name, count, distance})
//
// Specifiers: "%" [index ":"] ["-"] [width] ["." precision] type, where width
// and precision may be "*" (taken from the next argument). Types:
//   d  decimal integer; precision = minimum digits
//   u  unsigned decimal integer
//   x  upper-case hexadecimal; precision = minimum digits ("%.8x")
//   f  fixed, precision decimals (default 2)
//   n  as f, with thousands separators
//   e  scientific, precision significant digits (default 15), "E+000"
//   g  general (shortest of fixed and scientific), precision digits (default 15)
//   s  text; precision = maximum characters
//   p  pointer, 16 hexadecimal digits
//   %  a percent sign
// A "-" aligns left within the width. Format uses the user's regional settings
// (QLocale()) for the decimal and thousands separators; FormatInv always uses
// "." and ",". A specifier that does not fit its argument, or a missing
// argument, raises EConvertError "Format '%s' invalid or incompatible with argument".
#include <QString>
#include <QStringView>
#include <cstdint>
#include <initializer_list>
#include <variant>

class QLocale;

class TFormatArg
{
public:
    using Value = std::variant<qint64, quint64, double, QString, const void*>;

    TFormatArg(int v) : FValue(qint64(v)) {}
    TFormatArg(long v) : FValue(qint64(v)) {}
    TFormatArg(long long v) : FValue(qint64(v)) {}
    TFormatArg(unsigned v) : FValue(quint64(v)) {}
    TFormatArg(unsigned long v) : FValue(quint64(v)) {}
    TFormatArg(unsigned long long v) : FValue(quint64(v)) {}
    TFormatArg(double v) : FValue(v) {}
    TFormatArg(float v) : FValue(double(v)) {}
    TFormatArg(const QString& v) : FValue(v) {}
    TFormatArg(QStringView v) : FValue(v.toString()) {}
    TFormatArg(const char16_t* v) : FValue(QString::fromUtf16(v)) {}
    TFormatArg(const char* v) : FValue(QString::fromUtf8(v)) {}
    TFormatArg(QLatin1String v) : FValue(QString(v)) {}
    TFormatArg(QChar v) : FValue(QString(v)) {}
    TFormatArg(const void* v) : FValue(v) {}
    TFormatArg(bool) = delete; // Delphi's Format has no Boolean form

    const Value& Get() const { return FValue; }

private:
    Value FValue;
};

QString Format(QStringView Fmt, std::initializer_list<TFormatArg> Args);
QString FormatInv(QStringView Fmt, std::initializer_list<TFormatArg> Args);
QString FormatLocale(const QLocale& Locale, QStringView Fmt, std::initializer_list<TFormatArg> Args);
