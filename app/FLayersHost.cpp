// The Layers pane's dock widget: placing it on a side or floating, its
// stored sizes and bounds, showing and hiding it.
#include "FLayersHost.h"

#include "FLayers.h"

#include "components/UGUIUtils.h"
#include "foundation/UConfig.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

const QString Section = QStringLiteral("Layers");

TLayersPaneHost* CurrentHost = nullptr;

bool ReadLayersBool(const QString& AName, bool ADefault)
{
    return Config ? Config->ReadBool(Section, AName, ADefault, false) : ADefault;
}

int ReadLayersInt(const QString& AName, int ADefault)
{
    return Config ? Config->ReadInt(Section, AName, ADefault, false) : ADefault;
}

void WriteLayersBool(const QString& AName, bool AValue)
{
    if (Config)
        Config->WriteBool(Section, AName, AValue);
}

void WriteLayersInt(const QString& AName, int AValue)
{
    if (Config)
        Config->WriteInt(Section, AName, AValue);
}

} // namespace

TLayersPaneHost* TLayersPaneHost::Current()
{
    return CurrentHost;
}

TLayersPaneHost::TLayersPaneHost(QMainWindow* AOwner, TLayerRegistry* ARegistry) : QObject(AOwner), FOwner(AOwner)
{
    CurrentHost = this;
    FDock = new QDockWidget(QStringLiteral("Layers"), AOwner);
    FDock->setObjectName(QStringLiteral("LayersPane"));
    FDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    FDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                       QDockWidget::DockWidgetClosable);
    FForm = new TFormLayers(ARegistry, FDock);
    FDock->setWidget(FForm);
    // Our own caption bar, also when floating: Qt then draws no frame of its
    // own and lets the caption move the window.
    FDock->setTitleBarWidget(FForm->Caption());
    FDock->hide();
    FDock->installEventFilter(this);
    // The side splitter is the main window's: its drags are watched there.
    AOwner->installEventFilter(this);
    // A floating pane dropped on a side is plugged there as the drop is
    // handled, not after an animation that first moves the floating window
    // to the docking place: so the drop's end (docked or floating) is known
    // once the release has been handled, and that move is not taken for the
    // user's float bounds.
    AOwner->setDockOptions(AOwner->dockOptions() & ~QMainWindow::AnimatedDocks);
    connect(FDock, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea AArea) { LocationChanged(AArea); });
    connect(FDock, &QDockWidget::topLevelChanged, this, [this](bool AFloating) { TopLevelChanged(AFloating); });
    connect(FDock, &QDockWidget::visibilityChanged, this, [this]() { emit ShownChanged(Shown()); });

    const QString side = Config ? Config->ReadString(Section, QStringLiteral("PaneSide"), QStringLiteral("Left"), false)
                                : QStringLiteral("Left");
    ++FPlacing;
    PlaceOnSide(side.compare(QStringLiteral("Right"), Qt::CaseInsensitive) != 0);
    FDock->hide();
    --FPlacing;
    FStartFloating = ReadLayersBool(QStringLiteral("PaneFloat"), false);
    SetDockMinimum();
}

TLayersPaneHost::~TLayersPaneHost()
{
    if (CurrentHost == this)
        CurrentHost = nullptr;
    if (FOwner)
        FOwner->removeEventFilter(this);
    if (FDock)
    {
        FDock->removeEventFilter(this);
        FDock->disconnect(this);
        if (FOwner)
            FOwner->removeDockWidget(FDock);
        delete FDock.data();
    }
}

int TLayersPaneHost::StoredWidth() const
{
    return std::max(10, ReadLayersInt(QStringLiteral("PaneWidth"), 390));
}

void TLayersPaneHost::SetDockMinimum()
{
    // The floating window keeps room for the pane's controls, which ask for
    // no least width of their own. Docked, Qt keeps the pane as wide as its
    // caption's buttons; a drag of the side splitter below 10 px hides it
    // (SplitterMoved).
    if (FFloating)
        FDock->setMinimumSize(250, 300);
    else
        FDock->setMinimumSize(1, 0);
    FForm->setMinimumWidth(1);
    FForm->Caption()->setMinimumWidth(1);
}

