/*
 * Edits a copy of the map's data sets and hands it back only on OK with a real change. FSets holds
 * the data and ListSets shows it: row i stands for set i, so code that reorders, adds or deletes
 * sets has to rebuild the rows with FillList before a row number is used again. A user action
 * changes a set first; FillList or UpdateNotes then brings the rows, their colors and the info
 * text up to date. FUpdating is on while the code itself writes to the widgets, so that their
 * signals are not taken for user input.
 */
#include "FMapData.h"

#include "UFileDialogs.h"
#include "UMainWindowServices.h"

#include "components/ColorPicker_Dialog.h"
#include "components/UUpDown.h"
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/USysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// When set, Edit calls this with the filled window in place of the modal loop; its answer counts
// as OK (true) or Cancel (false).
std::function<bool(TFormMapData&)> TFormMapData::RunHook;

namespace {

const QString MapDataFilter = QStringLiteral("Map data files (*.mapdata)|*.mapdata|All files (*.*)|*.*");

// A TColor has red in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128,
// blue 255.
QColor QColorOf(TColor AColor)
{
    return QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

// An integer from -25 to 100 as the zoom edits take it.
bool ReadZoom(const QString& AText, int& AZoom)
{
    // AZoom is written only after both checks pass, so the caller's value survives a refused text.
    // "12" with blanks around it reads as 12; "-", "1.5", "101" and a blank text are refused.
    bool ok = false;
    const int zoom = AText.trimmed().toInt(&ok);
    if (!ok || zoom < -25 || zoom > 100)
        return false;
    AZoom = zoom;
    return true;
}

// The order is that of the header labels and of the widths in the constructor. A new column needs
// its place in all three, and the loop over the widths needs the new count.
enum { colSet, colFrom, colTo, colNodes, colColor, colNotes, colSource };

} // namespace

TFormMapData::TFormMapData(QWidget* AOwner, const TMapDataSets& ASets) : TForm(AOwner)
{
    // The window works on its own copy, so Cancel can simply drop it and leave the caller's sets
    // as they were.
    FSets.Assign(ASets);
    setWindowTitle(QStringLiteral("Map Data"));
    setFont(QFont(QStringLiteral("Segoe UI"), 8));
    resize(860, 482);

    auto* intro = new QLabel(QStringLiteral("The coastline data sets shown on the map, in the order of the zoom level "
                                            "they start at. Check a data set to show it at the zoom levels given. Data "
                                            "sets may overlap in zoom level, to compare them."),
                             this);
    intro->setWordWrap(true);

    ListSets = new QTreeWidget(this);
    ListSets->setRootIsDecorated(false);
    ListSets->setAllColumnsShowFocus(true);
    ListSets->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListSets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListSets->setHeaderLabels({QStringLiteral("Data Set"), QStringLiteral("From Zoom"), QStringLiteral("To Zoom"),
                               QStringLiteral("Nodes"), QStringLiteral("Color"), QStringLiteral("Notes"),
                               QStringLiteral("Data source")});
    const int widths[] = {160, 76, 64, 70, 64, 220, 140};
    for (int c = 0; c < 7; ++c)
        ListSets->header()->resizeSection(c, widths[c]);
    // itemChanged also fires for text, color and alignment, not just for the check box. FUpdating
    // filters out the changes made by the code, and the column test keeps to the first column,
    // where the box is.
    connect(ListSets, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem, int AColumn) {
        if (!FUpdating && AColumn == colSet)
            SetEnabledOf(ListSets->indexOfTopLevelItem(AItem), AItem->checkState(colSet) == Qt::Checked);
    });
    // The zoom boxes are overwritten here (false), since their text belonged to the set selected
    // before. The rows are colored again because a selected row is drawn without its highlight
    // color.
    connect(ListSets, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FUpdating) {
            UpdateGroup(false);
            ColorRows();
        }
    });

    auto button = [this](const char* ACaption, int AWidth) {
        auto* b = new QPushButton(QString::fromUtf8(ACaption), this);
        b->setFixedSize(AWidth, 25);
        b->setAutoDefault(false);
        return b;
    };
    BtnAddFile = button("Add File...", 100);
    BtnAddBuiltIn = button("Add Built-in...", 110);
    BtnRemove = button("Remove", 75);
    BtnSaveFile = button("Save to File...", 100);
    BtnSaveFile->setToolTip(QStringLiteral("Saves the data of the selected built-in data set to a file"));
    BtnDefaults = button("Reset to Defaults...", 120);
    PopupBuiltIn = new QMenu(this);
    PopupBuiltIn->addAction(QStringLiteral("Overview (simplecoast.mapdata, up to zoom 7)"), this,
                            [this] { AddBuiltIn(false); });
    PopupBuiltIn->addAction(QStringLiteral("Detail (coastlines.mapdata, from zoom 8)"), this,
                            [this] { AddBuiltIn(true); });
    connect(BtnAddFile, &QPushButton::clicked, this, [this] {
        TFileDialogAsk ask;
        ask.Title = QStringLiteral("Add Map Data File");
        ask.Filter = MapDataFilter;
        ask.DefaultSuffix = QStringLiteral("mapdata");
        ask.Multiple = true;
        ask.Folder = DataSetProgramFolder() + QStringLiteral("Data");
        AddFiles(AskForFiles(this, ask));
    });
    connect(BtnAddBuiltIn, &QPushButton::clicked, this,
            [this] { PopupBuiltIn->popup(BtnAddBuiltIn->mapToGlobal(QPoint(0, BtnAddBuiltIn->height()))); });
    connect(BtnRemove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(BtnSaveFile, &QPushButton::clicked, this, [this] { SaveSelectedToFile(); });
    connect(BtnDefaults, &QPushButton::clicked, this, [this] { ResetToDefaults(); });

    GroupSelected = new QGroupBox(QStringLiteral(" Selected data set "), this);
    EditFrom = new QLineEdit(GroupSelected);
    EditTo = new QLineEdit(GroupSelected);
    for (QLineEdit* edit : {EditFrom, EditTo}) {
        edit->setFixedWidth(48);
        edit->installEventFilter(this);
    }
    // textEdited fires for typing but not for setText, so the numbers that UpdateGroup and
    // ZoomEditLeft write do not come back here as edits.
    connect(EditFrom, &QLineEdit::textEdited, this, [this](const QString& AText) { ZoomEdited(true, AText); });
    connect(EditTo, &QLineEdit::textEdited, this, [this](const QString& AText) { ZoomEdited(false, AText); });
    UpDownFrom = new TUpDown(GroupSelected);
    UpDownTo = new TUpDown(GroupSelected);
    for (TUpDown* upDown : {UpDownFrom, UpDownTo}) {
        upDown->SetRange(-25, 100);
        upDown->Associate(upDown == UpDownFrom ? EditFrom : EditTo);
        upDown->OnChanging = [this, upDown](int APosition) { return UpDownChanging(upDown == UpDownFrom, APosition); };
    }
    CheckColor = new QCheckBox(QStringLiteral("Own color"), GroupSelected);
    connect(CheckColor, &QCheckBox::clicked, this, [this](bool AOn) { OwnColorClicked(AOn); });
    ShapeColor = new QFrame(GroupSelected);
    ShapeColor->setFixedSize(24, 21);
    ShapeColor->setFrameShape(QFrame::Box);
    // Without this the frame would not paint the palette color that UpdateGroup gives it. A frame
    // has no clicked signal either, so eventFilter picks up the mouse press.
    ShapeColor->setAutoFillBackground(true);
    ShapeColor->installEventFilter(this);
    BtnColor = new QPushButton(QStringLiteral("Choose..."), GroupSelected);
    BtnColor->setFixedSize(90, 23);
    BtnColor->setAutoDefault(false);
    connect(BtnColor, &QPushButton::clicked, this, [this] { ChooseColorClicked(); });
    auto* group = new QHBoxLayout(GroupSelected);
    group->addWidget(new QLabel(QStringLiteral("Show from zoom"), GroupSelected));
    group->addWidget(EditFrom);
    group->addWidget(UpDownFrom);
    group->addWidget(new QLabel(QStringLiteral("to"), GroupSelected));
    group->addWidget(EditTo);
    group->addWidget(UpDownTo);
    group->addSpacing(20);
    group->addWidget(CheckColor);
    group->addWidget(ShapeColor);
    group->addWidget(BtnColor);
    group->addStretch(1);

    LabelInfo = new QLabel(this);
    LabelInfo->setWordWrap(true);
    LabelInfo->setTextFormat(Qt::PlainText);
    LabelInfo->setMinimumHeight(44);
    LabelInfo->setStyleSheet(QStringLiteral("color: #800000;"));
    // The program's own sentence, with the path written as it is used here.
    LabelHint = new QLabel(QStringLiteral("Zoom levels are those of the status bar (every step is a factor of 1.25; min "
                                          "and max are the lowest and the highest). A data file is a map data file, "
                                          "whose first layer of lines is drawn, like Data/natural-earth-detail.mapdata."),
                           this);
    LabelHint->setWordWrap(true);
    LabelHint->setTextFormat(Qt::PlainText);
    LabelHint->setStyleSheet(QStringLiteral("color: grey;"));

    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setAutoDefault(false);
    for (QPushButton* b : {BtnOK, BtnCancel})
        b->setFixedSize(75, 25);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BtnAddFile, BtnAddBuiltIn, BtnRemove, BtnSaveFile})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BtnDefaults);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelHint, 1);
    bottom->addWidget(BtnOK);
    bottom->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(intro);
    layout->addWidget(ListSets, 1);
    layout->addLayout(buttons);
    layout->addWidget(GroupSelected);
    layout->addWidget(LabelInfo);
    layout->addLayout(bottom);

    // This has to follow the creation of the widgets: FillList reaches the group box, the buttons
    // and the info label through UpdateGroup and UpdateInfo. The first set is selected afterwards,
    // with FUpdating off, so the selection signal fills the group box for it.
    FillList(nullptr, false);
    if (FSets.Count() > 0) {
        SelectSet(FSets.Items(0));
        ListSets->setFocus();
    }
}

