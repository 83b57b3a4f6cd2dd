// The Help menu and the update check of the main window, the map's picture on
// the clipboard, and the utility windows its commands open.
#include "MainWindowTest.h"

#include "common/OpenRecorder.h"

#include "dialogs/FAbout.h"
#include "dialogs/FCoords.h"
#include "dialogs/FNewVersion.h"
#include "dialogs/FNightTime.h"
#include "dialogs/FOrbit.h"
#include "dialogs/FProgress.h"
#include "dialogs/FSimConnectConnect.h"
#include "dialogs/UMainWindowServices.h"
#include "foundation/USysUtils.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {


// Closes the next modal window with AResult, noting its class; empty when
// none came within the time.
class TModalCloser
{
public:
    // The constructor starts the watch, so a closer must exist before the command that opens the
    // window: a modal window holds up the caller, and the timer then ticks inside the window's own
    // event loop. AResult is the answer given to each window found, so a test passes mrOk to
    // accept one.
    explicit TModalCloser(int AResult = QDialog::Rejected)
    {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, [this, AResult] {
            // With no modal window up the cast gets null and the tick does nothing. A modal widget
            // that is no QDialog is left open too.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            {
                // The notes are taken before done, while the window surely still exists. typeid
                // needs the living object to tell its real class.
                Shown.push_back(dialog);
                Kinds.push_back(std::type_index(typeid(*dialog)));
                Classes << QString::fromLatin1(typeid(*dialog).name());
                dialog->done(AResult);
            }
        });
        FTimer.start();
    }
    // The comparison is by exact class: a window of a class derived from T does not count as T.
    template <class T>
    bool Saw() const
    {
        // The windows are gone by now: their classes were noted.
        return std::find(Kinds.begin(), Kinds.end(), std::type_index(typeid(T))) != Kinds.end();
    }
    // Guarded pointers turn null when their window is destroyed, but the entries stay. The size of
    // the list therefore remains the number of windows closed.
    QList<QPointer<QDialog>> Shown;
    std::vector<std::type_index> Kinds;
    // These names are spelled as the compiler likes and serve the failure messages; Saw compares
    // Kinds.
    QStringList Classes;

private:
    // As a member the timer dies with the closer and takes its connection along, so the captured
    // this is not used afterwards.
    QTimer FTimer;
};

// A feed reader that counts its reads and waits until released.
struct TStubFeed
{
    // Atomic, because the reader runs in a thread of the pool while the test's thread resets and
    // reads the counter.
    std::atomic<int> Reads{0};
    // Open from the start, so a test that does not care about timing is not held up. Set to false
    // before a check, it keeps that check under way until the test sets it to true.
    std::atomic<bool> Release{true};
    // Not guarded by a lock: set it before a check starts. Left empty, it makes the read fail with
    // an exception.
    QString Text;

    // The outer function makes a reader for a check, the inner one does the read; both ignore
    // their arguments. Both hold a pointer to this stub, so it has to outlive the checks that use
    // it, which is why the tests call WaitForChecks before it goes.
    TMainHelp::TUpdateReaderFunc Func()
    {
        return [this](const QString&, const TAliveFlag&) -> TUpdateReader {
            return [this](const QString&) {
                // Counted before the wait, so a read that is still held up is already in the
                // number.
                ++Reads;
                while (!Release.load())
                    QThread::msleep(5);
                if (Text.isEmpty())
                    throw EHttpClientError(QStringLiteral("no web in the tests"));
                return Text;
            };
        };
    }
};

// AVersion is put into the JSON text as it is, so it must hold no quote or backslash.
QString Feed(const QString& AVersion)
{
    return QStringLiteral("{\"program\": \"Halvex\", \"version\": \"%1\", \"notes\": \"Better.\"}").arg(AVersion);
}

void WaitForChecks()
{
    // The order matters: waitForDone blocks this thread without handling events, so what a
    // finished check has queued for the main thread is handled in the wait after it.
    QThreadPool::globalInstance()->waitForDone(20000);
    QTest::qWait(50);
}

} // namespace

