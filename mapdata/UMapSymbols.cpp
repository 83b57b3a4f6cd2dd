/*
 * Turns the values of a layer's point features into drawable symbols, finds the symbol under a map
 * position and supplies the corner points of the shapes. PrepareCircleLayer works on the caller's
 * array in place: it removes symbols, reorders the rest, then stores ranks and radii.
 * SymbolFillColors answers by index, so it has to run after that reordering, and SymbolAt relies
 * on the radii already being set. The figure routines depend only on shape and angle; their points
 * are in units of the symbol's radius. No state is kept between calls.
 */
#include "mapdata/UMapSymbols.h"

#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"
#include "mapdata/UBookmarks.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

constexpr double DegToRad = M_PI / 180.0;

// The position in this table is the enum value: SymbolName indexes it and SymbolFromName casts the
// index back. A name inserted or moved here without the same change in TCircleSymbol shifts every
// later shape.
const char* const SymbolNames[CircleSymbolCount] = {
    "circle",           "square",        "diamond",          "triangle",     "pentagon",
    "hexagon",          "octagon",       "star",             "none",         "aviation:threshold",
    "aviation:ils",     "aviation:airport", "aviation:vor",  "aviation:vordme", "aviation:ndb",
    "aviation:fix",     "aviation:dme",  "aviation:tacan",   "aviation:marker",
};


// Orders values largest first; NaN values after every number.
bool ValueBefore(double A, double B)
{
    // NaN is never before anything, not even another NaN, so NaN values count as equal and gather
    // at the end. A bare A > B would make NaN equal to every number, which is not a consistent
    // order for std::stable_sort.
    if (std::isnan(A))
        return false;
    if (std::isnan(B))
        return true;
    return A > B;
}

// Competition ranks of values already in order (largest first): equal
// values share the rank of the first of them.
template <class GetValue, class SetRank>
void RankInOrder(qsizetype ACount, GetValue AValueAt, SetRank ASetRank)
{
    // The rank moves on to the position only when the value changes: 9, 5, 5, 2 gives 1, 2, 2, 4.
    // The test for i == 0 is needed because a first value of 0 equals the initial previous and
    // would otherwise get rank 0.
    int rank = 0;
    double previous = 0;
    for (qsizetype i = 0; i < ACount; ++i) {
        const double v = AValueAt(i);
        if (i == 0 || v != previous)
            rank = int(i) + 1;
        ASetRank(i, rank);
        previous = v;
    }
}

TSymbolPoint Turned(double X, double Y, double AAngle)
{
    // The matrix below turns counterclockwise with Y pointing up, so the angle is negated to turn
    // clockwise. The point (0, 1) turned by 90 becomes (1, 0), from north to east.
    const double r = -AAngle * DegToRad;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return TSymbolPoint{X * c - Y * s, X * s + Y * c};
}

// A regular shape whose area equals that of the unit circle.
void AddRegularShape(TSymbolPoints& APoints, int N, double AStartDegrees, double AAngle)
{
    // A regular N-gon with corner distance R has the area N/2 * R * R * sin(2 * pi / N); setting
    // this to pi gives R. For a square R is about 1.25, so corners lie outside the unit circle.
    const double radius = std::sqrt(M_PI / (N / 2.0 * std::sin(2 * M_PI / N)));
    for (int i = 0; i < N; ++i) {
        const double a = (AStartDegrees + i * 360.0 / N) * DegToRad;
        APoints.push_back(Turned(radius * std::cos(a), radius * std::sin(a), AAngle));
    }
}

void AddPoints(TSymbolPoints& APoints, std::initializer_list<TSymbolPoint> AList, double AAngle)
{
    for (const TSymbolPoint& p : AList)
        APoints.push_back(Turned(p.X, p.Y, AAngle));
}

quint32 Channel(TColor C, int AShift)
{
    return (C >> AShift) & 0xFF;
}

} // namespace

// ---------------------------------------------------------------------------
// Names

QString SymbolName(TCircleSymbol ASymbol)
{
    const int i = int(ASymbol);
    return i >= 0 && i < CircleSymbolCount ? QString::fromLatin1(SymbolNames[i]) : QString();
}

bool SymbolFromName(const QString& AText, TCircleSymbol& ASymbol)
{
    const QString text = TrimmedText(AText);
    for (int i = 0; i < CircleSymbolCount; ++i)
        if (SameTextAscii(text, QLatin1String(SymbolNames[i]))) {
            ASymbol = TCircleSymbol(i);
            return true;
        }
    ASymbol = csyCircle;
    return false;
}

