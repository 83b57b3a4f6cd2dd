#include "app/USplash.h"

#include "common/ImageCompare.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A splash for one test, closed at its end.
class SplashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetSplashClock([this] { return FNow.load(); });
        ShowSplash(QStringLiteral("Halvex"), QStringLiteral("Version 1"), QStringLiteral("Copyright"));
    }
    void TearDown() override
    {
        CloseSplash();
        SetSplashClock(nullptr);
    }
    std::atomic<qint64> FNow{1000};
};

// Swallows the deferred deletion of the object it filters.
class THoldDeferredDelete : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::DeferredDelete)
            return false;
        Held = true;
        return true;
    }
    bool Held = false;
};

} // namespace

TEST_F(SplashTest, PercentagesOnlyRiseAndTextsStay)
{
    const struct
    {
        const char* Text;
        int Percent;
        const char* ExpectedText;
        int ExpectedTarget;
    } steps[] = {
        {"Reading the configuration...", 10, "Reading the configuration...", 10},
        {"Lower", 5, "Lower", 10},
        {"", 50, "Lower", 50},
        {"Only the text", -1, "Only the text", 50},
        {"Too much", 150, "Too much", 100},
    };
    for (const auto& s : steps)
    {
        SetSplashStatus(QString::fromLatin1(s.Text), s.Percent);
        const TSplashState state = SplashState();
        EXPECT_EQ(state.Status, QString::fromLatin1(s.ExpectedText)) << s.Text;
        EXPECT_EQ(state.Target, s.ExpectedTarget) << s.Text;
    }
    // The last step fills the bar at once: the splash closes right after it.
    EXPECT_EQ(SplashState().Shown, 100);
    CloseSplash();
    SetSplashStatus(QStringLiteral("After"), 100);
    EXPECT_FALSE(SplashActive());
    CloseSplash(); // a second close does nothing
}

TEST_F(SplashTest, StatusFromFourThreadsWhilePainting)
{
    ASSERT_NE(SplashWindow(), nullptr);
    FNow = 5000; // old enough to be shown
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &go] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i <= 100; ++i)
                SetSplashStatus(QStringLiteral("Thread %1 step %2").arg(t).arg(i), i);
        });
    go = true;
    for (int i = 0; i < 20; ++i)
    {
        SetSplashStatus(QString(), -1); // the main thread's calls paint
        QTest::qWait(5);
    }
    for (std::thread& t : threads)
        t.join();
    QTest::qWait(50);
    const TSplashState state = SplashState();
    EXPECT_EQ(state.Target, 100);
    EXPECT_TRUE(state.Status.startsWith(QStringLiteral("Thread ")));
    ASSERT_NE(SplashWindow(), nullptr);
    EXPECT_TRUE(SplashWindow()->isVisible());
}

TEST_F(SplashTest, ShowsAfter400MsAndClosesItselfAfterTwoMinutes)
{
    QWidget* window = SplashWindow();
    ASSERT_NE(window, nullptr);
    QTest::qWait(80);
    EXPECT_FALSE(window->isVisible());
    FNow += 400;
    QTest::qWait(80);
    EXPECT_TRUE(window->isVisible());
    FNow += 120000;
    QTest::qWait(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SplashWindow(), nullptr);
    // The splash counts as active until CloseSplash, which then returns at once.
    EXPECT_TRUE(SplashActive());
    SetSplashStatus(QStringLiteral("Late"), 99);
    EXPECT_EQ(SplashState().Status, QStringLiteral("Late"));
    CloseSplash();
    EXPECT_FALSE(SplashActive());
}

