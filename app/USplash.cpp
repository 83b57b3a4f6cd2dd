#include "USplash.h"

#include "components/UGUIUtils.h"
#include "foundation/URounding.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <mutex>

// The pictures are a resource of their own (resources/splash.qrc); registered
// here, in the code that reads them, so that the linker keeps them. Outside
// any namespace, as Q_INIT_RESOURCE requires.
static void InitSplashResources()
{
    Q_INIT_RESOURCE(splash);
}

namespace {

void RegisterSplashResources()
{
    static const bool registered = (InitSplashResources(), true);
    Q_UNUSED(registered);
}

const QColor AccentColor(0, 103, 192);

class TSplashWindow;

// Everything the window and the callers share. The texts and percentages are
// guarded by Lock; Window is written on the main thread under Lock and read
// under it by other threads that queue work for the window.
struct TSplash
{
    std::mutex Lock;
    TSplashState State;
    bool Active = false;
    bool Placed = false;
    qint64 StartTick = 0;
    QPointer<TSplashWindow> Window;
    std::function<qint64()> Clock;
    std::function<void(const QString&, int)> Observer;
};

TSplash& Splash()
{
    static TSplash splash;
    return splash;
}

qint64 NowMs()
{
    static QElapsedTimer monotonic = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    TSplash& s = Splash();
    return s.Clock ? s.Clock() : monotonic.elapsed();
}

bool OnMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

int ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    return std::max(96, int(std::lround(screen->logicalDotsPerInchX() * screen->devicePixelRatio())));
}

QFont SplashFont(int APoints, QFont::Weight AWeight)
{
    QFont font(QStringLiteral("Segoe UI"));
    // Sizes are 96-per-inch pixels; Qt scales logical pixels itself.
    font.setPixelSize(MulDiv(APoints, 96, 72));
    font.setWeight(AWeight);
    return font;
}

class TSplashWindow : public QWidget
{
public:
    TSplashWindow()
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::BusyCursor);
        setFixedSize(588, 242);
        {
            std::lock_guard lock(Splash().Lock);
            setWindowTitle(Splash().State.Title);
        }
        const int ppi = ScreenPixelsPerInch();
        const QString lockup = FindLockupResource(ppi, [](const QString& AName) { return QFile::exists(AName); });
        if (!lockup.isEmpty() && FLockup.load(lockup))
            FLockup.setDevicePixelRatio(ppi / 96.0);
        if (FLockup.isNull())
            FIcon = ProgramIcon().pixmap(96, 96);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
        {
            const QRect area = screen->availableGeometry();
            move(area.center() - rect().center());
        }
        FTimer.setInterval(33);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
        FTimer.start();
    }

    // The 33 ms step: show when due, ease the bar, repaint, and end the
    // splash's window once it is two minutes old.
    void Tick()
    {
        TSplash& s = Splash();
        const qint64 age = NowMs() - s.StartTick;
        bool placed;
        bool aged = false;
        {
            std::lock_guard lock(s.Lock);
            // A window that CloseSplash let go of only waits for its end.
            if (s.Window != this)
            {
                FTimer.stop();
                return;
            }
            if (age > 120000)
            {
                // Let go of the window before it goes, as CloseSplash does:
                // a status call from another thread must not queue work for
                // it from now on.
                s.Window = nullptr;
                aged = true;
            }
            placed = s.Placed;
            s.State.Shown = EaseSplashPercent(s.State.Shown, s.State.Target);
        }
        if (aged)
        {
            FTimer.stop();
            close();
            return;
        }
        if (!isVisible() && (placed || age >= 400))
            show();
        update();
    }

    ~TSplashWindow() override
    {
        // However the window goes, the shared pointer to it is cleared under
        // the lock, never while another thread queues work for it.
        TSplash& s = Splash();
        std::lock_guard lock(s.Lock);
        if (s.Window == this)
            s.Window = nullptr;
    }

