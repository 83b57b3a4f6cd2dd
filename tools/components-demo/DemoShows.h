#pragma once
// What components-demo can show. Each entry of DemoShows() names a --show
// value and makes the control, filled with demo data that the control owns
// through its hooks. A new control is one more entry in DemoShows.cpp.
#include "tools/common/DemoGridTexts.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

struct TDemoArgs
{
    int Rows = 1000000;
    QSize Size{800, 600};
    QString Look = QStringLiteral("light"); // the colour picker's look
};

struct TDemoShow
{
    QString Name;
    QString Help;
    std::function<std::unique_ptr<QWidget>(const TDemoArgs& AArgs)> Make;
};

const std::vector<TDemoShow>& DemoShows();

