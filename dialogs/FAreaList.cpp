/*
 * Shows the areas of a map layer as a table that can be searched and sorted, in tool windows told
 * apart by a key. LoadAreas copies texts, numbers and positions into parallel lists indexed by
 * area, then Refresh filters and sorts them into FShown, the area indexes in display order. The
 * table model holds no data of its own and asks the window for each cell, so a view row must be
 * turned into an area index before the parallel lists are read. Showing, refreshing and closing go
 * through static functions that find the open window by its key in a shared registry. Actions on
 * the selection go out through the callbacks handed over when the window was shown.
 */
#include "FAreaList.h"

#include "FFeatureProps.h"

#include "foundation/UFormat.h"
#include "foundation/UStrUtils.h"
#include "mapdata/UAreaStyle.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------------------
// The find box

class TFindEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    // Qt sends ShortcutOverride before it looks for a matching shortcut, and an accepted one
    // arrives as an ordinary key press, which keyPressEvent then handles. Escape is claimed only
    // while the box holds text.
    bool event(QEvent* AEvent) override
    {
        // Claimed as the box's own keys, so the dialog's default and cancel
        // buttons never see them.
        if (AEvent->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                (key->key() == Qt::Key_Escape && !text().isEmpty())) {
                AEvent->accept();
                return true;
            }
        }
        return QLineEdit::event(AEvent);
    }
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        // The list is already filtered on each change of the text, so Return has nothing left to
        // do and is swallowed here rather than passed on to the window.
        if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
            AEvent->accept();
            return;
        }
        // The first Escape empties the box, which brings back all rows through textChanged; the
        // next one finds it empty and takes the normal path.
        if (AEvent->key() == Qt::Key_Escape && !text().isEmpty()) {
            clear();
            AEvent->accept();
            return;
        }
        QLineEdit::keyPressEvent(AEvent);
    }
};

// ---------------------------------------------------------------------------
// The rows on demand

class TAreaListModel : public QAbstractTableModel
{
public:
    // The form is both the parent and the data source, so the model must not be asked for anything
    // once the form's own members are gone; the form's destructor sees to that.
    explicit TAreaListModel(TFormAreaList& AForm) : QAbstractTableModel(&AForm), FForm(AForm) {}

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override
    {
        // A valid parent means a row is asked for its children. A tree view does ask, and the
        // answer 0 keeps the table flat.
        return AParent.isValid() ? 0 : FForm.RowCount();
    }
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override
    {
        return AParent.isValid() ? 0 : FForm.ColumnCount();
    }
    QVariant data(const QModelIndex& AIndex, int ARole) const override
    {
        // The row is a display position; a negative area means that no area stands there, and the
        // cell stays blank.
        const int area = FForm.AreaOfRow(AIndex.row());
        if (area < 0)
            return {};
        const int column = AIndex.column();
        switch (ARole) {
        case Qt::DisplayRole:
            return FForm.CellText(AIndex.row(), column);
        case Qt::TextAlignmentRole:
            if (column < FForm.FNumeric.size() && FForm.FNumeric[column])
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
            // Only a fill cell whose area has a fill gets colours. Elsewhere the roles stay
            // invalid, which TFillCellDelegate uses to tell the two kinds of cell apart.
            if (column == FForm.FFillColumn) {
                TColor fill = 0;
                if (FForm.AreaFill(area, fill))
                    return QColor(ColorToQColor(ARole == Qt::BackgroundRole ? fill : TFormAreaList::FillTextColor(fill)));
            }
            return {};
        default:
            return {};
        }
    }
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override
    {
        if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole)
            return FForm.HeadingText(ASection);
        if (AOrientation == Qt::Horizontal && ARole == Qt::TextAlignmentRole && ASection < FForm.FNumeric.size() &&
            FForm.FNumeric[ASection])
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    // Makes the view forget its indexes and ask for everything again; the selection goes with
    // them. The lists themselves are changed by the caller.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Has the cells drawn again with the selection and the scroll position kept, which Reset would
    // lose. It fits changes of content only, not of the number or order of rows.
    void Repaint() { emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1)); }
    void HeadingsChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

    static QColor ColorToQColor(TColor AColor)
    {
        // TColor keeps red in the lowest byte, then green, then blue: 0xFF0000 gives red 0, green
        // 0 and blue 255.
        return QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
    }

private:
    TFormAreaList& FForm;
};

