// The map data archive: finding its layers, reading them whole or as
// outlines, and writing files.
#include "UMapDataFile.h"

#include "UMapDataText.h"
#include "UMapZip.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"
#include "foundation/UParallel.h"
#include "foundation/UStrUtils.h"

#include <QFile>
#include <QFileInfo>


namespace {

// Reads and writes zip archives of map layers, in which each layer is a geometry entry, a table
// entry or both. For reading, a TMapArchive indexes the entry names, Folders settles which layers
// there are and in what order, and then Layer loads one in full or Outline keeps just its kinds,
// totals and table text. The free reader functions chain these steps for a stream or a file name.
// Writing goes the other way: layers are checked, turned into a list of named entries, packed into
// a zip in memory and only then handed to a stream or file. Both directions rest on row r of a
// table belonging to feature r, so differing counts are refused when a layer has both entries.
const QString GeometryEntry = QStringLiteral("geometry.i32");
const QString TableEntry = QStringLiteral("table.tsv");
const QString MetadataEntry = QStringLiteral("metadata.xml");
// The root metadata repeats this setting once per layer folder, and the order of the settings is
// the order of the layers.
const QString LayerSetting = QStringLiteral("layer");

// The text after the last "/", the whole name when there is none.
QStringView BaseName(QStringView AName)
{
    const qsizetype slash = AName.lastIndexOf(u'/');
    return slash < 0 ? AName : AName.mid(slash + 1);
}

// Strips the ends only: "/roads/" gives "roads", "a/b/" keeps its inner slash as "a/b", and a text
// of slashes alone gives an empty string.
QString StripSlashes(QStringView AText)
{
    qsizetype start = 0;
    qsizetype end = AText.size();
    while (start < end && AText[start] == u'/')
        ++start;
    while (end > start && AText[end - 1] == u'/')
        --end;
    return AText.mid(start, end - start).toString();
}

bool ContainsNoCase(const QStringList& AList, QStringView AText)
{
    for (const QString& item : AList)
        if (SameTextAscii(item, AText))
            return true;
    return false;
}

// How messages name a layer: "the layer \"roads\"", or "the layer" for the root.
QString LayerWhere(const QString& AFolder)
{
    return AFolder.isEmpty() ? QStringLiteral("the layer") : QStringLiteral("the layer \"") + AFolder + u'"';
}

// The root layer gets an empty prefix, so the same expression yields "geometry.i32" for it and
// "roads/geometry.i32" for the folder "roads".
QString EntryPrefix(const QString& AFolder)
{
    return AFolder.isEmpty() ? QString() : AFolder + u'/';
}

// Applied when writing only; reading accepts other folder names. As capitals and slashes are
// refused, written folders are one level deep and cannot differ by case alone.
bool IsValidFolderName(QStringView AFolder)
{
    if (AFolder.isEmpty())
        return false;
    for (const QChar ch : AFolder)
    {
        const char16_t c = ch.unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_'))
            return false;
    }
    return true;
}

// Opens a file for reading, raising the platform's file errors.
void OpenForReading(QFile& AFile)
{
    if (AFile.open(QIODevice::ReadOnly))
        return;
    const QString message = QStringLiteral("Cannot open file \"%1\": %2").arg(AFile.fileName(), AFile.errorString());
    // Looked up only after the open has failed, to choose the exception: a missing file is told
    // apart from one that exists but cannot be opened.
    if (!QFileInfo::exists(AFile.fileName()))
        throw EFileNotFoundException(message);
    throw EInOutError(message);
}

// Warnings of a layer that has no geometry and takes its points from its table.
void AddPointWarnings(TMapDataLayer& ALayer, const QString& AWhere, bool AHasColumns, int AUnreadable)
{
    // At most one warning is added. Missing columns outrank unreadable rows, since without the
    // columns no row could have been read.
    if (!AHasColumns)
        ALayer.Warnings.append(AWhere + QStringLiteral(" has no ") + GeometryEntry
                               + QStringLiteral(" and no columns latitude and longitude: its rows have no points"));
    else if (AUnreadable > 0)
        ALayer.Warnings.append(
            Format(u"%s: %d rows have no latitude and longitude that can be read", {AWhere, AUnreadable}));
}

} // namespace

