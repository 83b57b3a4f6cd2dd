/*
 * Shows an airway's identifier and its fixes, which are read straight from the airway's child
 * nodes. PopulateForm stores the airway and sets the row count; the grid then asks for each cell's
 * text as it paints, and the callback reaches the node through Fix. The grid's current row drives
 * the label and the centering commands. Only the identifier is written back, by SaveForm.
 */
#include "FAirwayProperties.h"

#include "components/UGUIUtils.h"
#include "components/VGrids.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

TFormAirwayProps::TFormAirwayProps(QWidget* AOwner) : TFormRecordProps(AOwner, QStringLiteral("Airway Properties"))
{
    auto* page = new QWidget(Pages);
    LstFixes = new TVirtGrid(page);
    const struct {
        const char* Caption;
        int Width;
        TAlignment Align;
    } columns[] = {{"Fix ID", 70, taLeftJustify},
                   {"Latitude", 90, taRightJustify},
                   {"Longitude", 90, taRightJustify},
                   {"DstFromPrev", 120, taRightJustify},
                   {"", 1000, taLeftJustify}};
    for (const auto& c : columns) {
        TGridColumn& column = LstFixes->Columns().Add();
        column.SetCaption(QString::fromLatin1(c.Caption));
        column.SetWidth(c.Width);
        column.SetAlignment(c.Align);
    }
    LstFixes->Loaded();
    // The grid makes its first row current when its window is made; made
    // now, while it holds no rows, it shows no fix selected before the
    // user picks one.
    LstFixes->HandleNeeded();
    LstFixes->OnBeforeDrawItem = [this](int ARow, int AColumn, const TRect&, TAlignment, TOwnerDrawState AState) {
        TBoldFields bold;
        // Only column 0, the fix's identifier, is drawn in bold.
        bold.set(0);
        SetGridCellStyle(*LstFixes, ARow, AColumn, AState, clWindow, clWindow, bold);
    };
    // Texts are fetched when needed and not stored, so a repaint shows the node's present
    // attributes. A row without a fix, and the unnamed last column, give an empty text.
    LstFixes->OnQueryItem = [this](int ARow, int AColumn) -> QString {
        const INodePtr fix = Fix(ARow);
        if (!fix)
            return QString();
        switch (AColumn) {
        case 0:
            return fix->GetAttr(u"ID");
        case 1:
            return fix->GetAttr(u"Lat");
        case 2:
            return fix->GetAttr(u"Lon");
        case 3:
            return fix->GetAttr(u"Dist");
        default:
            return QString();
        }
    };
    LstFixes->OnChange = [this](TBaseVirtListBox&, int) { UpdateFixLabel(); };
    CmdCenterOnFix = new QAction(QStringLiteral("Center Map on the Fix"), this);
    connect(CmdCenterOnFix, &QAction::triggered, this, [this] {
        const INodePtr fix = Fix(LstFixes->ItemIndex());
        const TLatLon position = RecordLatLon(fix);
        // Latitude and longitude both 0 count as no position. A fix on the equator at 0, -30 still
        // centers the map, since one value differs from 0.
        if (fix && (position.Latitude != 0 || position.Longitude != 0))
            CenterMapOn(position);
    });
    // Double-click and context menu both go through the one action, so its position check holds
    // for both.
    LstFixes->OnDblClick = [this](TBaseVirtListBox&) { CmdCenterOnFix->trigger(); };
    LstFixes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LstFixes, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        QMenu menu(this);
        menu.addAction(CmdCenterOnFix);
        menu.exec(LstFixes->mapToGlobal(APos));
    });
    LblLstFixes = new QLabel(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(LstFixes, 1);
    layout->addWidget(LblLstFixes);
    Pages->addTab(page, QStringLiteral("Fixes"));
    // Each showing starts on the first tab, whichever one was open before.
    OnShow = [this] {
        Pages->setCurrentIndex(0);
        UpdateFixLabel();
    };
}

INodePtr TFormAirwayProps::Fix(int AIndex) const
{
    // A negative index, which the grid gives when no row is current, yields a null node, as does a
    // form without an airway. Callers test for null instead of checking the index.
    return FAirway && AIndex >= 0 ? FAirway->GetNodeList()->GetItem(AIndex) : INodePtr();
}

void TFormAirwayProps::PopulateForm(const INodePtr& AnAirway)
{
    // Stored before the null test, so that after a null airway Fix returns null and SaveForm does
    // nothing.
    FAirway = AnAirway;
    if (!AnAirway)
        return;
    EdICAO->setText(AnAirway->GetAttr(u"ID"));
    LstFixes->SetNumRows(AnAirway->GetNodeList()->GetCount());
    UpdateFixLabel();
}

void TFormAirwayProps::UpdateFixLabel()
{
    const int count = FAirway ? FAirway->GetNodeList()->GetCount() : 0;
    // The index counts from 0 and is -1 without a selection: row 4 of 12 reads "Fix 5 of 12", and
    // no selection reads "Fix 0 of 12".
    LblLstFixes->setText(QStringLiteral("Fix %1 of %2").arg(LstFixes->ItemIndex() + 1).arg(count));
}

bool TFormAirwayProps::Validate()
{
    return ValidateIdent();
}

void TFormAirwayProps::SaveForm()
{
    if (FAirway)
        FAirway->SetAttr(u"ID", EdICAO->text());
}

void TFormAirwayProps::BtnCenterMapClick()
{
    // The airway's first fix is the default; the selected one replaces it only while tab 1 is
    // open. That number is fixed here, so a page put in front of the fixes must change it too.
    INodePtr fix = Fix(0);
    if (Pages->currentIndex() == 1 && LstFixes->ItemIndex() >= 0)
        fix = Fix(LstFixes->ItemIndex());
    if (fix)
        CenterMapOn(RecordLatLon(fix));
}
