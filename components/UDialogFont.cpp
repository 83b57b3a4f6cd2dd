#include "components/UDialogFont.h"

#include "components/PropGridRows.h"
#include "components/VGrids.h"
#include "components/VListBox.h"
#include "foundation/URounding.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>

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

QSize ScaledSize(QSize ASize, int AMul, int ADiv)
{
    const auto scaled = [&](int AValue) {
        return AValue <= 0 || AValue >= QWIDGETSIZE_MAX ? AValue : ScaledInt(AValue, AMul, ADiv);
    };
    return QSize(scaled(ASize.width()), scaled(ASize.height()));
}

// The sizes a control was given for the small font: its fixed, least and
// greatest sizes, and the widths of a list view's columns. Of a window's
// own limits only a fixed width or height scales: its least size may be
// the one its layout worked out.
void ScaleSizeLimits(QWidget* AWidget, int AMul, int ADiv)
{
    QSize least = ScaledSize(AWidget->minimumSize(), AMul, ADiv);
    QSize greatest = ScaledSize(AWidget->maximumSize(), AMul, ADiv);
    if (AWidget->isWindow()) {
        const QSize oldLeast = AWidget->minimumSize(), oldGreatest = AWidget->maximumSize();
        if (oldLeast.width() != oldGreatest.width()) {
            least.setWidth(oldLeast.width());
            greatest.setWidth(oldGreatest.width());
        }
        if (oldLeast.height() != oldGreatest.height()) {
            least.setHeight(oldLeast.height());
            greatest.setHeight(oldGreatest.height());
        }
    }
    AWidget->setMinimumSize(least);
    AWidget->setMaximumSize(greatest);
    if (auto* tree = qobject_cast<QTreeView*>(AWidget)) {
        QHeaderView* header = tree->header();
        for (int c = 0; c < header->count(); ++c)
            if (header->sectionResizeMode(c) == QHeaderView::Interactive ||
                header->sectionResizeMode(c) == QHeaderView::Fixed)
                header->resizeSection(c, ScaledInt(header->sectionSize(c), AMul, ADiv));
    }
}

