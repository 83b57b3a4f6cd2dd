/*
 * Downloads an update's installer, proves it is the published file, and hands it to the desktop.
 * DownloadInstaller drives the work: it gives the fetcher a TFetchedFile, which takes each block,
 * enforces the announced size and polls the stop request. Trouble on that path travels as
 * exceptions, and DownloadInstaller turns them into a result at its end. A file gets its final
 * name only after its length and SHA-256 have been checked, and StartInstaller repeats that check
 * later, since time may pass between the two calls. The routines for install folders stand apart
 * and only read and compare paths.
 */
#include "livedata/UUpdateInstall.h"

#include "foundation/UAppFolder.h"
#include "platform/UHttpClient.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <cctype>
#include <exception>

namespace {

constexpr int FetchTimeoutMs = 30000;
// A download of any size must end some time; the receive time-out catches
// a server that stops sending, this one a server that trickles.
constexpr int FetchTotalTimeoutMs = 2 * 60 * 60 * 1000;

const QString DefaultInstallerName = QStringLiteral("Setup.deb");

// The percent escapes of a URL's path segment decoded, the bytes read as
// strict UTF-8; empty for a bad escape or bytes that are no UTF-8.
QString PercentDecoded(const QString& AText)
{
    // Bytes are gathered first and decoded together, since one character may need several escapes:
    // "%C3%A9" becomes the bytes C3 A9 and then a single "é".
    QByteArray bytes;
    const QByteArray raw = AText.toUtf8();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != '%') {
            bytes += raw.at(i);
            continue;
        }
        // An escape needs two hex digits after the "%". In "a%2" the "%" is at index 1 and the
        // size is 3, so 1 + 2 >= 3 refuses it before anything past the end is read.
        if (i + 2 >= raw.size() || !std::isxdigit(uchar(raw.at(i + 1))) || !std::isxdigit(uchar(raw.at(i + 2))))
            return QString();
        bytes += char(raw.mid(i + 1, 2).toInt(nullptr, 16));
        i += 2;
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call. The conversion itself runs when the result becomes a QString, so hasError() has
    // to be asked after that.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

// Characters that no portable file name holds (and "/" that no Linux one does).
bool HasInvalidFileNameChar(const QString& AName)
{
    for (const QChar c : AName)
        if (c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c))
            return true;
    return false;
}

// The hash in lower-case hex, or an empty string when the file can't be opened or read. The file
// is hashed from the device piece by piece, so a large installer is not held in memory.
QString FileSha256(const QString& APath)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// The result is ignored because the file may not exist yet, for example when the folder could not
// be made.
void RemoveQuietly(const QString& APath)
{
    QFile::remove(APath);
}

// The message of a web error without its trailing "." inside the texts for
// the user.
QString FetchProblem(const std::exception& E)
{
    return QStringLiteral("the installer could not be fetched (") + MessageWithoutPeriod(E) + u')';
}

} // namespace

TFetchedFile::TFetchedFile(const QString& APath, qint64 ASize, TUpdateProgress AProgress, TUpdateStop AStopped)
    : FFile(std::make_unique<TFileSave>(APath)), FSize(ASize), FProgress(std::move(AProgress)),
      FStopped(std::move(AStopped))
{
}

// The checks run before any byte is written, so a refused block leaves FPosition as it was.
// AStopped is asked once per block, which is how a stop takes effect in the middle of a download.
void TFetchedFile::Write(const char* ABuffer, qint64 ACount)
{
    if (FStopped && FStopped())
        throw EUpdateStopped();
    // With a size of 1000 and 900 bytes received, a block of 100 still fits, while one of 101 is
    // refused.
    if (FPosition + ACount > FSize)
        throw EUpdateTooLong();
    if (!FFile)
        throw EInvalidOperation(QStringLiteral("The fetched file is closed."));
    // fromRawData wraps the buffer without copying it, so ABuffer must stay valid during the call.
    FFile->Write(QByteArray::fromRawData(ABuffer, qsizetype(ACount)));
    FPosition += ACount;
    // A size of 0 would divide by zero. The check above keeps the position within the size, so the
    // fraction does not exceed 1.
    if (FProgress && FSize > 0)
        FProgress(double(FPosition) / double(FSize));
}

// A second call does nothing. The saver is moved out before Commit, so the object counts as closed
// even when Commit raises; Position() keeps its value either way.
void TFetchedFile::Close()
{
    if (!FFile)
        return;
    const std::unique_ptr<TFileSave> file = std::move(FFile);
    file->Commit();
}

