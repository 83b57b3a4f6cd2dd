/*
 * Builds two demo windows: a property grid with one row or more of several edit modes, and a
 * launcher for a modeless dialog. The launcher's buttons and a timer share one guarded pointer to
 * the dialog, through which they open it, apply its edits and report its state. Accepted values
 * come back through a callback that the launcher sets on the dialog. Widgets made along the way
 * belong to their Qt parents, so the returned window takes them with it.
 */
#include "DemoDialogShows.h"

#include "components/FDlgBase.h"
#include "components/PropertyGrid.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The demo's modeless dialog: a callsign and a check box, OK and Cancel.
class TDemoDialog : public TFormBaseDialog
{
public:
    explicit TDemoDialog(QWidget* AOwner) : TFormBaseDialog(AOwner)
    {
        setWindowTitle(QStringLiteral("Aircraft"));
        resize(260, 120);
        auto* caption = new QLabel(QStringLiteral("Callsign:"), this);
        caption->setGeometry(12, 14, 70, 20);
        Callsign = new QLineEdit(this);
        Callsign->setGeometry(90, 12, 150, 22);
        Traffic = new QCheckBox(QStringLiteral("Show traffic"), this);
        Traffic->setGeometry(90, 44, 150, 20);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setGeometry(90, 80, 70, 26);
        ok->setDefault(true);
        SetButtonModalResult(ok, mrOk);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setGeometry(170, 80, 70, 26);
        SetButtonModalResult(cancel, mrCancel);
        // The callback is looked up at the click, not at construction, so the launcher can set it
        // after creating the dialog; an empty one is skipped.
        OnClick(ok, [this] {
            if (OnAccepted)
                OnAccepted(Callsign->text(), Traffic->isChecked());
        });
    }

    std::function<void(const QString& ACallsign, bool ATraffic)> OnAccepted;
    QLineEdit* Callsign;
    QCheckBox* Traffic;
};

} // namespace

// Rows are added between BeginUpdate() and EndUpdate(), and the first cell is focused only after
// that. Each row reference is used before the next row is added, so nothing here depends on it
// staying valid while the list grows.
std::unique_ptr<QWidget> MakeDemoPropGrid(const TDemoArgs&)
{
    auto grid = std::make_unique<TPropertyGrid>();
    grid->SetColWidths(0, 200);
    TCellValueProps& rows = grid->PropValues();
    rows.BeginUpdate();
    grid->Clear();
    grid->AddPropertyRow(QStringLiteral("Callsign"), QStringLiteral("HVX123"), emSimple);
    TCellValueProp& airports = grid->AddPropertyRow(QStringLiteral("Show airports"), QStringLiteral("True"), emPickList);
    airports.PickList() = QStringList{QStringLiteral("False"), QStringLiteral("True")};
    airports.SetReadOnly(true);
    grid->AddPropertyRow(QStringLiteral("Runway colour"), QStringLiteral("FF8000"), emEllipsis);
    grid->AddPropertyRow(QStringLiteral("Database"), QStringLiteral("halvex.navdb.zip (read only)"), emNoEdit);
    // Starts with an empty value: the limits 6 to 30 are in place before 13 is set.
    TCellValueProp& size = grid->AddPropertyRow(QStringLiteral("Label size"), QString(), emSpinEdit);
    size.SpinProps().SetMinValue(6);
    size.SpinProps().SetMaxValue(30);
    size.SetPropertyValue(QStringLiteral("13"));
    TCellValueProp& width = grid->AddPropertyRow(QStringLiteral("Line width"), QString(), emSpinEdit);
    // The value type comes first, as the step and limits that follow are fractions. With a step of
    // 0.25, one step up from 1.5 is 1.75.
    width.SpinProps().SetValueType(svtFloat);
    width.SpinProps().SetIncrement(0.25);
    width.SpinProps().SetMinValue(0.5);
    width.SpinProps().SetMaxValue(5);
    width.SetPropertyValue(QStringLiteral("1.5"));
    TCellValueProp& squawk = grid->AddPropertyRow(QStringLiteral("Squawk"), QStringLiteral("7000"), emSimple);
    squawk.SetEditMask(QStringLiteral("0000;1;_"));
    grid->AddPropertyRow(QStringLiteral("Remarks"),
                         QStringLiteral("A remark far too long for the value column of the grid, so the grid cuts it short and ends it with dots"), emSimple);
    rows.EndUpdate();
    grid->FocusCell(1, 0, true);

    // Rows that cannot be edited show their names greyed.
    grid->OnBeforeDrawCell = [](TPropertyGrid& AGrid, int ACol, int ARow, const QRect&, TGridDrawState, bool&) {
        // The row bound is checked before PropValues() is indexed, since the handler may be asked
        // about a row that has no property. Only the pen changes; the cell is still drawn by the
        // grid.
        if (ACol == 0 && ARow < AGrid.PropValues().Count() && AGrid.PropValues()[ARow].EditMode() == emNoEdit)
            AGrid.Canvas()->setPen(ColorToQColor(clGrayText));
    };
    grid->OnEditButtonClick = [](TCustomPrGrid& AGrid, int ARow) {
        TCellValueProp& row = AGrid.PropValues()[ARow];
        bool ok = false;
        const QString value = QInputDialog::getText(&AGrid, row.PropertyLabel(), QStringLiteral("Colour (RRGGBB):"),
                                                    QLineEdit::Normal, row.PropertyValue(), &ok);
        // The flag tells a cancelled prompt from an accepted empty text, as both return an empty
        // string. Accepted text is stored in upper case, so ff8000 becomes FF8000; its form is not
        // checked.
        if (ok)
            row.SetPropertyValue(value.toUpper());
    };
    return grid;
}

