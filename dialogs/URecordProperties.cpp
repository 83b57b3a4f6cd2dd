/*
 * Builds the property windows of navigation records and carries values between their boxes and the
 * record's attributes. The base constructor lays out the common window and the empty form; the
 * derived constructor then appends its rows through AddEdit and AddRow, which need that form to
 * exist. PopulateForm stores the record and fills the boxes; until it has been given one, saving
 * and centring do nothing. OK runs Validate, which trims the boxes in place, and goes on to
 * SaveForm when nothing was refused, so SaveForm converts the coordinates without checking them
 * again.
 */
#include "URecordProperties.h"

#include "UMainWindowServices.h"

#include "foundation/UInvariantNumbers.h"
#include "navdb/UNavData.h"
#include "platform/UMessages.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char* const RefusedProperty = "halvexRefused";

// The refusal is kept as a property beside the colour, so IsMarkedRefused can tell it without
// reading the style sheet.
void MarkRefused(QLineEdit* AEdit)
{
    AEdit->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
    AEdit->setProperty(RefusedProperty, true);
    AEdit->setFocus();
}

} // namespace

TFormRecordProps::TFormRecordProps(QWidget* AOwner, const QString& ACaption) : TFormBaseDialog(AOwner)
{
    setWindowTitle(ACaption);
    setFont(QFont(QStringLiteral("Segoe UI")));
    Pages = new QTabWidget(this);
    General = new QWidget(Pages);
    Pages->addTab(General, QStringLiteral("General"));
    auto* generalLayout = new QVBoxLayout(General);
    // The identifier on its blue frame.
    auto* identRow = new QHBoxLayout;
    identRow->addWidget(new QLabel(QStringLiteral("ICAO ID:  "), General));
    auto* frame = new QFrame(General);
    frame->setStyleSheet(QStringLiteral("QFrame { background: #3060C0; }"));
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(4, 4, 4, 4);
    EdICAO = new QLineEdit(frame);
    QFont identFont = font();
    identFont.setBold(true);
    identFont.setPixelSize(19);
    EdICAO->setFont(identFont);
    EdICAO->setStyleSheet(QStringLiteral("QLineEdit { color: blue; background: white; }"));
    EdICAO->setFixedWidth(120);
    frameLayout->addWidget(EdICAO);
    identRow->addWidget(frame);
    identRow->addStretch();
    generalLayout->addLayout(identRow);
    FForm = new QFormLayout;
    FForm->setLabelAlignment(Qt::AlignLeft);
    generalLayout->addLayout(FForm);
    generalLayout->addStretch();

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCenterMap = new QPushButton(QStringLiteral("Center Map"), this);
    SetButtonModalResult(Button1, mrOk);
    SetButtonModalResult(BtnCancel, mrCancel);
    // The button carries mrOk, so a refused Validate has to put mrNone in its place to keep the
    // window open; SaveForm is then skipped and the record stays untouched.
    OnClick(Button1, [this] {
        if (Validate())
            SaveForm();
        else
            SetModalResult(mrNone);
    });
    OnClick(BtnCenterMap, [this] { BtnCenterMapClick(); });
    auto* right = new QVBoxLayout;
    right->addWidget(Button1);
    right->addWidget(BtnCancel);
    right->addWidget(BtnCenterMap);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Pages, 1);
    top->addLayout(right);
    StatBar = new QLabel(this);
    StatBar->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(StatBar);
    resize(440, 300);
}

// Rows appear in the order of the calls. The General page owns the box as its Qt parent, so
// callers may keep the plain pointer but must not delete it.
QLineEdit* TFormRecordProps::AddEdit(const char* ALabel)
{
    auto* edit = new QLineEdit(General);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(12);
    edit->setFont(bold);
    AddRow(ALabel, edit);
    return edit;
}

void TFormRecordProps::AddRow(const char* ALabel, QWidget* AWidget)
{
    // Widgets made without a parent, such as the class list, get their owner here.
    AWidget->setParent(General);
    FForm->addRow(QString::fromLatin1(ALabel), AWidget);
}

bool TFormRecordProps::ValidateIdent()
{
    // Trimming comes first, so an identifier of blanks alone counts as empty and is refused.
    EdICAO->setText(EdICAO->text().trimmed());
    if (!EdICAO->text().isEmpty())
        return true;
    EdICAO->setFocus();
    return false;
}

// Both boxes are trimmed before either is checked, and the check stops at the first refusal: with
// two bad coordinates the latitude alone is marked and focused.
bool TFormRecordProps::ValidateLatLon(QLineEdit* ALat, QLineEdit* ALon)
{
    ALat->setText(ALat->text().trimmed());
    ALon->setText(ALon->text().trimmed());
    if (!IsValidLatitudeText(ALat->text())) {
        MarkRefused(ALat);
        return false;
    }
    if (!IsValidLongitudeText(ALon->text())) {
        MarkRefused(ALon);
        return false;
    }
    return true;
}

