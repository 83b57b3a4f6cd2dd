#include "UMainWindowServices.h"

#include <QAbstractButton>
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

// The box on the screen. A question with Yes and No has No as its default
// button, so that Return never confirms a destructive step.
QMessageBox::StandardButton ExecBox(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ACaption,
                                    const QString& AText, QMessageBox::StandardButtons AButtons)
{
    QMessageBox box(AIcon, ACaption, AText, AButtons, AParent);
    box.setTextFormat(Qt::PlainText);
    if ((AButtons & QMessageBox::Yes) && (AButtons & QMessageBox::No))
        box.setDefaultButton(QMessageBox::No);
    for (const auto& [button, text] : ButtonTexts())
        if (QAbstractButton* shown = box.button(button))
            shown->setText(text);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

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
    return ExecBox(AParent, AIcon, ACaption, AText, AButtons);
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
    return ExecBox(AParent, AIcon, ACaption, AText, AButtons);
}
