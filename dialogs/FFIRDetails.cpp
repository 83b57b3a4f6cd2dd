/*
 * Edits one flight information region and lets the user mark its boundary points. PopulateForm
 * must run first: it stores the region, sizes the marks in FSel to its points and fills the boxes;
 * until then saving and centring do nothing. The point list reads its cells from the region and
 * FSel on demand. Each window adds itself to a shared list, so that code drawing the map can find
 * it through OpenWindows and ask GetSelected.
 */
#include "FFIRDetails.h"

#include "FGoto.h"
#include "UMainWindowServices.h"

#include "components/VGrids.h"
#include "navdb/UFlightInfoRegions.h"
#include "platform/UMessages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

std::vector<TFormFIRProperties*>& Windows()
{
    static std::vector<TFormFIRProperties*> windows;
    return windows;
}

double BoxNumber(const QLineEdit* AEdit, bool ALatitude)
{
    // The regional reading is tried first, and only a text it refuses is read as degrees. Call
    // this only for a text that ValidateLatLon has accepted, since no failure is reported from
    // here.
    double value = 0;
    if (ReadRegionalNumber(AEdit->text(), value))
        return value;
    // A degrees text passed the check: its reading is the number.
    return ALatitude ? TextToLatitude(AEdit->text()) : TextToLongitude(AEdit->text());
}

} // namespace

TFormFIRProperties::TFormFIRProperties(QWidget* AOwner) : TFormRecordProps(AOwner, QStringLiteral("FIR Properties"))
{
    Windows().push_back(this);
    EdName = AddEdit("Name: ");
    EdCountry = AddEdit("Country: ");
    EdLat = AddEdit("Latitude: ");
    EdLon = AddEdit("Longitude: ");
    ChkVisible = new QCheckBox(QStringLiteral("Visible"));
    AddRow("", ChkVisible);

    LstData = new TVirtGrid(Pages);
    for (const char* caption : {"Selected", "Latitude", "Longitude"}) {
        TGridColumn& column = LstData->Columns().Add();
        column.SetCaption(QString::fromLatin1(caption));
        column.SetWidth(100);
        column.SetAlignment(taRightJustify);
    }
    LstData->Loaded();
    LstData->OnQueryItem = [this](int ARow, int AColumn) -> QString {
        // The list may ask for cells before PopulateForm or after a close has emptied FSel; such
        // rows come out blank. The range test must stay ahead of GetPoint.
        if (!FFIR || ARow < 0 || ARow >= int(FSel.size()) || !FFIR->Vector())
            return QString();
        const TLatLon* point = FFIR->Vector()->GetPoint(ARow);
        switch (AColumn) {
        case 0:
            return FSel[std::size_t(ARow)] ? QStringLiteral("YES") : QString();
        case 1:
            return RegionalNumberText(point->Latitude);
        case 2:
            return RegionalNumberText(point->Longitude);
        default:
            return QString();
        }
    };
    LstData->OnMouseDown = [this](Qt::MouseButton AButton, Qt::KeyboardModifiers, int X, int Y) {
        if (AButton != Qt::LeftButton)
            return;
        // Both start at -1, so a click that hits no cell is turned away by ListCellClick.
        int col = -1, row = -1;
        LstData->ClientToGrid(QPoint(X, Y), col, row);
        ListCellClick(row, col);
    };
    LstData->OnChange = [this](TBaseVirtListBox&, int) { UpdateStatus(); };
    Pages->addTab(LstData, QStringLiteral("Perimeter Data"));
    connect(Pages, &QTabWidget::currentChanged, this, [this] { UpdateStatus(); });
    OnShow = [this] { UpdateStatus(); };
}

TFormFIRProperties::~TFormFIRProperties()
{
    std::erase(Windows(), this);
}

std::vector<TFormFIRProperties*> TFormFIRProperties::OpenWindows()
{
    return Windows();
}

void TFormFIRProperties::closeEvent(QCloseEvent* AEvent)
{
    // The base class goes first because it decides whether the close is accepted. A refused close
    // keeps the window listed and its marks intact.
    TFormRecordProps::closeEvent(AEvent);
    if (AEvent->isAccepted()) {
        // The destructor erases again for a window that never got a close event; a second erase
        // finds nothing.
        std::erase(Windows(), this);
        FSel.clear();
        PostMessage(MainWindowReceiver(), UM_REDRAWMAP);
    }
}

void TFormFIRProperties::PopulateForm(TFlightInfoRegion* AFIR)
{
    // A region without points is not taken over: the window keeps what it showed before, and FFIR
    // stays as it was.
    if (!AFIR || AFIR->NumPoints() == 0)
        return;
    FFIR = AFIR;
    setWindowTitle(QStringLiteral("FIR Data: %1 (%2, %3)").arg(AFIR->ICAO(), AFIR->Name(), AFIR->Country()));
    // One mark per point, all off. FSel and the row count must keep the same size, as a row number
    // is used directly as the index into FSel.
    FSel.assign(std::size_t(AFIR->NumPoints()), false);
    LstData->SetNumRows(AFIR->NumPoints());
    EdICAO->setText(AFIR->ICAO());
    EdName->setText(AFIR->Name());
    EdCountry->setText(AFIR->Country());
    EdLat->setText(RegionalNumberText(AFIR->LatLon().Latitude));
    EdLon->setText(RegionalNumberText(AFIR->LatLon().Longitude));
    ChkVisible->setChecked(AFIR->Visible());
}

bool TFormFIRProperties::GetSelected(int AIndex) const
{
    return AIndex >= 0 && AIndex < int(FSel.size()) && FSel[std::size_t(AIndex)];
}

void TFormFIRProperties::ListCellClick(int ARow, int AColumn)
{
    if (AColumn != 0 || ARow < 0 || ARow >= int(FSel.size()))
        return;
    FSel[std::size_t(ARow)] = !FSel[std::size_t(ARow)];
    // The mark lives in FSel, not in the list, so the list must be told to paint again.
    LstData->InvalidateRows();
    PostMessage(MainWindowReceiver(), UM_REDRAWMAP);
}

void TFormFIRProperties::UpdateStatus()
{
    // Page 1 is the point list. Its index counts from 0, so index 0 of 12 points reads "Point 1 of
    // 12".
    if (Pages->currentIndex() == 1)
        StatBar->setText(QStringLiteral("Point %1 of %2").arg(LstData->ItemIndex() + 1).arg(FSel.size()));
    else
        StatBar->clear();
}

bool TFormFIRProperties::Validate()
{
    return ValidateIdent() && ValidateLatLon(EdLat, EdLon);
}

void TFormFIRProperties::SaveForm()
{
    if (!FFIR)
        return;
    FFIR->SetICAO(EdICAO->text());
    FFIR->SetName(EdName->text());
    FFIR->SetCountry(EdCountry->text());
    FFIR->SetLatLon(MakeLatLon(BoxNumber(EdLat, true), BoxNumber(EdLon, false)));
    FFIR->SetVisible(ChkVisible->isChecked());
}

void TFormFIRProperties::BtnCenterMapClick()
{
    // Uses the position stored in the region, so numbers typed but not yet saved have no effect
    // here.
    if (FFIR)
        CenterMapOn(FFIR->LatLon());
}
