// Layers switched by window actions, their switch texts, and the
// pinned-layers menu with its layer items (actions need the GUI application).
#include "mapdata/ULayers.h"

#include "common/TestSupport.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Holds copies of an action's values, so a list taken from a menu stays usable after the menu has
// been filled again.
struct TItem
{
    // The text as the action stores it, so an ampersand meant to be shown is still doubled.
    QString Text;
    bool Separator;
    bool Enabled;
    bool Checked;
};

std::vector<TItem> Items(const QMenu& AMenu)
{
    std::vector<TItem> items;
    for (QAction* action : AMenu.actions())
        items.push_back({action->text(), action->isSeparator(), action->isEnabled(), action->isChecked()});
    return items;
}

} // namespace

TEST(LayerAction, CheckableActionIsTheSwitch)
{
    TLayerRegistry registry;
    int changes = 0;
    registry.SetOnChange([&](TLayerRegistry&) { ++changes; });
    QAction action(QStringLiteral("&Grid Lines"));
    // Being checkable lets the action itself hold the layer's state. With an action that is not
    // checkable the layer keeps its own flag, as the next test shows.
    action.setCheckable(true);
    action.setChecked(true);
    int triggered = 0;
    // Qt emits triggered when an action is executed, not when setChecked changes it, so this
    // counts real executions of the command.
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    TLayer* layer = registry.AddLayer(registry.AddGroup(QStringLiteral("Base")), QStringLiteral("base.grid"),
                                      QStringLiteral("Grid"), ltLines, &action, QString());
    EXPECT_EQ(layer->Action(), &action);
    EXPECT_TRUE(layer->Visible());
    layer->SetVisible(true);
    EXPECT_EQ(triggered, 0) << "the present value does not execute the action";
    EXPECT_EQ(changes, 0);
    // The layer executes the action, and that execution flips the check from on to off. Setting
    // the check as well would flip the state twice.
    layer->SetVisible(false);
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(action.isChecked()) << "triggering toggled the check";
    EXPECT_FALSE(layer->Visible());
    EXPECT_EQ(changes, 1);
    // This goes past the layer altogether, so Visible can be true again only if it reads the
    // action and keeps no copy.
    action.setChecked(true);
    EXPECT_TRUE(layer->Visible()) << "the action's state is the layer's";
}

TEST(LayerAction, PlainActionKeepsTheLayersFlag)
{
    TLayerRegistry registry;
    QAction action(QStringLiteral("Refresh"));
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    TLayer* layer = registry.AddLayer(registry.AddGroup(QStringLiteral("Base")), QStringLiteral("base.feed"),
                                      QStringLiteral("Feed"), ltLive, &action, QString());
    // The action is not checkable and reports unchecked, yet the layer starts visible, so the
    // value comes from the layer's flag.
    EXPECT_TRUE(layer->Visible());
    layer->SetVisible(false);
    EXPECT_FALSE(layer->Visible());
    EXPECT_EQ(triggered, 1);
    // Asking for the state the layer already has must not run the command a second time.
    layer->SetVisible(false);
    EXPECT_EQ(triggered, 1);
}

TEST(LayerAction, SwitchTexts)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("Base"));
    QAction withShortcut(QStringLiteral("Show &Grid"));
    withShortcut.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // In action texts "&&" stands for a shown ampersand and a single "&" marks the access key. The
    // switch text therefore reads "Roads & Rails", and "Show &Grid" becomes "Show Grid".
    QAction plain(QStringLiteral("Roads && &Rails"));
    TLayer* grid = registry.AddLayer(group, QStringLiteral("base.grid"), QStringLiteral("Grid"), ltLines,
                                     &withShortcut, QString());
    TLayer* roads = registry.AddLayerActionAfter(grid, QStringLiteral("map.roads"), QStringLiteral("Roads"), ltLines,
                                                 &plain, QString());
    // The shortcut is built with NativeText because its spelling differs between platforms.
    // Without a shortcut, as for the roads layer, the brackets are left out too.
    EXPECT_EQ(grid->SwitchText(), QStringLiteral("The command \"Show Grid\" (") +
                                      QKeySequence(Qt::CTRL | Qt::Key_G).toString(QKeySequence::NativeText) +
                                      QStringLiteral("): its menu item and, where there is one, its toolbar button"));
    EXPECT_EQ(roads->SwitchText(),
              QStringLiteral("The command \"Roads & Rails\": its menu item and, where there is one, its toolbar button"));
    EXPECT_TRUE(roads->Persist());
    EXPECT_EQ(roads->Kind(), lkBuiltIn);
}