// ---------------------------------------------------------------------------
// Preparing a layer

void PrepareCircleLayer(TMapSymbols& ASymbols, TSymbolStyle& AStyle, QStringList& AWarnings)
{
    // Written as !(Value > 0) so that NaN values go too; Value <= 0 would keep them. Filtering
    // comes first because ranks and the value range used for sizing are taken from the symbols
    // that remain.
    if (!AStyle.Signed)
        ASymbols.removeIf([](const TMapSymbol& s) { return !(s.Value > 0); });
    SortByValue(ASymbols);
    RankCircles(ASymbols);
    SizeSymbols(ASymbols, AStyle, AWarnings);
    // An outline of zero or negative width counts as no outline, whatever its colour.
    const bool noOutline = AStyle.OutlineColor.Kind == sckNone || AStyle.OutlineWidth <= 0;
    if (AStyle.FillColor.Kind == sckNone &&
        (AStyle.NegativeFillColor.Kind == sckLayer || AStyle.NegativeFillColor.Kind == sckNone) && noOutline)
        AWarnings.append(QStringLiteral("fill-color = none and no outline: the circles are not drawn (the names "
                                        "still are) unless the user has given the layer colors of their own"));
}

void SortByValue(TMapSymbols& ASymbols)
{
    const auto before = [](const TMapSymbol& A, const TMapSymbol& B) { return ValueBefore(A.Value, B.Value); };
    // The check uses const iterators, so an array already in order stays shared with its other
    // holders. The non-const begin() below would detach it.
    if (std::is_sorted(ASymbols.cbegin(), ASymbols.cend(), before))
        return;
    std::stable_sort(ASymbols.begin(), ASymbols.end(), before);
}

void RankCircles(TMapSymbols& ASymbols)
{
    QList<double> values;
    values.reserve(ASymbols.size());
    for (const TMapSymbol& s : std::as_const(ASymbols))
        values.append(s.Value);
    // ValueRanks does its own ordering and answers by original index, so this works on an unsorted
    // array as well. Symbols with a NaN value get rank 0.
    const QList<int> ranks = ValueRanks(values);
    for (qsizetype i = 0; i < ASymbols.size(); ++i)
        ASymbols[i].Rank = ranks[i];
}

QList<int> ValueRanks(const QList<double>& AValues)
{
    QList<int> ranks(AValues.size(), 0);
    // Indexes are sorted instead of values, so each rank can be written back to the place its
    // value came from. For 5, NaN, 9, 5 the order becomes 2, 0, 3 and the ranks 2, 0, 1, 2; the
    // NaN place keeps its initial 0.
    std::vector<qsizetype> order;
    order.reserve(size_t(AValues.size()));
    for (qsizetype i = 0; i < AValues.size(); ++i)
        if (!std::isnan(AValues[i]))
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype A, qsizetype B) { return AValues[A] > AValues[B]; });
    RankInOrder(
        qsizetype(order.size()), [&](qsizetype i) { return AValues[order[size_t(i)]]; },
        [&](qsizetype i, int r) { ranks[order[size_t(i)]] = r; });
    return ranks;
}

double CircleRadiusKm(double AValue, double ADensity)
{
    // A missing density would make every radius infinite; a negative value has no disc.
    if (!(ADensity > 0) || !(AValue >= 0))
        return 0;
    // From area = value / density = pi * r * r. A value of 31416 at density 100 covers about 314
    // square kilometres and gives a radius of 10 km. A NaN value fails the test above and yields
    // 0.
    return std::sqrt(AValue / ADensity / M_PI);
}

double LogScaledRadius(double AValue, double AMinValue, double AMaxValue, double AMinRadius, double AMaxRadius)
{
    // Equal bounds would make the divisor below zero.
    if (AMinValue >= AMaxValue)
        return AMaxRadius;
    // t is the value's place between the bounds on a logarithmic scale. A value of 0 gives minus
    // infinity and a negative one NaN; both end up at t = 0, the smallest radius.
    double t = (std::log(AValue) - std::log(AMinValue)) / (std::log(AMaxValue) - std::log(AMinValue));
    if (std::isnan(t) || t < 0)
        t = 0;
    else if (t > 1)
        t = 1;
    // The squares of the radii are interpolated, which makes the area linear in t. With values 1
    // to 100 and radii 3 to 30, the value 10 has t = 0.5 and the radius sqrt(454.5), about 21.3.
    return std::sqrt(AMinRadius * AMinRadius + t * (AMaxRadius * AMaxRadius - AMinRadius * AMinRadius));
}

