#include "OpenRecorder.h"

#include <QDesktopServices>

namespace {

constexpr const char* Schemes[] = {"file", "https", "http"};

} // namespace

TOpenRecorder::TOpenRecorder()
{
    for (const char* scheme : Schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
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
