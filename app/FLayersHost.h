#pragma once
// Where the Layers pane lives: a dock widget of the main window, docked on
// the left or the right of the map or floating in a window of its own.
//
// The placement, the sizes and whether the pane is shown persist in the
// configuration section "Layers":
//   "Pane"          the pane is shown
//   "PaneSide"      "Left" or "Right" (anything but "Right", any case, is left)
//   "PaneFloat"     the pane floats
//   "PaneWidth"     docked width in logical pixels (96-DPI units), at least 10
//   "FloatLeft", "FloatTop", "FloatWidth", "FloatHeight"
//                   the floating window's bounds in screen pixels; used when
//                   width and height are both above 0
//
// Qt's docking does the moving: the user drags the caption bar to a side of
// the main window or away from it, and Qt shows where the pane would go. The
// caption bar's dock and float buttons do their work in a queued call, as
// the button whose click started it may go with the change.
#include <QObject>
#include <QPointer>
#include <QDockWidget>
#include <QRect>

#include <functional>

class QDockWidget;
class QMainWindow;
class TFormLayers;
class TLayerRegistry;

class TLayersPaneHost : public QObject
{
    Q_OBJECT

public:
    // Makes the dock widget (hidden) on AOwner with the pane form in it, on
    // the side that "PaneSide" names.
    TLayersPaneHost(QMainWindow* AOwner, TLayerRegistry* ARegistry);
    ~TLayersPaneHost() override;

    // The one host, or null before the pane was first shown.
    static TLayersPaneHost* Current();

    TFormLayers* Form() const { return FForm; }
    QDockWidget* Dock() const { return FDock; }
    bool DockedLeft() const { return FLeft; }
    bool Floating() const { return FFloating; }

    void ShowPane(bool AShow);
    bool Shown() const;
    void DockTo(bool ALeft);
    void FloatAt(const QRect& R);
    // The stored float bounds cut to the screen they lie on, or the default
    // place beside the docking place when they lie on none.
    QRect FloatBounds() const;
    // The pane's docking place of that side, in screen coordinates.
    QRect DockedRect(bool ALeft) const;
    // Stores the floating window's bounds when it is shown in its normal state.
    void SaveFloatBounds();
    // The dock and float buttons' work, queued.
    void DockLater(bool ALeft);
    void FloatLater();
    // The docked pane takes its stored width again. A pane restored while the
    // main window still has its first size grows with the window when that
    // gets its stored placement: the main window calls this once the start-up
    // has settled.
    void ApplyDockedWidth();

signals:
    // The pane was shown or hidden (View > Layers follows it).
    void ShownChanged(bool AShown);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Runs AWork after the event at hand has been handled, on the main
    // thread, while this is still the one host.
    void Later(std::function<void(TLayersPaneHost&)> AWork);
    void PlaceOnSide(bool ALeft);
    // Whether a point of the main window lies on the splitter between the
    // docked pane and the map.
    bool OnSideSplitter(const QPoint& APoint) const;
    // A drag of the side splitter has ended: the width is stored, or the pane
    // hides when the drag asked for less than 10 px.
    void SplitterMoved();
    void LocationChanged(int AArea);
    void TopLevelChanged(bool AFloating);
    void SetDockMinimum();
    int StoredWidth() const;
    // A drag of the caption or the frame has ended and Qt has docked or
    // floated the pane: a floating one is kept on the screen and stores
    // where it is.
    void UserMoveEnded();

    QPointer<QMainWindow> FOwner;
    QPointer<QDockWidget> FDock;
    TFormLayers* FForm = nullptr;
    bool FLeft = true;
    bool FFloating = false;
    bool FStartFloating = false;
    // Set while the host itself places or sizes the dock: its resizes are no
    // user's choice of width.
    int FPlacing = 0;
    // The left button is down on the pane's caption or frame.
    bool FUserMove = false;
    // The side splitter is being dragged: where the drag began, the pane's
    // width then, and the width the pointer asks for now (Qt keeps the pane
    // as wide as its caption's buttons, the pointer may ask for less).
    bool FSplitterDrag = false;
    int FSplitterFrom = 0;
    int FSplitterStartWidth = 0;
    int FSplitterWanted = 0;
};
