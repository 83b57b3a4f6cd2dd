// The grid-line editor on the Style page of the Layers pane: a set's kind
// and spacing, any part's colours, width and line, and adding, deleting and
// restoring sets. Style edits apply at once; changes of the sets replace
// registry layers and run later, between emptying and rebuilding the tree.
#include "FLayers.h"

#include "FMain.h"

#include "foundation/ULogger.h"
#include "mapdata/UGridLines.h"
#include "mapdata/ULayers.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

// Keeps the editor's controls and the selected grid part in step, in both directions.
// BuildGridEditor makes and connects the controls once, and UpdateGridEditor fills them from the
// part selected in the tree. The handlers read that part anew, change a copy of its style and hand
// it to ApplyGridStyle, while changes of kind, spacing or the number of sets go through
// ChangeGridLater. FGridFilling marks the time when the pane itself writes to the controls, so
// that their signals are not taken for edits. FGridSignature holds the state of the grid the pane
// already knows and is renewed after each change made here.
void SetSwatchColor(QFrame* ASwatch, TColor AColor);

namespace {

// The colour options named in a part's note, by kind.
QString GridColorOptions(TGridLineKind AKind)
{
    switch (AKind)
    {
    case gkEquator:
        return QStringLiteral("GridColorEquator");
    case gkTropics:
        return QStringLiteral("GridColorTropics");
    case gkPolarCircles:
        return QStringLiteral("GridColorArctic");
    case gkCardinalMeridians:
        return QStringLiteral("GridColorPrimeMeridian");
    default:
        return QStringLiteral("GridColorEquatorial and GridColorPolar");
    }
}

} // namespace

