// The layer tree of the Layers pane: filling it from the registry, its check
// boxes, the 300 ms poll, the count line, drawing the rows' chips and zoom
// bars, reordering by dragging rows, unloading and the pop-up menu.
#include "FLayers.h"

#include "foundation/UConfig.h"
#include "mapdata/UGridLines.h"
#include "mapdata/ULayers.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>

namespace {

enum TRowKind
{
    // Starts at 1 because data missing from a row reads as 0, which is then neither a group nor a
    // layer.
    rkGroup = 1,
    rkLayer = 2,
};

// KindRole holds a TRowKind, ObjectRole the raw pointer to the TLayer or TLayerGroup as a
// quintptr, and IdRole the text that NodeId returns. The pointer may only be cast to the type
// KindRole names.
constexpr int KindRole = Qt::UserRole;
constexpr int ObjectRole = Qt::UserRole + 1;
constexpr int IdRole = Qt::UserRole + 2;

QColor RGB(int R, int G, int B)
{
    return QColor(R, G, B);
}

// A TColor keeps red in its lowest byte, then green, then blue: 0x0000FF becomes QColor(255, 0,
// 0).
QColor ColorOf(TColor AColor)
{
    return QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

// The absolute place of a row among all rows, top to bottom.
int AbsoluteIndex(QTreeWidget* ATree, const QTreeWidgetItem* AItem)
{
    // The iterator visits a parent before its children, so of two rows the one with the smaller
    // index stands higher in the tree. A row that is not in the tree gives -1.
    int index = 0;
    for (QTreeWidgetItemIterator it(ATree); *it; ++it, ++index)
        if (*it == AItem)
            return index;
    return -1;
}

// Follows the last child down through expanded rows. A row without children, or a collapsed one,
// is its own result. UpdateDragTarget uses it to put the insertion line below a whole branch.
QTreeWidgetItem* LastVisibleDescendant(QTreeWidgetItem* AItem)
{
    QTreeWidgetItem* last = AItem;
    while (last->childCount() > 0 && last->isExpanded())
        last = last->child(last->childCount() - 1);
    return last;
}

} // namespace

// Draws a row: bold groups, red failed layers, grey layers not drawn, and at
// the right end of layer rows the colour chip and the zoom bar with the
// map's zoom; the caption ends in "…" before them. Also the insertion line
// of a drag.
class TLayerRowDelegate : public QStyledItemDelegate
{
public:
    explicit TLayerRowDelegate(TFormLayers* AForm) : QStyledItemDelegate(AForm), FForm(AForm) {}

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        try
        {
            PaintRow(APainter, AOption, AIndex);
        }
        catch (...)
        {
            // A paint handler lets nothing through.
        }
    }

private:
    void PaintRow(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const
    {
        QStyleOptionViewItem opt(AOption);
        initStyleOption(&opt, AIndex);
        // The form's registry may be null; the row is then drawn plainly, without chip, bar or
        // state colours.
        TLayerRegistry* registry = FForm->FRegistry;
        const int kind = AIndex.data(KindRole).toInt();
        // The row holds a bare pointer that is dereferenced below, so rows have to be cleared
        // before the layers they stand for are destroyed. RememberAndClear does that.
        auto* layer = kind == rkLayer ? reinterpret_cast<TLayer*>(AIndex.data(ObjectRole).value<quintptr>()) : nullptr;
        auto* group =
            kind == rkGroup ? reinterpret_cast<TLayerGroup*>(AIndex.data(ObjectRole).value<quintptr>()) : nullptr;
        const bool selected = opt.state.testFlag(QStyle::State_Selected);
        const double zoom = registry ? registry->CurrentZoomLevel() : 0.0;
        if (group)
            opt.font.setBold(true);
        // A selected row keeps its highlight colours. Otherwise failure wins over grey, and grey
        // means that the group is inactive or that the layer is checked but not drawn at this
        // zoom. An unchecked layer in an active group keeps the normal text colour.
        if (layer && registry && !selected)
        {
            if (layer->Failed())
                opt.palette.setColor(QPalette::Text, RGB(192, 0, 0));
            else if (!layer->Group()->Active() || (layer->Visible() && !layer->Drawn(zoom)))
                opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::Disabled, QPalette::Text));
        }
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        const int right = FForm->FTree->viewport()->width();
        // The list by drawing order has no chips or bars, so its captions may use the whole width.
        const bool ends = layer && registry && !FForm->FOrderMode;
        if (!ends)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, APainter, opt.widget);
        else
        {
            // Placed from the viewport's right edge, not the row's, so that the bars line up at
            // each indentation. With a viewport 300 wide the bar covers x 196 to 291, the chip 178
            // to 187, and the caption ends at 172, or at 190 when there is no chip.
            const QRect bar(right - 104, opt.rect.top() + (opt.rect.height() - 6) / 2, 96, 6);
            TColor chipColor = 0;
            const bool chip = !layer->Failed() && FForm->ChipColor(layer, chipColor);
            const QRect chipRect(right - 122, opt.rect.top() + (opt.rect.height() - 10) / 2, 10, 10);
            const int limit = (chip ? chipRect.left() : bar.left()) - 6;
            // The whole row's background, then the item cut at the limit,
            // where Qt ends a longer caption in "…".
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, APainter, opt.widget);
            QStyleOptionViewItem cut(opt);
            // In a very narrow pane the limit can fall left of the row's start; the maximum keeps
            // the rectangle from turning inside out.
            cut.rect.setRight(std::max(cut.rect.left(), limit));
            cut.textElideMode = Qt::ElideRight;
            style->drawControl(QStyle::CE_ItemViewItem, &cut, APainter, opt.widget);
            if (!layer->Failed())
            {
                if (chip)
                {
                    APainter->setPen(Qt::gray);
                    APainter->setBrush(ColorOf(chipColor));
                    // With a pen, drawRect paints one pixel beyond the rectangle's width and
                    // height, so it is shrunk by one to fill exactly the 10 by 10 pixels of
                    // ChipRect.
                    APainter->drawRect(chipRect.adjusted(0, 0, -1, -1));
                }
                APainter->fillRect(bar, RGB(221, 221, 221));
                // A layer whose minimum lies above its maximum has no zoom range, and its bar
                // stays empty.
                if (layer->ZoomMin() <= layer->ZoomMax())
                {
                    const int x1 = TFormLayers::ZoomBarX(layer->ZoomMin(), bar.left(), bar.width());
                    // At least one pixel wide, so that a range of a single level can still be
                    // seen. For levels 10 to 15 on a bar starting at 196, x1 is 237 and x2 is 250.
                    const int x2 = std::max(TFormLayers::ZoomBarX(layer->ZoomMax(), bar.left(), bar.width()), x1 + 1);
                    const bool used = layer->Visible() && layer->Group()->Active() && layer->ZoomUsed();
                    APainter->fillRect(QRect(x1, bar.top(), x2 - x1, bar.height()),
                                       used ? RGB(64, 128, 192) : RGB(176, 176, 176));
                }
                // The map's zoom is drawn last, over the range, and stands out two pixels above
                // and below the bar.
                const int x = TFormLayers::ZoomBarX(zoom, bar.left(), bar.width());
                APainter->fillRect(QRect(x - 1, bar.top() - 2, 2, bar.height() + 4), RGB(216, 0, 0));
            }
        }
        // The delegate gets a model index, not an item, so the marked row is recognised by its
        // node id.
        if (FForm->FMarkItem && AIndex.data(IdRole).toString() == TFormLayers::NodeId(FForm->FMarkItem))
        {
            // Both positions keep the two-pixel line inside the marked row itself, where the
            // painting of a neighbouring row does not cover it.
            const int y = FForm->FMarkAfter ? opt.rect.bottom() - 1 : opt.rect.top();
            APainter->fillRect(QRect(0, y, right, 2), opt.palette.color(QPalette::Text));
        }
    }

    TFormLayers* FForm;
};