protected:
    void closeEvent(QCloseEvent* AEvent) override
    {
        FTimer.stop();
        QWidget::closeEvent(AEvent);
    }

    void paintEvent(QPaintEvent*) override
    {
        TSplashState state = SplashState();
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::TextAntialiasing);
        const int w = width(), h = height();
        (void)h;
        p.fillRect(rect(), QColor(160, 160, 160));
        p.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
        p.fillRect(QRect(QPoint(1, 1), QPoint(w - 2, 5)), AccentColor);

        int column, bottom;
        if (!FLockup.isNull())
        {
            p.drawImage(QPoint(30, 32), FLockup);
            column = 32;
            bottom = 32 + int(std::lround(FLockup.height() / FLockup.devicePixelRatio()));
        }
        else
        {
            if (!FIcon.isNull())
                p.drawPixmap(QRect(30, 32, 96, 96), FIcon);
            p.setFont(SplashFont(26, QFont::DemiBold));
            p.setPen(QColor(32, 32, 32));
            DrawLine(p, QRect(QPoint(150, 28), QPoint(549, 79)), state.Title);
            column = 152;
            bottom = 80;
        }
        p.setFont(SplashFont(10, QFont::Normal));
        p.setPen(QColor(112, 112, 112));
        DrawLine(p, QRect(QPoint(column, bottom + 2), QPoint(w - 21, bottom + 27)), state.Version);
        if (!state.Copyright.isEmpty())
        {
            p.setFont(SplashFont(9, QFont::Normal));
            p.setPen(QColor(128, 128, 128));
            DrawLine(p, QRect(QPoint(column, bottom + 24), QPoint(w - 21, bottom + 45)), state.Copyright);
        }
        p.setFont(SplashFont(11, QFont::Normal));
        p.setPen(QColor(48, 48, 48));
        const QRect statusRect(QPoint(30, 180), QPoint(w - 31, 207));
        DrawLine(p, statusRect, p.fontMetrics().elidedText(state.Status, Qt::ElideRight, statusRect.width()));

        // The track, its filled part and the highlight sweeping over it.
        const int left = 30, right = w - 30;
        p.fillRect(QRect(QPoint(left, 216), QPoint(right - 1, 223)), QColor(230, 230, 230));
        const int filled = left + int(std::lround((right - left) * state.Shown / 100));
        if (filled > left)
        {
            p.fillRect(QRect(QPoint(left, 216), QPoint(filled - 1, 223)), AccentColor);
            const int sweep = 70;
            const qint64 a = left + ((NowMs() % 1400) * (filled + sweep - left)) / 1400 - sweep;
            const int from = int(std::max<qint64>(left, a));
            const int to = int(std::min<qint64>(a + sweep, filled));
            if (to > from)
                p.fillRect(QRect(QPoint(from, 216), QPoint(to - 1, 223)), QColor(96, 168, 232));
        }
    }

private:
    static void DrawLine(QPainter& APainter, const QRect& ARect, const QString& AText)
    {
        APainter.drawText(ARect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, AText);
    }

    QImage FLockup;
    QPixmap FIcon;
    QTimer FTimer;
};

// Lets the window's show, timer and paint work through while the main thread
// is busy with the start-up.
void PumpSplash(const QPointer<TSplashWindow>& AWindow)
{
    AWindow->Tick();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (AWindow && AWindow->isVisible())
        AWindow->repaint();
}

} // namespace

double EaseSplashPercent(double AShown, int ATarget)
{
    if (AShown >= ATarget)
        return AShown;
    return std::min<double>(ATarget, AShown + std::max(0.25, (ATarget - AShown) / 10));
}

int LockupSearchStart(int APixelsPerInch)
{
    return MulDiv(95, std::max(96, APixelsPerInch), 96);
}

QIcon ProgramIcon()
{
    RegisterSplashResources();
    return QIcon(QStringLiteral(":/res/MAINICON"));
}

