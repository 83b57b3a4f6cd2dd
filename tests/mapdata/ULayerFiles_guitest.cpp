// The menu of listed layer files, from which the user closes one (menu
// entries need the GUI application).
#include "mapdata/ULayerFiles.h"

#include "MapDataTestConfig.h"
#include "common/TestSupport.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

TEST(LayerFilesMenu, OneEntryPerListedFileWithItsIndex)
{
    TTestConfig config(QByteArray("<Config/>"));
    // The program folder and the special files are settings of the whole process, so they are set
    // back at the end of the test.
    SetLayerFilesProgramFolder("/opt/halvex/");
    SetSpecialLayerFiles({"firs.mapdata"}, nullptr);
    config->WriteInt("LayerFiles", "Count", 4);
    config->WriteString("LayerFiles", "File1", "Data\\cities.mapdata");
    config->WriteString("LayerFiles", "File2", "Data\\firs.mapdata");
    config->WriteString("LayerFiles", "File3", "/srv/Rivers & Lakes.mapdata");
    config->WriteString("LayerFiles", "File4", "/srv/broken.mapdata");

    QMenu menu;
    menu.addAction("stale entry");
    QList<int> clicked;
    // The second argument handles a click on an entry, the third gives the layer's name for a
    // file. A null name stands for a file that could not be read and leads to the text of the
    // third entry.
    FillLayerFilesMenu(
        &menu, [&](QAction* AItem) { clicked.append(AItem->data().toInt()); },
        [](const QString& AFile) -> QString {
            if (AFile.endsWith("cities.mapdata"))
                return "Cities";
            if (AFile.contains("Rivers"))
                return "Rivers & Lakes";
            return QString();
        });
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Cities  (cities.mapdata)");
    // Qt takes a single ampersand in a menu text as the mark of a shortcut letter, so both the
    // name and the file name have it doubled. The status tip below keeps it single.
    EXPECT_EQ(items[1]->text(), "Rivers && Lakes  (Rivers && Lakes.mapdata)");
    EXPECT_EQ(items[2]->text(), "broken.mapdata  (could not be read)");
    // The special file has no entry, but the indexes still count it.
    EXPECT_EQ(items[0]->data().toInt(), 0);
    EXPECT_EQ(items[1]->data().toInt(), 2);
    // The index counts from zero over the stored list: File4 has 3, and 1 is left out because
    // File2 is the special file.
    EXPECT_EQ(items[2]->data().toInt(), 3);
    EXPECT_EQ(items[1]->statusTip(), "/srv/Rivers & Lakes.mapdata");
    EXPECT_EQ(items[0]->statusTip(), "/opt/halvex/Data/cities.mapdata");
    EXPECT_TRUE(menu.isEnabled());
    items[2]->trigger();
    items[0]->trigger();
    EXPECT_EQ(clicked, QList<int>({3, 0}));

    // Only the special file listed: an empty, disabled menu.
    config->WriteInt("LayerFiles", "Count", 1);
    config->WriteString("LayerFiles", "File1", "Data\\firs.mapdata");
    // The callbacks may be null, here with no entry to use them. The entries of the first call
    // must go.
    FillLayerFilesMenu(&menu, nullptr, nullptr);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.isEnabled());
    EXPECT_FALSE(menu.menuAction()->isEnabled());
    // A null menu has to be accepted.
    FillLayerFilesMenu(nullptr, nullptr, nullptr);

    SetSpecialLayerFiles({}, nullptr);
    SetLayerFilesProgramFolder(QString());
}
