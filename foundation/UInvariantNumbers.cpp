/*
 * Converts between numbers and text with std::from_chars and std::to_chars, which ignore the C
 * locale. Parsing first reduces the text to trimmed ASCII, then demands that the whole of it is
 * consumed; the Try functions write Value only on success, and the raising ones wrap them.
 * Formatting lets to_chars do the rounding, then rearranges its digits, so separators, grouping
 * and exponent style are applied to text and never to the number. FormatFixed also supplies the
 * texts for infinities and NaN to the other two forms.
 */
#include "UInvariantNumbers.h"

#include "UExceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Blanks inside the text are kept, so "1 2" fails later when the parser stops early. An empty
// result means there was nothing but blanks.
std::string Trimmed(QStringView Text)
{
    qsizetype b = 0, e = Text.size();
    while (b < e && Text[b].unicode() <= 32)
        ++b;
    while (e > b && Text[e - 1].unicode() <= 32)
        --e;
    std::string s;
    s.reserve(e - b);
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = Text[i].unicode();
        if (c > 127)
            return std::string(1, '\x01'); // never a number
        s.push_back(static_cast<char>(c));
    }
    return s;
}

// Fixed or scientific digits of a double, independent of the C library's
// locale (which Qt switches to the user's): "-12.50", "1.25E+02".
std::string Digits(double v, std::chars_format format, int prec)
{
    // Large enough for the longest fixed form asked for here: a sign, 309 digits, the point and 18
    // decimals.
    char buf[400];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, format, prec);
    std::string s(buf, ec == std::errc() ? ptr : buf);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

// The scientific and general forms show 1 to 18 significant digits.
int SignificantDigits(int APrecision)
{
    return std::clamp(APrecision, 1, 18);
}

// A finite value in scientific notation with APrecision significant digits,
// split at the "E": the mantissa ("-1.50") and the signed exponent ("+02").
void ScientificParts(double AValue, int APrecision, std::string& AMantissa, std::string& AExponent)
{
    const std::string s = Digits(AValue, std::chars_format::scientific, APrecision - 1);
    const auto epos = s.find('E');
    AMantissa = s.substr(0, epos);
    AExponent = s.substr(epos + 1);
}

} // namespace

