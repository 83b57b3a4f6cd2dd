/*
 * Reads, writes and applies the map part of a configuration as an XML project. A project is filled
 * from XML or from a configuration: options that belong to the map go to FMap, while other option
 * entries and unknown top-level elements of a project file go to FKept, so that the next save
 * writes them back. In memory paths have the configuration's form; MapPathOption translates them
 * on the way from and to XML. ApplyTo merges FMap and the defaults into a configuration. The
 * section table drives these passes and fixes the order in which sections are handled.
 */
#include "mapdata/UMapProject.h"

#include "mapdata/ULayerFiles.h"

#include "foundation/CorXML.h"
#include "foundation/CorXMLUtils.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// The rule decides which options of a section OptionBelongsToMap accepts and how ApplyTo merges
// it: an msrWhole section is replaced as a unit, the other three also hold options that are not
// the map's and are merged option by option. The order here is the order of the sections in ToXML
// and Text.
const TMapSectionDef MapSectionDefs[8] = {
    {u"Global", msrGlobal}, {u"LayerFiles", msrWhole}, {u"Layers", msrLayers},    {u"LayerFonts", msrWhole},
    {u"MapData", msrWhole}, {u"GridLines", msrWhole},  {u"LayerFills", msrFills}, {u"Fleets", msrWhole},
};

// The third column is the zero-based field between bars that holds the path, -1 for the whole
// value; the fourth asks ResolveProjectPath for a full path. The prefix must be followed by digits
// alone: File12 is a path option, FileName is not.
const TMapPathDef MapPathDefs[3] = {
    {u"LayerFiles", u"File", -1, false},
    {u"MapData", u"DataSet", 4, false},
    {u"Fleets", u"File", -1, true},
};

// Compared without regard to case by IsMapGlobalOption. The bound must equal the number of names:
// more names do not compile, fewer leave null pointers at the end for the loop to read. A Global
// option that is neither listed here nor has one of the prefixes below is foreign to the map:
// FromXML keeps it aside and ApplyTo leaves it alone in the configuration.
const char16_t* const MapGlobalOptions[118] = {u"BackgroundColor",
                                               u"GlobeColorBackground",
                                               u"GlobeColorPolar",
                                               u"GlobeColorEquatorial",
                                               u"GridColorPolar",
                                               u"GridColorEquatorial",
                                               u"GridColorArctic",
                                               u"GridColorTropics",
                                               u"GridColorEquator",
                                               u"GridColorPrimeMeridian",
                                               u"CoastlineColorPolar",
                                               u"CoastlineColorEquatorial",
                                               u"CountryBorderColorPolar",
                                               u"CountryBorderColorEquatorial",
                                               u"MeasureLineColor",
                                               u"MeasureCircleColor",
                                               u"CrossHairColor",
                                               u"AirplaneFillColor",
                                               u"AirplaneBorderColor",
                                               u"FlightTrackColor",
                                               u"PilotTrailNearColor",
                                               u"PilotTrailFarColor",
                                               u"FIRBoundaryColor",
                                               u"FIRLabelColor",
                                               u"NightShadeColor",
                                               u"NightShadeOpacity",
                                               u"NightTwilightStart",
                                               u"NightTwilightEnd",
                                               u"NightTerminatorColor",
                                               u"BookmarkColor",
                                               u"BookmarkOpacity",
                                               u"BookmarkSelectColor",
                                               u"BookmarkSelectWidth",
                                               u"AirportPointColor",
                                               u"AirportLabelColor",
                                               u"VORCenterColor",
                                               u"VORCircleColor",
                                               u"VORLabelColor",
                                               u"PlanPathColor",
                                               u"PlanWaypointColor",
                                               u"TourPathColor",
                                               u"TourAirwayColor",
                                               u"TourPointLabelColor",
                                               u"TourWaypointColor",
                                               u"PilotIDLabelColor",
                                               u"NetAirplaneFillColor",
                                               u"NetAirplaneBorderColor",
                                               u"PilotPositionColor",
                                               u"ATCLabelColor",
                                               u"ATCCenterColor",
                                               u"ATCCenterFillColor",
                                               u"ATCAppDepColor",
                                               u"ATCAppDepEdgeColor",
                                               u"ATCTowerColor",
                                               u"ATCTowerFillColor",
                                               u"ATCTowerFillEdgeColor",
                                               u"ATCGndDelColor",
                                               u"ATCObserverColor",
                                               u"ATCFSSColor",
                                               u"HomeLatLon",
                                               u"InitialZoom",
                                               u"MapTexture",
                                               u"GridLineWidth",
                                               u"CoastLineWidth",
                                               u"CountryLineWidth",
                                               u"CrossHairSize",
                                               u"CrossHairLineWidth",
                                               u"CompileStaticData",
                                               u"ShowSurface",
                                               u"ShowCoastlines",
                                               u"ShowCountries",
                                               u"ShowGrid",
                                               u"ShowSpecialLines",
                                               u"ShowSpecialMeridians",
                                               u"ShowSpecialParallels",
                                               u"ShowCrosshair",
                                               u"GridStipple",
                                               u"MapSmoothing",
                                               u"NightShading",
                                               u"NightTerminator",
                                               u"OSMTiles",
                                               u"FreeRotation",
                                               u"NorthDown",
                                               u"VORHighAltCenterColor",
                                               u"VORHighAltCircleColor",
                                               u"VORHighAltLabelColor",
                                               u"NDBCenterColor",
                                               u"NDBCircleColor",
                                               u"NDBLabelColor",
                                               u"NavFIXColor",
                                               u"NavFIXLabelColor",
                                               u"AirwayColor",
                                               u"AirwayLabelColor",
                                               u"RunwayColor",
                                               u"RunwayThresholdColor",
                                               u"RunwayILSThresholdColor",
                                               u"RunwayLabelColor",
                                               u"ILSConeColor",
                                               u"NonPrecConeColor",
                                               u"PlanAirwayColor",
                                               u"PlanLabelColor",
                                               u"DestinationCircleColor",
                                               u"DepartureCircleColor",
                                               u"AirplaneLabelColor",
                                               u"AirwayMinZoom",
                                               u"AirwayMaxZoom",
                                               u"AirwayLabelMinZoom",
                                               u"AirwayLabelMaxZoom",
                                               u"AirwayLineWidth",
                                               u"PlanCircleLineWidth",
                                               u"VORRadius",
                                               u"VORHighAltRadius",
                                               u"NDBRadiusInner",
                                               u"NDBRadiusOuter",
                                               u"AirplaneFillColorInop",
                                               u"AirplaneBorderColorInop",
                                               u"AirplaneLabelColorInop",
                                               u"AirplaneBorderWidth"};