// The returned function holds its own copies of both strings, so it can outlive the caller's
// arguments and run on another thread.
TUpdateFetcher TUpdateInstall::WebFetch(const QString& AProgramName, const QString& AVersionText)
{
    return [AProgramName, AVersionText](const QString& AAddress, TFetchedFile& ATarget, const TUpdateStop& AStop) {
        if (!AAddress.startsWith(u"https://", Qt::CaseInsensitive))
            throw EHttpClientError(QStringLiteral("an installer is fetched over https only"));
        THttpRequest request = UpdateRequest(AAddress, AProgramName, AVersionText, FetchTimeoutMs);
        request.TotalTimeoutMs = FetchTotalTimeoutMs;
        // More than the feed announces is refused before it is written.
        request.MaxBodyBytes = ATarget.Size();
        request.Abort = AStop;
        // The file's own failure (stopped, too long, disk) is raised once
        // the client has returned: no exception may cross the client's C
        // callbacks.
        std::exception_ptr written;
        // The sink refers to locals of this call, which is fine because HttpGet returns only when
        // the request is over. Returning false ends the transfer after a failed write.
        request.Sink = [&ATarget, &written](const char* AData, qint64 ASize) {
            try {
                ATarget.Write(AData, ASize);
                return true;
            } catch (...) {
                written = std::current_exception();
                return false;
            }
        };
        const THttpResponse response = HttpGet(request);
        // This comes before any look at the response, so the caller gets the exact cause, such as
        // EUpdateStopped, and not the client's general report of a refused sink.
        if (written)
            std::rethrow_exception(written);
        // The client's own limit is reported like the one in TFetchedFile::Write, so both lead to
        // the same message.
        if (response.Failure == THttpFailure::TooLarge)
            throw EUpdateTooLong();
        if (response.Failure == THttpFailure::Aborted)
            throw EOperationCancelled(QStringLiteral("stopped"));
        RaiseHttpFailure(response);
        // Catches a stop asked for after the last data arrived, when the transfer itself
        // succeeded.
        if (AStop && AStop())
            throw EOperationCancelled(QStringLiteral("stopped"));
        if (response.Status < 200 || response.Status > 299)
            throw EHttpClientError(
                QStringLiteral("the web answered %1 %2").arg(response.Status).arg(response.StatusText));
    };
}

QString InstallerFileName(const QString& AAddress)
{
    // Query and fragment are cut before the last "/" is looked for, as they may hold slashes
    // themselves. "/d/app%201.deb?from=a/b" becomes "/d/app%201.deb" and then "app 1.deb".
    QString address = AAddress;
    if (const qsizetype query = address.indexOf(u'?'); query >= 0)
        address.truncate(query);
    if (const qsizetype fragment = address.indexOf(u'#'); fragment >= 0)
        address.truncate(fragment);
    // The path is split before it is decoded, so an escaped slash stays within the name:
    // "a%2Fb.deb" gives "a/b.deb", which the check below rejects. Without any "/" the whole text
    // is taken.
    const QString name = PercentDecoded(address.mid(address.lastIndexOf(u'/') + 1)).trimmed();
    // A failed decoding gives an empty name, which the lower length limit turns into the default.
    if (name.size() < 5 || name.size() > 120 || !name.endsWith(u".deb", Qt::CaseInsensitive) ||
        name.startsWith(u'.') || HasInvalidFileNameChar(name))
        return DefaultInstallerName;
    return name;
}

QString UpdatesFolder(const QString& AProgramName)
{
    if (AProgramName.trimmed().isEmpty())
        throw EArgumentException(QStringLiteral("a program is named"));
    const QString root = LocalAppDataFolder();
    if (root.isEmpty())
        throw EInOutError(QStringLiteral("There is no folder for the user's data (neither XDG_DATA_HOME nor HOME is set)."));
    // No separator is added here, so the root has to end with "/".
    return root + QStringLiteral("Corvane/") + AProgramName + QStringLiteral("/Updates/");
}

QString InstallFoldersFile(const QString& AProgramName)
{
    return CommonAppDataFolder() + QStringLiteral("Corvane/") + AProgramName + QStringLiteral("/Installs");
}

QStringList InstallFolders(const QString& AProgramName)
{
    return ReadInstallFolders(InstallFoldersFile(AProgramName));
}

QStringList ReadInstallFolders(const QString& AFileName)
{
    QStringList folders;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return folders;
    // A read error ends the list where it stands.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // A blank line still carries its line break, so an empty result means that reading failed,
        // not that the line was blank.
        if (line.isEmpty())
            break;
        const QString folder = QString::fromUtf8(line).trimmed();
        if (!folder.isEmpty() && !folder.startsWith(u'#'))
            folders.append(folder);
    }
    return folders;
}

