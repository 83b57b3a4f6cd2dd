// The layer registry: building, removing, questions and hooks, the drawing
// sequence, change detection, the pinned-layers menu and the settings in the
// configuration section "Layers".
#include "ULayers.h"

#include "UMapDataText.h"
#include "foundation/CorDOM.h"
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/UStrUtils.h"

#include <QMenu>
#include <algorithm>
#include <unordered_set>

namespace {

const QString LayersSection = QStringLiteral("Layers");
const QString PinnedOption = QStringLiteral("Pinned");
const QString ToolbarOption = QStringLiteral("Toolbar");

const QString PartsZoomNote = QStringLiteral(
    "This layer is drawn through its parts, shown below it in the list. Each part has its own zoom range: "
    "select the part to change it.");

// Gives the index of the first entry that SameTextAscii accepts, or -1, so callers can fetch the
// list's own spelling of a key as well as test for it.
int IndexOfText(const QStringList& AList, const QString& AText)
{
    for (int i = 0; i < AList.size(); ++i)
        if (SameTextAscii(AList[i], AText))
            return i;
    return -1;
}

bool ContainsText(const QStringList& AList, const QString& AText)
{
    return IndexOfText(AList, AText) >= 0;
}

QString ConfigString(const QString& AName)
{
    return Config ? Config->ReadString(LayersSection, AName, QString()) : QString();
}

// Without a configuration the write is dropped, just as ConfigString then reads every option as
// empty. Callers using this pair need no check of their own.
void WriteConfigString(const QString& AName, const QString& AValue)
{
    if (Config)
        Config->WriteString(LayersSection, AName, AValue);
}

// The option's value when the configuration holds the option (also an empty
// one); false when it does not.
bool StoredOption(const QString& ASection, const QString& AName, QString& AValue)
{
    // Looks the option up in the document itself, because ReadString with an empty default returns
    // the same text for a missing option and for one stored empty. ToolbarListText depends on that
    // difference.
    if (!Config || !Config->Root())
        return false;
    const INodePtr section = Config->Root()->GetNodeList()->FindByAttr(u"Name", ASection, false);
    if (!section)
        return false;
    const INodePtr option = section->GetNodeList()->FindByAttr(u"Name", AName, false);
    if (!option)
        return false;
    AValue = option->GetAttr(u"Value");
    return true;
}

// Deletes every entry equal to AKey after trimming; true when any went.
bool DeleteKey(QStringList& AList, const QString& AKey)
{
    const qsizetype before = AList.size();
    AList.removeIf([&](const QString& AEntry) { return SameTextAscii(TrimmedText(AEntry), AKey); });
    return AList.size() != before;
}

// The adding methods call this before they touch any list, so a missing argument throws and leaves
// the registry unchanged. AWhat completes the sentence: "a group" gives "A layer cannot be added
// without a group."
void Require(const void* APointer, const char* AWhat)
{
    if (!APointer)
        throw EArgumentException(QStringLiteral("A layer cannot be added without %1.").arg(QLatin1String(AWhat)));
}

} // namespace

// ---------------------------------------------------------------------------
// Building

TLayerRegistry::TLayerRegistry() = default;

TLayerRegistry::~TLayerRegistry()
{
    // Groups hold plain pointers to layers that FLayers owns, so they go first, while those
    // pointers are still good. After that the layers' FGroup pointers are stale, so a layer's
    // destructor must not follow them.
    FGroups.clear();
    FLayers.clear();
}

// Valid indexes run from 0 to GroupCount() - 1, and others throw. The registry keeps ownership of
// the result. Its address stays the same when more groups are added, since the vector holds
// pointers rather than the groups themselves.
TLayerGroup* TLayerRegistry::Groups(int AIndex) const
{
    if (AIndex < 0 || AIndex >= GroupCount())
        throw EArgumentOutOfRangeException(QStringLiteral("There is no layer group %1.").arg(AIndex));
    return FGroups[std::size_t(AIndex)].get();
}

