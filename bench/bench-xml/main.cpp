// Parses the same documents with our parser, pugixml and QDomDocument, and
// prints MB/s for each with the ratios; then times the generator. Documents:
// large XML files that Debian ships (their document type declarations cut
// out, as our parser reads none) and a generated 40 MB document shaped like a
// chart index: one root holding 100,000 elements of 10 to 15 attributes. The
// last lines give the ratios on the 40 MB document and then ours/pugixml on
// the smallest document, where the work per document weighs most.
#include "foundation/CorXML.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <pugixml.hpp>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point AStart)
{
    return std::chrono::duration<double>(Clock::now() - AStart).count();
}

// The time of one call of AParse (which returns a count to keep the work
// from being optimised away); the result is destroyed outside the timing.
template <class F>
double Once(F&& AParse, long long& AChecksum)
{
    const auto start = Clock::now();
    auto result = AParse();
    const double seconds = Seconds(start);
    AChecksum += result.first;
    return seconds;
}

QByteArray WithoutDoctype(QByteArray ABytes)
{
    const qsizetype doctype = ABytes.indexOf("<!DOCTYPE");
    if (doctype < 0)
        return ABytes;
    qsizetype end = ABytes.indexOf("]>", doctype);
    end = end < 0 ? ABytes.indexOf('>', doctype) + 1 : end + 2;
    ABytes.remove(doctype, end - doctype);
    return ABytes;
}

// One root, 100,000 records of 10 to 15 attributes, about 40 MB, written in
// the layout of our generator (the more than 7 attributes one per line).
QByteArray ChartIndex()
{
    static const char* const names[] = {"chart_code", "chart_name", "useraction", "pdf_name", "cn_flg",
                                        "cnsection",  "cnpage",     "bvsection",  "bvpage",   "procuid",
                                        "two_colored", "civil",     "faanfd15",   "faanfd18", "copter"};
    static const char* const kinds[] = {"IAP", "DP", "STAR", "APD", "MIN", "HOT", "LAH", "ODP"};
    std::mt19937 rng(5);
    QByteArray out;
    out.reserve(42 << 20);
    out += "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<digital_tpp cycle=\"2513\" from_edate=\"0901Z  12/25/25\">";
    for (int i = 0; i < 100000; ++i) {
        out += "\r\n  <record";
        const int count = 10 + int(rng() % 6);
        for (int k = 0; k < count; ++k) {
            out += "\r\n    ";
            out += names[k];
            out += "=\"";
            switch (k) {
            case 0:
                out += kinds[rng() % 8];
                break;
            case 1:
                out += "ILS OR LOC RWY ";
                out += QByteArray::number(int(rng() % 36) + 1);
                out += (rng() % 2) ? "L &amp; R" : "C";
                out += " (CAT II - III) #";
                out += QByteArray::number(i);
                break;
            case 5:
            case 7:
                out += "NE-";
                out += QByteArray::number(int(rng() % 4) + 1);
                out += " Northeast United States, volume ";
                out += QByteArray::number(int(rng() % 4) + 1);
                out += " of 4";
                break;
            case 3:
                out += QByteArray::number(10000 + i) + "IL" + QByteArray::number(int(rng() % 36)) + ".PDF";
                break;
            case 9:
                out += QByteArray::number(rng() % 100000000) + "." + QByteArray::number(rng() % 1000);
                break;
            default:
                out += (rng() % 3) ? "N" : "Y";
                break;
            }
            out += "\"";
        }
        out += "\r\n  />";
    }
    out += "\r\n</digital_tpp>";
    return out;
}

long long CountOurs(const INodePtr& ANode)
{
    long long n = 1 + ANode->Instance()->AttrCount();
    for (const INodePtr& child : ANode->Instance()->ChildNodes())
        n += CountOurs(child);
    return n;
}

struct TFigures
{
    double Ours, Pugi, Dom;
};

