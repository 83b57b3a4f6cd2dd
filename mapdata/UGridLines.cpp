/*
 * Keeps the lines of the map grid as layers: an editable list of sets of parallels or meridians,
 * and four fixed special lines. A TGridPart holds one such item, owned by TGridLines and attached
 * to its layer as the model, while the configuration stores the list, the styles and the layer
 * settings under the part's key. FOrder lists the sets and then the specials, and its index is
 * what links MapLines with Drawn. Edits to the list go through Rebuild, which saves the layers,
 * changes the list, registers the set layers anew and loads their settings back. Style edits leave
 * the layers alone and just write the option and notify.
 */
#include "mapdata/UGridLines.h"

#include "mapdata/ULayerFills.h"
#include "mapdata/ULayers.h"

#include "foundation/UConfig.h"
#include "foundation/UConfigColors.h"
#include "foundation/UInvariantNumbers.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

// Indexed by TGridLineKind, with the parallels at 0. These words are stored in the Sets option, so
// changing one makes saved sets of that kind unreadable to LoadSets.
const char* const GridKindWords[2] = {"parallels", "meridians"};
const char* const GridKindCaptions[2] = {"Parallels", "Meridians"};
// Indexed by TGridLineDash, as is GridDashStipples. The words are stored as the "line" value of a
// style, so they belong to the file format; the texts for display are in GridDashCaption.
const char* const GridDashWords[4] = {"solid", "dotted", "dashed", "dash-dot"};
const quint16 GridDashStipples[4] = {0x0000, 0x5555, 0x00FF, 0x18FF};
const char* const GridSpecialCaptions[4] = {"Equator", "Tropics", "Polar Circles", "Cardinal Meridians"};
const char* const GridSpecialHints[4] = {
    "The equator. Where it is drawn, it takes the place of the line of the parallels at latitude 0.",
    "The Tropic of Cancer and the Tropic of Capricorn, 23.44 degrees north and south.",
    "The Arctic and the Antarctic Circle, 66.57 degrees north and south.",
    "The prime meridian and the 180th meridian, from pole to pole. Where they are drawn, they take the place of "
    "the lines of the meridians there.",
};
// Indexed by the kind minus gkEquator, like the captions and hints above. The suffixes are part of
// the configuration keys, so a changed one loses the saved settings of that line.
const char* const GridSpecialSuffixes[4] = {".equator", ".tropics", ".polar", ".cardinal"};

