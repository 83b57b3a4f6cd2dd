// The options window's rows by option type, their editors, the colour
// swatches and the colour theme files.
#include "FOptions.h"

#include "UMainWindowServices.h"

#include "components/PropertyGrid.h"
#include "foundation/CorXML.h"
#include "foundation/UColor.h"
#include "foundation/UConfig.h"
#include "foundation/UConfigColors.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>

namespace {

const char* const ColorFilter = "Color Theme files (*.color);;All files (*)";

// ASCII hexadecimal digits only: other scripts' digits pass QChar::isDigit,
// but the stored colour text is read as hexadecimal everywhere.
bool IsHexText(const QString& AText)
{
    // An empty text holds no digit for the loop to reject, so it is refused here; otherwise it
    // would count as hexadecimal.
    if (AText.isEmpty())
        return false;
    for (const QChar c : AText)
        if (HexDigitValue(c) < 0)
            return false;
    return true;
}

} // namespace

// Adds one row for each element child of the page, in document order, whether or not its option
// can be found. StorePage pairs rows with children by position alone, so a child skipped here
// without being skipped there would shift the values of all later rows onto the wrong options.
void TFormOptions::ShowRows(const INodePtr& APage)
{
    Grid->PropValues().BeginUpdate();
    const INodeCollectionPtr children = APage->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i) {
        const INodePtr child = children->GetItem(i);
        if (child->GetNodeType() != ntElement)
            continue;
        // The page's child is only a reference by name; caption, type and value come from the
        // option it names.
        const INodePtr option = FindOption(child->GetAttr(u"Name"));
        if (!option) {
            TCellValueProp& row =
                Grid->AddPropertyRow(QStringLiteral("UNKNOWN/INVALID Reference"), child->GetAttr(u"Name"), emNoEdit);
            // A reference without an option still gets its row to keep the positions aligned. The
            // tag otString keeps it clear of the swatch and button code, and emNoEdit makes
            // StorePage pass over it.
            row.SetTag(otString);
            row.SetDataName(child->GetAttr(u"Name"));
            continue;
        }
        const QString name = option->GetAttr(u"Name");
        QString label = option->GetAttr(u"Caption");
        // An option without a caption is labelled with its name, so "FolderColorConfig" would show
        // as "@FolderColorConfig".
        if (label.isEmpty())
            label = u'@' + name;
        const TOptionType type = OptionTypeOf(option->GetAttr(u"Type"));
        TCellValueProp* row = nullptr;
        switch (type) {
        case otInteger:
        case otFloat:
        case otString:
            row = &Grid->AddPropertyRow(label, option->GetAttr(u"Value"), emSimple);
            break;
        case otBoolean:
            row = &Grid->AddPropertyRow(label, option->GetAttr(u"Value"), emPickList);
            row->SetPickList({QStringLiteral("False"), QStringLiteral("True")});
            row->SetReadOnly(true);
            break;
        case otColor:
        case otLatLon:
        case otFile:
        case otFolder:
            row = &Grid->AddPropertyRow(label, option->GetAttr(u"Value"), emEllipsis);
            break;
        case otUnknown:
            // The value column shows the unrecognised type text here, not the option's value. With
            // emNoEdit StorePage does not write that text into the option.
            row = &Grid->AddPropertyRow(name + QStringLiteral(": INVALID Type"), option->GetAttr(u"Type"), emNoEdit);
            break;
        }
        // The tag carries the option type to the drawing handlers, SwatchColor and
        // GridEditButtonClick; the data name feeds the status bar.
        row->SetTag(type);
        row->SetDataName(name);
    }
    Grid->PropValues().EndUpdate();
    if (Grid->RowCount() > 0)
        Grid->FocusCell(Grid->ValueCol(), 0, true);
}