namespace {

const QString OptionsElement = QStringLiteral("Options");
const QString OptionElement = QStringLiteral("Option");
const QString NameAttribute = QStringLiteral("Name");
const QString TypeAttribute = QStringLiteral("Type");
const QString ValueAttribute = QStringLiteral("Value");
const QString ProgramMacro = QStringLiteral("$(Program)");
const QString ConfigMacro = QStringLiteral("$(Config)");
const QString ProjectRootName = QStringLiteral("MapProject");
const char16_t* const MapGlobalPrefixes[8] = {u"globe.",  u"base.", u"map.", u"data.",
                                              u"fleets.", u"nav.",  u"net.", u"plan."};

// Null means that the project does not know the section: FromXML then keeps the whole element
// aside and OptionBelongsToMap answers false. The result points into the static table and is not
// to be freed.
const TMapSectionDef* SectionDefOf(QStringView AName)
{
    for (const TMapSectionDef& def : MapSectionDefs)
        if (SameTextAscii(AName, QStringView(def.Name)))
            return &def;
    return nullptr;
}

bool StartsWithAscii(QStringView AText, QStringView APrefix)
{
    return AText.size() >= APrefix.size() && SameTextAscii(AText.left(APrefix.size()), APrefix);
}

bool EndsWithAscii(QStringView AText, QStringView ASuffix)
{
    return AText.size() >= ASuffix.size() && SameTextAscii(AText.right(ASuffix.size()), ASuffix);
}

// An empty folder stays empty; with a slash it would become the root of the file system, and
// IsInside would take it for a real folder. The closing slash also keeps C:/maps/ from matching
// C:/maps2/a.json.
QString WithSlash(QString AFolder)
{
    if (!AFolder.isEmpty() && !AFolder.endsWith(u'/'))
        AFolder += u'/';
    return AFolder;
}

// The folder is not empty, shorter than the path and its beginning. The
// comparison is exact: a path whose beginning differs in letter case lies in
// another folder of a case-sensitive file system, and writing it relative to
// this folder would name another file when read back.
bool IsInside(const QString& APath, const QString& AFolder)
{
    return !AFolder.isEmpty() && AFolder.size() < APath.size() && APath.startsWith(AFolder);
}

// A relative path ("\\" or "/" between its parts) cleaned so that it stays
// inside the folder it is taken against: "." and empty parts go, and ".."
// drops the part before it but never climbs above the start.
QString PathInsideFolder(const QString& APath)
{
    // For example a\..\..\b\.\c gives b/c: the first ".." drops a, the second finds nothing to
    // drop.
    QStringList parts;
    for (const QString& part : QString(APath).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts.join(u'/');
}

// A null node counts as one without children, so callers can pass the result of a failed search.
// The count is read again on each turn: an AProc that removed a child of ANode would make the loop
// skip the next one.
void ForEachChild(const INodePtr& ANode, const std::function<void(const INodePtr&)>& AProc)
{
    if (!ANode)
        return;
    const INodeCollectionPtr children = ANode->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i)
        AProc(children->GetItem(i));
}

bool IsElementNamed(const INodePtr& ANode, const QString& AName)
{
    return ANode && ANode->GetNodeType() == ntElement && ANode->GetNodeName() == AName;
}

bool IsElementLike(const INodePtr& ANode, QStringView AName)
{
    return ANode && ANode->GetNodeType() == ntElement && SameTextAscii(ANode->GetNodeName(), AName);
}

// The "Options" child of ANode named AName (ignoring case), made when missing
// and ACreate.
INodePtr SectionIn(const INodePtr& ANode, const QString& AName, bool ACreate)
{
    INodePtr section = FindOptionsSection(ANode, AName);
    if (!section && ACreate) {
        section = ANode->GetNodeList()->AddNew(OptionsElement, ntElement);
        section->SetAttr(NameAttribute, AName);
    }
    return section;
}

// Whether the text holds the start tag of an element anywhere outside
// comments, processing instructions and declarations.
bool HoldsElement(QStringView AText)
{
    // Each skip moves i behind the end of the construct, so that a tag written inside a comment is
    // not taken for an element. A comment or declaration that is not closed ends the search with
    // false.
    qsizetype i = 0;
    while ((i = AText.indexOf(u'<', i)) >= 0) {
        const QStringView rest = AText.mid(i);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = AText.indexOf(u"-->", i + 4);
            if (end < 0)
                return false;
            i = end + 3;
        } else if (rest.startsWith(u"<?") || rest.startsWith(u"<!")) {
            const qsizetype end = AText.indexOf(u'>', i + 2);
            if (end < 0)
                return false;
            i = end + 1;
        } else
            return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Small routines

INodePtr FindOptionsSection(const INodePtr& ANode, const QString& AName)
{
    if (!ANode)
        return nullptr;
    const INodeCollectionPtr children = ANode->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i) {
        const INodePtr child = children->GetItem(i);
        if (IsElementNamed(child, OptionsElement) && SameTextAscii(child->GetAttr(NameAttribute), AName))
            return child;
    }
    return nullptr;
}

// The first match counts, its name compared without regard to case. A null section gives null, so
// ApplyTo can look an option up in a section that the project or the defaults lack.
INodePtr FindOptionNode(const INodePtr& ASection, const QString& AName)
{
    if (!ASection)
        return nullptr;
    const INodeCollectionPtr children = ASection->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i) {
        const INodePtr child = children->GetItem(i);
        if (IsElementNamed(child, OptionElement) && SameTextAscii(child->GetAttr(NameAttribute), AName))
            return child;
    }
    return nullptr;
}

