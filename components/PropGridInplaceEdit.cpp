#include "components/PropGridInplaceEdit.h"

#include "components/PropGridCore.h"
#include "foundation/URounding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

#include <cmath>

namespace {

// The glyphs of the spin button's halves, drawn once.
QIcon SpinGlyph(bool AUp)
{
    QPixmap pixmap(7, 4);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPolygon triangle = AUp ? QPolygon({QPoint(0, 4), QPoint(7, 4), QPoint(3, 0), QPoint(3, 0)})
                                  : QPolygon({QPoint(0, 0), QPoint(7, 0), QPoint(4, 4), QPoint(3, 4)});
    p.drawPolygon(triangle);
    p.end();
    QIcon icon(pixmap);
    return icon;
}

const QIcon& SpinUpGlyph()
{
    static const QIcon icon = SpinGlyph(true);
    return icon;
}

const QIcon& SpinDownGlyph()
{
    static const QIcon icon = SpinGlyph(false);
    return icon;
}

bool MatchesMaskClass(QChar AMaskChar, QChar AChar)
{
    switch (AMaskChar.toUpper().unicode()) {
    case u'L':
        return AChar.isLetter();
    case u'A':
        return AChar.isLetterOrNumber();
    case u'C':
        return true;
    case u'0':
    case u'9':
        return AChar.isDigit();
    case u'#':
        return AChar.isDigit() || AChar == u'+' || AChar == u'-';
    }
    return false;
}

} // namespace

bool EditMaskAccepts(const QString& AMask, const QString& AText)
{
    // "mask;keep literals;blank": the last two fields are optional.
    QString mask = AMask;
    QChar blank = u'_';
    const QStringList fields = AMask.split(u';');
    if (fields.size() >= 3 && !fields.last().isEmpty()) {
        blank = fields.last()[0];
        mask = fields.mid(0, fields.size() - 2).join(u';');
    } else if (fields.size() == 2) {
        mask = fields[0];
    }
    int t = 0;
    for (int m = 0; m < mask.size(); ++m) {
        const QChar mc = mask[m];
        const QChar tc = t < AText.size() ? AText[t] : QChar();
        if (mc == u'!' || mc == u'<' || mc == u'>')
            continue;
        const bool literal = mc == u'\\' || !QStringLiteral("LlAaCc09#").contains(mc);
        if (literal) {
            const QChar lit = mc == u'\\' && m + 1 < mask.size() ? mask[++m] : (mc == u'_' ? QChar(u' ') : mc);
            if (t < AText.size() && tc == lit)
                ++t;
            continue;
        }
        const bool required = QStringLiteral("LAC0").contains(mc);
        if (t < AText.size() && MatchesMaskClass(mc, tc)) {
            ++t;
        } else if (required) {
            return false;
        } else if (t < AText.size() && (tc == blank || tc == u' ')) {
            ++t;
        }
    }
    return t == AText.size();
}

// ---------------------------------------------------------------------------
// TPopupListBox

TPopupListBox::TPopupListBox(TPropertyInplaceEdit* AEditor) : QListWidget(nullptr), FEditor(AEditor)
{
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    FSearchTickCount.start();
}

void TPopupListBox::SearchFor(QChar ACharacter)
{
    if (FSearchTickCount.elapsed() > 2000)
        FSearchText.clear();
    FSearchTickCount.restart();
    if (FSearchText.size() < 32)
        FSearchText += ACharacter;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text().startsWith(FSearchText, Qt::CaseInsensitive)) {
            setCurrentRow(i);
            return;
        }
    }
}

void TPopupListBox::keyPressEvent(QKeyEvent* AEvent)
{
    const int key = AEvent->key();
    const bool alt = AEvent->modifiers() & Qt::AltModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !alt) {
        FEditor->CloseUp(true);
        return;
    }
    if (key == Qt::Key_Escape && !alt) {
        FSearchText.clear();
        FEditor->CloseUp(false);
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && alt) {
        FEditor->CloseUp(true);
        return;
    }
    if (key == Qt::Key_Backspace) {
        FSearchText.clear();
        return;
    }
    const QString text = AEvent->text();
    if (!text.isEmpty() && text[0].unicode() >= 32) {
        SearchFor(text[0]);
        return;
    }
    QListWidget::keyPressEvent(AEvent);
}

