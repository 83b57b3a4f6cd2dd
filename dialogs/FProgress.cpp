/*
 * Shows the flight-progress rows in a two-column grid that keeps no copy of them: each paint asks
 * the data module for the current texts, so an update message needs only a repaint.
 * ShowFlightProgress creates or reuses the window held in a static pointer. The column split is
 * kept as a share of the width, set by dragging and applied again on each resize.
 */
#include "FProgress.h"

#include "MMain.h"

#include "components/UDialogFont.h"
#include "components/VGrids.h"

#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Closing deletes the window, which turns the QPointer null, and the next ShowFlightProgress makes
// a new one.
QPointer<TFormProgress>& TheInstance()
{
    static QPointer<TFormProgress> instance;
    return instance;
}

// Sky blue, red 166, green 202, blue 240.
constexpr TColor RowColor = 0xF0CAA6;
constexpr TColor GridColor = 0xA0A0A0; // the colour of button shadows

} // namespace

TFormProgress::TFormProgress(QWidget* AOwner) : TMessageReceiver<QWidget>(AOwner, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Flight Progress"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(300, 700);
    List = new TVirtGrid(this);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(13);
    List->setFont(font);
    List->SetRowHeight(17);
    List->SetScrollBars(ssVertical);
    List->SetOptions(LbOptions({oDisableHScroll, oHideHGrid, oHideFocusRect, oDoNotHighlightSelected,
                                oDoNotEraseBkgnd}));
    List->Colors().SetColor(clbVertGrid, GridColor);
    List->Columns().Add().SetCaption(QStringLiteral("Name"));
    List->Columns().Add().SetCaption(QStringLiteral("Value"));
    List->Loaded();
    List->OnQueryItem = [](int ARow, int AColumn) -> QString {
        const auto item = TFlightProgressItem(ARow);
        if (AColumn == 0)
            return FlightProgressCaption(item);
        // Without a data module, or for a row beyond its list, the value stays blank while the
        // caption still shows.
        return Data && ARow >= 0 && ARow < int(Data->Progress.size()) ? Data->Progress[std::size_t(ARow)] : QString();
    };
    List->OnQueryField = [](int, int AField, TAlignment&, TCanvas& ACanvas) {
        ACanvas.BrushColor = RowColor;
        ACanvas.Font.setBold(AField == 1);
    };
    List->OnResizeColumn = [this](int ASplit, int APos) {
        // Split 0 is the border between "Name" and "Value".
        if (ASplit == 0)
            ListResizeColumn(APos);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List);
    // The end marker of the enumeration serves as the number of rows.
    List->SetNumRows(prMustBeLAST);
    // The names take half of the list: wide enough for the longest of them.
    int widest = 0;
    for (int i = 0; i < prMustBeLAST; ++i)
        widest = std::max(widest, List->fontMetrics().horizontalAdvance(FlightProgressCaption(TFlightProgressItem(i))));
    const int frame = 2 * List->frameWidth();
    // Widest name 150, offset 4, frame 2 and scroll bar 17 give 2 * 158 + 19 = 335, more than the
    // 300 set above; with shorter names the 300 stays.
    resize(std::max(width(), 2 * (widest + 2 * List->LeftOffset()) + frame +
                                 List->verticalScrollBar()->sizeHint().width()),
           height());
    // Subscribed last, when the list is complete.
    if (Data)
        Data->SubscribeFligthProgress(this);
}

TFormProgress::~TFormProgress() = default;

TFormProgress* TFormProgress::ShowFlightProgress(QWidget* AOwner)
{
    if (!TheInstance())
        TheInstance() = new TFormProgress(AOwner);
    TheInstance()->show();
    TheInstance()->raise();
    return TheInstance();
}

TFormProgress* TFormProgress::Instance()
{
    return TheInstance().data();
}

LRESULT TFormProgress::HandleMessage(unsigned Msg, WPARAM, LPARAM)
{
    // Other messages are ignored.
    if (Msg == UM_UPDATECURRENTPOSITION)
        List->viewport()->update();
    return 0;
}

void TFormProgress::SetNameWidth(int AName)
{
    const int w = List->ClientWidth();
    List->Columns().Items(0).SetWidth(AName);
    List->Columns().Items(1).SetWidth(w - AName + 5);
}

void TFormProgress::showEvent(QShowEvent* AEvent)
{
    TMessageReceiver<QWidget>::showEvent(AEvent);
    // Each show puts the split back to the middle, so a dragged one lasts only while the window
    // stays shown.
    FLeftColProp = 0.5f;
    SetNameWidth(List->ClientWidth() / 2);
}

void TFormProgress::resizeEvent(QResizeEvent* AEvent)
{
    TMessageReceiver<QWidget>::resizeEvent(AEvent);
    // The list follows the window in the same event; its client width is
    // known once the layout has placed it.
    if (auto* lay = layout())
        lay->activate();
    // A share of 0.4 gives 120 of 300 pixels and 200 of 500.
    SetNameWidth(int(std::lround(List->ClientWidth() * double(FLeftColProp))));
}

void TFormProgress::ListResizeColumn(int APos)
{
    const int w = List->ClientWidth();
    // Guards the division below while the list has no width yet.
    if (w <= 0)
        return;
    FLeftColProp = float(APos) / float(w);
    List->Columns().Items(1).SetWidth(w - APos + 5);
}
