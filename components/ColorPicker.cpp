/*
 * Keeps one colour consistent across red-green-blue and the two hue models, and converts between
 * picker colours, typed texts and program colours. A change enters a TColorState through WithColor
 * or WithAmount, which copy the state, set the component and let RGBChanged, HSVChanged or
 * HSLChanged derive the other two models from the one that changed. The original state is
 * untouched, so the caller has to keep the returned copy. Color then rounds the components to
 * bytes. The free functions need no state, and recent colours are stored as texts that pass
 * through TryParseWebColor when read.
 */
#include "components/ColorPicker.h"

#include "components/UStdColors.h"
#include "foundation/UColor.h"
#include "foundation/UFormat.h"
#include "foundation/URounding.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>

QStringList RecentColorList;
std::function<void()> RecentColorsChanged;

namespace {

// The hue offsets of the lightness model are single-precision values, so
// that the hues come out exactly as the colours stored by earlier versions.
constexpr double OneThird = double(1.0f / 3.0f);
constexpr double TwoThirds = double(2.0f / 3.0f);
// Lies below both ranges in use (0..1 and 0..360), so no computed part can equal it and Store may
// test for it exactly.
constexpr double Undefined = -1;

// Clamps before the cast, so a component slightly outside 0..1 from floating-point error becomes 0
// or 255 instead of wrapping.
quint8 ByteOf(double AComponent)
{
    return quint8(std::clamp(RoundHalfEven(AComponent * 255), 0.0, 255.0));
}

TAlphaColor Argb(quint8 A, quint8 R, quint8 G, quint8 B)
{
    // The bytes are widened to the unsigned 32-bit type before shifting; a bare quint8 would
    // promote to int, where 255 << 24 does not fit.
    return (TAlphaColor(A) << 24) | (TAlphaColor(R) << 16) | (TAlphaColor(G) << 8) | B;
}

struct TTriple
{
    double A, B, C;
};

// Red-green-blue to hue, saturation, value; undefined parts are -1.
TTriple RGBToHSV(double R, double G, double B)
{
    const double max = std::max({R, G, B}), min = std::min({R, G, B});
    // Black has to leave before the division by max, a grey before the divisions by max - min.
    if (max == 0)
        return {Undefined, Undefined, max};
    const double saturation = (max - min) / max;
    if (max == min)
        return {Undefined, saturation, max};
    double hue;
    // The hue is counted in sixths of a turn from the strongest component: red 0, green 2, blue 4.
    // For (1, 0, 0.5) this gives -0.5, then -30 degrees, which wraps to 330.
    if (R == max)
        hue = (G - B) / (max - min);
    else if (G == max)
        hue = (B - R) / (max - min) + 2;
    else
        hue = (R - G) / (max - min) + 4;
    hue *= 60;
    if (hue < 0)
        hue += 360;
    return {hue, saturation, max};
}

// Red-green-blue to hue, saturation, lightness; undefined parts are -1.
TTriple RGBToHSL(double R, double G, double B)
{
    const double max = std::max({R, G, B}), min = std::min({R, G, B});
    const double lightness = (max + min) / 2;
    if (max == 0)
        return {Undefined, Undefined, 0};
    // White must return here too: with max and min both 1, the saturation formula for light
    // colours would divide 0 by 0.
    if (max == min)
        return {Undefined, 0, lightness};
    const double delta = max - min;
    // The divisor is the widest spread possible at this lightness, so the result stays in 0..1.
    // For (1, 0.5, 0.5) the lightness is 0.75 and the saturation 0.5 / (2 - 1.5) = 1.
    const double saturation = lightness <= 0.5 ? delta / (max + min) : delta / (2 - max - min);
    double hue;
    if (R == max)
        hue = (G - B) / 6 / delta;
    else if (G == max)
        hue = OneThird + (B - R) / 6 / delta;
    else
        hue = TwoThirds + (R - G) / 6 / delta;
    if (hue < 0)
        hue += 1;
    if (hue > 1)
        hue -= 1;
    return {hue * 360, saturation, lightness};
}

TTriple HSVToRGB(double H, double S, double V)
{
    if (S == 0)
        return {V, V, V};
    double h = H / 60;
    // 360 is a legal amount for the hue channel. Unfolded it would reach the default branch with f
    // = 0 and turn red into {V, p, V}, a magenta.
    if (H >= 360)
        h = 0;
    const int sector = int(h);
    const double f = h - sector;
    // p is the weakest component, q falls and t rises through the sector. Hue 90 at full
    // saturation and value gives sector 1, f = 0.5, q = 0.5 and so (0.5, 1, 0).
    const double p = V * (1 - S), q = V * (1 - S * f), t = V * (1 - S * (1 - f));
    switch (sector) {
    case 0: return {V, t, p};
    case 1: return {q, V, p};
    case 2: return {p, V, t};
    case 3: return {p, q, V};
    case 4: return {t, p, V};
    default: return {V, p, q};
    }
}

TTriple HSLToRGB(double H, double S, double L)
{
    // q is the strongest and p the weakest component. With saturation 0 both equal L, so greys
    // need no case of their own.
    const double q = L < 0.5 ? L * (1 + S) : L + S - L * S;
    const double p = 2 * L - q;
    const double hue = H >= 360 ? 0 : H;
    const int sector = int(hue / 60);
    const double f = hue / 60 - sector;
    const double rising = p + (q - p) * f, falling = p + (q - p) * (1 - f);
    switch (sector) {
    case 0: return {q, rising, p};
    case 1: return {falling, q, p};
    case 2: return {p, q, rising};
    case 3: return {p, falling, q};
    case 4: return {rising, p, q};
    default: return {q, p, falling};
    }
}

// This is what carries a hue through grey: a state with hue 200 that is set to 808080 keeps Hue
// 200 while its saturation drops to 0.
void Store(double& AField, double AValue)
{
    if (AValue != Undefined)
        AField = AValue;
}

} // namespace