// Creates the panel hidden and adds the grid items to FPopupTree, which must exist by now. The
// signals are connected after the lists and ranges are set, because filling a combo box or setting
// the spin box's range can already emit a change.
void TFormLayers::BuildGridEditor()
{
    FGridPanel = new QWidget(this);
    FGridPanel->setObjectName(QStringLiteral("GridPanel"));
    auto* grid = new QGridLayout(FGridPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    auto label = [this](const char* AName, const QString& AText) {
        auto* l = new QLabel(AText, FGridPanel);
        l->setObjectName(QString::fromLatin1(AName));
        return l;
    };
    auto button = [this](const char* AName, const QString& AText, const QString& AHint) {
        auto* b = new QPushButton(AText, FGridPanel);
        b->setObjectName(QString::fromLatin1(AName));
        if (!AHint.isEmpty())
            b->setToolTip(AHint);
        return b;
    };
    auto swatch = [this](const char* AName) {
        auto* s = new QFrame(FGridPanel);
        s->setObjectName(QString::fromLatin1(AName));
        s->setFixedSize(48, 20);
        s->setFrameShape(QFrame::Box);
        s->setAutoFillBackground(true);
        // Lets the form's eventFilter see the events of the swatch, as a QFrame has no clicked
        // signal.
        s->installEventFilter(this);
        return s;
    };
    FGridKindCap = label("GridKindCap", QStringLiteral("Lines:"));
    FGridKind = new QComboBox(FGridPanel);
    FGridKind->setObjectName(QStringLiteral("GridKind"));
    // The order counts: index 0 stands for parallels and 1 for meridians in UpdateGridEditor and
    // ApplyGridDefinition.
    FGridKind->addItems({QString::fromLatin1(GridKindCaptions[0]), QString::fromLatin1(GridKindCaptions[1])});
    FGridKind->setFixedWidth(120);
    FGridEveryCap = label("GridEveryCap", QStringLiteral("Every:"));
    FGridSpacing = new QLineEdit(FGridPanel);
    FGridSpacing->setObjectName(QStringLiteral("GridSpacing"));
    FGridSpacing->setFixedWidth(60);
    FGridDegrees = label("GridDegrees", QStringLiteral("degrees"));
    FGridEquCap = label("GridEquCap", QStringLiteral("At the equator:"));
    FGridEquSwatch = swatch("GridEquSwatch");
    FGridEquBtn = button("GridEquBtn", QStringLiteral("Change..."), QString());
    FGridPolCap = label("GridPolCap", QStringLiteral("At the poles:"));
    FGridPolSwatch = swatch("GridPolSwatch");
    FGridPolBtn = button("GridPolBtn", QStringLiteral("Change..."), QString());
    FGridSameBtn = button("GridSameBtn", QStringLiteral("No Gradient"),
                          QStringLiteral("Make the color at the poles the same as at the equator"));
    FGridWidthCap = label("GridWidthCap", QStringLiteral("Width:"));
    FGridWidth = new QLineEdit(FGridPanel);
    FGridWidth->setObjectName(QStringLiteral("GridWidth"));
    FGridWidth->setFixedWidth(40);
    FGridWidthUpDown = new QSpinBox(FGridPanel);
    FGridWidthUpDown->setObjectName(QStringLiteral("GridWidthUpDown"));
    FGridWidthUpDown->setRange(1, 10);
    FGridWidthUpDown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    FGridWidthUpDown->setFixedWidth(17 + 20);
    FGridPixels = label("GridPixels", QStringLiteral("pixels"));
    FGridDashCap = label("GridDashCap", QStringLiteral("Line:"));
    FGridDash = new QComboBox(FGridPanel);
    FGridDash->setObjectName(QStringLiteral("GridDash"));
    // Items go in by enum value, as the index is used directly as a TGridLineDash in
    // GridDashChange and back in UpdateGridEditor. The values must therefore start at 0 and have
    // no gaps.
    for (int d = gdSolid; d <= gdDashDot; ++d)
        FGridDash->addItem(GridDashCaption(TGridLineDash(d)));
    FGridDash->setFixedWidth(120);
    FGridResetBtn = button("GridResetBtn", QStringLiteral("Reset to Default"),
                           QStringLiteral("The colors, the width and the line of the options (Options > Colors)"));
    FGridNewBtn = button("GridNewBtn", QStringLiteral("New Grid Lines"),
                         QStringLiteral("Add a set of parallels or meridians (a copy of the selected one)"));
    FGridDeleteBtn = button("GridDeleteBtn", QStringLiteral("Delete"), QStringLiteral("Delete these lines (Del)"));
    FGridRestoreBtn = button("GridRestoreBtn", QStringLiteral("Restore Defaults"),
                             QStringLiteral("Put back the program's grid lines in place of yours"));

    // Lines the widgets up at the left, the stretch taking the spare width. The box has no parent
    // until addLayout takes it over.
    auto row = [](std::initializer_list<QWidget*> AWidgets) {
        auto* box = new QHBoxLayout;
        box->setSpacing(6);
        for (QWidget* w : AWidgets)
            box->addWidget(w);
        box->addStretch();
        return box;
    };
    // A caption takes r as it is, and the layout beside it then moves r on, so both land in one
    // row. The last two button rows span both columns.
    int r = 0;
    grid->addWidget(FGridKindCap, r, 0);
    grid->addLayout(row({FGridKind}), r++, 1);
    grid->addWidget(FGridEveryCap, r, 0);
    grid->addLayout(row({FGridSpacing, FGridDegrees}), r++, 1);
    grid->addWidget(FGridEquCap, r, 0);
    grid->addLayout(row({FGridEquSwatch, FGridEquBtn}), r++, 1);
    grid->addWidget(FGridPolCap, r, 0);
    grid->addLayout(row({FGridPolSwatch, FGridPolBtn}), r++, 1);
    grid->addLayout(row({FGridSameBtn}), r++, 1);
    grid->addWidget(FGridWidthCap, r, 0);
    grid->addLayout(row({FGridWidth, FGridWidthUpDown, FGridPixels}), r++, 1);
    grid->addWidget(FGridDashCap, r, 0);
    grid->addLayout(row({FGridDash}), r++, 1);
    grid->addLayout(row({FGridResetBtn}), r++, 0, 1, 2);
    grid->addLayout(row({FGridNewBtn, FGridDeleteBtn, FGridRestoreBtn}), r++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    FGridPanel->hide();

    connect(FGridKind, &QComboBox::currentIndexChanged, this, [this]() { ApplyGridDefinition(); });
    connect(FGridSpacing, &QLineEdit::editingFinished, this, [this]() {
        ApplyGridDefinition();
        // editingFinished comes on Enter and also when the field loses the focus. Only in the
        // first case is the text selected, ready to be typed over.
        if (FGridSpacing->hasFocus())
            FGridSpacing->selectAll();
    });
    connect(FGridEquBtn, &QPushButton::clicked, this, [this]() { GridColorClick(false); });
    connect(FGridPolBtn, &QPushButton::clicked, this, [this]() { GridColorClick(true); });
    connect(FGridSameBtn, &QPushButton::clicked, this, [this]() { GridSameClick(); });
    connect(FGridWidth, &QLineEdit::editingFinished, this, [this]() {
        GridWidthApply();
        if (FGridWidth->hasFocus())
            FGridWidth->selectAll();
    });
    // The arrows put their value into the text field and then take the same way as a typed width,
    // so the checks are in one place.
    connect(FGridWidthUpDown, &QSpinBox::valueChanged, this, [this](int AValue) {
        if (FGridFilling)
            return;
        FGridWidth->setText(QString::number(AValue));
        GridWidthApply();
    });
    connect(FGridDash, &QComboBox::currentIndexChanged, this, [this](int AIndex) { GridDashChange(AIndex); });
    connect(FGridResetBtn, &QPushButton::clicked, this, [this]() { GridResetClick(); });
    connect(FGridNewBtn, &QPushButton::clicked, this, [this]() { GridNewClick(); });
    connect(FGridDeleteBtn, &QPushButton::clicked, this, [this]() { GridDeleteClick(); });
    connect(FGridRestoreBtn, &QPushButton::clicked, this, [this]() { GridRestoreClick(); });

    FMiGridSep = FPopupTree->addSeparator();
    FMiGridNew = FPopupTree->addAction(QStringLiteral("New Grid Lines"));
    // The text after the tab is only shown in the menu's shortcut column; it does not make Del
    // work.
    FMiGridDelete = FPopupTree->addAction(QStringLiteral("Delete Grid Lines\tDel"));
    FMiGridRestore = FPopupTree->addAction(QStringLiteral("Restore the Default Grid Lines..."));
    for (QAction* item : {FMiGridSep, FMiGridNew, FMiGridDelete, FMiGridRestore})
        item->setVisible(false);
    connect(FMiGridNew, &QAction::triggered, this, [this]() { GridNewClick(); });
    connect(FMiGridDelete, &QAction::triggered, this, [this]() { GridDeleteClick(); });
    connect(FMiGridRestore, &QAction::triggered, this, [this]() { GridRestoreClick(); });
}

// Finds the grid lines through the first registry layer that is one of their parts. Without a
// registry, or with no part in it, the result is null.
TGridLines* TFormLayers::RegistryGridLines() const
{
    for (int i = 0; FRegistry && i < FRegistry->LayerCount(); ++i)
        if (const TGridPart* part = TGridLines::PartOf(FRegistry->Layers(i)))
            return part->Owner();
    return nullptr;
}

// Accepts either a part or the layer that Grid() returns. That layer is recognised by comparing
// pointers with the grid found in the registry. Any other selection gives null.
TGridLines* TFormLayers::SelectedGridLines() const
{
    TLayer* layer = SelectedLayer();
    if (!layer)
        return nullptr;
    if (const TGridPart* part = TGridLines::PartOf(layer))
        return part->Owner();
    TGridLines* lines = RegistryGridLines();
    return lines && lines->Grid() == layer ? lines : nullptr;
}

// Null here while SelectedGridLines is not null means that the grid's own row is selected, a case
// UpdateGridEditor and GridNewClick handle separately.
TGridPart* TFormLayers::SelectedGridPart() const
{
    return TGridLines::PartOf(SelectedLayer());
}

// Shows one of three states: no grid selected (the panel hides), the grid itself (New and Restore
// with a general note), or a part (its style and, for a set, also kind and spacing).
void TFormLayers::UpdateGridEditor()
{
    TGridLines* lines = SelectedGridLines();
    if (!lines)
    {
        FGridPanel->hide();
        // Of the controls hidden further down, these four are shown again here; the others keep
        // the state they have at this point.
        for (QWidget* control :
             std::initializer_list<QWidget*>{FLabelColorText, FBtnChangeColor, FBtnResetColor, FLabelColorDefault})
            control->show();
        return;
    }
    for (QWidget* control : std::initializer_list<QWidget*>{
             FLabelColorCap, FShapeSwatch, FLabelColorText, FBtnChangeColor, FBtnResetColor, FLabelColorDefault,
             FLabelFontCap, FLabelFontText, FLabelFontSample, FBtnChangeFont, FBtnResetFont, FLabelFontDefault,
             FChoiceCap, FChoiceCombo})
        control->hide();
    TGridPart* part = SelectedGridPart();
    // Setting the combo boxes and the spin box emits the signals the handlers listen to. Without
    // the flag, a new index in FGridKind would run ApplyGridDefinition while FGridSpacing still
    // holds the text of the part selected before, and give this part that spacing. The flag is a
    // plain bool, so nothing may return between here and its reset at the end.
    FGridFilling = true;
    const bool set = part && part->IsSet();
    const bool twoColors = part && !part->OneColor();
    for (QWidget* w : {static_cast<QWidget*>(FGridKindCap), static_cast<QWidget*>(FGridKind),
                       static_cast<QWidget*>(FGridEveryCap), static_cast<QWidget*>(FGridSpacing),
                       static_cast<QWidget*>(FGridDegrees)})
        w->setVisible(set);
    for (QWidget* w : {static_cast<QWidget*>(FGridEquCap), static_cast<QWidget*>(FGridEquSwatch),
                       static_cast<QWidget*>(FGridEquBtn), static_cast<QWidget*>(FGridWidthCap),
                       static_cast<QWidget*>(FGridWidth), static_cast<QWidget*>(FGridWidthUpDown),
                       static_cast<QWidget*>(FGridPixels), static_cast<QWidget*>(FGridDashCap),
                       static_cast<QWidget*>(FGridDash), static_cast<QWidget*>(FGridResetBtn)})
        w->setVisible(part != nullptr);
    for (QWidget* w : {static_cast<QWidget*>(FGridPolCap), static_cast<QWidget*>(FGridPolSwatch),
                       static_cast<QWidget*>(FGridPolBtn), static_cast<QWidget*>(FGridSameBtn)})
        w->setVisible(twoColors);
    // New is offered on the grid and on a set but not on special lines such as the equator; Delete
    // needs a set, and Restore the grid itself.
    FGridNewBtn->setVisible(!part || set);
    FGridDeleteBtn->setVisible(set);
    FGridRestoreBtn->setVisible(!part);
    QString note;
    if (part)
    {
        const TGridLineStyle style = lines->Style(part);
        if (set)
        {
            FGridKind->setCurrentIndex(part->Kind() == gkMeridians ? 1 : 0);
            FGridSpacing->setText(GridSpacingText(part->Spacing()));
        }
        // A part with one colour uses the equator controls for it, under a neutral caption.
        FGridEquCap->setText(twoColors ? QStringLiteral("At the equator:") : QStringLiteral("Color:"));
        SetSwatchColor(FGridEquSwatch, style.EquatorColor);
        SetSwatchColor(FGridPolSwatch, style.PoleColor);
        FGridSameBtn->setEnabled(style.PoleColor != style.EquatorColor);
        FGridWidth->setText(QString::number(style.Width));
        FGridWidthUpDown->setValue(style.Width);
        FGridDash->setCurrentIndex(int(style.Dash));
        FGridResetBtn->setEnabled(!lines->StyleIsDefault(part));
        note = twoColors ? QStringLiteral("The color of a point is the mix of the two colors by its latitude: a "
                                          "meridian shades along its length, and the parallels from one to the next. "
                                          "No Gradient makes the color at the poles the same as at the equator.")
                         : QStringLiteral("A line at one latitude has one color.");
        // The note tells where unchanged values come from, so it has to be kept in line with how
        // the default style is made. For the equator and the cardinal meridians it says one more
        // than GridLineWidth, so 3 for an option of 2.
        note += QStringLiteral("\r\n\r\nWhat you have not changed here follows the options: the colors ") +
                GridColorOptions(part->Kind()) + QStringLiteral(" of Options > Colors, the width GridLineWidth") +
                (part->Kind() == gkEquator || part->Kind() == gkCardinalMeridians ? QStringLiteral(" (one more)")
                                                                                 : QString()) +
                QStringLiteral(" and the line GridStipple (dotted when it is on). Reset to Default goes back to them.");
        if (set)
            note += QStringLiteral("\r\n\r\nRight-click a set of lines to add or delete one.");
    }
    else
        note = QStringLiteral(
            "The grid is drawn through its parts: sets of parallels or meridians, each every so many degrees, in a "
            "style and at zoom levels of its own. Select one to change it. New Grid Lines adds a set; Restore "
            "Defaults puts the program's sets (every 10, 5 and 1 degrees, by the zoom) in the place of yours.");
    FLabelColorNote->setText(note);
    FGridPanel->show();
    FGridFilling = false;
}

// Replaces the whole style of the selected part, so callers start from its current Style and
// change only their own field. The layers stay the same objects, which is why refilling the tab
// and repainting the tree is enough, without a rebuild.
void TFormLayers::ApplyGridStyle(const TGridLineStyle& AStyle)
{
    TGridPart* part = SelectedGridPart();
    if (!part)
        return;
    part->Owner()->SetStyle(part, AStyle);
    // The poll is not to take the pane's own change for someone else's.
    FGridSignature = part->Owner()->Signature();
    UpdateStyleTab();
    FTree->viewport()->update();
}

// Serves both colour buttons. PickColor writes the choice into its argument; when it returns false
// the style stays untouched.
void TFormLayers::GridColorClick(bool APole)
{
    TGridPart* part = SelectedGridPart();
    if (!part)
        return;
    TGridLineStyle style = part->Owner()->Style(part);
    TColor color = APole ? style.PoleColor : style.EquatorColor;
    if (!PickColor(QStringLiteral("Grid Line Color"), color))
        return;
    (APole ? style.PoleColor : style.EquatorColor) = color;
    // A line with one colour shows only the equator controls, so the hidden pole colour has to
    // follow or the two would drift apart.
    if (part->OneColor())
        style.PoleColor = style.EquatorColor;
    ApplyGridStyle(style);
}

// The equator's colour wins: it is copied to the poles, and the former pole colour is lost.
void TFormLayers::GridSameClick()
{
    TGridPart* part = SelectedGridPart();
    if (!part)
        return;
    TGridLineStyle style = part->Owner()->Style(part);
    style.PoleColor = style.EquatorColor;
    ApplyGridStyle(style);
}

// Takes whole numbers above 0 and cuts them to 10. Typing 25 over a width of 4 stores 10; typing
// 0, "abc" or nothing puts the 4 back into the field.
void TFormLayers::GridWidthApply()
{
    TGridPart* part = SelectedGridPart();
    if (!part || FGridFilling)
        return;
    TGridLineStyle style = part->Owner()->Style(part);
    bool ok = false;
    const int width = FGridWidth->text().trimmed().toInt(&ok);
    // The cut value is what gets compared: 25 over a width of 10 is no change and merely sets the
    // text back to 10.
    if (ok && width > 0 && std::min(width, 10) != style.Width)
    {
        style.Width = std::min(width, 10);
        ApplyGridStyle(style);
        return;
    }
    FGridWidth->setText(QString::number(style.Width));
}

void TFormLayers::GridDashChange(int AIndex)
{
    TGridPart* part = SelectedGridPart();
    // A combo box reports -1 when it has no current item, which would be no valid dash.
    if (!part || FGridFilling || AIndex < 0)
        return;
    TGridLineStyle style = part->Owner()->Style(part);
    style.Dash = TGridLineDash(AIndex);
    ApplyGridStyle(style);
}

// Calls ResetStyle rather than passing default values to ApplyGridStyle, which would store them as
// the part's own style. The signature and the display are therefore renewed here as well.
void TFormLayers::GridResetClick()
{
    TGridPart* part = SelectedGridPart();
    if (!part)
        return;
    part->Owner()->ResetStyle(part);
    FGridSignature = part->Owner()->Signature();
    UpdateStyleTab();
    FTree->viewport()->update();
}

// Reads kind and spacing together, as both controls report here. Text that is no usable number is
// replaced by the current spacing, and a kind chosen at the same time is then not applied.
void TFormLayers::ApplyGridDefinition()
{
    TGridPart* part = SelectedGridPart();
    if (FGridFilling || !part || !part->IsSet() || FGridKind->currentIndex() < 0)
        return;
    const TGridLineKind kind = FGridKind->currentIndex() == 1 ? gkMeridians : gkParallels;
    bool ok = false;
    // Comma and point both work as the decimal sign whatever the system's locale: "2,5" gives 2.5.
    // There is no thousands separator, so "1,000" means 1 degree.
    double spacing = QLocale::c().toDouble(FGridSpacing->text().trimmed().replace(u',', u'.'), &ok);
    // The test for a finite value is needed because words such as "nan" can parse as numbers, and
    // NaN would pass the comparison with 0.
    if (!ok || !std::isfinite(spacing) || spacing <= 0)
    {
        FGridSpacing->setText(GridSpacingText(part->Spacing()));
        return;
    }
    // The upper limit depends on the new kind: meridians every 120 degrees that are turned into
    // parallels get 90. A spacing of 0.01 becomes 0.1.
    spacing = std::clamp(spacing, 0.1, kind == gkParallels ? 90.0 : 180.0);
    FGridSpacing->setText(GridSpacingText(spacing));
    // Leaving the field also ends up here. Without this test, each loss of focus would rebuild the
    // tree although nothing had changed; the tolerance absorbs rounding from the text.
    if (kind == part->Kind() && std::abs(spacing - part->Spacing()) <= 1e-9)
        return;
    // The lambda returns the key read after SetDefinition, so that the row is looked for under the
    // key the part has then. This relies on APart outliving the call.
    ChangeGridLater(part->Owner(), part->Key(), [kind, spacing](TGridPart* APart) {
        APart->Owner()->SetDefinition(APart, kind, spacing);
        return APart->Key();
    });
}

void TFormLayers::GridNewClick()
{
    TGridLines* lines = SelectedGridLines();
    if (!lines)
        return;
    TGridPart* part = SelectedGridPart();
    // Only a set can serve as the model for the new one. With the grid or a special line selected
    // the key stays empty, and AddSet receives null.
    const QString key = part && part->IsSet() ? part->Key() : QString();
    ChangeGridLater(lines, key, [lines](TGridPart* APart) { return lines->AddSet(APart); });
}

void TFormLayers::GridDeleteClick()
{
    TGridPart* part = SelectedGridPart();
    if (!part || !part->IsSet())
        return;
    ChangeGridLater(part->Owner(), part->Key(), [](TGridPart* APart) {
        // The grid's key is fetched first, as APart must not be used once DeleteSet has run.
        // Returning it moves the selection from the deleted set to the grid.
        const QString grid = APart->Owner()->Grid()->Key();
        APart->Owner()->DeleteSet(APart);
        return grid;
    });
}

void TFormLayers::GridRestoreClick()
{
    TGridLines* lines = SelectedGridLines();
    if (!lines)
        return;
    const QMessageBox::StandardButton answer = TFormMain::MessageBox(
        HoldingWindow(), QMessageBox::Question, QStringLiteral("Layers"),
        QStringLiteral("Put back the program's grid lines (parallels and meridians every 10, 5 and 1 degrees, by the "
                       "zoom) in the place of the sets of the grid now?\n\nThe sets you added go, and the styles and "
                       "zoom levels you gave the sets. The special lines stay as they are."),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // No part is needed, hence the empty key. Afterwards the grid's own row is selected, since the
    // sets that had rows may be gone.
    ChangeGridLater(lines, QString(), [lines](TGridPart*) {
        lines->RestoreDefaults();
        return lines->Grid()->Key();
    });
}

// The part is passed by key, not by pointer, as it may be replaced or freed before the queued call
// runs. AChange gets the part found again, or null for an empty key, and returns the key of the
// row to select; an empty result leaves FKeepKey as it is.
void TFormLayers::ChangeGridLater(TGridLines* ALines, const QString& APartKey,
                                  std::function<QString(TGridPart* APart)> AChange)
{
    // Run after the handler of the control that asked: the change frees the
    // tree's rows and may free that control's layer.
    QPointer<TFormLayers> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, ALines, APartKey, AChange]() {
            // ALines is only compared here, not followed, so a grid that has been replaced in the
            // meantime does no harm. The change is dropped too when this form is no longer the
            // current one or has lost its registry.
            if (!self || self != Instance() || !self->FRegistry || self->RegistryGridLines() != ALines)
                return;
            TGridPart* part = nullptr;
            if (!APartKey.isEmpty())
            {
                // Looked up before the tree is emptied: if the part has vanished, the call ends
                // with the pane unchanged.
                part = TGridLines::PartOf(self->FRegistry->Find(APartKey));
                if (!part)
                    return;
            }
            // The outer bracket: the grid lines' own one inside does nothing.
            ++self->FChangeDepth;
            // The rows go before AChange runs, so that none of them refers to a layer it frees.
            self->RememberAndClear();
            QString keep;
            // An exception must not leave here, or FChangeDepth would stay raised and the tree
            // empty. After a failed change keep is empty, and the tree is rebuilt from whatever
            // the registry then holds.
            try
            {
                keep = AChange(part);
            }
            catch (const std::exception& e)
            {
                Log(QStringLiteral("WARNING: The grid lines could not be changed: ") + QString::fromUtf8(e.what()));
            }
            --self->FChangeDepth;
            if (!keep.isEmpty())
            {
                // Has to stand between RememberAndClear and RebuildTree, so that the new key
                // replaces the remembered one before the rows are made again.
                self->FKeepKey = keep;
                self->FKeepGroup.clear();
            }
            self->RebuildTree();
            // Taken after the change, also after a failed one, so that the poll does not report
            // the pane's own work as a change from elsewhere.
            self->FGridSignature = ALines->Signature();
        },
        Qt::QueuedConnection);
}
