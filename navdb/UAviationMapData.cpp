/*
 * Turns the navigation database into the layers of an aviation map-data file and holds the helpers
 * the layer builders share. ForEachAviationLayer is the core: it gives each group of layers its
 * frame (folder, columns, metadata), lets a builder fill in the rows, and hands the wanted layers
 * to a sink. BuildAviationMapData collects them into an object in memory, while
 * WriteAviationMapData packs them one at a time into a writer that makes the file at the end.
 * Layer numbers index the name and frame tables as well as the bits of the mask, so these must
 * stay in the same order. ACounts is reset at the start of a pass and complete only when the pass
 * has returned.
 */
#include "navdb/UAviationMapData.h"

#include <QDate>
#include <QFile>
#include <cmath>
#include <functional>

#include "foundation/UFormat.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapDataFile.h"
#include "navdb/UNavData.h"

// The position of a name is its layer number in TAviationLayer, so a new name must go in at the
// place of its enum value. The array's size is fixed: a name left out would compile and leave an
// empty folder name at the end.
const std::array<QString, AviationLayerCount> AviationLayerNames = {
    QStringLiteral("airways"),
    QStringLiteral("approaches"),
    QStringLiteral("approach-procedures"),
    QStringLiteral("departure-procedures"),
    QStringLiteral("arrival-procedures"),
    QStringLiteral("procedure-fixes"),
    QStringLiteral("markers"),
    QStringLiteral("vors"),
    QStringLiteral("dmes"),
    QStringLiteral("ndbs"),
    QStringLiteral("fixes"),
    QStringLiteral("airports"),
    QStringLiteral("runways"),
};

// Reads the first six characters after an optional "#" as hexadecimal red, green and blue.
// "#b0309c" parses to 0xb0309c, and RGBToColor swaps the ends to give 0x9c30b0, with red (b0) in
// the low byte. Text that is not hexadecimal gives 0, which is black and cannot be told from a
// real "#000000".
TColor HtmlColorToColor(const QString& AText)
{
    QString t = AText.trimmed();
    if (t.startsWith(u'#'))
        t.remove(0, 1);
    bool ok = false;
    const uint rgb = t.left(6).toUInt(&ok, 16);
    if (!ok)
        return 0;
    return RGBToColor(rgb);
}

// These four colours are computed by a call at program start, so static objects of other source
// files must not read them while they are being set up themselves.
const TColor ApproachColor = HtmlColorToColor(QStringLiteral("#b0309c"));
const TColor DepartureColor = HtmlColorToColor(QStringLiteral("#2e8b57"));
const TColor ArrivalColor = HtmlColorToColor(QStringLiteral("#3366cc"));
const TColor MissedApproachColor = HtmlColorToColor(QStringLiteral("#cc3333"));

