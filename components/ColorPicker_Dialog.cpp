/*
 * Runs the colour picker as a modal dialog around one colour state, FState, from which the wheel,
 * the bars and the text boxes are refreshed. A pick or a readable entry makes a new state and goes
 * through TakeState to ShowState, which writes it to the controls but skips the box being typed
 * in. FShowing marks such a refresh, so the text changes it causes are not taken for typing.
 * CreateFor must run before anything else, as the constructor makes no controls. The entry
 * routines at the end wrap one run of the dialog and hand back the colour and the recent list only
 * after OK.
 */
#include "components/ColorPicker_Dialog.h"

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/URounding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>

namespace {

// What one row of the channel page shows in one mode. The strings are Latin-1 literals, turned
// into QString when ShowMode applies them.
struct TModeRow
{
    TColorChannel Channel;
    const char* Letter;
    const char* Hint;
};

// The first index is the tab index, so the order must match the names given to FTabs in CreateFor:
// HSV, HSL, RGB. The second is the row. The alpha row is not listed, as it is the same in every
// mode.
const TModeRow ModeRows[3][3] = {
    {{ccHue, "H", "Hue: 0 to 360"}, {ccSaturation, "S", "Saturation: 0 to 100%"}, {ccValue, "V", "Value: 0 to 100%"}},
    {{ccHslHue, "H", "Hue: 0 to 360"},
     {ccHslSaturation, "S", "Saturation: 0 to 100%"},
     {ccLightness, "L", "Lightness: 0 to 100%"}},
    {{ccRed, "R", "Red: 0 to 255"}, {ccGreen, "G", "Green: 0 to 255"}, {ccBlue, "B", "Blue: 0 to 255"}},
};

// These channels are shown as whole numbers; the others get one decimal and are rounded to it when
// read.
bool IsByteChannel(TColorChannel AChannel)
{
    return AChannel == ccRed || AChannel == ccGreen || AChannel == ccBlue || AChannel == ccAlpha;
}

// The layout is worked out in fractions and rounded only here, halves away from zero: 250.5 gives
// 251.
int Dip(double AValue)
{
    return int(std::lround(AValue));
}

// A number as the user may type it: a decimal comma is taken as a point.
bool TryUserNumber(const QString& AText, double& AValue)
{
    // With the comma read as a point, "1,234" means 1.234 and not a thousand. Infinities and NaN
    // are refused because the callers clamp the value and may convert it to a byte, and a NaN
    // would pass through the clamp.
    QString text = AText.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return TryStrToFloatInv(text, AValue) && std::isfinite(AValue);
}

} // namespace

TColorPickerDialog::TColorPickerDialog(QWidget* AOwner) : QDialog(AOwner) {}

// The search for edits is recursive, so it also finds the number edits, which sit inside the rooms
// within the tabs.
TColorPickerDialog::~TColorPickerDialog()
{
    // No box may report leaving while the dialog is taken apart.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->removeEventFilter(this);
}

