/*
 * Walks the widget tree of a shown window and compares the size that each kind of text or control
 * needs with the size it has, gathering one line of text per shortfall. LayoutFaults starts a
 * TChecker at the window; Visit sends a widget to the check for its class, then descends into its
 * children. Most checks work out a needed and an available size and hand both to Fit, which adds
 * to the shared list Faults. Nothing is resized or repainted, so the window must already be shown
 * and laid out when the walk begins. ScreenFitFaults stands apart from the walk and compares the
 * framed window with its screen.
 */
#include "LayoutCheck.h"

#include "components/CorNameValueDisplay.h"
#include "components/UDialogFont.h"
#include "components/VGrids.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {

// One character, not three dots: a caption such as "Open..." is not taken for a shortened text.
const QChar Ellipsis(0x2026);

// The grid's own texts and column edges, which it keeps to itself: the
// member pointers are taken through a derived class and applied to any grid.
struct TGridAccess : TBaseVirtGrid
{
    using TBaseVirtGrid::QueryHeader;
    using TBaseVirtGrid::QueryItem;
    using TBaseVirtGrid::QuerySplitter;
};

// Gives for example: QLabel total "Sum". The class name comes from the meta-object, so a class
// without Q_OBJECT appears under its nearest base that has one.
QString Describe(const QWidget* AWidget, const QString& AText)
{
    QString name = QString::fromLatin1(AWidget->metaObject()->className());
    if (!AWidget->objectName().isEmpty())
        name += u' ' + AWidget->objectName();
    // Both places are filled in one call, so a "%2" inside the widget's name is not taken for a
    // place to fill.
    return QStringLiteral("%1 \"%2\"").arg(name, AText);
}

QString SizeText(QSize ASize)
{
    return QStringLiteral("%1x%2").arg(ASize.width()).arg(ASize.height());
}

// The view scrolls sideways: what lies past its right edge can be reached.
bool Scrolls(const QAbstractScrollArea* AView)
{
    // Both conditions count: a hidden bar may still have a range, and a visible one may have
    // nothing to scroll.
    const QScrollBar* bar = AView->horizontalScrollBar();
    return bar->isVisible() && bar->maximum() > bar->minimum();
}

// Holds the findings of one walk. Visit is the way in and calls itself for the children; the other
// methods each judge a single widget and only append to Faults.
class TChecker
{
public:
    // In the order of the walk: a widget's own lines come before those of its children.
    QStringList Faults;

    // Reports without comparing; the callers have already found the size too small.
    void Cut(const QWidget* AWidget, const QString& AText, QSize ANeeds, QSize AHas)
    {
        Faults << QStringLiteral("%1 is cut: needs %2, has %3")
                      .arg(Describe(AWidget, AText), SizeText(ANeeds), SizeText(AHas));
    }
    // A text that ends in an ellipsis was shortened to fit.
    bool Elided(const QWidget* AWidget, const QString& AText)
    {
        // Looks at the text the widget holds, not at what is painted. Spaces after the ellipsis do
        // not hide it.
        if (!AText.trimmed().endsWith(Ellipsis))
            return false;
        Faults << Describe(AWidget, AText) + QStringLiteral(" is elided");
        return true;
    }
    // An empty text passes. A text ending in an ellipsis gets its own line and is not measured,
    // since the size of the shortened text says nothing about the whole one. Equal sizes fit: a
    // need of 100x16 in 100x16 passes, 101x16 is reported.
    void Fit(const QWidget* AWidget, const QString& AText, QSize ANeeds, QSize AHas)
    {
        if (AText.isEmpty() || Elided(AWidget, AText))
            return;
        if (ANeeds.width() > AHas.width() || ANeeds.height() > AHas.height())
            Cut(AWidget, AText, ANeeds, AHas);
    }