void TPopupListBox::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return;
    if (rect().contains(AEvent->position().toPoint())) {
        if (QListWidgetItem* under = itemAt(AEvent->position().toPoint()))
            setCurrentItem(under);
        FEditor->CloseUp(true);
    } else {
        FEditor->CloseUp(false);
    }
}

void TPopupListBox::hideEvent(QHideEvent* AEvent)
{
    QListWidget::hideEvent(AEvent);
    // A press outside closes the pop-up without accepting.
    if (FEditor->ListVisible())
        FEditor->CloseUp(false);
}

// ---------------------------------------------------------------------------
// TPropSpinButton

TPropSpinButton::TPropSpinButton(QWidget* AParent)
    : QWidget(AParent), FUpButton(new QToolButton(this)), FDownButton(new QToolButton(this))
{
    for (QToolButton* button : {FUpButton, FDownButton}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(7, 4));
    }
    FUpButton->setObjectName(QStringLiteral("SpinUp"));
    FDownButton->setObjectName(QStringLiteral("SpinDown"));
    FUpButton->setIcon(SpinUpGlyph());
    FDownButton->setIcon(SpinDownGlyph());
    QObject::connect(FUpButton, &QToolButton::clicked, this, [this] {
        if (OnUpClick)
            OnUpClick();
    });
    QObject::connect(FDownButton, &QToolButton::clicked, this, [this] {
        if (OnDownClick)
            OnDownClick();
    });
    resize(20, 25);
}

void TPropSpinButton::SetFlat(bool AValue)
{
    FFlat = AValue;
    FUpButton->setAutoRaise(AValue);
    FDownButton->setAutoRaise(AValue);
    LayoutButtons();
    update();
}

void TPropSpinButton::resizeEvent(QResizeEvent*)
{
    LayoutButtons();
}

void TPropSpinButton::LayoutButtons()
{
    const int w = std::max(width(), 15), h = height();
    if (FFlat) {
        const int upHeight = h / 2 + 1;
        FUpButton->setGeometry(0, 0, w, upHeight);
        FDownButton->setGeometry(0, upHeight - 1, w, h - upHeight + 1);
    } else {
        const int upHeight = h / 2;
        FUpButton->setGeometry(0, 0, w, upHeight);
        FDownButton->setGeometry(0, upHeight, w, h - upHeight);
    }
}

// ---------------------------------------------------------------------------
// TPropertyInplaceEdit

TPropertyInplaceEdit::TPropertyInplaceEdit(TCustomPrGrid* AGrid)
    : QLineEdit(AGrid->viewport()), FGrid(AGrid), FButton(new TPropSpinButton(this))
{
    FButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setFrame(AGrid->EditFrameStyle() != efFlat);
    setFont(AGrid->font());
    setMouseTracking(true);
    FButton->resize(FButtonWidth, 17);
    FButton->hide();
    FButton->OnUpClick = [this] { UpClick(); };
    FButton->OnDownClick = [this] { DownClick(); };
    connect(this, &QLineEdit::textChanged, this, [this] { TextEdited(); });
    hide();
}

TPropertyInplaceEdit::~TPropertyInplaceEdit()
{
    delete FPickList;
}

TCellValueProp* TPropertyInplaceEdit::CurRow() const
{
    TCellValueProps& rows = FGrid->PropValues();
    return FLoadedRow >= 0 && FLoadedRow < rows.Count() ? &rows[FLoadedRow] : nullptr;
}

TSpinProps* TPropertyInplaceEdit::CurProps() const
{
    TCellValueProp* row = CurRow();
    return row ? &row->SpinProps() : nullptr;
}

