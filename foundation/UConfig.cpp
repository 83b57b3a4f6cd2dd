#include "foundation/UConfig.h"

#include <QFile>

// Registers the resource file's data; called here, in the code that reads it,
// so that the linker keeps the resource object in every program that reads
// the configuration. Outside any namespace, as Q_INIT_RESOURCE requires.
static void InitDefaultConfigResource()
{
    Q_INIT_RESOURCE(defaultconfig);
}

QByteArray DefaultConfigText()
{
    static const bool registered = (InitDefaultConfigResource(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/res/DEFAULTCONFIG"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
