#pragma once
// The go-to window "Go to Lat, Lon" of the command "Center At (Lat,Lon)...":
// a latitude and a longitude, as numbers or as hemisphere-letter degree texts
// ("N45 30"), which OK turns into numbers. A box that holds no position on
// the globe turns yellow, gets the focus and keeps the window open; no
// message is shown.
#include "components/UDialogFont.h"

#include <QStringView>

class QLineEdit;
class QPushButton;

class TFormGoto : public TForm
{
public:
    explicit TFormGoto(QWidget* AOwner = nullptr);

    // The whole command: shows ALat and ALon (the map's centre) modally; on
    // OK they become the two boxes read as numbers (0 when unreadable) and
    // the answer is true.
    static bool Execute(QWidget* AOwner, double& ALat, double& ALon);

    // Checks both boxes, writing a converted coordinate text back as a
    // number; false (the failing box focused and yellow) when one is refused.
    bool Validate();

    QLineEdit* EdLat = nullptr;
    QLineEdit* EdLon = nullptr;
    QPushButton* Button1 = nullptr; // "OK"
    QPushButton* BtnCancel = nullptr;
};

// A number in the user's regional format, as the small windows show one.
QString RegionalNumberText(double AValue);
// The same with every digit the number needs to read back to the same value:
// for positions kept in a plan, which are saved again.
QString RegionalNumberExactText(double AValue);
// The trimmed text read as a number in the user's regional format; false
// when it is none.
bool ReadRegionalNumber(const QString& AText, double& AValue);
// A refused box turns yellow and gets the focus.
void MarkEditRefused(QLineEdit* AEdit);
// A coordinate box of a latitude (ALatitude) or a longitude: a number within
// -90 .. 90 (-180 .. 180) stays as typed; any other text that
// IsValidLatitudeText (IsValidLongitudeText) accepts is replaced by its value
// in the regional format; everything else, the empty text included, is
// refused (the box turns yellow and gets the focus).
bool ValidateCoordinateEdit(QLineEdit* AEdit, bool ALatitude);
