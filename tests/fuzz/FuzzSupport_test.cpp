// What every fuzz target shares: a run's user data folder is a temporary
// folder of its own, which goes at the run's end, and its log is kept
// nowhere, never in the user's folders (a fuzz pass logs hundreds of
// megabytes); the seeds' writer, which ./build.sh fuzz runs first, too.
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
    QDirIterator it(AFolder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// A program of the fuzz support run with a home, a user data folder and a
// temporary folder of the test's own.
class FuzzSupport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString& folder : {Home, Data, Temporary})
            ASSERT_TRUE(QDir().mkpath(folder));
    }

    // Runs AProgram with AArguments; its output.
    QString Run(const QString& AProgram, const QStringList& AArguments)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), Home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Data);
        environment.insert(QStringLiteral("TMPDIR"), Temporary);
        program.setProcessEnvironment(environment);
        program.start(AProgram, AArguments);
        EXPECT_TRUE(program.waitForFinished(120000)) << AProgram.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        return QString::fromLocal8Bit(program.readAllStandardOutput());
    }

    // Nothing is left in the user's folders, nor in the temporary one.
    void ExpectNothingLeft() const
    {
        EXPECT_EQ(FilesUnder(Home), QStringList());
        EXPECT_EQ(FilesUnder(Data), QStringList());
        EXPECT_EQ(QDir(Temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList());
    }

    const QString Root = testsupport::TempFolder();
    const QString Home = Root + QStringLiteral("/home");
    const QString Data = Root + QStringLiteral("/data");
    const QString Temporary = Root + QStringLiteral("/tmp");
};

} // namespace

TEST_F(FuzzSupport, ATargetKeepsNoLogAndLeavesNothingInTheUsersFolders)
{
    const QString input = Root + QStringLiteral("/input");
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a line the reader passed over");
    }
    const QString out = Run(QStringLiteral(HALVEX_FUZZ_LOG_TARGET), {input});
    // The log's name lies in the temporary folder, and it kept nothing.
    EXPECT_TRUE(out.startsWith(QStringLiteral("log: ") + Temporary + u'/')) << out.toStdString();
    EXPECT_TRUE(out.trimmed().endsWith(QStringLiteral(" keeps 0 bytes"))) << out.toStdString();
    ExpectNothingLeft();
}

TEST_F(FuzzSupport, TheSeedsWriterLeavesNothingInTheUsersFolders)
{
    const QString seeds = Root + QStringLiteral("/seeds");
    Run(QStringLiteral(HALVEX_FUZZ_SEEDS), {seeds});
    // The seeds are written (the navigation database's among them, whose
    // save is logged).
    EXPECT_FALSE(QDir(seeds + QStringLiteral("/navdb")).isEmpty());
    EXPECT_FALSE(QDir(seeds + QStringLiteral("/config")).isEmpty());
    ExpectNothingLeft();
}
