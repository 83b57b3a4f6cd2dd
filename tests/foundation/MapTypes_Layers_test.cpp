// The map element tree: captions, children and ownership, node streams, files
// and the registry of layer classes.
#include "foundation/MapTypes.h"
#include "foundation/UExceptions.h"

#include "common/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The number at the end of a generated caption.
int CaptionNumber(const QString& Caption, const QString& Prefix)
{
    EXPECT_TRUE(Caption.startsWith(Prefix)) << Caption.toStdString();
    return Caption.mid(Prefix.size()).toInt();
}

void WriteNodes(TMapLayer& Layer, const std::vector<TLatLon>& Nodes)
{
    Layer.GetDataStream()->write(reinterpret_cast<const char*>(Nodes.data()), qint64(Nodes.size() * sizeof(TLatLon)));
}

// A layer class of the using code, counting its instances.
int LiveProbes = 0;
class TProbeLayer : public TMapLayer
{
public:
    TProbeLayer(TMapLayer* AParent, const QString& ACaption) : TMapLayer(AParent, ACaption, TypeName()) { ++LiveProbes; }
    ~TProbeLayer() override { --LiveProbes; }
    static QString TypeName() { return QStringLiteral("Probe"); }
};

} // namespace

TEST(MapElements, DefaultsAndCaptions)
{
    const TMapElement e(nullptr, QStringLiteral("Coast"));
    EXPECT_EQ(e.GetCaption(), u"Coast");
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(e.LineWidth(), 1);
    EXPECT_EQ(e.LineColor(), 0x1FFFFFFFu);
    EXPECT_EQ(e.MinZoom(), 0);
    EXPECT_EQ(e.MaxZoom(), 30);
    EXPECT_EQ(e.Parent(), nullptr);

    // Layers without a caption are numbered by one counter for all classes.
    const TMapFeatureVector a(nullptr, QString()), b(nullptr, QString());
    const TMapLayer c(nullptr, QString());
    const TMapFeatureCity d(nullptr, QString());
    const int n = CaptionNumber(a.GetCaption(), QStringLiteral("Vector"));
    EXPECT_EQ(CaptionNumber(b.GetCaption(), QStringLiteral("Vector")), n + 1);
    EXPECT_EQ(CaptionNumber(c.GetCaption(), QStringLiteral("Container")), n + 2);
    const TMapFeatureVector named(nullptr, QStringLiteral("Borders")); // does not count
    EXPECT_EQ(named.GetCaption(), u"Borders");
    const TMapFeatureVector e2(nullptr, QString());
    EXPECT_EQ(CaptionNumber(d.GetCaption(), QStringLiteral("City")), n + 3);
    EXPECT_EQ(CaptionNumber(e2.GetCaption(), QStringLiteral("Vector")), n + 4);
}

