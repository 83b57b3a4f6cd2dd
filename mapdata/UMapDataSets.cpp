// The coastline data sets: their lines in the configuration, their data
// (files or the built-in resources), the checks of the Map Data window and
// their hand-over to the map control.
#include "UMapDataSets.h"

#include "UMapDataText.h"
#include "foundation/UColor.h"
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/ULogger.h"
#include "foundation/UStrUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

// The built-in coastline files are a resource of their own (resources/coastlines.qrc).
static void InitCoastlineResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function stands outside
    // the unnamed one below.
    Q_INIT_RESOURCE(coastlines);
}

namespace {

const QString MapDataSection = QStringLiteral("MapData");
const QString GlobalSection = QStringLiteral("Global");
// IsBuiltIn compares exactly eight characters, the length of this text; changing the prefix means
// changing that number too.
const QString BuiltInPrefix = QStringLiteral("builtin:");
const QString CrLf = QStringLiteral("\r\n");
constexpr qint64 CopyBlock = 1024 * 1024;

void RegisterResources()
{
    // A local static is initialised once, so repeated calls register the resources a single time;
    // the comma expression only supplies a value to store.
    static const bool registered = (InitCoastlineResources(), true);
    Q_UNUSED(registered);
}

// The name after "builtin:".
QString BuiltInName(const QString& ASource)
{
    return ASource.mid(BuiltInPrefix.size());
}

// The file name of a stored path, whose folders may be separated by "\" or "/".
QString StoredFileName(const QString& APath)
{
    // Without a separator both searches give -1, so the whole text is returned. For
    // "Data\a.mapdata" the cut is 4 and the name starts at 5.
    const qsizetype cut = std::max(APath.lastIndexOf(u'/'), APath.lastIndexOf(u'\\'));
    return APath.mid(cut + 1);
}

// The extension with its dot ("" when none), and the path with another one.
qsizetype ExtensionStart(const QString& APath)
{
    const qsizetype dot = APath.lastIndexOf(u'.');
    const qsizetype cut = std::max(APath.lastIndexOf(u'/'), APath.lastIndexOf(u'\\'));
    // A dot before the last separator belongs to a folder name: in "a.b/file" the dot is at 1 and
    // the cut at 3, so there is no extension.
    return dot > cut ? dot : -1;
}

// AExtension brings its own dot. A path without an extension gets it appended, and the folders and
// their separators stay as they were.
QString ChangeExtension(const QString& APath, const QString& AExtension)
{
    const qsizetype dot = ExtensionStart(APath);
    return (dot < 0 ? APath : APath.left(dot)) + AExtension;
}

// An absolute, normalised path; "\" taken as "/".
QString AbsolutePath(QString APath)
{
    // A relative path is resolved against the working directory here, whereas
    // TMapDataSet::FilePath resolves against the program folder.
    APath.replace(u'\\', u'/');
    return QDir::cleanPath(QFileInfo(APath).absoluteFilePath());
}

QString ProgramFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Keeps zooms read from the configuration within -25..100, the range that UncoveredZooms walks and
// the default sets cover.
int ClampZoom(int AZoom)
{
    return std::clamp(AZoom, -25, 100);
}

QString IndexText(int AIndex)
{
    return QString::number(AIndex);
}

} // namespace

// ---------------------------------------------------------------------------
// Routines

QString ZoomIntText(int AZoom)
{
    // Within the clamped range only -25 becomes "min" and only 100 becomes "max"; -24 to 99 are
    // shown as numbers.
    if (AZoom < -24)
        return QStringLiteral("min");
    if (AZoom >= 100)
        return QStringLiteral("max");
    return QString::number(AZoom);
}

// Reads one layer of an opened data set: the named one, or the reader's first line layer when the
// name is empty. An unknown name raises EMapData, so the caller never gets a substitute layer.
TMapDataLayer ReadDataSetLayer(QIODevice& AStream, const QString& ALayerName)
{
    if (ALayerName.isEmpty())
        return ReadFirstLineLayer(AStream);
    TMapDataFile file = ReadMapDataFile(AStream);
    const int index = file.IndexOfLayer(ALayerName);
    if (index < 0)
        throw EMapData(QStringLiteral("It has no layer \"") + ALayerName + u'"');
    TMapDataLayer layer = std::move(file.Layers[std::size_t(index)]);
    // The layer's own rights text wins; the file's is taken only when the layer has none. It has
    // to be copied here because the file object, and its metadata with it, ends with this
    // function.
    if (layer.Metadata.Values[dcRights].isEmpty())
        layer.Metadata.Values[dcRights] = file.Metadata.Values[dcRights];
    return layer;
}

