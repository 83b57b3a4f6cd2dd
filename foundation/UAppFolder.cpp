/*
 * Works out the program's data folders for the user and for the machine, and brings over a folder
 * found at its former place. UserDataFolder and CommonDataFolder do this once, under one mutex,
 * and keep the result with the messages gathered on the way, which the Take functions hand out a
 * single time. MoveAppFolder does the work: it tries a rename, falls back to a copy, then rewrites
 * old paths inside files of the listed extensions. Trouble on the way is logged in the report, so
 * that the program can go on.
 */
#include "UAppFolder.h"

#include "UAnsiCodePage.h"
#include "UExceptions.h"
#include "UFileSave.h"
#include "UFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folder level that sits above the program's own folder in the new places.
const QString kMaker = QStringLiteral("Corvane");

QString WithSlash(const QString& Folder)
{
    return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

// Drops all trailing slashes but keeps the root: "/a//" becomes "/a" and "/" stays. Link tests
// need this form, because a path ending in a slash names the target of a link and not the link
// itself.
QString WithoutSlash(const QString& Folder)
{
    QString f = Folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

fs::path FsPath(const QString& Path)
{
    // Goes through Qt's file name encoding, so that both libraries name the same file by the same
    // bytes.
    return fs::path(QFile::encodeName(Path).toStdString());
}

QString FromFsPath(const fs::path& Path)
{
    return QFile::decodeName(QByteArray::fromStdString(Path.native()));
}

QString SystemMessage(const std::error_code& Error)
{
    return QString::fromLocal8Bit(Error.message());
}

// A rename that never replaces an existing target.
bool RenameNoReplace(const QString& From, const QString& To, int& Error)
{
    const QByteArray from = QFile::encodeName(From);
    const QByteArray to = QFile::encodeName(To);
    // The kernel checks for the target and renames in one step, so a folder made by another
    // process in the meantime is not replaced.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Saved at once, since later calls may overwrite errno.
    Error = errno;
    // These two codes can mean that the flag or the call itself is not supported. Any other error,
    // such as a target on another file system, is final here, and MoveAppFolder then copies.
    if (Error != EINVAL && Error != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: the target was seen missing just
    // before, which is the best a plain rename can be given.
    if (QFileInfo::exists(To)) {
        Error = EEXIST;
        return false;
    }
    if (std::rename(from.constData(), to.constData()) == 0)
        return true;
    Error = errno;
    return false;
}

// ---- text encodings of settings files ----

enum class TEncoding
{
    Ansi,
    Utf8,
    Utf16LE,
    Utf16BE
};

QByteArray MarkOf(TEncoding Encoding)
{
    switch (Encoding) {
    case TEncoding::Utf8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TEncoding::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case TEncoding::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case TEncoding::Ansi:
        // No mark: the empty array has size 0, so cutting it off or putting it back changes
        // nothing.
        break;
    }
    return QByteArray();
}

TEncoding DetectEncoding(const QByteArray& Bytes)
{
    for (TEncoding e : {TEncoding::Utf8, TEncoding::Utf16LE, TEncoding::Utf16BE})
        if (Bytes.startsWith(MarkOf(e)))
            return e;
    // Text without a mark counts as Ansi, even if it is really UTF-8. Each of the 256 byte values
    // decodes to a character of its own and encodes back to the same byte, so the parts that are
    // not replaced survive.
    return TEncoding::Ansi;
}

QString Decode(const QByteArray& Bytes, TEncoding Encoding)
{
    switch (Encoding) {
    case TEncoding::Ansi:
        return AnsiToString(Bytes);
    case TEncoding::Utf8:
        return QString::fromUtf8(Bytes);
    case TEncoding::Utf16LE:
    case TEncoding::Utf16BE: {
        // The division drops an odd last byte. RewritePathsInFile notices, because 5 bytes come
        // back as 4.
        QString text(Bytes.size() / 2, Qt::Uninitialized);
        const auto* b = reinterpret_cast<const unsigned char*>(Bytes.constData());
        const bool little = Encoding == TEncoding::Utf16LE;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Built from single bytes and so independent of the machine's byte order: 41 00 in
            // little-endian text and 00 41 in big-endian text both give 0x0041.
            const unsigned lo = b[2 * i + (little ? 0 : 1)];
            const unsigned hi = b[2 * i + (little ? 1 : 0)];
            text[i] = QChar(char16_t(lo | (hi << 8)));
        }
        return text;
    }
    }
    return QString();
}

QByteArray Encode(const QString& Text, TEncoding Encoding)
{
    switch (Encoding) {
    case TEncoding::Ansi:
        return StringToAnsi(Text);
    case TEncoding::Utf8:
        return Text.toUtf8();
    case TEncoding::Utf16LE:
    case TEncoding::Utf16BE: {
        QByteArray bytes(Text.size() * 2, Qt::Uninitialized);
        const bool little = Encoding == TEncoding::Utf16LE;
        for (qsizetype i = 0; i < Text.size(); ++i) {
            const char16_t c = Text[i].unicode();
            bytes[2 * i + (little ? 0 : 1)] = char(c & 0xFF);
            bytes[2 * i + (little ? 1 : 0)] = char(c >> 8);
        }
        return bytes;
    }
    }
    return QByteArray();
}

// ---- path replacement ----

bool IsWordChar(QChar Ch)
{
    const char16_t c = Ch.unicode();
    // Everything above 0x7F counts as a letter, so an accented letter right before a match also
    // shows that the path began earlier.
    return c > 0x7F || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Only these characters may follow a complete path. A space, dot or hyphen does not end one, since
// folder names may contain them.
bool EndsPath(QChar Ch)
{
    const char16_t c = Ch.unicode();
    return c < 0x20 || QStringView(u"\"*/;<>?\\|").contains(Ch);
}

// Replaces Old only where it stands as a whole path or as the leading folders of one. For
// "/d/app", the texts "/d/app" and "/d/app/x" match; "/d/app2" and "/d/app.bak" fail at the end,
// and "x/d/app" fails at the start. Returns the number of replacements.
int ReplaceWholePaths(QString& Text, const QString& Old, const QString& New)
{
    // An empty Old would be found at every position and could keep the loop from ending.
    if (Old.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = Text.indexOf(Old, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        const qsizetype end = at + Old.size();
        const bool startOk = at == 0 || !IsWordChar(Text[at - 1]);
        const bool endOk = end == Text.size() || EndsPath(Text[end]);
        if (startOk && endOk) {
            Text.replace(at, Old.size(), New);
            // Continues behind the inserted text. If New began with Old, searching it again would
            // replace without end.
            from = at + New.size();
            ++count;
        } else {
            // Moves on by one character only, so that a match overlapping the rejected one is
            // still found.
            from = at + 1;
        }
    }
    return count;
}

// ---- the kept folders ----

struct TKeptFolder
{
    // Set last, after the folder is worked out: an exception before that leaves it false and the
    // next call tries again.
    bool Known = false;
    QString Folder;
    QStringList Messages;
};

// Guards both kept folders. It is not recursive, so code holding it must not call UserDataFolder
// or CommonDataFolder.
std::mutex gFoldersMutex;
TKeptFolder gUserFolder;
TKeptFolder gCommonFolder;

} // namespace

QString AppBaseName()
{
    QString path;
    // Qt knows the file path only once the application object exists; before that the link in
    // /proc gives it.
    if (QCoreApplication::instance())
        path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // Cuts only the last suffix: "tool.v2.bin" gives "tool.v2".
    const QString base = QFileInfo(path).completeBaseName();
    return base.isEmpty() ? QStringLiteral("halvex") : base;
}

QString LocalAppDataFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG rules demand, and the home folder decides.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return WithSlash(QDir::cleanPath(xdg));
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) {
        // Without HOME in the environment, the user's entry in the password database supplies the
        // folder.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
            home = QFile::decodeName(pw->pw_dir);
    }
    // An empty result tells UserDataFolder that there is no usable home; it then takes a relative
    // folder and skips the move.
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return QString();
    return WithSlash(QDir::cleanPath(home)) + QStringLiteral(".local/share/");
}

QString CommonAppDataFolder()
{
    return QStringLiteral("/var/lib/");
}

// Copies depth first and carries on after a failure, which is logged in Report. The counters cover
// files only; a subfolder that can't be made or read adds a log line but no count.
void CopyFolderTree(const QString& Source, const QString& Destination, TAppFolderMove& Report)
{
    std::error_code ec;
    // A folder that already exists is not an error here, so ec is what counts and not the return
    // value.
    fs::create_directories(FsPath(Destination), ec);
    if (ec) {
        Report.Log << Format(u"WARNING: the folder \"%s\" could not be made: %s",
                             {WithoutSlash(Destination), SystemMessage(ec)});
        return;
    }
    fs::directory_iterator it(FsPath(Source), ec);
    if (ec) {
        Report.Log << Format(u"WARNING: \"%s\" could not be copied: %s",
                             {WithoutSlash(Source), SystemMessage(ec)});
        return;
    }
    // When increment fails it sets ec and turns the iterator into the end iterator, so the loop
    // stops by itself and the check behind it reports the error.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path source = it->path();
        const QString sourceText = FromFsPath(source);
        const QString target = WithSlash(Destination) + FromFsPath(source.filename());
        std::error_code kind;
        // Must come before the plain folder test, which follows links: a link to a parent folder
        // would otherwise make the recursion endless. A link to a file takes the last branch,
        // where copy_file copies the content of its target.
        if (it->is_symlink(kind) && it->is_directory(kind)) {
            Report.Log << Format(u"WARNING: \"%s\" is a link to another folder and was not copied.",
                                 {sourceText});
        } else if (it->is_directory(kind)) {
            CopyFolderTree(sourceText, target, Report);
        } else {
            std::error_code copyError;
            // With copy_options::none an existing target is an error, so nothing is overwritten
            // and the file counts as not copied.
            if (fs::copy_file(source, FsPath(target), fs::copy_options::none, copyError)) {
                ++Report.Copied;
            } else {
                ++Report.NotCopied;
                Report.Log << Format(u"WARNING: \"%s\" could not be copied: %s",
                                     {sourceText, SystemMessage(copyError)});
            }
        }
    }
    if (ec)
        Report.Log << Format(u"WARNING: \"%s\" could not be copied: %s",
                             {WithoutSlash(Source), SystemMessage(ec)});
}

