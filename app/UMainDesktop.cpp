// Files, folders and web addresses handed to the desktop.
#include "UMainDesktop.h"

#include "UMainContext.h"

#include "dialogs/UWebLinks.h"

#include <QDesktopServices>
#include <QUrl>

// Sends a web address through OpenWebAddress and anything else through a file URL, so a local path
// is not parsed as an address; callers may ignore the answer, because a failure has already been
// shown.
bool OpenOnDesktop(const TMainContext& AContext, const QString& APathOrAddress, bool AIsWeb)
{
    const bool opened =
        AIsWeb ? OpenWebAddress(APathOrAddress) : QDesktopServices::openUrl(QUrl::fromLocalFile(APathOrAddress));
    if (!opened)
        AContext.MessageBox(QMessageBox::Warning,
                            QStringLiteral("\"%1\" could not be opened: the desktop has no program set up to open it.")
                                .arg(APathOrAddress));
    return opened;
}
