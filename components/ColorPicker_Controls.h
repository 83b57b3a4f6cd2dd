#pragma once
// The colour picker's own controls: the hue ring with its saturation-value
// square, the channel gradient bars, the number boxes' backgrounds, the tab
// strip with the channel rows, the swatches and a centred edit. Sizes are
// device-independent pixels (Qt's logical pixels); the pixel buffers of the
// ring, the square and the bars are made at the screen's device pixel ratio,
// and "pixels" in the geometry routines are those device pixels.
#include "components/ColorPicker.h"

#include <QImage>
#include <QLineEdit>
#include <QWidget>

class QPainter;

// The colours of the picker: Surface, Text, BoxFill and BoxText are program
// colours (red in the low byte, or a system colour), the tab colours are
// picker colours.
struct TColorPickerLook
{
    TColor Surface = 0, Text = 0, BoxFill = 0, BoxText = 0;
    TAlphaColor TabEdge = 0, TabFill = 0, TabText = 0;
    bool ClassicTabs = false;

    static TColorPickerLook Light();
    static TColorPickerLook Dark();
    static TColorPickerLook Classic();
    bool operator==(const TColorPickerLook&) const = default;
};

// The look new dialogs take (initially Light), and the look of the dialog
// being built or shown, which the controls paint with.
TColorPickerLook& DefaultColorPickerLook();
TColorPickerLook& CurrentColorPickerLook();

// Drawing routines shared by the controls; coordinates are the painter's.
QFont PickerFont(double APixelSize, const QString& AFamily = QString());
QSizeF MeasureText(const QString& AText, const QString& AFamily, double ASize);
void DrawPixels(QPainter& APainter, const QImage& APixels, const QRectF& ATarget, double ACornerRadius);
void DrawRect(QPainter& APainter, const QRectF& ARect, double AStrokeWidth, TAlphaColor AColor);
void DrawCircle(QPainter& APainter, QPointF ACentre, double ARadius, double AStrokeWidth, TAlphaColor AColor);
void DrawTextAt(QPainter& APainter, const QString& AText, const QString& AFamily, double ASize, double X, double Y,
                double AMaxWidth, TAlphaColor AColor, bool ACentred);

// The hue ring (250 x 250 DIPs) with the saturation-value square inside it.
class TColorWheel : public QWidget
{
public:
    enum TDrag { dgNone, dgHue, dgShade };

    explicit TColorWheel(QWidget* AParent = nullptr);

    const TColorState& State() const { return FState; }
    void SetState(const TColorState& AState);
    std::function<void(const TColorState&)> OnPicked;

    double Scale() const;
    double RingScale() const { return Scale() * 0.9615384615384616; }
    QPointF Middle() const;
    QRect SquareRect() const;
    QPointF MarkCenter() const;
    QPointF HeadCenter() const;
    bool OnRing(double X, double Y) const;
    void PickHueAt(double X, double Y);
    void PickShadeAt(double X, double Y);

    // The buffers' state, for the tests of their caching and the benchmark.
    const QImage& RingBuffer() const { return FRing; }
    const QImage& PixelBuffer() const { return FPixels; }
    void UpdateBuffers();
    TDrag Drag() const { return FDrag; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    double AngleAt(double X, double Y) const;
    QSize PixelSize() const;

    TColorState FState = TColorState::OfColor(0xFF000000);
    QImage FRing;
    QSize FRingSize;
    TColor FRingSurface = 0;
    QImage FPixels;
    double FPixelsHue = -1;
    TDrag FDrag = dgNone;
};

// A gradient bar (12 DIPs high) of one channel with its thumb.
class TColorBar : public QWidget
{
public:
    explicit TColorBar(QWidget* AParent = nullptr);

    TColorChannel Channel() const { return FChannel; }
    void SetChannel(TColorChannel AChannel);
    const TColorState& State() const { return FState; }
    void SetState(const TColorState& AState);
    std::function<void(const TColorState&)> OnPicked;

    double Scale() const;
    TColorStops Stops() const;
    // The colour at a point in DIPs.
    TAlphaColor ColorAt(double X, double Y) const;
    QPointF ThumbCenter() const;
    // Picks at X in pixels.
    void PickAt(double X);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;

private:
    TColorChannel FChannel = ccHue;
    TColorState FState = TColorState::OfColor(0xFF000000);
};

// The plain background of a number box.
class TNumberRoom : public QWidget
{
public:
    explicit TNumberRoom(QWidget* AParent = nullptr);
    TColor Color() const { return FColor; }
    void SetColor(TColor AColor);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TColor FColor = 0xFFFFFF;
};

// The model tabs with the page of the channel rows below them.
class TColorTabs : public QWidget
{
public:
    explicit TColorTabs(QWidget* AParent = nullptr);

    QStringList Names() const { return FNames; }
    void SetNames(const QStringList& ANames);
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int AIndex);
    int Rows() const { return FRows; }
    void SetRows(int ARows);
    QString Letter(int ARow) const;
    void SetLetter(int ARow, const QString& ALetter);
    std::function<void()> OnChange;

    double HeightDips() const;
    QRectF TabRect(int AIndex) const;
    QPointF RowsOrigin() const;
    double RowsWidth() const;
    TColor PageColor() const;
    // The height of a classic tab.
    double ClassicTabHeight() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    std::vector<double> TabWidths() const;
    double FirstTabLeft() const;

    QStringList FNames;
    int FTabIndex = 0;
    int FRows = 4;
    QString FLetters[4];
};

// The standard swatches (row 0) and the recent ones (row 1), 330 x 50 DIPs.
class TColorSwatches : public QWidget
{
public:
    explicit TColorSwatches(QWidget* AParent = nullptr);

    const std::vector<TAlphaColor>& Recent() const { return FRecent; }
    void SetRecent(const std::vector<TAlphaColor>& ARecent);
    std::function<void(TAlphaColor)> OnChoose;

    int CountOf(int ARow) const;
    TAlphaColor ColorOf(int ARow, int AIndex) const;
    QRect SwatchRect(int ARow, int AIndex) const;
    bool SwatchAt(double X, double Y, int& ARow, int& AIndex) const;
    void Choose(int ARow, int AIndex);

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    std::vector<TAlphaColor> FRecent;
};

// An edit whose text is centred.
class TCenteredEdit : public QLineEdit
{
public:
    explicit TCenteredEdit(QWidget* AParent = nullptr);
};
