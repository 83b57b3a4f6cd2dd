// Writes the seed inputs of every fuzz target, made by the program's own
// writers (and the small files of tests/data), into <folder>/<target>/:
//   fuzz-seeds <folder>
#include "FuzzSupport.h"
#include "app/UMainPlans.h"
#include "dialogs/FFlightPlanList.h"
#include "foundation/CorXML.h"
#include "foundation/CorZip.h"
#include "foundation/MapTypes.h"
#include "foundation/UConfig.h"
#include "livedata/UFeedConverters.h"
#include "livedata/UFlightTrackLine.h"
#include "mapdata/UBookmarks.h"
#include "mapdata/UMapDataFile.h"
#include "mapdata/UMapProject.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataFile.h"
#include "platform/simconnect/SimLinkProtocol.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <limits>

namespace {

// Has to be set before the first Seed call: with an empty folder the target "xml" would become the
// absolute path /xml.
QString gFolder;
// One counter for all targets, so the numbers within one target's folder have gaps. A seed added
// in the middle of main renames the ones written after it.
int gCount = 0;

// Writes one input file for a target, making the target's folder on first use. A failed write ends
// the whole program with exit code 1, so a run that finishes has written each seed.
void Seed(const char* ATarget, const QByteArray& ABytes)
{
    const QString folder = gFolder + u'/' + QString::fromLatin1(ATarget);
    QDir().mkpath(folder);
    const QString name = folder + QStringLiteral("/seed-%1").arg(++gCount);
    if (!FuzzWriteFile(name, ABytes)) {
        std::fprintf(stderr, "fuzz-seeds: cannot write %s\n", qPrintable(name));
        std::exit(1);
    }
}

// Reads a whole file. One that cannot be opened gives an empty array and no message, so a seed
// built from a fixture is then still written, with just its selector or separator bytes.
QByteArray FileBytes(const QString& AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts the selector in front as one raw byte, not as a digit: Selected(1, "ab") gives the three
// bytes 01 61 62. The value must fit into a byte.
QByteArray Selected(int ASelector, const QByteArray& ABytes)
{
    return QByteArray(1, char(ASelector)) + ABytes;
}

// Builds an element from plain literals. The name and the attribute names are read as Latin-1 but
// the values as UTF-8, so text beyond ASCII goes into a value as escaped UTF-8 bytes.
INodePtr Element(const char* AName, std::initializer_list<std::pair<const char*, const char*>> AAttrs)
{
    INodePtr node = NewNode(QString::fromLatin1(AName), ntElement);
    for (const auto& [name, value] : AAttrs)
        node->SetAttr(QString::fromLatin1(name), QString::fromUtf8(value));
    return node;
}

// Appends the record as a child node. Tables, airways, plans and tours are all nodes with
// children, so the same helper fills each of them.
void Add(const INodePtr& AList, const INodePtr& ARecord)
{
    AList->GetNodeList()->Add(ARecord);
}

// A small database with records of every kind.
void FillDatabase(TNavData& ADb)
{
    Add(ADb.DB_Airports, Element("Airport", {{"ID", "EDDF"},
                                             {"Name", "Frankfurt Main"},
                                             {"City", "Frankfurt"},
                                             {"Country", "Germany"},
                                             {"Lat", "50.033333"},
                                             {"Lon", "8.570556"}}));
    // Leaves out the city and the country, and adds a name beyond ASCII and the Disabled mark, so
    // the saved data holds both full and sparse airports.
    Add(ADb.DB_Airports, Element("Airport", {{"ID", "LSZH"},
                                             {"Name", "Z\xC3\xBCrich"},
                                             {"Lat", "47.464722"},
                                             {"Lon", "8.549167"},
                                             {"Disabled", "1"}}));
    // The two ends of one runway are separate records, with bearings half a turn apart: 69 + 180 =
    // 249. This end has an elevation, a frequency and a glide slope; the other has none of them
    // but gives a width.
    ADb.AddRunwayEnd(Element("Runway", {{"ID", "EDDF"},
                                        {"RwyNo", "07"},
                                        {"RwyOrd", "L"},
                                        {"Len", "13123"},
                                        {"Elev", "364"},
                                        {"Lat", "50.0"},
                                        {"Lon", "8.5"},
                                        {"Bearing", "69"},
                                        {"Freq", "110.70"},
                                        {"LOC", "69"},
                                        {"GlideSlope", "3.0"}}),
                     false);
    ADb.AddRunwayEnd(Element("Runway", {{"ID", "EDDF"},
                                        {"RwyNo", "25"},
                                        {"RwyOrd", "R"},
                                        {"Len", "13123"},
                                        {"Lat", "50.0"},
                                        {"Lon", "8.6"},
                                        {"Bearing", "249"},
                                        {"Width", "148"}}),
                     false);
    Add(ADb.DB_VORs, Element("VOR", {{"ID", "FFM"},
                                     {"Freq", "114.20"},
                                     {"Lat", "50.053611"},
                                     {"Lon", "8.637222"},
                                     {"Name", "Frankfurt"},
                                     {"Class", "H"},
                                     {"DME", "D"}}));
    Add(ADb.DB_NDBs, Element("NDB", {{"ID", "CHA"}, {"Freq", "382"}, {"Lat", "50.1"}, {"Lon", "8.2"}}));
    Add(ADb.DB_FIXes, Element("FIX", {{"ID", "ANEKI"}, {"Lat", "50.0"}, {"Lon", "9.0"}, {"Name", "Aneki"}}));
    // The one record here with children of its own: its waypoints hang below the airway node, in
    // the order of flight.
    INodePtr airway = Element("Airway", {{"ID", "UL607"}});
    Add(airway, Element("Waypoint", {{"ID", "AAA"}, {"Lat", "50"}, {"Lon", "8"}}));
    Add(airway, Element("Waypoint", {{"ID", "BBB"}, {"Lat", "51"}, {"Lon", "8"}}));
    Add(ADb.DB_Airways, airway);
    Add(ADb.DB_DMEs, Element("DMEStation", {{"ID", "FRD"},
                                            {"Freq", "108.20"},
                                            {"Lat", "50.0"},
                                            {"Lon", "8.6"},
                                            {"Name", "Frankfurt"},
                                            {"Type", "DME"},
                                            {"Channel", "19X"}}));
    // Names the runway in one piece, "25R", where the runway records split it into RwyNo "25" and
    // RwyOrd "R".
    Add(ADb.DB_Markers, Element("Marker", {{"Airport", "EDDF"},
                                           {"RwyName", "25R"},
                                           {"Type", "MM"},
                                           {"Lat", "50.01"},
                                           {"Lon", "8.6"},
                                           {"TrueHeading", "250"}}));
}

// Encodes a small picture in memory. The rectangle covers x 4 to 23 and y 4 to 13, so it cuts
// through the 8 by 8 blocks of JPEG and gives them more to encode than one flat colour.
QByteArray Jpeg(bool AGrey, bool AProgressive)
{
    QImage image(40, 24, AGrey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(4, 4, 20, 10, QColor(200, 30, 40));
    // Painting has to be finished before the writer reads the image.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setProgressiveScanWrite(AProgressive);
    writer.write(image);
    return bytes;
}

// A plan of an airport, a user point reached by an airway and an airport,
// positions in the user's number format.
INodePtr SamplePlan()
{
    // Each call builds a new tree, so a tour can take two plans without sharing nodes. The ID of
    // the user point agrees with its position: 47 degrees 30 minutes is 47.5.
    INodePtr plan = Element("FlightPlan", {{"Type", "IFR"}, {"Altitude", "35000"}, {"RouteType", "HighAlt"}});
    Add(plan, Element("Waypoint", {{"ID", "LSZH"}, {"Type", "Airport"}, {"Lat", "47.4582"}, {"Lon", "8.5481"},
                                   {"Descr", "Z\xC3\xBCrich"}}));
    Add(plan, Element("Waypoint", {{"ID", "4730N00800E"}, {"Type", "User"}, {"Lat", "47.5"}, {"Lon", "8"},
                                   {"Airway", "UN850"}}));
    Add(plan, Element("Waypoint", {{"ID", "LFSB"}, {"Type", "Airport"}, {"Lat", "47.59"}, {"Lon", "7.5291"},
                                   {"Airway", "Z55"}}));
    return plan;
}

// A simulator plan of two waypoints whose positions are written as APosition1
// and APosition2.
QByteArray Pln(const char* APosition1, const char* APosition2)
{
    // The positions are pasted in as raw bytes without escaping. Quotes and apostrophes are
    // allowed in element text, but a "<" or "&" would break the document, and bytes beyond ASCII
    // must be UTF-8 to match the declaration.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SimBase.Document Type=\"AceXML\" "
                      "version=\"1,0\">\r\n<FlightPlan.FlightPlan>\r\n<Title>KSEA to KPDX</Title>\r\n"
                      "<FPType>VFR</FPType><CruisingAlt>4500</CruisingAlt>\r\n"
                      "<ATCWaypoint id=\"KSEA\"><ATCWaypointType>Airport</ATCWaypointType><WorldPosition>") +
           APosition1 +
           "</WorldPosition><ICAO><ICAOIdent>KSEA</ICAOIdent></ICAO></ATCWaypoint>\r\n"
           "<ATCWaypoint id=\"WP1\"><ATCWaypointType>User</ATCWaypointType><WorldPosition>" +
           APosition2 +
           "</WorldPosition><ATCAirway>V23</ATCAirway><Descr>Lake</Descr></ATCWaypoint>\r\n"
           "</FlightPlan.FlightPlan>\r\n</SimBase.Document>\r\n";
}

// The UTF-16 little-endian text of a line file, lines ended by CR LF.
QByteArray Utf16Lines(const QString& AText)
{
    // The byte order mark goes in as an ordinary character and is stored like the rest of the
    // text. utf16() gives the host's byte order, so the result is little-endian on a little-endian
    // machine.
    QString text = QChar(0xFEFF) + AText;
    // Expects bare LF in the argument; a CR LF already there would come out as CR CR LF.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // The size counts 16-bit units, hence the doubling: "50:8\n" becomes 1 + 4 + 2 = 7 units or 14
    // bytes. The bytes are copied, so they outlive the local string.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Packs the entries in the order given and returns the archive's bytes. It goes through a
// temporary file, because the zip writer works on a file name.
QByteArray ZipOf(std::initializer_list<std::pair<const char*, QByteArray>> AEntries)
{
    const QString file = FuzzTempFile("seed.zip");
    const IZipPtr zip = NewZip();
    zip->CreateZip(file);
    for (const auto& [name, bytes] : AEntries)
        zip->AddBytes(QString::fromLatin1(name), bytes.constData(), bytes.size());
    // The directory of a zip stands at its end, so the file must be closed before it is read back.
    zip->Close();
    return FileBytes(file);
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 stands for wrong usage, 1 for a seed that could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds <folder>\n");
        return 2;
    }
    // The writers log what they saved, as the targets' readers do.
    FuzzUseOwnUserFolder();
    FuzzInitApp();
    gFolder = QString::fromLocal8Bit(argv[1]);
    // The fixtures are found through a path fixed at build time, so the working directory does not
    // matter for them; a relative output folder does depend on it.
    const QString data = QStringLiteral(HALVEX_SOURCE_DIR "/tests/data/");

    // XML and the configuration.
    const QByteArray config = DefaultConfigText();
    // The same text serves two targets, once as plain XML and once as a configuration.
    Seed("xml", config);
    Seed("config", config);
    // The value holds the characters that XML must escape, and the next one has letters of two and
    // three UTF-8 bytes. Further down, Leg carries only an attribute and Note only text.
    INodePtr doc = Element("Plan", {{"Name", "x & <y>"}, {"Unicode", "\xE2\x82\xAC \xC5\x81"}});
    Add(doc, Element("Leg", {{"From", "EDDF"}}));
    doc->GetNodeList()->AddNew(QStringLiteral("Note"), ntElement)->SetText(QStringLiteral("text"));
    Seed("xml", TXMLGenerator::ToBytes(doc, {QStringLiteral("xml version=\"1.0\"")}));
    // The same tree without the XML declaration. For the config target it is well-formed, but its
    // root is Plan.
    Seed("config", TXMLGenerator::ToBytes(doc));

    // Coordinates.
    const TLatLon p{50.5, -1.25};
    // The first three texts are one point in the program's own notations, with 50.5 being 50
    // degrees 30 minutes north and -1.25 being 1 degree 15 minutes west. The other two are typed
    // by hand: letters in front with a comma, and letters behind without any space.
    for (const QString& text : {LatLonToStr(p, -1), LatLonToDMS(p, 2), LatLonToDM(p, true),
                                QStringLiteral("N50 30 15.5, W001 15 00"), QStringLiteral("50N8E")})
        Seed("coords", text.toUtf8());

    // Textures.
    Seed("jpeg", Jpeg(false, false));
    // A grey picture has one colour component instead of three.
    Seed("jpeg", Jpeg(true, false));
    // Progressive files spread the coefficients over several scans, which a decoder handles
    // differently from the baseline files above.
    Seed("jpeg", Jpeg(false, true));

    // Bookmarks and map projects.
    TBookmarkArray bookmarks{{QStringLiteral("Home"), QStringLiteral("line 1\nline 2"), 50.123456785, 8.5},
                             {QStringLiteral("Z\u00FCrich"), QString(), -33.9, 151.2}};
    // The first bookmark has a line break inside its text, which JSON has to escape; the second
    // has an empty text and a southern latitude.
    Seed("bookmarks", BookmarksToJSON(bookmarks));
    const TMapProjectFolders folders =
        MakeProjectFolders(QStringLiteral("/home/u/maps/world.mapproj"), QStringLiteral("/opt/halvex"),
                           QStringLiteral("/home/u/.local/share/Corvane/halvex"));
    TMapProject project;
    // The angle brackets must be escaped by ToXML.
    project.Title = QStringLiteral("World <map>");
    project.SetBookmarks(bookmarks);
    Seed("mapproject", project.ToXML(folders).toUtf8());
    // The literal is read and written again, so the seed is what survives FromXML, in the
    // program's own spelling. It brings a view, a layer file below $(Program) and an element with
    // mixed content, which the project above does not set.
    Seed("mapproject",
         TMapProject::FromXML(QStringLiteral("<MapProject><View Center=\"50, 8\" Zoom=\"3\" Rotation=\"10\"/>"
                                             "<Options Name=\"LayerFiles\"><Option Name=\"File1\" "
                                             "Value=\"$(Program)\\Data\\cities.mapdata\"/></Options>"
                                             "<Extra>mixed <b>content</b></Extra></MapProject>"),
                              folders)
             ->ToXML(folders)
             .toUtf8());

    // Map data: a file of two layers, its entries on their own.
    TMapDataLayer points;
    points.Folder = QStringLiteral("points");
    points.HasGeometry = points.HasTable = true;
    // Two features for the two table rows below. The second has two paths, of three points and of
    // two, with the flag set both ways and with negative coordinates.
    points.Features = {
        TMapFeature{{TMapPath{false, {TMapPoint{500000000, 80000000}}}}},
        TMapFeature{{TMapPath{true, {TMapPoint{0, 0}, TMapPoint{10000000, 0}, TMapPoint{0, 10000000}}},
                     TMapPath{false, {TMapPoint{-1, -1}, TMapPoint{2, 2}}}}}};
    points.Table.Columns = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("latitude")};
    points.Table.AppendRow({QStringLiteral("a"), QStringLiteral("Alpha"), QStringLiteral("50")});
    // An empty cell still takes its place, so each row has as many cells as there are columns.
    points.Table.AppendRow({QStringLiteral("b"), QStringLiteral("B\u00E9ta"), QString()});
    TMapDataLayer table;
    table.Folder = QStringLiteral("places");
    // This layer sets no geometry; its position stands in the latitude and longitude columns.
    table.HasTable = true;
    table.Table.Columns = {QStringLiteral("id"), QStringLiteral("latitude"), QStringLiteral("longitude")};
    table.Table.AppendRow({QStringLiteral("p"), QStringLiteral("47.5"), QStringLiteral("-122.25")});
    TMapDataFile file;
    file.Layers = {points, table};
    Seed("mapdata", FuzzMapDataBytes(file));
    TMapDataFile single;
    single.Layers = {points};
    // Clears the name in the copy only; points is still used for the seeds below.
    single.Layers[0].Folder.clear();
    Seed("mapdata", FuzzMapDataBytes(single));
    // Selector 0 goes with geometry bytes and 1 with table bytes, here without the map data file
    // around them.
    Seed("mapgeometry", Selected(0, WriteGeometry(points.Features)));
    Seed("mapgeometry", Selected(1, WriteTable(points.Table)));
    Seed("mapgeometry", Selected(1, WriteTable(table.Table)));

    // Area files (small texts of ours).
    Seed("geojson",
         Selected(1, "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":"
                     "{\"id\":\"AA\",\"name\":\"A\"},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":"
                     "[[[0,0],[10,0],[10,10],[0,0]]]}}]}"));
    // The same triangle as above in TopoJSON. Its arc stores steps between points, to be summed
    // and then scaled: [0,0], [1000,0], [0,1000], [-1000,-1000] add up to (0,0), (1000,0),
    // (1000,1000), (0,0), and times 0.01 that is (0,0), (10,0), (10,10), (0,0).
    Seed("geojson",
         Selected(0, "{\"type\":\"Topology\",\"transform\":{\"scale\":[0.01,0.01],\"translate\":[0,0]},"
                     "\"objects\":{\"land\":{\"type\":\"GeometryCollection\",\"geometries\":[{\"type\":"
                     "\"Polygon\",\"arcs\":[[0]],\"properties\":{\"name\":\"A\"},\"id\":\"1\"}]}},"
                     "\"arcs\":[[[0,0],[1000,0],[0,1000],[-1000,-1000]]]}"));

    // FIR files and PMDG files: the test fixtures.
    Seed("fir", FileBytes(data + QStringLiteral("navdb/firlist.dat")) + '\0' +
                    FileBytes(data + QStringLiteral("navdb/firdisplay.dat")));
    // The position in this array is the selector, so the order must agree with the target's: 0 for
    // fixes, 3 for routes.
    const char* const pmdg[] = {"wpNavFIX.txt", "wpNavAID.txt", "wpNavAPT.txt", "wpNavRTE.txt"};
    for (int i = 0; i < 4; ++i)
        Seed("pmdg",
             Selected(i, FileBytes(data + QStringLiteral("navdb/pmdg/") + QString::fromLatin1(pmdg[i]))));

    // The navigation database and its members.
    TNavData db;
    FillDatabase(db);
    const QString navdb = FuzzTempFile("seed.navdb");
    // The database is saved to a file and read back, so the seed has exactly the bytes the program
    // writes.
    db.SaveDatabase(navdb);
    Seed("navdb", FileBytes(navdb));
    // The place in the array is the selector, from 0 for airports to 7 for markers. A new member
    // goes with a new loop limit below.
    const QStringList members[] = {NavAirportLines(db.DB_Airports), NavRunwayLines(db.DB_Runways),
                                   NavVORLines(db.DB_VORs),         NavNDBLines(db.DB_NDBs),
                                   NavFIXLines(db.DB_FIXes),        NavAirwayLines(db.DB_Airways),
                                   NavDMELines(db.DB_DMEs),         NavMarkerLines(db.DB_Markers)};
    for (int i = 0; i < 8; ++i)
        Seed("navmembers", Selected(i, NavMemberBytes(members[i])));

    // METARs: ordinary reports and the simulator's extended form.
    for (const char* metar :
         {"METAR KJFK 121651Z 31015G25KT 10SM FEW040 BKN250 22/12 A3002 RMK AO2",
          "EGLL 121650Z AUTO 24008KT 200V280 9999 -RA SCT012 BKN030 M01/M03 Q0998 NOSIG",
          "KSFO 121656Z VRB03KT 1 1/2SM R28L/2600FT BR OVC004 12/11 A2995",
          "KSEA&A1300 121650Z 27015G25KT&D980NG 10KM&B-1500&D3000 8ST005&ST001 3CI300 15/10 Q1013",
          "KSEA&A0 121650Z 27010KT 3621&B-1500&D3000 R16L/1200 -RA CLR 15/10 M02/M05 A2992"})
        Seed("metar", metar);

    // Web feeds (the fixtures), and the network data text: a saved file and
    // what the converters write for the fixtures.
    const QString live = data + QStringLiteral("livedata/");
    Seed("networkdata", FileBytes(live + QStringLiteral("whazzup.txt")));
    for (const char* feed : {"vatsim", "ivao", "adsb", "opensky"}) {
        const QByteArray json = FileBytes(live + QString::fromLatin1(feed) + QStringLiteral(".json"));
        Seed("feeds", json);
        // The converter gets only the text and a network name, not which feed it came from. Its
        // result is a second kind of input for the target that also takes the saved file.
        Seed("networkdata", JsonFeedToWhazzup(QString::fromUtf8(json), QStringLiteral("Net")).toUtf8());
    }

    // Flight-track lines as the program writes them.
    const double max = std::numeric_limits<double>::max();
    // The first fix is ordinary. The others strain the number format: 1e-6 and 1e16 invite
    // exponents, the largest double is used with both signs, and 0.1 has no exact binary form.
    for (const TTrackLineValues& fix :
         {TTrackLineValues{45000.5, 47.449, -122.3093, 1450, 1017, -3.25, 95, 340, 26.5, 8.25, -2, 15, 43200, 36000},
          TTrackLineValues{1234567.25, 1e-6, 1e16, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1},
          TTrackLineValues{max, -max, 0.1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}})
        Seed("trackline", FormatTrackLine(fix).toUtf8());
    // The comma inside the quotes belongs to the field: read that way the line has 12 fields,
    // split at each comma it has 13.
    Seed("trackline", "1,2,3,4,5,6,7,8,9,10,11,\"1,5\"");

    // The simulator's side of a session: two header bytes (request flags and
    // greeting, datum types: FLOAT64, STRING8, INT64), then its lines.
    auto simLines = [](std::initializer_list<std::vector<std::string>> ALines) {
        // Joins the fields with the protocol's own JoinLine, so the lines follow the format the
        // program itself uses.
        std::string text;
        for (const std::vector<std::string>& fields : ALines)
            text += simlink::JoinLine(fields);
        return QByteArray::fromStdString(text);
    };
    // After its first four fields a DATA line holds pairs of datum index and value: 0 with 47.449,
    // 1 with the title, 2 with 1500. The second DATA line writes the integer as 1E6.
    const QByteArray session = simLines({{"WELCOME", "1", "Scripted sim"},
                                         {"DATA", "7", "1", "0", "0", "47.449", "1", "Cessna 172", "2", "1500"},
                                         {"DATA", "7", "1", "0", "0", "47.5", "1", "Cessna 172", "2", "1E6"},
                                         {"METAR", "3", "KSEA", "KSEA 121650Z 27010KT 10SM CLR 15/10 Q1013"},
                                         {"NOMETAR", "4", "XXXX"},
                                         {"QUIT"}});
    // Covers the four combinations of the two low flag bits over the same session.
    for (int flags : {0, 1, 2, 3})
        Seed("simlink", QByteArray(1, char(flags)) + char(99) + session);
    // Flags 4 and 2 together, without a welcome or a quit line. The pairs come out of order, datum
    // 2 before 0 and 1 left out, with a value near the limit of a double, and the METAR text is
    // empty.
    Seed("simlink", QByteArray(1, char(4 | 2)) + char(99) +
                        simLines({{"DATA", "7", "1", "0", "2", "-1e308", "0", "0.5"}, {"METAR", "1", "EDDF", ""}}));

    // SimConnect.cfg in the form the tools write.
    Seed("simconfig", "[SimConnect]\r\nProtocol=IPv4\r\nAddress=127.0.0.1\r\nPort=50500\r\nMaxReceiveSize=4096\r\n"
                      "DisableNagle=0\r\n");
    // The same format written loosely: LF line ends, a comment, section 1 before section 0,
    // lower-case names, spaces around "=", and a port above 65535.
    Seed("simconfig", "; comment\n[SimConnect.1]\nProtocol=IPv6\nAddress=::1\nPort=70000\n[simconnect.0]\nport = 1\n");

    // Simulator plans: what the program writes, under each locale, and the
    // position forms of other writers (a decimal comma, the degree mark as
    // "\xC3\x82\xC2\xB0", minutes only, decimal degrees).
    {
        // Exported once; in the loop the document stays the same and the selector changes.
        const INodePtr document = ExportToFSXFlightPlan(SamplePlan());
        for (int locale = 0; locale < 4; ++locale)
            Seed("pln", Selected(locale, FSXFlightPlanFileBytes(document)));
        // Here commas have two jobs: the one in 58,20 is the decimal mark, while the one after the
        // seconds separates latitude, longitude and altitude.
        Seed("pln", Selected(2, Pln("N47\xC2\xB0 26' 58,20\",W122\xC2\xB0 18' 33,48\",+000433,00",
                                    "N46\xC2\xB0 50' 0,00\",W122\xC2\xB0 40' 0,00\",+004500,00")));
        // In S0 the sign is carried by the letter alone: 0 degrees 30 minutes south is -0.5,
        // though the number of degrees is zero. The longitude ends just short of 180 and the
        // altitude is negative.
        Seed("pln", Selected(0, Pln("N47\xC3\x82\xC2\xB0 26' 58.20\",W122\xC3\x82\xC2\xB0 18' 33.48\",+433.00",
                                    "S0\xC2\xB0 30' 0.00\",E179\xC2\xB0 59' 59.99\",-12.00")));
        // 26.97 minutes is 26 minutes 58.2 seconds, so the first position is the same place as in
        // the two seeds above.
        Seed("pln", Selected(1, Pln("N47\xC2\xB0 26.97',W122\xC2\xB0 18.558',+433", "47.449,-122.309,+0")));
    }

    // Our plan and tour files as the program saves them: a tour (low bit 0)
    // and a plan (1), under each locale.
    {
        const INodePtr tour = NewNode(QStringLiteral("Tour"), ntElement);
        tour->SetAttr(u"Name", QStringLiteral("Alps & <lakes>"));
        Add(tour, SamplePlan());
        Add(tour, SamplePlan());
        const QString tourFile = FuzzTempFile("seed.tourx");
        SaveTourFile(tour, tourFile);
        const QString planFile = FuzzTempFile("seed.fplx");
        SavePlanFile(SamplePlan(), planFile);
        for (int locale = 0; locale < 4; ++locale) {
            // The selector packs two values: the bits above the lowest hold the locale, so locale
            // 3 gives 6 for the tour and 7 for the plan.
            Seed("plans", Selected(locale * 2, FileBytes(tourFile)));
            Seed("plans", Selected(locale * 2 + 1, FileBytes(planFile)));
        }
    }

    // Plan text: the route finder's page; text tours.
    Seed("plantext", Selected(0, "Cruise altitude between FL330 and FL370\n"
                                 "KSEA SUMMA1 SUMMA V23 BTG KPDX\n"
                                 "Details:\n"
                                 "ID      FREQ   TRK   DIST   Coords                       Name/Remarks\n"
                                 "KSEA              0         N47.449 W122.309             SEATTLE-TACOMA\n"
                                 "SUMMA          16624        N47.062 W122.213             SUMMA\n"
                                 "BTG     116.60 18788        N45.747  W122.591            BATTLE GROUND\n"
                                 "KPDX           1789         N45.589                      PORTLAND\n"
                                 "Tracks are magnetic, distances are in nautical miles.\n"));
    // Each leg is a numbered line followed by two lines of names. The third has a comma after its
    // number where the others have a space.
    Seed("plantext", Selected(1, "TOUR LEGS\n1 KSEA-KPDX\nSeattle\nPortland\n2 KPDX-KSFO\nPortland\nSan "
                                 "Francisco\n3,KSFO-KLAX\na\nb\n"));

    // Sector files: plain (the test file), zipped, and entries packed by our
    // zip writer.
    {
        const QByteArray sector = FileBytes(data + QStringLiteral("navimport/sector/test.sct"));
        // Written with colons between degrees, minutes and seconds, a trailing comment, lower-case
        // names and one fix in plain degrees. KLO appears both as a VOR and as a fix.
        const QByteArray colons = "[VOR]\r\nKLO 114.85 N47:27:29 E008:33:21.5 ;Kloten\r\n[NDB]\r\nzh 375 "
                                  "N47:20:00 E008:30:00\r\n[FIXES]\r\nKLO N47:27:29 E008:33:21\r\nabcde 47 8\r\n";
        Seed("sector", Selected(0, sector));
        Seed("sector", Selected(0, colons));
        // The archive starts with an entry that is no sector file, followed by two that are.
        Seed("sector", Selected(1, ZipOf({{"readme.txt", "A sector file\n"}, {"a.sct", sector}, {"b.sct", colons}})));
        // Both sector texts in one input, parted by a NUL byte and without a zip around them.
        Seed("sector", Selected(2, sector + '\0' + colons));
    }

    // The update feed, then after a NUL byte the install-folder list.
    Seed("updatefeed",
         "{\"program\":\"Halvex\",\"version\":\"2026.2.1.1200\",\"released\":\"2026-02-01\",\"installers\":"
         "{\"linux-x64\":{\"address\":\"setup/Halvex_2026.2.1.deb?x=1\",\"size\":123456,\"sha256\":"
         "\"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\",\"build\":\"2026.2.1.1201-abc\"},"
         "\"Linux-ARM64\":{\"address\":\"https://example.org/../a%2Fb.deb\",\"size\":1,\"sha256\":"
         "\"0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef\"}},\"notes\":\"Line 1\\nLine 2\"}"
         "\0# install folders\n/opt/halvex\n  /usr/lib/halvex/  \n\nrelative/folder\n");
    // Has just the program and the version, so the installers, the release date and the notes are
    // absent.
    Seed("updatefeed", "{\"program\":\"Halvex\",\"version\":\"2020.1.1.0000\"}");

    // The chart index (the test file), with a time in its cycle in front.
    {
        const double time = 46000.5;
        // The time goes in front as the eight raw bytes of a double in the host's byte order, so
        // it has to be read back by copying the bytes, not by parsing text.
        QByteArray index(reinterpret_cast<const char*>(&time), sizeof time);
        Seed("charts", index + FileBytes(data + QStringLiteral("livedata/charts/d-tpp_Metafile.xml")));
    }

    // Map databases: line entries (UTF-16, CR LF, pairs separated by ":")
    // and FIR files in a zip, and one line entry alone.
    {
        // Besides plain pairs this has an END line, a ring that returns to its start at 10:10, an
        // empty line and a lone number without a partner.
        const QByteArray coast = Utf16Lines(QStringLiteral("47.5:8.5\n47.6:8.6\n-33.25:151.125\nEND\n10:10\n11:"
                                                           "10\n11:11\n10:10\n\n5\n"));
        const QByteArray borders = Utf16Lines(QStringLiteral("50:8\n51:9\n"));
        // The same coastline bytes fill two entries, as only the names need to differ.
        Seed("mapdb", Selected(0, ZipOf({{"coastlines.dat", coast},
                                         {"simplecoast.dat", coast},
                                         {"countries.dat", borders},
                                         {"firlist.dat", FileBytes(data + QStringLiteral("navdb/firlist.dat"))},
                                         {"firdisplay.dat", FileBytes(data + QStringLiteral("navdb/firdisplay.dat"))}})));
        Seed("mapdb", Selected(1, coast));
    }

    // The options window: the default configuration, then after a NUL byte
    // a colour theme, in both views.
    {
        const QByteArray theme = "<Colors><Option Name=\"BackgroundColor\" Type=\"Color\" Value=\"FF102030\"/>"
                                 "<Option Name=\"InitialZoom\" Type=\"Integer\" Value=\"3\"/></Colors>";
        // The NUL is added as a single char, which the byte array keeps as data, so the two texts
        // can be told apart again.
        Seed("options", Selected(0, config + '\0' + theme));
        Seed("options", Selected(1, config + '\0' + theme));
    }

    std::printf("fuzz-seeds: %d seeds written to %s\n", gCount, argv[1]);
    // The importers' files: X-Plane's, OurAirports', the FAA's (from the
    // test fixtures) and the CIFP.
    const QByteArray navDat = "2 47.43 -122.30 0 362 50 0 SE SEATTLE NDB\n"
                              "3 47.43 -122.31 350 11680 130 19.0 SEA SEATTLE VORTAC\n"
                              "12 47.43 -122.31 350 11680 130 0.0 SEA SEATTLE VORTAC DME\n99\n";
    // The airway below runs between these two fixes and repeats their positions.
    const QByteArray fixDat = "47.5 -122.5 ALKIA\n48.0 -123.0 CIVUD\n99\n";
    const QByteArray awyDat = "ALKIA 47.5 -122.5 CIVUD 48.0 -123.0 1 50 180 V4\n99\n";
    // Brings its own version header, unlike the other X-Plane texts, which get one put in front.
    // The runway width of 45.72 m is the 150 ft of the CSV table below.
    const QByteArray aptDat = "I\n1000 Version\n\n1 433 0 0 KSEA Seattle Tacoma Intl\n"
                              "100 45.72 1 0 0.25 1 3 0 16L 47.463 -122.308 0 0 3 2 1 0 "
                              "34R 47.431 -122.308 0 0 3 2 1 0\n99\n";
    // The quoted name contains a comma, which must not end the field.
    const QByteArray airportsCsv = "\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\","
                                   "\"iso_country\",\"municipality\",\"icao_code\"\n"
                                   "KSEA,large_airport,\"Seattle, Tacoma\",47.449,-122.309,US,Seattle,KSEA\n";
    // The second runway has idents but no positions. Its empty fields are still written out, so
    // both rows have the 16 fields of the header.
    const QByteArray runwaysCsv =
        "airport_ident,length_ft,width_ft,closed,le_ident,le_latitude_deg,le_longitude_deg,le_elevation_ft,"
        "le_heading_degT,le_displaced_threshold_ft,he_ident,he_latitude_deg,he_longitude_deg,he_elevation_ft,"
        "he_heading_degT,he_displaced_threshold_ft\n"
        "KSEA,11901,150,0,16L,47.463,-122.308,363,180,,34R,47.431,-122.308,347,0,\n"
        "KSEA,8500,150,0,16R,,,,,,34L,,,,,\n";
    // The frequency is in kHz here: 116800 is the same 116.80 MHz that the X-Plane text writes as
    // 11680.
    const QByteArray navaidsCsv = "ident,name,type,frequency_khz,latitude_deg,longitude_deg,magnetic_variation_deg,"
                                  "usageType,power,dme_channel,elevation_ft\n"
                                  "SEA,Seattle,VORTAC,116800,47.43,-122.31,19,BOTH,HIGH,115X,350\n";
    const QByteArray cifp = FileBytes(data + QStringLiteral("navimport/cifp/FAACIFP18"));
    const QByteArray cifpZip = FileBytes(data + QStringLiteral("navimport/cifp/CIFP_241128.zip"));
    const QByteArray faaZip = FileBytes(data + QStringLiteral("navimport/faa/23_Jan_2025_APT_CSV.zip"));
    const QByteArray header = "I\n1100 Version\n\n";
    // Each selector belongs to one importer's format, so text and number have to be changed
    // together. They run from 0 to 6 and go on with 9 to 11.
    Seed("navimport", Selected(0, header + navDat));
    Seed("navimport", Selected(1, header + fixDat));
    Seed("navimport", Selected(2, header + awyDat));
    Seed("navimport", Selected(3, aptDat));
    Seed("navimport", Selected(4, airportsCsv));
    Seed("navimport", Selected(5, runwaysCsv));
    Seed("navimport", Selected(6, navaidsCsv));
    Seed("navimport", Selected(9, cifp));
    Seed("navimport", Selected(10, cifpZip));
    Seed("navimport", Selected(11, faaZip));
    // Only an empty line stands in front here, in place of the header that the navimport seeds
    // carry.
    Seed("xplane", Selected(0, "\n" + navDat));
    Seed("xplane", Selected(2, "\n" + fixDat));
    Seed("xplane", Selected(4, "\n" + awyDat));
    // Three tables in one input, divided by NUL bytes; their order tells them apart.
    Seed("navtables", Selected(0, airportsCsv + '\0' + runwaysCsv + '\0' + aptDat));
    Seed("navtables", Selected(1, navaidsCsv));
    {
        IUnzipPtr zip = NewUnzip();
        zip->Open(data + QStringLiteral("navimport/faa/23_Jan_2025_APT_CSV.zip"));
        QByteArray tables;
        // The order of the names fixes the order of the tables in the seed.
        for (const char* name : {"APT_BASE.csv", "APT_RWY.csv", "APT_RWY_END.csv"}) {
            QStringList entries;
            zip->ListEntries(entries);
            // Compares the end of the name, so an entry inside a folder matches too. APT_RWY.csv
            // does not pick up APT_RWY_END.csv, as the two end differently.
            for (const QString& entry : entries)
                if (entry.endsWith(QLatin1String(name)))
                    tables += zip->ReadBytes(entry, 1 << 20);
            // Added even when no entry matched, so an absent table leaves an empty part and the
            // later ones keep their place.
            tables += '\0';
        }
        Seed("navtables", Selected(2, tables));
    }
    // This target takes the file's bytes as they are, without a selector.
    Seed("cifp", cifp);

    return 0;
}