int ReplaceFolderPaths(QString& Text, const QString& OldFolder, const QString& NewFolder)
{
    // The slash is taken off both, so that text naming the folder with or without one matches, and
    // a slash in the text stays where it was.
    const QString oldPlace = WithoutSlash(OldFolder);
    const QString newPlace = WithoutSlash(NewFolder);
    int count = ReplaceWholePaths(Text, oldPlace, newPlace);
    // In XML an ampersand is written escaped, so a folder such as "R&D" can appear in two
    // spellings. Without an ampersand both spellings are the same and a second pass has nothing to
    // find.
    if (oldPlace.contains(QLatin1Char('&'))) {
        QString oldXml = oldPlace, newXml = newPlace;
        oldXml.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        newXml.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        count += ReplaceWholePaths(Text, oldXml, newXml);
    }
    return count;
}

// Returns the number of paths changed and writes the file only if there are any. Every failure
// throws; those found before the save leave the file as it was.
int RewritePathsInFile(const QString& FileName, const QString& OldFolder, const QString& NewFolder)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(file.errorString());
    file.close();

    const TEncoding encoding = DetectEncoding(bytes);
    const QByteArray mark = MarkOf(encoding);
    // The mark is no part of the text; it is taken off here and put back on saving.
    const QByteArray body = bytes.mid(mark.size());
    QString text = Decode(body, encoding);
    const int count = ReplaceFolderPaths(text, OldFolder, NewFolder);
    if (count == 0)
        return 0;
    // Tests the unchanged text first. Invalid UTF-8, for example, decodes to replacement
    // characters, and saving would then damage parts that have nothing to do with the paths.
    if (Encode(Decode(body, encoding), encoding) != body)
        throw EInOutError(QStringLiteral("its text does not come back unchanged in its encoding"));

    SaveFileBytes(FileName, mark + Encode(text, encoding));
    return count;
}