bool TFormRecordProps::IsMarkedRefused(const QLineEdit* AEdit)
{
    return AEdit->property(RefusedProperty).toBool();
}

QString TFormRecordProps::CoordinateText(const QString& AText, bool ALatitude)
{
    const QString text = AText.trimmed();
    double value = 0;
    // A text that already reads as a number is stored as typed, so "42.80" keeps its final zero
    // instead of being formatted anew.
    if (TryStrToFloatInv(text, value))
        return text;
    return FloatToStrInv(ALatitude ? TextToLatitude(text) : TextToLongitude(text));
}

void TFormRecordProps::CenterMapOn(const TLatLon& APosition)
{
    // The message carries the address of this local copy, which ends with the call; a receiver
    // that needs the position later must copy it.
    TLatLon position = APosition;
    SendMessage(MainWindowReceiver(), UM_CENTERMAP, WPARAM(&position), 0);
}

TLatLon RecordLatLon(const INodePtr& ANode)
{
    return ANode ? GetNodeLatLon(ANode) : TLatLon();
}

// ---- records with a position ----

#include <QCheckBox>
#include <QComboBox>

// The kind decides which boxes exist, and the pointers of the others stay null. EdName and EdFreq
// are made together, as are LstClass and ChkDME, so the other methods test one pointer of each
// pair instead of the kind.
TFormPointProps::TFormPointProps(QWidget* AOwner, const QString& ACaption, TKind AKind)
    : TFormRecordProps(AOwner, ACaption), FKind(AKind)
{
    if (AKind != pkFix) {
        EdName = AddEdit("Name: ");
        EdFreq = AddEdit("Frequency:  ");
    }
    if (AKind == pkVOR) {
        LstClass = new QComboBox;
        LstClass->addItems({QString(), QStringLiteral("High-Altitude/Long-Range"),
                            QStringLiteral("Low-Altitude/Medium-Range"), QStringLiteral("Terminal/Short-Range")});
        // Filling an empty list selects its first entry, so the selection is taken back until a
        // record supplies a class.
        LstClass->setCurrentIndex(-1);
        AddRow("Class:", LstClass);
        ChkDME = new QCheckBox(QStringLiteral("DME"));
        AddRow("", ChkDME);
    }
    EdLat = AddEdit("Latitude: ");
    EdLon = AddEdit("Longitude: ");
}

void TFormPointProps::PopulateForm(const INodePtr& ARecord)
{
    FRecord = ARecord;
    if (!ARecord)
        return;
    EdICAO->setText(ARecord->GetAttr(u"ID"));
    if (EdName) {
        EdName->setText(ARecord->GetAttr(u"Name"));
        EdFreq->setText(ARecord->GetAttr(u"Freq"));
    }
    if (LstClass) {
        // The first letter picks the entry: "H" is found at 0 and gives 1, "T" gives 3, and an
        // unknown letter gives -1 + 1 = 0, the blank entry.
        const QString cls = ARecord->GetAttr(u"Class");
        if (!cls.isEmpty())
            LstClass->setCurrentIndex(std::max(0, int(QStringView(u"HLT").indexOf(cls.at(0))) + 1));
        ChkDME->setChecked(!ARecord->GetAttr(u"DME").isEmpty());
    }
    EdLat->setText(ARecord->GetAttr(u"Lat"));
    EdLon->setText(ARecord->GetAttr(u"Lon"));
}

bool TFormPointProps::Validate()
{
    return ValidateIdent() && ValidateLatLon(EdLat, EdLon);
}

void TFormPointProps::SaveForm()
{
    if (!FRecord)
        return;
    FRecord->SetAttr(u"ID", EdICAO->text());
    if (EdName) {
        FRecord->SetAttr(u"Name", EdName->text());
        FRecord->SetAttr(u"Freq", EdFreq->text());
    }
    FRecord->SetAttr(u"Lat", CoordinateText(EdLat->text(), true));
    FRecord->SetAttr(u"Lon", CoordinateText(EdLon->text(), false));
    if (LstClass) {
        const int index = LstClass->currentIndex();
        // The reverse of the mapping in PopulateForm: entry 2 stores "L", while the blank entry
        // (0) and no selection (-1) both store an empty class.
        FRecord->SetAttr(u"Class", index >= 1 && index <= 3 ? QString(QStringView(u"HLT").at(index - 1)) : QString());
        FRecord->SetAttr(u"DME", ChkDME->isChecked() ? QStringLiteral("D") : QString());
    }
}

void TFormPointProps::BtnCenterMapClick()
{
    // The position comes from the record, not from the boxes, so coordinates typed but not yet
    // saved do not move the map.
    if (FRecord)
        CenterMapOn(RecordLatLon(FRecord));
}
