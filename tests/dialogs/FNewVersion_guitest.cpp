/*
 * Drives the window that offers a newer version, from the feed's answer to the installer handed to
 * the desktop, against a TLS server run by the test. Newer passes a feed text through CheckUpdate,
 * Window builds the form from that result, and ServeInstaller puts the matching bytes on the
 * server. The tests then click buttons found by object name and read texts, geometry and Choice. A
 * TOpenRecorder has to exist before a click that may open something, as it collects what would go
 * to the desktop.
 */
#include "dialogs/FNewVersion.h"
#include "foundation/UFileSave.h"

#include "TileTestServer.h"
#include "common/OpenRecorder.h"
#include "common/TestSupport.h"
#include "platform/UHttpClient.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QTest>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The feed in Newer offers 2026.1.23.0. It is newer by its third part, 23 against 22, although its
// last part, 0, is below 1230; the parts therefore count from the left.
const QString Running = QStringLiteral("2026.1.22.1230");



// Gives the same bytes on every run. i * 31 alone would repeat every 256 bytes; the i / 1021 term
// shifts the sequence, so that blocks swapped or repeated in a download tend to change the hash.
// Byte 1 is 31, and byte 1021 is 164 where the first term alone gives 163.
QByteArray Pattern(qsizetype ASize)
{
    QByteArray bytes(ASize, '\0');
    for (qsizetype i = 0; i < ASize; ++i)
        bytes[i] = char((i * 31 + i / 1021) & 0xFF);
    return bytes;
}

// GoogleTest makes a new object of this class for each test, so each has its own server and
// installer bytes.
class NewVersionWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the first download: the test server's certificate is accepted only
        // through this CA file.
        SetHttpTestCaFile(TTileTestServer::TestCaFileName());
        // The slash at the end is needed, since the tests append file names directly, as in
        // FFolder + "Halvex.deb".
        FFolder = testsupport::TempFolder() + "/Updates/";
    }
    void TearDown() override
    {
        // Tasks still in the pool are waited for first; they may yet use the CA file, and the
        // server is destroyed right after this method.
        QThreadPool::globalInstance()->waitForDone();
        SetHttpTestCaFile(QString());
    }

    // A newer build whose installer of FBytes lies at APath of the server.
    TUpdateCheckResult Newer(const QString& APath = QStringLiteral("/files/Halvex.deb"),
                             const QString& ANotes = QStringLiteral("Faster maps.\nFewer crashes."))
    {
        // Hash and size are taken from FBytes, the same bytes that ServeInstaller sends, so a
        // complete download passes verification. A test that changed FBytes between the two calls
        // would make it fail.
        const QString sha = QString::fromLatin1(QCryptographicHash::hash(FBytes, QCryptographicHash::Sha256).toHex());
        QString feed = QStringLiteral(R"({"program":"Halvex","version":"2026.1.23.0","installers":{"linux-x64":)"
                                      R"({"address":"%1","size":%2,"sha256":"%3"}})")
                           .arg(APath.mid(1))
                           .arg(FBytes.size())
                           .arg(sha);
        // The JSON object is still open here and is closed below, so the notes can be left out
        // altogether. A JSON string cannot hold a raw line break, hence the escape; the copy is
        // needed because replace changes its string in place.
        if (!ANotes.isEmpty())
            feed += QStringLiteral(R"(,"notes":"%1")").arg(QString(ANotes).replace("\n", "\\n"));
        feed += u'}';
        // The last argument answers the request for the feed with the text above, so only the
        // installer itself is fetched from the server.
        const TUpdateCheckResult result = CheckUpdate("Halvex", Running, ThisArchitecture(),
                                                      FServer.BaseUrl() + "/feed.json",
                                                      [feed](const QString&) { return feed; });
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(result.State, usNewer) << result.Problem.toStdString();
        return result;
    }

    // The form gets no parent, so the returned pointer is its only owner. Mind the order of the
    // two flags: AInstalled false leads to the download page instead of the installer, AFromStart
    // true adds the skip button.
    std::unique_ptr<TFormNewVersion> Window(const TUpdateCheckResult& AResult, bool AInstalled, bool AFromStart,
                                            const QString& APage = QStringLiteral("https://www.corvane.example/#download"))
    {
        return std::make_unique<TFormNewVersion>(nullptr, AResult, "Halvex", Running, FFolder, APage, AInstalled,
                                                 AFromStart);
    }

    // Gives null when no child has that type and name, which the tests use to show that a control
    // was not made. FNote (the label) and FNotes (the text box) differ by one letter.
    template <typename T>
    static T* Find(QWidget* AWindow, const char* AName)
    {
        return AWindow->findChild<T*>(QLatin1String(AName));
    }

    // With the default of -1 the answer is sent whole; otherwise it stops after AHoldAfter bytes
    // until ReleaseHeld is called.
    void ServeInstaller(const QString& APath, qsizetype AHoldAfter = -1)
    {
        TTestAnswer answer;
        answer.Body = FBytes;
        answer.HoldAfterBytes = AHoldAfter;
        FServer.Serve(APath, answer);
    }

    TTileTestServer FServer{TTestServerMode::Tls};
    QString FFolder;
    // Well above the 100000 bytes after which ClosingMidDownloadLeavesNoPartialFile holds the
    // answer, so 200000 are still to come when the window closes.
    QByteArray FBytes = Pattern(300000);
};

} // namespace

