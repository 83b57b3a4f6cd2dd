// The Info, Style and Zoom pages of the Layers pane: what the selected row
// is, its main colour, style choice and label font, and its zoom range.
// Every edit is written at once through the layer's own operations.
#include "FLayers.h"

#include "FLayersHost.h"

#include "components/ColorPicker_Dialog.h"
#include "foundation/UInvariantNumbers.h"
#include "mapdata/UGridLines.h"
#include "mapdata/ULayers.h"
#include "mapdata/UMapFonts.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

// Holds the replacement for the color dialog in a function-local static, so one value serves every
// TFormLayers in the process. The reference returned lets SetColorPickFunc write it and PickColor
// read it.
TFormLayers::TColorPickFunc& ColorPickFunc()
{
    static TFormLayers::TColorPickFunc func;
    return func;
}

// The same arrangement for the font dialog: SetFontPickFunc writes the value through this
// reference, and BtnChangeFontClick tests it before opening QFontDialog.
TFormLayers::TFontPickFunc& FontPickFunc()
{
    static TFormLayers::TFontPickFunc func;
    return func;
}

// A word-wrapped label that names itself.
QLabel* NewLabel(QWidget* AParent, const char* AName, const QString& AText = QString(), bool AWrap = false)
{
    // The parent passed here owns the label, so callers need not delete it. The text wraps only
    // when AWrap is true.
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(QString::fromLatin1(AName));
    label->setWordWrap(AWrap);
    // Qt would otherwise guess the format from the content, and a layer name or note that looks
    // like markup would be rendered as rich text instead of being shown as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* NewButton(QWidget* AParent, const char* AName, const QString& AText)
{
    auto* button = new QPushButton(AText, AParent);
    button->setObjectName(QString::fromLatin1(AName));
    return button;
}

// Makes a framed box of fixed size that shows a color. It has no color of its own until
// SetSwatchColor gives it a palette.
QFrame* NewSwatch(QWidget* AParent, const char* AName, int AWidth, int AHeight)
{
    auto* swatch = new QFrame(AParent);
    swatch->setObjectName(QString::fromLatin1(AName));
    swatch->setFixedSize(AWidth, AHeight);
    swatch->setFrameShape(QFrame::Box);
    // The color is set through the palette's Window role, which a child widget paints only when it
    // fills its own background. Without this the swatch would show its parent's background.
    swatch->setAutoFillBackground(true);
    return swatch;
}

// "0.##" with a decimal point, and "x".
QString FactorText(double ALevel)
{
    // Two decimals are always produced first and then trimmed: a factor of 1.5 goes from "1.50" to
    // "1.5x", and 2 goes from "2.00" through "2.0" and "2." to "2x".
    QString text = QString::number(ZoomFactorOfLevel(ALevel), 'f', 2);
    // The test for a point stops the trimming once the decimals are gone, so "100.00" ends as
    // "100" and does not lose the zeros of its whole part.
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text + u'x';
}

} // namespace

// Paints the swatch by changing its palette. TColor keeps red in the lowest byte, then green, then
// blue, so 0x000000FF gives pure red. The top byte, the opacity, is not used here, so a half
// transparent color appears solid.
void SetSwatchColor(QFrame* ASwatch, TColor AColor)
{
    // Starting from the widget's present palette keeps the roles that are not set below.
    QPalette palette = ASwatch->palette();
    palette.setColor(QPalette::Window, QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF)));
    palette.setColor(QPalette::WindowText, Qt::gray);
    ASwatch->setPalette(palette);
}

// Replaces the color dialog for all panes at once. Setting an empty function makes PickColor use
// PickAlphaColor again.
void TFormLayers::SetColorPickFunc(TColorPickFunc AFunc)
{
    ColorPickFunc() = std::move(AFunc);
}

// Replaces the font dialog for all panes at once. With an empty function, BtnChangeFontClick opens
// QFontDialog again.
void TFormLayers::SetFontPickFunc(TFontPickFunc AFunc)
{
    FontPickFunc() = std::move(AFunc);
}

// Writes the color in the usual red, green, blue order although TColor stores red lowest, and
// gives the top byte as a rounded percentage. For 0x800000FF the alpha is 128, 128 * 100 / 255 is
// 50.2, and the text is "#FF0000, 50% opaque".
QString TFormLayers::ColorText(TColor AColor)
{
    const int alpha = int((AColor >> 24) & 0xFF);
    return QString::asprintf("#%02X%02X%02X, %d%% opaque", unsigned(AColor & 0xFF), unsigned((AColor >> 8) & 0xFF),
                             unsigned((AColor >> 16) & 0xFF), int(std::lround(alpha * 100.0 / 255)));
}