bool TryStrToFloatInv(QStringView Text, double& Value)
{
    std::string s = Trimmed(Text);
    if (s.empty())
        return false;
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars accepts a leading "-" but not a "+", so the plus is skipped by hand.
    if (*b == '+') {
        ++b;
        // from_chars would take a second sign after the "+".
        if (b == e || *b == '+' || *b == '-')
            return false;
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(b, e, v, std::chars_format::general);
    if (ec != std::errc() || ptr != e) {
        // from_chars refuses "1." and "-.5"-style forms that people write.
        std::string fixed(b, e);
        bool changed = false;
        if (!fixed.empty() && fixed.back() == '.') {
            fixed.pop_back();
            changed = true;
        }
        // With no trailing point to drop there is nothing to retry, so "12abc" and the
        // out-of-range "1E999" end here.
        if (!changed)
            return false;
        auto [p2, ec2] = std::from_chars(fixed.data(), fixed.data() + fixed.size(), v);
        if (ec2 != std::errc() || p2 != fixed.data() + fixed.size())
            return false;
    }
    // from_chars also reads "inf" and "nan" as numbers; they are refused here.
    if (!std::isfinite(v))
        return false;
    Value = v;
    return true;
}

double StrToFloatInv(QStringView Text)
{
    double v = 0;
    if (!TryStrToFloatInv(Text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
    return v;
}

bool TryStrToInt64Inv(QStringView Text, qint64& Value)
{
    std::string s = Trimmed(Text);
    if (s.empty())
        return false;
    const char* b = s.data();
    const char* e = b + s.size();
    bool negative = false;
    // The sign comes before the base prefix and is applied at the end: "-$10" gives -16.
    if (*b == '+' || *b == '-') {
        negative = *b == '-';
        ++b;
    }
    int base = 10;
    if (b < e && *b == '$') {
        base = 16;
        ++b;
    } else if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
        base = 16;
        b += 2;
    }
    // Refuses a sign or "$" with no digits after it, and a second sign as in "$-10".
    if (b == e || *b == '+' || *b == '-')
        return false;
    // The magnitude is read unsigned because that of the lowest qint64 is one more than the
    // highest qint64. Hexadecimal does not wrap to negative: "$FFFFFFFFFFFFFFFF" is out of range,
    // not -1.
    unsigned long long u = 0;
    auto [ptr, ec] = std::from_chars(b, e, u, base);
    if (ec != std::errc() || ptr != e)
        return false;
    if (negative) {
        if (u > 9223372036854775808ULL)
            return false;
        Value = static_cast<qint64>(0 - u);
    } else {
        if (u > 9223372036854775807ULL)
            return false;
        Value = static_cast<qint64>(u);
    }
    return true;
}

bool TryStrToIntInv(QStringView Text, int& Value)
{
    qint64 v = 0;
    // The range test makes "$FFFFFFFF" (4294967295) fail here although the 64-bit parser accepts
    // it.
    if (!TryStrToInt64Inv(Text, v) || v < INT32_MIN || v > INT32_MAX)
        return false;
    Value = static_cast<int>(v);
    return true;
}

int StrToIntInv(QStringView Text)
{
    int v = 0;
    if (!TryStrToIntInv(Text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    return v;
}

QString FloatToStrShortest(double Value)
{
    char buf[64];
    // Without a format or precision, to_chars picks the fewest digits that read back exactly. The
    // "e" stays lower-case here, as the text does not go through Digits.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, Value);
    return QString::fromLatin1(buf, ptr - buf);
}

QString FormatFixed(double Value, int Decimals, QChar DecimalSep, QChar GroupSep)
{
    if (Decimals < 0)
        Decimals = 0;
    if (Decimals > 18)
        Decimals = 18;
    if (!std::isfinite(Value))
        return std::isnan(Value) ? QStringLiteral("NAN") : (Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    std::string s = Digits(Value, std::chars_format::fixed, Decimals);
    // "-0.00" is written "0.00", as people expect.
    bool allZero = true;
    // Looks at the rounded digits, not at Value: -0.001 with 2 decimals has become "-0.00" and
    // loses its sign, while -0.01 keeps it.
    for (char c : s)
        if (c >= '1' && c <= '9')
            allZero = false;
    if (allZero && !s.empty() && s[0] == '-')
        s.erase(0, 1);
    const auto dot = s.find('.');
    std::string whole = s.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    QString result;
    const bool negative = !whole.empty() && whole[0] == '-';
    // The sign must go before grouping, which counts characters: "-123" would otherwise come out
    // as "-,123".
    if (negative)
        whole.erase(0, 1);
    if (negative)
        result += QLatin1Char('-');
    for (size_t i = 0; i < whole.size(); ++i) {
        // Counts the digits still to come: in "1234567" separators go before the 2 (6 left) and
        // the 5 (3 left), giving "1,234,567".
        if (!GroupSep.isNull() && i > 0 && (whole.size() - i) % 3 == 0)
            result += GroupSep;
        result += QLatin1Char(whole[i]);
    }
    if (!frac.empty()) {
        result += DecimalSep;
        result += QString::fromLatin1(frac.data(), qsizetype(frac.size()));
    }
    return result;
}

QString FormatScientific(double Value, int Precision, QChar DecimalSep)
{
    if (!std::isfinite(Value))
        return FormatFixed(Value, 0, DecimalSep);
    // Precision counts all significant digits; the exponent has a sign and at
    // least three digits: "1.50000000000000E+000".
    std::string mant, exp;
    ScientificParts(Value, SignificantDigits(Precision), mant, exp);
    const char sign = exp[0];
    std::string digits = exp.substr(1);
    // to_chars writes at least two exponent digits, so 1234.5 with Precision 3 goes from
    // "1.23E+03" to "1.23E+003".
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    QString result;
    for (char c : mant)
        result += c == '.' ? DecimalSep : QChar(QLatin1Char(c));
    result += QLatin1Char('E');
    result += QLatin1Char(sign);
    result += QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    return result;
}

QString FormatGeneral(double Value, int Precision, QChar DecimalSep)
{
    // Clamped before use because Precision is also the limit for switching to an exponent further
    // down.
    Precision = SignificantDigits(Precision);
    if (!std::isfinite(Value))
        return FormatFixed(Value, 0, DecimalSep);
    // Also catches negative zero, which compares equal to 0 and so shows no sign.
    if (Value == 0)
        return QStringLiteral("0");
    std::string mant, exp;
    ScientificParts(Value, Precision, mant, exp);
    // The exponent is taken after rounding: 999.9 with Precision 3 becomes "1.00E+03", so its
    // exponent is 3 and the result "1E3".
    const int exponent = std::stoi(exp);
    const bool negative = mant[0] == '-';
    if (negative)
        mant.erase(0, 1);
    std::string digits;
    for (char c : mant)
        if (c != '.')
            digits.push_back(c);
    // Dropping trailing zeros loses nothing, as the exponent holds the magnitude: 1500 is kept as
    // "15" with exponent 3.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    QString result;
    if (negative)
        result += QLatin1Char('-');
    if (exponent >= Precision || exponent < -5) {
        result += QLatin1Char(digits[0]);
        if (digits.size() > 1) {
            result += DecimalSep;
            result += QString::fromLatin1(digits.data() + 1, qsizetype(digits.size() - 1));
        }
        result += QLatin1Char('E');
        if (exponent < 0)
            result += QLatin1Char('-');
        result += QString::number(std::abs(exponent));
        return result;
    }
    if (exponent < 0) {
        result += QLatin1Char('0');
        result += DecimalSep;
        // 0.00001 has exponent -5, so four zeros follow the point before the digit 1. One place
        // smaller, it becomes "1E-6".
        result += QString(-exponent - 1, QLatin1Char('0'));
        result += QString::fromLatin1(digits.data(), qsizetype(digits.size()));
        return result;
    }
    const size_t whole = size_t(exponent) + 1;
    // Puts back dropped zeros: "15" with exponent 3 fills four places as "1500", while "12345"
    // leaves a 5 for after the point.
    for (size_t i = 0; i < whole; ++i)
        result += QLatin1Char(i < digits.size() ? digits[i] : '0');
    if (digits.size() > whole) {
        result += DecimalSep;
        result += QString::fromLatin1(digits.data() + whole, qsizetype(digits.size() - whole));
    }
    return result;
}

QString FloatToStrInv(double Value)
{
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3", where FloatToStrShortest
    // gives "0.30000000000000004".
    return FormatGeneral(Value, 15, QLatin1Char('.'));
}

QString FloatToStrFixedInv(double Value, int Decimals)
{
    return FormatFixed(Value, Decimals, QLatin1Char('.'));
}