// Lists the folders of the layers that hold at least one path of two or more points, in file
// order. Layers made up of single points are left out, since they have nothing to draw as a
// coastline.
QStringList MapDataLineLayers(const QString& AFileName)
{
    QStringList result;
    const TMapDataFile file = ReadMapDataFile(AFileName);
    for (const TMapDataLayer& layer : file.Layers)
    {
        bool lines = false;
        for (const TMapFeature& feature : layer.Features)
        {
            for (const TMapPath& path : feature.Paths)
                if (path.Points.size() > 1)
                {
                    lines = true;
                    break;
                }
            // One line is enough to accept the layer, so its other features are not looked at.
            if (lines)
                break;
        }
        if (lines)
            result.append(layer.Folder);
    }
    return result;
}

QString DataSetProgramFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    // The closing slash makes prefix comparisons stop at a whole folder name: "C:/App/" does not
    // match "C:/Apple/x.mapdata".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Shortens a path inside the program folder to the relative form that FilePath expands again: with
// the folder "C:/App/", "C:/App/Data/x.mapdata" becomes "Data/x.mapdata". ASCII case is ignored,
// and other paths come back unchanged.
QString ProgramRelativePath(const QString& ASource)
{
    const QString folder = DataSetProgramFolder();
    if (ASource.size() >= folder.size() && SameTextAscii(QStringView(ASource).left(folder.size()), folder))
        return ASource.mid(folder.size());
    return ASource;
}

// Drops the "Data" page and its tree node from the configuration, but only when the page's
// elements are just the two old coastline file settings. A page without elements goes as well.
void RemoveOldCoastlinePage(const INodePtr& ARoot)
{
    if (!ARoot)
        return;
    const INodePtr pages = ARoot->FindChild(u"Pages");
    if (!pages)
        return;
    const INodePtr page = pages->GetNodeList()->FindByAttr(u"Name", u"Data", false);
    if (!page)
        return;
    const INodeCollectionPtr children = page->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i)
    {
        const INodePtr child = children->GetItem(i);
        if (child->GetNodeType() != ntElement)
            continue;
        const QString name = child->GetAttr(u"Name");
        // One element of another name means the page is still used for something else, so the page
        // and its tree node both stay.
        if (name != u"OverviewCoastlineFile" && name != u"DetailCoastlineFile")
            return;
    }
    pages->GetNodeList()->Remove(page);
    if (const INodePtr tree = ARoot->FindChild(u"Tree"))
        if (const INodePtr node = tree->GetNodeList()->FindByAttr(u"Name", u"Data", false))
            tree->GetNodeList()->Remove(node);
}

// Checks the raw nodes before a layer is handed on. Each node takes 16 bytes, latitude then
// longitude as doubles, and the shortest usable data are two nodes, hence the minimum of 32.
// Raises EMapData at the first breach.
void CheckCoastlineNodes(const QByteArray& ANodes)
{
    if (ANodes.size() < 32 || ANodes.size() % 16 != 0)
        throw EMapData(QStringLiteral("Invalid coastline file size"));
    const qsizetype count = ANodes.size() / 16;
    bool segment = false;
    bool previousNode = false;
    for (qsizetype i = 0; i < count; ++i)
    {
        double lat = 0, lon = 0;
        // Copying the bytes avoids reading doubles through a pointer into a byte array that need
        // not be aligned for them.
        std::memcpy(&lat, ANodes.constData() + i * 16, sizeof lat);
        std::memcpy(&lon, ANodes.constData() + i * 16 + 8, sizeof lon);
        // This has to come before the bounds check: comparisons with NaN are false, so a NaN would
        // pass that one.
        if (!std::isfinite(lat) || !std::isfinite(lon))
            throw EMapData(QStringLiteral("Invalid coastline coordinate"));
        if (std::abs(lat) > 90 || std::abs(lon) > 180)
            throw EMapData(QStringLiteral("Coastline coordinate outside geographic bounds"));
        // A node of exactly (0, 0) separates two lines.
        const bool node = !(lat == 0 && lon == 0);
        // A segment needs two real nodes in a row. The nodes (50, 10), (0, 0), (51, 11) contain
        // none and are refused. The loop goes on after the first segment because the remaining
        // coordinates must be checked too.
        if (node && previousNode)
            segment = true;
        previousNode = node;
    }
    if (!segment)
        throw EMapData(QStringLiteral("Coastline file contains no line segments"));
}

