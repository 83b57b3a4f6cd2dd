// The start-up's drawing: the splash shows each step's text in order, the map
// draws its first frame once the window's layout has settled and no frame at
// the splash steps, the window paints and the map draws again once the
// start-up is complete, and a resize afterwards draws the map anew.
#include "MainWindowTest.h"
#include "app/FMain.h"
#include "app/USplash.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Notes the splash's text each time the splash window paints, and the
// percentage its bar showed at the last painting.
class TSplashPaints : public QObject
{
public:
    QStringList Painted;
    double LastShown = -1;

    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
        {
            const TSplashState state = SplashState();
            if (Painted.isEmpty() || Painted.last() != state.Status)
                Painted << state.Status;
            LastShown = state.Shown;
        }
        return QObject::eventFilter(AObject, AEvent);
    }
};

// Notes the Layers pane's width each time it paints a new width.
class TPaneWidths : public QObject
{
public:
    QList<int> Widths;

    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint && AObject->isWidgetType() &&
            AObject->objectName() == QLatin1String("LayersPane"))
        {
            const int width = static_cast<QWidget*>(AObject)->width();
            if (Widths.isEmpty() || Widths.last() != width)
                Widths << width;
        }
        return QObject::eventFilter(AObject, AEvent);
    }
};

// One step of the splash as the main thread saw it: its text and how many
// frames the map had drawn by then.
struct TStep
{
    QString Text;
    quint64 Frames = 0;
};

class StartupTest : public MainWindowTest
{
protected:
    // Starts on a database of one airport, so that every step is taken.
    void StartWithDatabase(const std::function<void(TConfig&)>& AMore = {})
    {
        const QString file = WriteOneAirportDatabase(QStringLiteral("startup.navdb.zip"));
        WriteConfig(QStringLiteral("startup"), [&file, &AMore](TConfig& AConfig) {
            AConfig.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"), file);
            if (AMore)
                AMore(AConfig);
        });
        ASSERT_NE(SplashWindow(), nullptr);
        SplashWindow()->installEventFilter(&SplashPaints);
        SetSplashStatusObserver([this](const QString& AText, int APercent) {
            if (APercent >= 0)
                Percents << APercent;
            // The loader thread sets its step's text too; the map is the main thread's.
            const bool main = QThread::currentThread() == QCoreApplication::instance()->thread();
            TWorldMapGL* map = main && FormMain ? FormMain->MapCtrl() : nullptr;
            Steps.push_back(TStep{AText, map ? map->FramesDrawn() : 0});
        });
        Start(QStringLiteral("startup"));
        ASSERT_TRUE(Form->NavDataReady());
        ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    }

    const TStep* Step(const QString& AText) const
    {
        for (const TStep& step : Steps)
            if (step.Text == AText)
                return &step;
        return nullptr;
    }

    TSplashPaints SplashPaints;
    std::vector<TStep> Steps;
};

const QStringList StartupSteps{
    QStringLiteral("Reading the configuration..."),
    QStringLiteral("Setting up the SimConnect interface..."),
    QStringLiteral("Creating the map window (OpenGL)..."),
    QStringLiteral("Loading the coastlines..."),
    QStringLiteral("Loading the country borders..."),
    QStringLiteral("Loading the navigation database..."),
    QStringLiteral("Compiling the navigation data for OpenGL..."),
    QStringLiteral("Checking the aviation data..."),
    QStringLiteral("Ready"),
};

} // namespace

