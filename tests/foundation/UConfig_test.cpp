// The configuration store: where it loads from, the merge of the built-in
// default, typed reads and writes, and saving. Every test runs in its own
// user data folder and program folder.
#include "foundation/UConfig.h"

#include "foundation/CorXML.h"
#include "foundation/CorXMLUtils.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfigColors.h"
#include "foundation/ULogger.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// An unopenable file gives an empty array, so a missing file and an empty one look the same here;
// tests that care about the difference ask QFile::exists as well. SetUp leans on this: with no log
// yet, the start offset is simply 0.
QByteArray ReadBytes(const QString& APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first and replaces whatever the file held. The ASSERT returns from this
// helper only: the calling test is marked as failed but runs on. The file is closed on return, so
// a load straight afterwards sees the full content.
void WriteBytes(const QString& APath, const QByteArray& ABytes)
{
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << APath.toStdString();
    f.write(ABytes);
}

// A document in the program's own layout from lines joined with CR LF.
QByteArray Doc(std::initializer_list<const char*> ALines)
{
    // The separator goes in front of every line but the first, so the text ends without a line
    // break: {"a", "b"} gives "a\r\nb". Tests that cut a document a few bytes from its end depend
    // on the last byte being the closing ">".
    QByteArray text;
    for (const char* line : ALines) {
        if (!text.isEmpty())
            text += "\r\n";
        text += line;
    }
    return text;
}

// Gives the names in document order, which many tests compare as well as the set. Text nodes are
// skipped, since a page may hold plain text; an element without a Name attribute still adds an
// entry, a blank one.
QStringList ChildNames(const INodePtr& ANode)
{
    QStringList names;
    const INodeCollectionPtr list = ANode->GetNodeList();
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetItem(i)->GetNodeType() == ntElement)
            names << list->GetItem(i)->GetAttr(u"Name");
    return names;
}

// The last argument asks for a match in any case, as the configuration itself looks names up, so
// "Global" also finds a section written as "global". The result is null when nothing matches;
// tests use that to show that something is absent.
INodePtr Named(const INodePtr& AParent, const QString& AName)
{
    return AParent->GetNodeList()->FindByAttr(u"Name", AName, false);
}

// The environment variable, program folder, default locale and working directory belong to the
// whole process, so each test borrows them and must hand them back. A test may change the locale
// or the working directory freely, because TearDown restores both even after a failed assertion.
class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FFolder = testsupport::TempFolder();
        FOldXdg = qgetenv("XDG_DATA_HOME");
        // The variable has to be set before the folders are reset, because the user's files are
        // expected below FFolder/data. TearDown keeps the same order: first the old value, then
        // the reset.
        qputenv("XDG_DATA_HOME", (FFolder + QStringLiteral("/data")).toUtf8());
        ResetAppFolders();
        TConfig::SetProgramFolder(ProgramFolder());
        QDir().mkpath(ProgramFolder());
        // A default-constructed QLocale is a copy of the current default, so this must run before
        // the next line replaces it. The fixed American locale makes number reading independent of
        // the machine; tests about decimal commas set their own.
        FOldLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        FLogStart = ReadBytes(LogFileName()).size();
        FOldCwd = QDir::currentPath();
    }

    // Runs whether the test passed or not. Without it, a working directory or a German locale set
    // by one test would carry over into the tests that follow in the same process.
    void TearDown() override
    {
        QDir::setCurrent(FOldCwd);
        QLocale::setDefault(FOldLocale);
        TConfig::SetProgramFolder(QString());
        qputenv("XDG_DATA_HOME", FOldXdg);
        ResetAppFolders();
    }

    QString ProgramFolder() const { return FFolder + QStringLiteral("/program"); }
    // Works out the path at each call, from the folders then in force, without needing a TConfig
    // object. With no name it is the ordinary user file; UserFile("test") is the file that
    // LoadUserConfig("test") uses, ending in ".test.config".
    QString UserFile(const QString& AName = QString()) const { return TConfig::UserConfigFileName(AName); }

    // The log lines written since the test began (without their time stamps).
    QStringList NewLogLines() const
    {
        // The offset counts bytes, so the cut is made on the raw bytes before they are decoded.
        const QString text = QString::fromLatin1(ReadBytes(LogFileName()).mid(FLogStart));
        QStringList lines;
        // Everything up to the first colon followed by a blank is taken as the time stamp. In
        // "12:30:05: ERROR: x" the colons inside the time have no blank after them, so "ERROR: x"
        // remains and later colons in the message are untouched.
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << line.mid(line.indexOf(QStringLiteral(": ")) + 2);
        return lines;
    }

    QString FFolder;
    QByteArray FOldXdg;
    QLocale FOldLocale;
    QString FOldCwd;
    // Size of the log in bytes when the test began. Tests that loop over several files move it
    // forward in each pass, so that a message from an earlier pass cannot satisfy a later check.
    qsizetype FLogStart = 0;
};

// ---------------------------------------------------------------------------
// The built-in default

