#pragma once
// TFormRecordProps: what the property windows of the navigation records
// (VOR, NDB, fix, airway, FIR) share: a "General" tab with the identifier on
// a blue frame and labelled boxes, OK, Cancel and "Center Map" on the right,
// a status bar, and the checks of identifier and coordinates. Refused input
// shows no message: the box gets the focus and coordinate boxes turn yellow.
//
// A coordinate typed as degrees, minutes and seconds ("N42 48 10") is turned
// into a plain number before it is stored, because every reader of the
// records takes Lat and Lon as numbers.
#include "components/FDlgBase.h"
#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TFormRecordProps : public TFormBaseDialog
{
public:
    explicit TFormRecordProps(QWidget* AOwner, const QString& ACaption);

    // Validate and SaveForm of the window; OK runs them.
    virtual bool Validate() = 0;
    virtual void SaveForm() = 0;
    virtual void BtnCenterMapClick() = 0;

    QTabWidget* Pages = nullptr;
    QWidget* General = nullptr;
    QLineEdit* EdICAO = nullptr;
    QPushButton* Button1 = nullptr; // OK
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnCenterMap = nullptr;
    QLabel* StatBar = nullptr;

    // The box of a coordinate turned yellow by a refusal.
    static bool IsMarkedRefused(const QLineEdit* AEdit);
    // The stored text of a checked coordinate box: the number as typed, or
    // the reading of a degrees text as an invariant number.
    static QString CoordinateText(const QString& AText, bool ALatitude);

protected:
    // A labelled box on the "General" tab.
    QLineEdit* AddEdit(const char* ALabel);
    void AddRow(const char* ALabel, QWidget* AWidget);
    // The identifier trimmed in place, refused when empty.
    bool ValidateIdent();
    // Both coordinate boxes trimmed in place and checked.
    bool ValidateLatLon(QLineEdit* ALat, QLineEdit* ALon);
    // UM_CENTERMAP to the main window.
    static void CenterMapOn(const TLatLon& APosition);

private:
    QFormLayout* FForm = nullptr;
};

// The element's Lat and Lon read as numbers (0 when unreadable).
TLatLon RecordLatLon(const INodePtr& ANode);

// The windows of records with a position: fix (identifier and position), NDB
// (with name and frequency) and VOR (with class and DME as well).
class QCheckBox;
class QComboBox;

class TFormPointProps : public TFormRecordProps
{
public:
    enum TKind { pkFix, pkNDB, pkVOR };
    TFormPointProps(QWidget* AOwner, const QString& ACaption, TKind AKind);

    void PopulateForm(const INodePtr& ARecord);
    bool Validate() override;
    void SaveForm() override;
    void BtnCenterMapClick() override;
    const INodePtr& Record() const { return FRecord; }

    QLineEdit* EdName = nullptr;
    QLineEdit* EdFreq = nullptr;
    QComboBox* LstClass = nullptr;
    QCheckBox* ChkDME = nullptr;
    QLineEdit* EdLat = nullptr;
    QLineEdit* EdLon = nullptr;

private:
    TKind FKind;
    INodePtr FRecord;
};
