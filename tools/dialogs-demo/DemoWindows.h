#pragma once
// What dialogs-demo can show. Each entry of DemoWindows() names a --show
// value, the fixtures it knows (the first is the default) and makes the
// window filled with that fixture's data; Shown runs once the window is on
// the screen, for windows that fill in what their show clears. The main
// window's services are the recording stand-in, so a window's messages and
// boxes go nowhere. A new window is one more entry in DemoWindows.cpp.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

struct TDemoWindow
{
    QString Name;
    QString Help;
    QStringList Fixtures;
    std::function<std::unique_ptr<QWidget>(const QString& AFixture)> Make;
    std::function<void(QWidget* AWindow, const QString& AFixture)> Shown;
    // The fixture is the name of a file (Fixtures names the default one).
    bool FixtureIsFile = false;
};

const std::vector<TDemoWindow>& DemoWindows();

// The demo data that the flight windows read: the data module with a short
// recorded track and progress texts.
void MakeDemoData();