TEST(DefaultConfigContent, SectionsOptionsAndTypes)
{
    // The built-in default needs no folders and no log, so these tests do without the fixture. The
    // assertion after it stops the test on a null tree, since everything below follows pointers
    // from the root.
    const INodePtr root = TConfig::LoadDefaultConfig();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetNodeName(), QStringLiteral("Config"));
    EXPECT_EQ(root->GetAttr(u"App"), QStringLiteral("Halvex"));
    EXPECT_EQ(root->GetAttr(u"Version"), QStringLiteral("Halvex 2.0"));

    // Several sections share the element name "Options", so each is identified by element name and
    // Name attribute together; one without a name ends in a bare colon, as in "Tree:". The
    // comparison fixes the order of the sections too.
    QStringList kinds;
    for (int i = 0; i < root->GetNodeList()->GetCount(); ++i) {
        const INodePtr child = root->GetNodeList()->GetItem(i);
        kinds << child->GetNodeName() + QLatin1Char(':') + child->GetAttr(u"Name");
    }
    EXPECT_EQ(kinds, (QStringList{"Options:Global", "Tree:", "Pages:", "Options:LayerFiles", "Options:Layers",
                                  "Options:LayerFonts", "Options:MainForm", "Tools:"}));
    EXPECT_EQ(root->FindChild(u"Tools")->GetNodeList()->GetCount(), 0);

    const INodePtr global = Named(root, QStringLiteral("Global"));
    // This has to be fatal, as the loop below runs over exactly 116 items. A new option in the
    // default also changes the tally by type here (57 + 19 + 19 + 17 + 3 + 1 = 116) and the counts
    // in the merge tests and the GetGlobalOption checks.
    ASSERT_EQ(global->GetNodeList()->GetCount(), 116);
    QMap<QString, int> types;
    QSet<QString> names;
    for (int i = 0; i < 116; ++i) {
        const INodePtr option = global->GetNodeList()->GetItem(i);
        EXPECT_EQ(option->GetNodeName(), QStringLiteral("Option"));
        EXPECT_TRUE(option->HasAttr(u"Name") && option->HasAttr(u"Type") && option->HasAttr(u"Value"));
        ++types[option->GetAttr(u"Type")];
        // Names are compared in lower case because options are looked up in any case: of two names
        // that differ only in case, a lookup could reach just one.
        EXPECT_FALSE(names.contains(option->GetAttr(u"Name").toLower())) << "two options of one name";
        names.insert(option->GetAttr(u"Name").toLower());
    }
    EXPECT_EQ(
        types,
        (QMap<QString, int>{
            {"Color", 57}, {"Integer", 19}, {"String", 19}, {"Boolean", 17}, {"Float", 3}, {"LatLon", 1}}));

    // Spot checks across the table: first, last, odd values and captions.
    const struct
    {
        const char* Name;
        const char* Type;
        const char* Value;
        const char* Caption; // null: no caption
    } rows[] = {
        {"AirplaneBorderColor", "Color", "FF000000", "Airplane Border Color"},
        {"ATCNetworks", "String", "VATSIM,IVAO,OpenSky,AdsbFeedA,AdsbFeedB", nullptr},
        {"CrossHairColor", "Color", "ff000000", "Center Crosshair Color"},
        {"LoadNavData", "Boolean", "-1", nullptr},
        {"MeasureLineLineWidth", "Color", "2", "Distance Measure Line Width"},
        {"HomeLatLon", "LatLon", "42.947, -87.897", "HOME Latitude,Longitude"},
        {"InitialZoom", "Float", "-1", "Initial Zoom"},
        {"IVAO.Locator", "String", "https://api.ivao.aero/v2/tracker/whazzup", "Locator URL"},
        {"VATSIM.Locator", "String", "https://status.vatsim.net/status.json", "Locator URL"},
        {"OpenSky.Locator", "String", "https://opensky-network.org/api/states/all?{bbox}",
         "Locator URL (the area is {bbox}: lamin, lomin, lamax and lomax)"},
        {"AdsbFeedB.AutoRefreshSeconds", "Integer", "15", "Auto-Refresh Every n Seconds"},
        {"TourPointLabelColor", "Color", "D5800000", "Tour Waypont Label Color"},
        {"OverviewCoastlineFile", "String", "Data\\natural-earth-overview.mapdata",
         "Overview Coastline File"},
        {"NavDatabaseName", "String", "", nullptr},
        {"NightTwilightEnd", "Float", "-11.5", "Full Night Below Sun Elevation (deg)"},
        {"NightShadeSimTime", "Boolean", "False", "Night Shading Follows Simulator Time"},
        {"SkippedNewVersion", "String", "", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const INodePtr option = Named(global, QString::fromLatin1(row.Name));
        ASSERT_TRUE(option);
        // The lookup above ignores case, so the exact spelling needs a check of its own.
        EXPECT_EQ(option->GetAttr(u"Name"), QString::fromLatin1(row.Name));
        EXPECT_EQ(option->GetAttr(u"Type"), QString::fromLatin1(row.Type));
        EXPECT_EQ(option->GetAttr(u"Value"), QString::fromLatin1(row.Value));
        // Tells a missing caption from a blank one, which comparing the text alone would not do.
        EXPECT_EQ(option->HasAttr(u"Caption"), row.Caption != nullptr);
        if (row.Caption) {
            EXPECT_EQ(option->GetAttr(u"Caption"), QString::fromLatin1(row.Caption));
        }
    }
    EXPECT_EQ(global->GetNodeList()->First()->GetAttr(u"Name"), QStringLiteral("AirplaneBorderColor"));
    EXPECT_EQ(global->GetNodeList()->Last()->GetAttr(u"Name"), QStringLiteral("SkippedNewVersion"));

    // Every address is a complete one; the program's own feed is on a reserved host.
    for (const char* name : {"IVAO.Locator", "VATSIM.Locator", "OpenSky.Locator", "AdsbFeedA.Locator",
                             "AdsbFeedB.Locator", "NewVersionFeed"}) {
        const QString value = Named(global, QString::fromLatin1(name))->GetAttr(u"Value");
        EXPECT_TRUE(value.startsWith(QLatin1String("https://"))) << name;
    }
    EXPECT_TRUE(
        Named(global, "AdsbFeedA.Locator")->GetAttr(u"Value").endsWith("/v2/point/{lat}/{lon}/{radius}"));
    EXPECT_TRUE(Named(global, "AdsbFeedB.Locator")
                    ->GetAttr(u"Value")
                    .endsWith("/api/v3/lat/{lat}/lon/{lon}/dist/{radius}"));
    const QString feed = Named(global, "NewVersionFeed")->GetAttr(u"Value");
    EXPECT_TRUE(feed.endsWith(".example/downloads/halvex.json")) << feed.toStdString();
    EXPECT_TRUE(Named(global, "RouteFinderURL")->GetAttr(u"Value").startsWith("http://"));
    EXPECT_TRUE(
        Named(global, "URLAirportDetails")->GetAttr(u"Value").endsWith("/main/data/airport/icao/[$ICAO]"));

    const INodePtr layerFiles = Named(root, "LayerFiles");
    // No FIR or region file is listed: there is no free source for them. The
    // aviation file comes first, so that the cities' names claim their place
    // before the aviation labels.
    EXPECT_EQ(ChildNames(layerFiles), (QStringList{"Count", "File1", "File2", "File3"}));
    // Count has to agree with the FileN entries listed above it: three files, File1 to File3.
    EXPECT_EQ(Named(layerFiles, "Count")->GetAttr(u"Value"), QStringLiteral("3"));
    EXPECT_EQ(Named(layerFiles, "File1")->GetAttr(u"Value"), QStringLiteral("Data\\aviation.mapdata"));
    EXPECT_EQ(Named(layerFiles, "File2")->GetAttr(u"Value"), QStringLiteral("Data\\cities.mapdata"));
    EXPECT_EQ(Named(layerFiles, "File3")->GetAttr(u"Value"),
              QStringLiteral("Data\\natural-earth-countries.mapdata"));
    const INodePtr layers = Named(root, "Layers");
    // The list is split with blank parts kept, so a stray comma at the end would make sixteen
    // entries and a blank last one, and both this check and the next would fail.
    EXPECT_EQ(Named(layers, "Pinned")->GetAttr(u"Value").split(',').size(), 15);
    EXPECT_EQ(Named(layers, "Pinned")->GetAttr(u"Value").split(',').last(),
              QStringLiteral("map.aviation.runways"));
    EXPECT_EQ(Named(layers, "map.aviation.approaches.names")->GetAttr(u"Type"), QStringLiteral("Boolean"));
    const INodePtr fonts = Named(root, "LayerFonts");
    EXPECT_EQ(fonts->GetNodeList()->GetCount(), 7);
    EXPECT_EQ(Named(fonts, "map.aviation.airports.detail")->GetAttr(u"Value"),
              QStringLiteral("Arial;12;bold"));
    EXPECT_EQ(Named(fonts, "map.aviation.airways.names")->GetAttr(u"Value"),
              QStringLiteral("Lucida Console;10.5;bold"));
    EXPECT_EQ(ChildNames(Named(root, "MainForm")), (QStringList{"Width", "Height", "Left", "Top"}));
}