// Opened by the user's own check: two buttons, the action at left 196.
TEST_F(NewVersionWindow, OfferFromTheUsersCheck)
{
    const auto window = Window(Newer(), true, false);
    EXPECT_EQ(window->windowTitle(), "New Version of Halvex");
    EXPECT_EQ(window->size(), QSize(520, 438));
    auto* head = Find<QLabel>(window.get(), "FHead");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->text(), "A new version of Halvex is available");
    EXPECT_TRUE(head->font().bold());
    EXPECT_EQ(head->geometry(), QRect(16, 16, 488, 24));
    EXPECT_EQ(Find<QLabel>(window.get(), "FVersions")->text(),
              "Halvex 2026.1.23.0 is available. You have 2026.1.22.1230.");
    EXPECT_EQ(Find<QPlainTextEdit>(window.get(), "FNotes")->toPlainText(), "Faster maps.\nFewer crashes.");
    EXPECT_TRUE(Find<QPlainTextEdit>(window.get(), "FNotes")->isReadOnly());
    // findChild also finds hidden children, so null means these two were never created, unlike
    // FProgress below, which exists but is hidden.
    EXPECT_FALSE(Find<QLabel>(window.get(), "FNote"));
    EXPECT_FALSE(Find<QPushButton>(window.get(), "FSkip"));
    auto* action = Find<QPushButton>(window.get(), "FAction");
    EXPECT_EQ(action->text(), "Download and Install");
    // The buttons are 150 wide with 8 between them: 196 + 150 + 8 = 354 for Later, whose right
    // edge at 504 leaves the margin of 16 in a width of 520.
    EXPECT_EQ(action->geometry(), QRect(196, 394, 150, 28));
    EXPECT_TRUE(action->isDefault());
    auto* later = Find<QPushButton>(window.get(), "FLater");
    EXPECT_EQ(later->text(), "Later");
    EXPECT_EQ(later->geometry(), QRect(354, 394, 150, 28));
    // isHidden is asked because the window was never shown; isVisible would be false for every
    // control in it.
    EXPECT_TRUE(Find<QProgressBar>(window.get(), "FProgress")->isHidden());
    EXPECT_EQ(Find<QProgressBar>(window.get(), "FProgress")->maximum(), 1000);
}

// Opened at start-up: three buttons; a copy the installer cannot replace
// gets the note and the download page.
TEST_F(NewVersionWindow, OfferAtStartAndForACopyNotInstalled)
{
    const auto window = Window(Newer("/files/Halvex.deb", QString()), false, true);
    // The note adds 48 to the height, 438 + 48 = 486, and the buttons move down by as much, from
    // 394 to 442.
    EXPECT_EQ(window->size(), QSize(520, 486));
    auto* note = Find<QLabel>(window.get(), "FNote");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), "This copy of Halvex was not installed by its installer, so the installer cannot "
                            "replace it: get the new version from Halvex's download page.");
    EXPECT_EQ(note->geometry(), QRect(16, 328, 488, 40));
    EXPECT_EQ(Find<QPlainTextEdit>(window.get(), "FNotes")->toPlainText(), "The feed says nothing of what is new.");
    auto* action = Find<QPushButton>(window.get(), "FAction");
    EXPECT_EQ(action->text(), "Open Download Page");
    // The third button takes one more step to the left: 196 - 150 - 8 = 38, and FSkip stands where
    // the action is in the other layout.
    EXPECT_EQ(action->geometry().left(), 38);
    EXPECT_EQ(action->geometry().top(), 442);
    auto* skip = Find<QPushButton>(window.get(), "FSkip");
    ASSERT_TRUE(skip);
    EXPECT_EQ(skip->text(), "Skip This Version");
    EXPECT_EQ(skip->geometry().left(), 196);

    // A result without an installer for this system offers the page too.
    TUpdateCheckResult none = Newer();
    // The window below is told that the copy is installed, so the lack of an installer is the only
    // reason for the page.
    none.HasInstaller = false;
    EXPECT_EQ(Find<QPushButton>(Window(none, true, false).get(), "FAction")->text(), "Open Download Page");
}

