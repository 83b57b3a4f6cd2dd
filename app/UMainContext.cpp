// The shared share of the main window's concerns: the command table, the
// boxes and the configuration's folder.
#include "UMainContext.h"

#include "FMain.h"
#include "USplash.h"

#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

#include <utility>

// Commands, update handlers, menus and message boxes of the main window's concerns meet here in
// one shared object. A concern asks for a menu, enters its actions in the command table and adds
// an update handler; triggering a table command then queues a pass over the handlers. Boxes asked
// for during a start-up step collect in a list and go to the form's event queue when the outermost
// step ends, so each step begun must also be ended.
TWaitCursor::TWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    // Qt keeps override cursors on a stack, so scopes may nest: this takes off one entry and an
    // outer hourglass stays.
    QGuiApplication::restoreOverrideCursor();
}

QWidget* TMainContext::Parent() const
{
    return &Form;
}

QAction* TMainContext::AddCommand(QMenu* AMenu, const QString& AName, const QString& ACaption, bool AChecked) const
{
    return Form.AddCommand(AMenu, AName, ACaption, AChecked);
}

void TMainContext::AddToTable(QAction* AAction)
{
    // The object name is the key, so it must be set before this call; a second action of the same
    // name would take the first one's place in the table.
    Commands.insert(AAction->objectName(), AAction);
    // Queued, so that the update sees what the command's own handlers did.
    QObject::connect(AAction, &QAction::triggered, &Form, [this] { ActionsUpdate(); }, Qt::QueuedConnection);
}

void TMainContext::AddUpdateHandler(std::function<void()> AHandler)
{
    FUpdateHandlers.push_back(std::move(AHandler));
}

void TMainContext::ActionsUpdate() const
{
    for (const std::function<void()>& handler : FUpdateHandlers)
        handler();
}

QMessageBox::StandardButton TMainContext::MessageBox(QMessageBox::Icon AIcon, const QString& AText,
                                                     QMessageBox::StandardButtons AButtons) const
{
    return TFormMain::MessageBox(&Form, AIcon, Form.windowTitle(), AText, AButtons);
}

void TMainContext::QueueMessageBox(QMessageBox::Icon AIcon, const QString& AText)
{
    if (FStartupSteps > 0)
        FStartupBoxes.append({AIcon, AText});
    else
        PostMessageBox(AIcon, AText);
}

void TMainContext::EndStartupStep()
{
    // With two steps nested, the first end lowers the count from 2 to 1 and returns; the second
    // reaches 0 and lets the boxes out.
    if (FStartupSteps > 0 && --FStartupSteps > 0)
        return;
    const auto boxes = std::exchange(FStartupBoxes, {});
    for (const auto& [icon, text] : boxes)
        PostMessageBox(icon, text);
}

void TMainContext::PostMessageBox(QMessageBox::Icon AIcon, const QString& AText) const
{
    QPointer<TFormMain> self(&Form);
    QMetaObject::invokeMethod(
        &Form,
        [self, AIcon, AText]() {
            if (!self)
                return;
            // The splash stays on top: it would hide the box.
            CloseSplash();
            TFormMain::MessageBox(self, AIcon, self->windowTitle(), AText, QMessageBox::Ok);
        },
        Qt::QueuedConnection);
}

QString TMainContext::ConfigFolder() const
{
    const QString file = Config ? Config->FileName() : QString();
    if (file.isEmpty())
        return UserDataFolder();
    return QFileInfo(file).absolutePath() + u'/';
}

namespace {

// The menu bar from left to right: key, caption, object name.
struct TMenuPlace
{
    const char* Key;
    const char* Caption;
    const char* Name;
};
constexpr TMenuPlace MenuPlaces[] = {
    {"Map", "&Map", "MenuMap"},           {"Edit", "&Edit", "MenuEdit"},
    {"View", "&View", "MenuView"},
    {"Plans", "&Plans", "MenuPlans"},     {"Track", "T&rack", "MenuTrack"},
    {"Network", "&Network", "MenuNetwork"}, {"Database", "&Database", "Database1"},
    {"Window", "&Window", "MenuWindow"},  {"Tools", "&Tools", "MenuTools"},
    {"Help", "&Help", "MenuHelp"},        {"Debug2", "Debu&g", "Debug2"},
};

} // namespace

QMenu* TMainContext::Menu(const QString& AKey)
{
    // A menu is made once per key; later calls get the same pointer.
    if (QMenu* menu = FMenus.value(AKey))
        return menu;
    int place = -1;
    for (int i = 0; i < int(std::size(MenuPlaces)); ++i)
        if (AKey == QLatin1String(MenuPlaces[i].Key))
            place = i;
    // The assertion stops debug builds only; in a release build an unknown key gets null.
    Q_ASSERT_X(place >= 0, "TMainContext::Menu", "a menu key of the menu bar");
    if (place < 0)
        return nullptr;
    auto* menu = new QMenu(QString::fromLatin1(MenuPlaces[place].Caption), &Form);
    menu->setObjectName(QString::fromLatin1(MenuPlaces[place].Name));
    // Before the first menu already there that comes later in the order.
    QAction* before = nullptr;
    // If "Edit" was made first and "Map" is asked for next, the search starts at index 1, finds
    // "Edit" and puts "Map" before it. With no later menu there, before stays null and insertMenu
    // appends.
    for (int i = place + 1; i < int(std::size(MenuPlaces)) && !before; ++i)
        if (QMenu* later = FMenus.value(QString::fromLatin1(MenuPlaces[i].Key)))
            before = later->menuAction();
    Form.menuBar()->insertMenu(before, menu);
    FMenus.insert(AKey, menu);
    return menu;
}

QString FileFolderWithSlash(const QString& AFile)
{
    return QFileInfo(AFile).absolutePath() + u'/';
}