// Walks the option tree and its pages side by side, as the two are linked only by name: a node
// without a page, or a page without a node, breaks the link unnoticed unless it is compared here.
TEST(DefaultConfigContent, TreeAndPages)
{
    const INodePtr root = TConfig::LoadDefaultConfig();
    ASSERT_TRUE(root);
    const INodePtr tree = root->FindChild(u"Tree");
    EXPECT_EQ(tree->GetAttr(u"Caption"), QStringLiteral("Program Configuration Options"));
    // Attributes that hold yes or no use the same texts as stored Boolean options: "-1" for true
    // and "0" for false.
    EXPECT_EQ(tree->GetAttr(u"Expanded"), QStringLiteral("-1"));
    EXPECT_EQ(ChildNames(tree), (QStringList{"Colors", "Map", "Airplane", "Networks", "Tools", "Plan",
                                             "Database", "NewVersions", "Debug"}));
    const INodePtr colors = Named(tree, "Colors");
    const INodePtr networks = Named(tree, "Networks");
    EXPECT_EQ(ChildNames(colors),
              (QStringList{"ToolColors", "PlanColors", "NetColors", "NightColors", "BookmarkColors"}));
    EXPECT_EQ(ChildNames(networks), (QStringList{"IVAO", "VATSIM", "OpenSky", "AdsbFeedA", "AdsbFeedB"}));
    EXPECT_EQ(colors->GetAttr(u"Expanded"), QStringLiteral("-1"));
    EXPECT_EQ(networks->GetAttr(u"Expanded"), QStringLiteral("-1"));
    EXPECT_EQ(networks->GetAttr(u"Caption"), QStringLiteral("ATC Networks"));
    EXPECT_EQ(Named(tree, "Map")->GetAttr(u"Expanded"), QStringLiteral("0"));
    EXPECT_EQ(Named(tree, "Debug")->GetAttr(u"Caption"), QStringLiteral("Debugging/Dev"));
    EXPECT_EQ(Named(networks, "OpenSky")->GetAttr(u"Caption"), QStringLiteral("OpenSky Network"));
    EXPECT_EQ(Named(networks, "OpenSky")->GetAttr(u"Level"), QStringLiteral("1"));
    // A node without children carries no Expanded attribute at all, rather than "0".
    EXPECT_FALSE(Named(networks, "OpenSky")->HasAttr(u"Expanded"));
    EXPECT_EQ(Named(colors, "NightColors")->GetAttr(u"Caption"), QStringLiteral("Night Shading"));

    // One page per tree node; every option a page shows lives in "Global".
    const INodePtr pages = root->FindChild(u"Pages");
    const INodePtr global = Named(root, "Global");
    // Colors and Networks are the nodes whose children are added to the top level: 9 + 5 + 5 = 19
    // names, one for each page. Both lists are sorted, so the order may differ between tree and
    // pages, but a missing, extra or doubled name still fails.
    QStringList nodeNames = ChildNames(tree) + ChildNames(colors) + ChildNames(networks);
    QStringList pageNames = ChildNames(pages);
    nodeNames.sort();
    pageNames.sort();
    EXPECT_EQ(pageNames, nodeNames);
    for (int i = 0; i < pages->GetNodeList()->GetCount(); ++i) {
        const INodePtr page = pages->GetNodeList()->GetItem(i);
        // A page refers to its options by name, and the lookup goes to the Global section.
        // Renaming an option there without renaming it on its page leaves an entry that points at
        // nothing, which this loop catches.
        for (const QString& option : ChildNames(page))
            EXPECT_TRUE(Named(global, option)) << option.toStdString();
    }
    EXPECT_EQ(ChildNames(Named(pages, "Map")),
              (QStringList{"HomeLatLon", "InitialZoom", "CompileStaticData", "MapTexture"}));
    EXPECT_EQ(ChildNames(Named(pages, "Colors")).size(), 21);
    EXPECT_EQ(ChildNames(Named(pages, "NetColors")).size(), 15);
    EXPECT_EQ(ChildNames(Named(pages, "AdsbFeedB")),
              (QStringList{"AdsbFeedB.Locator", "AdsbFeedB.AutoRefresh", "AdsbFeedB.AutoRefreshSeconds",
                           "AdsbFeedB.MaxRadiusNM"}));

    const INodePtr net = Named(pages, "Networks");
    EXPECT_EQ(net->GetAttr(u"Caption"), QStringLiteral("Air-Traffic-Control Networks"));
    EXPECT_EQ(net->GetAttr(u"Options"), QStringLiteral("0"));
    // This sentence is text inside the page element, not an attribute, so it is read with
    // GetDeepText. Such text is the reason ChildNames looks at elements only.
    EXPECT_EQ(
        net->GetDeepText(),
        QStringLiteral("Select one of the available online ATC networks from the tree-list on the left."));
    EXPECT_EQ(Named(pages, "NewVersions")->GetAttr(u"Note"),
              QStringLiteral("Help > Check for New Version looks for a newer version at any time."));
    EXPECT_EQ(Named(pages, "OpenSky")->GetAttr(u"Note"),
              QStringLiteral("Free, no key; 400 requests a day; non-commercial use: cite OpenSky."));
    // The community feeds' pages: the feed's name, its terms, and whom to cite.
    EXPECT_EQ(Named(pages, "AdsbFeedA")->GetAttr(u"Caption"), QStringLiteral("AdsbFeedA"));
    EXPECT_EQ(
        Named(pages, "AdsbFeedA")->GetAttr(u"Note"),
        QStringLiteral("Free, no key; 500 requests a day; the data is under the ODbL: cite AdsbFeedA."));
    EXPECT_EQ(Named(pages, "AdsbFeedB")->GetAttr(u"Note"),
              QStringLiteral("Free, no key; 1 request a second; personal use: cite AdsbFeedB."));
    EXPECT_EQ(Named(pages, "PlanColors")->GetAttr(u"Caption"), QStringLiteral("Flight-Plan Colors"));
    EXPECT_FALSE(Named(pages, "IVAO")->HasAttr(u"Caption"));
}

// The resource is laid out exactly as the generator writes a tree, so a
// configuration saved from the default differs from it only where it changed.
TEST(DefaultConfigContent, WrittenBackByteForByte)
{
    // The tree is parsed, generated again and turned into bytes as a save would do it, then
    // compared with the raw resource. A resource edited by hand with other indentation, attribute
    // order or line ends fails here, even if it means the same.
    const INodePtr root = TConfig::LoadDefaultConfig();
    ASSERT_TRUE(root);
    EXPECT_EQ(ToAnsiWithCharRefs(TXMLGenerator::NodeToString(root)), DefaultConfigText());
}

// ---------------------------------------------------------------------------
// Where the configuration comes from

TEST_F(ConfigTest, NoFileAnywhereUsesTheDefaultAndSavesTheUsersFile)
{
    // Moves to a folder that holds no configuration, and the next line removes the user data
    // folder, so that the load finds neither a file nor the place for one.
    QDir::setCurrent(FFolder);
    ASSERT_TRUE(QDir(UserDataFolder()).removeRecursively());
    TConfig config;
    config.LoadUserConfig(QString());
    EXPECT_TRUE(QFileInfo(UserDataFolder()).isDir()) << "the user data folder is made when missing";
    EXPECT_TRUE(config.FromEmbeddedDefault());
    // Comparing the generated text covers the whole tree at once: with no user file, nothing may
    // be added to or changed in the default.
    EXPECT_EQ(config.Root()->GetXMLText(), TConfig::LoadDefaultConfig()->GetXMLText());
    EXPECT_EQ(config.FileName().toStdString(), (FFolder + QStringLiteral("/data/Corvane/") + AppBaseName() +
                                                QLatin1Char('/') + AppBaseName() + QStringLiteral(".config"))
                                                   .toStdString());
    EXPECT_TRUE(NewLogLines().contains(QStringLiteral("Embedded default config loaded.")));

    // The save goes to the user's file although the tree came from the built-in default; where a
    // configuration was read from does not decide where it is written.
    config.SaveUserConfig();
    EXPECT_EQ(ReadBytes(config.FileName()), DefaultConfigText()) << "no preamble, the generator's layout";
    // The star after ".config" also matches a leftover whose name merely starts like the target,
    // and hidden files are included, so the list has one entry only if the save cleaned up after
    // itself.
    EXPECT_EQ(
        QDir(QFileInfo(config.FileName()).absolutePath())
            .entryList(QStringList{AppBaseName() + QStringLiteral(".config*")}, QDir::Files | QDir::Hidden),
        QStringList{QFileInfo(config.FileName()).fileName()})
        << "no temporary file is left behind";

    // A second object, so that nothing is carried over in memory: this load must find the file
    // just saved and no longer report the built-in default.
    TConfig again;
    again.LoadUserConfig(QString());
    EXPECT_FALSE(again.FromEmbeddedDefault());
    EXPECT_TRUE(NewLogLines().contains(QStringLiteral("Config file \"") + config.FileName() +
                                       QStringLiteral("\" loaded.")));
}

