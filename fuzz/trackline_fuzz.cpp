// The flight-track line: any text reads or is refused, and the values of a
// line that reads are written to a line that reads back as the same text
// (the writer keeps 15 significant digits, so the first write may round).
#include "FuzzSupport.h"
#include "livedata/UFlightTrackLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    TTrackLineValues values{};
    bool simTimes = false;
    if (!ParseTrackLine(QString::fromUtf8(FuzzInput(AData, ASize)), values, simTimes))
        return 0;
    const QString written = FormatTrackLine(values);
    TTrackLineValues back{};
    bool backSimTimes = false;
    FuzzCheck(ParseTrackLine(written, back, backSimTimes), "a written track line does not read");
    FuzzCheck(backSimTimes, "a written track line lost its simulator times");
    FuzzCheck(FormatTrackLine(back) == written, "a written track line reads back otherwise");
    return 0;
}
