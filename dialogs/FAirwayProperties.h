#pragma once
// "Airway Properties": the identifier of one airway element and, on the
// "Fixes" tab, the list of its fix elements.
#include "URecordProperties.h"

class QAction;
class TVirtGrid;

class TFormAirwayProps : public TFormRecordProps
{
public:
    explicit TFormAirwayProps(QWidget* AOwner = nullptr);

    void PopulateForm(const INodePtr& AnAirway);
    bool Validate() override;
    void SaveForm() override;
    void BtnCenterMapClick() override;
    const INodePtr& Airway() const { return FAirway; }
    // "Fix %d of %d".
    void UpdateFixLabel();

    TVirtGrid* LstFixes = nullptr;
    QLabel* LblLstFixes = nullptr;
    QAction* CmdCenterOnFix = nullptr;

private:
    INodePtr Fix(int AIndex) const;
    INodePtr FAirway;
};
