// Text forms of positions, durations and offsets, and their readers.
#include "MapTypes.h"

#include "UExceptions.h"
#include "UFormat.h"
#include "UInvariantNumbers.h"
#include "UStrUtils.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Characters up to U+0020 removed at both ends.
QStringView Trimmed(QStringView Text)
{
    qsizetype b = 0, e = Text.size();
    while (b < e && Text[b].unicode() <= 32)
        ++b;
    while (e > b && Text[e - 1].unicode() <= 32)
        --e;
    return Text.mid(b, e - b);
}

// Reads a number that a person typed or the configuration holds: with a
// decimal point first (the form this program writes), then with the user's
// decimal separator. Thousands separators are not accepted.
bool ReadNumber(QStringView Text, double& Value)
{
    if (TryStrToFloatInv(Text, Value))
        return true;
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(Trimmed(Text), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    Value = v;
    return true;
}

QChar UserDecimalSeparator()
{
    const QString sep = QLocale().decimalPoint();
    return sep.isEmpty() ? QChar(u'.') : sep[0];
}

// The text of a whole number held in a double (any magnitude).
QString WholeNumberText(double Value)
{
    return FormatFixed(Value, 0, QChar(u'.'));
}

// A double as a whole number for counting texts; NaN gives 0 and values
// beyond +-1e15 are clamped (no such durations exist).
qint64 ToInt64(double Value)
{
    if (std::isnan(Value))
        return 0;
    return qint64(std::clamp(Value, -1e15, 1e15));
}

bool IsWhole(double Value)
{
    return std::trunc(Value) == Value;
}

// Degrees, minutes and seconds of |X| with the carries of the text forms.
struct TDMS
{
    double D = 0, M = 0, S = 0;
};

TDMS SplitDegrees(double X, double SecondsCarry, double MinutesCarry)
{
    const double v = std::abs(X);
    TDMS r;
    r.D = std::trunc(v);
    const double mf = (v - r.D) * 60;
    r.M = std::trunc(mf);
    r.S = (mf - r.M) * 60;
    if (r.S + SecondsCarry >= 60) {
        r.S -= 60;
        r.M += 1;
    }
    if (r.M + MinutesCarry >= 60) {
        r.M -= 60;
        r.D += 1;
    }
    return r;
}

QString SecondsText(double S, int Decimals, QChar DecimalSep)
{
    if (Decimals < 0)
        return FormatGeneral(S, 15, DecimalSep);
    return FormatFixed(S, Decimals, DecimalSep);
}

// The degree, minute and second marks of the text forms.
constexpr char16_t kDegreeMark = u'\u00B0';
const QString kPlanDegreeMark = QStringLiteral(u"\u00B0");

bool IsDigit(QChar C)
{
    return C.unicode() >= u'0' && C.unicode() <= u'9';
}

bool IsNumberChar(QChar C)
{
    return IsDigit(C) || C == u'.';
}

// The run of number characters from Pos on, read as a number (0 when it is
// none); Pos ends after the run. Decimal, the user's decimal separator, is a
// decimal point too: the text was typed (or written by DegreesToDMS) with it.
double ReadNumberRun(QStringView Text, qsizetype& Pos, QChar Decimal)
{
    const qsizetype start = Pos;
    while (Pos < Text.size() && (IsNumberChar(Text[Pos]) || Text[Pos] == Decimal))
        ++Pos;
    QString run = Text.mid(start, Pos - start).toString();
    run.replace(Decimal, QLatin1Char('.'));
    double v = 0;
    if (!TryStrToFloatInv(run, v))
        v = 0;
    return v;
}

void SkipNonDigits(QStringView Text, qsizetype& Pos)
{
    while (Pos < Text.size() && !IsDigit(Text[Pos]))
        ++Pos;
}

double ParseCoordinate(QStringView AText, double Limit, QChar NegativeLetter)
{
    // Blanks around the text and after its letter are passed over, as the
    // checks (IsValidLatitudeText) pass over them: "N 50" is 50 degrees, not
    // 0 degrees 50 minutes.
    const QStringView Text = Trimmed(AText);
    if (Text.isEmpty())
        return 0;
    double v = 0;
    if (!ReadNumber(Text, v))
        v = 999;
    if (v <= Limit)
        return v;
    // A hemisphere letter, then degrees, minutes and seconds.
    double d, m, s;
    SplitDMSText(Trimmed(Text.mid(1)), d, m, s);
    v = d + m / 60 + s / 3600;
    const QChar letter = Text[0];
    return letter == NegativeLetter || letter == NegativeLetter.toLower() ? -v : v;
}

// The texts that LatLonToStr wrote with a comma as the decimal separator,
// "42,947,-87,897": four pieces, whole parts with an optional sign and
// fractions with the same number of digits.
bool IsCommaDecimalPair(const TStrArray& Pieces)
{
    if (Pieces.size() != 4)
        return false;
    auto digits = [](QStringView s, bool allowSign) {
        if (allowSign && s.startsWith(u'-'))
            s = s.mid(1);
        if (s.isEmpty())
            return false;
        for (QChar c : s)
            if (!IsDigit(c))
                return false;
        return true;
    };
    return digits(Pieces[0], true) && digits(Pieces[1], false) && digits(Pieces[2], true) &&
           digits(Pieces[3], false) && Pieces[1].size() == Pieces[3].size();
}

// One part of a compact coordinate from Pos on: a run of digits and points
// read as degrees, or, as LatLonToDM writes minutes, exactly DegreeDigits + 2
// digits without a point read as degrees and minutes ("4230" is 42 degrees
// 30 minutes). False when there is no run, the minutes reach 60 or the value
// exceeds Limit.
bool ReadCompactPart(QStringView Text, qsizetype& Pos, int DegreeDigits, double Limit, double& Value)
{
    const qsizetype start = Pos;
    while (Pos < Text.size() && IsNumberChar(Text[Pos]))
        ++Pos;
    const QStringView run = Text.mid(start, Pos - start);
    if (run.size() == DegreeDigits + 2 && !run.contains(u'.')) {
        double degrees = 0, minutes = 0;
        if (!TryStrToFloatInv(run.left(DegreeDigits), degrees) || !TryStrToFloatInv(run.right(2), minutes) ||
            minutes >= 60)
            return false;
        Value = degrees + minutes / 60;
    } else if (run.isEmpty() || !TryStrToFloatInv(run, Value))
        return false;
    return Value <= Limit;
}

// A text that the degree parsers may read: its hemisphere letter is one of
// the two of its axis (either case) and numbers follow it. Without this
// check ParseLatitude takes any first character as the letter: "95" would be
// 5 degrees north and "E20" a latitude.
bool HasHemisphereLetter(QStringView Text, char16_t APositive, char16_t ANegative)
{
    if (Text.isEmpty())
        return false;
    const char16_t letter = QChar(Text[0]).toUpper().unicode();
    const QStringView rest = Trimmed(Text.mid(1));
    return (letter == APositive || letter == ANegative) && !rest.isEmpty() && IsNumberChar(rest[0]);
}

} // namespace

