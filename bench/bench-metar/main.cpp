// Decodes a table of METAR reports over and over: ordinary reports (the
// regular-expression decoder) and the simulator's extended ones (the state
// machine), each for about two seconds, then builds the METAR page of every
// response for as long, timed apart. There is no reference decoder to
// compare with; the goal is at least 50,000 reports a second.
// The last line reads "result: N reports/s" (both decoders together).
#include "livedata/MetarParser.h"
#include "livedata/UMetarPresenter.h"

#include <QCoreApplication>
#include <QLocale>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

const char* const Standard[] = {
    "METAR KJFK 121651Z 31015G25KT 10SM FEW040 BKN250 22/12 A3002 RMK AO2 SLP166",
    "SPECI EGLL 281120Z AUTO VRB03KT 0800 R27L/1100U +TSRA BR VV002 M01/M03 Q0998 TEMPO 0500",
    "METAR COR LFPG 010930Z 24008MPS 200V280 CAVOK 18/ Q1021 NOSIG",
    "KSFO 121756Z 00000KT 1 1/2SM -RA VCFG SCT008 OVC015CB 12/11 A2990",
    "METAR UUEE 030600Z 36005KMH 9999 BKN///TCU M00/M02 Q1005 BECMG 4000",
    "EGKK 121650Z 22012KT 180V260 4000 -SHRA FEW012 SCT025CB BKN080 12/09 Q1009",
};

const char* const Extended[] = {
    "KSEA&A130 121650Z 27015G25KT&D980NG 27020KT&A1500 240V300 10KM&B-1500&D3000 3000&B-1500&D8000 R34L "
    "-RA +TSRA 8ST005&ST001 3CI300 15/10&A0 M02/M05 Q1013",
    "KBFI&A6 SPECI AUTO 121650Z 00000KT&D980NG 27020KT&A1500 3621&B-1500&D3000 RA -SN 8XY010 CLR 01/M01&A0 "
    "X123",
    "KSEA&A132 271650Z 34008KT&D980NG 34015KT&A1500 30KM&B-1500&D3000 4CU040&CU001 6SC080 12/07 Q1018",
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point AStart)
{
    return std::chrono::duration<double>(Clock::now() - AStart).count();
}

// Reports decoded per second over about ASeconds.
double DecodeRate(const std::vector<QString>& AReports, double ASeconds, std::size_t& AChecksum)
{
    TMetarParser parser;
    std::size_t done = 0;
    const Clock::time_point start = Clock::now();
    while (Seconds(start) < ASeconds) {
        for (const QString& report : AReports) {
            parser.Parse(report);
            AChecksum += std::size_t(parser.Response().Count());
        }
        done += AReports.size();
    }
    return done / Seconds(start);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::vector<QString> standard, extended, all;
    for (const char* r : Standard)
        standard.push_back(QString::fromLatin1(r));
    for (const char* r : Extended)
        extended.push_back(QString::fromLatin1(r));
    all = standard;
    all.insert(all.end(), extended.begin(), extended.end());

    std::size_t checksum = 0;
    const double standardRate = DecodeRate(standard, 2, checksum);
    const double extendedRate = DecodeRate(extended, 2, checksum);
    const double mixedRate = DecodeRate(all, 2, checksum);
    std::printf("ordinary reports: %.0f reports/s\n", standardRate);
    std::printf("extended reports: %.0f reports/s\n", extendedRate);

    // The pages, apart from the decoding.
    std::vector<TMetarParser> parsers(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        parsers[i].Parse(all[i]);
    std::size_t pages = 0;
    const Clock::time_point start = Clock::now();
    while (Seconds(start) < 2) {
        for (const TMetarParser& p : parsers)
            checksum += std::size_t(TMetarPresenter(p.Response()).Result().size());
        pages += parsers.size();
    }
    std::printf("pages: %.0f pages/s\n", pages / Seconds(start));
    std::printf("(checksum %zu)\n", checksum);
    std::printf("result: %.0f reports/s\n", mixedRate);
    return 0;
}