// ---------------------------------------------------------------------------
// Rows and their objects

int TFormLayers::ZoomBarX(double ALevel, int ABarLeft, int ABarWidth)
{
    // Levels -5 to 30 are spread over the bar's pixels; levels outside are moved to the nearer
    // end, and a level that is not finite counts as -5. With left 196 and width 96, level -5 gives
    // 196, 12.5 gives 244 and 30 gives 291, the bar's last pixel.
    const double level = std::isfinite(ALevel) ? std::clamp(ALevel, -5.0, 30.0) : -5.0;
    return ABarLeft + int(std::lround((level + 5) / 35 * (ABarWidth - 1)));
}

// The order of the tests decides: a failed layer gets image 18 whatever its origin, and built-in
// or file data win over the layer type. Unloadable layers use a second set of type images 8 places
// further on, so type 3 gives 11 instead of 3.
int TFormLayers::ImageIndexOf(const TLayer* ALayer)
{
    if (ALayer->Failed())
        return 18;
    if (ALayer->DataOrigin() == ldoBuiltIn)
        return 16;
    if (ALayer->DataOrigin() == ldoFile)
        return 17;
    if (ALayer->Unloadable())
        return int(ALayer->LayerType()) + 8;
    return int(ALayer->LayerType());
}

// Null for no item and for a group row, so callers can pass currentItem() or itemAt() unchecked.
TLayer* TFormLayers::LayerOfItem(const QTreeWidgetItem* AItem)
{
    if (!AItem || AItem->data(0, KindRole).toInt() != rkLayer)
        return nullptr;
    return reinterpret_cast<TLayer*>(AItem->data(0, ObjectRole).value<quintptr>());
}

TLayerGroup* TFormLayers::GroupOfItem(const QTreeWidgetItem* AItem)
{
    if (!AItem || AItem->data(0, KindRole).toInt() != rkGroup)
        return nullptr;
    return reinterpret_cast<TLayerGroup*>(AItem->data(0, ObjectRole).value<quintptr>());
}

// A group row stands for its master layer, whose visibility its check box shows and sets. The
// result can be null, which SyncChecks and TreeItemChanged test for.
TLayer* TFormLayers::LayerOfNode(const QTreeWidgetItem* AItem)
{
    if (TLayerGroup* group = GroupOfItem(AItem))
        return group->Master();
    return LayerOfItem(AItem);
}

// Layer rows have "L" and the layer's key, group rows "G" and the group's name; the prefix keeps a
// key and a name that are equal apart. Ids outlast a rebuild, item pointers do not.
QString TFormLayers::NodeId(const QTreeWidgetItem* AItem)
{
    return AItem ? AItem->data(0, IdRole).toString() : QString();
}