// Keeps a fractional size from being lost when the font dialog is confirmed without a change of
// size, because BtnChangeFontClick hands the dialog a rounded size.
double TFormLayers::FontSizeAfterDialog(double AOld, double ADialog)
{
    // The dialog's answer is compared with the rounded old size, not with the old size itself.
    // With an old size of 8.25 the dialog starts at 8; if 8 comes back, the result is 8.25. An old
    // size returned this way is not clamped.
    if (std::abs(ADialog - std::round(AOld)) < 0.01)
        return AOld;
    // A really new size is held between 4 and 72 points, so 100 becomes 72. A font that has its
    // size in pixels reports -1 point and ends at 4.
    return std::clamp(ADialog, 4.0, 72.0);
}

// Gives the parent for the dialogs. It is asked for on each use because the top-level window
// around the pane can change, for example when a dock is floated.
QWidget* TFormLayers::HoldingWindow() const
{
    return window();
}

// Runs the replacement function if one is set, else the standard dialog. AColor is both the
// starting color and the result, and it keeps its old value when the user cancels.
bool TFormLayers::PickColor(const QString& ACaption, TColor& AColor)
{
    // The picker works with red and blue in the opposite places from TColor, so the value is
    // swapped on the way in and converted back only on acceptance. Leaving out either step would
    // turn red into blue.
    TAlphaColor picked = SwapRedBlue(AColor);
    const bool ok = ColorPickFunc() ? ColorPickFunc()(HoldingWindow(), ACaption, picked)
                                    : PickAlphaColor(HoldingWindow(), ACaption, picked);
    if (ok)
        AColor = AlphaColorToColor(picked);
    return ok;
}

// ---------------------------------------------------------------------------
// Building

