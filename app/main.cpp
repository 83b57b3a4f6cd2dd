// The program's entry point.
#include "FMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halvex"));
    TFormMain form;
    form.show();
    return QApplication::exec();
}
