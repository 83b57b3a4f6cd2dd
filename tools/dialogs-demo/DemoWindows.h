#pragma once
// What dialogs-demo can show. Each entry of DemoWindows() names a --show
// value, the fixtures it knows (the first is the default) and makes the
// window filled with that fixture's data; Shown runs once the window is on
// the screen, for windows that fill in what their show clears. The main
// window's services are the recording stand-in, so a window's messages and
// boxes go nowhere. A new window is one more entry in DemoWindows.cpp.
#include "foundation/CorDOM.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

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

// A window made for the demo, handed to its caller.
template <class T>
std::unique_ptr<QWidget> Own(T* AWindow)
{
    return std::unique_ptr<QWidget>(AWindow);
}

// An element named AName with the attributes given, as the windows read
// records, plans and network clients.
INodePtr DemoRecord(const QString& AName, std::initializer_list<std::pair<const char*, const char*>> AAttrs);

// Makes AWindow with AFixture, shows it and lets it be mapped and laid out:
// the window as the demo draws it and the layout tests measure it.
std::unique_ptr<QWidget> ShowDemoWindow(const TDemoWindow& AWindow, const QString& AFixture);

// The demo data that the flight windows read: the data module with a short
// recorded track and progress texts.
void MakeDemoData();

// The windows of DemoWindows_Database.cpp and DemoWindows_MapAndTools.cpp,
// appended to the list in that order.
void AddDatabaseDemoWindows(std::vector<TDemoWindow>& AWindows);
void AddMapAndToolDemoWindows(std::vector<TDemoWindow>& AWindows);