std::unique_ptr<QWidget> MakeDemoDialog(const TDemoArgs&)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* open = new QPushButton(QStringLiteral("Open the aircraft dialog"));
    auto* apply = new QPushButton(QStringLiteral("Apply its edits"));
    auto* state = new QLabel(QStringLiteral("No dialog open."));
    auto* applied = new QLabel(QStringLiteral("Applied: nothing yet."));
    // The casts give the braced list a single element type. Adding a widget to the layout also
    // makes it a child of the window, which then owns it.
    for (QWidget* w : {static_cast<QWidget*>(open), static_cast<QWidget*>(apply), static_cast<QWidget*>(state),
                       static_cast<QWidget*>(applied)})
        layout->addWidget(w);
    layout->addStretch();
    QWidget* owner = window.get();
    // The lambdas outlive this function, so they share the pointer on the heap. The QPointer
    // inside turns null when the dialog is destroyed, which is how the handlers learn that there
    // is none.
    auto dialog = std::make_shared<QPointer<TDemoDialog>>();
    QObject::connect(open, &QPushButton::clicked, owner, [owner, dialog, applied] {
        // One dialog at a time: a second click brings the existing one to the front and keeps what
        // was typed.
        if (*dialog) {
            (*dialog)->raise();
            return;
        }
        auto* d = new TDemoDialog(owner);
        // With the window flag the dialog is a top-level window of its own although it has a
        // parent, which still deletes it.
        d->setWindowFlag(Qt::Window);
        d->OnShow = [d] { d->Callsign->setText(QStringLiteral("HVX123")); };
        d->OnAccepted = [applied](const QString& ACallsign, bool ATraffic) {
            applied->setText(QStringLiteral("Applied: callsign %1, traffic %2.")
                                 .arg(ACallsign, ATraffic ? QStringLiteral("on") : QStringLiteral("off")));
        };
        *dialog = d;
        d->ShowModeless();
    });
    QObject::connect(apply, &QPushButton::clicked, owner, [dialog, state] {
        // The null test must come first, as the second half calls into the dialog.
        if (!*dialog || !(*dialog)->Edited()) {
            state->setText(QStringLiteral("Nothing to apply."));
            return;
        }
        // ApplyEdits() decides the text: true means the edits were taken and the dialog closed,
        // false that it refused them.
        state->setText((*dialog)->ApplyEdits() ? QStringLiteral("Edits applied; the dialog closed.")
                                               : QStringLiteral("The dialog refused its edits."));
    });
    // The dialog's state, as the owner sees it.
    auto* poll = new QTimer(owner);
    // While a dialog exists, each tick rewrites the label, so a message from the apply button
    // gives way within about 300 ms. Without a dialog the label is left alone and the last message
    // stays.
    QObject::connect(poll, &QTimer::timeout, owner, [dialog, state] {
        if (*dialog)
            state->setText((*dialog)->Edited() ? QStringLiteral("The dialog is open and edited.")
                                               : QStringLiteral("The dialog is open, not edited."));
    });
    poll->start(300);
    return window;
}
