#include "mapdata/ULayerCarry.h"

#include "mapdata/ULayerFiles.h"
#include "mapdata/ULayerFills.h"
#include "mapdata/ULayers.h"

#include "foundation/UConfig.h"
#include "foundation/UConfigColors.h"
#include "foundation/UExceptions.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"

#include <QFileInfo>

#include <cmath>

namespace {

const QString Layers = QStringLiteral("Layers");
const QString LayerFonts = QStringLiteral("LayerFonts");
const QString Global = QStringLiteral("Global");
const QString ZoomSuffix = QStringLiteral(".Zoom");

const char* const PartNames[MapDataPartCount] = {"symbols", "outlines", "lines", "fills", "names"};
const char* const PartColorNames[MapDataPartCount] = {"SymbolColor", "OutlineColor", "LineColor", "FillColor",
                                                      "LabelColor"};

// An old default written as RRGGBB, as an opaque in-memory colour.
TColor Rgb(quint32 ARrggbb)
{
    return ConfigNumberToColor(ARrggbb << 8);
}

QString ReadText(const QString& ASection, const QString& AName)
{
    return Config ? Config->ReadString(ASection, AName, QString()) : QString();
}

// The option exists and its value is not blank.
bool HasConfigValue(const QString& ASection, const QString& AName)
{
    return !ReadText(ASection, AName).isEmpty();
}

// Whether the old colour equals its default in red, green and blue. A value
// that is no colour counts as not default, so that it is carried as it
// stands or named when dropped; it never stops the start-up.
bool ColorIsDefault(const QString& AName, TColor ADefault)
{
    const QString text = ReadText(Global, AName);
    if (text.isEmpty())
        return true;
    try
    {
        return (ConfigTextToColor(text) & 0xFFFFFFu) == (ADefault & 0xFFFFFFu);
    }
    catch (const EConvertError&)
    {
        return false;
    }
}

bool OptionEquals(const QString& ASection, const QString& AName, const QString& AValue)
{
    QString text = ReadText(ASection, AName).trimmed();
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0)
        text[comma] = u'.';
    double a = 0, b = 0;
    if (TryStrToFloatInv(text, a) && TryStrToFloatInv(AValue, b))
        return std::abs(a - b) <= 1e-9;
    return text.compare(AValue, Qt::CaseInsensitive) == 0;
}

bool RemoveOptionsTreeNodes(const INodePtr& ANode, const QString& AName)
{
    bool removed = false;
    const INodeCollectionPtr children = ANode->GetNodeList();
    for (int i = children->GetCount() - 1; i >= 0; --i)
    {
        const INodePtr child = children->GetItem(i);
        if (child->GetNodeName() != QLatin1String("Node"))
            continue;
        if (child->GetAttr(u"Name").compare(AName, Qt::CaseInsensitive) == 0)
        {
            children->Delete(i);
            removed = true;
        }
        else if (RemoveOptionsTreeNodes(child, AName))
            removed = true;
    }
    return removed;
}

INodePtr RootChild(const INodePtr& ARoot, const char16_t* AName)
{
    const int index = ARoot->GetNodeList()->IndexOf(AName);
    return index >= 0 ? ARoot->GetNodeList()->GetItem(index) : nullptr;
}

// One run of ApplyLayerCarry: what it found, carried and dropped.
class TCarryRun
{
public:
    TCarryRun(const TBuiltInLayerCarry& ACarry, const std::vector<TMapDataFileLayer>& AFiles) : C(ACarry)
    {
        Open = MapDataLevelKeys(AFiles, C.FileName, C.Level, FileKey, LevelKey);
        TargetKey = C.Level.isEmpty() ? FileKey : LevelKey;
    }

