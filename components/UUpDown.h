#pragma once
// TUpDown: a pair of small arrow buttons that step a whole number within a
// range, for an edit box beside it. A click (or Up / Down in the edit it is
// tied to) asks OnChanging with the new position first; the position moves
// when the hook allows it (or when there is none). Setting the position in
// code asks nothing.
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget
{
public:
    explicit TUpDown(QWidget* AParent = nullptr);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetRange(int AMin, int AMax);
    int Increment() const { return FIncrement; }
    void SetIncrement(int AValue) { FIncrement = AValue; }
    int Position() const { return FPosition; }
    // Clamped to the range.
    void SetPosition(int AValue);

    // Up and Down pressed in AEdit step the position as the arrows do.
    void Associate(QLineEdit* AEdit);

    // One step up (ADelta 1) or down (-1), as a click on an arrow.
    void Step(int ADelta);

    std::function<bool(int ANewPosition)> OnChanging;

    QToolButton* BtnUp = nullptr;
    QToolButton* BtnDown = nullptr;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    int FMin = 0;
    int FMax = 100;
    int FIncrement = 1;
    int FPosition = 0;
    QLineEdit* FEdit = nullptr;
};
