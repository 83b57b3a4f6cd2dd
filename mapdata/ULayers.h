#pragma once
// The switchable layers of the map and their registry.
//
// Everything the map can show and hide is one layer (TLayer): the globe's
// surface, the coastlines and their data sets, the grid, bookmarks, raster
// charts, every layer and part of every map-data file, the aviation layers and
// live traffic. Layers sit in named groups (TLayerGroup) of the one registry
// (TLayerRegistry) that the main window builds at start-up and owns. A layer
// knows its key, name, type and kind, how it is switched (its own flag, a
// window action, or two callbacks of the code that draws it), its parent and
// parts, the zoom range in which it is drawn, and optionally a colour, a label
// font and a style choice kept in the configuration.
//
// The code that draws a thing asks its layer whether it is Drawn at the
// present zoom level; the layers pane and the pinned-layers menu show and
// switch the layers. The registry keeps visibility, zoom ranges, pins and
// toolbar choices in the configuration section "Layers", label fonts in
// "LayerFonts", and colour and choice options in "Global" (through the global
// Config object; without one, reads give their defaults and writes do
// nothing).
//
// Zoom levels are real numbers from -25 ("min") to 100 ("max"); level L shows
// the map at the scale factor 1.25 to the power L.
//
// Everything here runs on the main thread; events are called synchronously
// from inside the operation that changed a layer.
#include "mapdata/UMapFonts.h"

#include "foundation/UColor.h"

#include <QAction>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QMenu;
class QObject;
class TLayer;
class TLayerGroup;
class TLayerRegistry;

// ---------------------------------------------------------------------------
// Zoom levels

constexpr double LayerZoomMin = -25;
constexpr double LayerZoomMax = 100;

// 1.25 to the power ALevel.
double ZoomFactorOfLevel(double ALevel);
// -25 for a factor that is not above 0, else ln(factor) / ln(1.25), unclamped.
double ZoomLevelOfFactor(double AFactor);
// "min" at or below -25, "max" at or above 100, else the level with at most
// two decimals and a decimal point whatever the locale ("7.13"; "-0" is "0").
QString ZoomLevelText(double ALevel);
// Reads a zoom text: trimmed; "min" and "max" in any case; otherwise a number
// with a point or a comma as decimal separator, clamped to -25..100. False
// (ALevel untouched) when it is no number.
bool TryParseZoomLevel(const QString& AText, double& ALevel);

// The keys that lead the map's drawing order, as the main window sets them
// once after building the registry (SetDrawOrder): "globe.surface", "base.osm",
// the four chart layers, "base.night", "base.coastlines", "base.countries",
// "base.grid", the plan layers, the network layers and "base.center".
QStringList MainLayerDrawOrder();

// ---------------------------------------------------------------------------
// Colours of the parts that the map draws in a file's own colour while their
// option holds its default. The map draws such a colour without its alpha,
// so the stored value's alpha is free to tell what the colour cannot: the
// user's pick of the option's default colour itself is stored with the alpha
// PickedDefaultAlpha (transparency 1), and is then a pick, drawn as it is.

inline constexpr TColor PickedDefaultAlpha = 0xFE000000;
// Whether an option's stored value (ADefault when it is missing) holds the
// default colour ADefault and is not such a pick; the alpha of neither counts.
bool OpaqueColorIsDefault(TColor AStored, TColor ADefault);

// ---------------------------------------------------------------------------
// Comma text: entries separated by commas; an entry holding a blank, a comma,
// a double quote or a control character is written in double quotes with
// inner quotes doubled. Reading, blanks outside quotes also separate entries.

QStringList CommaTextToList(const QString& AText);
QString ListToCommaText(const QStringList& AList);

// ---------------------------------------------------------------------------
// Types

enum TLayerType
{
    ltLines,
    ltPoints,
    ltCircles,
    ltPolygons,
    ltLabels,
    ltRaster,
    ltLive,
};