TEST_F(MainWindowTest, NewVersionCheckIsDueOncePerDayAndForAStampInTheFuture)
{
    Start();
    const QString g = QStringLiteral("Global");
    const QString key = QStringLiteral("LastNewVersionCheck");
    // Taken once, before the rows, so the stamps and the comparison below share the same base.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // An empty stamp, one that is no date and one an hour ahead all count as due. The last two
    // rows put the limit between 23 and 25 hours: 82800 seconds old is not due, 90000 seconds old
    // is.
    const struct
    {
        QString Stamp;
        bool Due;
    } rows[] = {
        {QString(), true},
        {QStringLiteral("yesterday"), true},
        {now.addSecs(3600).toString(Qt::ISODate), true},
        {now.addSecs(-23 * 3600).toString(Qt::ISODate), false},
        {now.addSecs(-25 * 3600).toString(Qt::ISODate), true},
    };
    for (const auto& row : rows)
    {
        // Asking whether a check is due also writes the stamp when it is, so every row sets its
        // own first.
        Config->WriteString(g, key, row.Stamp);
        EXPECT_EQ(TMainHelp::NewVersionCheckDue(), row.Due) << row.Stamp.toStdString();
        const QDateTime stamp = QDateTime::fromString(Config->ReadString(g, key, QString()), Qt::ISODate);
        if (row.Due)
        {
            // The present time is stamped, in UTC.
            EXPECT_TRUE(Config->ReadString(g, key, QString()).endsWith(u'Z'));
            // The minute allows for a slow run. A stamp left an hour ahead would be 3600 seconds
            // off and fail here.
            EXPECT_LE(std::abs(stamp.secsTo(now)), 60);
        }
        else
            EXPECT_EQ(Config->ReadString(g, key, QString()), row.Stamp);
    }
}

TEST_F(MainWindowTest, TheStartUpChecksForANewVersionOnlyWhenDue)
{
    // The text stays empty, so the read of the due row throws and stands for a failed check.
    TStubFeed feed;
    // StampSeconds is counted from the present: an hour ahead is due and gives one read, 23 hours
    // back gives none.
    const struct
    {
        qint64 StampSeconds;
        int Reads;
    } rows[] = {{3600, 1}, {-23 * 3600, 0}};
    for (const auto& row : rows)
    {
        // Both rows share the stub, so the count of the first must not reach the second.
        feed.Reads = 0;
        // The reader and the stamp have to be in place before Start, which runs the check by
        // itself.
        TMainHelp::SetUpdateReaderFunc(feed.Func());
        WriteConfig(QStringLiteral("due"), [&row](TConfig& AConfig) {
            AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("LastNewVersionCheck"),
                                QDateTime::currentDateTimeUtc().addSecs(row.StampSeconds).toString(Qt::ISODate));
        });
        Start(QStringLiteral("due"));
        WaitForChecks();
        EXPECT_EQ(feed.Reads.load(), row.Reads) << row.StampSeconds;
        // A failed check at start-up says nothing.
        EXPECT_TRUE(Boxes.filter(QStringLiteral("version")).isEmpty()) << Boxes.join(u'|').toStdString();
        Boxes.clear();
        EXPECT_TRUE(Form->Command(QStringLiteral("CmdHelpCheckNewVersion"))->isVisible());
        Close();
    }
}

TEST_F(MainWindowTest, TwoClicksOnCheckForNewVersionStartOneCheck)
{
    Start();
    // A check begun by the start-up must be over first, or it could be taken for the one under
    // test.
    WaitForChecks();
    Boxes.clear();
    TStubFeed feed;
    feed.Text = Feed(BuildVersionText());
    // Held up, the first check is surely still running when the second click and the direct call
    // come.
    feed.Release = false;
    TMainHelp::SetUpdateReaderFunc(feed.Func());
    QAction* check = Form->Command(QStringLiteral("CmdHelpCheckNewVersion"));
    check->trigger();
    EXPECT_FALSE(check->isEnabled());
    check->trigger();
    // A disabled action ignores its trigger, so the click above does not reach the check. This
    // call goes past the action and shows that the method itself refuses a second check.
    Form->Help().CheckForNewVersion(false);
    feed.Release = true;
    WaitForChecks();
    EXPECT_EQ(feed.Reads.load(), 1);
    EXPECT_TRUE(check->isEnabled());
    // The user asked: the answer is shown, up to date.
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes.first().startsWith(QStringLiteral("You have the newest version of Halvex"))) << Boxes.first().toStdString();
    EXPECT_GE(Find(LogLines(), QStringLiteral("New version: You have the newest version")), 0);
}

