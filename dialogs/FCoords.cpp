/*
 * Converts coordinates between the text boxes of a small modal dialog. The click handlers read
 * their source boxes, pass the text through the parsers and formatters of the foundation code and
 * write the result to the opposite boxes. Nothing is kept besides the box contents, so the
 * handlers can run in any order. Decimal numbers are read and written in the regional format.
 */
#include "FCoords.h"

#include "FGoto.h"
#include "UMainWindowServices.h"

#include "components/PropGridRows.h"
#include "foundation/MapTypes.h"
#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Serves as the window title and as the title of the error box.
const QString Caption = QStringLiteral("Coordinate Conversion");

} // namespace

TFormCoordConvert::TFormCoordConvert(QWidget* AOwner) : TForm(AOwner)
{
    setWindowTitle(Caption);
    EdLat1 = new QLineEdit(this);
    EdLon1 = new QLineEdit(this);
    EdLat2 = new QLineEdit(this);
    EdLon2 = new QLineEdit(this);
    EdLatLonDMS = new QLineEdit(this);
    EdLatLonDec = new QLineEdit(this);
    Button1 = new QPushButton(QStringLiteral("<----"), this);
    Button2 = new QPushButton(QStringLiteral("---->"), this);
    Button3 = new QPushButton(QStringLiteral("To Decimal v"), this);
    Button4 = new QPushButton(QStringLiteral("To Deg-Min-Sec ^"), this);
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    // With autoDefault off, Enter in an edit box does not press one of these buttons and so starts
    // no conversion and does not close the dialog.
    for (QPushButton* button : {Button1, Button2, Button3, Button4, BtnClose})
        button->setAutoDefault(false);

    auto* upper = new QGridLayout;
    upper->addWidget(new QLabel(QStringLiteral("Latitude (e.g. N52\u00B0 10' 31.19\")"), this), 0, 0);
    upper->addWidget(EdLat1, 1, 0);
    upper->addWidget(EdLat2, 1, 2);
    upper->addWidget(new QLabel(QStringLiteral("Longitude (e.g. E20\u00B0 57' 51.24\")"), this), 2, 0);
    upper->addWidget(EdLon1, 3, 0);
    upper->addWidget(EdLon2, 3, 2);
    auto* arrows = new QVBoxLayout;
    arrows->addWidget(Button1);
    arrows->addWidget(Button2);
    // The arrows span grid rows 1 to 3, which places them between the latitude and longitude boxes
    // of both sides.
    upper->addLayout(arrows, 1, 1, 3, 1);
    auto* lower = new QGridLayout;
    lower->addWidget(EdLatLonDMS, 0, 0, 1, 2);
    lower->addWidget(Button3, 1, 0);
    lower->addWidget(Button4, 1, 1);
    lower->addWidget(EdLatLonDec, 2, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addSpacing(12);
    layout->addLayout(lower);
    layout->addWidget(BtnClose, 0, Qt::AlignRight);
    setMinimumWidth(480);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The form lives on the stack for the length of the modal run, so the boxes start empty each time.
void TFormCoordConvert::Execute(QWidget* AOwner)
{
    TFormCoordConvert form(AOwner);
    form.exec();
}

// Works from the right-hand decimal boxes to the left-hand ones. An empty box is skipped and its
// counterpart keeps its text.
void TFormCoordConvert::Button1Click()
{
    // Both boxes are read before either is written, so a refused number
    // changes nothing; the user is told why in a box.
    try {
        const QString lat = EdLat2->text().trimmed(), lon = EdLon2->text().trimmed();
        // The 0 for an empty box is a filler that is not shown: with no latitude and a longitude
        // of 20, EdLon1 alone is written.
        const double latValue = lat.isEmpty() ? 0 : StrToFloatRegional(lat);
        const double lonValue = lon.isEmpty() ? 0 : StrToFloatRegional(lon);
        if (!lat.isEmpty())
            EdLat1->setText(LatitudeToDMS(latValue, 2));
        if (!lon.isEmpty())
            EdLon1->setText(LongitudeToDMS(lonValue, 2));
    } catch (const Exception& e) {
        Log(QStringLiteral("Coordinate conversion: ") + e.Message());
        DialogMessageBox(this, QMessageBox::Critical, Caption, e.Message());
    }
}

// The reverse way, left to right. Latitude and longitude are handled independently, so one of them
// can be converted alone.
void TFormCoordConvert::Button2Click()
{
    const QString lat = EdLat1->text().trimmed(), lon = EdLon1->text().trimmed();
    if (!lat.isEmpty())
        EdLat2->setText(RegionalNumberText(ParseLatitude(lat)));
    if (!lon.isEmpty())
        EdLon2->setText(RegionalNumberText(ParseLongitude(lon)));
}

// Splits the one-line position into latitude and longitude, in that order, and writes the two
// decimals joined by a comma.
void TFormCoordConvert::Button3Click()
{
    const QString text = EdLatLonDMS->text().trimmed();
    // A comma takes precedence over blanks as the separator, so "N52 10 31, E20 57 51" gives two
    // pieces with their inner blanks intact. Without a comma, a run of blanks or tabs separates,
    // so neither coordinate may then contain a blank.
    QStringList pieces = text.contains(u',') ? text.split(u',')
                                            : text.split(QRegularExpression(QStringLiteral("[ \t]+")));
    // Splitting at a comma leaves the blank that follows it on the second piece.
    for (QString& piece : pieces)
        piece = piece.trimmed();
    // With fewer than two pieces the decimal box keeps its text; pieces after the second are
    // ignored.
    if (pieces.size() >= 2)
        EdLatLonDec->setText(RegionalNumberText(ParseLatitude(pieces[0])) + u',' +
                             RegionalNumberText(ParseLongitude(pieces[1])));
}
