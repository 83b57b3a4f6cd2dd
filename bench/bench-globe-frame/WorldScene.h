#pragma once
// The world scene of bench-globe-frame: the main window on a world database
// with its layers switched on, timed at three views.
#include <QString>

struct TWorldSceneOptions
{
    int Frames = 200;
    QString NavDatabase;   // empty: the default world database beside the program
    QString PictureFolder; // where each view's last frame is saved, or empty
    QString View;          // only the view of this name, or every view
};

// Returns the process exit code.
int RunWorldScene(const TWorldSceneOptions& AOptions);