TLayer* TLayerRegistry::Layers(int AIndex) const
{
    if (AIndex < 0 || AIndex >= LayerCount())
        throw EArgumentOutOfRangeException(QStringLiteral("There is no layer %1.").arg(AIndex));
    return FLayers[std::size_t(AIndex)].get();
}

// Names are not compared here, so two groups may carry the same one. Only layer keys have to be
// unique.
TLayerGroup* TLayerRegistry::AddGroup(const QString& AName)
{
    FGroups.push_back(std::make_unique<TLayerGroup>(this, AName));
    return FGroups.back().get();
}

// A linear search that answers null for an unknown key. The adding methods run CheckNewKey first,
// which uses this same comparison, so at most one layer can match.
TLayer* TLayerRegistry::Find(const QString& AKey) const
{
    for (const auto& layer : FLayers)
        if (SameTextAscii(layer->FKey, AKey))
            return layer.get();
    return nullptr;
}

void TLayerRegistry::CheckNewKey(const QString& AKey) const
{
    if (Find(AKey))
        throw EArgumentException(QStringLiteral("Duplicate layer key \"") + AKey + u'"');
}

// Only puts the layer in the owning list, in order of creation. The caller must still enter it in
// the group's own list, which has a separate order and is the one the pinned menu walks.
TLayer* TLayerRegistry::NewLayer(TLayerGroup* AGroup, const QString& AKey, const QString& AName, TLayerType AType,
                                 QAction* AAction, const QString& ADescription)
{
    FLayers.push_back(std::make_unique<TLayer>(AGroup, AKey, AName, AType, AAction, ADescription));
    return FLayers.back().get();
}

TLayer* TLayerRegistry::AddLayer(TLayerGroup* AGroup, const QString& AKey, const QString& AName, TLayerType AType,
                                 QAction* AAction, const QString& ADescription, bool AsMaster)
{
    Require(AGroup, "a group");
    CheckNewKey(AKey);
    TLayer* layer = NewLayer(AGroup, AKey, AName, AType, AAction, ADescription);
    AGroup->FLayers.push_back(layer);
    // The first master wins. If the group already has one, AsMaster is ignored without an error
    // and the layer stays an ordinary member.
    if (AsMaster && !AGroup->FMaster)
        AGroup->FMaster = layer;
    return layer;
}

TLayer* TLayerRegistry::AddGroupLayer(TLayerGroup* AGroup, TLayerKind AKind, const QString& AKey,
                                      const QString& AName, TLayerType AType, const QString& ADescription)
{
    Require(AGroup, "a group");
    CheckNewKey(AKey);
    TLayer* layer = NewLayer(AGroup, AKey, AName, AType, nullptr, ADescription);
    layer->FKind = AKind;
    AGroup->FLayers.push_back(layer);
    ++FStructure;
    return layer;
}

TLayer* TLayerRegistry::AddLayerBound(TLayerGroup* AGroup, TLayerKind AKind, const QString& AKey,
                                      const QString& AName, TLayerType AType, TLayerGetVisible AGetVisible,
                                      TLayerSetVisible ASetVisible, const QString& ADescription,
                                      const QString& ASwitchText)
{
    Require(AGroup, "a group");
    CheckNewKey(AKey);
    TLayer* layer = NewLayer(AGroup, AKey, AName, AType, nullptr, ADescription);
    layer->FKind = AKind;
    // The callbacks hold the on/off state, so the configuration neither restores nor stores it.
    // The zoom range and the pin of such a layer are still loaded and saved.
    layer->FPersist = false;
    layer->FGetVisible = std::move(AGetVisible);
    layer->FSetVisible = std::move(ASetVisible);
    layer->FSwitchText = ASwitchText;
    AGroup->FLayers.push_back(layer);
    ++FStructure;
    return layer;
}