void TFormLayers::BuildPages()
{
    // Builds the three pages once, with their widgets empty; UpdateInfo, UpdateZoomTab and
    // UpdateStyleTab fill them later. Each widget gets an object name, and its Qt parent owns it.
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("Pages"));
    FPages->setTabPosition(QTabWidget::South);

    // Info.
    auto* info = new QWidget(FPages);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(8, 8, 8, 8);
    FListInfo = new QTreeWidget(info);
    FListInfo->setObjectName(QStringLiteral("ListInfo"));
    FListInfo->setColumnCount(2);
    FListInfo->setHeaderHidden(true);
    FListInfo->setRootIsDecorated(false);
    FListInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FListInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    FListInfo->setColumnWidth(0, 86);
    FListInfo->setWordWrap(true);
    FMemoDescription = new QPlainTextEdit(info);
    FMemoDescription->setObjectName(QStringLiteral("MemoDescription"));
    FMemoDescription->setReadOnly(true);
    infoLayout->addWidget(FListInfo, 3);
    infoLayout->addWidget(FMemoDescription, 2);
    FPages->addTab(info, QStringLiteral("Info"));

    // Style.
    auto* style = new QWidget(FPages);
    style->setObjectName(QStringLiteral("TabStyle"));
    auto* styleLayout = new QGridLayout(style);
    styleLayout->setContentsMargins(8, 8, 8, 6);
    styleLayout->setVerticalSpacing(4);
    FLabelColorCap = NewLabel(style, "LabelColorCap", QStringLiteral("Main color:"));
    FShapeSwatch = NewSwatch(style, "ShapeSwatch", 72, 28);
    // A QFrame has no clicked signal, so mouse events on the swatch can be handled only through
    // the form's event filter.
    FShapeSwatch->installEventFilter(this);
    FLabelColorText = NewLabel(style, "LabelColorText");
    FBtnChangeColor = NewButton(style, "BtnChangeColor", QStringLiteral("Change..."));
    FBtnResetColor = NewButton(style, "BtnResetColor", QStringLiteral("Reset to Default"));
    FLabelColorDefault = NewLabel(style, "LabelColorDefault");
    FChoiceCap = NewLabel(style, "ChoiceCap");
    FChoiceCombo = new QComboBox(style);
    FChoiceCombo->setObjectName(QStringLiteral("ChoiceCombo"));
    // The choice row starts hidden and is shown by UpdateFontPart only for a layer that has a
    // choice.
    FChoiceCap->hide();
    FChoiceCombo->hide();
    FLabelFontCap = NewLabel(style, "LabelFontCap", QStringLiteral("Font:"));
    FLabelFontText = NewLabel(style, "LabelFontText");
    FLabelFontSample = NewLabel(style, "LabelFontSample", QStringLiteral("Abc 123 Xyz"));
    FBtnChangeFont = NewButton(style, "BtnChangeFont", QStringLiteral("Change Font..."));
    FBtnResetFont = NewButton(style, "BtnResetFont", QStringLiteral("Reset to Default"));
    FLabelFontDefault = NewLabel(style, "LabelFontDefault");
    FLabelColorNote = NewLabel(style, "LabelColorNote", QString(), true);
    FLabelColorNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* colorButtons = new QHBoxLayout;
    colorButtons->addWidget(FBtnChangeColor);
    colorButtons->addWidget(FBtnResetColor);
    colorButtons->addStretch();
    auto* fontButtons = new QHBoxLayout;
    fontButtons->addWidget(FBtnChangeFont);
    fontButtons->addWidget(FBtnResetFont);
    fontButtons->addStretch();
    BuildGridEditor();
    // A caption is placed at row without advancing, and the widget beside it uses row++, so the
    // two share a line. A new line inserted in this sequence needs no renumbering of those after
    // it.
    int row = 0;
    styleLayout->addWidget(FGridPanel, row++, 0, 1, 2);
    styleLayout->addWidget(FLabelColorCap, row, 0);
    styleLayout->addWidget(FShapeSwatch, row++, 1, Qt::AlignLeft);
    styleLayout->addWidget(FLabelColorText, row++, 1);
    styleLayout->addLayout(colorButtons, row++, 1);
    styleLayout->addWidget(FLabelColorDefault, row++, 1);
    styleLayout->addWidget(FChoiceCap, row, 0);
    styleLayout->addWidget(FChoiceCombo, row++, 1, Qt::AlignLeft);
    styleLayout->addWidget(FLabelFontCap, row, 0);
    styleLayout->addWidget(FLabelFontText, row++, 1);
    styleLayout->addWidget(FLabelFontSample, row++, 1);
    styleLayout->addLayout(fontButtons, row++, 1);
    styleLayout->addWidget(FLabelFontDefault, row++, 1);
    styleLayout->addWidget(FLabelColorNote, row++, 0, 1, 2);
    // After the last row++ the note sits at row - 1. Giving that row all the stretch keeps the
    // controls together at the top and leaves the spare height to the note.
    styleLayout->setRowStretch(row - 1, 1);
    styleLayout->setColumnStretch(1, 1);
    FPages->addTab(style, QStringLiteral("Style"));
    connect(FBtnChangeColor, &QPushButton::clicked, this, [this]() { BtnChangeColorClick(); });
    connect(FBtnResetColor, &QPushButton::clicked, this, [this]() { BtnResetColorClick(); });
    connect(FBtnChangeFont, &QPushButton::clicked, this, [this]() { BtnChangeFontClick(); });
    connect(FBtnResetFont, &QPushButton::clicked, this, [this]() { BtnResetFontClick(); });
    // This fires for changes made by code as well as by the user, which is why UpdateFontPart
    // blocks the signals of the combo box while it refills it.
    connect(FChoiceCombo, &QComboBox::currentIndexChanged, this, [this](int AIndex) { ChoiceComboChange(AIndex); });

    // Zoom.
    auto* zoom = new QWidget(FPages);
    auto* zoomLayout = new QGridLayout(zoom);
    zoomLayout->setContentsMargins(8, 8, 8, 6);
    FEditFrom = new QLineEdit(zoom);
    FEditFrom->setObjectName(QStringLiteral("EditFrom"));
    FEditTo = new QLineEdit(zoom);
    FEditTo->setObjectName(QStringLiteral("EditTo"));
    FBtnFromCurrent = NewButton(zoom, "BtnFromCurrent", QStringLiteral("Zoom of the map"));
    FBtnToCurrent = NewButton(zoom, "BtnToCurrent", QStringLiteral("Zoom of the map"));
    FLabelFactors = NewLabel(zoom, "LabelFactors", QString(), true);
    FLabelZoomDefault = NewLabel(zoom, "LabelZoomDefault");
    FBtnResetZoom = NewButton(zoom, "BtnResetZoom", QStringLiteral("Reset to Default"));
    FLabelZoomNote = NewLabel(zoom, "LabelZoomNote", QString(), true);
    FLabelZoomNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    zoomLayout->addWidget(NewLabel(zoom, "LabelFromCap", QStringLiteral("From zoom level:")), 0, 0);
    zoomLayout->addWidget(FEditFrom, 0, 1);
    zoomLayout->addWidget(FBtnFromCurrent, 0, 2);
    zoomLayout->addWidget(NewLabel(zoom, "LabelToCap", QStringLiteral("To zoom level:")), 1, 0);
    zoomLayout->addWidget(FEditTo, 1, 1);
    zoomLayout->addWidget(FBtnToCurrent, 1, 2);
    zoomLayout->addWidget(FLabelFactors, 2, 0, 1, 3);
    zoomLayout->addWidget(FLabelZoomDefault, 3, 0, 1, 2);
    zoomLayout->addWidget(FBtnResetZoom, 3, 2);
    zoomLayout->addWidget(FLabelZoomNote, 4, 0, 1, 3);
    zoomLayout->setRowStretch(4, 1);
    FPages->addTab(zoom, QStringLiteral("Zoom"));
    for (QLineEdit* edit : {FEditFrom, FEditTo})
    {
        // The signal comes both on Enter and when the field loses focus. ApplyZoomEdits rewrites
        // the text, which drops any selection, so selecting must come after it. The focus test
        // limits that to the Enter case, where the user may type another value at once.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit]() {
            ApplyZoomEdits();
            if (edit->hasFocus())
                edit->selectAll();
        });
    }
    connect(FBtnFromCurrent, &QPushButton::clicked, this, [this]() { BtnCurrentClick(FEditFrom); });
    connect(FBtnToCurrent, &QPushButton::clicked, this, [this]() { BtnCurrentClick(FEditTo); });
    connect(FBtnResetZoom, &QPushButton::clicked, this, [this]() { BtnResetZoomClick(); });
}