INodePtr CopyOptionNode(const INodePtr& ASource, const QString& AValue)
{
    // Name, Type and Value are carried over; other attributes and child nodes of the source are
    // dropped. ApplyTo takes missing attributes from the default's option afterwards.
    const INodePtr option = NewNode(OptionElement, ntElement);
    option->SetAttr(NameAttribute, ASource->GetAttr(NameAttribute));
    const QString type = ASource->GetAttr(TypeAttribute);
    if (!type.isEmpty())
        option->SetAttr(TypeAttribute, type);
    option->SetAttr(ValueAttribute, AValue);
    return option;
}

bool IsMapGlobalOption(const QString& AName)
{
    for (const char16_t* name : MapGlobalOptions)
        if (SameTextAscii(AName, QStringView(name)))
            return true;
    for (const char16_t* prefix : MapGlobalPrefixes) {
        // The name must go on after the prefix: "map." alone does not count, "map.x" does.
        const QStringView text(prefix);
        if (AName.size() > text.size() && StartsWithAscii(AName, text))
            return true;
    }
    return false;
}

bool OptionBelongsToMap(const QString& ASection, const QString& AName)
{
    // An option without a name is foreign even in an msrWhole section, so FromXML puts it among
    // the kept entries.
    if (AName.isEmpty())
        return false;
    const TMapSectionDef* def = SectionDefOf(ASection);
    if (!def)
        return false;
    switch (def->Rule) {
    case msrWhole:
        return true;
    case msrLayers:
        // Names that start like this are not the map's, in any letter case; ApplyTo leaves them in
        // the configuration as they are.
        for (const char16_t* prefix : {u"Pane", u"Float", u"Dialog", u"ListByOrder"})
            if (StartsWithAscii(AName, QStringView(prefix)))
                return false;
        return true;
    case msrFills:
        // The text before the dot does not matter: Land.ListFile is refused, Land.Color is taken.
        return !EndsWithAscii(AName, u".ListFile") && !EndsWithAscii(AName, u".ListFolder");
    case msrGlobal:
        return IsMapGlobalOption(AName);
    }
    return false;
}

QString MakeProjectPath(const QString& APath, const TMapProjectFolders& AFolders)
{
    const QString path = TrimmedText(APath);
    if (path.isEmpty())
        return QString();
    // A relative path is the configuration's: relative to the program folder.
    const QString full = ExpandLayerFilePath(path, AFolders.ProgramFolder);
    const struct
    {
        const QString& Folder;
        QString Prefix;
    } bases[] = {
        {AFolders.ProjectFolder, QString()},
        {AFolders.ProgramFolder, ProgramMacro + u'\\'},
        {AFolders.ConfigFolder, ConfigMacro + u'\\'},
    };
    // IsInside refuses an empty folder, so one that is not set takes no part in the search.
    for (const auto& base : bases)
        if (IsInside(full, base.Folder))
            return base.Prefix + full.mid(base.Folder.size()).replace(u'/', u'\\');
    return full;
}

// The reverse of MakeProjectPath. A path with a macro is taken against that macro's folder,
// another relative path against the project folder. Without AFull a result inside the program
// folder is cut to the part below it, which MakeProjectPath later expands against that folder
// again. With program folder C:/App/, $(Program)\maps\a.json gives maps/a.json, or
// C:/App/maps/a.json with AFull.
QString ResolveProjectPath(const QString& APath, bool AFull, const TMapProjectFolders& AFolders)
{
    const QString path = TrimmedText(APath);
    if (path.isEmpty())
        return QString();
    const auto macroRest = [&path](const QString& AMacro, QString& ARest) {
        // The macro needs a separator and at least one character behind it: $(Program) has 10
        // characters, so a text shorter than 12 is not a path with this macro. Testing the length
        // first also keeps the index of the separator in range.
        if (path.size() < AMacro.size() + 2 || !StartsWithAscii(path, AMacro))
            return false;
        const QChar sep = path[AMacro.size()];
        if (sep != u'\\' && sep != u'/')
            return false;
        ARest = path.mid(AMacro.size() + 1);
        return true;
    };
    QString rest;
    QString full;
    const QString* base = nullptr;
    if (macroRest(ProgramMacro, rest))
        base = &AFolders.ProgramFolder;
    else if (macroRest(ConfigMacro, rest))
        base = &AFolders.ConfigFolder;
    if (base) {
        // The rest is always taken inside the macro's folder, also when it
        // begins with a separator of its own or climbs out with "..".
        const QString inside = PathInsideFolder(rest);
        full = base->isEmpty() ? ExpandLayerFilePath(inside, QString())
                               : ExpandLayerFilePath(WithSlash(*base) + inside, QString());
    } else {
        full = ExpandLayerFilePath(path, IsRelativeLayerPath(path) ? AFolders.ProjectFolder : QString());
    }
    if (!AFull && IsInside(full, AFolders.ProgramFolder))
        return full.mid(AFolders.ProgramFolder.size());
    return full;
}

