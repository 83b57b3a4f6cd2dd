// The update feed and the install-folder list: the input up to its first
// NUL byte is the feed, the rest the "Installs" file. Every installer the
// feed gives has an https address, a size, a SHA-256 of 64 lower-case
// hexadecimal digits and a file name that stays inside the updates folder;
// the check and its message never fail; every folder the list gives, but
// the root, is an install folder.
#include "FuzzSupport.h"
#include "livedata/UUpdateCheck.h"
#include "livedata/UUpdateInstall.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsLowerHex(const QString& AText)
{
    for (QChar c : AText)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return AText.size() == 64;
}

void CheckInstaller(const TUpdateInstaller& AInstaller)
{
    FuzzCheck(UrlScheme(AInstaller.Address) == u"https", "an installer address that is not https");
    FuzzCheck(AInstaller.Size > 0, "an installer without a size");
    FuzzCheck(IsLowerHex(AInstaller.Sha256), "an installer's SHA-256 that is not 64 hexadecimal digits");
    const QString name = InstallerFileName(AInstaller.Address);
    const QString folder = QStringLiteral("/tmp/updates");
    FuzzCheck(!name.isEmpty() && !name.contains(u'/') && name != u".." &&
                  QFileInfo(QDir(folder).filePath(name)).absolutePath() == folder,
              "an installer's file name leaves the updates folder");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    const QByteArray input = FuzzInput(AData, ASize);
    const qsizetype nul = input.indexOf('\0');
    const QString text = QString::fromUtf8(nul < 0 ? input : input.left(nul));
    const QString address = QStringLiteral("https://example.org/halvex/update.json");

    if (const std::unique_ptr<TUpdateFeed> feed = TUpdateFeed::Parse(text, address)) {
        for (const TUpdateInstaller& installer : feed->Installers())
            CheckInstaller(installer);
        TVersionParts parts;
        ParseVersion(feed->Version(), parts);
        (void)ShortVersionText(feed->Version());
    }
    for (const char* running : {"2026.1.22.1230", "2026.1.22.1230-abcdef0123"}) {
        TUpdateCheckResult result =
            CheckUpdate(QStringLiteral("Halvex"), QString::fromLatin1(running), ThisArchitecture(), address,
                        [&](const QString&) { return text; });
        if (result.HasInstaller)
            CheckInstaller(result.Installer);
        FuzzCheck(result.State == usCouldNotCheck || result.Feed, "a check without its feed");
        bool problem = false;
        const QString message = UpdateCheckMessage(result, QStringLiteral("Halvex"), QString::fromLatin1(running), problem);
        FuzzCheck(!message.isEmpty(), "a check without a message");
        FuzzCheck(problem == (result.State == usCouldNotCheck), "a problem told for a check that was made");
        (void)OfferedVersion(result);
        (void)IsSkippedVersion(result, true, OfferedVersion(result));
        FreeUpdateCheckResult(result);
    }

    if (nul >= 0) {
        const QString file = FuzzTempFile("Installs");
        if (!FuzzWriteFile(file, input.mid(nul + 1)))
            return 0;
        const QStringList folders = ReadInstallFolders(file);
        for (const QString& folder : folders) {
            FuzzCheck(!folder.trimmed().isEmpty() && !folder.startsWith(u'#'), "a blank or comment line listed");
            // The root folder loses its only "/" and counts as none.
            if (QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) != u"/")
                FuzzCheck(IsInstallFolder(folder, folders), "a listed folder is not an install folder");
        }
        FuzzCheck(!IsInstallFolder(QStringLiteral("  "), folders), "a blank folder is an install folder");
    }
    return 0;
}
