#include "components/PropertyGrid.h"

#include "components/PropGridInplaceEdit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

constexpr int CheckColumnWidth = 17;

} // namespace

TPropertyGrid::TPropertyGrid(QWidget* AParent) : TCustomPrGrid(AParent)
{
    resize(ColCount() * DefaultNameColWidth(), RowCount() * DefaultRowHeight());
}

void TPropertyGrid::showEvent(QShowEvent* AEvent)
{
    TCustomPrGrid::showEvent(AEvent);
    if (HasOption(Options(), goAlwaysShowEditor) && !EditorMode())
        ShowEditor();
}

TCellValueProp& TPropertyGrid::AddPropertyRow(const QString& pName, const QString& pValue, TPropEditMode pEditMode)
{
    TCellValueProp& row = PropValues().Add();
    // Also inside an update bracket of the rows the grid has the row at once.
    SetRowCount(PropValues().Count());
    ChangePropertyRow(row.Index(), pName, pValue, pEditMode);
    if (Col() == -1 && Row() == -1)
        FocusCell(ValueCol(), 0, true);
    if (HasOption(Options(), goAlwaysShowEditor))
        ShowEditor();
    return row;
}

void TPropertyGrid::ChangePropertyRow(int Index, const QString& pName, const QString& pValue, TPropEditMode pEditMode)
{
    TCellValueProp& row = PropValues()[Index];
    row.SetPropertyLabel(pName);
    row.SetEditMode(pEditMode);
    row.SetPropertyValue(pValue);
    if (InplaceEditor() && Row() == Index && InplaceEditor()->isVisible())
        InplaceEditor()->UpdateContents();
}

void TPropertyGrid::DeletePropertyRow(int Index)
{
    if (Index == 0 || RowCount() <= 1)
        return;
    HideEditor();
    const bool wasLast = Index == PropValues().Count() - 1;
    PropValues().Delete(Index);
    RefreshCells();
    if (!wasLast)
        ShowEditor();
}

void TPropertyGrid::SetValueColAutoSize(bool AValue)
{
    FValueColAutoSize = AValue;
    viewport()->update();
}

void TPropertyGrid::SetNameAlignment(TAlignment AValue)
{
    FAlignment = AValue;
    viewport()->repaint();
}

QString TPropertyGrid::GetEditText(int ACol, int ARow)
{
    QString value = Cells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(*this, ACol, ARow, value);
    return value;
}

QString TPropertyGrid::GetEditMask(int ACol, int ARow)
{
    QString value = TCustomPrGrid::GetEditMask(ACol, ARow);
    if (OnGetEditMask)
        OnGetEditMask(*this, ACol, ARow, value);
    return value;
}

void TPropertyGrid::SetEditText(int ACol, int ARow, const QString& AValue)
{
    ++FEditUpdate;
    try {
        if (Cells(ACol, ARow) != AValue)
            SetCells(ACol, ARow, AValue);
        if (ACol == ValueCol() && ARow >= 0 && ARow < PropValues().Count()) {
            try {
                PropValues()[ARow].SetPropertyValue(AValue);
            } catch (const EConvertError&) {
                // A number being typed ("-", a lone separator): the row keeps
                // its last value until the text is a number again.
            }
        }
    } catch (...) {
        --FEditUpdate;
        throw;
    }
    --FEditUpdate;
    if (OnSetEditText)
        OnSetEditText(*this, ACol, ARow, AValue);
}

void TPropertyGrid::SizeValueColumn()
{
    const int client = viewport()->width();
    if (ShowCheckColumn())
        SetColWidths(1, CheckColumnWidth);
    if (!FValueColAutoSize)
        return;
    if (ShowCheckColumn())
        SetColWidths(2, std::max(0, client - ColWidths(0) - 20));
    else
        SetColWidths(1, std::max(0, client - ColWidths(0) - 2));
}

QString TPropertyGrid::ShortenedText(const QString& AText, const QFontMetrics& AMetrics, int AWidth)
{
    if (AMetrics.horizontalAdvance(AText) <= AWidth)
        return AText;
    const QString ellipsis = QStringLiteral("... ");
    QString head = AText;
    while (!head.isEmpty() && AMetrics.horizontalAdvance(head + ellipsis) > AWidth)
        head.chop(1);
    return head + ellipsis;
}

