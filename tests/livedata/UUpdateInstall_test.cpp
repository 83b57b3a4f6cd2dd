/*
 * Follows an update installer from its published address, size and SHA-256 to a verified local
 * file handed to the desktop. The first tests need no network: they check file naming, folder
 * lookup and a file writer that guards its size. The fixture tests run DownloadInstaller against a
 * TLS test server. They describe the expected bytes separately from what the server sends, so a
 * failure is staged by letting the two differ. The test CA file and the desktop's handler for file
 * URLs are set through global calls, and are reset when the fixture or the recorder goes away.
 */
#include "livedata/UUpdateInstall.h"

#include "TileTestServer.h"
#include "common/FileSizeLimit.h"
#include "common/TestSupport.h"
#include "platform/UHttpClient.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

QByteArray Pattern(qsizetype ASize)
{
    QByteArray bytes(ASize, '\0');
    // Multiplying by 13 runs through all 256 byte values, and i / 509 shifts the sequence so that
    // it does not simply repeat every 256 bytes. Bytes 0 and 256 are both 0, but byte 512 is 1:
    // 512 * 13 is 6656, a multiple of 256, and 512 / 509 adds 1. The same size gives the same
    // bytes every time.
    for (qsizetype i = 0; i < ASize; ++i)
        bytes[i] = char((i * 13 + i / 509) & 0xFF);
    return bytes;
}

QString Sha256Hex(const QByteArray& ABytes)
{
    // toHex gives 64 lower-case digits, the form in which the tests publish a digest.
    return QString::fromLatin1(QCryptographicHash::hash(ABytes, QCryptographicHash::Sha256).toHex());
}

