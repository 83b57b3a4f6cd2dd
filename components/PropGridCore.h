#pragma once
// TCustomPrGrid: the grid machinery under the property grid. A custom-drawn
// grid of a fixed name column and value rows, with a vertical scroll bar, a
// sizable name column, the in-place editor (PropGridInplaceEdit) and keyboard
// and mouse navigation. The rows, cells and counts are the model's
// (PropGridRows); TPropertyGrid draws the cells and sizes the value column.
//
// Behaviour kept narrower than a general grid: no horizontal scrolling (the
// value column fills the width), no row sizing, no moving of rows or columns
// by the mouse, no timed selecting drag; Left and Right never move the cell.
#include "components/PropGridRows.h"

#include <QAbstractScrollArea>

class TPropertyInplaceEdit;

enum TEditFrameStyle { efFlat, efThinFramed, efFramed };
enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

class TCustomPrGrid : public QAbstractScrollArea, public TPrGridModel
{
public:
    explicit TCustomPrGrid(QWidget* AParent = nullptr);
    ~TCustomPrGrid() override;

    std::function<void(TCustomPrGrid& Sender, int ARow)> OnEditButtonClick;
    std::function<void(TCustomPrGrid& Sender)> OnClick;
    // Runs before the grid handles a key; it may set Key to 0.
    std::function<void(int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    // Errors of the user's input (a value the edit mask refuses). Without a
    // handler they are shown in a message box.
    std::function<void(const Exception& E)> OnInputError;

    // The cell under a viewport point; -1, -1 outside the cells.
    TGridCoord MouseCoord(int X, int Y) const;
    // The cell's rectangle in viewport pixels; empty when not visible.
    QRect CellRect(int ACol, int ARow) const;
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    void Clear() { PropValues().Clear(); }

    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int ARow);
    int VisibleRowCount() const;
    int GridLineWidth() const { return 1; }
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue) { FReadOnly = AValue; }
    TEditFrameStyle EditFrameStyle() const { return FEditFrameStyle; }
    void SetEditFrameStyle(TEditFrameStyle AValue);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool AValue) { FDefaultDrawing = AValue; viewport()->update(); }
    TPropertyInplaceEdit* InplaceEditor() const { return FInplaceEdit; }

    // What the editor calls.
    virtual void KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    virtual bool CanEditModify() const { return !FReadOnly; }
    virtual bool CanEditAcceptKey(QChar /*Key*/) const { return true; }
    virtual QString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const QString& AValue);
    virtual QString GetEditMask(int ACol, int ARow);
    virtual int GetEditLimit() const { return 0; }
    void EditButtonClick();
    // Reports an input error to OnInputError or the user.
    void ReportInputError(const Exception& E);

    void ShowEditor();
    void HideEditor();
    // Writes the editor's text back to its cell.
    void UpdateText();

protected:
    virtual void SizeValueColumn() = 0;
    virtual void DrawCell(QPainter& APainter, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) = 0;
    virtual bool SelectCell(int ACol, int ARow);
    bool CanEditShow() const;
    // Moves the current cell; a target outside the grid is ignored. Raises
    // the editor's mask error without moving.
    void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
    void UpdateEdit();
    void ScrollToCurrent();

    // The model's hooks.
    void InvalidateGrid() override;
    void InvalidateCell(int ACol, int ARow) override;
    void HideEditorCommitted() override;
    void OptionsChanged() override;
    void SizeChanged() override;
    void CurrentCellTextChanged() override;
    QFont GridFont() const override { return font(); }
    void Initialize() override;

    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    bool focusNextPrevChild(bool ANext) override;
    void changeEvent(QEvent* AEvent) override;

    // The column whose right edge lies in the sizing band at X, or -1.
    int SizingColumnAt(int X) const;
    int ColLeft(int ACol) const;
    int FixedRowsHeight() const;
    void UpdateScrollRange();

private:
    void HandleKey(int Key, Qt::KeyboardModifiers Shift);
    void Click();

    TPropertyInplaceEdit* FInplaceEdit = nullptr;
    int FInplaceCol = -1;
    int FInplaceRow = -1;
    bool FEditorMode = false;
    bool FReadOnly = false;
    bool FDefaultDrawing = true;
    TEditFrameStyle FEditFrameStyle = efFlat;
    int FSizingIndex = -1;
    int FSizingOfs = 0;
    bool FUpdatingScroll = false;
};