void TColorState::RGBChanged()
{
    const TTriple hsv = RGBToHSV(Red, Green, Blue);
    Store(Hue, hsv.A);
    Store(Saturation, hsv.B);
    // Value and lightness are defined for black and greys as well, so they are assigned without
    // Store.
    Value = hsv.C;
    const TTriple hsl = RGBToHSL(Red, Green, Blue);
    Store(HslHue, hsl.A);
    Store(HslSaturation, hsl.B);
    Lightness = hsl.C;
}

void TColorState::HSVChanged()
{
    const TTriple rgb = HSVToRGB(Hue, Saturation, Value);
    Red = rgb.A;
    Green = rgb.B;
    Blue = rgb.C;
    // The lightness model is derived from hue, saturation and value directly, not from the new
    // red, green and blue, so the hue survives a saturation or value of 0. Saturation 1 and value
    // 1 give lightness 0.5 and lightness-model saturation 0.5 / 0.5 = 1.
    Lightness = Value * (1 - Saturation / 2);
    // At lightness 0 or 1 the divisor would be 0; the earlier HslSaturation stays instead.
    if (Lightness != 0 && Lightness != 1)
        HslSaturation = (Value - Lightness) / std::min(Lightness, 1 - Lightness);
    HslHue = Hue;
}

void TColorState::HSLChanged()
{
    const TTriple rgb = HSLToRGB(HslHue, HslSaturation, Lightness);
    Red = rgb.A;
    Green = rgb.B;
    Blue = rgb.C;
    Value = Lightness + HslSaturation * std::min(Lightness, 1 - Lightness);
    // Value is 0 only for black, which keeps its earlier Saturation. Otherwise lightness 0.75 with
    // HslSaturation 1 gives Value 1 and Saturation 2 * (1 - 0.75) = 0.5.
    if (Value != 0)
        Saturation = 2 * (1 - Lightness / Value);
    Hue = HslHue;
}

// Starts from a default state, so a grey ends up with hue 0. Call WithColor on an existing state
// to carry its hue over.
TColorState TColorState::OfColor(TAlphaColor AColor)
{
    TColorState state;
    state.Alpha = 1;
    return state.WithColor(AColor);
}

TColorState TColorState::White()
{
    TColorState state;
    // No model is recomputed here, so value and lightness are set by hand; the hues and
    // saturations stay 0, as RGBChanged would leave them.
    state.Red = state.Green = state.Blue = state.Alpha = state.Value = state.Lightness = 1;
    return state;
}