TEST_F(MainWindowTest, AWindowClosedDuringTheCheckShowsNothingAfterwards)
{
    Start();
    WaitForChecks();
    Boxes.clear();
    TStubFeed feed;
    feed.Text = Feed(QStringLiteral("2999.1.1.0"));
    feed.Release = false;
    TMainHelp::SetUpdateReaderFunc(feed.Func());
    Form->Help().CheckForNewVersion(false);
    // The window goes while the reader still waits; the answer is released after that and finds no
    // window.
    Close();
    TModalCloser closer;
    feed.Release = true;
    WaitForChecks();
    // Room for about ten ticks of the closer, should a window open late.
    QTest::qWait(200);
    // Without this the empty lists below would prove little: the check did get as far as its read.
    EXPECT_EQ(feed.Reads.load(), 1);
    EXPECT_TRUE(closer.Shown.isEmpty());
    EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(MainWindowTest, ANewerVersionOpensTheNewVersionWindowAndSkipIsOnlyForTheStartUp)
{
    WriteConfig(QStringLiteral("newer"), [](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("SkippedNewVersion"), QStringLiteral("2999.1.1.0"));
    });
    Start(QStringLiteral("newer"));
    WaitForChecks();
    Boxes.clear();
    TStubFeed feed;
    feed.Text = Feed(QStringLiteral("2999.1.1.0"));
    TMainHelp::SetUpdateReaderFunc(feed.Func());
    {
        // The skipped version is not offered by the start-up's check...
        TModalCloser closer;
        // True marks the check as the start-up's, which honours the skipped version; the menu's
        // command does not.
        Form->Help().CheckForNewVersion(true);
        WaitForChecks();
        EXPECT_TRUE(closer.Shown.isEmpty());
    }
    {
        // ...but when the user asks.
        TModalCloser closer;
        Form->Command(QStringLiteral("CmdHelpCheckNewVersion"))->trigger();
        // The closer must live through this wait, as the answer is handled and the window opened
        // and closed within it.
        WaitForChecks();
        EXPECT_TRUE(closer.Saw<TFormNewVersion>()) << closer.Classes.join(u',').toStdString();
    }
    // Both checks read the feed: the version has to be known before it can be compared with the
    // skipped one.
    EXPECT_EQ(feed.Reads.load(), 2);
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_EQ(Config->ReadString(QStringLiteral("Global"), QStringLiteral("SkippedNewVersion"), QString()),
              QStringLiteral("2999.1.1.0"));
}

TEST_F(MainWindowTest, HelpCommandsOpenTheirDocumentsThroughTheDesktop)
{
    WriteConfig(QStringLiteral("help"), [](TConfig& AConfig) {
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("Website"), QStringLiteral("https://halvex.test/home"));
        AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("TextEditor"), QStringLiteral("notepad.exe"));
    });
    Start(QStringLiteral("help"));
    Boxes.clear();
    TOpenRecorder opened;
    Form->Command(QStringLiteral("CmdHelpWebsite"))->trigger();
    // The configuration's editor of another system is not here: the desktop's shows the log.
    Form->Command(QStringLiteral("CmdHelpViewLog"))->trigger();
    Form->Command(QStringLiteral("CmdHelpThisUserConfigFolder"))->trigger();
    ASSERT_EQ(opened.Opened.size(), 3) << opened.Opened.join(u'|').toStdString();
    EXPECT_EQ(opened.Opened[0], QStringLiteral("https://halvex.test/home"));
    EXPECT_EQ(opened.Opened[1], LogFileName());
    // Both sides go through QDir, so a slash at the end makes no difference.
    EXPECT_EQ(QDir(opened.Opened[2]).absolutePath(), QDir(UserDataFolder()).absolutePath());
    // About shows the same website.
    EXPECT_EQ(TAboutTexts::FromProgram().Website, QStringLiteral("https://halvex.test/home"));

    // Edit User Config...: asked first; No opens nothing, Yes the file.
    Answers = {QMessageBox::No, QMessageBox::Yes};
    // The answers are used in order. The first trigger gets No and leaves the list at three, the
    // second gets Yes and adds the fourth entry.
    Form->Command(QStringLiteral("EditConfig1"))->trigger();
    Form->Command(QStringLiteral("EditConfig1"))->trigger();
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_EQ(Boxes[0], QStringLiteral("Launch default editor for \r\n") + Config->FileName() + u'?');
    ASSERT_EQ(opened.Opened.size(), 4);
    EXPECT_EQ(opened.Opened[3], Config->FileName());
}

