#include "DemoOptions.h"

#include "foundation/UInvariantNumbers.h"
#include "globe/CtrlWorldMapGL.h"

bool ParseLatLonText(const QString& AText, TLatLon& AValue)
{
    const QStringList parts = AText.split(QLatin1Char(','));
    double lat = 0, lon = 0;
    if (parts.size() != 2 || !TryStrToFloatInv(parts[0].trimmed(), lat) || !TryStrToFloatInv(parts[1].trimmed(), lon))
        return false;
    if (lat < -90 || lat > 90 || lon < -180 || lon > 180)
        return false;
    AValue = MakeLatLon(lat, lon);
    return true;
}

bool ParseSizeText(const QString& AText, QSize& AValue)
{
    const QStringList parts = AText.toLower().split(QLatin1Char('x'));
    int w = 0, h = 0;
    if (parts.size() != 2 || !TryStrToIntInv(parts[0].trimmed(), w) || !TryStrToIntInv(parts[1].trimmed(), h))
        return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192)
        return false;
    AValue = QSize(w, h);
    return true;
}

const std::vector<TDemoOption>& DemoOptions()
{
    // The tilt comes before the centre: the centre names the point in the
    // middle of the tilted view.
    static const std::vector<TDemoOption> options{
        {QStringLiteral("size"), QStringLiteral("WxH"), QStringLiteral("Size of the picture in pixels."),
         QStringLiteral("800x600"),
         [](const QString& v, TDemoScene& s, QString& error) {
             if (ParseSizeText(v, s.Size))
                 return true;
             error = QStringLiteral("The size \"%1\" is not WIDTHxHEIGHT of 16 to 8192 pixels.").arg(v);
             return false;
         }},
        {QStringLiteral("out"), QStringLiteral("FILE.png"), QStringLiteral("The PNG file to write."), QString(),
         [](const QString& v, TDemoScene& s, QString&) {
             s.Out = v;
             return true;
         }},
        {QStringLiteral("tilt"), QStringLiteral("LAT,LON"), QStringLiteral("Tilt of the view in degrees."),
         QStringLiteral("0,0"),
         [](const QString& v, TDemoScene& s, QString& error) {
             TLatLon t;
             if (!ParseLatLonText(v, t)) {
                 error = QStringLiteral("The tilt \"%1\" is not LAT,LON in degrees.").arg(v);
                 return false;
             }
             s.Setup.push_back([t](TWorldMapGL& m) { m.SetMapTilt(t); });
             return true;
         }},
        {QStringLiteral("zoom"), QStringLiteral("Z"), QStringLiteral("Zoom level, -25 to 100."), QStringLiteral("0"),
         [](const QString& v, TDemoScene& s, QString& error) {
             int z = 0;
             if (!TryStrToIntInv(v.trimmed(), z) || z < -25 || z > 100) {
                 error = QStringLiteral("The zoom level \"%1\" is not a whole number from -25 to 100.").arg(v);
                 return false;
             }
             s.Setup.push_back([z](TWorldMapGL& m) { m.SetZoom(z); });
             return true;
         }},
        {QStringLiteral("center"), QStringLiteral("LAT,LON"), QStringLiteral("The point in the middle of the view."),
         QStringLiteral("43,88"),
         [](const QString& v, TDemoScene& s, QString& error) {
             TLatLon c;
             if (!ParseLatLonText(v, c)) {
                 error = QStringLiteral("The centre \"%1\" is not LAT,LON in degrees.").arg(v);
                 return false;
             }
             s.Setup.push_back([c](TWorldMapGL& m) { m.SetCenter(c); });
             return true;
         }},
    };
    return options;
}