TLayer* TLayerRegistry::AddLayerAfter(TLayer* AAfter, TLayerKind AKind, const QString& AKey, const QString& AName,
                                      TLayerType AType, TLayerGetVisible AGetVisible, TLayerSetVisible ASetVisible,
                                      const QString& ADescription, const QString& ASwitchText)
{
    Require(AAfter, "the layer it follows");
    CheckNewKey(AKey);
    TLayerGroup* group = AAfter->FGroup;
    TLayer* layer = NewLayer(group, AKey, AName, AType, nullptr, ADescription);
    layer->FKind = AKind;
    layer->FPersist = false;
    layer->FGetVisible = std::move(AGetVisible);
    layer->FSetVisible = std::move(ASetVisible);
    layer->FSwitchText = ASwitchText;
    // The layer drawn before this one. DrawingSequence uses this link to place the new layer,
    // since in FLayers it merely stands at the end.
    layer->FDrawAfter = AAfter;
    // Directly behind AAfter in the group's list. With A, B in the group, adding N and then M
    // after A lists A, M, N, B, while the drawing sequence takes followers by creation: A, N, M.
    group->FLayers.insert(group->FLayers.begin() + (group->IndexOf(AAfter) + 1), layer);
    ++FStructure;
    return layer;
}

TLayer* TLayerRegistry::AddLayerActionAfter(TLayer* AAfter, const QString& AKey, const QString& AName,
                                            TLayerType AType, QAction* AAction, const QString& ADescription)
{
    Require(AAfter, "the layer it follows");
    CheckNewKey(AKey);
    TLayerGroup* group = AAfter->FGroup;
    TLayer* layer = NewLayer(group, AKey, AName, AType, AAction, ADescription);
    // Placed and linked as in AddLayerAfter, but the switch is an action instead of a pair of
    // callbacks, and FPersist keeps the value the layer was created with.
    layer->FDrawAfter = AAfter;
    group->FLayers.insert(group->FLayers.begin() + (group->IndexOf(AAfter) + 1), layer);
    ++FStructure;
    return layer;
}

TLayer* TLayerRegistry::AddPartOf(TLayer* AParent, TLayer* ABefore, TLayerKind AKind, const QString& AKey,
                                  const QString& AName, TLayerType AType, const QString& ADescription,
                                  bool AKeepZoomSettings)
{
    Require(AParent, "its parent");
    CheckNewKey(AKey);
    TLayerGroup* group = AParent->FGroup;
    // ABefore counts only when it is a direct part of AParent. With null, the parent itself or a
    // layer from elsewhere, the new part is appended as the last one.
    const bool before = ABefore && ABefore != AParent && ABefore->FParent == AParent;
    // The place in the group's list: right before ABefore, or right after the
    // parent's last descendant (following the last part of each level down).
    int place;
    if (before)
        place = group->IndexOf(ABefore);
    else
    {
        // Example: the group lists P, a, b, b1, Q, where a and b are parts of P and b1 is a part
        // of b. The walk goes P, b, b1, so place is 3 + 1 = 4 and the new part lands before Q,
        // keeping P's whole subtree together.
        TLayer* last = AParent;
        while (!last->FChildren.empty())
            last = last->FChildren.back();
        place = group->IndexOf(last) + 1;
    }
    TLayer* layer = NewLayer(group, AKey, AName, AType, nullptr, ADescription);
    layer->FKind = AKind;
    layer->FParent = AParent;
    if (before)
    {
        // The parent's part list must get the same order as the group's list, because
        // DrawingSequence visits parts from here while the menu reads the group.
        auto& parts = AParent->FChildren;
        parts.insert(std::find(parts.begin(), parts.end(), ABefore), layer);
    }
    else
        AParent->FChildren.push_back(layer);
    group->FLayers.insert(group->FLayers.begin() + std::max(place, 0), layer);
    if (!AKeepZoomSettings)
    {
        // Once a layer is drawn through parts with their own ranges, its own range is locked.
        // LoadFromConfig and SaveToConfig then skip its ".Zoom" option.
        AParent->FZoomReadOnly = true;
        AParent->FZoomNote = PartsZoomNote;
    }
    ++FStructure;
    return layer;
}

