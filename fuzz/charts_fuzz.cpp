// The chart index: any text read as the cycle's index file. Every chart it
// keeps has a PDF name that may become a file name, the charts of an airport
// come in the order of their kinds, the validity dates give a text or none,
// and an approach matches a runway written with or without its leading zero
// alike. The first eight bytes, read as a time, also pick a cycle, which must
// hold that time.
#include "FuzzSupport.h"
#include "livedata/UTerminalChartIndex.h"
#include "livedata/UTerminalCharts.h"

#include <QRegularExpression>
#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize >= sizeof(double)) {
        double time = 0;
        std::memcpy(&time, AData, sizeof time);
        // 1950 to 2150.
        if (std::isfinite(time) && time > 18000 && time < 91000) {
            TDateTime first = 0, next = 0;
            const QString cycle = ChartCycle(time, first, next);
            FuzzCheck(cycle.size() == 4, "a cycle name that is not four digits");
            FuzzCheck(next - first == 28, "a cycle that is not 28 days long");
            const double start = 9 / 24.0 + 1 / 1440.0;
            FuzzCheck(first + start <= time + 1e-6 && time < next + start + 1e-6, "a cycle that does not hold its time");
        }
    }
    const QString text = QString::fromUtf8(FuzzInput(AData, ASize));
    TTerminalChartIndex index;
    if (!index.Load(text))
        return 0;
    for (const QString& date : {index.ValidFrom(), index.ValidTo()}) {
        const QString shown = TTerminalCharts::ValidityDateText(date);
        FuzzCheck(shown.isEmpty() || shown.size() <= 11, "a validity date text too long");
    }
    static const QRegularExpression idents(QStringLiteral("(?:apt|icao)_ident=\"([^\"]*)\""));
    for (auto it = idents.globalMatch(text); it.hasNext();) {
        const TTerminalChartArray charts = index.ChartsOf(it.next().captured(1));
        int order = 0;
        for (const TTerminalChart& chart : charts) {
            FuzzCheck(IsSafeChartPdfName(chart.PdfName), "a chart whose PDF name is no plain file name");
            FuzzCheck(ChartKindOrder(chart.Code) >= order, "charts out of the order of their kinds");
            order = ChartKindOrder(chart.Code);
            (void)ChartKindName(chart);
            for (const char* runway : {"9", "9L", "27R", "1C", "36", "4"}) {
                const QString plain = QString::fromLatin1(runway);
                const bool matches = ChartMatchesRunway(chart, plain);
                FuzzCheck(matches == ChartMatchesRunway(chart, u'0' + plain),
                          "a runway matched with its leading zero and not without, or the other way");
                FuzzCheck(!matches || ChartKindOrder(chart.Code) == 1, "a runway matched by a chart that is no approach");
            }
        }
    }
    return 0;
}