QByteArray ReadFile(const QString& APath)
{
    QFile file(APath);
    // A file that cannot be opened reads as empty, so a missing file fails a comparison with real
    // content instead of raising.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& APath, const QByteArray& ABytes)
{
    QFile file(APath);
    // ASSERT_TRUE returns from the function it stands in, which is why this helper returns void. A
    // failure here ends the helper but not the calling test, which goes on with the file as it
    // was.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes are flushed when the QFile closes at the end of this scope, so the caller can read
    // the file as soon as the helper returns.
    file.write(ABytes);
}

// The files a download left in its folder.
QStringList FilesIn(const QString& AFolder)
{
    // Hidden files are listed too, so a leftover whose name begins with a dot also breaks an
    // expected list. A folder that does not exist gives an empty list.
    return QDir(AFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Records the local files handed to the desktop's handler in place of
// opening them.
class TOpenRecorder : public QObject
{
    Q_OBJECT
public:
    // The handler is found by its name in the meta-object, so Open must stay a slot with this
    // spelling, and the class needs Q_OBJECT and the .moc include at the end of the file.
    TOpenRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // The registration is global and holds a pointer to this object; left in place, it would
    // outlive the recorder.
    ~TOpenRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList Opened;

public slots:
    void Open(const QUrl& AUrl) { Opened.append(AUrl.toLocalFile()); }
};

} // namespace

TEST(UpdateInstall, InstallerFileName)
{
    // 116 letters and the 4 characters of ".deb" make 120, the longest name accepted; the case
    // with one more "a" in front falls back to "Setup.deb".
    const QString long120 = QString(116, u'a') + ".deb";
    struct TCase
    {
        QString Address;
        QString Name;
    };
    // The name is the last path segment after percent-decoding, with query and fragment left out.
    // Checking the decoded form matters: "a%2Fb.deb" becomes "a/b.deb", and "%2E%2E.deb" becomes
    // "...deb", which starts with a dot. A name that is refused, cannot be decoded or lacks the
    // .deb ending gives "Setup.deb", while the ending is matched in either case and keeps its
    // spelling.
    const TCase cases[] = {
        {"https://x.example/files/Halvex%20Setup.deb?x=1#top", "Halvex Setup.deb"},
        {"https://x.example/files/halvex_2026.1.23.0_amd64.DEB", "halvex_2026.1.23.0_amd64.DEB"},
        {"https://x.example/download", "Setup.deb"},
        {"https://x.example/files/" + long120, long120},
        {"https://x.example/files/a" + long120, "Setup.deb"}, // 121 characters
        {"https://x.example/files/c%3A.deb", "Setup.deb"},
        {"https://x.example/files/a%2Fb.deb", "Setup.deb"},
        {"https://x.example/files/%2E%2E.deb", "Setup.deb"},
        {"https://x.example/files/.hidden.deb", "Setup.deb"},
        {"https://x.example/files/bad%zz.deb", "Setup.deb"},
        {"https://x.example/files/bad%FF.deb", "Setup.deb"},
        {"https://x.example/files/a.deb", "a.deb"}, // the shortest name
        {"https://x.example/files/%20.deb%20", "Setup.deb"},
        {"https://x.example/files/Halvex.msi", "Setup.deb"},
        {"https://x.example/files/x.deb?name=/evil.deb", "x.deb"},
        {"https://x.example/files/evil.deb#/../../x.deb", "evil.deb"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(InstallerFileName(c.Address), c.Name) << c.Address.toStdString();
}

TEST(UpdateInstall, UpdatesFolderAndInstallFolders)
{
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    // The folder is derived from this variable at the time of the call, so it has to be set before
    // UpdatesFolder runs.
    qputenv("XDG_DATA_HOME", "/tmp/halvex-xdg");
    EXPECT_EQ(UpdatesFolder("halvex"), "/tmp/halvex-xdg/Corvane/halvex/Updates/");
    try {
        UpdatesFolder("  ");
        // ADD_FAILURE records the failure and carries on; FAIL would return here and skip the
        // qputenv that follows the try block.
        ADD_FAILURE() << "no exception";
    } catch (const EArgumentException& E) {
        EXPECT_EQ(E.Message(), "a program is named");
    }
    qputenv("XDG_DATA_HOME", old);
    EXPECT_EQ(InstallFoldersFile("Halvex"), "/var/lib/Corvane/Halvex/Installs");

    const QString folder = testsupport::TempFolder();
    const QString list = folder + "/Installs";
    WriteFile(list, "# written by the package\n/opt/halvex\n\n  /usr/lib/halvex/  \n#/old\n");
    // Comment lines and blank lines are dropped and outer spaces trimmed, but a trailing slash is
    // kept as written. IsInstallFolder therefore has to even out slashes itself.
    EXPECT_EQ(ReadInstallFolders(list), QStringList({"/opt/halvex", "/usr/lib/halvex/"}));
    EXPECT_EQ(ReadInstallFolders(folder + "/missing"), QStringList());

    const QStringList installs = ReadInstallFolders(list);
    EXPECT_TRUE(IsInstallFolder("/opt/halvex", installs));
    EXPECT_TRUE(IsInstallFolder(" /opt/halvex/ ", installs));
    EXPECT_TRUE(IsInstallFolder("/usr/lib/halvex", installs));
    // Paths are cleaned before they are compared: "/opt/other/../halvex" becomes "/opt/halvex".
    EXPECT_TRUE(IsInstallFolder("/opt/other/../halvex", installs));
    // Linux names are case-sensitive; a blank folder matches nothing.
    EXPECT_FALSE(IsInstallFolder("/opt/Halvex", installs));
    EXPECT_FALSE(IsInstallFolder("/opt/halvex2", installs));
    EXPECT_FALSE(IsInstallFolder("", installs));
    EXPECT_FALSE(IsInstallFolder("  ", QStringList({"  "})));
    // The root never counts as an install folder, even when the list names it.
    EXPECT_FALSE(IsInstallFolder("/", QStringList({"/"})));
    // A relative folder is resolved against the current directory, so "." matches its absolute
    // path.
    EXPECT_TRUE(IsInstallFolder(".", QStringList({QDir::currentPath()})));
}

// A block that would pass the announced size is refused whole; a stop
// request is honoured before anything is written.
TEST(UpdateInstall, FetchedFileGuardsItsSize)
{
    const QString path = testsupport::TempFolder() + "/x.part";
    QList<double> progress;
    bool stop = false;
    {
        TFetchedFile file(path, 65536, [&](double AFraction) { progress.append(AFraction); }, [&] { return stop; });
        const QByteArray block(16384, 'a');
        // Four blocks of 16384 bytes fill the announced 65536 exactly, and each reports a quarter
        // more progress. Reaching the size is allowed; only passing it raises.
        for (int i = 0; i < 4; ++i)
            file.Write(block.constData(), block.size());
        EXPECT_THROW(file.Write("b", 1), EUpdateTooLong);
        // The position has not moved, so the refused byte was not counted, and the progress list
        // checked below gains no fifth entry.
        EXPECT_EQ(file.Position(), 65536);
        stop = true;
        // An empty block would fit, so this exception can come only from the stop request.
        EXPECT_THROW(file.Write("", 0), EUpdateStopped);
        file.Close();
    }
    EXPECT_EQ(ReadFile(path).size(), 65536);
    EXPECT_EQ(progress, QList<double>({0.25, 0.5, 0.75, 1.0}));
}

// A download on a full disk raises with the cause and leaves the file that
// was there whole.
TEST(UpdateInstall, FetchedFileOnAFullDiskKeepsTheOldFile)
{
    const QString path = testsupport::TempFolder() + "/x.part";
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older download");
    }
    testsupport::ExpectFailedSaveKeepsFile(path, 8, [&] {
        TFetchedFile file(path, 65536, nullptr, nullptr);
        // The temporary QByteArray lives until the end of the full expression, so the pointer
        // stays valid for the whole call.
        file.Write(QByteArray(16384, 'a').constData(), 16384);
        file.Close();
    });
}

namespace {

class InstallerDownload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test server's certificate is accepted only through this CA file, so it must be set
        // before the first download.
        SetHttpTestCaFile(TTileTestServer::TestCaFileName());
        // SetUp only composes the path and does not create the folder; DownloadInstaller has to
        // cope with its absence.
        FFolder = testsupport::TempFolder() + "/Updates/";
    }
    void TearDown() override { SetHttpTestCaFile(QString()); }

    TUpdateInstaller Published(const QString& APath, const QByteArray& ABytes) const
    {
        TUpdateInstaller installer;
        installer.Address = FServer.BaseUrl() + APath;
        // Size and digest come from the bytes passed in, not from what the server holds for the
        // path.
        installer.Size = ABytes.size();
        installer.Sha256 = Sha256Hex(ABytes);
        return installer;
    }

    // With AOmitLength the answer carries no Content-Length, so a wrong size can be noticed only
    // by counting the bytes that arrive.
    void Serve(const QString& APath, const QByteArray& ABody, bool AOmitLength = false, int AStatus = 200)
    {
        TTestAnswer answer;
        answer.Status = AStatus;
        answer.Body = ABody;
        answer.OmitContentLength = AOmitLength;
        FServer.Serve(APath, answer);
    }

    TUpdateDownloadResult Download(const TUpdateInstaller& AInstaller, const TUpdateStop& AStop = {})
    {
        // Cleared so that FProgress holds the reports of the latest download alone.
        FProgress.clear();
        return DownloadInstaller(AInstaller, FFolder, TUpdateInstall::WebFetch("Halvex", "2026.1.22.1230"),
                                 [this](double AFraction) { FProgress.append(AFraction); }, AStop);
    }

    TTileTestServer FServer{TTestServerMode::Tls};
    QString FFolder;
    QList<double> FProgress;
};

} // namespace

TEST_F(InstallerDownload, VerifiedInstallerIsKeptAndUsedAgain)
{
    const QByteArray bytes = Pattern(65536);
    Serve("/files/Halvex.deb", bytes);
    const TUpdateInstaller installer = Published("/files/Halvex.deb", bytes);

    const TUpdateDownloadResult first = Download(installer);
    ASSERT_EQ(first.State, udReady) << first.Problem.toStdString();
    EXPECT_EQ(first.Path, FFolder + "Halvex.deb");
    EXPECT_EQ(ReadFile(first.Path), bytes);
    EXPECT_EQ(FilesIn(FFolder), QStringList({"Halvex.deb"}));
    ASSERT_FALSE(FProgress.isEmpty());
    EXPECT_DOUBLE_EQ(FProgress.last(), 1.0);
    EXPECT_EQ(FServer.LastUserAgent(), "Halvex/2026.1.22.1230");

    // Satisfied from the folder: progress 1 at once, no request.
    const TUpdateDownloadResult again = Download(installer);
    EXPECT_EQ(again.State, udReady);
    EXPECT_EQ(FProgress, QList<double>({1.0}));
    EXPECT_EQ(FServer.RequestCount("/files/Halvex.deb"), 1);

    // A kept file that changed is fetched again and replaced.
    QByteArray tampered = bytes;
    // Flipping one bit keeps the length at 65536, so only the digest can show that the kept file
    // changed.
    tampered[100] = char(tampered[100] ^ 1);
    WriteFile(first.Path, tampered);
    const TUpdateDownloadResult fresh = Download(installer);
    EXPECT_EQ(fresh.State, udReady);
    EXPECT_EQ(FServer.RequestCount("/files/Halvex.deb"), 2);
    EXPECT_EQ(ReadFile(fresh.Path), bytes);
    EXPECT_EQ(FilesIn(FFolder), QStringList({"Halvex.deb"}));
}

// Every failure leaves nothing behind: no ".part" and no installer.
TEST_F(InstallerDownload, FailuresLeaveNoFile)
{
    const QByteArray bytes = Pattern(65536);
    QByteArray tampered = bytes;
    tampered[0] = char(tampered[0] ^ 1);
    Serve("/more.deb", bytes + 'x');
    Serve("/more-undeclared.deb", bytes + 'x', true);
    Serve("/less.deb", bytes.left(65535));
    Serve("/tampered.deb", tampered);
    Serve("/missing.deb", "gone", false, 404);
    struct TCase
    {
        const char* Path;
        QString Problem;
    };
    const TCase cases[] = {
        {"/more.deb", "the installer read from the web is longer than its feed says"},
        {"/more-undeclared.deb", "the installer read from the web is longer than its feed says"},
        {"/less.deb", "the installer read from the web is shorter than its feed says"},
        {"/tampered.deb", "the installer read from the web is not the one published (its SHA-256 differs)"},
        {"/missing.deb", "the installer could not be fetched (the web answered 404 Not Found)"},
    };
    for (const TCase& c : cases) {
        // Each case publishes the same 65536 good bytes under its own path; the served answer
        // alone decides which check fails.
        TUpdateInstaller installer = Published(c.Path, bytes);
        const TUpdateDownloadResult result = Download(installer);
        EXPECT_EQ(result.State, udFailed) << c.Path;
        EXPECT_EQ(result.Problem, c.Problem) << c.Path;
        EXPECT_EQ(FilesIn(FFolder), QStringList()) << c.Path;
    }

    TUpdateInstaller plain = Published("/more.deb", bytes);
    plain.Address.replace("https://", "http://");
    // Counted beforehand to show that the http address is refused without another request reaching
    // the server.
    const int requests = int(FServer.Requests().size());
    const TUpdateDownloadResult refused = Download(plain);
    EXPECT_EQ(refused.State, udFailed);
    EXPECT_EQ(refused.Problem, "the installer could not be fetched (an installer is fetched over https only)");
    EXPECT_EQ(FServer.Requests().size(), requests);
}

// The block that would pass the size is refused before it is written: a
// file that the web sends with one byte too many never reaches 65537 bytes
// on disk.
TEST_F(InstallerDownload, ByteTooManyIsNeverWritten)
{
    const QByteArray bytes = Pattern(65536);
    Serve("/undeclared.deb", bytes + 'x', true);
    const TUpdateInstaller installer = Published("/undeclared.deb", bytes);
    const QString part = FFolder + "undeclared.deb.part";
    qint64 largest = 0;
    QDir().mkpath(FFolder);
    const TUpdateDownloadResult result = DownloadInstaller(
        installer, FFolder, TUpdateInstall::WebFetch("Halvex", "2026.1.22.1230"),
        [&](double) { largest = std::max(largest, QFileInfo(part).size()); }, {});
    EXPECT_EQ(result.State, udFailed);
    EXPECT_LE(largest, 65536);
    EXPECT_FALSE(QFileInfo::exists(part));
}

TEST_F(InstallerDownload, StopDuringTheTransferLeavesNoPart)
{
    const QByteArray bytes = Pattern(200000);
    TTestAnswer answer;
    answer.Body = bytes;
    // The server stalls after 50000 of 200000 bytes, so the transfer is certain to be unfinished
    // when the stop is requested.
    answer.HoldAfterBytes = 50000;
    FServer.Serve("/slow.deb", answer);
    const TUpdateInstaller installer = Published("/slow.deb", bytes);

    std::atomic<bool> stop{false};
    std::atomic<bool> started{false};
    TUpdateDownloadResult result;
    std::thread worker([&] {
        result = DownloadInstaller(installer, FFolder, TUpdateInstall::WebFetch("Halvex", "2026.1.22.1230"),
                                   [&](double) { started = true; }, [&] { return stop.load(); });
    });
    // Waits at most 500 * 10 ms, about 5 seconds, for the first progress report, so a download
    // that never starts cannot hang the test here.
    for (int i = 0; i < 500 && !started; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // EXPECT rather than ASSERT matters while the thread runs: returning early would destroy a
    // joinable std::thread, which terminates the program.
    EXPECT_TRUE(started.load());
    EXPECT_TRUE(QFileInfo::exists(TFileSave::TemporaryName(FFolder + "slow.deb.part"))) << "being written";
    stop = true;
    // Joining before ReleaseHeld shows that the stop takes effect while the server is still
    // holding back the rest. The join also makes it valid to read result, which the worker writes
    // without a lock.
    worker.join();
    FServer.ReleaseHeld();
    EXPECT_EQ(result.State, udCancelled) << result.Problem.toStdString();
    EXPECT_EQ(FilesIn(FFolder), QStringList());
}

// The installer is handed on only while it is still the one published.
TEST_F(InstallerDownload, StartInstallerChecksTheFileAgain)
{
    const QByteArray bytes = Pattern(4096);
    Serve("/files/Halvex.deb", bytes);
    const TUpdateInstaller installer = Published("/files/Halvex.deb", bytes);
    const TUpdateDownloadResult ready = Download(installer);
    ASSERT_EQ(ready.State, udReady);

    TOpenRecorder recorder;
    StartInstaller(ready.Path, installer);
    EXPECT_EQ(recorder.Opened, QStringList({ready.Path}));

    // The length stays 4096 and only the last byte changes, from 251 to 'z' (122), so a check of
    // the size alone would let the file through.
    WriteFile(ready.Path, bytes.left(4095) + 'z');
    EXPECT_THROW(StartInstaller(ready.Path, installer), EInOutError);
    EXPECT_THROW(StartInstaller(FFolder + "none.deb", installer), EInOutError);
    // Still one entry: neither the altered file nor the missing one reached the desktop's handler.
    EXPECT_EQ(recorder.Opened.size(), 1);
}

#include "UUpdateInstall_test.moc"