void TPropertyInplaceEdit::UpdateContents()
{
    FLoading = true;
    clear();
    FLoadedRow = -1;
    const int r = FGrid->Row(), c = FGrid->Col();
    if (r >= 0 && r < FGrid->PropValues().Count()) {
        TCellValueProp& row = FGrid->PropValues()[r];
        FLoadedRow = r;
        SetEditMode(row.EditMode());
        FChecked = row.Checked();
        FCellReadOnly = row.ReadOnly();
        FEditMask = !row.EditMask().isEmpty() && FEditMode == emSimple ? row.EditMask() : FGrid->GetEditMask(c, r);
        setText(FGrid->GetEditText(c, r));
        const int limit = FGrid->GetEditLimit();
        setMaxLength(limit > 0 ? limit : 32767);
        row.SpinProps().SetEditor(this);
    }
    setReadOnly(FCellReadOnly || FEditMode == emNoEdit);
    setModified(false);
    FLoading = false;
    BoundsChanged();
}

void TPropertyInplaceEdit::SetEditMode(TPropEditMode AValue)
{
    if (AValue == FEditMode)
        return;
    if (FListVisible)
        CloseUp(false);
    FEditMode = AValue;
    if (FEditMode == emPickList && !FPickList)
        FPickList = new TPopupListBox(this);
    BoundsChanged();
    update();
}

void TPropertyInplaceEdit::BoundsChanged()
{
    // The text leaves room for the button in every mode but emSimple.
    setTextMargins(0, 0, FEditMode == emSimple ? 0 : FButtonWidth, 0);
    const int inset = FGrid->EditFrameStyle() == efFlat ? 1 : FGrid->EditFrameStyle() == efThinFramed ? 2 : 4;
    const int top = FGrid->EditFrameStyle() == efFlat ? 1 : 0;
    FButton->setVisible(FEditMode == emSpinEdit);
    if (FEditMode == emSpinEdit) {
        FButton->SetFlat(FGrid->EditFrameStyle() == efFlat);
        FButton->setGeometry(width() - FButtonWidth - inset, top, FButtonWidth, std::max(height() - inset - top, 2));
    }
}

void TPropertyInplaceEdit::resizeEvent(QResizeEvent* AEvent)
{
    QLineEdit::resizeEvent(AEvent);
    BoundsChanged();
}

QRect TPropertyInplaceEdit::ButtonRect() const
{
    return QRect(width() - FButtonWidth - 4, 0, FButtonWidth + 4, height());
}

void TPropertyInplaceEdit::paintEvent(QPaintEvent* AEvent)
{
    QLineEdit::paintEvent(AEvent);
    if (FEditMode != emPickList && FEditMode != emEllipsis)
        return;
    const int inset = FGrid->EditFrameStyle() == efFlat ? 1 : FGrid->EditFrameStyle() == efThinFramed ? 2 : 4;
    const int top = FGrid->EditFrameStyle() == efFlat ? 1 : 0;
    const QRect button(width() - FButtonWidth - inset, top, FButtonWidth, height() - inset - top);
    QPainter p(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = button;
    option.state = QStyle::State_Enabled | (FPressed ? QStyle::State_Sunken : QStyle::State_Raised);
    if (FEditMode == emPickList && !FPickList)
        option.state &= ~QStyle::State_Enabled;
    if (FGrid->EditFrameStyle() != efFlat || FPressed)
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &p, this);
    else
        p.fillRect(button, palette().button());
    if (FEditMode == emPickList) {
        QStyleOption arrow = option;
        arrow.rect = button.adjusted(3, 3, -3, -3).translated(FPressed ? 1 : 0, FPressed ? 1 : 0);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
        return;
    }
    // Three square dots, inverted, in the middle of the button.
    const int side = std::max(FButtonWidth / 8, 1);
    const int shift = FPressed ? 1 : 0;
    const int x = button.left() + button.width() / 2 - 1 + shift;
    const int y = button.top() + button.height() / 2 - 1 + shift;
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const int dx : {-2 * side - side / 2, 0, 2 * side + side / 2})
        p.fillRect(QRect(x + dx - side / 2, y - side / 2, side, side), Qt::white);
}

// ---------------------------------------------------------------------------
// Keys

bool TPropertyInplaceEdit::event(QEvent* AEvent)
{
    // Tab would move the focus before keyPressEvent sees it.
    if (AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            if (key->isAccepted())
                return true;
        }
    }
    return QLineEdit::event(AEvent);
}

