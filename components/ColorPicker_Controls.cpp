/*
 * Paints the picker's controls with QPainter and turns mouse input on them into colours. The wheel
 * and the bar each hold a copy of a TColorState: a press or drag derives a new one with
 * WithAmount, schedules a repaint and hands it out through OnPicked. SetState only stores and
 * repaints, so an owner can pass a state between controls without starting a callback loop. Tabs
 * and swatches report user choices through OnChange and OnChoose. The wheel, tabs and swatches
 * read the shared CurrentColorPickerLook when they paint, so a changed look shows at the next
 * repaint. The wheel calculates in device pixels, the tabs and swatches in device-independent ones
 * (DIPs), and the bar converts between the two.
 */
#include "components/ColorPicker_Controls.h"

#include "components/UStdColors.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace {

constexpr double TextSize = 14; // DIPs, the picker's text

// For program colours such as look.Surface, with red in the low byte. The 0xAARRGGBB ones, such as
// look.TabEdge, go straight to AlphaColorToQColor; mixing the two up swaps red and blue.
QColor LookColor(TColor AColor)
{
    return AlphaColorToQColor(ColorToAlphaColor(AColor));
}

// A colour of the lightness model, opaque.
TAlphaColor HslColor(double AHue, double ASaturation, double ALightness)
{
    TColorState state;
    state.Alpha = 1;
    state.HslHue = AHue;
    state.HslSaturation = ASaturation;
    // The lightness goes last and through WithAmount, because that call computes red, green and
    // blue from the hue and saturation set before.
    return state.WithAmount(ccLightness, ALightness * 100).Color() | 0xFF000000;
}

// Both differences are negated, so 0 points left and the angle grows clockwise on the screen: top
// 90, right 180, bottom -90. The result lies in -180..180, and MarkCenter relies on the same
// orientation.
double AngleOf(double Dx, double Dy)
{
    return std::atan2(-Dy, -Dx) * 180 / std::numbers::pi;
}

} // namespace

TColorPickerLook TColorPickerLook::Light()
{
    return {0xF3F3F3, 0x1B1B1B, 0xFFFFFF, 0x1B1B1B, 0x0F000000, 0xFFF9F9F9, 0xE4000000, false};
}

TColorPickerLook TColorPickerLook::Dark()
{
    return {0x202020, 0xFFFFFF, 0x2C2C2C, 0xFFFFFF, 0x19000000, 0xFF282828, 0xFFFFFFFF, false};
}

TColorPickerLook TColorPickerLook::Classic()
{
    return {clBtnFace, clWindowText, clWindow, clWindowText, 0xFFACACAC, 0xFFFFFFFF, 0xFF000000, true};
}

TColorPickerLook& DefaultColorPickerLook()
{
    static TColorPickerLook look = TColorPickerLook::Light();
    return look;
}

// Returns the shared object itself: assigning to it changes what the controls draw next. The
// default look is a separate object and is not affected.
TColorPickerLook& CurrentColorPickerLook()
{
    static TColorPickerLook look = TColorPickerLook::Light();
    return look;
}