QString FindLockupResource(int APixelsPerInch, const std::function<bool(const QString&)>& AExists)
{
    RegisterSplashResources();
    const int start = LockupSearchStart(APixelsPerInch);
    for (int n = start; n >= start / 2; --n)
    {
        const QString name = QStringLiteral(":/res/LOCKUP%1").arg(n);
        if (AExists(name))
            return name;
    }
    return QString();
}

void SetSplashClock(std::function<qint64()> AClock)
{
    std::lock_guard lock(Splash().Lock);
    Splash().Clock = std::move(AClock);
}

void SetSplashStatusObserver(std::function<void(const QString& AText, int APercent)> AObserver)
{
    std::lock_guard lock(Splash().Lock);
    Splash().Observer = std::move(AObserver);
}

TSplashState SplashState()
{
    std::lock_guard lock(Splash().Lock);
    return Splash().State;
}

bool SplashActive()
{
    std::lock_guard lock(Splash().Lock);
    return Splash().Active;
}

QWidget* SplashWindow()
{
    std::lock_guard lock(Splash().Lock);
    return Splash().Window.data();
}

void ShowSplash(const QString& ATitle, const QString& AVersion, const QString& ACopyright)
{
    TSplash& s = Splash();
    {
        std::lock_guard lock(s.Lock);
        if (s.Active)
            return;
        s.Active = true;
        s.Placed = false;
        s.State = TSplashState{ATitle, AVersion, ACopyright, QString(), 0, 0};
    }
    s.StartTick = NowMs();
    auto* window = new TSplashWindow;
    std::lock_guard lock(s.Lock);
    s.Window = window;
}

void SetSplashStatus(const QString& AText, int APercent)
{
    TSplash& s = Splash();
    QPointer<TSplashWindow> window;
    {
        std::lock_guard lock(s.Lock);
        if (!s.Active)
            return;
        if (s.Observer)
            s.Observer(AText, APercent);
        if (!AText.isEmpty())
            s.State.Status = AText;
        if (APercent >= 0)
            s.State.Target = std::min(100, std::max(APercent, s.State.Target));
        // The end of the start-up: the splash closes right after it, and its
        // last picture shows the bar full rather than on its way there.
        if (s.State.Target >= 100)
            s.State.Shown = 100;
        if (!s.Window)
            return;
        if (!OnMainThread())
        {
            // Queued while the window cannot go away: it is only destroyed on
            // the main thread, which takes the lock to forget it first.
            QMetaObject::invokeMethod(s.Window.data(), qOverload<>(&QWidget::update), Qt::QueuedConnection);
            return;
        }
        window = s.Window;
    }
    PumpSplash(window);
}

void CloseSplash()
{
    TSplash& s = Splash();
    QPointer<TSplashWindow> window;
    {
        std::lock_guard lock(s.Lock);
        if (!s.Active)
            return;
        s.Active = false;
        if (s.Window && !OnMainThread())
        {
            QMetaObject::invokeMethod(s.Window.data(), &QWidget::close, Qt::QueuedConnection);
            s.Window = nullptr;
            return;
        }
        window = s.Window;
        s.Window = nullptr;
    }
    delete window.data();
}

void CenterSplashOverRect(const QRect& ARect)
{
    TSplash& s = Splash();
    QPointer<TSplashWindow> window;
    {
        std::lock_guard lock(s.Lock);
        if (!s.Active || !s.Window)
            return;
        window = s.Window;
    }
    // The main window is kept on the screen as it shows (a stored placement
    // may come from a larger screen, the shipped default does): the splash
    // takes the place it will have, so that it is on the screen from its
    // first show and does not jump when the main window appears.
    QRect frame(QPoint(0, 0), window->size());
    frame.moveCenter(FitRectOnScreen(ARect).center());
    window->move(FitRectOnScreen(frame).topLeft());
    window->raise();
    std::lock_guard lock(s.Lock);
    s.Placed = true;
}

void CenterSplashOverWindow(QWidget* AWindow)
{
    if (!AWindow)
        return;
    CenterSplashOverRect(AWindow->frameGeometry());
}
