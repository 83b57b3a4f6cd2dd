#include "components/PropGridCore.h"

#include "components/PropGridInplaceEdit.h"
#include "foundation/ULogger.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr TColor clSilver = 0xC0C0C0;

} // namespace

TCustomPrGrid::TCustomPrGrid(QWidget* AParent) : QAbstractScrollArea(AParent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int AValue) {
        if (!FUpdatingScroll)
            SetTopRow(FixedRows() + AValue);
    });
    SetNameColFont(font());
    resize(ColCount() * DefaultNameColWidth(), RowCount() * DefaultRowHeight());
}

TCustomPrGrid::~TCustomPrGrid()
{
    // The editor reports to the grid while it goes: let it go first.
    delete FInplaceEdit;
    FInplaceEdit = nullptr;
}

// ---------------------------------------------------------------------------
// Geometry

int TCustomPrGrid::ColLeft(int ACol) const
{
    int x = 0;
    for (int c = 0; c < ACol; ++c)
        x += ColWidths(c) + GridLineWidth();
    return x;
}

int TCustomPrGrid::FixedRowsHeight() const
{
    return FixedRows() * (DefaultRowHeight() + GridLineWidth());
}

int TCustomPrGrid::VisibleRowCount() const
{
    const int step = DefaultRowHeight() + GridLineWidth();
    return std::max(0, (viewport()->height() - FixedRowsHeight()) / std::max(step, 1));
}

QRect TCustomPrGrid::CellRect(int ACol, int ARow) const
{
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
        return QRect();
    const int step = DefaultRowHeight() + GridLineWidth();
    int y;
    if (ARow < FixedRows())
        y = ARow * step;
    else if (ARow >= TopRow())
        y = FixedRowsHeight() + (ARow - TopRow()) * step;
    else
        return QRect();
    if (y >= viewport()->height())
        return QRect();
    return QRect(ColLeft(ACol), y, ColWidths(ACol), DefaultRowHeight());
}

TGridCoord TCustomPrGrid::MouseCoord(int X, int Y) const
{
    const TGridCoord none{-1, -1};
    if (X < 0 || Y < 0)
        return none;
    int col = -1;
    for (int c = 0, x = 0; c < ColCount(); ++c) {
        x += ColWidths(c) + GridLineWidth();
        if (X < x) {
            col = c;
            break;
        }
    }
    const int step = DefaultRowHeight() + GridLineWidth();
    int row;
    if (Y < FixedRowsHeight())
        row = Y / step;
    else
        row = TopRow() + (Y - FixedRowsHeight()) / step;
    if (col < 0 || row >= RowCount())
        return none;
    return TGridCoord{col, row};
}

int TCustomPrGrid::SizingColumnAt(int X) const
{
    // A band 7 pixels wide around each right edge: 3 left of it, 4 right
    // (the band of a 1-pixel line). The last column fills the width.
    const int w = GridLineWidth();
    const int left = (7 - w) / 2;
    for (int c = 0; c + 1 < ColCount(); ++c) {
        const int edge = ColLeft(c) + ColWidths(c);
        if (X >= edge - left && X < edge - left + 7)
            return c;
    }
    return -1;
}

void TCustomPrGrid::SetTopRow(int ARow)
{
    const int last = std::max(FixedRows(), RowCount() - VisibleRowCount());
    ARow = std::clamp(ARow, FixedRows(), last);
    if (ARow == FTopLeft.Y)
        return;
    FTopLeft.Y = ARow;
    UpdateScrollRange();
    if (FInplaceEdit && FInplaceEdit->isVisible())
        FInplaceEdit->setGeometry(CellRect(FInplaceCol, FInplaceRow));
    viewport()->update();
}

void TCustomPrGrid::UpdateScrollRange()
{
    FUpdatingScroll = true;
    QScrollBar* bar = verticalScrollBar();
    const int range = std::max(0, RowCount() - FixedRows() - VisibleRowCount());
    bar->setRange(0, range);
    bar->setPageStep(std::max(1, VisibleRowCount()));
    bar->setValue(FTopLeft.Y - FixedRows());
    FUpdatingScroll = false;
}

// ---------------------------------------------------------------------------
// The model's hooks

void TCustomPrGrid::InvalidateGrid()
{
    viewport()->update();
}

