/*
 * Moves a waypoint's attributes into edit boxes and back, with a lookup of the typed identifier in
 * between. SetNode fills the boxes, and typing in the ID box raises FIDChanged, which makes
 * leaving that box or pressing OK run LookUpID once. A database record found there, or picked
 * through the search button, goes through FillFromRecord. Up to this point only the boxes change;
 * BtnOKClick validates them and then lets SaveForm write the element.
 */
#include "FWaypoint.h"

#include "FGoto.h"
#include "UMainWindowServices.h"

#include "foundation/MapTypes.h"
#include "navdb/UNavData.h"
#include "platform/UMessages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormWaypoint::TFormWaypoint(QWidget* AOwner) : TFormBaseDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Waypoint Properties"));
    auto* grid = new QGridLayout;
    QFont bold = font();
    bold.setBold(true);
    int row = 0;
    // Each call takes the next grid row: caption, control and an optional remark. The ID row below
    // is laid out by hand because it holds two widgets and a hidden label, so it has to advance
    // row itself.
    auto addRow = [&](const QString& ACaption, QWidget* AControl, const QString& ARemark = QString()) {
        grid->addWidget(new QLabel(ACaption, this), row, 0, Qt::AlignRight);
        grid->addWidget(AControl, row, 1);
        if (!ARemark.isEmpty())
            grid->addWidget(new QLabel(ARemark, this), row, 2);
        ++row;
    };
    auto edit = [&] {
        auto* e = new QLineEdit(this);
        e->setFont(bold);
        return e;
    };
    LstType = new QComboBox(this);
    LstType->setEditable(true);
    // Without NoInsert, Enter in the editable box would add the typed text to the list of types.
    LstType->setInsertPolicy(QComboBox::NoInsert);
    LstType->addItems({QStringLiteral("Airport"), QStringLiteral("Intersection"), QStringLiteral("NDB"),
                       QStringLiteral("VOR"), QStringLiteral("User")});
    LstType->setCurrentIndex(-1);
    addRow(QStringLiteral("Type:"), LstType);
    EdID = edit();
    BtnSearch = new QPushButton(QStringLiteral("Search..."), this);
    BtnSearch->setAutoDefault(false);
    auto* idBox = new QWidget(this);
    auto* idLayout = new QHBoxLayout(idBox);
    idLayout->setContentsMargins(0, 0, 0, 0);
    idLayout->addWidget(EdID);
    idLayout->addWidget(BtnSearch);
    LblError = new QLabel(QStringLiteral("Could not find the specified waypoint."), this);
    LblError->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    LblError->hide();
    grid->addWidget(new QLabel(QStringLiteral("ID/Label:"), this), row, 0, Qt::AlignRight);
    grid->addWidget(idBox, row, 1);
    grid->addWidget(LblError, row++, 2);
    EdName = edit();
    addRow(QStringLiteral("Name/Remarks:"), EdName);
    EdFreq = edit();
    addRow(QStringLiteral("Frequency:"), EdFreq, QStringLiteral("(if a transmitting navaid)"));
    EdAirway = edit();
    addRow(QStringLiteral("Airway:"), EdAirway, QStringLiteral("(leading to this point)"));
    EdAlt = edit();
    addRow(QStringLiteral("Altitude/Speed:"), EdAlt, QStringLiteral("(minimum crossing alt. or elevation MSL)"));
    EdLat = edit();
    addRow(QStringLiteral("Latitude:"), EdLat, QStringLiteral("(e.g 42.908 or N42 48 10.25)"));
    EdLon = edit();
    addRow(QStringLiteral("Longitude:"), EdLon, QStringLiteral("(e.g -88.03 or W88 1 3.45)"));

    auto* buttons = new QDialogButtonBox(this);
    // ActionRole keeps the button box from emitting accepted or rejected, so OK can close the
    // dialog only through BtnOKClick and its validation.
    BtnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
    BtnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::ActionRole);
    BtnOK->setDefault(true);
    BtnCancel->setAutoDefault(false);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearchClick(); });
    // textEdited fires for the user's typing but not for setText, so filling the form from an
    // element or a record does not ask for another lookup.
    connect(EdID, &QLineEdit::textEdited, this, [this] { FIDChanged = true; });
    // editingFinished comes both on Enter and on loss of focus. The flag is cleared before the
    // lookup, so one change of the ID is looked up once, and merely passing through the box does
    // not overwrite the other fields.
    connect(EdID, &QLineEdit::editingFinished, this, [this] {
        if (FIDChanged) {
            FIDChanged = false;
            LookUpID();
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    EdID->setFocus();
}

bool TFormWaypoint::Edit(QWidget* AOwner, const INodePtr& AWaypoint)
{
    TFormWaypoint form(AOwner);
    form.SetNode(AWaypoint);
    return form.exec() == QDialog::Accepted;
}

// Keeps the pointer itself, so SaveForm later writes to the caller's element. With null the boxes
// stay as they are and SaveForm does nothing.
void TFormWaypoint::SetNode(const INodePtr& ANode)
{
    FNode = ANode;
    if (!FNode)
        return;
    EdID->setText(FNode->GetAttr(u"ID"));
    EdName->setText(FNode->GetAttr(u"Descr"));
    EdLat->setText(FNode->GetAttr(u"Lat"));
    EdLon->setText(FNode->GetAttr(u"Lon"));
    EdAlt->setText(FNode->GetAttr(u"Altitude"));
    LstType->setEditText(FNode->GetAttr(u"Type"));
    EdAirway->setText(FNode->GetAttr(u"Airway"));
    EdFreq->setText(FNode->GetAttr(u"Freq"));
    // The identifier just loaded counts as unchanged; a lookup would replace the plan's own values
    // with the database's.
    FIDChanged = false;
}

bool TFormWaypoint::Validate()
{
    if (EdID->text().trimmed().isEmpty()) {
        MarkEditRefused(EdID);
        return false;
    }
    // The && stops at the first bad box, so the longitude is not checked, or marked, while the
    // latitude is refused.
    return ValidateCoordinateEdit(EdLat, true) && ValidateCoordinateEdit(EdLon, false);
}

// Writes the box texts without checking them, so Validate has to come first. The coordinates are
// stored as the text shown, in the user's number format, which is what PlanNumber can read back.
void TFormWaypoint::SaveForm()
{
    if (!FNode)
        return;
    FNode->SetAttr(u"ID", EdID->text().trimmed());
    FNode->SetAttr(u"Lat", EdLat->text().trimmed());
    FNode->SetAttr(u"Lon", EdLon->text().trimmed());
    FNode->SetAttr(u"Descr", EdName->text().trimmed());
    FNode->SetAttr(u"Type", LstType->currentText().trimmed());
    FNode->SetAttr(u"Airway", EdAirway->text().trimmed());
    FNode->SetAttr(u"Freq", EdFreq->text().trimmed());
    FNode->SetAttr(u"Altitude", EdAlt->text());
}

void TFormWaypoint::BtnOKClick()
{
    // A changed ID that the user confirms with Enter is looked up first.
    if (FIDChanged) {
        FIDChanged = false;
        LookUpID();
    }
    // A failed lookup does not block OK: LookUpID then only shows its label, and an unknown
    // identifier with valid coordinates is still saved.
    if (!Validate())
        return;
    SaveForm();
    accept();
}

void TFormWaypoint::LookUpID()
{
    const QString id = EdID->text().trimmed().toUpper();
    if (id.isEmpty())
        return;
    // The database goes first, so an identifier that could also be read as coordinates yields its
    // record. Without a loaded NavData the text goes straight to the coordinate reading.
    if (const INodePtr record = NavData ? NavData->FindMapFeatureByID(id) : nullptr) {
        FillFromRecord(record);
        return;
    }
    TLatLon position;
    // For example, "4710N00830E" is 47 degrees 10 minutes north and 8 degrees 30 minutes east, so
    // the longitude box gets 8.5. The ID box keeps the typed text as the label, and the focus
    // moves to the name.
    if (ParseCompactLatLon(id, position)) {
        EdLat->setText(RegionalNumberText(position.Latitude));
        EdLon->setText(RegionalNumberText(position.Longitude));
        LstType->setEditText(QStringLiteral("User"));
        EdName->setFocus();
        LblError->hide();
        return;
    }
    // The other boxes keep their contents; the label goes away at the next successful lookup or
    // picked record.
    LblError->show();
}

// ARecord must not be null. The boxes filled here are overwritten even where the record holds no
// value, while the airway stays, since it belongs to the route and not to the record.
void TFormWaypoint::FillFromRecord(const INodePtr& ARecord)
{
    LblError->hide();
    EdID->setText(ARecord->GetAttr(u"ID"));
    // Records of the navigation database hold invariant numbers; the plan
    // holds regional ones.
    const TLatLon position = LatLonFromStrings(ARecord->GetAttr(u"Lat"), ARecord->GetAttr(u"Lon"));
    EdLat->setText(RegionalNumberText(position.Latitude));
    EdLon->setText(RegionalNumberText(position.Longitude));
    EdFreq->setText(ARecord->GetAttr(u"Freq"));
    EdAlt->setText(ARecord->GetAttr(u"Alt"));
    EdName->setText(ARecord->GetAttr(u"Name"));
    const QString kind = ARecord->GetNodeName().toUpper();
    // The record's element name decides the type, in any letter case: a "Fix" record becomes
    // "Intersection", and an unlisted name gives an empty text.
    const QString type = kind == u"AIRPORT" ? QStringLiteral("Airport")
                         : kind == u"FIX"   ? QStringLiteral("Intersection")
                         : kind == u"NDB"   ? QStringLiteral("NDB")
                         : kind == u"VOR"   ? QStringLiteral("VOR")
                         : kind == u"USER"  ? QStringLiteral("User")
                                            : QString();
    LstType->setCurrentIndex(LstType->findText(type));
    // With no matching entry the edit text is blanked too, so that the type of the previous
    // waypoint cannot remain in the box.
    if (type.isEmpty())
        LstType->setEditText(QString());
}

void TFormWaypoint::BtnSearchClick()
{
    const INodePtr result = NewNode(QStringLiteral("Result"), ntElement);
    result->SetAttr(u"Text", EdID->text().toUpper());
    // The message carries a bare pointer, so result has to stay alive until the call returns. The
    // answer comes back as a child of that node; when there is none, the form is left alone.
    SendMessage(MainWindowReceiver(), UM_SEARCHDB, WPARAM(result.get()));
    if (const INodePtr picked = result->GetNodeList()->GetItem(0))
        FillFromRecord(picked);
}
