#pragma once
// The Layers pane: every switchable layer of the map in a tree, with the
// Info, Style and Zoom pages of the selected row and the grid-line editor.
//
// There is at most one pane per run. It is made the first time it is shown
// and then lives as long as the main window, docked on the left or right of
// the map or floating (TLayersPaneHost, FLayersHost.*). The main window
// reaches it only through the class-level entry points below.
//
// The pane never changes the registry's structure itself. It follows the
// registry by polling every 300 ms; code that frees, replaces or reorders
// registry layers brackets the change (BeginLayersChange/EndLayersChange,
// installed as the registry's change hooks), so that no row points at a
// layer that is freed.
//
// Its code is split by what it does:
//   FLayers.cpp         the frame: caption bar, buttons, intro, splitter, the class entry points
//   FLayers_Tree.cpp    the tree: rebuild, checks, polling, drawing rows, drag reorder, menu
//   FLayers_Pages.cpp   the Info, Style and Zoom pages
//   FLayers_Grid.cpp    the grid-line editor of the Style page
//   FLayersImages.cpp   the pictures of the rows and the caption bar's buttons
#include "components/ColorPicker.h"
#include "foundation/UColor.h"

#include <QFont>
#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TGridLines;
class TGridPart;
class TLayer;
class TLayerGroup;
class TLayerRegistry;
class TLayersPaneHost;
struct TGridLineStyle;
struct TLayerCommand;

// The pictures of the rows: index 0..18 (type pictures, file pictures, data
// sets, failed layer), 16 x 16.
QIcon LayerTypeImage(int AIndex);
// The caption bar's glyphs, painted in AColor.
enum TPaneGlyph
{
    pgInfo,
    pgSort,
    pgEdit,
    pgRemove,
    pgDockLeft,
    pgDockRight,
    pgOpenInWindow,
    pgClose,
};
QIcon PaneGlyphIcon(TPaneGlyph AGlyph, const QColor& AColor);

class TFormLayers : public QWidget
{
    Q_OBJECT

public:
    TFormLayers(TLayerRegistry* ARegistry, QWidget* AParent = nullptr);
    ~TFormLayers() override;

    // ---- class-level entry points of the main window ----
    // Makes the pane on the first show (AShow True), then shows or hides it.
    static void ShowPane(QMainWindow* AOwner, TLayerRegistry* ARegistry, bool AShow);
    // ShowPane(True) when [Layers] "Pane" is on.
    static void RestorePane(QMainWindow* AOwner, TLayerRegistry* ARegistry);
    static bool PaneShown();
    // Selects the layer of that key, or once the pane exists.
    static void SelectLayer(const QString& AKey);
    // The layer to select at the next rebuild.
    static void KeepSelected(const QString& AKey);
    // The bracket around a change of the registry's structure; brackets may
    // nest, and only the outermost pair empties and rebuilds the tree.
    static void BeginLayersChange();
    static void EndLayersChange();
    static void ReplaceRegistry(TLayerRegistry* ARegistry);
    // A key that the pane selects once it is made.
    static QString PendingSelectKey;
    // The pane form, or null before the first show.
    static TFormLayers* Instance();

    // The colour and font dialogs; a test installs its own answers.
    using TColorPickFunc = std::function<bool(QWidget* AParent, const QString& ACaption, TAlphaColor& AColor)>;
    static void SetColorPickFunc(TColorPickFunc AFunc);
    using TFontPickFunc = std::function<bool(QWidget* AParent, QFont& AFont)>;
    static void SetFontPickFunc(TFontPickFunc AFunc);

    // "#RRGGBB, n% opaque" of a colour with alpha (0xAABBGGRR).
    static QString ColorText(TColor AColor);
    // The zoom bar's x of a level, clamped to -5..30.
    static int ZoomBarX(double ALevel, int ABarLeft, int ABarWidth);
    // The row picture of a layer.
    static int ImageIndexOf(const TLayer* ALayer);
    // The font size kept after the font dialog: the old one when the dialog
    // shows it unchanged (rounded), else the dialog's, clamped to 4..72.
    static double FontSizeAfterDialog(double AOld, double ADialog);