// ---------------------------------------------------------------------------
// Records

QString TMapDataLayer::Title() const
{
    // A title of blanks counts as none, so the folder name stands in for it. For a root layer
    // without a title the result is empty.
    const QString title = TrimmedText(Metadata.First(dcTitle));
    return title.isEmpty() ? Folder : title;
}

void TMapDataLayer::Count(int& APoints, int& ALines, int& ARings, int& ATotalPoints) const
{
    APoints = ALines = ARings = ATotalPoints = 0;
    for (const TMapFeature& feature : Features)
        for (const TMapPath& path : feature.Paths)
        {
            // Closed is tested first, so a closed path is a ring whatever its length. An open path
            // without points falls through to the lines. For example, open paths of 1 and 5 points
            // and a ring of 4 give 1 point, 1 line, 1 ring and 10 points in total.
            if (path.Closed)
                ++ARings;
            else if (path.Points.size() == 1)
                ++APoints;
            else
                ++ALines;
            ATotalPoints += int(path.Points.size());
        }
}

QString TMapDataFile::Title() const
{
    return TrimmedText(Metadata.First(dcTitle));
}

int TMapDataFile::IndexOfLayer(QStringView AFolder) const
{
    for (std::size_t i = 0; i < Layers.size(); ++i)
        if (SameTextAscii(Layers[i].Folder, AFolder))
            return int(i);
    return -1;
}

// ---------------------------------------------------------------------------
// The archive

TMapArchive::TMapArchive(QIODevice& AStream)
{
    // Tested before the zip reader is made, so that data of another kind raises
    // EMapDataOlderFormat while a damaged zip raises plain EMapData. The first derives from the
    // second, so a caller that tells them apart must catch EMapDataOlderFormat first.
    if (!IsZipStream(AStream))
        throw EMapDataOlderFormat(
            QStringLiteral("It is not a map data file (not a zip archive)"));
    try
    {
        FZip = std::make_unique<TMapZipReader>(AStream);
    }
    catch (const EMapZip& e)
    {
        throw EMapData(QStringLiteral("The zip archive cannot be read: ") + e.Message());
    }
    FEntries = FZip->Names();
    // The list keeps the directory's order, which Folders needs when it searches for layers; the
    // set answers Has without walking the list.
    FEntrySet = QSet<QString>(FEntries.begin(), FEntries.end());

    struct TOlderKind
    {
        const char16_t* Entry;
        const char16_t* Kind;
    };
    static const TOlderKind olderKinds[] = {
        {u"points.i32", u"points"}, {u"points.bin", u"points"},   {u"areas.i32", u"areas"},
        {u"areas.bin", u"areas"},   {u"circles.tsv", u"circles"},
    };
    // Only the part after the last slash is compared, so an old entry in a folder, such as
    // "x/points.bin", refuses the whole archive just as one at the root does.
    for (const QString& entry : FEntries)
    {
        const QStringView base = BaseName(entry);
        for (const TOlderKind& older : olderKinds)
            if (base == QStringView(older.Entry))
                throw EMapDataOlderFormat(QStringLiteral("It is an older ") + QString::fromUtf16(older.Kind)
                                          + QStringLiteral(" file, which Halvex no longer reads"));
    }
}

TMapArchive::~TMapArchive() = default;

bool TMapArchive::Has(const QString& AEntry) const
{
    return FEntrySet.contains(AEntry);
}

QByteArray TMapArchive::Read(const QString& AEntry)
{
    // Folders, Layer and Outline ask Has before they read, so the error for an absent entry
    // concerns direct callers.
    const int index = FZip->IndexOfNoCase(AEntry);
    if (index < 0)
        throw EMapData(QStringLiteral("The archive has no ") + AEntry);
    try
    {
        // A table costs far more memory than its bytes: it has a cap of its own.
        const bool table = SameTextAscii(BaseName(AEntry), TableEntry);
        return FZip->Read(index, table ? TableEntrySizeLimit : TMapZipReader::EntrySizeLimit);
    }
    catch (const EMapZip& e)
    {
        // Zip errors are turned into EMapData here, so that callers have one exception type to
        // handle and the message names the entry.
        throw EMapData(AEntry + QStringLiteral(" cannot be read: ") + e.Message());
    }
}