void TLayersPaneHost::PlaceOnSide(bool ALeft)
{
    FLeft = ALeft;
    const Qt::DockWidgetArea area = ALeft ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
    if (FOwner && (FDock->isFloating() || FOwner->dockWidgetArea(FDock) != area))
    {
        ++FPlacing;
        FOwner->addDockWidget(area, FDock, Qt::Horizontal);
        --FPlacing;
    }
    if (Config)
        Config->WriteString(Section, QStringLiteral("PaneSide"), ALeft ? QStringLiteral("Left") : QStringLiteral("Right"));
    FForm->PlacementChanged(FFloating, FLeft);
}

void TLayersPaneHost::ApplyDockedWidth()
{
    if (!FOwner || FFloating)
        return;
    ++FPlacing;
    FOwner->resizeDocks({FDock.data()}, {StoredWidth()}, Qt::Horizontal);
    // The main window lays the dock out when the event loop runs next; its
    // resizes until then are the placement's, not the user's.
    QPointer<TLayersPaneHost> self(this);
    QTimer::singleShot(0, this, [self]() {
        if (self)
            --self->FPlacing;
    });
}

void TLayersPaneHost::ShowPane(bool AShow)
{
    if (!FDock)
        return;
    if (!AShow)
    {
        FForm->EndLayerDrag(false);
        if (FFloating)
            SaveFloatBounds();
        FDock->hide();
    }
    else if (FStartFloating)
    {
        FStartFloating = false;
        FloatAt(FloatBounds());
    }
    else if (FFloating)
        FDock->show();
    else
    {
        PlaceOnSide(FLeft);
        FDock->show();
        ApplyDockedWidth();
    }
    WriteLayersBool(QStringLiteral("Pane"), AShow);
    emit ShownChanged(Shown());
}

bool TLayersPaneHost::Shown() const
{
    return FDock && !FDock->isHidden();
}

void TLayersPaneHost::FloatAt(const QRect& R)
{
    FForm->EndLayerDrag(false);
    ++FPlacing;
    if (!FFloating)
    {
        FFloating = true;
        WriteLayersBool(QStringLiteral("PaneFloat"), true);
    }
    FDock->setFloating(true);
    SetDockMinimum();
    FDock->setGeometry(R);
    FForm->PlacementChanged(FFloating, FLeft);
    if (FOwner && FOwner->isVisible())
        FDock->show();
    else
    {
        Later([](TLayersPaneHost& AHost) {
            if (AHost.FFloating && AHost.FOwner && AHost.FOwner->isVisible())
                AHost.FDock->show();
        });
    }
    --FPlacing;
    SaveFloatBounds();
}

void TLayersPaneHost::DockTo(bool ALeft)
{
    if (FFloating)
    {
        SaveFloatBounds();
        FFloating = false;
        WriteLayersBool(QStringLiteral("PaneFloat"), false);
        ++FPlacing;
        FDock->setFloating(false);
        SetDockMinimum();
        --FPlacing;
        PlaceOnSide(ALeft);
        FDock->show();
    }
    PlaceOnSide(ALeft);
    ApplyDockedWidth();
}

void TLayersPaneHost::Later(std::function<void(TLayersPaneHost&)> AWork)
{
    QPointer<TLayersPaneHost> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, AWork = std::move(AWork)]() {
            if (self && self == CurrentHost)
                AWork(*self);
        },
        Qt::QueuedConnection);
}

void TLayersPaneHost::DockLater(bool ALeft)
{
    Later([ALeft](TLayersPaneHost& AHost) { AHost.DockTo(ALeft); });
}

