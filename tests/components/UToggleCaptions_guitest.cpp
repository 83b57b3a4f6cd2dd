// Toggle captions on actions shown in a menu bar, a pop-up menu and a
// toolbar, and the toolbar's one-pixel button spacing.
#include "components/UToggleCaptions.h"
#include "components/UToolBarSpacing.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(ToggleCaptions, MenusShowTheStateWhileToolbarsKeepTheBaseCaption)
{
    QMainWindow window;
    QAction* grid = new QAction(QStringLiteral("&Grid lines"), &window);
    grid->setCheckable(true);
    QAction* plain = new QAction(QStringLiteral("Refresh"), &window);
    QMenu* view = window.menuBar()->addMenu(QStringLiteral("&View"));
    QMenu* sub = view->addMenu(QStringLiteral("Map"));
    sub->addAction(grid);
    view->addAction(plain);
    QMenu* popup = new QMenu(&window);
    popup->addAction(grid);
    TToolBar* toolbar = new TToolBar(&window);
    toolbar->addAction(grid);
    window.addToolBar(toolbar);

    TToggleCaptions captions;
    captions.AddActions({grid, grid, nullptr, plain});
    captions.Attach(&window);
    EXPECT_EQ(captions.Items().size(), 2u);
    EXPECT_EQ(captions.Bases(), (QStringList{"&Grid lines", "Refresh"}));

    QSignalSpy changed(grid, &QAction::changed);
    grid->setChecked(true);
    changed.clear();
    captions.Update(grid);
    EXPECT_EQ(grid->text(), QStringLiteral("&Grid lines (On)"));
    EXPECT_EQ(changed.count(), 1);
    captions.Update(grid); // the same state writes nothing
    EXPECT_EQ(changed.count(), 1);
    grid->setChecked(false);
    captions.Update(grid);
    EXPECT_EQ(grid->text(), QStringLiteral("&Grid lines (Off)"));
    // Both menus show the one action; the toolbar and the tip keep the base.
    EXPECT_TRUE(sub->actions().contains(grid));
    EXPECT_TRUE(popup->actions().contains(grid));
    EXPECT_EQ(grid->iconText(), QStringLiteral("Grid lines"));
    EXPECT_EQ(grid->toolTip(), QStringLiteral("Grid lines"));

    // Not checkable, or not registered: left alone.
    captions.Update(plain);
    EXPECT_EQ(plain->text(), QStringLiteral("Refresh"));
    QAction stranger(QStringLiteral("Other"));
    stranger.setCheckable(true);
    captions.Update(&stranger);
    EXPECT_EQ(stranger.text(), QStringLiteral("Other"));

    EXPECT_EQ(toolbar->layout()->spacing(), 1);
    toolbar->setStyleSheet(QStringLiteral("QToolBar { spacing: 6px; }"));
    toolbar->ApplyButtonSpacing();
    EXPECT_EQ(toolbar->layout()->spacing(), 1);
}