QTreeWidgetItem* TFormLayers::ItemOf(const QString& ANodeId) const
{
    // An empty id means that no row was remembered, so it must match nothing.
    if (ANodeId.isEmpty())
        return nullptr;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (NodeId(*it) == ANodeId)
            return *it;
    return nullptr;
}

// Null also when a group row is current; callers that want the group use GroupOfItem.
TLayer* TFormLayers::SelectedLayer() const
{
    return FTree ? LayerOfItem(FTree->currentItem()) : nullptr;
}

QString TFormLayers::LayerCaption(const TLayer* ALayer) const
{
    return ALayer->Failed() ? ALayer->Name() + QStringLiteral(" (could not be read)") : ALayer->Name();
}

// A part of the grid lines takes its colour from its owner's style, before the layer's own colour
// is asked for. When the result is false, AColor is left as it was.
bool TFormLayers::ChipColor(const TLayer* ALayer, TColor& AColor) const
{
    if (const TGridPart* part = TGridLines::PartOf(ALayer))
    {
        AColor = part->Owner()->Style(part).EquatorColor;
        return true;
    }
    if (ALayer->HasColor())
    {
        AColor = ALayer->DrawnColor();
        return true;
    }
    return false;
}

// Must give the same rectangle as the chip in TLayerRowDelegate::PaintRow, or clicks miss the
// painted chip. Change the 122 and the 10 in both places.
QRect TFormLayers::ChipRect(const QTreeWidgetItem* AItem) const
{
    const QRect row = FTree->visualItemRect(AItem);
    const int right = FTree->viewport()->width();
    return QRect(right - 122, row.top() + (row.height() - 10) / 2, 10, 10);
}

QTreeWidgetItem* TFormLayers::ChipNodeAt(const QPoint& APoint) const
{
    if (FOrderMode)
        return nullptr;
    QTreeWidgetItem* item = FTree->itemAt(APoint);
    TLayer* layer = LayerOfItem(item);
    TColor color = 0;
    if (!layer || layer->Failed() || !ChipColor(layer, color))
        return nullptr;
    // Two pixels of margin make the chip's target 14 by 14 pixels.
    return ChipRect(item).adjusted(-2, -2, 2, 2).contains(APoint) ? item : nullptr;
}

// ---------------------------------------------------------------------------
// Building

void TFormLayers::BuildTree()
{
    FTree = new QTreeWidget(FPaneTop);
    FTree->setObjectName(QStringLiteral("TreeLayers"));
    FTree->setColumnCount(1);
    FTree->setHeaderHidden(true);
    FTree->header()->setStretchLastSection(true);
    FTree->setRootIsDecorated(false);
    // Rows cannot be folded by the user, so the state that expandAll leaves in RebuildTree lasts.
    FTree->setItemsExpandable(false);
    FTree->setIndentation(19);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setIconSize(QSize(16, 16));
    FTree->setTextElideMode(Qt::ElideRight);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->setItemDelegate(new TLayerRowDelegate(this));
    // Keys arrive at the tree and mouse events at its viewport, so eventFilter has to watch both.
    FTree->installEventFilter(this);
    FTree->viewport()->installEventFilter(this);
    // itemChanged comes for a change of icon, text or flags as well as for a click on a check box.
    // Code that alters rows itself sets FUpdating, so that TreeItemChanged does not take it for
    // the user's click.
    connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem) { TreeItemChanged(AItem); });
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this]() { TreeSelectionChanged(); });
    connect(FTree, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& APoint) { TreeContextMenu(APoint); });

    FTimerSync = new QTimer(this);
    FTimerSync->setInterval(300);
    connect(FTimerSync, &QTimer::timeout, this, [this]() { TimerSyncTimer(); });
    // Runs only during a drag: TreeMouseMove starts it and EndLayerDrag stops it.
    FTimerDrag = new QTimer(this);
    FTimerDrag->setInterval(80);
    connect(FTimerDrag, &QTimer::timeout, this, [this]() { TimerDragTimer(); });

    FPopupTree = new QMenu(this);
    FPopupTree->setObjectName(QStringLiteral("PopupTree"));
    FMiPin = FPopupTree->addAction(QStringLiteral("Pin to the Layers Drop-down"));
    FMiPin->setCheckable(true);
    FMiToolbar = FPopupTree->addAction(QStringLiteral("Show on the Toolbar"));
    FMiToolbar->setCheckable(true);
    FMiToolbar->setVisible(false);
    FMiEditPoints = FPopupTree->addAction(QStringLiteral("Edit Points"));
    FMiEditPoints->setVisible(false);
    // The text after the tab is only shown at the right of the menu item; the Delete key itself is
    // handled in eventFilter.
    FMiUnload = FPopupTree->addAction(QStringLiteral("Unload (Close the Layer File)\tDel"));
    // Qt flips a checkable action before this runs, so the new value is taken from the layer, not
    // from the action. PopupTreePopup sets the check mark again before the menu is next shown.
    connect(FMiPin, &QAction::triggered, this, [this]() {
        TLayer* layer = SelectedLayer();
        if (layer && layer->CanPin())
            layer->SetPinned(!layer->Pinned());
        UpdateInfo();
    });
    connect(FMiToolbar, &QAction::triggered, this, [this]() {
        TLayer* layer = SelectedLayer();
        if (layer && layer->CanPin())
            layer->SetOnToolbar(!layer->OnToolbar());
        UpdateInfo();
    });
    connect(FMiEditPoints, &QAction::triggered, this, [this]() {
        if (FRegistry && SelectedLayer())
            FRegistry->EditPoints(SelectedLayer());
    });
    connect(FMiUnload, &QAction::triggered, this, [this]() { UnloadSelected(); });
}

