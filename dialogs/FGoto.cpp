#include "FGoto.h"

#include "components/PropGridRows.h"
#include "foundation/MapTypes.h"
#include "foundation/UInvariantNumbers.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

QString RegionalNumberText(double AValue)
{
    // Fifteen significant digits, as a person reads a number: the double
    // nearest to 42.947 shows as 42.947, not as 42.94700000000001.
    const QString point = QLocale().decimalPoint();
    return FormatGeneral(AValue, 15, point.isEmpty() ? QChar(u'.') : point[0]);
}

QString RegionalNumberExactText(double AValue)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(AValue, 'f', QLocale::FloatingPointShortest);
}

bool ReadRegionalNumber(const QString& AText, double& AValue)
{
    return TryStrToFloatRegional(AText.trimmed(), AValue);
}

void MarkEditRefused(QLineEdit* AEdit)
{
    AEdit->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
    AEdit->setFocus();
}

// One box: a number within the range stays as typed; a hemisphere-letter
// degree text of the box's axis within the range, or a number typed with a
// point under a comma locale, is replaced by its value; anything else is
// refused.
bool ValidateCoordinateEdit(QLineEdit* AEdit, bool ALatitude)
{
    const QString text = AEdit->text().trimmed();
    const double limit = ALatitude ? 90 : 180;
    double value = 0;
    if (ReadRegionalNumber(text, value) && value >= -limit && value <= limit)
        return true;
    if (!(ALatitude ? IsValidLatitudeText(text) : IsValidLongitudeText(text))) {
        MarkEditRefused(AEdit);
        return false;
    }
    AEdit->setText(RegionalNumberText(ALatitude ? TextToLatitude(text) : TextToLongitude(text)));
    return true;
}

TFormGoto::TFormGoto(QWidget* AOwner) : TForm(AOwner)
{
    setWindowTitle(QStringLiteral("Go to Lat, Lon"));
    EdLat = new QLineEdit(this);
    EdLon = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Latitude"), EdLat);
    form->addRow(QStringLiteral("Longitude"), EdLon);
    auto* buttons = new QDialogButtonBox(this);
    Button1 = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    BtnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (Validate())
            accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(260);
}

bool TFormGoto::Validate()
{
    return ValidateCoordinateEdit(EdLat, true) && ValidateCoordinateEdit(EdLon, false);
}

bool TFormGoto::Execute(QWidget* AOwner, double& ALat, double& ALon)
{
    TFormGoto form(AOwner);
    form.EdLat->setText(RegionalNumberText(ALat));
    form.EdLon->setText(RegionalNumberText(ALon));
    if (form.exec() != QDialog::Accepted)
        return false;
    if (!ReadRegionalNumber(form.EdLat->text(), ALat))
        ALat = 0;
    if (!ReadRegionalNumber(form.EdLon->text(), ALon))
        ALon = 0;
    return true;
}
