/*
 * Keeps a list of property rows, a title and a sparse table of cell texts in step with each other,
 * and turns spin values into text and back. A change to a row runs between BeginUpdate and
 * EndUpdate of its collection; when the update count is back at zero, Changed calls the model's
 * PropValuesChanged. That sets the row count from the list and runs the update event, whose
 * default copies labels, values and title texts into the cells. The path also runs the other way:
 * SetRowCount adds or drops rows at the end of the list until the counts match. The two directions
 * call each other, and the early return for an unchanged row count is what ends the loop.
 */
#include "components/PropGridRows.h"

#include "foundation/UInvariantNumbers.h"
#include "foundation/URounding.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void ListIndexError(int AIndex)
{
    throw EArgumentOutOfRangeException(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

// A locale may give a separator of several characters; the first one is taken, and a point stands
// in for an empty one.
QChar RegionalDecimalSeparator()
{
    const QString sep = QLocale().decimalPoint();
    return sep.isEmpty() ? QChar(u'.') : sep[0];
}

} // namespace

// Reads the text by the default locale, ignoring blanks around it. On failure AValue keeps its old
// content, and infinities and NaN count as failures.
bool TryStrToFloatRegional(QStringView AText, double& AValue)
{
    QLocale locale;
    // Without this option a group separator would be skipped: in an English locale "1,234" would
    // read as 1234 instead of being refused.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(AText.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    AValue = v;
    return true;
}

double StrToFloatRegional(QStringView AText)
{
    double v = 0;
    if (!TryStrToFloatRegional(AText, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(AText));
    return v;
}

QString SpinFloatText(double AValue, int ADecimal)
{
    // At most 15 significant digits survive, the rest of the decimals are 0.
    const double significant = QString::number(AValue, 'g', 15).toDouble();
    // 0.1 + 0.2 is held as 0.30000000000000004 and arrives here as 0.3. The clamp matters because
    // the decimals are stored as a quint8 and could be as high as 255.
    return FormatFixed(significant, std::clamp(ADecimal, 0, 18), RegionalDecimalSeparator());
}

QString SpinIntegerText(double AValue)
{
    // Adding 0 turns a rounded -0 into 0.
    return QString::number(RoundHalfEven(AValue) + 0.0, 'f', 0);
}

// ---------------------------------------------------------------------------
// TSpinProps

void TSpinProps::Assign(const TSpinProps& ASource)
{
    // Only settings are copied; FOwner and FEditor stay those of this object. The type comes last
    // because a switch to svtInteger rounds FIncrement, so the new increment must already be in
    // place.
    SetDecimal(ASource.FDecimal);
    FEditorEnabled = ASource.FEditorEnabled;
    FIncrement = ASource.FIncrement;
    FMaxValue = ASource.FMaxValue;
    FMinValue = ASource.FMinValue;
    SetValueType(ASource.FValueType);
}

void TSpinProps::ResetDefaults()
{
    // The defaults come from a newly built object, and since Assign leaves the owner and editor
    // links alone, the row stays connected.
    Assign(TSpinProps(nullptr));
}

void TSpinProps::SetDecimal(quint8 AValue)
{
    if (AValue == FDecimal)
        return;
    FDecimal = AValue;
    Renormalise();
}

// The stored value is rewritten for the new type first, then the increment is made whole. An
// increment of 0.25 rounds to 0 and becomes 1, since a step of 0 would never move the value.
void TSpinProps::SetValueType(TSpinValueType AValue)
{
    if (AValue == FValueType)
        return;
    FValueType = AValue;
    Renormalise();
    if (FValueType == svtInteger) {
        FIncrement = RoundHalfEven(FIncrement);
        if (FIncrement == 0)
            FIncrement = 1;
    }
}

// Writing the owner's value back to itself looks idle, but SetPropertyValue formats it anew for a
// spin row: "2.75" becomes "3" once the type is svtInteger. A row in another edit mode gets the
// same text back.
void TSpinProps::Renormalise()
{
    if (FOwner)
        FOwner->SetPropertyValue(FOwner->PropertyValue());
    // The cast gives null both when there is no editor and when the editor does not implement
    // TSpinValueEditor; either way there is nothing to reformat.
    if (auto* editor = dynamic_cast<TSpinValueEditor*>(FEditor.data()))
        editor->ReformatSpinValue();
}

// ---------------------------------------------------------------------------
// TCellValueProp

TCellValueProp::TCellValueProp(TCellValueProps* ACollection) : FCollection(ACollection) {}

// Searches by address, so the cost grows with the number of rows. A row without a collection gives
// -1.
int TCellValueProp::Index() const
{
    if (!FCollection)
        return -1;
    for (int i = 0; i < FCollection->Count(); ++i)
        if (&FCollection->Items(i) == this)
            return i;
    return -1;
}

// Runs a change as one update of the collection. Brackets may nest, and the grid hears of the
// change once, when the outermost one closes. A row without a collection is simply changed.
template <class F> void TCellValueProp::Bracketed(F AChange)
{
    if (!FCollection) {
        AChange();
        return;
    }
    FCollection->BeginUpdate();
    try {
        AChange();
    } catch (...) {
        // The count must come down on an exception too, or it would stay above zero and the grid
        // would get no further notifications.
        FCollection->EndUpdate();
        throw;
    }
    FCollection->EndUpdate();
}

void TCellValueProp::Assign(const TCellValueProp& ASource)
{
    if (&ASource == this)
        return;
    // The outer bracket joins the notifications of the setters below into one.
    Bracketed([&] {
        FDropDownRows = ASource.FDropDownRows;
        FTag = ASource.FTag;
        // The edit mode and the spin settings must be set before SetPropertyValue, which reads
        // both to decide whether and how to format the value.
        FEditMode = ASource.FEditMode;
        FEditMask = ASource.FEditMask;
        FPickList = ASource.FPickList;
        FText = ASource.FText;
        FSpinProps.Assign(ASource.FSpinProps);
        SetPropertyLabel(ASource.FPropertyLabel);
        SetPropertyValue(ASource.FPropertyValue);
        SetDataName(ASource.FDataName);
        SetReadOnly(ASource.FReadOnly);
        SetChecked(ASource.FChecked);
        SetEnabled(ASource.FEnabled);
    });
}

// The list is created on first access, so even a call that just reads leaves the row with an empty
// list of its own.
QStringList& TCellValueProp::PickList()
{
    if (!FPickList)
        FPickList.emplace();
    return *FPickList;
}

void TCellValueProp::SetPropertyLabel(const QString& AValue)
{
    Bracketed([&] { FPropertyLabel = AValue; });
}

// In a spin row the text is parsed and stored in normal form: "3.14159" with 2 decimals is kept as
// 3.14, written with the regional separator. Text that is no number raises EConvertError before
// the assignment, so the old value stays. An empty text is stored as it is, meaning no value.
void TCellValueProp::SetPropertyValue(const QString& AValue)
{
    Bracketed([&] {
        if (FEditMode != emSpinEdit || AValue.isEmpty()) {
            FPropertyValue = AValue;
            return;
        }
        const double value = StrToFloatRegional(AValue);
        FPropertyValue = FSpinProps.ValueType() == svtInteger ? SpinIntegerText(value)
                                                              : SpinFloatText(value, FSpinProps.Decimal());
    });
}

void TCellValueProp::SetDataName(const QString& AValue)
{
    Bracketed([&] { FDataName = AValue; });
}

void TCellValueProp::SetChecked(bool AValue)
{
    Bracketed([&] { FChecked = AValue; });
}

void TCellValueProp::SetEnabled(bool AValue)
{
    Bracketed([&] { FEnabled = AValue; });
}

void TCellValueProp::SetReadOnly(bool AValue)
{
    FReadOnly = AValue;
    if (FCollection)
        FCollection->Changed();
}

void TCellValueProp::SetSpinProps(const TSpinProps* AValue)
{
    // The editor and the normalisation always read the settings: a null
    // write gives the settings of a new row rather than none.
    if (AValue)
        FSpinProps.Assign(*AValue);
    else
        FSpinProps.ResetDefaults();
}

// ---------------------------------------------------------------------------
// TCellValueProps

TCellValueProps::TCellValueProps(TPrGridModel* AGrid) : FGrid(AGrid)
{
    // The grid is still being made: fill without notifying it.
    const int rows = AGrid ? AGrid->RowCount() : 0;
    for (int i = 0; i < rows; ++i)
        FItems.push_back(std::make_unique<TCellValueProp>(this));
}

TCellValueProp& TCellValueProps::Items(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        ListIndexError(AIndex);
    return *FItems[size_t(AIndex)];
}

// The returned reference stays good while further rows are added, because the vector holds
// pointers and moves those, not the rows. It ends when the row is removed.
TCellValueProp& TCellValueProps::Add()
{
    FItems.push_back(std::make_unique<TCellValueProp>(this));
    TCellValueProp& row = *FItems.back();
    Changed();
    return row;
}

void TCellValueProps::Delete(int AIndex)
{
    // Called for its range check alone: a bad index raises here, before erase could run on an
    // invalid iterator.
    Items(AIndex);
    FItems.erase(FItems.begin() + AIndex);
    Changed();
}

TCellValueProp& TCellValueProps::AddInfo(quint32 ddRows, int iTag, TPropEditMode iEditMode,
                                         const QStringList* iPickList)
{
    // Holds back the notification of Add until the fields are set, so the grid does not load a
    // half-filled row. A null iPickList leaves the row without a list.
    BeginUpdate();
    TCellValueProp& row = Add();
    row.SetDropDownRows(ddRows);
    row.SetTag(iTag);
    row.SetEditMode(iEditMode);
    if (iPickList)
        row.SetPickList(*iPickList);
    EndUpdate();
    return row;
}

// Replaces the rows with blank ones, as many as the grid has. References to the old rows are dead
// afterwards.
void TCellValueProps::AddCellInfo()
{
    BeginUpdate();
    FItems.clear();
    const int rows = FGrid ? FGrid->RowCount() : 0;
    for (int i = 0; i < rows; ++i)
        FItems.push_back(std::make_unique<TCellValueProp>(this));
    EndUpdate();
}

// Called by SyncPropValues once the grid has its new row count. EndUpdate then reports a list of
// that same length, so SetRowCount returns at once.
void TCellValueProps::AddLastNeedItems(int iAdded)
{
    BeginUpdate();
    for (int i = 0; i < iAdded; ++i)
        FItems.push_back(std::make_unique<TCellValueProp>(this));
    EndUpdate();
}

// Rows go from the end, so the remaining ones keep their index. Asking for more than there are
// empties the list.
void TCellValueProps::DeleteLastSpareItems(int iDeleted)
{
    BeginUpdate();
    for (int i = 0; i < iDeleted && !FItems.empty(); ++i)
        FItems.pop_back();
    EndUpdate();
}

void TCellValueProps::Clear()
{
    if (FItems.empty())
        return;
    // Done while the rows still exist, since the editor may be working on one of them.
    if (FGrid)
        FGrid->HideEditorCommitted();
    // With a title, row 0 belongs to it and is kept. From five rows one is left; EndUpdate leads
    // to SetRowCount(1), which raises the count to 2, and SyncPropValues then adds one blank row.
    const size_t keep = FGrid && FGrid->HasTitle() ? 1 : 0;
    BeginUpdate();
    while (FItems.size() > keep)
        FItems.pop_back();
    EndUpdate();
    if (FGrid)
        FGrid->ForgetCurrentCell();
}

void TCellValueProps::Assign(const TCellValueProps& ASource)
{
    // Assigning a list to itself would clear the source before it is copied.
    if (&ASource == this)
        return;
    BeginUpdate();
    try {
        FItems.clear();
        for (const auto& source : ASource.FItems) {
            // Each row is built for this collection and then filled, so the copies report to this
            // grid and not to that of the source. If a copy raises, the rows made so far stay and
            // the update is still closed.
            FItems.push_back(std::make_unique<TCellValueProp>(this));
            FItems.back()->Assign(*source);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCellValueProps::EndUpdate()
{
    // The check keeps a surplus EndUpdate from driving the count below zero, which would silence
    // Changed.
    if (FUpdateCount > 0)
        --FUpdateCount;
    Changed();
}

void TCellValueProps::Changed()
{
    if (FUpdateCount == 0 && FGrid)
        FGrid->PropValuesChanged();
}

// ---------------------------------------------------------------------------
// TPropGridTitle

TPropGridTitle::TPropGridTitle(TPrGridModel* AGrid) : FGrid(AGrid), FFont(AGrid->GridFont()) {}

void TPropGridTitle::Assign(const TPropGridTitle& ASource)
{
    if (&ASource == this)
        return;
    SetAlignment(ASource.FAlignment);
    // Color() gives the colour in effect, so a source that follows its grid's fixed colour passes
    // that on as a colour of its own.
    SetColor(ASource.Color());
    SetTitleNameText(ASource.FTitleNameText);
    SetTitleValueText(ASource.FTitleValueText);
}

TColor TPropGridTitle::DefaultColor() const
{
    return FGrid->FixedColor();
}

QFont TPropGridTitle::DefaultFont() const
{
    return FGrid->GridFont();
}

// One bit per property in FAssignedValues tells whether it was set. While the bit is clear the
// grid's colour is read anew at each call, so later changes of it show through.
TColor TPropGridTitle::Color() const
{
    return (FAssignedValues & (1u << pvTitleColor)) ? FColor : DefaultColor();
}

void TPropGridTitle::SetColor(TColor AValue)
{
    // Comparing the colour alone is not enough: a first write equal to the stored FColor must
    // still set the bit.
    if ((FAssignedValues & (1u << pvTitleColor)) && FColor == AValue)
        return;
    FColor = AValue;
    FAssignedValues |= 1u << pvTitleColor;
    FGrid->InvalidateGrid();
}

// Returns a reference, so a font that follows the grid is first copied into FFont. The reference
// shows the grid's font as of the latest call.
const QFont& TPropGridTitle::Font()
{
    if (!(FAssignedValues & (1u << pvTitleFont))) {
        const QFont grid = DefaultFont();
        if (!(FFont == grid))
            FFont = grid;
    }
    return FFont;
}

void TPropGridTitle::SetFont(const QFont& AValue)
{
    FFont = AValue;
    FAssignedValues |= 1u << pvTitleFont;
    FGrid->InvalidateGrid();
}

void TPropGridTitle::SetAlignment(TAlignment AValue)
{
    if (AValue == FAlignment)
        return;
    FAlignment = AValue;
    FGrid->InvalidateGrid();
}

void TPropGridTitle::SetTitleNameText(const QString& AValue)
{
    if (AValue == FTitleNameText)
        return;
    FTitleNameText = AValue;
    // Without a title, cell (0, 0) belongs to an ordinary row; the text is then just kept until
    // RefreshTitleCells writes it.
    if (FGrid->HasTitle())
        FGrid->SetCells(0, 0, AValue);
    FGrid->InvalidateGrid();
}

void TPropGridTitle::SetTitleValueText(const QString& AValue)
{
    if (AValue == FTitleValueText)
        return;
    FTitleValueText = AValue;
    if (FGrid->HasTitle())
        FGrid->SetCells(FGrid->ValueCol(), 0, AValue);
    FGrid->InvalidateGrid();
}

// ---------------------------------------------------------------------------
// TPrGridModel

TPrGridModel::TPrGridModel()
    : FPropValues(std::make_unique<TCellValueProps>(this)), FPropGridTitle(std::make_unique<TPropGridTitle>(this))
{
    // The default update event. SetOptions and PropValuesChanged run it, and both accept an empty
    // one.
    FCustUpdateEvent = [](TPrGridModel& AGrid) { AGrid.RefreshCells(); };
}

TPrGridModel::~TPrGridModel() = default;

void TPrGridModel::SetRowCount(int AValue)
{
    // A title takes row 0 and needs at least one more row, as the fixed rows must stay fewer than
    // the rows.
    if (HasTitle() && AValue < 2)
        AValue = 2;
    AValue = std::max(AValue, 0);
    if (AValue == FRowCount)
        return;
    if (AValue < FFixedRows)
        FFixedRows = std::max(AValue - 1, 0);
    FRowCount = AValue;
    // As a string grid, cells outside the grid are freed.
    std::erase_if(FData, [&](const auto& ACell) { return ACell.first.first >= FRowCount; });
    // An emptied grid ends with a current row of -1, which Cells answers with an empty text.
    if (FCurrent.Y >= FRowCount)
        FCurrent.Y = FAnchor.Y = FRowCount - 1;
    SizeChanged();
    // Must follow the assignment of FRowCount: the list reports back through PropValuesChanged,
    // and the nested SetRowCount stops because the counts are already equal.
    SyncPropValues();
    PropValuesChanged();
}

// Keeps at least one column, and at least one that is not fixed: going to 2 columns with 2 fixed
// leaves 1 fixed. Added columns get width -1, meaning the default, and are tab stops.
void TPrGridModel::SetColCount(int AValue)
{
    AValue = std::max(AValue, 1);
    if (AValue == FColCount)
        return;
    if (FFixedCols >= AValue)
        FFixedCols = AValue - 1;
    FColCount = AValue;
    std::erase_if(FData, [&](const auto& ACell) { return ACell.first.second >= FColCount; });
    if (!FColWidths.empty())
        FColWidths.resize(size_t(AValue), -1);
    if (!FTabStops.empty())
        FTabStops.resize(size_t(AValue), 1);
    if (FCurrent.X >= FColCount)
        FCurrent.X = FAnchor.X = FColCount - 1;
    SizeChanged();
}

void TPrGridModel::SetFixedRows(int AValue)
{
    AValue = std::max(AValue, 0);
    if (AValue == FFixedRows)
        return;
    if (AValue >= FRowCount)
        throw EInvalidGridOperation(QStringLiteral("Fixed row count must be less than row count"));
    FFixedRows = AValue;
    Initialize();
    InvalidateGrid();
}

void TPrGridModel::SetFixedCols(int AValue)
{
    AValue = std::max(AValue, 0);
    if (AValue == FFixedCols)
        return;
    if (AValue >= FColCount)
        throw EInvalidGridOperation(QStringLiteral("Fixed column count must be less than column count"));
    FFixedCols = AValue;
    Initialize();
    InvalidateGrid();
}

// The scroll position, the current cell and the anchor all go to the first cell that is not fixed,
// so changing the fixed rows or columns loses the selection.
void TPrGridModel::Initialize()
{
    FTopLeft = TGridCoord{FFixedCols, FFixedRows};
    FCurrent = FAnchor = FTopLeft;
}

void TPrGridModel::SetOptions(TGridOptions AValue)
{
    if (AValue == FOptions)
        return;
    FOptions = AValue;
    if (HasTitle()) {
        // The rows must be raised first: SetFixedRows(1) raises an exception unless there are at
        // least two.
        if (FRowCount < 2)
            SetRowCount(2);
        SetFixedRows(1);
    } else {
        SetFixedRows(0);
    }
    OptionsChanged();
    if (FCustUpdateEvent)
        FCustUpdateEvent(*this);
    InvalidateGrid();
}

void TPrGridModel::SetShowCheckColumn(bool AValue)
{
    if (AValue == FShowCheckColumn)
        return;
    FShowCheckColumn = AValue;
    if (AValue) {
        // Columns before fixed columns: 2 fixed ones are refused until there are 3 columns.
        SetColCount(3);
        SetFixedCols(2);
    } else {
        // The value column moves from 2 to 1. Its width has to be read before column 2 is dropped,
        // and is then given to column 1.
        const int kept = ColWidths(2);
        SetFixedCols(1);
        SetColCount(2);
        SetColWidths(1, kept);
    }
    SizeChanged();
    // The values now belong in another column, so the cells are written again.
    RefreshCells();
    InvalidateGrid();
}

void TPrGridModel::SetDefaultRowHeight(int AValue)
{
    if (AValue == FDefaultRowHeight)
        return;
    FDefaultRowHeight = AValue;
    SizeChanged();
}

void TPrGridModel::SetDefaultNameColWidth(int AValue)
{
    if (AValue == FDefaultNameColWidth)
        return;
    // As the default width of every column, it replaces the own widths.
    FDefaultNameColWidth = AValue;
    FColWidths.clear();
    SizeChanged();
}

// A negative entry, a column outside the table or an empty table gives the default width.
int TPrGridModel::ColWidths(int ACol) const
{
    if (ACol < 0 || size_t(ACol) >= FColWidths.size() || FColWidths[size_t(ACol)] < 0)
        return FDefaultNameColWidth;
    return FColWidths[size_t(ACol)];
}

void TPrGridModel::SetColWidths(int ACol, int AValue)
{
    if (ACol < 0 || ACol >= FColCount)
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    if (FColWidths.empty())
        FColWidths.assign(size_t(FColCount), -1);
    // A width equal to the default is still stored when the column has none of its own yet.
    if (ColWidths(ACol) == AValue && FColWidths[size_t(ACol)] >= 0)
        return;
    FColWidths[size_t(ACol)] = AValue;
    SizeChanged();
}

int TPrGridModel::RowHeights(int /*ARow*/) const
{
    return FDefaultRowHeight;
}

// Columns without an entry count as tab stops, so the table stays empty until SetTabStops is first
// used.
bool TPrGridModel::TabStops(int ACol) const
{
    return ACol < 0 || size_t(ACol) >= FTabStops.size() || FTabStops[size_t(ACol)];
}

void TPrGridModel::SetTabStops(int ACol, bool AValue)
{
    if (ACol < 0 || ACol >= FColCount)
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    if (FTabStops.empty())
        FTabStops.assign(size_t(FColCount), 1);
    FTabStops[size_t(ACol)] = AValue ? 1 : 0;
}

void TPrGridModel::SetFixedColor(TColor AValue)
{
    FFixedColor = AValue;
    InvalidateGrid();
}

void TPrGridModel::SetColor(TColor AValue)
{
    FColor = AValue;
    InvalidateGrid();
}

void TPrGridModel::SetNameColFont(const QFont& AValue)
{
    FNameColFont = AValue;
    InvalidateGrid();
}

void TPrGridModel::SetNameColOffset(int AValue)
{
    FNameColOffset = AValue;
    InvalidateGrid();
}

void TPrGridModel::SetPropValues(const TCellValueProps& AValue)
{
    FPropValues->Assign(AValue);
    // Refreshes the grid even where Assign does not notify: on assigning the list to itself or
    // while an update is open.
    PropValuesChanged();
}

QString TPrGridModel::Cells(int ACol, int ARow) const
{
    if (ARow < 0)
        return QString();
    const auto it = FData.find({ARow, ACol});
    return it == FData.end() ? QString() : it->second.Text;
}

QObject* TPrGridModel::Objects(int ACol, int ARow) const
{
    const auto it = FData.find({ARow, ACol});
    return it == FData.end() ? nullptr : it->second.Object.data();
}

// Cells with neither text nor object are not stored, and lookups treat a missing entry as empty.
// Keys are row first, then column.
void TPrGridModel::StoreCell(int ACol, int ARow, TCell ACell)
{
    if (ACell.Text.isEmpty() && !ACell.Object)
        FData.erase({ARow, ACol});
    else
        FData[{ARow, ACol}] = std::move(ACell);
    InvalidateCell(ACol, ARow);
    // Tells of a change to the current cell unless FEditUpdate is above zero, which holds this
    // notice back.
    if (ACol == FCurrent.X && ARow == FCurrent.Y && FEditUpdate == 0)
        CurrentCellTextChanged();
}

// Replaces the text and carries over the object of the cell; SetObjects does the reverse. Negative
// indexes are ignored.
void TPrGridModel::SetCells(int ACol, int ARow, const QString& AValue)
{
    if (ARow < 0 || ACol < 0)
        return;
    const auto it = FData.find({ARow, ACol});
    StoreCell(ACol, ARow, TCell{AValue, it == FData.end() ? nullptr : it->second.Object});
}

void TPrGridModel::SetObjects(int ACol, int ARow, QObject* AValue)
{
    if (ARow < 0 || ACol < 0)
        return;
    StoreCell(ACol, ARow, TCell{Cells(ACol, ARow), AValue});
}

void TPrGridModel::SyncPropValues()
{
    TCellValueProps& rows = *FPropValues;
    if (rows.Count() == FRowCount)
        return;
    if (rows.Count() > FRowCount)
        rows.DeleteLastSpareItems(rows.Count() - FRowCount);
    else
        rows.AddLastNeedItems(FRowCount - rows.Count());
}

// The list decides the number of rows here. The count is settled first, so the update event finds
// the grid at its new size.
void TPrGridModel::PropValuesChanged()
{
    SetRowCount(FPropValues->Count());
    if (FCustUpdateEvent)
        FCustUpdateEvent(*this);
    InvalidateGrid();
}

void TPrGridModel::RefreshCells()
{
    // The smaller count is the limit because Items raises on an index past the end of the list.
    const int rows = std::min(FRowCount, FPropValues->Count());
    for (int i = 0; i < rows; ++i)
        SetCells(0, i, FPropValues->Items(i).PropertyLabel());
    RefreshValueCells();
    // Must come last: the loops above also write row 0, and the title texts have to replace what
    // they put there.
    RefreshTitleCells();
}

void TPrGridModel::RefreshValueCells()
{
    const int rows = std::min(FRowCount, FPropValues->Count());
    for (int i = 0; i < rows; ++i) {
        if (FShowCheckColumn) {
            SetCells(2, i, FPropValues->Items(i).PropertyValue());
            // Column 1 held the value while there was no check column; clearing it removes that
            // leftover text.
            SetCells(1, i, QString());
        } else {
            SetCells(1, i, FPropValues->Items(i).PropertyValue());
        }
    }
}

void TPrGridModel::RefreshTitleCells()
{
    if (!HasTitle())
        return;
    SetCells(0, 0, FPropGridTitle->TitleNameText());
    if (FShowCheckColumn)
        SetCells(1, 0, QString());
    SetCells(ValueCol(), 0, FPropGridTitle->TitleValueText());
}