QFont PickerFont(double APixelSize, const QString& AFamily)
{
    // The substitution table belongs to the whole process, so one entry serves all later fonts.
    static std::once_flag once;
    // Qt turns to the substitute only when the face itself is missing.
    std::call_once(once, [] { QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")); });
    const QString family = AFamily.trimmed();
    QFont font(family.isEmpty() ? QStringLiteral("Segoe UI") : family);
    // Qt accepts only pixel sizes above 0, so a size such as 0.3 becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(APixelSize))));
    return font;
}

// Uses the font DrawTextAt builds for the same family and size, so layouts based on it fit the
// drawn text. The height comes from the font alone, not from the text.
QSizeF MeasureText(const QString& AText, const QString& AFamily, double ASize)
{
    const QFontMetricsF metrics(PickerFont(ASize, AFamily));
    return {metrics.horizontalAdvance(AText), metrics.height()};
}

void DrawPixels(QPainter& APainter, const QImage& APixels, const QRectF& ATarget, double ACornerRadius)
{
    // save and restore confine the rounded clip to this image; without them it would cut off what
    // the caller draws next.
    APainter.save();
    if (ACornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(ATarget, ACornerRadius, ACornerRadius);
        APainter.setClipPath(clip);
    }
    APainter.drawImage(ATarget, APixels);
    APainter.restore();
}

// The pen is centred on the outline, so half the stroke falls outside ARect and callers inset by
// half the width.
void DrawRect(QPainter& APainter, const QRectF& ARect, double AStrokeWidth, TAlphaColor AColor)
{
    APainter.save();
    APainter.setPen(QPen(AlphaColorToQColor(AColor), AStrokeWidth));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(ARect);
    APainter.restore();
}

void DrawCircle(QPainter& APainter, QPointF ACentre, double ARadius, double AStrokeWidth, TAlphaColor AColor)
{
    APainter.save();
    APainter.setPen(QPen(AlphaColorToQColor(AColor), AStrokeWidth));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawEllipse(ACentre, ARadius, ARadius);
    APainter.restore();
}

void DrawTextAt(QPainter& APainter, const QString& AText, const QString& AFamily, double ASize, double X, double Y,
                double AMaxWidth, TAlphaColor AColor, bool ACentred)
{
    APainter.save();
    APainter.setFont(PickerFont(ASize, AFamily));
    APainter.setPen(AlphaColorToQColor(AColor));
    // The text hangs from Y in a box far taller than a line, so its height never matters. The
    // width is kept at 1 or more for callers with no room left.
    APainter.drawText(QRectF(X, Y, std::max(AMaxWidth, 1.0), 1000),
                      (ACentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine, AText);
    APainter.restore();
}

// TColorWheel

TColorWheel::TColorWheel(QWidget* AParent) : QWidget(AParent)
{
    // Promises Qt that paintEvent covers the whole widget, so Qt does not clear it first. The
    // buffer therefore fills the area outside the ring with the surface colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(250, 250);
}

void TColorWheel::SetState(const TColorState& AState)
{
    FState = AState;
    update();
}

double TColorWheel::Scale() const
{
    return devicePixelRatioF();
}

// Follows the screen's pixel ratio. When that changes, the size no longer matches FRingSize and
// UpdateBuffers draws the ring anew.
QSize TColorWheel::PixelSize() const
{
    return QSize(int(std::lround(width() * Scale())), int(std::lround(height() * Scale())));
}

QPointF TColorWheel::Middle() const
{
    const QSize size = PixelSize();
    return {size.width() / 2.0, size.height() / 2.0};
}

QRect TColorWheel::SquareRect() const
{
    // 55 and 195 lie evenly around 125, the middle of the default 250. QRect corners are
    // inclusive, hence b - 1: at ratio 1 the square covers pixels 55 to 194 and is 140 wide.
    const int a = int(std::lround(55 * Scale())), b = int(std::lround(195 * Scale()));
    return QRect(QPoint(a, a), QPoint(b - 1, b - 1));
}

QPointF TColorWheel::MarkCenter() const
{
    const double hue = FState.Hue * std::numbers::pi / 180;
    // Subtracting matches AngleOf: hue 0 puts the mark at the left, hue 90 at the top. Radius 119
    // is midway between the ring's circles at 109 and 129.
    return Middle() - 119 * RingScale() * QPointF(std::cos(hue), std::sin(hue));
}

QPointF TColorWheel::HeadCenter() const
{
    // The reverse of PickShadeAt: saturation runs to the right and value upwards, so full
    // saturation and value sit at (195, 55) before scaling.
    return QPointF(FState.Saturation * 140 + 55, (1 - FState.Value) * 140 + 55) * Scale();
}

double TColorWheel::AngleAt(double X, double Y) const
{
    const QPointF middle = Middle();
    // Adding 0.5 measures from the pixel's centre, as UpdateBuffers does when it colours the ring,
    // so the picked hue is the one drawn there.
    return AngleOf(X + 0.5 - middle.x(), Y + 0.5 - middle.y());
}

bool TColorWheel::OnRing(double X, double Y) const
{
    const QPointF middle = Middle();
    // Dividing by the ring's scale lets the limits below stay in unscaled units.
    const double d = std::hypot(X + 0.5 - middle.x(), Y + 0.5 - middle.y()) / RingScale();
    return d >= 109 && d <= 129.2;
}

void TColorWheel::PickHueAt(double X, double Y)
{
    double angle = AngleAt(X, Y);
    // WithAmount would clamp a negative angle to 0, so the lower half of the ring has to be
    // shifted first: -90 becomes 270. A tiny negative angle can round to 360, which the next test
    // folds to 0.
    if (angle < 0)
        angle += 360;
    if (angle >= 360)
        angle = 0;
    FState = FState.WithAmount(ccHue, angle);
    update();
    if (OnPicked)
        OnPicked(FState);
}

void TColorWheel::PickShadeAt(double X, double Y)
{
    const QRect square = SquareRect();
    const double width = std::max(square.width(), 1), height = std::max(square.height(), 1);
    // Clamping lets a drag that leaves the square slide along its edge. At ratio 1, X = 125 gives
    // (125 - 55) / 140 = 0.5, a saturation of 50. The value step builds on this state, and
    // OnPicked runs once after both.
    FState = FState.WithAmount(ccSaturation, std::clamp((X - square.left()) / width, 0.0, 1.0) * 100);
    FState = FState.WithAmount(ccValue, (1 - std::clamp((Y - square.top()) / height, 0.0, 1.0)) * 100);
    update();
    if (OnPicked)
        OnPicked(FState);
}

// Keeps two cached layers. FRing depends on pixel size and surface colour; FPixels is that ring
// plus the shade square and depends on the hue as well. A change of saturation or value moves only
// the head, so both layers are reused.
void TColorWheel::UpdateBuffers()
{
    const QSize size = PixelSize();
    // Comparing the resolved colour makes a palette change rebuild the ring even when the look
    // still names the same system colour.
    const TColor surface = ResolveSystemColor(CurrentColorPickerLook().Surface);
    const bool ringChanged = FRing.isNull() || FRingSize != size || FRingSurface != surface;
    if (ringChanged) {
        FRing = QImage(size, QImage::Format_ARGB32);
        FRingSize = size;
        FRingSurface = surface;
        const TAlphaColor surfaceColor = ColorToAlphaColor(surface);
        const QPointF middle = Middle();
        const double inner = 109.2 * RingScale(), outer = 128.96 * RingScale();
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(FRing.scanLine(y));
            const double dy = y + 0.5 - middle.y();
            for (int x = 0; x < size.width(); ++x) {
                const double dx = x + 0.5 - middle.x();
                const double d = std::hypot(dx, dy);
                // Pixels more than one unit off the band have no coverage, so they skip the colour
                // conversion.
                if (d < inner - 1 || d > outer + 1) {
                    line[x] = surfaceColor;
                    continue;
                }
                // Smooths both edges by the distance of the pixel's centre: 0.5 on an edge, 1 from
                // half a pixel inside, 0 from half a pixel outside.
                const double coverage = std::clamp(outer - d + 0.5, 0.0, 1.0) * std::clamp(d - inner + 0.5, 0.0, 1.0);
                line[x] = BlendOver(HSVToAlphaColor(AngleOf(dx, dy), 1, 1, 255), surfaceColor, coverage);
            }
        }
    }
    if (ringChanged || FPixelsHue != FState.Hue) {
        // A deep copy, so that painting the square leaves the cached ring intact for the next hue.
        FPixels = FRing.copy();
        FPixelsHue = FState.Hue;
        const QRect square = SquareRect();
        // In a widget too small for the square, the unclipped rows and columns would write outside
        // the image. An empty intersection makes the loops run zero times.
        const QRect clipped = square.intersected(QRect(QPoint(0, 0), size));
        const double width = std::max(square.width(), 1), height = std::max(square.height(), 1);
        for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(FPixels.scanLine(y));
            const double value = 1 - (y + 0.5 - square.top()) / height;
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                line[x] = HSVToAlphaColor(FState.Hue, (x + 0.5 - square.left()) / width, value, 255);
        }
    }
}

void TColorWheel::paintEvent(QPaintEvent*)
{
    UpdateBuffers();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Device pixels from here on.
    painter.scale(1 / Scale(), 1 / Scale());
    painter.drawImage(QPointF(0, 0), FPixels);
    const double rs = RingScale();
    DrawCircle(painter, Middle(), 129 * rs, 2 * rs, 0xAA000000);
    DrawCircle(painter, Middle(), 109 * rs, 2 * rs, 0xAA000000);
    painter.save();
    // Moving the origin to the mark and turning by the hue keeps its long side along the radius.
    // restore undoes both before the head is drawn.
    painter.translate(MarkCenter());
    painter.rotate(FState.Hue);
    DrawRect(painter, QRectF(QPointF(-10.5, -6) * rs, QPointF(10.5, 6) * rs), 3 * rs, 0xFF2D2D30);
    DrawRect(painter, QRectF(QPointF(-9, -4.5) * rs, QPointF(9, 4.5) * rs), 2 * rs, 0xFFFFFAFA);
    painter.restore();
    // The white stroke covers radii 4 to 6 and the black one, drawn over it, 5 to 7. The pair
    // stays visible on light and dark shades.
    DrawCircle(painter, HeadCenter(), 5 * Scale(), 2 * Scale(), 0xFFFFFFFF);
    DrawCircle(painter, HeadCenter(), 6 * Scale(), 2 * Scale(), 0xFF000000);
}

void TColorWheel::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return;
    // Qt reports DIPs, while the hit tests and pick methods expect device pixels.
    const QPointF p = AEvent->position() * Scale();
    if (SquareRect().contains(p.toPoint())) {
        FDrag = dgShade;
        PickShadeAt(p.x(), p.y());
    } else if (OnRing(p.x(), p.y())) {
        FDrag = dgHue;
        PickHueAt(p.x(), p.y());
    }
}

