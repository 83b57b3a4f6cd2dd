#pragma once
// The data model of the property grid: its rows (TCellValueProp in the
// collection TCellValueProps), the spin settings of numeric rows, the title
// row's settings, and the headless state of the grid that the rows follow
// (TPrGridModel: row and column counts, options, current cell, cell texts).
//
// The grid's cell texts are a copy of the rows: cell (0, i) shows the label
// of row i, the value cell (column 1, or 2 with the check column) its value.
// The collection always holds RowCount rows: a change of the row count adds
// or frees rows at the end, and a change of the rows sets the row count.
//
// TCustomPrGrid (PropGridCore) is the widget on top of TPrGridModel; the
// model calls it back only through the virtual hooks at the end of the class.
#include "components/VListBox.h"
#include "foundation/UExceptions.h"

#include <QFont>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TCellValueProp;
class TCellValueProps;
class TPrGridModel;

HALVEX_DECLARE_EXCEPTION(EInvalidGridOperation, Exception);

enum TPropEditMode { emSimple, emPickList, emEllipsis, emNoEdit, emSpinEdit };
enum TSpinValueType { svtInteger, svtFloat };
enum TPropTitleValue { pvTitleFont, pvTitleAlignment, pvTitleColor, pvTitleNameText, pvTitleValueText };
using TTitleAssignedValues = unsigned; // bit = ordinal of TPropTitleValue

// Numbers typed by people: the user's regional format, no group separators.
// False for anything else (an empty text, a lone "-").
bool TryStrToFloatRegional(QStringView AText, double& AValue);
// As TryStrToFloatRegional, raising EConvertError with the usual message.
double StrToFloatRegional(QStringView AText);
// A spin value's text: fixed notation with ADecimal digits, at most 15
// significant ones, in the user's regional format.
QString SpinFloatText(double AValue, int ADecimal);
// A whole spin value's text: rounded, halves to the even neighbour.
QString SpinIntegerText(double AValue);

// What an in-place editor offers the spin settings it loaded: reformatting
// its text after the decimals or the value type changed.
class TSpinValueEditor
{
public:
    virtual ~TSpinValueEditor() = default;
    virtual void ReformatSpinValue() = 0;
};

// The settings of a numeric (emSpinEdit) row.
class TSpinProps
{
public:
    explicit TSpinProps(TCellValueProp* AOwner) : FOwner(AOwner) {}

    // Copies every setting, the decimals and the type through their setters.
    void Assign(const TSpinProps& ASource);
    // Back to the settings of a new row.
    void ResetDefaults();

    quint8 Decimal() const { return FDecimal; }
    void SetDecimal(quint8 AValue);
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool AValue) { FEditorEnabled = AValue; }
    double Increment() const { return FIncrement; }
    void SetIncrement(double AValue) { FIncrement = AValue; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double AValue) { FMaxValue = AValue; }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double AValue) { FMinValue = AValue; }
    TSpinValueType ValueType() const { return FValueType; }
    void SetValueType(TSpinValueType AValue);

    // The in-place editor (a TSpinValueEditor) that last loaded this row; not
    // owned, and forgotten by itself when the editor goes away.
    QObject* Editor() const { return FEditor.data(); }
    void SetEditor(QObject* AEditor) { FEditor = AEditor; }

private:
    void Renormalise();

    TCellValueProp* FOwner;
    QPointer<QObject> FEditor;
    quint8 FDecimal = 2;
    bool FEditorEnabled = true;
    double FMaxValue = 0;
    double FIncrement = 1;
    double FMinValue = 0;
    TSpinValueType FValueType = svtInteger;
};

// One row: caption, value, edit mode and the settings of its editor.
class TCellValueProp
{
public:
    explicit TCellValueProp(TCellValueProps* ACollection);
    TCellValueProp(const TCellValueProp&) = delete;
    TCellValueProp& operator=(const TCellValueProp&) = delete;

    TCellValueProps* Collection() const { return FCollection; }
    int Index() const;

    // Copies every setting of another row, field by field, through the
    // setters (the value last, so it is normalised for the copied mode).
    void Assign(const TCellValueProp& ASource);

