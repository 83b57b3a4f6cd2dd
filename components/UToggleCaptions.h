#pragma once
// TToggleCaptions: menus show the state of switch actions by appending
// " (On)" or " (Off)" to their captions.
//
// An action is its own menu item, so the state goes into the action's text
// (what menus show), while its icon text and tool tip keep the base caption
// (what toolbars show). The main window registers its toggle actions,
// attaches its menus once and calls Update for each toggle action from its
// action-update pass.
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

class QAction;
class QMenu;
class QWidget;

class TToggleCaptions
{
public:
    // Registers the action once; null and repeats are ignored.
    void AddAction(QAction* AAction);
    void AddActions(std::initializer_list<QAction*> AActions);
    // Attaches every registered action found in the menus (menu bars and
    // pop-up menus, with their sub-menus) owned by AOwner, remembering its
    // current caption as the base.
    void Attach(QWidget* AOwner);
    // The caption of an attached, checkable action becomes its base + " (On)"
    // or " (Off)"; it is written only when it differs.
    void Update(QAction* AAction);

    const std::vector<QAction*>& Items() const { return FItems; }
    const QStringList& Bases() const { return FBases; }

private:
    void AttachMenu(QMenu* AMenu);
    void AttachMenuItem(QAction* AItem);

    std::vector<QAction*> FActions;
    std::vector<QAction*> FItems;
    QStringList FBases;
};
