/*
 * Keeps a list of registered actions and, for those found in menus, two parallel lists: the menu
 * item and its base caption. AddAction has to come before Attach, and Attach before Update,
 * because each looks the action up in what the earlier one stored.
 */
#include "UToggleCaptions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

void TToggleCaptions::AddAction(QAction* AAction)
{
    if (AAction && std::find(FActions.begin(), FActions.end(), AAction) == FActions.end())
        FActions.push_back(AAction);
}

void TToggleCaptions::AddActions(std::initializer_list<QAction*> AActions)
{
    for (QAction* action : AActions)
        AddAction(action);
}

void TToggleCaptions::Attach(QWidget* AOwner)
{
    if (!AOwner)
        return;
    for (QMenuBar* bar : AOwner->findChildren<QMenuBar*>())
        for (QAction* item : bar->actions()) {
            AttachMenuItem(item);
            if (item->menu())
                AttachMenu(item->menu());
        }
    // Menus already reached through a menu bar are visited again here; AttachMenuItem skips items
    // it knows, so no base is taken twice.
    for (QMenu* menu : AOwner->findChildren<QMenu*>())
        AttachMenu(menu);
}

void TToggleCaptions::AttachMenu(QMenu* AMenu)
{
    for (QAction* item : AMenu->actions()) {
        AttachMenuItem(item);
        if (item->menu() && item->menu() != AMenu)
            AttachMenu(item->menu());
    }
}

void TToggleCaptions::AttachMenuItem(QAction* AItem)
{
    if (std::find(FActions.begin(), FActions.end(), AItem) == FActions.end() ||
        std::find(FItems.begin(), FItems.end(), AItem) != FItems.end())
        return;
    // Toolbars and tips keep showing the base caption.
    AItem->setIconText(AItem->iconText());
    // Qt derives both values from the text until they are set explicitly, so writing them back
    // detaches them from later captions.
    AItem->setToolTip(AItem->toolTip());
    FItems.push_back(AItem);
    FBases.append(AItem->text());
}

void TToggleCaptions::Update(QAction* AAction)
{
    if (!AAction || !AAction->isCheckable() ||
        std::find(FActions.begin(), FActions.end(), AAction) == FActions.end())
        return;
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i] != AAction)
            continue;
        // Built from the stored base, never from the current text, so suffixes cannot pile up.
        const QString caption =
            FBases[qsizetype(i)] + (AAction->isChecked() ? QStringLiteral(" (On)") : QStringLiteral(" (Off)"));
        if (AAction->text() != caption)
            AAction->setText(caption);
    }
}
