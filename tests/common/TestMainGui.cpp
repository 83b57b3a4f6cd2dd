// Entry point of the test executables that need a display (run under Xvfb).
// The QApplication is only made for a real run: listing the tests must work
// without a display.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>

// Mesa's software driver leaks a few allocations at exit from a module it has
// already unloaded, which LeakSanitizer cannot suppress by name; display tests
// therefore run without leak detection (the headless tests keep it).
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            listing = true;
    ::testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
    // The program's log and settings of a test run go to a data folder of the
    // run's own, never into the user's ~/.local/share (tests that need a
    // particular folder set XDG_DATA_HOME themselves).
    QTemporaryDir dataHome;
    if (dataHome.isValid())
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
