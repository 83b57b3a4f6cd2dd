#pragma once
// The main window of a benchmark, started as the program's main block starts
// it, as a new user in a user folder of its own: the user configuration
// "bench" names the navigation database to load (or loads none), message
// boxes are printed instead of shown, and the splash and the program's
// globals (Data, NavData) are made before the window and freed after it.
#include "app/FMain.h"
#include "app/USplash.h"
#include "dialogs/MMain.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "navdb/UNavData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <stdexcept>

// A fresh, empty user folder for the rest of the process; the folder itself
// goes with the object.
class TBenchUserFolder
{
public:
    TBenchUserFolder()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(FHome.path()));
        ResetAppFolders();
    }
    QString Path() const { return FHome.path(); }

private:
    QTemporaryDir FHome;
};

// The default world database beside the program (made by
// tools/make-default-navdb).
inline QString DefaultWorldDatabase()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Data/halvex.navdb.zip");
}

// The user configuration "bench": the window loads the navigation database
// ADatabase.
inline void UseBenchNavDatabase(const QString& ADatabase)
{
    TConfig config;
    config.LoadUserConfig(QStringLiteral("bench"));
    config.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), ADatabase);
    config.SaveUserConfig();
}

// The user configuration "bench": the window loads no navigation database.
inline void SkipBenchNavData()
{
    TConfig config;
    config.LoadUserConfig(QStringLiteral("bench"));
    config.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), false);
    config.SaveUserConfig();
}

// What the main window needs around it while the object lives: message boxes
// printed to stderr as "<AProgram>: box: <text>", the splash, Data and
// NavData. Make the TFormMain("bench") inside its life.
class TBenchMainWindowSession
{
public:
    explicit TBenchMainWindowSession(const char* AProgram)
    {
        TFormMain::SetMessageBoxFunc([AProgram](QWidget*, QMessageBox::Icon, const QString&, const QString& AText,
                                                QMessageBox::StandardButtons) {
            std::fprintf(stderr, "%s: box: %s\n", AProgram, qPrintable(AText));
            return QMessageBox::Ok;
        });
        ShowSplash(QStringLiteral("Halvex"), QStringLiteral("Version"), QStringLiteral("Copyright"));
        Data = new TData;
        NavData = new TNavData;
    }
    ~TBenchMainWindowSession()
    {
        CloseSplash();
        TFormMain::SetMessageBoxFunc(nullptr);
        delete NavData;
        NavData = nullptr;
        delete Data;
        Data = nullptr;
    }
    TBenchMainWindowSession(const TBenchMainWindowSession&) = delete;
    TBenchMainWindowSession& operator=(const TBenchMainWindowSession&) = delete;
};

// Lets events happen until the shown window AForm has its map and the splash
// is gone, with ANavData also its navigation database loaded, or until
// ATimeoutMs have passed on AClock. The caller checks what it needs of the
// window after it.
inline void WaitForMainWindow(TFormMain& AForm, bool ANavData, const QElapsedTimer& AClock, qint64 ATimeoutMs)
{
    while (!(AForm.MapCtrl() && !SplashActive() && (!ANavData || AForm.NavDataReady())) &&
           AClock.elapsed() < ATimeoutMs)
        QTest::qWait(10);
}

// Shows AForm at AWidth x AHeight and lets events happen until it has its map
// and its navigation database (within five minutes); raises
// std::runtime_error when it does not get there.
inline void ShowBenchMainWindow(TFormMain& AForm, int AWidth, int AHeight)
{
    QElapsedTimer setup;
    setup.start();
    AForm.setGeometry(0, 0, AWidth, AHeight);
    AForm.show();
    WaitForMainWindow(AForm, true, setup, 300000);
    if (!AForm.NavDataReady() || !AForm.MapCtrl())
        throw std::runtime_error("the main window did not get ready with its database");
}