TEST_F(MainWindowTest, TheMapsPictureOnTheClipboardCarriesTheLogo)
{
    Start();
    for (const QSize size : {QSize(900, 700), QSize(260, 200)})
    {
        Form->resize(size);
        // Gives the resized window time to lay out and paint before its frame is taken.
        QTest::qWait(200);
        QImage frame;
        // The plain frame and the picture are taken one right after the other, as a map that
        // changed in between would count as differences outside the logo.
        Form->MapCtrl()->CopyFrameToBitmap(frame);
        const QImage picture = Form->Help().MapPicture();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), frame.size());
        const QImage logo(QStringLiteral(":/res/LOCKUP285"));
        ASSERT_FALSE(logo.isNull());
        // Half the logo's size, 10 pixels from the bottom-right corner;
        // elsewhere the map as it is.
        const QRect place(picture.width() - logo.width() / 2 - 10, picture.height() - logo.height() / 2 - 10,
                          logo.width() / 2, logo.height() / 2);
        // Brought to a format without transparency, so that the pixels compare by colour alone.
        const QImage plain = frame.convertToFormat(QImage::Format_RGB32);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != plain.pixel(x, y))
                    ++(place.contains(x, y) ? inside : outside);
        EXPECT_GT(inside, 100) << size.width();
        EXPECT_EQ(outside, 0) << size.width();

        Form->Command(QStringLiteral("CmdEditCopyToClipboardAsBMP"))->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), frame.size());
        Form->Command(QStringLiteral("CmdEditCopyToClipboardAsJPG"))->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), frame.size());
    }
    // Through JPEG at 75: close to the picture, not the same.
    const QImage picture = Form->Help().MapPicture();
    const QImage jpeg = TMainHelp::ThroughJPEG(picture);
    EXPECT_EQ(jpeg.size(), picture.size());
    EXPECT_NE(jpeg.convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(MainWindowTest, TheUtilityCommandsOpenTheirWindows)
{
    Start();
    Boxes.clear();
    TModalCloser closer;
    for (const char* name : {"CmdMapNightTime", "CmdToolsCoordConvert", "CmdHelpAbout", "CmdConnectToSimConnect",
                             "CmdMapOrbit"})
    {
        QAction* command = Form->Command(QString::fromLatin1(name));
        // Stops at an unknown name, which would otherwise be a null pointer in the next line.
        ASSERT_TRUE(command) << name;
        // Returns once the closer has cancelled the window, so the windows come one after another.
        command->trigger();
    }
    EXPECT_TRUE(closer.Saw<TFormNightTime>());
    EXPECT_TRUE(closer.Saw<TFormCoordConvert>());
    EXPECT_TRUE(closer.Saw<TFormAbout>());
    EXPECT_TRUE(closer.Saw<TFormSimConnectConnect>());
    EXPECT_TRUE(closer.Saw<TFormOrbit>());
    EXPECT_EQ(closer.Shown.size(), 5) << closer.Classes.join(u',').toStdString();
    // Cancelled: the orbit does not run, the night time stays the clock's.
    EXPECT_FALSE(Form->Animation().OrbitRunning());
    EXPECT_EQ(Form->NightTime().NightCustomTime(), 0.0);

    // The flight progress window of the services, and the main window as the
    // receiver of the windows' messages.
    MainWindowServices()->ShowFlightProgress();
    EXPECT_TRUE(TFormProgress::Instance());
    EXPECT_EQ(MainWindowReceiver(), Form.get());
    // No box said that something is not there yet.
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
}

TEST_F(MainWindowTest, AChosenNightTimeSwitchesTheShadingOn)
{
    WriteConfig(QStringLiteral("night"), [](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("NightShading"), false);
        AConfig.WriteBool(QStringLiteral("Global"), QStringLiteral("NightTerminator"), false);
    });
    Start(QStringLiteral("night"));
    ASSERT_FALSE(Form->MapCtrl()->NightShading());
    {
        // The window is accepted with the time it shows by itself; a custom time of 0.0 means that
        // the clock is followed.
        TModalCloser closer(mrOk);
        Form->MapCommands().CmdMapNightTimeExecute();
    }
    EXPECT_NE(Form->NightTime().NightCustomTime(), 0.0);
    EXPECT_TRUE(Form->MapCtrl()->NightShading());
    // The map keeps its night time to the minute; the clock's tick has
    // handed it the real time a moment before.
    EXPECT_NEAR(Form->MapCtrl()->NightTime(), Form->NightTime().NightCustomTime(), 1.0 / 1440);
    {
        // "Use System Time".
        TModalCloser closer(mrNo);
        Form->MapCommands().CmdMapNightTimeExecute();
    }
    EXPECT_EQ(Form->NightTime().NightCustomTime(), 0.0);
    // Times are in days, so this allows an hour, and the minute's tolerance above is 1/1440.
    EXPECT_NEAR(Form->MapCtrl()->NightTime(), UtcNow(), 1.0 / 24);
}

