#pragma once
// Small helpers shared by the tests of every folder.
#include <QLocale>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <ostream>

namespace testsupport {

// The repository's tests/data folder (small fixtures kept in git).
QString FixturePath(const QString& relative);

// The folder of real data sets fetched by tools/fetch-test-data (outside the
// repository). Empty when it has not been made; a test that needs it then
// calls GTEST_SKIP() with a message naming the script.
QString DataCachePath(const QString& relative = QString());

// A fresh, empty folder for one test, removed when the process ends.
QString TempFolder();

// What a program run by a test gave back: its exit code (-1 when it crashed
// or did not finish in time) and its output.
struct TProgramRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs AProgram (a path) with AArguments and waits up to ATimeoutMs for it;
// in AEnvironment when one is given, else in this process's.
TProgramRun RunProgram(const QString& AProgram, const QStringList& AArguments, int ATimeoutMs = 60000,
                       const QProcessEnvironment& AEnvironment = QProcessEnvironment());

// A program of the build that lies beside the test executable.
QString ProgramBesideTests(const QString& AName);

// Makes a locale the default one (the user's regional settings, as Format
// and the readers see them) for a scope, and puts the old one back.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale& ALocale) : FOld(QLocale()) { QLocale::setDefault(ALocale); }
    ~LocaleScope() { QLocale::setDefault(FOld); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale FOld;
};

} // namespace testsupport

// Skips the current test with a clear message when the fetched data set
// `relative` is missing; otherwise declares `var` with its full path.
#define HALVEX_REQUIRE_DATA(var, relative)                                                          \
    const QString var = testsupport::DataCachePath(relative);                                    \
    if (var.isEmpty())                                                                           \
    GTEST_SKIP() << "test data " << (relative)                                                   \
                 << " missing: run tools/fetch-test-data (needs apt-get download and npm pack)"

// GoogleTest prints texts (and lists of texts) readably in failure messages.
inline void PrintTo(const QString& AText, std::ostream* AStream)
{
    *AStream << '"' << AText.toStdString() << '"';
}
