#include "FGoto.h"

#include "components/PropGridRows.h"
#include "foundation/MapTypes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

QString RegionalNumberText(double AValue)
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

// One box: a number within the limit stays as typed, else the coordinate
// parser's reading replaces it; empty or unreadable (0) is refused.
bool ValidateCoordinateEdit(QLineEdit* AEdit, double ALimit, double (*AParse)(QStringView))
{
    const QString text = AEdit->text().trimmed();
    if (text.isEmpty()) {
        MarkEditRefused(AEdit);
        return false;
    }
    double value = 0;
    if (ReadRegionalNumber(text, value) && value >= -ALimit && value <= ALimit)
        return true;
    value = AParse(text);
    if (value == 0) {
        MarkEditRefused(AEdit);
        return false;
    }
    AEdit->setText(RegionalNumberText(value));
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
    return ValidateCoordinateEdit(EdLat, 90, ParseLatitude) && ValidateCoordinateEdit(EdLon, 180, ParseLongitude);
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
