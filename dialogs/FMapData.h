#pragma once
// "Map Data": the modal editor of the coastline data sets. It works on a
// copy of the sets and hands the result back only on OK when something
// changed: sets are added (files, one set per line layer, or the built-in
// data), removed, switched on and off, re-ranged and recoloured; their
// problems and overlaps show in the list, and a built-in set's data can be
// saved to a file.
#include "components/UDialogFont.h"
#include "mapdata/UMapDataSets.h"

#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TUpDown;

class TFormMapData : public TForm
{
public:
    explicit TFormMapData(QWidget* AOwner, const TMapDataSets& ASets);

    // The whole command: true, with ASets replaced, when OK was pressed on a
    // changed list (sorted by zoom).
    static bool Edit(QWidget* AOwner, TMapDataSets& ASets);
    // A test's stand-in for the modal run: it gets the window after it was
    // filled and answers OK (true) or Cancel (null: the window runs).
    static std::function<bool(TFormMapData&)> RunHook;

    TMapDataSets& WorkingCopy() { return FSets; }
    // The set of the selected row, or null.
    TMapDataSet* Selected() const;
    void SelectSet(const TMapDataSet* ASet);

    // The row texts of column AColumn ("Notes" is 5), for checks.
    QString CellText(int ARow, int AColumn) const;
    int RowCount() const;
    QString InfoText() const;
    // The background of a row that is not selected: FFC8C8 for a problem,
    // FFDDB3 for an overlap, else none (clNone).
    TColor RowColor(int ARow) const;

    // The user's actions.
    void SetEnabledOf(int ARow, bool AEnabled);
    void AddFiles(const QStringList& AFiles);
    void AddBuiltIn(bool ADetail);
    void RemoveSelected();
    void SaveSelectedToFile();
    void ResetToDefaults();
    void ZoomEdited(bool AFrom, const QString& AText);
    void ZoomEditLeft();
    // An up-down about to move to APosition: its edit takes the position and
    // acts as when typed into.
    bool UpDownChanging(bool AFrom, int APosition);
    void OwnColorClicked(bool AOn);
    void ChooseColorClicked();

    QTreeWidget* ListSets = nullptr;
    QPushButton* BtnAddFile = nullptr;
    QPushButton* BtnAddBuiltIn = nullptr;
    QPushButton* BtnRemove = nullptr;
    QPushButton* BtnSaveFile = nullptr;
    QPushButton* BtnDefaults = nullptr;
    QGroupBox* GroupSelected = nullptr;
    QLineEdit* EditFrom = nullptr;
    QLineEdit* EditTo = nullptr;
    TUpDown* UpDownFrom = nullptr;
    TUpDown* UpDownTo = nullptr;
    QCheckBox* CheckColor = nullptr;
    QFrame* ShapeColor = nullptr;
    QPushButton* BtnColor = nullptr;
    QLabel* LabelInfo = nullptr;
    QLabel* LabelHint = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QMenu* PopupBuiltIn = nullptr;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FillList(const TMapDataSet* ASelect, bool AKeepEdits);
    void UpdateGroup(bool AKeepEdits);
    void UpdateNotes();
    void UpdateInfo();
    QString NotesOf(int AIndex) const;
    void ColorRows();
    void AddSet(std::unique_ptr<TMapDataSet> ASet);

    TMapDataSets FSets;
    bool FUpdating = false;
};