void TColorWheel::mouseMoveEvent(QMouseEvent* AEvent)
{
    // Without the left button the drag ends, even if its release never reached this widget.
    if (!(AEvent->buttons() & Qt::LeftButton)) {
        FDrag = dgNone;
        return;
    }
    const QPointF p = AEvent->position() * Scale();
    // The part that was pressed keeps the drag, so leaving the ring still changes only the hue.
    if (FDrag == dgHue)
        PickHueAt(p.x(), p.y());
    else if (FDrag == dgShade)
        PickShadeAt(p.x(), p.y());
}

void TColorWheel::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton)
        FDrag = dgNone;
}

// TColorBar

TColorBar::TColorBar(QWidget* AParent) : QWidget(AParent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(200, 12);
}

void TColorBar::SetChannel(TColorChannel AChannel)
{
    FChannel = AChannel;
    update();
}

void TColorBar::SetState(const TColorState& AState)
{
    FState = AState;
    update();
}

double TColorBar::Scale() const
{
    return devicePixelRatioF();
}

// The channel runs from 0 to its maximum while the other parts stay as in the state. Two stops
// suffice where the colour changes evenly; lightness bends in the middle and needs three, a hue
// bar one for each 60 degrees.
TColorStops TColorBar::Stops() const
{
    const auto byte = [](double AComponent) { return TAlphaColor(std::clamp(int(AComponent * 255), 0, 255)); };
    const TAlphaColor r = byte(FState.Red) << 16, g = byte(FState.Green) << 8, b = byte(FState.Blue);
    switch (FChannel) {
    case ccRed: return {{0, 0xFF000000 | g | b}, {1, 0xFFFF0000 | g | b}};
    case ccGreen: return {{0, 0xFF000000 | r | b}, {1, 0xFF00FF00 | r | b}};
    case ccBlue: return {{0, 0xFF000000 | r | g}, {1, 0xFF0000FF | r | g}};
    case ccSaturation:
        return {{0, HSVToAlphaColor(FState.Hue, 0, FState.Value, 255)},
                {1, HSVToAlphaColor(FState.Hue, 1, FState.Value, 255)}};
    case ccValue:
        return {{0, HSVToAlphaColor(FState.Hue, FState.Saturation, 0, 255)},
                {1, HSVToAlphaColor(FState.Hue, FState.Saturation, 1, 255)}};
    case ccHslSaturation:
        return {{0, HslColor(FState.HslHue, 0, FState.Lightness)}, {1, HslColor(FState.HslHue, 1, FState.Lightness)}};
    case ccLightness:
        return {{0, HslColor(FState.HslHue, FState.HslSaturation, 0)},
                {0.5, HslColor(FState.HslHue, FState.HslSaturation, 128 / 255.0)},
                {1, HslColor(FState.HslHue, FState.HslSaturation, 1)}};
    case ccHue:
    case ccHslHue: {
        TColorStops stops;
        // Seven stops for six sectors: the last one, at 360 degrees, wraps to red, so the bar ends
        // in the colour it starts with.
        for (int k = 0; k <= 6; ++k)
            stops.push_back({k / 6.0, FChannel == ccHue ? HSVToAlphaColor(60 * k, 1, 1, 255) : HslColor(60 * k, 1, 0.5)});
        return stops;
    }
    case ccAlpha: {
        // Both ends share one red, green and blue, so the interpolation changes the opacity alone.
        const TAlphaColor rgb = FState.Color() & 0xFFFFFF;
        return {{0, rgb}, {1, 0xFF000000 | rgb}};
    }
    }
    // ColorAt takes front() and back() without testing for an empty list, so a new channel needs a
    // case above.
    return {};
}

