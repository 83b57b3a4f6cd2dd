#pragma once
// The map control in a window of its own, shown and with its GL context, for
// the display tests of the control's input, surface, layers and overlays.
#include "globe/CtrlWorldMapGL.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// Exposes a few protected members of the control to the tests.
class TTestMap : public TWorldMapGL
{
public:
    using TWorldMapGL::TWorldMapGL;
    void SetMapModeForTest(TMapMode AMode) { FMapMode = AMode; }
    bool Dragging() const { return FDragging; }
    bool Rolling() const { return FRolling; }
    // As a drag, roll or edit of the map holds the mouse.
    void HoldMouse(bool AHold)
    {
        if (AHold)
            CaptureMouse();
        else
            ReleaseMouse();
    }
};

// Only the globe itself (no cross-hairs or grid) in the pictures.
inline constexpr TMapCtrlOptions kGlobeOnly{moShowCountries, moShowCoastlines, moShowSurface};

// A control of class TMap as a child filling a window, as the main window
// holds the map. ASetUp prepares the control (texture, centre, which layers
// are drawn) before the window is first shown; the constructor returns once
// the window is exposed and the GL context is ready.
template <class TMap = TTestMap> class TMapWindowOf
{
public:
    explicit TMapWindowOf(int AWidth = 400, int AHeight = 400, TMapCtrlOptions AOptions = kGlobeOnly,
                          const std::function<void(TMap&)>& ASetUp = {})
    {
        Window.resize(AWidth, AHeight);
        Map = new TMap(&Window);
        Map->setGeometry(0, 0, AWidth, AHeight);
        Map->SetOptions(AOptions);
        if (ASetUp)
            ASetUp(*Map);
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
        for (int i = 0; i < 100 && !Map->IsOpenGLReady(); ++i)
            QTest::qWait(20);
        EXPECT_TRUE(Map->IsOpenGLReady());
    }

    QImage Frame()
    {
        QImage image;
        Map->CopyFrameToBitmap(image);
        return image;
    }

    // Paints through the event loop, as the program does.
    void PaintNow()
    {
        Map->update();
        QApplication::processEvents();
        Map->repaint();
        QApplication::processEvents();
    }

    // Where a point projects in the control's client pixels.
    QPointF Client(double ALat, double ALon) const
    {
        double x = 0, y = 0;
        EXPECT_TRUE(Map->LatLonToClient(ALat, ALon, x, y)) << ALat << "," << ALon;
        return QPointF(x, y);
    }

    QPointF Client(const TLatLon& APoint) const { return Client(APoint.Latitude, APoint.Longitude); }

    // The same, rounded to the nearest pixel.
    QPoint ClientPixel(double ALat, double ALon) const
    {
        const QPointF p = Client(ALat, ALon);
        return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    }

    QWidget Window;
    TMap* Map = nullptr;
};

// The window of the input and overlay tests: the control has the keyboard
// focus.
class TMapWindow : public TMapWindowOf<TTestMap>
{
public:
    explicit TMapWindow(int AWidth = 400, int AHeight = 400) : TMapWindowOf(AWidth, AHeight)
    {
        Map->setFocus();
        QApplication::processEvents();
    }
};

} // namespace testsupport
