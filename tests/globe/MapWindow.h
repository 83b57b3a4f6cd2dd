#pragma once
// The map control in a window of its own, shown and with its GL context, for
// the display tests of the control's input, surface and overlays.
#include "globe/CtrlWorldMapGL.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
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

class TMapWindow
{
public:
    explicit TMapWindow(int AWidth = 400, int AHeight = 400)
    {
        Window.resize(AWidth, AHeight);
        Map = new TTestMap(&Window);
        Map->setGeometry(0, 0, AWidth, AHeight);
        // Only the globe itself (no cross-hairs or grid) in the pictures.
        Map->SetOptions({moShowCountries, moShowCoastlines, moShowSurface});
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
        for (int i = 0; i < 100 && !Map->IsOpenGLReady(); ++i)
            QTest::qWait(20);
        EXPECT_TRUE(Map->IsOpenGLReady());
        Map->setFocus();
        QApplication::processEvents();
    }

    QImage Frame()
    {
        QImage image;
        Map->CopyFrameToBitmap(image);
        return image;
    }

    QWidget Window;
    TTestMap* Map = nullptr;
};

} // namespace testsupport