TAlphaColor TColorBar::ColorAt(double X, double Y) const
{
    const TColorStops stops = Stops();
    const double w = width(), h = height();
    TAlphaColor color;
    // The 6 DIPs at either end are flat, matching the thumb's inset. Between them the position is
    // the mean of the fractions across and down, which slants the gradient: in a 200 by 12 bar,
    // (100, 6) gives (0.5 + 0.5) / 2 = 0.5.
    if (X < 6)
        color = stops.front().Color;
    else if (X > w - 6)
        color = stops.back().Color;
    else
        color = StopColorAt(stops, std::clamp(((X - 6) / std::max(w - 12, 1e-9) + Y / std::max(h, 1e-9)) / 2, 0.0, 1.0));
    if (FChannel == ccAlpha)
        return BlendOver(color, CheckerColor(X, Y), 1);
    return color | 0xFF000000;
}

QPointF TColorBar::ThumbCenter() const
{
    // Returns device pixels. At width 200 an amount of half the maximum gives 0.5 * 188 + 6 = 100
    // DIPs before scaling.
    return QPointF(FState.Amount(FChannel) / TColorState::MaxOf(FChannel) * (width() - 12) + 6, 6) * Scale();
}

// The reverse of ThumbCenter, with X in device pixels. Clamping holds the thumb at an end when the
// pointer is dragged past it.
void TColorBar::PickAt(double X)
{
    const double t = std::clamp((X / Scale() - 6) / std::max(width() - 12.0, 1e-9), 0.0, 1.0);
    FState = FState.WithAmount(FChannel, t * TColorState::MaxOf(FChannel));
    update();
    if (OnPicked)
        OnPicked(FState);
}

