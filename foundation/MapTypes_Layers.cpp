// The tree of map elements and the registry of layer classes.
#include "MapTypes.h"

#include "UExceptions.h"
#include "UFileSave.h"

#include <QBuffer>
#include <QFile>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "node streams hold little-endian doubles read in place");

namespace {

// One running number for the captions of all layers made without one.
std::atomic<int> LayerCaptionCounter{0};

// Names that differ only in case are the same key, so lookups ignore case and a second
// registration in another case counts as a duplicate.
struct TCaseInsensitiveLess
{
    bool operator()(const QString& a, const QString& b) const
    {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};

struct TLayerClassRegistry
{
    // Fills the map directly. Going through RegisterLayerClass would call Registry() again while
    // its static object is still being made, which is undefined behaviour.
    TLayerClassRegistry()
    {
        Classes.emplace(TMapLayer::TypeName(), MapLayerClass<TMapLayer>());
        Classes.emplace(TMapFeatureVector::TypeName(), MapLayerClass<TMapFeatureVector>());
        Classes.emplace(TMapFeatureCity::TypeName(), MapLayerClass<TMapFeatureCity>());
    }
    std::mutex Lock;
    std::map<QString, TMapLayerClass, TCaseInsensitiveLess> Classes;
};

// Made on first use, which is before any layer can be created by name; it
// holds the three classes of this unit from the start and is freed at exit.
TLayerClassRegistry& Registry()
{
    // The language makes this initialization thread-safe, so the lock inside the object is needed
    // only for the map.
    static TLayerClassRegistry registry;
    return registry;
}

} // namespace

// ---------------------------------------------------------------------------
// TMapElement

TMapElement::TMapElement(TMapElement* AParent, const QString& ACaption)
    : FParent(AParent), FCaption(ACaption)
{
}

QString TMapElement::GetCaption() const
{
    return FCaption;
}

void TMapElement::SetCaption(const QString& AValue)
{
    FCaption = AValue;
}

// ---------------------------------------------------------------------------
// TMapLayer

TMapLayer::TMapLayer(TMapLayer* AParent, const QString& ACaption)
    : TMapLayer(AParent, ACaption, TypeName())
{
}

TMapLayer::TMapLayer(TMapLayer* AParent, const QString& ACaption, const QString& ATypeName)
    : TMapElement(AParent, ACaption)
{
    // The counter is shared by all types, so the numbers of one type can have gaps: unnamed layers
    // of types A, B and A get A1, B2 and A3 from a fresh counter.
    if (FCaption.isEmpty())
        FCaption = ATypeName + QString::number(++LayerCaptionCounter);
}

TMapLayer::~TMapLayer() = default;

// The pointer is borrowed: this layer keeps ownership, and Clear or dropping the detached child
// ends its life.
TMapLayer* TMapLayer::GetLayer(int Index) const
{
    if (Index < 0 || Index >= int(FLayers.size()))
        throw EArgumentOutOfRangeException(
            QStringLiteral("Layer index %1 is out of range (the layer has %2 children).").arg(Index).arg(FLayers.size()));
    return FLayers[size_t(Index)].get();
}

int TMapLayer::GetLayerCount() const
{
    return int(FLayers.size());
}

// A snapshot of borrowed pointers. Children may be added or detached while a caller walks the
// list, but the list does not follow such changes.
QList<TMapLayer*> TMapLayer::GetLayers() const
{
    QList<TMapLayer*> list;
    list.reserve(qsizetype(FLayers.size()));
    for (const auto& layer : FLayers)
        list.append(layer.get());
    return list;
}

// The base class offers no nodes: null here goes together with the 0 of GetNodeCount, and both
// must change together in a derived class.
PLatLonArr TMapLayer::GetNodes()
{
    return nullptr;
}

int TMapLayer::GetNodeCount() const
{
    return 0;
}

// Made on first request, so a layer without data carries no buffer. StreamNodeCount looks at
// FDataStream directly in order not to create one just by counting.
QBuffer* TMapLayer::GetDataStream()
{
    if (!FDataStream) {
        FDataStream = std::make_unique<QBuffer>();
        FDataStream->open(QIODevice::ReadWrite);
    }
    return FDataStream.get();
}

TMapLayer* TMapLayer::GetParent() const
{
    // A layer's parent is always a layer: the constructor takes only layers.
    return static_cast<TMapLayer*>(FParent);
}

void TMapLayer::Clear()
{
    // Moved out first, so that a child's destructor never sees a half-cleared list.
    auto children = std::move(FLayers);
    // A moved-from container has no guaranteed content, so it is emptied explicitly before the
    // children are destroyed.
    FLayers.clear();
    children.clear();
}

// AType must not be null, as it is used at once; the overload taking a name checks that first. The
// child joins the list only when complete, so an exception from Create leaves the list unchanged.
// The child's constructor runs before FLevel is set and can't rely on it.
TMapLayer* TMapLayer::NewChild(TMapLayerClass AType, const QString& ACaption)
{
    std::unique_ptr<TMapLayer> child = AType->Create(this, ACaption);
    child->FLevel = FLevel + 1;
    FLayers.push_back(std::move(child));
    return FLayers.back().get();
}

TMapLayer* TMapLayer::NewChild(const QString& AType, const QString& ACaption)
{
    if (AType.isEmpty())
        throw Exception(QStringLiteral("Layer \"%1\" (%2) has no type spec").arg(ACaption, AType));
    const TMapLayerClass type = FindLayerClass(AType);
    if (!type)
        throw Exception(QStringLiteral("Unknown feature type: ") + AType);
    return NewChild(type, ACaption);
}

// Takes ownership of AChild, which must not be null. The returned index holds until a sibling in
// front of it is removed.
int TMapLayer::AddChild(std::unique_ptr<TMapLayer> AChild)
{
    AChild->FParent = this;
    FLayers.push_back(std::move(AChild));
    return int(FLayers.size()) - 1;
}

// Hands ownership to the caller: if the result is dropped, this very layer is destroyed. The
// result is null when there is no parent or the parent's list does not hold this layer.
std::unique_ptr<TMapLayer> TMapLayer::DetachFromParent()
{
    std::unique_ptr<TMapLayer> self;
    if (TMapLayer* parent = GetParent()) {
        auto& list = parent->FLayers;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == this) {
                // Ownership must leave the slot before the erase, which would otherwise delete the
                // object whose method is running.
                self = std::move(*it);
                list.erase(it);
                break;
            }
        }
    }
    FParent = nullptr;
    return self;
}