    void Label(const QLabel* ALabel)
    {
        if (ALabel->text().isEmpty() || !ALabel->pixmap().isNull())
            return;
        const QSize has = ALabel->size();
        if (ALabel->wordWrap()) {
            // A wrapped label adapts to any width, so the needed width is 0 and only the height at
            // its present width counts. If heightForWidth(200) gives 48, a label of 200x40 is
            // reported.
            Fit(ALabel, ALabel->text(), QSize(0, ALabel->heightForWidth(has.width())), has);
            return;
        }
        // Without wrapping, the label's least size hint covers its whole text along with its
        // margins.
        Fit(ALabel, ALabel->text(), ALabel->minimumSizeHint(), has);
    }

    void Button(const QAbstractButton* AButton)
    {
        const QString text = AButton->text();
        if (text.isEmpty())
            return;
        const QStyle* style = AButton->style();
        // The mnemonic flag leaves the marking "&" out of the measure: "&Save" is as wide as
        // "Save".
        const QSize textSize = AButton->fontMetrics().size(Qt::TextShowMnemonic, text);
        if (auto* tool = qobject_cast<const QToolButton*>(AButton)) {
            // An icon-only tool button does not show its text, so there is nothing to cut. Without
            // an icon the text is still checked.
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
            // The size hint of a tool button already includes its frame and icon, so it is
            // compared with the whole button and not with a contents rectangle.
            Fit(tool, text, tool->sizeHint(), tool->size());
            return;
        }
        // initFrom fills in only what all widgets share, such as rectangle, state and font. Text
        // and icon must be set by hand before the style is asked for the contents rectangle.
        QStyleOptionButton option;
        option.initFrom(AButton);
        option.text = text;
        option.icon = AButton->icon();
        option.iconSize = AButton->iconSize();
        // The room left for the text, without the indicator or the frame. If a check box 100 wide
        // gives 20 to its indicator and gap, a text of 84 does not fit in the remaining 80.
        QRect contents;
        if (qobject_cast<const QCheckBox*>(AButton))
            contents = style->subElementRect(QStyle::SE_CheckBoxContents, &option, AButton);
        else if (qobject_cast<const QRadioButton*>(AButton))
            contents = style->subElementRect(QStyle::SE_RadioButtonContents, &option, AButton);
        else
            contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, AButton);
        QSize needs = textSize;
        // Icon and text share the contents rectangle: a text of 50 beside an icon of 16 needs 50 +
        // 16 + 4 = 70.
        if (!option.icon.isNull())
            needs.rwidth() += option.iconSize.width() + 4;
        Fit(AButton, text, needs, contents.size());
    }

    void GroupBox(const QGroupBox* ABox)
    {
        if (ABox->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(ABox);
        option.text = ABox->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect label =
            ABox->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, ABox);
        // The spaces around a title only set it off from the frame.
        const QSize needs = ABox->fontMetrics().size(Qt::TextShowMnemonic, ABox->title().trimmed());
        // Only the width can fail here, because the height offered is raised to at least the
        // height needed.
        Fit(ABox, ABox->title(), needs, QSize(std::min(label.right(), ABox->width()) - label.left() + 1,
                                              std::max(label.height(), needs.height())));
    }

    void Header(const QHeaderView* AHeader)
    {
        // A header without a model has no texts to ask for, and vertical headers are not checked.
        if (!AHeader->model() || AHeader->orientation() != Qt::Horizontal)
            return;
        const QFontMetrics metrics(AHeader->font());
        const int margin = AHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, AHeader);
        for (int section = 0; section < AHeader->count(); ++section) {
            if (AHeader->isSectionHidden(section))
                continue;
            const QString text = AHeader->model()->headerData(section, Qt::Horizontal).toString();
            int width = metrics.horizontalAdvance(text) + 2 * margin;
            // The sort mark takes room from the text in its own section only. With a text of 60, a
            // margin of 4 and a mark of 12, the section needs 60 + 8 + 12 + 4 = 84.
            if (AHeader->isSortIndicatorShown() && AHeader->sortIndicatorSection() == section)
                width += AHeader->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, AHeader) + margin;
            const int left = AHeader->sectionViewportPosition(section);
            // Goes on instead of stopping: sections are counted in logical order, and a later one
            // may have been moved further left.
            if (left >= AHeader->width())
                continue;
            const auto* view = qobject_cast<const QAbstractScrollArea*>(AHeader->parentWidget());
            // Where the view scrolls, the full section counts, as the user can bring it into
            // sight. Otherwise only the part before the header's right edge does: a section of 100
            // starting at 250 in a header of 300 has 50.
            const int shown = view && Scrolls(view) ? AHeader->sectionSize(section)
                                                    : std::min(AHeader->sectionSize(section), AHeader->width() - left);
            Fit(AHeader, text, QSize(width, metrics.height()), QSize(shown, AHeader->height()));
        }
    }

    // The cells of the rows in sight, in the part of their column in the
    // view; columns past its edge are reached by scrolling. A list view
    // elides what does not fit, in its last column too.
    void TreeCells(QTreeView* ATree)
    {
        const QHeaderView* header = ATree->header();
        const int view = ATree->viewport()->width();
        for (int column = 0; column < header->count(); ++column) {
            const int left = header->sectionViewportPosition(column);
            if (header->isSectionHidden(column))
                continue;
            // A column wholly past the edge is reported only when it cannot be scrolled to. Its
            // cells are not measured either way.
            if (left >= view) {
                if (!Scrolls(ATree))
                    Faults << Describe(ATree, header->model()->headerData(column, Qt::Horizontal).toString()) +
                                  QStringLiteral(" is a column out of sight that no scroll bar reaches");
                continue;
            }
            // The cast is needed to compile: QTreeView declares this method protected, while its
            // base class has it public. A tree without rows returns -1, which never exceeds the
            // room.
            const int needs = static_cast<QAbstractItemView*>(ATree)->sizeHintForColumn(column);
            const int has = Scrolls(ATree) ? ATree->columnWidth(column) : std::min(ATree->columnWidth(column), view - left);
            if (needs > has)
                Faults << QStringLiteral("%1: a cell of column %2 is cut: needs %3, has %4")
                              .arg(Describe(ATree, header->model()->headerData(column, Qt::Horizontal).toString()))
                              .arg(column)
                              .arg(needs)
                              .arg(has);
        }
    }

    // A grid draws a text from its cell's edge and a margin on: it needs
    // the text's width, the margin and the line between cells.
    void Grid(TBaseVirtGrid* AGrid)
    {
        const int count = AGrid->Columns().Count();
        const int margin = AGrid->LeftOffset() + 1;
        // Right edge of a column, counted from the start of the first one. Column -1 stands for
        // that start, so a column's width is edge(c) - edge(c - 1) for column 0 too.
        const auto edge = [&](int AColumn) {
            return AColumn < 0 ? 0 : (AGrid->*(&TGridAccess::QuerySplitter))(AColumn);
        };
        // Width of the columns scrolled off on the left; 0 when the first column leads.
        // Subtracting it turns an edge into a position in the view.
        const int scrolled = edge(AGrid->LeftColIndex() - 1);
        const int view = AGrid->ClientWidth();
        const bool scrolls = Scrolls(AGrid);
        // The part of a column in the view; what lies past its edge is
        // reached by scrolling, when the grid scrolls.
        const auto shown = [&](int AColumn) {
            // With edges at 100, 180 and 300, column 1 leading and a view of 150, column 2 runs
            // from 80 to 200. It has 120 when the grid scrolls and min(200, 150) - 80 = 70 when it
            // does not.
            const int right = edge(AColumn) - scrolled;
            return (scrolls ? right : std::min(right, view)) - (edge(AColumn - 1) - scrolled);
        };
        // Tests the column's left edge, so a column that is partly in the view counts as in sight.
        const auto inSight = [&](int AColumn) { return edge(AColumn - 1) - scrolled < view; };
        if (!scrolls)
            for (int c = AGrid->LeftColIndex(); c < count; ++c)
                if (!inSight(c))
                    Faults << Describe(AGrid, (AGrid->*(&TGridAccess::QueryHeader))(c)) +
                                  QStringLiteral(" is a column out of sight that no scroll bar reaches");
        if (AGrid->IsHeaderVisible()) {
            const QFontMetrics metrics(AGrid->HeaderDrawFont());
            for (int c = AGrid->LeftColIndex(); c < count && inSight(c); ++c) {
                const QString text = (AGrid->*(&TGridAccess::QueryHeader))(c);
                Fit(AGrid, text, QSize(metrics.horizontalAdvance(text) + margin, metrics.height()),
                    QSize(shown(c), AGrid->HeaderHeight()));
            }
        }
        const QFontMetrics metrics(AGrid->font());
        // Bounded by the row count, as the view may have room for more rows than exist: with 10
        // rows, the top at 7 and 5 visible, the loop ends before row 10.
        const int rows = std::min(AGrid->NumRows(), AGrid->TopIndex() + AGrid->VisibleRows());
        // The exception for the last column covers its cells only; its header was measured above
        // like the others. In a view of 150, a last column ending at 149 is still measured and one
        // ending at 150 is not.
        for (int c = AGrid->LeftColIndex(); c < count && inSight(c); ++c) {
            // The last column takes what the view leaves of it for texts of
            // any length.
            if (c == count - 1 && edge(c) - scrolled >= view)
                break;
            for (int r = AGrid->TopIndex(); r < rows; ++r) {
                const QString text = (AGrid->*(&TGridAccess::QueryItem))(r, c);
                Fit(AGrid, text, QSize(metrics.horizontalAdvance(text) + margin, metrics.height()),
                    QSize(shown(c), AGrid->RowHeight()));
            }
        }
    }

    // Names end at the divider, values begin after it; the rows lie one
    // below the other from the top margin.
    void NameValues(const TCorBaseNameValueDisplay* ADisplay)
    {
        // The names as painted: in the label font, with what it leaves
        // unset taken from the values' font.
        const QFontMetrics names(ADisplay->LabelFont().resolve(ADisplay->font()));
        const QFontMetrics values(ADisplay->font());
        const int valueLeft = ADisplay->DividerPos() + ADisplay->DividerWidth();
        int bottom = ADisplay->MarginTop();
        for (int i = 0; i < ADisplay->Strings().size(); ++i) {
            // The running total serves as the needed height, so rows below the display's lower
            // edge are reported. With a top margin of 2 and rows of 18, the third row needs a
            // height of 56.
            bottom += ADisplay->DefaultRowHeight();
            // The name ends at the first "=", so "Rate=a=b" has the name "Rate".
            const QString name = ADisplay->Strings()[i].section(u'=', 0, 0);
            const QString value = ADisplay->GetValue(i).trimmed();
            // The colon is counted as part of the name, which must fit before the divider.
            if (!name.isEmpty())
                Fit(ADisplay, name, QSize(names.horizontalAdvance(name + u':'), bottom),
                    QSize(ADisplay->DividerPos(), ADisplay->height()));
            // The room runs from behind the divider to 2 pixels before the right edge: a display
            // 200 wide with values starting at 84 offers 114.
            if (!value.isEmpty())
                Fit(ADisplay, value, QSize(values.horizontalAdvance(value), bottom),
                    QSize(ADisplay->width() - 2 - valueLeft, ADisplay->height()));
        }
    }

    // Content that scrolls needs a scroll bar to be reached.
    void ScrollBars(const QAbstractScrollArea* AArea)
    {
        // A range above zero means there is content outside the viewport; with the bar hidden, the
        // user has no bar to move to it.
        for (const QScrollBar* bar : {AArea->verticalScrollBar(), AArea->horizontalScrollBar()})
            if (bar->maximum() > bar->minimum() && !bar->isVisible())
                Faults << Describe(AArea, QString()) +
                              QStringLiteral(" holds more than it shows and has no scroll bar to reach it");
    }

    // A control that a fixed size squeezes below what it needs.
    void Squeezed(const QWidget* AWidget)
    {
        // A widget that has no least size gives an invalid hint and passes. A direction whose
        // policy is Ignored is left out, since there the layout is told to disregard the hint.
        const QSize needs = AWidget->minimumSizeHint();
        const QSizePolicy policy = AWidget->sizePolicy();
        const bool width = needs.width() > AWidget->width() && policy.horizontalPolicy() != QSizePolicy::Ignored;
        const bool height = needs.height() > AWidget->height() && policy.verticalPolicy() != QSizePolicy::Ignored;
        if (needs.isValid() && (width || height))
            Cut(AWidget, QString(), needs, AWidget->size());
    }

    void Tabs(const QTabBar* ABar)
    {
        const int space = ABar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, ABar);
        for (int i = 0; i < ABar->count(); ++i) {
            if (!ABar->isTabVisible(i))
                continue;
            const QString text = ABar->tabText(i);
            const QRect tab = ABar->tabRect(i);
            // The whole tab must lie within the bar, so one that is only partly visible is
            // reported too. Its text is then not measured, to keep it to one line per tab.
            if (!ABar->rect().contains(tab)) {
                Faults << Describe(ABar, text) + QStringLiteral(" is a tab out of sight");
                continue;
            }
            // With ElideNone the bar does not shorten captions, so the tab's position is all that
            // is checked. Otherwise the caption needs its text, the style's padding and any icon;
            // the height is raised to the need and cannot fail.
            if (ABar->elideMode() != Qt::ElideNone) {
                QSize needs = ABar->fontMetrics().size(Qt::TextShowMnemonic, text) + QSize(space, 0);
                if (!ABar->tabIcon(i).isNull())
                    needs.rwidth() += ABar->iconSize().width() + 4;
                Fit(ABar, text, needs, QSize(tab.width(), std::max(tab.height(), needs.height())));
            }
        }
    }

    // An action that does not fit sits behind the tool bar's extension
    // button, out of sight.
    void ToolBar(const QToolBar* ABar)
    {
        // Separators and actions hidden on purpose are not expected to show, and an action without
        // a widget in this bar is passed over.
        for (QAction* action : ABar->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QWidget* widget = ABar->widgetForAction(action);
            if (widget && !widget->isVisible())
                Faults << Describe(ABar, action->text()) + QStringLiteral(" hides the command behind its extension");
        }
    }

    void StatusBar(const QStatusBar* ABar)
    {
        // Covers the temporary message only; widgets placed in the bar are its children and get
        // their own visit. No mnemonic flag here, so an "&" counts as a character.
        const QString message = ABar->currentMessage();
        if (!message.isEmpty())
            Fit(ABar, message, ABar->fontMetrics().size(0, message), ABar->size());
    }

    // Scrolled content may lie outside its viewport; all else lies inside
    // its parent.
    void Inside(const QWidget* AWidget)
    {
        const QWidget* parent = AWidget->parentWidget();
        if (!parent)
            return;
        // Scrolled content is a child of the viewport, which itself is a child of the scroll area;
        // hence the look at the grandparent.
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
            if (area->viewport() == parent)
                return;
        // Both rectangles are in the parent's coordinates. A child at x 90 and 20 wide sticks out
        // of a parent 100 wide.
        if (!parent->rect().contains(AWidget->geometry()))
            Faults << QStringLiteral("%1 at %2,%3 %4 sticks out of its parent %5 (%6)")
                          .arg(Describe(AWidget, QString()))
                          .arg(AWidget->x())
                          .arg(AWidget->y())
                          .arg(SizeText(AWidget->size()), QString::fromLatin1(parent->metaObject()->className()),
                               SizeText(parent->size()));
    }

    // AWindow stays the same through the recursion and marks the root, which is exempt from the
    // tests of visibility, place and squeezing. Returning early skips the widget's whole subtree,
    // so separate windows opened from this one are not checked.
    void Visit(QWidget* AWidget, QWidget* AWindow)
    {
        if (AWidget != AWindow) {
            // A control of no size is one kept out of sight on purpose.
            if (AWidget->isWindow() || !AWidget->isVisible() || AWidget->size().isEmpty())
                return;
            Inside(AWidget);
        }
        if (auto* label = qobject_cast<QLabel*>(AWidget))
            Label(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(AWidget))
            Button(button);
        else if (auto* box = qobject_cast<QGroupBox*>(AWidget))
            GroupBox(box);
        else if (auto* header = qobject_cast<QHeaderView*>(AWidget))
            Header(header);
        else if (auto* tabs = qobject_cast<QTabBar*>(AWidget))
            Tabs(tabs);
        else if (auto* bar = qobject_cast<QToolBar*>(AWidget))
            ToolBar(bar);
        else if (auto* status = qobject_cast<QStatusBar*>(AWidget))
            StatusBar(status);
        else if (auto* grid = dynamic_cast<TBaseVirtGrid*>(AWidget))
            Grid(grid);
        else if (auto* display = dynamic_cast<TCorBaseNameValueDisplay*>(AWidget))
            NameValues(display);
        // Stands outside the chain above because header views and grids are scroll areas as well
        // and need both checks.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(AWidget))
            ScrollBars(area);
        // A container squeezed below what its layout needs overlaps or cuts
        // its controls; so does a drawn control of the program's own below
        // the size it asks for.
        const bool ownDrawn = AWidget->metaObject() == &QWidget::staticMetaObject;
        // Comparing meta-objects matches a plain QWidget and any subclass without Q_OBJECT.
        // Ready-made controls have their own meta-object and come here only when they hold a
        // layout.
        if (AWidget != AWindow && (AWidget->layout() || ownDrawn))
            Squeezed(AWidget);
        // A tree is measured only with its header showing, since the column positions are read
        // from the header.
        if (auto* tree = qobject_cast<QTreeView*>(AWidget); tree && !tree->isHeaderHidden())
            TreeCells(tree);
        // The children also include objects that are not widgets, such as layouts and timers; the
        // cast drops them.
        for (QObject* child : AWidget->children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                Visit(widget, AWindow);
    }
};

} // namespace