// Scales the geometry of every child placed by geometry, and the form's own
// size when it was given one, by AMul / ADiv; a layout places the others,
// within their size limits, which scale as well.
void ScaleGeometry(QWidget* AForm, int AMul, int ADiv)
{
    WalkDepthFirst(AForm, [&](QWidget* w) {
        ScaleSizeLimits(w, AMul, ADiv);
        if (w == AForm) {
            // A window that was never sized takes its layout's size when shown.
            if (!w->layout() || w->testAttribute(Qt::WA_Resized))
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
    if (auto* grid = dynamic_cast<TBaseVirtGrid*>(&AList))
        FitColumnsToCaptions(*grid);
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

    // A fixed or least size given for the small font, even scaled, may be
    // short of what the larger texts of the layout need.
    if (QLayout* layout = AForm->layout()) {
        layout->invalidate();
        const QSize needs = layout->totalMinimumSize();
        QSize least = AForm->minimumSize();
        QSize greatest = AForm->maximumSize();
        if (least.width() == greatest.width())
            greatest.setWidth(std::max(greatest.width(), needs.width()));
        if (least.height() == greatest.height())
            greatest.setHeight(std::max(greatest.height(), needs.height()));
        if (least.width() > 0)
            least.setWidth(std::max(least.width(), needs.width()));
        if (least.height() > 0)
            least.setHeight(std::max(least.height(), needs.height()));
        AForm->setMaximumSize(greatest);
        AForm->setMinimumSize(least);
    }
}

void FitColumnsToCaptions(TBaseVirtGrid& AGrid)
{
    const QFontMetrics metrics(AGrid.HeaderDrawFont());
    // The caption starts a margin into its cell and keeps one from the next.
    const int margins = 2 * AGrid.LeftOffset();
    for (int c = 0; c < AGrid.Columns().Count(); ++c) {
        TGridColumn& column = AGrid.Columns().Items(c);
        column.SetWidth(std::max(column.Width(), metrics.horizontalAdvance(column.Caption()) + margins));
    }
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

void FitToLayoutHeight(QWidget* AWindow)
{
    // A window never sized takes its layout's size, wrapped texts included,
    // when it is first shown.
    QLayout* layout = AWindow ? AWindow->layout() : nullptr;
    if (!layout || !layout->hasHeightForWidth() || !AWindow->testAttribute(Qt::WA_Resized))
        return;
    const int height = std::min(layout->totalHeightForWidth(AWindow->width()), RoomOnScreen(AWindow).height());
    if (height > AWindow->height())
        AWindow->resize(AWindow->width(), std::min(height, AWindow->maximumHeight()));
}

namespace {

// The room a command's button takes in its bar: none for a hidden command,
// whose button the bar keeps out of sight.
int ButtonWidth(QToolBar* ABar, QAction* AAction)
{
    if (!AAction->isVisible())
        return 0;
    const QWidget* widget = ABar->widgetForAction(AAction);
    return widget ? widget->sizeHint().width() : 0;
}

// Moves the commands of ABar that do not fit in AWidth onto bars of their
// own below it, each row ending at a separator where one is near; nothing
// for a bar that its parent's box layout does not place. Gives every row,
// ABar first.
QList<QToolBar*> WrapToolBar(QToolBar* ABar, int AWidth)
{
    QList<QToolBar*> rows{ABar};
    auto* box = ABar->parentWidget() ? qobject_cast<QBoxLayout*>(ABar->parentWidget()->layout()) : nullptr;
    QToolBar* bar = ABar;
    while (box && box->indexOf(bar) >= 0 && bar->sizeHint().width() > AWidth) {
        const QList<QAction*> actions = bar->actions();
        // What the bar takes besides its buttons: frame, handle, margins.
        int used = bar->sizeHint().width();
        for (QAction* action : actions)
            used -= ButtonWidth(bar, action);
        // The first command that does not fit, and the separator before it.
        int first = 0;
        int separator = -1;
        for (; first < actions.size(); ++first) {
            used += ButtonWidth(bar, actions[first]);
            if (used > AWidth)
                break;
            if (actions[first]->isSeparator() && actions[first]->isVisible())
                separator = first;
        }
        const int split = separator > 0 ? separator : std::max(first, 1);
        if (split >= actions.size())
            break;
        auto* next = new QToolBar(bar->parentWidget());
        next->setToolButtonStyle(bar->toolButtonStyle());
        next->setIconSize(bar->iconSize());
        next->setMovable(bar->isMovable());
        next->setFont(bar->font());
        for (int i = split; i < actions.size(); ++i) {
            bar->removeAction(actions[i]);
            if (i > split || !actions[i]->isSeparator())
                next->addAction(actions[i]);
        }
        box->insertWidget(box->indexOf(bar) + 1, next);
        bar = next;
        rows << bar;
        bar->ensurePolished();
        for (QWidget* button : bar->findChildren<QWidget*>())
            button->ensurePolished();
    }
    return rows;
}

} // namespace

QMargins WindowFrameAllowance(const QWidget* AWindow)
{
    if (AWindow && AWindow->isWindow()) {
        const QRect outer = AWindow->frameGeometry();
        const QRect inner = AWindow->geometry();
        if (outer != inner)
            return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                            outer.bottom() - inner.bottom());
    }
    return QMargins(4, 32, 4, 4);
}

QSize RoomOnScreen(const QWidget* AWindow)
{
    const QScreen* screen = AWindow ? AWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size().shrunkBy(WindowFrameAllowance(AWindow));
}

void FitToolBars(QWidget* AWindow)
{
    // A window never sized takes its layout's size, tool bars included.
    if (!AWindow || !AWindow->testAttribute(Qt::WA_Resized))
        return;
    const QLayout* layout = AWindow->layout();
    const int margins = layout ? layout->contentsMargins().left() + layout->contentsMargins().right() : 0;
    const int room = RoomOnScreen(AWindow).width();
    int needs = AWindow->width();
    const QList<QToolBar*> bars = AWindow->findChildren<QToolBar*>();
    for (QToolBar* bar : bars)
        if (bar->orientation() == Qt::Horizontal && !bar->isHidden()) {
            // Its buttons' sizes are known once the style has seen them.
            bar->ensurePolished();
            for (QWidget* button : bar->findChildren<QWidget*>())
                button->ensurePolished();
            // What a screen cannot hold in one row takes more rows; each
            // row counts, as one cut at an early separator leaves the next
            // one the wider.
            QList<QToolBar*> rows{bar};
            if (bar->sizeHint().width() + margins > room)
                rows = WrapToolBar(bar, room - margins);
            for (const QToolBar* row : rows)
                needs = std::max(needs, row->sizeHint().width() + margins);
        }
    needs = std::min(needs, room);
    if (needs > AWindow->width())
        AWindow->resize(needs, AWindow->height());
}

void FitToSizeSteps(QWidget* AWindow)
{
    if (!AWindow || !AWindow->isWindow())
        return;
    const qreal factor = AWindow->devicePixelRatioF();
    const int step = qRound(factor);
    if (step <= 1)
        return;
    // The least logical size from ALength on whose device size is whole steps.
    const auto up = [&](int ALength) {
        int length = ALength;
        while (qRound(length * factor) % step != 0)
            ++length;
        return length;
    };
    const QSize least = AWindow->minimumSize();
    const QSize greatest = AWindow->maximumSize();
    QSize size(up(AWindow->width()), up(AWindow->height()));
    if (least.width() == greatest.width()) {
        AWindow->setFixedWidth(size.width());
    } else
        size.setWidth(std::min(size.width(), greatest.width()));
    if (least.height() == greatest.height()) {
        AWindow->setFixedHeight(size.height());
    } else
        size.setHeight(std::min(size.height(), greatest.height()));
    if (size != AWindow->size())
        AWindow->resize(size);
}

TForm::TForm(QWidget* AParent, Qt::WindowFlags AFlags) : QDialog(AParent, AFlags) {}

void TForm::EnsureFontEnlarged()
{
    if (FFontEnlarged)
        return;
    FFontEnlarged = true;
    EnlargeDialogFont(this);
    FitToolBars(this);
    FitToLayoutHeight(this);
}

bool TForm::event(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::Polish)
        EnsureFontEnlarged();
    const bool handled = QDialog::event(AEvent);
    // Once the window, and each derived one, has sized itself for showing,
    // before the window manager sees it.
    if (AEvent->type() == QEvent::Show && !AEvent->spontaneous())
        FitToSizeSteps(this);
    return handled;
}
