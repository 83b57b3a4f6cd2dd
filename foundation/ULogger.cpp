#include "ULogger.h"

#include "UAnsiCodePage.h"
#include "UAppFolder.h"
#include "UExceptions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <deque>
#include <mutex>
#include <typeinfo>

namespace {

// Lines held while the file cannot be written; the oldest go first when
// there are more.
constexpr size_t kMaxHeldLines = 10000;

std::mutex gLogMutex;
std::deque<QByteArray> gHeld;
bool gReportedFailure = false;

// Appends Bytes to the file, making its folder when it is missing.
bool Append(const QString& FileName, const QByteArray& Bytes, QString& Error)
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QDir().mkpath(QFileInfo(FileName).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            Error = file.errorString();
            return false;
        }
    }
    const bool written = file.write(Bytes) == Bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        Error = file.errorString();
        return false;
    }
    return true;
}

// Called with the lock held.
void WriteLine(const QString& Message)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    QByteArray line = StringToAnsi(stamp + QStringLiteral(": ") + Message);
    line += "\r\n";

    const QString fileName = LogFileName();
    QByteArray bytes;
    for (const QByteArray& held : gHeld)
        bytes += held;
    bytes += line;
    QString error;
    if (Append(fileName, bytes, error)) {
        gHeld.clear();
        return;
    }
    gHeld.push_back(line);
    while (gHeld.size() > kMaxHeldLines)
        gHeld.pop_front();
    if (!gReportedFailure) {
        gReportedFailure = true;
        std::fprintf(stderr, "The log file %s cannot be written (%s); its lines are held back.\n",
                     qPrintable(QDir::toNativeSeparators(fileName)), qPrintable(error));
    }
}

} // namespace

QString LogFileName()
{
    return UserDataFolder() + AppBaseName() + QStringLiteral(".log");
}

void StartLog() noexcept
{
    try {
        QStringList messages;
        {
            std::lock_guard<std::mutex> lock(gLogMutex);
            const QString fileName = LogFileName();
            QDir().mkpath(QFileInfo(fileName).absolutePath());
            QFile::remove(fileName);
            messages = TakeUserFolderMessages();
        }
        for (const QString& message : messages)
            Log(message);
    } catch (...) {
        // The log must never stop the program.
    }
}

void Log(const QString& Message) noexcept
{
    try {
        std::lock_guard<std::mutex> lock(gLogMutex);
        WriteLine(Message);
    } catch (...) {
        // The log must never stop the program.
    }
}

void LogUnhandledException(const std::exception& E) noexcept
{
    try {
        if (dynamic_cast<const EAbort*>(&E))
            return;
        QString className, message;
        if (const auto* e = dynamic_cast<const Exception*>(&E)) {
            className = QString::fromLatin1(e->ClassName());
            message = e->Message();
        } else {
            // The C++ name of a foreign exception type ("std::runtime_error").
            int status = 0;
            char* demangled = abi::__cxa_demangle(typeid(E).name(), nullptr, nullptr, &status);
            className = QString::fromLatin1(status == 0 && demangled ? demangled : typeid(E).name());
            std::free(demangled);
            message = QString::fromUtf8(E.what());
        }
        Log(QStringLiteral("*** UNHANDLED EXCEPTION: ") + className + QStringLiteral(" with message: ") + message);
    } catch (...) {
        // Out of memory while building the line: nothing more can be done.
    }
}