// ---------------------------------------------------------------------------
// Value routines

TLatLon LatLonFromStrings(QStringView LatText, QStringView LonText)
{
    TLatLon r;
    if (!ReadNumber(LatText, r.Latitude))
        r.Latitude = -1;
    if (!ReadNumber(LonText, r.Longitude))
        r.Longitude = 181;
    return r;
}

TLatLon Antipode(const TLatLon& P)
{
    double lon = P.Longitude + 180;
    if (lon > 180)
        lon -= 360;
    return MakeLatLon(-P.Latitude, lon);
}

void RoundLatLon(TLatLon& P, const TLatLon& Step)
{
    // nearbyint rounds ties to even in the default rounding mode.
    if (Step.Latitude != 0)
        P.Latitude = std::nearbyint(P.Latitude / Step.Latitude) * Step.Latitude;
    if (Step.Longitude != 0)
        P.Longitude = std::nearbyint(P.Longitude / Step.Longitude) * Step.Longitude;
}

QString ZeroPad(qint64 Value, int Width)
{
    QString s = QString::number(Value);
    PadLeft(s, Width, QChar(u'0'));
    return s;
}

// ---------------------------------------------------------------------------
// Text forms of degrees

QString WholeDegreesText(double X)
{
    return WholeNumberText(std::trunc(std::abs(X)));
}

QString DegreesToDMS(double X, int Decimals)
{
    constexpr double eps = 1e-9;
    // With a fixed number of decimals the seconds carry as soon as they would
    // be shown as 60, so that no text reads 59'60".
    const double secondsCarry = Decimals >= 0 ? std::max(eps, 0.5 * std::pow(10.0, -Decimals)) : eps;
    const TDMS v = SplitDegrees(X, secondsCarry, eps);
    QString text = WholeNumberText(v.D) + QChar(kDegreeMark);
    if (v.M > eps || v.S > eps)
        text += WholeNumberText(std::nearbyint(v.M)) + QLatin1Char('\'');
    if (v.S > eps)
        text += SecondsText(v.S, Decimals, UserDecimalSeparator()) + QLatin1Char('"');
    return text;
}