namespace {

const QString RunwayNodeName = QStringLiteral("Runway");

// What a layer needs besides its folder name and columns. LayerFrames is indexed directly by layer
// number, so its rows must follow TAviationLayer.
struct TLayerFrame
{
    const char16_t* Title;
    // False for the airports, which are a table without shapes of their own.
    bool HasGeometry;
    // A function and not a ready list: the settings are made when asked for, so they do not depend
    // on the order in which static objects of different source files are set up.
    std::vector<TAviationSetting> (*Settings)();
};

// Titles, geometry flags and map settings in bit order.
const TLayerFrame LayerFrames[AviationLayerCount] = {
    {u"Airways", true, &AirwayLayerSettings},
    {u"Approaches", true, &ApproachLayerSettings},
    {u"Approach Procedures", true, &ApproachProcedureLayerSettings},
    {u"Departure Procedures", true, &DepartureProcedureLayerSettings},
    {u"Arrival Procedures", true, &ArrivalProcedureLayerSettings},
    {u"Procedure Fixes", true, &ProcedureFixLayerSettings},
    {u"Marker Beacons", true, &MarkerLayerSettings},
    {u"VORs", true, &VorLayerSettings},
    {u"DMEs and TACANs", true, &DmeLayerSettings},
    {u"NDBs", true, &NdbLayerSettings},
    {u"Fixes", true, &FixLayerSettings},
    {u"Airports", false, &AirportLayerSettings},
    {u"Runways", true, &RunwayLayerSettings},
};

// The fixed columns of the navaid, fix, airway and procedure layers.
QStringList OtherLayerColumns(int ALayer)
{
    // The order of the names is the order in which a builder has to give the cells of a row. A
    // column added or moved here needs the same change in the builder of that layer.
    switch (ALayer) {
    case alAirways:
        return {QStringLiteral("name"), QStringLiteral("label")};
    // The three kinds of procedure share one set of columns; the layer itself tells which kind a
    // row is.
    case alApproachProcedures:
    case alDepartureProcedures:
    case alArrivalProcedures:
        return {QStringLiteral("name"), QStringLiteral("airport"), QStringLiteral("transition"),
                QStringLiteral("segment")};
    case alProcedureFixes:
        return {QStringLiteral("name"), QStringLiteral("airport"), QStringLiteral("procedures"),
                QStringLiteral("altitudes")};
    case alMarkers:
        return {QStringLiteral("name"), QStringLiteral("parent"), QStringLiteral("runway"),
                QStringLiteral("kind"), QStringLiteral("ident"),  QStringLiteral("angle"),
                QStringLiteral("size"), QStringLiteral("label")};
    case alVORs:
        return {QStringLiteral("name"),   QStringLiteral("ident"), QStringLiteral("freq"),
                QStringLiteral("class"),  QStringLiteral("dme"),   QStringLiteral("label"),
                QStringLiteral("symbol"), QStringLiteral("size"),  QStringLiteral("detail")};
    case alDMEs:
        return {QStringLiteral("name"),    QStringLiteral("ident"),  QStringLiteral("kind"),
                QStringLiteral("channel"), QStringLiteral("freq"),   QStringLiteral("elevation_ft"),
                QStringLiteral("label"),   QStringLiteral("symbol"), QStringLiteral("detail")};
    case alNDBs:
        return {QStringLiteral("name"), QStringLiteral("ident"), QStringLiteral("freq"),
                QStringLiteral("label")};
    case alFixes:
        return {QStringLiteral("name")};
    // Airports, runways and approaches end here with no columns, because PrepareLayer takes theirs
    // from the lists their own builders declare.
    default:
        return {};
    }
}

// The layer with its folder, flags, columns and metadata, and no rows yet.
TMapDataLayer PrepareLayer(int ALayer)
{
    TMapDataLayer layer;
    layer.Folder = AviationLayerNames[ALayer];
    layer.HasTable = true;
    layer.HasGeometry = LayerFrames[ALayer].HasGeometry;
    switch (ALayer) {
    case alAirports:
        layer.Table.Columns = AirportColumns;
        break;
    case alRunways:
        layer.Table.Columns = RunwayColumns;
        break;
    case alApproaches:
        layer.Table.Columns = ApproachColumns;
        break;
    default:
        layer.Table.Columns = OtherLayerColumns(ALayer);
        break;
    }
    layer.Metadata = AviationLayerMetadataOf(ALayer);
    return layer;
}

const QString RootDescription = QStringLiteral(
    "The aviation data of the navigation database of Halvex (airports, runway ends, VORs, DMEs and TACANs, "
    "NDBs, "
    "fixes, airways, ILS approaches and marker beacons, the procedures of the FAA's CIFP and their fixes, "
    "the layers "
    "that it has), made by Halvex (Design\\No-Special-Layers.md, \"Halvex's aviation layers\").");

} // namespace