    bool Run();

private:
    QString NewKey(const QString& ATarget) const
    {
        return ATarget.isEmpty() ? LevelKey : LevelKey + u'.' + ATarget;
    }
    bool AnyOldSettings() const;
    static bool LayerHasSettings(const QString& AKey)
    {
        return !AKey.isEmpty() && (HasConfigValue(Layers, AKey) || HasConfigValue(Layers, AKey + ZoomSuffix) ||
                                   HasConfigValue(LayerFonts, AKey));
    }
    void CopyOption(const QString& AOldSection, const QString& AOldName, const QString& ANewSection,
                    const QString& ANewName);
    void MoveOption(const QString& AOldSection, const QString& AOldName, const QString& ANewSection,
                    const QString& ANewName)
    {
        if (!FindConfigOption(AOldSection, AOldName))
            return;
        CopyOption(AOldSection, AOldName, ANewSection, ANewName);
        DeleteConfigOption(AOldSection, AOldName);
    }
    void MoveLayerSettings(const QString& AOld, const QString& ANew)
    {
        MoveOption(Layers, AOld, Layers, ANew);
        MoveOption(Layers, AOld + ZoomSuffix, Layers, ANew + ZoomSuffix);
        MoveOption(LayerFonts, AOld, LayerFonts, ANew);
    }
    void DropOption(const QString& ASection, const QString& AName, bool AReport)
    {
        if (!HasConfigValue(ASection, AName))
            return;
        Found = true;
        if (AReport)
            Dropped << ASection + u'/' + AName + QStringLiteral(" = ") + ReadText(ASection, AName);
        DeleteConfigOption(ASection, AName);
    }
    void CarryPins();
    void RemoveOptionsPage();
    void Report() const;

    const TBuiltInLayerCarry& C;
    bool Open = false;
    QString FileKey, LevelKey, TargetKey;
    QStringList Carried, Dropped, OldKeys;
    bool Found = false;
    bool PinnedByCarry = false;
};

bool TCarryRun::AnyOldSettings() const
{
    if (!C.Layer.isEmpty() && HasConfigValue(Layers, C.Layer))
        return true;
    for (int p = 0; p < MapDataPartCount; ++p)
        if ((!C.Parts[p].isEmpty() && HasConfigValue(Layers, C.Parts[p])) ||
            (!C.Colors[p].isEmpty() && HasConfigValue(Global, C.Colors[p])))
            return true;
    for (const TCarriedOption& o : C.Options)
        if (HasConfigValue(o.Section, o.Name))
            return true;
    for (const TCarriedPart& m : C.Moves)
        if (!m.What.Contains(cwKeep) && LayerHasSettings(m.Old))
            return true;
    for (const TCarriedColor& c : C.ColorMoves)
        if (!c.Keep && HasConfigValue(Global, c.Name))
            return true;
    for (const TCarriedZoom& z : C.ZoomMoves)
        if (HasConfigValue(Global, z.MinName) || HasConfigValue(Global, z.MaxName))
            return true;
    for (const QString& key : C.DroppedParts)
        if (LayerHasSettings(key))
            return true;
    return false;
}

void TCarryRun::CopyOption(const QString& AOldSection, const QString& AOldName, const QString& ANewSection,
                           const QString& ANewName)
{
    const INodePtr old = FindConfigOption(AOldSection, AOldName);
    if (!old)
        return;
    Found = true;
    const QString value = old->GetAttr(u"Value");
    if (value.isEmpty() || (!C.Overwrite && HasConfigValue(ANewSection, ANewName)))
        return;
    Config->WriteString(ANewSection, ANewName, value);
    const QString type = old->GetAttr(u"Type");
    if (!type.isEmpty())
        if (const INodePtr written = FindConfigOption(ANewSection, ANewName))
            written->SetAttr(u"Type", type);
    Carried << ANewSection + u'/' + ANewName;
}