void TMapLayer::SaveDataToFile(const QString& AFileName)
{
    const QByteArray& data = GetDataStream()->buffer();
    GetDataStream()->seek(0);
    SaveFileBytes(AFileName, data);
    // Leaves the position at the end, so that a later write appends instead of overwriting the
    // start.
    GetDataStream()->seek(data.size());
}

void TMapLayer::LoadDataFromFile(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.exists())
        throw EFileNotFoundException(QStringLiteral("Cannot open file \"%1\". The file does not exist.").arg(AFileName));
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    // The whole file is read and checked before the stream is touched, so a failed load keeps the
    // old data. readAll has no failure result of its own, hence the look at error().
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(AFileName, file.errorString()));
    QBuffer* stream = GetDataStream();
    // QBuffer refuses new data while open, so it is closed around setData. Reopening puts the
    // position at 0.
    stream->close();
    stream->setData(bytes);
    stream->open(QIODevice::ReadWrite);
}

// Views the stream's own bytes as an array of nodes. The pointer is good only until the stream is
// written, reloaded or destroyed.
PLatLonArr TMapLayer::StreamNodes()
{
    // A count above 0 also proves that FDataStream exists, which the next lines rely on.
    if (StreamNodeCount() == 0)
        return nullptr;
    QByteArray& bytes = FDataStream->buffer();
    // data() detaches a shared array into storage of our own; storage that
    // starts off the alignment of a double (after bytes were taken from the
    // front) is copied once more, so the nodes can be read in place.
    char* p = bytes.data();
    if (reinterpret_cast<std::uintptr_t>(p) % alignof(TLatLon) != 0) {
        // bytes is a reference to the buffer's own array, so this assignment replaces the storage
        // in the stream itself and the returned pointer stays owned by it.
        bytes = QByteArray(p, bytes.size());
        p = bytes.data();
    }
    return reinterpret_cast<PLatLonArr>(p);
}

// Whole nodes only: the division drops an incomplete one at the end. With a 16-byte TLatLon, 40
// bytes count as 2 nodes.
int TMapLayer::StreamNodeCount() const
{
    if (!FDataStream)
        return 0;
    return int(FDataStream->size() / qint64(sizeof(TLatLon)));
}

// ---------------------------------------------------------------------------
// Registry

void RegisterLayerClass(TMapLayerClass AClass, const QString& AName)
{
    const QString name = AName.isEmpty() ? AClass->TypeName() : AName;
    TLayerClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    // emplace leaves an existing entry untouched and reports false, so the first registration of a
    // name stays in force when this throws.
    if (!registry.Classes.emplace(name, AClass).second)
        throw EArgumentException(QStringLiteral("A layer class named \"%1\" is already registered.").arg(name));
}

// An unknown name gives null and no exception; NewChild turns that into its own error.
TMapLayerClass FindLayerClass(const QString& AName)
{
    TLayerClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.Lock);
    const auto it = registry.Classes.find(AName);
    return it == registry.Classes.end() ? nullptr : it->second;
}