QStringList TMapArchive::Folders(TDataMetadata& ARoot, QStringList& AWarnings)
{
    // Both results are cleared first, so that arguments used before carry nothing over from
    // another archive.
    ARoot = TDataMetadata();
    AWarnings.clear();
    if (Has(MetadataEntry))
        ARoot = ParseMetadataXML(Read(MetadataEntry));
    // The single empty name makes Layer and Outline work with an empty prefix. Folders that also
    // hold layers are not reported in this case.
    if (Has(GeometryEntry) || Has(TableEntry))
        return QStringList{QString()}; // a single root layer; a layer list is not looked at

    QStringList folders;
    bool listed = false;
    for (const TMapSetting& setting : ARoot.Map)
    {
        if (!SameTextAscii(setting.Name, LayerSetting))
            continue;
        // Set even when the named folder turns out to be absent. Once there is a list, it alone
        // decides: folders outside it are not searched for, and a list of nothing but absent
        // folders ends in the error below.
        listed = true;
        const QString folder = StripSlashes(MapTrimView(setting.Value));
        if (!folder.isEmpty() && (Has(folder + u'/' + GeometryEntry) || Has(folder + u'/' + TableEntry)))
        {
            // A folder listed twice is taken once, at its first place, and without a warning.
            if (!ContainsNoCase(folders, folder))
                folders.append(folder);
        }
        else
            AWarnings.append(QStringLiteral("the layer \"") + folder + QStringLiteral("\" of the list is not in the file; it is left out"));
    }
    if (!listed)
        for (const QString& entry : FEntries)
        {
            // Without a slash the result is -1 and the entry lies at the root; 0 means nothing
            // stands before the slash. Neither names a folder.
            const qsizetype slash = entry.lastIndexOf(u'/');
            if (slash <= 0)
                continue;
            const QStringView base = QStringView(entry).mid(slash + 1);
            if (base != GeometryEntry && base != TableEntry)
                continue;
            // Everything before the last slash is the folder, so "a/b/table.tsv" gives "a/b". A
            // folder with both geometry and table comes up twice here, and the check below keeps
            // it once.
            const QString folder = entry.left(slash);
            if (!ContainsNoCase(folders, folder))
                folders.append(folder);
        }
    if (folders.isEmpty())
        throw EMapData(QStringLiteral("It has no layer: no folder with geometry.i32 or table.tsv"));
    return folders;
}