namespace {

// The path is resolved as text, without following symbolic links: "/opt/app/../x/" becomes
// "/opt/x". A relative path is taken from the current directory. "/" itself comes out empty, which
// IsInstallFolder treats as no folder.
QString NormalizedFolder(const QString& AFolder)
{
    const QString folder = AFolder.trimmed();
    if (folder.isEmpty())
        return QString();
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

bool IsInstallFolder(const QString& AFolder, const QStringList& AFolders)
{
    const QString folder = NormalizedFolder(AFolder);
    if (folder.isEmpty())
        return false;
    for (const QString& listed : AFolders)
        if (NormalizedFolder(listed) == folder)
            return true;
    return false;
}

bool IsVerifiedInstaller(const QString& APath, const TUpdateInstaller& AInstaller)
{
    const QFileInfo info(APath);
    // The cheap tests come first, so the file is hashed only when its size already fits.
    return info.isFile() && info.size() == AInstaller.Size &&
           FileSha256(APath).compare(AInstaller.Sha256, Qt::CaseInsensitive) == 0;
}

TUpdateDownloadResult DownloadInstaller(const TUpdateInstaller& AInstaller, const QString& AFolder,
                                        const TUpdateFetcher& AFetcher, const TUpdateProgress& AProgress,
                                        const TUpdateStop& AStop)
{
    const QString target = QDir(AFolder).filePath(InstallerFileName(AInstaller.Address));
    const QString part = target + QStringLiteral(".part");
    const auto stopped = [&AStop] { return AStop && AStop(); };
    try {
        if (!QDir().mkpath(AFolder))
            throw EInOutError(QStringLiteral("the folder %1 could not be made").arg(AFolder));
        // A file already there is hashed in full before it is reused; progress then jumps to 1, as
        // no fetch will report it.
        if (IsVerifiedInstaller(target, AInstaller)) {
            if (AProgress)
                AProgress(1.0);
            return TUpdateDownloadResult::Ready(target);
        }
        qint64 received = 0;
        {
            // The inner block destroys the file object before the ".part" file is hashed, renamed
            // or removed. Close must come before that too, as it puts the written bytes in place.
            TFetchedFile file(part, AInstaller.Size, AProgress, AStop);
            AFetcher(AInstaller.Address, file, AStop);
            received = file.Position();
            file.Close();
        }
        if (stopped()) {
            RemoveQuietly(part);
            return TUpdateDownloadResult::Cancelled();
        }
        // Only a shorter file has to be caught here, since Write refuses a longer one. Testing the
        // length before the hash gives a cut-off download its own message.
        if (received < AInstaller.Size) {
            RemoveQuietly(part);
            return TUpdateDownloadResult::Failed(
                QStringLiteral("the installer read from the web is shorter than its feed says"));
        }
        if (FileSha256(part).compare(AInstaller.Sha256, Qt::CaseInsensitive) != 0) {
            RemoveQuietly(part);
            return TUpdateDownloadResult::Failed(
                QStringLiteral("the installer read from the web is not the one published (its SHA-256 differs)"));
        }
        // QFile::rename does not overwrite, so an old file of that name has to go first. It is
        // removed only now, after the new one has passed its checks.
        if (QFileInfo::exists(target) && !QFile::remove(target))
            throw EInOutError(QStringLiteral("%1 could not be replaced").arg(target));
        if (!QFile::rename(part, target))
            throw EInOutError(QStringLiteral("%1 could not be renamed to %2").arg(part, target));
        return TUpdateDownloadResult::Ready(target);
    } catch (const EUpdateStopped&) {
        RemoveQuietly(part);
        return TUpdateDownloadResult::Cancelled();
    } catch (const EUpdateTooLong&) {
        RemoveQuietly(part);
        return TUpdateDownloadResult::Failed(
            QStringLiteral("the installer read from the web is longer than its feed says"));
    } catch (const EOperationCancelled&) {
        RemoveQuietly(part);
        // The fetcher raises EOperationCancelled for an aborted transfer; asking AStop again tells
        // the user's stop from a transfer that ended for another reason.
        if (stopped())
            return TUpdateDownloadResult::Cancelled();
        return TUpdateDownloadResult::Failed(QStringLiteral("the web did not answer in time"));
    } catch (const std::exception& E) {
        RemoveQuietly(part);
        if (IsHttpTimeout(E))
            return TUpdateDownloadResult::Failed(QStringLiteral("the web did not answer in time"));
        return TUpdateDownloadResult::Failed(FetchProblem(E));
    } catch (...) {
        RemoveQuietly(part);
        return TUpdateDownloadResult::Failed(QStringLiteral("the installer could not be fetched (an unknown error)"));
    }
}

void StartInstaller(const QString& APath, const TUpdateInstaller& AInstaller)
{
    // The file may have changed since it was verified: it is handed on only
    // as the one the feed published.
    if (!IsVerifiedInstaller(APath, AInstaller))
        throw EInOutError(QStringLiteral("%1 is not the installer that was published (its size or SHA-256 differs)")
                              .arg(QDir::toNativeSeparators(APath)));
    // Success means only that the desktop accepted the file, not that anything has been installed.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(APath)))
        throw EInOutError(QStringLiteral("no program of this system opens %1").arg(QDir::toNativeSeparators(APath)));
}