QString LatitudeToDMS(double X, int Decimals)
{
    return (X < 0 ? QStringLiteral("S") : QStringLiteral("N")) + DegreesToDMS(X, Decimals);
}

QString LongitudeToDMS(double X, int Decimals)
{
    return (X < 0 ? QStringLiteral("W") : QStringLiteral("E")) + DegreesToDMS(X, Decimals);
}

QString LatLonToDMS(const TLatLon& P, int Decimals)
{
    return LatitudeToDMS(P.Latitude, Decimals) + QLatin1Char(' ') + LongitudeToDMS(P.Longitude, Decimals);
}

QString DegreesToPlanDMS(double X, int Decimals)
{
    constexpr double eps = 0.01;
    const TDMS v = SplitDegrees(X, eps, eps);
    QString text = WholeNumberText(v.D) + kPlanDegreeMark;
    if (v.M > eps || v.S > eps)
        text += QLatin1Char(' ') + WholeNumberText(std::nearbyint(v.M)) + QLatin1Char('\'');
    if (v.S > eps)
        text += QLatin1Char(' ') + SecondsText(v.S, Decimals, QChar(u'.')) + QLatin1Char('"');
    return text;
}

QString LatitudeToPlanDMS(double X)
{
    return (X < 0 ? QStringLiteral("S") : QStringLiteral("N")) + DegreesToPlanDMS(X, 2);
}

QString LongitudeToPlanDMS(double X)
{
    return (X < 0 ? QStringLiteral("W") : QStringLiteral("E")) + DegreesToPlanDMS(X, 2);
}

QString DegreesToDM(double X, int Width, bool ForceMinutes)
{
    const double v = std::abs(X);
    const double D = std::trunc(v);
    const double H = std::trunc(v * 100);
    QString text = WholeNumberText(D);
    PadLeft(text, Width, QChar(u'0'));
    if (ForceMinutes || H != 100 * D) {
        // The hundredths of a degree as minutes: a resolution of 0.6 minutes.
        const double W = std::trunc((v - D) * 100);
        const double M = std::trunc(W * 60 / 100);
        QString minutes = WholeNumberText(M);
        PadLeft(minutes, 2, QChar(u'0'));
        text += minutes;
    }
    return text;
}

QString LatitudeToDM(double X, bool ForceMinutes)
{
    return DegreesToDM(X, 2, ForceMinutes) + (X < 0 ? QStringLiteral("S") : QStringLiteral("N"));
}

QString LongitudeToDM(double X, bool ForceMinutes)
{
    return DegreesToDM(X, 3, ForceMinutes) + (X < 0 ? QStringLiteral("W") : QStringLiteral("E"));
}

QString LatLonToDM(const TLatLon& P, bool ForceMinutes)
{
    return LatitudeToDM(P.Latitude, ForceMinutes) + LongitudeToDM(P.Longitude, ForceMinutes);
}

QString LatLonToStr(const TLatLon& P, int Decimals)
{
    // Always a decimal point: the comma separates latitude from longitude, and
    // a text written under one regional setting must read back under another.
    if (Decimals < 0)
        return FormatInv(u"%.3f,%.3f", {P.Latitude, P.Longitude});
    return FormatInv(u"%.*f,%.*f", {Decimals, P.Latitude, Decimals, P.Longitude});
}

// ---------------------------------------------------------------------------
// Text readers

TLatLon StrToLatLon(QStringView Text)
{
    const QStringView text = Trimmed(Text);
    if (text.isEmpty())
        Abort();
    TStrArray pieces;
    if (text.contains(u',')) {
        pieces = SplitStrSet(text, TCharSet{u','});
        // Written with a comma as the decimal separator: join the whole parts
        // with their fractions again, whatever the present settings.
        if (IsCommaDecimalPair(pieces))
            pieces = TStrArray{pieces[0] + u'.' + pieces[1], pieces[2] + u'.' + pieces[3]};
    } else {
        pieces = SplitStrSet(text, TCharSet{u'\t', u' '});
    }
    TLatLon r;
    if (pieces.size() >= 2) {
        r.Latitude = ParseLatitude(pieces[0]);
        r.Longitude = ParseLongitude(pieces[1]);
    }
    return r;
}

TLatLon StrToLatLonDef(QStringView Text, const TLatLon& Default)
{
    try {
        return StrToLatLon(Text);
    } catch (...) {
        return Default;
    }
}

double ParseLatitude(QStringView Text)
{
    return ParseCoordinate(Text, 90, QChar(u'S'));
}