TAppFolderMove MoveAppFolder(const QString& OldFolder, const QString& NewFolder,
                             const QStringList& Extensions)
{
    TAppFolderMove report;
    report.OldFolder = WithSlash(OldFolder);
    report.NewFolder = WithSlash(NewFolder);
    const QString oldPlace = WithoutSlash(OldFolder);
    const QString newPlace = WithoutSlash(NewFolder);
    try {
        // Also the ordinary case once a move has been done: no old folder, so an empty log and
        // nothing to rewrite.
        if (!QFileInfo(oldPlace).isDir())
            return report;
        // exists() follows links and is false for one whose target is gone; isSymLink() catches
        // that case, so such a link also counts as taken.
        if (QFileInfo::exists(newPlace) || QFileInfo(newPlace).isSymLink()) {
            report.Action = afaBothExist;
            report.Log << Format(u"The folder of before, \"%s\", is still there and is not used: the files "
                                 u"are kept in \"%s\".",
                                 {oldPlace, newPlace});
            return report;
        }
        // Makes only the parent, since the rename needs the target itself to be missing. If this
        // fails, the rename fails too and supplies the error text.
        QDir().mkpath(QFileInfo(newPlace).absolutePath());
        int error = 0;
        if (RenameNoReplace(oldPlace, newPlace, error)) {
            report.Action = afaMoved;
            report.Log << Format(u"The folder \"%s\" was moved to \"%s\".", {oldPlace, newPlace});
        } else {
            report.Action = afaCopied;
            report.Log << Format(u"The folder \"%s\" could not be moved to \"%s\" (%s): its files are "
                                 u"copied, and it is left as it is.",
                                 {oldPlace, newPlace, qt_error_string(error)});
            // The old folder stays complete, so files that fail to copy are still to be found
            // there.
            CopyFolderTree(oldPlace, newPlace, report);
            report.Log << Format(u"%d files copied, %d not.", {report.Copied, report.NotCopied});
        }

        // Works on the new place only, so after a copy the old files keep their old paths. Files
        // in subfolders are not looked at.
        const QDir folder(newPlace);
        const QFileInfoList files =
            folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
        for (const QFileInfo& info : files) {
            if (info.isSymLink())
                continue; // a link names a file elsewhere, which is not ours to change
            // The entries of Extensions carry their dot: "a.b.ini" is compared as ".ini", without
            // regard to case.
            const QString suffix = QLatin1Char('.') + info.suffix();
            if (info.suffix().isEmpty() || !Extensions.contains(suffix, Qt::CaseInsensitive))
                continue;
            // A try of its own for each file, so that one that can't be rewritten does not keep
            // the others from their turn.
            try {
                const int n = RewritePathsInFile(info.absoluteFilePath(), report.OldFolder, report.NewFolder);
                if (n > 0) {
                    report.Rewritten += n;
                    if (n == 1)
                        report.Log << Format(u"\"%s\": a path into the old folder now names the new one.",
                                             {info.fileName()});
                    else
                        report.Log << Format(u"\"%s\": %d paths into the old folder now name the new one.",
                                             {info.fileName(), n});
                }
            } catch (const Exception& e) {
                report.Log << Format(
                    u"WARNING: the paths into the old folder in \"%s\" could not be changed: %s",
                    {info.absoluteFilePath(), e.Message()});
            }
        }
    } catch (const std::exception& e) {
        // Nothing of the move may stop the program; what went wrong is reported.
        report.Log << QStringLiteral("WARNING: the folder \"%1\" could not be moved: %2")
                          .arg(oldPlace, QString::fromLocal8Bit(e.what()));
    }
    return report;
}

