#pragma once
// The property grid and the base dialog in components-demo.
#include "DemoShows.h"

// A property grid with a row of every kind, editable by keyboard and mouse.
std::unique_ptr<QWidget> MakeDemoPropGrid(const TDemoArgs& AArgs);
// A window that opens a modeless dialog, shows whether it was edited and
// applies its edits.
std::unique_ptr<QWidget> MakeDemoDialog(const TDemoArgs& AArgs);