enum TLayerKind
{
    lkBuiltIn,
    lkDataSet,
    lkUser,
    lkCircleFile,
    lkLineFile,
    lkAreaFile,
    lkGridLines,
    lkMapDataFile,
};

// Where a layer's data came from; kept for the users of the layer.
enum TLayerDataOrigin
{
    ldoNone,
    ldoBuiltIn,
    ldoFile,
};

// The display texts: "Lines" ... "Live", and "Built-in" ... "Map data file".
QString LayerTypeText(TLayerType AType);
QString LayerKindText(TLayerKind AKind);

// Whether a layer switched from outside is shown, and its switch.
using TLayerGetVisible = std::function<bool()>;
using TLayerSetVisible = std::function<void(bool AVisible)>;
// Closes the layer file of that name.
using TLayerUnloadEvent = std::function<void(const QString& AFileName)>;
// Moves the layer's file or data set to the place of the target's.
using TLayerMoveEvent = std::function<void(TLayer* ALayer, TLayer* ATarget)>;
using TLayerCanEditFunc = std::function<bool(TLayer* ALayer)>;
using TLayerEditEvent = std::function<void(TLayer* ALayer)>;

// An extra command of a layer for the layers pane's context menu; the caption
// "-" stands for a separator.
struct TLayerCommand
{
    QString Caption;
    bool Enabled = true;
    std::function<void()> Execute;
};
using TLayerCommandsFunc = std::function<QList<TLayerCommand>(TLayer* ALayer)>;

// The registry's events, with the registry as sender.
using TLayerNotifyEvent = std::function<void(TLayerRegistry& Sender)>;
// The map's present zoom level (the main window answers the control's Zoom).
using TZoomLevelSource = std::function<double()>;

// ---------------------------------------------------------------------------
// TLayer

class TLayer
{
public:
    // Layers are created by the registry's add operations only.
    TLayer(TLayerGroup* AGroup, const QString& AKey, const QString& AName, TLayerType AType, QAction* AAction,
           const QString& ADescription);
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;

    TLayerGroup* Group() const { return FGroup; }
    const QString& Key() const { return FKey; }
    const QString& Name() const { return FName; }
    TLayerType LayerType() const { return FLayerType; }
    TLayerKind Kind() const { return FKind; }
    QAction* Action() const { return FAction; }
    const QString& Description() const { return FDescription; }
    TLayer* Parent() const { return FParent; }
    // The registry; null for a layer without a group.
    TLayerRegistry* Registry() const;

    TLayerDataOrigin DataOrigin() const { return FDataOrigin; }
    void SetDataOrigin(TLayerDataOrigin AValue) { FDataOrigin = AValue; }
    bool Persist() const { return FPersist; }
    void SetPersist(bool AValue) { FPersist = AValue; }
    bool Pinned() const { return FPinned; }
    void SetPinned(bool AValue) { FPinned = AValue; }
    const QString& ColorNote() const { return FColorNote; }
    void SetColorNote(const QString& AValue) { FColorNote = AValue; }
    const QString& OpenedFile() const { return FOpenedFile; }
    void SetOpenedFile(const QString& AValue) { FOpenedFile = AValue; }
    const QString& Problem() const { return FProblem; }
    void SetProblem(const QString& AValue) { FProblem = AValue; }
    // The object behind the layer (not owned), for the code that registered it.
    void* Model() const { return FModel; }
    void SetModel(void* AValue) { FModel = AValue; }

    // The answer of the visibility callback when set; else the checked state
    // of a checkable action; else the layer's own flag.
    bool Visible() const;
    // Nothing when AValue is the present Visible. Else the switch callback is
    // called, or the action triggered (a checkable action toggles its check
    // when triggered; a non-checkable one has no check, so the layer keeps the
    // state in its own flag and triggers the action), or the own flag set;
    // then the registry's OnChange fires.
    void SetVisible(bool AValue);
    bool OnToolbar() const { return FOnToolbar; }
    // A change fires the registry's OnToolbarChange.
    void SetOnToolbar(bool AValue);