TEST(LayerMenuItem, CaptionStateAndClick)
{
    TLayerRegistry registry;
    TLayerGroup* group = registry.AddGroup(QStringLiteral("Map"));
    // The last argument makes this layer the master of its group: switching it off disables the
    // menu items of the group's other layers.
    TLayer* master = registry.AddLayer(group, QStringLiteral("map.master"), QStringLiteral("Map"), ltLines, nullptr,
                                       QString(), true);
    TLayer* roads = registry.AddLayer(group, QStringLiteral("map.roads"), QStringLiteral("Roads & Rails"), ltLines,
                                      nullptr, QString());
    QMenu menu;
    TLayerMenuItem item(&menu, roads);
    EXPECT_EQ(item.Layer(), roads);
    // The ampersand in the layer's name is doubled, or the menu would take it as an access key
    // mark. The state is added after the name.
    EXPECT_EQ(item.text(), QStringLiteral("Roads && Rails (On)"));
    EXPECT_TRUE(item.isChecked());
    EXPECT_TRUE(item.isEnabled());
    // Other handlers of the click see the layer already switched.
    bool seenVisible = true;
    // seenVisible starts as true, so the check below fails both when this handler runs before the
    // switch and when it does not run at all.
    QObject::connect(&item, &QAction::triggered, [&] { seenVisible = roads->Visible(); });
    item.Click();
    EXPECT_FALSE(roads->Visible());
    EXPECT_FALSE(seenVisible);

    // A new item is made for each state to be checked, since caption, check mark and enabled state
    // are tested as they are at construction.
    TLayerMenuItem off(&menu, roads);
    EXPECT_EQ(off.text(), QStringLiteral("Roads && Rails (Off)"));
    EXPECT_FALSE(off.isChecked());
    master->SetVisible(false);
    TLayerMenuItem inactive(&menu, roads);
    EXPECT_FALSE(inactive.isEnabled()) << "the group's master is off";
}

TEST(LayerMenu, FillPinnedMenu)
{
    TLayerRegistry registry;
    TLayerGroup* map = registry.AddGroup(QStringLiteral("Map & Charts"));
    TLayerGroup* base = registry.AddGroup(QStringLiteral("Base"));
    TLayerGroup* empty = registry.AddGroup(QStringLiteral("Empty"));
    TLayer* cities = registry.AddGroupLayer(map, lkMapDataFile, QStringLiteral("map.cities"), QStringLiteral("Cities"),
                                            ltPoints, QString());
    TLayer* roads = registry.AddGroupLayer(map, lkMapDataFile, QStringLiteral("map.roads"), QStringLiteral("Roads"),
                                           ltLines, QString());
    TLayer* grid = registry.AddLayer(base, QStringLiteral("base.grid"), QStringLiteral("Grid"), ltLines, nullptr,
                                     QString());
    TLayer* set = registry.AddGroupLayer(empty, lkDataSet, QStringLiteral("base.coastlines.data.1"),
                                         QStringLiteral("Set"), ltLines, QString());
    QAction layersAction(QStringLiteral("&Layers..."));
    QMenu menu;

    // With nothing pinned the menu still gets a disabled hint, a separator and the layers action,
    // so it is never empty.
    registry.FillPinnedMenu(&menu, &layersAction);
    std::vector<TItem> items = Items(menu);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Text, QStringLiteral("No layers pinned (right-click a layer in the Layers pane)"));
    EXPECT_FALSE(items[0].Enabled);
    EXPECT_TRUE(items[1].Separator);
    // Compares the pointer: the caller's own action is put in the menu, not a copy, and it has to
    // survive each refill.
    EXPECT_EQ(menu.actions()[2], &layersAction);

    cities->SetPinned(true);
    grid->SetPinned(true);
    // Pinning does not depend on visibility, so a layer that is switched off stays in the menu and
    // can be switched on there.
    grid->SetVisible(false);
    set->SetPinned(true);
    roads->SetPinned(true);
    // A pinned layer with a problem gets no item, so "Cities" is the one entry under its heading.
    roads->SetProblem(QStringLiteral("The file was not found"));
    registry.FillPinnedMenu(&menu, &layersAction);
    items = Items(menu);
    // Two groups give a heading, one item and a separator each, which makes 6, and the layers
    // action is the seventh. The pinned lkDataSet layer adds neither an item nor a heading for
    // "Empty".
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].Text, QStringLiteral("Map && Charts"));
    EXPECT_FALSE(items[0].Enabled);
    EXPECT_EQ(items[1].Text, QStringLiteral("Cities (On)"));
    EXPECT_TRUE(items[1].Checked);
    EXPECT_TRUE(items[2].Separator);
    EXPECT_EQ(items[3].Text, QStringLiteral("Base"));
    EXPECT_EQ(items[4].Text, QStringLiteral("Grid (Off)"));
    EXPECT_TRUE(items[5].Separator);
    EXPECT_EQ(menu.actions()[6], &layersAction);
    auto* gridItem = qobject_cast<TLayerMenuItem*>(menu.actions()[4]);
    // The cast gives null for an ordinary action such as a heading, so the test stops here before
    // using the pointer.
    ASSERT_NE(gridItem, nullptr);
    gridItem->trigger();
    EXPECT_TRUE(grid->Visible()) << "a click in the menu switches the layer";

    // Filling again replaces the layer items, so pointers taken from the earlier fill, such as
    // gridItem, are not used after this call.
    registry.FillPinnedMenu(&menu, &layersAction);
    EXPECT_EQ(menu.actions().size(), 7) << "the menu is rebuilt, not extended";
}
