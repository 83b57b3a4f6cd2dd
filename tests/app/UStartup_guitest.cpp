// The screenshot mode (HALVEX_SCREENSHOT) in the main window of a test: the
// picture is taken once the start-up is over and the window and the map have
// painted, however late a tick of its timer comes.
#include "MainWindowTest.h"

#include "app/UStartup.h"
#include "dialogs/FGenericProgress.h"

#include <QTimer>

namespace {

// Holds the start-up inside its last step: when the progress window of the
// navigation data's compiling shows, the events run until the screenshot's
// timer has ticked twice. A missing database has closed the splash by then,
// and the database counts as read.
class THoldInLastStartupStep : public QObject
{
public:
    explicit THoldInLastStartupStep(TFormMain& AForm) : FForm(AForm) {}

    bool Held = false;

    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (Held || AEvent->type() != QEvent::Show || !dynamic_cast<TFormShowProgress*>(AObject))
            return false;
        Held = true;
        auto* timer = FForm.findChild<QTimer*>(QStringLiteral("ScreenshotTimer"));
        EXPECT_NE(timer, nullptr);
        if (!timer)
            return false;
        int ticks = 0;
        const QMetaObject::Connection counting = connect(timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        while (ticks < 2 && timer->isActive())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        disconnect(counting);
        return false;
    }

private:
    TFormMain& FForm;
};

} // namespace

class ScreenshotTest : public MainWindowTest
{
};

TEST_F(ScreenshotTest, ThePictureWaitsForTheEndOfTheStartupAndAPaintedFrame)
{
    WriteConfig(QString(), [](TConfig& C) {
        NoDatabaseNorShippedLayerFiles(C);
        C.WriteBool(QStringLiteral("Global"), QStringLiteral("LoadNavData"), true);
        C.WriteString(QStringLiteral("Global"), QStringLiteral("NavDatabaseName"),
                      testsupport::TempFolder() + QStringLiteral("/missing.navdb.zip"));
    });
    const QString picture = testsupport::TempFolder() + QStringLiteral("/started.png");
    Form = std::make_unique<TFormMain>(QString());
    THoldInLastStartupStep hold(*Form);
    qApp->installEventFilter(&hold);
    Form->show();
    ScheduleScreenshot(*Form, picture);
    // The picture is taken and the window closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(picture) && !Form->isVisible(); }, 90000));
    qApp->removeEventFilter(&hold);
    EXPECT_TRUE(hold.Held) << "the start-up showed no progress window";
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(u"Nav database file \"")) << Boxes[0].toStdString();

    // The window as painted: its menu bar and toolbar, and the globe on the
    // map's own background, not a window held blank during the start-up.
    const QImage shot = QImage(picture).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), Form->size());
    const QRect map(Form->MapCtrl()->mapTo(Form.get(), QPoint(0, 0)), Form->MapCtrl()->size());
    const QRgb background = shot.pixel(map.left() + 2, map.top() + 2);
    EXPECT_FALSE(NearColor(shot.pixel(map.center()), background)) << "the globe is drawn";
    EXPECT_GT(CountColor(shot.copy(map), background), map.width() * map.height() / 4) << "the map's background";
    const QImage bars = shot.copy(0, 0, shot.width(), map.top());
    EXPECT_LT(CountColor(bars, bars.pixel(bars.width() - 1, bars.height() - 1)), bars.width() * bars.height())
        << "the menu bar and the toolbar are drawn";
    Form.reset();
}
