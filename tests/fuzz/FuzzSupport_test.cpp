// What every fuzz target shares: a run's user data folder is a temporary
// folder of its own, which goes at the run's end, and its log is kept
// nowhere, never in the user's folders (a fuzz pass logs hundreds of
// megabytes).
#include "common/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QStringList FilesUnder(const QString& AFolder)
{
    QStringList files;
    QDirIterator it(AFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

TEST(FuzzSupport, ATargetKeepsNoLogAndLeavesNothingInTheUsersFolders)
{
    const QString root = testsupport::TempFolder();
    const QString home = root + QStringLiteral("/home");
    const QString data = root + QStringLiteral("/data");
    const QString temporary = root + QStringLiteral("/tmp");
    for (const QString& folder : {home, data, temporary})
        ASSERT_TRUE(QDir().mkpath(folder));
    const QString input = root + QStringLiteral("/input");
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a line the reader passed over");
    }
    QProcess target;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    target.setProcessEnvironment(environment);
    target.start(QStringLiteral(HALVEX_FUZZ_LOG_TARGET), {input});
    ASSERT_TRUE(target.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(target.readAllStandardOutput());
    EXPECT_EQ(target.exitCode(), 0) << target.readAllStandardError().toStdString();
    // The log's name lies in the temporary folder, and it kept nothing.
    EXPECT_TRUE(out.startsWith(QStringLiteral("log: ") + temporary + u'/')) << out.toStdString();
    EXPECT_TRUE(out.trimmed().endsWith(QStringLiteral(" keeps 0 bytes"))) << out.toStdString();
    // Nothing is left in the user's folders, nor in the temporary one.
    EXPECT_EQ(FilesUnder(home), QStringList());
    EXPECT_EQ(FilesUnder(data), QStringList());
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}
