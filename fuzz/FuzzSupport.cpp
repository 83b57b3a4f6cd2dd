#include "FuzzSupport.h"

#include "foundation/ULogger.h"
#include "mapdata/UMapDataFile.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>

void FuzzUseOwnUserFolder()
{
    // The readers log what they pass over, hundreds of megabytes in a pass:
    // the user data folder lies in the process's own temporary folder, which
    // goes at its end, never in the user's home (set before anything asks
    // for the folder), and the log in it is kept nowhere, so that a run that
    // ends on a finding leaves no log behind either.
    qputenv("XDG_DATA_HOME", QFile::encodeName(FuzzTempFile("data")));
    QFile::link(QStringLiteral("/dev/null"), LogFileName());
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzUseOwnUserFolder();
    if (FuzzInitWidgetApp)
        FuzzInitWidgetApp();
    else
        FuzzInitApp();
    return 0;
}

void FuzzSetLocale(int ASelector)
{
    static const QLocale Locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::French, QLocale::France)};
    QLocale::setDefault(Locales[ASelector % 4]);
}

bool FuzzWriteFile(const QString& AFileName, const QByteArray& ABytes)
{
    QFile file(AFileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(ABytes) == ABytes.size();
}

QByteArray FuzzMapDataBytes(const TMapDataFile& AData)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteMapDataFile(buffer, AData);
    return bytes;
}
