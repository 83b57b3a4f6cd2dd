#pragma once
// The colour picker and the report printer in components-demo.
#include "DemoShows.h"

// The picker dialog in the look named by --look; choosing OK or Cancel prints
// the colour and ends the demo.
std::unique_ptr<QWidget> MakeColorPicker(const TDemoArgs& AArgs);
// The look names that --look accepts.
QStringList DemoLookNames();
// Writes a two-page sample report with columns, rules and rotated text to
// APath (a PDF file); returns the number of pages, raises on failure.
int WritePrintSample(const QString& APath);