// Takes the number after the first "data." in a layer key, in any letter case: "data.12" gives 12
// and "data.3.x" gives 3. The result is also 0 when there is no usable number, so callers cannot
// tell that from index 0.
int DataSetIndexOfLayerKey(const QString& AKey)
{
    const qsizetype at = AKey.indexOf(QStringLiteral("data."), 0, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    qsizetype end = at + 5;
    // Only the ASCII digits count; the first other character ends the number.
    while (end < AKey.size() && AKey[end].unicode() >= u'0' && AKey[end].unicode() <= u'9')
        ++end;
    int index = 0;
    if (!TryStrToIntInv(QStringView(AKey).mid(at + 5, end - at - 5), index) || index < 0)
        return 0;
    return index;
}

// ---------------------------------------------------------------------------
// TMapDataSet

TMapDataSet::TMapDataSet(const QString& ASource, int AFromZoom, int AToZoom)
    : Source(ASource), FromZoom(AFromZoom), ToZoom(AToZoom)
{
}

// Copies the settings as well as the results of the last load. A field added to the class has to
// be added here, or copies made by TMapDataSets::Assign lose it.
std::unique_ptr<TMapDataSet> TMapDataSet::Clone() const
{
    auto result = std::make_unique<TMapDataSet>(Source, FromZoom, ToZoom);
    result->Enabled = Enabled;
    result->Layer = Layer;
    result->UseColor = UseColor;
    result->Color = Color;
    result->Loaded = Loaded;
    result->Nodes = Nodes;
    result->Problem = Problem;
    result->Metadata = Metadata;
    result->Credit = Credit;
    return result;
}

bool TMapDataSet::IsBuiltIn() const
{
    return Source.size() >= BuiltInPrefix.size() && SameTextAscii(QStringView(Source).left(8), BuiltInPrefix);
}

// The absolute path of a file source. Relative sources start at the program folder, so the result
// does not depend on the working directory. It has no meaning for built-in sources, so callers
// test IsBuiltIn first.
QString TMapDataSet::FilePath() const
{
    if (Source.isEmpty())
        return QString();
    QString path = Source;
    path.replace(u'\\', u'/');
    if (!QFileInfo(path).isAbsolute())
        path = DataSetProgramFolder() + path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString TMapDataSet::Title() const
{
    QString title;
    if (IsBuiltIn())
    {
        const QString name = BuiltInName(Source);
        if (SameTextAscii(name, u"SimpleCoast"))
            title = QStringLiteral("Built-in Overview");
        else if (SameTextAscii(name, u"Coastlines"))
            title = QStringLiteral("Built-in Detail");
        else
            title = QStringLiteral("Built-in ") + name;
    }
    else
        title = StoredFileName(Source);
    if (!Layer.isEmpty())
        title += QStringLiteral(": ") + Layer;
    return title;
}

QString TMapDataSet::Describe() const
{
    QString text = IsBuiltIn() ? QStringLiteral("Built-in, embedded in ") + ProgramFileName() + QStringLiteral(" (") +
                                     DataFileName() + u')'
                               : FilePath();
    if (!Layer.isEmpty())
        text += QStringLiteral(", the layer ") + Layer;
    return text;
}

// The plain file name of the data; a built-in source gets one made from its name, so
// "builtin:SimpleCoast" gives "simplecoast.mapdata".
QString TMapDataSet::DataFileName() const
{
    if (IsBuiltIn())
        return LowerAscii(BuiltInName(Source)) + QStringLiteral(".mapdata");
    return StoredFileName(Source);
}

// Both ends of a range belong to it: -25 to 7 and 8 to 100 do not overlap, while -25 to 8 and 8 to
// 100 share zoom 8. An empty range overlaps nothing.
bool TMapDataSet::Overlaps(const TMapDataSet& AOther) const
{
    return !EmptyRange() && !AOther.EmptyRange() && AOther.ToZoom >= FromZoom && ToZoom >= AOther.FromZoom;
}

// Opens the stored bytes, from the program's resources or from disk. The device is returned open
// for reading and belongs to the caller; every failure is raised as an exception, so the result is
// never null.
std::unique_ptr<QIODevice> TMapDataSet::OpenStored() const
{
    if (IsBuiltIn())
    {
        const QString name = BuiltInName(Source);
        QString resource;
        if (SameTextAscii(name, u"SimpleCoast"))
            resource = QStringLiteral(":/res/SIMPLECOAST");
        else if (SameTextAscii(name, u"Coastlines"))
            resource = QStringLiteral(":/res/COASTLINES");
        else
            throw EMapData(QStringLiteral("Unknown built-in data \"") + name + u'"');
        // The resources have to be registered before a ":/res/" path is opened.
        RegisterResources();
        auto file = std::make_unique<QFile>(resource);
        if (!file->open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("The built-in data \"%1\" is missing from the program.").arg(name));
        return file;
    }
    const QString path = FilePath();
    auto file = std::make_unique<QFile>(path);
    if (!file->exists())
        throw EFileNotFoundException(QStringLiteral("Cannot open file \"%1\". The file does not exist.").arg(path));
    if (!file->open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file->errorString()));
    return file;
}

// Reads the layer and keeps its metadata in the set as a side effect. When reading raises, the
// assignment is not reached and the earlier metadata stay.
TMapDataLayer TMapDataSet::OpenLayer()
{
    const std::unique_ptr<QIODevice> stream = OpenStored();
    TMapDataLayer layer = ReadDataSetLayer(*stream, Layer);
    Metadata = layer.Metadata;
    return layer;
}

// Gives the layer converted to vector nodes, in a memory buffer that stands at its start; the
// stored file itself is already closed by then.
std::unique_ptr<QIODevice> TMapDataSet::OpenData()
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(LayerToVector(OpenLayer()));
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// Fills a new vector layer with the converted nodes and checks them. If the check raises, the
// unfinished layer is freed and the caller receives nothing.
std::unique_ptr<TMapLayer> TMapDataSet::LoadLayer()
{
    const std::unique_ptr<QIODevice> data = OpenData();
    auto layer = std::make_unique<TMapFeatureVector>(nullptr, QString());
    QBuffer* stream = layer->GetDataStream();
    while (!data->atEnd())
    {
        const QByteArray block = data->read(CopyBlock);
        if (block.isEmpty())
            break;
        stream->write(block);
    }
    // Writing left the position at the end; later reads have to begin at the first node.
    stream->seek(0);
    CheckCoastlineNodes(stream->buffer());
    return layer;
}

// Copies the stored bytes unconverted, so the saved file holds everything in the source, whatever
// Layer names.
void TMapDataSet::SaveToFile(const QString& AFileName) const
{
    const std::unique_ptr<QIODevice> source = OpenStored();
    TFileSave file(AFileName);
    while (!source->atEnd())
    {
        const QByteArray block = source->read(CopyBlock);
        if (block.isEmpty())
        {
            // An empty block is a normal end only when the source agrees; otherwise reading
            // failed, and a cut-off copy must not be committed.
            if (source->atEnd())
                break;
            throw EInOutError(QStringLiteral("Cannot read the data of \"%1\". %2").arg(Source, source->errorString()));
        }
        file.Write(block);
    }
    // Reached only after the last block was written, because any exception above skips it.
    file.Commit();
}

// Counts by reading the data again, without keeping the metadata as OpenLayer would. Any failure
// counts as 0 nodes and is not reported.
int TMapDataSet::CountNodes() const
{
    try
    {
        const std::unique_ptr<QIODevice> stream = OpenStored();
        // The vertex count may be wider than int, so it is limited to INT_MAX before the
        // conversion.
        return int(std::min<qsizetype>(VectorVertexCount(ReadDataSetLayer(*stream, Layer)), INT_MAX));
    }
    catch (...)
    {
        return 0;
    }
}

// Switches a ".dat" or ".points" source to the ".mapdata" file of the same name if that file
// exists. Returns true only when Source changed, which tells the caller that the configuration
// needs saving.
bool TMapDataSet::TakeRenamedFile()
{
    if (IsBuiltIn())
        return false;
    const qsizetype dot = ExtensionStart(Source);
    const QString extension = dot < 0 ? QString() : Source.mid(dot);
    if (!SameTextAscii(extension, u".dat") && !SameTextAscii(extension, u".points"))
        return false;
    const QString renamed = ChangeExtension(FilePath(), QStringLiteral(".mapdata"));
    if (QFileInfo::exists(renamed))
    {
        // Logged before the assignment, so that the message still quotes the old source.
        Log(QStringLiteral("Map data set \"") + Source + QStringLiteral("\": the file is now ") +
            QFileInfo(renamed).fileName() + u'.');
        // The stored text is changed, not replaced by the full path, so a relative source stays
        // relative: "Data\a.dat" becomes "Data\a.mapdata".
        Source = ChangeExtension(Source, QStringLiteral(".mapdata"));
        return true;
    }
    Log(QStringLiteral("WARNING: Map data set \"") + Source +
        QStringLiteral("\" is a points file, which is not read."));
    return false;
}

// Writes enabled, from zoom, to zoom, colour and source, separated by "|". Layer is not part of
// the line; SaveToConfig keeps it under its own key and SameAs compares it separately.
QString TMapDataSet::Encode() const
{
    // Color has red in its lowest byte, while the text starts with red: 0x563412 is written as
    // "123456". A set without a colour of its own gets "-".
    const QString colour = UseColor ? FormatInv(u"%.2x%.2x%.2x", {unsigned(Color & 0xFF), unsigned((Color >> 8) & 0xFF),
                                                                   unsigned((Color >> 16) & 0xFF)})
                                    : QStringLiteral("-");
    return FormatInv(u"%d|%d|%d|%s|%s", {Enabled ? 1 : 0, FromZoom, ToZoom, colour, Source});
}

// Reads a line made by Encode: "1|-25|7|-|Data\a.mapdata" gives an enabled set for zooms -25 to 7.
// Null means that a piece is missing, the source is blank or a zoom is not a number.
std::unique_ptr<TMapDataSet> TMapDataSet::Decode(const QString& ALine)
{
    // At most five pieces: the source may hold "|" itself.
    QStringList pieces;
    qsizetype start = 0;
    while (pieces.size() < 4)
    {
        const qsizetype bar = ALine.indexOf(u'|', start);
        if (bar < 0)
            break;
        pieces.append(ALine.mid(start, bar - start));
        start = bar + 1;
    }
    if (pieces.size() < 4)
        return nullptr;
    // The rest of the line is the source, including any further bars.
    pieces.append(ALine.mid(start));
    const QString source = TrimmedText(pieces[4]);
    int from = 0, to = 0;
    if (source.isEmpty() || !TryStrToIntInv(pieces[1], from) || !TryStrToIntInv(pieces[2], to))
        return nullptr;
    auto set = std::make_unique<TMapDataSet>(source, ClampZoom(from), ClampZoom(to));
    // Any text other than exactly "0" means enabled.
    set->Enabled = pieces[0] != u"0";
    const QString& colour = pieces[3];
    TColor color;
    // Text that is not a colour does not make the line invalid; the set then keeps the colour
    // fields it was constructed with.
    if (TryParseHexRGB(colour, color))
    {
        set->UseColor = true;
        set->Color = color;
    }
    return set;
}

// ---------------------------------------------------------------------------
// TMapDataSets

TMapDataSet* TMapDataSets::Items(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EArgumentOutOfRangeException(QStringLiteral("There is no map data set %1.").arg(AIndex));
    // The list keeps ownership. The pointer stays good when the vector grows or is reordered, but
    // not after the set is deleted or the list is cleared or assigned.
    return FItems[std::size_t(AIndex)].get();
}

TMapDataSet* TMapDataSets::Add(std::unique_ptr<TMapDataSet> ASet)
{
    if (!ASet)
        throw EArgumentException(QStringLiteral("A map data set is needed."));
    FItems.push_back(std::move(ASet));
    return FItems.back().get();
}

TMapDataSet* TMapDataSets::Insert(int AIndex, std::unique_ptr<TMapDataSet> ASet)
{
    if (!ASet)
        throw EArgumentException(QStringLiteral("A map data set is needed."));
    // An index equal to Count() is allowed and appends.
    if (AIndex < 0 || AIndex > Count())
        throw EArgumentOutOfRangeException(QStringLiteral("A map data set cannot be inserted at %1.").arg(AIndex));
    return FItems.insert(FItems.begin() + AIndex, std::move(ASet))->get();
}

void TMapDataSets::Delete(int AIndex)
{
    // Called only for its range check, which raises before anything is erased.
    Items(AIndex);
    FItems.erase(FItems.begin() + AIndex);
}

// ANewIndex is the position the set has afterwards: with A, B, C, moving 0 to 2 first leaves B, C
// and then inserts at 2, giving B, C, A.
void TMapDataSets::Move(int ACurIndex, int ANewIndex)
{
    Items(ACurIndex);
    Items(ANewIndex);
    if (ACurIndex == ANewIndex)
        return;
    std::unique_ptr<TMapDataSet> set = std::move(FItems[std::size_t(ACurIndex)]);
    FItems.erase(FItems.begin() + ACurIndex);
    FItems.insert(FItems.begin() + ANewIndex, std::move(set));
}

// Replaces the list by deep copies. They are completed before the old list is given up, so an
// exception while copying leaves this list unchanged.
void TMapDataSets::Assign(const TMapDataSets& ASource)
{
    if (&ASource == this)
        return;
    std::vector<std::unique_ptr<TMapDataSet>> items;
    for (const auto& set : ASource.FItems)
        items.push_back(set->Clone());
    FItems = std::move(items);
}

// Compares what the configuration stores, in order; the same sets in another order differ, while
// load results such as node counts do not matter.
bool TMapDataSets::SameAs(const TMapDataSets& AOther) const
{
    if (Count() != AOther.Count())
        return false;
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Encode() != AOther.FItems[i]->Encode() || FItems[i]->Layer != AOther.FItems[i]->Layer)
            return false;
    return true;
}

