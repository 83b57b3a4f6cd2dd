#pragma once
// The coordinate converter "Coordinate Conversion" of the command "Convert
// Coordinates...": latitudes and longitudes between decimal degrees and
// hemisphere-letter degree-minute-second texts, one at a time or as a
// position on one line. A decimal box that is not a number is told in an
// error box; the boxes then stay as they were.
#include "components/UDialogFont.h"

class QLineEdit;
class QPushButton;

class TFormCoordConvert : public TForm
{
public:
    explicit TFormCoordConvert(QWidget* AOwner = nullptr);

    // The command: the converter, shown modally.
    static void Execute(QWidget* AOwner);

    void Button1Click(); // "<----": decimal to text
    void Button2Click(); // "---->": text to decimal
    void Button3Click(); // "To Decimal v": the one-line position

    QLineEdit* EdLat1 = nullptr;
    QLineEdit* EdLon1 = nullptr;
    QLineEdit* EdLat2 = nullptr;
    QLineEdit* EdLon2 = nullptr;
    QLineEdit* EdLatLonDMS = nullptr;
    QLineEdit* EdLatLonDec = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr; // "To Deg-Min-Sec ^": no action
    QPushButton* BtnClose = nullptr;
};
