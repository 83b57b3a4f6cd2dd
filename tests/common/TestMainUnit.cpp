// Entry point of the headless test executables: a QCoreApplication exists for
// the whole run, so code that needs an event loop or application paths works.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The program's log and settings of a test run go to a data folder of the
    // run's own, never into the user's ~/.local/share (tests that need a
    // particular folder set XDG_DATA_HOME themselves).
    QTemporaryDir dataHome;
    if (dataHome.isValid())
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