// The two ranges meet at 7 and 8 and so cover -25 to 100 without a gap or an overlap.
// LoadFromConfig relies on the order: overview first, detail second.
void TMapDataSets::SetDefaults()
{
    Clear();
    Add(std::make_unique<TMapDataSet>(QStringLiteral("Data\\natural-earth-overview.mapdata"), -25, 7));
    Add(std::make_unique<TMapDataSet>(QStringLiteral("Data\\natural-earth-detail.mapdata"), 8, 100));
}

void TMapDataSets::SetBuiltInDefaults()
{
    Clear();
    Add(std::make_unique<TMapDataSet>(QStringLiteral("builtin:SimpleCoast"), -25, 7));
    Add(std::make_unique<TMapDataSet>(QStringLiteral("builtin:Coastlines"), 8, 100));
}

void TMapDataSets::SortByZoom()
{
    // The stable sort keeps sets with the same range in their present order.
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& A, const auto& B) {
        if (A->FromZoom != B->FromZoom)
            return A->FromZoom < B->FromZoom;
        return A->ToZoom < B->ToZoom;
    });
}

// Names the other shown sets that share a zoom with this one. The text is empty when there are
// none or when the set itself is not shown.
QString TMapDataSets::OverlapText(int AIndex) const
{
    const TMapDataSet* set = Items(AIndex);
    if (!set->Shown())
        return QString();
    QStringList titles;
    for (std::size_t i = 0; i < FItems.size(); ++i)
    {
        const TMapDataSet* other = FItems[i].get();
        if (int(i) != AIndex && other->Shown() && set->Overlaps(*other))
            titles.append(other->Title());
    }
    return titles.isEmpty() ? QString() : QStringLiteral("Overlaps ") + titles.join(QStringLiteral(", "));
}