void TLayersPaneHost::FloatLater()
{
    Later([](TLayersPaneHost& AHost) {
        if (!AHost.FFloating)
            AHost.FloatAt(AHost.FloatBounds());
    });
}

QRect TLayersPaneHost::DockedRect(bool ALeft) const
{
    if (!FOwner)
        return QRect();
    const QRect client = FOwner->rect();
    int top = client.top();
    int height = client.height();
    if (FDock && FDock->isVisible() && !FFloating)
    {
        top = FDock->geometry().top();
        height = FDock->height();
    }
    else if (QWidget* central = FOwner->centralWidget(); central && central->isVisible())
    {
        top = central->geometry().top();
        height = central->height();
    }
    const int width = StoredWidth();
    const int left = ALeft ? client.left() : client.right() + 1 - width;
    return QRect(FOwner->mapToGlobal(QPoint(left, top)), QSize(width, height));
}

QRect TLayersPaneHost::FloatBounds() const
{
    const int width = ReadLayersInt(QStringLiteral("FloatWidth"), 0);
    const int height = ReadLayersInt(QStringLiteral("FloatHeight"), 0);
    if (width > 0 && height > 0)
    {
        QRect stored(ReadLayersInt(QStringLiteral("FloatLeft"), 0), ReadLayersInt(QStringLiteral("FloatTop"), 0),
                     width, height);
        // The screen that holds most of it; none when it is on none.
        const QScreen* best = nullptr;
        qint64 bestArea = 0;
        for (const QScreen* screen : QGuiApplication::screens())
        {
            const QRect common = screen->geometry().intersected(stored);
            const qint64 area = qint64(common.width()) * common.height();
            if (!common.isEmpty() && area > bestArea)
            {
                best = screen;
                bestArea = area;
            }
        }
        if (best)
        {
            const QRect work = best->availableGeometry();
            stored.setWidth(std::min(stored.width(), work.width()));
            stored.setHeight(std::min(stored.height(), work.height()));
            stored.moveLeft(std::clamp(stored.left(), work.left(), work.right() + 1 - stored.width()));
            stored.moveTop(std::clamp(stored.top(), work.top(), work.bottom() + 1 - stored.height()));
            return stored;
        }
    }
    const QRect docked = DockedRect(FLeft);
    const int w = StoredWidth();
    const int h = std::max(300, std::min(docked.height() - 48, 700));
    const int left = FLeft ? docked.left() + 40 : docked.right() + 1 - w - 40;
    return QRect(left, docked.top() + 24, w, h);
}