// Translates the path inside an option's value, towards the project file when AWriting and towards
// the configuration otherwise. An option that holds no path comes back unchanged, so the callers
// pass their options without sorting them first. FromXML and ToXML each call it once per option of
// the map; other code that handles a project sees the configuration's form.
QString MapPathOption(const QString& ASection, const QString& AName, const QString& AValue, bool AWriting,
                      const TMapProjectFolders& AFolders)
{
    const TMapPathDef* def = nullptr;
    for (const TMapPathDef& entry : MapPathDefs) {
        const QStringView prefix(entry.Prefix);
        if (!SameTextAscii(ASection, QStringView(entry.Section)) || AName.size() <= prefix.size() ||
            !StartsWithAscii(AName, prefix))
            continue;
        bool digits = true;
        for (qsizetype i = prefix.size(); i < AName.size(); ++i)
            if (AName[i] < u'0' || AName[i] > u'9')
                digits = false;
        if (digits) {
            def = &entry;
            break;
        }
    }
    if (!def)
        return AValue;

    QStringList fields;
    if (def->Field < 0)
        fields.append(AValue);
    else {
        // Splits off the first def->Field fields and leaves the rest of the value, further bars
        // included, as the last one. With Field 4, a|b|c|d|x.json gives five fields and the path
        // is x.json; a|b|c has too few bars and is returned as it is.
        qsizetype start = 0;
        while (fields.size() < def->Field) {
            const qsizetype bar = AValue.indexOf(u'|', start);
            if (bar < 0)
                break;
            fields.append(AValue.mid(start, bar - start));
            start = bar + 1;
        }
        if (fields.size() < def->Field)
            return AValue;
        fields.append(AValue.mid(start));
    }
    const int index = def->Field < 0 ? 0 : def->Field;
    const QString field = fields[index];
    // A blank path and one that starts with "builtin:" pass through untouched in both directions.
    if (TrimmedText(field).isEmpty() || StartsWithAscii(TrimmedText(field), u"builtin:"))
        return AValue;
    fields[index] =
        AWriting ? MakeProjectPath(field, AFolders) : ResolveProjectPath(field, def->Full, AFolders);
    return fields.join(u'|');
}

QString EscapeXMLText(const QString& AText)
{
    return EscapeXML(AText, true);
}

// Writes characters above 126 as decimal references, so that FromXML can hand the parser plain
// ASCII bytes. A surrogate pair is one character and needs one reference: é gives &#233; and the
// pair D83D DE00 gives &#128512;.
QString EncodeNonASCII(const QString& AText)
{
    QString text;
    text.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const char16_t c = AText[i].unicode();
        if (c <= 126) {
            text += QChar(c);
            continue;
        }
        uint code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < AText.size() &&
            QChar::isLowSurrogate(AText[i + 1].unicode())) {
            code = QChar::surrogateToUcs4(c, AText[i + 1].unicode());
            ++i;
        }
        text += QStringLiteral("&#") + QString::number(code) + u';';
    }
    return text;
}

QString ProjectFloatToStr(double AValue)
{
    // The decimal number is rounded, as the bookmark file does: rounding the
    // binary product AValue * 1e8 would turn a tie such as 0.000000015 into 1E-8.
    double rounded = RoundTo8Decimals(AValue);
    if (rounded == 0)
        rounded = 0; // no "-0"
    return FloatToStrInv(rounded);
}

bool TryProjectStrToFloat(const QString& AText, double& AValue)
{
    return TryStrToFloatInv(TrimmedText(AText), AValue);
}

bool TryParseNumberPair(const QString& AText, double& AFirst, double& ASecond)
{
    // There must be exactly two fields: "51.5, -0.12" is read, while "51,5, 0" gives three and
    // fails. The results are stored after both numbers are read, so a failure leaves AFirst and
    // ASecond untouched.
    const QStringList fields = AText.split(u',');
    if (fields.size() != 2)
        return false;
    double first = 0, second = 0;
    if (!TryProjectStrToFloat(fields[0], first) || !TryProjectStrToFloat(fields[1], second))
        return false;
    AFirst = first;
    ASecond = second;
    return true;
}

// Writes a node with its children, each level indented by two more blanks. An element without
// children closes itself, one that holds nothing but text stays on one line, and any other puts
// its children on lines of their own. A null node and a node that is neither text nor element give
// an empty text.
QString WriteXMLNode(const INodePtr& ANode, const QString& AIndent)
{
    if (!ANode)
        return QString();
    if (ANode->GetNodeType() == ntText) {
        // Trimmed like the text of a text-only element: the line breaks and
        // indentation that the last save put around it are not kept again.
        const QString text = TrimmedText(ANode->GetText());
        return text.isEmpty() ? QString() : AIndent + EscapeXMLText(text) + QStringLiteral("\r\n");
    }
    if (ANode->GetNodeType() != ntElement)
        return QString();
    QString text = AIndent + u'<' + ANode->GetNodeName();
    const IAttributeCollectionPtr attrs = ANode->GetAttrList();
    for (int i = 0; i < attrs->GetCount(); ++i)
        text += u' ' + attrs->GetItemName(i) + QStringLiteral("=\"") + EscapeXMLText(attrs->GetItemValue(i)) +
                u'"';
    const INodeCollectionPtr children = ANode->GetNodeList();
    if (children->GetCount() == 0)
        return text + QStringLiteral("/>\r\n");
    // The text children are joined before trimming, so that blanks between two of them stay. Line
    // breaks and indentation added here would become part of the element's text when the file is
    // read back.
    bool allText = true;
    QString joined;
    for (int i = 0; i < children->GetCount(); ++i) {
        const INodePtr child = children->GetItem(i);
        if (child->GetNodeType() != ntText)
            allText = false;
        else
            joined += child->GetText();
    }
    if (allText)
        return text + u'>' + EscapeXMLText(TrimmedText(joined)) + QStringLiteral("</") +
               ANode->GetNodeName() + QStringLiteral(">\r\n");
    text += u">\r\n";
    const QString inner = AIndent + QStringLiteral("  ");
    for (int i = 0; i < children->GetCount(); ++i)
        text += WriteXMLNode(children->GetItem(i), inner);
    return text + AIndent + QStringLiteral("</") + ANode->GetNodeName() + QStringLiteral(">\r\n");
}