    // ---- for the host and the tests ----
    TLayerRegistry* Registry() const { return FRegistry; }
    QWidget* Caption() const { return FPaneCaption; }
    QTreeWidget* Tree() const { return FTree; }
    QLabel* CountLabel() const { return FLabelCount; }
    TLayer* SelectedLayer() const;
    // The row of that node identity ("L" + key or "G" + group name).
    QTreeWidgetItem* ItemOf(const QString& ANodeId) const;
    static QString NodeId(const QTreeWidgetItem* AItem);
    // The insertion mark of a drag: the row and whether the line is under it.
    QTreeWidgetItem* InsertMarkItem() const { return FMarkItem; }
    bool InsertMarkAfter() const { return FMarkAfter; }
    bool OrderMode() const { return FOrderMode; }
    void SetOrderMode(bool AValue);
    // The chip's rectangle of a row in the tree's viewport.
    QRect ChipRect(const QTreeWidgetItem* AItem) const;

    void RebuildTree();
    void SyncChecks();
    void RememberAndClear();
    void SelectKey(const QString& AKey);
    void UpdateCount();
    void TimerSyncTimer();
    void UpdateInfo();
    void UpdateZoomTab();
    void UpdateStyleTab();
    void ApplyZoomEdits();
    void UnloadSelected();
    void UpdatePaneButtons();
    void EndLayerDrag(bool ADrop);
    void ChangeGridLater(TGridLines* ALines, const QString& APartKey,
                         std::function<QString(TGridPart* APart)> AChange);

    // Called by the host after every placement change.
    void PlacementChanged(bool AFloating, bool ALeft);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    friend class TLayerRowDelegate;

    // ---- frame (FLayers.cpp) ----
    void BuildPaneChrome();
    QToolButton* AddPaneButton(TPaneGlyph AGlyph, const QString& AHint, bool AToggle);
    void UpdateIntro();
    void FitIntroHeight();
    void PaneResize();
    void PaneIntroClick();
    void PaneDockClick();
    void PaneFloatClick();
    void TreeSplitMoved();

    // ---- tree (FLayers_Tree.cpp) ----
    void BuildTree();
    static TLayer* LayerOfItem(const QTreeWidgetItem* AItem);
    static TLayerGroup* GroupOfItem(const QTreeWidgetItem* AItem);
    // The row's layer, or a group row's master.
    static TLayer* LayerOfNode(const QTreeWidgetItem* AItem);
    QString LayerCaption(const TLayer* ALayer) const;
    bool ChipColor(const TLayer* ALayer, TColor& AColor) const;
    QTreeWidgetItem* ChipNodeAt(const QPoint& APoint) const;
    void TreeItemChanged(QTreeWidgetItem* AItem);
    void TreeSelectionChanged();
    void TreeMousePress(QMouseEvent* AEvent);
    void TreeMouseMove(QMouseEvent* AEvent);
    void TreeMouseRelease(QMouseEvent* AEvent);
    void UpdateDragTarget();
    void TimerDragTimer();
    void SetInsertMark(QTreeWidgetItem* AItem, bool AAfter);
    void TreeContextMenu(const QPoint& APoint);
    void PopupTreePopup();
    void EditChipColor(QTreeWidgetItem* AItem);

    // ---- pages (FLayers_Pages.cpp) ----
    void BuildPages();
    void AddInfoRow(const QString& ACaption, const QString& AValue);
    void UpdateFontPart();
    void UpdateColorPart();
    void BtnChangeColorClick();
    void BtnResetColorClick();
    void BtnChangeFontClick();
    void BtnResetFontClick();
    void ChoiceComboChange(int AIndex);
    void BtnCurrentClick(QLineEdit* AEdit);
    void BtnResetZoomClick();
    // The window that holds the pane: the main window or the floating one.
    QWidget* HoldingWindow() const;
    bool PickColor(const QString& ACaption, TColor& AColor);

    // ---- grid-line editor (FLayers_Grid.cpp) ----
    void BuildGridEditor();
    void UpdateGridEditor();
    TGridLines* SelectedGridLines() const;
    TGridLines* RegistryGridLines() const;
    TGridPart* SelectedGridPart() const;
    void ApplyGridStyle(const TGridLineStyle& AStyle);
    void ApplyGridDefinition();
    void GridColorClick(bool APole);
    void GridSameClick();
    void GridWidthApply();
    void GridDashChange(int AIndex);
    void GridResetClick();
    void GridNewClick();
    void GridDeleteClick();
    void GridRestoreClick();

