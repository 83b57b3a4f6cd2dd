#pragma once
// TPropertyInplaceEdit: the editor the property grid lays over the current
// value cell. One line edit for every kind of row: typed (emSimple), typed or
// picked from a drop-down list (emPickList), typed with an ellipsis button
// that asks the grid's owner (emEllipsis), shown read-only (emNoEdit), or a
// number stepped with up and down buttons and Alt+Up/Alt+Down (emSpinEdit).
//
// Edit masks use the classic mask syntax ("0000;1;_": the mask, whether
// literals are kept, the blank character). They are checked when the editor
// is left and before the grid moves its current cell; a text the mask
// refuses raises EDBEditError and stays in the editor.
#include "components/PropGridRows.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>

class QToolButton;
class TCustomPrGrid;
class TPropertyInplaceEdit;

HALVEX_DECLARE_EXCEPTION(EDBEditError, Exception);

// Whether AText fills AMask: required positions filled with their kind of
// character, optional ones filled or blank, literals where the mask has them.
bool EditMaskAccepts(const QString& AMask, const QString& AText);

// The drop-down list of a pick-list row, searched by typing.
class TPopupListBox : public QListWidget
{
public:
    explicit TPopupListBox(TPropertyInplaceEdit* AEditor);
    // Appends to the search text (a new one after 2000 ms) and selects the
    // first item starting with it.
    void SearchFor(QChar ACharacter);
    const QString& SearchText() const { return FSearchText; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    TPropertyInplaceEdit* FEditor;
    QString FSearchText;
    QElapsedTimer FSearchTickCount;
};

// The up-down button of a spin row: two auto-repeating halves.
class TPropSpinButton : public QWidget
{
public:
    explicit TPropSpinButton(QWidget* AParent);
    std::function<void()> OnUpClick;
    std::function<void()> OnDownClick;
    bool Flat() const { return FFlat; }
    void SetFlat(bool AValue);
    QToolButton* UpButton() const { return FUpButton; }
    QToolButton* DownButton() const { return FDownButton; }

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void LayoutButtons();
    QToolButton* FUpButton;
    QToolButton* FDownButton;
    bool FFlat = false;
};

class TPropertyInplaceEdit : public QLineEdit, public TSpinValueEditor
{
    friend class TPopupListBox;

public:
    explicit TPropertyInplaceEdit(TCustomPrGrid* AGrid);
    ~TPropertyInplaceEdit() override;

    // Loads the grid's current cell.
    void UpdateContents();
    // Raises EDBEditError when the text was changed and the mask refuses it.
    void ValidateEdit();
    // False when ValidateEdit would raise.
    bool EditAccepted() const;

    TPropEditMode EditMode() const { return FEditMode; }
    const QString& EditMask() const { return FEditMask; }
    bool ListVisible() const { return FListVisible; }
    TPopupListBox* PickList() const { return FPickList; }
    TPropSpinButton* SpinButton() const { return FButton; }
    // The strip of the pick-list or ellipsis button.
    QRect ButtonRect() const;

    void DropDown();
    void CloseUp(bool Accept);

    double GetValue() const;
    void SetValue(double AValue);
    double CheckValue(double AValue) const;
    bool IsValidChar(QChar AKey) const;
    void UpClick();
    void DownClick();
    void ReformatSpinValue() override;

protected:
    bool event(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    void SetEditMode(TPropEditMode AValue);
    void BoundsChanged();
    // The row loaded, or null.
    TCellValueProp* CurRow() const;
    TSpinProps* CurProps() const;
    bool IsSpinRow() const { return FEditMode == emSpinEdit; }
    void PassToGrid(int AKey, Qt::KeyboardModifiers AShift);
    void ReplaceOutOfRange();
    bool DoDropDownKeys(int AKey, Qt::KeyboardModifiers AShift);
    void TextEdited();
    // One step up (+1) or down (-1) by the row's increment.
    void Step(double ASign);
    void KeyDown(QKeyEvent* AEvent);

    TCustomPrGrid* FGrid;
    TPropEditMode FEditMode = emSimple;
    TPopupListBox* FPickList = nullptr;
    int FButtonWidth = 16;
    bool FListVisible = false;
    bool FTracking = false;
    bool FPressed = false;
    bool FChecked = false;
    bool FChanging = false;
    bool FCellReadOnly = false;
    bool FKeyPressList = false;
    bool FLoading = false;
    TPropSpinButton* FButton;
    int FLoadedRow = -1;
    QString FEditMask;
};