namespace {

const QString GridSection = QStringLiteral("GridLines");
const QString LayersSection = QStringLiteral("Layers");
const QString GlobalSection = QStringLiteral("Global");
const QString SetsOption = QStringLiteral("Sets");
const QString PinnedOption = QStringLiteral("Pinned");
const QString SetKeyPrefix = QStringLiteral("base.grid.set");

// The in-memory defaults when a colour option is missing: opaque green on the
// equator side, opaque blue toward the poles.
constexpr TColor DefaultEquatorSide = 0xFF009900;
constexpr TColor DefaultPoleSide = 0xFF990000;

// Addresses of the parts that exist now, shared by all TGridLines objects. The constructor of a
// part adds its address and the destructor removes it, which lets IsLivePart judge a pointer
// without following it.
std::unordered_set<const void*>& LiveParts()
{
    static std::unordered_set<const void*> parts;
    return parts;
}

QString ReadText(const QString& ASection, const QString& AName)
{
    // A missing option, an empty one and an absent Config read the same. The code below relies on
    // that: emptying an option is its way to go back to the default.
    return Config ? Config->ReadString(ASection, AName, QString()) : QString();
}

void WriteText(const QString& ASection, const QString& AName, const QString& AValue)
{
    if (Config)
        Config->WriteString(ASection, AName, AValue);
}

// Empties an option that exists; a missing one is not added.
void EmptyOption(const QString& ASection, const QString& AName)
{
    if (FindConfigOption(ASection, AName))
        WriteText(ASection, AName, QString());
}

// Fixed notation with at most ADecimals decimals and no trailing zeros.
QString TrimmedFixed(double AValue, int ADecimals)
{
    QString text = FloatToStrFixedInv(AValue, ADecimals);
    // The test for a point keeps the zeros of a whole number: "10" must not shrink to "1", while
    // "10.0000" becomes "10" and "2.5000" becomes "2.5".
    if (text.contains(u'.'))
    {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A tiny negative value can round to "-0.0000" and arrive here as "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

double ClampSpacing(TGridLineKind AKind, double ASpacing)
{
    // NaN would pass through std::clamp unchanged, so callers test for a finite value first.
    // Parallels go up to 90 degrees and meridians up to 180.
    return std::clamp(ASpacing, 0.1, AKind == gkParallels ? 90.0 : 180.0);
}

// The index of AWord in the table of words, letters in any case; -1 when none.
template <int N>
int IndexOfWord(const QString& AWord, const char* const (&AWords)[N])
{
    for (int i = 0; i < N; ++i)
        if (AWord.compare(QLatin1String(AWords[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString HexColor(TColor AColor)
{
    return QStringLiteral("%1").arg(quint32(AColor), 8, 16, QLatin1Char('0')).toUpper();
}

// The layer option AFrom moved to each of ATo whose option is empty; AFrom is emptied.
void MoveLayerSetting(const QString& AFrom, const QStringList& ATo)
{
    // Emptying the source makes the move a one-time step: on the next start its text is empty and
    // nothing happens. Targets that already have a text keep it.
    const QString text = ReadText(LayersSection, AFrom);
    if (text.isEmpty())
        return;
    for (const QString& to : ATo)
        if (ReadText(LayersSection, to).isEmpty())
            WriteText(LayersSection, to, text);
    WriteText(LayersSection, AFrom, QString());
}

QStringList WithSuffix(const QStringList& AKeys, const QString& ASuffix)
{
    QStringList result;
    for (const QString& key : AKeys)
        result << key + ASuffix;
    return result;
}

} // namespace

QString GridSpacingText(double ADegrees)
{
    // Four decimals are also what SaveSets stores, so a spacing of 0.33333 comes back as 0.3333
    // after a restart.
    return TrimmedFixed(ADegrees, 4);
}

QString GridZoomText(double ALevel)
{
    // Levels at or beyond the ends of the range become words, so a saved set stays open-ended
    // instead of holding a number.
    if (ALevel <= LayerZoomMin)
        return QStringLiteral("min");
    if (ALevel >= LayerZoomMax)
        return QStringLiteral("max");
    return TrimmedFixed(ALevel, 6);
}

QString GridDashCaption(TGridLineDash ADash)
{
    static const char* const captions[4] = {"Solid", "Dotted", "Dashed", "Dash-dot"};
    return QLatin1String(captions[ADash]);
}

bool TryGridColorText(const QString& AText, TColor& AColor)
{
    if (AText.size() != 8)
        return false;
    // isxdigit is defined for unsigned char values and EOF, so a character beyond ASCII is
    // replaced by "x", which is no hex digit and makes the test fail.
    for (const QChar c : AText)
        if (!std::isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x'))
            return false;
    AColor = ConfigTextToColor(AText);
    return true;
}

// ---------------------------------------------------------------------------
// TGridPart

TGridPart::TGridPart(TGridLines* AOwner, TGridLineKind AKind, int AId, double ASpacing, double AZoomFrom,
                     double AZoomTo)
    : FOwner(AOwner), FKind(AKind), FId(AId), FSpacing(ASpacing), FZoomFrom(AZoomFrom), FZoomTo(AZoomTo)
{
    LiveParts().insert(this);
}

TGridPart::~TGridPart()
{
    LiveParts().erase(this);
}

bool TGridPart::IsLivePart(const void* APointer)
{
    // The pointer is compared and not dereferenced, so it may point to another type or to a part
    // already freed.
    return APointer && LiveParts().contains(APointer);
}

QString TGridPart::Key() const
{
    // The key of a set depends on its id alone. Kind and spacing can change without losing the
    // saved style, zoom range or pin: id 3 stays "base.grid.set3".
    if (IsSet())
        return SetKeyPrefix + QString::number(FId);
    return FOwner->FSpecial->Key() + QLatin1String(GridSpecialSuffixes[FKind - gkEquator]);
}

// ---------------------------------------------------------------------------
// TGridLines: creating

TGridLines::TGridLines(TLayerRegistry& ARegistry, TLayer* AGrid, TLayer* ASpecial, TLayer* ABefore)
    : FRegistry(ARegistry), FGrid(AGrid), FSpecial(ASpecial), FBefore(ABefore)
{
    // The order matters. Old options are moved to the new keys before layers with those keys
    // exist, and CreateSpecials fills FSpecials before RegisterSets appends it to FOrder.
    FGrid->SetModel(this);
    MigrateOldGridKeys();
    LoadSets();
    CreateSpecials();
    RegisterSets();
}

TGridLines::~TGridLines() = default;

void TGridLines::MigrateOldGridKeys()
{
    // An old entry covered both directions, so its settings go to two sets. The ids match those
    // MakeDefaultSets hands out: lines10 goes to sets 1 and 2, lines5 to 3 and 4, lines1 to 5 and
    // 6.
    static const char* const oldKeys[3] = {"base.grid.lines10", "base.grid.lines5", "base.grid.lines1"};
    for (int i = 0; i < 3; ++i)
    {
        const QString old = QLatin1String(oldKeys[i]);
        const QStringList now{SetKeyPrefix + QString::number(2 * i + 1), SetKeyPrefix + QString::number(2 * i + 2)};
        MoveLayerSetting(old, now);
        MoveLayerSetting(old + QStringLiteral(".Zoom"), WithSuffix(now, QStringLiteral(".Zoom")));
        QStringList pinned = CommaTextToList(ReadText(LayersSection, PinnedOption));
        // A pinned old key is replaced by both new ones, without duplicates. The option is written
        // just when the old key was in it.
        if (pinned.removeAll(old) > 0)
        {
            for (const QString& key : now)
                if (!pinned.contains(key))
                    pinned << key;
            WriteText(LayersSection, PinnedOption, ListToCommaText(pinned));
        }
    }
    QStringList specials;
    for (int k = 0; k < 4; ++k)
        specials << FSpecial->Key() + QLatin1String(GridSpecialSuffixes[k]) + QStringLiteral(".Zoom");
    // The zoom setting of the parent layer is handed down to the four special lines.
    MoveLayerSetting(FSpecial->Key() + QStringLiteral(".Zoom"), specials);
}

void TGridLines::MakeDefaultSets()
{
    FSets.clear();
    // The ranges meet at the levels of factor 10 and 20: spacing 10 up to the first, 5 between
    // them, 1 beyond.
    const double ten = ZoomLevelOfFactor(10);
    const double twenty = ZoomLevelOfFactor(20);
    const struct
    {
        double Spacing, From, To;
    } ranges[3] = {{10, LayerZoomMin, ten}, {5, ten, twenty}, {1, twenty, LayerZoomMax}};
    int id = 0;
    // Ids run from 1 to 6, odd for parallels and even for meridians. MigrateOldGridKeys depends on
    // this numbering.
    for (const auto& r : ranges)
        for (const TGridLineKind kind : {gkParallels, gkMeridians})
            FSets.push_back(std::make_unique<TGridPart>(this, kind, ++id, r.Spacing, r.From, r.To));
}

void TGridLines::LoadSets()
{
    // An empty option means the default sets. The word "none", which SaveSets writes for an empty
    // list, takes the other branch, fails the test for five words and so leaves no set.
    const QString text = ReadText(GridSection, SetsOption);
    if (text.isEmpty())
        MakeDefaultSets();
    else
    {
        FSets.clear();
        // An item holds id, kind, spacing and the two zoom levels, as in "1 parallels 10 min max".
        // An item that does not parse is passed over and the others still load; it disappears from
        // the option at the next SaveSets.
        for (const QString& item : text.split(u';'))
        {
            const QStringList words = item.split(u' ', Qt::SkipEmptyParts);
            if (words.size() != 5)
                continue;
            const int kindIndex = IndexOfWord(words[1], GridKindWords);
            // std::max keeps the cast in range when the word is unknown; the test of kindIndex
            // below then rejects the item.
            const TGridLineKind kind = TGridLineKind(std::max(kindIndex, 0));
            int id = 0;
            double spacing = 0, from = 0, to = 0;
            if (kindIndex < 0 || !TryStrToIntInv(words[0], id) || id <= 0 ||
                !TryStrToFloatInv(words[2], spacing) || !std::isfinite(spacing) ||
                !TryParseZoomLevel(words[3], from) || !TryParseZoomLevel(words[4], to))
                continue;
            // A repeated id would give two layers one key.
            if (std::any_of(FSets.begin(), FSets.end(), [id](const auto& ASet) { return ASet->FId == id; }))
                continue;
            // A spacing out of range is corrected rather than rejected: meridians at 400 become
            // meridians at 180.
            FSets.push_back(std::make_unique<TGridPart>(this, kind, id, ClampSpacing(kind, spacing), from, to));
        }
    }
    // Styles are read for default sets too, since these can have a saved style while the list
    // itself is unchanged.
    for (const auto& set : FSets)
        ReadGridPartStyle(set.get());
}

void TGridLines::SaveSets(bool ADefault)
{
    QStringList items;
    for (const auto& set : FSets)
        items << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(set->FId)
                     .arg(QLatin1String(GridKindWords[set->FKind]), GridSpacingText(set->FSpacing),
                          GridZoomText(set->FZoomFrom), GridZoomText(set->FZoomTo));
    // With ADefault the text stays empty, which LoadSets takes as the defaults, while a list the
    // user has emptied needs a word of its own.
    QString text;
    if (!ADefault)
        text = items.isEmpty() ? QStringLiteral("none") : items.join(QStringLiteral("; "));
    WriteText(GridSection, SetsOption, text);
}

void TGridLines::CreateSpecials()
{
    for (const TGridLineKind kind : {gkEquator, gkTropics, gkPolarCircles, gkCardinalMeridians})
    {
        // The id 0 cannot clash with a set: LoadSets refuses ids below 1 and NextSetId starts at
        // 1.
        auto part = std::make_unique<TGridPart>(this, kind, 0, 0.0, LayerZoomMin, LayerZoomMax);
        // The style is looked up by Key(), which goes through the owner's FSpecial, so that must
        // be set by now.
        ReadGridPartStyle(part.get());
        const int k = kind - gkEquator;
        TLayer* layer = FRegistry.AddChild(
            FSpecial, part->Key(), QLatin1String(GridSpecialCaptions[k]), ltLines,
            QLatin1String(GridSpecialHints[k]) + QStringLiteral(" Its color, width and line are in the Style tab, the "
                                                                "zoom levels it is drawn at in the Zoom tab."));
        layer->SetModel(part.get());
        layer->SetDefaultZoomRange(LayerZoomMin, LayerZoomMax, false, QString());
        part->FLayer = layer;
        // Moving the pointer into FSpecials leaves the part at its address, so the model set in
        // the layer stays valid.
        FSpecials.push_back(std::move(part));
    }
}

void TGridLines::RegisterSets()
{
    // FOrder is built from scratch because after a change of the list it may still name parts that
    // were taken out.
    FOrder.clear();
    for (const auto& set : FSets)
    {
        const QString spacing = GridSpacingText(set->FSpacing);
        // Gives "Parallels Every Degree" for 1 and "Meridians Every 0.5 Degrees" for 0.5.
        const QString name = QLatin1String(GridKindCaptions[set->FKind]) + u' ' +
                             (set->FSpacing == 1 ? QStringLiteral("Every Degree")
                                                 : QStringLiteral("Every ") + spacing + QStringLiteral(" Degrees"));
        QString description;
        // The text for meridians gives the gap at the poles as the spacing, but at most 10
        // degrees: 5 for a spacing of 5, and 10 for a spacing of 30.
        if (set->FKind == gkParallels)
            description = QStringLiteral("Lines of latitude every ") + spacing +
                          QStringLiteral(" degrees from the equator. Where the Equator is drawn, it takes the place "
                                         "of their line at latitude 0.");
        else
            description = QStringLiteral("Lines of longitude every ") + spacing +
                          QStringLiteral(" degrees from the prime meridian, ending ") +
                          GridSpacingText(std::min(set->FSpacing, 10.0)) +
                          QStringLiteral(" degrees short of the poles. Where the Cardinal Meridians are drawn, they "
                                         "take the place of their lines there.");
        description += QStringLiteral(" The kind of lines, their spacing, colors, width and line are in the Style "
                                      "tab, the zoom levels they are drawn at in the Zoom tab. Right-click a line of "
                                      "the grid to add or delete one.");
        TLayer* layer =
            FRegistry.AddChildBefore(FGrid, FBefore, lkGridLines, set->Key(), name, ltLines, description);
        // The two links go both ways: PartOf finds the part from the layer, and Drawn asks the
        // layer through FLayer, which must be replaced whenever the layers are created anew.
        layer->SetModel(set.get());
        layer->SetDefaultZoomRange(set->FZoomFrom, set->FZoomTo, false, QString());
        set->FLayer = layer;
        FOrder.push_back(set.get());
    }
    for (const auto& special : FSpecials)
        FOrder.push_back(special.get());
}

// ---------------------------------------------------------------------------
// Drawing

std::vector<TMapGridLines> TGridLines::MapLines() const
{
    // One entry per part of FOrder, in that order and including parts that are hidden at the
    // moment. Whether entry i shows at a zoom level is answered by Drawn(i, level), so the two
    // must keep the same indexing.
    std::vector<TMapGridLines> result;
    result.reserve(FOrder.size());
    for (const TGridPart* part : FOrder)
    {
        const TGridLineStyle style = Style(part);
        TMapGridLines lines;
        // The cast needs TMapGridKind to number its kinds as TGridLineKind does.
        lines.Kind = TMapGridKind(part->FKind);
        lines.Spacing = part->FSpacing;
        lines.EquatorColor = style.EquatorColor;
        lines.PoleColor = style.PoleColor;
        lines.Width = float(style.Width);
        lines.Stipple = GridDashStipples[style.Dash];
        result.push_back(lines);
    }
    return result;
}

bool TGridLines::Drawn(int AIndex, double ALevel) const
{
    // An index out of range or a part without a layer counts as not drawn.
    if (AIndex < 0 || AIndex >= int(FOrder.size()))
        return false;
    const TLayer* layer = FOrder[size_t(AIndex)]->FLayer;
    return layer && layer->Drawn(ALevel);
}

TGridPart* TGridLines::PartOf(const TLayer* ALayer)
{
    // A model can also be something else, such as the TGridLines object that the constructor sets
    // on FGrid, so the cast is made just for addresses known to be parts.
    if (!ALayer || !TGridPart::IsLivePart(ALayer->Model()))
        return nullptr;
    return static_cast<TGridPart*>(ALayer->Model());
}

QString TGridLines::Signature() const
{
    // Two equal signatures mean the same lines in the same order with the same look, with spacings
    // compared to four decimals. Zoom ranges and visibility are not part of it.
    QString result;
    for (const TGridPart* part : FOrder)
    {
        const TGridLineStyle style = Style(part);
        result += QStringLiteral("%1 %2 %3 %4 %5 %6;")
                      .arg(int(part->FKind))
                      .arg(GridSpacingText(part->FSpacing), HexColor(style.EquatorColor), HexColor(style.PoleColor))
                      .arg(style.Width)
                      .arg(int(style.Dash));
    }
    return result;
}

// ---------------------------------------------------------------------------
// Styles

TGridLineStyle TGridLines::DefaultStyle(const TGridPart* APart) const
{
    TGridLineStyle style;
    int width = Config ? Config->ReadInt(GlobalSection, QStringLiteral("GridLineWidth"), 1) : 1;
    // A global width outside 1 to 10 is brought into that range before the kinds adjust it.
    width = std::clamp(width, 1, 10);
    const bool stipple = Config ? Config->ReadBool(GlobalSection, QStringLiteral("GridStipple"), true) : true;
    style.Dash = stipple ? gdDotted : gdSolid;
    auto color = [](const char* AOption, TColor ADefault) {
        return Config ? Config->ReadColor(GlobalSection, QLatin1String(AOption), ADefault) : ADefault;
    };
    switch (APart->FKind)
    {
    case gkParallels:
    case gkMeridians:
        style.EquatorColor = color("GridColorEquatorial", DefaultEquatorSide);
        style.PoleColor = color("GridColorPolar", DefaultPoleSide);
        break;
    case gkEquator:
        style.EquatorColor = color("GridColorEquator", DefaultEquatorSide);
        break;
    case gkTropics:
        style.EquatorColor = color("GridColorTropics", DefaultEquatorSide);
        break;
    case gkPolarCircles:
        style.EquatorColor = color("GridColorArctic", DefaultEquatorSide);
        break;
    case gkCardinalMeridians:
        style.EquatorColor = color("GridColorPrimeMeridian", DefaultEquatorSide);
        break;
    }
    // The special lines have a single colour, so the second one repeats the first.
    if (!APart->IsSet())
        style.PoleColor = style.EquatorColor;
    // The equator and the cardinal meridians stand out by one step of width: 1 becomes 2, and 10
    // stays 10.
    if (APart->FKind == gkEquator || APart->FKind == gkCardinalMeridians)
        width = std::min(width + 1, 10);
    style.Width = width;
    return style;
}

TGridLineStyle TGridLines::Style(const TGridPart* APart) const
{
    // Starts from the defaults and replaces the parts marked in FOwnParts, so whatever is not
    // marked keeps following the global options.
    TGridLineStyle style = DefaultStyle(APart);
    const TGridStyleParts& own = APart->FOwnParts;
    if (own.Contains(gspEquatorColor))
        style.EquatorColor = APart->FOwn.EquatorColor;
    if (own.Contains(gspPoleColor))
        style.PoleColor = APart->FOwn.PoleColor;
    if (own.Contains(gspWidth))
        style.Width = APart->FOwn.Width;
    if (own.Contains(gspDash))
        style.Dash = APart->FOwn.Dash;
    // This must come after the overrides, so that a part with one colour ignores a pole colour of
    // its own and uses its final equator colour for both.
    if (APart->OneColor())
        style.PoleColor = style.EquatorColor;
    return style;
}

void TGridLines::ReadGridPartStyle(TGridPart* APart)
{
    // Clearing the marks is enough: the old values in FOwn are not used by Style without them. The
    // text "width=3 line=dashed" then marks the width and the dash, and the colours stay with the
    // defaults.
    APart->FOwnParts = TGridStyleParts();
    const QStringList words = ReadText(GridSection, APart->Key()).split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : words)
    {
        const qsizetype eq = word.indexOf(u'=');
        // Words without "=", with an unknown name or with an invalid value are skipped, so one bad
        // word does not spoil the rest. If a name is repeated, the last valid one wins.
        if (eq < 0)
            continue;
        const QString name = word.left(eq).toLower();
        const QString value = word.mid(eq + 1);
        TColor color = 0;
        int width = 0;
        if (name == QLatin1String("color") && TryGridColorText(value, color))
        {
            APart->FOwn.EquatorColor = color;
            APart->FOwnParts.Include(gspEquatorColor);
        }
        else if (name == QLatin1String("pole-color") && TryGridColorText(value, color))
        {
            APart->FOwn.PoleColor = color;
            APart->FOwnParts.Include(gspPoleColor);
        }
        else if (name == QLatin1String("width") && TryStrToIntInv(value, width))
        {
            // A number out of range is clamped, so "width=50" gives 10, while a value that is no
            // number leaves the width at its default.
            APart->FOwn.Width = std::clamp(width, 1, 10);
            APart->FOwnParts.Include(gspWidth);
        }
        else if (const int dash = IndexOfWord(value, GridDashWords); name == QLatin1String("line") && dash >= 0)
        {
            APart->FOwn.Dash = TGridLineDash(dash);
            APart->FOwnParts.Include(gspDash);
        }
    }
}

void TGridLines::WriteGridPartStyle(const TGridPart* APart)
{
    QStringList words;
    const TGridStyleParts& own = APart->FOwnParts;
    if (own.Contains(gspEquatorColor))
        words << QStringLiteral("color=") + ColorToConfigText(APart->FOwn.EquatorColor);
    if (own.Contains(gspPoleColor))
        words << QStringLiteral("pole-color=") + ColorToConfigText(APart->FOwn.PoleColor);
    if (own.Contains(gspWidth))
        words << QStringLiteral("width=") + QString::number(APart->FOwn.Width);
    if (own.Contains(gspDash))
        words << QStringLiteral("line=") + QLatin1String(GridDashWords[APart->FOwn.Dash]);
    const QString text = words.join(u' ');
    // A part with no style of its own adds no option, but an existing option must be overwritten
    // with the empty text, or the old style would return at the next start.
    if (text.isEmpty() && !FindConfigOption(GridSection, APart->Key()))
        return;
    WriteText(GridSection, APart->Key(), text);
}

void TGridLines::SetStyle(TGridPart* APart, const TGridLineStyle& AStyle)
{
    // Just the differences from the defaults are marked and stored. A value equal to its default
    // is therefore not pinned: if the global option changes later, that part of the style changes
    // too.
    const TGridLineStyle def = DefaultStyle(APart);
    APart->FOwn = AStyle;
    APart->FOwn.Width = std::clamp(AStyle.Width, 1, 10);
    TGridStyleParts own;
    if (APart->FOwn.EquatorColor != def.EquatorColor)
        own.Include(gspEquatorColor);
    // With one colour the pole colour has no effect, so it is not stored.
    if (!APart->OneColor() && APart->FOwn.PoleColor != def.PoleColor)
        own.Include(gspPoleColor);
    if (APart->FOwn.Width != def.Width)
        own.Include(gspWidth);
    if (APart->FOwn.Dash != def.Dash)
        own.Include(gspDash);
    APart->FOwnParts = own;
    WriteGridPartStyle(APart);
    Changed();
}

void TGridLines::ResetStyle(TGridPart* APart)
{
    // With no marks left, WriteGridPartStyle produces an empty text and clears the saved option.
    APart->FOwnParts = TGridStyleParts();
    WriteGridPartStyle(APart);
    Changed();
}

// ---------------------------------------------------------------------------
// Changing the list of sets

void TGridLines::Rebuild(const std::function<void()>& AChange, bool ADefault)
{
    // The set layers are freed and registered anew.
    const TLayersChangeScope bracket;
    // Saving first keeps the current state of the layers that are about to be removed;
    // LoadFromConfig gives it back to the new layers with the same keys. AChange must run after
    // this save, or the options it empties would be written again from the old layers.
    FRegistry.SaveToConfig();
    AChange();
    SaveSets(ADefault);
    // Until this call the old layers still refer to their parts, so a part that AChange takes out
    // of the list must be kept alive by the caller.
    FRegistry.RemoveLayersOfKind(lkGridLines);
    RegisterSets();
    FRegistry.LoadFromConfig();
    Changed();
}

void TGridLines::SetDefinition(TGridPart* APart, TGridLineKind AKind, double ASpacing)
{
    // Special lines are not in FSets and are turned away here, as are special kinds. The finite
    // test must precede ClampSpacing.
    if (IndexOfSet(APart) < 0 || (AKind != gkParallels && AKind != gkMeridians) || !std::isfinite(ASpacing))
        return;
    const double spacing = ClampSpacing(AKind, ASpacing);
    // Compares after clamping: asking for 120 on parallels already at 90 changes nothing and saves
    // a rebuild.
    if (AKind == APart->FKind && std::abs(spacing - APart->FSpacing) <= 1e-9)
        return;
    Rebuild([APart, AKind, spacing]() {
        APart->FKind = AKind;
        APart->FSpacing = spacing;
    });
}

QString TGridLines::AddSet(const TGridPart* ALike)
{
    // Without a set to copy, the new one has parallels every 10 degrees and goes to the end of the
    // list. A copy takes over kind, spacing and style, but its zoom range starts out full.
    auto part = std::make_unique<TGridPart>(this, gkParallels, NextSetId(), 10.0, LayerZoomMin, LayerZoomMax);
    const int like = IndexOfSet(ALike);
    if (like >= 0)
    {
        part->FKind = ALike->FKind;
        part->FSpacing = ALike->FSpacing;
        part->FOwn = ALike->FOwn;
        part->FOwnParts = ALike->FOwnParts;
    }
    // Taken now because part is empty once it has been moved into FSets.
    const QString key = part->Key();
    Rebuild([&]() {
        // An id can come back: after deleting set 6 of 6, the next one is 6 again, and options
        // left under that key would apply to it. The cleanup must precede WriteGridPartStyle,
        // which fills one of the same options.
        DropPartSettings(key);
        FRegistry.ForgetPin(key);
        WriteGridPartStyle(part.get());
        // A copy goes right behind its model. The index found before the rebuild still holds, as
        // FSets has not changed since.
        const auto at = like >= 0 ? FSets.begin() + like + 1 : FSets.end();
        FSets.insert(at, std::move(part));
    });
    return key;
}

void TGridLines::DeleteSet(TGridPart* APart)
{
    const int index = IndexOfSet(APart);
    if (index < 0)
        return;
    // Freed after the rebuild, once no layer refers to it.
    std::unique_ptr<TGridPart> gone;
    Rebuild([&]() {
        // The key is read while the part is still in the list. APart is freed when this method
        // returns, so callers must drop their pointer.
        DropPartSettings(APart->Key());
        FRegistry.ForgetPin(APart->Key());
        gone = std::move(FSets[size_t(index)]);
        FSets.erase(FSets.begin() + index);
    });
}

void TGridLines::RestoreDefaults()
{
    std::vector<std::unique_ptr<TGridPart>> gone;
    Rebuild(
        [&]() {
            for (const auto& set : FSets)
                DropPartSettings(set->Key());
            // Moving the old sets out keeps them alive until their layers are gone; otherwise the
            // clear() in MakeDefaultSets would free them too early.
            gone = std::move(FSets);
            MakeDefaultSets();
            // The default ids may carry options from sets deleted before, which the loop over the
            // old list did not reach.
            for (const auto& set : FSets)
                DropPartSettings(set->Key());
        },
        true);
}

bool TGridLines::SetsAreDefault() const
{
    // Looks at the stored option, not at the sets themselves: a list edited back by hand to the
    // default values still counts as changed, and without Config the answer is true.
    return ReadText(GridSection, SetsOption).isEmpty();
}

void TGridLines::DropPartSettings(const QString& AKey)
{
    // The layer's own setting, its zoom range and its style. Options that do not exist are not
    // created.
    EmptyOption(LayersSection, AKey);
    EmptyOption(LayersSection, AKey + QStringLiteral(".Zoom"));
    EmptyOption(GridSection, AKey);
}

int TGridLines::NextSetId() const
{
    // Counts on from the highest id and leaves gaps open: ids 1 and 4 give 5, and an empty list
    // gives 1.
    int highest = 0;
    for (const auto& set : FSets)
        highest = std::max(highest, set->FId);
    return highest + 1;
}

int TGridLines::IndexOfSet(const TGridPart* APart) const
{
    // Compares addresses, so null, a special line or a part of another TGridLines gives -1.
    for (size_t i = 0; i < FSets.size(); ++i)
        if (FSets[i].get() == APart)
            return int(i);
    return -1;
}

void TGridLines::Changed()
{
    // The callback is optional.
    if (FOnChange)
        FOnChange();
}