// ---------------------------------------------------------------------------
// Info

void TFormLayers::AddInfoRow(const QString& ACaption, const QString& AValue)
{
    // Constructing the item with the tree as parent appends it and hands over ownership, so the
    // clear in UpdateInfo deletes it. The order of the calls is therefore the order of the rows.
    auto* row = new QTreeWidgetItem(FListInfo);
    row->setText(0, ACaption);
    row->setText(1, AValue);
    // The tooltip repeats the value because a long path or sentence may not fit in the column.
    row->setToolTip(1, AValue);
}

// Rebuilds the Info page from the current tree row, which may be a group, a layer or nothing, and
// then refreshes the Zoom and Style pages too. Calling it is enough to bring all three pages in
// line with the selection.
void TFormLayers::UpdateInfo()
{
    // Painting is held back while the rows are removed and added one by one, and must be turned on
    // again at the end on every path. An early return in between would leave the list frozen.
    FListInfo->setUpdatesEnabled(false);
    FListInfo->clear();
    FMemoDescription->clear();
    UpdatePaneButtons();
    QTreeWidgetItem* current = FTree->currentItem();
    if (FRegistry && current)
    {
        if (TLayerGroup* group = GroupOfItem(current))
        {
            AddInfoRow(QStringLiteral("Name"), group->Name());
            AddInfoRow(QStringLiteral("What"), QStringLiteral("A group of layers"));
            TLayer* master = group->Master();
            if (master)
            {
                AddInfoRow(QStringLiteral("Master switch"), master->Name());
                AddInfoRow(QStringLiteral("Shown"),
                           master->Visible() ? QStringLiteral("Yes: the layers below that are checked are drawn")
                                             : QStringLiteral("No: the master switch is off, so none of them is drawn"));
            }
            // The master switch is a layer of the group too, but it is left out of both numbers. A
            // group of five layers, one of them the master, with three of the others visible,
            // shows "4, 3 checked".
            int count = 0, checked = 0;
            for (int i = 0; i < group->Count(); ++i)
                if (group->Layers(i) != master)
                {
                    ++count;
                    if (group->Layers(i)->Visible())
                        ++checked;
                }
            AddInfoRow(QStringLiteral("Layers"), QStringLiteral("%1, %2 checked").arg(count).arg(checked));
            if (master)
                FMemoDescription->setPlainText(master->Description());
        }
        else if (TLayer* layer = LayerOfItem(current))
        {
            // These two flags shape several rows below: a failed layer shows its problem in place
            // of its type, and whether it can be unloaded decides the advice on how to remove it.
            const bool failed = layer->Failed();
            const bool unloadable = layer->Unloadable();
            AddInfoRow(QStringLiteral("Name"), layer->Name());
            AddInfoRow(QStringLiteral("Group"), layer->Group()->Name());
            if (layer->Parent())
                AddInfoRow(QStringLiteral("Part of"), layer->Parent()->Name());
            if (failed)
            {
                AddInfoRow(QStringLiteral("Problem"), layer->Problem());
                AddInfoRow(QStringLiteral("Remove it"),
                           unloadable ? QStringLiteral("Unload (or the Delete key) takes its file out of the list of "
                                                       "layer files")
                                      : QStringLiteral("In Map > Map Data..., which lists the coastline data sets"));
            }
            else
                AddInfoRow(QStringLiteral("Type"), layer->TypeName());
            // The order of the tests matters, as the first match wins. A layer that can be
            // unloaded is described by its opened file even if it is also locked, and an empty
            // OpenedFile marks it as a part of such a layer.
            QString source;
            if (unloadable)
                source = !layer->OpenedFile().isEmpty() ? layer->KindName() + QStringLiteral(" layer of a file you opened")
                                                        : QStringLiteral("A part of the layer of a file you opened");
            else if (layer->Kind() == lkGridLines)
                source = QStringLiteral("A set of lines of the grid (right-click it to add or delete sets)");
            else if (layer->Locked())
                source = layer->KindName() + QStringLiteral(" layer (it can be hidden, not removed)");
            else
                source = layer->KindName() + QStringLiteral(" layer");
            AddInfoRow(QStringLiteral("Source"), source);
            // The layer's own details are added as rows further down. If they already bring a
            // "File=" line, the row from UnloadFile is left out so that File does not appear
            // twice.
            bool fileDetail = false;
            for (const QString& line : layer->Details())
                if (line.startsWith(QStringLiteral("File=")))
                    fileDetail = true;
            if (unloadable && !fileDetail)
                AddInfoRow(QStringLiteral("File"), layer->UnloadFile());
            // The reasons are tested from the strongest down: a read failure, then the layer's own
            // check mark, then the master switch of its group. Only the first that applies is
            // reported.
            QString shown;
            if (failed)
                shown = QStringLiteral("No: it could not be read");
            else if (!layer->Visible())
                shown = QStringLiteral("No");
            else if (layer->Group()->Active())
                shown = QStringLiteral("Yes");
            else
                shown = QStringLiteral("Checked, but not drawn: the master switch of the group \"") +
                        layer->Group()->Master()->Name() + QStringLiteral("\" is off");
            AddInfoRow(QStringLiteral("Shown"), shown);
            // A failed layer that can be unloaded gets no zoom row; a failed one that cannot still
            // shows its range.
            if (!(failed && unloadable))
            {
                QString zoom = ZoomLevelText(layer->ZoomMin()) + QStringLiteral(" to ") + ZoomLevelText(layer->ZoomMax());
                if (layer->ZoomIsDefault())
                    zoom += QStringLiteral(" (the default)");
                // The remark about the present zoom is added only if the layer is checked and its
                // group is active. Otherwise the Shown row already gives the reason why it is not
                // drawn.
                if (layer->Visible() && layer->Group()->Active() && !layer->Drawn(FRegistry->CurrentZoomLevel()))
                    zoom += QStringLiteral("; not drawn at the zoom now");
                AddInfoRow(QStringLiteral("Zoom levels"), zoom);
            }
            AddInfoRow(QStringLiteral("Key"), layer->Key());
            if (!layer->SwitchText().isEmpty())
                AddInfoRow(QStringLiteral("Same switch"), layer->SwitchText());
            const QList<TLayer*> sequence = FRegistry->DrawingSequence();
            // The index is -1 for a layer that is not in the drawing sequence, and the row is then
            // left out. Otherwise one is added for display, so index 0 among 12 layers reads "1 of
            // 12".
            const qsizetype place = sequence.indexOf(layer);
            if (place >= 0)
                AddInfoRow(QStringLiteral("Drawing order"),
                           QStringLiteral("%1 of %2 (1 is drawn first)").arg(place + 1).arg(sequence.size()));
            if (FRegistry->CanMoveLayer(layer, nullptr))
                AddInfoRow(QStringLiteral("Order"),
                           layer->Kind() == lkDataSet
                               ? QStringLiteral("Drag it onto another data set of its zoom levels to change which is "
                                                "drawn on top")
                               : QStringLiteral("Drag it up or down to change its drawing order"));
            if (layer->CanPin())
            {
                AddInfoRow(QStringLiteral("Pinned"), layer->Pinned()
                                                         ? QStringLiteral("Yes, it is in the drop-down of the Layers button")
                                                         : QStringLiteral("No (right-click the layer to pin it)"));
                if (FRegistry->LayerButtons())
                    AddInfoRow(QStringLiteral("Toolbar button"),
                               layer->OnToolbar()
                                   ? QStringLiteral("Yes, its own button on the toolbar shows and hides it")
                                   : QStringLiteral("No (right-click the layer to give it one)"));
            }
            for (const QString& line : layer->Details())
            {
                // Each detail is split at its first equals sign, so "Note=a=b" gives the caption
                // "Note" and the value "a=b". A line without the sign, or with nothing before it,
                // is skipped.
                const qsizetype equals = line.indexOf(u'=');
                if (equals > 0)
                    AddInfoRow(line.left(equals), line.mid(equals + 1));
            }
            FMemoDescription->setPlainText(layer->Description());
        }
    }
    FListInfo->setUpdatesEnabled(true);
    // These run for every selection, including a group or no row at all, so that the other pages
    // do not keep showing the layer selected before.
    UpdateZoomTab();
    UpdateStyleTab();
}