// Copies the rows of the shown page into the options of the private copy. Code that reads or
// replaces option values in the tree calls this first, as the two colour theme buttons do, because
// edits live only in the grid until then.
void TFormOptions::StorePage()
{
    if (!FPage || !FOptions)
        return;
    // Text still in the cell editor has to reach its row before the rows are read.
    Grid->UpdateText();
    // The rows were made from the page's element children, in order.
    int rowIndex = 0;
    const INodeCollectionPtr children = FPage->GetNodeList();
    for (int i = 0; i < children->GetCount() && rowIndex < Grid->PropValues().Count(); ++i) {
        const INodePtr child = children->GetItem(i);
        if (child->GetNodeType() != ntElement)
            continue;
        // The index moves on before the emNoEdit test, so a row that is not stored still uses up
        // its child. With children A, an unresolved X and B, the rows are 0, 1 and 2: X is passed
        // over and B still gets row 2.
        const TCellValueProp& row = Grid->PropValues()[rowIndex++];
        if (row.EditMode() == emNoEdit)
            continue;
        if (const INodePtr option = FindOption(child->GetAttr(u"Name")))
            option->SetAttr(u"Value", row.PropertyValue());
    }
}

// Answers for editable colour rows only. It is both the source of the painted colour and the test
// of whether a row has a swatch at all, so painting and clicking agree.
bool TFormOptions::SwatchColor(int ARow, TColor& AColor) const
{
    if (ARow < 0 || ARow >= Grid->PropValues().Count())
        return false;
    const TCellValueProp& row = Grid->PropValues()[ARow];
    if (row.Tag() != otColor || row.EditMode() == emNoEdit)
        return false;
    // Eight hexadecimal digits fill 32 bits exactly, so the conversion below cannot overflow.
    const QString text = row.PropertyValue().left(8);
    if (!IsHexText(text))
        return false;
    // The swatch is opaque whatever transparency the option stores.
    AColor = ConfigNumberToColor(text.toUInt(nullptr, 16)) | 0xFF000000u;
    return true;
}

// The swatch keeps the cell's left edge, inset by one pixel, and is twice as wide as high: a cell
// 20 pixels high gives 36 by 18. OnDrawCell fills this rectangle and SwatchRowAt tests it, so the
// clickable area is the painted one.
QRect TFormOptions::SwatchRect(int ARow) const
{
    QRect cell = Grid->CellRect(Grid->ValueCol(), ARow).adjusted(1, 1, -1, -1);
    cell.setWidth(cell.height() * 2);
    return cell;
}

int TFormOptions::SwatchRowAt(int X, int Y) const
{
    if (Grid->PropValues().Count() == 0)
        return -1;
    const TGridCoord cell = Grid->MouseCoord(X, Y);
    TColor color = 0;
    // SwatchColor is called for its answer alone; it also rejects rows past the end, and the
    // colour is not used.
    if (cell.X != Grid->ValueCol() || cell.Y < 0 || !SwatchColor(cell.Y, color))
        return -1;
    return SwatchRect(cell.Y).contains(X, Y) ? cell.Y : -1;
}

void TFormOptions::InstallRowHandlers()
{
    Grid->OnBeforeDrawCell = [this](TPropertyGrid& AGrid, int ACol, int ARow, const QRect&, TGridDrawState,
                                    bool& ADefaultDrawing) {
        if (ARow < 0 || ARow >= AGrid.PropValues().Count() || !AGrid.Canvas())
            return;
        const TCellValueProp& row = AGrid.PropValues()[ARow];
        AGrid.Canvas()->setPen(row.EditMode() == emNoEdit ? QColor(Qt::gray) : palette().color(QPalette::WindowText));
        // The value cell of a colour row is left to OnDrawCell, which paints the swatch in place
        // of the grid's own drawing.
        if (ACol == AGrid.ValueCol() && row.Tag() == otColor && row.EditMode() != emNoEdit)
            ADefaultDrawing = false;
    };
    Grid->OnDrawCell = [this](TPropertyGrid& AGrid, int ACol, int ARow, const QRect&, TGridDrawState) {
        TColor color = 0;
        if (ACol != AGrid.ValueCol() || !AGrid.Canvas() || !SwatchColor(ARow, color))
            return;
        AGrid.Canvas()->save();
        // Red sits in the lowest byte: 0xFF0080FF is painted with red 255, green 128 and blue 0.
        AGrid.Canvas()->fillRect(SwatchRect(ARow), QColor(int(color & 0xFF), int((color >> 8) & 0xFF),
                                                          int((color >> 16) & 0xFF)));
        AGrid.Canvas()->restore();
    };
    Grid->OnGetEditText = [](TPropertyGrid& AGrid, int, int ARow, QString& AValue) {
        if (ARow >= 0 && ARow < AGrid.PropValues().Count() && AGrid.PropValues()[ARow].Tag() == otColor)
            AValue = AValue.toUpper();
    };
    Grid->OnSelectCell = [this](TPropertyGrid& AGrid, int, int ARow, bool&) {
        if (ARow >= 0 && ARow < AGrid.PropValues().Count())
            StatBar->setText(QStringLiteral("Option Name: ") + AGrid.PropValues()[ARow].DataName());
    };
    Grid->OnEditButtonClick = [this](TCustomPrGrid&, int ARow) { GridEditButtonClick(ARow); };
    Grid->viewport()->installEventFilter(this);
}

