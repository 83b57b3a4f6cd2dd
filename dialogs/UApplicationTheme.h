#pragma once
// The program's look, shared by the program and the tools that show its
// windows: Qt's Fusion style with a light palette, the default font
// "Segoe UI" 9 pt and message boxes in at least 10 pt. The stored font names
// of the windows reach the fonts of this system through the map's font
// substitutions, which it installs first.
void ApplyTheme();