// Moves with an empty extension list, so no file content is changed, and then chooses the folder
// to use.
QString ResolveCommonDataFolder(const QString& OldFolder, const QString& NewFolder, QStringList& Messages)
{
    const TAppFolderMove report = MoveAppFolder(OldFolder, NewFolder, QStringList());
    Messages << report.Log;
    // The old folder is used only if it exists and the new one does not, as when the user may not
    // write to the parent. If neither exists, the new name is returned and the folder is not made
    // here.
    if (!QFileInfo(WithoutSlash(NewFolder)).isDir() && QFileInfo(WithoutSlash(OldFolder)).isDir()) {
        Messages << Format(
            u"WARNING: the folder \"%s\" could not be made: the folder of before, \"%s\", is used.",
            {WithoutSlash(NewFolder), WithoutSlash(OldFolder)});
        return WithSlash(OldFolder);
    }
    return WithSlash(NewFolder);
}

QString UserDataFolder()
{
    // Held during the whole move, so a second thread waits for the finished folder and does not
    // start a move of its own.
    std::lock_guard<std::mutex> lock(gFoldersMutex);
    if (!gUserFolder.Known) {
        const QString base = AppBaseName();
        const QString local = LocalAppDataFolder();
        if (local.isEmpty()) {
            // Without a home there is nothing to move; the folder is relative.
            gUserFolder.Folder = kMaker + QLatin1Char('/') + base + QLatin1Char('/');
        } else {
            const QString newFolder = local + kMaker + QLatin1Char('/') + base + QLatin1Char('/');
            // With the base name "halvex", the folder "halvex" directly under the data folder
            // moves to "halvex" below kMaker. Only the .config and .ini files have their paths
            // rewritten.
            const TAppFolderMove report = MoveAppFolder(local + base + QLatin1Char('/'), newFolder,
                                                        {QStringLiteral(".config"), QStringLiteral(".ini")});
            gUserFolder.Messages << report.Log;
            gUserFolder.Folder = newFolder;
        }
        // Needed on a first start, when there was no old folder to bring over.
        QDir().mkpath(gUserFolder.Folder);
        gUserFolder.Known = true;
    }
    return gUserFolder.Folder;
}

