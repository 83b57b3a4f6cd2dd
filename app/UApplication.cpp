#include "UApplication.h"

#include "USplash.h"

#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"
#include "globe/UMapGlyphs.h"

#include <QPalette>
#include <QStyleFactory>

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

void ApplyTheme()
{
    InstallMapFontSubstitutions();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette(QColor(240, 240, 240));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(246, 246, 246));
    palette.setColor(QPalette::Highlight, QColor(0, 103, 192));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0, 103, 192));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QApplication::setPalette(palette);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(9);
    QApplication::setFont(font);
    QFont message = QApplication::font("QMessageBox");
    if (message.pointSize() < 10)
    {
        message.setPointSize(10);
        QApplication::setFont(message, "QMessageBox");
    }
}
