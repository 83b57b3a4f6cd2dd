// Reads a generated terminal-chart index of some 16 MB (6,000 airports of ten
// records each, in the layout of the cycle's index file) twice: once with
// every record holding its four elements, once with every record lacking its
// "useraction". The reading is one forward scan either way, so the two times
// should be alike; a search for the missing element that ran past its record
// made the second one grow with the square of the index's size.
// The last line reads "result: R" (the time without the element over the time
// with it).
#include "livedata/UTerminalChartIndex.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int Airports = 6000;
constexpr int RecordsPerAirport = 10;

QString Index(bool AWithAction)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<digital_tpp cycle=\"2602\" from_edate=\"0901Z  02/19/26\" "
                                 "to_edate=\"0901Z  03/19/26\">\n<state_code ID=\"CA\" state_fullname=\"CALIFORNIA\">\n"
                                 "<city_name ID=\"SAN FRANCISCO\" volume=\"SW-2\">\n");
    xml.reserve(17 * 1024 * 1024);
    const char* const codes[] = {"APD", "IAP", "IAP", "IAP", "DP", "DP", "STAR", "STAR", "MIN", "HOT"};
    for (int a = 0; a < Airports; ++a) {
        const QString ident = QStringLiteral("A%1").arg(a, 4, 36, QLatin1Char('0')).toUpper();
        xml += QStringLiteral("<airport_name ID=\"AIRPORT %1\" military=\"N\" apt_ident=\"%1\" icao_ident=\"K%1\" "
                              "alnum=\"%2\">\n")
                   .arg(ident)
                   .arg(a);
        for (int r = 0; r < RecordsPerAirport; ++r) {
            xml += QStringLiteral("<record>\n<chartseq>%1</chartseq>\n<chart_code>%2</chart_code>\n"
                                  "<chart_name>RNAV (GPS) Y RWY %3L</chart_name>\n")
                       .arg(10100 + r * 100)
                       .arg(QLatin1String(codes[r]))
                       .arg(r + 1, 2, 10, QLatin1Char('0'));
            if (AWithAction)
                xml += QStringLiteral("<useraction></useraction>\n");
            xml += QStringLiteral("<pdf_name>%1R%2.PDF</pdf_name>\n<cn_flg>N</cn_flg>\n<procuid>%3</procuid>\n"
                                  "<amdtnum>2A</amdtnum>\n<amdtdate>12/26/2024</amdtdate>\n</record>\n")
                       .arg(a, 5, 10, QLatin1Char('0'))
                       .arg(r)
                       .arg(a * RecordsPerAirport + r);
        }
        xml += QStringLiteral("</airport_name>\n");
    }
    xml += QStringLiteral("</city_name>\n</state_code>\n</digital_tpp>\n");
    return xml;
}

// Seconds of the fastest of three loads; ACharts: the charts of one airport.
double LoadSeconds(const QString& AXml, int& AAirports, qsizetype& ACharts)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        TTerminalChartIndex index;
        const auto start = std::chrono::steady_clock::now();
        index.Load(AXml);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        AAirports = index.AirportCount();
        ACharts = index.ChartsOf(QStringLiteral("KA0000")).size();
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString with = Index(true);
    const QString without = Index(false);
    int airportsWith = 0, airportsWithout = 0;
    qsizetype chartsWith = 0, chartsWithout = 0;
    const double secondsWith = LoadSeconds(with, airportsWith, chartsWith);
    const double secondsWithout = LoadSeconds(without, airportsWithout, chartsWithout);
    std::printf("index with useraction:    %.1f MB, %d airports, %lld charts at KA0000, %.3f s\n",
                with.toUtf8().size() / 1048576.0, airportsWith, static_cast<long long>(chartsWith), secondsWith);
    std::printf("index without useraction: %.1f MB, %d airports, %lld charts at KA0000, %.3f s\n",
                without.toUtf8().size() / 1048576.0, airportsWithout, static_cast<long long>(chartsWithout),
                secondsWithout);
    std::printf("result: %.2f\n", secondsWithout / std::max(secondsWith, 1e-9));
    return 0;
}