void TFormLayers::RebuildTree()
{
    // The insertion mark and FChipNode point to items that clear() deletes below, so both are
    // dropped first, and a drag under way ends without a move.
    EndLayerDrag(false);
    FChipNode = nullptr;
    // After RememberAndClear the tree is already empty and the top row is known only from
    // FKeepTop; otherwise it is read from the tree as it stands.
    const QString topId = !FKeepTop.isEmpty() ? FKeepTop : NodeId(FTree->itemAt(QPoint(1, 1)));
    FKeepTop.clear();
    QString selectKey, selectGroup;
    // What RememberAndClear kept goes first. Without it the current row is used, noted by key or
    // name because its item is about to be deleted.
    if (!FKeepKey.isEmpty() || !FKeepGroup.isEmpty())
    {
        selectKey = FKeepKey;
        selectGroup = FKeepGroup;
    }
    else if (TLayer* layer = SelectedLayer())
        selectKey = layer->Key();
    else if (TLayerGroup* group = GroupOfItem(FTree->currentItem()))
        selectGroup = group->Name();
    FKeepKey.clear();
    FKeepGroup.clear();

    // Clearing and refilling the tree sends change and selection signals; the flag makes
    // TreeItemChanged and TreeSelectionChanged ignore them.
    FUpdating = true;
    FTree->setUpdatesEnabled(false);
    FTree->clear();
    QTreeWidgetItem* select = nullptr;
    auto layerItem = [&](QTreeWidgetItem* AParent, TLayer* ALayer) {
        auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(FTree);
        // No check box yet: SyncChecks decides which rows get one.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setData(0, KindRole, int(rkLayer));
        item->setData(0, ObjectRole, QVariant::fromValue(quintptr(ALayer)));
        item->setData(0, IdRole, QStringLiteral("L") + ALayer->Key());
        item->setText(0, FOrderMode ? LayerCaption(ALayer) + QStringLiteral("  (") + ALayer->Group()->Name() + u')'
                                    : LayerCaption(ALayer));
        item->setIcon(0, LayerTypeImage(ImageIndexOf(ALayer)));
        if (!selectKey.isEmpty() && ALayer->Key() == selectKey)
            select = item;
        return item;
    };
    if (FRegistry)
    {
        // Noted here so that the next TimerSyncTimer does not see the structure just built as a
        // change and rebuild again.
        FStructure = FRegistry->Structure();
        if (FOrderMode)
        {
            for (TLayer* layer : FRegistry->DrawingSequence())
                layerItem(nullptr, layer);
        }
        else
        {
            // Finds the row of a layer's parent. It holds only layers already added, so a child
            // listed before its parent, or whose parent is a master, goes directly under the group
            // row.
            QHash<const TLayer*, QTreeWidgetItem*> rows;
            for (int g = 0; g < FRegistry->GroupCount(); ++g)
            {
                TLayerGroup* group = FRegistry->Groups(g);
                auto* groupRow = new QTreeWidgetItem(FTree);
                groupRow->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                groupRow->setData(0, KindRole, int(rkGroup));
                groupRow->setData(0, ObjectRole, QVariant::fromValue(quintptr(group)));
                groupRow->setData(0, IdRole, QStringLiteral("G") + group->Name());
                groupRow->setText(0, group->Name());
                groupRow->setIcon(0, LayerTypeImage(7));
                if (!selectGroup.isEmpty() && group->Name() == selectGroup)
                    select = groupRow;
                for (int i = 0; i < group->Count(); ++i)
                {
                    TLayer* layer = group->Layers(i);
                    // The master has no row of its own; the group row stands for it.
                    if (layer == group->Master())
                        continue;
                    QTreeWidgetItem* parentRow = layer->Parent() ? rows.value(layer->Parent()) : nullptr;
                    // A layer with children swaps its type image for that of a group, 7, or 15
                    // when it can be unloaded, which is the same step of 8 as in ImageIndexOf.
                    if (parentRow)
                        parentRow->setIcon(0, LayerTypeImage(layer->Parent()->Unloadable() ? 15 : 7));
                    rows.insert(layer, layerItem(parentRow ? parentRow : groupRow, layer));
                }
            }
        }
    }
    FTree->expandAll();
    FTree->setUpdatesEnabled(true);
    // Only after expandAll do the rows have their final places. If the old top row is gone, the
    // tree is not scrolled here.
    if (QTreeWidgetItem* top = ItemOf(topId))
        FTree->scrollToItem(top, QAbstractItemView::PositionAtTop);
    // When the earlier selection no longer exists, the first row is taken. In an empty tree select
    // stays null and nothing is current.
    if (!select && FTree->topLevelItemCount() > 0)
        select = FTree->topLevelItem(0);
    FTree->setCurrentItem(select);
    FUpdating = false;
    // SyncChecks sets FUpdating itself and ends by clearing it, so it belongs after the flagged
    // part, not inside it. UpdateInfo is called outright because the selection signal was ignored
    // above.
    SyncChecks();
    UpdateInfo();
}