bool TFormMapData::Edit(QWidget* AOwner, TMapDataSets& ASets)
{
    TFormMapData window(AOwner, ASets);
    const bool ok = RunHook ? RunHook(window) : window.exec() == QDialog::Accepted;
    if (!ok)
        return false;
    window.FSets.SortByZoom();
    // OK without a difference is answered like Cancel, so true tells the caller that ASets has new
    // content.
    if (window.FSets.SameAs(ASets))
        return false;
    ASets.Assign(window.FSets);
    return true;
}

// ---------------------------------------------------------------------------
// The list

TMapDataSet* TFormMapData::Selected() const
{
    const QList<QTreeWidgetItem*> items = ListSets->selectedItems();
    if (items.isEmpty())
        return nullptr;
    const int row = ListSets->indexOfTopLevelItem(items.first());
    return row >= 0 && row < FSets.Count() ? FSets.Items(row) : nullptr;
}

// Sets are matched by address, not by content, so two sets with equal values stay distinct. A
// null, or a set that is not in the list, clears the selection; the pointer is compared but not
// followed.
void TFormMapData::SelectSet(const TMapDataSet* ASet)
{
    for (int i = 0; i < FSets.Count(); ++i)
        if (FSets.Items(i) == ASet) {
            ListSets->setCurrentItem(ListSets->topLevelItem(i));
            return;
        }
    ListSets->clearSelection();
}

