#include "UGUIUtils.h"

#include "components/VGrids.h"

#include <QApplication>
#include <QMessageBox>

void SetGridCellStyle(TVirtGrid& Grid, int RecNum, int FieldNum, TOwnerDrawState State, TColor OddColor,
                      TColor EvenColor, const TBoldFields& BoldFields)
{
    TCanvas& canvas = Grid.Canvas();
    if (!(State & odSelected))
        canvas.BrushColor = (RecNum % 2 != 0) ? OddColor : EvenColor;
    canvas.Font.setBold(FieldNum >= 0 && FieldNum < int(BoldFields.size()) && BoldFields.test(size_t(FieldNum)));
}

QString BoolToYes(bool A)
{
    return A ? QStringLiteral("YES") : QString();
}

QString BoolToYesIf(bool A, bool B)
{
    return BoolToYes(A && B);
}

quint32 ColorToRRGGBB(TColor C)
{
    // Swapping red and blue is its own inverse: the reading of a web colour
    // serves.
    return RGBToColor(C);
}

void ShowNotImplemented(const QString& Feature)
{
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                          QStringLiteral("Sorry, \"%1\" is not implemented yet.").arg(Feature));
}
