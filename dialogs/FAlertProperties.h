#pragma once
// The alert element "Alert" and its editor "Alert Properties".
//
// An alert is an element of the navigation database's alert list (in memory
// only, for one run). Every value is text: Type "0".."3" (minute timer, clock
// time, distance to destination, altitude), Enabled and Speak as "-1"/"0",
// Message, Minutes, Start, Clock, DistRem, Alt, MSLorAGL "0"/"1", UpDown
// "1".."3". Saving one type leaves the other types' attributes alone.
//
// Start and Clock are UTC date-time texts in one fixed form
// ("yyyy-MM-dd hh:mm:ss", AlertDateTimeText), which every writer uses and the
// main window's evaluation reads back whatever the user's regional settings;
// ReadAlertDateTime also reads the user's regional date-time forms.
#include "components/FDlgBase.h"
#include "foundation/CorDOM.h"
#include "foundation/UDateTime.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TVoice;

// The fixed text of a UTC date and time kept in an alert.
QString AlertDateTimeText(TDateTime AValue);
// Reads such a text (or the user's regional date-time form); false when it
// is none.
bool ReadAlertDateTime(const QString& AText, TDateTime& AValue);
// An alert's Boolean attribute: "-1"/"0" (and the other texts the
// configuration reads as Booleans), ADefault when missing or unreadable.
bool AlertBool(const INodePtr& AAlert, const char* AName, bool ADefault);
// "-1" or "0".
QString AlertBoolText(bool AValue);

class TFormAlertProperties : public TFormBaseDialog
{
public:
    explicit TFormAlertProperties(QWidget* AOwner = nullptr);
    ~TFormAlertProperties() override;

    const INodePtr& Node() const { return FNode; }
    // Keeps the element and fills the window from it.
    void SetNode(const INodePtr& ANode);

    void PopulateForm();
    // Checks the page of the selected type; on failure the box that failed
    // has the focus.
    bool Validate();
    void SaveForm();
    // The Test button: speaks the message as typed.
    void BtnTestVoiceClick();

    // The clock of the checks (the current UTC time); tests set their own.
    std::function<TDateTime()> Now;
    // The due time of a clock alert worked out by Validate.
    TDateTime FTime = 0;

    QCheckBox* ChkEnabled = nullptr;
    QLineEdit* EdMessage = nullptr;
    QCheckBox* ChkSpeak = nullptr;
    QPushButton* BtnTestVoice = nullptr;
    QComboBox* LstAlertType = nullptr;
    QStackedWidget* Pages = nullptr;
    QLineEdit* EdMinutes = nullptr;
    QLineEdit* EdClockTime = nullptr;
    QLineEdit* EdDistToDest = nullptr;
    QLineEdit* EdAltitude = nullptr;
    QComboBox* LstMslAgl = nullptr;
    QComboBox* LstUpDown = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    int CenterOffsetTop() const override { return -height() / 2; }

private:
    void ChkSpeakClick();

    INodePtr FNode;
    // Made on first use by the Test button.
    std::unique_ptr<TVoice> Voice;
};
