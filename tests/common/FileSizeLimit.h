#pragma once
// A disk that fills up, stood in for by a limit on the size of the files the
// process may write (RLIMIT_FSIZE) with SIGXFSZ ignored: a write past the
// limit fails with EFBIG, and a small file fails only when its buffer is
// flushed, as on a full disk. The old limit and signal come back at the end
// of the scope.
#include "foundation/UExceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t ABytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = FOld;
        small.rlim_cur = ABytes;
        FActive = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test then cannot show the fault).
    bool Active() const { return FActive; }

private:
    rlimit FOld{};
    void (*FOldSignal)(int) = nullptr;
    bool FActive = false;
};

inline QByteArray FileBytes(const QString& AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Runs ASave, which writes AFileName, on a disk that is full past ALimit
// bytes: the save must raise EInOutError naming the file and a cause, the
// file must keep the bytes it had, and no other file may be left in its
// folder. Gives the message.
inline QString ExpectFailedSaveKeepsFile(const QString& AFileName, rlim_t ALimit, const std::function<void()>& ASave)
{
    const QByteArray old = FileBytes(AFileName);
    const QStringList before = QFileInfo(AFileName).dir().entryList(QDir::Files | QDir::Hidden);
    QString message;
    {
        FileSizeLimit full(ALimit);
        EXPECT_TRUE(full.Active());
        try {
            ASave();
            ADD_FAILURE() << "the save of " << AFileName.toStdString() << " passed on a full disk";
        } catch (const EInOutError& e) {
            message = e.Message();
        }
    }
    EXPECT_TRUE(message.contains(QFileInfo(AFileName).fileName())) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("File too large")) ||
                message.contains(QStringLiteral("No space left on device")))
        << message.toStdString();
    EXPECT_EQ(FileBytes(AFileName), old) << "the old file was not kept whole";
    EXPECT_EQ(QFileInfo(AFileName).dir().entryList(QDir::Files | QDir::Hidden), before) << "a file was left behind";
    return message;
}

} // namespace testsupport
