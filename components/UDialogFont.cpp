#include "components/UDialogFont.h"

#include "components/PropGridRows.h"
#include "components/VGrids.h"
#include "components/VListBox.h"
#include "foundation/URounding.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// A child that its parent's layout places: geometry belongs to the layout.
bool InLayout(const QWidget* AWidget)
{
    const QWidget* parent = AWidget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(AWidget)) >= 0;
}

// The direct child widgets that are not windows of their own.
std::vector<QWidget*> ChildWidgets(QWidget* AContainer)
{
    std::vector<QWidget*> children;
    for (QObject* o : AContainer->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            children.push_back(w);
    return children;
}

template <class F> void WalkDepthFirst(QWidget* AWidget, F AVisit)
{
    AVisit(AWidget);
    for (QWidget* child : ChildWidgets(AWidget))
        WalkDepthFirst(child, AVisit);
}

QFont WithPixelHeight(QFont AFont, int AHeight)
{
    AFont.setPixelSize(std::max(AHeight, 1));
    return AFont;
}

int ScaledInt(int AValue, int AMul, int ADiv)
{
    return MulDiv(AValue, AMul, ADiv);
}

// Scales the geometry of every child placed by geometry (and the form's own
// size when no layout sizes it) by AMul / ADiv.
void ScaleGeometry(QWidget* AForm, int AMul, int ADiv)
{
    WalkDepthFirst(AForm, [&](QWidget* w) {
        if (w == AForm) {
            if (!w->layout())
                w->resize(ScaledInt(w->width(), AMul, ADiv), ScaledInt(w->height(), AMul, ADiv));
            return;
        }
        if (InLayout(w))
            return;
        const QRect g = w->geometry();
        w->setGeometry(ScaledInt(g.x(), AMul, ADiv), ScaledInt(g.y(), AMul, ADiv), ScaledInt(g.width(), AMul, ADiv),
                       ScaledInt(g.height(), AMul, ADiv));
    });
}

// Raises a header-like font to AMinHeight; returns the growth (at least 1).
double RaiseFont(QFont& AFont, int AMinHeight)
{
    const int old = std::max(FontPixelHeight(AFont), 1);
    if (old >= AMinHeight)
        return 1.0;
    AFont = WithPixelHeight(AFont, AMinHeight);
    return std::max(1.0, double(AMinHeight) / old);
}

void EnlargeList(TBaseVirtListBox& AList, double AFactor, int AMinHeight)
{
    AList.SetRowHeight(int(RoundHalfEven(AList.RowHeight() * AFactor)));
    if (auto* grid = dynamic_cast<TVirtGrid*>(&AList)) {
        for (int c = 0; c < grid->Columns().Count(); ++c) {
            TGridColumn& column = grid->Columns().Items(c);
            column.SetWidth(int(RoundHalfEven(column.Width() * AFactor)));
        }
    }
    QFont header = AList.FontHeader();
    const double growth = RaiseFont(header, AMinHeight);
    AList.SetFontHeader(header);
    AList.SetHeaderHeight(int(RoundHalfEven(AList.HeaderHeight() * growth)));
}

void EnlargePropGrid(TPrGridModel& AGrid, double AFactor, int AMinHeight)
{
    AGrid.SetDefaultRowHeight(int(RoundHalfEven(AGrid.DefaultRowHeight() * AFactor)));
    AGrid.SetDefaultNameColWidth(int(RoundHalfEven(AGrid.DefaultNameColWidth() * AFactor)));
    QFont nameFont = AGrid.NameColFont();
    RaiseFont(nameFont, AMinHeight);
    AGrid.SetNameColFont(nameFont);
}

} // namespace

int DialogMinFontHeight(int APPI)
{
    return MulDiv(13, std::max(APPI, 1), 96);
}

int FontPixelHeight(const QFont& AFont, int APPI)
{
    if (AFont.pixelSize() > 0)
        return AFont.pixelSize();
    return int(std::lround(AFont.pointSizeF() * APPI / 72.0));
}

double ListGrowFactor(int AFontHeight, int AOwnFontHeight, int APPI)
{
    int base = 11;
    if (AOwnFontHeight != 0) {
        base = MulDiv(std::abs(AOwnFontHeight), 96, std::max(APPI, 1));
        if (base <= 10)
            base = 11;
    }
    return std::max(1.0, double(std::abs(AFontHeight)) / base);
}