// Runs the builders in bit order and passes the finished layers to ASink. The sink gets a
// reference it may move from, since the layer is replaced by an empty one right after the call. An
// exception from a builder or the sink ends the pass, with ACounts filled only as far as it got.
void ForEachAviationLayer(TNavData& ADatabase, TAviationLayerMask AMask, TAviationMapDataCounts& ACounts,
                          const std::function<void(int ALayer, TMapDataLayer& AData)>& ASink)
{
    // Bits 13 to 15 stand for no layer. They are cleared first, so that a mask holding nothing
    // else counts as empty and raises, before ACounts is touched.
    AMask &= AviationFullMask;
    if (AMask == 0)
        throw EMapData(QStringLiteral("No layer of aviation.mapdata to write"));
    ACounts = TAviationMapDataCounts();
    ACounts.Layers = AMask;
    auto has = [AMask](int ALayer) { return (AMask & AviationLayerBit(ALayer)) != 0; };

    // Each layer is built, handed on and dropped before the next one is
    // built, except those that one pass over the database fills together.
    // The passes run in bit order, and each pass's layers are consecutive
    // bits: the layers reach ASink, and a streamed file, in bit order, which
    // is the order of the layers in the file.
    std::array<TMapDataLayer, AviationLayerCount> layers;
    // Handles the layers that one pass over the database fills together. AGroup must be in
    // ascending order, because the layers are handed on in that order.
    auto build = [&](std::initializer_list<int> AGroup, const std::function<void(TAviationLayerMask)>& AFill) {
        TAviationLayerMask groupMask = 0;
        for (int i : AGroup)
        {
            // Layers of the group that were not asked for get a frame too: the fill functions take
            // references to all layers of their pass, wanted or not.
            layers[i] = PrepareLayer(i);
            groupMask |= AviationLayerBit(i);
        }
        // No layer of the group is wanted, so the costly walk over the database is skipped.
        if ((AMask & groupMask) == 0)
            return;
        // The builder sees only the wanted bits of its own group. This is what lets
        // FillRouteLayers run twice, once for the airways and once for the procedures, without
        // doing the other's work.
        AFill(AMask & groupMask);
        for (int i : AGroup)
        {
            if (has(i))
                ASink(i, layers[i]);
            // Frees the rows before the next group is built, also those of a layer that was filled
            // along with its group but not wanted.
            layers[i] = TMapDataLayer();
        }
    };
    build({alAirways}, [&](TAviationLayerMask AGroupMask) { FillRouteLayers(ADatabase, AGroupMask, layers, ACounts); });
    build({alApproaches}, [&](TAviationLayerMask) { BuildApproachLayer(ADatabase, layers[alApproaches], ACounts); });
    build({alApproachProcedures, alDepartureProcedures, alArrivalProcedures, alProcedureFixes},
          [&](TAviationLayerMask AGroupMask) { FillRouteLayers(ADatabase, AGroupMask, layers, ACounts); });
    // Every navaid layer is a group of its own, so no two of these tables are held at once.
    for (int navaid : {alMarkers, alVORs, alDMEs, alNDBs, alFixes})
        build({navaid}, [&](TAviationLayerMask AGroupMask) { FillNavaidLayers(ADatabase, AGroupMask, layers, ACounts); });
    // One walk gives both layers, so asking for the runways alone still builds and counts the
    // airports. AviationCountsText goes by ACounts.Layers for this reason, not by counts above 0.
    build({alAirports, alRunways},
          [&](TAviationLayerMask) { BuildAirportAndRunwayLayers(ADatabase, layers[alAirports], layers[alRunways], ACounts); });
}