void TPropertyGrid::DrawCell(QPainter& APainter, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    FCanvas = &APainter;
    bool defaultDrawing = DefaultDrawing();
    if (OnBeforeDrawCell)
        OnBeforeDrawCell(*this, ACol, ARow, ARect, AState, defaultDrawing);
    const bool titleRow = ARow == 0 && HasTitle();
    if (defaultDrawing) {
        QString text = Cells(ACol, ARow);
        if (ACol == 0)
            APainter.setFont(NameColFont());
        TAlignment align = ACol == 0 ? FAlignment : taLeftJustify;
        if (titleRow) {
            APainter.fillRect(ARect, ColorToQColor(PropGridTitle().Color()));
            APainter.setFont(PropGridTitle().Font());
            align = PropGridTitle().Alignment();
        }
        const QFontMetrics metrics(APainter.font());
        if (ACol == ValueCol())
            text = ShortenedText(text, metrics, ARect.width());
        const int textWidth = metrics.horizontalAdvance(text);
        int x = ARect.left() + 2;
        if (align == taRightJustify)
            x = ARect.right() + 1 - textWidth - 3;
        else if (align == taCenter)
            x = ARect.left() + ARect.width() / 2 - textWidth / 2;
        if (ACol == 0 && align == taLeftJustify)
            x += NameColOffset();
        else if (ACol == 0 && align == taRightJustify)
            x -= NameColOffset();
        const int y = ARect.top() + ARect.height() / 2 - metrics.height() / 2 - 1;
        APainter.save();
        APainter.setClipRect(ARect);
        APainter.drawText(QPoint(x, y + metrics.ascent()), text);
        APainter.restore();

        if (ACol == 1 && ShowCheckColumn() && !titleRow && ARow < PropValues().Count()) {
            const TCellValueProp& row = PropValues()[ARow];
            QStyleOptionButton check;
            check.initFrom(this);
            check.rect = QRect(ARect.left() + 1, ARect.top() + ARect.height() / 2 - 6, ARect.width() - 2, 13);
            check.state = (row.Checked() && row.Enabled() ? QStyle::State_On : QStyle::State_Off) |
                          (row.Enabled() ? QStyle::State_Enabled : QStyle::State_None);
            if (EditFrameStyle() == efFlat)
                check.features |= QStyleOptionButton::Flat;
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, &APainter, this);
        }
    }
    if (OnDrawCell)
        OnDrawCell(*this, ACol, ARow, ARect, AState);
    FCanvas = nullptr;
}

bool TPropertyGrid::SelectCell(int ACol, int ARow)
{
    bool canSelect = true;
    if (ARow >= 0 && ARow < PropValues().Count() && PropValues()[ARow].EditMode() == emNoEdit &&
        !HasOption(Options(), goRangeSelect)) {
        canSelect = false;
        // Runs of such rows are skipped in the direction of the move.
        if (ARow > FixedRows() && ARow < RowCount() - 1)
            MoveCurrent(ACol, ARow < Row() ? ARow - 1 : ARow + 1, true, true);
    }
    if (OnSelectCell)
        OnSelectCell(*this, ACol, ARow, canSelect);
    return canSelect;
}

void TPropertyGrid::mousePressEvent(QMouseEvent* AEvent)
{
    const QPoint p = AEvent->position().toPoint();
    const TGridCoord cell = MouseCoord(p.x(), p.y());
    TCustomPrGrid::mousePressEvent(AEvent);
    if (AEvent->button() != Qt::LeftButton || !ShowCheckColumn() || cell.X != 1 || cell.Y < FixedRows() ||
        cell.Y >= PropValues().Count() || SizingColumnAt(p.x()) >= 0)
        return;
    TCellValueProp& row = PropValues()[cell.Y];
    if (!row.Enabled())
        return;
    row.SetChecked(!row.Checked());
    if (OnCheckBoxClick)
        OnCheckBoxClick(*this, cell.Y);
}
