// Registering the layers of a map-data layer set: one switchable layer per
// file, level, part, label part and value part, and one per listed file
// that could not be read; the part colour options and choices they bind;
// the lookups by file name; and reading the lazy levels that are drawn.
#include "mapdata/UMapDataLayerSet.h"

#include "foundation/UConfig.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/USysUtils.h"
#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataText.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// Every option read here lies in this one section, so option names start with the level's key to
// keep levels apart.
const QString GlobalSection = QStringLiteral("Global");

// One row for each part, with the texts and the layer type that RegisterLevel uses when it adds
// the part's layer.
struct TPartRow
{
    const char* Caption;
    TLayerType Type;
    // Joined to the level's key with a dot to name the stored color option, as in key +
    // ".LineColor". A changed suffix would no longer find colors that users have saved.
    const char* ColorSuffix;
    const char* Description;
};

// Indexed by TMapDataPart, so the rows must stay in the order of that enum. A swapped row would
// give a part the caption, layer type and color option of another.
const TPartRow PartRows[MapDataPartCount] = {
    {"Symbols", ltCircles, "SymbolColor",
     "The points of the layer, each a symbol (a circle) sized by its value as the layer's style says, in the "
     "layer's fill color unless this color is not the default."},
    {"Outlines", ltCircles, "OutlineColor",
     "The outlines of the symbols of the layer's points, as wide as the Width of the Style tab (the layer's "
     "outline-width unless you choose another: 1 pixel unless it says otherwise), in its outline-color (none: no "
     "outlines) unless this color is not the default."},
    {"Lines", ltLines, "LineColor",
     "The lines of the layer: its open paths and the edges of its closed ones, in the layer's line color unless "
     "this color is not the default."},
    {"Fills", ltPolygons, "FillColor",
     "The insides of the closed paths of the layer, translucent, in the layer's fill color unless this color is "
     "not the default. An area that you gave a fill of your own (in the layer's list, or with the pop-up menu of "
     "the map, for a layer whose features have ids) is drawn in that color instead, under the night shade."},
    {"Names", ltLabels, "LabelColor",
     "The names of the features: beside the points, along the lines (turned with them) and inside the areas, each "
     "once and never over another; the most important first (the better rank, else the larger value) as the map "
     "is zoomed in."},
};

// Gives an empty text without a configuration, which the option readers below then treat like an
// option that is not set.
QString GlobalText(const QString& AOption)
{
    return Config ? Config->ReadString(GlobalSection, AOption, QString()) : QString();
}

// Keeps the color as it is stored, with its high byte. The tests for "is this the default" need
// that form; code that draws takes GlobalColor.
TColor StoredGlobalColor(const QString& AOption, TColor ADefault)
{
    return Config ? Config->ReadColor(GlobalSection, AOption, ADefault) : ADefault;
}

TColor GlobalColor(const QString& AOption, TColor ADefault)
{
    // The mask drops the high byte, so a stored color with an alpha gives the same drawing color
    // as one without.
    return StoredGlobalColor(AOption, ADefault) & 0xFFFFFF;
}

