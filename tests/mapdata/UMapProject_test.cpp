// Map projects: reading and writing the project file (layout, encodings,
// numbers, the view and bookmarks, kept parts), paths converted between the
// file's forms and the configuration's, applying a project to a
// configuration tree with the default's help, building one from a
// configuration, the short text, and seeding a new configuration.
#include "mapdata/UMapProject.h"

#include "foundation/CorXML.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// In order: the project file's folder, the program folder and the configuration folder, each
// ending in a slash. None lies inside another, so a path in the tests below falls under one of
// them at most.
const TMapProjectFolders Folders = {"/home/u/projects/", "/opt/halvex/",
                                    "/home/u/.local/share/Corvane/halvex/"};

// Wraps the body in a format 1 root, so a test gives just the child elements it is about.
std::unique_ptr<TMapProject> Parse(const QString& ABody, const TMapProjectFolders& AFolders = Folders)
{
    return TMapProject::FromXML(
        "<?xml version=\"1.0\"?>\r\n<MapProject Format=\"1\">" + ABody + "</MapProject>", AFolders);
}

// Returns the message of a refused project, or "no error" when the text is accepted. An exception
// of another type is not caught here and fails the test.
QString ErrorOf(const QString& AText)
{
    try {
        TMapProject::FromXML(AText, Folders);
    } catch (const EMapProject& E) {
        return E.Message();
    }
    return "no error";
}

INodePtr Tree(const QByteArray& AText)
{
    return TXMLParser::LoadFromBytes(AText, "test.config");
}

// The text "(missing)" tells an option that is not there from one whose value is empty.
QString Value(const INodePtr& ATree, const QString& ASection, const QString& AName)
{
    const INodePtr option = FindOptionNode(FindOptionsSection(ATree, ASection), AName);
    return option ? option->GetAttr(u"Value") : QString("(missing)");
}

// The names of the children of a node, in order.
QStringList ChildNames(const INodePtr& ANode, bool AWithNameAttr = true)
{
    QStringList names;
    const INodeCollectionPtr children = ANode->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i) {
        const INodePtr child = children->GetItem(i);
        // The element name is taken as written, so the expected lists also show its letter case:
        // "option=ShowGrid" differs from "Option=ShowGrid".
        QString name = child->GetNodeName();
        if (AWithNameAttr && !child->GetAttr(u"Name").isEmpty())
            name += "=" + child->GetAttr(u"Name");
        names.append(name);
    }
    return names;
}

// The ASSERT needs a function that returns void. When the file cannot be opened it ends this
// helper, not the test that called it.
void WriteBytes(const QString& AFileName, const QByteArray& ABytes)
{
    QFile file(AFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ABytes);
}