// A name goes between the program's base name and ".config". One that is not plain is logged and
// dropped, and the load goes on with the ordinary user file, so a name cannot lead out of the
// folder.
TEST_F(ConfigTest, ConfigurationNames)
{
    const QString folder = FFolder + QStringLiteral("/data/Corvane/") + AppBaseName() + QLatin1Char('/');
    const struct
    {
        // Two dots are refused anywhere, even inside "x..y", and so is a control character such as
        // the tab in "tab\there"; a blank within a name is accepted. The empty name counts as not
        // plain but simply means the ordinary file.
        const char* Name;
        bool Plain;
        const char* File;
    } cases[] = {
        {"", false, ".config"},     {"test", true, ".test.config"}, {"my config", true, ".my config.config"},
        {"../x", false, ".config"}, {"a/b", false, ".config"},      {"a\\b", false, ".config"},
        {"..", false, ".config"},   {"x..y", false, ".config"},     {"tab\there", false, ".config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = QString::fromLatin1(c.Name);
        EXPECT_EQ(TConfig::IsPlainConfigName(name), c.Plain);
        TConfig config;
        config.LoadUserConfig(name);
        EXPECT_EQ(config.FileName(), folder + AppBaseName() + QLatin1String(c.File));
        EXPECT_TRUE(config.Root());
    }
    const QStringList log = NewLogLines();
    EXPECT_TRUE(
        log.contains(QStringLiteral("ERROR: the configuration name \"../x\" is not a plain name (it may not "
                                    "hold \"/\", \"\\\" or \"..\"); it is not used.")));

    // LoadConfig and FreeConfig work on the global Config pointer. It must be null again after
    // FreeConfig, as otherwise it would point at a freed object while the fixture is taken down.
    LoadConfig(QStringLiteral("test"));
    ASSERT_TRUE(Config);
    EXPECT_TRUE(Config->FileName().endsWith(AppBaseName() + QStringLiteral(".test.config")));
    FreeConfig();
    EXPECT_EQ(Config, nullptr);
}

// Goes through the order of sources: the user's file, then the one beside the program, then the
// built-in default. The working directory is no source, even when it holds a file of exactly the
// right name.
TEST_F(ConfigTest, ShippedFileBesideTheProgramNotTheWorkingDirectory)
{
    const QByteArray planted =
        Doc({"<Config App=\"Planted\">", "  <Options Name=\"Global\">",
             "    <Option Name=\"NewVersionFeed\" Type=\"String\" Value=\"https://evil.example/\"/>",
             "  </Options>", "</Config>"});
    const QString cwd = FFolder + QStringLiteral("/cwd");
    WriteBytes(cwd + QLatin1Char('/') + AppBaseName() + QStringLiteral(".config"), planted);
    QDir::setCurrent(cwd);
    {
        TConfig config;
        config.LoadUserConfig(QString());
        EXPECT_TRUE(config.FromEmbeddedDefault()) << "a file in the working directory is never read";
        // Checks a value as well as the flag: the planted file must not reach the tree through the
        // merge either.
        EXPECT_NE(config.ReadString("Global", "NewVersionFeed", ""), QStringLiteral("https://evil.example/"));
    }

    const QByteArray shipped = Doc({"<Config App=\"Shipped\">", "  <Options Name=\"Global\">",
                                    "    <Option Name=\"CrossHairSize\" Type=\"Integer\" Value=\"22\"/>",
                                    "  </Options>", "</Config>"});
    const QString shippedFile = TConfig::ProgramConfigFileName();
    EXPECT_EQ(shippedFile, ProgramFolder() + QLatin1Char('/') + AppBaseName() + QStringLiteral(".config"));
    WriteBytes(shippedFile, shipped);
    TConfig config;
    config.LoadUserConfig(QString());
    // The flag tells what the configuration started from, not whether the default had a part in
    // it: the next checks find 22 from the shipped file and 30 filled in from the default.
    EXPECT_FALSE(config.FromEmbeddedDefault());
    EXPECT_EQ(config.ReadInt("Global", "CrossHairSize", 0), 22);
    EXPECT_EQ(config.ReadInt("Global", "NearestPixels", 0), 30) << "merged with the default";
    // Although the tree was read from the program folder, the file name is already the user's.
    // That is why the save below creates the user's file and leaves the shipped one unchanged to
    // the byte.
    EXPECT_EQ(config.FileName(), UserFile());
    EXPECT_TRUE(NewLogLines().contains(QStringLiteral("Default config file \"") + shippedFile +
                                       QStringLiteral("\" loaded.")));
    config.SaveUserConfig();
    EXPECT_TRUE(QFileInfo::exists(UserFile()));
    EXPECT_EQ(ReadBytes(shippedFile), shipped);
}

// ---------------------------------------------------------------------------
// The merge of the default into the user's file

TEST_F(ConfigTest, UserFileGetsNewerOptionsAndKeepsItsOwn)
{
    // An older user file that meets each rule of the merge: a section name in lower case, changed
    // values, an option and a tree node the default does not know, a page with old texts, a
    // shorter list of layer files, and a tool.
    WriteBytes(UserFile(),
               Doc({
                   "<Config App=\"Halvex\" Version=\"Halvex 1.0\">",
                   "  <Options Name=\"global\">",
                   "    <Option Name=\"BackgroundColor\" Type=\"Color\" Value=\"11223300\"/>",
                   "    <Option Name=\"CrossHairSize\" Type=\"Integer\" Value=\"14\" Caption=\"Mine\"/>",
                   "    <Option Name=\"MyOwnOption\" Type=\"String\" Value=\"kept\"/>",
                   "  </Options>",
                   "  <Tree Caption=\"Old\">",
                   "    <Node Name=\"Colors\" Level=\"0\" Expanded=\"0\"/>",
                   "    <Node Name=\"Networks\" Level=\"0\">",
                   "      <Node Name=\"IVAO\" Level=\"1\"/>",
                   "      <Node Name=\"Custom\" Level=\"1\"/>",
                   "    </Node>",
                   "  </Tree>",
                   "  <Pages>",
                   "    <Page Name=\"NightColors\" Caption=\"Old caption\" Note=\"Old note\">",
                   "      <Option Name=\"NightShadeColor\"/>",
                   "    </Page>",
                   "  </Pages>",
                   "  <Options Name=\"LayerFiles\">",
                   "    <Option Name=\"Count\" Type=\"Integer\" Value=\"2\"/>",
                   "    <Option Name=\"File1\" Type=\"String\" Value=\"/home/u/a.mapdata\"/>",
                   "    <Option Name=\"File2\" Type=\"String\" Value=\"/home/u/b.mapdata\"/>",
                   "  </Options>",
                   "  <Tools>",
                   "    <Tool Caption=\"Editor\" Command=\"gedit\"/>",
                   "  </Tools>",
                   "</Config>",
               }));
    TConfig config;
    config.LoadUserConfig(QString());
    const INodePtr root = config.Root();
    ASSERT_TRUE(root);
    EXPECT_FALSE(config.FromEmbeddedDefault());

    const INodePtr global = Named(root, "Global");
    // The user's spelling of the section name stays. Since sections are matched in any case, the
    // default's options go into this one and no second "Global" appears.
    EXPECT_EQ(global->GetAttr(u"Name"), QStringLiteral("global"));
    // The user has three options, two of which the default also has. The other 114 are added: 3 +
    // 114 = 117, one more than the default because of MyOwnOption.
    EXPECT_EQ(global->GetNodeList()->GetCount(), 117);
    // The user's values stay; missing attributes come from the default.
    const INodePtr background = Named(global, "BackgroundColor");
    EXPECT_EQ(background->GetAttr(u"Value"), QStringLiteral("11223300"));
    EXPECT_EQ(background->GetAttr(u"Caption"), QStringLiteral("Background Color"));
    // For options the user's caption wins; the default fills in only attributes that are absent,
    // as with the caption of BackgroundColor above. Pages follow the opposite rule, further down.
    EXPECT_EQ(Named(global, "CrossHairSize")->GetAttr(u"Caption"), QStringLiteral("Mine"));
    EXPECT_EQ(config.ReadString("Global", "MyOwnOption", ""), QStringLiteral("kept"));
    // Missing options arrive with the default's value and caption, after the user's own.
    const INodePtr border = Named(global, "AirplaneBorderColor");
    ASSERT_TRUE(border);
    EXPECT_EQ(border->GetAttr(u"Value"), QStringLiteral("FF000000"));
    EXPECT_EQ(border->GetAttr(u"Caption"), QStringLiteral("Airplane Border Color"));
    // Index 3 is the first place after the user's three options. This option is the first in the
    // default, so the missing ones are appended in the default's order.
    EXPECT_EQ(global->GetNodeList()->IndexOfAttr(u"Name", u"AirplaneBorderColor", true), 3);

    // The user's layer files are never extended.
    EXPECT_EQ(ChildNames(Named(root, "LayerFiles")), (QStringList{"Count", "File1", "File2"}));
    // Tree nodes the user lacks are appended at the end of their parent.
    const INodePtr tree = root->FindChild(u"Tree");
    EXPECT_EQ(tree->GetAttr(u"Caption"), QStringLiteral("Old"));
    // The user's two nodes keep their places and the other seven follow in the default's order.
    // The merge goes down the levels too: "Custom" stays where it was inside Networks, and the
    // childless Colors node receives all five children.
    EXPECT_EQ(ChildNames(tree), (QStringList{"Colors", "Networks", "Map", "Airplane", "Tools", "Plan",
                                             "Database", "NewVersions", "Debug"}));
    EXPECT_EQ(ChildNames(Named(tree, "Networks")),
              (QStringList{"IVAO", "Custom", "VATSIM", "OpenSky", "AdsbFeedA", "AdsbFeedB"}));
    EXPECT_EQ(ChildNames(Named(tree, "Colors")).size(), 5);
    EXPECT_EQ(Named(tree, "Colors")->GetAttr(u"Expanded"), QStringLiteral("0")) << "the user's state stays";
    // Pages get the default's captions and notes, and the options they lack.
    const INodePtr pages = root->FindChild(u"Pages");
    const INodePtr night = Named(pages, "NightColors");
    // On pages the default's caption replaces the user's, unlike the captions of options. The note
    // shows the limit of that: where the default has none, the old text is left alone rather than
    // cleared.
    EXPECT_EQ(night->GetAttr(u"Caption"), QStringLiteral("Night Shading"));
    EXPECT_EQ(night->GetAttr(u"Note"), QStringLiteral("Old note")) << "the default has no note there";
    EXPECT_EQ(ChildNames(night).first(), QStringLiteral("NightShadeColor"));
    EXPECT_EQ(ChildNames(night).size(), 7);
    EXPECT_EQ(ChildNames(pages).size(), 19);
    EXPECT_EQ(
        Named(pages, "Networks")->GetDeepText(),
        QStringLiteral("Select one of the available online ATC networks from the tree-list on the left."));
    // Sections the user lacks arrive whole; the user's tools stay as they are.
    EXPECT_EQ(config.ReadInt("MainForm", "Width", 0), 2237);
    EXPECT_TRUE(Named(root, "LayerFonts"));
    EXPECT_EQ(root->FindChild(u"Tools")->GetNodeList()->GetCount(), 1);
}

TEST_F(ConfigTest, UserFileWithoutLayerFilesGetsNone)
{
    // LayerFiles is the exception in the merge: when the section is absent it stays absent, while
    // Layers arrives whole. An empty Global section is present but filled up, giving the default's
    // 116 options.
    WriteBytes(UserFile(), Doc({"<Config App=\"Halvex\">", "  <Options Name=\"Global\"/>", "</Config>"}));
    TConfig config;
    config.LoadUserConfig(QString());
    EXPECT_FALSE(Named(config.Root(), "LayerFiles"));
    EXPECT_TRUE(Named(config.Root(), "Layers"));
    EXPECT_EQ(Named(config.Root(), "Global")->GetNodeList()->GetCount(), 116);
}

// A user file that cannot be read is kept as ".bad" when it is loaded, the
// user is told so in one message, and the session starts as a fresh one
// would: from the configuration beside the program, else the built-in
// default (which brings the shipped project).
TEST_F(ConfigTest, BrokenUserFileIsKeptAsBadAndAFreshStartFollows)
{
    // The Option element is never closed, so "</Options>" meets the wrong open element and parsing
    // fails. Its value 14 differs from the default's 10, which lets the read below show that
    // nothing of the broken file was used.
    const QByteArray broken = Doc({"<Config App=\"Halvex\">", "  <Options Name=\"Global\">",
                                   "    <Option Name=\"CrossHairSize\" Type=\"Integer\" Value=\"14\">",
                                   "  </Options>", "</Config>"});
    const QString bad = UserFile() + QStringLiteral(".bad");
    WriteBytes(UserFile(), broken);
    {
        TConfig config;
        config.LoadUserConfig(QString());
        ASSERT_TRUE(config.Root());
        EXPECT_TRUE(config.FromEmbeddedDefault()) << "a fresh start's configuration";
        EXPECT_EQ(config.ReadInt("Global", "CrossHairSize", 0), 10);
        EXPECT_EQ(ReadBytes(bad), broken) << "kept when it was loaded";
        EXPECT_TRUE(config.LoadProblem().contains(QStringLiteral("It is kept as \"") + bad + u'"'))
            << config.LoadProblem().toStdString();
        EXPECT_TRUE(config.LoadProblem().startsWith(QStringLiteral("The configuration file \"") + UserFile() +
                                                    QStringLiteral("\" could not be read: ")));
        const QStringList log = NewLogLines();
        EXPECT_EQ(log.filter(QStringLiteral("ERROR loading the config: ")).size(), 1) << log.join('\n').toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Embedded default config loaded.")));
        EXPECT_FALSE(log.contains(QStringLiteral("NO config found; using a blank one.")));
        // The file is renamed, not copied. With nothing left at the user's path, the next save
        // cannot overwrite the broken original, and the next start finds no broken file.
        EXPECT_FALSE(QFile::exists(UserFile())) << "moved aside: the start is a new user's";
    }

    // The first copy has to go before the second round, since a name already taken would send the
    // new copy to ".2.bad" and the checks below look at ".bad".
    QFile::remove(bad);
    WriteBytes(UserFile(), broken);
    WriteBytes(TConfig::ProgramConfigFileName(), Doc({"<Config App=\"Shipped\"/>"}));
    TConfig config;
    config.LoadUserConfig(QString());
    EXPECT_FALSE(config.FromEmbeddedDefault());
    EXPECT_EQ(config.Root()->GetAttr(u"App"), QStringLiteral("Shipped")) << "the file beside the program";
    EXPECT_EQ(ReadBytes(bad), broken);

    config.SaveUserConfig();
    EXPECT_EQ(ReadBytes(bad), broken);
    TConfig reread;
    reread.LoadUserConfig(QString());
    EXPECT_TRUE(reread.LoadProblem().isEmpty());
    // The shipped file has no options, so the 10 comes from the default merged into it and has
    // survived both the save and the new load.
    EXPECT_EQ(reread.ReadInt("Global", "CrossHairSize", 0), 10);

    // Later saves leave the kept copy alone.
    config.WriteInt("Global", "CrossHairSize", 12);
    config.SaveUserConfig();
    EXPECT_EQ(ReadBytes(bad), broken);
}

// Each unreadable file is kept under a name of its own: a copy kept before,
// or anything else at a kept copy's name, stays as it is, and the message
// names the copy that was made.
TEST_F(ConfigTest, EveryUnreadableFileIsKeptUnderAFreeName)
{
    // The expected names count up from the user's file: ".bad", then ".2.bad", then, as ".3.bad"
    // is taken, ".4.bad". The three byte strings differ, so a copy stored under the wrong name
    // would show.
    const QString stem = UserFile();
    const struct
    {
        QByteArray Bytes;
        QString Kept;
    } starts[] = {
        {"<Config App=\"Halvex\"><Options Name=\"Global\">", stem + ".bad"},
        {"<Config App=\"Halvex\"><Option", stem + ".2.bad"},
        {"<Config App=\"Halvex\"", stem + ".4.bad"}, // a folder stands at ".3.bad"
    };
    // The folder gets a child so that it is not empty; an empty one could be removed or replaced
    // without leaving a trace.
    ASSERT_TRUE(QDir().mkpath(stem + ".3.bad/in the way"));
    for (const auto& start : starts) {
        SCOPED_TRACE(start.Kept.toStdString());
        WriteBytes(UserFile(), start.Bytes);
        FLogStart = ReadBytes(LogFileName()).size();
        TConfig config;
        config.LoadUserConfig(QString());
        EXPECT_TRUE(config.LoadProblem().contains(QStringLiteral("It is kept as \"") + start.Kept + u'"'))
            << config.LoadProblem().toStdString();
        EXPECT_TRUE(NewLogLines().contains(QStringLiteral("WARNING: the configuration file \"") + UserFile() +
                                           QStringLiteral("\" could not be read; it is kept as \"") + start.Kept +
                                           QStringLiteral("\".")));
        // Puts a readable file back at the user's path, as a normal session would. The next pass
        // then overwrites it with its own broken bytes.
        config.SaveUserConfig();
    }
    // Checked only after all passes: each copy has then lived through the later loads and saves,
    // so a pass that replaced an earlier copy is caught.
    for (const auto& start : starts)
        EXPECT_EQ(ReadBytes(start.Kept), start.Bytes) << start.Kept.toStdString();
    EXPECT_TRUE(QFileInfo(stem + ".3.bad/in the way").isDir());
}

// A broken file that cannot be kept aside when it is loaded (its kept name
// is longer than the file system allows) is not saved over.
TEST_F(ConfigTest, BrokenUserFileThatCannotBeKeptIsNotOverwritten)
{
    const QByteArray broken = Doc({"<Config App=\"Halvex\">", "<Options Name=\"Global\">", "<Option Name=\"X\">",
                                   "</Options>", "</Config>"});
    // A file name of 253 characters: with ".bad" it is too long.
    const QString name(253 - QFileInfo(UserFile()).fileName().size() - 1, u'n');
    // The name is computed from the length of the plain file name plus one dot. If that file name
    // had 12 characters, 240 would be added: 12 + 1 + 240 = 253. The assertion guards this sum,
    // because with a shorter name the file could be kept and the test would prove nothing.
    ASSERT_EQ(QFileInfo(UserFile(name)).fileName().size(), 253);
    WriteBytes(UserFile(name), broken);
    TConfig config;
    config.LoadUserConfig(name);
    EXPECT_TRUE(config.LoadProblem().contains(QStringLiteral("could not be kept as \"") + UserFile(name) +
                                              QStringLiteral(".bad\" either (File name too long)")))
        << config.LoadProblem().toStdString();
    // The exception is caught by hand because its message is checked too. ADD_FAILURE does not end
    // the test, so the comparison of the file's bytes after the block runs even when the save
    // wrongly succeeds.
    try {
        config.SaveUserConfig();
        ADD_FAILURE() << "the broken file was saved over";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("; it is not overwritten."))) << e.Message().toStdString();
    }
    EXPECT_EQ(ReadBytes(UserFile(name)), broken);
}

