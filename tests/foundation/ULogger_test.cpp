/*
 * Runs the logger against real files inside a temporary data folder and reads them back byte by
 * byte. DataHomeScope comes first in each test, because the log's path is derived from the data
 * folder it sets up. StartLog then clears the log and Log adds lines. LogLines cuts the file at CR
 * LF, and Messages strips the time stamps so that a test can compare plain message lists.
 */
#include "AppFolderTestSupport.h"

#include "foundation/UAnsiCodePage.h"
#include "foundation/ULogger.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace {

// The stamp takes 23 characters, followed by a colon and a blank. Group 1 is the message and may
// be empty.
const QRegularExpression kLine(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}: (.*)$)"));

// The log's lines without their CR LF; the test fails on a line without one.
QStringList LogLines(const QString& FileName)
{
    const QByteArray bytes = ReadBytes(FileName);
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        // The rest of the file is reported once and left out of the result; the loop has to end
        // here, since start could not advance.
        if (end < 0) {
            ADD_FAILURE() << "a line without CR LF: " << bytes.mid(start).toStdString();
            break;
        }
        lines << AnsiToString(bytes.mid(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The messages of the lines, checking the time stamp of each.
QStringList Messages(const QStringList& Lines)
{
    QStringList messages;
    for (const QString& line : Lines) {
        const auto m = kLine.match(line);
        // A line without a stamp fails the test but still adds an empty message, so the list keeps
        // one entry per line.
        EXPECT_TRUE(m.hasMatch()) << line.toStdString();
        messages << m.captured(1);
    }
    return messages;
}

TEST(Logger, FileNameAndLineFormat)
{
    DataHomeScope home;
    EXPECT_EQ(LogFileName(), home.Root + "/Corvane/test_foundation/test_foundation.log");
    StartLog();
    const QDateTime before = QDateTime::currentDateTime();
    Log(QStringLiteral("LOG START:"));
    Log(QStringLiteral("WARNING: Z\u00FCrich \u20AC and \u03A9"));
    const QByteArray bytes = ReadBytes(LogFileName());
    const QStringList lines = LogLines(LogFileName());
    ASSERT_EQ(lines.size(), 2);
    // The euro sign exists in Windows-1252 as byte 0x80 and survives the round trip. The omega has
    // no code there and comes back as a question mark.
    EXPECT_EQ(Messages(lines), QStringList({"LOG START:", "WARNING: Z\u00FCrich \u20AC and ?"}));
    EXPECT_TRUE(bytes.contains("Z\xFCrich \x80 and ?\r\n")) << "written in Windows-1252";
    // The stamp is the local time of the call.
    const QDateTime stamp =
        QDateTime::fromString(lines[0].left(23), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    ASSERT_TRUE(stamp.isValid());
    EXPECT_LE(std::abs(stamp.msecsTo(before)), 5000);
}

TEST(Logger, LineBreaksInAMessageStayAsTheyAre)
{
    DataHomeScope home;
    StartLog();
    Log(QStringLiteral("first\r\nsecond"));
    Log(QString());
    const QByteArray bytes = ReadBytes(LogFileName());
    EXPECT_TRUE(bytes.contains(": first\r\nsecond\r\n")) << bytes.toStdString();
    const QStringList lines = LogLines(LogFileName());
    // The first message fills two lines of the file and the empty one a third. The line "second"
    // has no stamp of its own, so Messages cannot be used on this log.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "second");
    EXPECT_TRUE(lines[2].endsWith(": ")) << "an empty message still makes a line";
}

TEST(Logger, StartLogBeginsANewFileWithTheFolderMessages)
{
    DataHomeScope home;
    // A moved old folder leaves a message, and the old log comes along.
    const QString oldPlace = home.Root + "/test_foundation";
    // The old log has to be in place before LogFileName is called: by the time that call returns,
    // the file is already found under the new folder.
    WriteBytes(oldPlace + "/test_foundation.log", "2020-01-01 00:00:00.000: old run\r\n");
    EXPECT_EQ(LogFileName(), home.Root + "/Corvane/test_foundation/test_foundation.log");
    EXPECT_EQ(ReadBytes(LogFileName()), "2020-01-01 00:00:00.000: old run\r\n");
    StartLog();
    EXPECT_EQ(Messages(LogLines(LogFileName())),
              QStringList{"The folder \"" + oldPlace + "\" was moved to \"" + home.Root +
                          "/Corvane/test_foundation\"."});
    // The messages are written once: a second start leaves an empty log.
    StartLog();
    // StartLog with nothing to report leaves no file at all; the next Log call creates it.
    EXPECT_FALSE(QFileInfo::exists(LogFileName()));
    Log(QStringLiteral("one"));
    EXPECT_EQ(Messages(LogLines(LogFileName())), QStringList{"one"});
}

TEST(Logger, MissingFolderIsMadeAgain)
{
    DataHomeScope home;
    StartLog();
    const QString folder = UserDataFolder();
    // The folder is removed after StartLog has run, so Log itself has to make it again.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    Log(QStringLiteral("after the folder went"));
    EXPECT_EQ(Messages(LogLines(LogFileName())), QStringList{"after the folder went"});
}

TEST(Logger, UnwritableLogDoesNotRaiseAndKeepsItsLines)
{
    DataHomeScope home;
    StartLog();
    // A folder where the file should be: no process can open it for writing.
    ASSERT_TRUE(QDir().mkpath(LogFileName()));
    EXPECT_NO_THROW(Log(QStringLiteral("held 1")));
    EXPECT_NO_THROW(Log(QStringLiteral("held 2")));
    // Starting the log while its path is blocked must not drop the two lines still held.
    EXPECT_NO_THROW(StartLog());
    ASSERT_TRUE(QDir(LogFileName()).removeRecursively());
    // Once the path is free, the next call writes the held lines first and then its own, so call
    // order is kept.
    Log(QStringLiteral("written"));
    EXPECT_EQ(Messages(LogLines(LogFileName())), QStringList({"held 1", "held 2", "written"}));
}

TEST(Logger, ConcurrentCallsWriteWholeLines)
{
    DataHomeScope home;
    StartLog();
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Log(QStringLiteral("thread %1 line %2 %3").arg(t).arg(i).arg(QString(40, QLatin1Char('x'))));
        });
    for (auto& thread : threads)
        thread.join();

    const QStringList messages = Messages(LogLines(LogFileName()));
    ASSERT_EQ(messages.size(), kThreads * kLines);
    // The thread number is a single digit, enough for the numbers 0 to 7; more than ten threads
    // would need a wider group.
    const QRegularExpression form(QStringLiteral(R"(^thread (\d) line (\d+) x{40}$)"));
    std::vector<int> next(kThreads, 0);
    std::set<QString> seen;
    for (const QString& m : messages) {
        const auto match = form.match(m);
        ASSERT_TRUE(match.hasMatch()) << m.toStdString();
        const int t = match.captured(1).toInt();
        EXPECT_EQ(match.captured(2).toInt(), next[t]) << "each thread's lines in call order";
        // Continuing from the number just read keeps one missing line from failing every later
        // line of that thread.
        next[t] = match.captured(2).toInt() + 1;
        seen.insert(m);
    }
    EXPECT_EQ(seen.size(), size_t(kThreads * kLines));
}

} // namespace