TColorState TColorState::WithColor(TAlphaColor AColor) const
{
    TColorState state = *this;
    state.Alpha = ((AColor >> 24) & 0xFF) / 255.0;
    state.Red = ((AColor >> 16) & 0xFF) / 255.0;
    state.Green = ((AColor >> 8) & 0xFF) / 255.0;
    state.Blue = (AColor & 0xFF) / 255.0;
    state.RGBChanged();
    return state;
}

TAlphaColor TColorState::Color() const
{
    return Argb(ByteOf(Alpha), ByteOf(Red), ByteOf(Green), ByteOf(Blue));
}

double TColorState::MaxOf(TColorChannel AChannel)
{
    switch (AChannel) {
    case ccRed:
    case ccGreen:
    case ccBlue:
    case ccAlpha: return 255;
    case ccHue:
    case ccHslHue: return 360;
    default: return 100;
    }
}

double TColorState::Amount(TColorChannel AChannel) const
{
    switch (AChannel) {
    case ccRed: return Red * 255;
    case ccGreen: return Green * 255;
    case ccBlue: return Blue * 255;
    case ccAlpha: return Alpha * 255;
    case ccHue: return Hue;
    case ccSaturation: return Saturation * 100;
    case ccValue: return Value * 100;
    case ccHslHue: return HslHue;
    case ccHslSaturation: return HslSaturation * 100;
    case ccLightness: return Lightness * 100;
    }
    return 0;
}

TColorState TColorState::WithAmount(TColorChannel AChannel, double AAmount) const
{
    TColorState state = *this;
    const double amount = std::clamp(AAmount, 0.0, MaxOf(AChannel));
    switch (AChannel) {
    case ccRed: state.Red = amount / 255; state.RGBChanged(); break;
    case ccGreen: state.Green = amount / 255; state.RGBChanged(); break;
    case ccBlue: state.Blue = amount / 255; state.RGBChanged(); break;
    // Opacity belongs to none of the three models, so nothing is recomputed.
    case ccAlpha: state.Alpha = amount / 255; break;
    case ccHue: state.Hue = amount; state.HSVChanged(); break;
    case ccSaturation: state.Saturation = amount / 100; state.HSVChanged(); break;
    case ccValue: state.Value = amount / 100; state.HSVChanged(); break;
    case ccHslHue: state.HslHue = amount; state.HSLChanged(); break;
    case ccHslSaturation: state.HslSaturation = amount / 100; state.HSLChanged(); break;
    case ccLightness: state.Lightness = amount / 100; state.HSLChanged(); break;
    }
    return state;
}

TAlphaColor HSVToAlphaColor(double AHue, double ASaturation, double AValue, quint8 AAlpha)
{
    double h = std::fmod(AHue, 360.0);
    // fmod keeps the sign of the angle, so -90 becomes 270 here. A tiny negative angle may round
    // up to exactly 360; the default branch then has x = 0 and still gives red.
    if (h < 0)
        h += 360;
    const double s = std::clamp(ASaturation, 0.0, 1.0), v = std::clamp(AValue, 0.0, 1.0);
    // c is the spread between the strongest and weakest component, x the middle one, and m lifts
    // all three so that the strongest equals v.
    const double c = v * s;
    const double x = c * (1 - std::fabs(std::fmod(h / 60, 2.0) - 1));
    const double m = v - c;
    double r, g, b;
    switch (int(h / 60)) {
    case 0: r = c, g = x, b = 0; break;
    case 1: r = x, g = c, b = 0; break;
    case 2: r = 0, g = c, b = x; break;
    case 3: r = 0, g = x, b = c; break;
    case 4: r = x, g = 0, b = c; break;
    default: r = c, g = 0, b = x; break;
    }
    return Argb(AAlpha, ByteOf(r + m), ByteOf(g + m), ByteOf(b + m));
}