// A file that cannot be opened reads as empty, so a caller's check on the content fails instead of
// this helper.
QByteArray ReadBytes(const QString& AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(MapProjectRead, RootAndParserFailures)
{
    // The root's name matches in any letter case, and blanks round the format number are ignored.
    EXPECT_EQ(TMapProject::FromXML("<mapproject Format=\" 2 \"/>", Folders)->Format, 2);
    EXPECT_EQ(ErrorOf("<?xml version=\"1.0\"?>\r\n<Config/>"),
              "It is not a map project: its root element is <Config>, not <MapProject>.");
    EXPECT_EQ(ErrorOf(""), "It holds no XML element.");
    // An element inside a comment does not count, so this text is as empty as the one before it.
    EXPECT_EQ(ErrorOf("<?xml version=\"1.0\"?><!-- <Nothing/> -->\r\n  "), "It holds no XML element.");
    EXPECT_EQ(ErrorOf("just text"), "It holds no XML element.");
    // What follows the bracket is the parser's own wording, so just the start of the message is
    // compared.
    EXPECT_TRUE(ErrorOf("<MapProject><Title></MapProject>").startsWith("It is not valid XML: ["))
        << ErrorOf("<MapProject><Title></MapProject>").toStdString();
    // A non-ASCII letter in an element name is refused as invalid XML, and so is a character
    // beyond the 16-bit range in an attribute name, which is the next case.
    EXPECT_TRUE(ErrorOf("<MapProject><Tïtle/></MapProject>").startsWith("It is not valid XML: "));
    EXPECT_TRUE(
        ErrorOf("<MapProject><Title a\U0001F600=\"1\"/></MapProject>").startsWith("It is not valid XML: "));
}

TEST(MapProjectRead, FormatAppVersionAndTitle)
{
    // "x" is no number, so the format falls back to 1. App keeps its outer blanks while the title
    // is trimmed. Dropping the comment leaves the blank on either side of it, hence the two spaces
    // in "Alps  & more".
    const auto project = TMapProject::FromXML("<MapProject Format=\"x\" App=\" Halvex \" "
                                              "Version=\"1.2\"><title>  Alps <!-- c --> &amp; more </title>"
                                              "</MapProject>",
                                              Folders);
    EXPECT_EQ(project->Format, 1);
    EXPECT_EQ(project->App, " Halvex ");
    EXPECT_EQ(project->Version, "1.2");
    EXPECT_EQ(project->Title, "Alps  & more");
    EXPECT_EQ(TMapProject::FromXML("<MapProject/>", Folders)->Format, 1);
    EXPECT_FALSE(project->View.Known);
}

TEST(MapProjectRead, ViewValues)
{
    // Coordinates beyond the ends are pulled in to them: 95 becomes 90 and 200 becomes 180. The
    // view counts as known all the same.
    auto project = Parse("<View Center=\"95, 200\" Zoom=\" 7 \" Rotation=\"12.5\" Tilt=\"30,-40\"/>");
    EXPECT_TRUE(project->View.Known);
    EXPECT_EQ(project->View.Latitude, 90);
    EXPECT_EQ(project->View.Longitude, 180);
    EXPECT_EQ(project->View.Zoom, 7);
    EXPECT_EQ(project->View.Rotation, 12.5);
    EXPECT_TRUE(project->View.Tilted);
    EXPECT_EQ(project->View.TiltLatitude, 30);
    EXPECT_EQ(project->View.TiltLongitude, -40);

    // Each part fails by itself: a fractional zoom and a rotation that is no number become 0, and
    // a tilt of three numbers is ignored. The view stays known because its center can be read.
    project = Parse("<VIEW Center=\"-100,-190.5\" Zoom=\"3.5\" Rotation=\"nan\" Tilt=\"1,2,3\"/>");
    EXPECT_TRUE(project->View.Known);
    EXPECT_EQ(project->View.Latitude, -90);
    EXPECT_EQ(project->View.Longitude, -180);
    EXPECT_EQ(project->View.Zoom, 0);
    EXPECT_EQ(project->View.Rotation, 0);
    EXPECT_FALSE(project->View.Tilted);

    // The center decides whether there is a view at all. It takes two finite numbers with a comma
    // between them; the valid zoom given here does not make up for a bad center.
    for (const char* center : {"", "1", "1,2,3", "a,2", "1;2", "inf,2"})
        EXPECT_FALSE(Parse(QString("<View Center=\"%1\" Zoom=\"4\"/>").arg(center))->View.Known) << center;
}

TEST(MapProjectRead, Bookmarks)
{
    // A bookmark out of range is dropped, not pulled in to the end as the view's center is: North
    // has latitude 95 and Far has longitude 180.5. Bad has no numeric latitude, and Other is not a
    // bookmark element. That leaves the blank-named one, the one in lower case and Home.
    const auto project = Parse("<Bookmarks>"
                               "<Bookmark Name=\"  \" Latitude=\"10\" Longitude=\"20\"/>"
                               "<Bookmark Name=\"North\" Latitude=\"95\" Longitude=\"0\"/>"
                               "<bookmark Latitude=\"-90\" Longitude=\"180\" Comment=\"two&#13;&#10;lines\"/>"
                               "<Bookmark Name=\"Far\" Latitude=\"1\" Longitude=\"180.5\"/>"
                               "<Bookmark Name=\"Bad\" Latitude=\"x\" Longitude=\"1\"/>"
                               "<Bookmark Name=\" Home \" Latitude=\" 47.5 \" Longitude=\"8.25\"/>"
                               "<Other Name=\"skip\" Latitude=\"1\" Longitude=\"1\"/>"
                               "</Bookmarks>");
    const TBookmarkArray& marks = project->Bookmarks();
    ASSERT_EQ(marks.size(), 3);
    EXPECT_EQ(marks[0].Name, "Bookmark 1");
    // The number given to an unnamed bookmark is not its place in the file. This one stands third
    // there, after the dropped North, and still becomes "Bookmark 2".
    EXPECT_EQ(marks[1].Name, "Bookmark 2");
    EXPECT_EQ(marks[1].Lat, -90);
    EXPECT_EQ(marks[1].Lon, 180);
    // The line break is written as character references in the file. As plain characters in an
    // attribute, an XML parser would turn it into blanks.
    EXPECT_EQ(marks[1].Comment, "two\r\nlines");
    EXPECT_EQ(marks[2].Name, "Home");
    EXPECT_EQ(marks[2].Lat, 47.5);
    EXPECT_FALSE(marks[2].Temporary);
}

TEST(MapProjectRead, OptionsGoToTheMapOrAreKept)
{
    // One input for both destinations: options that belong to the map go to Map(), and the rest go
    // to Kept() so that a later save can write them again.
    const auto project = Parse("<Options Name=\"global\">"
                               "<Option Name=\"HomeLatLon\" Type=\"LatLon\" Value=\"47.000,8.000\"/>"
                               "<Option Name=\"map.\" Value=\"1\"/>"
                               "<Option Name=\"map.cities.FillColor\" Type=\"Color\" Value=\"ff000000\"/>"
                               "<Option Name=\"LoadNavData\" Type=\"Boolean\" Value=\"0\"/>"
                               "<option Name=\"ShowGrid\" Value=\"-1\"/>"
                               "</Options>"
                               "<Options Name=\"GridLines\"/>"
                               "<Options Name=\"Layers\"><Option Name=\"map.cities\" Value=\"-1\"/><Option "
                               "Name=\"PaneWidth\" Value=\"300\"/>"
                               "</Options>");
    // Section names come out in their standard spelling, "global" as "Global". The empty GridLines
    // section stays in the map, because an empty section means something when the project is
    // applied.
    EXPECT_EQ(ChildNames(project->Map()),
              QStringList({"Options=Global", "Options=GridLines", "Options=Layers"}));
    const INodePtr global = FindOptionsSection(project->Map(), "Global");
    // "map.cities.FillColor" belongs to the map by its prefix, while a bare "map." with nothing
    // after it does not.
    EXPECT_EQ(ChildNames(global), QStringList({"Option=HomeLatLon", "Option=map.cities.FillColor"}));
    EXPECT_EQ(FindOptionNode(global, "HomeLatLon")->GetAttr(u"Type"), "LatLon");
    EXPECT_EQ(ChildNames(FindOptionsSection(project->Map(), "GridLines")), QStringList());
    // A section appears in the kept part if something in it was kept. GridLines had nothing to
    // keep, so it is missing here.
    EXPECT_EQ(ChildNames(project->Kept()), QStringList({"Options=Global", "Options=Layers"}));
    EXPECT_EQ(ChildNames(FindOptionsSection(project->Kept(), "Global")),
              QStringList({"Option=map.", "Option=LoadNavData", "option=ShowGrid"}));
}

TEST(MapProjectWrite, LayoutOfAWrittenProject)
{
    auto project = std::make_unique<TMapProject>();
    // The outer blanks are there to be trimmed at writing, and the quotes and the ampersand to be
    // escaped.
    project->Title = "  Rivers & \"Lakes\" é ";
    project->App = "Halvex";
    project->View.Known = true;
    project->View.Latitude = 43.5;
    // Rounded to 8 places this is zero, and it must be written as "0", without the minus sign.
    project->View.Longitude = -0.000000001;
    project->View.Zoom = 5;
    project->View.Rotation = 10.123456789;
    // The first bookmark has an empty comment, so its Comment attribute is left out. The tab in
    // the second is written as a character reference, since a plain tab in an attribute would be
    // read back as a blank.
    project->SetBookmarks({MakeBookmark("A<B", 1.5, 2, ""), MakeBookmark("C", -3, 4.25, "x\ty")});
    const INodePtr config = Tree(R"(<Config App="Halvex" Version="2">
        <Options Name="LayerFiles"><Option Name="Count" Type="Integer" Value="1"/>
          <Option Name="File1" Type="String" Value="Data/cities.mapdata"/></Options></Config>)");
    // App and Version of the configuration's root pass into the project and from there to the root
    // of the written file.
    auto built = TMapProject::FromConfig(config, {});
    // Keeping from no project changes nothing; the text expected below has no kept parts.
    project->KeepFrom(nullptr);
    // The title and the view are left out when there is none, but the Bookmarks element is written
    // even when empty. The relative path counts from the program folder, so it gets the $(Program)
    // macro and backslashes.
    const QString expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<MapProject Format=\"1\" App=\"Halvex\" Version=\"2\">\r\n"
        "  <Options Name=\"LayerFiles\">\r\n"
        "    <Option Name=\"Count\" Type=\"Integer\" Value=\"1\"/>\r\n"
        "    <Option Name=\"File1\" Type=\"String\" Value=\"$(Program)\\Data\\cities.mapdata\"/>\r\n"
        "  </Options>\r\n"
        "  <Bookmarks/>\r\n"
        "</MapProject>\r\n";
    EXPECT_EQ(built->ToXML(Folders), expected);

    // This project was not built from a configuration: it has no version, so the attribute is
    // missing, and no option sections.
    EXPECT_EQ(project->ToXML(Folders),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<MapProject Format=\"1\" App=\"Halvex\">\r\n"
              "  <Title>Rivers &amp; &quot;Lakes&quot; é</Title>\r\n"
              "  <View Center=\"43.5, 0\" Zoom=\"5\" Rotation=\"10.12345679\"/>\r\n"
              "  <Bookmarks>\r\n"
              "    <Bookmark Name=\"A&lt;B\" Latitude=\"1.5\" Longitude=\"2\"/>\r\n"
              "    <Bookmark Name=\"C\" Latitude=\"-3\" Longitude=\"4.25\" Comment=\"x&#9;y\"/>\r\n"
              "  </Bookmarks>\r\n"
              "</MapProject>\r\n");
}

TEST(MapProjectWrite, UnknownPartsSurviveInTheirPlaces)
{
    // The parts are deliberately out of order, and known sections are mixed with an unknown
    // section, unknown elements and an option outside the map.
    const auto project = TMapProject::FromXML(
        "<MapProject Format=\"2\"><Extra a=\"1\"><Inner>text</Inner></Extra>"
        "<Options Name=\"Future\"><Option Name=\"x\" Value=\"1\"/></Options>"
        "<Bookmarks/>"
        "<Options Name=\"Fleets\"><Option Name=\"File1\" Value=\"/srv/f.csv\"/><Note/></Options>"
        "<Later/>"
        "<Options Name=\"Global\"><Option Name=\"ShowGrid\" Value=\"0\"/><Option Name=\"LoadNavData\" "
        "Value=\"0\"/>"
        "</Options></MapProject>",
        Folders);
    EXPECT_EQ(project->Format, 2);
    const QString xml = project->ToXML(Folders);
    const auto again = TMapProject::FromXML(xml, Folders);
    const INodePtr root = Tree(xml.toUtf8());
    // The written order does not follow the input: the known sections come first, then the unknown
    // section Future, then the bookmarks, then the other unknown elements in the order they were
    // read.
    EXPECT_EQ(ChildNames(root), QStringList({"Options=Global", "Options=Fleets", "Options=Future",
                                             "Bookmarks", "Extra", "Later"}));
    // The file read was of format 2, but what is written is this code's own format, 1, whatever
    // was read.
    EXPECT_EQ(root->GetAttr(u"Format"), "1");
    // An element that is no option survives inside a known section, after that section's options.
    EXPECT_EQ(ChildNames(FindOptionsSection(root, "Fleets")), QStringList({"Option=File1", "Note"}));
    // ShowGrid comes from the map and LoadNavData from the kept part. Both end up in one Global
    // section, the map's option first.
    EXPECT_EQ(ChildNames(FindOptionsSection(root, "Global")),
              QStringList({"Option=ShowGrid", "Option=LoadNavData"}));
    EXPECT_TRUE(xml.contains("  <Extra a=\"1\">\r\n    <Inner>text</Inner>\r\n  </Extra>\r\n"));
    // Reading the written text and writing it again gives the same text, so repeated saves do not
    // move the parts about.
    EXPECT_EQ(again->ToXML(Folders), xml);
}

// A kept element of mixed content (text beside elements) is written the
// same at every save: its text is trimmed, like that of a text-only element.
TEST(MapProjectWrite, MixedContentIsStableOverSaves)
{
    QString xml = TMapProject::FromXML("<MapProject><Note>first <b>bold</b>  last\r\n</Note></MapProject>", Folders)
                      ->ToXML(Folders);
    EXPECT_TRUE(xml.contains("  <Note>\r\n    first\r\n    <b>bold</b>\r\n    last\r\n  </Note>\r\n"))
        << xml.toStdString();
    const QString first = xml;
    // The line breaks and indents of one save are text to the next read. If they were not trimmed,
    // they would add up from save to save.
    for (int save = 0; save < 3; ++save) {
        xml = TMapProject::FromXML(xml, Folders)->ToXML(Folders);
        EXPECT_EQ(xml, first) << "save " << save;
    }
}

TEST(MapProjectPaths, ReadIntoConfigurationForm)
{
    // Only certain options hold a path: File with a number in LayerFiles and Fleets, and DataSet
    // with a number in MapData. "File", "File1a", "Count", "DataSet3Layer" and File1 in Global
    // pass through unchanged. A layer file inside the program folder becomes relative to it, with
    // forward slashes, while a fleet file stays absolute.
    const struct
    {
        // A bare name counts from the project's folder and may leave it: "..\shared\x.mapdata"
        // gives /home/u/shared/x.mapdata. "$(Program)\" with nothing after it is not taken as a
        // macro but as such a name. In a data set the path is everything after the fourth bar, so
        // the bar in "coast|1.mapdata" is part of the path; a value with just three bars has no
        // path and is left as it is.
        QString Section, Name, Value, Expected;
    } cases[] = {
        {"LayerFiles", "File1", "$(Program)\\Data\\cities.mapdata", "Data/cities.mapdata"},
        {"layerfiles", "file12", "$(program)/Data/cities.mapdata", "Data/cities.mapdata"},
        {"LayerFiles", "File2", "$(Config)\\my.mapdata", "/home/u/.local/share/Corvane/halvex/my.mapdata"},
        {"LayerFiles", "File3", "my.mapdata", "/home/u/projects/my.mapdata"},
        {"LayerFiles", "File4", "..\\shared\\x.mapdata", "/home/u/shared/x.mapdata"},
        {"LayerFiles", "File5", "/opt/halvex/Data/x.mapdata", "Data/x.mapdata"},
        {"LayerFiles", "File6", "/srv/x.mapdata", "/srv/x.mapdata"},
        {"LayerFiles", "File7", "  ", "  "},
        {"LayerFiles", "File", "my.mapdata", "my.mapdata"},
        {"LayerFiles", "File1a", "my.mapdata", "my.mapdata"},
        {"LayerFiles", "Count", "3", "3"},
        {"LayerFiles", "File8", "$(Program)\\", "/home/u/projects/$(Program)"},
        // The rest after a macro stays inside the macro's folder.
        {"LayerFiles", "File9", "$(Program)\\\\etc\\x.mapdata", "etc/x.mapdata"},
        // and ".." stops at that folder, for both macros.
        {"LayerFiles", "File10", "$(Program)\\..\\..\\etc\\x", "etc/x"},
        {"LayerFiles", "File11", "$(Program)/Data/../../../etc/x", "etc/x"},
        {"LayerFiles", "File12", "$(Program)\\Data\\..\\x.mapdata", "x.mapdata"},
        {"LayerFiles", "File13", "$(Config)\\..\\..\\etc\\x", "/home/u/.local/share/Corvane/halvex/etc/x"},
        {"LayerFiles", "File14", "$(Config)\\a\\..\\..\\b.mapdata", "/home/u/.local/share/Corvane/halvex/b.mapdata"},
        {"Fleets", "File2", "$(Program)\\..\\..\\etc\\x.csv", "/opt/halvex/etc/x.csv"},
        {"MapData", "DataSet1", "1|0|9|-|builtin:Coastlines", "1|0|9|-|builtin:Coastlines"},
        {"MapData", "DataSet2", "1|0|9|-|$(Program)\\Data\\coast|1.mapdata", "1|0|9|-|Data/coast|1.mapdata"},
        {"MapData", "DataSet3", "1|0|9|coast.mapdata", "1|0|9|coast.mapdata"},
        {"MapData", "DataSet3Layer", "coast.mapdata", "coast.mapdata"},
        {"Fleets", "File1", "$(Program)\\Fleets\\a.csv", "/opt/halvex/Fleets/a.csv"},
        {"Global", "File1", "a.mapdata", "a.mapdata"},
    };
    // The false asks for the direction from the file to the configuration; the next test passes
    // true for the way back.
    for (const auto& c : cases)
        EXPECT_EQ(MapPathOption(c.Section, c.Name, c.Value, false, Folders), c.Expected)
            << c.Section.toStdString() << " " << c.Name.toStdString();

    // A project inside the program folder: its bare names are the program
    // folder's, relative in the configuration.
    const TMapProjectFolders inside =
        MakeProjectFolders("/opt/halvex/Data/Halvex.mapproj", "/opt/halvex", "");
    // The project folder is the folder of the project file. The program folder was given without
    // its final slash and gets one, but an empty folder stays empty instead of becoming "/".
    EXPECT_EQ(inside.ProjectFolder, "/opt/halvex/Data/");
    EXPECT_EQ(inside.ProgramFolder, "/opt/halvex/");
    EXPECT_EQ(inside.ConfigFolder, "");
    // The bare name resolves to /opt/halvex/Data/cities.mapdata, which lies in the program folder
    // and is therefore shortened to Data/cities.mapdata.
    EXPECT_EQ(MapPathOption("LayerFiles", "File1", "cities.mapdata", false, inside), "Data/cities.mapdata");
    EXPECT_EQ(MakeProjectFolders("", "", "").ProjectFolder, "");
}

TEST(MapProjectPaths, WrittenInFileForm)
{
    // A path in the project's folder is written without a macro, one in the program or
    // configuration folder with its macro, and all of these with backslashes. A path outside the
    // three folders stays as it was, forward slashes included.
    const struct
    {
        QString Section, Name, Value, Expected;
    } cases[] = {
        {"LayerFiles", "File1", "Data/cities.mapdata", "$(Program)\\Data\\cities.mapdata"},
        {"LayerFiles", "File2", "Data\\cities.mapdata", "$(Program)\\Data\\cities.mapdata"},
        {"LayerFiles", "File3", "/home/u/projects/sub/my.mapdata", "sub\\my.mapdata"},
        {"LayerFiles", "File4", "/home/u/.local/share/Corvane/halvex/aviation.mapdata",
         "$(Config)\\aviation.mapdata"},
        {"LayerFiles", "File5", "/srv/x.mapdata", "/srv/x.mapdata"},
        // Another letter case is another folder: written absolute.
        {"LayerFiles", "File6", "/Opt/Halvex/x.mapdata", "/Opt/Halvex/x.mapdata"},
        {"MapData", "DataSet1", "1|0|9|-|builtin:Coastlines", "1|0|9|-|builtin:Coastlines"},
        {"MapData", "DataSet2", "1|0|9|-|Data/coast.mapdata", "1|0|9|-|$(Program)\\Data\\coast.mapdata"},
        {"Fleets", "File1", "/opt/halvex/Fleets/a.csv", "$(Program)\\Fleets\\a.csv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapPathOption(c.Section, c.Name, c.Value, true, Folders), c.Expected)
            << c.Value.toStdString();
        // And back into the configuration's form.
        const QString back = MapPathOption(c.Section, c.Name, c.Expected, false, Folders);
        // The comparison is with the file form, not with the first value, because two spellings
        // can share one file form: "Data/cities.mapdata" and "Data\cities.mapdata" both come back
        // with a forward slash.
        EXPECT_EQ(MapPathOption(c.Section, c.Name, back, true, Folders), c.Expected) << c.Value.toStdString();
    }
    // A blank path gives an empty one in both directions; it must not turn into the name of a
    // folder.
    EXPECT_EQ(MakeProjectPath("  ", Folders), "");
    EXPECT_EQ(ResolveProjectPath("", false, Folders), "");
}

TEST(MapProjectApply, SectionsReplacedOrMerged)
{
    // The default gives captions and values that differ from those of the configuration and the
    // project, so each check below shows which of the three an option came from.
    const INodePtr defaults = Tree(R"(<Config>
        <Options Name="Global">
          <Option Name="HomeLatLon" Type="LatLon" Caption="Home" Value="0.000,0.000"/>
          <Option Name="ShowGrid" Type="Boolean" Caption="Grid" Value="-1"/>
          <Option Name="LoadNavData" Type="Boolean" Value="-1"/>
        </Options>
        <Options Name="GridLines"><Option Name="Count" Value="2"/></Options>
        <Options Name="LayerFonts"><Option Name="map.cities" Value="Arial"/></Options>
        <Options Name="LayerFiles"><Option Name="Count" Caption="Files" Value="0"/></Options>
      </Config>)");
    const INodePtr config = Tree(R"(<Config>
        <Options Name="Global">
          <Option Name="HomeLatLon" Type="LatLon" Value="1.000,1.000"/>
          <Option Name="ShowGrid" Type="Boolean" Value="0"/>
          <Option Name="LoadNavData" Type="Boolean" Value="0"/>
          <Option Name="map." Value="own"/>
        </Options>
        <Options Name="GridLines"><Option Name="Count" Value="5"/></Options>
        <Options Name="Layers"><Option Name="map.cities" Value="0"/><Option Name="PaneWidth" Value="250"/></Options>
        <Options Name="Fleets"><Option Name="File1" Value="/srv/f.csv"/></Options>
        <Options Name="Other"><Option Name="x" Value="1"/></Options>
      </Config>)");
    // The project also carries options outside the map, "map.", LoadNavData and PaneWidth, with
    // values of their own. None of these may reach the configuration.
    const auto project =
        Parse("<Options Name=\"Global\"><Option Name=\"HomeLatLon\" Type=\"LatLon\" Value=\"47.000,8.000\"/>"
              "<Option Name=\"map.\" Value=\"project\"/><Option Name=\"LoadNavData\" Value=\"-1\"/></Options>"
              "<Options Name=\"GridLines\"/>"
              "<Options Name=\"Layers\"><Option Name=\"map.cities\" Value=\"-1\"/><Option Name=\"PaneWidth\" "
              "Value=\"999\"/>"
              "</Options>"
              "<Options Name=\"LayerFiles\"><Option Name=\"Count\" Type=\"Integer\" Value=\"1\"/>"
              "<Option Name=\"File1\" Value=\"$(Program)\\Data\\cities.mapdata\"/></Options>");
    project->ApplyTo(config, defaults);

    // Global: the project's map option, the default's for the one it lacks,
    // the configuration's own for options outside the map.
    EXPECT_EQ(Value(config, "Global", "HomeLatLon"), "47.000,8.000");
    // Neither the project nor the configuration has a caption for this option, so it can come from
    // the default alone. The value is still the project's.
    EXPECT_EQ(FindOptionNode(FindOptionsSection(config, "Global"), "HomeLatLon")->GetAttr(u"Caption"),
              "Home");
    // The configuration had 0 here. The project says nothing about this map option, so the
    // default's -1 replaces it.
    EXPECT_EQ(Value(config, "Global", "ShowGrid"), "-1");
    EXPECT_EQ(FindOptionNode(FindOptionsSection(config, "Global"), "ShowGrid")->GetAttr(u"Caption"), "Grid");
    // Both the project and the default say -1, but the option is outside the map and the
    // configuration's 0 stays.
    EXPECT_EQ(Value(config, "Global", "LoadNavData"), "0");
    EXPECT_EQ(Value(config, "Global", "map."), "own");
    // Layers: the visibility applied, the pane's option kept.
    EXPECT_EQ(Value(config, "Layers", "map.cities"), "-1");
    // Neither the project's 999 nor a missing default touches the 250 of the configuration.
    EXPECT_EQ(Value(config, "Layers", "PaneWidth"), "250");
    // An empty whole section replaces the configuration's.
    EXPECT_EQ(ChildNames(FindOptionsSection(config, "GridLines")), QStringList());
    // Whole sections the project does not carry come from the default, or go.
    EXPECT_EQ(Value(config, "LayerFonts", "map.cities"), "Arial");
    // Neither the project nor the default has this section, so it is removed together with its
    // file.
    EXPECT_EQ(FindOptionsSection(config, "Fleets"), nullptr);
    // The macro was already resolved when the project was read; applying copies the configuration
    // form.
    EXPECT_EQ(Value(config, "LayerFiles", "File1"), "Data/cities.mapdata");
    // Options of a section that is replaced as a whole get the default's caption too.
    EXPECT_EQ(FindOptionNode(FindOptionsSection(config, "LayerFiles"), "Count")->GetAttr(u"Caption"),
              "Files");
    // Global, Layers and Other keep their places. GridLines stood second and is now near the end,
    // because a whole section is taken out and added anew. LayerFills is in none of the three
    // inputs and is still created, empty.
    EXPECT_EQ(ChildNames(config),
              QStringList({"Options=Global", "Options=Layers", "Options=Other", "Options=LayerFiles",
                           "Options=LayerFonts", "Options=GridLines", "Options=LayerFills"}));

    // Without a default, sections the project lacks simply go (whole) or
    // lose their map options (partial).
    const INodePtr bare = Tree(R"(<Config><Options Name="LayerFills"><Option Name="a.ListFile" Value="f"/>
        <Option Name="a.Fill" Value="x"/></Options><Options Name="MapData"><Option Name="DataSetCount" Value="1"/>
        </Options></Config>)");
    // A new project carries nothing, which shows what applying does by itself when there is no
    // default to fill in.
    TMapProject().ApplyTo(bare, nullptr);
    // "a.Fill" is a map option and goes; "a.ListFile" is the configuration's own and stays.
    EXPECT_EQ(ChildNames(FindOptionsSection(bare, "LayerFills")), QStringList({"Option=a.ListFile"}));
    EXPECT_EQ(FindOptionsSection(bare, "MapData"), nullptr);
    // Global was not in this configuration at all; applying creates it.
    EXPECT_NE(FindOptionsSection(bare, "Global"), nullptr);
    // Without a configuration the call must simply return; the test passes if nothing is thrown.
    TMapProject().ApplyTo(nullptr, defaults);
}

TEST(MapProjectConfig, BuiltFromAConfigurationAndAppliedBack)
{
    // The input holds cases that must not pass into a project: a caption, the option LoadNavData,
    // and a fill section with nothing but a list folder. The empty Fleets section must pass.
    const INodePtr config = Tree(R"(<Config App="Halvex" Version="3.1">
        <Options Name="Global">
          <Option Name="HomeLatLon" Type="LatLon" Caption="Home" Value="47.000,8.000"/>
          <Option Name="LoadNavData" Type="Boolean" Value="0"/>
          <Option Name="net.server" Type="String" Value="example"/>
        </Options>
        <Options Name="LayerFiles"><Option Name="Count" Type="Integer" Value="2"/>
          <Option Name="File1" Type="String" Value="Data/cities.mapdata"/>
          <Option Name="File2" Type="String" Value="/home/u/projects/mine.mapdata"/></Options>
        <Options Name="Fleets"/>
        <Options Name="LayerFills"><Option Name="map.x.ListFolder" Value="/tmp"/></Options>
      </Config>)");
    // A temporary bookmark is left out of a project, so just Zurich is expected further down.
    TBookmark temporary = MakeBookmark("measure", 1, 2, "");
    temporary.Temporary = true;
    const auto project =
        TMapProject::FromConfig(config, {MakeBookmark("Zurich", 47.37, 8.54, "line 1\nline 2"), temporary});
    EXPECT_EQ(project->App, "Halvex");
    EXPECT_EQ(project->Version, "3.1");
    EXPECT_EQ(project->Format, 1);
    EXPECT_FALSE(project->View.Known);
    // LayerFills is missing because its one option does not belong to the map. Fleets is empty but
    // is carried, so that applying the project can empty that section.
    EXPECT_EQ(ChildNames(project->Map()),
              QStringList({"Options=Global", "Options=LayerFiles", "Options=Fleets"}));
    EXPECT_EQ(ChildNames(FindOptionsSection(project->Map(), "Global")),
              QStringList({"Option=HomeLatLon", "Option=net.server"}));
    // Captions are not stored in a project; applying it takes them from the default.
    EXPECT_EQ(FindOptionNode(FindOptionsSection(project->Map(), "Global"), "HomeLatLon")->GetAttr(u"Caption"),
              "");
    ASSERT_EQ(project->Bookmarks().size(), 1);

    // In the short text the option names are in lower case, paths keep the configuration's form,
    // and the empty Fleets section has no heading. Bookmark fields are parted by tabs, and the
    // line break in the comment becomes a backslash and an n, which keeps one bookmark to a line.
    EXPECT_EQ(project->Text(), "[Global]\n"
                               "homelatlon=47.000,8.000\n"
                               "net.server=example\n"
                               "[LayerFiles]\n"
                               "count=2\n"
                               "file1=Data/cities.mapdata\n"
                               "file2=/home/u/projects/mine.mapdata\n"
                               "[Bookmarks]\n"
                               "Zurich\t47.37\t8.54\tline 1\\nline 2\n");

    // Through the file form and back into a fresh configuration.
    const QString xml = project->ToXML(Folders);
    // The file lies in the project's folder, so it is written as a bare name and a project moved
    // together with its files still finds them.
    EXPECT_TRUE(xml.contains("Value=\"mine.mapdata\"")) << xml.toStdString();
    const auto again = TMapProject::FromXML(xml, Folders);
    // The tree starts without any section, so whatever is found below came through the file.
    const INodePtr fresh = Tree("<Config/>");
    again->ApplyTo(fresh, nullptr);
    EXPECT_EQ(Value(fresh, "LayerFiles", "File1"), "Data/cities.mapdata");
    EXPECT_EQ(Value(fresh, "LayerFiles", "File2"), "/home/u/projects/mine.mapdata");
    EXPECT_EQ(Value(fresh, "Global", "HomeLatLon"), "47.000,8.000");
    // The empty section went through the file as well and is there after applying.
    EXPECT_NE(FindOptionsSection(fresh, "Fleets"), nullptr);
    // Equal short texts mean that the map options and bookmarks came through the file unchanged.
    EXPECT_EQ(again->Text(), project->Text());
}

TEST(MapProjectConfig, TextSortsLinesAndSkipsBlankValues)
{
    const auto project =
        Parse("<Options Name=\"Layers\"><Option Name=\"b\" Value=\"1\"/><Option Name=\"A\" Value=\"2\"/>"
              "<Option Name=\"_c\" Value=\" \"/><Option Name=\"B2\" Value=\" x \"/></Options>"
              "<Options Name=\"GridLines\"/>");
    // Whole lines are sorted, not names: "b2=" comes before "b=" because the digit 2 sorts before
    // the equals sign. "_c" has a blank value and is skipped, the blanks round "x" are kept, and
    // the Bookmarks heading is there even without bookmarks.
    EXPECT_EQ(project->Text(), "[Layers]\na=2\nb2= x \nb=1\n[Bookmarks]\n");
}

TEST(MapProjectConfig, KeepFromCopiesTheKeptPart)
{
    const auto source = Parse("<Extra/><Options Name=\"Future\"/>");
    TMapProject target;
    target.KeepFrom(source.get());
    EXPECT_EQ(ChildNames(target.Kept()), QStringList({"Extra", "Options=Future"}));
    // The nodes are copies. Shared nodes would let a change in one project show in the other.
    EXPECT_NE(target.Kept()->GetNodeList()->GetItem(0), source->Kept()->GetNodeList()->GetItem(0));
    // Copying from itself must not clear the kept part before reading it, and copying from no
    // project leaves it alone; the check below sees the same two nodes after both calls.
    target.KeepFrom(&target);
    target.KeepFrom(nullptr);
    EXPECT_EQ(ChildNames(target.Kept()), QStringList({"Extra", "Options=Future"}));
}

TEST(MapProjectText, CharactersAndNumbers)
{
    // The tilde, 126, is the last character left as it is; from 127 on each is written as a
    // number. A surrogate pair becomes one number, 128512, and a lone surrogate is written with
    // its own value, 55296.
    EXPECT_EQ(EncodeNonASCII(QString::fromUtf16(u"a~\u007f\u00e9\U0001F600\xD800x")),
              "a~&#127;&#233;&#128512;&#55296;x");
    // The apostrophe stays plain, while the tab and the control character become references.
    EXPECT_EQ(EscapeXMLText("<a & \"b\" 'c'>\t\x01"), "&lt;a &amp; &quot;b&quot; 'c'&gt;&#9;&#1;");

    // The decimal number is rounded to 8 places, ties to even, as the bookmark
    // file rounds: the binary product V * 1e8 would take 0.000000015 to 1E-8.
    const struct
    {
        double Value;
        const char* Text;
    } floats[] = {
        {43.5, "43.5"},
        {0.000000001, "0"},
        {-0.000000001, "0"},
        {-12.3456789049, "-12.3456789"},
        {180, "180"},
        {0.000000015, "2E-8"},
        {0.000000025, "2E-8"},
        {-0.000000035, "-4E-8"},
        {47.123456785, "47.12345678"},
        {47.123456795, "47.1234568"},
        {47.123456787, "47.12345679"},
        {0.000000005, "0"},
        {0.000000006, "1E-8"},
    };
    // 0.000000015 and 0.000000025 lie halfway, at 1.5 and 2.5 units of the eighth place, and both
    // go to 2. Halfway at 47.123456795 goes up to an even 80, whose final zero is dropped. Values
    // that round to zero lose their sign.
    for (const auto& f : floats)
        EXPECT_EQ(ProjectFloatToStr(f.Value), f.Text) << f.Text;
    double value = 0;
    // Blanks round the number and an exponent are accepted; a decimal comma, an infinity and a NaN
    // are refused below.
    EXPECT_TRUE(TryProjectStrToFloat(" -1.5e1 ", value));
    EXPECT_EQ(value, -15);
    EXPECT_FALSE(TryProjectStrToFloat("1,5", value));
    EXPECT_FALSE(TryProjectStrToFloat("inf", value));
    EXPECT_FALSE(TryProjectStrToFloat("NaN", value));
    double a = 0, b = 0;
    EXPECT_TRUE(TryParseNumberPair(" 1.5 , -2 ", a, b));
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, -2);
    // The trailing comma makes a third, empty part, so this is no pair.
    EXPECT_FALSE(TryParseNumberPair("1,2,", a, b));
}

TEST(MapProjectFile, UnicodeSurvivesSaveAndLoad)
{
    const QString folder = testsupport::TempFolder();
    const QString file = folder + "/map.mapproj";
    auto project = std::make_unique<TMapProject>();
    project->Title = QString::fromUtf16(u"Zürich \U0001F600 map");
    project->SetBookmarks(
        {MakeBookmark(QString::fromUtf16(u"Genève"), 46.2, 6.15, QString::fromUtf16(u"\U0001D11E"))});
    const TMapProjectFolders folders = MakeProjectFolders(file, "/opt/halvex/", "");
    project->SaveToFile(file, folders);
    // No file with this ending may stay beside the saved one.
    EXPECT_FALSE(QFileInfo::exists(file + ".tmp"));
    const QByteArray bytes = ReadBytes(file);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MapProject"));
    // In a saved file the characters stand as UTF-8 bytes: two for the u with its dots and four
    // for the character beyond the 16-bit range, not as numbered references.
    EXPECT_TRUE(bytes.contains("Z\xC3\xBCrich \xF0\x9F\x98\x80 map"));
    const auto back = TMapProject::LoadFromFile(file, folders);
    EXPECT_EQ(back->Title, project->Title);
    ASSERT_EQ(back->Bookmarks().size(), 1);
    EXPECT_EQ(back->Bookmarks()[0].Name, QString::fromUtf16(u"Genève"));
    EXPECT_EQ(back->Bookmarks()[0].Comment, QString::fromUtf16(u"\U0001D11E"));

    // UTF-16 of either byte order and UTF-8 with its mark.
    const QString text = QString::fromUtf16(u"<MapProject><Title>Brünn</Title></MapProject>");
    // Each array starts with its byte order mark. The text has no XML declaration, so the mark is
    // what tells the encoding.
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (const QChar c : text) {
        // The bytes are added one by one, since the high byte of an ASCII letter is zero and would
        // end a C string. Little endian puts the low byte first: the u with its dots, 0x00FC,
        // becomes FC 00.
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    for (const QByteArray& encoded : {le, be, QByteArray("\xEF\xBB\xBF") + text.toUtf8()}) {
        WriteBytes(folder + "/enc.mapproj", encoded);
        EXPECT_EQ(TMapProject::LoadFromFile(folder + "/enc.mapproj", folders)->Title,
                  QString::fromUtf16(u"Brünn"));
    }
}

TEST(MapProjectFile, ReadAndWriteFailures)
{
    const QString folder = testsupport::TempFolder();
    // Like ErrorOf, but through a file, so that failures of reading and decoding are covered too.
    const auto errorOf = [](const QString& AFile) -> QString {
        try {
            TMapProject::LoadFromFile(AFile, {});
        } catch (const EMapProject& E) {
            return E.Message();
        }
        return "no error";
    };
    EXPECT_TRUE(errorOf(folder + "/missing.mapproj").startsWith("It could not be read: "));
    // The byte C3 opens a two-byte sequence, but the next byte is "<", which cannot continue it.
    WriteBytes(folder + "/bad.mapproj", "<MapProject><Title>\xC3</Title></MapProject>");
    EXPECT_EQ(errorOf(folder + "/bad.mapproj"), "It could not be read: its text is not valid UTF-8.");

    // A folder in the way of the move: the error passes and no temporary file stays.
    QDir().mkpath(folder + "/taken.mapproj/inside");
    // The folder at the target's name is not empty, so the finished temporary file cannot take its
    // place.
    EXPECT_THROW(TMapProject().SaveToFile(folder + "/taken.mapproj", {}), EInOutError);
    EXPECT_FALSE(QFileInfo::exists(folder + "/taken.mapproj.halvex-save"));
    // Saving does not create missing folders; it fails with the same type of error.
    EXPECT_THROW(TMapProject().SaveToFile(folder + "/no/such/folder/x.mapproj", {}), EInOutError);
    // An existing file is replaced.
    WriteBytes(folder + "/old.mapproj", "old");
    TMapProject().SaveToFile(folder + "/old.mapproj", {});
    EXPECT_TRUE(ReadBytes(folder + "/old.mapproj").contains("<MapProject Format=\"1\">"));
}

TEST(MapProjectSeed, ApplyShippedProject)
{
    const QString folder = testsupport::TempFolder();
    const QString configFile = folder + "/user/halvex.config";
    const QString projectFile = folder + "/program/Data/Halvex.mapproj";
    QDir().mkpath(folder + "/program/Data");
    // The project lies in a subfolder of the program folder, so its bare file names become
    // relative to the program folder, as "Data/...".
    const TMapProjectFolders folders = MakeProjectFolders(projectFile, folder + "/program", folder + "/user");
    // Applying a project changes the tree it is given, so each case that must see an untouched
    // tree starts with a new one.
    const auto fresh = []() { return Tree("<Config><Options Name=\"Global\"/></Config>"); };
    // The old text shows that the call sets the message itself, also when it has nothing to
    // report.
    QString message = "stale";

    // No project file yet.
    INodePtr config = fresh();
    EXPECT_EQ(ApplyShippedProject(config, nullptr, configFile, projectFile, folders, true, message), nullptr);
    EXPECT_EQ(message,
              "The shipped map project \"" + projectFile +
                  "\" is not there. The map of the new configuration is the default configuration's.");

    // Format 2 is later than this code knows. The project is still applied, and the message says
    // that unknown parts are left out.
    WriteBytes(projectFile, "<MapProject Format=\"2\"><View Center=\"46, 7\" Zoom=\"4\"/>"
                            "<Options Name=\"LayerFiles\"><Option Name=\"Count\" Value=\"1\"/>"
                            "<Option Name=\"File1\" Value=\"cities.mapdata\"/></Options></MapProject>");
    const auto project =
        ApplyShippedProject(config, nullptr, configFile, projectFile, folders, true, message);
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(project->View.Known);
    EXPECT_EQ(project->View.Zoom, 4);
    EXPECT_EQ(Value(config, "LayerFiles", "File1"), "Data/cities.mapdata");
    EXPECT_EQ(message,
              "The new configuration has the map of the shipped project \"" + projectFile +
                  "\". It is of a later format (2): what this version does not know of it is left out.");

    // A configuration from a file beside the program keeps that file's map.
    config = fresh();
    // The project file is there and can be read; the false alone, for a configuration made from a
    // file beside the program, keeps it from being applied.
    EXPECT_EQ(ApplyShippedProject(config, nullptr, configFile, projectFile, folders, false, message),
              nullptr);
    EXPECT_EQ(message,
              "The new configuration is made from a configuration file beside the program: its map is that "
              "file's, not the shipped map project's.");
    EXPECT_EQ(FindOptionsSection(config, "LayerFiles"), nullptr);

    // An unreadable project.
    WriteBytes(projectFile, "<Config/>");
    // The error does not leave the call: its text goes into the warning, the result is null, and
    // the tree stays as it was.
    EXPECT_EQ(ApplyShippedProject(config, nullptr, configFile, projectFile, folders, true, message), nullptr);
    EXPECT_EQ(message, "WARNING: The shipped map project \"" + projectFile +
                           "\" could not be read: It is not a map project: its root element is <Config>, not "
                           "<MapProject>. The map of the new configuration is the default configuration's.");
    EXPECT_EQ(FindOptionsSection(config, "LayerFiles"), nullptr);

    // An existing configuration is never changed.
    WriteBytes(projectFile, "<MapProject/>");
    QDir().mkpath(folder + "/user");
    // From here on the configuration file exists on disk, and that alone stops the project from
    // being applied, although the project is now valid.
    WriteBytes(configFile, "<Config/>");
    EXPECT_EQ(ApplyShippedProject(config, nullptr, configFile, projectFile, folders, true, message), nullptr);
    // An existing configuration is the normal case at a start, so the message is emptied and not
    // filled with a notice.
    EXPECT_EQ(message, "");
    EXPECT_EQ(FindOptionsSection(config, "LayerFiles"), nullptr);
    message = "stale";
    // Without a configuration tree there is nothing to apply to. The configuration file named here
    // does not exist, so the null tree is the reason for the empty result.
    EXPECT_EQ(
        ApplyShippedProject(nullptr, nullptr, folder + "/none.config", projectFile, folders, true, message),
        nullptr);
    EXPECT_EQ(message, "");

    // A plain project applied with the format-1 message.
    const auto plain =
        ApplyShippedProject(config, nullptr, folder + "/none.config", projectFile, folders, true, message);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(message, "The new configuration has the map of the shipped project \"" + projectFile + "\".");
}

TEST(MapProjectRules, OptionsOfTheMap)
{
    // Sections differ in their rule. GridLines and Fleets take the names tried here, Global takes
    // listed names and prefixed ones, and Layers and LayerFills take a name unless it is one of
    // the window's or a list's, such as PaneWidth or "a.ListFile". Names match in any letter case,
    // and an empty name belongs nowhere, not even in LayerFiles.
    const struct
    {
        QString Section, Name;
        bool Belongs;
    } cases[] = {
        {"Global", "HomeLatLon", true},
        {"global", "homelatlon", true},
        {"Global", "map.", false},
        {"Global", "MAP.cities", true},
        {"Global", "plan.x", true},
        {"Global", "LoadNavData", false},
        {"Global", "AirplaneBorderWidth", true},
        {"Global", "", false},
        {"Layers", "map.cities", true},
        {"Layers", "PaneWidth", false},
        {"Layers", "floatLeft", false},
        {"Layers", "DialogX", false},
        {"Layers", "ListByOrderX", false},
        {"Layers", "Pinned", true},
        {"LayerFills", "a.ListFile", false},
        {"LayerFills", "a.LISTFOLDER", false},
        {"LayerFills", "a.Fill", true},
        {"GridLines", "anything", true},
        {"Fleets", "File1", true},
        {"Other", "x", false},
        {"LayerFiles", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OptionBelongsToMap(c.Section, c.Name), c.Belongs)
            << c.Section.toStdString() << " " << c.Name.toStdString();
    // Two places in the table are pinned. An entry added or removed between them shifts
    // AirplaneBorderWidth away from 117 and fails here.
    EXPECT_EQ(QString::fromUtf16(MapGlobalOptions[0]), "BackgroundColor");
    EXPECT_EQ(QString::fromUtf16(MapGlobalOptions[117]), "AirplaneBorderWidth");
}