bool TMapDataSets::HasOverlaps() const
{
    for (int i = 0; i < Count(); ++i)
        if (!OverlapText(i).isEmpty())
            return true;
    return false;
}

// Lists the zooms that no shown set covers, as runs. With sets for -25 to 5 and 8 to 100, a run
// opens at 6 and closes when 8 is covered, giving "6 to 7". Without shown sets the result is "-25
// to 100".
QString TMapDataSets::UncoveredZooms() const
{
    QStringList runs;
    int runStart = 0;
    bool inRun = false;
    auto closeRun = [&](int ALast) {
        runs.append(runStart == ALast ? QString::number(runStart)
                                      : QString::number(runStart) + QStringLiteral(" to ") + QString::number(ALast));
        inRun = false;
    };
    for (int level = -25; level <= 100; ++level)
    {
        bool covered = false;
        for (const auto& set : FItems)
            if (set->Shown() && set->FromZoom <= level && level <= set->ToZoom)
            {
                covered = true;
                break;
            }
        if (!covered && !inRun)
        {
            runStart = level;
            inRun = true;
        }
        else if (covered && inRun)
            closeRun(level - 1);
    }
    // A gap that reaches the top zoom has no covered level after it to close it.
    if (inRun)
        closeRun(100);
    return runs.join(QStringLiteral(", "));
}