double ParseLongitude(QStringView Text)
{
    return ParseCoordinate(Text, 180, QChar(u'W'));
}

void SplitDMSText(QStringView Text, double& Degrees, double& Minutes, double& Seconds)
{
    const QChar decimal = UserDecimalSeparator();
    qsizetype pos = 0;
    Degrees = ReadNumberRun(Text, pos, decimal);
    Minutes = 0;
    Seconds = 0;
    if (!IsWhole(Degrees))
        return;
    SkipNonDigits(Text, pos);
    Minutes = ReadNumberRun(Text, pos, decimal);
    if (!IsWhole(Minutes))
        return;
    SkipNonDigits(Text, pos);
    Seconds = ReadNumberRun(Text, pos, decimal);
}

double TextToLatitude(QStringView Text)
{
    double v = 0;
    if (ReadNumber(Text, v) && v >= -90 && v <= 90)
        return v;
    return ParseLatitude(Text);
}

double TextToLongitude(QStringView Text)
{
    double v = 0;
    if (ReadNumber(Text, v) && v >= -180 && v <= 180)
        return v;
    return ParseLongitude(Text);
}

// A number is valid within the range. Any other text is valid when it is
// a hemisphere letter of its axis followed by degrees ("N50 30") that give a
// value other than 0 within the range. Numbers outside the range never
// count: read through the hemisphere-letter path, "-181" and "120" would
// give -181 and 20.
bool IsValidLatitudeText(QStringView Text)
{
    const QStringView text = Trimmed(Text);
    double v = 0;
    if (ReadNumber(text, v))
        return v >= -90 && v <= 90;
    if (!HasHemisphereLetter(text, u'N', u'S'))
        return false;
    v = ParseLatitude(text);
    return v != 0 && v >= -90 && v <= 90;
}

bool IsValidLongitudeText(QStringView Text)
{
    const QStringView text = Trimmed(Text);
    double v = 0;
    if (ReadNumber(text, v))
        return v >= -180 && v <= 180;
    if (!HasHemisphereLetter(text, u'E', u'W'))
        return false;
    v = ParseLongitude(text);
    return v != 0 && v >= -180 && v <= 180;
}

bool ParseCompactLatLon(QStringView Text, TLatLon& P)
{
    qsizetype pos = 0;
    double lat = 0, lon = 0;
    if (!ReadCompactPart(Text, pos, 2, 90, lat) || pos >= Text.size())
        return false;
    const QChar ns = Text[pos++];
    if (ns != u'N' && ns != u'S')
        return false;
    P.Latitude = ns == u'S' ? -lat : lat;
    if (!ReadCompactPart(Text, pos, 3, 180, lon) || pos >= Text.size())
        return false;
    const QChar ew = Text[pos];
    if (ew != u'E' && ew != u'W')
        return false;
    P.Longitude = ew == u'W' ? -lon : lon;
    return true;
}

// ---------------------------------------------------------------------------
// Durations and offsets

QString DurationText(qint64 Seconds)
{
    QString text;
    const qint64 h = Seconds / 3600;
    if (h > 0)
        text = Format(u"%dh", {h});
    const qint64 r = Seconds % 3600;
    const qint64 m = r / 60;
    if (m > 0) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += Format(u"%dm", {m});
    } else if (h > 0) {
        text += QStringLiteral(" 0m");
    }
    const qint64 s = r % 60;
    if (s > 0) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += Format(u"%ds", {s});
    } else {
        text += text.isEmpty() ? QStringLiteral("0s") : QStringLiteral(" 0s");
    }
    return text;
}

QString ClockText(qint64 Seconds)
{
    QString text = Format(u"%.2d:%.2d", {Seconds / 3600, (Seconds % 3600) / 60});
    text.replace(QLatin1Char(' '), QLatin1Char('0'));
    return text;
}

QString MinutesText(double Minutes)
{
    const qint64 h = ToInt64(std::trunc(Minutes / 60));
    const qint64 m = ToInt64(std::trunc(Minutes - 60.0 * double(h)));
    if (h != 0)
        return Format(u"%dh %dm", {h, m});
    return Format(u"%dm", {m});
}

QString UtcOffsetText(double Minutes)
{
    const qint64 R = ToInt64(std::nearbyint(Minutes));
    const qint64 A = R < 0 ? -R : R;
    QString text = QString::number(A / 60);
    if (A % 60 != 0)
        text += QLatin1Char(':') + ZeroPad(A % 60, 2);
    if (R > 0)
        text.prepend(QLatin1Char('+'));
    else if (R < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}