namespace {

// The fill cell keeps its colour under the selection: the cell is painted
// by hand, the text inset 6 pixels at both sides, elided, on one line.
class TFillCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        const QVariant background = AIndex.data(Qt::BackgroundRole);
        // The style would paint the selection colour over the fill, so only a selected cell that
        // has a fill is drawn by hand.
        if (!(AOption.state & QStyle::State_Selected) || !background.isValid()) {
            QStyledItemDelegate::paint(APainter, AOption, AIndex);
            return;
        }
        // The painter is shared with the cells drawn next, so the changed pen must be undone by
        // the restore below.
        APainter->save();
        APainter->fillRect(AOption.rect, background.value<QColor>());
        APainter->setPen(AIndex.data(Qt::ForegroundRole).value<QColor>());
        const QRect text = AOption.rect.adjusted(6, 0, -6, 0);
        const QString shown =
            AOption.fontMetrics.elidedText(AIndex.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width());
        APainter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        APainter->restore();
    }
};

// The windows are not owned here. A QPointer turns null when its window is destroyed, so readers
// must skip null entries.
QList<QPointer<TFormAreaList>>& Registry()
{
    static QList<QPointer<TFormAreaList>> windows;
    return windows;
}

// Stands for "no number" in FNumbers; Compare puts such cells last.
const double NaN = std::numeric_limits<double>::quiet_NaN();

int CompareNumbers(double L, double R)
{
    // The tolerance grows with the smaller value but is at least 1e-12. For 1e13 and 1e13 + 5 it
    // is about 10, so they count as equal; for 2 and 3 it is about 2e-12, so the result is -1.
    const double tolerance = std::max(1e-12 * std::min(std::abs(L), std::abs(R)), 1e-12);
    if (std::abs(L - R) <= tolerance)
        return 0;
    return L < R ? -1 : 1;
}

} // namespace

// ---------------------------------------------------------------------------
// Class operations

TFormAreaList::TFormAreaList(QWidget* AOwner, const QString& AKey) : TForm(AOwner), FKey(AKey)
{
    // Closing the window destroys it, so pointers to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    BuildControls();
}

TFormAreaList::~TFormAreaList()
{
    // The QPointer turns null only later, in the base class destructor; until then Windows() would
    // still hand out this half-destroyed window.
    Registry().removeAll(this);
    // The view asks the model for rows while it goes; the model asks this
    // window, which must still be whole then.
    delete List;
    List = nullptr;
}

QList<TFormAreaList*> TFormAreaList::Windows()
{
    // A separate list, so a loop over it is not disturbed when the registry changes meanwhile. The
    // pointers are plain ones, meant for use at once.
    QList<TFormAreaList*> result;
    for (const QPointer<TFormAreaList>& window : Registry())
        if (window)
            result << window.data();
    return result;
}