// Compares absolute paths without regard to ASCII case. Disabled sets count as well, as they still
// refer to the file.
bool TMapDataSets::UsesFile(const QString& AFileName) const
{
    const QString path = AbsolutePath(AFileName);
    for (const auto& set : FItems)
        if (!set->IsBuiltIn() && !set->Source.isEmpty() && SameTextAscii(set->FilePath(), path))
            return true;
    return false;
}

void TMapDataSets::LoadFromConfig()
{
    Clear();
    if (Config)
        RemoveOldCoastlinePage(Config->Root());
    // The default of -1 tells a missing count from a stored 0: a list the user emptied stays
    // empty, and only a missing count leads to the defaults and the older settings.
    const int count = Config ? Config->ReadInt(MapDataSection, QStringLiteral("DataSetCount"), -1) : -1;
    if (count < 0)
    {
        const bool builtIn = Config && Config->ReadBool(GlobalSection, QStringLiteral("UseBuiltInData"), false);
        if (builtIn)
            SetBuiltInDefaults();
        else
        {
            SetDefaults();
            if (Config)
            {
                const QString overview =
                    Config->ReadString(GlobalSection, QStringLiteral("OverviewCoastlineFile"), QString());
                const QString detail = Config->ReadString(GlobalSection, QStringLiteral("DetailCoastlineFile"), QString());
                // An older setting replaces only the source; the zoom range of the default set
                // stays.
                if (!overview.isEmpty())
                    FItems[0]->Source = overview;
                if (!detail.isEmpty())
                    FItems[1]->Source = detail;
            }
            // The results can be ignored here, because the list is saved below in any case.
            for (const auto& set : FItems)
                set->TakeRenamedFile();
        }
        // This stores the count, so the next start reads the sets themselves. Without a
        // configuration it does nothing, and the return below keeps the rest of the method from
        // using a null Config.
        SaveToConfig();
        return;
    }
    bool renamed = false;
    for (int i = 1; i <= std::min(count, MaxMapDataSets); ++i)
    {
        const QString name = QStringLiteral("DataSet") + IndexText(i);
        std::unique_ptr<TMapDataSet> set = TMapDataSet::Decode(Config->ReadString(MapDataSection, name, QString()));
        if (!set)
        {
            Log(QStringLiteral("WARNING: The map data set ") + IndexText(i) +
                QStringLiteral(" in the configuration is not valid; ignored."));
            // A bad entry is skipped and the later sets move up, so an index in the list may
            // differ from the number of its key.
            continue;
        }
        set->Layer = TrimmedText(Config->ReadString(MapDataSection, name + QStringLiteral("Layer"), QString()));
        if (set->TakeRenamedFile())
            renamed = true;
        Add(std::move(set));
    }
    // Saving also renumbers the entries and drops the invalid ones. It comes before the sorting,
    // so the stored order is the one that was read.
    if (renamed)
        SaveToConfig();
    SortByZoom();
}