// ---------------------------------------------------------------------------
// TMapProject

TMapProject::TMapProject()
    : FMap(NewNode(QStringLiteral("Map"), ntElement)), FKept(NewNode(QStringLiteral("Kept"), ntElement))
{
}

// Without ACreate a missing section gives null, which is not the same as an empty one: for an
// msrWhole section ApplyTo takes the defaults when it is missing and clears the configuration's
// when it is empty. The method is const although it can add a section, since the tree is held
// through a pointer.
INodePtr TMapProject::MapSection(const QString& AName, bool ACreate) const
{
    return SectionIn(FMap, AName, ACreate);
}

INodePtr TMapProject::KeptSection(const QString& AName, bool ACreate) const
{
    return SectionIn(FKept, AName, ACreate);
}

// Builds a project from XML text, or throws EMapProject when the text is not XML or has another
// root element. Within a project it is tolerant: a view or bookmark without a readable position is
// passed over, and unknown options and top-level elements are kept for the next save. AFolders
// must be the folders of the file being read, because paths get their configuration form here.
std::unique_ptr<TMapProject> TMapProject::FromXML(const QString& AText, const TMapProjectFolders& AFolders)
{
    INodePtr root;
    const QString text = EncodeNonASCII(AText);
    // Tested before parsing, so that an empty text or one with nothing but comments gets this
    // plain message.
    if (!HoldsElement(text))
        throw EMapProject(QStringLiteral("It holds no XML element."));
    try {
        // Latin-1 loses nothing here, since EncodeNonASCII has left only ASCII characters in the
        // text.
        root = TXMLParser::LoadFromBytes(text.toLatin1(), QStringLiteral("project"));
    } catch (const Exception& E) {
        throw EMapProject(QStringLiteral("It is not valid XML: ") + E.Message());
    } catch (const std::exception& E) {
        throw EMapProject(QStringLiteral("It is not valid XML: ") + QString::fromUtf8(E.what()));
    }
    if (!root || root->GetNodeType() != ntElement)
        throw EMapProject(QStringLiteral("It holds no XML element."));
    if (!SameTextAscii(root->GetNodeName(), ProjectRootName))
        throw EMapProject(QStringLiteral("It is not a map project: its root element is <") +
                          root->GetNodeName() + QStringLiteral(">, not <") + ProjectRootName +
                          QStringLiteral(">."));

    auto project = std::make_unique<TMapProject>();
    int format = 1;
    // A missing or unreadable number leaves the project's default. A higher format is no error
    // here; ApplyShippedProject mentions it in its message.
    if (TryStrToIntInv(TrimmedText(root->GetAttr(u"Format")), format))
        project->Format = format;
    project->App = root->GetAttr(u"App");
    project->Version = root->GetAttr(u"Version");

    ForEachChild(root, [&](const INodePtr& AChild) {
        if (AChild->GetNodeType() != ntElement)
            return;
        const QString name = AChild->GetNodeName();
        if (SameTextAscii(name, u"Title")) {
            QString title;
            ForEachChild(AChild, [&](const INodePtr& AText) {
                if (AText->GetNodeType() == ntText || AText->GetNodeType() == ntCDATA)
                    title += AText->GetText();
            });
            project->Title = TrimmedText(title);
        } else if (SameTextAscii(name, u"View")) {
            double lat = 0, lon = 0;
            // Without a readable centre the whole view is passed over, zoom, rotation and tilt
            // included. With one, a bad zoom counts as 0, a bad rotation keeps the default and a
            // bad tilt means not tilted. The centre is clamped, so "95, 200" becomes 90 and 180.
            if (!TryParseNumberPair(AChild->GetAttr(u"Center"), lat, lon))
                return;
            TMapProjectView& view = project->View;
            view.Known = true;
            view.Latitude = std::clamp(lat, -90.0, 90.0);
            view.Longitude = std::clamp(lon, -180.0, 180.0);
            int zoom = 0;
            view.Zoom = TryStrToIntInv(TrimmedText(AChild->GetAttr(u"Zoom")), zoom) ? zoom : 0;
            double rotation = 0;
            if (TryProjectStrToFloat(AChild->GetAttr(u"Rotation"), rotation))
                view.Rotation = rotation;
            double tiltLat = 0, tiltLon = 0;
            view.Tilted = TryParseNumberPair(AChild->GetAttr(u"Tilt"), tiltLat, tiltLon);
            if (view.Tilted) {
                view.TiltLatitude = tiltLat;
                view.TiltLongitude = tiltLon;
            }
        } else if (SameTextAscii(name, u"Options")) {
            const TMapSectionDef* def = SectionDefOf(AChild->GetAttr(NameAttribute));
            if (!def) {
                project->FKept->GetNodeList()->Add(AChild->Clone(true));
                return;
            }
            const QString section = QString::fromUtf16(def->Name);
            // An msrWhole section is made even when the file lists no option in it, so that
            // ApplyTo and ToXML can tell an empty section from one that the file lacks. For the
            // other rules an empty section would make no difference to ApplyTo.
            if (def->Rule == msrWhole)
                project->MapSection(section, true);
            // Options of the map are copied with their path translated. Whatever else the section
            // holds, options refused by its rule among them, goes to the kept section of the same
            // name, which ToXML writes into the same element again. Two elements for one section
            // thus end up in one.
            ForEachChild(AChild, [&](const INodePtr& AOption) {
                const QString optionName = AOption->GetAttr(NameAttribute);
                if (IsElementNamed(AOption, OptionElement) && OptionBelongsToMap(section, optionName))
                    project->MapSection(section, true)
                        ->GetNodeList()
                        ->Add(CopyOptionNode(AOption, MapPathOption(section, optionName,
                                                                    AOption->GetAttr(ValueAttribute), false,
                                                                    AFolders)));
                else
                    project->KeptSection(section, true)->GetNodeList()->Add(AOption->Clone(true));
            });
        } else if (SameTextAscii(name, u"Bookmarks")) {
            ForEachChild(AChild, [&](const INodePtr& AMark) {
                if (!IsElementLike(AMark, u"Bookmark"))
                    return;
                double lat = 0, lon = 0;
                // A position that cannot be read or lies out of range drops the bookmark, whereas
                // the view's centre is clamped. The limits 90 and 180 themselves are accepted.
                if (!TryProjectStrToFloat(AMark->GetAttr(u"Latitude"), lat) || std::fabs(lat) > 90 ||
                    !TryProjectStrToFloat(AMark->GetAttr(u"Longitude"), lon) || std::fabs(lon) > 180)
                    return;
                QString markName = TrimmedText(AMark->GetAttr(u"Name"));
                // Numbered by the bookmarks taken so far: with two in the list, the next one
                // without a name is "Bookmark 3".
                if (markName.isEmpty())
                    markName = QStringLiteral("Bookmark ") + QString::number(project->FBookmarks.size() + 1);
                project->FBookmarks.append(MakeBookmark(markName, lat, lon, AMark->GetAttr(u"Comment")));
            });
        } else
            project->FKept->GetNodeList()->Add(AChild->Clone(true));
    });
    return project;
}

