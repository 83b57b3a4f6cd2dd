// Logs each input as a line of the program's log, as the readers under fuzz
// log what they pass over, and prints where the log is and what it keeps.
#include "FuzzSupport.h"
#include "foundation/ULogger.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    const QByteArray input = FuzzInput(AData, ASize);
    Log(QString::fromLatin1(input));
    QFile log(LogFileName());
    const qsizetype kept = log.open(QIODevice::ReadOnly) ? log.readAll().size() : 0;
    std::printf("log: %s keeps %lld bytes\n", qPrintable(LogFileName()), static_cast<long long>(kept));
    return 0;
}

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        QFile file(QFile::decodeName(argv[i]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    }
    return 0;
}
