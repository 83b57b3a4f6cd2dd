/*
 * Lets web addresses through to the desktop's opener and logs the ones refused or not opened.
 */
#include "UWebLinks.h"

#include "foundation/ULogger.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

bool IsWebAddress(const QString& AAddress)
{
    // Strict parsing rejects malformed text instead of repairing it; OpenWebAddress trims and
    // parses the same way, so what was checked is what gets opened.
    const QUrl url(AAddress.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool OpenWebAddress(const QString& AAddress)
{
    if (!IsWebAddress(AAddress)) {
        Log(QStringLiteral("WARNING: not opened, as it is no web address: \"%1\".").arg(AAddress));
        return false;
    }
    if (QDesktopServices::openUrl(QUrl(AAddress.trimmed(), QUrl::StrictMode)))
        return true;
    Log(QStringLiteral("WARNING: the web address \"%1\" could not be opened.").arg(AAddress));
    return false;
}
