#pragma once
// The orbit window "Orbit Animation": the inclination, period and speed-up of
// the satellite orbit that the globe's orbit animation flies
// (TOrbitAnimation::Start), and whether it starts from the current view.
// "Start" checks each box against its limits and tells the first one that is
// out of them in a warning box.
#include "components/UDialogFont.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFormOrbit : public TForm
{
public:
    explicit TFormOrbit(QWidget* AOwner = nullptr);

    // Shows the values (regional numbers) and the flag modally; on "Start"
    // the checked boxes are read back into the parameters and the answer is
    // true. Cancel leaves them unchanged.
    static bool Execute(QWidget* AOwner, double& AInclination, double& APeriodMinutes, double& ASpeedUp,
                        bool& AFromView);

    // The checks of "Start": false, with the warning shown and the failing box
    // focused and selected, when one box is not a number within its limits.
    bool CheckValues();

    QLineEdit* EditInclination = nullptr;
    QLineEdit* EditPeriod = nullptr;
    QLineEdit* EditSpeedUp = nullptr;
    QCheckBox* CheckFromView = nullptr;
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnCancel = nullptr;
};