QStringList TakeUserFolderMessages()
{
    // Makes sure the folder is worked out and its messages exist. It must come before the lock,
    // because UserDataFolder takes the same mutex and would wait forever.
    UserDataFolder();
    std::lock_guard<std::mutex> lock(gFoldersMutex);
    // Leaves an empty list behind, so each message is handed out once.
    return std::exchange(gUserFolder.Messages, QStringList());
}

QString CommonDataFolder()
{
    std::lock_guard<std::mutex> lock(gFoldersMutex);
    if (!gCommonFolder.Known) {
        const QString base = AppBaseName();
        const QString root = CommonAppDataFolder();
        // Messages go straight into the kept record, from which TakeCommonFolderMessages later
        // fetches them.
        gCommonFolder.Folder = ResolveCommonDataFolder(
            root + base + QLatin1Char('/'), root + kMaker + QLatin1Char('/') + base + QLatin1Char('/'),
            gCommonFolder.Messages);
        gCommonFolder.Known = true;
    }
    return gCommonFolder.Folder;
}

QStringList TakeCommonFolderMessages()
{
    // Before the lock for the same reason as in TakeUserFolderMessages.
    CommonDataFolder();
    std::lock_guard<std::mutex> lock(gFoldersMutex);
    return std::exchange(gCommonFolder.Messages, QStringList());
}

// Forgets both folders, along with messages not yet taken. The next request reads the environment
// again and repeats the check for an old folder; nothing on disk is undone.
void ResetAppFolders()
{
    std::lock_guard<std::mutex> lock(gFoldersMutex);
    gUserFolder = TKeptFolder();
    gCommonFolder = TKeptFolder();
}