TAlphaColor BlendOver(TAlphaColor A, TAlphaColor B, double AFactor)
{
    // The weight of A includes its own opacity; the alpha of B is ignored. 0x80FFFFFF over black
    // with factor 1 gives 255 * 128 / 255 = 128, so 0xFF808080.
    const double f = std::clamp(AFactor, 0.0, 1.0) * ((A >> 24) & 0xFF) / 255.0;
    const auto mix = [f](TAlphaColor AA, TAlphaColor BB, int AShift) {
        const double a = (AA >> AShift) & 0xFF, b = (BB >> AShift) & 0xFF;
        return quint8(std::clamp(RoundHalfEven(a * f + b * (1 - f)), 0.0, 255.0));
    };
    return Argb(255, mix(A, B, 16), mix(A, B, 8), mix(A, B, 0));
}

TAlphaColor CheckerColor(double X, double Y)
{
    // floor keeps the 4 by 4 cells alternating below zero, where a plain cast would merge the
    // cells on both sides of 0.
    const qint64 column = qint64(std::floor(X / 4)), row = qint64(std::floor(Y / 4));
    return ((column + row) & 1) ? 0xFFFFFFFF : 0xFFE5E5E5;
}

// The stops must be in ascending order of At. An empty list gives 0, and a single stop is covered
// by the two end tests, so the search below has at least two.
TAlphaColor StopColorAt(const TColorStops& AStops, double X)
{
    if (AStops.empty())
        return 0;
    if (X <= AStops.front().At)
        return AStops.front().Color;
    if (X > AStops.back().At)
        return AStops.back().Color;
    std::size_t upper = 1;
    // Finds the first stop at or after X. With stops at 0, 0.5 and 1, X = 0.75 ends at upper = 2
    // and t = 0.5.
    while (upper < AStops.size() - 1 && AStops[upper].At < X)
        ++upper;
    const TColorStop& a = AStops[upper - 1];
    const TColorStop& b = AStops[upper];
    // The lower limit avoids dividing by zero when two stops share a position.
    const double t = (X - a.At) / std::max(b.At - a.At, 1e-9);
    const auto mix = [&](int AShift) {
        const double from = (a.Color >> AShift) & 0xFF, to = (b.Color >> AShift) & 0xFF;
        return quint8(std::clamp(RoundHalfEven(from + (to - from) * t), 0.0, 255.0));
    };
    return Argb(mix(24), mix(16), mix(8), mix(0));
}

namespace {

struct TNamedColor
{
    const char* Name;
    TAlphaColor Color;
};

// The size is part of the type and must follow the entries: one too many fails to compile, one too
// few leaves a null name at the end.
constexpr std::array<TNamedColor, 24> NamedColors{{
    {"transparent", 0x00FFFFFF}, {"black", 0xFF000000},     {"white", 0xFFFFFFFF},    {"red", 0xFFFF0000},
    {"green", 0xFF008000},       {"blue", 0xFF0000FF},      {"yellow", 0xFFFFFF00},   {"cyan", 0xFF00FFFF},
    {"aqua", 0xFF00FFFF},        {"magenta", 0xFFFF00FF},   {"fuchsia", 0xFFFF00FF},  {"gray", 0xFF808080},
    {"grey", 0xFF808080},        {"lightgray", 0xFFD3D3D3}, {"darkgray", 0xFFA9A9A9}, {"silver", 0xFFC0C0C0},
    {"maroon", 0xFF800000},      {"olive", 0xFF808000},     {"lime", 0xFF00FF00},     {"teal", 0xFF008080},
    {"navy", 0xFF000080},        {"purple", 0xFF800080},    {"orange", 0xFFFFA500},   {"pink", 0xFFFFC0CB},
}};

} // namespace

bool TryParseWebColor(const QString& AText, TAlphaColor& AColor)
{
    AColor = 0;
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return false;
    // Names are compared before leading # signs are skipped, so "#red" is not taken as a name and
    // then fails the digit test.
    for (const TNamedColor& named : NamedColors)
        if (text.compare(QLatin1String(named.Name), Qt::CaseInsensitive) == 0) {
            AColor = named.Color;
            return true;
        }
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char('#'))
        ++start;
    const QStringView digits = QStringView(text).mid(start);
    const qsizetype count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8)
        return false;
    // toUInt below has no success flag and returns 0 for bad text, so wrong characters have to be
    // caught here.
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return HexDigitValue(c) >= 0; }))
        return false;
    // Three and four digits stand for doubled digits: F80 is FF8800.
    QString full;
    for (const QChar c : digits)
        full += count <= 4 ? QString(2, c) : QString(c);
    const quint32 value = full.toUInt(nullptr, 16);
    // Three or six digits carry no alpha and become opaque: F80 gives 0xFFFF8800, while 8F80 gives
    // 0x88FF8800.
    AColor = (count == 3 || count == 6) ? 0xFF000000 | value : value;
    return true;
}

