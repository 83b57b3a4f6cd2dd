// The switchable layers, their groups, the pinned-layers menu item and the
// zoom-level helpers. The registry itself is in ULayersRegistry.cpp.
#include "ULayers.h"

#include "UMapDataText.h"
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"

#include <QKeySequence>
#include <algorithm>
#include <cmath>

namespace {

// Colour and choice options are looked up in this section by their option name, so layers given
// the same option name share one stored value. Fonts are looked up by the layer's key in the
// section below instead.
const QString GlobalSection = QStringLiteral("Global");
const QString FontSection = QStringLiteral("LayerFonts");

// The configuration's reads and writes; defaults and no-ops without one.
QString ConfigString(const QString& ASection, const QString& AName)
{
    // The empty string returned without a configuration is also what a default font or choice is
    // stored as, so callers treat both cases alike.
    return Config ? Config->ReadString(ASection, AName, QString()) : QString();
}

void WriteConfigString(const QString& ASection, const QString& AName, const QString& AValue)
{
    if (Config)
        Config->WriteString(ASection, AName, AValue);
}

double ClampZoom(double ALevel)
{
    return std::clamp(ALevel, LayerZoomMin, LayerZoomMax);
}

} // namespace

// ---------------------------------------------------------------------------
// Zoom levels

double ZoomFactorOfLevel(double ALevel)
{
    // One level is a step of 25 per cent: level 0 gives factor 1, level 1 gives 1.25 and level -1
    // gives 0.8.
    return std::pow(1.25, ALevel);
}

double ZoomLevelOfFactor(double AFactor)
{
    // The negated comparison also catches NaN, which AFactor <= 0 would let through to the
    // logarithm.
    if (!(AFactor > 0))
        return LayerZoomMin;
    // Inverts ZoomFactorOfLevel: factor 2 gives 0.6931 / 0.2231, about level 3.11.
    return std::log(AFactor) / std::log(1.25);
}

QString ZoomLevelText(double ALevel)
{
    if (ALevel <= LayerZoomMin)
        return QStringLiteral("min");
    if (ALevel >= LayerZoomMax)
        return QStringLiteral("max");
    QString text = FormatFixed(ALevel, 2, u'.');
    // Without this guard the loop below would strip the zeros of a whole number such as "10". With
    // a point present, "7.50" becomes "7.5", and "7.00" loses both zeros and then its point.
    if (text.contains(u'.'))
    {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A small negative level such as -0.004 rounds to "-0.00" and has been trimmed to "-0" by now.
    if (text == u"-0")
        text = QStringLiteral("0");
    return text;
}

bool TryParseZoomLevel(const QString& AText, double& ALevel)
{
    QString text = TrimmedText(AText);
    if (SameTextAscii(text, u"min"))
    {
        ALevel = LayerZoomMin;
        return true;
    }
    if (SameTextAscii(text, u"max"))
    {
        ALevel = LayerZoomMax;
        return true;
    }
    // Only the first comma becomes a point, so "7,13" reads as 7.13, while a second comma stays in
    // the text for the number parser.
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0)
        text[comma] = u'.';
    // Parsing goes into a local so that the caller's ALevel keeps its value when the text is no
    // number.
    double value = 0;
    if (!TryStrToFloatInv(text, value))
        return false;
    // A number outside the range is accepted and limited, not refused: "250" gives 100 and returns
    // true.
    ALevel = ClampZoom(value);
    return true;
}

QStringList MainLayerDrawOrder()
{
    // Earlier keys lie underneath later ones, so moving a key changes what covers what: the charts
    // come before the coastlines and grid, and those before the plan and network layers.
    return {QStringLiteral("globe.surface"),   QStringLiteral("base.osm"),        QStringLiteral("charts.sectional"),
            QStringLiteral("charts.terminal"), QStringLiteral("charts.ifrlow"),   QStringLiteral("charts.ifrhigh"),
            QStringLiteral("base.night"),      QStringLiteral("base.coastlines"), QStringLiteral("base.countries"),
            QStringLiteral("base.grid"),       QStringLiteral("plan.tour"),       QStringLiteral("plan.plan"),
            QStringLiteral("plan.track"),      QStringLiteral("plan.aircraft"),   QStringLiteral("net.firs"),
            QStringLiteral("net.appdep"),      QStringLiteral("net.ctr"),         QStringLiteral("net.twr"),
            QStringLiteral("net.gnd"),         QStringLiteral("net.obs"),         QStringLiteral("net.fss"),
            QStringLiteral("net.pilots"),      QStringLiteral("net.pilotlabels"), QStringLiteral("base.center")};
}

