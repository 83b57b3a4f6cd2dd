#include "FuzzSupport.h"

#include "mapdata/UMapDataFile.h"

#include <QBuffer>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInitApp();
    return 0;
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
