#pragma once
// The night-time window "Night Shading Date and Time": the UTC date and time
// for which the night shading and the terminator line are drawn, from
// 1900-01-01 to 2100-12-31. "Use System Time" (result mrNo) lets the shading
// follow the clock again.
#include "components/FDlgBase.h"
#include "foundation/UDateTime.h"

class QDateEdit;
class QPushButton;
class QTimeEdit;

class TFormNightTime : public TForm
{
public:
    explicit TFormNightTime(QWidget* AOwner = nullptr);

    // The date part limited to the pickers' range, and the time of day.
    void SetUTCTime(TDateTime ADateTime);
    TDateTime GetUTCTime() const;

    // Shows ATimeInUse (the custom time, else the current UTC time) modally,
    // "Use System Time" enabled only when ACustomSet. mrOk: APicked holds the
    // picked time; mrNo: "Use System Time"; mrCancel: nothing changes.
    static TModalResult Execute(QWidget* AOwner, TDateTime ATimeInUse, bool ACustomSet, TDateTime& APicked);

    QDateEdit* PickDate = nullptr;
    QTimeEdit* PickTime = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnSystemTime = nullptr;
};