// Builds a layer in full: the entries are decoded first, then rows are matched to features, ids
// are checked, and a layer without geometry gets its points from its table. Outline follows the
// same order of checks, so a change to a rule here belongs there too.
TMapDataLayer TMapArchive::Layer(const QString& AFolder)
{
    const QString prefix = EntryPrefix(AFolder);
    const QString where = LayerWhere(AFolder);
    TMapDataLayer layer;
    layer.Folder = AFolder;
    layer.HasGeometry = Has(prefix + GeometryEntry);
    layer.HasTable = Has(prefix + TableEntry);
    if (!layer.HasGeometry && !layer.HasTable)
        throw EMapData(Format(u"%s has neither %s nor %s", {where, GeometryEntry, TableEntry}));
    // The layer's name is put before errors from its geometry and table, because the decoders are
    // given bytes alone and cannot tell which layer they work on.
    try
    {
        if (layer.HasGeometry)
            layer.Features = ReadGeometry(Read(prefix + GeometryEntry));
        if (layer.HasTable)
            layer.Table = ReadTable(Read(prefix + TableEntry));
    }
    catch (const EMapData& e)
    {
        throw EMapData(where + QStringLiteral(": ") + e.Message());
    }
    if (Has(prefix + MetadataEntry))
        layer.Metadata = ParseMetadataXML(Read(prefix + MetadataEntry));

    const int rows = layer.Table.RowCount();
    // Compared only when both entries exist. A layer with one of them has a count of zero on the
    // other side, which is no mismatch.
    if (layer.HasGeometry && layer.HasTable && rows != layer.FeatureCount())
        throw EMapData(Format(u"%s: %s has %d rows for %d features", {where, TableEntry, rows, layer.FeatureCount()}));

    // The id column is optional, but where it exists every row must pass, so an empty or repeated
    // id stops the reading instead of adding a warning.
    const int idColumn = layer.Table.IndexOf(u"id");
    if (idColumn >= 0)
    {
        TIdCheck ids;
        ids.Start(where);
        for (int r = 0; r < rows; ++r)
            ids.Add(r, layer.Table.Value(r, idColumn));
        ids.Finish();
    }

    if (!layer.HasGeometry)
    {
        // A table-only layer: each row is a point from its coordinate cells.
        const int latColumn = layer.Table.IndexOf(u"latitude");
        const int lonColumn = layer.Table.IndexOf(u"longitude");
        const bool hasColumns = latColumn >= 0 && lonColumn >= 0;
        int unreadable = 0;
        // One feature per row is made up front. A row whose coordinates cannot be read keeps a
        // feature without paths, so that feature r still belongs to row r.
        layer.Features.resize(std::size_t(rows));
        if (hasColumns)
            for (int r = 0; r < rows; ++r)
            {
                qint32 lat = 0, lon = 0;
                // Latitude is limited to 90 degrees and longitude to 180. A latitude cell of
                // "52.5" becomes 525000000. Both cells must parse, or the row gets no point and is
                // counted once.
                if (ParseDegreesE7(layer.Table.Value(r, latColumn), 90, lat) &&
                    ParseDegreesE7(layer.Table.Value(r, lonColumn), 180, lon))
                    layer.Features[std::size_t(r)].Paths.push_back(TMapPath{false, {TMapPoint{lat, lon}}});
                else
                    ++unreadable;
            }
        AddPointWarnings(layer, where, hasColumns, unreadable);
    }
    return layer;
}

// Gives the facts of a layer without building features or rows. The table's text is kept and gone
// through twice with a cursor: once to count the rows, then to check ids and, without geometry, to
// find the points.
TMapDataLayerOutline TMapArchive::Outline(const QString& AFolder)
{
    const QString prefix = EntryPrefix(AFolder);
    const QString where = LayerWhere(AFolder);
    TMapDataLayerOutline outline;
    TMapDataLayer& layer = outline.Layer;
    layer.Folder = AFolder;
    layer.HasGeometry = Has(prefix + GeometryEntry);
    layer.HasTable = Has(prefix + TableEntry);
    if (!layer.HasGeometry && !layer.HasTable)
        throw EMapData(Format(u"%s has neither %s nor %s", {where, GeometryEntry, TableEntry}));
    TMapTableCursor cursor;
    try
    {
        if (layer.HasGeometry)
            ReadGeometryOutline(Read(prefix + GeometryEntry), outline.Kinds, outline.Points, outline.Lines,
                                outline.Rings, outline.TotalPoints);
        if (layer.HasTable)
        {
            outline.TableText = DecodeTableText(Read(prefix + TableEntry));
            // The headings go into the otherwise empty table, so that the column lookups by name
            // below work without any rows.
            layer.Table.Columns = cursor.Start(outline.TableText);
        }
    }
    catch (const EMapData& e)
    {
        throw EMapData(where + QStringLiteral(": ") + e.Message());
    }
    if (Has(prefix + MetadataEntry))
        layer.Metadata = ParseMetadataXML(Read(prefix + MetadataEntry));

    // Rows are counted before anything else is done with them: the count is compared with the
    // features first, and it gives the size of the kind bytes for a layer without geometry.
    int rows = 0;
    if (layer.HasTable)
        while (cursor.Next())
            ++rows;
    if (layer.HasGeometry && layer.HasTable && rows != outline.FeatureCount())
        throw EMapData(
            Format(u"%s: %s has %d rows for %d features", {where, TableEntry, rows, outline.FeatureCount()}));

    const int idColumn = layer.Table.IndexOf(u"id");
    // With geometry and no ids the rows have nothing more to tell. A layer without a table also
    // leaves here, as it has no columns, so the code below can rely on table text being there.
    if (layer.HasGeometry && idColumn < 0)
        return outline;

    const int latColumn = layer.Table.IndexOf(u"latitude");
    const int lonColumn = layer.Table.IndexOf(u"longitude");
    const bool hasColumns = latColumn >= 0 && lonColumn >= 0;
    // One zero byte per row, meaning a feature without paths; rows with usable coordinates get
    // their bit in the loop. This also makes FeatureCount equal the number of rows.
    if (!layer.HasGeometry)
        outline.Kinds = QByteArray(rows, '\0');
    int unreadable = 0;
    TIdCheck ids;
    ids.Start(where);
    // The counting pass left the cursor at the end, so it is started again. Its row index then
    // runs from 0 and serves directly as the index into Kinds.
    cursor.Start(outline.TableText);
    while (cursor.Next())
    {
        const int r = cursor.Row();
        if (idColumn >= 0)
            ids.Add(r, cursor.Field(idColumn));
        // The kinds and totals already came from the geometry entry; adding table points would
        // count features twice. Only the ids matter for such a layer.
        if (layer.HasGeometry)
            continue;
        if (hasColumns && IsNumberWithin(cursor.Field(latColumn), 90) && IsNumberWithin(cursor.Field(lonColumn), 180))
        {
            outline.Kinds[r] = char(MapKindPoint);
            ++outline.Points;
            ++outline.TotalPoints;
        }
        else
            ++unreadable;
    }
    ids.Finish();
    // Without the columns the loop has counted every row as unreadable. Zero is passed instead, as
    // the warning about the missing columns already covers them.
    if (!layer.HasGeometry)
        AddPointWarnings(layer, where, hasColumns, hasColumns ? unreadable : 0);
    return outline;
}