TEST_F(StartupTest, TheSplashShowsEachStepAndTheMapDrawsOnceSettledAndOnceStarted)
{
    StartWithDatabase();

    // Every step's text, in order (no FIR file: that step is left out).
    QStringList texts;
    for (const TStep& step : Steps)
        texts << step.Text;
    EXPECT_EQ(texts, StartupSteps);
    // The splash painted the steps' texts in their order, and from the
    // window's show on (the splash shows when it is placed over the window,
    // or once it is 0.4 s old) the text of each step the main thread took,
    // while it took it. The loader's step may be overtaken before the main
    // thread comes to paint it.
    QStringList painted = SplashPaints.Painted;
    painted.removeAll(QString());
    for (int i = 1; i < painted.size(); ++i)
        EXPECT_LT(StartupSteps.indexOf(painted[i - 1]), StartupSteps.indexOf(painted[i])) << i;
    for (const QString& text : StartupSteps.mid(StartupSteps.indexOf(QStringLiteral("Creating the map window (OpenGL)..."))))
    {
        if (text != QStringLiteral("Loading the navigation database..."))
        {
            EXPECT_TRUE(painted.contains(text)) << text.toStdString();
        }
    }
    // The splash's last picture: "Ready" with the bar full.
    EXPECT_EQ(painted.last(), QStringLiteral("Ready"));
    EXPECT_EQ(SplashPaints.LastShown, 100);

    // The map drew its first frame before the static data, once the window's
    // layout had settled, and none at the splash steps up to Ready.
    const TStep* coastlines = Step(QStringLiteral("Loading the coastlines..."));
    const TStep* ready = Step(QStringLiteral("Ready"));
    ASSERT_TRUE(coastlines && ready);
    EXPECT_EQ(Step(QStringLiteral("Creating the map window (OpenGL)..."))->Frames, 0u);
    EXPECT_EQ(coastlines->Frames, 1u);
    EXPECT_EQ(ready->Frames, coastlines->Frames);

    // Once started the window paints again, and the map draws the frame of
    // the complete start-up on its own.
    TWorldMapGL* map = Form->MapCtrl();
    EXPECT_TRUE(Form->updatesEnabled());
    EXPECT_EQ(map->UpdateCount(), 0);
    for (int i = 0; i < 100 && map->FramesDrawn() <= ready->Frames; ++i)
        QTest::qWait(20);
    EXPECT_GT(map->FramesDrawn(), ready->Frames);
    const QImage frame = map->grabFramebuffer();
    ASSERT_FALSE(frame.isNull());
    EXPECT_NE(frame.pixel(frame.width() / 2, frame.height() / 2), frame.pixel(2, 2)) << "the globe is drawn";
}

TEST_F(StartupTest, AResizeAfterTheStartDrawsTheMapAnew)
{
    StartWithDatabase();
    TWorldMapGL* map = Form->MapCtrl();
    for (int i = 0; i < 100 && map->FramesDrawn() < 2; ++i)
        QTest::qWait(20);
    const quint64 before = map->FramesDrawn();
    const QSize size = map->size();

    Form->resize(Form->width() - 120, Form->height() - 90);
    for (int i = 0; i < 100 && (map->size() == size || map->FramesDrawn() == before); ++i)
        QTest::qWait(20);
    ASSERT_NE(map->size(), size);
    EXPECT_GT(map->FramesDrawn(), before);
    const QImage frame = map->grabFramebuffer();
    EXPECT_EQ(frame.size(), map->size() * map->devicePixelRatio());
    EXPECT_NE(frame.pixel(frame.width() / 2, frame.height() / 2), frame.pixel(2, 2)) << "the globe is drawn";
}

// A pane shown at the last close is shown again from the start-up's first
// frame at its stored width, beside the map, and keeps it.
TEST_F(StartupTest, ARestoredPaneHasItsWidthFromItsFirstFrameOn)
{
    TPaneWidths widths;
    qApp->installEventFilter(&widths);
    StartWithDatabase([](TConfig& AConfig) {
        AConfig.WriteBool(QStringLiteral("Layers"), QStringLiteral("Pane"), true);
        AConfig.WriteInt(QStringLiteral("Layers"), QStringLiteral("PaneWidth"), 300);
    });
    QTest::qWait(100);
    qApp->removeEventFilter(&widths);
    ASSERT_FALSE(widths.Widths.isEmpty());
    EXPECT_EQ(widths.Widths, QList<int>{300});
    EXPECT_GT(Form->MapCtrl()->width(), Form->width() - 300 - 20);
}
