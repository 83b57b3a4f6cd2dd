#include "UApplication.h"

#include "USplash.h"

#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"


namespace {

THalvexApplication::TExceptionHandler& OnException()
{
    static THalvexApplication::TExceptionHandler handler;
    return handler;
}

// Stands for a foreign throw that is no std::exception.
HALVEX_DECLARE_EXCEPTION(EUnknownException, Exception);

} // namespace

THalvexApplication::THalvexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool THalvexApplication::notify(QObject* AReceiver, QEvent* AEvent)
{
    return DeliverGuarded([&] { return QApplication::notify(AReceiver, AEvent); });
}

bool THalvexApplication::DeliverGuarded(const std::function<bool()>& ADeliver) noexcept
{
    try
    {
        return ADeliver();
    }
    catch (const std::exception& e)
    {
        HandleException(e);
    }
    catch (...)
    {
        HandleException(EUnknownException(QStringLiteral("An exception of an unknown type was raised.")));
    }
    return false;
}

void THalvexApplication::SetOnException(TExceptionHandler AHandler)
{
    OnException() = std::move(AHandler);
}

void THalvexApplication::HandleException(const std::exception& E) noexcept
{
    try
    {
        if (OnException())
        {
            OnException()(E);
            return;
        }
    }
    catch (...)
    {
        // A failing handler falls back to the default below.
    }
    CloseSplash();
    LogUnhandledException(E);
}
