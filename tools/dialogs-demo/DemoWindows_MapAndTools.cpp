// The demo's windows of the map's own data and of the program's tools: the
// bookmarks, the map data sets, a feature's properties, the external tools
// and the new-version window.
#include "DemoWindows.h"

#include "dialogs/FBookmarkList.h"
#include "dialogs/FBookmarkProps.h"
#include "dialogs/FFeatureProps.h"
#include "dialogs/FMapData.h"
#include "dialogs/FNewVersion.h"
#include "dialogs/FToolProperties.h"
#include "dialogs/FToolsManager.h"
#include "livedata/UUpdateCheck.h"
#include "mapdata/UBookmarks.h"
#include "mapdata/UMapDataSets.h"

#include <QDir>
#include <QWidget>

namespace {

// Three bookmarks of the user's and one point of a measurement.
TBookmarkStore& DemoBookmarks()
{
    // Made once and kept for the life of the process. The list window is given the store's
    // address, so the store has to outlive it, and both bookmark windows see the same bookmarks.
    static TBookmarkStore* store = [] {
        auto* bookmarks = new TBookmarkStore(QString());
        // The order matters: the bookmark dialog edits item 0, Home field, and the list window
        // selects row 1, Mount Rainier, to match its fixture "rainier". The note holds a line
        // break, so it shows as two lines.
        bookmarks->Add(MakeBookmark(QStringLiteral("Home field"), 47.6, -122.3, QStringLiteral("Runway 16L\r\nFuel")));
        bookmarks->Add(MakeBookmark(QStringLiteral("Mount Rainier"), 46.8529, -121.7604, QString()));
        bookmarks->Add(MakeBookmark(QStringLiteral("Paine Field"), 47.9063, -122.2816, QString()));
        TBookmark point = MakeBookmark(QStringLiteral("Point 1"), 46.889900463633, -122.262987, QString());
        // The measured point is flagged by hand and handed over through SetTemporary, apart from
        // the three that went in through Add.
        point.Temporary = true;
        bookmarks->SetTemporary({point});
        return bookmarks;
    }();
    return *store;
}

// A new tree on each call: a Tools root with one Tool child per row. The tools manager gets the
// whole tree, the tool editor only its first child.
INodePtr DemoTools()
{
    INodePtr tools = NewNode(QStringLiteral("Tools"), ntElement);
    // The columns are Caption, Command and Params. A command may be a program's path or, as in the
    // middle row, a web address.
    const char* const rows[][3] = {{"Text Editor", "/usr/bin/gedit", "notes.txt"},
                                   {"Weather Briefing", "https://aviationweather.gov/", ""},
                                   {"Flight Log", "/usr/bin/libreoffice", "--calc logbook.ods"}};
    for (const auto& row : rows) {
        // AddNew creates the child already in its place in the list, so setting the attributes is
        // all that remains and no Add follows.
        INodePtr tool = tools->GetNodeList()->AddNew(QStringLiteral("Tool"), ntElement);
        tool->SetAttr(u"Caption", QString::fromUtf8(row[0]));
        tool->SetAttr(u"Command", QString::fromUtf8(row[1]));
        tool->SetAttr(u"Params", QString::fromUtf8(row[2]));
    }
    return tools;
}

// A newer build in a feed read without any request.
TUpdateCheckResult DemoUpdate()
{
    // In a raw string the \n of the notes stays a backslash and an n, which JSON then reads as a
    // line break. %1 becomes 64 times the letter a, the length of a SHA-256 sum in hex. The one
    // installer is listed under linux-x64.
    const QString feed = QStringLiteral(
        R"({"program":"Halvex","version":"2026.2.3.0","installers":{"linux-x64":{"address":"files/Halvex.deb",)"
        R"("size":48213044,"sha256":"%1"}},"notes":"Faster maps.\nCharts of the new cycle.\nFewer crashes."})")
                             .arg(QString(64, u'a'));
    // The feed's 2026.2.3.0 is ahead of the running 2026.1.22.1230 at the second part, 2 against
    // 1, so the larger 22 and 1230 further on do not count. The last argument stands in for the
    // download: it returns its own copy of the feed text whatever address it is asked for.
    return CheckUpdate(QStringLiteral("Halvex"), QStringLiteral("2026.1.22.1230"), ThisArchitecture(),
                       QStringLiteral("https://www.corvane.example/feed.json"),
                       [feed](const QString&) { return feed; });
}

} // namespace