void SizeSymbols(TMapSymbols& ASymbols, TSymbolStyle& AStyle, QStringList& AWarnings)
{
    // Both bounds must be given for a swap. It is made in the caller's style, so sizing again with
    // the same style does not repeat the warning.
    if (AStyle.MinRadius > 0 && AStyle.MaxRadius > 0 && AStyle.MinRadius > AStyle.MaxRadius) {
        std::swap(AStyle.MinRadius, AStyle.MaxRadius);
        AWarnings.append(QStringLiteral("min-radius was above max-radius: they are swapped"));
    }
    // Sizes follow magnitudes, so -50 is drawn as large as 50. minV is the smallest magnitude
    // above 0, with 0 meaning none found yet; zeros are kept out because their logarithm is not
    // finite. NaN fails each comparison and changes neither bound.
    double maxV = 0;
    double minV = 0;
    for (const TMapSymbol& s : std::as_const(ASymbols)) {
        const double v = std::abs(s.Value);
        if (v > maxV)
            maxV = v;
        if (v > 0 && (minV == 0 || v < minV))
            minV = v;
    }

    if (AStyle.Size == csScreen) {
        double minR = AStyle.MinRadius > 0 ? AStyle.MinRadius : 3;
        const double maxR = AStyle.MaxRadius > 0 ? AStyle.MaxRadius : (AStyle.Scale == cscNone ? 8 : 30);
        // A given maximum below the default minimum wins: with only MaxRadius = 2 given, the
        // minimum drops from 3 to 2.
        if (minR > maxR)
            minR = maxR;
        for (TMapSymbol& s : ASymbols) {
            const double v = std::abs(s.Value);
            // One of the two radii is always cleared, since a RadiusPx above 0 is what tells the
            // hit test to measure in pixels. Without this, sizes from an earlier call with the
            // other unit would linger.
            s.RadiusKm = 0;
            switch (AStyle.Scale) {
            case cscLog:
                s.RadiusPx = v > 0 ? LogScaledRadius(v, minV, maxV, minR, maxR) : minR;
                break;
            case cscNone:
                s.RadiusPx = maxR;
                break;
            case cscLinear:
            default:
                // The square root makes the area follow the value: with a maximum value of 100 and
                // maxR 30, the value 25 gets 15 pixels. Small symbols are raised to minR. A NaN
                // value also gets minR, because std::max returns its first argument when the
                // comparison is false.
                s.RadiusPx = maxV > 0 ? std::max(minR, maxR * std::sqrt(v / maxV)) : minR;
                break;
            }
        }
        return;
    }

    // Bounds not given come from the discs of the smallest and largest magnitudes. They matter for
    // the logarithmic and single-size scales only; the linear scale below takes its radius from
    // the density alone.
    const double minKm = AStyle.MinRadius > 0 ? AStyle.MinRadius : CircleRadiusKm(minV, AStyle.Density);
    const double maxKm = AStyle.MaxRadius > 0 ? AStyle.MaxRadius : CircleRadiusKm(maxV, AStyle.Density);
    for (TMapSymbol& s : ASymbols) {
        const double v = std::abs(s.Value);
        s.RadiusPx = 0;
        switch (AStyle.Scale) {
        case cscLog:
            s.RadiusKm = v > 0 ? LogScaledRadius(v, minV, maxV, minKm, maxKm) : minKm;
            break;
        case cscNone:
            s.RadiusKm = maxKm;
            break;
        case cscLinear:
        default:
            s.RadiusKm = CircleRadiusKm(v, AStyle.Density);
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Colours

TColor BlendColors(TColor A, TColor B, double T)
{
    // The negated test also turns a NaN into 0, so such a value takes colour A.
    if (!(T > 0))
        T = 0;
    else if (T > 1)
        T = 1;
    TColor result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = Channel(A, shift);
        const double b = Channel(B, shift);
        // Halves round to the even number in the default rounding mode: 0 and 255 at T = 0.5 give
        // 127.5 and thus 128, while 0 and 1 give 0.
        const double c = std::nearbyint(a + (b - a) * T);
        result |= TColor(std::clamp(c, 0.0, 255.0)) << shift;
    }
    return result;
}

TColor SymbolRampColor(double AValue, const TSymbolStyle& AStyle, double ALow, double AHigh)
{
    // Limits given in the style replace the data's range one by one. low may lie above high: with
    // 100 and 0, the value 75 gives -25 / -100 = 0.25, a quarter of the way from the low colour.
    double low = AStyle.RampLowGiven ? AStyle.RampLowValue : ALow;
    double high = AStyle.RampHighGiven ? AStyle.RampHighValue : AHigh;
    if (low == high)
        return AStyle.RampHighColor;
    if (AStyle.RampMidColor.Kind != sckColor)
        return BlendColors(AStyle.RampLowColor, AStyle.RampHighColor, (AValue - low) / (high - low));
    const TColor mid = AStyle.RampMidColor.Color;
    // This middle value, even a given one, holds only while the range does not span zero.
    double m = AStyle.RampMidGiven ? AStyle.RampMidValue : (low + high) / 2;
    // A ramp across zero turns at zero.
    if (std::min(low, high) < 0 && std::max(low, high) > 0)
        m = 0;
    // A negative product means that the value and low lie on different sides of m. For the range
    // -20 to 80 with m = 0, the value -5 blends a quarter of the way from mid to the low colour,
    // and 40 goes halfway to the high colour. The tests of low and high against m keep the
    // divisors from being zero.
    const bool opposite = (AValue - m) * (low - m) < 0;
    if (!opposite && low != m)
        return BlendColors(mid, AStyle.RampLowColor, (AValue - m) / (low - m));
    if (high != m)
        return BlendColors(mid, AStyle.RampHighColor, (AValue - m) / (high - m));
    return mid;
}

QList<TColor> SymbolFillColors(const TMapSymbols& ASymbols, const TSymbolStyle& AStyle, TColor ALayerColor,
                               bool AStyleApplies)
{
    const bool ramp = AStyle.FillColor.Kind == sckRamp;
    const bool negativeFill = AStyle.Signed && AStyle.NegativeFillColor.Kind != sckLayer;
    // An empty list tells the caller that one colour serves all symbols.
    if (!AStyleApplies || ASymbols.isEmpty() || !(ramp || negativeFill))
        return {};
    TColor base = ALayerColor;
    if (AStyle.FillColor.Kind == sckNone)
        base = NoFillColor;
    else if (AStyle.FillColor.Kind == sckColor)
        base = AStyle.FillColor.Color;
    // The signed range of the values; a symbol without a value does not widen it.
    double low = std::numeric_limits<double>::quiet_NaN();
    // NaN stands for no value seen yet. The isnan tests below let the first number in, as a
    // comparison with NaN is false.
    double high = low;
    for (const TMapSymbol& s : ASymbols) {
        if (std::isnan(s.Value))
            continue;
        if (std::isnan(low) || s.Value < low)
            low = s.Value;
        if (std::isnan(high) || s.Value > high)
            high = s.Value;
    }
    QList<TColor> colors;
    colors.reserve(ASymbols.size());
    for (const TMapSymbol& s : ASymbols) {
        // The negative fill goes before the ramp, but negative values still widen the ramp's
        // range: with values from -10 to 90, the value 40 sits at 0.5.
        if (s.Value < 0 && negativeFill)
            colors.append(AStyle.NegativeFillColor.Kind == sckColor ? AStyle.NegativeFillColor.Color : NoFillColor);
        else if (ramp)
            colors.append(SymbolRampColor(s.Value, AStyle, low, high));
        else
            colors.append(base);
    }
    return colors;
}

bool StyleColorOf(const TStyleColor& AStyleColor, TColor ALayerColor, bool AStyleApplies, TColor& AColor)
{
    // AColor is set even when the result is False. If the style does not apply, its "none" is
    // ignored too and the part is drawn in the layer's colour.
    AColor = ALayerColor;
    if (!AStyleApplies)
        return true;
    if (AStyleColor.Kind == sckColor)
        AColor = AStyleColor.Color;
    return AStyleColor.Kind != sckNone;
}

// ---------------------------------------------------------------------------
// Hit test and texts

namespace {

// The nearest hit among the symbols indexOf(0 .. ACount - 1).
template <class F>
int NearestSymbolAt(const TMapSymbols& ASymbols, qsizetype ACount, F&& AIndexOf, double ALat, double ALon,
                    double AMinKm, double AKmPerPixel)
{
    int best = -1;
    double bestKm = std::numeric_limits<double>::infinity();
    for (qsizetype k = 0; k < ACount; ++k) {
        const qsizetype i = AIndexOf(k);
        const TMapSymbol& s = ASymbols[i];
        const double hit =
            s.RadiusPx > 0 ? std::max(s.RadiusPx * AKmPerPixel, AMinKm) : std::max(s.RadiusKm, AMinKm);
        // A cheap rejection before the great-circle distance. A degree of latitude is about 111
        // km, so dividing by 110 leaves the band slightly too wide and drops no symbol within
        // reach. Longitude is left to the exact test, since its degrees shrink towards the poles.
        if (std::abs(s.Lat - ALat) > hit / 110)
            continue;
        const double d = GreatCircleKm(ALat, ALon, s.Lat, s.Lon);
        // The strict comparison keeps the earlier symbol on equal distances, which after
        // SortByValue is the one with the larger value.
        if (d <= hit && d < bestKm) {
            best = int(i);
            bestKm = d;
        }
    }
    return best;
}

} // namespace

int SymbolAt(const TMapSymbols& ASymbols, double ALat, double ALon, double AMinKm, double AKmPerPixel)
{
    return NearestSymbolAt(ASymbols, ASymbols.size(), [](qsizetype k) { return k; }, ALat, ALon, AMinKm,
                           AKmPerPixel);
}

int SymbolAt(const TMapSymbols& ASymbols, std::span<const int> APicked, double ALat, double ALon, double AMinKm,
             double AKmPerPixel)
{
    // An empty APicked finds nothing, whereas an empty Picked in TMapCircleLayer stands for all
    // symbols; the caller has to choose the overload accordingly.
    return NearestSymbolAt(ASymbols, qsizetype(APicked.size()), [&](qsizetype k) { return qsizetype(APicked[size_t(k)]); },
                           ALat, ALon, AMinKm, AKmPerPixel);
}

QString FormatSymbolValue(double AValue)
{
    const QLocale locale;
    const QString dec = locale.decimalPoint();
    const QString grp = locale.groupSeparator();
    const QChar decimalSep = dec.isEmpty() ? QLatin1Char('.') : dec.at(0);
    const QChar groupSep = grp.isEmpty() ? QChar() : grp.at(0);
    QString s = FormatFixed(AValue, 2, decimalSep, groupSep);
    // Zeros may be cut only behind a decimal separator; without this test "100" would shrink to
    // "1". The loop stops at the separator at the latest, so "1,200.00" becomes "1,200." and then
    // "1,200".
    if (std::isfinite(AValue) && s.contains(decimalSep)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(decimalSep))
            s.chop(1);
    }
    return s;
}

QString ValueNameInText(const TSymbolStyle& AStyle)
{
    const QString& name = AStyle.ValueName;
    if (name.size() <= 1)
        return name;
    // A capital second letter marks an abbreviation, so "GDP" stays and "Population" becomes
    // "population". Only A to Z are considered; a name starting with an accented capital is
    // returned unchanged.
    const char16_t second = name.at(1).unicode();
    if (second >= 'A' && second <= 'Z')
        return name;
    const char16_t first = name.at(0).unicode();
    if (first < 'A' || first > 'Z')
        return name;
    QString result = name;
    result[0] = QChar(char16_t(first + 32));
    return result;
}

// ---------------------------------------------------------------------------
// Figures

TSymbolPoints SymbolOutline(TCircleSymbol ASymbol, double AAngle)
{
    TSymbolPoints p;
    switch (ASymbol) {
    case csyCircle:
    case csyNone:
        break;
    case csySquare:
        // Starting at 45 degrees puts the corners on the diagonals and the sides upright; the
        // diamond is the same figure with a corner at the top.
        AddRegularShape(p, 4, 45, AAngle);
        break;
    case csyDiamond:
        AddRegularShape(p, 4, 90, AAngle);
        break;
    case csyTriangle:
        AddRegularShape(p, 3, 90, AAngle);
        break;
    case csyPentagon:
        AddRegularShape(p, 5, 90, AAngle);
        break;
    case csyHexagon:
        AddRegularShape(p, 6, 90, AAngle);
        break;
    case csyOctagon:
        AddRegularShape(p, 8, 112.5, AAngle);
        break;
    case csyStar: {
        // Inner corners at 0.45 of the outer distance; the area is that of the unit circle.
        const double outer = std::sqrt(M_PI / (5 * 0.45 * std::sin(36 * DegToRad)));
        // Ten corners 36 degrees apart, starting with a tip at the top and alternating with inner
        // corners. They span ten triangles of area outer * 0.45 * outer * sin(36) / 2, whose sum
        // set to pi gives outer, about 1.54.
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2 == 0) ? outer : 0.45 * outer;
            const double a = (90 + i * 36) * DegToRad;
            p.push_back(Turned(r * std::cos(a), r * std::sin(a), AAngle));
        }
        break;
    }
    case csyThreshold:
        AddPoints(p, {{1, -0.15}, {1, 0.15}, {-1, 0.15}, {-1, -0.15}}, AAngle);
        break;
    case csyIls:
        // The tip lies on the symbol's position and the figure reaches four radii away from it,
        // southwards at angle 0.
        AddPoints(p, {{0, 0}, {-0.35, -4}, {0.35, -4}}, AAngle);
        break;
    case csyAirport:
    case csyVor:
    case csyVorDme:
    case csyNdb:
        // A 24-sided polygon stands in for the circle; its corners fall on the outer ends of the
        // ticks from CompassRoseTicks.
        for (int i = 0; i < 24; ++i) {
            const double a = i * 15 * DegToRad;
            p.push_back(Turned(std::cos(a), std::sin(a), AAngle));
        }
        break;
    case csyFix:
        AddPoints(p, {{0, 1}, {-1, -0.72}, {1, -0.72}}, AAngle);
        break;
    case csyDme:
        AddPoints(p, {{-0.8, -0.8}, {0.8, -0.8}, {0.8, 0.8}, {-0.8, 0.8}}, AAngle);
        break;
    case csyTacan:
        // Three arms at 90, 210 and 330 degrees, each running from 0.3 to 1 along its direction
        // (c, s) and 0.32 to either side. The arms follow each other counterclockwise, so the
        // twelve points form one closed outline.
        for (int k = 0; k < 3; ++k) {
            const double b = (90 + k * 120) * DegToRad;
            const double c = std::cos(b);
            const double s = std::sin(b);
            AddPoints(p,
                      {{0.3 * c + 0.32 * s, 0.3 * s - 0.32 * c},
                       {c + 0.32 * s, s - 0.32 * c},
                       {c - 0.32 * s, s + 0.32 * c},
                       {0.3 * c - 0.32 * s, 0.3 * s + 0.32 * c}},
                      AAngle);
        }
        break;
    case csyMarker:
        for (int i = 0; i < 16; ++i) {
            const double a = i * 22.5 * DegToRad;
            p.push_back(Turned(std::cos(a), 0.4 * std::sin(a), AAngle));
        }
        break;
    }
    return p;
}