void TFormLayers::SyncChecks()
{
    FUpdating = true;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
    {
        QTreeWidgetItem* item = *it;
        TLayer* layer = LayerOfNode(item);
        // No box for a group without a master, nor on the own row of a failed layer that can be
        // unloaded. A group row keeps its box even if its master is such a layer, since
        // LayerOfItem is null for it.
        const bool box = layer && !(layer->Failed() && layer->Unloadable() && LayerOfItem(item));
        if (!box)
        {
            if (item->flags().testFlag(Qt::ItemIsUserCheckable))
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            // The flag only lets the user toggle the box; it is the stored state that makes Qt
            // draw it, so both have to go.
            if (item->data(0, Qt::CheckStateRole).isValid())
                item->setData(0, Qt::CheckStateRole, QVariant());
            continue;
        }
        if (!item->flags().testFlag(Qt::ItemIsUserCheckable))
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const Qt::CheckState state = layer->Visible() ? Qt::Checked : Qt::Unchecked;
        // Written only when it differs, which spares a change signal and a repaint for each
        // unchanged row.
        if (!item->data(0, Qt::CheckStateRole).isValid() || item->checkState(0) != state)
            item->setCheckState(0, state);
    }
    FUpdating = false;
    // Records the state now shown, so that the poll does not answer it with another SyncChecks.
    if (FRegistry)
        FSignature = FRegistry->Signature();
    UpdateCount();
    FTree->viewport()->update();
}

// Notes the top row and the selection, then removes the rows, so that none keeps a pointer to a
// layer or group. The next RebuildTree uses the notes up. It must run while the rows and their
// objects still exist, since it reads the key or name through them.
void TFormLayers::RememberAndClear()
{
    EndLayerDrag(false);
    FChipNode = nullptr;
    FKeepKey.clear();
    FKeepGroup.clear();
    FKeepTop = NodeId(FTree->itemAt(QPoint(1, 1)));
    if (TLayer* layer = SelectedLayer())
        FKeepKey = layer->Key();
    else if (TLayerGroup* group = GroupOfItem(FTree->currentItem()))
        FKeepGroup = group->Name();
    // Without the flag, the selection signal from clear() would reach TreeSelectionChanged, which
    // would wipe the key and group just stored.
    FUpdating = true;
    FTree->clear();
    FUpdating = false;
}

void TFormLayers::SelectKey(const QString& AKey)
{
    TLayer* layer = FRegistry ? FRegistry->Find(AKey) : nullptr;
    // A key without a layer or without a row leaves the selection alone. A master layer, for
    // example, has no row in the grouped list.
    QTreeWidgetItem* item = layer ? ItemOf(QStringLiteral("L") + layer->Key()) : nullptr;
    if (!item)
        return;
    FTree->setCurrentItem(item);
    FTree->scrollToItem(item);
}

void TFormLayers::TreeItemChanged(QTreeWidgetItem* AItem)
{
    if (FUpdating || !FRegistry)
        return;
    TLayer* layer = LayerOfNode(AItem);
    if (!layer || !AItem->flags().testFlag(Qt::ItemIsUserCheckable))
        return;
    // On a group row this shows or hides the master. SyncChecks then sets the boxes to what the
    // registry really holds, so one the registry did not follow returns to its old state.
    layer->SetVisible(AItem->checkState(0) == Qt::Checked);
    SyncChecks();
    UpdateInfo();
}

void TFormLayers::TreeSelectionChanged()
{
    if (FUpdating)
        return;
    // A selection made by the user replaces the one remembered for the next rebuild.
    FKeepKey.clear();
    FKeepGroup.clear();
    UpdateInfo();
}

// ---------------------------------------------------------------------------
// Polling and the count line

void TFormLayers::TimerSyncTimer()
{
    // Between the two halves of a bracket the registry is being changed.
    if (!FRegistry || !isVisible() || FChangeDepth > 0)
        return;
    // The checks run from the widest change to the smallest, and each handles its change and
    // returns. A colour change that comes together with a new structure is therefore picked up on
    // a later tick, as its stored signature is still the old one.
    if (FRegistry->Structure() != FStructure)
    {
        RebuildTree();
        return;
    }
    if (FRegistry->Signature() != FSignature)
    {
        SyncChecks();
        UpdateInfo();
        return;
    }
    const QString colors = FRegistry->ColorSignature();
    if (colors != FColorSignature)
    {
        FColorSignature = colors;
        UpdateStyleTab();
        FTree->viewport()->update();
        return;
    }
    // The grid's style has its own signature, compared apart from that of the layer colours.
    if (TGridLines* grid = RegistryGridLines(); grid && grid->Signature() != FGridSignature)
    {
        FGridSignature = grid->Signature();
        UpdateStyleTab();
        FTree->viewport()->update();
        return;
    }
    // Compared in hundredths of a level, so smaller movements cause no repaint: 12.341 and 12.344
    // both give 1234, while 12.346 gives 1235. UpdateCount stores the new key.
    if (std::lround(FRegistry->CurrentZoomLevel() * 100) != FZoomKey)
    {
        UpdateCount();
        FTree->viewport()->update();
    }
}

