// The chosen approach cones and procedures. The user picks them runway by
// runway (the four node lists of TData); aviation.mapdata holds every cone,
// procedure path and procedure fix of the database, and before each frame the
// main window filters those layers down to the chosen features. The filters
// are rebuilt only when the signature of the choice changed. When the file
// lacks a procedure layer (an older or edited file), the chosen procedures of
// that kind are drawn here from the navigation database instead.
#include "UMainProcedures.h"

#include "UMainLayers.h"
#include "UMainStaticData.h"

#include "dialogs/MMain.h"
#include "globe/CtrlWorldMapUtils.h"
#include "mapdata/ULayerCarry.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataLayerSet.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"

#include <GL/gl.h>

#include <array>

namespace {

const QString AviationFile = QStringLiteral("aviation.mapdata");

// From this scale factor on the map draws what the aviation map data lack.
constexpr double FallbackZoomFact = 35;

// The radius of the sphere the fallback paths lie on: just above the globe.
constexpr double ProcedurePathRadius = 1.0001;

constexpr TProcedureKind ProcedureKinds[] = {pkApproach, pkDeparture, pkArrival};

// What belongs to each kind, indexed by TProcedureKind.
struct TKindRow
{
    INodePtr TData::*Chosen; // the list of its chosen runways
    TAviationLayer Layer;    // its procedures' layer
    const TColor* Color;
    const char* Prefix; // of its keys
};
const TKindRow KindRows[] = {
    {&TData::ProceduresShown, alApproachProcedures, &ApproachColor, "approach|"},
    {&TData::DeparturesShown, alDepartureProcedures, &DepartureColor, "departure|"},
    {&TData::ArrivalsShown, alArrivalProcedures, &ArrivalColor, "arrival|"},
};

// The four chosen lists in the signature's order: cones, approaches,
// departures, arrivals.
std::array<INodePtr, 4> ChosenLists()
{
    if (!Data)
        return {};
    return {Data->ILSShown, Data->ProceduresShown, Data->DeparturesShown, Data->ArrivalsShown};
}

const TKindRow& KindRow(TProcedureKind AKind)
{
    return KindRows[std::size_t(AKind) < std::size(KindRows) ? std::size_t(AKind) : 0];
}

const QString& ProcedureLayerName(TProcedureKind AKind)
{
    return AviationLayerNames[std::size_t(KindRow(AKind).Layer)];
}

int ChildCount(const INodePtr& AList)
{
    return AList ? AList->GetNodeList()->GetCount() : 0;
}

QString ConeKey(const INodePtr& ARunway)
{
    return QStringLiteral("cone|") + ARunway->GetAttr(u"ID").trimmed() + u'|' + RunwayDesignator(ARunway) +
           u'|';
}

QString PathKey(const TProcedurePath& APath)
{
    return QLatin1String(KindRow(APath.Kind).Prefix) + APath.Airport + u'|' + APath.Name + u'|' +
           APath.Transition + u'|';
}

QString FixKey(const TProcedureFix& AFix)
{
    return QStringLiteral("fix|") + AFix.Airport + u'|' + AFix.Fix + u'|';
}

// A node's identity in the signature: its address as 16 hexadecimal digits.
// Valid only while the node is held (FChosenHeld), so no other node can have it.
void AppendHex16(QString& AText, quint64 AValue)
{
    static constexpr char16_t digits[] = u"0123456789abcdef";
    char16_t text[16];
    for (int i = 15; i >= 0; --i, AValue >>= 4)
        text[i] = digits[AValue & 0xF];
    AText.append(QStringView(text, 16));
}

void AppendIdentity(QString& AText, const void* AValue)
{
    AppendHex16(AText, quint64(quintptr(AValue)));
    AText += u',';
}

// The filter's columns per level, in the order of ProcedureLayerMask's bits.
struct TChosenLevelFilter
{
    TAviationLayer Layer;
    const char* Prefix;
    QStringList Columns;
};

const std::vector<TChosenLevelFilter>& ChosenLevelFilters()
{
    static const std::vector<TChosenLevelFilter> filters = [] {
        const QStringList procedure = {QStringLiteral("airport"), QStringLiteral("name"),
                                       QStringLiteral("transition")};
        std::vector<TChosenLevelFilter> result = {
            {alApproaches, "cone|", {QStringLiteral("parent"), QStringLiteral("name")}},
            {alApproachProcedures, "approach|", procedure},
            {alDepartureProcedures, "departure|", procedure},
            {alArrivalProcedures, "arrival|", procedure},
            {alProcedureFixes, "fix|", {QStringLiteral("airport"), QStringLiteral("name")}}};
        for (const TChosenLevelFilter& f : result)
            Q_ASSERT(ProcedureLayerMask & AviationLayerBit(f.Layer));
        return result;
    }();
    return filters;
}

} // namespace

