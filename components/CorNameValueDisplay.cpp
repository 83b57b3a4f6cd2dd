/*
 * Keeps a list of name=value lines and paints it as rows on a plain widget. The setters change a
 * field and ask Qt for a repaint; nothing is laid out until paintEvent calls Paint, which measures
 * each row afresh. Paint walks the lines from the top, lets the row hooks adjust heights, draws
 * border, name and value, and sums up the space used. With automatic sizing on, that sum resizes
 * the widget at the end of the same paint, so a new size follows a repaint, not a setter.
 */
#include "CorNameValueDisplay.h"

#include "components/UStdColors.h"
#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"

#include <QPainter>

#include <algorithm>

namespace {

// The name and the value of a name=value line; a line without "=" has
// neither.
QString NamePart(const QString& ALine)
{
    // The first "=" splits the line, so "a=b=c" has the name "a" and the value "b=c".
    const qsizetype eq = ALine.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : ALine.left(eq);
}

QString ValuePart(const QString& ALine)
{
    const qsizetype eq = ALine.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : ALine.mid(eq + 1);
}

} // namespace

TCorBaseNameValueDisplay::TCorBaseNameValueDisplay(QWidget* AParent) : QWidget(AParent), FLabelFont(font())
{
    resize(200, 100);
}

void TCorBaseNameValueDisplay::Store(int& AField, int AValue)
{
    AField = AValue;
    update();
}

void TCorBaseNameValueDisplay::SetStrings(const QStringList& AValue)
{
    FStrings = AValue;
    update();
}

QString TCorBaseNameValueDisplay::GetValue(int AnIndex) const
{
    if (AnIndex < 0 || AnIndex >= FStrings.size())
        throw EArgumentOutOfRangeException(QStringLiteral("List index out of bounds (%1)").arg(AnIndex));
    return ValuePart(FStrings[AnIndex]);
}

// Removing a line shifts those after it down by one, so row indexes held by the owner are stale
// after an empty value. The name is taken from the old line; one without "=" has no name and
// becomes "=value".
void TCorBaseNameValueDisplay::SetValue(int AnIndex, const QString& AValue)
{
    if (AnIndex < 0 || AnIndex >= FStrings.size())
        return;
    if (AValue.isEmpty())
        FStrings.removeAt(AnIndex);
    else
        FStrings[AnIndex] = NamePart(FStrings[AnIndex]) + QLatin1Char('=') + AValue;
    update();
}

void TCorBaseNameValueDisplay::ClearValues()
{
    // The space matters to the loop too: an empty text would remove line i, and the next step
    // would pass over the line that moved into its place.
    for (int i = 0; i < FStrings.size(); ++i)
        SetValue(i, QStringLiteral(" "));
}

void TCorBaseNameValueDisplay::SetLabelFont(const QFont& AValue)
{
    FLabelFont = AValue;
    // Every attribute of the names' font is its own: a painter would take
    // those the owner left unset (the weight, say) from the values' font.
    FLabelFont.setResolveMask(QFont::AllPropertiesResolved);
    update();
}

void TCorBaseNameValueDisplay::SetValueDisplayBorder(TValueDisplayBorder AValue)
{
    FValueDisplayBorder = AValue;
    update();
}

void TCorBaseNameValueDisplay::SetOptions(TNameValueDisplayOptions AValue)
{
    FOptions = AValue;
    update();
}

void TCorBaseNameValueDisplay::SetTransparent(bool AValue)
{
    // Set before the comparison, so that choosing the value already in force still counts as an
    // explicit choice.
    FTransparentSet = true;
    if (FTransparent == AValue)
        return;
    FTransparent = AValue;
    update();
}

void TCorBaseNameValueDisplay::SetAutoSize(bool AValue)
{
    FAutoSize = AValue;
    update();
}

void TCorBaseNameValueDisplay::SetColor(quint32 AValue)
{
    FColor = AValue;
    update();
}

void TCorBaseNameValueDisplay::enterEvent(QEnterEvent* AEvent)
{
    QWidget::enterEvent(AEvent);
    if (OnMouseEnter)
        OnMouseEnter(*this);
}

void TCorBaseNameValueDisplay::leaveEvent(QEvent* AEvent)
{
    QWidget::leaveEvent(AEvent);
    if (OnMouseLeave)
        OnMouseLeave(*this);
}

void TCorBaseNameValueDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An exception must not pass through Qt's event handling, so one thrown while drawing, by a
    // hook for instance, is logged here and leaves that paint incomplete.
    try {
        Paint(painter);
    } catch (const std::exception& e) {
        LogUnhandledException(e);
    }
}

void TCorBaseNameValueDisplay::Paint(QPainter& APainter)
{
    const int clientWidth = width();
    if (!FTransparent)
        APainter.fillRect(rect(), ColorToQColor(FColor));
    APainter.setBrush(Qt::NoBrush);
    int y = FMarginTop;
    // Counts the top margin twice, which leaves an equal margin below the last row when the height
    // is fitted.
    int total = 2 * FMarginTop;
    // Names end at the divider, so its position is the least width; only values can widen it.
    int widest = FDividerPos;
    const QColor grey = ColorToQColor(clGray), white = ColorToQColor(clWhite);
    for (int i = 0; i < FStrings.size(); ++i) {
        int rowHeight = FDefaultRowHeight;
        if (OnGetRowHeight)
            OnGetRowHeight(*this, i, rowHeight);
        int valueHeight = FDefaultValueHeight;
        if (OnGetValueHeight)
            OnGetValueHeight(*this, i, valueHeight);
        const int boxLeft = FDividerPos + FDividerWidth;
        const int boxTop = y + rowHeight - valueHeight - FValueDescender;
        const int boxRight = clientWidth - 2;
        const int boxBottom = y + rowHeight + FValueDescender + 1;
        y += rowHeight;
        total += rowHeight;
        // Here y is already the bottom of the row, and text sits FValueDescender above it. With
        // the default sizes and no margin, the first baselines are at 11 and 27.
        const int baseline = y - FValueDescender;

        if (FValueDisplayBorder == borUnderline) {
            // Grey with white one pixel below reads as an engraved line.
            APainter.setPen(grey);
            APainter.drawLine(boxLeft, boxBottom - 1, boxRight, boxBottom - 1);
            APainter.setPen(white);
            APainter.drawLine(boxLeft, boxBottom, boxRight, boxBottom);
        } else if (FValueDisplayBorder == borFrame) {
            APainter.setPen(grey);
            APainter.drawLine(boxLeft, boxBottom, boxLeft, boxTop);
            APainter.drawLine(boxLeft, boxTop, boxRight, boxTop);
            APainter.setPen(white);
            APainter.drawLine(boxRight, boxTop, boxRight, boxBottom);
            APainter.drawLine(boxRight, boxBottom, boxLeft, boxBottom);
        }

        const QString name = NamePart(FStrings[i]);
        const QString value = ValuePart(FStrings[i]);
        if (!name.isEmpty()) {
            // Font and pen are set before the hook runs, so it can draw at once, and they are set
            // again for the value, so its changes to them do not carry over. The rectangle passed
            // to the hook has the baseline as its top edge.
            APainter.setFont(FLabelFont);
            APainter.setPen(palette().color(QPalette::WindowText));
            if (OnDrawName)
                OnDrawName(*this, APainter, i, name,
                           QRect(QPoint(0, baseline), QPoint(FDividerPos - 1, baseline + rowHeight - 1)));
            else {
                // The colon is measured with the name: a text 30 pixels wide before a divider at
                // 80 starts at 50.
                const QString text = name + QLatin1Char(':');
                APainter.drawText(QPoint(FDividerPos - QFontMetrics(FLabelFont).horizontalAdvance(text), baseline),
                                  text);
            }
        }
        if (!value.isEmpty()) {
            APainter.setFont(font());
            APainter.setPen(palette().color(QPalette::WindowText));
            if (OnDrawValue)
                OnDrawValue(*this, APainter, i, value,
                            QRect(QPoint(boxLeft, baseline), QPoint(clientWidth - 1, baseline + rowHeight - 1)));
            else
                APainter.drawText(QPoint(boxLeft, baseline), value);
            // Measured from the plain text even when OnDrawValue did the drawing.
            widest = std::max(widest, boxLeft + QFontMetrics(font()).horizontalAdvance(value));
        }
    }
    if (!FAutoSize)
        return;
    // A control anchored to opposite edges has that dimension set by its parent, so it is left
    // alone. Resizing while painting brings another paint; the comparison with the present size
    // ends the cycle, as the second pass finds nothing to change.
    if (total != height() && !((FAnchors & akTop) && (FAnchors & akBottom)))
        resize(width(), total);
    if (widest != width() && !((FAnchors & akLeft) && (FAnchors & akRight)))
        resize(widest, height());
}