QString ColorText(TAlphaColor AColor)
{
    return Format(u"#%.2x%.2x%.2x%.2x", {AColor >> 24, (AColor >> 16) & 0xFF, (AColor >> 8) & 0xFF, AColor & 0xFF});
}

std::vector<TAlphaColor> RecentColorsFromTexts(const QStringList& ATexts)
{
    std::vector<TAlphaColor> colors;
    for (const QString& text : ATexts) {
        // Counts the colours read, not the texts seen, so unreadable texts take up no place.
        if (int(colors.size()) >= MaxRecentColors)
            break;
        TAlphaColor color;
        if (TryParseWebColor(text, color))
            colors.push_back(color);
    }
    return colors;
}

void AddRecentColor(QStringList& ATexts, TAlphaColor AColor)
{
    const QString first = ColorText(AColor);
    QStringList list{first};
    for (const QString& text : ATexts) {
        if (list.size() >= MaxRecentColors)
            break;
        TAlphaColor color;
        // Comparing the normalised texts treats "red", "#F00" and "#FFFF0000" as the same colour.
        // A kept entry retains its own spelling.
        if (TryParseWebColor(text, color) && ColorText(color) != first)
            list << text;
    }
    ATexts = list;
}

TColor ResolveSystemColor(TColor AColor)
{
    if ((AColor & 0xFF000000) != 0xFF000000)
        return AColor & 0xFFFFFF;
    struct TSystemColor
    {
        quint8 Index;
        QPalette::ColorRole Role;
        TColor Fixed;
    };
    // The platform's numbering of the system colours the controls use.
    static constexpr TSystemColor SystemColors[] = {
        {5, QPalette::Base, clWindow},          {8, QPalette::Text, clWindowText},
        {13, QPalette::Highlight, clHighlight}, {14, QPalette::HighlightedText, clHighlightText},
        {15, QPalette::Button, clBtnFace},      {17, QPalette::PlaceholderText, clGrayText},
        {18, QPalette::ButtonText, clBlack},
    };
    const quint8 index = AColor & 0xFF;
    for (const TSystemColor& system : SystemColors)
        if (system.Index == index) {
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                return system.Fixed;
            const QRgb rgb = QGuiApplication::palette().color(system.Role).rgb();
            // QRgb has red in the high colour byte and the program's colour has it in the low one,
            // so the bytes are placed one by one.
            return TColor(qRed(rgb)) | (TColor(qGreen(rgb)) << 8) | (TColor(qBlue(rgb)) << 16);
        }
    // An index that is not in the table resolves to black.
    return clBlack;
}

// Is its own inverse, which is why it serves both directions: 0x80112233 becomes 0x80332211 and
// back.
quint32 SwapRedBlue(quint32 AColor)
{
    return (AColor & 0xFF00FF00) | ((AColor >> 16) & 0xFF) | ((AColor & 0xFF) << 16);
}

TAlphaColor ColorToAlphaColor(TColor AColor)
{
    // Resolving has to come before the swap, because the system index sits in the low byte that
    // the swap moves.
    return 0xFF000000 | SwapRedBlue(ResolveSystemColor(AColor));
}

TColor AlphaColorToRGBColor(TAlphaColor AColor)
{
    // Clearing the top byte also keeps ResolveSystemColor from reading the result as a system
    // colour.
    return SwapRedBlue(AColor) & 0xFFFFFF;
}

// Keeps the alpha byte, so an opaque result has 0xFF on top, which ResolveSystemColor takes as the
// mark of a system colour.
TColor AlphaColorToColor(TAlphaColor AColor)
{
    return SwapRedBlue(AColor);
}