// Files that parse, but to no whole configuration: saving the tree they give
// would write a shortened file over every setting. They are handled like a
// broken file: kept as ".bad", and a fresh start.
TEST_F(ConfigTest, UserFileWithoutAWholeTreeIsKeptAsBad)
{
    // The cut-off cases are made from this text. The search for "<Option " includes the blank so
    // that it does not stop at "<Options", and taking off the last three bytes leaves "</Conf", an
    // unfinished closing tag.
    const QByteArray whole = Doc({"<Config App=\"Halvex\">", "  <Options Name=\"Global\">",
                                  "    <Option Name=\"CrossHairSize\" Type=\"Integer\" Value=\"14\"/>",
                                  "    <Option Name=\"ShowGrid\" Type=\"Boolean\" Value=\"0\"/>", "  </Options>",
                                  "</Config>"});
    const struct
    {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"only a declaration", "<?xml version=\"1.0\"?>"},
        {"a declaration and blanks", "<?xml version=\"1.0\"?>\r\n\r\n  "},
        {"cut off after the root's opening tag", "<Config App=\"Halvex\">"},
        {"cut off inside the root's opening tag", "<Config App=\"Halvex\""},
        {"cut off after a section's opening tag", whole.left(whole.indexOf("<Option "))},
        {"cut off before the root's closing tag", whole.left(whole.lastIndexOf("</Config>"))},
        {"cut off inside the root's closing tag", whole.left(whole.size() - 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the copy of the pass before, so that each case is kept under the plain ".bad"
        // name that is read below.
        QFile::remove(UserFile() + QStringLiteral(".bad"));
        WriteBytes(UserFile(), c.Bytes);
        FLogStart = ReadBytes(LogFileName()).size();

        TConfig config;
        config.LoadUserConfig(QString());
        ASSERT_TRUE(config.Root());
        EXPECT_TRUE(config.FromEmbeddedDefault()) << "a fresh start";
        const QStringList log = NewLogLines();
        // Exactly one message: the failed load must not be reported again on the way to the fresh
        // start.
        EXPECT_EQ(log.filter(QStringLiteral("ERROR loading the config: ")).size(), 1) << log.join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(UserFile())) << "moved aside";
        EXPECT_EQ(ReadBytes(UserFile() + QStringLiteral(".bad")), c.Bytes);
        EXPECT_FALSE(config.LoadProblem().isEmpty());

        // 21 is neither the 14 of the whole document nor the default's 10, so reading it back
        // proves that the save wrote a complete, readable file.
        config.WriteInt("Global", "CrossHairSize", 21);
        config.SaveUserConfig();
        EXPECT_EQ(ReadBytes(UserFile() + QStringLiteral(".bad")), c.Bytes);
        TConfig reread;
        reread.LoadUserConfig(QString());
        EXPECT_EQ(reread.ReadInt("Global", "CrossHairSize", 0), 21) << "the saved value reads back";
    }

    // The whole file, and one that the program wrote, load as they are.
    for (const QByteArray& good : {whole, Doc({"<Config App=\"Halvex\"/>"})}) {
        // A root element that closes itself is a whole document even without sections, so it must
        // not be treated like the cut-off ones. The default also has "Halvex" as its App, so it is
        // the empty LoadProblem that shows the file was accepted.
        QFile::remove(UserFile() + QStringLiteral(".bad"));
        WriteBytes(UserFile(), good);
        TConfig config;
        config.LoadUserConfig(QString());
        EXPECT_EQ(config.Root()->GetAttr(u"App"), QStringLiteral("Halvex"));
        EXPECT_TRUE(config.LoadProblem().isEmpty());
        config.SaveUserConfig();
        EXPECT_FALSE(QFile::exists(UserFile() + QStringLiteral(".bad")));
    }
}

