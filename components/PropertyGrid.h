#pragma once
// TPropertyGrid: a two-column list of named values edited in place: the
// name column left, the value column right, an optional check-box column
// between them and an optional title row. Forms fill it with AddPropertyRow
// and read the values back from PropValues.
#include "components/PropGridCore.h"

class TPropertyGrid : public TCustomPrGrid
{
public:
    explicit TPropertyGrid(QWidget* AParent = nullptr);

    using TBeforeDrawCellEvent = std::function<void(TPropertyGrid& Sender, int ACol, int ARow, const QRect& Rect,
                                                    TGridDrawState State, bool& DefaultDrawing)>;
    using TDrawCellEvent =
        std::function<void(TPropertyGrid& Sender, int ACol, int ARow, const QRect& Rect, TGridDrawState State)>;
    using TGetEditEvent = std::function<void(TPropertyGrid& Sender, int ACol, int ARow, QString& Value)>;
    using TSetEditEvent = std::function<void(TPropertyGrid& Sender, int ACol, int ARow, const QString& Value)>;
    TBeforeDrawCellEvent OnBeforeDrawCell;
    TDrawCellEvent OnDrawCell;
    TGetEditEvent OnGetEditMask;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    std::function<void(TPropertyGrid& Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
    std::function<void(TPropertyGrid& Sender, int ARow)> OnCheckBoxClick;

    // The painter of the paint in progress (null outside painting): the
    // drawing events may change its font, pen and brush.
    QPainter* Canvas() const { return FCanvas; }

    TCellValueProp& AddPropertyRow(const QString& pName, const QString& pValue, TPropEditMode pEditMode);
    void ChangePropertyRow(int Index, const QString& pName, const QString& pValue, TPropEditMode pEditMode);
    // Nothing for row 0 or a grid of at most one row.
    void DeletePropertyRow(int Index);

    bool ValueColAutoSize() const { return FValueColAutoSize; }
    void SetValueColAutoSize(bool AValue);
    TAlignment NameAlignment() const { return FAlignment; }
    void SetNameAlignment(TAlignment AValue);

    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& AValue) override;
    QString GetEditMask(int ACol, int ARow) override;

    // "... " after the longest head of AText that fits AWidth with it, or
    // AText when it fits as it is.
    static QString ShortenedText(const QString& AText, const QFontMetrics& AMetrics, int AWidth);

protected:
    void SizeValueColumn() override;
    void DrawCell(QPainter& APainter, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    QPainter* FCanvas = nullptr;
    bool FValueColAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
};