void TColorBar::paintEvent(QPaintEvent*)
{
    // The background comes from the parent's palette, so a bar without a parent draws nothing.
    if (!parentWidget())
        return;
    const double scale = Scale();
    const QSize size(int(std::lround(width() * scale)), int(std::lround(height() * scale)));
    QImage pixels(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        // There is no cache here, and ColorAt rebuilds the stops for each pixel, so extra work in
        // either is multiplied by the pixel count.
        for (int x = 0; x < size.width(); ++x)
            line[x] = ColorAt((x + 0.5) / scale, (y + 0.5) / scale);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill shows at the corners that the rounded clip leaves uncovered.
    painter.fillRect(rect(), parentWidget()->palette().color(QPalette::Window));
    DrawPixels(painter, pixels, QRectF(rect()), 5);
    // This painter is not scaled, unlike the wheel's, so the centre goes back to DIPs.
    const QPointF thumb = ThumbCenter() / scale;
    DrawCircle(painter, thumb, 5, 2, 0xFF000000);
    DrawCircle(painter, thumb, 4.25, 1.5, 0xFFFFFFFF);
}

void TColorBar::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton)
        PickAt(AEvent->position().x() * Scale());
}

void TColorBar::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (AEvent->buttons() & Qt::LeftButton)
        PickAt(AEvent->position().x() * Scale());
}

// TNumberRoom