TLayer* TLayerRegistry::AddChild(TLayer* AParent, const QString& AKey, const QString& AName, TLayerType AType,
                                 const QString& ADescription)
{
    return AddPartOf(AParent, nullptr, lkBuiltIn, AKey, AName, AType, ADescription, false);
}

TLayer* TLayerRegistry::AddChildBefore(TLayer* AParent, TLayer* ABefore, TLayerKind AKind, const QString& AKey,
                                       const QString& AName, TLayerType AType, const QString& ADescription)
{
    return AddPartOf(AParent, ABefore, AKind, AKey, AName, AType, ADescription, false);
}

TLayer* TLayerRegistry::AddPart(TLayer* AParent, const QString& AKey, const QString& AName, TLayerType AType,
                                const QString& ADescription, double AFromFactor, double AToFactor)
{
    TLayer* layer = AddPartOf(AParent, nullptr, lkBuiltIn, AKey, AName, AType, ADescription, false);
    // A factor of zero or less leaves that end open: 0 for both gives the full range from
    // LayerZoomMin to LayerZoomMax. Positive factors are converted to zoom levels first.
    const double from = AFromFactor > 0 ? ZoomLevelOfFactor(AFromFactor) : LayerZoomMin;
    const double to = AToFactor > 0 ? ZoomLevelOfFactor(AToFactor) : LayerZoomMax;
    layer->SetDefaultZoomRange(from, to, false, QString());
    return layer;
}

TLayer* TLayerRegistry::AddSwitchPart(TLayer* AParent, TLayerKind AKind, const QString& AKey, const QString& AName,
                                      TLayerType AType, TLayerGetVisible AGetVisible, TLayerSetVisible ASetVisible,
                                      const QString& ADescription, const QString& ASwitchText)
{
    // The final true leaves the parent's zoom range editable, unlike the other ways of adding a
    // part.
    TLayer* layer = AddPartOf(AParent, nullptr, AKind, AKey, AName, AType, ADescription, true);
    layer->FPersist = false;
    layer->FGetVisible = std::move(AGetVisible);
    layer->FSetVisible = std::move(ASetVisible);
    layer->FSwitchText = ASwitchText;
    return layer;
}

void TLayerRegistry::SetMaster(TLayerGroup* AGroup, TLayer* ALayer)
{
    // A master can be set once, and only from the group's own layers. Every other call is ignored
    // and leaves FStructure as it was.
    if (!AGroup || AGroup->FMaster || !ALayer || AGroup->IndexOf(ALayer) < 0)
        return;
    AGroup->FMaster = ALayer;
    ++FStructure;
}

// ---------------------------------------------------------------------------
// Removing

void TLayerRegistry::RemoveLayersOfKind(TLayerKind AKind)
{
    // Collects whole subtrees: a layer goes when it or any ancestor has the kind. A survivor
    // therefore never has a removed parent, and its FParent stays valid.
    std::unordered_set<const TLayer*> removed;
    for (const auto& layer : FLayers)
        for (const TLayer* l = layer.get(); l; l = l->FParent)
            if (l->FKind == AKind)
            {
                removed.insert(layer.get());
                break;
            }
    // With nothing to remove FStructure must not move, or it would report a change that did not
    // happen.
    if (removed.empty())
        return;
    for (const auto& layer : FLayers)
    {
        TLayer* l = layer.get();
        if (!removed.count(l))
        {
            // A follower outlives the layer it was drawn after. Clearing the link keeps it from
            // dangling, and DrawingSequence then takes the layer at its own place in FLayers. A
            // null link is never in the set.
            if (removed.count(l->FDrawAfter))
                l->FDrawAfter = nullptr;
            continue;
        }
        if (TLayerGroup* group = l->FGroup)
        {
            if (group->FMaster == l)
                group->FMaster = nullptr;
            std::erase(group->FLayers, l);
        }
        // Only a surviving parent needs its part list corrected. A parent that is removed too
        // takes its list with it.
        if (l->FParent && !removed.count(l->FParent))
            std::erase(l->FParent->FChildren, l);
    }
    const std::size_t before = FLayers.size();
    // The objects are destroyed last, because the loop above still reads their groups and parents.
    // Afterwards the set holds only addresses to compare, not pointers to follow.
    std::erase_if(FLayers, [&](const std::unique_ptr<TLayer>& ALayer) { return removed.count(ALayer.get()) > 0; });
    FStructure += int(before - FLayers.size());
}

