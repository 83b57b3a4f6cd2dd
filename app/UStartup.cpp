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
#include <QEvent>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

// The picture of HALVEX_SCREENSHOT. The start-up lets events through at its
// steps (the splash's, the progress window's), and a missing database closes
// the splash before the last step has run: the picture waits for the
// start-up's own end, then for the window and the map to paint a frame of
// the started window (a minute at most in all, for a window that is never
// shown), and saves it.
class TScreenshot : public QObject
{
public:
    TScreenshot(TFormMain& AForm, const QString& AFileName) : QObject(&AForm), FForm(AForm), FFileName(AFileName)
    {
        FTimer->setObjectName(QStringLiteral("ScreenshotTimer"));
        connect(FTimer, &QTimer::timeout, this, [this] { Tick(); });
        FAge.start();
        FTimer->start(100);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AWatched == &FForm && AEvent->type() == QEvent::Paint)
            FFormPainted = true;
        return false;
    }

private:
    void Tick()
    {
        TWorldMapGL* map = FForm.MapCtrl();
        if (FAge.elapsed() < 60000) {
            if (!map || !FForm.StartupEnded())
                return;
            if (!FAsked) {
                // The frames drawn at the end of the start-up may have gone by
                // already: one more of each is asked for.
                FAsked = true;
                FFrames = map->FramesDrawn();
                FForm.installEventFilter(this);
                connect(map, &QOpenGLWidget::frameSwapped, this, [this, map] {
                    if (map->FramesDrawn() > FFrames)
                        FMapPainted = true;
                });
                FForm.update();
                map->update();
                return;
            }
            if (!FFormPainted || !FMapPainted)
                return;
        }
        FTimer->stop();
        Save();
        FForm.close();
    }

    void Save()
    {
        QByteArray picture;
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        const QByteArray format = QFileInfo(FFileName).suffix().toLatin1();
        try {
            if (!FForm.grab().save(&buffer, format.isEmpty() ? "PNG" : format.constData()))
                throw EInOutError(QStringLiteral("the picture cannot be written in this format"));
            SaveFileBytes(FFileName, picture);
        } catch (const Exception& e) {
            std::fprintf(stderr, "halvex: cannot write %s: %s\n", qPrintable(FFileName), qPrintable(e.Message()));
        }
    }

    TFormMain& FForm;
    const QString FFileName;
    QTimer* FTimer = new QTimer(this);
    QElapsedTimer FAge;
    bool FAsked = false;
    quint64 FFrames = 0;
    bool FFormPainted = false;
    bool FMapPainted = false;
};

} // namespace

void ScheduleScreenshot(TFormMain& AForm, const QString& AFileName)
{
    new TScreenshot(AForm, AFileName);
}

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