// ---------------------------------------------------------------------------
// Zoom

void TFormLayers::UpdateZoomTab()
{
    // Shows the stored range of the selected layer and sets which controls can be used. It writes
    // nothing to the layer, and setting the text of a QLineEdit does not emit editingFinished, so
    // it does not lead back into ApplyZoomEdits.
    TLayer* layer = SelectedLayer();
    const bool editable = layer && !layer->ZoomReadOnly();
    for (QWidget* control : std::initializer_list<QWidget*>{FEditFrom, FEditTo, FBtnFromCurrent, FBtnToCurrent})
        control->setEnabled(editable);
    // editable is true only with a layer, so the test before && also protects the call on the
    // pointer.
    FBtnResetZoom->setEnabled(editable && !layer->ZoomIsDefault());
    if (!layer)
    {
        FEditFrom->clear();
        FEditTo->clear();
        FLabelZoomDefault->clear();
        FLabelZoomNote->clear();
        FLabelFactors->setText(QStringLiteral("Select a layer to see at which zoom levels it is drawn."));
        return;
    }
    FEditFrom->setText(ZoomLevelText(layer->ZoomMin()));
    FEditTo->setText(ZoomLevelText(layer->ZoomMax()));
    QString factors = QStringLiteral("Drawn from ");
    // A limit at or beyond the end of the zoom scale is put in words, as a factor would suggest a
    // real bound there.
    factors += layer->ZoomMin() <= LayerZoomMin ? QStringLiteral("the lowest zoom") : FactorText(layer->ZoomMin());
    factors += QStringLiteral(" to ");
    factors += layer->ZoomMax() >= LayerZoomMax ? QStringLiteral("the highest zoom") : FactorText(layer->ZoomMax());
    // A range with its lower limit above the upper one, such as 9 to 5, is accepted for display
    // and explained rather than swapped.
    if (layer->ZoomMin() > layer->ZoomMax())
        factors += QStringLiteral(" (the range is empty: nothing is drawn)");
    FLabelFactors->setText(factors);
    FLabelZoomDefault->setText(QStringLiteral("Default: ") + ZoomLevelText(layer->ZoomDefaultMin()) +
                               QStringLiteral(" to ") + ZoomLevelText(layer->ZoomDefaultMax()));
    if (layer->ZoomReadOnly())
        FLabelZoomNote->setText(layer->ZoomNote());
    else if (layer->ZoomUsed())
        FLabelZoomNote->setText(QStringLiteral(
            "The zoom levels are the ones of the status bar and of Map > Map Data (each level is 1.25 times the one "
            "before). Type a level, \"min\" or \"max\", or use the zoom of the map now. A layer is drawn only when it "
            "is checked, its group and its parent are drawn, and the zoom is inside this range."));
    else
        FLabelZoomNote->setText(QStringLiteral(
            "The map does not use this range for this layer yet, so changing it does not change the map now. The "
            "range is saved, and the zoom levels are those of the status bar (each is 1.25 times the one before)."));
}