    QString TypeName() const { return LayerTypeText(FLayerType); }
    QString KindName() const { return LayerKindText(FKind); }
    // What switches the layer: for an action "The command "<caption>" (<shortcut>):
    // its menu item and, where there is one, its toolbar button"; otherwise
    // the switch text that its owner gave.
    QString SwitchText() const;
    // May be pinned or put on the toolbar: not a data set, and not failed.
    bool CanPin() const { return FKind != lkDataSet && !Failed(); }
    bool Locked() const { return FKind == lkBuiltIn; }
    bool Failed() const { return !FProblem.isEmpty(); }
    // The opened file of the layer or of its nearest ancestor that has one.
    QString UnloadFile() const;
    bool Unloadable() const { return !UnloadFile().isEmpty(); }
    // The ancestor without a parent (the layer itself when it has none).
    TLayer* TopLayer();

    // Detail lines for the layers pane.
    QStringList& Details() { return FDetails; }
    int ChildCount() const { return int(FChildren.size()); }
    // Raises EArgumentOutOfRangeException for an index outside the parts.
    TLayer* Children(int AIndex) const;

    // Visible, its group active, ALevel inside the zoom range when the range
    // is used (bounds inclusive; NaN fails), and its parent drawn at ALevel.
    bool Drawn(double ALevel) const;

    double ZoomMin() const { return FZoomMin; }
    double ZoomMax() const { return FZoomMax; }
    double ZoomDefaultMin() const { return FZoomDefaultMin; }
    double ZoomDefaultMax() const { return FZoomDefaultMax; }
    bool ZoomReadOnly() const { return FZoomReadOnly; }
    const QString& ZoomNote() const { return FZoomNote; }
    bool ZoomUsed() const { return FZoomUsed; }
    // Both clamped to -25..100 and stored (their order is not checked); then
    // OnChange. Nothing for a read-only range.
    void SetZoomRange(double AMin, double AMax);
    void ResetZoomRange();
    // Each bound within 0.0001 of its default.
    bool ZoomIsDefault() const;
    // Sets the default and the present range (unclamped), the read-only flag
    // and the note, and puts the range in use.
    void SetDefaultZoomRange(double AMin, double AMax, bool AReadOnly, const QString& ANote);

    // Colour: the option AOption of the section "Global". A colour that the
    // map draws without its alpha (AOpaque) is read, shown and stored opaque.
    void SetColorOption(const QString& AOption, TColor ADefault, const QString& ANote, bool AOpaque = false);
    bool HasColor() const { return !FColorOption.isEmpty(); }
    const QString& ColorOption() const { return FColorOption; }
    // The configuration's value (the option is not added to the user's file).
    TColor MainColor() const;
    // The value of the built-in default configuration, else the layer's default.
    TColor DefaultColor() const;
    // The option holds the default (for an opaque colour, not the user's
    // pick of it: OpaqueColorIsDefault).
    bool ColorIsDefault() const;
    // Writes the option when it changes; then the registry's ColorChanged.
    // The colour that the default draws (DrawnDefaultColor) stores the
    // default; the default colour, where the default draws another one, is
    // stored as the user's pick of it.
    void SetMainColor(TColor AColor);
    // The colour the map draws while the option holds its default, where the
    // default stands for another one (a map-data file's own colour).
    void SetDefaultDrawnColor(TColor AColor);
    // The colour the map draws: the drawn default while the option holds its
    // default, else MainColor.
    TColor DrawnColor() const;
    // What the map draws at the default: the drawn default, else DefaultColor.
    TColor DrawnDefaultColor() const;