bool TCarryRun::Run()
{
    if (!Config || !Config->Root())
        return false;
    const bool any = AnyOldSettings();
    if (!Open && any)
        Log(QStringLiteral("WARNING: The settings of the layer ") +
            (C.Layer.isEmpty() ? C.FileName + u' ' + C.Level : C.Layer) + QStringLiteral(" go to the layer of ") +
            C.FileName + QStringLiteral(" (") + (C.Level.isEmpty() ? FileKey : LevelKey) +
            QStringLiteral("), which is missing: its file is not a layer now") +
            (C.Level.isEmpty() ? QString() : QStringLiteral(", or has no layer ") + C.Level) + u'.');

    for (const TCarriedPart& m : C.Moves)
    {
        const bool keep = m.What.Contains(cwKeep);
        if (keep && !any)
            continue;
        for (const QString& target : m.Targets)
        {
            if (m.What.Contains(cwSwitch))
                CopyOption(Layers, m.Old, Layers, NewKey(target));
            if (m.What.Contains(cwZoom))
                CopyOption(Layers, m.Old + ZoomSuffix, Layers, NewKey(target) + ZoomSuffix);
            if (m.What.Contains(cwFont))
                CopyOption(LayerFonts, m.Old, LayerFonts, NewKey(target));
        }
        if (keep)
            continue;
        OldKeys << m.Old;
        if (m.What.Contains(cwSwitch))
            DeleteConfigOption(Layers, m.Old);
        if (m.What.Contains(cwZoom))
            DeleteConfigOption(Layers, m.Old + ZoomSuffix);
        if (m.What.Contains(cwFont))
            DeleteConfigOption(LayerFonts, m.Old);
    }

    for (const TCarriedColor& c : C.ColorMoves)
    {
        if (!HasConfigValue(Global, c.Name) || (c.Keep && !any))
            continue;
        if (!ColorIsDefault(c.Name, c.Default))
            for (const QString& target : c.Targets)
                CopyOption(Global, c.Name, Global, NewKey(target));
        else if (!c.Keep)
            Found = true;
        if (!c.Keep)
            DeleteConfigOption(Global, c.Name);
    }

    for (const TCarriedZoom& z : C.ZoomMoves)
    {
        if (!HasConfigValue(Global, z.MinName) && !HasConfigValue(Global, z.MaxName))
            continue;
        Found = true;
        const int low = Config->ReadInt(Global, z.MinName, z.DefaultMin);
        const int high = Config->ReadInt(Global, z.MaxName, z.DefaultMax);
        const QString option = NewKey(z.Target) + ZoomSuffix;
        if ((low != z.DefaultMin || high != z.DefaultMax) && (C.Overwrite || !HasConfigValue(Layers, option)))
        {
            Config->WriteString(Layers, option, ZoomLevelText(low) + u'|' + ZoomLevelText(high));
            Carried << Layers + u'/' + option;
        }
        DeleteConfigOption(Global, z.MinName);
        DeleteConfigOption(Global, z.MaxName);
    }

    if (!C.Layer.isEmpty())
    {
        if (C.ZoomToPart)
        {
            MoveOption(Layers, C.Layer, Layers, TargetKey);
            MoveOption(Layers, C.Layer + ZoomSuffix, Layers,
                       LevelKey + u'.' + QLatin1String(PartNames[C.ZoomPart]) + ZoomSuffix);
            MoveOption(LayerFonts, C.Layer, LayerFonts, TargetKey);
        }
        else
            MoveLayerSettings(C.Layer, TargetKey);
    }

    for (int p = 0; p < MapDataPartCount; ++p)
        if (!C.Parts[p].isEmpty())
            MoveLayerSettings(C.Parts[p], LevelKey + u'.' + QLatin1String(PartNames[p]));

    for (int p = 0; p < MapDataPartCount; ++p)
    {
        if (C.Colors[p].isEmpty() || !HasConfigValue(Global, C.Colors[p]))
            continue;
        if (!C.AnyColor && ColorIsDefault(C.Colors[p], C.DefaultColors[p]))
        {
            Found = true;
            DeleteConfigOption(Global, C.Colors[p]);
        }
        else
            MoveOption(Global, C.Colors[p], Global, LevelKey + u'.' + QLatin1String(PartColorNames[p]));
    }

    for (const TCarriedOption& o : C.Options)
    {
        if (!FindConfigOption(o.Section, o.Name))
            continue;
        if (!o.Default.isEmpty() && ReadText(o.Section, o.Name) == o.Default)
        {
            Found = true;
            DeleteConfigOption(o.Section, o.Name);
        }
        else
            MoveOption(o.Section, o.Name, o.NewSection, LevelKey + o.NewSuffix);
    }

    for (const QString& key : C.DroppedParts)
    {
        DropOption(Layers, key, !Config->ReadBool(Layers, key, true));
        DropOption(Layers, key + ZoomSuffix, true);
        DropOption(LayerFonts, key, true);
    }
    for (int i = 0; i < C.DroppedColors.size(); ++i)
        DropOption(Global, C.DroppedColors[i],
                   !ColorIsDefault(C.DroppedColors[i], C.DroppedDefaultColors.value(i)));
    for (const TCarriedOption& o : C.DroppedOptions)
        DropOption(o.Section, o.Name, !OptionEquals(o.Section, o.Name, o.Default));

    if (any)
        for (const QString& name : C.SwitchedOff)
        {
            const QString option = NewKey(name);
            if (!C.Overwrite && HasConfigValue(Layers, option))
                continue;
            Config->WriteBool(Layers, option, false);
            Carried << Layers + u'/' + option + QStringLiteral(" (off)");
        }

    CarryPins();
    RemoveOptionsPage();
    if (Found)
        Report();
    return Found;
}

