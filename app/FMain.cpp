#include "FMain.h"

TFormMain::TFormMain(QWidget* Parent) : TMessageReceiver<QMainWindow>(Parent)
{
    setWindowTitle(QStringLiteral("Halvex"));
    resize(1024, 768);
}

TFormMain::~TFormMain() = default;

LRESULT TFormMain::HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    switch (Msg) {
    case UM_REDRAWMAP:
        update();
        return 0;
    default:
        return 0;
    }
}