void TFormLayers::UpdateCount()
{
    if (!FRegistry)
    {
        FLabelCount->clear();
        return;
    }
    int all = 0, shown = 0;
    for (int i = 0; i < FRegistry->LayerCount(); ++i)
    {
        TLayer* layer = FRegistry->Layers(i);
        // Masters are shown as group rows and are not counted as layers: a group with a master and
        // three layers, two of them visible, adds 2 to shown and 3 to all.
        if (layer->Group() && layer->Group()->Master() == layer)
            continue;
        ++all;
        if (layer->Visible())
            ++shown;
    }
    const double zoom = FRegistry->CurrentZoomLevel();
    const int drawn = FRegistry->DrawnCount(zoom);
    FZoomKey = int(std::lround(zoom * 100));
    QString text = QStringLiteral("%1 of %2 layers shown, %3 drawn at zoom %4")
                       .arg(shown)
                       .arg(all)
                       .arg(drawn)
                       .arg(ZoomLevelText(zoom));
    // Tells checked layers that are not drawn at this zoom from a list with nothing checked.
    if (shown > 0 && drawn == 0)
        text += QStringLiteral(" (nothing drawn)");
    FLabelCount->setText(text);
}

// ---------------------------------------------------------------------------
// Mouse and keys: dragging rows, colour chips, Delete and Escape

bool TFormLayers::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    try
    {
        if (FTree && AWatched == FTree->viewport())
        {
            switch (AEvent->type())
            {
            case QEvent::MouseButtonPress:
                // The press is passed on, so the tree still selects the row or toggles its box.
                TreeMousePress(static_cast<QMouseEvent*>(AEvent));
                break;
            case QEvent::MouseMove:
                TreeMouseMove(static_cast<QMouseEvent*>(AEvent));
                // While a row is dragged the tree does not move its selection.
                return FDragging;
            case QEvent::MouseButtonRelease:
            {
                // Read beforehand, because TreeMouseRelease ends the drag and clears FDragging.
                const bool dragging = FDragging;
                TreeMouseRelease(static_cast<QMouseEvent*>(AEvent));
                return dragging;
            }
            case QEvent::Resize:
                if (FTree->viewport()->width() != FTreeWidth)
                {
                    // Chips and bars are placed from the right edge.
                    FTreeWidth = FTree->viewport()->width();
                    FTree->viewport()->update();
                }
                break;
            default:
                break;
            }
        }
        else if (AWatched == FTree && AEvent->type() == QEvent::KeyPress)
        {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            // FDragLayer is set from the press on, so Escape also cancels a drag that has not
            // passed the threshold. At other times the key goes on to the tree.
            if (key->key() == Qt::Key_Escape && FDragLayer)
            {
                EndLayerDrag(false);
                return true;
            }
            // A set of grid lines is deleted, any other layer unloaded. The key is used up even
            // when nothing could be removed.
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier)
            {
                const TGridPart* part = TGridLines::PartOf(SelectedLayer());
                if (part && part->IsSet())
                    GridDeleteClick();
                else
                    UnloadSelected();
                return true;
            }
        }
        else if (AEvent->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton &&
                 (AWatched == FShapeSwatch || AWatched == FGridEquSwatch || AWatched == FGridPolSwatch))
        {
            // A release inside a swatch clicks its Change... button.
            auto* swatch = static_cast<QWidget*>(AWatched);
            QPushButton* button = AWatched == FShapeSwatch    ? FBtnChangeColor
                                  : AWatched == FGridEquSwatch ? FGridEquBtn
                                                               : FGridPolBtn;
            // Qt sends the release to the widget that was pressed, even when the mouse has left
            // it, hence the test of the position. click() would also work on a hidden button, so
            // visibility is tested too.
            if (swatch->rect().contains(static_cast<QMouseEvent*>(AEvent)->position().toPoint()) &&
                button->isVisible() && button->isEnabled())
                button->click();
        }
    }
    catch (...)
    {
        // Input handlers let nothing through.
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TFormLayers::TreeMousePress(QMouseEvent* AEvent)
{
    // A press of any button first drops an unfinished drag, without a move.
    EndLayerDrag(false);
    FChipNode = nullptr;
    if (AEvent->button() != Qt::LeftButton || !FRegistry)
        return;
    const QPoint point = AEvent->position().toPoint();
    QTreeWidgetItem* item = FTree->itemAt(point);
    if (item && item->flags().testFlag(Qt::ItemIsUserCheckable))
    {
        // Not on the row's check box.
        QStyleOptionViewItem opt;
        opt.initFrom(FTree);
        opt.rect = FTree->visualItemRect(item);
        // The style reserves room for the check box only when these features are set; without them
        // the rectangle would not match the painted box.
        opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = FTree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, FTree);
        if (box.adjusted(-2, -2, 2, 2).contains(point))
            return;
    }
    // One press can prepare both a chip click and a drag; TreeMouseRelease decides by whether the
    // mouse has moved far enough.
    FChipNode = ChipNodeAt(point);
    TLayer* layer = LayerOfItem(item);
    // With no target the registry is asked whether the layer can be moved at all. FDragging stays
    // false until the threshold is passed.
    if (layer && FRegistry->CanMoveLayer(layer, nullptr))
    {
        FDragLayer = layer;
        FDragStart = FDragPos = point;
    }
}