// ---------------------------------------------------------------------------
// Readers

TMapDataFile ReadMapDataFile(QIODevice& AStream)
{
    TMapArchive archive(AStream);
    TMapDataFile file;
    // Must come before the layers are read: it yields their order and fills the file's metadata
    // and warnings. A failure in any layer later on ends the whole reading.
    const QStringList folders = archive.Folders(file.Metadata, file.Warnings);
    file.Layers.reserve(std::size_t(folders.size()));
    for (const QString& folder : folders)
        file.Layers.push_back(archive.Layer(folder));
    return file;
}

TMapDataFile ReadMapDataFile(const QString& AFileName)
{
    // Declared here so that it outlives the archive made from it in the call, and closes on every
    // way out, exceptions included.
    QFile file(AFileName);
    OpenForReading(file);
    return ReadMapDataFile(file);
}

TMapDataLayer ReadMapDataLayer(QIODevice& AStream, const QString& AFolder)
{
    TMapArchive archive(AStream);
    // An empty folder, or one of slashes alone, asks for the root layer. The folder need not be in
    // the file's layer list.
    return archive.Layer(StripSlashes(AFolder));
}

TMapDataLayer ReadMapDataLayer(const QString& AFileName, const QString& AFolder)
{
    QFile file(AFileName);
    OpenForReading(file);
    return ReadMapDataLayer(file, AFolder);
}

TMapDataFileOutline ReadMapDataOutline(QIODevice& AStream)
{
    TMapArchive archive(AStream);
    TMapDataFileOutline file;
    const QStringList folders = archive.Folders(file.Metadata, file.Warnings);
    file.Layers.reserve(std::size_t(folders.size()));
    for (const QString& folder : folders)
        file.Layers.push_back(archive.Outline(folder));
    return file;
}

TMapDataFileOutline ReadMapDataOutline(const QString& AFileName)
{
    TMapDataFileOutline outline;
    QStringList folders;
    {
        // This block ends the first reading, and so closes the file, before the threads open it
        // again.
        QFile file(AFileName);
        OpenForReading(file);
        TMapArchive archive(file);
        folders = archive.Folders(outline.Metadata, outline.Warnings);
    }
    // Inflating and going through a large file's layers takes a while (the
    // aviation layers are read as the main window is made): the layers are
    // read on a few threads, each through a reading of the file of its own.
    // The first failure in the layers' order is the one raised, as when they
    // are read one after the other.
    outline.Layers.resize(std::size_t(folders.size()));
    // Each call writes only to the slot of its own index, and the vector has its full size
    // beforehand, so no slot moves while others are being filled. An open file has one read
    // position, which is why none is shared between calls.
    RunParallel(int(folders.size()), 4, [&](int AIndex) {
        QFile file(AFileName);
        OpenForReading(file);
        TMapArchive archive(file);
        outline.Layers[std::size_t(AIndex)] = archive.Outline(folders[AIndex]);
    });
    return outline;
}