void TPropertyInplaceEdit::ReplaceOutOfRange()
{
    const TSpinProps* props = CurProps();
    if (!props || props->MinValue() == props->MaxValue())
        return;
    const double value = GetValue();
    if (value < props->MinValue() || value > props->MaxValue())
        SetValue(value);
}

void TPropertyInplaceEdit::PassToGrid(int AKey, Qt::KeyboardModifiers AShift)
{
    if (IsSpinRow())
        ReplaceOutOfRange();
    int key = AKey;
    FGrid->KeyDown(key, AShift);
}

bool TPropertyInplaceEdit::DoDropDownKeys(int AKey, Qt::KeyboardModifiers AShift)
{
    const bool alt = AShift & Qt::AltModifier;
    if ((AKey == Qt::Key_Up || AKey == Qt::Key_Down) && alt) {
        if (FListVisible)
            CloseUp(true);
        else
            DropDown();
        return true;
    }
    if (FListVisible && !alt && (AKey == Qt::Key_Return || AKey == Qt::Key_Enter || AKey == Qt::Key_Escape)) {
        CloseUp(AKey != Qt::Key_Escape);
        return true;
    }
    return false;
}

void TPropertyInplaceEdit::keyPressEvent(QKeyEvent* AEvent)
{
    // Keys the edit leaves must not travel up to the grid, which hands
    // typed keys to the editor; only Tab may go on to move the focus.
    const bool tab = AEvent->key() == Qt::Key_Tab || AEvent->key() == Qt::Key_Backtab;
    try {
        KeyDown(AEvent);
    } catch (const Exception& e) {
        FGrid->ReportInputError(e);
    }
    if (!tab || HasOption(FGrid->Options(), goTabs))
        AEvent->accept();
}

void TPropertyInplaceEdit::KeyDown(QKeyEvent* AEvent)
{
    const int key = AEvent->key();
    const Qt::KeyboardModifiers shift = AEvent->modifiers() & ~Qt::KeypadModifier;
    const bool alt = shift & Qt::AltModifier;
    AEvent->accept();
    if (FEditMode == emPickList && DoDropDownKeys(key, shift))
        return;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (shift == Qt::ControlModifier && FEditMode == emEllipsis) {
            FGrid->EditButtonClick();
            return;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (alt)
            break;
        PassToGrid(key, shift);
        // Without tab stops in the grid, Tab moves on to the next control.
        if (!HasOption(FGrid->Options(), goTabs))
            AEvent->ignore();
        return;
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        PassToGrid(key, shift);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (IsSpinRow() && shift == Qt::AltModifier) {
            if (key == Qt::Key_Up)
                UpClick();
            else
                DownClick();
            return;
        }
        PassToGrid(key, shift);
        return;
    case Qt::Key_Insert:
        if (shift == Qt::NoModifier) {
            PassToGrid(key, shift);
            return;
        }
        if (shift == Qt::ShiftModifier && !FGrid->CanEditModify())
            return;
        break;
    case Qt::Key_F2: {
        int f2 = key;
        if (FGrid->OnKeyDown)
            FGrid->OnKeyDown(f2, shift);
        if (f2 == Qt::Key_F2) {
            deselect();
            end(false);
        }
        return;
    }
    case Qt::Key_Delete:
        if (!FGrid->CanEditModify())
            return;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        QLineEdit::keyPressEvent(AEvent);
        return;
    default:
        break;
    }
    {
        int leftover = key;
        if (FGrid->OnKeyDown)
            FGrid->OnKeyDown(leftover, shift);
        if (leftover == 0)
            return;
    }

    // The character of the key.
    const QString text = AEvent->text();
    const QChar ch = text.isEmpty() ? QChar() : text[0];
    if (FKeyPressList) {
        FKeyPressList = false;
    }
    const bool printable = !ch.isNull() && ch.unicode() >= 32;
    if (printable && !FGrid->CanEditAcceptKey(ch)) {
        QApplication::beep();
        return;
    }
    if (IsSpinRow() && printable && !IsValidChar(ch)) {
        QApplication::beep();
        return;
    }
    const bool changes = printable || key == Qt::Key_Backspace || AEvent->matches(QKeySequence::Paste) ||
                         AEvent->matches(QKeySequence::Cut);
    const TSpinProps* props = CurProps();
    if (changes && (!FGrid->CanEditModify() || (IsSpinRow() && props && !props->EditorEnabled())))
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (selectionStart() == 0 && selectedText().size() == QLineEdit::text().size()) {
            deselect();
            end(false);
        } else {
            selectAll();
        }
        return;
    }
    QLineEdit::keyPressEvent(AEvent);
}