void TCustomPrGrid::InvalidateCell(int ACol, int ARow)
{
    const QRect r = CellRect(ACol, ARow);
    if (!r.isEmpty())
        viewport()->update(r.adjusted(-1, -1, 1, 1));
}

void TCustomPrGrid::HideEditorCommitted()
{
    HideEditor();
}

void TCustomPrGrid::OptionsChanged()
{
    if (FEditorMode)
        return;
    if (HasOption(Options(), goAlwaysShowEditor))
        ShowEditor();
    else
        HideEditor();
}

void TCustomPrGrid::SizeChanged()
{
    if (FUpdatingScroll)
        return;
    FUpdatingScroll = true;
    SizeValueColumn();
    FUpdatingScroll = false;
    if (FTopLeft.Y > std::max(FixedRows(), RowCount() - VisibleRowCount()) || FTopLeft.Y < FixedRows())
        FTopLeft.Y = std::max(FixedRows(), std::min(FTopLeft.Y, RowCount() - VisibleRowCount()));
    UpdateScrollRange();
    if (FInplaceEdit && FInplaceEdit->isVisible()) {
        if (FInplaceRow >= RowCount() || FInplaceCol >= ColCount())
            HideEditor();
        else
            FInplaceEdit->setGeometry(CellRect(FInplaceCol, FInplaceRow));
    }
    viewport()->update();
}

void TCustomPrGrid::CurrentCellTextChanged()
{
    if (FInplaceEdit && FInplaceCol == Col() && FInplaceRow == Row())
        FInplaceEdit->UpdateContents();
}

void TCustomPrGrid::Initialize()
{
    TPrGridModel::Initialize();
    if (HasOption(Options(), goAlwaysShowEditor) && RowCount() > 0)
        ShowEditor();
}

// ---------------------------------------------------------------------------
// Editor life cycle

bool TCustomPrGrid::CanEditShow() const
{
    const bool active = hasFocus() || (FInplaceEdit && FInplaceEdit->hasFocus());
    return HasOption(Options(), goEditing) && FEditorMode && (HasOption(Options(), goAlwaysShowEditor) || active) &&
           RowCount() > 0 && Col() >= FixedCols() && Row() >= FixedRows() && Col() < ColCount() && Row() < RowCount();
}

void TCustomPrGrid::ShowEditor()
{
    if (FReadOnly || RowCount() == 0)
        return;
    FEditorMode = true;
    UpdateEdit();
}

void TCustomPrGrid::HideEditor()
{
    FEditorMode = false;
    if (!FInplaceEdit)
        return;
    UpdateText();
    FInplaceCol = FInplaceRow = -1;
    const bool hadFocus = FInplaceEdit->hasFocus();
    FInplaceEdit->hide();
    if (hadFocus)
        setFocus();
}

void TCustomPrGrid::UpdateText()
{
    if (FInplaceEdit && FInplaceCol >= 0 && FInplaceRow >= 0 && FInplaceRow < RowCount())
        SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->text());
}

void TCustomPrGrid::SetEditorMode(bool AValue)
{
    if (AValue)
        ShowEditor();
    else if (!HasOption(Options(), goAlwaysShowEditor))
        HideEditor();
}

void TCustomPrGrid::UpdateEdit()
{
    if (!CanEditShow())
        return;
    const bool focused = hasFocus() || (FInplaceEdit && FInplaceEdit->hasFocus());
    if (!FInplaceEdit)
        FInplaceEdit = new TPropertyInplaceEdit(this);
    if (Col() != FInplaceCol || Row() != FInplaceRow) {
        if (FInplaceCol >= 0)
            UpdateText();
        FInplaceCol = Col();
        FInplaceRow = Row();
        FInplaceEdit->UpdateContents();
        FInplaceEdit->selectAll();
    }
    FInplaceEdit->setGeometry(CellRect(Col(), Row()));
    FInplaceEdit->show();
    if (focused)
        FInplaceEdit->setFocus();
}

void TCustomPrGrid::SetEditFrameStyle(TEditFrameStyle AValue)
{
    HideEditor();
    FEditFrameStyle = AValue;
    delete FInplaceEdit;
    FInplaceEdit = nullptr;
    ShowEditor();
}

QString TCustomPrGrid::GetEditText(int ACol, int ARow)
{
    return Cells(ACol, ARow);
}

