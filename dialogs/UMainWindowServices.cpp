#include "UMainWindowServices.h"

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