void TPropertyInplaceEdit::TextEdited()
{
    if (FLoading || FChanging)
        return;
    FGrid->SetEditText(FGrid->Col(), FGrid->Row(), text());
}

// ---------------------------------------------------------------------------
// Mask and focus

bool TPropertyInplaceEdit::EditAccepted() const
{
    return FEditMask.isEmpty() || !isModified() || EditMaskAccepts(FEditMask, text());
}

void TPropertyInplaceEdit::ValidateEdit()
{
    if (EditAccepted())
        return;
    QApplication::beep();
    throw EDBEditError(QStringLiteral("EditMask error. Please, verify the value you entered!"));
}

void TPropertyInplaceEdit::focusInEvent(QFocusEvent* AEvent)
{
    if (!(QApplication::mouseButtons() & Qt::LeftButton))
        selectAll();
    QLineEdit::focusInEvent(AEvent);
}

void TPropertyInplaceEdit::focusOutEvent(QFocusEvent* AEvent)
{
    QLineEdit::focusOutEvent(AEvent);
    if (FListVisible && AEvent->reason() != Qt::PopupFocusReason)
        CloseUp(false);
    if (AEvent->reason() == Qt::PopupFocusReason)
        return;
    try {
        ValidateEdit();
        ReplaceOutOfRange();
    } catch (const Exception& e) {
        FGrid->ReportInputError(e);
    }
}

// ---------------------------------------------------------------------------
// Pick list

void TPropertyInplaceEdit::DropDown()
{
    TCellValueProp* row = CurRow();
    if (!FPickList || !row || FListVisible)
        return;
    FPickList->clear();
    FPickList->setFont(FGrid->font());
    FPickList->addItems(row->PickList());
    const int itemHeight = std::max(FPickList->sizeHintForRow(0), QFontMetrics(FGrid->font()).height());
    const int shown = std::min<int>(FPickList->count(), int(std::max<quint32>(row->DropDownRows(), 1)));
    int width = FGrid->ColWidths(FGrid->ValueCol());
    for (int i = 0; i < FPickList->count(); ++i)
        width = std::max(width, FPickList->fontMetrics().horizontalAdvance(FPickList->item(i)->text()) + 8);
    FPickList->resize(width, shown * itemHeight + 4);
    FPickList->setCurrentRow(-1);
    if (!row->PropertyValue().isEmpty())
        for (int i = 0; i < FPickList->count(); ++i)
            if (FPickList->item(i)->text() == row->PropertyValue())
                FPickList->setCurrentRow(i);
    QPoint where = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen())
        if (where.y() + FPickList->height() > screen->availableGeometry().bottom())
            where = mapToGlobal(QPoint(0, -FPickList->height()));
    FPickList->move(where);
    FListVisible = true;
    FPickList->show();
    update();
}

void TPropertyInplaceEdit::CloseUp(bool Accept)
{
    if (!FListVisible)
        return;
    FListVisible = false;
    FTracking = FPressed = false;
    FPickList->hide();
    FKeyPressList = true;
    update();
    const int index = FPickList->currentRow();
    if (!Accept || index < 0 || !FGrid->CanEditModify())
        return;
    const QString value = FPickList->item(index)->text();
    const int col = FGrid->ValueCol(), row = FGrid->Row();
    FGrid->SetCells(col, row, value);
    FGrid->SetEditText(col, row, value);
}

// ---------------------------------------------------------------------------
// Button