TEST(MapElements, ChildrenLevelsAndOwnership)
{
    LiveProbes = 0;
    auto root = std::make_unique<TMapLayer>(nullptr, QStringLiteral("Root"));
    root->SetLevel(3);
    TMapLayer* vec = root->NewChild(MapLayerClass<TMapFeatureVector>(), QStringLiteral("Coast"));
    TMapLayer* city = root->NewChild(QStringLiteral("city"), QStringLiteral("Towns"));
    ASSERT_EQ(root->GetLayerCount(), 2);
    EXPECT_EQ(root->GetLayer(0), vec);
    EXPECT_EQ(root->GetLayers(), (QList<TMapLayer*>{vec, city}));
    EXPECT_EQ(vec->GetParent(), root.get());
    EXPECT_EQ(vec->Level(), 4);
    EXPECT_EQ(city->ClassType(), MapLayerClass<TMapFeatureCity>());
    EXPECT_THROW(root->GetLayer(2), EArgumentOutOfRangeException);
    EXPECT_THROW(root->GetLayer(-1), EArgumentOutOfRangeException);

    // The two failures of making a child by type name, with their messages.
    try {
        root->NewChild(QString(), QStringLiteral("Roads"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Layer \"Roads\" () has no type spec");
    }
    try {
        root->NewChild(QStringLiteral("Raster"), QStringLiteral("Roads"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Unknown feature type: Raster");
    }
    EXPECT_EQ(root->GetLayerCount(), 2);

    // An added layer keeps its level; it belongs to the new parent.
    auto probe = std::make_unique<TProbeLayer>(nullptr, QString());
    probe->SetLevel(9);
    TMapLayer* p = probe.get();
    EXPECT_EQ(vec->AddChild(std::move(probe)), 0);
    EXPECT_EQ(p->GetParent(), vec);
    EXPECT_EQ(p->Level(), 9);
    EXPECT_EQ(LiveProbes, 1);

    // A detached layer outlives its former parent.
    std::unique_ptr<TMapLayer> detached = city->DetachFromParent();
    ASSERT_EQ(detached.get(), city);
    EXPECT_EQ(city->GetParent(), nullptr);
    EXPECT_EQ(root->GetLayerCount(), 1);
    std::unique_ptr<TMapLayer> vecOwned = vec->DetachFromParent();
    root.reset();
    EXPECT_EQ(detached->GetCaption(), u"Towns");
    // A layer that was never in its parent's list is the caller's already.
    TMapLayer loose(vec, QStringLiteral("Loose"));
    EXPECT_EQ(loose.DetachFromParent(), nullptr);
    EXPECT_EQ(loose.GetParent(), nullptr);

    // Freeing a layer frees its children; Clear frees them too.
    vecOwned.reset();
    EXPECT_EQ(LiveProbes, 0);
    detached->NewChild(QStringLiteral("Container"), QString())->NewChild(QStringLiteral("Vector"), QString());
    detached->Clear();
    EXPECT_EQ(detached->GetLayerCount(), 0);
}

TEST(MapElements, VectorNodes)
{
    TMapFeatureVector v(nullptr, QString());
    // An empty vector layer: no nodes, and no stream made for asking.
    EXPECT_EQ(v.GetNodeCount(), 0);
    EXPECT_EQ(v.GetNodes(), nullptr);

    WriteNodes(v, {{1, 1}, {2, 2}, {0, 0}, {3, 3}, {4, 4}});
    ASSERT_EQ(v.GetNodeCount(), 5);
    EXPECT_EQ(v.GetNodes()[3].Latitude, 3);
    // Two segments on each side of the separator, none across it.
    std::vector<std::pair<double, double>> segments;
    ForEachLineSegment(v.GetNodes(), v.GetNodeCount(),
                       [&](const TLatLon& a, const TLatLon& b) { segments.emplace_back(a.Latitude, b.Latitude); });
    EXPECT_EQ(segments, (std::vector<std::pair<double, double>>{{1, 2}, {3, 4}}));

    // 40 bytes are two nodes; the last 8 bytes are ignored.
    TMapFeatureVector w(nullptr, QString());
    WriteNodes(w, {{10, 20}, {30, 40}});
    w.GetDataStream()->write("12345678", 8);
    EXPECT_EQ(w.GetDataStream()->size(), 40);
    EXPECT_EQ(w.GetNodeCount(), 2);
    EXPECT_EQ(w.GetNodes()[1].Longitude, 40);

    // Nodes are read in place even when the stream's bytes lost their alignment.
    QByteArray shifted(17, '\0');
    const TLatLon node{-33.5, 151.25};
    memcpy(shifted.data() + 1, &node, sizeof node);
    shifted.remove(0, 1);
    TMapFeatureVector x(nullptr, QString());
    x.GetDataStream()->close();
    x.GetDataStream()->setData(shifted);
    x.GetDataStream()->open(QIODevice::ReadWrite);
    ASSERT_EQ(x.GetNodeCount(), 1);
    EXPECT_EQ(reinterpret_cast<quintptr>(x.GetNodes()) % alignof(double), 0u);
    EXPECT_EQ(x.GetNodes()[0].Longitude, 151.25);

    // Cities and containers carry no nodes, whatever their stream holds.
    TMapFeatureCity city(nullptr, QString());
    WriteNodes(city, {{1, 1}});
    EXPECT_EQ(city.GetNodeCount(), 0);
    EXPECT_EQ(city.GetNodes(), nullptr);
}

TEST(MapElements, DataFiles)
{
    const QString folder = testsupport::TempFolder();
    const QString name = folder + QStringLiteral("/coast.bin");
    TMapFeatureVector v(nullptr, QString());
    WriteNodes(v, {{1, 2}, {3, 4}, {0, 0}});
    v.SaveDataToFile(name);
    EXPECT_EQ(QFile(name).size(), 48);

    TMapFeatureVector w(nullptr, QString());
    WriteNodes(w, {{9, 9}, {9, 9}, {9, 9}, {9, 9}});
    w.LoadDataFromFile(name);
    ASSERT_EQ(w.GetNodeCount(), 3);
    EXPECT_EQ(w.GetNodes()[1].Longitude, 4);
    EXPECT_EQ(w.GetDataStream()->pos(), 0);

    EXPECT_THROW(w.LoadDataFromFile(folder + QStringLiteral("/missing.bin")), EFileNotFoundException);
    EXPECT_EQ(w.GetNodeCount(), 3); // unchanged by the failure
    EXPECT_THROW(v.SaveDataToFile(folder + QStringLiteral("/no/such/folder/coast.bin")), EInOutError);
}

TEST(MapElements, Registry)
{
    EXPECT_EQ(FindLayerClass(QStringLiteral("vector")), MapLayerClass<TMapFeatureVector>());
    EXPECT_EQ(FindLayerClass(QStringLiteral("CONTAINER")), MapLayerClass<TMapLayer>());
    EXPECT_EQ(FindLayerClass(QStringLiteral("City")), MapLayerClass<TMapFeatureCity>());
    EXPECT_EQ(FindLayerClass(QString()), nullptr);

    // Registered once per process (the test may be repeated).
    if (!FindLayerClass(QStringLiteral("Probe"))) {
        RegisterLayerClass(MapLayerClass<TProbeLayer>());
        RegisterLayerClass(MapLayerClass<TProbeLayer>(), QStringLiteral("Sonde"));
    }
    EXPECT_EQ(FindLayerClass(QStringLiteral("probe")), MapLayerClass<TProbeLayer>());
    EXPECT_EQ(FindLayerClass(QStringLiteral("sonde")), MapLayerClass<TProbeLayer>());
    EXPECT_THROW(RegisterLayerClass(MapLayerClass<TProbeLayer>(), QStringLiteral("PROBE")), EArgumentException);
    EXPECT_THROW(RegisterLayerClass(MapLayerClass<TMapFeatureVector>()), EArgumentException);

    // The users of the coastline data make their layer through the registry.
    LiveProbes = 0;
    {
        std::unique_ptr<TMapLayer> layer = FindLayerClass(QStringLiteral("Probe"))->Create(nullptr, QString());
        EXPECT_TRUE(layer->GetCaption().startsWith(u"Probe"));
        EXPECT_EQ(LiveProbes, 1);
    }
    EXPECT_EQ(LiveProbes, 0);
}