void EnlargeDialogFont(QWidget* AForm, int APPI)
{
    if (!AForm)
        return;
    APPI = std::max(APPI, 1);
    const int minHeight = DialogMinFontHeight(APPI);
    const int current = FontPixelHeight(AForm->font(), APPI);
    if (current == 0 || current >= minHeight)
        return;

    // The controls that set a font of their own, with its height.
    std::map<QWidget*, int> ownFonts;
    WalkDepthFirst(AForm, [&](QWidget* w) {
        if (w != AForm && w->testAttribute(Qt::WA_SetFont))
            ownFonts[w] = FontPixelHeight(w->font(), APPI);
    });

    ScaleGeometry(AForm, minHeight, current);
    AForm->setFont(WithPixelHeight(AForm->font(), minHeight));

    WalkDepthFirst(AForm, [&](QWidget* w) {
        if (w == AForm)
            return;
        const auto own = ownFonts.find(w);
        const int ownHeight = own == ownFonts.end() ? 0 : own->second;
        if (own != ownFonts.end())
            w->setFont(WithPixelHeight(w->font(), ownHeight < minHeight ? minHeight : ownHeight));
        if (auto* status = qobject_cast<QStatusBar*>(w)) {
            QFont font = WithPixelHeight(status->font(), minHeight);
            font.setFamily(AForm->font().family());
            status->setFont(font);
        }
        auto* list = dynamic_cast<TBaseVirtListBox*>(w);
        auto* propGrid = dynamic_cast<TPrGridModel*>(w);
        if (!list && !propGrid)
            return;
        const double factor = ListGrowFactor(FontPixelHeight(w->font(), APPI), ownHeight, APPI);
        if (list)
            EnlargeList(*list, factor, minHeight);
        else
            EnlargePropGrid(*propGrid, factor, minHeight);
    });

    FitLabels(AForm, AForm);
}

void FitLabels(QWidget* AContainer, QWidget* AForm)
{
    std::vector<QLabel*> labels;
    const std::vector<QWidget*> children = ChildWidgets(AContainer);
    for (QWidget* child : children) {
        if (auto* label = qobject_cast<QLabel*>(child))
            labels.push_back(label);
        else
            FitLabels(child, AForm);
    }
    std::stable_sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    for (QLabel* label : labels) {
        if (label->isHidden() || InLayout(label) || label->text().isEmpty() || label->width() < 1)
            continue;
        if (label->wordWrap()) {
            const QRect needed = QFontMetrics(label->font())
                                     .boundingRect(QRect(0, 0, label->width(), 100000),
                                                   Qt::TextWordWrap | Qt::TextExpandTabs, label->text());
            label->resize(label->width(), std::max(label->height(), needed.height() + 1));
        }
        const QRect l = label->geometry();
        int overlap = 0;
        int fromY = INT_MAX;
        for (QWidget* c : children) {
            if (c == label || c->isHidden() || InLayout(c))
                continue;
            const QRect g = c->geometry();
            if (l.y() < g.y() && g.y() < l.y() + l.height() && g.x() < l.x() + l.width() && l.x() < g.x() + g.width()) {
                overlap = std::max(overlap, l.y() + l.height() - g.y());
                fromY = std::min(fromY, g.y());
            }
        }
        if (overlap > 0)
            ShiftControlsDown(AContainer, AForm, fromY, overlap);
    }
}

void ShiftControlsDown(QWidget* AContainer, QWidget* AForm, int FromY, int Delta)
{
    if (AContainer == AForm) {
        AContainer->resize(AContainer->width(), AContainer->height() + Delta);
    } else if (QWidget* parent = AContainer->parentWidget()) {
        ShiftControlsDown(parent, AForm, AContainer->y() + AContainer->height(), Delta);
        if (!InLayout(AContainer))
            AContainer->resize(AContainer->width(), AContainer->height() + Delta);
    }
    for (QWidget* c : ChildWidgets(AContainer))
        if (!InLayout(c) && c->y() >= FromY)
            c->move(c->x(), c->y() + Delta);
}

TForm::TForm(QWidget* AParent, Qt::WindowFlags AFlags) : QDialog(AParent, AFlags) {}

void TForm::EnsureFontEnlarged()
{
    if (FFontEnlarged)
        return;
    FFontEnlarged = true;
    EnlargeDialogFont(this);
}

bool TForm::event(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::Polish)
        EnsureFontEnlarged();
    return QDialog::event(AEvent);
}
