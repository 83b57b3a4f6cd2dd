#include "UMainWindowServices.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QObject>

namespace {

std::shared_ptr<IMainWindowServices>& Installed()
{
    static std::shared_ptr<IMainWindowServices> services;
    return services;
}

std::vector<std::pair<QMessageBox::StandardButton, QString>>& ButtonTexts()
{
    static std::vector<std::pair<QMessageBox::StandardButton, QString>> texts;
    return texts;
}

} // namespace

// A question with Yes and No has No as its default button unless it names
// another, so that Return never confirms a destructive step.
QMessageBox::StandardButton ShowMessageBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                           const QString& AText, QMessageBox::StandardButtons AButtons,
                                           QMessageBox::StandardButton ADefault)
{
    QMessageBox box(AIcon, ACaption, AText, AButtons, AParent);
    box.setTextFormat(Qt::PlainText);
    if ((AButtons & QMessageBox::Yes) && (AButtons & QMessageBox::No))
        box.setDefaultButton(QMessageBox::No);
    // A question with answers of its own ("Add to the list", "Replace the
    // list") is a choice, not a Yes or No: its first answer is the default,
    // as the window that asks lists them.
    bool first = true;
    for (const auto& [button, text] : ButtonTexts())
        if (QAbstractButton* shown = box.button(button)) {
            shown->setText(text);
            if (std::exchange(first, false))
                box.setDefaultButton(qobject_cast<QPushButton*>(shown));
        }
    if (ADefault != QMessageBox::NoButton)
        box.setDefaultButton(ADefault);
    return QMessageBox::StandardButton(box.exec());
}

TDialogButtonTexts::TDialogButtonTexts(std::vector<std::pair<QMessageBox::StandardButton, QString>> ATexts)
    : FPrevious(std::exchange(ButtonTexts(), std::move(ATexts)))
{
}

TDialogButtonTexts::~TDialogButtonTexts()
{
    ButtonTexts() = std::move(FPrevious);
}

QString TDialogButtonTexts::TextOf(QMessageBox::StandardButton AButton)
{
    for (const auto& [button, text] : ButtonTexts())
        if (button == AButton)
            return text;
    return {};
}

void SetMainWindowServices(std::shared_ptr<IMainWindowServices> AServices)
{
    Installed() = std::move(AServices);
}

IMainWindowServices* MainWindowServices()
{
    return Installed().get();
}

QMessageBox::StandardButton IMainWindowServices::MessageBox(QWidget* AParent, QMessageBox::Icon AIcon,
                                                            const QString& ACaption, const QString& AText,
                                                            QMessageBox::StandardButtons AButtons)
{
    return ShowMessageBox(AParent, AIcon, ACaption, AText, AButtons);
}

QObject* MainWindowReceiver()
{
    return MainWindowServices() ? MainWindowServices()->MainWindow() : nullptr;
}

QMessageBox::StandardButton DialogMessageBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                             const QString& AText, QMessageBox::StandardButtons AButtons)
{
    if (IMainWindowServices* services = MainWindowServices())
        return services->MessageBox(AParent, AIcon, ACaption, AText, AButtons);
    return ShowMessageBox(AParent, AIcon, ACaption, AText, AButtons);
}
