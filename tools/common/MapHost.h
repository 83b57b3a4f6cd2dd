#pragma once
// The map control of a tool or benchmark as a child filling a window of its
// own, shown and with its OpenGL context. Include it from one source file of
// a program: it also sets the program's sanitizer options.
#include "globe/CtrlWorldMapGL.h"
#include "tools/common/NoLeakCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRect>
#include <QSize>
#include <QThread>
#include <QWidget>

// Sizes AWindow and its child AMap to ASize, shows the window and lets events
// happen until the control has its GL context or ATimeoutMs have passed.
// Returns whether the context came.
inline bool ShowMapWindow(QWidget& AWindow, TBaseWorldMapGL& AMap, const QSize& ASize, int ATimeoutMs = 10000)
{
    AWindow.resize(ASize);
    AMap.setGeometry(QRect(QPoint(0, 0), ASize));
    AWindow.show();
    QElapsedTimer waited;
    waited.start();
    while (!AMap.IsOpenGLReady() && waited.elapsed() < ATimeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return AMap.IsOpenGLReady();
}