// At two minutes the window lets go of itself at once, before its deferred
// end: a status call from another thread then has no window to queue work
// for. Loader threads keep calling meanwhile.
TEST_F(SplashTest, TheSelfCloseLetsGoOfTheWindowUnderTheLock)
{
    QPointer<QWidget> window = SplashWindow();
    ASSERT_NE(window, nullptr);
    std::atomic<bool> stop{false};
    std::vector<std::thread> loaders;
    for (int t = 0; t < 2; ++t)
        loaders.emplace_back([&stop] {
            while (!stop)
                SetSplashStatus(QStringLiteral("Loading..."), -1);
        });
    FNow += 400;
    SetSplashStatus(QStringLiteral("Shown"), 10); // the main thread's call ticks the window
    EXPECT_TRUE(window->isVisible());
    // The window's deferred end is held back to look at the moment between.
    THoldDeferredDelete hold;
    window->installEventFilter(&hold);
    FNow += 120000;
    SetSplashStatus(QStringLiteral("Late"), 20);
    QTest::qWait(50);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SplashWindow(), nullptr);
    stop = true;
    for (std::thread& t : loaders)
        t.join();
    EXPECT_EQ(hold.Held, true);
    delete window.data();
    EXPECT_EQ(SplashState().Status, QStringLiteral("Loading..."));
}

// The shipped default placement (845, 82, 2237 x 1741) lies mostly beyond a
// 1280 x 1024 screen; the main window is fitted onto the screen as it shows,
// and the splash takes that place from the start. So does one wholly off.
TEST_F(SplashTest, PlacedOverAWindowBeyondTheScreenItStaysOnTheScreen)
{
    QWidget* window = SplashWindow();
    ASSERT_NE(window, nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QRect& placed : {QRect(845, 82, 2237, 1741), QRect(5000, -3000, 800, 600)})
    {
        CenterSplashOverRect(placed);
        QTest::qWait(50);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(area.contains(window->frameGeometry())) << window->frameGeometry().x() << ","
                                                            << window->frameGeometry().y();
    }
    CenterSplashOverRect(QRect(845, 82, 2237, 1741));
    const QRect fitted(area.topLeft(), QSize(2237, 1741).boundedTo(area.size()));
    EXPECT_EQ(window->geometry().center(), fitted.center());
}

TEST_F(SplashTest, PlacedOverAWindowItShowsAtOnce)
{
    QWidget* window = SplashWindow();
    ASSERT_NE(window, nullptr);
    CenterSplashOverRect(QRect(100, 100, 600, 400));
    QTest::qWait(80);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry().center(), QRect(100, 100, 600, 400).center());
}

TEST(Splash, LockupPictureFollowsTheScreenResolution)
{
    const auto exists = [](const QString& AName) { return QFile::exists(AName); };
    const struct
    {
        int Ppi;
        int Start;
        const char* Found;
    } cases[] = {
        {96, 95, ":/res/LOCKUP95"},   {72, 95, ":/res/LOCKUP95"},   {144, 143, ":/res/LOCKUP143"},
        {120, 119, ":/res/LOCKUP119"}, {110, 109, ":/res/LOCKUP103"}, {192, 190, ":/res/LOCKUP190"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(LockupSearchStart(c.Ppi), c.Start) << c.Ppi;
        EXPECT_EQ(FindLockupResource(c.Ppi, exists), QString::fromLatin1(c.Found)) << c.Ppi;
    }
    EXPECT_EQ(FindLockupResource(96, [](const QString&) { return false; }), QString());
}

TEST(Splash, EasingStepsTowardsTheTarget)
{
    EXPECT_DOUBLE_EQ(EaseSplashPercent(0, 100), 10);
    EXPECT_DOUBLE_EQ(EaseSplashPercent(99, 100), 99.25);
    EXPECT_DOUBLE_EQ(EaseSplashPercent(99.9, 100), 100);
    EXPECT_DOUBLE_EQ(EaseSplashPercent(50, 20), 50);
}

TEST_F(SplashTest, LooksAsDrawn)
{
    // Fixed texts, the bar eased to its target and the highlight at a fixed
    // moment of its sweep (the injected clock stands still).
    ShowSplash(QStringLiteral("ignored"), QString(), QString()); // one splash at a time: this does nothing
    SetSplashStatus(QStringLiteral("Loading the country borders..."), 80);
    FNow = 1000 + 700;
    for (int i = 0; i < 200 && SplashState().Shown < 80; ++i)
        QTest::qWait(10);
    ASSERT_EQ(SplashState().Shown, 80);
    ASSERT_NE(SplashWindow(), nullptr);
    const QImage picture = SplashWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(picture.size(), QSize(588, 242) * SplashWindow()->devicePixelRatio());
    EXPECT_TRUE(testsupport::MatchesReference(picture, QStringLiteral("app-splash"), 200, 24));
}
