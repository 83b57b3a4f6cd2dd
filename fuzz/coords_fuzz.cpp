// Coordinate texts: positions, latitudes and longitudes in every notation the
// program reads; what it writes reads back the same.
#include "FuzzSupport.h"
#include "foundation/MapTypes.h"
#include "foundation/UExceptions.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    const QString text = QString::fromUtf8(FuzzInput(AData, ASize));
    for (double (*parse)(QStringView) :
         {&ParseLatitude, &ParseLongitude, &TextToLatitude, &TextToLongitude}) {
        try {
            parse(text);
        } catch (const Exception&) {
        }
    }
    IsValidLatitudeText(text);
    IsValidLongitudeText(text);
    TLatLon compact;
    ParseCompactLatLon(text, compact);
    double d = 0, m = 0, s = 0;
    try {
        SplitDMSText(text, d, m, s);
    } catch (const Exception&) {
    }

    const TLatLon p = StrToLatLonDef(text, TLatLon());
    // Only positions on the globe are written: a reader may take a text
    // such as "50500" for 500 degrees, which no writer gives.
    if (!(std::fabs(p.Latitude) <= 90) || !(std::fabs(p.Longitude) <= 180))
        return 0;
    // Written with a fixed number of decimals: the text read back gives the
    // same text again.
    const QString written = LatLonToStr(p, -1);
    const TLatLon back = StrToLatLonDef(written, TLatLon());
    const QString again = LatLonToStr(back, -1);
    FuzzCheck(again == written, qPrintable(written + QStringLiteral(" reads back as ") + again));
    LatLonToDMS(p, 2);
    return 0;
}
