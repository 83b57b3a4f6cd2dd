/*
 * Expands "%" specifiers against a list of typed arguments. Format and FormatLocale pick the
 * separators from a locale and FormatInv uses fixed ones; the three end in Apply, which walks the
 * text once and keeps a running index to the next argument. Each specifier is read in the order
 * index, alignment, width, precision, type, and its argument is turned into a piece that is padded
 * and appended. Integer digits are made by the small helpers here, floating-point digits by the
 * FormatFixed family. A mismatch raises through Invalid, so no partial text is returned.
 */
#include "UFormat.h"

#include "UExceptions.h"
#include "UInvariantNumbers.h"

#include <QLocale>
#include <cstdint>
#include <vector>

namespace {

// Being noreturn, it lets takeInt, asDouble and the type branches end in a call to it without
// supplying a value.
[[noreturn]] void Invalid(QStringView Fmt)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(Fmt));
}

struct TSeparators
{
    QChar Decimal;
    // A null character here means no grouping; FormatFixed tests for it.
    QChar Group;
};

QString Hex(quint64 v, int minDigits)
{
    QString s = QString::number(v, 16).toUpper();
    if (s.size() < minDigits)
        s.prepend(QString(minDigits - s.size(), QLatin1Char('0')));
    return s;
}

// The sign does not count towards minDigits: -5 with 3 digits gives "-005". A minDigits of -1,
// meaning no precision was given, adds nothing.
QString WithMinDigits(qint64 v, int minDigits)
{
    const bool negative = v < 0;
    // Negating in unsigned arithmetic also works for the lowest qint64, whose positive value does
    // not fit a qint64.
    QString digits = negative ? QString::number(quint64(0) - quint64(v)) : QString::number(v);
    if (digits.size() < minDigits)
        digits.prepend(QString(minDigits - digits.size(), QLatin1Char('0')));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString UnsignedWithMinDigits(quint64 v, int minDigits)
{
    QString digits = QString::number(v);
    if (digits.size() < minDigits)
        digits.prepend(QString(minDigits - digits.size(), QLatin1Char('0')));
    return digits;
}

// The unsigned reading of a signed integer argument: 32 bits when the value
// fits them (the arguments are mostly ints), else 64.
quint64 AsUnsigned(qint64 v)
{
    if (v >= 0)
        return quint64(v);
    // -1 becomes 4294967295 ("FFFFFFFF" in hexadecimal), while -2147483649 lies below 32 bits and
    // becomes 18446744071562067967.
    return v >= INT32_MIN ? quint64(quint32(v)) : quint64(v);
}

QString Apply(QStringView Fmt, std::initializer_list<TFormatArg> Args, const TSeparators& Sep)
{
    // The copy allows access by number. It is never changed afterwards, so the references taken
    // from Get() below stay valid.
    const std::vector<TFormatArg> args(Args);
    QString out;
    out.reserve(Fmt.size() + 16);
    size_t next = 0;

    // Serves each "*". It uses up an argument, so with "%*d" the width comes first and the value
    // after it. Only integer arguments are accepted.
    auto takeInt = [&]() -> int {
        if (next >= args.size())
            Invalid(Fmt);
        const auto& v = args[next++].Get();
        if (auto p = std::get_if<qint64>(&v))
            return int(*p);
        if (auto p = std::get_if<quint64>(&v))
            return int(*p);
        Invalid(Fmt);
    };

    const qsizetype n = Fmt.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = Fmt[i];
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i >= n)
            Invalid(Fmt);
        if (Fmt[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        // [index ":"]
        qsizetype j = i;
        // Digits may be an index or a width, and only a following ":" tells which. Without it i
        // stays put and the digits are read again as the width, as in "%5d".
        while (j < n && Fmt[j].isDigit())
            ++j;
        if (j < n && j > i && Fmt[j] == QLatin1Char(':')) {
            // An index moves the running position for good: after "%0:s" a plain "%s" takes
            // argument 1. An index past the end is caught by the checks before an argument is
            // read.
            next = size_t(Fmt.mid(i, j - i).toInt());
            i = j + 1;
        } else if (j < n && Fmt[i] == QLatin1Char('*') && i + 1 < n && Fmt[i + 1] == QLatin1Char(':')) {
            next = size_t(takeInt());
            i += 2;
        }
        bool left = false;
        if (i < n && Fmt[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        int width = -1;
        if (i < n && Fmt[i] == QLatin1Char('*')) {
            width = takeInt();
            ++i;
        } else {
            j = i;
            while (j < n && Fmt[j].isDigit())
                ++j;
            if (j > i)
                width = Fmt.mid(i, j - i).toInt();
            i = j;
        }
        int precision = -1;
        if (i < n && Fmt[i] == QLatin1Char('.')) {
            ++i;
            if (i < n && Fmt[i] == QLatin1Char('*')) {
                precision = takeInt();
                ++i;
            } else {
                j = i;
                while (j < n && Fmt[j].isDigit())
                    ++j;
                // A point without digits means precision 0, so "%.f" shows no decimals, whereas no
                // point at all leaves -1 and selects the default of the type.
                precision = j > i ? Fmt.mid(i, j - i).toInt() : 0;
                i = j;
            }
        }
        if (i >= n)
            Invalid(Fmt);
        const char16_t type = QChar::toLower(Fmt[i].unicode());
        ++i;
        if (next >= args.size())
            Invalid(Fmt);
        const auto& v = args[next++].Get();

        // Integers are accepted for the floating-point types, so "%.1f" with 3 gives "3.0". Texts
        // and pointers are refused.
        auto asDouble = [&]() -> double {
            if (auto p = std::get_if<double>(&v))
                return *p;
            if (auto p = std::get_if<qint64>(&v))
                return double(*p);
            if (auto p = std::get_if<quint64>(&v))
                return double(*p);
            Invalid(Fmt);
        };

        QString piece;
        switch (type) {
        case u'd':
            if (auto p = std::get_if<qint64>(&v))
                piece = WithMinDigits(*p, precision);
            else if (auto q = std::get_if<quint64>(&v))
                piece = UnsignedWithMinDigits(*q, precision);
            else
                Invalid(Fmt);
            break;
        case u'u':
            // A negative integer is read as its unsigned value of 32 bits
            // (of 64 when it does not fit 32), as for "%x".
            if (auto p = std::get_if<quint64>(&v))
                piece = UnsignedWithMinDigits(*p, precision);
            else if (auto q = std::get_if<qint64>(&v))
                piece = UnsignedWithMinDigits(AsUnsigned(*q), precision);
            else
                Invalid(Fmt);
            break;
        case u'x':
            if (auto p = std::get_if<qint64>(&v))
                piece = Hex(AsUnsigned(*p), precision);
            else if (auto q = std::get_if<quint64>(&v))
                piece = Hex(*q, precision);
            else
                Invalid(Fmt);
            break;
        case u'f':
            piece = FormatFixed(asDouble(), precision < 0 ? 2 : precision, Sep.Decimal);
            break;
        case u'n':
            piece = FormatFixed(asDouble(), precision < 0 ? 2 : precision, Sep.Decimal, Sep.Group);
            break;
        case u'e':
            piece = FormatScientific(asDouble(), precision < 0 ? 15 : precision, Sep.Decimal);
            break;
        case u'g':
            piece = FormatGeneral(asDouble(), precision < 0 ? 15 : precision, Sep.Decimal);
            break;
        case u's':
            if (auto p = std::get_if<QString>(&v))
                piece = precision >= 0 ? p->left(precision) : *p;
            else
                Invalid(Fmt);
            break;
        case u'p':
            if (auto p = std::get_if<const void*>(&v))
                piece = Hex(quint64(reinterpret_cast<std::uintptr_t>(*p)), 16);
            else
                Invalid(Fmt);
            break;
        default:
            Invalid(Fmt);
        }
        // Width only ever pads and never cuts: "ab" in "%5s" gets three leading spaces, in "%-5s"
        // three trailing ones. A negative width from "*" adds none.
        if (width > piece.size()) {
            const QString pad(width - piece.size(), QLatin1Char(' '));
            piece = left ? piece + pad : pad + piece;
        }
        out += piece;
    }
    return out;
}

} // namespace

QString FormatLocale(const QLocale& Locale, QStringView Fmt, std::initializer_list<TFormatArg> Args)
{
    const QString dec = Locale.decimalPoint();
    const QString grp = Locale.groupSeparator();
    // Only the first character of each separator is used. An empty decimal point falls back to
    // ".", an empty group separator turns grouping off.
    return Apply(Fmt, Args, {dec.isEmpty() ? QChar(u'.') : dec[0], grp.isEmpty() ? QChar() : grp[0]});
}

QString Format(QStringView Fmt, std::initializer_list<TFormatArg> Args)
{
    return FormatLocale(QLocale(), Fmt, Args);
}

QString FormatInv(QStringView Fmt, std::initializer_list<TFormatArg> Args)
{
    return Apply(Fmt, Args, {QChar(u'.'), QChar(u',')});
}