TEST_F(NewVersionWindow, ButtonsGiveTheChoice)
{
    TOpenRecorder recorder;
    {
        const auto window = Window(Newer(), false, true);
        Find<QPushButton>(window.get(), "FAction")->click();
        EXPECT_EQ(window->Choice(), nvPageOpened);
        EXPECT_EQ(recorder.Opened, QStringList({"https://www.corvane.example/#download"}));
    }
    {
        // Only a web address goes to the desktop.
        const auto window = Window(Newer(), false, true, "file:///tmp/evil.desktop");
        Find<QPushButton>(window.get(), "FAction")->click();
        EXPECT_EQ(window->Choice(), nvPageOpened);
        // Still the one address from the block before, as the recorder is shared: the file address
        // was not opened, though the choice is the same.
        EXPECT_EQ(recorder.Opened.size(), 1);
    }
    {
        const auto window = Window(Newer(), true, true);
        Find<QPushButton>(window.get(), "FSkip")->click();
        EXPECT_EQ(window->Choice(), nvSkip);
    }
    // Execute shows the window modally; Later (or Esc) answers nvLater.
    QTimer::singleShot(0, [] {
        // Queued before Execute, which blocks, and run by its event loop. The visibility test
        // picks the window on show; without this click Execute would not return.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* later = top->findChild<QPushButton*>("FLater"); later && top->isVisible())
                later->click();
    });
    EXPECT_EQ(TFormNewVersion::Execute(nullptr, Newer(), "Halvex", Running, FFolder, "https://x.example/", true, true),
              nvLater);
}

// The whole download: progress, verification, the hand-over of the file to
// the desktop's handler, nvInstallerStarted.
TEST_F(NewVersionWindow, DownloadAndInstall)
{
    TOpenRecorder recorder;
    ServeInstaller("/files/Halvex.deb");
    const auto window = Window(Newer(), true, false);
    window->show();
    auto* action = Find<QPushButton>(window.get(), "FAction");
    action->click();
    // This and the next two checks run before any event is processed, so the click itself must
    // have changed the controls.
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(Find<QPushButton>(window.get(), "FLater")->text(), "Cancel");
    EXPECT_EQ(Find<QLabel>(window.get(), "FStatus")->text(), "Downloading the installer...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }, 15000));
    EXPECT_EQ(window->Choice(), nvInstallerStarted);
    // The bar is full at 1000, not at the installer's 300000 bytes.
    EXPECT_EQ(Find<QProgressBar>(window.get(), "FProgress")->value(), 1000);
    // The file is handed over under its final name, without the ".part" it has while being
    // written.
    EXPECT_EQ(recorder.Opened, QStringList({FFolder + "Halvex.deb"}));
}

// A failure is shown in red and offers another try, which a fixed server
// then satisfies.
TEST_F(NewVersionWindow, FailedDownloadOffersTryAgain)
{
    TOpenRecorder recorder;
    const auto window = Window(Newer(), true, true);
    window->show();
    auto* action = Find<QPushButton>(window.get(), "FAction");
    auto* status = Find<QLabel>(window.get(), "FStatus");
    action->click();
    // Works as a wait only because the click disables the button at once; it is enabled again when
    // the attempt has failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); }, 15000));
    EXPECT_EQ(status->text(), "The new version could not be downloaded: the installer could not be fetched "
                              "(the web answered 404 Not Found).");
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(action->text(), "Try Again");
    EXPECT_EQ(Find<QPushButton>(window.get(), "FLater")->text(), "Later");
    EXPECT_TRUE(Find<QPushButton>(window.get(), "FSkip")->isEnabled());
    EXPECT_TRUE(Find<QProgressBar>(window.get(), "FProgress")->isHidden());
    EXPECT_TRUE(window->isVisible());

    // Nothing was served at this path until now, hence the 404 above. The same window and result
    // are used again, so the second click must send a new request.
    ServeInstaller("/files/Halvex.deb");
    action->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }, 15000));
    EXPECT_EQ(window->Choice(), nvInstallerStarted);
}

// Closing during the download answers nvLater at once; the task stops at its
// next block, its late steps are dropped (the window is gone), and no
// partial file stays.
TEST_F(NewVersionWindow, ClosingMidDownloadLeavesNoPartialFile)
{
    TOpenRecorder recorder;
    ServeInstaller("/files/Halvex.deb", 100000);
    auto window = Window(Newer(), true, false);
    window->show();
    Find<QPushButton>(window.get(), "FAction")->click();
    auto* progress = Find<QProgressBar>(window.get(), "FProgress");
    // Progress above zero shows that bytes have arrived while the server holds the rest, so the
    // download is surely under way when the window closes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->value() > 0; }, 15000));
    EXPECT_TRUE(QFileInfo::exists(TFileSave::TemporaryName(FFolder + "Halvex.deb.part"))) << "being written";
    window->reject(); // Esc or the close box
    EXPECT_EQ(window->Choice(), nvLater);
    // The window is destroyed before the pool is waited for, so that the task outlives it and its
    // late steps have no window to reach.
    window.reset();
    // Waiting before ReleaseHeld shows that the task ends without the remaining bytes.
    QThreadPool::globalInstance()->waitForDone();
    FServer.ReleaseHeld();
    // Delivers what the task may have queued, so that a late step would show its effect before the
    // checks below.
    QApplication::processEvents();
    // Hidden files are listed too, so a temporary file with a leading dot would also be found.
    EXPECT_EQ(QDir(FFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(recorder.Opened.isEmpty());
}

