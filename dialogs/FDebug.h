#pragma once
// The debug log window "Debug": collects the debug text lines sent to the
// main window (UM_MAPCTRLDEBUGMESSAGE). One instance at most; closing it only
// hides it, and lines that arrive while it is hidden are dropped.
#include "platform/UMessages.h"

#include <QMainWindow>

class QAction;
class QPlainTextEdit;

class TDebug : public QMainWindow
{
public:
    // Creates the window (without owner, hidden) when there is none.
    static void ShowForm();
    // The window, null while there is none.
    static TDebug* Instance();
    // ShowForm, then the window's visibility flips: the command "Debug Window...".
    static void Toggle();
    // Frees the window (at the program's end).
    static void FreeForm();

    // A debug text: wParam points to a zero-terminated UTF-16 text (char16_t)
    // that lives during the call; lParam not 0 appends it to the last line,
    // 0 makes it a new line. Nothing while the window is hidden.
    void LogMessage(WPARAM wParam, LPARAM lParam);
    void AppendText(const QString& AText, bool AToLastLine);

    bool AutoScroll() const { return FAutoScroll; }
    QPlainTextEdit* Log = nullptr;
    QAction* Clear1 = nullptr;
    QAction* Wrap1 = nullptr;
    QAction* AutoScroll1 = nullptr;

private:
    TDebug();
    ~TDebug() override;

    bool FAutoScroll = true;
};
