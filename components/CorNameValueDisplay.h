#pragma once
// TCorNameValueDisplay: a column of labelled values, one per line of a list
// of name=value lines. The name is drawn right-aligned before a divider with
// a colon appended, the value after the divider, both on one baseline; each
// value may be underlined or framed (sunken). The owner updates the values by
// line (SetValue) as live data changes.
//
// A value set to the empty text removes its line (the rule of name=value
// lists), so blank values are written as a single space; ClearValues does so.
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPainter;
class TCorBaseNameValueDisplay;

enum TNameValueDisplayOption { doUnderlineValue };
using TNameValueDisplayOptions = unsigned;
enum TValueDisplayBorder { borNone, borUnderline, borFrame };
// Edges of the parent a control is anchored to.
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

class TCorBaseNameValueDisplay : public QWidget
{
public:
    explicit TCorBaseNameValueDisplay(QWidget* AParent = nullptr);

    std::function<void(TCorBaseNameValueDisplay& Sender, int RowIndex, int& RowHeight)> OnGetRowHeight;
    std::function<void(TCorBaseNameValueDisplay& Sender, int RowIndex, int& ValueHeight)> OnGetValueHeight;
    std::function<void(TCorBaseNameValueDisplay& Sender, QPainter& DrawCanvas, int RowIndex, const QString& Text,
                       const QRect& Rect)>
        OnDrawName;
    std::function<void(TCorBaseNameValueDisplay& Sender, QPainter& DrawCanvas, int RowIndex, const QString& Text,
                       const QRect& Rect)>
        OnDrawValue;
    std::function<void(TCorBaseNameValueDisplay& Sender)> OnMouseEnter;
    std::function<void(TCorBaseNameValueDisplay& Sender)> OnMouseLeave;

    const QStringList& Strings() const { return FStrings; }
    void SetStrings(const QStringList& AValue);
    // The value part of line AnIndex; an index outside the lines raises.
    QString GetValue(int AnIndex) const;
    // Replaces the value of line AnIndex (an empty value removes the line);
    // an index at or beyond the line count is ignored.
    void SetValue(int AnIndex, const QString& AValue);
    // Every value becomes a single space; the lines stay.
    virtual void ClearValues();

    int DividerPos() const { return FDividerPos; }
    void SetDividerPos(int AValue) { Store(FDividerPos, AValue); }
    int DividerWidth() const { return FDividerWidth; }
    void SetDividerWidth(int AValue) { Store(FDividerWidth, AValue); }
    int ValueDescender() const { return FValueDescender; }
    void SetValueDescender(int AValue) { Store(FValueDescender, AValue); }
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int AValue) { Store(FDefaultRowHeight, AValue); }
    int DefaultValueHeight() const { return FDefaultValueHeight; }
    // Never more than the row height.
    void SetDefaultValueHeight(int AValue) { Store(FDefaultValueHeight, std::min(AValue, FDefaultRowHeight)); }
    int MarginTop() const { return FMarginTop; }
    void SetMarginTop(int AValue) { Store(FMarginTop, AValue); }
    const QFont& LabelFont() const { return FLabelFont; }
    void SetLabelFont(const QFont& AValue);
    TValueDisplayBorder ValueDisplayBorder() const { return FValueDisplayBorder; }
    void SetValueDisplayBorder(TValueDisplayBorder AValue);
    TNameValueDisplayOptions Options() const { return FOptions; }
    void SetOptions(TNameValueDisplayOptions AValue);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue);
    bool TransparentSet() const { return FTransparentSet; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors AValue) { FAnchors = AValue; }
    // The background when not transparent (red in the low byte).
    quint32 Color() const { return FColor; }
    void SetColor(quint32 AValue);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;

private:
    void Store(int& AField, int AValue);
    void Paint(QPainter& APainter);

    bool FTransparentSet = false;
    QStringList FStrings;
    int FDividerPos = 80;
    int FDividerWidth = 10;
    int FValueDescender = 5;
    int FDefaultRowHeight = 16;
    int FDefaultValueHeight = 16;
    QFont FLabelFont;
    TValueDisplayBorder FValueDisplayBorder = borNone;
    TNameValueDisplayOptions FOptions = 0;
    int FMarginTop = 0;
    bool FTransparent = true;
    bool FAutoSize = false;
    TAnchors FAnchors = akLeft | akTop;
    quint32 FColor = 0xF0F0F0;
};

class TCorNameValueDisplay : public TCorBaseNameValueDisplay
{
public:
    using TCorBaseNameValueDisplay::TCorBaseNameValueDisplay;
};