TEST_F(ConfigTest, SaveThatCannotWriteRaises)
{
    TConfig config;
    config.LoadUserConfig(QString());
    // A plain file in the place of a folder makes every path below it impossible to open, whatever
    // rights the test runs with; taking away write permission would not stop an administrator
    // account.
    WriteBytes(FFolder + QStringLiteral("/blocker"), "a file where a folder should be");
    config.SetFileName(FFolder + QStringLiteral("/blocker/x.config"));
    try {
        config.SaveUserConfig();
        FAIL() << "the save passed as a success";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Unable to create/overwrite file: "))) << e.what();
    }
}

// ---------------------------------------------------------------------------
// Reads and writes

// Every option type written and read back, under settings with a decimal
// point and with a decimal comma.
TEST_F(ConfigTest, RoundTripsOfEveryType)
{
    // The same file format must come out under both settings: what is stored uses a decimal point,
    // and the user's locale matters only when reading. The German pass would expose a number
    // written with a comma.
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        TConfig config;
        config.LoadUserConfig(QString());
        // Holds a letter outside ASCII as well as quotes, angle brackets and an ampersand, so both
        // the conversion to bytes and the escaping inside an attribute are tried.
        config.WriteString("Global", "S", QStringLiteral("Zürich \"quoted\" <&>"));
        config.WriteInt("Global", "I", -123456);
        config.WriteBool("Global", "BT", true);
        config.WriteBool("Global", "BF", false);
        // Colours are stored as blue, green, red and then the inverse of alpha. Here alpha is 7F,
        // red 00, green FF and blue 80, so the text is "80", "FF", "00" and FF - 7F = "80",
        // together "80FF0080".
        config.WriteColor("Global", "C", 0x7F00FF80);
        config.WriteFloat("Global", "F", 2.5);
        config.WriteFloat("Global", "F2", -11.125e-7);
        config.WriteLatLon("Global", "L", MakeLatLon(42.947, -87.897));
        config.SaveUserConfig();

        TConfig back;
        back.LoadUserConfig(QString());
        EXPECT_EQ(back.ReadString("Global", "S", ""), QStringLiteral("Zürich \"quoted\" <&>"));
        EXPECT_EQ(back.ReadInt("Global", "I", 0), -123456);
        EXPECT_TRUE(back.ReadBool("Global", "BT", false));
        EXPECT_FALSE(back.ReadBool("Global", "BF", true));
        EXPECT_EQ(back.ReadColor("Global", "C", 0), 0x7F00FF80u);
        EXPECT_EQ(back.ReadFloat("Global", "F", 0), 2.5);
        // Compared for exact equality: the stored text must carry enough digits to give back the
        // very same double, even for a tiny negative number.
        EXPECT_EQ(back.ReadFloat("Global", "F2", 0), -11.125e-7);
        const TLatLon p = back.ReadLatLon("Global", "L", TLatLon{});
        EXPECT_DOUBLE_EQ(p.Latitude, 42.947);
        EXPECT_DOUBLE_EQ(p.Longitude, -87.897);

        const INodePtr global = Named(back.Root(), "Global");
        const struct
        {
            const char* Name;
            const char* Type;
            const char* Value;
        } stored[] = {{"I", "Integer", "-123456"}, {"BT", "Boolean", "-1"},
                      {"BF", "Boolean", "0"},      {"C", "Color", "80FF0080"},
                      {"F", "Float", "2.5"},       {"L", "LatLon", "42.947,-87.897"}};
        // Reading back alone would not notice a change of format made on both sides, so the stored
        // texts are fixed here as well; existing files depend on them.
        for (const auto& s : stored) {
            EXPECT_EQ(Named(global, s.Name)->GetAttr(u"Type"), QString::fromLatin1(s.Type)) << s.Name;
            EXPECT_EQ(Named(global, s.Name)->GetAttr(u"Value"), QString::fromLatin1(s.Value)) << s.Name;
        }
        // The shipped values with a decimal point read under either settings.
        EXPECT_EQ(back.ReadFloat("Global", "NightTwilightStart", 0), 2.3);
        EXPECT_EQ(back.ReadFloat("Global", "NightTwilightEnd", 0), -11.5);
        const TLatLon home = back.ReadLatLon("Global", "HomeLatLon", TLatLon{});
        EXPECT_DOUBLE_EQ(home.Latitude, 42.947);
        EXPECT_DOUBLE_EQ(home.Longitude, -87.897);
        // Without this the second pass would load the first one's values, and a write that did
        // nothing under the German settings would go unnoticed.
        QFile::remove(UserFile());
    }
}