    quint32 DropDownRows() const { return FDropDownRows; }
    void SetDropDownRows(quint32 AValue) { FDropDownRows = AValue; }
    TPropEditMode EditMode() const { return FEditMode; }
    void SetEditMode(TPropEditMode AValue) { FEditMode = AValue; }
    // The drop-down items, made empty on first read.
    QStringList& PickList();
    bool HasPickList() const { return FPickList.has_value(); }
    void SetPickList(const QStringList& AItems) { FPickList = AItems; }
    void FreePickList() { FPickList.reset(); }
    int Tag() const { return FTag; }
    void SetTag(int AValue) { FTag = AValue; }
    const QString& PropertyLabel() const { return FPropertyLabel; }
    void SetPropertyLabel(const QString& AValue);
    const QString& PropertyValue() const { return FPropertyValue; }
    // Stores the value normalised for a spin row; a spin row refuses a text
    // that is not a number with EConvertError and keeps its value.
    void SetPropertyValue(const QString& AValue);
    const QString& DataName() const { return FDataName; }
    void SetDataName(const QString& AValue);
    bool Checked() const { return FChecked; }
    void SetChecked(bool AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& AValue) { FEditMask = AValue; }
    const QString& Text() const { return FText; }
    void SetText(const QString& AValue) { FText = AValue; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    TSpinProps& SpinProps() { return FSpinProps; }
    const TSpinProps& SpinProps() const { return FSpinProps; }
    // Copies the given settings; null resets them to a new row's.
    void SetSpinProps(const TSpinProps* AValue);

private:
    // Runs AChange inside the collection's update bracket.
    template <class F> void Bracketed(F AChange);

    TCellValueProps* FCollection;
    quint32 FDropDownRows = 7;
    TPropEditMode FEditMode = emSimple;
    std::optional<QStringList> FPickList;
    int FTag = 0;
    QString FPropertyLabel;
    QString FPropertyValue;
    QString FDataName;
    bool FChecked = false;
    bool FReadOnly = false;
    QString FEditMask;
    QString FText;
    bool FEnabled = true;
    TSpinProps FSpinProps{this};
};

// The rows of one grid, in grid-row order.
class TCellValueProps
{
public:
    // Starts with as many empty rows as the grid has.
    explicit TCellValueProps(TPrGridModel* AGrid);

    TPrGridModel* Grid() const { return FGrid; }
    int Count() const { return int(FItems.size()); }
    TCellValueProp& Items(int AIndex) const;
    TCellValueProp& operator[](int AIndex) const { return Items(AIndex); }
    TCellValueProp& GetCellValueProp(int AIndex) const { return Items(AIndex); }
    void SetCellValueProp(int AIndex, const TCellValueProp& AValue) { Items(AIndex).Assign(AValue); }

    TCellValueProp& Add();
    TCellValueProp& Last() const { return Items(Count() - 1); }
    void Delete(int AIndex);
    TCellValueProp& AddInfo(quint32 ddRows, int iTag, TPropEditMode iEditMode, const QStringList* iPickList);
    void AddCellInfo();
    void AddLastNeedItems(int iAdded);
    void DeleteLastSpareItems(int iDeleted);
    // Hides the editor (committing it), frees the rows but the title row and
    // leaves the grid without a current cell.
    void Clear();
    // Replaces the rows by copies of ASource's.
    void Assign(const TCellValueProps& ASource);

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // The change notification: tells the grid unless an update is open.
    void Changed();

private:
    TPrGridModel* FGrid;
    std::vector<std::unique_ptr<TCellValueProp>> FItems;
    int FUpdateCount = 0;
};

// The title row's texts, colour, alignment and font.
class TPropGridTitle
{
public:
    explicit TPropGridTitle(TPrGridModel* AGrid);

    // Copies alignment, colour and texts; the font stays.
    void Assign(const TPropGridTitle& ASource);
    TTitleAssignedValues AssignedValues() const { return FAssignedValues; }

    TAlignment DefaultAlignment() const { return taLeftJustify; }
    TColor DefaultColor() const;
    QFont DefaultFont() const;

    TColor Color() const;
    void SetColor(TColor AValue);
    const QFont& Font();
    void SetFont(const QFont& AValue);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment AValue);
    const QString& TitleNameText() const { return FTitleNameText; }
    void SetTitleNameText(const QString& AValue);
    const QString& TitleValueText() const { return FTitleValueText; }
    void SetTitleValueText(const QString& AValue);

private:
    TPrGridModel* FGrid;
    TColor FColor = clBtnFace;
    TAlignment FAlignment = taLeftJustify;
    QString FTitleValueText;
    QString FTitleNameText;
    QFont FFont;
    TTitleAssignedValues FAssignedValues = 0;
};

enum TPropGridOption {
    goTitle,
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goAlwaysShowEditor,
    goThumbTracking,
    goNoFixed3d
};
using TGridOptions = quint16; // bit = ordinal
constexpr TGridOptions GridOptions(std::initializer_list<TPropGridOption> AOptions)
{
    TGridOptions set = 0;
    for (const TPropGridOption o : AOptions)
        set = TGridOptions(set | (1u << o));
    return set;
}
constexpr bool HasOption(TGridOptions ASet, TPropGridOption AOption)
{
    return (ASet >> AOption) & 1u;
}