void TCarryRun::CarryPins()
{
    const QString pinnedText = ReadText(Layers, QStringLiteral("Pinned"));
    QStringList pins = CommaTextToList(pinnedText);
    for (const QString& part : C.Parts)
        if (!part.isEmpty())
            OldKeys << part;
    bool removed = false;
    for (int i = int(pins.size()) - 1; i >= 0; --i)
    {
        const QString& pin = pins[i];
        bool old = !C.Layer.isEmpty() && (pin.compare(C.Layer, Qt::CaseInsensitive) == 0 ||
                                          pin.startsWith(C.Layer + u'.', Qt::CaseInsensitive));
        for (const QString& key : OldKeys)
            old = old || pin.compare(key, Qt::CaseInsensitive) == 0;
        if (old)
        {
            pins.removeAt(i);
            removed = true;
        }
    }
    if (!((Found && !C.NoPin) || removed))
        return;
    Found = true;
    if (!pins.contains(TargetKey, Qt::CaseInsensitive))
        pins << TargetKey;
    Config->WriteString(Layers, QStringLiteral("Pinned"), ListToCommaText(pins));
    PinnedByCarry = true;
}

void TCarryRun::RemoveOptionsPage()
{
    if (C.OptionsPage.isEmpty())
        return;
    const INodePtr root = Config->Root();
    if (const INodePtr pages = RootChild(root, u"Pages"))
        if (const INodePtr page = pages->GetNodeList()->FindByAttr(u"Name", C.OptionsPage, false))
        {
            pages->GetNodeList()->Remove(page);
            Found = true;
        }
    if (const INodePtr tree = RootChild(root, u"Tree"))
        if (RemoveOptionsTreeNodes(tree, C.OptionsPage))
            Found = true;
}

