#pragma once
// The colour arithmetic of the colour picker: one colour held in three models
// at once (red-green-blue, hue-saturation-value, hue-saturation-lightness)
// plus opacity, the web-colour texts the user can type, the recent-colour
// list, and the conversions between the picker's 0xAARRGGBB colours and the
// program's colours (red in the low byte).
#include "foundation/UColor.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// 0xAARRGGBB: alpha in the high byte, blue in the low byte (the same layout
// as QRgb). Alpha 255 is opaque, 0 unseen.
using TAlphaColor = quint32;

enum TColorChannel {
    ccRed,
    ccGreen,
    ccBlue,
    ccHue,
    ccSaturation,
    ccValue,
    ccHslHue,
    ccHslSaturation,
    ccLightness,
    ccAlpha
};

// One colour in the three models. Where a hue or saturation is undefined (a
// grey has no hue, black no saturation) the field keeps its earlier value, so
// that passing through grey does not lose the user's hue.
struct TColorState
{
    double Red = 0, Green = 0, Blue = 0; // 0..1
    double Alpha = 0; // 0..1
    double Hue = 0; // 0..360
    double Saturation = 0, Value = 0; // 0..1
    double HslHue = 0; // 0..360
    double HslSaturation = 0, Lightness = 0; // 0..1

    static TColorState OfColor(TAlphaColor AColor);
    static TColorState White();
    TColorState WithColor(TAlphaColor AColor) const;
    TAlphaColor Color() const;
    static double MaxOf(TColorChannel AChannel);
    // The channel in the user's units: bytes, degrees or percent.
    double Amount(TColorChannel AChannel) const;
    // A copy with the channel set from an amount in the user's units, clamped
    // to 0..MaxOf, and the other models recomputed from the changed one.
    TColorState WithAmount(TColorChannel AChannel, double AAmount) const;

    bool operator==(const TColorState&) const = default;

private:
    void RGBChanged();
    void HSVChanged();
    void HSLChanged();
};

struct TColorStop
{
    double At = 0; // 0..1 along the gradient
    TAlphaColor Color = 0;
};
using TColorStops = std::vector<TColorStop>;

// One pixel's colour straight from hue (any angle), saturation and value
// (clamped to 0..1), with the given alpha byte.
TAlphaColor HSVToAlphaColor(double AHue, double ASaturation, double AValue, quint8 AAlpha);
// A over B by AFactor (0..1) times A's opacity; the result is opaque.
TAlphaColor BlendOver(TAlphaColor A, TAlphaColor B, double AFactor);
// The transparency checker at a point in device-independent pixels.
TAlphaColor CheckerColor(double X, double Y);
// The gradient's colour at X (0..1), interpolated per channel.
TAlphaColor StopColorAt(const TColorStops& AStops, double X);

// Reads a colour name, or #RGB, #ARGB, #RRGGBB or #AARRGGBB (any number of
// leading "#", or none). AColor is 0 when it fails.
bool TryParseWebColor(const QString& AText, TAlphaColor& AColor);
// "#AARRGGBB" in upper-case digits.
QString ColorText(TAlphaColor AColor);

// The recent colours, newest first, at most this many.
inline constexpr int MaxRecentColors = 12;
// The colours of the texts in order, unreadable texts skipped, at most 12.
std::vector<TAlphaColor> RecentColorsFromTexts(const QStringList& ATexts);
// Puts AColor first; keeps the earlier readable texts of other colours after
// it, up to 12 in all.
void AddRecentColor(QStringList& ATexts, TAlphaColor AColor);

// The recent colours shared by every use of the picker, newest first; the
// main window fills it from its configuration.
extern QStringList RecentColorList;
// Called after a confirmed pick replaced RecentColorList (when set).
extern std::function<void()> RecentColorsChanged;

// A program colour whose top byte is 0xFF names a system colour by the
// platform's index in the low byte; it is resolved from the application's
// palette (fixed light colours without a GUI application).
TColor ResolveSystemColor(TColor AColor);
// Program colour to picker colour: system colours resolved, red and blue
// swapped, opaque.
TAlphaColor ColorToAlphaColor(TColor AColor);
// Picker colour to an opaque program colour (alpha byte 0).
TColor AlphaColorToRGBColor(TAlphaColor AColor);
// Program colour with alpha (0xAABBGGRR) to the picker's colour and back: red
// and blue swapped, green and alpha kept.
quint32 SwapRedBlue(quint32 AColor);
TColor AlphaColorToColor(TAlphaColor AColor);
// The drawing colour of the picker's controls.
inline QColor AlphaColorToQColor(TAlphaColor AColor)
{
    return QColor::fromRgba(AColor);
}