TNumberRoom::TNumberRoom(QWidget* AParent) : QWidget(AParent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TNumberRoom::SetColor(TColor AColor)
{
    FColor = AColor;
    update();
}

void TNumberRoom::paintEvent(QPaintEvent*)
{
    // The colour is resolved at each paint, so FColor may hold a system colour.
    QPainter(this).fillRect(rect(), LookColor(FColor));
}

// TColorTabs

TColorTabs::TColorTabs(QWidget* AParent) : QWidget(AParent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColorTabs::SetNames(const QStringList& ANames)
{
    FNames = ANames;
    update();
}

// Does not call OnChange; only a mouse press does. The index is not checked: one outside FNames
// leaves no tab selected.
void TColorTabs::SetTabIndex(int AIndex)
{
    if (AIndex == FTabIndex)
        return;
    FTabIndex = AIndex;
    update();
}

void TColorTabs::SetRows(int ARows)
{
    const int rows = std::clamp(ARows, 3, 4);
    if (rows == FRows)
        return;
    FRows = rows;
    update();
}

QString TColorTabs::Letter(int ARow) const
{
    return ARow >= 0 && ARow < 4 ? FLetters[ARow] : QString();
}

void TColorTabs::SetLetter(int ARow, const QString& ALetter)
{
    if (ARow < 0 || ARow >= 4 || FLetters[ARow] == ALetter)
        return;
    FLetters[ARow] = ALetter;
    update();
}

double TColorTabs::ClassicTabHeight() const
{
    return MeasureText(QStringLiteral("Wg"), font().family(), TextSize).height() + 6;
}

double TColorTabs::HeightDips() const
{
    double base = 170;
    if (CurrentColorPickerLook().ClassicTabs)
        base = std::max(170.0, ClassicTabHeight() + 146);
    // The base height is for four rows of 30; with three rows 170 becomes 140.
    return base - (120 - 30 * FRows);
}

std::vector<double> TColorTabs::TabWidths() const
{
    // The extra width is the padding on both sides of the name: 6 + 6 in the classic look, 7 + 7
    // otherwise. paintEvent starts the text at the matching offset.
    const double extra = CurrentColorPickerLook().ClassicTabs ? 12 : 14;
    std::vector<double> widths;
    for (const QString& name : FNames)
        widths.push_back(MeasureText(name, font().family(), TextSize).width() + extra);
    return widths;
}

double TColorTabs::FirstTabLeft() const
{
    const std::vector<double> widths = TabWidths();
    double sum = 0;
    for (const double w : widths)
        sum += w;
    // The tabs are aligned to the right. The classic look leaves 2 DIPs free, which the last tab
    // takes up when it is selected and widened.
    return width() - sum - (CurrentColorPickerLook().ClassicTabs ? 2 : 0);
}

QRectF TColorTabs::TabRect(int AIndex) const
{
    const std::vector<double> widths = TabWidths();
    // An unknown index gives an empty rectangle, which contains no point.
    if (AIndex < 0 || AIndex >= int(widths.size()))
        return {};
    double x = FirstTabLeft();
    for (int i = 0; i < AIndex; ++i)
        x += widths[std::size_t(i)];
    const double w = widths[std::size_t(AIndex)];
    if (!CurrentColorPickerLook().ClassicTabs)
        return QRectF(QPointF(x, 0), QPointF(x + w, 32));
    const double tabHeight = ClassicTabHeight();
    // The selected classic tab grows by 2 DIPs to the left, right and top, over its neighbours.
    if (AIndex == FTabIndex)
        return QRectF(QPointF(x - 2, 0), QPointF(x + w + 2, tabHeight));
    return QRectF(QPointF(x, 2), QPointF(x + w, tabHeight));
}

QPointF TColorTabs::RowsOrigin() const
{
    if (CurrentColorPickerLook().ClassicTabs)
        return {3, ClassicTabHeight() + 13};
    return {0, 43};
}

double TColorTabs::RowsWidth() const
{
    // Takes off the 3 DIPs of RowsOrigin on both sides of the classic page.
    return width() - (CurrentColorPickerLook().ClassicTabs ? 6 : 0);
}

TColor TColorTabs::PageColor() const
{
    // Has to agree with what paintEvent fills behind the rows: a white page in the classic look,
    // the surface otherwise.
    return CurrentColorPickerLook().ClassicTabs ? 0xFFFFFF : CurrentColorPickerLook().Surface;
}

void TColorTabs::paintEvent(QPaintEvent*)
{
    const TColorPickerLook& look = CurrentColorPickerLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), LookColor(look.Surface));
    const QString family = font().family();
    if (!look.ClassicTabs) {
        // The band under the strip, bending down at its right end.
        const double w = width();
        QPainterPath band;
        band.moveTo(0, 32);
        band.lineTo(w - 4, 32);
        // Angles count anticlockwise, so this arc runs from the top down to the right edge. The
        // second arc returns one DIP further in, which leaves a thin band.
        band.arcTo(QRectF(w - 8, 32, 8, 9), 90, -90);
        band.lineTo(w, 37);
        band.lineTo(w - 1, 37);
        band.arcTo(QRectF(w - 9, 33, 8, 7), 0, 90);
        band.lineTo(0, 33);
        band.closeSubpath();
        painter.fillPath(band, AlphaColorToQColor(look.TabEdge));
        for (int i = 0; i < FNames.size(); ++i) {
            const QRectF tab = TabRect(i);
            if (i == FTabIndex) {
                QPainterPath outer, inner;
                // Both shapes are made taller than the strip and cut at 33 and 32, so only their
                // top corners are round. The inner one is inset by 1, which leaves the edge line
                // visible around it.
                outer.addRoundedRect(QRectF(tab.left(), tab.top(), tab.width(), 40), 8, 8);
                outer = outer.intersected([&] {
                    QPainterPath p;
                    p.addRect(QRectF(tab.left(), tab.top(), tab.width(), 33));
                    return p;
                }());
                inner.addRoundedRect(QRectF(tab.left() + 1, tab.top() + 1, tab.width() - 2, 40), 7, 7);
                inner = inner.intersected([&] {
                    QPainterPath p;
                    p.addRect(QRectF(tab.left(), tab.top(), tab.width(), 32));
                    return p;
                }());
                painter.fillPath(outer, AlphaColorToQColor(look.TabEdge));
                painter.fillPath(inner, AlphaColorToQColor(look.TabFill));
            }
            DrawTextAt(painter, FNames[i], family, TextSize, tab.left() + 7, tab.top() + 7, tab.width() - 7, look.TabText,
                       false);
        }
    } else {
        const double tabHeight = ClassicTabHeight();
        const QRectF page(QPointF(0, tabHeight), QPointF(width(), height()));
        painter.fillRect(page, QColor(0xAC, 0xAC, 0xAC));
        // The page is filled in the edge colour first, so insetting the white by 1 leaves a
        // border.
        painter.fillRect(page.adjusted(1, 1, -1, -1), Qt::white);
        for (int i = 0; i < FNames.size(); ++i) {
            const QRectF tab = TabRect(i);
            const bool selected = i == FTabIndex;
            if (selected) {
                painter.fillRect(tab, Qt::white);
            } else {
                QLinearGradient gradient(0, tab.top(), 0, tab.bottom());
                gradient.setColorAt(0, QColor(0xF0, 0xF0, 0xF0));
                gradient.setColorAt(1, QColor(0xE5, 0xE5, 0xE5));
                painter.fillRect(tab, gradient);
            }
            const QColor edge(0xAC, 0xAC, 0xAC);
            painter.fillRect(QRectF(tab.left(), tab.top(), 1, tab.height()), edge);
            painter.fillRect(QRectF(tab.left(), tab.top(), tab.width(), 1), edge);
            painter.fillRect(QRectF(tab.right() - 1, tab.top(), 1, tab.height()), edge);
            // The selected rectangle starts 2 DIPs further left, so offsets 8 and 6 keep the name
            // at the same x. Vertically it lands at 3 instead of 4, one DIP higher.
            DrawTextAt(painter, FNames[i], family, TextSize, tab.left() + (selected ? 8 : 6),
                       tab.top() + (selected ? 3 : 2), tab.width(), look.TabText, false);
        }
    }
    const QPointF origin = RowsOrigin();
    // FRows affects HeightDips, not this loop, so an unused fourth row stays blank only while its
    // letter is empty.
    for (int row = 0; row < 4; ++row)
        DrawTextAt(painter, FLetters[row], family, TextSize, origin.x(), origin.y() + 30 * row, 18, look.TabText, true);
}