void TCustomPrGrid::SetEditText(int ACol, int ARow, const QString& AValue)
{
    SetCells(ACol, ARow, AValue);
}

QString TCustomPrGrid::GetEditMask(int /*ACol*/, int ARow)
{
    return ARow >= 0 && ARow < PropValues().Count() ? PropValues()[ARow].EditMask() : QString();
}

void TCustomPrGrid::EditButtonClick()
{
    if (OnEditButtonClick)
        OnEditButtonClick(*this, Row());
}

void TCustomPrGrid::ReportInputError(const Exception& E)
{
    if (OnInputError) {
        OnInputError(E);
        return;
    }
    QMessageBox::warning(window(), QApplication::applicationDisplayName(), E.Message());
}

// ---------------------------------------------------------------------------
// Moving the current cell

bool TCustomPrGrid::SelectCell(int, int)
{
    return true;
}

void TCustomPrGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        return;
    if (FInplaceEdit && FInplaceEdit->isVisible())
        FInplaceEdit->ValidateEdit();
    if (!SelectCell(ACol, ARow))
        return;
    const TGridCoord old = FCurrent;
    FCurrent = TGridCoord{ACol, ARow};
    if (!HasOption(Options(), goAlwaysShowEditor))
        HideEditor();
    if (MoveAnchor || !HasOption(Options(), goRangeSelect))
        FAnchor = FCurrent;
    if (Show)
        ScrollToCurrent();
    InvalidateCell(old.X, old.Y);
    InvalidateCell(ACol, ARow);
}

void TCustomPrGrid::ScrollToCurrent()
{
    if (Row() < FixedRows())
        return;
    if (Row() < TopRow())
        SetTopRow(Row());
    else if (VisibleRowCount() > 0 && Row() >= TopRow() + VisibleRowCount())
        SetTopRow(Row() - VisibleRowCount() + 1);
}

void TCustomPrGrid::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    UpdateEdit();
    Click();
}

void TCustomPrGrid::Click()
{
    if (OnClick)
        OnClick(*this);
}

// ---------------------------------------------------------------------------
// Keys

void TCustomPrGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyDown)
        OnKeyDown(Key, Shift);
    if (Key == 0)
        return;
    HandleKey(Key, Shift);
}

void TCustomPrGrid::HandleKey(int Key, Qt::KeyboardModifiers Shift)
{
    if (RowCount() == 0)
        return;
    const bool ctrl = Shift & Qt::ControlModifier;
    const int firstRow = FixedRows(), lastRow = RowCount() - 1;
    const int firstCol = FixedCols(), lastCol = ColCount() - 1;
    const int page = std::max(1, VisibleRowCount());
    int col = Col(), row = Row();
    switch (Key) {
    case Qt::Key_Up:
        if (ctrl) {
            SetTopRow(TopRow() - 1);
            return;
        }
        --row;
        break;
    case Qt::Key_Down:
        if (ctrl) {
            SetTopRow(TopRow() + 1);
            return;
        }
        ++row;
        break;
    case Qt::Key_PageUp:
        row = ctrl ? TopRow() : row - page;
        break;
    case Qt::Key_PageDown:
        row = ctrl ? TopRow() + page - 1 : row + page;
        break;
    case Qt::Key_Home:
        col = firstCol;
        if (ctrl)
            row = firstRow;
        break;
    case Qt::Key_End:
        col = lastCol;
        if (ctrl)
            row = lastRow;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Only with Ctrl: a page of columns, which is every column here.
        if (!ctrl)
            return;
        col = Key == Qt::Key_Left ? firstCol : lastCol;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!HasOption(Options(), goTabs) || (Shift & Qt::AltModifier))
            return;
        const bool back = Key == Qt::Key_Backtab || (Shift & Qt::ShiftModifier);
        do {
            col += back ? -1 : 1;
            if (col > lastCol) {
                col = firstCol;
                ++row;
            } else if (col < firstCol) {
                col = lastCol;
                --row;
            }
        } while (row >= firstRow && row <= lastRow && !TabStops(col));
        if (row < firstRow || row > lastRow)
            return;
        break;
    }
    case Qt::Key_F2:
        SetEditorMode(true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!HasOption(Options(), goAlwaysShowEditor))
            SetEditorMode(!FEditorMode);
        return;
    default:
        return;
    }
    row = std::clamp(row, firstRow, lastRow);
    col = std::clamp(col, firstCol, lastCol);
    if (col == Col() && row == Row())
        return;
    MoveCurrent(col, row, !(Shift & Qt::ShiftModifier), true);
    UpdateEdit();
    Click();
}

