/*
 * Turns the texts of the command line into a scene. The Apply of a row checks its value, with one
 * of the parsers here where the value has a form, and then either writes a field of the scene or
 * queues a step in Setup that later runs on the map. Rows are applied in table order, so a later
 * row can rely on what an earlier one wrote, as the points to measure rely on the tool. A refused
 * value queues nothing and leaves a message in the error text.
 */
#include "DemoOptions.h"

#include "foundation/UDateTime.h"
#include "foundation/UInvariantNumbers.h"
#include "globe/CtrlWorldMapGL.h"

#include <GL/gl.h>

// Spaces around either number are allowed: "48.8, 2.3" gives 48.8 and 2.3. One number or three are
// refused. AValue is written only on success, so a caller's old value survives a bad text.
bool ParseLatLonText(const QString& AText, TLatLon& AValue)
{
    const QStringList parts = AText.split(QLatin1Char(','));
    double lat = 0, lon = 0;
    if (parts.size() != 2 || !TryStrToFloatInv(parts[0].trimmed(), lat) || !TryStrToFloatInv(parts[1].trimmed(), lon))
        return false;
    // Both ends of each range are allowed: "90,180" passes and "91,0" does not. The tilt is read
    // through here too and so has the same limits.
    if (lat < -90 || lat > 90 || lon < -180 || lon > 180)
        return false;
    AValue = MakeLatLon(lat, lon);
    return true;
}

bool ParseUtcTimeText(const QString& AText, double& AValue)
{
    QString text = AText.trimmed();
    // "2024-06-21T12:00" has 16 characters with the T at index 10; it becomes the form with a
    // space, so that one check below serves both.
    if (text.size() == 16 && text[10] == QLatin1Char('T'))
        text[10] = QLatin1Char(' ');
    // Date and time apart: a UTC time never falls into a local clock change.
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm"));
    // The length is tested before text[10] is read, because a shorter text has no such character.
    // The calls to left and mid above accept short texts and merely give an invalid date or time.
    if (text.size() != 16 || text[10] != QLatin1Char(' ') || !date.isValid() || !time.isValid())
        return false;
    // Midnight of 1899-12-30 is day 0 and is refused, while noon of that day is 0.5 and passes.
    // AValue is already overwritten when the 0 is refused.
    AValue = DateTimeFromQDateTime(QDateTime(date, time, Qt::UTC));
    // A time of 0 would mean "now" to the map.
    return AValue != 0;
}

// Lower case first, so "800X600" reads like "800x600"; "800x600x2" splits into three parts and is
// refused. Both limits, 16 and 8192, are allowed, and AValue keeps its old size on failure.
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

// Empty parts are skipped, so "43,88;44,89;" gives two points, but a part of spaces alone is
// refused. After a failure AValue holds the points read before the bad one, and the caller must
// not use them.
bool ParseLatLonListText(const QString& AText, std::vector<TLatLon>& AValue)
{
    AValue.clear();
    for (const QString& part : AText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        TLatLon p;
        if (!ParseLatLonText(part, p))
            return false;
        AValue.push_back(p);
    }
    return !AValue.empty();
}

// The first two points are plain toggles and each further one is added with Shift. For an area of
// A, B and C the calls are A, B, C with Shift, and C again with Shift and Ctrl, which closes the
// polygon. A tool name other than "radius" or "area" measures a line.
void MeasureOnMap(TWorldMapGL& AMap, const QString& ATool, const std::vector<TLatLon>& APoints)
{
    if (APoints.empty())
        return;
    AMap.SetMapMode(MapModeMeasureNone);
    AMap.SetMeasureMode(ATool == QLatin1String("radius") ? MeasureModeCircle : MeasureModeLine);
    AMap.ToggleMeasureMode(APoints[0], {});
    // A single point serves as both ends, so APoints[1] is never read past the end. The option
    // --measure asks for two points or more, so this matters to other callers.
    AMap.ToggleMeasureMode(APoints.size() > 1 ? APoints[1] : APoints[0], {});
    // A circle is complete with its centre and edge; points after the second are ignored.
    if (ATool == QLatin1String("radius"))
        return;
    for (size_t i = 2; i < APoints.size(); ++i)
        AMap.ToggleMeasureMode(APoints[i], Qt::ShiftModifier);
    if (ATool == QLatin1String("area"))
        AMap.ToggleMeasureMode(APoints.back(), Qt::ShiftModifier | Qt::ControlModifier);
}

