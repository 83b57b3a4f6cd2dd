#pragma once
// The watch window "Debug Watch": the live list of named values that code
// anywhere sets through TDebugWatch (components/UDebugWatch.h). While the
// window exists it is the watch's sink; closing it only hides it.
#include "components/UDebugWatch.h"

#include <QWidget>

class QTableWidget;

class TDebugWatchWindow : public QWidget, public IDebugWatchSink
{
public:
    explicit TDebugWatchWindow(QWidget* AOwner = nullptr);
    ~TDebugWatchWindow() override;

    // The command "Watch Window": creates the window owned by AOwner when
    // there is none and flips its visibility. The main window then asks the
    // map control to refresh its watch values (UpdateDebugWatch).
    static void Toggle(QWidget* AOwner);
    // The window, null while there is none.
    static TDebugWatchWindow* Instance();

    void SetValue(const QString& AName, const QString& AValue) override;
    void UpdateGUI() override;

    // The value shown for AName; empty when there is no such row.
    QString ValueOf(const QString& AName) const;

    QTableWidget* ValueList = nullptr;

private:
    // The row of AName (names compared exactly), -1 when missing.
    int RowOf(const QString& AName) const;
};