TEST_F(ConfigTest, ValueTextsAsRead)
{
    TConfig config;
    // A bare root, with no load and so no merge, keeps the default out of the results: what a read
    // returns comes from the stored text or from the caller.
    config.SetRoot(NewNode("Config", ntElement));
    // The first write creates both section and option, later ones replace the value. They are all
    // written as strings and then read as other types, so the reads go by the value's text and not
    // by its Type attribute.
    const auto set = [&](const char* AValue) { config.WriteString("S", "O", QString::fromUtf8(AValue)); };
    const struct
    {
        const char* Value;
        int Int;  // default 7
        // Numbers count as true unless zero, including -1 and the fraction 2.5, which is no valid
        // integer. The words True and False work in any case, "yes" does not. "$10" is hexadecimal
        // 16 for ReadInt, yet no truth value for ReadBool.
        int Bool; // 1 true, 0 false, -1 the default (checked both ways)
        const char* String;
    } cases[] = {
        {"12", 12, 1, "12"},      {" 12 ", 12, 1, "12"},     {"12a", 7, -1, "12a"},  {"-1", -1, 1, "-1"},
        {"0", 0, 0, "0"},         {"$10", 16, -1, "$10"},    {"True", 7, 1, "True"}, {"tRUE", 7, 1, "tRUE"},
        {"false", 7, 0, "false"}, {"yes", 7, -1, "yes"},     {"", 7, -1, "dflt"},    {" \t ", 7, -1, "dflt"},
        {"2.5", 7, 1, "2.5"},     {"  x y  ", 7, -1, "x y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        set(c.Value);
        EXPECT_EQ(config.ReadInt("S", "O", 7), c.Int);
        // With no usable value the result must follow the caller's default, which takes both
        // defaults to show.
        if (c.Bool < 0) {
            EXPECT_TRUE(config.ReadBool("S", "O", true));
            EXPECT_FALSE(config.ReadBool("S", "O", false));
        } else {
            // The default passed in is the opposite of the expected answer, so a read that merely
            // fell back on it would fail.
            EXPECT_EQ(config.ReadBool("S", "O", c.Bool == 0), c.Bool == 1);
        }
        // Text is trimmed at both ends but not inside; a value that is empty or only blanks counts
        // as not set and gives the caller's default.
        EXPECT_EQ(config.ReadString("S", "O", "dflt"), QString::fromUtf8(c.String));
    }

    // Numbers: a point first, then the user's own separator; never group separators.
    const struct
    {
        const char* Locale;
        const char* Value;
        // 99 appears in none of the texts, so getting it back means that the text was refused.
        // "1.000,5" is refused under German settings because of its group separator, and "nan" and
        // "inf" are not accepted as numbers.
        double Float; // default 99
    } floats[] = {
        {"en_US", "2.5", 2.5}, {"en_US", "2,5", 99},  {"en_US", "1,000", 99},   {"en_US", "1e3", 1000},
        {"de_DE", "2.5", 2.5}, {"de_DE", "2,5", 2.5}, {"de_DE", "1.000,5", 99}, {"de_DE", " -0,25 ", -0.25},
        {"de_DE", "nan", 99},  {"de_DE", "inf", 99},  {"de_DE", "", 99},
    };
    for (const auto& f : floats) {
        SCOPED_TRACE(std::string(f.Locale) + " " + f.Value);
        QLocale::setDefault(QLocale(QString::fromLatin1(f.Locale)));
        set(f.Value);
        EXPECT_EQ(config.ReadFloat("S", "O", 99), f.Float);
    }

    // Positions: the point form, and the four-piece form that the comma
    // settings of older versions wrote.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // With decimal commas a position falls into four pieces instead of two: "42,947,-87,897" is
    // put together again as 42,947 and -87,897. The blank after the comma, as in the shipped
    // value, makes no difference.
    for (const char* text : {"42.947,-87.897", "42.947, -87.897", "42,947,-87,897"}) {
        SCOPED_TRACE(text);
        set(text);
        const TLatLon p = config.ReadLatLon("S", "O", TLatLon{1, 1});
        EXPECT_DOUBLE_EQ(p.Latitude, 42.947);
        EXPECT_DOUBLE_EQ(p.Longitude, -87.897);
    }
    set("");
    // The default's two numbers differ here, so the 2 shows that the caller's longitude is
    // returned and not its latitude.
    EXPECT_EQ(config.ReadLatLon("S", "O", TLatLon{1, 2}).Longitude, 2);
}

TEST_F(ConfigTest, Colours)
{
    TConfig config;
    config.SetRoot(NewNode("Config", ntElement));
    config.WriteString("Global", "Blank", QString());
    // A blank value and a missing option are different cases: the blank one ignores the caller's
    // colour and gives opaque black, while the missing one, below, returns the caller's.
    EXPECT_EQ(config.ReadColor("Global", "Blank", 0x12345678), 0xFF000000u)
        << "a blank colour is opaque black";
    config.WriteString("Global", "Lower", QStringLiteral("ffb74d00"));
    // Digits may be in lower case. The pairs are blue FF, green B7, red 4D and an inverted alpha
    // of 00, which gives alpha FF and so 0xFF4DB7FF.
    EXPECT_EQ(config.ReadColor("Global", "Lower", 0), 0xFF4DB7FFu);
    EXPECT_EQ(config.ReadColor("Global", "Missing", 0x12345678), 0x12345678u);

    // A typing error gives the caller's colour and one warning, however often it is read.
    config.WriteString("Global", "Typo", QStringLiteral("FF00GG00"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(config.ReadColor("Global", "Typo", 0x12345678), 0x12345678u);
    // Three reads, one line in the log: a colour that is read again and again while drawing must
    // not fill the log with the same warning.
    EXPECT_EQ(NewLogLines().filter(QStringLiteral("FF00GG00")).size(), 1);
    EXPECT_TRUE(
        NewLogLines().filter(QStringLiteral("FF00GG00")).first().startsWith(QStringLiteral("WARNING: ")));

    // Asks the built-in default and not the loaded tree; it is a static call, and the tree in this
    // test has no such option. Names match in any case here too, and a blank default counts as
    // missing, so the caller's text comes back.
    EXPECT_EQ(TConfig::ReadDefaultString("Global", "SimConnectDLL", "x"), QStringLiteral("SimConnect.dll"));
    EXPECT_EQ(TConfig::ReadDefaultString("global", "navdatabasename", "x"), QStringLiteral("x")) << "blank";
    EXPECT_EQ(TConfig::ReadDefaultString("Global", "NoSuchOption", "x"), QStringLiteral("x"));
    EXPECT_EQ(config.ReadDefaultColor("Global", "CrossHairColor", 0), 0xFF0000FFu);
    EXPECT_EQ(config.ReadDefaultColor("Global", "NoSuchOption", 7), 7u);
}

TEST_F(ConfigTest, ForcedReadsAddTheMissingOption)
{
    TConfig config;
    config.SetRoot(NewNode("Config", ntElement));
    // This write is what creates the Global section. The forced reads below need it, since they
    // add options to a section that exists but do not create one.
    config.WriteString("Global", "First", "x");
    const INodePtr global = Named(config.Root(), "Global");

    EXPECT_EQ(config.ReadInt("Global", "Count", 42, true), 42);
    EXPECT_EQ(config.ReadBool("Global", "Flag", true, true), true);
    EXPECT_EQ(config.ReadColor("Global", "Tint", 0x7F00FF80, true), 0x7F00FF80u);
    EXPECT_EQ(config.ReadString("Global", "Text", "hello", true), QStringLiteral("hello"));
    EXPECT_EQ(config.ReadFloat("Global", "Ratio", 1.5, true), 1.5);
    EXPECT_EQ(config.ReadLatLon("Global", "Where", TLatLon{1, 2}, true).Latitude, 1);
    EXPECT_EQ(config.ReadInt("Global", "Unforced", 1), 1);
    // Four of the six forced reads add their option. The Float and LatLon reads return the
    // caller's value but leave the tree alone despite the flag, and so does the unforced read, so
    // "Ratio", "Where" and "Unforced" are absent.
    EXPECT_EQ(ChildNames(global), (QStringList{"First", "Count", "Flag", "Tint", "Text"}));
    const struct
    {
        const char* Name;
        const char* Type;
        const char* Value;
    } added[] = {{"Count", "Integer", "42"},
                 {"Flag", "Boolean", "-1"},
                 {"Tint", "Color", "80FF0080"},
                 {"Text", "String", "hello"}};
    // An added option has the same element name, type and text as one written by the matching
    // Write method, so later reads and saves treat it no differently.
    for (const auto& a : added) {
        const INodePtr option = Named(global, a.Name);
        EXPECT_EQ(option->GetNodeName(), QStringLiteral("Option"));
        EXPECT_EQ(option->GetAttr(u"Type"), QString::fromLatin1(a.Type)) << a.Name;
        EXPECT_EQ(option->GetAttr(u"Value"), QString::fromLatin1(a.Value)) << a.Name;
    }
    // A read never makes a section.
    EXPECT_EQ(config.ReadInt("NoSection", "Count", 5, true), 5);
    // With no section to hold the option, the forced read still returns the caller's value, but
    // nothing is added to the tree.
    EXPECT_FALSE(Named(config.Root(), "NoSection"));
}

TEST_F(ConfigTest, NamesMatchInAnyCaseAndWritesTakeTheCallersSpelling)
{
    TConfig config;
    config.LoadUserConfig(QString());
    EXPECT_EQ(config.ReadInt("global", "crosshairsize", 0), 10);
    EXPECT_EQ(config.ReadString("GLOBAL", "simconnectdll", ""), QStringLiteral("SimConnect.dll"));

    // The write finds the existing option in any case, updates it in place and takes over the
    // caller's spelling of its name. A case-sensitive search would add a second option that
    // differs only in case.
    config.WriteInt("global", "CROSSHAIRSIZE", 12);
    const INodePtr option = Named(Named(config.Root(), "Global"), "CrossHairSize");
    EXPECT_EQ(option->GetAttr(u"Name"), QStringLiteral("CROSSHAIRSIZE"));
    EXPECT_EQ(option->GetAttr(u"Value"), QStringLiteral("12"));
    EXPECT_EQ(option->GetAttr(u"Caption"), QStringLiteral("Crosshair Size")) << "other attributes stay";
    EXPECT_EQ(Named(config.Root(), "Global")->GetAttr(u"Name"), QStringLiteral("Global"))
        << "the section's name stays";

    config.WriteInt("NewSection", "Value", 3);
    // A write to an unknown section creates it as an Options element at the end of the root, so
    // the existing sections keep their order.
    const INodePtr last = config.Root()->GetNodeList()->Last();
    EXPECT_EQ(last->GetNodeName(), QStringLiteral("Options"));
    EXPECT_EQ(last->GetAttr(u"Name"), QStringLiteral("NewSection"));
    EXPECT_EQ(config.ReadInt("newsection", "value", 0), 3);

    EXPECT_EQ(config.GetGlobalOption(0)->GetAttr(u"Name"), QStringLiteral("AirplaneBorderColor"));
    // Indexes start at 0, so with 116 options the last valid one is 115 and this gives null. It
    // also shows that the write to CROSSHAIRSIZE above added nothing.
    EXPECT_FALSE(config.GetGlobalOption(116));

    // Without a tree, reads give their defaults and writes do nothing.
    TConfig empty;
    empty.WriteInt("Global", "X", 1);
    EXPECT_FALSE(empty.Root());
    // Even a forced read, which would otherwise add the option, returns the caller's default here
    // and creates no root.
    EXPECT_EQ(empty.ReadInt("Global", "X", 2, true), 2);
    EXPECT_FALSE(empty.GetGlobalOption(0));
}

} // namespace