// None of these entries calls MakeDemoDatabase; each window's data comes from the helpers above or
// is built inside its Make.
void AddMapAndToolDemoWindows(std::vector<TDemoWindow>& AWindows)
{
    AWindows.push_back({QStringLiteral("bookmarks"), QStringLiteral("the bookmark list"), {QStringLiteral("rainier")},
                        [](const QString&) {
                            TFormBookmarkList* window =
                                TFormBookmarkList::ShowBookmarkList(nullptr, &DemoBookmarks(), nullptr, nullptr);
                            // Hidden again for ShowDemoWindow to show. The row is selected
                            // afterwards, in Shown, once the window is on the screen.
                            window->hide();
                            return Own(window);
                        },
                        [](QWidget* AWindow, const QString&) { static_cast<TFormBookmarkList*>(AWindow)->SelectRows({1}); }});
    AWindows.push_back({QStringLiteral("bookmark"), QStringLiteral("the bookmark dialog"), {QStringLiteral("home")},
                        [](const QString&) {
                            // This dialog is only constructed here, not shown, so there is nothing
                            // to hide first.
                            return Own(new TFormBookmarkProps(nullptr, DemoBookmarks().GetItem(0),
                                                              QStringLiteral("Edit Bookmark"), true));
                        },
                        {}});
    AWindows.push_back({QStringLiteral("mapdata"), QStringLiteral("the map data sets"), {QStringLiteral("builtin")},
                        [](const QString&) {
                            TMapDataSets sets;
                            // The first pair of numbers ends at 8, where the next begins, so the
                            // two sets join without a gap. Add takes over ownership of each set.
                            sets.Add(std::make_unique<TMapDataSet>(QStringLiteral("builtin:SimpleCoast"), -25, 8));
                            sets.Add(std::make_unique<TMapDataSet>(QStringLiteral("builtin:Coastlines"), 8, 100));
                            return Own(new TFormMapData(nullptr, sets));
                        },
                        {}});
    AWindows.push_back({QStringLiteral("feature"), QStringLiteral("a map feature's properties"), {QStringLiteral("lake")},
                        [](const QString&) {
                            TFeatureProperties props;
                            props.Name = QStringLiteral("Lake Washington");
                            props.Lines = {{QStringLiteral("Type"), QStringLiteral("Lake")},
                                           {QStringLiteral("Area"), QStringLiteral("87.6 km\u00B2")},
                                           {QStringLiteral("Elevation"), QStringLiteral("5 m")},
                                           {QStringLiteral("Wikidata"), QStringLiteral("Q5925")}};
                            // HasPlace goes together with Lat and Lon; set all three when changing
                            // the feature.
                            props.HasPlace = true;
                            props.Lat = 47.6;
                            props.Lon = -122.25;
                            // The callback takes two numbers and does nothing, so calling it has
                            // no effect in the demo.
                            return Own(new TFormFeatureProps(nullptr, props, [](double, double) {}));
                        },
                        {}});
    AWindows.push_back({QStringLiteral("tools"), QStringLiteral("the tools manager"), {QStringLiteral("three")},
                        [](const QString&) {
                            auto* window = new TFormToolsManager();
                            window->AssignTools(DemoTools());
                            return Own(window);
                        },
                        {}});
    AWindows.push_back({QStringLiteral("tool"), QStringLiteral("the tool editor"), {QStringLiteral("editor")},
                        [](const QString&) {
                            auto* window = new TFormToolProps();
                            // Item 0 is the Text Editor row. The temporary tree lasts until the
                            // end of this statement, so it is still there while AssignTool runs.
                            window->AssignTool(DemoTools()->GetNodeList()->GetItem(0));
                            return Own(window);
                        },
                        {}});
    AWindows.push_back({QStringLiteral("newversion"), QStringLiteral("the new-version window"),
                        {QStringLiteral("installer"), QStringLiteral("page")},
                        [](const QString& AFixture) {
                            // The version given here repeats the one in DemoUpdate, so change both
                            // together. The fixture only decides the flag near the end:
                            // "installer" makes it true, "page" false. The folder lies under the
                            // system's directory for temporary files.
                            auto* window = new TFormNewVersion(
                                nullptr, DemoUpdate(), QStringLiteral("Halvex"), QStringLiteral("2026.1.22.1230"),
                                QDir::tempPath() + QStringLiteral("/dialogs-demo-updates/"),
                                QStringLiteral("https://www.corvane.example/#download"),
                                AFixture == QLatin1String("installer"), false);
                            // Called before the window is handed over, so that the layout
                            // ShowDemoWindow waits for already has the larger font.
                            window->EnsureFontEnlarged();
                            return Own(window);
                        },
                        {}});
}
