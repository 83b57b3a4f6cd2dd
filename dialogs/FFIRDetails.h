#pragma once
// "FIR Properties": one flight information region's identifier, name,
// country, label position and visibility, and on "Perimeter Data" its
// boundary points, each of which the user can mark ("Selected"); the main
// window draws the marked points of the FIR shown here over the map.
#include "URecordProperties.h"

#include <vector>

class QCheckBox;
class TFlightInfoRegion;
class TVirtGrid;

class TFormFIRProperties : public TFormRecordProps
{
public:
    explicit TFormFIRProperties(QWidget* AOwner = nullptr);
    ~TFormFIRProperties() override;

    void PopulateForm(TFlightInfoRegion* AFIR);
    bool Validate() override;
    void SaveForm() override;
    void BtnCenterMapClick() override;
    TFlightInfoRegion* FIR() const { return FFIR; }
    // Whether boundary point AIndex is marked.
    bool GetSelected(int AIndex) const;
    // A click in cell (ARow, AColumn) of the point list: the "Selected"
    // column toggles the point's mark and the map is redrawn.
    void ListCellClick(int ARow, int AColumn);
    void UpdateStatus();

    QLineEdit* EdName = nullptr;
    QLineEdit* EdCountry = nullptr;
    QLineEdit* EdLat = nullptr;
    QLineEdit* EdLon = nullptr;
    QCheckBox* ChkVisible = nullptr;
    TVirtGrid* LstData = nullptr;

    // The open FIR windows, for the map's drawing of their marked points.
    static std::vector<TFormFIRProperties*> OpenWindows();

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    TFlightInfoRegion* FFIR = nullptr;
    std::vector<bool> FSel;
};