TSymbolPoints CompassRoseTicks(TCircleSymbol ASymbol, double AAngle)
{
    TSymbolPoints p;
    if (ASymbol != csyVor && ASymbol != csyVorDme)
        return p;
    p.reserve(48);
    for (int i = 0; i < 24; ++i) {
        const int degrees = i * 15;
        // Multiples of 90 are multiples of 45 as well and must be tested first. The ticks are 0.25
        // long at the quarters, 0.13 at the other multiples of 45 and 0.08 elsewhere.
        const double inner = degrees % 90 == 0 ? 0.75 : (degrees % 45 == 0 ? 0.87 : 0.92);
        // Subtracting the angle is the same clockwise turn that Turned makes.
        const double a = (degrees - AAngle) * DegToRad;
        const double c = std::cos(a);
        const double s = std::sin(a);
        p.push_back(TSymbolPoint{c, s});
        p.push_back(TSymbolPoint{inner * c, inner * s});
    }
    return p;
}

TSymbolPoints VorCenterFigure(TCircleSymbol ASymbol, double AAngle)
{
    TSymbolPoints p;
    if (ASymbol == csyVor) {
        for (int i = 0; i < 6; ++i) {
            const double a = i * 60 * DegToRad;
            p.push_back(Turned(std::cos(a), std::sin(a), AAngle));
        }
    } else if (ASymbol == csyVorDme) {
        // Half the height of the hexagon above, so the rectangle touches its flat top and bottom
        // and its left and right corners.
        const double h = std::sqrt(3.0) / 2;
        AddPoints(p, {{1, -h}, {1, h}, {-1, h}, {-1, -h}}, AAngle);
    }
    return p;
}

double VorFigureRadiusPx(double ARadiusPx)
{
    // The figure has a fixed size: a symbol radius of 12 or 40 pixels gives 6, and one of 11 gives
    // 0.
    return ARadiusPx / 2 >= 6 ? 6 : 0;
}

double CenterDotRadiusPx(TCircleSymbol ASymbol)
{
    return ASymbol == csyNdb ? 2 : 0;
}