void TFormLayers::TreeMouseMove(QMouseEvent* AEvent)
{
    if (!FDragLayer)
        return;
    FDragPos = AEvent->position().toPoint();
    if (!FDragging)
    {
        const int threshold = QApplication::startDragDistance();
        // Reaching the distance in one direction is enough. With a distance of 10, a move of 4 by
        // 9 pixels is still a click and one of 4 by 10 starts the drag.
        if (std::abs(FDragPos.x() - FDragStart.x()) < threshold && std::abs(FDragPos.y() - FDragStart.y()) < threshold)
            return;
        FDragging = true;
        // Keeps scrolling while the mouse rests near an edge and sends no move events.
        FTimerDrag->start();
    }
    UpdateDragTarget();
}

void TFormLayers::TreeMouseRelease(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return;
    const QPoint point = AEvent->position().toPoint();
    bool started = false;
    if (FDragLayer)
    {
        started = FDragging;
        if (FDragging)
        {
            // The target is worked out once more at the point of release, so the drop does not
            // depend on the last move event.
            FDragPos = point;
            UpdateDragTarget();
        }
        EndLayerDrag(FDragging);
    }
    QTreeWidgetItem* chip = FChipNode;
    FChipNode = nullptr;
    // The chip opens its colour only if no drag began and the release is on the chip of the row
    // that was pressed.
    if (!started && chip && ChipNodeAt(point) == chip)
        EditChipColor(chip);
}

void TFormLayers::SetInsertMark(QTreeWidgetItem* AItem, bool AAfter)
{
    // Called on each move of a drag, so an unchanged mark causes no repaint.
    if (AItem == FMarkItem && AAfter == FMarkAfter)
        return;
    FMarkItem = AItem;
    FMarkAfter = AAfter;
    FTree->viewport()->update();
}

void TFormLayers::UpdateDragTarget()
{
    if (!FDragLayer || !FRegistry)
        return;
    TLayer* row = LayerOfItem(FTree->itemAt(FDragPos));
    // The row under the mouse is not always the layer that takes part in the move: MovableOf names
    // that one, and the line is drawn at its row. With no valid target FDragTarget is null, and a
    // drop changes nothing.
    FDragTarget = row && FRegistry->CanMoveLayer(FDragLayer, row) ? FRegistry->MovableOf(row) : nullptr;
    QTreeWidgetItem* targetRow = FDragTarget ? ItemOf(QStringLiteral("L") + FDragTarget->Key()) : nullptr;
    QTreeWidgetItem* dragRow = ItemOf(QStringLiteral("L") + FDragLayer->Key());
    if (FDragTarget && targetRow && dragRow)
    {
        // Dragging down puts the layer after the target, dragging up before it. Row 2 dragged onto
        // row 5 with the children 6 and 7 shows the line under row 7; row 5 dragged onto row 2
        // shows it above row 2.
        if (AbsoluteIndex(FTree, dragRow) < AbsoluteIndex(FTree, targetRow))
            SetInsertMark(LastVisibleDescendant(targetRow), true);
        else
            SetInsertMark(targetRow, false);
        FTree->viewport()->setCursor(Qt::DragMoveCursor);
    }
    else
    {
        SetInsertMark(nullptr, false);
        FTree->viewport()->setCursor(Qt::ForbiddenCursor);
    }
}

void TFormLayers::TimerDragTimer()
{
    if (!FDragging)
        return;
    QScrollBar* bar = FTree->verticalScrollBar();
    // One step per tick in a strip at either edge, and beyond it: in a viewport 200 high, y up to
    // 13 scrolls up and y from 187 scrolls down.
    if (FDragPos.y() <= 13)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (FDragPos.y() > FTree->viewport()->height() - 14)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Scrolling puts another row under a resting mouse.
    UpdateDragTarget();
}

void TFormLayers::EndLayerDrag(bool ADrop)
{
    // The drag is copied and all its state cleared before MoveLayer is called. If the move leads
    // to RebuildTree, which calls this method again, that call finds no drag left. For the same
    // reason it can be called when nothing is being dragged.
    TLayer* layer = FDragLayer;
    TLayer* target = FDragTarget;
    const bool wasDragging = FDragging;
    FDragLayer = nullptr;
    FDragTarget = nullptr;
    FDragging = false;
    if (FTimerDrag)
        FTimerDrag->stop();
    if (FTree)
    {
        SetInsertMark(nullptr, false);
        if (wasDragging)
            FTree->viewport()->unsetCursor();
    }
    if (ADrop && layer && target && FRegistry)
        FRegistry->MoveLayer(layer, target);
}

// ---------------------------------------------------------------------------
// Unloading and the pop-up menu