// ---------------------------------------------------------------------------
// Questions and hooks

int TLayerRegistry::DrawnCount(double ALevel) const
{
    // A group's master is left out of the count, as it is left out of the drawing sequence.
    int count = 0;
    for (const auto& layer : FLayers)
        if (!(layer->FGroup && layer->FGroup->FMaster == layer.get()) && layer->Drawn(ALevel))
            ++count;
    return count;
}

bool TLayerRegistry::CanUnload(TLayer* ALayer) const
{
    return ALayer && ALayer->Unloadable() && FOnUnload;
}

void TLayerRegistry::Unload(TLayer* ALayer)
{
    if (CanUnload(ALayer))
        FOnUnload(ALayer->UnloadFile());
}

TLayer* TLayerRegistry::MovableOf(TLayer* ALayer) const
{
    if (!ALayer)
        return nullptr;
    // A data set moves on its own. Any other layer answers with its top layer, provided that one
    // came from an opened file, so a part of such a file stands for the whole file. Otherwise the
    // result is null.
    if (ALayer->FKind == lkDataSet)
        return ALayer;
    TLayer* top = ALayer->TopLayer();
    return top->FOpenedFile.isEmpty() ? nullptr : top;
}

bool TLayerRegistry::CanMoveLayer(TLayer* ALayer, TLayer* ATarget) const
{
    // Only the movable unit itself qualifies. A part of an opened file is refused here, although
    // MovableOf finds a layer for it.
    if (!FOnMoveLayer || !ALayer || MovableOf(ALayer) != ALayer)
        return false;
    if (ATarget)
    {
        TLayer* target = MovableOf(ATarget);
        if (!target || target == ALayer || target->FKind != ALayer->FKind)
            return false;
        // Data sets change places only within one zoom range, and both ends must be exactly equal:
        // a range of 3 to 9 does not match 3 to 10.
        if (ALayer->FKind == lkDataSet)
            return target->FZoomMin == ALayer->FZoomMin && target->FZoomMax == ALayer->FZoomMax;
        return true;
    }
    // Without a target the question is whether the layer can move at all. A data set needs another
    // one with the same range; for other kinds the answer is yes without looking for a partner.
    if (ALayer->FKind != lkDataSet)
        return true;
    for (const auto& layer : FLayers)
        if (layer.get() != ALayer && layer->FKind == lkDataSet && layer->FZoomMin == ALayer->FZoomMin &&
            layer->FZoomMax == ALayer->FZoomMax)
            return true;
    return false;
}

void TLayerRegistry::MoveLayer(TLayer* ALayer, TLayer* ATarget)
{
    // A null target is a valid question for CanMoveLayer but no move, hence the extra test. The
    // hook receives the movable unit of the target, not the part that was pointed at.
    if (ATarget && CanMoveLayer(ALayer, ATarget))
        FOnMoveLayer(ALayer, MovableOf(ATarget));
}

bool TLayerRegistry::CanEditPoints(TLayer* ALayer) const
{
    return ALayer && EditPointsAvailable() && FCanEditPoints(ALayer);
}

void TLayerRegistry::EditPoints(TLayer* ALayer)
{
    if (CanEditPoints(ALayer))
        FOnEditPoints(ALayer);
}