void TCustomPrGrid::keyPressEvent(QKeyEvent* AEvent)
{
    try {
        const QString text = AEvent->text();
        const bool typed = !text.isEmpty() && (text[0] == u'\b' || text[0].unicode() >= 32) &&
                           !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed && HasOption(Options(), goEditing)) {
            ShowEditor();
            if (FInplaceEdit && FInplaceEdit->isVisible()) {
                FInplaceEdit->setFocus();
                FInplaceEdit->selectAll();
                QKeyEvent copy(AEvent->type(), AEvent->key(), AEvent->modifiers(), text);
                QApplication::sendEvent(FInplaceEdit, &copy);
            }
            return;
        }
        int key = AEvent->key();
        KeyDown(key, AEvent->modifiers());
    } catch (const Exception& e) {
        ReportInputError(e);
    }
}

bool TCustomPrGrid::focusNextPrevChild(bool ANext)
{
    // With goTabs the grid moves between its cells on Tab.
    if (HasOption(Options(), goTabs))
        return false;
    return QAbstractScrollArea::focusNextPrevChild(ANext);
}

void TCustomPrGrid::focusOutEvent(QFocusEvent* AEvent)
{
    QAbstractScrollArea::focusOutEvent(AEvent);
    if (FInplaceEdit && (FInplaceEdit->hasFocus() || QApplication::focusWidget() == FInplaceEdit))
        return;
    if (!HasOption(Options(), goAlwaysShowEditor))
        HideEditor();
    else
        UpdateText();
    viewport()->update();
}

void TCustomPrGrid::changeEvent(QEvent* AEvent)
{
    QAbstractScrollArea::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange && FInplaceEdit)
        FInplaceEdit->setFont(font());
}

// ---------------------------------------------------------------------------
// Mouse

void TCustomPrGrid::mousePressEvent(QMouseEvent* AEvent)
{
    try {
        if (FInplaceEdit && FInplaceEdit->isVisible()) {
            if (!FInplaceEdit->EditAccepted()) {
                // As the keys do: a text that fails its mask keeps the cell
                // and its editor, which gets the focus back. An editor that
                // lost the focus (to this click, as a rule) has reported the
                // refusal then.
                const bool reported = !FInplaceEdit->hasFocus();
                FInplaceEdit->setFocus();
                if (!reported)
                    FInplaceEdit->ValidateEdit();
                return;
            }
            HideEditor();
        }
        setFocus();
        if (RowCount() == 0)
            return;
        if (AEvent->button() != Qt::LeftButton) {
            if (HasOption(Options(), goAlwaysShowEditor))
                ShowEditor();
            return;
        }
        const QPoint p = AEvent->position().toPoint();
        if (HasOption(Options(), goColSizing)) {
            const int sizing = SizingColumnAt(p.x());
            if (sizing >= 0) {
                FSizingIndex = sizing;
                FSizingOfs = ColLeft(sizing) + ColWidths(sizing) - p.x();
                return;
            }
        }
        TGridCoord cell = MouseCoord(p.x(), p.y());
        if (cell.X >= 0 && cell.Y >= FixedRows()) {
            // A click on a name lands in the value column of its row.
            cell.X = std::max(cell.X, FixedCols());
            if (HasOption(Options(), goEditing)) {
                try {
                    if (!(cell == FCurrent))
                        MoveCurrent(cell.X, cell.Y, true, true);
                } catch (...) {
                    ShowEditor();
                    throw;
                }
                ShowEditor();
                Click();
                return;
            }
            MoveCurrent(cell.X, cell.Y, true, true);
            Click();
        }
        if (HasOption(Options(), goAlwaysShowEditor))
            ShowEditor();
    } catch (const Exception& e) {
        ReportInputError(e);
    }
}