TFigures Measure(const QString& AName, const QByteArray& ABytes, int ARuns)
{
    long long checksum = 0;
    const double mb = double(ABytes.size()) / 1e6;
    // The three take turns, so that a change in the machine's load falls on
    // all of them; each keeps its best time. Ours and pugixml swap places
    // every round: the one that comes second finds the document in the cache.
    double ours = 1e30, pugi = 1e30, dom = 1e30;
    const auto runOurs = [&] {
        ours = std::min(ours, Once([&] {
            INodePtr root = TXMLParser::LoadFromBytes(ABytes, AName);
            return std::make_pair(root->Instance()->ChildCount(), root);
        }, checksum));
    };
    const auto runPugi = [&] {
        pugi = std::min(pugi, Once([&] {
            auto doc = std::make_unique<pugi::xml_document>();
            doc->load_buffer(ABytes.constData(), std::size_t(ABytes.size()));
            return std::make_pair(int(doc->document_element().first_child().type()), std::move(doc));
        }, checksum));
    };
    for (int i = 0; i < ARuns; ++i) {
        if (i % 2 == 0) {
            runOurs();
            runPugi();
        } else {
            runPugi();
            runOurs();
        }
        dom = std::min(dom, Once([&] {
            auto doc = std::make_unique<QDomDocument>();
            doc->setContent(ABytes);
            return std::make_pair(doc->documentElement().childNodes().size(), std::move(doc));
        }, checksum));
    }
    const INodePtr check = TXMLParser::LoadFromBytes(ABytes, AName);
    std::printf("%s: %.1f MB, %lld elements and attributes\n", qPrintable(QFileInfo(AName).fileName()), mb,
                CountOurs(check));
    std::printf("  ours %.1f MB/s, pugixml %.1f MB/s, QDomDocument %.1f MB/s (ours/pugixml %.2f, ours/QDomDocument %.2f)\n",
                mb / ours, mb / pugi, mb / dom, pugi / ours, dom / ours);
    (void)checksum;
    return {mb / ours, mb / pugi, mb / dom};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // --profile FILE [N]: only our parser, N times (5) parse and free, to be
    // run under a profiler.
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QStringLiteral("--profile")) {
        QFile f(args[2]);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = WithoutDoctype(f.readAll());
        const int runs = args.size() > 3 ? std::max(1, args[3].toInt()) : 5;
        long long count = 0;
        for (int i = 0; i < runs; ++i)
            count += CountOurs(TXMLParser::LoadFromBytes(bytes, f.fileName()));
        std::printf("%lld elements and attributes\n", count / runs);
        return 0;
    }
    // --digest FILE...: for each file the parse's outcome (a digest of the
    // document written back, whether it was cut short, or the error), to
    // compare two builds of the parser on many files.
    if (args.size() >= 2 && args[1] == QStringLiteral("--digest")) {
        for (qsizetype i = 2; i < args.size(); ++i) {
            QByteArray outcome;
            try {
                bool cutShort = false;
                const INodePtr root = TXMLParser::LoadFromFile(args[i], &cutShort);
                outcome = QCryptographicHash::hash(TXMLGenerator::ToBytes(root), QCryptographicHash::Sha1).toHex();
                outcome += cutShort ? " cut short" : "";
            } catch (const Exception& e) {
                outcome = "error: " + e.Message().toUtf8();
            }
            std::printf("%s: %s\n", qPrintable(args[i]), outcome.constData());
        }
        return 0;
    }
    const char* const files[] = {
        "/usr/share/mime/packages/freedesktop.org.xml", // shared-mime-info, installed by the setup
        "/usr/share/vulkan/registry/vk.xml",            // present with libvulkan-dev
        "/usr/share/xml/iso-codes/iso_639-3.xml",       // present with iso-codes
    };
    double smallestSize = 1e300;
    double smallestRatio = 0;
    for (const char* path : files) {
        QFile f(QString::fromUtf8(path));
        if (!f.open(QIODevice::ReadOnly)) {
            std::printf("%s: not present, skipped\n", path);
            continue;
        }
        // A parse of these takes a few milliseconds: the best of more runs
        // stands out of the noise of a busy machine.
        const QByteArray bytes = WithoutDoctype(f.readAll());
        const TFigures figures = Measure(f.fileName(), bytes, 20);
        if (double(bytes.size()) < smallestSize) {
            smallestSize = double(bytes.size());
            smallestRatio = figures.Ours / figures.Pugi;
        }
    }

    const QByteArray index = ChartIndex();
    const TFigures figures = Measure(QStringLiteral("chart-index.xml"), index, 5);

    // The generator, on the tree read from the generated document.
    const INodePtr tree = TXMLParser::LoadFromBytes(index, QStringLiteral("chart-index.xml"));
    double best = 1e30;
    qsizetype size = 0;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const QByteArray bytes = TXMLGenerator::ToBytes(tree);
        best = std::min(best, Seconds(start));
        size = bytes.size();
    }
    std::printf("generator: %.1f MB written at %.1f MB/s\n", double(size) / 1e6, double(size) / 1e6 / best);

    std::printf("ratio ours/pugixml: %.2f\n", figures.Ours / figures.Pugi);
    std::printf("ratio ours/QDomDocument: %.2f\n", figures.Ours / figures.Dom);
    if (smallestRatio > 0)
        std::printf("ratio ours/pugixml (smallest file): %.2f\n", smallestRatio);
    return 0;
}
