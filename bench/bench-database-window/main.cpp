// bench-database-window: the database window on its fixes page over a
// world-size database: the time of the first show (made, filled, painted),
// then 1,000 page-down scrolls, each painted before the next. The database is
// the default world database beside the program (Data/halvex.navdb.zip) when
// it is there, else a generated one of 120,000 fixes.
//
// The window needs a display: run it under xvfb-run -a -s "-screen 0
// 1280x1024x24". The last line reads "result: X.X ms/scroll".
#include "GeneratedNavData.h"

#include "components/VGrids.h"
#include "dialogs/FDatabase.h"
#include "dialogs/MMain.h"
#include "navdb/UNavData.h"
#include "tools/common/NoLeakCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Data = new TData;
    NavData = new TNavData;
    const QString world = QCoreApplication::applicationDirPath() + QStringLiteral("/Data/halvex.navdb.zip");
    QString source;
    if (QFileInfo::exists(world) && NavData->LoadDatabase(world))
        source = world;
    else
    {
        TGeneratedNavDataSize size;
        size.Fixes = 120000;
        FillGeneratedNavData(*NavData, size);
        source = QStringLiteral("a generated database");
    }
    const int fixes = NavData->DB_FIXes->GetNodeList()->GetCount();

    QElapsedTimer clock;
    clock.start();
    TFormDatabase* window = TFormDatabase::CreateAndShow(nullptr, TFormDatabase::pgFixes);
    if (!window || !QTest::qWaitForWindowExposed(window))
    {
        std::fprintf(stderr, "bench-database-window: the window could not be shown (no display?)\n");
        return 1;
    }
    TVirtGrid* list = window->List(TFormDatabase::pgFixes);
    list->setFocus();
    list->repaint();
    const double firstShow = clock.nsecsElapsed() / 1e6;

    constexpr int kScrolls = 1000;
    clock.restart();
    for (int i = 0; i < kScrolls; ++i)
    {
        QTest::keyClick(list, Qt::Key_PageDown);
        list->repaint();
    }
    const double perScroll = clock.nsecsElapsed() / 1e6 / kScrolls;
    std::printf("database: %s, %d fixes\n", qPrintable(source), fixes);
    std::printf("first show: %.1f ms\n", firstShow);
    std::printf("result: %.1f ms/scroll\n", perScroll);
    delete window;
    delete NavData;
    NavData = nullptr;
    delete Data;
    Data = nullptr;
    return 0;
}