struct TGridCoord
{
    int X = 0, Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

// The widget-free state of a property grid: what the rows follow and what
// the cells show. Sizes are logical pixels.
class TPrGridModel
{
public:
    TPrGridModel();
    virtual ~TPrGridModel();
    TPrGridModel(const TPrGridModel&) = delete;
    TPrGridModel& operator=(const TPrGridModel&) = delete;

    int RowCount() const { return FRowCount; }
    // A title row keeps at least 2 rows; the rows follow the new count.
    void SetRowCount(int AValue);
    int ColCount() const { return FColCount; }
    void SetColCount(int AValue);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int AValue);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int AValue);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions AValue);
    bool HasTitle() const { return HasOption(FOptions, goTitle); }
    bool ShowCheckColumn() const { return FShowCheckColumn; }
    void SetShowCheckColumn(bool AValue);
    // Column 1, or 2 when the check column is shown.
    int ValueCol() const { return FShowCheckColumn ? 2 : 1; }

    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int AValue);
    int DefaultNameColWidth() const { return FDefaultNameColWidth; }
    void SetDefaultNameColWidth(int AValue);
    // A column's width: its own or the default; out of range raises.
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int AValue);
    int RowHeights(int ARow) const;
    bool TabStops(int ACol) const;
    void SetTabStops(int ACol, bool AValue);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor AValue);
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    // The font of the name column; its changes repaint the grid.
    const QFont& NameColFont() const { return FNameColFont; }
    void SetNameColFont(const QFont& AValue);
    int NameColOffset() const { return FNameColOffset; }
    void SetNameColOffset(int AValue);

    // The current cell and the other corner of the selection; -1, -1: none.
    TGridCoord Current() const { return FCurrent; }
    TGridCoord Anchor() const { return FAnchor; }
    int Col() const { return FCurrent.X; }
    int Row() const { return FCurrent.Y; }

    TCellValueProps& PropValues() { return *FPropValues; }
    void SetPropValues(const TCellValueProps& AValue);
    TPropGridTitle& PropGridTitle() { return *FPropGridTitle; }
    void SetPropGridTitle(const TPropGridTitle& AValue) { FPropGridTitle->Assign(AValue); }

    // Cell texts; a cell never set reads empty and takes no room.
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& AValue);
    QObject* Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, QObject* AValue);
    int StoredCellCount() const { return int(FData.size()); }

    // Rows follow the row count; the row count follows the rows.
    void SyncPropValues();
    void PropValuesChanged();
    void RefreshCells();
    void RefreshValueCells();
    void RefreshTitleCells();
    // Called with the grid after the row count followed the rows.
    std::function<void(TPrGridModel& Sender)> FCustUpdateEvent;

    // Leaves the grid without a current cell (after Clear).
    void ForgetCurrentCell() { FCurrent = FAnchor = TGridCoord{-1, -1}; }

    // What the widget does when the model changes; nothing without one.
    virtual void InvalidateGrid() {}
    virtual void InvalidateCell(int /*ACol*/, int /*ARow*/) {}
    // Hides the editor, writing its text back to its cell.
    virtual void HideEditorCommitted() {}
    // Options or rows changed: show or hide the editor as the options ask.
    virtual void OptionsChanged() {}
    // Row or column count, sizes or the fixed counts changed.
    virtual void SizeChanged() {}
    // The current cell's text changed outside the editor.
    virtual void CurrentCellTextChanged() {}
    virtual QFont GridFont() const { return QFont(); }

protected:
    // The first non-fixed cell becomes top-left, current and anchor.
    virtual void Initialize();
    // While above 0 a change of the current cell's text does not reload the editor.
    int FEditUpdate = 0;
    TGridCoord FCurrent{1, 0};
    TGridCoord FAnchor{1, 0};
    TGridCoord FTopLeft{1, 0};

private:
    struct TCell
    {
        QString Text;
        QPointer<QObject> Object;
    };
    void StoreCell(int ACol, int ARow, TCell ACell);

    int FRowCount = 8;
    int FColCount = 2;
    int FFixedRows = 0;
    int FFixedCols = 1;
    TGridOptions FOptions = GridOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing,
                                         goEditing, goAlwaysShowEditor, goThumbTracking});
    bool FShowCheckColumn = false;
    int FDefaultRowHeight = 18;
    int FDefaultNameColWidth = 80;
    std::vector<int> FColWidths; // -1: the default; empty until one is set
    std::vector<char> FTabStops; // empty until one is set
    TColor FFixedColor = clBtnFace;
    TColor FColor = clWindow;
    QFont FNameColFont;
    int FNameColOffset = 0;
    std::map<std::pair<int, int>, TCell> FData; // (row, column)
    std::unique_ptr<TCellValueProps> FPropValues;
    std::unique_ptr<TPropGridTitle> FPropGridTitle;
};