TMapDataLayer ReadFirstLineLayer(QIODevice& AStream)
{
    // All layers are read in full before the search, so an error in a later layer is raised even
    // when the first one has lines.
    TMapDataFile file = ReadMapDataFile(AStream);
    for (TMapDataLayer& layer : file.Layers)
    {
        bool hasLine = false;
        for (const TMapFeature& feature : layer.Features)
        {
            // Closed paths count as well: a layer of rings alone qualifies, while one holding only
            // single points is passed over.
            for (const TMapPath& path : feature.Paths)
                if (path.Points.size() >= 2)
                {
                    hasLine = true;
                    break;
                }
            if (hasLine)
                break;
        }
        if (!hasLine)
            continue;
        // Moves the layer out of the local file object. The root metadata is a separate member and
        // can still be read for the rights below.
        TMapDataLayer result = std::move(layer);
        if (result.Metadata.Values[dcRights].isEmpty())
            result.Metadata.Values[dcRights] = file.Metadata.Values[dcRights];
        return result;
    }
    throw EMapData(QStringLiteral("It has no layer of lines"));
}

// ---------------------------------------------------------------------------
// Writers

namespace {

// The flags decide, not the contents: features present without HasGeometry would not be written,
// so they do not count as geometry here either. These are the conditions Layer sets when reading,
// checked before anything is encoded.
void CheckLayerContent(const TMapDataLayer& ALayer)
{
    if (!ALayer.HasGeometry && !ALayer.HasTable)
        throw EMapData(Format(u"The layer \"%s\" has neither geometry nor a table", {ALayer.Folder}));
    if (ALayer.HasGeometry && ALayer.HasTable && ALayer.Table.RowCount() != ALayer.FeatureCount())
        throw EMapData(Format(u"The layer \"%s\" has %d rows for %d features",
                              {ALayer.Folder, ALayer.Table.RowCount(), ALayer.FeatureCount()}));
}

void CheckFolderName(const QString& AFolder)
{
    if (!IsValidFolderName(AFolder))
        throw EMapData(Format(u"The folder \"%s\" is not lower-case letters, digits, - and _", {AFolder}));
}

// The members of one layer under APrefix ("" for the single root layer).
void AppendLayerEntries(const TMapDataLayer& ALayer, const QString& APrefix, bool AWithMetadata,
                        std::vector<TMapDataEntry>& AEntries)
{
    if (ALayer.HasGeometry)
        AEntries.push_back({APrefix + GeometryEntry, WriteGeometry(ALayer.Features)});
    if (ALayer.HasTable)
        AEntries.push_back({APrefix + TableEntry, WriteTable(ALayer.Table)});
    // Empty metadata gets no entry, which reads back as empty metadata, because Layer looks for
    // the entry before parsing it.
    if (AWithMetadata && !ALayer.Metadata.IsEmpty())
        AEntries.push_back({APrefix + MetadataEntry, MetadataToXML(ALayer.Metadata)});
}

QByteArray EntriesBytes(const std::vector<TMapDataEntry>& AEntries, int ALevel)
{
    TMapZipWriter zip;
    for (const TMapDataEntry& entry : AEntries)
        zip.Add(entry.Name, entry.Bytes, ALevel);
    return zip.Finish();
}

void WriteEntries(QIODevice& AStream, const std::vector<TMapDataEntry>& AEntries, int ALevel)
{
    // The whole archive is packed in memory first, so a failure while packing leaves the stream
    // untouched. A failed write may still leave part of the bytes in it.
    const QByteArray bytes = EntriesBytes(AEntries, ALevel);
    if (AStream.write(bytes) != bytes.size())
        throw EInOutError(QStringLiteral("Cannot write the map data: ") + AStream.errorString());
}

} // namespace