// ---------------------------------------------------------------------------
// Drawing order

void TLayerRegistry::SetDrawOrder(const QStringList& AKeys)
{
    // The keys are kept as text and looked up at each DrawingSequence call, so they may name
    // layers that are added later. Unknown keys are skipped there.
    FDrawKeys = AKeys;
    ++FStructure;
}

// Each layer is followed by its parts and then by the layers drawn after it. Example: FLayers
// holds A, B, C drawn after A, and A1 a part of A; with the draw key B the result is B, A, A1, C.
QList<TLayer*> TLayerRegistry::DrawingSequence() const
{
    QList<TLayer*> result;
    std::unordered_set<const TLayer*> seen;
    std::function<void(TLayer*)> visit = [&](TLayer* ALayer) {
        // The seen set keeps a layer from appearing twice and ends the recursion if links form a
        // circle. A master is skipped before its parts and followers are reached, but the final
        // pass still picks those up.
        if (seen.count(ALayer) || (ALayer->FGroup && ALayer->FGroup->FMaster == ALayer))
            return;
        seen.insert(ALayer);
        result.append(ALayer);
        // Copied: a part list is not changed while visiting, but keep the
        // loop independent of it.
        const std::vector<TLayer*> parts = ALayer->FChildren;
        for (TLayer* part : parts)
            visit(part);
        for (const auto& follower : FLayers)
            if (follower->FDrawAfter == ALayer)
                visit(follower.get());
    };
    // Named layers come first. A key may also name a part or a follower, which then takes this
    // earlier place and is not repeated behind its parent or leader.
    for (const QString& key : FDrawKeys)
        if (TLayer* layer = Find(key))
            visit(layer);
    // Adds whatever the keys did not reach, in order of creation, so an empty key list still gives
    // a complete sequence.
    for (const auto& layer : FLayers)
        visit(layer.get());
    return result;
}

// ---------------------------------------------------------------------------
// Change detection and events

QString TLayerRegistry::Signature() const
{
    // One character per layer in FLayers order: visible, hidden, visible gives "101". Two results
    // can be compared layer by layer only while no layer was added or removed between them.
    QString result;
    result.reserve(qsizetype(FLayers.size()));
    for (const auto& layer : FLayers)
        result += layer->Visible() ? u'1' : u'0';
    return result;
}

QString TLayerRegistry::ColorSignature() const
{
    // Eight hexadecimal digits and a comma for each coloured layer, so a colour value of 16 adds
    // "00000010,". Layers without a colour leave no trace.
    QString result;
    for (const auto& layer : FLayers)
        if (layer->HasColor())
            result += FormatInv(u"%.8x", {unsigned(layer->MainColor())}) + u',';
    return result;
}

void TLayerRegistry::Fire(const TLayerNotifyEvent& AEvent)
{
    if (AEvent)
        AEvent(*this);
}

void TLayerRegistry::ZoomRangeChanged(TLayer*)
{
    Fire(FOnChange);
}

void TLayerRegistry::ColorChanged(TLayer*)
{
    // A colour change raises both events, the specific one first, so a handler of FOnChange alone
    // still hears of it.
    Fire(FOnColorChange);
    Fire(FOnChange);
}

void TLayerRegistry::LayerVisibilityChanged(TLayer*)
{
    Fire(FOnChange);
}

void TLayerRegistry::LayerToolbarChanged(TLayer*)
{
    Fire(FOnToolbarChange);
}

// ---------------------------------------------------------------------------
// The pinned-layers menu