// ---------------------------------------------------------------------------
// Comma text

QStringList CommaTextToList(const QString& AText)
{
    QStringList result;
    const qsizetype n = AText.size();
    qsizetype p = 0;
    // The bounds test comes first, so the loops that skip blanks can run up to the end of the text
    // without a check of their own.
    auto isBlank = [&](qsizetype i) { return i < n && AText[i].unicode() >= 1 && AText[i].unicode() <= 32; };
    while (isBlank(p))
        ++p;
    while (p < n)
    {
        QString entry;
        if (AText[p] == u'"')
        {
            ++p;
            // Blanks and commas are ordinary characters in here. If the closing quote is missing,
            // the entry takes the rest of the text.
            while (p < n)
            {
                if (AText[p] == u'"')
                {
                    // Two quotes in a row stand for one and do not end the entry: "a""b" in quotes
                    // reads as a"b.
                    if (p + 1 < n && AText[p + 1] == u'"')
                    {
                        entry += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                entry += AText[p++];
            }
        }
        else
        {
            const qsizetype start = p;
            // A quote counts as an opening one only at the start of an entry; further in, as in
            // ab"c, it is kept as text.
            while (p < n && AText[p].unicode() > 32 && AText[p] != u',')
                ++p;
            entry = AText.mid(start, p - start);
        }
        result.append(entry);
        while (isBlank(p))
            ++p;
        if (p < n && AText[p] == u',')
        {
            // The main loop ends once the text is used up, so the empty entry after a final comma
            // must be added here: "a," gives "a" and an empty entry. An empty entry between two
            // commas, as in "a,,b", comes from the unquoted branch instead.
            if (p + 1 == n)
                result.append(QString());
            do
                ++p;
            while (isBlank(p));
        }
    }
    return result;
}

QString ListToCommaText(const QStringList& AList)
{
    QString result;
    for (qsizetype i = 0; i < AList.size(); ++i)
    {
        if (i > 0)
            result += u',';
        const QString& entry = AList[i];
        // An empty entry must be quoted: a list holding one empty string would otherwise be
        // written as empty text, which reads back as a list without entries.
        bool quote = entry.isEmpty();
        for (QChar c : entry)
            if (c.unicode() <= 32 || c == u',' || c == u'"')
            {
                quote = true;
                break;
            }
        if (quote)
        {
            QString inner = entry;
            // Doubles the inner quotes so that CommaTextToList can tell them from the closing one.
            inner.replace(u'"', QStringLiteral("\"\""));
            result += u'"' + inner + u'"';
        }
        else
            result += entry;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Display texts

QString LayerTypeText(TLayerType AType)
{
    switch (AType)
    {
    case ltLines: return QStringLiteral("Lines");
    case ltPoints: return QStringLiteral("Points");
    case ltCircles: return QStringLiteral("Circles");
    case ltPolygons: return QStringLiteral("Polygons");
    case ltLabels: return QStringLiteral("Labels");
    case ltRaster: return QStringLiteral("Raster");
    case ltLive: return QStringLiteral("Live");
    }
    // Reached only for a value outside the named enumerators; a new enumerator needs its own case
    // above, or its text is empty.
    return QString();
}

QString LayerKindText(TLayerKind AKind)
{
    switch (AKind)
    {
    case lkBuiltIn: return QStringLiteral("Built-in");
    case lkDataSet: return QStringLiteral("Data set");
    case lkUser: return QStringLiteral("User layer");
    case lkCircleFile: return QStringLiteral("Circle file");
    case lkLineFile: return QStringLiteral("Line file");
    case lkAreaFile: return QStringLiteral("Area file");
    case lkGridLines: return QStringLiteral("Grid lines");
    case lkMapDataFile: return QStringLiteral("Map data file");
    }
    return QString();
}

// ---------------------------------------------------------------------------
// TLayer

TLayer::TLayer(TLayerGroup* AGroup, const QString& AKey, const QString& AName, TLayerType AType, QAction* AAction,
               const QString& ADescription)
    : FGroup(AGroup), FKey(AKey), FName(AName), FLayerType(AType), FAction(AAction), FDescription(ADescription)
{
}

TLayerRegistry* TLayer::Registry() const
{
    return FGroup ? FGroup->Registry() : nullptr;
}

bool TLayer::Visible() const
{
    // The order of sources matters: a callback overrides the action, and a checkable action
    // overrides the flag. With an action that keeps no check, the answer comes from FVisible,
    // which SetVisible maintains for that case.
    if (FGetVisible)
        return FGetVisible();
    if (FAction && FAction->isCheckable())
        return FAction->isChecked();
    return FVisible;
}

void TLayer::SetVisible(bool AValue)
{
    // Compares with Visible() and not with FVisible, since the state may live in a callback or an
    // action. The early return is also needed because triggering a checkable action flips it: a
    // call for the state already present would switch the layer the wrong way.
    if (AValue == Visible())
        return;
    if (FSetVisible)
        FSetVisible(AValue);
    else if (FAction)
    {
        // A checkable action toggles its check when triggered (the toolkit's
        // auto-check); a plain one keeps no check, so the layer's flag does.
        if (!FAction->isCheckable())
            FVisible = AValue;
        FAction->trigger();
    }
    else
        FVisible = AValue;
    // Runs after the switch, so a handler that asks Visible() gets the new state.
    if (TLayerRegistry* registry = Registry())
        registry->LayerVisibilityChanged(this);
}

void TLayer::SetOnToolbar(bool AValue)
{
    if (AValue == FOnToolbar)
        return;
    FOnToolbar = AValue;
    if (TLayerRegistry* registry = Registry())
        registry->LayerToolbarChanged(this);
}

QString TLayer::SwitchText() const
{
    if (!FAction)
        return FSwitchText;
    // Menus may add the command's state to its text (" (On)"); the icon text
    // is the caption alone, without its hot key.
    QString text = QStringLiteral("The command \"") + FAction->iconText() + u'"';
    if (!FAction->shortcut().isEmpty())
        text += QStringLiteral(" (") + FAction->shortcut().toString(QKeySequence::NativeText) + u')';
    return text + QStringLiteral(": its menu item and, where there is one, its toolbar button");
}

QString TLayer::UnloadFile() const
{
    for (const TLayer* layer = this; layer; layer = layer->FParent)
        if (!layer->FOpenedFile.isEmpty())
            return layer->FOpenedFile;
    return QString();
}

TLayer* TLayer::TopLayer()
{
    TLayer* layer = this;
    // This walk, like those in UnloadFile and Drawn, relies on a chain of parents that does not
    // loop back to itself.
    while (layer->FParent)
        layer = layer->FParent;
    return layer;
}

TLayer* TLayer::Children(int AIndex) const
{
    // The test must precede the cast below, where a negative index would turn into a huge unsigned
    // one.
    if (AIndex < 0 || AIndex >= ChildCount())
        throw EArgumentOutOfRangeException(
            QStringLiteral("The layer \"%1\" has no part %2.").arg(FKey).arg(AIndex));
    return FChildren[std::size_t(AIndex)];
}

bool TLayer::Drawn(double ALevel) const
{
    if (!Visible())
        return false;
    if (FGroup && !FGroup->Active())
        return false;
    // Written as a negated "inside" test so that a NaN level counts as outside. A range whose
    // minimum lies above its maximum, say 10 to 5, contains no level and hides the layer wherever
    // the range is used.
    if (FZoomUsed && !(FZoomMin <= ALevel && ALevel <= FZoomMax))
        return false;
    // Each ancestor applies its own visibility, group and zoom range. Hiding a parent thus hides
    // its parts while their own Visible stays as set, and showing it again restores them.
    return !FParent || FParent->Drawn(ALevel);
}

void TLayer::SetZoomRange(double AMin, double AMax)
{
    if (FZoomReadOnly)
        return;
    // FZoomUsed is left alone, so the new bounds limit drawing only when the range is already in
    // use.
    FZoomMin = ClampZoom(AMin);
    FZoomMax = ClampZoom(AMax);
    if (TLayerRegistry* registry = Registry())
        registry->ZoomRangeChanged(this);
}

void TLayer::ResetZoomRange()
{
    if (FZoomReadOnly)
        return;
    FZoomMin = FZoomDefaultMin;
    FZoomMax = FZoomDefaultMax;
    if (TLayerRegistry* registry = Registry())
        registry->ZoomRangeChanged(this);
}

bool TLayer::ZoomIsDefault() const
{
    // The tolerance absorbs rounding in bounds that were computed or converted; a difference of
    // 0.01 still counts as a change.
    return std::abs(FZoomMin - FZoomDefaultMin) <= 0.0001 && std::abs(FZoomMax - FZoomDefaultMax) <= 0.0001;
}

void TLayer::SetDefaultZoomRange(double AMin, double AMax, bool AReadOnly, const QString& ANote)
{
    // The present range is overwritten along with the default and no event fires, so a user's own
    // range has to be applied after this call, not before it.
    FZoomDefaultMin = AMin;
    FZoomDefaultMax = AMax;
    FZoomMin = AMin;
    FZoomMax = AMax;
    FZoomReadOnly = AReadOnly;
    FZoomNote = ANote;
    FZoomUsed = true;
}

void TLayer::SetColorOption(const QString& AOption, TColor ADefault, const QString& ANote, bool AOpaque)
{
    // An empty option name leaves the layer without a colour, since HasColor tests just this name.
    FColorOption = AOption;
    FColorDefault = ADefault;
    FColorNote = ANote;
    FColorOpaque = AOpaque;
}

namespace {

// An opaque layer's colours carry full alpha whatever is stored.
TColor WithAlpha(TColor AColor, bool AOpaque)
{
    // For example, 0x00112233 becomes 0xFF112233 for an opaque layer and stays as it is for
    // another.
    return AOpaque ? AColor | 0xFF000000u : AColor;
}

} // namespace

bool OpaqueColorIsDefault(TColor AStored, TColor ADefault)
{
    // With the default 0xFF0000FF, a stored 0x000000FF or 0xFF0000FF is the default, while
    // 0xFE0000FF is the user's pick of that same blue.
    return (AStored & 0xFFFFFF) == (ADefault & 0xFFFFFF) && (AStored & 0xFF000000) != PickedDefaultAlpha;
}

TColor TLayer::StoredColor() const
{
    // The value is returned with its alpha as stored, because that alpha may carry the pick mark,
    // which WithAlpha would erase.
    if (!HasColor() || !Config)
        return FColorDefault;
    return Config->ReadColor(GlobalSection, FColorOption, FColorDefault);
}

TColor TLayer::MainColor() const
{
    return WithAlpha(StoredColor(), FColorOpaque);
}

bool TLayer::ColorIsDefault() const
{
    // An opaque colour is judged by its stored value: MainColor has full alpha, so a picked
    // default would look the same as the default itself.
    return FColorOpaque ? OpaqueColorIsDefault(StoredColor(), DefaultColor()) : MainColor() == DefaultColor();
}

TColor TLayer::DefaultColor() const
{
    if (!HasColor())
        return WithAlpha(FColorDefault, FColorOpaque);
    if (Config)
        return WithAlpha(Config->ReadDefaultColor(GlobalSection, FColorOption, FColorDefault), FColorOpaque);
    // A temporary object gives access to the built-in defaults when there is no global
    // configuration.
    TConfig defaults;
    return WithAlpha(defaults.ReadDefaultColor(GlobalSection, FColorOption, FColorDefault), FColorOpaque);
}

void TLayer::SetMainColor(TColor AColor)
{
    if (!HasColor())
        return;
    // Full alpha comes first so that the comparisons below see equal alphas. Example for an opaque
    // layer with default 0xFF0000FF that draws 0xFF00FF00: choosing 0xFF00FF00 stores the default
    // 0xFF0000FF, and choosing 0xFF0000FF stores the pick 0xFE0000FF.
    AColor = WithAlpha(AColor, FColorOpaque);
    // The colour that the default draws is the default: the map keeps
    // following the file's own colour then. The default colour itself,
    // where it draws another, is the user's pick of it.
    if (FDrawnDefault && AColor == DrawnDefaultColor())
        AColor = DefaultColor();
    else if (FDrawnDefault && FColorOpaque && AColor == DefaultColor())
        AColor = (AColor & 0xFFFFFF) | PickedDefaultAlpha;
    // What the option holds, as this would store it.
    const TColor stored = StoredColor();
    // A stored pick is compared with its mark intact. Going from the pick 0xFE0000FF back to the
    // default 0xFF0000FF is then seen as a change; with the alpha filled in, both would be equal
    // and the default would never be written.
    const bool picked = FColorOpaque && (stored & 0xFF000000) == PickedDefaultAlpha;
    if (AColor == (picked ? stored : WithAlpha(stored, FColorOpaque)))
        return;
    if (Config)
        Config->WriteColor(GlobalSection, FColorOption, AColor);
    if (TLayerRegistry* registry = Registry())
        registry->ColorChanged(this);
}

void TLayer::SetDefaultDrawnColor(TColor AColor)
{
    // Nothing is stored and no event fires; the colour matters to drawing only while the option
    // holds its default.
    FDrawnDefault = AColor;
}

TColor TLayer::DrawnColor() const
{
    return FDrawnDefault && ColorIsDefault() ? DrawnDefaultColor() : MainColor();
}

TColor TLayer::DrawnDefaultColor() const
{
    return FDrawnDefault ? WithAlpha(*FDrawnDefault, FColorOpaque) : DefaultColor();
}

void TLayer::SetFontOption(const TMapFont& ADefault)
{
    FHasFont = true;
    FFontDefault = ADefault;
}

TMapFont TLayer::MainFont() const
{
    // Starts from the layer's default, which stays in place when the stored text is empty or no
    // valid font.
    TMapFont font = FFontDefault;
    if (FHasFont)
        TryTextToMapFont(ConfigString(FontSection, FKey), font);
    return font;
}

TMapFont TLayer::DefaultFont() const
{
    TMapFont font = FFontDefault;
    if (FHasFont)
        TryTextToMapFont(TConfig::ReadDefaultString(FontSection, FKey, QString()), font);
    return font;
}

void TLayer::SetMainFont(const TMapFont& AFont)
{
    if (!FHasFont || AFont == MainFont())
        return;
    // The layer's default is stored as empty text rather than spelled out, so MainFont falls back
    // to FFontDefault on the next read.
    WriteConfigString(FontSection, FKey, AFont == FFontDefault ? QString() : MapFontToText(AFont));
    // Fonts and style choices share the colour event, so its handlers must expect more than a
    // changed colour.
    if (TLayerRegistry* registry = Registry())
        registry->ColorChanged(this);
}

void TLayer::SetChoiceOption(const QString& AOption, const QString& ACaption, const QStringList& ACaptions,
                             const QStringList& AValues)
{
    FChoiceOption = AOption;
    FChoiceCaption = ACaption;
    FChoiceCaptions = ACaptions;
    FChoiceValues = AValues;
}

bool TLayer::HasChoice() const
{
    // Captions and values are parallel lists. When their lengths differ the layer counts as having
    // no choice, which keeps an index valid for both.
    return !FChoiceOption.isEmpty() && !FChoiceCaptions.isEmpty() && FChoiceValues.size() == FChoiceCaptions.size();
}

int TLayer::ChoiceIndex() const
{
    if (!HasChoice())
        return 0;
    const QString stored = TrimmedText(ConfigString(GlobalSection, FChoiceOption));
    // The search skips index 0, as that is the answer for anything unmatched. With the values "",
    // "dash" and "dot", a stored " DOT " gives 2 and an unknown word gives 0.
    for (int i = 1; i < FChoiceValues.size(); ++i)
        if (stored.compare(FChoiceValues[i], Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

void TLayer::SetChoiceIndex(int AIndex)
{
    // An index outside the values is ignored without an error, unlike in Children and Layers,
    // which throw.
    if (!HasChoice() || AIndex < 0 || AIndex >= FChoiceValues.size() || AIndex == ChoiceIndex())
        return;
    WriteConfigString(GlobalSection, FChoiceOption, AIndex == 0 ? QString() : FChoiceValues[AIndex]);
    if (TLayerRegistry* registry = Registry())
        registry->ColorChanged(this);
}

bool TLayer::StyleIsDefault() const
{
    // The label font is not part of the style here. ChoiceIndex needs no HasChoice test because it
    // returns 0 for a layer without a choice.
    return (!HasColor() || ColorIsDefault()) && ChoiceIndex() == 0;
}

void TLayer::ResetStyle()
{
    // Collects both resets into one flag, so that listeners hear of them once, after both values
    // are written. The label font is left alone.
    bool written = false;
    if (HasColor() && !ColorIsDefault())
    {
        // For an opaque layer DefaultColor carries full alpha, so this write also removes the mark
        // of a picked default.
        if (Config)
            Config->WriteColor(GlobalSection, FColorOption, DefaultColor());
        written = true;
    }
    if (HasChoice() && ChoiceIndex() != 0)
    {
        WriteConfigString(GlobalSection, FChoiceOption, QString());
        written = true;
    }
    if (written)
        if (TLayerRegistry* registry = Registry())
            registry->ColorChanged(this);
}

// ---------------------------------------------------------------------------
// TLayerGroup

TLayerGroup::TLayerGroup(TLayerRegistry* ARegistry, const QString& AName) : FRegistry(ARegistry), FName(AName)
{
}

TLayer* TLayerGroup::Layers(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EArgumentOutOfRangeException(
            QStringLiteral("The layer group \"%1\" has no layer %2.").arg(FName).arg(AIndex));
    return FLayers[std::size_t(AIndex)];
}

int TLayerGroup::IndexOf(const TLayer* ALayer) const
{
    const auto it = std::find(FLayers.begin(), FLayers.end(), ALayer);
    return it == FLayers.end() ? -1 : int(it - FLayers.begin());
}

bool TLayerGroup::Active() const
{
    // Asks the master for Visible and not for Drawn: Drawn calls Active on the layer's group, so a
    // master inside its own group would recurse without end.
    return !FMaster || FMaster->Visible();
}

// ---------------------------------------------------------------------------
// TLayerMenuItem

TLayerMenuItem::TLayerMenuItem(QObject* AOwner, TLayer* ALayer) : QAction(AOwner), FLayer(ALayer)
{
    // Caption, check mark and enabled state are taken once, here; the item does not follow later
    // changes of the layer. It keeps a plain pointer, so the layer must outlive any use of the
    // item.
    const bool visible = FLayer && FLayer->Visible();
    QString caption = FLayer ? FLayer->Name() : QString();
    // Qt reads a single "&" in an action's text as the mark of a shortcut letter, so "A & B" must
    // be passed as "A && B" to show the sign.
    caption.replace(u'&', QStringLiteral("&&"));
    setText(caption + (visible ? QStringLiteral(" (On)") : QStringLiteral(" (Off)")));
    setCheckable(true);
    setChecked(visible);
    setEnabled(!FLayer || !FLayer->Group() || FLayer->Group()->Active());
    // Connected first, so the layer is switched before any other handler runs.
    connect(this, &QAction::triggered, this, [this] {
        // Uses the layer's present state and not the item's check, which Qt has already flipped by
        // now and which may be out of date if the layer was switched elsewhere.
        if (FLayer)
            FLayer->SetVisible(!FLayer->Visible());
    });
}
