#include "UMainWindowServices.h"

#include <QObject>

namespace {

std::shared_ptr<IMainWindowServices>& Installed()
{
    static std::shared_ptr<IMainWindowServices> services;
    return services;
}

} // namespace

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
    QMessageBox box(AIcon, ACaption, AText, AButtons, AParent);
    return QMessageBox::StandardButton(box.exec());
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
    QMessageBox box(AIcon, ACaption, AText, AButtons, AParent);
    return QMessageBox::StandardButton(box.exec());
}
