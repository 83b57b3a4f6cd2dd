#pragma once
// The waypoint editor "Waypoint Properties": one "Waypoint" element of a plan
// edited modally. A known identifier typed into the ID box fills the form
// from the navigation database, a compact coordinate text (degrees of digits
// and points as in "47.5N8.5E", or degrees and minutes as in "4710N00830E")
// makes a user point, and the search button asks the main window's database
// search for a record. The element changes only on a valid OK.
#include "components/FDlgBase.h"
#include "foundation/CorDOM.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormWaypoint : public TFormBaseDialog
{
public:
    explicit TFormWaypoint(QWidget* AOwner = nullptr);

    // The whole edit: true when the user pressed OK on valid fields.
    static bool Edit(QWidget* AOwner, const INodePtr& AWaypoint);

    const INodePtr& Node() const { return FNode; }
    void SetNode(const INodePtr& ANode);

    // The first failing box turns yellow and gets the focus; DMS texts of
    // the coordinates are replaced by their value.
    bool Validate();
    void SaveForm();
    void LookUpID();
    void FillFromRecord(const INodePtr& ARecord);
    void BtnSearchClick();
    void BtnOKClick();

    QComboBox* LstType = nullptr;
    QLineEdit* EdID = nullptr;
    QPushButton* BtnSearch = nullptr;
    QLabel* LblError = nullptr;
    QLineEdit* EdName = nullptr;
    QLineEdit* EdFreq = nullptr;
    QLineEdit* EdAirway = nullptr;
    QLineEdit* EdAlt = nullptr;
    QLineEdit* EdLat = nullptr;
    QLineEdit* EdLon = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    INodePtr FNode;
    bool FIDChanged = false;
};
