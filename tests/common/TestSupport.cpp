#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace testsupport {

QString FixturePath(const QString& relative)
{
    return QStringLiteral(HALVEX_SOURCE_DIR "/tests/data/") + relative;
}

QString DataCachePath(const QString& relative)
{
    QString root = qEnvironmentVariable("HALVEX_TEST_DATA_CACHE");
    if (root.isEmpty())
        root = QDir::homePath() + QStringLiteral("/.cache/halvex-test-data");
    const QString path = relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
    return QFileInfo::exists(path) ? path : QString();
}

QString TempFolder()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    folders.push_back(std::make_unique<QTemporaryDir>());
    return folders.back()->path();
}

} // namespace testsupport