void TMapDataSets::SaveToConfig() const
{
    if (!Config)
        return;
    // Has to be read before the new count overwrites it, as the last loop needs it to find
    // leftover entries.
    const int oldCount = Config->ReadInt(MapDataSection, QStringLiteral("DataSetCount"), 0);
    Config->WriteInt(MapDataSection, QStringLiteral("DataSetCount"), Count());
    auto holdsValue = [](const QString& AName) {
        return !Config->ReadString(MapDataSection, AName, QString()).isEmpty();
    };
    for (int i = 1; i <= Count(); ++i)
    {
        const TMapDataSet* set = FItems[std::size_t(i - 1)].get();
        const QString name = QStringLiteral("DataSet") + IndexText(i);
        Config->WriteString(MapDataSection, name, set->Encode());
        const QString layerName = name + QStringLiteral("Layer");
        // An empty layer is written only over an earlier value, so sets that never had a layer get
        // no extra key.
        if (!set->Layer.isEmpty())
            Config->WriteString(MapDataSection, layerName, set->Layer);
        else if (holdsValue(layerName))
            Config->WriteString(MapDataSection, layerName, QString());
    }
    // Blanks the entries beyond the new count: after going from 5 sets to 3, numbers 4 and 5 are
    // emptied, together with their layer names if they have any.
    for (int i = Count() + 1; i <= oldCount; ++i)
    {
        const QString name = QStringLiteral("DataSet") + IndexText(i);
        Config->WriteString(MapDataSection, name, QString());
        if (holdsValue(name + QStringLiteral("Layer")))
            Config->WriteString(MapDataSection, name + QStringLiteral("Layer"), QString());
    }
}