// A path with "\" read as "/", made absolute and with "." and ".." resolved.
QString ExpandedPath(const QString& AFileName)
{
    QString path = AFileName;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Works on the text of the path alone: a relative name is taken from the current directory,
    // links are not followed, and the file need not exist. Both sides of a comparison must go
    // through here.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString CountText(int ACount)
{
    return Format(u"%.0n", {double(ACount)});
}

// The label zoom of a names or label part: the label style's own ends, else
// the level's zoom when it gives one, else the part's range as it is.
void ApplyLabelZoom(TLayer* ALayer, const TMapStyle& ALabelStyle, const TMapStyle& ALevelStyle)
{
    // One given end is enough for the level's zoom to count, and then both its ZoomFrom and its
    // ZoomTo stand in for missing label ends.
    const bool levelGiven = ALevelStyle.ZoomFromGiven || ALevelStyle.ZoomToGiven;
    if (!ALabelStyle.LabelZoomFromGiven && !ALabelStyle.LabelZoomToGiven && !levelGiven)
        return;
    const double lower = ALabelStyle.LabelZoomFromGiven ? ALabelStyle.LabelZoomFrom
                         : levelGiven                   ? ALevelStyle.ZoomFrom
                                                        : ALayer->ZoomMin();
    const double upper = ALabelStyle.LabelZoomToGiven ? ALabelStyle.LabelZoomTo
                         : levelGiven                 ? ALevelStyle.ZoomTo
                                                      : ALayer->ZoomMax();
    ALayer->SetDefaultZoomRange(lower, upper, false, QString());
}

// Group names are compared without regard to case, so files that write "Roads" and "ROADS" share
// one group, named as the first one wrote it.
TLayerGroup* FindOrAddGroup(TLayerRegistry& ARegistry, const QString& AName)
{
    for (int i = 0; i < ARegistry.GroupCount(); ++i)
        if (ARegistry.Groups(i)->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return ARegistry.Groups(i);
    return ARegistry.AddGroup(AName);
}

} // namespace

// ---------------------------------------------------------------------------
// Texts and choices

QString FormatPixels(double X)
{
    // Two decimals at most: 1.5 becomes "1.50" and then "1.5 pixels", while 2 becomes "2.00", "2."
    // and then "2 pixels".
    QString text = FloatToStrFixedInv(X, 2);
    // Zeros are cut only behind a decimal point. Without this test a text such as "10" would
    // shrink to "1".
    if (text.contains(QLatin1Char('.')))
    {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative number such as -0.001 rounds to "-0.00", which the cutting above leaves as
    // "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text + (X == 1 ? QStringLiteral(" pixel") : QStringLiteral(" pixels"));
}

// Changes only a first letter from a to z. Empty text and text that starts with a digit, a capital
// or a letter outside ASCII come back as they are.
QString CapitalizeFirst(const QString& AText)
{
    if (AText.isEmpty() || AText[0] < QLatin1Char('a') || AText[0] > QLatin1Char('z'))
        return AText;
    return AText.left(1).toUpper() + AText.mid(1);
}

// Paired by index with SymbolChoiceValues: the first entry means no choice, and the rest must
// follow the order of TCircleSymbol. A new symbol needs its caption at the same place, or later
// captions would select the wrong symbol.
const QStringList& SymbolChoiceCaptions()
{
    static const QStringList captions{
        QStringLiteral("File's own"), QStringLiteral("Circle"),  QStringLiteral("Square"),
        QStringLiteral("Diamond"),    QStringLiteral("Triangle"), QStringLiteral("Pentagon"),
        QStringLiteral("Hexagon"),    QStringLiteral("Octagon"), QStringLiteral("Star"),
        QStringLiteral("None"),       QStringLiteral("Runway threshold"), QStringLiteral("ILS cone"),
        QStringLiteral("Airport"),    QStringLiteral("VOR"),     QStringLiteral("VOR-DME"),
        QStringLiteral("NDB"),        QStringLiteral("Fix"),     QStringLiteral("DME"),
        QStringLiteral("TACAN"),      QStringLiteral("Marker beacon")};
    return captions;
}

const QStringList& SymbolChoiceValues()
{
    static const QStringList values = [] {
        // The empty first value belongs to "File's own": choosing it stores no symbol name.
        QStringList list{QString()};
        for (int s = 0; s < CircleSymbolCount; ++s)
            list.append(SymbolName(TCircleSymbol(s)));
        return list;
    }();
    return values;
}

// Fills two lists of equal length, paired by index. They are built from the option as it is stored
// at the time of the call, so a percentage that is not a multiple of ten still has an entry to
// show as chosen.
void OpacityChoices(const QString& AKey, const TMapStyle& AStyle, QStringList& ACaptions, QStringList& AValues)
{
    QList<int> percentages{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    const double option = TMapDataLayerSet::FillOpacityOption(AKey);
    if (option >= 0)
    {
        // Rounded, not cut: 0.29 * 100 is slightly below 29 in floating point, and a plain cast
        // would make it 28.
        const int own = int(std::lround(option * 100));
        // Zero needs its own test, since it is a multiple of ten but not in the list. A stored 35
        // is added and sorted in between 30 and 40, while a stored 40 adds no second entry.
        if (own == 0 || own % 10 != 0)
        {
            percentages.append(own);
            std::sort(percentages.begin(), percentages.end());
        }
    }
    // A style without an opacity of its own is captioned with 0.35, which reads "File's own
    // (35%)".
    const double fileOwn = AStyle.FillOpacityGiven ? AStyle.FillOpacity : 0.35;
    ACaptions = QStringList{QStringLiteral("File's own (") + QString::number(std::lround(fileOwn * 100)) +
                            QStringLiteral("%)")};
    AValues = QStringList{QString()};
    for (const int v : percentages)
    {
        ACaptions.append(QString::number(v) + QLatin1Char('%'));
        AValues.append(QString::number(v));
    }
}

// Offers the file's own width and 1 to 10 pixels, plus the stored width when it is not among them.
// Captions and values stay paired by index.
void WidthChoices(const QString& AKey, const TSymbolStyle& AStyle, QStringList& ACaptions, QStringList& AValues)
{
    ACaptions = QStringList{QStringLiteral("File's own (") +
                            (AStyle.OutlineWidth > 0 ? FormatPixels(AStyle.OutlineWidth) : QStringLiteral("none")) +
                            QLatin1Char(')')};
    AValues = QStringList{QString()};
    for (int w = 1; w <= 10; ++w)
    {
        ACaptions.append(FormatPixels(w));
        AValues.append(QString::number(w));
    }
    // Negative means that no usable width is stored, so the standard entries are enough.
    const double width = TMapDataLayerSet::OutlineWidthOption(AKey);
    if (width < 0)
        return;
    // The stored text itself becomes the value of the extra entry, not a newly formatted number,
    // so that the entry matches the option exactly.
    const QString text = TrimmedText(GlobalText(AKey + QStringLiteral(".OutlineWidth")));
    for (const QString& value : AValues)
        if (value.compare(text, Qt::CaseInsensitive) == 0)
            return;
    // Starts behind "File's own", whose empty value is no number, and stops at the first larger
    // width. For a stored 2.5 it passes 1 and 2 and stops at index 3, between 2 and 3; a stored 0
    // goes to index 1.
    int at = 1;
    for (; at < AValues.size(); ++at)
    {
        double listed = 0;
        if (!(TryStrToFloatInv(AValues[at], listed) && listed <= width))
            break;
    }
    // Both lists take the new entry at the same index, which keeps them paired.
    ACaptions.insert(at, FormatPixels(width));
    AValues.insert(at, text);
}

// ---------------------------------------------------------------------------
// Part colours and options

TLayer* TMapDataLayerSet::PartLayer(int AFlat, TMapDataPart APart) const
{
    if (AFlat < 0 || AFlat >= FFlat.size())
        return nullptr;
    return FParts[std::size_t(AFlat)][std::size_t(APart)];
}

// The index is the one of the level's LabelParts. A label part that is not present has a null
// entry instead of being left out, so indices never shift.
TLayer* TMapDataLayerSet::LabelPartLayer(int AFlat, int ALabelPart) const
{
    if (AFlat < 0 || AFlat >= FFlat.size())
        return nullptr;
    const QList<TLayer*>& layers = FLabelPartLayers[std::size_t(AFlat)];
    return ALabelPart >= 0 && ALabelPart < layers.size() ? layers[ALabelPart] : nullptr;
}

// Works like LabelPartLayer, for the level's ValueParts: null for a bad index or for a value that
// no feature has.
TLayer* TMapDataLayerSet::ValuePartLayer(int AFlat, int AValuePart) const
{
    if (AFlat < 0 || AFlat >= FFlat.size())
        return nullptr;
    const QList<TLayer*>& layers = FValuePartLayers[std::size_t(AFlat)];
    return AValuePart >= 0 && AValuePart < layers.size() ? layers[AValuePart] : nullptr;
}

// Does not check the index: AFlat must be a valid flat level. The same name is used to bind the
// option in RegisterLevel and to read it in PartColor, so the two cannot drift apart.
QString TMapDataLayerSet::PartColorOption(int AFlat, TMapDataPart APart) const
{
    return FlatLevel(AFlat).Key + QLatin1Char('.') + QLatin1String(PartRows[APart].ColorSuffix);
}

QString TMapDataLayerSet::LabelPartColorOption(int AFlat, int ALabelPart) const
{
    const TMapDataLevel& level = FlatLevel(AFlat);
    return level.Key + QLatin1Char('.') + level.LabelParts[ALabelPart].Name + QStringLiteral(".LabelColor");
}

// Ends in ".Color" where a label part ends in ".LabelColor", so a value part and a label part of
// the same name keep separate colors.
QString TMapDataLayerSet::ValuePartColorOption(int AFlat, int AValuePart) const
{
    const TMapDataLevel& level = FlatLevel(AFlat);
    return level.Key + QLatin1Char('.') + level.Style.ValueParts[AValuePart].Name + QStringLiteral(".Color");
}

// The fallback for the stored color as well as the default bound to the layer in RegisterLevel.
// Both must agree, or an untouched color would look like one the user chose.
TColor TMapDataLayerSet::DefaultPartColor(int AFlat, TMapDataPart APart) const
{
    const TMapDataParts& parts = FlatLevel(AFlat).Parts;
    switch (APart)
    {
    case mdpSymbols:
    case mdpOutlines:
        return RGBToColor(0xFFF59D);
    case mdpLines:
        // Edges of areas are dark green, to go with the green fills; a level of lines alone is
        // orange.
        return parts.Contains(mdpFills) ? RGBToColor(0x2E7D32) : RGBToColor(0xFF8C00);
    case mdpFills:
        return RGBToColor(0x81C784);
    case mdpNames:
        // Names beside symbols take the color of the symbols; without symbols they are white.
        return parts.Contains(mdpSymbols) ? RGBToColor(0xFFF59D) : RGBToColor(0xFFFFFF);
    }
    // Reached only by a value that is none of the parts above.
    return 0;
}

TColor TMapDataLayerSet::PartColor(int AFlat, TMapDataPart APart) const
{
    return GlobalColor(PartColorOption(AFlat, APart), DefaultPartColor(AFlat, APart));
}

// Tells whether the file's own colors still apply. It compares the stored color before its high
// byte is masked off, unlike PartColor.
bool TMapDataLayerSet::PartColorIsDefault(int AFlat, TMapDataPart APart) const
{
    const TColor fallback = DefaultPartColor(AFlat, APart);
    return OpaqueColorIsDefault(StoredGlobalColor(PartColorOption(AFlat, APart), fallback), fallback);
}

TColor TMapDataLayerSet::LabelPartColor(int AFlat, int ALabelPart) const
{
    // Label parts have no default of their own: they fall back to the color of the level's names,
    // as they do where RegisterLevel binds the option.
    return GlobalColor(LabelPartColorOption(AFlat, ALabelPart), DefaultPartColor(AFlat, mdpNames));
}

bool TMapDataLayerSet::LabelPartColorIsDefault(int AFlat, int ALabelPart) const
{
    const TColor fallback = DefaultPartColor(AFlat, mdpNames);
    return OpaqueColorIsDefault(StoredGlobalColor(LabelPartColorOption(AFlat, ALabelPart), fallback), fallback);
}

// The file's color for these features comes first. Without one, the default is that of what the
// level mainly draws: its symbols if it has them, else its lines.
TColor TMapDataLayerSet::ValuePartDefaultColor(int AFlat, int AValuePart) const
{
    const TMapDataLevel& level = FlatLevel(AFlat);
    const TMapValuePart& part = level.Style.ValueParts[AValuePart];
    if (part.Color.Kind == mckColor)
        return part.Color.Color & 0xFFFFFF;
    return DefaultPartColor(AFlat, level.Parts.Contains(mdpSymbols) ? mdpSymbols : mdpLines);
}

// The result tells whether AColor is to be used. AColor is set in both cases, but the result is
// false when the file gives the part no color and the user has left the default, so the features
// keep the colors of the others.
bool TMapDataLayerSet::ValuePartColor(int AFlat, int AValuePart, TColor& AColor) const
{
    const TColor defaultColor = ValuePartDefaultColor(AFlat, AValuePart);
    AColor = GlobalColor(ValuePartColorOption(AFlat, AValuePart), defaultColor);
    return FlatLevel(AFlat).Style.ValueParts[AValuePart].Color.Kind == mckColor || AColor != defaultColor;
}

// Gives -1 for "not chosen", which covers text that is no number and widths outside 0 to 10. Zero
// is a real choice, so callers must test for >= 0 and not for > 0.
double TMapDataLayerSet::OutlineWidthOption(const QString& AKey)
{
    double width = 0;
    if (!TryStrToFloatInv(MapTrimView(GlobalText(AKey + QStringLiteral(".OutlineWidth"))), width))
        return -1;
    return width >= 0 && width <= 10 ? width : -1;
}

// The option holds a whole percentage and the result is a fraction: "35" gives 0.35. Text that is
// no whole number, or one outside 0 to 100, gives -1.
double TMapDataLayerSet::FillOpacityOption(const QString& AKey)
{
    int percent = 0;
    if (!TryStrToIntInv(MapTrimView(GlobalText(AKey + QStringLiteral(".FillOpacity"))), percent))
        return -1;
    return percent >= 0 && percent <= 100 ? percent / 100.0 : -1;
}

double TMapDataLayerSet::OutlineWidthOf(int AFlat) const
{
    if (AFlat < 0 || AFlat >= FFlat.size())
        return -1;
    const TMapDataLevel& level = FlatLevel(AFlat);
    const double option = OutlineWidthOption(level.Key);
    // A stored width of 0 wins over the file's width too, and OutlineShown then reports no
    // outline.
    return option >= 0 ? option : level.CircleStyle.OutlineWidth;
}

// AColor counts only when the result is true: the color is worked out before the width is tested,
// so it may have been written even if a width of 0 makes the result false.
bool TMapDataLayerSet::OutlineShown(int AFlat, TColor& AColor) const
{
    // The range test has to come first, since FlatLevel and the color lookups below take the index
    // unchecked.
    if (AFlat < 0 || AFlat >= FFlat.size() || !FlatLevel(AFlat).Parts.Contains(mdpOutlines))
        return false;
    const TColor color = PartColor(AFlat, mdpOutlines);
    return StyleColorOf(FlatLevel(AFlat).CircleStyle.OutlineColor, color, PartColorIsDefault(AFlat, mdpOutlines),
                        AColor) &&
           OutlineWidthOf(AFlat) > 0;
}

// ---------------------------------------------------------------------------
// Lookups by file name

int TMapDataLayerSet::IndexOfFile(const QString& AFileName) const
{
    const QString wanted = ExpandedPath(AFileName);
    for (int i = 0; i < int(FFiles.size()); ++i)
        if (ExpandedPath(FFiles[std::size_t(i)].FileName) == wanted)
            return i;
    return -1;
}

QString TMapDataLayerSet::TitleOf(const QString& AFileName) const
{
    const int i = IndexOfFile(AFileName);
    return i < 0 ? QString() : FFiles[std::size_t(i)].Title;
}

QString TMapDataLayerSet::KeyOf(const QString& AFileName) const
{
    const int i = IndexOfFile(AFileName);
    return i < 0 ? QString() : FFiles[std::size_t(i)].Key;
}

// Explains why a file has no layer. The tests run from the most specific cause to the least, and
// the first that fits gives the text, so a file that failed to read reports its own error before
// any rule about names is tried.
QString TMapDataLayerSet::ProblemOf(const QString& AFileName, const QString& AConfigFolder) const
{
    const QString wanted = ExpandedPath(AFileName);
    for (const TFailedLayerFile& failed : FFailed)
        if (ExpandedPath(failed.FileName) == wanted)
            return failed.Problem;
    if (IsSpecialLayerFile(AFileName))
        return QStringLiteral("it has the name of a file that Halvex shows in a layer of its own (its FIRs) from the "
                              "file that the configuration lists (section LayerFiles)");
    const QString resolved = ResolveLayerFile(AFileName, ProgramFolder(), AConfigFolder);
    // Both conditions are needed: the name must resolve to another path, and the file at that path
    // must really be open. Otherwise the text would blame a file that has no layer.
    if (ExpandedPath(resolved) != wanted && IndexOfFile(resolved) >= 0)
        return QStringLiteral("a file of the same name is open already: ") + resolved +
               QStringLiteral(" (the configuration folder's file takes the place of the program folder's)");
    const TLayerFileRules rules = MakeLayerFileRules(AConfigFolder);
    // The rule may be unset, so it is tested before it is called.
    if (rules.IsExcluded && rules.IsExcluded(AFileName))
        return QStringLiteral("it is a coastline data set of Map > Map Data");
    return QStringLiteral("it has no layer");
}

// ---------------------------------------------------------------------------
// Registering

void TMapDataLayerSet::RegisterLayers(TLayerRegistry& ARegistry, TLayer* AAfter)
{
    // Moves on to each ungrouped layer as it is added. If every file were placed after AAfter
    // itself, the files would end up in reverse order.
    TLayer* after = AAfter;
    // Files without a group: after the running after-layer, or at the end of
    // the group "Map" before any such layer exists.
    const auto addUngrouped = [&](const QString& AKey, const QString& AName, TLayerGetVisible AGet,
                                  TLayerSetVisible ASet, const QString& ADescription, const QString& ASwitch) {
        // The lambda holds "after" by reference, so each call sees the layer added last, not the
        // one passed in.
        if (after)
            return ARegistry.AddLayerAfter(after, lkMapDataFile, AKey, AName, ltPoints, std::move(AGet),
                                           std::move(ASet), ADescription, ASwitch);
        return ARegistry.AddLayerBound(FindOrAddGroup(ARegistry, QStringLiteral("Map")), lkMapDataFile, AKey, AName,
                                       ltPoints, std::move(AGet), std::move(ASet), ADescription, ASwitch);
    };

    for (int i = 0; i < int(FFiles.size()); ++i)
    {
        const TMapDataFileLayer& file = FFiles[std::size_t(i)];
        const QString name = QFileInfo(file.FileName).fileName();
        const QString whereFrom =
            file.Opened ? QStringLiteral("listed in the configuration (opened with Map > Open Layer File..., or "
                                         "shipped with the program): it is a layer at every start, until Map > "
                                         "Close Layer File or Unload here closes it")
                        : QStringLiteral("found in the folder ") + QFileInfo(file.FileName).path() +
                              QStringLiteral(": it is a layer at every start, while it is there");
        QStringList titles;
        for (const TMapDataLevel& level : file.Levels)
            titles.append(level.Title);
        const bool several = file.Levels.size() > 1;
        const QString description =
            several ? QStringLiteral("The layers of the map data file ") + name + QStringLiteral(" (") +
                          titles.join(QStringLiteral(", ")) + QStringLiteral("), each below it with its own parts, ") +
                          whereFrom +
                          QStringLiteral(" with all its layers. The pointer resting on a feature shows what the "
                                         "file says about it.")
                    : QStringLiteral("The map data file ") + name + QStringLiteral(", ") + whereFrom +
                          QStringLiteral(". The pointer resting on a feature shows what the file says about it.");
        const QString switchText = several
                                       ? QStringLiteral("Its own check box (the setting is remembered): all its layers")
                                       : QStringLiteral("Its own check box (the setting is remembered)");

        TLayerGroup* group = file.Group.isEmpty() ? nullptr : FindOrAddGroup(ARegistry, file.Group);
        // Such a file has the name of its own group. A separate layer for it would repeat the
        // group's heading, so its switch becomes the master of the group and its levels go
        // directly into the group.
        const bool heads =
            group && several && file.Title.trimmed().compare(file.Group.trimmed(), Qt::CaseInsensitive) == 0;
        const TLayerGetVisible getter = [this, i]() { return FShown[i]; };
        const TLayerSetVisible setter = [this, i](bool AVisible) { FShown[i] = AVisible; };

        TLayer* fileLayer = nullptr;
        // A second file that heads the same group finds the master taken and gets no layer of its
        // own. Its flag must then be on, because no check box is left that could turn it on, and
        // fileLayer stays null.
        if (heads && group->Master())
            FShown[i] = true; // always on: the group's master switches it
        else
        {
            if (group)
            {
                fileLayer = ARegistry.AddLayerBound(group, lkMapDataFile, file.Key, file.Title, ltPoints, getter,
                                                    setter, description, switchText);
                // From here on the group has a master, which the test above finds when a later
                // file has the same group and title.
                if (heads)
                    ARegistry.SetMaster(group, fileLayer);
            }
            else
                fileLayer = addUngrouped(file.Key, file.Title, getter, setter, description, switchText);
            fileLayer->SetPersist(true);
            if (file.Opened)
                fileLayer->SetOpenedFile(file.FileName);
            fileLayer->Details().append(QStringLiteral("File=") + file.FileName);
            if (several)
                fileLayer->Details().append(QStringLiteral("Layers=") + QString::number(file.Levels.size()));
        }

        // FFlat lists the levels of all files in one row, and the flat index j is what the part
        // arrays and color options use. A file layer of null is passed only for a headed group,
        // where RegisterLevel does not need it.
        for (int j = 0; j < FFlat.size(); ++j)
            if (FFlat[j].FileIndex == i)
                RegisterLevel(ARegistry, j, heads ? group : nullptr, fileLayer, name);

        // A layer inside a group must not become the anchor, or the next ungrouped file would be
        // placed in that group.
        if (!group)
            after = fileLayer;
    }

    for (const TFailedLayerFile& failed : FFailed)
    {
        // Backslashes are turned first, because outside Windows they count as ordinary characters
        // and the whole path would be taken for the name.
        const QString name = QFileInfo(QString(failed.FileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        const QString base = QStringLiteral("failed.") + LayerKeyPart(name);
        // Files of the same name in different folders would share a key, so the later ones get a
        // number: base, base-2, base-3 and so on.
        QString key = base;
        for (int n = 2; ARegistry.Find(key); ++n)
            key = base + QLatin1Char('-') + QString::number(n);
        // The getter is constantly false and the setter does nothing: the layer exists only to
        // show the problem and to let the user unload the file.
        TLayer* layer = addUngrouped(
            key, name, []() { return false; }, [](bool) {},
            QStringLiteral("The file ") + name +
                QStringLiteral(" is listed in the configuration (opened with Map > Open Layer File..., or shipped "
                               "with the program), but could not be read: ") +
                failed.Problem +
                QStringLiteral(". It draws nothing. Unload here, or Map > Close Layer File, takes it out of the "
                               "list."),
            QString());
        // With a switch that cannot be turned on there is no state worth remembering.
        layer->SetPersist(false);
        layer->SetOpenedFile(failed.FileName);
        layer->SetProblem(failed.Problem);
        layer->Details().append(QStringLiteral("File=") + failed.FileName);
        after = layer;
    }
}

// Chooses or adds the layer of the level, then hangs its parts, label parts and value parts below
// it, and binds their options last. It fills FParts, FLabelPartLayers and FValuePartLayers at
// AFlat, from which PartLayer and its companions read.
void TMapDataLayerSet::RegisterLevel(TLayerRegistry& ARegistry, int AFlat, TLayerGroup* AHeadedGroup,
                                     TLayer* AFileLayer, const QString& AName)
{
    const TMapDataFileLayer& file = FFiles[std::size_t(FFlat[AFlat].FileIndex)];
    const TMapDataLevel& level = FlatLevel(AFlat);

    TLayer* levelLayer = nullptr;
    // A file with one level has no separate level layer: the file's layer takes over its parts,
    // details and visibility.
    if (file.Levels.size() == 1)
        levelLayer = AFileLayer;
    else if (AHeadedGroup)
    {
        levelLayer = ARegistry.AddGroupLayer(AHeadedGroup, lkMapDataFile, level.Key, level.Title, ltPoints,
                                             QStringLiteral("The layer \"") + level.Folder +
                                                 QStringLiteral("\" of the file ") + AName + QStringLiteral(" (") +
                                                 CountText(level.FeatureCount) +
                                                 QStringLiteral(" features), in the group ") + AHeadedGroup->Name() +
                                                 QStringLiteral(" with the other layers of the file."));
        levelLayer->Details().append(QStringLiteral("Layer=") + level.Folder);
        levelLayer->Details().append(QStringLiteral("File=") + file.FileName);
    }
    else
    {
        levelLayer = ARegistry.AddChild(AFileLayer, level.Key, level.Title, ltPoints,
                                        QStringLiteral("The layer \"") + level.Folder +
                                            QStringLiteral("\" of the file ") + AName + QStringLiteral(" (") +
                                            CountText(level.FeatureCount) + QStringLiteral(" features)."));
        levelLayer->Details().append(QStringLiteral("Layer=") + level.Folder);
    }
    // For a file with one level this acts on the layer of the file itself, since both are the
    // same.
    if (!level.Style.Shown)
        levelLayer->SetVisible(false);

    QStringList& details = levelLayer->Details();
    details.append(QStringLiteral("Features=") + CountText(level.FeatureCount));
    if (level.PointPaths > 0)
        details.append(QStringLiteral("Points=") + CountText(level.PointPaths));
    if (level.LinePaths > 0)
        details.append(QStringLiteral("Lines=") + CountText(level.LinePaths));
    if (level.ClosedPaths > 0)
        details.append(QStringLiteral("Closed paths=") + CountText(level.ClosedPaths));
    details.append(QStringLiteral("All points=") + CountText(level.AllPoints));
    // An element may have several values and each gets a line of its own; blank ones are left out.
    for (const TDcElement element : {dcCreator, dcDescription, dcDate, dcSource, dcCoverage, dcRights})
        for (const QString& value : level.Data.Metadata.Values[element])
            if (!value.trimmed().isEmpty())
                details.append(DcElementCaption(element) + QLatin1Char('=') + value.trimmed());

    // The five parts.
    TMapDataPartLayers& parts = FParts[std::size_t(AFlat)];
    for (int p = 0; p < MapDataPartCount; ++p)
    {
        const TMapDataPart part = TMapDataPart(p);
        // Cleared before the test, so a part the level lacks reads as null and no pointer from an
        // earlier registration remains.
        parts[std::size_t(p)] = nullptr;
        if (!level.Parts.Contains(part))
            continue;
        const TPartRow& row = PartRows[p];
        // A label title in the file's style replaces the caption "Names"; the other parts keep
        // their fixed captions.
        const QString caption = part == mdpNames && !level.Style.LabelTitle.isEmpty() ? level.Style.LabelTitle
                                                                                       : QLatin1String(row.Caption);
        // Names that share the level with symbols pass 2 as the lower zoom factor, all other parts
        // 0. Label parts below follow the same rule.
        const double fromFactor = part == mdpNames && level.Parts.Contains(mdpSymbols) ? 2 : 0;
        TLayer* layer = ARegistry.AddPart(levelLayer, level.Key + QLatin1Char('.') + MapDataPartText(part), caption,
                                          row.Type, QLatin1String(row.Description), fromFactor, 0);
        parts[std::size_t(p)] = layer;
        QString note;
        if (part == mdpOutlines)
            note = QStringLiteral("While this is the default color, the outline-color of the file ") + AName +
                   QStringLiteral(" is used (none: no outlines); another color outlines every symbol. The Width is "
                                  "the outline-width of the file until you choose another.");
        else if (part != mdpNames)
            note = QStringLiteral("While this is the default color, the colors of the file ") + AName +
                   QStringLiteral(" are used.");
        // The map draws these colours without their alpha.
        layer->SetColorOption(PartColorOption(AFlat, part), DefaultPartColor(AFlat, part), note, true);
        // Sets the file's color as the one shown for the default, only when the file has a color
        // for this part.
        if (TColor own = 0; PartFileColor(AFlat, part, own))
            layer->SetDefaultDrawnColor(own);
        // The level's style is passed twice because it holds both the label zoom of the names and
        // the zoom of the level. The other parts know only the level's zoom, and keep the range
        // from AddPart when none is given.
        if (part == mdpNames)
            ApplyLabelZoom(layer, level.Style, level.Style);
        else if (level.Style.ZoomFromGiven || level.Style.ZoomToGiven)
            layer->SetDefaultZoomRange(level.Style.ZoomFrom, level.Style.ZoomTo, false, QString());
    }
    if (TLayer* names = parts[mdpNames])
        names->SetFontOption(DefaultMapFont);

    // Label parts of their own.
    QList<TLayer*>& labelLayers = FLabelPartLayers[std::size_t(AFlat)];
    // Sized for all label parts, with null for those not present, so that index k here is index k
    // in level.LabelParts.
    labelLayers = QList<TLayer*>(level.LabelParts.size(), nullptr);
    for (int k = 0; k < level.LabelParts.size(); ++k)
    {
        const TMapDataLabelPart& labelPart = level.LabelParts[k];
        if (!labelPart.Present)
            continue;
        TLayer* layer = ARegistry.AddPart(
            levelLayer, level.Key + QLatin1Char('.') + labelPart.Name,
            labelPart.Style.LabelTitle.isEmpty() ? CapitalizeFirst(labelPart.Name) : labelPart.Style.LabelTitle,
            ltLabels,
            QStringLiteral("Labels of the features of their own, which the file writes in their own zoom range (from "
                           "the zoom on where they start), each once as the layer's names are, in this color and "
                           "font."),
            level.Parts.Contains(mdpSymbols) ? 2 : 0, 0);
        // The default must be the one that LabelPartColor falls back to, which is the color of the
        // names.
        layer->SetColorOption(LabelPartColorOption(AFlat, k), DefaultPartColor(AFlat, mdpNames), QString(), true);
        if (labelPart.Style.LabelColor.Kind == mckColor)
            layer->SetDefaultDrawnColor(labelPart.Style.LabelColor.Color);
        // The part's own label zoom wins over that of the level, end by end.
        ApplyLabelZoom(layer, labelPart.Style, level.Style);
        layer->SetFontOption(DefaultMapFont);
        labelLayers[k] = layer;
    }

    // Value parts that some feature has.
    QList<TLayer*>& valueLayers = FValuePartLayers[std::size_t(AFlat)];
    valueLayers = QList<TLayer*>(level.Style.ValueParts.size(), nullptr);
    for (int k = 0; k < level.Style.ValueParts.size(); ++k)
    {
        // ValuePresent may be shorter than the list of value parts; a part beyond its end counts
        // as one that no feature has.
        if (k >= level.ValuePresent.size() || !level.ValuePresent[k])
            continue;
        const TMapValuePart& valuePart = level.Style.ValueParts[k];
        TLayer* layer = ARegistry.AddPart(
            levelLayer, level.Key + QLatin1Char('.') + valuePart.Name,
            valuePart.Title.isEmpty() ? CapitalizeFirst(valuePart.Name) : valuePart.Title,
            level.Parts.Contains(mdpSymbols) ? ltCircles : ltLines,
            Format(u"The features whose %s is %s: their symbols, lines and labels, drawn as the layer's parts draw "
                   u"them, in this color (the fill of their symbols, else their outlines; their lines), and only "
                   u"while this part is drawn too.",
                   {level.Style.ValueColumn, valuePart.Values.join(QStringLiteral(", "))}),
            0, 0);
        layer->SetColorOption(ValuePartColorOption(AFlat, k), ValuePartDefaultColor(AFlat, k),
                              valuePart.Color.Kind == mckColor
                                  ? QStringLiteral("The default color is the file's for these features (") + AName +
                                        QStringLiteral(").")
                                  : QStringLiteral("While this is the default color, these features are drawn in the "
                                                   "colors of the file ") +
                                        AName + QStringLiteral(", as the others."),
                              true);
        // Three layers of precedence, the later winning: the range from AddPart, the level's zoom,
        // then each end that the value part gives. With a level of 5 to 12 and a part that gives
        // only a lower end of 8, the result is 8 to 12.
        double lower = layer->ZoomMin(), upper = layer->ZoomMax();
        if (level.Style.ZoomFromGiven || level.Style.ZoomToGiven)
        {
            lower = level.Style.ZoomFrom;
            upper = level.Style.ZoomTo;
        }
        if (valuePart.ZoomFromGiven)
            lower = valuePart.ZoomFrom;
        if (valuePart.ZoomToGiven)
            upper = valuePart.ZoomTo;
        // Without any given end the call is left out, so the layer keeps the range it got from
        // AddPart.
        if (level.Style.ZoomFromGiven || level.Style.ZoomToGiven || valuePart.ZoomFromGiven || valuePart.ZoomToGiven)
            layer->SetDefaultZoomRange(lower, upper, false, QString());
        valueLayers[k] = layer;
    }

    // Choices.
    if (TLayer* symbols = parts[mdpSymbols])
        symbols->SetChoiceOption(level.Key + QStringLiteral(".Symbol"), QStringLiteral("Symbol"),
                                 SymbolChoiceCaptions(), SymbolChoiceValues());
    // Shared by the two choices below. Each helper assigns both lists anew, so no entries carry
    // over from one to the other.
    QStringList captions, values;
    if (TLayer* fills = parts[mdpFills])
    {
        // The choices are built once, at registration. The option name bound below must end as
        // FillOpacityOption reads it, or a choice would have no effect.
        OpacityChoices(level.Key, level.Style, captions, values);
        fills->SetChoiceOption(level.Key + QStringLiteral(".FillOpacity"), QStringLiteral("Opacity"), captions,
                               values);
    }
    if (TLayer* outlines = parts[mdpOutlines])
    {
        WidthChoices(level.Key, level.CircleStyle, captions, values);
        outlines->SetChoiceOption(level.Key + QStringLiteral(".OutlineWidth"), QStringLiteral("Width"), captions,
                                  values);
    }
}

// ---------------------------------------------------------------------------
// Reading what is drawn

bool TMapDataLayerSet::LevelDrawnAt(int AFlat, double AZoom) const
{
    const TMapDataLevel& level = FlatLevel(AFlat);
    if (level.Loaded || level.Failed)
        return false;
    for (int p = 0; p < MapDataPartCount; ++p)
        if (level.Parts.Contains(TMapDataPart(p)) && PartDrawn(AFlat, TMapDataPart(p), AZoom))
            return true;
    // A level can be needed for a label part alone, when the zoom or the switches hide its five
    // main parts.
    for (int k = 0; k < level.LabelParts.size(); ++k)
        if (LabelPartDrawn(AFlat, k, AZoom))
            return true;
    return false;
}

// Reads all levels that are needed at this zoom and tells whether at least one was read, so the
// caller knows that there is something new to draw.
bool TMapDataLayerSet::ReadDrawnLevels(double AZoom)
{
    bool read = false;
    for (int f = 0; f < FFlat.size(); ++f)
        if (LevelDrawnAt(f, AZoom) && ReadDeferredLevel(FFlat[f].FileIndex, FFlat[f].Level))
            read = true;
    // Called once after the loop, not once per level, so the listener sees all new levels
    // together.
    if (read && OnLevelsRead)
        OnLevelsRead();
    // Reading a large level frees as much as it keeps (the decoded text, the
    // lookups of its cells, the arrays grown while building).
    if (read)
        ReturnFreedMemory();
    return read;
}

// Starts reading in the background what ReadDrawnLevels would need at this zoom, without waiting.
// The finished data stay in FLevelReads until TakeLevelRead fetches them. The map has no lock
// here, so these methods belong on one thread.
void TMapDataLayerSet::ReadAheadDrawnLevels(double AZoom)
{
    for (int f = 0; f < FFlat.size(); ++f)
    {
        if (!LevelDrawnAt(f, AZoom))
            continue;
        const QString& file = FFiles[std::size_t(FFlat[f].FileIndex)].FileName;
        const QString& folder = FlatLevel(f).Folder;
        auto key = std::make_pair(file, folder);
        // Tested before the start, because std::async would begin a second reading of the same
        // level even if emplace then refused the entry. The launch policy forces a thread; a
        // deferred task would read nothing until it was asked for. File and folder are copied into
        // the task, which does not depend on the set's strings.
        if (FLevelReads.count(key) == 0)
            FLevelReads.emplace(std::move(key), std::async(std::launch::async, [file, folder] {
                                    return ReadMapDataLayer(file, folder);
                                }));
    }
}

// Only waits: the results stay in their futures for TakeLevelRead, and an exception from a reading
// appears there, not here.
void TMapDataLayerSet::WaitForReadAhead() const
{
    for (const auto& [key, read] : FLevelReads)
        read.wait();
}

// Gives the result of a reading started ahead, waiting if it still runs, or reads the level at
// once on the calling thread when none was started.
TMapDataLayer TMapDataLayerSet::TakeLevelRead(const QString& AFileName, const QString& AFolder)
{
    const auto it = FLevelReads.find(std::make_pair(AFileName, AFolder));
    if (it == FLevelReads.end())
        return ReadMapDataLayer(AFileName, AFolder);
    // The future is moved out and its entry erased before get, which may block or throw. The entry
    // is gone either way, so a later request reads the file again instead of finding a used-up
    // future.
    std::future<TMapDataLayer> read = std::move(it->second);
    FLevelReads.erase(it);
    return read.get();
}
