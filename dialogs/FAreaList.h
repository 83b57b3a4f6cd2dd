#pragma once
// The area list: a modeless window per layer key that lists the areas of one
// area level of a map-data layer file (name, an optional rank, the columns
// the level's style shows, and a "Fill" column when the level can be
// filled). A find box filters the rows, a heading click sorts them, and a row
// centres the map or opens the area's properties. When the level can be
// filled the window also edits the user's fills and reads and writes fill
// lists (".countrylist"): FAreaList_Fills.cpp.
//
// The window copies every text it shows when the areas are loaded, so it
// never refers to the areas afterwards; the fill store and the list-file
// record belong to the layer fills and outlive it.
//
// Main thread only.
#include "components/UDialogFont.h"
#include "mapdata/UMapDataWindows.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeView;
class QWidget;
class TAreaListModel;

// The find box: Return always and Escape while it holds text are its own
// keys, so that neither reaches the window's default or cancel button.
class TFindEdit;

class TFormAreaList : public TForm
{
public:
    ~TFormAreaList() override;

    // Finds the open window of AKey (exact comparison, the last wins) or
    // makes one owned by AOwner; then takes the callbacks, title, areas,
    // fills and ranks, reads the fill list's snapshot and comes to the front.
    static TFormAreaList* ShowAreaList(QWidget* AOwner, const TCountries* AAreas, const TAreaStyle& AStyle,
                                       const QString& ATitle, const TCenterMapProc& ACenterMap, const QString& AKey,
                                       const TAreaPropertiesProc& AProperties, const TAreaListFills& AFills,
                                       const QList<int>& ARanks);
    // Every open window of AKey takes the title and the areas again.
    static void RefreshAreaList(const QString& AKey, const TCountries* AAreas, const TAreaStyle& AStyle,
                                const QString& ATitle, const TAreaListFills& AFills, const QList<int>& ARanks);
    // Every open window of AKey goes (after the events queued for it).
    static void CloseAreaList(const QString& AKey);
    // The open windows of AKey that have fills show them again.
    static void FillsChanged(const QString& AKey);
    // The component library's colour picker titled "Color", starting from
    // AColor; true, with AColor replaced, when the user chose.
    static bool ChooseColor(QWidget* AOwner, TColor& AColor);
    // A test's answer in place of the colour picker (null: the picker).
    using TChooseColorFunc = std::function<bool(QWidget* AOwner, TColor& AColor)>;
    static void SetChooseColorFunc(TChooseColorFunc AFunc);
    // The open windows in the order of creation.
    static QList<TFormAreaList*> Windows();
    // The IMapDataWindows that the main window installs: these windows and
    // the feature properties window.
    static std::shared_ptr<IMapDataWindows> NewMapDataWindows();

    const QString& Key() const { return FKey; }
    // What the list shows, for the window's own checks and for tests.
    int RowCount() const { return int(FShown.size()); }
    int ColumnCount() const { return int(FHeadings.size()); }
    QString CellText(int ARow, int AColumn) const;
    QString HeadingText(int AColumn) const;
    QString CountText() const;
    int AreaOfRow(int ARow) const { return ARow >= 0 && ARow < FShown.size() ? FShown[ARow] : -1; }
    int FillColumn() const { return FFillColumn; }
    int NameColumn() const { return FNameColumn; }
    int RankColumn() const { return FRankColumn; }
    bool HasFills() const { return FFills.Store != nullptr; }

    // The user's actions, as the controls run them.
    void SetFindText(const QString& AText);
    void HeadingClick(int AColumn);
    void SelectRows(const QList<int>& ARows);
    QList<int> SelectedAreas() const;
    void CenterOnSelected();
    void ShowSelectedProperties();
    void FillSelected();
    void ClearSelectedFills();
    void ClearAllFills();
    void GiveMapColors();
    void LoadFillsFromList();
    void AddFillsFromList();
    void SaveFillsAsList();
    void SaveAllFeatures();

    // The text and background of an area's fill cell; false when it has no fill.
    bool AreaFill(int AArea, TColor& AColor) const;
    QString FillText(int AArea) const;
    // Black or white: the text colour that reads on a fill.
    static TColor FillTextColor(TColor AFill);

    QLineEdit* EditFind() const;
    QTreeView* List = nullptr;
    QPushButton* BtnCenter = nullptr;
    QPushButton* BtnProps = nullptr;
    QLabel* LabelCount = nullptr;
    QWidget* PanelFills = nullptr;
    QPushButton* BtnFill = nullptr;
    QPushButton* BtnClear = nullptr;
    QPushButton* BtnClearAll = nullptr;
    QPushButton* BtnMapColors = nullptr;
    QPushButton* BtnLists = nullptr;
    QMenu* ListMenu = nullptr;
    QMenu* FListsMenu = nullptr;
    QAction* MiProps = nullptr;
    QAction* MiCenter = nullptr;
    QAction* MiFillSep = nullptr;
    QAction* MiFill = nullptr;
    QAction* MiClear = nullptr;
    QAction* FMiSave = nullptr;
    QAction* FMiSaveAll = nullptr;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    friend class TAreaListModel;
    TFormAreaList(QWidget* AOwner, const QString& AKey);

    void BuildControls();
    void BuildFillPanel(QWidget* AParent);
    void LoadAreas(const TCountries* AAreas, const TAreaStyle& AStyle, const TAreaListFills& AFills,
                   const QList<int>& ARanks);
    void Refresh();
    void UpdateHeadings();
    void UpdateCountAndButtons();
    void UpdateCaption();
    void SelectionChanged();
    void ShowFillControls();
    int Compare(int AL, int AR) const;
    void ListClicked(const QModelIndex& AIndex);
    void PopupListMenu();
    void AfterFillChange();

    // The fill lists.
    void ReadListSnapshot();
    bool ListSaved() const;
    bool PickListFile(bool ASave, const QString& ATitle, const QString& AFileName, QString& APath);
    bool ReadFillList(const QString& APath, TCountryFillStore& ATarget);
    bool WriteFillList(const QString& APath, bool AAll);
    int FilledAreaCount() const;

    QString FKey;
    TCenterMapProc FCenterMap;
    TAreaPropertiesProc FProperties;
    QStringList FHeadings;
    QList<QStringList> FRows;
    QList<QList<double>> FNumbers;
    QList<bool> FNumeric;
    QList<double> FLat;
    QList<double> FLon;
    QList<int> FShown;
    int FSortColumn = 0;
    bool FSortDescending = false;
    int FNameColumn = 0;
    int FRankColumn = -1;
    TAreaListFills FFills;
    QStringList FIds;
    QStringList FCodes;
    QList<TColor> FMapColors;
    int FFillColumn = -1;
    QString FTitle;
    TCountryFillStore FSnapshot;
    bool FSnapshotValid = false;

    TFindEdit* FEditFind = nullptr;
    TAreaListModel* FModel = nullptr;
};