std::unique_ptr<TMapProject> TMapProject::LoadFromFile(const QString& AFileName,
                                                       const TMapProjectFolders& AFolders)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EMapProject(QStringLiteral("It could not be read: ") + SentenceEnd(file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before a failure, so the error state must be asked as well; a
    // file read in part would otherwise show up as broken XML.
    if (file.error() != QFileDevice::NoError)
        throw EMapProject(QStringLiteral("It could not be read: ") + SentenceEnd(file.errorString()));
    // UTF-8 holds unless a byte-order mark says otherwise. The mark itself is cut off before
    // decoding, so that the XML text starts with its first real character.
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        skip = 3;
    else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        skip = 2;
    }
    // Stateless makes a character cut off at the end of the file an error instead of a remainder
    // kept for a further call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // decode returns a result that is converted only when it is assigned to a string, so hasError
    // must be asked after this line and the variable must stay a QString.
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError())
        throw EMapProject(QStringLiteral("It could not be read: its text is not valid ") +
                          QString::fromLatin1(QStringConverter::nameForEncoding(encoding)) + u'.');
    return FromXML(text, AFolders);
}

// Takes the map's options out of a configuration. Values are copied as they are, since a project
// holds paths in the configuration's form. Options that are not the map's are skipped rather than
// kept, so FKept stays empty, and bookmarks marked as temporary are left out. Title and view are
// not set here. A null AConfig gives a project with the bookmarks alone.
std::unique_ptr<TMapProject> TMapProject::FromConfig(const INodePtr& AConfig,
                                                     const TBookmarkArray& ABookmarks)
{
    auto project = std::make_unique<TMapProject>();
    if (AConfig) {
        project->App = AConfig->GetAttr(u"App");
        project->Version = AConfig->GetAttr(u"Version");
    }
    for (const TMapSectionDef& def : MapSectionDefs) {
        const QString section = QString::fromUtf16(def.Name);
        const INodePtr source = FindOptionsSection(AConfig, section);
        if (!source)
            continue;
        int taken = 0;
        ForEachChild(source, [&](const INodePtr& AOption) {
            if (!IsElementNamed(AOption, OptionElement) ||
                !OptionBelongsToMap(section, AOption->GetAttr(NameAttribute)))
                return;
            project->MapSection(section, true)
                ->GetNodeList()
                ->Add(CopyOptionNode(AOption, AOption->GetAttr(ValueAttribute)));
            ++taken;
        });
        // The configuration has the section but no option in it; an empty section records that, so
        // that ApplyTo does not fill it from the defaults.
        if (taken == 0 && def.Rule == msrWhole)
            project->MapSection(section, true);
    }
    for (const TBookmark& bookmark : ABookmarks)
        if (!bookmark.Temporary)
            project->FBookmarks.append(bookmark);
    return project;
}

