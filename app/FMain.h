#pragma once
// The main window: the hub that owns the map and receives every other
// window's requests as messages.
#include "platform/UMessages.h"

#include <QMainWindow>

class TFormMain : public TMessageReceiver<QMainWindow>
{
    Q_OBJECT

public:
    explicit TFormMain(QWidget* Parent = nullptr);
    ~TFormMain() override;

    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) override;
};