int TFormMapData::RowCount() const
{
    return ListSets->topLevelItemCount();
}

QString TFormMapData::CellText(int ARow, int AColumn) const
{
    const QTreeWidgetItem* item = ListSets->topLevelItem(ARow);
    return item ? item->text(AColumn) : QString();
}

QString TFormMapData::InfoText() const
{
    return LabelInfo->text();
}

// Gives the first reason that applies. A set that is switched off gets no note, even if its file
// has a problem; an empty range hides a problem, and a problem hides an overlap.
QString TFormMapData::NotesOf(int AIndex) const
{
    const TMapDataSet* set = FSets.Items(AIndex);
    if (!set->Enabled)
        return {};
    if (set->EmptyRange())
        return QStringLiteral("Empty zoom range: nothing is shown");
    if (!set->Problem.isEmpty())
        return set->Problem;
    return FSets.OverlapText(AIndex);
}

// Sorts the sets and rebuilds the rows from them. ASelect is found again by address, because the
// sort may have moved it: a From raised from 0 to 10 can put the set below one that starts at 8.
// AKeepEdits leaves the zoom boxes alone, so that a number being typed is not rewritten under the
// cursor.
void TFormMapData::FillList(const TMapDataSet* ASelect, bool AKeepEdits)
{
    FUpdating = true;
    FSets.SortByZoom();
    ListSets->clear();
    for (int i = 0; i < FSets.Count(); ++i) {
        const TMapDataSet* set = FSets.Items(i);
        auto* item = new QTreeWidgetItem(ListSets);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setText(colSet, set->Title());
        item->setCheckState(colSet, set->Enabled ? Qt::Checked : Qt::Unchecked);
        item->setText(colFrom, ZoomIntText(set->FromZoom));
        item->setText(colTo, ZoomIntText(set->ToZoom));
        // The cell stays empty while the nodes have not been counted, so 0 appears only for a set
        // that was loaded and has none.
        item->setText(colNodes, set->Loaded || set->Nodes > 0 ? Format(u"%.0n", {double(set->Nodes)}) : QString());
        item->setText(colColor, set->UseColor ? ColorToHashText(set->Color) : QStringLiteral("Default"));
        item->setText(colNotes, NotesOf(i));
        item->setText(colSource, set->Describe());
        for (int c : {colFrom, colTo, colNodes})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Notes and sources are as long as they come: their columns widen for
    // them, and the list scrolls sideways.
    for (int c : {colNotes, colSource}) {
        // Fitting to the contents can also narrow a column, so the width before it is the lower
        // bound. With 220 given, contents of 90 leave it at 220, while contents of 400 widen it to
        // 400, which is then the bound for the next fill.
        const int given = ListSets->header()->sectionSize(c);
        ListSets->resizeColumnToContents(c);
        if (ListSets->header()->sectionSize(c) < given)
            ListSets->header()->resizeSection(c, given);
    }
    SelectSet(ASelect);
    // The guard goes off before UpdateGroup, which sets and clears it on its own. The selection
    // signals raised above were ignored, so the group box and the colors are brought up to date
    // explicitly here.
    FUpdating = false;
    UpdateGroup(AKeepEdits);
    ColorRows();
    UpdateInfo();
}

// A set that cannot be shown is red even when it overlaps another, because that test comes first.
// clNone means no highlight and is also the answer for a row outside the list.
TColor TFormMapData::RowColor(int ARow) const
{
    if (ARow < 0 || ARow >= FSets.Count())
        return clNone;
    const TMapDataSet* set = FSets.Items(ARow);
    if (set->Enabled && (set->EmptyRange() || !set->Problem.isEmpty()))
        return 0xC8C8FF; // red 255, green 200, blue 200
    if (!FSets.OverlapText(ARow).isEmpty())
        return 0xB3DDFF; // red 255, green 221, blue 179
    return clNone;
}

void TFormMapData::ColorRows()
{
    // Setting a background emits itemChanged, for the first column too. Unguarded, that would lead
    // through SetEnabledOf and UpdateNotes back here without end. The earlier value is put back at
    // the end instead of false, so that a guard held by a caller stays on.
    const bool updating = FUpdating;
    FUpdating = true;
    for (int row = 0; row < RowCount(); ++row) {
        QTreeWidgetItem* item = ListSets->topLevelItem(row);
        // The selected row keeps the normal selection look. An empty brush gives a cell back its
        // default drawing, which also removes a highlight set earlier; highlighted cells get black
        // text to stay readable on the pale colors.
        const TColor color = item->isSelected() ? clNone : RowColor(row);
        for (int c = 0; c < ListSets->columnCount(); ++c) {
            item->setBackground(c, color == clNone ? QBrush() : QBrush(QColorOf(color)));
            item->setForeground(c, color == clNone ? QBrush() : QBrush(Qt::black));
        }
    }
    FUpdating = updating;
}

// Refreshes what a check box can change without rebuilding the rows: FillList would delete the
// very item whose itemChanged is still being handled. Every row is redone, because switching one
// set on or off can start or end an overlap noted at another.
void TFormMapData::UpdateNotes()
{
    FUpdating = true;
    for (int row = 0; row < RowCount(); ++row)
        ListSets->topLevelItem(row)->setText(colNotes, NotesOf(row));
    FUpdating = false;
    ColorRows();
    UpdateInfo();
}

void TFormMapData::UpdateInfo()
{
    // The two sentences are independent: both, one or neither may appear, with the line break only
    // between the two. When neither applies, the empty text removes an earlier message.
    QString text;
    if (FSets.HasOverlaps())
        text = QStringLiteral("The highlighted data sets overlap in zoom level: at those zoom levels they are drawn on "
                              "top of each other, in the order of the list.");
    const QString uncovered = FSets.UncoveredZooms();
    if (!uncovered.isEmpty()) {
        if (!text.isEmpty())
            text += u'\n';
        text += QStringLiteral("No coastlines are shown at zoom ") + uncovered + u'.';
    }
    LabelInfo->setText(text);
}

void TFormMapData::UpdateGroup(bool AKeepEdits)
{
    FUpdating = true;
    const TMapDataSet* set = Selected();
    const bool has = set != nullptr;
    for (QWidget* w : {static_cast<QWidget*>(GroupSelected), static_cast<QWidget*>(EditFrom),
                       static_cast<QWidget*>(EditTo), static_cast<QWidget*>(UpDownFrom),
                       static_cast<QWidget*>(UpDownTo), static_cast<QWidget*>(CheckColor),
                       static_cast<QWidget*>(BtnRemove)})
        w->setEnabled(has);
    // The test of has must come first, since set is null without a selection.
    BtnSaveFile->setEnabled(has && set->IsBuiltIn());
    QPalette palette = ShapeColor->palette();
    if (has) {
        // Writing the number back during typing would replace the text: "07" is read as 7 and
        // would turn into "7" under the cursor.
        if (!AKeepEdits) {
            EditFrom->setText(QString::number(set->FromZoom));
            EditTo->setText(QString::number(set->ToZoom));
            UpDownFrom->SetPosition(set->FromZoom);
            UpDownTo->SetPosition(set->ToZoom);
        }
        CheckColor->setChecked(set->UseColor);
        BtnColor->setEnabled(set->UseColor);
        palette.setColor(QPalette::Window, QColorOf(set->Color));
        ShapeColor->setVisible(set->UseColor);
    } else {
        EditFrom->clear();
        EditTo->clear();
        CheckColor->setChecked(false);
        BtnColor->setEnabled(false);
        palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    }
    ShapeColor->setPalette(palette);
    FUpdating = false;
}

bool TFormMapData::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The filter only looks on: the event still goes to the base class below, so the edit handles
    // its loss of focus as usual.
    if ((AWatched == EditFrom || AWatched == EditTo) && AEvent->type() == QEvent::FocusOut)
        ZoomEditLeft();
    // UpdateGroup enables BtnColor just for a selected set with a color of its own, so its state
    // also decides whether a click on the color box counts.
    if (AWatched == ShapeColor && AEvent->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton && BtnColor->isEnabled())
        ChooseColorClicked();
    return TForm::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------------------
// Actions

void TFormMapData::SetEnabledOf(int ARow, bool AEnabled)
{
    // indexOfTopLevelItem answers -1 for an item that is not a top-level row, so a negative row
    // has to be expected here.
    if (ARow < 0 || ARow >= FSets.Count())
        return;
    FSets.Items(ARow)->Enabled = AEnabled;
    // After a click the box already agrees and is left alone. For a call from elsewhere the box is
    // made to follow, with the guard on so that its signal does not call this method again.
    if (QTreeWidgetItem* item = ListSets->topLevelItem(ARow); item && (item->checkState(colSet) == Qt::Checked) != AEnabled) {
        FUpdating = true;
        item->setCheckState(colSet, AEnabled ? Qt::Checked : Qt::Unchecked);
        FUpdating = false;
    }
    UpdateNotes();
}

// Each readable text takes effect at once: typing 12 sets the zoom to 1 and then to 12, with the
// list sorted again both times. An unreadable text changes nothing and may stay in the box until
// the focus leaves. A From above To is not refused here; NotesOf reports an empty range.
void TFormMapData::ZoomEdited(bool AFrom, const QString& AText)
{
    TMapDataSet* set = Selected();
    int zoom = 0;
    if (FUpdating || !set || !ReadZoom(AText, zoom))
        return;
    (AFrom ? set->FromZoom : set->ToZoom) = zoom;
    (AFrom ? UpDownFrom : UpDownTo)->SetPosition(zoom);
    FillList(set, true);
}

bool TFormMapData::UpDownChanging(bool AFrom, int APosition)
{
    // While the code itself sets the positions, the change is allowed but must not be written into
    // the selected set.
    if (FUpdating)
        return true;
    QLineEdit* edit = AFrom ? EditFrom : EditTo;
    // setText does not emit textEdited, so ZoomEdited has to be called directly to store the
    // number.
    edit->setText(QString::number(APosition));
    ZoomEdited(AFrom, edit->text());
    return true;
}

// Shows the stored numbers again, which drops a text that ZoomEdited refused. Typing 200 stores 2,
// then 20, and refuses 200, so the box goes back to 20 and not to the number it had before the
// typing.
void TFormMapData::ZoomEditLeft()
{
    if (const TMapDataSet* set = Selected()) {
        FUpdating = true;
        EditFrom->setText(QString::number(set->FromZoom));
        EditTo->setText(QString::number(set->ToZoom));
        UpDownFrom->SetPosition(set->FromZoom);
        UpDownTo->SetPosition(set->ToZoom);
        FUpdating = false;
    }
}

void TFormMapData::OwnColorClicked(bool AOn)
{
    TMapDataSet* set = Selected();
    if (FUpdating || !set)
        return;
    // Only the switch changes; Color keeps its value, so checking the box again brings the same
    // color back.
    set->UseColor = AOn;
    FillList(set, true);
}

void TFormMapData::ChooseColorClicked()
{
    TMapDataSet* set = Selected();
    if (!set)
        return;
    // The picker gets a local copy, so a false answer leaves the set untouched. A picked color
    // also turns the set's own color on, as it would not be used otherwise.
    TColor color = set->Color;
    if (!PickColor(this, QStringLiteral("Color"), color))
        return;
    set->Color = color;
    set->UseColor = true;
    FillList(set, true);
}

// Takes over ASet and adds it only if its data can be read. The layer is loaded just for this test
// and for the node count, and is freed at the end of the block. On an Exception the message is
// shown, the set is destroyed with ASet and the list stays as it was. After the move only the
// pointer returned by Add may be used.
void TFormMapData::AddSet(std::unique_ptr<TMapDataSet> ASet)
{
    try {
        const std::unique_ptr<TMapLayer> layer = ASet->LoadLayer();
        ASet->Nodes = layer->GetNodeCount();
        ASet->Loaded = true;
    } catch (const Exception& e) {
        DialogMessageBox(this, QMessageBox::Warning, windowTitle(),
                         u'"' + ASet->Describe() + QStringLiteral("\" cannot be used as map data:\n") + e.Message() + u'.');
        return;
    }
    TMapDataSet* added = FSets.Add(std::move(ASet));
    FillList(added, false);
}

void TFormMapData::AddFiles(const QStringList& AFiles)
{
    // The files are handled one by one, so one that cannot be used gets its message from AddSet
    // and the rest are still added.
    for (const QString& file : AFiles) {
        const QString source = ProgramRelativePath(file);
        QStringList layers;
        try {
            layers = MapDataLineLayers(file);
        } catch (const Exception&) {
            // The load below says what is wrong with the file.
        }
        // A file with two or more line layers gives one set for each: three layers make three
        // sets, all from -25 to 100, whose ranges the user can then narrow. With fewer, or when
        // the layers could not be listed, one set without a layer name is tried.
        if (layers.size() < 2)
            layers = QStringList{QString()};
        for (const QString& layer : layers) {
            auto set = std::make_unique<TMapDataSet>(source, -25, 100);
            set->Layer = layer;
            AddSet(std::move(set));
        }
    }
}

void TFormMapData::AddBuiltIn(bool ADetail)
{
    // The two ranges meet without a gap or an overlap: the overview ends at 7 and the detail
    // starts at 8, so together they cover -25 to 100.
    AddSet(ADetail ? std::make_unique<TMapDataSet>(QStringLiteral("builtin:Coastlines"), 8, 100)
                   : std::make_unique<TMapDataSet>(QStringLiteral("builtin:SimpleCoast"), -25, 7));
}

void TFormMapData::RemoveSelected()
{
    const TMapDataSet* set = Selected();
    if (!set)
        return;
    // The row is read before the deletion, because set is no longer valid after it and FillList
    // then replaces the items.
    const int row = ListSets->indexOfTopLevelItem(ListSets->selectedItems().first());
    FSets.Delete(row);
    FillList(nullptr, false);
    if (FSets.Count() > 0) {
        // The set that moved up into the row is selected, or the last one if the end was removed:
        // with three sets, removing row 0 selects row 0 again, and removing row 2 selects row 1.
        // An emptied list keeps no selection, and FillList has already disabled the group box.
        SelectSet(FSets.Items(std::min(row, FSets.Count() - 1)));
        ListSets->setFocus();
    }
}

void TFormMapData::SaveSelectedToFile()
{
    const TMapDataSet* set = Selected();
    // UpdateGroup disables the button in both cases; the test covers a direct call as well.
    if (!set || !set->IsBuiltIn())
        return;
    TFileDialogAsk ask;
    ask.Save = true;
    ask.Title = QStringLiteral("Save Built-in Map Data");
    ask.Filter = MapDataFilter;
    ask.DefaultSuffix = QStringLiteral("mapdata");
    ask.Folder = MyDocumentsFolder();
    ask.FileName = set->DataFileName();
    const QString path = AskForFile(this, ask);
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        set->SaveToFile(path);
        QApplication::restoreOverrideCursor();
        DialogMessageBox(this, QMessageBox::Information, windowTitle(),
                         u'"' + set->Title() + QStringLiteral("\" (") + Format(u"%.0n", {double(set->CountNodes())}) +
                             QStringLiteral(" nodes) was saved to \"") + path +
                             QStringLiteral("\".\nAdd File... adds a data file to the list."));
    } catch (const Exception& e) {
        QApplication::restoreOverrideCursor();
        DialogMessageBox(this, QMessageBox::Critical, windowTitle(),
                         u'"' + set->Title() + QStringLiteral("\" could not be saved to \"") + path +
                             QStringLiteral("\":\n") + e.Message());
    }
}

void TFormMapData::ResetToDefaults()
{
    if (DialogMessageBox(this, QMessageBox::Question, windowTitle(),
                         QStringLiteral("Replace the list with the default data sets (the Natural Earth overview and "
                                        "detail files)?"),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // This too changes just the window's copy, so Cancel still brings the former list back.
    FSets.SetDefaults();
    // The nodes are counted here because FillList shows a number only for a set that is loaded or
    // has a count above 0.
    for (int i = 0; i < FSets.Count(); ++i)
        FSets.Items(i)->Nodes = FSets.Items(i)->CountNodes();
    FillList(nullptr, false);
}