void TPropertyInplaceEdit::mousePressEvent(QMouseEvent* AEvent)
{
    const bool onButton = (FEditMode == emPickList || FEditMode == emEllipsis) &&
                          ButtonRect().contains(AEvent->position().toPoint());
    if (AEvent->button() != Qt::LeftButton || !onButton) {
        QLineEdit::mousePressEvent(AEvent);
        return;
    }
    if (FListVisible) {
        CloseUp(false);
        return;
    }
    FTracking = FPressed = true;
    update();
    if (FEditMode == emPickList)
        DropDown();
}

void TPropertyInplaceEdit::mouseMoveEvent(QMouseEvent* AEvent)
{
    const QPoint p = AEvent->position().toPoint();
    const bool overButton = FEditMode != emSimple && p.x() >= width() - FButtonWidth;
    setCursor(overButton ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (FTracking) {
        const bool pressed = ButtonRect().contains(p);
        if (pressed != FPressed) {
            FPressed = pressed;
            update();
        }
        return;
    }
    QLineEdit::mouseMoveEvent(AEvent);
}

void TPropertyInplaceEdit::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (!FTracking) {
        QLineEdit::mouseReleaseEvent(AEvent);
        return;
    }
    const bool wasPressed = FPressed;
    FTracking = false;
    FPressed = false;
    update();
    if (AEvent->button() == Qt::LeftButton && FEditMode == emEllipsis && wasPressed)
        FGrid->EditButtonClick();
}

void TPropertyInplaceEdit::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (FEditMode != emSimple && ButtonRect().contains(AEvent->position().toPoint()))
        return;
    QLineEdit::mouseDoubleClickEvent(AEvent);
}

// ---------------------------------------------------------------------------
// Spin values

double TPropertyInplaceEdit::GetValue() const
{
    const TSpinProps* props = CurProps();
    if (!props)
        return 0;
    if (props->ValueType() == svtFloat) {
        double value = 0;
        return TryStrToFloatRegional(text(), value) ? value : props->MinValue();
    }
    bool ok = false;
    const qint64 value = text().trimmed().toLongLong(&ok);
    return ok ? double(value) : std::trunc(props->MinValue());
}

double TPropertyInplaceEdit::CheckValue(double AValue) const
{
    const TSpinProps* props = CurProps();
    if (!props || props->MinValue() == props->MaxValue())
        return AValue;
    return std::clamp(AValue, props->MinValue(), props->MaxValue());
}

void TPropertyInplaceEdit::SetValue(double AValue)
{
    const TSpinProps* props = CurProps();
    if (!props)
        return;
    const double value = CheckValue(AValue);
    const QString newText =
        props->ValueType() == svtFloat ? SpinFloatText(value, props->Decimal()) : SpinIntegerText(value);
    const bool changing = FChanging;
    FChanging = true;
    setText(newText);
    FChanging = changing;
    FGrid->SetEditText(FGrid->Col(), FGrid->Row(), newText);
}

bool TPropertyInplaceEdit::IsValidChar(QChar AKey) const
{
    const TSpinProps* props = CurProps();
    if (props && !props->EditorEnabled() && (AKey == u'\b' || AKey.unicode() >= 32))
        return false;
    const QString decimal = QLocale().decimalPoint();
    if (AKey.unicode() < 32)
        return AKey != u'\r';
    return AKey.isDigit() || AKey == u'+' || AKey == u'-' || decimal.contains(AKey);
}

void TPropertyInplaceEdit::UpClick()
{
    Step(1);
}

void TPropertyInplaceEdit::DownClick()
{
    Step(-1);
}

void TPropertyInplaceEdit::Step(double ASign)
{
    const TSpinProps* props = CurProps();
    if (isReadOnly() || !props) {
        QApplication::beep();
        return;
    }
    const QString before = text();
    SetValue(GetValue() + ASign * props->Increment());
    if (text().compare(before, Qt::CaseInsensitive) != 0)
        setModified(true);
}

void TPropertyInplaceEdit::ReformatSpinValue()
{
    if (IsSpinRow() && !text().isEmpty())
        SetValue(GetValue());
}