void TColorTabs::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < FNames.size(); ++i)
        if (i != FTabIndex && TabRect(i).contains(AEvent->position())) {
            // The index is set before OnChange, so the handler already sees the new tab. The loop
            // must end here, since TabRect depends on the selected index.
            SetTabIndex(i);
            if (OnChange)
                OnChange();
            return;
        }
}

// TColorSwatches

namespace {

constexpr TAlphaColor StandardSwatches[] = {0xFF000000, 0xFFFFFFFF, 0xFFDDDDDD, 0xFF999999};

} // namespace

TColorSwatches::TColorSwatches(QWidget* AParent) : QWidget(AParent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Clicking a swatch leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // Fits a full row of 12 swatches, 11 * 28 + 22 = 330, and two rows, 28 + 22 = 50.
    resize(330, 50);
}

void TColorSwatches::SetRecent(const std::vector<TAlphaColor>& ARecent)
{
    FRecent.assign(ARecent.begin(), ARecent.begin() + std::min<std::size_t>(ARecent.size(), MaxRecentColors));
    update();
}

int TColorSwatches::CountOf(int ARow) const
{
    // Rows other than 0 and 1 count as empty; the bounds checks in ColorOf and Choose rely on
    // that.
    return ARow == 0 ? int(std::size(StandardSwatches)) : ARow == 1 ? int(FRecent.size()) : 0;
}