// A swatch works like a button: the left press notes its row and the release opens the picker only
// on the same swatch. Pressing on row 3 and releasing on row 4 does nothing. The events are still
// handed on to the base class afterwards.
bool TFormOptions::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == Grid->viewport()) {
        if (AEvent->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(AEvent);
            const QPoint p = mouse->position().toPoint();
            FSwatchRow = mouse->button() == Qt::LeftButton ? SwatchRowAt(p.x(), p.y()) : -1;
        } else if (AEvent->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(AEvent);
            const QPoint p = mouse->position().toPoint();
            const int pressed = FSwatchRow;
            // The noted row is cleared before the picker opens, so it cannot carry over into later
            // mouse events.
            FSwatchRow = -1;
            if (mouse->button() == Qt::LeftButton && pressed >= 0 && SwatchRowAt(p.x(), p.y()) == pressed)
                GridEditButtonClick(pressed);
        }
    }
    return TFormBaseDialog::eventFilter(AWatched, AEvent);
}

// Serves both the "..." button and a click on the swatch. It changes only the row; the option in
// the copy follows at the next StorePage.
void TFormOptions::GridEditButtonClick(int ARow)
{
    if (ARow < 0 || ARow >= Grid->PropValues().Count())
        return;
    Grid->UpdateText();
    TCellValueProp& row = Grid->PropValues()[ARow];
    switch (row.Tag()) {
    case otColor: {
        bool ok = false;
        // Text that is no hexadecimal number starts the picker at opaque black.
        const quint32 number = row.PropertyValue().trimmed().toUInt(&ok, 16);
        // RRGGBBTT to the picker's 0xAARRGGBB (opacity 255 - TT).
        unsigned color = ok ? ((255u - (number & 0xFF)) << 24) | (number >> 8) : 0xFF000000u;
        if (!AskColor(color))
            return;
        // Converts back with leading zeros kept. "FF800040" goes to the picker as 0xBFFF8000 (255
        // - 64 = 191 = BF), and if it is accepted unchanged, "FF800040" returns.
        row.SetPropertyValue(QString::asprintf("%.6x%.2x", color & 0xFFFFFFu, 255u - (color >> 24)).toUpper());
        break;
    }
    case otFile: {
        const QString fileName = AskOptionFile(row.PropertyValue());
        if (!fileName.isEmpty())
            row.SetPropertyValue(QFileInfo(fileName).absoluteFilePath());
        break;
    }
    case otFolder: {
        const QString folder = AskFolder(row.PropertyValue());
        if (!folder.isEmpty())
            row.SetPropertyValue(folder);
        break;
    }
    default:
        return;
    }
    Grid->viewport()->update();
}