// A null window gives an empty list, the same answer as a window without findings, so a caller has
// to check the pointer itself.
QStringList LayoutFaults(QWidget* AWindow)
{
    TChecker checker;
    if (AWindow)
        checker.Visit(AWindow, AWindow);
    return checker.Faults;
}

// Gives up to two lines, one per size tested. No window or no screen gives an empty list, as a
// good fit does.
QStringList ScreenFitFaults(const QWidget* AWindow)
{
    QStringList faults;
    if (!AWindow || !AWindow->screen())
        return faults;
    // The work area leaves out what the desktop reserves, such as a task bar, and so can be
    // smaller than the screen.
    const QSize area = AWindow->screen()->availableGeometry().size();
    const QMargins frame = WindowFrameAllowance(AWindow);
    const auto fit = [&](const QString& AWhat, QSize ASize) {
        // The sizes passed in are without the frame. With margins of 1 at the left, right and
        // bottom and 30 at the top, 1360x740 grows to 1362x771, which is too high for an area of
        // 1366x768.
        const QSize framed = ASize.grownBy(frame);
        if (framed.width() > area.width() || framed.height() > area.height())
            faults << QStringLiteral("%1 is %2 with its frame, more than the screen's %3")
                          .arg(AWhat, SizeText(framed), SizeText(area));
    };
    fit(QStringLiteral("the window"), AWindow->size());
    // A window's layout sets its least size when it is shown.
    fit(QStringLiteral("its least size"), AWindow->minimumSize());
    return faults;
}