void TCarryRun::Report() const
{
    const QString subject = C.Layer.isEmpty() ? OldKeys.join(QStringLiteral(", ")) : QStringLiteral("the layer ") + C.Layer;
    if (!subject.isEmpty() || !Carried.isEmpty() || PinnedByCarry)
        Log(QStringLiteral("The settings of ") + (subject.isEmpty() ? QStringLiteral("before") : subject) +
            QStringLiteral(" went to the layer of ") + C.FileName + QStringLiteral(" (") + TargetKey +
            QStringLiteral("), once: ") +
            (Carried.isEmpty()
                 ? QStringLiteral("nothing (they were the defaults, or the layer had settings of its own)")
                 : Carried.join(QStringLiteral(", "))) +
            (PinnedByCarry ? QStringLiteral("; it is pinned to the Layers button") : QString()) + u'.');
    if (!Dropped.isEmpty())
        Log(QStringLiteral("WARNING: These settings") +
            (subject.isEmpty() ? QString() : QStringLiteral(" of ") + subject) +
            QStringLiteral(" have no place in the layer of ") + C.FileName + QStringLiteral(" and went: ") +
            Dropped.join(QStringLiteral("; ")) + u'.');
}

// A record of a converted older file of kind AKind.
TBuiltInLayerCarry ConvertedFileCarry(TLayerFileKind AKind, const QString& ATwin, const QString& AKey,
                                      const QString& ALevel, bool AWithParts)
{
    TBuiltInLayerCarry c;
    c.FileName = ATwin;
    c.Level = ALevel;
    c.Layer = AKey;
    c.NoPin = true;
    c.AnyColor = true;
    if (!AWithParts)
        return c;
    switch (AKind)
    {
    case lfkCircles:
        c.Parts[mdpSymbols] = AKey + QStringLiteral(".circles");
        c.Parts[mdpOutlines] = AKey + QStringLiteral(".outlines");
        c.Parts[mdpNames] = AKey + QStringLiteral(".names");
        c.Colors[mdpSymbols] = AKey + QStringLiteral(".FillColor");
        c.Colors[mdpOutlines] = AKey + QStringLiteral(".OutlineColor");
        c.Colors[mdpNames] = AKey + QStringLiteral(".LabelColor");
        break;
    case lfkLines:
        c.Colors[mdpLines] = AKey + QStringLiteral(".LineColor");
        c.ZoomToPart = true;
        c.ZoomPart = mdpLines;
        break;
    case lfkAreas:
        c.Parts[mdpFills] = AKey + QStringLiteral(".fills");
        c.Parts[mdpLines] = AKey + QStringLiteral(".outlines");
        c.Parts[mdpNames] = AKey + QStringLiteral(".names");
        c.Colors[mdpFills] = AKey + QStringLiteral(".FillColor");
        c.Colors[mdpLines] = AKey + QStringLiteral(".OutlineColor");
        c.Colors[mdpNames] = AKey + QStringLiteral(".LabelColor");
        break;
    default:
        break;
    }
    return c;
}

const TMapDataFileLayer* FileNamed(const std::vector<TMapDataFileLayer>& AFiles, const QString& AName)
{
    const QString name = LayerFileNameOf(AName);
    for (const TMapDataFileLayer& file : AFiles)
        if (LayerFileNameOf(file.FileName).compare(name, Qt::CaseInsensitive) == 0)
            return &file;
    return nullptr;
}

// The old part that becomes APart of the carried layer, with the colour
// option it was drawn in and that option's default.
void CarryPart(TBuiltInLayerCarry& ACarry, TMapDataPart APart, QStringView AOldPart, QStringView AColor,
               TColor ADefault)
{
    ACarry.Parts[APart] = AOldPart.toString();
    ACarry.Colors[APart] = AColor.toString();
    ACarry.DefaultColors[APart] = ADefault;
}

} // namespace

bool MapDataFileKeys(const std::vector<TMapDataFileLayer>& AFiles, const QString& AName, QString& AFileKey,
                     QString& ALevelKey)
{
    if (const TMapDataFileLayer* file = FileNamed(AFiles, AName))
    {
        AFileKey = file->Key;
        ALevelKey = file->Levels.empty() ? file->Key : file->Levels.front().Key;
        return true;
    }
    AFileKey = MapDataFileKey(AName);
    ALevelKey = AFileKey;
    return false;
}