// Writes both fields as one range, then refreshes everything that depends on it. If either text
// cannot be parsed, neither limit is written, and the refresh puts the stored values back in both
// fields.
void TFormLayers::ApplyZoomEdits()
{
    TLayer* layer = SelectedLayer();
    // FUpdating makes edits that end during an update of the pane have no effect.
    if (!layer || layer->ZoomReadOnly() || FUpdating)
        return;
    double from = 0, to = 0;
    // Leaving a field ends an edit even if nothing was typed, so the range is written only if a
    // limit moved by more than 0.0001. With a stored minimum of 5, typing 5.00005 counts as no
    // change.
    if (TryParseZoomLevel(FEditFrom->text(), from) && TryParseZoomLevel(FEditTo->text(), to) &&
        (std::abs(from - layer->ZoomMin()) > 1e-4 || std::abs(to - layer->ZoomMax()) > 1e-4))
        layer->SetZoomRange(from, to);
    UpdateZoomTab();
    UpdateCount();
    FTree->viewport()->update();
    UpdateInfo();
}

// Puts the map's present zoom into one field, rounded to a whole level, so 7.4 becomes 7. Without
// a registry it uses 0.
void TFormLayers::BtnCurrentClick(QLineEdit* AEdit)
{
    const double zoom = FRegistry ? FRegistry->CurrentZoomLevel() : 0.0;
    AEdit->setText(QString::number(std::lround(zoom)));
    // Setting the text in code does not count as a finished edit, so the range has to be applied
    // explicitly. This also applies whatever is in the other field.
    ApplyZoomEdits();
}