    // Label font: kept under the layer's key in the section "LayerFonts".
    void SetFontOption(const TMapFont& ADefault);
    bool HasFont() const { return FHasFont; }
    // The built-in default, replaced by a valid stored font text.
    TMapFont MainFont() const;
    // The same with the built-in default configuration's text.
    TMapFont DefaultFont() const;
    bool FontIsDefault() const { return MainFont() == DefaultFont(); }
    // Writes the font (empty when it is the built-in default) when it changes;
    // then ColorChanged.
    void SetMainFont(const TMapFont& AFont);
    void ResetMainFont() { SetMainFont(DefaultFont()); }

    // Style choice: the option AOption of the section "Global"; value 0 is the
    // default and is stored as an empty value.
    void SetChoiceOption(const QString& AOption, const QString& ACaption, const QStringList& ACaptions,
                         const QStringList& AValues);
    bool HasChoice() const;
    const QString& ChoiceCaption() const { return FChoiceCaption; }
    const QStringList& ChoiceCaptions() const { return FChoiceCaptions; }
    const QStringList& ChoiceValues() const { return FChoiceValues; }
    // The stored value's index (ignoring case); 0 for no match or no choice.
    int ChoiceIndex() const;
    void SetChoiceIndex(int AIndex);

    bool StyleIsDefault() const;
    // Colour and choice back to their defaults, with one ColorChanged.
    void ResetStyle();

private:
    friend class TLayerRegistry;

    TLayerGroup* FGroup;
    QString FKey;
    QString FName;
    TLayerType FLayerType;
    TLayerKind FKind = lkBuiltIn;
    TLayerDataOrigin FDataOrigin = ldoNone;
    QAction* FAction;
    QString FDescription;
    bool FPersist = true;
    bool FVisible = true;
    TLayerGetVisible FGetVisible;
    TLayerSetVisible FSetVisible;
    QString FSwitchText;
    QStringList FDetails;
    bool FPinned = false;
    bool FOnToolbar = false;
    TLayer* FDrawAfter = nullptr;
    TLayer* FParent = nullptr;
    std::vector<TLayer*> FChildren; // not owned
    double FZoomMin = LayerZoomMin;
    double FZoomMax = LayerZoomMax;
    double FZoomDefaultMin = LayerZoomMin;
    double FZoomDefaultMax = LayerZoomMax;
    bool FZoomReadOnly = false;
    QString FZoomNote;
    bool FZoomUsed = false;
    QString FColorOption;
    TColor FColorDefault = 0;
    bool FColorOpaque = false;
    std::optional<TColor> FDrawnDefault;
    // The option's value as stored (FColorDefault when it is missing).
    TColor StoredColor() const;
    QString FColorNote;
    bool FHasFont = false;
    TMapFont FFontDefault;
    QString FChoiceOption;
    QString FChoiceCaption;
    QStringList FChoiceCaptions;
    QStringList FChoiceValues;
    QString FOpenedFile;
    QString FProblem;
    void* FModel = nullptr;
};

// ---------------------------------------------------------------------------
// TLayerGroup: a named list of layers in display order (not owning them).

class TLayerGroup
{
public:
    TLayerGroup(TLayerRegistry* ARegistry, const QString& AName);
    TLayerGroup(const TLayerGroup&) = delete;
    TLayerGroup& operator=(const TLayerGroup&) = delete;

    TLayerRegistry* Registry() const { return FRegistry; }
    const QString& Name() const { return FName; }
    // The layer whose visibility switches the whole group, or null.
    TLayer* Master() const { return FMaster; }
    int Count() const { return int(FLayers.size()); }
    // Raises EArgumentOutOfRangeException for an index outside the list.
    TLayer* Layers(int AIndex) const;
    TLayer* operator[](int AIndex) const { return Layers(AIndex); }
    int IndexOf(const TLayer* ALayer) const;
    // No master, or the master is Visible.
    bool Active() const;

private:
    friend class TLayerRegistry;

    TLayerRegistry* FRegistry;
    QString FName;
    TLayer* FMaster = nullptr;
    std::vector<TLayer*> FLayers;
};

