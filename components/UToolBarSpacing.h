#pragma once
// TToolBar: a toolbar whose buttons stand one pixel apart. The spacing is a
// logical pixel; Qt scales it to the screen's density.
#include <QToolBar>

class TToolBar : public QToolBar
{
public:
    explicit TToolBar(QWidget* AParent = nullptr);
    explicit TToolBar(const QString& ATitle, QWidget* AParent = nullptr);

    // The spacing between the buttons, in logical pixels.
    static constexpr int ButtonSpacing = 1;
    void ApplyButtonSpacing();

protected:
    // The style sets its own spacing again when it changes.
    void changeEvent(QEvent* AEvent) override;
};