// The layer is not checked for being read-only here; UpdateZoomTab keeps the button disabled for
// such a layer and for one already at its default.
void TFormLayers::BtnResetZoomClick()
{
    if (TLayer* layer = SelectedLayer())
        layer->ResetZoomRange();
    UpdateZoomTab();
    UpdateCount();
    FTree->viewport()->update();
    UpdateInfo();
}

// ---------------------------------------------------------------------------
// Style

void TFormLayers::UpdateStyleTab()
{
    // Each part looks up the selected layer itself and handles the case of none, so a handler can
    // refresh a single part, as ChoiceComboChange does.
    UpdateFontPart();
    UpdateColorPart();
    UpdateGridEditor();
}

// Shows the font rows and the choice row only for layers that have them. A hidden row may keep old
// text, as it is filled again before it is next of use.
void TFormLayers::UpdateFontPart()
{
    TLayer* layer = SelectedLayer();
    const bool font = layer && layer->HasFont();
    for (QWidget* control : std::initializer_list<QWidget*>{FLabelFontCap, FLabelFontText, FLabelFontSample,
                                                            FBtnChangeFont, FBtnResetFont, FLabelFontDefault})
        control->setVisible(font);
    if (font)
    {
        const TMapFont main = layer->MainFont();
        FLabelFontText->setText(MapFontCaption(main));
        QFont sample(main.Face);
        // Qt takes whole positive point sizes here, so the size is rounded and raised to at least
        // 4: 8.25 is sampled at 8. Only the sample is affected; the caption is made from the real
        // font.
        sample.setPointSize(std::max(4, int(std::lround(main.Size))));
        sample.setBold(main.Bold);
        sample.setItalic(main.Italic);
        FLabelFontSample->setFont(sample);
        FLabelFontDefault->setText(QStringLiteral("Default: ") + MapFontCaption(layer->DefaultFont()));
        FBtnResetFont->setEnabled(!layer->FontIsDefault());
    }
    const bool choice = layer && layer->HasChoice();
    FChoiceCap->setVisible(choice);
    FChoiceCombo->setVisible(choice);
    if (choice)
    {
        FChoiceCap->setText(layer->ChoiceCaption() + u':');
        // Refilling would otherwise look like a user's choice: adding items to the emptied box
        // selects index 0, ChoiceComboChange would run, and merely selecting a layer would
        // overwrite its stored choice.
        const QSignalBlocker blocker(FChoiceCombo);
        FChoiceCombo->clear();
        FChoiceCombo->addItems(layer->ChoiceCaptions());
        FChoiceCombo->setCurrentIndex(layer->ChoiceIndex());
    }
}