// ---------------------------------------------------------------------------
// TLayerMenuItem: an item of the pinned-layers menu that switches its layer.
//
// The caption is the layer's name with "&" doubled and " (On)" or " (Off)";
// checked when the layer is Visible, enabled when its group is Active.
// Triggering it (a click in the menu, or Click) sets the layer's Visible to the
// opposite first; other handlers of the item's triggered signal run after.
// The owner rebuilds the menu (FillPinnedMenu) before it shows it again after
// the layers have changed.

class TLayerMenuItem : public QAction
{
    Q_OBJECT

public:
    TLayerMenuItem(QObject* AOwner, TLayer* ALayer);
    TLayer* Layer() const { return FLayer; }
    // The item's click.
    void Click() { trigger(); }

private:
    TLayer* FLayer;
};

// ---------------------------------------------------------------------------
// TLayerRegistry

class TLayerRegistry
{
public:
    TLayerRegistry();
    // Frees the groups, then the layers.
    ~TLayerRegistry();
    TLayerRegistry(const TLayerRegistry&) = delete;
    TLayerRegistry& operator=(const TLayerRegistry&) = delete;

    int GroupCount() const { return int(FGroups.size()); }
    int LayerCount() const { return int(FLayers.size()); }
    // Both raise EArgumentOutOfRangeException for an index outside the list.
    TLayerGroup* Groups(int AIndex) const;
    TLayer* Layers(int AIndex) const;
    TLayer* operator[](int AIndex) const { return Layers(AIndex); }
    // Grows with every structure change: layers added (not by AddGroup and
    // AddLayer), removed, made master, or the drawing order set.
    int Structure() const { return FStructure; }