// Builds a new tree from copies, so saving leaves the project as it is. The order is title, view,
// known sections, unknown option sections, bookmarks and then the other kept elements. AFolders
// must be the folders of the file being written: saving a project to another folder gives other
// relative paths.
QString TMapProject::ToXML(const TMapProjectFolders& AFolders) const
{
    const INodePtr root = NewNode(ProjectRootName, ntElement);
    const INodeCollectionPtr children = root->GetNodeList();
    root->SetAttr(u"Format", QStringLiteral("1"));
    if (!App.isEmpty())
        root->SetAttr(u"App", App);
    if (!Version.isEmpty())
        root->SetAttr(u"Version", Version);
    const QString title = TrimmedText(Title);
    if (!title.isEmpty())
        children->AddNew(QStringLiteral("Title"), ntElement)->GetNodeList()->AddText(title);
    if (View.Known) {
        const INodePtr view = children->AddNew(QStringLiteral("View"), ntElement);
        view->SetAttr(u"Center", ProjectFloatToStr(View.Latitude) + QStringLiteral(", ") +
                                     ProjectFloatToStr(View.Longitude));
        view->SetAttr(u"Zoom", QString::number(View.Zoom));
        view->SetAttr(u"Rotation", ProjectFloatToStr(View.Rotation));
        if (View.Tilted)
            view->SetAttr(u"Tilt", ProjectFloatToStr(View.TiltLatitude) + QStringLiteral(", ") +
                                       ProjectFloatToStr(View.TiltLongitude));
    }
    for (const TMapSectionDef& def : MapSectionDefs) {
        const QString section = QString::fromUtf16(def.Name);
        const INodePtr map = MapSection(section, false);
        const INodePtr kept = KeptSection(section, false);
        if (!map && !kept)
            continue;
        const INodePtr options = children->AddNew(OptionsElement, ntElement);
        options->SetAttr(NameAttribute, section);
        ForEachChild(map, [&](const INodePtr& AOption) {
            if (AOption->GetNodeType() != ntElement)
                return;
            options->GetNodeList()->Add(
                CopyOptionNode(AOption, MapPathOption(section, AOption->GetAttr(NameAttribute),
                                                      AOption->GetAttr(ValueAttribute), true, AFolders)));
        });
        // Kept entries follow the map's options in the same element. Their values are not
        // translated, neither here nor on reading, so a path in them stays as the file had it.
        ForEachChild(kept, [&](const INodePtr& AChild) { options->GetNodeList()->Add(AChild->Clone(true)); });
    }
    // Kept sections with a known name were written by the loop above; without the test on the name
    // they would appear twice.
    ForEachChild(FKept, [&](const INodePtr& AChild) {
        if (IsElementNamed(AChild, OptionsElement) && !SectionDefOf(AChild->GetAttr(NameAttribute)))
            children->Add(AChild->Clone(true));
    });
    const INodePtr bookmarks = children->AddNew(QStringLiteral("Bookmarks"), ntElement);
    for (const TBookmark& bookmark : FBookmarks) {
        const INodePtr mark = bookmarks->GetNodeList()->AddNew(QStringLiteral("Bookmark"), ntElement);
        mark->SetAttr(u"Name", bookmark.Name);
        mark->SetAttr(u"Latitude", ProjectFloatToStr(bookmark.Lat));
        mark->SetAttr(u"Longitude", ProjectFloatToStr(bookmark.Lon));
        if (!bookmark.Comment.isEmpty())
            mark->SetAttr(u"Comment", bookmark.Comment);
    }
    ForEachChild(FKept, [&](const INodePtr& AChild) {
        if (AChild->GetNodeName() != OptionsElement)
            children->Add(AChild->Clone(true));
    });
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + WriteXMLNode(root, QString());
}

void TMapProject::SaveToFile(const QString& AFileName, const TMapProjectFolders& AFolders) const
{
    SaveFileBytes(AFileName, ToXML(AFolders).toUtf8());
}

// Puts the project's map options into AConfig in place and fills gaps from ADefault, which may be
// null. Title, view, bookmarks and kept entries are not applied. The nodes added are copies, so
// that a later change of the configuration does not reach into the project or the defaults.
void TMapProject::ApplyTo(const INodePtr& AConfig, const INodePtr& ADefault) const
{
    if (!AConfig)
        return;
    const INodeCollectionPtr sections = AConfig->GetNodeList();
    for (const TMapSectionDef& def : MapSectionDefs) {
        const QString section = QString::fromUtf16(def.Name);
        const INodePtr map = MapSection(section, false);
        const INodePtr defaults = FindOptionsSection(ADefault, section);
        INodePtr config = FindOptionsSection(AConfig, section);
        // A copy of an option gains the attributes of the default's option of
        // that name that it lacks (its caption); its own values stay.
        const auto copy = [&defaults](const INodePtr& AOption) {
            const INodePtr option = CopyOptionNode(AOption, AOption->GetAttr(ValueAttribute));
            if (const INodePtr own = FindOptionNode(defaults, AOption->GetAttr(NameAttribute)))
                option->MergeAttrs(own, false);
            return option;
        };
        if (def.Rule == msrWhole) {
            // An empty section of the project is taken as it is and empties the configuration's; a
            // missing one falls back on the defaults. When neither has the section, it is gone
            // from the configuration.
            const INodePtr source = map ? map : defaults;
            if (config)
                sections->Remove(config);
            if (!source)
                continue;
            config = sections->AddNew(OptionsElement, ntElement);
            config->SetAttr(NameAttribute, section);
            ForEachChild(source, [&](const INodePtr& AOption) {
                if (IsElementNamed(AOption, OptionElement))
                    config->GetNodeList()->Add(copy(AOption));
            });
            continue;
        }
        if (!config) {
            config = sections->AddNew(OptionsElement, ntElement);
            config->SetAttr(NameAttribute, section);
        }
        const INodeCollectionPtr options = config->GetNodeList();
        // Runs backwards, because deleting an entry moves those behind it down by one. Options
        // that are not the map's stay, such as the ones of Layers that start with Pane.
        for (int i = options->GetCount() - 1; i >= 0; --i) {
            const INodePtr option = options->GetItem(i);
            if (IsElementNamed(option, OptionElement) &&
                OptionBelongsToMap(section, option->GetAttr(NameAttribute)))
                options->Delete(i);
        }
        ForEachChild(map, [&](const INodePtr& AOption) {
            if (AOption->GetNodeType() == ntElement)
                options->Add(copy(AOption));
        });
        // Options that the project does not set get the default's entry; without this step they
        // would be missing after the deletion above. FindOptionNode ignores letter case, so an
        // option of the project also stands in for a default spelled differently.
        ForEachChild(defaults, [&](const INodePtr& AOption) {
            const QString name = AOption->GetAttr(NameAttribute);
            if (IsElementNamed(AOption, OptionElement) && OptionBelongsToMap(section, name) &&
                !FindOptionNode(map, name))
                options->Add(AOption->Clone(true));
        });
    }
}

