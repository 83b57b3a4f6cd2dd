#pragma once
// TFormBaseDialog: the base of the record, list and editor dialogs.
//
// It centres itself over a chosen window, fits decorative frames around the
// edit boxes they surround, and can run modeless: shown without blocking, it
// notices the user's edits (Edited: typing, clicks and choices in controls
// that can be edited, never the program's own fills), its buttons close it
// as they would end a modal dialog, and a closed modeless dialog deletes
// itself (owners keep QPointers to it). ApplyEdits presses the default
// button in code.
//
// Buttons and edits get their handlers through OnClick and OnChange, so the
// dialog runs them in the order the modal result needs: a button's modal
// result is set before its handler, which may reset it to mrNone to refuse.
// A button with a modal result and no handler ends the dialog as well.
#include "components/UDialogFont.h"

#include <QPointer>

#include <functional>
#include <map>
#include <set>

class QAbstractButton;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

class TFormBaseDialog : public TForm
{
public:
    explicit TFormBaseDialog(QWidget* AOwner = nullptr);
    ~TFormBaseDialog() override;

    // The window to centre over; null: the owner.
    QWidget* CenterForm() const { return FCenterForm.data(); }
    void SetCenterForm(QWidget* AForm) { FCenterForm = AForm; }
    bool Edited() const { return FEdited; }
    bool Modeless() const { return FModeless; }

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult AValue) { FModalResult = AValue; }
    // The result a button gives the dialog when clicked (mrNone: none).
    static void SetButtonModalResult(QAbstractButton* AButton, TModalResult AResult);
    static TModalResult ButtonModalResult(const QAbstractButton* AButton);
    // AControl only chooses what the window shows (a view switch, not a
    // value of the record): changing it is no edit.
    static void SetViewOnly(QWidget* AControl);

    // A button's click handler, an edit's, combo box's or check box's change
    // handler. Runs in modal and modeless use alike.
    void OnClick(QAbstractButton* AButton, std::function<void()> AHandler);
    void OnChange(QWidget* AEditor, std::function<void()> AHandler);
    // Runs each time the dialog is shown, before the frames are fitted and
    // the dialog is centred.
    std::function<void()> OnShow;

    // Shows without blocking, tracking edits; Edited is false afterwards.
    void ShowModeless();
    // Clicks the first default button in code; true when that left a modal
    // result set (the dialog accepted and, when modeless, closed).
    bool ApplyEdits();

    virtual void CenterOnForm();
    virtual int CenterOffsetTop() const { return 0; }
    virtual int CenterOffsetLeft() const { return 0; }
    // Lays each plain QFrame around the first line edit of the same parent
    // whose centre it holds, with a 4-pixel margin.
    void FitEditFrames();

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void Hook(QObject* AControl);
    void ButtonClickHook(QAbstractButton* AButton);
    void EditChangeHook(QObject* AControl);
    void UserEditHook(QObject* AControl);

    bool FModeless = false;
    bool FEdited = false;
    TModalResult FModalResult = mrNone;
    QPointer<QWidget> FCenterForm;
    std::map<QObject*, std::function<void()>> FHandlers;
    std::set<QObject*> FHooked;
};