// Reads the tree, not the grid, so the caller stores the page first. Without a "Global" section no
// file is written.
void TFormOptions::ExportColors(const QString& AFileName)
{
    const INodePtr global = GlobalSection();
    if (!global)
        return;
    const INodePtr colors = NewNode(QStringLiteral("Colors"), ntElement);
    const INodeCollectionPtr options = global->GetNodeList();
    for (int i = 0; i < options->GetCount(); ++i) {
        const INodePtr option = options->GetItem(i);
        // Of options sharing a name (ignoring case) the configuration reads
        // the first: a later one in the theme would replace its colour at the
        // import.
        if (option->GetNodeName() == QLatin1String("Option") && OptionTypeOf(option->GetAttr(u"Type")) == otColor &&
            options->IndexOfAttr(u"Name", option->GetAttr(u"Name"), false) == i)
            colors->GetNodeList()->Add(option->Clone(true));
    }
    TXMLGenerator::SaveToFile(colors, AFileName);
}

// Needs a "Global" section, which BtnImportColorsClick checks beforehand. Accepted values go
// straight into the copy, so the grid's rows are out of date afterwards.
int TFormOptions::ImportColors(const QString& AFileName)
{
    const INodePtr global = GlobalSection();
    // Raises before any option is touched, so an unreadable file leaves the colours as they were.
    const INodePtr theme = ReadOptionsFile(AFileName);
    int ignored = 0;
    const INodeCollectionPtr entries = theme ? theme->GetNodeList() : INodeCollectionPtr();
    for (int i = 0; entries && i < entries->GetCount(); ++i) {
        const INodePtr entry = entries->GetItem(i);
        if (entry->GetNodeType() != ntElement)
            continue;
        // A theme is shared between people: it may set existing colours, and
        // nothing else (no addresses, folders or new options).
        const INodePtr option = global->GetNodeList()->FindByAttr(u"Name", entry->GetAttr(u"Name"), false);
        const QString value = entry->GetAttr(u"Value").trimmed();
        // An entry equal to the present value changes nothing and is not counted as left out,
        // whatever its type or length.
        if (option && option->GetAttr(u"Value") == value)
            continue;
        // The test for a missing option comes first because the next one reads its type. A value
        // such as "FF8000" is left out for its length: the last two digits are missing.
        if (!option || OptionTypeOf(option->GetAttr(u"Type")) != otColor || value.size() != 8 || !IsHexText(value)) {
            ++ignored;
            continue;
        }
        option->SetAttr(u"Value", value);
    }
    return ignored;
}

void TFormOptions::BtnExportColorsClick()
{
    const QString fileName =
        AskFileName(FolderOption("FolderColorConfig"), QString::fromLatin1(ColorFilter), QStringLiteral("color"), true);
    if (fileName.isEmpty())
        return;
    // Brings the edits of the shown page into the tree, from which the export reads.
    StorePage();
    try {
        ExportColors(fileName);
    } catch (const std::exception& E) {
        ShowFailure(QStringLiteral("Writing the colour theme"), fileName, QString::fromUtf8(E.what()));
    }
}

void TFormOptions::BtnImportColorsClick()
{
    if (!GlobalSection())
        return;
    const QString fileName = AskFileName(FolderOption("FolderColorConfig"), QString::fromLatin1(ColorFilter),
                                         QStringLiteral("color"), false);
    if (fileName.isEmpty())
        return;
    // Stored before the import so that edits to other options survive and imported colours win
    // over those in the grid.
    StorePage();
    int ignored = 0;
    try {
        ignored = ImportColors(fileName);
    } catch (const std::exception& E) {
        ShowFailure(QStringLiteral("Reading the colour theme"), fileName, QString::fromUtf8(E.what()));
        return;
    }
    // The rows still hold the colours from before the import, and the next StorePage would write
    // them back; the page is therefore built anew. The local pointer keeps the page at hand across
    // ClearPage.
    const INodePtr page = FPage;
    ClearPage();
    ShowPage(page);
    if (ignored > 0)
        DialogMessageBox(this, QMessageBox::Information, windowTitle(),
                         QStringLiteral("%1 entries of the colour theme \"%2\" were left out: a theme sets only the "
                                        "existing colour options, with values of eight hexadecimal digits.")
                             .arg(ignored)
                             .arg(fileName));
}