void TFormLayers::UnloadSelected()
{
    TLayer* layer = SelectedLayer();
    // The Delete key comes here whatever is selected, so the test cannot be left to the menu.
    if (!FRegistry || !layer || !FRegistry->CanUnload(layer))
        return;
    // Several rows can come from one file and vanish together, so the row selected next has to
    // belong to another file.
    const QString file = layer->UnloadFile();
    QTreeWidgetItem* current = FTree->currentItem();
    QTreeWidgetItem* next = nullptr;
    if (FOrderMode)
    {
        const int index = FTree->indexOfTopLevelItem(current);
        auto other = [&](int AIndex) {
            TLayer* l = LayerOfItem(FTree->topLevelItem(AIndex));
            return !l || l->UnloadFile() != file;
        };
        // Takes the nearest row above from another file, and only if there is none the nearest
        // below. With rows of files a, b, b, c and the third one current, the first is selected.
        for (int i = index - 1; i >= 0 && !next; --i)
            if (other(i))
                next = FTree->topLevelItem(i);
        for (int i = index + 1; i < FTree->topLevelItemCount() && !next; ++i)
            if (other(i))
                next = FTree->topLevelItem(i);
    }
    else
    {
        // In the grouped list the enclosing group row is selected, past any parent layers.
        for (QTreeWidgetItem* up = current->parent(); up && !next; up = up->parent())
            if (GroupOfItem(up))
                next = up;
    }
    // Done before unloading, while the rows still stand, so that a rebuild which follows finds a
    // selection that still exists.
    if (next)
        FTree->setCurrentItem(next);
    FRegistry->Unload(layer);
}

void TFormLayers::TreeContextMenu(const QPoint& APoint)
{
    // The menu's actions work on the selected layer, so a right click selects the row first. A
    // click on empty space keeps the selection.
    if (QTreeWidgetItem* item = FTree->itemAt(APoint))
        FTree->setCurrentItem(item);
    PopupTreePopup();
    FPopupTree->popup(FTree->viewport()->mapToGlobal(APoint));
}

void TFormLayers::PopupTreePopup()
{
    // Null for a group row or no selection; the items that need a layer are then disabled.
    TLayer* layer = SelectedLayer();
    FMiPin->setEnabled(layer && layer->CanPin());
    FMiPin->setChecked(layer && layer->Pinned());
    FMiToolbar->setVisible(FRegistry && FRegistry->LayerButtons());
    FMiToolbar->setEnabled(layer && layer->CanPin());
    FMiToolbar->setChecked(layer && layer->OnToolbar());
    FMiUnload->setEnabled(FRegistry && layer && FRegistry->CanUnload(layer));
    FMiEditPoints->setVisible(FRegistry && FRegistry->EditPointsAvailable());
    FMiEditPoints->setEnabled(FRegistry && layer && FRegistry->CanEditPoints(layer));
    const TGridPart* part = TGridLines::PartOf(layer);
    // The grid items show while grid lines are selected, except on a part that is not a set.
    // Deleting also needs an actual set.
    const bool gridItems = SelectedGridLines() && (!part || part->IsSet());
    FMiGridSep->setVisible(gridItems);
    FMiGridNew->setVisible(gridItems);
    FMiGridDelete->setVisible(gridItems);
    FMiGridDelete->setEnabled(part && part->IsSet());
    FMiGridRestore->setVisible(gridItems);

    // Deleting an action takes it out of the menu as well. The old actions go before FCommands is
    // refilled, because they hold indexes into it.
    for (QAction* item : FCommandItems)
        delete item;
    FCommandItems.clear();
    FCommands.clear();
    if (layer && FRegistry && FRegistry->LayerCommandsFunc())
    {
        const QList<TLayerCommand> commands = FRegistry->LayerCommandsFunc()(layer);
        FCommands.assign(commands.begin(), commands.end());
    }
    if (FCommands.empty())
        return;
    FCommandItems.push_back(FPopupTree->addSeparator());
    for (int i = 0; i < int(FCommands.size()); ++i)
    {
        // A caption of "-" stands for a separator. It still uses up an index, so in the list Open,
        // -, Export the last command runs entry 2.
        if (FCommands[size_t(i)].Caption == QStringLiteral("-"))
        {
            FCommandItems.push_back(FPopupTree->addSeparator());
            continue;
        }
        QAction* item = FPopupTree->addAction(FCommands[size_t(i)].Caption);
        item->setEnabled(FCommands[size_t(i)].Enabled);
        // Holds the index, not the command, so FCommands has to stay unchanged while the menu is
        // in use. A command without Execute does nothing.
        connect(item, &QAction::triggered, this, [this, i]() {
            if (i >= 0 && i < int(FCommands.size()) && FCommands[size_t(i)].Execute)
                FCommands[size_t(i)].Execute();
        });
        FCommandItems.push_back(item);
    }
}

void TFormLayers::SetOrderMode(bool AValue)
{
    // Set first, because RebuildTree chooses between the grouped list and the list by order from
    // it. A selected layer is found again by its key; a selected group has no row in the list by
    // order, and the first row is taken instead.
    FOrderMode = AValue;
    if (Config)
        Config->WriteBool(QStringLiteral("Layers"), QStringLiteral("PaneListByOrder"), AValue);
    UpdateIntro();
    UpdatePaneButtons();
    RebuildTree();
}

void TFormLayers::EditChipColor(QTreeWidgetItem* AItem)
{
    // The colour handlers called below take no row, so the clicked one is made current first.
    FTree->setCurrentItem(AItem);
    if (TGridLines::PartOf(SelectedLayer()))
        GridColorClick(false);
    else
        BtnChangeColorClick();
}