    // Events and hooks of the owner (the main window).
    const TLayerNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TLayerNotifyEvent AValue) { FOnChange = std::move(AValue); }
    const TLayerNotifyEvent& OnColorChange() const { return FOnColorChange; }
    void SetOnColorChange(TLayerNotifyEvent AValue) { FOnColorChange = std::move(AValue); }
    const TLayerNotifyEvent& OnToolbarChange() const { return FOnToolbarChange; }
    void SetOnToolbarChange(TLayerNotifyEvent AValue) { FOnToolbarChange = std::move(AValue); }
    const TLayerUnloadEvent& OnUnload() const { return FOnUnload; }
    void SetOnUnload(TLayerUnloadEvent AValue) { FOnUnload = std::move(AValue); }
    const TLayerMoveEvent& OnMoveLayer() const { return FOnMoveLayer; }
    void SetOnMoveLayer(TLayerMoveEvent AValue) { FOnMoveLayer = std::move(AValue); }
    const TLayerCanEditFunc& CanEditPointsFunc() const { return FCanEditPoints; }
    void SetCanEditPointsFunc(TLayerCanEditFunc AValue) { FCanEditPoints = std::move(AValue); }
    const TLayerEditEvent& OnEditPoints() const { return FOnEditPoints; }
    void SetOnEditPoints(TLayerEditEvent AValue) { FOnEditPoints = std::move(AValue); }
    // Kept for the layers pane; not called here.
    const TLayerCommandsFunc& LayerCommandsFunc() const { return FLayerCommands; }
    void SetLayerCommandsFunc(TLayerCommandsFunc AValue) { FLayerCommands = std::move(AValue); }
    // The toolbar carries layer buttons, so the toolbar list is kept.
    bool LayerButtons() const { return FLayerButtons; }
    void SetLayerButtons(bool AValue) { FLayerButtons = AValue; }
    const TZoomLevelSource& ZoomLevelSource() const { return FZoomSource; }
    void SetZoomLevelSource(TZoomLevelSource AValue) { FZoomSource = std::move(AValue); }

    // ---- building ----
    // Every add operation raises EArgumentException "Duplicate layer key "<key>""
    // when a layer with the key (ignoring ASCII case) exists, and adds nothing.
    TLayerGroup* AddGroup(const QString& AName);
    // The first layer, in registration order, of that key (ASCII case ignored).
    TLayer* Find(const QString& AKey) const;
    // A built-in layer at the end of its group, switched by AAction when given,
    // else by its own flag; with AsMaster it becomes the group's master when
    // the group has none.
    TLayer* AddLayer(TLayerGroup* AGroup, const QString& AKey, const QString& AName, TLayerType AType,
                     QAction* AAction, const QString& ADescription, bool AsMaster = false);
    // A layer of AKind at the end of its group, switched by its own flag.
    TLayer* AddGroupLayer(TLayerGroup* AGroup, TLayerKind AKind, const QString& AKey, const QString& AName,
                          TLayerType AType, const QString& ADescription);
    // A layer of AKind switched by the two callbacks; not persisted.
    TLayer* AddLayerBound(TLayerGroup* AGroup, TLayerKind AKind, const QString& AKey, const QString& AName,
                          TLayerType AType, TLayerGetVisible AGetVisible, TLayerSetVisible ASetVisible,
                          const QString& ADescription, const QString& ASwitchText);
    // As AddLayerBound, right after AAfter in AAfter's group, drawn after it.
    TLayer* AddLayerAfter(TLayer* AAfter, TLayerKind AKind, const QString& AKey, const QString& AName,
                          TLayerType AType, TLayerGetVisible AGetVisible, TLayerSetVisible ASetVisible,
                          const QString& ADescription, const QString& ASwitchText);
    // A built-in layer switched by AAction, right after AAfter, drawn after it.
    TLayer* AddLayerActionAfter(TLayer* AAfter, const QString& AKey, const QString& AName, TLayerType AType,
                                QAction* AAction, const QString& ADescription);
    // A built-in part of AParent, after the parent's last descendant in the group.
    TLayer* AddChild(TLayer* AParent, const QString& AKey, const QString& AName, TLayerType AType,
                     const QString& ADescription);
    // A part of AKind right before ABefore when that is a part of AParent, else as AddChild.
    TLayer* AddChildBefore(TLayer* AParent, TLayer* ABefore, TLayerKind AKind, const QString& AKey,
                           const QString& AName, TLayerType AType, const QString& ADescription);
    // As AddChild, with the default zoom range of two map scale factors (a
    // factor not above 0 leaves that end open).
    TLayer* AddPart(TLayer* AParent, const QString& AKey, const QString& AName, TLayerType AType,
                    const QString& ADescription, double AFromFactor, double AToFactor);
    // A part switched by the two callbacks; the parent's zoom settings stay.
    TLayer* AddSwitchPart(TLayer* AParent, TLayerKind AKind, const QString& AKey, const QString& AName,
                          TLayerType AType, TLayerGetVisible AGetVisible, TLayerSetVisible ASetVisible,
                          const QString& ADescription, const QString& ASwitchText);
    // ALayer becomes the master of AGroup when the group has none and the layer is in it.
    void SetMaster(TLayerGroup* AGroup, TLayer* ALayer);

    // ---- removing ----
    // Removes and frees every layer of AKind and every layer below one.
    void RemoveLayersOfKind(TLayerKind AKind);

    // ---- questions and hooks ----
    double CurrentZoomLevel() const { return FZoomSource ? FZoomSource() : 0.0; }
    // The layers Drawn at ALevel, group masters not counted.
    int DrawnCount(double ALevel) const;
    bool CanUnload(TLayer* ALayer) const;
    void Unload(TLayer* ALayer);
    // The layer that moves when ALayer is dragged in the layers pane.
    TLayer* MovableOf(TLayer* ALayer) const;
    bool CanMoveLayer(TLayer* ALayer, TLayer* ATarget) const;
    void MoveLayer(TLayer* ALayer, TLayer* ATarget);
    bool EditPointsAvailable() const { return FOnEditPoints && FCanEditPoints; }
    bool CanEditPoints(TLayer* ALayer) const;
    void EditPoints(TLayer* ALayer);

    // ---- drawing order ----
    void SetDrawOrder(const QStringList& AKeys);
    const QStringList& DrawKeys() const { return FDrawKeys; }
    // The layers in the order the map draws them (first underneath): the
    // layers of the drawing-order keys, then the rest in registration order;
    // each followed by its parts and the layers drawn after it. Each layer
    // once, group masters never.
    QList<TLayer*> DrawingSequence() const;

    // ---- change detection ----
    // "1" or "0" per layer in registration order, by Visible.
    QString Signature() const;
    // MainColor as eight upper-case hexadecimal digits and "," per layer with a colour.
    QString ColorSignature() const;

    // ---- events, run by the layers ----
    void ZoomRangeChanged(TLayer* ALayer);
    void ColorChanged(TLayer* ALayer);
    void LayerVisibilityChanged(TLayer* ALayer);
    void LayerToolbarChanged(TLayer* ALayer);

    // ---- the pinned-layers menu ----
    // Rebuilds AMenu: per group a caption and its pinned layers, a hint when
    // nothing is pinned, then a separator and ALayersAction.
    void FillPinnedMenu(QMenu* AMenu, QAction* ALayersAction);

    // ---- configuration ----
    void LoadFromConfig();
    void SaveToConfig();
    // Unpins AKey (and takes it off the toolbar) in the layers and the stored lists.
    void ForgetPin(const QString& AKey);
    // The stored key list with the chosen keys in it and the registered keys
    // that are not chosen taken out; stored order and unknown keys kept.
    static QString MergeLayerKeyList(const QString& AStored, const QStringList& AAll, const QStringList& AChosen);
    // The stored "Toolbar" list, else the built-in default configuration's.
    static QString ToolbarListText();