void TLayerRegistry::FillPinnedMenu(QMenu* AMenu, QAction* ALayersAction)
{
    if (!AMenu)
        return;
    // The menu is rebuilt from scratch on each call. Qt deletes the cleared actions that the menu
    // owns, so ALayersAction must belong to something else if it is to be reused.
    AMenu->clear();
    bool any = false;
    for (const auto& group : FGroups)
    {
        bool groupStarted = false;
        for (TLayer* layer : group->FLayers)
        {
            // The caption of a group is added only when its first pinned layer turns up, so groups
            // without one leave neither a caption nor a separator.
            if (!layer->Pinned() || !layer->CanPin())
                continue;
            if (!groupStarted)
            {
                if (any)
                    AMenu->addSeparator();
                QString caption = group->FName;
                // Qt reads a single & in an action's text as a shortcut mark. Doubling it shows
                // the name as written: "Roads & Rails" is passed as "Roads && Rails".
                caption.replace(u'&', QStringLiteral("&&"));
                AMenu->addAction(caption)->setEnabled(false);
                groupStarted = true;
            }
            AMenu->addAction(new TLayerMenuItem(AMenu, layer));
            any = true;
        }
    }
    if (!any)
        AMenu->addAction(QStringLiteral("No layers pinned (right-click a layer in the Layers pane)"))->setEnabled(false);
    AMenu->addSeparator();
    if (ALayersAction)
        AMenu->addAction(ALayersAction);
}

// ---------------------------------------------------------------------------
// Configuration

QString TLayerRegistry::ToolbarListText()
{
    // A list stored as empty means that no buttons were chosen and is respected. The default
    // applies only when the option is absent.
    QString value;
    if (StoredOption(LayersSection, ToolbarOption, value))
        return TrimmedText(value);
    return TConfig::ReadDefaultString(LayersSection, ToolbarOption, QString());
}

void TLayerRegistry::LoadFromConfig()
{
    const QStringList pinned = CommaTextToList(ConfigString(PinnedOption));
    for (const auto& layer : FLayers)
        layer->FPinned = layer->CanPin() && ContainsText(pinned, layer->FKey);
    if (FLayerButtons)
    {
        const QStringList toolbar = CommaTextToList(ToolbarListText());
        // Sets the field directly, so the toolbar event fires once after the loop instead of once
        // per layer.
        for (const auto& layer : FLayers)
            layer->FOnToolbar = layer->CanPin() && ContainsText(toolbar, layer->FKey);
        Fire(FOnToolbarChange);
    }
    // By index: a visibility handler may not add or remove layers, but the
    // loop does not rely on iterators staying valid.
    for (std::size_t i = 0; i < FLayers.size(); ++i)
    {
        TLayer* layer = FLayers[i].get();
        if (layer->FPersist && Config)
        {
            // The current state serves as the default, so a layer without a stored value keeps it,
            // and SetVisible with its side effects runs only on a real difference.
            const bool visible = layer->Visible();
            const bool stored = Config->ReadBool(LayersSection, layer->FKey, visible);
            if (stored != visible)
                layer->SetVisible(stored);
        }
        if (!layer->FZoomReadOnly)
        {
            const QStringList pieces = ConfigString(layer->FKey + QStringLiteral(".Zoom")).split(u'|');
            double from = 0, to = 0;
            // Both halves must parse before either end is assigned, so a damaged value never
            // leaves half a range. An empty option splits into one piece and keeps the range the
            // layer already has.
            if (pieces.size() == 2 && TryParseZoomLevel(pieces[0], from) && TryParseZoomLevel(pieces[1], to))
            {
                layer->FZoomMin = from;
                layer->FZoomMax = to;
            }
        }
    }
}