void TCustomPrGrid::mouseMoveEvent(QMouseEvent* AEvent)
{
    const int x = int(AEvent->position().x());
    if (FSizingIndex < 0)
        viewport()->setCursor(HasOption(Options(), goColSizing) && SizingColumnAt(x) >= 0 ? Qt::SplitHCursor
                                                                                           : Qt::ArrowCursor);
}

void TCustomPrGrid::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (FSizingIndex < 0)
        return;
    const int width = int(AEvent->position().x()) + FSizingOfs - ColLeft(FSizingIndex);
    const int index = FSizingIndex;
    FSizingIndex = -1;
    try {
        if (width > 1)
            SetColWidths(index, width);
    } catch (const Exception& e) {
        ReportInputError(e);
    }
}

void TCustomPrGrid::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    mousePressEvent(AEvent);
}

void TCustomPrGrid::wheelEvent(QWheelEvent* AEvent)
{
    try {
        const int delta = AEvent->angleDelta().y();
        if (delta < 0 && Row() < RowCount() - 1) {
            MoveCurrent(Col(), Row() + 1, true, true);
            UpdateEdit();
        } else if (delta > 0 && Row() > FixedRows()) {
            MoveCurrent(Col(), Row() - 1, true, true);
            UpdateEdit();
        }
    } catch (const Exception& e) {
        ReportInputError(e);
    }
    AEvent->accept();
}

// ---------------------------------------------------------------------------
// Painting

void TCustomPrGrid::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    SizeChanged();
}

void TCustomPrGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), ColorToQColor(Color()));
    if (RowCount() == 0)
        return;
    try {
        SizeValueColumn();
        const bool active = hasFocus() || (FInplaceEdit && FInplaceEdit->hasFocus());
        const bool focusSelected = HasOption(Options(), goDrawFocusSelected);
        const int top = std::min(Row(), Anchor().Y), bottom = std::max(Row(), Anchor().Y);
        const int left = std::min(Col(), Anchor().X), right = std::max(Col(), Anchor().X);
        const QColor silver = ColorToQColor(Color() == clSilver ? clGray : clSilver);
        for (int r = 0; r < RowCount(); ++r) {
            if (r >= FixedRows() && r < TopRow())
                continue;
            for (int c = 0; c < ColCount(); ++c) {
                const QRect rect = CellRect(c, r);
                if (rect.isEmpty())
                    continue;
                const bool fixed = c < FixedCols() || r < FixedRows();
                const bool focused = active && r == Row() && c == Col();
                const bool selected = !fixed && r >= top && r <= bottom && c >= left && c <= right;
                TGridDrawState state = (fixed ? gdFixed : 0u) | (focused ? gdFocused : 0u) | (selected ? gdSelected : 0u);
                if (FDefaultDrawing) {
                    p.setFont(font());
                    if (selected && (!focused || focusSelected)) {
                        p.fillRect(rect, ColorToQColor(clHighlight));
                        p.setPen(ColorToQColor(clHighlightText));
                    } else {
                        p.fillRect(rect, ColorToQColor(fixed ? FixedColor() : Color()));
                        p.setPen(ColorToQColor(clWindowText));
                    }
                }
                DrawCell(p, c, r, rect, state);
                const bool noEdit = r < PropValues().Count() && PropValues()[r].EditMode() == emNoEdit;
                if (focusSelected && FDefaultDrawing && focused &&
                    !(HasOption(Options(), goEditing) && HasOption(Options(), goAlwaysShowEditor)) && !noEdit) {
                    QPen pen(ColorToQColor(clWindowText), 1, Qt::DotLine);
                    p.setPen(pen);
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(rect.adjusted(0, 0, -1, -1));
                }
                // Grid lines right of and under the cell.
                const bool vertOn = HasOption(Options(), fixed ? goFixedVertLine : goVertLine);
                const bool horzOn = HasOption(Options(), fixed ? goFixedHorzLine : goHorzLine);
                const QColor off = ColorToQColor(fixed ? FixedColor() : Color());
                const QColor on = fixed ? ColorToQColor(clBtnFace) : silver;
                p.fillRect(QRect(rect.right() + 1, rect.top(), 1, rect.height() + 1), vertOn ? on : off);
                p.fillRect(QRect(rect.left(), rect.bottom() + 1, rect.width() + 1, 1), horzOn ? on : off);
            }
        }
    } catch (const std::exception& e) {
        LogUnhandledException(e);
    }
}
