#pragma once
// The application object and its look.
//
// THalvexApplication lets no exception cross the event loop: one thrown by
// any event handler of the main thread reaches OnException (the main window
// installs its AppException there), and the program goes on. Without a
// handler the exception closes the splash and is logged as
//   *** UNHANDLED EXCEPTION: <class> with message: <message>
#include <QApplication>

#include <exception>
#include <functional>

class THalvexApplication : public QApplication
{
public:
    using TExceptionHandler = std::function<void(const std::exception& E)>;

    THalvexApplication(int& argc, char** argv);

    bool notify(QObject* AReceiver, QEvent* AEvent) override;

    // The application's OnException; a null handler restores the default.
    static void SetOnException(TExceptionHandler AHandler);
    // What notify does with an exception it caught.
    static void HandleException(const std::exception& E) noexcept;
    // Runs ADeliver; an exception it throws goes to HandleException and the
    // answer is false.
    static bool DeliverGuarded(const std::function<bool()>& ADeliver) noexcept;
};
