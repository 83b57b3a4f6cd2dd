#include "components/FDlgBase.h"

#include "components/UGUIUtils.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>

namespace {

const char* const ModalResultProperty = "halvexModalResult";
const char* const ViewOnlyProperty = "halvexViewOnly";

// Whether a change of AControl can be the user's edit: a read-only text
// box is filled by the program, and a control marked view-only only
// chooses what the window shows.
bool CanBeEdited(const QObject* AControl)
{
    if (AControl->property(ViewOnlyProperty).toBool())
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(AControl))
        return !edit->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(AControl))
        return !plain->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(AControl))
        return !text->isReadOnly();
    return true;
}

} // namespace

TFormBaseDialog::TFormBaseDialog(QWidget* AOwner) : TForm(AOwner) {}

TFormBaseDialog::~TFormBaseDialog()
{
    // The controls go after the members: they must not report to them then.
    for (QObject* control : FHooked)
        disconnect(control, &QObject::destroyed, this, nullptr);
}

void TFormBaseDialog::SetButtonModalResult(QAbstractButton* AButton, TModalResult AResult)
{
    AButton->setProperty(ModalResultProperty, int(AResult));
}

TModalResult TFormBaseDialog::ButtonModalResult(const QAbstractButton* AButton)
{
    return TModalResult(AButton->property(ModalResultProperty).toInt());
}

void TFormBaseDialog::SetViewOnly(QWidget* AControl)
{
    AControl->setProperty(ViewOnlyProperty, true);
}

void TFormBaseDialog::OnClick(QAbstractButton* AButton, std::function<void()> AHandler)
{
    FHandlers[AButton] = std::move(AHandler);
    Hook(AButton);
}

void TFormBaseDialog::OnChange(QWidget* AEditor, std::function<void()> AHandler)
{
    FHandlers[AEditor] = std::move(AHandler);
    Hook(AEditor);
}

// Connects a control to the dialog's dispatch once; other controls are left
// alone.
void TFormBaseDialog::Hook(QObject* AControl)
{
    if (FHooked.count(AControl))
        return;
    // The change handlers run on every change, the program's too; only a
    // change the user makes (typing, a click, a choice from a list) marks
    // the dialog edited.
    if (auto* check = qobject_cast<QCheckBox*>(AControl)) {
        connect(check, &QCheckBox::toggled, this, [this, check] { EditChangeHook(check); });
        connect(check, &QCheckBox::clicked, this, [this, check] { UserEditHook(check); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(AControl)) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { ButtonClickHook(button); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(AControl)) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditChangeHook(edit); });
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { UserEditHook(edit); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(AControl)) {
        // A text box tells no typing apart from a fill: the user types only
        // into the focused one.
        connect(plain, &QPlainTextEdit::textChanged, this, [this, plain] {
            EditChangeHook(plain);
            if (plain->hasFocus())
                UserEditHook(plain);
        });
    } else if (auto* text = qobject_cast<QTextEdit*>(AControl)) {
        connect(text, &QTextEdit::textChanged, this, [this, text] {
            EditChangeHook(text);
            if (text->hasFocus())
                UserEditHook(text);
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(AControl)) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { EditChangeHook(combo); });
        connect(combo, &QComboBox::editTextChanged, this, [this, combo] { EditChangeHook(combo); });
        connect(combo, &QComboBox::activated, this, [this, combo] { UserEditHook(combo); });
        if (QLineEdit* line = combo->lineEdit())
            connect(line, &QLineEdit::textEdited, this, [this, combo] { UserEditHook(combo); });
    } else {
        return;
    }
    FHooked.insert(AControl);
    connect(AControl, &QObject::destroyed, this, [this](QObject* AGone) {
        FHooked.erase(AGone);
        FHandlers.erase(AGone);
    });
}

void TFormBaseDialog::ButtonClickHook(QAbstractButton* AButton)
{
    if (const TModalResult result = ButtonModalResult(AButton); result != mrNone)
        FModalResult = result;
    if (const auto it = FHandlers.find(AButton); it != FHandlers.end() && it->second)
        it->second();
    if (FModalResult == mrNone)
        return;
    if (FModeless)
        close();
    else if (isModal())
        done(FModalResult);
}

void TFormBaseDialog::EditChangeHook(QObject* AControl)
{
    if (const auto it = FHandlers.find(AControl); it != FHandlers.end() && it->second)
        it->second();
}

void TFormBaseDialog::UserEditHook(QObject* AControl)
{
    if (FModeless && CanBeEdited(AControl))
        FEdited = true;
}

void TFormBaseDialog::ShowModeless()
{
    FModeless = true;
    // A closed modeless dialog deletes itself.
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget* child : findChildren<QWidget*>())
        Hook(child);
    FModalResult = mrNone;
    show();
    // What the dialog's own OnShow filled in is not an edit.
    FEdited = false;
}

bool TFormBaseDialog::ApplyEdits()
{
    FModalResult = mrNone;
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (!button->isDefault())
            continue;
        // click() emits clicked() exactly as a user's click does.
        button->click();
        return FModalResult != mrNone;
    }
    return false;
}

void TFormBaseDialog::showEvent(QShowEvent* AEvent)
{
    TForm::showEvent(AEvent);
    // Every button that carries a modal result ends the dialog with it, a
    // button without a handler of its own too. The result of an earlier
    // run is gone.
    if (!AEvent->spontaneous()) {
        if (!FModeless)
            FModalResult = mrNone;
        for (QAbstractButton* button : findChildren<QAbstractButton*>())
            if (ButtonModalResult(button) != mrNone)
                Hook(button);
    }
    if (OnShow)
        OnShow();
    FitEditFrames();
    CenterOnForm();
}

void TFormBaseDialog::FitEditFrames()
{
    const int margin = 4;
    const QList<QLineEdit*> edits = findChildren<QLineEdit*>();
    for (QFrame* frame : findChildren<QFrame*>()) {
        if (frame->metaObject() != &QFrame::staticMetaObject)
            continue;
        for (QLineEdit* edit : edits) {
            if (edit->parentWidget() != frame->parentWidget() || !frame->geometry().contains(edit->geometry().center()))
                continue;
            const QRect e = edit->geometry();
            frame->setGeometry(e.x() - margin, e.y() - margin, e.width() + 2 * margin, e.height() + 2 * margin);
            frame->lower();
            break;
        }
    }
}

void TFormBaseDialog::CenterOnForm()
{
    QWidget* center = FCenterForm ? FCenterForm.data() : parentWidget();
    if (center)
        center = center->window();
    if (!center)
        return;
    const QRect c = center->geometry();
    const QRect placed(QPoint(c.x() + (c.width() - width()) / 2 + CenterOffsetLeft(),
                              c.y() + (c.height() - height()) / 2 + CenterOffsetTop()),
                       size());
    // Over a window near the screen's edge, the dialog still opens on the
    // screen.
    move(FitRectOnScreen(placed).topLeft());
}