void TLayersPaneHost::SaveFloatBounds()
{
    if (!FDock || !FDock->isFloating() || !FDock->windowHandle() || !FDock->isVisible() ||
        (FDock->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    const QRect r = FDock->geometry();
    WriteLayersInt(QStringLiteral("FloatLeft"), r.left());
    WriteLayersInt(QStringLiteral("FloatTop"), r.top());
    WriteLayersInt(QStringLiteral("FloatWidth"), r.width());
    WriteLayersInt(QStringLiteral("FloatHeight"), r.height());
}

bool TLayersPaneHost::OnSideSplitter(const QPoint& APoint) const
{
    if (!FOwner || !FDock || FFloating || !FDock->isVisible() || !FOwner->centralWidget())
        return false;
    const QRect pane = FDock->geometry();
    const QRect map = FOwner->centralWidget()->geometry();
    if (APoint.y() < pane.top() || APoint.y() > pane.bottom())
        return false;
    return FLeft ? APoint.x() > pane.right() && APoint.x() < map.left()
                 : APoint.x() > map.right() && APoint.x() < pane.left();
}

void TLayersPaneHost::SplitterMoved()
{
    if (!FDock || FFloating || !FDock->isVisible())
        return;
    if (FSplitterWanted < 10)
    {
        // Collapsed: hidden, and shown again at the stored width.
        ShowPane(false);
        return;
    }
    WriteLayersInt(QStringLiteral("PaneWidth"), FDock->width());
}

void TLayersPaneHost::LocationChanged(int AArea)
{
    if (AArea != Qt::LeftDockWidgetArea && AArea != Qt::RightDockWidgetArea)
        return;
    // The host's own placements set the side first; any other side is the
    // user's drop, also while the host still waits for a placement of its
    // own to settle.
    const bool left = AArea == Qt::LeftDockWidgetArea;
    if (left != FLeft)
        PlaceOnSide(left);
}

void TLayersPaneHost::TopLevelChanged(bool AFloating)
{
    if (AFloating == FFloating)
        return;
    // The user dragged the caption away from a side, or back onto one.
    FFloating = AFloating;
    WriteLayersBool(QStringLiteral("PaneFloat"), AFloating);
    SetDockMinimum();
    if (AFloating && FUserMove)
    {
        // Qt floats the pane at its docked size: it takes the size it
        // floats at (the grabbed caption stays under the pointer).
        ++FPlacing;
        FDock->resize(FloatBounds().size());
        --FPlacing;
    }
    FForm->PlacementChanged(FFloating, FLeft);
    if (!AFloating && FPlacing == 0)
        ApplyDockedWidth();
}

void TLayersPaneHost::UserMoveEnded()
{
    FUserMove = false;
    if (!FFloating || !FDock->isVisible())
        return;
    // The floating window comes to rest on the screen where it was dropped,
    // its caption within reach: Qt moves it with the pointer, below the
    // screen's bottom too.
    ++FPlacing;
    FDock->setGeometry(FitRectOnScreen(FDock->geometry()));
    --FPlacing;
    SaveFloatBounds();
}

bool TLayersPaneHost::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FOwner)
    {
        switch (AEvent->type())
        {
        case QEvent::MouseButtonPress:
            // Qt moves the splitter until the button is released.
            if (const auto* mouse = static_cast<QMouseEvent*>(AEvent);
                mouse->button() == Qt::LeftButton && OnSideSplitter(mouse->position().toPoint()))
            {
                FSplitterDrag = true;
                FSplitterFrom = mouse->position().toPoint().x();
                FSplitterStartWidth = FSplitterWanted = FDock->width();
            }
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (FSplitterDrag)
            {
                const auto* mouse = static_cast<QMouseEvent*>(AEvent);
                const int moved = mouse->position().toPoint().x() - FSplitterFrom;
                FSplitterWanted = FSplitterStartWidth + (FLeft ? moved : -moved);
                if (AEvent->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
                {
                    // After Qt has ended the splitter's move.
                    FSplitterDrag = false;
                    Later([](TLayersPaneHost& AHost) { AHost.SplitterMoved(); });
                }
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(AWatched, AEvent);
    }
    if (AWatched == FDock)
    {
        switch (AEvent->type())
        {
        case QEvent::MouseButtonPress:
            // The caption or the frame of the pane: Qt moves, docks, floats
            // or sizes it until the button is released.
            if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton)
                FUserMove = true;
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton && FUserMove)
            {
                // After Qt has handled the release: the pane is docked or
                // floats where it was dropped by then. Until then the moves
                // are Qt's docking or floating it.
                Later([](TLayersPaneHost& AHost) { AHost.UserMoveEnded(); });
            }
            break;
        case QEvent::Resize:
            // A docked pane's width is the user's when the side splitter's
            // drag ends (SplitterMoved).
            if (FFloating && FPlacing == 0 && !FUserMove)
                SaveFloatBounds();
            break;
        case QEvent::Move:
            // Moves during a drag are not yet where the pane ends: a drop on
            // a side docks it and keeps the bounds it floated at.
            if (FFloating && FPlacing == 0 && !FUserMove)
                SaveFloatBounds();
            break;
        case QEvent::Close:
            // The floating window closed by the window manager.
            SaveFloatBounds();
            FForm->EndLayerDrag(false);
            WriteLayersBool(QStringLiteral("Pane"), false);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(AWatched, AEvent);
}