bool MapDataLevelKeys(const std::vector<TMapDataFileLayer>& AFiles, const QString& AName, const QString& AFolder,
                      QString& AFileKey, QString& ALevelKey)
{
    if (AFolder.isEmpty())
        return MapDataFileKeys(AFiles, AName, AFileKey, ALevelKey);
    const TMapDataFileLayer* file = FileNamed(AFiles, AName);
    AFileKey = file ? file->Key : MapDataFileKey(AName);
    ALevelKey = AFileKey + u'.' + LayerKeyPart(AFolder);
    if (!file)
        return false;
    for (const TMapDataLevel& level : file->Levels)
        if (level.Folder.compare(AFolder, Qt::CaseInsensitive) == 0)
        {
            ALevelKey = level.Key;
            return true;
        }
    return false;
}

bool ApplyLayerCarry(const TBuiltInLayerCarry& ACarry, const std::vector<TMapDataFileLayer>& AFiles)
{
    return TCarryRun(ACarry, AFiles).Run();
}

void CarryConvertedFileLayers(const QStringList& ANames, const std::vector<TMapDataFileLayer>& AFiles)
{
    for (const QString& name : ANames)
    {
        const TLayerFileKind kind = LayerFileKindOf(name);
        QString prefix;
        if (kind == lfkCircles)
            prefix = QStringLiteral("circles.");
        else if (kind == lfkLines)
            prefix = QStringLiteral("lines.");
        else if (kind == lfkAreas)
            prefix = QStringLiteral("areas.");
        else
            continue;
        const QFileInfo info(LayerFileNameOf(name));
        const QString key = prefix + LayerKeyPart(info.completeBaseName());
        const QString twin = info.completeBaseName() + QStringLiteral(".mapdata");
        const TMapDataFileLayer* file = FileNamed(AFiles, twin);
        if (file && file->Levels.size() > 1)
        {
            ApplyLayerCarry(ConvertedFileCarry(kind, twin, key, QString(), false), AFiles);
            for (const TMapDataLevel& level : file->Levels)
                ApplyLayerCarry(ConvertedFileCarry(kind, twin, key + u'.' + LayerKeyPart(level.Folder), level.Folder,
                                                   true),
                                AFiles);
        }
        else
            ApplyLayerCarry(ConvertedFileCarry(kind, twin, key, QString(), true), AFiles);
    }
}

bool CarryOlderBuiltInLayers(const std::vector<TMapDataFileLayer>& AFiles, const QStringList& AConverted)
{
    ApplyLayerCarry(CarryCitiesLayer(), AFiles);
    ApplyLayerCarry(CarryCountryFillsLayer(), AFiles);
    CarryConvertedFileLayers(AConverted, AFiles);
    bool aviation = false;
    for (const TBuiltInLayerCarry& record : CarryNavLayerPack())
        aviation = ApplyLayerCarry(record, AFiles) || aviation;
    return aviation;
}

// ---------------------------------------------------------------------------
// The records of the older built-in layers

TBuiltInLayerCarry CarryCitiesLayer()
{
    TBuiltInLayerCarry c;
    c.FileName = QStringLiteral("cities.mapdata");
    c.Layer = QStringLiteral("base.cities");
    c.Parts[mdpSymbols] = QStringLiteral("base.cities.circles");
    c.Parts[mdpOutlines] = QStringLiteral("base.cities.outlines");
    c.Parts[mdpNames] = QStringLiteral("base.cities.names");
    c.Colors[mdpSymbols] = QStringLiteral("CityColor");
    c.Colors[mdpOutlines] = QStringLiteral("CityOutlineColor");
    c.Colors[mdpNames] = QStringLiteral("CityLabelColor");
    c.DefaultColors[mdpSymbols] = c.DefaultColors[mdpOutlines] = c.DefaultColors[mdpNames] = Rgb(0xFFF59D);
    c.OptionsPage = QStringLiteral("CityColors");
    return c;
}