TAlphaColor TColorSwatches::ColorOf(int ARow, int AIndex) const
{
    if (AIndex < 0 || AIndex >= CountOf(ARow))
        return 0;
    return ARow == 0 ? StandardSwatches[AIndex] : FRecent[std::size_t(AIndex)];
}

QRect TColorSwatches::SwatchRect(int ARow, int AIndex) const
{
    // Swatches are 22 wide at a pitch of 28. The corners are inclusive, hence the - 1: index 2
    // covers 56 to 77.
    return QRect(QPoint(28 * AIndex, 28 * ARow), QPoint(28 * AIndex + 22 - 1, 28 * ARow + 22 - 1));
}

// The hit area reaches one DIP past the right and bottom edges. The gaps are 6 wide, so no point
// belongs to two swatches. A miss sets both indices to -1.
bool TColorSwatches::SwatchAt(double X, double Y, int& ARow, int& AIndex) const
{
    for (int row = 0; row < 2; ++row)
        for (int index = 0; index < CountOf(row); ++index)
            if (QRectF(SwatchRect(row, index)).adjusted(0, 0, 1, 1).contains(QPointF(X, Y))) {
                ARow = row;
                AIndex = index;
                return true;
            }
    ARow = AIndex = -1;
    return false;
}

void TColorSwatches::Choose(int ARow, int AIndex)
{
    if (AIndex >= 0 && AIndex < CountOf(ARow) && OnChoose)
        OnChoose(ColorOf(ARow, AIndex));
}

bool TColorSwatches::event(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(AEvent);
        int row, index;
        // Passing the swatch's rectangle makes Qt hide the tip once the pointer leaves that
        // swatch, so the next one gets its own text.
        if (SwatchAt(help->pos().x(), help->pos().y(), row, index))
            QToolTip::showText(help->globalPos(), ColorText(ColorOf(row, index)), this, SwatchRect(row, index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(AEvent);
}

void TColorSwatches::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), LookColor(CurrentColorPickerLook().Surface));
    for (int row = 0; row < 2; ++row)
        for (int index = 0; index < CountOf(row); ++index) {
            const QPointF at = SwatchRect(row, index).topLeft();
            const TAlphaColor color = ColorOf(row, index);
            const QRectF inside(at + QPointF(1, 1), QSizeF(20, 20));
            // A translucent colour gets a checker of 5 by 5 cells, 4 DIPs each, to fill the 20 by
            // 20 inside. It must be drawn before the colour, which blends over it.
            if ((color >> 24) < 255) {
                for (int cy = 0; cy < 5; ++cy)
                    for (int cx = 0; cx < 5; ++cx)
                        if ((cx + cy) % 2 == 0)
                            painter.fillRect(QRectF(inside.left() + 4 * cx, inside.top() + 4 * cy, 4, 4),
                                             QColor(0xD3, 0xD3, 0xD3));
            }
            painter.fillRect(inside, AlphaColorToQColor(color));
            // The half-DIP offset puts the one-wide stroke exactly on the outermost ring of the 22
            // by 22 swatch.
            DrawRect(painter, QRectF(at + QPointF(0.5, 0.5), QSizeF(21, 21)), 1, 0xFF808080);
        }
}

void TColorSwatches::mouseReleaseEvent(QMouseEvent* AEvent)
{
    int row, index;
    // The swatch under the pointer at release counts; where the press began is not recorded.
    if (AEvent->button() == Qt::LeftButton && SwatchAt(AEvent->position().x(), AEvent->position().y(), row, index))
        Choose(row, index);
}

// TCenteredEdit

TCenteredEdit::TCenteredEdit(QWidget* AParent) : QLineEdit(AParent)
{
    setAlignment(Qt::AlignCenter);
}