    TLayerRegistry* FRegistry;
    bool FOrderMode = false;
    // Frame.
    QWidget* FPaneCaption = nullptr;
    QWidget* FPaneTitle = nullptr;
    QLabel* FLabelIntro = nullptr;
    QWidget* FPaneTop = nullptr;
    QSplitter* FPaneSplit = nullptr;
    int FPaneTreeWant = 420;
    QToolButton* FBtnPaneIntro = nullptr;
    QToolButton* FBtnPaneOrder = nullptr;
    QToolButton* FBtnPaneEdit = nullptr;
    QToolButton* FBtnPaneUnload = nullptr;
    QToolButton* FBtnPaneDock = nullptr;
    QToolButton* FBtnPaneFloat = nullptr;
    QToolButton* FBtnPaneClose = nullptr;
    bool FFloating = false;
    bool FLeft = true;
    // Tree.
    QTreeWidget* FTree = nullptr;
    QLabel* FLabelCount = nullptr;
    QTimer* FTimerSync = nullptr;
    QTimer* FTimerDrag = nullptr;
    QMenu* FPopupTree = nullptr;
    QAction* FMiPin = nullptr;
    QAction* FMiToolbar = nullptr;
    QAction* FMiEditPoints = nullptr;
    QAction* FMiUnload = nullptr;
    bool FUpdating = false;
    QString FSignature;
    int FStructure = -1;
    int FZoomKey = 0;
    QString FColorSignature;
    int FTreeWidth = -1;
    QString FKeepKey, FKeepGroup, FKeepTop;
    int FChangeDepth = 0;
    TLayer* FDragLayer = nullptr;
    QPoint FDragStart;
    bool FDragging = false;
    QPoint FDragPos;
    TLayer* FDragTarget = nullptr;
    QTreeWidgetItem* FMarkItem = nullptr;
    bool FMarkAfter = false;
    QTreeWidgetItem* FChipNode = nullptr;
    std::vector<QAction*> FCommandItems;
    std::vector<TLayerCommand> FCommands;
    // Pages.
    QTabWidget* FPages = nullptr;
    QTreeWidget* FListInfo = nullptr;
    QPlainTextEdit* FMemoDescription = nullptr;
    QLabel* FLabelColorCap = nullptr;
    QFrame* FShapeSwatch = nullptr;
    QLabel* FLabelColorText = nullptr;
    QPushButton* FBtnChangeColor = nullptr;
    QPushButton* FBtnResetColor = nullptr;
    QLabel* FLabelColorDefault = nullptr;
    QLabel* FLabelFontCap = nullptr;
    QLabel* FLabelFontText = nullptr;
    QLabel* FLabelFontSample = nullptr;
    QPushButton* FBtnChangeFont = nullptr;
    QPushButton* FBtnResetFont = nullptr;
    QLabel* FLabelFontDefault = nullptr;
    QLabel* FLabelColorNote = nullptr;
    QLabel* FChoiceCap = nullptr;
    QComboBox* FChoiceCombo = nullptr;
    QLineEdit* FEditFrom = nullptr;
    QLineEdit* FEditTo = nullptr;
    QPushButton* FBtnFromCurrent = nullptr;
    QPushButton* FBtnToCurrent = nullptr;
    QLabel* FLabelFactors = nullptr;
    QLabel* FLabelZoomDefault = nullptr;
    QPushButton* FBtnResetZoom = nullptr;
    QLabel* FLabelZoomNote = nullptr;
    // Grid-line editor.
    QWidget* FGridPanel = nullptr;
    QLabel* FGridKindCap = nullptr;
    QComboBox* FGridKind = nullptr;
    QLabel* FGridEveryCap = nullptr;
    QLineEdit* FGridSpacing = nullptr;
    QLabel* FGridDegrees = nullptr;
    QLabel* FGridEquCap = nullptr;
    QFrame* FGridEquSwatch = nullptr;
    QPushButton* FGridEquBtn = nullptr;
    QLabel* FGridPolCap = nullptr;
    QFrame* FGridPolSwatch = nullptr;
    QPushButton* FGridPolBtn = nullptr;
    QPushButton* FGridSameBtn = nullptr;
    QLabel* FGridWidthCap = nullptr;
    QLineEdit* FGridWidth = nullptr;
    QSpinBox* FGridWidthUpDown = nullptr;
    QLabel* FGridPixels = nullptr;
    QLabel* FGridDashCap = nullptr;
    QComboBox* FGridDash = nullptr;
    QPushButton* FGridResetBtn = nullptr;
    QPushButton* FGridNewBtn = nullptr;
    QPushButton* FGridDeleteBtn = nullptr;
    QPushButton* FGridRestoreBtn = nullptr;
    bool FGridFilling = false;
    QString FGridSignature;
    QAction* FMiGridSep = nullptr;
    QAction* FMiGridNew = nullptr;
    QAction* FMiGridDelete = nullptr;
    QAction* FMiGridRestore = nullptr;
};
