/*
 * Styles grid cells, words Booleans and places windows. The placement routines build on each
 * other: PlaceOverOwner centres a rectangle, FitRectOnScreen shrinks and moves it, and
 * ScreenWorkArea supplies the bounds.
 */
#include "UGUIUtils.h"

#include "components/VGrids.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

void SetGridCellStyle(TVirtGrid& Grid, int RecNum, int FieldNum, TOwnerDrawState State, TColor OddColor,
                      TColor EvenColor, const TBoldFields& BoldFields)
{
    TCanvas& canvas = Grid.Canvas();
    if (!(State & odSelected))
        canvas.BrushColor = (RecNum % 2 != 0) ? OddColor : EvenColor;
    // The range checks must come first: test throws for an index of 256 or more.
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

QRect ScreenWorkArea(const QRect& APlaced)
{
    const QScreen* screen = QGuiApplication::screenAt(APlaced.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect FitRectOnScreen(const QRect& APlaced)
{
    const QRect area = ScreenWorkArea(APlaced);
    if (area.isEmpty())
        return APlaced;
    // Shrinking first keeps each upper bound below from falling under its lower one, which
    // std::clamp does not allow.
    QRect fitted(APlaced.topLeft(), APlaced.size().boundedTo(area.size()));
    // QRect's right() is left + width - 1, hence the + 1: in an area from 0 to 1919, a width of
    // 800 allows a left of at most 1120.
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
    return fitted;
}

void PlaceOverOwner(QWidget* AWindow)
{
    QRect placed(AWindow->geometry().topLeft(), AWindow->size());
    // The owner may be a control inside a window, so its top-level window gives the centre;
    // without an owner the current position is the start.
    if (const QWidget* owner = AWindow->parentWidget())
        placed.moveCenter(owner->window()->geometry().center());
    const QRect fitted = FitRectOnScreen(placed);
    AWindow->resize(fitted.size());
    AWindow->move(fitted.topLeft());
}

void CloseOnEscape(QWidget* AWindow)
{
    auto* close = new QAction(AWindow);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works only once the action is added to a widget; being its parent is not
    // enough.
    AWindow->addAction(close);
    QObject::connect(close, &QAction::triggered, AWindow, &QWidget::close);
}
