#pragma once
// The flight progress window "Flight Progress": the forty flight-progress
// rows of the data module (TData::Progress) as a list of name and value, kept
// in view beside the map. The data module posts UM_UPDATECURRENTPOSITION to
// it after each update; the window only repaints. One window at most;
// closing it frees it.
#include "platform/UMessages.h"

#include <QWidget>

class TVirtGrid;

class TFormProgress : public TMessageReceiver<QWidget>
{
public:
    explicit TFormProgress(QWidget* AOwner = nullptr);
    ~TFormProgress() override;

    // The main window's ShowFlightProgress: creates the window once (owned by
    // AOwner) and shows it; a second call shows the same window.
    static TFormProgress* ShowFlightProgress(QWidget* AOwner);
    // The window, null while there is none.
    static TFormProgress* Instance();

    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) override;

    // The share of the list's width that the "Name" column takes.
    float LeftColProp() const { return FLeftColProp; }
    // What dragging the split between the columns to APos does.
    void ListResizeColumn(int APos);

    TVirtGrid* List = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void SetNameWidth(int AName);

    float FLeftColProp = 0.5f;
};