TMainProcedures::TMainProcedures(TMainContext& AContext, TMainLayers& ALayers, TMainStaticData& AStaticData)
    : FContext(AContext), FLayers(ALayers), FStaticData(AStaticData)
{
}

TLayer* TMainProcedures::AviationLayer(const QString& AName) const
{
    TLayerRegistry* registry = FLayers.LayerRegistry();
    if (!registry)
        return nullptr;
    const QString key = AviationLevelKey(AName);
    return key.isEmpty() ? nullptr : registry->Find(key);
}

QString TMainProcedures::AviationLevelKey(const QString& AName) const
{
    const TMapDataLayerSet* set = FLayers.MapDataLayers();
    if (!set)
        return QString();
    QString fileKey, levelKey;
    if (!MapDataLevelKeys(set->Files(), AviationFile, AName, fileKey, levelKey))
        return QString();
    return levelKey;
}

INodePtr TMainProcedures::ChosenRunways(TProcedureKind AKind)
{
    return Data ? Data->*KindRow(AKind).Chosen : nullptr;
}

int TMainProcedures::ProcedureLayerIndex(TProcedureKind AKind)
{
    return KindRow(AKind).Layer;
}

TColor TMainProcedures::ProcedureKindColor(TProcedureKind AKind)
{
    return *KindRow(AKind).Color;
}

bool TMainProcedures::ApproachConesNeeded() const
{
    if (!Data || ChildCount(Data->ILSShown) == 0)
        return false;
    if (FLayers.LayerNavMaster() && !FLayers.LayerNavMaster()->Visible())
        return false;
    if (!FContext.Map || FContext.Map->ZoomFactor() < FallbackZoomFact)
        return false;
    return AviationLayer(AviationLayerNames[alApproaches]) == nullptr;
}

bool TMainProcedures::ProcedurePathsNeeded() const
{
    if (FLayers.LayerNavMaster() && !FLayers.LayerNavMaster()->Visible())
        return false;
    if (!FContext.Map || FContext.Map->ZoomFactor() < FallbackZoomFact)
        return false;
    for (const TProcedureKind kind : ProcedureKinds)
        if (ChildCount(ChosenRunways(kind)) > 0 && !AviationLayer(ProcedureLayerName(kind)))
            return true;
    return false;
}

void TMainProcedures::ChosenProcedurePaths(TProcedureKind AKind, std::vector<TProcedurePath>& APaths,
                                     std::vector<TProcedureFix>& AFixes) const
{
    // The database belongs to the loader thread until it was read.
    const INodePtr runways = ChosenRunways(AKind);
    if (!NavData || !FStaticData.NavDataReady() || ChildCount(runways) == 0)
        return;
    const TRunwayEndFunc runwayEnds = AviationRunwayEnds(*NavData);
    const INodeCollectionPtr children = runways->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i)
        BuildProcedurePaths(RunwayProcedureLegs(*NavData, children->GetItem(i), AKind), runwayEnds, APaths,
                            AFixes);
}

std::vector<TProcedurePath> TMainProcedures::FallbackProcedurePaths() const
{
    std::vector<TProcedurePath> paths;
    std::vector<TProcedureFix> fixes;
    for (const TProcedureKind kind : ProcedureKinds)
        if (!AviationLayer(ProcedureLayerName(kind)))
            ChosenProcedurePaths(kind, paths, fixes);
    return paths;
}

void TMainProcedures::DrawProcedurePaths()
{
    const std::vector<TProcedurePath> paths = FallbackProcedurePaths();
    if (paths.empty())
        return;
    // Over everything the globe drew, also where the path dips behind terrain.
    glDepthFunc(GL_ALWAYS);
    for (const TProcedurePath& path : paths) {
        const TColor color = path.Segment == psMissed ? MissedApproachColor : ProcedureKindColor(path.Kind);
        glColor3ub(GLubyte(color & 0xFF), GLubyte((color >> 8) & 0xFF), GLubyte((color >> 16) & 0xFF));
        glLineWidth(path.Segment == psTransition ? 1.0f : 2.0f);
        glBegin(GL_LINE_STRIP);
        for (const TProcedurePoint& p : path.Points)
            glVertex3d(SphereX(p.Lat, p.Lon, ProcedurePathRadius), SphereY(p.Lat, p.Lon, ProcedurePathRadius),
                       SphereZ(p.Lat, p.Lon, ProcedurePathRadius));
        glEnd();
    }
    glLineWidth(1.0f);
    glDepthFunc(GL_LESS);
}

