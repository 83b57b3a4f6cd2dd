// Builds 200,000 element nodes of 10 attributes each under one root (values
// shaped like navigation records), then looks up 2,000,000 attributes by name,
// ten per record: records in order (the main figure) and at random. Prints
// nanoseconds per node built and per lookup, and the memory per node from the
// growth of the peak resident set.
#include "foundation/CorDOM.h"

#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <random>
#include <span>
#include <vector>

namespace {

constexpr int kNodes = 200000;
constexpr int kLookups = 2000000;

// A line of /proc/self/status ("VmRSS:", "VmHWM:"), in bytes.
long long StatusBytes(const char* AKey)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(AKey))
            return line.mid(qstrlen(AKey)).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

double Seconds(std::chrono::steady_clock::time_point AStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

// One record's values.
void MakeValues(std::mt19937& ARng, int AIndex, QString (&AValues)[10])
{
    AValues[0] = QStringLiteral("K%1").arg(AIndex % 100000, 5, 10, QLatin1Char('0'));
    AValues[1] = QStringLiteral("MUNICIPAL FIELD %1").arg(AIndex);
    AValues[2] = QString::number(25.0 + (ARng() % 2500000) / 100000.0, 'f', 6);
    AValues[3] = QString::number(-120.0 + (ARng() % 5000000) / 100000.0, 'f', 6);
    AValues[4] = QString::number(ARng() % 9000);
    AValues[5] = QStringLiteral("1");
    AValues[6] = QString::number(118000 + ARng() % 18000);
    AValues[7] = QStringLiteral("US");
    AValues[8] = QStringLiteral("K%1").arg(ARng() % 8);
    AValues[9] = QString::number(-15.0 + (ARng() % 3000) / 100.0, 'f', 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString names[10] = {
        QStringLiteral("ID"),   QStringLiteral("Name"),    QStringLiteral("Lat"),
        QStringLiteral("Lon"),  QStringLiteral("Elev"),    QStringLiteral("Type"),
        QStringLiteral("Freq"), QStringLiteral("Country"), QStringLiteral("Region"),
        QStringLiteral("MagVar"),
    };
    const char* literals[10] = {"ID", "Name", "Lat", "Lon", "Elev", "Type", "Freq", "Country", "Region", "MagVar"};

    // The values are made by the same generator in the timed build and in a
    // dry run whose time is subtracted: the build figure is the model's own
    // work, while the memory figure includes the values the nodes hold.
    QString values[10];
    std::mt19937 dryRng(1);
    long long valueChars = 0;
    const auto dryStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kNodes; ++i) {
        MakeValues(dryRng, i, values);
        for (const QString& v : values)
            valueChars += v.size();
    }
    const double drySeconds = Seconds(dryStart);

    std::mt19937 rng(1);
    const long long rssBefore = StatusBytes("VmRSS:");
    const long long peakBefore = StatusBytes("VmHWM:");
    const auto buildStart = std::chrono::steady_clock::now();
    INodePtr root = NewNode(QStringLiteral("Airports"), ntElement);
    INodeCollectionPtr list = root->GetNodeList();
    for (int i = 0; i < kNodes; ++i) {
        MakeValues(rng, i, values);
        INodePtr node = list->AddNew(QStringLiteral("Airport"), ntElement);
        for (int k = 0; k < 10; ++k)
            node->SetAttr(names[k], values[k]);
    }
    const double buildSeconds = Seconds(buildStart) - drySeconds;
    for (QString& v : values)
        v.clear();
    const long long peakAfter = StatusBytes("VmHWM:");
    const long long rssAfter = StatusBytes("VmRSS:");
    const double bytesPerNode = double(peakAfter - std::max(peakBefore, rssBefore)) / kNodes;

    const std::span<const INodePtr> children = root->Instance()->ChildNodes();
    long long checksum = 0;
    std::vector<int> fields(kLookups);
    for (int& f : fields)
        f = int(rng() % 10);
    std::vector<int> randomNodes(kLookups);
    for (int& n : randomNodes)
        n = int(rng() % kNodes);

    // Records in order, ten fields each in a shuffled order: how the
    // database's readers and writers go through their lists.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLookups; ++i)
        checksum += children[std::size_t(i / 10)]->GetAttr(names[fields[std::size_t(i)]]).size();
    const double inOrderSeconds = Seconds(start);

    // The same with the names as UTF-8 literals (widened on the stack).
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLookups; ++i)
        checksum += children[std::size_t(i / 10)]->GetAttr(literals[fields[std::size_t(i)]]).size();
    const double literalSeconds = Seconds(start);

    // And with names interned once, as bulk readers may do.
    const TAttrName* interned[10];
    for (int k = 0; k < 10; ++k)
        interned[k] = TNode::InternAttrName(names[k]);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLookups; ++i)
        checksum += children[std::size_t(i / 10)]->Instance()->GetAttrFast(interned[fields[std::size_t(i)]]).size();
    const double internedSeconds = Seconds(start);

    // Random records all over the 200,000: mostly the memory's latency.
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLookups; ++i)
        checksum += children[std::size_t(randomNodes[std::size_t(i)])]->GetAttr(names[fields[std::size_t(i)]]).size();
    const double randomSeconds = Seconds(start);

    start = std::chrono::steady_clock::now();
    list.reset();
    root.reset();
    const double freeSeconds = Seconds(start);

    const double nsPerLookup = inOrderSeconds * 1e9 / kLookups;
    std::printf("nodes: %d with 10 attributes each (%.1f value characters per attribute on average)\n", kNodes,
                double(valueChars) / (kNodes * 10.0));
    std::printf("build: %.1f ns/node (making the values took another %.1f ns/node)\n", buildSeconds * 1e9 / kNodes,
                drySeconds * 1e9 / kNodes);
    std::printf("memory: %.0f bytes/node from the peak resident set (resident set grew by %.0f bytes/node)\n",
                bytesPerNode, double(rssAfter - rssBefore) / kNodes);
    std::printf("lookup, records in order, QString name: %.1f ns\n", nsPerLookup);
    std::printf("lookup, records in order, UTF-8 literal name: %.1f ns\n", literalSeconds * 1e9 / kLookups);
    std::printf("lookup, records in order, interned name: %.1f ns\n", internedSeconds * 1e9 / kLookups);
    std::printf("lookup, random records, QString name: %.1f ns\n", randomSeconds * 1e9 / kLookups);
    std::printf("free: %.1f ns/node\n", freeSeconds * 1e9 / kNodes);
    std::printf("(checksum %lld)\n", checksum);
    std::printf("result: %.0f bytes/node, %.0f ns/lookup\n", bytesPerNode, nsPerLookup);
    return 0;
}