TMapDataEntry MapDataRootEntry(const TDataMetadata& AMetadata, const QStringList& AFolders)
{
    TDataMetadata root = AMetadata;
    // Metadata that came from a file still holds that file's layer list. It is dropped from the
    // copy before the new folders are added; otherwise a list of "roads" and "rivers" written with
    // "roads" alone would still name "rivers". Other settings stay.
    root.Map.removeIf([](const TMapSetting& ASetting) { return SameTextAscii(ASetting.Name, LayerSetting); });
    for (const QString& folder : AFolders)
        root.AddMap(LayerSetting, folder);
    return {MetadataEntry, MetadataToXML(root)};
}

std::vector<TMapDataEntry> MapDataLayerEntries(const TMapDataLayer& ALayer)
{
    // This also refuses the empty folder, so a root layer can be written only as part of a whole
    // file, through MapDataFileEntries.
    CheckFolderName(ALayer.Folder);
    CheckLayerContent(ALayer);
    std::vector<TMapDataEntry> entries;
    AppendLayerEntries(ALayer, ALayer.Folder + u'/', true, entries);
    return entries;
}

std::vector<TMapDataEntry> MapDataFileEntries(const TMapDataFile& AData)
{
    if (AData.Layers.empty())
        throw EMapData(QStringLiteral("A map data file needs a layer"));
    // Only a lone layer may have an empty folder. With two or more layers, an empty folder fails
    // the name check below.
    const bool singleRoot = AData.Layers.size() == 1 && AData.Layers[0].Folder.isEmpty();
    QStringList seen;
    for (const TMapDataLayer& layer : AData.Layers)
    {
        if (!singleRoot)
        {
            CheckFolderName(layer.Folder);
            if (ContainsNoCase(seen, layer.Folder))
                throw EMapData(Format(u"Two layers in the folder \"%s\"", {layer.Folder}));
            seen.append(layer.Folder);
        }
        CheckLayerContent(layer);
    }

    std::vector<TMapDataEntry> entries;
    // Every layer has passed its checks before the first entry is built. For a root layer the
    // folder list is empty, as its entries are found by their names.
    entries.push_back(MapDataRootEntry(AData.Metadata, singleRoot ? QStringList() : seen));
    // A root layer's own metadata is not written: its entry would have the same name as the file's
    // metadata.xml. On reading, Layer takes that root entry as the layer's metadata.
    for (const TMapDataLayer& layer : AData.Layers)
        AppendLayerEntries(layer, singleRoot ? QString() : layer.Folder + u'/', !singleRoot, entries);
    return entries;
}

void WriteMapDataFile(QIODevice& AStream, const TMapDataFile& AData)
{
    WriteEntries(AStream, MapDataFileEntries(AData), TMapZipWriter::DefaultLevel);
}

void WriteMapZipFile(const QString& AFileName, TMapZipWriter& AZip)
{
    // The archive is finished before the saving starts, so an error from Finish does not touch the
    // file.
    SaveFileBytes(AFileName, AZip.Finish());
}

void WriteMapDataEntries(const QString& AFileName, const std::vector<TMapDataEntry>& AEntries, int ALevel)
{
    SaveFileBytes(AFileName, EntriesBytes(AEntries, ALevel));
}

void WriteMapDataFile(const QString& AFileName, const TMapDataFile& AData)
{
    // The entries are built before the call, so data that fails a check raises EMapData and an
    // existing file stays as it is.
    WriteMapDataEntries(AFileName, MapDataFileEntries(AData), TMapZipWriter::DefaultLevel);
}

void WriteMapDataLayerFile(const QString& AFileName, const TMapDataLayer& ALayer)
{
    TMapDataFile file;
    // Title falls back to the folder, so an untitled layer in "roads" makes a file titled "roads".
    // A layer without a folder is written at the root, where this title is all that is kept of its
    // metadata.
    file.Metadata.Put(dcTitle, ALayer.Title());
    file.Layers.push_back(ALayer);
    WriteMapDataFile(AFileName, file);
}
