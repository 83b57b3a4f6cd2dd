#include "OpenRecorder.h"

#include <QDesktopServices>

namespace {

constexpr const char* Schemes[] = {"file", "https", "http"};

} // namespace

TOpenRecorder::TOpenRecorder(TMode AMode)
{
    // openUrl answers whether it could call the handler's method: one that
    // is not there makes every hand-over fail, as with no program for it.
    const char* method = AMode == Record ? "Open" : "NoProgramForIt";
    for (const char* scheme : Schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, method);
}

TOpenRecorder::~TOpenRecorder()
{
    for (const char* scheme : Schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TOpenRecorder::Open(const QUrl& AUrl)
{
    Opened.append(AUrl.isLocalFile() ? AUrl.toLocalFile() : AUrl.toString());
}
