#pragma once
// The bookmark dialog: name, latitude, longitude and comment of one
// bookmark, with the coordinates checked as they are typed, and, when the
// caller allows it, a Delete button. It edits the record it is given and
// never the bookmark store. A point of the measurement (a temporary
// bookmark) keeps its name and comment: only its position can change.
#include "components/UDialogFont.h"
#include "mapdata/UBookmarks.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

enum TBookmarkEditResult { berCancel, berOK, berDelete };

class TFormBookmarkProps : public TForm
{
public:
    TFormBookmarkProps(QWidget* AOwner, const TBookmark& ABookmark, const QString& ACaption, bool ACanDelete);

    // Runs the dialog on ABookmark: berOK with the record updated, berDelete
    // when the user confirmed the deletion, else berCancel.
    static TBookmarkEditResult EditOrDelete(QWidget* AOwner, TBookmark& ABookmark, const QString& ACaption,
                                            bool ACanDelete);
    static bool Edit(QWidget* AOwner, TBookmark& ABookmark, const QString& ACaption);
    // A test's stand-in for the modal run: gets the filled window and
    // answers its result (null: the window runs).
    static std::function<TBookmarkEditResult(TFormBookmarkProps&)> RunHook;

    // OK as the button does it: true when the dialog may close.
    bool Accept();
    // The question and the answer of Delete: true when confirmed.
    bool ConfirmDelete();
    // The record as OK leaves it.
    void ReadInto(TBookmark& ABookmark) const;
    void UpdateCoordinateLabels();

    QLineEdit* EditName = nullptr;
    QLineEdit* EditLat = nullptr;
    QLineEdit* EditLon = nullptr;
    QLabel* LblLatDMS = nullptr;
    QLabel* LblLonDMS = nullptr;
    QPlainTextEdit* MemoComment = nullptr;
    QLabel* LblNote = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    QString FBookmarkName;
    bool FTemporary = false;
    TBookmarkEditResult FResult = berCancel;
};
