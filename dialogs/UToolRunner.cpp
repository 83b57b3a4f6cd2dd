/*
 * Sorts a tool's command into something the desktop opens or a program to start, and reads these
 * values from a tool element.
 */
#include "UToolRunner.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

bool RunTool(const QString& ACommand, const QString& AParams, const QString& AFolder, int AShowCmd)
{
    (void)AShowCmd;
    const QString command = ACommand.trimmed();
    if (command.isEmpty())
        return false;
    // A drive letter parses as a scheme of one character ("C:/a.exe" gives "c"), hence the demand
    // for two or more; an existing file whose name looks like an address counts as a file.
    const QUrl url(command);
    const QFileInfo file(command);
    // An address, a document or a folder goes to the desktop; a program runs.
    if (url.isValid() && url.scheme().size() > 1 && !file.exists())
        return QDesktopServices::openUrl(url);
    if (file.isDir() || (file.isFile() && !file.isExecutable()))
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
    return QProcess::startDetached(command, QProcess::splitCommand(AParams), AFolder);
}

int ToolShowCmd(const INodePtr& ATool)
{
    bool ok = false;
    // A null tool leaves ok false and so also yields 1.
    const int value = ATool ? ATool->GetAttr(u"ShowCmd").trimmed().toInt(&ok) : 1;
    return ok ? value : 1;
}

bool RunToolNode(const INodePtr& ATool)
{
    return ATool && RunTool(ATool->GetAttr(u"Command"), ATool->GetAttr(u"Params"), ATool->GetAttr(u"Folder"),
                            ToolShowCmd(ATool));
}