// Replaces the control's coastlines by the enabled sets and records the outcome in each set.
// Returns an empty text when nothing failed, else a message for the user. One failing set does not
// stop the others.
QString TMapDataSets::LoadInto(ICoastSetTarget& AMapCtrl, int ALineWidth, TColor AColorEqu, TColor AColorPol)
{
    AMapCtrl.ClearCoastSets();
    int loaded = 0;
    QString failures;
    auto tooMany = [] {
        return EMapData(QStringLiteral("At most ") + QString::number(MaxMapDataSets) +
                        QStringLiteral(" data sets can be shown"));
    };
    for (const auto& set : FItems)
    {
        // Clears the results of an earlier load, so a set that fails now does not keep its old
        // node count or credit.
        set->Loaded = false;
        set->Nodes = 0;
        set->Problem.clear();
        set->Credit.clear();
        if (!set->Enabled)
        {
            // A disabled set is not handed to the control, but its data are still read to get the
            // node count.
            set->Nodes = set->CountNodes();
            continue;
        }
        try
        {
            const std::unique_ptr<TMapLayer> layer = set->LoadLayer();
            const TColor equ = set->UseColor ? set->Color : AColorEqu;
            const TColor pol = set->UseColor ? set->Color : AColorPol;
            // Asked for after LoadLayer, which has refreshed the set's metadata.
            set->Credit = set->ReadCredit();
            // A false result is treated as the limit on the number of sets and handled like any
            // other failure of this set.
            if (!AMapCtrl.AddCoastSet(*layer, ALineWidth, set->FromZoom, set->ToZoom, equ, pol, set->Credit))
                throw tooMany();
            set->Nodes = layer->GetNodeCount();
            set->Loaded = true;
            ++loaded;
            Log(QStringLiteral("Map data set \"") + set->Describe() + QStringLiteral("\" loaded: ") +
                QString::number(set->Nodes) + QStringLiteral(" nodes, zoom ") + ZoomIntText(set->FromZoom) +
                QStringLiteral(" to ") + ZoomIntText(set->ToZoom) + u'.');
            if (!set->Credit.isEmpty())
                Log(QStringLiteral("  Its credit, shown on the map: \"") + set->Credit + u'"');
        }
        catch (const std::exception& e)
        {
            // A missing file gets a short reason of its own, since the messages here already give
            // the path through Describe.
            set->Problem = !set->IsBuiltIn() && !QFileInfo::exists(set->FilePath())
                               ? QStringLiteral("The file was not found")
                               : ExceptionMessage(e);
            Log(QStringLiteral("WARNING: Could not load the map data set \"") + set->Describe() +
                QStringLiteral("\": ") + set->Problem + u'.');
            failures += set->Title() + QStringLiteral(" (") + set->Describe() + u')' + CrLf + set->Problem + u'.' +
                        CrLf + CrLf;
        }
    }
    if (failures.isEmpty())
        return QString();
    QString result = QStringLiteral("These map data sets could not be loaded:") + CrLf + CrLf + failures;
    // Reached only after a failure, so the built-in lines stand in when every enabled set failed,
    // not when the user disabled them all.
    if (loaded == 0)
    {
        try
        {
            // These two sets are local: they are neither added to the list nor saved, so the
            // user's choice stays in the configuration.
            TMapDataSet overview(QStringLiteral("builtin:SimpleCoast"), -25, 7);
            TMapDataSet detail(QStringLiteral("builtin:Coastlines"), 8, 100);
            for (TMapDataSet* set : {&overview, &detail})
            {
                const std::unique_ptr<TMapLayer> layer = set->LoadLayer();
                if (!AMapCtrl.AddCoastSet(*layer, ALineWidth, set->FromZoom, set->ToZoom, AColorEqu, AColorPol,
                                          QString()))
                    throw tooMany();
            }
            result += QStringLiteral("The built-in coastlines are shown instead. ");
        }
        catch (const std::exception& e)
        {
            // The message then simply lacks the sentence about the built-in coastlines; the
            // failure itself goes only to the log.
            Log(QStringLiteral("WARNING: Could not load the built-in coastlines: ") + ExceptionMessage(e));
        }
    }
    else
        result += QStringLiteral("The other data sets are shown. ");
    return result + QStringLiteral("Choose existing files, or remove the data sets, in Map > Map Data.");
}