// Fills the color rows and composes the note below them. For a layer without a color the Change
// and Reset buttons stay visible but disabled, and the note says why.
void TFormLayers::UpdateColorPart()
{
    TLayer* layer = SelectedLayer();
    const bool color = layer && layer->HasColor();
    FShapeSwatch->setVisible(color);
    FLabelColorCap->setVisible(color);
    FBtnChangeColor->setEnabled(color);
    if (color)
    {
        SetSwatchColor(FShapeSwatch, layer->DrawnColor());
        FLabelColorText->setText(ColorText(layer->DrawnColor()));
        FLabelColorDefault->setText(QStringLiteral("Default: ") + ColorText(layer->DrawnDefaultColor()));
        FBtnResetColor->setEnabled(!layer->StyleIsDefault());
        QString note;
        const QString blank = QStringLiteral("\r\n\r\n");
        if (!layer->ColorNote().isEmpty())
            note += layer->ColorNote() + blank;
        if (layer->HasChoice())
            note += QStringLiteral("Reset to Default gives back the default color and the file's own ") +
                    layer->ChoiceCaption().toLower() + QStringLiteral(".") + blank;
        QStringList same;
        // Collects the other layers that share this color option, since changing the color here
        // changes theirs as well. Without a registry the loop does not run and the sentence is
        // left out.
        for (int i = 0; FRegistry && i < FRegistry->LayerCount(); ++i)
        {
            TLayer* other = FRegistry->Layers(i);
            if (other != layer && other->HasColor() && other->ColorOption() == layer->ColorOption())
                same << other->Name();
        }
        if (!same.isEmpty())
            note += QStringLiteral("The same color is used by: ") + same.join(QStringLiteral(", ")) +
                    QStringLiteral(".") + blank;
        note += QStringLiteral("This is the color option ") + layer->ColorOption() +
                QStringLiteral(" of the configuration: Tools > Options > Colors changes the same setting, and a "
                               "change made in either place shows in the other and on the map.");
        FLabelColorNote->setText(note);
        return;
    }
    FLabelColorText->clear();
    FLabelColorDefault->clear();
    FBtnResetColor->setEnabled(false);
    // The most specific explanation comes first: no layer selected, then a layer whose parts carry
    // the colors, then the layer's own note, and last the general sentence.
    if (!layer)
        FLabelColorNote->setText(QStringLiteral("Select a layer to see its main color."));
    else if (layer->ChildCount() > 0)
        FLabelColorNote->setText(
            QStringLiteral("The colors of this layer are those of its parts: select a part to see its main color."));
    else if (!layer->ColorNote().isEmpty())
        FLabelColorNote->setText(layer->ColorNote());
    else
        FLabelColorNote->setText(QStringLiteral("This layer has no color of its own."));
}

// Offers the color as drawn now for editing and stores it only if the picker was accepted. The
// page and the tree are repainted either way.
void TFormLayers::BtnChangeColorClick()
{
    TLayer* layer = SelectedLayer();
    if (!layer || !layer->HasColor())
        return;
    TColor color = layer->DrawnColor();
    if (PickColor(QStringLiteral("Layer Color"), color))
        layer->SetMainColor(color);
    UpdateStyleTab();
    FTree->viewport()->update();
}

// ResetStyle also gives back the default choice where a layer has one, so the whole Style page is
// refreshed and not just the color.
void TFormLayers::BtnResetColorClick()
{
    TLayer* layer = SelectedLayer();
    if (layer && layer->HasColor())
        layer->ResetStyle();
    UpdateStyleTab();
    FTree->viewport()->update();
}

// Stores the user's choice at once. Index -1 means the box has no current item and is ignored.
void TFormLayers::ChoiceComboChange(int AIndex)
{
    TLayer* layer = SelectedLayer();
    if (layer && layer->HasChoice() && AIndex >= 0)
        layer->SetChoiceIndex(AIndex);
    // Only the color part is refreshed, as the choice can change the drawn color and whether Reset
    // applies. Refreshing the font part would refill the combo box while its own signal is still
    // being handled.
    UpdateColorPart();
}

// Turns the layer's font into a QFont, lets the user change it and turns the result back. Only
// family, size, bold and italic are carried over, so other effects picked in the dialog, such as
// underline, are dropped.
void TFormLayers::BtnChangeFontClick()
{
    TLayer* layer = SelectedLayer();
    if (!layer || !layer->HasFont())
        return;
    const TMapFont old = layer->MainFont();
    QFont font(old.Face);
    // The dialog starts from a whole size; FontSizeAfterDialog below relies on this same rounding
    // to tell an untouched size from a new one.
    font.setPointSize(int(std::lround(old.Size)));
    font.setBold(old.Bold);
    font.setItalic(old.Italic);
    bool ok = false;
    // A replacement function changes font in place and returns whether it was accepted, while
    // QFontDialog returns the font and reports acceptance through ok.
    if (FontPickFunc())
        ok = FontPickFunc()(HoldingWindow(), font);
    else
        font = QFontDialog::getFont(&ok, font, HoldingWindow(), QStringLiteral("Font"));
    if (ok)
    {
        TMapFont chosen;
        chosen.Face = font.family();
        chosen.Size = FontSizeAfterDialog(old.Size, font.pointSizeF());
        chosen.Bold = font.bold();
        chosen.Italic = font.italic();
        layer->SetMainFont(chosen);
    }
    UpdateStyleTab();
}

// Puts back the layer's default font and refreshes the page, which then disables the reset button
// if the font is reported as the default.
void TFormLayers::BtnResetFontClick()
{
    TLayer* layer = SelectedLayer();
    if (layer && layer->HasFont())
        layer->ResetMainFont();
    UpdateStyleTab();
}
