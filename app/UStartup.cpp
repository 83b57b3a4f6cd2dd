#include "UStartup.h"

#include "FMain.h"
#include "UApplication.h"
#include "USplash.h"

#include "dialogs/MMain.h"
#include "dialogs/UApplicationTheme.h"

#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/ULogger.h"
#include "foundation/USysUtils.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataLock.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

// Saves the window once the start-up has ended (or after a minute), then quits.
void ScheduleScreenshot(TFormMain& AForm, const QString& AFileName)
{
    auto* timer = new QTimer(&AForm);
    auto* age = new QElapsedTimer;
    age->start();
    QObject::connect(timer, &QTimer::timeout, &AForm, [&AForm, timer, age, AFileName] {
        // The start-up has ended when the database was read, or when its
        // loading is switched off and the splash has gone.
        const bool started = AForm.MapCtrl() && !SplashActive() &&
                             (AForm.NavDataReady() || !AForm.NavLoadOptions().LoadNavData);
        if (!started && age->elapsed() < 60000)
            return;
        timer->stop();
        delete age;
        if (AForm.MapCtrl())
            AForm.MapCtrl()->repaint();
        QByteArray picture;
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        const QByteArray format = QFileInfo(AFileName).suffix().toLatin1();
        try {
            if (!AForm.grab().save(&buffer, format.isEmpty() ? "PNG" : format.constData()))
                throw EInOutError(QStringLiteral("the picture cannot be written in this format"));
            SaveFileBytes(AFileName, picture);
        } catch (const Exception& e) {
            std::fprintf(stderr, "halvex: cannot write %s: %s\n", qPrintable(AFileName), qPrintable(e.Message()));
        }
        AForm.close();
    });
    timer->start(100);
}

} // namespace

int RunHalvex(THalvexApplication& AApp)
{
    ShowSplash(QStringLiteral("Halvex"),
               QStringLiteral("Version ") + ExeVersionInfo(QStringLiteral("FileVersion")) + u' ' + BitnessText(),
               QStringLiteral("Copyright ") + CopyrightText());
    SetSplashStatus(QStringLiteral("Starting..."), 2);
    ApplyTheme();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Halvex"));
    SetSplashStatus(QStringLiteral("Preparing the program..."), 5);
    Data = new TData;
    NavData = new TNavData;
    SetSplashStatus(QStringLiteral("Creating the main window..."), 8);
    if (qEnvironmentVariableIsSet("HALVEX_SCREENSHOT"))
        // Nobody is there to answer a box: its text goes to the error output.
        TFormMain::SetMessageBoxFunc([](QWidget*, QMessageBox::Icon, const QString& ACaption, const QString& AText,
                                        QMessageBox::StandardButtons AButtons) {
            std::fprintf(stderr, "halvex: %s: %s\n", qPrintable(ACaption), qPrintable(AText));
            return AButtons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
        });
    int result = 0;
    {
        const QStringList arguments = AApp.arguments();
        auto form = std::make_unique<TFormMain>(arguments.value(1));
        form->show();
        const QString screenshot = qEnvironmentVariable("HALVEX_SCREENSHOT");
        if (!screenshot.isEmpty())
            ScheduleScreenshot(*form, screenshot);
        result = QApplication::exec();
    }
    FreeDataModules();
    CloseSplash();
    return result;
}

void FreeDataModules()
{
    {
        TNavDataWriteLock writing;
        delete NavData;
        NavData = nullptr;
    }
    delete Data;
    Data = nullptr;
}