// The table is built at the first call and kept, so the reference stays good. Its order decides,
// not that of the command line: --center given before --tilt still runs after it. Default is text
// for the help alone: an option that is not given runs no Apply, and the map or the scene keeps
// its own starting value.
const std::vector<TDemoOption>& DemoOptions()
{
    // The tilt comes before the centre: the centre names the point in the
    // middle of the tilted view.
    static const std::vector<TDemoOption> options{
        {QStringLiteral("size"), QStringLiteral("WxH"), QStringLiteral("Size of the picture in pixels."),
         QStringLiteral("800x600"),
         [](const QString& v, TDemoScene& s, QString& error) {
             // Can write straight into the scene, as a refused text leaves the size alone. When
             // the option is repeated, the last value counts.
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
             // The value is captured by copy, because the step runs long after this local is gone.
             // The other steps do the same.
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
        // After the centre and the tilt: the view as they make it becomes the
        // free orientation (and the north arrow shows).
        {QStringLiteral("free-rotation"), QString(), QStringLiteral("Turn the view freely (shows the north arrow)."),
         QString(),
         [](const QString&, TDemoScene& s, QString&) {
             s.Setup.push_back([](TWorldMapGL& m) { m.SetFreeRotation(true); });
             return true;
         }},
        {QStringLiteral("texture"), QStringLiteral("day|night|none"),
         QStringLiteral("The globe's surface: the shipped day or night picture, or the plain gradient."),
         QStringLiteral("day"),
         [](const QString& v, TDemoScene& s, QString& error) {
             const QString t = v.trimmed().toLower();
             // Day is the starting choice, so the last branch below only has to catch unknown
             // words. Case and outer spaces do not matter: " Night " is night.
             TMapTextureCat choice = mtcDay;
             if (t == QLatin1String("night"))
                 choice = mtcNight;
             else if (t == QLatin1String("none"))
                 choice = mtcNone;
             else if (t != QLatin1String("day")) {
                 error = QStringLiteral("The texture \"%1\" is not day, night or none.").arg(v);
                 return false;
             }
             s.Setup.push_back([choice](TWorldMapGL& m) { m.SetMapTexture(choice); });
             return true;
         }},
        {QStringLiteral("night-time"), QStringLiteral("\"YYYY-MM-DD HH:MM\""),
         QStringLiteral("Shade the night side and draw the terminator for this time (UTC)."), QString(),
         [](const QString& v, TDemoScene& s, QString& error) {
             double t = 0;
             if (!ParseUtcTimeText(v, t)) {
                 error = QStringLiteral("The night time \"%1\" is not a UTC time \"YYYY-MM-DD HH:MM\".").arg(v);
                 return false;
             }
             // One step for all three, with the time first, so that shading and terminator are not
             // switched on for another time.
             s.Setup.push_back([t](TWorldMapGL& m) {
                 m.SetNightTime(t);
                 m.SetNightShading(true);
                 m.SetNightTerminator(true);
             });
             return true;
         }},
        // The tool comes before the points, which are measured with it.
        {QStringLiteral("mode"), QStringLiteral("line|radius|area"), QStringLiteral("The tool of --measure."),
         QStringLiteral("line"),
         [](const QString& v, TDemoScene& s, QString& error) {
             const QString t = v.trimmed().toLower();
             if (t != QLatin1String("line") && t != QLatin1String("radius") && t != QLatin1String("area")) {
                 error = QStringLiteral("The measuring mode \"%1\" is not line, radius or area.").arg(v);
                 return false;
             }
             // Stored in lower case and trimmed, because --measure and MeasureOnMap compare it
             // with exact words. Without --measure it has no effect.
             s.MeasureTool = t;
             return true;
         }},
        {QStringLiteral("measure"), QStringLiteral("\"LAT,LON;LAT,LON;...\""),
         QStringLiteral("Measure from point to point (radius: centre and edge; area: the polygon, 3 points or more)."),
         QString(),
         [](const QString& v, TDemoScene& s, QString& error) {
             std::vector<TLatLon> points;
             if (!ParseLatLonListText(v, points)) {
                 error = QStringLiteral("The points \"%1\" are not LAT,LON;LAT,LON;... in degrees.").arg(v);
                 return false;
             }
             // An area with two points is refused here. A radius with three passes this test and
             // is refused by the next one, which wants exactly two.
             const size_t least = s.MeasureTool == QLatin1String("area") ? 3 : 2;
             if (points.size() < least) {
                 error = QStringLiteral("The %1 needs at least %2 points.").arg(s.MeasureTool).arg(least);
                 return false;
             }
             if (s.MeasureTool == QLatin1String("radius") && points.size() != 2) {
                 error = QStringLiteral("The radius takes two points: the centre and a point of the circle.");
                 return false;
             }
             // Copied out of the scene, as s is only a reference parameter; the step then carries
             // its own tool and points.
             const QString tool = s.MeasureTool;
             s.Setup.push_back([tool, points](TWorldMapGL& m) { MeasureOnMap(m, tool, points); });
             return true;
         }},
        {QStringLiteral("grid"), QString(),
         QStringLiteral("Draw the grid lines of the configuration (see --config) as the program does: its sets of "
                        "parallels and meridians and the equator, the tropics, the polar circles and the cardinal "
                        "meridians, each at the zoom levels of its layer."),
         QString(),
         [](const QString&, TDemoScene& s, QString&) {
             // Only noted here. The grid and the layer files queue no step: main builds their
             // objects from these fields and attaches them after the steps in Setup have run.
             s.Grid = true;
             return true;
         }},
        {QStringLiteral("config"), QStringLiteral("FILE"),
         QStringLiteral("The configuration file whose grid lines --grid draws (its section GridLines and the grid "
                        "options of Global), merged with the built-in default configuration."),
         QStringLiteral("the built-in default configuration"),
         [](const QString& v, TDemoScene& s, QString&) {
             // An empty name is the same as none: the built-in default is used, and main does not
             // complain that --grid is missing.
             s.ConfigFile = v;
             return true;
         }},
        {QStringLiteral("layer-file"), QStringLiteral("FILE"),
         QStringLiteral("Draw the map-data file (.mapdata or GeoJSON areas) as the program's layers do; may be given "
                        "more than once, the last on top."),
         QString(),
         [](const QString& v, TDemoScene& s, QString&) {
             s.LayerFiles.append(v);
             return true;
         }},
        {QStringLiteral("show-layer"), QStringLiteral("KEY"),
         QStringLiteral("Switch on the layer of that key (and the layers above it) that a layer file registered, "
                        "such as one its style leaves off; may be given more than once."),
         QString(),
         [](const QString& v, TDemoScene& s, QString&) {
             // Kept as text, since the layers exist only after the files are opened; main then
             // looks up each key and stops at one that is not found.
             s.ShownLayers.append(v.trimmed());
             return true;
         }},
        {QStringLiteral("hover"), QStringLiteral("LAT,LON"),
         QStringLiteral("Print the hint that the pointer resting at LAT,LON shows for the layer files; may be given "
                        "more than once."),
         QString(),
         [](const QString& v, TDemoScene& s, QString& error) {
             TLatLon p;
             if (!ParseLatLonText(v, p)) {
                 error = QStringLiteral("The hover point \"%1\" is not LAT,LON in degrees.").arg(v);
                 return false;
             }
             s.Hovers.push_back(p);
             return true;
         }},
        {QStringLiteral("list-labels"), QString(),
         QStringLiteral("Print the texts of the layer files' labels that the frame draws, one a line."), QString(),
         [](const QString&, TDemoScene& s, QString&) {
             s.ListLabels = true;
             return true;
         }},
        {QStringLiteral("text"), QStringLiteral("\"LAT,LON,TEXT\""),
         QStringLiteral("Write TEXT with its anchor (a yellow dot) at LAT,LON; may be given more than once."),
         QString(),
         [](const QString& v, TDemoScene& s, QString& error) {
             TLatLon p;
             QString text;
             if (!ParseTextAtText(v, p, text)) {
                 error = QStringLiteral("The text \"%1\" is not LAT,LON,TEXT with LAT and LON in degrees.").arg(v);
                 return false;
             }
             s.Setup.push_back([p, text](TWorldMapGL& m) {
                 // Each text adds itself to what the map already draws.
                 TMapNotifyEvent before = m.OnAfterDrawMap;
                 // The earlier callback is held by copy, as the member is replaced right here.
                 // With two texts the second calls the first and then draws itself, so they appear
                 // in the order given.
                 m.OnAfterDrawMap = [before, p, text](TBaseWorldMapGL& AMap) {
                     if (before)
                         before(AMap);
                     // Glyphs keep the depth of their anchor: over the
                     // curved globe they are drawn whatever lies below.
                     glDepthFunc(GL_ALWAYS);
                     AMap.DrawText(p, 0xFFFFFF, text, 1.001, FontListLucida);
                     // The dot is yellow, so red sits in the low byte of these colours: 0x00FFFF
                     // is full red and green without blue.
                     AMap.DrawPoint(p, 0x00FFFF, 5, 1.001);
                     // Without this, whatever is drawn next would ignore depth as well.
                     glDepthFunc(GL_LEQUAL);
                 };
             });
             return true;
         }},
    };
    return options;
}

// Only the first two commas divide: in "48.8,2.3,Paris, France" the second is at index 8, so the
// point is "48.8,2.3" and the text "Paris, France".
bool ParseTextAtText(const QString& AText, TLatLon& APoint, QString& AWritten)
{
    const qsizetype first = AText.indexOf(QLatin1Char(','));
    const qsizetype second = first < 0 ? -1 : AText.indexOf(QLatin1Char(','), first + 1);
    if (second < 0 || !ParseLatLonText(AText.left(second), APoint))
        return false;
    // The text is not trimmed, so a single space counts as text. For "1,2," the point is already
    // written when the empty text is refused.
    AWritten = AText.mid(second + 1);
    return !AWritten.isEmpty();
}