void TLayerRegistry::SaveToConfig()
{
    // The merge needs all keys beside the chosen ones, to tell a layer that was unpinned from one
    // that is merely not registered now.
    QStringList all, chosen;
    for (const auto& layer : FLayers)
    {
        all.append(layer->FKey);
        if (layer->FPinned && layer->CanPin())
            chosen.append(layer->FKey);
    }
    WriteConfigString(PinnedOption, MergeLayerKeyList(ConfigString(PinnedOption), all, chosen));
    if (FLayerButtons)
    {
        QStringList toolbar;
        for (const auto& layer : FLayers)
            if (layer->FOnToolbar && layer->CanPin())
                toolbar.append(layer->FKey);
        WriteConfigString(ToolbarOption, MergeLayerKeyList(ToolbarListText(), all, toolbar));
    }
    for (const auto& layer : FLayers)
    {
        if (layer->FPersist && Config)
            Config->WriteBool(LayersSection, layer->FKey, layer->Visible());
        if (layer->FZoomReadOnly)
            continue;
        const QString option = layer->FKey + QStringLiteral(".Zoom");
        // Only ranges that differ from the default are written. When a layer is back at its
        // default, an earlier entry is blanked, which LoadFromConfig reads as no stored range.
        if (!layer->ZoomIsDefault())
            WriteConfigString(option, ZoomLevelText(layer->FZoomMin) + u'|' + ZoomLevelText(layer->FZoomMax));
        else if (!ConfigString(option).isEmpty())
            WriteConfigString(option, QString());
    }
}

void TLayerRegistry::ForgetPin(const QString& AKey)
{
    if (TLayer* layer = Find(AKey))
    {
        layer->FPinned = false;
        layer->SetOnToolbar(false);
    }
    // The stored list is edited directly, because MergeLayerKeyList keeps keys of layers that are
    // not registered. Saving alone would carry the pin of a removed layer along forever.
    QStringList pinned = CommaTextToList(ConfigString(PinnedOption));
    if (DeleteKey(pinned, AKey))
        WriteConfigString(PinnedOption, ListToCommaText(pinned));
    if (FLayerButtons)
    {
        QStringList toolbar = CommaTextToList(ToolbarListText());
        // If the list came from the defaults, the shortened list is now stored and replaces them
        // from then on.
        if (DeleteKey(toolbar, AKey))
            WriteConfigString(ToolbarOption, ListToCommaText(toolbar));
    }
}

QString TLayerRegistry::MergeLayerKeyList(const QString& AStored, const QStringList& AAll,
                                          const QStringList& AChosen)
{
    QStringList result;
    // First pass over the stored order: chosen keys stay in the registry's spelling, keys of
    // registered but unchosen layers drop out, and unknown keys are kept. Blank and repeated
    // entries are skipped.
    for (const QString& stored : CommaTextToList(AStored))
    {
        const QString entry = TrimmedText(stored);
        if (entry.isEmpty() || ContainsText(result, entry))
            continue;
        const int chosen = IndexOfText(AChosen, entry);
        if (chosen >= 0)
            result.append(AChosen[chosen]);
        else if (!ContainsText(AAll, entry))
            result.append(entry);
    }
    // Second pass: a new key goes right behind the chosen key before it, or to the front. Stored
    // "b,x" with a, b, c chosen and x unknown: a goes to 0, b is found at 1, c goes to 2, giving
    // "a,b,c,x".
    int place = 0;
    for (const QString& key : AChosen)
    {
        const int index = IndexOfText(result, key);
        if (index >= 0)
            place = index + 1;
        else
            result.insert(place++, key);
    }
    return ListToCommaText(result);
}

// ---------------------------------------------------------------------------
// The layers pane's bracket

namespace {

TLayersChangeHooks& Hooks()
{
    // Created on first use, so hooks can be set even while other static objects are still being
    // built.
    static TLayersChangeHooks hooks;
    return hooks;
}

} // namespace

void SetLayersChangeHooks(TLayersChangeHooks AHooks)
{
    Hooks() = std::move(AHooks);
}

const TLayersChangeHooks& LayersChangeHooks()
{
    return Hooks();
}

TLayersChangeScope::TLayersChangeScope()
{
    if (Hooks().Begin)
        Hooks().Begin();
}

TLayersChangeScope::~TLayersChangeScope()
{
    // Runs on every way out of the scope, exceptions included. The hooks are looked up again here,
    // so replacing them inside a scope pairs the old Begin with the new End. End must not throw,
    // as that would terminate the program from a destructor.
    if (Hooks().End)
        Hooks().End();
}
