/*
 * Holds a position inside a range and moves it by arrow clicks or by keys caught in the associated
 * edit; both go through Step, which consults OnChanging.
 */
#include "components/UUpDown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TUpDown::TUpDown(QWidget* AParent) : QWidget(AParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto arrow = [this, layout](Qt::ArrowType AType, int ADelta) {
        auto* button = new QToolButton(this);
        button->setArrowType(AType);
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was, for instance in the edit.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFixedWidth(17);
        connect(button, &QToolButton::clicked, this, [this, ADelta] { Step(ADelta); });
        layout->addWidget(button);
        return button;
    };
    BtnUp = arrow(Qt::UpArrow, 1);
    BtnDown = arrow(Qt::DownArrow, -1);
}

void TUpDown::SetRange(int AMin, int AMax)
{
    FMin = std::min(AMin, AMax);
    FMax = std::max(AMin, AMax);
    // Pulls the position into the new range without asking OnChanging.
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int AValue)
{
    FPosition = std::clamp(AValue, FMin, FMax);
}

void TUpDown::Associate(QLineEdit* AEdit)
{
    if (FEdit)
        FEdit->removeEventFilter(this);
    FEdit = AEdit;
    if (FEdit)
        FEdit->installEventFilter(this);
}

void TUpDown::Step(int ADelta)
{
    // With a maximum of 100 and an increment of 5, a step up from 98 gives 100; the next one
    // changes nothing and does not call the hook.
    const int position = std::clamp(FPosition + ADelta * FIncrement, FMin, FMax);
    if (!isEnabled() || position == FPosition)
        return;
    // While the hook runs, Position still returns the old value.
    if (!OnChanging || OnChanging(position))
        FPosition = position;
}

bool TUpDown::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FEdit && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed even when the step was refused, so the edit does not see it.
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}