QString TMainProcedures::ChosenSignatureText(const std::array<INodePtr, 4>& ALists, const QString& AVisibility,
                                       const TMapDataLayerSet* ASet)
{
    QString text;
    for (const INodePtr& list : ALists) {
        if (list) {
            const INodeCollectionPtr children = list->GetNodeList();
            text.reserve(text.size() + 17 * children->GetCount() + 1);
            for (int i = 0; i < children->GetCount(); ++i)
                AppendIdentity(text, children->GetItem(i).get());
        }
        text += u';';
    }
    text += AVisibility;
    text += u';';
    AppendHex16(text, ASet ? ASet->Generation() : 0);
    return text;
}

QString TMainProcedures::ChosenSignature() const
{
    QString visibility;
    for (const TProcedureKind kind : ProcedureKinds) {
        const TLayer* layer = AviationLayer(ProcedureLayerName(kind));
        visibility += layer && layer->Visible() ? u'1' : u'0';
    }
    return ChosenSignatureText(ChosenLists(), visibility, FLayers.MapDataLayers());
}

void TMainProcedures::RefreshChosenFilters()
{
    TMapDataLayerSet* set = FLayers.MapDataLayers();
    if (!set)
        return;
    const QString signature = ChosenSignature();
    if (signature == FChosenSignature)
        return;
    FChosenSignature = signature;
    // Hold the nodes the signature names (see AppendIdentity).
    FChosenHeld.clear();
    for (const INodePtr& list : ChosenLists())
        for (int i = 0; i < ChildCount(list); ++i)
            FChosenHeld.push_back(list->GetNodeList()->GetItem(i));

    // A new set of keys each time: a level of the old set being rebuilt still
    // reads the keys its filter was made with.
    FChosen = std::make_shared<QSet<QString>>();
    QSet<QString>& chosen = *FChosen;
    if (Data)
        for (int i = 0; i < ChildCount(Data->ILSShown); ++i)
            chosen.insert(ConeKey(Data->ILSShown->GetNodeList()->GetItem(i)));
    for (const TProcedureKind kind : ProcedureKinds) {
        std::vector<TProcedurePath> paths;
        std::vector<TProcedureFix> fixes;
        ChosenProcedurePaths(kind, paths, fixes);
        for (const TProcedurePath& path : paths)
            chosen.insert(PathKey(path));
        // The fixes of a switched-off kind stay hidden with its paths.
        const TLayer* layer = AviationLayer(ProcedureLayerName(kind));
        if (!layer || layer->Visible())
            for (const TProcedureFix& fix : fixes)
                chosen.insert(FixKey(fix));
    }

    for (const TChosenLevelFilter& f : ChosenLevelFilters()) {
        const QString key = AviationLevelKey(AviationLayerNames[std::size_t(f.Layer)]);
        if (!key.isEmpty())
            set->SetFeatureFilter(
                key, ChosenRowsFilter(FChosen, QString::fromLatin1(f.Prefix), f.Columns));
    }
}

TMapFeatureFilter TMainProcedures::ChosenRowsFilter(std::shared_ptr<const QSet<QString>> AChosen,
                                              const QString& APrefix, const QStringList& AColumns)
{
    // The column indexes are looked up once per table, not once per row.
    struct TColumnCache
    {
        const TMapTable* Table = nullptr;
        QStringList Headings;
        std::vector<int> Indexes;
    };
    auto cache = std::make_shared<TColumnCache>();
    return [AChosen = std::move(AChosen), APrefix, AColumns, cache](const TMapTable& ATable, int ARow) {
        if (!AChosen || AChosen->isEmpty())
            return false;
        if (cache->Table != &ATable || cache->Headings != ATable.Columns) {
            cache->Table = &ATable;
            cache->Headings = ATable.Columns;
            cache->Indexes.clear();
            for (const QString& column : AColumns)
                cache->Indexes.push_back(ATable.IndexOf(column));
        }
        QString key = APrefix;
        for (const int column : cache->Indexes) {
            key += ATable.Value(ARow, column); // '' for a missing column
            key += u'|';
        }
        return AChosen->contains(key);
    };
}

void TMainProcedures::MapBeforeDrawMap(TBaseWorldMapGL& Sender)
{
    if (!FLayers.MapDataLayers())
        return;
    // The filters first: a level read now is filtered as it is built.
    RefreshChosenFilters();
    FLayers.MapDataLayers()->ReadDrawnLevels(Sender.Zoom());
}