private:
    // Raises the duplicate-key error.
    void CheckNewKey(const QString& AKey) const;
    // Creates the layer and appends it to the registry's list (not to a group).
    TLayer* NewLayer(TLayerGroup* AGroup, const QString& AKey, const QString& AName, TLayerType AType,
                     QAction* AAction, const QString& ADescription);
    // Adds the part to the parent's parts and its group's list.
    TLayer* AddPartOf(TLayer* AParent, TLayer* ABefore, TLayerKind AKind, const QString& AKey, const QString& AName,
                      TLayerType AType, const QString& ADescription, bool AKeepZoomSettings);
    void Fire(const TLayerNotifyEvent& AEvent);

    std::vector<std::unique_ptr<TLayerGroup>> FGroups;
    std::vector<std::unique_ptr<TLayer>> FLayers;
    TLayerNotifyEvent FOnChange;
    TLayerNotifyEvent FOnColorChange;
    int FStructure = 0;
    QStringList FDrawKeys;
    TZoomLevelSource FZoomSource;
    TLayerUnloadEvent FOnUnload;
    TLayerMoveEvent FOnMoveLayer;
    TLayerCanEditFunc FCanEditPoints;
    TLayerEditEvent FOnEditPoints;
    TLayerCommandsFunc FLayerCommands;
    bool FLayerButtons = false;
    TLayerNotifyEvent FOnToolbarChange;
};

// ---------------------------------------------------------------------------
// The layers pane's bracket around a change of the registry's structure

// Code that frees, replaces or reorders registry layers brackets the change:
// the layers pane remembers its selection and empties its tree (Begin), so
// that no row points at a layer about to be freed, and rebuilds it and
// restores the selection (End). The main window installs them once; unset
// hooks do nothing.
struct TLayersChangeHooks
{
    std::function<void()> Begin;
    std::function<void()> End;
};
void SetLayersChangeHooks(TLayersChangeHooks AHooks);
const TLayersChangeHooks& LayersChangeHooks();

// Begin on construction, End however the scope ends.
class TLayersChangeScope
{
public:
    TLayersChangeScope();
    ~TLayersChangeScope();
    TLayersChangeScope(const TLayersChangeScope&) = delete;
    TLayersChangeScope& operator=(const TLayersChangeScope&) = delete;
};