TBuiltInLayerCarry CarryCountryFillsLayer()
{
    TBuiltInLayerCarry c;
    c.FileName = QStringLiteral("natural-earth-countries.mapdata");
    c.Layer = QStringLiteral("base.countryfills");
    c.ZoomToPart = true;
    c.ZoomPart = mdpFills;
    const QString countries = QStringLiteral("Countries"), fills = QStringLiteral("LayerFills");
    c.Options = {{countries, QStringLiteral("Fills"), fills, QString(), QString()},
                 {countries, QStringLiteral("ListFile"), fills, QStringLiteral(".ListFile"), QString()},
                 {countries, QStringLiteral("ListFolder"), fills, QStringLiteral(".ListFolder"), QString()},
                 {Global, QStringLiteral("CountryFillOpacity"), Global, QStringLiteral(".FillOpacity"),
                  QStringLiteral("40")}};
    c.OptionsPage = QStringLiteral("CountryColors");
    return c;
}

QList<TBuiltInLayerCarry> CarryNavLayerPack()
{
    auto record = [](const char* ALevel, const char* ALayer) {
        TBuiltInLayerCarry c;
        c.FileName = QStringLiteral("aviation.mapdata");
        c.Overwrite = true;
        c.Level = QLatin1String(ALevel);
        c.Layer = QLatin1String(ALayer);
        return c;
    };
    auto dropped = [](const char* AName, const char* ADefault) {
        return TCarriedOption{Global, QLatin1String(AName), QString(), QString(), QLatin1String(ADefault)};
    };
    const TCarriedWhats all{cwSwitch, cwZoom, cwFont};
    QList<TBuiltInLayerCarry> pack;

    TBuiltInLayerCarry pack0 = record("", "");
    pack0.NoPin = true;
    pack0.DroppedOptions = {dropped("NavLayerPack", "")};
    pack << pack0;

    TBuiltInLayerCarry airways = record("airways", "nav.airways");
    CarryPart(airways, mdpLines, u"nav.airways.lines", u"AirwayColor", Rgb(0x999966));
    CarryPart(airways, mdpNames, u"nav.airways.labels", u"AirwayLabelColor", Rgb(0x77AAAA));
    airways.ZoomMoves = {{QStringLiteral("AirwayMinZoom"), QStringLiteral("AirwayMaxZoom"), QStringLiteral("lines"), 1, 999},
                         {QStringLiteral("AirwayLabelMinZoom"), QStringLiteral("AirwayLabelMaxZoom"),
                          QStringLiteral("names"), 15, 999}};
    airways.DroppedOptions = {dropped("AirwayLineWidth", "2")};
    pack << airways;

    TBuiltInLayerCarry approaches = record("approaches", "");
    approaches.Moves = {{QStringLiteral("nav.ils"), {QStringLiteral("symbols"), QStringLiteral("outlines")}, {cwZoom}}};
    approaches.ColorMoves = {{QStringLiteral("ILSConeColor"), {QStringLiteral("SymbolColor"), QStringLiteral("OutlineColor")},
                              Rgb(0x00AA00), true}};
    approaches.DroppedParts = {QStringLiteral("nav.ils")};
    approaches.SwitchedOff = {QStringLiteral("names")};
    pack << approaches;

    TBuiltInLayerCarry vors = record("vors", "nav.vors");
    CarryPart(vors, mdpOutlines, u"nav.vors.circles", u"VORCircleColor", Rgb(0x3333CC));
    vors.Parts[mdpNames] = QStringLiteral("nav.vors.labels");
    vors.Moves = {{QStringLiteral("nav.vors.names"), {QStringLiteral("detail")}, all}};
    vors.ColorMoves = {{QStringLiteral("VORLabelColor"), {QStringLiteral("LabelColor"), QStringLiteral("detail.LabelColor")},
                        Rgb(0x3333CC), false},
                       {QStringLiteral("VORHighAltCircleColor"), {QStringLiteral("high.Color")}, Rgb(0x4433EE), false}};
    vors.DroppedParts = {QStringLiteral("nav.vors.points")};
    vors.DroppedColors = {QStringLiteral("VORCenterColor"), QStringLiteral("VORHighAltCenterColor"),
                          QStringLiteral("VORHighAltLabelColor")};
    vors.DroppedDefaultColors = {Rgb(0x3333CC), Rgb(0x4433EE), Rgb(0x5555EE)};
    vors.DroppedOptions = {dropped("VORRadius", "2.5"), dropped("VORHighAltRadius", "4")};
    vors.OptionsPage = QStringLiteral("NavColors");
    pack << vors;

    TBuiltInLayerCarry ndbs = record("ndbs", "nav.ndbs");
    CarryPart(ndbs, mdpSymbols, u"nav.ndbs.circles", u"NDBCircleColor", Rgb(0x770000));
    ndbs.Parts[mdpNames] = QStringLiteral("nav.ndbs.labels");
    ndbs.Moves = {{QStringLiteral("nav.ndbs.names"), {QStringLiteral("detail")}, all}};
    ndbs.ColorMoves = {{QStringLiteral("NDBLabelColor"), {QStringLiteral("LabelColor"), QStringLiteral("detail.LabelColor")},
                        Rgb(0xAA0000), false}};
    ndbs.DroppedParts = {QStringLiteral("nav.ndbs.points")};
    ndbs.DroppedColors = {QStringLiteral("NDBCenterColor")};
    ndbs.DroppedDefaultColors = {Rgb(0x990000)};
    ndbs.DroppedOptions = {dropped("NDBRadiusInner", "0.2"), dropped("NDBRadiusOuter", "0.4")};
    pack << ndbs;

    TBuiltInLayerCarry fixes = record("fixes", "nav.fixes");
    CarryPart(fixes, mdpSymbols, u"nav.fixes.points", u"NavFIXColor", Rgb(0x993300));
    CarryPart(fixes, mdpNames, u"nav.fixes.labels", u"NavFIXLabelColor", Rgb(0xAA5500));
    pack << fixes;

    // Copies the old airports' visibility and leaves it for the airports record after it.
    TBuiltInLayerCarry runways = record("runways", "");
    runways.Moves = {{QStringLiteral("nav.airports"), {QString()}, {cwSwitch, cwKeep}},
                     {QStringLiteral("nav.airports.runways"),
                      {QStringLiteral("lines"), QStringLiteral("symbols"), QStringLiteral("ils")}, all},
                     {QStringLiteral("nav.airports.runwaylabels"), {QStringLiteral("names")}, all}};
    runways.ColorMoves = {{QStringLiteral("RunwayColor"), {QStringLiteral("LineColor")}, Rgb(0x666666), false},
                          {QStringLiteral("RunwayThresholdColor"), {QStringLiteral("SymbolColor")}, Rgb(0xAAAAAA), false},
                          {QStringLiteral("RunwayILSThresholdColor"), {QStringLiteral("ils.Color")}, Rgb(0x00CC00), false},
                          {QStringLiteral("RunwayLabelColor"), {QStringLiteral("LabelColor")}, Rgb(0x999999), false}};
    pack << runways;

    TBuiltInLayerCarry airports = record("airports", "nav.airports");
    CarryPart(airports, mdpSymbols, u"nav.airports.points", u"AirportPointColor", Rgb(0x4C114C));
    airports.Parts[mdpNames] = QStringLiteral("nav.airports.ids");
    airports.Moves = {{QStringLiteral("nav.airports.names"), {QStringLiteral("detail")}, all}};
    airports.ColorMoves = {{QStringLiteral("AirportLabelColor"),
                            {QStringLiteral("LabelColor"), QStringLiteral("detail.LabelColor")}, Rgb(0xA53399), false}};
    airports.OptionsPage = QStringLiteral("AirportColors");
    pack << airports;
    return pack;
}