// Builds the controls and then shows the first state. The order matters: the look and the font are
// set before the controls are made and measured, the layout needs every control to exist, and
// ShowMode comes last because it gives the rows their channels and fills the boxes.
void TColorPickerDialog::CreateFor(QWidget* AOwner, const QString& ATitle, TAlphaColor AInitial,
                                   const QStringList& ARecent, bool AShowAlpha)
{
    FShowAlpha = AShowAlpha;
    FLook = DefaultLook();
    CurrentColorPickerLook() = FLook;
    InitForm(AOwner, ATitle);
    FState = TColorState::OfColor(Opaque(AInitial));
    FRecent = ARecent;

    FWheel = new TColorWheel(this);
    FWheel->OnPicked = [this](const TColorState& AState) { TakeState(AState, nullptr); };

    FTabs = new TColorTabs(this);
    FTabs->SetNames({QStringLiteral("HSV"), QStringLiteral("HSL"), QStringLiteral("RGB")});
    FTabs->OnChange = [this] { ShowMode(FTabs->TabIndex()); };
    FTabs->SetRows(FShowAlpha ? 4 : 3);

    // All four rows are made even without alpha, so the loops in ArrangeControls and ShowState
    // need no null checks; the fourth is merely hidden.
    for (int row = 0; row < 4; ++row) {
        FBars[row] = new TColorBar(FTabs);
        // This copies the wheel's handler, which therefore has to be set before the loop.
        FBars[row]->OnPicked = FWheel->OnPicked;
        FRooms[row] = new TNumberRoom(FTabs);
        FNumbers[row] = MakeNumberEdit(FRooms[row]);
        // The row is captured by value, and NumberChange asks the bar for its channel at the time
        // of the change, so a change of mode needs no new connection.
        SetEditChange(FNumbers[row], [this, row] { NumberChange(row); });
    }
    // ShowMode sets the channels of rows 0 to 2 only, so this one stays on alpha.
    FBars[3]->SetChannel(ccAlpha);
    if (FShowAlpha) {
        FTabs->SetLetter(3, QStringLiteral("A"));
        SetControlHint(FNumbers[3], QStringLiteral("Alpha: 0 (unseen) to 255 (opaque)"));
    } else {
        FBars[3]->hide();
        FRooms[3]->hide();
    }

    FOpacity = MakeEdit(QStringLiteral("Opacity: 0 to 100%"));
    FHex = MakeEdit(HexHint());
    FOpacityWords = MakeLabel(QStringLiteral("Opacity %:"));
    FHexWords = MakeLabel(QStringLiteral("Web color:"));
    SetEditChange(FOpacity, [this] { OpacityChange(); });
    SetEditChange(FHex, [this] { HexChange(); });
    // Hidden or not, the opacity box exists and ShowState keeps filling it.
    FOpacity->setVisible(FShowAlpha);
    FOpacityWords->setVisible(FShowAlpha);

    FStandardWords = MakeLabel(QStringLiteral("Standard:"));
    FRecentWords = MakeLabel(QStringLiteral("Recent:"));
    FSwatches = new TColorSwatches(this);
    FSwatches->SetRecent(RecentColorsFromTexts(FRecent));
    FSwatches->OnChoose = [this](TAlphaColor AColor) { SetColor(AColor); };

    FOk = MakeButton(QStringLiteral("OK"), Accepted);
    FOk->setDefault(false);
    // OK is connected to OkClick and not straight to accept, so that the colour joins the recent
    // list before the dialog closes.
    connect(FOk, &QPushButton::clicked, this, [this] { OkClick(); });
    FCancel = MakeButton(QStringLiteral("Cancel"), Rejected);

    ArrangeControls();
    ApplyLook();
    ShowMode(0);
    // Centring uses the dialog's own size, which is known only after ArrangeControls: with a width
    // of 628 the left edge lands 314 left of the owner's centre.
    if (AOwner && AOwner->window()->isVisible()) {
        const QRect owner = AOwner->window()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
}

void TColorPickerDialog::InitForm(QWidget* AOwner, const QString& ATitle)
{
    Q_UNUSED(AOwner);
    setWindowTitle(ATitle);
    // A dialog border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Set before any label is made, since MakeLabel sizes a label by the font it inherits.
    UpdateFontSize();
}

TColorPickerLook TColorPickerDialog::DefaultLook()
{
    return DefaultColorPickerLook();
}

void TColorPickerDialog::UpdateFontSize()
{
    setFont(PickerFont(14));
}

QLineEdit* TColorPickerDialog::MakeEdit(const QString& AHint)
{
    auto* edit = new QLineEdit(this);
    edit->setFrame(false);
    SetControlHint(edit, AHint);
    edit->installEventFilter(this);
    return edit;
}

// The edit belongs to its room, but the event filter is still the dialog, so leaving it or
// pressing Enter ends in EditExit as for the other boxes.
QLineEdit* TColorPickerDialog::MakeNumberEdit(QWidget* AParent)
{
    auto* edit = new TCenteredEdit(AParent);
    edit->setFrame(false);
    edit->installEventFilter(this);
    return edit;
}

QLabel* TColorPickerDialog::MakeLabel(const QString& ACaption)
{
    auto* label = new QLabel(ACaption, this);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->adjustSize();
    return label;
}

// Connects only a Rejected button. For any other result the caller has to connect the click
// itself, as CreateFor does for OK.
QPushButton* TColorPickerDialog::MakeButton(const QString& ACaption, DialogCode AModalResult)
{
    auto* button = new QPushButton(ACaption, this);
    // Enter in a box must never close the dialog.
    button->setAutoDefault(false);
    if (AModalResult == Rejected)
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

QString TColorPickerDialog::EditText(QLineEdit* AEdit)
{
    return AEdit->text();
}

// Equal text is left alone because setText moves the cursor to the end and drops the selection and
// the undo history.
void TColorPickerDialog::SetEditText(QLineEdit* AEdit, const QString& AText)
{
    if (AEdit->text() != AText)
        AEdit->setText(AText);
}

void TColorPickerDialog::SetControlHint(QWidget* AControl, const QString& AHint)
{
    AControl->setToolTip(AHint);
}

// textChanged also fires when the program sets the text, unlike textEdited, which is why the
// handlers return at once while FShowing is set.
void TColorPickerDialog::SetEditChange(QLineEdit* AEdit, std::function<void()> AHandler)
{
    connect(AEdit, &QLineEdit::textChanged, this, [AHandler = std::move(AHandler)] { AHandler(); });
}

void TColorPickerDialog::StyleEdit(QWidget* AControl)
{
    QPalette palette = AControl->palette();
    palette.setColor(QPalette::Base, AlphaColorToQColor(ColorToAlphaColor(FLook.BoxFill)));
    palette.setColor(QPalette::Text, AlphaColorToQColor(ColorToAlphaColor(FLook.BoxText)));
    AControl->setPalette(palette);
}

void TColorPickerDialog::StyleLabel(QLabel* ALabel)
{
    QPalette palette = ALabel->palette();
    palette.setColor(QPalette::WindowText, AlphaColorToQColor(ColorToAlphaColor(FLook.Text)));
    ALabel->setPalette(palette);
}

QString TColorPickerDialog::HexHint()
{
    return QStringLiteral("Web color: #AARRGGBB, the opacity, red, green and blue in two hexadecimal digits each; "
                          "#RRGGBB is opaque; #RGB, #ARGB and the names of common colors do too");
}

double TColorPickerDialog::EditHeight()
{
    return 24;
}

double TColorPickerDialog::ButtonHeight()
{
    return 30;
}

// Aligns the label's right edge to ARight and centres it on an edit whose top is ATop. A label 70
// wide and 20 high, with ARight 504 and ATop 64, goes to 434, 66.
void TColorPickerDialog::PlaceLabelLeftOf(QLabel* ALabel, double ARight, double ATop)
{
    ALabel->adjustSize();
    ALabel->move(Dip(ARight - ALabel->width()), Dip(ATop + EditHeight() / 2 - ALabel->height() / 2.0));
}

void TColorPickerDialog::PlaceLabelAt(QLabel* ALabel, double ALeft, double ATop)
{
    ALabel->adjustSize();
    ALabel->move(Dip(ALeft), Dip(ATop + 11 - ALabel->height() / 2.0));
}

double TColorPickerDialog::LabelWidth(QLabel* ALabel)
{
    ALabel->adjustSize();
    return ALabel->width();
}

// The edit spans the room's width and is centred in its height: 24 in a room of 30 leaves 3 above
// and below.
void TColorPickerDialog::CenterInRoom(QLineEdit* AEdit, QWidget* ARoom)
{
    const int height = Dip(EditHeight());
    AEdit->setGeometry(0, (ARoom->height() - height) / 2, ARoom->width(), height);
}

// Laid out from the right edge: with ARight 612, Cancel starts at 524 and OK at 428, leaving 8
// between them.
void TColorPickerDialog::PlaceButtons(double ATop, double ARight)
{
    FCancel->setGeometry(Dip(ARight - 88), Dip(ATop), 88, 30);
    FOk->setGeometry(Dip(ARight - 88 - 8 - 88), Dip(ATop), 88, 30);
}

QString TColorPickerDialog::NumberText(TColorChannel AChannel, double AAmount)
{
    return NumberOf(AChannel, AAmount);
}

bool TColorPickerDialog::TryNumberText(TColorChannel AChannel, const QString& AText, double& AAmount)
{
    return TryPartOf(AChannel, AText, AAmount);
}

// 128 gives 501.96, rounded to 502, so "50.2"; 255 gives "100". One decimal is enough to read
// every alpha back unchanged, since neighbouring values lie about 0.39 percent apart.
QString TColorPickerDialog::OpacityTextOf(quint8 AAlpha)
{
    // At most one decimal, none when it is 0.
    const double percent = std::round(AAlpha * 1000.0 / 255) / 10;
    if (percent == std::floor(percent))
        return Format(u"%d", {int(percent)});
    return Format(u"%.1f", {percent});
}

// Values outside 0 to 100 are clamped, not refused, so 150 gives 255. 50 gives 127.5, which goes
// to the even 128. AAlpha is left alone when the text is not a number.
bool TColorPickerDialog::TryOpacityText(const QString& AText, quint8& AAlpha)
{
    double value;
    if (!TryUserNumber(AText, value))
        return false;
    AAlpha = quint8(RoundHalfEven(std::clamp(value, 0.0, 100.0) * 255 / 100));
    return true;
}

// Without alpha the top byte is left out: 0xFF102030 becomes "#102030".
QString TColorPickerDialog::HexTextOf(TAlphaColor AColor)
{
    if (FShowAlpha)
        return ColorText(AColor);
    return Format(u"#%.2x%.2x%.2x", {(AColor >> 16) & 0xFF, (AColor >> 8) & 0xFF, AColor & 0xFF});
}

// AFull is false while the user types and true when the box is left; only then do short forms such
// as #RGB get as far as the parser.
bool TColorPickerDialog::TryHexText(const QString& AText, bool AFull, TAlphaColor& AColor)
{
    if (AFull)
        return TryParseWebColor(AText, AColor);
    QString digits = AText.trimmed();
    while (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    // While typing, three or four digits are only the start of six or eight.
    if (digits.size() != 6 && digits.size() != 8)
        return false;
    // Only the length was tested, so the parser still decides whether these are digits. An
    // eight-digit entry passes through six on the way, and its first six are then briefly taken as
    // a colour of their own.
    return TryParseWebColor(digits, AColor);
}

QString TColorPickerDialog::NumberOf(TColorChannel AChannel, double AAmount)
{
    if (IsByteChannel(AChannel))
        return Format(u"%d", {int(RoundHalfEven(AAmount))});
    return Format(u"%.1f", {AAmount});
}

// Rounds channels with decimals to the one decimal the box shows, so 12.34 becomes 12.3, and then
// clamps: a hue of 400 becomes 359 and -5 becomes 0. Byte channels are clamped but not rounded
// here. AAmount is untouched on failure.
bool TColorPickerDialog::TryPartOf(TColorChannel AChannel, const QString& AText, double& AAmount)
{
    double value;
    if (!TryUserNumber(AText, value))
        return false;
    if (!IsByteChannel(AChannel))
        value = RoundHalfEven(value * 10) / 10;
    // A hue of 360 is the same as 0: the boxes stop at 359.
    const double limit = (AChannel == ccHue || AChannel == ccHslHue) ? 359 : TColorState::MaxOf(AChannel);
    AAmount = std::clamp(value, 0.0, limit);
    return true;
}

QString TColorPickerDialog::HexText() const
{
    return FHex->text();
}

QString TColorPickerDialog::OpacityText() const
{
    return FOpacity->text();
}

int TColorPickerDialog::Mode() const
{
    return FTabs->TabIndex();
}

// Places everything from the tabs' height t and the edit height. The upper part is as tall as the
// wheel or the tabs with the boxes below them, whichever is more; h is the top of the swatches
// under it. With alpha, t = 150 gives e = 232, so the wheel's 250 decides and h is 282; t = 180
// gives e = 262 and h = 294.
void TColorPickerDialog::ArrangeControls()
{
    const double eh = EditHeight(), bh = ButtonHeight();
    const double t = FTabs->HeightDips();
    const QPointF origin = FTabs->RowsOrigin();
    const double c = FShowAlpha ? eh + 12 + eh : eh;
    const double e = t + 22 + c;
    double f = t + 38;
    const double h = std::max(250.0, e) + 32;
    // The 66 is the swatches' height of 50 and a margin of 16.
    setFixedSize(628, Dip(h + 66));
    FWheel->setGeometry(16, 16, 250, 250);
    FTabs->setGeometry(292, 26, 310, Dip(t));
    const double rowsWidth = FTabs->RowsWidth();
    for (int u = 0; u < 4; ++u) {
        // Inside the tabs, relative to them.
        const double y = origin.y() + 30 * u;
        // A bar 12 high that starts 9 down is centred in the row's 30. Its right end stays 2.5
        // short of the number room.
        FBars[u]->setGeometry(Dip(origin.x() + 18), Dip(y + 9), Dip(rowsWidth - 63), 12);
        FRooms[u]->setGeometry(Dip(origin.x() + rowsWidth - 42.5), Dip(y), 40, 30);
        CenterInRoom(FNumbers[u], FRooms[u]);
    }
    // f moves down only when the opacity box is shown; otherwise the web colour box takes that
    // place.
    if (FShowAlpha) {
        FOpacity->setGeometry(512, Dip(f), 90, Dip(eh));
        PlaceLabelLeftOf(FOpacityWords, 504, f);
        f += eh + 12;
    }
    FHex->setGeometry(512, Dip(f), 90, Dip(eh));
    PlaceLabelLeftOf(FHexWords, 504, f);
    PlaceLabelAt(FStandardWords, 16, h);
    PlaceLabelAt(FRecentWords, 16, h + 28);
    // Both swatch rows start 10 to the right of the wider label: the 26 is that gap and the
    // labels' left edge of 16.
    FSwatches->setGeometry(Dip(std::max(LabelWidth(FStandardWords), LabelWidth(FRecentWords)) + 26), Dip(h), 330, 50);
    // Puts the buttons' lower edge level with that of the swatches.
    PlaceButtons(h + 50 - bh, 612);
}

// Needs the controls, so it may be called only after CreateFor. The shared look is set before
// arranging, so that whatever the tabs measure by it is up to date.
void TColorPickerDialog::SetLook(const TColorPickerLook& ALook)
{
    FLook = ALook;
    CurrentColorPickerLook() = FLook;
    ArrangeControls();
    ApplyLook();
}

void TColorPickerDialog::ApplyLook()
{
    CurrentColorPickerLook() = FLook;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AlphaColorToQColor(ColorToAlphaColor(FLook.Surface)));
    palette.setColor(QPalette::WindowText, AlphaColorToQColor(ColorToAlphaColor(FLook.Text)));
    setPalette(palette);
    // The tabs and the number rooms take the page colour, which can differ from the dialog's
    // surface.
    QPalette page = FTabs->palette();
    page.setColor(QPalette::Window, AlphaColorToQColor(ColorToAlphaColor(FTabs->PageColor())));
    FTabs->setPalette(page);
    for (TNumberRoom* room : FRooms)
        room->SetColor(FTabs->PageColor());
    for (QLineEdit* edit : FNumbers)
        StyleEdit(edit);
    StyleEdit(FOpacity);
    StyleEdit(FHex);
    for (QLabel* label : {FOpacityWords, FHexWords, FStandardWords, FRecentWords})
        StyleLabel(label);
    // The controls paint with the shared look and are not told when it changes, so each child, at
    // any depth, is asked to repaint.
    update();
    for (QWidget* child : findChildren<QWidget*>())
        child->update();
}

// Changes which channels the rows show, not the colour. The bars get their channels before
// ShowState runs, because it reads and formats each number by its bar's channel.
void TColorPickerDialog::ShowMode(int AIndex)
{
    const int mode = std::clamp(AIndex, 0, 2);
    FTabs->SetTabIndex(mode);
    for (int row = 0; row < 3; ++row) {
        const TModeRow& r = ModeRows[mode][row];
        FTabs->SetLetter(row, QString::fromLatin1(r.Letter));
        FBars[row]->SetChannel(r.Channel);
        SetControlHint(FNumbers[row], QString::fromLatin1(r.Hint));
    }
    ShowState();
}

// ASource is the box being typed in, or null for a pick, when every box is rewritten. Without the
// exception, a "5" typed on the way to "50" in the hue box would turn into "5.0" under the cursor.
// FTaking holds only for this one refresh.
void TColorPickerDialog::TakeState(const TColorState& AState, QObject* ASource)
{
    FState = AState;
    FTaking = ASource;
    ShowState();
    FTaking = nullptr;
}

// Does nothing when already running or before the web colour box exists. FShowing must cover all
// the writes: without it the rounded text of one box would be read back as an entry and replace
// the finer value in FState.
void TColorPickerDialog::ShowState()
{
    if (FShowing || !FHex)
        return;
    FShowing = true;
    FWheel->SetState(FState);
    for (int row = 0; row < 4; ++row) {
        FBars[row]->SetState(FState);
        if (FNumbers[row] != FTaking)
            SetEditText(FNumbers[row], NumberText(FBars[row]->Channel(), FState.Amount(FBars[row]->Channel())));
    }
    const TAlphaColor color = FState.Color();
    if (FOpacity != FTaking)
        SetEditText(FOpacity, OpacityTextOf(quint8(color >> 24)));
    if (FHex != FTaking)
        SetEditText(FHex, HexTextOf(color));
    FShowing = false;
}

void TColorPickerDialog::SetColor(TAlphaColor AColor)
{
    TakeState(FState.WithColor(Opaque(AColor)), nullptr);
}

// Text that is empty or not a number changes nothing and stays as typed; EditExit later puts the
// current value back.
void TColorPickerDialog::NumberChange(int ARow)
{
    if (FShowing)
        return;
    double amount;
    const TColorChannel channel = FBars[ARow]->Channel();
    if (TryNumberText(channel, EditText(FNumbers[ARow]), amount))
        TakeState(FState.WithAmount(channel, amount), FNumbers[ARow]);
}

void TColorPickerDialog::OpacityChange()
{
    if (FShowing)
        return;
    quint8 alpha;
    // Keeps the red, green and blue bits and replaces the top byte. The alpha is widened before
    // the shift, as a quint8 would be promoted to a signed int, which cannot hold 0x80 shifted by
    // 24.
    if (TryOpacityText(EditText(FOpacity), alpha))
        TakeState(FState.WithColor((FState.Color() & 0xFFFFFF) | (TAlphaColor(alpha) << 24)), FOpacity);
}

void TColorPickerDialog::HexChange()
{
    if (FShowing)
        return;
    TAlphaColor color;
    if (TryHexText(EditText(FHex), false, color))
        TakeState(FState.WithColor(Opaque(color)), FHex);
}

// Only the web colour box is read again, since it accepts more forms now than while typing. The
// number and opacity boxes have already passed on what could be read and just need their text put
// right: a hue typed as 400 was taken as 359 and now shows as such.
void TColorPickerDialog::EditExit(QLineEdit* AEdit)
{
    TAlphaColor color;
    if (AEdit == FHex && TryHexText(EditText(FHex), true, color))
        FState = FState.WithColor(Opaque(color));
    // Every box shows its normal text again; an unreadable entry reverts.
    FTaking = nullptr;
    ShowState();
}

// Leaving a box is passed on after EditExit, so the edit still handles its own loss of focus.
// Enter, on the main keys or the keypad, is consumed: it settles the entry and goes no further
// than the box.
bool TColorPickerDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    auto* edit = qobject_cast<QLineEdit*>(AWatched);
    if (edit && AEvent->type() == QEvent::FocusOut) {
        EditExit(edit);
    } else if (edit && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditExit(edit);
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TColorPickerDialog::OkClick()
{
    AddRecentColor(FRecent, Color());
    accept();
}

// TCorvaneColorDialog and the entry routines

bool TCorvaneColorDialog::Execute()
{
    QWidget* owner = nullptr;
    // Climbs from the owner through its parents, so an owner that is not a widget still leads to
    // the window of the nearest widget above it. If there is none, the active window serves, and
    // that may be null too.
    for (QObject* o = FOwner; o && !owner; o = o->parent())
        if (auto* widget = qobject_cast<QWidget*>(o))
            owner = widget->window();
    if (!owner)
        owner = QApplication::activeWindow();
    TColorPickerDialog dialog(owner);
    dialog.CreateFor(owner, Title, AlphaColor, RecentColors, ShowAlpha);
    // CreateFor builds the dialog with the default look; this replaces it with the look of this
    // component, once the controls exist.
    dialog.SetLook(Look);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // After a cancel the colour and the recent list keep their values from before the call.
    if (ok) {
        AlphaColor = dialog.Color();
        RecentColors = dialog.RecentColors();
    }
    return ok;
}

// Lends the program-wide recent list to one run of the picker. AColor and the list are written
// only after OK, and the list is stored before RecentColorsChanged is called, so a handler sees
// the new one. The handler may be unset.
bool ExecuteColorPicker(QObject* AOwner, const QString& ATitle, TAlphaColor& AColor, bool AShowAlpha)
{
    TCorvaneColorDialog picker(AOwner);
    picker.Title = ATitle;
    picker.AlphaColor = AColor;
    picker.ShowAlpha = AShowAlpha;
    picker.RecentColors = RecentColorList;
    if (!picker.Execute())
        return false;
    AColor = picker.AlphaColor;
    RecentColorList = picker.RecentColors;
    if (RecentColorsChanged)
        RecentColorsChanged();
    return true;
}

// Picks without the alpha row and the opacity box. The conversion works on a local copy, so a
// cancel leaves AColor as it was.
bool PickColor(QObject* AOwner, const QString& ATitle, TColor& AColor)
{
    TAlphaColor color = ColorToAlphaColor(AColor);
    if (!ExecuteColorPicker(AOwner, ATitle, color, false))
        return false;
    AColor = AlphaColorToRGBColor(color);
    return true;
}

bool PickAlphaColor(QObject* AOwner, const QString& ATitle, TAlphaColor& AColor)
{
    return ExecuteColorPicker(AOwner, ATitle, AColor, true);
}