TFormAreaList* TFormAreaList::ShowAreaList(QWidget* AOwner, const TCountries* AAreas, const TAreaStyle& AStyle,
                                           const QString& ATitle, const TCenterMapProc& ACenterMap,
                                           const QString& AKey, const TAreaPropertiesProc& AProperties,
                                           const TAreaListFills& AFills, const QList<int>& ARanks)
{
    TFormAreaList* window = nullptr;
    // A window already open under this key is filled anew instead of opening a second one. It
    // keeps its owner, and the text in its find box still filters the new rows.
    for (TFormAreaList* open : Windows())
        if (open->FKey == AKey)
            window = open;
    if (!window) {
        window = new TFormAreaList(AOwner, AKey);
        Registry().append(window);
    }
    window->FCenterMap = ACenterMap;
    window->FProperties = AProperties;
    window->FTitle = ATitle;
    window->LoadAreas(AAreas, AStyle, AFills, ARanks);
    // UpdateCaption compares the current fills with this snapshot, so it has to be read first.
    window->ReadListSnapshot();
    window->UpdateCaption();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void TFormAreaList::RefreshAreaList(const QString& AKey, const TCountries* AAreas, const TAreaStyle& AStyle,
                                    const QString& ATitle, const TAreaListFills& AFills, const QList<int>& ARanks)
{
    // Loads new data into a window that is already open, and does nothing if there is none. The
    // callbacks and the snapshot stay, so fills that differ from the snapshot show as changed in
    // the caption. The window is not raised.
    for (TFormAreaList* window : Windows())
        if (window->FKey == AKey) {
            window->FTitle = ATitle;
            window->LoadAreas(AAreas, AStyle, AFills, ARanks);
            window->UpdateCaption();
        }
}

void TFormAreaList::CloseAreaList(const QString& AKey)
{
    QList<QPointer<TFormAreaList>>& registry = Registry();
    // Runs backwards because removeAt moves the later entries down by one.
    for (qsizetype i = registry.size() - 1; i >= 0; --i) {
        TFormAreaList* window = registry[i];
        if (!window || window->FKey != AKey)
            continue;
        // Taken out at once, although the window itself lives a little longer, so that a
        // ShowAreaList with the same key right after this makes a new window.
        registry.removeAt(i);
        window->hide();
        // The call may come from one of the window's own handlers, so it is deleted only when
        // control is back in the event loop.
        window->deleteLater();
    }
}

namespace {

// Lets code that knows only the IMapDataWindows interface reach these dialogs. It keeps no state:
// separate instances work on the same registered windows.
class TDialogMapDataWindows : public IMapDataWindows
{
public:
    void ShowAreaList(QWidget* AOwner, const TCountries* AAreas, const TAreaStyle& AStyle, const QString& ATitle,
                      const TCenterMapProc& ACenterMap, const QString& AKey, const TAreaPropertiesProc& AProperties,
                      const TAreaListFills& AFills, const QList<int>& ARanks) override
    {
        TFormAreaList::ShowAreaList(AOwner, AAreas, AStyle, ATitle, ACenterMap, AKey, AProperties, AFills, ARanks);
    }
    void RefreshAreaList(const QString& AKey, const TCountries* AAreas, const TAreaStyle& AStyle,
                         const QString& ATitle, const TAreaListFills& AFills, const QList<int>& ARanks) override
    {
        TFormAreaList::RefreshAreaList(AKey, AAreas, AStyle, ATitle, AFills, ARanks);
    }
    void CloseAreaList(const QString& AKey) override { TFormAreaList::CloseAreaList(AKey); }
    void ShowProperties(QWidget* AOwner, const TFeatureProperties& AProps, const TCenterMapProc& ACenterMap) override
    {
        TFormFeatureProps::ShowProperties(AOwner, AProps, ACenterMap);
    }
};

} // namespace

std::shared_ptr<IMapDataWindows> TFormAreaList::NewMapDataWindows()
{
    return std::make_shared<TDialogMapDataWindows>();
}

// ---------------------------------------------------------------------------
// Building

void TFormAreaList::BuildControls()
{
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    resize(720, 480);
    setMinimumSize(540, 240);

    auto* top = new QWidget(this);
    top->setFixedHeight(38);
    auto* findLabel = new QLabel(QStringLiteral("&Find:"), top);
    findLabel->setGeometry(12, 12, 32, 15);
    FEditFind = new TFindEdit(top);
    FEditFind->setGeometry(48, 8, 280, 23);
    FEditFind->setPlaceholderText(QStringLiteral("A part of a name or of a value"));
    findLabel->setBuddy(FEditFind);
    connect(FEditFind, &QLineEdit::textChanged, this, [this] { Refresh(); });
    // The filter lets the window see the Down key before the box does.
    FEditFind->installEventFilter(this);

    FModel = new TAreaListModel(*this);
    List = new QTreeView(this);
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setItemsExpandable(false);
    List->setAllColumnsShowFocus(true);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setModel(FModel);
    List->setItemDelegate(new TFillCellDelegate(List));
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
    List->header()->setSectionsClickable(true);
    // A stretched last column would override the width that LoadAreas gives it.
    List->header()->setStretchLastSection(false);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    List->installEventFilter(this);
    connect(List->header(), &QHeaderView::sectionClicked, this, [this](int AColumn) { HeadingClick(AColumn); });
    connect(List, &QTreeView::doubleClicked, this, [this] { CenterOnSelected(); });
    connect(List, &QTreeView::clicked, this, [this](const QModelIndex& AIndex) { ListClicked(AIndex); });
    connect(List, &QWidget::customContextMenuRequested, this, [this] { PopupListMenu(); });

    ListMenu = new QMenu(this);
    MiProps = ListMenu->addAction(QStringLiteral("&Properties..."), this, [this] { ShowSelectedProperties(); });
    ListMenu->setDefaultAction(MiProps);
    MiCenter = ListMenu->addAction(QStringLiteral("&Center Map on It"), this, [this] { CenterOnSelected(); });
    MiFillSep = ListMenu->addSeparator();
    MiFill = ListMenu->addAction(QStringLiteral("F&ill..."), this, [this] { FillSelected(); });
    MiClear = ListMenu->addAction(QStringLiteral("C&lear the Fill"), this, [this] { ClearSelectedFills(); });

    PanelFills = new QWidget(this);
    BuildFillPanel(PanelFills);

    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(42);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(12, 9, 12, 8);
    LabelCount = new QLabel(bottom);
    LabelCount->setTextFormat(Qt::PlainText);
    BtnProps = new QPushButton(QStringLiteral("&Properties..."), bottom);
    BtnProps->setFixedSize(100, 25);
    BtnCenter = new QPushButton(QStringLiteral("&Center Map on It"), bottom);
    BtnCenter->setFixedSize(130, 25);
    auto* close = new QPushButton(QStringLiteral("Close"), bottom);
    close->setFixedSize(88, 25);
    // An auto-default button could be pressed by Return, which in the list means centering the
    // map.
    for (QPushButton* button : {BtnProps, BtnCenter, close})
        button->setAutoDefault(false);
    bottomLayout->addWidget(LabelCount, 1);
    bottomLayout->addWidget(BtnProps);
    bottomLayout->addSpacing(10);
    bottomLayout->addWidget(BtnCenter);
    bottomLayout->addSpacing(10);
    bottomLayout->addWidget(close);
    connect(BtnProps, &QPushButton::clicked, this, [this] { ShowSelectedProperties(); });
    connect(BtnCenter, &QPushButton::clicked, this, [this] { CenterOnSelected(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    auto* listBox = new QVBoxLayout;
    listBox->setContentsMargins(12, 0, 12, 0);
    listBox->addWidget(List);
    layout->addLayout(listBox, 1);
    layout->addWidget(PanelFills);
    layout->addWidget(bottom);
    // Hidden until LoadAreas knows whether there is a fill store and calls ShowFillControls.
    PanelFills->hide();
}

QLineEdit* TFormAreaList::EditFind() const
{
    return FEditFind;
}

// Sees the keys of the find box and the list before they do. Returning true ends the handling of a
// key; the others go on as usual.
bool TFormAreaList::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // Down leads from the box into the list. With no rows the focus stays in the box; with no
        // selection the first row is selected, so that the action keys have a target.
        if (AWatched == FEditFind && key->key() == Qt::Key_Down && RowCount() > 0) {
            List->setFocus();
            if (!List->selectionModel()->hasSelection())
                SelectRows({0});
            return true;
        }
        if (AWatched == List && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            CenterOnSelected();
            return true;
        }
        if (AWatched == List && key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && HasFills()) {
            ClearSelectedFills();
            return true;
        }
    }
    return TForm::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------------------
// Loading and showing the areas

void TFormAreaList::LoadAreas(const TCountries* AAreas, const TAreaStyle& AStyle, const TAreaListFills& AFills,
                              const QList<int>& ARanks)
{
    // No areas at all and an empty set are treated alike: the window shows an empty table.
    const int count = AAreas ? AAreas->Count() : 0;
    FFills = AFills;
    // Without areas there is nothing to fill. Dropping the store here also leaves out the fill
    // column and the other parts that depend on it.
    if (count == 0)
        FFills.Store = nullptr;

    QList<int> shown = AAreas ? AreaHoverColumns(*AAreas, AStyle) : QList<int>();
    const QList<bool> numericColumns = AAreas ? NumericAreaColumns(*AAreas) : QList<bool>();
    const int parent = AAreas ? AAreas->ColumnIndex(u"parent") : -1;
    bool parentAdded = false;
    // The parent goes in front only if the areas have parents and the style does not show that
    // column already. A column added this way is treated as text and becomes the first sort
    // column.
    if (parent >= 0 && AAreas->ParentAreas() && !shown.contains(parent)) {
        shown.prepend(parent);
        parentAdded = true;
    }

    // Ranks are matched to areas by position, so a list of another length is ignored as a whole.
    const bool ranks = count > 0 && ARanks.size() == count;
    FHeadings.clear();
    if (ranks) {
        // With ranks, column 0 is an empty hidden one. For two shown columns and a fill store the
        // columns are: 0 hidden, 1 Rank, 2 Name, 3 and 4 shown, 5 Fill; firstShown is then 3.
        FRankColumn = 1;
        FNameColumn = 2;
        FHeadings << QString() << QStringLiteral("Rank");
    } else {
        FRankColumn = -1;
        FNameColumn = 0;
    }
    FHeadings << QStringLiteral("Name");
    const int firstShown = int(FHeadings.size());
    for (int column : shown)
        FHeadings << AreaColumnCaption(*AAreas, column, AStyle);
    FFillColumn = -1;
    if (FFills.Store) {
        FFillColumn = int(FHeadings.size());
        FHeadings << QStringLiteral("Fill");
    }

    // Runs parallel to FHeadings. It decides the alignment, whether a column is compared by number
    // or by text, and the direction of its first sort.
    FNumeric = QList<bool>(FHeadings.size(), false);
    for (int i = 0; i < shown.size(); ++i)
        FNumeric[firstShown + i] = !(parentAdded && i == 0) && shown[i] < numericColumns.size() && numericColumns[shown[i]];
    if (FRankColumn >= 0)
        FNumeric[FRankColumn] = true;

    // These lists run parallel, with one entry per area in the order of AAreas, and must be
    // cleared and extended together. They are copies, so sorting and searching do not need AAreas
    // again.
    FRows.clear();
    FNumbers.clear();
    FLat.clear();
    FLon.clear();
    FIds.clear();
    FCodes.clear();
    FMapColors.clear();
    const int iso3 = AAreas ? AAreas->ColumnIndex(u"ISO3") : -1;
    for (int a = 0; a < count; ++a) {
        const TCountry& area = AAreas->Items(a);
        QStringList texts;
        QList<double> numbers;
        // Texts and numbers must each get exactly one entry per heading, in the same order,
        // because the column number indexes both.
        if (ranks) {
            texts << QString();
            numbers << NaN;
            // A rank below 1 means none: the cell stays blank and sorts after the ranked ones.
            const int rank = ARanks[a];
            texts << (rank >= 1 ? Format(u"%.0n", {double(rank)}) : QString());
            numbers << (rank >= 1 ? double(rank) : NaN);
        }
        texts << area.Name;
        numbers << NaN;
        for (int i = 0; i < shown.size(); ++i) {
            const int column = shown[i];
            const bool numeric = FNumeric[firstShown + i];
            texts << AreaCellText(*AAreas, a, column, AStyle, numeric);
            double number = NaN;
            // A cell of a numeric column may still hold no plain number. It then counts as NaN,
            // whatever the failed call left in the variable.
            if (numeric && !IsPlainNumber(AAreas->Value(a, column), number))
                number = NaN;
            numbers << number;
        }
        // Only a placeholder that keeps the columns aligned; CellText works out the text of the
        // fill at display time, so a changed fill needs no reload.
        if (FFillColumn >= 0) {
            texts << QString();
            numbers << NaN;
        }
        FRows << texts;
        FNumbers << numbers;
        FLat << area.LabelLat;
        FLon << area.LabelLon;
        FIds << area.Id;
        FCodes << (iso3 >= 0 ? AAreas->Value(a, iso3) : QString());
        FMapColors << AreaPaletteColor(*AAreas, a, FFills.MapColorColumn);
    }

    // The header takes its sections from the model, so the new columns must be known before their
    // widths are set.
    FModel->Reset();
    QHeaderView* header = List->header();
    for (int c = 0; c < FHeadings.size(); ++c) {
        int width = 120;
        if (c == FNameColumn)
            width = 200;
        else if (ranks && c == 0)
            width = 0;
        else if (c == FRankColumn)
            width = 60;
        else if (c == FFillColumn)
            width = 80;
        List->setColumnHidden(c, ranks && c == 0);
        header->resizeSection(c, width);
    }
    // Several rows can be selected only where there are fills to set; centering and properties use
    // a single area anyway.
    List->setSelectionMode(FFills.Store ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);

    ShowFillControls();

    // The starting order is by name. An added parent column comes before that and groups the
    // areas; failing it, a numeric column called "value" is used, largest first. A reload thus
    // discards the order the user had chosen.
    FSortColumn = FNameColumn;
    FSortDescending = false;
    if (parentAdded)
        FSortColumn = firstShown;
    else
        for (int i = 0; i < shown.size(); ++i)
            if (SameTextAscii(AAreas->Columns().value(shown[i]), u"value") && FNumeric[firstShown + i]) {
                FSortColumn = firstShown + i;
                FSortDescending = true;
                break;
            }
    Refresh();
}

void TFormAreaList::Refresh()
{
    const QString find = LowerAscii(FEditFind->text().trimmed());
    FShown.clear();
    for (int a = 0; a < FRows.size(); ++a) {
        bool show = find.isEmpty();
        // The search starts at the name, which leaves out the hidden column and the rank. The fill
        // column is skipped as well. With " Fra " typed, "fra" is looked for and "France" is
        // found.
        for (int c = FNameColumn; !show && c < FRows[a].size(); ++c)
            if (c != FFillColumn && LowerAscii(FRows[a][c]).contains(find))
                show = true;
        if (show)
            FShown << a;
    }
    // FShown was filled in area order, so areas that Compare finds equal keep that order.
    std::stable_sort(FShown.begin(), FShown.end(), [this](int L, int R) { return Compare(L, R) < 0; });
    // The selection belongs to row positions, which now stand for other areas.
    List->clearSelection();
    FModel->Reset();
    UpdateHeadings();
    // Clearing signals a change only if something was selected, so the buttons are set here
    // directly; this also covers a window just opened.
    BtnCenter->setEnabled(false);
    BtnProps->setEnabled(false);
    UpdateCountAndButtons();
}

int TFormAreaList::Compare(int AL, int AR) const
{
    const int c = FSortColumn;
    int result = 0;
    if (c == FFillColumn && FFills.Store) {
        TColor ignored = 0;
        // Puts filled areas first: with a fill on the left and none on the right, 0 - 1 gives -1.
        result = int(AreaFill(AR, ignored)) - int(AreaFill(AL, ignored));
    } else if (c >= 0 && c < FNumeric.size() && FNumeric[c]) {
        const double l = FNumbers[AL][c];
        const double r = FNumbers[AR][c];
        // A missing number returns at once, before the direction is applied below, so blank cells
        // stay at the end in both directions.
        if (std::isnan(l) && std::isnan(r))
            result = 0;
        else if (std::isnan(l))
            return 1;
        else if (std::isnan(r))
            return -1;
        else
            result = CompareNumbers(l, r);
    } else if (c >= 0 && c < FHeadings.size()) {
        result = CompareTextAscii(FRows[AL][c], FRows[AR][c]);
    }
    // Only the result of the sort column is reversed. Ties go by name, from A to Z, even in a
    // descending sort.
    if (result != 0)
        return FSortDescending ? -result : result;
    return CompareTextAscii(FRows[AL][FNameColumn], FRows[AR][FNameColumn]);
}

QString TFormAreaList::HeadingText(int AColumn) const
{
    if (AColumn < 0 || AColumn >= FHeadings.size())
        return {};
    if (AColumn != FSortColumn)
        return FHeadings[AColumn];
    return FHeadings[AColumn] + (FSortDescending ? QStringLiteral(" \u25BC") : QStringLiteral(" \u25B2"));
}

void TFormAreaList::UpdateHeadings()
{
    FModel->HeadingsChanged();
}

QString TFormAreaList::CellText(int ARow, int AColumn) const
{
    const int area = AreaOfRow(ARow);
    if (area < 0 || AColumn < 0 || AColumn >= FRows[area].size())
        return {};
    // The stored text of this column is empty, so the current fill is asked for instead.
    if (AColumn == FFillColumn)
        return FillText(area);
    return FRows[area][AColumn];
}

QString TFormAreaList::CountText() const
{
    return LabelCount->text();
}

void TFormAreaList::UpdateCountAndButtons()
{
    const int total = int(FRows.size());
    // The short form means that the search hides nothing. A full text could read "12 of 250
    // features; 3 with a fill; 2 selected".
    QString text = FShown.size() == total
                       ? Format(u"%.0n features", {double(total)})
                       : Format(u"%.0n of %.0n features", {double(FShown.size()), double(total)});
    if (FFills.Store) {
        text += Format(u"; %.0n with a fill", {double(FilledAreaCount())});
        const QList<int> selected = SelectedAreas();
        if (selected.size() > 1)
            text += Format(u"; %.0n selected", {double(selected.size())});
        bool selectedFilled = false;
        TColor ignored = 0;
        // One filled area among the selected ones is enough to enable clearing.
        for (int area : selected)
            selectedFilled = selectedFilled || AreaFill(area, ignored);
        BtnFill->setEnabled(!selected.isEmpty());
        BtnClear->setEnabled(selectedFilled);
        BtnClearAll->setEnabled(FFills.Store->Count() > 0);
        BtnMapColors->setEnabled(total > 0);
        BtnLists->setEnabled(FFills.ListFile != nullptr);
    }
    LabelCount->setText(text);
}

void TFormAreaList::UpdateCaption()
{
    QString caption = QStringLiteral("List of ") + FTitle;
    if (FFills.Store && FFills.ListFile && !FFills.ListFile->FileName().isEmpty()) {
        caption += QStringLiteral(" - ") + FFills.ListFile->FileName();
        // The fills are compared only with a snapshot that was really read; otherwise the caption
        // says that the file cannot be read.
        if (!FSnapshotValid)
            caption += QStringLiteral(" (the file cannot be read)");
        else if (!SameFills(*FFills.Store, FSnapshot))
            caption += QStringLiteral(" (changed)");
    }
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

// ---------------------------------------------------------------------------
// Selection and actions

void TFormAreaList::SelectRows(const QList<int>& ARows)
{
    QItemSelection selection;
    for (int row : ARows)
        if (row >= 0 && row < RowCount())
            selection.select(FModel->index(row, 0), FModel->index(row, FModel->columnCount() - 1));
    // One call replaces the whole selection, so SelectionChanged does not run for each row. Rows
    // outside the list were left out above.
    List->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The current row is where the arrow keys go on from. NoUpdate keeps the selection just made,
    // which may span several rows.
    if (!ARows.isEmpty() && ARows.first() >= 0 && ARows.first() < RowCount())
        List->selectionModel()->setCurrentIndex(FModel->index(ARows.first(), 0), QItemSelectionModel::NoUpdate);
}

QList<int> TFormAreaList::SelectedAreas() const
{
    // Returns area indexes, not rows, in display order. With FShown holding 5, 2, 9 and rows 2 and
    // 0 selected, the result is 5, 9.
    QList<int> rows;
    for (const QModelIndex& index : List->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    // Without fills a caller gets one area at most, the topmost.
    if (!FFills.Store && rows.size() > 1)
        rows = rows.mid(0, 1);
    QList<int> areas;
    for (int row : rows)
        if (AreaOfRow(row) >= 0)
            areas << AreaOfRow(row);
    return areas;
}

void TFormAreaList::SelectionChanged()
{
    const bool selected = !SelectedAreas().isEmpty();
    // A button needs both a selection and a callback to act on it.
    BtnCenter->setEnabled(selected && FCenterMap);
    BtnProps->setEnabled(selected && FProperties);
    UpdateCountAndButtons();
}

void TFormAreaList::CenterOnSelected()
{
    const QList<int> areas = SelectedAreas();
    // With several areas selected the map goes to the label position of the topmost one.
    if (!areas.isEmpty() && FCenterMap)
        FCenterMap(FLat[areas.first()], FLon[areas.first()]);
}

void TFormAreaList::ShowSelectedProperties()
{
    const QList<int> areas = SelectedAreas();
    // The callback gets the area's index in the loaded order, together with the key that tells it
    // which list is meant.
    if (!areas.isEmpty() && FProperties)
        FProperties(FKey, areas.first());
}

void TFormAreaList::SetFindText(const QString& AText)
{
    // A text that differs from the present one triggers the filter through textChanged; the same
    // text changes nothing.
    FEditFind->setText(AText);
}

void TFormAreaList::HeadingClick(int AColumn)
{
    // With ranks, column 0 is the hidden empty one and no basis for sorting.
    if (FRankColumn >= 0 && AColumn == 0)
        return;
    if (AColumn == FSortColumn)
        FSortDescending = !FSortDescending;
    else {
        FSortColumn = AColumn;
        // A newly chosen numeric column starts with the largest value on top, while the rank
        // starts ascending so that rank 1 comes first. Text columns start ascending.
        FSortDescending = AColumn < FNumeric.size() && FNumeric[AColumn] && AColumn != FRankColumn;
    }
    Refresh();
}

void TFormAreaList::PopupListMenu()
{
    // The menu takes over the state of the buttons, so both follow the same rules. The fill
    // entries are updated only when there is a store.
    MiProps->setEnabled(BtnProps->isEnabled());
    MiCenter->setEnabled(BtnCenter->isEnabled());
    if (FFills.Store) {
        MiFill->setEnabled(!SelectedAreas().isEmpty());
        MiClear->setEnabled(BtnClear->isEnabled());
    }
    ListMenu->popup(QCursor::pos());
}
