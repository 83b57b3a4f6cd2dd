/*
 * Builds the orbit window and runs it as one modal question. Execute puts the caller's values into
 * the boxes as regional text, and the start button lets the window close as accepted only once
 * CheckValues has passed all three numbers. Only then does Execute read the boxes back, so the
 * caller's variables change together or not at all.
 */
#include "FOrbit.h"

#include "FGoto.h"
#include "UMainWindowServices.h"

#include "foundation/UFormat.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Leaves the boxes empty; Execute fills them before the window is shown.
TFormOrbit::TFormOrbit(QWidget* AOwner) : TForm(AOwner)
{
    setWindowTitle(QStringLiteral("Orbit Animation"));
    auto* text = new QLabel(QStringLiteral("The map shows the Earth as seen from a satellite in a circular orbit: the "
                                           "view moves along the orbit (up on the screen) while the Earth turns under "
                                           "it."),
                            this);
    text->setWordWrap(true);
    EditInclination = new QLineEdit(this);
    EditPeriod = new QLineEdit(this);
    EditSpeedUp = new QLineEdit(this);
    CheckFromView =
        new QCheckBox(QStringLiteral("Start from the current view (fly the orbit that you have set up by hand)"), this);
    auto* note = new QLabel(QStringLiteral("The defaults are those of the International Space Station (51.6 degrees, "
                                           "92.9 minutes). Esc stops the animation; a drag pauses it."),
                            this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: grey;"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Inclination (degrees)"), EditInclination);
    form->addRow(QStringLiteral("Orbital period (minutes)"), EditPeriod);
    form->addRow(QStringLiteral("Speed-up (times real time)"), EditSpeedUp);
    auto* buttons = new QDialogButtonBox(this);
    BtnStart = buttons->addButton(QStringLiteral("Start"), QDialogButtonBox::AcceptRole);
    BtnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    BtnStart->setDefault(true);
    // Accepting hangs on the check, not on the button's role: after a failed check the window
    // stays open with the text as typed.
    connect(BtnStart, &QPushButton::clicked, this, [this] {
        if (CheckValues())
            accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(CheckFromView);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

bool TFormOrbit::CheckValues()
{
    struct TLimit
    {
        QLineEdit* Edit;
        const char16_t* Name;
        double Lowest, Highest;
    };
    // Both ends are allowed: an inclination of 180 passes, 180.5 does not. The order matters too,
    // as the first failing box is the one reported.
    const TLimit limits[] = {{EditInclination, u"inclination (degrees)", 0, 180},
                             {EditPeriod, u"period (minutes)", 1, 100000},
                             {EditSpeedUp, u"speed-up", 1, 1000000}};
    for (const TLimit& limit : limits) {
        double value = 0;
        // The value is compared only if the text could be read as a number.
        if (ReadRegionalNumber(limit.Edit->text(), value) && value >= limit.Lowest && value <= limit.Highest)
            continue;
        DialogMessageBox(this, QMessageBox::Warning, windowTitle(),
                         Format(u"The %s must be a number from %s to %s.",
                                {QString::fromUtf16(limit.Name), RegionalNumberText(limit.Lowest),
                                 RegionalNumberText(limit.Highest)}));
        limit.Edit->setFocus();
        // With the text selected, typing replaces the rejected entry.
        limit.Edit->selectAll();
        return false;
    }
    return true;
}

// The parameters are input and output at once. The starting values are not checked here, so one
// outside the limits is shown and reported only on "Start".
bool TFormOrbit::Execute(QWidget* AOwner, double& AInclination, double& APeriodMinutes, double& ASpeedUp,
                         bool& AFromView)
{
    TFormOrbit form(AOwner);
    form.EditInclination->setText(RegionalNumberText(AInclination));
    form.EditPeriod->setText(RegionalNumberText(APeriodMinutes));
    form.EditSpeedUp->setText(RegionalNumberText(ASpeedUp));
    form.CheckFromView->setChecked(AFromView);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The results need no test: the window was accepted, so CheckValues has already read these
    // same texts.
    ReadRegionalNumber(form.EditInclination->text(), AInclination);
    ReadRegionalNumber(form.EditPeriod->text(), APeriodMinutes);
    ReadRegionalNumber(form.EditSpeedUp->text(), ASpeedUp);
    AFromView = form.CheckFromView->isChecked();
    return true;
}
