#include "FuzzSupport.h"

#include <QFile>

bool FuzzWriteFile(const QString& AFileName, const QByteArray& ABytes)
{
    QFile file(AFileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(ABytes) == ABytes.size();
}
