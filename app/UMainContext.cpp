// The shared share of the main window's concerns: the command table, the
// boxes and the configuration's folder.
#include "UMainContext.h"

#include "FMain.h"

#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

TWaitCursor::TWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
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
    Commands.insert(AAction->objectName(), AAction);
}

QMessageBox::StandardButton TMainContext::MessageBox(QMessageBox::Icon AIcon, const QString& AText,
                                                     QMessageBox::StandardButtons AButtons) const
{
    return TFormMain::MessageBox(&Form, AIcon, Form.windowTitle(), AText, AButtons);
}

void TMainContext::QueueMessageBox(QMessageBox::Icon AIcon, const QString& AText) const
{
    // Shown after the present message was handled (after the splash, say).
    QPointer<TFormMain> self(&Form);
    QMetaObject::invokeMethod(
        &Form,
        [self, AIcon, AText]() {
            if (self)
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