// Gives options and bookmarks in a normalised form: projects that differ only in the order of a
// section's options, the letter case of option names or options with a blank value give the same
// text. Title, view, App, Version and kept entries have no part in it. The order of the bookmarks
// does count.
QString TMapProject::Text() const
{
    QString text;
    for (const TMapSectionDef& def : MapSectionDefs) {
        const QString section = QString::fromUtf16(def.Name);
        const INodePtr map = MapSection(section, false);
        if (!map)
            continue;
        QStringList lines;
        ForEachChild(map, [&](const INodePtr& AOption) {
            const QString value = AOption->GetAttr(ValueAttribute);
            if (!TrimmedText(value).isEmpty())
                lines.append(LowerAscii(AOption->GetAttr(NameAttribute)) + u'=' + value);
        });
        if (lines.isEmpty())
            continue;
        std::sort(lines.begin(), lines.end()); // ordinal, case-sensitive
        text += u'[' + section + QStringLiteral("]\n") + lines.join(u'\n') + u'\n';
    }
    text += u"[Bookmarks]\n";
    for (const TBookmark& bookmark : FBookmarks)
        text += bookmark.Name + u'\t' + ProjectFloatToStr(bookmark.Lat) + u'\t' +
                ProjectFloatToStr(bookmark.Lon) + u'\t' +
                QString(bookmark.Comment).replace(u'\n', QStringLiteral("\\n")) + u'\n';
    return text;
}

// Replaces the kept entries of this project with copies of the other's; its own are dropped, not
// merged. A project made by FromConfig has none, so this is how entries of a loaded file can reach
// its next ToXML. A null AOther or the project itself changes nothing.
void TMapProject::KeepFrom(const TMapProject* AOther)
{
    if (!AOther || AOther == this)
        return;
    const INodePtr kept = NewNode(QStringLiteral("Kept"), ntElement);
    ForEachChild(AOther->FKept,
                 [&](const INodePtr& AChild) { kept->GetNodeList()->Add(AChild->Clone(true)); });
    FKept = kept;
}

// ---------------------------------------------------------------------------
// Free routines

TMapProjectFolders MakeProjectFolders(const QString& AProjectFile, const QString& AProgramFolder,
                                      const QString& AConfigFolder)
{
    // A folder that is set ends in a slash, which IsInside relies on; one with a blank argument
    // stays empty and matches no path. The project folder is that of the file: C:/maps/a.xml gives
    // C:/maps/.
    TMapProjectFolders folders;
    if (!TrimmedText(AProjectFile).isEmpty())
        folders.ProjectFolder = WithSlash(QFileInfo(ExpandLayerFilePath(AProjectFile, QString())).path());
    if (!TrimmedText(AProgramFolder).isEmpty())
        folders.ProgramFolder = WithSlash(ExpandLayerFilePath(AProgramFolder, QString()));
    if (!TrimmedText(AConfigFolder).isEmpty())
        folders.ConfigFolder = WithSlash(ExpandLayerFilePath(AConfigFolder, QString()));
    return folders;
}

// Returns the project after applying it to AConfig, or null when it was not applied. With null,
// AMessage holds the reason, except that it is empty when there is no configuration or its file
// already exists. Failures to load the project are caught here and become a warning in AMessage.
std::unique_ptr<TMapProject> ApplyShippedProject(const INodePtr& AConfig, const INodePtr& ADefault,
                                                 const QString& AConfigFileName, const QString& AProjectFile,
                                                 const TMapProjectFolders& AFolders,
                                                 bool AFromEmbeddedDefault, QString& AMessage)
{
    AMessage.clear();
    if (!AConfig || (!AConfigFileName.isEmpty() && QFileInfo::exists(AConfigFileName)))
        return nullptr;
    if (!AFromEmbeddedDefault) {
        AMessage =
            QStringLiteral("The new configuration is made from a configuration file beside the program: its "
                           "map is that file's, not the shipped map project's.");
        return nullptr;
    }
    const QString keptMap =
        QStringLiteral(" The map of the new configuration is the default configuration's.");
    if (!QFileInfo(AProjectFile).isFile()) {
        AMessage = QStringLiteral("The shipped map project \"") + AProjectFile +
                   QStringLiteral("\" is not there.") + keptMap;
        return nullptr;
    }
    std::unique_ptr<TMapProject> project;
    // Loading is finished before ApplyTo touches AConfig, so a project file that cannot be read
    // leaves the default's map whole.
    try {
        project = TMapProject::LoadFromFile(AProjectFile, AFolders);
    } catch (const Exception& E) {
        AMessage = QStringLiteral("WARNING: The shipped map project \"") + AProjectFile +
                   QStringLiteral("\" could not be read: ") + E.Message() + keptMap;
        return nullptr;
    } catch (const std::exception& E) {
        AMessage = QStringLiteral("WARNING: The shipped map project \"") + AProjectFile +
                   QStringLiteral("\" could not be read: ") + QString::fromUtf8(E.what()) + keptMap;
        return nullptr;
    }
    project->ApplyTo(AConfig, ADefault);
    AMessage = QStringLiteral("The new configuration has the map of the shipped project \"") + AProjectFile +
               QStringLiteral("\".");
    // A later format does not stop the project from being applied; the message just gains this
    // sentence.
    if (project->Format > 1)
        AMessage +=
            Format(u" It is of a later format (%d): what this version does not know of it is left out.",
                   {project->Format});
    return project;
}