namespace {

TDataMetadata AviationRootMetadata()
{
    TDataMetadata metadata;
    metadata.Put(dcTitle, QStringLiteral("Aviation"));
    metadata.AddMap(QStringLiteral("group"), QStringLiteral("Aviation"));
    metadata.Put(dcDescription, RootDescription);
    // The day of writing in local time: the same database written on another day gives a different
    // root entry.
    metadata.Put(dcDate, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    return metadata;
}

} // namespace

// Holds all wanted layers in memory at once, unlike WriteAviationMapData.
TMapDataFile BuildAviationMapData(TNavData& ADatabase, TAviationLayerMask AMask,
                                  TAviationMapDataCounts& ACounts)
{
    std::array<TMapDataLayer, AviationLayerCount> layers;
    std::array<bool, AviationLayerCount> built{};
    ForEachAviationLayer(ADatabase, AMask, ACounts, [&](int ALayer, TMapDataLayer& AData) {
        // Moving is allowed here because ForEachAviationLayer puts a fresh layer in place of AData
        // after the call.
        layers[ALayer] = std::move(AData);
        // Marks the layer as delivered even if it has no rows, so an empty layer that was asked
        // for still appears in the file.
        built[ALayer] = true;
    });
    TMapDataFile file;
    file.Metadata = AviationRootMetadata();
    for (int i = 0; i < AviationLayerCount; ++i)
        if (built[i])
            file.Layers.push_back(std::move(layers[i]));
    return file;
}

bool AviationMapDataEmpty(const TNavData& ADatabase)
{
    // A list that is missing counts as empty. The first list with a record settles the answer.
    for (const INodePtr& list : {ADatabase.DB_Airports, ADatabase.DB_VORs, ADatabase.DB_DMEs, ADatabase.DB_NDBs,
                                 ADatabase.DB_FIXes, ADatabase.DB_Airways, ADatabase.DB_Markers})
        if (list && list->GetNodeList()->GetCount() > 0)
            return false;
    return true;
}

void WriteAviationMapData(TNavData& ADatabase, const QString& AFileName, TAviationMapDataCounts& ACounts,
                          TAviationLayerMask AMask, const QString& ADatabaseFileName,
                          const IProgressIndicatorPtr& AProgress)
{
    // The file is written layer by layer: a world database's layers, their
    // tables and their unpacked members do not all stay in memory at once.
    AMask &= AviationFullMask;
    // The root entry names the folders and is added first, so they are worked out from the mask
    // before any layer is built. They match what follows because the pass delivers every layer of
    // the mask, even one without rows.
    QStringList folders;
    int count = 0;
    for (int i = 0; i < AviationLayerCount; ++i)
        if (AMask & AviationLayerBit(i))
        {
            folders.append(AviationLayerNames[i]);
            ++count;
        }
    TAviationMemberWriter writer;
    // The writer keeps the packed members to itself until Finish. With an empty mask the pass
    // below raises before that, so no file is touched.
    writer.Add(MapDataRootEntry(AviationRootMetadata(), folders));
    int step = 0;
    ForEachAviationLayer(ADatabase, AMask, ACounts, [&](int ALayer, TMapDataLayer& AData) {
        // The step is reported before the layer is packed: with 13 layers the values run 0, 7.7,
        // 15.4 and so on up to 92.3. The count cannot be 0 here, since an empty mask has raised
        // before the first call.
        if (AProgress)
            AProgress->UpdateProgress(100.0 * step++ / count, QStringLiteral("Writing the map layer \"") +
                                                                  QString::fromUtf16(LayerFrames[ALayer].Title) + u'"');
        for (TMapDataEntry& entry : MapDataLayerEntries(AData))
            writer.Add(std::move(entry));
        AData = TMapDataLayer();
    });
    // Without a database file name the signature stays empty, and the record then does not say
    // which database the file was made from.
    const QString signature =
        ADatabaseFileName.isEmpty() ? QString() : AviationDatabaseSignature(ADatabaseFileName);
    writer.Finish(AFileName, ACounts.Layers, signature);
}

// The parts come in an order chosen for reading, airports first, and not in bit order. A layer
// that was asked for but came out empty is still named, as "0 NDBs".
QString AviationCountsText(const TAviationMapDataCounts& ACounts)
{
    QStringList parts;
    auto has = [&ACounts](int ALayer) { return (ACounts.Layers & AviationLayerBit(ALayer)) != 0; };
    auto add = [&](int ALayer, const char16_t* AFormat, int ACount) {
        if (has(ALayer))
            parts.append(FormatInv(AFormat, {ACount}));
    };
    add(alAirports, u"%d airports", ACounts.Airports);
    add(alRunways, u"%d runway ends", ACounts.RunwayEnds);
    add(alVORs, u"%d VORs", ACounts.VORs);
    add(alDMEs, u"%d DMEs and TACANs", ACounts.DMEs);
    add(alNDBs, u"%d NDBs", ACounts.NDBs);
    add(alFixes, u"%d fixes", ACounts.Fixes);
    // The airways carry two numbers, which the one-count helper above cannot format.
    if (has(alAirways))
        parts.append(FormatInv(u"%d airways with %d legs", {ACounts.Airways, ACounts.AirwayLegs}));
    add(alApproaches, u"%d approaches", ACounts.Approaches);
    add(alApproachProcedures, u"%d lines of approach procedures", ACounts.ApproachLines);
    add(alDepartureProcedures, u"%d lines of departure procedures", ACounts.DepartureLines);
    add(alArrivalProcedures, u"%d lines of arrival procedures", ACounts.ArrivalLines);
    add(alProcedureFixes, u"%d fixes of procedures", ACounts.ProcedureFixes);
    add(alMarkers, u"%d marker beacons", ACounts.Markers);
    return parts.join(QStringLiteral(", "));
}

// A runway number that is not a whole number, such as a letter or an empty text, is kept as it is
// and still gets RwyOrd appended.
QString RunwayDesignator(const INode& ARunway)
{
    const QString no = ARunway.GetAttr(u"RwyNo").trimmed();
    bool ok = false;
    const int n = no.toInt(&ok);
    // Made anew, not grown from the database's value (see TrimmedAttr).
    QString head = ok ? FormatInv(u"%.2d", {n}) : QString(no.constData(), no.size());
    return head + ARunway.GetAttr(u"RwyOrd").trimmed();
}

QString RunwayDesignator(const INodePtr& ARunway)
{
    return ARunway ? RunwayDesignator(*ARunway) : QString();
}

std::vector<TProcedureLeg> RunwayProcedureLegs(TNavData& ADatabase, const INodePtr& ARunway,
                                               TProcedureKind AKind)
{
    if (!ARunway)
        return {};
    // The procedure store is asked with the ID attribute of the runway end, which gives the legs
    // of the whole airport. They are then narrowed to the kind and to this end's designator.
    const std::vector<TProcedureLeg> legs = ADatabase.Procedures().LegsOf(ARunway->GetAttr(u"ID").trimmed());
    return SelectProcedureLegs(legs, AKind, RunwayDesignator(ARunway));
}

TRunwayEndFunc AviationRunwayEnds(const TNavData& ADatabase)
{
    // The returned function keeps this bare pointer and reads the database anew at each call.
    const TNavData* db = &ADatabase;
    return [db](const QString& AAirport, const QString& ATransition, double& ALat, double& ALon) -> bool {
        const INodePtr airport = db->FindAirport(AAirport);
        if (!airport)
            return false;
        // Skips the two letters "RW". "RW09B" becomes "09B" and then "09", which as a prefix
        // matches 09L as well as 09R; "RW27L" matches 27L but not 27R.
        QString runway = ATransition.mid(2).toUpper();
        if (runway.endsWith(u'B'))
            runway.chop(1);
        const INodeCollectionPtr children = airport->GetNodeList();
        for (int i = 0; i < children->GetCount(); ++i) {
            const INodePtr end = children->GetItem(i);
            // An airport's child list may hold other kinds of records; they are passed over.
            if (!end || end->GetNodeName().compare(RunwayNodeName, Qt::CaseInsensitive) != 0)
                continue;
            if (!RunwayDesignator(end).startsWith(runway, Qt::CaseInsensitive))
                continue;
            double lat = 0, lon = 0;
            // An end without a usable position does not stop the search: if 09L has none, 09R can
            // still answer for "RW09B". ALat and ALon are written only on success.
            if (TryNodeLatLon(end, lat, lon)) {
                ALat = lat;
                ALon = lon;
                return true;
            }
        }
        return false;
    };
}

QString FixedText(double AValue, int ADigits)
{
    // The star takes the number of decimals from the arguments, so ADigits has to come before
    // AValue.
    return FormatInv(u"%.*f", {ADigits, AValue});
}

QString ScaleZoomText(double AFactor)
{
    return ZoomLevelText(ZoomLevelOfFactor(AFactor));
}

bool TryNodeFloat(const INodePtr& ANode, const QString& AAttribute, double& AValue)
{
    if (!ANode)
        return false;
    const QString text = ANode->GetAttr(AAttribute).trimmed();
    // A null record or an empty attribute returns before AValue is written, so the caller's value
    // stays as it was.
    if (text.isEmpty())
        return false;
    return TryParseInvariantFloat(text, AValue);
}

bool TryNodeLatLon(const INodePtr& ANode, double& ALat, double& ALon)
{
    // Parsed into locals, so that the caller's ALat and ALon stay unchanged when any check below
    // fails.
    double lat = 0, lon = 0;
    if (!TryNodeFloat(ANode, QStringLiteral("Lat"), lat) || !TryNodeFloat(ANode, QStringLiteral("Lon"), lon))
        return false;
    // Both zero is taken as a position that was never filled in. A point on the equator or the
    // zero meridian alone, such as 0 / 9.5, passes.
    if (lat == 0 && lon == 0)
        return false;
    // The limits themselves are allowed. They also keep the position within what MakeMapPoint can
    // store.
    if (std::abs(lat) > 90 || std::abs(lon) > 180)
        return false;
    ALat = lat;
    ALon = lon;
    return true;
}

TMapPoint MakeMapPoint(double ALat, double ALon)
{
    TMapPoint p;
    // 47.4502 degrees become 474502000. The largest longitude, 180, becomes 1800000000, which
    // still fits the 32-bit limit of 2147483647; from about 214.7 degrees on it would not, so the
    // caller has to pass positions within range.
    p.Lat = qint32(std::llround(ALat * 10000000.0));
    p.Lon = qint32(std::llround(ALon * 10000000.0));
    return p;
}

TMapFeature PointFeature(double ALat, double ALon)
{
    TMapFeature feature;
    TMapPath path;
    path.Points.push_back(MakeMapPoint(ALat, ALon));
    feature.Paths.push_back(std::move(path));
    return feature;
}

// Stores just the two ends. Legs that should follow the great circle get their points between from
// AddGreatCircleLeg.
TMapFeature LineFeature(const TLatLon& AFrom, const TLatLon& ATo)
{
    TMapFeature feature;
    TMapPath path;
    path.Points.push_back(MakeMapPoint(AFrom.Latitude, AFrom.Longitude));
    path.Points.push_back(MakeMapPoint(ATo.Latitude, ATo.Longitude));
    feature.Paths.push_back(std::move(path));
    return feature;
}

bool IsDisabledAirport(const INodePtr& AAirport)
{
    if (!AAirport)
        return false;
    // A missing or empty attribute, or text such as "yes", does not parse and leaves the airport
    // enabled.
    bool ok = false;
    const int value = AAirport->GetAttr(u"Disabled").trimmed().toInt(&ok);
    return ok && value != 0;
}

// Ids are compared ignoring case but returned as spelled. With "kabc" and "kabc-2" taken, "KABC"
// gives "KABC-3". The number is put on ABase anew each time, so suffixes do not pile up. Use one
// set per table, as the set is what the result is unique in.
QString UniqueFeatureId(QSet<QString>& ATaken, const QString& ABase)
{
    QString result = ABase;
    for (int n = 2; ATaken.contains(result.toLower()); ++n)
        result = ABase + u'-' + QString::number(n);
    ATaken.insert(result.toLower());
    return result;
}

TDataMetadata AviationLayerMetadataOf(int ALayer)
{
    // ALayer is used as an index without a check, so it must be from 0 to 12.
    const TLayerFrame& frame = LayerFrames[ALayer];
    return AviationLayerMetadata(QString::fromUtf16(frame.Title), frame.Settings());
}

TAviationSetting LayerSetting(const char16_t* AName, const QString& AValue)
{
    return {QString::fromUtf16(AName), AValue};
}

TAviationSetting LayerSetting(const char16_t* AName, const char16_t* AValue)
{
    return {QString::fromUtf16(AName), QString::fromUtf16(AValue)};
}

QString TrimmedAttr(const INodePtr& ANode, const char16_t* AAttribute)
{
    // A value read from the database file is a slice of a large shared text
    // block, and Qt gives a string that grows from such a slice a block as
    // large as all that comes before it in the shared one: rows of runway
    // keys cost gigabytes so. The value is copied to a string of its own
    // size first.
    const QString value = ANode->GetAttr(QStringView(AAttribute));
    // A view into value, which must therefore live until the copy below is made. Trimming the
    // QString itself could hand back the same shared block when there is nothing to cut off. ANode
    // must not be null.
    const QStringView trimmed = QStringView(value).trimmed();
    return QString(trimmed.data(), trimmed.size());
}

void AddLayerRow(TMapDataLayer& ALayer, QStringList ARow, TMapFeature AFeature)
{
    // Table and features are matched by position, so the two appends belong together; a row added
    // without its feature would shift all later pairs.
    ALayer.Table.AppendRow(std::move(ARow));
    ALayer.Features.push_back(std::move(AFeature));
}

void AddPointRow(TMapDataLayer& ALayer, QStringList ARow, double ALat, double ALon)
{
    AddLayerRow(ALayer, std::move(ARow), PointFeature(ALat, ALon));
}

TDataMetadata AviationLayerMetadata(const QString& ATitle, const std::vector<TAviationSetting>& ASettings)
{
    TDataMetadata metadata;
    metadata.Put(dcTitle, ATitle);
    metadata.Put(dcSource, QStringLiteral("The navigation database of Halvex"));
    // The settings are added in list order, under names without the "map:" prefix.
    for (const TAviationSetting& setting : ASettings)
        metadata.AddMap(setting.Name, setting.Value);
    return metadata;
}
