#include "FuzzSupport.h"

#include "mapdata/UMapDataFile.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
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
